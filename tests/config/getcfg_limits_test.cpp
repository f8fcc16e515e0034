// Lines the reader refuses: past a list's capacity, before the line that opens
// their position, a dredged volume without a duration, and end cells outside
// the walls.  Each stops with its message and writes nothing out of bounds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/config/cfgdump.hpp"
#include "tests/config/getcfg_cases.hpp"
#include "tests/support/scratch.hpp"

namespace shorvex {
namespace {

using testing::constant_notices;
using testing::dump_value;
using testing::error_line;
using testing::kMinimal;
using testing::kMinimalReading;
using testing::notice;
using testing::repeat;
using testing::run_config;

// A repeatable key: one of its lines, how many lines its list holds, and the
// lines it needs before it.
struct Repeatable {
    std::string line;
    int capacity;
    std::string before = "";
};

const std::vector<Repeatable>& repeatables() {
    static const std::vector<Repeatable> keys = {
        {"IXNDG: 5", 250},       {"YNDG: 5", 250},      {"PNDG: 0.5", 250},    {"IXDG: 5", 250},
        {"YDG: 5", 500},         {"DDG: 2", 500},       {"PDG: 0.5", 250},     {"DBI1: 5", 250},
        {"DBY1: 5", 250},        {"DBDEP1: 2", 250},    {"DBI2: 6", 250},      {"DBY2: 5", 250},
        {"DBDEP2: 2", 250},      {"TRANDB: 0.5", 1000}, {"KTMETDB: 1", 250},   {"HDB: 2", 250},
        {"BDB: 2", 250},         {"SSDB: 2", 250},      {"SHSDB: 2", 250},     {"ISWBEG: 5", 4000},
        {"SWY1: 5", 4000},       {"SWY2: 5", 4000},     {"BFDATS: 1", 250},    {"BFDATE: 2", 250},
        {"IBFS: 5", 250},        {"IBFE: 6", 250},      {"YADD: 1", 250},      {"BPDATS: 1", 250},
        {"BPDATE: 2", 250},      {"IBPS: 5", 250},      {"IBPE: 6", 250},      {"QBP: 1", 250},
        {"IINLS: 5", 250},       {"IINLE: 6", 250},     {"IBYPL1: 1", 250},    {"IBYPL2: 2", 250},
        {"IBYPR1: 7", 250},      {"IBYPR2: 8", 250},    {"VVSE: 1", 250},      {"VVSF: 1", 250},
        {"VVSBL: 1", 250},       {"VVSBR: 1", 250},     {"VVSAL: 1", 250},     {"VVSAR: 1", 250},
        {"VVSEQ: 1", 250},       {"VVSFQ: 1", 250},     {"VVSBQL: 1", 250},    {"VVSBQR: 1", 250},
        {"VVSAQL: 1", 250},      {"VVSAQR: 1", 250},    {"YINLL: 1", 250},     {"YINLR: 1", 250},
        {"IVOXAV1: 3", 500},     {"IVOXAQ1: 3", 500},   {"IMOR: 3", 25000, "IINLS: 5\n"},
    };
    return keys;
}

TEST(ConfigLimits, EveryListFullToItsCapacityIsAccepted) {
    testing::ScratchDir dir;
    std::string lines;
    // The inlet lines come before the dredging events and open their inlet.
    for (const Repeatable& k : repeatables()) lines += repeat(k.line, k.capacity);
    const auto run = run_config(kMinimal + lines);
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.console, kMinimalReading + constant_notices());
    for (const auto& [item, value] : std::vector<std::pair<std::string, std::string>>{
             {"a2spd.NNDG", "250"},
             {"a2spd.NDG", "250"},
             {"a2spd.NDB", "250"},
             {"a2spd.NSW", "4000"},
             {"a2spd.NBF", "250"},
             {"a2spd.NBP", "250"},
             {"a2spd.NINL", "250"},
             {"a2spd.NDRED", "25000"},
             {"a2spd.TRANDB(1:1000)", "0.5"},
             {"a2spd.SWY2(1:4000)", "5"},
             {"a2spd.DDG(1:500)", "2"},
             {"arg.NVOXAV", "500"},
             {"arg.NVOXAQ", "500"},
             {"result", "T"},
         }) {
        EXPECT_EQ(dump_value(run.dump, item), value) << item;
    }
}

TEST(ConfigLimits, LinePastTheCapacityStops) {
    for (const Repeatable& k : repeatables()) {
        SCOPED_TRACE(k.line);
        testing::ScratchDir dir;
        const auto run = run_config(kMinimal + k.before + repeat(k.line, k.capacity + 1));
        EXPECT_EQ(run.exit_code, 1);
        EXPECT_EQ(run.console, kMinimalReading + error_line("Invalid config data: " + k.line));
    }
}

// Indexed lines write at the position another key's latest line opened; before
// that line (lines of other keys do not count) they stop the run.
TEST(ConfigLimits, IndexedLineBeforeItsOpeningLineStops) {
    struct Case {
        std::string before;
        std::string line;
    };
    const std::vector<Case> cases = {
        {"", "ISWEND: 20"},
        {"SWY1: 100\nSWY2: 120\n", "ISWEND: 20"},
        {"", "D50DB: 0.35"},
        {"TRANDB: 0.5\nHDB: 2\n", "PDB: 0.8"},
        {"", "INLNAME: North inlet"},
        {"IINLE: 9\n", "JBCL: 0.5"},
        {"", "JBCR: 0.5"},
        {"", "IMOR: 3"},
        {"IINLS: 5\n", "IDREDS: 20000101"},
        {"IINLS: 5\n", "IDREDE: 20000110"},
        {"IINLS: 5\nDRDAY: 10\n", "DREDV: 24000"},
        {"", "IVOXAV2: 8"},
        {"IVOXAQ1: 3\n", "IVOXAV2: 8"},
        {"IVOXAV1: 3\n", "IVOXAQ2: 8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before + c.line);
        testing::ScratchDir dir;
        const auto run = run_config(kMinimal + c.before + c.line + "\n");
        EXPECT_EQ(run.exit_code, 1);
        EXPECT_EQ(run.console, kMinimalReading + error_line("Invalid config data: " + c.line));
    }
}

// The volume line is refused where it stands and the reading stops there, so
// that a later line refused too does not come first: a DRDAY of 0 is refused
// as such, not as a volume per day beyond the range of numbers, which is
// refused only once the whole file is read.
TEST(ConfigLimits, DredgedVolumeWithoutADurationStops) {
    for (const std::string before : {"", "DRDAY: 0\n", "DRDAY: ,\n"}) {
        SCOPED_TRACE(before);
        testing::ScratchDir dir;
        const auto run = run_config(kMinimal + "IINLS: 5\nIMOR: 3\n" + before + "DREDV: 24000\nX0: abc\n");
        EXPECT_EQ(run.exit_code, 1);
        EXPECT_EQ(run.console, kMinimalReading + error_line("Invalid config data: DREDV: 24000"));
    }
}

TEST(ConfigLimits, EndCellOutsideTheWallsStops) {
    struct Case {
        std::string lines;
        std::string console;
    };
    const std::vector<Case> cases = {
        {"IK1END: 5000\n", kMinimalReading + error_line("IK1END: end cell 5000 outside 1 to 4001")},
        {"IK1END: -3\n", kMinimalReading + error_line("IK1END: end cell -3 outside 1 to 4001")},
        {"K1: 1 2 3\nIK1END: 10 4002\n", kMinimalReading + error_line("IK1END: end cell 4002 outside 1 to 4001")},
        {"IDCLOSEND: 4002\n",
         kMinimalReading + notice("No IK1END specified. K1 is constant alongshore") +
             notice("No IK2END specified. K2 is constant alongshore") +
             notice("No IHAMPEND specified. HAMP is constant alongshore") +
             notice("No ITHETAAMPEND specified. THETAAMP is constant alongshore") +
             notice("No ITHETADELEND specified. THETADEL is constant alongshore") +
             notice("No IBERMHTEND specified. BERMHT is constant alongshore") +
             error_line("IDCLOSEND: end cell 4002 outside 1 to 4001")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        testing::ScratchDir dir;
        const auto run = run_config(kMinimal + c.lines);
        EXPECT_EQ(run.exit_code, 1);
        EXPECT_EQ(run.console, c.console);
    }
}

}  // namespace
}  // namespace shorvex
