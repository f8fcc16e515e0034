// The offshore contour: the shoreline smoothed and moved seaward.
#include <algorithm>

#include "waves/scratch.hpp"
#include "waves/waves.hpp"

namespace shorvex {

namespace {

// One moving-average pass of window W over CURVE into YOUT, with straight
// ramps from the end values to the first and last interior averages.  SUMS
// holds the running window sums.  Returns false
// when the window covers the grid and every cell got the mean instead.  Every
// cell of YOUT is written either way.
bool smoothing_pass(Arr<r32, MAXCELL>& YOUT, int NCELL, int W) {
    const auto& CURVE = wave_scratch.offshore.CURVE;
    auto& SUMS = wave_scratch.offshore.SUMS;
    const int HALF = (W - 1) / 2;
    const int I1 = HALF + 1;
    const int I2 = NCELL - HALF;
    if (W >= NCELL - 1) {
        // The window covers the grid: the mean of the first W cells, or of all
        // cells when the window is wider than the grid.
        const int n = std::min(W, NCELL);
        r32 sum = 0.0f;
        for (int K = 1; K <= n; ++K) sum += CURVE(K);
        const r32 mean = sum / static_cast<r32>(n);
        for (int I = 1; I <= NCELL; ++I) YOUT(I) = mean;
        return false;
    }
    r32 sum = 0.0f;
    for (int K = 1; K <= W; ++K) sum += CURVE(K);
    // The running sum in its order, then the averages as vector code.
    SUMS(I1) = sum;
    for (int I = I1 + 1; I <= I2; ++I) SUMS(I) = SUMS(I - 1) - CURVE(I - I1) + CURVE(I + HALF);
    for (int I = I1; I <= I2; ++I) YOUT(I) = SUMS(I) / static_cast<r32>(W);
    const r32 C1 = static_cast<r32>(HALF + 2) / 2.0f;
    for (int I = 1; I <= HALF; ++I) {
        YOUT(I) = (YOUT(I1) + CURVE(1)) / 2.0f +
                  (static_cast<r32>(I) - C1) * (YOUT(I1) - CURVE(1)) / static_cast<r32>(HALF);
    }
    const r32 C2 = static_cast<r32>(NCELL) - C1 + 1.0f;
    for (int I = I2 + 1; I <= NCELL; ++I) {
        YOUT(I) = (CURVE(NCELL) + YOUT(I2)) / 2.0f +
                  (static_cast<r32>(I) - C2) * (CURVE(NCELL) - YOUT(I2)) / static_cast<r32>(HALF);
    }
    return true;
}

}  // namespace

void OFFIN(const Arr<r64, MAXCELL>& YIN, Arr<r32, MAXCELL>& YOUT, i32 NCELL, i32& ISMOOTH) {
    if (ISMOOTH > 2 && ISMOOTH % 2 == 0) ISMOOTH = ISMOOTH - 1;
    const int W = ISMOOTH;
    auto& CURVE = wave_scratch.offshore.CURVE;
    for (int I = 1; I <= NCELL; ++I) CURVE(I) = static_cast<r32>(YIN(I));
    if (ISMOOTH <= 2) {
        for (int I = 1; I <= NCELL; ++I) YOUT(I) = static_cast<r32>(YIN(I));
    } else if (smoothing_pass(YOUT, NCELL, W)) {
        for (int I = 1; I <= NCELL; ++I) CURVE(I) = YOUT(I);
        smoothing_pass(YOUT, NCELL, W);
    }
    for (int I = 1; I <= NCELL; ++I) YOUT(I) = YOUT(I) + 300.0f;
}

}  // namespace shorvex
