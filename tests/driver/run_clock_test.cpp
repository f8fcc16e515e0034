// The run's clock: exact hours from the start to the end of the step in
// hand, over years of steps whose length has no exact binary form, across
// the changes of length the adaptive step makes, and the dates it reaches.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/loop.hpp"
#include "driver/state.hpp"
#include "input/calendar.hpp"

namespace shorvex {
namespace {

// A clock in steps of `dt` hours, the configured step, over a run of
// `run` hours.
void clock_of(r32 dt, std::int64_t run) {
    reset_driver_state();
    a2cfg.DT = dt;
    drv.in.step.DTADAPT = 1;
    const Hours hours = Hours::whole(run);
    set_time_base(hours, configured_step(dt, hours));
    start_clock();
}

// Steps of a decimal length, or of a repeating decimal that divides the
// run, end on the run's last hour with the step count the run plans: a sum
// of such steps would fall short by a fraction of a second, and the run
// would make one more step of almost no length.
TEST(RunClock, YearsOfDecimalStepsEndOnTheirLastStep) {
    for (const r32 dt : {0.1f, 0.2f, 0.3f, 0.6f, 1.2f, 2.4f, 0.3333333f, 0.6666667f, 0.3333333333f}) {
        for (const std::int64_t years : {1, 5}) {
            SCOPED_TRACE("DT " + std::to_string(dt) + ", " + std::to_string(years) + " years");
            clock_of(dt, years * 8760);
            const std::int64_t steps = steps_in(TIMEBASE.run, TIMEBASE.step);
            std::int64_t n = 0;
            do {
                next_step_on_clock();
                ++n;
            } while (!at_last_step() && n < steps + 2);
            EXPECT_EQ(n, steps);
            EXPECT_EQ(drv.NOW, TIMEBASE.run);
            // The run ends in its last configured step, which no cut made.
            EXPECT_EQ(configured_step_at(drv.NOW), steps);
            EXPECT_FALSE(fit_step_to_end(step_start()));
        }
    }
}

// A step of a new length begins where the step before it began: on the grid
// of its length, counted from the start, or, cut off that grid, from where
// it begins.  Shares of the configured step tile it; the last step, cut to
// the hours left, ends on the end of the run.
TEST(RunClock, ANewLengthKeepsTheHoursOfTheRun) {
    struct Change {
        r32 dt;       // the new length (0: the last step, cut to the end)
        int steps;    // steps of it, the changed one first
        Hours hours;  // where the last of them ends
    };
    struct Row {
        const char* what;
        r32 configured;
        std::int64_t run;
        int before;  // steps of the configured length first
        std::vector<Change> changes;
    };
    const std::vector<Row> rows = {
        {"0.2 hours halved, then doubled twice, for years", 0.2f, 5 * 8760, 21900,
         {{0.1f, 43800, Hours::whole(8760)}, {0.2f, 21900, Hours::whole(13140)}, {0.4f, 10950, Hours::whole(17520)}}},
        {"half-hours held at a third, DTMIN 0.1666666667", 0.5f, 8760, 48,
         {{0.1666666667f, 576, Hours::whole(120)}}},
        {"an hour held at a ninth, DTMIN 0.1111111111", 1.0f, 8784, 24,
         {{0.1111111111f, 9 * 24 * 365, Hours::whole(8784)}}},
        {"an hour held at two ninths, DTMIN 0.2222222222", 1.0f, 24, 0, {{0.2222222222f, 108, Hours::whole(24)}}},
        // 0.1666667 is a length of its own, single precision tells it from
        // a third of half an hour: off its grid at 24 hours.
        {"half-hours held at 0.1666667", 0.5f, 48, 48,
         {{0.1666667f, 3, Hours::whole(24) + Hours::ratio(5000001, 10000000)}}},
        {"7 hours, the last step cut to the 3 hours left", 7.0f, 24, 3, {{0.0f, 1, Hours::whole(24)}}},
        // 0.9 hours are 0.899999976 in single precision: the physics' step
        // is rounded up to reach the end date.
        {"1.1 hours, the last step cut to the 0.9 hours left", 1.1f, 24, 21, {{0.0f, 1, Hours::whole(24)}}},
        {"13 hours held at a seventh, the last step cut", 13.0f, 24, 0,
         {{1.857142857f, 12, Hours::ratio(156, 7)}, {0.0f, 1, Hours::whole(24)}}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        clock_of(r.configured, r.run);
        for (int n = 0; n < r.before; ++n) next_step_on_clock();
        for (const Change& c : r.changes) {
            // The step after the last one is made at the new length.
            const Hours start = drv.NOW;
            if (c.dt > 0.0f) {
                set_dt(read_length(c.dt), c.dt);
            } else {
                set_dt(Hours::whole(100), 100.0f);
                ASSERT_TRUE(fit_step_to_end(start));
                EXPECT_GE(static_cast<r64>(a2cfg.DT), (Hours::whole(r.run) - start).value());
            }
            step_on_clock_from(start);
            EXPECT_EQ(step_start(), start);
            for (int n = 1; n < c.steps; ++n) next_step_on_clock();
            EXPECT_EQ(drv.NOW, c.hours) << "DT " << c.dt;
        }
        EXPECT_FALSE(fit_step_to_end(drv.NOW));
    }
}

// Counts of steps past 2^31 are read off the clock whole: 2950 years of a
// day halved eleven times, the configured step in which hours end; a step
// that begins there, on the grid of its length, at noon of the first day of
// the year 2951 of a run from the year 1.
TEST(RunClock, CountsOfStepsPastThirtyTwoBitsAreWhole) {
    const r32 dt = 24.0f / 2048.0f;
    const std::int64_t hours = 2950 * 8766;  // 2,206,694,400 steps of dt
    struct Row {
        const char* what;
        Hours at;
        std::int64_t step;
    };
    const Row rows[] = {
        {"on a step's end", Hours::whole(hours), 2206694400},
        {"a second later, within the next step", Hours::whole(hours) + Hours::ratio(1, 3600), 2206694401},
        {"the start", Hours{}, 0},
    };
    clock_of(dt, 3000 * 8766);
    for (const Row& r : rows) EXPECT_EQ(configured_step_at(r.at), r.step) << r.what;
    step_on_clock_from(Hours::whole(hours));
    EXPECT_EQ(drv.CLOCKSTEPS, 2206694401);
    EXPECT_TRUE(begins_on_its_grid(read_length(dt)));
    drv.in.SIMDTS = 10101;
    const ClockDate started = date_at(step_start());
    EXPECT_EQ(started.date, 29510101);
    EXPECT_EQ(started.day_of_month, 1.5);
}

// The date the clock has reached: a step that ends on midnight has reached
// the new day, one that ends a billionth of an hour before it has not;
// month and year ends and 29 February pass as the calendar has them; a run
// to a step count that starts on a day its month lacks begins on the first
// of the next month; the year ends passed are counted.
TEST(RunClock, TheDateIsTheOneTheClockHasReached) {
    struct Row {
        const char* what;
        i32 start;
        Hours hours;
        i32 date;
        i32 years;
        double day;
    };
    const Hours day = Hours::whole(24);
    const Row rows[] = {
        {"the start", 20100130, Hours{}, 20100130, 0, 30.0},
        {"a start on day 0, a run to a step count", 100, Hours::whole(300), 113, 0, 13.5},
        {"a step of a third of an hour, 71 times", 20100101, Hours::ratio(71, 3), 20100101, 0, 1.0 + 71.0 / 72.0},
        {"72 times: midnight", 20100101, Hours::ratio(72, 3), 20100102, 0, 2.0},
        {"a billionth of an hour short of midnight", 20100101, day - Hours::ratio(1, 1000000000), 20100101, 0,
         2.0 - 1.0 / 24.0e9},
        {"past the month end", 20100130, day * 2 + Hours::whole(6), 20100201, 0, 1.25},
        {"into 29 February", 20120228, day, 20120229, 0, 29.0},
        {"past the year end", 20101231, day * 367, 20120102, 2, 2.0},
        {"a start on 31 February, 12 hours", 20100231, Hours::whole(12), 20100301, 0, 1.5},
        {"a start on 31 February, a day", 20100231, day, 20100302, 0, 2.0},
        {"to the last date", 99991230, day, 99991231, 0, 31.0},
        {"beyond the last date", 2147481201, day * 4000000, calendar::kLastDate, 0, 31.0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        reset_driver_state();
        drv.in.SIMDTS = r.start;
        const ClockDate reached = date_at(r.hours);
        EXPECT_EQ(reached.date, r.date);
        EXPECT_EQ(reached.years, r.years);
        EXPECT_NEAR(reached.day_of_month, r.day, 1.0e-12);
    }
}

}  // namespace
}  // namespace shorvex
