// The sweeps of the diffraction routine: the runs of plain walls give what
// the per-wall course gives, to the bit, on coasts where every rule of a wall
// applies somewhere; and the rules of a wall one by one.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/waves/lee.hpp"
#include "waves/diffraction_call.hpp"

namespace shorvex {
namespace {

using testing::attached_breakwater;
using testing::bits_of;
using testing::breakwater_coast;
using testing::groin_coast;
using testing::Lee;
using testing::make_lee;
using testing::tip_list;
using testing::two_groins;

class DiffractionSweep : public testing::WaveTest {
protected:
    void TearDown() override {
        diffraction::take_runs(true);
        WaveTest::TearDown();
    }
};

constexpr r32 OFF = testing::TIP_OFF;
constexpr r32 DEPTH = testing::TIP_DEPTH;

// What a window leaves, after each window of a sequence.
struct Snapshot {
    int N = 0;
    bool ok = false;
    WallArray HB, CGB, ZGEOM, RDY1, RDY2;
    WallCodes REG;
    i32 ISTART = 0, ISTOP = 0, IERR = 0;
    r32 ZTP = 0, ZGTP = 0, ZGTP1 = 0, KTNXT1 = 0, SMAX = 0, WMAX = 0;
};

Snapshot snapshot(const Lee& c, bool ok) {
    Snapshot s;
    s.N = c.N;
    s.ok = ok;
    s.HB = c.HB;
    s.CGB = c.CGB;
    s.ZGEOM = c.ZGEOM;
    s.RDY1 = c.RDY1;
    s.RDY2 = c.RDY2;
    s.REG = c.REG;
    s.ISTART = c.ISTART;
    s.ISTOP = c.ISTOP;
    s.IERR = a2err.IERR;
    s.ZTP = c.ZTP;
    s.ZGTP = c.ZGTP;
    s.ZGTP1 = c.ZGTP1;
    s.KTNXT1 = c.KTNXT1;
    s.SMAX = c.SMAX;
    s.WMAX = c.WMAX;
    return s;
}

// A coast and the windows run on it in the driver's order (the windows that
// store a coefficient under a tip before those that read it).
struct Scenario {
    std::string name;
    std::function<std::unique_ptr<Lee>()> coast;
    std::vector<i32> windows;
    Release release = Release::Full;
};

std::vector<Snapshot> run(const Scenario& s, bool runs) {
    reset_state();
    set_release(s.release);
    diffraction::take_runs(runs);
    auto c = s.coast();
    std::vector<Snapshot> out;
    for (const i32 w : s.windows) {
        const bool ok = c->window(w);
        out.push_back(snapshot(*c, ok));
        if (!ok) break;
    }
    diffraction::take_runs(true);
    set_release(Release::Full);
    return out;
}

// The mirror image: the attached breakwater over cells 16..26, a groin at
// its left end wall 16 and one on the last wall.
std::unique_ptr<Lee> attached_breakwater_mirrored(r32 angle) {
    auto c = make_lee(40);
    c->tip(-1, 0, 0, angle);
    c->tip(16, OFF, DEPTH, angle);
    c->tip(16, OFF, DEPTH, angle);
    c->tip(27, OFF, DEPTH, angle);
    c->tip(41, OFF, DEPTH, angle);
    c->tip(41, OFF, DEPTH, angle);
    c->groin(16, 1);
    c->groin(41);
    c->LAS(16) = 1;
    for (int i = 16; i <= 26; ++i) a2spd.LDB(i) = -1;
    c->windows({1.0f, -1.0f, 0.5f, 1.0f, -1.0f});
    return c;
}

// Two groins with an inlet over cells 19..21 between them, on a turning
// shoreline.
std::unique_ptr<Lee> inlet(r32 angle) {
    auto c = two_groins(angle);
    for (int i = 1; i <= 40; ++i) a2spd.Y(i) = 3.0 * i;
    for (int i = 19; i <= 21; ++i) a2spd.LINL(i) = 1;
    return c;
}

// Every tip of a coast in 60 m of water: the spreading at its lowest, so
// that the law gives no more than 0.99999985 in the lit zone, not 1.
std::unique_ptr<Lee> deep_tips(std::unique_ptr<Lee> c) {
    for (int t = 1; t <= c->NTP; ++t) c->DTP(t) = 60.0f;
    return c;
}

// A groin on wall 11 and a breakwater over cells 26..30 that the shoreline
// has buried, so that the driver passes its tips 4 and 5: window 3 reaches
// the trailing sentinel on its second side, window 5 on both its sides.
std::unique_ptr<Lee> buried_breakwater(r32 angle) {
    auto c = make_lee(40);
    tip_list(*c, {11, 11, 26, 31}, angle);
    c->groin(11);
    for (int i = 26; i <= 30; ++i) a2spd.LDB(i) = -2;
    a2spd.IBURYTP(4) = 1;
    a2spd.IBURYTP(5) = 1;
    c->windows({1.0f, -1.0f, 1.0f, 0.5f, 1.0f});
    return c;
}

// A breakwater over cells 11..20 transmitting 0.5 with a diffracting groin on
// its right end wall 21: beyond the groin's tip, seen from window 3, lies the
// breakwater's window, not a blocked one.
std::unique_ptr<Lee> groin_at_breakwater_end(r32 angle) {
    auto c = make_lee(40);
    tip_list(*c, {11, 21}, angle);
    c->groin(21, 2);
    c->LAS(21) = 1;
    c->windows({1.0f, 0.5f, 1.0f});
    return c;
}

// A breakwater attached to the shoreline over cells 11..15 of 50 and, beyond
// its lee, a detached one over cells 31..40 with a diffracting groin on wall
// 31, the end that faces the attached one; or the mirror image of both (the
// attached one over cells 36..40, the groin on wall 21).  Both breakwaters
// transmit 0.5.
std::unique_ptr<Lee> groin_facing_an_attached_breakwater(r32 angle, bool mirrored) {
    auto c = make_lee(50);
    const int attached = mirrored ? 36 : 11;
    const int detached = mirrored ? 11 : 31;
    const int groin = mirrored ? 21 : 31;
    tip_list(*c, {11, mirrored ? 21 : 16, mirrored ? 36 : 31, 41}, angle);
    for (int i = attached; i <= attached + 4; ++i) a2spd.LDB(i) = -1;
    c->groin(groin, groin == detached ? 1 : 2);
    c->LAS(groin) = 1;
    c->windows({1.0f, 0.5f, 1.0f, 0.5f, 1.0f});
    return c;
}

// A breakwater attached to the shoreline over cells 1..5 of 40, transmitting
// 0.5: its first end is wall 1, so that window 1, between the leading
// sentinel and wall 1, has no width.
std::unique_ptr<Lee> attached_from_the_first_cell(r32 angle) {
    auto c = make_lee(40);
    tip_list(*c, {1, 6}, angle);
    for (int i = 1; i <= 5; ++i) a2spd.LDB(i) = -1;
    c->windows({1.0f, 0.5f, 1.0f});
    return c;
}

std::vector<Scenario> scenarios() {
    std::vector<Scenario> v;
    for (const r32 angle : {0.8f, -0.8f, 0.0f}) {
        const std::string a = std::to_string(angle);
        v.push_back({"groin " + a, [=] { return groin_coast(angle); }, {1, 3}});
        v.push_back({"groin close to the shoreline " + a, [=] { return groin_coast(angle, 20.0f); }, {1, 3}});
        v.push_back({"groin, first wall 5 " + a, [=] {
                         auto c = groin_coast(angle);
                         c->IBEG = 5;
                         return c;
                     },
                     {1, 3}});
        v.push_back({"groin in the surf zone " + a, [=] {
                         auto c = groin_coast(angle);
                         c->HBR.fill(4.0f);
                         return c;
                     },
                     {1, 3}});
        v.push_back({"permeable groin " + a, [=] {
                         auto c = groin_coast(angle);
                         c->PERM(1) = 0.4f;
                         return c;
                     },
                     {1, 3}});
        v.push_back({"two groins " + a, [=] { return two_groins(angle); }, {1, 3, 5}});
        v.push_back({"inlet " + a, [=] { return inlet(angle); }, {1, 3, 5}});
        v.push_back({"breakwater " + a, [=] { return breakwater_coast(angle, 0.5f); }, {1, 3, 2}});
        v.push_back({"breakwater transmitting 0.995 " + a, [=] { return breakwater_coast(angle, 0.995f); }, {1, 3, 2}});
        v.push_back({"attached breakwater " + a, [=] { return attached_breakwater(angle); }, {2, 5, 3, 2, 3}});
        v.push_back({"attached breakwater, deep tips " + a, [=] { return deep_tips(attached_breakwater(angle)); },
                     {2, 5, 3}});
        v.push_back({"groin, a structure attached over the last cell " + a, [=] {
                         auto c = groin_coast(angle);
                         a2spd.LDB(40) = -1;
                         return c;
                     },
                     {1, 3}});
        v.push_back({"two groins, first wall 15 " + a, [=] {
                         auto c = two_groins(angle);
                         c->IBEG = 15;
                         return c;
                     },
                     {1, 3, 5}});
        v.push_back({"attached breakwater, mirrored " + a, [=] { return attached_breakwater_mirrored(angle); },
                     {1, 4, 3, 4, 3}});
        v.push_back({"buried breakwater " + a, [=] { return buried_breakwater(angle); }, {1, 3, 5, 4}});
        v.push_back({"groin at a breakwater end " + a, [=] { return groin_at_breakwater_end(angle); }, {1, 3, 2}});
        for (const bool mirrored : {false, true}) {
            v.push_back({"groin facing an attached breakwater " + a + (mirrored ? ", mirrored" : ""),
                         [=] { return groin_facing_an_attached_breakwater(angle, mirrored); },
                         {1, 3, 5, 2, 4}});
        }
        v.push_back({"attached from the first cell " + a, [=] { return attached_from_the_first_cell(angle); },
                     {1, 3, 2}});
    }
    v.push_back({"breakwater, release 1.1", [] { return breakwater_coast(0.3f, 0.5f); }, {1, 3, 2}, Release::V1});
    return v;
}

void expect_same(const Snapshot& w, const Snapshot& r) {
    const int N = w.N;
    EXPECT_EQ(w.N, r.N);
    EXPECT_EQ(w.ok, r.ok);
    EXPECT_EQ(w.ISTART, r.ISTART);
    EXPECT_EQ(w.ISTOP, r.ISTOP);
    EXPECT_EQ(w.IERR, r.IERR);
    EXPECT_EQ(bits_of(w.ZTP), bits_of(r.ZTP));
    EXPECT_EQ(bits_of(w.ZGTP), bits_of(r.ZGTP));
    EXPECT_EQ(bits_of(w.ZGTP1), bits_of(r.ZGTP1));
    EXPECT_EQ(bits_of(w.KTNXT1), bits_of(r.KTNXT1));
    EXPECT_EQ(bits_of(w.SMAX), bits_of(r.SMAX));
    EXPECT_EQ(bits_of(w.WMAX), bits_of(r.WMAX));
    for (int k = 1; k <= N + 1; ++k) {
        SCOPED_TRACE(::testing::Message() << "wall " << k);
        EXPECT_EQ(bits_of(w.HB(k)), bits_of(r.HB(k)));
        EXPECT_EQ(bits_of(w.CGB(k)), bits_of(r.CGB(k)));
        EXPECT_EQ(bits_of(w.ZGEOM(k)), bits_of(r.ZGEOM(k)));
        EXPECT_EQ(bits_of(w.RDY1(k)), bits_of(r.RDY1(k)));
        EXPECT_EQ(bits_of(w.RDY2(k)), bits_of(r.RDY2(k)));
        EXPECT_EQ(w.REG(k), r.REG(k));
    }
}

TEST_F(DiffractionSweep, EveryWallOnItsOwnGivesTheRunsResultsToTheBit) {
    for (const Scenario& s : scenarios()) {
        SCOPED_TRACE(s.name);
        const auto each = run(s, false);
        const auto runs = run(s, true);
        ASSERT_EQ(each.size(), runs.size());
        ASSERT_EQ(each.size(), s.windows.size());
        for (std::size_t i = 0; i < each.size(); ++i) {
            SCOPED_TRACE(::testing::Message() << "window " << s.windows[i] << ", call " << i + 1);
            expect_same(each[i], runs[i]);
        }
    }
}

TEST_F(DiffractionSweep, NonConvergenceEndsBothCoursesAtTheSameWall) {
    // The walls next to the groin converge; wall 16 does not, and the walls
    // before it in the sweep's order keep their coefficients.
    std::vector<Snapshot> out;
    for (const bool runs : {false, true}) {
        SCOPED_TRACE(runs ? "runs" : "every wall on its own");
        reset_state();
        testing::PrintFile prt;
        diffraction::take_runs(runs);
        auto c = groin_coast(-1.2f);
        c->HBR(21) = 1.0e4f;
        c->DTP(2) = c->DTP(3) = 1.0e4f;
        out.push_back(snapshot(*c, c->window(1)));
        EXPECT_FALSE(out.back().ok);
        for (int k = 1; k <= 16; ++k) EXPECT_EQ(out.back().HB(k), 1.0f) << "wall " << k;
        for (int k = 17; k <= 20; ++k) EXPECT_LT(out.back().HB(k), 0.5f) << "wall " << k;
        EXPECT_EQ(prt.lines().size(), 2u);
    }
    expect_same(out[0], out[1]);
}

// ---------------------------------------------------------------------------
// The rules of a wall, one by one.

// Walls lo..hi of a coast carry no wave.
void expect_no_wave(const Lee& c, int lo, int hi) {
    for (int k = lo; k <= hi; ++k) EXPECT_EQ(c.HB(k), 0.0f) << "wall " << k;
}

TEST_F(DiffractionSweep, OnlyWallsBetweenTwoInletCellsLoseTheirWaves) {
    // Inlets over cells 25..27 and over the last two cells: walls 26, 27 and
    // 40 have an inlet cell on both sides and get no wave; walls 25, 28, 39
    // and the last wall have one inlet cell and get what they get without
    // the inlets.
    auto plain = groin_coast(0.3f);
    ASSERT_TRUE(plain->window(3));
    auto c = groin_coast(0.3f);
    for (const int i : {25, 26, 27, 39, 40}) a2spd.LINL(i) = 1;
    ASSERT_TRUE(c->window(3));
    for (int k = 22; k <= 41; ++k) {
        SCOPED_TRACE(::testing::Message() << "wall " << k);
        if (k == 26 || k == 27 || k == 40) {
            EXPECT_EQ(c->HB(k), 0.0f);
            EXPECT_EQ(c->CGB(k), 0.0f);
        } else {
            EXPECT_GT(c->HB(k), 0.0f);
            EXPECT_EQ(bits_of(c->HB(k)), bits_of(plain->HB(k)));
        }
    }
}

TEST_F(DiffractionSweep, ABreakwaterAttachedToTheShorelineEndsTheSweepsOfItsWindow) {
    // The breakwater's own window of the mirrored coast (cells 16..26
    // attached): the first sweep ends at the wall past the breakwater's far
    // end, the second at the wall of its attached first cell.
    for (const r32 angle : {0.3f, -0.3f}) {
        SCOPED_TRACE(::testing::Message() << "angle " << angle);
        auto c = attached_breakwater_mirrored(angle);
        ASSERT_TRUE(c->window(1));
        ASSERT_TRUE(c->window(4));
        ASSERT_TRUE(c->window(3));
        EXPECT_EQ(c->HB(16), 0.0f);
        for (int k = 27; k <= 40; ++k) EXPECT_EQ(c->HB(k), 0.0f) << "wall " << k;
    }
}

TEST_F(DiffractionSweep, TheSecondSweepStopsAtAnAttachedCellBelowTheTipOnly) {
    // First sides alone, whose sweeps change a breaking height only where
    // they stop.  The breakwater's window of the mirrored coast starts next
    // to the groin on its first tip's wall, whose cell is attached: the
    // second sweep stops at the tip's wall.  The breakwater's window of the
    // other coast starts at its first tip, on the attached cell's wall: the
    // second sweep leaves that wall alone and goes on to the groin at wall 1.
    auto mirrored = attached_breakwater_mirrored(0.3f);
    ASSERT_TRUE(mirrored->side(3, 1));
    EXPECT_EQ(mirrored->HB(16), 0.0f);
    for (int k = 17; k <= 26; ++k) EXPECT_EQ(mirrored->HB(k), 1.0f) << "wall " << k;
    auto c = attached_breakwater(0.3f);
    ASSERT_TRUE(c->side(3, 1));
    for (int k = 1; k <= 15; ++k) EXPECT_EQ(c->HB(k), 1.0f) << "wall " << k;
}

TEST_F(DiffractionSweep, APartlyTransmittingWindowBesideAGroinTakesTheWavesFromBeyondItTransmitted) {
    // The window right of the groin at wall 21 transmits 0.9.  Waves from
    // beyond the groin reach it transmitted and nothing more, whatever an
    // earlier wave component from the other side stored under the groin's
    // tip.
    for (const r32 earlier : {0.8f, -0.8f}) {
        SCOPED_TRACE(::testing::Message() << "earlier component at " << earlier);
        auto first = groin_coast(earlier);
        first->windows({1.0f, -1.0f, 0.9f});
        ASSERT_TRUE(first->window(3));
        first.reset();
        reset_state();
        auto c = groin_coast(-0.8f);
        c->windows({1.0f, -1.0f, 0.9f});
        ASSERT_TRUE(c->window(3));
        for (int k = 22; k <= 40; ++k) EXPECT_EQ(c->HB(k), 0.9f) << "wall " << k;
    }
}

TEST_F(DiffractionSweep, WallsUpToABreakwaterReachingTheShorelineTakeNothingFromItsTip) {
    // Under waves from the window's side, the breakwater attached over cells
    // 15..25 does not diffract: up to it the window's second side leaves the
    // first tip's coefficient, as an open coast without the breakwater does.
    // In deep water the law at the largest angle is not quite 1, so a wall
    // that went through the law would show it.
    auto open = make_lee(40);
    for (const i32 w : {1, 1, -2}) open->tip(w, testing::TIP_OFF, 60.0f, 0.3f);
    open->groin(1);
    open->windows({-1.0f, 1.0f});
    ASSERT_TRUE(open->window(2));
    const WallArray expected = open->HB;
    open.reset();
    reset_state();
    auto c = deep_tips(attached_breakwater(0.3f));
    ASSERT_TRUE(c->window(2));
    for (int k = 2; k <= 14; ++k) {
        EXPECT_LT(c->HB(k), 1.0f) << "wall " << k;
        EXPECT_EQ(bits_of(c->HB(k)), bits_of(expected(k))) << "wall " << k;
    }
}

TEST_F(DiffractionSweep, AGroinWithABlockedFarSideLeavesTheWavesFromThatSide) {
    // Waves from beyond the groin at wall 21 reach the window on its other
    // side whole, up to the window's other end: they do not diffract round
    // the groin's head into that window.
    auto right = groin_coast(-0.8f);
    ASSERT_TRUE(right->window(3));
    for (int k = 22; k <= 40; ++k) EXPECT_EQ(right->HB(k), 1.0f) << "wall " << k;
    auto left = groin_coast(0.8f);
    ASSERT_TRUE(left->window(1));
    for (int k = 1; k <= 20; ++k) EXPECT_EQ(left->HB(k), 1.0f) << "wall " << k;
}

TEST_F(DiffractionSweep, AWindowWhoseTipsAreBuriedUpToTheEndOfTheListAddsNothing) {
    // The breakwater over cells 26..30 is buried.  Window 3 reaches past it
    // to the trailing sentinel and carries the waves of the walls beyond the
    // groin; window 5, left with the sentinel on both sides, adds nothing,
    // or those walls would take their waves twice.
    for (const r32 angle : {0.3f, -0.3f}) {
        SCOPED_TRACE(::testing::Message() << "angle " << angle);
        auto c = buried_breakwater(angle);
        ASSERT_TRUE(c->window(3));
        for (int k = 12; k <= 41; ++k) EXPECT_GT(c->HB(k), 0.5f) << "wall " << k;
        ASSERT_TRUE(c->window(5));
        expect_no_wave(*c, 1, 41);
    }
}

TEST_F(DiffractionSweep, TheFlagOfAGroinWithABlockedFarSideHoldsBelowTheFirstActiveWallToo) {
    // First active wall 5; the groin on wall 3 has a blocked window beyond
    // it, and the waves come from there.  The first side leaves wall 4, below
    // the first active wall, as it leaves the other walls the flag keeps from
    // diffracting; the second side takes its wave.  (The model's first
    // active wall is wall 1; this is the rule for a caller with another.)
    auto c = make_lee(40);
    tip_list(*c, {3, 3}, -0.3f);
    c->groin(3);
    c->windows({1.0f, -1.0f, 1.0f});
    c->IBEG = 5;
    c->CGB.fill(2.0f);
    ASSERT_TRUE(c->side(3, 1));
    EXPECT_EQ(c->HB(4), 1.0f);
    EXPECT_EQ(c->CGB(4), 2.0f);
    ASSERT_TRUE(c->side(3, 2));
    EXPECT_EQ(c->HB(4), 0.0f);
    EXPECT_EQ(c->CGB(4), 0.0f);
}

TEST_F(DiffractionSweep, AGroinAtABreakwaterEndDiffractsAtItsOwnWall) {
    // Waves from beyond the groin on wall 21 reach the window on its other
    // side whole, its own wall included, when the groin's far side is
    // blocked.  On the end of a breakwater, beyond which waves come through,
    // the groin's tip diffracts at its own wall too: the coefficient rises
    // from there into the window.
    auto blocked = groin_coast(-0.3f);
    ASSERT_TRUE(blocked->window(3));
    EXPECT_EQ(blocked->HB(21), 1.0f);
    auto c = groin_at_breakwater_end(-0.3f);
    ASSERT_TRUE(c->window(3));
    EXPECT_GT(c->HB(21), 0.5f);
    for (int k = 21; k <= 24; ++k) EXPECT_LT(c->HB(k), c->HB(k + 1)) << "wall " << k;
}

TEST_F(DiffractionSweep, ASweepInTheLeeOfAnAttachedBreakwaterPassesNoGroinFacingIt) {
    // The sweep into the lee of the attached breakwater meets the groin on
    // the end of the detached one that faces it, from outside the detached
    // one: a groin lets the sweep through only from the breakwater it stands
    // on.  The walls of the lee take no wave; the groin's wall, neither
    // passed nor shadowed, keeps its own.
    for (const bool mirrored : {false, true}) {
        SCOPED_TRACE(mirrored ? "mirrored" : "as built");
        auto c = groin_facing_an_attached_breakwater(mirrored ? 0.3f : -0.3f, mirrored);
        ASSERT_TRUE(c->window(mirrored ? 5 : 1));
        const int groin = mirrored ? 21 : 31;
        const int lee = mirrored ? 40 : 12;  // the lee's wall next to the attached breakwater
        expect_no_wave(*c, std::min(lee, groin + 1), std::max(lee, groin - 1));
        EXPECT_EQ(c->HB(groin), 1.0f);
    }
}

TEST_F(DiffractionSweep, AWindowBesideABreakwaterAttachedFromTheFirstCellHasNoWave) {
    // Window 1 lies between the leading sentinel and wall 1, where the
    // attached breakwater starts: every wall of the model lies beyond the
    // window's second tip, and the sweep that runs there stops at once, at
    // wall 2 above the breakwater's first cell.  No wall gets a wave.
    for (const r32 angle : {0.3f, -0.3f}) {
        SCOPED_TRACE(::testing::Message() << "angle " << angle);
        auto c = attached_from_the_first_cell(angle);
        ASSERT_TRUE(c->window(1));
        expect_no_wave(*c, 1, 41);
    }
}

}  // namespace
}  // namespace shorvex
