// The linear-wave kernels: an explicit dispersion approximation and the
// refraction-shoaling step between two depths.
#include <bit>
#include <cmath>
#include <cstdint>

#include "config/errgen.hpp"
#include "textio/listout.hpp"
#include "waves/waves.hpp"

namespace shorvex {

namespace {

// The nine-term series with the coefficients H(1..9).
template <class Coefficients>
r32 series_at(const Coefficients& H, r32 y) {
    r32 acc = H(9);
    for (int n = 8; n >= 1; --n) acc = H(n) + y * acc;
    return y + 1.0f / (1.0f + y * acc);
}

// The coefficients copied out of the shared state, so that a loop over walls
// keeps them in registers.
struct Series {
    Arr<r32, 9> H;
    Series() {
        for (int n = 1; n <= 9; ++n) H(n) = a2cfg.HUNTD(n);
    }
    r32 operator()(r32 y) const { return series_at(H, y); }
};

// The kernel's own constants, not the model's G and PI.
constexpr r32 TWO_PI = 6.28318f;
constexpr r32 PI_ = 3.14159f;

// DISP in three steps, so that a loop over walls runs the first and the last
// as vector code around the library's sinh: the wave length L and 2kh, then
// sinh(2kh) where n needs it, then n.  Every operation is done on every wall
// and the result selected after (the wave length computed below 1 cm, the
// quotient with sinh where n is 1/2 are left unused): a select, unlike a
// branch around a division, vectorises, and the results are those of the
// branch.
struct DispLength {
    r32 L, kh2;
};
template <class SeriesFn>
DispLength disp_length(const SeriesFn& series, r32 T, r32 D) {
    const r32 sigma = TWO_PI / T;
    const r32 k0 = sigma * sigma / 9.81f;
    const r32 y = k0 * D;
    const r32 F = series(y);
    const r32 k = std::sqrt(y * F / (D * D));
    const r32 wave_length = TWO_PI / k;
    const r32 L = (D < 0.01f || y == 0.0f) ? 0.1f : wave_length;
    return {L, 4.0f * PI_ * D / L};
}
inline bool disp_needs_sinh(r32 kh2) { return !(kh2 >= 15.0f || kh2 == 0.0f); }
// n from 2kh and sinh(2kh) (any value where n is 1/2).
inline r32 disp_n(r32 kh2, r32 sinh_kh2) {
    const r32 n = 0.5f * (1.0f + kh2 / sinh_kh2);
    return disp_needs_sinh(kh2) ? n : 0.5f;
}

// The last inputs and results of the dispersion kernel: neighbouring walls
// often carry the same period and depth, and the result is then the same.
struct DispMemo {
    bool valid = false;
    std::uint32_t T = 0, D = 0;
    r32 CG = 0.0f, CN = 0.0f, WK = 0.0f;
} disp_memo;

std::uint32_t bits(r32 x) { return std::bit_cast<std::uint32_t>(x); }

}  // namespace

r32 dispersion_series(r32 y) { return series_at(a2cfg.HUNTD, y); }

void DISP(r32 T, r32 D, r32& CG, r32& CN, r32& WK) {
    if (disp_memo.valid && bits(T) == disp_memo.T && bits(D) == disp_memo.D) {
        CG = disp_memo.CG;
        CN = disp_memo.CN;
        WK = disp_memo.WK;
        return;
    }
    const auto [L, kh2] = disp_length(dispersion_series, T, D);
    WK = TWO_PI / L;
    CN = disp_n(kh2, disp_needs_sinh(kh2) ? std::sinh(kh2) : 1.0f);
    CG = CN * L / T;
    disp_memo = {true, bits(T), bits(D), CG, CN, WK};
}

namespace {

// Work arrays of the passes over walls.
WallArray WL, WKH2, WSINH;

}  // namespace

void DISP_walls(const WallArray& T, const WallArray& D, WallArray& CG, WallArray& CN, WallArray& WK, int n) {
    const Series series;
    for (int i = 1; i <= n; ++i) {
        const DispLength d = disp_length(series, T(i), D(i));
        WL(i) = d.L;
        WKH2(i) = d.kh2;
    }
    for (int i = 1; i <= n; ++i) WSINH(i) = disp_needs_sinh(WKH2(i)) ? std::sinh(WKH2(i)) : 1.0f;
    for (int i = 1; i <= n; ++i) {
        const r32 L = WL(i);
        WK(i) = TWO_PI / L;
        CN(i) = disp_n(WKH2(i), WSINH(i));
        CG(i) = CN(i) * L / T(i);
    }
}

namespace {

// The reference-depth dispersion of every wall as last computed, with the
// bits of the period and depth it belongs to.
struct ReferenceCache {
    Arr<std::uint32_t, MAXWALL> T, D;
    Arr<bool, MAXWALL> valid;
    WallArray CG, CN, WK;
} reference;

// The walls computed anew, packed, and the walls that take the result of the
// wall before.
Arr<i32, MAXWALL> PACKED, COPIED;
WallArray PT, PD, PCG, PCN, PWK;

}  // namespace

void reference_dispersion(const WallArray& T, const WallArray& D, WallArray& CG, WallArray& CN, WallArray& WK,
                          int n) {
    auto& c = reference;
    int packed = 0;
    int copied = 0;
    for (int i = 1; i <= n; ++i) {
        const std::uint32_t t = bits(T(i));
        const std::uint32_t d = bits(D(i));
        if (c.valid(i) && c.T(i) == t && c.D(i) == d) continue;
        c.valid(i) = true;
        c.T(i) = t;
        c.D(i) = d;
        if (i > 1 && t == bits(T(i - 1)) && d == bits(D(i - 1))) {
            COPIED(++copied) = i;
            continue;
        }
        PACKED(++packed) = i;
        PT(packed) = T(i);
        PD(packed) = D(i);
    }
    if (packed > 0) DISP_walls(PT, PD, PCG, PCN, PWK, packed);
    for (int m = 1; m <= packed; ++m) {
        const int i = PACKED(m);
        c.CG(i) = PCG(m);
        c.CN(i) = PCN(m);
        c.WK(i) = PWK(m);
    }
    // In the order of the walls, so that a run of equal walls passes its
    // first result along.
    for (int m = 1; m <= copied; ++m) {
        const int i = COPIED(m);
        c.CG(i) = c.CG(i - 1);
        c.CN(i) = c.CN(i - 1);
        c.WK(i) = c.WK(i - 1);
    }
    for (int i = 1; i <= n; ++i) {
        CG(i) = c.CG(i);
        CN(i) = c.CN(i);
        WK(i) = c.WK(i);
    }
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
