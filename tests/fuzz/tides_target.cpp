// The tidal-current file reader: two stations read the input as their
// tidal-current file, with as many records as it has lines.
#include <algorithm>
#include <string_view>

#include "input/forcing.hpp"
#include "tests/fuzz/harness.hpp"
#include "textio/streams.hpp"

namespace shorvex::fuzz {

int fuzz_input(std::string_view data) {
    reset_state();
    write_file("tide.dat", data);
    a2cfg.DT = 0.5f;
    a2cfg.TIDFIL = "tide.dat";
    a2spd.NX = 10;
    for (int I = 1; I <= 10; ++I) a2spd.XCOORD(I) = 50.0f * static_cast<r32>(I);
    a2tid.NTIDSTA = 2;
    a2tid.ITIDSTA(1) = 1;
    a2tid.ITIDSTA(2) = 6;
    a2tid.NTID = std::min(count_lines(data), MAXTIDREC);
    for (int k = 1; k <= 2; ++k) {
        if (!textio::open_unit(textio::Role::TidalCurrent, 600 + k, "tide.dat")) return 0;
    }
    i32 WALLS = 0;
    i32 IERR = 0;
    GETTIDIN(WALLS, IERR);
    return 0;
}

}  // namespace shorvex::fuzz
