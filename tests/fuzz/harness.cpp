#include "tests/fuzz/harness.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#include "state/groups.hpp"
#include "textio/streams.hpp"

namespace shorvex::fuzz {

void write_file(const char* name, std::string_view data) {
    std::FILE* f = std::fopen(name, "wb");
    if (!f) std::abort();
    std::fwrite(data.data(), 1, data.size(), f);
    std::fclose(f);
}

int count_lines(std::string_view data) {
    const auto ends = std::count(data.begin(), data.end(), '\n');
    const bool open_last = !data.empty() && data.back() != '\n';
    return static_cast<int>(ends) + (open_last ? 1 : 0);
}

bool names_stay_here(std::string_view data) {
    if (data.find("..") != std::string_view::npos) return false;
    for (std::size_t i = data.find('/'); i != std::string_view::npos; i = data.find('/', i + 1)) {
        if (i == 0) return false;
        const char c = data[i - 1];
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                           c == '-' || c == '.';
        if (!plain) return false;
    }
    return true;
}

namespace {

std::string scratch;  // the scratch folder
std::string home;     // the folder the harness started in

struct Stopped {
    int status;
};

[[noreturn]] void unwind(int status) { throw Stopped{status}; }

// Every member of every data group as at program start: the kept members too,
// so that no input depends on the inputs before it.
template <class T>
void clear_member(T& m) {
    if constexpr (std::is_arithmetic_v<T>) {
        m = T{};
    } else if constexpr (requires { m.clear(); }) {
        m.clear();
    } else if constexpr (requires { m.v; }) {
        for (auto& e : m.v) e = std::remove_reference_t<decltype(e)>{};
    } else {
        m = T{};
    }
}

void program_start_state() {
    for_each_member([](const char*, const char*, auto& member, Reset) { clear_member(member); });
    set_release(Release::Full);
}

void empty_scratch() {
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(scratch, ec)) std::filesystem::remove_all(e.path(), ec);
}

void setup() {
    char cwd[4096];
    if (!getcwd(cwd, sizeof cwd)) std::abort();
    home = cwd;
    std::string templ = (std::filesystem::temp_directory_path() / "shorvex-fuzz-XXXXXX").string();
    if (!mkdtemp(templ.data())) std::abort();
    scratch = templ;
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(scratch, ec);
    });
    textio::start_process();
    textio::set_stop_hook(unwind);
}

// One input: scratch folder, fresh state, the target, every stream closed.
int run_one(std::string_view data) {
    if (chdir(scratch.c_str()) != 0) std::abort();
    program_start_state();
    int result = 0;
    try {
        result = fuzz_input(data);
        textio::close_all();
    } catch (const Stopped& s) {
        if (s.status < 0 || s.status > 2) {
            std::fprintf(stderr, "shorvex fuzz: the run stopped with exit status %d\n", s.status);
            std::abort();
        }
    }
    std::fflush(stdout);
    empty_scratch();
    if (chdir(home.c_str()) != 0) std::abort();
    return result;
}

void console_to_nowhere() {
    std::fflush(stdout);
    const int null = open("/dev/null", O_WRONLY);
    if (null >= 0) {
        dup2(null, STDOUT_FILENO);
        close(null);
    }
}

}  // namespace

}  // namespace shorvex::fuzz

#ifdef SHORVEX_LIBFUZZER

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    shorvex::fuzz::setup();
    shorvex::fuzz::console_to_nowhere();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return shorvex::fuzz::run_one(std::string_view(reinterpret_cast<const char*>(data), size));
}

#else

