// The result files: their names, which exist in each release and under which
// switches, their headers, the run-time record layouts and the records.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "driver/results.hpp"
#include "driver/state.hpp"
#include "state/extension.hpp"
#include "tests/driver/driver_harness.hpp"

namespace shorvex {
namespace {

using testing::driver_config;
using testing::Phase;

// Each result-file extension mapped to the exact first line its file must carry; the leading
// spaces of some headers are part of the expected text, and result_files also uses the keys as the
// set of extensions it recognises.
const std::map<std::string, std::string> kHeaders = {
    {"slo", "Shoreline Position Output"},
    {"qtr", "Net Transport Rate"},
    {"off", "Calculated Offshore Contour"},
    {"mqn", "Mean Annual Net Transport Rate"},
    {"mqr", "Mean Annual Transport Rate to the Right"},
    {"mql", "Mean Annual Transport Rate to the Left"},
    {"vcc", "Volume Change Per Cell"},
    {"vcx", "Volume Change Per Linear Distance Unit Alongshore"},
    {"hso", " Breaking Wave Height (m)"},
    {"ktv", " Transmission coefficient Kt"},
    {"xsh", "Cross-shore Transport Rate (length^3/length/year)"},
    {"wvo", " Wave Output at the middle of shoreline"},
    {"xshqw", "Cross-shore Transport Rate due to wave (m^3/(m.year))"},
    {"xshqc", "Cross-shore Transport Rate due to current (m^3/(m.year))"},
    {"xshqd", "Cross-shore Transport Rate due to gravity (m^3/(m.year))"},
    {"BFslp", "Estimated Beachface slope by Cross-shore Transport model"},
};

// The eight extensions release 1.1 writes; the full-model test builds its expected set from these
// plus hso and the switch-dependent extras.
const std::set<std::string> kRelease11 = {"slo", "qtr", "off", "mqn", "mqr", "mql", "vcc", "vcx"};

// The result-file extensions of the files named `base` + extension in the
// folder `dir`.
std::set<std::string> result_files(const std::string& dir, const std::string& base) {
    std::set<std::string> found;
    // Only the folder's direct entries are scanned, so files in subfolders are not seen.
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        if (!name.starts_with(base)) continue;
        // The extension is everything after the base: with base "beach.", "beach.prt" gives "prt"
        // and "beach.v2.slo" gives "v2.slo", and neither is a key of kHeaders, so print files and
        // stray names never count as result files.
        const std::string ext = name.substr(base.size());
        if (kHeaders.contains(ext)) found.insert(ext);
    }
    return found;
}

std::string first_line(const std::string& path) {
    const std::string text = testing::read_file(path);
    // If the text has no newline, find returns npos and substr keeps the whole text.
    return text.substr(0, text.find('\n'));
}

// Release 1.1 writes the first eight files, named by the print file up to the
// first dot of its last path component.
TEST(ResultFiles, NamesAndHeadersOfRelease11) {
    struct Row {
        std::string prfile;
        std::string dir;   // folder of the files
        std::string base;  // their names before the extension
    };
    // The base is the print file's last path component up to its first dot, dot included, or the
    // whole name plus a dot when it has none: "runs/beach.v2.prt" gives folder "runs" and base
    // "beach.", and "beachrun" gives "beachrun.".
    const Row rows[] = {
        {"beach.prt", ".", "beach."},
        {"beachrun", ".", "beachrun."},
        {"runs/beach.v2.prt", "runs", "beach."},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.prfile);
        testing::ScratchDir dir;
        // The "runs" folder must exist before the run because the third row's print file lies in
        // it.
        std::filesystem::create_directory("runs");
        const auto run = testing::run_case(driver_config(100, "PRFILE: " + r.prfile + "\n", {"PRFILE"}),
                                           testing::beach_files(100));
        EXPECT_EQ(run.exit_code, 0) << run.console;
        // Set equality also proves that release 1.1 writes no hso or cross-shore files.
        EXPECT_EQ(result_files(r.dir, r.base), kRelease11);
        for (const std::string& ext : kRelease11) {
            EXPECT_EQ(first_line(r.dir + "/" + r.base + ext), kHeaders.at(ext)) << ext;
        }
    }
}

