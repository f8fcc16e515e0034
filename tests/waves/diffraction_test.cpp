// Diffraction behind structure tips: the coefficient at the breaker line of
// every wall against the published law and its physics (the shadow line, the
// lit zone, mirror symmetry, the energy a transmitting window takes from its
// neighbours), the compartment and its regions, and the failure path.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "tests/waves/lee.hpp"

namespace shorvex {
namespace {

using testing::attached_breakwater;
using testing::groin_coast;
using testing::Lee;
using testing::make_lee;
using testing::two_groins;
using testing::PrintFile;

class Diffraction : public testing::WaveTest {};

constexpr r32 ANGLE = 0.8f;   // wave angle at the tips, radians
constexpr r32 OFF = testing::TIP_OFF;  // tip distance from the shoreline
constexpr r32 DEPTH = testing::TIP_DEPTH;


// The coefficient law in double precision.
double law(double theta, double SW) { return std::sqrt(0.5 * (1.0 + std::tanh(std::min(theta, 6.0) * SW))); }

r32 spreading_ratio(r32 depth) {
    r32 SMAX = 0, WMAX = 0;
    SPARAM(0, 0, depth, SMAX, WMAX);
    return SMAX / WMAX;
}

TEST_F(Diffraction, TipWithoutHeightFollowsTheLawAtThePlanarDistance) {
    // Without a breaking wave at the tip the breaker line does not move with
    // the coefficient: the first pass is final, at the distance of the tip.
    auto c = groin_coast(ANGLE);
    c->HBR(21) = 0.0f;
    ASSERT_TRUE(c->window(3));
    const double SW = spreading_ratio(DEPTH);
    for (int k = 22; k <= 41; ++k) {
        const double x = 20.0 * (k - 21);
        const double theta = std::atan(x / OFF) - ANGLE;
        EXPECT_NEAR(c->HB(k), law(theta, SW), 2e-6) << "wall " << k;
    }
}

TEST_F(Diffraction, CoefficientIsTheLawToTheBit) {
    // Without a breaking wave at the tip the breaker line stays at the tip's
    // distance, and the coefficient the passes compute for every wall is the
    // law at the angle of the wall's ray from the shadow line, to the last
    // bit: behind the first tip of the window right of the groin, and behind
    // the second tip of the window left of it under mirrored waves.  The
    // other tip lets everything through and the window transmits all, so the
    // breaking height is the coefficient.
    for (const r32 angle : {0.3f, ANGLE, 1.2f}) {
        SCOPED_TRACE(::testing::Message() << "angle " << angle);
        auto right = groin_coast(angle);
        const r32 SW = spreading_ratio(DEPTH);  // of the coast's wave period
        right->HBR(21) = 0.0f;
        ASSERT_TRUE(right->window(3));
        auto left = groin_coast(-angle);
        left->HBR(21) = 0.0f;
        ASSERT_TRUE(left->window(1));
        for (int j = 1; j <= 20; ++j) {
            SCOPED_TRACE(::testing::Message() << "walls " << 21 + j << " and " << 21 - j);
            const r32 x = 20.0f * static_cast<r32>(j);
            const r32 lit_side = diffraction_law(std::atan(x / OFF) - angle, SW);
            EXPECT_EQ(testing::bits_of(right->HB(21 + j)), testing::bits_of(lit_side));
            const r32 mirrored = diffraction_law(-angle - std::atan(-x / OFF), SW);
            EXPECT_EQ(testing::bits_of(left->HB(21 - j)), testing::bits_of(mirrored));
        }
    }
}

// One wall's coefficient iteration written out on its own, for a wall on the
// tip's own side of the shadow line's normal (its ray needs no unfolding):
// the breaker line where the tip's diffracted height leaves it, the law at
// the wall's ray from the tip to there (with the share that passes a groin
// tip), the coefficient the next breaker line is placed by relaxed from the
// fifth pass on, with the weight of the old one 3 up to pass 9, then 4, 5,
// ... 10 from pass 10, 20, ... 70; done when the diffracted tip height moves
// 2.5 cm or less; 74 passes at most.
struct Iterated {
    r32 K = 0.0f;
    int passes = 0;  // 0: not converged
};
Iterated one_wall(r32 x, r32 span, r32 HBTIP, r32 DTIP, r32 ZTP, r32 SW, r32 P, bool first) {
    const r32 GAMMA = a2cfg.GAMMA;
    r32 R = 1.0f;
    r32 Kold = 1.0f;
    for (int n = 1; n <= 74; ++n) {
        r32 d = span * (1.0f - R * HBTIP / GAMMA / DTIP);
        if (std::fabs(d) < 0.01f) d = 0.01f;
        const r32 ray = std::atan(x / d);
        const r32 law = diffraction_law(first ? ray - ZTP : ZTP - ray, SW);
        const r32 K = std::sqrt(law * law * (1.0f - P) + P);
        if (!(std::fabs(Kold * HBTIP - K * HBTIP) > 0.025f)) return {K, n};
        const int weight = n < 5 ? 0 : n < 10 ? 3 : 3 + n / 10;
        R = (static_cast<r32>(weight) * R + K) / static_cast<r32>(weight + 1);
        Kold = K;
    }
    return {Kold, 0};
}

TEST_F(Diffraction, PassesIterateAsOneWallWouldToTheBit) {
    // Behind the first tip of the window right of the groin and the second
    // tip of the window left of it, under mirrored waves: tip heights from a
    // first pass that is final to one whose breaker line hardly settles,
    // through a groin that lets nothing or 0.4 of the energy pass, and a tip
    // 1.5 cm from the shoreline whose breaker line comes within 1 cm of it
    // (its wave length too short for the blend).  The last case has a wall
    // that converges on the last pass allowed, the relaxation at its
    // heaviest.
    struct Case {
        r32 off, P, depth;
        std::vector<r32> heights;
    };
    const std::vector<r32> heights = {0.0f, 0.5f, 1.0f, 2.0f, 2.8f, 3.0f, 3.05f};
    const Case cases[] = {
        {OFF, 0.0f, DEPTH, heights},
        {OFF, 0.4f, DEPTH, heights},
        {0.015f, 0.0f, DEPTH, heights},
        {0.015f, 0.4f, DEPTH, heights},
        {OFF, 0.0f, 20.0f, {15.5118923f}},
    };
    int longest = 0;
    for (const Case& t : cases) {
        for (const r32 height : t.heights) {
            for (const r32 angle : {ANGLE, -ANGLE}) {
                SCOPED_TRACE(::testing::Message() << "off " << t.off << " P " << t.P << " depth " << t.depth
                                                  << " tip height " << height << " angle " << angle);
                const bool first = angle > 0.0f;
                auto c = testing::groin_coast(angle, t.off);
                c->HBR(21) = height;
                c->PERM(1) = t.P;
                c->DTP(2) = c->DTP(3) = t.depth;
                c->LTP(2) = c->LTP(3) = 0.02f;
                ASSERT_TRUE(c->window(first ? 3 : 1));
                const r32 SW = spreading_ratio(t.depth);
                for (int j = 1; j <= 20; ++j) {
                    const int k = first ? 21 + j : 21 - j;
                    const r32 x = first ? 20.0f * static_cast<r32>(j) : -20.0f * static_cast<r32>(j);
                    const Iterated w = one_wall(x, t.off, height, t.depth, angle, SW, t.P, first);
                    ASSERT_NE(w.passes, 0) << "wall " << k;
                    EXPECT_EQ(testing::bits_of(c->HB(k)), testing::bits_of(w.K)) << "wall " << k;
                    longest = std::max(longest, w.passes);
                }
            }
        }
    }
    EXPECT_EQ(longest, 74);
}

TEST_F(Diffraction, CoefficientRisesFromTheShadowIntoTheLitZone) {
    // Waves at 0.8 rad pass the groin's head towards higher walls: its lee
    // lies next to it, the lit zone beyond.  The coefficient grows
    // monotonically from deep shadow towards 1, passes 1/sqrt(2) where the
    // wall's ray from the tip meets the wave ray, and the breaker line it
    // implies is the one it was computed at.
    auto c = groin_coast(ANGLE);
    ASSERT_TRUE(c->window(3));
    const double SW = spreading_ratio(DEPTH);
    const double q = 1.0 / 0.78 / DEPTH;  // tip height 1 over the breaking depth
    EXPECT_LT(c->HB(22), 0.2f);
    EXPECT_GT(c->HB(41), 0.97f);
    int crossings = 0;
    for (int k = 22; k <= 41; ++k) {
        SCOPED_TRACE(::testing::Message() << "wall " << k);
        if (k > 22) {
            EXPECT_GT(c->HB(k), c->HB(k - 1));
        }
        const double K = c->HB(k);
        const double d = OFF * (1.0 - K * q);
        const double theta = std::atan(20.0 * (k - 21) / d) - ANGLE;
        EXPECT_NEAR(K, law(theta, SW), 0.03);
        if (k > 22 && c->HB(k - 1) < std::sqrt(0.5) && K >= std::sqrt(0.5)) {
            ++crossings;
            EXPECT_GE(theta, 0.0);
        }
    }
    EXPECT_EQ(crossings, 1);
    // The groin wall itself gets nothing from the window on its lee side.
    EXPECT_EQ(c->HB(21), 0.0f);
    // Regions: the shadow of the first tip next to the groin, open beyond.
    EXPECT_EQ(c->REG(22), 1);
    EXPECT_EQ(c->REG(41), 0);
    EXPECT_EQ(c->ZGEOM(41), -99.0f);
}

TEST_F(Diffraction, MirroredTipsDiffractAlike) {
    // The window left of the groin under waves at -0.8 rad is the mirror
    // image of the window right of it under +0.8 rad.
    auto right = groin_coast(ANGLE);
    ASSERT_TRUE(right->window(3));
    auto left = groin_coast(-ANGLE);
    ASSERT_TRUE(left->window(1));
    for (int j = 1; j <= 20; ++j) {
        SCOPED_TRACE(::testing::Message() << "walls " << 21 + j << " and " << 21 - j);
        EXPECT_FLOAT_EQ(left->HB(21 - j), right->HB(21 + j));
        EXPECT_FLOAT_EQ(left->CGB(21 - j), right->CGB(21 + j));
        // The lee of the second tip on the left, of the first on the right.
        const i32 mirrored = right->REG(21 + j) == 1 ? 2 : right->REG(21 + j);
        EXPECT_EQ(left->REG(21 - j), mirrored);
        if (mirrored != 0) {
            EXPECT_FLOAT_EQ(left->ZGEOM(21 - j), -right->ZGEOM(21 + j));
        }
    }
    EXPECT_EQ(left->HB(21), 0.0f);
    // A leading sentinel leaves the angle as it was, a trailing one takes the
    // first tip's angle.
    EXPECT_EQ(left->ZTP, -ANGLE);
    EXPECT_EQ(right->ZTP, ANGLE);
    for (int k = 1; k <= 20; ++k) EXPECT_TRUE(left->REG(k) == 0 || left->REG(k) == 2) << "wall " << k;
}

TEST_F(Diffraction, GroupSpeedFollowsTheDiffractedBreakingDepth) {
    auto c = groin_coast(ANGLE);
    ASSERT_TRUE(c->window(3));
    const double omega = 2.0 * std::numbers::pi / 8.0;
    for (int k = 22; k <= 41; ++k) {
        const double h = c->HB(k) / 0.78;
        const double kk = testing::wave_number(omega, h, a2dim.G);
        EXPECT_LT(testing::rel_diff(c->CGB(k), testing::group_ratio(kk, h) * omega / kk), 2e-3) << "wall " << k;
    }
    EXPECT_EQ(c->CGB(21), 0.0f);  // no breaking wave, no group speed
}

TEST_F(Diffraction, NothingReachesBeyondTheCompartment) {
    // Two diffracting groins (state 1 or 3) at walls 11 and 31 enclose the
    // middle window.  Of the groin walls themselves only the face the waves
    // run towards gets them: the lower groin's under waves towards lower
    // walls, the upper one's under waves towards higher walls; under waves
    // along the shore normal the lower one's.
    struct Case {
        r32 angle;
        i32 state;
        bool lower_face, upper_face;
    };
    const Case cases[] = {
        {0.3f, 1, false, true}, {0.3f, 3, false, true}, {0.0f, 1, true, false}, {-0.3f, 1, true, false},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(::testing::Message() << "angle " << t.angle << ", groin state " << t.state);
        auto c = two_groins(t.angle);
        c->LDG(11) = c->LDG(31) = t.state;
        ASSERT_TRUE(c->window(3));
        EXPECT_EQ(c->ISTART, 11);
        EXPECT_EQ(c->ISTOP, 31);
        for (int k = 1; k <= 41; ++k) {
            if (k > 11 && k < 31) {
                EXPECT_GT(c->HB(k), 0.0f) << "wall " << k;
            } else if (k == 11) {
                EXPECT_EQ(c->HB(k) > 0.0f, t.lower_face);
            } else if (k == 31) {
                EXPECT_EQ(c->HB(k) > 0.0f, t.upper_face);
            } else {
                EXPECT_EQ(c->HB(k), 0.0f) << "wall " << k;
            }
        }
        EXPECT_EQ(c->ZGTP1, t.angle);
        EXPECT_EQ(c->ZGTP, t.angle);
    }
}

// A detached breakwater over cells 21..30 with transmission 0.5, open water
// on both sides; the windows in the order of the window set-up: the open
// ones first, the breakwater last.
struct Heights {
    WallArray gap1, gap3, behind;
};
std::unique_ptr<Heights> breakwater_heights(r32 angle) {
    auto c = testing::breakwater_coast(angle, 0.5f);
    auto h = std::make_unique<Heights>();
    EXPECT_TRUE(c->window(1));
    h->gap1 = c->HB;
    EXPECT_TRUE(c->window(3));
    h->gap3 = c->HB;
    EXPECT_TRUE(c->window(2));
    h->behind = c->HB;
    return h;
}

TEST_F(Diffraction, TransmittingWindowTakesTheEnergyItsNeighboursDidNotDiffract) {
    // The gap at each breakwater end stores its coefficient under the end's
    // tip; the breakwater's window gets the complement at both ends, so the
    // energy diffracted round a tip and the energy left for the structure's
    // own window add up to the incident energy: Kd^2 + Kc^2 = 1.
    auto h = breakwater_heights(0.3f);
    int lee = 0;
    for (int k = 1; k <= 51; ++k) {
        SCOPED_TRACE(::testing::Message() << "wall " << k);
        const double K1 = h->gap1(k);
        const double K2 = h->gap3(k);
        ASSERT_LE(K1, 1.0);
        ASSERT_LE(K2, 1.0);
        const double expected = std::sqrt(1.0 - K1 * K1) * std::sqrt(1.0 - K2 * K2) * 0.5;
        EXPECT_NEAR(h->behind(k), expected, 1e-6);
        if (K2 < 0.999) {
            const double Kc = h->behind(k) / 0.5 / std::sqrt(1.0 - K2 * K2);
            EXPECT_NEAR(K1 * K1 + Kc * Kc, 1.0, 1e-5);
        }
        if (k > 21 && k < 31 && h->behind(k) > 0.1) ++lee;
    }
    // Behind the breakwater the transmitted wave is what reaches the beach.
    EXPECT_GT(lee, 3);
}

TEST_F(Diffraction, RaysFollowTheShorelineFromOneComponentToTheNext) {
    // The breakwater's window classifies the walls without a breaking wave
    // by the rays from its tips at the shoreline, as its neighbours do; when
    // the shoreline has moved, every ray is that of the new shoreline.
    auto c = make_lee(50);
    c->tip(-1, 0, 0, 0.3f);
    c->tip(21, OFF, DEPTH, 0.3f);
    c->tip(31, OFF, DEPTH, 0.3f);
    c->tip(-2, 0, 0, 0.3f);
    c->windows({1.0f, 0.5f, 1.0f});
    for (const double shore : {0.0, 40.0, 0.0}) {
        SCOPED_TRACE(::testing::Message() << "shoreline at " << shore);
        for (int i = 1; i <= 50; ++i) a2spd.Y(i) = shore;
        c->NEWCOMP = 1;
        ASSERT_TRUE(c->window(1));
        ASSERT_TRUE(c->window(3));
        ASSERT_TRUE(c->window(2));
        int first = 0, second = 0;
        for (int k = 2; k <= 50; ++k) {
            SCOPED_TRACE(::testing::Message() << "wall " << k);
            if (c->HB(k) != 0.0f) continue;
            // The ray from a tip to the wall's shoreline, on the side of the
            // tip the wall lies on.
            const auto ray = [&](int tip) { return std::atan(20.0 * (k - tip) / (OFF - shore)); };
            if (c->REG(k) == 1) {
                ++first;
                EXPECT_NEAR(c->ZGEOM(k), k > 21 ? std::numbers::pi / 2 - ray(21) : ray(21), 2e-6);
            } else if (c->REG(k) == 2) {
                ++second;
                EXPECT_NEAR(c->ZGEOM(k), k < 31 ? -std::numbers::pi / 2 - ray(31) : ray(31), 2e-6);
            }
        }
        EXPECT_GT(first, 5);
        EXPECT_GT(second, 5);
    }
}

TEST_F(Diffraction, TipInTheSurfZoneSpreadsLess) {
    auto c = groin_coast(ANGLE);
    c->HBR.fill(4.0f);  // breaks at 5.1 m, seaward of the 4 m tip
    ASSERT_TRUE(c->side(3, 1));
    EXPECT_EQ(c->SMAX, 15.0f);
    EXPECT_EQ(c->WMAX, 9.3f);
    auto d = groin_coast(ANGLE);
    ASSERT_TRUE(d->side(3, 1));
    EXPECT_GT(d->SMAX, 15.0f);
}

TEST_F(Diffraction, NonConvergenceStopsTheCallAndKeepsWhatItWrote) {
    // A tip height of 10 km makes the breaker line so sensitive to the
    // coefficient that 74 passes do not bring the tip's diffracted height
    // within 2.5 cm: at wall 16, after the walls next to the groin.
    PrintFile prt;
    auto c = groin_coast(-1.2f);
    c->HBR(21) = 1.0e4f;
    c->DTP(2) = c->DTP(3) = 1.0e4f;
    a2err.IERR = 0;
    EXPECT_FALSE(c->window(1));
    EXPECT_EQ(a2err.IERR, 1);
    EXPECT_EQ(c->ISTART, 1);
    EXPECT_EQ(c->ISTOP, 21);
    for (int k = 17; k <= 20; ++k) EXPECT_LT(c->HB(k), 0.5f) << "wall " << k;
    for (int k = 1; k <= 16; ++k) EXPECT_EQ(c->HB(k), 1.0f) << "wall " << k;
    const auto lines = prt.lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "  ERROR IN \"KDGODA\".");
    EXPECT_EQ(lines[1], "  KD CALCULATION DID NOT CONVERGE");
}

// In window 2 of the coast with an attached breakwater, under waves towards
// higher walls, the sweep into the breakwater's lee meets the groin at 26
// and passes through it once in a wave component.
TEST_F(Diffraction, GroinAtABreakwaterEndLetsOneSweepThroughPerWaveComponent) {
    auto c = attached_breakwater(0.3f);
    for (int component = 1; component <= 3; ++component) {
        SCOPED_TRACE(::testing::Message() << "component " << component);
        c->NEWCOMP = 1;
        ASSERT_TRUE(c->window(2));
        EXPECT_EQ(c->NEWCOMP, 0);
        EXPECT_EQ(c->ISTART, 1);
        EXPECT_EQ(c->ISTOP, 26);
        for (int k = 16; k <= 25; ++k) EXPECT_EQ(c->HB(k), 0.0f) << "wall " << k;
        EXPECT_EQ(c->HB(26), 1.0f);
        // A later window of the same component finds the groin passed.
        ASSERT_TRUE(c->window(2));
        EXPECT_EQ(c->HB(26), 0.0f);
    }
}

TEST_F(Diffraction, WallsSkippingTheGeometryAreClassifiedByTheirOwn) {
    // Walls 20 and 21 lie in an inlet (cells 19..21) between two groins, in
    // the shadow of the first groin under waves at 1.2 rad.  The sweep passes
    // them without computing their shoreline and distance, yet their region
    // and ray must be those of walls without a wave at the same place.
    auto coast = [](bool inlet) {
        auto c = two_groins(1.2f);
        for (int i = 1; i <= 40; ++i) a2spd.Y(i) = 3.0 * i;  // a shoreline that turns
        if (inlet) {
            for (int i = 19; i <= 21; ++i) a2spd.LINL(i) = 1;
        } else {
            c->HBR(20) = c->HBR(21) = 0.0f;
        }
        EXPECT_TRUE(c->window(3));
        return c;
    };
    auto plain = coast(false);
    auto with_inlet = coast(true);
    for (int k : {20, 21}) {
        SCOPED_TRACE(::testing::Message() << "wall " << k);
        EXPECT_EQ(with_inlet->HB(k), 0.0f);
        EXPECT_EQ(with_inlet->CGB(k), 0.0f);
        EXPECT_EQ(with_inlet->REG(k), plain->REG(k));
        EXPECT_EQ(with_inlet->ZGEOM(k), plain->ZGEOM(k));
    }
    EXPECT_EQ(with_inlet->REG(20), 1);
    EXPECT_NE(with_inlet->ZGEOM(20), with_inlet->ZGEOM(21));
}

TEST_F(Diffraction, LastWallOfTheLargestGridBlendsWithTheLastCell) {
    // A tip 20 m from the shoreline, within half its 60 m wave length: the
    // coefficient is blended towards 1, at the last wall with the shoreline
    // of the last cell.
    auto c = make_lee(MAXCELL);
    const int N = MAXCELL;
    c->tip(-1, 0, 0, 0.3f);
    c->tip(N - 10, 20.0f, DEPTH, 0.3f);
    c->tip(N - 10, 20.0f, DEPTH, 0.3f);
    c->tip(-2, 0, 0, 0.3f);
    c->groin(N - 10);
    c->windows({1.0f, -1.0f, 1.0f});
    a2spd.Y(N) = 5.0;
    c->RDY2(N + 1) = 0.25f;
    ASSERT_TRUE(c->window(3));
    EXPECT_FLOAT_EQ(c->RDY1(N - 1), 20.0f / 30.0f);
    EXPECT_FLOAT_EQ(c->RDY1(N), 15.0f / 30.0f);
    EXPECT_FLOAT_EQ(c->RDY1(N + 1), 15.0f / 30.0f);
    EXPECT_EQ(c->RDY2(N + 1), 1.0f);  // no blending on the sentinel side
}

TEST_F(Diffraction, FirstTipWithoutDepthPutsItsRayOnTheShoreNormal) {
    // The second side of the window between groins 11 and 31 sees no depth
    // at the first tip.  Release 1.1 takes the planar profile: the breaker
    // line lies infinitely far and the ray from the first tip is the shore
    // normal, also at a wall without a breaking wave.  The full model takes
    // the equilibrium profile instead.
    auto run = [](Release r) {
        set_release(r);
        auto c = two_groins(0.3f);
        c->HBR(25) = 0.0f;
        EXPECT_TRUE(c->side(3, 1));
        c->DTP(3) = 0.0f;
        EXPECT_TRUE(c->side(3, 2));
        set_release(Release::Full);
        return c;
    };
    auto v1 = run(Release::V1);
    auto full = run(Release::Full);
    int shadowed = 0;
    for (int k = 12; k <= 30; ++k) {
        SCOPED_TRACE(::testing::Message() << "wall " << k);
        ASSERT_TRUE(v1->REG(k) == 1 || v1->REG(k) == 12);
        if (v1->REG(k) == 1) {
            EXPECT_EQ(v1->ZGEOM(k), 0.0f);
        }
        if (full->REG(k) == 1) {
            ++shadowed;
            EXPECT_GT(full->ZGEOM(k), 0.0f);
        }
    }
    EXPECT_GT(shadowed, 0);
}

}  // namespace
}  // namespace shorvex
