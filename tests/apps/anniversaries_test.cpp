// The anniversaries of a run's start as the mean-annual files show them: one
// record of the year's transport volumes at each anniversary, a start on
// 29 February included, and with steps of several days; and the dates of the
// records of such steps.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "tests/apps/programs.hpp"
#include "tests/support/scratch.hpp"

namespace shorvex {
namespace {

using namespace apps_testing;

// The bundled Monte Carlo case (its constant wave file, under shorvex_v1)
// in six-hour steps from `start` to 15 March 2015: its .mqn records.
std::vector<Record> mean_annual_records(const std::string& start) {
    testing::ScratchDir dir;
    copy_example("monte_carlo");
    write("mc.cfg", read("mc.cfg") + "SIMDATS: " + start + "\nSIMDATE: 20150315\nDT: 6\n");
    const auto run = apps_testing::run(kV1, {}, "mc.cfg");
    EXPECT_EQ(run.exit_code, 0) << run.out;
    return records_of("mc.mqn");
}

// A start on 29 February has its anniversaries on 28 February of the years
// without a 29 February: one record a year, whose volumes are those of a
// start on 1 March a day later, not three years' volume in the last-step
// record.
TEST(Anniversaries, AStartOn29FebruaryHasOneRecordAYear) {
    const std::vector<Record> leap_day = mean_annual_records("20120229");
    const std::vector<Record> march = mean_annual_records("20120301");
    const auto dates = [](const std::vector<Record>& records) {
        std::vector<long> d;
        for (const Record& r : records) d.push_back(r.date);
        return d;
    };
    // The anniversaries, the last step and the run's mean annual rates.
    EXPECT_EQ(dates(leap_day), (std::vector<long>{20130228, 20140228, 20150228, 20150315, 20150315}));
    ASSERT_EQ(dates(march), (std::vector<long>{20130301, 20140301, 20150301, 20150315, 20150315}));
    ASSERT_EQ(leap_day.size(), march.size());
    for (std::size_t k = 0; k < march.size(); ++k) {
        ASSERT_EQ(leap_day[k].values.size(), 101u) << "record " << k + 1;
        ASSERT_EQ(march[k].values.size(), 101u) << "record " << k + 1;
    }
    // Each wall: a year's volume as the 1 March start's within 1 per cent,
    // the half month after the last anniversary under a tenth of a year's.
    for (std::size_t i = 0; i < 101; ++i) {
        for (std::size_t k = 0; k < 3; ++k) {
            const double year = march[k].values[i];
            EXPECT_NEAR(leap_day[k].values[i], year, 0.01 * std::abs(year)) << "year " << k + 1 << ", wall " << i + 1;
        }
        EXPECT_LT(std::abs(leap_day[3].values[i]), 0.1 * std::abs(march[2].values[i])) << "wall " << i + 1;
        EXPECT_NEAR(leap_day[4].values[i], march[4].values[i], 0.01 * std::abs(march[4].values[i]))
            << "mean annual rate, wall " << i + 1;
    }
}

// The bundled Monte Carlo case on its constant wave file, under either
// program (the full model with its random waves off), with `extra` lines
// at the end of its configuration; the run must complete.
void constant_wave_run(const std::string& program, const std::string& extra) {
    copy_example("monte_carlo");
    write("mc.cfg", read("mc.cfg") + extra);
    write("mc.cntmcxsh", "TURNOFF_MONTECARLO T\n");
    const auto run = apps_testing::run(program, {}, "mc.cfg");
    ASSERT_EQ(run.exit_code, 0) << run.out;
}

// The number of years of each anniversary summary of the print file
// (" SHORELINE CHANGE (m)    AFTER   2 YEARS  = ...").
std::vector<int> summary_years(const std::string& print) {
    std::vector<int> years;
    for (const std::string& line : lines_of(print)) {
        if (!line.starts_with(" SHORELINE CHANGE")) continue;
        years.push_back(std::stoi(line.substr(line.find("AFTER") + 5)));
    }
    return years;
}

// Steps of two days pass over an anniversary that an odd number of days
// separates from the start: its summary and its .mqn record come at the
// first step past it, so that every year has one and "AFTER n YEARS"
// counts them.  The records are dated as ever one step on; the last step's
// date is the end date's step, as a run of shorter steps has it.
TEST(Anniversaries, StepsOfTwoDaysHaveEveryAnniversary) {
    struct Row {
        const char* what;
        std::string config;
        std::vector<long> records;  // of .mqn: anniversaries, last step, mean annual rates
        std::vector<int> years;     // of the summaries
        const char* last;           // the end of the print file's last-step line
    };
    const Row rows[] = {
        // 20110101 and 20130101 lie an odd number of days from the start.
        {"from 1 January 2010 to 5 January 2013", "SIMDATS: 20100101\nSIMDATE: 20130105\n",
         {20110104, 20120103, 20130103, 20130107, 20130107}, {1, 2, 3, 3}, "     550 DATE IS 20130107"},
        // A 29 February start: 28 February 2017 and 2019 are passed over.
        {"from 29 February 2016 to 11 March 2019", "SIMDATS: 20160229\nSIMDATE: 20190311\n",
         {20170303, 20180302, 20190303, 20190313, 20190313}, {1, 2, 3, 3}, "     553 DATE IS 20190313"},
    };
    for (const std::string& program : {kV1, kFull}) {
        for (const Row& r : rows) {
            SCOPED_TRACE(program + ", " + r.what);
            testing::ScratchDir dir;
            constant_wave_run(program, r.config + "DT: 48\nDTSAVE: 48\n");
            std::vector<long> dates;
            for (const Record& record : records_of("mc.mqn")) dates.push_back(record.date);
            EXPECT_EQ(dates, r.records);
            const std::string print = read("mc.prt");
            EXPECT_EQ(summary_years(print), r.years);
            EXPECT_NE(print.find(" OUTPUT LAST TIMESTEP NO." + std::string(r.last) + "\n"), std::string::npos);
        }
    }
}

// Steps of three days carry their whole days across every month end: the
// records of .slo are dated three days apart throughout (the first record,
// of the start, carries the date of the first step's record), and the last
// step's date is that of a run of shorter steps, one step after the end.
TEST(Anniversaries, StepsOfThreeDaysDateTheirRecordsByTheElapsedTime) {
    namespace ch = std::chrono;
    const auto days_after_start = [](int days) {
        const ch::year_month_day d{ch::sys_days{ch::year{2010} / ch::January / 25} + ch::days{days}};
        return long(int(d.year())) * 10000 + long(unsigned(d.month())) * 100 + long(unsigned(d.day()));
    };
    // The start's record, then one a step, each dated one step on.
    std::vector<long> expected{days_after_start(6)};
    for (int step = 1; step <= 25; ++step) expected.push_back(days_after_start(3 * (step + 1)));
    for (const std::string& program : {kV1, kFull}) {
        SCOPED_TRACE(program);
        testing::ScratchDir dir;
        constant_wave_run(program, "SIMDATS: 20100125\nSIMDATE: 20100410\nDT: 72\nDTSAVE: 72\n");
        std::vector<long> dates;
        for (const Record& record : records_of("mc.slo")) dates.push_back(record.date);
        EXPECT_EQ(dates, expected);
        EXPECT_NE(read("mc.prt").find(" OUTPUT LAST TIMESTEP NO.      25 DATE IS 20100413\n"), std::string::npos);
    }
}

}  // namespace
}  // namespace shorvex
