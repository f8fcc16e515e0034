// Diffraction: the sweeps over the walls of a window's compartment and the
// rules of a wall.  Both sweeps start at the call's first wall IFIRST, the
// first towards higher walls, the second towards lower ones.  A wall on which
// a rule of its own may apply takes the per-wall course (lit_wall, or
// shadow_wall behind a structure that stopped the sweep); the walls between
// them, the plain walls, take the common course a run at a time.  Each rule is
// a named predicate that the marking of the walls and the per-wall course
// both use, so that the two cannot differ.
#include <algorithm>
#include <cmath>

#include "waves/diffraction_call.hpp"

namespace shorvex::diffraction {

namespace {

// Whether the sweeps take runs of plain walls together.
bool runs = true;

// ---------------------------------------------------------------------------
// The rules of a wall.

// A detached breakwater attached to the shoreline, by a cell's LDB code.
bool attached_breakwater(i32 LDB) { return LDB == ldb::ATTACHED; }

// Both cells of a wall in an inlet, by their LINL codes: no waves break there.
bool inlet_wall(i32 LINL_above, i32 LINL_below) { return LINL_above == 1 && LINL_below == 1; }

// Wall k has a cell below it, and a breakwater attached there.
bool attached_below(const Call& c, int k) { return k > 1 && attached_breakwater(c.a.LDB(k - 1)); }

// Wall k lies between two cells, both in an inlet.
bool in_inlet(const Call& c, int k) { return k > 1 && k <= c.N && inlet_wall(a2spd.LINL(k), a2spd.LINL(k - 1)); }

// Whether the rules of a wall before the window's second tip apply: all but
// the walls past it in the first sweep.
bool before_second_tip(const Call& c, int k) { return !(k > 1 && k >= c.IRIGHT && c.sweep == 1); }

// A wall that the second side's set-up marked with a coefficient of -1 (the
// compartment's walls up to a breakwater that reaches the shoreline, under
// waves from its side): the sweep gives it a coefficient of 1.
bool marked_by_set_up(const Call& c, int k) { return !c.first && KDT(k) == -1.0f; }

// The first wall of the second sweep: the first sweep has taken it.
bool taken_by_first_sweep(const Call& c, int k) { return c.sweep == 2 && k == c.IFIRST; }

// A wall below the first active wall: no wave.
bool below_first_wall(const Call& c, int k) { return k < c.a.IBEG; }

// The tip's flag (tip_flag) sets the coefficient of walls lo..hi that it
// keeps from diffracting: the first tip's on the first side (1), this tip's
// on the second (2).
void flag_coefficients(int flag, int lo, int hi) {
    if (flag == 1) {
        for (int k = lo; k <= hi; ++k) KDT1(k) = 1.0f;
    } else if (flag == 2) {
        for (int k = lo; k <= hi; ++k) KDT(k) = 1.0f;
    }
}

// The course of a lit wall that no rule of its own has taken, under the
// tip's flag: a window that transmits less than 0.99 stores the walls the
// flag keeps on the first side; the trailing sentinel and the flag on the
// second side combine; otherwise a window that does not diffract behind the
// tip stores the walls as they are and one that does computes the
// coefficient first.  The sentinel is a first side's tip too when every tip
// after the window's first is buried: that window then stores nothing and
// adds nothing to the walls, which take their waves from the window whose
// second side reached the sentinel past the buried tips.
Go common_course(const Call& c, int flag) {
    if (flag == 1) return c.a.KT >= 0.99f ? Go::NextWall : Go::Store;
    if (c.ITIP == tip::OPEN_RIGHT_END || flag == 2) return Go::Combine;
    return c.a.IDIFF == 0 ? Go::Store : Go::Coefficient;
}

// ---------------------------------------------------------------------------
// What a course does.

// First side: the coefficients of walls lo..hi are the first tip's, and under
// the tip for the neighbouring window where this window diffracts behind it.
void store_walls(Call& c, int lo, int hi) {
    for (int k = lo; k <= hi; ++k) KDT1(k) = KDT(k);
    if (c.a.IDIFF == 1) {
        for (int k = lo; k <= hi; ++k) KDMAT(k, c.a.ITP) = KDT(k);
    }
}

// The share of the energy that a coefficient K leaves undiffracted; a
// coefficient rounded just past 1 leaves none.
r32 complement(r32 K) { return std::sqrt(std::max(0.0f, 1.0f - K * K)); }

// complement(stored(tip, k)) of walls lo..hi into K.
void complements(WallArray& K, int tip, int lo, int hi) {
    if (!KDMAT.allocated()) {
        for (int k = lo; k <= hi; ++k) K(k) = complement(0.0f);
        return;
    }
    for (int k = lo; k <= hi; ++k) K(k) = complement(KDMAT(k, tip));
}

// Both tips' coefficients and the window's transmission on the breaking
// height of walls lo..hi.
void combine_walls(Call& c, int lo, int hi) {
    auto& a = c.a;
    if (a.IDIFF == 1) {
        for (int k = lo; k <= hi; ++k) KDMAT(k, a.ITP) = KDT(k);
    }
    const int prev = a.ITP > 1 ? a.IXTP(a.ITP - 1) : tip::OPEN_LEFT_END;
    if (a.IDIFF == 0 && c.ITIP != tip::OPEN_RIGHT_END && prev > 0) {
        // A window that transmits less than its neighbours gets the energy
        // they did not diffract behind its tips.
        complements(KDT, a.ITP, lo, hi);
        if (a.LAS(prev) != 1) complements(KDT1, a.ITP - 1, lo, hi);
    } else if (a.ITP > 1 && a.KT <= 0.99f &&
               (c.ITIP == tip::OPEN_RIGHT_END || (c.ITIP > 0 && a.LDG(c.ITIP) == ldg::DIFFRACTING_EXPOSED))) {
        complements(KDT1, a.ITP - 1, lo, hi);
    }
    for (int k = lo; k <= hi; ++k) a.HB(k) = KDT(k) * KDT1(k) * a.HB(k);
    if (a.KT <= 0.99f) {
        for (int k = lo; k <= hi; ++k) a.HB(k) = a.HB(k) * a.KT;
    }
}

// combine_walls for wall k; false when the wall ends here: a diffracting
// groin at an end of the compartment faced by the waves from outside it.
bool combine(Call& c, int k) {
    auto& a = c.a;
    combine_walls(c, k, k);
    if (ldg::diffracts(a.LDG(k))) {
        if (k > 1 && k == a.ISTART && a.ZTIP(k) > 0.0f) {
            a.HB(k) = 0.0f;
            return false;
        }
        if (k < c.N + 1 && k == a.ISTOP && a.ZTIP(k) <= 0.0f) {
            a.HB(k) = 0.0f;
            return false;
        }
    }
    return true;
}

void classify(Call& c, int k) {
    if (taken_by_first_sweep(c, k)) return;
    classify_walls(c, k, k);
}

// ---------------------------------------------------------------------------
// The per-wall course.

// A wall behind a structure that stopped the sweep: only a groin at a
// breakwater end lets the sweep through, once per wave component, and only
// from that breakwater's side (sweep 1 through a right end, sweep 2 through a
// left end); a groin met from outside its breakwater keeps its wave.
Go shadow_wall(Call& c, int k) {
    auto& a = c.a;
    const auto& spd = a2spd;
    if (c.IGRT != PASSED) c.IGRT = NO_GROIN;
    if (a.LDG(k) == ldg::DIFFRACTING_EXPOSED) {
        for (int g = 1; g <= spd.NGR; ++g) {
            if (spd.IXGR(g) == k) {
                c.IGRT = a.IGRTYP(g);
                break;
            }
        }
        const bool end_groin =
            (c.sweep == 1 && c.IGRT == igrtyp::SECOND_END) || (c.sweep == 2 && c.IGRT == igrtyp::FIRST_END);
        if (end_groin) {
            if (IBOUND(k) == 0) {
                if (!c.first) IBOUND(k) = 1;
                c.IGRT = PASSED;
                KDT(k) = 1.0f;
            } else {
                a.HB(k) = 0.0f;
                KDT(k) = 0.0f;
            }
        } else if (c.IGRT == igrtyp::JOINT) {
            a.HB(k) = 0.0f;
            KDT(k) = 0.0f;
        }
    }
    if (c.IGRT == NO_GROIN) a.HB(k) = 0.0f;
    return c.IGRT == PASSED ? Go::Store : Go::NextWall;
}

// A wall the sweep still reaches.
Go lit_wall(Call& c, int k) {
    auto& a = c.a;
    if (!before_second_tip(c, k)) {
        // Past the window's second tip: a breakwater attached to the
        // shoreline stops the sweep.
        if (attached_below(c, k)) {
            a.HB(k) = 0.0f;
            c.LIT = false;
            return Go::NextWall;
        }
    } else {
        if (attached_breakwater(a.LDB(k)) && k <= c.ILEFT && c.sweep == 2) {
            if (k == c.IFIRST) return Go::NextWall;
            a.HB(k) = 0.0f;
            c.LIT = false;
            return Go::NextWall;
        }
        if (marked_by_set_up(c, k)) {
            KDT(k) = 1.0f;
            return Go::Store;
        }
        c.IFLAG = c.tip_flag;
        flag_coefficients(c.IFLAG, k, k);
    }
    if (in_inlet(c, k)) {
        // Inside an inlet no waves break.
        if (c.first) {
            KDT1(k) = 0.0f;
        } else {
            KDT(k) = 0.0f;
            a.HB(k) = 0.0f;
            a.CGB(k) = 0.0f;
        }
        return Go::Combine;
    }
    if (ldg::diffracts(a.LDG(k))) {
        c.LIT = false;
        if (k == c.ITIP && c.blocked) {
            (c.first ? KDT1 : KDT)(k) = 1.0f;
            return Go::Combine;
        }
    }
    if (taken_by_first_sweep(c, k)) return Go::NextWall;
    // The tip's flag 1 decides below the first active wall too: the first
    // side leaves such a wall as it leaves the others the flag keeps, for the
    // second side to clear.  The model's first active wall is wall 1, so only
    // a caller with another first wall meets one below it.
    if (c.IFLAG != 1 && below_first_wall(c, k)) {
        a.HB(k) = 0.0f;
        a.CGB(k) = 0.0f;
        return Go::NextWall;
    }
    return common_course(c, c.IFLAG);
}

// Processes wall k; false when the call ends.
bool wall(Call& c, int k) {
    c.IFLAG = 0;
    Go go = c.LIT ? lit_wall(c, k) : shadow_wall(c, k);
    if (go == Go::Coefficient) {
        int lo = k;
        int hi = k;
        go = coefficient_walls(c, lo, hi) ? Go::Store : Go::Abort;
    }
    switch (go) {
        case Go::Abort:
        case Go::Coefficient:
            return false;
        case Go::NextWall:
            return true;
        case Go::Store:
            if (c.first) {
                store_walls(c, k, k);
                return true;
            }
            break;
        case Go::Combine:
            if (c.first) return true;
            break;
    }
    if (combine(c, k)) classify(c, k);
    return true;
}

// ---------------------------------------------------------------------------
// Runs of plain walls.

// A wall of the lit part of a sweep that takes the common course: not marked,
// and none of the rules of its place in the sweep holds.
bool plain(const Call& c, int k) {
    return wave_scratch.diffraction.MARKED(k) == 0 && !below_first_wall(c, k) && !taken_by_first_sweep(c, k);
}

// The last wall of the run of plain walls that starts at wall k and goes
// towards wall `end` without crossing the window's second tip; 0 when k is
// not plain.
int run_end(const Call& c, int k, int end) {
    if (!plain(c, k)) return 0;
    const auto& MARKED = wave_scratch.diffraction.MARKED;
    int last = k;
    if (c.sweep == 1) {
        const int bound = before_second_tip(c, k) ? std::min(end, std::max(1, c.IRIGHT - 1)) : end;
        while (last < bound && MARKED(last + 1) == 0) ++last;
    } else {
        // Walls below IBEG are never plain; IFIRST is the first wall of the sweep.
        const int bound = std::max(end, c.a.IBEG);
        while (last > bound && MARKED(last - 1) == 0) --last;
    }
    return last;
}

// Plain walls lo..hi of one sweep, all on one side of the window's second
// tip: the common course, pass by pass over the run.  False when the call
// ends.
bool plain_run(Call& c, int lo, int hi) {
    const int flag = before_second_tip(c, lo) ? c.tip_flag : 0;
    flag_coefficients(flag, lo, hi);
    bool ok = true;
    switch (common_course(c, flag)) {
        case Go::NextWall:
        case Go::Abort:
            return true;
        case Go::Coefficient:
            // The walls done before a failure are stored as the others.
            ok = coefficient_walls(c, lo, hi);
            [[fallthrough]];
        case Go::Store:
            if (c.first) {
                store_walls(c, lo, hi);
                return ok;
            }
            break;
        case Go::Combine:
            if (c.first) return true;
            break;
    }
    combine_walls(c, lo, hi);
    classify_walls(c, lo, hi);
    return ok;
}

}  // namespace

void take_runs(bool r) { runs = r; }

void mark_walls(const Call& c, int lo, int hi) {
    auto& MARKED = wave_scratch.diffraction.MARKED;
    const auto& LDB = c.a.LDB;
    const auto& LDG = c.a.LDG;
    const auto& LINL = a2spd.LINL;
    // A wall on which a rule of its own may apply.
    const auto marked = [&](int k) {
        return attached_breakwater(LDB(k)) || attached_below(c, k) || ldg::diffracts(LDG(k)) || in_inlet(c, k);
    };
    const int inner_lo = std::max(lo, 2);
    const int inner_hi = std::min(hi, c.N);
    for (int k = lo; k <= hi && k < inner_lo; ++k) MARKED(k) = marked(k) ? 1 : 0;
    // The inner walls have a cell on both sides: the same rules without the
    // tests for the ends, and without branches so that the pass vectorises.
    for (int k = inner_lo; k <= inner_hi; ++k) {
        MARKED(k) = attached_breakwater(LDB(k)) | attached_breakwater(LDB(k - 1)) | ldg::diffracts(LDG(k)) |
                    inlet_wall(LINL(k), LINL(k - 1));
    }
    for (int k = std::max(lo, inner_hi + 1); k <= hi; ++k) MARKED(k) = marked(k) ? 1 : 0;
    if (!c.first) {
        for (int k = lo; k <= hi; ++k) MARKED(k) |= marked_by_set_up(c, k);
    }
}

bool sweep_walls(Call& c, int end) {
    const int dir = c.sweep == 1 ? 1 : -1;
    int k = c.IFIRST;
    while (dir > 0 ? k <= end : k >= end) {
        const int last = c.LIT && runs ? run_end(c, k, end) : 0;
        if (last == 0) {
            if (!wall(c, k)) return false;
            k += dir;
            continue;
        }
        if (!plain_run(c, std::min(k, last), std::max(k, last))) return false;
        k = last + dir;
    }
    return true;
}

}  // namespace shorvex::diffraction
