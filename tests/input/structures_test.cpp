/*
 * Checks how the input stage reads, orders and checks coastal structures and model ends: the tip
 * lists of detached breakwaters and diffracting groins, the merged groin list, where breakwaters
 * may meet groins or grid ends, permeability, transmission and seawall ranges, boundary types with
 * their movements, beach fills and feet conversions. Each run builds a configuration from
 * beach_config plus extra key lines, feeds it to run_input and then checks the exit code, the last
 * lines of the console, or values from the dump looked up by name. The default beach has a
 * 100-cell grid, so walls run from 1 to 101, and its left end is pinned.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/input/input_harness.hpp"
#include "tests/support/scratch.hpp"

namespace shorvex {
namespace {

using testing::beach_config;
using testing::dump_array;
using testing::dump_value;
using testing::ends_with;
using testing::fatal_console;
using testing::run_input;
using V = std::vector<std::string>;

// Gives each entry a trailing newline so that every "KEY: value" pair is read as its own
// configuration line; an empty list yields an empty string.
std::string lines(std::initializer_list<std::string> l) {
    std::string s;
    for (const auto& x : l) s += x + "\n";
    return s;
}

// One detached breakwater with tips on walls 30 and 40, offshore at 150 and 160, with tip depths
// 3.0 and 3.2; several tests use it as is or add structures next to it.
const std::string kBreakwater3040 =
    lines({"DBI1: 30", "DBY1: 150", "DBDEP1: 3.0", "DBI2: 40", "DBY2: 160", "DBDEP2: 3.2"});

// The breakwater's tip list IXDB puts the -1 and -2 sentinels around its two tips, which gives 4
// entries; the one interior diffracting groin on wall 60 is entered twice. The merged list IXTP is
// ordered by wall, and its length is 4 + 2 = 6.
TEST(TipList, WorkedExample) {
    testing::ScratchDir dir;
    const auto r = run_input(beach_config(kBreakwater3040 + lines({"IXDG: 60", "YDG: 80", "DDG: 2.0", "PDG: 0"})));
    ASSERT_EQ(r.exit_code, 0) << r.console;
    EXPECT_EQ(dump_array(r.dump, "a2spd.IXDB", 4), (V{"-1", "30", "40", "-2"}));
    EXPECT_EQ(dump_value(r.dump, "in.NDBTP"), "4");
    EXPECT_EQ(dump_array(r.dump, "a2spd.IXDG", 2), (V{"60", "60"}));
    EXPECT_EQ(dump_value(r.dump, "in.NDGTP"), "2");
    EXPECT_EQ(dump_value(r.dump, "in.NTP"), "6");
    EXPECT_EQ(dump_array(r.dump, "in.IXTP", 6), (V{"-1", "30", "40", "60", "60", "-2"}));
    EXPECT_EQ(dump_array(r.dump, "in.YTP", 6), (V{"0", "150", "160", "80", "80", "0"}));
    // Dumped reals print single-precision values to about nine significant digits, so the given
    // 3.2 appears as 3.20000005.
    EXPECT_EQ(dump_array(r.dump, "in.DTP", 6), (V{"0", "3", "3.20000005", "2", "2", "0"}));
    EXPECT_EQ(dump_value(r.dump, "in.NEW"), "3");
    EXPECT_EQ(dump_value(r.dump, "a2spd.IDBON"), "1");
    EXPECT_EQ(dump_value(r.dump, "in.IERRDB"), "0");
}

TEST(TipList, EndsWithoutAndWithDiffractingGroins) {
    testing::ScratchDir dir;
    // Without structures the tip list holds only the two sentinels, and the entry after them reads
    // 0.
    const auto none = run_input(beach_config());
    ASSERT_EQ(none.exit_code, 0) << none.console;
    EXPECT_EQ(dump_array(none.dump, "in.IXTP", 3), (V{"-1", "-2", "0"}));
    EXPECT_EQ(dump_array(none.dump, "a2spd.IXDB", 2), (V{"-1", "-2"}));
    EXPECT_EQ(dump_value(none.dump, "in.NTP"), "2");
    EXPECT_EQ(dump_value(none.dump, "in.NEW"), "1");
    EXPECT_EQ(dump_value(none.dump, "in.YTP(1)"), "<none>");  // sentinels carry zeros

    // With gated left and right ends and diffracting groins on walls 1 and 101, each end groin is
    // entered once and no sentinel is added, so NTP is 2, not the 4 that two interior groins would
    // give.
    const auto ends = run_input(beach_config(lines({"LBCTYPE: 1", "RBCTYPE: 2", "LGROINY: 20", "RGROINY: 20",
                                                    "IXDG: 1", "YDG: 90", "DDG: 2", "IXDG: 101", "YDG: 95", "DDG: 2.5"})));
    ASSERT_EQ(ends.exit_code, 0) << ends.console;
    EXPECT_EQ(dump_value(ends.dump, "in.NDGTP"), "2");
    EXPECT_EQ(dump_value(ends.dump, "in.NTP"), "2");
    EXPECT_EQ(dump_array(ends.dump, "in.IXTP", 2), (V{"1", "101"}));
    EXPECT_EQ(dump_value(ends.dump, "in.NEW"), "1");

    // A non-diffracting groin on a gated right end: the virtual endpoint is
    // added and becomes the end marker.
    const auto nd = run_input(beach_config(lines({"RBCTYPE: 1", "RGROINY: 20", "IXNDG: 101", "YNDG: 80", "PNDG: 0"})));
    ASSERT_EQ(nd.exit_code, 0) << nd.console;
    EXPECT_EQ(dump_array(nd.dump, "in.IXTP", 2), (V{"-1", "-2"}));
}

// Non-diffracting and diffracting groins are merged into one list ordered by wall (5, 12, 30, 40).
// Their offshore positions and permeabilities move with them, so in.YGR reads 50, 70, 60, 90. Only
// the diffracting groins on 12 and 40 enter the tip list, twice each.
TEST(Groins, MergeCountsAndPlacement) {
    testing::ScratchDir dir;
    const auto r = run_input(beach_config(lines({"IXNDG: 30", "YNDG: 60", "PNDG: 0.3", "IXNDG: 5", "YNDG: 50",
                                                 "PNDG: 0.1", "IXDG: 40", "YDG: 90", "DDG: 2", "PDG: 0.4", "IXDG: 12",
                                                 "YDG: 70", "DDG: 1.5", "PDG: 0.2"})));
    ASSERT_EQ(r.exit_code, 0) << r.console;
    EXPECT_EQ(dump_value(r.dump, "a2spd.NGR"), "4");
    EXPECT_EQ(dump_array(r.dump, "a2spd.IXGR", 4), (V{"5", "12", "30", "40"}));
    EXPECT_EQ(dump_array(r.dump, "in.YGR", 4), (V{"50", "70", "60", "90"}));
    EXPECT_EQ(dump_array(r.dump, "a2spd.PERM", 4), (V{"0.100000001", "0.200000003", "0.300000012", "0.400000006"}));
    EXPECT_EQ(dump_value(r.dump, "in.NDGTP"), "4");
    EXPECT_EQ(dump_array(r.dump, "in.IXTP", 6), (V{"-1", "12", "12", "40", "40", "-2"}));

    // For an accepted run, ndgtp is the expected count of diffracting-groin tip entries; rejected
    // runs leave it empty.
    struct Case {
        std::string groins;
        bool ok;
        std::string ndgtp;
    };
    const std::string gated = lines({"LBCTYPE: 1", "RBCTYPE: 1", "LGROINY: 10", "RGROINY: 10"});
    // Groins on wall 2 or 100 sit next to a grid boundary. Walls 10 and 12 are far enough apart,
    // but 10 and 11 are not. A non-diffracting groin adds no tip entry, a diffracting groin on a
    // gated end adds one, and three interior ones add six.
    const std::vector<Case> cases = {
        {gated + lines({"IXNDG: 1", "IXNDG: 101"}), true, "0"},
        {lines({"IXNDG: 2"}), false, ""},
        {lines({"IXNDG: 100"}), false, ""},
        {lines({"IXNDG: 10", "IXNDG: 12"}), true, "0"},
        {lines({"IXNDG: 10", "IXNDG: 11"}), false, ""},
        {lines({"IXNDG: 20", "IXDG: 20", "DDG: 2"}), false, ""},  // one wall: the pair is too close
        {gated + lines({"IXDG: 1", "YDG: 50", "DDG: 2", "IXNDG: 101"}), true, "1"},
        {lines({"IXDG: 10", "IXDG: 20", "IXDG: 30", "DDG: 2", "DDG: 2", "DDG: 2"}), true, "6"},
    };
    const std::string next_to_boundary =
        fatal_console({" ERROR. GROIN NEXT TO GRID BOUNDARY. ", " MOVE GROIN OR GRID ONE STEP IN EITHER DIRECTION."});
    const std::string too_close =
        fatal_console({" ERROR. GROINS MUST BE SEPARATED BY AT LEAST", " TWO CALCULATION CELLS. PLEASE CHANGE."});
    // The rejected cases are not tied to one message, so a stop passes if it ends with either the
    // boundary message or the separation message.
    for (const Case& c : cases) {
        const auto run = run_input(beach_config(c.groins));
        if (c.ok) {
            EXPECT_EQ(run.exit_code, 0) << c.groins << run.console;
            EXPECT_EQ(dump_value(run.dump, "in.NDGTP"), c.ndgtp) << c.groins;
        } else {
            EXPECT_EQ(run.exit_code, 1) << c.groins;
            EXPECT_TRUE(ends_with(run.console, next_to_boundary) || ends_with(run.console, too_close))
                << c.groins << run.console;
        }
    }
}

// Configuration lines after the beach, and the console's last lines of the
// stop they cause ("" when they are accepted).
struct InputCase {
    // An empty tail means the lines must be accepted. Otherwise the run must stop, and its console
    // must end with these lines.
    std::string extra;
    std::string tail;
};

// Runs every case separately and prints the configuration lines and the console when a check
// fails, so the failing case can be told apart.
void expect_input_cases(const std::vector<InputCase>& cases) {
    for (const InputCase& c : cases) {
        const auto run = run_input(beach_config(c.extra));
        if (c.tail.empty()) {
            EXPECT_EQ(run.exit_code, 0) << c.extra << run.console;
        } else {
            EXPECT_EQ(run.exit_code, 1) << c.extra;
            EXPECT_TRUE(ends_with(run.console, c.tail)) << c.extra << "\n--- got:\n" << run.console;
        }
    }
}

// On a gated left end, a breakwater tip on wall 1 must meet a diffracting groin on that wall at
// exactly its offshore position: 80 passes and 80.1 stops. A non-diffracting groin is not held to
// the tip's position. Wall 0 and wall 102 lie off the grid, while wall 101 is on it but is an open
// right end. A groin on wall 40 must end at the tip's 160, and a groin on wall 35 falls between
// the tips 30 and 40. When the breakwater on 60..70 is listed before the one on 30..40, the run
// also stops as an overlap, although the two wall ranges are apart.
TEST(Breakwaters, ModelEndsAndGrid) {
    testing::ScratchDir dir;
    const std::string left_gated = lines({"LBCTYPE: 1", "LGROINY: 10"});
    const std::string bw_on_1 = lines({"DBI1: 1", "DBY1: 80", "DBDEP1: 3", "DBI2: 20", "DBY2: 80", "DBDEP2: 3"});
    const std::vector<InputCase> cases = {
        {left_gated + bw_on_1 + lines({"IXDG: 1", "YDG: 80", "DDG: 3"}), ""},
        {left_gated + bw_on_1 + lines({"IXDG: 1", "YDG: 80.1", "DDG: 3"}),
         fatal_console({" ERROR. DETACHED BREAKWATER AND DIFFRACTING  GROIN ON",
                        " LEFT-HAND BOUNDARY MUST BE CONNECTED.  PLEASE CHANGE", " IN YOUR .spd FILE."})},
        {left_gated + bw_on_1 + lines({"IXNDG: 1", "YNDG: 999"}), ""},
        {bw_on_1, fatal_console({" ERROR. DETACHED BREAKWATER ENDING ON OPEN ", " LEFT-HAND BOUNDARY NOT ALLOWED. ",
                                 " PLEASE CHANGE IN YOUR .spd FILE."})},
        {lines({"DBI1: 90", "DBY1: 80", "DBDEP1: 3", "DBI2: 101", "DBY2: 80", "DBDEP2: 3"}),
         fatal_console({" ERROR. DETACHED BREAKWATER ENDING ON OPEN ", " RIGHT-HAND BOUNDARY NOT ALLOWED. ",
                        " PLEASE CHANGE IN YOUR .spd FILE."})},
        {lines({"DBI1: 0", "DBY1: 80", "DBDEP1: 3", "DBI2: 20", "DBY2: 80", "DBDEP2: 3"}),
         fatal_console({" ERROR. DETACHED BREAKWATER TIP OUTSIDE ",
                        " CALCULATION GRID. PLEASE CHANGE IN YOUR .shvFILE."})},
        {lines({"DBI1: 90", "DBY1: 80", "DBDEP1: 3", "DBI2: 102", "DBY2: 80", "DBDEP2: 3"}),
         fatal_console({" ERROR. DETACHED BREAKWATER TIP OUTSIDE ",
                        " CALCULATION GRID. PLEASE CHANGE IN YOUR .shvFILE."})},
        // Meeting a diffracting groin away from its tip, or overlapping it.
        {kBreakwater3040 + lines({"IXDG: 40", "YDG: 170", "DDG: 2"}),
         fatal_console({" ERROR. DETACHED BREAKWATER CAN ONLY", " CONNECT TO A GROIN AT THE GROIN TIP.",
                        " PLEASE CONSULT YOUR MANUAL."})},
        {kBreakwater3040 + lines({"IXDG: 40", "YDG: 160", "DDG: 2"}), ""},
        {kBreakwater3040 + lines({"IXDG: 35", "YDG: 100", "DDG: 2"}),
         fatal_console({" ERROR. DIFFRACTING STRUCTURES OVERLAP.", " PLEASE CONSULT YOUR MANUAL."})},
        {lines({"DBI1: 60", "DBY1: 150", "DBDEP1: 3", "DBI2: 70", "DBY2: 150", "DBDEP2: 3"}) + kBreakwater3040,
         fatal_console({" ERROR. DIFFRACTING STRUCTURES OVERLAP.", " PLEASE CONSULT YOUR MANUAL."})},
        // Tip depths the wave could not reach.
        {lines({"DBI1: 30", "DBY1: 150", "DBDEP1: 0", "DBI2: 40", "DBY2: 160", "DBDEP2: 3.2"}),
         fatal_console({" ERROR. TIP DEPTH \"DBDEP1\" MUST BE GREATER THAN ZERO.", " PLEASE CORRECT YOUR .cfg FILE."})},
        {lines({"IXDG: 50", "YDG: 80", "DDG: -2"}),
         fatal_console({" ERROR. TIP DEPTH \"DDG\" MUST BE GREATER THAN ZERO.", " PLEASE CORRECT YOUR .cfg FILE."})},
    };
    // Every case here runs on its own, so each stop comes from the single fault its lines add to
    // the default beach.
    expect_input_cases(cases);
}

// A permeability is the share of the transport that passes a groin, a given
// transmission the share of the wave that passes a breakwater: outside 0..1
// (for the transmission, below 0; 1 and more leaves the breakwater out) the
// run stops naming the key and the structure.  A seawall segment must lie on
// the grid.  The ends of each range pass.
TEST(Structures, SharesOutsideTheirRangeAndSeawallsOffTheGrid) {
    testing::ScratchDir dir;
    // The message names the key and the wall of the groin whose value is out of range, not the
    // order in which the groin was read.
    const auto permeability = [](const char* key, int wall) {
        return fatal_console({" ERROR. PERMEABILITY \"" + std::string(key) + "\" OF THE GROIN ON WALL " +
                                  std::to_string(wall) + " IS NOT IN 0..1.",
                              " PLEASE CORRECT YOUR .cfg FILE."});
    };
    // Segments are counted from 1 in the order their ISWBEG lines are read.
    const auto seawall = [](int k) {
        return fatal_console({" ERROR. SEAWALL SEGMENT " + std::to_string(k) + " LIES OUTSIDE THE CALCULATION GRID.",
                              " PLEASE CORRECT \"ISWBEG\" AND \"ISWEND\" IN YOUR .cfg FILE."});
    };
    // The diffracting groins come in the order 50 then 30, and the non-diffracting one sits on 70.
    // Values of a repeated key go to the structures in reading order.
    const std::string groins = lines({"IXDG: 50", "YDG: 80", "DDG: 2", "IXDG: 30", "YDG: 80", "DDG: 2", "IXNDG: 70",
                                      "YNDG: 80"});
    const std::string bw = lines({"DBI1: 30", "DBY1: 150", "DBDEP1: 3", "DBI2: 40", "DBY2: 160", "DBDEP2: 3"});
    // Both ends of 0..1 pass for PDG, and -3.4e38 near the lowest single-precision value is still
    // caught. A TRANDB of 0 passes, and -0.5 stops unless KTMETDB 1 computes the transmission
    // instead. A seawall from 1 to 100 covers the whole grid, while a segment starting at 0 or
    // ending at 101 lies off it.
    const std::vector<InputCase> cases = {
        {groins + lines({"PDG: 0", "PDG: 1", "PNDG: 0.5"}), ""},
        // The second PDG line belongs to the second groin read, on wall 30.
        {groins + lines({"PDG: 0", "PDG: 117"}), permeability("PDG", 30)},
        {groins + lines({"PDG: -0.01"}), permeability("PDG", 50)},
        {groins + lines({"PNDG: 1.0001"}), permeability("PNDG", 70)},
        {groins + lines({"PNDG: -3.4e38"}), permeability("PNDG", 70)},
        {bw + lines({"TRANDB: 0"}), ""},
        {bw + lines({"TRANDB: -0.5"}),
         fatal_console({" ERROR. TRANSMISSION \"TRANDB\" OF DETACHED BREAKWATER 1 IS BELOW 0.",
                        " PLEASE CORRECT YOUR .cfg FILE."})},
        // Computed transmission replaces the given values.
        {bw + lines({"TRANDB: -0.5", "KTMETDB: 1", "HDB: 1", "BDB: 2", "D50DB: 0.5"}), ""},
        {lines({"ISWBEG: 1", "ISWEND: 100", "SWY1: 80", "SWY2: 80"}), ""},
        {lines({"ISWBEG: 1", "ISWEND: 100", "ISWBEG: 0", "ISWEND: 10"}), seawall(2)},
        {lines({"ISWBEG: 5", "ISWEND: 101"}), seawall(1)},
        {lines({"ISWBEG: -9999999", "ISWEND: 10"}), seawall(1)},
        {lines({"ISWBEG: 5"}), seawall(1)},  // a segment without its end
    };
    expect_input_cases(cases);
}

// A breakwater end far outside the grid in the middle of the endpoint list
// meets no groin tip once the groins are used up: the overlap check stops the
// run, and nothing is read past the tip lists.
TEST(Breakwaters, EndpointBeyondTheGroinsIsAnOverlap) {
    // 250 diffracting groins stand two walls apart on walls 52 to 550 of a 1000-cell grid. The
    // first breakwater's end on 9999 lies past every groin tip, and the second breakwater, on
    // 600..610, keeps the tip list going after it.
    testing::ScratchDir dir;
    std::string groins = "NX: 1000\n";
    for (int k = 0; k < 250; ++k) groins += lines({"IXDG: " + std::to_string(52 + 2 * k), "YDG: 80", "DDG: 2"});
    const std::string bws = lines({"DBI1: 3", "DBY1: 100", "DBDEP1: 3", "DBI2: 9999", "DBY2: 100", "DBDEP2: 3",
                                   "DBI1: 600", "DBY1: 100", "DBDEP1: 3", "DBI2: 610", "DBY2: 100", "DBDEP2: 3"});
    const auto run = run_input(beach_config(groins + bws));
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_TRUE(ends_with(run.console, fatal_console({" ERROR. DIFFRACTING STRUCTURES OVERLAP.",
                                                      " PLEASE CONSULT YOUR MANUAL."})))
        << run.console;
}

// With KTMETDB 1, the entry for the single breakwater reads 0.5 instead of the given 0.3, while
// the entries past it keep their given 0.7 and 0.9. Without KTMETDB, the given 0.3 stays.
TEST(Breakwaters, TransmissionPresetAndFullList) {
    testing::ScratchDir dir;
    const auto computed = run_input(beach_config(kBreakwater3040 + lines({"TRANDB: 0.3", "TRANDB: 0.7", "TRANDB: 0.9",
                                                                          "KTMETDB: 1"})));
    ASSERT_EQ(computed.exit_code, 0) << computed.console;
    EXPECT_EQ(dump_array(computed.dump, "a2spd.TRANDB", 3), (V{"0.5", "0.699999988", "0.899999976"}));
    const auto given = run_input(beach_config(kBreakwater3040 + lines({"TRANDB: 0.3"})));
    EXPECT_EQ(dump_value(given.dump, "a2spd.TRANDB(1)"), "0.300000012");

    // 125 breakwaters and both virtual endpoints: 252 entries.
    std::string many = "NX: 2000\n";
    // Breakwater k spans walls 10k to 10k+5, so the last one (k = 125) ends on wall 1255, which
    // fits the 2000-cell grid. The tip list holds 2 × 125 tips plus the two sentinels, 252
    // entries, with IXDB(251) = 1255 and the -2 sentinel at 252.
    for (int k = 1; k <= 125; ++k) {
        many += lines({"DBI1: " + std::to_string(10 * k), "DBY1: 100", "DBDEP1: 3", "DBI2: " + std::to_string(10 * k + 5),
                       "DBY2: 100", "DBDEP2: 3"});
    }
    const auto full = run_input(beach_config(many));
    ASSERT_EQ(full.exit_code, 0) << full.console;
    EXPECT_EQ(dump_value(full.dump, "in.NDBTP"), "252");
    EXPECT_EQ(dump_value(full.dump, "a2spd.IXDB(252)"), "-2");
    EXPECT_EQ(dump_value(full.dump, "a2spd.IXDB(251)"), "1255");
    EXPECT_EQ(dump_value(full.dump, "in.NTP"), "252");
}

// When both types are out of range, the left end is reported. A gated right end needs a groin on
// wall N+1, 101 here. A groin on the default pinned left end, or on a moving end, stops the run. A
// fill must lie within walls 1 to 100 and start no later than it ends.
TEST(Ends, BoundaryTypesMovementsAndFills) {
    testing::ScratchDir dir;
    struct Case {
        std::string extra;
        std::string tail;
    };
    const std::vector<Case> fatal_cases = {
        {"LBCTYPE: 4\nRBCTYPE: 9\n",
         fatal_console({" ERROR. INVALID BOUNDARY CONDITION SPECIFICATION ON",
                        " LEFT-HAND MODEL BOUNDARY.  PLEASE CHANGE VALUEOF", " \"LBCTYPE\" IN YOUR .cfg FILE."})},
        {"RBCTYPE: -1\n",
         fatal_console({" ERROR. INVALID BOUNDARY CONDITION SPECIFICATION ON",
                        " RIGHT-HAND MODEL BOUNDARY.  PLEASE CHANGE VALUE OF", " \"RBCTYPE\" IN YOUR .cfg FILE."})},
        {"RBCTYPE: 1\n", fatal_console({" ERROR. GATED BOUNDARY CONDITION SPECIFIED AT N+1,",
                                        "BUT NO GROIN SPECIFIED AT N+1"})},
        {"IXNDG: 1\n", fatal_console({" ERROR. BOTH \"PINNED-BEACH\" BOUNDARY CONDITION AND A",
                                      " GROIN ARE SPECIFIED ON THE LEFT-HAND MODEL BOUNDARY.",
                                      " NOT ALLOWED. PLEASE CHANGE YOUR .cfg FILE."})},
        {"RBCTYPE: 3\nRMOVPER: 1\nIXNDG: 101\n",
         fatal_console({" ERROR. BOTH \"MOVING-SHORELINE\" BOUNDARY CONDITION AND",
                        " A GROIN ARE SPECIFIED ON THE RIGHT-HAND MODEL  BOUNDARY.",
                        " NOT ALLOWED. PLEASE CHANGE YOUR .cfg FILE."})},
        {"LBCTYPE: 3\nLMOVPER: 0\n",
         fatal_console({" ERROR. INVALID BOUNDARY MOVEMENT PERIOD SPECIFICATION",
                        " ON LEFT-HAND MODEL BOUNDARY.  PLEASE CHANGE VALUE OF", " \"LMOVPER\" IN YOUR .cfg FILE."})},
        {"BFDATS: 20000201\nBFDATE: 20000301\nIBFS: 0\nIBFE: 10\nYADD: 1\n",
         fatal_console({" ERROR. BEACH FILL IS OUTSIDE CALCULATION GRID.", " PLEASE CORRECT YOUR .spd FILE."})},
        {"BFDATS: 20000201\nBFDATE: 20000301\nIBFS: 90\nIBFE: 101\nYADD: 1\n",
         fatal_console({" ERROR. BEACH FILL IS OUTSIDE CALCULATION GRID.", " PLEASE CORRECT YOUR .spd FILE."})},
        {"BFDATS: 20000201\nBFDATE: 20000301\nIBFS: 12\nIBFE: 8\nYADD: 1\n",
         fatal_console({" START X-COORDINATE OF BEACH FILL IS .GT. END X-COORDINATE.",
                        " PLEASE CORRECT YOUR .spd FILE."})},
    };
    // Each fatal case is a separate run, and the console must end with that case's message.
    for (const Case& c : fatal_cases) {
        const auto run = run_input(beach_config(c.extra));
        EXPECT_EQ(run.exit_code, 1) << c.extra;
        EXPECT_TRUE(ends_with(run.console, c.tail)) << c.extra << "\n--- got:\n" << run.console;
    }

    // yc1 is the dumped per-step movement of the left end, compared as text.
    struct Move {
        std::string extra;
        std::string yc1;
    };
    // DT 3 hours: 8 steps a day, 2928 steps in the run.
    for (const Move& m : {Move{"LBCTYPE: 3\nLMOVY: 8\nLMOVPER: 3\n", "8"}, Move{"LBCTYPE: 3\nLMOVY: 8\nLMOVPER: 2\n", "1"},
                          Move{"LBCTYPE: 3\nLMOVY: -29.28\nLMOVPER: 1\n", "-0.00999999978"}}) {
        // From the dumped YC1 values, LMOVPER 1 spreads LMOVY over the run's 2928 steps (-29.28 /
        // 2928 = -0.01), LMOVPER 2 spreads it over the 8 steps of a day (8 / 8 = 1), and LMOVPER 3
        // keeps the value as it is (8). The right end stays fixed, so YCN is 0.
        const auto run = run_input(beach_config(m.extra));
        ASSERT_EQ(run.exit_code, 0) << run.console;
        EXPECT_EQ(dump_value(run.dump, "in.YC1"), m.yc1) << m.extra;
        EXPECT_EQ(dump_value(run.dump, "in.YCN"), "0");
    }

    // A pinned end with a movement: warned, and the value becomes zero; its
    // period is not looked at.
    const auto pinned = run_input(beach_config("LMOVY: 5\nLMOVPER: 7\n"));
    ASSERT_EQ(pinned.exit_code, 0);
    EXPECT_NE(pinned.console.find("  WARNING. \"PINNED-BEACH\" BOUNDARY CONDITION SPECIFIED\n"
                                  "  ON LEFT-HAND MODEL BOUNDARY AND A RATE OF SHORELINE\n"
                                  "  CHANGE WAS ALSO SPECIFIED.  RATE OF SHORELINE CHANGE\n"
                                  "  ON LEFT-HAND BOUNDARY REASSIGNED TO ZERO.\n"),
              std::string::npos)
        << pinned.console;
    // The movement is set to zero in the configuration itself, not only in the per-step value YC1.
    EXPECT_EQ(dump_value(pinned.dump, "a2cfg.LMOVY"), "0");
    EXPECT_EQ(dump_value(pinned.dump, "in.YC1"), "0");

    // A one-cell fill is accepted; seawall flags.
    const auto fill = run_input(beach_config("BFDATS: 20000201\nBFDATE: 20000301\nIBFS: 7\nIBFE: 7\nYADD: 1\n"
                                             "ISWBEG: 10\nISWEND: 20\nSWY1: 5\nSWY2: 5\n"));
    ASSERT_EQ(fill.exit_code, 0) << fill.console;
    EXPECT_EQ(dump_value(fill.dump, "in.IBF"), "1");
    EXPECT_EQ(dump_value(fill.dump, "in.ISW"), "1");
    EXPECT_EQ(dump_value(fill.dump, "a2spd.ISWBEG"), "1");
    EXPECT_EQ(dump_value(fill.dump, "a2spd.ISWEND"), "100");
}

TEST(Ends, FeetRun) {
    testing::ScratchDir dir;
    // SHVUNITS "(ft)" makes the run convert lengths with 0.3048. DX 100 becomes 30.48, which
    // single precision prints as 30.4799995, and YADD 3 becomes 0.9144.
    const auto run = run_input(beach_config(
        "SHVUNITS: (ft)\nDX: 100\nLBCTYPE: 1\nLGROINY: 100\nIXNDG: 1\nYNDG: 100\n"
        "BFDATS: 20000201\nBFDATE: 20000301\nIBFS: 7\nIBFE: 9\nYADD: 3.0\n"
        "DBI1: 30\nDBY1: 100\nDBDEP1: 10\nDBI2: 40\nDBY2: 100\nDBDEP2: 10\nRGROINY: 100\n"));
    ASSERT_EQ(run.exit_code, 0) << run.console;
    EXPECT_EQ(dump_value(run.dump, "a2spd.DX(1:100)"), "30.4799995");
    EXPECT_EQ(dump_value(run.dump, "a2cfg.LGROINY"), "30.4799995");
    EXPECT_EQ(dump_value(run.dump, "a2cfg.RGROINY"), "100");  // a pinned end keeps it unconverted
    EXPECT_EQ(dump_value(run.dump, "a2spd.YADD(1)"), "0.914399981");
    EXPECT_EQ(dump_value(run.dump, "a2spd.YNDG(1)"), "30.4799995");
    // The breakwater's positions are converted where they enter YDB, while the configured DBY1
    // stays 100 as given.
    EXPECT_EQ(dump_value(run.dump, "a2spd.YDB(2:3)"), "30.4799995");
    EXPECT_EQ(dump_value(run.dump, "a2spd.DBY1(1)"), "100");
}

TEST(Ends, BreakwaterCrestAndStoneInMetres) {
    // The freeboard subtracts the water depth (metres) from the crest height,
    // so a feet run converts crest height, crest width and stone size; the
    // side slopes are gradients and stay.
    testing::ScratchDir dir;
    // A breakwater whose transmission is computed, with crest height, crest width, stone size and
    // two side slopes given.
    const std::string breakwater =
        kBreakwater3040 + lines({"KTMETDB: 1", "D50DB: 2", "HDB: 10", "BDB: 20", "SSDB: 0.5", "SHSDB: 0.25"});
    const auto feet = run_input(beach_config("SHVUNITS: (ft)\n" + breakwater));
    ASSERT_EQ(feet.exit_code, 0) << feet.console;
    // In feet, 10, 20 and 2 become 3.048, 6.096 and 0.6096 metres (single precision), while the
    // slopes 0.5 and 0.25 are left as given.
    EXPECT_EQ(dump_value(feet.dump, "a2spd.HDB(1)"), "3.0480001");
    EXPECT_EQ(dump_value(feet.dump, "a2spd.BDB(1)"), "6.09600019");
    EXPECT_EQ(dump_value(feet.dump, "a2spd.D50DB(1)"), "0.609600008");
    EXPECT_EQ(dump_value(feet.dump, "a2spd.SSDB(1)"), "0.5");
    EXPECT_EQ(dump_value(feet.dump, "a2spd.SHSDB(1)"), "0.25");

    // Without SHVUNITS the same values are kept as given, which shows the conversion happens only
    // in a feet run.
    const auto metres = run_input(beach_config(breakwater));
    ASSERT_EQ(metres.exit_code, 0) << metres.console;
    EXPECT_EQ(dump_value(metres.dump, "a2spd.HDB(1)"), "10");
    EXPECT_EQ(dump_value(metres.dump, "a2spd.BDB(1)"), "20");
    EXPECT_EQ(dump_value(metres.dump, "a2spd.D50DB(1)"), "2");
}

}  // namespace
}  // namespace shorvex
