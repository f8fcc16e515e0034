// Structures at set-up: positions relative to the regional contour, boundary
// groin flags, first groin codes, and the breakwater, groin-relation, tip-type
// and burial tables that the time step starts from.
#include <algorithm>

#include "config/print_file.hpp"
#include "driver/setup.hpp"
#include "driver/loop.hpp"
#include "driver/structures.hpp"
#include "state/structure_codes.hpp"
#include "textio/listout.hpp"

namespace shorvex {

namespace {

// The regional contour at wall J: the mean of the two cells beside it, half a
// cell outward at the model ends.
r32 contour_at_wall(int J) {
    // The half-cell extension at the ends continues the slope of the two end cells: with
    // YREG(1)=10 and YREG(2)=12, wall 1 gets 10+0.5*(10-12)=9.
    const auto& YREG = a2spd.YREG;
    const int N = a2spd.NX;
    // With fewer than two cells there is no slope to extend, so every wall takes the first cell's
    // contour.
    if (N < 2) return YREG(1);
    if (J <= 1) return YREG(1) + 0.5f * (YREG(1) - YREG(2));
    if (J >= N + 1) return YREG(N) + 0.5f * (YREG(N) - YREG(N - 1));
    return 0.5f * (YREG(J - 1) + YREG(J));
}

}  // namespace

void structures_relative_to_contour() {
    auto& spd = a2spd;
    auto& in = drv.in;
    // The copies are taken before the subtraction below, so YDGTMP and YNDGTMP keep the positions
    // as read.
    for (int i = 1; i <= MAXGROIN; ++i) drv.YDGTMP(i) = in.YGR(i);
    for (int i = 1; i <= MAXSTRUCT; ++i) drv.YNDGTMP(i) = spd.YNDG(i);

    // Only IREG 1 or 2 makes positions relative to the contour; any other value leaves them as
    // read.
    if (a2cfg.IREG == 1 || a2cfg.IREG == 2) {
        for (int i = 1; i <= spd.NNDG; ++i) spd.YNDG(i) -= contour_at_wall(spd.IXNDG(i));
        for (int i = 1; i <= in.NDGTP; ++i) spd.YDG(i) -= contour_at_wall(spd.IXDG(i));
        for (int i = 1; i <= in.NDBTP; ++i) {
            // Ends and tips whose wall number is not positive are passed by, since contour_at_wall
            // would treat them as the left end.
            if (spd.IXDB(i) > 0) spd.YDB(i) -= contour_at_wall(spd.IXDB(i));
        }
        for (int i = 1; i <= spd.NGR; ++i) in.YGR(i) -= contour_at_wall(spd.IXGR(i));
        for (int i = 1; i <= in.NTP; ++i) {
            if (in.IXTP(i) > 0) in.YTP(i) -= contour_at_wall(in.IXTP(i));
        }
    }
    // TRANBW is copied whatever IREG is.
    for (int k = 1; k <= spd.NDB; ++k) drv.TRANBW(k) = spd.TRANDB(k);
}

void boundary_flags_and_groin_codes() {
    auto& spd = a2spd;
    auto& cfg = a2cfg;
    const auto& in = drv.in;
    const int N = spd.NX;
    const r32 to_radians = a2dim.PI / 180.0f;

    // A groin on wall 1 makes the left boundary a groin boundary (BC1 0), and only then is the
    // left angle turned from degrees to radians; otherwise LGROINY and the angle are zeroed.
    if (spd.IXGR(1) == 1) {
        drv.BC1 = 0;
        drv.ANGLE_LEFT = drv.ANGLE_LEFT * to_radians;
    } else {
        drv.BC1 = 1;
        cfg.LGROINY = 0.0f;
        drv.ANGLE_LEFT = 0.0f;
    }
    // The right boundary checks the last groin against wall N+1; NGR>0 keeps IXGR from being read
    // at index 0.
    if (spd.NGR > 0 && spd.IXGR(spd.NGR) == N + 1) {
        drv.BCN = 0;
        drv.ANGLE_RIGHT = drv.ANGLE_RIGHT * to_radians;
    } else {
        drv.BCN = 1;
        cfg.RGROINY = 0.0f;
        drv.ANGLE_RIGHT = 0.0f;
    }

    auto& LDG = drv.LDG;
    // Each diffracting groin marks its wall and the walls on either side, the checks keeping
    // neighbours within walls 1 to N+1. Marks are overwritten in input order, and non-diffracting
    // groins, marked afterwards, replace any mark on their wall.
    if (in.IDG == 1) {
        for (int i = 1; i <= in.NDGTP; ++i) {
            const int J = spd.IXDG(i);
            if (J != 1) LDG(J - 1) = ldg::BESIDE_DIFFRACTING;
            LDG(J) = ldg::DIFFRACTING_EXPOSED;
            if (J != N + 1) LDG(J + 1) = ldg::BESIDE_DIFFRACTING;
        }
    }
    if (in.INDG == 1) {
        for (int i = 1; i <= spd.NNDG; ++i) {
            LDG(spd.IXNDG(i)) = ldg::NONDIFFRACTING_EXPOSED;
            if (spd.IDBON != 1) continue;
            for (int m = 1; m <= in.NDBTP; ++m) {
                // A non-diffracting groin sharing its wall with a breakwater end that is not
                // seaward of its tip stops the run; the negated comparison also stops it on a NaN
                // position.
                if (spd.IXDB(m) == spd.IXNDG(i) && !(spd.YDB(m) > spd.YNDG(i))) {
                    setup_fatal({" ERROR. GROIN CONNECTED TO DETACHED BREAKWATER MUST BE",
                                 " CLASSIFIED AS A DIFFRACTING GROIN. PLEASE CHANGE YOUR .spd FILE."},
                                "ERROR.  Non-Diffracting groin connected to breakwater");
                }
            }
        }
    }
}

void burial_states(bool at_setup) {
    auto& spd = a2spd;
    const auto& in = drv.in;
    const int N = spd.NX;
    auto& LDG = drv.LDG;
    auto& LDB = spd.LDB;
    const auto& LXTP = drv.LXTP;
    auto& Y = spd.Y;

    // Diffracting groins: buried when the tip lies landward of the more
    // seaward shoreline beside it.  A groin on wall N+1 has only cell N.
    for (int i = 1; i <= in.NDGTP; ++i) {
        const int J = spd.IXDG(i);
        r64 shore = 0.0;
        if (J <= 1) {
            shore = Y(1);
        } else if (J >= N + 1) {
            shore = Y(N);
        } else {
            shore = std::max(Y(J - 1), Y(J));
        }
        // Worked: tip at 100, shoreline 99.5 and 100.0005 beside it; shore is 100.0005, D is
        // -0.0005, inside the 0.001 band, so the shoreline is at the tip.
        const r64 D = spd.YDG(i) - shore;
        if (D < -0.001) {
            LDG(J) = ldg::DIFFRACTING_BURIED;
            drv.IBURYDG(i) = 1;
        } else if (D < 0.001) {
            LDG(J) = ldg::DIFFRACTING_AT_TIP;
            drv.IBURYDG(i) = 0;
        } else {
            LDG(J) = ldg::DIFFRACTING_EXPOSED;
            drv.IBURYDG(i) = 0;
        }
    }
    if (at_setup) {
        // DBYIN must be copied after structure_tables has built DBY and before any cell below is
        // marked buried, because a buried cell's DBY becomes 99999.
        for (int i = 1; i <= MAXCELL; ++i) drv.DBYIN(i) = drv.DBY(i);
    }

    // Breakwaters, one chain of touching breakwaters at a time.
    int first_k = 1;
    for (int k = 1; k <= spd.NDB; ++k) {
        // A breakwater whose second end is a joint touches the next, so the chain runs on; it ends
        // at the first k whose second end is no joint, covering cells from DBI1 of its first
        // member up to before DBI2(k).
        if (lxtp::joint(LXTP(spd.DBI2(k)))) continue;
        const int IA = spd.DBI1(first_k);
        const int IB = spd.DBI2(k);
        first_k = k + 1;
        // C follows the run of buried cells from IA: IBURYDB(k) becomes 1 while every cell from IA
        // so far is buried, and -1 for a buried cell after an unburied one. Only k, the chain's
        // last member, gets the mark.
        int C = IA;
        for (int J = IA; J <= IB - 1; ++J) {
            const r64 D = drv.DBYIN(J) - Y(J);
            const bool groin_tip = lxtp::groin_under_first_end(LXTP(J));
            if (D < -0.001) {
                // 99999 is the value structure_tables gives cells without a breakwater, so a
                // buried cell carries no line in DBY, while YS takes the line as built.
                drv.DBY(J) = 99999.0;
                drv.YS(J) = drv.DBYIN(J);
                LDB(J) = ldb::BURIED;
                drv.IBURYDB(k) = C == J ? 1 : -1;
                ++C;
                if (groin_tip) {
                    LDG(J) = ldg::DIFFRACTING_BURIED;
                    drv.IBURYDG(J) = 1;
                }
            } else if (D < 0.001) {
                drv.DBY(J) = drv.DBYIN(J);
                drv.YS(J) = -9999.0;
                LDB(J) = ldb::ATTACHED;
                if (groin_tip) {
                    LDG(J) = ldg::DIFFRACTING_AT_TIP;
                    drv.IBURYDG(J) = 0;
                }
            } else {
                drv.DBY(J) = drv.DBYIN(J);
                drv.YS(J) = is_v1() ? -9999.0 : drv.YS_ORG(J);
                LDB(J) = ldb::OFFSHORE;
                if (groin_tip) {
                    LDG(J) = ldg::DIFFRACTING_EXPOSED;
                    if (at_setup && !is_v1()) {
                        textio::list(textio::console()) << " J=" << static_cast<i32>(J) << drv.DBYIN(J) << Y(J);
                        textio::list(textio::console()) << static_cast<i32>(J) << "IBURYDG(J)=" << drv.IBURYDG(J);
                    }
                }
            }
        }
        // Any buried cell buries the whole chain in LDB and the groin codes under its first ends;
        // the callers shown fill IBURYDB with 0 first, so a chain without buried cells stays as
        // marked.
        if (drv.IBURYDB(k) == 1 || drv.IBURYDB(k) == -1) {
            for (int J = IA; J <= IB - 1; ++J) {
                LDB(J) = ldb::BURIED;
                if (lxtp::groin_under_first_end(LXTP(J))) {
                    LDG(J) = ldg::DIFFRACTING_BURIED;
                    drv.IBURYDG(J) = 1;
                }
            }
        }
    }

    // Tips: buried with their groin or breakwater cell; a breakwater's
    // second end follows the cell before it.
    for (int i = 1; i <= in.NTP; ++i) {
        const int J = in.IXTP(i);
        if (J <= 0) continue;
        if (LDG(J) == ldg::DIFFRACTING_BURIED || LDB(J) == ldb::BURIED) {
            spd.IBURYTP(i) = 1;
        } else if (lxtp::second_end(LXTP(J)) && J > 1) {
            spd.IBURYTP(i) = LDB(J - 1) == ldb::BURIED ? 1 : 0;
        } else {
            spd.IBURYTP(i) = 0;
        }
    }
}

void burial_states_of_component() {
    drv.IBURYDB.fill(0);
    a2spd.IBURYTP.fill(0);
    burial_states(false);
}

void structure_tables() {
    auto& spd = a2spd;
    const auto& in = drv.in;
    const int N = spd.NX;

    // Breakwater line at cell centres, straight from end to end, and stretches.
    if (spd.NDB > 0) {
        // 99999 marks cells with no breakwater; only cells inside a breakwater get a line.
        for (int i = 1; i <= N; ++i) drv.DBY(i) = 99999.0;
        // When the first entry is the open-left-end code, ends are paired from entry 2.
        int M = spd.IXDB(1) == tip::OPEN_LEFT_END ? 2 : 1;
        int k = 1;
        while (M + 1 <= MAXDBEND && k <= MAXSTRUCT) {
            const int IA = spd.IXDB(M);
            int IB = spd.IXDB(M + 1);
            r32 dY = spd.YDB(M + 1) - spd.YDB(M);
            // An end wall of 0 runs the breakwater to wall N+1, level with its first end.
            if (IB == 0) {
                IB = N + 1;
                dY = 0.0f;
            }
            // A pair with ends out of range or out of order stops the table there.
            if (IA < 1 || IA > N || IB <= IA || IB > N + 1) break;
            r32 S = 0.0f;
            for (int i = IA; i <= IB - 1; ++i) S += spd.DX(i);
            const r32 slope = S > 0.0f ? dY / S : 0.0f;
            // Worked: ends at 200 and 220 on walls 5 and 7 with DX 10 gives S=20, slope 1,
            // DBY(5)=205 and DBY(6)=215, the centres of cells 5 and 6.
            drv.DBY(IA) = spd.YDB(M) + slope * spd.DX(IA) * 0.5f;
            for (int i = IA + 1; i <= IB - 1; ++i) {
                drv.DBY(i) = drv.DBY(i - 1) + slope * (spd.DX(i) + spd.DX(i - 1)) * 0.5f;
            }
            for (int i = IA; i <= IB - 1; ++i) spd.LDB(i) = ldb::OFFSHORE;
            // IXDBTP holds the first and last cell, then 1 or 2 when a diffracting groin stands on
            // the first or second end wall at that end's y; a later matching groin overwrites.
            spd.IXDBTP(1, k) = IA;
            spd.IXDBTP(2, k) = IB - 1;
            spd.IXDBTP(3, k) = 0;
            if (spd.NDG > 0) {
                for (int i = 1; i <= in.NDGTP; ++i) {
                    if (spd.IXDG(i) == IA && spd.YDG(i) == spd.YDB(M)) {
                        spd.IXDBTP(3, k) = 1;
                    } else if (spd.IXDG(i) == IB && M + 1 <= MAXDBEND && spd.YDG(i) == spd.YDB(M + 1)) {
                        spd.IXDBTP(3, k) = 2;
                    }
                }
            }
            ++k;
            M += 2;
            if (M > MAXDBEND) break;
            // The table also stops once M reaches NDBTP and the entry there has no positive wall.
            if (M >= in.NDBTP && spd.IXDB(M) <= 0) break;
        }
    }

    // Groins at breakwater ends.
    if (spd.NGR > 0 && spd.NDB > 0) {
        for (int g = 1; g <= spd.NGR; ++g) {
            const int W = spd.IXGR(g);
            spd.IGRTYP(g) = igrtyp::NONE;
            for (int k = 1; k <= spd.NDB; ++k) {
                const int A = spd.IXDBTP(1, k);
                const int B = spd.IXDBTP(2, k) + 1;
                // A groin already at an earlier breakwater's second end becomes a joint; a second
                // end always sets SECOND_END, so the order of breakwaters decides the type.
                if (W == A) {
                    if (spd.IGRTYP(g) == igrtyp::NONE) spd.IGRTYP(g) = igrtyp::FIRST_END;
                    else if (spd.IGRTYP(g) == igrtyp::SECOND_END) spd.IGRTYP(g) = igrtyp::JOINT;
                }
                if (W == B) spd.IGRTYP(g) = igrtyp::SECOND_END;
            }
        }
    }

    // Tip types.
    auto& LXTP = drv.LXTP;
    for (int i = 1; i <= in.NDGTP; ++i) LXTP(spd.IXDG(i)) = lxtp::GROIN;
    for (int k = 1; k <= spd.NDB; ++k) {
        const int IA = spd.DBI1(k);
        const int IB = spd.DBI2(k);
        // A first end combines with what its wall already holds: a groin, an earlier breakwater's
        // second end, or both.
        switch (LXTP(IA)) {
            case lxtp::GROIN: LXTP(IA) = lxtp::FIRST_END_AT_GROIN; break;
            case lxtp::SECOND_END: LXTP(IA) = lxtp::JOINT; break;
            case lxtp::SECOND_END_AT_GROIN: LXTP(IA) = lxtp::JOINT_AT_GROIN; break;
            default: LXTP(IA) = lxtp::FIRST_END; break;
        }
        LXTP(IB) = LXTP(IB) == lxtp::GROIN ? lxtp::SECOND_END_AT_GROIN : lxtp::SECOND_END;
    }

    // First burial states.
    drv.IBURYDB.fill(0);
    drv.IBURYDG.fill(0);
    spd.IBURYTP.fill(0);
    // Burial is worked out only once DBY and LXTP are set, since it reads both and keeps DBY as
    // the line as built.
    burial_states(true);

    // Middle cells, where each breakwater's reference wave is taken.
    for (int k = 1; k <= spd.NDB; ++k) {
        // The integer mean of a pair of end walls, rounded down: ends on walls 5 and 10 give cell
        // 7.
        drv.IXDBCC(k) = spd.IXDB(1) == tip::OPEN_LEFT_END ? (spd.IXDB(2 * k) + spd.IXDB(2 * k + 1)) / 2
                                          : (spd.IXDB(2 * k - 1) + spd.IXDB(2 * k)) / 2;
    }
}

}  // namespace shorvex
