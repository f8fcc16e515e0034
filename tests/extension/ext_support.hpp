// What the extension's tests share: console capture, expected list-directed
// lines, a fresh extension state and the distance between two stream states.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "extension/extension.hpp"
#include "input/forcing.hpp"
#include "tests/support/capture.hpp"
#include "tests/support/child.hpp"
#include "tests/support/scratch.hpp"
#include "textio/listout.hpp"

namespace shorvex::testing {

inline std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The console lines that f writes (f must return).
template <class F>
std::vector<std::string> console_of(F f) {
    std::fflush(stdout);
    ::testing::internal::CaptureStdout();
    f();
    std::fflush(stdout);
    return lines_of(::testing::internal::GetCapturedStdout());
}

// The line(s) one list-directed write of these items makes.
template <class... T>
std::vector<std::string> list_line(const T&... items) {
    CaptureSink sink;
    {
        auto w = textio::list(sink);
        (w << ... << items);
    }
    return sink.lines;
}

// The extension as the program loads it: groups at their initial values, no
// files open, the stream at its load state, no random waves connected, no
// fill log line held.
inline void fresh_extension() {
    textio::close_all();
    reset_extension_groups();
    set_random_waves(nullptr, nullptr);
    uniform_stream() = UniformStream{};
    drop_held_fill_lines();
}

inline bool same_state(const UniformStream& a, const UniformStream& b) {
    if (a.first != b.first || a.second != b.second) return false;
    for (int i = 1; i <= 17; ++i) {
        if (a.M(i) != b.M(i)) return false;
    }
    return true;
}

// How many steps lead from one state of the stream to another (-1 beyond `limit`).
inline int steps_between(UniformStream from, const UniformStream& to, int limit = 100000) {
    for (int n = 0; n <= limit; ++n) {
        if (same_state(from, to)) return n;
        from.next();
    }
    return -1;
}

// A scratch folder for a control file, with the extension as loaded before
// and after every test.
class ControlFileTest : public ::testing::Test {
protected:
    static inline const std::string kName = "run.cntmcxsh";

    void SetUp() override { fresh_extension(); }
    void TearDown() override { fresh_extension(); }

    // Writes the control file, then runs f on a fresh extension; returns the console lines.
    template <class F>
    std::vector<std::string> with_control(const std::string& content, F f) {
        fresh_extension();
        dir.write(kName, content);
        return console_of(f);
    }
    // The same in a child process, for the stops.
    template <class F>
    ChildResult with_control_in_child(const std::string& content, F f) {
        dir.write(kName, content);
        return run_in_child(f);
    }

    ScratchDir dir;
};

}  // namespace shorvex::testing
