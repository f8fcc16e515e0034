// The open-beach transport rate of a wall: the K1 term against its closed
// form, the alongshore height-gradient term and the rule that picks its
// difference at ends, groins, breakwaters and trapped walls.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "tests/shoreline/coast.hpp"

namespace shorvex {
namespace {

using testing::Coast;
using testing::KAP_PER_K;

double rel_diff(double a, double b) { return std::fabs(a - b) / std::max(std::fabs(b), 1e-30); }

TEST(TransportRate, K1TermIsKap1nHb2CgSin2Alpha) {
    // Uniform waves on a straight shoreline: Q = KAP1N Hb^2 Cg sin(2 alpha) on
    // every wall, the K2 coefficient silent without a height gradient.
    struct Case {
        r32 hb, cg, zb, zsc, k1;
    };
    const Case cases[] = {
        {1.0f, 3.0f, 0.3f, 0.0f, 0.5f},   {1.0f, 3.0f, -0.3f, 0.0f, 0.5f}, {2.5f, 4.9f, 0.785f, 0.0f, 0.77f},
        {0.4f, 2.0f, 1.2f, 0.0f, 0.35f},  {0.4f, 2.0f, -1.2f, 0.0f, 1.0f}, {1.7f, 4.1f, 0.5f, 0.2f, 0.6f},
        {1.7f, 4.1f, -0.1f, 0.25f, 0.6f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "Hb " << c.hb << " angle " << c.zb << " shoreline " << c.zsc);
        auto coast = std::make_unique<Coast>(6);
        coast->coefficients(c.k1, 0.8f);
        coast->HBTOT.fill(c.hb);
        coast->CGTOT.fill(c.cg);
        coast->ZBTOT.fill(c.zb);
        coast->ZSC.fill(c.zsc);
        coast->rates();
        const double alpha = static_cast<r32>(c.zb - c.zsc);
        const double expected = static_cast<double>(c.k1 * KAP_PER_K) * c.hb * c.hb * c.cg * std::sin(2.0 * alpha);
        for (int w = 1; w <= 7; ++w) EXPECT_LT(rel_diff(coast->Q(w), expected), 2e-6) << "wall " << w;
    }
}

TEST(TransportRate, BreakingParallelToTheShorelineLeavesTheTidalCurrent) {
    auto coast = std::make_unique<Coast>(4);
    coast->coefficients(0.5f, 0.0f);
    coast->HBTOT.fill(1.44f);
    a2tid.VTIDE.fill(0.2f);
    coast->rates();
    // 4 (KAP1N / 2.7) Hb^1.5 Cg V sqrt(1.416 / (gamma g))
    const double expected = 4.0 * (0.5 * KAP_PER_K / 2.7) * std::pow(1.44, 1.5) * 3.0 * 0.2 *
                            std::sqrt(1.416 / (0.78 * 9.806));
    for (int w = 1; w <= 5; ++w) EXPECT_LT(rel_diff(coast->Q(w), expected), 2e-6) << "wall " << w;
    a2tid.VTIDE.fill(0.0f);
    coast->rates();
    for (int w = 1; w <= 5; ++w) EXPECT_EQ(coast->Q(w), 0.0f) << "wall " << w;
}

TEST(TransportRate, ZeroHeightCarriesNothing) {
    auto coast = std::make_unique<Coast>(8);
    coast->coefficients(0.5f, 1.0f);
    coast->ZBTOT.fill(0.4f);
    for (int w = 1; w <= 9; ++w) coast->HBTOT(w) = 0.5f + 0.1f * static_cast<r32>(w);
    coast->HBTOT(5) = 0.0f;
    coast->rates();
    EXPECT_EQ(coast->Q(5), 0.0f);
    // Its neighbours feel the steep height gradient toward it.
    EXPECT_TRUE(std::isfinite(coast->Q(4)) && coast->Q(4) != 0.0f);
    EXPECT_TRUE(std::isfinite(coast->Q(6)) && coast->Q(6) != 0.0f);
}

TEST(TransportRate, ZeroK1LeavesTheFiniteLimitOfTheK2Term) {
    // With K1 = 0 on a wall the rate is the limit of K1 -> 0: the K1 term
    // vanishes with KAP1N and the K2 term keeps its share.
    auto rate_with_k1 = [](r32 k1) {
        auto coast = std::make_unique<Coast>(8);
        coast->coefficients(0.5f, 0.9f);
        coast->coefficients_at(5, k1, 0.9f);
        coast->ZBTOT.fill(0.2f);
        for (int w = 1; w <= 9; ++w) coast->HBTOT(w) = 1.0f + 0.03f * static_cast<r32>(w * w);
        coast->rates();
        return coast->Q(5);
    };
    const r32 at_zero = rate_with_k1(0.0f);
    const r32 near_zero = rate_with_k1(1e-6f);
    ASSERT_TRUE(std::isfinite(at_zero));
    EXPECT_GT(std::fabs(at_zero), 1e-4f);
    EXPECT_LT(rel_diff(at_zero, near_zero), 1e-4);
    // The K2 term drives toward lower cell numbers where the height grows
    // toward higher ones.
    EXPECT_LT(at_zero, 0.0f);
}

// The difference the K2 term takes at a wall.
enum class Diff { None, Backward, Forward, Central };

TEST(TransportRate, HeightGradientRule) {
    // Heights 1 + 0.02 I^2 on wall I make the three differences distinct; with
    // the waves breaking parallel to the shoreline the K2 term is the whole
    // rate, Q = -(K2/K1) KAP1N Hb^2 Cg dHb / (1.416 DX(I) SLOPE) for the
    // height difference dHb the rule picks (cells of 8 + I metres).
    struct Case {
        std::string name;
        int n;
        int wall;
        Diff diff;
        std::function<void(Coast&)> setup;
    };
    auto none = [](Coast&) {};
    auto ldg = [](int wall, int code) { return [=](Coast& c) { c.LDG(wall) = code; }; };
    auto ldb = [](int cell, int code) { return [=](Coast&) { a2spd.LDB(cell) = code; }; };
    auto at_line = [](std::vector<int> cells, int groin_wall) {
        return [=](Coast& c) {
            for (int cell : cells) c.DBY(cell) = a2spd.Y(cell);
            if (groin_wall > 0) c.LDG(groin_wall) = 1;
        };
    };
    std::vector<Case> cases = {
        {"wall 1", 8, 1, Diff::None, none},
        {"wall N+1", 8, 9, Diff::None, none},
        {"wall 2", 8, 2, Diff::Forward, none},
        {"wall N", 8, 8, Diff::Backward, none},
        {"wall 2 of two cells is wall N", 2, 2, Diff::Backward, none},
        {"open interior wall", 8, 5, Diff::Central, none},
        {"trapped wall", 8, 5, Diff::None, [](Coast&) { a2spd.ITRAP(5) = 1; }},
        {"first wall of the range", 8, 5, Diff::None, [](Coast& c) { c.ISTART = 5; }},
        {"last wall of the range", 8, 5, Diff::None, [](Coast& c) { c.ISTOP = 5; }},
        {"both neighbours groins", 8, 5, Diff::Backward, [](Coast& c) { c.LDG(4) = 1, c.LDG(6) = 1; }},
        {"attached breakwater cell right of the wall", 8, 5, Diff::None, ldb(5, -1)},
        {"normal breakwater cell right of the wall", 8, 5, Diff::Central, ldb(5, 1)},
        {"attached breakwater cell beyond", 8, 5, Diff::Backward, ldb(6, -1)},
        {"normal breakwater cell beyond", 8, 5, Diff::Central, ldb(6, 1)},
        {"attached breakwater cell left of the wall", 8, 5, Diff::Forward, ldb(4, -1)},
        {"central: cell beyond at its breakwater line", 8, 5, Diff::None, at_line({6}, 0)},
        {"central: cell left at its breakwater line", 8, 5, Diff::None, at_line({4}, 0)},
        {"central: cell right at its breakwater line", 8, 5, Diff::Central, at_line({5}, 0)},
        {"backward: cell right at its line", 8, 5, Diff::None, at_line({5}, 6)},
        {"backward: cell left at its line", 8, 5, Diff::None, at_line({4}, 6)},
        {"backward: cell beyond at its line", 8, 5, Diff::Backward, at_line({6}, 6)},
        {"forward: cell beyond at its line", 8, 5, Diff::None, at_line({6}, 4)},
        {"forward: cell right at its line", 8, 5, Diff::None, at_line({5}, 4)},
        {"forward: cell left at its line", 8, 5, Diff::Forward, at_line({4}, 4)},
    };
    // Groin codes on the wall itself: only exposed diffracting groins (1, 3)
    // drop the term; on a neighbouring wall exposed groins of both kinds make
    // it one-sided, buried ones and walls beside a groin (2) do not.
    for (int code : {1, 3, -1, -3, 2, 4, -2}) {
        const bool exposed = std::abs(code) == 1 || std::abs(code) == 3;
        const std::string c = std::to_string(code);
        cases.push_back({"groin " + c + " on the wall", 8, 5, code == 1 || code == 3 ? Diff::None : Diff::Central,
                         ldg(5, code)});
        cases.push_back({"groin " + c + " on the right", 8, 5, exposed ? Diff::Backward : Diff::Central, ldg(6, code)});
        cases.push_back({"groin " + c + " on the left", 8, 5, exposed ? Diff::Forward : Diff::Central, ldg(4, code)});
    }
    const r32 k1 = 0.5f, k2 = 1.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto coast = std::make_unique<Coast>(c.n);
        coast->coefficients(k1, k2);
        auto hb = [](int w) { return 1.0f + 0.02f * static_cast<r32>(w * w); };
        for (int w = 1; w <= c.n + 1; ++w) coast->HBTOT(w) = hb(w);
        for (int i = 1; i <= c.n; ++i) a2spd.DX(i) = 8.0f + static_cast<r32>(i);
        c.setup(*coast);
        coast->rates();
        const int I = c.wall;
        double dhb = 0.0;
        switch (c.diff) {
            case Diff::None: dhb = 0.0; break;
            case Diff::Backward: dhb = 2.0 * (static_cast<double>(hb(I)) - hb(I - 1)); break;
            case Diff::Forward: dhb = 2.0 * (static_cast<double>(hb(I + 1)) - hb(I)); break;
            case Diff::Central: dhb = static_cast<double>(hb(I + 1)) - hb(I - 1); break;
        }
        const double H = hb(I);
        const double expected = -(static_cast<double>(k2) / k1) * (k1 * KAP_PER_K) * H * H * 3.0 * dhb /
                                (1.416 * (8.0 + I) * static_cast<double>(coast->SLOPE));
        if (c.diff == Diff::None) {
            EXPECT_EQ(coast->Q(I), 0.0f);
        } else {
            EXPECT_LT(rel_diff(coast->Q(I), expected), 2e-5) << coast->Q(I) << " vs " << expected;
        }
    }
}

TEST(TransportRate, WallsOutsideTheRangeCarryNothing) {
    auto coast = std::make_unique<Coast>(8);
    coast->ZBTOT.fill(0.3f);
    coast->ISTART = 3;
    coast->ISTOP = 6;
    coast->transe();
    for (int w : {1, 2, 7, 8, 9}) {
        EXPECT_EQ(coast->QLSUM(w), 0.0f) << "wall " << w;
        EXPECT_EQ(coast->QRSUM(w), 0.0f) << "wall " << w;
        EXPECT_EQ(coast->QGSUM(w), 0.0f) << "wall " << w;
    }
    for (int w : {2, 7, 8}) EXPECT_EQ(coast->Q(w), 0.0f) << "wall " << w;
    for (int w = 3; w <= 6; ++w) EXPECT_GT(coast->Q(w), 0.0f) << "wall " << w;
}

}  // namespace
}  // namespace shorvex
