#include "textio/decimal.hpp"

#include <cmath>
#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <vector>

namespace shorvex::textio {

namespace {

// The leading `count` significant digits of |x| > 0 as printed by the C
// library (correctly rounded) and its decimal exponent: |x| ~ d.ddd x 10^exp.
struct Printed {
    std::string digits;
    int exp = 0;
};

Printed print_digits(double ax, int count) {
    std::vector<char> buf(static_cast<std::size_t>(count) + 32);
    std::snprintf(buf.data(), buf.size(), "%.*e", count - 1, ax);
    Printed p;
    const char* s = buf.data();
    for (; *s && *s != 'e'; ++s) {
        if (*s >= '0' && *s <= '9') p.digits.push_back(*s);
    }
    if (*s == 'e') p.exp = std::atoi(s + 1);
    return p;
}

// Exact decimal expansions of doubles have at most 767 significant digits.
constexpr int kExactDigits = 800;
constexpr int kGuardDigits = 24;

// Keeps the first `keep` significant digits of |x| (keep may be <= 0), with
// halves away from zero; returns the digits and the point position.
Decimal round_at(double x, int keep_of(const Printed&, int), int arg) {
    Decimal d;
    d.negative = x < 0;
    const double ax = std::fabs(x);
    if (ax == 0.0) {
        d.digits.assign(1, '0');
        d.point = 1;
        return d;
    }
    Printed p = print_digits(ax, kGuardDigits + 16);
    int keep = keep_of(p, arg);
    if (keep + kGuardDigits > static_cast<int>(p.digits.size())) {
        p = print_digits(ax, std::min(kExactDigits, keep + kGuardDigits + 8));
        keep = keep_of(p, arg);
    }
    const int n = static_cast<int>(p.digits.size());
    bool up = false;
    if (keep < 0) {
        up = false;  // below a tenth of the last unit kept
    } else if (keep < n) {
        const char first = p.digits[static_cast<std::size_t>(keep)];
        bool rest_zero = true;
        for (int i = keep + 1; i < n; ++i) {
            if (p.digits[static_cast<std::size_t>(i)] != '0') {
                rest_zero = false;
                break;
            }
        }
        if (first == '5' && rest_zero && n < kExactDigits) {
            // Looks like an exact half: decide on the exact expansion, since
            // the printed digits may have been rounded up from just below it.
            const Printed exact = print_digits(ax, kExactDigits);
            const int k = keep_of(exact, arg);
            up = k >= 0 && k < static_cast<int>(exact.digits.size()) &&
                 exact.digits[static_cast<std::size_t>(k)] >= '5';
        } else {
            up = first >= '5';
        }
    }
    std::string kept = keep > 0 ? p.digits.substr(0, static_cast<std::size_t>(std::min(keep, n))) : "";
    while (static_cast<int>(kept.size()) < keep) kept.push_back('0');
    int point = p.exp + 1;
    if (up) {
        int i = static_cast<int>(kept.size()) - 1;
        while (i >= 0 && kept[static_cast<std::size_t>(i)] == '9') {
            kept[static_cast<std::size_t>(i)] = '0';
            --i;
        }
        if (i >= 0) {
            ++kept[static_cast<std::size_t>(i)];
        } else {
            // Carry past the first digit (or rounding up from nothing kept):
            // a new leading 1 one place further left.
            kept.insert(kept.begin(), '1');
            point += 1;
        }
    }
    // Strip leading zeros; an all-zero result is plain zero.
    std::size_t lead = 0;
    while (lead < kept.size() && kept[lead] == '0') ++lead;
    if (lead == kept.size()) {
        d.digits.assign(1, '0');
        d.point = 1;
        return d;
    }
    d.digits = kept.substr(lead);
    d.point = point - static_cast<int>(lead);
    return d;
}

int keep_fixed(const Printed& p, int decimals) { return p.exp + 1 + decimals; }
int keep_significant(const Printed&, int significant) { return significant; }

}  // namespace

Decimal round_fixed(double x, int decimals) { return round_at(x, keep_fixed, decimals); }

Decimal round_significant(double x, int significant) {
    return round_at(x, keep_significant, significant);
}

}  // namespace shorvex::textio
