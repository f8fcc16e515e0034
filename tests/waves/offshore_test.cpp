// The offshore contour: the shoreline smoothed twice by a moving average with
// straight ramps to its end values, moved 300 m seaward.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "tests/waves/wave_support.hpp"

namespace shorvex {
namespace {

class Offin : public testing::WaveTest {};

struct Contour {
    Arr<r64, MAXCELL> YIN;
    Arr<r32, MAXCELL> YOUT;
};

// A wavy shoreline with a trend: no averaging leaves it as it is.
double wavy(int i) { return 100.0 + 20.0 * std::sin(i / 3.0) + 0.5 * i + (i % 4 == 0 ? 3.0 : 0.0); }

// OFFIN on cells 1..n of y(i); the contour with the 300 m taken off.
template <class F>
std::vector<double> offin(int n, i32& ISMOOTH, F y) {
    auto c = std::make_unique<Contour>();
    for (int i = 1; i <= n; ++i) c->YIN(i) = y(i);
    OFFIN(c->YIN, c->YOUT, n, ISMOOTH);
    std::vector<double> out(n + 1, 0.0);
    for (int i = 1; i <= n; ++i) out[i] = double(c->YOUT(i)) - 300.0;
    return out;
}

// One pass as a plain moving mean over whole windows and straight lines from
// the end values to the first and last whole-window means (index 1..n).
std::vector<double> plain_pass(const std::vector<double>& v, int n, int W) {
    const int half = (W - 1) / 2;
    std::vector<double> out(v.size(), 0.0);
    for (int i = half + 1; i <= n - half; ++i) {
        double s = 0;
        for (int k = i - half; k <= i + half; ++k) s += v[k];
        out[i] = s / W;
    }
    const double left = out[half + 1], right = out[n - half];
    for (int i = 1; i <= half; ++i) {
        out[i] = v[1] + (left - v[1]) * (i - 1) / half;
        out[n - i + 1] = v[n] + (right - v[n]) * (i - 1) / half;
    }
    return out;
}

TEST_F(Offin, MatchesTwoPlainPasses) {
    // N 13 with W 11 has three interior cells (6..8) between ramps of five.
    struct Case {
        int n, W;
    };
    for (const Case c : {Case{13, 11}, Case{30, 3}, Case{40, 11}, Case{25, 7}, Case{200, 21}}) {
        SCOPED_TRACE(::testing::Message() << "N " << c.n << " W " << c.W);
        i32 ISMOOTH = c.W;
        const auto got = offin(c.n, ISMOOTH, wavy);
        std::vector<double> y(c.n + 1, 0.0);
        for (int i = 1; i <= c.n; ++i) y[i] = double(static_cast<r32>(wavy(i)));
        const auto expected = plain_pass(plain_pass(y, c.n, c.W), c.n, c.W);
        for (int i = 1; i <= c.n; ++i) EXPECT_NEAR(got[i], expected[i], 2e-3) << "cell " << i;
        // Both ends keep the shoreline's values.
        EXPECT_NEAR(got[1], wavy(1), 1e-3);
        EXPECT_NEAR(got[c.n], wavy(c.n), 1e-3);
        EXPECT_EQ(ISMOOTH, c.W);
    }
}

// Averages and ramps leave a straight line where it is; a level one exactly.
TEST_F(Offin, ReproducesStraightAndSlopingShorelines) {
    struct Case {
        int n, W;
        double a, b;  // y = a + b i
    };
    for (const Case c :
         {Case{40, 11, 57.25, 0.0}, Case{13, 11, 80.0, 2.5}, Case{40, 11, 120.0, -1.75}, Case{20, 3, 10.0, 0.4}}) {
        SCOPED_TRACE(::testing::Message() << "N " << c.n << " W " << c.W << " slope " << c.b);
        i32 ISMOOTH = c.W;
        const auto got = offin(c.n, ISMOOTH, [&](int i) { return c.a + c.b * i; });
        for (int i = 1; i <= c.n; ++i) {
            if (c.b == 0.0) {
                EXPECT_EQ(got[i], c.a) << i;
            } else {
                EXPECT_NEAR(got[i], c.a + c.b * i, 1e-3) << i;
            }
        }
    }
}

TEST_F(Offin, SmallWindowsLeaveTheShoreline) {
    for (const i32 W : {2, 1, 0, -4}) {
        SCOPED_TRACE(::testing::Message() << "ISMOOTH " << W);
        i32 ISMOOTH = W;
        const auto got = offin(17, ISMOOTH, wavy);
        for (int i = 1; i <= 17; ++i) EXPECT_EQ(got[i] + 300.0, double(static_cast<r32>(wavy(i)) + 300.0f)) << i;
        EXPECT_EQ(ISMOOTH, W);
    }
}

TEST_F(Offin, EvenWindowIsMadeOddInPlace) {
    i32 even = 12, odd = 11;
    const auto a = offin(40, even, wavy);
    const auto b = offin(40, odd, wavy);
    EXPECT_EQ(even, 11);
    EXPECT_EQ(a, b);
}

TEST_F(Offin, WindowCoveringTheGridGivesTheMean) {
    // W >= N - 1: the mean of the first W cells everywhere, and of the real
    // cells only when the window is wider than the grid.  A long shoreline
    // first leaves other values in the work arrays.
    struct Case {
        int n, W, cells_in_mean;
    };
    const Case cases[] = {{12, 11, 11}, {4, 3, 3}, {5, 5, 5}, {5, 7, 5}, {5, 21, 5}, {5, 4001, 5}, {1, 3, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "N " << c.n << " W " << c.W);
        i32 other = 5;
        offin(300, other, [](int i) { return 1000.0 + i; });
        i32 ISMOOTH = c.W;
        const auto got = offin(c.n, ISMOOTH, wavy);
        double mean = 0;
        for (int i = 1; i <= c.cells_in_mean; ++i) mean += wavy(i);
        mean /= c.cells_in_mean;
        for (int i = 1; i <= c.n; ++i) EXPECT_NEAR(got[i], mean, 1e-3) << i;
    }
}

}  // namespace
}  // namespace shorvex
