// Breaking angles in the diffraction zones: the reference direction and wave
// number of every region, refracted to the local breaking depth by Snell's
// law.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "tests/waves/wave_support.hpp"
#include "waves/diffraction.hpp"

namespace shorvex {
namespace {

using testing::use_period;

class ShadowAngles : public testing::WaveTest {};

constexpr r32 KTP1 = 0.12f;  // wave numbers at the window's tips
constexpr r32 KTP = 0.10f;

struct Walls {
    WallArray HB, ZGEOM, ZB, ZSC, KBR, RDY1, RDY2;
    WallCodes REG, LDG;
    WindowValues TRANDB;

    // The step for window IEW of NEW with compartment ISTART..ISTOP and the
    // transmissions beyond its second and first tip.
    void run(i32 NEW, i32 IEW, i32 ISTART, i32 ISTOP, r32 KTNXT, r32 KTNXT1) {
        ZbreakArgs a{.KTP = KTP, .KTP1 = KTP1, .HB = HB, .ZGEOM = ZGEOM, .ZB = ZB, .ZSC = ZSC, .REG = REG,
                     .NEW = NEW, .IEW = IEW, .TRANDB = TRANDB, .KBR = KBR, .ISTART = ISTART, .ISTOP = ISTOP,
                     .LDG = LDG, .KTNXT = KTNXT, .KTNXT1 = KTNXT1, .KT = 1.0f, .RDY1 = RDY1, .RDY2 = RDY2,
                     .GAMMA = 0.78f};
        ZBREAK(a);
    }
    // Walls 1..n break at 1 m with angle 0.35 and wave number 0.15, on the
    // ray zgeom of a tip close to nothing (ratios 1).
    void uniform(int n, r32 zgeom) {
        for (int k = 1; k <= n; ++k) {
            HB(k) = 1.0f;
            ZB(k) = 0.35f;
            KBR(k) = 0.15f;
            ZGEOM(k) = zgeom;
            RDY1(k) = RDY2(k) = 1.0f;
        }
    }
};

// One wall of the table: its inputs and the reference the angle must come from.
struct Case {
    const char* what;
    r32 HB, ZB, ZSC, KBR;
    i32 REG;
    r32 ZGEOM, RDY;
    r32 ZREF, KREF;  // the expected reference; NAN: the angle is kept
};

TEST_F(ShadowAngles, EachRegionRefractsItsReference) {
    use_period(8.0f);
    const r32 X = std::pow(0.5f, 0.2f);  // behind a groin of permeability 0.5
    const std::vector<Case> cases = {
        // The worked example: T 8 s, HB 1 m, gamma 0.78, ZS 0.05, ZREF 0.35, KREF 0.15.
        {"open", 1.0f, 0.35f, 0.05f, 0.15f, 0, 0.0f, 1.0f, 0.35f, 0.15f},
        {"flagged shoreline", 1.0f, 0.35f, 999.05f, 0.15f, 0, 0.0f, 1.0f, 0.35f, 0.15f},
        {"first shadow, ray", 0.8f, 0.2f, 0.0f, 0.15f, 1, 0.5f, 1.0f, 0.5f, KTP1},
        {"first shadow, blended", 0.8f, 0.2f, 0.0f, 0.15f, 1, 0.5f, 0.25f, 0.275f, 0.25f * KTP1 + 0.75f * 0.15f},
        {"second shadow, undiffracted", 0.8f, -0.2f, 0.0f, 0.15f, 2, -0.6f, 0.0f, -0.2f, 0.15f},
        {"both shadows", 0.6f, 0.2f, 0.1f, 0.15f, 12, 0.4f, 1.0f, 0.4f, 0.5f * (KTP1 + KTP)},
        {"shallower than the reference", 1.0f, 0.35f, 0.0f, 0.6f, 0, 0.0f, 1.0f, NAN, NAN},
    };
    const int N = static_cast<int>(cases.size()) + 2;
    a2dim.NCELL = N;
    auto w = std::make_unique<Walls>();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        const int k = static_cast<int>(i) + 1;
        w->HB(k) = c.HB;
        w->ZB(k) = c.ZB;
        w->ZSC(k) = c.ZSC;
        w->KBR(k) = c.KBR;
        w->REG(k) = c.REG;
        w->ZGEOM(k) = c.ZGEOM;
        w->RDY1(k) = w->RDY2(k) = c.RDY;
    }
    // Two small waves that vanish, whatever their region.
    w->HB(N) = 0.01f;
    w->ZB(N) = 0.4f;
    w->REG(N) = 1;
    w->HB(N + 1) = 0.005f;
    w->ZB(N + 1) = 0.4f;
    w->REG(N + 1) = 12;
    w->TRANDB(1) = 1.0f;
    w->run(1, 1, 1, N + 1, X, X);

