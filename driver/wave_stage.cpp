// The waves of a component: offshore constants and the active profile,
// breaking at every wall, the windows between structure tips summed into the
// combined breaking wave, and the smoothing next to structures.
#include <algorithm>
#include <cmath>

#include "config/errgen.hpp"
#include "config/print_file.hpp"
#include "driver/loop.hpp"
#include "shoreline/surf_zone.hpp"
#include "state/structure_codes.hpp"
#include "textio/fields.hpp"
#include "textio/listout.hpp"
#include "waves/diffraction.hpp"
#include "waves/waves.hpp"

namespace shorvex {

namespace {

// Whether the adaptive step may change the steps' lengths.
bool adapts_step() { return drv.in.step.DTADAPT == 1; }

// Lists a per-cell array on one list-directed record.
void list_values(textio::Sink& out, std::string_view label, const WallArray& v, int n) {
    textio::ListWriter w(out);
    w << label;
    for (int i = 1; i <= n; ++i) w << v(i);
}

}  // namespace

namespace {

// The window of breakwater k: from the cursor on, the first window that is
// neither open (1.0) nor blocked (-1.0); one past the last window when none is.
int breakwater_window(int& cursor) {
    const auto& TRANDB = a2spd.TRANDB;
    const int NEW = drv.in.NEW;
    int w = cursor;
    while (w <= NEW && (TRANDB(w) == 1.0f || TRANDB(w) == -1.0f)) ++w;
    if (w > NEW) w = std::min(NEW + 1, TRANDB.capacity);
    cursor = w + 1;
    return w;
}

// Transmission of every breakwater at a new wave or water-level record, and
// the statistics of its coefficient.
void breakwater_transmission() {
    auto& spd = a2spd;
    const r32 PI = a2dim.PI;
    // The step that takes a new water-level record is the one that prints
    // the range warnings of the record, by the rule that reads the level.
    const bool new_level = takes_record(a2dwl.NWLSTEP, drv.LENGTHS.DTWL);
    const bool evaluate = takes_record(drv.NWAVESTEP, drv.LENGTHS.DTWAVE) || new_level || a2osw.NWAVES == 2;
    ++drv.NTRANSEVAL;
    int cursor = 1;
    for (int k = 1; k <= spd.NDB; ++k) {
        const int w = breakwater_window(cursor);
        if (!evaluate) {
            if (w <= drv.in.NEW) drv.SUMKTDB(k) += spd.TRANDB(w);
            continue;
        }
        drv.DBKRF(k) = PI / (drv.CGZ * drv.T);
        drv.DBCGRF(k) = drv.CGZ;
        const int m = drv.IXDBCC(k);
        TRANSMISSION(new_level, schedule_clock(), drv.AVGDDB(k), drv.HZ, drv.T, spd.KTMETDB(k), spd.HDB(k),
                     spd.D50DB(k), drv.DBAREA(k), spd.BDB(k), spd.PDB(k), spd.SSDB(k), drv.DBKRF(k), drv.HRF(m),
                     drv.ZRF(m), drv.DBCGRF(k), drv.ZOC(m), spd.TRANDB(w));
        // A breakwater window that would pass the whole wave or more would no
        // longer be diffracted into by its neighbours: it keeps just below.
        if (spd.TRANDB(w) > 0.99f) spd.TRANDB(w) = 0.99f;
        if (drv.NTRANSEVAL == 1) {
            drv.DBKTMIN(k) = 2.0f;
            drv.DBKTMAX(k) = 0.0f;
        }
        drv.SUMKTDB(k) += spd.TRANDB(w);
        drv.DBKTMAX(k) = std::max(spd.TRANDB(w), drv.DBKTMAX(k));
        drv.DBKTMIN(k) = std::min(spd.TRANDB(w), drv.DBKTMIN(k));
    }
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
    if (cfg.IKTMET == 1) breakwater_transmission();

    for (int i = 1; i <= N; ++i) {
        const r32 ratio = drv.HRF(i) / drv.TRF(i);
        drv.DLTZ(i) = 2.28f * drv.HRF(i) - 68.5f * (ratio * ratio) / G;
    }
    for (int i = 1; i <= N; ++i) {
        if (!(drv.DLTZ(i) > 0.0f)) {
            textio::Sink& prt = print_file();
            textio::list(prt) << " ERROR. BAD BALANCE IN WAVE INPUT PARAMETERS";
            textio::list(prt) << " CAUSING DLTZ TO BE ZERO OR NEGATIVE.";
            textio::list(prt) << " PLEASE CHECK YOUR WAVE INPUT PARAMETERS.";
            textio::list(prt) << " CURRENT TIME STEP:" << schedule_clock();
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
    reference_dispersion(drv.TRF, drv.DRF, drv.CGRF, drv.CNRF, drv.KRF, N + 1);
    for (int i = 1; i <= N + 1; ++i) {
        if (std::fabs(drv.ZZDEGROTBACK - drv.ZOC(i) * 180.0f / PI) >= 90.0f) {
            drv.ZRF(i) = 0.0f;
            drv.ZOC(i) = 0.0f;
        }
    }
    BREAK_walls(drv.KRF, drv.HRF, drv.TRF, drv.ZRF, drv.CNRF, drv.KBR, drv.HBR, drv.ZBR, drv.CGBR, drv.ZOC,
                a2cfg.GAMMA, N + 1);
    drv.WAVES_PRESENT = 0;
    for (int i = 1; i <= N + 1; ++i) {
        if (drv.HRF(i) > 0.0f) {
            drv.WAVES_PRESENT = 1;
            break;
        }
    }
    if (drv.WAVES_PRESENT == 0) return false;
    // Taken as they break (the groins' walk clamps the shoreline angles
    // after this).  A step of fixed length counts one configured step and is
    // summed at once, every step but the last (whose waves the final reports
    // add); with the adaptive step the waves are held and summed once its
    // length stands (wave_statistics_of_step).
    if (adapts_step()) {
        hold_wave_statistics(drv.HBR, drv.ZBR, drv.ZSC, drv.CGBR, drv.KAP1N);
    } else if (!at_last_step()) {
        sum_wave_statistics(drv.HBR, drv.ZBR, drv.ZSC, drv.CGBR, drv.KAP1N, 1.0f);
    }
    return true;
}

namespace {

// The hours of the step in hand in configured steps: 1 for every step of a
// fixed run, and for a step of the adaptive step that kept its length.
// Asked at every step, worked out again only when the lengths change.
r32 step_weight() {
    static Hours length, configured;
    static r32 weight = 1.0f;
    if (!(drv.CLOCKLENGTH == length && TIMEBASE.step == configured)) {
        length = drv.CLOCKLENGTH;
        configured = TIMEBASE.step;
        weight = length == configured ? 1.0f : static_cast<r32>(steps_of(length, configured));
    }
    return weight;
}

}  // namespace

void wave_statistics_of_step() {
    if (adapts_step() && drv.WAVES_PRESENT == 1) sum_held_wave_statistics(step_weight());
}

void wave_statistics_of_run() {
    // The last step's waves are those the run ends with, as WAVSTA's last
    // call sums them; the averages are over the hours of the whole run,
    // calm steps included.
    sum_wave_statistics(drv.HBR, drv.ZBR, drv.ZSC, drv.CGBR, drv.KAP1N, step_weight());
    print_wave_statistics(static_cast<r32>(steps_of(drv.NOW, TIMEBASE.step)));
}

namespace {

// Behind a breakwater whose shoreline reached its line, the walls enclosed by
// the attached shoreline and a groin, or by two attachments, are trapped:
// closed between attached cells and at the groin, elsewhere reached only by
// the wave the breakwater transmits (at least a tenth).
void trapping_behind_breakwaters() {
    auto& spd = a2spd;
    if (spd.NDB <= 0) return;
    const auto& LDG = drv.LDG;
    const auto LDB = [&](int c) { return c >= 1 ? spd.LDB(c) : ldb::NONE; };
    auto& HB2 = drv.HB2;
    auto& ZB2 = drv.ZB2;
    for (int k = 1; k <= spd.NDB; ++k) {
        const int c1 = spd.IXDBTP(1, k);
        const int c2 = spd.IXDBTP(2, k);
        if (c2 - c1 <= 0 || c1 < 1) continue;
        const auto closed = [&](int I) {
            HB2(I) = 0.0f;
            ZB2(I) = 0.0f;
            spd.ITRAP(I) = 1;
        };
        const auto transmitting = [&](int I) {
            HB2(I) = drv.HBR(I) * std::max(drv.TRANBW(k), 0.1f);
            ZB2(I) = 0.0f;
            spd.ITRAP(I) = 1;
        };
        const i32 groin = spd.IXDBTP(3, k);
        if (groin == 2) {
            bool flag = false;
            for (int I = c1; I <= c2 + 1; ++I) {
                if (LDB(I - 1) == ldb::ATTACHED) flag = true;
                if (LDB(I - 1) == ldb::ATTACHED && (LDB(I) == ldb::ATTACHED || LDG(I) == ldg::DIFFRACTING_EXPOSED)) {
                    closed(I);
                } else if (flag && LDG(I) != ldg::DIFFRACTING_EXPOSED) {
                    transmitting(I);
                }
            }
        } else if (groin == 1) {
            bool flag = false;
            for (int I = c2 + 1; I >= c1; --I) {
                if (LDB(I) == ldb::ATTACHED) flag = true;
                if (LDB(I) == ldb::ATTACHED && (LDB(I - 1) == ldb::ATTACHED || LDG(I) == ldg::DIFFRACTING_EXPOSED)) {
                    closed(I);
                } else if (flag && LDG(I) != ldg::DIFFRACTING_EXPOSED) {
                    transmitting(I);
                }
            }
        } else {
            int a1 = 0, a2 = 0;
            for (int c = c1; c <= c2; ++c) {
                if (LDB(c) != ldb::ATTACHED) continue;
                if (a1 == 0) a1 = c;
                a2 = c;
            }
            if (a1 == 0 || a2 <= a1) continue;
            for (int I = a1 + 1; I <= a2; ++I) {
                if (LDB(I - 1) == ldb::ATTACHED && LDB(I) == ldb::ATTACHED) {
                    closed(I);
                } else {
                    transmitting(I);
                }
            }
        }
    }
}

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
    auto& ITRAP = a2spd.ITRAP;
    for (int i = 2; i <= N; ++i) ITRAP(i) = 0;
    // Every weighting is formed and one taken, the first rule that applies
    // last, so that the loop vectorises.
    for (int i = 2; i <= N; ++i) {
        const bool attached_left = LDB(i - 1) == ldb::ATTACHED;
        const bool attached_right = LDB(i) == ldb::ATTACHED;
        const bool keep = (LDG(i) == ldg::DIFFRACTING_EXPOSED) | (attached_left & attached_right);
        const bool from_left = (LDG(i + 1) == ldg::DIFFRACTING_EXPOSED) | attached_right;
        const bool from_right = (LDG(i - 1) == ldg::DIFFRACTING_EXPOSED) | attached_left;
        const auto smooth = [&](const WallArray& v) {
            const r32 left = (v(i - 1) + 3.0f * v(i)) / 4.0f;
            const r32 right = (3.0f * v(i) + v(i + 1)) / 4.0f;
            const r32 both = (v(i - 1) + 2.0f * v(i) + v(i + 1)) / 4.0f;
            r32 smoothed = both;
            smoothed = from_right ? right : smoothed;
            smoothed = from_left ? left : smoothed;
            return keep ? v(i) : smoothed;
        };
        HB2(i) = smooth(HBTOT);
        ZB2(i) = smooth(ZBTOT);
    }
    if (inlets) {
        for (int i = 2; i <= N; ++i) {
            if (LINL(i - 1) != 1 || LINL(i) != 1) continue;
            HB2(i) = 0.0f;
            ZB2(i) = 0.0f;
            // The inlet's left boundary wall takes the wave of the wall left
            // of it; at the grid's first wall there is none.
            if (i >= 3 && LINL(i - 2) != 1) {
                HB2(i - 1) = HB2(i - 2);
                ZB2(i - 1) = ZB2(i - 2);
            }
        }
        for (int i = 1; i <= N - 1; ++i) {
            if (LINL(i) == 1 && LINL(i + 1) == 0 && i + 2 <= N) {
                HB2(i + 1) = HB2(i + 2);
                ZB2(i + 1) = ZB2(i + 2);
            }
        }
    }
    trapping_behind_breakwaters();
    for (int i = 2; i <= N; ++i) {
        HBTOT(i) = HB2(i);
        ZBTOT(i) = ZB2(i);
    }
}

// Inlined into the combination of the waves, its one caller in the step:
// the loops over walls there (the smoothing next to structures) compile to
// fewer instructions with it than with a call.
[[gnu::always_inline]] inline void write_last_step_block() {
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

void last_step_block() { write_last_step_block(); }

namespace {

// Whether any real tip takes part in the component: none when the list has
// no real tip, or when every real tip is buried.
void active_tips() {
    const auto& in = drv.in;
    drv.NOACTIVE = drv.NOTIP;
    for (int i = 1; i <= in.NTP; ++i) {
        if (in.IXTP(i) <= 0) continue;
        drv.NOACTIVE = 1;
        if (a2spd.IBURYTP(i) == 0) {
            drv.NOACTIVE = 0;
            return;
        }
    }
}

// The wave carried to the depth of a tip on wall w: from the offshore wave
// when the tip stands deeper than the wall's reference depth, else from the
// wall's reference wave.
void wave_at_tip(int w, r32 DTIP, bool announce) {
    if (DTIP > drv.DRF(w)) {
        if (announce && !is_v1()) textio::list(textio::console()) << " CALL SNELL 4";
        SNELL(drv.KZ, drv.HZ, drv.ZZ, drv.CGZ, drv.ZOC(w), DTIP, drv.KTP, drv.HTP, drv.ZTP, drv.CGTP);
    } else {
        SNELL(drv.KRF(w), drv.HRF(w), drv.ZRF(w), drv.CGRF(w), drv.ZOC(w), DTIP, drv.KTP, drv.HTP, drv.ZTP,
              drv.CGTP);
    }
}

void tip_waves() {
    const auto& in = drv.in;
    const r32 PI = a2dim.PI;
    int p = 0;
    for (int t = 1; t <= in.NTP; ++t) {
        const r32 DTIP = in.DTP(t);
        const int w = in.IXTP(t);
        if (w == p) {
            drv.LTP(t) = 2.0f * PI / drv.KTP;
        } else if (w > 0) {
            wave_at_tip(w, DTIP, false);
            drv.ZTIP(w) = drv.ZTP;
            drv.LTP(t) = 2.0f * PI / drv.KTP;
        }
        p = w;
    }
}

// The share of the transport that passes around the tip of a diffracting
// groin on wall w: from the depth at the tip on the side the waves come from
// against the depth of longshore transport.
r32 tip_bypass(int w, int t) {
    const auto& spd = a2spd;
    const auto& cfg = a2cfg;
    const int N = spd.NX;
    if (!ldg::diffracts(drv.LDG(w))) return 0.0f;
    const r32 dL = longshore_transport_depth(drv.HTP, cfg.GAMMA);
    const auto& Y = spd.Y;
    const r32 YTP = drv.in.YTP(t);
    r32 YL = w < drv.in.IBEG + 2 ? cfg.LGROINY : static_cast<r32>(YTP - (Y(w - 1) + 0.5 * (Y(w - 1) - Y(w - 2))));
    r32 YR = w > N - 1 ? cfg.RGROINY : static_cast<r32>(YTP - (Y(w) + 0.5 * (Y(w) - Y(w + 1))));
    if (YL < 0.0f) YL = 0.0f;
    if (YR < 0.0f) YR = 0.0f;
    const r32 level = record_water_level();
    const r32 relative = drv.ZTP - drv.ZSC(w);
    r32 dG = 999.0f;
    if (relative > 0.0f) dG = profile_depth(spd.A, YL) + level;
    if (relative < 0.0f) dG = profile_depth(spd.A, YR) + level;
    return share_landward_of(dG, dL);
}

// Every window starts from the undiffracted breaking wave; walls between two
// inlet cells carry none.
void start_side(int ID) {
    const auto& spd = a2spd;
    const int N = spd.NX;
    if (ID == 1) {
        for (int i = 1; i <= N + 1; ++i) {
            drv.HB(i) = drv.HBR(i);
            drv.ZB(i) = drv.ZBR(i);
            drv.CGB(i) = drv.CGBR(i);
        }
    }
    if (spd.IINLSW == 1) {
        for (int i = 2; i <= N; ++i) {
            if (spd.LINL(i - 1) == 1 && spd.LINL(i) == 1) {
                drv.HB(i) = 0.0f;
                drv.CGB(i) = 0.0f;
            }
        }
    }
}

// Diffraction behind the tip of one side of a window; false when the
// diffraction did not converge and the window is abandoned.
bool window_side(int IEW, int ID, r32 KT) {
    auto& in = drv.in;
    auto& spd = a2spd;
    int ITP = IEW - 1 + ID;
    // Buried tips are passed toward the end of the list, never past it.
    while (ITP < in.NTP && spd.IBURYTP(ITP) == 1) ++ITP;
    const r32 DTIP = in.DTP(ITP);
    const r32 DTPM = ITP > 1 ? in.DTP(ITP - 1) : 0.0f;
    const int w = in.IXTP(ITP);
    if (w < 0) {
        drv.SMAX = 1.0f;
        drv.WMAX = 1.0f;
        drv.KTP = drv.KZ;
    } else {
        wave_at_tip(w, DTIP, true);
        SPARAM(drv.HZ, drv.CGRF(w), DTIP, drv.SMAX, drv.WMAX);
        drv.BYP = tip_bypass(w, ITP);
    }
    start_side(ID);

    // Transmission beyond the tip: that of the neighbouring window; a window
    // beyond the list (a tip on an end wall) lets nothing diffract.
    const int beyond = ID == 1 ? IEW - 1 : IEW + 1;
    r32 KTNXT = KT;
    if (w > 0 && beyond >= 1 && beyond <= in.NEW) KTNXT = spd.TRANDB(beyond);
    if (w > 0 && (drv.LDG(w) == ldg::DIFFRACTING_BURIED || spd.LDB(w) == ldb::BURIED)) KTNXT = 1.0f;
    if (w > 0 && drv.LDG(w) == ldg::DIFFRACTING_EXPOSED && KTNXT < 0.0f) {
        for (int g = 1; g <= spd.NGR; ++g) {
            if (spd.IXGR(g) == w) {
                KTNXT = -spd.PERM(g);
                break;
            }
        }
    }
    drv.KTNXT = KTNXT;
    const i32 IDIFF = KT > KTNXT ? 1 : 0;
    KdgodaArgs args{drv.ZTP,   ITP,      ID,        in.IBEG,    DTIP,       in.IXTP,   in.YTP,    drv.SMAX,
                    drv.WMAX,  drv.HB,   KT,        KTNXT,      drv.KTNXT1, drv.REG,   IDIFF,     drv.ZGTP,
                    drv.ZGTP1, drv.ZGEOM, drv.CGB,  a2err.IERR, drv.LDG,    drv.ISTART, drv.ISTOP, drv.BYP,
                    DTPM,      in.NTP,   drv.LAS,   IEW,        in.NEW,     drv.DBY,   spd.LDB,   spd.IGRTYP,
                    drv.ZTIP,  drv.LTP,  drv.RDY1,  drv.RDY2,   drv.NEWCOMP};
    KDGODA(args);
    return a2err.IERR != 1;
}

}  // namespace

bool windows_and_combined_wave() {
    const int N = a2spd.NX;
    auto& in = drv.in;
    auto& spd = a2spd;
    active_tips();
    if (drv.NOACTIVE == 0) tip_waves();
    drv.NEWCOMP = 1;
    // Without an active tip every open window carries the same undiffracted
    // wave along the whole coast: the first of them alone is the combined
    // wave, not the sum of all of them.
    const i32 NOEW = drv.NOACTIVE == 1 ? std::min<i32>(drv.NOEW, 1) : drv.NOEW;
    i32 IOEW = 0;
    i32 summed = 0;  // the open window the sums last took in
    bool block_waits = false;
    for (int L = 1; L <= in.NEW; ++L) {
        const int IEW = drv.IWIND(L);
        const r32 KT = spd.TRANDB(IEW);
        if (KT <= 0.01f) continue;
        if (++IOEW > NOEW) break;
        bool abandoned = false;
        for (int ID = 1; ID <= 2 && !abandoned; ++ID) {
            if (drv.NOACTIVE == 0) {
                abandoned = !window_side(IEW, ID, KT);
                if (ID == 1) drv.KTP1 = drv.KTP;
                continue;
            }
            start_side(ID);
            drv.ISTART = 1;
            drv.ISTOP = N + 1;
        }
        if (abandoned) continue;
        if (drv.NOACTIVE == 0) {
            ZbreakArgs z{drv.KTP, drv.KTP1, drv.HB, drv.ZGEOM, drv.ZB, drv.ZSC, drv.REG, in.NEW, IEW, spd.TRANDB,
                         drv.KBR, drv.ISTART, drv.ISTOP, drv.LDG, drv.KTNXT, drv.KTNXT1, KT, drv.RDY1, drv.RDY2,
                         a2cfg.GAMMA};
            ZBREAK(z);
            if (a2err.IERR == 1) continue;
        }
        // The first open window that reaches the sums must start them.
        if (summed == 0 && IOEW > 1) {
            HZSUM(drv.HB, drv.HBTOT, drv.ZB, drv.ZBTOT, 1, NOEW, 1, 0, N, drv.ZSC);
        }
        HZSUM(drv.HB, drv.HBTOT, drv.ZB, drv.ZBTOT, IOEW, NOEW, drv.ISTART, drv.ISTOP, N, drv.ZSC);
        summed = IOEW;
        if (IOEW == NOEW) {
            smooth_next_to_structures();
            // With the adaptive step the block waits for it: a last step that
            // it halves is no longer the last.
            if (at_last_step()) {
                if (drv.in.step.DTADAPT == 1) {
                    block_waits = true;
                } else {
                    write_last_step_block();
                }
            }
        }
    }
    // A window abandoned after a failed diffraction leaves the sums open:
    // they are finished, so that the combined wave holds heights.
    if (summed != NOEW && NOEW > 0) {
        if (summed == 0) HZSUM(drv.HB, drv.HBTOT, drv.ZB, drv.ZBTOT, 1, NOEW, 1, 0, N, drv.ZSC);
        if (NOEW > 1 || summed != 0) {
            HZSUM(drv.HB, drv.HBTOT, drv.ZB, drv.ZBTOT, NOEW, NOEW, 1, 0, N, drv.ZSC);
        }
    }
    return block_waits;
}

}  // namespace shorvex
