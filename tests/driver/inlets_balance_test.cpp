// The sand balance of a coast with a tidal inlet over two months: waves from
// both sides and calm days, beach fills, bypassing sources and sinks, and
// dredging out of and into the inlet's reservoirs.  What the beach and the
// reservoirs gain together is what the fills, the bypassing, the dredging and
// the two grid ends bring; the sediment-budget report says the same as the
// result files and the inlet volume file.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "driver/loop.hpp"
#include "driver/state.hpp"
#include "tests/driver/driver_harness.hpp"
#include "tests/driver/inlets_support.hpp"
#include "tests/driver/loop_steps.hpp"
#include "tests/driver/loop_support.hpp"

namespace shorvex {
namespace {

constexpr int kCells = 60;
constexpr int kDays = 60;  // 1 January to 1 March 2000
constexpr int kFirst = 28, kLast = 32;

// The date `day` days after 1 January 2000, up to 1 March.
int date_of(int day) {
    if (day < 31) return 20000101 + day;
    if (day < 60) return 20000201 + (day - 31);
    return 20000301 + (day - 60);
}

// A record every 3 hours: five days of waves from the left, three from the
// right, one calm day, over and over; the last day has waves.
std::string wave_file() {
    std::string out;
    for (int k = 0; k <= kDays * 8; ++k) {
        const int day = k / 8;
        const int phase = day % 9;
        const double height = phase < 5 ? 1.0 : phase < 8 ? 0.8 : 0.0;
        const double direction = phase < 5 ? 20.0 : -15.0;
        out += testing::wave_record(date_of(day), k % 8 * 3, height, 8.0, direction);
    }
    return out;
}

testing::InletLines middle_pass() {
    testing::InletLines inlet;
    inlet.first = kFirst;
    inlet.last = kLast;
    inlet.name = "Middle Pass";
    inlet.left_zone[0] = 20, inlet.left_zone[1] = 26;
    inlet.right_zone[0] = 34, inlet.right_zone[1] = 40;
    // Ebb shoal out, sand put back on the flood shoal, the left bypass bar
    // dredged.
    inlet.more = testing::dredging_event(3, 20000120, 20000130, 20000.0, 10.0) +
                 testing::dredging_event(4, 20000201, 20000205, -5000.0, 5.0) +
                 testing::dredging_event(2, 20000210, 20000215, 10000.0, 5.0);
    return inlet;
}

// Budget cells and flux arrows: the whole grid, its two end walls, the
// inlet's two boundary walls.
const std::string kBudget = "IVOXAV1: 1\nIVOXAV2: 60\nIVOXAQ1: 1\nIVOXAQ2: 61\nIVOXAQ1: 28\nIVOXAQ2: 33\n";

std::string config() {
    return testing::driver_config(kCells,
                                  "DX: 40\nSIMDATE: 20000301\nDTSAVE: 24\nWAVEID: 1 10.0 " +
                                      std::to_string(kDays * 8 + 1) + " beach.wav\n" +
                                      "BFDATS: 20000110\nBFDATE: 20000120\nIBFS: 45\nIBFE: 50\nYADD: 15\n" +
                                      "BPDATS: 20000105\nBPDATE: 20000125\nIBPS: 5\nIBPE: 8\nQBP: 20\n" +
                                      "BPDATS: 20000115\nBPDATE: 20000205\nIBPS: 52\nIBPE: 55\nQBP: -10\n" +
                                      testing::inlet_lines(middle_pass()) + kBudget,
                                  {"WAVEID"});
}

testing::Files files() { return {{"beach.shi", testing::cell_file(kCells, 100.0)}, {"beach.wav", wave_file()}}; }

double reservoirs() {
    const auto& s = a2spd;
    return static_cast<double>(s.VVSE(1)) + s.VVSF(1) + s.VVSBL(1) + s.VVSBR(1) + s.VVSAL(1) + s.VVSAR(1);
}

// In m3: the beach's gain (from the shoreline), the reservoirs' gain, and
// the sources and sinks.
struct Balance {
    double beach = 0.0, inlet = 0.0;
    double fills = 0.0, bypassing = 0.0, dredging = 0.0, ends = 0.0;
    double sources() const { return fills + bypassing + dredging + ends; }
};

// The whole run in this process, release by release: the beach and the
// reservoirs gain together what the fills, bypassing, dredging and the two
// grid ends bring, to the rounding of single-precision reservoirs.
TEST(InletBalance, BeachAndReservoirsKeepTheSand) {
    for (const Release release : {Release::V1, Release::Full}) {
        SCOPED_TRACE(release == Release::V1 ? "release 1.1" : "full model");
        testing::Realisation real(config(), files(), release);
        ASSERT_TRUE(real.to(testing::Phase::Tables)) << real.console();
        testing::enter_time_loop();
        const double start = reservoirs();
        testing::run_to_step(kDays * 8);
        ASSERT_EQ(drv.NS, kDays * 8);
        ASSERT_EQ(a2err.IERR, 0);

        const auto& s = a2spd;
        Balance b;
        for (int i = 1; i <= kCells; ++i) {
            b.beach += static_cast<double>(s.DX(i)) * (s.Y(i) - drv.YINIT(i)) *
                       (static_cast<double>(a2cfg.DCLOS(i)) + a2cfg.ABH(i));
            b.fills += static_cast<double>(s.BFVOLPOS(i)) + s.BFVOLNEG(i);
            b.bypassing += static_cast<double>(s.BPVOLPOS(i)) + s.BPVOLNEG(i);
        }
        b.inlet = reservoirs() - start;
        b.dredging = static_cast<double>(s.VDREDSUMNEG(1)) + s.VDREDSUMPOS(1);
        b.ends = static_cast<double>(drv.VNTOTCUM(1)) - drv.VNTOTCUM(kCells + 1);

        // Every kind of source was at work.
        EXPECT_NEAR(b.fills, 15.0 * 6 * 40.0 * (a2cfg.DCLOS(45) + a2cfg.ABH(45)), 1.0);
        EXPECT_NEAR(b.bypassing, 20.0 * 20 * 24 - 10.0 * 21 * 24, 1.0);
        EXPECT_NEAR(b.dredging, -20000.0 * 11 / 10 + 5000.0 * 5 / 5 - 10000.0 * 6 / 5, 1.0);
        EXPECT_GT(s.VINSUM(1), 1.0e4);
        EXPECT_GT(s.VUTLSUM(1), 1.0);
        EXPECT_GT(s.VUTRSUM(1), 1.0);
        EXPECT_GT(std::fabs(b.ends), 1.0e3);
        EXPECT_NEAR(s.VINSUM(1) - s.VUTSUM(1) + b.dredging, b.inlet, 1.0);

        const double gross = s.VINSUM(1) + std::fabs(b.fills) + std::fabs(b.ends);
        EXPECT_NEAR(b.beach + b.inlet, b.sources(), 1e-5 * gross)
            << "beach " << b.beach << ", inlet " << b.inlet << ", fills " << b.fills << ", bypassing " << b.bypassing
            << ", dredging " << b.dredging << ", ends " << b.ends << ", into the inlet " << s.VINSUM(1)
            << ", out of it " << s.VUTSUM(1);
    }
}

// The numbers that follow each line of the print file that begins with
// `label` (after the line's leading blank), in order.
std::vector<double> after(const std::string& print, const std::string& label) {
    std::vector<double> out;
    const std::string key = "\n " + label;
    for (std::size_t at = print.find(key); at != std::string::npos; at = print.find(key, at + key.size())) {
        out.push_back(std::strtod(print.c_str() + at + key.size(), nullptr));
    }
    return out;
}

double only(const std::string& print, const std::string& label) {
    const std::vector<double> v = after(print, label);
    EXPECT_EQ(v.size(), 1u) << label;
    return v.empty() ? 0.0 : v.front();
}

// The same run as a whole program: the budget report over the whole grid
// balances by its own figures, its volume change is the sum of the last
// record of the volume-change file, its inlet volume change is the change of
// the reservoirs in the last record of the inlet volume file, and its flux
// arrows at the inlet's walls add up to the inlet's totals.
TEST(InletBalance, BudgetReportAgreesWithTheResultFiles) {
    for (const Release release : {Release::V1, Release::Full}) {
        SCOPED_TRACE(release == Release::V1 ? "release 1.1" : "full model");
        testing::ScratchDir dir;
        testing::Files f = files();
        f["case.cntmcxsh"] = testing::kPlainControl;
        const auto run = testing::run_case(config(), f, release);
        ASSERT_EQ(run.exit_code, 0) << run.console;
        const std::string print = testing::read_file("beach.prt");

        const double change = only(print, "    VOLUME CHANGE (M3):");
        const double fill = only(print, "    BEACH FILL VOLUME PLACEMENT (M3):");
        const double source = only(print, "    BYPASS SOURCE VOLUME PLACEMENT (M3):");
        const double sink = only(print, "    BYPASS SINK VOLUME REMOVAL (M3):");
        const double into = only(print, "    VOLUME TRANSPORTED INTO INLET (M3):");
        const double from = only(print, "    VOLUME TRANSPORTED FROM INLET (M3):");
        const double placed = only(print, "    DREDGED VOLUME PLACEMENT (M3):");
        const double removed = only(print, "    DREDGED VOLUME REMOVAL (M3):");
        const double inlet = only(print, "    INLET VOLUME CHANGE (M3):");
        const std::vector<double> right = after(print, "        VOLUME TO RIGHT (M3):");
        std::vector<double> left = after(print, "        VOLUME TO LEFT  (M3):");
        const std::vector<double> left2 = after(print, "        VOLUME TO LEFT (M3):");
        ASSERT_EQ(right.size(), 4u);
        ASSERT_EQ(left.size(), 2u);
        ASSERT_EQ(left2.size(), 2u);
        // Walls 1 and 61 of the first arrow.
        const double ends = (right[0] + left[0]) - (right[1] + left2[0]);

        EXPECT_GT(placed, 4000.0);
        EXPECT_LT(removed, -30000.0);
        // Single-precision sums, printed to 9 digits.
        EXPECT_NEAR(inlet, into - from + placed + removed, 1e-6 * into);
        EXPECT_NEAR(change + inlet, fill + source + sink + placed + removed + ends, 1e-5 * (into + fill))
            << "change " << change << ", inlet " << inlet << ", fill " << fill << ", bypassing " << source << " "
            << sink << ", dredging " << placed << " " << removed << ", ends " << ends;

        // The last record of the volume-change file, at the last step.
        const auto vcc = testing::result_records("beach.vcc");
        ASSERT_FALSE(vcc.empty());
        EXPECT_EQ(vcc.back().date, 20000301);
        double sum = 0.0;
        for (const double v : vcc.back().values) sum += v;
        EXPECT_NEAR(change, sum, 1e-3 * kCells);

        // The last record of the inlet volume file, at the last step: its
        // six volumes against those the configuration started from.
        const auto irv = testing::inlet_records("Middle Pass.irv");
        ASSERT_EQ(irv.size(), static_cast<std::size_t>(kDays - kDays / 9));
        ASSERT_EQ(irv.back().step, kDays * 8);
        double volumes = 0.0;
        for (const int column : {2, 4, 6, 8, 11, 13}) volumes += irv.back().values[static_cast<std::size_t>(column)];
        const testing::InletLines configured = middle_pass();
        double started = 0.0;
        for (const double v : configured.volume) started += v;
        EXPECT_NEAR(inlet, volumes - started, 3.5);

        // The arrow at the inlet's walls: the volume into the inlet and out
        // of it on either side.
        const double into_left = only(print, "        VOL. INTO INLET LEFT TO RIGHT (M3):");
        const double out_left = only(print, "        VOL. FROM INLET RIGHT TO LEFT (M3):");
        const double into_right = only(print, "        VOL. INTO INLET RIGHT TO LEFT (M3):");
        const double out_right = only(print, "        VOL. FROM INLET LEFT TO RIGHT (M3):");
        EXPECT_GT(into_left, 0.0);
        EXPECT_LT(into_right, 0.0);
        EXPECT_NEAR(into, into_left - into_right, 1e-5 * into);
        EXPECT_NEAR(from, out_right - out_left, 1e-5 * into);
    }
}

}  // namespace
}  // namespace shorvex
