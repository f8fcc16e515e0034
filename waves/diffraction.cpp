// Diffraction behind a structure tip: the coefficient of the tip at the
// breaker line of every wall of a window's compartment, and on the second
// side of the window the diffracted breaking height, its group speed and the
// shadow region of every wall.
#include <algorithm>
#include <cmath>

#include "config/print_file.hpp"
#include "textio/listout.hpp"
#include "waves/diffraction.hpp"
#include "waves/waves.hpp"

namespace shorvex {

namespace {

// Coefficient of the current call's tip per wall; the first side clears it,
// the second side starts from the first side's values.
WallArray KDT;
// Coefficient of the window's first tip per wall.
WallArray KDT1;
// Coefficient stored under a tip, per (wall, tip), by every window that
// diffracts behind that tip; read by the neighbouring window on the other
// side of the tip.  Never cleared: it carries its values from one wave
// component, and one realisation, to the next.  One tip's walls lie together,
// so a run commits only the columns of the tips it has.
LazyArr2<r32, MAXWALL, MAXTIP> KDMAT;
// 1 where a second side has passed through a groin at a breakwater end in
// the current wave component.
Arr<i32, MAXWALL> IBOUND;
// Wave angle of the window's first tip; -999 when the first side ended early.
r32 ZTPSAV = 0.0f;
// Alongshore distance of each wall of the compartment from the current tip
// and from the window's first tip.
WallArray XTIP;
WallArray XTIP1;

constexpr i32 PASSED = 999;      // the sweep went through a groin at a breakwater end
constexpr r32 NO_RAY = -99.0f;   // ZGEOM outside the shadow of both tips
constexpr r32 EARLY = -999.0f;   // ZTPSAV when the first side ended early
constexpr r32 NO_TIP = 999.0f;   // ZTP of a side without a diffracting tip

bool diffracting_groin(i32 code) { return code == 1 || code == 3; }

r32 stored(int tip, int k) { return KDMAT.allocated() ? KDMAT(k, tip) : 0.0f; }

// The share of the energy that a coefficient K leaves undiffracted; a
// coefficient rounded just past 1 leaves none.
r32 complement(r32 K) { return std::sqrt(std::max(0.0f, 1.0f - K * K)); }

// Distances of walls lo..hi from wall o: the sum of the cell widths in
// between, negative at and below o.
void fill_distances(WallArray& X, int o, int lo, int hi) {
    r32 x = 0.0f;
    for (int k = o; k <= hi; ++k) {
        if (k > o) x += a2spd.DX(k - 1);
        if (k >= lo) X(k) = x;
    }
    x = 0.0f;
    for (int k = o - 1; k >= lo; --k) {
        x -= a2spd.DX(k);
        if (k <= hi) X(k) = x;
    }
}

enum class Go { NextWall, Store, Combine, Abort };

// One call: its arguments and what its set-up derives from them.
struct Call {
    KdgodaArgs& a;
    int N = 0;
    bool first = true;  // ID = 1
    int ITIP = 0;       // wall of this tip, or a sentinel
    int ITIP1 = 0;      // wall of the window's first tip
    r32 HBTIP = 0.0f;   // breaking height at the tip wall
    r32 SW = 0.0f;      // SMAX / WMAX
    int ILEFT = 0;
    int IRIGHT = 0;
    int IFIRST = 0;
    int ISGN = 1;
    // Per sweep and per wall.
    int sweep = 1;
    bool LIT = true;
    int IGRT = -1;
    int IFLAG = 0;
    // The last pass of the coefficient step at the current wall.
    r32 d = 0.0f;
    r32 theta = 0.0f;
    // Length of the structure behind the tip; negative until needed.
    r32 length = -1.0f;

