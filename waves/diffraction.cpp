// Diffraction behind a structure tip: the coefficient of the tip at the
// breaker line of every wall of a window's compartment, and on the second
// side of the window the diffracted breaking height, its group speed and the
// shadow region of every wall.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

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

// Scratch of the passes over a run of walls, indexed by wall: the converged
// coefficient step (coefficient, breaker-line distance, angle from the
// shadow line), and the classification's shoreline and ray angles.
WallArray RUN_KD;
WallArray RUN_D;
WallArray RUN_THETA;
WallArray RUN_A1;
WallArray RUN_A2;
WallArray RUN_Y;
WallArray RUN_T;
WallCodes RUN_BOUNDED;
// 1 at the walls of the call whose own state or neighbour's calls for the
// per-wall course: an attached breakwater on either side, a diffracting
// groin, a wall between two inlet cells, a wall marked -1 for the second side.
WallCodes MARKED;

// The last ray angle asked for per (wall, tip), with the bits of the
// quotient it is the arc tangent of.  The windows on both sides of a tip
// classify most walls by the same ray (wherever the diffracted breaking
// height is zero); the exact key makes a stored angle the library's own
// result for the argument, so that nothing ever needs to be forgotten.  A
// pair never asked for holds the arc tangent of +0.
struct Ray {
    std::uint32_t q = 0;
    r32 angle = 0.0f;
};
Arr2<Ray, MAXWALL, MAXTIP> RAYS;
// The walls still iterating in the coefficient step, packed: wall, alongshore
// distance, distance of the tip from the shoreline, relaxed ratio and the
// previous coefficient, and the current pass's values.
Arr<i32, MAXWALL> IT_WALL;
Arr<r32, MAXWALL> IT_X;
Arr<r32, MAXWALL> IT_SPAN;
Arr<r32, MAXWALL> IT_R;
Arr<r32, MAXWALL> IT_KOLD;
Arr<r32, MAXWALL> IT_D;
Arr<r32, MAXWALL> IT_TH;
Arr<r32, MAXWALL> IT_V;

constexpr i32 PASSED = 999;      // the sweep went through a groin at a breakwater end
constexpr r32 NO_RAY = -99.0f;   // ZGEOM outside the shadow of both tips
constexpr r32 EARLY = -999.0f;   // ZTPSAV when the first side ended early
constexpr r32 NO_TIP = 999.0f;   // ZTP of a side without a diffracting tip

bool diffracting_groin(i32 code) { return code == 1 || code == 3; }

// The share of the energy that a coefficient K leaves undiffracted; a
// coefficient rounded just past 1 leaves none.
r32 complement(r32 K) { return std::sqrt(std::max(0.0f, 1.0f - K * K)); }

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

    // What the tip gives every wall alike, fixed once the set-up is done.
    r32 GAMMA = 0.0f;
    r32 PIH = 0.0f;
    bool blocked = false;     // the window beyond the structure behind the tip is blocked
    bool groin_tip = false;   // the tip is the head of a groin: energy passes over and through it
    r32 P = 0.0f;             // the share that passes a groin tip with a blocked far side
    int tip_flag = 0;         // IFLAG of every wall where the rules before the window's second tip apply
    bool far_end = false;     // the far end of the structure behind the tip corrects the coefficient
    r32 tip_ray = 0.0f;       // tangent of the tip's wave ray
    r32 length = 0.0f;        // length of the structure behind the tip

    // The window beyond the structure behind this tip is blocked by a groin.
    bool behind_blocked() const {
        return window_blocked(a2spd.TRANDB, first ? a.IEW - 1 : a.IEW + 1, a.NEW);
    }
    WallArray& RDY() { return first ? a.RDY1 : a.RDY2; }
};

