// SIGINT, SIGTERM and SIGHUP: the run stops between two time steps, so that
// every record is whole, or at once when it waits on a file; it says so and
// ends with the shell's status for the signal.
#include "driver/run.hpp"
#include "state/groups.hpp"
#include "textio/fields.hpp"
#include "textio/process.hpp"

namespace shorvex {

namespace {

i32 last_completed_date = 0;

}  // namespace

void catch_interruptions() {
    textio::start_process();
    last_completed_date = 0;
    textio::set_interruption_handler(stop_if_interrupted);
}

void step_completed() {
    last_completed_date = a2cfg.DATE;
    if (textio::interrupting_signal() != 0) stop_if_interrupted();
}

void stop_if_interrupted() {
    const int signal = textio::interrupting_signal();
    if (signal == 0) return;
    textio::Record line;
    if (last_completed_date == 0) {
        line.a(" run interrupted before the first time step");
    } else {
        line.a(" run interrupted after the time step of ").i(8, last_completed_date);
    }
    textio::stopping_line(line.str());
    textio::stop_run(128 + signal);
}

}  // namespace shorvex
