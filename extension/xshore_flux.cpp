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

namespace {

// Walls worked out together.  Each step of the kernel runs over all of them
// before the next: the library calls of one step are independent of each
// other and overlap, and the arithmetic between them is vectorisable, where
// one wall at a time is one long chain of dependent operations.  Every wall
// goes through the operations of the one-wall formulas in their order, so
// its results are the same to the bit, whatever walls it is batched with.
constexpr int BATCH = 16;

// The waves of a batch (every one with a positive wave number and period)
// and their wave and current parts.
struct WaveBatch {
    int n = 0;
    r32 k[BATCH], H[BATCH], T[BATCH], THETA[BATCH], h[BATCH], V[BATCH];
    r64 QV[BATCH], QC[BATCH];
};

// The wave and current parts of every wave of the batch; U_SKEW's working
// values are left as those of the last.
void wave_and_current_parts(WaveBatch& wb) {
    auto& u = U_SKEW;
    const int n = wb.n;
    if (n <= 0) return;
    const r64 P1 = u.RU_P1, P2 = u.RU_P2, P3 = u.RU_P3, P4 = u.RU_P4, P5 = u.RU_P5, P6 = u.RU_P6;
    const r64 G = u.G_XSH, MEAN_OFFSET = u.U_MEAN_OFFSET;
    const r32* const k = wb.k;
    const r32* const H = wb.H;
    const r32* const T = wb.T;
    const r32* const h = wb.h;

    // Wave length and speed, and the Ursell number.
    r64 L[BATCH], C[BATCH], URSELL[BATCH];
    r32 kh[BATCH];
    for (int w = 0; w < n; ++w) {
        L[w] = 2.0f * PI_XSH / k[w];
        C[w] = L[w] / static_cast<r64>(T[w]);
        kh[w] = k[w] * h[w];
        URSELL[w] = 0.75f * (0.707f * H[w]) * k[w] / (kh[w] * kh[w] * kh[w]);
    }
    r32 sinh_kh[BATCH];
    r64 log_ursell[BATCH], pow_ursell[BATCH], cs[BATCH], sn[BATCH];
    for (int w = 0; w < n; ++w) {
        sinh_kh[w] = std::sinh(kh[w]);
        log_ursell[w] = std::log(URSELL[w]);
        pow_ursell[w] = std::pow(URSELL[w], P6);
        cs[w] = std::cos(wb.THETA[w]);
        sn[w] = std::sin(wb.THETA[w]);
    }
    // Nonlinearity and phase of the near-bed velocity from the Ursell number.
    r64 U_ORB[BATCH];
    r32 e_arg[BATCH], tanh_arg[BATCH];
    for (int w = 0; w < n; ++w) {
        U_ORB[w] = PI_XSH * H[w] / T[w] / sinh_kh[w];
        e_arg[w] = static_cast<r32>((P3 - log_ursell[w]) / P4);
        tanh_arg[w] = static_cast<r32>(P5 / pow_ursell[w]);
    }
    r32 e[BATCH], tanh_t[BATCH];
    for (int w = 0; w < n; ++w) {
        e[w] = std::exp(e_arg[w]);
        tanh_t[w] = std::tanh(tanh_arg[w]);
    }
    r32 r[BATCH], f[BATCH], phi[BATCH];
    for (int w = 0; w < n; ++w) {
        const r32 B = static_cast<r32>(P1 + (P2 - P1) / (1.0 + static_cast<r64>(e[w])));
        const r32 X = (B + B) * B / ((B + B) * B + 9.0f);
        const r32 b = (1.0f - X) / (1.0f + X);
        r[w] = std::sqrt(1.0f - b * b);
        f[w] = std::sqrt(1.0f - r[w] * r[w]);
        const r32 psi = (PI_XSH / 2.0f) * (tanh_t[w] - 1.0f);
        phi[w] = -psi - PI_XSH / 2.0f;
    }
    r32 sin_phi[BATCH];
    for (int w = 0; w < n; ++w) sin_phi[w] = std::sin(phi[w]);

    // Onshore mass flux of the wave and of its roller, returned below the
    // trough by the undertow, and what is the same for every sample.
    r64 U_RETURN[BATCH], U_MEAN[BATCH], Uf[BATCH], Um_cs[BATCH], Um_sn[BATCH], Vd[BATCH];
    r32 lift[BATCH];
    for (int w = 0; w < n; ++w) {
        const r32 H2 = H[w] * H[w];
        r64 Qw;
        if (h[w] / H[w] > 0.7f) {
            Qw = G * H2 / (8.0 * C[w]);
        } else {
            Qw = H2 * C[w] * (static_cast<r64>(0.9f * h[w]) / L[w] + 0.125) / h[w];
        }
        const r64 Qr = Q_ROLLER(H[w], L[w], C[w]);
        const r64 Dtr = h[w] - 0.5f * H[w];
        U_RETURN[w] = Dtr > 0.0 ? -(Qw + Qr) / Dtr : 0.0;
        U_MEAN[w] = U_RETURN[w] * cs[w] + MEAN_OFFSET;
        lift[w] = r[w] * sin_phi[w] / (1.0f + f[w]);
        Uf[w] = U_ORB[w] * f[w];
        Um_cs[w] = U_MEAN[w] * cs[w];
        Um_sn[w] = U_MEAN[w] * sn[w];
        Vd[w] = wb.V[w];
    }

    // One period sampled at both ends, the sample phases of each wave's
    // period from the period's own table.
    const int count = std::clamp(static_cast<int>(u.NPTS_WAVE), 1, UT_SAMPLES);
    alignas(16) r32 sin_wt[UT_SAMPLES][BATCH], cos_wt_phi[UT_SAMPLES][BATCH];
    for (int w = 0; w < n; ++w) {
        const PeriodSamples& ps = samples_of_period(T[w], count);
        for (int j = 0; j < count; ++j) {
            sin_wt[j][w] = ps.sin_wt[j];
            cos_wt_phi[j][w] = std::cos(ps.wt[j] + phi[w]);
        }
    }
    // The sums over the samples, each wave's in the order of its samples.
    // The square roots are a pass of their own: the library's, with its
    // check of the argument, would keep the passes around it from being
    // vectorised.
    alignas(16) r64 ub[UT_SAMPLES][BATCH], U[UT_SAMPLES][BATCH];
    r64 S1[BATCH], S2[BATCH], S3[BATCH], S4[BATCH];
    for (int w = 0; w < n; ++w) S1[w] = S2[w] = S3[w] = S4[w] = 0.0;
    for (int j = 0; j < count; ++j) {
        for (int w = 0; w < n; ++w) {
            const r64 v = skewed_velocity(Uf[w], sin_wt[j][w], lift[w], r[w], cos_wt_phi[j][w]);
            ub[j][w] = v;
            const r64 v3 = v * v * v;
            S1[w] += v3 * cs[w];
            S2[w] += std::fabs(v3) * v * cs[w];
            const r64 Ux = v * cs[w] + Um_cs[w];
            const r64 Uy = v * sn[w] + Um_sn[w] + Vd[w];
            U[j][w] = Ux * Ux + Uy * Uy;
        }
    }
    for (int j = 0; j < count; ++j) sqrt_pass(U[j], n);
    for (int j = 0; j < count; ++j) {
        for (int w = 0; w < n; ++w) {
            S3[w] += U[j][w] * U[j][w] * U_MEAN[w] * cs[w];
            S4[w] += U[j][w] * U[j][w] * U[j][w] * U_MEAN[w] * cs[w];
        }
    }
    const r64 samples = u.NPTS_WAVE;
    for (int w = 0; w < n; ++w) {
        wb.QV[w] = u.C_BW * (S1[w] / samples) + u.C_SW * (S2[w] / samples);
        wb.QC[w] = u.C_BC * (S3[w] / samples) + u.C_SC * (S4[w] / samples);
    }

    const int last = n - 1;
    u.URSELL = URSELL[last];
    u.U_ORB = U_ORB[last];
    u.U_RETURN = U_RETURN[last];
    u.U_MEAN = U_MEAN[last];
    for (int j = 1; j <= UT_SAMPLES; ++j) u.UT(j) = j <= count ? ub[j - 1][last] : 0.0;
}

// A wave carries sand across the shore only with a positive wave number and
// period.  One without has a console line with its height, period and depth,
// at once, so that the line stands where the step reached the wave.
void report_wave_of_no_length(r32 H, r32 T, r32 h) { textio::list(textio::console()) << H << T << h; }

bool has_length(r32 k, r32 H, r32 T, r32 h) {
    if (k > 0.0f && T > 0.0f) return true;
    report_wave_of_no_length(H, T, h);
    return false;
}

}  // namespace

