#include <gtest/gtest.h>

#include "waves/waves.hpp"

namespace shorvex {
namespace {

TEST(Disp, ShallowGuard) {
    reset_state();
    r32 CG = 0, CN = 0, WK = 0;
    DISP(8.0f, 0.0f, CG, CN, WK);
    EXPECT_FLOAT_EQ(WK, 62.8318f);
    EXPECT_EQ(CN, 0.5f);
    EXPECT_FLOAT_EQ(CG, 0.05f / 8.0f);
}

}  // namespace
}  // namespace shorvex
