// The energy sum over the open windows: one breaking height and angle per
// wall from the windows' waves, weighted by their energy.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "tests/waves/wave_support.hpp"

namespace shorvex {
namespace {

class EnergySum : public testing::WaveTest {};

struct Sums {
    WallArray HB, ZB, HBTOT, ZBTOT, ZSC;
    void add(i32 IOEW, i32 NOEW, i32 ISTART, i32 ISTOP, i32 N) {
        HZSUM(HB, HBTOT, ZB, ZBTOT, IOEW, NOEW, ISTART, ISTOP, N, ZSC);
    }
};

TEST_F(EnergySum, OneWindowKeepsItsWave) {
    const r32 HB[] = {1.2f, 0.8f, 0.0f, 2.0f, 1.5f, 0.7f, 1.0f};
    const r32 ZB[] = {0.3f, -0.5f, 0.2f, 1.0f, -1.2f, 0.7853982f, 0.0f};
    auto s = std::make_unique<Sums>();
    for (int i = 1; i <= 7; ++i) {
        s->HB(i) = HB[i - 1];
        s->ZB(i) = ZB[i - 1];
    }
    s->add(1, 1, 1, 7, 6);
    for (int i = 1; i <= 7; ++i) {
        SCOPED_TRACE(::testing::Message() << "wall " << i);
        EXPECT_FLOAT_EQ(s->HBTOT(i), HB[i - 1]);
        const double expected = HB[i - 1] > 0 ? 0.5 * std::asin(std::sin(2.0 * ZB[i - 1])) : 0.0;
        EXPECT_NEAR(s->ZBTOT(i), expected, 1e-6);
        if (std::fabs(ZB[i - 1]) <= std::numbers::pi / 4 && HB[i - 1] > 0) {
            EXPECT_NEAR(s->ZBTOT(i), ZB[i - 1], 1e-6);
        }
    }
}

TEST_F(EnergySum, WindowsAddEnergyWhereTheirCompartmentsOverlap) {
    // Window 1 reaches walls 1..4 at +0.2 rad, window 2 walls 3..7 at -0.2 rad,
    // equal heights; wall 8 lies in neither.
    auto s = std::make_unique<Sums>();
    const i32 N = 7;
    s->HB.fill(1.5f);
    s->ZB.fill(0.2f);
    s->add(1, 2, 1, 4, N);
    s->ZB.fill(-0.2f);
    s->add(2, 2, 3, 7, N);
    for (int i = 1; i <= N + 1; ++i) {
        SCOPED_TRACE(::testing::Message() << "wall " << i);
        const bool both = i == 3 || i == 4;
        const double h = i == 8 ? 0.0 : both ? 1.5 * std::sqrt(2.0) : 1.5;
        const double z = i <= 2 ? 0.2 : both || i == 8 ? 0.0 : -0.2;
        EXPECT_NEAR(s->HBTOT(i), h, 1e-6);
        EXPECT_NEAR(s->ZBTOT(i), z, 1e-6);
    }
}

TEST_F(EnergySum, HoldsSumsOfSquaresUntilTheLastOpenWindow) {
    auto s = std::make_unique<Sums>();
    const i32 N = 4;
    const r32 H[3] = {1.0f, 2.0f, 0.5f};
    const r32 Z[3] = {0.1f, -0.3f, 0.4f};
    double e = 0, ez = 0;
    for (int w = 0; w < 3; ++w) {
        s->HB.fill(H[w]);
        s->ZB.fill(Z[w]);
        s->add(w + 1, 3, 1, N, N);  // wall N+1 in no window
        e += double(H[w]) * H[w];
        ez += double(H[w]) * H[w] * std::sin(2.0 * Z[w]);
        if (w < 2) {
            EXPECT_NEAR(s->HBTOT(2), e, 1e-6) << "after window " << w + 1;
            EXPECT_EQ(s->ZBTOT(2), 0.0f);
        }
    }
    EXPECT_NEAR(s->HBTOT(2), std::sqrt(e), 1e-6);
    EXPECT_NEAR(s->ZBTOT(2), 0.5 * std::asin(ez / e), 1e-6);
    EXPECT_EQ(s->HBTOT(N + 1), 0.0f);
    EXPECT_EQ(s->ZBTOT(N + 1), 0.0f);

    // The next step starts its sums afresh.
    s->HB.fill(0.8f);
    s->ZB.fill(-0.25f);
    s->add(1, 1, 1, N + 1, N);
    EXPECT_FLOAT_EQ(s->HBTOT(2), 0.8f);
    EXPECT_NEAR(s->ZBTOT(2), -0.25f, 1e-6);
}

TEST_F(EnergySum, CalmWallsGetNoAngle) {
    auto s = std::make_unique<Sums>();
    s->ZB.fill(0.3f);
    s->add(1, 2, 1, 5, 4);
    s->add(2, 2, 1, 5, 4);
    for (int i = 1; i <= 5; ++i) {
        EXPECT_EQ(s->HBTOT(i), 0.0f);
        EXPECT_EQ(s->ZBTOT(i), 0.0f);
    }
}

TEST_F(EnergySum, RatioPastOneStillGivesAnAngle) {
    // The sine sum may come out a rounding above the sum of squares; here the
    // sum of squares handed back is one rounding short of it.
    auto s = std::make_unique<Sums>();
    const r32 quarter = 0.7853982f;  // 2 x this has a sine of exactly 1
    s->HB.fill(1.0f);
    s->ZB(1) = quarter;
    s->ZB(2) = -quarter;
    s->add(1, 2, 1, 2, 1);
    for (int i = 1; i <= 2; ++i) s->HBTOT(i) = std::nextafter(s->HBTOT(i), 0.0f);
    s->HB.fill(0.0f);
    s->add(2, 2, 1, 2, 1);
    EXPECT_NEAR(s->ZBTOT(1), std::numbers::pi / 4, 1e-6);
    EXPECT_NEAR(s->ZBTOT(2), -std::numbers::pi / 4, 1e-6);
}

}  // namespace
}  // namespace shorvex
