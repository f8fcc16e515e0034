/*
 * Defines the single shared instances of the shoreline work arrays.
 */
#include "shoreline/scratch.hpp"

namespace shorvex::shoreline_scratch {

Rates rates;
Step step;
// The free arrays repeat their cache-line alignment here.
alignas(LINE) CellArrayD YNEW;
alignas(LINE) WallArray QADD;

}  // namespace shorvex::shoreline_scratch
