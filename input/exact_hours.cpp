// Exact lengths of time: the rational hours of the run's clock, their sums,
// multiples, shares and comparisons without rounding, the counts of whole
// steps in a length, the decimal a single-precision length was written as,
// and the one rule that reads every configured length against the run and
// its step.
#include "input/exact_hours.hpp"

#include <charconv>
#include <cmath>
#include <limits>
#include <numeric>
#include <optional>

#include "config/errgen.hpp"
#include "config/print_file.hpp"
#include "textio/listout.hpp"

namespace shorvex {

TimeBase TIMEBASE;

namespace {

using u128 = unsigned __int128;

// Lengths are held to 1e-30 hours and up to 1e30 hours: far finer than any
// step a run can take and far longer than any run whose dates can be
// written.
constexpr int kDecimals = 30;

i128 power_of_ten(int k) {
    i128 p = 1;
    for (int i = 0; i < k; ++i) p *= 10;
    return p;
}

bool fits_64(i128 v) {
    return v <= std::numeric_limits<std::int64_t>::max() && v >= -std::numeric_limits<std::int64_t>::max();
}

u128 magnitude(i128 v) { return v < 0 ? static_cast<u128>(0) - static_cast<u128>(v) : static_cast<u128>(v); }

i128 gcd(i128 a, i128 b) {
    u128 x = magnitude(a);
    u128 y = magnitude(b);
    // The clock's values fit 64 bits in all but the longest runs of the
    // finest steps: their gcd costs a fraction of one in 128 bits.
    if ((x >> 64) == 0 && (y >> 64) == 0) {
        return static_cast<i128>(std::gcd(static_cast<std::uint64_t>(x), static_cast<std::uint64_t>(y)));
    }
    while (y != 0) {
        const u128 r = x % y;
        x = y;
        y = r;
    }
    return static_cast<i128>(x);
}

// The clock's values fit 64 bits in all but the longest runs of the finest
// steps: their products and quotients are taken in one machine operation.
bool mul(i128 a, i128 b, i128& out) {
    if (fits_64(a) && fits_64(b)) {
        out = a * b;
        return true;
    }
    return !__builtin_mul_overflow(a, b, &out);
}

// a / b, b != 0, truncated.
i128 quot(i128 a, i128 b) {
    if (fits_64(a) && fits_64(b)) return static_cast<std::int64_t>(a) / static_cast<std::int64_t>(b);
    return a / b;
}
bool add(i128 a, i128 b, i128& out) { return !__builtin_add_overflow(a, b, &out); }

long double approximate(i128 num, i128 den) {
    return static_cast<long double>(num) / static_cast<long double>(den);
}

// A length whose exact form would pass the range of the integers.  The
// lengths of a run are decimals and shares of the run and of DT, halved and
// doubled, whose sums and quotients stay far inside 128 bits but for lengths
// of many digits far apart, however long the run: a step held at a DTMIN of
// 1.2345679e-23 (30 decimals) in a run of thousands of years, or at a DTMIN
// of 9.8765432e-9 in two days with a DTSAVE of 9.8765432e25, or, in a run to
// a step count, a DTSAVE of 1.2345679e30 hours over a DT of 6.0000001e-10.  It stops the run rather
// than go on with a rounded value that could call two different times the
// same, naming the keywords whose lengths the run holds.  The length it
// names is as long whichever way a difference was taken.
[[noreturn]] void beyond_exact(long double hours) {
    textio::Sink& out = print_file_and_console();
    textio::list(out) << " ERROR. A LENGTH OF TIME OF THE RUN, ABOUT " << static_cast<r64>(std::fabs(hours))
                      << " HOURS,";
    textio::list(out) << " CANNOT BE HELD EXACTLY. PLEASE GIVE \"DT\", \"DTSAVE\", \"DTMIN\" AND \"DTMAX\" IN";
    textio::list(out) << " FEWER DIGITS, OR SHORTEN THE RUN (\"SIMDATS\", \"SIMDATE\"), IN YOUR .cfg FILE.";
    ERRGEN("ERROR. A length of time cannot be held exactly.");
}

// The floor of num / den, den > 0, and the remainder left, in [0, den).
i128 floor_quotient(i128 num, i128 den, i128& rest) {
    rest = num % den;
    i128 q = num / den;
    if (rest < 0) {
        rest += den;
        q -= 1;
    }
    return q;
}

// a / b against c / d (b, d > 0) by their continued fractions: the whole
// parts first, then, where they are equal, the reciprocals of what is left in
// reverse (ra / b < rc / d exactly when d / rc < b / ra), so that no product
// is formed and every pair of values is ordered exactly.
std::strong_ordering compare_fractions(i128 a, i128 b, i128 c, i128 d) {
    for (;;) {
        i128 ra = 0, rc = 0;
        const i128 qa = floor_quotient(a, b, ra);
        const i128 qc = floor_quotient(c, d, rc);
        if (qa != qc) return qa <=> qc;
        if (ra == 0 || rc == 0) return ra <=> rc;
        a = d;
        c = b;
        b = rc;
        d = ra;
    }
}

}  // namespace

Hours Hours::whole(std::int64_t hours) { return ratio(hours, 1); }

Hours Hours::ratio(i128 num, i128 den) {
    if (den < 0) {
        num = -num;
        den = -den;
    }
    Hours h;
    if (den == 0) return h;
    const i128 g = gcd(num, den);
    if (g <= 1) {
        h.num_ = num;
        h.den_ = den;
    } else {
        h.num_ = quot(num, g);
        h.den_ = quot(den, g);
    }
    return h;
}

Hours Hours::decimal(r32 hours) {
    // Past 1e30 hours (no run's length) a length is held as 1e30 hours.
    const Hours longest = ratio(power_of_ten(kDecimals), 1);
    if (!std::isfinite(hours)) return hours > 0.0f ? longest : Hours{};
    // 64 characters hold the shortest form of any float.
    char text[64];
    const auto written = std::to_chars(text, text + sizeof text, hours);
    // Digits with a decimal point, then an optional exponent.
    i128 digits = 0;
    int exponent = 0;
    int count = 0;
    bool negative = false;
    bool point = false;
    const char* p = text;
    if (p < written.ptr && *p == '-') {
        negative = true;
        ++p;
    }
    for (; p < written.ptr && *p != 'e'; ++p) {
        if (*p == '.') {
            point = true;
            continue;
        }
        digits = 10 * digits + (*p - '0');
        if (digits != 0) ++count;
        if (point) --exponent;
    }
    if (p < written.ptr && *p == 'e') {
        int e = 0;
        std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), written.ptr, e);
        exponent += e;
    }
    if (negative) digits = -digits;
    if (exponent >= 0) {
        if (exponent + count > kDecimals + 1) return hours > 0.0f ? longest : ratio(-longest.num(), 1);
        return ratio(digits * power_of_ten(exponent), 1);
    }
    // Below 1e-30 hours the last digits are dropped.
    while (exponent < -kDecimals && digits != 0) {
        digits /= 10;
        ++exponent;
    }
    if (digits == 0) return ratio(hours > 0.0f ? 1 : (hours < 0.0f ? -1 : 0), power_of_ten(kDecimals));
    return ratio(digits, power_of_ten(-exponent));
}

