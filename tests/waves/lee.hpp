// A small coast with structure tips for the diffraction tests: a straight
// shoreline at Y = 0 of N cells of 20 m, the same breaking wave of 1 m on
// every wall, a wave of 8 s, and a tip list that each test builds.  Windows
// are run as the driver runs them: both sides in turn, the window's height
// starting from the undiffracted one, the transmission behind each tip from
// the neighbouring window, a buried tip passed for the next one in the list.
#pragma once

#include <memory>

#include "tests/waves/wave_support.hpp"
#include "waves/diffraction.hpp"

namespace shorvex::testing {

struct Lee {
    explicit Lee(int n) : N(n) {
        a2dim.NCELL = N;
        a2cfg.GAMMA = 0.78f;
        a2ag.AG = 0.1f * a2cfg.GAMMA;
        use_period(8.0f);
        for (int k = 1; k <= N + 1; ++k) a2spd.DX(k) = 20.0f;
        HBR.fill(1.0f);
        REG.fill(-7);  // no region yet
    }
    // The inlet cells and the buried tips outlive the per-realisation reset.
    ~Lee() {
        a2spd.LINL.fill(0);
        a2spd.IBURYTP.fill(0);
    }
    Lee(const Lee&) = delete;
    Lee& operator=(const Lee&) = delete;

    int N;
    TipWalls IXTP;
    TipValues YTP, DTP, LTP;
    TipValues ZTPW;  // wave angle at each tip
    i32 NTP = 0;
    i32 NEW = 0;
    WallArray HBR, HB, ZGEOM, CGB, ZTIP, RDY1, RDY2;
    WallCodes REG, LDG, LAS;
    Arr<r64, MAXCELL> DBY;
    Arr<r32, MAXGROIN> PERM;
    i32 ISTART = 0, ISTOP = 0, NEWCOMP = 1;
    i32 IBEG = 1;  // the first active wall
    r32 KTNXT1 = 0.0f, ZGTP = 0.0f, ZGTP1 = 0.0f;
    r32 ZTP = 0.0f;              // the angle the last call left
    r32 SMAX = 0.0f, WMAX = 0.0f;  // the spreading the last call left

    // A tip at wall w (or a sentinel), distance y, depth d, wave angle z; its
    // wave length is 60 m, so that tips 30 m or more from the shoreline are
    // not blended.
    void tip(i32 w, r32 y, r32 d, r32 z) {
        ++NTP;
        IXTP(NTP) = w;
        YTP(NTP) = y;
        DTP(NTP) = d;
        ZTPW(NTP) = z;
        LTP(NTP) = 60.0f;
        if (w > 0) ZTIP(w) = z;
    }
    // A diffracting groin at wall w, with its relation to the breakwaters.
    void groin(i32 w, i32 type = 0, r32 perm = 0.0f) {
        LDG(w) = 1;
        ++a2spd.NGR;
        a2spd.IXGR(a2spd.NGR) = w;
        a2spd.IGRTYP(a2spd.NGR) = type;
        PERM(a2spd.NGR) = perm;
    }
    void windows(std::initializer_list<r32> t) {
        NEW = 0;
        for (r32 v : t) a2spd.TRANDB(++NEW) = v;
    }

