// Structures at set-up: positions relative to the regional contour, boundary
// groin flags and first groin codes, and the breakwater, groin-relation,
// tip-type and burial tables the time loop starts from.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/state.hpp"
#include "state/structure_codes.hpp"
#include "tests/config/getcfg_cases.hpp"
#include "tests/driver/driver_harness.hpp"
#include "textio/listout.hpp"

namespace shorvex {
namespace {

using testing::driver_config;
using testing::error_line;
using testing::line;
using testing::Phase;

// A breakwater from wall 10 to wall 14, 100 to 120 m from the baseline, on
// cells of 10 m; the shoreline lies at 50 m.
std::string breakwater(int first, int second, int y1, int y2) {
    return "DBI1: " + std::to_string(first) + "\nDBY1: " + std::to_string(y1) + "\nDBDEP1: 3\nDBI2: " +
           std::to_string(second) + "\nDBY2: " + std::to_string(y2) + "\nDBDEP2: 3\nTRANDB: 0.5\n";
}

testing::Files shore(int n, double y) {
    testing::Files files = testing::beach_files(n);
    files["beach.shi"] = testing::cell_file(n, y);
    files["beach.reg"] = testing::cell_file(n, 100.0);
    return files;
}

const std::string kGrid = "DX: 10\n";

TEST(StructuresRelative, ShiftedByTheRegionalContour) {
    testing::Files files = shore(40, 150.0);
    std::vector<double> contour(40, 100.0);
    contour[0] = 100.0;
    contour[1] = 110.0;
    contour[38] = 110.0;
    contour[39] = 100.0;
    files["beach.reg"] = testing::cell_file(contour);
    const std::string groins = "LBCTYPE: 1\nLGROINY: 130\nIXNDG: 1\nYNDG: 130\nPNDG: 0\nRBCTYPE: 1\nRGROINY: 140\n"
                               "IXNDG: 41\nYNDG: 140\nPNDG: 0\nIXDG: 20\nYDG: 180\nDDG: 2\nPDG: 0\n";
    for (const i32 ireg : {0, 1, 3}) {
        SCOPED_TRACE("IREG " + std::to_string(ireg));
        testing::Realisation real(
            driver_config(40, kGrid + groins + breakwater(25, 30, 200, 210) + "IREG: " + std::to_string(ireg) +
                                  "\nREGFILE: beach.reg\n"),
            files);
        ASSERT_TRUE(real.to(Phase::Relative)) << real.console();
        const auto& spd = a2spd;
        const auto& in = drv.in;
        // Wall 1: 100 + (100 - 110) / 2; wall 41: the same from the right;
        // inner walls: the mean of their two cells.
        const r32 at1 = ireg == 1 ? 95.0f : 0.0f;
        const r32 inner = ireg == 1 ? 100.0f : 0.0f;
        ASSERT_EQ(spd.NGR, 3);
        EXPECT_FLOAT_EQ(in.YGR(1), 130.0f - at1);
        EXPECT_FLOAT_EQ(in.YGR(2), 180.0f - inner);
        EXPECT_FLOAT_EQ(in.YGR(3), 140.0f - at1);
        EXPECT_FLOAT_EQ(spd.YNDG(1), 130.0f - at1);
        EXPECT_FLOAT_EQ(spd.YNDG(2), 140.0f - at1);
        EXPECT_FLOAT_EQ(spd.YDG(1), 180.0f - inner);
        // The unshifted lengths are kept.
        EXPECT_FLOAT_EQ(drv.YDGTMP(1), 130.0f);
        EXPECT_FLOAT_EQ(drv.YDGTMP(2), 180.0f);
        EXPECT_FLOAT_EQ(drv.YNDGTMP(2), 140.0f);
        // Breakwater ends shift, the markers of the endpoint list do not.
        ASSERT_EQ(in.NDBTP, 4);
        EXPECT_EQ(spd.IXDB(1), -1);
        EXPECT_EQ(spd.YDB(1), 0.0f);
        EXPECT_FLOAT_EQ(spd.YDB(2), 200.0f - inner);
        EXPECT_FLOAT_EQ(spd.YDB(3), 210.0f - inner);
        EXPECT_EQ(spd.IXDB(4), -2);
        EXPECT_EQ(spd.YDB(4), 0.0f);
        // Tips likewise.
        for (int t = 1; t <= in.NTP; ++t) {
            if (in.IXTP(t) <= 0) {
                EXPECT_EQ(in.YTP(t), 0.0f) << "tip " << t;
            }
            if (in.IXTP(t) == 25) {
                EXPECT_FLOAT_EQ(in.YTP(t), 200.0f - inner) << "tip " << t;
            }
            if (in.IXTP(t) == 20) {
                EXPECT_FLOAT_EQ(in.YTP(t), 180.0f - inner) << "tip " << t;
            }
        }
        EXPECT_FLOAT_EQ(drv.TRANBW(1), 0.5f);
    }
}

TEST(BoundaryFlags, GroinsOnTheEndWalls) {
    struct Row {
        const char* what;
        std::string config;
        i32 bc1, bcn;
        std::vector<std::pair<int, i32>> ldg;  // (wall, code)
    };
    const Row rows[] = {
        {"no groins", "", 1, 1, {{1, 0}, {2, 0}, {21, 0}}},
        {"a non-diffracting groin on wall 1", "LBCTYPE: 1\nLGROINY: 130\nIXNDG: 1\nYNDG: 130\nPNDG: 0\n", 0, 1,
         {{1, -1}, {2, 0}}},
        {"a diffracting groin on wall 1", "LBCTYPE: 1\nLGROINY: 130\nIXDG: 1\nYDG: 130\nDDG: 2\n", 0, 1,
         {{1, 1}, {2, 2}, {3, 0}}},
        {"a diffracting groin on wall N+1", "RBCTYPE: 1\nRGROINY: 130\nIXDG: 21\nYDG: 130\nDDG: 2\n", 1, 0,
         {{19, 0}, {20, 2}, {21, 1}}},
        {"an inner diffracting groin", "IXDG: 10\nYDG: 130\nDDG: 2\nPDG: 0\n", 1, 1, {{9, 2}, {10, 1}, {11, 2}}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        testing::Realisation real(driver_config(20, r.config), testing::beach_files(20));
        ASSERT_TRUE(real.to(Phase::BoundaryFlags)) << real.console();
        EXPECT_EQ(drv.BC1, r.bc1);
        EXPECT_EQ(drv.BCN, r.bcn);
        if (r.bc1 == 1) {
            EXPECT_EQ(a2cfg.LGROINY, 0.0f);
        }
        if (r.bcn == 1) {
            EXPECT_EQ(a2cfg.RGROINY, 0.0f);
        }
        for (const auto& [wall, code] : r.ldg) EXPECT_EQ(drv.LDG(wall), code) << "wall " << wall;
    }
}

// A non-diffracting groin whose tip reaches a breakwater end must be given as
// a diffracting groin.
TEST(BoundaryFlags, NonDiffractingGroinAtABreakwater) {
    for (const int length : {100, 120, 90}) {
        SCOPED_TRACE(length);
        testing::Realisation real(driver_config(30, kGrid + breakwater(10, 14, 100, 120) + "IXNDG: 10\nYNDG: " +
                                                        std::to_string(length) + "\nPNDG: 0\n"),
                                  shore(30, 50.0));
        const auto run = real.stopping_to(Phase::BoundaryFlags);
        if (length >= 100) {
            EXPECT_TRUE(real.print().ends_with(
                line(" ERROR. GROIN CONNECTED TO DETACHED BREAKWATER MUST BE") +
                line(" CLASSIFIED AS A DIFFRACTING GROIN. PLEASE CHANGE YOUR .spd FILE.") +
                error_line("ERROR.  Non-Diffracting groin connected to breakwater")));
            EXPECT_TRUE(run.console.ends_with(error_line("ERROR.  Non-Diffracting groin connected to breakwater")))
                << run.console;
            EXPECT_EQ(run.exit_code, 1);
        } else {
            EXPECT_EQ(run.exit_code, 0) << run.console;
        }
    }
}

TEST(StructureTables, BreakwaterLineAndStretch) {
    testing::Realisation real(driver_config(30, kGrid + breakwater(10, 14, 100, 120)), shore(30, 50.0));
    ASSERT_TRUE(real.to(Phase::Tables)) << real.console();
    const auto& spd = a2spd;
    const double line[] = {102.5, 107.5, 112.5, 117.5};
    for (int i = 10; i <= 13; ++i) {
        EXPECT_EQ(drv.DBY(i), line[i - 10]) << "cell " << i;
        EXPECT_EQ(drv.DBYIN(i), line[i - 10]) << "cell " << i;
        EXPECT_EQ(spd.LDB(i), 1) << "cell " << i;
    }
    for (const int i : {9, 14}) {
        EXPECT_EQ(drv.DBY(i), 99999.0) << "cell " << i;
        EXPECT_EQ(spd.LDB(i), 0) << "cell " << i;
    }
    EXPECT_EQ(spd.IXDBTP(1, 1), 10);
    EXPECT_EQ(spd.IXDBTP(2, 1), 13);
    EXPECT_EQ(spd.IXDBTP(3, 1), 0);
    EXPECT_EQ(drv.LXTP(10), 2);
    EXPECT_EQ(drv.LXTP(14), -2);
    EXPECT_EQ(drv.IXDBCC(1), 12);
    EXPECT_EQ(drv.IBURYDB(1), 0);
    for (int t = 1; t <= drv.in.NTP; ++t) EXPECT_EQ(spd.IBURYTP(t), 0) << "tip " << t;
}

// A breakwater cell whose shoreline reaches the breakwater line within the
// tolerance is attached; beyond it the cell, and with it the whole
// breakwater, is buried.
TEST(StructureTables, AttachmentAndBurialTolerances) {
    struct Row {
        const char* what;
        double seaward;  // shoreline of cell 11 seaward of the line
        Release release;
        std::vector<i32> ldb;      // cells 10..13
        std::vector<double> ys;    // cells 10..13
        i32 buried;                // IBURYDB of the breakwater
        i32 tips_buried;           // IBURYTP of the tips on walls 10 and 14
    };
    // A seawall at 60 under the breakwater.
    const double wall = 60.0;
    const Row rows[] = {
        {"well landward", -50.0, Release::Full, {1, 1, 1, 1}, {wall, wall, wall, wall}, 0, 0},
        {"well landward, release 1.1", -50.0, Release::V1, {1, 1, 1, 1}, {-9999, -9999, -9999, -9999}, 0, 0},
        {"0.0005 landward", -0.0005, Release::Full, {1, -1, 1, 1}, {wall, -9999, wall, wall}, 0, 0},
        {"0.0005 seaward", 0.0005, Release::Full, {1, -1, 1, 1}, {wall, -9999, wall, wall}, 0, 0},
        {"0.002 seaward", 0.002, Release::Full, {-2, -2, -2, -2}, {wall, 107.5, wall, wall}, -1, 1},
        {"0.002 seaward, release 1.1", 0.002, Release::V1, {-2, -2, -2, -2}, {-9999, 107.5, -9999, -9999}, -1, 1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        testing::Realisation real(
            driver_config(30, kGrid + breakwater(10, 14, 100, 120) + "ISWBEG: 5\nISWEND: 20\nSWY1: 60\nSWY2: 60\n"),
            shore(30, 70.0), r.release);
        ASSERT_TRUE(real.to(Phase::Checks)) << real.console();
        a2spd.Y(11) = 107.5 + r.seaward;
        ASSERT_TRUE(real.to(Phase::Tables));
        for (int i = 10; i <= 13; ++i) {
            EXPECT_EQ(a2spd.LDB(i), r.ldb[i - 10]) << "cell " << i;
            EXPECT_NEAR(drv.YS(i), r.ys[i - 10], 1e-9) << "cell " << i;
            const bool gone = i == 11 && r.ldb[1] == -2;
            EXPECT_EQ(drv.DBY(i), gone ? 99999.0 : drv.DBYIN(i)) << "cell " << i;
        }
        EXPECT_EQ(drv.IBURYDB(1), r.buried);
        for (int t = 1; t <= drv.in.NTP; ++t) {
            if (drv.in.IXTP(t) > 0) {
                EXPECT_EQ(a2spd.IBURYTP(t), r.tips_buried) << "tip on wall " << drv.in.IXTP(t);
            }
        }
    }
}

// Two breakwaters that share wall 20: the second continues the first; a
// diffracting groin on that wall meets both.
TEST(StructureTables, BreakwatersSharingAWall) {
    struct Row {
        const char* what;
        std::string groin;
        i32 lxtp20;
        i32 igrtyp;
        i32 connection1, connection2;  // groin connection of each breakwater
    };
    const Row rows[] = {
        {"without a groin", "", 4, 0, 0, 0},
        {"with a diffracting groin on wall 20", "IXDG: 20\nYDG: 110\nDDG: 2\nPDG: 0\n", 5, 3, 2, 1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        testing::Realisation real(
            driver_config(40, kGrid + breakwater(10, 20, 100, 110) + breakwater(20, 30, 110, 120) + r.groin),
            shore(40, 50.0));
        ASSERT_TRUE(real.to(Phase::Tables)) << real.console();
        EXPECT_EQ(drv.LXTP(10), 2);
        EXPECT_EQ(drv.LXTP(20), r.lxtp20);
        EXPECT_EQ(drv.LXTP(30), -2);
        if (a2spd.NGR > 0) {
            EXPECT_EQ(a2spd.IGRTYP(1), r.igrtyp);
        }
        EXPECT_EQ(a2spd.IXDBTP(1, 1), 10);
        EXPECT_EQ(a2spd.IXDBTP(2, 1), 19);
        EXPECT_EQ(a2spd.IXDBTP(1, 2), 20);
        EXPECT_EQ(a2spd.IXDBTP(2, 2), 29);
        EXPECT_EQ(a2spd.IXDBTP(3, 1), r.connection1);
        EXPECT_EQ(a2spd.IXDBTP(3, 2), r.connection2);
        for (int i = 10; i <= 29; ++i) EXPECT_EQ(a2spd.LDB(i), 1) << "cell " << i;
    }
}

// The full model names, on the console, the exposed groins that end at a
// breakwater when it sets the tables up; release 1.1 does not.
TEST(StructureTables, ExposedGroinAtABreakwaterOnTheConsole) {
    for (const Release release : {Release::V1, Release::Full}) {
        SCOPED_TRACE(release == Release::V1 ? "release 1.1" : "full model");
        testing::Realisation real(
            driver_config(30, kGrid + breakwater(10, 14, 100, 120) + "IXDG: 10\nYDG: 100\nDDG: 2\nPDG: 0\n"),
            shore(30, 50.0), release);
        ASSERT_TRUE(real.to(Phase::Checks)) << real.console();
        const std::size_t before = real.console().size();
        ASSERT_TRUE(real.to(Phase::Tables));
        EXPECT_EQ(drv.LXTP(10), 3);
        EXPECT_EQ(drv.LDG(10), 1);
        EXPECT_EQ(a2spd.IXDBTP(3, 1), 1);
        const std::string expected =
            release == Release::V1
                ? ""
                : line(" J=" + textio::list_field(std::int32_t{10}) + textio::list_field(102.5) +
                       textio::list_field(50.0)) +
                      " " + textio::list_field(std::int32_t{10}) + " IBURYDG(J)=" +
                      textio::list_field(std::int32_t{0}) + "\n";
        EXPECT_EQ(real.console().substr(before), expected);
    }
}

// A shoreline past the first breakwater of a chain buries the whole chain,
// and with it a diffracting groin on which a breakwater begins; the tips on a
// breakwater's second end follow the cell before it.
TEST(StructureTables, BurialOfAChain) {
    const std::string groin20 = "IXDG: 20\nYDG: 110\nDDG: 2\nPDG: 0\n";
    struct Row {
        const char* what;
        std::string structures;
        int last_cell;       // of the buried cells, from 10
        i32 buried1, buried2;  // IBURYDB of the two breakwaters
        i32 ldg20;             // LDG of wall 20
        i32 tips20;            // IBURYTP of the tips on wall 20
    };
    const Row rows[] = {
        {"a chain", breakwater(10, 20, 100, 110) + breakwater(20, 30, 110, 120), 29, 0, -1, ldg::NONE, 1},
        {"a chain joined on a groin's tip", breakwater(10, 20, 100, 110) + breakwater(20, 30, 110, 120) + groin20, 29,
         0, -1, ldg::DIFFRACTING_BURIED, 1},
        {"a groin's tip on the second end", breakwater(10, 20, 100, 110) + groin20, 19, -1, 0,
         ldg::DIFFRACTING_EXPOSED, 1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        testing::Realisation real(driver_config(40, kGrid + r.structures), shore(40, 50.0));
        ASSERT_TRUE(real.to(Phase::Checks)) << real.console();
        a2spd.Y(12) = drv.DBY(12) + 1.0;
        ASSERT_TRUE(real.to(Phase::Tables));
        for (int i = 10; i <= r.last_cell; ++i) EXPECT_EQ(a2spd.LDB(i), ldb::BURIED) << "cell " << i;
        EXPECT_EQ(drv.IBURYDB(1), r.buried1);
        EXPECT_EQ(drv.IBURYDB(2), r.buried2);
        EXPECT_EQ(drv.LDG(20), r.ldg20);
        for (int t = 1; t <= drv.in.NTP; ++t) {
            if (drv.in.IXTP(t) == 20) {
                EXPECT_EQ(a2spd.IBURYTP(t), r.tips20) << "tip " << t;
            }
        }
    }
}

}  // namespace
}  // namespace shorvex
