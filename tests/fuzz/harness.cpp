#include "tests/fuzz/harness.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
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

// Runs one input in a child process; "" when it ended cleanly, else what
// went wrong.
std::string run_in_child(const std::string& file, bool console) {
    std::ifstream in(file, std::ios::binary);
    const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0) return "cannot start a child process";
    if (pid == 0) {
        if (!console) console_to_nowhere();
        alarm(5);
        run_one(data);
        std::fflush(nullptr);
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFEXITED(status)) {
        return WEXITSTATUS(status) == 0 ? "" : "ended with exit status " + std::to_string(WEXITSTATUS(status));
    }
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM) return "ran longer than 5 s";
    if (WIFSIGNALED(status)) return std::string("ended by signal ") + strsignal(WTERMSIG(status));
    return "ended abnormally";
}

}  // namespace

// fuzz_<target> [-v] file-or-folder...
// Runs every input once; -v keeps the readers' console lines.  Exit status 0
// when every input ended cleanly, 1 otherwise.
int main(int argc, char** argv) {
    bool console = false;
    std::vector<std::string> paths;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-v") == 0) {
            console = true;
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
        const std::string what = run_in_child(f, console);
        if (!what.empty()) {
            ++findings;
            std::fprintf(stderr, "FINDING %s: %s\n", f.c_str(), what.c_str());
        }
    }
    std::fprintf(stderr, "%s: %zu inputs, %d findings\n", argv[0], files.size(), findings);
    return findings == 0 ? 0 : 1;
}

#endif