    // The window beyond the structure behind this tip is blocked by a groin.
    bool behind_blocked() const {
        return window_blocked(a2spd.TRANDB, first ? a.IEW - 1 : a.IEW + 1, a.NEW);
    }
    WallArray& RDY() { return first ? a.RDY1 : a.RDY2; }
};

// Shoreline at wall k, single precision: the mean of its two cells, the one
// cell at the model ends.
r32 shoreline_at_wall(int k, int IBEG, int N) {
    const auto& Y = a2spd.Y;
    if (k == IBEG) return static_cast<r32>(Y(IBEG));
    if (k == N + 1) return static_cast<r32>(Y(N));
    return static_cast<r32>((Y(k) + Y(k - 1)) / 2.0);
}

// Ray angles into the principal range, by the side of the tip the wall lies on.
r32 unfold_first(r32 a, r32 x, r32 PIH) {
    if (a < 0.0f && x > 0.0f) a = PIH - a;
    if (a > 0.0f && x < 0.0f) a = -PIH;
    return a;
}
r32 unfold_second(r32 a, r32 x, r32 PIH) {
    if (a < 0.0f && x > 0.0f) a = PIH;
    if (a > 0.0f && x < 0.0f) a = -PIH - a;
    return a;
}

r32 relaxed(int n, r32 R, r32 Kd) {
    if (n < 5) return Kd;
    const int m = n < 10 ? 3 : std::min(n / 10, 7) + 3;
    return (static_cast<r32>(m) * R + Kd) / static_cast<r32>(m + 1);
}

// The coefficient of the tip at the breaker line of wall k; the breaker
// line's distance depends on the diffracted tip height, so it is iterated
// under relaxation.  False when it did not converge.
bool coefficient(Call& c, int k) {
    auto& a = c.a;
    const r32 GAMMA = a2cfg.GAMMA;
    const r32 PIH = a2dim.PI / 2.0f;
    const r32 x = XTIP(k);
    const r32 span = a.YTP(a.ITP) - shoreline_at_wall(k, a.IBEG, c.N);
    r32 R = 1.0f;
    r32 Kold = 1.0f;
    for (int n = 1;; ++n) {
        if (n == 75) {
            textio::list(print_file()) << " ERROR IN \"KDGODA\".";
            textio::list(print_file()) << " KD CALCULATION DID NOT CONVERGE";
            a.IERR = 1;
            return false;
        }
        r32 d = span * (1.0f - R * c.HBTIP / GAMMA / a.DTIP);
        if (std::fabs(d) < 0.01f) d = 0.01f;
        const r32 ray = std::atan(x / d);
        const r32 angle = c.first ? unfold_first(ray, x, PIH) : unfold_second(ray, x, PIH);
        r32 theta = c.first ? angle - a.ZTP : a.ZTP - angle;
        if (theta > 6.0f) theta = 6.0f;
        r32 Kd = diffraction_law(theta, c.SW);
        if (a.LDG(c.ITIP) == 1) {
            // Part of the energy passes over and through the groin.
            const r32 P = c.behind_blocked() ? a.BYP - a.KTNXT * (1.0f - a.BYP) : 0.0f;
            Kd = std::sqrt(Kd * Kd * (1.0f - P) + P);
        }
        KDT(k) = Kd;
        c.d = d;
        c.theta = theta;
        // A difference that is not a number ends the iteration as well.
        if (!(std::fabs(Kold * c.HBTIP - Kd * c.HBTIP) > 0.025f)) return true;
        R = relaxed(n, R, Kd);
        Kold = Kd;
    }
}

// Towards 1 where the tip stands within half a wave length of the shoreline.
void blend(Call& c, int k) {
    auto& a = c.a;
    // The last wall has its cell on one side only.
    const int cell = std::min(k, c.N);
    r32 dy = static_cast<r32>(static_cast<r64>(a.YTP(a.ITP)) - a2spd.Y(cell));
    if (dy < 0.0f) dy = 0.0f;
    const r32 h = a.LTP(a.ITP) * 0.5f;
    if (dy <= h) {
        const r32 r = dy / h;
        c.RDY()(k) = r;
        KDT(k) = (1.0f - r) + KDT(k) * r;
    }
}

// The correction for the far end of the structure behind the tip.
void second_end(Call& c, int k) {
    auto& a = c.a;
    if (!(c.d > 0.0f) || a.KT != 1.0f || c.ITIP <= 0 || a.LAS(c.ITIP) == 1) return;
    if (c.behind_blocked()) return;
    const int other = c.first ? a.ITP - 1 : a.ITP + 1;
    if (other < 1 || other > a.NTP) return;
    const int e = a.IXTP(other);
    if (e <= 0) return;
    if (a.LAS(e) == 1) return;
    // Alongshore distance, at the breaker line, between the wall's ray and
    // the tip's wave ray.
    const r32 s = c.first ? a.ZTP + c.theta : -a.ZTP + c.theta;
    const r32 tip_ray = c.first ? std::tan(-a.ZTP) : std::tan(a.ZTP);
    const r32 D = (tip_ray + std::tan(s)) * c.d;
    if (c.length < 0.0f) {
        c.length = 0.0f;
        const int lo = c.first ? e : c.ITIP;
        const int hi = c.first ? c.ITIP - 1 : e - 1;
        for (int j = lo; j <= hi; ++j) c.length += a2spd.DX(j);
    }
    const r32 R2 = c.length > 0.0f ? D / c.length : 0.0f;
    KDT(k) = far_end_correction(KDT(k), R2);
}

void store(Call& c, int k) {
    KDT1(k) = KDT(k);
    if (c.a.IDIFF == 1) KDMAT(k, c.a.ITP) = KDT(k);
}

// Both tips' coefficients and the window's transmission on the breaking
// height.  False when the wall ends here.
bool combine(Call& c, int k) {
    auto& a = c.a;
    if (a.IDIFF == 1) KDMAT(k, a.ITP) = KDT(k);
    const int prev = a.ITP > 1 ? a.IXTP(a.ITP - 1) : -1;
    if (a.IDIFF == 0 && c.ITIP != -2 && prev > 0) {
        // A window that transmits less than its neighbours gets the energy
        // they did not diffract behind its tips.
        KDT(k) = complement(stored(a.ITP, k));
        if (a.LAS(prev) != 1) KDT1(k) = complement(stored(a.ITP - 1, k));
    } else if (a.ITP > 1 && a.KT <= 0.99f && (c.ITIP == -2 || (c.ITIP > 0 && a.LDG(c.ITIP) == 1))) {
        KDT1(k) = complement(stored(a.ITP - 1, k));
    }
    a.HB(k) = KDT(k) * KDT1(k) * a.HB(k);
    if (a.KT <= 0.99f) a.HB(k) = a.HB(k) * a.KT;
    if (diffracting_groin(a.LDG(k))) {
        if (k > 1 && k == a.ISTART && a.ZTIP(k) > 0.0f) {
            a.HB(k) = 0.0f;
            return false;
        }
        if (k < c.N + 1 && k == a.ISTOP && a.ZTIP(k) <= 0.0f) {
            a.HB(k) = 0.0f;
            return false;
        }
    }
    return true;
}

// Group speed at the new breaking depth, the rays from both tips and the
// shadow region of wall k.  Every wall is classified by its own shoreline
// and its own distances from the tips.
void classify(Call& c, int k) {
    auto& a = c.a;
    if (c.sweep == 2 && k == c.IFIRST) return;
    const r32 GAMMA = a2cfg.GAMMA;
    const r32 PIH = a2dim.PI / 2.0f;
    const r32 hb = a.HB(k) / GAMMA;
    r32 wk = 0.0f;
    a.CGB(k) = hb > 0.0f ? shoaled_group_speed(hb, wk) : 0.0f;

    const r32 ys = shoreline_at_wall(k, a.IBEG, c.N);
    r32 a1 = 0.0f;
    if (c.ITIP != -2) {
        r32 d1 = (a.YTP(a.ITP) - ys) * (1.0f - a.HB(k) / GAMMA / a.DTIP);
        if (std::fabs(d1) < 0.01f) d1 = 0.01f;
        a1 = unfold_second(std::atan(XTIP(k) / d1), XTIP(k), PIH);
    }
    const r32 Z = a.ZTP;
    if (c.ITIP1 >= 1) {
        const r32 x2 = XTIP1(k);
        const r32 span2 = a.YTP(a.ITP - 1) - ys;
        // Release 1.1 keeps the planar profile whatever the depth at the
        // first tip; the full model takes the equilibrium profile where that
        // depth is not positive.
        const r32 d2 = (is_v1() || a.DTPM > 0.0f) ? span2 * (1.0f - a.HB(k) / GAMMA / a.DTPM)
                                                  : span2 - YBR(a.HB(k));
        // A distance without bound (a depth of 0 at the first tip) puts the
        // ray on the shore normal.
        r32 a2 = 0.0f;
        if (std::isfinite(d2)) a2 = unfold_first(std::atan(x2 / (std::fabs(d2) < 0.01f ? 0.01f : d2)), x2, PIH);
        const r32 Z1 = ZTPSAV;
        if (a1 <= Z && a2 < Z1) {
            a.ZGEOM(k) = a2;
            a.REG(k) = 1;
        } else if (a1 <= Z && a2 >= Z1) {
            a.ZGEOM(k) = NO_RAY;
            a.REG(k) = 0;
        } else if (a1 > Z && a2 >= Z1) {
            a.ZGEOM(k) = a1;
            a.REG(k) = 2;
        } else if (a1 > Z && a2 < Z1) {
            a.ZGEOM(k) = (a1 + a2) * 0.5f;
            a.REG(k) = 12;
        }
    } else if (a1 > Z) {
        a.ZGEOM(k) = a1;
        a.REG(k) = 2;
    } else {
        a.ZGEOM(k) = NO_RAY;
        a.REG(k) = 0;
    }
}

// A wall behind a structure that stopped the sweep: only a groin at a
// breakwater end lets the sweep through, once per wave component.
Go shadow_wall(Call& c, int k) {
    auto& a = c.a;
    const auto& spd = a2spd;
    if (c.IGRT != PASSED) c.IGRT = -1;
    if (a.LDG(k) == 1) {
        for (int g = 1; g <= spd.NGR; ++g) {
            if (spd.IXGR(g) == k) {
                c.IGRT = a.IGRTYP(g);
                break;
            }
        }
        const bool end_groin = (c.sweep == 1 && c.IGRT == 2) || (c.sweep == 2 && c.IGRT == 1);
        if (end_groin) {
            if (IBOUND(k) == 0) {
                if (!c.first) IBOUND(k) = 1;
                c.IGRT = PASSED;
                KDT(k) = 1.0f;
            } else {
                a.HB(k) = 0.0f;
                KDT(k) = 0.0f;
            }
        } else if (c.IGRT == 3) {
            a.HB(k) = 0.0f;
            KDT(k) = 0.0f;
        }
    }
    if (c.IGRT < 0) a.HB(k) = 0.0f;
    return c.IGRT == PASSED ? Go::Store : Go::NextWall;
}

// A wall the sweep still reaches.
Go lit_wall(Call& c, int k) {
    auto& a = c.a;
    const auto& LDB = a.LDB;
    const int N = c.N;
    bool rules_2_to_4 = true;
    if (k > 1 && k >= c.IRIGHT && c.sweep == 1) {
        // Past the window's second tip: a breakwater attached to the
        // shoreline stops the sweep.
        if (LDB(k - 1) == -1) {
            a.HB(k) = 0.0f;
            c.LIT = false;
            return Go::NextWall;
        }
        rules_2_to_4 = false;
    }
    if (rules_2_to_4) {
        if (LDB(k) == -1 && k <= c.ILEFT && c.sweep == 2) {
            if (k == c.IFIRST) return Go::NextWall;
            a.HB(k) = 0.0f;
            c.LIT = false;
            return Go::NextWall;
        }
        if (!c.first && KDT(k) == -1.0f) {
            KDT(k) = 1.0f;
            return Go::Store;
        }
        if (c.ITIP > 0 && diffracting_groin(a.LDG(c.ITIP))) {
            // Beside a groin whose far side is blocked, with waves from the
            // far side: the wall is not diffracted by this tip.
            if (c.first && a.ZTP > -180.0f && a.ZTP <= 0.0f && c.behind_blocked()) {
                KDT1(k) = 1.0f;
                c.IFLAG = 1;
            } else if (!c.first && a.ZTP >= 0.0f && a.ZTP < 180.0f && c.behind_blocked()) {
                KDT(k) = 1.0f;
                c.IFLAG = 2;
            }
        }
    }
    const auto& LINL = a2spd.LINL;
    if (k > 1 && k <= N && LINL(k) == 1 && LINL(k - 1) == 1) {
        // Inside an inlet no waves break.
        if (c.first) {
            KDT1(k) = 0.0f;
        } else {
            KDT(k) = 0.0f;
            a.HB(k) = 0.0f;
            a.CGB(k) = 0.0f;
        }
        return Go::Combine;
    }
    if (diffracting_groin(a.LDG(k))) {
        c.LIT = false;
        if (k == c.ITIP && c.behind_blocked()) {
            (c.first ? KDT1 : KDT)(k) = 1.0f;
            return Go::Combine;
        }
    }
    if (c.sweep == 2 && k == c.IFIRST) return Go::NextWall;
    if (c.IFLAG == 1) return a.KT >= 0.99f ? Go::NextWall : Go::Store;
    if (k < a.IBEG) {
        a.HB(k) = 0.0f;
        a.CGB(k) = 0.0f;
        return Go::NextWall;
    }
    if (c.ITIP == -2) return Go::Combine;
    if (c.IFLAG == 2) return Go::Combine;
    if (a.IDIFF == 0) return Go::Store;
    if (!coefficient(c, k)) return Go::Abort;
    if (a.ID == c.sweep) blend(c, k);
    second_end(c, k);
    return Go::Store;
}

// Processes wall k; false when the call ends.
bool wall(Call& c, int k) {
    c.IFLAG = 0;
    const Go go = c.LIT ? lit_wall(c, k) : shadow_wall(c, k);
    switch (go) {
        case Go::Abort:
            return false;
        case Go::NextWall:
            return true;
        case Go::Store:
            if (c.first) {
                store(c, k);
                return true;
            }
            break;
        case Go::Combine:
            if (c.first) return true;
            break;
    }
    if (combine(c, k)) classify(c, k);
    return true;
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
        c.ITIP1 = a.ITP > 1 ? a.IXTP(a.ITP - 1) : -1;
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
        c.IRIGHT = a.ITP < a.NTP ? a.IXTP(a.ITP + 1) : -2;
    } else {
        c.ILEFT = c.ITIP1 > 0 ? c.ITIP1 : 1;
        c.IRIGHT = c.ITIP;
    }
    if (c.IRIGHT == -2 || c.IRIGHT == 0) c.IRIGHT = N + 1;

