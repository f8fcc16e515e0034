// The print file, the run's log.  Before the configuration names it (or in a
// run without one) its lines have nowhere to go and are dropped.
#pragma once

#include "textio/streams.hpp"

namespace shorvex {

textio::Sink& print_file();

// The print file and the console: the lines of a stop that the run reports
// at its end (the stop flag), which the user must see wherever they look.
textio::Sink& print_file_and_console();

}  // namespace shorvex
