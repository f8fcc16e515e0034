// What a run promises its user, seen from outside the built programs: status
// 0 only when every output file is complete and current; every failure names
// its file and its reason.  Each case starts the program itself, as a user
// would, on the straight-beach example.
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/apps/programs.hpp"
#include "tests/support/scratch.hpp"

namespace shorvex {
namespace {

using namespace apps_testing;

TEST(RunContract, CompleteRunEndsWithStatusZero) {
    for (const std::string& program : {kV1, kFull}) {
        SCOPED_TRACE(program);
        testing::ScratchDir dir;
        example();
        write("beach.cntmcxsh", "TURNOFF_MONTECARLO T\n");
        const auto r = run(program);
        EXPECT_EQ(r.exit_code, 0) << r.out;
        expect_whole_records("beach.slo", 100);
        EXPECT_TRUE(lines_of(read("beach.slo")).back().starts_with("20110101"));
    }
}

// The groin field with its first groin's tip in 12 m of water, under waves
// six times higher turned `turn` degrees towards it.  With `daily` the run
// makes steps of a day on every eighth wave record (those of 00:00).
void groin_field_that_stops(double turn, bool daily = false) {
    copy_example("groin_field");
    std::string cfg = read("groins.cfg");
    cfg.replace(cfg.find("DDG: 2.5"), 8, "DDG: 12");
    if (daily) {
        cfg.replace(cfg.find("DT: 3\n"), 6, "DT: 24\n");
        cfg.replace(cfg.find(" 2920 groins.wav"), 16, " 365 groins.wav");
    }
    write("groins.cfg", cfg);
    std::istringstream in(read("groins.wav"));
    std::ostringstream waves;
    int record = 0;
    for (std::string date, time; in >> date >> time; ++record) {
        double height = 0, period = 0, direction = 0;
        in >> height >> period >> direction;
        if (daily && record % 8 != 0) continue;
        waves << date << ' ' << time << ' ' << height * 6.0 << ' ' << period << ' ' << direction + turn << '\n';
    }
    write("groins.wav", waves.str());
}

// The line that says in which step the model stopped the run.
std::string stopped_in(int step) {
    return "  EXECUTION STOPPED DURING TIME STEP" + std::string(12 - std::to_string(step).size(), ' ') +
           std::to_string(step) + "\n";
}

// A diffraction coefficient that does not converge stops the model in the
// middle of its run: the reports are written up to that step, the console
// says why as the print file does, and the run is not reported complete.
TEST(RunContract, ARunTheModelStopsEndsWithStatusOne) {
    struct Row {
        std::string program;
        double turn;  // degrees added to every wave direction
        int step;     // the step the coefficient fails in
    };
    const Row rows[] = {{kFull, 40.0, 297}, {kV1, 45.0, 2684}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.program);
        testing::ScratchDir dir;
        groin_field_that_stops(r.turn);
        const auto result = run(r.program, {}, "groins.cfg");
        EXPECT_EQ(result.exit_code, 1) << result.out.substr(result.out.size() > 2000 ? result.out.size() - 2000 : 0);
        const std::string stopped = stopped_in(r.step);
        for (const std::string& said : {result.out, read("groins.prt")}) {
            EXPECT_NE(said.find("  ERROR IN \"KDGODA\".\n  KD CALCULATION DID NOT CONVERGE\n"), std::string::npos);
            EXPECT_NE(said.find(stopped), std::string::npos);
        }
        EXPECT_EQ(result.out.find("run completed"), std::string::npos);
    }
}

// A run that the model stops prints no breaking-wave statistics, whichever
// step it stops in: the groin field above stops under the full model in
// step 297 of its year, and, with the waves turned 43 degrees and the run
// ended on 20100129, in step 224, the last step of the run.
TEST(RunContract, AStoppedRunPrintsNoBreakingWaveStatistics) {
    struct Row {
        double turn;
        const char* end;  // SIMDATE, the example's when empty
        int step;
    };
    const Row rows[] = {{40.0, "", 297}, {43.0, "20100129", 224}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.step);
        testing::ScratchDir dir;
        groin_field_that_stops(r.turn);
        if (*r.end != '\0') {
            std::string cfg = read("groins.cfg");
            cfg.replace(cfg.find("SIMDATE: 20110101"), 17, std::string("SIMDATE: ") + r.end);
            write("groins.cfg", cfg);
        }
        const auto result = run(kFull, {}, "groins.cfg");
        EXPECT_EQ(result.exit_code, 1);
        const std::string print = read("groins.prt");
        EXPECT_NE(print.find(stopped_in(r.step)), std::string::npos);
        EXPECT_EQ(print.find("UNDIFFRACTED BREAKING WAVE"), std::string::npos);
    }
}

