// The three stages of input preparation and their shared way of failing.
#pragma once

#include <initializer_list>
#include <string_view>

#include "input/input.hpp"

namespace shorvex::input_detail {

// Writes each line to the console as a list-directed line, then stops the run
// through the error stop with the first line as the summary.
[[noreturn]] void fatal(std::initializer_list<std::string_view> lines);

// The same, with a last line " MAXIMUM NUMBER IS " followed by the limit.
[[noreturn]] void fatal_limit(std::string_view line1, std::string_view line2, i32 limit);

// Lines written to the console; the run goes on.
void warn(std::initializer_list<std::string_view> lines);

// Lines written to the print file and the console: a warning the user must
// find with the results.  The run goes on.
void warn_in_print_file(std::initializer_list<std::string_view> lines);

// Stage 1 returns the run length in steps before rounding (the day count
// times the steps per day, or the step count).
r32 prepare_run_control(InputArgs& a);
void prepare_groins_and_breakwaters(InputArgs& a);
void prepare_ends_tips_and_fills(InputArgs& a, r32 run_steps);
// Print dates, bypassing and dredging dates given as dates must be days of
// the calendar (the fill dates are checked with the fills).
void refuse_impossible_event_dates();

}  // namespace shorvex::input_detail
