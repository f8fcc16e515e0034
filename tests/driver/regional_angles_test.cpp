// The regional-contour angle per cell and its smoothing rules: fixed blocks
// (rule 0), one mean for the whole grid (rule 1), one block per wave station
// (rule 2), raw angles for any other rule.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "driver/setup.hpp"
#include "tests/driver/driver_harness.hpp"
#include "tests/support/child.hpp"

namespace shorvex {
namespace {

constexpr r32 kWidth = 100.0f;

// A regional contour over cells of 100 m whose raw angles are `angle`(i) for
// cells 2..N; the first cell's raw angle is that of the second.
void contour(const std::vector<double>& angle) {
    testing::fresh_process_state();
    const int n = static_cast<int>(angle.size());
    a2spd.NX = n;
    for (int i = 1; i <= n + 1; ++i) a2spd.DX(i) = kWidth;
    a2spd.YREG(1) = 0.0f;
    for (int i = 2; i <= n; ++i) {
        a2spd.YREG(i) = a2spd.YREG(i - 1) + static_cast<r32>(std::tan(angle[i - 1])) * kWidth;
    }
}

// Raw angles 0.01 i of cells 2..n.
std::vector<double> rising(int n) {
    std::vector<double> a(static_cast<std::size_t>(n));
    for (int i = 2; i <= n; ++i) a[i - 1] = 0.01 * i;
    a[0] = a[1];
    return a;
}

std::vector<double> halves(int n, double left, double right) {
    std::vector<double> a(static_cast<std::size_t>(n), right);
    for (int i = 0; i < n / 2; ++i) a[i] = left;
    return a;
}

using Blocks = std::vector<std::pair<int, int>>;

struct Row {
    const char* what;
    i32 rule;
    i32 smooth;                 // block length of rule 0
    std::vector<i32> stations;  // cells of the wave stations (rule 2)
    std::vector<double> angle;  // raw angles of cells 1..N
    Blocks blocks;              // cells that get their block's mean; the rest keep their raw angle
    i32 smooth_after;           // the block length as the rule leaves it
};

void check(const Row& r) {
    SCOPED_TRACE(r.what);
    contour(r.angle);
    a2cfg.WAVREGANG = r.rule;
    a2cfg.IWAVREGSMOOTH = r.smooth;
    for (std::size_t k = 0; k < r.stations.size(); ++k) a2xrw.IWBND(static_cast<int>(k) + 1) = r.stations[k];
    regional_angles();

    const int n = static_cast<int>(r.angle.size());
    std::vector<double> expected = r.angle;
    for (const auto& [from, to] : r.blocks) {
        double sum = 0.0;
        for (int i = from; i <= to; ++i) sum += r.angle[i - 1];
        for (int i = from; i <= to; ++i) expected[i - 1] = sum / (to - from + 1);
    }
    for (int i = 1; i <= n; ++i) EXPECT_NEAR(a2spd.YREGANG(i), expected[i - 1], 2e-6) << "cell " << i;
    EXPECT_EQ(a2spd.YREGANG(n + 1), a2spd.YREGANG(n));
    EXPECT_EQ(a2cfg.IWAVREGSMOOTH, r.smooth_after);
}

TEST(RegionalAngles, StraightContourGivesItsSlopeUnderEveryRule) {
    // 10 m per 100 m cell: atan(0.1) everywhere.
    for (const i32 rule : {0, 1, 2, 7}) {
        for (const i32 smooth : {0, 3}) {
            SCOPED_TRACE("rule " + std::to_string(rule) + ", block " + std::to_string(smooth));
            testing::fresh_process_state();
            a2spd.NX = 20;
            for (int i = 1; i <= 21; ++i) a2spd.DX(i) = 100.0f;
            for (int i = 1; i <= 20; ++i) a2spd.YREG(i) = 10.0f * static_cast<r32>(i);
            a2cfg.WAVREGANG = rule;
            a2cfg.IWAVREGSMOOTH = smooth;
            a2xrw.IWBND(1) = 5;
            a2xrw.IWBND(2) = 15;
            regional_angles();
            for (int i = 1; i <= 21; ++i) EXPECT_NEAR(a2spd.YREGANG(i), 0.0996687f, 1e-7f) << "cell " << i;
        }
    }
}

TEST(RegionalAngles, SmoothingRules) {
    const std::vector<Row> rows = {
        {"rule 0, N = 10, blocks of 4: cells 9 and 10 keep their raw angles", 0, 4, {}, rising(10),
         {{1, 4}, {5, 8}}, 4},
        {"rule 0, blocks of 1: raw angles", 0, 1, {}, rising(10), {}, 1},
        {"rule 0, block length 0: one mean, the length becomes N", 0, 0, {}, rising(10), {{1, 10}}, 10},
        {"rule 0, block length above N: one mean, the length becomes N", 0, 15, {}, rising(10), {{1, 10}}, 10},
        {"rule 0, blocks dividing N", 0, 5, {}, rising(10), {{1, 5}, {6, 10}}, 5},
        {"rule 2, stations at 5 and 15 on 20 cells", 2, 0, {5, 15}, rising(20), {{1, 10}, {11, 20}}, 0},
        {"rule 2, stations at 2, 9 and 16 on 20 cells", 2, 0, {2, 9, 16}, rising(20), {{1, 5}, {6, 12}, {13, 20}},
         0},
        {"rule 2, one station: one mean", 2, 0, {7}, rising(20), {{1, 20}}, 0},
        {"rule 1 on a rising contour", 1, 3, {}, rising(12), {{1, 12}}, 3},
        {"another rule: raw angles", 3, 4, {5, 15}, rising(20), {}, 4},
        {"no regional contour: zero", 0, 4, {}, std::vector<double>(10, 0.0), {}, 4},
    };
    for (const Row& r : rows) check(r);
}

// Rule 2 takes its blocks from the cells of the WAVEID lines: a cell off the
// grid (at the ends of the integer range the midpoint of two stations would
// overflow, a negative one would start a block before cell 1) stops the run
// before any angle is smoothed, naming the station.
TEST(RegionalAngles, StationsOffTheGridStopRule2) {
    struct Case {
        std::vector<i32> stations;
        int station;  // the one named
    };
    for (const Case& c : {Case{{5, 2147483647, 2147483647}, 2}, Case{{5, 21}, 0}, Case{{5, 22}, 2},
                          Case{{-100, 15}, 1}, Case{{5, 15, -2147483647}, 3}}) {
        contour(rising(20));
        a2cfg.WAVREGANG = 2;
        a2xrw.NWFIL = static_cast<i32>(c.stations.size());
        for (std::size_t k = 0; k < c.stations.size(); ++k) a2xrw.IWBND(static_cast<int>(k) + 1) = c.stations[k];
        const auto r = testing::run_in_child([] { regional_angles(); });
        if (c.station == 0) {
            EXPECT_EQ(r.exit_code, 0) << r.out;  // wall N+1 is on the grid
            continue;
        }
        EXPECT_EQ(r.exit_code, 1) << c.stations[0];
        EXPECT_NE(r.out.find(" ERROR. WAVE STATION " + std::to_string(c.station) + " LIES OUTSIDE THE CALCULATION GRID."),
                  std::string::npos)
            << r.out;
    }
}

TEST(RegionalAngles, HalvesAverageToTheMiddleAngle) {
    check({"rule 1", 1, 0, {}, halves(20, 0.1, 0.3), {{1, 20}}, 0});
    for (int i = 1; i <= 21; ++i) EXPECT_NEAR(a2spd.YREGANG(i), 0.2f, 1e-6f) << "cell " << i;
}

}  // namespace
}  // namespace shorvex
