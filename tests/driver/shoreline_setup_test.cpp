// The working shoreline, the seawall line, the profile factor, the first
// transport coefficient and the initial-shoreline print.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/state.hpp"
#include "tests/driver/driver_harness.hpp"

namespace shorvex {
namespace {

using testing::driver_config;
using testing::line;
using testing::Phase;

// Each row carries its own tolerance, from 5e-6 at D50 1 to 5e-4 for the coarse grains, so the
// check is tightest where the factor is smallest.
TEST(ProfileFactor, FromTheGrainSize) {
    struct Row {
        r32 d50;
        r32 a;
        r32 tolerance;
    };
    const Row rows[] = {
        {0.2f, 0.0903f, 5e-5f}, {1.0f, 0.23f, 5e-6f}, {10.0f, 0.438f, 5e-4f}, {40.0f, 0.690f, 5e-4f},
        // 0.4 belongs to the second form (the first would give 0.1733).
        {0.4f, 0.1716f, 1e-4f},
    };
    for (const Row& r : rows) EXPECT_NEAR(profile_factor(r.d50), r.a, r.tolerance) << "D50 " << r.d50;
}

TEST(ShorelineSetup, ProfileTransportCoefficientAndFlux) {
    for (const bool feet : {false, true}) {
        SCOPED_TRACE(feet ? "feet" : "metres");
        // The only difference between the two runs is the unit line; K1, D50 and GAMMA are the
        // same, so every expected value below except FLUXF is expected to be identical in feet and
        // metres.
        testing::Realisation real(
            driver_config(20, std::string(feet ? "SHVUNITS: (ft)\n" : "") + "K1: 1\nD50: 1\nGAMMA: 0.5\n"),
            testing::beach_files(20));
        ASSERT_TRUE(real.to(Phase::Shoreline)) << real.console();
        EXPECT_NEAR(a2spd.A, 0.23f, 1e-6f);
        // 0.115 is the factor 0.23 for D50 1 times the configured GAMMA of 0.5.
        EXPECT_NEAR(a2ag.AG, 0.115f, 1e-6f);
        ASSERT_EQ(a2cfg.K1N(21), 1.0f);
        // The 20 cells have 21 walls. The last wall is expected to carry a zero coefficient even
        // though K1N there is 1.
        for (int i = 1; i <= 20; ++i) EXPECT_NEAR(drv.KAP1N(i), 0.0264598f, 1e-7f) << "wall " << i;
        EXPECT_EQ(drv.KAP1N(21), 0.0f);
        // In feet the flux factor grows by the inverse cube of 0.9144, so 10800 becomes about
        // 14126.
        const r32 fyd = feet ? 0.9144f : 1.0f;
        EXPECT_FLOAT_EQ(drv.FLUXF, 10800.0f / (fyd * fyd * fyd));
        // No groin or breakwater is configured here, and NOTIP is 1; the next test adds one
        // diffracting groin and expects 0.
        EXPECT_EQ(drv.NOTIP, 1);
        EXPECT_EQ(drv.in.IBEG, 1);
    }
}

TEST(ShorelineSetup, ATipListWithTipsIsNotEmpty) {
    testing::Realisation real(driver_config(20, "IXDG: 10\nYDG: 120\nDDG: 2\nPDG: 0\n"), testing::beach_files(20));
    ASSERT_TRUE(real.to(Phase::Shoreline)) << real.console();
    EXPECT_EQ(drv.NOTIP, 0);
}

// The seawall line relative to the regional contour, interpolated along the
// cell coordinates between the segment's ends.
TEST(ShorelineSetup, SeawallLine) {
    struct Row {
        const char* what;
        std::string config;
        std::vector<double> wall;  // cells 4 to 10, relative to the regional contour
    };
    // Cells 5 to 9 span four intervals, so the seawall rises by (20 - 10) / 4 = 2.5 per cell, and
    // cells outside the segment keep -9999.
    const std::string segment = "ISWBEG: 5\nISWEND: 9\nSWY1: 10\nSWY2: 20\n";
    const Row rows[] = {
        {"no seawall", "", {-9999, -9999, -9999, -9999, -9999, -9999, -9999}},
        {"cells 5 to 9 from 10 to 20", segment, {-9999, 10, 12.5, 15, 17.5, 20, -9999}},
        {"measured from a regional contour at 30", segment + "IREG: 1\nREGFILE: beach.reg\n",
         {-9999 - 30, -20, -17.5, -15, -12.5, -10, -9999 - 30}},
        {"in feet", segment + "SHVUNITS: (ft)\n",
         {-9999 * 0.3048, 3.048, 3.81, 4.572, 5.334, 6.096, -9999 * 0.3048}},
        {"seaward of the shoreline", "ISWBEG: 5\nISWEND: 9\nSWY1: 110\nSWY2: 150\n",
         {-9999, 110, 120, 130, 140, 150, -9999}},
        {"a later segment overwrites", segment + "ISWBEG: 8\nISWEND: 10\nSWY1: 50\nSWY2: 70\n",
         {-9999, 10, 12.5, 15, 50, 60, 70}},
        {"a segment of one cell takes its second position", segment + "ISWBEG: 4\nISWEND: 4\nSWY1: 1\nSWY2: 2\n",
         {2, 10, 12.5, 15, 17.5, 20, -9999}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        testing::Files files = testing::beach_files(20);
        // The contour file at 30 is present in every row, but only the row with IREG 1 reads it,
        // shifting every entry by -30, the -9999 outside the segment included.
        files["beach.reg"] = testing::cell_file(20, 30.0);
        testing::Realisation real(driver_config(20, r.config), files);
        ASSERT_TRUE(real.to(Phase::Shoreline)) << real.console();
        // In feet each position is scaled by 0.3048: for example, 10 becomes 3.048. A later
        // segment replaces cells 8 and 9. A one-cell segment keeps SWY2.
        for (int i = 4; i <= 10; ++i) EXPECT_NEAR(drv.YS(i), r.wall[i - 4], 1e-3) << "cell " << i;
        // The copy is checked over the first 4000 entries, far past the 20 cells, so the whole
        // array must match and not just the beach.
        for (int i = 1; i <= 4000; ++i) ASSERT_EQ(drv.YS_ORG(i), drv.YS(i)) << "cell " << i;
    }
}

// The working shoreline is measured from the regional contour; the print
// shows it from the baseline in the user's unit.
TEST(ShorelineSetup, WorkingShorelineAndItsPrint) {
    struct Row {
        std::string config;
        // 100 from the baseline less the contour at 30 gives 70, and in feet 70 × 0.3048.
        double y;  // working shoreline, metres from the regional contour
        std::string print;
    };
    const std::string values = "    100.000    100.000    100.000    100.000    100.000\n";
    const Row rows[] = {
        {"", 100.0, line(" INITIAL SHORELINE POSITION (M)") + values},
        {"IREG: 1\nREGFILE: beach.reg\n", 70.0, line(" INITIAL SHORELINE POSITION (M)") + values},
        {"SHVUNITS: (ft)\nIREG: 1\nREGFILE: beach.reg\n", 70.0 * 0.3048, line(" INITIAL SHORELINE POSITION (FT)") + values},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.config);
        testing::Files files = testing::beach_files(5);
        files["beach.reg"] = testing::cell_file(5, 30.0);
        testing::Realisation real(driver_config(5, r.config), files);
        ASSERT_TRUE(real.to(Phase::BoundaryFlags)) << real.console();
        // The print length at BoundaryFlags is remembered so that only the text added by the
        // Shoreline phase is compared.
        const std::size_t printed = real.print().size();
        ASSERT_TRUE(real.to(Phase::Shoreline));
        // The print reads 100.000 in all three rows, because it shows the position from the
        // baseline in the user's unit rather than the working value.
        EXPECT_EQ(real.print().substr(printed), r.print);
        for (int i = 1; i <= 5; ++i) {
            EXPECT_NEAR(a2spd.Y(i), r.y, 1e-5);
            // YINIT must equal Y exactly, while YMAX and YMIN hold r32, so Y is cast before they
            // are compared.
            EXPECT_EQ(drv.YINIT(i), a2spd.Y(i));
            EXPECT_EQ(drv.YMAX(i), static_cast<r32>(a2spd.Y(i)));
            EXPECT_EQ(drv.YMIN(i), static_cast<r32>(a2spd.Y(i)));
        }
    }
}

}  // namespace
}  // namespace shorvex
