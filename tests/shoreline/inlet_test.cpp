// Tidal inlets: the weights of an attachment zone, the reservoir chain of one
// call (worked numbers, limiting states, the balance of the call), the sand
// placed on the beach, dredging events, the inlet stage of the transport
// step, conservation of sand through whole transport steps, the approach to
// equilibrium, and zones and cells at or beyond the ends of the grid.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "tests/shoreline/coast.hpp"

namespace shorvex {
namespace {

using testing::Coast;
using testing::Field;
using testing::FieldOptions;
using testing::UseRelease;

// Volumes and equilibrium volumes of one inlet; the bars of both sides alike.
struct Shoal {
    r32 VE, VEQ, VF, VFQ, VB, VBQ, VA, VAQ;
};

// The worked state: every reservoir half full except the attachment bar.
constexpr Shoal kWorked{5e5f, 1e6f, 2e5f, 4e5f, 5e4f, 1e5f, 2.5e4f, 1e5f};
// Its six reservoirs together (the bars of both sides).
constexpr double kWorkedTotal = 5e5 + 2e5 + 2 * 5e4 + 2 * 2.5e4;

// Clears every per-inlet value of inlet k (the reservoir state outlives the
// reset) and puts the inlet on cells S..E with its two attachment zones.
void put_inlet(int k, int S, int E, int L1, int L2, int R1, int R2, const Shoal& s) {
    auto& spd = a2spd;
    for (R32_250* a : {&spd.QIEL, &spd.QIER, &spd.QEBL, &spd.QEBR, &spd.QBAL, &spd.QBAR, &spd.QOUTL, &spd.QOUTR,
                       &spd.QQFE, &spd.QQCE, &spd.QICL, &spd.QICR}) {
        (*a)(k) = 0.0f;
    }
    for (R64_250* a : {&spd.VINSUM, &spd.VUTSUM, &spd.VIELSUM, &spd.VIERSUM, &spd.VICLSUM, &spd.VICRSUM, &spd.VUTRSUM,
                       &spd.VUTLSUM, &spd.VDREDSUMNEG, &spd.VDREDSUMPOS}) {
        (*a)(k) = 0.0;
    }
    spd.NDREDT(k) = 0;
    spd.IINLS(k) = S;
    spd.IINLE(k) = E;
    spd.IBYPL1(k) = L1;
    spd.IBYPL2(k) = L2;
    spd.IBYPR1(k) = R1;
    spd.IBYPR2(k) = R2;
    spd.VVSE(k) = s.VE;
    spd.VVSEQ(k) = s.VEQ;
    spd.VVSF(k) = s.VF;
    spd.VVSFQ(k) = s.VFQ;
    spd.VVSBL(k) = spd.VVSBR(k) = s.VB;
    spd.VVSBQL(k) = spd.VVSBQR(k) = s.VBQ;
    spd.VVSAL(k) = spd.VVSAR(k) = s.VA;
    spd.VVSAQL(k) = spd.VVSAQR(k) = s.VAQ;
    for (int i = std::max(S, 1); i <= std::min(E, MAXCELL); ++i) spd.LINL(i) = 1;
    spd.IINLSW = 1;
    spd.NINL = std::max(spd.NINL, k);
}

// The six reservoirs of inlet k together.
double reservoirs(int k) {
    const auto& s = a2spd;
    return static_cast<double>(s.VVSE(k)) + s.VVSF(k) + s.VVSBL(k) + s.VVSBR(k) + s.VVSAL(k) + s.VVSAR(k);
}

// The inlet's own book: what arrived, less what it delivered, plus what
// dredging put in, less what it took out.
double booked_change(int k) {
    const auto& s = a2spd;
    return static_cast<double>(s.VINSUM(k)) - s.VUTSUM(k) + s.VDREDSUMPOS(k) + s.VDREDSUMNEG(k);
}

// Volume of the shoreline change of cell i since y0: DX (DCLOS + ABH) dY.
double cell_volume(int i, double y0) {
    return static_cast<double>(a2spd.DX(i)) * (static_cast<double>(a2cfg.DCLOS(i)) + a2cfg.ABH(i)) *
           (a2spd.Y(i) - y0);
}

// Relative agreement to single precision.
void expect_close(double actual, double expected, const char* what) {
    EXPECT_NEAR(actual, expected, 2e-6 * std::fabs(expected) + 1e-9) << what;
}

TEST(AttachmentZone, TentWeightsAddUpToOne) {
    struct Case {
        int first, last;
        std::vector<r32> weights;
    };
    const Case cases[] = {
        {1, 1, {1.0f}},
        {1, 2, {0.5f, 0.5f}},
        {1, 3, {0.2f, 0.6f, 0.2f}},
        {1, 4, {0.125f, 0.375f, 0.375f, 0.125f}},
        {7, 9, {0.2f, 0.6f, 0.2f}},
        {6, 10, {0.2f / 2.6f, 0.6f / 2.6f, 1.0f / 2.6f, 0.6f / 2.6f, 0.2f / 2.6f}},
    };
    Coast coast(12);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "cells " << c.first << ".." << c.last);
        a2spd.RBYP.fill(-1.0f);
        DISTR(c.first, c.last, c.last - c.first + 1);
        for (int i = 1; i <= 12; ++i) {
            const bool in = i >= c.first && i <= c.last;
            if (in) {
                EXPECT_FLOAT_EQ(a2spd.RBYP(i), c.weights[static_cast<std::size_t>(i - c.first)]) << "cell " << i;
            } else {
                EXPECT_EQ(a2spd.RBYP(i), -1.0f) << "cell " << i;
            }
        }
    }
    // A zone reaching beyond the grid writes nothing.
    a2spd.RBYP.fill(-1.0f);
    DISTR(11, 13, 3);
    DISTR(0, 2, 3);
    for (int i = 1; i <= 14; ++i) EXPECT_EQ(a2spd.RBYP(i), -1.0f) << "cell " << i;
}

