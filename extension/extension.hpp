// The full model's extension: the control file and the start-up that fills
// the extension's data groups (state/extension.hpp), the random-number stream,
// random waves and beach fills of random width.
#pragma once

#include <string>
#include <string_view>

#include "shoreline/shoreline.hpp"
#include "state/extension.hpp"

namespace shorvex {

// ---------------------------------------------------------------------------
// Units of the extension's files (role textio::Role::Extension, except the
// control file, which is textio::Role::Control).
inline constexpr int CONTROL_UNIT = 9;          // the control file, while it is read
inline constexpr int EXT_INPUT_UNIT = 999;      // slope and switch files in turn (then the wave log)
inline constexpr int FILL_LOG_UNIT = 99;        // "Randsample_Yadd.dat", never closed
inline constexpr int FINAL_SHORELINE_UNIT = 945;  // "finalshoreline.dat"
inline constexpr int SEAWARD_MOST_UNIT = 946;     // "seawardMOST.dat"
inline constexpr int LANDWARD_MOST_UNIT = 947;    // "landwardMOST.dat"
// The wave log "Wave_inputs.dat" is unit PARAMETERS_FOR_MAKING_RANDOM_WAVES.IUNIT_WAVES.

// ---------------------------------------------------------------------------
// Control file

// The control file's name: the configuration file's name (trailing blanks
// ignored) up to and including the first dot of its last path component,
// directory kept, followed by "cntmcxsh"; empty when that component has no
// dot.
std::string control_file_name(std::string_view SHVFILE);
// The same name, also written to the console as a line of its own.
void CREATE_CNTMCXSH_FILENAME(std::string_view SHVFILE, std::string& CNTMCXSH_FILE);

// Reads the control file into the extension's data groups (the last
// occurrence of a keyword stands) and reports on the console.  Returns only
// after a complete reading with WAVE_PDF 1 or 2; a missing file, a value that
// cannot be read and any other WAVE_PDF end the process (status 1; 2 when the
// file exists but cannot be opened).
void READ_CNTMCXSH_DATAFILE(std::string_view FILENAME);

// ---------------------------------------------------------------------------
// Start-up

// Once per execution, before the first realisation: reads the control file,
// converts the rates, allocates and presets the extension's arrays, reads the
// beach-face slope and cross-shore switch files, derives the Weibull constants
// and the Monte Carlo switches, opens the Monte Carlo logs and shoreline
// files, connects the random waves to the wave input when they are on, and
// reports the settings on the console.  The driver passes 4001 and 4000; the
// arrays always hold 4001 walls and 4000 cells, and N1 bounds the values read
// from the slope and switch files.
void INPUT_WAVEMAKER_PARAMETERS(i32 N1, i32 N2, std::string_view FILENAME);

// After start-up, before the first realisation: a run that would compute
// nothing is refused (status 1, console lines naming the keywords): random
// waves whose MEAN_WAVEHEIGHT is not above 0 make every step calm, and a
// count NRUNS_MONTECARLO below 1 of a run with random waves or random fills
// runs no realisation.  Without either the run is one realisation whatever
// the count says.  Random waves are also refused when a drawn height or
// direction could be no finite number: MEAN_WAVEHEIGHT times the largest
// Rayleigh factor, or MEAN_ANGLE plus or minus 6 STD_ANGLE, beyond single
// precision; and when no number of the uniform stream gives a height above 0
// within MIN_WAVEHEIGHT to MAX_WAVEHEIGHT.
void check_monte_carlo_run();

// At the start of every realisation: T_SLR and the carried rise back to 0, the beach-face slopes
// back to those of start-up, the cross-shore fluxes back to 0 and no fill log
// line held, so that realisations differ only in their random draws.
void restore_extension_start_state();

// Sizes the Monte Carlo shoreline arrays to the grid, once, in the first
// realisation of a random-wave run.
void ALLOCATE_SHORELINE_VARIABLES_FOR_MC(i32 NX);

// At the set-up of every realisation, once the grid of N cells is known and
// before anything divides by a slope: with cross-shore transport or a changing
// slope on, a slope file with fewer values than cells, or a slope of a cell
// that is not above 0 or equals TAN_PHI (the friction slope of the cross-shore
// flux), stops the run with a line naming the file or the cell (status 1).
void check_beachface_slopes(i32 N, r64 TAN_PHI);

// ---------------------------------------------------------------------------
// Random numbers: one process-wide stream that is never seeded; every
// execution draws the same sequence and each realisation continues it.

// The uniform stream gives the numbers K / kUniformModulus, K = 0 to
// kUniformModulus - 1, and no others.
inline constexpr i32 kUniformModulus = 32767;  // 2^15 - 1

// The state of the uniform stream: a lag table of 17 integers below 32767 and
// two cursors.
struct UniformStream {
    Arr<i32, 17> M{{30788, 23052, 2053, 19346, 10646, 19427, 23975, 19049, 10949, 19693, 29746, 26748, 2796, 23890,
                    29168, 31924, 16499}};
    i32 first = 5;
    i32 second = 17;

