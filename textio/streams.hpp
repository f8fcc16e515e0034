// Sequential text files by role and unit number, and the console.
//
// The model names its files by unit numbers (the print file is 2, wave station
// k is 100 + k, ...).  Different kinds of file may use colliding numbers, so a
// stream is known by its role and its number together, and every logical file
// gets a stream of its own.
//
// An input file is opened for reading and must exist: opening never creates
// it.  An output that is a regular file is opened for writing from its start
// (an earlier run's records are gone before the first new one is written) and
// locked against a second run from its open until the run ends.  One that is
// a pipe or a device is written only, so that a pipe's reader gets every
// record; while outputs are held (hold_outputs) it is opened only at their
// release, and a pipe is locked there, not before; a device is never locked.
// No output is ever the same file as an input of the run or as another of
// its outputs.  Reads and writes go record by record; a write replaces
// whatever followed the write position.  Every write, flush and close of an
// output file is checked: the first failure ends the run naming the file and
// the system's reason.  Every open stream is flushed and closed however the
// process ends.
#pragma once

#include <sys/types.h>

#include <compare>
#include <cstdio>
#include <string>
#include <string_view>

#include "textio/process.hpp"

namespace shorvex::textio {

// Where a finished record goes: the console or a file.
class Sink {
public:
    virtual ~Sink() = default;
    virtual void put_record(std::string_view record) = 0;
};

// Standard output.  A console that is gone (a closed pipe, a full device)
// loses its lines and nothing else: the run goes on.
Sink& console();
// Every record a line that says why the run stops (see stopping_line).
Sink& stopping_lines();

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

// The identity of a file (device and inode), whatever name leads to it.
struct FileId {
    dev_t dev = 0;
    ino_t ino = 0;
    auto operator<=>(const FileId&) const = default;
};

class Stream final : public Sink {
public:
    // A stream of the file `id`, open as `f`; without `f` (an output that is
    // a pipe or a device, held) the file is opened and attached at the
    // release of the outputs.  `refusal_status` is the exit status of a run
    // that a line of the file stops (see read_record).
    Stream(std::FILE* f, std::string name, const FileId& id, bool output = false, int refusal_status = 2);
    ~Stream() override;
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;

    const std::string& name() const { return name_; }
    bool output() const { return output_; }
    const FileId& id() const { return id_; }

    // Next record without its line end and without the carriage returns
    // before it, however many; a last line without a line end is a record.  A
    // UTF-8 byte-order mark at the start of the file is not part of the first
    // record.  A read that a signal interrupts ends the run as an interrupted
    // run.  Lines end in LF or CR LF: a carriage return within a line is the
    // line end of another system (CR alone), which a reader would take as a
    // blank, joining lines in silence.  It stops the run, naming the file and
    // the line (" Cannot read file NAME: line N: a carriage return within the
    // line; lines end in LF or CR LF"), with the stream's refusal status.
    GetStatus read_record(std::string& record);
    // The line of the file that the last read_record gave (1 for the first
    // line), or 0 at the start of the file; a rewind and a step back move it
    // with the position.  A value that cannot be read is named with its line.
    // Writes do not count: the line names a value of an input.
    long line_number() const { return line_number_; }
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
    // not be written out.  A held output is left as it was.
    bool close();

