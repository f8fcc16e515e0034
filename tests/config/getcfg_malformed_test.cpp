// Configurations a careless editor or a hostile file produces: counts at the
// ends of the integer range, values that overflow when derived, names with
// control characters, tabs and carriage returns around values, a byte-order
// mark, lines longer than the reading frame, and more stations than the
// common limit of open files.  Each either reads correctly or stops with one
// clear line, never by undefined behaviour.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/config/cfgdump.hpp"
#include "tests/config/getcfg_cases.hpp"
#include "tests/support/child.hpp"
#include "tests/support/scratch.hpp"

namespace shorvex {
namespace {

using testing::constant_notices;
using testing::dump_value;
using testing::error_line;
using testing::expect_items;
using testing::expect_stops;
using testing::file_error_line;
using testing::kMinimal;
using testing::kMinimalReading;
using testing::minimal_without;
using testing::run_config;

TEST(ConfigMalformed, CellCountsAtTheEndsOfTheIntegerRange) {
    // The completion stops at the last wall of the capacity; input preparation
    // refuses such counts afterwards.
    struct Case {
        std::string nx;
        std::string k1n;
    };
    for (const Case& c : std::vector<Case>{{"2147483647", "a2cfg.K1N(1:4001)"},
                                           {"2147483646", "a2cfg.K1N(1:4001)"},
                                           {"-2147483648", "a2cfg.K1N(1:4001)"}}) {
        SCOPED_TRACE(c.nx);
        testing::ScratchDir dir;
        const auto run = run_config(kMinimal + "NX: " + c.nx + "\n");
        EXPECT_EQ(run.exit_code, 0);
        EXPECT_EQ(dump_value(run.dump, "a2spd.NX"), c.nx);
        EXPECT_EQ(dump_value(run.dump, "result"), "T");
    }
    testing::ScratchDir dir;
    const auto run = run_config(kMinimal + "NX: 2147483647\n");
    EXPECT_EQ(dump_value(run.dump, "a2cfg.K1N(1:4001)"), "0.5");
}

TEST(ConfigMalformed, DredgedVolumeThatOverflowsIsRefused) {
    const std::string inlet = "IINLS: 5\nIMOR: 3\nIDREDS: 20000102\nIDREDE: 20000103\n";
    const std::string refused = error_line("Invalid config data: DREDV: 3e38");
    expect_stops({
        // A tiny duration: the volume per day is infinite.
        {kMinimal + inlet + "DRDAY: 1e-40\nDREDV: 3e38\n", refused},
        // The time step after the line.
        {minimal_without({"DT"}, inlet + "DRDAY: 1e-40\nDREDV: 3e38\nDT: 3\n"), refused},
    });
    // A tiny duration with a volume that stays finite is accepted, and so is
    // a volume per day that overflows only with a huge time step: the run
    // refuses that step as itself.
    expect_items({{inlet + "DRDAY: 1e-40\nDREDV: 0\n", "result", "T"},
                  {inlet + "DRDAY: 1e-20\nDREDV: 1e9\n", "result", "T"},
                  {"DT: 3e38\n" + inlet + "DRDAY: 1\nDREDV: 3e38\n", "result", "T"}});
}

// A value missing at the end of the file is a read that failed (status 2),
// the same rule as for the control file.
TEST(ConfigMalformed, ValuesMissingAtTheEndOfTheFile) {
    const auto too_few = [](const char* key) {
        return " Cannot read file case.cfg: " + std::string(key) + ": too few values\n";
    };
    expect_stops({{kMinimal + "WAVEID: 2 10.0 0", too_few("WAVEID")},
                  {kMinimal + "WLFILE: 10\n", too_few("WLFILE")},
                  {kMinimal + "TIDEFILE: 5 10", too_few("TIDEFILE")}},
                 2);
}

TEST(ConfigMalformed, NamesWithControlCharactersAreRefused) {
    using namespace std::string_literals;
    // The error line shows the name with its control characters as '?'.
    const std::string why = "the name holds a control character";
    expect_stops(
        {
            {kMinimal + "INIFILE: be\0ach.shi\n"s, " Reading Initial Shoreline: be\0ach.shi\n"s +
                                                        file_error_line("Cannot not open initial shoreline file",
                                                                        "be?ach.shi", why)},
            {kMinimal + "PRFILE: be\x01" "ach.prt\n", file_error_line("Cannot not open prtfil file", "be?ach.prt", why)},
            {kMinimal + "WAVEID: 2 10.0 0 be\x1b" "ach.wav\n",
             " Opening Wave Input File: be\x1b" "ach.wav\n" +
                 file_error_line("Cannot not open wave file", "be?ach.wav", why)},
            {kMinimal + "TIDEFILE: 5 10 be\x7f" "ach.tid\n",
             " Opening Tidal Current Input File: be\x7f" "ach.tid\n" +
                 file_error_line("Cannot not open tidal current file", "be?ach.tid", why)},
            {kMinimal + "REGFILE: be\tach.reg\n",
             " Reading Regional Shoreline: be\tach.reg\n" +
                 file_error_line("Cannot not open regional shoreline file", "be?ach.reg", why)},
        },
        2);
    // Nothing was created under the part of the name before the NUL.
    testing::ScratchDir dir;
    run_config(kMinimal + "INIFILE: be\0ach.shi\n"s);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "be"));
}

