// List-directed output: the free-form lines of the console and the print
// file.  A line starts with one blank; texts stand back to back, a text after
// a number gets one blank; numbers are right-aligned in fields of fixed
// width (32-bit integers 12, 16-bit integers 7, 32-bit reals 15 with 9
// significant digits, 64-bit reals 25 with 17; a 64-bit integer, a count of
// steps, takes the 12 columns of a 32-bit one while it fits 32 bits and 21
// beyond, its 20 characters at most and a blank), and a number that fills its
// field gets one blank before it when the item before does not end in one;
// lines wrap at 80 columns and an item is never split.
//
//   list(console()) << " NWL =" << NWL;
//
// The line is written when the statement ends; a statement without items
// writes an empty line.
#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

#include "textio/streams.hpp"
#include "textio/text.hpp"

namespace shorvex::textio {

inline constexpr int LIST_LINE_WIDTH = 80;

// The field of one number as it stands in a list-directed line.
std::string list_field(std::int32_t v);
std::string list_field(std::int16_t v);
std::string list_field(std::int64_t v);
std::string list_field(float v);
std::string list_field(double v);
std::string list_field(bool v);

class ListWriter {
public:
    explicit ListWriter(Sink& sink) : sink_(sink) {}
    // Writes the line; a failed write ends the run, which a test harness may
    // take over by unwinding, so the destructor may throw.  A statement that
    // an exception leaves writes nothing.
    ~ListWriter() noexcept(false);
    ListWriter(const ListWriter&) = delete;
    ListWriter& operator=(const ListWriter&) = delete;

    ListWriter& operator<<(std::string_view text);
    ListWriter& operator<<(const char* text) { return *this << std::string_view(text); }
    ListWriter& operator<<(const std::string& text) { return *this << std::string_view(text); }
    template <std::size_t N>
    ListWriter& operator<<(const FixedText<N>& text) {
        return *this << text.view();
    }
    ListWriter& operator<<(std::int32_t v) { return number(list_field(v)); }
    ListWriter& operator<<(std::int16_t v) { return number(list_field(v)); }
    ListWriter& operator<<(std::int64_t v) { return number(list_field(v)); }
    ListWriter& operator<<(float v) { return number(list_field(v)); }
    ListWriter& operator<<(double v) { return number(list_field(v)); }
    ListWriter& operator<<(bool v) { return number(list_field(v)); }

private:
    ListWriter& number(const std::string& field);
    void add(std::string_view piece, std::string_view wrapped_piece);

    Sink& sink_;
    const int unwinding_ = std::uncaught_exceptions();
    std::string line_;
    std::string spaced_;  // an item with the blank that sets it off
    bool started_ = false;
    bool after_number_ = false;
};

// One list-directed write statement to a sink.
inline ListWriter list(Sink& sink) { return ListWriter(sink); }

}  // namespace shorvex::textio
