// The diffraction routine, private to waves/: the state it keeps
// from one call to the next, one call with what its set-up derives, and the
// steps its files share.
//
//   diffraction.cpp              the routine: the set-up of a call, its sweeps
//                                and what the second side leaves
//   diffraction_sweep.cpp        the sweeps over the walls and the rules of a
//                                wall: which walls take the per-wall course,
//                                runs of the others, storing and combining
//   diffraction_coefficient.cpp  the coefficient of a tip at the breaker line
//                                (the iteration, the blend, the far end)
//   diffraction_rays.cpp         the group speed and the shadow region of a
//                                wall by the rays from the window's tips
#pragma once

#include <algorithm>

#include "state/structure_codes.hpp"
#include "waves/diffraction.hpp"
#include "waves/scratch.hpp"

namespace shorvex::diffraction {

// Coefficient of the current call's tip per wall; the first side clears it,
// the second side starts from the first side's values.
extern WallArray KDT;
// Coefficient of the window's first tip per wall.
extern WallArray KDT1;
// Coefficient stored under a tip, per (wall, tip), by every window that
// diffracts behind that tip; read by the neighbouring window on the other
// side of the tip.  Never cleared: it carries its values from one wave
// component, and one realisation, to the next.  One tip's walls lie together,
// so a run commits only the columns of the tips it has.
extern LazyArr2<r32, MAXWALL, MAXTIP> KDMAT;
// 1 where a second side has passed through a groin at a breakwater end in
// the current wave component.
extern Arr<i32, MAXWALL> IBOUND;
// Wave angle of the window's first tip; -999 when the first side ended early.
extern r32 ZTPSAV;

constexpr i32 PASSED = 999;      // IGRT: the sweep went through a groin at a breakwater end
constexpr i32 NO_GROIN = -1;     // IGRT: no diffracting groin stands exposed on the wall
constexpr r32 NO_RAY = -99.0f;   // ZGEOM outside the shadow of both tips
constexpr r32 EARLY = -999.0f;   // ZTPSAV when the first side ended early
constexpr r32 NO_TIP = 999.0f;   // ZTP of a side without a diffracting tip

// The course of a wall: the next wall, the first side's store, the second
// side's combination, the coefficient of the tip first (then the store), or
// the end of the call.
enum class Go { NextWall, Store, Combine, Coefficient, Abort };

// One call: its arguments and what its set-up derives from them.
struct Call {
    KdgodaArgs& a;
    int N = 0;
    bool first = true;  // ID = 1
    int ITIP = 0;       // wall of this tip, or an open model end (tip::)
    int ITIP1 = 0;      // wall of the window's first tip
    r32 HBTIP = 0.0f;   // breaking height at the tip wall
    r32 SW = 0.0f;      // SMAX / WMAX
    int ILEFT = 0;
    int IRIGHT = 0;
    int IFIRST = 0;
    int ISGN = 1;
    // Per sweep and per wall.
    int sweep = 1;
    bool LIT = true;
    int IGRT = NO_GROIN;  // the breakwater ends (igrtyp::) of the groin met, or PASSED
    int IFLAG = 0;

    // What the tip gives every wall alike, fixed once the set-up is done.
    r32 GAMMA = 0.0f;
    r32 PIH = 0.0f;
    bool blocked = false;     // the window beyond the structure behind the tip is blocked
    bool groin_tip = false;   // the tip is the head of a groin: energy passes over and through it
    r32 P = 0.0f;             // the share that passes a groin tip with a blocked far side
    int tip_flag = 0;         // IFLAG of every wall where the rules before the window's second tip apply
    bool far_end = false;     // the far end of the structure behind the tip corrects the coefficient
    r32 tip_ray = 0.0f;       // tangent of the tip's wave ray
    r32 length = 0.0f;        // length of the structure behind the tip

    // The window beyond the structure behind this tip is blocked by a groin.
    bool behind_blocked() const {
        return window_blocked(a2spd.TRANDB, first ? a.IEW - 1 : a.IEW + 1, a.NEW);
    }
    WallArray& RDY() { return first ? a.RDY1 : a.RDY2; }
};

// Shoreline at walls lo..hi into the scratch Y, single precision: the mean
// of the wall's two cells, the one cell at the model ends.
inline void shorelines(int lo, int hi, int IBEG, int N) {
    const auto& Y = a2spd.Y;
    auto& YW = wave_scratch.diffraction.Y;
    const int top = std::min(hi, N);
    for (int k = std::max(lo, 2); k <= top; ++k) YW(k) = static_cast<r32>((Y(k) + Y(k - 1)) / 2.0);
    if (lo <= N + 1 && N + 1 <= hi) YW(N + 1) = static_cast<r32>(Y(N));
    if (lo <= IBEG && IBEG <= hi) YW(IBEG) = static_cast<r32>(Y(IBEG));
}

// Ray angles into the principal range, by the side of the tip the wall lies
// on.  `turned` is the angle of a ray that points the other way, PIH - a for
// the first tip and -PIH - a for the second, computed in a pass of its own:
// the compiler keeps a select whose value still has to be computed as a
// branch, while a pass of selects between ready values vectorises.
inline r32 unfold_first(r32 a, r32 x, r32 PIH, r32 turned) {
    const r32 u = (a < 0.0f) & (x > 0.0f) ? turned : a;
    return (u > 0.0f) & (x < 0.0f) ? -PIH : u;
}
inline r32 unfold_second(r32 a, r32 x, r32 PIH, r32 turned) {
    const r32 u = (a < 0.0f) & (x > 0.0f) ? PIH : a;
    // Where the second test holds the first did not: u is a.
    return (u > 0.0f) & (x < 0.0f) ? turned : u;
}

// diffraction_coefficient.cpp: the coefficient of walls lo..hi into KDT.
// When a coefficient does not converge, the walls before it in the sweep's
// order are done and lo..hi is narrowed to them, the failure is reported and
// the result is false.
bool coefficient_walls(Call& c, int& lo, int& hi);

// diffraction_rays.cpp: group speed at the new breaking depth, the rays from
// both tips and the shadow region of walls lo..hi.
void classify_walls(Call& c, int lo, int hi);

// diffraction_sweep.cpp: marks the walls lo..hi that take the per-wall
// course, before the sweeps.
void mark_walls(const Call& c, int lo, int hi);
// One sweep from IFIRST to wall `end`; false when the call ends.
bool sweep_walls(Call& c, int end);
// The sweeps take runs of plain walls together (true, the model's course) or
// every wall on its own (false).  Both give the same results to the bit; the
// tests compare them.
void take_runs(bool runs);

}  // namespace shorvex::diffraction
