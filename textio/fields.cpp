#include "textio/fields.hpp"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "textio/decimal.hpp"

namespace shorvex::textio {

namespace {

std::string stars(int w) { return std::string(static_cast<std::size_t>(w > 0 ? w : 0), '*'); }

std::string fit(const std::string& s, int w) {
    if (w <= 0) return "";
    if (static_cast<int>(s.size()) > w) return stars(w);
    return std::string(static_cast<std::size_t>(w) - s.size(), BLANK) + s;
}

}  // namespace

std::string field_i(int w, std::int64_t v) { return fit(std::to_string(v), w); }

namespace {

// Whether x x 10^d lies exactly half-way between two integers, decided on the
// binary value: with x = m 2^e (m an integer), 2 x 10^d = m 5^d 2^(d+e+1) is an
// odd integer exactly when the power of two in m is -(d + e + 1).
bool exact_half(double x, int d) {
    int E = 0;
    const double f = std::frexp(std::fabs(x), &E);
    if (f == 0.0) return false;
    const auto m = static_cast<std::uint64_t>(std::ldexp(f, 53));
    const int e = E - 53;
    return std::countr_zero(m) + d + e + 1 == 0;
}

}  // namespace

void append_field_f(std::string& out, int w, int d, double v) {
    if (w <= 0) return;
    if (!std::isfinite(v) || d < 0 || d > 40 || std::fabs(v) >= 1.0e18) {
        out.append(static_cast<std::size_t>(w), '*');
        return;
    }
    if (v == 0.0) v = 0.0;  // a negative zero has no sign to show
    // The C library rounds to nearest on the exact value and breaks exact
    // ties to even; a tie is moved one unit away from zero first, so that it
    // rounds away from zero.
    if (exact_half(v, d)) v = std::nextafter(v, v > 0.0 ? HUGE_VAL : -HUGE_VAL);
    char buf[64];
    int n = std::snprintf(buf, sizeof buf, "%#.*f", d, v);
    const char* s = buf;
    // The zero before the point goes when the field is one column too narrow.
    if (n == w + 1 && d > 0) {
        if (buf[0] == '0' && buf[1] == '.') {
            ++s;
            --n;
        } else if (buf[0] == '-' && buf[1] == '0' && buf[2] == '.') {
            buf[1] = '-';
            ++s;
            --n;
        }
    }
    if (n > w) {
        out.append(static_cast<std::size_t>(w), '*');
        return;
    }
    out.append(static_cast<std::size_t>(w - n), BLANK);
    out.append(s, static_cast<std::size_t>(n));
}

std::string field_f(int w, int d, double v) {
    std::string s;
    append_field_f(s, w, d, v);
    return s;
}

std::string field_e(int w, int d, double v) {
    if (!std::isfinite(v) || d < 0) return stars(w);
    const Decimal r = round_significant(v, d + 1);
    std::string digits = r.digits;
    digits.resize(static_cast<std::size_t>(d + 1), '0');
    const int exp10 = r.zero() ? 0 : r.point - 1;
    std::string s = r.negative ? "-" : "";
    s += digits[0];
    s += '.';
    s += digits.substr(1);
    const int e = std::abs(exp10);
    const char sign = exp10 < 0 ? '-' : '+';
    if (e <= 99) {
        s += 'E';
        s += sign;
        if (e < 10) s += '0';
        s += std::to_string(e);
    } else if (e <= 999) {
        // Three exponent digits take the place of the letter.
        s += sign;
        s += std::to_string(e);
    } else {
        return stars(w);
    }
    return fit(s, w);
}

std::string field_a(int w, std::string_view s) {
    if (w <= 0) return "";
    if (static_cast<int>(s.size()) >= w) return std::string(s.substr(0, static_cast<std::size_t>(w)));
    return std::string(static_cast<std::size_t>(w) - s.size(), BLANK) + std::string(s);
}

bool read_field_i(std::string_view field, std::int32_t& v) {
    std::int64_t value = 0;
    bool negative = false;
    bool sign_allowed = true;
    for (const char c : field) {
        if (c == BLANK) continue;
        if ((c == '+' || c == '-') && sign_allowed) {
            negative = c == '-';
            sign_allowed = false;
            continue;
        }
        if (c < '0' || c > '9') return false;
        sign_allowed = false;
        value = value * 10 + (c - '0');
        if (value > 2147483648LL) return false;
    }
    if (negative) value = -value;
    if (value > 2147483647LL) return false;
    v = static_cast<std::int32_t>(value);
    return true;
}

bool read_field_l(std::string_view field, bool& v) {
    std::size_t i = 0;
    while (i < field.size() && field[i] == BLANK) ++i;
    if (i < field.size() && field[i] == '.') ++i;
    if (i >= field.size()) return false;
    const char c = field[i];
    if (c == 'T' || c == 't') {
        v = true;
        return true;
    }
    if (c == 'F' || c == 'f') {
        v = false;
        return true;
    }
    return false;
}

}  // namespace shorvex::textio
