// The wave at incipient breaking, and the (uncalled) bisection breaker finder.
#include <cmath>

#include "config/print_file.hpp"
#include "textio/listout.hpp"
#include "waves/scratch.hpp"
#include "waves/waves.hpp"

namespace shorvex {

namespace {

// BREAK in steps around the library calls, so that a loop over walls runs
// the arithmetic as vector code: the phase speed C and the angle theta to the
// contour normal; cos and sin of theta; the argument of the power (chi) where
// the wave has a height; the power; the breaking depth, height and the sine
// of the breaking angle; its arcsine; the dispersion at the breaking depth.
struct BreakAngle {
    r32 C, theta;
};
inline BreakAngle break_angle(r32 PI, r32 KRF, r32 TRF, r32 ZRF, r32 ZOC) {
    return {(2.0f * PI / KRF) / TRF, ZRF - ZOC};
}

// |cos| over chi, the argument of the power; used where HRF > 0 only.
inline r32 break_power_argument(r32 G, r32 GAMMA, r32 C, r32 HRF, r32 CN, r32 cos_theta) {
    r32 c = cos_theta;
    if (std::fabs(c) < 1.0e-7f) c = 0.0f;
    const r32 t = C / std::sqrt(G * HRF);
    const r32 t2 = t * t;
    const r32 chi = t2 * t2 * (GAMMA * GAMMA) / CN;
    return std::fabs(c) / chi;
}

// Without height (chi infinite) or along the contours the wave breaks at the
// shoreline: depth, height and the angle's change all vanish.
inline r32 break_power(r32 HRF, r32 argument) { return HRF > 0.0f ? std::pow(argument, 0.4f) : 0.0f; }

struct BreakDepth {
    r32 DB, sine;
};
inline BreakDepth break_depth(r32 G, r32 C, r32 La, r32 sin_theta) {
    const r32 sn = sin_theta;
    const r32 xi = sn * sn * La;
    const r32 xi2 = xi * xi;
    const r32 L = La * (1.0f + 0.1649f * xi + 0.5948f * xi2 - 1.6787f * (xi2 * xi) + 2.8573f * (xi2 * xi2));
    // A reference wave that is already broken and oblique asks for a
    // breaking angle whose sine exceeds 1: it breaks at the largest angle the
    // balance allows instead of giving no angle at all.
    const r32 sb = sn * std::sqrt(L);
    return {L * (C * C) / G, sb > 1.0f ? 1.0f : (sb < -1.0f ? -1.0f : sb)};
}

}  // namespace

void BREAK(r32 KRF, r32 HRF, r32 TRF, r32 ZRF, r32 /*CGRF*/, r32 /*DRF*/, r32 CN, r32& KBR, r32& HBR, r32& ZBR,
           r32& CGBR, r32 ZOC, r32 GAMMA) {
    const r32 G = a2dim.G;
    const auto [C, theta] = break_angle(a2dim.PI, KRF, TRF, ZRF, ZOC);
    const r32 La = break_power(HRF, break_power_argument(G, GAMMA, C, HRF, CN, std::cos(theta)));
    const auto [DB, sine] = break_depth(G, C, La, std::sin(theta));
    HBR = DB * GAMMA;
    ZBR = std::asin(sine) + ZOC;
    r32 CNB = 0.0f;
    DISP(TRF, DB, CGBR, CNB, KBR);
}

void BREAK_walls(const WallArray& KRF, const WallArray& HRF, const WallArray& TRF, const WallArray& ZRF,
                 const WallArray& CN, WallArray& KBR, WallArray& HBR, WallArray& ZBR, WallArray& CGBR,
                 const WallArray& ZOC, r32 GAMMA, int n) {
    auto& s = wave_scratch.breaking;
    const r32 G = a2dim.G;
    const r32 PI = a2dim.PI;
    for (int i = 1; i <= n; ++i) {
        const BreakAngle a = break_angle(PI, KRF(i), TRF(i), ZRF(i), ZOC(i));
        s.C(i) = a.C;
        s.THETA(i) = a.theta;
    }
    for (int i = 1; i <= n; ++i) {
        const r32 theta = s.THETA(i);
        s.COS_THETA(i) = std::cos(theta);
        s.SIN_THETA(i) = std::sin(theta);
    }
    for (int i = 1; i <= n; ++i) {
        s.POWER_ARGUMENT(i) = break_power_argument(G, GAMMA, s.C(i), HRF(i), CN(i), s.COS_THETA(i));
    }
    for (int i = 1; i <= n; ++i) s.POWER(i) = break_power(HRF(i), s.POWER_ARGUMENT(i));
    for (int i = 1; i <= n; ++i) {
        const BreakDepth b = break_depth(G, s.C(i), s.POWER(i), s.SIN_THETA(i));
        s.DB(i) = b.DB;
        HBR(i) = b.DB * GAMMA;
        s.SINE(i) = b.sine;
    }
    for (int i = 1; i <= n; ++i) s.ANGLE(i) = std::asin(s.SINE(i));
    for (int i = 1; i <= n; ++i) ZBR(i) = s.ANGLE(i) + ZOC(i);
    DISP_walls(TRF, s.DB, CGBR, s.CNB, KBR, n);
}

void FINDBR(r32 WK1, r32 H1, r32 Z1, r32 CG1, r32 D1, r32& WK2, r32& H2, r32& Z2, r32& CG2, r32 ZREF, i32& IERR) {
    const r32 GAMMA = a2cfg.GAMMA;
    WK2 = WK1;
    H2 = H1;
    Z2 = Z1;
    CG2 = CG1;
    r32 DHI = D1;
    r32 DLO = 0.01f;
    r32 D = D1;
    int pass = 0;
    for (;;) {
        if (++pass >= 50) break;
        const r32 HB = GAMMA * D;
        if (std::fabs(HB - H2) <= 0.05f) return;
        if (H2 < HB) {
            DHI = D;
            D = (DLO + D) / 2.0f;
            SNELL(WK1, H1, Z1, CG1, ZREF, D, WK2, H2, Z2, CG2);
            continue;
        }
        DLO = D;
        if (pass == 1) {
            // Broken already at the start depth.
            H2 = HB;
            Z2 = Z1;
            r32 DUM = 0.0f;
            r32 dump_h = 0.0f;
            r32 dump_z = 0.0f;
            SNELL(DUM, DUM, DUM, CG1, DUM, D, WK2, dump_h, dump_z, CG2);
            if (a2cfg.IPRWARN == 1 || a2cfg.IFBMSG == 1) {
                textio::list(print_file()) << " WARNING. INPUT WAVE ALREADY BROKEN.";
                textio::list(print_file()) << " HIN =" << H1 << ".  SET = 0.78*D =" << HB;
                a2cfg.IFBMSG = 0;
            }
            return;
        }
        D = (DHI + D) / 2.0f;
        SNELL(WK1, H1, Z1, CG1, ZREF, D, WK2, H2, Z2, CG2);
    }
    textio::list(print_file()) << " ERROR IN CALCULATION OF BREAKING WAVE HEIGHT.";
    textio::list(print_file()) << " THE WAVE DID NOT BREAK.";
    IERR = 1;
}

}  // namespace shorvex