TEST(InletReservoirs, WorkedCallOnEitherSide) {
    // Inflow 0.02 m3/s for an hour into half-full reservoirs: RI = RE = RF =
    // 0.5 and the ebb share 0.5.  Of the 72 m3 that arrive, 27 stay in the
    // ebb shoal, 18 in the flood shoal, 13.5 in the bypass bar, 10.125 in the
    // attachment bar, and 3.375 reach the beach.
    for (int dir : {+1, -1}) {
        SCOPED_TRACE(dir > 0 ? "fed from the left" : "fed from the right");
        Coast coast(30);
        put_inlet(1, 10, 14, 3, 5, 20, 22, kWorked);
        CellArray DD;
        depth_factor(DD);
        r32 QIN = 0.02f * static_cast<r32>(dir);
        r32 QOUT = -1.0f;
        INLET(dir, QIN, 1, 3600.0f, QOUT, DD, 30);
        const auto& s = a2spd;
        const bool right = dir > 0;
        EXPECT_EQ(QIN, 0.02f);
        expect_close(QOUT, 0.0009375, "QOUT");
        expect_close(s.VVSE(1), 500027.0, "ebb shoal");
        expect_close(s.VVSF(1), 200018.0, "flood shoal");
        expect_close(right ? s.VVSBR(1) : s.VVSBL(1), 50013.5, "bypass bar");
        expect_close(right ? s.VVSAR(1) : s.VVSAL(1), 25010.125, "attachment bar");
        // The other side's bars are not touched.
        EXPECT_EQ(right ? s.VVSBL(1) : s.VVSBR(1), 5e4f);
        EXPECT_EQ(right ? s.VVSAL(1) : s.VVSAR(1), 2.5e4f);
        expect_close(right ? s.QIER(1) : s.QIEL(1), 0.01, "bypassing");
        expect_close(right ? s.QICR(1) : s.QICL(1), 0.01, "captured");
        expect_close(right ? s.QEBR(1) : s.QEBL(1), 0.0075, "ebb output");
        expect_close(right ? s.QBAR(1) : s.QBAL(1), 0.00375, "bypass bar output");
        expect_close(right ? s.QOUTR(1) : s.QOUTL(1), 0.0009375, "stored output");
        expect_close(s.QQCE(1), 0.005, "captured to the ebb shoal");
        EXPECT_EQ(s.QQFE(1), 0.0f);
        expect_close(s.VINSUM(1), 72.0, "arrived");
        expect_close(s.VUTSUM(1), 3.375, "delivered");
        expect_close(right ? s.VIERSUM(1) : s.VIELSUM(1), 36.0, "bypassed");
        expect_close(right ? s.VICRSUM(1) : s.VICLSUM(1), 36.0, "captured");
        expect_close(right ? s.VUTRSUM(1) : s.VUTLSUM(1), 3.375, "delivered by the side");
        EXPECT_EQ(right ? s.VUTLSUM(1) : s.VUTRSUM(1), 0.0f);
        // 72 = 27 + 18 + 13.5 + 10.125 + 3.375
        EXPECT_NEAR(reservoirs(1) - kWorkedTotal + QOUT * 3600.0, 72.0, 0.1);
        EXPECT_NEAR(booked_change(1), reservoirs(1) - kWorkedTotal, 0.1);
    }
}

// One call for the right side of an inlet on cells 10..14 of a coast of 30
// cells (which the caller holds), fed for an hour; the bar's output.
r32 feed_once(const Shoal& shoal, r32 qin) {
    put_inlet(1, 10, 14, 3, 5, 20, 22, shoal);
    CellArray DD;
    depth_factor(DD);
    r32 QIN = qin, QOUT = 0.0f;
    INLET(+1, QIN, 1, 3600.0f, QOUT, DD, 30);
    return QOUT;
}

