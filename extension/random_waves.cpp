// Random waves: heights from the narrow-band or the wide-band distribution
// within an acceptance window, directions with one redraw, periods from the
// height.
#include <cmath>
#include <string>

#include "config/errgen.hpp"
#include "extension/extension.hpp"
#include "input/forcing.hpp"
#include "textio/listout.hpp"

namespace shorvex {

namespace {

// The square root of the Rayleigh inversion; an argument of 0 (a uniform of
// exactly 0) gives a height of +0, never -0.
r32 rayleigh_root(r32 a) { return a > 0.0f ? std::sqrt(a) : 0.0f; }

// The wave log, looked up at every record so that a closed log is never written.
class WaveLog final : public textio::Sink {
public:
    void put_record(std::string_view record) override {
        textio::Stream* s = textio::unit(textio::Role::Extension, PARAMETERS_FOR_MAKING_RANDOM_WAVES.IUNIT_WAVES);
        if (s) s->put_record(record);
    }
};
WaveLog wave_log;

constexpr int MAX_HEIGHT_DRAWS = 100;

r32 rayleigh_of(r32 u) { return rayleigh_root(-(1.2732395f * std::log(1.0f - u))); }

r32 wdband_of(r32 u, r32 CW, r32 PX, r32 A0, r32 B0, r32 K0, r32 PI) {
    if (u > PX) return A0 * std::pow(-std::log((1.0f - u) / CW), 1.0f / K0) + B0;
    return rayleigh_root(-((4.0f / PI) * std::log(1.0f - u)));
}

// The height that the uniform number u of the stream gives.
r32 height_of(r32 u) {
    const auto& p = PARAMETERS_FOR_MAKING_RANDOM_WAVES;
    if (p.WAVE_PDF == 2) {
        return wdband_of(u, p.CW_WEIBULL, p.PX_WEIBULL, p.A0_WEIBULL, p.B0_WEIBULL, p.K0_WEIBULL, p.PI_WAVES) *
               p.MEAN_WAVEHEIGHT;
    }
    return p.MEAN_WAVEHEIGHT * rayleigh_of(u);
}

// Parameters that leave the distribution undefined give no height.
bool accepted(r32 H) {
    const auto& p = PARAMETERS_FOR_MAKING_RANDOM_WAVES;
    return std::isfinite(H) && H <= p.MAX_WAVEHEIGHT && H >= p.MIN_WAVEHEIGHT;
}

}  // namespace

r32 RAYLEIGH(i32 JSEED) { return rayleigh_of(UNI(JSEED)); }

void WDBAND(i32 JSEED, r32 CW, r32 PX, r32 A0, r32 B0, r32 K0, r32 PI, r32& X) {
    X = wdband_of(UNI(JSEED), CW, PX, A0, B0, K0, PI);
}

void MAKE_RANDOM_WAVE(r32& HIN, r32& TIN, r32& AIN) {
    auto& p = PARAMETERS_FOR_MAKING_RANDOM_WAVES;
    int NTRY_WAVEHEIGHT = 0;
    r32 H = 0.0f;
    for (;;) {
        H = height_of(UNI(p.JSEED));
        if (++NTRY_WAVEHEIGHT > MAX_HEIGHT_DRAWS) stop_with_text("Fail to make wave height");
        if (accepted(H)) break;
    }
    r32 A = RANDGS(p.MEAN_ANGLE, p.STD_ANGLE, p.JSEED);
    if (std::fabs(A) > p.MAX_WAVEANGLE) A = RANDGS(p.MEAN_ANGLE, p.STD_ANGLE, 0);
    HIN = H;
    TIN = H > 0.0f ? 5.0f * std::sqrt(H) : 0.0f;
    AIN = A;
}

void check_random_wave_values() {
    const auto& p = PARAMETERS_FOR_MAKING_RANDOM_WAVES;
    // The largest uniform number of the stream gives the largest factor.
    const r32 largest = rayleigh_of(static_cast<r32>(kUniformModulus - 1) / static_cast<r32>(kUniformModulus));
    const char* key = nullptr;
    if (!std::isfinite(p.MEAN_WAVEHEIGHT * largest)) {
        key = "MEAN_WAVEHEIGHT";
    } else if (!std::isfinite(p.STD_ANGLE * RANDGS_SPAN)) {
        key = "STD_ANGLE";
    } else if (!std::isfinite(p.MEAN_ANGLE + p.STD_ANGLE * RANDGS_SPAN) ||
               !std::isfinite(p.MEAN_ANGLE - p.STD_ANGLE * RANDGS_SPAN)) {
        key = "MEAN_ANGLE";
    }
    if (key) {
        textio::list(textio::console()) << " ERROR: " + std::string(key) +
                                               " is too large: random waves would not be finite";
        textio::stop_run(1);
    }
    // The stream gives the numbers K / kUniformModulus only.  A window of
    // heights that none of them reaches would stop the run at its first wave,
    // after the outputs are written; one whose only height is 0 makes every
    // wave calm, a run that computes nothing.
    for (i32 K = 0; K < kUniformModulus; ++K) {
        const r32 H = height_of(static_cast<r32>(K) / static_cast<r32>(kUniformModulus));
        if (accepted(H) && H > 0.0f) return;
    }
    // The window may well hold heights above 0 (1.0 to 1.0 does): the stream
    // draws none of them.
    textio::list(textio::console()) << " ERROR: MIN_WAVEHEIGHT and MAX_WAVEHEIGHT give a window in which the random";
    textio::list(textio::console()) << " stream can draw no wave height above 0";
    textio::stop_run(1);
}

void connect_random_waves() {
    if (PARAMETERS_FOR_MAKING_RANDOM_WAVES.MONTECARLO) {
        set_random_waves(MAKE_RANDOM_WAVE, &wave_log);
    } else {
        set_random_waves(nullptr, nullptr);
    }
}

}  // namespace shorvex
