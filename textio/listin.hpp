// List-directed input: free-form values read into a list of items.
//
// Values are separated by blanks, tabs or commas; an empty value between two
// commas (or before a first comma) leaves its item unchanged and does not
// count as filled; r*v stands for r copies of v and r* for r empty values; a
// slash ends the read early.  Numbers are converted straight to the precision
// of their item.  A text item takes one word, which ends at a blank, a comma or
// the end of the record (so paths with slashes need no quotes), or a text in
// double quotes or apostrophes, which may hold blanks.
//
// One engine serves two sources: a single text record (the value of a
// configuration line: its end is the end of the data) and a file read record
// by record (a read starts at the next record, runs on over further records
// while items remain, and skips the rest of its last record).  A file whose
// records stand each on its line (the dated wave files, the water levels, the
// tidal currents) is read a line a record instead: a line that ends before
// the record's last value, without a slash, is a short record, never filled
// from the next line, and every value before a slash must be given: an empty
// value or a null repeat there is refused, as it is in a read of a file that
// must give every value (read_file_every_value).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "textio/streams.hpp"
#include "textio/text.hpp"

namespace shorvex::textio {

enum class ReadStatus {
    Ok,     // every item read, or a slash ended the read
    End,    // the data ended before the last item was read
    Error,  // a value does not fit its item (or the file could not be read)
    Short,  // a record read a line a record ended before its last item
};

struct ReadResult {
    ReadStatus status = ReadStatus::Ok;
    int filled = 0;      // items (array elements count one each) given a value
    int empty = 0;       // with status Error: the item (from 1) that an empty value left without one
    std::string detail;  // what went wrong, for messages
    bool ok() const { return status == ReadStatus::Ok; }
};

// Values that a read counts but does not convert: each takes the place of a
// value as a number would (a slash ends it), whatever its text.
struct Unread {
    std::size_t count = 1;
};

// One item of a read: a reference to a scalar, a text, or a run of elements.
class Item {
public:
    enum class Kind { I32, I16, R32, R64, Bool, Chars, String, Unread };

    Item(std::int32_t& v) : kind_(Kind::I32), p_(&v) {}  // NOLINT: items convert implicitly
    Item(std::int16_t& v) : kind_(Kind::I16), p_(&v) {}  // NOLINT
    Item(float& v) : kind_(Kind::R32), p_(&v) {}         // NOLINT
    Item(double& v) : kind_(Kind::R64), p_(&v) {}        // NOLINT
    Item(bool& v) : kind_(Kind::Bool), p_(&v) {}         // NOLINT
    Item(std::string& v) : kind_(Kind::String), p_(&v) {}  // NOLINT
    template <std::size_t N>
    Item(FixedText<N>& t) : kind_(Kind::Chars), p_(t.chars().data()), len_(N) {}  // NOLINT
    Item(std::span<std::int32_t> s) : kind_(Kind::I32), p_(s.data()), count_(s.size()) {}  // NOLINT
    Item(std::span<std::int16_t> s) : kind_(Kind::I16), p_(s.data()), count_(s.size()) {}  // NOLINT
    Item(std::span<float> s) : kind_(Kind::R32), p_(s.data()), count_(s.size()) {}  // NOLINT
    Item(std::span<double> s) : kind_(Kind::R64), p_(s.data()), count_(s.size()) {}  // NOLINT
    Item(Unread u) : kind_(Kind::Unread), p_(nullptr), count_(u.count) {}              // NOLINT

    Kind kind() const { return kind_; }
    std::size_t count() const { return count_; }
    void* element(std::size_t k) const;
    std::size_t text_length() const { return len_; }

private:
    Kind kind_;
    void* p_;
    std::size_t len_ = 0;
    std::size_t count_ = 1;
};

// Where the records of a read come from.
class RecordSource {
public:
    virtual ~RecordSource() = default;
    virtual GetStatus next(std::string& record) = 0;
};

// A single record; once it is used up the data has ended.
class SingleRecord final : public RecordSource {
public:
    explicit SingleRecord(std::string_view text) : text_(text) {}
    GetStatus next(std::string& record) override;

private:
    std::string_view text_;
    bool used_ = false;
};

// The records of an open stream, from its current position.
class StreamRecords final : public RecordSource {
public:
    explicit StreamRecords(Stream& s) : s_(s) {}
    GetStatus next(std::string& record) override { return s_.read_record(record); }

private:
    Stream& s_;
};

// One read statement: fills the items in order from the source.
ReadResult read_list(RecordSource& source, std::initializer_list<Item> items);

// The value text of a configuration line read as list-directed data.
ReadResult read_text(std::string_view text, std::initializer_list<Item> items);

// One read statement from a file, status returned to the caller.
ReadResult read_file(Stream& stream, std::initializer_list<Item> items);

// One read statement from a file in which every value before a slash must be
// given: an empty value (nothing between two commas, or before a first
// comma) or a null repeat (r*) ends the read with status Error, `empty`
// naming the first item it leaves without a value.
ReadResult read_file_every_value(Stream& stream, std::initializer_list<Item> items);

// One read statement from a file that must succeed: at the end of the file or
// on a value that cannot be read, the process ends with a line naming the file
// (and the line of the file that holds the value), exit status 2.
void read_file_or_stop(Stream& stream, std::initializer_list<Item> items);

// One record of a file whose records stand each on its line: the read takes
// the values of the next line that holds more than blanks (a line of blanks
// only is no record and is passed over) and skips the rest of that line.  A
// line that ends before the last item, without a slash, is a Short record,
// its detail saying how many of the values the line holds ("the record holds
// 4 of its 5 values"); a slash ends the record early as in every read (the
// items it does not reach keep their values).  An empty value or a null
// repeat before the slash is an Error naming the value ("the record leaves
// value 5 of its 5 empty ...").  End only when the file ends before a record
// starts.
ReadResult read_line_record(Stream& stream, std::initializer_list<Item> items);

// One record a line that must be there: at the end of the file the process
// ends as read_file_or_stop does; a short record or a value that cannot be
// read ends it naming the file and the line.
void read_line_record_or_stop(Stream& stream, std::initializer_list<Item> items);

// A value of a file that cannot be read: the process ends with a line naming
// the file and the line of the file that the last read reached, exit status 2.
[[noreturn]] void fail_read_at_line(const Stream& stream, std::string_view what);

}  // namespace shorvex::textio
