// Exact lengths of time, in hours: the run's clock and every question of
// "when" that the run asks (does a step divide an interval, has the run
// reached a save time, its end, a midnight) are answered on these, never on
// sums of single- or double-precision steps, so that no rounding decides
// them.
//
// A length a user writes is held in single precision (DT, DTSAVE, DTMIN,
// DTMAX, the intervals of the series): `read_length` turns it, once, into
// the exact length it stands for by one rule.
//   - A length that single precision cannot tell from a whole share or a
//     whole multiple of the configured step (DT / m or m x DT) is that share
//     or multiple: 0.1666666667 or 0.16666667 under DT 0.5 is a third of it
//     (but 0.1666667, which single precision tells from it, is a step of
//     its own).
//   - Otherwise one that single precision cannot tell from a fraction p/q of
//     it with q up to 100 is that fraction: 0.2222222222 under DT 1 is 2/9.
//   - Any other length is the shortest decimal that reads back as its
//     single-precision value: 0.1 is 1/10, and 0.0205078125, which has more
//     digits than single precision keeps, is 0.020507812.
// The configured step itself is measured against the run: a DT that divides
// the run's hours within single precision (the fixed run's own test) is the
// exact share of the run, 0.3333333 over a day being 1/3; where several
// shares pass that test (runs of millions of steps), the simplest, of the
// smallest denominator.
//
// Every length is held exactly: a sum, multiple or share whose exact form
// would pass the range of the integers stops the run with an error, and
// any two lengths are ordered exactly.
#pragma once

#include <compare>
#include <cstdint>

#include "state/groups.hpp"

namespace shorvex {

using i128 = __int128;

class Hours {
public:
    constexpr Hours() = default;
    static Hours whole(std::int64_t hours);
    // num / den hours, den > 0.
    static Hours ratio(i128 num, i128 den);
    // The shortest decimal that reads back as `hours` (3.6 for the
    // 3.5999999 single precision holds of 3.6).
    static Hours decimal(r32 hours);

    i128 num() const { return num_; }
    i128 den() const { return den_; }
    r64 value() const;
    bool positive() const { return num_ > 0; }

    friend Hours operator+(const Hours& a, const Hours& b);
    friend Hours operator-(const Hours& a, const Hours& b);
    friend Hours operator*(const Hours& a, std::int64_t k);
    friend Hours operator/(const Hours& a, std::int64_t k);
    friend bool operator==(const Hours& a, const Hours& b) { return a.num_ == b.num_ && a.den_ == b.den_; }
    // Lengths of 64 bits compare by their cross products, which fit.
    friend std::strong_ordering operator<=>(const Hours& a, const Hours& b) {
        if (a.narrow() && b.narrow()) return a.num_ * b.den_ <=> b.num_ * a.den_;
        return compare_wide(a, b);
    }
    // span / step as num / den (den > 0), of which the counts of steps are
    // taken; false where the step is no length.
    friend bool quotient(const Hours& span, const Hours& step, i128& num, i128& den);

private:
    // Whether numerator and denominator fit 64 bits, as every length of a
    // run does but those of the longest runs of the finest steps: their
    // products then fit 128 bits, and are taken without a check.
    bool narrow() const {
        constexpr i128 top = (static_cast<i128>(1) << 63) - 1;
        return num_ <= top && num_ >= -top && den_ <= top;
    }
    static std::strong_ordering compare_wide(const Hours& a, const Hours& b);

    i128 num_ = 0;
    i128 den_ = 1;
};

// The whole lengths of `step` (positive) in `span`, rounded down, and up.
std::int64_t steps_in(const Hours& span, const Hours& step);
std::int64_t steps_reaching(const Hours& span, const Hours& step);
// The lengths of `step` (positive) in `span` with their fraction, to the
// nearest double: exact where they are whole.
r64 steps_of(const Hours& span, const Hours& step);
// The whole days in `hours` (rounded down) and, in `fraction`, the part of
// the next day that they pass.
std::int64_t whole_days(const Hours& hours, r64& fraction);
// Whether `span` is a whole number (0 included) of lengths of `step`.
bool whole_steps(const Hours& span, const Hours& step);
// What is left of `span` (not negative) after its whole lengths of `step`
// (positive), however many they are: span less step times their count.
Hours left_after_steps(const Hours& span, const Hours& step);

// The run's measure of time, set once its length and step are known.
struct TimeBase {
    Hours run;   // hours from the start to the end of the run
    Hours step;  // the configured step DT
};
extern TimeBase TIMEBASE;

// The configured step `dt` against a run of `run` hours: the simplest exact
// share of the run it divides within single precision, otherwise its
// decimal.
Hours configured_step(r32 dt, const Hours& run);
// Whether `dt` divides a run of `run` hours within single precision.
bool divides_run(r32 dt, const Hours& run);
// Sets the run's measure: its hours and the configured step.
void set_time_base(const Hours& run, const Hours& step);
// The exact length a length written in single precision stands for, by the
// rule above, against the configured step of the time base.
Hours read_length(r32 hours);
// Whether `interval` is a whole multiple (one included) of a step of `dt`,
// both read as exact lengths.
bool multiple_of(r32 interval, r32 dt);

}  // namespace shorvex
