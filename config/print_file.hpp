// The print file, the run's log.  Before the configuration names it (or in a
// run without one) its lines have nowhere to go and are dropped.
#pragma once

#include "textio/streams.hpp"

namespace shorvex {

textio::Sink& print_file();

}  // namespace shorvex
