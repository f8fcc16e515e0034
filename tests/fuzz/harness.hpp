// What every fuzz target shares.
//
// A target is one source file that defines fuzz_input(): it hands one input
// to one reader.  The harness runs it in one of two ways:
//   - under libFuzzer (build option SHORVEX_FUZZ, clang), in process, for as
//     long as scripts/fuzz says;
//   - as a plain program that runs every file of the folders it is given once,
//     each in a child process of its own (the test build runs it over the
//     seed corpus and the saved reproducers).
//
// Every input runs in a scratch folder that is empty at its start, with the
// shared model state as at program start.  The readers end the process on bad
// input by design; the harness takes over that end, so a clean stop with
// status 0, 1 or 2 is an ordinary end of an input.  A crash, a sanitizer
// report, a stop with another status, an input that uses more than a minute
// of CPU time or one that waits on something (uses no CPU time) for two
// minutes is a finding; the limits hold CPU time, not elapsed time, so that a
// busy machine makes no finding (see Limits in harness.cpp).
#pragma once

#include <string_view>

namespace shorvex::fuzz {

// Defined by each target.  Returns 0, or -1 for an input the target does not
// take (libFuzzer then keeps it out of the corpus).
int fuzz_input(std::string_view data);

// Writes the bytes to a file of the scratch folder.
void write_file(const char* name, std::string_view data);

// The number of lines of a text: its line ends, and one more for a last line
// without one.
int count_lines(std::string_view data);

// Whether every file name the input could give stays in the scratch folder:
// no absolute name, no climbing out.  A name is a piece of the input, so an
// input passes only when none of its slashes can start a name (each follows
// a character of a plain name) and it holds no "..".
bool names_stay_here(std::string_view data);

}  // namespace shorvex::fuzz
