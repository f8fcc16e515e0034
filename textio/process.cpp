#include "textio/process.hpp"

#include <fcntl.h>
#include <stdio_ext.h>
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

// The signals that interrupt a run.
constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

// Everything the signal handler touches lives here, in async-signal-safe
// form: the pending signal, the mark of a call that may wait, the pipe whose
// open may wait, and the console's mode.
volatile std::sig_atomic_t pending_signal = 0;
volatile std::sig_atomic_t waiting_on = WaitingOn::kNothing;
const char* volatile opening_pipe = nullptr;
// A console that is a pipe or a socket, whose writes may wait; and whether
// the first signal made it stop waiting (it was waiting before).
volatile std::sig_atomic_t console_is_pipe = 0;
volatile std::sig_atomic_t console_unblocked = 0;
InterruptionHandler interruption_handler = nullptr;
StopHook stop_hook = nullptr;

void set_non_blocking(int fd) {
    const int flags = fcntl(fd, F_GETFL);
    if (flags >= 0 && (flags & O_NONBLOCK) == 0) fcntl(fd, F_SETFL, flags | O_NONBLOCK);
}

// Makes a descriptor stop waiting.  The console is given back as it was
// when the process ends, so that the next writer of a shared pipe waits as
// it expects: only a console that waited is switched, and remembered.
void stop_waiting_on(int fd) {
    if (fd != STDOUT_FILENO || !console_is_pipe) {
        set_non_blocking(fd);
        return;
    }
    const int flags = fcntl(fd, F_GETFL);
    if (flags < 0 || (flags & O_NONBLOCK) != 0) return;
    console_unblocked = 1;
    fcntl(fd, F_SETFL, flags | O_NONBLOCK);
}

// The console waits again, as it did at the start.  Safe in the handler.
void give_console_back() {
    if (!console_unblocked) return;
    const int flags = fcntl(STDOUT_FILENO, F_GETFL);
    if (flags >= 0) fcntl(STDOUT_FILENO, F_SETFL, flags & ~O_NONBLOCK);
    console_unblocked = 0;
}

// The first signal asks the run to stop at its next check, and makes what
// it may be waiting on stop waiting: the pipe or device of a marked read or
// write, a console that is a pipe, and the pipe it may be opening (a
// descriptor of the pipe's both ends completes the open at once; the run
// then ends).  While the handler runs the other stop signals wait.  The
// run's orderly end (the step, its records, the closes) takes moments: a
// further signal does not cut it, unless the run may still wait in the open
// of a device, which only the immediate exit then ends.
extern "C" void note_signal(int signal) {
    if (pending_signal != 0) {
        if (waiting_on == WaitingOn::kOpening) {
            give_console_back();
            _exit(128 + pending_signal);
        }
        return;
    }
    pending_signal = signal;
    const int saved = errno;
    const int fd = waiting_on;
    if (fd >= 0) {
        stop_waiting_on(fd);
        waiting_on = WaitingOn::kNothing;
    }
    // The open of a named pipe is no longer marked, so that a second signal,
    // often sent together with the first, does not cut the orderly end.  The
    // mark goes here, not when the open returns: the second signal is taken
    // as soon as this handler returns, before the run sees the open's end.
    // No mark is needed: the kernel ends a pipe open's wait for its partner
    // at every signal (EINTR).  An open that this signal came just before
    // finds the pipe with both ends (this descriptor is kept open until the
    // process ends) or, where the pipe cannot be opened both ways (removed,
    // or open to the user one way only), waits until the next signal ends it
    // the same way.  A device's open need not end at a signal: it stays
    // marked.
    if (fd == WaitingOn::kOpening && opening_pipe != nullptr) {
        open(opening_pipe, O_RDWR | O_NONBLOCK | O_CLOEXEC);
        waiting_on = WaitingOn::kNothing;
    }
    if (console_is_pipe) stop_waiting_on(STDOUT_FILENO);
    errno = saved;
}

