// A grid of the full 4000 cells: every array the set-up reads or writes at
// cell or wall N+1 holds it (index checks and sanitizers are on in tests).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/state.hpp"
#include "tests/driver/driver_harness.hpp"

namespace shorvex {
namespace {

using testing::cell_file;
using testing::driver_config;
using testing::Phase;

// Matches the file's opening comment: every array indexed at kCells + 1 must hold that entry for
// the set-up to pass.
constexpr int kCells = 4000;

// Widths cycle from 10 to 16 by i % 7 and the contour rises 0.01 per cell from 50, so the last
// cell (i = 3999) gets width 12 and contour 89.99. Uneven values make a wrong or shifted entry at
// N+1 show up.
testing::Files full_grid_files() {
    testing::Files files = testing::beach_files(kCells);
    std::vector<double> widths(kCells), contour(kCells);
    for (int i = 0; i < kCells; ++i) {
        widths[i] = 10.0 + (i % 7);
        contour[i] = 50.0 + 0.01 * i;
    }
    files["beach.dx"] = cell_file(widths);
    files["beach.reg"] = cell_file(contour);
    return files;
}

// A variable grid read from beach.dx and regional contour option 1 read from beach.reg, with the
// ISWBEG..ISWEND range ending on cell 4000 so the set-up reaches the last cell.
const std::string kFullGrid =
    "DX: -1\nDXFILE: beach.dx\nIREG: 1\nREGFILE: beach.reg\nWAVREGANG: 0\nIWAVREGSMOOTH: 7\n"
    "ISWBEG: 3990\nISWEND: 4000\nSWY1: 40\nSWY2: 45\n";

TEST(FullGrid, ReleaseOneOneRunsThroughItsSetUp) {
    testing::ScratchDir dir;
    const auto run = testing::run_case(driver_config(kCells, kFullGrid), full_grid_files());
    // Only the console's last 2000 characters go into a failure message; the guard keeps substr's
    // start at zero for shorter output.
    EXPECT_EQ(run.exit_code, 0) << run.console.substr(run.console.size() > 2000 ? run.console.size() - 2000 : 0);
    EXPECT_NE(run.console.find(" Time Simulation begins ..."), std::string::npos);
}

// Structures at the right end of the full grid, phase by phase.
TEST(FullGrid, StructuresAtTheLastWall) {
    for (const Release release : {Release::V1, Release::Full}) {
        SCOPED_TRACE(release == Release::V1 ? "release 1.1" : "full model");
        // IXDG 4001 puts the groin on wall N+1, and the breakwater spans cells 3985..3995 near the
        // right end of the grid.
        const std::string structures =
            "RBCTYPE: 1\nRGROINY: 150\nIXDG: 4001\nYDG: 150\nDDG: 2\nIXNDG: 3980\nYNDG: 120\nPNDG: 0\n"
            "DBI1: 3985\nDBY1: 130\nDBDEP1: 3\nDBI2: 3995\nDBY2: 135\nDBDEP2: 3\nTRANDB: 0.5\n";
        testing::Realisation real(driver_config(kCells, kFullGrid + structures), full_grid_files(), release);
        ASSERT_TRUE(real.to(Phase::Tables)) << real.console().substr(real.console().size() - 1000);
        // Wall N+1 must take the spacing and regional angle of cell N.
        EXPECT_EQ(a2spd.DX(kCells + 1), a2spd.DX(kCells));
        EXPECT_EQ(a2spd.YREGANG(kCells + 1), a2spd.YREGANG(kCells));
        EXPECT_EQ(drv.BCN, 0);
        EXPECT_EQ(drv.LDG(kCells), 2);
        EXPECT_EQ(drv.LXTP(kCells + 1), 1);
        EXPECT_EQ(drv.KAP1N(kCells + 1), 0.0f);
        EXPECT_EQ(drv.FORMATSTRING.substr(0, 8), "(I8,4001");
        EXPECT_EQ(a2spd.LDB(3994), 1);
    }
}

}  // namespace
}  // namespace shorvex
