#include "textio/streams.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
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
// Set while the streams are closed after a failed write has been reported:
// the closes that follow may fail the same way and are not reported again.
bool closing_after_failure = false;

// The lock of every output file this run has opened, held until the run ends
// so that a second run cannot write into the same files, not even between two
// realisations when a file is closed and opened again.  One descriptor per
// file; a stream of that file shares it.
std::map<std::pair<dev_t, ino_t>, int> run_locks;

void release_run_locks() {
    for (const auto& [file, fd] : run_locks) close(fd);
    run_locks.clear();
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

std::map<Key, std::unique_ptr<Stream>>& registry() {
    static std::map<Key, std::unique_ptr<Stream>> streams;
    static const bool registered = [] {
        raise_open_file_limit();
        // A write beyond the file-size limit must fail and be reported like a
        // full disk, not kill the process with its files cut short.
        std::signal(SIGXFSZ, SIG_IGN);
        std::atexit([] { close_all(); });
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

bool is_directory(const std::string& name) {
    struct stat st {};
    return stat(name.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// An input file: it must exist; nothing is created.
std::FILE* open_for_reading(const std::string& name) {
    if (is_directory(name)) {
        errno = EISDIR;
        return nullptr;
    }
    return std::fopen(name.c_str(), "r");
}

constexpr const char* kInUse = "the file is in use by another run";

// An output file, written from its start.  A regular file is locked first and
// emptied only once the lock is ours, so that a second run refused here has
// not touched the first run's records; devices and pipes are neither locked
// nor emptied.  On failure errno or failure_reason says why.
std::FILE* open_for_writing(const std::string& name) {
    if (is_directory(name)) {
        errno = EISDIR;
        return nullptr;
    }
    int fd = open(name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) return nullptr;
    struct stat st {};
    if (fstat(fd, &st) != 0) {
        const int e = errno;
        close(fd);
        errno = e;
        return nullptr;
    }
    if (S_ISREG(st.st_mode)) {
        const auto file = std::make_pair(st.st_dev, st.st_ino);
        const auto held = run_locks.find(file);
        if (held != run_locks.end()) {
            // Opened again by this run: share the locked descriptor's file.
            close(fd);
            fd = fcntl(held->second, F_DUPFD_CLOEXEC, 0);
            if (fd < 0) return nullptr;
        } else {
            if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
                const int e = errno;
                close(fd);
                if (e == EWOULDBLOCK) failure_reason = kInUse;
                errno = e;
                return nullptr;
            }
            const int keep = fcntl(fd, F_DUPFD_CLOEXEC, 0);
            if (keep < 0) {
                const int e = errno;
                close(fd);
                errno = e;
                return nullptr;
            }
            run_locks.emplace(file, keep);
        }
        if (ftruncate(fd, 0) != 0 || lseek(fd, 0, SEEK_SET) != 0) {
            const int e = errno;
            close(fd);
            errno = e;
            return nullptr;
        }
    }
    std::FILE* f = fdopen(fd, "w+");
    if (!f) {
        const int e = errno;
        close(fd);
        errno = e;
    }
    return f;
}

bool writes(Role role, Access access) {
    if (access != Access::ByRole) return access == Access::Write;
    return role == Role::Print || role == Role::Result || role == Role::InletVolume || role == Role::Extension;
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
        if (std::fflush(f_) != 0) failed_write();
        const long pos = std::ftell(f_);
        if (pos >= 0 && ftruncate(fileno(f_), pos) != 0) {
            // A read-only file: the write below fails the same way.
        }
        cut_on_write_ = false;
    }
    last_ = Last::Write;
    at_start_ = false;
    if (std::fwrite(record.data(), 1, record.size(), f_) != record.size() || std::fputc('\n', f_) == EOF) {
        failed_write();
    }
}

void Stream::failed_write() const {
    const std::string reason = std::strerror(errno);
    fail_write(name_, reason);
}

void Stream::rewind() {
    if (std::fflush(f_) != 0) failed_write();
    std::fseek(f_, 0, SEEK_SET);
    last_ = Last::None;
    cut_on_write_ = true;
    at_start_ = true;
}

void Stream::backspace() {
    if (std::fflush(f_) != 0) failed_write();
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

void Stream::flush() {
    if (std::fflush(f_) != 0) failed_write();
}

bool Stream::close() {
    std::FILE* f = f_;
    f_ = nullptr;
    return f == nullptr || std::fclose(f) == 0;
}

bool open_unit(Role role, int unit_number, std::string_view name_in, Access access) {
    const std::string name(trim_right(name_in));
    auto& streams = registry();
    failure_reason.clear();
    const Key key{role, unit_number};
    auto it = streams.find(key);
    if (it != streams.end()) {
        if (it->second->name() == name) return true;
        streams.erase(it);
    }
    if (name.empty()) {
        failure_reason = "no file name given";
        return false;
    }
    if (has_control_character(name)) {
        failure_reason = "the name holds a control character";
        return false;
    }
    struct stat st {};
    if (stat(name.c_str(), &st) == 0) {
        for (const auto& [other_key, stream] : streams) {
            if (other_key.first != role && same_file(*stream, st)) {
                failure_reason = "the file is already open for another use";
                return false;
            }
        }
    }
    std::FILE* f = writes(role, access) ? open_for_writing(name) : open_for_reading(name);
    if (f && !descriptors_to_spare(fileno(f))) {
        std::fclose(f);
        f = nullptr;
        errno = EMFILE;
    }
    if (!f) {
        if (failure_reason.empty()) failure_reason = std::strerror(errno);
        return false;
    }
    streams.emplace(key, std::make_unique<Stream>(f, name));
    return true;
}

const std::string& open_failure_reason() { return failure_reason; }

std::string printable_name(std::string_view name) {
    std::string shown(trim_right(name));
    for (char& c : shown) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 32 || u == 127) c = '?';
    }
    return shown;
}

Stream* unit(Role role, int unit_number) {
    auto& streams = registry();
    auto it = streams.find({role, unit_number});
    return it == streams.end() ? nullptr : it->second.get();
}

void close_unit(Role role, int unit_number) {
    auto& streams = registry();
    auto it = streams.find({role, unit_number});
    if (it == streams.end()) return;
    const std::unique_ptr<Stream> s = std::move(it->second);
    streams.erase(it);
    if (!s->close()) fail_write(s->name(), std::strerror(errno));
}

bool close_all() {
    auto& streams = registry();
    std::string failed_name;
    std::string failed_reason;
    while (!streams.empty()) {
        const std::unique_ptr<Stream> s = std::move(streams.begin()->second);
        streams.erase(streams.begin());
        if (!s->close() && failed_name.empty()) {
            failed_reason = std::strerror(errno);
            failed_name = s->name();
        }
    }
    release_run_locks();
    if (!failed_name.empty() && !closing_after_failure) {
        list(console()) << std::string("Cannot write file ") + printable_name(failed_name) + ": " + failed_reason;
    }
    std::fflush(stdout);
    return failed_name.empty();
}

bool file_exists(std::string_view name) {
    struct stat st {};
    const std::string n(trim_right(name));
    return !n.empty() && !has_control_character(n) && stat(n.c_str(), &st) == 0;
}

void stop_run(int status) {
    if (!close_all() && status == 0) status = 2;
    if (stop_hook) stop_hook(status);
    std::exit(status);
}

void set_stop_hook(StopHook hook) { stop_hook = hook; }

namespace {

[[noreturn]] void fail_file(std::string_view doing, std::string_view name, std::string_view what) {
    list(console()) << std::string(doing) + printable_name(name) + ": " + std::string(what);
    stop_run(2);
}

}  // namespace

void fail_open(std::string_view name, std::string_view what) { fail_file("Cannot open file ", name, what); }

void fail_read(std::string_view name, std::string_view what) { fail_file("Cannot read file ", name, what); }

void fail_write(std::string_view name_in, std::string_view what_in) {
    // The stream that failed goes with the others.
    const std::string name = printable_name(name_in);
    const std::string what(what_in);
    closing_after_failure = true;
    close_all();
    closing_after_failure = false;
    list(console()) << "Cannot write file " + name + ": " + what;
    stop_run(2);
}

}  // namespace shorvex::textio
