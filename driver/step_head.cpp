// The head of a time step: calendar, bypass sources, water level and tidal
// currents, and the wave field of the component.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "config/errgen.hpp"
#include "config/print_file.hpp"
#include "driver/loop.hpp"
#include "input/calendar.hpp"
#include "input/forcing.hpp"
#include "shoreline/shoreline.hpp"
#include "state/extension.hpp"
#include "textio/listout.hpp"

namespace shorvex {

namespace {

// Whether schedules in step numbers count configured steps by the elapsed
// hours: with the adaptive step (whose set-up keeps the configured DT).
bool counts_configured_steps() { return drv.in.step.DTADAPT == 1 && drv.in.step.DTCFG > 0.0f; }

}  // namespace

// The step number that schedules see at the end of the step in hand.  Step
// numbers count steps of the configured DT.  Without the adaptive step that
// is the step count.  With it, the step count follows the changing length of
// the step (a doubled step makes it fall back, and a window of step numbers
// would act again; a halved one makes it jump on), so the number is that of
// the configured step in which the elapsed hours end: the steps of a halved
// step within one configured step share its number, a doubled step passes
// one by (a window passed over whole acts in the step that passes it), and a
// window acts for the hours of its configured steps.  A step that never
// changes keeps the number of the step count, the last one too, which may be
// shortened to end on the end date (and rounded up past it).  The step
// counts that reports print are this number too, so that they mean what the
// schedules' step numbers mean and do not fall back after a doubled step.
i64 schedule_clock() {
    if (!counts_configured_steps()) return drv.NS;
    return configured_step_at(std::min(drv.NOW, TIMEBASE.run));
}

i64 last_schedule_step() {
    if (!counts_configured_steps()) return drv.in.NTS;
    return configured_step_at(TIMEBASE.run);
}

namespace {

// Configured steps longer than a day place the hours of the windows' days;
// shorter ones go by the dates they reach.
bool days_long_steps() { return TIMEBASE.step > Hours::whole(24); }

// The hours of the configured step by which windows of days hold the hours
// of the steps that carry their dates: steps of a day or less carry the date
// they reach, longer ones take the hours of the days themselves (0).
Hours schedule_grid() { return days_long_steps() ? Hours{} : TIMEBASE.step; }

}  // namespace

ScheduleHours run_schedule_hours() {
    return {days_long_steps(), Hours{}, TIMEBASE.run, true, drv.in.SIMDTS, TIMEBASE.step, schedule_grid()};
}

namespace {

// Dates the step in hand by the run's clock: the date it reaches, and the
// date its records carry, which is not before `floor`; `clock` is the step
// number it reaches.
void date_step(i32 floor, i64 clock) {
    auto& in = drv.in;
    const CalendarPoint& from = drv.STEPFROM;
    const ClockDate reached = date_at(drv.NOW);
    in.YEAR = reached.day.year;
    in.MON = reached.day.month;
    drv.NYEAR = reached.years;
    drv.DAYD = reached.day_of_month;
    in.DAY = static_cast<r32>(drv.DAYD);
    a2cfg.DATE = reached.date;

    // The date the next step reaches, if it is as long as this one.  A step
    // that the adaptive step shortened by more than half ends before the date
    // the records of the step before carry: its records carry that date too,
    // so that the dates of the records never go back.
    drv.DATUT = std::max({date_at(drv.NOW + drv.CLOCKLENGTH).date, from.next, floor});

    drv.REACHED = {a2cfg.DATE, a2cfg.DATE, drv.DATUT, clock, false};
    STEP_DATES = {a2cfg.DATE, from.date, from.start};

    // The step on the clock of hours.  Steps of a day or less go by the
    // dates they reach until the adaptive step first changes the length;
    // longer steps, and every step after that change, by the hours.
    STEP_HOURS = {days_long_steps() || drv.BYHOURS == 1, step_start(), drv.NOW, from.start, in.SIMDTS,
                  TIMEBASE.step, schedule_grid()};
}

}  // namespace

void advance_calendar() {
    drv.STEPFROM = drv.REACHED;
    date_step(0, schedule_clock());
}

// Records that the step wrote before its length changed (the first records
// of the run, those of an earlier wave component) carry the date of its old
// length: the later ones never go back past it.  The step is dated again at
// its new length, and its hours on the run's clock (STEP_HOURS) are those
// of the new length: the fills and bypassing that its head placed are taken
// back and placed again for the hours of their windows that it covers, and
// dredging, which the transport step decides after the change, goes by the
// same hours.  The schedule clock keeps the date and step number of the
// head, which only the whole-step rule reads.
void redate_step() {
    const CalendarPoint decided = drv.REACHED;
    date_step(drv.RECORDED, decided.step);
    drv.REACHED.scheduled = decided.scheduled;
}

StepSpan schedule_step(i32 first_start) {
    if (first_start > calendar::kDatesFrom) {
        return {drv.REACHED.scheduled, drv.STEPFROM.scheduled, drv.STEPFROM.start};
    }
    return {drv.REACHED.step, drv.STEPFROM.step, false};
}

i64 next_step_number() {
    if (!counts_configured_steps() || at_last_step()) return drv.REACHED.step + 1;
    return configured_step_at(next_step_end());
}

namespace {

// The hours each constant-rate operation acts in the step in hand, as its
// head booked them.
Arr<r64, MAXSTRUCT> BYPASS_HOURS;

// The constant-rate operations of the step by the hours of their windows
// that it covers.
void bypass_by_hours() {
    auto& spd = a2spd;
    const bool dates = spd.BPDATS(1) > calendar::kDatesFrom;
    for (int k = 1; k <= std::min<int>(spd.NBP, MAXSTRUCT); ++k) {
        BYPASS_HOURS(k) = hours_in(STEP_HOURS, dates, spd.BPDATS(k), spd.BPDATE(k));
    }
    bypass_for_hours(drv.QQ, spd.IBPS, spd.IBPE, spd.QBP, spd.NBP, a2osw.NWAVES, spd.BPVOLPOS, spd.BPVOLNEG, spd.DX,
                     BYPASS_HOURS, (STEP_HOURS.to - STEP_HOURS.from).value(), true);
}

}  // namespace

void take_back_step_bypass() {
    if (drv.IBYPSW != 1 || drv.IBYPKIND == 1) return;
    auto& spd = a2spd;
    for (int k = 1; k <= std::min<int>(spd.NBP, MAXSTRUCT); ++k) BYPASS_HOURS(k) = -BYPASS_HOURS(k);
    bypass_for_hours(drv.QQ, spd.IBPS, spd.IBPE, spd.QBP, spd.NBP, a2osw.NWAVES, spd.BPVOLPOS, spd.BPVOLNEG, spd.DX,
                     BYPASS_HOURS, 1.0, false);
    for (int k = 1; k <= std::min<int>(spd.NBP, MAXSTRUCT); ++k) BYPASS_HOURS(k) = 0.0;
    for (int i = 1; i <= spd.NX + 1; ++i) drv.QQ(i) = 0.0;
}

void bypass_at_new_length() {
    if (drv.IBYPSW != 1 || drv.IBYPKIND == 1) return;
    // Take back the booking of the head, then place the sources again.
    take_back_step_bypass();
    bypass_by_hours();
}

void bypass_sources() {
    auto& spd = a2spd;
    const int N = spd.NX;
    if (drv.IBPFLH == 0) {
        for (int i = 1; i <= N + 1; ++i) drv.QQ(i) = 0.0;
    }
    if (drv.IBYPSW != 1) return;
    const StepSpan step = schedule_step(spd.BPDATS(1));
    drv.NUM = step.NUM;
    if (drv.IBYPKIND == 1) {
        const auto call = [&] {
            BPASS1(drv.QQ, spd.IBPS(1), spd.IBPE(1), drv.DATS1, drv.DATE1, drv.DATS2, drv.DATE2, a2cfg.FLEN,
                   a2cfg.FYD, a2osw.NWAVES, drv.IBPFLH, a2err.IERR, drv.IBPTIPTR, spd.BPIDATS, spd.BPIDATE, spd.QNUBP,
                   spd.NBPI);
        };
        // A period of the table ends at the first step after the one it
        // started in that is past its last day, and the next period may start
        // in that same step.
        if (drv.NUM > drv.DATE1 && drv.IBPCALL == 1) {
            for (int i = 1; i <= N + 1; ++i) drv.QQ(i) = 0.0;
            drv.DATS1 = drv.DATS2;
            drv.DATE1 = drv.DATE2;
            drv.IBPCALL = 0;
            drv.IBPTIPTR = drv.IBPTIPTR + 1;
        }
        // A step takes the rates of one period.  A period that was over when
        // the step began and never started (the step that passed its days
        // took the period before) is passed by, so that the later periods
        // still come.
        while (drv.IBPFLH == 1 && drv.IBPCALL == 0 && drv.IBPTIPTR >= 1 && drv.IBPTIPTR < spd.NBPI &&
               drv.IBPTIPTR < MAXSTRUCT && drv.DATE1 < step.FROM) {
            drv.IBPTIPTR = drv.IBPTIPTR + 1;
            drv.DATS1 = spd.BPIDATS(drv.IBPTIPTR);
            drv.DATE1 = spd.BPIDATE(drv.IBPTIPTR);
        }
        // The operation, and each period, starts at the first step that
        // reaches or passes its start: a step of several days that passes
        // over a whole period takes its rates.  (The operation's window
        // reaches a day past its end date.)
        if (acts_in(step, spd.BPDATS(1), std::int64_t{spd.BPDATE(1)} + 2)) {
            if (drv.IBPFLH == 0) call();
            if (drv.IBPCALL == 0 && acts_in(step, drv.DATS1, std::int64_t{drv.DATE1} + 1)) {
                call();
                drv.IBPCALL = 1;
            }
        }
    } else if (STEP_HOURS.by_hours) {
        bypass_by_hours();
    } else {
        BPASS2(drv.QQ, spd.BPDATS, spd.BPDATE, spd.IBPS, spd.IBPE, spd.QBP, spd.NBP, step, a2osw.NWAVES, spd.BPVOLPOS,
               spd.BPVOLNEG, spd.DX, a2cfg.DT, &BYPASS_HOURS);
    }
}

bool reads_water_levels() { return a2cfg.IKTMET == 1 || (!is_v1() && a2dwl.NWL > 1); }

bool reads_tidal_currents() { return a2cfg.ITIDSW != 0 && a2tid.NTIDSTEP > 0; }

bool draws_random_waves_at_their_interval() {
    const auto& mc = PARAMETERS_FOR_MAKING_RANDOM_WAVES;
    return a2osw.NWAVREC == 0 && !is_v1() && mc.MONTECARLO && !mc.RUN_MONTECARLO_BEACHFILL;
}

void water_level_and_tides() {
    auto& dwl = a2dwl;
    if (reads_water_levels() && takes_record(dwl.NWLSTEP, drv.LENGTHS.DTWL)) {
        dwl.IWL = dwl.IWL + 1;
        if (dwl.IWL > dwl.NWL + 1) dwl.IWL = 2;
    }
    auto& tid = a2tid;
    if (reads_tidal_currents() && takes_record(tid.NTIDSTEP, drv.LENGTHS.DTTID)) {
        if (tid.ITID > tid.TMPTIDE.extent2()) tidal_series_ended();
        for (int i = 1; i <= a2spd.NX + 1; ++i) tid.VTIDE(i) = tidal_current(i, tid.ITID) * a2cfg.KTIDE;
        tid.ITID = tid.ITID + 1;
    }
}

void store_component() {
    drv.T_STORED = drv.T;
    drv.HZ_STORED = drv.HZ;
    drv.ZZDEG_STORED = drv.ZZDEG;
    for (int i = 1; i <= a2spd.NX + 1; ++i) {
        drv.H1HRF(i) = drv.HRF(i);
        drv.H1ZRF(i) = drv.ZRF(i);
    }
}

namespace {

void cycling_notice() {
    const std::string stars(63, '*');
    textio::list(print_file()) << std::string(44, ' ') << stars
                               << " WARNING: Current wave event exceeds maximum number of wave    "
                               << "          events as specified in control file(*.shv).          "
                               << "          Cycling back to first wave event.                    "
                               << "          Specified maximum number of wave events: " << a2osw.NWAVREC << " "
                               << "          Current simulation date is:             " << drv.DATUT
                               << "          Newly cycled wave event date is:        " << a2osw.YMD1(1) << stars;
}

}  // namespace

void component_waves() {
    const int N = a2spd.NX;
    if (takes_record(drv.NWAVESTEP, drv.LENGTHS.DTWAVE)) {
        const bool cycled = WAVIN(drv.HRF, drv.TRF, drv.DRF, drv.ZRF, drv.T, drv.HZ, drv.ZZDEG, drv.IWARNW, a2spd.NX,
                                  a2spd.XCOORD, drv.ZRFPRTOUT, drv.ZZDEGROTBACK, a2spd.YREGANG, drv.DATUT);
        drv.IWVPTR = drv.IWVPTR + 1;
        if (a2osw.NWAVREC > 0 && drv.IWVPTR > a2osw.NWAVREC) drv.IWVPTR = 1;
        if (cycled) cycling_notice();
        if (drv.IWARNW == 1 || (drv.IWARNW == 2 && a2cfg.IPRWARN == 1)) {
            textio::list(print_file()) << " DATE IS " << a2cfg.DATE << ".  TIME STEP IS " << schedule_clock();
            drv.IWARNW = -1;
        }
    } else {
        drv.T = drv.T_STORED;
        drv.HZ = drv.HZ_STORED;
        drv.ZZDEG = drv.ZZDEG_STORED;
        for (int i = 1; i <= N + 1; ++i) {
            drv.HRF(i) = drv.H1HRF(i);
            drv.ZRF(i) = drv.H1ZRF(i);
        }
    }
    if (drv.NWAVESTEP != 1) store_component();
}

}  // namespace shorvex