bool CAL_PHI_R_FOR_UW(r32 k, r32 H, r32 T, r32 THETA, r32 h, r32 V, r64& QV, r64& QC) {
    if (!has_length(k, H, T, h)) {
        QV = 0.0;
        QC = 0.0;
        return false;
    }
    WaveBatch wb;
    wb.n = 1;
    wb.k[0] = k;
    wb.H[0] = H;
    wb.T[0] = T;
    wb.THETA[0] = THETA;
    wb.h[0] = h;
    wb.V[0] = V;
    wave_and_current_parts(wb);
    QV = wb.QV[0];
    QC = wb.QC[0];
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

namespace {

// The gravity part from the beach-face slope s of the wall.
void gravity_part(r64 s, r32 H, r32 h, r32 T, r64& QG) {
    auto& d = DIFFUSIVE_SEDTRAN;
    const r64 TAN_PHI = U_SKEW.TAN_PHI;
    d.SLOPE_FACTOR = s / TAN_PHI / (TAN_PHI - s);
    // At the friction slope itself the factor has no value: no gravity part.
    if (!std::isfinite(d.SLOPE_FACTOR)) {
        QG = 0.0;
        return;
    }
    const r32 mu = MU_TDIFFUSIVE(H, h, T);
    QG = -(d.COEF_GRAV * d.SLOPE_FACTOR * mu);
}

// The walls of the step whose flux is still to be written, in the order the
// step reached them, with what their flux depends on as it was then.
struct PendingWalls {
    enum class Kind : unsigned char { Calm, NoLength, Wave };
    int n = 0;
    int I[BATCH];
    Kind kind[BATCH];
    r64 slope[BATCH];
    int wave[BATCH];  // index in the wave batch
    WaveBatch waves;
};

PendingWalls pending;

// Every pending wall's flux, written in the order of the walls.
void write_pending() {
    auto& p = PARAMETERS_SLR_ONSHORE;
    PendingWalls& q = pending;
    wave_and_current_parts(q.waves);
    for (int i = 0; i < q.n; ++i) {
        const int I = q.I[i];
        if (q.kind[i] == PendingWalls::Kind::Calm) {
            // No waves: no flux, and the parts keep those of the last wave step.
            p.PHIXSHFLUX_ALL(I) = 0.0;
            p.PHIONSHOREX(I) = 0.0;
            continue;
        }
        r64 QV = 0.0, QC = 0.0, QG = 0.0;
        if (q.kind[i] == PendingWalls::Kind::Wave) {
            const WaveBatch& wb = q.waves;
            const int w = q.wave[i];
            QV = wb.QV[w];
            QC = wb.QC[w];
            gravity_part(q.slope[i], wb.H[w], wb.h[w], wb.T[w], QG);
        }
        p.PHIXSHFLUX_ALL(I) = QV + QC + QG;
        p.PHIONSHOREX(I) = p.ALPHA_XSHORE * p.PHIXSHFLUX_ALL(I);
        if (p.OUTPUT_XSHORE_3PARTS) {
            p.PHIXSH_QV_CS(I) = QV;
            p.PHIXSH_QC_CS(I) = QC;
            p.PHIXSH_QGAV_CS(I) = QG;
        }
    }
    q.n = 0;
    q.waves.n = 0;
}

}  // namespace

void CAL_QDIFFUSIVE(int I, r32 H, r32 h, r32 T, r64& QG) { gravity_part(PARAMETERS_SLR_ONSHORE.BFSLOPE(I), H, h, T, QG); }

void queue_cross_shore_flux(int I, r32 HBTOT, r32 KBTOT, r32 TRF, r32 ALPHA_B, r32 VWAVE) {
    const auto& p = PARAMETERS_SLR_ONSHORE;
    if (!p.INCLUDE_XSHORE_SED || p.IXSH_PHI_X(I) != 1) return;
    if (pending.n == BATCH) write_pending();
    PendingWalls& q = pending;
    const int i = q.n++;
    q.I[i] = I;
    const r32 HRMS = 0.707f * HBTOT;
    const r32 DBRK = HBTOT / a2cfg.GAMMA;
    if (!(HRMS > 0.0f)) {
        q.kind[i] = PendingWalls::Kind::Calm;
        return;
    }
    if (!has_length(KBTOT, HRMS, TRF, DBRK)) {
        q.kind[i] = PendingWalls::Kind::NoLength;
        return;
    }
    q.kind[i] = PendingWalls::Kind::Wave;
    q.slope[i] = p.BFSLOPE(I);
    WaveBatch& wb = q.waves;
    const int w = wb.n++;
    q.wave[i] = w;
    wb.k[w] = KBTOT;
    wb.H[w] = HRMS;
    wb.T[w] = TRF;
    wb.THETA[w] = ALPHA_B;
    wb.h[w] = DBRK;
    wb.V[w] = VWAVE;
}

void finish_cross_shore_fluxes() {
    if (pending.n > 0) write_pending();
}

void cross_shore_flux_at_wall(int I, r32 HBTOT, r32 KBTOT, r32 TRF, r32 ALPHA_B, r32 VWAVE) {
    queue_cross_shore_flux(I, HBTOT, KBTOT, TRF, ALPHA_B, VWAVE);
    finish_cross_shore_fluxes();
}

}  // namespace shorvex
