// The time loop of a realisation run in this process, a stretch at a time,
// so that a test can look at the state between steps or change it.
#pragma once

namespace shorvex::testing {

// What a realisation does between its last set-up phase and the loop: the
// anniversary latch and the transmission evaluation count start anew.
void enter_time_loop();

// Runs the loop from the current step on through step `last` (or to the
// planned end of the run, whichever comes first), its console kept quiet.
// The last step run is treated as the last step of the run.
void run_to_step(int last);

}  // namespace shorvex::testing
