/*
 * Reads free-form values into typed items. Each public call wraps its source in a RecordSource and
 * runs one Engine. The Engine flattens the items into one slot per element and walks the records,
 * handling blanks, commas, slashes, repeat counts and quoted texts. It hands each value to assign,
 * which converts it for the slot's kind. The slot list and the record text live in static buffers
 * that every Engine clears and reuses, so reads must not nest or overlap. The *_or_stop forms turn
 * any status other than Ok into a process-ending message naming the stream.
 */
#include "textio/listin.hpp"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

namespace shorvex::textio {

// For the numeric kinds p_ points at the first of count() elements, so k steps by the element
// size. Every other kind gets p_ itself: Bool, Chars and String have one element, and Unread has a
// null p_ that assign never dereferences.
void* Item::element(std::size_t k) const {
    switch (kind_) {
        case Kind::I32: return static_cast<std::int32_t*>(p_) + k;
        case Kind::I16: return static_cast<std::int16_t*>(p_) + k;
        case Kind::R32: return static_cast<float*>(p_) + k;
        case Kind::R64: return static_cast<double*>(p_) + k;
        default: return p_;
    }
}

// Hands out the text once; the second call reports End, which run turns into ReadStatus::End when
// items remain.
GetStatus SingleRecord::next(std::string& record) {
    if (used_) return GetStatus::End;
    used_ = true;
    record.assign(text_);
    return GetStatus::Ok;
}

namespace {

// A carriage return counts as a blank, so a trailing one separates like a blank instead of joining
// the last value.
bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// A value as a message shows it; a control character (a binary byte in a
// data file) stands as '?' so that the console line stays a line.
std::string quoted(std::string_view s) {
    std::string out(1, '"');
    for (const char c : s) {
        const auto u = static_cast<unsigned char>(c);
        out.push_back(u < 32 || u == 127 ? '?' : c);
    }
    out.push_back('"');
    return out;
}

// Accepts an optional sign and one or more digits, nothing else; "" and a lone sign fail.
// Magnitudes above 2^40 fail early, so the 64-bit accumulator cannot overflow and the callers'
// 32-bit and 16-bit range checks still reject them.
bool parse_integer(std::string_view s, std::int64_t& out) {
    if (s.empty()) return false;
    std::size_t i = 0;
    bool neg = false;
    if (s[0] == '+' || s[0] == '-') {
        neg = s[0] == '-';
        i = 1;
    }
    if (i == s.size()) return false;
    std::uint64_t v = 0;
    for (; i < s.size(); ++i) {
        if (!is_digit(s[i])) return false;
        v = v * 10 + static_cast<std::uint64_t>(s[i] - '0');
        if (v > (1ULL << 40)) return false;  // far beyond any 32-bit value
    }
    out = neg ? -static_cast<std::int64_t>(v) : static_cast<std::int64_t>(v);
    return true;
}

// A real in decimal or exponent form (letter E, D or Q, or a signed exponent
// without a letter); returns the text in the C library's form, or "" when the
// token is not a real.
std::string normal_real(std::string_view s) {
    std::string out;
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) out += s[i++];
    bool digits = false;
    while (i < s.size() && is_digit(s[i])) {
        out += s[i++];
        digits = true;
    }
    if (i < s.size() && s[i] == '.') {
        out += s[i++];
        while (i < s.size() && is_digit(s[i])) {
            out += s[i++];
            digits = true;
        }
    }
    // A point with no digit on either side (".", "+.") or an exponent alone ("e5") is not a
    // number.
    if (!digits) return "";
    // A letter or a bare sign after the mantissa starts the exponent, which must have digits and
    // end the token: "1.5D3" gives "1.5e3", "2-3" gives "2e-3", while "1.5e" and "1.5x" give "".
    if (i < s.size()) {
        const char c = s[i];
        if (c == 'e' || c == 'E' || c == 'd' || c == 'D' || c == 'q' || c == 'Q') {
            ++i;
        } else if (c != '+' && c != '-') {
            return "";
        }
        out += 'e';
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) out += s[i++];
        bool exp_digits = false;
        while (i < s.size() && is_digit(s[i])) {
            out += s[i++];
            exp_digits = true;
        }
        if (!exp_digits || i != s.size()) return "";
    }
    return out;
}

