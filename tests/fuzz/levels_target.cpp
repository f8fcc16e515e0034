// The water-level file reader: the input is the water-level file, with as
// many records as it has lines.
#include <algorithm>
#include <string_view>

#include "input/forcing.hpp"
#include "tests/fuzz/harness.hpp"
#include "textio/streams.hpp"

namespace shorvex::fuzz {

int fuzz_input(std::string_view data) {
    reset_state();
    write_file("levels.dat", data);
    a2cfg.FLEN = 1.0f;
    a2cfg.DT = 1.0f;
    a2cfg.U_WL = 3;
    a2cfg.DWLFIL = "levels.dat";
    a2dwl.NWL = std::min(count_lines(data), water_level_capacity());
    if (!textio::open_unit(textio::Role::WaterLevel, 3, "levels.dat")) return 0;
    i32 IERR = 0;
    GETWLIN(IERR);
    return 0;
}

}  // namespace shorvex::fuzz