r64 Hours::value() const { return static_cast<r64>(approximate(num_, den_)); }

Hours operator+(const Hours& a, const Hours& b) {
    if (a.num_ == 0) return b;
    if (b.num_ == 0) return a;
    const i128 g = gcd(a.den_, b.den_);
    const i128 bd = quot(b.den_, g);
    i128 left = 0, right = 0, num = 0, den = 0;
    if (mul(a.num_, bd, left) && mul(b.num_, quot(a.den_, g), right) && add(left, right, num) &&
        mul(a.den_, bd, den)) {
        return Hours::ratio(num, den);
    }
    beyond_exact(approximate(a.num_, a.den_) + approximate(b.num_, b.den_));
}

Hours operator-(const Hours& a, const Hours& b) { return a + Hours::ratio(-b.num_, b.den_); }

Hours operator*(const Hours& a, std::int64_t k) {
    if (k == 1 || a.num_ == 0) return a;
    const i128 g = gcd(a.den_, k);
    i128 num = 0;
    if (g != 0 && mul(a.num_, quot(k, g), num)) return Hours::ratio(num, quot(a.den_, g));
    beyond_exact(approximate(a.num_, a.den_) * static_cast<long double>(k));
}

Hours operator/(const Hours& a, std::int64_t k) {
    if (k == 0) return Hours{};
    const i128 g = gcd(a.num_, k);
    const i128 kg = g != 0 ? quot(k, g) : k;
    i128 den = 0;
    if (mul(a.den_, kg, den)) return Hours::ratio(g != 0 ? quot(a.num_, g) : a.num_, den);
    beyond_exact(approximate(a.num_, a.den_) / static_cast<long double>(k));
}

