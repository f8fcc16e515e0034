// The linear-wave kernels: an explicit dispersion approximation and the
// refraction-shoaling step between two depths.
#include <bit>
#include <cmath>
#include <cstdint>

#include "config/errgen.hpp"
#include "textio/listout.hpp"
#include "waves/scratch.hpp"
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

std::uint32_t bits(r32 x) { return std::bit_cast<std::uint32_t>(x); }

}  // namespace

r32 dispersion_series(r32 y) { return series_at(a2cfg.HUNTD, y); }

void DISP(r32 T, r32 D, r32& CG, r32& CN, r32& WK) {
    const auto [L, kh2] = disp_length(dispersion_series, T, D);
    WK = TWO_PI / L;
    CN = disp_n(kh2, disp_needs_sinh(kh2) ? std::sinh(kh2) : 1.0f);
    CG = CN * L / T;
}

void DISP_walls(const WallArray& T, const WallArray& D, WallArray& CG, WallArray& CN, WallArray& WK, int n) {
    auto& s = wave_scratch.dispersion;
    const Series series;
    for (int i = 1; i <= n; ++i) {
        const DispLength d = disp_length(series, T(i), D(i));
        s.L(i) = d.L;
        s.KH2(i) = d.kh2;
    }
    for (int i = 1; i <= n; ++i) s.SINH_KH2(i) = disp_needs_sinh(s.KH2(i)) ? std::sinh(s.KH2(i)) : 1.0f;
    for (int i = 1; i <= n; ++i) {
        const r32 L = s.L(i);
        WK(i) = TWO_PI / L;
        CN(i) = disp_n(s.KH2(i), s.SINH_KH2(i));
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

}  // namespace

void reference_dispersion(const WallArray& T, const WallArray& D, WallArray& CG, WallArray& CN, WallArray& WK,
                          int n) {
    auto& c = reference;
    auto& s = wave_scratch.reference;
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
            s.COPIED(++copied) = i;
            continue;
        }
        s.PACKED(++packed) = i;
        s.T(packed) = T(i);
        s.D(packed) = D(i);
    }
    if (packed > 0) DISP_walls(s.T, s.D, s.CG, s.CN, s.WK, packed);
    for (int m = 1; m <= packed; ++m) {
        const int i = s.PACKED(m);
        c.CG(i) = s.CG(m);
        c.CN(i) = s.CN(m);
        c.WK(i) = s.WK(m);
    }
    // In the order of the walls, so that a run of equal walls passes its
    // first result along.
    for (int m = 1; m <= copied; ++m) {
        const int i = s.COPIED(m);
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
