// Diffraction behind structure tips: the directional spreading of the wave at
// a tip, the diffraction routine that spreads a window's breaking waves into
// the lee of the structures on both of its sides, and the breaking angles in
// the shadow zones.  Single precision throughout.
#pragma once

#include "state/groups.hpp"

namespace shorvex {

using TipWalls = Arr<i32, MAXTIP>;
using TipValues = Arr<r32, MAXTIP>;
using WallCodes = Arr<i32, MAXWALL>;
using WindowValues = Arr<r32, 1000>;

// Directional spreading parameter SMAX (10..100) of the wave at a tip of depth
// DTIP, from the depth relative to the deep-water wave length of the current
// component (SIGMA), and the spreading width WMAX that belongs to it.  HZ and
// CGRF are accepted and not read.  A tip at or above the water line counts as
// the shallowest tip.
void SPARAM(r32 HZ, r32 CGRF, r32 DTIP, r32& SMAX, r32& WMAX);

// Breaker-line term of the equilibrium profile: a breaking height divided by
// the breaker-line factor AG.
r32 YBR(r32 height);

// The coefficient law: sqrt((1 + tanh(theta SW)) / 2) for the angle theta from
// the shadow line (positive on the lit side, taken as 6 above 6) and the
// spreading ratio SW = SMAX / WMAX.  The model does not call it: the passes
// of the coefficient iteration run the same steps of the law over many
// walls, and the tests compare them with it bit for bit.
r32 diffraction_law(r32 theta, r32 SW);

// A wall's coefficient KDT corrected for the far end of the structure behind
// the tip, at the relative distance R2 (alongshore distance between the
// wall's ray and the tip's wave ray over the structure length, positive on
// the lit side, limited to -1..1).  The diffraction routine calls it for
// every wall it corrects.
r32 far_end_correction(r32 KDT, r32 R2);

// True when window w exists (1..NEW) and is blocked by a groin.
inline bool window_blocked(const WindowValues& TRANDB, i32 w, i32 NEW) { return w >= 1 && w <= NEW && TRANDB(w) < 0.0f; }

// The arguments of one diffraction call, in the driver's order.  Scalars
// that the routine only reads are held by value.
struct KdgodaArgs {
    r32& ZTP;                  // wave angle at this tip; a second side leaves the mean of both tips' angles
    i32 ITP;                   // this tip in the tip list (first side IEW, second side IEW+1, buried tips passed)
    i32 ID;                    // 1 first side, 2 second side
    i32 IBEG;                  // first active wall (1)
    r32 DTIP;                  // water depth at this tip, positive
    const TipWalls& IXTP;      // wall of each tip, or an open model end (tip::) first and last
    const TipValues& YTP;      // cross-shore position of each tip
    r32& SMAX;                 // spreading of the tip wave; 15 in the surf zone
    r32& WMAX;                 // its spreading width; 9.3 in the surf zone
    WallArray& HB;             // breaking height of this window per wall
    r32 KT;                    // transmission of this window
    r32 KTNXT;                 // transmission behind this tip (a groin's permeability negated)
    r32& KTNXT1;               // first side: copy of KTNXT
    WallCodes& REG;            // second side: region code per wall (0, 1, 2, 12)
    i32 IDIFF;                 // 1 when KT > KTNXT: this window diffracts behind the tip
    r32& ZGTP;                 // this tip's angle when the compartment ends at its wall, else 0
    r32& ZGTP1;                // the first tip's angle when the compartment starts at its wall, else 0
    WallArray& ZGEOM;          // second side: ray angle per wall, -99 outside both shadows
    WallArray& CGB;            // group speed at breaking per wall
    i32& IERR;                 // the stop flag: 1 when the coefficient did not converge
    const WallCodes& LDG;      // groin state per wall (ldg::)
    i32& ISTART;               // compartment: found by the first side, kept by the caller for the second
    i32& ISTOP;
    r32 BYP;                   // bypassing fraction of a groin at this tip
    r32 DTPM;                  // water depth at tip ITP-1 (0 when ITP = 1)
    i32 NTP;                   // number of tips
    const WallCodes& LAS;      // 1 at the walls of merged tips
    i32 IEW;                   // this window
    i32 NEW;                   // number of windows
    const Arr<r64, MAXCELL>& DBY;  // detached-breakwater line per cell
    const WallCodes& LDB;      // detached-breakwater state per cell (ldb::)
    const Arr<i32, MAXGROIN>& IGRTYP;  // relation of each merged groin to the breakwaters
    const WallArray& ZTIP;     // wave angle at each tip wall
    const TipValues& LTP;      // wave length at each tip
    WallArray& RDY1;           // blending ratio of the first tip per wall
    WallArray& RDY2;           // blending ratio of the second tip per wall
    i32& NEWCOMP;              // 1 on the first diffraction call of a wave component; the call sets it to 0
};

// Diffraction behind one tip of a wave window (side ID of window IEW).  The
// first side finds the window's compartment ISTART..ISTOP between the
// diffracting groins that enclose it and keeps its tip's coefficients; the
// second side multiplies HB by both tips' coefficients and the window's
// transmission, gives the group speed at the new breaking depth and
// classifies every wall by the rays from both tips.  The two sides of a
// window are one pair: the first precedes the second, and no other window's
// call comes between them.  On the first call of every wave component the
// caller sets NEWCOMP to 1: the marks of the groins at breakwater ends that a
// sweep has passed through are cleared then.
//
// When the coefficient does not converge in 74 passes the call writes two
// lines to the print file, sets IERR to 1 and returns at once, keeping what
// it has written so far.
void KDGODA(KdgodaArgs& a);

// The arguments of the breaking-angle step of one window, in the driver's order.
struct ZbreakArgs {
    r32 KTP;                   // wave number at the window's second tip
    r32 KTP1;                  // wave number at its first tip
    WallArray& HB;             // breaking height; 0.01 or less becomes 0
    WallArray& ZGEOM;          // ray angle; blended in place in regions 1 and 2
    WallArray& ZB;             // in: undiffracted breaking angle; out: this window's
    const WallArray& ZSC;      // shoreline angle (900 or more: flagged, less 999)
    const WallCodes& REG;      // region code of the diffraction step
    i32 NEW;                   // number of windows
    i32 IEW;                   // this window
    const WindowValues& TRANDB;  // window transmissions; only the neighbours' signs are read
    const WallArray& KBR;      // wave number at undiffracted breaking
    i32 ISTART;                // compartment of the window
    i32 ISTOP;
    const WallCodes& LDG;      // groin state per wall (ldg::)
    r32 KTNXT;                 // transmission beyond the second tip
    r32 KTNXT1;                // transmission beyond the first tip
    r32 KT;                    // transmission of the window; not read
    const WallArray& RDY1;     // blending ratios of the diffraction step
    const WallArray& RDY2;
    r32 GAMMA;                 // breaker index, positive
};

// Breaking angle of every wall 1..N+1 for one window: a reference direction
// and wave number by region code (a tip's ray, the undiffracted wave or a
// blend), refracted by Snell's law to the local breaking depth HB / GAMMA.
void ZBREAK(ZbreakArgs& a);

}  // namespace shorvex
