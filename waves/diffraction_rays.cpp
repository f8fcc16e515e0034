// Diffraction: on the second side of a window, the group speed at the new
// breaking depth of every wall and its shadow region by the rays from both
// tips of the window.
#include <bit>
#include <cmath>
#include <cstdint>

#include "waves/diffraction_call.hpp"
#include "waves/waves.hpp"

namespace shorvex::diffraction {

namespace {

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

}  // namespace

// Every wall is classified by its own shoreline and its own distances from
// the tips.
void classify_walls(Call& c, int lo, int hi) {
    auto& a = c.a;
    auto& s = wave_scratch.diffraction;
    const r32 GAMMA = c.GAMMA;
    const r32 PIH = c.PIH;
    for (int k = lo; k <= hi; ++k) {
        const r32 hb = a.HB(k) / GAMMA;
        r32 wk = 0.0f;
        a.CGB(k) = hb > 0.0f ? shoaled_group_speed(hb, wk) : 0.0f;
    }
    shorelines(lo, hi, a.IBEG, c.N);
    if (c.ITIP != tip::OPEN_RIGHT_END) {
        const r32 yt = a.YTP(a.ITP);
        const r32 DTIP = a.DTIP;
        for (int k = lo; k <= hi; ++k) {
            r32 d1 = (yt - s.Y(k)) * (1.0f - a.HB(k) / GAMMA / DTIP);
            if (std::fabs(d1) < 0.01f) d1 = 0.01f;
            s.Q1(k) = s.XTIP(k) / d1;
        }
        for (int k = lo; k <= hi; ++k) s.RAY1(k) = ray(a.ITP, k, s.Q1(k));
        for (int k = lo; k <= hi; ++k) s.TURNED1(k) = -PIH - s.RAY1(k);
        for (int k = lo; k <= hi; ++k) s.A1(k) = unfold_second(s.RAY1(k), s.XTIP(k), PIH, s.TURNED1(k));
    } else {
        for (int k = lo; k <= hi; ++k) s.A1(k) = 0.0f;
    }
    const r32 Z = a.ZTP;
    if (c.ITIP1 < 1) {
        for (int k = lo; k <= hi; ++k) {
            const bool lit = s.A1(k) > Z;
            a.ZGEOM(k) = lit ? s.A1(k) : NO_RAY;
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
        for (int k = lo; k <= hi; ++k) s.D2(k) = (yt - s.Y(k)) * (1.0f - a.HB(k) / GAMMA / DTPM);
    } else {
        for (int k = lo; k <= hi; ++k) s.D2(k) = (yt - s.Y(k)) - YBR(a.HB(k));
    }
    for (int k = lo; k <= hi; ++k) {
        const r32 d2 = s.D2(k);
        // A distance without bound (a depth of 0 at the first tip) puts the
        // ray on the shore normal.
        s.BOUNDED(k) = std::isfinite(d2) ? 1 : 0;
        s.Q2(k) = s.XTIP1(k) / (std::fabs(d2) < 0.01f ? 0.01f : d2);
    }
    for (int k = lo; k <= hi; ++k) s.RAY2(k) = s.BOUNDED(k) == 1 ? ray(a.ITP - 1, k, s.Q2(k)) : 0.0f;
    for (int k = lo; k <= hi; ++k) s.TURNED2(k) = PIH - s.RAY2(k);
    for (int k = lo; k <= hi; ++k) {
        const r32 a2 = unfold_first(s.RAY2(k), s.XTIP1(k), PIH, s.TURNED2(k));
        s.A2(k) = s.BOUNDED(k) == 1 ? a2 : 0.0f;
    }
    for (int k = lo; k <= hi; ++k) s.MEAN(k) = (s.A1(k) + s.A2(k)) * 0.5f;
    // The four regions exclude each other; where an angle is not a number
    // none holds and the wall keeps its ray and region.
    const r32 Z1 = ZTPSAV;
    for (int k = lo; k <= hi; ++k) {
        const r32 a1 = s.A1(k);
        const r32 a2 = s.A2(k);
        const r32 mean = s.MEAN(k);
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

}  // namespace shorvex::diffraction
