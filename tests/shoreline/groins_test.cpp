// Groins: the permeability from the breaking height, bypassing around the tip
// and the pass factor, the groin states from the shoreline, and the treatment
// of buried groins on their own and inside the transport step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "shoreline/shoreline.hpp"
#include "state/extension.hpp"
#include "tests/shoreline/coast.hpp"

namespace shorvex {
namespace {

using testing::Coast;
using testing::UseRelease;

// ---------------------------------------------------------------------------
// Permeability

struct PermModel {
    PermModel() { reset_extension_groups(); }
    ~PermModel() { reset_extension_groups(); }
    GroinPermModel& p = GROIN_PERM_MODEL;
};

TEST(PermeabilityModel, MinimumBelowTheRampOneAboveIt) {
    struct Case {
        const char* what;
        r32 low, high, min_rate, max_rate;  // ramp settings
        r32 h, perm;
    };
    const Case cases[] = {
        {"defaults, calm", 5.0f, 10.0f, 0.6f, 1.0f, 0.0f, 0.6f},
        {"defaults, below the ramp", 5.0f, 10.0f, 0.6f, 1.0f, 4.99f, 0.6f},
        {"defaults, foot of the ramp", 5.0f, 10.0f, 0.6f, 1.0f, 5.0f, 0.6f},
        {"defaults, halfway", 5.0f, 10.0f, 0.6f, 1.0f, 7.5f, 0.8f},
        {"defaults, top of the ramp", 5.0f, 10.0f, 0.6f, 1.0f, 10.0f, 1.0f},
        {"defaults, above the ramp", 5.0f, 10.0f, 0.6f, 1.0f, 10.01f, 1.0f},
        {"line ending at 0.5, top", 5.0f, 10.0f, 0.2f, 0.5f, 10.0f, 0.5f},
        {"line ending at 0.5, above", 5.0f, 10.0f, 0.2f, 0.5f, 10.5f, 1.0f},
        {"ramp of no width, below", 6.0f, 6.0f, 0.6f, 1.0f, 5.9f, 0.6f},
        {"ramp of no width, at it", 6.0f, 6.0f, 0.6f, 1.0f, 6.0f, 0.6f},
        {"ramp of no width, above", 6.0f, 6.0f, 0.6f, 1.0f, 6.1f, 1.0f},
    };
    for (const Case& c : cases) {
        PermModel m;
        m.p.MIN_WAVEHEIGHT_PERM = c.low;
        m.p.MAX_WAVEHEIGHT_PERM = c.high;
        m.p.MIN_PERM_RATE = c.min_rate;
        m.p.MAX_PERM_RATE = c.max_rate;
        EXPECT_FLOAT_EQ(FPERM_MODEL(c.h), c.perm) << c.what;
    }
}

TEST(PermeabilityModel, RampIsStraightAndRisesFromTheMinimumToOne) {
    PermModel m;
    m.p.MIN_WAVEHEIGHT_PERM = 1.0f;
    m.p.MAX_WAVEHEIGHT_PERM = 3.0f;
    m.p.MIN_PERM_RATE = 0.2f;
    r32 previous = FPERM_MODEL(0.0f);
    for (int k = 0; k <= 400; ++k) {
        const r32 h = 0.01f * static_cast<r32>(k);
        const r32 perm = FPERM_MODEL(h);
        EXPECT_GE(perm, previous) << "H " << h;
        EXPECT_GE(perm, 0.2f);
        EXPECT_LE(perm, 1.0f);
        if (h >= 1.0f && h <= 3.0f) {
            EXPECT_NEAR(perm, 0.2 + 0.8 * (h - 1.0) / 2.0, 1e-6) << "H " << h;
        }
        previous = perm;
    }
}

// ---------------------------------------------------------------------------
// Bypassing

// A straight grid of n cells of 10 m with breaking waves of 1 m, group speed
// 3 m/s, breaker index 0.78, profile factor 0.1 and no water level.
struct GroinWall {
    explicit GroinWall(int cells) : n(cells) {
        reset_state();
        a2dim.NCELL = n;
        a2spd.NX = n;
        a2spd.DX.fill(10.0f);
        a2spd.LINL.fill(0);
        a2cfg.GAMMA = 0.78f;
        level(0.0f);
        HB.fill(1.0f);
        CG.fill(3.0f);
    }
    ~GroinWall() {
        a2dwl.DLTDEPDB.clear();
        a2dwl.NWL = 0;
    }
    GroinWall(const GroinWall&) = delete;
    GroinWall& operator=(const GroinWall&) = delete;

