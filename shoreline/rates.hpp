// The three parts of the transport rates of a step (transport_rates), on the
// walls first..last of the transport range, private to this folder: the
// open-beach rates, the marking of the walls a correction may change, and the
// corrections.
#pragma once

#include "shoreline/shoreline.hpp"

namespace shorvex {

// Every wall 1..N+1 starts with no transport (Q, QDB and the parts of Q
// cleared) and its orbital velocity at breaking; the walls of the range get
// their open-beach rate in Q, and `extra` (may be null) is told the breaking
// angle and wave-driven current of each.
void open_beach_rates(TranseArgs& a, StepAdditions* extra, int first, int last);

// The walls of the range a correction may change, by the rules the
// corrections apply, and the groin on each wall; every wall of the range
// when `walls` says so.
void mark_corrected_walls(const TranseArgs& a, int first, int last, CorrectedWalls walls);

// The corrections of the marked walls, wall by wall from left to right, then
// the high-angle limit from right to left.
void correct_rates(TranseArgs& a, int first, int last);

}  // namespace shorvex
