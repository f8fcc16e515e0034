// Sea-level rise in the transport step: the Bruun-type retreat (rise over
// slope), the berm that sinks with the sea, the beach-face slope that follows
// the shoreline, and the shoreline change from retreat and cross-shore flux.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <utility>

#include "tests/extension/xshore_coast.hpp"

namespace shorvex {
namespace {

using testing::XshoreCoast;

constexpr double SLOPE_MAX = 0.10000000149011612;
constexpr double SLOPE_MIN = 0.0020000000949949026;

std::unique_ptr<XshoreCoast> coast_of(int n) { return std::make_unique<XshoreCoast>(n); }

TEST(SeaLevelRise, AYearOfRiseRetreatsTheShorelineByRiseOverSlope) {
    struct Case {
        double slr, subsidence, slope, retreat;
    };
    const Case cases[] = {
        {3.0, 0.0, 0.01, 0.3},
        {2.0, 1.0, 0.01, 0.3},
        {3.0, 0.0, 0.02, 0.15},
        {-3.0, 0.0, 0.01, -0.3},  // a falling sea advances the shoreline
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "rise " << c.slr << "+" << c.subsidence << " slope " << c.slope);
        auto coast = coast_of(5);
        auto& p = PARAMETERS_SLR_ONSHORE;
        XshoreCoast::rise_mm_per_year(c.slr, c.subsidence);
        p.BFSLOPE.fill(c.slope);
        p.IXSH_PHI_X.fill(0);
        for (int step = 1; step <= 8760; ++step) coast->step();
        for (int i = 1; i <= 5; ++i) EXPECT_NEAR(a2spd.Y(i), 100.0 - c.retreat, 1e-9) << "cell " << i;
        // A straight beach under normal waves: no longshore transport arises.
        for (int w = 1; w <= 6; ++w) EXPECT_EQ(coast->Q(w), 0.0f) << "wall " << w;
    }
}

TEST(SeaLevelRise, RetreatOfOneStepPerCell) {
    auto coast = coast_of(4);
    auto& p = PARAMETERS_SLR_ONSHORE;
    XshoreCoast::rise_mm_per_year(5.0);
    a2cfg.DT = 3.0f;
    const double slopes[] = {0.01, 0.02, 0.05, 0.1};
    for (int i = 1; i <= 4; ++i) p.BFSLOPE(i) = slopes[i - 1];
    p.IXSH_PHI_X(2) = 0;  // no cross-shore flux there, but the same retreat
    CellArray DD, plain;
    sea_level_rise_pass(DD);
    depth_factor(plain);
    const double rise = p.SLR_RATE * 10800.0;
    for (int i = 1; i <= 4; ++i) {
        EXPECT_NEAR(p.YCHANGESLR(i), rise / slopes[i - 1], 1e-15) << "cell " << i;
        EXPECT_EQ(DD(i), plain(i)) << "cell " << i;
    }
    EXPECT_EQ(p.T_SLR, 0.0);
}

TEST(SeaLevelRise, TheBermSinksWithTheSeaDownToTheWaterLine) {
    auto coast = coast_of(3);
    auto& p = PARAMETERS_SLR_ONSHORE;
    p.CHANGE_BERMHEIGHT_BY_SLR = true;
    p.SLR_RATE = 0.1 / 3600.0;  // 0.1 m per one-hour step; the berm is 2 m
    CellArray DD;
    for (int step = 1; step <= 30; ++step) {
        sea_level_rise_pass(DD);
        const double berm = std::max(2.0 - 0.1 * step, 0.0);
        const double H = 8.0 + berm;
        EXPECT_DOUBLE_EQ(p.T_SLR, 3600.0 * step);
        EXPECT_FLOAT_EQ(DD(2), static_cast<r32>(3600.0 / H)) << "step " << step;
        // The retreat grows by the full over the lowered profile height.
        EXPECT_NEAR(p.YCHANGESLR(2), 0.1 / 0.01 * 10.0 / H, 1e-10) << "step " << step;
    }
    // Without a rise the berm stays: the plain factor, formed in double.
    p.SLR_RATE = 0.0;
    sea_level_rise_pass(DD);
    EXPECT_EQ(DD(1), static_cast<r32>(3600.0 / 10.0));
    EXPECT_EQ(p.YCHANGESLR(1), 0.0);
    // A falling sea builds the berm up.
    p.SLR_RATE = -0.1 / 3600.0;
    sea_level_rise_pass(DD);
    EXPECT_LT(DD(1), 3600.0f / 10.0f);
}

TEST(SeaLevelRise, AShallowerProfileMovesFartherUnderTheSameTransport) {
    // A lowered berm raises the depth factor of the longshore update and of
    // the prescribed end movement.
    auto run = [](bool lowered) {
        auto coast = coast_of(10);
        auto& p = PARAMETERS_SLR_ONSHORE;
        p.IXSH_PHI_X.fill(0);
        p.CHANGE_BERMHEIGHT_BY_SLR = lowered;
        p.T_SLR = 10.0 * 3600.0;
        p.SLR_RATE = 0.1 / 3600.0;
        p.BFSLOPE.fill(1.0e30);  // no retreat to speak of
        // Sand leaves the first cell: nothing comes in over wall 1.
        for (int w = 2; w <= 11; ++w) coast->ZBTOT(w) = 0.2f;
        coast->BC1 = 0;
        coast->BCN = 1;
        coast->YCN = 0.01f;
        coast->step();
        return std::make_pair(a2spd.Y(1), coast->Q(10) - coast->Q(11));
    };
    const auto [plain, plain_end] = run(false);
    const auto [lowered, lowered_end] = run(true);
    EXPECT_LT(plain, 100.0);
    EXPECT_NEAR((100.0 - lowered) / (100.0 - plain), 10.0 / 8.9, 1e-5);
    // The same end movement takes less transport from a shallower profile.
    EXPECT_NEAR(lowered_end / plain_end, 8.9 / 10.0, 1e-5);
}

TEST(BeachFaceSlope, FollowsTheWidthOfTheActiveProfile) {
    auto coast = coast_of(4);
    auto& p = PARAMETERS_SLR_ONSHORE;
    p.CHANGE_BEACHFACE_SLOPE = true;
    p.BFSLOPE.fill(0.02);
    // As the driver sets them: the width from the slope, the shoreline it
    // starts from in the same reference as Y.
    for (int i = 1; i <= 4; ++i) {
        p.W_STAR(i) = a2cfg.DCLOS(i) / p.BFSLOPE(i);
        p.Y_INIT0(i) = static_cast<float>(a2spd.Y(i));
    }
    CellArray DD;
    sea_level_rise_pass(DD);
    for (int i = 1; i <= 5; ++i) EXPECT_DOUBLE_EQ(p.BFSLOPE(i), 0.02) << "element " << i;

    // 100 m of advance narrows the profile from 400 m to 300 m; a cell
    // switched off keeps its slope.
    for (int i = 1; i <= 4; ++i) a2spd.Y(i) = 200.0;
    p.IXSH_PHI_X(3) = 0;
    XshoreCoast::rise_mm_per_year(1.0);
    sea_level_rise_pass(DD);
    EXPECT_DOUBLE_EQ(p.BFSLOPE(1), 8.0 / 300.0);
    EXPECT_EQ(p.BFSLOPE(3), 0.02);
    EXPECT_EQ(p.BFSLOPE(5), p.BFSLOPE(4));
    // The retreat of the call used the slope the call found.
    EXPECT_DOUBLE_EQ(p.YCHANGESLR(1), p.SLR_RATE * 3600.0 / 0.02);
}

TEST(BeachFaceSlope, StaysWithinItsLimits) {
    struct Case {
        float dclos;
        double denominator, slope;
    };
    const Case cases[] = {
        {8.0f, 32.0, SLOPE_MAX},     // 0.25
        {8.0f, 8000.0, SLOPE_MIN},   // 0.001
        {8.0f, 100.0, 0.08},         // within
        {8.0f, 0.0, SLOPE_MAX},      // no width left
        {8.0f, -50.0, SLOPE_MIN},    // shoreline beyond the profile
        {0.0f, 0.0, SLOPE_MIN},      // no depth over no width
        {0.0f, 100.0, SLOPE_MIN},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "DCLOS " << c.dclos << " width " << c.denominator);
        auto coast = coast_of(2);
        auto& p = PARAMETERS_SLR_ONSHORE;
        p.CHANGE_BEACHFACE_SLOPE = true;
        a2cfg.DCLOS(1) = c.dclos;
        p.W_STAR(1) = 500.0;
        p.Y_INIT0(1) = 0.0f;
        a2spd.Y(1) = 500.0 - c.denominator;
        CellArray DD;
        sea_level_rise_pass(DD);
        EXPECT_EQ(p.BFSLOPE(1), c.slope);
    }
}

