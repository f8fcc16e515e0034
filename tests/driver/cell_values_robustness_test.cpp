// Malformed cell value files: every one ends the run with a clear line and
// status 1 (a check of the model's own) or 2 (a file that cannot be read,
// named with the line of the value), never a crash, a hang or a value that is
// not a finite number in the model; the forms that list-directed input allows
// read as their plain forms.
#include <gtest/gtest.h>

#include <string>

#include "tests/config/getcfg_cases.hpp"
#include "tests/driver/driver_harness.hpp"

namespace shorvex {
namespace {

using testing::driver_config;
using testing::error_line;

const std::string kHeader = "h1\nh2\nh3\nh4\n";
// Ten values, 11 to 20, so a file built by third() holds twenty values, ten on each line.
const std::string kSecond = "11 12 13 14 15 16 17 18 19 20\n";

// Four header lines and two value lines whose third value is `v`.
std::string third(const std::string& v) { return kHeader + "1 2 " + v + " 4 5 6 7 8 9 10\n" + kSecond; }

// One line of n values.
std::string many_values(int n) {
    std::string line;
    // Each value is followed by a space, so the line ends in a space before its newline, and an n
    // of 0 gives a bare newline.
    for (int i = 0; i < n; ++i) line += "1 ";
    return line + "\n";
}

// One malformed file: which of the three files it replaces, its content, the exit status the run
// must end with, and the text the last console line must begin with.
struct Row {
    const char* what;
    std::string file;     // beach.shi, beach.dx or beach.reg
    std::string content;
    int exit_code;
    // Compared with starts_with, so a row may give only the leading part, as the rows that cut an
    // error_line to its first 80 characters do.
    std::string last;     // the start of the last console line
};

// Picks a configuration that names the replaced file: beach.dx through DX: -1 and DXFILE,
// beach.reg through IREG: 1 and REGFILE; any other name, here beach.shi, gets driver_config(20)
// alone.
std::string config_for(const std::string& file) {
    if (file == "beach.dx") return driver_config(20, "DX: -1\nDXFILE: beach.dx\n");
    if (file == "beach.reg") return driver_config(20, "IREG: 1\nREGFILE: beach.reg\n");
    return driver_config(20);
}

// Drops one trailing newline, then takes the text after the newline before it; for "a\nb\n", end
// is 3, rfind finds 1, and the result is "b".
std::string last_line(const std::string& console) {
    const std::size_t end = console.ends_with("\n") ? console.size() - 1 : console.size();
    // Searching from end - 1 passes over the dropped newline; with no earlier newline the result
    // is npos and the line is taken from position 0.
    const std::size_t from = console.rfind('\n', end - 1);
    return console.substr(from == std::string::npos ? 0 : from + 1, end - (from == std::string::npos ? 0 : from + 1));
}

TEST(CellValueRobustness, MalformedFilesEndWithAClearLine) {
    const std::string shi = " Cannot read file beach.shi: ";
    const std::string dx = " Cannot read file beach.dx: ";
    const std::string reg = " Cannot read file beach.reg: ";
    const std::string too_few = error_line("INITIAL SHORELINE FILE CONTAINS TOO FEW VALUES");
    // An exit status of 2 comes with a message that quotes the value and names its line. For 1e39,
    // beach.reg refuses it while reading, as out of single-precision range. beach.shi reads it and
    // then refuses cell 3.
    const Row rows[] = {
        {"empty file", "beach.shi", "", 2, shi + "end of file"},
        {"three header lines", "beach.shi", "h1\nh2\nh3\n", 2, shi + "end of file"},
        {"four header lines and no values", "beach.shi", kHeader, 1, too_few.substr(0, 80)},
        {"no line end at all", "beach.shi", "h1", 2, shi + "end of file"},
        {"a word", "beach.shi", third("abc"), 2, shi + "line 5: not a number: \"abc\""},
        {"nan", "beach.shi", third("nan"), 2, shi + "line 5: not a number: \"nan\""},
        {"NaN", "beach.reg", third("NaN"), 2, reg + "line 5: not a number: \"NaN\""},
        {"inf", "beach.shi", third("inf"), 2, shi + "line 5: not a number: \"inf\""},
        {"-Infinity", "beach.dx", third("-Infinity"), 2, dx + "line 5: not a number: \"-Infinity\""},
        {"beyond double precision", "beach.shi", third("1e400"), 2, shi + "line 5: number out of range: \"1e400\""},
        {"beyond single precision in a single-precision file", "beach.reg", third("1e39"), 2,
         reg + "line 5: number out of range: \"1e39\""},
        {"beyond single precision in the shoreline", "beach.shi", third("1e39"), 2,
         shi + "value of cell 3 is out of range"},
        {"far beyond single precision in the shoreline", "beach.shi", third("-1e300"), 2,
         shi + "value of cell 3 is out of range"},
        {"a hexadecimal number", "beach.shi", third("0x10"), 2, shi + "line 5: not a number: \"0x10\""},
        {"two points", "beach.shi", third("1.0.0"), 2, shi + "line 5: not a number: \"1.0.0\""},
        {"an exponent without digits", "beach.shi", third("1e"), 2, shi + "line 5: not a number: \"1e\""},
        {"a lone sign", "beach.dx", third("-"), 2, dx + "line 5: not a number: \"-\""},
        {"a quoted text", "beach.shi", third("'5'"), 2, shi + "line 5: text where a number or logical was expected"},
        {"a logical", "beach.shi", third(".TRUE."), 2, shi + "line 5: not a number: \".TRUE.\""},
        {"control bytes", "beach.shi", kHeader + "1 2 \x01\x02 4\n", 2, shi + "line 5: not a number"},
        {"a NUL byte", "beach.shi", kHeader + std::string("1 2 \0 4\n", 8), 2, shi + "line 5: not a number"},
        {"a number a million digits long", "beach.shi", kHeader + std::string(1000000, '7') + "\n", 2,
         shi + "line 5: number out of range"},
        {"one line of twenty thousand values: a line gives ten", "beach.shi",
         kHeader + many_values(20000), 1, too_few.substr(0, 80)},
        {"a width of zero", "beach.dx", third("0"), 1,
         error_line("ERROR. Cell width in variable DX file not greater than zero.").substr(0, 80)},
        {"a negative width", "beach.dx", third("-1e38"), 1,
         error_line("ERROR. Cell width in variable DX file not greater than zero.").substr(0, 80)},
        {"widths adding up beyond the range of real numbers", "beach.dx", testing::cell_file(20, 1.0e38), 1,
         error_line("ERROR. Cell coordinates beyond the range of real numbers.").substr(0, 80)},
        {"a typo on the second value line of the regional contour", "beach.reg",
         kHeader + "1 2 3 4 5 6 7 8 9 10\n11 12 1x3 14 15 16 17 18 19 20\n", 2, reg + "line 6: not a number: \"1x3\""},
        {"a typo on the second value line of the widths", "beach.dx",
         kHeader + "1 2 3 4 5 6 7 8 9 10\n11 12 13 14 15 16 17 18 19 2O\n", 2, dx + "line 6: not a number: \"2O\""},
        {"a slash before the last value of a line", "beach.shi", kHeader + "1 2 3 4 5 6 7 8 9 10\n11 12 /\n" + kSecond,
         2, shi + "line 6: no value for cell 13 (a slash or an empty value ends its values early)"},
        {"an empty value between two commas", "beach.reg", kHeader + "1 2 3 4 5 6 7 8 9 10\n11,,13 14 15 16 17 18 19 20\n",
         2, reg + "line 6: no value for cell 12 (a slash or an empty value ends its values early)"},
        {"a slash in the widths", "beach.dx", kHeader + "1 2 3 4 5 6 7 8 9 / 10\n" + kSecond, 2,
         dx + "line 5: no value for cell 10 (a slash or an empty value ends its values early)"},
        {"the regional contour one value short", "beach.reg", kHeader + "1 2 3 4 5 6 7 8 9 10\n11 12\n", 1,
         error_line("REGIONAL CONTOUR FILE CONTAINS TOO FEW VALUES").substr(0, 80)},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // Declared before the files and the run, so it lasts until the row's checks are done.
        testing::ScratchDir dir;
        testing::Files files = testing::beach_files(20);
        // Only the named file is replaced; the others stay as beach_files(20) makes them.
        files[r.file] = r.content;
        const auto run = testing::run_case(config_for(r.file), files);
        // On failure the last console line is shown, so the message the run gave can be read.
        EXPECT_EQ(run.exit_code, r.exit_code) << last_line(run.console);
        // The report is cut to 200 characters, so a long last line does not flood the output.
        EXPECT_TRUE(last_line(run.console).starts_with(r.last)) << last_line(run.console).substr(0, 200);
    }
}

// Forms that read as plain values: a byte-order mark in the first header,
// carriage returns at the line ends, repeat counts, exponents with D, commas
// and tabs between values.
TEST(CellValueRobustness, AcceptedForms) {
    // The expected first print line holds ten fields of 11 characters with three decimals. Each of
    // the other rows puts 1000, or a form of it, in cell 3, so the line reads 1000.000 there.
    const std::string values = "      1.000      2.000   1000.000      4.000      5.000      6.000      7.000      8.000"
                               "      9.000     10.000\n";
    // The shoreline content to read, and the first line the print file must show under its
    // heading.
    struct Accepted {
        const char* what;
        std::string content;
        std::string print;  // the first line of the initial-shoreline print
    };
    // Only the repeat-count row gives a different print line. 3*100 fills cells 1 to 3 with 100,
    // so its third field reads 100.000, not 1000.000.
    const Accepted rows[] = {
        {"byte-order mark", "\xEF\xBB\xBF" + third("1000"), values},
        {"carriage returns", "h1\r\nh2\r\nh3\r\nh4\r\n1 2 1000 4 5 6 7 8 9 10\r\n" + kSecond, values},
        {"exponent with D", third("1D3"), values},
        {"repeat count", kHeader + "3*100 4 5 6 7 8 9 10\n" + kSecond,
         "    100.000    100.000    100.000      4.000      5.000      6.000      7.000      8.000      9.000     "
         "10.000\n"},
        {"commas and tabs", kHeader + "1,2,\t1000\t4, 5 ,6 7 8 9 10\n" + kSecond, values},
    };
    for (const Accepted& r : rows) {
        SCOPED_TRACE(r.what);
        testing::ScratchDir dir;
        testing::Files files = testing::beach_files(20);
        // Only the shoreline file is replaced, and the default configuration is used, so any
        // difference in the print comes from the form of the values.
        files["beach.shi"] = r.content;
        const auto run = testing::run_case(driver_config(20), files);
        EXPECT_EQ(run.exit_code, 0) << run.console;
        const std::string print = testing::read_file("beach.prt");
        const std::string head = "  INITIAL SHORELINE POSITION (M)\n";
        // The heading must be followed at once by the expected line, so the check holds the first
        // line of the print exactly. On failure the print is shown from the heading on.
        EXPECT_NE(print.find(head + r.print), std::string::npos) << print.substr(print.find(head));
    }
}

}  // namespace
}  // namespace shorvex
