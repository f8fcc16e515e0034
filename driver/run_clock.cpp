// The run's clock: the hours from the run's start to the end of the step in
// hand.  The end of the run (with the adaptive step), the save times, the
// step numbers that schedules and the inlet records read and the hours of
// the schedules' windows all read it.
//
// A running sum of the steps' hours drifts where a step has no exact binary
// form (0.1, 0.2, 0.6 hours ...): after a year of 0.2-hour steps it falls
// short of the end date by a fraction of a second, and the run would make
// one more step of almost no length.  Every step begins on a whole number
// of steps of its own length from the start (the adaptive step keeps it so),
// so the clock is held as that count times the length, which rounds once
// whatever the length of the run.  Only the run's last step, cut short to
// end on the end date, begins off the grid of its length: its count starts
// from where it begins.
#include <cmath>

#include "driver/loop.hpp"
#include "input/calendar.hpp"

namespace shorvex {

namespace {

void set_hours() { drv.HOURS = drv.CLOCKORIGIN + drv.CLOCKSTEPS * drv.CLOCKLENGTH; }

}  // namespace

r64 clock_length(r32 dt) {
    const r64 hours = calendar::decimal_hours(dt);
    const r64 configured = drv.CFGHOURS;
    if (!(configured > 0.0) || !(hours > 0.0) || !std::isfinite(hours)) return hours;
    // A step that is a whole share of the configured step, or a whole
    // number of them, to the precision of DT (DTMIN 0.1666666667 is a third
    // of 0.5 hours; 0.59999994 is a step of its own, one unit short of 0.6),
    // is that share exactly, so that its steps tile the configured step.
    if (hours <= configured) {
        const r64 share = configured / std::round(configured / hours);
        return static_cast<r32>(share) == dt ? share : hours;
    }
    const r64 multiple = configured * std::round(hours / configured);
    return static_cast<r32>(multiple) == dt ? multiple : hours;
}

void start_clock() {
    drv.CLOCKORIGIN = 0.0;
    drv.CLOCKSTEPS = 0.0;
    drv.CLOCKLENGTH = clock_length(a2cfg.DT);
    set_hours();
}

void next_step_on_clock() {
    drv.CLOCKSTEPS += 1.0;
    set_hours();
}

void step_on_clock_from(r64 start) {
    drv.CLOCKLENGTH = clock_length(a2cfg.DT);
    const r64 steps = start / drv.CLOCKLENGTH;
    if (whole_count(steps)) {
        drv.CLOCKORIGIN = 0.0;
        drv.CLOCKSTEPS = std::round(steps) + 1.0;
    } else {
        drv.CLOCKORIGIN = start;
        drv.CLOCKSTEPS = 1.0;
    }
    set_hours();
}

r64 step_start_hours() { return drv.CLOCKORIGIN + (drv.CLOCKSTEPS - 1.0) * drv.CLOCKLENGTH; }

r64 next_step_end_hours() { return drv.CLOCKORIGIN + (drv.CLOCKSTEPS + 1.0) * drv.CLOCKLENGTH; }

}  // namespace shorvex