// Shoreline at walls lo..hi into RUN_Y, single precision: the mean of the
// wall's two cells, the one cell at the model ends.
void shorelines(int lo, int hi, int IBEG, int N) {
    const auto& Y = a2spd.Y;
    const int top = std::min(hi, N);
    for (int k = std::max(lo, 2); k <= top; ++k) RUN_Y(k) = static_cast<r32>((Y(k) + Y(k - 1)) / 2.0);
    if (lo <= N + 1 && N + 1 <= hi) RUN_Y(N + 1) = static_cast<r32>(Y(N));
    if (lo <= IBEG && IBEG <= hi) RUN_Y(IBEG) = static_cast<r32>(Y(IBEG));
}

// Ray angles into the principal range, by the side of the tip the wall lies
// on.  `turned` is the angle of a ray that points the other way, PIH - a for
// the first tip and -PIH - a for the second, computed in a pass of its own:
// the compiler keeps a select whose value still has to be computed as a
// branch, while a pass of selects between ready values vectorises.
r32 unfold_first(r32 a, r32 x, r32 PIH, r32 turned) {
    const r32 u = (a < 0.0f) & (x > 0.0f) ? turned : a;
    return (u > 0.0f) & (x < 0.0f) ? -PIH : u;
}
r32 unfold_second(r32 a, r32 x, r32 PIH, r32 turned) {
    const r32 u = (a < 0.0f) & (x > 0.0f) ? PIH : a;
    // Where the second test holds the first did not: u is a.
    return (u > 0.0f) & (x < 0.0f) ? turned : u;
}

r32 relaxed(int n, r32 R, r32 Kd) {
    if (n < 5) return Kd;
    const int m = n < 10 ? 3 : std::min(n / 10, 7) + 3;
    return (static_cast<r32>(m) * R + Kd) / static_cast<r32>(m + 1);
}

// The square of the coefficient law from p = exp(theta SW).
r32 law_squared(r32 p) { return 0.5f * (1.0f + (p - 1.0f / p) / (p + 1.0f / p)); }

// (1 + 2 R2 + |R2|^0.33) for R2 < 0, (1 - 2 R2 + R2^0.33) for R2 > 0; R2 within
// -1..1.  At the limits the power is 1 by definition, without the library.
r32 far_end_factor(r32 R2) {
    const r32 r = std::fabs(R2);
    const r32 power = r == 1.0f ? 1.0f : std::pow(r, 0.33f);
    return R2 < 0.0f ? 1.0f + 2.0f * R2 + power : 1.0f - 2.0f * R2 + power;
}

