// Exact lengths of time: the decimal a single-precision length was written
// as, the one rule that reads every length against the configured step, and
// the questions of multiples decided on exact values.
#include "input/exact_hours.hpp"

#include <gtest/gtest.h>

#include <string>

#include "input/calendar.hpp"
#include "tests/support/child.hpp"

namespace shorvex {
namespace {

TEST(ExactHours, ALengthIsTheDecimalItWasWrittenAs) {
    const std::pair<r32, Hours> rows[] = {
        {3.6f, Hours::ratio(18, 5)},
        {0.1f, Hours::ratio(1, 10)},
        {1.0e-4f, Hours::ratio(1, 10000)},
        {2.3333333f, Hours::ratio(23333333, 10000000)},
        {8760.0f, Hours::whole(8760)},
        {1.0e30f, Hours::ratio(static_cast<i128>(1000000000000000LL) * 1000000000000000LL, 1)},
        {0.0f, Hours{}},
    };
    for (const auto& [single, exact] : rows) EXPECT_EQ(Hours::decimal(single), exact) << single;
    // Twenty steps of 3.6 hours are three days, exactly.
    EXPECT_EQ(Hours::decimal(3.6f) * 20, Hours::whole(72));
    // A length too small or too large for any run still has a value.
    EXPECT_TRUE(Hours::decimal(1.0e-40f).positive());
    EXPECT_GT(Hours::decimal(3.0e38f), Hours::whole(1000000000));
}

// The configured step against the run: the simplest share of the run it
// divides within single precision (the fixed run's own test), else its
// decimal.  Every other length against the configured step: a whole share
// of any count, then a fraction p/q with q up to 100 (whole multiples
// included), then its shortest decimal.
TEST(ExactHours, EveryLengthIsReadByOneRule) {
    struct Row {
        const char* what;
        r32 dt;
        std::int64_t run;
        r32 length;
        Hours exact;
    };
    const auto hours = [](i32 from, i32 to) { return 24 * (calendar::day_number(to) - calendar::day_number(from)); };
    const Row rows[] = {
        {"DT itself, a third written to seven digits", 0.3333333f, 24, 0.3333333f, Hours::ratio(1, 3)},
        {"DT itself, to ten digits, over a year", 0.3333333333f, 8760, 0.3333333333f, Hours::ratio(1, 3)},
        {"DT that does not divide the run: its decimal", 0.123f, 24, 0.123f, Hours::ratio(123, 1000)},
        {"DT 13 over a day", 13.0f, 24, 13.0f, Hours::whole(13)},
        {"a whole multiple: DTSAVE 24", 0.3333333f, 24, 24.0f, Hours::whole(24)},
        {"a whole multiple of a repeating DT", 0.3333333333f, 24, 0.6666666667f, Hours::ratio(2, 3)},
        {"a whole multiple of a tiny DT", 1.0e-4f, 24, 24.0f, Hours::whole(24)},
        {"a whole share to eight digits", 0.5f, 24, 0.16666667f, Hours::ratio(1, 6)},
        {"a whole share to ten digits", 0.5f, 24, 0.1666666667f, Hours::ratio(1, 6)},
        {"seven digits single precision tells from the share", 0.5f, 24, 0.1666667f,
         Hours::ratio(1666667, 10000000)},
        {"a seventh of 13 hours", 13.0f, 24, 1.857142857f, Hours::ratio(13, 7)},
        {"two ninths of an hour", 1.0f, 24, 0.2222222222f, Hours::ratio(2, 9)},
        {"a halving of a third", 0.3333333333f, 24, 0.3333333333f / 64.0f, Hours::ratio(1, 192)},
        {"a third halved seven times, a share past a hundredth", 0.3333333f, 24, 0.3333333f / 128.0f,
         Hours::ratio(1, 384)},
        {"two elevenths of an hour", 1.0f, 24, 0.18181818f, Hours::ratio(2, 11)},
        {"a decimal near 10/101, whose q passes 100", 1.0f, 24, 0.0990099f, Hours::ratio(990099, 10000000)},
        {"a decimal of its own", 1.0f, 24, 0.123f, Hours::ratio(123, 1000)},
        {"more digits than single precision keeps: the shortest decimal", 0.7f, 168, 0.0205078125f,
         Hours::ratio(20507812, 1000000000)},
        // Over a long run several step counts pass the test of single
        // precision: DT is the simplest share, on which midnights fall.
        {"DT a seventh over the century from 1900", 0.14285714f, hours(19000101, 20000101), 0.14285714f,
         Hours::ratio(1, 7)},
        {"DT a third from 1810 to 18 February 2000", 0.3333333f, hours(18100101, 20000218), 0.3333333f,
         Hours::ratio(1, 3)},
        {"DT a third from the year 1 to 9999", 0.3333333f, hours(10101, 99991231), 0.3333333f, Hours::ratio(1, 3)},
        {"DT 0.1 from the year 1 to 9999", 0.1f, hours(10101, 99991231), 0.1f, Hours::ratio(1, 10)},
        {"DT 0.14285714 from the year 1 to 9999", 0.14285714f, hours(10101, 99991231), 0.14285714f,
         Hours::ratio(1, 7)},
        {"DT 0.04166667 over 262,111 days", 0.04166667f, 24 * 262111, 0.04166667f, Hours::ratio(1, 24)},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        const Hours run = Hours::whole(r.run);
        set_time_base(run, configured_step(r.dt, run));
        EXPECT_EQ(read_length(r.length), r.exact);
    }
}

// "Divides" and "multiple of" on exact lengths: a tiny step divides a day
// and a 3-hour record interval; a third of half an hour divides 3 hours.
TEST(ExactHours, MultiplesAreDecidedOnExactLengths) {
    struct Row {
        r32 dt;
        r32 interval, step;
        bool multiple;
    };
    const Row rows[] = {
        {1.0e-4f, 24.0f, 1.0e-4f, true},    {1.0e-4f, 3.0f, 1.0e-4f, true},
        {0.5f, 3.0f, 0.1666666667f, true},  {0.5f, 3.0f, 0.1666667f, false},
        {0.3333333f, 0.6666666667f, 0.3333333f, true}, {0.5f, 0.75f, 0.5f, false},
        {3.0f, 3.0f, 3.0f, true},           {3.0f, 2.0f, 3.0f, false},
        {0.1f, 3.0f, 0.1f, true},           {0.7f, 3.0f, 0.7f, false},
    };
    for (const Row& r : rows) {
        const Hours run = Hours::whole(24);
        set_time_base(run, configured_step(r.dt, run));
        EXPECT_EQ(multiple_of(r.interval, r.step), r.multiple) << r.interval << " of " << r.step;
    }
}

// Values whose cross products pass 128 bits are ordered exactly, as == sees
// them: 1 + 1e-30 and 1 + 1/(1e30 + 1) hours are two lengths, the first the
// longer.  A length that cannot be held exactly stops the run rather than
// be rounded.
TEST(ExactHours, EveryValueIsOrderedExactly) {
    const i128 big = static_cast<i128>(1000000000000000LL) * 1000000000000000LL;
    const i128 two63 = static_cast<i128>(1) << 63;
    const i128 two64 = static_cast<i128>(1) << 64;
    struct Row {
        Hours a, b;
        std::strong_ordering order;
    };
    const Row rows[] = {
        {Hours::ratio(big + 1, big), Hours::ratio(big + 2, big + 1), std::strong_ordering::greater},
        {Hours::ratio(-(big + 1), big), Hours::ratio(-(big + 2), big + 1), std::strong_ordering::less},
        {Hours::ratio(7 * big + 1, 7 * big), Hours::ratio(big + 2, big + 1), std::strong_ordering::less},
        {Hours::ratio(big * 100 + 3, big - 1), Hours::ratio(big * 100 + 3, big - 1), std::strong_ordering::equal},
        {Hours::ratio(big * 100, big + 1), Hours::ratio(big * 99, big - 7), std::strong_ordering::greater},
        {Hours::ratio(-1, big), Hours::ratio(1, big + 1), std::strong_ordering::less},
        // 1 + 1/1e30 against 1 + 1/(1e30 + 1/3): the first's continued
        // fraction ends where the second's goes on, and it is the longer.
        {Hours::ratio(big + 1, big), Hours::ratio(3 * big + 4, 3 * big + 1), std::strong_ordering::greater},
        // Between 2^63 and 2^64, where cross products pass 128 bits: about 2
        // against about a half.
        {Hours::ratio(two64 - 1, two63 + 5), Hours::ratio(two63 + 3, two64 - 1), std::strong_ordering::greater},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(r.a <=> r.b, r.order) << r.a.value() << " against " << r.b.value();
        EXPECT_EQ(r.b <=> r.a, 0 <=> r.order);
        EXPECT_EQ((r.a <=> r.b) == 0, r.a == r.b);
    }
    EXPECT_EXIT(static_cast<void>(Hours::ratio(1, big) + Hours::ratio(1, big + 1)), ::testing::ExitedWithCode(1),
                "");
}

// The stop names the length that could not be held by its size, which a
// difference has whichever way it is taken: 1e-30 hours less a third of 1e30
// (on their common denominator, 3e30, the numerator 3 - 1e60 passes 128
// bits) is about 3.33e29 hours.
TEST(ExactHours, ALengthThatCannotBeHeldIsNamedByItsSize) {
    const i128 big = static_cast<i128>(1000000000000000LL) * 1000000000000000LL;
    const testing::ChildResult r =
        testing::run_in_child([&] { static_cast<void>(Hours::ratio(1, big) - Hours::ratio(big, 3)); });
    EXPECT_EQ(r.exit_code, 1);
    const std::string about = "A LENGTH OF TIME OF THE RUN, ABOUT ";
    const std::size_t at = r.out.find(about);
    ASSERT_NE(at, std::string::npos) << r.out;
    EXPECT_NEAR(std::stod(r.out.substr(at + about.size(), 30)), 1.0e30 / 3.0, 1.0e15) << r.out;
}

}  // namespace
}  // namespace shorvex