TEST(ConfigMalformed, TabsAndCarriageReturnsAroundValues) {
    expect_items({
        {"DT:\t6\n", "a2cfg.DT", "6"},
        {"NX:\t40\t\n", "a2spd.NX", "40"},
        {"PRTOUT:\tF\n", "a2cfg.PRTOUT", "F"},
        {"TITLE:\t Tabbed beach \t\n", "a2cfg.TITLE", "\"Tabbed beach\""},
        {"TITLE: Inner\ttab\n", "a2cfg.TITLE", "\"Inner\ttab\""},
        {"INIFILE:\tbeach.shi\t\n", "reader.SHRINIFIL", "\"beach.shi\""},
        {"SHVUNITS:\t(m)\n", "a2cfg.IUNITSYS", "1"},
        {"DT: 6\r\r\n", "a2cfg.DT", "6"},
        {"TITLE: Written twice on Windows\r\r\r\n", "a2cfg.TITLE", "\"Written twice on Windows\""},
        {"TITLE: Ends in a tab\t\r\n", "a2cfg.TITLE", "\"Ends in a tab\""},
        {"DT:\t\t\n", "a2cfg.DT", "3"},  // only tabs: an empty value
    });
}

TEST(ConfigMalformed, ByteOrderMarkBeforeTheFirstLine) {
    testing::ScratchDir dir;
    const auto run = run_config("\xEF\xBB\xBF" + kMinimal);
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.console, kMinimalReading + constant_notices());
    EXPECT_EQ(dump_value(run.dump, "result"), "T");
}

TEST(ConfigMalformed, FileNameLinesPastTheFrameAreRefused) {
    struct Case {
        std::string line;
        std::string announced;  // the console line before the stop
    };
    const std::string print = std::string(292, 'p') + ".prt";
    const std::string wave = std::string(270, 'w') + ".wav";
    const std::vector<Case> cases = {
        {"PRFILE: " + print, ""},
        {"INIFILE: " + std::string(300, 's'), ""},
        {"WAVEID: 2 10.0 0 " + wave, ""},
        {"TIDEFILE: 5 10 " + std::string(250, 't') + ".tid", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.substr(0, 20));
        testing::ScratchDir dir;
        const auto run = run_config(kMinimal + c.line + "\n");
        EXPECT_EQ(run.exit_code, 1);
        EXPECT_EQ(run.console, kMinimalReading + error_line("Line longer than 255 characters: " + c.line.substr(0, 40)));
        // No file of a cut name.
        for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
            EXPECT_LE(e.path().filename().string().size(), 9u) << e.path();
        }
    }
    // Blanks past the frame cut nothing.
    testing::ScratchDir dir;
    const auto run = run_config(kMinimal + "PRFILE: other.prt" + std::string(300, ' ') + "\t\n");
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(dump_value(run.dump, "a2cfg.PRTFIL"), "\"other.prt\"");
    EXPECT_EQ(dir.read("other.prt"), constant_notices());
}

// ---------------------------------------------------------------------------
// Many stations: one stream each, more than the common soft limit of 1024
// open files.  The reading program runs with its limits lowered.

std::string many_stations(int n) {
    std::string lines;
    for (int k = 2; k <= n; ++k) lines += "WAVEID: " + std::to_string(k) + " 10.0 0 w" + std::to_string(k) + ".wav\n";
    for (int k = 1; k <= n; ++k) lines += "TIDEFILE: " + std::to_string(k) + " 10 t" + std::to_string(k) + ".tid\n";
    return kMinimal + "NUMWAVES: " + std::to_string(n) + "\nNX: 4000\n" + lines;
}

testing::ChildResult read_with_limits(const std::string& config, rlim_t soft, rlim_t hard) {
    {
        std::FILE* f = std::fopen("case.cfg", "wb");
        std::fwrite(config.data(), 1, config.size(), f);
        std::fclose(f);
    }
    testing::create_named_inputs(config);
    return testing::run_program({CFGDUMP_PROGRAM, "case.cfg"}, [=] {
        struct rlimit rl {};
        rl.rlim_cur = soft;
        rl.rlim_max = hard;
        if (setrlimit(RLIMIT_NOFILE, &rl) != 0) std::_Exit(125);
    });
}

bool sanitizer_report(const std::string& out) {
    return out.find("runtime error") != std::string::npos || out.find("Sanitizer") != std::string::npos;
}

TEST(ConfigMalformed, ManyStationsRaiseTheLimitOfOpenFiles) {
    struct rlimit rl {};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &rl), 0);
    if (rl.rlim_max < 4096) GTEST_SKIP() << "hard limit of open files below 4096";
    testing::ScratchDir dir;
    const auto r = read_with_limits(many_stations(1100), 1024, rl.rlim_max);
    EXPECT_EQ(r.exit_code, 0) << r.out.substr(r.out.size() > 2000 ? r.out.size() - 2000 : 0);
    EXPECT_FALSE(sanitizer_report(r.out));
    EXPECT_EQ(dump_value(r.out, "a2xrw.NWFIL"), "1100");
    EXPECT_EQ(dump_value(r.out, "a2tid.NTIDSTA"), "1100");
    EXPECT_EQ(dump_value(r.out, "result"), "T");
}

TEST(ConfigMalformed, NoDescriptorLeftStopsCleanlyWithTheReason) {
    testing::ScratchDir dir;
    const auto r = read_with_limits(many_stations(1100), 1024, 1024);
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_FALSE(sanitizer_report(r.out)) << r.out.substr(r.out.size() > 2000 ? r.out.size() - 2000 : 0);
    // The last line names the station's file that could not be opened.
    const std::string opening = " Opening Wave Input File: ";
    const std::size_t at = r.out.rfind(opening);
    ASSERT_NE(at, std::string::npos);
    const std::size_t from = at + opening.size();
    const std::string name = r.out.substr(from, r.out.find('\n', from) - from);
    EXPECT_TRUE(r.out.ends_with(name + "\n" + file_error_line("Cannot not open wave file", name, "Too many open files")))
        << r.out.substr(r.out.size() > 500 ? r.out.size() - 500 : 0);
}

}  // namespace
}  // namespace shorvex
