#include "tests/driver/loop_steps.hpp"

#include <algorithm>

#include "driver/loop.hpp"
#include "tests/driver/driver_harness.hpp"

namespace shorvex::testing {

void enter_time_loop() {
    drv.ANNIVLATCH = 1;
    drv.NTRANSEVAL = 0;
}

void run_to_step(int last) {
    const i32 planned = drv.in.NTS;
    if (drv.NS >= std::min(last, planned)) return;
    drv.in.NTS = std::min(last, planned);
    {
        ConsoleCapture quiet;
        run_time_loop();
    }
    drv.in.NTS = planned;
}

}  // namespace shorvex::testing
