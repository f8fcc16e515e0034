// Runs input preparation on a configuration in a child process and dumps the
// state and the driver's variables it filled ("in.NTS = 2928").
#pragma once

#include <string>

#include "input/input.hpp"
#include "tests/config/cfgdump.hpp"

namespace shorvex::testing {

ConfigRun run_input(const std::string& config);

// A complete configuration of a 100-cell beach in metres; `extra` lines are
// appended (a later line of a scalar key wins).
std::string beach_config(const std::string& extra = "");

// The console lines of a fatal input error: each text after one blank, then
// the 80-column error line with the first text as its summary.
std::string fatal_console(std::initializer_list<std::string> texts);

// The same for a check whose third line gives the limit it exceeded.
std::string fatal_console_limit(const std::string& line1, const std::string& line2, int limit);

// Whether a console text ends with the given lines.
inline bool ends_with(const std::string& s, const std::string& tail) { return s.ends_with(tail); }

}  // namespace shorvex::testing
