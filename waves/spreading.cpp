// Directional spreading of the wave at a structure tip, and the breaker-line
// term of the equilibrium profile.
#include <cmath>

#include "waves/diffraction.hpp"

namespace shorvex {

void SPARAM(r32 /*HZ*/, r32 /*CGRF*/, r32 DTIP, r32& SMAX, r32& WMAX) {
    const r32 PI = a2dim.PI;
    const r32 SIGMA = a2cfg.SIGMA;
    const r32 C0 = a2dim.G / SIGMA;
    const r32 L0 = C0 * 2.0f * PI / SIGMA;
    const r32 r = DTIP / L0;
    // Power law SMAX = a r^b from a deep-water spreading parameter S0 of 10.
    // Release 1.1 works with the constants folded to single precision, which
    // differ from the computed ones in the last bit of the shallow exponent.
    constexpr r32 S0 = 10.0f;
    r32 a = 0.0f;
    r32 b = 0.0f;
    if (r > 0.2f) {
        a = is_v1() ? 9.609375f : 0.997f * std::pow(S0, 0.984f);
        b = is_v1() ? -0.27181286f : -0.512f * std::pow(S0, -0.275f);
    } else {
        a = is_v1() ? 2.923f : 0.299f * S0 - 0.067f;
        b = is_v1() ? -1.027f : 0.0073f * S0 - 1.1f;
    }
    // A tip at or above the water line is as shallow as a tip can be.
    SMAX = r > 0.0f ? a * std::pow(r, b) : 100.0f;
    if (SMAX >= 100.0f) SMAX = 100.0f;
    if (!(SMAX > 10.0f)) SMAX = 10.0f;
    WMAX = -0.000103f * SMAX * SMAX + 0.27f * SMAX + 5.31f;
}

r32 YBR(r32 height) { return height / a2ag.AG; }

}  // namespace shorvex
