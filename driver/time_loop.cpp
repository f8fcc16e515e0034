// The time loop of a realisation: the stages of every step in their order.
#include <cmath>

#include "driver/loop.hpp"
#include "driver/run.hpp"

namespace shorvex {

namespace {

// One wave component.
void wave_component() {
    component_waves();
    if (prepare_component()) {
        wave_constants_and_profile();
        shoreline_angles();
        burial_states_of_component();
        if (breaking_at_walls()) {
            windows_and_combined_wave();
            breaking_depth_and_groins();
            stability_and_adaptive_step();
            transport_call();
            if (drv.NS % drv.NSAVESTEP == 0) inlet_records();
            transport_volumes();
        }
    }
    volume_change();
    if (drv.NS % drv.NSAVESTEP == 0) write_records(false);
}

}  // namespace

void run_time_loop() {
    auto& in = drv.in;
    for (;;) {
        if (a2err.IERR == 1) break;
        drv.IWAVE = 1;
        drv.WAVES_PRESENT = 0;
        drv.HOURS = drv.HOURS + a2cfg.DT;
        if (drv.LDTCHANGED == 1) {
            drv.NS = static_cast<i32>(drv.HOURS / a2cfg.DT);
        } else {
            drv.NS = drv.NS + 1;
        }
        advance_calendar();
        bypass_sources();
        water_level_and_tides();
        for (drv.IWAVE = 1; drv.IWAVE <= a2osw.NWAVES; ++drv.IWAVE) wave_component();
        print_dates_and_anniversaries();
        step_completed();
        // The adaptive step can carry the count past the planned last step.
        if (drv.NS >= in.NTS) break;
    }
}

}  // namespace shorvex
