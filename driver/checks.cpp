// The checks of the driver: the dates of the run's records, the time step
// against the intervals of the forcing and the output (on exact lengths),
// the fill and bypass schedules turned into per-step quantities, the bypass
// warnings of windows that lie in part outside the run, the start of the
// run's clock and calendar, and the stop of a run whose results are no
// longer finite numbers.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <limits>
#include <string>

#include "config/errgen.hpp"
#include "config/getcfg.hpp"
#include "config/print_file.hpp"
#include "driver/loop.hpp"
#include "driver/setup.hpp"
#include "extension/extension.hpp"
#include "input/calendar.hpp"
#include "input/forcing.hpp"
#include "shoreline/shoreline.hpp"
#include "textio/listout.hpp"
#include "waves/waves.hpp"

namespace shorvex {

namespace {

void first_wave_record() {
    auto& osw = a2osw;
    if (osw.NWAVREC <= 0) return;
    const i32 start = calendar::month_and_day(drv.in.SIMDTS);
    for (int i = 1; i <= osw.NWAVREC && i <= MAXREC; ++i) {
        if (calendar::month_and_day(osw.YMD1(i)) == start) {
            drv.IWVPTR = i;
            return;
        }
    }
}

// Every pair of lengths is compared as the exact lengths they stand for:
// DTSAVE 0.59999994 is the step DT 0.6 and not shorter than it.
void interval_checks() {
    const auto& cfg = a2cfg;
    const r32 DT = cfg.DT;
    const Hours step = read_length(DT);
    if (step > read_length(drv.DTWAVE)) {
        setup_fatal({" ERROR. SIMULATION TIME STEP GREATER THAN TIME STEP IN WAVE FILE.",
                     " PLEASE REVIEW AND REVISE YOUR .cfg AND INPUT WAVE FILES AS APPROPRIATE."},
                    "ERROR. Simulation time step greater than wave time step");
    }
    if (!multiple_of(drv.DTWAVE, DT)) {
        setup_fatal({" ERROR. TIME STEP IN WAVE FILE MUST BE A MULTIPLE OF SIMULATION TIME STEP.",
                     " PLEASE REVIEW AND REVISE YOUR .cfg AND INPUT WAVE FILES AS APPROPRIATE."},
                    "ERROR. Wave time step not a multiple of simulation time step");
    }
    if (!multiple_of(cfg.DTSAVE, DT) || read_length(cfg.DTSAVE) < step) {
        setup_fatal({" ERROR. DTSAVE MUST BE A MULTIPLE OF SIMULATION TIME STEP.",
                     " PLEASE  REVIEW AND REVISE YOUR .cfg FILE."},
                    "ERROR. DTSAVE not a multiple of simulation time step.");
    }
    drv.SAVEHOURS = read_length(cfg.DTSAVE);

    if (drv.INEST1 == 1 || drv.INESTN == 1) {
        if (step > read_length(drv.DTNEST)) {
            setup_fatal({" ERROR. SIMULATION TIME STEP GREATER THAN TIME STEP IN TARNWAY.",
                         " PLEASE REVIEW AND REVISE YOUR .cfg FILE."},
                        "ERROR. Simulation time step greater than Tarnway time step");
        }
        if (!multiple_of(drv.DTNEST, DT)) {
            setup_fatal({" ERROR. TIME STEP IN TARNWAY MUST BE A MULTIPLE OF SIMULATION TIME STEP.",
                         " PLEASE REVIEW AND REVISE YOUR .cfg FILE."},
                        "ERROR. Tarnway time step not a multiple of simulation time step");
        }
    }

    if (cfg.IKTMET == 1) {
        if (step > read_length(a2dwl.DTWL)) {
            setup_fatal({" ERROR. SIMULATION TIME STEP GREATER THAN TIME STEP IN WATER LEVEL FILE.",
                         " PLEASE REVIEW AND REVISE YOUR .cfg AND INPUT WATER LEVEL FILES AS APPROPRIATE."},
                        "ERROR. Simulation time step greater than water level time step");
        }
        if (!multiple_of(a2dwl.DTWL, DT)) {
            setup_fatal({" ERROR. TIME STEP IN WATER LEVEL FILE MUST BE A MULTIPLE OF SIMULATION TIME STEP.",
                         " PLEASE REVIEW AND REVISE YOUR .cfg AND INPUT WATER LEVEL FILES AS APPROPRIATE."},
                        "ERROR. Water level time step not a multiple of simulation time step");
        }
    }
}

void fill_checks() {
    auto& spd = a2spd;
    const auto& in = drv.in;
    if (in.IBF != 1) return;
    for (int k = 1; k <= spd.NBF && k <= MAXSTRUCT; ++k) {
        if (spd.BFDATS(k) > calendar::kDatesFrom) {
            bool bad = false;
            for (const i32 date : {spd.BFDATS(k), spd.BFDATE(k)}) {
                const calendar::Date d = calendar::split(date);
                bad = bad || d.month > 12 || d.day > 31;
            }
            if (bad) {
                setup_fatal({" ERROR. INCORRECT FORMAT ON BEACH FILL DATES.", " PLEASE CORRECT YOUR .spd FILE."},
                            "ERROR. Incorrect format on beach fill dates.");
            }
        }
        refuse_impossible_date("BFDATS", spd.BFDATS(k));
        refuse_impossible_date("BFDATE", spd.BFDATE(k));
        // The advance is spread over the steps in which the fill acts; a
        // window in which it never acts cannot place it.
        const r32 steps = fill_active_steps(k, in.TLPD, in.DPM);
        if (!(steps > 0.0f)) {
            setup_fatal({" ERROR. BEACH FILL " + std::to_string(k) + " ENDS BEFORE OR WHEN IT STARTS.",
                         " PLEASE CORRECT YOUR .cfg FILE."},
                        "ERROR. Beach fill of zero duration.");
        }
        drv.FILLTOTAL(k) = spd.YADD(k);
        spd.YADD(k) = spd.YADD(k) / steps;
    }
    if (!is_v1() && PARAMETERS_FOR_MAKING_RANDOM_WAVES.RUN_MONTECARLO_BEACHFILL) {
        check_random_fill_widths(spd.YADD, spd.NBF);
        // A step that goes by the hours may place a whole fill at once.
        Arr<r32, MAXSTRUCT> whole;
        for (int k = 1; k <= spd.NBF && k <= MAXSTRUCT; ++k) whole(k) = static_cast<r32>(drv.FILLTOTAL(k));
        check_random_fill_widths(whole, spd.NBF);
    }
}

// A negative wave-height factor makes the wave of its cell a negative
// height, which stops the run at the first wave that reaches the coast.  It
// is refused whatever the waves: a run whose every wave is calm, the only
// one that went on with it, computes nothing.
void wave_height_factors() {
    for (int i = 1; i <= a2spd.NX; ++i) {
        if (a2cfg.HCNGF(i) < 0.0f) {
            setup_fatal({" ERROR. THE WAVE-HEIGHT FACTOR \"HAMP\" OF CELL " + std::to_string(i) + " IS BELOW 0.",
                         " PLEASE CORRECT \"HAMP\" IN YOUR .cfg FILE."},
                        "ERROR. Wave-height factor HAMP below 0.");
        }
    }
}

// The submerged-crest transmission (method 1) holds only for a crest under
// the water: a water level of the run that leaves the crest of such a
// breakwater at or above it stops the run at the first wave that reaches the
// coast while the level holds.  It is refused whatever the waves, calm ones
// included: the method does not hold for that case.  `records` counts the
// water-level records the run takes, from the first.
void submerged_crests(std::int64_t records) {
    const auto& spd = a2spd;
    if (a2cfg.IKTMET != 1) return;
    const int stored = std::min(a2dwl.NWL, water_level_capacity());
    const int last = static_cast<int>(std::clamp<std::int64_t>(records, 1, std::max(stored, 1)));
    for (int k = 1; k <= spd.NDB; ++k) {
        // Only the submerged-crest method has a crest to hold under the
        // water: the levels of the other breakwaters are not looked at.
        if (!submerged_crest_method(spd.KTMETDB(k))) continue;
        for (int r = 1; r <= last; ++r) {
            const r32 RC = crest_freeboard(spd.HDB(k), drv.AVGDDB(k), water_level_of_record(r));
            if (submerged_crest_fails(spd.KTMETDB(k), RC)) {
                setup_fatal({" ERROR! SEABROOK & HALL ONLY APPLICABLE FOR SUBMERGED BREAKWATER",
                             " THE CREST OF DETACHED BREAKWATER " + std::to_string(k) +
                                 " (\"KTMETDB\" 1) IS NOT UNDER THE WATER LEVEL OF RECORD " + std::to_string(r) + ".",
                             " PLEASE CORRECT \"HDB\", \"KTMETDB\" OR THE WATER LEVELS OF YOUR .cfg FILE."},
                            "ERROR. Breakwater crest not submerged for KTMETDB 1.");
            }
        }
    }
}

// An operation is held to the run by the hours of its window, in the measure
// of its schedule, which the first operation's start sets for all (as the
// step head reads them): a window holds the hours that window_hours gives it
// at the configured step, and the run places those from where its first step
// takes them (hours_taken_from: the run's start, 0, or for a window of days
// that ends within the reach of the first configured step, which the first
// step passes over whole, that step's start before the run) up to the end of the run.
// A run that starts earlier (ends later) places every hour of the window
// before (after) those too.  So ENDS AFTER (STARTS BEFORE) is said exactly
// when a run that ends later (starts earlier) places more of the window: when
// it holds hours after (before) those of the run.  For a window that holds
// any hours, STARTS AFTER (ENDS BEFORE) is said exactly when none of it falls
// in the run because it lies after (before) the run: such a window places
// nothing, and one that places sand is never told so.  An empty window places
// nothing in any run, so it neither starts before nor ends after the run; it
// starts after the run when its hours do, and ends before it when its bound
// does.  One case each:
// - A step of a day or less carries the date it reaches, so the start date is
//   also that of the step that reaches it, before the run, and a window that
//   starts on it starts before the run; but with steps of 24 hours the
//   window of the start date alone is that step's and no other, and the
//   first step passes over it whole: the run places it all and it does not
//   start before the run.  With steps of 24 hours the last step carries the
//   end date, and a window of that day alone acts in it and does not end
//   after the run.
// - A longer step places the hours of the window's days: a window that starts
//   on the end date holds only hours after the run and starts after it.
// - With the adaptive step and a DT that does not divide the run, the last
//   step is cut short to end on the end date (steps of 7 hours over a day: a
//   4th of 3 hours), and a window of step 4 ends after the run.
// - A window that ends on the start date, or at step 1, holds nothing of the
//   run and ends before it; one that ends a day or a step later acts in the
//   first step and only starts before the run.
// The table of rate periods, which no configuration line sets, goes by the
// whole steps of the clock at any length, and its window holds a day or a
// step past its end: it acts in a last step that reaches its start, and in
// the first step when it ends on the start date.
void bypass_warnings(int k, bool table) {
    const auto& spd = a2spd;
    const auto& in = drv.in;
    const char* what = table ? " WARNING. BYPASS DATA " : " WARNING. BYPASS OPERATION ";
    const auto line = [&](const char* tail) { return std::string(what) + tail; };
    const std::int64_t start = spd.BPDATS(k);
    const std::int64_t end = spd.BPDATE(k);
    const bool dates = spd.BPDATS(1) > calendar::kDatesFrom;
    const std::int64_t first = dates ? in.SIMDTS : 1;
    bool starts_before = false;
    bool starts_after = false;
    bool ends_before = end < first;
    bool ends_after = false;
    if (table) {
        const std::int64_t last = dates ? in.SIMDTE : last_schedule_step();
        starts_before = start < first;
        starts_after = start > last;
        ends_after = end > (dates ? last : last + 1);
    } else {
        // The window's hours against those the run places of it.
        const ScheduleHours run = run_schedule_hours();
        const HourSpan w = window_hours(run, dates, start, end);
        const Hours from = hours_taken_from(run, dates, w);
        starts_after = w.lo >= TIMEBASE.run;
        if (w.lo < w.hi) {
            starts_before = w.lo < from;
            ends_before = w.hi <= from;
            ends_after = w.hi > TIMEBASE.run;
        }
    }
    if (starts_before) setup_warning({line("STARTS BEFORE THE"), " SIMULATION HAS STARTED."});
    if (starts_after) setup_warning({line("STARTS AFTER THE"), " SIMULATION HAS ENDED."});
    if (ends_before) setup_warning({line("ENDS BEFORE THE"), " SIMULATION HAS STARTED."});
    if (ends_after) setup_warning({line("ENDS AFTER THE"), " SIMULATION HAS ENDED."});
}

void bypass_grid_checks(int k) {
    const auto& spd = a2spd;
    if (spd.IBPS(k) <= 0 || spd.IBPE(k) > spd.NX) {
        textio::Sink& prt = print_file_and_console();
        textio::list(prt) << " ERROR. BYPASSED MATERIAL IS PLACED OUTSIDE ";
        textio::list(prt) << " CALCULATION GRID. PLEASE CORRECT YOUR ";
        setup_fatal({" SPATIAL DOMAIN FILE.", ""}, "ERROR. Bypassed material placed outside calculation grid.");
    }
    if (spd.IBPS(k) > spd.IBPE(k)) {
        textio::Sink& prt = print_file_and_console();
        textio::list(prt) << " ERROR. START X-COORDINATE OF PLACEMENT OF ";
        textio::list(prt) << " BYPASS MATERIAL IS .GT. THE END X-COORDINATE.";
        setup_fatal({" PLEASE CORRECT YOUR SPATIAL DOMAIN FILE.", ""},
                    "ERROR. Bypass start coordinate is greater than end coordinate.");
    }
}

void bypass_checks() {
    auto& spd = a2spd;
    const auto& cfg = a2cfg;
    drv.IBYPSW = spd.NBP > 0 ? 1 : 0;
    if (spd.NBP == 1 && spd.BPIDATS(1) != 0) {
        drv.IBYPKIND = 1;
        drv.IBPTIPTR = 0;
        bypass_warnings(1, true);
        bypass_grid_checks(1);
    } else {
        drv.IBYPKIND = 2;
        if (spd.NBP > MAXSTRUCT) {
            textio::Sink& prt = print_file_and_console();
            textio::list(prt) << " ERROR. TOO MANY BYPASSING OPERATIONS.";
            textio::list(prt) << " PLEASE CHANGE VALUE OF \"NBP\" IN YOUR SPATIAL DOMAIN FILE.";
            textio::list(prt) << " MAXIMUM NUMBER IS " << static_cast<i32>(MAXSTRUCT);
            setup_fatal({""}, "ERROR. Too many bypassing operations.");
        }
        for (int k = 1; k <= spd.NBP; ++k) {
            bypass_warnings(k, false);
            bypass_grid_checks(k);
            r32 width = 0.0f;
            for (int i = spd.IBPS(k); i <= spd.IBPE(k); ++i) width += spd.DX(i);
            const r64 fyd3 = static_cast<r64>(cfg.FYD) * cfg.FYD * cfg.FYD;
            spd.QBP(k) = spd.QBP(k) * fyd3 / static_cast<r64>(width);
        }
    }
    drv.IBPFLH = 0;
    drv.IBPCALL = 0;
}

// How far past the end of the run the last records of steps of `length`
// are dated: a record carries the date one step of its length after the
// step that writes it.  Every step begins on a whole count of steps of its
// own length from the start, so the last records of a length are those of
// its last whole step before the end, dated one step on (the length less
// the piece left to the end, past the end), and, where it does not divide
// the run, those of the step cut from it to end on the end date, dated one
// cut step on (that piece past the end).  A length that divides the run
// dates them one step past the end; one as long as the run or longer is cut
// to the run, and dates them a run past it.
Hours past_the_end(const Hours& length) {
    const Hours& run = TIMEBASE.run;
    if (!(length < run)) return run;
    const Hours piece = left_after_steps(run, length);
    if (!piece.positive()) return length;
    return std::max(length - piece, piece);
}

// The longest of a length doubled, up to `longest`: no longer than needed,
// since every length from the run's up dates its records alike.
Hours doubled_up_to(Hours length, const Hours& longest) {
    while (length < TIMEBASE.run && length * 2 <= longest) length = length * 2;
    return length;
}

// A record's date has eight columns: a run whose records would be dated past
// the last date they hold is refused before it writes any.  Without the
// adaptive step every step is DT.  With it the steps are DT, DTMIN and DTMAX
// halved and doubled: DT doubled up to DTMAX, DTMIN doubled up to DTMAX,
// and halvings of these.  Of a length and its halvings the length dates its
// last records farthest: its halves divide what it divides; a half leaves a
// piece p' no longer than the piece p the length leaves (p' is p, or p less
// the half), and no longer remainder of its last whole step past the end
// either (L/2 - p' <= L - p, with L the length).  So the longest length of
// each kind decides.  The refusal
// names the keywords whose lengths decide it: DT, DTMAX where a step
// longer than DT, or DTMAX's, does, DTMIN where DTMIN's does.
void records_within_last_date() {
    const auto& step = drv.in.step;
    const Hours& run = TIMEBASE.run;
    const auto past_last_date = [&](const Hours& length) {
        return date_at(run + past_the_end(length)).date > calendar::kLastRecordDate;
    };
    const Hours& dt = TIMEBASE.step;
    const bool by_dt = past_last_date(dt);
    bool by_dtmin = false;
    bool by_dtmax = false;
    if (step.DTADAPT == 1) {
        // A length that two kinds give is the first kind's doing.
        const Hours dtmax = read_length(step.DTMAX);
        const Hours longest_dt = doubled_up_to(dt, std::max(dt, dtmax));
        by_dtmax = (dtmax != dt && past_last_date(dtmax)) || (longest_dt != dt && past_last_date(longest_dt));
        const Hours dtmin = read_length(static_cast<r32>(step.DTMIN));
        if (dtmin.positive()) {
            const Hours longest_dtmin = doubled_up_to(dtmin, dtmax);
            by_dtmin = longest_dtmin != dt && longest_dtmin != longest_dt && longest_dtmin != dtmax &&
                       past_last_date(longest_dtmin);
        }
    }
    if (!by_dt && !by_dtmin && !by_dtmax) return;
    std::string keys = "\"SIMDATS\", \"SIMDATE\"";
    std::string last_key = "\"DT\"";
    for (const auto& [decides, key] : {std::pair{by_dtmin, "\"DTMIN\""}, std::pair{by_dtmax, "\"DTMAX\""}}) {
        if (!decides) continue;
        keys += ", " + last_key;
        last_key = key;
    }
    const std::string last = std::to_string(calendar::kLastRecordDate);
    setup_fatal({" ERROR. THE LAST RECORDS OF THE RUN WOULD BE DATED AFTER " + last + ":",
                 " A RECORD CARRIES THE DATE ONE TIME STEP AFTER THE STEP THAT WRITES IT.",
                 " PLEASE CORRECT " + keys + " OR " + last_key + " IN YOUR .cfg FILE."},
                "ERROR. Records dated after " + last + ".");
}

}  // namespace

void setup_checks() {
    records_within_last_date();
    first_wave_record();
    interval_checks();
    // Every check of the time step is behind: a volume per step beyond the
    // range of numbers is now the fault of its DREDV line.
    refuse_overflowing_dredging();
    fill_checks();
    const r32 DT = a2cfg.DT;
    drv.DDAY = 1.0f / drv.in.TLPD;
    drv.DAYD = drv.in.DAY;
    // Before the first step the run stands on its start.
    drv.REACHED = {drv.in.SIMDTS, drv.in.SIMDTS, 0, 0, true};
    const auto& in = drv.in;
    start_clock();
    drv.NWAVESTEP = interval_steps(drv.DTWAVE, DT);
    drv.NNESTSTEP = interval_steps(drv.DTNEST, DT);
    a2dwl.NWLSTEP = interval_steps(a2dwl.DTWL, DT);
    a2tid.NTIDSTEP = interval_steps(a2tid.DTTID, DT);
    // The records of a series the run will take, one an interval of
    // `interval_steps` steps from the first step on; with the adaptive step,
    // every record of the series.
    const auto records = [&](i64 interval_steps) -> std::int64_t {
        if (in.step.DTADAPT == 1) return std::numeric_limits<std::int64_t>::max();
        return (static_cast<std::int64_t>(in.NTS) - 1) / interval_steps + 1;
    };
    // A tidal-current series that ends before the run is refused before any
    // file is written.  With the adaptive step the steps are known only as
    // the run goes: the step head stops the run where the series ends.
    const auto& tid = a2tid;
    if (a2cfg.ITIDSW != 0 && tid.NTIDSTEP > 0 && in.step.DTADAPT != 1 &&
        records(tid.NTIDSTEP) > tid.TMPTIDE.extent2()) {
        tidal_series_ended();
    }
    check_wave_input(a2spd.NX, records(drv.NWAVESTEP));
    wave_height_factors();
    submerged_crests(records(a2dwl.NWLSTEP));
    bypass_checks();
}

void tidal_series_ended() {
    textio::list(print_file_and_console()) << " ERROR. THE TIDAL CURRENT SERIES OF " << a2cfg.TIDFIL.trimmed()
                                           << " ENDS BEFORE THE SIMULATION.";
    textio::list(print_file_and_console()) << " PLEASE GIVE TIDAL CURRENTS FOR THE WHOLE SIMULATION PERIOD.";
    ERRGEN("ERROR. Tidal current series ends before the simulation.");
}

void stop_not_finite(std::string_view what, int index) {
    const std::string where = std::string(what) + " " + std::to_string(index);
    const std::string date = std::to_string(a2cfg.DATE);
    // The summary says the same in lower case, but for its first letter.
    std::string summary = where;
    for (std::size_t k = 1; k < summary.size(); ++k) {
        summary[k] = static_cast<char>(std::tolower(static_cast<unsigned char>(summary[k])));
    }
    setup_fatal({" ERROR. THE " + where + " IS NOT A FINITE NUMBER ON " + date + ".",
                 " PLEASE CHECK THE WAVES, THE TIME STEP AND THE COEFFICIENTS OF YOUR .cfg FILE."},
                "ERROR. " + summary + " not finite on " + date + ".");
}

}  // namespace shorvex
