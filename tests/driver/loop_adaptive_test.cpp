// The stability check and the adaptive time step: when the step is halved
// or doubled, what is written, and how everything derived from the step
// follows a change; and whole runs whose step changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "driver/loop.hpp"
#include "driver/state.hpp"
#include "input/calendar.hpp"
#include "tests/driver/inlets_support.hpp"
#include "tests/driver/loop_support.hpp"
#include "textio/fields.hpp"
#include "textio/listout.hpp"

namespace shorvex {
namespace {

using testing::dates_of;
using testing::driver_config;
using testing::line;
using testing::Phase;
using testing::read_file;
using testing::result_records;
using testing::table_after;
using testing::value_after;

// A wave field whose stability number is 0.5 x `group_speed` x DT (hours):
// cells of 60 m with a profile 1 m high, breaking height 1, first transport
// coefficient 0.25, no second coefficient.
void stability_field(r32 group_speed) {
    for (int i = 1; i <= a2spd.NX + 1; ++i) {
        a2spd.DX(i) = 60.0f;
        a2cfg.DCLOS(i) = 0.5f;
        a2cfg.ABH(i) = 0.5f;
        drv.HBTOT(i) = 1.0f;
        drv.ZBTOT(i) = 0.1f;
        drv.CGTOT(i) = group_speed;
        drv.KAP1N(i) = 0.25f;
        drv.KAP2N(i) = 0.0f;
    }
}

// The files of a straight coast of 20 cells under `waves`, with the control
// file that the full model needs.
testing::Files coast_files(Release release, const std::string& waves) {
    testing::Files files{{"beach.shi", testing::cell_file(20, 100.0)}, {"beach.wav", waves}};
    if (release == Release::Full) files["case.cntmcxsh"] = testing::kPlainControl;
    return files;
}

struct StageResult {
    std::string console, print;
};

// One pass of the stage on a realisation set up from `config`: in the run's
// first step (which begins on the grid of every step length), or in the
// step the caller has made.
StageResult run_stage(testing::Realisation& real, int quiet_before, bool first_step = true) {
    drv.in.step.NSTABDT = quiet_before;
    if (first_step) step_on_clock_from(Hours{});
    const std::size_t printed = real.print().size();
    testing::ConsoleCapture capture;
    stability_and_adaptive_step();
    return {capture.take(), real.print().substr(printed)};
}

const char* kConsoleWarning = " WARNING!  Solution is unstable.\n Check printable output file for details.\n";
const char* kPrintNotice = " WARNING!  CALCULATION SCHEME UNSTABLE.";
const char* kReduction = " ACTION:  Commence adaptive time-step (DT) reduction!!!        ";
const char* kIncrease = " ACTION:  Commence adaptive time-step (DT) increase!!!         ";

TEST(AdaptiveStep, HalvingAndDoubling) {
    struct Row {
        const char* what;
        std::string config;   // after DT 1, DTADAPT 1
        r32 group_speed;      // stability number 0.5 x this x DT
        int quiet_before;     // quiet steps so far
        r32 dt;               // step afterwards
        r32 stab;             // stability number afterwards
        int changed;          // 1 when the step is made again at a new length
        int quiet_after;
        bool warned, reduced, increased;
        double start = 0.0;   // hours before the step
    };
    const r32 nan = std::numeric_limits<r32>::quiet_NaN();
    const std::string quiet6 = "NSTABDTMIN: 0.25\n";  // 6 steps of 1 hour
    const Row rows[] = {
        {"2.1 at 1 hour: three halvings to 0.125 hour", "", 4.2f, 5, 0.125f, 0.2625f, 1, 5, true, true, false},
        {"0.5 exactly: no warning, a quiet step", "", 1.0f, 5, 1.0f, 0.5f, 0, 6, false, false, false},
        {"0.5000001: warned and halved once", "", 1.0000002f, 5, 0.5f, 0.25f, 1, 5, true, true, false},
        {"quiet long enough, the increase capped at 1.5 hours is unstable: back to 1 hour",
         "DTMAX: 1.5\n" + quiet6, 0.8f, 6, 1.0f, 0.6f, 0, 0, false, false, false},
        {"quiet long enough, the capped increase is stable", "DTMAX: 1.5\n" + quiet6, 0.6f, 6, 1.5f, 0.45f, 1, 0,
         false, false, true},
        {"quiet long enough below a larger DTMAX: doubled", "DTMAX: 4\n" + quiet6, 0.4f, 6, 2.0f, 0.4f, 1, 0, false,
         false, true},
        {"one quiet step short of the requirement", "DTMAX: 4\n" + quiet6, 0.4f, 5, 1.0f, 0.2f, 0, 6, false, false,
         false},
        {"DTMAX the configured step: never larger", quiet6, 0.4f, 100, 1.0f, 0.2f, 0, 101, false, false, false},
        // The quiet steps are counted whole past 2^24: one more than the
        // 16777216 steps required (699050.6875 days) is enough.
        {"quiet one step more than 2^24 steps", "DTMAX: 4\nNSTABDTMIN: 699050.6875\n", 0.4f, 16777216, 2.0f, 0.4f, 1,
         0, false, false, true},
        {"above STABMAX, not above STABMIN: the quiet run ends", "STABMIN: 0.6\nSTABMAX: 0.4\n", 1.0f, 5, 1.0f, 0.5f,
         0, 0, false, false, false},
        {"the reduction stops at DTMIN", "DTMIN: 0.3\n", 4.2f, 5, 0.3f, 0.63f, 1, 5, true, true, false},
        // A halving never lengthens a step, and a step that keeps its length
        // is not made again.
        {"a configured step below DTMIN keeps its length", "DT: 0.25\nDTMIN: 0.3\nDTMAX: 1\n", 8.0f, 5, 0.25f, 1.0f,
         0, 5, true, true, false},
        {"a step at DTMIN keeps its length", "DTMIN: 1\n", 4.2f, 5, 1.0f, 2.1f, 0, 5, true, true, false},
        {"half below DTMIN, which is shorter: DTMIN", "DTMIN: 0.75\n", 4.2f, 5, 0.75f, 1.575f, 1, 5, true, true,
         false},
        // A step begins on a whole number of steps of its length: one that
        // would not keeps its length, and a doubling waits for a step that
        // would, the quiet steps still counted.
        {"DTMIN, shorter, off its grid at 1 hour: the step keeps its length", "DTMIN: 0.75\n", 4.2f, 5, 1.0f, 2.1f,
         0, 5, true, true, false, 1.0},
        {"DTMIN, shorter, on its grid at 3 hours", "DTMIN: 0.75\n", 4.2f, 5, 0.75f, 1.575f, 1, 5, true, true, false,
         3.0},
        {"quiet long enough, off the grid of the doubled step at 1 hour: it waits", "DTMAX: 4\n" + quiet6, 0.4f, 6,
         1.0f, 0.2f, 0, 7, false, false, false, 1.0},
        {"quiet long enough, on the grid of the doubled step at 2 hours", "DTMAX: 4\n" + quiet6, 0.4f, 6, 2.0f, 0.4f,
         1, 0, false, false, true, 2.0},
        {"adaptive step off: the warning only", "DTADAPT: 0\n", 4.2f, 5, 1.0f, 2.1f, 0, 5, true, false, false},
        {"a stability number that is not a number", "", nan, 5, 1.0f, nan, 0, 0, false, false, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        testing::Realisation real(driver_config(20, "DT: 1\nDTADAPT: 1\n" + r.config), testing::beach_files(20));
        ASSERT_TRUE(real.to(Phase::Tables)) << real.console();
        stability_field(r.group_speed);
        step_on_clock_from(Hours::decimal(static_cast<r32>(r.start)));
        const StageResult out = run_stage(real, r.quiet_before, false);
        EXPECT_FLOAT_EQ(a2cfg.DT, r.dt);
        if (std::isnan(r.stab)) {
            EXPECT_TRUE(std::isnan(drv.STAB));
        } else {
            EXPECT_NEAR(drv.STAB, r.stab, 1.0e-6f);
        }
        // A step whose length changes is made again at its new length: its
        // hours are those of the new length, and from it on the schedules go
        // by the hours.  A step that keeps its length stands as it was.
        EXPECT_DOUBLE_EQ(drv.NOW.value(), r.start + drv.DTHOURS.value());
        EXPECT_EQ(drv.BYHOURS, r.changed);
        EXPECT_EQ(drv.in.step.NSTABDT, r.quiet_after);
        EXPECT_EQ(out.console.starts_with(kConsoleWarning), r.warned) << out.console;
        EXPECT_EQ(out.print.starts_with(line(kPrintNotice)), r.warned) << out.print;
        EXPECT_EQ(out.console.find(kReduction) != std::string::npos, r.reduced);
        EXPECT_EQ(out.print.find(kReduction) != std::string::npos, r.reduced);
        EXPECT_EQ(out.console.find(kIncrease) != std::string::npos, r.increased);
        EXPECT_EQ(out.print.find(kIncrease) != std::string::npos, r.increased);
        if (!r.warned && !r.reduced && !r.increased) {
            EXPECT_EQ(out.console, "");
            EXPECT_EQ(out.print, "");
        }
    }
}

// The boxes of a reduction from 1 to 0.125 hour, on both channels, and the
// print-file notice written, without repeated warnings, only at the first
// unstable component.
TEST(AdaptiveStep, MessagesOfAReduction) {
    testing::Realisation real(driver_config(20, "DT: 1\nDTADAPT: 1\nPRWARN: F\n"), testing::beach_files(20));
    ASSERT_TRUE(real.to(Phase::Tables)) << real.console();
    stability_field(4.2f);
    drv.DATUT = 20000103;
    a2cfg.DATE = 20000102;
    drv.HZ = 1.5f;
    drv.T = 8.0f;
    drv.ZZDEG = 12.5f;
    drv.ZZDEGROTBACK = 12.5f;
    const StageResult out = run_stage(real, 0);
    using textio::list_field;
    const std::string stars(63, '*');
    const std::string box = line(std::string(44, ' ')) + line(stars) +
                            line(" WARNING: Solution is unstable.......................          ") +
                            line("          Current simulation STABILITY PARAMETER is: " + list_field(2.0999999f)) +
                            line("          Current simulation date is:                " + list_field(20000103)) +
                            line("          Current wave event date is:           " + list_field(0)) +
                            line("          Current wave event hour is:            " + list_field(std::int16_t{0})) +
                            line("          Current wave Height (HZ)is:            " + list_field(1.5f)) +
                            line("          Current wave Period (T)is:             " + list_field(8.0f)) +
                            line("          Current wave Direction(zzdeg) is:      " + list_field(12.5f)) +
                            line(kReduction) + line(std::string(63, '-'));
    // A text after a number stands one blank off it.
    const std::string closing =
        line(std::string(40, ' ')) +
        line("          ..................................NEW DT = " + list_field(0.125f) + "  ") +
        line("          .................NEW STABILITY PARAMETER = " + list_field(drv.STAB)) + line(stars) +
        line(std::string(63, ' '));
    EXPECT_EQ(out.console, std::string(kConsoleWarning) + box + closing);
    const std::string notice = line(kPrintNotice) + line(" STABILITY PARAMETER =" + list_field(2.0999999f)) +
                               line(" PLEASE CONSULT YOUR MANUAL.") +
                               line("date is" + list_field(20000102) + "  wave date is" + list_field(0) + " hours is" +
                                    list_field(std::int16_t{0})) +
                               line("hz is" + list_field(1.5f) + " zzdeg is" + list_field(12.5f) + " t is" +
                                    list_field(8.0f));
    EXPECT_EQ(out.print, notice + box + closing);

    // A later unstable component warns on the console only.
    set_dt(Hours::whole(1), 1.0f);
    const StageResult again = run_stage(real, 0);
    EXPECT_TRUE(again.console.starts_with(kConsoleWarning));
    EXPECT_EQ(again.print.find(kPrintNotice), std::string::npos);
    EXPECT_NE(again.print.find(kReduction), std::string::npos);
}

// The box of an increase, one write to each channel.
TEST(AdaptiveStep, MessagesOfAnIncrease) {
    testing::Realisation real(driver_config(20, "DT: 1\nDTADAPT: 1\nDTMAX: 2\nNSTABDTMIN: 0.25\n"),
                              testing::beach_files(20));
    ASSERT_TRUE(real.to(Phase::Tables)) << real.console();
    stability_field(0.4f);
    drv.DATUT = 20000105;
    const StageResult out = run_stage(real, 6);
    ASSERT_FLOAT_EQ(a2cfg.DT, 2.0f);
    using textio::list_field;
    const std::string stars(63, '*');
    const std::string box =
        line(std::string(40, ' ')) + line(stars) + line(" NOTICE: Computational efficiency can be improved...           ") +
        line(std::string(63, '-')) + line(kIncrease) +
        line("          Current simulation date is:                " + list_field(20000105)) +
        line("          ..................................NEW DT = " + list_field(2.0f) + "  ") +
        line("          .................NEW STABILITY PARAMETER = " + list_field(0.4f)) + line(stars) +
        line(std::string(63, ' '));
    EXPECT_EQ(out.console, box);
    EXPECT_EQ(out.print, box);
}

// After a reduction from 1 hour to 0.5 hour every quantity derived from the
// step follows: 48 steps a day, a 24-hour save interval of 48 steps, the
// 28-day quiet requirement of 1344 steps, the run of 10 days in 480 steps, the
// fill advance and the dredging volume per step halved, the end drifts per
// step, and the component stored for the steps between wave records.
TEST(AdaptiveStep, RescalingAfterAChange) {
    testing::Realisation real(
        driver_config(20, "DT: 1\nDTSAVE: 24\nDTADAPT: 1\nSIMDATE: 20000111\nLBCTYPE: 3\nLMOVY: 2.4\n"
                          "LMOVPER: 2\nRBCTYPE: 3\nRMOVY: 4.8\nRMOVPER: 1\nBFDATS: 20000103\nBFDATE: 20000105\nIBFS: 3\nIBFE: 5\nYADD: 9.6\n"),
        testing::beach_files(20));
    ASSERT_TRUE(real.to(Phase::Tables)) << real.console();
    EXPECT_FLOAT_EQ(drv.in.step.NSTABDTMIN, 28.0f * 24.0f);
    EXPECT_FLOAT_EQ(a2spd.YADD(1), 9.6f / 48.0f);
    a2spd.YADD(250) = 4.0f;
    a2spd.NINL = 1;
    a2spd.NDREDT(1) = 1;
    a2spd.DREDV(1, 1) = 10.0f;
    a2dwl.DTWL = 0.25f;
    drv.LENGTHS.DTWL = Hours::ratio(1, 4);
    for (int i = 1; i <= 21; ++i) {
        drv.HRF(i) = 1.25f;
        drv.ZRF(i) = 0.125f;
    }
    drv.T = 7.0f;
    // The state at the first step, before the change: one hour gone.
    drv.NS = 1;
    step_on_clock_from(Hours{});
    advance_calendar();
    ASSERT_FLOAT_EQ(drv.in.DAY, 1.0f + 1.0f / 24.0f);
    stability_field(1.6f);  // 0.8 at 1 hour, 0.4 at 0.5 hour

    run_stage(real, 0);
    ASSERT_FLOAT_EQ(a2cfg.DT, 0.5f);
    EXPECT_FLOAT_EQ(drv.in.TLPD, 48.0f);
    EXPECT_FLOAT_EQ(drv.DDAY, 1.0f / 48.0f);
    EXPECT_FLOAT_EQ(drv.in.DAY, 1.0f + 1.0f / 48.0f);
    EXPECT_FLOAT_EQ(drv.NOW.value(), 0.5f);
    EXPECT_EQ(drv.in.NTS, 480);
    EXPECT_EQ(drv.NWAVESTEP, 2);
    EXPECT_EQ(a2dwl.NWLSTEP, 1);  // a quarter of a step is still one step
    EXPECT_FLOAT_EQ(drv.in.step.NSTABDTMIN, 1344.0f);
    EXPECT_FLOAT_EQ(drv.FLUXF, 1800.0f);
    EXPECT_FLOAT_EQ(a2spd.YADD(1), 9.6f / 96.0f);
    EXPECT_FLOAT_EQ(a2spd.YADD(250), 2.0f);
    EXPECT_FLOAT_EQ(a2spd.DREDV(1, 1), 5.0f);
    EXPECT_FLOAT_EQ(drv.in.YC1, 2.4f / 48.0f);
    EXPECT_FLOAT_EQ(drv.in.YCN, 4.8f / 480.0f);
    EXPECT_FLOAT_EQ(drv.T_STORED, 7.0f);
    for (int i = 1; i <= 21; ++i) {
        EXPECT_EQ(drv.H1HRF(i), 1.25f);
        EXPECT_EQ(drv.H1ZRF(i), 0.125f);
    }
}

// The date a run from `start` reaches after `hours` hours.
int date_after(int start, r64 hours) {
    namespace ch = std::chrono;
    const ch::year_month_day from{ch::year{start / 10000}, ch::month{unsigned(start / 100 % 100)},
                                  ch::day{unsigned(start % 100)}};
    const ch::year_month_day d{ch::sys_days{from} + ch::days{static_cast<int>(std::floor(hours / 24.0 + 1.0e-9))}};
    return int(d.year()) * 10000 + int(unsigned(d.month())) * 100 + int(unsigned(d.day()));
}

// A step whose length the adaptive step changes is dated by the hours elapsed
// at its new length, across a month end too, and so is every step after it;
// the date its records carry is one step of the new length on, but never
// before the date of the records of the step before (which a step shortened
// by more than half would go back past).
TEST(AdaptiveStep, AChangedStepIsDatedByTheElapsedHours) {
    struct Row {
        const char* what;
        int start;
        std::string config;  // DT and what changes it
        int change_at;       // the step whose length changes
        r32 group_speed;     // stability number 0.5 x this x DT
        r32 dt;              // the step afterwards
    };
    const Row rows[] = {
        // Step 3 of a day reaches 1 February; at 6 hours it ends on 31 January.
        {"daily steps halved twice at the step that reaches a month end", 20100129, "DT: 24\n", 3, 0.15f, 6.0f},
        // Step 24 of an hour reaches 2 January; at half an hour it does not.
        {"hourly steps halved at midnight", 20100101, "DT: 1\n", 24, 1.5f, 0.5f},
        // Step 7 of 3 hours ends at 21:00; at 6 hours it reaches 2 January.
        {"3-hour steps doubled before midnight", 20101231, "DT: 3\nDTMAX: 6\nNSTABDTMIN: 0.25\n", 7, 0.01f, 6.0f},
        // Step 2 of a day reaches 31 December, and its records carry
        // 1 January; step 3 at 3 hours reaches 3:00 on 31 December, its
        // records' date stays 1 January until the elapsed hours reach it.
        {"daily steps halved three times before a year end", 20101229, "DT: 24\n", 3, 0.3f, 3.0f},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        testing::Realisation real(driver_config(20, "SIMDATS: " + std::to_string(r.start) +
                                                        "\nSIMDATE: 20121231\nDTSAVE: 24\nDTADAPT: 1\n" + r.config,
                                                {"DT", "SIMDATS", "SIMDATE", "DTSAVE"}),
                                  testing::beach_files(20));
        ASSERT_TRUE(real.to(Phase::Tables)) << real.console();
        // (Each row stops at its first wrong date.)
        [&] {
            int records = 0;  // the date of the records of the step before
            for (int n = 1; n <= r.change_at + 24; ++n) {
                drv.NS = n;
                next_step_on_clock();
                advance_calendar();
                if (n == r.change_at) {
                    stability_field(r.group_speed);
                    run_stage(real, 100, false);
                    ASSERT_EQ(drv.BYHOURS, 1);
                    ASSERT_FLOAT_EQ(a2cfg.DT, r.dt);
                }
                ASSERT_EQ(a2cfg.DATE, date_after(r.start, drv.NOW.value())) << "step " << n;
                ASSERT_EQ(drv.DATUT, std::max(date_after(r.start, drv.NOW.value() + a2cfg.DT), records)) << "step " << n;
                records = drv.DATUT;
            }
        }();
    }
}

// The adaptive step works on exact lengths: a halving, a cut to the hours
// left, a halving of that cut step and a doubling each take the length they
// stand for, so the steps that follow end on the hours the run expects (a
// single precision length read back into hours would be off by a few units
// of its last place, and the run would end with one more step of almost
// nothing).
TEST(AdaptiveStep, TheStepsLengthsStayExact) {
    {
        SCOPED_TRACE("a third of an hour halved seven times is 1/384 of an hour");
        testing::Realisation real(driver_config(20, "DT: 0.3333333\nDTSAVE: 24\nDTADAPT: 1\nDTMIN: 0.0001\n"),
                                  testing::beach_files(20));
        ASSERT_TRUE(real.to(Phase::Tables)) << real.console();
        stability_field(300.0f);  // stable at 1/384, not at 1/192
        run_stage(real, 0);
        EXPECT_EQ(drv.DTHOURS, Hours::ratio(1, 384));
        EXPECT_EQ(a2cfg.DT, 0.3333333f / 128.0f);
        for (int n = 1; n < 128; ++n) next_step_on_clock();
        EXPECT_EQ(drv.NOW, Hours::ratio(1, 3));
    }
    {
        // 8 hours raised to DTMAX (53/51 of it) twice leave 376/51 hours:
        // the last step is cut to them, then halved.
        SCOPED_TRACE("a cut last step halved");
        testing::Realisation real(
            driver_config(20, "DT: 8\nDTSAVE: 24\nDTADAPT: 1\nDTMAX: 8.31372547\nDTMIN: 0.0001\n"),
            testing::beach_files(20));
        ASSERT_TRUE(real.to(Phase::Tables)) << real.console();
        ASSERT_EQ(drv.LENGTHS.DTMAX, Hours::ratio(424, 51));
        set_dt(drv.LENGTHS.DTMAX, drv.in.step.DTMAX);
        const Hours start = drv.LENGTHS.DTMAX * 2;
        const r32 old_tlpd = drv.in.TLPD;
        ASSERT_TRUE(fit_step_to_end(start));
        EXPECT_EQ(drv.DTHOURS, Hours::ratio(376, 51));
        // The physics' step reaches the end date.
        EXPECT_GE(static_cast<r64>(a2cfg.DT), Hours::ratio(376, 51).value());
        rescale_step_quantities(old_tlpd);
        step_on_clock_from(start);
        stability_field(0.2f);  // unstable at 376/51 hours, stable at half
        run_stage(real, 0, false);
        EXPECT_EQ(drv.DTHOURS, Hours::ratio(188, 51));
        EXPECT_FALSE(at_last_step());
        next_step_on_clock();
        EXPECT_EQ(drv.NOW, Hours::whole(24));
        EXPECT_TRUE(at_last_step());
    }
    {
        // DTMIN 0.0205078125 under DT 0.7 is 0.020507812 hours (more digits
        // than single precision keeps); doubled it is 0.041015624, where its
        // single precision doubled, 0.041015625, would be another length.
        SCOPED_TRACE("a step of DTMIN doubled");
        testing::Realisation real(
            driver_config(20, "SIMDATE: 20000108\nDT: 0.7\nDTSAVE: 7\nDTADAPT: 1\nDTMIN: 0.0205078125\n"),
            testing::beach_files(20));
        ASSERT_TRUE(real.to(Phase::Tables)) << real.console();
        ASSERT_EQ(drv.LENGTHS.DTMIN, Hours::ratio(20507812, 1000000000));
        const r32 old_tlpd = drv.in.TLPD;
        set_dt(drv.LENGTHS.DTMIN, static_cast<r32>(drv.in.step.DTMIN));
        rescale_step_quantities(old_tlpd);
        stability_field(1.0f);  // quiet at twice DTMIN
        const StageResult out = run_stage(real, 1000000);
        ASSERT_NE(out.print.find(kIncrease), std::string::npos);
        EXPECT_EQ(drv.DTHOURS, Hours::ratio(41015624, 1000000000));
    }
}

// A step halved to a tiny DTMIN makes more steps of the run than 32 bits
// hold: the planned count is still the run's hours in steps (to the nearest
// whole step, a cut step's hours being less than a step), and the finest
// steps of all stay in the count's range (the run ends by its hours).
TEST(AdaptiveStep, StepCountOfATinyStepIsTheRunsHoursInSteps) {
    testing::Realisation real(driver_config(20, "DT: 1\nDTSAVE: 24\nDTADAPT: 1\nDTMIN: 1e-37\nSIMDATE: 20000111\n"),
                              testing::beach_files(20));
    ASSERT_TRUE(real.to(Phase::Tables)) << real.console();
    struct Row {
        r32 dt;
        i64 steps;  // of the 240 hours of the run
    };
    const Row rows[] = {{1.0e-9f, 240000000000}, {0.5f, 480}, {7.0f, 34}, {240.0f / 34.5f, 35}};
    for (const Row& r : rows) {
        const r32 old_tlpd = drv.in.TLPD;
        set_dt(read_length(r.dt), r.dt);
        rescale_step_quantities(old_tlpd);
        EXPECT_EQ(drv.in.NTS, r.steps) << r.dt;
    }
    for (const r32 dt : {1.0e-37f, 1.0e-30f}) {
        const r32 old_tlpd = drv.in.TLPD;
        set_dt(read_length(dt), dt);
        rescale_step_quantities(old_tlpd);
        EXPECT_GE(drv.in.NTS, i64{1} << 62) << dt;
    }
}

// A straight beach of 20-m cells under steady oblique waves of 2 m, whose
// stability asks for a shorter step than the configured 3 hours.
testing::Files steep_beach() {
    return {{"beach.shi", testing::cell_file(20, 100.0)}, {"beach.wav", testing::constant_waves(2.0, 8.0, 10.0)}};
}

// Whatever the step does, a run of two days ends on its end date with its
// final records, and under steady waves its mean annual transport is the
// transport rate of every step.  Its last step is numbered as the two days'
// steps of the configured DT: 16 of 3 hours, 32 of 1.5 hours.
TEST(AdaptiveStep, RunsEndOnTheirEndDateWithTheirRecords) {
    struct Row {
        const char* what;
        std::string config;
        testing::Files files;
        int last_step;
        int records;  // slo records: the first, the save steps and a final one
        const char* box;
    };
    const Row rows[] = {
        {"halved twice at the first step", "DX: 20\nSIMDATE: 20000103\n", steep_beach(), 16, 3, kReduction},
        // Quiet for 30 steps of 1.5 hours, the step doubles at step 31 and
        // the planned count becomes 16 steps of 3 hours: the run ends there.
        {"doubled at the last step but one", "DT: 1.5\nDTMAX: 3\nNSTABDTMIN: 1.875\nSIMDATE: 20000103\n",
         {{"beach.shi", testing::cell_file(20, 100.0)}, {"beach.wav", testing::constant_waves(0.5, 8.0, 10.0)}}, 32,
         3, kIncrease},
        // Quiet for 19 steps of 1.5 hours, the step doubles at step 20, when
        // 20 steps are more than the 16 planned steps of 3 hours: the run goes
        // on.  The doubled steps end at 31.5, 34.5, ... hours, off the grid of
        // 3-hour steps, and the step that would end at 49.5 hours is
        // shortened to end at 48.  It is step 16 of 3 hours (the step count).
        {"doubled past the middle of the run, off the grid of the longer step",
         "DT: 1.5\nDTMAX: 3\nNSTABDTMIN: 1.2\nSIMDATE: 20000103\n",
         {{"beach.shi", testing::cell_file(20, 100.0)}, {"beach.wav", testing::constant_waves(0.5, 8.0, 10.0)}}, 32,
         3, kIncrease},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        testing::ScratchDir dir;
        const auto run = testing::run_case(driver_config(20, "DTADAPT: 1\n" + r.config), r.files);
        ASSERT_EQ(run.exit_code, 0) << run.console;
        const std::string print = read_file("beach.prt");
        EXPECT_EQ(testing::occurrences(print, r.box), 1);
        textio::Record last;
        last.a(" ").a("OUTPUT LAST TIMESTEP NO.").i(8, r.last_step).a(" DATE IS ").i(8, 20000103);
        EXPECT_NE(print.find("\n" + last.str() + "\n"), std::string::npos);
        EXPECT_NE(print.find("OUTPUT OF UNDIFFRACTED BREAKING WAVE STATISITCS"), std::string::npos);
        const auto shorelines = result_records("beach.slo");
        ASSERT_EQ(shorelines.size(), static_cast<std::size_t>(r.records));
        EXPECT_EQ(shorelines.back().date, 20000103);
        const auto rates = result_records("beach.qtr");
        const auto means = result_records("beach.mqn");
        ASSERT_EQ(rates.size(), static_cast<std::size_t>(r.records));
        ASSERT_FALSE(means.empty());
        EXPECT_EQ(means.back().date, 20000103);
        const double rate = rates.back().values[10];
        ASSERT_GT(rate, 0.0);
        EXPECT_NEAR(means.back().values[10], rate, 1.0e-5 * rate + 0.5);
    }
}

// The first step writes the run's first records with the date of its
// configured length before the adaptive step halves it: daily steps from
// 29 January 2010, halved at once, date those records 20100131, and the
// records after them never carry an earlier date (the step ends on
// 29 January), in both programs.
TEST(AdaptiveStep, RecordsWrittenBeforeTheStepChangesAreNeverFollowedByEarlierDates) {
    for (const Release release : {Release::V1, Release::Full}) {
        SCOPED_TRACE(release == Release::V1 ? "release 1.1" : "full model");
        testing::ScratchDir dir;
        testing::Files files = steep_beach();
        if (release == Release::Full) files["case.cntmcxsh"] = testing::kPlainControl;
        const auto run = testing::run_case(
            driver_config(20, "DX: 20\nDT: 24\nDTSAVE: 24\nDTADAPT: 1\nSIMDATS: 20100129\nSIMDATE: 20100203\n",
                          {"DT", "DTSAVE"}),
            files, release);
        ASSERT_EQ(run.exit_code, 0) << run.console;
        EXPECT_EQ(testing::occurrences(read_file("beach.prt"), kReduction), 1);
        for (const char* file : {"beach.slo", "beach.qtr"}) {
            const auto records = result_records(file);
            ASSERT_EQ(records.size(), 6u) << file;
            EXPECT_EQ(records.front().date, 20100131) << file;
            EXPECT_EQ(records.back().date, 20100203) << file;
            for (std::size_t k = 1; k < records.size(); ++k) EXPECT_LE(records[k - 1].date, records[k].date) << file;
        }
    }
}

// A run to a step count (equal start and end values below 18,000,000) lasts
// as long as that many steps of the configured step: 16 steps of 3 hours,
// halved twice at the first step, are 64 steps of 0.75 hour, two days from
// the start "date" 16.  The print file counts them as the configured steps
// they make, 16.
TEST(AdaptiveStep, ARunToAStepCountLastsItsSteps) {
    testing::ScratchDir dir;
    const auto run =
        testing::run_case(driver_config(20, "DTADAPT: 1\nDX: 20\nSIMDATS: 16\nSIMDATE: 16\n"), steep_beach());
    ASSERT_EQ(run.exit_code, 0) << run.console;
    const std::string print = read_file("beach.prt");
    EXPECT_EQ(testing::occurrences(print, kReduction), 1);
    textio::Record last;
    last.a(" ").a("OUTPUT LAST TIMESTEP NO.").i(8, 16).a(" DATE IS ").i(8, 18);
    EXPECT_NE(print.find("\n" + last.str() + "\n"), std::string::npos);
}

// A run with the adaptive step on the straight coast of run_straight_coast.
testing::DriverRun run_straight_coast(const std::string& config, const std::string& waves, Release release) {
    return testing::run_straight_coast("DTADAPT: 1\n" + config, waves, release);
}

// A row of runs on that coast: its configuration lines and waves, and the
// beach's volume change (m3) at its end.
struct CoastRun {
    const char* what;
    std::string config;
    std::string waves;
    double volume;
};

// Runs of two days on that coast whose step changes, and one whose step
// never changes:
//  - Doubled: steps of 1.5 hours, quiet long enough from step 20 (from 28.5
//    hours, off the grid of 3-hour steps), are doubled at step 21, which
//    then ends at 33 hours; the steps after it end at 36, 39, ... hours,
//    configured steps 24, 26, ..., up to 48 hours.
//  - Halved: steps of 3 hours under waves of 0.5 m, then of 2 m from the
//    second day: step 9 is halved twice to 0.75 hour, and ends at 24.75
//    hours; four steps then make each configured step.
//  - Never changed: steps of 5 hours, calm (no stability number, no
//    change), whose last step is shortened to end at 48 hours: the step
//    numbers are the step count, 10 steps.
const char* const kDoubled = "DT: 1.5\nDTMAX: 3\nNSTABDTMIN: 1.2\n";
const char* const kHalved = "WAVEID: 1 10.0 16 beach.wav\n";
const char* const kNeverChanged = "DT: 5\nDTSAVE: 5\n";
std::string quiet_waves() { return testing::constant_waves(0.5, 8.0, 0.0); }
std::string calm_waves() { return testing::constant_waves(0.0, 8.0, 0.0); }
std::string waves_halving_the_step() {
    std::string waves;
    for (int k = 0; k < 16; ++k) {
        waves += testing::wave_record(20000101 + k / 8, 3 * (k % 8), k < 8 ? 0.5 : 2.0, 8.0, 0.0);
    }
    return waves;
}
// A bypassing operation of 100 m3 an hour onto cells 98 to 102, and a fill
// of 12 m there, 11,400 m3 (when the lines of its window are added).
const char* const kBypass = "IBPS: 98\nIBPE: 102\nQBP: 100\n";
const char* const kFill = "IBFS: 98\nIBFE: 102\nYADD: 12\n";
constexpr double kFilled = 12.0 * 5 * 20.0 * (8.0 + 1.5);

// Schedules in step numbers count steps of the configured DT, whatever the
// adaptive step does: a bypassing operation of 100 m3 an hour onto cells 98
// to 102 of a straight coast of 200 cells of 20 m under normal waves places
// its rate for the hours of the configured steps of its window (steps S to
// E - 1 of DT hours: the hours from (S - 1) DT to (E - 1) DT), and a fill of
// 12 m there places its 11,400 m3, in both programs.  Once the step's length
// has changed, each step takes the hours of the windows that it covers (the
// runs above).
TEST(AdaptiveStep, SchedulesInStepNumbersCountConfiguredSteps) {
    const std::string doubled = kDoubled, halved = kHalved, never = kNeverChanged, bypass = kBypass, fill = kFill;
    const std::string halving_waves = waves_halving_the_step(), quiet = quiet_waves(), calm = calm_waves();
    const CoastRun rows[] = {
        // Before the doubling: 8 steps of 1.5 hours, and none after it.
        {"doubled: steps 12 to 19, before the change", doubled + "BPDATS: 12\nBPDATE: 20\n" + bypass, quiet, 1200.0},
        // Steps 18 to 20, the doubled step (30 to 33 hours), the next one
        // and half the one from 36 hours: 1.5 + 1.5 + 1.5 + 3 + 3 + 1.5 hours.
        {"doubled: steps 18 to 25, across the change", doubled + "BPDATS: 18\nBPDATE: 26\n" + bypass, quiet, 1200.0},
        // The hours from 31.5 to 34.5: half in the doubled step, half in the
        // next one.
        {"doubled: steps 22 and 23, straddled", doubled + "BPDATS: 22\nBPDATE: 24\n" + bypass, quiet, 300.0},
        {"doubled: a fill of steps 18 to 25", doubled + "BFDATS: 18\nBFDATE: 26\n" + fill, quiet, kFilled},
        // Step 8 (3 hours), step 9 (taken at 3 hours, made in 0.75), then
        // the 11 steps of 0.75 hour up to 33 hours.
        {"halved: steps 8 to 11, across the change", halved + "BPDATS: 8\nBPDATE: 12\n" + bypass, halving_waves,
         1200.0},
        // The 16 steps of 0.75 hour from 33 to 45 hours.
        {"halved: steps 12 to 15, after the change", halved + "BPDATS: 12\nBPDATE: 16\n" + bypass, halving_waves,
         1200.0},
        {"halved: a fill of steps 12 to 15", halved + "BFDATS: 12\nBFDATE: 16\n" + fill, halving_waves, kFilled},
        // Steps 9 and 10: 5 + 3 hours.
        {"never changed: steps 9 and 10", never + "BPDATS: 9\nBPDATE: 11\n" + bypass, calm, 800.0},
        {"never changed: a fill of steps 9 and 10", never + "BFDATS: 9\nBFDATE: 11\n" + fill, calm, kFilled},
    };
    for (const Release release : {Release::V1, Release::Full}) {
        for (const CoastRun& r : rows) {
            SCOPED_TRACE(std::string(r.what) + (release == Release::V1 ? ", release 1.1" : ", full model"));
            testing::ScratchDir dir;
            const auto run = run_straight_coast("SIMDATE: 20000103\n" + r.config, r.waves, release);
            ASSERT_EQ(run.exit_code, 0) << run.console;
            const std::string print = read_file("beach.prt");
            const int changes = testing::occurrences(print, kReduction) + testing::occurrences(print, kIncrease);
            EXPECT_EQ(changes, r.waves == calm ? 0 : 1);
            EXPECT_NEAR(testing::total_volume_change(print), r.volume, 0.5);
        }
    }
}

// Steps of 12 hours under waves of 0.3 m from 1 to 10 January 2000, quiet,
// are doubled at the step from 72 hours, which then ends at 96 hours (it
// reaches 5 January, at 12 hours 4 January); the steps after it end at 120,
// 144, ... hours.
const char* const kLengthenedAtDay4 = "SIMDATE: 20000110\nDT: 12\nDTMAX: 24\nNSTABDTMIN: 3.25\n";
std::string waves_lengthening_at_day_4() { return testing::constant_waves(0.3, 8.0, 0.0); }

// A window of dates that a step lengthened within the step straddles places
// what its days give, in both programs: the step takes back what its head
// placed at the old length and places the hours of the windows that it
// covers at the new length, and the steps after it go on by the hours.
// With steps of 12 hours a step carries the day it reaches, so that a day's
// window holds the 24 hours up to 12 hours before its end.
TEST(AdaptiveStep, ADateWindowThatALengthenedStepStraddlesKeepsItsTotal) {
    testing::InletLines inlet;
    inlet.first = 20;
    inlet.last = 24;
    // 24,000 m3 over 10 days from the ebb shoal: 2,400 m3 a day.
    inlet.more = testing::dredging_event(3, 20000105, 20000105, 24000.0, 10.0);
    struct Row {
        const char* what;
        std::string config;
        double volume;   // the beach's volume change, m3
        double dredged;  // the dredged removal of the budget report, m3
    };
    const Row rows[] = {
        // 24 hours of its rate: 12 in the doubled step (72 to 96 hours), 12
        // in the next one.
        {"a bypassing operation of 5 January", std::string("BPDATS: 20000105\nBPDATE: 20000106\n") + kBypass, 2400.0,
         0.0},
        {"a fill of 5 January", std::string("BFDATS: 20000105\nBFDATE: 20000106\n") + kFill, kFilled, 0.0},
        // The step from 60 to 72 hours, and 12 hours of the doubled one,
        // whose head took the whole of its old length.
        {"a bypassing operation of 4 January", std::string("BPDATS: 20000104\nBPDATE: 20000105\n") + kBypass, 2400.0,
         0.0},
        // A day's volume, half in the doubled step.
        {"a dredging event of 5 January", testing::inlet_lines(inlet), 0.0, -2400.0},
    };
    for (const Release release : {Release::V1, Release::Full}) {
        for (const Row& r : rows) {
            SCOPED_TRACE(std::string(r.what) + (release == Release::V1 ? ", release 1.1" : ", full model"));
            testing::ScratchDir dir;
            const auto run = run_straight_coast(std::string(kLengthenedAtDay4) + "IVOXAV1: 1\nIVOXAV2: 200\n" + r.config,
                                                waves_lengthening_at_day_4(), release);
            ASSERT_EQ(run.exit_code, 0) << run.console;
            const std::string print = read_file("beach.prt");
            EXPECT_EQ(testing::occurrences(print, kIncrease), 1);
            EXPECT_EQ(testing::occurrences(print, "NEW DT =      24.0000000"), 1);
            EXPECT_NEAR(testing::total_volume_change(print), r.volume, 0.5);
            if (r.dredged != 0.0) {
                EXPECT_NEAR(value_after(print, "DREDGED VOLUME REMOVAL (M3):"), r.dredged, 0.01);
            }
        }
    }
}

// The sediment-budget report books the bypass volume that was placed, in
// both programs, also when the adaptive step changes the length of a step
// after its head booked the step's operations: placed on the straight coast,
// it is the beach's whole volume change (a sink's is taken away).
TEST(AdaptiveStep, TheBudgetBooksTheBypassVolumePlacedInAChangedStep) {
    const std::string sink = "IBPS: 98\nIBPE: 102\nQBP: -100\n";
    const CoastRun rows[] = {
        // 12 hours (above); the doubled step was booked for 1.5 hours.
        {"step numbers, doubled", std::string(kDoubled) + "BPDATS: 18\nBPDATE: 26\n" + kBypass, quiet_waves(),
         1200.0},
        // 12 hours; the halved step was booked for 3 hours.
        {"step numbers, halved", std::string(kHalved) + "BPDATS: 8\nBPDATE: 12\n" + kBypass, waves_halving_the_step(),
         1200.0},
        {"step numbers, halved, a sink", std::string(kHalved) + "BPDATS: 8\nBPDATE: 12\n" + sink,
         waves_halving_the_step(), -1200.0},
        // 24 hours (above); the doubled step was booked for 12 hours.
        {"dates, doubled", std::string(kLengthenedAtDay4) + "BPDATS: 20000104\nBPDATE: 20000105\n" + kBypass,
         waves_lengthening_at_day_4(), 2400.0},
        // The step from 21 to 24 hours, which reaches 2 January, and the 28
        // steps of 0.75 hour from 24 to 45 hours: 24 hours; the halved step
        // was booked for 3 hours.
        {"dates, halved", std::string(kHalved) + "BPDATS: 20000102\nBPDATE: 20000103\n" + kBypass,
         waves_halving_the_step(), 2400.0},
    };
    for (const Release release : {Release::V1, Release::Full}) {
        for (const CoastRun& r : rows) {
            SCOPED_TRACE(std::string(r.what) + (release == Release::V1 ? ", release 1.1" : ", full model"));
            testing::ScratchDir dir;
            const auto run = run_straight_coast("SIMDATE: 20000103\nIVOXAV1: 1\nIVOXAV2: 200\n" + r.config, r.waves,
                                                release);
            ASSERT_EQ(run.exit_code, 0) << run.console;
            const std::string print = read_file("beach.prt");
            EXPECT_EQ(testing::occurrences(print, kReduction) + testing::occurrences(print, kIncrease), 1);
            const double placed = testing::total_volume_change(print);
            EXPECT_NEAR(placed, r.volume, 0.5);
            const double booked = r.volume > 0.0 ? value_after(print, "BYPASS SOURCE VOLUME PLACEMENT (M3):")
                                                 : value_after(print, "BYPASS SINK VOLUME REMOVAL (M3):");
            EXPECT_NEAR(booked, placed, 0.5);
        }
    }
}

// Print dates in step numbers count steps of the configured DT, as the
// schedules do, in both programs: each is printed once, at the first step
// that reaches it, the first whose elapsed hours end in that configured
// step or after it.  A bypassing operation of 100 m3 an hour over the whole
// run tells the hours at the step of each table (its volume change).  The
// step count that each table, the last step's line and the end's summary
// print is that configured step, which never goes back: the two days' 32
// steps of 1.5 hours, 16 of 3 hours, 10 of 5 hours (the last one short).
TEST(AdaptiveStep, PrintDatesInStepNumbersCountConfiguredSteps) {
    const std::string all_along = std::string("BPDATS: 1\nBPDATE: 100\n") + kBypass;
    struct Row {
        const char* what;
        std::string config;
        std::string waves;
        std::vector<double> hours;  // at the step of each table
        std::vector<int> steps;     // the step count each table prints
        int last;                   // the step count at the end
    };
    std::string every_step_from_18;
    for (int step = 18; step <= 26; ++step) every_step_from_18 += "PRDATE: " + std::to_string(step) + "\n";
    const Row rows[] = {
        // Step 10 at 15 hours; then the doubled steps, two configured steps
        // each: the one that ends at 33 hours (configured step 22) passes
        // print date 21, then 36 (24) and 45 (30).
        {"doubled", std::string(kDoubled) + "PRDATE: 10\nPRDATE: 21\nPRDATE: 24\nPRDATE: 30\n", quiet_waves(),
         {15.0, 33.0, 36.0, 45.0}, {10, 22, 24, 30}, 32},
        // Steps 18, 19 and 20 (the step from 28.5 hours, quiet long enough,
        // waits for the step from 30 hours to double on its grid); then the
        // doubled steps, two configured steps each.
        {"doubled, print dates at every step from 18 to 26", kDoubled + every_step_from_18, quiet_waves(),
         {27.0, 28.5, 30.0, 33.0, 36.0, 39.0}, {18, 19, 20, 22, 24, 26}, 32},
        // Step 8 at 24 hours; configured step 10 is reached at 27.75 hours,
        // 12 at 33.75 and 14 at 39.75.
        {"halved", std::string(kHalved) + "PRDATE: 8\nPRDATE: 10\nPRDATE: 12\nPRDATE: 14\n", waves_halving_the_step(),
         {24.0, 27.75, 33.75, 39.75}, {8, 10, 12, 14}, 16},
        {"never changed", std::string(kNeverChanged) + "PRDATE: 3\nPRDATE: 7\n", calm_waves(), {15.0, 35.0}, {3, 7},
         10},
    };
    const std::string heading = " SHORELINE POSITION (M) AFTER ";
    const std::string total = "CALCULATED TOTAL VOLUMETRIC CHANGE = ";
    for (const Release release : {Release::V1, Release::Full}) {
        for (const Row& r : rows) {
            SCOPED_TRACE(std::string(r.what) + (release == Release::V1 ? ", release 1.1" : ", full model"));
            testing::ScratchDir dir;
            const auto run = run_straight_coast("SIMDATE: 20000103\n" + r.config + all_along, r.waves, release);
            ASSERT_EQ(run.exit_code, 0) << run.console;
            const std::string print = read_file("beach.prt");
            std::vector<double> hours;
            std::vector<int> steps;
            for (std::size_t at = print.find(heading); at != std::string::npos; at = print.find(heading, at + 1)) {
                const std::size_t volume = print.find(total, at);
                ASSERT_NE(volume, std::string::npos);
                hours.push_back(std::round(std::stod(print.substr(volume + total.size(), 14)) / 100.0 * 4.0) / 4.0);
                steps.push_back(std::stoi(print.substr(at + heading.size(), 8)));
            }
            EXPECT_EQ(hours, r.hours);
            EXPECT_EQ(steps, r.steps);
            textio::Record last;
            last.a(" ").a("OUTPUT LAST TIMESTEP NO.").i(8, r.last).a(" DATE IS ").i(8, 20000103);
            EXPECT_EQ(testing::occurrences(print, "\n" + last.str() + "\n"), 1);
            textio::Record summary;
            summary.a(" YEARS  =").i(8, r.last).a(" TIME STEPS.  DATE IS ").i(8, 20000103);
            EXPECT_EQ(testing::occurrences(print, summary.str() + "\n"), 2);  // the shoreline and its change
            EXPECT_NE(run.console.find(summary.str() + "\n"), std::string::npos);
        }
    }
}

// The step numbers of an inlet's volume records count steps of the
// configured DT, as the print dates do, in both programs: saved every
// 3 hours under the doubled steps of 1.5 hours (above), the records come at
// configured steps 2, 4, ... 32, every 3 hours as with fixed steps: the
// steps of 3 hours begin at 30 hours, on their grid.
TEST(AdaptiveStep, InletVolumeRecordsCountConfiguredSteps) {
    testing::InletLines inlet;
    inlet.first = 20;
    inlet.last = 24;
    std::vector<int> expected;
    for (int step = 2; step <= 32; step += 2) expected.push_back(step);
    for (const Release release : {Release::V1, Release::Full}) {
        SCOPED_TRACE(release == Release::V1 ? "release 1.1" : "full model");
        testing::ScratchDir dir;
        const auto run = run_straight_coast(std::string("SIMDATE: 20000103\nDTSAVE: 3\n") + kDoubled +
                                                testing::inlet_lines(inlet),
                                            quiet_waves(), release);
        ASSERT_EQ(run.exit_code, 0) << run.console;
        EXPECT_EQ(testing::occurrences(read_file("beach.prt"), kIncrease), 1);
        std::vector<int> steps;
        for (const auto& record : testing::inlet_records("Inlet1.irv")) steps.push_back(record.step);
        EXPECT_EQ(steps, expected);
    }
}

// The dated warning of a wave too steep, written at every step, counts
// steps of the configured DT too, in both programs: steps of 1.5 hours,
// quiet, are doubled at step 5 (written before the change, at 7.5 hours),
// which then ends at 9 hours; the steps after it end at 12, 15, ... 24
// hours, configured steps 8, 10, ... 16.
TEST(AdaptiveStep, DatedWarningsCountConfiguredSteps) {
    for (const Release release : {Release::V1, Release::Full}) {
        SCOPED_TRACE(release == Release::V1 ? "release 1.1" : "full model");
        testing::ScratchDir dir;
        testing::Files files = {{"beach.shi", testing::cell_file(20, 100.0)},
                                {"beach.wav", testing::constant_waves(3.0, 3.0, 0.0)}};
        if (release == Release::Full) files["case.cntmcxsh"] = testing::kPlainControl;
        const auto run = testing::run_case(
            driver_config(20, "K1: 0.01\nK2: 0\nDT: 1.5\nDTADAPT: 1\nDTMAX: 3\nNSTABDTMIN: 0.25\nSTABMAX: 10\n"), files,
            release);
        ASSERT_EQ(run.exit_code, 0) << run.console;
        const std::string print = read_file("beach.prt");
        EXPECT_EQ(testing::occurrences(print, kIncrease), 1);
        const std::string label = ".  TIME STEP IS ";
        std::vector<int> steps;
        for (std::size_t at = print.find(label); at != std::string::npos; at = print.find(label, at + 1)) {
            steps.push_back(std::stoi(print.substr(at + label.size(), 12)));
        }
        EXPECT_EQ(steps, (std::vector<int>{1, 2, 3, 4, 5, 8, 10, 12, 14, 16}));
    }
}

// Waves every six hours whose height swings between 0.1 and 1.9 m every
// three days (every record at or above 0.1 m, so that no step is calm):
// under a stability limit of 0.1 the step is halved in every swell and
// doubled in every lull, down to 0.75 and up to 6 hours (which divide the
// record interval), often off the grid of the steps before, over two month
// ends.  The run still ends on its end date,
// with its final records and reports of that date; saved at every step of
// 3 hours or more, its records never go back a day.
TEST(AdaptiveStep, HalvedAndDoubledAgainAndAgainTheRunEndsOnItsEndDate) {
    std::string waves;
    const double pi = std::acos(-1.0);
    for (int k = 0; k < 41 * 4; ++k) {
        const std::chrono::year_month_day day{std::chrono::sys_days{std::chrono::year{2000} / 1 / 25} +
                                              std::chrono::days{k / 4}};
        const int date = int(day.year()) * 10000 + int(unsigned(day.month())) * 100 + int(unsigned(day.day()));
        waves += testing::wave_record(date, 6 * (k % 4), 1.0 + 0.9 * std::sin(2.0 * pi * k / 12.0), 8.0, 10.0);
    }
    struct Row {
        const char* what;
        const char* save;
        Release release;
    };
    const Row rows[] = {{"saved daily", "DTSAVE: 24\n", Release::V1},
                        {"saved at every step, release 1.1", "DTSAVE: 3\n", Release::V1},
                        {"saved at every step, full model", "DTSAVE: 3\n", Release::Full}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        testing::ScratchDir dir;
        testing::Files files = {{"beach.shi", testing::cell_file(20, 100.0)}, {"beach.wav", waves}};
        if (r.release == Release::Full) files["case.cntmcxsh"] = testing::kPlainControl;
        const auto run = testing::run_case(
            driver_config(20, std::string(r.save) + "SIMDATS: 20000125\nSIMDATE: 20000305\nWAVEID: 1 10.0 164 beach.wav\n"
                              "DTADAPT: 1\nDTMAX: 6\nSTABMIN: 0.1\nNSTABDTMIN: 0.5\n",
                          {"WAVEID", "DTSAVE"}),
            files, r.release);
        ASSERT_EQ(run.exit_code, 0) << run.console;
        const std::string print = read_file("beach.prt");
        EXPECT_GE(testing::occurrences(print, kReduction), 10);
        EXPECT_GE(testing::occurrences(print, kIncrease), 10);
        for (const char* dt : {"NEW DT =     0.750000000", "NEW DT =      6.00000000"}) {
            EXPECT_NE(print.find(dt), std::string::npos) << dt;
        }
        const std::size_t last = print.find(" OUTPUT LAST TIMESTEP NO.");
        ASSERT_NE(last, std::string::npos);
        EXPECT_EQ(print.substr(print.find('\n', last) - 17, 17), " DATE IS 20000305");
        EXPECT_EQ(testing::occurrences(print, "OUTPUT LAST TIMESTEP NO."), 1);
        EXPECT_EQ(testing::occurrences(print, "OUTPUT OF UNDIFFRACTED BREAKING WAVE STATISITCS"), 1);
        for (const char* file : {"beach.slo", "beach.qtr", "beach.mqn"}) {
            const auto records = result_records(file);
            ASSERT_FALSE(records.empty()) << file;
            EXPECT_EQ(records.back().date, 20000305) << file;
            for (std::size_t k = 1; k < records.size(); ++k) EXPECT_LE(records[k - 1].date, records[k].date) << file;
        }
    }
}

// A series of `count` records `hours` apart from 1 January 2000, 00:00, each
// record `before` up to (not including) hour 96, 5 January 00:00, and
// `after` from there on: the values after the date and time of a record.
std::string series_changing_on_5_january(int count, int hours, const std::string& before,
                                         const std::string& after) {
    std::string out;
    for (int k = 0; k < count; ++k) {
        char stamp[32];
        std::snprintf(stamp, sizeof stamp, "%08d %02d00 ", 20000101 + k * hours / 24, k * hours % 24);
        out += stamp + (k * hours < 96 ? before : after) + "\n";
    }
    return out;
}

// The transport records of two runs of `config` on a straight coast of 20
// cells, without a change of a series and with it (`files` gives the files
// of the series either way), in one release; `each` looks at the print file
// of each run.
using SeriesFiles = std::function<testing::Files(bool)>;
std::array<std::vector<testing::ResultRecord>, 2> transport_without_and_with(
    Release release, const std::string& config, const SeriesFiles& files,
    const std::function<void(const std::string&)>& each = {}) {
    std::array<std::vector<testing::ResultRecord>, 2> transport;
    for (const bool changed : {false, true}) {
        testing::ScratchDir dir;
        testing::Files written = files(changed);
        written["beach.shi"] = testing::cell_file(20, 100.0);
        if (release == Release::Full) written["case.cntmcxsh"] = testing::kPlainControl;
        const auto run = testing::run_case(config, written, release);
        EXPECT_EQ(run.exit_code, 0) << run.console;
        if (each) each(read_file("beach.prt"));
        transport[changed] = result_records("beach.qtr");
    }
    return transport;
}

// A series the run reads changes on 5 January 2000 at 00:00: the direction
// of dated waves, the water level at a breakwater whose transmission is
// computed, or the tidal current.  In runs of six days saved daily whose
// steps are quiet enough to be lengthened after six hours, the change shows
// in the transport records from the date that the series gives, whatever
// the adaptive step does, in both programs: the first record that differs
// from the same run's without the change is the one at the end of
// 5 January, dated 20000106.  A step that does not divide the record
// interval (2 hours for hourly or three-hourly records, or 6 for
// three-hourly ones) would take the series' records at its own pace and
// leave them behind the run's dates; a step that divides it (3 hours for
// three-hourly waves) is lengthened as ever.
TEST(AdaptiveStep, ASeriesChangeShowsAtTheDateTheSeriesGives) {
    const std::string quiet = "SIMDATE: 20000107\nDTADAPT: 1\nSTABMAX: 10\nNSTABDTMIN: 0.25\n";
    const auto waves = [](bool changed) {
        return series_changing_on_5_january(56, 3, "0.5 8 10", changed ? "0.5 8 -10" : "0.5 8 10");
    };
    const std::string breakwater =
        "DBI1: 8\nDBY1: 150\nDBDEP1: 3\nDBI2: 14\nDBY2: 150\nDBDEP2: 3\nKTMETDB: 2\nHDB: 3\nBDB: 4\nSSDB: 0.5\n";
    struct Row {
        const char* what;
        std::string config;
        std::function<testing::Files(bool)> files;  // with the change or without it
        bool lengthened;                            // whether a step is lengthened
    };
    const Row rows[] = {
        {"three-hourly waves, steps of 1 hour up to 2", "DT: 1\nDTMAX: 2\nWAVEID: 1 10.0 56 beach.wav\n",
         [&](bool changed) { return testing::Files{{"beach.wav", waves(changed)}}; }, false},
        {"three-hourly waves, steps of 3 hours up to 6", "DT: 3\nDTMAX: 6\nWAVEID: 1 10.0 56 beach.wav\n",
         [&](bool changed) { return testing::Files{{"beach.wav", waves(changed)}}; }, false},
        {"three-hourly waves, steps of 1.5 hours up to 3", "DT: 1.5\nDTMAX: 3\nWAVEID: 1 10.0 56 beach.wav\n",
         [&](bool changed) { return testing::Files{{"beach.wav", waves(changed)}}; }, true},
        {"hourly water levels, steps of 1 hour up to 2",
         "DT: 1\nDTMAX: 2\nWAVEID: 1 10.0 0 beach.wav\nWLFILE: 168 beach.wl\n" + breakwater,
         [](bool changed) {
             return testing::Files{{"beach.wav", testing::constant_waves(0.5, 8.0, 10.0)},
                                   {"beach.wl", series_changing_on_5_january(168, 1, "0", changed ? "1" : "0")}};
         },
         false},
        // Six-hourly waves, which a step of 2 hours divides, do not decide
        // for the hourly levels.
        {"six-hourly waves and hourly water levels, steps of 1 hour up to 2",
         "DT: 1\nDTMAX: 2\nWAVEID: 1 10.0 28 beach.wav\nWLFILE: 168 beach.wl\n" + breakwater,
         [](bool changed) {
             return testing::Files{{"beach.wav", series_changing_on_5_january(28, 6, "0.5 8 10", "0.5 8 10")},
                                   {"beach.wl", series_changing_on_5_january(168, 1, "0", changed ? "1" : "0")}};
         },
         false},
        {"hourly tidal currents, steps of 1 hour up to 2",
         "DT: 1\nDTMAX: 2\nWAVEID: 1 10.0 0 beach.wav\nTIDEFILE: 1 168 beach.tid\n",
         [](bool changed) {
             return testing::Files{{"beach.wav", testing::constant_waves(0.5, 8.0, 10.0)},
                                   {"beach.tid", series_changing_on_5_january(168, 1, "0", changed ? "0.2" : "0")}};
         },
         false},
        // Steps that every step finds unstable: half a step falls below
        // DTMIN, which is longer than the step or does not divide the record
        // interval, so the step keeps its length (it was lengthened to DTMIN,
        // or shortened to a step that takes the daily records every 20 hours).
        {"three-hourly waves, steps of 3 hours held at a DTMIN of 6",
         "DT: 3\nDTMIN: 6\nDTMAX: 6\nSTABMIN: 0.0001\nWAVEID: 1 10.0 56 beach.wav\n",
         [&](bool changed) { return testing::Files{{"beach.wav", waves(changed)}}; }, false},
        {"daily waves, steps of 24 hours halved towards a DTMIN of 10",
         "DT: 24\nDTMIN: 10\nSTABMIN: 0.0001\nWAVEID: 1 10.0 7 beach.wav\n",
         [](bool changed) {
             return testing::Files{
                 {"beach.wav", series_changing_on_5_january(7, 24, "0.5 8 10", changed ? "0.5 8 -10" : "0.5 8 10")}};
         },
         false},
        {"hourly water levels, steps of 1 hour held at a DTMIN of 2",
         "DT: 1\nDTMIN: 2\nDTMAX: 2\nSTABMIN: 0.0001\nWAVEID: 1 10.0 0 beach.wav\nWLFILE: 168 beach.wl\n" + breakwater,
         [](bool changed) {
             return testing::Files{{"beach.wav", testing::constant_waves(0.5, 8.0, 10.0)},
                                   {"beach.wl", series_changing_on_5_january(168, 1, "0", changed ? "1" : "0")}};
         },
         false},
        {"hourly tidal currents, steps of 1 hour held at a DTMIN of 2",
         "DT: 1\nDTMIN: 2\nDTMAX: 2\nSTABMIN: 0.0001\nWAVEID: 1 10.0 0 beach.wav\nTIDEFILE: 1 168 beach.tid\n",
         [](bool changed) {
             return testing::Files{{"beach.wav", testing::constant_waves(0.5, 8.0, 10.0)},
                                   {"beach.tid", series_changing_on_5_january(168, 1, "0", changed ? "0.2" : "0")}};
         },
         false},
    };
    for (const Release release : {Release::V1, Release::Full}) {
        for (const Row& r : rows) {
            SCOPED_TRACE(std::string(r.what) + (release == Release::V1 ? ", release 1.1" : ", full model"));
            const auto transport =
                transport_without_and_with(release, driver_config(20, quiet + r.config, {"WAVEID"}), r.files,
                                           [&](const std::string& print) {
                                               EXPECT_EQ(testing::occurrences(print, kIncrease) > 0, r.lengthened);
                                           });
            ASSERT_EQ(transport[0].size(), 7u);
            ASSERT_EQ(transport[1].size(), 7u);
            std::size_t k = 0;
            while (k < 7 && transport[0][k].values == transport[1][k].values) ++k;
            EXPECT_EQ(k < 7 ? transport[1][k].date : 0, 20000106);
        }
    }
}

// Random waves drawn every WAVE_INTERVAL_MC hours (the full model's random
// waves with a constant wave file) come at that interval whatever the
// adaptive step does over a quiet day: a step that would not divide it is
// neither taken by doubling nor by halving to DTMIN, so eight waves come in
// 24 hours of steps of 1 hour (DTMAX 2 or 6), of 3 hours (DTMAX 4.5, or
// every step unstable over a DTMIN of 2) and of 1.5 hours doubled to 3.
// Waves every 5 hours under steps of 2.5 doubled to 5 come at 0, 5, 10, 15
// and 20 hours: the last step, cut to the 4 hours left, begins on the hour
// of a wave and draws it.  Random fills draw the waves every step, whatever
// its length: steps of 1 hour doubled to 2 in the first step (quiet enough
// already) draw 12 waves.
TEST(AdaptiveStep, RandomWavesComeEveryWaveIntervalWhateverTheSteps) {
    const std::string quiet = "DTADAPT: 1\nSTABMAX: 10\nNSTABDTMIN: 0.02\nK1: 0.1\nWAVEID: 1 10.0 0 beach.wav\n";
    const std::string random_waves =
        "NRUNS_MONTECARLO 1\nMEAN_WAVEHEIGHT 1.0\nMIN_WAVEHEIGHT 0.3\nMAX_WAVEHEIGHT 3.0\n"
        "MEAN_ANGLE 15\nSTD_ANGLE 10\nMAX_WAVEANGLE 45\n";
    const std::string fill = "BFDATS: 20000101\nBFDATE: 20000102\nIBFS: 8\nIBFE: 12\nYADD: 10\n";
    struct Row {
        const char* what;
        std::string config;
        std::string control;
        int waves;        // the waves drawn in the day
        bool lengthened;  // whether a step is lengthened
    };
    const Row rows[] = {
        {"steps of 1 hour up to 2, waves every 3 hours", "DT: 1\nDTMAX: 2\n", "WAVE_INTERVAL_MC 3\n", 8, false},
        {"steps of 1 hour up to 6, waves every 3 hours", "DT: 1\nDTMAX: 6\n", "WAVE_INTERVAL_MC 3\n", 8, false},
        {"steps of 3 hours up to 4.5, waves every 3 hours", "DT: 3\nDTMAX: 4.5\n", "WAVE_INTERVAL_MC 3\n", 8,
         false},
        {"steps of 3 hours held over a DTMIN of 2, waves every 3 hours", "DT: 3\nDTMIN: 2\nSTABMIN: 1e-40\n",
         "WAVE_INTERVAL_MC 3\n", 8, false},
        {"steps of 1.5 hours up to 3, waves every 3 hours", "DT: 1.5\nDTMAX: 3\n", "WAVE_INTERVAL_MC 3\n", 8, true},
        {"steps of 2.5 hours up to 5, waves every 5 hours, a cut last step",
         "DT: 2.5\nDTMAX: 5\nDTSAVE: 5\n",
         "WAVE_INTERVAL_MC 5\n", 5, true},
        {"random fills, steps of 1 hour up to 2", "DT: 1\nDTMAX: 2\n" + fill,
         "WAVE_INTERVAL_MC 3\nRUN_MONTECARLO_BEACHFILL T\nSTDRATE_BEACHFILL_WIDTH 0.1\n", 12, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        testing::ScratchDir dir;
        testing::Files files = coast_files(Release::V1, testing::constant_waves(0.5, 8.0, 10.0));
        files["case.cntmcxsh"] = random_waves + r.control;
        const auto run = testing::run_case(driver_config(20, quiet + r.config, {"WAVEID"}), files, Release::Full);
        ASSERT_EQ(run.exit_code, 0) << run.console;
        EXPECT_EQ(testing::occurrences(read_file("beach.prt"), kIncrease) > 0, r.lengthened);
        // One line a wave, dated (with random fills the realisation's
        // header goes to the fills' log).
        int waves = 0;
        std::istringstream log(read_file("Wave_inputs.dat"));
        for (std::string date, rest; log >> date && std::getline(log, rest);) waves += date.size() == 8;
        EXPECT_EQ(waves, r.waves);
    }
}

// The series take their records at the hours they come at, however many
// steps the run has made.  2950 years of 2-hour steps into a run, a step is
// halved eight times: counted in steps of its new length it is past step
// 2^31, and the records of waves, 72 hours apart, and of water levels and
// tidal currents, 6 hours apart, come at the step that begins on a record's
// hour and at no other.
TEST(AdaptiveStep, TheSeriesTakeTheirRecordsAtTheirHoursPastStep2To31) {
    const std::string breakwater =
        "DBI1: 8\nDBY1: 150\nDBDEP1: 3\nDBI2: 14\nDBY2: 150\nDBDEP2: 3\nKTMETDB: 2\nHDB: 3\nBDB: 4\nSSDB: 0.5\n";
    const auto series = [](int hours, const std::string& values) {
        return series_changing_on_5_january(4, hours, values, values);
    };
    const std::int64_t days = 1077489;  // 2950 years, a whole number of 72 hours
    struct Row {
        const char* what;
        int hours;  // after the hour of a wave record, where the step begins
        bool waves, levels_and_tides;
    };
    const Row rows[] = {{"on the hour of a wave record", 0, true, true},
                        {"3 hours after it", 3, false, false},
                        {"a day after it", 24, false, true},
                        {"two days after it", 48, false, true}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        testing::Realisation real(
            driver_config(20,
                          "SIMDATE: 50000101\nDT: 2\nDTADAPT: 1\nDTMIN: 1e-9\nWAVEID: 1 10.0 4 beach.wav\n"
                          "WLFILE: 4 beach.wl\nTIDEFILE: 1 4 beach.tid\n" + breakwater,
                          {"WAVEID"}),
            {{"beach.shi", testing::cell_file(20, 100.0)},
             {"beach.wav", series(72, "0.5 8 10")},
             {"beach.wl", series(6, "0")},
             {"beach.tid", series(6, "0.1")}});
        ASSERT_TRUE(real.to(Phase::Tables)) << real.console();
        ASSERT_TRUE(reads_water_levels() && reads_tidal_currents());
        const std::int64_t start = 24 * days + r.hours;
        step_on_clock_from(Hours::whole(start));
        const r32 old_tlpd = drv.in.TLPD;
        set_dt(Hours::ratio(1, 128), 2.0f / 256.0f);
        rescale_after_dt_change(old_tlpd);
        // The step before began one step of this length earlier, as the
        // clock has it for a step of this number.
        drv.PREVSTART = step_start() - drv.DTHOURS;
        EXPECT_EQ(drv.in.NTS, 1095750 * 24 * std::int64_t{128});
        EXPECT_EQ(drv.NS, start * 128 + 1);
        ASSERT_EQ(drv.NWAVESTEP, 72 * 128);
        ASSERT_EQ(a2dwl.NWLSTEP, 6 * 128);
        ASSERT_EQ(a2tid.NTIDSTEP, 6 * 128);
        const i32 wave = drv.IWVPTR, level = a2dwl.IWL, tide = a2tid.ITID;
        {
            testing::ConsoleCapture quiet;
            water_level_and_tides();
            component_waves();
        }
        EXPECT_EQ(drv.IWVPTR - wave, r.waves ? 1 : 0);
        EXPECT_EQ(a2dwl.IWL - level, r.levels_and_tides ? 1 : 0);
        EXPECT_EQ(a2tid.ITID - tide, r.levels_and_tides ? 1 : 0);
    }
}

// The step lengths that the boxes of the adaptive step give ("NEW DT ="), in
// the order of the print file.
std::vector<double> new_steps(const std::string& print) {
    const std::string label = "NEW DT =";
    std::vector<double> steps;
    for (std::size_t at = print.find(label); at != std::string::npos; at = print.find(label, at + 1)) {
        steps.push_back(std::stod(print.substr(at + label.size(), 16)));
    }
    return steps;
}

// A step that half a step would take below DTMIN takes DTMIN only where it
// is shorter than the step and the step begins on its grid, in both
// programs; otherwise the step keeps its length.  Two days of steps of
// 3 hours under six-hourly waves (which DTMIN divides), saved every
// 6 hours:
//  - DTMIN 6, every step unstable: each of the 16 steps keeps its 3 hours,
//    and the run writes what the same run with fixed steps writes;
//  - DTMIN 2, and a fill of 50 m on cells 10 and 11 placed by the first
//    step under oblique waves: from the second step on the offshore contour
//    bends round the fill and the stability number passes STABMIN.  The
//    step from 3 hours, off the grid of 2-hour steps, keeps its 3 hours; the
//    step from 6 hours takes DTMIN, and the records fall on the save
//    interval as with fixed steps;
//  - steps of 0.6 hours under constant waves, DTMIN 0.59999994, and the
//    same fill at step 41: from step 42 on every step is unstable, but
//    0.59999994, which single precision cannot tell from 0.6, stands for
//    0.6 hours and is no shorter than the step, so every step keeps its 0.6
//    hours, as with fixed steps.
TEST(AdaptiveStep, DTMINIsTakenOnlyWhereItShortensAStepOnItsGrid) {
    struct Row {
        const char* what;
        std::string config;
        std::string waves;
        std::vector<double> steps;  // of the boxes
        bool as_fixed_steps;        // the results of the same run with fixed steps
    };
    const std::string dated = "WAVEID: 1 10.0 9 beach.wav\n";
    const Row rows[] = {
        {"DTMIN 6 above the step", dated + "DTMIN: 6\nDTMAX: 6\nSTABMIN: 0.0001\n",
         testing::dated_waves(20000101, 9, 6, 0.5, 8.0, 10.0), std::vector<double>(16, 3.0), true},
        {"DTMIN 2 off its grid at 3 hours",
         dated + "DTMIN: 2\nSTABMIN: 0.075\nISMOOTH: 1\nBFDATS: 1\nBFDATE: 2\nIBFS: 10\nIBFE: 11\nYADD: 50\n",
         testing::dated_waves(20000101, 9, 6, 1.0, 8.0, 30.0), {3.0, 2.0}, false},
        {"DTMIN 0.59999994, which stands for 0.6: no shorter",
         "WAVEID: 1 10.0 0 beach.wav\nDT: 0.6\nDTMIN: 0.59999994\nSTABMIN: 0.015\nISMOOTH: 1\nBFDATS: 41\n"
         "BFDATE: 42\nIBFS: 10\nIBFE: 11\nYADD: 50\n",
         testing::constant_waves(1.0, 8.0, 30.0), std::vector<double>(39, 0.600000024), true},
    };
    for (const Release release : {Release::V1, Release::Full}) {
        for (const Row& r : rows) {
            SCOPED_TRACE(std::string(r.what) + (release == Release::V1 ? ", release 1.1" : ", full model"));
            std::string slo[2], qtr[2];
            std::vector<int> dates[2];
            for (const int adapt : {0, 1}) {
                testing::ScratchDir dir;
                testing::Files files{{"beach.shi", testing::cell_file(20, 100.0)}, {"beach.wav", r.waves}};
                if (release == Release::Full) files["case.cntmcxsh"] = testing::kPlainControl;
                const std::string config = "SIMDATE: 20000103\nDT: 3\nDTSAVE: 6\n" + r.config +
                                           "DTADAPT: " + std::to_string(adapt) + "\n";
                const auto run = testing::run_case(driver_config(20, config, {"WAVEID"}), files, release);
                ASSERT_EQ(run.exit_code, 0) << run.console;
                if (adapt == 1) {
                    EXPECT_EQ(new_steps(read_file("beach.prt")), r.steps);
                }
                slo[adapt] = read_file("beach.slo");
                qtr[adapt] = read_file("beach.qtr");
                dates[adapt] = dates_of(result_records("beach.slo"));
            }
            EXPECT_EQ(dates[1], dates[0]);
            if (r.as_fixed_steps) {
                EXPECT_EQ(slo[1], slo[0]);
                EXPECT_EQ(qtr[1], qtr[0]);
            }
        }
    }
}

// The run's cut last step keeps its place in the run's count of steps, in
// both programs, and every step before it is counted: steps of 7.2 hours
// over a week, quiet, are doubled at 158.4 hours (on the grid of 14.4) and
// cut to the 9.6 hours left, off the grid of that length; steps of 7.2
// hours that never change end with a step cut to 2.4 hours; a step cut on
// the grid of its length is no whole step of it either.  Under steady
// waves every step moves sand alike, so the average transport of the
// undiffracted waves, their sum over the steps weighted by their hours
// divided by the run's hours, is the last step's; a step left out of the
// sum (the 23rd, whose number is the planned count) would leave its hours
// without their waves.
TEST(AdaptiveStep, ACutLastStepKeepsItsPlaceInTheCount) {
    struct Row {
        const char* what;
        std::string config;
        std::size_t boxes;  // "NEW DT" boxes: the doubling's
        double new_dt = 9.6;  // the length it gives the cut step
    };
    const Row rows[] = {
        {"doubled and cut off the grid of its length", "DTMAX: 14.4\nNSTABDTMIN: 6.75\n", 1},
        {"never changed, the last cut", "STABMAX: 0\n", 0},
        // Steps of 36 hours to 20000202 (768 hours), doubled at 720 hours
        // and cut to the 48 hours left: on the grid of 48 hours, and still
        // the run's 21st step, not its 16th of 48 hours.
        {"doubled and cut on the grid of its length",
         "SIMDATE: 20000202\nDT: 36\nDTMAX: 72\nNSTABDTMIN: 30\nSTABMAX: 10\n", 1, 48.0},
    };
    for (const Release release : {Release::V1, Release::Full}) {
        for (const Row& r : rows) {
            SCOPED_TRACE(std::string(r.what) + (release == Release::V1 ? ", release 1.1" : ", full model"));
            testing::ScratchDir dir;
            const auto run = testing::run_case(
                driver_config(20, "SIMDATE: 20000108\nDT: 7.2\nDTSAVE: 36\nDTADAPT: 1\n" + r.config),
                coast_files(release, testing::constant_waves(0.5, 8.0, 10.0)), release);
            ASSERT_EQ(run.exit_code, 0) << run.console;
            const std::string print = read_file("beach.prt");
            const std::vector<double> steps = new_steps(print);
            ASSERT_EQ(steps.size(), r.boxes);
            if (r.boxes == 1) {
                EXPECT_NEAR(steps[0], r.new_dt, 1.0e-6);
            }
            const auto average =
                table_after(print, "AVERAGE LONGSHORE TRANSPORT RATE BASED ON UNDIFFRACTED WAVES", 20, 7);
            const auto last = table_after(print, "LONGSHORE TRANSPORT FOR LAST TIME STEP", 20, 7);
            ASSERT_EQ(last.size(), 20u);
            EXPECT_GT(last[0], 0.0);
            EXPECT_EQ(average, last);
        }
    }
}

// The print file's breaking-wave averages per wall: heights, angles to the
// shoreline, transport rates.
std::vector<std::vector<double>> wave_averages(const std::string& print) {
    std::vector<std::vector<double>> tables;
    for (const char* title : {"AVERAGE UNDIFFRACTED BREAKING WAVE HEIGHTS", "AVERAGE UNDIFFRACTED BREAKING WAVE ANGLE",
                              "AVERAGE LONGSHORE TRANSPORT RATE BASED ON UNDIFFRACTED WAVES"}) {
        tables.push_back(table_after(print, title, 21, 7));
    }
    return tables;
}

// The breaking-wave averages are averages over the run's hours, in both
// programs: every step that stands adds its waves once, weighted by the
// hours it covers, the last step too, however it was halved, doubled or
// cut.  On a coast of 20 cells that does not move (K1 almost 0, no K2)
// each wave breaks alike at every step, so that the averages are the
// breaking waves of the waves that blew, weighted by the hours they blew,
// and each of those is what a run of fixed steps under that wave alone
// prints.  Under one constant wave the adaptive run prints the tables of
// the same run with fixed steps:
//  - doubled: two days of steps of 5 hours doubled up to 40 hours;
//  - doubled to the end: a day of steps of 1.5 hours, doubled at 21 hours
//    to end the run;
//  - halved at the first step: two days of steps of 24 hours, halved to 12;
//  - a whole-run step halved at the last: one step of a day, halved to
//    DTMIN, 6 hours, at once, and held there;
//  - held at DTMIN: two days of steps of 24 hours halved to DTMIN, 9 hours,
//    and held there, the last step cut to the 3 hours left;
//  - a cut last step: a week of steps of 7.2 hours, the last cut to 2.4.
// Under calm (0.5 m) and storm (3 m) records that alternate every 12 hours
// for four days, the step halves in each storm and doubles back in the calm
// after it: half the hours of each.
TEST(AdaptiveStep, TheBreakingWaveAveragesAreOverTheRunsHours) {
    struct Blow {
        double height;  // of a wave of 8 s from 10 degrees
        double share;   // of the run's hours
    };
    struct Row {
        const char* what;
        std::string config;
        std::string waves;  // the file of the adaptive run
        std::vector<double> steps;  // of the boxes
        std::vector<Blow> blows;
    };
    const std::string constant = "WAVEID: 1 10.0 0 beach.wav\n";
    const std::vector<Blow> one = {{2.0, 1.0}};
    std::string alternating;
    for (int k = 0; k < 16; ++k) {
        alternating += testing::wave_record(20000101 + k / 4, 6 * (k % 4), k / 2 % 2 == 1 ? 3.0 : 0.5, 8.0, 10.0);
    }
    const Row rows[] = {
        {"doubled", "SIMDATE: 20000103\nDT: 5\nDTSAVE: 40\nDTMAX: 40\nNSTABDTMIN: 0.01\nSTABMIN: 1000\n", "",
         {10, 20}, one},
        {"doubled to the end", "DT: 1.5\nDTMAX: 3\nNSTABDTMIN: 0.875\nSTABMAX: 10\n", "", {3}, one},
        {"halved at the first step", "SIMDATE: 20000103\nDT: 24\nSTABMIN: 3e-6\nSTABMAX: 0\n", "",
         {12}, one},
        {"a whole-run step halved at the last", "DT: 24\nDTMIN: 6\nSTABMIN: 1e-40\nSTABMAX: 0\n", "",
         {6, 6, 6, 6}, one},
        {"held at DTMIN", "SIMDATE: 20000103\nDT: 24\nDTMIN: 9\nSTABMIN: 1e-40\nSTABMAX: 0\n", "",
         {9, 9, 9, 9, 9, 3}, one},
        {"a cut last step", "SIMDATE: 20000108\nDT: 7.2\nDTSAVE: 36\nSTABMAX: 0\n", "", {}, one},
        {"calm and storm alternating",
         "SIMDATE: 20000105\nDT: 6\nDTMIN: 3\nNSTABDTMIN: 0.01\nSTABMIN: 2e-6\nSTABMAX: 2e-6\n",
         alternating, {3, 6, 3, 6, 3, 6, 3}, {{0.5, 0.5}, {3.0, 0.5}}},
    };
    const std::string still = "K1: 0.000001\nK2: 0\n";
    for (const Release release : {Release::V1, Release::Full}) {
        for (const Row& r : rows) {
            SCOPED_TRACE(std::string(r.what) + (release == Release::V1 ? ", release 1.1" : ", full model"));
            const auto averages = [&](const std::string& config, const std::string& waves, int adapt) {
                testing::ScratchDir dir;
                const auto run = testing::run_case(
                    driver_config(20, still + config + "DTADAPT: " + std::to_string(adapt) + "\n", {"WAVEID"}),
                    coast_files(release, waves), release);
                EXPECT_EQ(run.exit_code, 0) << run.console;
                const std::string print = read_file("beach.prt");
                if (adapt == 1) {
                    EXPECT_EQ(new_steps(print), r.steps);
                }
                return wave_averages(print);
            };
            // The weighted mean of the breaking waves of the fixed runs.
            std::vector<std::vector<double>> expected(3, std::vector<double>(21, 0.0));
            for (const Blow& b : r.blows) {
                const auto fixed = averages(r.config + constant + "DT: 24\nDTSAVE: 24\n",
                                            testing::constant_waves(b.height, 8.0, 10.0), 0);
                ASSERT_EQ(fixed[0].size(), 21u);
                for (int t = 0; t < 3; ++t) {
                    for (int i = 0; i < 21; ++i) expected[t][i] += b.share * fixed[t][i];
                }
            }
            const auto adaptive =
                r.waves.empty() ? averages(r.config + constant, testing::constant_waves(r.blows[0].height, 8.0, 10.0), 1)
                                : averages(r.config + "WAVEID: 1 10.0 16 beach.wav\n", r.waves, 1);
            ASSERT_EQ(adaptive[0].size(), 21u);
            EXPECT_GT(adaptive[0][10], 1.0);
            for (int t = 0; t < 3; ++t) {
                if (r.blows.size() == 1) {
                    EXPECT_EQ(adaptive[t], expected[t]) << t;
                    continue;
                }
                for (int i = 0; i < 21; ++i) {
                    EXPECT_NEAR(adaptive[t][i], expected[t][i], 0.011) << t << ", wall " << i + 1;
                }
            }
        }
    }
}

// A run whose step the adaptive step never changes writes, byte for byte,
// the files of the same run with fixed steps, whatever the length of the
// step and of the run.  (Steps of 0.2 hours summed over a year fell a
// fraction of a second short of the end date: the run made one more step of
// almost no length, with a second end record and mean annual rates of it.)
TEST(AdaptiveStep, AStepThatNeverChangesWritesTheFilesOfFixedSteps) {
    const char* rows[] = {"DT: 0.2\n", "DT: 0.3333333\n", "DT: 0.6666667\n"};
    const std::vector<std::string> written = {"beach.prt", "beach.slo", "beach.qtr", "beach.off", "beach.vcc",
                                              "beach.vcx", "beach.mqn", "beach.mql", "beach.mqr"};
    for (const Release release : {Release::V1, Release::Full}) {
        for (const char* dt : rows) {
            SCOPED_TRACE(std::string(dt) + (release == Release::V1 ? "release 1.1" : "full model"));
            std::vector<std::string> files[2];
            std::string console[2];
            for (const int adapt : {0, 1}) {
                testing::ScratchDir dir;
                testing::Files data{{"beach.shi", testing::cell_file(5, 100.0)},
                                    {"beach.wav", testing::constant_waves(0.5, 8.0, 10.0)}};
                if (release == Release::Full) data["case.cntmcxsh"] = testing::kPlainControl;
                const auto run = testing::run_case(
                    driver_config(5, std::string("SIMDATE: 20010101\nDTSAVE: 24\nSTABMAX: 0\n") + dt +
                                         (adapt == 1 ? "DTADAPT: 1\n" : "")),
                    data, release);
                ASSERT_EQ(run.exit_code, 0) << run.console;
                console[adapt] = run.console;
                for (const std::string& name : written) {
                    if (release == Release::Full || name != "beach.off") files[adapt].push_back(read_file(name));
                }
            }
            EXPECT_TRUE(console[1] == console[0]) << console[1];
            ASSERT_EQ(files[1].size(), files[0].size());
            for (std::size_t k = 0; k < files[0].size(); ++k) EXPECT_TRUE(files[1][k] == files[0][k]) << written[k];
        }
    }
}

// Steps whose lengths are repeating shares of DT, on the run's exact clock:
// a doubled third of an hour reaches the save times of a DTSAVE written as
// two thirds (the fixed run's 37 records); a last step cut after steps held
// at a seventh of 13 hours ends on the end date (13 boxes, no step of 2e-7
// hours after it); 216 steps of a ninth of an hour reach midnight (the
// print dates' tables after 24 and 48 configured steps); 108 steps of two
// ninths end the day.
TEST(AdaptiveStep, RepeatingSharesOfTheStepKeepTheRecordsAndDates) {
    struct Row {
        const char* what;
        std::string config;
        int boxes;            // "NEW DT" lines on the console (-1: not counted)
        std::string printed;  // a line of the print file
    };
    const Row rows[] = {
        {"a third of an hour doubled",
         "SIMDATE: 20000102\nDT: 0.3333333333\nDTSAVE: 0.6666666667\nDTMAX: 0.6666666667\nNSTABDTMIN: 0.01\n", -1, ""},
        {"13 hours held at a seventh, the last step cut", "SIMDATE: 20000102\nDT: 13\nDTSAVE: 13\nDTMIN: 1.857142857\nSTABMIN: 1e-9\n",
         13, ""},
        {"an hour held at a ninth", "DT: 1\nDTSAVE: 24\nSIMDATE: 20000104\nPRDATE: 20000102\nPRDATE: 20000103\n"
                                    "DTMIN: 0.1111111111\nSTABMIN: 1e-9\n",
         -1, "AFTER       24 TIME STEPS. DATE IS 20000102"},
        {"an hour held at two ninths", "SIMDATE: 20000102\nDT: 1\nDTSAVE: 24\nDTMIN: 0.2222222222\nSTABMIN: 1e-9\n", 108, ""},
    };
    for (const Release release : {Release::V1, Release::Full}) {
        for (const Row& r : rows) {
            SCOPED_TRACE(std::string(r.what) + (release == Release::V1 ? ", release 1.1" : ", full model"));
            std::size_t records[2] = {0, 0};
            for (const int adapt : {0, 1}) {
                if (adapt == 0 && r.boxes >= 0) continue;
                testing::ScratchDir dir;
                testing::Files data{{"beach.shi", testing::cell_file(5, 100.0)},
                                    {"beach.wav", testing::constant_waves(0.5, 8.0, 10.0)}};
                if (release == Release::Full) data["case.cntmcxsh"] = testing::kPlainControl;
                const std::string adaptive = adapt == 1 ? "DTADAPT: 1\n" : "";
                const auto run = testing::run_case(
                    driver_config(5, r.config + adaptive, {"SIMDATE"}), data, release);
                ASSERT_EQ(run.exit_code, 0) << run.console;
                records[adapt] = result_records("beach.slo").size();
                if (adapt == 1 && r.boxes >= 0) {
                    EXPECT_EQ(testing::occurrences(run.console, "NEW DT ="), r.boxes) << run.console;
                }
                if (adapt == 1 && !r.printed.empty()) {
                    EXPECT_NE(read_file("beach.prt").find(r.printed), std::string::npos) << read_file("beach.prt");
                }
            }
            if (r.boxes < 0) {
                EXPECT_EQ(records[1], records[0]);
            }
        }
    }
}

// A series of `count` records `hours` apart (whole or not) from 1 January
// 2000, 00:00, each record `before` up to (not including) hour `change` and
// `after` from there on.
std::string series_changing_at(int count, double hours, double change, const std::string& before,
                               const std::string& after) {
    std::string out;
    for (int k = 0; k < count; ++k) {
        const long minutes = std::lround(k * hours * 60.0);
        char stamp[32];
        std::snprintf(stamp, sizeof stamp, "%08d %02ld%02ld ", date_after(20000101, minutes / 60.0),
                      minutes % 1440 / 60, minutes % 60);
        out += stamp + (minutes < std::lround(change * 60.0) ? before : after) + "\n";
    }
    return out;
}

// An inlet on cells 8 to 10 whose volume file, gap.irv, numbers the steps
// of its records.
testing::InletLines gap_inlet() {
    testing::InletLines inlet;
    inlet.first = 8;
    inlet.last = 10;
    inlet.name = "gap";
    return inlet;
}

// Steps that the adaptive step doubles or halves keep to the hours of the
// run: every step begins on a whole number of steps of its length (a
// doubling waits for such a step), and each is counted by the elapsed hours
// at its length, the step that changes included (16.799999999999997 hours
// are 7 steps of 2.4).  So
//  - the records fall on the save interval: the inlet's records come at the
//    configured steps at which the same run with fixed steps writes them,
//    none lost where a step doubled onto a save time, none added where a
//    halved step ends between two;
//  - the series are read at their dates: a change of the waves at a record
//    shows first in the transport record at the first save time after it.
TEST(AdaptiveStep, RecordsAndSeriesKeepTheirHoursAcrossAChange) {
    const testing::InletLines inlet = gap_inlet();
    const std::string quiet = "DTADAPT: 1\nSTABMAX: 10\n";
    const std::string low = testing::constant_waves(0.5, 8.0, 10.0);
    // Daily waves of 0.3 m with a storm of 2 m on 4 January.
    std::string storm;
    for (int day = 0; day < 11; ++day) storm += testing::wave_record(20000101 + day, 0, day == 3 ? 2.0 : 0.3, 8.0, 10.0);
    struct RecordRow {
        const char* what;
        std::string config;  // with the adaptive step
        std::string waves;
        std::string dated;   // the WAVEID line of dated waves
    };
    const RecordRow record_rows[] = {
        {"6 hours doubled onto a save time", "SIMDATE: 20000105\nDT: 6\nDTSAVE: 24\nDTMAX: 12\nNSTABDTMIN: 0.5\n" + quiet,
         low, ""},
        {"1.5 hours doubled after an odd number of steps",
         "SIMDATE: 20000103\nDT: 1.5\nDTSAVE: 6\nDTMAX: 3\nNSTABDTMIN: 0.1875\n" + quiet, low, ""},
        {"1.2 hours doubled to 2.4", "SIMDATE: 20000103\nDT: 1.2\nDTSAVE: 4.8\nDTMAX: 2.4\nNSTABDTMIN: 0.5\n" + quiet,
         low, ""},
        {"0.6 hours doubled to 1.2", "SIMDATE: 20000102\nDT: 0.6\nDTSAVE: 2.4\nDTMAX: 1.2\nNSTABDTMIN: 0.05\n" + quiet,
         low, ""},
        {"a day halved by a storm between two save times",
         "SIMDATE: 20000111\nDT: 24\nDTSAVE: 24\nDTADAPT: 1\nSTABMIN: 0.1\n",
         storm, "WAVEID: 1 10.0 11 beach.wav\n"},
    };
    for (const Release release : {Release::V1, Release::Full}) {
        for (const RecordRow& r : record_rows) {
            SCOPED_TRACE(std::string(r.what) + (release == Release::V1 ? ", release 1.1" : ", full model"));
            std::vector<int> steps[2];
            for (const int adapt : {0, 1}) {
                testing::ScratchDir dir;
                testing::Files files{{"beach.shi", testing::cell_file(20, 100.0)}, {"beach.wav", r.waves}};
                if (release == Release::Full) files["case.cntmcxsh"] = testing::kPlainControl;
                const std::string config = r.config + "DTADAPT: " + std::to_string(adapt) + "\n" + r.dated +
                                           testing::inlet_lines(inlet);
                const auto run = testing::run_case(
                    driver_config(20, config, r.dated.empty() ? std::initializer_list<std::string_view>{}
                                                              : std::initializer_list<std::string_view>{"WAVEID"}),
                    files, release);
                ASSERT_EQ(run.exit_code, 0) << run.console;
                EXPECT_EQ(testing::occurrences(read_file("beach.prt"), "NEW DT =") > 0, adapt == 1);
                for (const auto& record : testing::inlet_records("gap.irv")) steps[adapt].push_back(record.step);
            }
            EXPECT_FALSE(steps[0].empty());
            EXPECT_EQ(steps[1], steps[0]);
        }
    }
    struct SeriesRow {
        const char* what;
        std::string config;
        int count;
        double hours, change;  // of the wave records
        double save;           // DTSAVE
    };
    const SeriesRow series_rows[] = {
        {"12-hourly waves, 1.2 hours doubled to 2.4",
         "SIMDATE: 20000107\nDT: 1.2\nDTMAX: 2.4\nNSTABDTMIN: 0.5\nDTSAVE: 2.4\n", 12, 12.0, 96.0, 2.4},
        {"3-hourly waves, 1.5 hours doubled after an odd number of steps",
         "SIMDATE: 20000103\nDT: 1.5\nDTMAX: 3\nNSTABDTMIN: 0.1875\nDTSAVE: 3\n", 16, 3.0, 12.0, 3.0},
    };
    for (const Release release : {Release::V1, Release::Full}) {
        for (const SeriesRow& r : series_rows) {
            SCOPED_TRACE(std::string(r.what) + (release == Release::V1 ? ", release 1.1" : ", full model"));
            std::vector<testing::ResultRecord> transport[2];
            for (const bool changed : {false, true}) {
                testing::ScratchDir dir;
                testing::Files files{{"beach.shi", testing::cell_file(20, 100.0)},
                                     {"beach.wav", series_changing_at(r.count, r.hours, r.change, "0.5 8 10",
                                                                      changed ? "0.5 8 -10" : "0.5 8 10")}};
                if (release == Release::Full) files["case.cntmcxsh"] = testing::kPlainControl;
                const std::string waveid = "WAVEID: 1 10.0 " + std::to_string(r.count) + " beach.wav\n";
                const auto run =
                    testing::run_case(driver_config(20, r.config + quiet + waveid, {"WAVEID"}), files, release);
                ASSERT_EQ(run.exit_code, 0) << run.console;
                EXPECT_EQ(testing::occurrences(read_file("beach.prt"), kIncrease), 1);
                transport[changed] = result_records("beach.qtr");
            }
            ASSERT_EQ(transport[0].size(), transport[1].size());
            std::size_t k = 0;
            while (k < transport[0].size() && transport[0][k].values == transport[1][k].values) ++k;
            // Records every DTSAVE hours after the start's: the first after
            // the change is that of the first step that reads it.
            EXPECT_EQ(k, static_cast<std::size_t>(std::floor(r.change / r.save)) + 1);
        }
    }
}

// The files written at save times, each with the same records: the start's,
// one at every step that writes the save records and, when the last step
// wrote none, one at the end.
std::vector<std::string> save_time_files(Release release) {
    std::vector<std::string> files = {"beach.slo", "beach.qtr", "beach.off", "beach.vcc", "beach.vcx"};
    if (release == Release::Full) files.push_back("beach.hso");
    return files;
}

// Steps whose lengths do not divide DTSAVE: lengthened past a divisor of it,
// past DTSAVE itself, or cut short to end on the end date.  Every save time
// has one record, written by the first step that reaches or passes it, in
// the inlet volume file (whose step numbers give the hours) and in every file
// written at save times; a step that passes no save time writes none, but
// for the end record of the result files.
TEST(AdaptiveStep, EverySaveTimeHasOneRecordWhateverTheStepsLengths) {
    const testing::InletLines inlet = gap_inlet();
    struct Row {
        const char* what;
        std::string config;  // with the adaptive step
        std::string waves;
        double step, save, longest, run;
        const char* lengths;  // a length the adaptive step takes
    };
    const std::string oblique = testing::constant_waves(1.0, 8.0, 15.0);
    const std::string low = testing::constant_waves(0.3, 8.0, 0.0);
    // Daily waves of 0.3 m with a storm of 2 m on 4 January.
    std::string storm;
    for (int day = 0; day < 11; ++day) storm += testing::wave_record(20000101 + day, 0, day == 3 ? 2.0 : 0.3, 8.0, 10.0);
    const Row rows[] = {
        // Steps of 1 hour, then 2 from 8 hours, then 3 from 18 hours: the
        // save times at 9 and 15 hours fall within 2-hour steps.
        {"an hour doubled to 2 and 3 hours, DTSAVE 3", "DT: 1\nDTMAX: 3\nNSTABDTMIN: 0.3\nDTSAVE: 3\n", oblique, 1.0,
         3.0, 3.0, 24.0, "NEW DT =      2.0"},
        {"an hour doubled to 4 hours, DTSAVE 3", "DT: 1\nDTMAX: 4\nNSTABDTMIN: 0.3\nDTSAVE: 3\n", oblique, 1.0, 3.0,
         4.0, 24.0, "NEW DT =      4.0"},
        // Steps of 96 hours from the first, and a last step cut to the 48
        // hours left, which passes no save time.
        {"two days doubled to four, the last step cut",
         "SIMDATS: 20000226\nSIMDATE: 20000311\nDT: 48\nDTMAX: 96\nNSTABDTMIN: 0.01\nDTSAVE: 96\n", low, 48.0,
         96.0, 96.0, 336.0, "NEW DT =      96.0"},
        // Steps of a day that pass four save times each, then steps halved
        // by a storm on 4 January, each of which reaches one.
        {"6 hours doubled to a day, DTSAVE 6, then halved by a storm",
         "SIMDATE: 20000111\nDT: 6\nDTMAX: 24\nNSTABDTMIN: 0.5\nDTSAVE: 6\nSTABMIN: 0.1\n"
         "WAVEID: 1 10.0 11 beach.wav\n",
         storm, 6.0, 6.0, 24.0, 240.0, "NEW DT =      24.0"},
        // Steps held at a DTMIN that is a third of the configured step: the
        // step numbers of the records run on without a gap or a repeat.
        {"half-hours held at a third, DTMIN 0.1666666667",
         "SIMDATE: 20000103\nDT: 0.5\nDTSAVE: 0.5\nDTMIN: 0.1666666667\nSTABMIN: 1e-9\n", low, 0.5, 0.5, 0.5, 48.0,
         "NEW DT =     0.166666672"},
    };
    for (const Release release : {Release::V1, Release::Full}) {
        for (const Row& r : rows) {
            SCOPED_TRACE(std::string(r.what) + (release == Release::V1 ? ", release 1.1" : ", full model"));
            testing::ScratchDir dir;
            const testing::Files files = coast_files(release, r.waves);
            const std::string config = r.config + "DTADAPT: 1\n" + testing::inlet_lines(inlet);
            const bool dated = r.config.find("WAVEID") != std::string::npos;
            const auto run = testing::run_case(
                driver_config(20, config,
                              dated ? std::initializer_list<std::string_view>{"WAVEID"}
                                    : std::initializer_list<std::string_view>{}),
                files, release);
            ASSERT_EQ(run.exit_code, 0) << run.console;
            EXPECT_GE(testing::occurrences(read_file("beach.prt"), r.lengths), 1);
            const auto records = testing::inlet_records("gap.irv");
            // The inlet's records number configured steps from 1, one step
            // number to each, in order.
            for (std::size_t k = 1; k < records.size(); ++k) EXPECT_GT(records[k].step, records[k - 1].step);
            ASSERT_FALSE(records.empty());
            testing::expect_records_at_save_times(records, r.step, r.save, r.longest, r.run);
            // The result files have the same records, after the start's; the
            // end has one more when the last save time lies before it.
            std::vector<int> dates = dates_of(result_records("beach.slo"));
            ASSERT_FALSE(dates.empty());
            dates.erase(dates.begin());
            const bool end_record = records.back().step * r.step < r.run;
            ASSERT_EQ(dates.size(), records.size() + (end_record ? 1 : 0));
            for (std::size_t k = 0; k < records.size(); ++k) EXPECT_EQ(dates[k], records[k].date) << "record " << k;
            for (const std::string& file : save_time_files(release)) {
                EXPECT_EQ(dates_of(result_records(file)), dates_of(result_records("beach.slo"))) << file;
            }
        }
    }
}

// Steps that the adaptive step holds at a DTMIN that nearly divides DTSAVE,
// or at half the step where DTMIN does not divide the series: a step that
// falls short of a save time by a fraction of a second has not reached it,
// and the step that reaches the end date writes the end's record once.
TEST(AdaptiveStep, StepsHeldShortOfASaveTimeWriteItsRecordOnce) {
    struct Row {
        const char* what;
        std::string config;
        std::vector<int> dates;  // of the records
    };
    // Records carry the date one step on.  The start's record, written by
    // the first step at its configured day, carries 3 January, and the
    // record at 24 hours, that of a step of 12 hours, carries it too, since
    // the dates of the records never go back; then one a day.
    std::vector<int> daily = {20100103, 20100103};
    for (int day = 3; day <= 31; ++day) daily.push_back(20100100 + day);
    const Row rows[] = {
        {"every step held at 2.9 hours, DTSAVE 720",
         "SIMDATS: 20100101\nSIMDATE: 20100131\nDT: 3\nDTMIN: 2.9\nDTSAVE: 720\n", {20100101, 20100131}},
        {"every step held at 0.59999994 hours, DTSAVE 24",
         "SIMDATS: 20100101\nSIMDATE: 20100103\nDT: 0.6\nDTMIN: 0.59999994\nDTSAVE: 24\n",
         {20100101, 20100102, 20100103}},
        {"a day held at 12 hours above DTMIN 10, DTSAVE 24",
         "SIMDATS: 20100101\nSIMDATE: 20100131\nDT: 24\nDTMIN: 10\nDTSAVE: 24\n", daily},
    };
    for (const Release release : {Release::V1, Release::Full}) {
        for (const Row& r : rows) {
            SCOPED_TRACE(std::string(r.what) + (release == Release::V1 ? ", release 1.1" : ", full model"));
            testing::ScratchDir dir;
            testing::Files files{{"beach.shi", testing::cell_file(20, 100.0)},
                                 {"beach.wav", testing::constant_waves(1.0, 8.0, 15.0)}};
            if (release == Release::Full) files["case.cntmcxsh"] = testing::kPlainControl;
            const auto run = testing::run_case(driver_config(20, r.config + "DTADAPT: 1\nSTABMIN: 0.0001\n"),
                                               files, release);
            ASSERT_EQ(run.exit_code, 0) << run.console;
            EXPECT_GE(testing::occurrences(read_file("beach.prt"), "NEW DT ="), 1);
            const std::vector<int> dates = dates_of(result_records("beach.slo"));
            EXPECT_EQ(dates, r.dates);
            for (const std::string& file : save_time_files(release)) EXPECT_EQ(dates_of(result_records(file)), dates) << file;
        }
    }
}


// The run's last step, cut short to end on the end date, takes the record of
// each series in force at its start, as a whole step does, in both programs.
// From 1 January 2000 steps of 36 hours (48 under waves 48 hours apart) end
// at 720 hours, 31 January 00:00, and steps of 5.5 hours at 742.5 hours,
// the hour of a record of the series, where it changes; the last step is cut
// to the 24 (1.5) hours left of the month.  Its records, the run's last,
// differ from those of the same run without the change, and the records
// before them do not.  A cut step that begins between two records (waves
// 108 hours apart, 648 and 756 hours) takes no record, and a first step cut
// to the run takes the first.
TEST(AdaptiveStep, TheCutLastStepTakesTheRecordInForceAtItsStart) {
    const std::string never_changed = "SIMDATE: 20000201\nDTADAPT: 1\nSTABMIN: 1000\nSTABMAX: 0\n";
    const std::string breakwater =
        "DBI1: 8\nDBY1: 150\nDBDEP1: 3\nDBI2: 14\nDBY2: 150\nDBDEP2: 3\nKTMETDB: 2\nHDB: 3\nBDB: 4\nSSDB: 0.5\n";
    // Records `hours` apart from the start to past the end, changing at
    // hour `change` (the last record's hour up to the end by default).
    const auto changing = [](double hours, const std::string& before, const std::string& after, double change = -1) {
        if (change < 0) change = std::floor(744 / hours) * hours;
        return series_changing_at(static_cast<int>(std::ceil(800 / hours)), hours, change, before, after);
    };
    const auto waves = [&](double hours, double change = -1) {
        return [=](bool changed) {
            return testing::Files{{"beach.wav", changing(hours, "0.2 8 10", changed ? "1.5 8 10" : "0.2 8 10", change)}};
        };
    };
    struct Row {
        const char* what;
        std::string config;
        SeriesFiles files;
        std::size_t changed;                        // the records at the end that the change changes
        int last;                                   // the date of the last records
    };
    const Row rows[] = {
        {"waves 72 hours apart", "DT: 36\nDTSAVE: 36\nWAVEID: 1 10.0 11 beach.wav\n", waves(72), 1, 20000202},
        {"waves 48 hours apart", "DT: 48\nDTSAVE: 48\nWAVEID: 1 10.0 16 beach.wav\n", waves(48), 1, 20000202},
        {"water levels 5.5 hours apart",
         "DT: 5.5\nDTSAVE: 5.5\nWAVEID: 1 10.0 0 beach.wav\nWLFILE: 145 beach.wl\n" + breakwater,
         [&](bool changed) {
             return testing::Files{{"beach.wav", testing::constant_waves(0.5, 8.0, 10.0)},
                                   {"beach.wl", changing(5.5, "0", changed ? "1" : "0")}};
         },
         1, 20000201},
        {"tidal currents 5.5 hours apart",
         "DT: 5.5\nDTSAVE: 5.5\nWAVEID: 1 10.0 0 beach.wav\nTIDEFILE: 1 145 beach.tid\n",
         [&](bool changed) {
             return testing::Files{{"beach.wav", testing::constant_waves(0.5, 8.0, 10.0)},
                                   {"beach.tid", changing(5.5, "0", changed ? "0.2" : "0")}};
         },
         1, 20000201},
        {"waves 108 hours apart, a cut step between two records",
         "DT: 36\nDTSAVE: 36\nWAVEID: 1 10.0 8 beach.wav\n", waves(108, 756), 0, 20000202},
        // The breakwater's transmission is computed again at the cut step
        // that takes a record of either series, by the hours as the step
        // takes it (the step's count of steps of its own length gives no
        // record there).  At 767.25 hours, under waves every 2.75 hours
        // that turn to 3.0 m there, the cut step takes a wave record and
        // no record of water levels every 5.5 hours: it computes the
        // transmission as it does with the same still water every
        // 2.75 hours, whose record it takes too, and no record differs.
        {"waves 2.75 hours apart, still water 5.5 or 2.75 hours apart, a cut step on a wave record",
         "SIMDATE: 20000202\nDT: 2.75\nDTSAVE: 2.75\nWAVEID: 1 10.0 291 beach.wav\nWLFILE: 291 beach.wl\n" +
             breakwater,
         [&](bool changed) {
             return testing::Files{{"beach.wav", changing(2.75, "0.2 8 10", "3.0 8 10", 767.25)},
                                   {"beach.wl", series_changing_at(291, changed ? 2.75 : 5.5, 0, "0", "0")}};
         },
         0, 20000202},
        // At 742.5 hours, under waves every 11 hours, the cut step takes a
        // record of the water levels alone, which changes the transmission
        // and the last records with it.
        {"water levels 5.5 hours apart, waves 11 hours apart, a cut step on a level record",
         "DT: 5.5\nDTSAVE: 5.5\nWAVEID: 1 10.0 73 beach.wav\nWLFILE: 146 beach.wl\n" + breakwater,
         [&](bool changed) {
             return testing::Files{{"beach.wav", changing(11, "0.5 8 10", "0.5 8 10")},
                                   {"beach.wl", changing(5.5, "0", changed ? "1" : "0")}};
         },
         1, 20000201},
        // To 20000202 (768 hours) the step of 36 hours from 720 hours takes
        // the record of 720; the cut step at 756 hours lies before the next,
        // at 792, and takes none.  (The step from 720 dates its records 36
        // hours on, on 20000203: the cut step's are dated no earlier.)
        {"waves 72 hours apart, a cut step after a step that took a record",
         "SIMDATE: 20000202\nDT: 36\nDTSAVE: 36\nWAVEID: 1 10.0 12 beach.wav\n", waves(72, 792), 0, 20000203},
        // The cut step at 720 hours takes the 3-m storm of 720 and is halved
        // once (its stability number is about 5.4 at 24 hours and 2.7 at 12,
        // that of the calm 0.04 at 36): the second piece, from 732 hours, lies
        // before the record of 792 hours and takes none.
        {"waves 72 hours apart, a cut step halved by the record it took",
         "DT: 36\nDTSAVE: 36\nWAVEID: 1 10.0 12 beach.wav\nSTABMIN: 4\n",
         [](bool changed) {
             std::string records;
             for (int k = 0; k < 12; ++k) {
                 const double height = k < 10 ? 0.2 : (k == 11 && changed ? 1.5 : 3.0);
                 records += testing::wave_record(date_after(20000101, 72.0 * k), 0, height, 8.0, 10.0);
             }
             return testing::Files{{"beach.wav", records}};
         },
         0, 20000201},
        {"constant waves, a first step cut to the run", "DT: 1000\nDTSAVE: 1000\nWAVEID: 1 10.0 0 beach.wav\n",
         [](bool changed) { return testing::Files{{"beach.wav", testing::constant_waves(changed ? 1.5 : 0.2, 8.0, 10.0)}}; },
         1, 20000303},
    };
    for (const Release release : {Release::V1, Release::Full}) {
        for (const Row& r : rows) {
            SCOPED_TRACE(std::string(r.what) + (release == Release::V1 ? ", release 1.1" : ", full model"));
            const auto transport = transport_without_and_with(
                release, driver_config(20, never_changed + r.config, {"WAVEID", "DTSAVE"}), r.files);
            ASSERT_GE(transport[0].size(), 2u);
            ASSERT_EQ(transport[1].size(), transport[0].size());
            std::size_t k = 0;
            while (k < transport[0].size() && transport[0][k].values == transport[1][k].values) ++k;
            EXPECT_EQ(k, transport[0].size() - r.changed);
            EXPECT_EQ(transport[1].back().date, r.last);
        }
    }
}

// A submerged breakwater whose data lie outside the range of its method at
// every evaluation prints "INPUT VALUES OUTSIDE VARIABLE RANGE" once for
// each water-level record the run takes, in both programs: with levels
// every 5.5 hours under steps of 5.5, 48 in 264 hours of whole steps, and
// 136 in a month, whose last step, cut to the 1.5 hours left, begins on the
// record of 742.5 hours and takes it.  Under steps of 2.75 hours for
// 768 hours the last step, cut to the 0.75 hours left at 767.25 hours, takes
// none: the 140 records print 140.
TEST(AdaptiveStep, TheRangeWarningsComeWithEveryWaterLevelRecordTaken) {
    const std::string breakwater =
        "DBI1: 8\nDBY1: 200\nDBDEP1: 3.5\nDBI2: 14\nDBY2: 200\nDBDEP2: 3.5\nKTMETDB: 1\nD50DB: 0.1\nHDB: 2\n"
        "BDB: 6\nSSDB: 0.5\nSHSDB: 0.5\n";
    const std::string never_changed = "DTADAPT: 1\nSTABMIN: 1000\nSTABMAX: 0\n";
    const std::string warning = "WARNING-INPUT VALUES OUTSIDE VARIABLE RANGE";
    struct Row {
        const char* what;
        const char* end;
        const char* step;
        double hours;  // the water levels' record interval
        int warnings;  // the water-level records the run takes
    };
    const Row rows[] = {
        {"levels every 5.5 hours for 264 hours", "20000112", "5.5", 5.5, 48},
        {"levels every 5.5 hours for a month, the last step cut", "20000201", "5.5", 5.5, 136},
        {"levels every 5.5 hours, steps of 2.75 for 768 hours, the last step cut", "20000202", "2.75", 5.5, 140},
    };
    for (const Release release : {Release::V1, Release::Full}) {
        for (const Row& r : rows) {
            SCOPED_TRACE(std::string(r.what) + (release == Release::V1 ? ", release 1.1" : ", full model"));
            testing::ScratchDir dir;
            const int records = static_cast<int>(std::ceil(800 / r.hours));
            testing::Files files = coast_files(release, testing::constant_waves(1.5, 8.0, 10.0));
            files["beach.wl"] = series_changing_at(records, r.hours, 0, "0", "0");
            const std::string config = never_changed + breakwater + "SIMDATE: " + r.end + "\nDT: " + r.step +
                                       "\nDTSAVE: " + r.step +
                                       "\nWAVEID: 1 10.0 0 beach.wav\nWLFILE: " + std::to_string(records) +
                                       " beach.wl\n";
            const auto run = testing::run_case(driver_config(20, config, {"WAVEID"}), files, release);
            ASSERT_EQ(run.exit_code, 0) << run.console;
            EXPECT_EQ(testing::occurrences(read_file("beach.prt"), warning), r.warnings);
        }
    }
}

// The print file's block of the last step's wave ("LAST TIME STEP.
// DIFFRACTED WAVES ALONGSHORE") is printed once, for the step that stands,
// in both programs: a last step that the adaptive step halves (a storm in
// the last three hours of a day of steps of 3 hours) is made again as
// steps that are not the last but for the one that ends the run, after the
// last box of the halving; a last step that the storm makes unstable but
// that is held at DTMIN (DT = DTMIN = 3) stands, and prints it before the
// box of the reduction it could not make; a step doubled to end the run
// (steps of 1.5 hours, quiet for 14 of them, doubled at 21 hours) is the
// last step and prints it too.
TEST(AdaptiveStep, TheLastStepsWaveBlockIsPrintedOnceForTheStepThatStands) {
    const std::string block = " LAST TIME STEP. DIFFRACTED WAVES ALONGSHORE";
    struct Row {
        const char* what;
        std::string config;
        std::string waves;
        const char* box;  // the box that comes before the block (none: after it)
    };
    const Row rows[] = {
        {"a last step halved", "DT: 3\nWAVEID: 1 10.0 9 beach.wav\n",
         series_changing_at(9, 3, 21, "0.5 8 10", "4 8 10"), kReduction},
        // The storm makes the last step unstable, but it is held at DTMIN:
        // it stands, and the box of the reduction it could not make follows
        // the block.
        {"a last step unstable and held at DTMIN", "DT: 3\nDTMIN: 3\nWAVEID: 1 10.0 9 beach.wav\n",
         series_changing_at(9, 3, 21, "0.5 8 10", "4 8 10"), nullptr},
        {"a step doubled to end the run", "DT: 1.5\nDTMAX: 3\nNSTABDTMIN: 0.875\nSTABMAX: 10\nK1: 0.01\nK2: 0\nWAVEID: 1 10.0 0 beach.wav\n",
         testing::constant_waves(0.5, 8.0, 10.0), kIncrease},
    };
    for (const Release release : {Release::V1, Release::Full}) {
        for (const Row& r : rows) {
            SCOPED_TRACE(std::string(r.what) + (release == Release::V1 ? ", release 1.1" : ", full model"));
            testing::ScratchDir dir;
            const auto run = testing::run_case(driver_config(20, "DTADAPT: 1\n" + r.config, {"WAVEID"}),
                                               coast_files(release, r.waves), release);
            ASSERT_EQ(run.exit_code, 0) << run.console;
            const std::string print = read_file("beach.prt");
            EXPECT_EQ(testing::occurrences(print, block), 1);
            const char* box = r.box ? r.box : kReduction;
            ASSERT_GE(testing::occurrences(print, box), 1);
            if (r.box) {
                EXPECT_GT(print.find(block), print.rfind(box));
            } else {
                EXPECT_LT(print.find(block), print.rfind(box));
            }
        }
    }
}

}  // namespace
}  // namespace shorvex