// The coefficient of the tip at the breaker line of walls lo..hi; the
// breaker line's distance depends on the diffracted tip height, so it is
// iterated under relaxation.  All walls iterate together, pass by pass, the
// unconverged ones packed into IT_*; each pass runs the same operations in
// the same order as a single wall would.  The converged values go to RUN_KD,
// RUN_D and RUN_THETA.  Returns 0, or the first wall in the sweep's order
// that did not converge in 74 passes, whose last coefficient is then left in
// KDT.
int coefficients(Call& c, int lo, int hi) {
    auto& a = c.a;
    const r32 GAMMA = c.GAMMA;
    const r32 PIH = c.PIH;
    const r32 HBTIP = c.HBTIP;
    const r32 DTIP = a.DTIP;
    const r32 ZTP = a.ZTP;
    const r32 SW = c.SW;
    const r32 P = c.P;
    const bool first = c.first;
    const bool groin_tip = c.groin_tip;
    const r32 YT = a.YTP(a.ITP);
    shorelines(lo, hi, a.IBEG, c.N);
    int m = 0;
    for (int k = lo; k <= hi; ++k) {
        ++m;
        IT_WALL(m) = k;
        IT_X(m) = XTIP(k);
        IT_SPAN(m) = YT - RUN_Y(k);
        IT_R(m) = 1.0f;
        IT_KOLD(m) = 1.0f;
    }
    for (int n = 1; m > 0; ++n) {
        if (n == 75) {
            const int j = c.sweep == 1 ? 1 : m;
            KDT(IT_WALL(j)) = IT_KOLD(j);
            return IT_WALL(j);
        }
        for (int j = 1; j <= m; ++j) {
            r32 d = IT_SPAN(j) * (1.0f - IT_R(j) * HBTIP / GAMMA / DTIP);
            if (std::fabs(d) < 0.01f) d = 0.01f;
            IT_D(j) = d;
            IT_V(j) = IT_X(j) / d;
        }
        for (int j = 1; j <= m; ++j) IT_V(j) = std::atan(IT_V(j));
        if (first) {
            for (int j = 1; j <= m; ++j) IT_TH(j) = PIH - IT_V(j);
            for (int j = 1; j <= m; ++j) IT_TH(j) = unfold_first(IT_V(j), IT_X(j), PIH, IT_TH(j)) - ZTP;
        } else {
            for (int j = 1; j <= m; ++j) IT_TH(j) = -PIH - IT_V(j);
            for (int j = 1; j <= m; ++j) IT_TH(j) = ZTP - unfold_second(IT_V(j), IT_X(j), PIH, IT_TH(j));
        }
        for (int j = 1; j <= m; ++j) {
            const r32 theta = IT_TH(j) > 6.0f ? 6.0f : IT_TH(j);
            IT_TH(j) = theta;
            IT_V(j) = theta * SW;
        }
        for (int j = 1; j <= m; ++j) IT_V(j) = std::exp(IT_V(j));
        for (int j = 1; j <= m; ++j) IT_V(j) = law_squared(IT_V(j));
        for (int j = 1; j <= m; ++j) IT_V(j) = std::sqrt(IT_V(j));
        if (groin_tip) {
            // Part of the energy passes over and through the groin.
            for (int j = 1; j <= m; ++j) IT_V(j) = std::sqrt(IT_V(j) * IT_V(j) * (1.0f - P) + P);
        }
        int kept = 0;
        for (int j = 1; j <= m; ++j) {
            const r32 Kd = IT_V(j);
            // A difference that is not a number ends the iteration as well.
            if (!(std::fabs(IT_KOLD(j) * HBTIP - Kd * HBTIP) > 0.025f)) {
                const int k = IT_WALL(j);
                RUN_KD(k) = Kd;
                RUN_D(k) = IT_D(j);
                RUN_THETA(k) = IT_TH(j);
                continue;
            }
            ++kept;
            IT_WALL(kept) = IT_WALL(j);
            IT_X(kept) = IT_X(j);
            IT_SPAN(kept) = IT_SPAN(j);
            IT_R(kept) = relaxed(n, IT_R(j), Kd);
            IT_KOLD(kept) = Kd;
        }
        m = kept;
    }
    return 0;
}

// Towards 1 where the tip stands within half a wave length of the shoreline.
void blends(Call& c, int lo, int hi) {
    auto& a = c.a;
    const auto& Y = a2spd.Y;
    WallArray& RDY = c.RDY();
    const r64 yt = a.YTP(a.ITP);
    const r32 h = a.LTP(a.ITP) * 0.5f;
    for (int k = lo; k <= hi; ++k) {
        // The last wall has its cell on one side only.
        r32 dy = static_cast<r32>(yt - Y(std::min(k, c.N)));
        if (dy < 0.0f) dy = 0.0f;
        if (dy <= h) {
            const r32 r = dy / h;
            RDY(k) = r;
            KDT(k) = (1.0f - r) + KDT(k) * r;
        }
    }
}

// The correction for the far end of the structure behind the tip, at the
// alongshore distance, at the breaker line, between the wall's ray and the
// tip's wave ray.
void far_ends(Call& c, int lo, int hi) {
    if (!c.far_end) return;
    const r32 ZTP = c.first ? c.a.ZTP : -c.a.ZTP;
    for (int k = lo; k <= hi; ++k) RUN_A1(k) = ZTP + RUN_THETA(k);
    for (int k = lo; k <= hi; ++k) {
        if (RUN_D(k) > 0.0f) RUN_A1(k) = std::tan(RUN_A1(k));
    }
    const r32 tip_ray = c.tip_ray;
    const r32 length = c.length;
    for (int k = lo; k <= hi; ++k) {
        if (!(RUN_D(k) > 0.0f)) continue;
        const r32 D = (tip_ray + RUN_A1(k)) * RUN_D(k);
        const r32 R2 = length > 0.0f ? D / length : 0.0f;
        KDT(k) = far_end_correction(KDT(k), R2);
    }
}

