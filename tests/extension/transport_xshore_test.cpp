// The transport step with cross-shore transport and sea-level rise: the same
// longshore step as without them when they are off, the flux of a wall taken
// before the wall's corrections, a whole grid of full capacity, and no input
// the set-up accepts brings a NaN or an infinity into the shoreline.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "tests/extension/xshore_coast.hpp"
#include "tests/support/child.hpp"

namespace shorvex {
namespace {

using testing::Coast;
using testing::XshoreCoast;

// What a step leaves behind.
struct Outcome {
    // Shoreline position per cell, indices 1 to N.
    std::vector<double> y;
    // Transport totals per wall, indices 1 to N + 1.
    std::vector<float> q, ql, qr, qg, qdb;
    std::vector<int> ldg;
    float vvse = 0.0f;

    // Y, QDB and VVSE come from the shared a2spd state; every other value comes from the coast
    // passed in.
    static Outcome of(const Coast& c) {
        Outcome o;
        for (int i = 1; i <= c.N; ++i) o.y.push_back(a2spd.Y(i));
        for (int w = 1; w <= c.N + 1; ++w) {
            o.q.push_back(c.Q(w));
            o.ql.push_back(c.QLSUM(w));
            o.qr.push_back(c.QRSUM(w));
            o.qg.push_back(c.QGSUM(w));
            o.qdb.push_back(a2spd.QDB(w));
            o.ldg.push_back(c.LDG(w));
        }
        o.vvse = a2spd.VVSE(1);
        return o;
    }
    // The defaulted comparison asks for exact equality of every value, with no tolerance.
    bool operator==(const Outcome&) const = default;
};

// Groins of the random coast, a detached breakwater, an inlet and a seawall.
void add_structures(Coast& c) {
    auto& spd = a2spd;
    // Cells 8 to 12 get a detached breakwater 30 m seaward of the shoreline.
    for (int i = 8; i <= 12; ++i) {
        spd.LDB(i) = 1;
        c.DBY(i) = spd.Y(i) + 30.0;
    }
    // The reservoirs carry their state from call to call: both runs start
    // from the same complex.
    for (auto* v : {&spd.VVSE, &spd.VVSF, &spd.VVSBL, &spd.VVSBR, &spd.VVSAL, &spd.VVSAR}) v->fill(0.0f);
    for (auto* v : {&spd.VVSEQ, &spd.VVSFQ, &spd.VVSBQL, &spd.VVSBQR, &spd.VVSAQL, &spd.VVSAQR}) v->fill(5000.0f);
    // A single inlet spanning cells 20 and 21.
    spd.IINLSW = 1;
    spd.NINL = 1;
    spd.IINLS(1) = 20;
    spd.IINLE(1) = 21;
    spd.LINL(20) = spd.LINL(21) = 1;
    // The first reservoir starts partly filled, so its volume can change in a step.
    spd.VVSE(1) = 1000.0f;
    // Cells 24 to 27 get a seawall 2 m landward of the shoreline.
    for (int i = 24; i <= 27; ++i) c.YS(i) = spd.Y(i) - 2.0;
}

TEST(CrossShoreStep, WithEverythingOffItIsTheLongshoreStep) {
    const int N = 30;
    enum class Off { Switches, Multiplier };
    // Three random coasts, each with cross-shore transport turned off in two different ways.
    for (unsigned seed : {1u, 2u, 3u}) {
        for (Off off : {Off::Switches, Off::Multiplier}) {
            SCOPED_TRACE(::testing::Message() << "seed " << seed << (off == Off::Switches ? " switched off" : " zero multiplier"));
            std::mt19937 rng(seed);
            // One field is applied to both coasts, so the two runs start from the same shoreline.
            const auto field = testing::random_field(rng, N, {});

            auto plain = std::make_unique<Coast>(N);
            field.apply(*plain);
            add_structures(*plain);
            std::vector<Outcome> want;
            // Twelve steps of the plain longshore step give the reference results.
            for (int step = 1; step <= 12; ++step) {
                plain->transe();
                want.push_back(Outcome::of(*plain));
            }
            plain.reset();

            auto coast = std::make_unique<XshoreCoast>(N);
            field.apply(*coast);
            add_structures(*coast);
            auto& p = PARAMETERS_SLR_ONSHORE;
            if (off == Off::Switches) {
                // Every wall's switch is 0, so no wall takes part in cross-shore transport.
                p.IXSH_PHI_X.fill(0);
            } else {
                // The switches stay on but the multiplier is zero, and the boundary range spans
                // all N cells.
                p.ALPHA_XSHORE = 0.0;
                CROSS_SHORE_SEDTRAN.I_XSH_LEFTBC = 1;
                CROSS_SHORE_SEDTRAN.I_XSH_RIGHTBC = N;
            }
            for (int step = 1; step <= 12; ++step) {
                coast->step();
                // Each step must match the reference exactly, not only within a tolerance.
                ASSERT_TRUE(Outcome::of(*coast) == want[step - 1]) << "step " << step;
            }
            if (off == Off::Multiplier) {
                // The flux is still there to be written out.
                int carrying = 0;
                // With a zero multiplier the flux is still computed; more than 15 of the 31 walls
                // must carry some.
                for (int w = 1; w <= N + 1; ++w) carrying += p.PHIXSHFLUX_ALL(w) != 0.0;
                EXPECT_GT(carrying, N / 2);
            }
        }
    }
}

TEST(CrossShoreStep, TheFluxOfAWallIsTakenBeforeItsCorrections) {
    auto coast = std::make_unique<XshoreCoast>(10);
    // A uniform breaker level gives every wall the same onshore flux.
    coast->ZBTOT.fill(0.3f);
    coast->groins({5}, {1}, {0.0f});
    coast->step();
    const auto& p = PARAMETERS_SLR_ONSHORE;
    // The groin zeroes the transport at wall 5, while wall 4 still carries transport.
    EXPECT_EQ(coast->Q(5), 0.0f);
    EXPECT_NE(coast->Q(4), 0.0f);
    EXPECT_NE(p.PHIONSHOREX(5), 0.0);
    // The flux at wall 5 is nonzero and equals that of its neighbour, so it was taken before the
    // groin's correction.
    EXPECT_EQ(p.PHIONSHOREX(5), p.PHIONSHOREX(4));
}

TEST(CrossShoreStep, WallsOutsideTheTransportRangeCarryNoFlux) {
    auto coast = std::make_unique<XshoreCoast>(10);
    // Transport runs only between walls 3 and 8, which is the range the checks below expect flux
    // in.
    coast->ISTART = 3;
    coast->ISTOP = 8;
    coast->step();
    const auto& p = PARAMETERS_SLR_ONSHORE;
    for (int w = 1; w <= 11; ++w) {
        if (w >= 3 && w <= 8) {
            EXPECT_NE(p.PHIONSHOREX(w), 0.0) << "wall " << w;
        } else {
            EXPECT_EQ(p.PHIONSHOREX(w), 0.0) << "wall " << w;
        }
    }
}

TEST(CrossShoreStep, AStraightBeachUnderNormalWavesMovesAsOne) {
    const int N = 12;
    auto coast = std::make_unique<XshoreCoast>(N);
    auto& p = PARAMETERS_SLR_ONSHORE;
    // 3 mm/year is about 9.51e-11 m/s.
    XshoreCoast::rise_mm_per_year(3.0);
    CROSS_SHORE_SEDTRAN.I_XSH_LEFTBC = 1;
    CROSS_SHORE_SEDTRAN.I_XSH_RIGHTBC = N;
    const int steps = 100;
    for (int step = 1; step <= steps; ++step) coast->step();
    // A straight beach under normal waves has no longshore transport at any wall.
    for (int w = 1; w <= N + 1; ++w) EXPECT_EQ(coast->Q(w), 0.0f) << "wall " << w;
    for (int i = 2; i <= N; ++i) EXPECT_EQ(a2spd.Y(i), a2spd.Y(1)) << "cell " << i;
    // Retreat by rise over slope, and the flux of the breakers on top.
    const double DD = 3600.0 / 10.0;
    // The retreat per step is the rise over 3600 s divided by the slope 0.01: about 9.51e-11 ×
    // 3600 / 0.01 ≈ 3.42e-5 m.
    const double retreat = p.SLR_RATE * 3600.0 / 0.01;
    const double flux = p.PHIONSHOREX(1) * DD;
    EXPECT_NE(flux, 0.0);
    // The shoreline starts at 100 and moves by flux minus retreat each step, for 100 steps.
    EXPECT_NEAR(a2spd.Y(1), 100.0 + steps * (flux - retreat), 1e-9);
}

TEST(CrossShoreStep, AGridOfFullCapacityStaysWithinItsArrays) {
    const int N = MAXCELL;
    auto coast = std::make_unique<XshoreCoast>(N);
    auto& p = PARAMETERS_SLR_ONSHORE;
    p.CHANGE_BERMHEIGHT_BY_SLR = true;
    p.CHANGE_BEACHFACE_SLOPE = true;
    XshoreCoast::rise_mm_per_year(10.0, 2.0);
    CROSS_SHORE_SEDTRAN.I_XSH_LEFTBC = 1;
    CROSS_SHORE_SEDTRAN.I_XSH_RIGHTBC = N;
    for (int i = 1; i <= N; ++i) {
        // The width follows from closure depth over slope, and the initial shoreline is the
        // present one.
        p.W_STAR(i) = a2cfg.DCLOS(i) / p.BFSLOPE(i);
        p.Y_INIT0(i) = static_cast<float>(a2spd.Y(i));
    }
    // Breaker levels vary along the grid so that neighbouring walls carry different fluxes.
    for (int w = 1; w <= N + 1; ++w) coast->ZBTOT(w) = 0.2f * std::sin(0.01f * static_cast<float>(w));
    // Setting only the last wall's breaker height makes its flux differ from wall N's, as checked
    // below.
    coast->HBTOT(N + 1) = 1.5f;
    for (int step = 1; step <= 3; ++step) coast->step();
    for (int i = 1; i <= N; ++i) ASSERT_TRUE(testing::finite(a2spd.Y(i))) << "cell " << i;
    for (int w = 1; w <= N + 1; ++w) {
        ASSERT_TRUE(testing::finite(coast->Q(w))) << "wall " << w;
        ASSERT_TRUE(testing::finite(p.PHIONSHOREX(w))) << "wall " << w;
    }
    EXPECT_NE(p.PHIONSHOREX(N + 1), p.PHIONSHOREX(N));
    // The slope at the extra wall follows that of the last cell.
    EXPECT_EQ(p.BFSLOPE(N + 1), p.BFSLOPE(N));
}

TEST(CrossShoreStep, NoInputTheSetUpAcceptsBringsANaNOrAnInfinity) {
    struct Case {
        const char* what;
        std::function<void(XshoreCoast&)> set;
    };
    const Case cases[] = {
        {"flat beach face", [](XshoreCoast&) { PARAMETERS_SLR_ONSHORE.BFSLOPE.fill(0.0); }},
        {"face falling landward", [](XshoreCoast&) { PARAMETERS_SLR_ONSHORE.BFSLOPE.fill(-0.05); }},
        {"slope next to nothing", [](XshoreCoast&) { PARAMETERS_SLR_ONSHORE.BFSLOPE.fill(1.0e-310); }},
        {"slope at the friction angle", [](XshoreCoast&) { PARAMETERS_SLR_ONSHORE.BFSLOPE.fill(U_SKEW.TAN_PHI); }},
        {"steep face", [](XshoreCoast&) { PARAMETERS_SLR_ONSHORE.BFSLOPE.fill(998.99); }},
        {"berm gone above a closure depth of 0",
         [](XshoreCoast&) {
             a2cfg.DCLOS.fill(0.0f);
             PARAMETERS_SLR_ONSHORE.CHANGE_BERMHEIGHT_BY_SLR = true;
             // A rise over 1e9 s outgrows the berm.
             PARAMETERS_SLR_ONSHORE.T_SLR = 1.0e9;
         }},
        {"berm gone above a closure depth above the water",
         [](XshoreCoast&) {
             a2cfg.DCLOS.fill(-1.0f);
             a2cfg.ABH.fill(3.0f);
             PARAMETERS_SLR_ONSHORE.CHANGE_BERMHEIGHT_BY_SLR = true;
             PARAMETERS_SLR_ONSHORE.T_SLR = 1.0e9;
         }},
        {"no depth over no width",
         [](XshoreCoast& c) {
             auto& p = PARAMETERS_SLR_ONSHORE;
             a2cfg.DCLOS.fill(0.0f);
             p.CHANGE_BEACHFACE_SLOPE = true;
             // The width equals the shoreline position while the closure depth is zero.
             for (int i = 1; i <= c.N; ++i) p.W_STAR(i) = a2spd.Y(i);
         }},
        {"width from a flat slope",
         [](XshoreCoast& c) {
             auto& p = PARAMETERS_SLR_ONSHORE;
             a2cfg.DCLOS.fill(0.0f);
             p.CHANGE_BEACHFACE_SLOPE = true;
             p.BFSLOPE.fill(0.0);
             // 0 / 0 makes every width a NaN before the step.
             for (int i = 1; i <= c.N; ++i) p.W_STAR(i) = a2cfg.DCLOS(i) / p.BFSLOPE(i);
         }},
        {"breakers without wave number", [](XshoreCoast& c) { c.KBTOT.fill(0.0f); }},
        {"breakers with a negative wave number", [](XshoreCoast& c) { c.KBTOT.fill(-0.2f); }},
    };
    for (const auto& c : cases) {
        // A child per case keeps a crash in one case from ending the others.
        const auto run = testing::run_in_child([&] {
            const int N = 8;
            auto coast = std::make_unique<XshoreCoast>(N);
            XshoreCoast::rise_mm_per_year(5.0, 1.0);
            CROSS_SHORE_SEDTRAN.I_XSH_LEFTBC = 1;
            CROSS_SHORE_SEDTRAN.I_XSH_RIGHTBC = N;
            // The breaker level cycles through 0, 0.1 and 0.2 along the walls.
            for (int w = 1; w <= N + 1; ++w) coast->ZBTOT(w) = 0.1f * static_cast<float>(w % 3);
            c.set(*coast);
            for (int step = 1; step <= 3; ++step) coast->step();
            const auto& p = PARAMETERS_SLR_ONSHORE;
            bool ok = true;
            for (int i = 1; i <= N; ++i) ok = ok && testing::finite(a2spd.Y(i)) && testing::finite(p.BFSLOPE(i));
            for (int w = 1; w <= N + 1; ++w) {
                ok = ok && testing::finite(coast->Q(w)) && testing::finite(p.PHIXSHFLUX_ALL(w)) &&
                     testing::finite(p.PHIONSHOREX(w)) && testing::finite(p.PHIXSH_QV_CS(w)) &&
                     testing::finite(p.PHIXSH_QC_CS(w)) && testing::finite(p.PHIXSH_QGAV_CS(w));
            }
            // Exit code 3 marks a NaN or an infinity anywhere in the shoreline, the slopes, the
            // transport or the cross-shore fluxes.
            std::exit(ok ? 0 : 3);
        });
        EXPECT_EQ(run.exit_code, 0) << c.what;
    }
}

}  // namespace
}  // namespace shorvex
