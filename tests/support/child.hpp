// Runs a piece of code in a child process and collects what it wrote to
// standard output and how it ended: the way to test stops that end the process.
#pragma once

#include <functional>
#include <string>

namespace shorvex::testing {

struct ChildResult {
    std::string out;     // everything written to standard output
    int exit_code = -1;  // exit status, or -1 when the child did not exit normally
};

// Runs body() in a forked child; if body returns, the child exits with 0.
ChildResult run_in_child(const std::function<void()>& body);

}  // namespace shorvex::testing
