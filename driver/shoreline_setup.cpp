// The working shoreline, the seawall line, the equilibrium-profile factor,
// the wave windows, the initial-shoreline print and the first transport
// coefficient.
#include <cmath>

#include "config/print_file.hpp"
#include "driver/loop.hpp"
#include "driver/setup.hpp"
#include "state/extension.hpp"
#include "state/structure_codes.hpp"
#include "textio/fields.hpp"
#include "textio/listout.hpp"
#include "waves/waves.hpp"

namespace shorvex {

r32 profile_factor(r32 d50) {
    if (d50 < 0.4f) return 0.41f * std::pow(d50, 0.94f);
    if (d50 < 10.0f) return 0.23f * std::pow(d50, 0.32f);
    if (d50 < 40.0f) return 0.23f * std::pow(d50, 0.28f);
    return 0.46f * std::pow(d50, 0.11f);
}

void shoreline_setup() {
    auto& spd = a2spd;
    const auto& cfg = a2cfg;
    auto& in = drv.in;
    const int N = spd.NX;
    const r32 FLEN = cfg.FLEN;

    // 1. Shoreline from the regional contour.
    for (int i = 1; i <= N; ++i) {
        spd.Y(i) = spd.Y(i) - static_cast<r64>(spd.YREG(i));
        drv.YINIT(i) = spd.Y(i);
        drv.YMAX(i) = static_cast<r32>(spd.Y(i));
        drv.YMIN(i) = static_cast<r32>(spd.Y(i));
    }

    // The initial shoreline of the beach-face slope rule, in the frame of the
    // working shoreline, so that the slope starts at the one it was derived
    // from also with a regional contour.
    auto& xs = PARAMETERS_SLR_ONSHORE;
    if (!is_v1() && xs.CHANGE_BEACHFACE_SLOPE && xs.Y_INIT0.allocated()) {
        for (int i = 1; i <= MAXCELL; ++i) xs.Y_INIT0(i) = static_cast<r32>(spd.Y(i));
    }

    // 2. Seawall line; very low where there is none.
    if (in.ISW != 1) {
        for (int i = 1; i <= N; ++i) drv.YS(i) = -9999.0;
    } else {
        for (int i = 1; i <= N; ++i) {
            drv.YS(i) = -9999.0f * FLEN - spd.YREG(i);
            if (drv.YS(i) > spd.Y(i)) drv.YS(i) = spd.Y(i);
        }
        for (int k = 1; k <= spd.NSW && k <= MAXCELL; ++k) {
            const int I1 = spd.ISWBEGCELLS(k);
            const int I2 = spd.ISWENDCELLS(k);
            if (I1 < 1 || I2 < 1 || I1 > N || I2 > N) continue;
            const r32 X1 = spd.XCOORD(I1);
            const r32 X2 = spd.XCOORD(I2);
            drv.YS(I1) = spd.SWY1(k) * FLEN - spd.YREG(I1);
            drv.YS(I2) = spd.SWY2(k) * FLEN - spd.YREG(I2);
            for (int i = I1 + 1; i <= I2 - 1; ++i) {
                drv.YS(i) = ((spd.XCOORD(i) - X1) / (X2 - X1) * (spd.SWY2(k) - spd.SWY1(k)) + spd.SWY1(k)) * FLEN -
                            spd.YREG(i);
            }
        }
    }

    mark_inlet_cells();

    // 3. Copies the state rules restore from.
    for (int i = 1; i <= MAXCELL; ++i) drv.YS_ORG(i) = drv.YS(i);
    for (int i = 1; i <= MAXGROIN; ++i) drv.PERM_ORG(i) = spd.PERM(i);

    // 4. Profile scale factor and breaker-line factor.
    spd.A = profile_factor(cfg.D50);
    a2ag.AG = spd.A * cfg.GAMMA;

    // 5. Wave windows between structure tips.
    WINDOW(N, in.NEW, in.IXTP, in.YTP, in.DTP, spd.TRANDB, drv.NOEW, in.NTP, drv.IWIND, drv.IOWIND, drv.LAS);
    in.IBEG = 1;

    // 6. The initial shoreline from the baseline, in the user's unit.
    textio::Sink& prt = print_file();
    textio::list(prt) << (FLEN < 0.5f ? " INITIAL SHORELINE POSITION (FT)" : " INITIAL SHORELINE POSITION (M)");
    textio::write_table(prt, N, 10, [&](int i) {
        return textio::field_f(11, 3, (spd.Y(i) + static_cast<r64>(spd.YREG(i))) / static_cast<r64>(FLEN));
    });

    // 7. First transport coefficient; wall N+1 keeps 0.
    for (int i = 1; i <= N; ++i) drv.KAP1N(i) = cfg.K1N(i) / (16.0f * 2.3620732f);

    // 8. Volume of one step's transport in the user's unit.
    drv.FLUXF = 3600.0f * cfg.DT / (cfg.FYD * cfg.FYD * cfg.FYD);

    // 9. Run-time record layouts.
    build_record_formats();

    // 10. No structure tip at all.
    if (in.IXTP(1) == tip::OPEN_LEFT_END && in.IXTP(2) == tip::OPEN_RIGHT_END) drv.NOTIP = 1;
}

}  // namespace shorvex
