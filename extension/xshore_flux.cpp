// The cross-shore sand flux at a cell wall: a wave part carried by the skewed
// near-bed orbital velocity, a current part carried by the undertow that
// returns the onshore mass flux of the wave and its roller, and a gravity
// part down the beach face.  Energetics-type bedload and suspended-load
// transport, averaged over one wave period.
#include <algorithm>
#include <cmath>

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

// The shape of the near-bed velocity of every wave of the batch: wave
// length and speed, the Ursell number, and from it the nonlinearity r, the
// phase phi and the amplitude of the skewed velocity.
struct VelocityShape {
    r64 L[BATCH], C[BATCH];  // wave length and phase speed
    r64 URSELL[BATCH];
    r64 U_ORB[BATCH];        // amplitude of the linear orbital velocity at the bed
    r64 Uf[BATCH];           // U_ORB f, the amplitude of the skewed velocity
    r32 r[BATCH], f[BATCH];  // nonlinearity and sqrt(1 - r^2)
    r32 phi[BATCH];          // phase
    r32 lift[BATCH];         // r sin(phi) / (1 + f)
    r64 cs[BATCH], sn[BATCH];  // cosine and sine of the wave angle to the shore normal
};

VelocityShape velocity_shape(const WaveBatch& wb) {
    VelocityShape s;
    const auto& u = U_SKEW;
    const int n = wb.n;
    const r64 P1 = u.RU_P1, P2 = u.RU_P2, P3 = u.RU_P3, P4 = u.RU_P4, P5 = u.RU_P5, P6 = u.RU_P6;
    const r32* const k = wb.k;
    const r32* const H = wb.H;
    const r32* const T = wb.T;
    const r32* const h = wb.h;
    r32 kh[BATCH];
    for (int w = 0; w < n; ++w) {
        s.L[w] = 2.0f * PI_XSH / k[w];
        s.C[w] = s.L[w] / static_cast<r64>(T[w]);
        kh[w] = k[w] * h[w];
        s.URSELL[w] = 0.75f * (0.707f * H[w]) * k[w] / (kh[w] * kh[w] * kh[w]);
    }
    // The library calls of a pass are independent of each other.
    r32 sinh_kh[BATCH];
    r64 log_ursell[BATCH], pow_ursell[BATCH];
    for (int w = 0; w < n; ++w) {
        sinh_kh[w] = std::sinh(kh[w]);
        log_ursell[w] = std::log(s.URSELL[w]);
        pow_ursell[w] = std::pow(s.URSELL[w], P6);
        s.cs[w] = std::cos(wb.THETA[w]);
        s.sn[w] = std::sin(wb.THETA[w]);
    }
    r32 exp_arg[BATCH], tanh_arg[BATCH];
    for (int w = 0; w < n; ++w) {
        s.U_ORB[w] = PI_XSH * H[w] / T[w] / sinh_kh[w];
        exp_arg[w] = static_cast<r32>((P3 - log_ursell[w]) / P4);
        tanh_arg[w] = static_cast<r32>(P5 / pow_ursell[w]);
    }
    r32 exp_value[BATCH], tanh_value[BATCH];
    for (int w = 0; w < n; ++w) {
        exp_value[w] = std::exp(exp_arg[w]);
        tanh_value[w] = std::tanh(tanh_arg[w]);
    }
    for (int w = 0; w < n; ++w) {
        const r32 B = static_cast<r32>(P1 + (P2 - P1) / (1.0 + static_cast<r64>(exp_value[w])));
        const r32 X = (B + B) * B / ((B + B) * B + 9.0f);
        const r32 b = (1.0f - X) / (1.0f + X);
        s.r[w] = std::sqrt(1.0f - b * b);
        s.f[w] = std::sqrt(1.0f - s.r[w] * s.r[w]);
        const r32 psi = (PI_XSH / 2.0f) * (tanh_value[w] - 1.0f);
        s.phi[w] = -psi - PI_XSH / 2.0f;
    }
    r32 sin_phi[BATCH];
    for (int w = 0; w < n; ++w) sin_phi[w] = std::sin(s.phi[w]);
    for (int w = 0; w < n; ++w) {
        s.lift[w] = s.r[w] * sin_phi[w] / (1.0f + s.f[w]);
        s.Uf[w] = s.U_ORB[w] * s.f[w];
    }
    return s;
}

// The undertow of every wave of the batch: below the trough it returns the
// onshore mass flux of the wave and of its roller; with the offset of the
// mean and the longshore current it is the steady part of the velocity.
struct Undertow {
    r64 U_RETURN[BATCH];  // return flow
    r64 U_MEAN[BATCH];    // its cross-shore part with the offset of the mean
    r64 Um_cs[BATCH], Um_sn[BATCH];  // U_MEAN times the cosine and the sine of the wave angle
};

