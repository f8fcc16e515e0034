// The combined breaking wave of every wall: the windows' waves weighted by
// their energy.
#include <algorithm>
#include <cmath>

#include "waves/scratch.hpp"
#include "waves/waves.hpp"

namespace shorvex {

namespace {
// Sum of HB^2 sin(2 ZB) over the windows so far.
WallArray HZTOT;
}  // namespace

void HZSUM(const WallArray& HB, WallArray& HBTOT, const WallArray& ZB, WallArray& ZBTOT, i32 IOEW, i32 NOEW,
           i32 ISTART, i32 ISTOP, i32 NCELL, const WallArray& /*ZSC*/) {
    // In passes around the library's sine and arcsine.
    auto& s = wave_scratch.energy;
    if (IOEW == 1) {
        for (int I = 1; I <= NCELL + 1; ++I) {
            HBTOT(I) = 0.0f;
            ZBTOT(I) = 0.0f;
            HZTOT(I) = 0.0f;
        }
    }
    for (int I = ISTART; I <= ISTOP; ++I) s.SIN2Z(I) = std::sin(2.0f * ZB(I));
    for (int I = ISTART; I <= ISTOP; ++I) {
        const r32 E = HB(I) * HB(I);
        HBTOT(I) += E;
        HZTOT(I) += E * s.SIN2Z(I);
    }
    if (IOEW == NOEW) {
        for (int I = 1; I <= NCELL + 1; ++I) {
            const r32 S = HBTOT(I);
            s.SUM(I) = S;
            HBTOT(I) = std::sqrt(S);
            // Rounding can carry the ratio just past 1 in magnitude.
            s.RATIO(I) = std::clamp(HZTOT(I) / S, -1.0f, 1.0f);
        }
        for (int I = 1; I <= NCELL + 1; ++I) ZBTOT(I) = s.SUM(I) > 0.0f ? 0.5f * std::asin(s.RATIO(I)) : 0.0f;
    }
}

void SHVVIS(i32 /*a*/, i32 /*b*/) {}

}  // namespace shorvex
