// The shoreline behind detached breakwaters: the deposit zones of the
// split-off transport, the through-transport and its spreading beyond the
// segment, the limit to the breakwater line, the recomputation from the
// start-of-call shoreline, the segments at the model ends, sand
// conservation on random segments, and the update within the transport step.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "tests/shoreline/coast.hpp"

namespace shorvex {
namespace {

using testing::Coast;

// One call of the update behind a segment S..E of a coast of N cells of
// 10 m, a time factor of 100 s/m (DD/DX = 10), the shoreline at 10 m at the
// start of the call and the breakwater line at 30 m.  run() first moves
// every cell by the transports as they stand, as the explicit update does.
struct Lee {
    Lee(int n, int s, int e) : N(n), S(s), E(e) {
        reset_state();
        a2dim.NCELL = n;
        a2spd.NX = n;
        a2spd.DX.fill(10.0f);
        DD.fill(100.0f);
        YOLD.fill(10.0);
        DBY.fill(99999.0);
        for (int k = s; k <= e; ++k) DBY(k) = 30.0;
    }
    void flow(r32 q) {
        for (int w = 1; w <= N + 1; ++w) Q(w) = q;
    }
    // The transport step's split at the segment's ends: d is taken out of
    // wall S (or put back into wall E+1 for a leftward d < 0).
    void split_left(r32 d) {
        Q(S) -= d;
        QDB(S) = d;
    }
    void split_right(r32 d) {
        Q(E + 1) -= d;
        QDB(E + 1) = d;
    }
    double trial(int K) const { return moved_shoreline(YOLD(K), DD(K), a2spd.DX(K), Q(K), Q(K + 1), QQ(K)); }
    void run(double marker = 0.0) {
        for (int K = 1; K <= N; ++K) a2spd.Y(K) = trial(K) + marker;
        q0.assign(N + 2, 0.0f);
        for (int w = 1; w <= N + 1; ++w) q0[w] = Q(w);
        YTEXP(ZBR, ZSC, DD, 0.0f, N, 1, S, E, QQ, a2spd.Y, YOLD, Q, LDG, DBY, QDB, a2spd.DX);
    }
    // Change of the transport of wall w in the call.
    double dq(int w) const { return static_cast<double>(Q(w)) - q0[w]; }
    // Sand of cells 1..N in transport units, sum of Y DX / DD.
    double sand() const {
        double s = 0.0;
        for (int K = 1; K <= N; ++K) s += a2spd.Y(K) * a2spd.DX(K) / DD(K);
        return s;
    }

