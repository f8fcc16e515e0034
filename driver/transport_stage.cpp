// Transport of a wave component: dispersion at the breaking depth and the
// groin states, the call of the transport step and the transport-volume
// sums.  The stability check and the adaptive step between the two are in
// adaptive_step.cpp.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "config/print_file.hpp"
#include "driver/loop.hpp"
#include "extension/xshore.hpp"
#include "input/calendar.hpp"
#include "input/forcing.hpp"
#include "shoreline/shoreline.hpp"
#include "state/extension.hpp"
#include "state/structure_codes.hpp"
#include "textio/listout.hpp"
#include "waves/waves.hpp"

namespace shorvex {

r64 fyd3() {
    const r32 f = a2cfg.FYD;
    return static_cast<r64>(f * f * f);
}

namespace {

// The groin walk: the state of every groin from the shoreline beside it, its
// permeability, and the pass factor and potential transport from BYPASS.
void groin_walk() {
    auto& spd = a2spd;
    const auto& cfg = a2cfg;
    const int N = spd.NX;
    const auto& Y = spd.Y;
    const auto& YGR = drv.in.YGR;
    auto& LDG = drv.LDG;
    const bool v1 = is_v1();
    int k = 1;
    for (int I = 1; I <= N + 1 && k <= spd.NGR; ++I) {
        if (I != spd.IXGR(k)) continue;
        r32 YL = I <= 2 ? cfg.LGROINY : static_cast<r32>(YGR(k) - (Y(I - 1) + 0.5 * (Y(I - 1) - Y(I - 2))));
        r32 YR = I >= N ? cfg.RGROINY : static_cast<r32>(YGR(k) - (Y(I) + 0.5 * (Y(I) - Y(I + 1))));
        if (YL < 0.0f) YL = 0.0f;
        if (YR < 0.0f) YR = 0.0f;
        const r32 exposure = std::max(YL, YR);
        // Groins on the first or last wall of the transport range keep
        // standing out.
        const bool end_wall = spd.IXGR(k) == drv.ISTART || I == N + 1;
        if (ldg::nondiffracting(LDG(I))) {
            if (exposure >= 2.0f) {
                LDG(I) = ldg::NONDIFFRACTING_EXPOSED;
            } else if (exposure < 1.0f) {
                LDG(I) = ldg::NONDIFFRACTING_BURIED;
                drv.PBG(k) = 1.0f;
                if (end_wall) LDG(I) = ldg::NONDIFFRACTING_EXPOSED;
            }
        } else if (LDG(I) == ldg::DIFFRACTING_EXPOSED && exposure < 0.2f && !end_wall) {
            LDG(I) = ldg::DIFFRACTING_AT_TIP;
        }
        const i32 code = LDG(I);
        if (ldg::groin(code) && !(v1 && code == ldg::NONDIFFRACTING_BURIED)) {
            if (!v1 && GROIN_PERM_MODEL.GROIN_BYPASS_MODEL) spd.PERM(k) = FPERM_MODEL(drv.HBTOT(I));
            const r32 PKG = spd.PERM(k);
            r32 PERBYP = 0.0f, QNXT = 0.0f, BYP = 0.0f;
            BYPASS(I, spd.A, YL, YR, drv.ZBTOT, drv.ZSC, PKG, PERBYP, drv.HBTOT, drv.CGTOT, drv.ISTART, drv.ISTOP,
                   QNXT, BYP, drv.KAP1N(I), drv.KAP2N(I));
            drv.QNX(k) = QNXT;
            drv.PBG(k) = PERBYP;
            const bool at_or_below = v1 ? code == ldg::DIFFRACTING_AT_TIP : ldg::reached(code);
            if (at_or_below) {
                drv.PBG(k) = 1.0f;
                drv.QNX(k) = 1.0f;
            }
            // A groin at a breakwater end keeps only the share that passes
            // through it; the bypassed share does not enter the transport.
            const i32 type = spd.IGRTYP(k);
            if (type != igrtyp::NONE) {
                if (QNXT < 0.0f) {
                    drv.PBG(k) = PERBYP - BYP;
                } else if (QNXT >= 0.0f) {
                    if (type == igrtyp::SECOND_END || type == igrtyp::JOINT) drv.PBG(k) = PERBYP - BYP;
                    if (type == igrtyp::FIRST_END && I <= N && static_cast<r64>(YGR(k)) == drv.DBY(I)) {
                        drv.PBG(k) = PERBYP - BYP;
                    }
                }
            }
        }
        ++k;
    }
}

}  // namespace

namespace {

// Period, depth and n of the dispersion at the breaking depth.
WallArray PERIOD, DEPTH, CNTOT;

}  // namespace

void breaking_depth_and_groins() {
    const int N = a2spd.NX;
    drv.ISTART = drv.in.IBEG;
    drv.ISTOP = N + 1;
    const r32 GAMMA = a2cfg.GAMMA;
    for (int i = 1; i <= N + 1; ++i) {
        PERIOD(i) = drv.T;
        DEPTH(i) = drv.HBTOT(i) / GAMMA;
    }
    DISP_walls(PERIOD, DEPTH, drv.CGTOT, CNTOT, drv.KBTOT, N + 1);
    // Where no wave breaks there is no dispersion to speak of.
    for (int i = 1; i <= N + 1; ++i) {
        if (!(DEPTH(i) > 0.0f)) {
            drv.KBTOT(i) = 0.0f;
            drv.CGTOT(i) = 0.0f;
        }
    }
    if (a2spd.NGR > 0) groin_walk();
}

namespace {

bool rise_in_transport_step() { return !is_v1() && PARAMETERS_SLR_ONSHORE.INCLUDE_XSHORE_SED; }

// A step whose components ran no transport step passes its rise on; either
// way the step's rise is then counted.
void carry_rise_unless_taken() {
    if (drv.RISE_TAKEN == 0) carry_sea_level_rise(static_cast<r64>(a2cfg.DT * 3600.0f));
    drv.RISE_TAKEN = 1;
}

}  // namespace

void transport_call() {
    auto& in = drv.in;
    TranseArgs args{drv.ZBR,    drv.HBTOT, drv.ZBTOT,  drv.ZSC,    drv.CGTOT,  drv.QQ,     drv.QNX,  drv.PBG,
                    drv.NS,     in.IBEG,   drv.QSUM,   drv.BC1,    drv.BCN,    drv.LDG,    drv.ISTART, drv.ISTOP,
                    drv.KAP1N,  drv.KAP2N, drv.SLOPE,  drv.QLSUM,  drv.QRSUM,  drv.QGSUM,  in.YC1,   in.YCN,
                    drv.INEST1, drv.INESTN, drv.QNEST1, drv.QNESTN, drv.DBY,   drv.YS,     in.NDGTP, drv.PERM_ORG};
    if (rise_in_transport_step()) {
        // A step's rise is turned into retreat once: a later component of the
        // same step takes none of it.
        if (drv.RISE_TAKEN == 1) carry_sea_level_rise(-static_cast<r64>(a2cfg.DT * 3600.0f));
        TRANSE_SLR_XSH(drv.KBTOT, args, drv.TRF);
        drv.RISE_TAKEN = 1;
    } else {
        TRANSE(args);
    }
}

void sea_level_rise_of_step() {
    if (rise_in_transport_step()) carry_rise_unless_taken();
    drv.RISE_TAKEN = 0;
}

void sea_level_rise_at_run_end() {
    if (!rise_in_transport_step()) return;
    // No later transport step takes the rise of the run's last calm steps:
    // the run's end does, this step's rise with it.
    carry_rise_unless_taken();
    retreat_by_carried_rise();
}

void transport_volumes() {
    const int N = a2spd.NX;
    const r32 F = drv.FLUXF;
    const r32 fyd = a2cfg.FYD;
    const r32 per_year = fyd * fyd * fyd;
    // Folded into the sums without a branch, so that the loop stays vectorised.
    std::uint32_t not_finite = 0;
    for (int i = 1; i <= N + 1; ++i) {
        drv.VNTOT(i) += drv.QSUM(i) * F;
        drv.VLTOT(i) += drv.QLSUM(i) * F;
        drv.VRTOT(i) += drv.QRSUM(i) * F;
        drv.VGTOT(i) += drv.QGSUM(i) * F;
        drv.VNTOTCUM(i) += drv.QSUM(i) * F;
        drv.VLTOTCUM(i) += drv.QLSUM(i) * F;
        drv.VRTOTCUM(i) += drv.QRSUM(i) * F;
        drv.QINST(i) = drv.QSUM(i) * 3600.0f * 24.0f * 365.25f / per_year;
        not_finite |= static_cast<std::uint32_t>(!(std::fabs(drv.QINST(i)) <= std::numeric_limits<r32>::max()));
    }
    if (not_finite == 0) return;
    for (int i = 1; i <= N + 1; ++i) {
        if (!std::isfinite(drv.QINST(i))) stop_not_finite("TRANSPORT AT WALL", i);
    }
}

}  // namespace shorvex
