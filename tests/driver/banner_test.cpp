// The banners of the print file and the console, and the echo of the input
// in the user's units.
#include <gtest/gtest.h>

#include <string>

#include "driver/state.hpp"
#include "tests/driver/driver_harness.hpp"
#include "textio/listout.hpp"

namespace shorvex {
namespace {

using testing::driver_config;
using testing::line;
using testing::Phase;

// A run of n newlines, each one an empty line in the expected output.
std::string lines(int n) { return std::string(static_cast<std::size_t>(n), '\n'); }

// The expected print-file banner is a form-feed line, four empty lines, the boxed name, the
// release and executable lines, then three empty lines; V1 has its own texts, and any other
// release gets the second set.
std::string print_banner(Release r) {
    const bool v1 = r == Release::V1;
    return line("\f") + lines(4) + line("                             +---------+") +
           line("                             | Shorvex |") + line("                             +---------+") +
           line(v1 ? "                 Version 1.1 release 6, JAN 2015" : "                 Version 2.0 release 1, Sept 2020") +
           line(v1 ? "                         shorvex_v1.exe       " : "                shorvex_xmc.exe       ") + lines(3);
}

// The console banner has its own spacing and release texts, and they differ from the print file's
// for the same release.
std::string console_banner(Release r) {
    const bool v1 = r == Release::V1;
    return lines(2) + line("+-------------------------------------+") + line("              Shorvex                  ") +
           line("+-------------------------------------+") +
           line(v1 ? "     Version 1.1 release 7, DEC 2018" : "     Version 2.0 release 1, SEPT 2020") +
           line(v1 ? "             shorvex_v1.exe          " : "             shorvex_xmc.exe          ") + lines(2);
}

// The title fills the last 64 of 70 columns after "RUN".
std::string title_record(std::string title) {
    // resize pads a short title with spaces, or cuts a long one, so the title part is always
    // exactly 64 characters.
    title.resize(64, ' ');
    return "  RUN       " + title + "\n";
}

// Counts are formatted by the listing writer itself, so the expectations follow its field width.
std::string count(std::int32_t v) { return textio::list_field(v); }

// A block of the alongshore echo: heading, one line of three values, empty line.
std::string block(const std::string& heading, const std::string& values) { return line(heading) + values + "\n\n"; }

TEST(Banner, TextsOfEachRelease) {
    for (const Release release : {Release::V1, Release::Full}) {
        SCOPED_TRACE(release == Release::V1 ? "release 1.1" : "full model");
        testing::Realisation real(driver_config(3), testing::beach_files(3), release);
        // Running to the forcing phase first lets the output sizes taken here mark where the
        // banner phase's text begins.
        ASSERT_TRUE(real.to(Phase::Forcing));
        const std::string before = real.console();
        const std::size_t printed = real.print().size();
        ASSERT_TRUE(real.to(Phase::Banner));
        // The console gets exactly the banner, while the print file's new text need only begin
        // with the banner and the title record.
        EXPECT_EQ(real.console().substr(before.size()), console_banner(release));
        EXPECT_TRUE(real.print().substr(printed).starts_with(print_banner(release) + title_record("Straight beach")));
    }
}

// The whole echo of a small metric beach.
TEST(Echo, SmallMetricBeach) {
    // THETADEL and HAMP are set in the configuration, so their blocks must show 5.000 and 1.250 on
    // each of the three cells.
    testing::Realisation real(driver_config(3, "THETADEL: 5\nHAMP: 1.25\n"), testing::beach_files(3));
    ASSERT_TRUE(real.to(Phase::Forcing));
    const std::size_t printed = real.print().size();
    ASSERT_TRUE(real.to(Phase::Banner));
    const std::string three = "      1.000      1.000      1.000";
    // This is the whole echo from the banner through the berm height block, so any extra, missing
    // or reformatted line fails.
    const std::string expected =
        print_banner(Release::V1) + title_record("Straight beach") + lines(2) + line(" METRIC UNITS") + lines(1) +
        " DX =   50.0    DT =    3.00    ISSTART =  1    NX =       3    NTS =      8\n" +
        line(" NWAVES =" + count(1) + "     NWFIL =" + count(1) + "    D50 =" + textio::list_field(0.3f)) +
        "    WMDEP  =   10.0\n" + lines(1) +
        block(" Wave Height Amplification Factor (HAMP or HCNGF) =", "      1.250      1.250      1.250") +
        block(" Wave Angle Amplification Factor (THETAAMP or ZCNGF) =", three) +
        block(" Wave Angle Incremental Adjustment Term (THETADEL or ZCNGA) =", "      5.000      5.000      5.000") +
        block(" Longshore Sediment Transport Coefficient (K1) =", "      0.500      0.500      0.500") +
        block(" Longshore Sediment Transport Coefficient 2 (K2) =", "      0.250      0.250      0.250") +
        block(" Depth of Closure (DCLOS) =", "      8.000      8.000      8.000") +
        block(" Average Berm Height (ABH) =", "      1.500      1.500      1.500");
    // substr(printed) keeps only the text written during the banner phase.
    EXPECT_EQ(real.print().substr(printed), expected);
}

// The unit lines, and lengths echoed in the user's unit.
TEST(Echo, UnitSystems) {
    struct Row {
        const char* what;
        std::string config;
        std::string units;  // the lines after the title's two empty lines, through the grid line
    };
    // Every row uses 20 cells, so all share the same text after the DX value.
    const std::string grid_tail = "    DT =    3.00    ISSTART =  1    NX =      20    NTS =      8\n";
    // Feet adds a grain-size line, waves in metres adds a wave-height line, and a DX of -1 with a
    // spacing file prints VARIES.
    const Row rows[] = {
        {"metric: no structures, straight to the grid line", "",
         line(" METRIC UNITS") + "\n DX =   50.0" + grid_tail},
        {"feet with waves in feet", "SHVUNITS: (ft)\nWAVUNITS: (ft)\nDX: 100\n",
         line(" AMERICAN CUSTOMARY UNITS") + line(" Median Grain Size (D50) input and reported in &    millimeters") +
             "\n DX =  100.0" + grid_tail},
        {"feet with waves in metres", "SHVUNITS: (ft)\nWAVUNITS: (m)\nDX: 100\n",
         line(" AMERICAN CUSTOMARY UNITS") + line(" Wave heights input and reported in meters") +
             line(" Median Grain Size (D50) input and reported in &    millimeters") + "\n DX =  100.0" + grid_tail},
        {"a cell-spacing file", "DX: -1\nDXFILE: beach.dx\n", line(" METRIC UNITS") + "\n DX = VARIES" + grid_tail},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        testing::Files files = testing::beach_files(20);
        // The spacing file is added for every row, but only the last row's configuration names it.
        files["beach.dx"] = testing::cell_file(20, 25.0);
        testing::Realisation real(driver_config(20, r.config), files);
        ASSERT_TRUE(real.to(Phase::Banner)) << real.console();
        const std::string print = real.print();
        const std::string head = title_record("Straight beach") + lines(2);
        // The unit lines are found after the title record and its two empty lines, and compared
        // over the expected length only.
        const std::size_t at = print.find(head);
        ASSERT_NE(at, std::string::npos);
        EXPECT_EQ(print.substr(at + head.size(), r.units.size()), r.units);
        // Rows in feet must still echo a closure depth of 8 and a station depth of 10, so the
        // lengths appear in the user's unit.
        if (r.config.find("(ft)") != std::string::npos) {
            // Lengths in feet again: closure depth 8 and station depth 10.
            EXPECT_NE(print.find(line(" Depth of Closure (DCLOS) =") + "      8.000"), std::string::npos);
            EXPECT_NE(print.find("    WMDEP  =   10.0\n"), std::string::npos);
        }
    }
}

TEST(Echo, GroinsInLinesOfTen) {
    std::string groins;
    // The 23 groins sit at cells 4, 8, up to 92, with tips 101 to 123, so each list shows two full
    // lines of ten and a third line of three.
    for (int k = 1; k <= 23; ++k) {
        groins += "IXNDG: " + std::to_string(4 * k) + "\nYNDG: " + std::to_string(100 + k) + "\nPNDG: 0.5\n";
    }
    testing::Realisation real(driver_config(100, groins), testing::beach_files(100));
    ASSERT_TRUE(real.to(Phase::Banner)) << real.console();
    const std::string expected =
        line(" GROIN X-COORDINATES") + "      4      8     12     16     20     24     28     32     36     40\n" +
        "     44     48     52     56     60     64     68     72     76     80\n" + "     84     88     92\n" +
        line(" DISTANCE TO GROIN TIPS FROM X-AXIS") +
        "    101.000    102.000    103.000    104.000    105.000    106.000    107.000    108.000    109.000    "
        "110.000\n" +
        "    111.000    112.000    113.000    114.000    115.000    116.000    117.000    118.000    119.000    "
        "120.000\n" +
        "    121.000    122.000    123.000\n" + line(" GROIN PERMEABILITIES") +
        "      0.500      0.500      0.500      0.500      0.500      0.500      0.500      0.500      0.500      "
        "0.500\n" +
        "      0.500      0.500      0.500      0.500      0.500      0.500      0.500      0.500      0.500      "
        "0.500\n" +
        "      0.500      0.500      0.500\n\n DX =";
    // The three groin lists must follow the METRIC UNITS line directly and end just before the DX
    // line.
    EXPECT_NE(real.print().find(line(" METRIC UNITS") + "\n" + expected), std::string::npos) << real.print();
}

TEST(Echo, BreakwaterEndpointsAndFills) {
    // The fills run from cell 3 to cell 5, with start and end dates that are echoed as given.
    const std::string fills = "BFDATS: 20000101\nBFDATE: 20000102\nIBFS: 3\nIBFE: 5\nYADD: 10\n";
    testing::Realisation real(driver_config(30, fills), testing::beach_files(30));
    ASSERT_TRUE(real.to(Phase::Forcing)) << real.console();
    // An endpoint list with the virtual left entry and the end marker, which
    // are not printed.
    auto& spd = a2spd;
    // The breakwater data is written straight into a2spd and drv after the forcing phase, so the
    // banner phase echoes these values.
    spd.NDB = 1;
    drv.in.NDBTP = 5;
    // Entries 1 and 5 hold the virtual left entry and the end marker, so only entries 2 to 4 are
    // printed: cells 12, 20 and 9998 with distances 150, 160 and 170.
    const i32 walls[] = {-1, 12, 20, 9998, -2};
    const r32 distances[] = {0.0f, 150.0f, 160.0f, 170.0f, 0.0f};
    for (int m = 1; m <= 5; ++m) {
        spd.IXDB(m) = walls[m - 1];
        spd.YDB(m) = distances[m - 1];
    }
    // NDB is 1, so exactly one transmission coefficient is echoed.
    spd.TRANDB(1) = 0.5f;
    const std::size_t printed = real.print().size();
    ASSERT_TRUE(real.to(Phase::Banner));
    const std::string expected =
        line(" METRIC UNITS") + "\n" + line(" X-COORDINATES OF DETACHED BREAKWATER TIPS") + "     12     20   9998\n" +
        line(" DISTANCE TO BREAKWATER TIPS FROM X-AXIS") + "    150.000    160.000    170.000\n" +
        line(" DETACHED BREAKWATER TRANSMISSION COEFFICIENTS") + "      0.500\n\n" +
        line(" DATES OR TIME STEPS WHEN FILLS START") + "  20000101\n" +
        line(" DATES OR TIME STEPS WHEN FILLS END") + "  20000102\n" + line(" CELL INDEX WHERE FILLS START") +
        "      3\n" + line(" CELL INDEX WHERE FILLS END") + "      5\n\n DX =";
    // The search starts at printed, so only text written in the banner phase can match.
    EXPECT_NE(real.print().find(expected, printed), std::string::npos) << real.print().substr(printed);
}

TEST(Echo, ComputedTransmissionIsVariable) {
    testing::Realisation real(driver_config(30), testing::beach_files(30));
    ASSERT_TRUE(real.to(Phase::Forcing));
    a2spd.NDB = 1;
    drv.in.NDBTP = 2;
    a2spd.IXDB(1) = 12;
    a2spd.IXDB(2) = 20;
    // With IKTMET at 1, the echo must print VARIABLE in place of the coefficients, even though no
    // TRANDB value is set.
    a2cfg.IKTMET = 1;
    ASSERT_TRUE(real.to(Phase::Banner));
    EXPECT_NE(real.print().find(line(" DETACHED BREAKWATER TRANSMISSION COEFFICIENTS") + line(" VARIABLE") + "\n DX ="),
              std::string::npos);
}

}  // namespace
}  // namespace shorvex