    const double omega = 2.0 * std::numbers::pi / 8.0;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        const int k = static_cast<int>(i) + 1;
        SCOPED_TRACE(c.what);
        EXPECT_EQ(w->HB(k), c.HB);
        if (std::isnan(c.ZREF)) {
            EXPECT_EQ(w->ZB(k), c.ZB);
            continue;
        }
        // Snell's law keeps the wave number along the shoreline: with the
        // wave number of linear theory at the breaking depth.
        const double ZS = c.ZSC >= 900.0f ? c.ZSC - 999.0 : c.ZSC;
        const double kb = testing::wave_number(omega, c.HB / 0.78, a2dim.G);
        EXPECT_NEAR(kb * std::sin(w->ZB(k) - ZS), c.KREF * std::sin(c.ZREF - ZS), 2e-4);
        if (c.REG == 1 || c.REG == 2) {
            EXPECT_FLOAT_EQ(w->ZGEOM(k), c.ZREF);  // the blended ray stays
        }
    }
    EXPECT_NEAR(w->ZB(1), 0.2487f, 5e-5f);
    EXPECT_NEAR(w->ZB(2), 0.2487f, 5e-5f);
    r32 KB = 0.0f;
    shoaled_group_speed(1.0f / 0.78f, KB);
    EXPECT_NEAR(KB, 0.2245f, 5e-5f);
    for (int k : {N, N + 1}) {
        EXPECT_EQ(w->HB(k), 0.0f);
        EXPECT_EQ(w->ZB(k), 0.0f);
    }
}

TEST_F(ShadowAngles, PermeableGroinBesideABlockedWindowLetsTheUndiffractedWaveThrough) {
    // Window 2 between two groins whose far sides are blocked: behind a
    // groin of permeability 0.5 the reference moves 0.5^0.2 = 0.87 of the way
    // towards the undiffracted wave; behind an impermeable one it stays on
    // the ray.
    use_period(8.0f);
    a2dim.NCELL = 3;
    auto w = std::make_unique<Walls>();
    w->TRANDB(1) = -1.0f;
    w->TRANDB(2) = 1.0f;
    w->TRANDB(3) = -1.0f;
    w->uniform(4, 0.05f);
    w->REG(2) = 1;
    w->REG(3) = 2;
    w->run(3, 2, 1, 4, -0.0f, -0.5f);
    const double X = std::pow(0.5, 0.2);
    EXPECT_NEAR(X, 0.87, 0.001);
    const double omega = 2.0 * std::numbers::pi / 8.0;
    const double kb = testing::wave_number(omega, 1.0 / 0.78, a2dim.G);
    const double zref = (1 - X) * 0.05 + X * 0.35;
    const double kref = (1 - X) * KTP1 + X * 0.15;
    EXPECT_NEAR(kb * std::sin(w->ZB(2)), kref * std::sin(zref), 2e-4);
    EXPECT_NEAR(kb * std::sin(w->ZB(3)), KTP * std::sin(0.05), 2e-4);  // permeability 0: on the ray
}

TEST_F(ShadowAngles, ExposedGroinAtTheCompartmentEndKeepsItsAngle) {
    use_period(8.0f);
    a2dim.NCELL = 5;
    auto w = std::make_unique<Walls>();
    w->TRANDB(1) = 1.0f;
    w->uniform(6, 0.1f);
    w->LDG(2) = 1;
    w->LDG(5) = 1;
    w->REG(2) = 1;  // the groin at ISTART, in the first tip's shadow
    w->REG(5) = 2;  // the groin at ISTOP, in the second tip's shadow
    w->REG(3) = 1;
    w->run(1, 1, 2, 5, 1.0f, 1.0f);
    EXPECT_EQ(w->ZB(2), 0.35f);
    EXPECT_EQ(w->ZB(5), 0.35f);
    EXPECT_NE(w->ZB(3), 0.35f);
}

}  // namespace
}  // namespace shorvex
