// The wave at incipient breaking, and the (uncalled) bisection breaker finder.
#include <cmath>

#include "config/print_file.hpp"
#include "textio/listout.hpp"
#include "waves/waves.hpp"

namespace shorvex {

void BREAK(r32 KRF, r32 HRF, r32 TRF, r32 ZRF, r32 /*CGRF*/, r32 /*DRF*/, r32 CN, r32& KBR, r32& HBR, r32& ZBR,
           r32& CGBR, r32 ZOC, r32 GAMMA) {
    const r32 G = a2dim.G;
    const r32 PI = a2dim.PI;
    const r32 C = (2.0f * PI / KRF) / TRF;
    const r32 theta = ZRF - ZOC;
    r32 c = std::cos(theta);
    if (std::fabs(c) < 1.0e-7f) c = 0.0f;
    // Without height (chi infinite) or along the contours the wave breaks at
    // the shoreline: depth, height and the angle's change all vanish.
    r32 La = 0.0f;
    if (HRF > 0.0f) {
        const r32 t = C / std::sqrt(G * HRF);
        const r32 t2 = t * t;
        const r32 chi = t2 * t2 * (GAMMA * GAMMA) / CN;
        La = std::pow(std::fabs(c) / chi, 0.4f);
    }
    const r32 sn = std::sin(theta);
    const r32 xi = sn * sn * La;
    const r32 xi2 = xi * xi;
    const r32 L = La * (1.0f + 0.1649f * xi + 0.5948f * xi2 - 1.6787f * (xi2 * xi) + 2.8573f * (xi2 * xi2));
    const r32 DB = L * (C * C) / G;
    HBR = DB * GAMMA;
    // A reference wave that is already broken and oblique asks for a
    // breaking angle whose sine exceeds 1: it breaks at the largest angle the
    // balance allows instead of giving no angle at all.
    const r32 sb = sn * std::sqrt(L);
    ZBR = std::asin(sb > 1.0f ? 1.0f : (sb < -1.0f ? -1.0f : sb)) + ZOC;
    r32 CNB = 0.0f;
    DISP(TRF, DB, CGBR, CNB, KBR);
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