void report_divergence(Call& c) {
    textio::list(print_file_and_console()) << " ERROR IN \"KDGODA\".";
    textio::list(print_file_and_console()) << " KD CALCULATION DID NOT CONVERGE";
    c.a.IERR = 1;
}

// The coefficient of walls lo..hi in KDT: the coefficient step, the blend
// on the side of the sweep and the far-end correction.  When a coefficient
// does not converge, the walls before it in the sweep's order are done and
// lo..hi is narrowed to them, the failure is reported and the result is
// false.
bool coefficient_walls(Call& c, int& lo, int& hi) {
    const int failed = coefficients(c, lo, hi);
    if (failed != 0) {
        if (c.sweep == 1) {
            hi = failed - 1;
        } else {
            lo = failed + 1;
        }
    }
    for (int k = lo; k <= hi; ++k) KDT(k) = RUN_KD(k);
    if (c.a.ID == c.sweep) blends(c, lo, hi);
    far_ends(c, lo, hi);
    if (failed == 0) return true;
    report_divergence(c);
    return false;
}

// First side: the coefficients of walls lo..hi are the first tip's, and under
// the tip for the neighbouring window where this window diffracts behind it.
void store_walls(Call& c, int lo, int hi) {
    for (int k = lo; k <= hi; ++k) KDT1(k) = KDT(k);
    if (c.a.IDIFF == 1) {
        for (int k = lo; k <= hi; ++k) KDMAT(k, c.a.ITP) = KDT(k);
    }
}

// complement(stored(tip, k)) of walls lo..hi into K.
void complements(WallArray& K, int tip, int lo, int hi) {
    if (!KDMAT.allocated()) {
        for (int k = lo; k <= hi; ++k) K(k) = complement(0.0f);
        return;
    }
    for (int k = lo; k <= hi; ++k) K(k) = complement(KDMAT(k, tip));
}

// Both tips' coefficients and the window's transmission on the breaking
// height of walls lo..hi.
void combine_walls(Call& c, int lo, int hi) {
    auto& a = c.a;
    if (a.IDIFF == 1) {
        for (int k = lo; k <= hi; ++k) KDMAT(k, a.ITP) = KDT(k);
    }
    const int prev = a.ITP > 1 ? a.IXTP(a.ITP - 1) : -1;
    if (a.IDIFF == 0 && c.ITIP != -2 && prev > 0) {
        // A window that transmits less than its neighbours gets the energy
        // they did not diffract behind its tips.
        complements(KDT, a.ITP, lo, hi);
        if (a.LAS(prev) != 1) complements(KDT1, a.ITP - 1, lo, hi);
    } else if (a.ITP > 1 && a.KT <= 0.99f && (c.ITIP == -2 || (c.ITIP > 0 && a.LDG(c.ITIP) == 1))) {
        complements(KDT1, a.ITP - 1, lo, hi);
    }
    for (int k = lo; k <= hi; ++k) a.HB(k) = KDT(k) * KDT1(k) * a.HB(k);
    if (a.KT <= 0.99f) {
        for (int k = lo; k <= hi; ++k) a.HB(k) = a.HB(k) * a.KT;
    }
}

