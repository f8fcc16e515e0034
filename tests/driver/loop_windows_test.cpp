// The schedules of fills, bypassing and dredging as totals: whatever the
// length of the steps, and whatever the adaptive step does to it, every fill
// places its whole advance, every bypassing operation its rate for the hours
// of its window and every dredging event its volume.
#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>
#include <sstream>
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
// cells 20 to 24.  The inlet's lines come last; the DT lines may stand
// before or after them.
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

constexpr double kFillCellVolume = 5 * 20.0 * (8.0 + 1.5);  // of an advance of 1 m
constexpr double kFilled = 12.0 * kFillCellVolume;

// The control file of the full model with random fill widths.
const char* kRandomFills =
    "TURNOFF_MONTECARLO T\nRUN_MONTECARLO_BEACHFILL T\nSTDRATE_BEACHFILL_WIDTH 0.5\nNRUNS_MONTECARLO 1\n";

// The advance that the fill log lists, the sum of its last column (the
// advance plus its random part) over the placements; its header lines hold
// two numbers.  Each placement is dated by its step, and so the dates never
// go back.
double logged_advance(int* lines = nullptr) {
    std::istringstream log(read_file("Randsample_Yadd.dat"));
    double sum = 0.0, date = 0.0;
    int placements = 0;
    for (std::string line; std::getline(log, line);) {
        std::istringstream in(line);
        std::vector<double> values;
        for (double v; in >> v;) values.push_back(v);
        if (values.size() != 4) continue;
        EXPECT_GE(values[0], date) << line;
        date = values[0];
        sum += values[3];
        ++placements;
    }
    if (lines) *lines = placements;
    return sum;
}

// Runs the window under `steps` and checks every total against the
// configuration: the budget report's fill, bypass and dredged volumes, and
// the beach's volume change, which is the fill's and the bypass's.  The
// bypassing places its rate for the window's `hours`, a dredging event its
// volume for as many of the hours of its days.  With random fill widths the
// budget books the configured advance, while the beach takes the advance
// that the fill log lists.  Returns the print file, and the records of the
// inlet's volume file in `inlet` when given.
std::string expect_totals(const std::string& steps, const std::string& waves, const Window& w, Release release,
                          const std::string& control = testing::kPlainControl,
                          std::vector<testing::InletRecord>* inlet = nullptr) {
    testing::ScratchDir dir;
    const auto run = testing::run_straight_coast(steps + sources(w), waves, release, control);
    EXPECT_EQ(run.exit_code, 0) << run.console;
    const std::string print = read_file("beach.prt");
    const double bypassed = 100.0 * w.hours;
    const bool random = release == Release::Full && control.find("RUN_MONTECARLO_BEACHFILL T") != std::string::npos;
    const double filled = random ? logged_advance() * kFillCellVolume : kFilled;
    EXPECT_NEAR(value_after(print, "BEACH FILL VOLUME PLACEMENT (M3):"), kFilled, 0.5);
    EXPECT_NEAR(value_after(print, "BYPASS SOURCE VOLUME PLACEMENT (M3):"), bypassed, 0.5);
    // (The beach counts no volume in a cell whose shoreline moved less than
    // 0.1 mm: random advances spread by waves leave a few such cells.)
    EXPECT_NEAR(testing::total_volume_change(print), filled + bypassed, random ? 1.0 : 0.5);
    if (w.days > 0) {
        EXPECT_NEAR(value_after(print, "DREDGED VOLUME REMOVAL (M3):"), -24000.0 * w.hours / (24.0 * w.days), 0.5);
    }
    if (inlet) *inlet = testing::inlet_records("Inlet1.irv");
    return print;
}

const char* name_of(Release release) { return release == Release::V1 ? "release 1.1" : "full model"; }

// A program, and for the full model whether its fill widths are random: the
// runs of one test of a table, so that no test runs long on one core.
struct Programs {
    Release release;
    bool random;
};

void PrintTo(const Programs& p, std::ostream* out) {
    *out << name_of(p.release) << (p.random ? ", random fill widths" : "");
}

std::string test_name_of(const ::testing::TestParamInfo<Programs>& p) {
    return std::string(p.param.release == Release::V1 ? "release_1_1" : "full_model") +
           (p.param.random ? "_random_fill_widths" : "");
}

// Steps that never change, of an hour up to a week, over nine weeks from
// 1 January 2000 on a calm coast; a test for each program.
class FixedSteps : public ::testing::TestWithParam<Programs> {};