// The `count` lines of a print file from the line `title` on (none when it
// has no such line).
std::vector<std::string> print_block(const std::string& print, const std::string& title, std::size_t count) {
    const auto lines = lines_of(print);
    const auto at = std::find(lines.begin(), lines.end(), title);
    if (at == lines.end()) return {};
    return {at, at + std::min<std::ptrdiff_t>(count, lines.end() - at)};
}

// The sediment-budget report of a print file, from its box to its sign
// convention.
std::string budget_report(const std::string& print) {
    const auto from = print.find("VOXA OUTPUT");
    const auto to = print.find(" SIGN CONVENTION:", from);
    if (from == std::string::npos || to == std::string::npos) return {};
    return print.substr(from, to - from);
}

// The reports of a run that the model stops hold none of the step of the
// stop: every volume and rate of its final reports (the mean annual
// transport of the mean-annual files, the volume change of every cell, the
// budget cells' volumes and the flux arrows' volumes and rates) and the
// final shoreline and offshore contour are those of the same run ended after
// the step before, over that run's hours.  The cells and arrows lie where
// the diffraction fails (the first groin, on wall 31) and away from it; a
// fill and a bypass source on cells far from it act from the day the step of
// the stop begins.
class AStoppedRun : public ::testing::TestWithParam<Program> {};

TEST_P(AStoppedRun, ReportsTheStepsBeforeTheStepOfTheStop) {
    struct Case {
        double turn;
        bool daily;
        int step;                // the step the coefficient fails in
        std::string step_from;   // the day it begins on, the end date of the run ended before it
        std::string day_after;
    };
    const Case c = GetParam() == Program::Full ? Case{40.0, false, 297, "20100207", "20100208"}
                                               : Case{47.0, true, 56, "20100225", "20100226"};
    const std::string budget =
        "IVOXAV1: 30\nIVOXAV2: 75\nIVOXAV1: 60\nIVOXAV2: 95\nIVOXAQ1: 60\nIVOXAQ2: 91\nIVOXAQ1: 20\nIVOXAQ2: 35\n";
    const std::string sources = "BFDATS: " + c.step_from + "\nBFDATE: " + c.day_after +
                                "\nIBFS: 90\nIBFE: 95\nYADD: 5\nBPDATS: " + c.step_from + "\nBPDATE: " + c.day_after +
                                "\nIBPS: 92\nIBPE: 94\nQBP: 100\n";
    struct Reports {
        std::map<std::string, Record> means;
        std::string print;
    };
    const auto reports_of = [&](const std::string& end) {
        testing::ScratchDir dir;
        groin_field_that_stops(c.turn, c.daily);
        write("groins.cfg", read("groins.cfg") + budget + sources + end);
        const auto result = run(path_of(GetParam()), {}, "groins.cfg");
        EXPECT_EQ(result.exit_code, end.empty() ? 1 : 0) << result.out.substr(result.out.size() > 2000 ? result.out.size() - 2000 : 0);
        Reports r;
        for (const char* file : {"groins.mqn", "groins.mqr", "groins.mql"}) {
            const auto records = records_of(file);
            EXPECT_FALSE(records.empty()) << file;
            if (!records.empty()) r.means[file] = records.back();
        }
        r.print = read("groins.prt");
        return r;
    };
    const Reports stopped = reports_of("");
    const Reports before = reports_of("SIMDATE: " + c.step_from + "\n");
    EXPECT_NE(stopped.print.find(stopped_in(c.step)), std::string::npos);
    for (const auto& [file, mean] : before.means) {
        SCOPED_TRACE(file);
        ASSERT_TRUE(stopped.means.contains(file));
        EXPECT_EQ(stopped.means.at(file).values, mean.values);
    }
    for (const char* title : {"  CALCULATED VOLUME CHANGE (M3 PER GRID CELL) ",
                              "  CALCULATED VOLUME CHANGE (M3 PER LINEAR M) ",
                              "  CALCULATED FINAL SHORELINE POSITION (M)",
                              "  CALCULATED REPRESENTATIVE OFFSHORE CONTOUR POSITION (M)"}) {
        SCOPED_TRACE(title);
        const auto table = print_block(before.print, title, 11);
        EXPECT_EQ(table.size(), 11u);
        EXPECT_EQ(print_block(stopped.print, title, 11), table);
    }
    ASSERT_NE(budget_report(before.print), "");
    EXPECT_EQ(budget_report(stopped.print), budget_report(before.print));
}

INSTANTIATE_TEST_SUITE_P(RunContract, AStoppedRun, ::testing::Values(Program::V1, Program::Full), test_name_of);

