// Beach fills of random width, placed as the time loop places them: the fill
// log, the shoreline and the booked volumes against the plain fills, the
// schedule, the order of the draws within a time step, and the log lines
// held until a step ends.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tests/extension/ext_support.hpp"
#include "tests/support/child.hpp"
#include "tests/support/scratch.hpp"

namespace shorvex {
namespace {

using textio::Role;

// A fill record: NUM, nominal advance, drawn perturbation, their sum.
struct FillRecord {
    double num, yadd, dyadd, sum;
};

// Each record split on blanks, as a reader of the log splits it: a record
// that is not four items fails the test.
std::vector<FillRecord> records_of(const std::string& text) {
    std::vector<FillRecord> out;
    for (const std::string& line : testing::lines_of(text)) {
        std::istringstream items(line);
        std::vector<std::string> item;
        for (std::string word; items >> word;) item.push_back(word);
        EXPECT_EQ(item.size(), 4u) << line;
        if (item.size() != 4u) continue;
        out.push_back({std::stod(item[0]), std::stod(item[1]), std::stod(item[2]), std::stod(item[3])});
    }
    return out;
}

// Up to three fills over a grid of six cells of widths 10, 20, .., 60 m and
// active profile heights 4 + 1, 5 + 1, ..., with the fill log open.
class RandomFills : public ::testing::Test {
protected:
    void SetUp() override {
        reset_state();
        testing::fresh_extension();
        a2dim.NCELL = 6;
        f = std::make_unique<Fills>();
        for (int i = 1; i <= 6; ++i) {
            f->DX(i) = 10.0f * static_cast<r32>(i);
            f->DCLOS(i) = 3.0f + static_cast<r32>(i);
            f->ABH(i) = 1.0f;
        }
        reset_shoreline();
        ASSERT_TRUE(textio::open_unit(Role::Extension, FILL_LOG_UNIT, "Randsample_Yadd.dat"));
    }
    void TearDown() override { testing::fresh_extension(); }

    void reset_shoreline() {
        for (int i = 1; i <= 6; ++i) f->Y(i) = 100.0;
        f->POS.fill(0.0f);
        f->NEG.fill(0.0f);
    }
    void add(int s, int e, int first, int last, r32 yadd) {
        const int k = ++f->NBF;
        f->DATS(k) = s, f->DATE(k) = e, f->FIRST(k) = first, f->LAST(k) = last, f->YADD(k) = yadd;
    }
    // The fills of a step as the time loop places them with random widths:
    // each active fill's drawn perturbation, its line held for the log.
    void place_random_fills(int num) {
        place_fills(f->Y, f->DATS, f->DATE, f->FIRST, f->LAST, f->YADD, f->NBF, StepSpan::at(num), f->POS, f->NEG,
                    f->DX, f->DCLOS, f->ABH, draw_held_fill_perturbation);
    }
    // A whole step: the placements, then the step's lines on the log.
    void random_fill(int num) {
        place_random_fills(num);
        write_held_fill_lines();
    }
    void plain_fill(int num) {
        BFILL(f->Y, f->DATS, f->DATE, f->FIRST, f->LAST, f->YADD, f->NBF, StepSpan::at(num), f->POS, f->NEG, f->DX, f->DCLOS,
              f->ABH);
    }
    std::vector<FillRecord> log() {
        textio::unit(Role::Extension, FILL_LOG_UNIT)->flush();
        return records_of(dir.read("Randsample_Yadd.dat"));
    }
    void rate(r32 x) { PARAMETERS_FOR_MAKING_RANDOM_WAVES.STDRATE_BEACHFILL_WIDTH = x; }

