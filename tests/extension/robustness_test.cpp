// The control file, the beach-slope file and the cross-shore switch file come
// from outside: whatever they hold, start-up either goes on with what it could
// read or stops with a line that names the problem and a status of its own
// (1 for the program's own stops, 2 for a file that cannot be opened or a
// value of the slope or switch file that cannot be read, named with its
// line), never a crash or a hang.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/extension/ext_support.hpp"

namespace shorvex {
namespace {

struct Case {
    const char* what;
    std::optional<std::string> control;  // no file when empty
    std::optional<std::string> slopes;
    std::optional<std::string> switches;
    int status;
    std::string expect;  // in the output; the last line when the run stops
    std::vector<const char*> directories = {};  // names made directories
};

std::string bytes_0_to_255(int copies) {
    std::string s;
    for (int k = 0; k < copies; ++k) {
        for (int c = 0; c < 256; ++c) s.push_back(static_cast<char>(c));
    }
    return s;
}

// Joins n copies with no separator. For example, repeated("0.01 ", 200000) gives one line of
// 1,000,000 characters holding 200000 values. The slope case still expects a count of 4001, the
// first argument start-up receives at 676.
std::string repeated(const std::string& piece, int n) {
    std::string s;
    for (int k = 0; k < n; ++k) s += piece;
    return s;
}

// The line start-up prints when WAVE_PDF 2 has been read. It appears in any success case whose
// last word on WAVE_PDF is 2.
const std::string kWide = " Using wideband pdf: Rayleigh + Weibull";
// The line printed when WAVE_PDF is left unchanged or given only null values, as in the "tabs and
// commas only" and "3*" cases.
const std::string kNarrow = "  Using narrow band pdf: Rayleigh Distribution";
// Control-file text that makes start-up go on to read slope_x.dat. Every beach-slope case uses it.
const std::string kSlopes = "BEACHFACE_SLOPE 999\n";
// Control-file text that makes start-up read icrosstran_x.dat. The switch cases use it.
const std::string kSwitches = "INCLUDE_XSHORE_SED T\nCROSS-SHORE_DOMAIN_VARYING T\n";
const std::string kMillion(1000000, 'x');

// Takes the first element of the line that testing::list_line forms, so the message text and the
// value layout match what start-up prints.
std::string slope_count(int n) {
    return testing::list_line("Read to the end of sloep_x.dat, number of data=", i32{n})[0];
}
std::string switch_count(int n) {
    return testing::list_line("Read to the end of icrosstran_x.dat, number of data=", i32{n})[0];
}
// A line of the control file that cannot be read, named with its line.
std::string cannot_read(const std::string& what, int line = 1) {
    return " Cannot read file run.cntmcxsh: line " + std::to_string(line) + ": " + what;
}
// The same message is expected from all three readers whenever a CR is not followed by LF.
const std::string kCarriageReturn = "a carriage return within the line; lines end in LF or CR LF";
// A value of the slope or switch file that cannot be read: the file, the line
// and the value.
std::string slope_unread(const std::string& what, int line = 1) {
    return " Cannot read file slope_x.dat: line " + std::to_string(line) + ": " + what;
}
std::string switch_unread(const std::string& what, int line = 1) {
    return " Cannot read file icrosstran_x.dat: line " + std::to_string(line) + ": " + what;
}

std::vector<Case> cases() {
    const std::string B = "\xEF\xBB\xBF";
    return {
        // Control file
        {"byte-order mark and CR LF line ends", B + "WAVE_PDF 2\r\nHX_THRESHOLD 1\r\n", {}, {}, 0, kWide},
        {"CR alone ends no line", "NRUNS_MONTECARLO 4\rWAVE_PDF 2\r", {}, {}, 1, cannot_read(kCarriageReturn)},
        {"no line end after the last line", "WAVE_PDF 2", {}, {}, 0, kWide},
        {"a very long comment line", kMillion + "\nWAVE_PDF 2\n", {}, {}, 0, kWide},
        {"a very long first item", std::string(1000000, 'W') + " 2\nWAVE_PDF 2\n", {}, {}, 0, kWide},
        {"a value far along its line", "WAVE_PDF" + std::string(1000000, ' ') + "2\n", {}, {}, 0, kWide},
        {"many settings", repeated("SLR_RATE 1\n", 100000) + "WAVE_PDF 2\n", {}, {}, 0, kWide},
        {"a NUL byte in a keyword", std::string("WAVE_PDF") + '\0' + " 2\nWAVE_PDF 2\n", {}, {}, 0, kWide},
        {"binary bytes", bytes_0_to_255(20), {}, {}, 1, cannot_read(kCarriageReturn, 2)},
        {"tabs and commas only", "\t\t\n,,,\n /\n", {}, {}, 0, kNarrow},
        {"an integer beyond 32 bits", "NRUNS_MONTECARLO 99999999999\n", {}, {}, 1,
         cannot_read("value of NRUNS_MONTECARLO: integer out of range: \"99999999999\"")},
        {"a real for an integer", "NRUNS_MONTECARLO 1e3\n", {}, {}, 1,
         cannot_read("value of NRUNS_MONTECARLO: not an integer: \"1e3\"")},
        {"an infinite real", "SLR_RATE -1d999\n", {}, {}, 1,
         cannot_read("value of SLR_RATE: number out of range: \"-1d999\"")},
        {"a real that is not a number", "SLR_RATE nan\n", {}, {}, 1, cannot_read("value of SLR_RATE: not a number: \"nan\"")},
        {"a hexadecimal real", "MEAN_ANGLE 0x10\n", {}, {}, 1,
         cannot_read("value of MEAN_ANGLE: not a number: \"0x10\"")},
        {"a repeat count of 0", "WAVE_PDF 0*2\n", {}, {}, 1, cannot_read("value of WAVE_PDF: bad repeat count \"0*\"")},
        {"a huge repeat count", "WAVE_PDF 9999999999999*2\n", {}, {}, 1,
         cannot_read("value of WAVE_PDF: bad repeat count \"9999999999999*\"")},
        {"a repeat count of 0 that starts a line", "WAVE_PDF 2\n\n0*2 is no keyword\nWAVE_PDF 1\n", {}, {}, 1,
         cannot_read("bad repeat count \"0*\"", 3)},
        {"a large repeat count", "WAVE_PDF 99999999999*2\n", {}, {}, 0, kWide},
        {"a repeat of null values", "WAVE_PDF 3*\n", {}, {}, 0, kNarrow},
        {"a quote without its end", "WAVE_PDF '2\n", {}, {}, 1,
         cannot_read("value of WAVE_PDF: text where a number or logical was expected: \"2\"")},
        {"the smallest integer", "NRUNS_MONTECARLO -2147483648\n", {}, {}, 0,
         testing::list_line("Monte Carlo Shoreline Simulations = ", i32{-2147483648LL}, " (Shorvex runs)")[0]},
        {"a missing control file", {}, {}, {}, 2, " Cannot open file run.cntmcxsh: No such file or directory"},
        {"a control file that is a directory", {}, {}, {}, 2, " Cannot open file run.cntmcxsh: Is a directory",
         {"run.cntmcxsh"}},
        // Beach-slope file
        {"slopes with a byte-order mark and CR LF", kSlopes, B + "0.02\r\n0.03\r\n", {}, 0, slope_count(2)},
        {"slopes whose lines end in CR alone", kSlopes, "0.02\r0.03\r0.04\n", {}, 2, slope_unread(kCarriageReturn)},
        {"slopes with control bytes", kSlopes, "0.02 0.03 \x01\x02 0.04\n", {}, 2,
         slope_unread("not a number: \"??\"")},
        {"slopes on one very long line", kSlopes, repeated("0.01 ", 200000), {}, 0, slope_count(4001)},
        {"an infinite slope", kSlopes, "1e999 0.02\n", {}, 2, slope_unread("number out of range: \"1e999\"")},
        {"a NUL byte after a slope", kSlopes, std::string("0.02") + '\0' + " 0.03\n", {}, 2,
         slope_unread("not a number: \"0.02?\"")},
        {"slopes as binary bytes", kSlopes, bytes_0_to_255(4), {}, 2, slope_unread("not a number: \"?????????\"")},
        {"a typo among the slopes", kSlopes, "0.02 0.03\n\n0.04 0.O5 0.06\n", {}, 2,
         slope_unread("not a number: \"0.O5\"", 3)},
        {"a slash ends the slopes", kSlopes, "0.02 0.03 / 0.04\n", {}, 0, slope_count(2)},
        {"a missing slope file", kSlopes, {}, {}, 2, " Cannot open file slope_x.dat: No such file or directory"},
        {"a slope file that is a directory", kSlopes, {}, {}, 2, " Cannot open file slope_x.dat: Is a directory",
         {"slope_x.dat"}},
        // Cross-shore switch file
        {"a switch beyond 32 bits", kSwitches, {}, "1 0 99999999999 1\n", 2,
         switch_unread("integer out of range: \"99999999999\"")},
        {"a letter among the switches", kSwitches, {}, "1 1\n1 x 0 1\n", 2, switch_unread("not an integer: \"x\"", 2)},
        {"switches with a byte-order mark and CR LF", kSwitches, {}, B + "1\r\n0\r\n", 0, switch_count(2)},
        {"switches parted by a CR on the second line", kSwitches, {}, "1 0\n1\r0\n", 2,
         switch_unread(kCarriageReturn, 2)},
        {"a repeat over every wall", kSwitches, {}, "5000*0\n", 0, switch_count(4001)},
        {"switches as binary bytes", kSwitches, {}, bytes_0_to_255(4), 2,
         switch_unread("not an integer: \"?????????\"")},
        {"a missing switch file", kSwitches, {}, {}, 2, " Cannot open file icrosstran_x.dat: No such file or directory"},
        // Output files
        {"a wave log that is a directory", "", {}, {}, 2, " Cannot open file Wave_inputs.dat: Is a directory",
         {"Wave_inputs.dat"}},
        {"a fill log that is a directory", "RUN_MONTECARLO_BEACHFILL T\n", {}, {}, 2,
         " Cannot open file Randsample_Yadd.dat: Is a directory", {"Randsample_Yadd.dat"}},
    };
}

// The fixture supplies the scratch directory `dir` and the control-file name `kName` used below.
class OutsideInput : public testing::ControlFileTest {};

TEST_F(OutsideInput, StartUpGoesOnOrStopsCleanly) {
    for (const Case& c : cases()) {
        // Everything from the previous case is removed first. Otherwise a leftover file, or a
        // directory named like an input, would change the outcome of the next case.
        for (const auto& e : std::filesystem::directory_iterator(dir.path())) std::filesystem::remove_all(e.path());
        if (c.control) dir.write(kName, *c.control);
        if (c.slopes) dir.write("slope_x.dat", *c.slopes);
        if (c.switches) dir.write("icrosstran_x.dat", *c.switches);
        // Each listed name is made a directory, so opening it reports "Is a directory" rather than
        // "No such file".
        for (const char* d : c.directories) std::filesystem::create_directory(d);
        // Start-up may end the process with status 1 or 2, so it runs in a child process, and the
        // exit code and the captured output are checked afterwards. fresh_extension clears the
        // extension state left by any earlier run in that process.
        const auto r = testing::run_in_child([] {
            testing::fresh_extension();
            INPUT_WAVEMAKER_PARAMETERS(4001, 4000, kName);
        });
        // Only the first 2000 characters of the output go into the failure message, since some
        // inputs are a million bytes long.
        EXPECT_EQ(r.exit_code, c.status) << c.what << "\n" << r.out.substr(0, 2000);
        const std::vector<std::string> lines = testing::lines_of(r.out);
        // A run that goes on may print its expected line anywhere among its output. A run that
        // stops must print the problem as its very last line, with nothing after it.
        if (c.status == 0) {
            EXPECT_NE(std::find(lines.begin(), lines.end(), c.expect), lines.end()) << c.what;
        } else {
            // The assertion ends the test at once if a stopped run printed nothing, because
            // lines.back() must not be read from an empty vector.
            ASSERT_FALSE(lines.empty()) << c.what;
            EXPECT_EQ(lines.back(), c.expect) << c.what;
        }
    }
}

}  // namespace
}  // namespace shorvex