TEST_P(FixedSteps, OfAnHourToAWeekKeepEveryTotal) {
    const Release release = GetParam().release;
    const Window windows[] = {
        {"one day", 20000110, 20000111, 24.0, 1},
        {"five days", 20000115, 20000120, 120.0, 5},
        {"across a month end", 20000130, 20000203, 96.0, 4},
        {"29 February", 20000229, 20000301, 24.0, 1},
        {"over 29 February", 20000227, 20000302, 96.0, 4},
        {"configured steps 3 and 4", 3, 5, 2.0, 0},
    };
    const std::string calm = testing::constant_waves(0.0, 8.0, 0.0);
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

INSTANTIATE_TEST_SUITE_P(ScheduleWindows, FixedSteps,
                         ::testing::Values(Programs{Release::V1, false}, Programs{Release::Full, false}),
                         test_name_of);

// Steps that the adaptive step doubles or halves while a window is under
// way: each row names the run, its waves and its windows.  Each runs in both
// programs, and in the full model with random fill widths too: the fill log
// lists only the placements that stayed, those of a step made again at a
// new length and not those its head made at the old one.  A test for each
// of the three.
class StepsTheAdaptiveStepChanges : public ::testing::TestWithParam<Programs> {};

TEST_P(StepsTheAdaptiveStepChanges, KeepEveryTotal) {
    const auto [release, random] = GetParam();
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
    // Daily waves of 0.2 m, and of 2 m on 10 January.
    std::string storm_on_10_january;
    for (int day = 1; day <= 16; ++day) {
        storm_on_10_january += testing::wave_record(20000100 + day, 0, day == 10 ? 2.0 : 0.2, 8.0, 0.0);
    }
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
        // Steps of an hour doubled to 2 and then 3 hours, which do not all
        // divide DTSAVE.
        {"an hour doubled to 2 and 3 hours (DTSAVE 3)",
         "DTADAPT: 1\nSIMDATE: 20000103\nDT: 1\nDTSAVE: 3\nDTMAX: 3\nNSTABDTMIN: 0.3\n",
         testing::constant_waves(1.0, 8.0, 0.0),
         {{"configured steps 9 to 16", 9, 17, 8.0, 0}, {"2 January", 20000102, 20000103, 24.0, 1}}},
        // The first step lengthened: a window from the start date keeps the
        // hours of the configured steps that end on its days, none before the
        // run unless the window ends within the first configured step's
        // reach (a daily step passes over the start day whole).
        {"12 hours doubled at the first step",
         "DTADAPT: 1\nSIMDATE: 20000105\nDT: 12\nDTSAVE: 24\nDTMAX: 24\nNSTABDTMIN: 0.01\n",
         low,
         {{"the start day", 20000101, 20000102, 12.0, 1}, {"the start day and the next", 20000101, 20000103, 36.0, 2}}},
        {"8 hours doubled at the first step",
         "DTADAPT: 1\nSIMDATE: 20000105\nDT: 8\nDTSAVE: 24\nDTMAX: 24\nNSTABDTMIN: 0.01\n",
         low,
         {{"the start day", 20000101, 20000102, 16.0, 1}}},
        {"a day doubled at the first step",
         "DTADAPT: 1\nSIMDATE: 20000109\nDT: 24\nDTSAVE: 24\nDTMAX: 48\nNSTABDTMIN: 0.01\n",
         testing::constant_waves(0.1, 8.0, 0.0),
         {{"the start day", 20000101, 20000102, 24.0, 1}, {"two days from the start", 20000101, 20000103, 24.0, 2}}},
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
        // Steps of 6 hours, doubled twice to a day, then halved back to
        // 0.75 hour by the storm of 10 January in the step from 216 hours.
        // At a day that step covers the first 6 hours of the windows (from
        // 234 hours, where the configured steps that end on 11 January
        // begin); halved, it covers none of them: its head's placement is
        // taken back and none is made again.
        {"a day reached by doublings halved over the start of a window",
         "DTADAPT: 1\nSIMDATE: 20000116\nDT: 6\nDTSAVE: 24\nDTMAX: 24\nNSTABDTMIN: 0.25\nSTABMIN: 0.5\n"
         "STABMAX: 0.5\nWAVEID: 1 10.0 16 beach.wav\n",
         storm_on_10_january,
         {{"11 and 12 January", 20000111, 20000113, 48.0, 2}, {"configured steps 40 to 47", 40, 48, 48.0, 0}}},
    };
    for (const Row& r : rows) {
        for (const Window& w : r.windows) {
            SCOPED_TRACE(std::string(r.what) + ", " + w.what + ", " + name_of(release) +
                         (random ? ", random fill widths" : ""));
            const std::string control = random ? kRandomFills : testing::kPlainControl;
            EXPECT_GE(occurrences(expect_totals(r.steps, r.waves, w, release, control), "NEW DT ="), 1);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(ScheduleWindows, StepsTheAdaptiveStepChanges,
                         ::testing::Values(Programs{Release::V1, false}, Programs{Release::Full, false},
                                           Programs{Release::Full, true}),
                         test_name_of);

// The hours that steps of `dt` hours (a day or less) take of a window from
// hour `from` up to hour `to` of the run when each acts whole in the day it
// ends on: those of the steps that end within the window.  In tenths of an
// hour, which hold every step of the table exactly.
double hours_of_steps_ending_in(double from, double to, double dt) {
    const long step = std::lround(dt * 10.0), lo = std::lround(from * 10.0), hi = std::lround(to * 10.0);
    long steps = 0;
    for (long end = step; end < hi; end += step) steps += end >= lo ? 1 : 0;
    return static_cast<double>(steps) * dt;
}

// The date after the first "Current simulation date is:" of a print file: that
// of the first box of the adaptive step (0 when there is none).
int first_box_date(const std::string& print) {
    const std::string label = "Current simulation date is:";
    const std::size_t at = print.find(label);
    return at == std::string::npos ? 0 : std::stoi(print.substr(at + label.size(), 40));
}

// The window of four days from 5 to 8 January (hours 96 to 192) in runs of
// 15 days from 1 January 2000 under steps that divide the day (1, 1.2 and
// 24 hours, and a third of an hour written as 0.3333333), that do not (5 and
// 7.2), and of three days.  Each step runs
//  - fixed, on a calm coast;
//  - doubled once inside the window (low waves, quiet for five days, DTMAX
//    twice the step);
//  - halved inside the window down to a quarter of the step: calm dated
//    waves (a record a step) up to 6 January, 00:00, then waves of 1 m that
//    no step is stable under; each later step is held at DTMIN;
//  - held at DTMIN from the first step (DTMIN is the step, every step
//    unstable), which is no change at all: its results are those of the same
//    run without the adaptive step, byte for byte.
// Whatever the steps do, the fill places its whole advance (the beach, with
// random widths, the advance that the fill log lists), and the bypassing and
// the dredging event act for the hours that fixed steps give the window:
// those of the steps that end on its days when the step is a day or less
// (95 of its 96 hours with 5, 93.6 with 7.2), its own hours otherwise.
class EveryTotal : public ::testing::TestWithParam<double> {};

TEST_P(EveryTotal, HoldsWhereverTheAdaptiveStepChangesTheStep) {
    const double dt = GetParam();
    enum class Mode { Fixed, Doubled, Halved, HeldAtMinimum };
    const char* const mode_names[] = {"fixed", "doubled in the window", "halved in the window", "held at DTMIN"};
    const std::string calm = testing::constant_waves(0.0, 8.0, 0.0);
    const auto text = [](double hours) {
        std::ostringstream out;
        out << std::setprecision(8) << hours;
        return out.str();
    };
    // The hours of a step: a third of an hour written as 0.3333333 is the
    // third the run takes it for.
    const double exact = dt <= 24.0 ? 24.0 / std::round(24.0 / dt) : dt;
    const double step_hours = std::fabs(exact - dt) < 1.0e-6 ? exact : dt;
    const double save = dt == 5.0 ? 120.0 : 72.0;
    const std::string steps = "SIMDATE: 20000116\nDT: " + text(dt) + "\nDTSAVE: " + text(save) + "\n";
    Window w{"5 to 8 January", 20000105, 20000109, 96.0, 4};
    if (dt <= 24.0) w.hours = step_hours != dt ? 96.0 : hours_of_steps_ending_in(96.0, 192.0, dt);
    // A record a step, calm before hour 120 and 1 m from there on.
    std::string rising;
    const int records = static_cast<int>(std::lround(360.0 / dt)) + 1;
    for (int k = 0; k < records; ++k) {
        const long minutes = std::lround(k * dt * 60.0);
        const calendar::Date day = calendar::date_of_day_number(calendar::day_number(20000101) + minutes / 1440);
        char record[96];
        std::snprintf(record, sizeof record, "%08d %02ld%02ld %g 8 0\n", calendar::join(day.year, day.month, day.day),
                      minutes % 1440 / 60, minutes % 60, minutes < 120 * 60 ? 0.0 : 1.0);
        rising += record;
    }
    for (const Mode mode : {Mode::Fixed, Mode::Doubled, Mode::Halved, Mode::HeldAtMinimum}) {
        std::string config = steps, waves = calm;
        switch (mode) {
            case Mode::Fixed:
                break;
            case Mode::Doubled:
                config += "DTADAPT: 1\nDTMAX: " + text(2.0 * dt) + "\nNSTABDTMIN: 5\n";
                waves = testing::constant_waves(0.1, 8.0, 0.0);
                break;
            case Mode::Halved:
                config += "DTADAPT: 1\nDTMIN: " + text(dt / 4.0) + "\nSTABMIN: 0.0001\nWAVEID: 1 10.0 " +
                          std::to_string(records) + " beach.wav\n";
                waves = rising;
                break;
            case Mode::HeldAtMinimum:
                config += "DTADAPT: 1\nDTMIN: " + text(dt) + "\nSTABMIN: 0.0001\n";
                waves = testing::constant_waves(1.0, 8.0, 0.0);
                break;
        }
        for (const Release release : {Release::V1, Release::Full}) {
            for (const bool random : {false, true}) {
                if (random && release == Release::V1) continue;
                SCOPED_TRACE("DT " + text(dt) + ", " + mode_names[static_cast<int>(mode)] + ", " +
                             name_of(release) + (random ? ", random fill widths" : ""));
                const std::string control = random ? kRandomFills : testing::kPlainControl;
                std::vector<testing::InletRecord> inlet;
                const std::string print = expect_totals(config, waves, w, release, control, &inlet);
                // Every save time has one record, also where doubled steps
                // do not divide DTSAVE (10 hours of 120, 14.4 of 72, 144 of
                // 72).  (Fixed steps on the calm coast write none; halved
                // steps end off the configured steps that number them.)
                if (mode == Mode::Doubled || mode == Mode::HeldAtMinimum) {
                    EXPECT_FALSE(inlet.empty());
                    testing::expect_records_at_save_times(inlet, step_hours, save,
                                                          mode == Mode::Doubled ? 2.0 * step_hours : step_hours, 360.0);
                }
                if (mode == Mode::Doubled || mode == Mode::Halved) {
                    // The first change is made in a step that overlaps the
                    // window: the box carries the date one step after
                    // the step's end, which is in its day.
                    EXPECT_GE(occurrences(print, "NEW DT ="), 1);
                    const double box = 24.0 * static_cast<double>(calendar::day_number(first_box_date(print)) -
                                                                  calendar::day_number(20000101));
                    EXPECT_LT(box - 2.0 * dt, 192.0);
                    EXPECT_GT(box + 24.0 - dt, 96.0);
                }
                if (mode != Mode::HeldAtMinimum) continue;
                // The same run without the adaptive step writes the same results.
                std::vector<std::string> files = {"beach.slo", "beach.vcc", "beach.qtr"};
                if (random) files.push_back("Randsample_Yadd.dat");
                std::vector<std::string> written[2];
                for (const int adapt : {0, 1}) {
                    testing::ScratchDir dir;
                    const auto run = testing::run_straight_coast(
                        config + "DTADAPT: " + std::to_string(adapt) + "\n" + sources(w), waves, release, control);
                    ASSERT_EQ(run.exit_code, 0) << run.console;
                    for (const std::string& name : files) written[adapt].push_back(read_file(name));
                }
                for (std::size_t f = 0; f < files.size(); ++f) EXPECT_EQ(written[0][f], written[1][f]) << files[f];
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(ScheduleWindows, EveryTotal, ::testing::Values(1.0, 1.2, 5.0, 7.2, 24.0, 72.0, 0.3333333),
                         [](const ::testing::TestParamInfo<double>& step) {
                             std::string name = "DT" + std::to_string(step.param);
                             name.erase(name.find_last_not_of('0') + 1);
                             if (name.back() == '.') name.pop_back();
                             for (char& c : name) c = c == '.' ? '_' : c;
                             return name;
                         });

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
        // The step that reaches the end of the window (the first midnight,
        // as the window of the start day and the next holds the hours up to
        // one daily step before their end) places what is left: the table
        // of that midnight shows the whole fill.
        {"a day halved at the first step, a fill of the start day and the next",
         "SIMDATE: 20000105\nDT: 24\nDTSAVE: 24\nDTMIN: 6\nPRDATE: 20000102\nBFDATS: 20000101\nBFDATE: 20000103\n",
         0.9, 1.0},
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

// A fill of one day that a step of two days covers whole is placed once:
// the step places its whole advance, and the steps after the window, which
// reach its end too, place nothing more and log no placement.
TEST(ScheduleWindows, AFillThatALongStepCoversIsPlacedOnce) {
    testing::ScratchDir dir;
    const auto run = testing::run_straight_coast(
        "SIMDATE: 20000111\nDT: 48\nDTSAVE: 48\nBFDATS: 20000103\nBFDATE: 20000104\nIBFS: 98\nIBFE: 102\nYADD: 12\n",
        testing::constant_waves(0.0, 8.0, 0.0), Release::Full, kRandomFills);
    ASSERT_EQ(run.exit_code, 0) << run.console;
    int placements = 0;
    const double advance = logged_advance(&placements);
    EXPECT_EQ(placements, 1);
    EXPECT_NEAR(testing::total_volume_change(read_file("beach.prt")), advance * kFillCellVolume, 0.5);
}

}  // namespace
}  // namespace shorvex
