/*
 * Helpers for tests that run the built programs as a user would: they copy bundled examples into
 * the current folder, edit their configuration, run a program to its end or start it in the
 * background, and read its result files back as lines or dated records. A Background object owns
 * one forked child whose console goes to console.txt. poll checks a predicate until the child
 * ends, using a waitid that leaves the child waitable, so a later wait() still collects the exit
 * status. The destructor kills and reaps any child that wait() has not collected.
 */
#include "tests/apps/programs.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

namespace shorvex::apps_testing {

const std::string kV1 = SHORVEX_V1_PROGRAM;
const std::string kFull = SHORVEX_XMC_PROGRAM;

const std::string& path_of(Program program) { return program == Program::V1 ? kV1 : kFull; }

std::string name_of(Program program) { return program == Program::V1 ? "shorvex_v1" : "shorvex_xmc"; }

void PrintTo(Program program, std::ostream* out) { *out << name_of(program); }

std::string test_name_of(const ::testing::TestParamInfo<Program>& info) { return name_of(info.param); }

fs::path example_dir(const std::string& name) { return fs::path(SHORVEX_SOURCE_DIR) / "examples" / name; }

// A file that cannot be opened reads as an empty string.
std::string read(const fs::path& name) {
    std::ifstream f(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

void write(const fs::path& name, const std::string& text) {
    std::ofstream f(name, std::ios::binary);
    f << text;
}

// getline drops each newline, and a trailing newline adds no empty line: "a\nb\n" gives {"a",
// "b"}, while "a\nb" gives the same.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

void example(const std::string& extra) {
    const fs::path dir = example_dir("straight_beach");
    // copy_file with default options throws if the target exists, so this is called once per
    // scratch folder.
    for (const char* name : {"beach.shi", "beach.wav"}) fs::copy_file(dir / name, name);
    write("beach.cfg", read(dir / "beach.cfg") + extra);
}

void copy_example(const std::string& name) {
    for (const auto& e : fs::directory_iterator(example_dir(name))) fs::copy_file(e.path(), e.path().filename());
}

void long_example() {
    example();
    std::string cfg = read("beach.cfg");
    const std::size_t at = cfg.find("WAVEID:");
    // Replaces the text from "WAVEID:" up to, but not including, the end of that line; the SIMDATE
    // appended next wins over the original one.
    cfg.replace(at, cfg.find('\n', at) - at, "WAVEID: 50 9.144 0 const.wav");
    write("beach.cfg", cfg + "SIMDATE: 22100101\n");
    write("const.wav", "1.6 9.5 20.0\n");
}

testing::ChildResult run(const std::string& program, const std::function<void()>& before,
                         const std::string& config) {
    return testing::run_program({program, config}, before);
}

void expect_whole_records(const std::string& file, std::size_t values) {
    const auto lines = lines_of(read(file));
    ASSERT_GE(lines.size(), 2u) << file;
    long previous = 0;
    for (std::size_t k = 1; k < lines.size(); ++k) {
        std::istringstream in(lines[k]);
        long date = 0;
        in >> date;
        std::size_t n = 0;
        for (double v; in >> v;) ++n;
        EXPECT_EQ(n, values) << file << " record " << k;
        EXPECT_GE(date, previous) << file << " record " << k;
        previous = date;
    }
}

std::vector<Record> records_of(const std::string& file) {
    std::vector<Record> records;
    for (const std::string& line : lines_of(read(file))) {
        std::istringstream in(line);
        Record r;
        // Lines whose first token is not an integer, such as headers, are skipped.
        if (!(in >> r.date)) continue;
        for (double v; in >> v;) r.values.push_back(v);
        records.push_back(r);
    }
    return records;
}

Background::Background(const std::string& program, const std::string& config, const std::function<void()>& before) {
    pid_ = fork();
    if (pid_ == 0) {
        // In the child only: stdout and stderr both go to console.txt in the current folder.
        const int fd = open("console.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(fd, STDOUT_FILENO);
        dup2(fd, STDERR_FILENO);
        testing::default_stop_signals();
        if (before) before();
        execl(program.c_str(), program.c_str(), config.c_str(), static_cast<char*>(nullptr));
        // Reached only if execl fails; _Exit skips the atexit handlers and test teardown of the
        // forked copy of the test process.
        std::_Exit(127);
    }
}

Background::~Background() {
    if (pid_ > 0 && !waited_) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
}

bool Background::ended() const {
    siginfo_t info{};
    // With WNOHANG, waitid returns 0 and leaves si_pid zero when nothing has changed, so si_pid
    // tells an exit apart; WNOWAIT leaves the exit for wait().
    return waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid_;
}

bool Background::poll(const std::function<bool()>& ready) const {
    // The deadline only keeps a broken run from holding up the suite for
    // ever: a busy machine makes the wait longer, never the test fail.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(10);
    while (std::chrono::steady_clock::now() < deadline) {
        if (ready()) return true;
        // Checked once more after the end, since the child may have written its output just before
        // exiting.
        if (ended()) return ready();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

bool Background::wait_for_records() const {
    return poll([] {
        std::error_code ec;
        // On error file_size returns the largest uintmax_t, which passes the size test, so the
        // error code must also be checked.
        return fs::file_size("beach.slo", ec) > 20000 && !ec;
    });
}

bool Background::wait_in(const std::vector<std::string>& where) const {
    // The wait channel names the kernel function the process is sleeping in, and is read again on
    // each poll.
    const std::string wchan = "/proc/" + std::to_string(pid_) + "/wchan";
    return poll([&] {
        const std::string now = read(wchan);
        for (const std::string& w : where) {
            if (now.find(w) != std::string::npos) return true;
        }
        return false;
    });
}

bool Background::wait_blocked_on_a_pipe() const { return wait_in({"pipe", "partner", "fifo"}); }

// The open of a named pipe waits in the kernel's wait_for_partner.
bool Background::wait_blocked_in_an_open() const { return wait_in({"partner"}); }

void Background::signal(int s) const { kill(pid_, s); }

bool Background::stop() const {
    kill(pid_, SIGSTOP);
    // Left to be waited for: a later wait() takes the exit.
    siginfo_t info{};
    return waitid(P_PID, static_cast<id_t>(pid_), &info, WSTOPPED | WEXITED | WNOWAIT) == 0 &&
           info.si_code == CLD_STOPPED;
}

int Background::wait_at_most_ten_minutes() {
    // A predicate that never holds makes poll just wait for the end or the deadline; if the run is
    // still going, the destructor kills it.
    if (!poll([] { return false; }) && !ended()) return -1;
    return wait();
}

int Background::wait() {
    int status = 0;
    waitpid(pid_, &status, 0);
    waited_ = true;
    // A run ended by a signal gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace shorvex::apps_testing
