// Decimal rounding of binary floating-point values, exact and with halves
// rounded away from zero: 0.125 to two decimals is 0.13, because 0.125 is
// exactly representable and lies exactly half-way.  The model's printed
// tables depend on this rule, so it is decided on the exact binary value and
// never on a shortened decimal approximation.
#pragma once

#include <string>

namespace shorvex::textio {

// |x| rounded: the digits (no leading zeros; "0" for zero) and the position
// of the decimal point counted from the left of the digits, so that
// |x| ~ 0.d1d2d3... x 10^point.
struct Decimal {
    bool negative = false;  // sign of x (x < 0)
    std::string digits;
    int point = 0;
    bool zero() const { return digits == "0"; }
};

// Rounded to `decimals` digits after the decimal point (decimals >= 0).
Decimal round_fixed(double x, int decimals);

// Rounded to `significant` significant digits (significant >= 1); for x = 0
// the digits are "0" and point 1.
Decimal round_significant(double x, int significant);

}  // namespace shorvex::textio
