// The set-up checks of the time step against the forcing and output
// intervals, and of the fill and bypass schedules: each failed check writes
// its lines to the print file and stops with its summary; the passed checks
// leave the step counts and per-step quantities.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "driver/state.hpp"
#include "tests/config/getcfg_cases.hpp"
#include "tests/driver/driver_harness.hpp"
#include "textio/listout.hpp"

namespace shorvex {
namespace {

using testing::driver_config;
using testing::error_line;
using testing::line;
using testing::Phase;

// A dated series of `count` records of `values`, `hours` apart from
// 1 January 2000.
std::string dated_records(int count, int hours, const char* values) {
    std::string out;
    for (int k = 0; k < count; ++k) {
        const int h = k * hours;
        char record[64];
        std::snprintf(record, sizeof record, "200001%02d %02d00 %s\n", 1 + h / 24, h % 24, values);
        out += record;
    }
    return out;
}

std::string dated_waves(int count, int hours) { return dated_records(count, hours, "1.0 8.0 0.0"); }

std::string dated_station(int count) { return "WAVEID: 1 10.0 " + std::to_string(count) + " beach.dat\n"; }

const std::string kPleaseWaves = " PLEASE REVIEW AND REVISE YOUR .cfg AND INPUT WAVE FILES AS APPROPRIATE.";
const std::string kPleaseSpatial = " SPATIAL DOMAIN FILE.";

TEST(SetupChecks, FailedChecksStopWithTheirLines) {
    struct Row {
        const char* what;
        std::string config;
        std::vector<std::string> lines;  // the console's last lines ("" an empty line)
        std::string summary;
        int wave_hours = 0;              // interval of a dated wave file, 0 for constant waves
    };
    const std::string outside = " ERROR. BYPASSED MATERIAL IS PLACED OUTSIDE ";
    const std::string grid = " CALCULATION GRID. PLEASE CORRECT YOUR ";
    const std::string save = " ERROR. DTSAVE MUST BE A MULTIPLE OF SIMULATION TIME STEP.";
    const std::string save_please = " PLEASE  REVIEW AND REVISE YOUR .cfg FILE.";
    const std::string bypass = "BPDATS: 20000101\nBPDATE: 20000102\nQBP: 100\n";
    const std::string fill_cells = "IBFS: 3\nIBFE: 5\nYADD: 10\n";
    const std::string past_9999 = " ERROR. THE LAST RECORDS OF THE RUN WOULD BE DATED AFTER 99991231:";
    const std::string record_date = " A RECORD CARRIES THE DATE ONE TIME STEP AFTER THE STEP THAT WRITES IT.";
    const std::string please_dates = " PLEASE CORRECT \"SIMDATS\", \"SIMDATE\" OR \"DT\" IN YOUR .cfg FILE.";
    const Row rows[] = {
        {"time step above the wave interval", "DT: 3\n",
         {" ERROR. SIMULATION TIME STEP GREATER THAN TIME STEP IN WAVE FILE.", kPleaseWaves},
         "ERROR. Simulation time step greater than wave time step", 1},
        {"wave interval not a multiple of the time step", "DT: 2\n",
         {" ERROR. TIME STEP IN WAVE FILE MUST BE A MULTIPLE OF SIMULATION TIME STEP.", kPleaseWaves},
         "ERROR. Wave time step not a multiple of simulation time step", 3},
        {"save interval 2.5 with a step of 1", "DT: 1\nDTSAVE: 2.5\n", {save, save_please},
         "ERROR. DTSAVE not a multiple of simulation time step."},
        {"save interval below the time step", "DT: 3\nDTSAVE: 1.5\n", {save, save_please},
         "ERROR. DTSAVE not a multiple of simulation time step."},
        {"fill month 13", "BFDATS: 20001301\nBFDATE: 20001302\n" + fill_cells,
         {" ERROR. INCORRECT FORMAT ON BEACH FILL DATES.", " PLEASE CORRECT YOUR .spd FILE."},
         "ERROR. Incorrect format on beach fill dates."},
        {"fill end day 32", "BFDATS: 20000101\nBFDATE: 20000132\n" + fill_cells,
         {" ERROR. INCORRECT FORMAT ON BEACH FILL DATES.", " PLEASE CORRECT YOUR .spd FILE."},
         "ERROR. Incorrect format on beach fill dates."},
        {"fill ending on 30 February", "BFDATS: 20000201\nBFDATE: 20010230\n" + fill_cells, {},
         " ERROR. \"BFDATE\" 20010230 IS NOT A DAY OF THE CALENDAR."},
        {"fill starting on 31 April", "BFDATS: 20000431\nBFDATE: 20000501\n" + fill_cells, {},
         " ERROR. \"BFDATS\" 20000431 IS NOT A DAY OF THE CALENDAR."},
        {"fill ending when it starts", "BFDATS: 20000101\nBFDATE: 20000101\n" + fill_cells,
         {" ERROR. BEACH FILL 1 ENDS BEFORE OR WHEN IT STARTS.", " PLEASE CORRECT YOUR .cfg FILE."},
         "ERROR. Beach fill of zero duration."},
        {"fill of step numbers ending before it starts", "BFDATS: 5\nBFDATE: 4\n" + fill_cells,
         {" ERROR. BEACH FILL 1 ENDS BEFORE OR WHEN IT STARTS.", " PLEASE CORRECT YOUR .cfg FILE."},
         "ERROR. Beach fill of zero duration."},
        {"bypass stretch ending on cell N+1", bypass + "IBPS: 3\nIBPE: 21\n", {outside, grid, kPleaseSpatial, ""},
         "ERROR. Bypassed material placed outside calculation grid."},
        {"bypass stretch starting on cell 0", bypass + "IBPS: 0\nIBPE: 5\n", {outside, grid, kPleaseSpatial, ""},
         "ERROR. Bypassed material placed outside calculation grid."},
        {"bypass stretch of a second operation outside",
         bypass + "IBPS: 3\nIBPE: 5\n" + bypass + "IBPS: 18\nIBPE: 25\n", {outside, grid, kPleaseSpatial, ""},
         "ERROR. Bypassed material placed outside calculation grid."},
        {"a negative wave-height factor on the last cell only", "HAMP: 1 -1\nIHAMPEND: 19\n",
         {" ERROR. THE WAVE-HEIGHT FACTOR \"HAMP\" OF CELL 20 IS BELOW 0.", " PLEASE CORRECT \"HAMP\" IN YOUR .cfg FILE."},
         "ERROR. Wave-height factor HAMP below 0."},
        {"bypass stretch reversed", bypass + "IBPS: 6\nIBPE: 5\n",
         {" ERROR. START X-COORDINATE OF PLACEMENT OF ", " BYPASS MATERIAL IS .GT. THE END X-COORDINATE.",
          " PLEASE CORRECT YOUR SPATIAL DOMAIN FILE.", ""},
         "ERROR. Bypass start coordinate is greater than end coordinate."},
        // The last record carries the date one step after the end.
        {"records dated 100000101 after steps of a day to 99991231",
         "SIMDATS: 99991225\nSIMDATE: 99991231\nDT: 24\nDTSAVE: 24\n", {past_9999, record_date, please_dates},
         "ERROR. Records dated after 99991231."},
        {"records of a run of steps of 1e30 hours", "SIMDATS: 3\nSIMDATE: 3\nDT: 1e30\nDTSAVE: 1e30\n",
         {past_9999, record_date, please_dates}, "ERROR. Records dated after 99991231."},
        {"records after adaptive steps that may be doubled to a day",
         "SIMDATS: 99991225\nSIMDATE: 99991231\nDT: 12\nDTSAVE: 24\nDTADAPT: 1\nDTMAX: 24\n",
         {past_9999, record_date, " PLEASE CORRECT \"SIMDATS\", \"SIMDATE\", \"DT\" OR \"DTMAX\" IN YOUR .cfg FILE."},
         "ERROR. Records dated after 99991231."},
        // DTMAX's own steps of 26 hours end 10 of them at 260 hours and date
        // their records 22 hours past the end, on 99991231; DT doubled to 24
        // hours, the longest doubling below DTMAX, dates its on 100000101.
        {"records after adaptive steps of 12 hours that may be doubled to 24 under a DTMAX of 26",
         "SIMDATS: 99991220\nSIMDATE: 99991231\nDT: 12\nDTSAVE: 24\nDTADAPT: 1\nDTMAX: 26\nNSTABDTMIN: 1\n"
         "STABMAX: 10\n",
         {past_9999, record_date, " PLEASE CORRECT \"SIMDATS\", \"SIMDATE\", \"DT\" OR \"DTMAX\" IN YOUR .cfg FILE."},
         "ERROR. Records dated after 99991231."},
        // DT's steps divide the run and end it; DTMAX's last whole step, of
        // 50 hours, ends at 700 hours and is dated 30 hours past the end.
        {"records after adaptive steps of 30 hours that end the run",
         "SIMDATS: 99991201\nSIMDATE: 99991231\nDT: 30\nDTSAVE: 30\nDTADAPT: 1\nDTMAX: 50\n",
         {past_9999, record_date, " PLEASE CORRECT \"SIMDATS\", \"SIMDATE\", \"DT\" OR \"DTMAX\" IN YOUR .cfg FILE."},
         "ERROR. Records dated after 99991231."},
        // The records of the last whole step before a cut one, dated a whole
        // step on: 14 steps of 50 hours end at 700 hours, their last records
        // are dated at 750; the cut step's (20 hours) would be at 740.
        {"records of the last whole step of 50 hours before a cut one",
         "SIMDATS: 99991201\nSIMDATE: 99991231\nDT: 50\nDTSAVE: 50\nDTADAPT: 1\n",
         {past_9999, record_date, please_dates}, "ERROR. Records dated after 99991231."},
        {"records of the last whole step of 30 hours in the calendar's last year",
         "SIMDATS: 99990101\nSIMDATE: 99991231\nDT: 30\nDTSAVE: 30\nDTADAPT: 1\n",
         {past_9999, record_date, please_dates}, "ERROR. Records dated after 99991231."},
        {"records of steps raised to a DTMAX of 96 hours",
         "SIMDATS: 99991201\nSIMDATE: 99991230\nDT: 48\nDTSAVE: 48\nDTADAPT: 1\nDTMAX: 96\n",
         {past_9999, record_date, " PLEASE CORRECT \"SIMDATS\", \"SIMDATE\", \"DT\" OR \"DTMAX\" IN YOUR .cfg FILE."},
         "ERROR. Records dated after 99991231."},
        // Lengths below DT count too: DTMIN doubled twice is 24.85 hours,
        // whose cut step of 24.2 hours dates its records on 100000101.
        {"records of a DTMIN doubled below DT",
         "SIMDATS: 99991201\nSIMDATE: 99991231\nDT: 25\nDTSAVE: 25\nDTADAPT: 1\nDTMIN: 6.2125\n",
         {past_9999, record_date, " PLEASE CORRECT \"SIMDATS\", \"SIMDATE\", \"DT\" OR \"DTMIN\" IN YOUR .cfg FILE."},
         "ERROR. Records dated after 99991231."},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        testing::ScratchDir dir;
        testing::Files files = testing::beach_files(20);
        std::string config = driver_config(20, r.config);
        if (r.wave_hours > 0) {
            files["beach.dat"] = dated_waves(8, r.wave_hours);
            config = driver_config(20, r.config + dated_station(8), {"WAVEID"});
        }
        const auto run = testing::run_case(config, files);
        std::string tail;
        for (const std::string& l : r.lines) tail += l.empty() ? "\n" : line(l);
        // A refused run writes no print file: the console has the lines.
        EXPECT_TRUE(run.console.ends_with(tail + error_line(r.summary))) << run.console;
        EXPECT_FALSE(std::filesystem::exists("beach.prt"));
        EXPECT_EQ(run.exit_code, 1);
    }
}

// Checks that pass: lengths compared as the exact lengths they stand for
// (DTSAVE 0.59999994 is DT 0.6; DT 1.0000001 is the hour of hourly waves
// and of hourly water levels), a DT that is the simplest share of a long
// run, and records dated up to 99991231 by every length the steps can take:
// a step never passes the end date, and a cut one dates its records one cut
// step on.
TEST(SetupChecks, ChecksThatPass) {
    struct Row {
        const char* what;
        std::string config;
        int wave_hours = 0;   // interval of a dated wave file, 0 for constant waves
        int level_hours = 0;  // interval of the water levels of a breakwater, 0 for none
    };
    const Row rows[] = {
        {"DTSAVE 0.59999994 under DT 0.6", "DT: 0.6\nDTSAVE: 0.59999994\n"},
        {"DTSAVE 0.3333333 under DT 0.3333333333 over two days",
         "SIMDATE: 20000103\nDT: 0.3333333333\nDTSAVE: 0.3333333\n"},
        {"DT 1.0000001 with hourly waves", "DT: 1.0000001\nDTSAVE: 24\n", 1},
        {"DT 1.0000001 with hourly water levels", "DT: 1.0000001\nDTSAVE: 24\n", 0, 1},
        {"DT a seventh over the century from 1900",
         "SIMDATS: 19000101\nSIMDATE: 20000101\nDT: 0.14285714\nDTSAVE: 24\n"},
        {"DT a third from 1810 to 18 February 2000",
         "SIMDATS: 18100101\nSIMDATE: 20000218\nDT: 0.3333333\nDTSAVE: 8760\n"},
        {"a month whose steps may be doubled to 1e8 hours",
         "SIMDATS: 20100101\nSIMDATE: 20100201\nDTADAPT: 1\nDTMAX: 1e8\n"},
        {"a last step cut to 20 hours on 99991231",
         "SIMDATS: 99991201\nSIMDATE: 99991231\nDT: 25\nDTSAVE: 25\nDTADAPT: 1\n"},
        {"steps of 48 hours to 99991230, the last cut to 24",
         "SIMDATS: 99991201\nSIMDATE: 99991230\nDT: 48\nDTSAVE: 48\nDTADAPT: 1\n"},
        // No length is tried longer than the run: DTMIN doubled up to a DTMAX
        // of 3e38 (1e30 hours) would pass 2^127.
        {"a year of daily steps between a DTMIN of 1e-12 and a DTMAX of 3e38",
         "SIMDATS: 20100101\nSIMDATE: 20110101\nDT: 24\nDTSAVE: 24\nDTADAPT: 1\nDTMIN: 1e-12\nDTMAX: 3e38\n"},
        {"DTMIN 0.6 with DTMAX 0.59999994 under DT 0.6", "DT: 0.6\nDTADAPT: 1\nDTMIN: 0.6\nDTMAX: 0.59999994\n"},
        // 7e19 steps of DTMAX, far more than a count holds: the piece of the
        // run they leave is what they leave exactly, none.
        {"8000 years from the year 1 between a DTMIN of 1e-13 and a DTMAX of 1e-12",
         "SIMDATS: 10101\nSIMDATE: 80010101\nDT: 24\nDTSAVE: 8760\nDTADAPT: 1\nDTMIN: 1e-13\nDTMAX: 1e-12\n"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        testing::Files files = testing::beach_files(20);
        std::string config = driver_config(20, r.config);
        if (r.wave_hours > 0) {
            files["beach.dat"] = dated_waves(8, r.wave_hours);
            config = driver_config(20, r.config + dated_station(8), {"WAVEID"});
        }
        if (r.level_hours > 0) {
            // A breakwater whose transmission the water level sets.
            files["beach.wl"] = dated_records(25, r.level_hours, "0.0");
            config = driver_config(20, r.config +
                                           "DBI1: 8\nDBY1: 150\nDBDEP1: 3\nDBI2: 14\nDBY2: 150\nDBDEP2: 3\n"
                                           "KTMETDB: 2\nHDB: 3\nBDB: 4\nSSDB: 0.5\nWLFILE: 25 beach.wl\n");
        }
        // In a child process: a refused run ends the process it runs in.  Its
        // scratch folder is made in this one's, which goes when the row ends:
        // the child ends without undoing what it made.
        testing::ScratchDir dir;
        const auto run = testing::run_stopping([&] {
            setenv("TMPDIR", dir.path().c_str(), 1);
            testing::Realisation real(config, files);
            std::exit(real.to(Phase::Checks) ? 0 : 2);
        });
        EXPECT_EQ(run.exit_code, 0) << run.console;
    }
}

// More bypassing operations than the lists hold.
TEST(SetupChecks, TooManyBypassingOperations) {
    testing::Realisation real(driver_config(20), testing::beach_files(20));
    ASSERT_TRUE(real.to(Phase::Shoreline));
    a2spd.NBP = 251;
    const auto run = real.stopping_to(Phase::Checks);
    EXPECT_TRUE(real.print().ends_with(line(" ERROR. TOO MANY BYPASSING OPERATIONS.") +
                                       line(" PLEASE CHANGE VALUE OF \"NBP\" IN YOUR SPATIAL DOMAIN FILE.") +
                                       line(" MAXIMUM NUMBER IS " + textio::list_field(std::int32_t{250})) + "\n" +
                                       error_line("ERROR. Too many bypassing operations.")))
        << real.print();
    EXPECT_TRUE(run.console.ends_with(error_line("ERROR. Too many bypassing operations."))) << run.console;
    EXPECT_EQ(run.exit_code, 1);
}

TEST(SetupChecks, StepCountsAndFirstWaveRecord) {
    // Three-hourly records from 1 January; the run starts on 2 January.
    testing::Files files = testing::beach_files(20);
    files["beach.dat"] = dated_waves(16, 3);
    testing::Realisation real(
        driver_config(20, "DT: 1\nDTSAVE: 24\nSIMDATS: 19990102\nSIMDATE: 19990103\n" + dated_station(16),
                      {"WAVEID"}),
        files);
    ASSERT_TRUE(real.to(Phase::Checks)) << real.console();
    EXPECT_EQ(drv.SAVEHOURS, Hours::whole(24));
    EXPECT_EQ(drv.NWAVESTEP, 3);
    EXPECT_EQ(drv.IWVPTR, 9);  // the first record of 2 January, whatever its year
    EXPECT_FLOAT_EQ(drv.DDAY, 1.0f / 24.0f);
    EXPECT_EQ(drv.IBYPSW, 0);
}

// A fill spreads its advance over the steps in which it acts: the days of its
// date window, or the steps of a step window (its end excluded).
TEST(SetupChecks, FillAdvancePerStep) {
    struct Row {
        const char* what;
        std::string config;
        r32 steps;
    };
    const std::string cells = "IBFS: 3\nIBFE: 5\nYADD: 9.2\n";
    const Row rows[] = {
        {"1 June to 1 September with daily steps: 92 days",
         "SIMDATS: 20010101\nSIMDATE: 20011231\nDT: 24\nBFDATS: 20010601\nBFDATE: 20010901\n", 92.0f},
        {"the same with 6-hour steps", "SIMDATS: 20010101\nSIMDATE: 20011231\nDT: 6\nBFDATS: 20010601\nBFDATE: 20010901\n",
         368.0f},
        {"across the year end", "SIMDATS: 20010101\nSIMDATE: 20021231\nDT: 24\nBFDATS: 20011201\nBFDATE: 20020201\n",
         62.0f},
        {"steps 10 to 19: it acts in steps 10 to 18", "BFDATS: 10\nBFDATE: 19\n", 9.0f},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        testing::Realisation real(driver_config(20, r.config + cells), testing::beach_files(20));
        ASSERT_TRUE(real.to(Phase::Checks)) << real.console();
        EXPECT_FLOAT_EQ(a2spd.YADD(1), 9.2f / r.steps);
    }
}

// A bypass operation outside the simulation period is warned about, and its
// rate becomes a rate per metre of its placement stretch.  An operation is
// held to the run by the hours of its window, as the run places it: a window
// of steps S to E holds the hours after S - 1 steps up to E - 1 (steps 1 to 9
// of a run of 8 steps are the whole run); a window of days, with steps of a
// day or less, the steps that carry its dates, the dates they reach, and with
// longer steps its days' hours.  It starts after the run (or ends before it)
// exactly when none of it falls in the run as the run places it: its first
// step comes after the run's last, which with the adaptive step may be the
// cut step after the planned count; its first day after the end date, which
// a step of a day or less reaches, or on it with longer steps; its end on or
// before the first step or the start date.  It ends after (or starts before)
// the run exactly when a run that ends later (starts earlier) places more of
// it: the start date is also that of the step before the run, which reaches
// it, but the first step passes over a window that ends within its reach
// whole, so with steps of 24 hours the start date alone is placed whole; a
// window that ends the day after the end date holds nothing after a last
// step of 24 hours, which carries the end date, but hours after a shorter
// one; the cut last step holds less than the configured step that a window
// of steps holds; and an empty window places nothing in any run.  The table
// of rate periods (which no configuration line sets) reaches a day past its
// end and goes by whole steps at any length.
TEST(SetupChecks, BypassWarningsAndRates) {
    struct Row {
        const char* what;
        std::string dates;
        std::vector<std::string> warnings;
        bool table = false;  // a table of rate periods, not a constant rate
    };
    const std::string adaptive_7 = "DT: 7\nDTSAVE: 7\nDTADAPT: 1\nDTMAX: 7\n";
    const std::string days_of_48 = "SIMDATE: 20000105\nDT: 48\nDTSAVE: 48\n";
    const std::string days_of_24 = "SIMDATE: 20000105\nDT: 24\nDTSAVE: 24\n";
    const Row rows[] = {
        // Steps of 3 hours: the start date is that of the step that reaches
        // it, before the run, and of the run's first 7 steps.
        {"from the start date", "BPDATS: 20000101\nBPDATE: 20000102\n",
         {" WARNING. BYPASS OPERATION STARTS BEFORE THE", " SIMULATION HAS STARTED."}},
        {"starting before", "BPDATS: 19991231\nBPDATE: 20000102\n",
         {" WARNING. BYPASS OPERATION STARTS BEFORE THE", " SIMULATION HAS STARTED."}},
        {"from the start date past the end", "BPDATS: 20000101\nBPDATE: 20000103\n",
         {" WARNING. BYPASS OPERATION STARTS BEFORE THE", " SIMULATION HAS STARTED.",
          " WARNING. BYPASS OPERATION ENDS AFTER THE", " SIMULATION HAS ENDED."}},
        {"wholly before", "BPDATS: 19990101\nBPDATE: 19990102\n",
         {" WARNING. BYPASS OPERATION STARTS BEFORE THE", " SIMULATION HAS STARTED.",
          " WARNING. BYPASS OPERATION ENDS BEFORE THE", " SIMULATION HAS STARTED."}},
        {"wholly after", "BPDATS: 20010101\nBPDATE: 20010102\n",
         {" WARNING. BYPASS OPERATION STARTS AFTER THE", " SIMULATION HAS ENDED.",
          " WARNING. BYPASS OPERATION ENDS AFTER THE", " SIMULATION HAS ENDED."}},
        {"from the end date on", "BPDATS: 20000102\nBPDATE: 20000103\n",
         {" WARNING. BYPASS OPERATION ENDS AFTER THE", " SIMULATION HAS ENDED."}},
        {"steps 1 to 9, the whole run", "BPDATS: 1\nBPDATE: 9\n", {}},
        {"steps 1 to 10, past the end", "BPDATS: 1\nBPDATE: 10\n",
         {" WARNING. BYPASS OPERATION ENDS AFTER THE", " SIMULATION HAS ENDED."}},
        {"steps 0 to 10, past both ends", "BPDATS: 0\nBPDATE: 10\n",
         {" WARNING. BYPASS OPERATION STARTS BEFORE THE", " SIMULATION HAS STARTED.",
          " WARNING. BYPASS OPERATION ENDS AFTER THE", " SIMULATION HAS ENDED."}},
        {"steps 8 to 12, from the run's last step on", "BPDATS: 8\nBPDATE: 12\n",
         {" WARNING. BYPASS OPERATION ENDS AFTER THE", " SIMULATION HAS ENDED."}},
        {"steps 8 to 9, the run's last step", "BPDATS: 8\nBPDATE: 9\n", {}},
        {"steps 9 to 12, after the run's last step", "BPDATS: 9\nBPDATE: 12\n",
         {" WARNING. BYPASS OPERATION STARTS AFTER THE", " SIMULATION HAS ENDED.",
          " WARNING. BYPASS OPERATION ENDS AFTER THE", " SIMULATION HAS ENDED."}},
        {"steps 9 to 9, starting after the run's last step", "BPDATS: 9\nBPDATE: 9\n",
         {" WARNING. BYPASS OPERATION STARTS AFTER THE", " SIMULATION HAS ENDED."}},
        {"steps 10 to 12, wholly after", "BPDATS: 10\nBPDATE: 12\n",
         {" WARNING. BYPASS OPERATION STARTS AFTER THE", " SIMULATION HAS ENDED.",
          " WARNING. BYPASS OPERATION ENDS AFTER THE", " SIMULATION HAS ENDED."}},
        {"a run to a count of 8 steps: steps 2 to 9", "SIMDATS: 8\nSIMDATE: 8\nBPDATS: 2\nBPDATE: 9\n", {}},
        {"a run to a count of 8 steps: steps 2 to 10", "SIMDATS: 8\nSIMDATE: 8\nBPDATS: 2\nBPDATE: 10\n",
         {" WARNING. BYPASS OPERATION ENDS AFTER THE", " SIMULATION HAS ENDED."}},
        // Adaptive steps of 7 hours over a day: 3 planned steps, and a 4th cut
        // to 3 hours, which places 3 hours of steps 4 to 5 and has no room for
        // the other 4.
        {"adaptive steps of 7 hours: steps 3 to 4, the last whole step", adaptive_7 + "BPDATS: 3\nBPDATE: 4\n", {}},
        {"adaptive steps of 7 hours: steps 4 to 5, the cut last step", adaptive_7 + "BPDATS: 4\nBPDATE: 5\n",
         {" WARNING. BYPASS OPERATION ENDS AFTER THE", " SIMULATION HAS ENDED."}},
        {"adaptive steps of 7 hours: steps 4 to 6", adaptive_7 + "BPDATS: 4\nBPDATE: 6\n",
         {" WARNING. BYPASS OPERATION ENDS AFTER THE", " SIMULATION HAS ENDED."}},
        {"adaptive steps of 7 hours: steps 5 to 6, after the cut last step", adaptive_7 + "BPDATS: 5\nBPDATE: 6\n",
         {" WARNING. BYPASS OPERATION STARTS AFTER THE", " SIMULATION HAS ENDED.",
          " WARNING. BYPASS OPERATION ENDS AFTER THE", " SIMULATION HAS ENDED."}},
        // Steps of 48 hours place the hours of a window of days: from the end
        // date on it holds none of the run.
        {"steps of 48 hours: from the end date on", days_of_48 + "BPDATS: 20000105\nBPDATE: 20000109\n",
         {" WARNING. BYPASS OPERATION STARTS AFTER THE", " SIMULATION HAS ENDED.",
          " WARNING. BYPASS OPERATION ENDS AFTER THE", " SIMULATION HAS ENDED."}},
        {"steps of 48 hours: from the day before the end date", days_of_48 + "BPDATS: 20000104\nBPDATE: 20000106\n",
         {" WARNING. BYPASS OPERATION ENDS AFTER THE", " SIMULATION HAS ENDED."}},
        {"steps of 48 hours: from the start date, its own hours",
         days_of_48 + "BPDATS: 20000101\nBPDATE: 20000103\n", {}},
        // Steps of 24 hours reach 2 to 5 January: the start date is that of
        // the step before the run, the end date that of its last step.
        {"steps of 24 hours: the run's steps", days_of_24 + "BPDATS: 20000102\nBPDATE: 20000106\n", {}},
        {"steps of 24 hours: from the start date", days_of_24 + "BPDATS: 20000101\nBPDATE: 20000105\n",
         {" WARNING. BYPASS OPERATION STARTS BEFORE THE", " SIMULATION HAS STARTED."}},
        // The first step passes over this window whole: it places the day of
        // the step that reaches 1 January, as a run that starts earlier does.
        {"steps of 24 hours: the start date alone", days_of_24 + "BPDATS: 20000101\nBPDATE: 20000102\n", {}},
        {"steps of 24 hours from 20100101 to 20100109: the start date alone",
         "SIMDATS: 20100101\nSIMDATE: 20100109\nDT: 24\nDTSAVE: 24\nBPDATS: 20100101\nBPDATE: 20100102\n", {}},
        {"steps of 24 hours: the end date alone, in the last step",
         days_of_24 + "BPDATS: 20000105\nBPDATE: 20000106\n", {}},
        {"steps of 24 hours: from the end date to two days after",
         days_of_24 + "BPDATS: 20000105\nBPDATE: 20000107\n",
         {" WARNING. BYPASS OPERATION ENDS AFTER THE", " SIMULATION HAS ENDED."}},
        {"steps of 24 hours to a month's end: the end date alone",
         "SIMDATE: 20000131\nDT: 24\nDTSAVE: 24\nBPDATS: 20000131\nBPDATE: 20000201\n", {}},
        // A window that ends where the run starts holds nothing of it; one
        // that ends a day or a step later acts in the first step.
        {"ending on the start date", "BPDATS: 19991230\nBPDATE: 20000101\n",
         {" WARNING. BYPASS OPERATION STARTS BEFORE THE", " SIMULATION HAS STARTED.",
          " WARNING. BYPASS OPERATION ENDS BEFORE THE", " SIMULATION HAS STARTED."}},
        {"ending a day into the run", "BPDATS: 19991230\nBPDATE: 20000102\n",
         {" WARNING. BYPASS OPERATION STARTS BEFORE THE", " SIMULATION HAS STARTED."}},
        {"steps 0 to 1, ending on the first step", "BPDATS: 0\nBPDATE: 1\n",
         {" WARNING. BYPASS OPERATION STARTS BEFORE THE", " SIMULATION HAS STARTED.",
          " WARNING. BYPASS OPERATION ENDS BEFORE THE", " SIMULATION HAS STARTED."}},
        {"steps 0 to 2, ending a step into the run", "BPDATS: 0\nBPDATE: 2\n",
         {" WARNING. BYPASS OPERATION STARTS BEFORE THE", " SIMULATION HAS STARTED."}},
        {"steps 1 to 1, empty at the first step", "BPDATS: 1\nBPDATE: 1\n", {}},
        // An empty window places nothing in any run, so it neither starts
        // before the run nor ends after it; its bounds say where it lies.
        {"steps 0 to 0, empty before the first step", "BPDATS: 0\nBPDATE: 0\n",
         {" WARNING. BYPASS OPERATION ENDS BEFORE THE", " SIMULATION HAS STARTED."}},
        {"steps 10 to 10, empty after the run's last step", "BPDATS: 10\nBPDATE: 10\n",
         {" WARNING. BYPASS OPERATION STARTS AFTER THE", " SIMULATION HAS ENDED."}},
        {"the start date to itself, empty", "BPDATS: 20000101\nBPDATE: 20000101\n", {}},
        // The table holds the day after its end, so it acts in the first
        // step; and it acts in the last step of 48 hours, which reaches the
        // end date.
        {"a table ending on the start date", "BPDATS: 19991230\nBPDATE: 20000101\n",
         {" WARNING. BYPASS DATA STARTS BEFORE THE", " SIMULATION HAS STARTED."}, true},
        {"a table from the end date on, steps of 48 hours", days_of_48 + "BPDATS: 20000105\nBPDATE: 20000109\n",
         {" WARNING. BYPASS DATA ENDS AFTER THE", " SIMULATION HAS ENDED."}, true},
    };
    for (const Release release : {Release::V1, Release::Full}) {
        SCOPED_TRACE(release == Release::V1 ? "shorvex_v1" : "shorvex_xmc");
        for (const Row& r : rows) {
            SCOPED_TRACE(r.what);
            testing::Realisation real(driver_config(20, r.dates + "IBPS: 3\nIBPE: 4\nQBP: 100\n"),
                                      testing::beach_files(20), release);
            ASSERT_TRUE(real.to(Phase::Shoreline)) << real.console();
            if (r.table) a2spd.BPIDATS(1) = a2spd.BPDATS(1);
            const std::size_t printed = real.print().size();
            ASSERT_TRUE(real.to(Phase::Checks));
            std::string expected;
            for (std::size_t k = 0; k < r.warnings.size(); k += 2) {
                expected += line(r.warnings[k]) + line(r.warnings[k + 1]) + "\n";
            }
            EXPECT_EQ(real.print().substr(printed), expected);
            EXPECT_EQ(drv.IBYPSW, 1);
            EXPECT_EQ(drv.IBYPKIND, r.table ? 1 : 2);
            if (!r.table) {
                EXPECT_DOUBLE_EQ(a2spd.QBP(1), 1.0);  // 100 over two cells of 50 m
            }
        }
    }
}

TEST(SetupChecks, BypassRateInCubicYards) {
    testing::Realisation real(
        driver_config(20, "SHVUNITS: (ft)\nBPDATS: 20000101\nBPDATE: 20000102\nIBPS: 3\nIBPE: 4\nQBP: 100\n"),
        testing::beach_files(20));
    ASSERT_TRUE(real.to(Phase::Checks)) << real.console();
    // 100 cubic yards over two cells of 50 ft.
    const double fyd3 = 0.9144 * 0.9144 * 0.9144;
    EXPECT_NEAR(a2spd.QBP(1), 100.0 * fyd3 / (100.0 * 0.3048), 1e-5);
}

}  // namespace
}  // namespace shorvex
