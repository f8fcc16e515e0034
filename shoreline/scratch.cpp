#include "shoreline/scratch.hpp"

namespace shorvex::shoreline_scratch {

Rates rates;
Step step;
CellArrayD YNEW;
WallArray QADD;

}  // namespace shorvex::shoreline_scratch
