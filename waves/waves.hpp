// Wave transformation: linear-wave kernels, breaking, the offshore contour,
// the wave windows between structure tips, the energy sum over windows,
// detached-breakwater transmission and the undiffracted breaking-wave
// statistics.  Single precision throughout.
#pragma once

#include "state/groups.hpp"

namespace shorvex {

// The nine-term dispersion series F(y), y = k0 h, with (kh)^2 = y F(y).
r32 dispersion_series(r32 y);

// Wave number WK, n = group speed / phase speed CN and group speed CG for a
// period T and a depth D, from the explicit dispersion series (with its own
// g = 9.81 and pi = 3.14159).  A depth below 0.01 gives a wave length of 0.1.
// The model does not call it: it is the one-wall reference of DISP_walls,
// which the tests compare with it bit for bit (and the dispersion step of
// BREAK, the reference of BREAK_walls).
void DISP(r32 T, r32 D, r32& CG, r32& CN, r32& WK);

// DISP for walls 1..n: the period T(i) and depth D(i) of every wall give its
// CG(i), CN(i) and WK(i), the very results of DISP, computed in passes over
// the walls that the compiler can vectorise around the library's sinh.  The
// model's dispersion wherever it needs it for many walls.
void DISP_walls(const WallArray& T, const WallArray& D, WallArray& CG, WallArray& CN, WallArray& WK, int n);

// DISP_walls at the reference depth of every wall: a wall keeps its result
// while its period and depth keep their bits, and a wall with the period and
// depth of the wall before takes its result.
void reference_dispersion(const WallArray& T, const WallArray& D, WallArray& CG, WallArray& CN, WallArray& WK,
                          int n);

// Wave number WK and group speed at the depth D of the current wave
// component (K0 and SIGMA of the shared state), with n from 2kh limited to
// 10: what SNELL returns for its target depth.
r32 shoaled_group_speed(r32 D, r32& WK);

// Carries a wave (wave number, height, angle, group speed) to the depth D2
// over straight parallel contours whose normal has the angle ZREF: Snell's
// law, refraction and shoaling.  K0 and SIGMA of the shared state must belong
// to the wave's period.  Leaves the shoaling coefficient in the shared KS.
void SNELL(r32 WK1, r32 H1, r32 Z1, r32 CG1, r32 ZREF, r32 D2, r32& WK2, r32& H2, r32& Z2, r32& CG2);

// The wave at incipient breaking at one wall, in one explicit step from the
// reference wave (KRF, HRF, TRF, ZRF and n = CN at the reference depth; ZOC
// the contour normal).  CGRF and DRF are not read.  The model does not call
// it: it is the one-wall reference of BREAK_walls, which the tests compare
// with it bit for bit.
void BREAK(r32 KRF, r32 HRF, r32 TRF, r32 ZRF, r32 CGRF, r32 DRF, r32 CN, r32& KBR, r32& HBR, r32& ZBR, r32& CGBR,
           r32 ZOC, r32 GAMMA);

// BREAK for walls 1..n, the reference wave of wall i given by KRF(i), HRF(i),
// TRF(i), ZRF(i) and CN(i) over contours of angle ZOC(i): the very results of
// BREAK, in passes over the walls that the compiler can vectorise around the
// library's cos, sin, pow, asin and sinh.  The model's breaking step.
void BREAK_walls(const WallArray& KRF, const WallArray& HRF, const WallArray& TRF, const WallArray& ZRF,
                 const WallArray& CN, WallArray& KBR, WallArray& HBR, WallArray& ZBR, WallArray& CGBR,
                 const WallArray& ZOC, r32 GAMMA, int n);

// Breaker search by bisection on the depth with SNELL; nothing calls it.
void FINDBR(r32 WK1, r32 H1, r32 Z1, r32 CG1, r32 D1, r32& WK2, r32& H2, r32& Z2, r32& CG2, r32 ZREF, i32& IERR);

// The offshore contour: the shoreline smoothed twice by a moving average of
// ISMOOTH cells (made odd in place) with straight ramps at both ends, then
// moved 300 m seaward.
void OFFIN(const Arr<r64, MAXCELL>& YIN, Arr<r32, MAXCELL>& YOUT, i32 NCELL, i32& ISMOOTH);

// Cuts the coast into wave windows between consecutive structure tips and
// gives each its transmission: 1.0 open water, a breakwater's coefficient, or
// -1.0 blocked by a groin.  TRANDB holds the per-breakwater coefficients on
// entry and the per-window values on exit.  IWIND is the processing order
// (partly transmitting windows last), IOWIND the open windows in that order.
void WINDOW(i32 NCELL, i32& NEW, Arr<i32, MAXTIP>& IXTP, Arr<r32, MAXTIP>& YTP, Arr<r32, MAXTIP>& DTP,
            Arr<r32, 1000>& TRANDB, i32& NOEW, i32& NTP, Arr<i32, MAXWINDOW>& IWIND, Arr<i32, MAXWINDOW>& IOWIND,
            Arr<i32, MAXWALL>& LAS);

// Adds one open window's breaking waves (walls ISTART..ISTOP) to the energy
// sums; the call for the last open window (IOEW = NOEW) turns the sums into
// the combined height HBTOT and angle ZBTOT on every wall 1..NCELL+1.
void HZSUM(const WallArray& HB, WallArray& HBTOT, const WallArray& ZB, WallArray& ZBTOT, i32 IOEW, i32 NOEW,
           i32 ISTART, i32 ISTOP, i32 NCELL, const WallArray& ZSC);

// The coefficient of one transmission method for the wave at a detached
// breakwater (height H, local wave length L, deep-water length L0) and its
// freeboard RC (crest above the still water positive), crest width B,
// seaward slope SSDB (rise over run), stone size D50DB, cross-section area
// DBAREA and crest height HDB, all lengths in metres.  Method 2 blends a
// narrow-crest and a wide-crest value (limited to 0.075..0.8); method 1 is
// for a submerged crest (limited to 0..1.5); any other method combines the
// transmission through the structure and over its crest (at most 1.5).
struct TransmissionTerms {
    r32 KT = 0.0f;      // the limited coefficient
    r32 first = 0.0f;   // method 2: narrow-crest value; 1: X1; other: through the structure
    r32 second = 0.0f;  // method 2: wide-crest value; 1: X2; other: over the crest
    bool above_max = false;      // limited to 1.5
    bool below_min = false;      // limited to 0
    bool outside_range = false;  // method 1 outside the range of its data
};
TransmissionTerms transmission_terms(i32 method, r32 H, r32 L, r32 L0, r32 RC, r32 B, r32 SSDB, r32 D50DB,
                                     r32 DBAREA, r32 HDB);

// The height of a breakwater's crest above the still water (negative when it
// is submerged) at the still-water depth AVGDDB plus a water level.
inline r32 crest_freeboard(r32 HDB, r32 AVGDDB, r32 level) { return HDB - (AVGDDB + level); }

// The submerged-crest method (KTMETDB 1) holds only for a crest below the
// still water.
inline bool submerged_crest_method(i32 KTMETDB) { return KTMETDB == 1; }
inline bool submerged_crest_fails(i32 KTMETDB, r32 RC) { return submerged_crest_method(KTMETDB) && RC >= 0.0f; }

// The transmission coefficient of one detached breakwater for the current
// wave and water level: the wave (DBKRF, HRF, ZRF, DBCGRF over contours of
// angle ZOC) is carried to the still-water depth AVGDDB plus the level of the
// water-level record in use, and the method KTMETDB gives the coefficient,
// written into TRANDB, the breakwater's element of the shared window table
// (a value of exactly 1.0 is stored as 0.99).  Range warnings go to the print
// file at the first step of every water-level record (NEWWL).  Where the structure
// stands dry (0.01 m of water or less), no wave reaches it (0.001 m or less)
// or the data leave the formula undefined, the window keeps its coefficient,
// or takes the method's lowest value before the first one of the
// realisation, with a print-file line.  Method 1 with a crest at or above the
// still water writes its error to the print file and ends the run.  HZ and
// PDB are not read.  NEWWL says whether the step takes a new water-level
// record (the caller's clock decides, as it decides when the step reads the
// level); STEP is the step number the reports print (the full model's
// console line of a wave that does not reach the structure).
void TRANSMISSION(bool NEWWL, i64 STEP, r32 AVGDDB, r32 HZ, r32 T, i32 KTMETDB, r32 HDB, r32 D50DB, r32 DBAREA, r32 BDB,
                  r32 PDB, r32 SSDB, r32 DBKRF, r32 HRF, r32 ZRF, r32 DBCGRF, r32 ZOC, r32& TRANDB);

// Forgets the coefficients computed so far; part of the per-realisation reset.
void reset_transmission();

// Band classes of a wave's height, period and angle against the class limits
// of the shared state (0 where no band takes the value), with print-file
// lines for values outside the bands; nothing calls it.
void CLASS(r32 ANGLE, r32 PERIOD, r32 HEIGHT, i32& IHCLASS, i32& ITCLASS, i32& IACLASS);

// An empty routine that nothing calls.
void SHVVIS(i32 a, i32 b);

// Sums the undiffracted breaking wave of every wall over the steps of a
// realisation; at NS = NTS prints the averages to the print file.
void WAVSTA(const WallArray& HBR, const WallArray& ZBR, const WallArray& ZSC, const WallArray& CGBR, i64 NS, i64 NTS,
            const WallArray& KAP1N);
// Its halves.  A step's waves are held as they break, and summed once the
// step's length stands, `weight` times: the step's length in configured
// steps (1 for every step of a fixed run).  sum_wave_statistics does both at
// once.  The averages are the sums over `steps`, the configured steps that
// the summed steps cover.
void hold_wave_statistics(const WallArray& HBR, const WallArray& ZBR, const WallArray& ZSC, const WallArray& CGBR,
                          const WallArray& KAP1N);
void sum_held_wave_statistics(r32 weight);
void sum_wave_statistics(const WallArray& HBR, const WallArray& ZBR, const WallArray& ZSC, const WallArray& CGBR,
                         const WallArray& KAP1N, r32 weight);
void print_wave_statistics(r32 steps);

// Brings the sums of WAVSTA back to zero; part of the per-realisation reset.
void reset_wave_statistics();

}  // namespace shorvex
