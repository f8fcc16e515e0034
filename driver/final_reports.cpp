// The end of a realisation: stop notice, mean annual transport rates, final
// records, the last-step block, the final shorelines, and the run statistics.
#include <algorithm>
#include <string>

#include "config/print_file.hpp"
#include "driver/loop.hpp"
#include "driver/results.hpp"
#include "state/extension.hpp"
#include "textio/fields.hpp"
#include "textio/listout.hpp"
#include "waves/waves.hpp"

namespace shorvex {

namespace {

using textio::list;

void empty(textio::Sink& out) { list(out); }

void cell_table(textio::Sink& out, int n, const auto& value) {
    textio::write_table(out, n, 10, [&](int i) { return textio::field_f(11, 3, value(i)); });
}

void wall_table(textio::Sink& out, int n, int decimals, const auto& value) {
    textio::write_table(out, n, 10, [&](int i) { return textio::field_f(7, decimals, value(i)); });
}

bool monte_carlo_files() {
    const auto& mc = PARAMETERS_FOR_MAKING_RANDOM_WAVES;
    return !is_v1() && (mc.MONTECARLO || mc.RUN_MONTECARLO_BEACHFILL);
}

// One block of a Monte Carlo shoreline file: header, then the cell values.
void monte_carlo_block(int unit, const auto& value) {
    textio::Stream* s = textio::unit(textio::Role::Extension, unit);
    if (!s) return;
    const auto& mc = PARAMETERS_FOR_MAKING_RANDOM_WAVES;
    textio::Record head;
    head.a(" ").i(6, mc.IMONTECARLO).i(6, mc.NRUNS_MONTECARLO).i(6, a2spd.NX);
    head.write_to(*s);
    cell_table(*s, a2spd.NX, value);
}

void shoreline_block(const char* metric_title, const char* feet_title, int mc_unit, const auto& value) {
    textio::Sink& prt = print_file();
    empty(prt);
    list(prt) << (a2cfg.FLEN < 0.5f ? feet_title : metric_title);
    cell_table(prt, a2spd.NX, value);
    if (monte_carlo_files()) monte_carlo_block(mc_unit, value);
}

}  // namespace

void final_reports() {
    textio::Sink& prt = print_file();
    const auto& spd = a2spd;
    const auto& cfg = a2cfg;
    const auto& in = drv.in;
    const int N = spd.NX;
    const bool stopped = a2err.IERR == 1;
    const bool metric = cfg.IUNITSYS == 1;

    if (stopped) list(print_file_and_console()) << " EXECUTION STOPPED DURING TIME STEP" << schedule_clock();

    // Mean annual rates (a year of 365.25 days) over the hours the steps
    // covered: the whole run, or, when the run stopped early, the steps made
    // before the step of the stop, which stands in no report.
    // Where those hours are the count of steps of the step's length (every
    // fixed run) the rate comes from the count and the steps a day, in single
    // precision; where the adaptive step changed the length or cut the last
    // step short the count misstates them, and the rate comes from the hours.
    const i64 count = stopped ? std::max<i64>(drv.NS - 1, 1) : std::max<i64>(in.NTS, 1);
    const Hours covered = hours_of_steps_made();
    const bool counted = !covered.positive() ||
                         (whole_steps(covered, drv.CLOCKLENGTH) && steps_in(covered, drv.CLOCKLENGTH) == count);
    const r32 steps = static_cast<r32>(count);
    const r32 per_year = 365.25f * in.TLPD;
    const r64 hours = covered.value();
    const auto mean = [&](r64 volume) { return counted ? volume / steps * per_year : volume * 8766.0 / hours; };
    for (int i = 1; i <= N + 1; ++i) {
        drv.QNMEAN(i) = mean(drv.VNTOTCUM(i));
        drv.QLMEAN(i) = mean(drv.VLTOTCUM(i));
        drv.QRMEAN(i) = mean(drv.VRTOTCUM(i));
    }
    struct Mean {
        const char* metric_title;
        const char* customary_title;
        const Arr<r64, MAXWALL>& values;
        int unit;
        const char* what;
    };
    const Mean means[] = {
        {" MEAN NET ANNUAL TRANSPORT (M3/1000) ", " MEAN NET ANNUAL TRANSPORT (YARDS3/1000)", drv.QNMEAN, cfg.U_MQN,
         kMeanNet},
        {" MEAN ANNUAL TRANSPORT TO THE LEFT (M3/1000) ", " MEAN ANNUAL TRANSPORT TO THE LEFT (YARDS3/1000)",
         drv.QLMEAN, cfg.U_MQL, kMeanLeft},
        {" MEAN ANNUAL TRANSPORT TO THE RIGHT (M3/1000) ", " MEAN ANNUAL TRANSPORT TO THE RIGHT (YARDS3/1000)",
         drv.QRMEAN, cfg.U_MQR, kMeanRight},
    };
    for (const Mean& m : means) finite_or_stop(m.what, N + 1, [&](int i) { return m.values(i); });
    for (const Mean& m : means) {
        empty(prt);
        list(prt) << (metric ? m.metric_title : m.customary_title);
        wall_table(prt, N + 1, 0, [&](int i) { return m.values(i) / 1000.0; });
        write_result(m.unit, Layout::Wall, drv.DATUT, N + 1, [&](int i) { return m.values(i); });
    }

    // The run's last step writes its records once: as the step of a save
    // time, or here.
    if (!stopped && at_last_step() && drv.SAVING == 0) write_records(false);

    empty(prt);
    textio::Record last;
    last.a(" ").a("OUTPUT LAST TIMESTEP NO.").i(8, schedule_clock()).a(" DATE IS ").i(8, drv.DATUT);
    last.write_to(prt);
    empty(prt);
    list(prt) << " OFFSHORE WAVE DATA INPUT:";
    list(prt) << "  HZ =" << drv.HZ / cfg.WAVHFAC << " T =" << drv.T << "    ZZ =" << drv.ZZ * 180.0f / a2dim.PI;
    empty(prt);
    // The statistics of a run that made its last step; a stopped run has
    // none, whichever step it stopped in.
    if (!stopped && at_last_step()) wave_statistics_of_run();
    empty(prt);
    textio::Record title;
    const r32 f3 = cfg.FYD * cfg.FYD * cfg.FYD;
    if (metric) {
        title.a(" ").a("LONGSHORE TRANSPORT FOR LAST TIME STEP *100  (M3/SEC)").write_to(prt);
        wall_table(prt, N + 1, 2, [&](int i) { return 100.0f * drv.QSUM(i); });
    } else {
        title.a(" ")
            .a(is_v1() ? "LONGSHORE TRANSPORT FOR LAST TIME STEP *100 (YARDS3/SE&C)"
                       : "LONGSHORE TRANSPORT FOR LAST TIME STEP *100 (YARDS3/SEC)")
            .write_to(prt);
        wall_table(prt, N + 1, 2, [&](int i) { return 100.0f * drv.QSUM(i) / f3; });
    }

    const r64 FLEN = cfg.FLEN;
    shoreline_block(" CALCULATED FINAL SHORELINE POSITION (M)", " CALCULATED FINAL SHORELINE POSITION (FT)", 945,
                    [&](int i) { return (spd.Y(i) + static_cast<r64>(spd.YREG(i))) / FLEN; });
    shoreline_block(" CALCULATED SEAWARDMOST SHORELINE POSITION (M)", " CALCULATED SEAWARDMOST SHORELINE POSITION (FT)",
                    946, [&](int i) { return (drv.YMAX(i) + spd.YREG(i)) / cfg.FLEN; });
    shoreline_block(" CALCULATED LANDWARDMOST SHORELINE POSITION (M)",
                    " CALCULATED LANDWARDMOST SHORELINE POSITION (FT)", 947,
                    [&](int i) { return (drv.YMIN(i) + spd.YREG(i)) / cfg.FLEN; });
    empty(prt);
    list(prt) << " CALCULATED REPRESENTATIVE OFFSHORE CONTOUR" << (cfg.FLEN < 0.5f ? " POSITION (FT)" : " POSITION (M)");
    cell_table(prt, N, [&](int i) { return (drv.YOFF(i) + spd.YREG(i)) / cfg.FLEN; });
}

void run_statistics() {
    textio::Sink& prt = print_file();
    const auto& spd = a2spd;
    const auto& cfg = a2cfg;
    if (cfg.IKTMET == 1) {
        for (int k = 1; k <= spd.NDB; ++k) {
            // Without any evaluation (every step calm) there is no mean.
            drv.AVGKTDB(k) = drv.NTRANSEVAL > 0 ? drv.SUMKTDB(k) / static_cast<r32>(drv.NTRANSEVAL) : 0.0f;
        }
        empty(prt);
        list(prt) << " DETACHED BREAKWATER KT STATISTICS: ";
        const auto values = [&](std::string_view label, const Arr<r32, MAXSTRUCT>& v) {
            textio::ListWriter w(prt);
            w << label;
            for (int k = 1; k <= spd.NDB; ++k) w << v(k);
        };
        values(" AVG KT VALUE(S)  = ", drv.AVGKTDB);
        values(" MAX KT VALUE(S)  = ", drv.DBKTMAX);
        values(" MIN KT VALUE(S)  = ", drv.DBKTMIN);
        empty(prt);
    }
    if (a2other.NOFFWAV > 0) {
        const std::string console_gap(is_v1() ? 69 : 9, ' ');
        const std::string print_gap(is_v1() ? 63 : 3, ' ');
        list(textio::console()) << "WARNING: Wave Angle is greater than 90 deg" + console_gap + "or less than -90 deg.";
        list(textio::console()) << "Number of Occurrences : " << a2other.NOFFWAV;
        list(prt) << "WARNING: Wave Angle is greater than 90 deg" + print_gap + "or less than -90 deg.";
        list(prt) << "Number of Occurrences : " << a2other.NOFFWAV;
    }
    a2spd.VOLCCELL.fill(0.0f);
    a2spd.VOLCLINEAR.fill(0.0f);
    volume_change();
    const bool feet = cfg.FLEN < 0.5f;
    const r32 f3 = cfg.FYD * cfg.FYD * cfg.FYD;
    empty(prt);
    list(prt) << (feet ? " CALCULATED VOLUME CHANGE (CY PER GRID CELL) " : " CALCULATED VOLUME CHANGE (M3 PER GRID CELL) ");
    cell_table(prt, spd.NX, [&](int i) { return spd.VOLCCELL(i) / f3; });
    empty(prt);
    list(prt) << (feet ? " CALCULATED VOLUME CHANGE (CY PER LINEAR FT) " : " CALCULATED VOLUME CHANGE (M3 PER LINEAR M) ");
    cell_table(prt, spd.NX, [&](int i) { return spd.VOLCLINEAR(i) * cfg.FLEN / f3; });
}

}  // namespace shorvex
