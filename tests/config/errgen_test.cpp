/*
 * Runs the error stop in a child process and checks what it leaves. Each message becomes one
 * console line of "ERROR: " and the message, padded or cut to 80 columns, and the process exits
 * with status 1. Output written before the stop, to the console and to an open print file, stays
 * ahead of that line.
 */
#include <gtest/gtest.h>

#include <string>

#include "config/errgen.hpp"
#include "tests/support/child.hpp"
#include "tests/support/scratch.hpp"
#include "textio/listout.hpp"
#include "textio/streams.hpp"

namespace shorvex {
namespace {

TEST(ErrorStop, WritesOneLineOfEightyColumnsAndEndsWithStatusOne) {
    struct Case {
        std::string msg;
        std::string line;
    };
    // A 100-character message: after the 7 characters of "ERROR: " only 73 fit, so the expected
    // line keeps the 73 'a's and cuts away every 'b'.
    const std::string hundred = std::string(73, 'a') + std::string(27, 'b');
    const std::vector<Case> cases = {
        {"abc", "ERROR: abc" + std::string(70, ' ')},
        {"", "ERROR: " + std::string(73, ' ')},
        {hundred, "ERROR: " + std::string(73, 'a')},
        {"Invalid config data: X0: abc", "ERROR: Invalid config data: X0: abc" + std::string(45, ' ')},
    };
    for (const Case& c : cases) {
        const auto r = testing::run_in_child([&] { ERRGEN(c.msg); });
        EXPECT_EQ(r.exit_code, 1);
        EXPECT_EQ(r.out, c.line + "\n");
        // Checks the hand-written expectations themselves, so a miscounted padding fails here and
        // not only against the output.
        EXPECT_EQ(c.line.size(), 80u);
    }
}

TEST(ErrorStop, OutputWrittenBeforeTheStopStays) {
    testing::ScratchDir dir;
    const auto r = testing::run_in_child([] {
        textio::open_unit(textio::Role::Print, 2, "case.prt");
        textio::list(*textio::unit(textio::Role::Print, 2)) << " ERROR: EXPLANATION";
        textio::list(textio::console()) << " first line";
        ERRGEN("summary");
    });
    EXPECT_EQ(r.exit_code, 1);
    // The listed text comes out with one more leading blank than was written.
    EXPECT_EQ(r.out, "  first line\nERROR: summary" + std::string(66, ' ') + "\n");
    // The stopping line follows the explanation in the print file too.
    EXPECT_EQ(dir.read("case.prt"), "  ERROR: EXPLANATION\nERROR: summary" + std::string(66, ' ') + "\n");
}

}  // namespace
}  // namespace shorvex
