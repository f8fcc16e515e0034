#include "driver/state.hpp"

#include <new>

namespace shorvex {

DriverState drv;

void reset_driver_state() {
    // Rebuilt in place: the state is too large for a temporary on the stack.
    drv.~DriverState();
    new (&drv) DriverState();
    drv.in.reset();
    for (int i = 1; i <= MAXCELL; ++i) drv.DBY(i) = 99999.0;
}

}  // namespace shorvex
