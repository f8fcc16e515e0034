// The stability check of every transport step and the adaptive time step:
// the step is halved (down to DTMIN) while the scheme is unstable, doubled
// (up to DTMAX) after enough quiet steps, and cut to end on the end date; a
// step whose length changes is made again at its new length.
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "config/print_file.hpp"
#include "driver/loop.hpp"
#include "input/calendar.hpp"
#include "input/forcing.hpp"
#include "shoreline/shoreline.hpp"
#include "textio/listout.hpp"

namespace shorvex {

namespace {

const std::string kStars(63, '*');
const std::string kDashes(63, '-');

// The dated wave record in use: the one before the record pointer.
void wave_record_in_use(i32& date, i16& hour) {
    date = 0;
    hour = 0;
    const i32 n = a2osw.NWAVREC;
    if (n <= 0) return;
    int k = drv.IWVPTR - 1;
    if (k < 1) k = n;
    if (k > n || k > MAXREC) return;
    date = a2osw.YMD1(k);
    hour = a2osw.HM1(k);
}

void stabil() {
    const auto& cfg = a2cfg;
    STABIL(drv.HBTOT, drv.ZBTOT, drv.CGTOT, cfg.ABH, drv.STAB1, drv.STAB2, cfg.DCLOS, drv.KAP1N, drv.KAP2N, cfg.DT,
           a2spd.DX);
    drv.STAB = drv.STAB1 + drv.STAB2;
}

template <class Write>
void console_then_print(Write write) {
    write(textio::console());
    write(print_file());
}

// Whether a step of `dt` hours divides the record interval of every series
// the steps read: a dated wave file (or the random waves drawn in its place
// every WAVE_INTERVAL_MC hours), the water levels and the tidal currents.
// Each takes its next record at the first step of each interval; a step that
// does not divide an interval would take one record a step, or its records
// at the wrong steps, and leave the series behind the run's dates (random
// waves would come at another rate, silently).
bool divides_every_series(const Hours& dt) {
    const auto& lengths = drv.LENGTHS;
    const bool waves_at_interval = a2osw.NWAVREC > 0 || draws_random_waves_at_their_interval();
    if (waves_at_interval && !whole_steps(lengths.DTWAVE, dt)) return false;
    if (reads_water_levels() && !whole_steps(lengths.DTWL, dt)) return false;
    return !reads_tidal_currents() || whole_steps(lengths.DTTID, dt);
}

// A length the step can take: its exact hours and its single precision.
struct Length {
    Hours hours;
    r32 dt = 0.0f;
};

// The next length the halving gives a step of `now`: half of it, or, where
// half falls below DTMIN, DTMIN where that shortens the step and keeps every
// series on the run's dates (a DTMIN that does not divide a record interval,
// or a step of DTMIN off its grid, would read the records ahead of or behind
// the run); none where the step has nothing shorter to take (it is held at
// DTMIN, or DTMIN cannot be taken).  Halving is exact in single precision as
// in hours.
std::optional<Length> shorter(const Length& now) {
    const Length dtmin = {drv.LENGTHS.DTMIN, static_cast<r32>(drv.in.step.DTMIN)};
    if (now.hours == dtmin.hours) return std::nullopt;
    const Length half = {now.hours / 2, 0.5f * now.dt};
    if (!(half.hours < dtmin.hours)) return half;
    if (dtmin.hours < now.hours && divides_every_series(dtmin.hours) && begins_on_its_grid(dtmin.hours)) return dtmin;
    return std::nullopt;
}

// Whether the adaptive step shortens the step in hand: its stability
// number is above STABMIN and the step has a shorter length to take.
bool halves_step() {
    const auto& step = drv.in.step;
    return step.DTADAPT == 1 && drv.STAB > step.STABMIN && shorter({drv.DTHOURS, a2cfg.DT}).has_value();
}

void closing_lines(textio::ListWriter& w) {
    w << std::string(40, ' ') << "          ..................................NEW DT = " << a2cfg.DT << " "
      << "          .................NEW STABILITY PARAMETER = " << drv.STAB << kStars << std::string(63, ' ');
}

}  // namespace

void rescale_step_quantities(r32 old_tlpd) {
    auto& in = drv.in;
    auto& cfg = a2cfg;
    auto& spd = a2spd;
    in.step.NSTABDTMIN = in.step.NSTABDTMIN / old_tlpd;
    for (int k = 1; k <= MAXSTRUCT; ++k) spd.YADD(k) = spd.YADD(k) * old_tlpd;
    in.TLPD = 24.0f / cfg.DT;
    in.step.NSTABDTMIN = in.step.NSTABDTMIN * in.TLPD;
    for (int k = 1; k <= MAXSTRUCT; ++k) spd.YADD(k) = spd.YADD(k) / in.TLPD;
    // Dredging volumes are given per step as well.
    for (int k = 1; k <= spd.NINL && k <= MAXSTRUCT; ++k) {
        for (int j = 1; j <= spd.NDREDT(k) && j <= MAXDREDGE; ++j) {
            spd.DREDV(k, j) = spd.DREDV(k, j) * old_tlpd / in.TLPD;
        }
    }
    drv.DDAY = 1.0f / in.TLPD;
    // A run to a step count is as long as that many steps of the configured
    // step.
    drv.RUNSTEPS = in.SIMDTE > in.SIMDTS ? static_cast<r32>(in.NDAYS) * in.TLPD
                                         : static_cast<r32>(TIMEBASE.run.value() / drv.DTHOURS.value());
    // The count to the nearest whole step, on the exact lengths: single
    // precision holds no more than 2^24 steps.
    in.NTS = steps_in(TIMEBASE.run + drv.DTHOURS / 2, drv.DTHOURS);
    drv.FLUXF = 3600.0f * cfg.DT / (cfg.FYD * cfg.FYD * cfg.FYD);
    const auto& lengths = drv.LENGTHS;
    drv.NWAVESTEP = interval_steps(lengths.DTWAVE, drv.DTWAVE, drv.DTHOURS, cfg.DT);
    drv.NNESTSTEP = interval_steps(lengths.DTNEST, drv.DTNEST, drv.DTHOURS, cfg.DT);
    a2dwl.NWLSTEP = interval_steps(lengths.DTWL, a2dwl.DTWL, drv.DTHOURS, cfg.DT);
    a2tid.NTIDSTEP = interval_steps(lengths.DTTID, a2tid.DTTID, drv.DTHOURS, cfg.DT);
    const auto drift = [&](r32 moved, i32 period) {
        r32 y = moved * cfg.FLEN;
        if (period == 1) y = y / drv.RUNSTEPS;
        if (period == 2) y = y / in.TLPD;
        return y;
    };
    in.YC1 = drift(cfg.LMOVY, cfg.LMOVPER);
    in.YCN = drift(cfg.RMOVY, cfg.RMOVPER);
    // The steps between wave records restore the component in hand.
    if (drv.NWAVESTEP != 1) store_component();
}

void rescale_after_dt_change(r32 old_tlpd, bool cut) {
    const Hours start = step_start();
    rescale_step_quantities(old_tlpd);
    // The step being made is one of the new length, on the run's clock as
    // in the calendar, so that the step count taken from the hours and the
    // dates keep together: the step is dated again from where it began, with
    // its month and year (a step that passed a month's end at its old length
    // may no longer reach it).
    // The step is counted in steps of its new length, so that it and every
    // later step take the series' records at their intervals.  The run's cut
    // last step, and every piece of it, is no whole step: it keeps its count
    // however it begins, and takes the series' records by the hours.
    const bool on_grid = step_on_clock_from(start, cut);
    if (on_grid && drv.CUT == 0) drv.NS = drv.CLOCKSTEPS;
    // From now on the steps need not reach the dates of the configured
    // step: the schedules go by the hours each step covers.
    drv.BYHOURS = 1;
    redate_step();
    fills_at_new_length();
    bypass_at_new_length();
}

void stability_and_adaptive_step(bool block_waits) {
    auto& cfg = a2cfg;
    auto& step = drv.in.step;
    stabil();
    // The last step's wave block, held until now: printed where it always
    // stands, before what this stage prints, unless the step is halved and
    // made again as a step that is not the last.
    if (block_waits && !halves_step()) last_step_block();
    if (drv.STAB > 0.5f) {
        textio::list(textio::console()) << "WARNING!  Solution is unstable.";
        textio::list(textio::console()) << "Check printable output file for details.";
        if (cfg.IPRWARN == 1 || drv.INSTABFLAG == 1) {
            i32 date = 0;
            i16 hour = 0;
            wave_record_in_use(date, hour);
            textio::Sink& prt = print_file();
            textio::list(prt) << " WARNING!  CALCULATION SCHEME UNSTABLE.";
            textio::list(prt) << " STABILITY PARAMETER =" << drv.STAB;
            textio::list(prt) << " PLEASE CONSULT YOUR MANUAL.";
            textio::list(prt) << "date is" << cfg.DATE << " wave date is" << date << "hours is" << hour;
            textio::list(prt) << "hz is" << drv.HZ << "zzdeg is" << drv.ZZDEG << "t is" << drv.T;
            drv.INSTABFLAG = 0;
        }
    }
    if (step.DTADAPT != 1) return;
    const r32 old_tlpd = drv.in.TLPD;
    if (drv.STAB > step.STABMIN) {
        i32 date = 0;
        i16 hour = 0;
        wave_record_in_use(date, hour);
        console_then_print([&](textio::Sink& out) {
            textio::list(out) << std::string(44, ' ') << kStars
                              << " WARNING: Solution is unstable.......................          "
                              << "          Current simulation STABILITY PARAMETER is: " << drv.STAB
                              << "          Current simulation date is:                " << drv.DATUT
                              << "          Current wave event date is:           " << date
                              << "          Current wave event hour is:            " << hour
                              << "          Current wave Height (HZ)is:            " << drv.HZ
                              << "          Current wave Period (T)is:             " << drv.T
                              << "          Current wave Direction(zzdeg) is:      " << drv.ZZDEGROTBACK
                              << " ACTION:  Commence adaptive time-step (DT) reduction!!!        " << kDashes;
        });
        const Hours before = drv.DTHOURS;
        Length now = {drv.DTHOURS, cfg.DT};
        while (const std::optional<Length> next = shorter(now)) {
            now = *next;
            set_dt(now.hours, now.dt);
            stabil();
            if (now.hours == drv.LENGTHS.DTMIN || drv.STAB <= step.STABMIN) break;
        }
        console_then_print([&](textio::Sink& out) {
            textio::ListWriter w(out);
            closing_lines(w);
        });
        // A step that keeps its length is not made again: what its head
        // placed stands, and the schedules keep their rule.
        if (drv.DTHOURS == before) return;
        rescale_after_dt_change(old_tlpd);
        return;
    }
    if (drv.STAB <= step.STABMAX) {
        ++step.NSTABDT;
    } else {
        step.NSTABDT = 0;
    }
    // A step that would begin off the grid of the longer step waits for one
    // that begins on it, the quiet steps still counted.  Doubling is exact
    // in single precision as in hours.
    if (!(static_cast<r64>(step.NSTABDT) > step.NSTABDTMIN)) return;
    const Length dtmax = {drv.LENGTHS.DTMAX, step.DTMAX};
    if (!(drv.DTHOURS < dtmax.hours)) return;
    const Length twice = {drv.DTHOURS * 2, cfg.DT + cfg.DT};
    const Length longer = dtmax.hours < twice.hours ? dtmax : twice;
    if (begins_on_its_grid(longer.hours)) {
        const Length before = {drv.DTHOURS, cfg.DT};
        // A step that would not divide the record interval of a series the
        // run reads keeps its length (as a longer one that is not stable).
        if (divides_every_series(longer.hours)) set_dt(longer.hours, longer.dt);
        // Nor does a longer step pass the end date; a step that already ends
        // on it is not lengthened.
        const bool cut = fit_step_to_end(step_start());
        const bool lengthened = drv.DTHOURS > before.hours;
        if (lengthened) stabil();
        if (lengthened && drv.STAB <= step.STABMIN) {
            console_then_print([&](textio::Sink& out) {
                textio::ListWriter w(out);
                w << std::string(40, ' ') << kStars
                  << " NOTICE: Computational efficiency can be improved...           " << kDashes
                  << " ACTION:  Commence adaptive time-step (DT) increase!!!         "
                  << "          Current simulation date is:                " << drv.DATUT;
                w << "          ..................................NEW DT = " << cfg.DT << " "
                  << "          .................NEW STABILITY PARAMETER = " << drv.STAB << kStars
                  << std::string(63, ' ');
            });
            rescale_after_dt_change(old_tlpd, cut);
            // A step lengthened to end the run is the last step.
            if (at_last_step()) last_step_block();
        } else {
            set_dt(before.hours, before.dt);
        }
        step.NSTABDT = 0;
    }
}

}  // namespace shorvex
