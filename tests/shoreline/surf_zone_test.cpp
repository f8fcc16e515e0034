// The surf zone's reach: the depth of longshore transport, the depth of the
// profile at a structure's end, and the share of the transport that passes
// landward of that end.
#include <gtest/gtest.h>

#include <cmath>

#include "shoreline/surf_zone.hpp"

namespace shorvex {
namespace {

TEST(SurfZone, LongshoreTransportRunsTo127TimesTheBreakingDepth) {
    struct Case {
        r32 H, GAMMA;
        double depth;  // worked by hand
    };
    const Case cases[] = {
        {0.78f, 0.78f, 1.27},  // a breaking depth of 1 m
        {1.0f, 0.5f, 2.54},
        {2.5f, 1.0f, 3.175},
        {0.0f, 0.78f, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "H " << c.H << " GAMMA " << c.GAMMA);
        EXPECT_NEAR(longshore_transport_depth(c.H, c.GAMMA), c.depth, 1e-6 * (1.0 + c.depth));
    }
}

TEST(SurfZone, ProfileDepthGrowsWithTheTwoThirdsPowerOfTheDistance) {
    struct Case {
        r32 A, x;
        double depth;
    };
    const Case cases[] = {
        {0.1f, 0.0f, 0.0},
        {0.1f, 1.0f, 0.1},
        {0.1f, 8.0f, 0.1 * std::exp(0.667 * std::log(8.0))},  // about 0.4003
        {0.2f, 1000.0f, 0.2 * std::exp(0.667 * std::log(1000.0))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "A " << c.A << " x " << c.x);
        EXPECT_NEAR(profile_depth(c.A, c.x), c.depth, 1e-6 * (1.0 + c.depth));
    }
}

TEST(SurfZone, ShareLandwardOfAStructuresEnd) {
    struct Case {
        const char* what;
        r32 d, DLT;
        double share;
    };
    const Case cases[] = {
        {"end at the shoreline", 0.0f, 2.0f, 1.0},
        {"end a quarter of the way out", 0.5f, 2.0f, 0.75},
        {"end halfway out", 1.0f, 2.0f, 0.5},
        {"end at the depth of transport", 2.0f, 2.0f, 0.0},
        {"end beyond it", 3.0f, 2.0f, 0.0},
        {"end far beyond it", 999.0f, 2.0f, 0.0},
        {"end above the water", -1.0f, 2.0f, 1.0},
        {"surf zone of 1 cm", 0.0f, 0.01f, 0.0},
        {"surf zone just deeper than 1 cm", 0.0f, 0.0101f, 1.0},
        {"no surf zone", -1.0f, 0.0f, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(share_landward_of(c.d, c.DLT), c.share, 1e-7);
    }
}

TEST(SurfZone, ShareAroundATipFromTheBreakingWave) {
    // A 1 m breaker under a breaker index of 0.78 and a tip 0.5 m deep:
    // 1 - 0.5 / (1.27 / 0.78).
    const r32 DLT = longshore_transport_depth(1.0f, 0.78f);
    EXPECT_NEAR(share_landward_of(0.5f, DLT), 1.0 - 0.5 * 0.78 / 1.27, 1e-6);
    // A tip on the profile 8 m out with 0.2 m of water level above it.
    const r32 d = profile_depth(0.1f, 8.0f) + 0.2f;
    EXPECT_NEAR(share_landward_of(d, DLT), 1.0 - (0.1 * std::exp(0.667 * std::log(8.0)) + 0.2) * 0.78 / 1.27, 1e-6);
}

}  // namespace
}  // namespace shorvex
