// The stages of one time step and the reports around the time loop.
#pragma once

#include <cmath>
#include <string_view>

#include "driver/state.hpp"
#include "input/calendar.hpp"

namespace shorvex {

// The time loop of one realisation.
void run_time_loop();

// Step head: calendar, bypass sources, water-level record and tidal field.
// The calendar moves on by one step of DT from what the step before reached:
// the date the step reaches (DATE), the one its records carry (DATUT).
void advance_calendar();
// Dates the step in hand again from where it began, after the adaptive step
// changed its length; its records never carry a date before those it wrote
// at its old length.
void redate_step();
// The clock of a schedule whose first start value is `first_start` over the
// step in hand: its dates, or its step numbers when that value is no date.
// Step numbers count steps of the configured DT (with the adaptive step, the
// configured step in which the elapsed hours end).  Both are those the step
// had at its head, where the whole-step rule of fills and bypassing takes
// them.  Once the adaptive step has changed the length of a step, that step
// and every later one take the hours of the windows instead (STEP_HOURS);
// only the table of bypassing rate periods, which no configuration line
// sets, still goes by this clock.
StepSpan schedule_step(i32 first_start);
// The configured step that the step in hand has reached by its elapsed
// hours, at its length now (the step count without the adaptive step): the
// step number of print dates, and the step count every report prints.
i64 schedule_clock();
// The step number of the run's last step on that clock: the step count, or
// with the adaptive step the configured step in which the run's hours end.
// That is one past the planned step count where the count rounded the run's
// length in steps down: the last step, cut short to end on the end date,
// comes after the planned ones (steps of 7 hours over a day: 4, not 3).
i64 last_schedule_step();
// The whole run on the clock of hours of the schedules (from its start, 0
// hours, to its end), with the configured step: of the hours of a window
// there (window_hours), the run places those from where its first step
// takes them (hours_taken_from) to its end, and a run that starts earlier
// (ends later) those before (after) them too.
ScheduleHours run_schedule_hours();
// After the adaptive step changed the length of the step in hand: the fills
// and the constant-rate bypassing that its head placed and booked at the old
// length are taken back and placed again for the hours of their windows that
// the step covers at its new length.
void fills_at_new_length();
void bypass_at_new_length();
// The fills and the constant-rate bypassing that the head of the step in
// hand placed and booked, taken back (the shoreline, the budget's volumes
// and the fills' progress are as before the step).
void take_back_step_fills();
void take_back_step_bypass();
// The step number that the step after the one in hand reaches if it is as
// long; after the run's last step, the number past it.
i64 next_step_number();
void bypass_sources();
// Whether the steps take the records of the water-level series (the computed
// transmission of breakwaters, or the full model's levels), and of the
// tidal-current series.
bool reads_water_levels();
bool reads_tidal_currents();
// Whether the waves are random waves drawn every WAVE_INTERVAL_MC hours (the
// full model's random waves with constant wave files and no random fills),
// which come at an interval of their own as the records of a dated wave
// file do.  With random fills they are drawn every step of the configured
// DT, and with dated wave files at the files' record interval.
bool draws_random_waves_at_their_interval();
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
// The breaking-wave statistics: every step but the run's last adds the
// waves it broke, weighted by the configured steps it covers (with the
// adaptive step once its length stands, after every stage of the step); the final reports of a run
// that made its last step add that step's and print the averages over the
// run's hours.
void wave_statistics_of_step();
void wave_statistics_of_run();
// Windows between structure tips, summed into the combined wave, then the
// smoothing next to structures.  Returns whether the run's last step has
// its combined wave and, with the adaptive step, its block waits for the
// adaptive step (last_step_block).
bool windows_and_combined_wave();
// The print file's block of the last step's combined wave ("LAST TIME STEP.
// DIFFRACTED WAVES ALONGSHORE"), once a component of it has its combined
// wave; with the adaptive step, once that step has settled the step's
// length: for the step that stands.
void last_step_block();

// Transport: breaking-depth dispersion and groin states, stability and the
// adaptive time step, the transport call, the transport-volume sums.
void breaking_depth_and_groins();
// `block_waits`: the last step's block waits for this stage, which prints
// it unless it halves the step.
void stability_and_adaptive_step(bool block_waits = false);
void transport_call();
// After the components of a step: with sea-level rise in the transport step,
// the rise of a step whose components ran no transport step (calm, or
// skipped) is carried to the next one.
void sea_level_rise_of_step();
// After the last component of the run's last step, before its volume change
// and records: the rise still carried (that of the run's last calm steps)
// retreats the shoreline, so that the run ends with the rise of all its
// steps.  A run whose last step ran a transport step carries none.
void sea_level_rise_at_run_end();
// The transport-volume sums; a transport that is not a finite number stops
// the run (status 1) naming the wall and the date.
void transport_volumes();
// The stop of a run whose shoreline, transport or mean annual transport is no
// longer a finite number: lines to the print file and the console, then the
// error stop naming what ("TRANSPORT AT WALL"), the cell or wall and the date.
[[noreturn]] void stop_not_finite(std::string_view what, int index);
// The stop of a run whose tidal-current series has no record left.
[[noreturn]] void tidal_series_ended();

// The values of the mean-annual-transport files, as their stops name them.
inline constexpr const char* kMeanNet = "MEAN NET TRANSPORT AT WALL";
inline constexpr const char* kMeanLeft = "MEAN TRANSPORT TO THE LEFT AT WALL";
inline constexpr const char* kMeanRight = "MEAN TRANSPORT TO THE RIGHT AT WALL";

// Before a record is written: the stop above when a value of walls 1..n is
// not a finite number, so that no such value reaches a result file.
template <class ValueOf>
void finite_or_stop(std::string_view what, int n, ValueOf value) {
    for (int i = 1; i <= n; ++i) {
        if (!std::isfinite(static_cast<double>(value(i)))) stop_not_finite(what, i);
    }
}

// Every component: volume change per cell and the save records.  A shoreline
// that is no longer a finite number stops the run (status 1) naming the
// cell and the date.
void volume_change();
void write_records(bool initial);
// Whether the step in hand writes the save records: it is the first step to
// reach or pass a save time (every DTSAVE hours from the start) that has no
// record yet.  A step that passes several save times writes one record, a
// step that passes none writes none, whatever lengths the adaptive step
// gives the steps.  Every wave component of that step writes them.  Not a
// mere question: the first call of a step claims the save times its hours
// reach (they count as recorded from then on), so it must come after the
// adaptive step has settled the step's length.
bool claims_save_time();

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

// Remakes the step in hand at the length the adaptive step gave it: first
// the quantities derived from DT (rescale_step_quantities); then the elapsed
// hours, which end where a step of the new length from the step's start
// ends; the step count, taken again in steps of the new length from the
// hours before the step (a step that begins on their grid is counted so;
// the run's cut last step, and every piece of it, is no whole step and keeps
// the count it was given as the step after the one before);
// from then on the schedules go by hours; the step's dates (redate_step);
// and last the fills and the constant-rate bypassing of its head, taken back
// and placed again for the hours it now covers.  `cut`: the new length is
// the hours left, and the step is the run's cut last step.
void rescale_after_dt_change(r32 old_tlpd, bool cut = false);
// The quantities derived from DT alone (steps per day and per interval, the
// planned step count, the flux factor, the per-step fill advance, dredging
// volume and end drifts, the quiet-step requirement), after DT changed from
// a step of `old_tlpd` steps a day; and the component in hand stored for the
// steps between wave records.
void rescale_step_quantities(r32 old_tlpd);

// The run's clock (driver/run_clock.cpp), in exact hours.
// DT becomes a step of `hours` exact hours, `dt` in single precision.
void set_dt(const Hours& hours, r32 dt);
// Before the first step: the configured lengths read into exact hours and
// the clock at the start, in steps of DT.
void start_clock();
// The step in hand is one step of the present length on; or, `cut`, the
// run's last, cut short (DT became the hours left) to end on the end date:
// it begins where the clock stands, is counted from there, and is no whole
// step (drv.CUT).
void next_step_on_clock(bool cut = false);
// The cut step's half of takes_record: whether a record's hour lies after
// the start of the step before and not after the step's own start (a
// series with no interval takes a record every step).
bool takes_record_by_hours(const Hours& interval);
// Whether the step in hand takes the next record of a series whose records
// come every `interval` hours, `steps` steps of the step's length apart: the
// record in force at the step's start.  A whole step takes it at a whole
// number of intervals of its count; the run's cut last step, and the
// pieces of it that a halving makes, by the hours.
inline bool takes_record(i64 steps, const Hours& interval) {
    if (drv.CUT == 0 || drv.NS == 1) return (drv.NS - 1) % steps == 0;
    return takes_record_by_hours(interval);
}
// The step in hand begins `start` hours into the run, with the length of DT
// (the adaptive step changed it, or cut the last step to the end date): on
// the grid of that length when `start` is a whole number of such steps
// (the function returns true, and the clock's count of steps is the step's
// number in steps of that length), otherwise counted from `start`.  `cut`:
// the step is the run's cut last step, which the clock marks (drv.CUT).
bool step_on_clock_from(const Hours& start, bool cut = false);
// Where the step in hand began, and where the next one ends if it is as
// long.
Hours step_start();
Hours next_step_end();
// The hours of the steps that stand in the reports: those the run's clock
// has reached, or, in a run that the model stopped in a step, those before
// that step.
Hours hours_of_steps_made();
// Whether the hours before the step in hand are a whole number of steps of
// `length`: a step of that length would begin on its grid.
bool begins_on_its_grid(const Hours& length);
// The configured step (of the configuration's DT) in which `hours` of the
// run end.
i64 configured_step_at(const Hours& hours);
// The calendar at a point of the run's clock: the date reached (a step
// that ends on midnight has reached the new day), its day of the month with
// the fraction of the day, and the year ends passed since the start.
struct ClockDate {
    calendar::Date day;
    i32 date = 0;
    r64 day_of_month = 0.0;
    i32 years = 0;
};
ClockDate date_at(const Hours& hours);

// Whether the step in hand is the last of the run: with the adaptive step
// when the elapsed hours reach the hours of the run, otherwise when NS
// reaches NTS.
bool at_last_step();
// With the adaptive step: when a step of DT starting `start` hours into the
// run would end after the end date, DT becomes the exact hours left (in
// single precision rounded up, so that the physics' step reaches the end
// date).  Returns whether DT changed; the caller rescales.
bool fit_step_to_end(const Hours& start);

// Tidal inlets: set-up before the working shoreline, the inlet cells after
// the seawall line, the virtual shoreline of the offshore contour, dredging
// in calm components and the records of the volume files.
void inlet_setup();
// The inlets that have volume files and reservoirs: none unless inlets are on.
int inlet_count();
void mark_inlet_cells();
void inlet_virtual_contour_shoreline();
void calm_dredging();
void inlet_records();

// Divisor for volumes in the user's unit.
r64 fyd3();

}  // namespace shorvex