TEST(InletReservoirs, LimitingStates) {
    // Small reservoirs so that single precision resolves every change.
    struct Case {
        const char* name;
        Shoal shoal;
        r32 qin;
        // Expected, NAN where the case checks something else.
        r32 qout, ve, vf, qce, qfe;
    };
    const r32 X = NAN;
    const Case cases[] = {
        // Everything captured, half of it into each shoal; the empty ebb
        // shoal passes nothing on.
        {"empty shoal complex", {0, 1000, 0, 400, 50, 100, 25, 100}, 0.01f, 0.0f, 18.0f, 18.0f, 0.005f, 0.0f},
        // Nothing captured, the whole inflow passes every reservoir.
        {"all at equilibrium", {1000, 1000, 400, 400, 100, 100, 100, 100}, 0.01f, 0.01f, 1000, 400, 0.0f, 0.0f},
        // The flood shoal cannot take its share: the excess goes on to the
        // ebb shoal within the call.
        {"flood shoal overflows", {900, 1000, 50, 100, 50, 100, 50, 100}, 0.2f, X, X, 100.0f, X, X},
        // Deficits that cancel: an ebb shoal above equilibrium takes none of
        // the captured sand, one below it takes all.
        {"ebb shoal above equilibrium", {1500, 1000, 50, 100, 50, 100, 50, 100}, 0.01f, X, X, X, 0.0f, 0.0f},
        {"ebb shoal below equilibrium", {500, 1000, 150, 100, 50, 100, 50, 100}, 0.01f, X, X, X, X, X},
        // An exposed jetty on the edge wall can carry sand away from the
        // inlet: the reservoirs give it up through the same formulas.
        {"negative inflow", {500, 1000, 200, 400, 50, 100, 25, 100}, -0.001f, X, X, X, X, 0.0f},
    };
    const r32 DDT = 3600.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Coast coast(30);
        const double before = c.shoal.VE + c.shoal.VF + 2.0 * (c.shoal.VB + c.shoal.VA);
        const r32 QOUT = feed_once(c.shoal, c.qin);
        const auto& s = a2spd;
        auto check = [](r32 actual, r32 expected, const char* what) {
            if (!std::isnan(expected)) {
                EXPECT_FLOAT_EQ(actual, expected) << what;
            }
        };
        check(QOUT, c.qout, "QOUT");
        check(s.VVSE(1), c.ve, "ebb shoal");
        check(s.VVSF(1), c.vf, "flood shoal");
        check(s.QQCE(1), c.qce, "captured to the ebb shoal");
        check(s.QQFE(1), c.qfe, "flood overflow");
        for (r32 v : {s.VVSE(1), s.VVSF(1), s.VVSBR(1), s.VVSAR(1), QOUT, s.QQCE(1), s.QQFE(1)}) {
            EXPECT_TRUE(std::isfinite(v));
        }
        // What arrived is in the reservoirs or on the beach.
        EXPECT_NEAR(reservoirs(1) - before + QOUT * DDT, c.qin * DDT, 1e-3);
    }
    {
        SCOPED_TRACE("flood overflow amount");
        Coast coast(30);
        feed_once(cases[2].shoal, 0.2f);
        // RI = 950/1100, SE = 0.1/0.6: the flood shoal is offered
        // 0.2 (1 - RI)(1 - SE) DDT = 81.8 m3 and has room for 50.
        const double QCF = 0.2 * (1.0 - 950.0 / 1100.0) * (1.0 - 0.1 / 0.6);
        EXPECT_NEAR(a2spd.QQFE(1), (50.0 + QCF * DDT - 100.0) / DDT, 1e-6);
    }
    {
        SCOPED_TRACE("ebb shoal below equilibrium takes all that is captured");
        Coast coast(30);
        feed_once(cases[4].shoal, 0.01f);
        EXPECT_EQ(a2spd.VVSF(1), 100.0f);  // the flood shoal gets nothing and spills to equilibrium
        EXPECT_EQ(a2spd.QQCE(1), a2spd.QICR(1));
    }
}

TEST(InletReservoirs, ConstantInflowFillsTheChainToEquilibrium) {
    // Fed steadily, every reservoir of the fed side fills without passing
    // its equilibrium, and the output to the beach rises to the inflow.
    Coast coast(30);
    put_inlet(1, 10, 14, 3, 5, 20, 22, {0, 1e4f, 0, 4e3f, 0, 2e3f, 0, 2e3f});
    CellArray DD;
    depth_factor(DD);
    const auto& s = a2spd;
    r32 last_out = 0.0f;
    double last[4] = {0, 0, 0, 0};
    for (int call = 1; call <= 20000; ++call) {
        r32 QIN = 0.01f, QOUT = 0.0f;
        INLET(+1, QIN, 1, 3600.0f, QOUT, DD, 30);
        const double now[4] = {s.VVSE(1), s.VVSF(1), s.VVSBR(1), s.VVSAR(1)};
        const double eq[4] = {s.VVSEQ(1), s.VVSFQ(1), s.VVSBQR(1), s.VVSAQR(1)};
        for (int r = 0; r < 4; ++r) {
            ASSERT_GE(now[r], last[r] - 1e-3) << "reservoir " << r << " call " << call;
            ASSERT_LE(now[r], eq[r]) << "reservoir " << r << " call " << call;
            last[r] = now[r];
        }
        ASSERT_GE(QOUT, last_out - 1e-9f) << "call " << call;
        last_out = QOUT;
    }
    EXPECT_NEAR(last_out, 0.01f, 1e-4f);
    EXPECT_GT(s.VVSE(1), 0.99f * s.VVSEQ(1));
    EXPECT_GT(s.VVSF(1), 0.99f * s.VVSFQ(1));
    EXPECT_GT(s.VVSBR(1), 0.99f * s.VVSBQR(1));
    EXPECT_GT(s.VVSAR(1), 0.99f * s.VVSAQR(1));
    // The left side was never fed.
    EXPECT_EQ(s.VVSBL(1), 0.0f);
    EXPECT_EQ(s.VVSAL(1), 0.0f);
}

