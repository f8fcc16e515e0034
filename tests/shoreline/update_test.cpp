// The explicit shoreline update: the transport-direction sweep against the
// simultaneous update, the seawall cuts, the seawall recheck, the sand
// balance of a whole transport step, and the decay of a Fourier mode of the
// shoreline at the rate of the explicit diffusion scheme.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <numbers>
#include <random>
#include <vector>

#include "tests/shoreline/coast.hpp"
#include "tests/support/child.hpp"

namespace shorvex {
namespace {

using testing::Coast;
using testing::Field;
using testing::FieldOptions;
using testing::UseRelease;

// The arrays of one explicit update: cells 1..n of 10 m at Y = 10, a factor
// DD = 100 s/m (so that DD/DX = 10), no seawall.
struct Sweep {
    explicit Sweep(int cells) : n(cells) {
        reset_state();
        a2dim.NCELL = n;
        a2spd.NX = n;
        a2spd.ISWBEG = 1;
        a2spd.ISWEND = n;
        a2spd.LINL.fill(0);
        a2spd.DX.fill(10.0f);
        a2spd.Y.fill(10.0);
        DD.fill(100.0f);
        YS.fill(-9999.0);
    }
    void run() { YSEXP(DD, 0.0f, n, 1, QQ, Q, YS); }
    void set_q(const std::vector<r32>& walls) {
        for (std::size_t k = 0; k < walls.size(); ++k) Q(static_cast<int>(k) + 1) = walls[k];
    }
    // Sand of the cells in transport units, sum of Y DX / DD.
    double sand() const {
        double s = 0.0;
        for (int i = 1; i <= n; ++i) s += a2spd.Y(i) * a2spd.DX(i) / DD(i);
        return s;
    }
    // Sand that entered over the two end walls and from the sources.
    double inflow() const {
        double s = static_cast<double>(Q(1)) - Q(n + 1);
        for (int i = 1; i <= n; ++i) s += static_cast<double>(a2spd.DX(i)) * QQ(i);
        return s;
    }