    // One water-level record, in use.
    void level(r32 z) {
        a2dwl.NWL = 1;
        a2dwl.IWL = 2;
        a2dwl.DLTDEPDB(1) = z;
    }
    void run(int I, r32 YL, r32 YR, r32 PKG, r32 k1 = 0.01f, r32 k2 = 0.0f) {
        BYPASS(I, 0.1f, YL, YR, ZB, ZSC, PKG, PERBYP, HB, CG, 1, n + 1, QNXT, BYP, k1, k2);
    }

    int n;
    WallArray ZB, ZSC, HB, CG;
    r32 PERBYP = -7.0f, QNXT = -7.0f, BYP = -7.0f;
};

// Depth of longshore transport of a 1 m breaker.
constexpr double DLT1 = 1.27 / 0.78;

TEST(Bypass, PassingShareFromTheDepthAtTheTip) {
    struct Case {
        const char* what;
        r32 zb;           // breaking angle at the groin wall
        r32 yl, yr;       // lengths beyond the shoreline
        r32 level;        // water level
        r32 hb;           // breaking height
        r32 pkg;          // permeability
        double byp;       // expected share around the tip
    };
    const double one = 1.0 - 0.1 / DLT1;
    const double eight = 1.0 - 0.1 * std::pow(8.0, 0.667) / DLT1;
    const Case cases[] = {
        {"tip in deep water", 0.2f, 1000.0f, 0.0f, 0.0f, 1.0f, 0.3f, 0.0},
        {"impermeable tip in deep water", 0.2f, 1000.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0},
        {"tip at the shoreline", 0.2f, 0.0f, 1000.0f, 0.0f, 1.0f, 0.3f, 1.0},
        {"tip 1 m out", 0.2f, 1.0f, 1000.0f, 0.0f, 1.0f, 0.5f, one},
        {"tip 8 m out", 0.2f, 8.0f, 1000.0f, 0.0f, 1.0f, 0.0f, eight},
        {"left-going, right side counts", -0.2f, 1000.0f, 1.0f, 0.0f, 1.0f, 0.5f, one},
        {"higher water deepens the tip", 0.2f, 1.0f, 0.0f, 0.5f, 1.0f, 0.5f, 1.0 - 0.6 / DLT1},
        {"tip above the water passes all", 0.2f, 1.0f, 0.0f, -1.0f, 1.0f, 0.25f, 1.0},
        {"breaking too small to reach the tip", 0.2f, 0.0f, 0.0f, 0.0f, 0.005f, 0.4f, 0.0},
        {"just large enough", 0.2f, 0.0f, 0.0f, 0.0f, 0.007f, 0.4f, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GroinWall g(10);
        g.level(c.level);
        g.ZB(5) = c.zb;
        g.HB(5) = c.hb;
        g.run(5, c.yl, c.yr, c.pkg);
        EXPECT_NEAR(g.BYP, c.byp, 2e-6);
        // The bypassed share passes whole, the rest by the permeability.
        EXPECT_NEAR(g.PERBYP, c.pkg + (1.0 - c.pkg) * c.byp, 2e-6);
    }
}

TEST(Bypass, InletUpdriftPassesNothing) {
    struct Case {
        r32 zb;
        int inlet_cell;
        bool blocked;
    };
    // Wall 5 lies between cells 4 and 5.
    const Case cases[] = {{0.2f, 4, true}, {-0.2f, 5, true}, {0.2f, 5, false}, {-0.2f, 4, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "angle " << c.zb << " inlet cell " << c.inlet_cell);
        GroinWall g(10);
        a2spd.LINL(c.inlet_cell) = 1;
        g.ZB(5) = c.zb;
        g.run(5, 0.0f, 0.0f, 1.0f);
        EXPECT_EQ(g.BYP, c.blocked ? 0.0f : 1.0f);
        EXPECT_EQ(g.PERBYP, c.blocked ? 0.0f : 1.0f);
    }
}

TEST(Bypass, ShorelineAngleLimitedInPlace) {
    const r32 quarter = 0.25f * 3.141593f;
    struct Case {
        r32 zsc, stored;
    };
    const Case cases[] = {{1.0f, quarter}, {-1.0f, -quarter}, {0.5f, 0.5f}, {quarter, quarter}};
    for (const Case& c : cases) {
        GroinWall g(10);
        g.ZSC(5) = c.zsc;
        g.ZSC(4) = 1.0f;
        g.ZB(5) = 0.1f;
        g.run(5, 1.0f, 1.0f, 0.5f);
        EXPECT_EQ(g.ZSC(5), c.stored) << "angle " << c.zsc;
        EXPECT_EQ(g.ZSC(4), 1.0f);  // only the groin's wall
    }
}

TEST(Bypass, WavesStraightOntoTheShorelineDriveNothing) {
    GroinWall g(10);
    g.ZB(5) = 0.3f;
    g.ZSC(5) = 0.3f;
    g.run(5, 0.0f, 0.0f, 0.35f);
    EXPECT_EQ(g.QNXT, 0.0f);
    EXPECT_EQ(g.BYP, 0.0f);
    EXPECT_EQ(g.PERBYP, 0.35f);
}

TEST(Bypass, PotentialTransportOfTheWall) {
    // One-sided height difference toward the up-drift side, and a K2 factor
    // KAP2N / (2 DX) that keeps its fraction (0.1 here).
    GroinWall g(10);
    g.HB(4) = 0.8f;
    g.HB(6) = 0.7f;
    g.ZB(5) = 0.3f;
    g.run(5, 1.0f, 1.0f, 0.0f, 0.01f, 2.0f);
    EXPECT_NEAR(g.QNXT, 3.0 * (0.01 * std::sin(0.6) - 0.1 * 0.4 * std::cos(0.3)), 1e-6);
    g.ZB(5) = -0.3f;
    g.run(5, 1.0f, 1.0f, 0.0f, 0.01f, 2.0f);
    EXPECT_NEAR(g.QNXT, 3.0 * (-0.01 * std::sin(0.6) - 0.1 * -0.6 * std::cos(0.3)), 1e-6);

    // Beyond a right angle the angle is taken as a right angle.
    GroinWall h(10);
    h.ZB(5) = 2.0f;
    h.run(5, 1.0f, 1.0f, 0.0f, 0.01f, 0.0f);
    EXPECT_NEAR(h.QNXT, 0.0, 1e-7);
}

TEST(Bypass, MirroredGroinGivesTheSameSharesAndOppositeTransport) {
    const int n = 10;
    const r32 hb[] = {0, 1.0f, 1.1f, 0.9f, 1.3f, 1.2f, 0.8f, 1.0f, 1.4f, 0.6f, 1.1f, 0.9f};
    GroinWall g(n), m(n);
    for (int w = 1; w <= n + 1; ++w) {
        g.HB(w) = hb[w];
        m.HB(n + 2 - w) = hb[w];
    }
    g.ZB(5) = 0.3f;
    m.ZB(n + 2 - 5) = -0.3f;
    g.run(5, 1.5f, 4.0f, 0.3f, 0.02f, 1.5f);
    m.run(n + 2 - 5, 4.0f, 1.5f, 0.3f, 0.02f, 1.5f);
    EXPECT_EQ(m.BYP, g.BYP);
    EXPECT_EQ(m.PERBYP, g.PERBYP);
    EXPECT_EQ(m.QNXT, -g.QNXT);
    EXPECT_NE(g.QNXT, 0.0f);
}

TEST(Bypass, LastWallUsesTheWidthOfTheLastCell) {
    // Nothing beyond wall N+1 is read: no height of wall N+2, no width of a
    // cell N+1, also when that width is zero.
    for (const r32 zb : {0.3f, -0.3f}) {
        GroinWall g(10);
        a2spd.DX(11) = 0.0f;
        g.HB(10) = 0.8f;
        g.ZB(11) = zb;
        g.run(11, 1.0f, 1.0f, 0.0f, 0.01f, 2.0f);
        const double dhb = zb > 0 ? 0.4 : 0.0;
        const double a = zb;
        EXPECT_NEAR(g.QNXT, 3.0 * (0.01 * std::sin(2 * a) - 0.1 * dhb * std::cos(a)), 1e-6) << "angle " << zb;
    }
    // The same at a full grid, where wall N+2 does not exist.
    GroinWall full(MAXCELL);
    full.ZB(MAXWALL) = -0.3f;
    full.run(MAXWALL, 1.0f, 1.0f, 0.0f, 0.01f, 2.0f);
    EXPECT_TRUE(std::isfinite(full.QNXT));
}

// ---------------------------------------------------------------------------
// Groin states and buried groins

// A grid of n cells with its shoreline at Y = 50 and empty groin lists.
struct Burial {
    explicit Burial(int cells) : n(cells) {
        reset_state();
        a2dim.NCELL = n;
        a2spd.NX = n;
        a2spd.Y.fill(50.0);
        // Kept by the reset: the realisation clears it.
        a2spd.BGVOLNEG.fill(0.0);
    }
    // One diffracting groin (tip yt) on wall ix.
    void diffracting(int ix, r32 yt) {
        a2spd.IXDG(++NDGTP) = ix;
        a2spd.YDG(NDGTP) = yt;
    }
    void nondiffracting(int ix, r32 yt) {
        a2spd.IXNDG(++a2spd.NNDG) = ix;
        a2spd.YNDG(a2spd.NNDG) = yt;
    }
    void check() {
        CHECK_BURIED_DIFF_GROINS(NDGTP, LDG, a2spd.IXDG, a2spd.YDG, a2spd.Y);
        CHECK_BURIED_NONDIFF_GROIN(a2spd.NNDG, LDG, a2spd.IXNDG, a2spd.YNDG, a2spd.Y, a2spd.PERM, PERM_ORG);
    }
    void treat() {
        TREAT_BURIED_DIFF_GROINS(NDGTP, LDG, a2spd.IXDG, a2spd.YDG, Q, a2spd.Y, YOLD);
        TREAT_BURIED_NONDIFF_GROINS(a2spd.NNDG, LDG, a2spd.IXNDG, a2spd.YNDG, Q, a2spd.Y, YOLD);
    }

    int n;
    i32 NDGTP = 0;
    WallCodes LDG;
    WallArray Q;
    CellArrayD YOLD;
    GroinArray PERM_ORG;
};

TEST(GroinState, TipAgainstTheHigherCellBesideTheWall) {
    struct Case {
        double higher;  // shoreline of the higher cell, tip at 1.0
        int diff, nondiff;
    };
    const Case cases[] = {
        {1.0 - 0.0005, 3, -3}, {1.0 - 0.001, 1, -1},  {1.0 + 0.002, 4, -2}, {1.0 + 0.001, 3, -3},
        {1.0, 3, -3},          {1.0 - 0.3, 1, -1},    {1.0 + 0.3, 4, -2},
    };
    for (const Case& c : cases) {
        for (const bool left_higher : {true, false}) {
            SCOPED_TRACE(::testing::Message() << "higher cell at " << c.higher << (left_higher ? " left" : " right"));
            Burial b(20);
            b.diffracting(5, 1.0f);
            b.nondiffracting(12, 1.0f);
            for (const int ix : {5, 12}) {
                a2spd.Y(left_higher ? ix - 1 : ix) = c.higher;
                a2spd.Y(left_higher ? ix : ix - 1) = c.higher - 0.5;
            }
            b.LDG(5) = 2;  // whatever the wall held
            b.check();
            EXPECT_EQ(b.LDG(5), c.diff);
            EXPECT_EQ(b.LDG(12), c.nondiff);
            EXPECT_EQ(b.LDG(4), 0);
            EXPECT_EQ(b.LDG(6), 0);
        }
    }
}

TEST(GroinState, EndWallsAreClassifiedFromTheirOneCellInsideTheGrid) {
    for (const int n : {10, MAXCELL}) {
        SCOPED_TRACE(::testing::Message() << "N " << n);
        Burial b(n);
        b.diffracting(1, 50.5f);
        b.nondiffracting(n + 1, 50.5f);
        a2spd.Y(2) = 60.0;      // the cell right of wall 1 does not count
        a2spd.Y(n - 1) = 60.0;  // nor the one left of cell N
        if (n < MAXCELL) a2spd.Y(n + 1) = 60.0;  // nor anything beyond the grid
        b.check();
        EXPECT_EQ(b.LDG(1), 1);
        EXPECT_EQ(b.LDG(n + 1), -1);
        a2spd.Y(1) = 51.0;
        a2spd.Y(n) = 51.0;
        b.check();
        EXPECT_EQ(b.LDG(1), 4);
        EXPECT_EQ(b.LDG(n + 1), -2);
    }
}

TEST(BuriedGroin, LargerOfTwoLikeSignedRatesPassesOn) {
    struct Case {
        r32 left, right;      // rates on walls IX-1 and IX
        r32 left_after, right_after;
    };
    const Case cases[] = {
        {0.02f, 0.005f, 0.02f, 0.02f},     {0.005f, 0.02f, 0.005f, 0.02f},
        {-0.005f, -0.02f, -0.02f, -0.02f}, {-0.02f, -0.005f, -0.02f, -0.005f},
        {0.02f, -0.005f, 0.02f, -0.005f},  {-0.02f, 0.005f, -0.02f, 0.005f},
        {0.0f, 0.005f, 0.0f, 0.005f},      {-0.005f, 0.0f, -0.005f, 0.0f},
    };
    struct Groin {
        bool diffracting;
        int code;
        bool buried;
    };
    const Groin groins[] = {{true, 4, true},  {true, 1, false},  {true, 3, false},
                            {false, -2, true}, {false, -1, false}, {false, -3, false}};
    for (const Groin& g : groins) {
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << "code " << g.code << " rates " << c.left << " " << c.right);
            Burial b(20);
            if (g.diffracting) {
                b.diffracting(8, 60.0f);
            } else {
                b.nondiffracting(8, 60.0f);
            }
            b.LDG(8) = g.code;
            b.Q(7) = c.left;
            b.Q(8) = c.right;
            b.treat();
            EXPECT_EQ(b.Q(7), g.buried ? c.left_after : c.left);
            EXPECT_EQ(b.Q(8), g.buried ? c.right_after : c.right);
            EXPECT_EQ(b.Q(9), 0.0f);
        }
    }
}

TEST(BuriedGroin, DiffractingGroinHoldsItsCellsBackFromTheTip) {
    Burial b(20);
    const r32 ydg = 55.0f;
    // An interior diffracting groin has an entry for each of its sides.
    b.diffracting(8, ydg);
    b.diffracting(8, ydg);
    b.nondiffracting(14, ydg);
    a2spd.Y(7) = ydg + 0.3;
    a2spd.Y(8) = ydg - 0.2;
    a2spd.Y(13) = ydg + 0.3;
    a2spd.Y(14) = ydg - 0.2;
    b.check();
    EXPECT_EQ(b.LDG(8), 4);
    EXPECT_EQ(b.LDG(14), -2);
    b.treat();
    const double held = static_cast<double>(ydg - 0.0015f);
    EXPECT_EQ(a2spd.Y(7), held);
    EXPECT_EQ(a2spd.Y(8), static_cast<double>(ydg) - 0.2);
    // A buried non-diffracting groin leaves the shoreline alone.
    EXPECT_EQ(a2spd.Y(13), static_cast<double>(ydg) + 0.3);
    EXPECT_EQ(a2spd.Y(14), static_cast<double>(ydg) - 0.2);
    for (int i : {6, 9}) EXPECT_EQ(a2spd.Y(i), 50.0);

    // The held-back groin stands out again at the next look.
    b.check();
    EXPECT_EQ(b.LDG(8), 1);
    // ... until the higher cell comes more than 0.0005 seaward of the line,
    // and is covered again beyond 0.0025.
    const std::pair<double, int> later[] = {{0.0004, 1}, {0.001, 3}, {0.003, 4}};
    for (const auto& [beyond, code] : later) {
        a2spd.Y(7) = held + beyond;
        b.check();
        EXPECT_EQ(b.LDG(8), code) << beyond << " seaward of the held line";
    }
}

// The sand a cell loses when it is held back is booked as its removal: the
// retreat times its own width and profile height, once.  A buried
// non-diffracting groin moves no sand and books none.
TEST(BuriedGroin, TheSandHeldBackIsBookedInTheCellThatLostIt) {
    Burial b(20);
    for (int i = 1; i <= 21; ++i) {
        a2spd.DX(i) = 40.0f;
        a2cfg.DCLOS(i) = 7.5f;
        a2cfg.ABH(i) = 1.5f;
    }
    a2spd.DX(8) = 25.0f;
    a2cfg.DCLOS(8) = 5.5f;
    const r32 ydg = 55.0f;
    b.diffracting(8, ydg);
    b.nondiffracting(14, ydg);
    a2spd.Y(7) = 55.5;
    a2spd.Y(8) = 55.25;
    a2spd.Y(13) = 55.5;
    const CellArrayD before = a2spd.Y;
    b.check();
    ASSERT_EQ(b.LDG(8), 4);
    ASSERT_EQ(b.LDG(14), -2);
    b.treat();
    // 0.5015 m of 40 m x 9 m, and 0.2515 m of 25 m x 7 m.
    EXPECT_NEAR(a2spd.BGVOLNEG(7), -180.54, 1e-3);
    EXPECT_NEAR(a2spd.BGVOLNEG(8), -44.0125, 1e-3);
    // Each cell's booking is the sand it lost, to the last bits.
    for (int i = 1; i <= 20; ++i) {
        const double lost = (a2spd.Y(i) - before(i)) * static_cast<double>(a2spd.DX(i)) *
                            static_cast<double>(a2cfg.DCLOS(i) + a2cfg.ABH(i));
        EXPECT_NEAR(a2spd.BGVOLNEG(i), lost, 1e-12) << "cell " << i;
    }
    // A groin still marked buried whose cells are held already books nothing.
    b.treat();
    EXPECT_NEAR(a2spd.BGVOLNEG(7), -180.54, 1e-3);
    EXPECT_NEAR(a2spd.BGVOLNEG(8), -44.0125, 1e-3);
}

TEST(BuriedGroin, EndWallsTouchOnlyTheirCellInsideTheGrid) {
    for (const int n : {10, MAXCELL}) {
        SCOPED_TRACE(::testing::Message() << "N " << n);
        Burial b(n);
        b.diffracting(1, 40.0f);
        b.diffracting(n + 1, 40.0f);
        b.Q(1) = 0.02f;
        b.Q(2) = 0.01f;
        b.Q(n) = 0.02f;
        b.Q(n + 1) = 0.01f;
        b.check();
        ASSERT_EQ(b.LDG(1), 4);
        ASSERT_EQ(b.LDG(n + 1), 4);
        b.treat();
        const double held = static_cast<double>(40.0f - 0.0015f);
        EXPECT_EQ(a2spd.Y(1), held);
        EXPECT_EQ(a2spd.Y(n), held);
        EXPECT_EQ(a2spd.Y(2), 50.0);
        EXPECT_EQ(a2spd.Y(n - 1), 50.0);
        // Wall 1 has no cell on its left and keeps its rate; the last wall
        // is the right wall of cell N and takes the larger rate.
        EXPECT_EQ(b.Q(1), 0.02f);
        EXPECT_EQ(b.Q(2), 0.01f);
        EXPECT_EQ(b.Q(n), 0.02f);
        EXPECT_EQ(b.Q(n + 1), 0.02f);
    }
}

TEST(BuriedGroin, NoGroinsChangeNothing) {
    Burial b(10);
    for (int i = 1; i <= 10; ++i) a2spd.Y(i) = 40.0 + i;
    for (int w = 1; w <= 11; ++w) b.Q(w) = 0.001f * static_cast<r32>(w);
    b.check();
    b.treat();
    for (int i = 1; i <= 10; ++i) EXPECT_EQ(a2spd.Y(i), 40.0 + i);
    for (int w = 1; w <= 11; ++w) {
        EXPECT_EQ(b.Q(w), 0.001f * static_cast<r32>(w));
        EXPECT_EQ(b.LDG(w), 0);
    }
}

TEST(BuriedGroin, UncalledTreatments) {
    Burial b(20);
    b.diffracting(8, 55.0f);
    b.nondiffracting(14, 55.0f);
    b.LDG(8) = 4;
    b.LDG(14) = -2;
    a2spd.Y(7) = 56.0;
    a2spd.Y(8) = 56.0;
    a2spd.Y(13) = 56.0;
    a2spd.Y(14) = 54.0;
    b.Q(7) = 0.02f;
    b.Q(8) = 0.005f;
    b.Q(13) = -0.01f;
    b.Q(14) = -0.02f;
    TREAT_BURIED_DIFF_GROINS0(b.NDGTP, b.LDG, a2spd.IXDG, a2spd.YDG, b.Q, a2spd.Y, b.YOLD);
    TREAT_BURIED_NONDIFF_GROINS_NOGOOD(a2spd.NNDG, b.LDG, a2spd.IXNDG, a2spd.YNDG, b.Q, a2spd.Y, b.YOLD);
    const double set = static_cast<double>(55.0f - 0.002f);
    // Diffracting: the pass rule, then the cell right of the groin set.
    EXPECT_EQ(b.Q(8), 0.02f);
    EXPECT_EQ(a2spd.Y(7), 56.0);
    EXPECT_EQ(a2spd.Y(8), set);
    EXPECT_EQ(b.YOLD(8), set);
    // Non-diffracting: a tenth of the up-drift (right) rate moves left, and
    // both cells are held behind the tip in both shorelines.
    EXPECT_FLOAT_EQ(b.Q(13), -0.01f + 0.1f * -0.02f);
    EXPECT_FLOAT_EQ(b.Q(14), 0.9f * -0.02f);
    EXPECT_EQ(a2spd.Y(13), set);
    EXPECT_EQ(a2spd.Y(14), 54.0);
    EXPECT_EQ(b.YOLD(13), set);
    EXPECT_EQ(b.YOLD(14), 54.0);
}

// ---------------------------------------------------------------------------
// Inside the transport step

// Oblique waves of falling height on a straight beach of 20 cells: rightward
// rates that fall from wall to wall.
std::unique_ptr<Coast> falling_waves() {
    auto c = std::make_unique<Coast>(20);
    for (int w = 1; w <= 21; ++w) c->HBTOT(w) = 1.2f - 0.02f * static_cast<r32>(w);
    c->ZBTOT.fill(0.2f);
    return c;
}

// A diffracting groin on wall 6 and a non-diffracting one on wall 14, both
// with their tips at `tip` and pass factor 1, in the given states.
void two_groins(Coast& c, r32 tip, int diffracting_code, int other_code) {
    c.groins({6, 14}, {diffracting_code, other_code}, {1.0f, 1.0f});
    c.NDGTP = 1;
    a2spd.IXDG(1) = 6;
    a2spd.YDG(1) = tip;
    a2spd.NNDG = 1;
    a2spd.IXNDG(1) = 14;
    a2spd.YNDG(1) = tip;
}

struct StepResult {
    std::vector<double> y;
    std::vector<r32> q;
    std::vector<i32> ldg;
};

StepResult step(Coast& c) {
    c.transe();
    StepResult r;
    for (int i = 0; i <= c.N; ++i) r.y.push_back(i == 0 ? 0.0 : a2spd.Y(i));
    for (int w = 0; w <= c.N + 1; ++w) {
        r.q.push_back(w == 0 ? 0.0f : c.Q(w));
        r.ldg.push_back(w == 0 ? 0 : c.LDG(w));
    }
    return r;
}

TEST(TransportStepGroins, BuriedGroinsAreTreatedAfterTheUpdateInTheFullModelOnly) {
    // A covered diffracting groin on wall 6 and a covered non-diffracting one
    // on wall 14; the beach without the groin lists is the reference.
    for (const Release release : {Release::Full, Release::V1}) {
        SCOPED_TRACE(release == Release::Full ? "full model" : "release 1.1");
        UseRelease use(release);
        auto reference = falling_waves();
        const StepResult open = step(*reference);

        auto c = falling_waves();
        two_groins(*c, 99.5f, 1, -1);
        const double before = Coast::volume(20);
        const StepResult r = step(*c);

        if (release == Release::V1) {
            EXPECT_EQ(r.ldg[6], 1);
            EXPECT_EQ(r.ldg[14], -1);
            EXPECT_EQ(r.y, open.y);
            continue;
        }
        EXPECT_EQ(r.ldg[6], 4);
        EXPECT_EQ(r.ldg[14], -2);
        const double held = static_cast<double>(99.5f - 0.0015f);
        double removed = 0.0;
        for (int i = 1; i <= 20; ++i) {
            SCOPED_TRACE(::testing::Message() << "cell " << i);
            if (i == 5 || i == 6) {
                EXPECT_EQ(r.y[i], std::min(held, open.y[i]));
                removed += 10.0 * 10.0 * (open.y[i] - r.y[i]);
            } else {
                // The non-diffracting groin moves no sand.
                EXPECT_EQ(r.y[i], open.y[i]);
            }
        }
        EXPECT_GT(removed, 0.0);
        // Sand balance: what crossed the end walls, less what the hold-back
        // took away.
        const double ddt = 3600.0;
        EXPECT_NEAR(Coast::volume(20) - before, ddt * (static_cast<double>(r.q[1]) - r.q[21]) - removed,
                    1e-6 * removed);
        // The rates fall to the right: over both groins the rate reaching the
        // cell left of the groin passes on, and is reported.
        for (const int ix : {6, 14}) {
            EXPECT_GT(open.q[ix - 1], open.q[ix]);
            EXPECT_EQ(r.q[ix], open.q[ix - 1]);
            EXPECT_EQ(c->QRSUM(ix), r.q[ix]);
        }
    }
}

TEST(TransportStepGroins, ExposedGroinsKeepTheShorelineOfTheUpdate) {
    auto reference = falling_waves();
    const StepResult open = step(*reference);
    auto c = falling_waves();
    two_groins(*c, 101.0f, 3, -3);
    const StepResult r = step(*c);
    EXPECT_EQ(r.ldg[6], 1);
    EXPECT_EQ(r.ldg[14], -1);
    EXPECT_EQ(r.y, open.y);
    EXPECT_EQ(r.q, open.q);
}

}  // namespace
}  // namespace shorvex
