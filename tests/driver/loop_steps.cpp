/*
 * Runs the driver's time loop in stretches by lowering the planned step count drv.in.NTS to a
 * target step, calling run_time_loop, and then restoring the plan; run_each_step repeats this one
 * step at a time.
 */
#include "tests/driver/loop_steps.hpp"

#include <algorithm>

#include "driver/loop.hpp"
#include "tests/driver/driver_harness.hpp"

namespace shorvex::testing {

void enter_time_loop() {
    drv.NTRANSEVAL = 0;
}

namespace {
void loop_through(i64 last) {
    const i64 planned = drv.in.NTS;
    if (drv.NS >= std::min(last, planned)) return;
    drv.in.NTS = std::min(last, planned);
    run_time_loop();
    // Restoring the plan lets a later call carry the loop on past `last`.
    drv.in.NTS = planned;
}
}  // namespace

void run_to_step(i64 last) {
    ConsoleCapture quiet;
    loop_through(last);
}

void run_each_step(i64 last, const std::function<void()>& after_step) {
    ConsoleCapture quiet;
    while (drv.NS < std::min(last, drv.in.NTS) && a2err.IERR != 1) {
        loop_through(drv.NS + 1);
        after_step();
    }
}

}  // namespace shorvex::testing
