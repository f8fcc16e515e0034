// Reference depth per wall from equally spaced wave stations.
#include "input/forcing.hpp"

namespace shorvex {

void DEPIN(WallArray& DRF, i32 /*ISM*/, i32 IS, i32 LSTOP, i32 ISTASP, i32 NCELL, r32 FLEN) {
    const int S = ISTASP;
    const int H = S / 2;
    const int last = NCELL + 1;
    int wall = 0;
    // Walls past N+1 are not needed and never written.
    auto put = [&](r32 depth) {
        if (++wall <= last && wall <= MAXWALL) DRF(wall) = depth;
    };
    auto D = [&](int k) { return a2xrw.WMDEP(k) * FLEN; };

    int M0 = 1;
    if (IS <= H) {
        for (int w = 1; w <= H; ++w) put(D(1));
    } else if (H == 0) {
        put(D(1));
    } else {
        M0 = IS - H;
    }
    for (int k = 2; k <= LSTOP; ++k) {
        for (int M = (k == 2 ? M0 : 1); M <= S; ++M) {
            put((static_cast<r32>(S - M) * D(k - 1) + static_cast<r32>(M) * D(k)) / static_cast<r32>(S));
        }
    }
    const r32 tail = D(LSTOP < 1 ? 1 : LSTOP);
    while (wall < last && wall < MAXWALL) put(tail);
}

void GETWVIN() {}

}  // namespace shorvex
