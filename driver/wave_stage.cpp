// The waves of a component: offshore constants and the active profile,
// breaking at every wall, the windows between structure tips summed into the
// combined breaking wave, and the smoothing next to structures.
#include <cmath>

#include "config/errgen.hpp"
#include "config/print_file.hpp"
#include "driver/loop.hpp"
#include "textio/fields.hpp"
#include "textio/listout.hpp"
#include "waves/waves.hpp"

namespace shorvex {

namespace {

// Lists a per-cell array on one list-directed record.
void list_values(textio::Sink& out, std::string_view label, const WallArray& v, int n) {
    textio::ListWriter w(out);
    w << label;
    for (int i = 1; i <= n; ++i) w << v(i);
}

}  // namespace

bool wave_constants_and_profile() {
    auto& cfg = a2cfg;
    const r32 PI = a2dim.PI;
    const r32 G = a2dim.G;
    const int N = a2spd.NX;

    drv.ZZ = drv.ZZDEGROTBACK * PI / 180.0f;
    cfg.SIGMA = (PI + PI) / drv.T;
    cfg.K0 = cfg.SIGMA * cfg.SIGMA / G;
    // The offshore wave handed to refraction is the deep-water wave of this
    // component.
    drv.KZ = cfg.K0;
    drv.CGZ = G / (2.0f * cfg.SIGMA);

    for (int i = 1; i <= N; ++i) {
        const r32 ratio = drv.HRF(i) / drv.TRF(i);
        drv.DLTZ(i) = 2.28f * drv.HRF(i) - 68.5f * (ratio * ratio) / G;
        if (!(drv.DLTZ(i) > 0.0f)) {
            textio::Sink& prt = print_file();
            textio::list(prt) << " ERROR. BAD BALANCE IN WAVE INPUT PARAMETERS";
            textio::list(prt) << " CAUSING DLTZ TO BE ZERO OR NEGATIVE.";
            textio::list(prt) << " PLEASE CHECK YOUR WAVE INPUT PARAMETERS.";
            textio::list(prt) << " CURRENT TIME STEP:" << drv.NS;
            textio::list(prt) << " CURRENT INDEX:" << static_cast<i32>(i);
            list_values(prt, " HRF:", drv.HRF, N);
            list_values(prt, " TRF:", drv.TRF, N);
            list_values(prt, " ZRFPRTOUT:", drv.ZRFPRTOUT, N);
            ERRGEN("ERROR. DLTZ is negative. Please check input wave parameters.");
        }
    }
    const r32 A = a2spd.A;
    drv.SLOPE = std::sqrt(A * A * A / drv.DLTZ(1));
    for (int i = 1; i <= N; ++i) drv.KAP2N(i) = cfg.K2N(i) / (8.0f * drv.SLOPE * 2.3620732f);
    return true;
}

bool breaking_at_walls() {
    const int N = a2spd.NX;
    const r32 PI = a2dim.PI;
    drv.WAVES_PRESENT = 0;
    r32 CN = 0.0f;
    for (int i = 1; i <= N + 1; ++i) {
        // Walls with the period and depth of the wall before share its
        // dispersion result.
        if (i > 1 && drv.TRF(i) == drv.TRF(i - 1) && drv.DRF(i) == drv.DRF(i - 1)) {
            drv.CGRF(i) = drv.CGRF(i - 1);
            drv.KRF(i) = drv.KRF(i - 1);
            CN = drv.CN;
        } else {
            DISP(drv.TRF(i), drv.DRF(i), drv.CGRF(i), CN, drv.KRF(i));
            drv.CN = CN;
        }
        if (std::fabs(drv.ZZDEGROTBACK - drv.ZOC(i) * 180.0f / PI) >= 90.0f) {
            drv.ZRF(i) = 0.0f;
            drv.ZOC(i) = 0.0f;
        }
        BREAK(drv.KRF(i), drv.HRF(i), drv.TRF(i), drv.ZRF(i), drv.CGRF(i), drv.DRF(i), CN, drv.KBR(i), drv.HBR(i),
              drv.ZBR(i), drv.CGBR(i), drv.ZOC(i), a2cfg.GAMMA);
        if (drv.HRF(i) > 0.0f) drv.WAVES_PRESENT = 1;
    }
    if (drv.WAVES_PRESENT == 0) return false;
    if (drv.NS < drv.in.NTS) WAVSTA(drv.HBR, drv.ZBR, drv.ZSC, drv.CGBR, drv.NS, drv.in.NTS, drv.KAP1N);
    return true;
}

namespace {

// Smoothing of the combined wave along the shore, except across the jumps
// that structures make.
void smooth_next_to_structures() {
    const int N = a2spd.NX;
    const auto& LDG = drv.LDG;
    const auto& LDB = a2spd.LDB;
    auto& HBTOT = drv.HBTOT;
    auto& ZBTOT = drv.ZBTOT;
    auto& HB2 = drv.HB2;
    auto& ZB2 = drv.ZB2;
    const bool inlets = a2spd.IINLSW == 1;
    const auto& LINL = a2spd.LINL;
    for (int i = 2; i <= N; ++i) {
        a2spd.ITRAP(i) = 0;
        if (LDG(i) == 1 || (LDB(i - 1) == -1 && LDB(i) == -1)) {
            HB2(i) = HBTOT(i);
            ZB2(i) = ZBTOT(i);
        } else if (LDG(i + 1) == 1 || LDB(i) == -1) {
            HB2(i) = (HBTOT(i - 1) + 3.0f * HBTOT(i)) / 4.0f;
            ZB2(i) = (ZBTOT(i - 1) + 3.0f * ZBTOT(i)) / 4.0f;
        } else if (LDG(i - 1) == 1 || LDB(i - 1) == -1) {
            HB2(i) = (3.0f * HBTOT(i) + HBTOT(i + 1)) / 4.0f;
            ZB2(i) = (3.0f * ZBTOT(i) + ZBTOT(i + 1)) / 4.0f;
        } else {
            HB2(i) = (HBTOT(i - 1) + 2.0f * HBTOT(i) + HBTOT(i + 1)) / 4.0f;
            ZB2(i) = (ZBTOT(i - 1) + 2.0f * ZBTOT(i) + ZBTOT(i + 1)) / 4.0f;
        }
        if (inlets && LINL(i - 1) == 1 && LINL(i) == 1) {
            HB2(i) = 0.0f;
            ZB2(i) = 0.0f;
            // The inlet's left boundary wall takes the wave of the wall left
            // of it; at the grid's first wall there is none.
            if (i >= 3 && LINL(i - 2) != 1) {
                HB2(i - 1) = HB2(i - 2);
                ZB2(i - 1) = ZB2(i - 2);
            }
        }
    }
    if (inlets) {
        for (int i = 1; i <= N - 1; ++i) {
            if (LINL(i) == 1 && LINL(i + 1) == 0 && i + 2 <= N) {
                HB2(i + 1) = HB2(i + 2);
                ZB2(i + 1) = ZB2(i + 2);
            }
        }
    }
    for (int i = 2; i <= N; ++i) {
        HBTOT(i) = HB2(i);
        ZBTOT(i) = ZB2(i);
    }
}

void last_step_block() {
    textio::Sink& prt = print_file();
    const int N = a2spd.NX;
    textio::list(prt);
    textio::list(prt);
    textio::list(prt) << "********************";
    textio::list(prt) << " LAST TIME STEP. DIFFRACTED WAVES ALONGSHORE";
    prt.put_record("");
    textio::Record head;
    head.a(" ").a("BREAKING WAVE HEIGHT ").a(6, a2cfg.WAVUN.view()).a(" DATE IS ").i(8, drv.DATUT);
    head.write_to(prt);
    textio::write_table(prt, N + 1, 10, [&](int i) { return textio::field_f(7, 2, drv.HBTOT(i) / a2cfg.WAVHFAC); });
    prt.put_record("");
    textio::Record angle;
    angle.a(" ").a("BREAKING WAVE ANGLE TO X-AXIS (Deg). DATE IS ").i(8, drv.DATUT);
    angle.write_to(prt);
    textio::write_table(prt, N + 1, 10,
                        [&](int i) { return textio::field_f(7, 2, drv.ZBTOT(i) * 180.0f / a2dim.PI); });
}

}  // namespace

void windows_and_combined_wave() {
    const int N = a2spd.NX;
    auto& in = drv.in;
    auto& spd = a2spd;
    i32 IOEW = 0;
    for (int L = 1; L <= in.NEW; ++L) {
        const int IEW = drv.IWIND(L);
        const r32 KT = spd.TRANDB(IEW);
        if (KT <= 0.01f) continue;
        ++IOEW;
        bool abandoned = false;
        for (int ID = 1; ID <= 2 && !abandoned; ++ID) {
            if (ID == 1) {
                for (int i = 1; i <= N + 1; ++i) {
                    drv.HB(i) = drv.HBR(i);
                    drv.ZB(i) = drv.ZBR(i);
                    drv.CGB(i) = drv.CGBR(i);
                }
            }
            if (spd.IINLSW == 1) {
                for (int i = 2; i <= N + 1; ++i) {
                    if (spd.LINL(i - 1) == 1 && spd.LINL(i) == 1) {
                        drv.HB(i) = 0.0f;
                        drv.CGB(i) = 0.0f;
                    }
                }
            }
            drv.ISTART = 1;
            drv.ISTOP = N + 1;
            if (a2err.IERR == 1) abandoned = true;
        }
        if (abandoned) continue;
        HZSUM(drv.HB, drv.HBTOT, drv.ZB, drv.ZBTOT, IOEW, drv.NOEW, drv.ISTART, drv.ISTOP, N, drv.ZSC);
        if (IOEW == drv.NOEW) {
            smooth_next_to_structures();
            if (drv.NS >= in.NTS) last_step_block();
        }
    }
}

}  // namespace shorvex
