// The orientation of the regional contour: an angle per cell, smoothed over
// blocks of cells so that wave directions are measured from a steady line.
#include <cmath>

#include "driver/setup.hpp"
#include "input/forcing.hpp"

namespace shorvex {

void regional_angles() {
    auto& spd = a2spd;
    auto& cfg = a2cfg;
    auto& YREGANGS = drv.YREGANGS;
    const int N = spd.NX;

    // Raw angles from the contour's rise over the mean width of two cells.
    // On a one-cell grid the first cell has no neighbour: its angle is 0.
    if (N >= 2) {
        YREGANGS(1) = std::atan((spd.YREG(2) - spd.YREG(1)) / (0.5f * (spd.DX(2) + spd.DX(1))));
    } else {
        YREGANGS(1) = 0.0f;
    }
    for (int i = 2; i <= N; ++i) {
        YREGANGS(i) = std::atan((spd.YREG(i) - spd.YREG(i - 1)) / (0.5f * (spd.DX(i) + spd.DX(i - 1))));
    }
    for (int i = 1; i <= N; ++i) spd.YREGANG(i) = YREGANGS(i);

    const i32 rule = cfg.WAVREGANG;
    const auto& IWBND = a2xrw.IWBND;
    // Block end after station j: the midpoint to the next station, or N.
    auto station_end = [&](int j) {
        if (j + 1 > MAXWALL || IWBND(j + 1) == 0) return N;
        return (IWBND(j) + IWBND(j + 1)) / 2;
    };

    // The stations bound the blocks of rule 2: each must lie on the grid.
    if (rule == 2) check_station_cells(N);

    r32 S = 0.0f;
    int B1 = 1;
    int B2 = N;
    int J = 1;
    if (rule == 0) {
        if (cfg.IWAVREGSMOOTH == 0 || cfg.IWAVREGSMOOTH > N) cfg.IWAVREGSMOOTH = N;
        B2 = cfg.IWAVREGSMOOTH;
    } else if (rule == 2) {
        B2 = station_end(1);
    }
    for (int i = 1; i <= N; ++i) {
        S += YREGANGS(i);
        if ((rule == 0 || rule == 2) && i >= B2) {
            for (int k = B1; k <= B2; ++k) spd.YREGANG(k) = S / static_cast<r32>(B2 - B1 + 1);
            S = 0.0f;
            B1 = B2 + 1;
            if (rule == 0) {
                B2 = B2 + cfg.IWAVREGSMOOTH;
            } else {
                ++J;
                B2 = station_end(J);
            }
        }
    }
    if (rule == 1) {
        for (int i = 1; i <= N; ++i) spd.YREGANG(i) = S / static_cast<r32>(N);
    }
    spd.YREGANG(N + 1) = spd.YREGANG(N);
}

}  // namespace shorvex
