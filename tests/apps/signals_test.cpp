// Signals and a lost console: a run blocked on a file still ends when asked
// to, SIGHUP is an interruption like SIGTERM, and a console that is gone
// never cuts a result file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "tests/apps/programs.hpp"
#include "tests/support/scratch.hpp"

namespace shorvex {
namespace {

using namespace apps_testing;

const std::string kControl = "TURNOFF_MONTECARLO T\n";

// The console of the program on the always-full device.
void console_on_a_full_device() {
    const int fd = open("/dev/full", O_WRONLY);
    if (fd < 0) std::_Exit(125);
    dup2(fd, STDOUT_FILENO);
    close(fd);
}

// A run waiting on a pipe that no one writes (an input) or reads (a result
// file) ends on SIGINT or SIGTERM as an interrupted run.
TEST(Signals, EndARunBlockedOnAPipe) {
    struct Row {
        const char* what;
        std::string program;
        std::string fifo;  // the file that is a pipe
        bool long_run;
    };
    const Row rows[] = {
        {"configuration", kFull, "beach.cfg", false},
        {"control file", kFull, "beach.cntmcxsh", false},
        {"wave file", kV1, "beach.wav", false},
        {"shoreline file", kV1, "beach.shi", false},
        {"result file without a reader", kV1, "beach.slo", true},
        // A short run whose records all fit in the pipe's buffer: once
        // reported complete with every record lost.
        {"result file without a reader, short run", kV1, "beach.slo", false},
        {"result file without a reader, short run", kFull, "beach.qtr", false},
    };
    for (const int sig : {SIGINT, SIGTERM}) {
        for (const Row& r : rows) {
            SCOPED_TRACE(std::string(r.what) + (sig == SIGINT ? ": SIGINT" : ": SIGTERM"));
            testing::ScratchDir dir;
            if (r.long_run) {
                long_example();
            } else {
                example();
            }
            write("beach.cntmcxsh", kControl);
            fs::remove(r.fifo);
            ASSERT_EQ(mkfifo(r.fifo.c_str(), 0644), 0);
            Background b(r.program);
            // A result file without a reader fills the pipe's buffer first.
            ASSERT_TRUE(b.wait_blocked_on_a_pipe());
            b.signal(sig);
            EXPECT_EQ(b.wait(), 128 + sig);
            // Before the first step or, on a busy machine, after a few.
            const auto console = lines_of(read("console.txt"));
            bool said = false;
            for (const std::string& l : console) said = said || l.starts_with(" run interrupted ");
            EXPECT_TRUE(said) << read("console.txt");
        }
    }
}

// SIGHUP (a closed terminal) ends the run like SIGTERM.  Two signals close
// together (Ctrl-C pressed twice, a terminal closed after SIGINT): the second
// does not cut the run's orderly end.  Either way the run finishes its step,
// writes whole records, says so and ends with the status of the first signal
// it takes: of two different signals sent together, the kernel decides which
// that is.
TEST(Signals, OneOrTwoSignalsEndWithWholeRecords) {
    const std::vector<std::vector<int>> sent = {
        {SIGHUP}, {SIGTERM, SIGINT}, {SIGTERM, SIGTERM}, {SIGHUP, SIGHUP}, {SIGINT, SIGINT}};
    for (const std::string& program : {kV1, kFull}) {
        for (const auto& signals : sent) {
            std::string what = program + ":";
            for (const int s : signals) what += " " + std::to_string(s);
            SCOPED_TRACE(what);
            testing::ScratchDir dir;
            long_example();
            write("beach.cntmcxsh", kControl);
            Background b(program);
            ASSERT_TRUE(b.wait_for_records());
            for (const int s : signals) b.signal(s);
            const int status = b.wait();
            EXPECT_TRUE(status == 128 + signals.front() || status == 128 + signals.back()) << status;
            const auto console = lines_of(read("console.txt"));
            ASSERT_FALSE(console.empty());
            EXPECT_TRUE(console.back().starts_with(" run interrupted after the time step of ")) << console.back();
            EXPECT_EQ(lines_of(read("beach.prt")).back(), console.back());
            expect_whole_records("beach.slo", 100);
            expect_whole_records("beach.qtr", 101);
            if (program == kFull) expect_whole_records("beach.off", 100);
        }
    }
}

// Two signals that come together while the run waits in the open of a named
// pipe (an input that nobody writes, a result file that nobody reads): the
// first ends the open, so the second does not cut the run's orderly end.
// That holds too where the first cannot complete the open by opening the
// pipe's both ends: here the pipe is removed while the run waits on it.
// The run is stopped while both are sent, so that both are pending when it
// goes on, whatever the machine's speed; the kernel decides which it takes
// first.  The run says it was interrupted, the console keeps its earlier
// lines, and no file that the run created is left behind.
TEST(Signals, TwoSignalsInTheOpenOfAPipeEndInOrder) {
    const auto names = [] {
        std::vector<std::string> list;
        for (const auto& e : fs::directory_iterator(".")) {
            if (e.path().filename() != "console.txt") list.push_back(e.path().filename().string());
        }
        std::sort(list.begin(), list.end());
        return list;
    };
    for (const std::string& program : {kV1, kFull}) {
        for (const std::string fifo : {"beach.wav", "beach.slo"}) {
            for (const bool removed : {false, true}) {
                SCOPED_TRACE(program + ": " + fifo + (removed ? ", removed while the run waits on it" : ""));
                testing::ScratchDir dir;
                example();
                write("beach.cntmcxsh", kControl);
                fs::remove(fifo);
                ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
                auto before = names();
                Background b(program);
                ASSERT_TRUE(b.wait_blocked_in_an_open());
                ASSERT_TRUE(b.stop());
                if (removed) {
                    ASSERT_TRUE(fs::remove(fifo));
                    before.erase(std::find(before.begin(), before.end(), fifo));
                }
                b.signal(SIGTERM);
                b.signal(SIGHUP);
                b.signal(SIGCONT);
                const int status = b.wait();
                EXPECT_TRUE(status == 143 || status == 129) << status;
                const auto console = lines_of(read("console.txt"));
                EXPECT_EQ(console.empty() ? "" : console.back(), " run interrupted before the first time step");
                EXPECT_NE(read("console.txt").find("\n Reading CONFIGFILE: beach.cfg\n"), std::string::npos)
                    << read("console.txt");
                EXPECT_EQ(names(), before);
            }
        }
    }
}

// A run that waits in the last write of a close (a result file that is a
// pipe whose reader holds) and is then interrupted ends as an interrupted
// run, not as a failed write; and its console, a pipe that the next command
// of a pipeline writes to as well, waits again once the run is over.
TEST(Signals, ACloseCutShortIsAnInterruption) {
    for (const std::string& program : {kV1, kFull}) {
        SCOPED_TRACE(program);
        testing::ScratchDir dir;
        example();
        write("beach.cntmcxsh", kControl);
        ASSERT_EQ(mkfifo("beach.slo", 0644), 0);
        // The reader takes three pipe-fulls of 4096 bytes and holds; the run's
        // last records then wait in the close.  The pipe is made small before
        // the run opens it.
        const int fd = open("beach.slo", O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(fcntl(fd, F_SETPIPE_SZ, 4096), 4096);
        std::atomic<bool> held{false};
        std::atomic<bool> go_on{false};
        std::thread reader([&] {
            char buffer[4096];
            const auto take = [&](std::size_t most) {
                struct pollfd p {fd, POLLIN, 0};
                ::poll(&p, 1, -1);
                return ::read(fd, buffer, std::min(sizeof buffer, most));
            };
            for (std::size_t got = 0; got < 12288;) {
                const ssize_t n = take(12288 - got);
                if (n == 0) break;
                if (n > 0) got += static_cast<std::size_t>(n);
            }
            held = true;
            while (!go_on) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            while (take(sizeof buffer) != 0) {
            }
            close(fd);
        });
        int console[2];
        ASSERT_EQ(pipe(console), 0);
        Background b(program, "beach.cfg", [&] {
            dup2(console[1], STDOUT_FILENO);
            close(console[0]);
        });
        while (!held) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        const bool blocked = b.wait_blocked_on_a_pipe();
        b.signal(SIGTERM);
        const int status = b.wait();
        go_on = true;
        reader.join();
        ASSERT_TRUE(blocked);
        EXPECT_EQ(status, 143);
        EXPECT_EQ(fcntl(console[1], F_GETFL) & O_NONBLOCK, 0);
        close(console[1]);
        std::string said;
        char buffer[4096];
        for (ssize_t n; (n = ::read(console[0], buffer, sizeof buffer)) > 0;) said.append(buffer, static_cast<std::size_t>(n));
        close(console[0]);
        EXPECT_NE(said.find(" run interrupted after the time step of "), std::string::npos) << said;
        EXPECT_EQ(said.find("Cannot write file"), std::string::npos) << said;
        EXPECT_TRUE(lines_of(read("beach.prt")).back().starts_with(" run interrupted after the time step of "));
    }
}

// A console that is a pipe whose reader takes nothing (it is full) while the
// run is interrupted: what the console could not take is dropped, so that
// the run ends instead of waiting for ever to write it, and the console then
// waits again as it did at the start.
TEST(Signals, AStalledConsoleDoesNotHoldTheEnd) {
    for (const std::string& program : {kV1, kFull}) {
        SCOPED_TRACE(program);
        testing::ScratchDir dir;
        example();
        write("beach.cntmcxsh", kControl);
        fs::remove("beach.wav");
        ASSERT_EQ(mkfifo("beach.wav", 0644), 0);
        int console[2];
        ASSERT_EQ(pipe(console), 0);
        ASSERT_EQ(fcntl(console[1], F_SETPIPE_SZ, 4096), 4096);
        const int mode = fcntl(console[1], F_GETFL);
        fcntl(console[1], F_SETFL, mode | O_NONBLOCK);
        const std::string fill(4096, '.');
        while (::write(console[1], fill.data(), fill.size()) > 0) {
        }
        fcntl(console[1], F_SETFL, mode);
        Background b(program, "beach.cfg", [&] {
            dup2(console[1], STDOUT_FILENO);
            close(console[0]);
        });
        // The console's lines so far wait in the run's buffer.
        const bool blocked = b.wait_blocked_in_an_open();
        b.signal(SIGTERM);
        const int status = b.wait_at_most_ten_minutes();
        EXPECT_TRUE(blocked);
        EXPECT_EQ(status, 143);
        EXPECT_EQ(fcntl(console[1], F_GETFL) & O_NONBLOCK, 0);
        close(console[0]);
        close(console[1]);
    }
}

// A console that is gone (its reader closed, as `| head -1` does, or a full
// device) loses its lines and nothing else: the run goes on to its end.
TEST(Signals, ALostConsoleCutsNoResultFile) {
    const auto closed_pipe = [] {
        int fds[2];
        if (pipe(fds) != 0) std::_Exit(125);
        close(fds[0]);
        dup2(fds[1], STDOUT_FILENO);
        close(fds[1]);
    };
    for (const auto& console : {std::function<void()>(closed_pipe), std::function<void()>(console_on_a_full_device)}) {
        testing::ScratchDir dir;
        copy_example("monte_carlo");
        const auto result = run(kFull, console, "mc.cfg");
        EXPECT_EQ(result.exit_code, 0) << result.out;
        // Every realisation's block of the final shorelines, whole.
        const auto lines = lines_of(read("finalshoreline.dat"));
        EXPECT_EQ(lines.size(), 3u * 11u);
        EXPECT_TRUE(lines_of(read("mc.prt")).back().ends_with("SIGN CONVENTION:  EROSION (-), ACCRETION (+)"));
    }
}

// With the console on a full device, the line that says why a run stopped
// still reaches the print file.
TEST(Signals, TheStoppingLineReachesThePrintFile) {
    for (const std::string& program : {kV1, kFull}) {
        SCOPED_TRACE(program);
        testing::ScratchDir dir;
        example();
        write("beach.cntmcxsh", kControl);
        fs::create_symlink("/dev/full", "beach.slo");
        const auto result = run(program, console_on_a_full_device);
        EXPECT_EQ(result.exit_code, 2);
        EXPECT_EQ(lines_of(read("beach.prt")).back(), " Cannot write file beach.slo: No space left on device");
    }
}

}  // namespace
}  // namespace shorvex
