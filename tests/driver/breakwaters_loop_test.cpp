// Detached breakwaters in the time loop: the walls trapped behind a
// breakwater that the shoreline has reached, the pass factor of a groin at a
// breakwater's end, the transmission computed at new wave and water-level
// records with its statistics, the pairing of breakwaters with their
// windows, crest data given in feet, and the transmission-coefficient result
// file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "driver/loop.hpp"
#include "driver/state.hpp"
#include "tests/driver/driver_harness.hpp"
#include "tests/driver/loop_steps.hpp"
#include "tests/driver/structures_beach.hpp"

namespace shorvex {
namespace {

using testing::kBeachCells;

// A breakwater over cells 10..20, 50 m off the shoreline, with the shoreline
// of some of its cells on the breakwater line.  Between the attached
// shoreline and a groin at the breakwater's end, or between two attachments,
// the walls are trapped: closed where the shoreline lies on the line on both
// sides (or on one side, next to the groin), elsewhere reached only by the
// wave the breakwater lets through, at least a tenth of the undiffracted one,
// at angle 0.
TEST(BreakwatersInTheLoop, TrappedWallsBehindAnAttachedShoreline) {
    struct Row {
        const char* what;
        std::string structures;
        std::vector<int> attached;  // cells on the breakwater line
        std::set<int> closed, transmitting;
        float share;                // of the undiffracted height on transmitting walls
    };
    const std::string groin_right = testing::diffracting_groin(21, 150.0);
    const std::string groin_left = testing::diffracting_groin(10, 150.0);
    const Row rows[] = {
        {"groin at the right end", testing::breakwater(10, 21, 150.0, 3.0, "TRANDB: 0.3\n") + groin_right, {14, 15},
         {15}, {16, 17, 18, 19, 20}, 0.3f},
        {"groin at the right end, nothing transmitted",
         testing::breakwater(10, 21, 150.0, 3.0, "TRANDB: 0\n") + groin_right, {14, 15}, {15}, {16, 17, 18, 19, 20},
         0.1f},
        {"groin at the left end", testing::breakwater(10, 21, 150.0, 3.0, "TRANDB: 0.3\n") + groin_left, {15, 16},
         {16}, {11, 12, 13, 14, 15}, 0.3f},
        {"no groin", testing::breakwater(10, 21, 150.0, 3.0, "TRANDB: 0.3\n"), {13, 14, 17}, {14},
         {15, 16, 17}, 0.3f},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        testing::Realisation real(testing::beach_config(r.structures), testing::beach_files(20.0));
        ASSERT_TRUE(testing::start_loop(real));
        for (const int c : r.attached) a2spd.Y(c) = drv.DBY(c);
        testing::run_to_step(1);
        ASSERT_EQ(a2err.IERR, 0);
        for (const int c : r.attached) EXPECT_EQ(a2spd.LDB(c), -1) << "cell " << c;
        for (int i = 2; i <= kBeachCells; ++i) {
            if (r.closed.contains(i)) {
                EXPECT_EQ(a2spd.ITRAP(i), 1) << "closed wall " << i;
                EXPECT_EQ(drv.HBTOT(i), 0.0f) << "closed wall " << i;
                EXPECT_EQ(drv.ZBTOT(i), 0.0f) << "closed wall " << i;
            } else if (r.transmitting.contains(i)) {
                EXPECT_EQ(a2spd.ITRAP(i), 1) << "transmitting wall " << i;
                EXPECT_FLOAT_EQ(drv.HBTOT(i), r.share * drv.HBR(i)) << "transmitting wall " << i;
                EXPECT_EQ(drv.ZBTOT(i), 0.0f) << "transmitting wall " << i;
            } else {
                EXPECT_EQ(a2spd.ITRAP(i), 0) << "wall " << i;
            }
        }
    }
}

// A diffracting groin whose tip, 40 m out, lets sand round it; at the end
// of a breakwater the sand that passes round the tip goes into the
// breakwater's lee instead of along the beach, so the groin's pass factor
// keeps only what passes through it (nothing, for an impermeable groin).
// At a breakwater's first end that holds for transport towards higher
// cells only where the groin's tip is the breakwater line of that cell.
TEST(BreakwatersInTheLoop, GroinAtABreakwaterEndPassesNothingRoundItsTip) {
    struct Row {
        const char* what;
        std::string structures;
        double degrees;
        bool passes;
    };
    const std::string level = testing::breakwater(10, 21, 140.0, 3.0, "TRANDB: 0.3\n");
    const std::string sloped = "DBI1: 10\nDBY1: 140\nDBDEP1: 3\nDBI2: 21\nDBY2: 160\nDBDEP2: 3\nTRANDB: 0.3\n";
    // The groin's up-drift side faces the open beach in every row.
    const Row rows[] = {
        {"no breakwater", testing::diffracting_groin(21, 140.0), 20.0, true},
        {"no breakwater, waves from the right", testing::diffracting_groin(21, 140.0), -20.0, true},
        {"second end, waves from the right", level + testing::diffracting_groin(21, 140.0), -20.0, false},
        {"first end", level + testing::diffracting_groin(10, 140.0), 20.0, false},
        {"first end of a sloping breakwater", sloped + testing::diffracting_groin(10, 140.0), 20.0, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        testing::Realisation real(testing::beach_config(r.structures), testing::beach_files(r.degrees));
        ASSERT_TRUE(testing::start_loop(real));
        testing::run_to_step(1);
        ASSERT_EQ(a2spd.NGR, 1);
        EXPECT_EQ(drv.LDG(a2spd.IXGR(1)), 1);
        EXPECT_EQ(drv.QNX(1) > 0.0f, r.degrees > 0.0);
        if (r.passes) {
            EXPECT_GT(drv.PBG(1), 0.05f);
        } else {
            EXPECT_EQ(drv.PBG(1), 0.0f);
        }
    }
}

// A day of hourly steps on the beach with one breakwater over cells 15..26
// whose transmission is computed by the crest-width method: waves every six
// hours, water levels every four, the crest at the still-water line.  Its
// window is window 2 (tips -1, 15, 27, -2).
constexpr int kWindow = 2;

std::string computed_transmission_config(const std::string& more = "") {
    return testing::driver_config(kBeachCells,
                                  "DX: 20\nDT: 1\nWAVEID: 1 10.0 5 beach.wav\nWLFILE: 7 beach.wl\n" +
                                      testing::breakwater(15, 27, 150.0, 3.0, "KTMETDB: 2\nHDB: 3\nBDB: 4\nSSDB: 0.5\n") +
                                      more,
                                  {"WAVEID", "DT"});
}

// Dated records, one per item of `values` (blank-separated), every `hours`
// hours from the start of 1 January 2000; each record holds `per_record`
// items.
std::string dated_records(int hours, const std::string& values, int per_record = 1) {
    std::istringstream in(values);
    std::string out;
    std::string item;
    for (int hour = 0; in >> item; hour += hours) {
        char stamp[24];
        std::snprintf(stamp, sizeof stamp, "%d %02d00", 20000101 + hour / 24, hour % 24);
        out += stamp;
        for (int n = 0; n < per_record; ++n) {
            if (n > 0) in >> item;
            out += " " + item;
        }
        out += "\n";
    }
    return out;
}

// Waves every six hours (heights, periods and directions, three to a
// record) and water levels every four.
testing::Files computed_transmission_files(
    const std::string& levels = "0.0 0.4 -0.4 0.2 -0.2 0.6 0.0",
    const std::string& waves = "1.0 8.0 10.0 1.2 8.0 10.0 1.4 8.0 10.0 1.6 8.0 10.0 1.0 8.0 10.0") {
    testing::Files files = testing::beach_files(20.0);
    files["beach.wav"] = dated_records(6, waves, 3);
    files["beach.wl"] = dated_records(4, levels);
    return files;
}

// The transmission is computed again at every step that begins a wave
// record (every six steps) or a water-level record (every four), and only
// there: a value planted in the breakwater's window after a step survives
// the steps in between.
TEST(BreakwatersInTheLoop, TransmissionAtNewWaveAndWaterLevelRecords) {
    testing::Realisation real(computed_transmission_config(), computed_transmission_files());
    ASSERT_TRUE(testing::start_loop(real));
    ASSERT_EQ(drv.NWAVESTEP, 6);
    ASSERT_EQ(a2dwl.NWLSTEP, 4);
    constexpr r32 planted = 0.123f;
    std::vector<int> evaluated;
    testing::run_each_step(24, [&] {
        if (a2spd.TRANDB(kWindow) != planted) evaluated.push_back(drv.NS);
        a2spd.TRANDB(kWindow) = planted;
    });
    const std::vector<int> expected = {1, 5, 7, 9, 13, 17, 19, 21};
    EXPECT_EQ(evaluated, expected);
    EXPECT_EQ(drv.NTRANSEVAL, 24);
}

// The number after `label` on the print-file line that begins with it; NaN
// when there is no such line.
float value_after(const std::string& print, const std::string& label) {
    const std::size_t at = print.find("\n" + label);
    if (at == std::string::npos) return std::numeric_limits<float>::quiet_NaN();
    return std::stof(print.substr(at + 1 + label.size()));
}

// The run report gives the mean of the coefficient over the steps with
// waves (calm steps are not counted), and its extremes over the steps where
// it was computed; the extremes start from 2.0 and 0.0, so after the first
// evaluation both are that coefficient.
TEST(BreakwatersInTheLoop, TransmissionStatisticsInTheRunReport) {
    {
        testing::Realisation first(computed_transmission_config(), computed_transmission_files());
        ASSERT_TRUE(testing::start_loop(first));
        testing::run_to_step(1);
        EXPECT_EQ(drv.DBKTMIN(1), a2spd.TRANDB(kWindow));
        EXPECT_EQ(drv.DBKTMAX(1), a2spd.TRANDB(kWindow));
    }
    // The second wave record, steps 7 to 12, is calm.
    testing::Realisation real(
        computed_transmission_config(),
        computed_transmission_files("0.0 0.4 -0.4 0.2 -0.2 0.6 0.0",
                                    "1.0 8.0 10.0 0.0 8.0 10.0 1.4 8.0 10.0 1.6 8.0 10.0 1.0 8.0 10.0"));
    ASSERT_TRUE(testing::start_loop(real));
    std::vector<float> kt;
    testing::run_each_step(24, [&] {
        if (drv.NTRANSEVAL > static_cast<i32>(kt.size())) kt.push_back(a2spd.TRANDB(kWindow));
    });
    ASSERT_EQ(kt.size(), 18u);
    double sum = 0.0;
    for (const float v : kt) sum += v;
    const float lowest = *std::min_element(kt.begin(), kt.end());
    const float highest = *std::max_element(kt.begin(), kt.end());
    EXPECT_LT(lowest, highest);
    {
        testing::ConsoleCapture quiet;
        run_statistics();
    }
    const std::string print = real.print();
    EXPECT_NE(print.find(testing::line(" DETACHED BREAKWATER KT STATISTICS: ")), std::string::npos);
    EXPECT_NEAR(value_after(print, "  AVG KT VALUE(S)  = "), sum / 18.0, 1e-5);
    EXPECT_FLOAT_EQ(value_after(print, "  MAX KT VALUE(S)  = "), highest);
    EXPECT_FLOAT_EQ(value_after(print, "  MIN KT VALUE(S)  = "), lowest);
}

// Breakwaters take their windows in order, past the open windows between
// them: a high crest blocks all but the method's least transmission, a deep
// one lets through its most, and each lands in its own breakwater's window.
TEST(BreakwatersInTheLoop, EachBreakwaterInItsOwnWindow) {
    // Tips -1, 8, 13, 25, 30, -2: windows 1, 3 and 5 open, 2 and 4 the
    // breakwaters.
    const std::string high = "KTMETDB: 2\nHDB: 6\nBDB: 4\nSSDB: 0.5\n";
    const std::string deep = "KTMETDB: 2\nHDB: 0.5\nBDB: 4\nSSDB: 0.5\n";
    struct Row {
        const char* what;
        std::string first, second;
        float kt1, kt2;
    };
    const Row rows[] = {{"high, then deep", high, deep, 0.075f, 0.8f}, {"deep, then high", deep, high, 0.8f, 0.075f}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        testing::Realisation real(
            testing::driver_config(kBeachCells, "DX: 20\nDT: 1\nWAVEID: 1 10.0 5 beach.wav\nWLFILE: 7 beach.wl\n" +
                                                    testing::breakwater(8, 13, 150.0, 3.0, r.first) +
                                                    testing::breakwater(25, 30, 150.0, 3.0, r.second),
                                   {"WAVEID", "DT"}),
            computed_transmission_files());
        ASSERT_TRUE(testing::start_loop(real));
        ASSERT_EQ(drv.in.NEW, 5);
        testing::run_to_step(1);
        const auto& TRANDB = a2spd.TRANDB;
        EXPECT_EQ(TRANDB(1), 1.0f);
        EXPECT_FLOAT_EQ(TRANDB(2), r.kt1);
        EXPECT_EQ(TRANDB(3), 1.0f);
        EXPECT_FLOAT_EQ(TRANDB(4), r.kt2);
        EXPECT_EQ(TRANDB(5), 1.0f);
        EXPECT_FLOAT_EQ(drv.DBKTMAX(1), r.kt1);
        EXPECT_FLOAT_EQ(drv.DBKTMIN(2), r.kt2);
    }
}

// One breakwater whose transmission goes through and over its crest, given
// once in metres and once in feet: crest height, crest width and stone size
// take the same unit as the depths, so both runs compute the same
// coefficients and build the same cross-section.
TEST(BreakwatersInTheLoop, CrestDataInFeet) {
    const double ft = 0.3048;
    std::vector<float> kt[2];
    float area[2] = {0.0f, 0.0f};
    for (const int feet : {0, 1}) {
        SCOPED_TRACE(feet ? "feet" : "metres");
        // A length of `x` feet in the run's unit.
        const auto L = [&](double x) { return std::to_string(feet ? x : x * ft); };
        const std::string config = testing::driver_config(
            kBeachCells,
            std::string(feet ? "SHVUNITS: (ft)\n" : "") + "WAVUNITS: (m)\nDX: " + L(100) + "\nBERMHT: " + L(5) +
                "\nDCLOS: " + L(25) + "\nDT: 1\nWAVEID: 1 " + L(30) + " 5 beach.wav\nWLFILE: 7 beach.wl\n" +
                testing::breakwater(15, 27, 600.0 * (feet ? 1.0 : ft), 10.0 * (feet ? 1.0 : ft),
                                    "KTMETDB: 3\nD50DB: " + L(2) + "\nHDB: " + L(10) + "\nBDB: " + L(12) +
                                        "\nSSDB: 0.5\nSHSDB: 0.5\n"),
            {"WAVEID", "DT"});
        testing::Files files = computed_transmission_files(L(0) + " " + L(1) + " " + L(-1) + " " + L(0.5) + " " +
                                                           L(-0.5) + " " + L(1.5) + " " + L(0));
        files["beach.shi"] = testing::cell_file(kBeachCells, feet ? 300.0 : 300.0 * ft);
        testing::Realisation real(config, files);
        ASSERT_TRUE(testing::start_loop(real));
        area[feet] = drv.DBAREA(1);
        testing::run_each_step(24, [&] { kt[feet].push_back(a2spd.TRANDB(kWindow)); });
    }
    EXPECT_NEAR(area[1], area[0], 1e-5f * area[0]);
    ASSERT_EQ(kt[0].size(), 24u);
    ASSERT_EQ(kt[1].size(), 24u);
    for (std::size_t k = 0; k < kt[0].size(); ++k) {
        EXPECT_NEAR(kt[1][k], kt[0][k], 1e-5f) << "step " << k + 1;
        EXPECT_GT(kt[0][k], 0.0f);
        EXPECT_LT(kt[0][k], 1.0f);
    }
    EXPECT_NE(*std::min_element(kt[0].begin(), kt[0].end()), *std::max_element(kt[0].begin(), kt[0].end()));
}

// The records of a result file after its header: the date and the values.
struct ResultRecord {
    i32 date = 0;
    std::vector<double> values;
};
std::vector<ResultRecord> result_records(const std::string& text, std::string& header) {
    std::istringstream in(text);
    std::getline(in, header);
    std::vector<ResultRecord> records;
    for (std::string line; std::getline(in, line);) {
        ResultRecord r;
        r.date = std::stoi(line.substr(0, 8));
        std::istringstream values(line.substr(8));
        for (double v; values >> v;) r.values.push_back(v);
        records.push_back(r);
    }
    return records;
}

// The full model writes the transmission of every wave window to its ktv
// file: at the first step the values the window set-up left (0.5 for a
// breakwater whose coefficient is to be computed), then at every save the
// coefficient in force, which under steady normal waves and a steady water
// level is the one of the run report.  Release 1.1 has no such file.  Given
// coefficients have no statistics in the report.
TEST(BreakwatersInTheLoop, TransmissionResultFile) {
    struct Row {
        const char* what;
        std::string transmission;
        Release release;
        double first;  // the breakwater's window in the first record
    };
    const Row rows[] = {
        {"computed", "KTMETDB: 2\nHDB: 3\nBDB: 4\nSSDB: 0.5\n", Release::Full, 0.5},
        {"given", "TRANDB: 0.3\n", Release::Full, 0.3},
        {"release 1.1", "KTMETDB: 2\nHDB: 3\nBDB: 4\nSSDB: 0.5\n", Release::V1, 0.5},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        testing::ScratchDir dir;
        testing::Files files = testing::beach_files(0.0);
        files["beach.wl"] = dated_records(3, "0 0 0 0 0 0 0 0 0");
        files["case.cntmcxsh"] = "WAVE_PDF 1\nTURNOFF_MONTECARLO T\n";
        const auto run = testing::run_case(
            testing::beach_config("DTSAVE: 6\nWLFILE: 9 beach.wl\n" + testing::breakwater(15, 27, 150.0, 3.0, r.transmission)),
            files, r.release);
        ASSERT_EQ(run.exit_code, 0) << run.console;
        const std::string print = testing::read_file("beach.prt");
        const bool computed = r.transmission.starts_with("KTMETDB");
        EXPECT_EQ(print.find(testing::line(" DETACHED BREAKWATER KT STATISTICS: ")) != std::string::npos, computed);
        if (r.release == Release::V1) {
            EXPECT_FALSE(testing::file_exists_here("beach.ktv"));
            continue;
        }
        const float kt = computed ? value_after(print, "  MAX KT VALUE(S)  = ") : 0.3f;
        if (computed) {
            EXPECT_EQ(value_after(print, "  MIN KT VALUE(S)  = "), kt);
        }
        std::string header;
        const auto records = result_records(testing::read_file("beach.ktv"), header);
        EXPECT_EQ(header, " Transmission coefficient Kt");
        ASSERT_EQ(records.size(), 5u);
        for (std::size_t k = 0; k < records.size(); ++k) {
            SCOPED_TRACE(::testing::Message() << "record " << k + 1);
            EXPECT_EQ(records[k].date, k < 4 ? 20000101 : 20000102);
            ASSERT_EQ(records[k].values.size(), 3u);
            EXPECT_EQ(records[k].values[0], 1.0);
            EXPECT_NEAR(records[k].values[1], k == 0 ? r.first : kt, 0.0005);
            EXPECT_EQ(records[k].values[2], 1.0);
        }
    }
}

}  // namespace
}  // namespace shorvex
