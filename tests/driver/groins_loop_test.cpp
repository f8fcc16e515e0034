// Groins in the time loop of release 1.1 (and the full model where it
// differs): the waves behind a diffracting groin, the spreading at a tip in
// the surf zone, the groin states the transport stage gives from the
// shoreline beside each groin, the permeability from the breaking height,
// the shoreline angles at groins, the waves when every tip is buried, the
// tip search at the end of the tip list and a diffraction that does not
// converge.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "driver/loop.hpp"
#include "driver/state.hpp"
#include "state/extension.hpp"
#include "tests/driver/driver_harness.hpp"
#include "tests/driver/loop_steps.hpp"
#include "tests/driver/structures_beach.hpp"

namespace shorvex {
namespace {

using testing::kBeachCells;
using testing::kMiddleWall;

// One step on a straight beach with one impermeable diffracting groin on the
// middle wall, 200 m long, under waves from either side.  The updrift
// window's compartment ends at the groin and the downdrift window's begins
// there; each sums its waves into its own compartment only, so the lit side
// keeps the undiffracted wave, the groin wall too (the sweeps start beside
// it), and the lee rises from the groin towards the undiffracted wave without
// ever exceeding it (a window that summed beyond its compartment would add a
// second wave there).  The two directions mirror each other.
TEST(GroinsInTheLoop, OneInteriorDiffractingGroin) {
    const int g = kMiddleWall;
    const int last = kBeachCells + 1;
    std::vector<float> lee_height[2], lee_angle[2];
    for (const int side : {0, 1}) {
        const double degrees = side == 0 ? 20.0 : -20.0;
        SCOPED_TRACE(degrees);
        testing::Realisation real(testing::beach_config(testing::diffracting_groin(g, 300.0)),
                                  testing::beach_files(degrees));
        ASSERT_TRUE(testing::start_loop(real));
        testing::run_to_step(1);
        // Updrift walls from the far end to the groin, then the lee from the
        // wall beside the groin outward.
        const int step = side == 0 ? 1 : -1;
        const int far = side == 0 ? 1 : last;
        for (int i = far; i != g + step; i += step) {
            EXPECT_NEAR(drv.HBTOT(i), drv.HBR(i), 1e-4f) << "lit wall " << i;
            EXPECT_NEAR(drv.ZBTOT(i), drv.ZBR(i), 1e-4f) << "lit wall " << i;
        }
        EXPECT_EQ(drv.QSUM(g), 0.0f);
        float before = 0.0f;
        for (int i = g + step; i != (side == 0 ? last + 1 : 0); i += step) {
            EXPECT_GT(drv.HBTOT(i), before) << "lee wall " << i;
            EXPECT_LT(drv.HBTOT(i), drv.HBR(i)) << "lee wall " << i;
            before = drv.HBTOT(i);
            lee_height[side].push_back(drv.HBTOT(i));
            lee_angle[side].push_back(drv.ZBTOT(i));
        }
        EXPECT_LT(drv.HBTOT(g + step), 0.75f * drv.HBR(g + step));
        EXPECT_GT(before, 0.995f * drv.HBR(g));
    }
    ASSERT_EQ(lee_height[0].size(), lee_height[1].size());
    for (std::size_t k = 0; k < lee_height[0].size(); ++k) {
        EXPECT_NEAR(lee_height[0][k], lee_height[1][k], 1e-5f) << k + 1 << " walls from the groin";
        EXPECT_NEAR(lee_angle[0][k], -lee_angle[1][k], 1e-5f) << k + 1 << " walls from the groin";
    }
}

// A tip whose depth lies within the breaking depth of the wave at its wall
// spreads the wave as in the surf zone.  The groin stands on the last wall,
// so the last diffraction of the step is at its tip.
TEST(GroinsInTheLoop, SurfZoneTip) {
    const int last = kBeachCells + 1;
    for (const double depth : {5.0, 1.0}) {
        SCOPED_TRACE(depth);
        testing::Realisation real(
            testing::beach_config("RBCTYPE: 1\n" + testing::diffracting_groin(last, 130.0, depth)),
            testing::beach_files(20.0));
        ASSERT_TRUE(testing::start_loop(real));
        testing::run_to_step(1);
        ASSERT_EQ(a2err.IERR, 0);
        const bool surf = drv.HBR(last) / a2cfg.GAMMA >= depth;
        EXPECT_EQ(surf, depth == 1.0);
        if (surf) {
            EXPECT_EQ(drv.SMAX, 15.0f);
            EXPECT_EQ(drv.WMAX, 9.3f);
        } else {
            EXPECT_GE(drv.SMAX, 10.0f);
            EXPECT_LE(drv.SMAX, 100.0f);
            EXPECT_NE(drv.SMAX, 15.0f);
            EXPECT_NE(drv.WMAX, 9.3f);
        }
    }
}

// A non-diffracting groin follows the length it stands out of the beach:
// covered below 1.0, exposed again from 2.0, unchanged in between.  A
// covered groin passes everything; release 1.1 leaves its pass factor at 1.0
// until the groin is exposed again.
TEST(GroinsInTheLoop, NonDiffractingGroinStates) {
    const int g = kMiddleWall;
    const double tip = 150.0;
    testing::Realisation real(testing::beach_config(testing::nondiffracting_groin(g, tip)),
                              testing::beach_files(20.0));
    ASSERT_TRUE(testing::start_loop(real));
    struct Row {
        double exposure;
        i32 code;
        bool passes_all;
    };
    const Row rows[] = {{2.5, -1, false}, {1.5, -1, false}, {0.9, -2, true}, {1.5, -2, true}, {2.0, -1, false}};
    int step = 0;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.exposure);
        for (int i = 1; i <= kBeachCells; ++i) a2spd.Y(i) = tip - r.exposure;
        testing::run_to_step(++step);
        EXPECT_EQ(drv.LDG(g), r.code);
        if (r.passes_all) {
            EXPECT_EQ(drv.PBG(1), 1.0f);
        } else {
            EXPECT_LT(drv.PBG(1), 1.0f);
            EXPECT_GT(drv.PBG(1), 0.0f);
        }
    }
}