std::strong_ordering Hours::compare_wide(const Hours& a, const Hours& b) {
    if (a.den_ == b.den_) return a.num_ <=> b.num_;
    i128 left = 0, right = 0;
    if (mul(a.num_, b.den_, left) && mul(b.num_, a.den_, right)) return left <=> right;
    return compare_fractions(a.num_, a.den_, b.num_, b.den_);
}

// span / step as num / den, den > 0, or false where the step is no length.
bool quotient(const Hours& span, const Hours& step, i128& num, i128& den) {
    if (!step.positive()) return false;
    // Lengths of 64 bits: their cross products fit, unreduced.
    if (span.narrow() && step.narrow()) {
        num = span.num() * step.den();
        den = span.den() * step.num();
        return true;
    }
    const i128 g1 = gcd(span.num(), step.num());
    const i128 g2 = gcd(span.den(), step.den());
    const i128 n1 = g1 != 0 ? quot(span.num(), g1) : span.num();
    const i128 s1 = g1 != 0 ? quot(step.num(), g1) : step.num();
    if (mul(n1, quot(step.den(), g2), num) && mul(quot(span.den(), g2), s1, den)) return true;
    beyond_exact(approximate(span.num(), span.den()));
}

namespace {

std::int64_t clamp_count(long double v) {
    constexpr long double top = 9.0e18L;
    if (!(v < top)) return static_cast<std::int64_t>(top);
    if (!(v > -top)) return -static_cast<std::int64_t>(top);
    return static_cast<std::int64_t>(v);
}

// The count of steps of no length in a span: as many as a count holds.
std::int64_t count_of_steps_of_no_length(const Hours& span, const Hours& step) {
    return clamp_count(approximate(span.num(), span.den()) / approximate(step.num(), step.den()));
}

std::int64_t floor_div(i128 num, i128 den) {
    constexpr i128 top = std::numeric_limits<std::int64_t>::max();
    if (num <= top && num >= -top && den <= top && den >= -top) {
        const auto n = static_cast<std::int64_t>(num);
        const auto d = static_cast<std::int64_t>(den);
        std::int64_t q = n / d;
        if ((n % d != 0) && ((n < 0) != (d < 0))) --q;
        return q;
    }
    i128 q = num / den;
    if ((num % den != 0) && ((num < 0) != (den < 0))) --q;
    return clamp_count(static_cast<long double>(q));
}

}  // namespace

std::int64_t steps_in(const Hours& span, const Hours& step) {
    i128 num = 0, den = 0;
    if (quotient(span, step, num, den)) return floor_div(num, den);
    return count_of_steps_of_no_length(span, step);
}

std::int64_t steps_reaching(const Hours& span, const Hours& step) {
    i128 num = 0, den = 0;
    if (quotient(span, step, num, den)) return -floor_div(-num, den);
    return count_of_steps_of_no_length(span, step);
}

r64 steps_of(const Hours& span, const Hours& step) {
    i128 num = 0, den = 0;
    if (!quotient(span, step, num, den)) return 0.0;
    return static_cast<r64>(approximate(num, den));
}

std::int64_t whole_days(const Hours& hours, r64& fraction) {
    i128 day = 0;
    if (!mul(hours.den(), 24, day)) {
        fraction = 0.0;
        return steps_in(hours, Hours::whole(24));
    }
    const std::int64_t days = floor_div(hours.num(), day);
    fraction = static_cast<r64>(approximate(hours.num() - static_cast<i128>(days) * day, day));
    return days;
}

bool whole_steps(const Hours& span, const Hours& step) {
    i128 num = 0, den = 0;
    if (!quotient(span, step, num, den)) return false;
    return num - quot(num, den) * den == 0;
}

Hours left_after_steps(const Hours& span, const Hours& step) {
    // On the common denominator the remainder is that of the numerators:
    // no count of steps is formed, which past 2^63 would not fit.
    if (!step.positive()) return span;
    const i128 g = gcd(span.den(), step.den());
    const i128 span_den = quot(span.den(), g);
    i128 a = 0, c = 0, den = 0;
    if (mul(span.num(), quot(step.den(), g), a) && mul(step.num(), span_den, c) && mul(span_den, step.den(), den)) {
        i128 rest = 0;
        floor_quotient(a, c, rest);
        return Hours::ratio(rest, den);
    }
    beyond_exact(approximate(span.num(), span.den()));
}

