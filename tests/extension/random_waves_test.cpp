// Random waves: the wave log the wave input writes, the acceptance window and
// its stop, the redraw of the direction, the period rule, and the
// distributions of many draws against their analytical forms.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "tests/extension/ext_support.hpp"
#include "tests/support/child.hpp"
#include "tests/support/scratch.hpp"

namespace shorvex {
namespace {

using textio::Role;

constexpr double PI = std::numbers::pi;

// Largest distance between the empirical distribution of `x` and F.
double ks_distance(std::vector<double> x, const std::function<double(double)>& F) {
    std::sort(x.begin(), x.end());
    const double n = static_cast<double>(x.size());
    double d = 0.0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        const double f = F(x[i]);
        d = std::max({d, f - static_cast<double>(i) / n, static_cast<double>(i + 1) / n - f});
    }
    return d;
}

// The critical distance of the Kolmogorov-Smirnov test at the level 0.001.
double ks_critical(std::size_t n) { return 1.9495 / std::sqrt(static_cast<double>(n)); }

RandomWaveParameters& params() { return PARAMETERS_FOR_MAKING_RANDOM_WAVES; }

// The height window and the direction of the random waves.
void heights(r32 mean, r32 min, r32 max) {
    params().MEAN_WAVEHEIGHT = mean;
    params().MIN_WAVEHEIGHT = min;
    params().MAX_WAVEHEIGHT = max;
}
void directions(r32 mean, r32 sd, r32 limit) {
    params().MEAN_ANGLE = mean;
    params().STD_ANGLE = sd;
    params().MAX_WAVEANGLE = limit;
}

// The wave input of a 20-cell grid with two wave stations, in Monte Carlo
// wave mode with its log on unit 999.
class RandomWaves : public ::testing::Test {
protected:
    static constexpr int N = 20;

    void SetUp() override {
        reset_state();
        set_release(Release::Full);
        testing::fresh_extension();
        auto& cfg = a2cfg;
        cfg.HCNGF.fill(1.0f);
        cfg.ZCNGF.fill(1.0f);
        cfg.WAVHFAC = 1.0f;
        cfg.FLEN = 1.0f;
        cfg.SIMDATS = 20000101;
        cfg.U_PRT = 2;
        ASSERT_TRUE(textio::open_unit(Role::Print, 2, "run.prt"));
        w = std::make_unique<Walls>();
        for (int i = 1; i <= N; ++i) w->XCOORD(i) = 50.0f * static_cast<r32>(i);
        for (int k = 1; k <= 2; ++k) {
            a2xrw.NWFIL = k;
            a2xrw.IWBND(k) = k == 1 ? 1 : N;
            a2xrw.WMDEP(k) = 8.0f;
            const std::string name = "wave" + std::to_string(k) + ".wav";
            dir.write(name, "1.0 6.0 10.0\n");
            ASSERT_TRUE(textio::open_unit(Role::WaveConstant, 100 + k, name));
        }
        ASSERT_TRUE(textio::open_unit(Role::Extension, params().IUNIT_WAVES, "Wave_inputs.dat"));
        connect_random_waves();
    }
    void TearDown() override { testing::fresh_extension(); }

    void call(i32 DATUT) {
        WAVIN(w->HRF, w->TRF, w->DRF, w->ZRF, w->T, w->HZ, w->ZZDEG, w->IWARNW, N, w->XCOORD, w->ZRFPRTOUT,
              w->ZZDEGROTBACK, w->YREGANG, DATUT);
    }
    std::string wave_log() {
        textio::unit(Role::Extension, params().IUNIT_WAVES)->flush();
        return dir.read("Wave_inputs.dat");
    }

