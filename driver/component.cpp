// The shoreline side of a wave component: seawall recheck, the first result
// records, the offshore contour and its angles, beach fills, and the calm and
// offshore tests with the calm actions.
#include <algorithm>
#include <cmath>

#include "driver/loop.hpp"
#include "extension/extension.hpp"
#include "input/calendar.hpp"
#include "shoreline/shoreline.hpp"
#include "state/extension.hpp"
#include "state/structure_codes.hpp"
#include "waves/waves.hpp"

namespace shorvex {

namespace {

// The shoreline's slope at every wall.
Arr<r64, MAXWALL> SLOPES;

// Angles of a line given per cell, at walls IBEG..N+1; the first wall takes
// the slope between the first two cells.
template <class Line>
void wall_angles(const Line& y, WallArray& angle) {
    const auto& DX = a2spd.DX;
    const int N = a2spd.NX;
    const int IBEG = drv.in.IBEG;
    // The slopes as vector code, then their arctangents.
    if (IBEG <= N) angle(IBEG) = (y(IBEG + 1) - y(IBEG)) / ((DX(IBEG + 1) + DX(IBEG)) / 2.0f);
    for (int i = IBEG + 1; i <= N; ++i) angle(i) = (y(i) - y(i - 1)) / ((DX(i) + DX(i - 1)) / 2.0f);
    for (int i = IBEG; i <= N; ++i) angle(i) = std::atan(angle(i));
    angle(N + 1) = angle(N);
}

// Bypass sources into the shoreline, end drifts and dredging: what a calm
// component still does.
void calm_actions() {
    auto& spd = a2spd;
    const auto& cfg = a2cfg;
    const int N = spd.NX;
    const r32 seconds = 3600.0f * cfg.DT;
    for (int l = 1; l <= N; ++l) {
        spd.Y(l) = spd.Y(l) + static_cast<r64>(seconds) * drv.QQ(l) / static_cast<r64>(cfg.DCLOS(l) + cfg.ABH(l));
    }
    spd.Y(1) = spd.Y(1) + drv.in.YC1;
    spd.Y(N) = spd.Y(N) + drv.in.YCN;
    calm_dredging();
}

// What the fills of the step in hand placed: the advance and the added
// random advance of each, whether it acted and whether it was done before,
// so that a step whose length the adaptive step changes can take it back.
struct PlacedFills {
    Arr<r32, MAXSTRUCT> advance, deviation;
    Arr<i32, MAXSTRUCT> acting, done_before;
};
PlacedFills PLACED;

// Whether an advance would place more than is left of its fill.
bool beyond(r64 advance, r64 left) { return (advance > 0.0 && advance > left) || (advance < 0.0 && advance < left); }

// Whether fill k's window began within the run: only then does the run place
// its whole advance (of a window that began before, the part within the run).
bool began_within_run(int k, bool dates) {
    return a2spd.BFDATS(k) >= (dates ? drv.in.SIMDTS : 1);
}

// The advance of fill k in a step whose schedules go by the hours: its share
// of the advance for the hours of its window within the step.  The step that
// reaches the end of a window that began within the run places what is left
// (steps of changed length may have covered the window unevenly).
r64 advance_by_hours(int k, bool dates, bool& finishing) {
    const auto& spd = a2spd;
    const HourSpan w = window_hours(STEP_HOURS, dates, spd.BFDATS(k), spd.BFDATE(k));
    const r64 hours = hours_in(STEP_HOURS, dates, spd.BFDATS(k), spd.BFDATE(k));
    finishing = drv.FILLDONE(k) == 0 && began_within_run(k, dates) && STEP_HOURS.to >= w.hi;
    if (hours == 0.0 && !finishing) return 0.0;
    const r64 left = drv.FILLTOTAL(k) - drv.FILLPLACED(k);
    if (finishing || !(w.lo < w.hi)) return left;
    const r64 share = drv.FILLTOTAL(k) * (hours / (w.hi - w.lo).value());
    return beyond(share, left) ? left : share;
}

// Beach fills of the step.  The advance per step is the configured advance
// spread over the steps of the window; the calendar can give a window a step
// more or less than that, so the last step of a window that began within the
// run places what is left, and no step places more than that: every fill
// places exactly its configured advance.  A window that a step of several
// days passes over whole has that one step, which places it all.  Where the
// schedules go by the hours (steps longer than a day, or of a length the
// adaptive step changed), each step places the share of the hours it covers.
void place_beach_fills() {
    auto& spd = a2spd;
    const auto& cfg = a2cfg;
    const bool dates = spd.BFDATS(1) > calendar::kDatesFrom;
    const i64 next = dates ? drv.DATUT : next_step_number();
    StepSpan step_span = schedule_step(spd.BFDATS(1));
    // A step placed by the hours logs the date (or step number) that it
    // reaches at its length now: a step made again at a new length no
    // longer reaches the one its head saw.
    if (STEP_HOURS.by_hours) step_span.NUM = dates ? drv.REACHED.date : schedule_clock();
    Arr<r32, MAXSTRUCT>& YADD = spd.YADD;
    static Arr<r32, MAXSTRUCT> per_step;
    const int fills = std::min<int>(spd.NBF, MAXSTRUCT);
    for (int k = 1; k <= fills; ++k) {
        per_step(k) = YADD(k);
        PLACED.acting(k) = 0;
        PLACED.deviation(k) = 0.0f;
        PLACED.done_before(k) = drv.FILLDONE(k);
        bool last = false;
        if (STEP_HOURS.by_hours) {
            const r64 advance = advance_by_hours(k, dates, last);
            if (advance == 0.0 && !last) continue;
            YADD(k) = static_cast<r32>(advance);
        } else {
            if (!acts_in(step_span, spd.BFDATS(k), spd.BFDATE(k))) continue;
            const r64 left = drv.FILLTOTAL(k) - drv.FILLPLACED(k);
            last = (next >= spd.BFDATE(k) && began_within_run(k, dates)) || beyond(YADD(k), left);
            if (last) YADD(k) = static_cast<r32>(left);
        }
        if (last) drv.FILLDONE(k) = 1;
        drv.FILLPLACED(k) += YADD(k);
        PLACED.acting(k) = 1;
        PLACED.advance(k) = YADD(k);
    }
    // Random fill widths take the place of the configured ones in a Monte
    // Carlo fill run; both place the same fills.
    const bool random_fills = !is_v1() && PARAMETERS_FOR_MAKING_RANDOM_WAVES.RUN_MONTECARLO_BEACHFILL;
    place_fills(spd.Y, spd.BFDATS, spd.BFDATE, spd.IBFS, spd.IBFE, YADD, spd.NBF, step_span, spd.BFVOLPOS,
                spd.BFVOLNEG, spd.DX, cfg.DCLOS, cfg.ABH, random_fills ? draw_held_fill_perturbation : nullptr,
                &PLACED.acting, &PLACED.deviation);
    for (int k = 1; k <= fills; ++k) YADD(k) = per_step(k);
}

}  // namespace

void take_back_step_fills() {
    if (drv.in.IBF != 1) return;
    auto& spd = a2spd;
    const auto& cfg = a2cfg;
    const int fills = std::min<int>(spd.NBF, MAXSTRUCT);
    for (int k = 1; k <= fills; ++k) {
        if (PLACED.acting(k) == 0) continue;
        take_back_fill(spd.Y, k, spd.IBFS, spd.IBFE, PLACED.advance(k), PLACED.deviation(k), spd.BFVOLPOS,
                       spd.BFVOLNEG, spd.DX, cfg.DCLOS, cfg.ABH);
        drop_held_fill_line(k);
        drv.FILLPLACED(k) -= PLACED.advance(k);
        drv.FILLDONE(k) = PLACED.done_before(k);
        PLACED.acting(k) = 0;
    }
}

void fills_at_new_length() {
    if (drv.in.IBF != 1) return;
    // Take back what the step head placed at the step's old length.
    take_back_step_fills();
    place_beach_fills();
}

bool prepare_component() {
    auto& spd = a2spd;
    const auto& cfg = a2cfg;
    const int N = spd.NX;

    if (!is_v1()) RECHECK_Y_SEAWALL(N, MAXCELL, drv.in.ISW, spd.Y, drv.YS);
    for (int i = 1; i <= N; ++i) drv.YOFFIN(i) = spd.Y(i);
    if (drv.NS == 1) write_records(true);
    inlet_virtual_contour_shoreline();

    if (cfg.IREG != 3) OFFIN(drv.YOFFIN, drv.YOFF, N, a2cfg.ISMOOTH);
    wall_angles(drv.YOFF, drv.ZOC);

    drv.NUM = schedule_step(spd.BFDATS(1)).NUM;
    if (drv.in.IBF == 1 && drv.IWAVE == 1) place_beach_fills();

    bool calm = false;
    for (int i = 1; i <= N; ++i) {
        if (drv.TRF(i) <= 0.0f || drv.HRF(i) == 0.0f) {
            calm = true;
            break;
        }
    }
    if (calm) {
        calm_actions();
        return false;
    }
    return std::fabs(drv.ZZDEGROTBACK) < 90.0f;
}

void shoreline_angles() {
    auto& spd = a2spd;
    const auto& cfg = a2cfg;
    const int N = spd.NX;
    const int IBEG = drv.in.IBEG;
    auto& ZSC = drv.ZSC;
    const auto& DX = spd.DX;
    const auto& Y = spd.Y;
    // The slopes as vector code, then their arctangents.
    if (IBEG <= N) SLOPES(IBEG) = (Y(IBEG + 1) - Y(IBEG)) / ((static_cast<r64>(DX(IBEG + 1)) + DX(IBEG)) / 2.0);
    for (int i = IBEG + 1; i <= N; ++i) SLOPES(i) = (Y(i) - Y(i - 1)) / ((static_cast<r64>(DX(i)) + DX(i - 1)) / 2.0);
    for (int i = IBEG; i <= N; ++i) ZSC(i) = static_cast<r32>(std::atan(SLOPES(i)));
    // At a groin the shoreline turns sharply; its wall takes the mean of its
    // own angle and its neighbours' (those of this step; at wall N the last
    // wall's angle is that of wall N).  Only a buried non-diffracting groin
    // and a diffracting one with the shoreline at its tip keep their wall's
    // own angle.
    const auto& LDG = drv.LDG;
    for (int g = 1; g <= spd.NGR; ++g) {
        const int i = spd.IXGR(g);
        if (i <= 1 || i > N) continue;
        if (LDG(i) == ldg::NONDIFFRACTING_BURIED || LDG(i) == ldg::DIFFRACTING_AT_TIP) continue;
        const r32 right = i < N ? ZSC(i + 1) : ZSC(N);
        ZSC(i) = (ZSC(i - 1) + ZSC(i) + right) / 3.0f;
    }
    ZSC(N + 1) = ZSC(N);
    const auto& YGR = drv.in.YGR;
    if (ldg::exposed(LDG(1))) {
        ZSC(IBEG) = static_cast<r32>(std::atan((Y(IBEG) - (YGR(1) - cfg.LGROINY)) / DX(IBEG)));
        if (cfg.LBCTYPE == 2) ZSC(IBEG) = drv.ANGLE_LEFT;
    }
    if (ldg::exposed(LDG(N + 1))) {
        ZSC(N + 1) = static_cast<r32>(std::atan(((YGR(spd.NGR) - cfg.RGROINY) - Y(N)) / DX(N)));
        if (cfg.RBCTYPE == 2) ZSC(N + 1) = drv.ANGLE_RIGHT;
    }
}

}  // namespace shorvex
