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
#include <cassert>
#include <cmath>
#include <limits>
#include <tuple>

#include "driver/loop.hpp"
#include "input/calendar.hpp"

namespace shorvex {

namespace {

void set_hours() { drv.NOW = drv.CLOCKORIGIN + drv.CLOCKLENGTH * drv.CLOCKSTEPS; }

// The last answer to a question the step asks of the clock several times
// (each wave component, each stage), or that the next step asks again (the
// date one step on is the next step's date): asked again of the same parts,
// it is not worked out again.  Each question has a key of its own, named
// for what it holds; the parts asked are compared with it in place.
template <class Key, class Value>
struct LastAnswer {
    bool held = false;
    Key key{};
    Value value{};

    template <class Work, class... Parts>
    Value operator()(Work work, const Parts&... asked) {
        if (!held || key.parts() != std::tie(asked...)) {
            value = work();
            held = true;
            key = Key{asked...};
        }
        return value;
    }
};

// The latest start of a whole step of a length in a run.
struct LatestStartOf {
    Hours step, run;
    auto parts() const { return std::tie(step, run); }
};
// The save times that hours of the run reach.
struct SaveTimesAt {
    Hours hours, every;
    auto parts() const { return std::tie(hours, every); }
};
// The configured step in which hours of the run end.
struct ConfiguredStepAt {
    Hours hours, step;
    auto parts() const { return std::tie(hours, step); }
};
// The date at hours of a run that starts on a date.
struct DateAt {
    Hours hours;
    i32 start = 0;
    auto parts() const { return std::tie(hours, start); }
};

}  // namespace

void set_dt(const Hours& hours, r32 dt) {
    drv.DTHOURS = hours;
    a2cfg.DT = dt;
}

void start_clock() {
    // Every length the adaptive step can take is read here, once: from now
    // on it works on exact lengths and never reads a single-precision DT
    // back into hours.
    const auto& step = drv.in.step;
    drv.LENGTHS = {read_length(static_cast<r32>(step.DTMIN)),
                   read_length(step.DTMAX),
                   read_length(drv.DTWAVE),
                   read_length(drv.DTNEST),
                   read_length(a2dwl.DTWL),
                   read_length(a2tid.DTTID)};
    drv.DTHOURS = read_length(a2cfg.DT);
    drv.CLOCKORIGIN = Hours{};
    drv.CLOCKSTEPS = 0;
    drv.CLOCKLENGTH = drv.DTHOURS;
    set_hours();
    drv.STEPSTART = drv.NOW;
}

void next_step_on_clock(bool cut) {
    drv.PREVSTART = drv.STEPSTART;
    if (cut) {
        step_on_clock_from(drv.NOW, true);
        return;
    }
    drv.STEPSTART = drv.NOW;
    drv.CLOCKSTEPS += 1;
    set_hours();
}

bool begins_on_its_grid(const Hours& start, const Hours& length) { return whole_steps(start, length); }

bool step_on_clock_from(const Hours& start, bool cut) {
    if (cut) drv.CUT = 1;
    drv.STEPSTART = start;
    drv.CLOCKLENGTH = drv.DTHOURS;
    // Two forms of the same hours: on its grid the clock counts from the
    // start, so that its count is the step's number in steps of its length.
    const bool on_grid = begins_on_its_grid(start, drv.CLOCKLENGTH);
    if (on_grid) {
        drv.CLOCKORIGIN = Hours{};
        drv.CLOCKSTEPS = steps_in(start, drv.CLOCKLENGTH) + 1;
    } else {
        drv.CLOCKORIGIN = start;
        drv.CLOCKSTEPS = 1;
    }
    set_hours();
    return on_grid;
}

Hours step_start() {
    // Kept for speed: it is where the clock's steps put the step's start.
    assert(drv.CLOCKSTEPS < 1 || drv.STEPSTART == drv.CLOCKORIGIN + drv.CLOCKLENGTH * (drv.CLOCKSTEPS - 1));
    return drv.STEPSTART;
}

Hours hours_of_steps_made() { return a2err.IERR == 1 ? drv.STEPSTART : drv.NOW; }

bool takes_record_by_hours(const Hours& interval) {
    // A series read every step has no interval to go by.
    if (!interval.positive()) return true;
    // A record whose hour came after the start of the step before and not
    // after this one's is in force at its start.  Where the steps divide
    // the interval (the dated waves, the water levels and the tidal
    // currents, and the random waves drawn every WAVE_INTERVAL_MC hours,
    // which the adaptive step guards; a cut step and its pieces lie within
    // one step of the length it was cut from), no record's hour falls within
    // a step: this is the step that begins on a record's hour, and the start
    // of the step before adds nothing.  It matters only for waves whose
    // interval the steps need not divide: the constant waves, and the random
    // waves of random fills, whose interval is the configured step that a
    // doubled step passes over.
    return steps_in(drv.STEPSTART, interval) > steps_in(drv.PREVSTART, interval);
}

Hours next_step_end() { return drv.CLOCKORIGIN + drv.CLOCKLENGTH * (drv.CLOCKSTEPS + 1); }

bool begins_on_its_grid(const Hours& length) { return begins_on_its_grid(step_start(), length); }

bool at_last_step() {
    // The adaptive step changes what a step count means within a step: the
    // run ends when its hours are done, whatever the steps did on the way.
    if (drv.in.step.DTADAPT == 1) return drv.NOW >= TIMEBASE.run;
    return drv.NS >= drv.in.NTS;
}

bool fit_step_to_end(const Hours& start) {
    // The latest start of a whole step of DT: asked before every step.
    static LastAnswer<LatestStartOf, Hours> latest;
    if (start <= latest([] { return TIMEBASE.run - drv.DTHOURS; }, drv.DTHOURS, TIMEBASE.run)) return false;
    const Hours left = TIMEBASE.run - start;
    if (!left.positive()) return false;
    // Single precision rounded up, so that the physics' step reaches the end
    // date; the clock takes the exact hours left.
    const r64 hours = left.value();
    r32 dt = static_cast<r32>(hours);
    if (static_cast<r64>(dt) < hours) dt = std::nextafter(dt, std::numeric_limits<r32>::infinity());
    set_dt(left, dt);
    return true;
}

bool claims_save_time() {
    // The save times are every SAVEHOURS from the start; the step that
    // reaches or passes one writes its records.
    static LastAnswer<SaveTimesAt, std::int64_t> saves;
    const std::int64_t reached = saves([] { return steps_in(drv.NOW, drv.SAVEHOURS); }, drv.NOW, drv.SAVEHOURS);
    if (reached > drv.SAVES) {
        drv.SAVES = reached;
        drv.SAVING = 1;
    }
    return drv.SAVING == 1;
}

i64 configured_step_at(const Hours& hours) {
    static LastAnswer<ConfiguredStepAt, i64> reaching;
    return std::max<i64>(reaching([&] { return steps_reaching(hours, TIMEBASE.step); }, hours, TIMEBASE.step), 0);
}

namespace {

// The date at `hours` of the run, worked out.
ClockDate date_on_calendar(const Hours& hours) {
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

}  // namespace

ClockDate date_at(const Hours& hours) {
    static LastAnswer<DateAt, ClockDate> last;
    return last([&] { return date_on_calendar(hours); }, hours, drv.in.SIMDTS);
}

}  // namespace shorvex
