// What the time-loop tests share: coasts and wave files written for a run,
// and the reading of what a run wrote (result-file records, the tables of the
// print file).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "tests/driver/driver_harness.hpp"

namespace shorvex::testing {

// The control file that runs the full model without random waves.
inline const char* kPlainControl = "TURNOFF_MONTECARLO T\n";

// One record of a result file: its date and its values.
struct ResultRecord {
    int date = 0;
    std::vector<double> values;
};

// The records of a result file in the current folder, after its header line:
// the date in 8 columns, then fields of 14 columns (files per cell) or 16
// (files per wall: qtr and the mean-annual files).  A field that is not a
// finite number (asterisks, "NaN") reads as NaN.
std::vector<ResultRecord> result_records(const std::string& name);
// The dates of records, in their order.
std::vector<int> dates_of(const std::vector<ResultRecord>& records);

// The first `count` fields of `width` columns, ten to a line, after the first
// line at or after `from` that contains `title`; empty when the title is
// missing.  A field that is not a finite number reads as NaN.
std::vector<double> table_after(const std::string& text, const std::string& title, int count, int width,
                                std::size_t from = 0);

// How often `what` occurs in `text`.
int occurrences(const std::string& text, const std::string& what);

// The last total volume change that the print file `print` gives, in the
// run's volume unit; NaN when it gives none.
double total_volume_change(const std::string& print);

// The value of the print file's last line that holds `label`, read after it;
// NaN when no line holds it.
double value_after(const std::string& print, const std::string& label);

// A run on a straight coast of 200 cells of 20 m along its regional contour
// (the baseline), from 1 January 2000: `config` gives the end date, the step
// and the schedules, `waves` the wave file (a dated one when `config` has a
// WAVEID line).  Under waves from the shore normal only the fills and the
// bypassing change the beach's volume.
// The full model reads `control` as its control file.
DriverRun run_straight_coast(const std::string& config, const std::string& waves, Release release,
                             const std::string& control = kPlainControl);

// A shoreline of n cells from a rule giving the position of cell i (1-based).
template <class Position>
std::string shoreline_file(int n, Position position) {
    std::vector<double> values;
    for (int i = 1; i <= n; ++i) values.push_back(position(i));
    return cell_file(values);
}

// A constant-form wave file: height, period and direction of every step.
std::string constant_waves(double height, double period, double direction);

// One record of a dated wave file.
std::string wave_record(int date, int hour, double height, double period, double direction);

// A dated wave file of `count` records `hours` apart from the first hour of
// `start` (YYYYMMDD, within one month), all of one wave.
std::string dated_waves(int start, int count, int hours, double height, double period, double direction);

}  // namespace shorvex::testing
