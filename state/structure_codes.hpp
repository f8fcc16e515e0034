// The codes of the structures along the shore, kept as plain integers in the
// model's arrays: LDG per wall for the groins, LDB per cell for the detached
// breakwaters, LXTP per wall for the structure ends on it, IGRTYP per groin
// for the breakwater ends it stands on, and the entries of the tip lists
// that stand for an open model end.  Every code is named here, with the
// tests of several codes that more than one rule asks, so that a rule
// elsewhere reads by what a structure does.
//
// Who writes them:
//   LDG     the set-up and every wave component, from the groins given and
//           the shoreline beside each (driver/structures_setup.cpp); the
//           groin walk of every step (driver/transport_stage.cpp), which
//           moves a diffracting groin from exposed to at its tip and a
//           non-diffracting one between exposed and buried; and the burial
//           checks after every transport call (shoreline/groins.cpp).
//   LDB     the set-up and every wave component, from the shoreline behind
//           each breakwater cell (driver/structures_setup.cpp).
//   LXTP    the set-up only, from the diffracting groins and the breakwater
//           ends (driver/structures_setup.cpp).
//   IGRTYP  the set-up only, from the merged groin list and the breakwater
//           ends (driver/structures_setup.cpp).
//   tip     the input preparation, for the model ends without a diffracting
//           groin on their end wall (input/tips.cpp).
#pragma once

#include <cstdlib>

#include "state/groups.hpp"

