// The program: command line, realisations, end of the run.
#pragma once

namespace shorvex {

// Runs the model for the command line of either program; the entry point
// sets the release switch first.  Returns the exit status of a normal end.
int run_model(int argc, const char* const* argv);

}  // namespace shorvex
