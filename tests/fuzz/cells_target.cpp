// The cell value files: the input is the cell-spacing file of a variable grid,
// the initial shoreline and the regional contour of a 25-cell coast (three
// files of the same content, each open in its own role), read as the driver
// reads them at set-up.
#include <string_view>

#include "driver/setup.hpp"
#include "tests/fuzz/harness.hpp"
#include "textio/streams.hpp"

namespace shorvex::fuzz {

int fuzz_input(std::string_view data) {
    using textio::Role;
    reset_state();
    reset_driver_state();
    write_file("dx.dat", data);
    write_file("shore.dat", data);
    write_file("contour.dat", data);
    auto& cfg = a2cfg;
    auto& spd = a2spd;
    cfg.U_PRT = 2;
    cfg.U_DX = 6;
    cfg.U_SHOINI = 4;
    cfg.FLEN = 0.3048f;
    cfg.IREG = 1;
    cfg.DXFIL = "dx.dat";
    spd.NX = 25;
    a2dim.NCELL = 25;
    spd.ISSTART = 1;
    spd.DX(1) = -1.0f;
    if (!textio::open_unit(Role::Print, 2, "run.prt")) return 0;
    if (!textio::open_unit(Role::InitialShoreline, 4, "shore.dat")) return 0;
    if (!textio::open_unit(Role::RegionalContour, regional_contour_unit(), "contour.dat")) return 0;
    read_cell_files();
    regional_angles();
    return 0;
}

}  // namespace shorvex::fuzz