// combine_walls for wall k; false when the wall ends here.
bool combine(Call& c, int k) {
    auto& a = c.a;
    combine_walls(c, k, k);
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

// The arc tangent of q, the ray of wall k from tip `tip`.
r32 ray(int tip, int k, r32 q) {
    Ray& r = RAYS(k, tip);
    const std::uint32_t key = std::bit_cast<std::uint32_t>(q);
    if (r.q != key) {
        r.q = key;
        r.angle = std::atan(q);
    }
    return r.angle;
}

// Group speed at the new breaking depth, the rays from both tips and the
// shadow region of walls lo..hi.  Every wall is classified by its own
// shoreline and its own distances from the tips.
void classify_walls(Call& c, int lo, int hi) {
    auto& a = c.a;
    const r32 GAMMA = c.GAMMA;
    const r32 PIH = c.PIH;
    for (int k = lo; k <= hi; ++k) {
        const r32 hb = a.HB(k) / GAMMA;
        r32 wk = 0.0f;
        a.CGB(k) = hb > 0.0f ? shoaled_group_speed(hb, wk) : 0.0f;
    }
    shorelines(lo, hi, a.IBEG, c.N);
    if (c.ITIP != -2) {
        const r32 yt = a.YTP(a.ITP);
        const r32 DTIP = a.DTIP;
        for (int k = lo; k <= hi; ++k) {
            r32 d1 = (yt - RUN_Y(k)) * (1.0f - a.HB(k) / GAMMA / DTIP);
            if (std::fabs(d1) < 0.01f) d1 = 0.01f;
            RUN_A1(k) = XTIP(k) / d1;
        }
        for (int k = lo; k <= hi; ++k) RUN_A1(k) = ray(a.ITP, k, RUN_A1(k));
        for (int k = lo; k <= hi; ++k) RUN_T(k) = -PIH - RUN_A1(k);
        for (int k = lo; k <= hi; ++k) RUN_A1(k) = unfold_second(RUN_A1(k), XTIP(k), PIH, RUN_T(k));
    } else {
        for (int k = lo; k <= hi; ++k) RUN_A1(k) = 0.0f;
    }
    const r32 Z = a.ZTP;
    if (c.ITIP1 < 1) {
        for (int k = lo; k <= hi; ++k) {
            const bool lit = RUN_A1(k) > Z;
            a.ZGEOM(k) = lit ? RUN_A1(k) : NO_RAY;
            a.REG(k) = lit ? 2 : 0;
        }
        return;
    }
    const r32 yt = a.YTP(a.ITP - 1);
    const r32 DTPM = a.DTPM;
    // Release 1.1 keeps the planar profile whatever the depth at the first
    // tip; the full model takes the equilibrium profile where that depth is
    // not positive.
    if (is_v1() || DTPM > 0.0f) {
        for (int k = lo; k <= hi; ++k) RUN_A2(k) = (yt - RUN_Y(k)) * (1.0f - a.HB(k) / GAMMA / DTPM);
    } else {
        for (int k = lo; k <= hi; ++k) RUN_A2(k) = (yt - RUN_Y(k)) - YBR(a.HB(k));
    }
    for (int k = lo; k <= hi; ++k) {
        const r32 d2 = RUN_A2(k);
        // A distance without bound (a depth of 0 at the first tip) puts the
        // ray on the shore normal.
        RUN_BOUNDED(k) = std::isfinite(d2) ? 1 : 0;
        RUN_A2(k) = XTIP1(k) / (std::fabs(d2) < 0.01f ? 0.01f : d2);
    }
    for (int k = lo; k <= hi; ++k) {
        if (RUN_BOUNDED(k) == 1) RUN_A2(k) = ray(a.ITP - 1, k, RUN_A2(k));
    }
    for (int k = lo; k <= hi; ++k) RUN_T(k) = PIH - RUN_A2(k);
    for (int k = lo; k <= hi; ++k) {
        const r32 a2 = unfold_first(RUN_A2(k), XTIP1(k), PIH, RUN_T(k));
        RUN_A2(k) = RUN_BOUNDED(k) == 1 ? a2 : 0.0f;
    }
    for (int k = lo; k <= hi; ++k) RUN_T(k) = (RUN_A1(k) + RUN_A2(k)) * 0.5f;
    // The four regions exclude each other; where an angle is not a number
    // none holds and the wall keeps its ray and region.
    const r32 Z1 = ZTPSAV;
    for (int k = lo; k <= hi; ++k) {
        const r32 a1 = RUN_A1(k);
        const r32 a2 = RUN_A2(k);
        const r32 mean = RUN_T(k);
        const bool one = (a1 <= Z) & (a2 < Z1);
        const bool none = (a1 <= Z) & (a2 >= Z1);
        const bool two = (a1 > Z) & (a2 >= Z1);
        const bool both = (a1 > Z) & (a2 < Z1);
        r32 g = a.ZGEOM(k);
        i32 r = a.REG(k);
        g = one ? a2 : g;
        r = one ? 1 : r;
        g = none ? NO_RAY : g;
        r = none ? 0 : r;
        g = two ? a1 : g;
        r = two ? 2 : r;
        g = both ? mean : g;
        r = both ? 12 : r;
        a.ZGEOM(k) = g;
        a.REG(k) = r;
    }
}

void classify(Call& c, int k) {
    if (c.sweep == 2 && k == c.IFIRST) return;
    classify_walls(c, k, k);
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
        c.IFLAG = c.tip_flag;
        if (c.IFLAG == 1) KDT1(k) = 1.0f;
        if (c.IFLAG == 2) KDT(k) = 1.0f;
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
        if (k == c.ITIP && c.blocked) {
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
    int lo = k;
    int hi = k;
    return coefficient_walls(c, lo, hi) ? Go::Store : Go::Abort;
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
                store_walls(c, k, k);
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

// Whether the rules of a wall before the window's second tip apply: all but
// the walls past it in the first sweep.
bool before_second_tip(const Call& c, int k) { return !(k > 1 && k >= c.IRIGHT && c.sweep == 1); }

// MARKED for walls lo..hi, before the sweeps.
void mark_walls(const Call& c, int lo, int hi) {
    const auto& a = c.a;
    const auto& LDB = a.LDB;
    const auto& LDG = a.LDG;
    const auto& LINL = a2spd.LINL;
    // The end walls have a neighbour cell or an inlet pair on one side only.
    const auto marked = [&](int k) {
        bool m = LDB(k) == -1 || diffracting_groin(LDG(k));
        if (k > 1) m = m || LDB(k - 1) == -1;
        if (k > 1 && k <= c.N) m = m || (LINL(k) == 1 && LINL(k - 1) == 1);
        return m ? 1 : 0;
    };
    const int inner_lo = std::max(lo, 2);
    const int inner_hi = std::min(hi, c.N);
    for (int k = lo; k <= hi && k < inner_lo; ++k) MARKED(k) = marked(k);
    // The same test for the inner walls, without branches so that it vectorises.
    for (int k = inner_lo; k <= inner_hi; ++k) {
        MARKED(k) = (LDB(k) == -1) | (LDB(k - 1) == -1) | (LDG(k) == 1) | (LDG(k) == 3) |
                    ((LINL(k) == 1) & (LINL(k - 1) == 1));
    }
    for (int k = std::max(lo, inner_hi + 1); k <= hi; ++k) MARKED(k) = marked(k);
    if (!c.first) {
        for (int k = lo; k <= hi; ++k) MARKED(k) |= KDT(k) == -1.0f;
    }
}

// A wall of the lit part of a sweep that takes the common course: none of
// the tests of lit_wall on its own wall, its neighbour or its place in the
// sweep holds, so that its course follows from the call alone.
bool plain(const Call& c, int k) {
    return MARKED(k) == 0 && k >= c.a.IBEG && !(c.sweep == 2 && k == c.IFIRST);
}

// The last wall of the run of plain walls that starts at wall k and goes
// towards wall `end` without crossing the window's second tip; 0 when k is
// not plain.
int run_end(const Call& c, int k, int end) {
    if (!plain(c, k)) return 0;
    int last = k;
    if (c.sweep == 1) {
        const int bound = before_second_tip(c, k) ? std::min(end, std::max(1, c.IRIGHT - 1)) : end;
        while (last < bound && MARKED(last + 1) == 0) ++last;
    } else {
        // Walls below IBEG are never plain; IFIRST is the first wall of the sweep.
        const int bound = std::max(end, c.a.IBEG);
        while (last > bound && MARKED(last - 1) == 0) --last;
    }
    return last;
}

// Plain walls lo..hi of one sweep, all on one side of the window's second
// tip: each takes the course that lit_wall gives a plain wall, pass by pass
// over the run.  False when the call ends.
bool plain_run(Call& c, int lo, int hi) {
    auto& a = c.a;
    const int flag = before_second_tip(c, lo) ? c.tip_flag : 0;
    if (flag == 1) {
        // First side: the first tip's coefficient is 1, unless a window that
        // transmits less stores the walls as the others.
        for (int k = lo; k <= hi; ++k) KDT1(k) = 1.0f;
        if (!(a.KT >= 0.99f)) store_walls(c, lo, hi);
        return true;
    }
    if (flag == 2) {
        for (int k = lo; k <= hi; ++k) KDT(k) = 1.0f;
        combine_walls(c, lo, hi);
        classify_walls(c, lo, hi);
        return true;
    }
    bool ok = true;
    if (c.ITIP == -2) {
        // Combine: the first side keeps nothing.
        if (c.first) return true;
    } else if (a.IDIFF == 1) {
        ok = coefficient_walls(c, lo, hi);
    }
    if (c.first) {
        store_walls(c, lo, hi);
    } else {
        combine_walls(c, lo, hi);
        classify_walls(c, lo, hi);
    }
    return ok;
}

// One sweep from IFIRST to wall `end`: runs of plain walls together, every
// other wall on its own.  False when the call ends.
bool sweep_walls(Call& c, int end) {
    const int dir = c.sweep == 1 ? 1 : -1;
    int k = c.IFIRST;
    while (dir > 0 ? k <= end : k >= end) {
        const int last = c.LIT ? run_end(c, k, end) : 0;
        if (last == 0) {
            if (!wall(c, k)) return false;
            k += dir;
            continue;
        }
        if (!plain_run(c, std::min(k, last), std::max(k, last))) return false;
        k = last + dir;
    }
    return true;
}

// What the tip gives every wall alike, once the set-up is done.
void tip_constants(Call& c) {
    auto& a = c.a;
    c.GAMMA = a2cfg.GAMMA;
    c.PIH = a2dim.PI / 2.0f;
    c.blocked = c.behind_blocked();
    c.groin_tip = c.ITIP > 0 && a.LDG(c.ITIP) == 1;
    c.P = c.blocked ? a.BYP - a.KTNXT * (1.0f - a.BYP) : 0.0f;
    c.tip_flag = 0;
    if (c.ITIP > 0 && diffracting_groin(a.LDG(c.ITIP)) && c.blocked) {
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
    return std::sqrt(law_squared(std::exp(theta * SW)));
}

r32 far_end_correction(r32 KDT, r32 R2) {
    R2 = std::clamp(R2, -1.0f, 1.0f);
    if (R2 < 0.0f) {
        // In the shadow within one structure length: less energy.
        const r32 F = far_end_factor(R2);
        return F < 1.0f ? KDT * F : KDT;
    }
    if (R2 > 0.0f) {
        // On the lit side within one structure length: more energy.
        const r32 F = far_end_factor(R2);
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
    tip_constants(c);
    mark_walls(c, std::min(a.ISTART, c.IFIRST), std::max(a.ISTOP, c.IFIRST));

    // Sweep 1 towards higher walls, sweep 2 towards lower ones, both from
    // IFIRST.
    c.sweep = 1;
    c.LIT = true;
    c.IGRT = -1;
    if (!sweep_walls(c, a.ISTOP)) return;
    c.sweep = 2;
    c.LIT = true;
    c.IGRT = -1;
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