namespace shorvex {

// Groin state per wall.  The sign tells the kind: a diffracting groin
// (positive) bounds a compartment of the wave field and casts a shadow behind
// its tip; a non-diffracting one (negative) only holds back sand.  The size
// tells how far the shoreline has come: the tip stands seaward of it
// (exposed), the shoreline is at the tip, or the beach has passed the tip and
// the groin is buried.  Code 2 marks no groin at all.
namespace ldg {

inline constexpr i32 NONE = 0;                     // no groin on the wall
inline constexpr i32 DIFFRACTING_EXPOSED = 1;      // diffracting, tip seaward of the shoreline
inline constexpr i32 BESIDE_DIFFRACTING = 2;       // no groin: the wall next to a diffracting one (set-up)
inline constexpr i32 DIFFRACTING_AT_TIP = 3;       // diffracting, the shoreline at its tip
inline constexpr i32 DIFFRACTING_BURIED = 4;       // diffracting, buried
inline constexpr i32 NONDIFFRACTING_EXPOSED = -1;  // non-diffracting, tip seaward of the shoreline
inline constexpr i32 NONDIFFRACTING_BURIED = -2;   // non-diffracting, buried
inline constexpr i32 NONDIFFRACTING_AT_TIP = -3;   // non-diffracting, the shoreline at its tip

// The tests are written with bitwise operators, so that the loops over all
// walls that ask them vectorise.  The exposed and at-tip codes of the two
// kinds are each other's negatives, so that one test of the magnitude asks
// both kinds; the buried codes are not.
static_assert(NONDIFFRACTING_EXPOSED == -DIFFRACTING_EXPOSED && NONDIFFRACTING_AT_TIP == -DIFFRACTING_AT_TIP);

// A groin of either kind that stands out of the sand, exposed or with the
// shoreline at its tip: it lets through only its share of the transport.
inline bool stands(i32 code) {
    const int c = std::abs(code);
    return (c == DIFFRACTING_EXPOSED) | (c == DIFFRACTING_AT_TIP);
}

// A groin of either kind whose tip stands seaward of the shoreline.
inline bool exposed(i32 code) { return std::abs(code) == DIFFRACTING_EXPOSED; }

// A diffracting groin that stands out of the sand, exposed or with the
// shoreline at its tip: it bounds a compartment and casts a shadow.  Buried,
// it does neither.
inline bool diffracts(i32 code) { return (code == DIFFRACTING_EXPOSED) | (code == DIFFRACTING_AT_TIP); }

// A groin that the shoreline has reached: at its tip or buried, of either kind.
inline bool reached(i32 code) {
    return (code == DIFFRACTING_AT_TIP) | (code == DIFFRACTING_BURIED) | (code == NONDIFFRACTING_AT_TIP) |
           (code == NONDIFFRACTING_BURIED);
}

// A groin on the wall, of either kind and in any state.
inline bool groin(i32 code) {
    return (code == DIFFRACTING_EXPOSED) | (code == NONDIFFRACTING_EXPOSED) | reached(code);
}

// A non-diffracting groin, in any state.
inline bool nondiffracting(i32 code) { return code < 0; }

}  // namespace ldg

// Breakwater state per cell, for the cells that a detached breakwater lies
// off: where its line lies against the cell's shoreline.
namespace ldb {

inline constexpr i32 NONE = 0;       // no breakwater off the cell
inline constexpr i32 OFFSHORE = 1;   // the line lies seaward of the shoreline
inline constexpr i32 ATTACHED = -1;  // the shoreline has reached the line
inline constexpr i32 BURIED = -2;    // the shoreline has passed the line

// A breakwater off the cell that the beach has not buried, offshore or
// attached: it has ends.  A buried one has none.
inline bool stands(i32 code) { return (code == OFFSHORE) | (code == ATTACHED); }

}  // namespace ldb

// Structure ends per wall, for the walls that a diffracting groin's tip or a
// detached breakwater's end stands on.  A breakwater's first end is the wall
// of its first cell (DBI1), its second end the wall after its last cell
// (DBI2).  A breakwater end may stand on a diffracting groin's tip, and the
// first end of one breakwater on the second end of the one before it (a
// joint); other walls keep NONE.
namespace lxtp {

inline constexpr i32 NONE = 0;                  // no structure ends on the wall
inline constexpr i32 GROIN = 1;                 // a diffracting groin's tip alone
inline constexpr i32 FIRST_END = 2;             // a breakwater's first end
inline constexpr i32 FIRST_END_AT_GROIN = 3;    // a breakwater's first end on a diffracting groin's tip
inline constexpr i32 JOINT = 4;                 // a breakwater's first end on the second end of the one before
inline constexpr i32 JOINT_AT_GROIN = 5;        // a joint on a diffracting groin's tip
inline constexpr i32 SECOND_END = -2;           // a breakwater's second end
inline constexpr i32 SECOND_END_AT_GROIN = -3;  // a breakwater's second end on a diffracting groin's tip

// A diffracting groin's tip on which a breakwater begins: the groin is
// exposed, reached or buried with the breakwater's first cell.
inline bool groin_under_first_end(i32 code) { return (code == FIRST_END_AT_GROIN) | (code == JOINT_AT_GROIN); }

// The wall where one breakwater ends and the next begins: the two make one
// chain, whose cells the beach buries together.
inline bool joint(i32 code) { return (code == JOINT) | (code == JOINT_AT_GROIN); }

// A breakwater's second end on which no other breakwater begins.
inline bool second_end(i32 code) { return (code == SECOND_END) | (code == SECOND_END_AT_GROIN); }

}  // namespace lxtp

// The breakwater ends a groin of the merged groin list stands on (IGRTYP),
// with the same first and second ends as lxtp.
namespace igrtyp {

inline constexpr i32 NONE = 0;        // on no breakwater end
inline constexpr i32 FIRST_END = 1;   // on a breakwater's first end
inline constexpr i32 SECOND_END = 2;  // on a breakwater's second end
inline constexpr i32 JOINT = 3;       // where one breakwater ends and the next begins

}  // namespace igrtyp

// The model ends in the tip list (IXTP) and the list of breakwater ends
// (IXDB): a model end without a diffracting groin on its end wall has a
// virtual breakwater end there, an entry that is no wall, so that the tips
// bound the wave windows in pairs.  The diffraction also takes the open left
// end for the tip before the first and the open right end for the tip after
// the last.
namespace tip {

inline constexpr i32 OPEN_LEFT_END = -1;   // the left model end, open to the waves
inline constexpr i32 OPEN_RIGHT_END = -2;  // the right model end, open to the waves

}  // namespace tip

}  // namespace shorvex