Undertow undertow(const WaveBatch& wb, const VelocityShape& s) {
    Undertow m;
    const auto& u = U_SKEW;
    const r64 G = u.G_XSH, MEAN_OFFSET = u.U_MEAN_OFFSET;
    const r32* const H = wb.H;
    const r32* const h = wb.h;
    for (int w = 0; w < wb.n; ++w) {
        const r32 H2 = H[w] * H[w];
        r64 Qw;
        if (h[w] / H[w] > 0.7f) {
            Qw = G * H2 / (8.0 * s.C[w]);
        } else {
            Qw = H2 * s.C[w] * (static_cast<r64>(0.9f * h[w]) / s.L[w] + 0.125) / h[w];
        }
        const r64 Qr = Q_ROLLER(H[w], s.L[w], s.C[w]);
        const r64 Dtr = h[w] - 0.5f * H[w];
        m.U_RETURN[w] = Dtr > 0.0 ? -(Qw + Qr) / Dtr : 0.0;
        m.U_MEAN[w] = m.U_RETURN[w] * s.cs[w] + MEAN_OFFSET;
        m.Um_cs[w] = m.U_MEAN[w] * s.cs[w];
        m.Um_sn[w] = m.U_MEAN[w] * s.sn[w];
    }
    return m;
}

// The near-bed velocity of each sample of one period, sampled at both ends,
// and the period means of the four transport terms: the wave terms from the
// oscillating velocity ub, the current terms from the speed of ub plus the
// steady flow.  Each wave's sums run in the order of its samples.
struct SampleSums {
    r64 ub[UT_SAMPLES][BATCH];  // oscillating velocity of each sample
    r64 S1[BATCH], S2[BATCH], S3[BATCH], S4[BATCH];
};

SampleSums sample_sums(const WaveBatch& wb, const VelocityShape& s, const Undertow& m, int count) {
    SampleSums out;
    const int n = wb.n;
    // The sample phases of each wave's period from the period's own table.
    r32 sin_wt[UT_SAMPLES][BATCH], cos_wt_phi[UT_SAMPLES][BATCH];
    for (int w = 0; w < n; ++w) {
        const PeriodSamples& ps = samples_of_period(wb.T[w], count);
        for (int j = 0; j < count; ++j) {
            sin_wt[j][w] = ps.sin_wt[j];
            cos_wt_phi[j][w] = std::cos(ps.wt[j] + s.phi[w]);
        }
    }
    r64 speed[UT_SAMPLES][BATCH];  // of ub plus the steady flow
    for (int w = 0; w < n; ++w) out.S1[w] = out.S2[w] = out.S3[w] = out.S4[w] = 0.0;
    for (int j = 0; j < count; ++j) {
        for (int w = 0; w < n; ++w) {
            const r64 v = skewed_velocity(s.Uf[w], sin_wt[j][w], s.lift[w], s.r[w], cos_wt_phi[j][w]);
            out.ub[j][w] = v;
            const r64 v3 = v * v * v;
            out.S1[w] += v3 * s.cs[w];
            out.S2[w] += std::fabs(v3) * v * s.cs[w];
            const r64 Ux = v * s.cs[w] + m.Um_cs[w];
            const r64 Uy = v * s.sn[w] + m.Um_sn[w] + wb.V[w];
            speed[j][w] = std::sqrt(Ux * Ux + Uy * Uy);
        }
    }
    for (int j = 0; j < count; ++j) {
        for (int w = 0; w < n; ++w) {
            out.S3[w] += speed[j][w] * speed[j][w] * m.U_MEAN[w] * s.cs[w];
            out.S4[w] += speed[j][w] * speed[j][w] * speed[j][w] * m.U_MEAN[w] * s.cs[w];
        }
    }
    return out;
}

// The wave and current parts of every wave of the batch; U_SKEW's working
// values are left as those of the last.
void wave_and_current_parts(WaveBatch& wb) {
    auto& u = U_SKEW;
    const int n = wb.n;
    if (n <= 0) return;
    const VelocityShape shape = velocity_shape(wb);
    const Undertow flow = undertow(wb, shape);
    const int count = std::clamp(static_cast<int>(u.NPTS_WAVE), 1, UT_SAMPLES);
    const SampleSums sums = sample_sums(wb, shape, flow, count);
    const r64 samples = u.NPTS_WAVE;
    for (int w = 0; w < n; ++w) {
        wb.QV[w] = u.C_BW * (sums.S1[w] / samples) + u.C_SW * (sums.S2[w] / samples);
        wb.QC[w] = u.C_BC * (sums.S3[w] / samples) + u.C_SC * (sums.S4[w] / samples);
    }

    const int last = n - 1;
    u.URSELL = shape.URSELL[last];
    u.U_ORB = shape.U_ORB[last];
    u.U_RETURN = flow.U_RETURN[last];
    u.U_MEAN = flow.U_MEAN[last];
    for (int j = 1; j <= UT_SAMPLES; ++j) u.UT(j) = j <= count ? sums.ub[j - 1][last] : 0.0;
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
