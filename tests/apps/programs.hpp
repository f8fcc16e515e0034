// The built programs run as a user runs them, on the bundled examples copied
// into the current (scratch) folder.
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/child.hpp"

namespace shorvex::apps_testing {

namespace fs = std::filesystem;

extern const std::string kV1;
extern const std::string kFull;

// One of the two programs, as the parameter of a test that runs a test for
// each program, so that none of them runs long on one core.
enum class Program { V1, Full };
// kV1 or kFull.
const std::string& path_of(Program program);
// "shorvex_v1" or "shorvex_xmc": the test's name and the value ctest shows.
std::string name_of(Program program);
void PrintTo(Program program, std::ostream* out);
std::string test_name_of(const ::testing::TestParamInfo<Program>& info);

// The folder of a bundled example.
fs::path example_dir(const std::string& name);

std::string read(const fs::path& name);
void write(const fs::path& name, const std::string& text);
std::vector<std::string> lines_of(const std::string& text);

// The straight-beach example's files in the current folder; `extra` lines
// end the configuration (a later line of a key wins).
void example(const std::string& extra = "");
// Every file of a bundled example in the current folder.
void copy_example(const std::string& name);

// A long run on a constant wave: centuries of three-hour steps, so that it is
// still running when a test acts on it.
void long_example();

testing::ChildResult run(const std::string& program, const std::function<void()>& before = {},
                         const std::string& config = "beach.cfg");

// Every record after the header of a cell-value result file: a date and one
// value per cell (or wall), nothing cut, nothing of another run.
void expect_whole_records(const std::string& file, std::size_t values);

// A record of a result file: its date and its values.
struct Record {
    long date = 0;
    std::vector<double> values;
};

// The records of a result file: its lines that begin with a number.
std::vector<Record> records_of(const std::string& file);

// A program started in the background, its console in a file.
class Background {
public:
    // `before` runs in the child just before the program starts (to give it
    // another console, for example).
    explicit Background(const std::string& program, const std::string& config = "beach.cfg",
                        const std::function<void()>& before = {});
    ~Background();
    Background(const Background&) = delete;
    Background& operator=(const Background&) = delete;

    // Waits until the run has written records past the first save interval;
    // false when the run ended first.
    bool wait_for_records() const;
    // Waits until the run waits on a pipe (opening, reading or writing it);
    // false when the run ended first.
    bool wait_blocked_on_a_pipe() const;
    // Waits until the run waits in the open of a named pipe (for its writer
    // or its reader); false when the run ended first.
    bool wait_blocked_in_an_open() const;
    void signal(int s) const;
    // Stops the run (SIGSTOP) and waits until it is stopped, so that the
    // signals sent next are all pending when it continues (SIGCONT); false
    // when the run ended first.
    bool stop() const;
    // The exit status, or -1 when the run did not exit by itself.
    int wait();
    // The exit status, or -1 when the run has not ended after ten minutes
    // (it is then killed): a run that may wait for ever fails its test
    // instead of holding up the suite.
    int wait_at_most_ten_minutes();

private:
    // Whether the run has ended (it stays to be waited for).
    bool ended() const;
    // Polls until ready() holds (true), or until the run has ended without
    // it or ten minutes have passed (false).
    bool poll(const std::function<bool()>& ready) const;
    // Polls until the kernel's wait channel of the run names one of `where`.
    bool wait_in(const std::vector<std::string>& where) const;

    pid_t pid_ = -1;
    bool waited_ = false;
};

}  // namespace shorvex::apps_testing
