#include "textio/fields.hpp"

#include <cmath>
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

std::string field_f(int w, int d, double v) {
    if (!std::isfinite(v) || d < 0) return stars(w);
    const Decimal r = round_fixed(v, d);
    std::string digits = r.digits;
    std::string int_part;
    std::string frac;
    if (r.zero()) {
        int_part.assign(1, '0');
        frac.assign(static_cast<std::size_t>(d), '0');
    } else {
        // |v| = 0.digits x 10^point, with point + d digits in all.
        const int total = r.point + d;
        digits.resize(static_cast<std::size_t>(std::max(total, 0)), '0');
        if (r.point > 0) {
            int_part = digits.substr(0, static_cast<std::size_t>(r.point));
            frac = digits.substr(static_cast<std::size_t>(r.point));
        } else {
            int_part.assign(1, '0');
            frac = std::string(static_cast<std::size_t>(-r.point), '0') + digits;
        }
    }
    const std::string sign = r.negative ? "-" : "";
    std::string s = sign + int_part + "." + frac;
    if (static_cast<int>(s.size()) == w + 1 && int_part == "0" && d > 0) {
        s = sign + "." + frac;
    }
    return fit(s, w);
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
