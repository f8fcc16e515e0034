// Fixed-width fields of the print and result files, and the records built
// from them.  A value that does not fit its field is written as w asterisks
// and the record goes on.  Reals are rounded on their exact binary value with
// halves away from zero; a negative value that rounds to zero keeps its sign;
// the zero before the decimal point is dropped only when the field is one
// column too narrow for it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "textio/streams.hpp"
#include "textio/text.hpp"

namespace shorvex::textio {

// Integer in w columns (Iw).
std::string field_i(int w, std::int64_t v);
// Fixed point in w columns with d decimals (Fw.d); Fw.0 keeps the point.
std::string field_f(int w, int d, double v);
// The same field appended to a text (no new text is made for it).
void append_field_f(std::string& out, int w, int d, double v);
// Exponent form with one digit before the point and d decimals in w columns
// (1PEw.d): "    1.2346E+05" for w = 14, d = 4.
std::string field_e(int w, int d, double v);
// Text in w columns (Aw): a longer text is cut to its first w characters, a
// shorter one right-aligned.
std::string field_a(int w, std::string_view s);

// Input fields.  An integer field (Iw) holds an optional sign and digits;
// blanks anywhere in it are ignored and an all-blank field reads 0.  A logical
// field (Lw) holds optional blanks, an optional point, then T or F in either
// case; the rest of the field is ignored.  Anything else is an error (false,
// the item unchanged).
bool read_field_i(std::string_view field, std::int32_t& v);
bool read_field_l(std::string_view field, bool& v);

// One formatted record, built field by field.
class Record {
public:
    Record& i(int w, std::int64_t v) { return put(field_i(w, v)); }
    Record& f(int w, int d, double v) {
        append_field_f(s_, w, d, v);
        return *this;
    }
    Record& e(int w, int d, double v) { return put(field_e(w, d, v)); }
    Record& a(int w, std::string_view s) { return put(field_a(w, s)); }
    // Text as it stands (A without a width).
    Record& a(std::string_view s) { return put(s); }
    template <std::size_t N>
    Record& a(const FixedText<N>& s) {
        return put(s.view());
    }
    // n blanks (nX).
    Record& x(int n) { return put(std::string(static_cast<std::size_t>(n), BLANK)); }

    const std::string& str() const { return s_; }
    void clear() { s_.clear(); }
    bool empty() const { return s_.empty(); }
    // Writes the record and starts a new, empty one.
    void write_to(Sink& sink) {
        sink.put_record(s_);
        s_.clear();
    }

private:
    Record& put(std::string_view s) {
        s_ += s;
        return *this;
    }
    std::string s_;
};

// Writes items 1..n, `per_line` to a record, each as field(i) returns it;
// the last record holds the remainder.  Nothing is written for n < 1.
template <class FieldOf>
void write_table(Sink& sink, int n, int per_line, FieldOf field, std::string_view lead = "") {
    static Record r;  // kept from call to call, so that a table takes no new memory
    r.clear();
    int on_line = 0;
    for (int i = 1; i <= n; ++i) {
        if (on_line == 0) r.a(lead);
        r.a(field(i));
        if (++on_line == per_line) {
            r.write_to(sink);
            on_line = 0;
        }
    }
    if (on_line > 0) r.write_to(sink);
}

}  // namespace shorvex::textio
