// The configuration reader: reads the keyword configuration file of a run
// into the shared model state and opens the data files it names.
#pragma once

#include <string>
#include <string_view>

#include "state/groups.hpp"

namespace shorvex {

// The driver's adaptive-time-step settings, written by the reader.
struct AdaptiveStepArgs {
    i32 DTADAPT = 0;
    r64 DTMIN = 0.0;
    r32 DTMAX = 0.0f;
    i64 NSTABDT = 0;
    r32 NSTABDTMIN = 0.0f;
    r32 STABMIN = 0.0f;
    r32 STABMAX = 0.0f;
    // The step the configuration gives, before any change: schedules in step
    // numbers count steps of it (set by input preparation).
    r32 DTCFG = 0.0f;
};

// The cells and flux arrows of the sediment-budget report.
struct BudgetArgs {
    i32 NVOXAV = 0;
    Arr<i32, MAXVOXA> IVOXAV1;
    Arr<i32, MAXVOXA> IVOXAV2;
    i32 NVOXAQ = 0;
    Arr<i32, MAXVOXA> IVOXAQ1;
    Arr<i32, MAXVOXA> IVOXAQ2;
};

// Reads the configuration file CFGFIL: start-of-reading defaults, every line
// of the file, then the completion (groin order, required content, alongshore
// expansion, unit switches, date and interval checks).  Returns true when all
// of it passed, false only when diffracting groins have no tip depth (after a
// console notice).  Every other failure ends the run through the error stop.
bool GETCFG(std::string_view CFGFIL, AdaptiveStepArgs& step, BudgetArgs& budget);

// Stops the run as invalid data, naming the line, at the first DREDV line of
// the latest reading whose volume per time step, with the run's time step, is
// beyond the range of numbers.  It is called once the time step has passed
// every check of its own, so that a time step the run refuses is refused as
// itself, whatever dredging lines stand before or after its line.
void refuse_overflowing_dredging();

// The input file a line of a configuration file names, as the reader takes
// the name from it (key, value, quotes, the place of the name among the
// values of its key), or "" for a line that names none or that the reader
// refuses before opening it.  Files the run writes are no input.
std::string input_file_named(std::string_view line);

}  // namespace shorvex
