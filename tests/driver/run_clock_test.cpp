// The run's clock: the hours from the start to the end of the step in hand,
// exact over years of steps whose length has no exact binary form, and
// across the changes of length the adaptive step makes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "driver/loop.hpp"
#include "driver/state.hpp"
#include "input/calendar.hpp"

namespace shorvex {
namespace {

// A clock in steps of `dt` hours, the configured step.
void clock_of(r32 dt) {
    reset_driver_state();
    a2cfg.DT = dt;
    drv.CFGHOURS = calendar::decimal_hours(dt);
    start_clock();
}

// Steps of a decimal length, summed, fall short of the end of a run of years
// by a fraction of a second: the run would make one more step of almost no
// length.  On the clock the run ends with the step that reaches its end, the
// step count the run plans.
TEST(RunClock, YearsOfDecimalStepsEndOnTheirLastStep) {
    for (const r32 dt : {0.1f, 0.2f, 0.3f, 0.6f, 1.2f, 2.4f}) {
        for (const double years : {1.0, 5.0}) {
            SCOPED_TRACE("DT " + std::to_string(dt) + ", " + std::to_string(years) + " years");
            clock_of(dt);
            drv.in.step.DTADAPT = 1;
            drv.RUNHOURS = years * 8760.0;
            const double steps = std::round(drv.RUNHOURS / calendar::decimal_hours(dt));
            double n = 0.0;
            do {
                next_step_on_clock();
                n += 1.0;
            } while (!at_last_step() && n < steps + 2.0);
            EXPECT_EQ(n, steps);
            EXPECT_NEAR(step_start_hours(), drv.RUNHOURS - calendar::decimal_hours(dt), 1.0e-9 * drv.RUNHOURS);
        }
    }
}

// A step of a new length begins where the step before it began: on the grid
// of its length, counted from the start, or, cut off that grid, from where
// it begins.  Shares of the configured step to the precision of DT tile it.
TEST(RunClock, ANewLengthKeepsTheHoursOfTheRun) {
    struct Change {
        r32 dt;       // the new length
        int steps;    // steps of it, the changed one first
        double hours;  // where the last of them ends
    };
    struct Row {
        const char* what;
        r32 configured;
        int before;  // steps of the configured length first
        std::vector<Change> changes;
    };
    const std::vector<Row> rows = {
        {"0.2 hours halved, then doubled twice, for years", 0.2f, 21900,
         {{0.1f, 43800, 8760.0}, {0.2f, 21900, 13140.0}, {0.4f, 10950, 17520.0}}},
        {"half-hours held at a third, DTMIN 0.1666666667", 0.5f, 48, {{0.16666667f, 576, 120.0}}},
        {"an hour held at a ninth, DTMIN 0.1111111111", 1.0f, 24, {{0.11111111f, 9 * 24 * 365, 8784.0}}},
        // 0.59999994 is a length of its own, one unit of DT short of 0.6.
        {"0.6 hours held at 0.59999994", 0.6f, 40, {{0.59999994f, 3, 24.0 + 3.0 * 0.59999996}}},
        // A last step cut to the 2 hours left of a run, off the grid of
        // 2-hour steps from 21 hours.
        {"7 hours, the last step cut", 7.0f, 3, {{2.0f, 1, 23.0}}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        clock_of(r.configured);
        for (int n = 0; n < r.before; ++n) next_step_on_clock();
        for (const Change& c : r.changes) {
            // The step after the last one is made at the new length.
            const double start = drv.HOURS;
            a2cfg.DT = c.dt;
            step_on_clock_from(start);
            EXPECT_DOUBLE_EQ(step_start_hours(), start);
            for (int n = 1; n < c.steps; ++n) next_step_on_clock();
            EXPECT_NEAR(drv.HOURS, c.hours, 1.0e-12 * c.hours) << "DT " << c.dt;
        }
    }
}

}  // namespace
}  // namespace shorvex
