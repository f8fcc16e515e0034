// How the process around a run ends: held outputs, the line that says why,
// and signals.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <functional>
#include <filesystem>
#include <string>

#include "tests/support/child.hpp"
#include "tests/support/scratch.hpp"
#include "textio/listout.hpp"
#include "textio/streams.hpp"

namespace shorvex::textio {
namespace {

// Held outputs are checked and locked at their open but emptied and written
// only at their release; a run that ends before the release, however it
// ends, leaves them as they were, and removes a file it had to create.
TEST(HeldOutputs, WrittenAtTheReleaseOnly) {
    struct Row {
        const char* what;
        int status;
    };
    const Row rows[] = {
        {"a failed file", 2},
        {"a stop of its own", 1},
        {"an interruption", 130},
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
            stopping_line("why");
            stop_run(r.status);
        });
        EXPECT_EQ(c.exit_code, r.status);
        EXPECT_EQ(c.out, "why\n");
        EXPECT_EQ(dir.read("run.prt"), "earlier run\n");
        EXPECT_FALSE(std::filesystem::exists("run.slo"));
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
// only while the run may still wait in the open of a device.  A read or
// write marked after the first signal no longer waits, and the open of a
// named pipe ends at a signal whether or not the handler could open the
// pipe's both ends (here the pipe is gone, as when it was removed while the
// run waited on it): neither needs a second signal, nor is ended by one,
// whether the first came before the call was marked or during it.
TEST(Signals, ASecondSignalEndsOnlyARunThatWaits) {
    enum class Call { kReadOrWrite, kOpenOfADevice, kOpenOfAPipe };
    const char* const names[] = {"a read or write", "the open of a device", "the open of a pipe"};
    testing::ScratchDir dir;
    for (const int sig : {SIGINT, SIGTERM, SIGHUP}) {
        const int second = sig == SIGINT ? SIGTERM : SIGINT;
        for (const Call call : {Call::kReadOrWrite, Call::kOpenOfADevice, Call::kOpenOfAPipe}) {
            for (const bool first_during_the_call : {false, true}) {
                SCOPED_TRACE(std::to_string(sig) + ", " + names[static_cast<int>(call)] +
                             (first_during_the_call ? ", first signal during the call" : ", first signal before it"));
                const auto c = testing::run_in_child([&] {
                    start_process();
                    if (!first_during_the_call) {
                        raise(sig);
                        if (interrupting_signal() != sig) std::_Exit(3);
                        raise(second);
                    }
                    int fds[2];
                    if (pipe(fds) != 0) std::_Exit(3);
                    console().put_record("marked");
                    std::fflush(stdout);
                    {
                        const WaitingOn waiting(call == Call::kReadOrWrite ? fds[1] : WaitingOn::kOpening,
                                                call == Call::kOpenOfAPipe ? "gone.fifo" : nullptr);
                        raise(first_during_the_call ? sig : second);
                        raise(first_during_the_call ? second : sig);
                    }
                    std::_Exit(interrupting_signal() == sig ? 4 : 5);
                });
                EXPECT_EQ(c.exit_code, call == Call::kOpenOfADevice ? 128 + sig : 4);
                EXPECT_EQ(c.out, "marked\n");
            }
        }
    }
}

// However the process ends, a console that is a pipe waits again as it did
// at the start, so that the next writer of a shared pipe loses nothing; one
// that did not wait at the start is left so.
TEST(Signals, TheConsoleIsGivenBackAsItWas) {
    struct Row {
        const char* what;
        bool non_blocking_at_start;
        std::function<void()> end;
    };
    const Row rows[] = {
        {"a normal end", false, [] { std::exit(0); }},
        {"an interrupted run", false, [] { end_interrupted_run(); }},
        {"a failed write", false, [] { fail_write("x.slo", "Broken pipe"); }},
        {"a second signal while an open waits", false,
         [] {
             const WaitingOn waiting(WaitingOn::kOpening);
             raise(SIGINT);
             std::_Exit(4);
         }},
        {"a console that did not wait at the start", true, [] { std::exit(0); }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        if (r.non_blocking_at_start) fcntl(fds[1], F_SETFL, fcntl(fds[1], F_GETFL) | O_NONBLOCK);
        const auto c = testing::run_in_child([&] {
            dup2(fds[1], STDOUT_FILENO);
            start_process();
            raise(SIGTERM);
            // The signal made the console stop waiting.
            if ((fcntl(STDOUT_FILENO, F_GETFL) & O_NONBLOCK) == 0) std::_Exit(5);
            r.end();
        });
        EXPECT_NE(c.exit_code, 5);
        EXPECT_EQ((fcntl(fds[1], F_GETFL) & O_NONBLOCK) != 0, r.non_blocking_at_start);
        close(fds[0]);
        close(fds[1]);
    }
}

// A run started to ignore SIGHUP (nohup) goes on when its terminal closes.
TEST(Signals, AnIgnoredSignalStaysIgnored) {
    const auto c = testing::run_in_child([] {
        std::signal(SIGHUP, SIG_IGN);
        start_process();
        raise(SIGHUP);
        std::_Exit(interrupting_signal() == 0 ? 4 : 5);
    });
    EXPECT_EQ(c.exit_code, 4);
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