    struct Fills {
        Arr<i32, MAXSTRUCT> DATS, DATE, FIRST, LAST;
        Arr<r32, MAXSTRUCT> YADD;
        i32 NBF = 0;
        Arr<r64, MAXCELL> Y;
        WallArray DX, DCLOS, ABH;
        WallSums POS, NEG;
    };
    testing::ScratchDir dir;
    std::unique_ptr<Fills> f;
};

TEST_F(RandomFills, RecordsForAnAdvanceOfOneAndARateOfOneHalf) {
    rate(0.5f);
    add(1, 4, 2, 3, 1.0f);
    for (int num = 1; num <= 3; ++num) random_fill(num);
    // The first three normal deviates of the stream, times 0.5 m.
    const double dev[] = {0.0256356373, -1.78826308, 0.467238098};
    const std::vector<FillRecord> r = log();
    ASSERT_EQ(r.size(), 3u);
    double advance = 0.0;
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(r[k].num, k + 1);
        EXPECT_EQ(r[k].yadd, 1.0);
        EXPECT_NEAR(r[k].dyadd, 0.5 * dev[k], 1e-8);
        EXPECT_NEAR(r[k].sum, 1.0 + 0.5 * dev[k], 1e-7);
        advance += r[k].sum;
    }
    // Each cell of the fill moved by the summed fourth fields; the volumes are
    // those of the nominal advance, at the cell's own element.
    for (int i = 1; i <= 6; ++i) {
        const bool filled = i == 2 || i == 3;
        EXPECT_NEAR(f->Y(i), filled ? 100.0 + advance : 100.0, 1e-6) << "cell " << i;
        EXPECT_EQ(f->POS(i), filled ? 3.0f * (f->DX(i) * 1.0f * (f->DCLOS(i) + f->ABH(i))) : 0.0f) << "cell " << i;
        EXPECT_EQ(f->NEG(i), 0.0f);
    }
}

// Small perturbations are written in exponent form; a negative one fills its
// field, and still stands one blank off the nominal advance before it.
TEST_F(RandomFills, SmallNegativePerturbationsAreItemsOfTheirOwn) {
    rate(0.01f);
    add(1, 4, 2, 3, 1.0f);
    for (int num = 1; num <= 3; ++num) random_fill(num);
    const double dev[] = {0.0256356373, -1.78826308, 0.467238098};
    textio::unit(Role::Extension, FILL_LOG_UNIT)->flush();
    const std::vector<std::string> lines = testing::lines_of(dir.read("Randsample_Yadd.dat"));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[1].find(" -1.78826"), std::string::npos) << lines[1];
    const std::vector<FillRecord> r = records_of(dir.read("Randsample_Yadd.dat"));
    ASSERT_EQ(r.size(), 3u);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(r[k].yadd, 1.0);
        EXPECT_NEAR(r[k].dyadd, 0.01 * dev[k], 1e-9);
        EXPECT_NEAR(r[k].sum, 1.0 + 0.01 * dev[k], 1e-7);
    }
}

TEST_F(RandomFills, RateZeroPlacesWhatPlainFillsPlaceAndStillDraws) {
    add(1, 5, 2, 4, 0.5f);
    add(2, 5, 4, 5, 0.25f);
    add(1, 5, 5, 6, -0.125f);
    for (int num = 1; num <= 5; ++num) random_fill(num);
    std::vector<r64> y;
    std::vector<r32> pos, neg;
    for (int i = 1; i <= 6; ++i) y.push_back(f->Y(i)), pos.push_back(f->POS(i)), neg.push_back(f->NEG(i));
    reset_shoreline();
    for (int num = 1; num <= 5; ++num) plain_fill(num);
    for (int i = 1; i <= 6; ++i) {
        EXPECT_EQ(f->Y(i), y[i - 1]) << "cell " << i;
        EXPECT_EQ(f->POS(i), pos[i - 1]) << "cell " << i;
        EXPECT_EQ(f->NEG(i), neg[i - 1]) << "cell " << i;
    }
    // Active fills: 2 + 3 + 3 + 3 (none at the end step 5) = 11 records,
    // each with its 12 steps.
    const std::vector<FillRecord> r = log();
    ASSERT_EQ(r.size(), 11u);
    for (const FillRecord& x : r) EXPECT_EQ(x.dyadd, 0.0);
    EXPECT_EQ(testing::steps_between(UniformStream{}, uniform_stream()), 11 * 12);
}

TEST_F(RandomFills, ScheduleAndOddFills) {
    rate(0.2f);
    add(3, 5, 1, 1, 0.5f);    // active at 3 and 4, not at 5
    add(1, 9, 4, 2, 0.5f);    // last cell before the first: draws, changes nothing
    add(1, 9, 6, 6, -0.5f);   // a removal
    add(1, 9, 5, 5, 0.0f);    // no advance
    for (int num = 1; num <= 5; ++num) random_fill(num);
    const std::vector<FillRecord> r = log();
    // Records per step: fill 1 at steps 3 and 4; fills 2 to 4 at every step.
    ASSERT_EQ(r.size(), 2u + 5u * 3u);
    EXPECT_EQ(r[0].num, 1);
    EXPECT_EQ(r[0].yadd, 0.5);  // fill 2 is the first active one at step 1
    EXPECT_EQ(r[6].num, 3);
    EXPECT_EQ(r[6].yadd, 0.5);  // fill 1 comes first from step 3 on
    EXPECT_EQ(r[14].num, 5);
    EXPECT_EQ(r[14].yadd, 0.5);  // fill 2 again: fill 1 has ended
    EXPECT_NEAR(f->Y(1), 100.0 + r[6].sum + r[10].sum, 1e-6);
    for (int i = 2; i <= 4; ++i) EXPECT_EQ(f->Y(i), 100.0) << "cell " << i;
    // The removal: booked as removed; the zero advance: a zero perturbation.
    EXPECT_LT(f->NEG(6), 0.0f);
    EXPECT_EQ(f->POS(6), 0.0f);
    EXPECT_EQ(f->NEG(5), 0.0f);
    EXPECT_EQ(f->POS(5), 0.0f);
    for (const FillRecord& x : r) {
        if (x.yadd == 0.0) {
            EXPECT_EQ(x.dyadd, 0.0);
        }
    }
}

