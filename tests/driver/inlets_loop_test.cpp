// Tidal inlets in the time loop: the records of the inlet volume files,
// dredging in calm and in transporting steps, the waves inside and beside an
// inlet, and inlets at the ends of the grid.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "driver/loop.hpp"
#include "driver/state.hpp"
#include "tests/config/getcfg_cases.hpp"
#include "tests/driver/driver_harness.hpp"
#include "tests/driver/inlets_support.hpp"
#include "tests/driver/loop_steps.hpp"
#include "tests/driver/loop_support.hpp"
#include "tests/driver/structures_beach.hpp"
#include "textio/streams.hpp"

namespace shorvex {
namespace {

using testing::InletLines;
using testing::kBeachCells;

InletLines inlet_at(int first, int last, const std::string& name = "") {
    InletLines inlet;
    inlet.first = first;
    inlet.last = last;
    inlet.name = name;
    return inlet;
}

// The 16 values of inlet k in the order and units of its records.
std::array<double, 16> record_values(int k) {
    const auto& s = a2spd;
    const double year = 3600.0 * 24.0 * 365.25;
    return {s.QOUTL(k) * year, s.QIEL(k) * year, s.VVSAL(k),       s.QBAL(k) * year, s.VVSBL(k),       s.QEBL(k) * year,
            s.VVSE(k),         s.QQFE(k) * year, s.VVSF(k),        s.QQCE(k) * year, s.QEBR(k) * year, s.VVSBR(k),
            s.QBAR(k) * year,  s.VVSAR(k),       s.QIER(k) * year, s.QOUTR(k) * year};
}

bool calm_component() {
    for (int i = 1; i <= a2spd.NX; ++i) {
        if (drv.TRF(i) <= 0.0f || drv.HRF(i) == 0.0f) return true;
    }
    return false;
}

// A dated wave file from 1 January 2000, one record every 3 hours for a day,
// the waves of the odd records calm.
std::string every_other_calm() {
    std::string out;
    for (int k = 0; k <= 8; ++k)
        out += testing::wave_record(20000101 + k * 3 / 24, k * 3 % 24, k % 2 ? 0.0 : 1.0, 8.0, 20.0);
    return out;
}

// Two named inlets fed by oblique waves, a day of 3-hour steps saved every
// third step: a record at every save step whose component is not calm, after
// its transport step, holding the step, the fluxes per year and the volumes
// of the inlet, and its date; none at the first or at the last step.
TEST(InletRecords, AtTheSaveStepsOfTransportingComponents) {
    struct Row {
        const char* what;
        std::string waves;  // station line and wave file
        std::string file;
        std::vector<int> steps;
    };
    const Row rows[] = {
        {"steady waves", "WAVEID: 1 10.0 0 beach.wav\n", testing::constant_waves(1.0, 8.0, 20.0), {3, 6}},
        {"every other step calm", "WAVEID: 1 10.0 9 beach.wav\n", every_other_calm(), {}},
    };
    InletLines north = inlet_at(10, 12, "North Pass");
    north.left_zone[0] = 5, north.left_zone[1] = 8, north.right_zone[0] = 14, north.right_zone[1] = 17;
    InletLines south = inlet_at(28, 30, "South Pass");
    south.left_zone[0] = 23, south.left_zone[1] = 26, south.right_zone[0] = 32, south.right_zone[1] = 35;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        testing::Realisation real(testing::driver_config(kBeachCells,
                                                         "DX: 20\nDTSAVE: 9\n" + r.waves + testing::inlet_lines(north) +
                                                             testing::inlet_lines(south),
                                                         {"WAVEID"}),
                                  {{"beach.shi", testing::cell_file(kBeachCells, 100.0)}, {"beach.wav", r.file}});
        ASSERT_TRUE(testing::start_loop(real));
        struct Expected {
            std::int64_t step;
            int date;
            std::array<double, 16> values[2];
        };
        std::vector<Expected> expected;
        std::vector<int> steps;
        testing::run_each_step(8, [&] {
            if (drv.SAVING == 0 || calm_component()) return;
            expected.push_back({drv.NS, drv.DATUT, {record_values(1), record_values(2)}});
            steps.push_back(drv.NS);
        });
        ASSERT_EQ(drv.NS, 8);
        {
            testing::ConsoleCapture quiet;
            final_reports();
        }
        if (r.steps.empty()) {
            // One of the two save steps is calm, the other not.
            EXPECT_EQ(steps.size(), 1u);
        } else {
            EXPECT_EQ(steps, r.steps);
        }
        for (int k = 1; k <= 2; ++k) {
            const std::string file = k == 1 ? "North Pass.irv" : "South Pass.irv";
            SCOPED_TRACE(file);
            textio::unit(textio::Role::InletVolume, 20 + k)->flush();
            const auto records = testing::inlet_records(file);
            ASSERT_EQ(records.size(), expected.size());
            for (std::size_t n = 0; n < records.size(); ++n) {
                const auto& got = records[n];
                const auto& want = expected[n];
                EXPECT_EQ(got.text.size(), 8u + 1u + 16u * 14u + 4u + 8u) << got.text;
                EXPECT_EQ(got.step, want.step);
                EXPECT_EQ(got.date, want.date);
                ASSERT_EQ(got.values.size(), 16u);
                for (int v = 0; v < 16; ++v) {
                    const double value = want.values[k - 1][static_cast<std::size_t>(v)];
                    EXPECT_NEAR(got.values[static_cast<std::size_t>(v)], value, 0.5 + 1e-6 * std::fabs(value))
                        << "column " << v + 1;
                    EXPECT_EQ(got.text[static_cast<std::size_t>(9 + 14 * v + 13)], '.') << "column " << v + 1;
                }
            }
            // Sand reached the inlet: its records are not empty shells.
            if (!expected.empty()) {
                EXPECT_GT(expected.back().values[k - 1][14] + expected.back().values[k - 1][1], 0.0);
            }
        }
    }
}

// Dredging lowers the reservoir its event names by the event's volume per
// step at every step whose date lies in the event's window, in calm steps and
// in steps with transport alike; a negative volume fills it and is booked as
// a placement.  Under waves from the shore normal no sand reaches the inlet,
// so the reservoirs change by dredging alone.
TEST(InletDredging, TheNamedReservoirInItsWindow) {
    // Ebb, flood, left bypass, right bypass, left attachment, right
    // attachment: index of each reservoir code 1..6 in that list.
    const int kReservoirOfCode[7] = {-1, 4, 2, 0, 1, 3, 5};
    const auto reservoirs = [] {
        const auto& s = a2spd;
        return std::array<float, 6>{s.VVSE(1), s.VVSF(1), s.VVSBL(1), s.VVSBR(1), s.VVSAL(1), s.VVSAR(1)};
    };
    struct Row {
        int code;
        double volume;  // of the whole event, over 10 days
        double height;  // 0: every step calm
    };
    std::vector<Row> rows;
    for (const double height : {0.0, 1.0}) {
        for (int code = 1; code <= 6; ++code) rows.push_back({code, 24000.0, height});
        rows.push_back({3, -24000.0, height});
    }
    for (const Row& r : rows) {
        SCOPED_TRACE(::testing::Message() << "code " << r.code << ", volume " << r.volume << ", height " << r.height);
        InletLines inlet = inlet_at(20, 24);
        inlet.more = testing::dredging_event(r.code, 20000102, 20000102, r.volume, 10.0);
        testing::Realisation real(testing::beach_config("SIMDATE: 20000103\n" + testing::inlet_lines(inlet)),
                                  {{"beach.shi", testing::cell_file(kBeachCells, 100.0)},
                                   {"beach.wav", testing::constant_waves(r.height, 8.0, 0.0)}});
        ASSERT_TRUE(testing::start_loop(real));
        const float per_step = static_cast<float>(r.volume / 10.0 / 24.0 * 3.0);
        ASSERT_FLOAT_EQ(a2spd.DREDV(1, 1), per_step);
        std::array<float, 6> before = reservoirs();
        int active = 0;
        testing::run_each_step(16, [&] {
            const bool in_window = a2cfg.DATE == 20000102;
            active += in_window;
            EXPECT_EQ(calm_component(), r.height == 0.0) << "step " << drv.NS;
            const std::array<float, 6> now = reservoirs();
            for (int v = 0; v < 6; ++v) {
                const float change = in_window && v == kReservoirOfCode[r.code] ? -per_step : 0.0f;
                EXPECT_EQ(now[static_cast<std::size_t>(v)], before[static_cast<std::size_t>(v)] + change)
                    << "step " << drv.NS << ", reservoir " << v;
            }
            before = now;
        });
        EXPECT_EQ(active, 8);
        if (r.volume > 0.0) {
            EXPECT_FLOAT_EQ(a2spd.VDREDSUMNEG(1), -8.0f * per_step);
            EXPECT_EQ(a2spd.VDREDSUMPOS(1), 0.0f);
        } else {
            EXPECT_FLOAT_EQ(a2spd.VDREDSUMPOS(1), -8.0f * per_step);
            EXPECT_EQ(a2spd.VDREDSUMNEG(1), 0.0f);
        }
        // Nothing reached the inlet.
        EXPECT_EQ(a2spd.VINSUM(1), 0.0f);
    }
}

// An event's volume is given per day: when the adaptive step halves the
// time step, the volume per step halves with it, and a day in the window
// still removes the day's share of the event.
TEST(InletDredging, VolumePerDayWhateverTheTimeStep) {
    InletLines inlet = inlet_at(10, 12);
    inlet.more = testing::dredging_event(3, 20000102, 20000102, 24000.0, 10.0);
    testing::Realisation real(
        testing::driver_config(20, "DX: 20\nDTADAPT: 1\nSIMDATE: 20000103\n" + testing::inlet_lines(inlet)),
        {{"beach.shi", testing::cell_file(20, 100.0)}, {"beach.wav", testing::constant_waves(2.0, 8.0, 10.0)}});
    ASSERT_TRUE(testing::start_loop(real));
    testing::run_to_step(1000);
    ASSERT_LT(a2cfg.DT, 3.0f);
    EXPECT_EQ(a2cfg.DATE, 20000103);
    EXPECT_NEAR(a2spd.VDREDSUMNEG(1), -2400.0f, 0.01f);
    EXPECT_EQ(a2spd.VDREDSUMPOS(1), 0.0f);
}

// An event that one step of several days passes over whole takes the volume
// of its days in that step, in both programs: none is lost, and no more.
TEST(InletDredging, AnEventThatOneStepPassesOverActsInThatStep) {
    struct Row {
        const char* what;
        std::string run;
        int first, last;  // the event's days
        double hours;     // of a step
        int days;         // of the event
    };
    const Row rows[] = {
        // The steps reach 4 and 7 January.
        {"a day that three-day steps pass over", "DT: 72\nDTSAVE: 72\nSIMDATE: 20000119\n", 20000105, 20000105,
         72.0, 1},
        // The steps reach 28 January and 2 February.
        {"two days across a month end that five-day steps pass over",
         "DT: 120\nDTSAVE: 120\nSIMDATS: 20000123\nSIMDATE: 20000212\n", 20000131, 20000201, 120.0, 2},
        // The first step reaches 2 January.
        {"the start day in daily steps", "DT: 24\nDTSAVE: 24\nSIMDATE: 20000105\n", 20000101, 20000101, 24.0, 1},
    };
    for (const Release release : {Release::V1, Release::Full}) {
        for (const Row& r : rows) {
            SCOPED_TRACE(std::string(r.what) + (release == Release::V1 ? ", release 1.1" : ", full model"));
            InletLines inlet = inlet_at(20, 24);
            inlet.more = testing::dredging_event(3, r.first, r.last, 24000.0, 10.0);
            testing::Realisation real(testing::beach_config(r.run + testing::inlet_lines(inlet)),
                                      {{"beach.shi", testing::cell_file(kBeachCells, 100.0)},
                                       {"beach.wav", testing::constant_waves(0.0, 8.0, 0.0)}},
                                      release);
            ASSERT_TRUE(testing::start_loop(real));
            const float per_step = static_cast<float>(24000.0 / 10.0 / 24.0 * r.hours);
            ASSERT_FLOAT_EQ(a2spd.DREDV(1, 1), per_step);
            testing::run_to_step(1000);
            // 24,000 m3 over 10 days: 2,400 m3 a day.
            EXPECT_FLOAT_EQ(a2spd.VDREDSUMNEG(1), -2400.0f * static_cast<float>(r.days));
            EXPECT_EQ(a2spd.VDREDSUMPOS(1), 0.0f);
        }
    }
}

// A whole run of two days on the calm beach of 20 m cells, with one budget
// cell over the first 40 cells, and the configuration's `lines`.
testing::DriverRun calm_two_day_run(const std::string& lines, Release release,
                                    std::initializer_list<std::string_view> drop = {}) {
    testing::Files files = {{"beach.shi", testing::cell_file(kBeachCells, 100.0)},
                            {"beach.wav", testing::constant_waves(0.0, 8.0, 0.0)}};
    if (release == Release::Full) files["case.cntmcxsh"] = testing::kPlainControl;
    return testing::run_case(
        testing::driver_config(kBeachCells, "DX: 20\nSIMDATE: 20000103\nIVOXAV1: 1\nIVOXAV2: 40\n" + lines, drop),
        files, release);
}

// A whole run of each program: the event removes its volume per day with the
// run's time step, that of the last DT line, wherever the DT lines stand
// among the event's lines.  The budget report books the volume removed.  A
// time step that the run refuses is refused as itself, before or after the
// event's lines, even where the volume per step would overflow with it; with
// a time step the run takes, an overflowing volume per step is refused as
// its own line.
TEST(InletDredging, TheRunsTimeStepWhereverItsLineStands) {
    const std::string event = testing::dredging_event(3, 20000102, 20000102, 24000.0, 10.0);
    struct Row {
        const char* what;
        std::string before, after;  // DT lines before and after the event's lines
        std::string more = "";      // lines after the event's
        std::string refusal = "";   // the error stop's summary; "" for a run
    };
    const std::string no_step = " ERROR. THE RUN FROM \"SIMDATS\" TO \"SIMDATE\" HOLDS NO TIME STEP \"DT\".";
    const Row rows[] = {
        {"before", "DT: 3\n", ""},
        {"after", "", "DT: 3\n"},
        {"a longer step before, the run's after", "DT: 6\n", "DT: 3\n"},
        {"a step longer than the run after", "DT: 3\n", "DT: 1e38\n", "", no_step},
        {"a step longer than the run before", "DT: 1e38\n", "", "", no_step},
        // The step passes the checks of the run's dates, not that of DTSAVE.
        {"a step longer than DTSAVE", "DT: 48\n", "", testing::dredging_event(4, 20000102, 20000102, 3e38, 1.0),
         "ERROR. DTSAVE not a multiple of simulation time step."},
        // The run's one step of 48 hours overflows the second event's volume
        // per step (3e38 m3 a day), not its volume per hour.
        {"a volume per step beyond the range", "DT: 48\nDTSAVE: 48\n", "",
         "IMOR: 4\nIDREDS: 20000102\nIDREDE: 20000102\nDRDAY: 1\nDREDV: 3e38 m3\n",
         "Invalid config data: DREDV: 3e38 m3"},
    };
    for (const Release release : {Release::V1, Release::Full}) {
        for (const Row& r : rows) {
            SCOPED_TRACE(std::string(r.what) + (release == Release::V1 ? ", release 1.1" : ", full model"));
            testing::ScratchDir dir;
            InletLines inlet = inlet_at(20, 24);
            inlet.more = event + r.more;
            const auto run = calm_two_day_run(r.before + testing::inlet_lines(inlet) + r.after, release, {"DT"});
            if (!r.refusal.empty()) {
                EXPECT_EQ(run.exit_code, 1);
                EXPECT_TRUE(run.console.ends_with(testing::error_line(r.refusal))) << run.console;
                continue;
            }
            ASSERT_EQ(run.exit_code, 0) << run.console;
            // 24,000 m3 over 10 days: 2,400 m3 on the event's one day.
            EXPECT_EQ(testing::value_after(testing::read_file("beach.prt"), "DREDGED VOLUME REMOVAL (M3):"),
                      -2400.0);
        }
    }
}

// A whole run of each program: the lines of an event belong to the latest
// IMOR line, and so to its inlet, even after the lines of a later inlet
// without an IMOR line of its own.  The budget report books the volume the
// event removed.  A start meant for the second inlet's event but written
// before its IMOR line moves the first inlet's event: the run is refused,
// before it writes a file, where that leaves an event's days wrong.
TEST(InletDredging, AnEventsLinesAfterALaterInletBelongToTheEvent) {
    struct Row {
        const char* what;
        std::string first, second;  // the event's lines in the first inlet and after the second
        std::string refusal = "";   // the error stop's summary; "" for a run
    };
    const std::string event = "IMOR: 3\nIDREDS: 20000102\nIDREDE: 20000102\nDRDAY: 10\nDREDV: 24000\n";
    const Row rows[] = {
        {"the volume after", "IMOR: 3\nIDREDS: 20000102\nIDREDE: 20000102\nDRDAY: 10\n", "DREDV: 24000\n"},
        {"the days and the volume after", "IMOR: 3\n",
         "IDREDS: 20000102\nIDREDE: 20000102\nDRDAY: 10\nDREDV: 24000\n"},
        {"a later start before the second inlet's event", event,
         "IDREDS: 20000103\nIMOR: 4\nIDREDE: 20000103\nDREDV: 12000\n", "Invalid config data: IDREDS: 20000103"},
        {"the second inlet's event left without a start", event,
         "IDREDS: 20000101\nIMOR: 4\nIDREDE: 20000103\nDREDV: 12000\n", "Invalid config data: DREDV: 12000"},
    };
    for (const Release release : {Release::V1, Release::Full}) {
        for (const Row& r : rows) {
            SCOPED_TRACE(std::string(r.what) + (release == Release::V1 ? ", release 1.1" : ", full model"));
            testing::ScratchDir dir;
            InletLines first = inlet_at(10, 12);
            first.more = r.first;
            const InletLines second = inlet_at(28, 30);
            const auto run = calm_two_day_run(
                testing::inlet_lines(first) + testing::inlet_lines(second) + r.second, release);
            if (!r.refusal.empty()) {
                EXPECT_EQ(run.exit_code, 1);
                EXPECT_TRUE(run.console.ends_with(testing::error_line(r.refusal))) << run.console;
                EXPECT_FALSE(testing::file_exists_here("beach.prt"));
                continue;
            }
            ASSERT_EQ(run.exit_code, 0) << run.console;
            // The report's block of the first inlet, then that of the second.
            const std::string print = testing::read_file("beach.prt");
            const std::string first_block = print.substr(0, print.rfind("VOXA CELL INCLUDES INLET:"));
            const std::string removal = "DREDGED VOLUME REMOVAL (M3):";
            // 24,000 m3 over 10 days: 2,400 m3 on the event's one day.
            EXPECT_EQ(testing::value_after(first_block, removal), -2400.0);
            EXPECT_EQ(testing::value_after(print, removal), 0.0);
        }
    }
}

// A whole run of each program: an event may take more than its reservoir
// holds, and the run goes on with the reservoir below zero, but it says so
// once for each event that leaves its reservoir below zero, in the print
// file and on the console, with the inlet, the reservoir and the date.  On
// the calm beach nothing but dredging moves the reservoirs: the ebb shoal of
// 500,000 m3 falls below zero on 2 January and stays there, and the left
// attachment bar of 25,000 m3 keeps 15,000 after a first event and falls
// below zero with a second.
TEST(InletDredging, AnEventThatTakesItsReservoirBelowZeroIsTold) {
    const std::string events = testing::dredging_event(3, 20000102, 20000102, 6.0e5, 1.0) +
                               testing::dredging_event(3, 20000103, 20000104, 1000.0, 1.0) +
                               testing::dredging_event(1, 20000104, 20000104, 1.0e4, 1.0) +
                               testing::dredging_event(1, 20000105, 20000105, 2.0e4, 1.0);
    const auto warning = [](int event, const std::string& reservoir, int date) {
        return testing::line(" WARNING. DREDGING EVENT " + std::to_string(event) + " OF INLET 1 (North Pass) TAKES") +
               testing::line(" THE " + reservoir + " BELOW ZERO ON " + std::to_string(date) + ". THE RUN GOES ON.");
    };
    const std::string warnings[] = {warning(1, "EBB SHOAL (\"VVSE\")", 20000102),
                                    warning(2, "EBB SHOAL (\"VVSE\")", 20000103),
                                    warning(4, "LEFT ATTACHMENT BAR (\"VVSAL\")", 20000105)};
    for (const Release release : {Release::V1, Release::Full}) {
        SCOPED_TRACE(release == Release::V1 ? "release 1.1" : "full model");
        testing::ScratchDir dir;
        InletLines inlet = inlet_at(20, 24, "North Pass");
        inlet.more = events;
        const auto run = calm_two_day_run("SIMDATE: 20000106\n" + testing::inlet_lines(inlet), release);
        ASSERT_EQ(run.exit_code, 0) << run.console;
        const std::string print = testing::read_file("beach.prt");
        for (const std::string* text : {&print, &run.console}) {
            EXPECT_EQ(testing::occurrences(*text, "BELOW ZERO"), 3) << *text;
            std::size_t at = 0;
            for (const std::string& w : warnings) {
                at = text->find(w, at);
                ASSERT_NE(at, std::string::npos) << w << *text;
            }
        }
        // The run removed every event's whole volume.
        EXPECT_EQ(testing::value_after(print, "DREDGED VOLUME REMOVAL (M3):"), -632000.0);
    }
}

// Inside an inlet over cells 30..35 no wave breaks: the walls between two of
// its cells get none, the inlet's boundary walls take the smoothed wave of
// the wall beyond them (wall 30 that of wall 29, wall 36 that of wall 37),
// and the transport there is zero.
TEST(InletWaves, NoWaveInsideTheInletAndItsBoundaryWalls) {
    testing::Realisation real(testing::beach_config(testing::inlet_lines(inlet_at(30, 35))),
                              testing::beach_files(10.0));
    ASSERT_TRUE(testing::start_loop(real));
    testing::run_to_step(1);
    for (int i = 31; i <= 35; ++i) {
        EXPECT_EQ(drv.HBTOT(i), 0.0f) << "wall " << i;
        EXPECT_EQ(drv.ZBTOT(i), 0.0f) << "wall " << i;
        EXPECT_EQ(drv.CGB(i), 0.0f) << "wall " << i;
    }
    for (int i = 30; i <= 36; ++i) EXPECT_EQ(drv.QSUM(i), 0.0f) << "wall " << i;
    EXPECT_GT(drv.QSUM(20), 0.0f);

    // A breaking height that grows along the shore, through the windows and
    // the smoothing again: the 1-2-1 mean keeps a straight line, and the
    // boundary walls copy the walls beyond them instead of averaging with
    // the calm inside.
    for (int i = 1; i <= kBeachCells + 1; ++i) drv.HBR(i) = 0.5f + 0.01f * static_cast<float>(i);
    {
        testing::ConsoleCapture quiet;
        windows_and_combined_wave();
    }
    for (int i = 31; i <= 35; ++i) EXPECT_EQ(drv.HBTOT(i), 0.0f) << "wall " << i;
    EXPECT_NEAR(drv.HBTOT(29), drv.HBR(29), 1e-6f);
    EXPECT_NEAR(drv.HBTOT(37), drv.HBR(37), 1e-6f);
    EXPECT_EQ(drv.HBTOT(30), drv.HBTOT(29));
    EXPECT_EQ(drv.HBTOT(36), drv.HBTOT(37));
    EXPECT_EQ(drv.ZBTOT(30), drv.ZBTOT(29));
    EXPECT_EQ(drv.ZBTOT(36), drv.ZBTOT(37));
    for (const int i : {20, 28, 38, 40}) EXPECT_NEAR(drv.HBTOT(i), drv.HBR(i), 1e-6f) << "wall " << i;
}

// The offshore contour is drawn from a straight line across the inlet's
// mouth, from the beach left of it to the beach right of it, whatever the
// inlet's own cells hold; the shoreline of the inlet stays as it was.
TEST(InletWaves, ContourAcrossTheMouth) {
    InletLines inlet = inlet_at(20, 24);
    inlet.yinll = 80.0;  // inlet cells from 80 m down to 0
    testing::Realisation real(testing::beach_config(testing::inlet_lines(inlet)),
                              {{"beach.shi", testing::shoreline_file(kBeachCells, [](int i) { return 100.0 + 2 * i; })},
                               {"beach.wav", testing::constant_waves(1.0, 8.0, 0.0)}});
    ASSERT_TRUE(testing::start_loop(real));
    testing::run_to_step(1);
    for (int i = 20; i <= 24; ++i) {
        EXPECT_NEAR(drv.YOFFIN(i), 138.0 + 2.0 * (i - 19), 1e-4) << "cell " << i;
        EXPECT_EQ(a2spd.Y(i), drv.YINIT(i)) << "cell " << i;
        EXPECT_NEAR(a2spd.Y(i), 80.0 - 20.0 * (i - 20), 1e-4) << "cell " << i;
    }
}

// Sand held by the reservoirs of inlets 1..n, m3.
double stored(int n) {
    double v = 0.0;
    for (int k = 1; k <= n; ++k) {
        const auto& s = a2spd;
        v += static_cast<double>(s.VVSE(k)) + s.VVSF(k) + s.VVSBL(k) + s.VVSBR(k) + s.VVSAL(k) + s.VVSAR(k);
    }
    return v;
}

// Inlets at the ends of the grid (over cells 1..3 and 38..40) and one cell
// in from them (2..3 and 38..39), under waves from either side: sand enters
// them from the beach between them, none crosses a grid end that an inlet
// occupies, and the beach and the reservoirs together keep the sand that
// the grid ends bring.  The rules that look beyond an inlet never read
// beyond the grid: a run whose memory past the last cell and wall holds
// garbage gives the same shoreline.
TEST(InletAtGridEnds, RunsWithinTheGrid) {
    const int N = kBeachCells;
    struct Row {
        int left[2], right[2];  // cells of the two inlets
    };
    const Row rows[] = {{{1, 3}, {38, 40}}, {{2, 3}, {38, 39}}};
    for (const Row& r : rows) {
        InletLines left = inlet_at(r.left[0], r.left[1]);
        left.left_zone[0] = 5, left.left_zone[1] = 8, left.right_zone[0] = 5, left.right_zone[1] = 8;
        InletLines right = inlet_at(r.right[0], r.right[1]);
        right.left_zone[0] = 33, right.left_zone[1] = 36, right.right_zone[0] = 33, right.right_zone[1] = 36;
        const bool at_ends = r.left[0] == 1;
        for (const double degrees : {20.0, -20.0}) {
            std::vector<double> shoreline[2];
            for (const int poisoned : {0, 1}) {
                SCOPED_TRACE(::testing::Message() << "inlets from cell " << r.left[0] << ", " << degrees << " degrees"
                                                  << (poisoned ? ", garbage past the grid" : ""));
                testing::Realisation real(testing::beach_config("SIMDATE: 20000111\n" + testing::inlet_lines(left) +
                                                                testing::inlet_lines(right)),
                                          testing::beach_files(degrees));
                ASSERT_TRUE(testing::start_loop(real));
                const double start = stored(2);
                if (poisoned) {
                    const float nan = std::numeric_limits<float>::quiet_NaN();
                    for (int i = N + 1; i <= N + 3; ++i) {
                        a2spd.Y(i) = nan;
                        drv.YOFFIN(i) = nan;
                        a2spd.XCOORD(i) = nan;
                        a2spd.LINL(i) = 1;
                    }
                    for (int i = N + 2; i <= N + 4; ++i) {
                        drv.HB2(i) = nan;
                        drv.ZB2(i) = nan;
                        drv.QSUM(i) = nan;
                    }
                }
                testing::run_to_step(80);
                ASSERT_EQ(drv.NS, 80);
                double beach = 0.0;
                for (int i = 1; i <= N; ++i) {
                    ASSERT_TRUE(std::isfinite(a2spd.Y(i))) << "cell " << i;
                    shoreline[poisoned].push_back(a2spd.Y(i));
                    beach += static_cast<double>(a2spd.DX(i)) * (a2spd.Y(i) - drv.YINIT(i)) *
                             (static_cast<double>(a2cfg.DCLOS(i)) + a2cfg.ABH(i));
                }
                for (const auto& cells : {r.left, r.right}) {
                    for (int i = cells[0]; i <= cells[1]; ++i)
                        EXPECT_EQ(a2spd.Y(i), drv.YINIT(i)) << "inlet cell " << i;
                }
                const double ends = static_cast<double>(drv.VNTOTCUM(1)) - drv.VNTOTCUM(N + 1);
                if (at_ends) {
                    // The contour runs level with the one beach beside each
                    // inlet, and no sand passes the grid ends.
                    for (const int i : {1, 2, 3}) EXPECT_EQ(drv.YOFFIN(i), drv.YOFFIN(4)) << "cell " << i;
                    for (const int i : {38, 39, 40}) EXPECT_EQ(drv.YOFFIN(i), drv.YOFFIN(37)) << "cell " << i;
                    EXPECT_EQ(drv.QSUM(1), 0.0f);
                    EXPECT_EQ(drv.QSUM(N + 1), 0.0f);
                    EXPECT_EQ(ends, 0.0);
                }
                const double arrived = a2spd.VINSUM(1) + a2spd.VINSUM(2);
                EXPECT_GT(arrived, 100.0);
                EXPECT_NEAR(beach + stored(2) - start, ends, 1e-4 * arrived + 0.5);
            }
            EXPECT_EQ(shoreline[0], shoreline[1]);
        }
    }
}

}  // namespace
}  // namespace shorvex