namespace {

// The whole count of `part` in `whole` nearest to it, or 0 where there is
// none to speak of.
std::int64_t nearest_count(r64 ratio) {
    if (!(ratio >= 0.5) || !(ratio < 9.0e18)) return 0;
    return static_cast<std::int64_t>(std::llround(ratio));
}

// Whether a length written in single precision as `written` stands for
// `exact`: they are apart by no more than single precision's unit of
// `written` (the fixed run's test of a DT that divides the run).
bool stands_for(r32 written, const Hours& exact) {
    const r64 w = static_cast<r64>(written);
    return std::fabs(exact.value() - w) <= w * static_cast<r64>(std::numeric_limits<r32>::epsilon());
}

// The simplest share of a run of `run` hours that `dt` stands for: of the
// whole counts n of steps whose share run / n single precision cannot tell
// from `dt`, the one whose share has the smallest denominator (the nearest
// to the decimal of `dt` where two have the same), or none.  Over a run of
// more than a few million steps several counts pass the test, and the one
// nearest to the decimal need not be the share meant: a third of an hour
// over two centuries is the third, not a share of a million-digit
// denominator near 0.3333333.  With the run A / B hours in lowest terms,
// the share run / n in lowest terms is p / (B q) with p a divisor of A, so
// each divisor is tried with the smallest q it takes; the run's hours are
// whole days of the calendar (under 2^31 hours), whose divisors are found
// in a few thousand tries.
std::optional<Hours> share_of_run(r32 dt, const Hours& run) {
    constexpr i128 kLongest = static_cast<i128>(1) << 31;
    if (!(dt > 0.0f) || !std::isfinite(dt) || !run.positive() || run.num() > kLongest || run.den() > kLongest) {
        return std::nullopt;
    }
    const auto A = static_cast<std::int64_t>(run.num());
    const auto B = static_cast<long double>(run.den());
    const long double w = static_cast<long double>(dt);
    const long double eps = std::numeric_limits<r32>::epsilon();
    const r64 decimal = Hours::decimal(dt).value();
    std::optional<Hours> best;
    i128 best_q = 0;
    const auto try_divisor = [&](std::int64_t p) {
        // p / (B q) >= dt (1 - eps) bounds q above, >= dt (1 + eps) below;
        // the smallest q that passes lies next to the lower bound.
        const long double lowest = static_cast<long double>(p) / (B * w * (1.0L + eps));
        if (!(lowest < 1.0e18L)) return;
        const std::int64_t from = std::max<std::int64_t>(1, static_cast<std::int64_t>(lowest) - 1);
        for (std::int64_t q = from; q <= from + 3; ++q) {
            if (best && q > best_q) return;
            const Hours share = Hours::ratio(p, run.den() * q);
            if (!stands_for(dt, share)) continue;
            if (!best || q < best_q || std::fabs(share.value() - decimal) < std::fabs(best->value() - decimal)) {
                best = share;
                best_q = q;
            }
            return;
        }
    };
    for (std::int64_t d = 1; d <= A / d; ++d) {
        if (A % d != 0) continue;
        try_divisor(d);
        if (d != A / d) try_divisor(A / d);
    }
    return best;
}

}  // namespace

bool divides_run(r32 dt, const Hours& run) { return share_of_run(dt, run).has_value(); }

Hours configured_step(r32 dt, const Hours& run) { return share_of_run(dt, run).value_or(Hours::decimal(dt)); }

void set_time_base(const Hours& run, const Hours& step) { TIMEBASE = {run, step}; }

Hours read_length(r32 hours) {
    const Hours& dt = TIMEBASE.step;
    if (!(hours > 0.0f) || !std::isfinite(hours) || !dt.positive()) return Hours::decimal(hours);
    // Counted from the decimal, which picks the share it is where single
    // precision leaves several (a millionth of an hour).
    const r64 ratio = Hours::decimal(hours).value() / dt.value();
    const auto same = [&](const Hours& h) { return stands_for(hours, h); };
    // A whole share of any count (DT halved seven times is DT / 128), then
    // a fraction p / q with q up to 100, whole multiples (q = 1) included.
    if (const std::int64_t m = nearest_count(1.0 / ratio); m >= 1 && same(dt / m)) return dt / m;
    for (std::int64_t q = 1; q <= 100; ++q) {
        const std::int64_t p = nearest_count(ratio * static_cast<r64>(q));
        if (p >= 1 && same(dt * p / q)) return dt * p / q;
    }
    return Hours::decimal(hours);
}

bool multiple_of(r32 interval, r32 dt) {
    const Hours step = read_length(dt);
    const Hours span = read_length(interval);
    return step.positive() && whole_steps(span, step);
}

}  // namespace shorvex
