// The linear-wave kernels: the dispersion approximation against linear wave
// theory, and the refraction-shoaling step against Snell's law and the
// conservation of energy flux.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "tests/support/child.hpp"
#include "tests/waves/wave_support.hpp"

namespace shorvex {
namespace {

using testing::numbers_of;
using testing::rel_diff;
using testing::split_lines;
using testing::use_period;
using testing::wave_number;

class Disp : public testing::WaveTest {};
class Snell : public testing::WaveTest {};

constexpr r32 HALF_PI_F = 1.5707964f;  // the float nearest to pi/2; its sine is exactly 1

// ---------------------------------------------------------------------------
// DISP

TEST_F(Disp, ShallowGuardFixesTheWaveLength) {
    // Below 1 cm the wave length is 0.1 m whatever the depth, while n still
    // comes from the actual depth.
    struct Case {
        r32 T, D, n, tol;
    };
    const Case cases[] = {
        {8.0f, 0.0f, 0.5f, 0.0f},
        {5.0f, 0.0f, 0.5f, 0.0f},
        {8.0f, 0.005f, 0.9686f, 1e-4f},
        {12.0f, 0.005f, 0.9686f, 1e-4f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "T " << c.T << " D " << c.D);
        r32 CG = -1, CN = -1, WK = -1;
        DISP(c.T, c.D, CG, CN, WK);
        EXPECT_FLOAT_EQ(WK, 62.8318f);
        EXPECT_NEAR(CN, c.n, c.tol);
        EXPECT_FLOAT_EQ(CG, CN * 0.1f / c.T);  // 0.05 / T at the shoreline
    }
}

TEST_F(Disp, DeepWaterHalvesThePhaseSpeed) {
    struct Case {
        r32 T, D;
    };
    for (const Case c : {Case{4, 200}, Case{6, 100}, Case{8, 200}, Case{5, 50}}) {
        SCOPED_TRACE(::testing::Message() << "T " << c.T << " D " << c.D);
        r32 CG = 0, CN = 0, WK = 0;
        DISP(c.T, c.D, CG, CN, WK);
        ASSERT_GE(2.0f * WK * c.D, 15.0f);
        EXPECT_EQ(CN, 0.5f);
        const r32 L = 6.28318f / WK;
        EXPECT_FLOAT_EQ(CG, L / (2.0f * c.T));
    }
}

TEST_F(Disp, SatisfiesTheDispersionRelation) {
    const double depths[] = {0.5, 1, 2, 3, 5, 7.5, 10, 15, 20, 30, 50, 75, 100, 150, 200};
    for (int T = 4; T <= 14; ++T) {
        for (const double h : depths) {
            SCOPED_TRACE(::testing::Message() << "T " << T << " h " << h);
            r32 CG = 0, CN = 0, WK = 0;
            DISP(static_cast<r32>(T), static_cast<r32>(h), CG, CN, WK);
            const double omega = 2.0 * std::numbers::pi / T;
            const double k = wave_number(omega, h, 9.81);
            EXPECT_LT(rel_diff(WK, k), 1e-4);
            EXPECT_GE(CN, 0.5f);
            EXPECT_LE(CN, 1.0f);
            EXPECT_NEAR(CN, testing::group_ratio(k, h), 1e-4);
            EXPECT_LT(rel_diff(CG, testing::group_ratio(k, h) * omega / k), 2e-4);
        }
    }
}

// Periods and depths from the shoreline to deep water, with the guards of the
// kernel: no depth, below 1 cm, deep enough for n = 1/2.
struct Walls {
    WallArray T, D;
    int n = 0;
    void add(r32 t, r32 d) {
        ++n;
        T(n) = t;
        D(n) = d;
    }
};

Walls dispersion_table() {
    Walls w;
    for (const r32 t : {3.1f, 6.0f, 8.0f, 12.7f, 20.0f}) {
        for (const r32 d : {0.0f, 0.005f, 0.01f, 0.3f, 1.7f, 5.0f, 12.0f, 40.0f, 200.0f, 1000.0f}) w.add(t, d);
    }
    return w;
}

void expect_disp_results(const Walls& w, const WallArray& CG, const WallArray& CN, const WallArray& WK) {
    for (int i = 1; i <= w.n; ++i) {
        SCOPED_TRACE(::testing::Message() << "wall " << i << ": T " << w.T(i) << " D " << w.D(i));
        r32 cg = 0, cn = 0, wk = 0;
        DISP(w.T(i), w.D(i), cg, cn, wk);
        EXPECT_EQ(testing::bits_of(CG(i)), testing::bits_of(cg));
        EXPECT_EQ(testing::bits_of(CN(i)), testing::bits_of(cn));
        EXPECT_EQ(testing::bits_of(WK(i)), testing::bits_of(wk));
    }
}

TEST_F(Disp, PassesOverWallsGiveTheKernelsResultsToTheBit) {
    const Walls w = dispersion_table();
    WallArray CG, CN, WK;
    DISP_walls(w.T, w.D, CG, CN, WK, w.n);
    expect_disp_results(w, CG, CN, WK);
}

TEST_F(Disp, ReferenceDispersionFollowsEveryChangeOfPeriodOrDepth) {
    // The same walls step after step: unchanged, then some periods and depths
    // changed, runs of equal walls made and broken, and back to the start.
    Walls w = dispersion_table();
    const Walls start = w;
    WallArray CG, CN, WK;
    const auto step = [&](const char* what) {
        SCOPED_TRACE(what);
        reference_dispersion(w.T, w.D, CG, CN, WK, w.n);
        expect_disp_results(w, CG, CN, WK);
    };
    step("first");
    step("unchanged");
    w.T(3) = 7.0f;
    w.D(17) = 2.5f;
    step("one period and one depth changed");
    for (int i = 20; i <= 30; ++i) {
        w.T(i) = 9.0f;
        w.D(i) = 4.0f;
    }
    step("a run of equal walls");
    w.D(25) = 4.5f;
    step("the run broken in its middle");
    w.T(20) = 9.5f;
    step("the first wall of the run changed");
    w = start;
    step("back to the start");
}

// ---------------------------------------------------------------------------
// SNELL

struct Wave {
    r32 WK, H, Z, CG;
};

// The wave of the current period in deep water.
Wave deep_water(r32 H, r32 Z) { return {a2cfg.K0, H, Z, a2cfg.SIGMA / (2.0f * a2cfg.K0)}; }

Wave carry(const Wave& w, r32 ZREF, r32 D) {
    Wave out{0, 0, 0, 0};
    SNELL(w.WK, w.H, w.Z, w.CG, ZREF, D, out.WK, out.H, out.Z, out.CG);
    return out;
}

// The wave of the current period at depth D, angle Z, height H, with its
// wave number and group speed from SNELL's own series.
Wave wave_at(r32 D, r32 H, r32 Z) {
    Wave w = carry(deep_water(1.0f, 0.0f), 0.0f, D);
    w.H = H;
    w.Z = Z;
    return w;
}

TEST_F(Snell, ObeysSnellsLawAndConservesEnergyFlux) {
    struct Case {
        r32 T, D1, D2, Z1deg, ZREF;
    };
    const Case cases[] = {
        {8, 20, 3, 30, 0},  {12, 50, 2, -45, 0.2f},  {6, 10, 1, 60, -0.3f},
        {10, 5, 15, 20, 0}, {4, 30, 0.5f, 75, 0.1f}, {14, 200, 8, -10, 0.6f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "T " << c.T << " from " << c.D1 << " to " << c.D2);
        use_period(c.T);
        const r32 Z1 = c.ZREF + c.Z1deg * 3.14159265f / 180.0f;
        const Wave w1 = wave_at(c.D1, 1.5f, Z1);
        const Wave w2 = carry(w1, c.ZREF, c.D2);

        const double th1 = w1.Z - c.ZREF;
        const double th2 = w2.Z - c.ZREF;
        EXPECT_LT(rel_diff(w2.WK * std::sin(th2), w1.WK * std::sin(th1)), 1e-5);
        const double flux1 = double(w1.H) * w1.H * w1.CG * std::cos(th1);
        const double flux2 = double(w2.H) * w2.H * w2.CG * std::cos(th2);
        EXPECT_LT(rel_diff(flux2, flux1), 1e-5);
        EXPECT_FLOAT_EQ(a2cfg.KS, std::sqrt(w1.CG / w2.CG));

        // The new wave number and group speed are those of linear theory
        // with the model's g.
        const double k = wave_number(a2cfg.SIGMA, c.D2, a2dim.G);
        EXPECT_LT(rel_diff(w2.WK, k), 1e-4);
        if (2.0 * k * c.D2 < 10.0) {
            EXPECT_LT(rel_diff(w2.CG, testing::group_ratio(k, c.D2) * a2cfg.SIGMA / k), 2e-4);
        }
    }
}

TEST_F(Snell, AlongTheNormalOnlyShoals) {
    use_period(8.0f);
    const r32 ZREF = 0.4f;
    const Wave w1 = wave_at(12.0f, 1.2f, ZREF);
    const Wave w2 = carry(w1, ZREF, 4.0f);
    EXPECT_EQ(w2.Z, ZREF);
    EXPECT_EQ(w2.H, w1.H * a2cfg.KS);
    EXPECT_FLOAT_EQ(a2cfg.KS, std::sqrt(w1.CG / w2.CG));
    EXPECT_GT(a2cfg.KS, 1.0f);
}

TEST_F(Snell, ShoalingCoefficientHasItsMinimumNear0913) {
    for (const r32 T : {4.0f, 8.0f, 14.0f}) {
        SCOPED_TRACE(::testing::Message() << "T " << T);
        use_period(T);
        const Wave deep = deep_water(1.0f, 0.0f);
        r32 lowest = 10.0f;
        r32 D = 0.05f;
        for (; D < 300.0f; D *= 1.002f) {
            carry(deep, 0.0f, D);
            lowest = std::fmin(lowest, a2cfg.KS);
        }
        EXPECT_NEAR(lowest, 0.913f, 0.01f);
        EXPECT_NEAR(a2cfg.KS, 1.0f, 1e-3f);  // back in deep water
    }
}

TEST_F(Snell, DeepTargetCapsTheGroupSpeedArgument) {
    // From 2kh = 10 on n is that of 2kh = 10, so CG2 = SIGMA / (2 WK2) to
    // within the term 10 / sinh 10.
    use_period(4.0f);
    const double n10 = 0.5 * (1.0 + 10.0 / std::sinh(10.0));
    for (const r32 D2 : {30.0f, 50.0f, 120.0f}) {
        SCOPED_TRACE(::testing::Message() << "D2 " << D2);
        const Wave w2 = carry(wave_at(10.0f, 1.0f, 0.2f), 0.0f, D2);
        ASSERT_GT(2.0f * w2.WK * D2, 10.0f);
        EXPECT_LT(rel_diff(w2.CG * w2.WK / a2cfg.SIGMA, n10), 1e-6);
        EXPECT_LT(rel_diff(w2.CG, a2cfg.SIGMA / (2.0f * w2.WK)), 1e-3);
    }
}

TEST_F(Snell, ShoalingCoefficientIsThatOfTheLastCall) {
    use_period(9.0f);
    const Wave w1 = wave_at(15.0f, 1.0f, 0.1f);
    const Wave a = carry(w1, 0.0f, 3.0f);
    const r32 first = a2cfg.KS;
    const Wave b = carry(w1, 0.0f, 40.0f);
    EXPECT_FLOAT_EQ(a2cfg.KS, std::sqrt(w1.CG / b.CG));
    EXPECT_NE(a2cfg.KS, first);
    EXPECT_FLOAT_EQ(first, std::sqrt(w1.CG / a.CG));
}

TEST_F(Snell, SineBeyondOneIsLimited) {
    // The full model turns a sine past 1 into 0.99; release 1.1 clamps to 1.
    struct Case {
        Release release;
        r32 delta;  // start angle to the contour normal
        r32 sine;   // sin(delta) * WK1 / WK2 as the wave numbers make it
        double expected_sine;
    };
    const Case cases[] = {
        {Release::Full, 0.5f, 1.2f, 0.99}, {Release::Full, -0.5f, -1.2f, -0.99}, {Release::V1, 0.5f, 1.2f, 1.0},
        {Release::V1, -0.5f, -1.2f, -1.0}, {Release::V1, HALF_PI_F, 1.0f, 1.0},  {Release::V1, -HALF_PI_F, -1.0f, -1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "delta " << c.delta << " sine " << c.sine);
        set_release(c.release);
        use_period(8.0f);
        const r32 D2 = 3.0f;
        const r32 WK2 = carry(deep_water(1.0f, 0.0f), 0.0f, D2).WK;
        const r32 WK1 = c.sine == std::sin(c.delta) ? WK2 : WK2 * c.sine / std::sin(c.delta);
        const Wave w2 = carry(Wave{WK1, 1.0f, c.delta, 2.0f}, 0.0f, D2);
        EXPECT_EQ(w2.WK, WK2);
        EXPECT_NEAR(w2.Z, std::asin(c.expected_sine), 1e-6);
        if (std::fabs(c.expected_sine) < 1.0) {
            EXPECT_NEAR(std::fabs(w2.Z) * 180.0 / std::numbers::pi, 81.89, 0.01);
            EXPECT_TRUE(std::isfinite(w2.H));
        }
    }
}

TEST_F(Snell, ExactSineOfOneStopsTheFullModel) {
    for (const r32 sign : {1.0f, -1.0f}) {
        SCOPED_TRACE(::testing::Message() << "sign " << sign);
        use_period(8.0f);
        const r32 D2 = 3.0f;
        const r32 WK1 = carry(deep_water(1.0f, 0.0f), 0.0f, D2).WK;
        const r32 Z1 = sign * HALF_PI_F;
        const auto r = testing::run_in_child([&] {
            r32 WK2 = 0, H2 = 7.25f, Z2 = 0, CG2 = 0;
            SNELL(WK1, 1.5f, Z1, 5.0f, 0.0f, D2, WK2, H2, Z2, CG2);
        });
        EXPECT_EQ(r.exit_code, 1);
        auto lines = split_lines(r.out);
        ASSERT_GE(lines.size(), 2u) << r.out;
        EXPECT_EQ(lines.back(), " Abnormal stop in SNELL ");
        lines.pop_back();
        // The sine, the refraction coefficient not yet computed (0), the
        // height as it stood, then the start wave, the normal and the depth.
        const double expected[] = {sign, 0.0, 7.25, WK1, 1.5, Z1, 0.0, D2};
        const auto got = numbers_of(lines);
        ASSERT_EQ(got.size(), std::size(expected)) << r.out;
        for (std::size_t i = 0; i < got.size(); ++i)
            EXPECT_NEAR(got[i], expected[i], 1e-6 * std::fabs(expected[i])) << i;
    }
}

}  // namespace
}  // namespace shorvex
