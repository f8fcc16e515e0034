/*
 * Tests the configuration reader mostly from outside: run_config and run_reading write a
 * configuration into the current scratch directory, read it, and return the exit status, the
 * console text and a dump of the values read. The dump is then searched item by item with
 * dump_value, dump_lines and dump_section. Two tests go deeper: one calls input_file_named
 * directly, and one calls GETCFG in a child process after reset_state, so that its stop cannot end
 * the test binary. Each case makes its own ScratchDir before running, because the reader leaves
 * case.cfg, dump.txt and the print file in it. Expected consoles are built from kMinimalReading
 * followed by notices or by exactly one error_line.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "config/getcfg.hpp"
#include "tests/config/cfgdump.hpp"
#include "tests/config/getcfg_cases.hpp"
#include "tests/support/child.hpp"
#include "tests/support/scratch.hpp"

namespace shorvex {
namespace {

using testing::constant_notices;
using testing::dump_lines;
using testing::dump_section;
using testing::dump_value;
using testing::error_line;
using testing::kMinimal;
using testing::kMinimalReading;
using testing::minimal_without;
using testing::notice;
using testing::run_config;
using testing::run_reading;

// Lists the bare names directly inside dir, subdirectories included, without recursing; a set
// makes the comparison ignore the iteration order, which the filesystem does not fix.
std::set<std::string> files_in(const std::filesystem::path& dir) {
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir)) names.insert(e.path().filename().string());
    return names;
}

// The minimal file sets few values, so most checked items are defaults filled in by the reader;
// the constant notices appear both on the console and in the print file beach.prt.
TEST(ConfigReader, MinimalConfiguration) {
    testing::ScratchDir dir;
    const auto run = run_config(kMinimal);
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.console, kMinimalReading + constant_notices());
    EXPECT_EQ(dir.read("beach.prt"), constant_notices());
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "beach.shi"));
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "beach.wav"));
    EXPECT_EQ(dump_value(run.dump, "result"), "T");
    EXPECT_EQ(dump_value(run.dump, "a2cfg.K1N(1:21)"), "0.5");
    EXPECT_EQ(dump_value(run.dump, "a2cfg.HCNGF(1:4001)"), "1");
    EXPECT_EQ(dump_value(run.dump, "a2cfg.ZCNGF(1:4001)"), "1");
    EXPECT_EQ(dump_value(run.dump, "a2cfg.IUNITSYS"), "1");
    EXPECT_EQ(dump_value(run.dump, "a2cfg.VOLUN"), "\"M3\"");
    EXPECT_EQ(dump_value(run.dump, "a2cfg.WAVHFAC"), "1");
    // The prefix is the print file name up to and including its first dot, here from beach.prt.
    EXPECT_EQ(dump_value(run.dump, "a2cfg.OUTPREFIX"), "\"beach.\"");
    EXPECT_EQ(dump_value(run.dump, "a2cfg.U_WAV1"), "101");
    EXPECT_EQ(dump_value(run.dump, "a2spd.DX(1)"), "50");
}

// Every stop of the reader: the console up to the stop, then the one
// 80-column error line, and exit status 1.
TEST(ConfigReader, ErrorStops) {
    // what labels the case in a failure trace; config is the whole file; console is the full
    // expected console, not only its last line.
    struct Case {
        std::string what;
        std::string config;
        std::string console;
    };
    // The refused line is echoed only up to its 52nd character, so this line, longer than that,
    // checks the cut.
    const std::string long_line = "X0: abc, then a remark that runs on past the fifty-second column";
    // Checks made after the whole file is read come after the constant notices; stops within a
    // line, such as an unreadable value, come before them.
    const std::string before_completion = kMinimalReading + constant_notices();
    // In the last case DTSAVE, DT and SHVUNITS all fail but only the unit message appears, so the
    // unit check runs before the time checks and the first failure ends the run.
    const std::vector<Case> cases = {
        {"unreadable list value", kMinimal + "X0: abc\n",
         kMinimalReading + error_line("Invalid config data: X0: abc")},
        {"long unreadable line", kMinimal + long_line + "\n",
         kMinimalReading + error_line("Invalid config data: " + long_line.substr(0, 52))},
        {"logical word", kMinimal + "PRTOUT: no\n", kMinimalReading + error_line("Invalid config data: PRTOUT: no")},
        {"words in an integer", kMinimal + "LMOVPER: 2 per day\n",
         kMinimalReading + error_line("Invalid config data: LMOVPER: 2 per day")},
        // It would make the volume of the next DREDV line a placement.
        {"negative dredging duration", kMinimal + "IINLS: 5\nIMOR: 3\nDRDAY: -5\nDREDV: 50000\n",
         kMinimalReading + error_line("Invalid config data: DRDAY: -5")},
        {"negative dredging duration without a volume", kMinimal + "DRDAY: -1e-30 days\n",
         kMinimalReading + error_line("Invalid config data: DRDAY: -1e-30 days")},
        // An event with a volume acts on its days, and would never act
        // without them: its volume line names a missing day, and the later
        // of its two day lines an end before its start.
        {"dredged volume without days", kMinimal + "IINLS: 5\nIMOR: 3\nDRDAY: 5\nDREDV: 50000\n",
         kMinimalReading + error_line("Invalid config data: DREDV: 50000")},
        {"dredged volume with a start alone", kMinimal + "IINLS: 5\nIMOR: 3\nIDREDS: 20000301\nDRDAY: 5\nDREDV: 50000\n",
         kMinimalReading + error_line("Invalid config data: DREDV: 50000")},
        {"dredging that ends before it starts",
         kMinimal + "IINLS: 5\nIMOR: 3\nIDREDS: 20000310\nIDREDE: 20000305\nDRDAY: 5\nDREDV: 50000\n",
         kMinimalReading + error_line("Invalid config data: IDREDE: 20000305")},
        // A second inlet's start before its IMOR line belongs to the event
        // before: it moves that event's start past its end, or leaves the
        // second event without a start.
        {"a later inlet's start that moves an event past its end",
         kMinimal + "IINLS: 5\nIMOR: 3\nIDREDS: 20000301\nIDREDE: 20000305\nDRDAY: 5\nDREDV: 50000\n"
                    "IINLS: 9\nIDREDS: 20000310\nIMOR: 4\nIDREDE: 20000320\nDREDV: 60000\n",
         kMinimalReading + error_line("Invalid config data: IDREDS: 20000310")},
        {"a later inlet's event left without a start",
         kMinimal + "IINLS: 5\nIMOR: 3\nIDREDS: 20000301\nIDREDE: 20000305\nDRDAY: 5\nDREDV: 50000\n"
                    "IINLS: 9\nIDREDS: 20000302\nIMOR: 4\nIDREDE: 20000320\nDREDV: 60000\n",
         kMinimalReading + error_line("Invalid config data: DREDV: 60000")},
        {"number of wave stations", kMinimal + "NUMWAVES: 1.5\n",
         kMinimalReading + error_line("Cannot not open wave file")},
        {"marker before initial shoreline", minimal_without({"SHORVEX", "INIFILE"}),
         " Reading CONFIGFILE: case.cfg\n Simulation Title: Straight beach\n Opening Wave Input File: beach.wav\n" +
             error_line("Configuration file not targeted for Shorvex")},
        {"initial shoreline omitted", minimal_without({"INIFILE"}),
         " Reading CONFIGFILE: case.cfg\n Simulation Title: Straight beach\n Opening Wave Input File: beach.wav\n" +
             error_line("Initial Shoreline filename omitted in config file")},
        {"wave file omitted", minimal_without({"WAVEID"}),
         " Reading CONFIGFILE: case.cfg\n Simulation Title: Straight beach\n"
         " Reading Initial Shoreline: beach.shi\n" +
             error_line("WAVEINFILE filename omitted in config file")},
        {"print file omitted", minimal_without({"PRFILE"}),
         before_completion + error_line("PRTFILE filename omitted in config file")},
        {"length unit", kMinimal + "SHVUNITS: ft\n", before_completion + error_line("SHVUNITS must be (ft) or (m)")},
        {"wave height unit", kMinimal + "WAVUNITS: (cm)\n",
         before_completion + error_line("WAVUNITS must be (ft) or (m)")},
        {"end before start", kMinimal + "SIMDATE: 19991231\n",
         before_completion + error_line("SIMDATE must be >= SIMDATS")},
        {"time step", kMinimal + "DT: 0\n", before_completion + error_line("DT must be > 0.")},
        {"save interval", kMinimal + "DTSAVE: -1\n", before_completion + error_line("DTSAVE must be > 0.")},
        {"first failing check decides", kMinimal + "DTSAVE: 0\nDT: 0\nSHVUNITS: ft\n",
         before_completion + error_line("SHVUNITS must be (ft) or (m)")},
    };
    // A fresh ScratchDir per case keeps a file written by one case from being found by the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing::ScratchDir dir;
        const auto run = run_config(c.config);
        EXPECT_EQ(run.exit_code, 1);
        EXPECT_EQ(run.console, c.console);
    }
}

// A file the configuration names that cannot be opened: the key's own
// message, the file's name and the platform's reason, never cut, status 2.
// A missing input file is never created.
TEST(ConfigReader, FilesThatCannotBeOpenedStopWithTheirNames) {
    // what labels the case; console is the full console the case must produce.
    struct Case {
        std::string what;
        std::string config;
        std::string console;
    };
    // Pads the message to 80 columns only when it is shorter, so a long name is kept whole rather
    // than cut: "ERROR: " plus a 20-character text gives 27 characters and 53 blanks.
    const auto file_line = [](const std::string& text) {
        std::string line = "ERROR: " + text;
        if (line.size() < 80) line.resize(80, ' ');
        return line + "\n";
    };
    const std::vector<Case> cases = {
        {"wave file", kMinimal + "WAVEID: 2 10.0 0 nodir/b.wav\n",
         kMinimalReading + " Opening Wave Input File: nodir/b.wav\n" +
             file_line("Cannot not open wave file nodir/b.wav: No such file or directory")},
        {"missing wave file", kMinimal + "WAVEID: 2 10.0 0 typo.wav\n",
         kMinimalReading + " Opening Wave Input File: typo.wav\n" +
             file_line("Cannot not open wave file typo.wav: No such file or directory")},
        {"print file", kMinimal + "PRFILE: nodir/b.prt\n",
         kMinimalReading + file_line("Cannot not open prtfil file nodir/b.prt: No such file or directory")},
        {"initial shoreline", kMinimal + "INIFILE: typo.shi\n",
         kMinimalReading + " Reading Initial Shoreline: typo.shi\n" +
             file_line("Cannot not open initial shoreline file typo.shi: No such file or directory")},
        {"regional shoreline", kMinimal + "REGFILE: nodir/b.reg\n",
         kMinimalReading + " Reading Regional Shoreline: nodir/b.reg\n" +
             file_line("Cannot not open regional shoreline file nodir/b.reg: No such file or directory")},
        {"water level", kMinimal + "WLFILE: 10 typo.wl\n",
         kMinimalReading + " Opening Water Level Input File: typo.wl\n" +
             file_line("Cannot not open water level file typo.wl: No such file or directory")},
        {"tidal current", kMinimal + "TIDEFILE: 5 10 typo.tid\n",
         kMinimalReading + " Opening Tidal Current Input File: typo.tid\n" +
             file_line("Cannot not open tidal current file typo.tid: No such file or directory")},
        {"bypass events", kMinimal + "BYPFILE: typo.byp\n",
         kMinimalReading + " Opening Non-uniform Bypass Event Input File: typo.byp\n" +
             file_line("Cannot not open bypass file typo.byp: No such file or directory")},
    };
    // Lives for the whole loop; each case writes the two inputs of the minimal file itself, so
    // only the file the case names is absent.
    const testing::InputsAsGiven as_given;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing::ScratchDir dir;
        // Written before the run, so that the reader reaches the case's own line instead of
        // stopping at the minimal inputs.
        dir.write("beach.shi", "");
        dir.write("beach.wav", "");
        const auto run = run_config(c.config);
        EXPECT_EQ(run.exit_code, 2);
        EXPECT_EQ(run.console, c.console);
        // After the stop none of the misspelt names, nor the nodir folder, may exist: opening an
        // input must not create it.
        for (const char* name : {"typo.wav", "typo.shi", "typo.wl", "typo.tid", "typo.byp", "nodir"}) {
            EXPECT_FALSE(std::filesystem::exists(name)) << name;
        }
    }
}

// The input file a line names, as the reader takes it: the test support
// creates these names, and the reader must then find each file it opens.
TEST(ConfigReader, TheInputFileALineNamesIsTheFileTheReaderOpens) {
    // line is one configuration line; name is what input_file_named must take from it.
    struct Case {
        std::string line;
        std::string name;  // "" for a line that names no input file
    };
    // A quoted name keeps its trailing words after two blanks ("my file.reg" remark gives "my
    // file.reg  remark"), while an unquoted name ends at its first blank. An indented key, a
    // missing field, a non-numeric station, or a non-blank past column 255 names nothing.
    const std::vector<Case> cases = {
        {"INIFILE: beach.shi", "beach.shi"},
        {"inifile:  sub dir/beach one.shi \t", "sub dir/beach one.shi"},
        {"REGFILE: \"my file.reg\" remark", "my file.reg  remark"},
        {"WAVEID: 2, 10.0, 0, \"far station.wav\"", "far station.wav"},
        {"WAVEID: 2 10.0 0 w2.wav remark", "w2.wav"},
        {"WLFILE: 24 levels.wl\r", "levels.wl"},
        {"TIDEFILE:\t3\t10\ttide.tid", "tide.tid"},
        {"DXFILE: cells.dx", "cells.dx"},
        {"BYPFILE: events.byp", "events.byp"},
        {"PRFILE: beach.prt", ""},
        {"INLNAME: north", ""},
        {"WAVEID: 2 10.0", ""},
        {"WAVEID: x 10.0 0 w.wav", ""},
        {"INIFILE:", ""},
        {"  INIFILE: a.shi", ""},
        {"A REMARK ON WAVEID: 1 1 1 x.wav", ""},
        {"INIFILE: a.shi" + std::string(250, ' ') + "x", ""},
    };
    // Each case first checks the pure function, then runs the reader, except for lines naming
    // nothing and the names under "sub dir/", a folder the scratch directory lacks.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(input_file_named(c.line), c.name);
        if (c.name.empty() || c.name.starts_with("sub dir/")) continue;
        testing::ScratchDir dir;
        const auto run = run_config(kMinimal + c.line + "\n");
        // The reader named the file as it took it, and did not stop at it.
        EXPECT_NE(run.console.find(": " + c.name + "\n"), std::string::npos) << run.console;
        EXPECT_EQ(run.console.find("Cannot not open"), std::string::npos) << run.console;
        // The file exists because the support created it from the same line, which is what lets
        // the reader open it without stopping.
        EXPECT_TRUE(std::filesystem::exists(dir.path() / c.name));
    }
}

// With one IXDG line the notice follows the last DDG value read: 3 then 0 gives it, 0 then 3 does
// not. A DDG of 0 without any IXDG gives no notice.
TEST(ConfigReader, MissingTipDepthReturnsFalseAfterItsNotice) {
    struct Case {
        std::string lines;
        bool notice;
    };
    const std::vector<Case> cases = {
        {"IXDG: 5\n", true},
        {"IXDG: 5\nDDG: 3\nDDG: 0\n", true},
        {"IXDG: 5\nDDG: 0\nDDG: 3\n", false},
        {"DDG: 0\n", false},
    };
    // The run still exits 0; the false result shows only in the dump and in the console, which
    // ends at the notice without the constant notices.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        testing::ScratchDir dir;
        const auto run = run_config(kMinimal + c.lines);
        EXPECT_EQ(run.exit_code, 0);
        if (c.notice) {
            EXPECT_EQ(run.console,
                      kMinimalReading + " Diffracting groin depth file DDG omitted or set to  zero in config file\n");
            EXPECT_EQ(dump_value(run.dump, "result"), "F");
            // The print file stays empty because the reader returns before the notices are
            // written.
            EXPECT_EQ(dir.read("beach.prt"), "");
        } else {
            EXPECT_EQ(run.console, kMinimalReading + constant_notices());
            EXPECT_EQ(dump_value(run.dump, "result"), "T");
        }
    }
}

// Here the name passed to GETCFG is itself the fault, so the run_config helpers, which always
// write case.cfg, cannot be used.
TEST(ConfigReader, ConfigurationFileThatCannotBeUsed) {
    testing::ScratchDir dir;
    // A directory with a .cfg name can be found but not opened as a file, which brings in the
    // platform reason "Is a directory".
    std::filesystem::create_directory(dir.path() / "folder.cfg");
    struct Case {
        std::string name;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"   ", "Specify a config file"},
        {"folder.cfg", "Cannot not open config file folder.cfg: Is a directory"},
    };
    for (const Case& c : cases) {
        // The child starts from reset_state with fresh argument structs, so it does not depend on
        // what an earlier case left behind, and a stop ends only the child.
        const auto r = testing::run_in_child([&] {
            reset_state();
            AdaptiveStepArgs step;
            BudgetArgs budget;
            GETCFG(c.name, step, budget);
        });
        // The reader's own check stops with 1, a file that cannot be opened with 2.
        EXPECT_EQ(r.exit_code, c.name == "   " ? 1 : 2);
        // The captured output is only the padded error line, with no "Reading CONFIGFILE" line
        // before it, because both stops come before the file is read.
        EXPECT_EQ(r.out, error_line(c.message));
    }
}

// The key is taken case-insensitively and may have blanks before its colon, but a blank before the
// key, a missing colon or an empty value leaves DT at its default of 3. Dates come from the first
// eight characters with blanks dropped: "2000 0101" gives 2000010, and "199912319" gives 19991231.
TEST(ConfigReader, KeySyntax) {
    testing::expect_items({
        {"dt : 6\n", "a2cfg.DT", "6"},
        {" DT: 6\n", "a2cfg.DT", "3"},
        {"DT 6\n", "a2cfg.DT", "3"},
        {"DT:\n", "a2cfg.DT", "3"},
        {"DT: 6", "a2cfg.DT", "6"},  // a last line without its line end
        {"Title: Mixed Case Beach\n", "a2cfg.TITLE", "\"Mixed Case Beach\""},
        {"TITLE: Written on Windows\r\n", "a2cfg.TITLE", "\"Written on Windows\""},
        {"INIFILE: C:\\x\\y.ini\n", "reader.SHRINIFIL", "\"C:\\x\\y.ini\""},
        {"INIFILE: \"my beach.shi\" the first survey\n", "reader.SHRINIFIL", "\"my beach.shi  the first survey\""},
        {"SIMDATS: 2000 0101\n", "a2cfg.SIMDATS", "2000010"},
        {"SIMDATS: 199912319\n", "a2cfg.SIMDATS", "19991231"},
    });
}

// Both runs share one directory, so the second overwrites the first's files. The console and dump
// of the second must match the first byte for byte.
TEST(ConfigReader, RemarksChangeNothing) {
    testing::ScratchDir dir;
    const auto plain = run_config(kMinimal);
    // A key of more than fifteen characters that starts with DTSAVE is not taken as DTSAVE, and a
    // second SHORVEX marker in mid-file is ignored.
    const auto remarks = run_config(kMinimal +
                                    "A remark without a colon\n"
                                    "\n"
                                    "NOTAKEYWORD: 7\n"
                                    " NX: 40\n"
                                    "NX:\n"
                                    "DX:    \n"
                                    ": 5\n"
                                    "DTSAVE_AND_MORE_THAN_FIFTEEN: 12\n"
                                    "SHORVEX: may stand anywhere\n");
    EXPECT_EQ(remarks.exit_code, 0);
    EXPECT_EQ(remarks.console, plain.console);
    EXPECT_EQ(remarks.dump, plain.dump);
}

TEST(ConfigReader, LineIsCutAfterItsCharacter255) {
    testing::ScratchDir dir;
    // Column 255 holds 7, columns 256 to 300 hold nines that are never read.
    std::string line = "DX: 10";
    // Padding to 254 characters puts the 7 at index 254, column 255, the last column read; the 45
    // nines bring the line to 300 characters.
    line.resize(254, ' ');
    line += "7" + std::string(45, '9');
    ASSERT_EQ(line.size(), 300u);
    const auto run = run_config(kMinimal + line + "\nDT: 6\n");
    EXPECT_EQ(run.exit_code, 0);
    // Only 10 and 7 reach DX: the nines past the frame are dropped without a stop, since they are
    // no file name.
    EXPECT_EQ(dump_lines(run.dump, "a2spd.DX"), "a2spd.DX(1) = 10\na2spd.DX(2) = 7\n");
    // The following line is still read as its own line, so the cut does not swallow the next line.
    EXPECT_EQ(dump_value(run.dump, "a2cfg.DT"), "6");
}

// ---------------------------------------------------------------------------
// Files

TEST(ConfigFiles, OutputBaseName) {
    // print_file is the PRFILE value; prefix is the expected OUTPREFIX.
    struct Case {
        std::string print_file;
        std::string prefix;
    };
    // Only the dots after the last slash count: runs.v2/beach.prt gives runs.v2/beach.,
    // beach.run.prt gives beach., and a name without a dot gains one.
    const std::vector<Case> cases = {
        {"beach.prt", "beach."},
        {"runs/beach.prt", "runs/beach."},
        {"./beach.prt", "./beach."},
        {"runs.v2/beach.prt", "runs.v2/beach."},
        {"runs.v2/beach", "runs.v2/beach."},
        {"beach", "beach."},
        {"beach.run.prt", "beach."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.print_file);
        testing::ScratchDir dir;
        // The folders exist beforehand because the print file is opened inside them.
        std::filesystem::create_directory(dir.path() / "runs");
        std::filesystem::create_directory(dir.path() / "runs.v2");
        const auto run = run_reading(kMinimal + "PRFILE: " + c.print_file + "\n");
        EXPECT_EQ(run.exit_code, 0);
        EXPECT_EQ(dump_value(run.dump, "a2cfg.OUTPREFIX"), "\"" + c.prefix + "\"");
        // The print stream is registered under the name exactly as written, path included.
        EXPECT_EQ(dump_value(run.dump, "stream.Print(2)"), "\"" + c.print_file + "\"");
        EXPECT_EQ(dir.read(c.print_file), constant_notices());
    }
}

// The minimal file already names beach.prt; the later line leaves a single print stream, and the
// prefix follows the second name.
TEST(ConfigFiles, SecondPrintFileReplacesTheFirst) {
    testing::ScratchDir dir;
    const auto run = run_reading(kMinimal + "PRFILE: second.out\n");
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(dump_lines(run.dump, "stream.Print"), "stream.Print(2) = \"second.out\"\n");
    EXPECT_EQ(dump_value(run.dump, "a2cfg.OUTPREFIX"), "\"second.\"");
    // The first print file receives none of the notices, which all go to the file named last.
    EXPECT_EQ(dir.read("beach.prt"), "");
    EXPECT_EQ(dir.read("second.out"), constant_notices());
}

TEST(ConfigFiles, NamesAreNeverCut) {
    testing::ScratchDir dir;
    // The configuration path is 150 + 1 + 150 characters plus "/case.cfg", longer than a line may
    // be, which shows the limit applies to lines and not to names.
    const std::string folder = std::string(150, 'd') + "/" + std::string(150, 'e');
    std::filesystem::create_directories(dir.path() / folder);
    const std::string cfg = folder + "/case.cfg";
    // The longest names a line can hold: 255 columns less the key and colon.
    const std::string print = std::string(248, 'p');
    const std::string shore = std::string(243, 's') + ".shi";
    // The trailing arguments ask for one realisation and the default release, and place the
    // configuration at cfg inside the deep folder.
    const auto run = run_reading(
        minimal_without({"PRFILE", "INIFILE"}, "PRFILE:" + print + "\nINIFILE:" + shore + "\n"), 1, false, cfg);
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_TRUE(run.console.starts_with(" Reading CONFIGFILE: " + cfg + "\n")) << run.console;
    EXPECT_EQ(dump_value(run.dump, "a2cfg.CFGNAME"), "\"" + cfg + "\"");
    EXPECT_EQ(dump_value(run.dump, "a2cfg.PRTFIL"), "\"" + print + "\"");
    EXPECT_EQ(dump_value(run.dump, "a2cfg.OUTPREFIX"), "\"" + print + ".\"");
    EXPECT_EQ(dump_value(run.dump, "stream.InitialShoreline(4)"), "\"" + shore + "\"");
    EXPECT_TRUE(std::filesystem::exists(dir.path() / shore));
}

// A file that one role holds open is not opened again by another (and an
// input file named as the print file is not emptied); the line names both.
TEST(ConfigFiles, FileOpenInAnotherRole) {
    // lines are appended to the minimal file; console is what follows the minimal reading.
    struct Case {
        std::string lines;
        std::string console;
    };
    const std::vector<Case> cases = {
        {"PRFILE: beach.shi\n",
         "ERROR: Cannot not open prtfil file beach.shi: the same file as the initial shoreline file beach.shi\n"},
        {"INIFILE: beach.wav\n", " Reading Initial Shoreline: beach.wav\nERROR: Cannot not open initial shoreline file "
                                 "beach.wav: the same file as the wave file beach.wav\n"},
        {"INIFILE: case.cfg\n", " Reading Initial Shoreline: case.cfg\nERROR: Cannot not open initial shoreline file "
                                "case.cfg: the same file as the configuration case.cfg\n"},
        {"WAVEID: 2 10.0 0 beach.prt\n",
         " Opening Wave Input File: beach.prt\nERROR: Cannot not open wave file beach.prt: the same file as the print "
         "file beach.prt\n"},
        {"REGFILE: beach.shi\n", " Reading Regional Shoreline: beach.shi\nERROR: Cannot not open regional shoreline "
                                 "file beach.shi: the same file as the initial shoreline file beach.shi\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        testing::ScratchDir dir;
        // Given content so that any opening for writing, which would empty it, shows up in the
        // final check.
        dir.write("beach.shi", "shoreline\n");
        const auto run = run_config(kMinimal + c.lines);
        EXPECT_EQ(run.exit_code, 2);
        EXPECT_EQ(run.console, kMinimalReading + c.console);
        EXPECT_EQ(dir.read("beach.shi"), "shoreline\n");
    }
}

// Naming the same files again in their own roles leaves one stream for each, and the print file
// gets the constant notices only once.
TEST(ConfigFiles, SameFileAgainInItsOwnRoleKeepsItsStream) {
    testing::ScratchDir dir;
    const auto run = run_reading(kMinimal + "INIFILE: beach.shi\nPRFILE: beach.prt\n");
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(dump_lines(run.dump, "stream.InitialShoreline"), "stream.InitialShoreline(4) = \"beach.shi\"\n");
    EXPECT_EQ(dir.read("beach.prt"), constant_notices());
}

TEST(ConfigFiles, NoticeBeforeThePrintFileGoesToTheConsoleOnly) {
    testing::ScratchDir dir;
    // The VVSEQ line comes before PRFILE, so its notice has no print file to go to yet.
    const auto run = run_config(minimal_without({"PRFILE"}, "VVSEQ: 0\nPRFILE: beach.prt\n"));
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.console, kMinimalReading + notice("VVSEQ cannot = 0; resetting to 0.00001") + constant_notices());
    EXPECT_EQ(dir.read("beach.prt"), constant_notices());
    // No extra file appears, so the notice did not cause a print file to be opened under some
    // other name.
    EXPECT_EQ(files_in(dir.path()), (std::set<std::string>{"beach.prt", "beach.shi", "beach.wav", "case.cfg", "dump.txt"}));
}

TEST(ConfigFiles, NoPrintFileWantedNoneWritten) {
    testing::ScratchDir dir;
    // PRTOUT false together with no PRFILE line means no print file at all, and an empty prefix
    // for later outputs.
    const auto run = run_config(minimal_without({"PRFILE"}, "PRTOUT: .FALSE.\n"));
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.console, kMinimalReading + constant_notices());
    EXPECT_EQ(dump_value(run.dump, "a2cfg.OUTPREFIX"), "\"\"");
    EXPECT_EQ(files_in(dir.path()), (std::set<std::string>{"beach.shi", "beach.wav", "case.cfg", "dump.txt"}));
}

// The third argument of run_reading chooses the release; the regional contour stream takes unit 5
// under one and 547 under the other, and the stream table is keyed by that unit.
TEST(ConfigFiles, RegionalContourUnitByRelease) {
    for (const bool v1 : {false, true}) {
        SCOPED_TRACE(v1);
        testing::ScratchDir dir;
        const auto run = run_reading(kMinimal + "REGFILE: beach.reg\n", 1, v1);
        EXPECT_EQ(run.exit_code, 0);
        const std::string unit = v1 ? "5" : "547";
        EXPECT_EQ(dump_value(run.dump, "a2cfg.U_SHOREG"), unit);
        EXPECT_EQ(dump_lines(run.dump, "stream.RegionalContour"),
                  "stream.RegionalContour(" + unit + ") = \"beach.reg\"\n");
        EXPECT_EQ(dump_value(run.dump, "reader.SHRREGFIL"), "\"beach.reg\"");
    }
}

// ---------------------------------------------------------------------------
// Realisations

TEST(ConfigReader, EveryRealisationReadsTheSame) {
    testing::ScratchDir dir;
    // Touches most list and inlet keys so that anything the reset keeps from one realisation would
    // differ in a later section.
    const std::string config = kMinimal +
                               "K1: 0.5 0.7\nIK1END: 10 4001\nK1: 0.6\n"
                               "HAMP: 1.2\nTHETADEL: 10\n"
                               "IXNDG: 30\nYNDG: 3\nIXNDG: 10\nYNDG: 1\n"
                               "IXDG: 3\nYDG: 5\nDDG: 2\n"
                               "TRANDB: 0.4\nKTMETDB: 2\nD50DB: 0.35\nHDB: 2\nDTWL: 1\n"
                               "ISWBEG: 10\nISWEND: 20\nSWY1: 100\nSWY2: 120\n"
                               "QBP: 0.1\nYADD: ,\nYADD: 2\n"
                               "IINLS: 5\nINLNAME: North inlet\nJBCL: 0.5\nIMOR: 3\nIDREDS: 20000102\nIDREDE: 20000103\n"
                               "DRDAY: 10\nDREDV: 24000\n"
                               "VVSEQ: 0\nIVOXAV1: 3\nIVOXAV2: 8\nPRDATE: 20000601\n"
                               "TIDEFILE: 5 10 beach.tid\n";
    // Reads the same configuration three times in one process; dump_section picks the values
    // written after each reading.
    const auto run = run_reading(config, 3);
    EXPECT_EQ(run.exit_code, 0);
    const std::string first = dump_section(run.dump, 1);
    EXPECT_EQ(dump_section(run.dump, 2), first);
    EXPECT_EQ(dump_section(run.dump, 3), first);
    // Members the reset keeps and the reading writes again.
    for (const char* item : {"a2spd.KTMETDB(1)", "a2spd.D50DB(1)", "a2spd.HDB(1)", "a2dwl.DTWL", "a2spd.SWY1(1)",
                             "a2spd.ISWBEGCELLS(1)", "a2cfg.INLFILNAM(1)", "a2spd.IMOR(1,*)(1)",
                             "a2spd.DREDV(1,*)(1)", "a2cfg.K1N(11:4001)", "reader.INDXNDG(1)"}) {
        SCOPED_TRACE(item);
        EXPECT_NE(dump_value(run.dump, item, 3), "<none>");
        EXPECT_EQ(dump_value(run.dump, item, 3), dump_value(run.dump, item, 1));
    }
    // The print file stays open from one realisation to the next.
    const std::string notices = notice("VVSEQ cannot = 0; resetting to 0.00001") +
                                notice("No IK2END specified. K2 is constant alongshore") +
                                notice("No IHAMPEND specified. HAMP is constant alongshore") +
                                notice("No ITHETAAMPEND specified. THETAAMP is constant alongshore") +
                                notice("No ITHETADELEND specified. THETADEL is constant alongshore") +
                                notice("No IBERMHTEND specified. BERMHT is constant alongshore") +
                                notice("No IDCLOSEND specified. DCLOS is constant alongshore");
    // Three full copies in order: the print file is written through all realisations, not
    // truncated and started again for each one.
    EXPECT_EQ(dir.read("beach.prt"), notices + notices + notices);
}

}  // namespace
}  // namespace shorvex
