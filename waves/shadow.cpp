// Breaking angles in the diffraction zones of a window: the direction of the
// tip's ray (or of the undiffracted wave) refracted to the local breaking
// depth.
#include <bit>
#include <cmath>
#include <cstdint>

#include "state/structure_codes.hpp"
#include "waves/diffraction.hpp"
#include "waves/waves.hpp"

namespace shorvex {

void ZBREAK(ZbreakArgs& a) {
    const int N = a2dim.NCELL;
    const r32 K0 = a2cfg.K0;
    // The walls without a breaking wave lose height and angle first, in one
    // pass that vectorises: a mask of zero bits makes both +0.
    for (int I = 1; I <= N + 1; ++I) {
        const std::uint32_t keep = a.HB(I) <= 0.01f ? 0u : ~0u;
        a.HB(I) = std::bit_cast<r32>(std::bit_cast<std::uint32_t>(a.HB(I)) & keep);
        a.ZB(I) = std::bit_cast<r32>(std::bit_cast<std::uint32_t>(a.ZB(I)) & keep);
    }
    for (int I = 1; I <= N + 1; ++I) {
        if (a.HB(I) <= 0.01f) continue;
        // Reference direction and wave number.  In the shadow of one tip the
        // tip's ray is blended with the undiffracted wave where the tip
        // stands close to the shoreline, and moved towards the undiffracted
        // wave behind a permeable groin.
        r32 ZREF = 0.0f;
        r32 KREF = 0.0f;
        const i32 region = a.REG(I);
        if (region == 1 || region == 2) {
            const bool one = region == 1;
            const r32 ratio = one ? a.RDY1(I) : a.RDY2(I);
            const r32 KTIP = one ? a.KTP1 : a.KTP;
            const r32 beyond = one ? a.KTNXT1 : a.KTNXT;
            const i32 neighbour = one ? a.IEW - 1 : a.IEW + 1;
            a.ZGEOM(I) = ratio * a.ZGEOM(I) + (1.0f - ratio) * a.ZB(I);
            ZREF = a.ZGEOM(I);
            KREF = ratio * KTIP + (1.0f - ratio) * a.KBR(I);
            if (window_blocked(a.TRANDB, neighbour, a.NEW) && beyond < 0.0f) {
                const r32 X = std::pow(-beyond, 0.2f);
                ZREF = (1.0f - X) * a.ZGEOM(I) + X * a.ZB(I);
                KREF = (1.0f - X) * KTIP + X * a.KBR(I);
            }
        } else if (region == 0) {
            ZREF = a.ZB(I);
            KREF = a.KBR(I);
        } else {
            ZREF = a.ZGEOM(I);
            KREF = (a.KTP1 + a.KTP) * 0.5f;
        }
        const r32 ZS = a.ZSC(I) >= 900.0f ? a.ZSC(I) - 999.0f : a.ZSC(I);

        const r32 DB = a.HB(I) * (1.0f / a.GAMMA);
        const r32 y = K0 * DB;
        const r32 KB = std::sqrt(K0 * dispersion_series(y) / DB);

        // The exposed groin at either end of the compartment, on its own
        // tip's side, keeps the incoming angle; so does a wall whose breaking
        // depth lies deeper than the reference wave.
        if (I == a.ISTART && a.LDG(I) == ldg::DIFFRACTING_EXPOSED && region == 1) continue;
        if (I == a.ISTOP && a.LDG(I) == ldg::DIFFRACTING_EXPOSED && region == 2) continue;
        if (KB < KREF) continue;
        a.ZB(I) = ZS + std::asin(std::sin(ZREF - ZS) * KREF / KB);
    }
}

}  // namespace shorvex
