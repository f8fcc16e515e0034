// Wave records per station, cleaned and carried onto every cell wall.
#include <cmath>
#include <cstdint>
#include <span>
#include <string>

#include "config/errgen.hpp"
#include "config/print_file.hpp"
#include "input/calendar.hpp"
#include "input/series.hpp"
#include "input/stages.hpp"
#include "state/extension.hpp"
#include "textio/fields.hpp"
#include "textio/listin.hpp"
#include "textio/listout.hpp"

namespace shorvex {

namespace {

using forcing_detail::stop_with;

// The current record of every station as the run takes it (cleaned); kept
// between calls.
Arr<r32, MAXWALL> HIN, TIN, AIN;

// One record of a dated wave file.
struct DatedRecord {
    i32 date = 0;
    i16 time = 0;
    r32 height = 0.0f, period = 0.0f, direction = 0.0f;
};

// The record last read from every station's dated file, as written: the
// values that a slash leaves out of the next record are its values.
Arr<DatedRecord, MAXWALL> LAST_READ;

// Per wall the fraction between its two stations, and the runs of walls
// between the same two stations: first and last wall, left and right station.
WallArray FRACTION;
Arr<i32, MAXWALL> RUN_FIRST, RUN_LAST, RUN_LEFT, RUN_RIGHT;

RandomWaveDraw random_draw = nullptr;
textio::Sink* wave_log = nullptr;

std::string station_text(int k) { return std::to_string(k); }

// A station whose file was opened in the other form (its WAVEID line gave a
// record count that disagrees with the last one) has no stream here.
textio::Stream& station_stream(int k, bool dated) {
    using textio::Role;
    textio::Stream* s = textio::unit(dated ? Role::WaveDated : Role::WaveConstant, (dated ? 200 : 100) + k);
    if (s) return *s;
    const textio::Stream* other = textio::unit(dated ? Role::WaveConstant : Role::WaveDated, (dated ? 100 : 200) + k);
    if (other) {
        stop_with({" ERROR. WAVE FILE " + other->name() + " OF STATION " + station_text(k) + " IS GIVEN IN THE",
                   std::string(dated ? " CONSTANT FORM (RECORD COUNT 0) WHILE THE LAST WAVEID LINE GIVES DATED RECORDS."
                                     : " DATED FORM WHILE THE LAST WAVEID LINE GIVES A RECORD COUNT OF 0."),
                   " ALL WAVEID LINES MUST AGREE ON THE FORM OF THE WAVE FILES."});
    }
    stop_with({" ERROR. NO WAVE FILE FOR WAVE STATION " + station_text(k) + ".",
               " PLEASE GIVE A WAVEID LINE FOR EVERY STATION OF \"NUMWAVES\" IN YOUR .cfg FILE."});
}

// The stations must be usable before any record is read.
void check_stations(int NX) {
    const auto& xrw = a2xrw;
    if (xrw.NWFIL < 1 || xrw.NWFIL > MAXWALL) {
        stop_with({" ERROR. THE NUMBER OF WAVE STATIONS \"NUMWAVES\" MUST LIE BETWEEN 1 AND 4001.",
                   " PLEASE CORRECT YOUR .cfg FILE."});
    }
    check_station_cells(NX);
}

}  // namespace

void check_station_cells(int NX) {
    const auto& xrw = a2xrw;
    // The regional angles take one block per WAVEID line, up to the first
    // cell 0 after the stations: those lines' cells bound blocks as well.
    for (int k = 1; k <= MAXWALL && (k <= xrw.NWFIL || xrw.IWBND(k) != 0); ++k) {
        if (xrw.IWBND(k) >= 1 && xrw.IWBND(k) <= NX + 1) continue;
        // A line beyond the stations was said to give no wave station.
        if (k > xrw.NWFIL) {
            stop_with({" ERROR. THE CELL " + std::to_string(xrw.IWBND(k)) + " OF WAVEID LINE " + station_text(k) +
                           " LIES OUTSIDE THE CALCULATION GRID.",
                       " PLEASE CORRECT THAT LINE IN YOUR .cfg FILE."});
        }
        stop_with({" ERROR. WAVE STATION " + station_text(k) + " LIES OUTSIDE THE CALCULATION GRID.",
                   " PLEASE CORRECT ITS WAVEID LINE IN YOUR .cfg FILE."});
    }
}

namespace {

// The wave file of line k of the configuration's WAVEID lines, opened as unit
// 100 + k (constant form) or 200 + k (dated form), or nullptr without one.
const textio::Stream* wave_line_file(int k) {
    using textio::Role;
    const textio::Stream* s = textio::unit(Role::WaveConstant, 100 + k);
    return s != nullptr ? s : textio::unit(Role::WaveDated, 200 + k);
}

}  // namespace

void check_wave_lines() {
    const auto& xrw = a2xrw;
    int lines = 0;
    while (lines < MAXWALL && wave_line_file(lines + 1) != nullptr) ++lines;
    // The record count of the last line is that of the dated files: their
    // first two records give the record interval.
    if (a2osw.NWAVREC == 1) {
        stop_with({" ERROR. WAVEID LINE " + station_text(lines) + ": A DATED WAVE FILE NEEDS AT LEAST 2 RECORDS, NOT 1.",
                   " PLEASE CORRECT THE RECORD COUNT OF THAT LINE IN YOUR .cfg FILE."});
    }
    // A count of stations outside 1..4001 is refused with the wave input.
    if (xrw.NWFIL < 1 || xrw.NWFIL > MAXWALL) return;
    if (lines < xrw.NWFIL) {
        stop_with({" ERROR. FEWER WAVEID LINES (" + std::to_string(lines) + ") THAN WAVE STATIONS \"NUMWAVES\" (" +
                       std::to_string(xrw.NWFIL) + ").",
                   " PLEASE GIVE A WAVEID LINE FOR EVERY STATION OF \"NUMWAVES\" IN YOUR .cfg FILE."});
    }
    // A line beyond the stations is kept, as a stored case may hold one, but
    // no station takes its waves: the user hears of it where the results are,
    // and of each of its values that the run still takes.
    bool bounds_block = a2cfg.IREG == 1 && a2cfg.WAVREGANG == 2;
    for (int k = xrw.NWFIL + 1; k <= lines; ++k) {
        const std::string file = wave_line_file(k)->name();
        input_detail::warn_in_print_file(
            {" WARNING. \"NUMWAVES\" IS " + std::to_string(xrw.NWFIL) + ": WAVEID LINE " + station_text(k) +
                 " GIVES NO WAVE STATION.",
             " THE WAVES OF ITS FILE " + file + " ARE NOT USED IN THIS RUN."});
        // The last line gives the form of every wave file and, dated, the
        // record count, the record interval and the wave dates that the
        // warnings of the run print (of the instability, of the adaptive
        // step, of a file read again from its start).
        if (k == lines && a2osw.NWAVREC > 0) {
            input_detail::warn_in_print_file(
                {" ITS RECORD COUNT " + std::to_string(a2osw.NWAVREC) + " IS STILL THAT OF EVERY DATED WAVE FILE,",
                 " AND THE DATES OF " + file + " STILL GIVE THE RECORD INTERVAL OF THE WAVES",
                 " AND THE WAVE DATES THAT THE WARNINGS OF THE RUN PRINT."});
        } else if (k == lines) {
            input_detail::warn_in_print_file(
                {" ITS RECORD COUNT 0 STILL MAKES EVERY WAVE FILE ONE CONSTANT RECORD."});
        }
        // The regional angles of rule 2 take a block per line, up to the
        // first cell 0 after the stations.
        if (bounds_block) {
            const i32 cell = xrw.IWBND(k);
            input_detail::warn_in_print_file({" ITS CELL " + std::to_string(cell) +
                                              (cell != 0 ? " STILL BOUNDS A BLOCK" : " STILL ENDS THE BLOCKS") +
                                              " OF THE REGIONAL ANGLES (WAVREGANG 2)."});
        }
        bounds_block = bounds_block && xrw.IWBND(k) != 0;
    }
}

void check_station_depths() {
    const auto& xrw = a2xrw;
    for (int k = 1; k <= xrw.NWFIL && k <= MAXWALL; ++k) {
        // A station without a WAVEID line stops the run elsewhere: with the
        // WAVEID lines (check_wave_lines), or with the wave input when
        // "NUMWAVES" is beyond 4001.
        if (wave_line_file(k) == nullptr) continue;
        if (!(xrw.WMDEP(k) > 0.0f)) {
            stop_with({" ERROR. THE DEPTH OF WAVE STATION " + station_text(k) + " MUST BE GREATER THAN ZERO.",
                       " PLEASE CORRECT ITS WAVEID LINE IN YOUR .cfg FILE."});
        }
    }
}

namespace {

// Next record of a dated file at or after the start date, `w` holding the
// record read before it.  A file that runs out is read again from its start;
// returns true when that happened.  A record stands on its line: a line short
// of a value, an empty value, or a value that cannot be read stops the run
// naming its line.  A record that a slash ends early keeps the values of the
// record before it in the file for those it leaves out (0 in the file's
// first record).
bool read_dated(textio::Stream& s, DatedRecord& w) {
    bool cycled = false;
    for (;;) {
        if (s.line_number() == 0) w = DatedRecord{};
        const textio::ReadResult r = textio::read_line_record(s, {w.date, w.time, w.height, w.period, w.direction});
        if (r.status == textio::ReadStatus::Error || r.status == textio::ReadStatus::Short) {
            textio::fail_read_at_line(s, r.detail);
        }
        if (r.status == textio::ReadStatus::End) {
            if (cycled) textio::fail_read(s.name(), "no wave record at or after the start date");
            s.rewind();
            cycled = true;
            continue;
        }
        if (w.date >= a2cfg.SIMDATS) return cycled;
    }
}

bool read_dated(int k, textio::Stream& s) {
    DatedRecord& w = LAST_READ(k);
    const bool cycled = read_dated(s, w);
    HIN(k) = w.height;
    TIN(k) = w.period;
    AIN(k) = w.direction;
    return cycled;
}

void draw(int k, i32 DATUT) {
    random_draw(HIN(k), TIN(k), AIN(k));
    // Nothing that is not a finite number goes into the wave log.
    if (!std::isfinite(HIN(k)) || !std::isfinite(TIN(k)) || !std::isfinite(AIN(k))) {
        const std::string date = std::to_string(DATUT);
        textio::list(print_file()) << " ERROR. THE RANDOM WAVE OF STATION " + station_text(k) + " ON " + date +
                                          " IS NOT A FINITE NUMBER.";
        textio::list(print_file()) << " PLEASE CHECK THE RANDOM-WAVE VALUES OF YOUR CONTROL FILE.";
        ERRGEN("ERROR. Random wave of station " + station_text(k) + " not finite on " + date + ".");
    }
    if (wave_log) {
        textio::Record r;
        r.x(1).i(10, DATUT).x(1).f(9, 3, HIN(k)).x(1).f(9, 3, TIN(k)).x(1).f(9, 3, AIN(k));
        r.write_to(*wave_log);
    }
}

// Height 0, period 0.1, direction 0.
void calm(int k) {
    HIN(k) = 0.0f;
    TIN(k) = 0.1f;
    AIN(k) = 0.0f;
}

void clean(int k) {
    if (HIN(k) < 0.1f || TIN(k) < 0.1f || HIN(k) > 98.0f || TIN(k) > 98.0f) {
        calm(k);
    } else if (AIN(k) > 90.0f || AIN(k) < -90.0f) {
        ++a2other.NOFFWAV;
        calm(k);
    }
}

// Monte Carlo wave mode draws every station's record instead of reading it.
bool drawing() { return random_draw != nullptr && PARAMETERS_FOR_MAKING_RANDOM_WAVES.MONTECARLO && !is_v1(); }

// The one record of a constant file, read again from its start before every
// use: the values that a slash leaves out are 0.
void read_constant(textio::Stream& s, r32& H, r32& T, r32& A) {
    s.rewind();
    H = 0.0f;
    T = 0.0f;
    A = 0.0f;
    textio::read_line_record_or_stop(s, {H, T, A});
}

const forcing_detail::OtherIntervalMessages kOtherWaveInterval = {
    "WAVE", "WAVEID", "DATED WAVE FILE", "ERROR. Wave time step differs between wave files."};

// The file of station k, at its start, holds the record count, as the file
// of the last WAVEID line does, and must give the record interval that the
// run takes for every dated file, that of the first two records of the last
// WAVEID line's file (its dates are read into YMD1 and HM1 by then, and so
// it is not read again here).  The file is given back at its start.
void check_station_dates(int k, textio::Stream& s) {
    const textio::Stream* run_file = textio::unit(textio::Role::WaveDated, a2cfg.U_WAV2);
    if (&s == run_file) return;
    i32 date[2] = {0, 0};
    i16 time[2] = {0, 0};
    read_wave_dates(s, a2osw.NWAVREC, date, time);
    auto& osw = a2osw;
    if (calendar::minutes_apart(date[0], time[0], date[1], time[1]) ==
        calendar::minutes_apart(osw.YMD1(1), osw.HM1(1), osw.YMD1(2), osw.HM1(2))) {
        return;
    }
    forcing_detail::stop_other_interval(kOtherWaveInterval, k, s.name(),
                                        run_file != nullptr ? run_file->name() : std::string());
}

}  // namespace

textio::ReadResult read_wave_date(textio::Stream& s, i32& date, i16& time) {
    return textio::read_line_record(s, {date, time, textio::Unread{3}});
}

void read_wave_dates(textio::Stream& s, i32 count, std::span<i32> dates, std::span<i16> times) {
    // A run that draws random waves takes only the record interval from the
    // file: of each line it reads the date and the clock time alone.
    const bool whole = !drawing();
    i32 date = 0;
    i16 time = 0;
    for (i32 k = 1; k <= count; ++k) {
        // A record that a slash ends early keeps the values of the record before.
        const textio::ReadResult r = whole ? read_wave_date(s, date, time) : textio::read_line_record(s, {date, time});
        // The count must not exceed the records: say so, and how many there are.
        if (r.status == textio::ReadStatus::End) {
            textio::fail_read(s.name(), "end of file: the record count " + std::to_string(count) +
                                            " of WAVEID exceeds the " + std::to_string(k - 1) + " records found");
        }
        if (!r.ok()) textio::fail_read_at_line(s, r.detail);
        const auto at = static_cast<std::size_t>(k - 1);
        if (at < dates.size()) {
            dates[at] = date;
            times[at] = time;
        }
    }
    s.rewind();
}

void check_wave_input(int NX, std::int64_t reads) {
    check_stations(NX);
    const bool dated = a2osw.NWAVREC > 0;
    const bool drawn = drawing();
    for (int k = 1; k <= a2xrw.NWFIL; ++k) {
        // A station's file of the other form than the last WAVEID line gives
        // is refused here, before any output is written.  A run that draws
        // random waves reads no wave file: for it this call is only that
        // refusal, so that both forms are refused alike whatever the waves.
        textio::Stream& s = station_stream(k, dated);
        if (drawn) continue;
        if (!dated) {
            // Every wave interval reads the first record again, from the
            // start of the file as here.
            r32 H = 0.0f, T = 0.0f, A = 0.0f;
            read_constant(s, H, T, A);
        } else {
            // The file is at its start, where the run's first read begins.
            // Once it has been read to its end every record has been read.
            check_station_dates(k, s);
            DatedRecord w;
            for (std::int64_t n = 0; n < reads; ++n) {
                if (read_dated(s, w)) break;
            }
            s.rewind();
        }
    }
}

void set_random_waves(RandomWaveDraw draw_routine, textio::Sink* log) {
    random_draw = draw_routine;
    wave_log = log;
}

bool WAVIN(WallArray& HRF, WallArray& TRF, WallArray& DRF, WallArray& ZRF, r32& T, r32& HZ, r32& ZZDEG,
           i32& IWARNW, i32 NX, const WallArray& XCOORD, WallArray& ZRFPRTOUT, r32& ZZDEGROTBACK,
           const WallArray& YREGANG, i32 DATUT) {
    const auto& xrw = a2xrw;
    const auto& cfg = a2cfg;
    const r32 PI = a2dim.PI;
    const bool dated = a2osw.NWAVREC > 0;
    const bool montecarlo = drawing();
    check_stations(NX);

    bool cycled = false;
    for (int k = 1; k <= xrw.NWFIL; ++k) {
        if (!dated) {
            textio::Stream& s = station_stream(k, false);
            if (montecarlo) {
                s.rewind();
                draw(k, DATUT);
            } else {
                read_constant(s, HIN(k), TIN(k), AIN(k));
            }
        } else if (montecarlo) {
            draw(k, DATUT);
        } else {
            cycled = read_dated(k, station_stream(k, true)) || cycled;
        }
        clean(k);
    }

    // The stations and the fraction between them of every wall; the walls
    // between two stations make one run.
    int runs = 0;
    forcing_detail::along_stations(xrw.NWFIL, xrw.IWBND, NX, XCOORD, [&](int I, int l, int r, r32 f) {
        FRACTION(I) = f;
        if (runs == 0 || l != RUN_LEFT(runs) || r != RUN_RIGHT(runs)) {
            ++runs;
            RUN_FIRST(runs) = I;
            RUN_LEFT(runs) = l;
            RUN_RIGHT(runs) = r;
        }
        RUN_LAST(runs) = I;
    });
    // The wave of every wall, run by run as vector code.
    const r32 HFAC = cfg.WAVHFAC;
    const bool regional = cfg.IREG == 1;
    for (int k = 1; k <= runs; ++k) {
        const int l = RUN_LEFT(k);
        const int r = RUN_RIGHT(k);
        const r32 Hl = HIN(l), Hr = HIN(r), Tl = TIN(l), Tr = TIN(r), Al = AIN(l), Ar = AIN(r);
        const r32 Dl = xrw.WMDEP(l), Dr = xrw.WMDEP(r);
        for (int I = RUN_FIRST(k); I <= RUN_LAST(k); ++I) {
            const r32 f = FRACTION(I);
            const r32 H = Hl + (Hr - Hl) * f;
            const r32 TT = Tl + (Tr - Tl) * f;
            const r32 A = Al + (Ar - Al) * f;
            const r32 D = Dl + (Dr - Dl) * f;
            const r32 Aregional = A - YREGANG(I) * 180.0f / PI;
            const r32 Aprime = regional ? Aregional : A;
            HRF(I) = H * cfg.HCNGF(I) * HFAC;
            TRF(I) = TT;
            ZRFPRTOUT(I) = A;
            ZRF(I) = Aprime * PI / 180.0f * cfg.ZCNGF(I) + cfg.ZCNGA(I);
            DRF(I) = D;
        }
    }
    // Waves steeper than the limit are rare: a vector pass looks for one.
    i32 steep = 0;
    for (int I = 1; I <= NX + 1; ++I) steep |= HRF(I) / (1.56f * (TRF(I) * TRF(I))) > 0.142f ? 1 : 0;
    for (int I = 1; steep != 0 && I <= NX + 1; ++I) {
        const r32 L0 = 1.56f * (TRF(I) * TRF(I));
        if (HRF(I) / L0 > 0.142f) {
            HRF(I) = 0.142f * L0;
            if (cfg.IPRWARN == 1 || IWARNW == 0) {
                textio::Sink& prt = print_file();
                textio::list(prt) << "WARNING. UNPHYSICAL DEEPWATER WAVE STEEPNESS.";
                textio::list(prt) << " WAVE HEIGHT REDUCED TO MATCH HZ/LZ = 0.142";
                textio::list(prt) << " GIVING HZ = " << HRF(I) / cfg.FLEN;
                textio::list(prt);
                if (IWARNW == 0) IWARNW = 1;
                if (IWARNW == -1) IWARNW = 2;
            }
        }
    }
    // The offshore wave of the component is that of the last wall.
    const int last = NX + 1;
    T = TRF(last);
    HZ = HRF(last);
    ZZDEG = ZRF(last) * 180.0f / PI;
    ZZDEGROTBACK = (ZRFPRTOUT(last) * PI / 180.0f * cfg.ZCNGF(last) + cfg.ZCNGA(last)) * 180.0f / PI;
    return cycled;
}

}  // namespace shorvex
