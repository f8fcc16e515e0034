/*
 * Checks the fixed-column output fields and the record builder against tables, against the C
 * library's printf rounding and against an exact decimal reference built from round_fixed, then
 * the input parsers for integer and logical fields. A field too narrow for its value prints as
 * asterisks, as does NaN. Fixed fields round the exact binary value with halves going away from
 * zero. The leading zero is dropped when only it keeps the number from fitting.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "tests/support/capture.hpp"
#include "textio/decimal.hpp"
#include "textio/fields.hpp"

namespace shorvex::textio {
namespace {

TEST(Fields, Table) {
    struct Case {
        std::string got;
        std::string want;
    };
    // Besides widths and rounding, the table pins the layout: field_f(7, 0, 123.4) shows that zero
    // decimals still print the point, and field_e(14, 4, 1.0e150) shows a three-digit exponent
    // taking the place of the E.
    const std::vector<Case> cases = {
        {field_i(8, 20240101), "20240101"},
        {field_i(4, 123456), "****"},
        {field_i(5, -12), "  -12"},
        {field_f(7, 2, 1234.567), "1234.57"},
        {field_f(7, 2, 12345.6), "*******"},
        {field_f(7, 0, 123.4), "   123."},
        {field_f(4, 3, 0.5), ".500"},
        {field_f(5, 3, 0.5), "0.500"},
        {field_f(5, 3, -0.5), "-.500"},
        {field_f(6, 2, 0.125), "  0.13"},
        {field_f(6, 2, -0.125), " -0.13"},
        {field_f(6, 2, -0.001), " -0.00"},
        {field_f(6, 2, 9.996), " 10.00"},
        {field_f(11, 3, 0.0), "      0.000"},
        {field_f(7, 2, 1.005), "   1.00"},  // 1.005 lies just below the half in binary
        {field_f(7, 2, static_cast<double>(0.135f)), "   0.14"},  // the float lies above the half
        {field_f(7, 2, static_cast<double>(0.145f)), "   0.14"},  // this one below it
        {field_f(3, 0, 2.5), " 3."},
        {field_f(3, 0, -2.5), "-3."},
        {field_f(7, 2, std::nan("")), "*******"},
        {field_e(14, 4, 123456.7), "    1.2346E+05"},
        {field_e(14, 4, 0.0), "    0.0000E+00"},
        {field_e(14, 4, -0.00012345), "   -1.2345E-04"},
        {field_e(14, 4, 9.99996), "    1.0000E+01"},
        {field_e(14, 4, 1.0e150), "    1.0000+150"},
        {field_a(6, "abc"), "   abc"},
        {field_a(2, "abc"), "ab"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

// Away from exact halves the rounding agrees with the C library's; where
// they differ the value must be an exact half, which the C library rounds
// to even and the model rounds away from zero.
TEST(Fields, RoundingDiffersFromLibraryOnlyOnExactHalves) {
    // A fixed seed keeps the 20000 values, and so any failure, the same on every run.
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> mag(-6.0, 6.0);
    int halves = 0;
    for (int n = 0; n < 20000; ++n) {
        double x = std::pow(10.0, mag(rng));
        // Every third value sits 0.0005 past a multiple of 0.001, close to a tie at three
        // decimals.
        if (n % 3 == 0) x = std::round(x * 1000.0) / 1000.0 + 0.0005;  // near-ties
        // Every fifth value is rounded to a multiple of 1/256, which makes exact binary halves
        // such as 0.125 at two decimals likely.
        if (n % 5 == 0) x = std::ldexp(std::round(std::ldexp(x, 8)), -8);  // exact binary fractions
        if (x == 0.0) continue;
        if (n % 2 == 0) x = -x;
        const int d = static_cast<int>(rng() % 6);
        char lib[128];
        std::snprintf(lib, sizeof lib, "%.*f", d, x);
        std::string ours = field_f(40, d, x);
        // The padding is stripped for the comparison. Forty columns are wide enough that no value
        // here overflows or loses its leading zero.
        ours = ours.substr(ours.find_first_not_of(' '));
        std::string libs = lib;
        if (libs.rfind("-0.", 0) == 0 || libs.rfind("0.", 0) == 0) {
            // the library never drops the leading zero; neither do we in 40 columns
        }
        // The field always ends in a point even with no decimals, as " 3." in the table, so the
        // library text gets one appended.
        if (d == 0) libs += '.';
        if (ours != libs) {
            char exact[1200];
            // Printed with 1000 decimals a double is exact, so the digits past the d-th show
            // whether x was an exact half: a 5 followed by zeros only. For 0.125 with d 2 the tail
            // is "5000...".
            std::snprintf(exact, sizeof exact, "%.1000f", std::fabs(x));
            std::string e = exact;
            const std::string tail = e.substr(e.find('.') + 1 + static_cast<std::size_t>(d));
            EXPECT_EQ(tail[0], '5') << x << " d=" << d << " ours " << ours << " lib " << libs;
            EXPECT_EQ(tail.find_first_not_of('0', 1), std::string::npos) << x;
            ++halves;
        }
    }
    // At least one disagreement must have occurred, so the exact-half construction really did
    // reach ties.
    EXPECT_GT(halves, 0);
}

// The fixed-point field from the exact decimal expansion of the value: the
// reference the field is checked against.
std::string exact_field_f(int w, int d, double v) {
    // Builds the expected text from the digit string, the point position and the sign of r. For
    // digits "123457" with point 4 and d 2, total is 6, giving integer part "1234" and fraction
    // "57".
    const Decimal r = round_fixed(v, d);
    std::string digits = r.digits;
    std::string int_part, frac;
    if (r.zero()) {
        int_part = "0";
        frac.assign(static_cast<std::size_t>(d), '0');
    } else {
        const int total = r.point + d;
        // Padding with zeros to point + d digits restores trailing zeros absent from the digits.
        // Digits "13" with point -1 and d 3 give total 2, and the fraction becomes "0" + "13" =
        // "013".
        digits.resize(static_cast<std::size_t>(std::max(total, 0)), '0');
        if (r.point > 0) {
            int_part = digits.substr(0, static_cast<std::size_t>(r.point));
            frac = digits.substr(static_cast<std::size_t>(r.point));
        } else {
            int_part = "0";
            frac = std::string(static_cast<std::size_t>(-r.point), '0') + digits;
        }
    }
    const std::string sign = r.negative ? "-" : "";
    std::string t = sign + int_part + "." + frac;
    // Only when the leading zero alone makes the text one column too wide is it dropped: "0.500"
    // in four columns becomes ".500". With no decimals the zero stays, since "." alone would be no
    // number.
    if (static_cast<int>(t.size()) == w + 1 && int_part == "0" && d > 0) t = sign + "." + frac;
    if (static_cast<int>(t.size()) > w) return std::string(static_cast<std::size_t>(w), '*');
    return std::string(static_cast<std::size_t>(w) - t.size(), ' ') + t;
}

// Random values, exact halves at every number of decimals, values one unit
// beside them, and fields of every width that matters.
TEST(Fields, FixedFieldEqualsTheExactRounding) {
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> mantissa(-1.0, 1.0);
    std::uniform_int_distribution<int> exponent(-12, 12);
    std::uniform_int_distribution<int> decimals(0, 6);
    std::uniform_int_distribution<int> width(3, 16);
    for (int n = 0; n < 200000; ++n) {
        const int d = decimals(rng);
        const int w = width(rng);
        double v = mantissa(rng) * std::pow(10.0, exponent(rng));
        // Case 1 puts v on a half at d decimals, exact whenever the division is. Case 2 steps one
        // unit toward zero from a random value. Case 3 builds multiples of a power-of-two
        // fraction, exact in binary and often exact halves.
        if (n % 4 == 1) v = (std::floor(v * std::pow(10.0, d)) + 0.5) / std::pow(10.0, d);  // often an exact half
        if (n % 4 == 2) v = std::nextafter(v, 0.0);
        if (n % 4 == 3) v = std::ldexp(std::floor(mantissa(rng) * 4096.0), -decimals(rng) - 3);  // exact halves
        // ASSERT stops at the first mismatch, so 200000 cases cannot flood the output.
        ASSERT_EQ(field_f(w, d, v), exact_field_f(w, d, v)) << "w " << w << " d " << d << " v " << v;
    }
}

// Values 0.5 to 11.5 in seven-column fields, ten to a line, give two full lines of 70 characters
// and a third holding items 21 to 23. The callback's index starts at 1, hence v[i - 1].
TEST(Fields, TableOfTenPerLine) {
    testing::CaptureSink out;
    std::vector<float> v(23);
    for (int i = 0; i < 23; ++i) v[static_cast<std::size_t>(i)] = static_cast<float>(i + 1) * 0.5f;
    write_table(out, 23, 10, [&](int i) { return field_f(7, 2, v[static_cast<std::size_t>(i - 1)]); });
    ASSERT_EQ(out.lines.size(), 3u);
    EXPECT_EQ(out.lines[0].size(), 70u);
    EXPECT_EQ(out.lines[1].size(), 70u);
    EXPECT_EQ(out.lines[2], "  10.50  11.00  11.50");
    EXPECT_EQ(out.lines[0].substr(0, 14), "   0.50   1.00");

    testing::CaptureSink none;
    // A count of zero writes no line at all, not even an empty one.
    write_table(none, 0, 10, [](int) { return std::string("x"); });
    EXPECT_TRUE(none.lines.empty());
}

TEST(Fields, RecordBuilder) {
    testing::CaptureSink out;
    Record r;
    // Each call appends to the record. The second line starting with the date shows that write_to
    // leaves the record empty for the next one.
    r.x(1).a("CALCULATED TOTAL VOLUMETRIC CHANGE = ").e(14, 4, 1234.5).a(" (M3)");
    r.write_to(out);
    r.i(8, 20000101).x(1).f(10, 4, 1.0).f(10, 4, -2.5).a(4, "ab");
    r.write_to(out);
    EXPECT_EQ(out.lines.at(0), " CALCULATED TOTAL VOLUMETRIC CHANGE =     1.2345E+03 (M3)");
    EXPECT_EQ(out.lines.at(1), "20000101     1.0000   -2.5000  ab");
}

}  // namespace
}  // namespace shorvex::textio

namespace shorvex::textio {
namespace {

TEST(InputFields, IntegerAndLogical) {
    struct IntCase {
        const char* field;
        bool ok;
        std::int32_t value;
    };
    // Blanks inside an integer field are skipped, so "2000 010" reads 2000010, and an all-blank
    // field reads 0. Decimals, a sign after a digit and trailing letters are refused.
    for (const IntCase& c : {IntCase{"20000101", true, 20000101}, IntCase{"2000 010", true, 2000010},
                             IntCase{"  -12   ", true, -12}, IntCase{"+7", true, 7}, IntCase{"        ", true, 0},
                             IntCase{"2 per da", false, 0}, IntCase{"6.0", false, 0}, IntCase{"1-2", false, 0},
                             IntCase{"12abc", false, 0}}) {
        // A refused field must leave the value unchanged, which the -99 start makes visible.
        std::int32_t v = -99;
        EXPECT_EQ(read_field_i(c.field, v), c.ok) << c.field;
        EXPECT_EQ(v, c.ok ? c.value : -99) << c.field;
    }
    struct LogCase {
        const char* field;
        bool ok;
        bool value;
    };
    for (const LogCase& c : {LogCase{".FALSE.", true, false}, LogCase{"F", true, false}, LogCase{"true", true, true},
                             LogCase{"  .t", true, true}, LogCase{"no", false, false}, LogCase{"1", false, false}}) {
        // Starting from the opposite value makes a read that stores nothing detectable.
        bool v = !c.value;
        EXPECT_EQ(read_field_l(c.field, v), c.ok) << c.field;
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.field;
        }
    }
}

}  // namespace
}  // namespace shorvex::textio
