// The beach-face slope file and the cross-shore switch file: the input serves
// as both, read at start-up by a control file that asks for them, and the
// slopes are then checked for a grid of 50 cells.
#include <string_view>

#include "extension/extension.hpp"
#include "tests/fuzz/harness.hpp"

namespace shorvex::fuzz {

int fuzz_input(std::string_view data) {
    reset_extension_groups();
    write_file("slope_x.dat", data);
    write_file("icrosstran_x.dat", data);
    write_file("run.cntmcxsh",
               "TURNOFF_MONTECARLO T\nINCLUDE_XSHORE_SED T\nCHANGE_BEACHFACE_SLOPE T\n"
               "CROSS-SHORE_DOMAIN_VARYING T\nBEACHFACE_SLOPE 999\n");
    INPUT_WAVEMAKER_PARAMETERS(EXT_N1, EXT_N2, "run.cntmcxsh");
    restore_extension_start_state();
    check_beachface_slopes(50, U_SKEW.TAN_PHI);
    return 0;
}

}  // namespace shorvex::fuzz
