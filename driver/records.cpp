// Volume change per cell, the result records (the save times they are
// written at are claimed on the run's clock, driver/run_clock.cpp), the
// records of the inlet volume files, the print-date tables, the extreme
// shorelines and the anniversary summaries.
#include <algorithm>
#include <cmath>
#include <string>

#include "config/print_file.hpp"
#include "driver/loop.hpp"
#include "driver/results.hpp"
#include "driver/setup.hpp"
#include "input/calendar.hpp"
#include "state/extension.hpp"
#include "textio/fields.hpp"
#include "textio/listout.hpp"

namespace shorvex {

ResultRecord result_record;

namespace {

// The cell whose volume change (or the sum up to it) is not a finite number.
[[noreturn]] void shoreline_not_finite() {
    r32 sum = 0.0f;
    int cell = a2spd.NX;
    for (int i = 1; i <= a2spd.NX; ++i) {
        sum += a2spd.VOLCCELL(i);
        if (!std::isfinite(a2spd.VOLCCELL(i)) || !std::isfinite(sum)) {
            cell = i;
            break;
        }
    }
    stop_not_finite("SHORELINE OF CELL", cell);
}

}  // namespace

void volume_change() {
    auto& spd = a2spd;
    const auto& cfg = a2cfg;
    drv.VOLTOT = 0.0f;
    for (int i = 1; i <= spd.NX; ++i) {
        r64 dy = spd.Y(i) - drv.YINIT(i);
        if (std::fabs(dy) < static_cast<r64>(1.0e-4f)) dy = 0.0;
        const r32 area = static_cast<r32>(static_cast<r64>(spd.DX(i)) * dy);
        spd.VOLCCELL(i) = area * (cfg.DCLOS(i) + cfg.ABH(i));
        spd.VOLCLINEAR(i) = spd.VOLCCELL(i) / spd.DX(i);
        drv.VOLTOT += spd.VOLCCELL(i);
    }
    // A shoreline that is not a finite number (or beyond what its volume can
    // hold) makes the total not finite: one test per step, not per cell.
    if (!std::isfinite(drv.VOLTOT)) shoreline_not_finite();
}

// The records of the inlet volume files: the step number that schedules
// read, the reservoir volumes and rates, and the record date.
void inlet_records() {
    const auto& spd = a2spd;
    const r32 f3 = a2cfg.FYD * a2cfg.FYD * a2cfg.FYD;
    const auto rate = [&](r32 q) { return q * 3600.0f * 24.0f * 365.25f / f3; };
    const auto volume = [&](r32 v) { return v / f3; };
    for (int k = 1; k <= inlet_count(); ++k) {
        textio::Stream* s = textio::unit(textio::Role::InletVolume, 20 + k);
        if (!s) continue;
        const r32 values[16] = {rate(spd.QOUTL(k)), rate(spd.QIEL(k)), volume(spd.VVSAL(k)), rate(spd.QBAL(k)),
                                volume(spd.VVSBL(k)), rate(spd.QEBL(k)), volume(spd.VVSE(k)),  rate(spd.QQFE(k)),
                                volume(spd.VVSF(k)),  rate(spd.QQCE(k)), rate(spd.QEBR(k)),   volume(spd.VVSBR(k)),
                                rate(spd.QBAR(k)),    volume(spd.VVSAR(k)), rate(spd.QIER(k)), rate(spd.QOUTR(k))};
        textio::Record r;
        r.i(8, schedule_clock()).x(1);
        for (const r32 v : values) r.f(14, 0, v);
        r.x(4).i(8, drv.DATUT);
        r.write_to(*s);
    }
}

void write_records(bool initial) {
    const auto& spd = a2spd;
    const auto& cfg = a2cfg;
    const int N = spd.NX;
    const i32 date = drv.DATUT;
    drv.RECORDED = date;
    const r32 FLEN = cfg.FLEN;
    const r32 f3 = cfg.FYD * cfg.FYD * cfg.FYD;
    write_result(cfg.U_SLO, Layout::Cell, date, N,
                 [&](int i) { return (drv.YOFFIN(i) + static_cast<r64>(spd.YREG(i))) / static_cast<r64>(FLEN); });
    write_result(cfg.U_QTR, Layout::Wall, date, N + 1, [&](int i) { return drv.QINST(i); });
    write_result(cfg.U_OFF, Layout::Cell, date, N, [&](int i) { return (drv.YOFF(i) + spd.YREG(i)) / FLEN; });
    write_result(cfg.U_VCC, Layout::Cell, date, N, [&](int i) { return spd.VOLCCELL(i) / f3; });
    write_result(cfg.U_VCX, Layout::Cell, date, N, [&](int i) { return spd.VOLCLINEAR(i) * FLEN / f3; });
    if (is_v1()) return;

    const auto& xs = PARAMETERS_SLR_ONSHORE;
    if (xs.INCLUDE_XSHORE_SED) {
        const auto per_year = [&](const AllocArr<double, EXT_N1>& flux) {
            return [&flux, f3](int i) { return flux(i) * 31557600.0 / static_cast<r64>(f3); };
        };
        write_result(U_XSH, Layout::Wall, date, N + 1, per_year(xs.PHIXSHFLUX_ALL));
        if (textio::Stream* s = textio::unit(textio::Role::Result, U_WVO)) {
            const int m = std::max(N / 2, 1);
            textio::Record& r = result_record.start();
            r.i(8, date).x(1);
            if (initial) {
                r.f(10, 4, drv.HRF(m)).f(10, 4, drv.TRF(m)).f(10, 4, drv.ZRF(m));
            } else {
                r.f(10, 4, drv.HBTOT(m)).f(10, 4, drv.TRF(m)).f(10, 4, drv.ZBTOT(m));
            }
            r.write_to(*s);
        }
        if (xs.OUTPUT_XSHORE_3PARTS) {
            write_result(U_XSHQW, Layout::Wall, date, N + 1, per_year(xs.PHIXSH_QV_CS));
            write_result(U_XSHQC, Layout::Wall, date, N + 1, per_year(xs.PHIXSH_QC_CS));
            write_result(U_XSHQD, Layout::Wall, date, N + 1, per_year(xs.PHIXSH_QGAV_CS));
        }
        if (xs.CHANGE_BEACHFACE_SLOPE) {
            write_result(U_BFSLP, Layout::Slope, date, N + 1, [&](int i) { return xs.BFSLOPE(i); });
        }
    }
    write_result(U_HSO, Layout::Cell, date, N, [&](int i) { return drv.HBTOT(i) / cfg.WAVHFAC; });
    if (spd.NDB > 0) write_result(U_KTV, Layout::Cell, date, drv.in.NEW, [&](int i) { return spd.TRANDB(i); });
}

namespace {

using textio::list;

void cell_table(textio::Sink& out, int n, const auto& value) {
    textio::write_table(out, n, 10, [&](int i) { return textio::field_f(11, 3, value(i)); });
}

void wall_table(textio::Sink& out, int n, int decimals, const auto& value) {
    textio::write_table(out, n, 10, [&](int i) { return textio::field_f(7, decimals, value(i)); });
}

void empty(textio::Sink& out) { list(out); }

void shoreline_positions(textio::Sink& out) {
    const auto& spd = a2spd;
    cell_table(out, spd.NX, [&](int i) {
        return (spd.Y(i) + static_cast<r64>(spd.YREG(i))) / static_cast<r64>(a2cfg.FLEN);
    });
}

// Heading of a transport-volume table: title, unit text, period, record date.
void volume_heading(textio::Sink& out, std::string_view title, std::string_view units) {
    textio::Record r;
    r.a(title).a(units).i(8, drv.PERIOD_START).a(" TO ").i(8, drv.DATUT);
    r.write_to(out);
}

bool thousands_now() {
    r64 largest = 0.0;
    for (int i = 1; i <= a2spd.NX + 1; ++i) largest = std::max(largest, drv.VGTOT(i));
    return largest > 100000.0;
}

void volume_changes(textio::Sink& out) {
    const auto& spd = a2spd;
    const auto& cfg = a2cfg;
    const bool feet = cfg.FLEN < 0.5f;
    const r32 f3 = cfg.FYD * cfg.FYD * cfg.FYD;
    empty(out);
    list(out) << (feet ? " CALCULATED VOLUME CHANGE (CY PER GRID" : " CALCULATED VOLUME CHANGE (M3 PER GRID")
              << " CELL) ";
    cell_table(out, spd.NX, [&](int i) { return spd.VOLCCELL(i) / f3; });
    empty(out);
    list(out) << (feet ? " CALCULATED VOLUME CHANGE (CY PER LINEAR" : " CALCULATED VOLUME CHANGE (M3 PER LINEAR")
              << (feet ? " FT) " : " M) ");
    cell_table(out, spd.NX, [&](int i) { return spd.VOLCLINEAR(i) * cfg.FLEN / f3; });
}

void print_date_table() {
    textio::Sink& prt = print_file();
    const auto& cfg = a2cfg;
    const int N = a2spd.NX;
    empty(prt);
    textio::Record head;
    head.a(" ")
        .a(cfg.FLEN < 0.5f ? " SHORELINE POSITION (FT) AFTER " : " SHORELINE POSITION (M) AFTER ")
        .i(8, schedule_clock())
        .a(" TIME STEPS. DATE IS ")
        .i(8, drv.DATUT);
    head.write_to(prt);
    shoreline_positions(prt);

    // The label and the printed values follow the volumes of this period.
    const bool thousands = thousands_now();
    const r64 scale = thousands ? 0.001 : 1.0;
    const bool metric = cfg.IUNITSYS == 1;
    const std::string_view units = metric ? (thousands ? " (M3/1000) FROM " : " (M3) FROM ")
                                          : (thousands ? " (YARDS3/1000) FROM " : " (YARDS3) FROM ");
    struct Table {
        const char* title;
        const WallSums& values;
        int unit;
        const char* what;
    };
    const Table tables[] = {
        {" MEAN ANNUALIZED NET TRANSPORT", drv.VNTOT, cfg.U_MQN, kMeanNet},
        {" MEAN ANNUALIZED TRANSPORT TO THE LEFT", drv.VLTOT, cfg.U_MQL, kMeanLeft},
        {" MEAN ANNUALIZED TRANSPORT TO THE RIGHT", drv.VRTOT, cfg.U_MQR, kMeanRight},
    };
    for (const Table& t : tables) finite_or_stop(t.what, N + 1, [&](int i) { return t.values(i); });
    for (const Table& t : tables) {
        empty(prt);
        volume_heading(prt, t.title, units);
        wall_table(prt, N + 1, 0, [&](int i) { return t.values(i) * scale; });
        write_result(t.unit, Layout::Wall, drv.DATUT, N + 1, [&](int i) { return t.values(i); });
    }
    volume_changes(prt);
    empty(prt);
    textio::Record total;
    total.a(" ").a("CALCULATED TOTAL VOLUMETRIC CHANGE = ").e(14, 4, drv.VOLTOT / fyd3());
    total.a(metric ? " (M3)" : " (YARDS3)");
    total.write_to(prt);
    empty(prt);
}

// Whether print date p is reached: a date (eight digits) by the calendar,
// otherwise a step number by the clock of the schedules, `clock`, which
// counts steps of the configured DT (with the adaptive step the step count
// follows the changing step, and would print late after a doubling and early
// after a halving).  Both are read at the end of the step, at the length the
// step was made in.
bool print_date_reached(int p, i64 clock) {
    const i32 when = a2cfg.TOUT(p);
    return when > calendar::kDatesFrom ? a2cfg.DATE >= when : clock >= when;
}

const std::string kWave1 = "-.,_,." + [] {
    std::string s;
    for (int k = 0; k < 6; ++k) s += "~``~.,_,.";
    return s + "~``";
}();
const std::string kWave2 = [] {
    std::string s;
    for (int k = 0; k < 6; ++k) s += ")`~-.,_";
    s += ")`~-.,";
    for (int k = 0; k < 2; ++k) s += ")`~-.,_";
    return s + ")";
}();
const std::string kWave3 = "``~-.,_,." + [] {
    std::string s;
    for (int k = 0; k < 6; ++k) s += "~``~.,_,.";
    return s;
}();

void anniversary_summary() {
    textio::Sink& prt = print_file();
    textio::Sink& con = textio::console();
    const auto& spd = a2spd;
    const auto& cfg = a2cfg;
    const int N = spd.NX;
    // The anniversaries passed by the clock, up to the date the step reached
    // (its records carry a date one step on, which may pass the next one).
    const i32 years = calendar::whole_years(drv.in.SIMDTS, cfg.DATE);
    for (int i = 1; i <= N; ++i) drv.YDIFF(i) = static_cast<r32>(spd.Y(i) - drv.YINIT(i));

    const auto heading = [&](textio::Sink& out, std::string_view what) {
        textio::Record r;
        r.a(" ")
            .a(what)
            .a(cfg.SHVUN.view())
            .a(" AFTER ")
            .i(3, years)
            .a(" YEARS  =")
            .i(8, schedule_clock())
            .a(" TIME STEPS.  DATE IS ")
            .i(8, drv.DATUT);
        r.write_to(out);
    };
    empty(prt);
    heading(prt, "SHORELINE POSITION ");
    shoreline_positions(prt);
    empty(prt);
    heading(prt, "SHORELINE CHANGE ");
    cell_table(prt, N, [&](int i) { return drv.YDIFF(i) / cfg.FLEN; });

    const std::string stars(63, '*');
    list(con) << kWave1;
    list(con) << kWave2;
    list(con) << stars;
    empty(con);
    textio::Record calc;
    calc.a(" ").a("CALCULATED ").i(3, years).a(" YEARS  =").i(8, schedule_clock());
    calc.a(" TIME STEPS.  DATE IS ").i(8, drv.DATUT);
    calc.write_to(con);
    list(con) << std::string(46, ' ');
    list(con) << stars;
    list(con) << kWave2;
    list(con) << kWave3;

    const r32 PI = a2dim.PI;
    const auto wave_table = [&](std::string_view title, bool unit_label, const auto& value) {
        empty(prt);
        textio::Record r;
        r.a(" ").a(title);
        if (unit_label) r.a(cfg.WAVUN.view()).a(" DATE IS ");
        r.i(8, drv.DATUT);
        r.write_to(prt);
        wall_table(prt, N + 1, 2, value);
    };
    wave_table("BREAKING WAVE ANGLE TO X-AXIS (Deg). DATE IS ", false,
               [&](int i) { return drv.ZBTOT(i) * 180.0f / PI; });
    wave_table("OFFSHORE WAVE ANGLE TO X-AXIS (Deg). DATE IS ", false, [&](int i) { return drv.ZRFPRTOUT(i); });
    wave_table("BREAKING WAVE HEIGHT ", true, [&](int i) { return drv.HBTOT(i) / cfg.WAVHFAC; });
    wave_table("OFFSHORE WAVE HEIGHT ", true, [&](int i) { return drv.HRF(i) / cfg.WAVHFAC; });

    drv.THOUSANDS = 0.0;
    for (int i = 1; i <= N + 1; ++i) drv.THOUSANDS = std::max(drv.THOUSANDS, drv.VGTOT(i));
    const bool thousands = drv.THOUSANDS > 100000.0;
    // The tables print in thousands; the records carry the volumes.
    const r64 scale = thousands ? 0.001 : 1.0;
    empty(prt);
    empty(prt);
    list(prt) << "********************";

    const bool metric = cfg.IUNITSYS == 1;
    struct Table {
        const char* metric_title;
        const char* metric_units;
        const char* customary_title;
        const WallSums& values;
        int unit;          // mean-annual result file, 0 for none
        const char* what;  // its values, in the stop of a value that is not finite
    };
    const Table tables[] = {
        {thousands ? " GROSS TRANSPORT VOLUME (M3/1000) FROM" : " GROSS TRANSPORT VOLUME (M3) FROM", " ",
         " GROSS TRANSPORT VOLUME", drv.VGTOT, 0, nullptr},
        {thousands ? " NET TRANSPORT VOLUME (M3/1000) FROM" : " NET TRANSPORT VOLUME (M3) FROM", " ",
         " NET TRANSPORT VOLUME", drv.VNTOT, cfg.U_MQN, kMeanNet},
        {thousands ? " TRANSPORT VOLUME TO THE LEFT (M3/1000)" : " TRANSPORT VOLUME TO THE LEFT (M3)", " FROM ",
         " TRANSPORT VOLUME TO THE LEFT", drv.VLTOT, cfg.U_MQL, kMeanLeft},
        {thousands ? " TRANSPORT VOLUME TO THE RIGHT (M3/1000)" : " TRANSPORT VOLUME TO THE RIGHT (M3)", " FROM ",
         " TRANSPORT VOLUME TO THE RIGHT", drv.VRTOT, cfg.U_MQR, kMeanRight},
    };
    const char* customary_units = thousands ? " (YARDS3/1000) FROM " : " (YARDS3) FROM ";
    for (const Table& t : tables) {
        if (t.unit != 0) finite_or_stop(t.what, N + 1, [&](int i) { return t.values(i); });
    }
    bool first = true;
    for (const Table& t : tables) {
        if (!first) empty(prt);
        first = false;
        if (metric) {
            volume_heading(prt, t.metric_title, t.metric_units);
        } else {
            volume_heading(prt, t.customary_title, customary_units);
        }
        wall_table(prt, N + 1, 0, [&](int i) { return t.values(i) * scale; });
        if (t.unit != 0) write_result(t.unit, Layout::Wall, drv.DATUT, N + 1, [&](int i) { return t.values(i); });
    }

    drv.PERIOD_START = drv.DATUT;
    for (int i = 1; i <= N + 1; ++i) {
        drv.VNTOT(i) = 0.0;
        drv.VLTOT(i) = 0.0;
        drv.VRTOT(i) = 0.0;
        drv.VGTOT(i) = 0.0;
    }
}

}  // namespace

void print_dates_and_anniversaries() {
    const auto& cfg = a2cfg;
    const int N = a2spd.NX;
    const bool last = at_last_step();
    // The print dates that this step is the first to reach, in whatever
    // order the lines list them, are reported by one table: a date reached
    // by an earlier step had its table then.
    if (!last) {
        const i64 clock = schedule_clock();
        bool reached = false;
        for (int p = 1; p <= std::min<i32>(cfg.NOUT, MAXPRINT); ++p) {
            if (drv.IPRDONE(p) == 0 && print_date_reached(p, clock)) {
                drv.IPRDONE(p) = 1;
                reached = true;
            }
        }
        if (reached) print_date_table();
    }
    for (int i = 1; i <= N; ++i) {
        const r32 y = static_cast<r32>(a2spd.Y(i));
        drv.YMAX(i) = std::max(drv.YMAX(i), y);
        drv.YMIN(i) = std::min(drv.YMIN(i), y);
    }
    // An anniversary has its summary at the first step that reaches it or,
    // with steps of several days, passes it.  (A start that is no date, as a
    // run to a step count may have, can have anniversaries that are no day
    // of the calendar, 31 February or a month 0: no step reaches them.)
    const i32 start = drv.in.SIMDTS;
    const i32 years = calendar::whole_years(start, cfg.DATE);
    const bool anniversary = years > drv.ANNIVERSARIES && calendar::is_day(calendar::anniversary(start, years));
    if (anniversary || last) anniversary_summary();
    if (anniversary) drv.ANNIVERSARIES = years;
}

}  // namespace shorvex
