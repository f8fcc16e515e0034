// Input preparation, stage 1: units, dates, step counts and grid.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "config/errgen.hpp"
#include "config/print_file.hpp"
#include "input/calendar.hpp"
#include "input/exact_hours.hpp"
#include "input/forcing.hpp"
#include "input/stages.hpp"
#include "textio/listout.hpp"

namespace shorvex {

namespace input_detail {

void fatal(std::initializer_list<std::string_view> lines) {
    for (std::string_view line : lines) textio::list(textio::console()) << line;
    ERRGEN(*lines.begin());
}

void fatal_limit(std::string_view line1, std::string_view line2, i32 limit) {
    textio::list(textio::console()) << line1;
    textio::list(textio::console()) << line2;
    textio::list(textio::console()) << " MAXIMUM NUMBER IS " << limit;
    ERRGEN(line1);
}

void warn(std::initializer_list<std::string_view> lines) {
    for (std::string_view line : lines) textio::list(textio::console()) << line;
}

void warn_in_print_file(std::initializer_list<std::string_view> lines) {
    for (std::string_view line : lines) textio::list(print_file_and_console()) << line;
}

namespace {

// The steps of a run from the start date to the end date: at least one, and
// few enough to be counted and numbered in the step columns of the reports.
// Without the adaptive step the step must also divide the run, or the last
// step would end before the end date; a step that is not exact in binary
// (0.1 h) divides it when the step count lies within single precision of a
// whole number.
i64 dated_step_count(const InputArgs& a, r32 run_steps) {
    // The exact count of configured steps that the run's hours reach (the
    // step numbers the reports print) is the one that must be countable.
    // It alone decides: single precision holds no count near 2^31, and would
    // round a count a few hundred below it up to it.
    constexpr i64 kCountable = i64{1} << 31;
    const Hours run = Hours::whole(std::int64_t{a.NDAYS} * 24);
    const Hours step = configured_step(a2cfg.DT, run);
    const i64 reaching = a.NDAYS > 0 ? steps_reaching(run, step) : 0;
    if (reaching >= kCountable) {
        fatal({" ERROR. \"DT\" IS TOO SMALL: THE RUN WOULD HAVE TOO MANY TIME STEPS TO COUNT.",
               " PLEASE CORRECT YOUR .cfg FILE."});
    }
    const i64 steps = a.NDAYS > 0 ? std::lround(run_steps) : 0;
    if (steps < 1) {
        fatal({" ERROR. THE RUN FROM \"SIMDATS\" TO \"SIMDATE\" HOLDS NO TIME STEP \"DT\".",
               " PLEASE CORRECT YOUR .cfg FILE."});
    }
    // A step that divides the run is the exact share of it: the count is
    // the run's hours in such steps, not a count rounded in single precision.
    if (divides_run(a2cfg.DT, run)) return steps_in(run, step);
    if (a.step.DTADAPT != 1) {
        fatal({" ERROR. \"DT\" DOES NOT DIVIDE THE RUN FROM \"SIMDATS\" TO \"SIMDATE\".",
               " THE RUN WOULD NOT END ON ITS END DATE. PLEASE CORRECT YOUR .cfg FILE."});
    }
    return steps;
}

void positive_or_stop(bool ok, std::string_view key) {
    if (ok) return;
    const std::string line = " ERROR. \"" + std::string(key) + "\" MUST BE GREATER THAN ZERO.";
    fatal({line, " PLEASE CORRECT YOUR .cfg FILE."});
}

}  // namespace

r32 prepare_run_control(InputArgs& a) {
    auto& cfg = a2cfg;
    auto& spd = a2spd;

    if (cfg.IUNITSYS == 1) {
        cfg.FLEN = 1.0f;
        cfg.FYD = 1.0f;
    } else if (cfg.IUNITSYS == 2) {
        cfg.FLEN = 0.3048f;
        cfg.FYD = 0.9144f;
    } else {
        textio::list(textio::console()) << " ERROR. WRONG VALUE ON \"SHVUNITS\".";
        textio::list(textio::console()) << " MUST BE \"ft\" OR \"m\".";
        textio::list(textio::console()) << " PLEASE CORRECT YOUR .cfg FILE.";
        ERRGEN("ERROR. WRONG VALUE ON \"SHVUNITS\".");
    }
    const r32 FYD3 = cfg.FYD * cfg.FYD * cfg.FYD;

    if (spd.IINLSW == 1) {
        for (int I = 1; I <= spd.NINL; ++I) {
            for (auto* v : {&spd.VVSE, &spd.VVSF, &spd.VVSBL, &spd.VVSBR, &spd.VVSAL, &spd.VVSAR, &spd.VVSEQ,
                            &spd.VVSFQ, &spd.VVSBQL, &spd.VVSBQR, &spd.VVSAQL, &spd.VVSAQR}) {
                (*v)(I) = (*v)(I) * FYD3;
            }
        }
    }
    if (spd.IDREDSW == 1) {
        for (int I = 1; I <= spd.NINL; ++I) {
            for (int J = 1; J <= spd.NDRED; ++J) spd.DREDV(I, J) = spd.DREDV(I, J) * FYD3;
        }
    }

    a.TLPD = 24.0f / cfg.DT;

    if (a.step.DTADAPT == 1) {
        a.step.DTCFG = cfg.DT;
        if (a.step.DTMIN == 0.0) a.step.DTMIN = 1.0e-4;
        if (a.step.DTMAX == 0.0f) a.step.DTMAX = cfg.DT;
        if (a.step.NSTABDTMIN == 0.0f) a.step.NSTABDTMIN = 28.0f;
        a.step.NSTABDTMIN = a.step.NSTABDTMIN * a.TLPD;
        // The step is halved down to DTMIN while the stability number is above
        // STABMIN: either not above zero would halve it to nothing.
        if (!(a.step.DTMIN > 0.0) || !(a.step.STABMIN > 0.0f)) {
            fatal({" ERROR. \"DTMIN\" AND \"STABMIN\" MUST BE GREATER THAN ZERO WITH \"DTADAPT\" 1.",
                   " PLEASE CORRECT YOUR .cfg FILE."});
        }
        // The step is halved down to DTMIN in single precision: it must stay
        // a step whose steps per day are a number.
        if (!std::isfinite(24.0f / static_cast<r32>(a.step.DTMIN))) {
            fatal({" ERROR. \"DTMIN\" IS TOO SMALL FOR A TIME STEP WITH \"DTADAPT\" 1.",
                   " PLEASE CORRECT YOUR .cfg FILE."});
        }
    }

    a.SIMDTS = cfg.SIMDATS;
    a.SIMDTE = cfg.SIMDATE;
    const calendar::Date start = calendar::split(a.SIMDTS);
    a.YEAR = start.year;
    a.MON = start.month;
    a.DAY = static_cast<r32>(start.day);  // the day is held as a real
    const auto bad_start = [] {
        fatal({" ERROR. INCORRECT FORMAT ON SIMULATION START DATE.", " PLEASE CORRECT YOUR .cfg FILE."});
    };
    if (a.MON > 12 || a.DAY > 31.0f) bad_start();

    r32 run_steps = 0.0f;
    if (a.SIMDTE > a.SIMDTS) {
        // The end of a dated run must be a date: a month outside 1..12 or a
        // day beyond 31 is refused here, a day its month lacks just below.
        const calendar::Date end = calendar::split(a.SIMDTE);
        if (a.MON < 1) bad_start();
        if (end.month < 1 || end.month > 12 || end.day > 31) {
            fatal({" ERROR. INCORRECT FORMAT ON SIMULATION ENDING DATE.", " PLEASE CORRECT YOUR .cfg FILE."});
        }
        refuse_impossible_date("SIMDATS", a.SIMDTS);
        refuse_impossible_date("SIMDATE", a.SIMDTE);
        // Days from the start date to the end date in the run's calendar.
        a.NDAYS = static_cast<i32>(calendar::day_number(a.SIMDTE) - calendar::day_number(a.SIMDTS));
        run_steps = static_cast<r32>(a.NDAYS) * a.TLPD;
        a.NTS = dated_step_count(a, run_steps);
    } else if (a.SIMDTE < calendar::kDatesFrom) {
        a.NTS = a.SIMDTE;
        run_steps = static_cast<r32>(a.NTS);
        if (a.NTS < 1) {
            fatal({" ERROR. NO TIME STEP: \"SIMDATE\" GIVES A STEP COUNT BELOW 1.",
                   " PLEASE CORRECT YOUR .cfg FILE."});
        }
    } else {
        fatal({" ERROR. SIMULATION ENDING DATE MUST BE LATER THAN",
               " THE STARTING DATE. PLEASE CORRECT YOUR .cfg FILE."});
    }

    // The run's measure of time: its hours to the end date, or the planned
    // steps of the configured step when it ends after a step count.
    if (a.SIMDTE > a.SIMDTS) {
        const Hours run = Hours::whole(std::int64_t{a.NDAYS} * 24);
        set_time_base(run, configured_step(cfg.DT, run));
    } else {
        const Hours step = Hours::decimal(cfg.DT);
        set_time_base(step * a.NTS, step);
    }
    // Compared as the exact lengths the steps take: 7.2 is as long as a
    // minimum as it is as a maximum, and DTMAX 0.59999994 is DT 0.6.
    if (a.step.DTADAPT == 1 && read_length(static_cast<r32>(a.step.DTMIN)) > read_length(a.step.DTMAX)) {
        fatal({" ERROR. \"DTMIN\" MUST NOT BE GREATER THAN \"DTMAX\" WITH \"DTADAPT\" 1.",
               " PLEASE CORRECT YOUR .cfg FILE."});
    }

    if (cfg.NOUT > MAXPRINT) {
        fatal_limit(" ERROR. TOO MANY INTERMEDIATE PRINT-OUTS REQUESTED.",
                    " PLEASE CHANGE VALUE OF \"NOUT\" IN START FILE.", MAXPRINT);
    }

    for (int I = 1; I <= MAXWALL; ++I) {
        cfg.ABH(I) = cfg.ABH(I) * cfg.FLEN;
        cfg.DCLOS(I) = cfg.DCLOS(I) * cfg.FLEN;
    }

    a.NN = spd.NX;
    if (spd.NX > MAXCELL) {
        fatal_limit(" ERROR. TOO MANY SHORELINE CELLS.", " PLEASE CHANGE VALUE OF \"nx\" IN YOUR .spd FILE.",
                    MAXCELL);
    }
    // Without cells there is no coast to model, and later stages would
    // address cell 0.
    if (spd.NX < 1) {
        fatal({" ERROR. NO SHORELINE CELLS.", " PLEASE GIVE THE NUMBER OF CELLS \"NX\" IN YOUR .cfg FILE."});
    }

    // The record count of the dated wave files (0 for the constant form).
    if (a2osw.NWAVREC < 0) {
        fatal({" ERROR. THE RECORD COUNT OF \"WAVEID\" MUST NOT BE NEGATIVE.", " PLEASE CORRECT YOUR .cfg FILE."});
    }
    // The regional angles are averaged over blocks of this many cells (0 means
    // the whole grid); a negative block has no cells.
    if (cfg.IWAVREGSMOOTH < 0) {
        fatal({" ERROR. \"IWAVREGSMOOTH\" MUST NOT BE NEGATIVE.", " PLEASE CORRECT YOUR .cfg FILE."});
    }

    if (spd.DX(1) != -1.0f) {
        positive_or_stop(spd.DX(1) > 0.0f, "DX");
        const r32 width = spd.DX(1) * cfg.FLEN;
        for (int I = 1; I <= spd.NX; ++I) spd.DX(I) = width;
    }

    // Values that would turn the model's divisions into infinities.
    positive_or_stop(cfg.GAMMA > 0.0f, "GAMMA");
    positive_or_stop(cfg.D50 > 0.0f, "D50");
    for (int I = 1; I <= spd.NX; ++I) {
        if (!(cfg.DCLOS(I) + cfg.ABH(I) > 0.0f)) {
            fatal({" ERROR. DEPTH OF CLOSURE PLUS BERM HEIGHT MUST BE GREATER THAN ZERO",
                   " ON EVERY CELL. PLEASE CORRECT \"DCLOS\" OR \"BERMHT\" IN YOUR .cfg FILE."});
        }
    }

    a2dim.NCELL = a.NN;
    a.IBEG = 1;
    return run_steps;
}

void refuse_impossible_event_dates() {
    auto& spd = a2spd;
    const auto& cfg = a2cfg;
    for (int k = 1; k <= std::min<i32>(cfg.NOUT, MAXPRINT); ++k) refuse_impossible_date("PRDATE", cfg.TOUT(k));
    // The bypassing keywords of one operation may set the first entries
    // without a count.
    for (int k = 1; k <= std::clamp<i32>(spd.NBP, 1, MAXSTRUCT); ++k) {
        refuse_impossible_date("BPDATS", spd.BPDATS(k));
        refuse_impossible_date("BPDATE", spd.BPDATE(k));
    }
    if (spd.IDREDSW != 1) return;
    for (int i = 1; i <= std::min<i32>(spd.NINL, MAXSTRUCT); ++i) {
        for (int j = 1; j <= std::min<i32>(spd.NDRED, MAXDREDGE); ++j) {
            refuse_impossible_date("IDREDS", spd.IDREDS(i, j));
            refuse_impossible_date("IDREDE", spd.IDREDE(i, j));
        }
    }
}

}  // namespace input_detail

void InputArgs::reset() {
    *this = InputArgs{};
    for (int k = 1; k <= 12; ++k) DPM(k) = static_cast<r32>(calendar::common_month_days(k));
}

bool INPUT(std::string_view CFGFILE, InputArgs& a) {
    a2spd.ISSTART = 1;
    if (!GETCFG(CFGFILE, a.step, a.budget)) return false;
    const r32 run_steps = input_detail::prepare_run_control(a);
    check_wave_lines();
    input_detail::prepare_groins_and_breakwaters(a);
    input_detail::prepare_ends_tips_and_fills(a, run_steps);
    input_detail::refuse_impossible_event_dates();
    return true;
}

}  // namespace shorvex