    // One side of window IEW; false when the stop flag is set.
    bool side(i32 IEW, i32 ID) {
        const auto& TRANDB = a2spd.TRANDB;
        const r32 KT = TRANDB(IEW);
        i32 ITP = IEW - 1 + ID;
        while (ITP < NTP && a2spd.IBURYTP(ITP) == 1) ++ITP;
        const r32 DTIP = DTP(ITP);
        const r32 DTPM = ITP > 1 ? DTP(ITP - 1) : 0.0f;
        const i32 w = IXTP(ITP);
        SMAX = 1.0f;
        WMAX = 1.0f;
        if (w > 0) {
            ZTP = ZTPW(ITP);
            SPARAM(1.0f, 1.0f, DTIP, SMAX, WMAX);
        }
        if (ID == 1) {
            for (int k = 1; k <= N + 1; ++k) HB(k) = HBR(k);
        }
        const i32 beyond = ID == 1 ? IEW - 1 : IEW + 1;
        r32 KTNXT = w <= 0 || beyond < 1 || beyond > NEW ? KT : TRANDB(beyond);
        if (w > 0 && LDG(w) == 1 && KTNXT < 0.0f) {
            for (int g = 1; g <= a2spd.NGR; ++g) {
                if (a2spd.IXGR(g) == w) {
                    KTNXT = -PERM(g);
                    break;
                }
            }
        }
        const i32 IDIFF = KT > KTNXT ? 1 : 0;
        KdgodaArgs a{.ZTP = ZTP, .ITP = ITP, .ID = ID, .IBEG = IBEG, .DTIP = DTIP, .IXTP = IXTP, .YTP = YTP,
                     .SMAX = SMAX, .WMAX = WMAX, .HB = HB, .KT = KT, .KTNXT = KTNXT, .KTNXT1 = KTNXT1,
                     .REG = REG, .IDIFF = IDIFF, .ZGTP = ZGTP, .ZGTP1 = ZGTP1, .ZGEOM = ZGEOM, .CGB = CGB,
                     .IERR = a2err.IERR, .LDG = LDG, .ISTART = ISTART, .ISTOP = ISTOP, .BYP = 0.0f, .DTPM = DTPM,
                     .NTP = NTP, .LAS = LAS, .IEW = IEW, .NEW = NEW, .DBY = DBY, .LDB = a2spd.LDB,
                     .IGRTYP = a2spd.IGRTYP, .ZTIP = ZTIP, .LTP = LTP, .RDY1 = RDY1, .RDY2 = RDY2,
                     .NEWCOMP = NEWCOMP};
        KDGODA(a);
        return a2err.IERR == 0;
    }
    // Both sides of window IEW; false when the stop flag is set.
    bool window(i32 IEW) { return side(IEW, 1) && side(IEW, 2); }
};

inline std::unique_ptr<Lee> make_lee(int n) { return std::make_unique<Lee>(n); }

// The coasts of the diffraction tests; their tips stand TIP_OFF from the
// shoreline in TIP_DEPTH of water unless said otherwise.
inline constexpr r32 TIP_OFF = 150.0f;
inline constexpr r32 TIP_DEPTH = 4.0f;

// The tip list of a coast: the leading sentinel, a tip on each of `walls`
// TIP_OFF from the shoreline in TIP_DEPTH of water, the trailing sentinel.
inline void tip_list(Lee& c, std::initializer_list<i32> walls, r32 angle) {
    c.tip(-1, 0, 0, angle);
    for (const i32 w : walls) c.tip(w, TIP_OFF, TIP_DEPTH, angle);
    c.tip(-2, 0, 0, angle);
}

// One interior diffracting groin at wall 21 of 40 cells, its head `off`
// from the shoreline: an open window on each side of it, the blocked window
// of its head between them.
inline std::unique_ptr<Lee> groin_coast(r32 angle, r32 off = TIP_OFF) {
    auto c = make_lee(40);
    c->tip(-1, 0, 0, angle);
    c->tip(21, off, TIP_DEPTH, angle);
    c->tip(21, off, TIP_DEPTH, angle);
    c->tip(-2, 0, 0, angle);
    c->groin(21);
    c->windows({1.0f, -1.0f, 1.0f});
    return c;
}

// A 40-cell coast with diffracting groins on walls 11 and 31 (two tips
// each) and five windows, the middle one enclosed by the groins.
inline std::unique_ptr<Lee> two_groins(r32 angle) {
    auto c = make_lee(40);
    c->tip(-1, 0, 0, angle);
    c->tip(11, TIP_OFF, TIP_DEPTH, angle);
    c->tip(11, TIP_OFF, TIP_DEPTH, angle);
    c->tip(31, TIP_OFF, TIP_DEPTH, angle);
    c->tip(31, TIP_OFF, TIP_DEPTH, angle);
    c->tip(-2, 0, 0, angle);
    c->groin(11);
    c->groin(31);
    c->windows({1.0f, -1.0f, 1.0f, -1.0f, 1.0f});
    return c;
}

// A detached breakwater over cells 21..30 of 50 with transmission `kt`, open
// water on both sides.
inline std::unique_ptr<Lee> breakwater_coast(r32 angle, r32 kt) {
    auto c = make_lee(50);
    c->tip(-1, 0, 0, angle);
    c->tip(21, TIP_OFF, TIP_DEPTH, angle);
    c->tip(31, TIP_OFF, TIP_DEPTH, angle);
    c->tip(-2, 0, 0, angle);
    c->windows({1.0f, kt, 1.0f});
    return c;
}

// A detached breakwater over cells 15..25 of 40 that has reached the
// shoreline, with a diffracting groin on its right end wall 26, and a groin
// on wall 1 whose far side is the closed window 1.
inline std::unique_ptr<Lee> attached_breakwater(r32 angle) {
    auto c = make_lee(40);
    c->tip(1, TIP_OFF, TIP_DEPTH, angle);
    c->tip(1, TIP_OFF, TIP_DEPTH, angle);
    c->tip(15, TIP_OFF, TIP_DEPTH, angle);
    c->tip(26, TIP_OFF, TIP_DEPTH, angle);
    c->tip(26, TIP_OFF, TIP_DEPTH, angle);
    c->tip(-2, 0, 0, angle);
    c->groin(1);
    c->groin(26, 2);
    c->LAS(26) = 1;
    for (int i = 15; i <= 25; ++i) a2spd.LDB(i) = -1;
    c->windows({-1.0f, 1.0f, 0.5f, -1.0f, 1.0f});
    return c;
}

}  // namespace shorvex::testing
