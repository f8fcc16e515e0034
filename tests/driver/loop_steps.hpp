// The time loop of a realisation run in this process, a stretch at a time,
// so that a test can look at the state between steps or change it.
#pragma once

#include <cstdint>
#include <functional>

namespace shorvex::testing {

// What a realisation does between its last set-up phase and the loop: the
// anniversary latch and the transmission evaluation count start anew.
void enter_time_loop();

// Runs the loop from the current step on through step `last` (or to the
// planned end of the run, whichever comes first), its console kept quiet.
// A run with the adaptive step ends only at its end date.
// Step `last` is treated as the last step of the run: it writes the
// last-step reports and ends a period of the transport sums.
void run_to_step(std::int64_t last);

// The same a step at a time, calling after_step() after every step (inside
// the quiet console: it should record what it looks at, not report it).
void run_each_step(std::int64_t last, const std::function<void()>& after_step);

}  // namespace shorvex::testing
