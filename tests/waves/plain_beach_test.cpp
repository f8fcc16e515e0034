// A plain beach through the wave routines of one step: a straight shoreline,
// the same wave on every wall, no structures.  Every wall breaks alike, and
// the single open window hands its breaking wave on unchanged.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

#include "tests/waves/wave_support.hpp"

namespace shorvex {
namespace {

class PlainBeach : public testing::WaveTest {};

struct Beach {
    Arr<r64, MAXCELL> Y;
    Arr<r32, MAXCELL> YOFF;
    WallArray ZOC, KBR, HBR, ZBR, CGBR, HBTOT, ZBTOT, ZSC;
    Arr<i32, MAXTIP> IXTP;
    Arr<r32, MAXTIP> YTP, DTP;
    Arr<r32, 1000> TRANDB;
    Arr<i32, MAXWINDOW> IWIND, IOWIND;
    Arr<i32, MAXWALL> LAS;
};

TEST_F(PlainBeach, EveryWallBreaksAlikeAndOneWindowKeepsIt) {
    const i32 N = 20;
    const r32 DX = 50.0f, T = 8.0f, H = 1.0f, DRF = 10.0f, GAMMA = 0.78f;
    const r32 ZRF = static_cast<r32>(20.0 * std::numbers::pi / 180.0);
    auto b = std::make_unique<Beach>();

    // The offshore contour of a straight shoreline, and its normal per wall.
    for (int i = 1; i <= N; ++i) b->Y(i) = 75.0;
    i32 ISMOOTH = 11;
    OFFIN(b->Y, b->YOFF, N, ISMOOTH);
    for (int i = 1; i <= N + 1; ++i) {
        const int left = std::max(i - 1, 1), right = std::min(i, N);
        b->ZOC(i) = right > left ? std::atan((b->YOFF(right) - b->YOFF(left)) / DX) : 0.0f;
        EXPECT_EQ(b->ZOC(i), 0.0f) << "wall " << i;
    }

    // The reference wave and its breaker on every wall.
    for (int i = 1; i <= N + 1; ++i) {
        r32 CGRF = 0, CN = 0, KRF = 0;
        DISP(T, DRF, CGRF, CN, KRF);
        BREAK(KRF, H, T, ZRF, CGRF, DRF, CN, b->KBR(i), b->HBR(i), b->ZBR(i), b->CGBR(i), b->ZOC(i), GAMMA);
    }
    EXPECT_GT(b->HBR(1), 0.5f);
    EXPECT_LT(b->HBR(1), 2.0f);
    EXPECT_GT(b->ZBR(1), 0.0f);
    EXPECT_LT(b->ZBR(1), ZRF);
    for (int i = 2; i <= N + 1; ++i) {
        EXPECT_EQ(b->HBR(i), b->HBR(1)) << "wall " << i;
        EXPECT_EQ(b->ZBR(i), b->ZBR(1)) << "wall " << i;
        EXPECT_EQ(b->KBR(i), b->KBR(1)) << "wall " << i;
        EXPECT_EQ(b->CGBR(i), b->CGBR(1)) << "wall " << i;
    }

    // No structures: one open window over every wall.
    i32 NTP = 2, NEW = 0, NOEW = 0;
    b->IXTP(1) = -1;
    b->IXTP(2) = -2;
    WINDOW(N, NEW, b->IXTP, b->YTP, b->DTP, b->TRANDB, NOEW, NTP, b->IWIND, b->IOWIND, b->LAS);
    ASSERT_EQ(NEW, 1);
    ASSERT_EQ(NOEW, 1);
    ASSERT_EQ(b->IOWIND(1), 1);
    for (i32 IOEW = 1; IOEW <= NOEW; ++IOEW) HZSUM(b->HBR, b->HBTOT, b->ZBR, b->ZBTOT, IOEW, NOEW, 1, N + 1, N, b->ZSC);
    for (int i = 1; i <= N + 1; ++i) {
        EXPECT_FLOAT_EQ(b->HBTOT(i), b->HBR(i)) << "wall " << i;
        EXPECT_NEAR(b->ZBTOT(i), b->ZBR(i), 1e-6) << "wall " << i;
    }
}

}  // namespace
}  // namespace shorvex
