// Groins in the transport: the share of the transport that passes a groin
// around its tip and through it, the permeability that grows with the waves,
// and the groins that the shoreline has reached or covered.
#include <algorithm>
#include <cmath>

#include "shoreline/shoreline.hpp"
#include "shoreline/surf_zone.hpp"
#include "state/extension.hpp"
#include "state/structure_codes.hpp"

namespace shorvex {

r32 FPERM_MODEL(r32 H) {
    const auto& p = GROIN_PERM_MODEL;
    if (H < p.MIN_WAVEHEIGHT_PERM) return p.MIN_PERM_RATE;
    if (H > p.MAX_WAVEHEIGHT_PERM) return 1.0f;
    // A ramp of no width is its own lower end.
    const r32 span = p.MAX_WAVEHEIGHT_PERM - p.MIN_WAVEHEIGHT_PERM;
    if (!(span > 0.0f)) return p.MIN_PERM_RATE;
    return p.MIN_PERM_RATE + (p.MAX_PERM_RATE - p.MIN_PERM_RATE) * (H - p.MIN_WAVEHEIGHT_PERM) / span;
}

void BYPASS(i32 I, r32 A, r32 YL, r32 YR, const WallArray& ZB, WallArray& ZSC, r32 PKG, r32& PERBYP,
            const WallArray& HB, const WallArray& CGB, i32 ISTART, i32 ISTOP, r32& QNXT, r32& BYP, r32 KAP1N,
            r32 KAP2N) {
    const auto& spd = a2spd;
    const r32 PI = a2dim.PI;
    const int N = a2dim.NCELL;

    // The transport step of this time step uses the limited angle too.
    ZSC(I) = std::min(ZSC(I), 0.25f * PI);
    ZSC(I) = std::max(ZSC(I), -0.25f * PI);
    r32 ALPHA = ZB(I) - ZSC(I);
    const r32 DLT = longshore_transport_depth(HB(I), a2cfg.GAMMA);
    const r32 level = record_water_level();

    // The share of the transport that passes around a tip lying `length`
    // seaward of the up-drift shoreline: what runs landward of the depth at
    // the tip, the water level of the record included.
    auto passing_fraction = [&](r32 length) { return share_landward_of(profile_depth(A, length) + level, DLT); };
    // The bypassed share passes whole, the rest in proportion to the
    // permeability.
    auto pass_factor = [&] { return PKG - PKG * BYP + BYP; };

    r32 DHB = 0.0f;
    if (ALPHA > 0.0f) {
        if (I != ISTART) DHB = 2.0f * (HB(I) - HB(I - 1));
        BYP = passing_fraction(YL);
        PERBYP = pass_factor();
        // Sand arriving from an inlet does not reach the groin.
        if (I > 2 && spd.LINL(I - 1) == 1) {
            BYP = 0.0f;
            PERBYP = 0.0f;
        }
    } else if (ALPHA < 0.0f) {
        if (I != ISTOP) DHB = 2.0f * (HB(I + 1) - HB(I));
        BYP = passing_fraction(YR);
        PERBYP = pass_factor();
        if (I < N && spd.LINL(I) == 1) {
            BYP = 0.0f;
            PERBYP = 0.0f;
        }
    } else {
        // Waves straight onto the shoreline drive nothing along it.
        QNXT = 0.0f;
        BYP = 0.0f;
        PERBYP = PKG;
        return;
    }

    ALPHA = std::clamp(ALPHA, -0.5f * PI, 0.5f * PI);
    const r32 width = I > spd.NX ? spd.DX(I - 1) : spd.DX(I);
    const r32 KDX = KAP2N / (2.0f * width);
    QNXT = HB(I) * HB(I) * CGB(I) * (KAP1N * std::sin(2.0f * ALPHA) - KDX * DHB * std::cos(ALPHA));
}

// ---------------------------------------------------------------------------
// Buried groins

namespace {

constexpr r32 TIP_BAND = 0.001f;   // shoreline within this of the tip: at the tip
constexpr r32 HOLD_BACK = 0.0015f;  // a covered diffracting groin's cells end this far landward

struct GroinCodes {
    i32 exposed, at_tip, buried;
};
constexpr GroinCodes DIFFRACTING{ldg::DIFFRACTING_EXPOSED, ldg::DIFFRACTING_AT_TIP, ldg::DIFFRACTING_BURIED};
constexpr GroinCodes NONDIFFRACTING{ldg::NONDIFFRACTING_EXPOSED, ldg::NONDIFFRACTING_AT_TIP,
                                    ldg::NONDIFFRACTING_BURIED};

// The shoreline at a groin's wall: the higher of the cells on both sides; a
// groin on an end wall has one cell inside the grid.
r64 shoreline_at(const CellArrayD& Y, int IX) {
    const int N = a2dim.NCELL;
    if (IX <= 1) return Y(1);
    if (IX >= N + 1) return Y(N);
    return std::max(Y(IX - 1), Y(IX));
}

template <int M>
void classify(i32 count, WallCodes& LDG, const Arr<i32, M>& walls, const Arr<r32, M>& tips, const CellArrayD& Y,
              const GroinCodes& code) {
    for (int I = 1; I <= count; ++I) {
        const int IX = walls(I);
        const r32 DYTIP = static_cast<r32>(static_cast<r64>(tips(I)) - shoreline_at(Y, IX));
        if (DYTIP < -TIP_BAND) {
            LDG(IX) = code.buried;
        } else if (DYTIP < TIP_BAND) {
            LDG(IX) = code.at_tip;
        } else {
            LDG(IX) = code.exposed;
        }
    }
}

// Over a buried groin the cell left of it passes on at least what reaches it:
// of two like-signed rates on its walls the larger carries on.  A groin on
// wall 1 has no cell on its left.
void pass_larger(WallArray& Q, int IX) {
    if (IX <= 1) return;
    if (!(Q(IX - 1) * Q(IX) > 0.0f)) return;
    if (Q(IX - 1) > 0.0f) {
        Q(IX) = std::max(Q(IX - 1), Q(IX));
    } else {
        Q(IX - 1) = std::min(Q(IX - 1), Q(IX));
    }
}

// The cells on both sides of wall IX that lie inside the grid.
template <class F>
void cells_beside(int IX, F&& f) {
    if (IX <= a2dim.NCELL) f(IX);
    if (IX >= 2) f(IX - 1);
}

// Cells beside wall IX end no farther seaward than YT.  The sand a cell so
// loses is booked as a removal of that cell (BGVOLNEG), so that the budget
// accounts for it: the retreat times the cell's width and profile height, as
// the model holds them in single precision, taken in double.
void hold_back(CellArrayD& Y, int IX, r32 YT) {
    cells_beside(IX, [&](int J) {
        const r64 held = std::min(static_cast<r64>(YT), Y(J));
        if (held < Y(J)) {
            const r64 height = static_cast<r64>(a2cfg.DCLOS(J) + a2cfg.ABH(J));
            a2spd.BGVOLNEG(J) += static_cast<r64>(a2spd.DX(J)) * (held - Y(J)) * height;
        }
        Y(J) = held;
    });
}

}  // namespace

void CHECK_BURIED_DIFF_GROINS(i32 NDGTP, WallCodes& LDG, const Arr<i32, MAXGROIN>& IXDG,
                              const Arr<r32, MAXGROIN>& YDG, const CellArrayD& Y) {
    classify(NDGTP, LDG, IXDG, YDG, Y, DIFFRACTING);
}

void TREAT_BURIED_DIFF_GROINS(i32 NDGTP, const WallCodes& LDG, const Arr<i32, MAXGROIN>& IXDG,
                              const Arr<r32, MAXGROIN>& YDG, WallArray& Q, CellArrayD& Y,
                              const CellArrayD& /*YOLD*/) {
    for (int I = 1; I <= NDGTP; ++I) {
        const int IX = IXDG(I);
        if (LDG(IX) != DIFFRACTING.buried) continue;
        pass_larger(Q, IX);
        // A diffracting groin never stays covered: the cells beside it go
        // back to just landward of its tip.
        hold_back(Y, IX, YDG(I) - HOLD_BACK);
    }
}

void CHECK_BURIED_NONDIFF_GROIN(i32 NNDG, WallCodes& LDG, const Arr<i32, MAXSTRUCT>& IXNDG,
                                const Arr<r32, MAXSTRUCT>& YNDG, const CellArrayD& Y, const GroinArray& /*PERM*/,
                                const GroinArray& /*PERM_ORG*/) {
    classify(NNDG, LDG, IXNDG, YNDG, Y, NONDIFFRACTING);
}

void TREAT_BURIED_NONDIFF_GROINS(i32 NNDG, const WallCodes& LDG, const Arr<i32, MAXSTRUCT>& IXNDG,
                                 const Arr<r32, MAXSTRUCT>& /*YNDG*/, WallArray& Q, const CellArrayD& /*Y*/,
                                 const CellArrayD& /*YOLD*/) {
    for (int I = 1; I <= NNDG; ++I) {
        const int IX = IXNDG(I);
        if (LDG(IX) == NONDIFFRACTING.buried) pass_larger(Q, IX);
    }
}

void TREAT_BURIED_DIFF_GROINS0(i32 NDGTP, const WallCodes& LDG, const Arr<i32, MAXGROIN>& IXDG,
                               const Arr<r32, MAXGROIN>& YDG, WallArray& Q, CellArrayD& Y, CellArrayD& YOLD) {
    for (int I = 1; I <= NDGTP; ++I) {
        const int IX = IXDG(I);
        if (LDG(IX) != DIFFRACTING.buried) continue;
        pass_larger(Q, IX);
        if (IX > a2dim.NCELL) continue;  // no cell right of the last wall
        const r32 YT = YDG(I) - 0.002f;
        Y(IX) = YT;
        YOLD(IX) = YT;
    }
}

void TREAT_BURIED_NONDIFF_GROINS_NOGOOD(i32 NNDG, const WallCodes& LDG, const Arr<i32, MAXSTRUCT>& IXNDG,
                                        const Arr<r32, MAXSTRUCT>& YNDG, WallArray& Q, CellArrayD& Y,
                                        CellArrayD& YOLD) {
    constexpr r32 SHARE = 0.1f;
    for (int I = 1; I <= NNDG; ++I) {
        const int IX = IXNDG(I);
        if (LDG(IX) != NONDIFFRACTING.buried || IX <= 1) continue;
        if (!(Q(IX - 1) * Q(IX) > 0.0f)) continue;
        // A tenth of the up-drift wall's rate moves to the down-drift wall.
        if (Q(IX - 1) > 0.0f) {
            Q(IX) = Q(IX) + SHARE * Q(IX - 1);
            Q(IX - 1) = (1.0f - SHARE) * Q(IX - 1);
        } else {
            Q(IX - 1) = Q(IX - 1) + SHARE * Q(IX);
            Q(IX) = (1.0f - SHARE) * Q(IX);
        }
        const r32 YT = YNDG(I) - 0.002f;
        cells_beside(IX, [&](int J) {
            Y(J) = std::min(static_cast<r64>(YT), Y(J));
            YOLD(J) = Y(J);
        });
    }
}

void buried_groins(i32 NDGTP, WallCodes& LDG, WallArray& Q, CellArrayD& Y, const CellArrayD& YOLD,
                   const GroinArray& PERM_ORG) {
    auto& spd = a2spd;
    CHECK_BURIED_DIFF_GROINS(NDGTP, LDG, spd.IXDG, spd.YDG, Y);
    TREAT_BURIED_DIFF_GROINS(NDGTP, LDG, spd.IXDG, spd.YDG, Q, Y, YOLD);
    CHECK_BURIED_NONDIFF_GROIN(spd.NNDG, LDG, spd.IXNDG, spd.YNDG, Y, spd.PERM, PERM_ORG);
    TREAT_BURIED_NONDIFF_GROINS(spd.NNDG, LDG, spd.IXNDG, spd.YNDG, Q, Y, YOLD);
}

}  // namespace shorvex