    int N, S, E;
    CellArray DD;
    SourceArray QQ;
    CellArrayD YOLD, DBY;
    WallArray Q, QDB, ZBR, ZSC;
    WallCodes LDG;
    std::vector<r32> q0;
};

// Every cell of the coast sits where the final transports take it.
void expect_moved_by_final_transports(const Lee& lee) {
    for (int K = 1; K <= lee.N; ++K) EXPECT_EQ(a2spd.Y(K), lee.trial(K)) << "cell " << K;
}

TEST(BreakwaterSegment, DepositZonesAndThroughTransport) {
    // Segment 8..12 of 20 cells, d the transport split off.  Wall by wall
    // change of the transports: the deposit QADD grows toward the inflowing
    // end; what crosses the segment is spread over n = 3 cells beyond it
    // (a gap of 20 m over cells of 10 m).
    struct Case {
        const char* name;
        std::function<void(Lee&)> setup;
        std::vector<std::pair<int, double>> dq;  // walls with a change; every other wall keeps its transport
    };
    const double third = 1.0 / 3.0;
    const Case cases[] = {
        {"left inflow with room: the zone 8..10 gains d, d crosses, wall S carries the full rate",
         [](Lee& l) {
             l.flow(0.05f);
             l.split_left(0.02f);
         },
         {{8, 0.02}, {9, 0.02 * 2 * third + 0.02}, {10, 0.02 * third + 0.02}, {11, 0.02}, {12, 0.02}, {13, 0.02},
          {14, 0.02 * 2 * third}, {15, 0.02 * third}}},
        {"left inflow, room r = 0.012 < d: the zone gains r, 2d - r crosses",
         [](Lee& l) {
             l.flow(0.05f);
             l.split_left(0.02f);
             for (int K = 8; K <= 10; ++K) l.DBY(K) = 10.04;
         },
         {{8, 0.02}, {9, 0.008 + 0.028}, {10, 0.004 + 0.028}, {11, 0.028}, {12, 0.028}, {13, 0.028},
          {14, 0.028 * 2 * third}, {15, 0.028 * third}}},
        {"inflow at both ends: each zone gains its inflow, nothing crosses",
         [](Lee& l) {
             for (int w = 1; w <= 21; ++w) l.Q(w) = w <= 8 ? 0.04f : w >= 13 ? -0.04f : 0.0f;
             l.split_left(0.01f);
             l.split_right(-0.01f);
         },
         {{8, 0.01}, {9, 0.01 * 2 * third}, {10, 0.01 * third}, {12, -0.005}, {13, -0.01}}},
        {"an exposed groin on wall 10 ends the left zone at cell 9 and starts the right zone at cell 10",
         [](Lee& l) {
             for (int w = 1; w <= 21; ++w) l.Q(w) = w <= 8 ? 0.04f : w >= 13 ? -0.04f : 0.0f;
             l.split_left(0.01f);
             l.split_right(-0.01f);
             l.LDG(10) = 1;
         },
         {{8, 0.01}, {9, 0.005}, {11, -0.01 * third}, {12, -0.01 * 2 * third}, {13, -0.01}}},
        {"a code on wall E stops the right zone only",
         [](Lee& l) {
             for (int w = 1; w <= 21; ++w) l.Q(w) = w <= 8 ? 0.04f : w >= 13 ? -0.04f : 0.0f;
             l.split_left(0.01f);
             l.split_right(-0.01f);
             l.LDG(12) = -3;
         },
         {{8, 0.01}, {9, 0.01 * 2 * third}, {10, 0.01 * third}}},
        {"a code on wall S stops the left deposit: d crosses the segment alone",
         [](Lee& l) {
             l.flow(0.05f);
             l.split_left(0.02f);
             l.LDG(8) = 2;
         },
         {{9, 0.02}, {10, 0.02}, {11, 0.02}, {12, 0.02}, {13, 0.02}, {14, 0.02 * 2 * third}, {15, 0.02 * third}}},
        {"a wrong-signed split goes back to its wall",
         [](Lee& l) {
             l.flow(0.05f);
             l.split_left(-0.01f);
         },
         {{8, -0.01}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto lee = std::make_unique<Lee>(20, 8, 12);
        c.setup(*lee);
        lee->run();
        for (int w = 1; w <= 21; ++w) {
            double expected = 0.0;
            for (const auto& [wall, change] : c.dq) {
                if (wall == w) expected = change;
            }
            EXPECT_NEAR(lee->dq(w), expected, 2e-6) << "wall " << w;
        }
        expect_moved_by_final_transports(*lee);
        for (int K = 8; K <= 12; ++K) EXPECT_LE(a2spd.Y(K), lee->DBY(K) + 1e-5) << "cell " << K;
    }
}

TEST(BreakwaterSegment, WithoutSplitTransportOnlyTheRangeIsRecomputed) {
    // Nothing split off and every cell landward of its line: no transport
    // changes, and the cells from one before the left spreading range to
    // one beyond the right range are moved again from the start of the
    // call, dropping what else had moved them (0.001 m here).  The sweep has
    // moved cell 7 back before the left gap is measured (20 m: range 5..7);
    // cell 13 keeps its 0.001 (19.999 m: range 13..14).
    auto lee = std::make_unique<Lee>(20, 8, 12);
    lee->flow(0.01f);
    lee->run(0.001);
    for (int w = 1; w <= 21; ++w) EXPECT_EQ(lee->dq(w), 0.0) << "wall " << w;
    for (int K = 1; K <= 20; ++K) {
        const bool recomputed = K >= 4 && K <= 15;
        EXPECT_EQ(a2spd.Y(K), recomputed ? 10.0 : 10.001) << "cell " << K;
    }
}

TEST(BreakwaterSegment, ConvergenceCellOverTheLineHalvesBothWalls) {
    // Cell 10 fed from both sides, 1.2 from the left and 0.8 from the right:
    // with DD/DX = 0.2 it would end 0.2 m seaward of its line, whose room is
    // 1.0 against a transport difference of 2.0.
    auto lee = std::make_unique<Lee>(20, 8, 12);
    lee->DD.fill(2.0f);
    for (int K = 8; K <= 12; ++K) lee->DBY(K) = 10.2;
    lee->Q(10) = 1.2f;
    lee->Q(11) = -0.8f;
    ASSERT_NEAR(lee->trial(10), 10.4, 1e-6);
    lee->run();
    EXPECT_FLOAT_EQ(lee->Q(10), 0.6f);
    EXPECT_FLOAT_EQ(lee->Q(11), -0.4f);
    EXPECT_NEAR(a2spd.Y(10), 10.2, 1e-6);
    expect_moved_by_final_transports(*lee);
}

TEST(BreakwaterSegment, CellLeftSeawardByALaterCutIsHeldOnItsLine) {
    // Segment 3..7 with a room of 0.01 per cell.  Cell 5, fed from both
    // sides, is scaled to its room; the divergence cell 6 and cell 7 are
    // then cut from the right, which turns wall 6 round, and cell 5 would end
    // 0.05 m seaward of its line.  It is held there: its excess of 0.005
    // leaves through both end walls, three walls away on either side.
    auto lee = std::make_unique<Lee>(10, 3, 7);
    for (int K = 3; K <= 7; ++K) lee->DBY(K) = 10.1;
    lee->Q(5) = 0.02f;
    lee->Q(6) = -0.02f;
    lee->Q(7) = 0.03f;
    lee->Q(8) = -0.03f;
    lee->run();
    const double expected[] = {0.0, 0.0, -0.0025, -0.0025, 0.0025, -0.0075, -0.0175, -0.0275, 0.0, 0.0, 0.0};
    for (int w = 1; w <= 11; ++w) EXPECT_NEAR(lee->Q(w), expected[w - 1], 1e-7) << "wall " << w;
    const double shoreline[] = {10.0, 9.95, 10.1, 10.1, 10.1};  // cells 3..7
    for (int K = 3; K <= 7; ++K) EXPECT_NEAR(a2spd.Y(K), shoreline[K - 3], 1e-5) << "cell " << K;
    expect_moved_by_final_transports(*lee);
}

TEST(BreakwaterSegment, SpreadingBeyondTheSegment) {
    struct Case {
        const char* name;
        int N, S, E;
        std::function<void(Lee&)> setup;
        std::vector<std::pair<int, double>> dq;
    };
    const Case cases[] = {
        {"a negative gap puts the whole through-transport into the next cell", 20, 8, 12,
         [](Lee& l) {
             l.flow(0.05f);
             l.split_left(0.02f);
             l.YOLD(13) = 40.0;  // seaward of the line at 30
         },
         {{8, 0.02}, {9, 0.02 * 2.0 / 3.0 + 0.02}, {10, 0.02 / 3.0 + 0.02}, {11, 0.02}, {12, 0.02}, {13, 0.02}}},
        {"an exposed groin ends the right range at the cell beyond it", 20, 8, 12,
         [](Lee& l) {
             l.flow(0.05f);
             l.split_left(0.02f);
             l.LDG(14) = -1;
         },
         {{8, 0.02}, {9, 0.02 * 2.0 / 3.0 + 0.02}, {10, 0.02 / 3.0 + 0.02}, {11, 0.02}, {12, 0.02}, {13, 0.02},
          {14, 0.01}}},
        {"right inflow: zone 11..12, and the left range 5..7 of a 20 m gap", 20, 8, 12,
         [](Lee& l) {
             l.flow(-0.05f);
             l.split_right(-0.02f);
         },
         {{6, -0.02 / 3.0}, {7, -0.02 * 2.0 / 3.0}, {8, -0.02}, {9, -0.02}, {10, -0.02}, {11, -0.02},
          {12, -0.01 - 0.02}, {13, -0.02}}},
        {"a left range reaching cell 1 spreads nothing: cell S-1 takes it all", 20, 4, 8,
         [](Lee& l) {
             l.flow(-0.05f);
             l.split_right(-0.02f);
         },
         {{4, -0.02}, {5, -0.02}, {6, -0.02}, {7, -0.02}, {8, -0.01 - 0.02}, {9, -0.02}}},
        {"a segment at cell 1: the through-transport leaves through wall 1", 20, 1, 5,
         [](Lee& l) {
             l.flow(-0.05f);
             l.split_right(-0.02f);
         },
         {{1, -0.02}, {2, -0.02}, {3, -0.02}, {4, -0.02}, {5, -0.01 - 0.02}, {6, -0.02}}},
        {"a segment at cell N: nothing is spread to the right", 20, 16, 20,
         [](Lee& l) {
             l.flow(0.05f);
             l.split_left(0.02f);
         },
         {{16, 0.02}, {17, 0.02 * 2.0 / 3.0 + 0.02}, {18, 0.02 / 3.0 + 0.02}, {19, 0.02}, {20, 0.02}, {21, 0.02}}},
        {"a one-cell segment at cell N fed from the left ends its stretch there", 20, 20, 20,
         [](Lee& l) {
             l.flow(0.05f);
             l.split_left(0.02f);
         },
         {{20, 0.02}, {21, 0.02}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto lee = std::make_unique<Lee>(c.N, c.S, c.E);
        c.setup(*lee);
        // Beyond the grid: never read as a cell, never written.
        a2spd.Y(c.N + 1) = -1.0;
        lee->run();
        EXPECT_EQ(a2spd.Y(c.N + 1), -1.0);
        EXPECT_EQ(lee->Q(c.N + 2), 0.0f);
        for (int w = 1; w <= c.N + 1; ++w) {
            double expected = 0.0;
            for (const auto& [wall, change] : c.dq) {
                if (wall == w) expected = change;
            }
            EXPECT_NEAR(lee->dq(w), expected, 2e-6) << "wall " << w;
        }
        expect_moved_by_final_transports(*lee);
    }
}

TEST(BreakwaterSegment, SegmentAtTheLastCellOfAFullGrid) {
    // With 4000 cells a cell or wall beyond the grid lies outside the arrays.
    for (const int S : {3996, 4000}) {
        SCOPED_TRACE(::testing::Message() << "segment " << S << "..4000");
        auto lee = std::make_unique<Lee>(MAXCELL, S, MAXCELL);
        lee->flow(0.05f);
        lee->split_left(0.02f);
        lee->run();
        EXPECT_NEAR(lee->dq(MAXWALL), 0.02, 2e-6);
        EXPECT_LE(a2spd.Y(MAXCELL), 30.0);
    }
}

TEST(BreakwaterSegment, RandomSegmentsConserveSandAndStayBehindTheLine) {
    // Random coasts, segments (at the model ends too), groins, splits of
    // either sign and sources.  Every cell ends where the final transports
    // take it from the start of the call, the sand of the coast changes only
    // by what the call changed at the two model ends, and no cell of the
    // segment ends seaward of its line by more than rounding.
    std::mt19937 rng(2024);
    auto uni = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
    auto unf = [&](double lo, double hi) { return static_cast<r32>(uni(lo, hi)); };
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    int limited = 0;
    for (int trial = 0; trial < 400; ++trial) {
        const int N = pick(1, 40);
        const int S = pick(1, N);
        const int E = std::min(N, S + pick(0, 12));
        const bool sources = trial % 3 == 0;
        SCOPED_TRACE(::testing::Message() << "trial " << trial << " N " << N << " segment " << S << ".." << E);
        auto lee = std::make_unique<Lee>(N, S, E);
        for (int K = 1; K <= N; ++K) {
            a2spd.DX(K) = unf(5.0, 60.0);
            lee->DD(K) = unf(50.0, 3000.0);
            lee->YOLD(K) = uni(0.0, 100.0);
            if (K >= S && K <= E) lee->DBY(K) = lee->YOLD(K) + (pick(0, 5) == 0 ? 0.0 : uni(0.0, 2.0));
            if (sources && pick(0, 3) == 0) lee->QQ(K) = uni(-2e-4, 2e-4);
        }
        for (int w = 1; w <= N + 1; ++w) {
            lee->Q(w) = pick(0, 6) == 0 ? 0.0f : unf(-0.05, 0.05);
            if (pick(0, 7) == 0) lee->LDG(w) = std::vector<int>{1, 3, -1, 2, 4, -3}[pick(0, 5)];
        }
        lee->split_left(pick(0, 4) == 0 ? 0.0f : unf(-0.005, 0.02));
        lee->split_right(pick(0, 4) == 0 ? 0.0f : unf(-0.02, 0.005));

        const double moved_before = [&] {
            for (int K = 1; K <= N; ++K) a2spd.Y(K) = lee->trial(K);
            return lee->sand();
        }();
        lee->run();
        expect_moved_by_final_transports(*lee);
        const double ends = lee->dq(1) - lee->dq(N + 1);
        double scale = 1e-3;
        for (int K = 1; K <= N; ++K) scale += std::fabs(a2spd.Y(K) - lee->YOLD(K)) * a2spd.DX(K) / lee->DD(K);
        EXPECT_NEAR(lee->sand() - moved_before, ends, 1e-5 * scale);
        // The segment holds what its end walls and sources brought in.
        double gained = 0.0, brought = static_cast<double>(lee->Q(S)) - lee->Q(E + 1);
        for (int K = S; K <= E; ++K) {
            gained += (a2spd.Y(K) - lee->YOLD(K)) * a2spd.DX(K) / lee->DD(K);
            brought += a2spd.DX(K) * lee->QQ(K);
        }
        EXPECT_NEAR(gained, brought, 1e-5 * scale);
        for (int K = S; K <= E; ++K) {
            EXPECT_LE(a2spd.Y(K), lee->DBY(K) + 1e-4) << "cell " << K;
            if (std::fabs(a2spd.Y(K) - lee->DBY(K)) < 1e-4) ++limited;
        }
    }
    EXPECT_GT(limited, 100);  // the limit was met often enough to mean something
}

// A coast of 40 cells with one breakwater line 50 m seaward of the
// shoreline in front of cells 15..24 and waves from the left at 0.3 rad.
struct LeeCoast {
    explicit LeeCoast(const std::vector<std::pair<int, int>>& stretches) : coast(std::make_unique<Coast>(40)) {
        coast->ZBTOT.fill(0.3f);
        auto& spd = a2spd;
        spd.NDB = static_cast<i32>(stretches.size());
        int k = 0;
        for (const auto& [first, last] : stretches) {
            ++k;
            spd.IXDBTP(1, k) = first;
            spd.IXDBTP(2, k) = last;
            for (int I = first; I <= last; ++I) {
                spd.LDB(I) = 1;
                coast->DBY(I) = 150.0;
            }
        }
        // Lower waves in the lee.
        for (int w = 16; w <= 24; ++w) coast->HBTOT(w) = 0.3f;
    }
    std::unique_ptr<Coast> coast;
};

TEST(BreakwaterSegment, WithinTheTransportStep) {
    // The shadow edge at wall 15 splits transport off, the segment takes it,
    // and the step as a whole conserves sand; two touching breakwaters are
    // one segment and give the same step as one long breakwater.
    LeeCoast one({{15, 24}});
    const double before = Coast::volume(40);
    one.coast->transe();
    EXPECT_GT(a2spd.QDB(15), 0.0f);
    const double ddt = 3600.0;
    const double crossed = ddt * (static_cast<double>(one.coast->Q(1)) - one.coast->Q(41));
    double scale = 0.0;
    for (int K = 1; K <= 40; ++K) scale += 100.0 * std::fabs(a2spd.Y(K) - 100.0);
    ASSERT_GT(scale, 0.0);
    EXPECT_NEAR(Coast::volume(40) - before, crossed, 1e-6 * scale);
    std::vector<double> y1;
    std::vector<r32> q1;
    for (int K = 1; K <= 40; ++K) y1.push_back(a2spd.Y(K));
    for (int w = 1; w <= 41; ++w) q1.push_back(one.coast->Q(w));
    for (int K = 15; K <= 24; ++K) EXPECT_LE(a2spd.Y(K), 150.0);
    // The beach grows where the full transport enters the lee.
    EXPECT_GT(a2spd.Y(15), 100.0);

    LeeCoast two({{15, 19}, {20, 24}});
    two.coast->transe();
    for (int K = 1; K <= 40; ++K) EXPECT_EQ(a2spd.Y(K), y1[K - 1]) << "cell " << K;
    for (int w = 1; w <= 41; ++w) EXPECT_EQ(two.coast->Q(w), q1[w - 1]) << "wall " << w;

    // Two stretches that do not touch are two segments: a different step.
    LeeCoast apart({{15, 18}, {20, 24}});
    apart.coast->transe();
    bool differs = false;
    for (int K = 1; K <= 40; ++K) differs = differs || a2spd.Y(K) != y1[K - 1];
    EXPECT_TRUE(differs);
}

}  // namespace
}  // namespace shorvex
