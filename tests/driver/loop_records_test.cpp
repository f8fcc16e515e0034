// The records and reports of a run: the result records at the save steps
// and at the end, the mean-annual records, the print-date tables, a run
// ended by the stop flag, the notice of a wave file read again from its
// start, and the closing sections of the print file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "driver/loop.hpp"
#include "driver/state.hpp"
#include "input/calendar.hpp"
#include "tests/config/getcfg_cases.hpp"
#include "tests/driver/loop_support.hpp"
#include "textio/fields.hpp"
#include "textio/listout.hpp"

namespace shorvex {
namespace {

using testing::dates_of;
using testing::driver_config;
using testing::line;
using testing::read_file;
using testing::result_records;
using testing::table_after;
using textio::list_field;

const char* const kPerStepFiles[] = {"beach.slo", "beach.qtr", "beach.off", "beach.vcc", "beach.vcx"};
const char* const kMeanFiles[] = {"beach.mqn", "beach.mql", "beach.mqr"};

// Oblique waves on a straight beach: the same transport at every step.
testing::Files steady_beach(double height = 1.0) {
    return {{"beach.shi", testing::cell_file(20, 100.0)}, {"beach.wav", testing::constant_waves(height, 8.0, 15.0)}};
}

// The first step writes a record, every save step one, and the last step one
// unless it was a save step; the mean-annual files get the summary of the
// last step and the mean rates.
TEST(Records, SaveStepsAndTheFinalRecord) {
    struct Row {
        const char* what;
        std::string config;
        std::vector<int> dates;  // of the per-step records
    };
    const Row rows[] = {
        // The record date is that of the next step: steps 7 and 8 carry 2 January.
        {"a record at every step: none repeated at the end", "DTSAVE: 3\n",
         {20000101, 20000101, 20000101, 20000101, 20000101, 20000101, 20000101, 20000102, 20000102}},
        {"the last step a save step", "DTSAVE: 24\n", {20000101, 20000102}},
        {"8 steps, saves every 3: a final record", "DTSAVE: 9\n", {20000101, 20000101, 20000101, 20000102}},
        {"24 steps, saves every 16: a final record", "DTSAVE: 48\nSIMDATE: 20000104\n",
         {20000101, 20000103, 20000104}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        testing::ScratchDir dir;
        const auto run = testing::run_case(driver_config(20, r.config), steady_beach());
        ASSERT_EQ(run.exit_code, 0) << run.console;
        for (const char* file : kPerStepFiles) EXPECT_EQ(dates_of(result_records(file)), r.dates) << file;
        const int last = r.dates.back();
        for (const char* file : kMeanFiles) EXPECT_EQ(dates_of(result_records(file)), (std::vector<int>{last, last})) << file;
        // The final record holds the state of the last step.
        const auto rates = result_records("beach.qtr");
        EXPECT_GT(rates.back().values[5], 0.0);
    }
}

// The mean-annual files get the volumes of the current period at every
// print date and anniversary and at the last step, and the mean annual rates
// at the end.  Under steady waves a period volume is the annual rate times
// the period in years of 365.25 days, and the mean rate is the annual rate.
TEST(Records, MeanAnnualRecordsAtPrintDatesAnniversariesAndTheEnd) {
    testing::ScratchDir dir;
    const auto run = testing::run_case(
        driver_config(20, "DT: 24\nDTSAVE: 24\nSIMDATS: 19950101\nSIMDATE: 19960103\nPRDATE: 19950301\n"
                          "PRDATE: 19950601\n"),
        steady_beach());
    ASSERT_EQ(run.exit_code, 0) << run.console;
    const auto rates = result_records("beach.qtr");
    const double q = rates.back().values[10];
    ASSERT_GT(q, 0.0);
    struct Expected {
        int date;
        double days;  // of the period, or 0 for the mean rate
    };
    // Print dates 1 March (step 59) and 1 June (step 151), the anniversary
    // (step 365), the last step (367) and the mean rates.
    const Expected expected[] = {{19950302, 59}, {19950602, 151}, {19960102, 365}, {19960104, 2}, {19960104, 0}};
    for (const char* file : {"beach.mqn", "beach.mqr", "beach.mql"}) {
        SCOPED_TRACE(file);
        const auto records = result_records(file);
        ASSERT_EQ(records.size(), std::size(expected));
        const bool left = std::string(file) == "beach.mql";
        for (std::size_t k = 0; k < records.size(); ++k) {
            EXPECT_EQ(records[k].date, expected[k].date);
            const double value = left ? 0.0 : expected[k].days > 0 ? q * expected[k].days / 365.25 : q;
            for (double v : records[k].values) EXPECT_NEAR(v, value, 2.0e-5 * value + 1.0) << records[k].date;
        }
    }
}

// A print date is reported at the first step that reaches it, dates and
// step numbers alike, whatever the order of the lines, and never holds back
// a later one; dates that one step reaches, the same date twice included,
// share one table; the last step is reported by the end of the run instead.
TEST(Records, PrintDates) {
    struct Row {
        const char* what;
        std::string config;
        std::vector<std::pair<int, int>> tables;  // step and record date of each table
    };
    const Row rows[] = {
        {"two-day steps pass over 4 January; 9 January is met",
         "DT: 48\nDTSAVE: 48\nSIMDATE: 20000121\nPRDATE: 20000104\nPRDATE: 20000109\n",
         {{2, 20000107}, {4, 20000111}}},
        {"the leap day, then 5 March",
         "DT: 24\nDTSAVE: 24\nSIMDATS: 20000220\nSIMDATE: 20000310\nPRDATE: 20000229\nPRDATE: 20000305\n",
         {{9, 20000301}, {14, 20000306}}},
        {"step numbers", "PRDATE: 3\nPRDATE: 5\n", {{3, 20000101}, {5, 20000101}}},
        {"the date of the last step", "DT: 24\nDTSAVE: 24\nSIMDATE: 20000105\nPRDATE: 20000105\n", {}},
        {"9 January listed before 4 January",
         "DT: 24\nDTSAVE: 24\nSIMDATE: 20000121\nPRDATE: 20000109\nPRDATE: 20000104\n",
         {{3, 20000105}, {8, 20000110}}},
        {"steps and dates out of order, 9 January twice",
         "DT: 24\nDTSAVE: 24\nSIMDATE: 20000121\nPRDATE: 20000109\nPRDATE: 5\nPRDATE: 20000104\n"
         "PRDATE: 20000109\nPRDATE: 3\n",
         {{3, 20000105}, {5, 20000107}, {8, 20000110}}},
    };
    for (const Release release : {Release::V1, Release::Full}) {
        for (const Row& r : rows) {
            SCOPED_TRACE(release == Release::V1 ? "shorvex_v1" : "shorvex_xmc");
            SCOPED_TRACE(r.what);
            testing::ScratchDir dir;
            testing::Files files = steady_beach();
            if (release == Release::Full) files["case.cntmcxsh"] = testing::kPlainControl;
            const auto run = testing::run_case(driver_config(20, r.config), files, release);
            ASSERT_EQ(run.exit_code, 0) << run.console;
            const std::string print = read_file("beach.prt");
            EXPECT_EQ(testing::occurrences(print, " SHORELINE POSITION (M) AFTER "), static_cast<int>(r.tables.size()));
            std::size_t at = 0;
            std::vector<int> dates;
            for (const auto& [step, date] : r.tables) {
                textio::Record head;
                head.a(" ").a(" SHORELINE POSITION (M) AFTER ").i(8, step).a(" TIME STEPS. DATE IS ").i(8, date);
                at = print.find("\n\n" + head.str() + "\n", at);
                EXPECT_NE(at, std::string::npos) << head.str();
                dates.push_back(date);
            }
            // Then the summary of the last step and the mean rates.
            auto records = dates_of(result_records("beach.mqn"));
            ASSERT_EQ(records.size(), dates.size() + 2);
            records.resize(dates.size());
            EXPECT_EQ(records, dates);
        }
    }
}

// The volumes at a print date are printed in thousands, with the "/1000"
// label, when the largest gross volume of the period exceeds 100,000, and as
// they are otherwise; the record carries the full volumes.
TEST(Records, ThousandsAtPrintDates) {
    struct Row {
        const char* what;
        double height;
        const char* units;
        double scale;
    };
    const Row rows[] = {
        {"large volumes", 2.0, " (M3/1000) FROM ", 1000.0},
        {"small volumes", 0.3, " (M3) FROM ", 1.0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        testing::ScratchDir dir;
        const auto run = testing::run_case(driver_config(20, "SIMDATE: 20000301\nPRDATE: 20000201\n"),
                                           steady_beach(r.height));
        ASSERT_EQ(run.exit_code, 0) << run.console;
        const std::string print = read_file("beach.prt");
        textio::Record head;
        head.a(" MEAN ANNUALIZED NET TRANSPORT").a(r.units).i(8, 20000101).a(" TO ").i(8, 20000201);
        ASSERT_NE(print.find("\n" + head.str() + "\n"), std::string::npos) << r.units;
        const auto printed = table_after(print, head.str(), 21, 7);
        ASSERT_EQ(printed.size(), 21u);
        const auto records = result_records("beach.mqn");
        ASSERT_FALSE(records.empty());
        EXPECT_EQ(records[0].date, 20000201);
        EXPECT_EQ(records[0].values[10] > 100000.0, r.scale > 1.0);
        for (std::size_t i = 0; i < printed.size(); ++i) {
            EXPECT_NEAR(printed[i] * r.scale, records[0].values[i], 0.5 * r.scale + 0.5) << "wall " << i + 1;
        }
    }
}

// The stop flag is raised only by the diffraction kernel, which a coast
// without structures never calls: the loop is ended after the stop step and
// the flag raised as the kernel would have raised it during that step.  The
// run prints the stop notice, writes no final records, and its mean annual
// rates are those of the steps it simulated.
// A mean annual transport that is not a finite number is never written: at a
// print date, at an anniversary and at the end the run stops (status 1),
// naming the quantity, the wall and the date, and its file keeps the records
// before.  (The sums are set by hand: a run whose transport stays finite
// reaches them only after years of transport near the largest number.)
TEST(Records, MeanAnnualValueNotFiniteStopsTheRun) {
    const r32 inf = std::numeric_limits<r32>::infinity();
    struct Row {
        const char* what;
        std::function<void()> report;
        const char* file;
        const char* summary;
    };
    const Row rows[] = {
        {"at a print date",
         [&] {
             drv.VNTOT(2) = std::nanf("");
             a2cfg.NOUT = 1;
             a2cfg.TOUT(1) = 1;
             drv.NS = 1;
             print_dates_and_anniversaries();
         },
         "beach.mqn", "ERROR. Mean net transport at wall 2 not finite on 20000101."},
        {"at the anniversary of the last step",
         [&] {
             drv.VRTOT(21) = -inf;
             drv.NS = drv.in.NTS;
             print_dates_and_anniversaries();
         },
         "beach.mqr", "ERROR. Mean transport to the right at wall 21 not finite on 20000101."},
        {"at the end",
         [&] {
             drv.VLTOTCUM(4) = inf;
             final_reports();
         },
         "beach.mql", "ERROR. Mean transport to the left at wall 4 not finite on 20000101."},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        testing::Realisation real(driver_config(20), steady_beach());
        ASSERT_TRUE(real.to(testing::Phase::Tables)) << real.console();
        a2cfg.DATE = 20000101;
        drv.DATUT = 20000102;
        const auto run = testing::run_stopping(r.report);
        EXPECT_EQ(run.exit_code, 1) << run.console;
        EXPECT_TRUE(run.console.ends_with(testing::error_line(r.summary))) << run.console;
        EXPECT_TRUE(result_records(r.file).empty()) << read_file(r.file);
        EXPECT_TRUE(real.print().ends_with(
            line(" PLEASE CHECK THE WAVES, THE TIME STEP AND THE COEFFICIENTS OF YOUR .cfg FILE.") +
            testing::error_line(r.summary)))
            << real.print();
    }
}

// Which steps write the save records, from the hours each step reaches on
// the run's clock: the first to reach or pass a save time that has no
// record yet, every wave component of that step, and no later one that
// reaches no further save time.
TEST(Records, ASaveTimeIsReachedByTheFirstStepAtOrPastIt) {
    struct Row {
        const char* what;
        r32 configured;   // DT of the configuration
        r32 step;         // DT of the steps
        r32 save;                // DTSAVE
        std::int64_t steps;      // the step in hand is the last of these
        std::int64_t recorded;   // save times recorded before it
        bool writes;
    };
    const Row rows[] = {
        {"reaches its save time", 3.0f, 3.0f, 24.0f, 8, 0, true},
        {"passes it", 5.0f, 5.0f, 24.0f, 5, 0, true},
        {"passes two", 48.0f, 48.0f, 24.0f, 2, 2, true},
        {"before it", 5.0f, 5.0f, 24.0f, 4, 0, false},
        {"already recorded", 2.0f, 2.0f, 24.0f, 13, 1, false},
        // No step of a decimal length falls short of the end after years.
        {"five years of 0.2-hour steps", 0.2f, 0.2f, 24.0f, 5 * 43800, 1824, true},
        {"five years of 0.6-hour steps", 0.6f, 0.6f, 24.0f, 5 * 14600, 1824, true},
        // Steps that the adaptive step holds at a ninth of the configured
        // hour tile it: the ninth reaches the hour, which nine steps of
        // 0.11111111 would not.
        {"a ninth of the configured step", 1.0f, 0.11111111f, 1.0f, 9, 0, true},
        // A doubled step of a repeating DT reaches the save times of a
        // DTSAVE written as its double.
        {"doubled thirds of an hour", 0.3333333333f, 0.6666666667f, 0.6666666667f, 1, 0, true},
        // A step of 0.1666666 hours is no sixth of an hour: the 144th falls
        // short of the 24th hour by 9.6e-6 hours.
        {"steps that nearly divide DTSAVE", 0.5f, 0.1666666f, 24.0f, 144, 0, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        reset_driver_state();
        const Hours run = Hours::whole(10 * 8760);
        set_time_base(run, configured_step(r.configured, run));
        a2cfg.DT = r.step;
        drv.SAVEHOURS = read_length(r.save);
        start_clock();
        step_on_clock_from(drv.DTHOURS * (r.steps - 1));
        drv.SAVES = r.recorded;
        drv.SAVING = 0;
        EXPECT_EQ(claims_save_time(), r.writes);
        // The next wave component of the step writes them too.
        EXPECT_EQ(claims_save_time(), r.writes);
    }
}

// The stop flag raised at the head of a step, as a diffraction that does
// not converge raises it before the step moves sand: the reports are those
// of the steps made before it, the same as those of a run planned so.
TEST(Records, ARunEndedByTheStopFlag) {
    const std::string common = "DTSAVE: 9\n";  // saves at steps 3 and 6
    struct Row {
        const char* what;
        std::string end;
        i32 made;               // whole steps before the step of the stop
        std::string reference;  // the run of those steps planned so
    };
    const Row rows[] = {{"stopped during step 9 of 32", "SIMDATE: 20000105\n", 8, "SIMDATE: 20000102\n"},
                        {"stopped during its last step, 8", "SIMDATE: 20000102\n", 7, "SIMDATS: 7\nSIMDATE: 7\n"}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        testing::ScratchDir dir;
        ASSERT_EQ(testing::run_case(driver_config(20, common + r.reference), steady_beach()).exit_code, 0);
        const auto reference_means = result_records("beach.mqn");
        ASSERT_FALSE(reference_means.empty());
        testing::Realisation real(driver_config(20, common + r.end), steady_beach());
        ASSERT_TRUE(real.to(testing::Phase::Tables)) << real.console();
        {
            testing::ConsoleCapture quiet;
            drv.NTRANSEVAL = 0;
            const i64 planned = drv.in.NTS;
            drv.in.NTS = r.made;
            run_time_loop();
            drv.in.NTS = planned;
            next_step_on_clock();
            drv.NS = drv.NS + 1;
            advance_calendar();
            a2err.IERR = 1;
            final_reports();
            run_statistics();
        }
        EXPECT_NE(real.print().find(line(" EXECUTION STOPPED DURING TIME STEP" + list_field(r.made + 1))),
                  std::string::npos);
        textio::close_all();
        for (const char* file : kPerStepFiles) {
            EXPECT_EQ(dates_of(result_records(file)), (std::vector<int>{20000101, 20000101, 20000101})) << file;
        }
        const auto means = result_records("beach.mqn");
        ASSERT_FALSE(means.empty());
        ASSERT_EQ(means.back().values.size(), reference_means.back().values.size());
        for (std::size_t i = 0; i < means.back().values.size(); ++i) {
            EXPECT_EQ(means.back().values[i], reference_means.back().values[i]) << "wall " << i + 1;
        }
    }
}

// A dated wave file shorter than the run is read again from its start; the
// notice follows every read that went back to the start, whatever the
// record count of the station line says.
TEST(Records, NoticeOfAWaveFileReadAgain) {
    struct Row {
        const char* what;
        int records;  // in the file
        std::vector<int> dates;  // of the notices
    };
    const Row rows[] = {
        {"8 records in 24 steps: read again at steps 9 and 17", 8, {20000102, 20000103}},
        {"12 records, of which the station line counts 8: read again at step 13", 12, {20000102}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        testing::ScratchDir dir;
        const auto run = testing::run_case(
            driver_config(20, "SIMDATE: 20000104\nWAVEID: 1 10.0 8 beach.wav\n", {"WAVEID"}),
            {{"beach.shi", testing::cell_file(20, 100.0)},
             {"beach.wav", testing::dated_waves(20000101, r.records, 3, 1.0, 8.0, 5.0)}});
        ASSERT_EQ(run.exit_code, 0) << run.console;
        const std::string print = read_file("beach.prt");
        const std::string stars(63, '*');
        const std::string head = line(std::string(44, ' ')) + line(stars) +
                                 line(" WARNING: Current wave event exceeds maximum number of wave    ") +
                                 line("          events as specified in control file(*.shv).          ") +
                                 line("          Cycling back to first wave event.                    ") +
                                 line("          Specified maximum number of wave events: " + list_field(8) + "  ");
        EXPECT_EQ(testing::occurrences(print, head), static_cast<int>(r.dates.size()));
        std::size_t at = 0;
        for (int date : r.dates) {
            const std::string notice = head + line("          Current simulation date is:             " +
                                                   list_field(date)) +
                                       line("          Newly cycled wave event date is:        " +
                                            list_field(20000101)) +
                                       line(stars);
            at = print.find(notice, at);
            EXPECT_NE(at, std::string::npos) << date;
        }
    }
}

// The parts of `text` in order: each must begin after the one before begins
// (a part may share its first line end with the end of the part before).
void expect_in_order(const std::string& text, const std::vector<std::string>& parts) {
    std::size_t at = 0;
    for (const std::string& part : parts) {
        const std::size_t found = text.find(part, at);
        EXPECT_NE(found, std::string::npos) << "missing after position " << at << ": " << part;
        if (found != std::string::npos) at = found + 1;
    }
}

// The closing sections of the print file, in their order, with 25 cells: the
// mean annual transport over 26 walls (10, 10 and 6 values a line), the
// last step, the breaking-wave statistics, the last transport, the final,
// seaward-most and landward-most shorelines and the offshore contour (10, 10
// and 5 values a line), the warning of offshore-pointing waves when there
// were any, and the volume changes.
TEST(Records, ClosingSectionsOfThePrintFile) {
    struct Row {
        const char* what;
        std::string config;
        std::string waves;
        bool feet;
        int offshore;  // wave records pointing offshore
    };
    std::string turning;
    for (int k = 0; k < 8; ++k) turning += testing::wave_record(20000101, 3 * k, 1.0, 8.0, k % 3 == 1 ? 100.0 : 10.0);
    const Row rows[] = {
        {"metric", "", testing::constant_waves(1.0, 8.0, 10.0), false, 0},
        {"feet", "SHVUNITS: (ft)\nWAVUNITS: (ft)\nDX: 150\n", testing::constant_waves(3.0, 8.0, 10.0), true, 0},
        {"three records pointing offshore", "WAVEID: 1 10.0 8 beach.wav\n", turning, false, 3},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        testing::ScratchDir dir;
        const auto run = testing::run_case(
            driver_config(25, r.config + (r.offshore == 0 ? "WAVEID: 1 10.0 0 beach.wav\n" : ""), {"WAVEID"}),
            {{"beach.shi", testing::cell_file(25, 100.0)}, {"beach.wav", r.waves}});
        ASSERT_EQ(run.exit_code, 0) << run.console;
        const std::string print = read_file("beach.prt");
        const std::string v = r.feet ? "(YARDS3/1000)" : "(M3/1000) ";
        const std::string l = r.feet ? "(FT)" : "(M)";
        const auto rows_of = [](int width, int count) {
            std::string shape;
            for (int done = 0; done < count; done += 10) {
                shape += std::string(static_cast<std::size_t>(width * std::min(10, count - done)), '#') + "\n";
            }
            return shape;
        };
        std::vector<std::string> parts = {
            "\n\n" + line(" MEAN NET ANNUAL TRANSPORT " + v),
            "\n\n" + line(" MEAN ANNUAL TRANSPORT TO THE LEFT " + v),
            "\n\n" + line(" MEAN ANNUAL TRANSPORT TO THE RIGHT " + v),
            "\n\n OUTPUT LAST TIMESTEP NO.       8 DATE IS 20000102\n\n",
            line(" OFFSHORE WAVE DATA INPUT:") + "   HZ =",
            "OUTPUT OF UNDIFFRACTED BREAKING WAVE STATISITCS",
            r.feet ? "\n\n LONGSHORE TRANSPORT FOR LAST TIME STEP *100 (YARDS3/SE&C)\n"
                   : "\n\n LONGSHORE TRANSPORT FOR LAST TIME STEP *100  (M3/SEC)\n",
            "\n\n" + line(" CALCULATED FINAL SHORELINE POSITION " + l),
            "\n\n" + line(" CALCULATED SEAWARDMOST SHORELINE POSITION " + l),
            "\n\n" + line(" CALCULATED LANDWARDMOST SHORELINE POSITION " + l),
            "\n\n" + line(" CALCULATED REPRESENTATIVE OFFSHORE CONTOUR POSITION " + l),
        };
        if (r.offshore > 0) {
            parts.push_back(line("WARNING: Wave Angle is greater than 90 deg" + std::string(63, ' ') +
                                 "or less than -90 deg.") +
                            line("Number of Occurrences : " + list_field(r.offshore)));
        }
        parts.push_back("\n\n" + line(r.feet ? " CALCULATED VOLUME CHANGE (CY PER GRID CELL) "
                                             : " CALCULATED VOLUME CHANGE (M3 PER GRID CELL) "));
        parts.push_back("\n\n" + line(r.feet ? " CALCULATED VOLUME CHANGE (CY PER LINEAR FT) "
                                             : " CALCULATED VOLUME CHANGE (M3 PER LINEAR M) "));
        expect_in_order(print, parts);
        EXPECT_EQ(print.find("WARNING: Wave Angle is greater than 90 deg") != std::string::npos, r.offshore > 0);
        EXPECT_EQ(run.console.find(line("WARNING: Wave Angle is greater than 90 deg" + std::string(69, ' ') +
                                        "or less than -90 deg.") +
                                   line("Number of Occurrences : " + list_field(r.offshore))) != std::string::npos,
                  r.offshore > 0);

        // The shape of the blocks: every character of a value line marked.
        const auto shape_after = [&](const std::string& title, int lines) {
            std::size_t at = print.find(title);
            std::string shape;
            if (at == std::string::npos) return shape;
            at = print.find('\n', at) + 1;
            for (int k = 0; k < lines; ++k) {
                const std::size_t end = print.find('\n', at);
                shape += std::string(end - at, '#') + "\n";
                at = end + 1;
            }
            return shape;
        };
        EXPECT_EQ(shape_after(" MEAN NET ANNUAL TRANSPORT " + v, 3), rows_of(7, 26));
        EXPECT_EQ(shape_after(" CALCULATED FINAL SHORELINE POSITION " + l, 3), rows_of(11, 25));
        EXPECT_EQ(shape_after(" CALCULATED REPRESENTATIVE OFFSHORE CONTOUR POSITION " + l, 3), rows_of(11, 25));
    }
}

}  // namespace
}  // namespace shorvex
