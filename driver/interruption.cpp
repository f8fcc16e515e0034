// SIGINT and SIGTERM: the run stops between two time steps, so that every
// record is whole, says so, and ends with the shell's status for the signal.
#include <csignal>

#include "config/print_file.hpp"
#include "driver/run.hpp"
#include "state/groups.hpp"
#include "textio/fields.hpp"
#include "textio/streams.hpp"

namespace shorvex {

namespace {

volatile std::sig_atomic_t pending_signal = 0;
i32 last_completed_date = 0;

extern "C" void note_signal(int signal) { pending_signal = signal; }

}  // namespace

void catch_interruptions() {
    pending_signal = 0;
    last_completed_date = 0;
    struct sigaction action {};
    action.sa_handler = note_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

void step_completed() {
    last_completed_date = a2cfg.DATE;
    if (pending_signal != 0) stop_if_interrupted();
}

void stop_if_interrupted() {
    const int signal = pending_signal;
    if (signal == 0) return;
    textio::Record line;
    if (last_completed_date == 0) {
        line.a(" run interrupted before the first time step");
    } else {
        line.a(" run interrupted after the time step of ").i(8, last_completed_date);
    }
    for (textio::Sink* sink : {&textio::console(), &print_file()}) sink->put_record(line.str());
    textio::stop_run(128 + signal);
}

}  // namespace shorvex
