// Whole runs against what the physics of a one-line model says: normally
// incident waves on a straight beach move nothing, uniform oblique waves
// carry a uniform transport that leaves the beach straight, a bump spreads
// like the solution of the diffusion equation without losing sand, a run in
// feet gives the metric results, a fill places its volume, and waves that
// are already broken and very oblique leave every result finite.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tests/config/getcfg_cases.hpp"
#include "tests/driver/loop_support.hpp"

namespace shorvex {
namespace {

using testing::constant_waves;
using testing::driver_config;
using testing::Files;
using testing::read_file;
using testing::result_records;
using testing::shoreline_file;
using testing::table_after;
using testing::total_volume_change;

const std::string kFinal = "CALCULATED FINAL SHORELINE POSITION (M)";
const std::string kLastTransport = "LONGSHORE TRANSPORT FOR LAST TIME STEP *100  (M3/SEC)";
const std::string kNetMean = "MEAN NET ANNUAL TRANSPORT (M3/1000)";

// The files of a run of `release`: the full model reads its control file too.
Files with_control(Files files, Release release) {
    if (release == Release::Full) files["case.cntmcxsh"] = testing::kPlainControl;
    return files;
}

const char* name_of(Release release) { return release == Release::V1 ? "release 1.1" : "full model"; }

// Three days of 3-hour records from 1 January 2000 whose height, period and
// direction follow the record number k = 0..23.
template <class Wave>
std::string three_days_of_waves(Wave wave) {
    std::string out;
    for (int k = 0; k < 24; ++k) {
        double h = 0.0, t = 0.0, dir = 0.0;
        wave(k, h, t, dir);
        out += testing::wave_record(20000101 + k / 8, 3 * (k % 8), h, t, dir);
    }
    return out;
}

const std::string kConstantStation = "WAVEID: 1 10.0 0 beach.wav\n";
const std::string kDatedStation = "WAVEID: 1 10.0 24 beach.wav\n";

TEST(LoopPhysics, NormallyIncidentWavesMoveNothing) {
    struct Row {
        const char* what;
        std::string config;  // after the fixture, with the wave station
        std::string waves;
    };
    const Row rows[] = {
        {"1 m, 8 s at 10 m", kConstantStation, constant_waves(1.0, 8.0, 0.0)},
        {"2.5 m, 12 s at 4 m, steps of 1 hour", "WAVEID: 1 4.0 0 beach.wav\nDT: 1\n",
         constant_waves(2.5, 12.0, 0.0)},
        {"a dated series of varying heights and periods", kDatedStation,
         three_days_of_waves([](int k, double& h, double& t, double& dir) {
             h = 0.5 + 0.1 * k;
             t = 5.0 + 0.25 * k;
             dir = 0.0;
         })},
    };
    for (const Release release : {Release::V1, Release::Full}) {
        for (const Row& r : rows) {
            SCOPED_TRACE(std::string(name_of(release)) + ": " + r.what);
            testing::ScratchDir dir;
            Files files = testing::beach_files(30);
            files["beach.wav"] = r.waves;
            const auto run = testing::run_case(
                driver_config(30, "SIMDATE: 20000103\nDTSAVE: 12\n" + r.config, {"WAVEID"}),
                with_control(files, release), release);
            ASSERT_EQ(run.exit_code, 0) << run.console;
            const std::string print = read_file("beach.prt");
            for (double y : table_after(print, kFinal, 30, 11)) EXPECT_EQ(y, 100.0);
            const auto transport = table_after(print, kLastTransport, 31, 7);
            ASSERT_EQ(transport.size(), 31u);
            for (double q : transport) EXPECT_EQ(q, 0.0);
            EXPECT_EQ(total_volume_change(print), 0.0);
            const auto shorelines = result_records("beach.slo");
            ASSERT_EQ(shorelines.size(), 5u);  // the first step and four save steps
            for (const auto& rec : shorelines) {
                for (double y : rec.values) EXPECT_EQ(y, 100.0) << rec.date;
            }
            for (const char* file : {"beach.qtr", "beach.mqn", "beach.mql", "beach.mqr", "beach.vcc"}) {
                for (const auto& rec : result_records(file)) {
                    for (double v : rec.values) EXPECT_EQ(v, 0.0) << file << " " << rec.date;
                }
            }
        }
    }
}

// The transport of every wall of a straight beach is the same, so no cell
// gains or loses sand; waves from the mirrored direction carry the mirrored
// transport.
TEST(LoopPhysics, UniformObliqueWavesKeepAStraightShorelineStraight) {
    struct Row {
        const char* what;
        double direction;  // sign of the transport
        std::string waves;
        std::string station;
    };
    const std::string varying = three_days_of_waves([](int k, double& h, double& t, double& dir) {
        h = 1.0 + 0.05 * k;
        t = 7.0 + 0.1 * k;
        dir = 20.0 - 0.6 * k;
    });
    const Row rows[] = {
        {"20 degrees", 20.0, constant_waves(1.2, 8.0, 20.0), kConstantStation},
        {"-20 degrees", -20.0, constant_waves(1.2, 8.0, -20.0), kConstantStation},
        {"5 degrees", 5.0, constant_waves(0.8, 6.0, 5.0), kConstantStation},
        {"-5 degrees", -5.0, constant_waves(0.8, 6.0, -5.0), kConstantStation},
        {"a dated series turning from 20 to 6 degrees", 1.0, varying, kDatedStation},
    };
    std::vector<double> last_of;  // wall-1 transport of each row
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        testing::ScratchDir dir;
        Files files = testing::beach_files(40);
        files["beach.wav"] = r.waves;
        const auto run =
            testing::run_case(driver_config(40, "SIMDATE: 20000104\nDTSAVE: 12\n" + r.station, {"WAVEID"}), files);
        ASSERT_EQ(run.exit_code, 0) << run.console;
        const std::string print = read_file("beach.prt");
        const auto final_shoreline = table_after(print, kFinal, 40, 11);
        ASSERT_EQ(final_shoreline.size(), 40u);
        for (double y : final_shoreline) EXPECT_EQ(y, 100.0);
        EXPECT_EQ(total_volume_change(print), 0.0);
        const auto transport = table_after(print, kLastTransport, 41, 7);
        ASSERT_EQ(transport.size(), 41u);
        for (double q : transport) EXPECT_EQ(q, transport[0]);
        last_of.push_back(transport[0]);
        for (const auto& rec : result_records("beach.slo")) {
            for (double y : rec.values) EXPECT_EQ(y, 100.0) << rec.date;
        }
        const auto rates = result_records("beach.qtr");
        ASSERT_EQ(rates.size(), 7u);
        for (std::size_t k = 1; k < rates.size(); ++k) {
            EXPECT_GT(rates[k].values[0] * r.direction, 0.0) << rates[k].date;
            for (double q : rates[k].values) EXPECT_EQ(q, rates[k].values[0]) << rates[k].date;
        }
        for (const auto& rec : result_records("beach.mqn")) {
            for (double q : rec.values) EXPECT_EQ(q, rec.values[0]) << rec.date;
        }
    }
    EXPECT_NE(last_of[0], 0.0);
    EXPECT_EQ(last_of[1], -last_of[0]);
    EXPECT_NE(last_of[2], 0.0);
    EXPECT_EQ(last_of[3], -last_of[2]);
}

// A Gaussian bump of amplitude 5 m and width 300 m on a long straight beach.
constexpr int kBumpCells = 121;
constexpr double kBumpHeight = 5.0;
constexpr double kBumpWidth = 300.0;

double bump_at(int i) {
    const double x = (i - (kBumpCells + 1) / 2) * 50.0;
    return 100.0 + kBumpHeight * std::exp(-x * x / (2.0 * kBumpWidth * kBumpWidth));
}

// Ten days of normal waves on the bump; `straight_contour` keeps the offshore
// contour on the x-axis, so that the waves reach every wall normally.
std::string bump_config(bool straight_contour, const std::string& shoreline = "beach.shi") {
    std::string config = driver_config(kBumpCells, "SIMDATE: 20000111\nINIFILE: " + shoreline + "\n", {"INIFILE"});
    if (straight_contour) config += "IREG: 3\nREGFILE: zero.reg\n";
    return config;
}

Files bump_files() {
    return {{"beach.shi", shoreline_file(kBumpCells, bump_at)},
            {"beach.wav", constant_waves(1.0, 8.0, 0.0)},
            {"zero.reg", testing::cell_file(kBumpCells, 0.0)}};
}

// Sand moves only between cells: while the ends of the coast stay where
// they were, the volume change of the run is zero to rounding.  The full
// model spreads the bump symmetrically.  (Release 1.1 smooths rightward
// rates next to walls without rightward transport, and so skews the bump
// toward the left; only its volume is checked here.)
TEST(LoopPhysics, ABumpSpreadsWithoutLosingSand) {
    const double bump_volume = kBumpHeight * kBumpWidth * std::sqrt(2.0 * std::acos(-1.0)) * (8.0 + 1.5);
    for (const Release release : {Release::V1, Release::Full}) {
        for (const bool straight_contour : {false, true}) {
            SCOPED_TRACE(std::string(name_of(release)) +
                         (straight_contour ? ", offshore contour on the x-axis" : ", offshore contour drawn"));
            testing::ScratchDir dir;
            const auto run = testing::run_case(bump_config(straight_contour), with_control(bump_files(), release),
                                               release);
            ASSERT_EQ(run.exit_code, 0) << run.console;
            const std::string print = read_file("beach.prt");
            const auto y = table_after(print, kFinal, kBumpCells, 11);
            ASSERT_EQ(y.size(), static_cast<std::size_t>(kBumpCells));
            for (int i = 0; i < 5; ++i) {
                EXPECT_EQ(y[i], 100.0) << "cell " << i + 1;
                EXPECT_EQ(y[kBumpCells - 1 - i], 100.0) << "cell " << kBumpCells - i;
            }
            const int middle = (kBumpCells + 1) / 2;
            EXPECT_LT(*std::max_element(y.begin(), y.end()), bump_at(middle) - 0.2);  // the bump has spread
            EXPECT_LT(std::fabs(total_volume_change(print)), 1.0e-5 * bump_volume);
            if (release == Release::Full) {
                for (int k = 1; k < middle; ++k) {
                    EXPECT_EQ(y[middle - 1 - k], y[middle - 1 + k]) << "cells " << middle - k << ", " << middle + k;
                }
            }
        }
    }
}

// With the offshore contour on the x-axis the model is the diffusion
// equation dy/dt = e d2y/dx2, e = k / (DCLOS + BERMHT), where the transport
// of a shoreline tilted by a small slope s is -k s.  A run on a tilted beach
// measures k; a Gaussian bump then keeps its shape and widens as
// sigma^2 = sigma0^2 + 2 e t.
TEST(LoopPhysics, ABumpDecaysAsTheDiffusionEquationSays) {
    testing::ScratchDir dir;
    Files files = with_control(bump_files(), Release::Full);
    const double slope = 0.005;
    files["tilted.shi"] = shoreline_file(kBumpCells, [&](int i) { return 100.0 + slope * 50.0 * i; });
    const auto tilted = testing::run_case(bump_config(true, "tilted.shi"), files, Release::Full);
    ASSERT_EQ(tilted.exit_code, 0) << tilted.console;
    const auto rates = result_records("beach.qtr");
    ASSERT_GE(rates.size(), 2u);
    const double k = -rates.back().values[kBumpCells / 2] / 31557600.0 / slope;  // m3/s per unit slope
    ASSERT_GT(k, 0.0);
    const double e = k / (8.0 + 1.5);

    const auto bump = testing::run_case(bump_config(true), files, Release::Full);
    ASSERT_EQ(bump.exit_code, 0) << bump.console;
    const auto y = table_after(read_file("beach.prt"), kFinal, kBumpCells, 11);
    ASSERT_EQ(y.size(), static_cast<std::size_t>(kBumpCells));
    const double t = 10.0 * 86400.0;
    const double sigma = std::sqrt(kBumpWidth * kBumpWidth + 2.0 * e * t);
    const double peak = kBumpHeight * kBumpWidth / sigma;
    ASSERT_LT(peak, 0.9 * kBumpHeight);  // a decay worth comparing
    for (int i = 1; i <= kBumpCells; ++i) {
        const double x = (i - (kBumpCells + 1) / 2) * 50.0;
        const double expected = 100.0 + peak * std::exp(-x * x / (2.0 * sigma * sigma));
        EXPECT_NEAR(y[i - 1], expected, 0.01 * peak) << "cell " << i;
    }
}

// The same coast in feet: cells of 150 ft, positions, depths and berm in
// feet, wave heights in metres.  Every printed and recorded length, volume
// and rate is the metric one converted.
TEST(LoopPhysics, AFeetRunGivesTheMetricResults) {
    const double ft = 0.3048;
    const double yd3 = 0.9144 * 0.9144 * 0.9144;
    const int n = 30;
    const auto position = [](int i) { return 60.96 + (i >= 13 && i <= 17 ? 3.048 * (3 - std::abs(i - 15)) : 0.0); };
    const std::string waves = constant_waves(1.1, 8.0, 12.0);
    const std::string common = "SIMDATE: 20000104\nDTSAVE: 24\nPRDATE: 20000102\n";

    testing::ScratchDir metric_dir;
    ASSERT_EQ(testing::run_case(driver_config(n, common + "DX: 45.72\nBERMHT: 1.524\nDCLOS: 7.62\n"
                                                           "WAVEID: 1 9.144 0 beach.wav\n",
                                              {"WAVEID"}),
                                {{"beach.shi", shoreline_file(n, position)}, {"beach.wav", waves}})
                  .exit_code,
              0);
    const std::string metric = read_file("beach.prt");
    const auto metric_slo = result_records("beach.slo");
    const auto metric_qtr = result_records("beach.qtr");
    const auto metric_vcc = result_records("beach.vcc");

    testing::ScratchDir feet_dir;
    ASSERT_EQ(testing::run_case(driver_config(n, common + "SHVUNITS: (ft)\nWAVUNITS: (m)\nDX: 150\nBERMHT: 5\n"
                                                           "DCLOS: 25\nWAVEID: 1 30 0 beach.wav\n",
                                              {"WAVEID"}),
                                {{"beach.shi", shoreline_file(n, [&](int i) { return position(i) / ft; })},
                                 {"beach.wav", waves}})
                  .exit_code,
              0);
    const std::string feet = read_file("beach.prt");

    struct Table {
        std::string metric_title, feet_title;
        int count, width, decimals;
        double feet_to_metric;
    };
    const Table tables[] = {
        {kFinal, "CALCULATED FINAL SHORELINE POSITION (FT)", n, 11, 3, ft},
        {"CALCULATED SEAWARDMOST SHORELINE POSITION (M)", "CALCULATED SEAWARDMOST SHORELINE POSITION (FT)", n, 11, 3,
         ft},
        {"CALCULATED LANDWARDMOST SHORELINE POSITION (M)", "CALCULATED LANDWARDMOST SHORELINE POSITION (FT)", n, 11,
         3, ft},
        {kLastTransport, "LONGSHORE TRANSPORT FOR LAST TIME STEP *100 (YARDS3/SE&C)", n + 1, 7, 2, yd3},
        {kNetMean, "MEAN NET ANNUAL TRANSPORT (YARDS3/1000)", n + 1, 7, 0, yd3},
        {"CALCULATED VOLUME CHANGE (M3 PER GRID CELL)", "CALCULATED VOLUME CHANGE (CY PER GRID CELL)", n, 11, 3, yd3},
        {"CALCULATED VOLUME CHANGE (M3 PER LINEAR M)", "CALCULATED VOLUME CHANGE (CY PER LINEAR FT)", n, 11, 3,
         yd3 / ft},
        {"SHORELINE POSITION (M) AFTER", "SHORELINE POSITION (FT) AFTER", n, 11, 3, ft},
    };
    bool moved = false;
    for (const Table& t : tables) {
        SCOPED_TRACE(t.metric_title);
        const auto m = table_after(metric, t.metric_title, t.count, t.width);
        const auto f = table_after(feet, t.feet_title, t.count, t.width);
        ASSERT_EQ(m.size(), static_cast<std::size_t>(t.count));
        ASSERT_EQ(f.size(), m.size());
        for (std::size_t i = 0; i < m.size(); ++i) {
            // Both values carry the rounding of their print.
            double half = 0.5;
            for (int k = 0; k < t.decimals; ++k) half /= 10.0;
            EXPECT_NEAR(f[i] * t.feet_to_metric, m[i], half * (1.0 + t.feet_to_metric) + 1.0e-5 * std::fabs(m[i]))
                << "value " << i + 1;
            moved = moved || (t.decimals > 0 && m[i] != m[0]);
        }
    }
    EXPECT_TRUE(moved);
    EXPECT_NEAR(total_volume_change(feet) * yd3, total_volume_change(metric),
                1.0e-3 * std::fabs(total_volume_change(metric)) + 0.01);

    // The result files: positions in feet, rates per year in cubic yards.
    const auto feet_slo = result_records("beach.slo");
    const auto feet_qtr = result_records("beach.qtr");
    const auto feet_vcc = result_records("beach.vcc");
    ASSERT_EQ(feet_slo.size(), metric_slo.size());
    ASSERT_EQ(feet_qtr.size(), metric_qtr.size());
    for (std::size_t r = 0; r < feet_slo.size(); ++r) {
        EXPECT_EQ(feet_slo[r].date, metric_slo[r].date);
        for (std::size_t i = 0; i < feet_slo[r].values.size(); ++i) {
            EXPECT_NEAR(feet_slo[r].values[i] * ft, metric_slo[r].values[i], 0.005 * (1.0 + ft)) << r << " " << i;
        }
        for (std::size_t i = 0; i < feet_qtr[r].values.size(); ++i) {
            EXPECT_NEAR(feet_qtr[r].values[i] * yd3, metric_qtr[r].values[i],
                        0.5 * (1.0 + yd3) + 1.0e-5 * std::fabs(metric_qtr[r].values[i]))
                << r << " " << i;
        }
        for (std::size_t i = 0; i < feet_vcc[r].values.size(); ++i) {
            EXPECT_NEAR(feet_vcc[r].values[i] * yd3, metric_vcc[r].values[i],
                        0.005 * (1.0 + yd3) + 1.0e-5 * std::fabs(metric_vcc[r].values[i]))
                << r << " " << i;
        }
    }
}

// A fill of 12 m over cells 28 to 32 (5 cells of 50 m, profile height
// 9.5 m): 28,500 m3.  Without waves the fill cells end exactly 12 m seaward;
// under normal waves (offshore contour on the x-axis) the fill spreads and,
// while no sand reaches the ends, the volume stays.  A window that one step
// passes over whole is placed in that step, in both programs.
TEST(LoopPhysics, AFillPlacesItsConfiguredVolume) {
    struct Row {
        const char* what;
        std::string config;
        bool waves;
    };
    const int n = 60;
    const std::string cells = "IBFS: 28\nIBFE: 32\nYADD: 12\n";
    const Row rows[] = {
        {"a date window, 3-hour steps", "SIMDATE: 20000110\nBFDATS: 20000103\nBFDATE: 20000107\n", false},
        {"a date window across a month end, daily steps",
         "DT: 24\nDTSAVE: 48\nSIMDATS: 20000120\nSIMDATE: 20000215\nBFDATS: 20000125\nBFDATE: 20000205\n", false},
        {"steps 10 to 19: the fill acts in 9 steps", "SIMDATE: 20000105\nBFDATS: 10\nBFDATE: 19\n", false},
        {"steps 1 to 2: one step", "BFDATS: 1\nBFDATE: 2\n", false},
        {"a date window under normal waves", "SIMDATE: 20000108\nBFDATS: 20000103\nBFDATE: 20000107\n", true},
        {"steps 10 to 19 under normal waves", "SIMDATE: 20000105\nBFDATS: 10\nBFDATE: 19\n", true},
        // The steps reach 4 and 7 January.
        {"a day that three-day steps pass over",
         "DT: 72\nDTSAVE: 72\nSIMDATE: 20000119\nBFDATS: 20000105\nBFDATE: 20000106\n", false},
        // The steps reach 28 January and 2 February.
        {"two days across a month end that five-day steps pass over",
         "DT: 120\nDTSAVE: 120\nSIMDATS: 20000123\nSIMDATE: 20000212\nBFDATS: 20000131\nBFDATE: 20000202\n", false},
        // The first step reaches 2 January, the end of the window.
        {"the start day in daily steps", "DT: 24\nSIMDATE: 20000105\nBFDATS: 20000101\nBFDATE: 20000102\n", false},
        {"29 February alone", "SIMDATS: 20120227\nSIMDATE: 20120303\nBFDATS: 20120229\nBFDATE: 20120301\n", false},
    };
    const double volume = 12.0 * 5 * 50.0 * (8.0 + 1.5);
    for (const Release release : {Release::V1, Release::Full}) {
        for (const Row& r : rows) {
            SCOPED_TRACE(std::string(r.what) + ", " + name_of(release));
            testing::ScratchDir dir;
            Files files = {{"beach.shi", testing::cell_file(n, 100.0)},
                           {"beach.wav", constant_waves(r.waves ? 1.0 : 0.0, 8.0, 0.0)},
                           {"zero.reg", testing::cell_file(n, 0.0)}};
            const auto run = testing::run_case(
                driver_config(n, r.config + cells + (r.waves ? "IREG: 3\nREGFILE: zero.reg\n" : "")),
                with_control(files, release), release);
            ASSERT_EQ(run.exit_code, 0) << run.console;
            const std::string print = read_file("beach.prt");
            const auto y = table_after(print, kFinal, n, 11);
            ASSERT_EQ(y.size(), static_cast<std::size_t>(n));
            if (!r.waves) {
                for (int i = 1; i <= n; ++i) EXPECT_EQ(y[i - 1], i >= 28 && i <= 32 ? 112.0 : 100.0) << "cell " << i;
                EXPECT_NEAR(total_volume_change(print), volume, 0.5);
            } else {
                // The end cells never move; their neighbours show whether sand
                // has reached the ends.
                EXPECT_EQ(y[1], 100.0);
                EXPECT_EQ(y[n - 2], 100.0);
                EXPECT_LT(y[29], 112.0);
                EXPECT_NEAR(total_volume_change(print), volume, 1.0e-5 * volume);
            }
        }
    }
}

// A bypassing operation of 100 m3 an hour onto cells 28 to 32 of a calm
// beach places its rate for the hours of every step whose date lies in its
// window; a window that one step passes over whole has the hours of its
// days in that step, not the step's, in both programs.
TEST(LoopPhysics, BypassingPlacesItsRateInTheStepsOfItsWindow) {
    struct Row {
        const char* what;
        std::string config;
        double hours;  // of the steps that place sand
    };
    const int n = 60;
    const Row rows[] = {
        {"two days in 3-hour steps", "SIMDATE: 20000105\nBPDATS: 20000102\nBPDATE: 20000104\n", 48.0},
        // The steps reach 4 and 7 January: the second takes the day.
        {"a day that three-day steps pass over",
         "DT: 72\nDTSAVE: 72\nSIMDATE: 20000119\nBPDATS: 20000105\nBPDATE: 20000106\n", 24.0},
        // The first step reaches 2 January, the end of the window.
        {"the start day in daily steps", "DT: 24\nSIMDATE: 20000105\nBPDATS: 20000101\nBPDATE: 20000102\n", 24.0},
        // The steps that reach 4 January: those ending at 72 (midnight),
        // 79.2, 86.4 and 93.6 hours.
        {"a day in steps of 7.2 hours", "DT: 7.2\nDTSAVE: 7.2\nSIMDATE: 20000107\nBPDATS: 20000104\nBPDATE: 20000105\n",
         28.8},
    };
    for (const Release release : {Release::V1, Release::Full}) {
        for (const Row& r : rows) {
            SCOPED_TRACE(std::string(r.what) + ", " + name_of(release));
            testing::ScratchDir dir;
            const Files files = {{"beach.shi", testing::cell_file(n, 100.0)},
                                 {"beach.wav", constant_waves(0.0, 8.0, 0.0)}};
            const auto run = testing::run_case(driver_config(n, r.config + "IBPS: 28\nIBPE: 32\nQBP: 100\n"),
                                               with_control(files, release), release);
            ASSERT_EQ(run.exit_code, 0) << run.console;
            EXPECT_NEAR(total_volume_change(read_file("beach.prt")), 100.0 * r.hours, 0.5);
        }
    }
}

// Reference waves that are already broken and very oblique at their station
// (both pass the steepness cap): every number the run writes is finite.  The
// adaptive time step keeps the explicit scheme stable under these waves.
TEST(LoopPhysics, BrokenObliqueWavesLeaveEveryResultFinite) {
    struct Row {
        const char* what;
        double height, period, depth, direction;
    };
    const Row rows[] = {
        {"4 m, 12 s at 2.5 m, 1.3 rad", 4.0, 12.0, 2.5, 1.3 * 180.0 / std::acos(-1.0)},
        {"-4 m direction mirrored", 4.0, 12.0, 2.5, -1.3 * 180.0 / std::acos(-1.0)},
        {"7.6 m, 6 s at 10 m, 66 degrees", 7.6, 6.0, 10.0, 66.0},
    };
    for (const Release release : {Release::V1, Release::Full}) {
        for (const Row& r : rows) {
            SCOPED_TRACE(std::string(name_of(release)) + ": " + r.what);
            testing::ScratchDir dir;
            // A bump, so that the shoreline angles vary along the coast.
            Files files = {{"beach.shi", shoreline_file(20, [](int i) { return i == 10 ? 104.0 : 100.0; })},
                           {"beach.wav", constant_waves(r.height, r.period, r.direction)}};
            const auto run = testing::run_case(
                driver_config(20, "SIMDATE: 20000103\nDTADAPT: 1\nWAVEID: 1 " + std::to_string(r.depth) + " 0 beach.wav\n",
                              {"WAVEID"}),
                with_control(files, release), release);
            ASSERT_EQ(run.exit_code, 0) << run.console;
            EXPECT_EQ(run.console.find("NaN"), std::string::npos);
            const std::string print = read_file("beach.prt");
            EXPECT_EQ(print.find("NaN"), std::string::npos);
            EXPECT_EQ(print.find("Infinity"), std::string::npos);
            const std::pair<std::string, int> tables[] = {
                {kFinal, 11},
                {kLastTransport, 7},
                {kNetMean, 7},
                {"CALCULATED VOLUME CHANGE (M3 PER GRID CELL)", 11},
                {"BREAKING WAVE HEIGHT", 7},
                {"BREAKING WAVE ANGLE TO X-AXIS", 7},
            };
            for (const auto& [title, width] : tables) {
                const auto values = table_after(print, title, 20, width);
                ASSERT_EQ(values.size(), 20u) << title;
                for (double v : values) EXPECT_TRUE(std::isfinite(v)) << title;
            }
            for (const auto& entry : std::filesystem::directory_iterator(".")) {
                const std::string name = entry.path().filename().string();
                if (!name.starts_with("beach.") || name == "beach.prt" || name == "beach.shi" || name == "beach.wav")
                    continue;
                const auto records = result_records(name);
                EXPECT_FALSE(records.empty()) << name;
                for (const auto& rec : records) {
                    for (double v : rec.values) EXPECT_TRUE(std::isfinite(v)) << name << " " << rec.date;
                }
            }
        }
    }
}

// A transport or a shoreline that is no longer a finite number stops the run
// in the step where it happens, naming the wall or cell and the date, in
// both programs, instead of writing asterisks to the end: a transport
// coefficient far beyond any sand, and a fill that advances its cells beyond
// what their volumes can hold.
TEST(LoopPhysics, ATransportOrShorelineNotFiniteStopsTheRun) {
    struct Row {
        const char* what;
        std::string config;
        double height;  // of the constant waves
        std::string summary;
        std::string first_line;
    };
    const Row rows[] = {
        {"K1 of 1E37", "K1: 1e37\n", 1.0, "ERROR. Transport at wall 1 not finite on 20000101.",
         " ERROR. THE TRANSPORT AT WALL 1 IS NOT A FINITE NUMBER ON 20000101."},
        {"a fill of 3E38 m in calm weather", "BFDATS: 20000101\nBFDATE: 20000102\nIBFS: 5\nIBFE: 6\nYADD: 3e38\n", 0.0,
         "ERROR. Shoreline of cell 5 not finite on 20000101.",
         " ERROR. THE SHORELINE OF CELL 5 IS NOT A FINITE NUMBER ON 20000101."},
    };
    for (const Release release : {Release::V1, Release::Full}) {
        for (const Row& r : rows) {
            SCOPED_TRACE(std::string(name_of(release)) + ": " + r.what);
            testing::ScratchDir dir;
            Files files = {{"beach.shi", testing::cell_file(20, 100.0)},
                           {"beach.wav", constant_waves(r.height, 8.0, 10.0)}};
            const auto run = testing::run_case(driver_config(20, r.config), with_control(files, release), release);
            EXPECT_EQ(run.exit_code, 1) << run.console;
            EXPECT_TRUE(run.console.ends_with(testing::error_line(r.summary))) << run.console;
            EXPECT_EQ(run.console.find("completed"), std::string::npos);
            const std::string print = read_file("beach.prt");
            EXPECT_TRUE(print.ends_with(
                testing::line(r.first_line) +
                testing::line(" PLEASE CHECK THE WAVES, THE TIME STEP AND THE COEFFICIENTS OF YOUR .cfg FILE.") +
                testing::error_line(r.summary)))
                << print.substr(print.size() > 400 ? print.size() - 400 : 0);
            // What was written before the stop holds numbers only.
            for (const char* name : {"beach.slo", "beach.qtr", "beach.vcc"}) {
                const std::string text = read_file(name);
                EXPECT_EQ(text.find('*'), std::string::npos) << name;
                for (const auto& rec : result_records(name)) {
                    for (double v : rec.values) EXPECT_TRUE(std::isfinite(v)) << name << " " << rec.date;
                }
            }
        }
    }
}

}  // namespace
}  // namespace shorvex
