// The cross-shore flux of one wall: the transport coefficients, the wave,
// current and gravity parts against values worked out independently in double
// precision, the physics they must respect, and the flux of a wall in the
// transport step.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <vector>

#include "tests/extension/xshore_coast.hpp"
#include "tests/support/child.hpp"
#include "textio/listout.hpp"

namespace shorvex {
namespace {

using testing::XshoreCoast;

constexpr double REL = 1e-4;

void expect_rel(double got, double want, double rel, const char* what) {
    EXPECT_NEAR(got, want, std::fabs(want) * rel) << what;
}

std::vector<double> numbers_of(const std::string& line) {
    std::istringstream in(line);
    std::vector<double> v;
    double x;
    while (in >> x) v.push_back(x);
    return v;
}

TEST(CrossShoreCoefficients, PreparedOnceWithTheirConsoleLine) {
    const auto run = testing::run_in_child([] {
        reset_extension_groups();
        PREP_PARAMETERS_VEL_SKW();
    });
    const std::string text = " Coefficients for QSkV =";
    ASSERT_EQ(run.out.rfind(" " + text, 0), 0u) << run.out;
    const auto v = numbers_of(run.out.substr(text.size() + 1));
    ASSERT_EQ(v.size(), 4u);

    reset_extension_groups();
    PREP_PARAMETERS_VEL_SKW();
    const auto& u = U_SKEW;
    const double want[] = {5.165138831215449e-06, 1.4462387504490094e-05, 1.3243945721065254e-07,
                           3.708304488330794e-07};
    const double got[] = {u.C_BW, u.C_SW, u.C_BC, u.C_SC};
    for (int i = 0; i < 4; ++i) {
        expect_rel(got[i], want[i], 1e-14, "coefficient");
        expect_rel(v[i], want[i], 1e-8, "console value");
    }
    ASSERT_TRUE(u.UT.allocated());
    for (int j = 1; j <= UT_SAMPLES; ++j) EXPECT_EQ(u.UT(j), 0.0);
    // The constants are the single-precision values carried in double.
    EXPECT_EQ(u.TAN_PHI, 0.6299999952316284);
    EXPECT_EQ(u.W_FALL, 0.02500000037252903);
    EXPECT_EQ(DIFFUSIVE_SEDTRAN.DISS_COEF, 964.955078125f);
}

struct KernelCase {
    float k, H, T, theta, h, V;
    double QV, QC, URSELL, U_ORB, U_RETURN;
};

// Worked out in double precision from the formulas with the same constants.
const KernelCase kernel_cases[] = {
    // a 1 m breaker of 8 s, slightly oblique, with a longshore current
    {0.2245f, 0.707f, 8.0f, 0.1f, 1.0f / 0.78f, 0.2f, 2.421410322715132e-06, -1.1804149451084565e-07,
     3.5298090185266946, 0.9514321026987402, -0.4241194095846195},
    // the same, normal to the shore, no current
    {0.2245f, 0.707f, 8.0f, 0.0f, 1.0f / 0.78f, 0.0f, 2.433568026359505e-06, -1.1614786166158513e-07,
     3.5298090185266946, 0.9514321026987402, -0.4241194095846195},
    // a 2 m breaker of 12 s from the other side, current against it
    {0.125f, 1.414f, 12.0f, -0.3f, 2.0f / 0.78f, -0.5f, 5.110629343069395e-06, -3.109382623366321e-07,
     2.846452111776, 1.1354347247565508, -0.6290621589931418},
    // shallow: the mass flux of a bore
    {0.9f, 1.0f, 6.0f, 0.2f, 0.6f, 0.1f, 2.3204717826608885e-06, -0.0031843037232782844, 3.0306927297668036,
     0.9240587204004855, -9.75740162237191},
    // no water below the trough: no undertow
    {0.9f, 1.0f, 6.0f, 0.2f, 0.4f, 0.1f, 5.7964649218865975e-06, 0.0, 10.22858796296296, 1.423493651083724, 0.0},
    // a long low wave
    {0.05f, 0.5f, 10.0f, 0.0f, 4.0f, 0.0f, 1.6454862509052953e-06, -2.9066742802239876e-09, 1.6570312499999997,
     0.7801864701154911, -0.02983613920047623},
};

TEST(CrossShoreKernels, WaveAndCurrentPartsMatchTheWorkedValues) {
    reset_extension_groups();
    PREP_PARAMETERS_VEL_SKW();
    for (const auto& c : kernel_cases) {
        SCOPED_TRACE(::testing::Message() << "k " << c.k << " H " << c.H << " T " << c.T << " h " << c.h);
        double QV = -1.0, QC = -1.0;
        ASSERT_TRUE(CAL_PHI_R_FOR_UW(c.k, c.H, c.T, c.theta, c.h, c.V, QV, QC));
        expect_rel(QV, c.QV, REL, "QV");
        if (c.QC == 0.0) {
            EXPECT_EQ(QC, 0.0);
        } else {
            expect_rel(QC, c.QC, REL, "QC");
        }
        expect_rel(U_SKEW.URSELL, c.URSELL, REL, "URSELL");
        expect_rel(U_SKEW.U_ORB, c.U_ORB, REL, "U_ORB");
        EXPECT_NEAR(U_SKEW.U_RETURN, c.U_RETURN, std::fabs(c.U_RETURN) * REL) << "U_RETURN";
        // The samples run over one whole period, both ends included.
        EXPECT_NEAR(U_SKEW.UT(1), U_SKEW.UT(UT_SAMPLES), 1e-5 * U_SKEW.U_ORB);
    }
}

TEST(CrossShoreKernels, SkewedBreakersCarrySandOnshoreAndTheUndertowOffshore) {
    reset_extension_groups();
    PREP_PARAMETERS_VEL_SKW();
    for (const auto& c : kernel_cases) {
        double QV = 0.0, QC = 0.0;
        CAL_PHI_R_FOR_UW(c.k, c.H, c.T, c.theta, c.h, c.V, QV, QC);
        EXPECT_GT(QV, 0.0);
        EXPECT_LE(QC, 0.0);
        // Mirrored alongshore (angle and current reversed) the cross-shore
        // flux is the same.
        double QVm = 0.0, QCm = 0.0;
        CAL_PHI_R_FOR_UW(c.k, c.H, c.T, -c.theta, c.h, -c.V, QVm, QCm);
        EXPECT_NEAR(QVm, QV, 1e-12 * std::fabs(QV));
        EXPECT_NEAR(QCm, QC, 1e-12 * std::fabs(QC));
    }
}

TEST(CrossShoreKernels, WavesRunningAlongTheShoreCarryNothingAcrossIt) {
    reset_extension_groups();
    PREP_PARAMETERS_VEL_SKW();
    const float pi2 = 3.1415925f / 2.0f;
    double QV0 = 0.0, QC0 = 0.0;
    CAL_PHI_R_FOR_UW(0.2245f, 0.707f, 8.0f, 0.0f, 1.0f / 0.78f, 0.3f, QV0, QC0);
    for (float theta : {pi2, -pi2}) {
        double QV = 1.0, QC = 1.0;
        CAL_PHI_R_FOR_UW(0.2245f, 0.707f, 8.0f, theta, 1.0f / 0.78f, 0.3f, QV, QC);
        EXPECT_LT(std::fabs(QV), 1e-6 * std::fabs(QV0));
        EXPECT_LT(std::fabs(QC), 1e-6 * std::fabs(QC0));
        EXPECT_LT(std::fabs(U_SKEW.U_MEAN), 1e-6 * std::fabs(U_SKEW.U_RETURN));
    }
}

TEST(CrossShoreKernels, AWaveWithoutNonlinearityIsSymmetricAndCarriesNothing) {
    reset_extension_groups();
    PREP_PARAMETERS_VEL_SKW();
    // A low wave in deep water: tiny Ursell number, sinusoidal velocity.
    double QV = 1.0, QC = 1.0;
    ASSERT_TRUE(CAL_PHI_R_FOR_UW(0.5f, 0.2f, 8.0f, 0.0f, 10.0f, 0.0f, QV, QC));
    EXPECT_LT(U_SKEW.URSELL, 1e-3);
    const double U = U_SKEW.U_ORB;
    const double scale = U_SKEW.C_BW * U * U * U;
    EXPECT_LT(std::fabs(QV), 1e-6 * scale);
    const double omega = 2.0 * 3.1415925 / 8.0;
    for (int j = 1; j <= UT_SAMPLES; ++j) {
        EXPECT_NEAR(U_SKEW.UT(j), U * std::sin(omega * 0.4 * (j - 1)), 1e-5 * U) << "sample " << j;
    }
    // With no nonlinearity the orbital velocity is a plain sine.
    EXPECT_EQ(UOBTBED(0.7f, 2.0f, -1.0f, 0.0f, 1.5), 1.5 * static_cast<double>(std::sin(2.0f * 0.7f)));
}

// The kernel keeps the sample phases of the last period it saw.  Each wave
// must still be sampled at its own times, to the bit, whatever wave came
// before it.
TEST(CrossShoreKernels, EachWaveIsSampledAtItsOwnTimesWhateverCameBefore) {
    reset_extension_groups();
    PREP_PARAMETERS_VEL_SKW();
    struct Result {
        double QV, QC, UT[UT_SAMPLES];
    };
    auto run = [](float k, float H, float T, float h) {
        Result r{};
        EXPECT_TRUE(CAL_PHI_R_FOR_UW(k, H, T, 0.2f, h, 0.1f, r.QV, r.QC));
        for (int j = 1; j <= UT_SAMPLES; ++j) r.UT[j - 1] = U_SKEW.UT(j);
        return r;
    };
    const float periods[] = {8.0f, 12.0f, 8.0f, 8.0f, 5.5f, 12.0f, 7.3f, 8.0f};
    std::vector<Result> skewed;
    for (float T : periods) {
        SCOPED_TRACE(::testing::Message() << "T " << T);
        // A low wave in deep water has no nonlinearity at all: its samples
        // are U sin(omega t) exactly, at times T/20 apart summed in single
        // precision from 0.
        const Result plain = run(0.5f, 0.2f, T, 10.0f);
        const float omega = 2.0f * 3.1415925f / T;
        const float dt = T / 20.0f;
        float t = -dt;
        for (int j = 1; j <= UT_SAMPLES; ++j) {
            t = t + dt;
            EXPECT_EQ(plain.UT[j - 1], UOBTBED(t, omega, 0.0f, 0.0f, U_SKEW.U_ORB)) << "sample " << j;
        }
        skewed.push_back(run(0.2245f, 0.707f, T, 1.0f / 0.78f));
    }
    // A skewed breaker again, in reverse order: the same bits.
    for (int i = static_cast<int>(std::size(periods)) - 1; i >= 0; --i) {
        const Result again = run(0.2245f, 0.707f, periods[i], 1.0f / 0.78f);
        EXPECT_EQ(again.QV, skewed[i].QV) << "T " << periods[i];
        EXPECT_EQ(again.QC, skewed[i].QC) << "T " << periods[i];
        for (int j = 0; j < UT_SAMPLES; ++j) EXPECT_EQ(again.UT[j], skewed[i].UT[j]) << "T " << periods[i];
    }
}

TEST(CrossShoreKernels, TheNearBedVelocityHasNoMeanOverAPeriod) {
    const float T = 8.0f, omega = 2.0f * 3.1415925f / T;
    for (float r : {0.0f, 0.3f, 0.65f}) {
        for (float phi : {-1.5707963f, -0.6f, 0.0f}) {
            const int n = 4000;
            double sum = 0.0, peak = 0.0;
            for (int j = 0; j < n; ++j) {
                const double u = UOBTBED(T * static_cast<float>(j) / n, omega, phi, r, 1.0);
                sum += u;
                peak = std::max(peak, std::fabs(u));
            }
            EXPECT_NEAR(sum / n, 0.0, 1e-5) << "r " << r << " phi " << phi;
            EXPECT_GT(peak, 0.9);
        }
    }
}

TEST(CrossShoreKernels, RollerFlux) {
    // Half the roller area 7 H^2 / L carried at the phase speed.
    EXPECT_FLOAT_EQ(Q_ROLLER(1.0f, 50.0, 5.0), 0.35f);
    EXPECT_FLOAT_EQ(Q_ROLLER(2.0f, 100.0, 10.0), 1.4f);
}

struct GravityCase {
    float H, h, T;
    double MU, QG_005;
};

const GravityCase gravity_cases[] = {
    {0.707f, 1.0f / 0.78f, 8.0f, 107.2009742002126, -7.334494792893724e-06},
    {1.414f, 2.0f / 0.78f, 12.0f, 594.631829878447, -4.068362337628539e-05},
    {1.0f, 0.6f, 6.0f, 1039.9552930669738, -7.115184109797818e-05},
};

TEST(CrossShoreKernels, GravityPartMatchesTheWorkedValuesAndRunsDownTheSlope) {
    XshoreCoast coast(4);
    auto& slope = PARAMETERS_SLR_ONSHORE.BFSLOPE;
    for (const auto& c : gravity_cases) {
        expect_rel(MU_TDIFFUSIVE(c.H, c.h, c.T), c.MU, REL, "MU");
        double QG = 1.0;
        slope(2) = 0.05;
        CAL_QDIFFUSIVE(2, c.H, c.h, c.T, QG);
        expect_rel(QG, c.QG_005, REL, "QG");
        // Steeper faces shed more sand offshore.
        double steeper = 0.0;
        slope(2) = 0.1;
        CAL_QDIFFUSIVE(2, c.H, c.h, c.T, steeper);
        EXPECT_LT(steeper, QG);
        // A flat face sheds nothing.
        slope(2) = 0.0;
        CAL_QDIFFUSIVE(2, c.H, c.h, c.T, QG);
        EXPECT_EQ(QG, 0.0);
        // Above the friction slope the factor changes sign: onshore.
        slope(2) = 0.7;
        CAL_QDIFFUSIVE(2, c.H, c.h, c.T, QG);
        EXPECT_GT(QG, 0.0);
        // At the friction slope itself: no value, no gravity part.
        slope(2) = U_SKEW.TAN_PHI;
        CAL_QDIFFUSIVE(2, c.H, c.h, c.T, QG);
        EXPECT_EQ(QG, 0.0);
    }
}

// The flux of one wall as the transport step computes it.
struct WallFlux : ::testing::Test {
    std::unique_ptr<XshoreCoast> coast = std::make_unique<XshoreCoast>(6);
    SlrOnshoreParameters& p = PARAMETERS_SLR_ONSHORE;
    void at(int I, float HB, float K = 0.2245f, float alpha = 0.1f, float V = 0.2f) {
        cross_shore_flux_at_wall(I, HB, K, 8.0f, alpha, V);
    }
};

TEST_F(WallFlux, ThePartsSumToTheTotalAndTheMultiplierMovesTheShoreline) {
    p.BFSLOPE(3) = 0.05;
    at(3, 1.0f);
    const double QV = p.PHIXSH_QV_CS(3), QC = p.PHIXSH_QC_CS(3), QG = p.PHIXSH_QGAV_CS(3);
    EXPECT_EQ(p.PHIXSHFLUX_ALL(3), QV + QC + QG);
    EXPECT_EQ(p.PHIONSHOREX(3), p.ALPHA_XSHORE * p.PHIXSHFLUX_ALL(3));
    // The breaker of the first worked case: HRMS = 0.707 HB at depth HB / GAMMA.
    expect_rel(QV, 2.421410322715132e-06, REL, "QV");
    expect_rel(QC, -1.1804149451084565e-07, REL, "QC");
    expect_rel(QG, -7.334494792893724e-06, REL, "QG");

    p.ALPHA_XSHORE = 0.0;
    at(3, 1.0f);
    EXPECT_EQ(p.PHIONSHOREX(3), 0.0);
    EXPECT_EQ(p.PHIXSHFLUX_ALL(3), QV + QC + QG);
}

TEST_F(WallFlux, AFaceTooSteepForTheWavesLosesSandAndOneTooGentleGains) {
    // Under a given breaker the gravity part grows with the slope until it
    // outweighs the onshore wave part: the face has a slope of equilibrium.
    double last = 1.0;
    for (double s : {0.0, 0.01, 0.02, 0.05, 0.1, 0.2}) {
        p.BFSLOPE(3) = s;
        at(3, 1.0f);
        EXPECT_LT(p.PHIXSHFLUX_ALL(3), last) << "slope " << s;
        last = p.PHIXSHFLUX_ALL(3);
        if (s <= 0.01) {
            EXPECT_GT(last, 0.0) << "slope " << s;
        }
        if (s >= 0.05) {
            EXPECT_LT(last, 0.0) << "slope " << s;
        }
    }
}

TEST_F(WallFlux, CalmWallsAndWallsSwitchedOff) {
    at(3, 1.0f);
    const double QV = p.PHIXSH_QV_CS(3), total = p.PHIXSHFLUX_ALL(3);
    // No waves: no flux; the parts keep those of the last wave step.
    at(3, 0.0f);
    EXPECT_EQ(p.PHIXSHFLUX_ALL(3), 0.0);
    EXPECT_EQ(p.PHIONSHOREX(3), 0.0);
    EXPECT_EQ(p.PHIXSH_QV_CS(3), QV);
    // Switched off: nothing written.
    at(3, 1.0f);
    p.IXSH_PHI_X(3) = 2;
    p.PHIONSHOREX(3) = 0.0;
    at(3, 2.0f);
    EXPECT_EQ(p.PHIXSHFLUX_ALL(3), total);
    EXPECT_EQ(p.PHIONSHOREX(3), 0.0);
    // Without the part arrays (not allocated) only the total is written.
    reset_extension_groups();
    p.INCLUDE_XSHORE_SED = true;
    p.OUTPUT_XSHORE_3PARTS = false;
    p.IXSH_PHI_X.allocate(1);
    p.PHIXSHFLUX_ALL.allocate(0.0);
    p.PHIONSHOREX.allocate(0.0);
    p.BFSLOPE.allocate(0.01);
    PREP_PARAMETERS_VEL_SKW();
    at(3, 1.0f);
    EXPECT_NE(p.PHIXSHFLUX_ALL(3), 0.0);
    EXPECT_FALSE(p.PHIXSH_QV_CS.allocated());
}

// The transport step queues its walls and has them worked out in batches:
// every wall must get, to the bit, the flux it gets on its own, whatever
// walls share its batch, with what it depends on as it was when queued.
TEST_F(WallFlux, QueuedWallsGetTheFluxEachGetsAlone) {
    struct Wall {
        float HB, K, T, alpha, V;
        double slope;
        int on;
    };
    const double TAN_PHI = U_SKEW.TAN_PHI;
    const Wall kinds[] = {
        {1.0f, 0.2245f, 8.0f, 0.1f, 0.2f, 0.05, 1},      // a breaker
        {2.0f, 0.125f, 12.0f, -0.3f, -0.5f, 0.01, 1},    // a longer one, another period
        {0.0f, 0.2245f, 8.0f, 0.1f, 0.2f, 0.05, 1},      // calm
        {1.0f, 0.2245f, 8.0f, 0.1f, 0.2f, TAN_PHI, 1},   // at the friction slope
        {1.5f, 0.3f, 5.5f, 0.4f, 0.0f, 0.02, 0},          // switched off
        {1.2f, 0.9f, 6.0f, 0.2f, 0.1f, 0.1, 1},           // shallow
        {0.6f, 0.05f, 10.0f, 0.0f, 0.0f, 0.03, 1},        // long and low
    };
    // More walls than one batch holds, the kinds in a shuffled order.
    std::vector<Wall> walls;
    for (int i = 0; i < 40; ++i) walls.push_back(kinds[(i * 5 + i / 7) % std::size(kinds)]);
    const int n = static_cast<int>(walls.size());
    auto set_up = [&](int I, const Wall& w) {
        p.BFSLOPE(I) = w.slope;
        p.IXSH_PHI_X(I) = w.on;
    };
    struct Flux {
        double all, onshore, qv, qc, qg;
        bool operator==(const Flux&) const = default;
    };
    auto flux = [&](int I) {
        return Flux{p.PHIXSHFLUX_ALL(I), p.PHIONSHOREX(I), p.PHIXSH_QV_CS(I), p.PHIXSH_QC_CS(I), p.PHIXSH_QGAV_CS(I)};
    };
    auto clear = [&] {
        for (auto* a : {&p.PHIXSHFLUX_ALL, &p.PHIONSHOREX, &p.PHIXSH_QV_CS, &p.PHIXSH_QC_CS, &p.PHIXSH_QGAV_CS}) {
            a->fill(-1.0);
        }
    };

    clear();
    std::vector<Flux> alone;
    for (int i = 0; i < n; ++i) {
        const Wall& w = walls[i];
        set_up(i + 1, w);
        cross_shore_flux_at_wall(i + 1, w.HB, w.K, w.T, w.alpha, w.V);
        alone.push_back(flux(i + 1));
    }
    const double last_ursell = U_SKEW.URSELL;

    clear();
    for (int i = 0; i < n; ++i) {
        const Wall& w = walls[i];
        set_up(i + 1, w);
        queue_cross_shore_flux(i + 1, w.HB, w.K, w.T, w.alpha, w.V);
        // What changes after a wall is queued is not its flux's business.
        p.BFSLOPE(i + 1) = 0.2;
        p.IXSH_PHI_X(i + 1) = 1 - w.on;
    }
    finish_cross_shore_fluxes();
    for (int i = 0; i < n; ++i) EXPECT_EQ(flux(i + 1), alone[i]) << "wall " << i + 1;
    EXPECT_EQ(U_SKEW.URSELL, last_ursell);
    // Nothing is left over for the next step.
    const Flux before = flux(1);
    finish_cross_shore_fluxes();
    EXPECT_EQ(flux(1), before);
}

TEST_F(WallFlux, AQueuedWaveWithoutWaveNumberIsReportedWhenQueued) {
    const auto run = testing::run_in_child([&] {
        queue_cross_shore_flux(3, 1.0f, 0.2245f, 8.0f, 0.1f, 0.2f);
        queue_cross_shore_flux(4, 1.0f, 0.0f, 8.0f, 0.1f, 0.2f);
        textio::list(textio::console()) << "after the walls";
        finish_cross_shore_fluxes();
        std::exit(p.PHIXSHFLUX_ALL(4) == 0.0 && p.PHIXSHFLUX_ALL(3) != 0.0 ? 0 : 3);
    });
    EXPECT_EQ(run.exit_code, 0);
    const std::size_t line = run.out.find("0.707");
    ASSERT_NE(line, std::string::npos) << run.out;
    EXPECT_LT(line, run.out.find("after the walls")) << run.out;
}

TEST_F(WallFlux, AWaveWithoutWaveNumberIsReportedAndCarriesNothing) {
    at(3, 1.0f);
    const auto run = testing::run_in_child([&] {
        at(3, 1.0f, 0.0f);
        at(4, 1.0f, -0.1f);
        const bool zero = p.PHIXSHFLUX_ALL(3) == 0.0 && p.PHIONSHOREX(3) == 0.0 && p.PHIXSH_QV_CS(3) == 0.0 &&
                          p.PHIXSH_QC_CS(3) == 0.0 && p.PHIXSH_QGAV_CS(3) == 0.0 && p.PHIXSHFLUX_ALL(4) == 0.0;
        std::exit(zero ? 0 : 3);
    });
    EXPECT_EQ(run.exit_code, 0);
    // One line per wall: height, period and depth of the wave.
    std::istringstream lines(run.out);
    std::string line;
    int count = 0;
    while (std::getline(lines, line)) {
        const auto v = numbers_of(line);
        ASSERT_EQ(v.size(), 3u) << line;
        EXPECT_FLOAT_EQ(static_cast<float>(v[0]), 0.707f);
        EXPECT_FLOAT_EQ(static_cast<float>(v[1]), 8.0f);
        EXPECT_FLOAT_EQ(static_cast<float>(v[2]), 1.0f / 0.78f);
        ++count;
    }
    EXPECT_EQ(count, 2);
}

}  // namespace
}  // namespace shorvex
