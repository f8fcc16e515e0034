// The two stability numbers of the explicit update.  That STAB1 is the
// diffusion number of the scheme is shown with the decay of a Fourier mode
// (update_test.cpp).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "tests/shoreline/coast.hpp"

namespace shorvex {
namespace {

using testing::UseRelease;

// Five cells of 50 m over an active profile of 10 m.
struct Waves {
    Waves() {
        reset_state();
        a2dim.NCELL = 5;
        DX.fill(50.0f);
        DCLOS.fill(7.0f);
        ABH.fill(3.0f);
        const r32 heights[] = {1.0f, 1.5f, 2.0f, 1.5f, 1.0f, 1.0f};
        for (int w = 1; w <= 6; ++w) HB(w) = heights[w - 1];
        CG.fill(4.0f);
        ZB.fill(0.3f);
        KAP1N.fill(0.02f);
        KAP2N.fill(0.01f);
    }
    void run(r32 DT) { STABIL(HB, ZB, CG, ABH, STAB1, STAB2, DCLOS, KAP1N, KAP2N, DT, DX); }

    WallArray HB, ZB, CG, ABH, DCLOS, KAP1N, KAP2N, DX;
    r32 STAB1 = -1.0f, STAB2 = -1.0f;
};

TEST(Stability, WorkedNumbers) {
    // Largest energy flux Hb^2 Cg at cell 3 (16); DDF = 7200 / (10 x 2500) =
    // 0.288; STAB1 = 2 x 0.02 x 4 x 4 x 0.288.  Largest positive gradient
    // (Hb(I+1) - Hb(I-1)) sin(Zb(I)) at cell 2: sin 0.3; STAB2 = 0.01 x 2.25
    // x 4 x sin 0.3 x 0.288 / 100.
    auto f = std::make_unique<Waves>();
    f->run(2.0f);
    EXPECT_NEAR(f->STAB1, 0.18432, 1e-6);
    EXPECT_NEAR(f->STAB2, 0.01 * 2.25 * 4.0 * std::sin(0.3) * 0.288 / 100.0, 1e-11);
}

TEST(Stability, LastCellIsOutsideTheFluxSearch) {
    // The largest flux of all at cell N = 5 is not searched: the numbers stay
    // those of cell 3 (flux) and cell 2 (gradient, tied with cell 4 now).
    auto f = std::make_unique<Waves>();
    f->HB(5) = 3.0f;
    f->run(2.0f);
    EXPECT_NEAR(f->STAB1, 0.18432, 1e-6);
    EXPECT_NEAR(f->STAB2, 0.01 * 2.25 * 4.0 * std::sin(0.3) * 0.288 / 100.0, 1e-11);
}

TEST(Stability, CalmGivesZero) {
    auto f = std::make_unique<Waves>();
    f->HB.fill(0.0f);
    f->run(2.0f);
    EXPECT_EQ(f->STAB1, 0.0f);
    EXPECT_EQ(f->STAB2, 0.0f);
}

TEST(Stability, TiesKeepTheLowerIndex) {
    // Equal fluxes Hb^2 Cg at cells 2 and 3 (16); equal gradients sin 0.3 at
    // cells 3 and 5, a smaller one at cell 2.  The coefficients, different at
    // every cell, show which cells were taken.
    auto f = std::make_unique<Waves>();
    const r32 heights[] = {1.0f, 2.0f, 2.0f, 1.0f, 1.5f, 2.0f};
    const r32 angles[] = {0.3f, 0.1f, -0.3f, 0.3f, 0.3f, 0.3f};
    for (int w = 1; w <= 6; ++w) {
        f->HB(w) = heights[w - 1];
        f->ZB(w) = angles[w - 1];
        f->KAP1N(w) = 0.01f * static_cast<r32>(w);
        f->KAP2N(w) = 0.002f * static_cast<r32>(w);
    }
    f->run(1.0f);
    const double DDF = 3600.0 / (10.0 * 2500.0);
    EXPECT_NEAR(f->STAB1, 2.0 * 0.02 * 4.0 * 4.0 * DDF, 1e-7);
    EXPECT_NEAR(f->STAB2, 0.006 * 4.0 * 4.0 * std::sin(0.3) * DDF / 100.0, 1e-11);
}

TEST(Stability, HalvingTheStepHalvesBoth) {
    for (Release r : {Release::Full, Release::V1}) {
        UseRelease use(r);
        auto f = std::make_unique<Waves>();
        f->run(3.0f);
        const r32 s1 = f->STAB1, s2 = f->STAB2;
        f->run(1.5f);
        EXPECT_EQ(f->STAB1, s1 / 2.0f);
        EXPECT_EQ(f->STAB2, s2 / 2.0f);
        EXPECT_GT(s2, 0.0f);
    }
}

TEST(Stability, SmallK2AtTheCellOfLargestFluxGivesNoSecondNumber) {
    auto f = std::make_unique<Waves>();
    f->KAP2N(3) = 0.0009f;
    f->run(2.0f);
    EXPECT_EQ(f->STAB2, 0.0f);
    EXPECT_NEAR(f->STAB1, 0.18432, 1e-6);
    f->KAP2N(3) = 0.001f;
    f->run(2.0f);
    EXPECT_GT(f->STAB2, 0.0f);
}

TEST(Stability, NoPositiveGradientGivesNoSecondNumber) {
    auto f = std::make_unique<Waves>();
    f->ZB.fill(0.0f);
    f->run(2.0f);
    EXPECT_EQ(f->STAB2, 0.0f);
}

TEST(Stability, Release11AgreesToSinglePrecision) {
    auto full = std::make_unique<Waves>();
    for (int w = 1; w <= 6; ++w) full->DX(w) = 37.3f + static_cast<r32>(w);
    full->run(0.7f);
    UseRelease use(Release::V1);
    auto v1 = std::make_unique<Waves>();
    for (int w = 1; w <= 6; ++w) v1->DX(w) = 37.3f + static_cast<r32>(w);
    v1->run(0.7f);
    EXPECT_FLOAT_EQ(v1->STAB1, full->STAB1);
    EXPECT_FLOAT_EQ(v1->STAB2, full->STAB2);
}

}  // namespace
}  // namespace shorvex
