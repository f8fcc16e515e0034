#include "tests/support/child.hpp"

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace shorvex::testing {

namespace {

// Forks a child whose standard output (and, when asked, standard error) goes
// into a pipe; body() runs in the child, which then exits with 0.  The parent
// collects the output and the exit status.
ChildResult collect(const std::function<void()>& body, bool with_errors) {
    ChildResult result;
    std::fflush(nullptr);
    int fds[2];
    if (pipe(fds) != 0) return result;
    const pid_t pid = fork();
    if (pid < 0) return result;
    if (pid == 0) {
        close(fds[0]);
        dup2(fds[1], STDOUT_FILENO);
        if (with_errors) dup2(fds[1], STDERR_FILENO);
        close(fds[1]);
        default_stop_signals();
        body();
        std::exit(0);
    }
    close(fds[1]);
    char buf[4096];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0) result.out.append(buf, static_cast<std::size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFEXITED(status)) result.exit_code = WEXITSTATUS(status);
    return result;
}

}  // namespace

void default_stop_signals() {
    sigset_t stop;
    sigemptyset(&stop);
    for (const int s : {SIGINT, SIGTERM, SIGHUP}) {
        std::signal(s, SIG_DFL);
        sigaddset(&stop, s);
    }
    sigprocmask(SIG_UNBLOCK, &stop, nullptr);
}

ChildResult run_in_child(const std::function<void()>& body) { return collect(body, false); }

ChildResult run_program(const std::vector<std::string>& argv, const std::function<void()>& before) {
    return collect(
        [&] {
            if (before) before();
            std::vector<char*> args;
            for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
            args.push_back(nullptr);
            execv(args[0], args.data());
            std::_Exit(127);
        },
        true);
}

}  // namespace shorvex::testing