    struct Walls {
        WallArray HRF, TRF, DRF, ZRF, XCOORD, ZRFPRTOUT, YREGANG;
        r32 T = 0, HZ = 0, ZZDEG = 0, ZZDEGROTBACK = 0;
        i32 IWARNW = 0;
    };
    testing::ScratchDir dir;
    std::unique_ptr<Walls> w;
};

TEST_F(RandomWaves, FirstRecordsOfTheWaveLog) {
    heights(1.5f, 0.5f, 3.0f);
    directions(10.0f, 20.0f, 30.0f);
    call(20000102);
    call(20000103);
    // 1X, I10, 3(1X, F9.3): station 1 then station 2 at every call.  The
    // second wave rejects one height; the third and fourth redraw their
    // direction beyond 30 degrees, and the redrawn one stands.
    EXPECT_EQ(wave_log(),
              "   20000102     2.221     7.452    -0.983\n"
              "   20000102     0.822     4.534    -6.498\n"
              "   20000103     0.674     4.106   -36.631\n"
              "   20000103     1.733     6.582    28.589\n");
    // (1 + 12) + (2 + 12) + (1 + 24) + (1 + 24) steps of the stream.
    EXPECT_EQ(testing::steps_between(UniformStream{}, uniform_stream()), 77);
    // The wall of station 1 carries its last wave.
    EXPECT_NEAR(w->HRF(1), 0.674310824f, 1e-6f);
    EXPECT_NEAR(w->TRF(1), 4.10582155f, 1e-5f);
}

TEST_F(RandomWaves, ParametersLeftAtZeroGiveCalmLoggedWaves) {
    call(20000102);
    EXPECT_EQ(wave_log(),
              "   20000102     0.000     0.000     0.000\n"
              "   20000102     0.000     0.000     0.000\n");
    EXPECT_EQ(testing::steps_between(UniformStream{}, uniform_stream()), 26);  // 1 + 12 per wave
    for (int I = 1; I <= N + 1; ++I) {
        EXPECT_EQ(w->HRF(I), 0.0f);
        EXPECT_EQ(w->TRF(I), 0.1f);
    }
}

TEST_F(RandomWaves, OffWhenTheSwitchIsOff) {
    params().MONTECARLO = false;
    connect_random_waves();
    call(20000102);
    EXPECT_EQ(wave_log(), "");
    EXPECT_EQ(w->HRF(1), 1.0f);  // the station's file
    EXPECT_TRUE(testing::same_state(UniformStream{}, uniform_stream()));
}

TEST_F(RandomWaves, StartUpConnectsTheWaveInputInMonteCarloMode) {
    // Start-up opens the wave log and hands the wave maker to the wave input.
    auto restart = [] {
        textio::close_unit(Role::Extension, params().IUNIT_WAVES);
        reset_extension_groups();
        set_random_waves(nullptr, nullptr);
        uniform_stream() = UniformStream{};
    };
    restart();
    dir.write("run.cntmcxsh", "MEAN_WAVEHEIGHT 1.5\nMIN_WAVEHEIGHT 0.5\nMAX_WAVEHEIGHT 3\n"
                              "MEAN_ANGLE 10\nSTD_ANGLE 20\nMAX_WAVEANGLE 30\n");
    testing::console_of([] { INPUT_WAVEMAKER_PARAMETERS(4001, 4000, "run.cntmcxsh"); });
    call(20000102);
    EXPECT_EQ(wave_log(),
              "   20000102     2.221     7.452    -0.983\n"
              "   20000102     0.822     4.534    -6.498\n");

    // With the random waves turned off the stations read their files.
    restart();
    dir.write("run.cntmcxsh", "TURNOFF_MONTECARLO T\nMEAN_WAVEHEIGHT 1.5\n");
    testing::console_of([] { INPUT_WAVEMAKER_PARAMETERS(4001, 4000, "run.cntmcxsh"); });
    call(20000102);
    EXPECT_EQ(w->HRF(1), 1.0f);
    EXPECT_TRUE(testing::same_state(UniformStream{}, uniform_stream()));
}

// Two executions with the same input write the same logs, byte for byte:
// each starts from the stream's load state and draws waves and fills in turn.
TEST_F(RandomWaves, TwoExecutionsWriteTheSameLogs) {
    dir.write("run.cntmcxsh", "MEAN_WAVEHEIGHT 1.5\nMAX_WAVEHEIGHT 4\nSTD_ANGLE 25\nMAX_WAVEANGLE 40\n"
                              "RUN_MONTECARLO_BEACHFILL T\nSTDRATE_BEACHFILL_WIDTH 0.3\n");
    std::string waves[2], fills[2];
    for (int run = 0; run < 2; ++run) {
        const auto r = testing::run_in_child([&] {
            textio::close_unit(Role::Extension, params().IUNIT_WAVES);
            reset_extension_groups();
            uniform_stream() = UniformStream{};
            INPUT_WAVEMAKER_PARAMETERS(4001, 4000, "run.cntmcxsh");
            auto& spd = a2spd;
            spd.BFDATS(1) = 1, spd.BFDATE(1) = 100, spd.IBFS(1) = 3, spd.IBFE(1) = 5;
            spd.BFDATS(2) = 4, spd.BFDATE(2) = 8, spd.IBFS(2) = 4, spd.IBFE(2) = 4;
            spd.YADD(1) = 0.5f, spd.YADD(2) = -0.25f;
            a2dim.NCELL = N;
            auto& cfg = a2cfg;
            for (int step = 1; step <= 10; ++step) {
                call(20000101 + step);
                place_fills(spd.Y, spd.BFDATS, spd.BFDATE, spd.IBFS, spd.IBFE, spd.YADD, 2, StepSpan::at(step),
                            spd.BFVOLPOS, spd.BFVOLNEG, spd.DX, cfg.DCLOS, cfg.ABH, draw_held_fill_perturbation);
                write_held_fill_lines();
            }
        });
        ASSERT_EQ(r.exit_code, 0);
        waves[run] = dir.read("Wave_inputs.dat");
        fills[run] = dir.read("Randsample_Yadd.dat");
    }
    EXPECT_EQ(testing::lines_of(waves[0]).size(), 20u);  // two stations, ten steps
    EXPECT_EQ(testing::lines_of(fills[0]).size(), 14u);  // fill 1 in ten steps, fill 2 in four
    EXPECT_EQ(waves[0], waves[1]);
    EXPECT_EQ(fills[0], fills[1]);
}

TEST_F(RandomWaves, BothEndsOfTheWindowAreAccepted) {
    auto& p = params();
    p.MEAN_WAVEHEIGHT = 2.0f;
    for (bool lower : {true, false}) {
        // The height the next draw will give, taken from a copy of the stream.
        const UniformStream before = uniform_stream();
        const r32 next = p.MEAN_WAVEHEIGHT * RAYLEIGH(0);
        uniform_stream() = before;
        p.MIN_WAVEHEIGHT = lower ? next : 0.0f;
        p.MAX_WAVEHEIGHT = lower ? 100.0f : next;
        r32 H = 0, T = 0, A = 0;
        MAKE_RANDOM_WAVE(H, T, A);
        EXPECT_EQ(H, next);
        EXPECT_EQ(testing::steps_between(before, uniform_stream()), 13);
    }
}

TEST_F(RandomWaves, RejectionsCountPerWave) {
    // About one height in six lies above 1.5 mean heights: hundreds of
    // rejections over 200 waves, never 100 for one wave.
    heights(1.0f, 1.5f, 100.0f);
    r32 H = 0, T = 0, A = 0;
    for (int n = 0; n < 200; ++n) {
        MAKE_RANDOM_WAVE(H, T, A);
        EXPECT_GE(H, 1.5f);
    }
    const int draws = testing::steps_between(UniformStream{}, uniform_stream()) - 200 * 12;
    EXPECT_GT(draws - 200, 100);
}

TEST_F(RandomWaves, NoHeightWithinTheWindowStopsTheRun) {
    struct Case {
        const char* what;
        r32 min, max;
    };
    const Case cases[] = {
        {"an upper end of 0 with a positive mean height", 0.0f, 0.0f},
        {"a lower end above the upper end", 2.0f, 1.0f},
    };
    for (const Case& c : cases) {
        testing::fresh_extension();
        SetUp();
        const auto r = testing::run_in_child([&] {
            heights(1.0f, 0.0f, 5.0f);
            call(20000102);  // two waves logged first
            heights(1.0f, c.min, c.max);
            call(20000103);
        });
        EXPECT_EQ(r.exit_code, 1) << c.what;
        EXPECT_EQ(r.out, "Fail to make wave height\n") << c.what;
        // What was logged before the stop is in the file; nothing after it.
        EXPECT_EQ(testing::lines_of(dir.read("Wave_inputs.dat")).size(), 2u) << c.what;
    }
}

TEST_F(RandomWaves, NegativeHeightsGiveAPeriodOfZero) {
    heights(-1.0f, -10.0f, 0.0f);
    for (int n = 0; n < 50; ++n) {
        r32 H = 0, T = 1, A = 0;
        MAKE_RANDOM_WAVE(H, T, A);
        EXPECT_LE(H, 0.0f);
        EXPECT_EQ(T, 0.0f);
    }
    call(20000102);
    EXPECT_EQ(w->TRF(1), 0.1f);  // calm
}

TEST_F(RandomWaves, UndefinedTailParametersNeverGiveAHeightThatIsNotANumber) {
    auto& p = params();
    p.WAVE_PDF = 2;
    heights(1.0f, 0.0f, 100.0f);
    // A scale of 0 with a tail normalisation that is not a number.
    p.A0_WEIBULL = 0.0f;
    p.K0_WEIBULL = 0.0f;
    p.PX_WEIBULL = 0.5f;
    p.CW_WEIBULL = std::nanf("");
    for (int n = 0; n < 200; ++n) {
        r32 H = 0, T = 0, A = 0;
        MAKE_RANDOM_WAVE(H, T, A);
        ASSERT_TRUE(std::isfinite(H) && std::isfinite(T) && std::isfinite(A));
    }
}

// The narrow band: heights over the mean height follow F(x) = 1 - exp(-pi x^2 / 4).
TEST_F(RandomWaves, NarrowBandDistribution) {
    constexpr std::size_t n = 200000;
    std::vector<double> x(n);
    for (double& v : x) v = RAYLEIGH(0);
    double s = 0, ss = 0;
    std::size_t above2 = 0;
    for (double v : x) {
        s += v;
        ss += v * v;
        if (v > 2.0) ++above2;
    }
    const double mean = s / n, var = ss / n - mean * mean;
    const double var_true = (4.0 - PI) / PI;  // 0.27324
    EXPECT_NEAR(mean, 1.0, 4.0 * std::sqrt(var_true / n));
    EXPECT_NEAR(var, var_true, 4.0 * std::sqrt(0.25 / n));
    const double p2 = std::exp(-PI);
    EXPECT_NEAR(static_cast<double>(above2) / n, p2, 4.0 * std::sqrt(p2 * (1 - p2) / n));
    EXPECT_LT(ks_distance(x, [](double v) { return 1.0 - std::exp(-PI * v * v / 4.0); }), ks_critical(n));
}

TEST_F(RandomWaves, WindowCostsTheInverseOfItsProbabilityInDraws) {
    heights(1.0f, 0.5f, 2.0f);
    constexpr int waves = 50000;
    std::vector<double> heights;
    for (int n = 0; n < waves; ++n) {
        r32 H = 0, T = 0, A = 0;
        MAKE_RANDOM_WAVE(H, T, A);
        heights.push_back(H);
    }
    const double draws = testing::steps_between(UniformStream{}, uniform_stream(), 2000000) - 12.0 * waves;
    const double inside = std::exp(-PI / 16.0) - std::exp(-PI);  // P(0.5 <= x <= 2)
    EXPECT_NEAR(1.0 / inside, 1.2845, 1e-4);
    EXPECT_NEAR(draws / waves, 1.0 / inside, 4.0 * std::sqrt((1.0 - inside) / (inside * inside) / waves));
    // The accepted heights follow the distribution cut to the window.
    const auto F = [&](double v) { return (std::exp(-PI / 16.0) - std::exp(-PI * v * v / 4.0)) / inside; };
    EXPECT_LT(ks_distance(heights, F), ks_critical(heights.size()));
}

// The wide band: a Rayleigh body up to the threshold and the Weibull tail
// F(x) = 1 - CW exp(-((x - B0) / A0)^K0) above it.
TEST_F(RandomWaves, WideBandDistribution) {
    const double HX = 1.2, A0 = 0.8, B0 = 0.1, K0 = 1.5;
    const double PX = 1.0 - std::exp(-PI / 4.0 * HX * HX);
    const double CW = (1.0 - PX) / std::exp(-std::pow((HX - B0) / A0, K0));
    constexpr std::size_t n = 100000;
    std::vector<double> x(n);
    std::size_t tail = 0;
    for (double& v : x) {
        r32 X = 0;
        WDBAND(0, static_cast<r32>(CW), static_cast<r32>(PX), static_cast<r32>(A0), static_cast<r32>(B0),
               static_cast<r32>(K0), 3.1415925f, X);
        v = X;
        if (v > HX) ++tail;
    }
    EXPECT_NEAR(static_cast<double>(tail) / n, 1.0 - PX, 4.0 * std::sqrt(PX * (1.0 - PX) / n));
    const auto F = [&](double v) {
        return v <= HX ? 1.0 - std::exp(-PI * v * v / 4.0) : 1.0 - CW * std::exp(-std::pow((v - B0) / A0, K0));
    };
    EXPECT_LT(ks_distance(x, F), ks_critical(n));
}

TEST_F(RandomWaves, UniformAtTheTailProbabilityTakesTheBody) {
    // A tail probability equal to the next uniform: the body applies, and a
    // tail placed beyond 100 mean heights is not reached.
    const UniformStream before = uniform_stream();
    const r32 u = UNI(0);
    uniform_stream() = before;
    r32 X = 0;
    WDBAND(0, 1.0f, u, 1.0f, 100.0f, 1.0f, 3.1415925f, X);
    EXPECT_GE(X, 0.0f);
    EXPECT_LT(X, 100.0f);
    uniform_stream() = before;
    WDBAND(0, 1.0f, std::nextafter(u, 0.0f), 1.0f, 100.0f, 1.0f, 3.1415925f, X);
    EXPECT_GT(X, 100.0f);
}

TEST_F(RandomWaves, DirectionsAndTheirRedraw) {
    constexpr int n = 100000;
    // Without a redraw: the given mean and deviation.
    directions(10.0f, 20.0f, 1e30f);
    double s = 0, ss = 0;
    for (int k = 0; k < n; ++k) {
        r32 H = 0, T = 0, A = 0;
        MAKE_RANDOM_WAVE(H, T, A);
        s += A;
        ss += static_cast<double>(A) * A;
    }
    const double mean = s / n, sd = std::sqrt(ss / n - mean * mean);
    EXPECT_NEAR(mean, 10.0, 4.0 * 20.0 / std::sqrt(n));
    EXPECT_NEAR(sd, 20.0, 4.0 * 20.0 / std::sqrt(2.0 * n));

    // With mean 0, deviation 30 and limit 45 a logged direction lies beyond
    // the limit only when both draws do: about 0.1336^2 = 1.79 %.
    directions(0.0f, 30.0f, 45.0f);
    int beyond = 0;
    for (int k = 0; k < n; ++k) {
        r32 H = 0, T = 0, A = 0;
        MAKE_RANDOM_WAVE(H, T, A);
        if (std::fabs(A) > 45.0f) ++beyond;
    }
    const double q = std::erfc(1.5 / std::sqrt(2.0));
    EXPECT_NEAR(q * q, 0.0179, 1e-4);
    EXPECT_NEAR(static_cast<double>(beyond) / n, q * q, 4.0 * std::sqrt(q * q * (1 - q * q) / n));
}

TEST_F(RandomWaves, RealisationsContinueTheStream) {
    heights(1.0f, 0.0f, 3.0f);
    directions(0.0f, 15.0f, 20.0f);
    constexpr int K = 25;
    auto waves = [](int count) {
        std::vector<r32> v;
        for (int k = 0; k < count; ++k) {
            r32 H = 0, T = 0, A = 0;
            MAKE_RANDOM_WAVE(H, T, A);
            v.insert(v.end(), {H, T, A});
        }
        return v;
    };
    const std::vector<r32> one = waves(2 * K);
    uniform_stream() = UniformStream{};
    std::vector<r32> two = waves(K);
    reset_state();  // the per-realisation reset of the shared state
    const std::vector<r32> second = waves(K);
    two.insert(two.end(), second.begin(), second.end());
    EXPECT_EQ(one, two);
}

}  // namespace
}  // namespace shorvex