TEST_F(RandomFills, NegativeAdvanceTurnsThePerturbationAround) {
    rate(0.5f);
    add(1, 2, 1, 1, 1.0f);
    random_fill(1);
    uniform_stream() = UniformStream{};
    f->YADD(1) = -1.0f;
    random_fill(1);
    const std::vector<FillRecord> r = log();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[1].dyadd, -r[0].dyadd);
    EXPECT_EQ(f->POS(1), f->DX(1) * 1.0f * (f->DCLOS(1) + f->ABH(1)));
    EXPECT_EQ(f->NEG(1), f->DX(1) * -1.0f * (f->DCLOS(1) + f->ABH(1)));
}

TEST_F(RandomFills, PerturbationLargerThanTheAdvanceMovesTheCellLandward) {
    // The second deviate of the stream is -1.788: with a rate of 1 the cell
    // loses 0.788 m in that step while the nominal volume is booked as placed.
    rate(1.0f);
    add(1, 3, 3, 3, 1.0f);
    random_fill(1);
    const double y1 = f->Y(3);
    random_fill(2);
    EXPECT_NEAR(f->Y(3) - y1, 1.0 - 1.78826308, 1e-6);
    EXPECT_EQ(f->POS(3), 2.0f * (f->DX(3) * (f->DCLOS(3) + f->ABH(3))));
}

TEST_F(RandomFills, DeviationBeyondSinglePrecisionStopsTheRun) {
    rate(1e38f);
    add(1, 5, 2, 2, 0.5f);
    add(1, 5, 3, 3, 100.0f);
    const auto r = testing::run_in_child([&] { random_fill(1); });
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(testing::lines_of(r.out),
              testing::list_line(" ERROR: the random advance of beach fill", i32{2},
                                 "is not a finite number; STDRATE_BEACHFILL_WIDTH is too large"));
    // Fill 1 was placed before the stop, but the lines of a step wait for
    // its end: the step that stopped logs nothing.
    EXPECT_EQ(log().size(), 0u);
}

// The per-realisation reset drops every line still held, so that a
// realisation logs the placements of its own steps only: a line held before
// the reset is never written, and the next step logs its own line alone.
TEST_F(RandomFills, ARealisationStartsWithNoLineHeld) {
    rate(0.5f);
    add(1, 4, 2, 3, 1.0f);
    place_random_fills(1);
    restore_extension_start_state();
    write_held_fill_lines();
    EXPECT_TRUE(log().empty());
    random_fill(2);
    const std::vector<FillRecord> r = log();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].num, 2);
}

TEST_F(RandomFills, PerturbationsHaveMeanZeroAndTheGivenDeviation) {
    rate(1.0f);
    add(1, 1000000, 1, 1, 1.0f);
    constexpr int n = 100000;
    double s = 0, ss = 0;
    for (int num = 1; num <= n; ++num) {
        f->Y(1) = 0.0;
        random_fill(num);
        const double d = f->Y(1) - 1.0;  // exact: the cell started at 0
        s += d;
        ss += d * d;
    }
    const double mean = s / n, var = ss / n - mean * mean;
    EXPECT_NEAR(mean, 0.0, 4.0 / std::sqrt(static_cast<double>(n)));
    EXPECT_NEAR(var, 1.0, 4.0 * std::sqrt(2.0 / n));
}

// In a time step the wave input draws the waves of all stations first, then
// the fills draw in fill order: their perturbations are the normal deviates
// that follow the waves' steps.
TEST_F(RandomFills, WavesThenFillsWithinAStep) {
    auto& p = PARAMETERS_FOR_MAKING_RANDOM_WAVES;
    p.MEAN_WAVEHEIGHT = 1.0f;
    p.MAX_WAVEHEIGHT = 100.0f;  // every first height is accepted
    p.STD_ANGLE = 10.0f;
    p.MAX_WAVEANGLE = 1000.0f;  // no redraw
    rate(1.0f);
    add(1, 9, 1, 1, 1.0f);
    add(1, 9, 2, 2, 1.0f);
    for (int step = 1; step <= 3; ++step) {
        const UniformStream start = uniform_stream();
        r32 H = 0, T = 0, A = 0;
        MAKE_RANDOM_WAVE(H, T, A);  // station 1
        MAKE_RANDOM_WAVE(H, T, A);  // station 2
        random_fill(step);
        // The expected deviates: steps 27-38 and 39-50 after the start of the step.
        UniformStream copy = start;
        for (int k = 0; k < 26; ++k) copy.next();
        double expected[2];
        for (double& e : expected) {
            float S = -6.0f;
            for (int k = 0; k < 12; ++k) S = S + copy.next();
            e = S;
        }
        const std::vector<FillRecord> r = log();
        ASSERT_EQ(r.size(), static_cast<std::size_t>(2 * step));
        EXPECT_NEAR(r[2 * step - 2].dyadd, expected[0], 1e-7) << "step " << step;
        EXPECT_NEAR(r[2 * step - 1].dyadd, expected[1], 1e-7) << "step " << step;
        EXPECT_TRUE(testing::same_state(copy, uniform_stream()));
    }
}

}  // namespace
}  // namespace shorvex