// One element to fill: the item and the element's index within it. An array of n elements yields n
// slots, so repeat counts and empty values move through arrays element by element.
struct Slot {
    const Item* item;
    std::size_t k;
};

// The buffers of a read, kept from one read to the next so that reading a
// record in the time loop takes no new memory.  Reads never nest.
std::vector<Slot>& slot_buffer() {
    static std::vector<Slot> slots;
    return slots;
}
std::string& record_buffer() {
    static std::string record;
    return record;
}

class Engine {
public:
    // Clears the shared buffers before filling them, so nothing from the last read survives. The
    // slots point at items in the caller's initializer list, which lasts for the whole call. A
    // one-record read always refuses empty values.
    Engine(RecordSource& src, std::initializer_list<Item> items, bool one_record = false, bool every_value = false)
        : src_(src), one_record_(one_record), every_value_(one_record || every_value) {
        slots_.clear();
        rec_.clear();
        for (const Item& it : items) {
            for (std::size_t k = 0; k < it.count(); ++k) slots_.push_back({&it, k});
        }
    }

    ReadResult run();

private:
    // Gives `text` to the current slot; false with result_.detail on a bad value.
    bool assign(const Slot& slot, std::string_view text, bool was_quoted);
    bool slot_is_text(const Slot& s) const {
        return s.item->kind() == Item::Kind::Chars || s.item->kind() == Item::Kind::String;
    }
    // Separators that end an unquoted value of the current slot.
    bool ends_value(char c, bool text) const { return is_blank(c) || c == ',' || (!text && c == '/'); }
    // A quoted text from pos (at the quote); doubled quotes stand for one.
    std::string take_quoted();
    std::string take_word(bool text);
    // An empty value where every value must be given: the read ends naming
    // the item it leaves without one.
    ReadResult refuse_empty(std::size_t slot);

    RecordSource& src_;
    bool one_record_;        // the values of one line, never of the next
    bool every_value_;       // an empty value or a null repeat is refused
    bool started_ = false;   // a record holding more than blanks has begun
    std::vector<Slot>& slots_ = slot_buffer();
    std::string& rec_ = record_buffer();
    std::size_t pos_ = 0;
    ReadResult result_;
};

// Starts at the opening quote, which may be either kind; only the same kind closes it. Example:
// 'it''s' gives it's and leaves pos_ just after the closing quote.
std::string Engine::take_quoted() {
    const char q = rec_[pos_++];
    std::string out;
    while (pos_ < rec_.size()) {
        const char c = rec_[pos_++];
        if (c == q) {
            if (pos_ < rec_.size() && rec_[pos_] == q) {
                out += q;
                ++pos_;
                continue;
            }
            return out;
        }
        out += c;
    }
    return out;  // no closing quote: the rest of the record
}

// Stops at the first separator without taking it. A slash ends a number but not a text, so a/b
// reads as one text word.
std::string Engine::take_word(bool text) {
    const std::size_t start = pos_;
    while (pos_ < rec_.size() && !ends_value(rec_[pos_], text)) ++pos_;
    return rec_.substr(start, pos_ - start);
}

// slot counts from 0, while the message and result_.empty count from 1: the last of five slots
// (index 4) is reported as value 5 of 5.
ReadResult Engine::refuse_empty(std::size_t slot) {
    const std::string n = std::to_string(slot + 1);
    result_.status = ReadStatus::Error;
    result_.empty = static_cast<int>(slot + 1);
    result_.detail = one_record_ ? "the record leaves value " + n + " of its " + std::to_string(slots_.size()) +
                                       " empty (a slash, not an empty value, ends a record early)"
                                 : "value " + n + " is empty (a slash, not an empty value, ends the values early)";
    return result_;
}

