// The work arrays of the wave routines' passes over walls.
#include "waves/scratch.hpp"

namespace shorvex {

WaveScratch wave_scratch;

}  // namespace shorvex
