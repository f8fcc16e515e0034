// The full model's control file: the input is read as the control file, then
// start-up runs on what it set (the slope and switch files are absent), and
// the driver's refusal of a run that would compute nothing.
#include <string_view>

#include "extension/extension.hpp"
#include "tests/fuzz/harness.hpp"

namespace shorvex::fuzz {

int fuzz_input(std::string_view data) {
    reset_extension_groups();
    write_file("run.cntmcxsh", data);
    INPUT_WAVEMAKER_PARAMETERS(EXT_N1, EXT_N2, "run.cntmcxsh");
    check_monte_carlo_run();
    return 0;
}

}  // namespace shorvex::fuzz