// The full model's files follow its switches; a Monte Carlo run numbers the
// shoreline and transport headers with the realisation.
TEST(ResultFiles, FilesAndHeadersOfTheFullModel) {
    struct Row {
        const char* what;
        bool monte_carlo, fills, breakwater, xshore, three_parts, slope;
        std::set<std::string> extra;  // files beyond release 1.1's and hso
    };
    const Row rows[] = {
        {"no switches", false, false, false, false, false, false, {}},
        {"a detached breakwater", false, false, true, false, false, false, {"ktv"}},
        {"cross-shore transport", false, false, false, true, false, false, {"xsh", "wvo"}},
        {"cross-shore transport in three parts", false, false, false, true, true, false,
         {"xsh", "wvo", "xshqw", "xshqc", "xshqd"}},
        {"cross-shore transport and beach-face slope", false, false, false, true, false, true,
         {"xsh", "wvo", "BFslp"}},
        {"beach-face slope alone", false, false, false, false, true, true, {}},
        {"random waves", true, false, false, false, false, false, {}},
        {"random fills", false, true, false, false, false, false, {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // The switches are written into the shared parameter blocks after the realisation is built
        // and before any phase runs, so every phase up to the result files sees the row's values.
        testing::Realisation real(driver_config(20), testing::beach_files(20), Release::Full);
        auto& mc = PARAMETERS_FOR_MAKING_RANDOM_WAVES;
        auto& xs = PARAMETERS_SLR_ONSHORE;
        mc.MONTECARLO = r.monte_carlo;
        mc.RUN_MONTECARLO_BEACHFILL = r.fills;
        // This realisation number appears right-aligned after five spaces in the numbered slo and
        // qtr headers below.
        mc.IMONTECARLO = 3;
        xs.INCLUDE_XSHORE_SED = r.xshore;
        xs.OUTPUT_XSHORE_3PARTS = r.three_parts;
        xs.CHANGE_BEACHFACE_SLOPE = r.slope;
        ASSERT_TRUE(real.to(Phase::Relative)) << real.console();
        // The breakwater count is set only after the Relative phase and before the result files
        // are opened, so the ktv file depends on this value and not on what the earlier phases
        // leave in NDB.
        if (r.breakwater) a2spd.NDB = 1;
        ASSERT_TRUE(real.to(Phase::ResultFiles));
        // The files are closed before they are read, so their text is written out; each one holds
        // only its header line at this point.
        textio::close_all();

        std::set<std::string> expected = kRelease11;
        expected.insert("hso");
        expected.insert(r.extra.begin(), r.extra.end());
        EXPECT_EQ(result_files(".", "beach."), expected);
        for (const std::string& ext : expected) {
            std::string header = kHeaders.at(ext);
            if (r.monte_carlo || r.fills) {
                if (ext == "slo") header = " Shoreline Position Output     3";
                if (ext == "qtr") header = "Net Transport Rate     3";
            }
            // The row "beach-face slope alone" turns on three parts and slope without cross-shore
            // transport and expects no extra files, so those files exist only when cross-shore
            // transport is on.
            EXPECT_EQ(testing::read_file("beach." + ext), header + "\n") << ext;
        }
    }
}

TEST(ResultFiles, RecordFormats) {
    struct Row {
        Release release;
        int n;
        std::string cell, wall, slope;
    };
    // Each format string gives an I8 date and NX+1 fields, with the count right-aligned in four
    // columns after "I8,": N=1 gives "   2" and N=4000 gives "4001". Release V1 uses fewer
    // decimals, a whole-number wall field and no slope format.
    const Row rows[] = {
        {Release::V1, 100, "(I8, 101F14.2)", "(I8, 101F16.0)", ""},
        {Release::Full, 100, "(I8, 101F14.3)", "(I8, 101F16.3)", "(I8, 101F14.5)"},
        {Release::Full, 4000, "(I8,4001F14.3)", "(I8,4001F16.3)", "(I8,4001F14.5)"},
        {Release::Full, 1, "(I8,   2F14.3)", "(I8,   2F16.3)", "(I8,   2F14.5)"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.n);
        // The release is a process-wide setting, so the test restores the full release at its end
        // for the tests that follow.
        set_release(r.release);
        testing::fresh_process_state();
        a2spd.NX = r.n;
        build_record_formats();
        EXPECT_EQ(drv.FORMATSTRING, r.cell);
        EXPECT_EQ(drv.FORMATSTRINGQ, r.wall);
        EXPECT_EQ(drv.FORMATSTRINGBFS, r.slope);
    }
    set_release(Release::Full);
}

// A record: the date in 8 columns, then the values in the layout; a value
// too wide for its field is asterisks and the record goes on.
TEST(ResultFiles, Records) {
    struct Row {
        Release release;
        Layout layout;
        double values[3];
        std::string record;
    };
    // Fields are right-aligned in 14 columns for cells and slopes and 16 for walls. At three
    // decimals 0.0125 prints as 0.013, and V1's F16.0 prints 1234.5 as "1235." and -0.4 as "-0.".
    // A value too wide for its field fills it with asterisks and the next field is still written.
    const Row rows[] = {
        {Release::Full, Layout::Cell, {100.0, -2.5, 0.0125}, "20000102       100.000        -2.500         0.013"},
        {Release::V1, Layout::Cell, {100.0, -2.5, 0.0125}, "20000102        100.00         -2.50          0.01"},
        {Release::Full, Layout::Wall, {1234.5, -0.0004, 0.0}, "20000102        1234.500          -0.000           0.000"},
        {Release::V1, Layout::Wall, {1234.5, -0.4, 0.0}, "20000102           1235.             -0.              0."},
        {Release::Full, Layout::Slope, {0.01, 0.123456, 1.0}, "20000102       0.01000       0.12346       1.00000"},
        {Release::Full, Layout::Cell, {1.0e10, 5.0, -1.0e9}, "20000102**************         5.000**************"},
        {Release::V1, Layout::Wall, {1.0e16, 5.0, -1.0e15}, "20000102****************              5.****************"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.record);
        testing::ScratchDir dir;
        set_release(r.release);
        ASSERT_TRUE(textio::open_unit(textio::Role::Result, 10, "case.slo"));
        // write_result calls the value function with indices 1 to the count, so index i reads
        // values[i - 1].
        write_result(10, r.layout, 20000102, 3, [&](int i) { return r.values[i - 1]; });
        textio::close_unit(textio::Role::Result, 10);
        EXPECT_EQ(testing::read_file("case.slo"), r.record + "\n");
    }
    set_release(Release::Full);
}

// Every record is built in one kept text: after the longest record of a
// coast, records of every length are written whole and take no new room.
TEST(ResultFiles, RecordsShareOneKeptTextAndLeaveNothingBehind) {
    testing::ScratchDir dir;
    set_release(Release::Full);
    ASSERT_TRUE(textio::open_unit(textio::Role::Result, 10, "case.qtr"));
    write_result(10, Layout::Wall, 20000102, MAXWALL, [](int i) { return static_cast<double>(i); });
    const std::size_t room = result_record.room();
    // At least the 8 date columns plus one 16-column field for each of the MAXWALL wall values.
    EXPECT_GE(room, 8u + 16u * MAXWALL);
    write_result(10, Layout::Cell, 20000103, 2, [](int i) { return 0.5 * i; });
    write_result(10, Layout::Wall, 20000104, MAXWALL, [](int i) { return -static_cast<double>(i); });
    write_result(10, Layout::Slope, 20000105, 1, [](int) { return 0.02; });
    textio::close_unit(textio::Role::Result, 10);
    // The kept text's room is unchanged after shorter records and a second record of the longest
    // length.
    EXPECT_EQ(result_record.room(), room);
    const std::string text = testing::read_file("case.qtr");
    std::vector<std::string> lines;
    // Splitting at each newline drops any text after the last one, so four lines means four
    // records, each ending in a newline.
    for (std::size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1) {
        lines.push_back(text.substr(at, end - at));
    }
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].size(), 8u + 16u * MAXWALL);
    // Forty columns are the date plus two 16-column wall fields, holding values 1 and 2.
    EXPECT_EQ(lines[0].substr(0, 40), "20000102           1.000           2.000");
    // A cell record of two values, 0.5 and 1.0, in 14-column fields; it carries nothing over from
    // the longer record before it.
    EXPECT_EQ(lines[1], "20000103         0.500         1.000");
    EXPECT_EQ(lines[2].size(), 8u + 16u * MAXWALL);
    EXPECT_EQ(lines[2].substr(0, 40), "20000104          -1.000          -2.000");
    // One slope value, 0.02, in a 14-column field with five decimals.
    EXPECT_EQ(lines[3], "20000105       0.02000");
}

}  // namespace
}  // namespace shorvex