TEST(InletBeach, TheBeachReceivesWhatLeavesTheBar) {
    // Every reservoir at equilibrium passes the inflow straight through:
    // 0.01 m3/s for an hour puts 36 m3 on the beach, nine tenths over the
    // attachment zone and one tenth in the cell next to the inlet, whatever
    // the widths and profile heights of those cells, in both programs.
    struct Case {
        const char* name;
        int zone1, zone2;
        std::vector<r32> dx, height;  // cells 1..12
    };
    const std::vector<r32> even_dx(12, 10.0f), even_h(12, 10.0f);
    const std::vector<r32> dx{12, 7, 30, 9, 11, 5, 10, 10, 25, 4, 18, 6};
    const std::vector<r32> h{6, 9, 4, 12, 7.5f, 8, 10, 10, 5, 11, 3, 9};
    const Case cases[] = {
        {"three cells, even grid", 9, 11, even_dx, even_h},
        {"one cell, even grid", 10, 10, even_dx, even_h},
        {"four cells, uneven grid", 8, 11, dx, h},
        {"one cell, uneven grid", 11, 11, dx, h},
    };
    for (Release r : {Release::Full, Release::V1}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << c.name << (r == Release::V1 ? ", release 1.1" : ""));
            Coast coast(12);
            UseRelease use(r);
            for (int i = 1; i <= 12; ++i) {
                a2spd.DX(i) = c.dx[static_cast<std::size_t>(i - 1)];
                a2cfg.DCLOS(i) = c.height[static_cast<std::size_t>(i - 1)] - 2.0f;
            }
            put_inlet(1, 4, 6, 1, 2, c.zone1, c.zone2, {1000, 1000, 400, 400, 100, 100, 100, 100});
            CellArray DD;
            depth_factor(DD);
            r32 QIN = 0.01f, QOUT = 0.0f;
            INLET(+1, QIN, 1, 3600.0f, QOUT, DD, 12);
            EXPECT_FLOAT_EQ(QOUT, 0.01f);
            double zone = 0.0;
            for (int i = c.zone1; i <= c.zone2; ++i) {
                zone += cell_volume(i, 100.0);
                // The tent: each cell's volume follows its weight.
                EXPECT_NEAR(cell_volume(i, 100.0), 32.4 * a2spd.RBYP(i), 1e-4) << "cell " << i;
            }
            EXPECT_NEAR(zone, 32.4, 1e-4);
            EXPECT_NEAR(cell_volume(7, 100.0), 3.6, 1e-5);
            EXPECT_NEAR(a2spd.VUTSUM(1), 36.0, 1e-4);
            for (int i : {1, 2, 3, 8, 12}) {
                if (i < c.zone1 || i > c.zone2) {
                    EXPECT_EQ(a2spd.Y(i), 100.0) << "cell " << i;
                }
            }
        }
    }
}

TEST(InletBeach, OneCellZoneAdvancesByItsShareOverItsWidth) {
    Coast coast(12);
    put_inlet(1, 4, 6, 1, 2, 9, 9, {1000, 1000, 400, 400, 100, 100, 100, 100});
    CellArray DD;
    depth_factor(DD);
    r32 QIN = 0.01f, QOUT = 0.0f;
    INLET(+1, QIN, 1, 3600.0f, QOUT, DD, 12);
    // DD = 3600 / 10 s/m, DX = 10 m.
    EXPECT_DOUBLE_EQ(a2spd.Y(9), 100.0 + static_cast<double>(0.9f * 0.01f * DD(9) / 10.0f));
    EXPECT_DOUBLE_EQ(a2spd.Y(7), 100.0 + static_cast<double>(0.1f * 0.01f * DD(7) / 10.0f));
}

// A coast of 30 cells with an inlet on cells 12..16 and its zones on 5..8
// (left) and 20..24 (right).  No breaking waves inside the inlet.
std::unique_ptr<Coast> inlet_coast(const Shoal& shoal) {
    auto coast = std::make_unique<Coast>(30);
    put_inlet(1, 12, 16, 5, 8, 20, 24, shoal);
    for (int w = 13; w <= 16; ++w) coast->HBTOT(w) = 0.0f;
    return coast;
}

