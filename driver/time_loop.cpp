// The time loop of a realisation: the stages of every step in their order.
#include <cmath>

#include "driver/loop.hpp"
#include "driver/run.hpp"
#include "extension/extension.hpp"
#include "input/calendar.hpp"

namespace shorvex {

namespace {

// One wave component.
void wave_component() {
    component_waves();
    if (prepare_component()) {
        wave_constants_and_profile();
        shoreline_angles();
        burial_states_of_component();
        if (breaking_at_walls()) {
            const bool block_waits = windows_and_combined_wave();
            // A diffraction coefficient that did not converge stops the run
            // here: the step moves no sand and writes no record.
            if (a2err.IERR == 1) return;
            breaking_depth_and_groins();
            stability_and_adaptive_step(block_waits);
            transport_call();
            // After the adaptive step, so that the step's length is final
            // when its first call claims the save times it reaches.
            if (claims_save_time()) inlet_records();
            transport_volumes();
        }
    }
    if (drv.IWAVE == a2osw.NWAVES && at_last_step()) sea_level_rise_at_run_end();
    volume_change();
    if (claims_save_time()) write_records(false);
}

// The offshore contour that the steps before the one in hand left, which
// the step works out again before it moves sand.  (The contour of a
// regional shoreline, IREG 3, never changes.)
CellArray KEPTCONTOUR;

bool contour_moves() { return a2cfg.IREG != 3; }

void keep_step_start() {
    if (!contour_moves()) return;
    for (int i = 1; i <= a2spd.NX; ++i) KEPTCONTOUR(i) = drv.YOFF(i);
}

// The step in which the model stopped stands in none of the reports: the
// offshore contour goes back to that of the steps before it, and the fills
// and bypassing that its head placed are taken back.  (The step moved no
// sand: its components stop before their transport.)
void take_back_stopped_step() {
    if (contour_moves()) {
        for (int i = 1; i <= a2spd.NX; ++i) drv.YOFF(i) = KEPTCONTOUR(i);
    }
    take_back_step_fills();
    take_back_step_bypass();
}

}  // namespace

void run_time_loop() {
    for (;;) {
        keep_step_start();
        drv.IWAVE = 1;
        drv.WAVES_PRESENT = 0;
        drv.SAVING = 0;
        // A last step that would pass the end date is shortened to end on it;
        // it is counted as the step after the one before.
        const r32 old_tlpd = drv.in.TLPD;
        const bool cut = drv.in.step.DTADAPT == 1 && fit_step_to_end(drv.NOW);
        if (cut) rescale_step_quantities(old_tlpd);
        next_step_on_clock(cut);
        // A step whose length the adaptive step changed was counted again in
        // steps of its new length (rescale_after_dt_change).
        drv.NS = drv.NS + 1;
        advance_calendar();
        bypass_sources();
        water_level_and_tides();
        for (drv.IWAVE = 1; drv.IWAVE <= a2osw.NWAVES && a2err.IERR != 1; ++drv.IWAVE) wave_component();
        // The reports of a run that the model stopped are those of the
        // steps made before the step of the stop.
        if (a2err.IERR == 1) {
            take_back_stopped_step();
            break;
        }
        sea_level_rise_of_step();
        write_held_fill_lines();
        print_dates_and_anniversaries();
        step_completed();
        if (at_last_step()) break;
        // The step stands: its waves join the breaking-wave statistics (the
        // last step's join them in the final reports).
        wave_statistics_of_step();
    }
}

}  // namespace shorvex