namespace {

using namespace shorvex::fuzz;

// The files named, and the files of the folders named (sorted); a folder that
// does not exist holds nothing.
std::vector<std::string> inputs_of(const std::vector<std::string>& paths) {
    std::vector<std::string> files;
    for (const std::string& p : paths) {
        std::error_code ec;
        if (std::filesystem::is_directory(p, ec)) {
            std::vector<std::string> here;
            for (const auto& e : std::filesystem::recursive_directory_iterator(p, ec)) {
                if (e.is_regular_file() && e.path().filename().string()[0] != '.') here.push_back(e.path().string());
            }
            std::sort(here.begin(), here.end());
            files.insert(files.end(), here.begin(), here.end());
        } else if (std::filesystem::exists(p, ec)) {
            files.push_back(p);
        }
    }
    return files;
}

// How long an input may run.  An input is judged by the CPU time it uses,
// which a busy machine does not stretch: one that uses more than `cpu_seconds`
// is a finding (an endless loop, or work out of all proportion to a small
// input).  An input that waits on something instead of computing uses no CPU
// time at all; one that uses none for `quiet_seconds` of wall-clock time on
// end is a finding too.  Neither verdict depends on how many other programs
// share the machine, as long as the input gets any CPU at all in
// `quiet_seconds`.
struct Limits {
    int cpu_seconds = 60;
    int quiet_seconds = 120;
};

// The CPU time a running child has used, in clock ticks; -1 when it cannot be
// read.
long cpu_ticks(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    const std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The fields after the program name, which is in parentheses and may hold
    // blanks: the state, then utime and stime as the 12th and 13th.
    const std::size_t close = stat.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream fields(stat.substr(close + 1));
    std::string field;
    long ticks = 0;
    for (int k = 1; k <= 13 && fields >> field; ++k) {
        if (k >= 12) ticks += std::strtol(field.c_str(), nullptr, 10);
        if (k == 13) return ticks;
    }
    return -1;
}

double seconds_of(const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; }

// Runs one input in a child process; "" when it ended cleanly, else what
// went wrong.
std::string run_in_child(const std::string& file, bool console, const Limits& limits) {
    std::ifstream in(file, std::ios::binary);
    const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0) return "cannot start a child process";
    if (pid == 0) {
        if (!console) console_to_nowhere();
        // SIGXCPU at the limit; SIGKILL a second later should the input
        // catch or ignore it (or at once, under a lower hard limit the
        // harness was given).  No core file: the verdict is the signal.
        const rlim_t cpu = static_cast<rlim_t>(limits.cpu_seconds);
        rlimit cpu_limit{cpu, cpu + 1};
        rlimit given{};
        if (getrlimit(RLIMIT_CPU, &given) == 0 && given.rlim_max != RLIM_INFINITY && given.rlim_max < cpu + 1) {
            cpu_limit.rlim_max = given.rlim_max;
            cpu_limit.rlim_cur = std::min(cpu, given.rlim_max);
        }
        const rlimit no_core{0, 0};
        setrlimit(RLIMIT_CPU, &cpu_limit);
        setrlimit(RLIMIT_CORE, &no_core);
        run_one(data);
        std::fflush(nullptr);
        _exit(0);
    }
    // Waits for the child, looking at its CPU time once every quiet_seconds:
    // a child that has used none since the last look is ended.  Where the
    // CPU time cannot be read, every look finds the child quiet, so that a
    // hang still ends.
    using clock = std::chrono::steady_clock;
    const auto window = std::chrono::seconds(limits.quiet_seconds);
    auto look = clock::now() + window;
    long ticks = cpu_ticks(pid);
    auto pause = std::chrono::microseconds(100);
    int status = 0;
    rusage usage{};
    bool quiet = false;
    for (;;) {
        const pid_t ended = wait4(pid, &status, WNOHANG, &usage);
        if (ended == pid) break;
        if (ended < 0 && errno != EINTR) return "cannot wait for the child process";
        if (clock::now() >= look) {
            const long now_ticks = cpu_ticks(pid);
            if (now_ticks < 0 || now_ticks <= ticks) {
                kill(pid, SIGKILL);
                while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
                }
                quiet = true;
                break;
            }
            ticks = now_ticks;
            look = clock::now() + window;
        }
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::microseconds(10000));
    }
    const double cpu = seconds_of(usage.ru_utime) + seconds_of(usage.ru_stime);
    if (quiet) return "used no CPU time for " + std::to_string(limits.quiet_seconds) + " s: it waits on something";
    if (WIFEXITED(status)) {
        return WEXITSTATUS(status) == 0 ? "" : "ended with exit status " + std::to_string(WEXITSTATUS(status));
    }
    if (WIFSIGNALED(status) &&
        (WTERMSIG(status) == SIGXCPU || (WTERMSIG(status) == SIGKILL && cpu >= limits.cpu_seconds))) {
        return "used more than " + std::to_string(limits.cpu_seconds) + " s of CPU time";
    }
    if (WIFSIGNALED(status)) return std::string("ended by signal ") + strsignal(WTERMSIG(status));
    return "ended abnormally";
}

// A whole number of seconds of at least 1 from an option's value; 0 when it
// is none.
int seconds_option(const char* value) {
    if (!value) return 0;
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(value, &end, 10);
    if (errno != 0 || end == value || *end != '\0' || v < 1 || v > 86400) return 0;
    return static_cast<int>(v);
}

}  // namespace

// fuzz_<target> [-v] [--cpu-seconds N] [--quiet-seconds N] file-or-folder...
// Runs every input once; -v keeps the readers' console lines; the limits are
// those of Limits above (defaults 60 and 120).  Exit status 0 when every
// input ended cleanly, 1 otherwise, 2 for a wrong command line.
int main(int argc, char** argv) {
    bool console = false;
    Limits limits;
    std::vector<std::string> paths;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-v") == 0) {
            console = true;
        } else if (std::strcmp(argv[i], "--cpu-seconds") == 0 || std::strcmp(argv[i], "--quiet-seconds") == 0) {
            const int v = seconds_option(i + 1 < argc ? argv[i + 1] : nullptr);
            if (v == 0) {
                std::fprintf(stderr, "%s: %s needs a whole number of seconds from 1 to 86400\n", argv[0], argv[i]);
                return 2;
            }
            (std::strcmp(argv[i], "--cpu-seconds") == 0 ? limits.cpu_seconds : limits.quiet_seconds) = v;
            ++i;
        } else {
            paths.emplace_back(argv[i]);
        }
    }
    const std::vector<std::string> files = inputs_of(paths);
    if (files.empty()) {
        std::fprintf(stderr, "%s: no inputs in the paths given\n", argv[0]);
        return 1;
    }
    setup();
    int findings = 0;
    for (const std::string& f : files) {
        const std::string what = run_in_child(f, console, limits);
        if (!what.empty()) {
            ++findings;
            std::fprintf(stderr, "FINDING %s: %s\n", f.c_str(), what.c_str());
        }
    }
    std::fprintf(stderr, "%s: %zu inputs, %d findings\n", argv[0], files.size(), findings);
    return findings == 0 ? 0 : 1;
}

#endif