    int n;
    CellArray DD;
    SourceArray QQ;
    WallArray Q;
    CellArrayD YS;
};

// The update of one cell from the transports as they stand.
double single_update(double y, r32 dd, r32 dx, r32 q_left, r32 q_right, double qq) {
    const r32 change = (dd / dx) * (q_right - q_left);
    return y - static_cast<double>(change) + static_cast<double>(dd) * qq;
}

TEST(ExplicitUpdate, WithoutSeawallEveryCellTakesTheSimultaneousUpdate) {
    // Every sign pattern of up to five walls, zeros included, then larger
    // random grids with inlet cells: each cell is updated once from the
    // transports as given, inlet cells stay, Q comes back unchanged and the
    // sweep stays inside the grid.
    std::mt19937 rng(7);
    auto uni = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
    auto check = [&](Sweep& s, bool inlets) {
        std::vector<double> y0(s.n + 1);
        std::vector<r32> q0(s.n + 2);
        for (int i = 1; i <= s.n; ++i) {
            a2spd.Y(i) = uni(-50.0, 200.0);
            a2spd.DX(i) = static_cast<r32>(uni(5.0, 80.0));
            s.DD(i) = static_cast<r32>(uni(100.0, 3000.0));
            s.QQ(i) = uni(0.0, 1.0) < 0.3 ? uni(-1e-4, 1e-4) : 0.0;
            a2spd.LINL(i) = inlets && uni(0.0, 1.0) < 0.2 ? 1 : 0;
            y0[i] = a2spd.Y(i);
        }
        for (int w = 1; w <= s.n + 1; ++w) q0[w] = s.Q(w);
        a2spd.Y(s.n + 1) = -1.0;  // beyond the grid
        s.run();
        EXPECT_EQ(a2spd.Y(s.n + 1), -1.0);
        for (int w = 1; w <= s.n + 1; ++w) EXPECT_EQ(s.Q(w), q0[w]) << "wall " << w;
        for (int i = 1; i <= s.n; ++i) {
            const double expected = a2spd.LINL(i) == 1
                                        ? y0[i]
                                        : single_update(y0[i], s.DD(i), a2spd.DX(i), q0[i], q0[i + 1], s.QQ(i));
            EXPECT_EQ(a2spd.Y(i), expected) << "cell " << i;
        }
    };
    for (int n = 1; n <= 4; ++n) {
        int patterns = 1;
        for (int w = 1; w <= n + 1; ++w) patterns *= 3;
        for (int p = 0; p < patterns; ++p) {
            SCOPED_TRACE(::testing::Message() << "N " << n << " pattern " << p);
            Sweep s(n);
            for (int w = 1, code = p; w <= n + 1; ++w, code /= 3) {
                const r32 size = static_cast<r32>(uni(1e-4, 0.05));
                s.Q(w) = code % 3 == 0 ? 0.0f : code % 3 == 1 ? size : -size;
            }
            check(s, false);
        }
    }
    for (int trial = 0; trial < 200; ++trial) {
        const int n = std::uniform_int_distribution<int>(5, 40)(rng);
        SCOPED_TRACE(::testing::Message() << "trial " << trial << " N " << n);
        Sweep s(n);
        for (int w = 1; w <= n + 1; ++w) {
            const double u = uni(0.0, 1.0);
            s.Q(w) = u < 0.15 ? 0.0f : static_cast<r32>(uni(-0.05, 0.05));
        }
        check(s, true);
    }
}

TEST(ExplicitUpdate, RightwardCutRaisesTheInflowOfTheNextCell) {
    // Cell 2 would go 0.3 m landward of its seawall 0.1 m below it: it stops
    // on the line and wall 3 carries 0.03 instead of 0.05 into cell 3.
    Sweep s(4);
    s.set_q({0.01f, 0.02f, 0.05f, 0.05f, 0.05f});
    s.YS(2) = 9.9;
    const double before = s.sand();
    s.run();
    EXPECT_EQ(a2spd.Y(2), 9.9);
    EXPECT_NEAR(s.Q(3), 0.03f, 1e-8);
    EXPECT_NEAR(a2spd.Y(1), 9.9, 1e-6);
    EXPECT_NEAR(a2spd.Y(3), 9.8, 1e-6);
    EXPECT_NEAR(a2spd.Y(4), 10.0, 1e-6);
    EXPECT_NEAR(s.sand() - before, s.inflow(), 1e-8);
}

TEST(ExplicitUpdate, LeftwardStretchIsSweptFromTheLastCellBack) {
    // Cell 3 is cut first, and cell 2 sees the cut wall; the cut at cell 1
    // changes the boundary transport.
    Sweep s(4);
    s.set_q({-0.06f, -0.03f, -0.05f, -0.02f, -0.02f});
    s.YS(1) = 9.9;
    s.YS(3) = 9.9;
    const double before = s.sand();
    s.run();
    EXPECT_EQ(a2spd.Y(1), 9.9);
    EXPECT_NEAR(a2spd.Y(2), 10.0, 1e-6);
    EXPECT_EQ(a2spd.Y(3), 9.9);
    EXPECT_NEAR(a2spd.Y(4), 10.0, 1e-6);
    EXPECT_NEAR(s.Q(1), -0.04f, 1e-8);
    EXPECT_NEAR(s.Q(3), -0.03f, 1e-8);
    EXPECT_EQ(s.Q(2), -0.03f);
    EXPECT_NEAR(s.sand() - before, s.inflow(), 1e-8);
}

TEST(ExplicitUpdate, DivergenceCellScalesBothOutflows) {
    // Cell 2, 0.1 m seaward of its seawall, would end 0.3 m landward of it:
    // it ends on the line with both outflows times 0.25, and its neighbours
    // move by the scaled transports.
    Sweep s(3);
    s.set_q({-0.02f, -0.01f, 0.03f, 0.04f});
    s.YS(2) = 9.9;
    const double before = s.sand();
    s.run();
    EXPECT_EQ(a2spd.Y(2), 9.9);
    EXPECT_NEAR(s.Q(2), -0.0025f, 1e-9);
    EXPECT_NEAR(s.Q(3), 0.0075f, 1e-9);
    EXPECT_NEAR(a2spd.Y(1), 9.825, 1e-6);
    EXPECT_NEAR(a2spd.Y(3), 9.675, 1e-6);
    EXPECT_NEAR(s.sand() - before, s.inflow(), 1e-8);
}

TEST(ExplicitUpdate, ConvergenceAtTheLastCellMovesWithoutTest) {
    Sweep s(3);
    s.set_q({0.0f, 0.0f, 0.0f, -0.01f});
    s.QQ(3) = -0.004;
    s.YS.fill(9.9);
    s.run();
    EXPECT_NEAR(a2spd.Y(3), 9.7, 1e-6);
    EXPECT_EQ(s.Q(4), -0.01f);
    EXPECT_EQ(a2spd.Y(1), 10.0);
    EXPECT_EQ(a2spd.Y(2), 10.0);
}

TEST(ExplicitUpdate, InletCellStaysAndItsWallsAreNotCut) {
    Sweep s(3);
    s.set_q({0.01f, 0.01f, 0.05f, 0.05f});
    s.YS.fill(9.9);
    a2spd.LINL(2) = 1;
    s.run();
    EXPECT_EQ(a2spd.Y(2), 10.0);
    EXPECT_EQ(s.Q(2), 0.01f);
    EXPECT_EQ(s.Q(3), 0.05f);
    EXPECT_EQ(a2spd.Y(1), 10.0);
    EXPECT_EQ(a2spd.Y(3), 10.0);
}

TEST(ExplicitUpdate, LeftwardStartAfterTheFirstCellUpdatesEveryCellOnce) {
    // Cell 1 sits on its seawall line 0.7, which single precision rounds down:
    // its room is negative.  Eroding, it stops on the line and its right-wall
    // cut turns Q(2) negative, so cell 2 starts a leftward stretch.  Cell 1
    // must not be updated again (its source alone would lift it by 0.1 m).
    Sweep s(3);
    a2spd.Y(1) = 0.7;
    a2spd.Y(2) = 5.0;
    a2spd.Y(3) = 5.0;
    s.YS(1) = 0.7;
    s.QQ(1) = 0.001;
    s.set_q({0.0f, 0.02f, 0.001f, 0.001f});
    s.run();
    ASSERT_LT(s.Q(2), 0.0f);
    EXPECT_EQ(a2spd.Y(1), 0.7);
    EXPECT_EQ(a2spd.Y(2), single_update(5.0, 100.0f, 10.0f, s.Q(2), s.Q(3), 0.0));
    EXPECT_EQ(a2spd.Y(3), 5.0);
}

TEST(SeawallRecheck, PutsCellsBackOnTheLineWithOneWarning) {
    auto setup = [] {
        reset_state();
        CellArrayD YS;
        YS.fill(5.0);
        for (int i = 1; i <= 6; ++i) a2spd.Y(i) = 6.0;
        a2spd.Y(2) = 4.0;
        a2spd.Y(3) = 4.5;
        a2spd.Y(5) = 4.999;
        a2spd.Y(6) = 3.0;  // beyond the cells checked
        return YS;
    };
    const auto moved = testing::run_in_child([&] {
        CellArrayD YS = setup();
        RECHECK_Y_SEAWALL(5, MAXCELL, 1, a2spd.Y, YS);
        const bool ok = a2spd.Y(1) == 6.0 && a2spd.Y(2) == 5.0 && a2spd.Y(3) == 5.0 && a2spd.Y(4) == 6.0 &&
                        a2spd.Y(5) == 5.0 && a2spd.Y(6) == 3.0;
        std::exit(ok ? 0 : 3);
    });
    EXPECT_EQ(moved.exit_code, 0);
    EXPECT_EQ(moved.out, "  WARNING:: Rechecking Y<YS\n");

    const auto off = testing::run_in_child([&] {
        CellArrayD YS = setup();
        RECHECK_Y_SEAWALL(5, MAXCELL, 0, a2spd.Y, YS);
        std::exit(a2spd.Y(2) == 4.0 && a2spd.Y(3) == 4.5 && a2spd.Y(5) == 4.999 ? 0 : 3);
    });
    EXPECT_EQ(off.exit_code, 0);
    EXPECT_EQ(off.out, "");

    const auto none_below = testing::run_in_child([&] {
        CellArrayD YS;
        YS.fill(5.0);
        a2spd.Y.fill(5.0);
        RECHECK_Y_SEAWALL(5, MAXCELL, 1, a2spd.Y, YS);
    });
    EXPECT_EQ(none_below.out, "");
}

TEST(TransportStep, ConservesSandVolume) {
    // Random shorelines, wave fields, groins, end conditions and sources,
    // without seawalls: the profile volume changes by the sand that crossed
    // the two end walls plus the sources, to single-precision rounding.
    std::mt19937 rng(99);
    for (int trial = 0; trial < 60; ++trial) {
        const int n = std::uniform_int_distribution<int>(1, 40)(rng);
        const Field f = testing::random_field(rng, n, FieldOptions{});
        SCOPED_TRACE(::testing::Message() << "trial " << trial << " N " << n);
        auto coast = std::make_unique<Coast>(n);
        f.apply(*coast);
        UseRelease use(trial % 2 == 0 ? Release::Full : Release::V1);
        const double before = Coast::volume(n);
        coast->transe();
        const double after = Coast::volume(n);

        const double ddt = static_cast<double>(f.dt) * 3600.0;
        double expected = ddt * (static_cast<double>(coast->Q(1)) - coast->Q(n + 1));
        double scale = 0.0;
        for (int i = 1; i <= n; ++i) {
            expected += ddt * a2spd.DX(i) * coast->QQ(i);
            const double h = static_cast<double>(a2cfg.DCLOS(i)) + a2cfg.ABH(i);
            scale += std::fabs(a2spd.DX(i) * h * (a2spd.Y(i) - f.y[i]));
        }
        ASSERT_GT(scale, 0.0);
        EXPECT_NEAR(after - before, expected, 1e-6 * scale);
    }
}

TEST(TransportStep, FourierModeDecaysByTheFactorOfTheExplicitScheme) {
    // Normally incident waves on a shoreline with a small sine between two
    // pinned end cells.  For small angles Q = -eps dY/dx with eps = 2 KAP1N
    // Hb^2 Cg, so one step is an explicit diffusion step of number
    // r = eps DT 3600 / ((DCLOS + ABH) DX^2): mode k, theta = k pi / (N - 1),
    // is multiplied by 1 - 2 r (1 - cos theta).  STAB1 is that number.
    const int N = 21;
    const double a = 0.01, base = 50.0;
    struct Case {
        int k;
        double r;
    };
    const Case cases[] = {{1, 0.25}, {3, 0.4}, {7, 0.1}, {N - 2, 0.45}, {1, 0.6}, {N - 2, 0.6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "mode " << c.k << " r " << c.r);
        auto coast = std::make_unique<Coast>(N);
        const r32 hb = 1.0f, cg = 3.0f;
        const double eps = 2.0 * static_cast<double>(coast->KAP1N(1)) * hb * hb * cg;
        a2cfg.DT = static_cast<r32>(c.r * 10.0 * 100.0 / (3600.0 * eps));
        const double r = eps * static_cast<double>(a2cfg.DT) * 3600.0 / (10.0 * 100.0);

        r32 STAB1 = 0, STAB2 = 0;
        STABIL(coast->HBTOT, coast->ZBTOT, coast->CGTOT, a2cfg.ABH, STAB1, STAB2, a2cfg.DCLOS, coast->KAP1N,
               coast->KAP2N, a2cfg.DT, a2spd.DX);
        EXPECT_NEAR(STAB1, r, 1e-6 * r);
        EXPECT_EQ(STAB2, 0.0f);

        const double theta = c.k * std::numbers::pi / (N - 1);
        std::vector<double> y0(N + 1);
        for (int i = 1; i <= N; ++i) y0[i] = a2spd.Y(i) = base + a * std::sin(theta * (i - 1));
        for (int w = 2; w <= N; ++w) coast->ZSC(w) = static_cast<r32>(std::atan((y0[w] - y0[w - 1]) / 10.0));
        coast->transe();

        const double g = 1.0 - 2.0 * r * (1.0 - std::cos(theta));
        EXPECT_EQ(a2spd.Y(1), y0[1]);
        EXPECT_EQ(a2spd.Y(N), y0[N]);
        double largest = 0.0;
        int peak = 2;
        for (int i = 2; i <= N - 1; ++i) {
            EXPECT_NEAR(a2spd.Y(i) - y0[i], (g - 1.0) * (y0[i] - base), 2e-4 * std::fabs(g - 1.0) * a)
                << "cell " << i;
            if (std::fabs(y0[i] - base) > largest) largest = std::fabs(y0[i] - base), peak = i;
        }
        const double measured = (a2spd.Y(peak) - base) / (y0[peak] - base);
        if (c.r > 0.5 && c.k == N - 2) {
            EXPECT_GT(std::fabs(measured), 1.0);
        } else {
            EXPECT_LT(std::fabs(measured), 1.0);
        }
    }
}

}  // namespace
}  // namespace shorvex
