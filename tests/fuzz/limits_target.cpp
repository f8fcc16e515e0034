// A target for the harness's own limits, not for a reader: the input "spin"
// computes without end (up to 30 s of CPU time), "wait" waits without
// computing (up to 10 minutes), anything else ends at once.  Both bounds are
// far past the limits the test gives, so that a harness that no longer
// enforces a limit lets the input end cleanly and fails the test instead of
// hanging it.
#include <chrono>
#include <ctime>
#include <string_view>
#include <thread>

#include "tests/fuzz/harness.hpp"

namespace shorvex::fuzz {

int fuzz_input(std::string_view data) {
    if (data.starts_with("spin")) {
        volatile unsigned long sum = 0;
        while (std::clock() < 30 * CLOCKS_PER_SEC) {
            for (int i = 0; i < 1000000; ++i) sum = sum + static_cast<unsigned long>(i);
        }
    } else if (data.starts_with("wait")) {
        std::this_thread::sleep_for(std::chrono::minutes(10));
    }
    return 0;
}

}  // namespace shorvex::fuzz
