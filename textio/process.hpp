// The process around a run: how it is set up, how it ends, and the signals
// that interrupt it.
//
// Every way the run ends goes through stop_run, which writes out and closes
// every stream first.  A line that says why the run stops goes to the console
// and, whenever the run has a print file, to the print file as well, so that a
// lost console (a closed pipe, a full device) never hides it.
#pragma once

#include <string_view>

namespace shorvex::textio {

// Sets up the process for a run; called first thing, before any file is
// opened.  SIGINT, SIGTERM and SIGHUP only mark the run as interrupted (the
// run stops at its next check, or at once when it is blocked opening,
// reading or writing a file); one that the process was started to ignore
// (nohup) stays ignored.  From the first signal on no pipe or device makes
// the run wait (a console that is a pipe included, which is given back in
// the mode it had once the process ends, however it ends), and further
// signals do not cut the run's orderly end; only a run that may still wait
// in the open of a device (not a named pipe: a signal ends the open of one)
// is ended at once by another, with the status of the first.  A closed
// console (SIGPIPE) and a write beyond the file-size limit (SIGXFSZ) fail as
// writes instead of killing the process.  The soft limit of open files is
// raised to the hard limit (a run opens one stream per wave and tidal
// station), and every stream is closed however the process exits.
void start_process();

// The signal that interrupted the run (SIGINT, SIGTERM or SIGHUP), or 0: the
// first the process took.
int interrupting_signal();

// Marks, for its lifetime, a call that may wait on a pipe or a device: a read
// or write of descriptor `fd`, or (kOpening) the open of such a file, with
// the name of the file when it is a named pipe.  The mark is set before the
// pending signal is looked at, so that no signal falls between the two: a
// signal pending already makes the descriptor stop waiting at once (the
// call is then no longer marked), one that comes during the call makes it
// stop waiting then.  The open of a named pipe is no longer marked once a
// signal is pending, whether or not the handler could complete it by
// opening the pipe's both ends (a signal ends the open's wait in any case).
// A later signal during an open still marked (a device's, which a signal
// need not end) ends the process at once.  A descriptor of -1 marks
// nothing.
class WaitingOn {
public:
    static constexpr int kNothing = -1;
    static constexpr int kOpening = -2;
    explicit WaitingOn(int fd, const char* pipe = nullptr);
    ~WaitingOn();
    WaitingOn(const WaitingOn&) = delete;
    WaitingOn& operator=(const WaitingOn&) = delete;

private:
    int previous_;
};

// The console's descriptor when its writes may wait (it is a pipe or a
// socket), else -1.
int console_descriptor();

// Ends a run that a signal interrupted, through the handler the driver set
// (it says where the run stopped) or, without one, with stop_run(128 +
// signal).
[[noreturn]] void end_interrupted_run();
using InterruptionHandler = void (*)();
void set_interruption_handler(InterruptionHandler handler);

// Ends the process with the given status after closing every stream; a
// normal end (0) whose files could not all be written out ends with 2.
[[noreturn]] void stop_run(int status);

// A harness that runs the readers inside its own process (the fuzz targets)
// takes over the end of the run: once set, stop_run closes every stream and
// hands the status to the hook, which must not return (it unwinds to the
// harness).  The model itself never sets one.
using StopHook = void (*)(int status);
void set_stop_hook(StopHook hook);

// A line that says why the run stops: on the console and in the print file
// (the open one, or the one the run closed last).  Never fails.
void stopping_line(std::string_view line);

// A file that cannot be opened or read where no check of the program's own
// applies: one line naming the file and what failed, then status 2 (or the
// status of a reader that stops with its own, the control file's 1).
[[noreturn]] void fail_open(std::string_view name, std::string_view what);
[[noreturn]] void fail_read(std::string_view name, std::string_view what, int status = 2);
// A write, flush or close of an output file failed: every other stream is
// closed, then one line names the file and the reason, status 2.
[[noreturn]] void fail_write(std::string_view name, std::string_view what);

}  // namespace shorvex::textio
