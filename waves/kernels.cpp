// The linear-wave kernels: an explicit dispersion approximation and the
// refraction-shoaling step between two depths.
#include <bit>
#include <cmath>
#include <cstdint>

#include "config/errgen.hpp"
#include "textio/listout.hpp"
#include "waves/waves.hpp"

namespace shorvex {

r32 dispersion_series(r32 y) {
    const auto& H = a2cfg.HUNTD;
    r32 acc = H(9);
    for (int n = 8; n >= 1; --n) acc = H(n) + y * acc;
    return y + 1.0f / (1.0f + y * acc);
}

namespace {

// The last inputs and results of the dispersion kernel: neighbouring walls
// often carry the same period and depth, and the result is then the same.
struct DispMemo {
    bool valid = false;
    std::uint32_t T = 0, D = 0;
    r32 CG = 0.0f, CN = 0.0f, WK = 0.0f;
} disp_memo;

std::uint32_t bits(r32 x) { return std::bit_cast<std::uint32_t>(x); }

}  // namespace

void DISP(r32 T, r32 D, r32& CG, r32& CN, r32& WK) {
    if (disp_memo.valid && bits(T) == disp_memo.T && bits(D) == disp_memo.D) {
        CG = disp_memo.CG;
        CN = disp_memo.CN;
        WK = disp_memo.WK;
        return;
    }
    // The kernel's own constants, not the model's G and PI.
    constexpr r32 TWO_PI = 6.28318f;
    constexpr r32 PI_ = 3.14159f;
    const r32 sigma = TWO_PI / T;
    const r32 k0 = sigma * sigma / 9.81f;
    const r32 y = k0 * D;
    const r32 F = dispersion_series(y);
    r32 L = 0.1f;
    if (!(D < 0.01f || y == 0.0f)) {
        const r32 k = std::sqrt(y * F / (D * D));
        L = TWO_PI / k;
    }
    WK = TWO_PI / L;
    const r32 kh2 = 4.0f * PI_ * D / L;
    CN = (kh2 >= 15.0f || kh2 == 0.0f) ? 0.5f : 0.5f * (1.0f + kh2 / std::sinh(kh2));
    CG = CN * L / T;
    disp_memo = {true, bits(T), bits(D), CG, CN, WK};
}

r32 shoaled_group_speed(r32 D, r32& WK) {
    const r32 K0 = a2cfg.K0;
    const r32 y = K0 * D;
    const r32 F = dispersion_series(y);
    WK = std::sqrt(K0 * F / D);
    r32 x = 2.0f * WK * D;
    if (x > 10.0f) x = 10.0f;
    const r32 E = std::exp(x);
    const r32 sinhx = 0.5f * (E - 1.0f / E);
    // x / sinh x tends to 1 where the depth is too small for the difference
    // of the exponentials to show in single precision.
    const r32 ratio = sinhx > 0.0f ? x / sinhx : 1.0f;
    return 0.5f * (1.0f + ratio) * a2cfg.SIGMA / WK;
}

void SNELL(r32 WK1, r32 H1, r32 Z1, r32 CG1, r32 ZREF, r32 D2, r32& WK2, r32& H2, r32& Z2, r32& CG2) {
    const r32 group = shoaled_group_speed(D2, WK2);

    const r32 delta = Z1 - ZREF;
    r32 s = std::sin(delta) * WK1 / WK2;
    if (is_v1()) {
        if (s > 1.0f) s = 1.0f;
        if (s < -1.0f) s = -1.0f;
    } else {
        if (s > 1.0f) s = 0.99f;
        if (s < -1.0f) s = -0.99f;
        if (s == 1.0f || s == -1.0f) {
            // A wave running along the contours cannot be carried further.
            textio::list(textio::console()) << s << 0.0f << H2 << WK1 << H1 << Z1 << ZREF << D2;
            stop_with_text(" Abnormal stop in SNELL ");
        }
    }
    const r32 theta = std::asin(s);
    Z2 = theta + ZREF;
    const r32 KR = std::sqrt(std::fabs(std::cos(delta) / std::cos(theta)));

    CG2 = group;
    a2cfg.KS = std::sqrt(CG1 / CG2);
    H2 = H1 * KR * a2cfg.KS;
}

}  // namespace shorvex
