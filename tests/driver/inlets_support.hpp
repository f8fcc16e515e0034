// What the driver tests of tidal inlets share: the configuration lines of an
// inlet with its reservoirs and dredging events, and the reading of the
// inlet volume files.
#pragma once

#include <string>
#include <vector>

namespace shorvex::testing {

// One inlet as the configuration gives it.  Volumes in cubic metres (metric
// runs); a zone of 0..0 is no zone.
struct InletLines {
    int first = 0, last = 0;
    std::string name;  // "" for an inlet without a name line
    int left_zone[2] = {0, 0};
    int right_zone[2] = {0, 0};
    // Ebb shoal, flood shoal, left and right bypass bar, left and right
    // attachment bar: volumes and their equilibrium volumes.
    double volume[6] = {5.0e5, 2.0e5, 5.0e4, 5.0e4, 2.5e4, 2.5e4};
    double equilibrium[6] = {1.0e6, 4.0e5, 1.0e5, 1.0e5, 5.0e4, 5.0e4};
    double yinll = 0.0, yinlr = 0.0, jbcl = 1.0, jbcr = 1.0;
    // Whether the YINLL and YINLR lines are written (without them the
    // virtual shoreline is derived, as with values of 0).
    bool position_lines = true;
    // Lines that belong to the inlet after its first line (dredging events).
    std::string more;
};

// The configuration lines of an inlet.
std::string inlet_lines(const InletLines& inlet);

// A dredging event of the current inlet on reservoir `code`: `volume` m3
// over `days` days, active from `start` to `end` (dates).
std::string dredging_event(int code, int start, int end, double volume, double days);

// One record of an inlet volume file: the step, the 16 values and the date.
struct InletRecord {
    int step = 0;
    std::vector<double> values;
    int date = 0;
    std::string text;
};

// The records of an inlet volume file in the current folder, after its two
// header lines.
std::vector<InletRecord> inlet_records(const std::string& name);

// Checks the records of an inlet volume file as hours against the save
// times (every `save` hours from the start, up to the run's `run` hours), for
// a run whose steps end on whole numbers of configured steps of `step` hours,
// so that a record's step number gives the hours its step reached, and are
// never longer than `longest` hours.  Every save time has one record, written
// by the first step that reaches or passes it: each record holds a save time
// that no earlier record holds, a step of at most `longest` hours reached
// every save time a record holds, and the records hold every save time of
// the run.
void expect_records_at_save_times(const std::vector<InletRecord>& records, double step, double save,
                                  double longest, double run);

}  // namespace shorvex::testing
