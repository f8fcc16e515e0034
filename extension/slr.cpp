// Sea-level rise in the transport step: the depth factor with the berm
// lowered by the accumulated rise, the shoreline retreat of a Bruun-type rule
// (the relative rise of the step over the beach-face slope), the beach-face
// slope that follows the shoreline, and the shoreline change from retreat and
// cross-shore flux.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "extension/xshore.hpp"
#include "textio/listout.hpp"

namespace shorvex {

namespace {

// Limits of a beach-face slope: single-precision constants carried in double
// precision.
constexpr r64 SLOPE_MAX = static_cast<r64>(0.1f);
constexpr r64 SLOPE_MIN = static_cast<r64>(0.002f);

// The beach-face slope of cell I from the closure depth over the width of the
// active profile, which the shoreline has narrowed or widened since the start.
r64 follow_slope(int I) {
    const auto& p = PARAMETERS_SLR_ONSHORE;
    r64 s = a2cfg.DCLOS(I) / ((p.W_STAR(I) + p.Y_INIT0(I)) - a2spd.Y(I));
    if (s > SLOPE_MAX) s = SLOPE_MAX;
    if (s < SLOPE_MIN) s = SLOPE_MIN;
    // No depth over no width: as flat as allowed.
    if (std::isnan(s)) s = SLOPE_MIN;
    return s;
}

// The retreat YCHANGESLR of every cell for the rise of the DDT seconds of the
// step and of the rise carried to it, the depth factor DD of the step (with
// the berm lowered by the accumulated rise when asked) and, when asked, the
// beach-face slopes that follow the shoreline.
void retreat_of_rise(r32 DDT, CellArray& DD) {
    auto& p = PARAMETERS_SLR_ONSHORE;
    const auto& cfg = a2cfg;
    const int N = a2spd.NX;
    const r64 rise = p.SLR_RATE + p.SUBSIDENCE_RATE;
    const bool lowered = p.CHANGE_BERMHEIGHT_BY_SLR;
    // The sea rises in calm weather too: the steps since the last transport
    // step that ran none are carried into this one, so that over a run the
    // shoreline retreats by the whole rise over the slope.
    const r64 carried = p.T_SLR_CARRIED;
    p.T_SLR_CARRIED = 0.0;
    const r64 seconds = static_cast<r64>(DDT) + carried;

    if (lowered) {
        p.T_SLR = p.T_SLR + seconds;
    } else {
        depth_factor(DD);
    }
    for (int I = 1; I <= N; ++I) {
        r64 H = 0.0;      // the profile height with the berm lowered
        r64 full = 0.0;   // seconds of the rise times the full profile height
        if (lowered) {
            // The berm sinks with the sea down to the water line.  A cell whose
            // closure depth is not below the water line has no submerged
            // profile to keep its height, and keeps its berm.
            H = cfg.DCLOS(I) + std::max(cfg.ABH(I) - rise * p.T_SLR, 0.0);
            if (!(cfg.DCLOS(I) > 0.0f)) H = cfg.DCLOS(I) + cfg.ABH(I);
            DD(I) = static_cast<r32>(DDT / H);
            const r32 height = cfg.DCLOS(I) + cfg.ABH(I);
            full = static_cast<r64>(DDT * height) + carried * height;
        }
        // Seconds of the rise over the slope, times the ratio of the full to
        // the lowered profile height when the berm sinks.
        auto factor = [&](r64 slope) { return lowered ? full / (H * slope) : seconds / slope; };
        // A slope that is not positive (none given, or a face that does not
        // rise landward), or one too flat for a finite retreat, retreats as
        // the flattest slope the slope update allows.
        const r64 slope = p.BFSLOPE(I);
        p.XSLR = factor(slope);
        if (!(slope > 0.0) || !std::isfinite(p.XSLR)) p.XSLR = factor(SLOPE_MIN);
        p.YCHANGESLR(I) = rise * p.XSLR;
        if (p.CHANGE_BEACHFACE_SLOPE && p.IXSH_PHI_X(I) == 1) p.BFSLOPE(I) = follow_slope(I);
    }
    p.BFSLOPE(N + 1) = p.BFSLOPE(N);
}

// The depth factor of the retreat that ends a run: no transport step uses it.
CellArray NO_STEP_DD;

void retreat_by_rise() {
    const auto& p = PARAMETERS_SLR_ONSHORE;
    auto& Y = a2spd.Y;
    for (int I = 1; I <= a2dim.NCELL; ++I) Y(I) = Y(I) - p.YCHANGESLR(I);
}

// Rates, a multiplier or a slope so extreme that a step moves the shoreline
// beyond what the model's single-precision copies of it can hold would turn
// the offshore contour and the transport into values that are not numbers:
// the run stops instead, naming the cell.
void stop_if_shoreline_out_of_range() {
    const auto& Y = a2spd.Y;
    const int N = a2dim.NCELL;
    for (int I = 1; I <= N; ++I) {
        if (std::fabs(Y(I)) <= static_cast<r64>(std::numeric_limits<r32>::max())) continue;
        textio::Sink& con = textio::stopping_lines();
        textio::list(con) << " ERROR: the shoreline of cell " + std::to_string(I) +
                                 " moved beyond the range of real numbers";
        textio::list(con) << " PLEASE CHECK SLR_RATE, SUBSIDENCE_RATE, ALPHA_XSHORE AND BEACHFACE_SLOPE";
        textio::stop_run(1);
    }
}

}  // namespace

void sea_level_rise_pass(CellArray& DD) {
    retreat_of_rise(a2cfg.DT * 3600.0f, DD);
    PARAMETERS_SLR_ONSHORE.PHIONSHOREX.fill(0.0);
}

void carry_sea_level_rise(r64 seconds) { PARAMETERS_SLR_ONSHORE.T_SLR_CARRIED += seconds; }

void retreat_by_carried_rise() {
    if (PARAMETERS_SLR_ONSHORE.T_SLR_CARRIED == 0.0) return;
    retreat_of_rise(0.0f, NO_STEP_DD);
    retreat_by_rise();
    stop_if_shoreline_out_of_range();
}

void shoreline_change_slr_xshore(const CellArray& DD) {
    const auto& p = PARAMETERS_SLR_ONSHORE;
    auto& Y = a2spd.Y;
    retreat_by_rise();
    const int first = CROSS_SHORE_SEDTRAN.I_XSH_LEFTBC;
    const int last = CROSS_SHORE_SEDTRAN.I_XSH_RIGHTBC;
    for (int I = first; I <= last; ++I) {
        Y(I) = Y(I) + (0.5 * (p.PHIONSHOREX(I + 1) + p.PHIONSHOREX(I))) * static_cast<r64>(DD(I));
    }
    stop_if_shoreline_out_of_range();
}

}  // namespace shorvex