    // One step: the next number of the stream, 0 <= u < 1.
    r32 next();
};

// The process-wide stream (tests look at it and set it back; the model never does).
UniformStream& uniform_stream();

// The next uniform number of the stream.  The model always passes the seed 0;
// any seed continues the stream.
r32 UNI(i32 JSEED);

// MEAN + SD * (sum of 12 uniforms - 6), in single precision: 12 steps.
r32 RANDGS(r32 MEAN, r32 SD, i32 JSEED);

// The sum of 12 uniforms less 6 lies within -6 to 6.
inline constexpr r32 RANDGS_SPAN = 6.0f;

// ---------------------------------------------------------------------------
// Random waves

// A height over the mean height from the narrow-band (Rayleigh) distribution; one step.
r32 RAYLEIGH(i32 JSEED);

// A height over the mean height from the wide-band distribution (Rayleigh body
// below the tail probability PX, Weibull tail above it), into X; one step.
void WDBAND(i32 JSEED, r32 CW, r32 PX, r32 A0, r32 B0, r32 K0, r32 PI, r32& X);

// One random wave: a height within [MIN_WAVEHEIGHT, MAX_WAVEHEIGHT] (at most
// 100 draws, else the run stops with "Fail to make wave height", status 1),
// a direction with one redraw beyond MAX_WAVEANGLE, and the period 5 sqrt(H)
// (0 for a height that is not positive).
void MAKE_RANDOM_WAVE(r32& HIN, r32& TIN, r32& AIN);

// The start-up check of check_monte_carlo_run on the random-wave values (the
// finite draws and the window of heights): a console line naming the keyword,
// then status 1.
void check_random_wave_values();

// Hands MAKE_RANDOM_WAVE and the wave log to the wave input when MONTECARLO is
// on, and takes them back otherwise (start-up does this).
void connect_random_waves();

// ---------------------------------------------------------------------------
// Random beach fills

// At set-up, once the advance per step YADD of every fill is known, with
// random fills on: a fill whose drawn advance (YADD plus a deviation of up to
// 6 YADD STDRATE_BEACHFILL_WIDTH) could be no finite number stops the run
// (status 1, a console line naming the fill and the keyword).
void check_random_fill_widths(const Arr<r32, MAXSTRUCT>& YADD, i32 NBF);

// The `extra` of place_fills with random widths: every active fill draws one
// perturbation of its advance YADD, RANDGS(0, YADD * STDRATE_BEACHFILL_WIDTH),
// which place_fills adds to the advance of each of its cells in this step
// (the volume booked stays that of the nominal advance).  Its log line (the
// schedule clock NUM, YADD, the perturbation and their sum) is held until
// the end of the step: a step whose length the adaptive step changes takes
// its fills back and places them again, and the log lists only what stayed
// placed.
r32 draw_held_fill_perturbation(int k, i64 NUM, r32 YADD);
// Fill k's placement in the step in hand was taken back: its line goes.
void drop_held_fill_line(int k);
// At the end of a step: the lines of its placements, in the order of the
// fills, on the fill log.
void write_held_fill_lines();
// At the start of a realisation: no line of an earlier one is held.
void drop_held_fill_lines();

}  // namespace shorvex
