// The extension's data groups: the control-file settings of the full model
// (groin permeability, random waves and fills, sea-level rise and cross-shore
// transport) and the state that goes with them.
//
// Unlike the shared groups these are filled once per run, before the first
// realisation, and the per-realisation reset never touches them: settings,
// derived values, open logs and the random stream pass from one realisation to
// the next.  Members start at their load-time values below.  The arrays always
// hold one element per possible wall (4001) or cell (4000), whatever the grid
// of the run, and exist only once start-up has allocated them.
#pragma once

#include <cstdint>
#include <memory>

#include "state/array.hpp"

namespace shorvex {

// A 1-based array of fixed extent that does not exist until allocated; once
// allocated it is never freed or re-allocated.
template <class T, int N>
class AllocArr {
public:
    static constexpr int capacity = N;

    // Allocates the storage (once) and sets every element to `preset`.
    void allocate(const T& preset) {
        if (!p_) p_ = std::make_unique<T[]>(N);
        fill(preset);
    }
    bool allocated() const { return p_ != nullptr; }
    void fill(const T& x) {
        for (int i = 0; i < N; ++i) p_[i] = x;
    }
    T& operator()(int i) {
        check_index(i, allocated() ? N : 0);
        return p_[i - 1];
    }
    const T& operator()(int i) const {
        check_index(i, allocated() ? N : 0);
        return p_[i - 1];
    }

private:
    std::unique_ptr<T[]> p_;
};

inline constexpr int EXT_N1 = 4001;  // one element per cell wall
inline constexpr int EXT_N2 = 4000;  // one element per cell

// Groin permeability from the breaking height.
struct GroinPermModel {
    bool GROIN_BYPASS_MODEL = false;
    float MIN_WAVEHEIGHT_PERM = 5.0f;
    float MAX_WAVEHEIGHT_PERM = 10.0f;
    float MIN_PERM_RATE = 0.6f;
    float MAX_PERM_RATE = 1.0f;  // no keyword sets it
};

// Monte Carlo switches, realisation count and the random-wave distribution.
struct RandomWaveParameters {
    bool TURNOFF_MONTECARLO = false;
    bool MONTECARLO = true;
    bool RUN_MONTECARLO_BEACHFILL = false;
    float STDRATE_BEACHFILL_WIDTH = 0.0f;
    std::int32_t NRUNS_MONTECARLO = 1;
    std::int32_t IMONTECARLO = 1;
    std::int32_t IUNIT_WAVES = 999;
    float WAVE_INTERVAL_MC = 1.0f;
    std::int32_t WAVE_PDF = 1;
    float MEAN_WAVEHEIGHT = 0.0f;
    float MIN_WAVEHEIGHT = 0.0f;
    float MAX_WAVEHEIGHT = 0.0f;
    float HX_THRESHOLD = 0.0f;
    float A0_WEIBULL = 0.0f;
    float B0_WEIBULL = 0.0f;
    float K0_WEIBULL = 0.0f;
    float PX_WEIBULL = 0.0f;
    float CW_WEIBULL = 0.0f;
    float PI_WAVES = 3.1415925f;
    float MEAN_ANGLE = 0.0f;
    float STD_ANGLE = 0.0f;
    float MAX_WAVEANGLE = 0.0f;
    std::int32_t JSEED = 0;
};

// Sea-level rise, subsidence, beach-face slope, the cross-shore switches and
// the per-cell and per-wall state of the cross-shore step.
struct SlrOnshoreParameters {
    bool INCLUDE_XSHORE_SED = false;
    bool OUTPUT_XSHORE_3PARTS = true;
    bool CHANGE_BERMHEIGHT_BY_SLR = false;
    bool CHANGE_BEACHFACE_SLOPE = false;
    bool CROSS_SHORE_DOMAIN_VARYING = false;
    double SLR_RATE = 0.0;
    double SUBSIDENCE_RATE = 0.0;
    double DEFAULT_ONSHORE_RATE = 0.0;
    double BEACHFACE_SLOPE = 0.01;
    double ALPHA_XSHORE = 1.0;
    double POROSITY = 0.4;
    double T_SLR = 0.0;
    double XSLR = 0.0;
    // Seconds of relative rise of the steps since the last transport step that
    // ran none (calm or skipped components), due at the next one.
    double T_SLR_CARRIED = 0.0;

