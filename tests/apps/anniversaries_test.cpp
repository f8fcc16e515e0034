// The anniversaries of a run's start as the mean-annual files show them: one
// record of the year's transport volumes at each anniversary, a start on
// 29 February included.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "tests/apps/programs.hpp"
#include "tests/support/scratch.hpp"

namespace shorvex {
namespace {

using namespace apps_testing;

struct Record {
    long date = 0;
    std::vector<double> values;
};

// The records of a result file: its lines that begin with a number.
std::vector<Record> records_of(const std::string& file) {
    std::vector<Record> records;
    for (const std::string& line : lines_of(read(file))) {
        std::istringstream in(line);
        Record r;
        if (!(in >> r.date)) continue;
        for (double v; in >> v;) r.values.push_back(v);
        records.push_back(r);
    }
    return records;
}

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

}  // namespace
}  // namespace shorvex
