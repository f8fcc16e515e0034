// The stages of one time step and the reports around the time loop.
#pragma once

#include "driver/state.hpp"

namespace shorvex {

// The time loop of one realisation.
void run_time_loop();

// Step head: calendar, bypass sources, water-level record and tidal field.
void advance_calendar();
void bypass_sources();
void water_level_and_tides();
// The wave field of the component: new records at a wave interval, the
// stored copy in between.
void component_waves();
// Stores the current component as the copy restored between wave intervals.
void store_component();

// Shoreline side of a component: seawall recheck, first records, offshore
// contour, fills.  Then the calm and offshore tests; returns true when the
// waves of the component are to be transformed.
bool prepare_component();

// Waves: offshore constants and active profile, shoreline angles and burial
// states, breaking at every wall.  Returns false when no wall has a wave.
bool wave_constants_and_profile();
void shoreline_angles();
void burial_states_of_component();
bool breaking_at_walls();
// Windows between structure tips, summed into the combined wave, then the
// smoothing next to structures.
void windows_and_combined_wave();

// Transport: breaking-depth dispersion and groin states, stability and the
// adaptive time step, the transport call, the transport-volume sums.
void breaking_depth_and_groins();
void stability_and_adaptive_step();
void transport_call();
void transport_volumes();

// Every component: volume change per cell and the save records.
void volume_change();
void write_records(bool initial);

// Every step: print-date tables, extreme shorelines, anniversary summaries.
void print_dates_and_anniversaries();

// After the loop: stop notice, mean annual rates, final records, last-step
// block, final shorelines and offshore contour; then the run statistics.
void final_reports();
void run_statistics();

// The sediment-budget report of the budget cells and flux arrows, when any
// are configured; returns whether it was written.  Its closing lines follow
// the end-of-realisation notes.
bool sediment_budget_report();
void budget_report_closing();

// Recomputes everything derived from DT after a change.
void rescale_after_dt_change(r32 old_dt, r32 old_tlpd, r32 old_dday);

// Tidal inlets: set-up before the working shoreline, the inlet cells after
// the seawall line, the virtual shoreline of the offshore contour, dredging
// in calm components and the records of the volume files.
void inlet_setup();
void mark_inlet_cells();
void inlet_virtual_contour_shoreline();
void calm_dredging();
void inlet_records();

// Divisor for volumes in the user's unit.
r64 fyd3();

}  // namespace shorvex