TEST(BeachFaceSlope, TheLastWallTakesTheSlopeOfTheLastCell) {
    auto coast = coast_of(3);
    auto& p = PARAMETERS_SLR_ONSHORE;
    p.BFSLOPE(3) = 0.03;
    p.BFSLOPE(4) = 0.5;
    p.PHIONSHOREX.fill(7.0);
    CellArray DD;
    sea_level_rise_pass(DD);
    EXPECT_EQ(p.BFSLOPE(4), 0.03);
    EXPECT_EQ(p.BFSLOPE(3), 0.03);
    for (int w = 1; w <= EXT_N1; ++w) ASSERT_EQ(p.PHIONSHOREX(w), 0.0) << "wall " << w;
}

TEST(ShorelineChange, RetreatEverywhereAndTheMeanFluxOfTheTwoWallsWithinTheRange) {
    struct Case {
        int n, left, right;
    };
    const Case cases[] = {{6, 2, 5}, {6, 1, 6}, {6, 1, 5}, {2, 2, 1}, {1, 1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.n << " cells, " << c.left << ".." << c.right);
        auto coast = coast_of(c.n);
        auto& p = PARAMETERS_SLR_ONSHORE;
        CROSS_SHORE_SEDTRAN.I_XSH_LEFTBC = c.left;
        CROSS_SHORE_SEDTRAN.I_XSH_RIGHTBC = c.right;
        CellArray DD;
        for (int i = 1; i <= c.n; ++i) {
            p.YCHANGESLR(i) = 0.01 * i;
            DD(i) = 100.0f * static_cast<r32>(i);
        }
        for (int w = 1; w <= c.n + 1; ++w) p.PHIONSHOREX(w) = 1.0e-4 * w;
        shoreline_change_slr_xshore(DD);
        for (int i = 1; i <= c.n; ++i) {
            double want = 100.0 - 0.01 * i;
            if (i >= c.left && i <= c.right) want += 0.5 * (1.0e-4 * (i + 1) + 1.0e-4 * i) * 100.0 * i;
            EXPECT_NEAR(a2spd.Y(i), want, 1e-12) << "cell " << i;
        }
    }
}

TEST(ShorelineChange, OnshoreFluxBuildsTheBeachOut) {
    auto coast = coast_of(5);
    auto& p = PARAMETERS_SLR_ONSHORE;
    CellArray DD;
    DD.fill(360.0f);
    p.PHIONSHOREX.fill(1.0e-4);
    shoreline_change_slr_xshore(DD);
    EXPECT_GT(a2spd.Y(3), 100.0);
    p.PHIONSHOREX.fill(-1.0e-4);
    shoreline_change_slr_xshore(DD);
    EXPECT_DOUBLE_EQ(a2spd.Y(3), 100.0);
    EXPECT_EQ(a2spd.Y(1), 100.0);  // outside the range
}

}  // namespace
}  // namespace shorvex
