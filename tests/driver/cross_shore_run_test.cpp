// Cross-shore transport and sea-level rise in whole runs of the full model:
// the retreat of a straight beach under a rising sea, the sand balance of the
// cross-shore flux, finite results for extreme inputs, and the full model
// with its extension switched off against release 1.1.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "driver/loop.hpp"
#include "driver/state.hpp"
#include "extension/extension.hpp"
#include "state/extension.hpp"
#include "state/groups.hpp"
#include "tests/driver/full_model_support.hpp"

namespace shorvex {
namespace {

using testing::Block;
using testing::driver_config;
using testing::Files;

std::vector<Block> blocks_of(const std::string& name) { return testing::result_blocks(testing::read_file(name)); }

// The values of the last record of a result file.
std::vector<double> last_record(const std::string& name) {
    const auto blocks = blocks_of(name);
    EXPECT_FALSE(blocks.empty()) << name;
    if (blocks.empty() || blocks.back().lines.empty()) return {};
    return testing::record_values(blocks.back().lines.back());
}

// The final shoreline of the print file.
std::vector<double> final_shoreline(const std::string& print, int n) {
    const std::string title = " CALCULATED FINAL SHORELINE POSITION (M)\n";
    const std::size_t at = print.find(title);
    EXPECT_NE(at, std::string::npos);
    if (at == std::string::npos) return std::vector<double>(static_cast<std::size_t>(n), 0.0);
    const std::size_t table = static_cast<std::size_t>(11 * n + n / 10 + 1);
    std::vector<double> y = testing::numbers(print.substr(at + title.size(), table));
    y.resize(static_cast<std::size_t>(n));
    return y;
}

// A year of 365 days (2001) in 12-hour steps with one save at its end.
std::string year_config(int n, const std::string& extra = "") {
    return driver_config(n, "SIMDATS: 20010101\nSIMDATE: 20020101\nDT: 12\nDTSAVE: 8760\n" + extra);
}

// Cross-shore switches of every wall off: sea-level rise alone.
std::string all_walls_off(int n) {
    std::string text;
    for (int i = 1; i <= n + 1; ++i) text += "0\n";
    return text;
}

// A straight beach under normal waves and a rising sea retreats as one, by
// the relative rise over the beach-face slope (a Bruun-type rule): 3 mm a
// year on a slope of 0.01 is 0.3 m in a year of 31,536,000 s.  No
// longshore transport arises.
TEST(SeaLevelRise, AStraightBeachRetreatsByTheRiseOverTheSlope) {
    const int n = 20;
    struct Row {
        const char* what;
        std::string control;
        double retreat;  // m over the year
        double within;   // relative tolerance; 0: the rounding of the files
    };
    // With the berm lowered by the rise, the profile that retreats is lower:
    // a rate r over the slope s on a profile 9.5 m high that has lost r t of
    // its berm retreats at r 9.5 / (s (9.5 - r t)), 950 ln(9.5 / (9.5 - r T))
    // metres in a year on a slope of 0.01; once the 1.5 m berm is gone the
    // profile keeps its 8 m below the water line.
    const double berm_gone = 950.0 * std::log(9.5 / 8.0) + 1.5 * 9.5 / 8.0 / 0.01;
    const Row rows[] = {
        {"3 mm a year on 0.01", "SLR_RATE 3\n", 0.3, 0.0},
        {"rise and subsidence", "SLR_RATE 2\nSUBSIDENCE_RATE 1\n", 0.3, 0.0},
        {"a steeper face", "SLR_RATE 3\nBEACHFACE_SLOPE 0.02\n", 0.15, 0.0},
        {"twice the rise", "SLR_RATE 6\n", 0.6, 0.0},
        {"land rising as fast as the sea", "SLR_RATE 3\nSUBSIDENCE_RATE -3\n", 0.0, 0.0},
        {"the berm lowered by a metre", "SLR_RATE 1000\nCHANGE_BERMHEIGHT_BY_SLR T\n",
         950.0 * std::log(9.5 / 8.5), 2e-4},
        {"the berm gone by mid-year", "SLR_RATE 3000\nCHANGE_BERMHEIGHT_BY_SLR T\n", berm_gone, 2e-4},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        testing::ScratchDir dir;
        Files files = testing::beach_files(n);
        files["icrosstran_x.dat"] = all_walls_off(n);
        const auto run = testing::run_full(
            year_config(n), files,
            "TURNOFF_MONTECARLO T\nINCLUDE_XSHORE_SED T\nCROSS-SHORE_DOMAIN_VARYING T\n" + r.control);
        ASSERT_EQ(run.exit_code, 0) << run.console;
        // Volume change per cell: width 50 m, profile 8 + 1.5 m high.
        const std::vector<double> vcc = last_record("beach.vcc");
        ASSERT_EQ(vcc.size(), static_cast<std::size_t>(n));
        const double volume = -50.0 * 9.5 * r.retreat;
        const double tolerance = r.within > 0.0 ? r.within * std::fabs(volume) : 0.0011;
        for (int i = 1; i <= n; ++i) EXPECT_NEAR(vcc[i - 1], volume, tolerance) << "cell " << i;
        // The longshore rates stay at round-off (the single-precision
        // offshore contour of a shoreline that moves as one), far below a
        // cubic metre a year.
        for (const char* name : {"beach.qtr", "beach.mqn"}) {
            for (double q : last_record(name)) EXPECT_LT(std::fabs(q), 1.0) << name;
        }
        for (double f : last_record("beach.xsh")) EXPECT_EQ(f, 0.0);
        for (double y : final_shoreline(testing::read_file("beach.prt"), n)) {
            EXPECT_NEAR(y, 100.0 - r.retreat, std::max(0.0005, r.within * r.retreat));
        }
    }
}

// The sea rises in calm weather too: the rise of steps that run no transport
// step is carried to the next one that does, and the rise of the calm steps
// that end a run is taken at its last step, so that over two years of
// 365 days 10 mm a year on a beach-face slope of 0.02 retreats 1.0 m
// whatever the share of calm steps and wherever they lie, in every
// realisation of a run of several.  Three-hour steps of normal waves of 1 m,
// some records calm (no height).  A record written at a calm step shows the
// shoreline without the rise of the calm steps before it.
TEST(SeaLevelRise, CalmStepsRetreatAsTheOthersDo) {
    const int n = 20;
    const std::string rise = "SLR_RATE 10\nBEACHFACE_SLOPE 0.02\n";
    struct Row {
        const char* what;
        std::function<bool(int)> calm;  // record k = 0, 1, ... of the two years
        std::string control;
        double retreat;
        double within;  // relative tolerance
        // The retreat that the last .slo record (the start of the last
        // step) shows; below 0: not checked.
        double last_record_retreat = -1.0;
        int realisations = 1;
    };
    const int records = 730 * 8;
    const auto second_year = [](int k) { return k >= 365 * 8; };
    // With the berm lowered by the rise: 500 mm a year lowers it by 1 m in the
    // two years (see AStraightBeachRetreatsByTheRiseOverTheSlope).
    const Row rows[] = {
        {"no calm record", [](int) { return false; }, rise, 1.0, 1e-9},
        {"every other record calm", [](int k) { return k % 2 == 0; }, rise, 1.0, 1e-9},
        {"the first year calm", [](int k) { return k < 365 * 8; }, rise, 1.0, 1e-9},
        {"every other record calm, the berm lowered by a metre", [](int k) { return k % 2 == 0; },
         "SLR_RATE 500\nCHANGE_BERMHEIGHT_BY_SLR T\n", 950.0 * std::log(9.5 / 8.5), 2e-4},
        {"the second year calm", second_year, rise, 1.0, 1e-9, 0.5},
        {"every record calm", [](int) { return true; }, rise, 1.0, 1e-9, 0.0},
        {"the second year calm, two realisations", second_year,
         rise + "RUN_MONTECARLO_BEACHFILL T\nNRUNS_MONTECARLO 2\n", 1.0, 1e-9, 0.5, 2},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        testing::ScratchDir dir;
        std::string waves;
        for (int k = 0; k < records; ++k) {
            const int day = k / 8;
            const int date = day < 365 ? 20010000 : 20020000;
            // The day of the year as month and day of a year of 365 days.
            static const int month_days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
            int d = day % 365, m = 0;
            while (d >= month_days[m]) d -= month_days[m++];
            char record[48];
            std::snprintf(record, sizeof record, "%08d %02d00 %g 8 0\n", date + (m + 1) * 100 + d + 1, 3 * (k % 8),
                          r.calm(k) ? 0.0 : 1.0);
            waves += record;
        }
        Files files = {{"beach.shi", testing::cell_file(n, 100.0)}, {"beach.wav", waves}};
        files["icrosstran_x.dat"] = all_walls_off(n);
        const auto run = testing::run_full(
            driver_config(n, "SIMDATS: 20010101\nSIMDATE: 20030101\nDT: 3\nDTSAVE: 17520\nWAVEID: 1 10.0 " +
                                 std::to_string(records) + " beach.wav\n",
                          {"WAVEID"}),
            files, "TURNOFF_MONTECARLO T\nINCLUDE_XSHORE_SED T\nCROSS-SHORE_DOMAIN_VARYING T\n" + r.control);
        ASSERT_EQ(run.exit_code, 0) << run.console;
        // The volume change of the last record of every realisation.
        const auto vcc = blocks_of("beach.vcc");
        ASSERT_EQ(vcc.size(), static_cast<std::size_t>(r.realisations));
        const double volume = -50.0 * 9.5 * r.retreat;
        for (const Block& b : vcc) {
            const std::vector<double> last = testing::record_values(b.lines.back());
            ASSERT_EQ(last.size(), static_cast<std::size_t>(n));
            for (int i = 1; i <= n; ++i) EXPECT_NEAR(last[i - 1], volume, r.within * std::fabs(volume) + 0.0011) << i;
        }
        const double tolerance = std::max(0.0005, r.within * r.retreat);
        for (double y : final_shoreline(testing::read_file("beach.prt"), n)) EXPECT_NEAR(y, 100.0 - r.retreat, tolerance);
        if (r.realisations > 1) {
            const auto finals = testing::shoreline_blocks(testing::read_file("finalshoreline.dat"));
            ASSERT_EQ(finals.size(), static_cast<std::size_t>(r.realisations));
            for (const Block& b : finals) {
                for (double y : testing::block_values(b)) EXPECT_NEAR(y, 100.0 - r.retreat, tolerance) << b.header;
            }
        }
        if (r.last_record_retreat >= 0.0) {
            for (double y : last_record("beach.slo")) EXPECT_NEAR(y, 100.0 - r.last_record_retreat, 0.0005);
        }
    }
}

// Sea-level rise and subsidence act only in the transport step with
// cross-shore transport: a rate given without it is announced as doing
// nothing, on the console and in the print file, and the run goes on.
TEST(SeaLevelRise, ARateWithoutCrossShoreTransportIsAnnounced) {
    const std::string first = " WARNING. SEA-LEVEL RISE (SLR_RATE, SUBSIDENCE_RATE) ACTS ONLY WITH";
    const std::string second = " INCLUDE_XSHORE_SED T IN THE CONTROL FILE: IT MOVES NO SHORELINE IN THIS RUN.";
    struct Row {
        const char* control;
        bool warned;
    };
    const Row rows[] = {
        {"SLR_RATE 10\n", true},
        {"SUBSIDENCE_RATE 2\n", true},
        {"SLR_RATE 3\nSUBSIDENCE_RATE -3\n", true},  // no net rise, but both rates are ignored
        {"INCLUDE_XSHORE_SED T\nSLR_RATE 10\n", false},
        {"", false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.control);
        testing::ScratchDir dir;
        const auto run = testing::run_full(driver_config(20), testing::beach_files(20),
                                           std::string("TURNOFF_MONTECARLO T\n") + r.control);
        ASSERT_EQ(run.exit_code, 0) << run.console;
        const std::string lines = testing::line(first) + testing::line(second);
        EXPECT_EQ(testing::occurrences(run.console, lines), r.warned ? 1 : 0) << run.console;
        EXPECT_EQ(testing::occurrences(testing::read_file("beach.prt"), lines + "\n"), r.warned ? 1 : 0);
    }
}

// Two wave components in one step (the model runs one; nothing configures
// more) turn the step's rise into retreat once, and a step that runs no
// transport step passes its rise on to the next one that does.
TEST(SeaLevelRise, AStepRetreatsOnceWhateverItsComponents) {
    const int n = 20;
    testing::ScratchDir dir;
    Files files = testing::beach_files(n);
    files["case.cntmcxsh"] = "TURNOFF_MONTECARLO T\nINCLUDE_XSHORE_SED T\nSLR_RATE 10\nBEACHFACE_SLOPE 0.02\n";
    testing::Realisation real(driver_config(n), files, Release::Full);
    {
        testing::ConsoleCapture quiet;
        INPUT_WAVEMAKER_PARAMETERS(EXT_N1, EXT_N2, "case.cntmcxsh");
    }
    ASSERT_TRUE(real.to(testing::Phase::Tables)) << real.console();
    PARAMETERS_SLR_ONSHORE.IXSH_PHI_X.fill(0);  // the rise alone moves the shoreline
    const double step = 0.01 / 31536000.0 * 10800.0 / 0.02;  // the retreat of one 3-hour step
    const auto expect_retreat = [&](double steps) {
        for (int i = 1; i <= n; ++i) EXPECT_NEAR(a2spd.Y(i), 100.0 - steps * step, 1e-12) << "cell " << i;
    };
    // A step of two components that both run the transport step.
    for (drv.IWAVE = 1; drv.IWAVE <= 2; ++drv.IWAVE) transport_call();
    sea_level_rise_of_step();
    expect_retreat(1.0);
    // Two calm steps, then a step of one component.
    sea_level_rise_of_step();
    sea_level_rise_of_step();
    drv.IWAVE = 1;
    transport_call();
    sea_level_rise_of_step();
    expect_retreat(4.0);
}

// With the cross-shore flux acting at every wall of a straight beach under
// normal waves, every cell moves alike, and the sand the flux carries is the
// sand the cells gain: the volume change per metre of shoreline is the
// multiplier (over one minus the porosity) times the flux of the xsh file
// times the time, less the profile height times the sea-level-rise retreat.
TEST(CrossShoreTransport, EveryCellMovesAlikeAndTheFluxBalancesTheVolume) {
    const int n = 20;
    const double year = 365.0 * 86400.0;
    struct Row {
        const char* what;
        std::string control;
        double retreat;  // m over the year from sea-level rise
    };
    const Row rows[] = {
        {"flux alone", "", 0.0},
        {"flux and a rising sea", "SLR_RATE 3\n", 0.3},
        {"a smaller multiplier", "ALPHA_XSHORE 0.25\n", 0.0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        testing::ScratchDir dir;
        const auto run = testing::run_full(
            year_config(n), testing::beach_files(n),
            "TURNOFF_MONTECARLO T\nINCLUDE_XSHORE_SED T\nADD_XSH_LEFTBC T\nADD_XSH_RIGHTBC T\n" + r.control);
        ASSERT_EQ(run.exit_code, 0) << run.console;
        const std::vector<double> flux = last_record("beach.xsh");
        ASSERT_EQ(flux.size(), static_cast<std::size_t>(n + 1));
        for (double f : flux) EXPECT_EQ(f, flux[0]);
        EXPECT_NE(flux[0], 0.0);
        const double alpha = (r.control.empty() || r.control.starts_with("SLR") ? 1.0 : 0.25) / 0.6;
        const double expected = alpha * flux[0] * year / 31557600.0 - 9.5 * r.retreat;
        const std::vector<double> vcx = last_record("beach.vcx");
        ASSERT_EQ(vcx.size(), static_cast<std::size_t>(n));
        for (int i = 1; i <= n; ++i) {
            EXPECT_EQ(vcx[i - 1], vcx[0]) << "cell " << i;
            EXPECT_NEAR(vcx[i - 1], expected, 1e-4 * std::fabs(expected) + 0.001) << "cell " << i;
        }
        // Sand moves across the shore only: the longshore rates stay at
        // round-off, far below a rate of one cubic metre a year.
        for (double q : last_record("beach.qtr")) EXPECT_LT(std::fabs(q), 1.0);
    }
}

// The changing beach-face slope starts from the slope of the control file:
// the first step's slope, from the active-profile width and the shoreline
// the step finds, is the input slope in every cell, with or without a
// regional contour under the shoreline.
TEST(BeachFaceSlope, TheFirstStepKeepsTheInputSlope) {
    const int n = 20;
    std::vector<double> contour;
    for (int i = 1; i <= n; ++i) contour.push_back(3.0 * i);
    for (const bool regional : {false, true}) {
        SCOPED_TRACE(regional ? "regional contour" : "no regional contour");
        testing::ScratchDir dir;
        Files files = testing::salient_files(n);
        files["beach.reg"] = testing::cell_file(contour);
        files["beach.wav"] = "1.0 8.0 10.0\n";
        // A record after every step.
        const std::string config =
            driver_config(n, std::string("DTSAVE: 3\n") + (regional ? "IREG: 1\nREGFILE: beach.reg\n" : ""));
        const auto run = testing::run_full(config, files,
                                           "TURNOFF_MONTECARLO T\nINCLUDE_XSHORE_SED T\nCHANGE_BEACHFACE_SLOPE T\n"
                                           "BEACHFACE_SLOPE 0.02\n");
        ASSERT_EQ(run.exit_code, 0) << run.console;
        const auto blocks = blocks_of("beach.BFslp");
        ASSERT_EQ(blocks.size(), 1u);
        ASSERT_GE(blocks[0].lines.size(), 3u);
        for (std::size_t j : {0u, 1u}) {
            for (double slope : testing::record_values(blocks[0].lines[j])) EXPECT_EQ(slope, 0.02) << "record " << j;
        }
        // Later the slopes follow the moving shoreline.
        EXPECT_NE(blocks[0].lines.back().substr(8), blocks[0].lines[0].substr(8));
    }
}

// The first blank-separated item of a text that reads as a value that is
// not a finite number (NaN, Infinity, inf in any case and with any sign), ""
// when there is none.
std::string not_a_number_item(const std::string& text) {
    std::istringstream in(text);
    for (std::string item; in >> item;) {
        std::string word;
        for (char c : item) {
            if (c != '+' && c != '-') word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        if (word == "nan" || word == "inf" || word == "infinity") return item;
    }
    return "";
}

// After a run: one console line per quantity of the model's state that is
// not a finite number anywhere on the grid.
void report_values_not_finite() {
    const int N = a2spd.NX;
    const auto check = [](const char* what, int first, int last, const auto& value) {
        for (int i = first; i <= last; ++i) {
            if (!std::isfinite(static_cast<double>(value(i)))) {
                std::printf("not finite: %s(%d)\n", what, i);
                return;
            }
        }
    };
    check("Y", 1, N, [](int i) { return a2spd.Y(i); });
    check("QSUM", 1, N + 1, [](int i) { return drv.QSUM(i); });
    check("VOLCCELL", 1, N, [](int i) { return a2spd.VOLCCELL(i); });
    const auto& xs = PARAMETERS_SLR_ONSHORE;
    if (xs.BFSLOPE.allocated()) check("BFSLOPE", 1, N + 1, [&](int i) { return xs.BFSLOPE(i); });
    if (xs.PHIXSHFLUX_ALL.allocated()) {
        check("PHIXSHFLUX_ALL", 1, N + 1, [&](int i) { return xs.PHIXSHFLUX_ALL(i); });
        check("PHIONSHOREX", 1, N + 1, [&](int i) { return xs.PHIONSHOREX(i); });
    }
    check("YCHANGESLR", 1, N, [&](int i) { return xs.YCHANGESLR(i); });
}

// Inputs at the edges of what the set-up accepts, with cross-shore transport
// and sea-level rise on: the run ends normally or with a clear line, and no
// value that is not a finite number reaches the model's state, the console or
// a file.
TEST(CrossShoreTransport, NoValueThatIsNotANumberForAnyAcceptedInput) {
    const std::string on = "TURNOFF_MONTECARLO T\nINCLUDE_XSHORE_SED T\n";
    std::string steep_and_flat;  // slopes per cell from nearly flat to steeper than the friction slope
    for (int i = 1; i <= 21; ++i) steep_and_flat += std::to_string(i % 2 ? 0.0001 * i : 0.05 * i) + "\n";
    struct Row {
        const char* what;
        int n;
        std::string config;  // after the fixture's lines
        std::string control;
        Files extra;
        // 0: a normal end; -1: refused at set-up; -2: refused after start-up; else the cell named by the stop
        int stop;
    };
    const Row rows[] = {
        {"a face a hair steeper than the friction slope", 20, "", on + "BEACHFACE_SLOPE 0.6299999953\n", {}, 0},
        {"a face a hair flatter than the friction slope", 20, "", on + "BEACHFACE_SLOPE 0.6299999952\n", {}, 0},
        {"a face at the friction slope", 20, "", on + "BEACHFACE_SLOPE 0.62999999523162842\n", {}, -1},
        {"the flattest face", 20, "", on + "BEACHFACE_SLOPE 1e-300\nSLR_RATE 3\n", {}, 1},
        {"slopes from flat to steep, changing", 20, "",
         on + "BEACHFACE_SLOPE 999\nCHANGE_BEACHFACE_SLOPE T\nSLR_RATE 30\n", {{"slope_x.dat", steep_and_flat}}, 0},
        {"slopes from flat to steep, fixed", 20, "", on + "BEACHFACE_SLOPE 999\n",
         {{"slope_x.dat", steep_and_flat}}, 0},
        {"a slope file shorter than the grid", 20, "", on + "BEACHFACE_SLOPE 999\n",
         {{"slope_x.dat", "0.01 0.02 0.03\n"}}, -1},
        {"a huge multiplier", 20, "", on + "ALPHA_XSHORE 1e300\n", {}, 2},
        {"a huge rise with the berm lowered", 20, "", on + "SLR_RATE 1e300\nCHANGE_BERMHEIGHT_BY_SLR T\n", {}, 1},
        {"a huge rise, the berm lowered and the slope changing", 20, "",
         on + "SLR_RATE 1e6\nCHANGE_BERMHEIGHT_BY_SLR T\nCHANGE_BEACHFACE_SLOPE T\n", {}, 0},
        {"a huge uplift", 20, "", on + "SUBSIDENCE_RATE -1e300\n", {}, 1},
        {"no berm", 20, "BERMHT: 0\n",
         on + "SLR_RATE 300\nCHANGE_BERMHEIGHT_BY_SLR T\nCHANGE_BEACHFACE_SLOPE T\n", {}, 0},
        {"every cell at its limits", 20, "",
         on + "ADD_XSH_LEFTBC T\nADD_XSH_RIGHTBC T\nCHANGE_BEACHFACE_SLOPE T\nSLR_RATE 3\n", {}, 0},
        {"random waves and fills, oblique, everything on", 20, testing::kFirstDayFill,
         "RUN_MONTECARLO_BEACHFILL T\nSTDRATE_BEACHFILL_WIDTH 0.5\nNRUNS_MONTECARLO 2\nINCLUDE_XSHORE_SED T\n"
         "CHANGE_BEACHFACE_SLOPE T\nCHANGE_BERMHEIGHT_BY_SLR T\nSLR_RATE 30\nMEAN_WAVEHEIGHT 3\nMIN_WAVEHEIGHT 0\n"
         "MAX_WAVEHEIGHT 20\nMEAN_ANGLE 30\nSTD_ANGLE 40\nMAX_WAVEANGLE 80\n",
         {}, 0},
        // Heights below zero are calm waves: a run of them would compute nothing.
        {"random heights from a window below zero", 20, "",
         "INCLUDE_XSHORE_SED T\nMEAN_WAVEHEIGHT -1\nMIN_WAVEHEIGHT -3\nMAX_WAVEHEIGHT -0.5\nWAVE_INTERVAL_MC 3\n",
         {}, -2},
        {"the full grid", 4000, "",
         on + "ADD_XSH_RIGHTBC T\nCHANGE_BEACHFACE_SLOPE T\nSLR_RATE 3\n", {}, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        testing::ScratchDir dir;
        Files files = testing::salient_files(r.n);
        files["beach.wav"] = "2.0 10.0 25.0\n";
        for (const auto& [name, content] : r.extra) files[name] = content;
        const auto run = testing::run_full_then(driver_config(r.n, r.config), files, r.control,
                                                report_values_not_finite);
        const std::string tail = run.console.substr(run.console.size() > 3000 ? run.console.size() - 3000 : 0);
        EXPECT_EQ(run.exit_code, r.stop == 0 ? 0 : 1) << tail;
        if (r.stop == -2) {
            EXPECT_TRUE(run.console.ends_with(
                testing::line(" ERROR: random waves need a MEAN_WAVEHEIGHT above 0 (TURNOFF_MONTECARLO F)") +
                testing::line(" PLEASE GIVE MEAN_WAVEHEIGHT, OR TURNOFF_MONTECARLO T TO READ THE WAVE FILES")))
                << tail;
        } else if (r.stop < 0) {
            // The set-up's own lines on the slopes, the last words of the run.
            const std::size_t error = run.console.rfind("\n  ERROR: ");
            ASSERT_NE(error, std::string::npos);
            EXPECT_NE(run.console.find("beach-face slope", error), std::string::npos) << run.console.substr(error);
            EXPECT_EQ(run.console.find("Time Simulation begins"), std::string::npos);
        }
        if (r.stop > 0) {
            EXPECT_TRUE(run.console.ends_with(
                testing::line(" ERROR: the shoreline of cell " + std::to_string(r.stop) +
                              " moved beyond the range of real numbers") +
                testing::line(" PLEASE CHECK SLR_RATE, SUBSIDENCE_RATE, ALPHA_XSHORE AND BEACHFACE_SLOPE")))
                << run.console.substr(run.console.size() - 300);
        }
        const std::size_t not_finite = run.console.find("not finite");
        EXPECT_EQ(not_finite, std::string::npos)
            << run.console.substr(not_finite == std::string::npos ? 0 : not_finite);
        for (const auto& [name, content] : testing::folder_files()) {
            EXPECT_EQ(not_a_number_item(content), "") << name;
        }
        EXPECT_EQ(not_a_number_item(run.console), "");
    }
}

// Both programs on one case in their own scratch folders.
struct BothReleases {
    testing::DriverRun v1, full;
    Files v1_files, full_files;
};

BothReleases run_both(const std::string& config, const Files& files) {
    BothReleases out;
    {
        testing::ScratchDir dir;
        out.v1 = testing::run_case(config, files, Release::V1);
        out.v1_files = testing::folder_files();
    }
    testing::ScratchDir dir;
    out.full = testing::run_full(config, files, "TURNOFF_MONTECARLO T\n");
    out.full_files = testing::folder_files();
    return out;
}

// The values of every record of a result file, in order.
std::vector<std::vector<double>> records_of(const std::string& text) {
    std::vector<std::vector<double>> out;
    for (const Block& b : testing::result_blocks(text)) {
        for (const std::string& rec : b.lines) out.push_back(testing::record_values(rec));
    }
    return out;
}

// The full model with every extension switch off and release 1.1 run the
// same coast alike where their releases agree (no groins, breakwaters or
// inlets, and no wall whose rate falls below 1.0E-6, where release 1.1
// smooths the rates): the print files differ only in the program's name and
// version, and the result files of release 1.1 hold the full model's values
// with fewer decimals (F14.2 for F14.3 per cell, F16.0 for F16.3 per wall).
TEST(ReleasesAgree, TheFullModelWithItsExtensionOffIsReleaseOneOne) {
    const int n = 30;
    // A salient of 15 m over a straight beach at 100 m, under waves from 20
    // degrees: it spreads, its crest eroding against a seawall at 108 m.
    std::vector<double> y;
    for (int i = 1; i <= n; ++i) y.push_back(100.0 + 15.0 * std::exp(-0.5 * (i - 15.0) * (i - 15.0) / 9.0));
    struct Row {
        const char* what;
        std::string config;
        Files files;
        bool seawall;
    };
    Files salient = testing::beach_files(n);
    salient["beach.shi"] = testing::cell_file(y);
    salient["beach.wav"] = "1.0 8.0 20.0\n";
    Files straight = testing::beach_files(n);
    straight["beach.wav"] = "1.2 9.0 -15.0\n";
    const Row rows[] = {
        {"a straight beach under oblique waves", "SIMDATE: 20000115\n", straight, false},
        {"a salient against a seawall", "SIMDATE: 20000201\nISWBEG: 12\nISWEND: 14\nSWY1: 108\nSWY2: 108\n",
         salient, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        const BothReleases b = run_both(driver_config(n, r.config), r.files);
        ASSERT_EQ(b.v1.exit_code, 0) << b.v1.console;
        ASSERT_EQ(b.full.exit_code, 0) << b.full.console;
        EXPECT_TRUE(b.v1.console.ends_with(testing::line("Model run completed")));
        EXPECT_TRUE(b.full.console.ends_with(testing::line("Shorvex run completed")));

        const auto v1_print = testing::lines_of(b.v1_files.at("beach.prt"));
        const auto full_print = testing::lines_of(b.full_files.at("beach.prt"));
        ASSERT_EQ(v1_print.size(), full_print.size());
        int differing = 0;
        for (std::size_t k = 0; k < v1_print.size(); ++k) {
            if (v1_print[k] == full_print[k]) continue;
            ++differing;
            const bool name = v1_print[k].find("Version") != std::string::npos ||
                              v1_print[k].find(".exe") != std::string::npos;
            EXPECT_TRUE(name) << "line " << k + 1 << ":\n" << v1_print[k] << "\n" << full_print[k];
        }
        EXPECT_EQ(differing, 2);

        struct File {
            const char* ext;
            double within;  // half a unit of release 1.1's last decimal
        };
        for (const File& f : {File{"slo", 0.005}, File{"off", 0.005}, File{"vcc", 0.005}, File{"vcx", 0.005},
                              File{"qtr", 0.5}, File{"mqn", 0.5}, File{"mqr", 0.5}, File{"mql", 0.5}}) {
            SCOPED_TRACE(f.ext);
            const std::string name = std::string("beach.") + f.ext;
            const auto v1 = records_of(b.v1_files.at(name));
            const auto full = records_of(b.full_files.at(name));
            ASSERT_EQ(v1.size(), full.size());
            ASSERT_GT(v1.size(), 1u);
            for (std::size_t k = 0; k < v1.size(); ++k) {
                ASSERT_EQ(v1[k].size(), full[k].size());
                for (std::size_t i = 0; i < v1[k].size(); ++i) {
                    EXPECT_NEAR(v1[k][i], full[k][i], f.within + 1e-9) << "record " << k << " value " << i + 1;
                }
            }
        }
        // The breaking heights are the full model's alone.
        EXPECT_FALSE(b.v1_files.contains("beach.hso"));
        EXPECT_TRUE(b.full_files.contains("beach.hso"));
        if (r.seawall) {
            const std::vector<double> y_end = final_shoreline(b.full_files.at("beach.prt"), n);
            for (int i = 12; i <= 14; ++i) EXPECT_EQ(y_end[i - 1], 108.0) << "cell " << i;
        }
    }
}

// Where the releases part: release 1.1 smooths the transport rates next to
// every wall whose rate is below 1.0E-6, which breaks the symmetry of a fill
// spreading under normal waves; the full model spreads it evenly to both
// sides.
TEST(ReleasesDiffer, AFillSpreadingUnderNormalWaves) {
    const int n = 30;
    // Cells 13 to 18 of 30: the fill in the middle of the coast.
    const std::string config =
        driver_config(n, "SIMDATE: 20000103\nBFDATS: 20000101\nBFDATE: 20000103\nIBFS: 13\nIBFE: 18\nYADD: 20\n");
    const BothReleases b = run_both(config, testing::beach_files(n));
    ASSERT_EQ(b.v1.exit_code, 0) << b.v1.console;
    ASSERT_EQ(b.full.exit_code, 0) << b.full.console;
    const std::vector<double> full = final_shoreline(b.full_files.at("beach.prt"), n);
    const std::vector<double> v1 = final_shoreline(b.v1_files.at("beach.prt"), n);
    double full_lean = 0.0, v1_lean = 0.0;
    for (int i = 1; i <= n; ++i) {
        full_lean = std::max(full_lean, std::fabs(full[i - 1] - full[n - i]));
        v1_lean = std::max(v1_lean, std::fabs(v1[i - 1] - v1[n - i]));
    }
    EXPECT_LE(full_lean, 0.0015);
    EXPECT_GT(full[14], 105.0);  // the fill is there
    EXPECT_GT(v1_lean, 0.5);
}

}  // namespace
}  // namespace shorvex
