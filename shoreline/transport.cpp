// The transport step: longshore transport rate at every wall, its
// corrections at structures and model ends, and the shoreline update.
#include <algorithm>
#include <cmath>

#include "shoreline/shoreline.hpp"

namespace shorvex {

namespace {

// Work arrays of the step, rebuilt in every call.
CellArray DD;     // time factor per cell, s/m
WallArray UM;     // orbital velocity at breaking
WallArray VWAVE;  // wave-driven current: K1 term minus K2 term
WallArray ALPHA;  // breaking angle to the shoreline
WallArray FAC;    // high-angle factor of each wall
CellArrayD YOLD;  // shoreline at the start of the call
// Transport at the two edge walls of every inlet, as the reservoirs took it.
Arr<r32, 2 * MAXSTRUCT> INLET_EDGE;

// Ratio KAP1N / K1N of the driver's first transport coefficient.
constexpr r32 KAP1N_PER_K1 = 1.0f / (16.0f * 2.3620732f);

// Per cell whether it has reached the breakwater line (1) or not (0), one
// more entry kept 0 so that the differences below may read past the last
// cell.
Arr<i32, MAXWALL> REACHED;

// The alongshore difference of UM squared that drives the K2 term, on walls
// first..last, by the first rule that applies: none at the ends of the range,
// at exposed diffracting groins, trapped walls and attached breakwater cells;
// one-sided next to groins, attached cells and on walls 2 and N; central
// otherwise; none where a cell used by the difference has reached the
// breakwater line.  Every rule is evaluated and the first that applies taken
// last, so that the loop vectorises.
void height_gradients(const TranseArgs& a, WallArray& DUM2, int first, int last) {
    const auto& spd = a2spd;
    const auto& LDG = a.LDG;
    const auto& LDB = spd.LDB;
    const auto& ITRAP = spd.ITRAP;
    const int N = a2dim.NCELL;
    const int ISTART = a.ISTART, ISTOP = a.ISTOP, IBEG = a.IBEG;
    for (int c = 1; c <= N; ++c) REACHED(c) = spd.Y(c) >= a.DBY(c) ? 1 : 0;
    REACHED(N + 1) = 0;
    // The end walls have a cell on one side only.
    for (const int I : {1, N + 1}) {
        if (I >= first && I <= last) DUM2(I) = 0.0f;
    }
    for (int I = std::max(first, 2); I <= std::min(last, N); ++I) {
        const bool none = (ITRAP(I) == 1) | (I == ISTART) | (I == ISTOP) | (LDG(I) == 1) | (LDG(I) == 3) |
                          (LDB(I) == -1);
        const int right = std::abs(LDG(I + 1));
        const bool right_side = (right == 1) | (I == N) | (right == 3) | (LDB(I + 1) == -1);
        const int left = std::abs(LDG(I - 1));
        const bool left_side = (left == 1) | (I == IBEG + 1) | (left == 3) | (LDB(I - 1) == -1);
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

// Release 1.1 smooths the rates after the inlets have taken their inflow.
// The edge walls keep the transport the reservoirs received, so that the sand
// leaving the beach is the sand the inlet books; elsewhere the smoothing is
// unchanged.
void smooth_release11_beside_inlets(WallArray& Q) {
    const auto& spd = a2spd;
    const int N = a2dim.NCELL;
    const int inlets = spd.IINLSW == 1 ? std::clamp<int>(spd.NINL, 0, MAXSTRUCT) : 0;
    auto edges = [&](auto&& f) {
        for (int k = 1; k <= inlets; ++k) {
            for (int side = 0; side < 2; ++side) {
                const int w = side == 0 ? spd.IINLS(k) : spd.IINLE(k) + 1;
                if (w >= 1 && w <= N + 1) f(Q(w), INLET_EDGE(2 * k - 1 + side));
            }
        }
    };
    edges([](r32 q, r32& kept) { kept = q; });
    smooth_release11(Q, N);
    edges([](r32& q, r32 kept) { q = kept; });
}

}  // namespace

void depth_factor(CellArray& D) {
    const r32 DDT = a2cfg.DT * 3600.0f;
    for (int I = 1; I <= a2spd.NX; ++I) D(I) = DDT / (a2cfg.DCLOS(I) + a2cfg.ABH(I));
}

namespace {

// Per wall of the transport range: the alongshore difference of UM squared,
// the cell width, the sine and cosine of the breaking angle to the shoreline,
// and the open-beach rate.
WallArray DUM2, WIDTH, SINA, COSA, QOPEN;
// Per wall of the transport range: whether a correction may apply, and the
// number of the groin on it in the merged list (0: none).
Arr<i32, MAXWALL> CORRECTED, GROIN_AT;

}  // namespace

void transport_rates(TranseArgs& a, StepAdditions* extra) {
    auto& spd = a2spd;
    const auto& cfg = a2cfg;
    const int N = a2dim.NCELL;
    const r32 PI = a2dim.PI;
    const r32 G = a2dim.G;
    const r32 GAMMA = cfg.GAMMA;
    for (int I = 1; I <= N + 1; ++I) {
        a.Q(I) = 0.0f;
        spd.QDB(I) = 0.0f;
        a.QLSUM(I) = 0.0f;
        a.QRSUM(I) = 0.0f;
        a.QGSUM(I) = 0.0f;
        UM(I) = std::sqrt(GAMMA * G * a.HBTOT(I) * 0.25f / 1.416f);
        ALPHA(I) = 0.0f;
        FAC(I) = 0.0f;
    }
    a.IBEG = 1;

    // The open-beach rates of the transport range, in passes around the
    // library's sine and cosine.
    const int first = std::max(a.IBEG, a.ISTART);
    const int last = std::min(N + 1, a.ISTOP);
    for (int I = first; I <= last; ++I) ALPHA(I) = a.ZBTOT(I) - a.ZSC(I);
    height_gradients(a, DUM2, first, last);
    // The width of the cell of each wall: the last wall takes the last cell,
    // and the wall closing the range the cell before it.
    for (int I = first; I <= std::min(last, N); ++I) WIDTH(I) = spd.DX(I);
    if (last == N + 1) WIDTH(N + 1) = spd.DX(N);
    if (a.ISTOP >= first && a.ISTOP <= last) WIDTH(a.ISTOP) = spd.DX(a.ISTOP - 1);
    for (int I = first; I <= last; ++I) {
        SINA(I) = std::sin(ALPHA(I));
        COSA(I) = std::cos(ALPHA(I));
    }
    const StepTerms step{GAMMA, G, a.SLOPE, std::sqrt(1.416f / GAMMA / G)};
    const WallArray& HBTOT = a.HBTOT;
    const WallArray& CGTOT = a.CGTOT;
    const WallArray& KAP1N = a.KAP1N;
    const WallArray& VTIDE = a2tid.VTIDE;
    const auto terms = [&](int I) {
        return WallTerms{HBTOT(I), CGTOT(I), SINA(I),    COSA(I),    UM(I),   DUM2(I),
                         WIDTH(I), VTIDE(I), cfg.K1N(I), cfg.K2N(I), KAP1N(I)};
    };
    // Every wall as vector code, then the rare walls without a K1 term again.
    for (int I = first; I <= last; ++I) {
        const OpenBeach r = open_beach_rate(terms(I), step);
        VWAVE(I) = r.VWAVE;
        QOPEN(I) = r.Q;
    }
    for (int I = first; I <= last; ++I) {
        if (cfg.K1N(I) != 0.0f) continue;
        const OpenBeach r = open_beach_rate_without_k1(terms(I), step);
        VWAVE(I) = r.VWAVE;
        QOPEN(I) = r.Q;
    }
    for (int I = first; I <= last; ++I) a.Q(I) = QOPEN(I);
    if (extra != nullptr) {
        for (int I = first; I <= last; ++I) extra->at_wall(I, ALPHA(I), VWAVE(I));
    }

    // The corrections, wall by wall: a wall's rate is final before the next
    // wall's high-angle limit reads it.  Walls outside the range keep no
    // transport; inside it only groin walls, the walls where the breakwater
    // code changes and waves at more than 90 degrees to the shoreline are
    // corrected, so only they are visited.
    for (int I = first; I <= last; ++I) {
        FAC(I) = 1.1f;
        CORRECTED(I) = static_cast<i32>(ALPHA(I) > PI / 2.0f);
    }
    for (int I = std::max(first, 2); I <= std::min(last, N); ++I) {
        CORRECTED(I) |= static_cast<i32>(spd.LDB(I) != spd.LDB(I - 1));
    }
    // The groin walls as the walk along the walls meets them: the next
    // groin of the merged list is looked for from the wall after the last
    // one met.
    for (int I = first; I <= last; ++I) GROIN_AT(I) = 0;
    int wall = a.IBEG - 1;
    for (int IG = 1; IG <= spd.NGR; ++IG) {
        const int w = spd.IXGR(IG);
        if (w <= wall || w > N + 1) break;
        wall = w;
        if (w >= first && w <= last) {
            GROIN_AT(w) = IG;
            CORRECTED(w) = 1;
        }
    }
    for (int I = first; I <= last; ++I) {
        if (CORRECTED(I) == 0) continue;
        // Groin pass factor: an exposed groin, or one with the shoreline at
        // its tip, lets through its share; a buried one everything.
        int ALDG = 0;
        r32 groin_pass = 1.0f;
        if (const int IG = GROIN_AT(I); IG > 0) {
            ALDG = std::abs(a.LDG(I));
            groin_pass = a.PBG(IG);
            if (ALDG == 1 || ALDG == 3) a.Q(I) = groin_pass * a.Q(I);
        }

        // Breakwater shadow edge: half of the transport that passes the end
        // of a breakwater is handed to its shadow zone.
        if (I >= 2 && I <= N && a.LDG(I) != 1 && a.LDG(I) != 3) {
            int cell = 0;
            if (std::abs(spd.LDB(I)) == 1 && spd.LDB(I - 1) == 0 && a.Q(I) > 0.0f) cell = I;
            if (spd.LDB(I) == 0 && std::abs(spd.LDB(I - 1)) == 1 && a.Q(I) < 0.0f) cell = I - 1;
            if (cell > 0) {
                const r64 DBYE = a.DBY(cell);
                const r32 DLT = 1.27f / cfg.GAMMA * a.HBTOT(I);
                const r32 WBW = static_cast<r32>(DBYE - 0.5 * (spd.Y(I) + spd.Y(I - 1)));
                const r32 DBW = WBW < 0.0f ? 0.0f : spd.A * std::pow(WBW, 0.667f);
                r32 PASS = DLT > 0.01f ? 1.0f - DBW / DLT : 0.0f;
                if (DBW > DLT) PASS = 0.0f;
                PASS = std::min(PASS, 1.0f);
                spd.QDB(I) = a.Q(I) * PASS * 0.5f;
                a.Q(I) = a.Q(I) - spd.QDB(I);
            }
        }

        // Waves breaking at more than 90 degrees to the shoreline: the wall
        // carries a little more than its up-drift neighbour.
        if (ALDG == 1) FAC(I) = 1.1f * groin_pass;
        if (ALPHA(I) > PI / 2.0f && I > a.IBEG) a.Q(I) = FAC(I) * a.Q(I - 1);
    }
    // The same limit the other way round, from right to left, so that a
    // mirrored coast carries mirrored transport.
    const int high_first = std::max(a.IBEG, a.ISTART);
    const int high_last = std::min(N, a.ISTOP);
    i32 high = 0;
    for (int I = high_first; I <= high_last; ++I) high |= ALPHA(I) < -PI / 2.0f ? 1 : 0;
    for (int I = high_last; high != 0 && I >= high_first; --I) {
        if (ALPHA(I) < -PI / 2.0f) a.Q(I) = FAC(I) * a.Q(I + 1);
    }
}

void model_ends(TranseArgs& a, const CellArray& D) {
    const int N = a2dim.NCELL;
    const auto& DX = a2spd.DX;
    if (a.BC1 == 1) a.Q(1) = a.Q(2) + a.YC1 * DX(1) / D(1);
    if (a.INEST1 == 1) a.Q(1) = a.QNEST1;
    if (a.BCN == 1) a.Q(N + 1) = a.Q(N) - a.YCN * DX(N) / D(N);
    if (a.INESTN == 1) a.Q(N + 1) = a.QNESTN;
}

bool inlet_left_edge(WallArray& Q, const WallCodes& LDG, int S) {
    const int N = a2dim.NCELL;
    if (S < 2 || S > N + 1) {
        // No wall up-drift of the inlet inside the grid: nothing arrives.
        if (S == 1) Q(S) = 0.0f;
        return false;
    }
    if (Q(S - 1) > 0.0f) {
        if (LDG(S) == 0 || LDG(S) == 4) Q(S) = Q(S - 1);
        return true;
    }
    Q(S) = 0.0f;
    return false;
}

bool inlet_right_edge(WallArray& Q, const WallCodes& LDG, int E) {
    const int N = a2dim.NCELL;
    if (E + 2 > N + 1 || E + 1 < 1) {
        if (E + 1 == N + 1) Q(E + 1) = 0.0f;
        return false;
    }
    if (Q(E + 2) < 0.0f) {
        if (LDG(E + 1) == 0 || LDG(E + 1) == 4) Q(E + 1) = Q(E + 2);
        return true;
    }
    Q(E + 1) = 0.0f;
    return false;
}

void smooth_release11(WallArray& Q, int N) {
    constexpr r32 SMALL = 1.0e-6f;
    for (int I = 3; I <= N - 1; ++I) {
        if (!(Q(I) < SMALL)) continue;
        for (int M = I - 1; M >= std::max(2, I - 11); --M) {
            if (Q(M) < SMALL) break;
            Q(M) = (6.0f * Q(M - 1) + 2.0f * Q(M)) / 8.0f;
        }
        for (int M = I + 1; M <= std::min(N - 2, I + 10); ++M) {
            if (Q(M) < SMALL) break;
            Q(M) = (6.0f * Q(M + 1) + 2.0f * Q(M)) / 8.0f;
        }
    }
}

void report_transport(TranseArgs& a) {
    const auto& spd = a2spd;
    const int N = a2dim.NCELL;
    auto wall = [&](int w) { return w >= 1 && w <= N + 1; };
    if (spd.IINLSW == 1) {
        for (int k = 1; k <= spd.NINL; ++k) {
            const int S = spd.IINLS(k);
            const int E = spd.IINLE(k);
            if (wall(S)) a.Q(S) = 0.0f;
            if (wall(E + 1)) a.Q(E + 1) = 0.0f;
            if (wall(S - 1) && wall(S - 2)) a.Q(S - 1) = a.Q(S - 2);
            if (wall(E + 2) && wall(E + 3)) a.Q(E + 2) = a.Q(E + 3);
        }
    }
    for (int I = std::max(1, a.ISTART); I <= std::min(N + 1, a.ISTOP); ++I) {
        if (a.Q(I) > 0.0f) {
            a.QRSUM(I) += a.Q(I);
        } else {
            a.QLSUM(I) += a.Q(I);
        }
        a.QGSUM(I) += std::fabs(a.Q(I));
    }
}

void longshore_phases(TranseArgs& a, const CellArray& DD, CellArrayD& YOLD, StepAdditions* extra) {
    const int N = a2dim.NCELL;
    auto& spd = a2spd;

    for (int I = 1; I <= N; ++I) YOLD(I) = spd.Y(I);
    transport_rates(a, extra);
    model_ends(a, DD);
    inlet_stage(a.Q, a.LDG, DD);
    if (is_v1()) smooth_release11_beside_inlets(a.Q);
    const r32 B1 = 0.0f;
    YSEXP(DD, B1, N, a.IBEG, a.QQ, a.Q, a.YS);
    // Shoreline behind detached breakwaters, segment by segment.
    breakwater_segments(a, DD, YOLD);
    // Cross-shore change and sea-level-rise retreat of the full model's step.
    if (extra != nullptr) extra->after_update(DD);
    // The full model looks at every groin against the moved shoreline; release
    // 1.1 leaves the groin states to the driver.
    if (!is_v1()) buried_groins(a.NDGTP, a.LDG, a.Q, spd.Y, YOLD, a.PERM_ORG);
    report_transport(a);
}

void TRANSE(TranseArgs& a) {
    depth_factor(DD);
    longshore_phases(a, DD, YOLD, nullptr);
}

}  // namespace shorvex