TEST(InletStage, EachSideIsFedByTheTransportArrivingAtIt) {
    struct Case {
        const char* name;
        r32 left, right;  // breaking angle on the walls left and right of the inlet
        bool left_side_fed, right_side_fed;
    };
    const Case cases[] = {
        {"from the left", 0.2f, 0.2f, false, true},
        {"from the right", -0.2f, -0.2f, true, false},
        {"from both", 0.2f, -0.2f, true, true},
        {"away from it", -0.2f, 0.2f, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto coast = inlet_coast(kWorked);
        for (int w = 1; w <= 12; ++w) coast->ZBTOT(w) = c.left;
        for (int w = 17; w <= 31; ++w) coast->ZBTOT(w) = c.right;
        auto& s = a2spd;
        // Marks on the fluxes of both sides.
        s.QOUTL(1) = s.QIEL(1) = s.QEBL(1) = s.QBAL(1) = s.QICL(1) = -7.0f;
        s.QOUTR(1) = s.QIER(1) = s.QEBR(1) = s.QBAR(1) = s.QICR(1) = -7.0f;
        coast->rates();
        CellArray DD;
        depth_factor(DD);
        const r32 from_left = coast->Q(11);
        const r32 from_right = coast->Q(18);
        inlet_stage(coast->Q, coast->LDG, DD);

        EXPECT_EQ(s.QOUTR(1) != -7.0f, c.right_side_fed);
        EXPECT_EQ(s.QOUTL(1) != -7.0f, c.left_side_fed);
        for (r32 v : {s.QIER(1), s.QEBR(1), s.QBAR(1), s.QICR(1)}) EXPECT_EQ(v != -7.0f, c.right_side_fed);
        for (r32 v : {s.QIEL(1), s.QEBL(1), s.QBAL(1), s.QICL(1)}) EXPECT_EQ(v != -7.0f, c.left_side_fed);
        if (!c.right_side_fed) {
            EXPECT_EQ(s.VVSBR(1), kWorked.VB);
            EXPECT_EQ(s.VVSAR(1), kWorked.VA);
        }
        if (!c.left_side_fed) {
            EXPECT_EQ(s.VVSBL(1), kWorked.VB);
            EXPECT_EQ(s.VVSAL(1), kWorked.VA);
        }
        // The inflow is the transport arriving at the edge wall.
        const double arrived = 3600.0 * ((c.right_side_fed ? from_left : 0.0f) - (c.left_side_fed ? from_right : 0.0f));
        EXPECT_NEAR(s.VINSUM(1), arrived, 1e-5 * std::fabs(arrived) + 1e-9);
        EXPECT_EQ(coast->Q(12), c.right_side_fed ? from_left : 0.0f);
        EXPECT_EQ(coast->Q(17), c.left_side_fed ? from_right : 0.0f);
    }
}

TEST(InletStage, BothSidesFedTheShoalsSeeTheLeftArrivalFirst) {
    auto coast = inlet_coast(kWorked);
    for (int w = 1; w <= 12; ++w) coast->ZBTOT(w) = 0.2f;
    for (int w = 17; w <= 31; ++w) coast->ZBTOT(w) = -0.3f;
    coast->rates();
    CellArray DD;
    depth_factor(DD);
    WallArray Q = coast->Q;

    // The two calls by hand, in the order of the stage.
    r32 QOUT = 0.0f;
    r32 QIN = Q(11);
    INLET(+1, QIN, 1, 3600.0f, QOUT, DD, 30);
    const r32 first_qce = a2spd.QQCE(1);
    QIN = Q(18);
    INLET(-1, QIN, 1, 3600.0f, QOUT, DD, 30);
    const r32 second_qce = a2spd.QQCE(1), second_qfe = a2spd.QQFE(1);
    const r32 ve = a2spd.VVSE(1), vf = a2spd.VVSF(1);
    ASSERT_NE(first_qce, second_qce);

    put_inlet(1, 12, 16, 5, 8, 20, 24, kWorked);
    inlet_stage(coast->Q, coast->LDG, DD);
    EXPECT_EQ(a2spd.QQCE(1), second_qce);
    EXPECT_EQ(a2spd.QQFE(1), second_qfe);
    EXPECT_EQ(a2spd.VVSE(1), ve);
    EXPECT_EQ(a2spd.VVSF(1), vf);
}

TEST(InletStage, NothingWithoutTheInletSwitch) {
    auto coast = inlet_coast(kWorked);
    for (int w = 1; w <= 31; ++w) coast->ZBTOT(w) = 0.2f;
    a2spd.IINLSW = 0;
    a2spd.IDREDSW = 1;
    a2spd.NDREDT(1) = 1;
    a2spd.IDREDS(1, 1) = 1;
    a2spd.IDREDE(1, 1) = 99999999;
    a2spd.IMOR(1, 1) = 3;
    a2spd.DREDV(1, 1) = 10.0f;
    a2cfg.DATE = 20000101;
    STEP_DATES = StepSpan::at(20000101);
    coast->transe();
    EXPECT_EQ(a2spd.VINSUM(1), 0.0f);
    EXPECT_EQ(a2spd.VVSE(1), kWorked.VE);
    EXPECT_EQ(a2spd.VDREDSUMNEG(1), 0.0f);
    a2spd.NDREDT(1) = 0;
    a2spd.IDREDSW = 0;
}

TEST(InletDredging, EventsActInTheirWindows) {
    struct Event {
        i32 start, end, code;
        r32 volume;
    };
    struct Case {
        const char* name;
        std::vector<Event> events;
        // Expected change of: left attachment, left bypass, ebb, flood,
        // right bypass, right attachment; and the two sums.
        std::vector<r32> change;
        r32 removed, placed;
        // Where the step to D began: the day before, unless given; and
        // whether it is the run's first step.
        i32 from = 0;
        bool first = false;
    };
    const i32 D = 20240315;
    const Case cases[] = {
        {"starts today", {{D, D + 5, 3, 10.0f}}, {0, 0, -10, 0, 0, 0}, -10.0f, 0.0f},
        {"ends today", {{D - 5, D, 4, 10.0f}}, {0, 0, 0, -10, 0, 0}, -10.0f, 0.0f},
        {"ended yesterday", {{D - 5, D - 1, 4, 10.0f}}, {0, 0, 0, 0, 0, 0}, 0.0f, 0.0f},
        {"starts tomorrow", {{D + 1, D + 5, 4, 10.0f}}, {0, 0, 0, 0, 0, 0}, 0.0f, 0.0f},
        {"start 0 never acts", {{0, D + 5, 3, 10.0f}}, {0, 0, 0, 0, 0, 0}, 0.0f, 0.0f},
        {"two events on one reservoir", {{D, D, 2, 4.0f}, {D - 1, D + 1, 2, 6.0f}}, {0, -10, 0, 0, 0, 0}, -10.0f, 0.0f},
        {"each code its reservoir",
         {{D, D, 1, 1.0f}, {D, D, 2, 2.0f}, {D, D, 3, 3.0f}, {D, D, 4, 4.0f}, {D, D, 5, 5.0f}, {D, D, 6, 6.0f}},
         {-1, -2, -3, -4, -5, -6},
         -21.0f,
         0.0f},
        {"placement books a positive volume", {{D, D, 6, -8.0f}}, {0, 0, 0, 0, 0, 8}, 0.0f, 8.0f},
        {"removal and placement", {{D, D, 3, 5.0f}, {D, D, 5, -3.0f}}, {0, 0, -5, 0, 3, 0}, -5.0f, 3.0f},
        {"unknown code moves and books nothing", {{D, D, 7, 5.0f}, {D, D, 0, 5.0f}}, {0, 0, 0, 0, 0, 0}, 0.0f, 0.0f},
        // A step of several days acts in the events it passes over whole.
        {"a step from three days before passes over the event", {{D - 2, D - 1, 3, 10.0f}}, {0, 0, -10, 0, 0, 0},
         -10.0f, 0.0f, D - 3},
        {"the step before reached the event", {{D - 3, D - 2, 3, 10.0f}}, {0, 0, 0, 0, 0, 0}, 0.0f, 0.0f, D - 3},
        {"the first step passes over the start day", {{D - 1, D - 1, 4, 10.0f}}, {0, 0, 0, -10, 0, 0}, -10.0f, 0.0f,
         D - 1, true},
        {"the first step: an event that ended before the start", {{D - 2, D - 2, 4, 10.0f}}, {0, 0, 0, 0, 0, 0}, 0.0f,
         0.0f, D - 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto coast = inlet_coast(kWorked);  // calm: no inflow to either side
        auto& s = a2spd;
        s.IDREDSW = 1;
        a2cfg.DATE = D;
        STEP_DATES = {D, c.from != 0 ? c.from : D - 1, c.first};
        s.NDREDT(1) = static_cast<i32>(c.events.size());
        for (std::size_t j = 0; j < c.events.size(); ++j) {
            const int e = static_cast<int>(j) + 1;
            s.IDREDS(1, e) = c.events[j].start;
            s.IDREDE(1, e) = c.events[j].end;
            s.IMOR(1, e) = c.events[j].code;
            s.DREDV(1, e) = c.events[j].volume;
        }
        coast->HBTOT.fill(0.0f);
        const r32 before[6] = {s.VVSAL(1), s.VVSBL(1), s.VVSE(1), s.VVSF(1), s.VVSBR(1), s.VVSAR(1)};
        coast->transe();
        const r32 after[6] = {s.VVSAL(1), s.VVSBL(1), s.VVSE(1), s.VVSF(1), s.VVSBR(1), s.VVSAR(1)};
        for (int r = 0; r < 6; ++r) EXPECT_EQ(after[r] - before[r], c.change[static_cast<std::size_t>(r)]) << r;
        EXPECT_EQ(s.VDREDSUMNEG(1), c.removed);
        EXPECT_EQ(s.VDREDSUMPOS(1), c.placed);
        EXPECT_EQ(s.VINSUM(1), 0.0f);
        EXPECT_NEAR(booked_change(1), reservoirs(1) - kWorkedTotal, 1e-3);
        s.IDREDSW = 0;
        s.NDREDT(1) = 0;
    }
}

// Sand of the whole grid, sum of DX (DCLOS + ABH) Y.
double beach(int n) { return Coast::volume(n); }

TEST(InletPhysics, SandIsConservedThroughTransportSteps) {
    // Random coasts, waves, groins, ends and sources with an inlet between
    // jetties somewhere in the middle, its reservoirs partly full, dredging
    // on: over a run of transport steps the beach gains what crossed the two
    // end walls and the sources gave, plus what the reservoirs lost, plus
    // what dredging put in the reservoirs; and the inlet's own book equals
    // the change of its reservoirs.
    std::mt19937 rng(15);
    auto uni = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    for (int trial = 0; trial < 40; ++trial) {
        const Release r = trial % 2 == 0 ? Release::Full : Release::V1;
        const int n = pick(16, 50);
        FieldOptions opt;
        opt.groins = false;
        opt.high_angles = false;
        Field f = testing::random_field(rng, n, opt);
        const int S = pick(4, n / 2);
        const int E = std::min(S + pick(0, 4), n - 3);
        // A jetty's own rate runs the way the transport arriving at it does,
        // so that no inflow is negative: a bar drained below empty by a
        // negative inflow is raised again when next fed, which makes sand.
        for (auto [edge, outer] : {std::pair{S, S - 1}, std::pair{E + 1, E + 2}}) {
            const auto e = static_cast<std::size_t>(edge), o = static_cast<std::size_t>(outer);
            f.zb[e] = f.zb[o];
            f.zsc[e] = f.zsc[o];
            f.hb[e] = f.hb[o];
            f.k2[e] = f.k2[o] = 0.0f;
            f.vt[e] = f.vt[o] = 0.0f;
        }
        SCOPED_TRACE(::testing::Message() << "trial " << trial << " N " << n << " inlet " << S << ".." << E
                                          << (r == Release::V1 ? " release 1.1" : ""));
        // Jetties on the inlet's edge walls, sometimes, and end groins that
        // hold the sand in.
        f.groin = {{1, 1}};
        f.pbg = {0.0f};
        if (trial % 3 != 0) {
            f.groin.emplace_back(S, pick(0, 1) == 0 ? 1 : -1);
            f.pbg.push_back(static_cast<r32>(uni(0.0, 1.0)));
            f.groin.emplace_back(E + 1, pick(0, 1) == 0 ? 1 : -1);
            f.pbg.push_back(static_cast<r32>(uni(0.0, 1.0)));
        }
        f.groin.emplace_back(n + 1, 1);
        f.pbg.push_back(0.0f);
        for (int w = S + 1; w <= E; ++w) f.hb[static_cast<std::size_t>(w)] = 0.0f;
        // Inlet cells do not move, so no source acts on them.
        for (int i = S; i <= E; ++i) f.qq[static_cast<std::size_t>(i)] = 0.0;

        auto coast = std::make_unique<Coast>(n);
        UseRelease use(r);
        f.apply(*coast);
        coast->BC1 = coast->BCN = 0;
        coast->INEST1 = coast->INESTN = 0;
        const Shoal shoal{static_cast<r32>(uni(0, 2e3)), 2e3f, static_cast<r32>(uni(0, 1e3)), 1e3f,
                          static_cast<r32>(uni(0, 500)), 500, static_cast<r32>(uni(0, 500)), 500};
        put_inlet(1, S, E, pick(1, S - 1), S - 1, E + 1, pick(E + 1, n), shoal);
        a2spd.IDREDSW = 1;
        a2cfg.DATE = 20200101;
        STEP_DATES = StepSpan::at(20200101);
        a2spd.NDREDT(1) = 2;
        a2spd.IDREDS(1, 1) = a2spd.IDREDS(1, 2) = 20200101;
        a2spd.IDREDE(1, 1) = a2spd.IDREDE(1, 2) = 20200101;
        a2spd.IMOR(1, 1) = 3;
        a2spd.DREDV(1, 1) = 0.5f;
        a2spd.IMOR(1, 2) = pick(1, 6);
        a2spd.DREDV(1, 2) = -0.3f;

        const double beach0 = beach(n), reservoirs0 = reservoirs(1);
        const double ddt = static_cast<double>(a2cfg.DT) * 3600.0;
        double crossed = 0.0, scale = 0.0;
        for (int step = 0; step < 20; ++step) {
            // Waves swing from one side to the other.
            for (int w = 1; w <= n + 1; ++w) coast->ZBTOT(w) = f.zb[static_cast<std::size_t>(w)] * std::cos(0.7f * step);
            std::vector<double> y0(static_cast<std::size_t>(n) + 1);
            for (int i = 1; i <= n; ++i) y0[static_cast<std::size_t>(i)] = a2spd.Y(i);
            coast->transe();
            for (int i = 1; i <= n; ++i) scale += std::fabs(cell_volume(i, y0[static_cast<std::size_t>(i)]));
            crossed += ddt * (static_cast<double>(coast->Q(1)) - coast->Q(n + 1));
            for (int i = 1; i <= n; ++i) crossed += ddt * a2spd.DX(i) * coast->QQ(i);
        }
        a2spd.IDREDSW = 0;
        a2spd.NDREDT(1) = 0;
        const double gained = beach(n) - beach0;
        const double lost_by_inlet = reservoirs0 - reservoirs(1);
        const double dredged_in = static_cast<double>(a2spd.VDREDSUMPOS(1)) + a2spd.VDREDSUMNEG(1);
        EXPECT_NEAR(dredged_in, 20 * (-0.5 + 0.3), 1e-4);
        EXPECT_NEAR(booked_change(1), -lost_by_inlet, 1e-6 * scale + 1e-3);
        for (int i = S; i <= E; ++i) EXPECT_EQ(a2spd.Y(i), f.y[static_cast<std::size_t>(i)]) << "inlet cell " << i;
        EXPECT_NEAR(gained, crossed + lost_by_inlet + dredged_in, 1e-6 * scale + 1e-3);
    }
}

TEST(InletPhysics, Release11SmoothingLeavesTheInflowAsTheInletTookIt) {
    // A calm wall up-drift of an inlet starts a smoothing sweep towards it
    // that would carry on to the inlet's edge wall, after the reservoirs
    // have taken its transport.  The edge keeps that transport: the beach
    // loses what the inlet received.
    for (Release r : {Release::Full, Release::V1}) {
        SCOPED_TRACE(r == Release::V1 ? "release 1.1" : "full model");
        auto coast = std::make_unique<Coast>(30);
        UseRelease use(r);
        put_inlet(1, 12, 16, 5, 8, 20, 24, {500, 1000, 200, 400, 50, 100, 25, 100});
        for (int w = 13; w <= 16; ++w) coast->HBTOT(w) = 0.0f;
        coast->ZBTOT.fill(0.2f);
        coast->HBTOT(7) = 0.0f;
        coast->BC1 = coast->BCN = 0;
        coast->groins({1, 31}, {1, 1}, {0.0f, 0.0f});
        const double beach0 = beach(30);
        coast->transe();
        ASSERT_GT(a2spd.VINSUM(1), 0.0f);
        EXPECT_NEAR(beach(30) - beach0 + reservoirs(1) - 850.0, 0.0, 1e-4);
    }
}

TEST(InletGrid, ZonesAndCellsBeyondTheGridKeepTheirShareInTheBar) {
    // On a grid of full capacity the index checks abort on any access beyond
    // it.  Whatever the beach cannot take stays in the attachment bar, and
    // the inlet books as delivered only what the beach received.
    const int N = MAXCELL;
    struct Case {
        const char* name;
        int S, E, zone1, zone2;
        int dir;
        r32 placed_share;  // of the bar's output
    };
    const Case cases[] = {
        {"zone past the right end", N - 10, N - 8, N - 2, N + 3, +1, 1.0f},
        {"zone wholly beyond", N - 10, N - 8, N + 1, N + 3, +1, 0.1f},
        {"zone before the left end", 9, 10, -3, 2, -1, 1.0f},
        {"inlet at the right end", N - 1, N, N - 5, N - 3, +1, 0.9f},
        {"inlet at the left end", 1, 2, 4, 6, -1, 0.9f},
        {"no beach at all", 1, 2, -3, 0, -1, 0.0f},
        {"empty zone", N - 10, N - 8, N - 3, N - 5, +1, 0.1f},
    };
    auto coast = std::make_unique<Coast>(N);
    CellArray DD;
    depth_factor(DD);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        a2spd.Y.fill(100.0);
        a2spd.LINL.fill(0);
        put_inlet(1, c.S, c.E, c.zone1, c.zone2, c.zone1, c.zone2, {1000, 1000, 400, 400, 100, 100, 100, 100});
        const double before = reservoirs(1);
        r32 QIN = 0.01f * static_cast<r32>(c.dir), QOUT = 0.0f;
        INLET(c.dir, QIN, 1, 3600.0f, QOUT, DD, N);
        double placed = 0.0;
        for (int i = 1; i <= N; ++i) placed += cell_volume(i, 100.0);
        EXPECT_NEAR(placed, 36.0 * c.placed_share, 1e-4);
        EXPECT_NEAR(a2spd.VUTSUM(1), placed, 1e-4);
        EXPECT_NEAR(reservoirs(1) - before, 36.0 - placed, 1e-3);
    }
}

}  // namespace
}  // namespace shorvex