    if (c.first) {
        for (int k = std::min(c.ILEFT, N + 1); k >= 1; --k) {
            if (diffracting_groin(LDG(k))) {
                a.ISTART = k;
                break;
            }
        }
        for (int k = std::max(c.IRIGHT, 1); k <= N + 1; ++k) {
            if (diffracting_groin(LDG(k))) {
                a.ISTOP = k;
                break;
            }
        }
    }
    if (a.ISTART == 0) a.ISTART = a.IBEG;
    if (a.ISTOP == 0) a.ISTOP = N + 1;

    if (c.ITIP == -1) {
        // No structure at the left end: the first tip lets everything through.
        for (int k = 1; k <= a.ISTOP; ++k) KDT1(k) = 1.0f;
        ZTPSAV = EARLY;
        return false;
    }
    if (c.ITIP == -2) {
        for (int k = a.ISTART; k <= N + 1; ++k) KDT(k) = 1.0f;
        a.ZTP = NO_TIP;
    }

    // A detached breakwater behind the tip that reaches the shoreline.
    const int cell = c.first ? c.ITIP - 1 : c.ITIP;
    if (cell > 0 && cell <= N && (a.LDB(cell) == 1 || a.LDB(cell) == -1) &&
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
    if (c.ITIP == -2) {
        c.IFIRST = N;
    } else if (c.ITIP == a.IBEG) {
        c.IFIRST = a.IBEG + 1;
    } else if (c.ITIP == N + 1) {
        c.IFIRST = N;
    } else if (diffracting_groin(LDG(c.ITIP))) {
        c.IFIRST = c.ITIP + c.ISGN;
    } else {
        c.IFIRST = c.ITIP;
    }

    // Distances along the shore for the walls the sweeps and the
    // classification reach.
    const int lo = std::min(a.ISTART, c.IFIRST);
    const int hi = std::max(a.ISTOP, c.IFIRST);
    if (c.ITIP > 0) fill_distances(XTIP, c.ITIP, lo, hi);
    if (!c.first && c.ITIP1 >= 1) fill_distances(XTIP1, c.ITIP1, lo, hi);
    return true;
}

}  // namespace

r32 diffraction_law(r32 theta, r32 SW) {
    if (theta > 6.0f) theta = 6.0f;
    const r32 p = std::exp(theta * SW);
    return std::sqrt(0.5f * (1.0f + (p - 1.0f / p) / (p + 1.0f / p)));
}

r32 far_end_correction(r32 KDT, r32 R2) {
    R2 = std::clamp(R2, -1.0f, 1.0f);
    if (R2 < 0.0f) {
        // In the shadow within one structure length: less energy.
        const r32 F = 1.0f + 2.0f * R2 + std::pow(-R2, 0.33f);
        return F < 1.0f ? KDT * F : KDT;
    }
    if (R2 > 0.0f) {
        // On the lit side within one structure length: more energy.
        const r32 F = 1.0f - 2.0f * R2 + std::pow(R2, 0.33f);
        const r32 Kn = std::sqrt(1.0f - F * F * (1.0f - KDT * KDT));
        return Kn > KDT ? Kn : KDT;
    }
    return KDT;
}

void KDGODA(KdgodaArgs& a) {
    Call c{a};
    c.N = a2dim.NCELL;
    c.first = a.ID == 1;
    if (!set_up(c)) return;

    // Sweep 1 towards higher walls, sweep 2 towards lower ones, both from
    // IFIRST.
    c.sweep = 1;
    c.LIT = true;
    c.IGRT = -1;
    for (int k = c.IFIRST; k <= a.ISTOP; ++k) {
        if (!wall(c, k)) return;
    }
    c.sweep = 2;
    c.LIT = true;
    c.IGRT = -1;
    for (int k = c.IFIRST; k >= a.ISTART; --k) {
        if (!wall(c, k)) return;
    }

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
