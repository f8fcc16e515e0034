// The wave at incipient breaking (the closed-form step) and the bisection
// breaker finder.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "tests/waves/wave_support.hpp"

namespace shorvex {
namespace {

using testing::rel_diff;
using testing::use_period;

class Break : public testing::WaveTest {};
class FindBreaker : public testing::WaveTest {};

// π/2 in single precision, used where an angle must lie exactly along the contours.
constexpr r32 HALF_PI_F = 1.5707964f;

// Converts in double and rounds to r32 only once, at the end.
r32 radians(double deg) { return static_cast<r32>(deg * std::numbers::pi / 180.0); }

// Holds BREAK's four outputs, in the same order BREAK takes them.
struct Breaker {
    r32 KBR = 0, HBR = 0, ZBR = 0, CGBR = 0;
};

// The reference wave of height H and period T at depth DRF, angle ZRF, broken
// over contours whose normal is ZOC.
Breaker break_from(r32 H, r32 T, r32 DRF, r32 ZRF, r32 ZOC, r32 GAMMA) {
    r32 CGRF = 0, CN = 0, KRF = 0;
    // DISP takes the period and depth and fills in the group speed, CN and the wave number of the
    // reference wave, which BREAK then takes as input.
    DISP(T, DRF, CGRF, CN, KRF);
    Breaker b;
    BREAK(KRF, H, T, ZRF, CGRF, DRF, CN, b.KBR, b.HBR, b.ZBR, b.CGBR, ZOC, GAMMA);
    return b;
}

// Recomputes the breaker in double. C is the phase speed 2π/(K T). chi scales (C/√(gH))⁴ by GAMMA²
// and divides by CN. La is (cos θ/chi)^0.4. The polynomial in xi = sin²θ·La corrects La to L. The
// depth is then L·C²/g, the breaker height is GAMMA times that depth, and the angle is asin(sin
// θ·√L) measured from ZOC.
TEST_F(Break, FollowsTheClosedForm) {
    // H 1 m, T 8 s at 10 m; the breaking depth worked out here in double.
    struct Case {
        double deg, ZOC, GAMMA;
    };
    const Case cases[] = {{0, 0, 0.78}, {20, 0, 0.78}, {60, 0, 0.78}, {20, 0.3, 0.78}, {20, 0, 0.6}, {60, 0, 1.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.deg << " deg, ZOC " << c.ZOC << ", gamma " << c.GAMMA);
        const r32 T = 8.0f, H = 1.0f, DRF = 10.0f;
        const r32 ZOC = static_cast<r32>(c.ZOC);
        const r32 ZRF = ZOC + radians(c.deg);
        const r32 GAMMA = static_cast<r32>(c.GAMMA);
        const Breaker b = break_from(H, T, DRF, ZRF, ZOC, GAMMA);

        r32 CGRF = 0, CN = 0, KRF = 0;
        DISP(T, DRF, CGRF, CN, KRF);
        // The check uses g = 9.806 and pi = 3.141593, not std::numbers::pi, and the 1e-5 relative
        // tolerance is measured against these values.
        const double g = 9.806, pi = 3.141593;
        const double C = 2.0 * pi / KRF / T;
        const double theta = double(ZRF) - double(ZOC);
        const double chi = std::pow(C / std::sqrt(g * H), 4) * c.GAMMA * c.GAMMA / CN;
        const double La = std::pow(std::cos(theta) / chi, 0.4);
        const double xi = std::pow(std::sin(theta), 2) * La;
        const double L =
            La * (1 + 0.1649 * xi + 0.5948 * xi * xi - 1.6787 * std::pow(xi, 3) + 2.8573 * std::pow(xi, 4));
        const double DB = L * C * C / g;

        EXPECT_LT(rel_diff(b.HBR, c.GAMMA * DB), 1e-5);
        EXPECT_NEAR(b.ZBR, std::asin(std::sin(theta) * std::sqrt(L)) + c.ZOC, 1e-6);
        // Wave number and group speed are DISP's at the breaking depth
        // HBR / GAMMA.
        r32 CG = 0, n = 0, K = 0;
        // The breaking depth comes back as HBR / GAMMA, so this checks that KBR and CGBR are
        // DISP's values at that depth.
        DISP(T, b.HBR / GAMMA, CG, n, K);
        EXPECT_LT(rel_diff(b.KBR, K), 1e-5);
        EXPECT_LT(rel_diff(b.CGBR, CG), 1e-5);
    }
    // Along the contour normal the wave keeps the normal's angle exactly.
    const Breaker normal = break_from(1.0f, 8.0f, 10.0f, 0.4f, 0.4f, 0.78f);
    // At θ = 0 the arcsine is zero, so ZBR must equal ZOC exactly, not merely within a tolerance.
    EXPECT_EQ(normal.ZBR, 0.4f);
}

// ZOC is 0 here, so ZRF and ZBR are absolute angles. The breaker's speed is √(g·HBR/GAMMA), and
// its flux H²·c·cos Z is compared with the reference wave's H²·CN·C·cos ZRF. The 5e-3 tolerance
// allows for the polynomial being only an approximation, while Snell's law must hold to 1e-6.
TEST_F(Break, ConservesEnergyFluxAndObeysSnellsLawToTheBreaker) {
    // The closed form approximates a shallow-water breaker H = GAMMA h with
    // phase and group speed sqrt(g h): its energy flux equals the reference
    // wave's and its angle follows Snell's law from the reference depth.
    struct Case {
        r32 H, T, deg;
    };
    const Case cases[] = {{1, 8, 0}, {1, 8, 20}, {1, 8, 60}, {3, 12, 40}, {0.5f, 6, 80}, {2, 10, -30}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "H " << c.H << " T " << c.T << " deg " << c.deg);
        const r32 DRF = 10.0f, GAMMA = 0.78f;
        const r32 ZRF = radians(c.deg);
        r32 CGRF = 0, CN = 0, KRF = 0;
        DISP(c.T, DRF, CGRF, CN, KRF);
        Breaker b;
        BREAK(KRF, c.H, c.T, ZRF, CGRF, DRF, CN, b.KBR, b.HBR, b.ZBR, b.CGBR, 0.0f, GAMMA);

        const double g = 9.806;
        const double C = 2.0 * 3.141593 / KRF / c.T;
        const double DB = b.HBR / GAMMA;
        const double cb = std::sqrt(g * DB);
        EXPECT_NEAR(std::sin(b.ZBR), std::sin(ZRF) * cb / C, 1e-6);
        const double flux_ref = double(c.H) * c.H * CN * C * std::cos(ZRF);
        const double flux_break = double(b.HBR) * b.HBR * cb * std::cos(b.ZBR);
        EXPECT_LT(rel_diff(flux_break, flux_ref), 5e-3);
    }
}

TEST_F(Break, AlongTheContoursOrWithoutHeightBreaksAtTheShore) {
    struct Case {
        r32 ZRF, ZOC, HRF;
    };
    // Two waves travel exactly along the contours, one to each side, and one comes in at an angle
    // but with no height.
    const Case cases[] = {{HALF_PI_F, 0.0f, 1.0f}, {-HALF_PI_F, 0.0f, 1.0f}, {0.3f, 0.25f, 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "ZRF " << c.ZRF << " ZOC " << c.ZOC << " HRF " << c.HRF);
        const Breaker b = break_from(c.HRF, 8.0f, 10.0f, c.ZRF, c.ZOC, 0.78f);
        EXPECT_EQ(b.HBR, 0.0f);
        EXPECT_EQ(b.ZBR, c.ZOC);
        // All three cases expect the same fixed KBR and CGBR, and neither depends on the angle.
        EXPECT_FLOAT_EQ(b.KBR, 62.8318f);
        EXPECT_FLOAT_EQ(b.CGBR, 0.05f / 8.0f);
    }
}

// Mirroring the angle about ZOC must give the same height, wave number and group speed, and a
// breaker angle just as far from ZOC on the other side.
TEST_F(Break, MirroredAnglesBreakAlike) {
    const r32 ZOC = 0.1f;
    for (const double deg : {10.0, 45.0, 70.0}) {
        SCOPED_TRACE(::testing::Message() << deg << " deg");
        const Breaker plus = break_from(1.5f, 9.0f, 12.0f, ZOC + radians(deg), ZOC, 0.78f);
        const Breaker minus = break_from(1.5f, 9.0f, 12.0f, ZOC - radians(deg), ZOC, 0.78f);
        EXPECT_FLOAT_EQ(plus.HBR, minus.HBR);
        EXPECT_FLOAT_EQ(plus.KBR, minus.KBR);
        EXPECT_FLOAT_EQ(plus.CGBR, minus.CGBR);
        EXPECT_NEAR(plus.ZBR - ZOC, -(minus.ZBR - ZOC), 1e-6);
        EXPECT_GT(plus.ZBR, ZOC);
    }
}

// ---------------------------------------------------------------------------
// FINDBR

struct Wave {
    r32 WK, H, Z, CG;
};

// A wave of the current period at depth D, carried there from deep water.
Wave wave_at(r32 D, r32 H, r32 Z) {
    // Reads a2cfg.K0 and SIGMA, so use_period must come first. Only SNELL's wave number and group
    // speed are kept: the height and angle SNELL computed are overwritten with the ones asked for.
    Wave w{0, 0, 0, 0};
    SNELL(a2cfg.K0, 1.0f, 0.0f, a2cfg.SIGMA / (2.0f * a2cfg.K0), 0.0f, D, w.WK, w.H, w.Z, w.CG);
    w.H = H;
    w.Z = Z;
    return w;
}

// 4 heights × 3 periods × 7 angles × 2 normals = 168 walls, indexed from 1. BREAK_walls is given
// no CGRF and no depth, while each scalar BREAK gets CGRF(i) and the 10 m DISP used. Results must
// match to the bit.
TEST_F(Break, PassesOverWallsGiveTheKernelsResultsToTheBit) {
    // Heights with none, periods, angles from along the contours on one side
    // to the other, over two contour normals.
    WallArray KRF, HRF, TRF, ZRF, CN, ZOC, CGRF;
    int n = 0;
    for (const r32 H : {0.0f, 0.4f, 1.0f, 3.5f}) {
        for (const r32 T : {5.0f, 8.0f, 13.0f}) {
            for (const r32 deg : {-90.0f, -60.0f, -5.0f, 0.0f, 20.0f, 75.0f, 90.0f}) {
                for (const r32 normal : {0.0f, 0.3f}) {
                    ++n;
                    HRF(n) = H;
                    TRF(n) = T;
                    ZOC(n) = normal;
                    // At ±90° the angle is set to ±HALF_PI_F itself, so these walls lie exactly
                    // along the contours.
                    ZRF(n) = normal + (std::fabs(deg) == 90.0f ? std::copysign(HALF_PI_F, deg) : radians(deg));
                    DISP(T, 10.0f, CGRF(n), CN(n), KRF(n));
                }
            }
        }
    }
    const r32 GAMMA = 0.78f;
    WallArray KBR, HBR, ZBR, CGBR;
    BREAK_walls(KRF, HRF, TRF, ZRF, CN, KBR, HBR, ZBR, CGBR, ZOC, GAMMA, n);
    for (int i = 1; i <= n; ++i) {
        SCOPED_TRACE(::testing::Message() << "H " << HRF(i) << " T " << TRF(i) << " ZRF " << ZRF(i) << " ZOC "
                                          << ZOC(i));
        Breaker b;
        BREAK(KRF(i), HRF(i), TRF(i), ZRF(i), CGRF(i), 10.0f, CN(i), b.KBR, b.HBR, b.ZBR, b.CGBR, ZOC(i), GAMMA);
        // Compares bit patterns, so even a difference in the last bit of a float fails the test.
        EXPECT_EQ(testing::bits_of(KBR(i)), testing::bits_of(b.KBR));
        EXPECT_EQ(testing::bits_of(HBR(i)), testing::bits_of(b.HBR));
        EXPECT_EQ(testing::bits_of(ZBR(i)), testing::bits_of(b.ZBR));
        EXPECT_EQ(testing::bits_of(CGBR(i)), testing::bits_of(b.CGBR));
    }
}

TEST_F(FindBreaker, ConvergesOnTheBreakingCriterion) {
    struct Case {
        r32 H1, T, D1, Z1;
    };
    for (const Case c : {Case{1, 8, 10, 0.3f}, Case{2.5f, 12, 20, -0.5f}, Case{0.5f, 5, 6, 0}}) {
        SCOPED_TRACE(::testing::Message() << "H " << c.H1 << " T " << c.T << " D " << c.D1);
        testing::PrintFile prt;
        a2cfg.GAMMA = 0.78f;
        use_period(c.T);
        const Wave w1 = wave_at(c.D1, c.H1, c.Z1);
        Wave w2{0, 0, 0, 0};
        i32 IERR = 0;
        FINDBR(w1.WK, w1.H, w1.Z, w1.CG, c.D1, w2.WK, w2.H, w2.Z, w2.CG, 0.0f, IERR);
        EXPECT_EQ(IERR, 0);
        // The final depth, from the wave number: K0 = k tanh(k D).
        const double D = std::atanh(double(a2cfg.K0) / w2.WK) / w2.WK;
        // The breaker height must be within 0.05 of GAMMA times that depth (plus 1e-3 of slack),
        // the depth must be shallower than the start, and the angle must be no wider than at the
        // start.
        EXPECT_LE(std::fabs(a2cfg.GAMMA * D - w2.H), 0.05 + 1e-3);
        EXPECT_LT(D, c.D1);
        EXPECT_LE(std::fabs(w2.Z), std::fabs(c.Z1));
        EXPECT_TRUE(prt.lines().empty());
    }
}

TEST_F(FindBreaker, WaveBrokenAtTheStartWarnsOncePerRealisation) {
    // Without IPRWARN the pair of lines comes once; with it, every time.  The
    // text says 0.78 whatever the breaker index.
    struct Case {
        i32 IPRWARN;
        r32 GAMMA;
        std::size_t pairs;
    };
    for (const Case c : {Case{0, 0.78f, 1}, Case{1, 0.6f, 2}}) {
        SCOPED_TRACE(::testing::Message() << "IPRWARN " << c.IPRWARN);
        // Clears the state so that a warning from an earlier case does not keep this case's first
        // call silent.
        reset_state();
        testing::PrintFile prt;
        a2cfg.GAMMA = c.GAMMA;
        a2cfg.IPRWARN = c.IPRWARN;
        use_period(8.0f);
        const r32 D1 = 1.0f;
        // A 2 m wave at 1 m depth is already above GAMMA·D, so FINDBR keeps the input wave and
        // only cuts its height to GAMMA·D1.
        const Wave w1 = wave_at(D1, 2.0f, 0.2f);
        for (int call = 0; call < 2; ++call) {
            Wave w2{0, 0, 0, 0};
            i32 IERR = 0;
            FINDBR(w1.WK, w1.H, w1.Z, w1.CG, D1, w2.WK, w2.H, w2.Z, w2.CG, 0.0f, IERR);
            EXPECT_EQ(IERR, 0);
            EXPECT_EQ(w2.H, c.GAMMA * D1);
            EXPECT_EQ(w2.Z, w1.Z);
            EXPECT_EQ(w2.WK, w1.WK);
            EXPECT_FLOAT_EQ(w2.CG, w1.CG);
            EXPECT_EQ(a2cfg.IFBMSG, 0);
        }
        const auto lines = prt.lines();
        // Both calls warn when IPRWARN is set, but only the first does without it: two lines per
        // warning.
        ASSERT_EQ(lines.size(), 2 * c.pairs);
        for (std::size_t p = 0; p < c.pairs; ++p) {
            EXPECT_EQ(lines[2 * p], "  WARNING. INPUT WAVE ALREADY BROKEN.");
            const std::string& line = lines[2 * p + 1];
            // The second line carries two numbers, the input height after head and the set height
            // after mid. Both are parsed so the test does not depend on their field layout.
            const std::string head = "  HIN =", mid = " .  SET = 0.78*D =";
            ASSERT_EQ(line.rfind(head, 0), 0u) << line;
            const auto at = line.find(mid);
            ASSERT_NE(at, std::string::npos) << line;
            EXPECT_DOUBLE_EQ(std::stod(line.substr(head.size(), at - head.size())), 2.0);
            EXPECT_FLOAT_EQ(std::stof(line.substr(at + mid.size())), c.GAMMA * D1);
        }
    }
}

}  // namespace
}  // namespace shorvex
