// The cross-shore sand flux at a cell wall: a wave part carried by the skewed
// near-bed orbital velocity, a current part carried by the undertow that
// returns the onshore mass flux of the wave and its roller, and a gravity
// part down the beach face.  Energetics-type bedload and suspended-load
// transport, averaged over one wave period.
#include <algorithm>
#include <cmath>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "extension/xshore.hpp"
#include "textio/listout.hpp"

namespace shorvex {

namespace {

// These formulas take pi as the single-precision 3.1415925, one step below
// the single-precision value nearest to pi, and g as 9.806.
constexpr r32 PI_XSH = 3.1415925f;
constexpr r32 G_DIFFUSION = 9.806f;

// The near-bed velocity of a sample from the parts that the kernel computes
// apart: U f (sin(wt) + lift) / (1 - R cos(wt + PHI)), with Uf = U f and
// lift = R sin(PHI) / (1 + f).  One expression for the single sample and the
// whole period, so that both round alike.
inline r64 skewed_velocity(r64 Uf, r32 sin_wt, r32 lift, r32 R, r32 cos_wt_phi) {
    const r32 bracket = sin_wt + lift;
    const r32 denominator = 1.0f - R * cos_wt_phi;
    return Uf * bracket / denominator;
}

// The sample phases of one wave period, which depend on the period alone:
// every wall of a step usually has the same period, and so has the next step.
// They are worked out again whenever the period or the number of samples
// differs from the one they were worked out for.
struct PeriodSamples {
    r32 T = 0.0f;  // no period yet: a kernel period is above 0
    int count = 0;
    r32 wt[UT_SAMPLES] = {};      // omega t of each sample
    r32 sin_wt[UT_SAMPLES] = {};  // its sine
};

PeriodSamples period_samples;

const PeriodSamples& samples_of_period(r32 T, int count) {
    PeriodSamples& s = period_samples;
    if (s.T == T && s.count == count) return s;
    const r32 dt = T / static_cast<r32>(count - 1);
    const r32 omega = 2.0f * PI_XSH / T;
    r32 t = -dt;
    for (int j = 0; j < count; ++j) {
        t = t + dt;
        s.wt[j] = omega * t;
        s.sin_wt[j] = std::sin(s.wt[j]);
    }
    s.T = T;
    s.count = count;
    return s;
}

// The square roots of n values in place, two at a time where the machine
// has the instruction: a square root is correctly rounded either way.
void sqrt_pass(r64* x, int n) {
    int j = 0;
#if defined(__SSE2__)
    for (; j + 1 < n; j += 2) _mm_storeu_pd(x + j, _mm_sqrt_pd(_mm_loadu_pd(x + j)));
#endif
    for (; j < n; ++j) x[j] = std::sqrt(x[j]);
}

}  // namespace

void PREP_PARAMETERS_VEL_SKW() {
    auto& u = U_SKEW;
    u.UT.allocate(0.0);
    const r64 R = (u.SG_SED - 1.0) * u.G_XSH;
    const r64 Ab = u.EPS_B / R / u.TAN_PHI;
    const r64 As = u.EPS_S / R / u.W_FALL;
    u.C_BW = u.CF_WAVE * Ab;
    u.C_BC = u.CF_CURRENT * Ab;
    u.C_SW = u.CF_WAVE * As;
    u.C_SC = u.CF_CURRENT * As;
    textio::list(textio::console()) << " Coefficients for QSkV =" << u.C_BW << u.C_SW << u.C_BC << u.C_SC;
}

r64 UOBTBED(r32 t, r32 OMEGA, r32 PHI, r32 R, r64 U) {
    const r32 f = std::sqrt(1.0f - R * R);
    const r32 lift = R * std::sin(PHI) / (1.0f + f);
    return skewed_velocity(U * f, std::sin(OMEGA * t), lift, R, std::cos(OMEGA * t + PHI));
}

r32 Q_ROLLER(r32 H, r64 L, r64 C) {
    const r32 roller = U_SKEW.ROLLER_COEF * H * H;
    return static_cast<r32>(0.5 * roller * C / L);
}

bool CAL_PHI_R_FOR_UW(r32 k, r32 H, r32 T, r32 THETA, r32 h, r32 V, r64& QV, r64& QC) {
    auto& u = U_SKEW;
    if (!(k > 0.0f) || !(T > 0.0f)) {
        // No wave length or no period: the wave carries nothing across the
        // shore here.
        textio::list(textio::console()) << H << T << h;
        QV = 0.0;
        QC = 0.0;
        return false;
    }
    const r64 L = 2.0f * PI_XSH / k;
    const r64 C = L / static_cast<r64>(T);
    const r32 kh = k * h;
    u.URSELL = 0.75f * (0.707f * H) * k / (kh * kh * kh);
    u.U_ORB = PI_XSH * H / T / std::sinh(kh);

    // Nonlinearity and phase of the near-bed velocity from the Ursell number.
    const r32 e = std::exp(static_cast<r32>((u.RU_P3 - std::log(u.URSELL)) / u.RU_P4));
    const r32 B = static_cast<r32>(u.RU_P1 + (u.RU_P2 - u.RU_P1) / (1.0 + static_cast<r64>(e)));
    const r32 X = (B + B) * B / ((B + B) * B + 9.0f);
    const r32 b = (1.0f - X) / (1.0f + X);
    const r32 r = std::sqrt(1.0f - b * b);
    const r32 psi = (PI_XSH / 2.0f) * (std::tanh(static_cast<r32>(u.RU_P5 / std::pow(u.URSELL, u.RU_P6))) - 1.0f);
    const r32 phi = -psi - PI_XSH / 2.0f;

    const r64 cs = std::cos(THETA);
    const r64 sn = std::sin(THETA);

    // Onshore mass flux of the wave and of its roller, returned below the
    // trough by the undertow.
    const r32 H2 = H * H;
    r64 Qw;
    if (h / H > 0.7f) {
        Qw = u.G_XSH * H2 / (8.0 * C);
    } else {
        Qw = H2 * C * (static_cast<r64>(0.9f * h) / L + 0.125) / h;
    }
    const r64 Qr = Q_ROLLER(H, L, C);
    const r64 Dtr = h - 0.5f * H;
    u.U_RETURN = Dtr > 0.0 ? -(Qw + Qr) / Dtr : 0.0;
    u.U_MEAN = u.U_RETURN * cs + u.U_MEAN_OFFSET;

    // One period sampled at both ends.  The sample phases come with the
    // period; what is the same for every sample is worked out once; the
    // cosines are the only library calls left per sample, and the arithmetic
    // runs over the whole period in passes the compiler can vectorise.  The
    // operations and their order are those of one sample at a time, so the
    // results are the same to the bit.
    const int count = std::clamp(static_cast<int>(u.NPTS_WAVE), 1, UT_SAMPLES);
    const PeriodSamples& ps = samples_of_period(T, count);
    const r32 f = std::sqrt(1.0f - r * r);
    const r32 lift = r * std::sin(phi) / (1.0f + f);
    const r64 Uf = u.U_ORB * f;
    const r64 Um = u.U_MEAN;
    const r64 Um_cs = Um * cs;
    const r64 Um_sn = Um * sn;
    const r64 Vd = V;

    alignas(16) r32 cos_wt_phi[UT_SAMPLES];
    for (int j = 0; j < count; ++j) cos_wt_phi[j] = std::cos(ps.wt[j] + phi);

    // The square roots are a pass of their own: the library's, with its check
    // of the argument, would keep the passes around it from being vectorised.
    r64* const ub = &u.UT(1);
    alignas(16) r64 w1[UT_SAMPLES], w2[UT_SAMPLES], w3[UT_SAMPLES], w4[UT_SAMPLES], U[UT_SAMPLES];
    for (int j = 0; j < count; ++j) {
        const r64 v = skewed_velocity(Uf, ps.sin_wt[j], lift, r, cos_wt_phi[j]);
        ub[j] = v;
        const r64 v3 = v * v * v;
        w1[j] = v3 * cs;
        w2[j] = std::fabs(v3) * v * cs;
        const r64 Ux = v * cs + Um_cs;
        const r64 Uy = v * sn + Um_sn + Vd;
        U[j] = Ux * Ux + Uy * Uy;
    }
    sqrt_pass(U, count);
    for (int j = 0; j < count; ++j) {
        w3[j] = U[j] * U[j] * Um * cs;
        w4[j] = U[j] * U[j] * U[j] * Um * cs;
    }
    r64 S1 = 0.0, S2 = 0.0, S3 = 0.0, S4 = 0.0;
    for (int j = 0; j < count; ++j) {
        S1 += w1[j];
        S2 += w2[j];
        S3 += w3[j];
        S4 += w4[j];
    }
    for (int j = count + 1; j <= UT_SAMPLES; ++j) u.UT(j) = 0.0;

    const r64 n = u.NPTS_WAVE;
    S1 /= n;
    S2 /= n;
    S3 /= n;
    S4 /= n;
    QV = u.C_BW * S1 + u.C_SW * S2;
    QC = u.C_BC * S3 + u.C_SC * S4;
    return true;
}

r32 MU_TDIFFUSIVE(r32 H, r32 h, r32 T) {
    const auto& d = DIFFUSIVE_SEDTRAN;
    const r32 omega = 2.0f * PI_XSH / T;
    const r32 H2 = H * H;
    const r32 A = d.DISS_COEF * omega * (H2 * H2 * H) / (h * h * h);
    const r32 x = H / (d.GAMMA_DISS * h);
    const r32 v = x * x + 1.0f;
    const r32 D = A * (1.0f - 1.0f / (std::sqrt(v) * v * v));
    const r32 E = 0.125f * d.RHO_W * G_DIFFUSION * H2;
    return 0.5f * E * std::pow(D / d.RHO_W, 0.333333f);
}

void CAL_QDIFFUSIVE(int I, r32 H, r32 h, r32 T, r64& QG) {
    auto& d = DIFFUSIVE_SEDTRAN;
    const r64 TAN_PHI = U_SKEW.TAN_PHI;
    const r64 s = PARAMETERS_SLR_ONSHORE.BFSLOPE(I);
    d.SLOPE_FACTOR = s / TAN_PHI / (TAN_PHI - s);
    // At the friction slope itself the factor has no value: no gravity part.
    if (!std::isfinite(d.SLOPE_FACTOR)) {
        QG = 0.0;
        return;
    }
    const r32 mu = MU_TDIFFUSIVE(H, h, T);
    QG = -(d.COEF_GRAV * d.SLOPE_FACTOR * mu);
}

void cross_shore_flux_at_wall(int I, r32 HBTOT, r32 KBTOT, r32 TRF, r32 ALPHA_B, r32 VWAVE) {
    auto& p = PARAMETERS_SLR_ONSHORE;
    if (!p.INCLUDE_XSHORE_SED || p.IXSH_PHI_X(I) != 1) return;
    const r32 HRMS = 0.707f * HBTOT;
    const r32 DBRK = HBTOT / a2cfg.GAMMA;
    if (!(HRMS > 0.0f)) {
        // No waves: no flux, and the parts keep those of the last wave step.
        p.PHIXSHFLUX_ALL(I) = 0.0;
        p.PHIONSHOREX(I) = 0.0;
        return;
    }
    r64 QV = 0.0, QC = 0.0, QG = 0.0;
    if (CAL_PHI_R_FOR_UW(KBTOT, HRMS, TRF, ALPHA_B, DBRK, VWAVE, QV, QC)) CAL_QDIFFUSIVE(I, HRMS, DBRK, TRF, QG);
    p.PHIXSHFLUX_ALL(I) = QV + QC + QG;
    p.PHIONSHOREX(I) = p.ALPHA_XSHORE * p.PHIXSHFLUX_ALL(I);
    if (p.OUTPUT_XSHORE_3PARTS) {
        p.PHIXSH_QV_CS(I) = QV;
        p.PHIXSH_QC_CS(I) = QC;
        p.PHIXSH_QGAV_CS(I) = QG;
    }
}

}  // namespace shorvex
