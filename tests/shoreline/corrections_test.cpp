// Corrections of the open-beach rate: groin pass factors, the split at the
// shadow edge of a detached breakwater, the high-angle limit in both
// directions, the model ends, inlet edges and the reported transport, and the
// smoothing of release 1.1.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "state/structure_codes.hpp"
#include "tests/shoreline/coast.hpp"

namespace shorvex {
namespace {

using testing::Coast;
using testing::Field;
using testing::FieldOptions;
using testing::UseRelease;

// Uniform oblique waves: every wall carries the same open-beach rate.
std::unique_ptr<Coast> oblique_coast(int n, r32 angle) {
    auto c = std::make_unique<Coast>(n);
    c->ZBTOT.fill(angle);
    return c;
}

TEST(GroinPass, ExposedGroinsPassTheirShareBuriedOnesEverything) {
    struct Case {
        int code;
        r32 pass;
        bool exposed;
    };
    const Case cases[] = {{1, 0.4f, true},   {3, 0.4f, true},  {-1, 0.4f, true},  {-3, 0.4f, true},
                          {1, 0.0f, true},   {-1, 0.0f, true}, {4, 0.4f, false},  {2, 0.4f, false},
                          {-2, 0.4f, false}, {4, 0.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "code " << c.code << " pass " << c.pass);
        auto coast = oblique_coast(8, 0.3f);
        coast->rates();
        const r32 open = coast->Q(5);
        coast->groins({5}, {c.code}, {c.pass});
        coast->rates();
        EXPECT_EQ(coast->Q(5), c.exposed ? c.pass * open : open);
        EXPECT_EQ(coast->Q(4), open);
        EXPECT_EQ(coast->Q(6), open);
    }
}

TEST(GroinPass, TheWalkAlongTheWallsStopsAtAGroinNotBeyondTheLastOne) {
    // The merged list names wall 5 twice: the first groin on it acts, and the
    // walk stops there, so that the groin on wall 8 after it acts neither.
    auto coast = oblique_coast(10, 0.3f);
    coast->rates();
    const r32 open = coast->Q(5);
    coast->groins({3, 5, 5, 8}, {1, 1, 1, 1}, {0.5f, 0.25f, 0.75f, 0.125f});
    coast->rates();
    EXPECT_EQ(coast->Q(3), 0.5f * open);
    EXPECT_EQ(coast->Q(5), 0.25f * open);
    EXPECT_EQ(coast->Q(8), open);
}

TEST(GroinPass, EachGroinUsesItsOwnFactorAlsoBelowTheRange) {
    auto coast = oblique_coast(10, 0.3f);
    coast->rates();
    const r32 open = coast->Q(5);
    coast->groins({3, 6, 9}, {1, -1, 3}, {0.5f, 0.25f, 0.75f});
    coast->rates();
    EXPECT_EQ(coast->Q(3), 0.5f * open);
    EXPECT_EQ(coast->Q(6), 0.25f * open);
    EXPECT_EQ(coast->Q(9), 0.75f * open);
    // The groin on wall 3 lies below the range; the pointer still passes it.
    coast->ISTART = 4;
    coast->rates();
    EXPECT_EQ(coast->Q(3), 0.0f);
    EXPECT_EQ(coast->Q(6), 0.25f * open);
    EXPECT_EQ(coast->Q(9), 0.75f * open);
}

TEST(BreakwaterEdge, HalfOfThePassingTransportGoesIntoTheShadow) {
    // A breakwater over cells 4..6 (left end wall 4, right end wall 7), the
    // shoreline at 100, A = 0.1, Hb = 1 so that DLT = 1.27 / 0.78.
    const r32 DLT = 1.27f / 0.78f;
    struct Case {
        std::string name;
        r32 angle;       // breaking angle: > 0 drives sand rightward, into the left end
        int code;        // LDB of the breakwater cells
        double line;     // breakwater line
        r32 hb;          // breaking height
        double pass;     // expected passing fraction
        int wall;        // end wall that splits
    };
    const r32 wbw = 20.0f;
    const double mid = 1.0 - 0.1f * std::pow(wbw, 0.667f) / DLT;
    const std::vector<Case> cases = {
        {"line landward of the shoreline", 0.3f, 1, 99.0, 1.0f, 1.0, 4},
        {"attached breakwater", 0.3f, -1, 99.0, 1.0f, 1.0, 4},
        {"right end, line landward", -0.3f, 1, 99.0, 1.0f, 1.0, 7},
        {"line 20 m seaward", 0.3f, 1, 120.0, 1.0f, mid, 4},
        {"right end, line 20 m seaward", -0.3f, -1, 120.0, 1.0f, mid, 7},
        {"deep water at the line", 0.3f, 1, 200.0, 1.0f, 0.0, 4},
        {"low waves", 0.3f, 1, 99.0, 0.005f, 0.0, 4},
        {"transport away from the left end", -0.3f, 1, 99.0, 1.0f, 0.0, 4},
        {"transport away from the right end", 0.3f, 1, 99.0, 1.0f, 0.0, 7},
        {"buried breakwater", 0.3f, -2, 99.0, 1.0f, 0.0, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto coast = oblique_coast(9, c.angle);
        coast->HBTOT.fill(c.hb);
        coast->rates();
        const r32 open = coast->Q(c.wall);
        for (int cell = 4; cell <= 6; ++cell) {
            a2spd.LDB(cell) = c.code;
            coast->DBY(cell) = c.line;
        }
        coast->rates();
        EXPECT_NEAR(a2spd.QDB(c.wall), 0.5 * c.pass * open, 1e-6 * std::fabs(open));
        EXPECT_NEAR(coast->Q(c.wall), (1.0 - 0.5 * c.pass) * open, 1e-6 * std::fabs(open));
        // Transport toward one end runs away from the other.
        if (c.pass > 0.0) {
            const int other = c.wall == 4 ? 7 : 4;
            EXPECT_EQ(a2spd.QDB(other), 0.0f);
            EXPECT_EQ(coast->Q(other), open);
        }
    }
}

// The split measures the depth at the breakwater line on the profile alone:
// a water level of the record, which deepens a groin's tip, leaves it as it
// is.  The breakwater of the test above, its line 20 m seaward.
TEST(BreakwaterEdge, TheWaterLevelOfTheRecordLeavesTheSplitAlone) {
    const double DLT = 1.27 / 0.78;
    const double pass = 1.0 - 0.1 * std::pow(20.0, 0.667) / DLT;
    for (const r32 level : {0.0f, 0.5f, -0.5f}) {
        SCOPED_TRACE(level);
        auto coast = oblique_coast(9, 0.3f);
        coast->HBTOT.fill(1.0f);
        a2dwl.NWL = 1;
        a2dwl.IWL = 2;
        a2dwl.DLTDEPDB(1) = level;
        ASSERT_EQ(record_water_level(), level);
        coast->rates();
        const r32 open = coast->Q(4);
        for (int cell = 4; cell <= 6; ++cell) {
            a2spd.LDB(cell) = ldb::OFFSHORE;
            coast->DBY(cell) = 120.0;
        }
        coast->rates();
        a2dwl.DLTDEPDB.clear();
        a2dwl.NWL = 0;
        EXPECT_NEAR(a2spd.QDB(4), 0.5 * pass * open, 1e-6 * std::fabs(open));
    }
}

TEST(BreakwaterEdge, TheWallsBesideTheEndCellsSplitAndTheEndWallsNever) {
    // A breakwater over cells 2..8 of 9 ends on walls 2 and 9, next to the
    // end cells; one over every cell has no end between two cells.
    struct Case {
        int first, last;  // breakwater cells
        r32 angle;
        int wall;         // wall that splits, 0 for none
    };
    const Case cases[] = {{2, 8, 0.3f, 2}, {2, 8, -0.3f, 9}, {1, 9, 0.3f, 0}, {1, 9, -0.3f, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "cells " << c.first << ".." << c.last << " angle " << c.angle);
        auto coast = oblique_coast(9, c.angle);
        coast->rates();
        std::vector<r32> open(11, 0.0f);
        for (int w = 1; w <= 10; ++w) open[w] = coast->Q(w);
        for (int cell = c.first; cell <= c.last; ++cell) {
            a2spd.LDB(cell) = 1;
            coast->DBY(cell) = 99.0;
        }
        coast->rates();
        for (int w = 1; w <= 10; ++w) {
            EXPECT_EQ(a2spd.QDB(w), w == c.wall ? 0.5f * open[w] : 0.0f) << "wall " << w;
        }
    }
}

TEST(BreakwaterEdge, ExposedDiffractingGroinOnTheEndWallSplitsNothing) {
    for (int code : {1, 3}) {
        auto coast = oblique_coast(9, 0.3f);
        for (int cell = 4; cell <= 6; ++cell) {
            a2spd.LDB(cell) = 1;
            coast->DBY(cell) = 99.0;
        }
        coast->LDG(4) = code;
        coast->rates();
        EXPECT_EQ(a2spd.QDB(4), 0.0f) << "code " << code;
    }
}

TEST(HighAngle, BeyondNinetyDegreesTheWallCarriesMoreThanItsUpdriftNeighbour) {
    // Walls 4 and 5 break at more than 90 degrees to the shoreline one way,
    // wall 9 the other way: each takes 1.1 times the wall it is fed from,
    // already corrected, and on an exposed groin 1.1 times its pass factor.
    auto coast = std::make_unique<Coast>(12);
    for (int w = 1; w <= 13; ++w) coast->ZBTOT(w) = 0.1f + 0.02f * static_cast<r32>(w);
    coast->ZBTOT(4) = 2.0f;
    coast->ZBTOT(5) = 1.7f;
    coast->ZBTOT(9) = -1.8f;
    coast->ZBTOT(10) = -0.4f;
    coast->rates();
    EXPECT_EQ(coast->Q(4), 1.1f * coast->Q(3));
    EXPECT_EQ(coast->Q(5), 1.1f * coast->Q(4));
    EXPECT_EQ(coast->Q(9), 1.1f * coast->Q(10));
    EXPECT_LT(coast->Q(10), 0.0f);

    // A groin on wall 4 passing half: an exposed one, whichever its kind,
    // scales the factor by its pass factor; every other state leaves 1.1.
    const r32 q3 = coast->Q(3);
    const std::pair<int, r32> groin_factors[] = {{1, 1.1f * 0.5f}, {-1, 1.1f * 0.5f}, {3, 1.1f},
                                                 {-3, 1.1f},       {4, 1.1f},         {-2, 1.1f}};
    for (const auto& [code, factor] : groin_factors) {
        coast->groins({4}, {code}, {0.5f});
        coast->rates();
        EXPECT_EQ(coast->Q(4), factor * q3) << "groin code " << code;
    }

    // Wall 1 has no up-drift neighbour and wall N+1 no down-drift one: they
    // keep their own rate, KAP1N Hb^2 Cg sin(2 alpha).
    coast->groins({}, {}, {});
    coast->ZBTOT(1) = 2.0f;
    coast->ZBTOT(13) = -2.0f;
    coast->rates();
    const double k = 0.5f * testing::KAP_PER_K * 3.0;
    EXPECT_NEAR(coast->Q(1), k * std::sin(4.0), 2e-6 * k);
    EXPECT_NEAR(coast->Q(13), k * std::sin(-4.0), 2e-6 * k);
}

TEST(HighAngle, TheLimitBeginsJustBeyondNinetyDegrees) {
    // Wall 4 breaks at the first angle beyond 90 degrees to the shoreline and
    // wall 5 at 90 degrees itself; walls 8 and 7 the same the other way.
    auto coast = oblique_coast(11, 0.3f);
    const r32 right = a2dim.PI / 2.0f;
    const r32 beyond = std::nextafter(right, 4.0f);
    coast->ZBTOT(4) = beyond;
    coast->ZBTOT(5) = right;
    coast->ZBTOT(9) = -0.3f;
    coast->ZBTOT(10) = -0.3f;
    coast->ZBTOT(11) = -0.3f;
    coast->ZBTOT(12) = -0.3f;
    coast->ZBTOT(8) = -beyond;
    coast->ZBTOT(7) = -right;
    coast->rates();
    EXPECT_EQ(coast->Q(4), 1.1f * coast->Q(3));
    EXPECT_EQ(coast->Q(8), 1.1f * coast->Q(9));
    // At 90 degrees a wall keeps its open-beach rate, KAP1N Hb^2 Cg
    // sin(2 alpha) with Hb = 1 and Cg = 3: next to nothing.
    const double k = 0.5f * testing::KAP_PER_K * 3.0;
    EXPECT_NEAR(coast->Q(5), k * std::sin(2.0 * right), 1e-6 * k);
    EXPECT_NEAR(coast->Q(7), k * std::sin(-2.0 * right), 1e-6 * k);
    EXPECT_GT(std::fabs(coast->Q(4)), 0.1 * k);
}

TEST(HighAngle, MirroredCoastCarriesMirroredTransport) {
    // Shoreline, angles, heights, coefficients, groins, currents and ends
    // mirrored: the transport of wall I comes back with the opposite sign at
    // wall N+2-I, and every cell moves as its mirror image did.
    std::mt19937 rng(20240611);
    FieldOptions opt;
    opt.uniform_dx = true;
    for (int trial = 0; trial < 40; ++trial) {
        const int n = std::uniform_int_distribution<int>(4, 30)(rng);
        const Field f = testing::random_field(rng, n, opt);
        const Field m = f.mirrored();
        SCOPED_TRACE(::testing::Message() << "trial " << trial << " N " << n);

        auto run = [n](const Field& field, std::vector<r32>& q, std::vector<double>& dy) {
            auto coast = std::make_unique<Coast>(n);
            field.apply(*coast);
            coast->transe();
            q.assign(n + 2, 0.0f);
            dy.assign(n + 1, 0.0);
            for (int w = 1; w <= n + 1; ++w) q[w] = coast->Q(w);
            for (int i = 1; i <= n; ++i) dy[i] = a2spd.Y(i) - field.y[i];
        };
        std::vector<r32> q, qm;
        std::vector<double> dy, dym;
        run(f, q, dy);
        run(m, qm, dym);
        for (int w = 1; w <= n + 1; ++w) EXPECT_EQ(qm[n + 2 - w], -q[w]) << "wall " << w;
        for (int i = 1; i <= n; ++i) EXPECT_EQ(dym[n + 1 - i], dy[i]) << "cell " << i;
    }
}

// The corrections visit only the walls the marking finds a correction may
// change.  Visiting every wall must give the same rates to the bit, on coasts
// drawn at random with groins in every state, breakwaters beginning and
// ending anywhere (groins on some of their end walls, lines on both sides of
// the shoreline), waves at high angles both ways and transport ranges that
// stop short of the ends: a wall the marking misses shows here.
TEST(MarkedWalls, VisitingEveryWallGivesTheSameRatesToTheBit) {
    std::mt19937 rng(20250301);
    auto uni = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    auto bits = [](r32 v) { return std::bit_cast<std::uint32_t>(v); };
    // How often each correction changed a wall, over all trials.
    int by_groin = 0, by_breakwater = 0, by_high_angle = 0;
    for (int trial = 0; trial < 200; ++trial) {
        const int n = pick(4, 40);
        const Field f = testing::random_field(rng, n, FieldOptions{});
        SCOPED_TRACE(::testing::Message() << "trial " << trial << " N " << n);
        std::vector<int> ldb(n + 1, 0);
        std::vector<double> line(n + 1, 99999.0);
        static const int codes[] = {0, 0, 0, 1, -1, -2, -2};
        for (int i = 1; i <= n; ++i) {
            ldb[i] = i > 1 && pick(0, 2) > 0 ? ldb[i - 1] : codes[pick(0, 6)];
            line[i] = f.y[i] + uni(-30.0, 30.0);
        }
        const int istart = pick(0, 3) == 0 ? pick(1, 3) : 1;
        const int istop = pick(0, 3) == 0 ? pick(std::max(istart, n - 2), n + 1) : n + 1;
        auto run = [&](CorrectedWalls walls, std::vector<r32>& q, std::vector<r32>& qdb) {
            auto coast = std::make_unique<Coast>(n);
            f.apply(*coast);
            for (int i = 1; i <= n; ++i) {
                a2spd.LDB(i) = ldb[i];
                coast->DBY(i) = line[i];
            }
            coast->ISTART = istart;
            coast->ISTOP = istop;
            coast->rates(walls);
            q.assign(n + 2, 0.0f);
            qdb.assign(n + 2, 0.0f);
            for (int w = 1; w <= n + 1; ++w) {
                q[w] = coast->Q(w);
                qdb[w] = a2spd.QDB(w);
            }
        };
        std::vector<r32> q, qdb, q_every, qdb_every;
        run(CorrectedWalls::Marked, q, qdb);
        run(CorrectedWalls::Every, q_every, qdb_every);
        for (int w = 1; w <= n + 1; ++w) {
            EXPECT_EQ(bits(q[w]), bits(q_every[w])) << "wall " << w << ": " << q[w] << " against " << q_every[w];
            EXPECT_EQ(bits(qdb[w]), bits(qdb_every[w])) << "wall " << w;
            if (qdb[w] != 0.0f) ++by_breakwater;
        }
        for (const auto& [w, code] : f.groin) by_groin += w >= istart && w <= istop && code != 2 && code != 4;
        for (int w = istart; w <= std::min(istop, n + 1); ++w) by_high_angle += std::fabs(f.zb[w] - f.zsc[w]) > 1.6f;
    }
    // The coasts exercised every correction.
    EXPECT_GT(by_groin, 100);
    EXPECT_GT(by_breakwater, 100);
    EXPECT_GT(by_high_angle, 100);
}

TEST(ModelEnds, PinnedEndsHoldTheEndCells) {
    auto coast = std::make_unique<Coast>(6);
    for (int w = 1; w <= 7; ++w) coast->ZBTOT(w) = 0.1f * static_cast<r32>(w) - 0.35f;
    coast->transe();
    EXPECT_EQ(coast->Q(1), coast->Q(2));
    EXPECT_EQ(coast->Q(7), coast->Q(6));
    EXPECT_EQ(a2spd.Y(1), 100.0);
    EXPECT_EQ(a2spd.Y(6), 100.0);
    EXPECT_NE(a2spd.Y(3), 100.0);
}

TEST(ModelEnds, MovingEndsMoveTheEndCellsByTheirDistance) {
    for (const auto& [yc1, ycn] : {std::pair{0.05f, -0.02f}, std::pair{-0.03f, 0.07f}}) {
        auto coast = std::make_unique<Coast>(6);
        for (int w = 1; w <= 7; ++w) coast->ZBTOT(w) = 0.1f * static_cast<r32>(w) - 0.35f;
        coast->YC1 = yc1;
        coast->YCN = ycn;
        coast->transe();
        EXPECT_NEAR(a2spd.Y(1) - 100.0, yc1, 1e-6);
        EXPECT_NEAR(a2spd.Y(6) - 100.0, ycn, 1e-6);
    }
}

TEST(ModelEnds, PrescribedTransportsWinAndGroinsKeepTheirRate) {
    auto coast = oblique_coast(6, 0.3f);
    coast->rates();
    const r32 open = coast->Q(2);
    coast->INEST1 = 1;
    coast->INESTN = 1;
    coast->QNEST1 = 0.123f;
    coast->QNESTN = -0.045f;
    coast->YC1 = 0.5f;
    coast->transe();
    EXPECT_EQ(coast->Q(1), 0.123f);
    EXPECT_EQ(coast->Q(7), -0.045f);

    coast->INEST1 = 0;
    coast->INESTN = 0;
    coast->BC1 = 0;
    coast->BCN = 0;
    coast->groins({1, 7}, {1, 1}, {0.5f, 0.25f});
    coast->transe();
    EXPECT_EQ(coast->Q(1), 0.5f * open);
    EXPECT_EQ(coast->Q(7), 0.25f * open);
}

TEST(InletEdges, FedSidesTakeTheNeighbourUnlessAnExposedGroinStands) {
    struct Case {
        r32 outer;  // transport at the wall beyond the edge
        int code;   // groin code of the edge wall
        bool fed;
        r32 edge;   // edge wall afterwards (the edge held 0.7 before)
    };
    const Case cases[] = {{0.2f, 0, true, 0.2f},  {0.2f, 4, true, 0.2f},  {0.2f, 1, true, 0.7f},
                          {0.2f, -2, true, 0.7f}, {0.0f, 0, false, 0.0f}, {-0.2f, 0, false, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "outer " << c.outer << " code " << c.code);
        auto coast = std::make_unique<Coast>(10);
        // Left side of inlet cells 4..6: wall 4 fed from wall 3.
        coast->Q(3) = c.outer;
        coast->Q(4) = 0.7f;
        coast->LDG(4) = c.code;
        EXPECT_EQ(inlet_left_edge(coast->Q, coast->LDG, 4), c.fed);
        EXPECT_EQ(coast->Q(4), c.edge);
        // Right side: wall 7 fed from wall 8, mirrored.
        coast->Q(8) = -c.outer;
        coast->Q(7) = -0.7f;
        coast->LDG(7) = c.code;
        EXPECT_EQ(inlet_right_edge(coast->Q, coast->LDG, 6), c.fed);
        EXPECT_EQ(coast->Q(7), -c.edge);
    }
}

TEST(ReportedTransport, InletEdgesReportNothingAndThePartsAddUp) {
    auto coast = std::make_unique<Coast>(12);
    for (int w = 1; w <= 13; ++w) coast->ZBTOT(w) = 0.08f * static_cast<r32>(w) - 0.5f;
    coast->ZBTOT(12) = 0.0f;
    a2spd.IINLSW = 1;
    a2spd.NINL = 1;
    a2spd.IINLS(1) = 5;
    a2spd.IINLE(1) = 7;
    for (int cell = 5; cell <= 7; ++cell) a2spd.LINL(cell) = 1;
    coast->transe();
    EXPECT_EQ(coast->Q(5), 0.0f);
    EXPECT_EQ(coast->Q(8), 0.0f);
    EXPECT_EQ(coast->Q(4), coast->Q(3));
    EXPECT_EQ(coast->Q(9), coast->Q(10));
    for (int cell = 5; cell <= 7; ++cell) EXPECT_EQ(a2spd.Y(cell), 100.0) << "cell " << cell;
    for (int w = 1; w <= 13; ++w) {
        const r32 q = coast->Q(w);
        EXPECT_EQ(coast->QRSUM(w), q > 0.0f ? q : 0.0f) << "wall " << w;
        EXPECT_EQ(coast->QLSUM(w), q > 0.0f ? 0.0f : q) << "wall " << w;
        EXPECT_EQ(coast->QGSUM(w), std::fabs(q)) << "wall " << w;
    }
    // The sums hold this call only.
    coast->transe();
    EXPECT_EQ(coast->QGSUM(2), std::fabs(coast->Q(2)));
}

TEST(Release11Smoothing, SweepsAroundWallsOfNearZeroTransport) {
    struct Case {
        std::string name;
        int n;
        std::vector<std::pair<int, r32>> set;  // walls changed from Q(I) = I
        std::vector<std::pair<int, r32>> expect;  // walls other than Q(I) = I afterwards
    };
    const std::vector<Case> cases = {
        {"one zero wall",
         10,
         {{6, 0.0f}},
         {{2, 1.25f}, {3, 2.25f}, {4, 3.25f}, {5, 4.25f}, {6, 0.0f}, {7, 7.75f}, {8, 8.75f}}},
        {"left sweep stops at a small wall",
         10,
         {{3, -1.0f}, {5, 0.0f}},
         {{2, 1.25f}, {3, -1.0f}, {4, -0.5f}, {5, 0.0f}, {6, 6.75f}, {7, 7.75f}, {8, 8.75f}}},
        {"eleven walls to the left, ten to the right",
         30,
         {{14, 0.0f}},
         {{3, 2.25f},   {4, 3.25f},   {5, 4.25f},   {6, 5.25f},   {7, 6.25f},   {8, 7.25f},   {9, 8.25f},
          {10, 9.25f},  {11, 10.25f}, {12, 11.25f}, {13, 12.25f}, {14, 0.0f},   {15, 15.75f}, {16, 16.75f},
          {17, 17.75f}, {18, 18.75f}, {19, 19.75f}, {20, 20.75f}, {21, 21.75f}, {22, 22.75f}, {23, 23.75f},
          {24, 24.75f}}},
        {"not beyond wall N-2", 30, {{25, 0.0f}}, {{14, 13.25f}, {15, 14.25f}, {16, 15.25f}, {17, 16.25f},
                                                   {18, 17.25f}, {19, 18.25f}, {20, 19.25f}, {21, 20.25f},
                                                   {22, 21.25f}, {23, 22.25f}, {24, 23.25f}, {25, 0.0f},
                                                   {26, 26.75f}, {27, 27.75f}, {28, 28.75f}}},
        {"1e-6 is not small", 10, {{6, 1e-6f}}, {{6, 1e-6f}}},
        {"just below 1e-6 is", 10, {{6, 0.99e-6f}}, {{2, 1.25f}, {3, 2.25f}, {4, 3.25f}, {5, 4.25f}, {6, 0.99e-6f},
                                                     {7, 7.75f}, {8, 8.75f}}},
        {"walls 2 and N never start a sweep", 10, {{2, 0.0f}, {10, 0.0f}}, {{2, 0.0f}, {10, 0.0f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WallArray Q;
        for (int w = 1; w <= c.n + 1; ++w) Q(w) = static_cast<r32>(w);
        for (const auto& [w, v] : c.set) Q(w) = v;
        WallArray expected;
        for (int w = 1; w <= c.n + 1; ++w) expected(w) = static_cast<r32>(w);
        for (const auto& [w, v] : c.expect) expected(w) = v;
        smooth_release11(Q, c.n);
        for (int w = 1; w <= c.n + 1; ++w) EXPECT_EQ(Q(w), expected(w)) << "wall " << w;
    }
}

TEST(Release11Smoothing, TransportStepOfRelease11SmoothsBeforeTheUpdate) {
    // The full model's rates, smoothed, are the rates of release 1.1, and the
    // shoreline moves by them.
    auto run = [](Release r, std::vector<r32>& q, std::vector<double>& y) {
        auto coast = std::make_unique<Coast>(16);
        UseRelease use(r);
        for (int w = 1; w <= 17; ++w) coast->ZBTOT(w) = 0.4f - 0.02f * static_cast<r32>(w);
        coast->ZBTOT(6) = 0.0f;
        coast->groins({11}, {1}, {0.0f});
        coast->transe();
        q.assign(18, 0.0f);
        y.assign(17, 0.0);
        for (int w = 1; w <= 17; ++w) q[w] = coast->Q(w);
        for (int i = 1; i <= 16; ++i) y[i] = a2spd.Y(i);
    };
    std::vector<r32> full, v1;
    std::vector<double> yfull, yv1;
    run(Release::Full, full, yfull);
    run(Release::V1, v1, yv1);
    WallArray smoothed;
    for (int w = 1; w <= 17; ++w) smoothed(w) = full[w];
    smooth_release11(smoothed, 16);
    int changed = 0;
    for (int w = 1; w <= 17; ++w) {
        EXPECT_EQ(v1[w], smoothed(w)) << "wall " << w;
        if (v1[w] != full[w]) ++changed;
    }
    EXPECT_GT(changed, 0);
    const r32 DD = 3600.0f / 10.0f;
    for (int i = 1; i <= 16; ++i) {
        const r32 change = (DD / 10.0f) * (v1[i + 1] - v1[i]);
        EXPECT_EQ(yv1[i], 100.0 - static_cast<double>(change)) << "cell " << i;
    }
}

}  // namespace
}  // namespace shorvex
