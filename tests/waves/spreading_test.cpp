// Directional spreading at a tip, the breaker-line term, the coefficient law
// and the correction for the far end of a structure.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/waves/wave_support.hpp"
#include "waves/diffraction.hpp"

namespace shorvex {
namespace {

using testing::use_period;

class Spreading : public testing::WaveTest {};
class CoefficientLaw : public testing::WaveTest {};

// Deep-water wave length g T^2 / 2 pi as the spreading step computes it.
r32 deep_length() {
    const r32 C0 = a2dim.G / a2cfg.SIGMA;
    return C0 * 2.0f * a2dim.PI / a2cfg.SIGMA;
}

// The depth whose ratio to the deep-water length is r, nudged so that the
// ratio the step computes lies on the wanted side of r.
r32 depth_for(r32 r, int side) {
    const r32 L0 = deep_length();
    r32 d = r * L0;
    if (side <= 0) {
        while (d / L0 > r) d = std::nextafter(d, 0.0f);
    } else {
        while (!(d / L0 > r)) d = std::nextafter(d, 1.0e9f);
    }
    return d;
}

TEST_F(Spreading, PowerLawClampedToItsRange) {
    struct Case {
        r32 T, r;
        int side;  // -1 at or below r, +1 just above it
        r32 SMAX, WMAX, tol;
    };
    const Case cases[] = {
        {8.0f, 0.2f, -1, 15.26f, 9.41f, 0.01f},    // the shallow branch holds its boundary
        {8.0f, 0.2f, +1, 14.88f, 9.3055f, 0.01f},  // the branches do not meet
        {8.0f, 1.0f, -1, 10.0f, 7.9997f, 1e-4f},   // deep tips: the lower limit
        {12.0f, 3.0f, -1, 10.0f, 7.9997f, 1e-4f},
        {8.0f, 0.01f, -1, 100.0f, 31.28f, 1e-4f},  // very shallow: the upper limit
        {8.0f, 0.5f, -1, 11.60f, 8.4286f, 0.01f},
        {12.0f, 0.05f, -1, 63.39f, 22.01f, 0.01f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "T " << c.T << " r " << c.r << " side " << c.side);
        use_period(c.T);
        r32 SMAX = 0, WMAX = 0;
        SPARAM(0.0f, 0.0f, depth_for(c.r, c.side), SMAX, WMAX);
        EXPECT_NEAR(SMAX, c.SMAX, c.tol);
        EXPECT_NEAR(WMAX, c.WMAX, c.tol);
        EXPECT_NEAR(WMAX, -0.000103f * SMAX * SMAX + 0.27f * SMAX + 5.31f, 1e-5f);
    }
}

TEST_F(Spreading, TipAtOrAboveTheWaterLineIsTheShallowest) {
    use_period(8.0f);
    for (const r32 d : {0.0f, -0.5f}) {
        r32 SMAX = 0, WMAX = 0;
        SPARAM(1.0f, 1.0f, d, SMAX, WMAX);
        EXPECT_EQ(SMAX, 100.0f) << "depth " << d;
        EXPECT_FLOAT_EQ(WMAX, 31.28f) << "depth " << d;
    }
}

TEST_F(Spreading, WaveHeightAndGroupSpeedDoNotEnter) {
    use_period(10.0f);
    r32 S0 = 0, W0 = 0;
    SPARAM(0.0f, 0.0f, 6.0f, S0, W0);
    for (const r32 v : {0.5f, 3.0f, 1.0e6f}) {
        r32 S = 0, W = 0;
        SPARAM(v, v, 6.0f, S, W);
        EXPECT_EQ(S, S0);
        EXPECT_EQ(W, W0);
    }
}

TEST_F(Spreading, ReleaseOneFoldsTheConstants) {
    // Release 1.1 uses the power law's constants folded to single precision:
    // the same deep branch, a shallow exponent one bit apart.
    use_period(8.0f);
    for (const r32 r : {0.02f, 0.1f, 0.5f, 0.9f}) {
        SCOPED_TRACE(::testing::Message() << "r " << r);
        const r32 d = depth_for(r, -1);
        r32 S_full = 0, W_full = 0, S_v1 = 0, W_v1 = 0;
        SPARAM(0, 0, d, S_full, W_full);
        set_release(Release::V1);
        SPARAM(0, 0, d, S_v1, W_v1);
        set_release(Release::Full);
        if (r > 0.2f) {
            EXPECT_EQ(S_v1, S_full);
        } else {
            EXPECT_NEAR(S_v1, S_full, 2e-6f * S_full);
        }
    }
}

TEST_F(Spreading, BreakerLineTerm) {
    a2ag.AG = 0.1f * 0.78f;
    EXPECT_NEAR(YBR(1.0f), 12.82f, 0.005f);
    EXPECT_EQ(YBR(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(YBR(2.0f), 2.0f * YBR(1.0f));
}

TEST_F(CoefficientLaw, ShadowLineLitZoneAndShadow) {
    struct Case {
        r32 theta, SW, K, tol;
    };
    const Case cases[] = {
        {0.0f, 1.25f, 0.70711f, 1e-5f},     // on the wave ray: half the energy
        {0.0f, 3.2f, 0.70711f, 1e-5f},
        {6.0f, 1.25f, 0.99999985f, 1e-7f},  // tanh(7.5)
        {9.0f, 1.25f, 0.99999985f, 1e-7f},  // taken as 6
        {-1.0f, 1.25f, 0.27542f, 1e-5f},
        {-4.0f, 3.2f, 0.0f, 1e-5f},         // deep in the shadow
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(diffraction_law(c.theta, c.SW), c.K, c.tol) << "theta " << c.theta << " SW " << c.SW;
    }
}

TEST_F(CoefficientLaw, MirrorAnglesShareTheEnergy) {
    // The energy on one side of the shadow line and on the mirrored side add
    // up to the incident energy, and the coefficient grows into the lit zone.
    for (const r32 SW : {1.25f, 2.0f, 3.2f}) {
        r32 previous = 0.0f;
        for (int i = -40; i <= 40; ++i) {
            const r32 theta = 0.05f * static_cast<r32>(i);
            const r32 K = diffraction_law(theta, SW);
            const r32 M = diffraction_law(-theta, SW);
            EXPECT_NEAR(K * K + M * M, 1.0f, 1e-6f) << "theta " << theta << " SW " << SW;
            EXPECT_GE(K, previous);
            previous = K;
        }
    }
}

TEST_F(CoefficientLaw, FarEndOfTheStructure) {
    struct Case {
        r32 K, R2, expected;
    };
    const Case cases[] = {
        {0.9f, 1.0f, 1.0f},             // one structure length into the lit zone: fully lit
        {0.3f, 1.0f, 1.0f},
        {0.3f, 2.5f, 1.0f},             // limited to one structure length
        {0.6f, -1.0f, 0.0f},            // one structure length into the shadow: dark
        {0.6f, -3.0f, 0.0f},
        {0.6f, -0.5f, 0.6f * 0.7955f},  // F = 0.7955
        {0.6f, -0.1f, 0.6f},            // F above 1 leaves the coefficient
        {0.6f, 0.0f, 0.6f},
        {0.8f, 0.5f, 0.8788f},          // more energy on the lit side
        {0.75f, 0.05f, 0.75f},          // never less (F above 1 near the wave ray)
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(far_end_correction(c.K, c.R2), c.expected, 1e-4f) << "K " << c.K << " R2 " << c.R2;
    }
}

}  // namespace
}  // namespace shorvex
