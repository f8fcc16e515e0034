// The run's clock and every question of when that the run asks of it: the
// end of the run, the save times, the configured step a step reaches, the
// grid a step of a new length begins on, the cut of the last step to the
// end date and the date the clock has reached.
//
// The clock holds exact hours (input/exact_hours.hpp): a whole count of
// steps of the step's exact length from where that length's grid begins.
// Every step begins on a whole number of steps of its own length from the
// start (the adaptive step keeps it so); only the run's last step, cut short
// to end on the end date, begins off the grid of its length and is counted
// from where it begins.  Nothing is summed and nothing is compared with a
// tolerance: a year of 0.2-hour steps ends on its last step, a third of an
// hour 72 times ends on midnight, and the calendar reads the same clock.
#include <algorithm>
#include <cmath>
#include <limits>

#include "driver/loop.hpp"
#include "input/calendar.hpp"

namespace shorvex {

namespace {

// The last step of the run, cut short to end on the end date: its length in
// single precision (DT) and the exact hours left that it stands for.
struct CutStep {
    bool made = false;
    r32 dt = 0.0f;
    Hours length;
};
CutStep CUT;

void set_hours() { drv.NOW = drv.CLOCKORIGIN + drv.CLOCKLENGTH * drv.CLOCKSTEPS; }

}  // namespace

Hours clock_length(r32 dt) {
    if (CUT.made && dt == CUT.dt) return CUT.length;
    return read_length(dt);
}

void start_clock() {
    CUT = {};
    drv.CLOCKORIGIN = Hours{};
    drv.CLOCKSTEPS = 0;
    drv.CLOCKLENGTH = clock_length(a2cfg.DT);
    set_hours();
}

void next_step_on_clock() {
    drv.CLOCKSTEPS += 1;
    set_hours();
}

bool begins_on_its_grid(const Hours& start, const Hours& length) { return whole_steps(start, length); }

void step_on_clock_from(const Hours& start) {
    drv.CLOCKLENGTH = clock_length(a2cfg.DT);
    if (begins_on_its_grid(start, drv.CLOCKLENGTH)) {
        drv.CLOCKORIGIN = Hours{};
        drv.CLOCKSTEPS = steps_in(start, drv.CLOCKLENGTH) + 1;
    } else {
        drv.CLOCKORIGIN = start;
        drv.CLOCKSTEPS = 1;
    }
    set_hours();
}

Hours step_start() { return drv.CLOCKORIGIN + drv.CLOCKLENGTH * (drv.CLOCKSTEPS - 1); }

Hours next_step_end() { return drv.CLOCKORIGIN + drv.CLOCKLENGTH * (drv.CLOCKSTEPS + 1); }

std::int64_t steps_before(r32 dt) { return steps_in(step_start(), clock_length(dt)); }

bool begins_on_its_grid(r32 dt) { return begins_on_its_grid(step_start(), clock_length(dt)); }

bool at_last_step() {
    // The adaptive step changes what a step count means within a step: the
    // run ends when its hours are done, whatever the steps did on the way.
    if (drv.in.step.DTADAPT == 1) return drv.NOW >= TIMEBASE.run;
    return drv.NS >= drv.in.NTS;
}

bool fit_step_to_end(const Hours& start) {
    auto& cfg = a2cfg;
    const Hours left = TIMEBASE.run - start;
    if (!left.positive() || !(clock_length(cfg.DT) > left)) return false;
    // Single precision rounded up, so that the physics' step reaches the end
    // date; the clock takes the exact hours left.
    const r64 hours = left.value();
    r32 dt = static_cast<r32>(hours);
    if (static_cast<r64>(dt) < hours) dt = std::nextafter(dt, std::numeric_limits<r32>::infinity());
    cfg.DT = dt;
    CUT = {true, dt, left};
    return true;
}

bool claims_save_time() {
    // The save times are every SAVEHOURS from the start; the step that
    // reaches or passes one writes its records.
    const std::int64_t reached = steps_in(drv.NOW, drv.SAVEHOURS);
    if (reached > drv.SAVES) {
        drv.SAVES = reached;
        drv.SAVING = 1;
    }
    return drv.SAVING == 1;
}

i64 configured_step_at(const Hours& hours) { return std::max<i64>(steps_reaching(hours, TIMEBASE.step), 0); }

ClockDate date_at(const Hours& hours) {
    const auto& in = drv.in;
    const calendar::Date start = calendar::split(in.SIMDTS);
    const i32 month = std::clamp(start.month, 1, 12);
    const std::int64_t first = calendar::day_number(calendar::join(start.year, start.month, 1));
    const i32 month_days = calendar::days_in_month(start.year, month);
    r64 past_midnight = 0.0;
    const std::int64_t days = whole_days(hours, past_midnight);
    // A start on a day its month lacks (a run to a step count need not start
    // on a date): the days from the month's end to that day are no time of
    // the run, which begins on the first of the next month.  A day 0 (a run
    // to a step count of 100 starts on it) begins on the 1st.
    const i32 start_day = std::max(start.day, 1);
    const std::int64_t origin = start_day > month_days ? first + month_days : first + start_day - 1;
    const std::int64_t last = calendar::day_number(calendar::kLastDate);
    const bool within = days <= last - origin;
    const std::int64_t number = within ? origin + days : last;
    // Within the start's month the date keeps its month, a month 0 of a
    // run to a step count too.
    const calendar::Date date = start_day <= month_days && start_day + days <= month_days
                                    ? calendar::Date{start.year, start.month, static_cast<i32>(start_day + days)}
                                    : calendar::date_of_day_number(number);
    const r64 fraction = within ? past_midnight : 0.0;
    return {date, calendar::join(date.year, date.month, date.day), static_cast<r64>(date.day) + fraction,
            date.year - start.year};
}

}  // namespace shorvex