// The item is written only after every check passes, so a failing value leaves it unchanged and
// puts the message in result_.detail.
bool Engine::assign(const Slot& slot, std::string_view text, bool was_quoted) {
    const Item& it = *slot.item;
    void* p = it.element(slot.k);
    auto bad = [&](const char* what) {
        result_.detail = std::string(what) + " " + quoted(text);
        return false;
    };
    switch (it.kind()) {
        case Item::Kind::Chars: {
            char* c = static_cast<char*>(p);
            // A text longer than the item is cut to text_length characters; a shorter one is
            // padded with blanks to the full length.
            const std::size_t n = std::min(text.size(), it.text_length());
            for (std::size_t i = 0; i < it.text_length(); ++i) c[i] = i < n ? text[i] : BLANK;
            return true;
        }
        case Item::Kind::String:
            static_cast<std::string*>(p)->assign(text);
            return true;
        case Item::Kind::Unread:
            return true;
        default:
            break;
    }
    // Text items take quoted and unquoted values alike. A number or logical given in quotes is
    // refused, not unquoted.
    if (was_quoted) return bad("text where a number or logical was expected:");
    switch (it.kind()) {
        case Item::Kind::I32:
        case Item::Kind::I16: {
            std::int64_t v = 0;
            if (!parse_integer(text, v)) return bad("not an integer:");
            if (it.kind() == Item::Kind::I32) {
                if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
                    return bad("integer out of range:");
                *static_cast<std::int32_t*>(p) = static_cast<std::int32_t>(v);
            } else {
                if (v < std::numeric_limits<std::int16_t>::min() || v > std::numeric_limits<std::int16_t>::max())
                    return bad("integer out of range:");
                *static_cast<std::int16_t*>(p) = static_cast<std::int16_t>(v);
            }
            return true;
        }
        case Item::Kind::R32:
        case Item::Kind::R64: {
            // The text is first rewritten into the C library's form, so D and Q exponents and
            // sign-only exponents parse. Only an infinite result is refused.
            const std::string n = normal_real(text);
            if (n.empty()) return bad("not a number:");
            errno = 0;
            char* end = nullptr;
            if (it.kind() == Item::Kind::R32) {
                const float v = std::strtof(n.c_str(), &end);
                if (!std::isfinite(v)) return bad("number out of range:");
                *static_cast<float*>(p) = v;
            } else {
                const double v = std::strtod(n.c_str(), &end);
                if (!std::isfinite(v)) return bad("number out of range:");
                *static_cast<double*>(p) = v;
            }
            return true;
        }
        case Item::Kind::Bool: {
            std::size_t i = 0;
            // One leading point is allowed and only the first letter after it counts, so .TRUE.
            // and t both read as true.
            if (i < text.size() && text[i] == '.') ++i;
            if (i < text.size() && (text[i] == 'T' || text[i] == 't')) {
                *static_cast<bool*>(p) = true;
                return true;
            }
            if (i < text.size() && (text[i] == 'F' || text[i] == 'f')) {
                *static_cast<bool*>(p) = false;
                return true;
            }
            return bad("not a logical:");
        }
        default:
            return bad("unreadable value:");
    }
}

