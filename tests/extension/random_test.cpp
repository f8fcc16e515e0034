// The uniform stream and the normal deviates: exact values from the load
// state, the invariants of the lag table, and the moments of many draws.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/extension/ext_support.hpp"

namespace shorvex {
namespace {

class RandomStream : public ::testing::Test {
protected:
    void SetUp() override { uniform_stream() = UniformStream{}; }
};

TEST_F(RandomStream, FirstUniformsFromTheLoadState) {
    const r32 expected[] = {0.821375191f, 0.61613816f,    0.172490612f, 0.974425495f, 0.854274094f, 0.00506607257f,
                            0.708334625f, 0.571489632f,   0.640278339f, 0.272927016f, 0.273384809f, 0.115451522f};
    const i32 stored[] = {26914, 20189, 5652, 31929, 27992, 166};
    const UniformStream& s = uniform_stream();
    for (int n = 1; n <= 12; ++n) {
        const int second = s.second;  // the entry call n overwrites
        EXPECT_EQ(UNI(0), expected[n - 1]) << "call " << n;
        if (n <= 6) {
            EXPECT_EQ(s.M(second), stored[n - 1]) << "call " << n;
        }
        if (n == 1) {
            EXPECT_EQ(s.first, 4);
            EXPECT_EQ(s.second, 16);
        }
        if (n == 5) {
            EXPECT_EQ(s.first, 17);  // the first cursor wraps after its fifth use
        }
    }
    // The second cursor reaches 1 at call 17 and wraps after it.
    for (int n = 13; n <= 16; ++n) UNI(0);
    EXPECT_EQ(s.second, 1);
    UNI(0);
    EXPECT_EQ(s.second, 17);
}

TEST_F(RandomStream, NormalDeviatesFromTheLoadState) {
    EXPECT_EQ(RANDGS(0.0f, 1.0f, 0), 0.0256356373f);
    EXPECT_EQ(uniform_stream().first, 10);
    EXPECT_EQ(uniform_stream().second, 5);
    EXPECT_EQ(RANDGS(0.0f, 1.0f, 0), -1.78826308f);
    EXPECT_EQ(RANDGS(0.0f, 1.0f, 0), 0.467238098f);

    // A deviation of 0 gives the mean exactly and still takes 12 steps.
    const UniformStream before = uniform_stream();
    EXPECT_EQ(RANDGS(7.25f, 0.0f, 0), 7.25f);
    EXPECT_EQ(testing::steps_between(before, uniform_stream()), 12);
}

TEST_F(RandomStream, TableStaysBelowTheModulusAndCursorsKeepTheirLag) {
    const UniformStream& s = uniform_stream();
    int zeros = 0;
    for (int n = 0; n < 200000; ++n) {
        const r32 u = UNI(0);
        ASSERT_GE(u, 0.0f);
        ASSERT_LT(u, 1.0f);
        if (u == 0.0f) ++zeros;
        ASSERT_EQ((s.first - 1 + 12) % 17 + 1, s.second);
    }
    for (int i = 1; i <= 17; ++i) {
        EXPECT_GE(s.M(i), 0);
        EXPECT_LE(s.M(i), 32766);
    }
    EXPECT_LT(zeros, 40);  // about one step in 32767
}

TEST_F(RandomStream, MomentsOfManyDraws) {
    constexpr int N = 200000;
    double su = 0, suu = 0, sg = 0, sgg = 0;
    for (int n = 0; n < N; ++n) {
        const double u = UNI(0);
        su += u;
        suu += u * u;
    }
    for (int n = 0; n < N; ++n) {
        const double g = RANDGS(0.0f, 1.0f, 0);
        sg += g;
        sgg += g * g;
    }
    const double mu = su / N, vu = suu / N - mu * mu;
    EXPECT_NEAR(mu, 0.5, 4.0 * std::sqrt(1.0 / 12.0 / N));
    EXPECT_NEAR(vu, 1.0 / 12.0, 4.0 * std::sqrt(1.0 / 180.0 / N));  // the fourth central moment less the squared variance is 1/180
    const double mg = sg / N, vg = sgg / N - mg * mg;
    EXPECT_NEAR(mg, 0.0, 4.0 / std::sqrt(static_cast<double>(N)));
    EXPECT_NEAR(vg, 1.0, 4.0 * std::sqrt(2.0 / N));
}

TEST_F(RandomStream, PerRealisationResetLeavesTheStreamAlone) {
    UNI(0);
    const UniformStream before = uniform_stream();
    reset_state();
    EXPECT_TRUE(testing::same_state(before, uniform_stream()));
}

}  // namespace
}  // namespace shorvex
