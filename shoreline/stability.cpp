// Stability numbers of the explicit shoreline update.
#include <cmath>

#include "shoreline/shoreline.hpp"

namespace shorvex {

void STABIL(const WallArray& HB, const WallArray& ZB, const WallArray& CGB, const WallArray& ABH, r32& STAB1,
            r32& STAB2, const WallArray& DCLOS, const WallArray& KAP1N, const WallArray& KAP2N, r32 DT,
            const WallArray& DX) {
    const int N = a2dim.NCELL;
    const r32 DDT = DT * 3600.0f;
    // Release 1.1 evaluates the factor and the two numbers in double
    // precision, each result rounded to single precision.
    const bool v1 = is_v1();
    auto ddf = [&](int i) -> r32 {
        if (v1) {
            const r64 dx = DX(i);
            return static_cast<r32>(static_cast<r64>(DDT) / ((static_cast<r64>(DCLOS(i)) + ABH(i)) * (dx * dx)));
        }
        return DDT / ((DCLOS(i) + ABH(i)) * (DX(i) * DX(i)));
    };

    // The cell of the largest energy flux; ties keep the first.
    int IMAX = 1;
    r32 FMAX = HB(1) * HB(1) * CGB(1);
    for (int I = 2; I <= N - 1; ++I) {
        const r32 F = HB(I) * HB(I) * CGB(I);
        if (F > FMAX) {
            FMAX = F;
            IMAX = I;
        }
    }
    r32 DDF = ddf(IMAX);
    if (v1) {
        STAB1 = static_cast<r32>(2.0 * KAP1N(IMAX) * (static_cast<r64>(HB(IMAX)) * HB(IMAX)) * CGB(IMAX) * DDF);
    } else {
        STAB1 = 2.0f * KAP1N(IMAX) * (HB(IMAX) * HB(IMAX)) * CGB(IMAX) * DDF;
    }

    // The cell of the largest positive height gradient along the waves.
    r32 GMAX = 0.0f;
    if (KAP2N(IMAX) >= 0.001f) {
        IMAX = 1;
        for (int I = 2; I <= N; ++I) {
            const r32 Gr = (HB(I + 1) - HB(I - 1)) * std::sin(ZB(I));
            if (Gr > GMAX) {
                GMAX = Gr;
                IMAX = I;
            }
        }
    }
    DDF = ddf(IMAX);
    if (v1) {
        STAB2 = static_cast<r32>(KAP2N(IMAX) * (static_cast<r64>(HB(IMAX)) * HB(IMAX)) * CGB(IMAX) * GMAX * DDF /
                                 (2.0 * DX(IMAX)));
    } else {
        STAB2 = KAP2N(IMAX) * (HB(IMAX) * HB(IMAX)) * CGB(IMAX) * GMAX * DDF / (2.0f * DX(IMAX));
    }
}

}  // namespace shorvex
