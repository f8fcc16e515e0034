// The set-up phases of one realisation, in the order the realisation runs
// them, from the reset to the entry of the time loop.
#pragma once

#include <initializer_list>
#include <span>
#include <string_view>

#include "driver/state.hpp"
#include "textio/streams.hpp"

namespace shorvex {

// Fatal set-up check: each line to the print file as a list-directed line,
// then the error stop with the summary.
[[noreturn]] void setup_fatal(std::initializer_list<std::string_view> lines, std::string_view summary);
// Set-up warning: the lines to the print file, then an empty line.
void setup_warning(std::initializer_list<std::string_view> lines);

// Reads the values of cells 1..n of a cell value file whose four header
// records have been consumed, ten values to a line, from the first cell
// `first`.  A value line is one read: a line with more values gives its first
// ten, a line with fewer continues on the next.  Returns false when the file
// ends before the last value.
bool read_cell_values(textio::Stream& s, int n, int first, std::span<float> out);
bool read_cell_values(textio::Stream& s, int n, int first, std::span<double> out);

// The cell-spacing file of a variable grid, opened (the other inputs are
// opened as the configuration names them).
void open_cell_spacing_file();

// The cell-spacing, initial-shoreline and regional-contour files: DX, XCOORD,
// Y and YREG in metres; with a regional contour as offshore contour, YOFF.
void read_cell_files();

// Regional-contour angle per cell, smoothed by the configured rule.
void regional_angles();

// Water levels (and in release 1.1 tidal currents), the breakwater areas, the
// wave record interval, station depths in metres and breakwater mean depths.
// Returns false when release 1.1 found too few tidal-current points: the
// realisation then goes straight to its post-loop outputs.
bool forcing_setup();

// The print-file and console banners and the echo of the input.
void banner_and_echo();

// Groin, breakwater and tip positions relative to the regional contour.
void structures_relative_to_contour();

// The result files: opened, with their headers; the run-time record layouts.
void open_result_files();
void build_record_formats();

// Boundary groin flags and first groin codes.
void boundary_flags_and_groin_codes();

// Working shoreline, seawall line, profile factor, wave windows, initial
// shoreline print, first transport coefficient and the flux factor.
void shoreline_setup();

// Time step against the intervals, fill and bypass schedules.
void setup_checks();

// Budget cells within cells 1..N and flux arrows within walls 1..N+1, or a
// fatal stop naming the first that is not.
void check_budget_lists();

// Breakwater line and stretches, groin relations, tip types, first burial
// states, breakwater middle cells.
void structure_tables();

// Profile scale factor of the equilibrium profile for a grain size in mm.
r32 profile_factor(r32 d50);

}  // namespace shorvex