// next is the slot to fill and pos_ the position in rec_. The read ends Ok once every slot is
// filled, leaving the rest of the record unread, or at a slash. It ends End or Error when the
// source gives out first.
ReadResult Engine::run() {
    std::size_t next = 0;  // next slot
    const GetStatus first = src_.next(rec_);
    if (first != GetStatus::Ok) {
        result_.status = first == GetStatus::End ? ReadStatus::End : ReadStatus::Error;
        if (first == GetStatus::Error) result_.detail = "read error";
        return result_;
    }
    // after_value tells a separating comma from an empty value: "1,,2" leaves the second slot
    // unchanged, while "1 , 2" fills two.
    bool after_value = false;  // a value since the last comma
    while (next < slots_.size()) {
        while (pos_ < rec_.size() && is_blank(rec_[pos_])) ++pos_;
        // started_ is set only once a non-blank character is seen, so a line of blanks alone is
        // passed over and the next line read. A line that has begun and runs out is Short, never
        // continued.
        if (pos_ >= rec_.size() && one_record_ && started_) {
            result_.status = ReadStatus::Short;
            result_.detail = "the record holds " + std::to_string(next) + " of its " + std::to_string(slots_.size()) +
                             " values";
            return result_;
        }
        if (pos_ >= rec_.size()) {
            // The end of a record separates like a blank; the read goes on.
            const GetStatus g = src_.next(rec_);
            pos_ = 0;
            if (g != GetStatus::Ok) {
                result_.status = g == GetStatus::End ? ReadStatus::End : ReadStatus::Error;
                if (g == GetStatus::Error) result_.detail = "read error";
                return result_;
            }
            continue;
        }
        started_ = true;
        const char c = rec_[pos_];
        if (c == ',') {
            if (!after_value && every_value_) return refuse_empty(next);
            ++pos_;
            if (!after_value) ++next;  // an empty value: the item keeps its value
            after_value = false;
            continue;
        }
        const bool text = slot_is_text(slots_[next]);
        // For a text slot a slash ends the read only when it stands alone, followed by a separator
        // or the record's end; /data/x is read as a value.
        if (c == '/' && (!text || pos_ + 1 >= rec_.size() || ends_value(rec_[pos_ + 1], true))) {
            return result_;  // a slash ends the read
        }
        // A repeat count r* in front of the value.
        long repeat = 1;
        bool null_repeat = false;
        std::size_t q = pos_;
        while (q < rec_.size() && is_digit(rec_[q])) ++q;
        // Digits count as a repeat only when a star follows at once. A count of 0, or one above
        // 2^40, is an error.
        if (q > pos_ && q < rec_.size() && rec_[q] == '*') {
            std::int64_t r = 0;
            if (!parse_integer(std::string_view(rec_).substr(pos_, q - pos_), r) || r < 1) {
                result_.status = ReadStatus::Error;
                result_.detail = "bad repeat count " + quoted(rec_.substr(pos_, q - pos_ + 1));
                return result_;
            }
            repeat = static_cast<long>(r);
            pos_ = q + 1;
            // Nothing or a separator after the star makes a null repeat: r slots are passed over
            // unchanged, as r empty values would be.
            null_repeat = pos_ >= rec_.size() || ends_value(rec_[pos_], text);
            if (null_repeat && every_value_) return refuse_empty(next);
        }
        std::string value;
        bool was_quoted = false;
        if (!null_repeat) {
            if (rec_[pos_] == '"' || rec_[pos_] == '\'') {
                value = take_quoted();
                was_quoted = true;
            } else {
                value = take_word(text);
            }
        }
        // Repeats beyond the last slot are dropped. A null repeat advances next without touching
        // the items or filled.
        for (long r = 0; r < repeat && next < slots_.size(); ++r, ++next) {
            if (null_repeat) continue;
            if (!assign(slots_[next], value, was_quoted)) {
                result_.status = ReadStatus::Error;
                return result_;
            }
            ++result_.filled;
        }
        after_value = true;
        // A comma right after the value is its separator.
        while (pos_ < rec_.size() && is_blank(rec_[pos_])) ++pos_;
        // Only one comma is taken as the value's separator; a second comma then reads as an empty
        // value.
        if (pos_ < rec_.size() && rec_[pos_] == ',') {
            ++pos_;
            after_value = false;
        }
    }
    return result_;
}

}  // namespace

ReadResult read_list(RecordSource& source, std::initializer_list<Item> items) {
    Engine e(source, items);
    return e.run();
}

ReadResult read_line_record(Stream& stream, std::initializer_list<Item> items) {
    StreamRecords src(stream);
    Engine e(src, items, true);
    return e.run();
}

ReadResult read_text(std::string_view text, std::initializer_list<Item> items) {
    SingleRecord src(text);
    return read_list(src, items);
}

ReadResult read_file(Stream& stream, std::initializer_list<Item> items) {
    StreamRecords src(stream);
    return read_list(src, items);
}

ReadResult read_file_every_value(Stream& stream, std::initializer_list<Item> items) {
    StreamRecords src(stream);
    Engine e(src, items, false, true);
    return e.run();
}

namespace {

// End is reported without a line number. Any other failing status is reported with the engine's
// detail and the line the stream has reached.
void stop_unless_read(const Stream& stream, const ReadResult& r) {
    if (r.status == ReadStatus::End) fail_read(stream.name(), "end of file");
    if (r.status != ReadStatus::Ok) fail_read_at_line(stream, r.detail);
}

}  // namespace

void read_file_or_stop(Stream& stream, std::initializer_list<Item> items) {
    stop_unless_read(stream, read_file(stream, items));
}

void read_line_record_or_stop(Stream& stream, std::initializer_list<Item> items) {
    stop_unless_read(stream, read_line_record(stream, items));
}

void fail_read_at_line(const Stream& stream, std::string_view what) {
    fail_read(stream.name(), "line " + std::to_string(stream.line_number()) + ": " + std::string(what));
}

}  // namespace shorvex::textio
