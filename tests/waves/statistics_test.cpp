// The undiffracted breaking-wave statistics: sums over the steps of a
// realisation, printed as averages at its last step.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "tests/waves/wave_support.hpp"

namespace shorvex {
namespace {

constexpr r32 TEN_DEG = 0.17453292f;

class WaveStatistics : public testing::WaveTest {
protected:
    void SetUp() override {
        WaveTest::SetUp();
        reset_wave_statistics();
        a2dim.NCELL = 11;
        a2cfg.FLEN = 1.0f;
        a2cfg.FYD = 1.0f;
    }
};

struct Fields {
    WallArray HBR, ZBR, ZSC, CGBR, KAP1N;
    // The same wave on every wall: height H at angle A to a straight shoreline.
    void uniform(r32 H, r32 A) {
        HBR.fill(H);
        ZBR.fill(A);
        ZSC.fill(0.0f);
        CGBR.fill(1.0f);
        KAP1N.fill(0.01f);
    }
    void call(i32 NS, i32 NTS) const { WAVSTA(HBR, ZBR, ZSC, CGBR, NS, NTS, KAP1N); }
};

std::string repeat(const std::string& field, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += field;
    return s;
}

// The values of a table line, seven columns each.
std::vector<double> values_of(const std::string& line) {
    std::vector<double> v;
    for (std::size_t at = 0; at + 7 <= line.size(); at += 7) v.push_back(std::stod(line.substr(at, 7)));
    return v;
}

TEST_F(WaveStatistics, PrintsTheBlockOfOneStep) {
    // Twelve walls: each table is a line of ten values and one of two.  Wall 3
    // carries the flagged shoreline angle 999.5 (that is 0.5), wall 5 a wave
    // along the shore normal of its shoreline, wall 7 the mirrored angle,
    // wall 12 a height too large for its field.
    auto f = std::make_unique<Fields>();
    f->uniform(1.0f, TEN_DEG);
    f->HBR(1) = 1.234f;
    f->HBR(12) = 12345.0f;
    f->ZSC(3) = 999.5f;
    f->ZBR(3) = 0.5f + TEN_DEG;
    f->ZSC(5) = 0.2f;
    f->ZBR(5) = 0.2f;
    f->ZBR(7) = -TEN_DEG;
    testing::PrintFile prt;
    f->call(1, 1);

    const std::vector<std::string> expected = {
        "",
        "",
        "  ********************",
        "  OUTPUT OF UNDIFFRACTED BREAKING WAVE STATISITCS",
        "  N.B. THESE VALUES ARE NOT SMOOTHED!",
        "  AVERAGE UNDIFFRACTED BREAKING WAVE HEIGHTS (M).",
        "   1.23   1.00   1.00   1.00   1.00   1.00   1.00   1.00   1.00   1.00",
        "   1.00*******",
        "",
        "  AVERAGE UNDIFFRACTED BREAKING WAVE ANGLE TO SHORELINE (DEG)",
        "  10.00  10.00  10.00  10.00   0.00  10.00 -10.00  10.00  10.00  10.00",
        "  10.00  10.00",
        "",
        "  AVERAGE LONGSHORE TRANSPORT RATE BASED ON UNDIFFRACTED WAVES *100 (M3/SEC)",
        "   0.52   0.34   0.34   0.34   0.00   0.34  -0.34   0.34   0.34   0.34",
        "   0.34*******",
        "",
    };
    EXPECT_EQ(prt.lines(), expected);
}

TEST_F(WaveStatistics, UnitsOfTheTables) {
    // 0.6096 m at 10 degrees, KAP1N 0.01: 0.1271 m3/s x 100 per wall.
    struct Case {
        r32 FLEN, FYD;
        const char *height_title, *rate_title;
        const char *height, *rate;
    };
    const Case cases[] = {
        {1.0f, 1.0f, "  AVERAGE UNDIFFRACTED BREAKING WAVE HEIGHTS (M).",
         "  AVERAGE LONGSHORE TRANSPORT RATE BASED ON UNDIFFRACTED WAVES *100 (M3/SEC)", "   0.61", "   0.13"},
        {0.3048f, 0.9144f, "  AVERAGE UNDIFFRACTED BREAKING WAVE HEIGHTS (FT).",
         "  AVERAGE LONGSHORE TRANSPORT RATE BASED ON UNDIFFRACTED WAVES *100 (YARDS3/SEC)", "   2.00", "   0.17"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.height_title);
        reset_wave_statistics();
        a2cfg.FLEN = c.FLEN;
        a2cfg.FYD = c.FYD;
        auto f = std::make_unique<Fields>();
        f->uniform(0.6096f, TEN_DEG);
        testing::PrintFile prt;
        f->call(1, 1);
        const auto lines = prt.lines();
        ASSERT_EQ(lines.size(), 17u);
        EXPECT_EQ(lines[5], c.height_title);
        EXPECT_EQ(lines[6], repeat(c.height, 10));
        EXPECT_EQ(lines[7], repeat(c.height, 2));
        EXPECT_EQ(lines[10], repeat("  10.00", 10));
        EXPECT_EQ(lines[13], c.rate_title);
        EXPECT_EQ(lines[14], repeat(c.rate, 10));
        EXPECT_EQ(lines[15], repeat(c.rate, 2));
    }
}

TEST_F(WaveStatistics, AveragesOverEveryStepOfTheRealisation) {
    // Four steps: the loop calls at steps 1 and 3 (step 2 is calm), the call
    // after the loop (NS = NTS) adds the waves of step 3 once more.  Every
    // realisation from the reset prints the same averages.
    std::vector<std::string> first;
    for (int realisation = 1; realisation <= 2; ++realisation) {
        SCOPED_TRACE(::testing::Message() << "realisation " << realisation);
        reset_wave_statistics();
        testing::PrintFile prt;
        auto f = std::make_unique<Fields>();
        f->uniform(1.0f, TEN_DEG);
        f->call(1, 4);
        f->uniform(2.0f, 2.0f * TEN_DEG);
        f->call(3, 4);
        f->call(4, 4);
        const auto lines = prt.lines();
        ASSERT_EQ(lines.size(), 17u);
        // (1 + 2 + 2) / 4 m, (10 + 20 + 20) / 4 degrees,
        // (sin 20 + 2 x 4 sin 40) / 4 x 0.01 x 100.
        const double rate = (std::sin(2 * 0.17453292) + 8.0 * std::sin(4 * 0.17453292)) / 4.0;
        for (const auto& [line, value] : {std::pair{6, 1.25}, std::pair{10, 12.5}, std::pair{14, rate}}) {
            for (const double v : values_of(lines[line])) EXPECT_NEAR(v, value, 0.005) << line;
        }
        if (realisation == 1) {
            first = lines;
        } else {
            EXPECT_EQ(lines, first);
        }
    }
}

TEST_F(WaveStatistics, EarlyStopPrintsNothing) {
    testing::PrintFile prt;
    auto f = std::make_unique<Fields>();
    f->uniform(1.0f, TEN_DEG);
    f->call(1, 5);
    f->call(2, 5);
    f->call(2, 5);  // the call after a loop stopped at step 2
    EXPECT_TRUE(prt.lines().empty());
}

}  // namespace
}  // namespace shorvex
