// Structure states shared by the set-up and the time step.
#pragma once

namespace shorvex {

// Burial states of diffracting groins, breakwater chains and tips from the
// shoreline: a structure whose line lies more than 0.001 landward of the
// shoreline is buried, within 0.001 the shoreline is at its tip.  At set-up
// the breakwater line as built is kept as the line the rules restore from,
// and exposed groins at breakwater ends are reported on the console.
void burial_states(bool at_setup);

}  // namespace shorvex
