// The work arrays of the shoreline code, gathered in one place and private
// to this folder.  Each routine fills its own before it reads them, in every
// call: none carries a value from one call to the next.  One array holds one
// quantity.
#pragma once

#include "shoreline/shoreline.hpp"

namespace shorvex::shoreline_scratch {

// The transport rates of a step (transport_rates), per wall unless said.
struct Rates {
    WallArray UM;     // orbital velocity at breaking
    WallArray ALPHA;  // breaking angle to the shoreline
    // Per cell whether it has reached the breakwater line (1) or not (0), one
    // more entry kept 0 so that the differences may read past the last cell.
    Arr<i32, MAXWALL> REACHED;
    WallArray DUM2;        // alongshore difference of UM squared
    WallArray WIDTH;       // width of the wall's cell
    WallArray SINA, COSA;  // sine and cosine of ALPHA
    WallArray VWAVE;       // wave-driven current of the open-beach rate
    WallArray QOPEN;       // open-beach rate
    WallArray FAC;         // high-angle factor
    Arr<i32, MAXWALL> CORRECTED;  // whether a correction may apply (1) or not (0)
    Arr<i32, MAXWALL> GROIN_AT;   // number of the groin on the wall in the merged list, 0 for none
};
extern Rates rates;

// The transport step of release 1.1 and the full model (TRANSE).
struct Step {
    CellArray DD;     // time factor per cell, s/m
    CellArrayD YOLD;  // shoreline at the start of the call
    // Transport at the two edge walls of every inlet, as the reservoirs took it.
    Arr<r32, 2 * MAXSTRUCT> INLET_EDGE;
};
extern Step step;

// The explicit update (YSEXP): every cell's shoreline moved at once.
extern CellArrayD YNEW;

// The update behind detached breakwaters (YTEXP): transport added along a
// deposit zone, per wall.
extern WallArray QADD;

}  // namespace shorvex::shoreline_scratch
