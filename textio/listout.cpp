#include "textio/listout.hpp"

#include <cmath>
#include <limits>

#include "textio/decimal.hpp"

namespace shorvex::textio {

namespace {

std::string right_aligned(const std::string& s, std::size_t width) {
    return s.size() >= width ? s : std::string(width - s.size(), BLANK) + s;
}

// 9 (32-bit) or 17 (64-bit) significant digits; fixed notation for
// 0.1 <= |x| < 1e9 and for zero, otherwise d.ddd...E+dd.
std::string real_text(double x, int significant) {
    if (std::isnan(x)) return "NaN";
    if (std::isinf(x)) return x < 0 ? "-Infinity" : "Infinity";
    const Decimal d = round_significant(x, significant);
    std::string digits = d.digits;
    digits.resize(static_cast<std::size_t>(significant), '0');
    std::string s = d.negative ? "-" : "";
    if (d.zero()) return s + "0." + std::string(static_cast<std::size_t>(significant - 1), '0');
    const int exp10 = d.point - 1;  // x ~ d.ddd x 10^exp10
    if (exp10 >= -1 && exp10 <= 8) {
        if (d.point <= 0) {
            s += "0.";
            s += std::string(static_cast<std::size_t>(-d.point), '0');
            s += digits;
        } else {
            s += digits.substr(0, static_cast<std::size_t>(d.point));
            s += '.';
            s += digits.substr(static_cast<std::size_t>(d.point));
        }
        return s;
    }
    s += digits[0];
    s += '.';
    s += digits.substr(1);
    s += exp10 < 0 ? "E-" : "E+";
    const int e = std::abs(exp10);
    if (e < 10) s += '0';
    s += std::to_string(e);
    return s;
}

}  // namespace

std::string list_field(std::int32_t v) { return right_aligned(std::to_string(v), 12); }
std::string list_field(std::int16_t v) { return right_aligned(std::to_string(v), 7); }
std::string list_field(std::int64_t v) {
    using Narrow = std::numeric_limits<std::int32_t>;
    const bool fits = v >= Narrow::min() && v <= Narrow::max();
    return fits ? list_field(static_cast<std::int32_t>(v)) : right_aligned(std::to_string(v), 21);
}
std::string list_field(float v) { return right_aligned(real_text(v, 9), 15); }
std::string list_field(double v) { return right_aligned(real_text(v, 17), 25); }
std::string list_field(bool v) { return v ? " T" : " F"; }

ListWriter::~ListWriter() noexcept(false) {
    // A statement left by an exception (a harness unwinding from the end of
    // the run) writes nothing: a second exception would end the process.
    if (std::uncaught_exceptions() > unwinding_) return;
    sink_.put_record(line_);
}

void ListWriter::add(std::string_view piece, std::string_view wrapped_piece) {
    if (!started_) {
        line_.assign(1, BLANK);
        started_ = true;
    } else if (line_.size() > 1 && line_.size() + piece.size() > static_cast<std::size_t>(LIST_LINE_WIDTH)) {
        sink_.put_record(line_);
        line_.assign(1, BLANK);
        piece = wrapped_piece;
    }
    line_ += piece;
}

ListWriter& ListWriter::operator<<(std::string_view text) {
    if (after_number_ && started_) {
        spaced_.assign(1, BLANK);
        spaced_.append(text);
        add(spaced_, text);
    } else {
        add(text, text);
    }
    after_number_ = false;
    return *this;
}

ListWriter& ListWriter::number(const std::string& field) {
    // A number as wide as its field (a negative single-precision number in
    // exponent form) would touch the item before it and could not be read
    // back: it gets one blank of its own, which a wrapped line does not need.
    if (started_ && field.front() != BLANK && line_.back() != BLANK) {
        spaced_.assign(1, BLANK);
        spaced_.append(field);
        add(spaced_, field);
    } else {
        add(field, field);
    }
    after_number_ = true;
    return *this;
}

}  // namespace shorvex::textio