// Every realisation of a Monte Carlo run reads every input from its start:
// the tidal currents too, which a second realisation once found at their end.
TEST(RunContract, EveryRealisationReadsItsInputsFromTheStart) {
    testing::ScratchDir dir;
    copy_example("monte_carlo");
    std::string cfg = read("mc.cfg");
    cfg.replace(cfg.find("DT: 1\n"), 6, "DT: 3\n");
    // Three-hourly currents from the start date to a day past the end date.
    std::ostringstream tides;
    int records = 0;
    const int month_days[] = {31, 28, 31, 30, 31, 30, 31};
    for (int month = 1; month <= 7; ++month) {
        for (int day = 1; day <= month_days[month - 1] && (month < 7 || day <= 2); ++day) {
            for (int hour = 0; hour < 24; hour += 3) {
                tides << 2010 * 10000 + month * 100 + day << ' ' << hour * 100 << " 0.1\n";
                ++records;
            }
        }
    }
    write("tide1.dat", tides.str());
    write("mc.cfg", cfg + "TIDEFILE: 1 " + std::to_string(records) + " tide1.dat\n");
    const auto result = run(kFull, {}, "mc.cfg");
    EXPECT_EQ(result.exit_code, 0) << result.out.substr(result.out.size() > 2000 ? result.out.size() - 2000 : 0);
    // Three realisations, each with its block of final shorelines.
    EXPECT_EQ(lines_of(read("finalshoreline.dat")).size(), 3u * 11u);
}

// A write that fails ends the run with status 2 and a line naming the file and
// the reason; the run never reports itself complete.
TEST(RunContract, FailedWritesEndTheRunWithStatusTwo) {
    struct Row {
        const char* what;
        std::string extra;
        std::string link;  // a result file that is a link to the always-full device
        rlim_t size_limit;
        std::string line;
    };
    const Row rows[] = {
        {"result file on a full device", "", "beach.slo", RLIM_INFINITY,
         " Cannot write file beach.slo: No space left on device"},
        {"print file on a full device", "PRFILE: /dev/full\n", "", RLIM_INFINITY,
         " Cannot write file /dev/full: No space left on device"},
        {"file-size limit", "", "", 30000, "File too large"},
    };
    for (const std::string& program : {kV1, kFull}) {
        for (const Row& row : rows) {
            SCOPED_TRACE(program + ": " + row.what);
            testing::ScratchDir dir;
            example(row.extra);
            write("beach.cntmcxsh", "TURNOFF_MONTECARLO T\n");
            if (!row.link.empty()) fs::create_symlink("/dev/full", row.link);
            const rlim_t limit = row.size_limit;
            const auto r = run(program, [limit] {
                if (limit == RLIM_INFINITY) return;
                struct rlimit rl {limit, limit};
                setrlimit(RLIMIT_FSIZE, &rl);
            });
            EXPECT_EQ(r.exit_code, 2) << r.out;
            const auto lines = lines_of(r.out);
            ASSERT_FALSE(lines.empty());
            EXPECT_TRUE(lines.back().starts_with(" Cannot write file ")) << lines.back();
            EXPECT_NE(lines.back().find(row.line), std::string::npos) << lines.back();
            EXPECT_EQ(r.out.find("run completed"), std::string::npos);
        }
    }
}

