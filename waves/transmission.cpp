// Wave transmission through and over detached breakwaters: the coefficient of
// each breakwater from the wave that reaches it and the still-water level,
// by the empirical method the configuration names; and a band classification
// of waves that nothing calls.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string_view>

#include "config/print_file.hpp"
#include "textio/listout.hpp"
#include "waves/waves.hpp"

namespace shorvex {

namespace {

// The routine's own constants.
constexpr r32 G_ = 9.806f;
constexpr r32 PI_ = 3.141593f;
constexpr r32 TWO_PI = PI_ + PI_;

// Windows whose coefficient has been computed in this realisation, so that a
// wave the formulas cannot take keeps it.
Arr<bool, 1000> KNOWN;

// The window of the shared window table whose element the caller passes; 0
// for any other variable.
int window_of(const r32& element) {
    const r32* first = a2spd.TRANDB.at(1);
    const std::less<const r32*> before;
    if (before(&element, first) || !before(&element, first + R32_1000::capacity)) return 0;
    return static_cast<int>(&element - first) + 1;
}

// When the formulas cannot be evaluated the breakwater keeps the coefficient
// it has; before the first one of the realisation it takes the lowest its
// method gives (a dry structure, or no wave, transmits nothing).
void keep_coefficient(r32& TRANDB, i32 method, std::string_view why) {
    const int w = window_of(TRANDB);
    if (w == 0 || !KNOWN(w)) TRANDB = method == 2 ? 0.075f : 0.0f;
    if (w != 0) KNOWN(w) = true;
    textio::list(print_file()) << why << TRANDB;
}

[[noreturn]] void emerged_crest_stop() {
    // The console says why as well: the run stops here.
    textio::list(textio::stopping_lines()) << " ERROR! SEABROOK & HALL ONLY APPLICABLE FOR SUBMERGED BREAKWATER";
    textio::stop_run(1);
}

// Method 2: a narrow-crest and a wide-crest formula blended by the relative
// crest width, limited to 0.075..0.8.
TransmissionTerms crest_width_blend(r32 H, r32 L0, r32 RC, r32 B, r32 SSDB) {
    TransmissionTerms t;
    const r32 XI = SSDB / std::sqrt(H / L0);
    const r32 width = B / H;
    t.first = -0.4f * RC / H + 0.64f * std::pow(width, -0.31f) * (1.0f - std::exp(-0.5f * XI));
    t.second = -0.35f * RC / H + 0.51f * std::pow(width, -0.65f) * (1.0f - std::exp(-0.41f * XI));
    r32 KT;
    if (width < 8.0f) {
        KT = t.first;
    } else if (width > 12.0f) {
        KT = t.second;
    } else {
        const r32 r = (width - 8.0f) * 0.25f;
        KT = (1.0f - r) * t.first + r * t.second;
    }
    KT = std::min(KT, 0.8f);
    t.KT = std::max(KT, 0.075f);
    return t;
}

// Method 1: a submerged crest, limited to 0..1.5.
TransmissionTerms submerged_crest(r32 H, r32 L, r32 RC, r32 B, r32 D50DB) {
    TransmissionTerms t;
    t.first = std::fabs(B * RC) / (L * D50DB);
    t.second = std::fabs(RC * H) / (B * D50DB);
    r32 KT = 1.0f - (std::exp(-0.65f * std::fabs(RC / H) - 1.09f * H / B) + 0.047f * t.first - 0.067f * t.second);
    if (KT > 1.5f) {
        KT = 1.5f;
        t.above_max = true;
    }
    if (KT < 0.0f) {
        KT = 0.0f;
        t.below_min = true;
    }
    t.outside_range = t.first > 7.08f || t.second > 2.14f;
    t.KT = KT;
    return t;
}

// Any other method: transmission through the structure and over its crest,
// combined by energy, at most 1.5.
TransmissionTerms through_and_over(r32 H, r32 L0, r32 RC, r32 D50DB, r32 DBAREA, r32 HDB) {
    TransmissionTerms t;
    r32 KTT = 1.0f / (1.0f + std::pow(H / D50DB, 0.982f) * std::exp(2.35f * DBAREA / (L0 * HDB) + 0.433f));
    t.first = KTT;
    const r32 relative = RC / H;
    r32 KTO;
    if (relative < 0.0f) {
        KTO = 1.0f / (1.0f + std::exp(0.631f * RC / H - 0.646f + 0.00137f * DBAREA / (D50DB * D50DB)));
        KTT = 0.1f;
    } else if (relative <= 2.0f) {
        KTO = 1.0f / (1.0f + std::exp(12.7f * RC / std::sqrt(H * L0) + 0.465f - 17.4f * HDB * D50DB / DBAREA +
                                      0.00118f * L0 / H));
    } else {
        KTO = 0.0f;
    }
    t.second = KTO;
    r32 KT = std::sqrt(KTO * KTO + KTT * KTT);
    if (KT > 1.5f) {
        KT = 1.5f;
        t.above_max = true;
    }
    t.KT = KT;
    return t;
}

// Band J = 1..count that takes v (0 when none does), with the message of the
// first band when v lies outside it on the near side and of the last band
// when no band took v.  Band J reads its limits J and J+1.
int band_of(const R32_500& lim, i32 count, r32 v, bool descending, bool upper_closed, std::string_view below,
            std::string_view beyond) {
    const int n = std::min<int>(count, R32_500::capacity - 1);
    for (int J = 1; J <= n; ++J) {
        if (J == 1 && (descending ? v > lim(1) : v < lim(1))) textio::list(print_file()) << below << v << ")";
        bool in;
        if (descending) {
            in = lim(J + 1) < v && v <= lim(J);
        } else {
            in = lim(J) <= v && (upper_closed ? v <= lim(J + 1) : v < lim(J + 1));
        }
        if (J == n && v == lim(J + 1)) in = true;
        if (in) return J;
        if (J == n) textio::list(print_file()) << beyond << v << ")";
    }
    return 0;
}

}  // namespace

void reset_transmission() { KNOWN.fill(false); }

TransmissionTerms transmission_terms(i32 method, r32 H, r32 L, r32 L0, r32 RC, r32 B, r32 SSDB, r32 D50DB,
                                     r32 DBAREA, r32 HDB) {
    if (method == 2) return crest_width_blend(H, L0, RC, B, SSDB);
    if (method == 1) return submerged_crest(H, L, RC, B, D50DB);
    return through_and_over(H, L0, RC, D50DB, DBAREA, HDB);
}

void TRANSMISSION(bool NEWWL, i64 STEP, r32 AVGDDB, r32 /*HZ*/, r32 T, i32 KTMETDB, r32 HDB, r32 D50DB, r32 DBAREA,
                  r32 BDB, r32 /*PDB*/, r32 SSDB, r32 DBKRF, r32 HRF, r32 ZRF, r32 DBCGRF, r32 ZOC, r32& TRANDB) {
    const r32 level = record_water_level();
    const r32 DEPDB = AVGDDB + level;
    const r32 L0 = G_ * T * T / TWO_PI;
    const r32 RC = crest_freeboard(HDB, AVGDDB, level);

    // The wave at the structure, where there is water to carry it.
    r32 TRK = 0.0f;
    r32 HIDB = 0.0f;
    const bool wet = DEPDB > 0.01f;
    if (wet) {
        r32 Z2 = 0.0f;
        r32 CG2 = 0.0f;
        SNELL(DBKRF, HRF, ZRF, DBCGRF, ZOC, DEPDB, TRK, HIDB, Z2, CG2);
        if (HIDB <= 0.001f && !is_v1()) {
            textio::list(textio::console()) << DBKRF << HRF << ZRF << DBCGRF << ZOC << DEPDB << TRK << HIDB << STEP;
        }
    }
    if (submerged_crest_fails(KTMETDB, RC)) emerged_crest_stop();
    if (!wet) {
        keep_coefficient(TRANDB, KTMETDB, " !!WARNING-DRY BREAKWATER (DEPTH <= 0.01 M), KT KEPT:");
        return;
    }
    if (HIDB <= 0.001f) {
        keep_coefficient(TRANDB, KTMETDB, " !!WARNING-NO WAVE AT BREAKWATER (HEIGHT <= 0.001 M), KT KEPT:");
        return;
    }

    const r32 L = TWO_PI / TRK;
    const TransmissionTerms t = transmission_terms(KTMETDB, HIDB, L, L0, RC, BDB, SSDB, D50DB, DBAREA, HDB);
    if (std::isnan(t.KT)) {
        // Zero crest width, stone size or area leave some formulas undefined.
        keep_coefficient(TRANDB, KTMETDB, " !!WARNING-KT UNDEFINED FOR THE BREAKWATER DATA, KT KEPT:");
        return;
    }

    // The range warnings go to the print file at the first step of every
    // water-level record only: the step that takes the record, as the
    // caller's clock decides it.
    if (NEWWL) {
        auto& prt = print_file();
        if (t.above_max) textio::list(prt) << " !!WARNING-COMPUTED KT GREATER THAN 1.5, SET TO 1.5";
        if (t.below_min) textio::list(prt) << " !!WARNING-COMPUTED KT LESS THAN 0, SET TO 0";
        if (t.outside_range) textio::list(prt) << " !!WARNING-INPUT VALUES OUTSIDE VARIABLE RANGE";
    }
    // Exactly 1.0 would mark the window as open water.
    TRANDB = t.KT == 1.0f ? 0.99f : t.KT;
    if (const int w = window_of(TRANDB); w != 0) KNOWN(w) = true;
}

void CLASS(r32 ANGLE, r32 PERIOD, r32 HEIGHT, i32& IHCLASS, i32& ITCLASS, i32& IACLASS) {
    const auto& x = a2xrw;
    IHCLASS = band_of(x.HBNDS, x.NHBNDS, HEIGHT, false, false,
                      "WAVE HEIGHT LESS THAN MINIMUM HEIGHT BAND (HEIGHT =",
                      " WAVE HEIGHT GREATER THAN MAXIMUM HEIGHT BAND (HEIGHT =");
    ITCLASS = band_of(x.TBNDS, x.NTBNDS, PERIOD, false, true, "WAVE PERIOD LESS THAN MINIMUM PERIOD BAND(PERIOD =",
                      " WAVE PERIOD GREATER THAN MAXIMUM PERIOD BAND (PERIOD =");
    if (x.ABNDS(1) > x.ABNDS(2)) {
        IACLASS = band_of(x.ABNDS, x.NABNDS, ANGLE, true, false, "WAVE ANGLE GREATER THAN MAXIMUM ANGLE BAND(ANGLE =",
                          " WAVE ANGLE LESS THAN MINIMUMANGLE BAND (ANGLE =");
    } else {
        IACLASS = band_of(x.ABNDS, x.NABNDS, ANGLE, false, false, "WAVE ANGLE LESS THAN MINIMUM ANGLE BAND (ANGLE =",
                          " WAVE ANGLE GREATER THAT MAXIMUM ANGLE BAND (ANGLE =");
    }
}

}  // namespace shorvex
