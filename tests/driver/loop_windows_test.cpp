// The schedules of fills, bypassing and dredging as totals: whatever the
// length of the steps, and whatever the adaptive step does to it, every fill
// places its whole advance, every bypassing operation its rate for the hours
// of its window and every dredging event its volume.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input/calendar.hpp"
#include "tests/driver/inlets_support.hpp"
#include "tests/driver/loop_support.hpp"

namespace shorvex {
namespace {

using testing::occurrences;
using testing::read_file;
using testing::value_after;

// A window of days (first day, and the day after the last) or of configured
// steps (first step, and the step after the last).
struct Window {
    const char* what;
    int start, end;
    double hours;  // of the window: its days, or its configured steps
    int days;      // of a dredging event over its days (0: a window of steps)
};

// The sources of a run on the straight coast over one window: a fill of 12 m
// on cells 98 to 102 (11,400 m3), a bypassing operation of 100 m3 an hour
// onto the same cells, and, over the days of a window of dates, a dredging
// event of 24,000 m3 spread over those days from the ebb shoal of an inlet on
// cells 20 to 24.  The inlet's lines come last, after the DT they need.
std::string sources(const Window& w) {
    const std::string s = std::to_string(w.start), e = std::to_string(w.end);
    std::string lines = "IVOXAV1: 1\nIVOXAV2: 200\n";
    lines += "BFDATS: " + s + "\nBFDATE: " + e + "\nIBFS: 98\nIBFE: 102\nYADD: 12\n";
    lines += "BPDATS: " + s + "\nBPDATE: " + e + "\nIBPS: 98\nIBPE: 102\nQBP: 100\n";
    if (w.days > 0) {
        testing::InletLines inlet;
        inlet.first = 20;
        inlet.last = 24;
        const calendar::Date last = calendar::date_of_day_number(calendar::day_number(w.end) - 1);
        const int last_day = calendar::join(last.year, last.month, last.day);
        inlet.more = testing::dredging_event(3, w.start, last_day, 24000.0, w.days);
        lines += testing::inlet_lines(inlet);
    }
    return lines;
}

constexpr double kFilled = 12.0 * 5 * 20.0 * (8.0 + 1.5);

// Runs the window under `steps` and checks every total against the
// configuration: the budget report's fill, bypass and dredged volumes, and
// the beach's volume change, which is the fill's and the bypass's.  Returns
// the print file.
std::string expect_totals(const std::string& steps, const std::string& waves, const Window& w, Release release) {
    testing::ScratchDir dir;
    const auto run = testing::run_straight_coast(steps + sources(w), waves, release);
    EXPECT_EQ(run.exit_code, 0) << run.console;
    const std::string print = read_file("beach.prt");
    const double bypassed = 100.0 * w.hours;
    EXPECT_NEAR(value_after(print, "BEACH FILL VOLUME PLACEMENT (M3):"), kFilled, 0.5);
    EXPECT_NEAR(value_after(print, "BYPASS SOURCE VOLUME PLACEMENT (M3):"), bypassed, 0.5);
    EXPECT_NEAR(testing::total_volume_change(print), kFilled + bypassed, 0.5);
    if (w.days > 0) {
        EXPECT_NEAR(value_after(print, "DREDGED VOLUME REMOVAL (M3):"), -24000.0, 0.5);
    }
    return print;
}

const char* name_of(Release release) { return release == Release::V1 ? "release 1.1" : "full model"; }

// Steps that never change, of an hour up to a week, over nine weeks from
// 1 January 2000 on a calm coast.
TEST(ScheduleWindows, FixedStepsOfAnHourToAWeekKeepEveryTotal) {
    const Window windows[] = {
        {"one day", 20000110, 20000111, 24.0, 1},
        {"five days", 20000115, 20000120, 120.0, 5},
        {"across a month end", 20000130, 20000203, 96.0, 4},
        {"29 February", 20000229, 20000301, 24.0, 1},
        {"over 29 February", 20000227, 20000302, 96.0, 4},
        {"configured steps 3 and 4", 3, 5, 2.0, 0},
    };
    const std::string calm = testing::constant_waves(0.0, 8.0, 0.0);
    for (const Release release : {Release::V1, Release::Full}) {
        for (const int dt : {1, 24, 72, 168}) {
            const std::string steps = "SIMDATE: 20000304\nDT: " + std::to_string(dt) +
                                      "\nDTSAVE: " + std::to_string(dt == 1 ? 24 : dt) + "\n";
            for (Window w : windows) {
                if (w.days == 0) w.hours *= dt;
                SCOPED_TRACE(std::string(w.what) + ", DT " + std::to_string(dt) + ", " + name_of(release));
                expect_totals(steps, calm, w, release);
            }
        }
    }
}

// Steps that the adaptive step doubles or halves while a window is under
// way: each row names the run, its waves and its windows.
TEST(ScheduleWindows, StepsTheAdaptiveStepChangesKeepEveryTotal) {
    struct Row {
        const char* what;
        std::string steps;
        std::string waves;
        std::vector<Window> windows;
    };
    std::string halving;
    for (int k = 0; k < 16; ++k) {
        halving += testing::wave_record(20000101 + k / 8, 3 * (k % 8), k < 8 ? 0.5 : 2.0, 8.0, 0.0);
    }
    const std::string quiet = testing::constant_waves(0.5, 8.0, 0.0);
    const std::string low = testing::constant_waves(0.3, 8.0, 0.0);
    const Row rows[] = {
        // Step 20 (from 28.5 hours) is doubled to 3 hours.
        {"1.5 hours doubled at step 20",
         "DTADAPT: 1\nSIMDATE: 20000103\nDT: 1.5\nDTSAVE: 3\nDTMAX: 3\nNSTABDTMIN: 1.2\n",
         quiet,
         {{"configured steps 20 and 21", 20, 22, 3.0, 0},
          {"configured steps 18 to 25", 18, 26, 12.0, 0},
          {"2 January", 20000102, 20000103, 24.0, 1}}},
        // Step 9 (from 24 hours) is halved twice, to 0.75 hour.
        {"3 hours halved twice at step 9",
         "DTADAPT: 1\nSIMDATE: 20000103\nWAVEID: 1 10.0 16 beach.wav\n",
         halving,
         {{"configured steps 8 to 11", 8, 12, 12.0, 0},
          {"configured step 9", 9, 10, 3.0, 0},
          {"2 January", 20000102, 20000103, 24.0, 1}}},
        // The step from 72 hours, 29 February, is doubled to 24 hours.
        {"12 hours doubled over 29 February",
         "DTADAPT: 1\nSIMDATS: 20000226\nSIMDATE: 20000306\nDT: 12\nDTSAVE: 24\nDTMAX: 24\nNSTABDTMIN: 3.25\n",
         low,
         {{"29 February", 20000229, 20000301, 24.0, 1},
          {"across the month end", 20000228, 20000303, 96.0, 4},
          {"configured steps 6 to 8", 6, 9, 36.0, 0}}},
        // Daily steps doubled to two days.
        {"a day doubled",
         "DTADAPT: 1\nSIMDATE: 20000111\nDT: 24\nDTSAVE: 24\nDTMAX: 48\nNSTABDTMIN: 2\n",
         testing::constant_waves(0.1, 8.0, 0.0),
         {{"four days", 20000102, 20000106, 96.0, 4}, {"one day", 20000107, 20000108, 24.0, 1}}},
        // The first daily step is halved, to 12 hours or less: the start
        // day, which no step reaches, still belongs to the first step.
        {"a day halved at the first step",
         "DTADAPT: 1\nSIMDATE: 20000105\nDT: 24\nDTSAVE: 24\nDTMIN: 6\n",
         testing::constant_waves(0.9, 8.0, 0.0),
         {{"the start day", 20000101, 20000102, 24.0, 1},
          {"2 January", 20000102, 20000103, 24.0, 1},
          // As with steps that never change, a window from the start date
          // that goes on past the first step lacks the hours before the
          // first step's (those of a step that would end on the start
          // date): the bypassing places one of its two days; the fill,
          // whose window began within the run, places its whole advance.
          {"the start day and the next", 20000101, 20000103, 24.0, 0}}},
        // The first step of two days is halved three times, to 6 hours.
        {"two days halved at the first step",
         "DTADAPT: 1\nSIMDATE: 20000107\nDT: 48\nDTSAVE: 48\nDTMIN: 6\n",
         testing::constant_waves(0.9, 8.0, 0.0),
         {{"3 January", 20000103, 20000104, 24.0, 1}, {"configured step 2", 2, 3, 48.0, 0}}},
    };
    for (const Release release : {Release::V1, Release::Full}) {
        for (const Row& r : rows) {
            for (const Window& w : r.windows) {
                SCOPED_TRACE(std::string(r.what) + ", " + w.what + ", " + name_of(release));
                EXPECT_GE(occurrences(expect_totals(r.steps, r.waves, w, release), "NEW DT ="), 1);
            }
        }
    }
}

// The volume changes of the print-date tables of a print file, in order.
std::vector<double> table_volumes(const std::string& print) {
    const std::string heading = " SHORELINE POSITION (M) AFTER ", total = "CALCULATED TOTAL VOLUMETRIC CHANGE = ";
    std::vector<double> volumes;
    for (std::size_t at = print.find(heading); at != std::string::npos; at = print.find(heading, at + 1)) {
        const std::size_t volume = print.find(total, at);
        if (volume == std::string::npos) break;
        volumes.push_back(std::stod(print.substr(volume + total.size(), 14)));
    }
    return volumes;
}

// A step whose length the adaptive step changes takes back the fill that its
// head placed at the old length and places the share of the hours that it
// covers at the new one.  A print date reached by that step shows the share;
// the run's end shows the whole fill.
//  - The first step of two days, halved to 6 hours, no longer places a fill
//    of 3 January two days early (steps longer than a day take the hours of
//    the days themselves).
//  - The first daily step, halved to 6 hours, covers 6 of the 24 hours of a
//    fill of 2 January (a daily step carries the date it reaches: the
//    window holds the hours up to the first midnight), where its head placed
//    the whole fill.
//  - Steps of 12 hours doubled at 72 hours: the doubled step, which reaches
//    5 January, covers 12 of the hours of a fill of that day (from 84 to
//    108 hours), where its head placed none.
TEST(ScheduleWindows, AChangedStepPlacesTheShareOfTheHoursItCovers) {
    struct Row {
        const char* what;
        std::string config;
        double waves;         // height, m
        double at_print_date; // share of the fill the table shows
    };
    const std::string fill = "IBFS: 98\nIBFE: 102\nYADD: 12\n";
    const Row rows[] = {
        {"two days halved at the first step",
         "SIMDATE: 20000107\nDT: 48\nDTSAVE: 48\nDTMIN: 6\nPRDATE: 20000102\nBFDATS: 20000103\nBFDATE: 20000104\n",
         0.9, 0.0},
        {"a day halved at the first step",
         "SIMDATE: 20000105\nDT: 24\nDTSAVE: 24\nDTMIN: 6\nPRDATE: 20000101\nBFDATS: 20000102\nBFDATE: 20000103\n",
         0.9, 0.25},
        {"12 hours doubled at 72 hours",
         "SIMDATE: 20000110\nDT: 12\nDTMAX: 24\nNSTABDTMIN: 3.25\nPRDATE: 20000105\nBFDATS: 20000105\n"
         "BFDATE: 20000106\n",
         0.3, 0.5},
    };
    for (const Release release : {Release::V1, Release::Full}) {
        for (const Row& r : rows) {
            SCOPED_TRACE(std::string(r.what) + ", " + name_of(release));
            testing::ScratchDir dir;
            const auto run = testing::run_straight_coast("DTADAPT: 1\n" + r.config + fill,
                                                         testing::constant_waves(r.waves, 8.0, 0.0), release);
            ASSERT_EQ(run.exit_code, 0) << run.console;
            const std::string print = read_file("beach.prt");
            EXPECT_GE(occurrences(print, "NEW DT ="), 1);
            const std::vector<double> volumes = table_volumes(print);
            ASSERT_GE(volumes.size(), 1u);
            EXPECT_NEAR(volumes.front(), r.at_print_date * kFilled, 0.5);
            EXPECT_NEAR(testing::total_volume_change(print), kFilled, 0.5);
        }
    }
}

}  // namespace
}  // namespace shorvex
