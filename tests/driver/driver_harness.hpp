// Runs of the driver for its tests: the whole program on a configuration and
// its data files in a scratch folder (in a child process, so that stops and
// exit codes can be seen), and the set-up of one realisation in this process,
// phase by phase, so that a test can look at the state a phase leaves or
// change it before the next phase runs.
#pragma once

#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "driver/setup.hpp"
#include "tests/support/scratch.hpp"

namespace shorvex::testing {

// What a run in a child process wrote to the console and how it ended.
struct DriverRun {
    std::string console;
    int exit_code = -1;
};

// Data files by name.
using Files = std::map<std::string, std::string>;

// A cell value file: four header records, then the values ten to a line
// (the last line holds the rest).
std::string cell_file(const std::vector<double>& values);
// n cells of one value.
std::string cell_file(int n, double value);

// The configuration of a straight metric beach: n cells of 50 m, the shoreline
// file beach.shi, one constant wave station (beach.wav, cell 1, depth 10 m),
// one day of 3-hour steps, print file beach.prt.  `extra` lines follow (a
// later line of a scalar key wins); the lines of the keys in `drop` are left
// out of the fixture (for keys whose lines add up, such as WAVEID).
std::string driver_config(int n, const std::string& extra = "", std::initializer_list<std::string_view> drop = {});

// The data files of that beach: beach.shi with every cell at 100 m and the
// constant wave record of beach.wav.
Files beach_files(int n);

// Contents of a file in the current (scratch) folder, "" when it is missing.
std::string read_file(const std::string& name);
bool file_exists_here(const std::string& name);

// Every shared group, the extension's groups, the random stream and the
// driver's state as at the start of a process.
void fresh_process_state();

// Runs the program as its entry point does (release switch first) with the
// arguments after the program name, in a child process whose state is that
// of a fresh process.
DriverRun run_program(Release release, const std::vector<std::string>& args);

// Writes `files` and the configuration as case.cfg, then runs the program on
// case.cfg.
DriverRun run_case(const std::string& config, const Files& files, Release release = Release::V1);

// Runs body() in a child process (a set-up phase that may stop); the state of
// this process is the child's starting state.
DriverRun run_stopping(const std::function<void()>& body);

// The set-up phases of one realisation, in the order they run.
enum class Phase {
    Input,         // reset and input preparation
    CellFiles,
    RegionalAngles,
    Forcing,
    Banner,
    Relative,      // structures relative to the regional contour
    ResultFiles,
    BoundaryFlags,
    Inlets,        // inlet volume files and the virtual shoreline across each inlet
    Shoreline,
    Checks,
    Tables,
};

// One realisation's set-up in this process, in a scratch folder of its own.
// It starts from the state of a fresh process, random waves off (as a
// control file without them leaves the full model).  The console of the phases is
// kept (console()), so that the test output
// stays quiet; the release switch holds for the life of the object.
class Realisation {
public:
    Realisation(const std::string& config, const Files& files, Release release = Release::V1);
    ~Realisation();
    Realisation(const Realisation&) = delete;
    Realisation& operator=(const Realisation&) = delete;

    // Runs the phases after the last one run, through `last`.  Returns false
    // when input preparation gave a false result.
    bool to(Phase last);
    // The same in a child process, for phases that may stop the run; this
    // process stays where it was (input preparation, when it has not run yet,
    // runs in this process first).
    DriverRun stopping_to(Phase last);

    // The console text of the phases run so far.
    const std::string& console() const { return console_; }
    // The print file as written so far.
    std::string print();

private:
    bool run_phases(Phase last);

    ScratchDir dir_;
    int next_ = 0;
    std::string console_;
};

// Collects what this process writes to standard output while it lives.
class ConsoleCapture {
public:
    ConsoleCapture();
    ~ConsoleCapture();
    ConsoleCapture(const ConsoleCapture&) = delete;
    ConsoleCapture& operator=(const ConsoleCapture&) = delete;

    // Ends the capture (once) and returns the text.
    std::string take();

private:
    int saved_ = -1;
    std::FILE* file_ = nullptr;
    std::string text_;
};

// A list-directed print-file or console line: one blank, then the text.
std::string line(const std::string& text);

}  // namespace shorvex::testing
