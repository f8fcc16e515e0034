// Cross-shore transport and sea-level rise in whole runs of the full model:
// the retreat of a straight beach under a rising sea, the sand balance of the
// cross-shore flux, finite results for extreme inputs, and the full model
// with its extension switched off against release 1.1.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "driver/state.hpp"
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
        const std::string print = testing::read_file("beach.prt");
        const std::string title = " CALCULATED FINAL SHORELINE POSITION (M)\n";
        ASSERT_NE(print.find(title), std::string::npos);
        const auto final_line = testing::numbers(print.substr(print.find(title) + title.size(), 110));
        for (double y : final_line) EXPECT_NEAR(y, 100.0 - r.retreat, std::max(0.0005, r.within * r.retreat));
    }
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
        int stop;  // 0: a normal end; -1: refused at set-up; else the cell named by the stop
    };
    const Row rows[] = {
        {"a face a hair steeper than the friction slope", 20, "", on + "BEACHFACE_SLOPE 0.6299999953\n", {}, 0},
        {"a face a hair flatter than the friction slope", 20, "", on + "BEACHFACE_SLOPE 0.6299999952\n", {}, 0},
        {"a face at the friction slope", 20, "", on + "BEACHFACE_SLOPE 0.62999999523162842\n", {}, -1},
        {"the flattest face", 20, "", on + "BEACHFACE_SLOPE 1e-300\nSLR_RATE 3\n", {}, 1},
        {"slopes from flat to steep, changing", 20, "",
         on + "BEACHFACE_SLOPE 999\nCHANGE_BEACHFACE_SLOPE T\nSLR_RATE 30\n", {{"slope_x.dat", steep_and_flat}}, 0},
        {"slopes from flat to steep, fixed", 20, "", on + "BEACHFACE_SLOPE 999\n", {{"slope_x.dat", steep_and_flat}}, 0},
        {"a huge multiplier", 20, "", on + "ALPHA_XSHORE 1e300\n", {}, 2},
        {"a huge rise with the berm lowered", 20, "", on + "SLR_RATE 1e300\nCHANGE_BERMHEIGHT_BY_SLR T\n", {}, 1},
        {"a huge rise, the berm lowered and the slope changing", 20, "",
         on + "SLR_RATE 1e6\nCHANGE_BERMHEIGHT_BY_SLR T\nCHANGE_BEACHFACE_SLOPE T\n", {}, 0},
        {"a huge uplift", 20, "", on + "SUBSIDENCE_RATE -1e300\n", {}, 1},
        {"no berm", 20, "BERMHT: 0\n", on + "SLR_RATE 300\nCHANGE_BERMHEIGHT_BY_SLR T\nCHANGE_BEACHFACE_SLOPE T\n", {}, 0},
        {"every cell at its limits", 20, "",
         on + "ADD_XSH_LEFTBC T\nADD_XSH_RIGHTBC T\nCHANGE_BEACHFACE_SLOPE T\nSLR_RATE 3\n", {}, 0},
        {"random waves and fills, oblique, everything on", 20, testing::kFirstDayFill,
         "RUN_MONTECARLO_BEACHFILL T\nSTDRATE_BEACHFILL_WIDTH 0.5\nNRUNS_MONTECARLO 2\nINCLUDE_XSHORE_SED T\n"
         "CHANGE_BEACHFACE_SLOPE T\nCHANGE_BERMHEIGHT_BY_SLR T\nSLR_RATE 30\nMEAN_WAVEHEIGHT 3\nMIN_WAVEHEIGHT 0\n"
         "MAX_WAVEHEIGHT 20\nMEAN_ANGLE 30\nSTD_ANGLE 40\nMAX_WAVEANGLE 80\n",
         {}, 0},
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
        EXPECT_EQ(run.exit_code, r.stop == 0 ? 0 : 1) << run.console.substr(run.console.size() > 3000 ? run.console.size() - 3000 : 0);
        if (r.stop > 0) {
            EXPECT_TRUE(run.console.ends_with(
                testing::line(" ERROR: the shoreline of cell " + std::to_string(r.stop) +
                              " moved beyond the range of real numbers") +
                testing::line(" PLEASE CHECK SLR_RATE, SUBSIDENCE_RATE, ALPHA_XSHORE AND BEACHFACE_SLOPE")))
                << run.console.substr(run.console.size() - 300);
        }
        EXPECT_EQ(run.console.find("not finite"), std::string::npos) << run.console.substr(run.console.find("not finite"));
        for (const auto& [name, content] : testing::folder_files()) {
            for (const char* bad : {"NaN", "Infinity", "nan", "inf"}) {
                EXPECT_EQ(content.find(bad), std::string::npos) << name << " holds " << bad;
            }
        }
        for (const char* bad : {"NaN", "Infinity"}) EXPECT_EQ(run.console.find(bad), std::string::npos) << bad;
    }
}

}  // namespace
}  // namespace shorvex