// In the full model the burial check after the transport may leave a
// non-diffracting groin marked with the shoreline at its tip.  The groin walk
// of the next step keeps that mark while 1 to 2 m of the groin stand out of
// the shoreline beside it, and such a groin passes everything, as a covered
// one does; outside that band the walk marks it covered or exposed.
TEST(GroinsInTheLoop, NonDiffractingGroinWithTheShorelineAtItsTip) {
    const int g = kMiddleWall;
    const double tip = 150.0;
    testing::Realisation real(testing::beach_config(testing::nondiffracting_groin(g, tip)),
                              testing::beach_files(20.0), Release::Full);
    ASSERT_TRUE(testing::start_loop(real));
    testing::run_to_step(1);
    struct Row {
        i32 before;  // the state the previous step left
        double exposure;
        i32 after;
        bool passes_all;
    };
    const Row rows[] = {
        {-1, 1.5, -1, false}, {-3, 1.5, -3, true}, {-2, 1.5, -2, true}, {-3, 0.5, -2, true}, {-3, 2.5, -1, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(::testing::Message() << "state " << r.before << ", exposure " << r.exposure);
        for (int i = 1; i <= kBeachCells; ++i) a2spd.Y(i) = tip - r.exposure;
        drv.LDG(g) = r.before;
        drv.PBG(1) = 0.5f;
        drv.QNX(1) = 0.5f;
        breaking_depth_and_groins();
        EXPECT_EQ(drv.LDG(g), r.after);
        if (r.passes_all) {
            EXPECT_EQ(drv.PBG(1), 1.0f);
            EXPECT_EQ(drv.QNX(1), 1.0f);
        } else {
            EXPECT_LT(drv.PBG(1), 1.0f);
            EXPECT_GT(drv.PBG(1), 0.0f);
        }
    }
}

// The groin walk leaves a groin on an end wall exposed however little of it
// stands out of the beach; the same groin on an inner wall is marked as
// reached or covered.
TEST(GroinsInTheLoop, EndWallGroinsKeepTheirCodes) {
    const int last = kBeachCells + 1;
    struct Row {
        const char* what;
        std::string config;
        int wall;
        i32 code;
    };
    // Tips 0.1 m (diffracting) and 0.5 m (non-diffracting) out of the beach.
    const Row rows[] = {
        {"diffracting, wall 1", "LBCTYPE: 1\n" + testing::diffracting_groin(1, 100.1), 1, 1},
        {"diffracting, last wall", "RBCTYPE: 1\n" + testing::diffracting_groin(last, 100.1), last, 1},
        {"diffracting, inner wall", testing::diffracting_groin(kMiddleWall, 100.1), kMiddleWall, 3},
        {"non-diffracting, wall 1", "LBCTYPE: 1\n" + testing::nondiffracting_groin(1, 100.5), 1, -1},
        {"non-diffracting, last wall", "RBCTYPE: 1\n" + testing::nondiffracting_groin(last, 100.5), last, -1},
        {"non-diffracting, inner wall", testing::nondiffracting_groin(kMiddleWall, 100.5), kMiddleWall, -2},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        testing::Realisation real(testing::beach_config(r.config), testing::beach_files(20.0));
        ASSERT_TRUE(testing::start_loop(real));
        EXPECT_EQ(drv.LDG(r.wall), r.code < 0 ? -1 : 1);
        testing::run_to_step(1);
        EXPECT_EQ(drv.LDG(r.wall), r.code);
    }
}

// With the permeability model the full model takes a groin's permeability
// from the breaking height at its wall before BYPASS; the groin here is so
// long that nothing passes round its tip, so the pass factor is that
// permeability.  Release 1.1 keeps the configured permeability.
TEST(GroinsInTheLoop, PermeabilityFromTheBreakingHeight) {
    const int g = kMiddleWall;
    struct Row {
        Release release;
        float height;
        float perm;
    };
    const Row rows[] = {
        {Release::Full, 4.99f, 0.6f}, {Release::Full, 5.0f, 0.6f},  {Release::Full, 7.5f, 0.8f},
        {Release::Full, 10.0f, 1.0f}, {Release::Full, 10.01f, 1.0f}, {Release::V1, 7.5f, 0.3f},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(::testing::Message() << (r.release == Release::V1 ? "release 1.1 " : "full model ") << r.height);
        testing::Realisation real(testing::beach_config(testing::nondiffracting_groin(g, 1200.0, 0.3)),
                                  testing::beach_files(20.0), r.release);
        GROIN_PERM_MODEL.GROIN_BYPASS_MODEL = true;
        ASSERT_TRUE(testing::start_loop(real));
        testing::run_to_step(1);
        drv.HBTOT(g) = r.height;
        breaking_depth_and_groins();
        EXPECT_FLOAT_EQ(a2spd.PERM(1), r.perm);
        EXPECT_FLOAT_EQ(drv.PBG(1), r.perm);
    }
}

// The shoreline turns sharply at a groin that stands out of the beach: its
// wall takes the mean of its own angle and those of its neighbours, while a
// covered groin or one with the shoreline at its tip keeps its own.  A
// groin on an end wall looks at the shoreline outside the grid, which lies
// the boundary groin distance landward of its tip.
TEST(GroinsInTheLoop, ShorelineAnglesAtGroins) {
    const int g = kMiddleWall;
    const r32 a = std::atan(2.0f / 20.0f);  // the slope of the shoreline right of the groin
    struct Row {
        const char* what;
        std::string groin;
        i32 code;  // the groin's state
        int wall;
        r32 angle;
    };
    const Row rows[] = {
        {"exposed non-diffracting", testing::nondiffracting_groin(g, 300.0), -1, g, (0.0f + a + a) / 3.0f},
        {"covered non-diffracting", testing::nondiffracting_groin(g, 300.0), -2, g, a},
        {"exposed diffracting", testing::diffracting_groin(g, 300.0), 1, g, (0.0f + a + a) / 3.0f},
        {"diffracting, shoreline at its tip", testing::diffracting_groin(g, 300.0), 3, g, a},
        {"left end, shoreline outside level with cell 1", "LBCTYPE: 1\nLGROINY: 30\n" +
                                                              testing::nondiffracting_groin(1, 130.0), -1, 1, 0.0f},
        {"right end, shoreline outside 20 m landward of cell N",
         "RBCTYPE: 1\nRGROINY: 30\n" + testing::nondiffracting_groin(kBeachCells + 1, 150.0), -1, kBeachCells + 1,
         -std::atan(1.0f)},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        testing::Realisation real(testing::beach_config(r.groin), testing::beach_files(20.0));
        ASSERT_TRUE(testing::start_loop(real));
        // Level up to cell 20, rising by 2 m a cell from there on.
        for (int i = 1; i <= kBeachCells; ++i) a2spd.Y(i) = 100.0 + 2.0 * std::max(0, i - 20);
        drv.LDG(r.wall) = r.code;
        shoreline_angles();
        EXPECT_FLOAT_EQ(drv.ZSC(r.wall), r.angle);
    }
}

// When the shoreline has buried every structure tip, no wave is diffracted
// and the beach gets the undiffracted wave, once: not once per window
// between the buried structures.  When a tip is uncovered again, diffraction
// resumes at the next step.
TEST(GroinsInTheLoop, AllTipsBuried) {
    struct Row {
        const char* what;
        std::string structures;
    };
    const Row rows[] = {
        {"a diffracting groin", testing::diffracting_groin(kMiddleWall, 300.0)},
        {"two diffracting groins", testing::diffracting_groin(14, 300.0) + testing::diffracting_groin(28, 300.0)},
        {"a breakwater", testing::breakwater(15, 27, 300.0, 3.0, "TRANDB: 0.3\n")},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        testing::Realisation real(testing::beach_config(r.structures), testing::beach_files(20.0));
        ASSERT_TRUE(testing::start_loop(real));
        // The shoreline 50 m seaward of every tip.
        for (int i = 1; i <= kBeachCells; ++i) a2spd.Y(i) = 350.0;
        testing::run_to_step(1);
        for (int i = 1; i <= kBeachCells + 1; ++i) {
            EXPECT_FLOAT_EQ(drv.HBTOT(i), drv.HBR(i)) << "wall " << i;
            EXPECT_NEAR(drv.ZBTOT(i), drv.ZBR(i), 1e-4f) << "wall " << i;
        }
        // Uncovered again: the lee of the structures gets less.
        for (int i = 1; i <= kBeachCells; ++i) a2spd.Y(i) = 100.0;
        testing::run_to_step(2);
        float least = drv.HBR(1);
        for (int i = 1; i <= kBeachCells + 1; ++i) least = std::min(least, drv.HBTOT(i));
        EXPECT_LT(least, 0.9f * drv.HBR(1));
    }
}

// A buried groin on the last wall ends the tip list (there is no trailing
// sentinel); the search past buried tips stops at it, and the run goes on.
TEST(GroinsInTheLoop, TipSearchEndsAtTheLastTip) {
    const int last = kBeachCells + 1;
    testing::Realisation real(testing::beach_config(testing::diffracting_groin(kMiddleWall, 300.0) + "RBCTYPE: 1\n" +
                                                    testing::diffracting_groin(last, 90.0)),
                              testing::beach_files(20.0));
    ASSERT_TRUE(testing::start_loop(real));
    const auto& in = drv.in;
    ASSERT_EQ(in.IXTP(in.NTP), last);
    const auto run = testing::run_stopping([&] {
        testing::run_to_step(3);
        std::exit(a2err.IERR == 0 && a2spd.IBURYTP(in.NTP) == 1 && drv.LDG(last) == 4 ? 0 : 3);
    });
    EXPECT_EQ(run.exit_code, 0) << run.console;
}

// A diffraction that does not converge abandons its window and every later
// one; the energy sums are finished all the same, so the combined wave holds
// heights: those of the windows summed before the failure, and nothing
// where no window was summed, never the squares or an earlier step's wave.
TEST(GroinsInTheLoop, FailedDiffractionLeavesHeights) {
    // Groins on walls 14 and 28: tips -1, 14, 14, 28, 28, -2; the open
    // windows 1 (walls 1..14), 3 (14..28) and 5 (28..41), in that order.
    struct Row {
        const char* what;
        double degrees;  // the failing tip's lee lies in its window
        int tip;         // the tip whose diffraction fails
        int wall;        // its wall
    };
    const Row rows[] = {{"failure in the first window", -20.0, 2, 14}, {"failure in the last window", 20.0, 5, 28}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        testing::Realisation real(
            testing::beach_config(testing::diffracting_groin(14, 300.0) + testing::diffracting_groin(28, 300.0)),
            testing::beach_files(r.degrees));
        ASSERT_TRUE(testing::start_loop(real));
        testing::run_to_step(1);
        ASSERT_EQ(drv.in.IXTP(r.tip), r.wall);
        // A tip far in deep water under a wave of 10 km keeps the breaker line
        // so sensitive to the coefficient that it never settles.
        drv.HBR(r.wall) = 1.0e4f;
        drv.in.DTP(r.tip) = 1.0e4f;
        drv.HBTOT.fill(9.9f);
        a2err.IERR = 0;
        windows_and_combined_wave();
        EXPECT_EQ(a2err.IERR, 1);
        EXPECT_NE(real.print().find(" KD CALCULATION DID NOT CONVERGE"), std::string::npos);
        for (int i = 1; i <= kBeachCells + 1; ++i) {
            if (r.tip == 2 || i > 28) {
                EXPECT_EQ(drv.HBTOT(i), 0.0f) << "wall " << i;
            } else if (i <= 14) {
                EXPECT_FLOAT_EQ(drv.HBTOT(i), drv.HBR(i)) << "wall " << i;
            } else if (i < 28) {
                EXPECT_GT(drv.HBTOT(i), 0.0f) << "wall " << i;
                EXPECT_LT(drv.HBTOT(i), drv.HBR(i)) << "wall " << i;
            }
        }
    }
}

}  // namespace
}  // namespace shorvex