    // A held output keeps its records in memory; write_out empties the file
    // (a pipe or a device, already opened and attached by then, is not
    // emptied) and writes them, which may wait for a pipe's reader (a failure
    // ends the run as a failed write).
    void hold(bool created) {
        held_ = true;
        created_ = created;
    }
    bool held() const { return held_; }
    // A held output whose file is not open yet (a pipe or a device), and its
    // file once opened.
    bool deferred() const { return f_ == nullptr; }
    void attach(std::FILE* f);
    void write_out();
    // A last line that must not fail: nothing is reported when it cannot be
    // written.
    void put_quietly(std::string_view record);

private:
    void prepare_read();
    // The mark of a call that may wait (on a pipe or a device), held for the
    // call's lifetime; once a signal is pending the call waits no more.
    WaitingOn wait_or_not();
    [[noreturn]] void failed_write() const;
    std::FILE* f_;
    std::string name_;
    FileId id_;
    bool output_;
    char* line_ = nullptr;  // getline buffer
    std::size_t line_capacity_ = 0;
    enum class Last { None, Read, Write } last_ = Last::None;
    bool waits_ = false;        // a pipe or a device, whose reads and writes may wait
    bool cut_on_write_ = true;  // the first write after a move ends the file there
    bool at_start_ = true;      // the position is the start of the file
    long line_number_ = 0;      // lines read from the start of the file
    int refusal_status_;        // the exit status of a run that a line stops
    bool held_ = false;         // an output whose records wait in memory
    bool created_ = false;      // the open created the file
    std::string held_records_;
};

// Opens `name` (trailing blanks ignored) as unit `unit` of `role`: for reading
// an existing file, or for writing from its start.  When that unit already
// holds the same name, its connection and position stay as they are; another
// name closes the earlier file first.  Fails (returns false, nothing open on
// the unit, no file created) when the name is empty, when the platform refuses
// the name, when the name holds a control character (the platform would open
// another file than the one named), when a stream of another role has the same
// file open, when the file is one an output of the run has used (or, for an
// output, one that an input or another output of the run has used), when
// another process holds the lock of an output file (a pipe opened while
// outputs are held is locked, and found locked, only at their release), or
// when the process would be left with almost no file descriptors (the stop
// that follows a failure still needs a few).  An open that a signal
// interrupts (a pipe without a writer) ends the run as an interrupted run.
//
// An input that is a named pipe is read to its end at its first open and
// served from memory from then on, however often the run reads it again or
// opens it anew (the next realisation): a pipe gives its records once.  One
// that holds more than kPipeInputLimit bytes is refused.  An output that is
// a pipe or a device, opened while outputs are held, is only checked against
// the run's files here, and opened at their release, when every input of the
// run is known: its open waits for a reader, an input of the run must never
// be it, and a pipe is locked only then (one that another run holds stops
// this run there).  Opened after the release (the print file of the next
// realisation), it is opened and a pipe locked at once; a pipe this run has
// opened before goes on through the descriptor that keeps it open.
inline constexpr long long kPipeInputLimit = 1LL << 30;
bool open_unit(Role role, int unit, std::string_view name, Access access = Access::ByRole);

// How an open that fails is reported.  `unnamed` names the file when no
// name is given (the keyword of the name).  With `message` (the words of the
// configuration key, "Cannot not open wave file") the line reads "ERROR: "
// message, the name and the reason, at least 80 columns; without, " Cannot
// open file NAME: REASON".
struct OpenFailure {
    std::string_view unnamed;
    std::string_view message;
};

// Opens the unit as open_unit does, or ends the run with status 2 and one
// line naming the file and the reason.
Stream& open_or_stop(Role role, int unit, std::string_view name, const OpenFailure& failure = {},
                     Access access = Access::ByRole);

// Why the last failed open_unit failed: the platform's words ("No such file
// or directory", "Too many open files") or one of the rules above ("the file
// is in use by another run").
const std::string& open_failure_reason();

// A file name fit to stand in a console line: control characters shown as '?'.
std::string printable_name(std::string_view name);

// The stream of an open unit, or nullptr.
Stream* unit(Role role, int unit);

// Every input still open back to its first record, so that the next
// realisation reads it from its start.
void rewind_inputs();

// Closes a unit; closing a unit that is not open does nothing.
void close_unit(Role role, int unit);

// Flushes and closes every open stream and lets go of the run's locks; runs
// on every way the process ends.  A file whose last records could not be
// written out is named in a stopping line (the first such file only; none
// when `report_failure` is false, after a failure already reported) and the
// result is false.  A close that a signal cut short (a pipe that took no
// more) makes the result false too, but is left to the interruption to
// report.
bool close_all(bool report_failure = true);

// A last line for the print file: the open one, or the one the run closed
// last; nothing when the run has none yet, when its print file is still
// held, or when the line cannot be written.
void append_to_print_file(std::string_view line);

// A file the run does not read but must never write: an output that is the
// same file is refused as one that is the same file as an input of `role`.
// Nothing is opened (a pipe would wait for a writer); a name that leads to no
// file guards nothing.
void guard_from_outputs(Role role, int unit, std::string_view name);

// True when a file of that name (trailing blanks ignored) exists; never for a
// name that holds a control character.  When false, open_failure_reason says
// why.
bool file_exists(std::string_view name);

// Outputs held back until the run knows all its files and has accepted its
// input.  While outputs are held, an output file opened is checked and locked
// but not emptied, an output that is a pipe or a device is checked but not
// opened (nor, a pipe, locked), and what is written to either is kept in
// memory.  release_outputs first opens the held pipes and devices (each open
// may wait for a reader; a pipe is locked then, and a run that cannot open or
// lock one stops there, before any file is emptied), then empties every held
// output file and writes out what each output kept.  An output opened after
// the release is opened, locked (a device never) and, a regular file,
// emptied at its open.  A run that ends before the release, however it ends,
// leaves its outputs as they were (a file it had to create is removed
// again).  Outputs are not held unless a run asks for it.
void hold_outputs();
void release_outputs();

}  // namespace shorvex::textio
