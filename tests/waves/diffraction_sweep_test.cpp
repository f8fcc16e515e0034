// The sweeps of the diffraction routine: the runs of plain walls give what
// the per-wall course gives, to the bit, on coasts where every rule of a wall
// applies somewhere; and the rules of a wall one by one.
#include <gtest/gtest.h>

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
        v.push_back({"attached breakwater, mirrored " + a, [=] { return attached_breakwater_mirrored(angle); },
                     {1, 4, 3, 4, 3}});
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

}  // namespace
}  // namespace shorvex
