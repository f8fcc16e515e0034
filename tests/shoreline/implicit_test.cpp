// The implicit form of the shoreline update over recursion coefficients the
// caller supplies: the forward and backward passes, the flag that keeps a
// rightward sweep going, and the seawall cuts.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

#include "shoreline/shoreline.hpp"

namespace shorvex {
namespace {

struct Implicit {
    explicit Implicit(int cells) : n(cells) {
        YS.fill(-9999.0f);
        GG.fill(10.0f);
    }
    void run() { YSIMP(CQ, GG, n, E, F, P, R, 1, 1, n, YS, Y, QSUM); }
    r32 stored(int i) const { return GG(i) + CQ * (QSUM(i) - QSUM(i + 1)); }

    int n;
    r32 CQ = 50.0f;
    CellArray GG, YS, Y;
    WallArray E, F, P, R, QSUM;
};

TEST(ImplicitUpdate, RightwardEntryIsOneForwardPass) {
    // Every wall from the second on comes from the forward recursion, also
    // where a wall turns negative on the way (R(3) below); each cell is stored
    // from the solved walls.
    std::mt19937 rng(3);
    auto uni = [&](double lo, double hi) { return static_cast<r32>(std::uniform_real_distribution<double>(lo, hi)(rng)); };
    for (bool turn_negative : {false, true}) {
        SCOPED_TRACE(turn_negative ? "a wall turns negative" : "all positive");
        auto s = std::make_unique<Implicit>(6);
        for (int w = 1; w <= 7; ++w) {
            s->QSUM(w) = uni(0.0, 0.05);
            s->P(w) = uni(0.2, 0.9);
            s->R(w) = uni(0.0, 0.01);
            s->E(w) = 99.0f;
            s->F(w) = 99.0f;
        }
        s->QSUM(4) = 0.0f;
        if (turn_negative) s->R(3) = -1.0f;
        std::vector<r32> q(8);
        q[1] = s->QSUM(1);
        for (int i = 1; i <= 6; ++i) q[i + 1] = s->P(i + 1) * q[i] + s->R(i + 1);
        if (turn_negative) {
            ASSERT_LT(q[3], 0.0f);
        }
        s->run();
        for (int w = 1; w <= 7; ++w) EXPECT_EQ(s->QSUM(w), q[w]) << "wall " << w;
        for (int i = 1; i <= 6; ++i) EXPECT_EQ(s->Y(i), s->stored(i)) << "cell " << i;
    }
}

TEST(ImplicitUpdate, LeftwardEntryIsAWalkThenOneBackwardPass) {
    // The walk reaches the last cell, which keeps its entry walls; the walls
    // between come from the backward recursion, right to left, and the first
    // wall keeps its entry value.
    auto s = std::make_unique<Implicit>(5);
    const r32 entry[] = {-0.03f, -0.01f, -0.02f, -0.04f, -0.05f, -0.02f};
    for (int w = 1; w <= 6; ++w) {
        s->QSUM(w) = entry[w - 1];
        s->E(w) = 0.5f + 0.1f * static_cast<r32>(w);
        s->F(w) = -0.002f * static_cast<r32>(w);
        s->P(w) = 99.0f;
        s->R(w) = 99.0f;
    }
    std::vector<r32> q(entry, entry + 6);
    q.insert(q.begin(), 0.0f);
    for (int k = 4; k >= 2; --k) q[k] = s->E(k) * q[k + 1] + s->F(k);
    s->run();
    for (int w = 1; w <= 6; ++w) EXPECT_EQ(s->QSUM(w), q[w]) << "wall " << w;
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(s->Y(i), s->stored(i)) << "cell " << i;
}

TEST(ImplicitUpdate, CutCellEndsOnTheSeawallLine) {
    // The line at 9.5, GG = 10, CQ = 50: a transport difference of -0.03
    // would store the cell at 8.5; one of -0.008 leaves it at 9.6, uncut.
    struct Case {
        const char* name;
        std::vector<r32> entry;
        int cell;
        bool cut;
    };
    const std::vector<Case> cases = {
        {"right-wall cut", {0.01f, 0.02f, 0.05f, 0.05f, 0.05f}, 2, true},
        {"left-wall cut", {-0.05f, -0.05f, -0.06f, -0.02f, -0.02f}, 3, true},
        {"divergence", {-0.02f, -0.02f, -0.01f, 0.03f, 0.04f}, 3, true},
        {"seaward of the line", {0.01f, 0.02f, 0.028f, 0.05f, 0.05f}, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto s = std::make_unique<Implicit>(4);
        for (int w = 1; w <= 5; ++w) {
            s->QSUM(w) = c.entry[w - 1];
            // The recursions give back the entry values.
            s->P(w) = 0.0f;
            s->R(w) = c.entry[w - 1];
            s->E(w) = 0.0f;
            s->F(w) = c.entry[w - 1];
        }
        s->YS(c.cell) = 9.5f;
        ASSERT_EQ(s->stored(c.cell) < 9.5f, c.cut);
        const r32 uncut = s->stored(c.cell);
        s->run();
        EXPECT_NEAR(s->Y(c.cell), c.cut ? 9.5f : uncut, 1e-5f);
        EXPECT_EQ(s->Y(c.cell), s->stored(c.cell));
    }
}

}  // namespace
}  // namespace shorvex
