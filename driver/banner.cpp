// The banner of the print file and the console, and the echo of the input in
// the user's units.
#include "config/print_file.hpp"
#include "driver/setup.hpp"
#include "state/structure_codes.hpp"
#include "textio/fields.hpp"
#include "textio/listout.hpp"

namespace shorvex {

namespace {

using textio::list;

// Prints values(from) through values(to), ten integer fields of the given width to a line;
// write_table counts from 1, so i maps to from + i - 1 (from 2, to 5 prints values(2) to
// values(5), four fields).
void int_table(textio::Sink& out, int from, int to, int width, const auto& values) {
    textio::write_table(out, to - from + 1, 10,
                        [&](int i) { return textio::field_i(width, values(from + i - 1)); });
}

// Prints value(1) through value(n), ten to a line, each in a field 11 wide with 3 decimals.
void real_table(textio::Sink& out, int n, const auto& value) {
    textio::write_table(out, n, 10, [&](int i) { return textio::field_f(11, 3, value(i)); });
}

// Both banners pick their version and executable lines by is_v1; the print-file block opens with a
// form feed so it starts a new page.
void banners() {
    textio::Sink& prt = print_file();
    textio::Sink& con = textio::console();
    const bool v1 = is_v1();

    list(prt) << "\f";
    for (int k = 0; k < 4; ++k) list(prt);
    list(prt) << "                             +---------+";
    list(prt) << "                             | Shorvex |";
    list(prt) << "                             +---------+";
    list(prt) << (v1 ? "                 Version 1.1 release 6, JAN 2015"
                     : "                 Version 2.0 release 1, Sept 2020");
    list(prt) << (v1 ? "                         shorvex_v1.exe       " : "                shorvex_xmc.exe       ");
    for (int k = 0; k < 3; ++k) list(prt);

    for (int k = 0; k < 2; ++k) list(con);
    list(con) << "+-------------------------------------+";
    list(con) << "              Shorvex                  ";
    list(con) << "+-------------------------------------+";
    list(con) << (v1 ? "     Version 1.1 release 7, DEC 2018" : "     Version 2.0 release 1, SEPT 2020");
    list(con) << (v1 ? "             shorvex_v1.exe          " : "             shorvex_xmc.exe          ");
    for (int k = 0; k < 2; ++k) list(con);
}

// Lengths are held in metres and divided by FLEN here, so the echo shows them in the units the
// user typed.
void echo() {
    textio::Sink& prt = print_file();
    const auto& cfg = a2cfg;
    const auto& spd = a2spd;
    const auto& in = drv.in;
    const r32 FLEN = cfg.FLEN;
    const int N = spd.NX;

    textio::Record title;
    // The substring keeps the first four characters, " RUN", so the line reads " RUN" and a blank
    // before the title, which is put in a field of 70.
    title.a(" ").a(std::string_view(" RUN: ").substr(0, 4)).a(" ").a(70, cfg.TITLE.view());
    title.write_to(prt);
    list(prt);
    list(prt);

    // Only IUNITSYS 1 or 2 prints a units line; any other value prints none.
    if (cfg.IUNITSYS == 1) list(prt) << " METRIC UNITS";
    if (cfg.IUNITSYS == 2) {
        list(prt) << " AMERICAN CUSTOMARY UNITS";
        // A WAVHFAC of exactly 1.0 means wave heights are left in metres even under American
        // units.
        if (cfg.WAVHFAC == 1.0f) list(prt) << " Wave heights input and reported in meters";
        list(prt) << (is_v1() ? " Median Grain Size (D50) input and reported in &    millimeters"
                              : " Median Grain Size (D50) input and reported in     millimeters");
    }
    list(prt);

    if (spd.NGR != 0) {
        list(prt) << " GROIN X-COORDINATES";
        int_table(prt, 1, spd.NGR, 7, [&](int i) { return spd.IXGR(i); });
        list(prt) << " DISTANCE TO GROIN TIPS FROM X-AXIS";
        real_table(prt, spd.NGR, [&](int i) { return in.YGR(i) / FLEN; });
        list(prt) << " GROIN PERMEABILITIES";
        real_table(prt, spd.NGR, [&](int i) { return spd.PERM(i); });
        list(prt);
    }

    if (spd.NDB != 0) {
        // Open-end markers at either end are not real tips and are skipped: with NDBTP 4 and both
        // ends open, tips 2 and 3 are printed. The NDBTP >= 1 test keeps IXDB from being read at
        // index 0.
        const int from = spd.IXDB(1) == tip::OPEN_LEFT_END ? 2 : 1;
        const int to = in.NDBTP >= 1 && spd.IXDB(in.NDBTP) == tip::OPEN_RIGHT_END ? in.NDBTP - 1 : in.NDBTP;
        list(prt) << " X-COORDINATES OF DETACHED BREAKWATER TIPS";
        int_table(prt, from, to, 7, [&](int i) { return spd.IXDB(i); });
        list(prt) << " DISTANCE TO BREAKWATER TIPS FROM X-AXIS";
        // real_table counts from 1, so the index is shifted to the same tips as the coordinate
        // table above.
        real_table(prt, to - from + 1, [&](int i) { return spd.YDB(from + i - 1) / FLEN; });
        list(prt) << " DETACHED BREAKWATER TRANSMISSION COEFFICIENTS";
        // With IKTMET 1 the coefficients are not fixed, so the word VARIABLE stands in place of a
        // table.
        if (cfg.IKTMET == 1) {
            list(prt) << " VARIABLE";
        } else {
            real_table(prt, spd.NDB, [&](int i) { return spd.TRANDB(i); });
        }
        list(prt);
    }

    if (in.IBF == 1) {
        list(prt) << " DATES OR TIME STEPS WHEN FILLS START";
        int_table(prt, 1, spd.NBF, 10, [&](int i) { return spd.BFDATS(i); });
        list(prt) << " DATES OR TIME STEPS WHEN FILLS END";
        int_table(prt, 1, spd.NBF, 10, [&](int i) { return spd.BFDATE(i); });
        list(prt) << " CELL INDEX WHERE FILLS START";
        int_table(prt, 1, spd.NBF, 7, [&](int i) { return spd.IBFS(i); });
        list(prt) << " CELL INDEX WHERE FILLS END";
        int_table(prt, 1, spd.NBF, 7, [&](int i) { return spd.IBFE(i); });
        list(prt);
    }

    textio::Record grid;
    // A blank cell-spacing file name means no variable grid, and the first cell's width is echoed
    // as DX.
    if (cfg.DXFIL.blank()) {
        grid.a(" DX =").f(7, 1, spd.DX(1) / FLEN).a("    DT =");
    } else {
        grid.a(" DX = VARIES    DT =");
    }
    grid.f(8, 2, cfg.DT).a("    ISSTART =").i(3, spd.ISSTART).a("    NX =").i(8, spd.NX).a("    NTS =").i(7, in.NTS);
    grid.write_to(prt);

    list(prt) << " NWAVES =" << a2osw.NWAVES << "    NWFIL =" << a2xrw.NWFIL << "   D50 =" << cfg.D50;
    // The loop stops at MAXWALL as well as NWFIL, so WMDEP is never indexed past its capacity.
    for (int i = 1; i <= a2xrw.NWFIL && i <= MAXWALL; ++i) {
        textio::Record r;
        r.a("    WMDEP  = ").f(6, 1, a2xrw.WMDEP(i) / FLEN).write_to(prt);
    }
    list(prt);

    // Each parameter is one value per cell. The unit picks how a stored value is turned back for
    // the echo: angles from radians to degrees, lengths divided by FLEN.
    enum class Unit { AsStored, Degrees, Length };
    struct Block {
        const char* heading;
        const WallArray& values;
        Unit unit;
    };
    const Block blocks[] = {
        {" Wave Height Amplification Factor (HAMP or HCNGF) =", cfg.HCNGF, Unit::AsStored},
        {" Wave Angle Amplification Factor (THETAAMP or ZCNGF) =", cfg.ZCNGF, Unit::AsStored},
        {" Wave Angle Incremental Adjustment Term (THETADEL or ZCNGA) =", cfg.ZCNGA, Unit::Degrees},
        {" Longshore Sediment Transport Coefficient (K1) =", cfg.K1N, Unit::AsStored},
        {" Longshore Sediment Transport Coefficient 2 (K2) =", cfg.K2N, Unit::AsStored},
        {" Depth of Closure (DCLOS) =", cfg.DCLOS, Unit::Length},
        {" Average Berm Height (ABH) =", cfg.ABH, Unit::Length},
    };
    for (const Block& b : blocks) {
        list(prt) << b.heading;
        real_table(prt, N, [&](int i) {
            switch (b.unit) {
                // For example, a stored 0.0174533 prints as about 1.000.
                case Unit::Degrees: return b.values(i) * 180.0f / a2dim.PI;
                case Unit::Length: return b.values(i) / FLEN;
                case Unit::AsStored: break;
            }
            // AsStored breaks out of the switch and reaches this line, printing the value
            // unchanged.
            return b.values(i);
        });
        list(prt);
    }
}

}  // namespace

// The banner is written first so that the input echo follows it in the print file.
void banner_and_echo() {
    banners();
    echo();
}

}  // namespace shorvex
