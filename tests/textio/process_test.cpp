// How the process around a run ends: held outputs, the line that says why,
// and signals.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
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

// The first signal only marks the run.  A second one does not cut the run's
// orderly end; it ends the process at once, with the status of the first,
// only while the run waits on a pipe or a device.
TEST(Signals, ASecondSignalEndsOnlyARunThatWaits) {
    for (const int sig : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(sig);
        const int second = sig == SIGINT ? SIGTERM : SIGINT;
        const auto went_on = testing::run_in_child([sig, second] {
            start_process();
            raise(sig);
            if (interrupting_signal() != sig) std::_Exit(3);
            raise(second);
            raise(sig);
            console().put_record("went on");
            std::fflush(stdout);
            std::_Exit(4);
        });
        EXPECT_EQ(went_on.exit_code, 4);
        EXPECT_EQ(went_on.out, "went on\n");
        for (const int waiting_on : {WaitingOn::kOpening, 0}) {
            const auto ended = testing::run_in_child([sig, second, waiting_on] {
                start_process();
                raise(sig);
                console().put_record("marked");
                std::fflush(stdout);
                const WaitingOn waiting(waiting_on);
                raise(second);
                std::_Exit(4);
            });
            EXPECT_EQ(ended.exit_code, 128 + sig);
            EXPECT_EQ(ended.out, "marked\n");
        }
    }
}

// The first signal makes the pipe a call waits on stop waiting: a read that
// would wait for a writer fails at once, even when the signal came just
// before the read began.
TEST(Signals, TheFirstSignalStopsAPipeWaiting) {
    const auto c = testing::run_in_child([] {
        start_process();
        int fds[2];
        if (pipe(fds) != 0) std::_Exit(3);
        // Only guards against a read that waits for ever.
        alarm(120);
        const WaitingOn waiting(fds[0]);
        raise(SIGINT);
        char byte = 0;
        if (read(fds[0], &byte, 1) < 0 && errno == EAGAIN) std::_Exit(5);
        std::_Exit(6);
    });
    EXPECT_EQ(c.exit_code, 5);
}

}  // namespace
}  // namespace shorvex::textio
