// Sequential text files by role and unit number, the console, and the one
// way the process ends.
//
// The model names its files by unit numbers (the print file is 2, wave station
// k is 100 + k, ...).  Different kinds of file may use colliding numbers, so a
// stream is known by its role and its number together, and every logical file
// gets a stream of its own.
//
// An input file is opened for reading and must exist: opening never creates
// it.  An output file is opened for writing from its start (an earlier run's
// records are gone before the first new one is written) and is locked against
// a second run for the life of the process.  Reads and writes go record by
// record; a write replaces whatever followed the write position.  Every
// write, flush and close of an output file is checked: the first failure ends
// the run naming the file and the system's reason.  Every open stream is
// flushed and closed however the process ends.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace shorvex::textio {

// Where a finished record goes: the console or a file.
class Sink {
public:
    virtual ~Sink() = default;
    virtual void put_record(std::string_view record) = 0;
};

// Standard output.
Sink& console();

enum class Role {
    Config,
    Print,
    InitialShoreline,
    RegionalContour,
    CellSpacing,
    WaveConstant,
    WaveDated,
    WaterLevel,
    TidalCurrent,
    BypassEvents,
    Result,
    InletVolume,
    Nesting,
    Control,
    Extension,
};

// How a unit's file is opened.  Print, result and inlet-volume files are
// written; every other role reads, but for the extension's own files, which
// say which they are.
enum class Access { ByRole, Read, Write };

enum class GetStatus { Ok, End, Error };

class Stream final : public Sink {
public:
    Stream(std::FILE* f, std::string name) : f_(f), name_(std::move(name)) {}
    ~Stream() override;
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;

    const std::string& name() const { return name_; }
    int descriptor() const;

    // Next record without its line end and without the carriage returns
    // before it, however many; a last line without a line end is a record.  A
    // UTF-8 byte-order mark at the start of the file is not part of the first
    // record.
    GetStatus read_record(std::string& record);
    // Writes one record at the current position; the file ends after it.  A
    // failed write ends the run (status 2) naming the file and the reason.
    void put_record(std::string_view record) override;
    // Back to the first record.
    void rewind();
    // Back to the start of the record before the current position.
    void backspace();
    // Writes out what the stream holds; a failure ends the run as a failed write.
    void flush();
    // Closes the file; false (with errno set) when what it still held could
    // not be written out.
    bool close();

private:
    void prepare_read();
    [[noreturn]] void failed_write() const;
    std::FILE* f_;
    std::string name_;
    char* line_ = nullptr;  // getline buffer
    std::size_t line_capacity_ = 0;
    enum class Last { None, Read, Write } last_ = Last::None;
    bool cut_on_write_ = true;  // the first write after a move ends the file there
    bool at_start_ = true;      // the position is the start of the file
};

// Opens `name` (trailing blanks ignored) as unit `unit` of `role`: for reading
// an existing file, or for writing from its start.  When that unit already
// holds the same name, its connection and position stay as they are; another
// name closes the earlier file first.  Fails (returns false, nothing open on
// the unit, no file created) when the name is empty, when the platform refuses
// the name, when the name holds a control character (the platform would open
// another file than the one named), when a stream of another role has the same
// file open, when another process holds the lock of an output file, or when
// the process would be left with almost no file descriptors (the stop that
// follows a failure still needs a few).
//
// Before the first file is opened, the process's soft limit of open files is
// raised to its hard limit (a run opens one stream per wave and tidal
// station), and a write beyond the file-size limit is made to fail as a write
// instead of killing the process.
bool open_unit(Role role, int unit, std::string_view name, Access access = Access::ByRole);

// Why the last failed open_unit failed: the platform's words ("No such file
// or directory", "Too many open files") or one of the rules above ("the file
// is in use by another run").
const std::string& open_failure_reason();

// A file name fit to stand in a console line: control characters shown as '?'.
std::string printable_name(std::string_view name);

// The stream of an open unit, or nullptr.
Stream* unit(Role role, int unit);

// Closes a unit; closing a unit that is not open does nothing.
void close_unit(Role role, int unit);

// Flushes and closes every open stream and lets go of the run's locks; runs
// on every way the process ends.  A file whose last records could not be
// written out is named on the console (the first such file only) and the
// result is false.
bool close_all();

// True when a file of that name (trailing blanks ignored) exists; never for a
// name that holds a control character.
bool file_exists(std::string_view name);

// Ends the process with the given status after closing every stream; a
// normal end (0) whose files could not all be written out ends with 2.
[[noreturn]] void stop_run(int status);

// A harness that runs the readers inside its own process (the fuzz targets)
// takes over the end of the run: once set, stop_run closes every stream and
// hands the status to the hook, which must not return (it unwinds to the
// harness).  The model itself never sets one.
using StopHook = void (*)(int status);
void set_stop_hook(StopHook hook);

// A file that cannot be opened or read where no check of the program's own
// applies: one console line naming the file and what failed, then status 2.
[[noreturn]] void fail_open(std::string_view name, std::string_view what);
[[noreturn]] void fail_read(std::string_view name, std::string_view what);
// A write, flush or close of an output file failed: every other stream is
// closed, then one console line names the file and the reason, status 2.
[[noreturn]] void fail_write(std::string_view name, std::string_view what);

}  // namespace shorvex::textio
