/*
 * Runs BFILL for steps 1 to 10 with one fill of YADD 1 on cell 2, given the step window 5 to 8,
 * then checks the shoreline it leaves at cell 2 and the positive sum POS there.
 */
#include <gtest/gtest.h>

#include "shoreline/shoreline.hpp"

namespace shorvex {
namespace {

TEST(Bfill, WindowOfStepsFiveToEight) {
    reset_state();
    a2dim.NCELL = 3;
    a2spd.NX = 3;
    Arr<i32, MAXSTRUCT> S, E, I1, I2;
    Arr<r32, MAXSTRUCT> YADD;
    S(1) = 5;
    E(1) = 8;
    I1(1) = 2;
    I2(1) = 2;
    YADD(1) = 1.0f;
    WallArray DX, DCLOS, ABH;
    WallSums POS, NEG;
    DX.fill(10.0f);
    DCLOS.fill(2.0f);
    for (int step = 1; step <= 10; ++step) {
        BFILL(a2spd.Y, S, E, I1, I2, YADD, 1, StepSpan::at(step), POS, NEG, DX, DCLOS, ABH);
    }
    EXPECT_EQ(a2spd.Y(2), 3.0);
    EXPECT_EQ(POS(2), 60.0);
}

}  // namespace
}  // namespace shorvex
