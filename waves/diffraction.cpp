// Diffraction behind a structure tip: the coefficient of the tip at the
// breaker line of every wall of a window's compartment, and on the second
// side of the window the diffracted breaking height, its group speed and the
// shadow region of every wall.  This file holds the routine's entry, the
// set-up of a call and the state the routine keeps from one call to the next;
// diffraction_call.hpp names the files of its steps.
#include <algorithm>
#include <cmath>

#include "waves/diffraction_call.hpp"

namespace shorvex {

namespace diffraction {

WallArray KDT;
WallArray KDT1;
LazyArr2<r32, MAXWALL, MAXTIP> KDMAT;
Arr<i32, MAXWALL> IBOUND;
r32 ZTPSAV = 0.0f;

namespace {

// Distances of walls lo..hi from wall o: the sum of the cell widths in
// between, negative at and below o.
void fill_distances(WallArray& X, int o, int lo, int hi) {
    const auto& DX = a2spd.DX;
    r32 x = 0.0f;
    if (o <= hi && o >= lo) X(o) = x;
    int k = o + 1;
    for (; k < lo && k <= hi; ++k) x += DX(k - 1);
    for (; k <= hi; ++k) {
        x += DX(k - 1);
        X(k) = x;
    }
    x = 0.0f;
    k = o - 1;
    for (; k > hi && k >= lo; --k) x -= DX(k);
    for (; k >= lo; --k) {
        x -= DX(k);
        X(k) = x;
    }
}

// What the tip gives every wall alike, once the set-up is done.
void tip_constants(Call& c) {
    auto& a = c.a;
    c.GAMMA = a2cfg.GAMMA;
    c.PIH = a2dim.PI / 2.0f;
    c.blocked = c.behind_blocked();
    c.groin_tip = c.ITIP > 0 && a.LDG(c.ITIP) == ldg::DIFFRACTING_EXPOSED;
    c.P = c.blocked ? a.BYP - a.KTNXT * (1.0f - a.BYP) : 0.0f;
    c.tip_flag = 0;
    if (c.ITIP > 0 && ldg::diffracts(a.LDG(c.ITIP)) && c.blocked) {
        // Beside a groin whose far side is blocked, with waves from the far
        // side: the walls are not diffracted by this tip (1 on the first
        // side, 2 on the second).
        if (c.first && a.ZTP > -180.0f && a.ZTP <= 0.0f) c.tip_flag = 1;
        if (!c.first && a.ZTP >= 0.0f && a.ZTP < 180.0f) c.tip_flag = 2;
    }
    c.far_end = false;
    if (a.KT != 1.0f || c.ITIP <= 0 || a.LAS(c.ITIP) == 1 || c.blocked) return;
    const int other = c.first ? a.ITP - 1 : a.ITP + 1;
    if (other < 1 || other > a.NTP) return;
    const int e = a.IXTP(other);
    if (e <= 0 || a.LAS(e) == 1) return;
    c.far_end = true;
    c.tip_ray = c.first ? std::tan(-a.ZTP) : std::tan(a.ZTP);
    c.length = 0.0f;
    const int lo = c.first ? e : c.ITIP;
    const int hi = c.first ? c.ITIP - 1 : e - 1;
    for (int j = lo; j <= hi; ++j) c.length += a2spd.DX(j);
}

// Set-up of a call up to the sweeps; false when the call ends there.
bool set_up(Call& c) {
    auto& a = c.a;
    const int N = c.N;
    const auto& LDG = a.LDG;
    a.ZGTP1 = 0.0f;
    a.ZGTP = 0.0f;
    if (c.first) {
        a.ISTART = 0;
        a.ISTOP = 0;
    }
    c.ITIP = a.IXTP(a.ITP);
    c.HBTIP = c.ITIP > 0 ? a.HB(c.ITIP) : 0.0f;
    c.SW = a.SMAX / a.WMAX;
    // Every ratio of this side starts at 1, that of the last wall included.
    for (int k = a.IBEG; k <= N + 1; ++k) c.RDY()(k) = 1.0f;

    const r32 GAMMA = a2cfg.GAMMA;
    if (c.ITIP > 0 && a.HB(c.ITIP) / GAMMA >= a.DTIP) {
        // The tip stands in the surf zone: a narrower spreading, and a tip
        // height that breaks at 0.9 of the tip depth.
        a.SMAX = 15.0f;
        a.WMAX = 9.3f;
        c.SW = a.SMAX / a.WMAX;
        c.HBTIP = c.HBTIP * (0.9f * a.DTIP / (a.HB(c.ITIP) / GAMMA));
    }
    if (c.first) {
        ZTPSAV = a.ZTP;
        c.ITIP1 = c.ITIP;
        a.KTNXT1 = a.KTNXT;
    } else {
        c.ITIP1 = a.ITP > 1 ? a.IXTP(a.ITP - 1) : tip::OPEN_LEFT_END;
    }
    if (a.NEWCOMP == 1) {
        for (int k = 1; k <= N + 1; ++k) IBOUND(k) = 0;
        a.NEWCOMP = 0;
    }
    if (c.first) {
        for (int k = 1; k <= N + 1; ++k) {
            KDT(k) = 0.0f;
            KDT1(k) = 0.0f;
        }
    }

    if (c.first) {
        c.ILEFT = c.ITIP > 0 ? c.ITIP : 1;
        c.IRIGHT = a.ITP < a.NTP ? a.IXTP(a.ITP + 1) : tip::OPEN_RIGHT_END;
    } else {
        c.ILEFT = c.ITIP1 > 0 ? c.ITIP1 : 1;
        c.IRIGHT = c.ITIP;
    }
    if (c.IRIGHT == tip::OPEN_RIGHT_END || c.IRIGHT == 0) c.IRIGHT = N + 1;

    if (c.first) {
        for (int k = std::min(c.ILEFT, N + 1); k >= 1; --k) {
            if (ldg::diffracts(LDG(k))) {
                a.ISTART = k;
                break;
            }
        }
        for (int k = std::max(c.IRIGHT, 1); k <= N + 1; ++k) {
            if (ldg::diffracts(LDG(k))) {
                a.ISTOP = k;
                break;
            }
        }
    }
    if (a.ISTART == 0) a.ISTART = a.IBEG;
    if (a.ISTOP == 0) a.ISTOP = N + 1;

    if (c.ITIP == tip::OPEN_LEFT_END) {
        // No structure at the left end: the first tip lets everything through.
        for (int k = 1; k <= a.ISTOP; ++k) KDT1(k) = 1.0f;
        ZTPSAV = EARLY;
        return false;
    }
    if (c.ITIP == tip::OPEN_RIGHT_END) {
        for (int k = a.ISTART; k <= N + 1; ++k) KDT(k) = 1.0f;
        a.ZTP = NO_TIP;
    }

    // A detached breakwater behind the tip that reaches the shoreline.
    const int cell = c.first ? c.ITIP - 1 : c.ITIP;
    if (cell > 0 && cell <= N && ldb::stands(a.LDB(cell)) &&
        static_cast<r32>(a.DBY(cell) - a2spd.Y(cell)) < 0.02f) {
        if (c.first) {
            if (a.ZTP <= 0.0f) {
                // Waves from the window's side: nothing diffracts behind it.
                for (int k = c.ITIP; k <= a.ISTOP; ++k) KDT1(k) = 1.0f;
                ZTPSAV = EARLY;
                return false;
            }
        } else {
            if (a.ZTP >= 0.0f) {
                for (int k = a.ISTART; k <= c.ITIP; ++k) KDT(k) = -1.0f;
            }
            a.ZTP = NO_TIP;
        }
    }

    c.ISGN = c.first ? 1 : -1;
    if (c.ITIP == tip::OPEN_RIGHT_END) {
        c.IFIRST = N;
    } else if (c.ITIP == a.IBEG) {
        c.IFIRST = a.IBEG + 1;
    } else if (c.ITIP == N + 1) {
        c.IFIRST = N;
    } else if (ldg::diffracts(LDG(c.ITIP))) {
        c.IFIRST = c.ITIP + c.ISGN;
    } else {
        c.IFIRST = c.ITIP;
    }

    // Distances along the shore for the walls the sweeps and the
    // classification reach.
    const int lo = std::min(a.ISTART, c.IFIRST);
    const int hi = std::max(a.ISTOP, c.IFIRST);
    if (c.ITIP > 0) fill_distances(wave_scratch.diffraction.XTIP, c.ITIP, lo, hi);
    if (!c.first && c.ITIP1 >= 1) fill_distances(wave_scratch.diffraction.XTIP1, c.ITIP1, lo, hi);
    return true;
}

}  // namespace

}  // namespace diffraction

void KDGODA(KdgodaArgs& a) {
    using namespace diffraction;
    Call c{a};
    c.N = a2dim.NCELL;
    c.first = a.ID == 1;
    if (!set_up(c)) return;
    tip_constants(c);
    mark_walls(c, std::min(a.ISTART, c.IFIRST), std::max(a.ISTOP, c.IFIRST));

    // Sweep 1 towards higher walls, sweep 2 towards lower ones, both from
    // IFIRST.
    c.sweep = 1;
    c.LIT = true;
    c.IGRT = NO_GROIN;
    if (!sweep_walls(c, a.ISTOP)) return;
    c.sweep = 2;
    c.LIT = true;
    c.IGRT = NO_GROIN;
    if (!sweep_walls(c, a.ISTART)) return;

    const int N = c.N;
    if (!c.first) {
        for (int k = 1; k <= a.ISTART - 1; ++k) a.HB(k) = 0.0f;
        for (int k = a.ISTOP + 1; k <= N + 1; ++k) a.HB(k) = 0.0f;
    }
    if (a.ISTART == c.ITIP1) a.ZGTP1 = ZTPSAV;
    if (a.ISTOP == c.ITIP) a.ZGTP = a.ZTP;
    if (!c.first) {
        if (ZTPSAV < -998.0f) ZTPSAV = a.ZTP;
        if (a.ZTP > 998.0f) a.ZTP = ZTPSAV;
        a.ZTP = (ZTPSAV + a.ZTP) / 2.0f;
    }
}

}  // namespace shorvex
