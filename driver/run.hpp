// The program: command line, realisations, end of the run.
#pragma once

namespace shorvex {

// Runs the model for the command line of either program; the entry point
// sets the release switch first.  Returns the exit status of a normal end.
int run_model(int argc, const char* const* argv);

// Sets up the process first thing (see textio::start_process).  SIGINT,
// SIGTERM and SIGHUP only mark the run as interrupted; it stops at the next of
// the checks below, or at once when it waits on a file, with a line "run
// interrupted" and the date of the last completed time step, on the console
// and in the print file, and the exit status 130 (SIGINT), 143 (SIGTERM) or
// 129 (SIGHUP), after closing every file.
void catch_interruptions();
// The end of every time step: notes its date, then checks.
void step_completed();
// Between realisations and before the run reports its completion.
void stop_if_interrupted();

}  // namespace shorvex
