// The cross-shore sand flux at a cell wall: a wave part carried by the skewed
// near-bed orbital velocity, a current part carried by the undertow that
// returns the onshore mass flux of the wave and its roller, and a gravity
// part down the beach face.  Energetics-type bedload and suspended-load
// transport, averaged over one wave period.
#include <cmath>

#include "extension/xshore.hpp"
#include "textio/listout.hpp"

namespace shorvex {

namespace {

// These formulas take pi as the single-precision 3.1415925, one step below
// the single-precision value nearest to pi, and g as 9.806.
constexpr r32 PI_XSH = 3.1415925f;
constexpr r32 G_DIFFUSION = 9.806f;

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
    const r32 bracket = std::sin(OMEGA * t) + R * std::sin(PHI) / (1.0f + f);
    const r32 denominator = 1.0f - R * std::cos(OMEGA * t + PHI);
    return U * f * bracket / denominator;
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

    const r32 dt = T / static_cast<r32>(u.NPTS_WAVE - 1);
    const r32 omega = 2.0f * PI_XSH / T;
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

    // One period sampled at both ends.
    u.UT.fill(0.0);
    r64 S1 = 0.0, S2 = 0.0, S3 = 0.0, S4 = 0.0;
    r32 t = -dt;
    for (int j = 1; j <= u.NPTS_WAVE; ++j) {
        t = t + dt;
        const r64 ub = UOBTBED(t, omega, phi, r, u.U_ORB);
        u.UT(j) = ub;
        const r64 ub3 = ub * ub * ub;
        S1 += ub3 * cs;
        S2 += std::fabs(ub3) * ub * cs;
        const r64 Ux = ub * cs + u.U_MEAN * cs;
        const r64 Uy = ub * sn + u.U_MEAN * sn + V;
        const r64 U = std::sqrt(Ux * Ux + Uy * Uy);
        S3 += U * U * u.U_MEAN * cs;
        S4 += U * U * U * u.U_MEAN * cs;
    }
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
