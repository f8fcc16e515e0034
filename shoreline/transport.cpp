// The transport step: the longshore transport rate at every wall (the
// open-beach rates and their corrections have files of their own), the model
// ends, the inlets, the shoreline update and the reported transport.
#include <algorithm>
#include <cmath>

#include "shoreline/rates.hpp"
#include "shoreline/scratch.hpp"
#include "state/structure_codes.hpp"

namespace shorvex {

namespace {

using shoreline_scratch::step;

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
                if (w >= 1 && w <= N + 1) f(Q(w), step.INLET_EDGE(2 * k - 1 + side));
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

void transport_rates(TranseArgs& a, StepAdditions* extra, CorrectedWalls walls) {
    a.IBEG = 1;
    const int first = std::max(a.IBEG, a.ISTART);
    const int last = std::min(a2dim.NCELL + 1, a.ISTOP);
    open_beach_rates(a, extra, first, last);
    mark_corrected_walls(a, first, last, walls);
    correct_rates(a, first, last);
}

void model_ends(TranseArgs& a, const CellArray& D) {
    const int N = a2dim.NCELL;
    const auto& DX = a2spd.DX;
    if (a.BC1 == 1) a.Q(1) = a.Q(2) + a.YC1 * DX(1) / D(1);
    if (a.INEST1 == 1) a.Q(1) = a.QNEST1;
    if (a.BCN == 1) a.Q(N + 1) = a.Q(N) - a.YCN * DX(N) / D(N);
    if (a.INESTN == 1) a.Q(N + 1) = a.QNESTN;
}

namespace {

// The transport reaching an inlet's edge wall runs on into the inlet where
// no groin stands on the wall, or a diffracting one lies buried there.
bool runs_into_inlet(i32 code) { return code == ldg::NONE || code == ldg::DIFFRACTING_BURIED; }

}  // namespace

bool inlet_left_edge(WallArray& Q, const WallCodes& LDG, int S) {
    const int N = a2dim.NCELL;
    if (S < 2 || S > N + 1) {
        // No wall up-drift of the inlet inside the grid: nothing arrives.
        if (S == 1) Q(S) = 0.0f;
        return false;
    }
    if (Q(S - 1) > 0.0f) {
        if (runs_into_inlet(LDG(S))) Q(S) = Q(S - 1);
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
        if (runs_into_inlet(LDG(E + 1))) Q(E + 1) = Q(E + 2);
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
    depth_factor(step.DD);
    longshore_phases(a, step.DD, step.YOLD, nullptr);
}

}  // namespace shorvex
