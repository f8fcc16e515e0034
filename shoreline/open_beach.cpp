// The open-beach transport rate of every wall of the transport range: the
// rate of a straight beach under the wall's breaking wave, its wave-driven
// current from the breaking angle (K1 term) and from the alongshore
// difference of the breaking height (K2 term), before any correction.
#include <algorithm>
#include <cmath>

#include "shoreline/rates.hpp"
#include "shoreline/scratch.hpp"
#include "state/structure_codes.hpp"

namespace shorvex {

namespace {

using shoreline_scratch::rates;

// Ratio KAP1N / K1N of the driver's first transport coefficient.
constexpr r32 KAP1N_PER_K1 = 1.0f / (16.0f * 2.3620732f);

// The alongshore difference of UM squared that drives the K2 term, on walls
// first..last, by the first rule that applies: none at the ends of the range,
// at exposed diffracting groins, trapped walls and attached breakwater cells;
// one-sided next to groins, attached cells and on walls 2 and N; central
// otherwise; none where a cell used by the difference has reached the
// breakwater line.  Every rule is evaluated and the first that applies taken
// last, so that the loop vectorises.
void height_gradients(const TranseArgs& a, int first, int last) {
    const auto& spd = a2spd;
    const auto& LDG = a.LDG;
    const auto& LDB = spd.LDB;
    const auto& ITRAP = spd.ITRAP;
    const auto& UM = rates.UM;
    auto& REACHED = rates.REACHED;
    auto& DUM2 = rates.DUM2;
    const int N = a2dim.NCELL;
    const int ISTART = a.ISTART, ISTOP = a.ISTOP, IBEG = a.IBEG;
    for (int c = 1; c <= N; ++c) REACHED(c) = spd.Y(c) >= a.DBY(c) ? 1 : 0;
    REACHED(N + 1) = 0;
    // The end walls have a cell on one side only.
    for (const int I : {1, N + 1}) {
        if (I >= first && I <= last) DUM2(I) = 0.0f;
    }
    for (int I = std::max(first, 2); I <= std::min(last, N); ++I) {
        const bool none = (ITRAP(I) == 1) | (I == ISTART) | (I == ISTOP) | ldg::diffracts(LDG(I)) |
                          (LDB(I) == ldb::ATTACHED);
        const bool right_side = ldg::stands(LDG(I + 1)) | (I == N) | (LDB(I + 1) == ldb::ATTACHED);
        const bool left_side = ldg::stands(LDG(I - 1)) | (I == IBEG + 1) | (LDB(I - 1) == ldb::ATTACHED);
        const r32 before = UM(I - 1) * UM(I - 1);
        const r32 here = UM(I) * UM(I);
        const r32 after = UM(I + 1) * UM(I + 1);
        const r32 one_sided_right = (REACHED(I) | REACHED(I - 1)) != 0 ? 0.0f : 2.0f * (here - before);
        const r32 one_sided_left = (REACHED(I + 1) | REACHED(I)) != 0 ? 0.0f : 2.0f * (after - here);
        const r32 central = (REACHED(I + 1) | REACHED(I - 1)) != 0 ? 0.0f : after - before;
        r32 g = central;
        g = left_side ? one_sided_left : g;
        g = right_side ? one_sided_right : g;
        DUM2(I) = none ? 0.0f : g;
    }
}

// The open-beach rate of a wall (before any correction) and its wave-driven
// current, from the breaking height HB, the group speed CG, the sine and
// cosine of the breaking angle to the shoreline, the orbital velocity UM, the
// alongshore difference DUM2 of UM squared, the cell width, the tidal current
// and the coefficients of the wall.
struct OpenBeach {
    r32 VWAVE, Q;
};
struct WallTerms {
    r32 HB, CG, sin_a, cos_a, um, dum2, width, vtide, K1, K2, kap1n;
};
struct StepTerms {
    r32 GAMMA, G, SLOPE, root;
};
inline OpenBeach open_beach_rate(const WallTerms& w, const StepTerms& s) {
    const r32 VWIND = 0.0f;
    const r32 CF = w.K1 / 2.7f;
    const r32 VK1 = (w.K1 / CF) * w.um * w.sin_a;
    const r32 VK2 = (w.K2 / CF) * w.um * 4.0f / s.GAMMA / s.G / w.width * 0.5f * w.dum2 / s.SLOPE;
    const r32 VWAVE = VK1 - VK2;
    const r32 VL = VWAVE + w.vtide + VWIND;
    return {VWAVE, std::sqrt(w.HB) * w.HB * w.CG * 4.0f * w.kap1n / w.K1 * CF * w.cos_a * VL * s.root};
}
// Without a K1 term the factors K1 cancels from are taken out first, so the K2
// term keeps its finite share: (KAP1N / 2.7) (K2 / (K1 / 2.7)) is K2 times
// KAP1N / K1.
inline OpenBeach open_beach_rate_without_k1(const WallTerms& w, const StepTerms& s) {
    const r32 VWIND = 0.0f;
    const r32 VK1 = 2.7f * w.um * w.sin_a;
    const r32 VK2 = w.K2 * KAP1N_PER_K1 * w.um * 4.0f / s.GAMMA / s.G / w.width * 0.5f * w.dum2 / s.SLOPE;
    const r32 VL = VK1 + w.vtide + VWIND;
    const r32 driving = w.kap1n / 2.7f * VL - VK2;
    return {VK1, std::sqrt(w.HB) * w.HB * w.CG * 4.0f * w.cos_a * driving * s.root};
}

}  // namespace

void open_beach_rates(TranseArgs& a, StepAdditions* extra, int first, int last) {
    auto& spd = a2spd;
    const auto& cfg = a2cfg;
    auto& r = rates;
    const int N = a2dim.NCELL;
    const r32 G = a2dim.G;
    const r32 GAMMA = cfg.GAMMA;
    for (int I = 1; I <= N + 1; ++I) {
        a.Q(I) = 0.0f;
        spd.QDB(I) = 0.0f;
        a.QLSUM(I) = 0.0f;
        a.QRSUM(I) = 0.0f;
        a.QGSUM(I) = 0.0f;
        r.UM(I) = std::sqrt(GAMMA * G * a.HBTOT(I) * 0.25f / 1.416f);
        r.ALPHA(I) = 0.0f;
        r.FAC(I) = 0.0f;
    }

    // In passes around the library's sine and cosine.
    for (int I = first; I <= last; ++I) r.ALPHA(I) = a.ZBTOT(I) - a.ZSC(I);
    height_gradients(a, first, last);
    // The width of the cell of each wall: the last wall takes the last cell,
    // and the wall closing the range the cell before it.
    for (int I = first; I <= std::min(last, N); ++I) r.WIDTH(I) = spd.DX(I);
    if (last == N + 1) r.WIDTH(N + 1) = spd.DX(N);
    if (a.ISTOP >= first && a.ISTOP <= last) r.WIDTH(a.ISTOP) = spd.DX(a.ISTOP - 1);
    for (int I = first; I <= last; ++I) {
        const r32 alpha = r.ALPHA(I);
        r.SINA(I) = std::sin(alpha);
        r.COSA(I) = std::cos(alpha);
    }
    const StepTerms step{GAMMA, G, a.SLOPE, std::sqrt(1.416f / GAMMA / G)};
    const WallArray& HBTOT = a.HBTOT;
    const WallArray& CGTOT = a.CGTOT;
    const WallArray& KAP1N = a.KAP1N;
    const WallArray& VTIDE = a2tid.VTIDE;
    const auto terms = [&](int I) {
        return WallTerms{HBTOT(I),   CGTOT(I), r.SINA(I),  r.COSA(I),  r.UM(I), r.DUM2(I),
                         r.WIDTH(I), VTIDE(I), cfg.K1N(I), cfg.K2N(I), KAP1N(I)};
    };
    // Every wall as vector code, then the rare walls without a K1 term again.
    for (int I = first; I <= last; ++I) {
        const OpenBeach o = open_beach_rate(terms(I), step);
        r.VWAVE(I) = o.VWAVE;
        r.QOPEN(I) = o.Q;
    }
    for (int I = first; I <= last; ++I) {
        if (cfg.K1N(I) != 0.0f) continue;
        const OpenBeach o = open_beach_rate_without_k1(terms(I), step);
        r.VWAVE(I) = o.VWAVE;
        r.QOPEN(I) = o.Q;
    }
    for (int I = first; I <= last; ++I) a.Q(I) = r.QOPEN(I);
    if (extra != nullptr) {
        for (int I = first; I <= last; ++I) extra->at_wall(I, r.ALPHA(I), r.VWAVE(I));
    }
}

}  // namespace shorvex
