// How the process around a run ends: held outputs, the line that says why,
// and signals.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "tests/support/child.hpp"
#include "tests/support/scratch.hpp"
#include "textio/listout.hpp"
#include "textio/streams.hpp"

namespace shorvex::textio {
namespace {

// Held outputs are checked and locked at their open but emptied and written
// only at their release; a run that ends before the release leaves them as
// they were, and removes a file it had to create.  A stop of the program's own
// once every input is open writes them out, so that the print file explains it.
TEST(HeldOutputs, WrittenAtTheReleaseOnly) {
    struct Row {
        const char* what;
        int status;
        bool inputs_complete;
        bool written;
    };
    const Row rows[] = {
        {"a failed file", 2, true, false},
        {"a stop of its own before every input is open", 1, false, false},
        {"a stop of its own once every input is open", 1, true, true},
        {"an interruption", 130, true, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        testing::ScratchDir dir;
        dir.write("run.prt", "earlier run\n");
        const auto c = testing::run_in_child([&] {
            hold_outputs();
            ASSERT_TRUE(open_unit(Role::Print, 2, "run.prt"));
            ASSERT_TRUE(open_unit(Role::Result, 10, "run.slo"));
            list(*unit(Role::Print, 2)) << "this run";
            unit(Role::Result, 10)->put_record("header");
            if (r.inputs_complete) inputs_complete();
            stopping_line("why");
            stop_run(r.status);
        });
        EXPECT_EQ(c.exit_code, r.status);
        EXPECT_EQ(c.out, "why\n");
        EXPECT_EQ(dir.read("run.prt"), r.written ? " this run\nwhy\n" : "earlier run\n");
        EXPECT_EQ(std::filesystem::exists("run.slo"), r.written);
        if (r.written) {
            EXPECT_EQ(dir.read("run.slo"), "header\n");
        }
    }
    // Released: emptied and written out, and written directly from then on.
    testing::ScratchDir dir;
    dir.write("run.prt", "earlier run, longer than the new one\n");
    hold_outputs();
    ASSERT_TRUE(open_unit(Role::Print, 2, "run.prt"));
    list(*unit(Role::Print, 2)) << "held";
    EXPECT_EQ(dir.read("run.prt"), "earlier run, longer than the new one\n");
    release_outputs();
    list(*unit(Role::Print, 2)) << "direct";
    close_all();
    EXPECT_EQ(dir.read("run.prt"), " held\n direct\n");
}

// The line that says why the run stops reaches the print file even when the
// run has closed it already (a signal during the final reports).
TEST(StoppingLine, ReachesAPrintFileClosedAlready) {
    testing::ScratchDir dir;
    const auto c = testing::run_in_child([] {
        ASSERT_TRUE(open_unit(Role::Print, 2, "run.prt"));
        list(*unit(Role::Print, 2)) << "report";
        close_unit(Role::Print, 2);
        stopping_line(" run interrupted");
        stop_run(130);
    });
    EXPECT_EQ(c.exit_code, 130);
    EXPECT_EQ(dir.read("run.prt"), " report\n run interrupted\n");
}

// The first signal only marks the run; a second one ends it at once.
TEST(Signals, ASecondSignalEndsTheProcessAtOnce) {
    for (const int sig : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(sig);
        const auto c = testing::run_in_child([sig] {
            start_process();
            raise(sig);
            if (interrupting_signal() != sig) std::_Exit(3);
            console().put_record("marked");
            std::fflush(stdout);
            raise(sig);
            std::_Exit(4);
        });
        EXPECT_EQ(c.exit_code, 128 + sig);
        EXPECT_EQ(c.out, "marked\n");
    }
}

}  // namespace
}  // namespace shorvex::textio
