// Averages of the undiffracted breaking wave over the hours of a
// realisation, printed at its last step.  Diagnostic only.
#include <cmath>

#include "config/print_file.hpp"
#include "textio/fields.hpp"
#include "textio/listout.hpp"
#include "waves/scratch.hpp"
#include "waves/waves.hpp"

namespace shorvex {

namespace {

// Per wall: breaking height (user's unit), angle to the shoreline and the
// transport rate those waves would drive, summed over the steps, each
// weighted by the configured steps it covers.
WallArray HSUM, ZBSSUM, HZSUM_RATE;
// The same three of one step's waves, held until the step's length stands.
WallArray HSTEP, ZBSSTEP, HZSTEP_RATE;

void table(textio::Sink& out, const WallArray& v, int n, r32 factor) {
    textio::write_table(out, n, 10, [&](int i) { return textio::field_f(7, 2, v(i) * factor); });
}

}  // namespace

void reset_wave_statistics() {
    HSUM.fill(0.0f);
    ZBSSUM.fill(0.0f);
    HZSUM_RATE.fill(0.0f);
    HSTEP.fill(0.0f);
    ZBSSTEP.fill(0.0f);
    HZSTEP_RATE.fill(0.0f);
}

void WAVSTA(const WallArray& HBR, const WallArray& ZBR, const WallArray& ZSC, const WallArray& CGBR, i64 NS, i64 NTS,
            const WallArray& KAP1N) {
    sum_wave_statistics(HBR, ZBR, ZSC, CGBR, KAP1N, 1.0f);
    if (NS == NTS) print_wave_statistics(static_cast<r32>(NTS));
}

namespace {

// The three terms of one step's waves at every wall, handed to `take`
// (wall, height in the user's unit, angle to the shoreline, rate), in passes
// around the library's sine, so that the sums vectorise.
template <class Take>
void wave_terms(const WallArray& HBR, const WallArray& ZBR, const WallArray& ZSC, const WallArray& CGBR,
                const WallArray& KAP1N, Take take) {
    const int N = a2dim.NCELL;
    const r32 FLEN = a2cfg.FLEN;
    auto& s = wave_scratch.statistics;
    for (int I = 1; I <= N + 1; ++I) {
        // A shoreline angle of 900 or more carries a flag of 999.
        const r32 flagged = ZSC(I) - 999.0f;
        const r32 Z = ZSC(I) >= 900.0f ? flagged : ZSC(I);
        const r32 A = ZBR(I) - Z;
        take.height_and_angle(I, HBR(I) / FLEN, A);
        s.TWO_A(I) = 2.0f * A;
    }
    for (int I = 1; I <= N + 1; ++I) s.SIN2A(I) = std::sin(s.TWO_A(I));
    for (int I = 1; I <= N + 1; ++I) take.rate(I, HBR(I) * HBR(I) * CGBR(I) * KAP1N(I) * s.SIN2A(I));
}

}  // namespace

void hold_wave_statistics(const WallArray& HBR, const WallArray& ZBR, const WallArray& ZSC, const WallArray& CGBR,
                          const WallArray& KAP1N) {
    struct Hold {
        void height_and_angle(int I, r32 h, r32 a) {
            HSTEP(I) = h;
            ZBSSTEP(I) = a;
        }
        void rate(int I, r32 q) { HZSTEP_RATE(I) = q; }
    };
    wave_terms(HBR, ZBR, ZSC, CGBR, KAP1N, Hold{});
}

void sum_held_wave_statistics(r32 weight) {
    // A weight of 1 (every step of a fixed run) leaves each term as it is.
    for (int I = 1; I <= a2dim.NCELL + 1; ++I) {
        HSUM(I) += HSTEP(I) * weight;
        ZBSSUM(I) += ZBSSTEP(I) * weight;
        HZSUM_RATE(I) += HZSTEP_RATE(I) * weight;
    }
}

void sum_wave_statistics(const WallArray& HBR, const WallArray& ZBR, const WallArray& ZSC, const WallArray& CGBR,
                         const WallArray& KAP1N, r32 weight) {
    if (weight != 1.0f) {
        hold_wave_statistics(HBR, ZBR, ZSC, CGBR, KAP1N);
        sum_held_wave_statistics(weight);
        return;
    }
    // A step of one configured step (every step of a fixed run) adds its
    // terms as they are, in one pass with no copy.
    struct Add {
        void height_and_angle(int I, r32 h, r32 a) {
            HSUM(I) += h;
            ZBSSUM(I) += a;
        }
        void rate(int I, r32 q) { HZSUM_RATE(I) += q; }
    };
    wave_terms(HBR, ZBR, ZSC, CGBR, KAP1N, Add{});
}

void print_wave_statistics(r32 steps) {
    const int N = a2dim.NCELL;
    const r32 FLEN = a2cfg.FLEN;
    textio::Sink& prt = print_file();
    textio::list(prt);
    textio::list(prt);
    textio::list(prt) << " ********************";
    textio::list(prt) << " OUTPUT OF UNDIFFRACTED BREAKING WAVE STATISITCS";
    textio::list(prt) << " N.B. THESE VALUES ARE NOT SMOOTHED!";
    for (int I = 1; I <= N + 1; ++I) {
        HSUM(I) = HSUM(I) / steps;
        ZBSSUM(I) = ZBSSUM(I) * 180.0f / a2dim.PI / steps;
        HZSUM_RATE(I) = HZSUM_RATE(I) / steps;
    }
    const bool feet = FLEN < 0.5f;
    textio::list(prt) << (feet ? " AVERAGE UNDIFFRACTED BREAKING WAVE HEIGHTS (FT)."
                               : " AVERAGE UNDIFFRACTED BREAKING WAVE HEIGHTS (M).");
    table(prt, HSUM, N + 1, 1.0f);
    textio::list(prt);
    textio::list(prt) << " AVERAGE UNDIFFRACTED BREAKING WAVE ANGLE TO SHORELINE (DEG)";
    table(prt, ZBSSUM, N + 1, 1.0f);
    textio::list(prt);
    if (feet) {
        textio::list(prt) << " AVERAGE LONGSHORE TRANSPORT RATE BASED ON UNDIFFRACTED WAVES *100 (YARDS3/SEC)";
        const r32 FYD = a2cfg.FYD;
        textio::write_table(prt, N + 1, 10, [&](int i) {
            return textio::field_f(7, 2, HZSUM_RATE(i) * 100.0f / (FYD * FYD * FYD));
        });
    } else {
        textio::list(prt) << " AVERAGE LONGSHORE TRANSPORT RATE BASED ON UNDIFFRACTED WAVES *100 (M3/SEC)";
        table(prt, HZSUM_RATE, N + 1, 100.0f);
    }
    textio::list(prt);
}

}  // namespace shorvex
