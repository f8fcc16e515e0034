#include "textio/process.hpp"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "textio/listout.hpp"
#include "textio/streams.hpp"

namespace shorvex::textio {

namespace {

volatile std::sig_atomic_t pending_signal = 0;
// What the run may be waiting on (see WaitingOn).
volatile std::sig_atomic_t waiting_on = WaitingOn::kNothing;
// A console that is a pipe or a socket, whose writes may wait; and whether
// the first signal made it stop waiting.
volatile std::sig_atomic_t console_is_pipe = 0;
volatile std::sig_atomic_t console_unblocked = 0;
InterruptionHandler interruption_handler = nullptr;
StopHook stop_hook = nullptr;

void stop_waiting_on(int fd) {
    const int flags = fcntl(fd, F_GETFL);
    if (flags >= 0) fcntl(fd, F_SETFL, flags | O_NONBLOCK);
}

// The first signal asks the run to stop at its next check, and makes the
// pipe or device it may be waiting on (and a console that is a pipe) stop
// waiting.  The run's orderly end (the step, its records, the closes) takes
// moments: a further signal does not cut it, unless the run still waits on
// a pipe, which the first could not end.
extern "C" void note_signal(int signal) {
    if (pending_signal != 0) {
        if (waiting_on != WaitingOn::kNothing) _exit(128 + pending_signal);
        return;
    }
    pending_signal = signal;
    const int saved = errno;
    if (waiting_on >= 0) stop_waiting_on(waiting_on);
    if (console_is_pipe) {
        stop_waiting_on(STDOUT_FILENO);
        console_unblocked = 1;
    }
    errno = saved;
}

// The console goes back to waiting writes for whoever writes to it next.
void restore_console() {
    if (!console_unblocked) return;
    const int flags = fcntl(STDOUT_FILENO, F_GETFL);
    if (flags >= 0) fcntl(STDOUT_FILENO, F_SETFL, flags & ~O_NONBLOCK);
    console_unblocked = 0;
}

// A run opens one stream per wave station and per tidal station (4001 of each
// at most); the common soft limit of 1024 open files is far below that.
void raise_open_file_limit() {
    struct rlimit rl {};
    if (getrlimit(RLIMIT_NOFILE, &rl) != 0 || rl.rlim_cur >= rl.rlim_max) return;
    const rlim_t soft = rl.rlim_cur;
    rl.rlim_cur = rl.rlim_max;
    if (setrlimit(RLIMIT_NOFILE, &rl) == 0) return;
    // An unlimited hard limit is more than the kernel grants a process.
    const rlim_t enough = 16384;
    if (soft < enough && rl.rlim_max > enough) {
        rl.rlim_cur = enough;
        setrlimit(RLIMIT_NOFILE, &rl);
    }
}

[[noreturn]] void fail_file(std::string_view doing, std::string_view name, std::string_view what) {
    list(stopping_lines()) << std::string(doing) + printable_name(name) + ": " + std::string(what);
    stop_run(2);
}

}  // namespace

void start_process() {
    pending_signal = 0;
    waiting_on = WaitingOn::kNothing;
    struct stat console {};
    console_is_pipe = fstat(STDOUT_FILENO, &console) == 0 && (S_ISFIFO(console.st_mode) || S_ISSOCK(console.st_mode));
    struct sigaction action {};
    action.sa_handler = note_signal;
    sigemptyset(&action.sa_mask);
    // Without SA_RESTART: a signal ends an open, read or write that waits
    // (a pipe without a writer or reader), so that the run can stop.
    action.sa_flags = 0;
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
    // A closed console fails its writes, which the run does without; a write
    // beyond the file-size limit must fail and be reported like a full disk,
    // not kill the process with its files cut short.
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
    static const bool once = [] {
        raise_open_file_limit();
        std::atexit([] { close_all(); });
        return true;
    }();
    (void)once;
}

int interrupting_signal() { return pending_signal; }

WaitingOn::WaitingOn(int fd) : previous_(waiting_on) { waiting_on = fd; }

WaitingOn::~WaitingOn() { waiting_on = previous_; }

int waiting_console() { return console_is_pipe && pending_signal == 0 ? STDOUT_FILENO : WaitingOn::kNothing; }

void set_interruption_handler(InterruptionHandler handler) { interruption_handler = handler; }

void end_interrupted_run() {
    // The orderly end marks its own calls that may wait.
    waiting_on = WaitingOn::kNothing;
    if (interruption_handler) interruption_handler();
    stop_run(128 + pending_signal);
}

void stop_run(int status) {
    waiting_on = WaitingOn::kNothing;
    settle_held_outputs(status);
    if (!close_all() && status == 0) status = 2;
    restore_console();
    if (stop_hook) stop_hook(status);
    std::exit(status);
}

void set_stop_hook(StopHook hook) { stop_hook = hook; }

void stopping_line(std::string_view line) {
    console().put_record(line);
    append_to_print_file(line);
}

void fail_open(std::string_view name, std::string_view what) { fail_file("Cannot open file ", name, what); }

void fail_read(std::string_view name, std::string_view what) { fail_file("Cannot read file ", name, what); }

void fail_write(std::string_view name_in, std::string_view what_in) {
    // The stream that failed goes with the others; their own failures, likely
    // of the same cause, are not reported again.
    const std::string name = printable_name(name_in);
    const std::string what(what_in);
    close_all(false);
    list(stopping_lines()) << "Cannot write file " + name + ": " + what;
    stop_run(2);
}

}  // namespace shorvex::textio
