#include "textio/streams.hpp"

#include <fcntl.h>
#include <stdio_ext.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <utility>

#include "textio/listout.hpp"
#include "textio/run_files.hpp"
#include "textio/text.hpp"

namespace shorvex::textio {

namespace {

class ConsoleSink final : public Sink {
public:
    void put_record(std::string_view record) override {
        const WaitingOn waiting(console_descriptor());
        if (std::fwrite(record.data(), 1, record.size(), stdout) != record.size() || std::fputc('\n', stdout) == EOF) {
            std::clearerr(stdout);
        }
    }
};

// Every record a line that says why the run stops.
class StoppingSink final : public Sink {
public:
    void put_record(std::string_view record) override { stopping_line(record); }
};

using Key = std::pair<Role, int>;

std::string failure_reason;
bool holding = false;
// The print file the run closed last, for a line that explains a later stop.
std::string last_print_file;

std::map<Key, std::unique_ptr<Stream>>& registry() {
    static std::map<Key, std::unique_ptr<Stream>> streams;
    return streams;
}

bool same_file(const Stream& s, const struct stat& st) { return s.id() == FileId{st.st_dev, st.st_ino}; }

bool is_directory(const std::string& name) {
    struct stat st {};
    return stat(name.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A blocked open, read or write that a signal interrupted (or, once a signal
// is pending, one that would have to wait) ends the run as an interrupted
// run; any other interruption is tried again.
bool cut_by_a_signal(int error) { return (error == EINTR || error == EAGAIN) && interrupting_signal() != 0; }

bool interrupted(int error) {
    if (error != EINTR && error != EAGAIN) return false;
    if (cut_by_a_signal(error)) end_interrupted_run();
    return error == EINTR;
}

int open_file(const std::string& name, int flags) {
    // Only a pipe or a device can make an open wait.
    struct stat st {};
    const bool may_wait = stat(name.c_str(), &st) == 0 && !S_ISREG(st.st_mode);
    const bool pipe = may_wait && S_ISFIFO(st.st_mode);
    int fd = -1;
    int error = 0;
    do {
        // Marked for the open only: once it has returned it no longer waits.
        const WaitingOn waiting(may_wait ? WaitingOn::kOpening : WaitingOn::kNothing, pipe ? name.c_str() : nullptr);
        // A signal that came before the mark would not end an open that waits.
        if (interrupting_signal() != 0) end_interrupted_run();
        fd = open(name.c_str(), flags | O_CLOEXEC, 0666);
        error = errno;
    } while (fd < 0 && interrupted(error));
    errno = error;
    // An open that a signal completed (see WaitingOn) ends the run.
    if (fd >= 0 && may_wait && interrupting_signal() != 0) {
        close(fd);
        end_interrupted_run();
    }
    return fd;
}

// Closes the descriptor of an open that failed, keeping errno.
std::nullptr_t give_up(int fd) {
    const int e = errno;
    close(fd);
    errno = e;
    return nullptr;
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

struct Opened {
    std::FILE* f = nullptr;
    FileId id;
    bool created = false;
    bool deferred = false;  // a pipe or a device, opened at the release
};

// The identity of a named file, when the name leads to one.
bool named_file(const std::string& name, struct stat& st, FileId& id) {
    if (stat(name.c_str(), &st) != 0) return false;
    id = {st.st_dev, st.st_ino};
    return true;
}

// The checks every open makes once the file is open: the file is known, no
// earlier use of the run conflicts with this one, and a few descriptors are
// left to spare.
bool acceptable(int fd, Role role, int unit, bool output, FileId& id) {
    if (!run_files::identify(fd, id)) return false;
    failure_reason = run_files::conflict(id, role, unit, output);
    if (!failure_reason.empty()) return false;
    if (!descriptors_to_spare(fd)) {
        errno = EMFILE;
        return false;
    }
    return true;
}

// Reads a pipe to its end into a file in memory, read from its start;
// closes `fd`.  -1 on failure, with errno or failure_reason set.
int read_to_memory(int fd) {
    const int copy = memfd_create("shorvex-input", MFD_CLOEXEC);
    const auto fail = [&] {
        const int e = errno;
        if (copy >= 0) close(copy);
        close(fd);
        errno = e;
        return -1;
    };
    if (copy < 0) return fail();
    static char buffer[1 << 16];
    long long total = 0;
    for (;;) {
        ssize_t n = -1;
        {
            const WaitingOn waiting(fd);
            n = read(fd, buffer, sizeof buffer);
        }
        if (n == 0) break;
        if (n < 0) {
            if (interrupted(errno)) continue;
            return fail();
        }
        total += n;
        if (total > kPipeInputLimit) {
            failure_reason = "the pipe holds more than " + std::to_string(kPipeInputLimit) + " bytes";
            return fail();
        }
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = write(copy, buffer + done, static_cast<std::size_t>(n - done));
            if (w < 0 && errno == EINTR) continue;
            if (w < 0) return fail();
            done += w;
        }
    }
    close(fd);
    if (lseek(copy, 0, SEEK_SET) != 0) {
        close(copy);
        return -1;
    }
    return copy;
}

// An input that is a named pipe: read once, at the run's first open of it,
// and then served from the copy in memory.
Opened open_pipe_for_reading(const std::string& name, Role role, int unit, const FileId& id) {
    Opened o;
    o.id = id;
    // Refused before an open that may wait for a writer.
    failure_reason = run_files::conflict(id, role, unit, false);
    if (!failure_reason.empty()) return o;
    int fd = run_files::reopen_copy(id);
    if (fd < 0) {
        const int pipe_fd = open_file(name, O_RDONLY);
        if (pipe_fd < 0) return o;
        const int copy = read_to_memory(pipe_fd);
        if (copy < 0) return o;
        run_files::keep_copy(id, copy);
        fd = run_files::reopen_copy(id);
        if (fd < 0) return o;
    }
    if (!descriptors_to_spare(fd)) {
        errno = EMFILE;
    } else {
        o.f = fdopen(fd, "r");
    }
    if (!o.f) give_up(fd);
    return o;
}

// An input file: it must exist; nothing is created.
Opened open_for_reading(const std::string& name, Role role, int unit) {
    Opened o;
    if (is_directory(name)) {
        errno = EISDIR;
        return o;
    }
    struct stat named {};
    FileId id;
    if (named_file(name, named, id) && S_ISFIFO(named.st_mode)) return open_pipe_for_reading(name, role, unit, id);
    const int fd = open_file(name, O_RDONLY);
    if (fd < 0) return o;
    if (acceptable(fd, role, unit, false, o.id)) o.f = fdopen(fd, "r");
    if (!o.f) give_up(fd);
    return o;
}

constexpr const char* kInUse = "the file is in use by another run";

// Takes the run's lock of an output file in place of `fd` (see
// run_files::lock_output); on failure says why.
int locked(int fd, const run_files::FileId& id) {
    fd = run_files::lock_output(fd, id);
    if (fd < 0 && errno == EWOULDBLOCK) failure_reason = kInUse;
    return fd;
}

// An output that is a pipe or a device is opened for writing only, so that a
// pipe's reader gets every record: the open waits for a reader, and the
// lock's descriptor keeps the pipe open for it until the run ends, whatever
// the run closes and opens again in between.  A pipe is locked like a
// regular file, so that two runs never mix their records in it; a device
// (the null device, a terminal) is not.  Neither is emptied.
Opened open_pipe_or_device(const std::string& name, Role role, int unit) {
    Opened o;
    // A pipe the run has used already is refused before its open waits.
    struct stat named {};
    int fd = -1;
    if (stat(name.c_str(), &named) == 0) {
        failure_reason = run_files::conflict({named.st_dev, named.st_ino}, role, unit, true);
        if (!failure_reason.empty()) return o;
        // A pipe the run opened before (the print file of the next
        // realisation) goes on through the descriptor that keeps it open: an
        // open would wait for a new reader when the first has gone.
        fd = run_files::reopen_locked({named.st_dev, named.st_ino});
    }
    if (fd < 0) fd = open_file(name, O_WRONLY);
    if (fd < 0) return o;
    struct stat st {};
    if (!acceptable(fd, role, unit, true, o.id) || fstat(fd, &st) != 0) {
        give_up(fd);
        return {};
    }
    if (S_ISFIFO(st.st_mode) && (fd = locked(fd, o.id)) < 0) return {};
    o.f = fdopen(fd, "w");
    if (!o.f) give_up(fd);
    return o;
}

// An output file, written from its start.  A regular file is checked against
// the run's other files and locked first, and emptied only once the lock is
// ours (and, while outputs are held, only at their release), so that a
// refused run has not touched the file.  On failure errno or failure_reason
// says why.
Opened open_for_writing(const std::string& name, Role role, int unit) {
    Opened o;
    struct stat st {};
    if (named_file(name, st, o.id)) {
        if (S_ISDIR(st.st_mode)) {
            errno = EISDIR;
            return o;
        }
        if (!S_ISREG(st.st_mode)) {
            if (!holding) return open_pipe_or_device(name, role, unit);
            // Opened at the release, when every input is known: an input
            // must never be it, and the open waits for a reader.
            failure_reason = run_files::conflict(o.id, role, unit, true);
            o.deferred = failure_reason.empty();
            return o;
        }
    }
    o.created = true;
    int fd = open_file(name, O_RDWR | O_CREAT | O_EXCL);
    if (fd < 0 && errno == EEXIST) {
        o.created = false;
        fd = open_file(name, O_RDWR | O_CREAT);
    }
    if (fd < 0) return {};
    const auto refuse = [&] {
        give_up(fd);
        if (o.created) unlink(name.c_str());
        return Opened{};
    };
    if (fstat(fd, &st) != 0) return refuse();
    if (!S_ISREG(st.st_mode)) {
        // Replaced by a pipe or a device since it was looked at.
        give_up(fd);
        return open_pipe_or_device(name, role, unit);
    }
    if (!acceptable(fd, role, unit, true, o.id)) return refuse();
    if ((fd = locked(fd, o.id)) < 0) return {};
    if (!holding && (ftruncate(fd, 0) != 0 || lseek(fd, 0, SEEK_SET) != 0)) return refuse();
    o.f = fdopen(fd, "w+");
    if (!o.f) return refuse();
    return o;
}

// The control file's reader stops with status 1 on every line it cannot
// read, as on every message of its own; a line of any other file that
// cannot be read is a read that failed (2).
int refusal_status(Role role) { return role == Role::Control ? 1 : 2; }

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

}  // namespace

Sink& console() {
    static ConsoleSink sink;
    return sink;
}

Sink& stopping_lines() {
    static StoppingSink sink;
    return sink;
}

Stream::Stream(std::FILE* f, std::string name, const FileId& id, bool output, int refusal_status)
    : f_(f), name_(std::move(name)), id_(id), output_(output), refusal_status_(refusal_status) {
    if (f_ != nullptr) attach(f_);
}

Stream::~Stream() {
    if (f_) std::fclose(f_);
    std::free(line_);
}

void Stream::prepare_read() {
    // Switching from writing to reading needs a positioning call in between.
    if (last_ == Last::Write) std::fseek(f_, 0, SEEK_CUR);
    last_ = Last::Read;
    cut_on_write_ = true;
}

WaitingOn Stream::wait_or_not() {
    const int fd = waits_ ? fileno(f_) : WaitingOn::kNothing;
    // The mark makes the descriptor stop waiting once a signal is pending;
    // from then on it needs no mark.
    if (waits_ && interrupting_signal() != 0) waits_ = false;
    return WaitingOn(fd);
}

GetStatus Stream::read_record(std::string& record) {
    const WaitingOn waiting = wait_or_not();
    prepare_read();
    record.clear();
    ssize_t n = -1;
    for (;;) {
        n = getline(&line_, &line_capacity_, f_);
        if (n >= 0 || !std::ferror(f_)) break;
        const int e = errno;
        std::clearerr(f_);
        if (!interrupted(e)) return GetStatus::Error;
    }
    if (n < 0) {
        std::clearerr(f_);
        return GetStatus::End;
    }
    std::size_t len = static_cast<std::size_t>(n);
    if (len > 0 && line_[len - 1] == '\n') --len;
    while (len > 0 && line_[len - 1] == '\r') --len;
    std::size_t from = 0;
    if (at_start_ && len >= 3 && std::memcmp(line_, "\xEF\xBB\xBF", 3) == 0) from = 3;
    at_start_ = false;
    ++line_number_;
    if (std::memchr(line_ + from, '\r', len - from) != nullptr) {
        fail_read(name_,
                  "line " + std::to_string(line_number_) +
                      ": a carriage return within the line; lines end in LF or CR LF",
                  refusal_status_);
    }
    record.assign(line_ + from, len - from);
    return GetStatus::Ok;
}

void Stream::put_record(std::string_view record) {
    if (held_) {
        held_records_.append(record);
        held_records_.push_back('\n');
        return;
    }
    const WaitingOn waiting = wait_or_not();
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

void Stream::put_quietly(std::string_view record) {
    if (held_) {
        put_record(record);
        return;
    }
    const WaitingOn waiting = wait_or_not();
    if (last_ == Last::Read) std::fseek(f_, 0, SEEK_CUR);
    last_ = Last::Write;
    if (std::fwrite(record.data(), 1, record.size(), f_) != record.size() || std::fputc('\n', f_) == EOF ||
        std::fflush(f_) != 0) {
        std::clearerr(f_);
    }
}

void Stream::attach(std::FILE* f) {
    f_ = f;
    struct stat st {};
    waits_ = fstat(fileno(f_), &st) == 0 && !S_ISREG(st.st_mode);
}

void Stream::write_out() {
    if (!held_) return;
    held_ = false;
    const WaitingOn waiting = wait_or_not();
    struct stat st {};
    if (fstat(fileno(f_), &st) == 0 && S_ISREG(st.st_mode) &&
        (ftruncate(fileno(f_), 0) != 0 || std::fseek(f_, 0, SEEK_SET) != 0)) {
        failed_write();
    }
    last_ = Last::Write;
    cut_on_write_ = false;
    at_start_ = held_records_.empty();
    if (std::fwrite(held_records_.data(), 1, held_records_.size(), f_) != held_records_.size()) failed_write();
    std::string().swap(held_records_);
}

void Stream::failed_write() const {
    const int e = errno;
    // A write blocked on a pipe that a signal interrupted ends the run as an
    // interrupted run, not as a failed write.
    interrupted(e);
    fail_write(name_, std::strerror(e));
}

void Stream::rewind() {
    if (held_) return;
    if (std::fflush(f_) != 0) failed_write();
    std::fseek(f_, 0, SEEK_SET);
    last_ = Last::None;
    cut_on_write_ = true;
    at_start_ = true;
    line_number_ = 0;
}

void Stream::backspace() {
    if (held_) return;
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
    line_number_ = at_start_ || line_number_ == 0 ? 0 : line_number_ - 1;
}

void Stream::flush() {
    if (held_) return;
    const WaitingOn waiting = wait_or_not();
    if (std::fflush(f_) != 0) failed_write();
}

bool Stream::close() {
    std::FILE* f = f_;
    f_ = nullptr;
    if (f == nullptr) return true;
    if (held_) {
        // Never written: the file stays as it was, and one this run created
        // goes again.
        std::fclose(f);
        if (created_) unlink(name_.c_str());
        return true;
    }
    // An interrupted run does not wait for a pipe or a device that takes no
    // more: what cannot be written at once is reported as not written, and
    // dropped, so that the close does not try again.  The mark ends before
    // the descriptor does: a signal never touches a number that a later open
    // may reuse.
    bool flushed = false;
    int error = 0;
    {
        f_ = f;
        const WaitingOn waiting = wait_or_not();
        f_ = nullptr;
        flushed = std::fflush(f) == 0;
        error = errno;
    }
    if (!flushed) __fpurge(f);
    const bool closed = std::fclose(f) == 0;
    if (!flushed) errno = error;
    return flushed && closed;
}

bool open_unit(Role role, int unit_number, std::string_view name_in, Access access) {
    const std::string name(trim_right(name_in));
    auto& streams = registry();
    failure_reason.clear();
    const Key key{role, unit_number};
    auto it = streams.find(key);
    if (it != streams.end()) {
        if (it->second->name() == name) return true;
        close_unit(role, unit_number);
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
                failure_reason = "the same file as the " + run_files::describe(other_key.first, stream->output()) + " " +
                                 stream->name();
                return false;
            }
        }
    }
    const bool output = writes(role, access);
    const Opened o = output ? open_for_writing(name, role, unit_number) : open_for_reading(name, role, unit_number);
    if (!o.f && !o.deferred) {
        if (failure_reason.empty()) failure_reason = std::strerror(errno);
        return false;
    }
    run_files::note_use(o.id, role, unit_number, name, output);
    auto& s = streams[key];
    s = std::make_unique<Stream>(o.f, name, o.id, output, refusal_status(role));
    if (output && holding) s->hold(o.created);
    return true;
}

const std::string& open_failure_reason() { return failure_reason; }

Stream& open_or_stop(Role role, int unit_number, std::string_view name, const OpenFailure& failure, Access access) {
    if (open_unit(role, unit_number, name, access)) return *unit(role, unit_number);
    const std::string_view given = trim_right(name);
    const std::string_view shown = given.empty() && !failure.unnamed.empty() ? failure.unnamed : given;
    if (failure.message.empty()) fail_open(shown, failure_reason);
    std::string line = "ERROR: " + std::string(failure.message) + " " + printable_name(shown) + ": " + failure_reason;
    if (line.size() < 80) line.resize(80, ' ');
    stopping_line(line);
    stop_run(2);
}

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

namespace {

// Closes a stream taken out of the registry; false (errno set) when what it
// still held could not be written out.
bool close_stream(const Key& key, Stream& s) {
    const bool written = !s.held();
    const bool closed = s.close();
    if (key.first == Role::Print && written) last_print_file = s.name();
    return closed;
}

}  // namespace

void close_unit(Role role, int unit_number) {
    auto& streams = registry();
    auto it = streams.find({role, unit_number});
    if (it == streams.end()) return;
    const std::unique_ptr<Stream> s = std::move(it->second);
    streams.erase(it);
    if (!close_stream({role, unit_number}, *s)) {
        const int e = errno;
        // A close that a signal cut short ends as an interrupted run.
        interrupted(e);
        fail_write(s->name(), std::strerror(e));
    }
}

bool close_all(bool report_failure) {
    auto& streams = registry();
    std::string failed_name;
    std::string failed_reason;
    // A close that a signal cut short is the interruption's to report.
    bool cut = false;
    while (!streams.empty()) {
        const Key key = streams.begin()->first;
        const std::unique_ptr<Stream> s = std::move(streams.begin()->second);
        streams.erase(streams.begin());
        if (close_stream(key, *s)) continue;
        const int e = errno;
        if (cut_by_a_signal(e)) {
            cut = true;
        } else if (failed_name.empty()) {
            failed_reason = std::strerror(e);
            failed_name = s->name();
        }
    }
    run_files::end_of_run();
    if (!failed_name.empty() && report_failure) {
        list(stopping_lines()) << std::string("Cannot write file ") + printable_name(failed_name) + ": " + failed_reason;
    }
    std::fflush(stdout);
    return failed_name.empty() && !cut;
}

void rewind_inputs() {
    for (auto& [key, s] : registry()) {
        if (!s->output()) s->rewind();
    }
}

void hold_outputs() { holding = true; }

void release_outputs() {
    if (!holding) return;
    // First the pipes and devices, whose opens may wait for a reader: a run
    // that cannot open one has emptied no file.
    for (auto& [key, s] : registry()) {
        if (!s->deferred()) continue;
        failure_reason.clear();
        const Opened o = open_pipe_or_device(s->name(), key.first, key.second);
        if (!o.f) fail_open(s->name(), failure_reason.empty() ? std::strerror(errno) : failure_reason);
        s->attach(o.f);
    }
    holding = false;
    for (auto& [key, s] : registry()) s->write_out();
}

void append_to_print_file(std::string_view line) {
    for (auto& [key, s] : registry()) {
        if (key.first == Role::Print) {
            s->put_quietly(line);
            return;
        }
    }
    if (last_print_file.empty()) return;
    // A pipe without a reader or a device that takes nothing more is not
    // waited for.
    const int fd = open(last_print_file.c_str(), O_WRONLY | O_APPEND | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return;
    std::string record(line);
    record.push_back('\n');
    if (write(fd, record.data(), record.size()) < 0) {
        // Nothing more to do: the console has the line.
    }
    close(fd);
}

void guard_from_outputs(Role role, int unit_number, std::string_view name_in) {
    const std::string name(trim_right(name_in));
    struct stat st {};
    if (name.empty() || has_control_character(name) || stat(name.c_str(), &st) != 0) return;
    run_files::note_use({st.st_dev, st.st_ino}, role, unit_number, name, false);
}

bool file_exists(std::string_view name) {
    struct stat st {};
    const std::string n(trim_right(name));
    if (n.empty()) {
        failure_reason = "no file name given";
    } else if (has_control_character(n)) {
        failure_reason = "the name holds a control character";
    } else if (stat(n.c_str(), &st) != 0) {
        failure_reason = std::strerror(errno);
    } else {
        return true;
    }
    return false;
}

}  // namespace shorvex::textio
