// The time-varying forcing: offshore wave records on every cell wall, the
// water-level series and the tidal-current series.
#pragma once

#include <cstdint>
#include <span>

#include "input/exact_hours.hpp"
#include "state/groups.hpp"
#include "textio/listin.hpp"
#include "textio/streams.hpp"

namespace shorvex {

// The wave of the current wave interval on walls 1..NX+1: every station's
// record (read from its wave file, or drawn in Monte Carlo wave mode) is
// cleaned, interpolated along the coast, turned into the model's angle with
// the change factors and capped at a deep-water steepness of 0.142.  T, HZ,
// ZZDEG and ZZDEGROTBACK receive the values of wall NX+1.
//
// Returns true when a dated wave file ran out in this call and was read again
// from its first record at or after the start date (the driver reports that).
bool WAVIN(WallArray& HRF, WallArray& TRF, WallArray& DRF, WallArray& ZRF, r32& T, r32& HZ, r32& ZZDEG,
           i32& IWARNW, i32 NX, const WallArray& XCOORD, WallArray& ZRFPRTOUT, r32& ZZDEGROTBACK,
           const WallArray& YREGANG, i32 DATUT);

// The cell of every wave station, and of every further WAVEID line up to the
// first cell 0, must lie on walls 1..NX+1; otherwise the run stops with
// console lines naming the station.  The regional angles check it before they
// take blocks from the stations, the set-up before any output is written
// (check_wave_input), and WAVIN at every wave record.
void check_station_cells(int NX);

// At set-up, before any output is written, what the run's wave input will
// meet: the count and the cells of the stations, as above; a station's file
// of the other form than the last WAVEID line gives, whether the run reads
// the files or draws random waves; and, in a run that reads its waves, every
// record of a station's wave file that the run will read, read with the
// run's own reader: the first record of a constant file (which the run
// rewinds before every read); `reads` records at or after the start date of
// a dated file, or its every record when the run would read the file to its
// end, the file given back at its start.  A failure stops the run as the
// run's own read would, a value that cannot be read naming its line.  Every
// station's dated file must hold the record count, as the last WAVEID line's
// file does (read_wave_dates); one whose first two records give another
// record interval than the last WAVEID line's file (whose dates the forcing
// set-up has read) stops the run naming both files.
void check_wave_input(int NX, std::int64_t reads);

// The date and clock time of the next record of a dated wave file, read a
// line a record as the run reads it: the line must hold the record's five
// values (the other three are counted, not read), so that a record cut over
// two lines is refused at its short line.
textio::ReadResult read_wave_date(textio::Stream& s, i32& date, i16& time);

// The dates and clock times of the first `count` records of a dated wave
// file, read from its start a record a line with read_wave_date; a run that
// draws random waves reads only the date and the clock time of each line.
// The first dates.size() of them are stored (times alike); a record that a
// slash ends early keeps the date and time of the record before.  A file of
// fewer records stops the run with status 2 naming it (" Cannot read file
// west.wav: end of file: the record count 2920 of WAVEID exceeds the 1000
// records found"), a value that cannot be read naming its line.  The file is
// given back at its start.
void read_wave_dates(textio::Stream& s, i32 count, std::span<i32> dates, std::span<i16> times);

// At input preparation: the WAVEID lines against "NUMWAVES".  The run stops,
// with console lines naming the line, when the record count of the dated
// files (that of the last line) is 1 or when fewer lines than stations are
// given; a line beyond the stations is named in a warning on the console and
// in the print file, and the run goes on without its waves.
void check_wave_lines();

// At set-up: the depth of every wave station that has a WAVEID line must be
// above zero (waves are carried from it to breaking); otherwise the run stops
// with console lines naming the station.
void check_station_depths();

// Monte Carlo wave mode: while a drawing routine is set and the switch
// MONTECARLO is on, WAVIN draws every station's record with it instead of
// reading the wave files, and writes each draw to the wave log.  Release 1.1
// never draws.
using RandomWaveDraw = void (*)(r32& H, r32& T, r32& A);
void set_random_waves(RandomWaveDraw draw, textio::Sink* log);

// Reads the water-level series, converts it to metres and derives and checks
// its record interval.  Every failure stops the run; the result is true.
bool GETWLIN(i32& IERR);

// Reads the tidal-current series of every station and interpolates each record
// onto walls 1..N+1 (TMPTIDE, sized to the run).  WALLS receives the number of
// walls filled, N+1.  Every failure stops the run; the result is true.
bool GETTIDIN(i32& WALLS, i32& IERR);

// The tidal current of a wall for a record of the series; zero past its end.
r32 tidal_current(int wall, int record);

// Record interval in steps: the exact count where the interval is a whole
// multiple of a step of `dt` (both read as exact lengths), otherwise the
// nearest whole number to interval / DT; at least 1, since it serves as a
// divisor.
i64 interval_steps(r32 interval, r32 dt);
// The same for lengths already read: `interval` and `step` are the exact
// lengths of `interval_value` and `dt`.
i64 interval_steps(const Hours& interval, r32 interval_value, const Hours& step, r32 dt);


// Reference depth per wall from equally spaced stations (a mode nothing turns
// on: the driver uses the station depths as they are).
void DEPIN(WallArray& DRF, i32 ISM, i32 IS, i32 LSTOP, i32 ISTASP, i32 NCELL, r32 FLEN);

// An empty routine that nothing calls.
void GETWVIN();

}  // namespace shorvex
