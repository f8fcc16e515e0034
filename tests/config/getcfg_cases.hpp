// Fixtures and helpers shared by the tests of the configuration reader: the
// minimal configuration, the console lines it gives, and a reading run whose
// dump also lists the files the reader left open.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "tests/config/cfgdump.hpp"

namespace shorvex::testing {

// The smallest configuration that reads through to a true result.
extern const std::string kMinimal;

// What reading kMinimal writes to the console before its completion.
extern const std::string kMinimalReading;

// A reader notice as a console or print-file line: one blank and the text
// padded to 73 characters.
std::string notice(std::string_view text);

// The seven notices of the alongshore expansion when no end-cell list is
// given, in the order they are written.
std::string constant_notices();

// The error stop's line: "ERROR: " and the message, 80 columns.
std::string error_line(std::string_view message);

// kMinimal without the lines of the given keys, followed by `extra`.
std::string minimal_without(std::initializer_list<std::string_view> keys, const std::string& extra = "");

// A table row: configuration lines after kMinimal, and the value they leave
// in one dump item.
struct ItemRow {
    std::string lines;
    std::string item;
    std::string value;
};

// Reads kMinimal plus each row's lines and expects a successful reading that
// leaves the row's item at its value.
void expect_items(const std::vector<ItemRow>& rows);

// A table row of a reading that stops: the whole configuration, and what the
// console shows after kMinimalReading (the last line is the stop's).
struct StopRow {
    std::string config;
    std::string console;
};

// Reads each row's configuration and expects a stop with `status` (1, a check
// of the reader's own; 2, a file that cannot be opened) and the row's console.
void expect_stops(const std::vector<StopRow>& rows, int status = 1);

// The line of a file that cannot be opened: "ERROR: ", the key's message, the
// file's name and the reason, padded to 80 columns but never cut.
std::string file_error_line(std::string_view message, std::string_view name, std::string_view reason);

// `line` and a line end, n times.
std::string repeat(const std::string& line, int n);

// Like run_config, with the configuration written to `path`; the dump of each
// realisation also lists the files left open, one line per stream:
// stream.WaveConstant(101) = "beach.wav".
ConfigRun run_reading(const std::string& config, int realisations = 1, bool v1 = false,
                      const std::string& path = "case.cfg");

// Every dump line of one item of a realisation ("name = v" and the array lines
// "name(...) = v"), each with its line end; "" when there is none.
std::string dump_lines(const std::string& dump, const std::string& name, int realisation = 1);

// The dump of one realisation without its heading line.
std::string dump_section(const std::string& dump, int realisation);

}  // namespace shorvex::testing
