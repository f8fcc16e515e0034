// What groins and detached breakwaters do to a straight beach over weeks of
// steady waves, against what the sand balance and the symmetry of the case
// say they must do.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/loop.hpp"
#include "driver/state.hpp"
#include "tests/driver/driver_harness.hpp"
#include "tests/driver/loop_steps.hpp"
#include "tests/driver/structures_beach.hpp"

namespace shorvex {
namespace {

// A beach of 100 cells of 40 m with a month of 3-hour steps, well inside the
// stable range of the explicit scheme.
constexpr int kCells = 100;
const std::string kMonth = "DX: 40\nSIMDATE: 20000201\n";

// Volume of sand gained since the start by cells first..last, in m3.
double volume_gained(int first, int last) {
    double v = 0.0;
    for (int i = first; i <= last; ++i) {
        v += static_cast<double>(a2spd.DX(i)) * (a2spd.Y(i) - drv.YINIT(i)) *
             (static_cast<double>(a2cfg.DCLOS(i)) + a2cfg.ABH(i));
    }
    return v;
}

// Seconds since the start of the loop.
double elapsed() { return static_cast<double>(drv.NS) * a2cfg.DT * 3600.0; }

// The transport along the open beach under the waves of these tests, m3/s.
float ambient_transport(double degrees) {
    testing::Realisation real(testing::beach_config(kMonth, kCells), testing::beach_files(degrees, kCells));
    if (!testing::start_loop(real)) return 0.0f;
    testing::run_to_step(1);
    return drv.QSUM(kCells / 2);
}

// A long impermeable groin across the middle of the beach under steady
// oblique waves: before sand reaches its tip it holds back all the transport,
// so the cells updrift gain the ambient transport times the time, those
// downdrift lose as much, and the beach as a whole keeps its sand: it
// changes by what passes its ends alone.
TEST(GroinPhysics, LongGroinTrapsTheAmbientTransport) {
    const int g = kCells / 2 + 1;
    const float q = ambient_transport(20.0);
    ASSERT_GT(q, 0.0f);
    struct Row {
        const char* what;
        std::string groin;
        Release release;
    };
    const Row rows[] = {{"non-diffracting", testing::nondiffracting_groin(g, 300.0), Release::V1},
                        {"diffracting", testing::diffracting_groin(g, 300.0), Release::V1},
                        {"non-diffracting, full model", testing::nondiffracting_groin(g, 300.0), Release::Full},
                        {"diffracting, full model", testing::diffracting_groin(g, 300.0), Release::Full}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        testing::Realisation real(testing::beach_config(kMonth + r.groin, kCells), testing::beach_files(20.0, kCells),
                                  r.release);
        ASSERT_TRUE(testing::start_loop(real));
        for (const int days : {5, 15, 31}) {
            SCOPED_TRACE(::testing::Message() << days << " days");
            testing::run_to_step(days * 8);
            ASSERT_EQ(drv.NS, days * 8);
            EXPECT_EQ(drv.QSUM(g), 0.0f);
            const double held = q * elapsed();
            EXPECT_NEAR(volume_gained(1, g - 1), held, 0.02 * held);
            EXPECT_NEAR(volume_gained(g, kCells), -held, 0.02 * held);
            // The beach gains what enters at one end and leaves at the other,
            // which the groin's lee barely reaches.
            const double through_ends = drv.VNTOTCUM(1) - drv.VNTOTCUM(kCells + 1);
            EXPECT_NEAR(volume_gained(1, kCells), through_ends, 1e-4 * held);
            EXPECT_NEAR(through_ends, 0.0, 1e-3 * held);
            // The fillet has not reached the tip.
            EXPECT_LT(a2spd.Y(g - 1), 200.0);
        }
    }
}

// A fully permeable groin, diffracting or not, passes waves and sand as the
// open beach does: the beach under it stays as it would without it.
TEST(GroinPhysics, FullyPermeableGroinLeavesTheBeachAlone) {
    const int g = kCells / 2 + 1;
    std::vector<double> open(kCells + 1);
    {
        testing::Realisation real(testing::beach_config(kMonth, kCells), testing::beach_files(20.0, kCells));
        ASSERT_TRUE(testing::start_loop(real));
        testing::run_to_step(31 * 8);
        for (int i = 1; i <= kCells; ++i) open[i] = a2spd.Y(i);
    }
    struct Row {
        const char* what;
        std::string groin;
    };
    const Row rows[] = {{"non-diffracting", testing::nondiffracting_groin(g, 300.0, 1.0)},
                        {"diffracting", testing::diffracting_groin(g, 300.0, 3.0, 1.0)}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        testing::Realisation real(testing::beach_config(kMonth + r.groin, kCells), testing::beach_files(20.0, kCells));
        ASSERT_TRUE(testing::start_loop(real));
        testing::run_to_step(31 * 8);
        EXPECT_EQ(drv.PBG(1), 1.0f);
        EXPECT_EQ(drv.HBTOT(g + 1), drv.HBR(g + 1));
        for (int i = 1; i <= kCells; ++i) EXPECT_EQ(a2spd.Y(i), open[i]) << "cell " << i;
    }
}

// A groin whose tip stands 75 m out holds back all the transport until the
// fillet has grown so far that the tip lies in the surf zone; from then on
// sand passes round the tip, at a rate that grows from 0 as the fillet grows
// and stays below the transport of the open beach.  The full model: release
// 1.1 smooths the rates next to every wall whose rate is below 1e-6, the
// closed groin wall among them, so that the first small rate past the tip
// takes the rates of its neighbours.
TEST(GroinPhysics, BypassingStartsWhenTheFilletReachesTheTip) {
    const int g = kCells / 2 + 1;
    const float q = ambient_transport(20.0);
    struct Row {
        const char* what;
        std::string groin;
    };
    const Row rows[] = {{"non-diffracting", testing::nondiffracting_groin(g, 175.0)},
                        {"diffracting", testing::diffracting_groin(g, 175.0)}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        testing::Realisation real(testing::beach_config(kMonth + r.groin, kCells), testing::beach_files(20.0, kCells),
                                  Release::Full);
        ASSERT_TRUE(testing::start_loop(real));
        std::vector<float> passed;
        testing::run_each_step(15 * 8, [&] { passed.push_back(drv.QSUM(g)); });
        ASSERT_EQ(passed.size(), 15u * 8u);
        std::size_t onset = 0;
        while (onset < passed.size() && passed[onset] == 0.0f) ++onset;
        for (std::size_t k = onset; k < passed.size(); ++k) {
            EXPECT_GT(passed[k], k == onset ? 0.0f : passed[k - 1]) << "step " << k + 1;
            EXPECT_LT(passed[k], q) << "step " << k + 1;
        }
        // More than a day of full blocking, then a bypass that has grown
        // to a sizeable share of the open beach's transport.
        EXPECT_GT(onset, 8u);
        EXPECT_GT(passed.back(), 0.1f * q);
        EXPECT_GT(a2spd.Y(g - 1), drv.YINIT(g - 1) + 10.0);
    }
}

// A breakwater 150 m off the beach over cells 45..56, in the middle of the
// beach, under waves from the shore normal for two months: the waves it
// shelters leave sand in its lee, a salient grows there, a lower
// transmission gives a larger one, and the beach keeps its sand.  In the
// full model the salient is the mirror image of itself; release 1.1 smooths
// the rates next to every wall whose rate is below 1e-6, negative rates
// included, which acts on one side of the lee only.
TEST(BreakwaterPhysics, SalientGrowsInTheLee) {
    constexpr int first = 45, last = 56;  // cells of the breakwater
    struct Row {
        const char* what;
        const char* transmission;
        Release release;
    };
    const Row rows[] = {{"transmission 0.3", "TRANDB: 0.3\n", Release::Full},
                        {"transmission 0.6", "TRANDB: 0.6\n", Release::Full},
                        {"transmission 0.3, release 1.1", "TRANDB: 0.3\n", Release::V1}};
    double lee[3][2] = {};
    for (int r = 0; r < 3; ++r) {
        SCOPED_TRACE(rows[r].what);
        testing::Realisation real(
            testing::beach_config("DX: 40\nSIMDATE: 20000301\n" +
                                      testing::breakwater(first, last + 1, 250.0, 3.0, rows[r].transmission),
                                  kCells),
            testing::beach_files(0.0, kCells), rows[r].release);
        ASSERT_TRUE(testing::start_loop(real));
        for (const int half : {0, 1}) {
            testing::run_to_step((half + 1) * 30 * 8);
            ASSERT_EQ(a2err.IERR, 0);
            lee[r][half] = volume_gained(first, last);
            const double through_ends = drv.VNTOTCUM(1) - drv.VNTOTCUM(kCells + 1);
            EXPECT_NEAR(volume_gained(1, kCells), through_ends, 1e-4 * lee[r][half]);
            EXPECT_NEAR(through_ends, 0.0, 1e-3 * lee[r][half]);
        }
        EXPECT_GT(lee[r][0], 0.0);
        EXPECT_GT(lee[r][1], lee[r][0]);
        EXPECT_GT(a2spd.Y(kCells / 2), drv.YINIT(kCells / 2) + 1.0);
        if (rows[r].release == Release::Full) {
            for (int i = 1; i <= kCells / 2; ++i) {
                EXPECT_NEAR(a2spd.Y(i), a2spd.Y(kCells + 1 - i), 1e-4) << "cells " << i << " and " << kCells + 1 - i;
            }
        }
    }
    EXPECT_GT(lee[0][1], lee[1][1]);
}

// A breakwater that transmits the whole wave is no obstacle: the beach
// behind it evolves as the open beach does, under normal and oblique waves.
// (Kept as a window of transmission 1.0, it would be as exposed as the open
// windows beside it, none of them would diffract, and the beach beside it
// would lose its waves.)
TEST(BreakwaterPhysics, FullyTransmittingBreakwaterLeavesTheOpenBeach) {
    for (const double degrees : {0.0, 20.0}) {
        SCOPED_TRACE(degrees);
        std::vector<double> open(kCells + 1);
        const float q = ambient_transport(degrees);
        {
            testing::Realisation real(testing::beach_config(kMonth, kCells), testing::beach_files(degrees, kCells));
            ASSERT_TRUE(testing::start_loop(real));
            testing::run_to_step(15 * 8);
            for (int i = 1; i <= kCells; ++i) open[i] = a2spd.Y(i);
        }
        testing::Realisation real(
            testing::beach_config(kMonth + testing::breakwater(45, 57, 250.0, 3.0, "TRANDB: 1.0\n"), kCells),
            testing::beach_files(degrees, kCells));
        ASSERT_TRUE(testing::start_loop(real));
        testing::run_to_step(15 * 8);
        for (int i = 1; i <= kCells; ++i) EXPECT_NEAR(a2spd.Y(i), open[i], 1e-6) << "cell " << i;
        for (int i = 1; i <= kCells + 1; ++i) {
            EXPECT_EQ(drv.HBTOT(i), drv.HBR(i)) << "wall " << i;
            EXPECT_NEAR(drv.QSUM(i), q, 1e-6f) << "wall " << i;
        }
    }
}

}  // namespace
}  // namespace shorvex
