// The work arrays of the shoreline code, gathered in one place and private
// to this folder.  Each routine fills its own before it reads them, in every
// call: none carries a value from one call to the next.  One array holds one
// quantity.
#pragma once

#include <cstddef>

#include "shoreline/shoreline.hpp"

namespace shorvex::shoreline_scratch {

// Every array starts on a cache line, as a plain array of its size would:
// the vector loops over walls then load and store whole lines.
inline constexpr std::size_t LINE = 64;

// The transport rates of a step (transport_rates), per wall unless said.
struct Rates {
    alignas(LINE) WallArray UM;     // orbital velocity at breaking
    alignas(LINE) WallArray ALPHA;  // breaking angle to the shoreline
    // Per cell whether it has reached the breakwater line (1) or not (0), one
    // more entry kept 0 so that the differences may read past the last cell.
    alignas(LINE) Arr<i32, MAXWALL> REACHED;
    alignas(LINE) WallArray DUM2;   // alongshore difference of UM squared
    alignas(LINE) WallArray WIDTH;  // width of the wall's cell
    alignas(LINE) WallArray SINA;   // sine of ALPHA
    alignas(LINE) WallArray COSA;   // cosine of ALPHA
    alignas(LINE) WallArray VWAVE;  // wave-driven current of the open-beach rate
    alignas(LINE) WallArray QOPEN;  // open-beach rate
    alignas(LINE) WallArray FAC;    // high-angle factor
    alignas(LINE) Arr<i32, MAXWALL> CORRECTED;  // whether a correction may apply (1) or not (0)
    alignas(LINE) Arr<i32, MAXWALL> GROIN_AT;   // number of the groin on the wall in the merged list, 0 for none
};
extern Rates rates;

// The transport step of release 1.1 and the full model (TRANSE).
struct Step {
    alignas(LINE) CellArray DD;     // time factor per cell, s/m
    alignas(LINE) CellArrayD YOLD;  // shoreline at the start of the call
    // Transport at the two edge walls of every inlet, as the reservoirs took it.
    alignas(LINE) Arr<r32, 2 * MAXSTRUCT> INLET_EDGE;
};
extern Step step;

// The explicit update (YSEXP): every cell's shoreline moved at once.
alignas(LINE) extern CellArrayD YNEW;

// The update behind detached breakwaters (YTEXP): transport added along a
// deposit zone, per wall.
alignas(LINE) extern WallArray QADD;


}  // namespace shorvex::shoreline_scratch
