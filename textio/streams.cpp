#include "textio/streams.hpp"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "textio/listout.hpp"
#include "textio/text.hpp"

namespace shorvex::textio {

namespace {

class ConsoleSink final : public Sink {
public:
    void put_record(std::string_view record) override {
        std::fwrite(record.data(), 1, record.size(), stdout);
        std::fputc('\n', stdout);
    }
};

using Key = std::pair<Role, int>;

StopHook stop_hook = nullptr;
std::string failure_reason;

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

std::map<Key, std::unique_ptr<Stream>>& registry() {
    static std::map<Key, std::unique_ptr<Stream>> streams;
    static const bool registered = [] {
        raise_open_file_limit();
        std::atexit(close_all);
        return true;
    }();
    (void)registered;
    return streams;
}

bool same_file(const Stream& s, const struct stat& st) {
    struct stat other {};
    return fstat(s.descriptor(), &other) == 0 && other.st_dev == st.st_dev &&
           other.st_ino == st.st_ino;
}

// Opens for reading and writing; a file we may only read is opened read-only
// (writes to it then fail), a missing file is created empty.
std::FILE* open_left_open(const std::string& name) {
    struct stat st {};
    if (stat(name.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) {
            errno = EISDIR;
            return nullptr;
        }
        std::FILE* f = std::fopen(name.c_str(), "r+");
        if (!f && (errno == EACCES || errno == EROFS)) f = std::fopen(name.c_str(), "r");
        return f;
    }
    return std::fopen(name.c_str(), "w+");
}

// A name the platform would read up to its first NUL, or that carries line
// ends, tabs or escapes into the console line that announces it.
bool has_control_character(std::string_view name) {
    for (const char c : name) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 32 || u == 127) return true;
    }
    return false;
}

// Descriptors left free after every open: the stop that follows the failure
// of a later open writes its line, and the sanitizer runtimes of the test
// build need descriptors of their own to report anything.
constexpr int kSpareDescriptors = 4;

bool descriptors_to_spare(int fd) {
    int spare[kSpareDescriptors];
    int got = 0;
    while (got < kSpareDescriptors) {
        const int d = fcntl(fd, F_DUPFD_CLOEXEC, 0);
        if (d < 0) break;
        spare[got++] = d;
    }
    for (int i = 0; i < got; ++i) close(spare[i]);
    return got == kSpareDescriptors;
}

}  // namespace

Sink& console() {
    static ConsoleSink sink;
    return sink;
}

Stream::~Stream() {
    if (f_) std::fclose(f_);
    std::free(line_);
}

int Stream::descriptor() const { return fileno(f_); }

void Stream::prepare_read() {
    // Switching from writing to reading needs a positioning call in between.
    if (last_ == Last::Write) std::fseek(f_, 0, SEEK_CUR);
    last_ = Last::Read;
    cut_on_write_ = true;
}

GetStatus Stream::read_record(std::string& record) {
    prepare_read();
    record.clear();
    const ssize_t n = getline(&line_, &line_capacity_, f_);
    if (n < 0) {
        const bool error = std::ferror(f_) != 0;
        std::clearerr(f_);
        return error ? GetStatus::Error : GetStatus::End;
    }
    std::size_t len = static_cast<std::size_t>(n);
    if (len > 0 && line_[len - 1] == '\n') --len;
    while (len > 0 && line_[len - 1] == '\r') --len;
    std::size_t from = 0;
    if (at_start_ && len >= 3 && std::memcmp(line_, "\xEF\xBB\xBF", 3) == 0) from = 3;
    at_start_ = false;
    record.assign(line_ + from, len - from);
    return GetStatus::Ok;
}

void Stream::put_record(std::string_view record) {
    if (last_ == Last::Read) std::fseek(f_, 0, SEEK_CUR);
    if (cut_on_write_) {
        // Whatever followed the write position is gone, as in a sequential file.
        std::fflush(f_);
        const long pos = std::ftell(f_);
        if (pos >= 0 && ftruncate(fileno(f_), pos) != 0) {
            // A read-only file: the write below fails the same way.
        }
        cut_on_write_ = false;
    }
    last_ = Last::Write;
    at_start_ = false;
    std::fwrite(record.data(), 1, record.size(), f_);
    std::fputc('\n', f_);
}

void Stream::rewind() {
    std::fflush(f_);
    std::fseek(f_, 0, SEEK_SET);
    last_ = Last::None;
    cut_on_write_ = true;
    at_start_ = true;
}

void Stream::backspace() {
    std::fflush(f_);
    long pos = std::ftell(f_);
    if (pos <= 0) return;
    // The record before the position ends at pos - 1 (its line end) or, for a
    // last line without one, at pos; its start follows the previous line end.
    long p = pos - 1;
    char c = 0;
    std::fseek(f_, p, SEEK_SET);
    if (std::fread(&c, 1, 1, f_) == 1 && c == '\n') --p;
    long start = 0;
    while (p >= 0) {
        std::fseek(f_, p, SEEK_SET);
        if (std::fread(&c, 1, 1, f_) == 1 && c == '\n') {
            start = p + 1;
            break;
        }
        --p;
    }
    std::fseek(f_, start, SEEK_SET);
    last_ = Last::None;
    cut_on_write_ = true;
    at_start_ = start == 0;
}

void Stream::flush() { std::fflush(f_); }

bool open_unit(Role role, int unit_number, std::string_view name_in) {
    const std::string name(trim_right(name_in));
    auto& streams = registry();
    failure_reason.clear();
    const Key key{role, unit_number};
    auto it = streams.find(key);
    if (it != streams.end()) {
        if (it->second->name() == name) return true;
        streams.erase(it);
    }
    if (name.empty() || has_control_character(name)) return false;
    struct stat st {};
    if (stat(name.c_str(), &st) == 0) {
        for (const auto& [other_key, stream] : streams) {
            if (other_key.first != role && same_file(*stream, st)) return false;
        }
    }
    std::FILE* f = open_left_open(name);
    if (f && !descriptors_to_spare(fileno(f))) {
        std::fclose(f);
        f = nullptr;
        errno = EMFILE;
    }
    if (!f) {
        failure_reason = std::strerror(errno);
        return false;
    }
    streams.emplace(key, std::make_unique<Stream>(f, name));
    return true;
}

const std::string& open_failure_reason() { return failure_reason; }

Stream* unit(Role role, int unit_number) {
    auto& streams = registry();
    auto it = streams.find({role, unit_number});
    return it == streams.end() ? nullptr : it->second.get();
}

void close_unit(Role role, int unit_number) { registry().erase({role, unit_number}); }

void close_all() {
    registry().clear();
    std::fflush(stdout);
}

bool file_exists(std::string_view name) {
    struct stat st {};
    const std::string n(trim_right(name));
    return !n.empty() && !has_control_character(n) && stat(n.c_str(), &st) == 0;
}

void stop_run(int status) {
    close_all();
    if (stop_hook) stop_hook(status);
    std::exit(status);
}

void set_stop_hook(StopHook hook) { stop_hook = hook; }

void fail_open(std::string_view name, std::string_view what) {
    list(console()) << std::string("Cannot open file ") + std::string(trim_right(name)) + ": " +
                           std::string(what);
    stop_run(2);
}

void fail_read(std::string_view name, std::string_view what) {
    list(console()) << std::string("Cannot read file ") + std::string(trim_right(name)) + ": " +
                           std::string(what);
    stop_run(2);
}

}  // namespace shorvex::textio