    AllocArr<double, EXT_N1> BFSLOPE;
    AllocArr<double, EXT_N1> W_STAR;
    AllocArr<float, EXT_N2> Y_INIT0;
    AllocArr<double, EXT_N2> YCHANGESLR;
    AllocArr<std::int32_t, EXT_N1> IXSH_PHI_X;
    AllocArr<double, EXT_N1> PHIXSHFLUX_ALL;
    AllocArr<double, EXT_N1> PHIONSHOREX;
    AllocArr<double, EXT_N1> PHIXSH_QV_CS;
    AllocArr<double, EXT_N1> PHIXSH_QC_CS;
    AllocArr<double, EXT_N1> PHIXSH_QGAV_CS;
};

// The cells whose shoreline takes cross-shore change.
struct CrossShoreSedtran {
    bool ADD_XSH_LEFTBC = false;
    bool ADD_XSH_RIGHTBC = false;
    std::int32_t I_XSH_LEFTBC = 2;
    std::int32_t I_XSH_RIGHTBC = 0;
};

// Samples of the near-bed velocity over one wave period.
inline constexpr int UT_SAMPLES = 21;

// The wave (skewness) and current (undertow) parts of the cross-shore flux:
// constants of the formulas, the transport coefficients derived from them once
// at start-up, and the working values of the wall computed last.  The first
// six constants are single-precision values carried in double precision.
struct USkew {
    std::int32_t NPTS_WAVE = UT_SAMPLES;
    double W_FALL = static_cast<double>(0.025f);  // fall velocity, m/s
    double EPS_S = static_cast<double>(0.015f);   // suspended-load efficiency
    double EPS_B = static_cast<double>(0.135f);   // bedload efficiency
    double TAN_PHI = static_cast<double>(0.63f);  // friction angle of the sand
    double G_XSH = static_cast<double>(9.806f);
    double SG_SED = static_cast<double>(2.65f);
    double CF_WAVE = 0.00039;
    double CF_CURRENT = 1.0e-5;
    // Nonlinearity and phase of the near-bed velocity from the Ursell number.
    double RU_P1 = 0.0;
    double RU_P2 = 0.857;
    double RU_P3 = -0.471;
    double RU_P4 = 0.297;
    double RU_P5 = 0.851;
    double RU_P6 = 0.672;
    double U_MEAN_OFFSET = 0.0;
    float ROLLER_COEF = 7.0f;

    double C_BW = 0.0;  // bedload, wave
    double C_SW = 0.0;  // suspended load, wave
    double C_BC = 0.0;  // bedload, current
    double C_SC = 0.0;  // suspended load, current

    AllocArr<double, UT_SAMPLES> UT;
    double URSELL = 0.0;
    double U_ORB = 0.0;
    double U_RETURN = 0.0;
    double U_MEAN = 0.0;
};

// The gravity (downslope) part of the cross-shore flux.
struct DiffusiveSedtran {
    float DISS_COEF = 964.9551f;  // the single-precision 964.955078125
    float GAMMA_DISS = 0.78f;
    float RHO_W = 1029.0f;
    double COEF_GRAV = 5.0e-7;
    double SLOPE_FACTOR = 0.0;  // of the wall computed last
};

extern GroinPermModel GROIN_PERM_MODEL;
extern RandomWaveParameters PARAMETERS_FOR_MAKING_RANDOM_WAVES;
extern SlrOnshoreParameters PARAMETERS_SLR_ONSHORE;
extern CrossShoreSedtran CROSS_SHORE_SEDTRAN;
extern USkew U_SKEW;
extern DiffusiveSedtran DIFFUSIVE_SEDTRAN;

// Back to the load-time values (tests only: a run fills the groups once).
void reset_extension_groups();

}  // namespace shorvex
