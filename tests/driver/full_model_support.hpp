// Whole runs of the full model for its tests: the control file beside the
// configuration, and readers for the console, the result files, the Monte
// Carlo logs and the Monte Carlo shoreline files.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tests/driver/driver_harness.hpp"

namespace shorvex::testing {

// Runs the full model on case.cfg with `control` as its control file,
// case.cntmcxsh.
DriverRun run_full(const std::string& config, Files files, const std::string& control);

// Runs the full model on case.cfg in a child process as run_full does, then
// `after` in the same child, which may write to the console what the run left
// in the model's state.
DriverRun run_full_then(const std::string& config, Files files, const std::string& control,
                        const std::function<void()>& after);

// Random waves about a mean height of 1 m from 10 degrees, one every
// 3-hour step of the fixture.
extern const std::string kRandomWaves;

// A beach fill of 10 m over cells 8 to 12 during the fixture's day.
extern const std::string kFirstDayFill;

// The fixture's beach with a salient of 30 m over cells 8 to 12, so that waves
// reshape the shoreline.
Files salient_files(int n);

std::vector<std::string> lines_of(const std::string& text);
// How often `what` occurs in `text`.
int occurrences(const std::string& text, const std::string& what);
// The blank-separated numbers of a line.
std::vector<double> numbers(const std::string& line);

// A result file or a Monte Carlo log cut at its header lines: each header
// with the lines that follow it.
struct Block {
    std::string header;
    std::vector<std::string> lines;
};

// Result files: a record begins with its eight-digit date; every other line
// is a header.
std::vector<Block> result_blocks(const std::string& text);
// Wave and fill logs: a header is a blank and two integers of six columns.
std::vector<Block> log_blocks(const std::string& text);
// Monte Carlo shoreline files: a header is a blank and three integers of six
// columns.
std::vector<Block> shoreline_blocks(const std::string& text);

// The values of a block's lines in order.
std::vector<double> block_values(const Block& block);
// The values of a result record, its date left out.
std::vector<double> record_values(const std::string& record);

// The files of the scratch folder, by name, with their contents.
Files folder_files();

}  // namespace shorvex::testing
