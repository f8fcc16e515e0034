/*
 * Tests list-directed output: a ListWriter, or the temporary that list(sink) returns, takes texts,
 * integers, logicals and reals through operator<< and hands finished lines to a CaptureSink as
 * records. Each line starts with one blank. Texts go in back to back, and numbers take fixed-width
 * fields from list_field. An item that would pass 80 columns starts a new line and is never split.
 * The tests expect a line to reach the sink when its writer is destroyed, and never when that
 * destruction happens while an exception unwinds.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/capture.hpp"
#include "textio/listout.hpp"

namespace shorvex::textio {
namespace {

using shorvex::testing::CaptureSink;

// Each case writes through its own writer inside an inner block, because the expected lines are
// only in the sink once that block has closed and destroyed the writer.
TEST(ListOutput, TextLines) {
    struct Case {
        const char* what;
        std::vector<std::string> items;
        std::vector<std::string> lines;
    };
    // The leading blank plus b45 takes 46 columns, and s63 would bring the line to 109, so s63
    // goes whole to a second line of its own.
    const std::string b45(45, ' ');
    const std::string s63(63, '*');
    // t73 ends in 70 blanks, and the check at the end of this test expects all 74 columns (leading
    // blank plus 73) to survive, so trailing blanks are not trimmed.
    const std::string t73 = "abc" + std::string(70, ' ');
    const std::string long100(100, 'x');
    // The "empty write" case expects a writer that got no items to still put one empty record,
    // without even the leading blank.
    const std::vector<Case> cases = {
        {"one text", {"text"}, {" text"}},
        {"text with its own blank", {" Reading"}, {"  Reading"}},
        {"texts back to back", {"ab", "cd", " ef"}, {" abcd ef"}},
        {"empty write", {}, {""}},
        {"wrap keeps items whole", {b45, s63}, {" " + b45, " " + s63}},
        {"trailing blanks kept", {t73}, {" " + t73}},
        {"long item alone", {"a", long100, "b"}, {" a", " " + long100, " b"}},
    };
    for (const Case& c : cases) {
        CaptureSink out;
        {
            ListWriter w(out);
            for (const auto& it : c.items) w << it;
        }
        EXPECT_EQ(out.lines, c.lines) << c.what;
    }
    CaptureSink out;
    // The temporary from list() lives to the end of the full expression, so its line is in the
    // sink by the next statement.
    list(out) << t73;
    EXPECT_EQ(out.lines.at(0).size(), 74u);
}

TEST(ListOutput, NumberFields) {
    // Widths shown: 12 columns for int32 (a blank plus "-2147483648"), 7 for int16, 2 for a
    // logical written as T or F.
    EXPECT_EQ(list_field(std::int32_t{42}), "          42");
    EXPECT_EQ(list_field(std::int32_t{-2147483647 - 1}), " -2147483648");
    EXPECT_EQ(list_field(std::int16_t{-7}), "     -7");
    // A count of steps: as a 32-bit integer while it fits one, then in 21.
    EXPECT_EQ(list_field(std::int64_t{42}), "          42");
    EXPECT_EQ(list_field(std::int64_t{2147483647}), "  2147483647");
    // 2147483648 is one past the int32 maximum, so it takes the 21-column field that also holds
    // the int64 minimum with its sign.
    EXPECT_EQ(list_field(std::int64_t{2147483648}), "           2147483648");
    EXPECT_EQ(list_field(std::int64_t{-9223372036854775807 - 1}), " -9223372036854775808");
    EXPECT_EQ(list_field(true), " T");
    EXPECT_EQ(list_field(false), " F");
    struct R {
        float x;
        const char* text;
    };
    // Single-precision fields are 15 columns wide with nine significant digits. The cases show
    // fixed form from 0.1 up to 1e8, and for zero. They show exponent form for 1e9 and for
    // magnitudes below 0.1, such as -0.05.
    for (const R& r : std::vector<R>{{1.0f, "1.00000000"},
                                     {0.1f, "0.100000001"},
                                     {0.0f, "0.00000000"},
                                     {-123.456f, "-123.456001"},
                                     {1.0e8f, "100000000."},
                                     {1.0e9f, "1.00000000E+09"},
                                     {1.5e-5f, "1.49999996E-05"},
                                     {-0.05f, "-5.00000007E-02"}}) {
        const std::string f = list_field(r.x);
        EXPECT_EQ(f.size(), 15u) << r.text;
        // Compare only what follows the field's leading blanks, since the padding differs from
        // value to value.
        EXPECT_EQ(f.substr(f.find_first_not_of(' ')), r.text);
        // Nine digits are enough for strtof to give back exactly the same float.
        EXPECT_EQ(std::strtof(f.c_str(), nullptr), r.x) << "value read back";
    }
    // Double fields are 25 columns wide with 17 significant digits, which is enough for strtod to
    // give back the same value, as the checks on 0.1 and 0.3 show.
    const std::string d = list_field(0.1);
    EXPECT_EQ(d.size(), 25u);
    EXPECT_EQ(d.substr(d.find_first_not_of(' ')), "0.10000000000000001");
    EXPECT_EQ(std::strtod(d.c_str(), nullptr), 0.1);
    const std::string tiny = list_field(1.0e-300);
    EXPECT_EQ(tiny.size(), 25u);
    // A three-digit exponent still fits the 25 columns.
    EXPECT_EQ(tiny.substr(tiny.find_first_not_of(' ')), "1.0000000000000000E-300");
    EXPECT_EQ(std::strtod(list_field(0.3).c_str(), nullptr), 0.3);
}

TEST(ListOutput, NumbersAndTextsShareLines) {
    CaptureSink out;
    list(out) << " NWL =" << std::int32_t{12} << "records" << std::int32_t{3} << std::int32_t{4};
    ASSERT_EQ(out.lines.size(), 1u);
    // Texts follow each other with no separator, but here a blank stands between the field "
    // 12" and "records".
    EXPECT_EQ(out.lines[0], "  NWL =          12 records           3           4");

    CaptureSink wrapped;
    {
        ListWriter w(wrapped);
        for (int i = 0; i < 7; ++i) w << std::int32_t{i};
    }
    // Six 12-column fields fit after the leading blank (73 columns), the seventh wraps.
    ASSERT_EQ(wrapped.lines.size(), 2u);
    // 1 + 6 * 12 = 73 columns. A seventh field would reach 85, past 80, so it wraps.
    EXPECT_EQ(wrapped.lines[0].size(), 73u);
    // The wrapped line is the leading blank followed by the 12-column field: 13 characters.
    EXPECT_EQ(wrapped.lines[1], "            6");
}

// The items of a list-directed line, split on blanks.
std::vector<std::string> blank_split(const std::string& line) {
    std::vector<std::string> items;
    std::size_t at = 0;
    // Each pass finds the start of the next item. When the last item runs to the end of the line,
    // end is npos, so this search also returns npos and the loop stops.
    while ((at = line.find_first_not_of(' ', at)) != std::string::npos) {
        const std::size_t end = line.find(' ', at);
        items.push_back(line.substr(at, end == std::string::npos ? std::string::npos : end - at));
        at = end;
    }
    return items;
}

// A number that fills its field (a negative single-precision number in
// exponent form, 15 characters) stands one blank off an item before it that
// does not end in a blank, and only then: every other byte of the line is as
// the fields and texts give it.
TEST(ListOutput, EveryNumberStandsOffTheItemBefore) {
    // full has no blank of its own inside its field, so the writer must add one whenever the item
    // before it does not already end in a blank. narrow's field starts with its own blank.
    const float full = -2.16322150E-02f;  // "-2.16322150E-02", 15 characters
    const float narrow = 4.03225794E-02f; // " 4.03225794E-02"
    struct Case {
        const char* what;
        std::function<void(ListWriter&)> items;
        std::vector<std::string> lines;
    };
    // In "the blank counts" case, 1 + 63 + 1 + 15 = 80 fits exactly and the integer then wraps.
    // With 64 x's the added blank makes 81, so full wraps even though without the blank it would
    // fit in 80.
    const std::vector<Case> cases = {
        {"after an integer", [&](ListWriter& w) { w << std::int32_t{20100301} << narrow << full << 1.86903644E-02f; },
         {"     20100301 4.03225794E-02 -2.16322150E-02 1.86903644E-02"}},
        {"two full fields", [&](ListWriter& w) { w << full << full; }, {" -2.16322150E-02 -2.16322150E-02"}},
        {"first item: the leading blank is its blank", [&](ListWriter& w) { w << full; }, {" -2.16322150E-02"}},
        {"after a text", [&](ListWriter& w) { w << "ZZ =" << -5.00000007E-02f; }, {" ZZ = -5.00000007E-02"}},
        {"after a text that ends in a blank", [&](ListWriter& w) { w << "ZZ = " << full; }, {" ZZ = -2.16322150E-02"}},
        {"a narrower number keeps its field", [&](ListWriter& w) { w << "ZZ =" << narrow; }, {" ZZ = 4.03225794E-02"}},
        {"the blank counts in the 80 columns", [&](ListWriter& w) { w << std::string(63, 'x') << full << 1; },
         {" " + std::string(63, 'x') + " -2.16322150E-02", "            1"}},
        {"the blank can wrap a number that would have fitted",
         [&](ListWriter& w) { w << std::string(64, 'x') << full; }, {" " + std::string(64, 'x'), " -2.16322150E-02"}},
        {"a wrapped line starts with its one blank only",
         [&](ListWriter& w) { w << std::string(70, 'x') << full; }, {" " + std::string(70, 'x'), " -2.16322150E-02"}},
    };
    for (const Case& c : cases) {
        CaptureSink out;
        {
            ListWriter w(out);
            c.items(w);
        }
        EXPECT_EQ(out.lines, c.lines) << c.what;
    }
    // A record of the random-fill log splits on blanks into its four items.
    CaptureSink log;
    // The sum has a leading blank in its field. After blank_split, items[2] must read back as
    // exactly full, so no digit was lost to the added blank.
    list(log) << std::int32_t{20100301} << narrow << full << narrow + full;
    ASSERT_EQ(log.lines.size(), 1u);
    const std::vector<std::string> items = blank_split(log.lines[0]);
    ASSERT_EQ(items.size(), 4u) << log.lines[0];
    EXPECT_EQ(std::strtof(items[2].c_str(), nullptr), full);
}

// A statement that an exception leaves (a harness unwinding from a stop)
// writes nothing, so that a sink that throws cannot end the process.
TEST(ListOutput, AStatementLeftByAnExceptionWritesNothing) {
    // A sink whose every write throws, so any record written during unwinding would raise a second
    // exception out of the writer's destructor.
    struct Throwing final : Sink {
        void put_record(std::string_view) override { throw std::logic_error("written"); }
    };
    Throwing sink;
    // The runtime_error reaching EXPECT_THROW shows the writer put nothing while it was destroyed
    // during unwinding.
    EXPECT_THROW(
        {
            auto line = list(sink);
            line << "unfinished";
            throw std::runtime_error("unwinding");
        },
        std::runtime_error);
    // When the statement completes normally the line is written, and the sink's exception passes
    // out of the statement.
    EXPECT_THROW(list(sink) << "finished", std::logic_error);
}

}  // namespace
}  // namespace shorvex::textio