// An output file that cannot be written from its start stops the run before
// the time loop: no output set mixes two runs.
TEST(RunContract, ResultFileThatCannotBeWrittenStopsBeforeTheTimeLoop) {
    testing::ScratchDir dir;
    example();
    ASSERT_EQ(run(kV1).exit_code, 0);
    const std::string first_slo = read("beach.slo");
    fs::permissions("beach.slo", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    write("beach.cfg", read("beach.cfg") + "SIMDATE: 20100301\n");
    // Root may write a read-only file: the second run then goes without that
    // power (dropped from the bounding set, so that the program does not get
    // it back when it starts).
    const auto r = run(kV1, [] {
        if (geteuid() == 0 && prctl(PR_CAPBSET_DROP, CAP_DAC_OVERRIDE, 0, 0, 0) != 0) std::_Exit(125);
    });
    if (r.exit_code == 125) GTEST_SKIP() << "cannot drop the power to write read-only files";
    EXPECT_EQ(r.exit_code, 2) << r.out;
    EXPECT_TRUE(r.out.ends_with(" Cannot open file beach.slo: Permission denied\n")) << r.out;
    EXPECT_EQ(r.out.find("Time Simulation begins"), std::string::npos);
    EXPECT_EQ(read("beach.slo"), first_slo);
}

// No input file is ever created; a missing one, or one in a folder that does
// not exist, or a key without its file, stops with status 2 naming it.
TEST(RunContract, MissingInputsAreNamedAndNeverCreated) {
    const auto pad = [](std::string l) {
        if (l.size() < 80) l.resize(80, ' ');
        return l + "\n";
    };
    struct Row {
        std::string extra;
        std::string last_line;
    };
    const Row rows[] = {
        {"INIFILE: typo.shi\n",
         pad("ERROR: Cannot not open initial shoreline file typo.shi: No such file or directory")},
        {"WAVEID: 50 9.144 2920 waves/beach.wav\n",
         pad("ERROR: Cannot not open wave file waves/beach.wav: No such file or directory")},
        {"REGFILE: typo.reg\n",
         pad("ERROR: Cannot not open regional shoreline file typo.reg: No such file or directory")},
        {"WLFILE: 10 typo.wl\n", pad("ERROR: Cannot not open water level file typo.wl: No such file or directory")},
        {"TIDEFILE: 5 10 typo.tid\n",
         pad("ERROR: Cannot not open tidal current file typo.tid: No such file or directory")},
        {"PRFILE: out/beach.prt\n", pad("ERROR: Cannot not open prtfil file out/beach.prt: No such file or directory")},
        {"DX: -1\nDXFILE: typo.dx\n", " Cannot open file typo.dx: No such file or directory\n"},
        {"DX: -1\n", " Cannot open file DXFILE: no file name given\n"},
    };
    for (const std::string& program : {kV1, kFull}) {
        for (const Row& row : rows) {
            SCOPED_TRACE(program + ": " + row.extra);
            testing::ScratchDir dir;
            example(row.extra);
            write("beach.cntmcxsh", "TURNOFF_MONTECARLO T\n");
            const auto before = std::distance(fs::directory_iterator("."), fs::directory_iterator());
            const auto r = run(program);
            EXPECT_EQ(r.exit_code, 2) << r.out;
            EXPECT_TRUE(r.out.ends_with(row.last_line)) << r.out;
            for (const char* name : {"typo.shi", "typo.reg", "typo.wl", "typo.tid", "typo.dx", "waves", "out"}) {
                EXPECT_FALSE(fs::exists(name)) << name;
            }
            // The print file is the only new file when the stop comes after it.
            const auto after = std::distance(fs::directory_iterator("."), fs::directory_iterator());
            EXPECT_LE(after - before, 1);
        }
    }
    // The full model's own input files.
    testing::ScratchDir dir;
    example();
    write("beach.cntmcxsh", "TURNOFF_MONTECARLO T\nBEACHFACE_SLOPE 999\n");
    const auto r = run(kFull);
    EXPECT_EQ(r.exit_code, 2) << r.out;
    EXPECT_TRUE(r.out.ends_with(" Cannot open file slope_x.dat: No such file or directory\n")) << r.out;
    EXPECT_FALSE(fs::exists("slope_x.dat"));
}

// Inputs that crashed a run or ended it early with status 0 are refused at
// set-up (status 1) with a line naming the keyword, and no step is run: a
// block length at the end of the integer range (the smoothing arithmetic
// overflowed), a step too small to count (no step ran, every record dated the
// start date; or, where the count is 2^31 steps that single precision counts
// as fewer, the run "completed" after one step), a step that does not divide
// the run (it ended days early), a
// permeability outside 0..1, random directions beyond single precision
// (infinite directions in Wave_inputs.dat), a Weibull tail without its
// scale or shape (it stopped in the time loop or drew a degenerate tail), and
// a control file whose lines end in CR alone (its first setting alone
// counted: no cross-shore transport, no rise).
TEST(RunContract, InputsThatCrashedOrEndedEarlyAreRefusedAtSetUp) {
    struct Row {
        std::string extra;
        std::string control;  // of the full model
        std::string line;     // on the console
    };
    const Row rows[] = {
        {"IWAVREGSMOOTH: -2147483648\n", "", "ERROR:  ERROR. \"IWAVREGSMOOTH\" MUST NOT BE NEGATIVE."},
        {"WAVREGANG: 2\nWAVEID: 2147483647 9.144 2920 beach.wav\nWAVEID: 2147483647 9.144 2920 beach.wav\n", "",
         "  ERROR. THE CELL 2147483647 OF WAVEID LINE 2 LIES OUTSIDE THE CALCULATION GRID."},
        {"DT: 1e-45\n", "", "ERROR:  ERROR. \"DT\" IS TOO SMALL: THE RUN WOULD HAVE TOO MANY TIME STEPS TO COUN"},
        {"SIMDATE: 20100509\nDT: 1.43051159e-06\nDTSAVE: 3072\n", "",
         "ERROR:  ERROR. \"DT\" IS TOO SMALL: THE RUN WOULD HAVE TOO MANY TIME STEPS TO COUN"},
        {"DT: 100\nDTSAVE: 100\n", "",
         "ERROR:  ERROR. \"DT\" DOES NOT DIVIDE THE RUN FROM \"SIMDATS\" TO \"SIMDATE\"."},
        {"IXDG: 50\nYDG: 110\nDDG: 2.5\nPDG: 117\n", "",
         "ERROR:  ERROR. PERMEABILITY \"PDG\" OF THE GROIN ON WALL 50 IS NOT IN 0..1."},
        {"", "MEAN_WAVEHEIGHT 1\nSTD_ANGLE 3.4e38\n",
         " ERROR: STD_ANGLE is too large: random waves would not be finite"},
        // A Weibull tail without its scale or shape.
        {"", "MEAN_WAVEHEIGHT 1\nWAVE_PDF 2\nHX_THRESHOLD 1.5\nK0_WEIBULL 2\n",
         " ERROR: A0_WEIBULL must be above 0 with WAVE_PDF 2"},
        {"", "MEAN_WAVEHEIGHT 1\nWAVE_PDF 2\nHX_THRESHOLD 1.5\nA0_WEIBULL 0.5\nK0_WEIBULL -2\n",
         " ERROR: K0_WEIBULL must be above 0 with WAVE_PDF 2"},
        {"", "TURNOFF_MONTECARLO T\rINCLUDE_XSHORE_SED T\rSLR_RATE 10\r",
         " Cannot read file beach.cntmcxsh: line 1: a carriage return within the line; lines end in LF or CR LF"},
    };
    for (const std::string& program : {kV1, kFull}) {
        for (const Row& row : rows) {
            if (program == kV1 && !row.control.empty()) continue;
            SCOPED_TRACE(program + ": " + row.extra + row.control);
            testing::ScratchDir dir;
            example(row.extra);
            write("beach.cntmcxsh", row.control.empty() ? "TURNOFF_MONTECARLO T\n" : row.control);
            const auto r = run(program);
            EXPECT_EQ(r.exit_code, 1) << r.out;
            EXPECT_NE(r.out.find(row.line), std::string::npos) << r.out;
            EXPECT_EQ(r.out.find("Time Simulation begins"), std::string::npos) << r.out;
            EXPECT_EQ(r.out.find("run completed"), std::string::npos) << r.out;
            if (fs::exists("Wave_inputs.dat")) {
                EXPECT_EQ(read("Wave_inputs.dat"), "");
            }
        }
    }
}

// The wave stations and the breakwaters a run leaves out or refuses are named
// on the console, and a warning also reaches the print file: a record count
// of 1 (a dated file needs two records), fewer WAVEID lines than NUMWAVES, a
// WAVEID line beyond NUMWAVES, a breakwater that transmits the whole wave.  A
// run with a WAVEID line beyond NUMWAVES otherwise writes what it wrote
// without the line.  So are the cells that an alongshore list leaves at 0
// (fewer values than segments) and a wave-height factor of 0, which makes
// every wave step calm on the whole coast: such runs go on.  A test for each
// program.
class WaveLinesAndBreakwatersLeftOutOrRefused : public ::testing::TestWithParam<Program> {};

TEST_P(WaveLinesAndBreakwatersLeftOutOrRefused, AreNamed) {
    const std::string station = "WAVEID: 50 9.144 2920 beach.wav\n";
    struct Row {
        const char* what;
        std::string from, to;  // a line of the example's configuration and what replaces it
        int status;
        std::vector<std::string> lines;  // whole lines of the console, and of the print file with status 0
        bool same_run;                   // every other output as without the change
    };
    const Row rows[] = {
        {"a record count of 1", station, "WAVEID: 50 9.144 1 beach.wav\n", 1,
         {" ERROR. WAVEID LINE 1: A DATED WAVE FILE NEEDS AT LEAST 2 RECORDS, NOT 1.",
          " PLEASE CORRECT THE RECORD COUNT OF THAT LINE IN YOUR .cfg FILE."},
         false},
        {"fewer WAVEID lines than NUMWAVES", "NUMWAVES: 1\n", "NUMWAVES: 2\n", 1,
         {" ERROR. FEWER WAVEID LINES (1) THAN WAVE STATIONS \"NUMWAVES\" (2).",
          " PLEASE GIVE A WAVEID LINE FOR EVERY STATION OF \"NUMWAVES\" IN YOUR .cfg FILE."},
         false},
        {"a WAVEID line beyond NUMWAVES", station, station + "WAVEID: 80 9.144 2920 beach2.wav\n", 0,
         {" WARNING. \"NUMWAVES\" IS 1: WAVEID LINE 2 GIVES NO WAVE STATION.",
          " THE WAVES OF ITS FILE beach2.wav ARE NOT USED IN THIS RUN.",
          " ITS RECORD COUNT 2920 IS STILL THAT OF EVERY DATED WAVE FILE,",
          " AND THE DATES OF beach2.wav STILL GIVE THE RECORD INTERVAL OF THE WAVES",
          " AND THE WAVE DATES THAT THE WARNINGS OF THE RUN PRINT."},
         true},
        {"a wave-height factor of 0", "DCLOS: 7.62\n", "DCLOS: 7.62\nHAMP: 0\n", 0,
         {" WARNING. THE WAVE-HEIGHT FACTOR \"HAMP\" OF CELL 1 IS 0:",
          " EVERY WAVE STEP OF THE RUN IS CALM ON THE WHOLE COAST."},
         false},
        {"a HAMP list that leaves cells at 0", "DCLOS: 7.62\n", "DCLOS: 7.62\nHAMP: 1.0\nIHAMPEND: 20\n", 0,
         {" WARNING. \"HAMP\" GIVES 1 VALUE FOR 2 SEGMENTS (\"IHAMPEND\"):", " CELLS 21 TO 100 TAKE 0.",
          " WARNING. THE WAVE-HEIGHT FACTOR \"HAMP\" OF CELL 21 IS 0:",
          " EVERY WAVE STEP OF THE RUN IS CALM ON THE WHOLE COAST."},
         false},
        {"a K1 list that leaves cells at 0", "K1: 0.5\n", "K1: 0.5\nIK1END: 50 99\n", 0,
         {" WARNING. \"K1\" GIVES 1 VALUE FOR 3 SEGMENTS (\"IK1END\"):", " CELLS 51 TO 100 TAKE 0."}, false},
        // The second segment, between two equal ends, holds no cell.
        {"a K1 list with a repeated end", "K1: 0.5\n", "K1: 0.5\nIK1END: 40 40\n", 0,
         {" WARNING. \"K1\" GIVES 1 VALUE FOR 2 SEGMENTS (\"IK1END\"):", " CELLS 41 TO 100 TAKE 0."}, false},
        {"a breakwater that transmits the whole wave", "DCLOS: 7.62\n",
         "DCLOS: 7.62\nDBI1: 45\nDBY1: 200\nDBDEP1: 3.5\nDBI2: 56\nDBY2: 200\nDBDEP2: 3.5\nTRANDB: 1\n", 0,
         {" WARNING. DETACHED BREAKWATER 1 TRANSMITS THE WHOLE WAVE (TRANDB 1 OR MORE);",
          " IT IS LEFT OUT OF THE RUN."},
         false},
    };
    // The files of a run, by name, the console included.
    const auto outputs = [](const std::string& console) {
        std::map<std::string, std::string> files;
        for (const auto& e : fs::directory_iterator(".")) files[e.path().filename().string()] = read(e.path());
        files["console"] = console;
        return files;
    };
    // A text without the lines given.
    const auto without = [](std::string text, const std::vector<std::string>& lines) {
        for (const std::string& l : lines) {
            const std::size_t at = text.find(l);
            if (at != std::string::npos) text.erase(at, l.size());
        }
        return text;
    };
    const std::string& program = path_of(GetParam());
    std::map<std::string, std::string> plain;
    {
        testing::ScratchDir dir;
        copy_example("straight_beach");
        write("beach.wav2", read("beach.wav"));
        write("beach.cntmcxsh", "TURNOFF_MONTECARLO T\n");
        const auto r = run(program);
        ASSERT_EQ(r.exit_code, 0) << r.out;
        plain = outputs(r.out);
    }
    for (const Row& row : rows) {
        SCOPED_TRACE(program + ": " + row.what);
        testing::ScratchDir dir;
        copy_example("straight_beach");
        write("beach.wav2", read("beach.wav"));
        write("beach.cntmcxsh", "TURNOFF_MONTECARLO T\n");
        std::string cfg = read("beach.cfg");
        ASSERT_NE(cfg.find(row.from), std::string::npos);
        cfg.replace(cfg.find(row.from), row.from.size(), row.to);
        write("beach.cfg", cfg);
        if (row.to.find("beach2.wav") != std::string::npos) fs::rename("beach.wav2", "beach2.wav");
        const auto r = run(program);
        EXPECT_EQ(r.exit_code, row.status) << r.out;
        std::string said;
        for (const std::string& l : row.lines) said += " " + l + "\n";
        EXPECT_NE(r.out.find(said), std::string::npos) << r.out;
        if (row.status == 0) {
            EXPECT_NE(read("beach.prt").find(said), std::string::npos);
        } else {
            EXPECT_FALSE(fs::exists("beach.prt"));
        }
        if (row.same_run) {
            std::map<std::string, std::string> got = outputs(r.out);
            got["beach.prt"] = without(got["beach.prt"], {said});
            got["console"] = without(got["console"], {said, " Opening Wave Input File: beach2.wav\n"});
            fs::rename("beach2.wav", "beach.wav2");
            got["beach.wav2"] = read("beach.wav2");
            got.erase("beach2.wav");
            got["beach.cfg"] = plain["beach.cfg"];
            EXPECT_EQ(got.size(), plain.size());
            for (const auto& [name, text] : plain) EXPECT_TRUE(got[name] == text) << name;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(RunContract, WaveLinesAndBreakwatersLeftOutOrRefused,
                         ::testing::Values(Program::V1, Program::Full), test_name_of);

// A WAVEID line beyond NUMWAVES gives no wave station, but the run still takes
// some of its values: the last line's record count and the dates of its file
// (the record interval), and with the regional angles of WAVREGANG 2 its cell.
// Its warning names each of them: changed one at a time, a value that the
// warning does not name changes no byte of what the run writes.  A test for
// each program.
class AWaveLineBeyondTheStations : public ::testing::TestWithParam<Program> {};

TEST_P(AWaveLineBeyondTheStations, NamesEveryValueTheRunTakes) {
    const std::string station = "WAVEID: 50 9.144 2920 beach.wav\n";
    const std::string constant = "WAVEID: 50 9.144 0 const.wav\n";
    const std::string regional = "IREG: 1\nREGFILE: beach.reg\n";
    struct Row {
        const char* what;
        std::string station;        // the station's own line
        std::string extra;          // further configuration lines
        std::string line, changed;  // the line beyond NUMWAVES, and with one value changed
        std::string named;          // the warning's line that names the value, or none: then the
                                    // changed line must leave the run as it was
        bool shown = false;         // with a value named: the changed line changes the print file
    };
    const std::string line = "WAVEID: 30 9.144 2920 other.wav\n";
    const Row rows[] = {
        {"the cell", station, "", line, "WAVEID: 60 9.144 2920 other.wav\n", ""},
        {"the depth", station, "", line, "WAVEID: 30 5 2920 other.wav\n", ""},
        {"the record count", station, "", line, "WAVEID: 30 9.144 1460 other.wav\n",
         " ITS RECORD COUNT 2920 IS STILL THAT OF EVERY DATED WAVE FILE,"},
        {"the file", station, "", line, "WAVEID: 30 9.144 2920 other6.wav\n",
         " AND THE DATES OF other.wav STILL GIVE THE RECORD INTERVAL OF THE WAVES"},
        // An unstable run prints the dates of the line's file, a year on, as
        // the dates of its waves.
        {"the dates of the file, as the wave dates of the warnings", station, "K1: 1.0\n", line,
         "WAVEID: 30 9.144 2920 other2011.wav\n", " AND THE WAVE DATES THAT THE WARNINGS OF THE RUN PRINT.", true},
        {"the cell, blocks of the regional angles", station, regional + "WAVREGANG: 2\n", line,
         "WAVEID: 60 9.144 2920 other.wav\n",
         " ITS CELL 30 STILL BOUNDS A BLOCK OF THE REGIONAL ANGLES (WAVREGANG 2)."},
        {"the cell 0 that ends the blocks of the regional angles", station, regional + "WAVREGANG: 2\n",
         "WAVEID: 0 9.144 2920 other.wav\n", line,
         " ITS CELL 0 STILL ENDS THE BLOCKS OF THE REGIONAL ANGLES (WAVREGANG 2)."},
        {"the depth, blocks of the regional angles", station, regional + "WAVREGANG: 2\n", line,
         "WAVEID: 30 5 2920 other.wav\n", ""},
        {"the cell, regional angles in blocks of cells", station, regional + "WAVREGANG: 0\nIWAVREGSMOOTH: 10\n",
         line, "WAVEID: 60 9.144 2920 other.wav\n", ""},
        {"the file of a constant wave", constant, "", "WAVEID: 30 9.144 0 const2.wav\n",
         "WAVEID: 30 9.144 0 const3.wav\n", ""},
        {"the record count of a constant wave", constant, "", "WAVEID: 30 9.144 0 const2.wav\n",
         "WAVEID: 30 9.144 2 const2.wav\n", " ITS RECORD COUNT 0 STILL MAKES EVERY WAVE FILE ONE CONSTANT RECORD."},
    };
    // A contour whose direction turns along the coast.
    std::string contour = "regional contour\n\n\n\n";
    for (int i = 1; i <= 100; ++i) {
        contour += std::to_string(100.0 + 0.002 * (i - 50) * (i - 50)) + (i % 10 ? " " : "\n");
    }
    // The record interval of a dated file comes from its first two records.
    std::string six_hours = read(example_dir("straight_beach") / "beach.wav");
    six_hours.replace(six_hours.find("20100101 0300"), 13, "20100101 0600");
    // The same waves dated a year later.
    std::string next_year;
    for (const std::string& l : lines_of(read(example_dir("straight_beach") / "beach.wav"))) {
        next_year += "2011" + l.substr(4) + "\n";
    }
    const auto case_run = [&](const std::string& program, const Row& row, const std::string& extra_line) {
        testing::ScratchDir dir;
        copy_example("straight_beach");
        write("other.wav", read("beach.wav"));
        write("other6.wav", six_hours);
        write("other2011.wav", next_year);
        write("const.wav", "1.0 8.0 10.0\n");
        write("const2.wav", "2.0 9.0 -20.0\n");
        write("const3.wav", "0.5 5.0 30.0\n");
        write("beach.reg", contour);
        write("beach.cntmcxsh", "TURNOFF_MONTECARLO T\n");
        std::string cfg = read("beach.cfg");
        cfg.replace(cfg.find(station), station.size(), row.station + extra_line);
        write("beach.cfg", cfg + row.extra + "SIMDATE: 20100401\n");
        const auto r = run(program);
        std::map<std::string, std::string> files;
        for (const auto& e : fs::directory_iterator(".")) files[e.path().filename().string()] = read(e.path());
        files.erase("beach.cfg");
        files["console"] = r.out;
        files["status"] = std::to_string(r.exit_code);
        return files;
    };
    const std::string& program = path_of(GetParam());
    for (const Row& row : rows) {
        SCOPED_TRACE(program + ": " + row.what);
        const auto base = case_run(program, row, row.line);
        ASSERT_EQ(base.at("status"), "0") << base.at("console");
        if (!row.named.empty()) {
            EXPECT_NE(base.at("console").find(row.named + "\n"), std::string::npos) << base.at("console");
            EXPECT_NE(base.at("beach.prt").find(row.named + "\n"), std::string::npos);
            if (!row.shown) continue;
        }
        auto changed = case_run(program, row, row.changed);
        // The console and the warning name the file of the line as they open it.
        const auto file_of = [](const std::string& l) {
            return l.substr(l.rfind(' ') + 1, l.size() - l.rfind(' ') - 2);
        };
        const std::string file = file_of(row.line);
        const std::string other = file_of(row.changed);
        for (auto& [name, text] : changed) {
            for (std::size_t at = 0; file != other && (at = text.find(other, at)) != std::string::npos;) {
                text.replace(at, other.size(), file);
            }
        }
        if (row.shown) {
            EXPECT_NE(changed.at("beach.prt"), base.at("beach.prt"));
            continue;
        }
        EXPECT_EQ(changed.size(), base.size());
        for (const auto& [name, text] : base) EXPECT_TRUE(changed.count(name) && changed.at(name) == text) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(RunContract, AWaveLineBeyondTheStations, ::testing::Values(Program::V1, Program::Full),
                         test_name_of);

// SIGINT and SIGTERM: the run ends between two steps with whole records, says
// so with the date of the last completed step, status 130 or 143.
TEST(RunContract, InterruptedRunsSaySoAndEndWholeRecords) {
    for (const int sig : {SIGINT, SIGTERM}) {
        for (const std::string& program : {kV1, kFull}) {
            SCOPED_TRACE(program + (sig == SIGINT ? ": SIGINT" : ": SIGTERM"));
            testing::ScratchDir dir;
            long_example();
            write("beach.cntmcxsh", "TURNOFF_MONTECARLO T\n");
            Background b(program);
            ASSERT_TRUE(b.wait_for_records());
            b.signal(sig);
            EXPECT_EQ(b.wait(), 128 + sig);
            const auto console = lines_of(read("console.txt"));
            ASSERT_FALSE(console.empty());
            const std::string said = " run interrupted after the time step of ";
            ASSERT_TRUE(console.back().starts_with(said)) << console.back();
            const std::string date = console.back().substr(said.size());
            EXPECT_EQ(date.size(), 8u);
            EXPECT_EQ(lines_of(read("beach.prt")).back(), console.back());
            expect_whole_records("beach.slo", 100);
            expect_whole_records("beach.qtr", 101);
            // The last record is not later than the last completed step.
            EXPECT_LE(lines_of(read("beach.slo")).back().substr(0, 8), date);
        }
    }
}

// A second run in the same folder with the same print file stops before it
// writes anything; the first run's files hold its own records only.
TEST(RunContract, SecondRunOnTheSameFilesIsRefused) {
    testing::ScratchDir dir;
    long_example();
    Background first(kV1);
    ASSERT_TRUE(first.wait_for_records());
    write("beach.cfg", read("beach.cfg") + "SIMDATE: 20100301\n");
    const auto second = run(kV1);
    EXPECT_EQ(second.exit_code, 2) << second.out;
    std::string expected = "ERROR: Cannot not open prtfil file beach.prt: the file is in use by another run";
    expected.resize(80, ' ');
    EXPECT_TRUE(second.out.ends_with(expected + "\n")) << second.out;
    first.signal(SIGTERM);
    EXPECT_EQ(first.wait(), 143);
    // One header, then the first run's records in their order.
    expect_whole_records("beach.slo", 100);
}

}  // namespace
}  // namespace shorvex
