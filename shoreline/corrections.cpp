// The corrections of the open-beach rates: at groins, at the ends of
// breakwaters and where waves break at more than 90 degrees to the
// shoreline.  Few walls need one, so the marking finds the walls a
// correction may change and only they are visited.  Each rule is written
// once, below, and both the marking and the correction ask it: a rule
// changed here changes both alike.
#include <algorithm>
#include <cmath>

#include "shoreline/rates.hpp"
#include "shoreline/scratch.hpp"
#include "shoreline/surf_zone.hpp"
#include "state/structure_codes.hpp"

namespace shorvex {

namespace {

using shoreline_scratch::rates;

// The rules.  Written with bitwise operators so that the marking loops over
// all walls vectorise.  A groin that stands out of the sand (ldg::stands)
// lets through its share of the transport; a buried one everything.

// Waves at more than 90 degrees to the shoreline make a wall carry a little
// more than its up-drift neighbour: this factor times its transport, and
// beyond an exposed groin the factor times the groin's pass factor.
constexpr r32 HIGH_ANGLE_FACTOR = 1.1f;

// Waves from the left at more than 90 degrees to the shoreline (alpha, the
// breaking angle to the shoreline, above right_angle, 90 degrees in radians):
// the wall takes its transport from its left neighbour.
inline bool high_angle_from_left(r32 alpha, r32 right_angle) { return alpha > right_angle; }
// The same from the right: the wall takes its transport from its right
// neighbour.
inline bool high_angle_from_right(r32 alpha, r32 right_angle) { return alpha < -right_angle; }

// The end of a breakwater that the beach has not buried, at the wall between
// a cell coded `left` and one coded `right`: +1 where one begins in the right
// cell next to open beach, -1 where one ends in the left cell, 0 elsewhere.
inline int breakwater_end(i32 left, i32 right) {
    const bool begins = ldb::stands(right) & (left == ldb::NONE);
    const bool ends = (right == ldb::NONE) & ldb::stands(left);
    return static_cast<int>(begins) - static_cast<int>(ends);
}
// The direction in which transport passing a wall between two cells runs
// into the end of a breakwater, half of it then going into the shadow: +1
// rightward, -1 leftward, 0 for a wall where nothing goes into a shadow.  A
// diffracting groin that stands out of the sand on the end wall keeps the
// transport out of the shadow.
inline int shadow_direction(i32 ldb_left, i32 ldb_right, i32 groin) {
    return ldg::diffracts(groin) ? 0 : breakwater_end(ldb_left, ldb_right);
}

// Half of the transport Q(I) that passes the end of the breakwater over
// `cell` goes into its shadow (QDB), as much of it as the surf zone
// reaches past the breakwater line.
void split_into_shadow(TranseArgs& a, int I, int cell) {
    auto& spd = a2spd;
    const r64 DBYE = a.DBY(cell);
    const r32 DLT = longshore_transport_depth(a.HBTOT(I), a2cfg.GAMMA);
    const r32 WBW = static_cast<r32>(DBYE - 0.5 * (spd.Y(I) + spd.Y(I - 1)));
    const r32 DBW = WBW < 0.0f ? 0.0f : profile_depth(spd.A, WBW);
    const r32 PASS = share_landward_of(DBW, DLT);
    spd.QDB(I) = a.Q(I) * PASS * 0.5f;
    a.Q(I) = a.Q(I) - spd.QDB(I);
}

// The corrections of wall I in their order: the groin's pass factor, the
// split at a breakwater end, the high-angle limit from the left.  Kept out of
// the loop that looks for the few marked walls, so that the loop stays short.
[[gnu::noinline]] void correct_wall(TranseArgs& a, int I, r32 right_angle) {
    auto& r = rates;
    const int N = a2dim.NCELL;
    if (const int IG = r.GROIN_AT(I); IG > 0) {
        const r32 groin_pass = a.PBG(IG);
        if (ldg::stands(a.LDG(I))) a.Q(I) = groin_pass * a.Q(I);
        if (ldg::exposed(a.LDG(I))) r.FAC(I) = HIGH_ANGLE_FACTOR * groin_pass;
    }
    if (I >= 2 && I <= N) {
        const int direction = shadow_direction(a2spd.LDB(I - 1), a2spd.LDB(I), a.LDG(I));
        int cell = 0;
        if (direction > 0 && a.Q(I) > 0.0f) cell = I;
        if (direction < 0 && a.Q(I) < 0.0f) cell = I - 1;
        if (cell > 0) split_into_shadow(a, I, cell);
    }
    // The first wall of the beach has no left neighbour.
    if (high_angle_from_left(r.ALPHA(I), right_angle) && I > a.IBEG) a.Q(I) = r.FAC(I) * a.Q(I - 1);
}

}  // namespace

void mark_corrected_walls(const TranseArgs& a, int first, int last, CorrectedWalls walls) {
    const auto& spd = a2spd;
    auto& r = rates;
    const int N = a2dim.NCELL;
    const r32 right_angle = a2dim.PI / 2.0f;
    for (int I = first; I <= last; ++I) {
        r.CORRECTED(I) = static_cast<i32>(high_angle_from_left(r.ALPHA(I), right_angle));
    }
    for (int I = std::max(first, 2); I <= std::min(last, N); ++I) {
        r.CORRECTED(I) |= static_cast<i32>(shadow_direction(spd.LDB(I - 1), spd.LDB(I), a.LDG(I)) != 0);
    }
    // The groin walls as the walk along the walls meets them: the next groin
    // of the merged list is looked for from the wall after the last one met.
    for (int I = first; I <= last; ++I) r.GROIN_AT(I) = 0;
    int wall = a.IBEG - 1;
    for (int IG = 1; IG <= spd.NGR; ++IG) {
        const int w = spd.IXGR(IG);
        if (w <= wall || w > N + 1) break;
        wall = w;
        if (w >= first && w <= last) {
            r.GROIN_AT(w) = IG;
            r.CORRECTED(w) = 1;
        }
    }
    if (walls == CorrectedWalls::Every) {
        for (int I = first; I <= last; ++I) r.CORRECTED(I) = 1;
    }
}

void correct_rates(TranseArgs& a, int first, int last) {
    auto& r = rates;
    const int N = a2dim.NCELL;
    const r32 right_angle = a2dim.PI / 2.0f;
    // A wall's rate is final before the next wall's high-angle limit reads it.
    for (int I = first; I <= last; ++I) r.FAC(I) = HIGH_ANGLE_FACTOR;
    for (int I = first; I <= last; ++I) {
        if (r.CORRECTED(I) != 0) correct_wall(a, I, right_angle);
    }
    // The high-angle limit the other way round, from right to left, so that a
    // mirrored coast carries mirrored transport.
    const int high_first = std::max(a.IBEG, a.ISTART);
    const int high_last = std::min(N, a.ISTOP);
    i32 high = 0;
    for (int I = high_first; I <= high_last; ++I) {
        high |= static_cast<i32>(high_angle_from_right(r.ALPHA(I), right_angle));
    }
    for (int I = high_last; high != 0 && I >= high_first; --I) {
        if (high_angle_from_right(r.ALPHA(I), right_angle)) a.Q(I) = r.FAC(I) * a.Q(I + 1);
    }
}

}  // namespace shorvex
