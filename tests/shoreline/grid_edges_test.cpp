// Structures, inlets, fills and bypassing at and beyond the ends of the grid:
// nothing is read or written outside cells 1..N and walls 1..N+1.  On a grid
// of full capacity the index checks of the test build abort on any such
// access; on a small grid the elements beyond it keep their values.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <utility>

#include "tests/shoreline/coast.hpp"

namespace shorvex {
namespace {

using testing::Coast;
using testing::UseRelease;

// Waves, structures and inlets crowded against both ends of an N-cell grid.
void crowd_the_ends(Coast& c, int S1, int E1, int S2, int E2) {
    const int N = c.N;
    for (int w = 1; w <= N + 1; ++w) {
        c.ZBTOT(w) = (w % 2 == 0 ? 0.3f : -0.2f);
        c.HBTOT(w) = 1.0f + 0.01f * static_cast<r32>(w % 7);
    }
    c.ZBTOT(1) = 2.0f;
    c.ZBTOT(2) = -2.0f;
    c.ZBTOT(N) = 2.0f;
    c.ZBTOT(N + 1) = -2.0f;
    c.coefficients(0.5f, 0.8f);
    c.groins({1, N + 1}, {1, -3}, {0.5f, 0.5f});
    a2spd.LDB(1) = 1;
    a2spd.LDB(N) = -1;
    c.DBY(1) = c.DBY(N) = 99.0;
    a2spd.IINLSW = 1;
    a2spd.NINL = 2;
    a2spd.IINLS(1) = S1;
    a2spd.IINLE(1) = E1;
    a2spd.IINLS(2) = S2;
    a2spd.IINLE(2) = E2;
    for (int i = S1; i <= E1; ++i) a2spd.LINL(i) = 1;
    for (int i = S2; i <= E2; ++i) a2spd.LINL(i) = 1;
    // Reservoirs part full, attachment zones reaching beyond both ends.
    for (int k = 1; k <= 2; ++k) {
        auto& spd = a2spd;
        spd.VVSE(k) = spd.VVSF(k) = spd.VVSBL(k) = spd.VVSBR(k) = spd.VVSAL(k) = spd.VVSAR(k) = 50.0f;
        spd.VVSEQ(k) = spd.VVSFQ(k) = spd.VVSBQL(k) = spd.VVSBQR(k) = spd.VVSAQL(k) = spd.VVSAQR(k) = 100.0f;
    }
    a2spd.IBYPL1(1) = -3;
    a2spd.IBYPL2(1) = S1 - 1;
    a2spd.IBYPR1(1) = E1 + 1;
    a2spd.IBYPR2(1) = E1 + 3;
    a2spd.IBYPL1(2) = S2 - 3;
    a2spd.IBYPL2(2) = S2 - 1;
    a2spd.IBYPR1(2) = E2 + 1;
    a2spd.IBYPR2(2) = N + 5;
    c.YS.fill(99.99);
}

TEST(GridEdges, TransportStepWithInletsAtTheEndsOfAFullGrid) {
    const int N = MAXCELL;
    const std::pair<int, int> left[] = {{1, 2}, {2, 3}, {1, 1}};
    const std::pair<int, int> right[] = {{N - 1, N}, {N - 2, N - 1}, {N, N}};
    for (Release r : {Release::Full, Release::V1}) {
        for (int k = 0; k < 3; ++k) {
            SCOPED_TRACE(::testing::Message() << "placement " << k << (r == Release::V1 ? " release 1.1" : ""));
            auto coast = std::make_unique<Coast>(N);
            UseRelease use(r);
            const auto [S1, E1] = left[k];
            const auto [S2, E2] = right[k];
            crowd_the_ends(*coast, S1, E1, S2, E2);
            coast->transe();
            EXPECT_EQ(coast->Q(S1), 0.0f);
            EXPECT_EQ(coast->Q(E1 + 1), 0.0f);
            EXPECT_EQ(coast->Q(S2), 0.0f);
            EXPECT_EQ(coast->Q(E2 + 1), 0.0f);
            for (int i : {S1, E1, S2, E2}) EXPECT_EQ(a2spd.Y(i), 100.0) << "cell " << i;
            for (int i = 1; i <= N; ++i) ASSERT_TRUE(std::isfinite(a2spd.Y(i))) << "cell " << i;
        }
    }
}

TEST(GridEdges, NothingBeyondASmallGridChanges) {
    const int N = 8;
    auto coast = std::make_unique<Coast>(N);
    crowd_the_ends(*coast, 1, 2, N - 1, N);
    for (int i = N + 1; i <= N + 4; ++i) a2spd.Y(i) = -1.0;
    for (int w = N + 2; w <= N + 5; ++w) {
        coast->Q(w) = coast->QLSUM(w) = coast->QRSUM(w) = coast->QGSUM(w) = a2spd.QDB(w) = -1.0f;
    }
    coast->transe();
    for (int i = N + 1; i <= N + 4; ++i) EXPECT_EQ(a2spd.Y(i), -1.0) << "cell " << i;
    for (int w = N + 2; w <= N + 5; ++w) {
        EXPECT_EQ(coast->Q(w), -1.0f) << "wall " << w;
        EXPECT_EQ(coast->QLSUM(w), -1.0f) << "wall " << w;
        EXPECT_EQ(coast->QRSUM(w), -1.0f) << "wall " << w;
        EXPECT_EQ(coast->QGSUM(w), -1.0f) << "wall " << w;
        EXPECT_EQ(a2spd.QDB(w), -1.0f) << "wall " << w;
    }
}

TEST(GridEdges, InletEdgesAtTheEndsOfTheGrid) {
    const int N = MAXCELL;
    auto coast = std::make_unique<Coast>(N);
    // No wall up-drift of an inlet that starts at cell 1, none down-drift of
    // one that ends at cell N: those sides are never fed and their edge wall
    // carries nothing.
    coast->Q.fill(0.5f);
    EXPECT_FALSE(inlet_left_edge(coast->Q, coast->LDG, 1));
    EXPECT_EQ(coast->Q(1), 0.0f);
    coast->Q.fill(0.5f);
    EXPECT_TRUE(inlet_left_edge(coast->Q, coast->LDG, 2));
    coast->Q.fill(-0.5f);
    EXPECT_FALSE(inlet_right_edge(coast->Q, coast->LDG, N));
    EXPECT_EQ(coast->Q(N + 1), 0.0f);
    coast->Q.fill(-0.5f);
    EXPECT_TRUE(inlet_right_edge(coast->Q, coast->LDG, N - 1));
}

TEST(GridEdges, FillsAndBypassingReachingBeyondTheGrid) {
    const int N = MAXCELL;
    auto coast = std::make_unique<Coast>(N);
    Arr<i32, MAXSTRUCT> S, E, I1, I2;
    Arr<r32, MAXSTRUCT> YADD;
    Arr<r64, MAXSTRUCT> QBP;
    S(1) = S(2) = 1;
    E(1) = E(2) = 5;
    I1(1) = -2, I2(1) = 3;
    I1(2) = N - 1, I2(2) = N + 3;
    YADD(1) = YADD(2) = 0.5f;
    QBP(1) = QBP(2) = 3.6;
    auto POS = std::make_unique<WallSums>(), NEG = std::make_unique<WallSums>();
    BFILL(a2spd.Y, S, E, I1, I2, YADD, 2, StepSpan::at(1), *POS, *NEG, a2spd.DX, a2cfg.DCLOS, a2cfg.ABH);
    for (int i : {1, 3, N - 1, N}) EXPECT_EQ(a2spd.Y(i), 100.5) << "cell " << i;
    EXPECT_EQ(a2spd.Y(4), 100.0);
    EXPECT_EQ((*POS)(N + 1), 0.0f);

    BPASS2(coast->QQ, S, E, I1, I2, QBP, 2, StepSpan::at(1), 1, *POS, *NEG, a2spd.DX, 1.0f);
    for (int i : {1, 3, N - 1, N}) EXPECT_EQ(coast->QQ(i), 3.6 / 3600.0) << "cell " << i;
    EXPECT_EQ(coast->QQ(4), 0.0);
    EXPECT_EQ(coast->QQ(N + 1), 0.0);

    auto QNUBP = std::make_unique<LazyArr2<r64, MAXSTRUCT, MAXWALL>>();
    i32 DATS1 = 0, DATE1 = 0, DATS2 = 0, DATE2 = 0, IBPFLH = 1, IERR = 0, IPTR = 1;
    BPASS1(coast->QQ, -1, N + 2, DATS1, DATE1, DATS2, DATE2, 1.0f, 1.0f, 1, IBPFLH, IERR, IPTR, S, E, *QNUBP, 1);
    EXPECT_EQ(coast->QQ(N + 1), 0.0);
}

}  // namespace
}  // namespace shorvex
