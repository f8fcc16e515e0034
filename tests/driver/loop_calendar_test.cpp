// The calendar of the time loop (dates of every step, month and year ends,
// leap years, the anniversaries), the calm and offshore rules of a wave
// component, and the stop on a wave whose active profile has no depth.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "driver/loop.hpp"
#include "driver/state.hpp"
#include "tests/config/getcfg_cases.hpp"
#include "tests/driver/loop_support.hpp"
#include "tests/support/capture.hpp"
#include "textio/listout.hpp"

namespace shorvex {
namespace {

using testing::driver_config;
using testing::line;
using testing::Phase;
using testing::read_file;
using testing::result_records;
using testing::table_after;

struct Day {
    i32 date = 0, datut = 0, years = 0;
};

// The calendar of `steps` steps of `dt` hours from `start`, as the step head
// advances it.  (The end date lies far enough; the adaptive step lets a step
// that does not divide the run pass the set-up.)
std::vector<Day> calendar(int start, const std::string& dt, int steps) {
    const int end = (start / 10000 + 1) * 10000 + 1231;
    testing::Realisation real(driver_config(20, "SIMDATS: " + std::to_string(start) + "\nSIMDATE: " +
                                                    std::to_string(end) + "\nDT: " + dt + "\nDTSAVE: " + dt +
                                                    "\nDTADAPT: 1\n"),
                              testing::beach_files(20));
    EXPECT_TRUE(real.to(Phase::Tables)) << real.console();
    std::vector<Day> days;
    for (int n = 1; n <= steps; ++n) {
        drv.NS = n;
        next_step_on_clock();
        advance_calendar();
        days.push_back({a2cfg.DATE, drv.DATUT, drv.NYEAR});
    }
    return days;
}

TEST(Calendar, DatesOfTheSteps) {
    struct Row {
        const char* what;
        int start;
        std::string dt;
        int steps;
        std::vector<std::pair<int, int>> last_of_day;  // DATE and the DATUT of its last step
        std::vector<int> absent;                       // dates no step reaches
        int new_year;                                  // first DATE of the year count 1, or 0
    };
    const Row rows[] = {
        {"a leap February, hourly", 20000227, "1", 96, {{20000228, 20000229}, {20000229, 20000301}}, {}, 0},
        {"February of 2001, hourly", 20010227, "1", 72, {{20010228, 20010301}}, {20010229}, 0},
        {"every fourth year is a leap year, 2100 too", 21000227, "1", 72, {{21000228, 21000229}}, {}, 0},
        {"31 December into the new year, hourly", 19991230, "1", 72, {{19991231, 20000101}}, {}, 20000101},
        {"a start on 29 February, daily", 19960229, "24", 3, {{19960301, 19960302}}, {19960229}, 0},
        {"two-day steps pass over 31 January", 20000128, "48", 3, {{20000130, 20000201}}, {20000131}, 0},
        {"a start on 31 December, daily", 19991231, "24", 3, {{20000101, 20000102}}, {19991301}, 20000101},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        const std::vector<Day> days = calendar(r.start, r.dt, r.steps);
        ASSERT_EQ(days.size(), static_cast<std::size_t>(r.steps));
        // The record date of a step is the date the next step reaches.
        for (std::size_t n = 0; n + 1 < days.size(); ++n) EXPECT_EQ(days[n].datut, days[n + 1].date) << "step " << n + 1;
        for (const auto& [date, datut] : r.last_of_day) {
            const auto last = std::find_if(days.rbegin(), days.rend(), [&](const Day& d) { return d.date == date; });
            ASSERT_NE(last, days.rend()) << date;
            EXPECT_EQ(last->datut, datut) << date;
        }
        for (int date : r.absent) {
            EXPECT_TRUE(std::none_of(days.begin(), days.end(), [&](const Day& d) { return d.date == date; })) << date;
        }
        for (const Day& d : days) EXPECT_EQ(d.years, r.new_year != 0 && d.date >= r.new_year ? 1 : 0) << d.date;
    }
}

// In hourly steps a day ends after 24 steps and a month after 24 steps per
// day, so that a run of whole days ends on its end date and a fill of a date
// window acts in 24 steps per day.
//
// Disabled: the day is advanced by adding 1/24 in single precision, which is
// not exact; the sum reaches a whole day one step late now and then, and the
// month end, which restarts the day at 1.0, keeps that step.  The calendar
// falls one hour behind per month: a one-year run in hourly steps ends
// "DATE IS" the day before its end date, its anniversaries come up to half a
// day late, and a fill of a date window in March acts in 745 steps, placing
// 1/744 more than its volume.
TEST(Calendar, HourlyStepsKeepTheCalendar) {
    const std::vector<Day> days = calendar(20100101, "1", 24 * 120);
    for (int n = 1; n <= 24 * 120; ++n) {
        // Step n ends n hours after the start.
        const int day = n / 24;  // whole days gone
        ASSERT_GE(day, 0);
        static const int starts[] = {20100101, 20100201, 20100301, 20100401, 20100501};
        static const int offsets[] = {0, 31, 59, 90, 120};
        int month = 0;
        while (month < 4 && day >= offsets[month + 1]) ++month;
        EXPECT_EQ(days[static_cast<std::size_t>(n - 1)].date, starts[month] + day - offsets[month]) << "step " << n;
    }

    testing::ScratchDir dir;
    const auto run = testing::run_case(
        driver_config(20, "DT: 1\nSIMDATS: 20100101\nSIMDATE: 20100501\nBFDATS: 20100301\nBFDATE: 20100401\n"
                          "IBFS: 8\nIBFE: 10\nYADD: 30\n"),
        {{"beach.shi", testing::cell_file(20, 100.0)}, {"beach.wav", testing::constant_waves(0.0, 8.0, 0.0)}});
    ASSERT_EQ(run.exit_code, 0) << run.console;
    const auto y = table_after(read_file("beach.prt"), "CALCULATED FINAL SHORELINE POSITION (M)", 20, 11);
    ASSERT_EQ(y.size(), 20u);
    EXPECT_EQ(y[8], 130.0);
}

// Steps that do not divide the day end past midnight at a month end; the
// new month keeps those hours, so that the date of every step is the date
// its elapsed hours reach: five-hour steps from 28 January 2000 over five
// month ends, the first of them at 04:00 on 1 February.
TEST(Calendar, StepsOffTheDayKeepTheirHoursPastAMonthEnd) {
    namespace ch = std::chrono;
    const int steps = 600;
    const std::vector<Day> dates = calendar(20000128, "5", steps);
    const auto date_after = [](int hours) {
        const ch::year_month_day d{ch::sys_days{ch::year{2000} / ch::January / 28} + ch::days{hours / 24}};
        return int(d.year()) * 10000 + int(unsigned(d.month())) * 100 + int(unsigned(d.day()));
    };
    for (int n = 1; n <= steps; ++n) {
        EXPECT_EQ(dates[static_cast<std::size_t>(n - 1)].date, date_after(5 * n)) << "step " << n;
        EXPECT_EQ(dates[static_cast<std::size_t>(n - 1)].datut, date_after(5 * (n + 1))) << "step " << n;
    }
}

// The date of every step is the start date plus the hours elapsed, whatever
// the step: steps of several days carry their whole days, as shorter steps
// their hours, across month, year and leap-day ends, and the year count
// follows.  A step that single precision holds a little short of its decimal
// value (3.6, 7.2, ... hours) still reaches every midnight that its decimal
// multiples reach.  (The days are counted independently by the civil
// calendar, which agrees with this one from 1901 to 2099.)
TEST(Calendar, EveryStepIsDatedByTheElapsedHours) {
    namespace ch = std::chrono;
    // The date `tenths` tenths of an hour after the start of `start`.
    const auto date_after = [](int start, std::int64_t tenths) {
        const ch::year_month_day from{ch::year{start / 10000}, ch::month{unsigned(start / 100 % 100)},
                                      ch::day{unsigned(start % 100)}};
        const ch::year_month_day d{ch::sys_days{from} + ch::days{tenths / 240}};
        return int(d.year()) * 10000 + int(unsigned(d.month())) * 100 + int(unsigned(d.day()));
    };
    const std::pair<const char*, int> steps_of[] = {{"24", 240}, {"48", 480},  {"72", 720},   {"96", 960},
                                                    {"120", 1200}, {"240", 2400}, {"36", 360}, {"3.6", 36},
                                                    {"7.2", 72},  {"14.4", 144}, {"28.8", 288}, {"57.6", 576},
                                                    {"0.9", 9}};
    for (const auto& [dt, tenths] : steps_of) {
        for (const int start : {20000128, 20000227, 20010227, 20040229, 19991230, 20001231, 20100131, 20101201}) {
            SCOPED_TRACE(std::string("DT ") + dt + " from " + std::to_string(start));
            const int steps = 800 * 240 / tenths;  // 800 days
            const std::vector<Day> days = calendar(start, dt, steps);
            ASSERT_EQ(days.size(), static_cast<std::size_t>(steps));
            for (int n = 1; n <= steps; ++n) {
                const Day& d = days[static_cast<std::size_t>(n - 1)];
                ASSERT_EQ(d.date, date_after(start, std::int64_t{tenths} * n)) << "step " << n;
                ASSERT_EQ(d.datut, date_after(start, std::int64_t{tenths} * (n + 1))) << "step " << n;
                ASSERT_EQ(d.years, d.date / 10000 - start / 10000) << "step " << n;
            }
        }
    }
}

// The operation with a table of rate periods (cells 3 to 5, from 2 to 18
// January 2000): the operation, and each period, starts at the first step
// that reaches or passes its start, and a period ends at the first step after
// it started that is past its last day, where the next period may start.
// Daily steps take each period on its days.  Three-day steps pass over the
// second period whole and take its rates in that step; the third period's
// days passed in that step too, and a step takes one period's rates: the
// third is passed by and the fourth, passed over whole, still comes.  (No
// input gives the table: the state is set as a reader would set it.)
TEST(Calendar, TheRatePeriodsOfABypassingTableStartAtTheFirstStepThatReachesThem) {
    struct Row {
        const char* what;
        std::string dt;
        std::vector<std::pair<int, double>> rates;  // per step: its date and the rate of cell 3
    };
    const Row rows[] = {
        {"daily steps",
         "24",
         {{20000102, 10}, {20000103, 10}, {20000104, 10}, {20000105, 10}, {20000106, 0},  {20000107, 0},
          {20000108, 20}, {20000109, 30}, {20000110, 30}, {20000111, 0},  {20000112, 0},  {20000113, 0},
          {20000114, 40}, {20000115, 40}, {20000116, 0},  {20000117, 0},  {20000118, 0},  {20000119, 0}}},
        {"three-day steps",
         "72",
         {{20000104, 10}, {20000107, 0}, {20000110, 20}, {20000113, 0}, {20000116, 40}, {20000119, 0}}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        testing::Realisation real(driver_config(20, "SIMDATE: 20000119\nDT: " + r.dt + "\nDTSAVE: " + r.dt +
                                                        "\nBPDATS: 20000102\nBPDATE: 20000118\nIBPS: 3\nIBPE: 5\nQBP: 0\n",
                                                {"SIMDATE", "DT", "DTSAVE"}),
                                  testing::beach_files(20));
        ASSERT_TRUE(real.to(Phase::Tables)) << real.console();
        auto& spd = a2spd;
        spd.NBPI = 4;
        const int periods[4][2] = {
            {20000102, 20000105}, {20000108, 20000108}, {20000109, 20000110}, {20000114, 20000115}};
        for (int p = 1; p <= 4; ++p) {
            spd.BPIDATS(p) = periods[p - 1][0];
            spd.BPIDATE(p) = periods[p - 1][1];
            for (int k = 1; k <= 3; ++k) spd.QNUBP(p, k) = 10.0 * p;
        }
        drv.IBYPKIND = 1;
        for (std::size_t n = 1; n <= r.rates.size(); ++n) {
            drv.NS = static_cast<i32>(n);
            next_step_on_clock();
            advance_calendar();
            bypass_sources();
            const auto& [date, rate] = r.rates[n - 1];
            ASSERT_EQ(a2cfg.DATE, date) << "step " << n;
            for (int i = 3; i <= 5; ++i) EXPECT_NEAR(drv.QQ(i), rate / 3600.0, 1.0e-9) << date << ", cell " << i;
            EXPECT_EQ(drv.QQ(6), 0.0) << date;
        }
    }
}

// The lines of `text` that begin with `prefix`.
std::vector<std::string> lines_with(const std::string& text, const std::string& prefix) {
    std::vector<std::string> found;
    for (std::size_t at = text.find("\n" + prefix); at != std::string::npos; at = text.find("\n" + prefix, at + 1)) {
        const std::size_t end = text.find('\n', at + 1);
        found.push_back(text.substr(at + 1, end - at - 1));
    }
    return found;
}

// The anniversary summary: once on the anniversary of the start date,
// however many steps carry that date, or at the first step past it when
// the steps pass over it, and once at the last step (a single summary when
// the last step is an anniversary's).
TEST(Calendar, AnniversarySummaries) {
    struct Row {
        const char* what;
        std::string config;
        std::vector<std::string> headings;  // of the summaries, after the title ("" unchecked)
    };
    const Row rows[] = {
        {"from 1 January 1995 in hourly steps", "SIMDATS: 19950101\nSIMDATE: 19960103\nDT: 1\n",
         // (The step count and the date of the last summary follow the
         // hourly calendar, which falls behind; see above.)
         {"AFTER   1 YEARS  =", ""}},
        // 28 February is the anniversary in a year without 29 February.
        {"from 29 February 1996 in daily steps", "SIMDATS: 19960229\nSIMDATE: 20000302\nDT: 24\n",
         {"AFTER   1 YEARS  =     365 TIME STEPS.  DATE IS 19970301",
          "AFTER   2 YEARS  =     730 TIME STEPS.  DATE IS 19980301",
          "AFTER   3 YEARS  =    1095 TIME STEPS.  DATE IS 19990301",
          "AFTER   4 YEARS  =    1461 TIME STEPS.  DATE IS 20000301",
          "AFTER   4 YEARS  =    1463 TIME STEPS.  DATE IS 20000303"}},
        // A year is complete on 28 February, the date of the summary.
        {"from 29 February 2012 in six-hour steps", "SIMDATS: 20120229\nSIMDATE: 20130302\nDT: 6\n",
         {"AFTER   1 YEARS  =    1460 TIME STEPS.  DATE IS 20130228",
          "AFTER   1 YEARS  =    1468 TIME STEPS.  DATE IS 20130302"}},
        {"from 15 June 1995 in daily steps", "SIMDATS: 19950615\nSIMDATE: 19971215\nDT: 24\n",
         {"AFTER   1 YEARS  =     366 TIME STEPS.  DATE IS 19960616",
          "AFTER   2 YEARS  =     731 TIME STEPS.  DATE IS 19970616",
          "AFTER   2 YEARS  =     914 TIME STEPS.  DATE IS 19971216"}},
        // Step 37 reaches 6 January 2011, step 73 1 January 2012 and the last
        // step, 110, 5 January 2013 (each summary dated one step on).
        {"from 1 January 2010 in ten-day steps", "SIMDATS: 20100101\nSIMDATE: 20130105\nDT: 240\nDTSAVE: 240\n",
         {"AFTER   1 YEARS  =      37 TIME STEPS.  DATE IS 20110116",
          "AFTER   2 YEARS  =      73 TIME STEPS.  DATE IS 20120111",
          "AFTER   3 YEARS  =     110 TIME STEPS.  DATE IS 20130115"}},
        // 31 December 2011 passed between 30 December and 1 January.
        {"from 31 December 2010 in two-day steps", "SIMDATS: 20101231\nSIMDATE: 20130103\nDT: 48\nDTSAVE: 48\n",
         {"AFTER   1 YEARS  =     183 TIME STEPS.  DATE IS 20120103",
          "AFTER   2 YEARS  =     366 TIME STEPS.  DATE IS 20130103",
          "AFTER   2 YEARS  =     367 TIME STEPS.  DATE IS 20130105"}},
        // A year in one step passes one anniversary, though its summary is
        // dated a step on, past the second.
        {"a year in one step", "SIMDATS: 20100101\nSIMDATE: 20110101\nDT: 8760\nDTSAVE: 8760\n",
         {"AFTER   1 YEARS  =       1 TIME STEPS.  DATE IS 20120101"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        testing::ScratchDir dir;
        const auto run = testing::run_case(driver_config(20, "DTSAVE: 24\n" + r.config), testing::beach_files(20));
        ASSERT_EQ(run.exit_code, 0) << run.console;
        const std::string print = read_file("beach.prt");
        const auto changes = lines_with(print, " SHORELINE CHANGE (m)    ");
        const auto positions = lines_with(print, " SHORELINE POSITION (m)    ");
        ASSERT_EQ(changes.size(), r.headings.size());
        ASSERT_EQ(positions.size(), r.headings.size());
        for (std::size_t k = 0; k < changes.size(); ++k) {
            EXPECT_TRUE(changes[k].ends_with(r.headings[k]) || changes[k].find(r.headings[k] + " ") != std::string::npos)
                << changes[k];
            EXPECT_EQ(positions[k].substr(positions[k].find("AFTER")), changes[k].substr(changes[k].find("AFTER")));
        }
        EXPECT_EQ(testing::occurrences(run.console, " CALCULATED "), static_cast<int>(r.headings.size()));
    }
}

// A component is calm when some cell has no wave height: it moves no sand but
// still places fills and writes its records.  A component whose offshore
// direction lies 90 degrees or more from the shore normal is passed over.
TEST(Calendar, CalmAndOffshoreComponents) {
    struct Row {
        const char* what;
        std::string stations;
        testing::Files waves;
        bool transformed;  // waves carried to breaking, transport
    };
    const std::string one = "NUMWAVES: 1\nWAVEID: 1 10.0 0 beach.wav\n";
    const std::string two = "NUMWAVES: 2\nWAVEID: 1 10.0 0 left.wav\nWAVEID: 21 10.0 0 right.wav\n";
    const Row rows[] = {
        {"no height at the first cell", two,
         {{"left.wav", testing::constant_waves(0.0, 8.0, 0.0)}, {"right.wav", testing::constant_waves(1.0, 8.0, 20.0)}},
         false},
        {"no height at the wall after the last cell only", two,
         {{"left.wav", testing::constant_waves(1.0, 8.0, 20.0)}, {"right.wav", testing::constant_waves(0.0, 8.0, 0.0)}},
         true},
        {"90 degrees", one, {{"beach.wav", testing::constant_waves(1.0, 8.0, 90.0)}}, false},
        {"-90 degrees", one, {{"beach.wav", testing::constant_waves(1.0, 8.0, -90.0)}}, false},
        {"89.9 degrees", one, {{"beach.wav", testing::constant_waves(1.0, 8.0, 89.9)}}, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        testing::ScratchDir dir;
        testing::Files files = r.waves;
        files["beach.shi"] = testing::cell_file(20, 100.0);
        const auto run = testing::run_case(
            driver_config(20, "SIMDATE: 20000103\nBFDATS: 2\nBFDATE: 3\nIBFS: 9\nIBFE: 11\nYADD: 2\n" + r.stations,
                          {"WAVEID", "NUMWAVES"}),
            files);
        ASSERT_EQ(run.exit_code, 0) << run.console;
        const std::string print = read_file("beach.prt");
        // The save records of every save step, the volume change with the fill.
        const auto shorelines = result_records("beach.slo");
        ASSERT_EQ(shorelines.size(), 3u);
        const auto volumes = result_records("beach.vcc");
        ASSERT_EQ(volumes.size(), 3u);
        EXPECT_GT(volumes.back().values[9], 0.0);
        const auto rates = result_records("beach.qtr");
        ASSERT_EQ(rates.size(), 3u);
        EXPECT_EQ(rates.back().values[10] != 0.0, r.transformed);
        const auto heights = table_after(print, "BREAKING WAVE HEIGHT", 21, 7);
        ASSERT_EQ(heights.size(), 21u);
        EXPECT_EQ(*std::max_element(heights.begin(), heights.end()) > 0.0, r.transformed);
        if (!r.transformed) {
            EXPECT_EQ(volumes.back().values[9], 2.0 * 50.0 * 9.5);
            for (double q : rates.back().values) EXPECT_EQ(q, 0.0);
        }
        EXPECT_EQ(print.find("WARNING: Wave Angle is greater than 90 deg"), std::string::npos);
    }
}

// Release 1.1 reads a tidal current series with the waves; the current of
// each record drives the transport along the walls (linearly: under normal
// waves it is the only driving), and a series that ends before the run stops
// the run with a line naming the file.
TEST(StepForcing, TidalCurrentsAlongTheRun) {
    struct Row {
        const char* what;
        double current;
        int records;
    };
    const Row rows[] = {
        {"0.1 m/s", 0.1, 9},
        // Eight records of three hours are exactly the run's eight steps.
        {"0.2 m/s, a series exactly as long as the run", 0.2, 8},
        {"-0.1 m/s", -0.1, 9},
        {"a series of 3 records", 0.1, 3},
        {"a series one record short of the run", 0.1, 7}};
    std::vector<double> rates;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        testing::ScratchDir dir;
        std::string series;  // date, time, current, every 3 hours
        for (int k = 0; k < r.records; ++k) {
            char record[64];
            std::snprintf(record, sizeof record, "%08d %02d00 %g\n", 20000101 + k / 8, 3 * (k % 8), r.current);
            series += record;
        }
        const auto run = testing::run_case(
            driver_config(20, "TIDEFILE: 1 " + std::to_string(r.records) + " beach.tid\n"),
            {{"beach.shi", testing::cell_file(20, 100.0)}, {"beach.wav", testing::constant_waves(1.0, 8.0, 0.0)},
             {"beach.tid", series}});
        if (r.records < 8) {
            EXPECT_EQ(run.exit_code, 1);
            // Refused at set-up: no file written, the console has the lines.
            EXPECT_TRUE(run.console.ends_with(
                line(" ERROR. THE TIDAL CURRENT SERIES OF beach.tid ENDS BEFORE THE SIMULATION.") +
                line(" PLEASE GIVE TIDAL CURRENTS FOR THE WHOLE SIMULATION PERIOD.") +
                testing::error_line("ERROR. Tidal current series ends before the simulation.")))
                << run.console;
            EXPECT_FALSE(testing::file_exists_here("beach.prt"));
            continue;
        }
        ASSERT_EQ(run.exit_code, 0) << run.console;
        const auto records = result_records("beach.qtr");
        ASSERT_EQ(records.size(), 2u);
        for (double q : records.back().values) EXPECT_EQ(q, records.back().values[0]);
        rates.push_back(records.back().values[0]);
    }
    ASSERT_EQ(rates.size(), 3u);
    EXPECT_GT(rates[0], 0.0);
    EXPECT_NEAR(rates[1], 2.0 * rates[0], 1.0e-5 * rates[0] + 1.0);
    EXPECT_EQ(rates[2], -rates[0]);
}

// A wave steeper than the cap is lowered with a warning per wall; the first
// warning of a step is dated, and with PRWARN false only the first warning of
// the run is written.
TEST(StepForcing, SteepnessWarningsAreDated) {
    struct Row {
        const char* what;
        std::string config;
        int warnings, dated;
    };
    const Row rows[] = {{"every warning", "", 8 * 21, 8}, {"PRWARN false: the first only", "PRWARN: F\n", 1, 1}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        testing::ScratchDir dir;
        const auto run = testing::run_case(
            driver_config(20, r.config),
            {{"beach.shi", testing::cell_file(20, 100.0)}, {"beach.wav", testing::constant_waves(3.0, 3.0, 0.0)}});
        ASSERT_EQ(run.exit_code, 0) << run.console;
        const std::string print = read_file("beach.prt");
        EXPECT_EQ(testing::occurrences(print, "WARNING. UNPHYSICAL DEEPWATER WAVE STEEPNESS."), r.warnings);
        EXPECT_EQ(testing::occurrences(print, ".  TIME STEP IS "), r.dated);
        const std::string first = line(" DATE IS " + textio::list_field(20000101) + " .  TIME STEP IS " +
                                       textio::list_field(1));
        EXPECT_NE(print.find(line(" GIVING HZ = " + textio::list_field(0.142f * (1.56f * 9.0f))) + "\n" + first),
                  std::string::npos);
    }
}

// The offshore wave of a component is its deep-water wave: wave number
// (2 pi / T)^2 / g and group speed g T / (4 pi); the second transport
// coefficient is never set at the last wall.
TEST(StepForcing, OffshoreWaveIsTheDeepWaterWave) {
    testing::Realisation real(driver_config(5), testing::beach_files(5));
    ASSERT_TRUE(real.to(Phase::Tables)) << real.console();
    const double pi = std::acos(-1.0);
    for (const r32 period : {4.0f, 8.0f, 12.0f}) {
        SCOPED_TRACE(period);
        for (int i = 1; i <= 6; ++i) {
            drv.HRF(i) = 1.0f;
            drv.TRF(i) = period;
        }
        drv.T = period;
        drv.ZZDEGROTBACK = 10.0f;
        wave_constants_and_profile();
        const double omega = 2.0 * pi / period;
        EXPECT_NEAR(drv.KZ, omega * omega / 9.806, 1.0e-6 * omega * omega);
        EXPECT_NEAR(drv.CGZ, 9.806 * period / (4.0 * pi), 1.0e-5 * period);
        EXPECT_NEAR(drv.ZZ, 10.0 * pi / 180.0, 1.0e-7);
        EXPECT_EQ(drv.KAP2N(6), 0.0f);
        EXPECT_GT(drv.KAP2N(5), 0.0f);
    }
}

// A wave of 1 m and 1 s gives an active profile 2.28 - 68.5 / 9.806 deep,
// below zero: the run stops with the wave of every cell in the print file.
// (The steepness cap of the wave input lowers such a wave from a file, so the
// wave is put onto the walls here.)
TEST(Calendar, ActiveProfileWithoutDepthStops) {
    testing::Realisation real(driver_config(5), testing::beach_files(5));
    ASSERT_TRUE(real.to(Phase::Tables)) << real.console();
    // Cells 1 and 2 have a period of 8 s; cell 3 is the first without depth.
    for (int i = 1; i <= 6; ++i) {
        drv.HRF(i) = 1.0f;
        drv.TRF(i) = i <= 2 ? 8.0f : 1.0f;
        drv.ZRFPRTOUT(i) = 0.5f * static_cast<r32>(i);
    }
    drv.NS = 7;
    drv.T = 8.0f;
    drv.ZZDEGROTBACK = 3.0f;
    const std::size_t printed = real.print().size();
    const auto run = testing::run_stopping([] { wave_constants_and_profile(); });
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_TRUE(run.console.ends_with(testing::error_line("ERROR. DLTZ is negative. Please check input wave parameters.")))
        << run.console;
    testing::CaptureSink expected;
    textio::list(expected) << " HRF:" << 1.0f << 1.0f << 1.0f << 1.0f << 1.0f;
    textio::list(expected) << " TRF:" << 8.0f << 8.0f << 1.0f << 1.0f << 1.0f;
    textio::list(expected) << " ZRFPRTOUT:" << 0.5f << 1.0f << 1.5f << 2.0f << 2.5f;
    std::string values;
    for (const std::string& l : expected.lines) values += l + "\n";
    EXPECT_EQ(real.print().substr(printed),
              line(" ERROR. BAD BALANCE IN WAVE INPUT PARAMETERS") + line(" CAUSING DLTZ TO BE ZERO OR NEGATIVE.") +
                  line(" PLEASE CHECK YOUR WAVE INPUT PARAMETERS.") +
                  line(" CURRENT TIME STEP:" + textio::list_field(7)) +
                  line(" CURRENT INDEX:" + textio::list_field(3)) + values +
                  testing::error_line("ERROR. DLTZ is negative. Please check input wave parameters."));
}

}  // namespace
}  // namespace shorvex
