// Diffraction: the coefficient of a tip at the breaker line of a run of
// walls.  The breaker line's distance depends on the diffracted tip height,
// so the coefficient is iterated under relaxation; it is then blended towards
// 1 where the tip stands close to the shoreline, and corrected for the far end
// of the structure behind the tip.
#include <algorithm>
#include <cmath>

#include "config/print_file.hpp"
#include "textio/listout.hpp"
#include "waves/diffraction_call.hpp"
#include "waves/diffraction_law.hpp"

namespace shorvex {
namespace diffraction {

namespace {

// The coefficient the breaker line of the next pass is placed by: from the
// fifth pass on, the new coefficient weighted against the last one, and the
// more so the longer the iteration runs.
r32 relaxed(int n, r32 R, r32 Kd) {
    if (n < 5) return Kd;
    const int m = n < 10 ? 3 : std::min(n / 10, 7) + 3;
    return (static_cast<r32>(m) * R + Kd) / static_cast<r32>(m + 1);
}

// The coefficient K of a groin tip with the share P that passes over and
// through the groin.
r32 passing_groin(r32 K, r32 P) { return std::sqrt(K * K * (1.0f - P) + P); }

// (1 + 2 R2 + |R2|^0.33) for R2 < 0, (1 - 2 R2 + R2^0.33) for R2 > 0; R2 within
// -1..1.  At the limits the power is 1 by definition, without the library.
r32 far_end_factor(r32 R2) {
    const r32 r = std::fabs(R2);
    const r32 power = r == 1.0f ? 1.0f : std::pow(r, 0.33f);
    return R2 < 0.0f ? 1.0f + 2.0f * R2 + power : 1.0f - 2.0f * R2 + power;
}

// The coefficient of the tip at the breaker line of walls lo..hi.  All walls
// iterate together, pass by pass, the unconverged ones packed in the
// iteration's scratch; each pass runs the same operations in the same order
// as a single wall would, the steps of the law among them.  The converged
// coefficient, breaker-line distance and angle from the shadow line go to the
// scratch KD, D and THETA by wall.  Returns 0, or the first wall in the
// sweep's order that did not converge in 74 passes, whose last coefficient is
// then left in KDT.
int coefficients(Call& c, int lo, int hi) {
    auto& a = c.a;
    auto& s = wave_scratch.diffraction;
    auto& it = s.it;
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
        it.WALL(m) = k;
        it.X(m) = s.XTIP(k);
        it.SPAN(m) = YT - s.Y(k);
        it.R(m) = 1.0f;
        it.KOLD(m) = 1.0f;
    }
    // The coefficient of a pass: the law's, or with the share a groin tip lets through.
    const WallArray& K = groin_tip ? it.KD : it.LAW;
    for (int n = 1; m > 0; ++n) {
        if (n == 75) {
            const int j = c.sweep == 1 ? 1 : m;
            KDT(it.WALL(j)) = it.KOLD(j);
            return it.WALL(j);
        }
        for (int j = 1; j <= m; ++j) {
            r32 d = it.SPAN(j) * (1.0f - it.R(j) * HBTIP / GAMMA / DTIP);
            if (std::fabs(d) < 0.01f) d = 0.01f;
            it.D(j) = d;
            it.RATIO(j) = it.X(j) / d;
        }
        for (int j = 1; j <= m; ++j) it.RAY(j) = std::atan(it.RATIO(j));
        if (first) {
            for (int j = 1; j <= m; ++j) it.TURNED(j) = PIH - it.RAY(j);
            for (int j = 1; j <= m; ++j) {
                it.THETA(j) = law_angle(unfold_first(it.RAY(j), it.X(j), PIH, it.TURNED(j)) - ZTP);
                it.EXPONENT(j) = law_exponent(it.THETA(j), SW);
            }
        } else {
            for (int j = 1; j <= m; ++j) it.TURNED(j) = -PIH - it.RAY(j);
            for (int j = 1; j <= m; ++j) {
                it.THETA(j) = law_angle(ZTP - unfold_second(it.RAY(j), it.X(j), PIH, it.TURNED(j)));
                it.EXPONENT(j) = law_exponent(it.THETA(j), SW);
            }
        }
        for (int j = 1; j <= m; ++j) it.POWER(j) = std::exp(it.EXPONENT(j));
        for (int j = 1; j <= m; ++j) it.LAW(j) = law_coefficient(it.POWER(j));
        if (groin_tip) {
            for (int j = 1; j <= m; ++j) it.KD(j) = passing_groin(it.LAW(j), P);
        }
        int kept = 0;
        for (int j = 1; j <= m; ++j) {
            const r32 Kd = K(j);
            // A difference that is not a number ends the iteration as well.
            if (!(std::fabs(it.KOLD(j) * HBTIP - Kd * HBTIP) > 0.025f)) {
                const int k = it.WALL(j);
                s.KD(k) = Kd;
                s.D(k) = it.D(j);
                s.THETA(k) = it.THETA(j);
                continue;
            }
            ++kept;
            it.WALL(kept) = it.WALL(j);
            it.X(kept) = it.X(j);
            it.SPAN(kept) = it.SPAN(j);
            it.R(kept) = relaxed(n, it.R(j), Kd);
            it.KOLD(kept) = Kd;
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
    auto& s = wave_scratch.diffraction;
    const r32 ZTP = c.first ? c.a.ZTP : -c.a.ZTP;
    for (int k = lo; k <= hi; ++k) s.FAR_RAY(k) = ZTP + s.THETA(k);
    for (int k = lo; k <= hi; ++k) {
        if (s.D(k) > 0.0f) s.FAR_TAN(k) = std::tan(s.FAR_RAY(k));
    }
    const r32 tip_ray = c.tip_ray;
    const r32 length = c.length;
    for (int k = lo; k <= hi; ++k) {
        if (!(s.D(k) > 0.0f)) continue;
        const r32 D = (tip_ray + s.FAR_TAN(k)) * s.D(k);
        const r32 R2 = length > 0.0f ? D / length : 0.0f;
        KDT(k) = far_end_correction(KDT(k), R2);
    }
}

void report_divergence(Call& c) {
    textio::list(print_file_and_console()) << " ERROR IN \"KDGODA\".";
    textio::list(print_file_and_console()) << " KD CALCULATION DID NOT CONVERGE";
    c.a.IERR = 1;
}

}  // namespace

// The coefficient step, the blend on the side of the sweep and the far-end
// correction.
bool coefficient_walls(Call& c, int& lo, int& hi) {
    const int failed = coefficients(c, lo, hi);
    if (failed != 0) {
        if (c.sweep == 1) {
            hi = failed - 1;
        } else {
            lo = failed + 1;
        }
    }
    const auto& KD = wave_scratch.diffraction.KD;
    for (int k = lo; k <= hi; ++k) KDT(k) = KD(k);
    if (c.a.ID == c.sweep) blends(c, lo, hi);
    far_ends(c, lo, hi);
    if (failed == 0) return true;
    report_divergence(c);
    return false;
}

}  // namespace diffraction

r32 diffraction_law(r32 theta, r32 SW) {
    using namespace diffraction;
    return law_coefficient(std::exp(law_exponent(law_angle(theta), SW)));
}

r32 far_end_correction(r32 KDT, r32 R2) {
    R2 = std::clamp(R2, -1.0f, 1.0f);
    if (R2 < 0.0f) {
        // In the shadow within one structure length: less energy.
        const r32 F = diffraction::far_end_factor(R2);
        return F < 1.0f ? KDT * F : KDT;
    }
    if (R2 > 0.0f) {
        // On the lit side within one structure length: more energy.
        const r32 F = diffraction::far_end_factor(R2);
        const r32 Kn = std::sqrt(1.0f - F * F * (1.0f - KDT * KDT));
        return Kn > KDT ? Kn : KDT;
    }
    return KDT;
}

}  // namespace shorvex