// At the very end: no signal may switch the console any more, what it did
// not take at once is dropped (an exit must not wait to write it), and it
// waits again as it did at the start.
void restore_console() {
    sigset_t stop_signals;
    sigemptyset(&stop_signals);
    for (const int s : kStopSignals) sigaddset(&stop_signals, s);
    sigprocmask(SIG_BLOCK, &stop_signals, nullptr);
    if (!console_unblocked) return;
    std::fflush(stdout);
    __fpurge(stdout);
    std::clearerr(stdout);
    give_console_back();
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

[[noreturn]] void fail_file(std::string_view doing, std::string_view name, std::string_view what, int status = 2) {
    list(stopping_lines()) << std::string(doing) + printable_name(name) + ": " + std::string(what);
    stop_run(status);
}

}  // namespace

void start_process() {
    pending_signal = 0;
    waiting_on = WaitingOn::kNothing;
    opening_pipe = nullptr;
    console_unblocked = 0;
    struct stat console {};
    console_is_pipe = fstat(STDOUT_FILENO, &console) == 0 && (S_ISFIFO(console.st_mode) || S_ISSOCK(console.st_mode));
    struct sigaction action {};
    action.sa_handler = note_signal;
    sigemptyset(&action.sa_mask);
    for (const int s : kStopSignals) sigaddset(&action.sa_mask, s);
    // Without SA_RESTART: a signal ends an open, read or write that waits
    // (a pipe without a writer or reader), so that the run can stop.
    action.sa_flags = 0;
    sigset_t unblock;
    sigemptyset(&unblock);
    for (const int s : kStopSignals) {
        // A signal the run was started to ignore (nohup) stays ignored.
        struct sigaction before {};
        if (sigaction(s, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
        sigaction(s, &action, nullptr);
        sigaddset(&unblock, s);
    }
    sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
    // A closed console fails its writes, which the run does without; a write
    // beyond the file-size limit must fail and be reported like a full disk,
    // not kill the process with its files cut short.
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
    static const bool once = [] {
        raise_open_file_limit();
        // In reverse order: every stream is closed, then the console is
        // given back.
        std::atexit(restore_console);
        std::atexit([] { close_all(); });
        return true;
    }();
    (void)once;
}

int interrupting_signal() { return pending_signal; }

WaitingOn::WaitingOn(int fd, const char* pipe) : previous_(waiting_on) {
    // Marked first, then checked: a signal before the mark is found here, one
    // after it finds the mark.  Once a signal is pending the call no longer
    // waits on its descriptor, and the open of a named pipe needs no mark
    // (see note_signal): neither is marked.
    opening_pipe = pipe;
    waiting_on = fd;
    if (pending_signal != 0 && (fd >= 0 || pipe != nullptr)) {
        if (fd >= 0) stop_waiting_on(fd);
        waiting_on = previous_;
    }
}

WaitingOn::~WaitingOn() {
    waiting_on = previous_;
    opening_pipe = nullptr;
}

int console_descriptor() { return console_is_pipe ? STDOUT_FILENO : WaitingOn::kNothing; }

void set_interruption_handler(InterruptionHandler handler) { interruption_handler = handler; }

void end_interrupted_run() {
    // The orderly end marks its own calls that may wait.
    waiting_on = WaitingOn::kNothing;
    if (interruption_handler) interruption_handler();
    stop_run(128 + pending_signal);
}

void stop_run(int status) {
    waiting_on = WaitingOn::kNothing;
    if (!close_all() && status == 0) status = 2;
    if (stop_hook) stop_hook(status);
    restore_console();
    std::exit(status);
}

void set_stop_hook(StopHook hook) { stop_hook = hook; }

void stopping_line(std::string_view line) {
    console().put_record(line);
    append_to_print_file(line);
}

void fail_open(std::string_view name, std::string_view what) { fail_file("Cannot open file ", name, what); }

void fail_read(std::string_view name, std::string_view what, int status) {
    fail_file("Cannot read file ", name, what, status);
}

void fail_write(std::string_view name_in, std::string_view what_in) {
    // The call that failed waits no more; the stream that failed goes with
    // the others, whose own failures, likely of the same cause, are not
    // reported again.
    waiting_on = WaitingOn::kNothing;
    const std::string name = printable_name(name_in);
    const std::string what(what_in);
    close_all(false);
    list(stopping_lines()) << "Cannot write file " + name + ": " + what;
    stop_run(2);
}

}  // namespace shorvex::textio
