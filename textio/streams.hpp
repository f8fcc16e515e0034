// Sequential text files by role and unit number, the console, and the one
// way the process ends.
//
// The model names its files by unit numbers (the print file is 2, wave station
// k is 100 + k, ...).  Different kinds of file may use colliding numbers, so a
// stream is known by its role and its number together, and every logical file
// gets a stream of its own.
//
// A file is opened with its status left open: an existing file at its start,
// a missing one created empty.  Reads and writes go record by record; a write
// replaces whatever followed the write position.  Every open stream is flushed
// and closed however the process ends.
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
    // Writes one record at the current position; the file ends after it.
    void put_record(std::string_view record) override;
    // Back to the first record.
    void rewind();
    // Back to the start of the record before the current position.
    void backspace();
    void flush();

private:
    void prepare_read();
    std::FILE* f_;
    std::string name_;
    char* line_ = nullptr;  // getline buffer
    std::size_t line_capacity_ = 0;
    enum class Last { None, Read, Write } last_ = Last::None;
    bool cut_on_write_ = true;  // the first write after a move ends the file there
    bool at_start_ = true;      // the position is the start of the file
};

// Opens `name` (trailing blanks ignored) as unit `unit` of `role`, status left
// open.  When that unit already holds the same name, its connection and
// position stay as they are; another name closes the earlier file first.
// Fails (returns false, nothing open on the unit) when the platform refuses the
// name, when the name holds a control character (the platform would open
// another file than the one named), when a stream of another role has the same
// file open, or when the process would be left with almost no file descriptors
// (the stop that follows a failure still needs a few).
//
// Before the first file is opened, the process's soft limit of open files is
// raised to its hard limit: a run opens one stream per wave and tidal station.
bool open_unit(Role role, int unit, std::string_view name);

// Why the last failed open_unit failed in the platform's words ("No such file
// or directory", "Too many open files"); empty when the name was refused by
// the rules above rather than by the platform.
const std::string& open_failure_reason();

// The stream of an open unit, or nullptr.
Stream* unit(Role role, int unit);

// Closes a unit; closing a unit that is not open does nothing.
void close_unit(Role role, int unit);

// Flushes and closes every open stream; runs on every way the process ends.
void close_all();

// True when a file of that name (trailing blanks ignored) exists; never for a
// name that holds a control character.
bool file_exists(std::string_view name);

// Ends the process with the given status after closing every stream.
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

}  // namespace shorvex::textio
