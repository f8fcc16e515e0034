// Runs a piece of code in a child process and collects what it wrote to
// standard output and how it ended: the way to test stops that end the process.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace shorvex::testing {

struct ChildResult {
    std::string out;     // everything written to standard output
    int exit_code = -1;  // exit status, or -1 when the child did not exit normally
};

// SIGINT, SIGTERM and SIGHUP as a terminal gives them to a program it starts:
// not ignored, not blocked, whatever the test runner was started with (a
// background job of a script ignores SIGINT).  Every child of the tests
// starts so; a test that wants one ignored says so itself.
void default_stop_signals();

// Runs body() in a forked child; if body returns, the child exits with 0.
ChildResult run_in_child(const std::function<void()>& body);

// Runs a program (argv[0] is its path) in a child process; `out` collects its
// standard output and standard error together.  `before` runs in the child
// just before the program starts (to lower a limit, for example).
ChildResult run_program(const std::vector<std::string>& argv, const std::function<void()>& before = {});

}  // namespace shorvex::testing
