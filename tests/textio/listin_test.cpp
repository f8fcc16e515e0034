/*
 * Tests list-directed reading into typed items. read_text parses a string; read_file continues
 * through an opened unit's stream record by record; read_line_record takes exactly one non-blank
 * line per call. The _or_stop variants end the process with status 2 and a message naming the
 * file. Streams are opened by role and unit number with open_unit, fetched with unit and closed
 * with close_unit. ReadResult carries the status, the count of items filled and a detail text.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/child.hpp"
#include "tests/support/scratch.hpp"
#include "textio/listin.hpp"

namespace shorvex::textio {
namespace {

TEST(ListInput, IntegersNullsRepeatsAndSlash) {
    std::array<std::int32_t, 5> v{-1, -1, -1, -1, -1};
    // The empty value between the commas leaves v[2] untouched, and the slash ends the read, so 9
    // is never taken. Only the three values stored count in filled.
    ReadResult r = read_text("1, 2,,4 / 9", {std::span<std::int32_t>(v)});
    EXPECT_EQ(r.status, ReadStatus::Ok);
    EXPECT_EQ(r.filled, 3);
    EXPECT_EQ(v, (std::array<std::int32_t, 5>{1, 2, -1, 4, -1}));

    std::array<std::int32_t, 4> w{0, 0, 0, 0};
    // "3*7" repeats 7 for three items.
    r = read_text("3*7 8", {std::span<std::int32_t>(w)});
    EXPECT_EQ(r.status, ReadStatus::Ok);
    EXPECT_EQ(w, (std::array<std::int32_t, 4>{7, 7, 7, 8}));

    std::array<float, 3> f{5, 5, 5};
    // "2*" is a repeated null: two items keep their 5, and filled counts only the 1.5.
    r = read_text("2* 1.5", {std::span<float>(f)});
    EXPECT_EQ(r.status, ReadStatus::Ok);
    EXPECT_EQ(r.filled, 1);
    EXPECT_EQ(f, (std::array<float, 3>{5, 5, 1.5f}));

    std::int32_t a = 9, b = 9;
    r = read_text(",3", {a, b});
    EXPECT_EQ(a, 9);  // a leading comma is an empty first value
    EXPECT_EQ(b, 3);
}

TEST(ListInput, TypesAndErrors) {
    struct Case {
        const char* text;
        ReadStatus want;
    };
    std::int32_t i = 0;
    float x = 0;
    // An integer item refuses decimals, exponents, letters and values beyond 32 bits; empty text
    // yields End, not Error.
    for (const Case& c : {Case{"1.5", ReadStatus::Error}, Case{"12", ReadStatus::Ok}, Case{"+12", ReadStatus::Ok},
                          Case{"1e3", ReadStatus::Error}, Case{"abc", ReadStatus::Error},
                          Case{"99999999999", ReadStatus::Error}, Case{"", ReadStatus::End}}) {
        EXPECT_EQ(read_text(c.text, {i}).status, c.want) << c.text;
    }
    // A real item accepts an integer, a leading point and a D exponent. It refuses quoted text,
    // NaN, a lone sign and 1e99, which is beyond float range.
    for (const Case& c : {Case{"abc", ReadStatus::Error}, Case{"1.5", ReadStatus::Ok}, Case{"3", ReadStatus::Ok},
                          Case{".5e1", ReadStatus::Ok}, Case{"2.5D-1", ReadStatus::Ok},
                          Case{"'1.0'", ReadStatus::Error}, Case{"1e99", ReadStatus::Error},
                          Case{"nan", ReadStatus::Error}, Case{"-", ReadStatus::Error}}) {
        EXPECT_EQ(read_text(c.text, {x}).status, c.want) << c.text;
    }
    std::int16_t h = 0;
    EXPECT_EQ(read_text("2330", {h}).status, ReadStatus::Ok);
    EXPECT_EQ(h, 2330);
    // The range check follows the item's own type: 2330 fits int16_t, 40000 does not.
    EXPECT_EQ(read_text("40000", {h}).status, ReadStatus::Error);  // does not fit 16 bits

    bool l = false;
    for (auto [text, want, value] : {std::tuple{".TRUE.", ReadStatus::Ok, true}, std::tuple{"t", ReadStatus::Ok, true},
                                     std::tuple{"F", ReadStatus::Ok, false},
                                     std::tuple{"no", ReadStatus::Error, false}}) {
        // Starting from the opposite value proves that the read stored something.
        l = !value;
        EXPECT_EQ(read_text(text, {l}).status, want) << text;
        if (want == ReadStatus::Ok) {
            EXPECT_EQ(l, value) << text;
        }
    }
}

TEST(ListInput, PrecisionOfEachItem) {
    float f = 0;
    double d = 0;
    ASSERT_TRUE(read_text("0.1 0.1", {f, d}).ok());
    // Each item is converted at its own precision: the float nearest 0.1 is exactly this value,
    // while the double holds the double 0.1.
    EXPECT_EQ(static_cast<double>(f), 0.100000001490116119384765625);
    EXPECT_EQ(d, 0.1);
}

TEST(ListInput, TextsAndWords) {
    float h = 0;
    FixedText<20> name;
    std::string word;
    // Reading stops once the items are filled, so "remark" is ignored without error.
    ReadResult r = read_text("1.5 wave1.dat remark", {h, name});
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(h, 1.5f);
    EXPECT_EQ(name.trimmed(), "wave1.dat");

    // Double or single quotes allow blanks, and a doubled quote inside stands for one.
    r = read_text("\"my waves.dat\" 'it''s'", {name, word});
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(name.trimmed(), "my waves.dat");
    EXPECT_EQ(word, "it's");

    r = read_text("data/run 1/waves.dat,x", {word});  // slashes need no quotes
    // Unquoted, a blank or a comma ends a word.
    EXPECT_EQ(word, "data/run");
    r = read_text("/abs/path.dat", {word});
    EXPECT_EQ(word, "/abs/path.dat");

    FixedText<4> short_text;
    // Text longer than a FixedText is cut to its size, and the read still succeeds.
    ASSERT_TRUE(read_text("abcdef", {short_text}).ok());
    EXPECT_EQ(short_text.view(), "abcd");
}

TEST(ListInput, TooFewValuesKeepWhatWasRead) {
    std::int32_t a = 0, b = 0, c = -5;
    // Running out of text gives End, while the values already read stay stored and c keeps its -5.
    const ReadResult r = read_text("4 5", {a, b, c});
    EXPECT_EQ(r.status, ReadStatus::End);
    EXPECT_EQ(r.filled, 2);
    EXPECT_EQ(a, 4);
    EXPECT_EQ(b, 5);
    EXPECT_EQ(c, -5);
}

TEST(ListInput, FileReadsRecordByRecord) {
    // Both line-end kinds must give the same records.
    for (const char* eol : {"\n", "\r\n"}) {
        testing::ScratchDir dir;
        const std::string e = eol;
        dir.write("waves.dat", "1 2" + e + "3 4 99" + e + e + "5 6" + e + "7");
        ASSERT_TRUE(open_unit(Role::WaveDated, 201, "waves.dat"));
        Stream& s = *unit(Role::WaveDated, 201);
        std::int32_t a = 0, b = 0, c = 0;
        // read_file continues into the next record until all items are filled, then drops the rest
        // of the last record it touched; the empty line is passed over.
        EXPECT_TRUE(read_file(s, {a, b, c}).ok());  // spans two records
        EXPECT_EQ(c, 3);
        EXPECT_TRUE(read_file(s, {a}).ok());  // the rest of "3 4 99" was skipped
        EXPECT_EQ(a, 5);
        EXPECT_TRUE(read_file(s, {a}).ok());  // a last line without a line end counts
        EXPECT_EQ(a, 7);
        // Nothing follows "7", so the next read reports End.
        EXPECT_EQ(read_file(s, {a}).status, ReadStatus::End);
        close_unit(Role::WaveDated, 201);
    }
}

// A record a line: the values of one line that holds more than blanks, never
// completed from the next line; the rest of the line is skipped.
TEST(ListInput, ALineRecordStandsOnItsLine) {
    struct Read {
        ReadStatus status;
        // a, b and c are set to -1 once per row and carry over between reads, so untouched items
        // show the previous read's values.
        std::array<std::int32_t, 3> values;  // after the read, each item starting at -1 before the first
        // line_number() after the read: lines consumed, including the blank ones skipped.
        long line;                           // the line of the file the read reached
        std::string detail = "";
    };
    struct Row {
        const char* what;
        std::string data;
        std::vector<Read> reads;  // in turn, until the end
    };
    using enum ReadStatus;
    // A Short or Error read consumes its line, so the next read goes on with the following one. An
    // Error stores the values before the fault and none after, as {1, -1, -1} for "1 x 3".
    const Row rows[] = {
        {"a line short of a value, then a whole one", "1 2 3\n4 5\n6 7 8\n",
         {{Ok, {1, 2, 3}, 1}, {Short, {4, 5, 3}, 2, "the record holds 2 of its 3 values"}, {Ok, {6, 7, 8}, 3},
          {End, {6, 7, 8}, 3}}},
        {"a slash ends the record, the rest keep their values", "1 2 3\n4 /\n5 , 6 /\n",
         {{Ok, {1, 2, 3}, 1}, {Ok, {4, 2, 3}, 2}, {Ok, {5, 6, 3}, 3}, {End, {5, 6, 3}, 3}}},
        // Only a slash ends a record early: an empty value, or a null repeat,
        // would keep a value of the record before in silence.
        {"an empty value or a null repeat is refused naming the value", "1 2 3\n4,,6\n2*\n7 8 1*\n, 9 9\n5 6 7\n",
         {{Ok, {1, 2, 3}, 1},
          {Error, {4, 2, 3}, 2, "the record leaves value 2 of its 3 empty (a slash, not an empty value, ends a record early)"},
          {Error, {4, 2, 3}, 3, "the record leaves value 1 of its 3 empty (a slash, not an empty value, ends a record early)"},
          {Error, {7, 8, 3}, 4, "the record leaves value 3 of its 3 empty (a slash, not an empty value, ends a record early)"},
          {Error, {7, 8, 3}, 5, "the record leaves value 1 of its 3 empty (a slash, not an empty value, ends a record early)"},
          {Ok, {5, 6, 7}, 6}}},
        {"lines of blanks only are no records", "\n \t \n1 2 3\n\n\n4 5 6\n  \n",
         {{Ok, {1, 2, 3}, 3}, {Ok, {4, 5, 6}, 6}, {End, {4, 5, 6}, 7}}},
        {"values after the record are skipped", "1 2 3 99 98\n4 5 6\n",
         {{Ok, {1, 2, 3}, 1}, {Ok, {4, 5, 6}, 2}, {End, {4, 5, 6}, 2}}},
        {"a last line without a line end", "1 2 3\n4 5 6",
         {{Ok, {1, 2, 3}, 1}, {Ok, {4, 5, 6}, 2}, {End, {4, 5, 6}, 2}}},
        {"a short last line without a line end", "1 2 3\n4 5",
         {{Ok, {1, 2, 3}, 1}, {Short, {4, 5, 3}, 2, "the record holds 2 of its 3 values"}, {End, {4, 5, 3}, 2}}},
        {"CR LF line ends", "1 2 3\r\n\r\n4\r\n5 6 7\r\n",
         {{Ok, {1, 2, 3}, 1}, {Short, {4, 2, 3}, 3, "the record holds 1 of its 3 values"}, {Ok, {5, 6, 7}, 4},
          {End, {5, 6, 7}, 4}}},
        {"a value that does not fit", "1 x 3\n4 5 6\n",
         {{Error, {1, -1, -1}, 1, "not an integer: \"x\""}, {Ok, {4, 5, 6}, 2}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Each row gets its own folder and reopens unit 3, which was closed at the end of the row
        // before.
        testing::ScratchDir dir;
        dir.write("levels.dat", row.data);
        ASSERT_TRUE(open_unit(Role::WaterLevel, 3, "levels.dat"));
        Stream& s = *unit(Role::WaterLevel, 3);
        std::int32_t a = -1, b = -1, c = -1;
        for (const Read& want : row.reads) {
            const ReadResult r = read_line_record(s, {a, b, c});
            EXPECT_EQ(r.status, want.status);
            EXPECT_EQ((std::array<std::int32_t, 3>{a, b, c}), want.values);
            EXPECT_EQ(s.line_number(), want.line);
            EXPECT_EQ(r.detail, want.detail);
        }
        close_unit(Role::WaterLevel, 3);
    }
}

TEST(ListInput, UncheckedReadStopsNamingTheFile) {
    testing::ScratchDir dir;
    dir.write("wave1.wav", "20000101 0 1.0 8.0\n");
    // These calls end the process, so they run in a child. The child inherits the scratch folder
    // as its current directory, which lets the bare file names resolve.
    const auto r = testing::run_in_child([] {
        open_unit(Role::WaveDated, 201, "wave1.wav");
        std::int32_t date = 0;
        std::int16_t time = 0;
        float h = 0, t = 0, z = 0;
        // The record holds four values for five items, and read_file_or_stop looks for the fifth
        // in a record that does not exist, hence "end of file".
        read_file_or_stop(*unit(Role::WaveDated, 201), {date, time, h, t, z});
    });
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_EQ(r.out, " Cannot read file wave1.wav: end of file\n");

    // "2500x" is not an integer, so the read stops at the time item; only the start of the message
    // is pinned.
    dir.write("wave2.wav", "20000101 2500x 1.0 8.0 0\n");
    const auto bad = testing::run_in_child([] {
        open_unit(Role::WaveDated, 202, "wave2.wav");
        std::int32_t date = 0;
        std::int16_t time = 0;
        read_file_or_stop(*unit(Role::WaveDated, 202), {date, time});
    });
    EXPECT_EQ(bad.exit_code, 2);
    EXPECT_EQ(bad.out.rfind(" Cannot read file wave2.wav: ", 0), 0u) << bad.out;

    // A record a line: a short line is named; the end of the file is the end.
    const std::pair<std::string, std::string> lines[] = {
        {"20000101 0000 0.5\n20000101 0100\n20000101 0200 0.7\n",
         " Cannot read file levels.dat: line 2: the record holds 2 of its 3 values\n"},
        {"20000101 0000 0.5\n\n", " Cannot read file levels.dat: end of file\n"},
    };
    // A short line is reported with its line number. In the second file, after the first record
    // only a blank line remains, so the second read reports the end of the file without a line
    // number.
    for (const auto& [data, out] : lines) {
        dir.write("levels.dat", data);
        const auto line = testing::run_in_child([] {
            open_unit(Role::WaterLevel, 3, "levels.dat");
            std::int32_t date = 0;
            std::int16_t time = 0;
            float level = 0;
            // Three reads are attempted, and in both files the process stops at the second.
            for (int k = 0; k < 3; ++k) read_line_record_or_stop(*unit(Role::WaterLevel, 3), {date, time, level});
        });
        EXPECT_EQ(line.exit_code, 2);
        EXPECT_EQ(line.out, out);
    }
}

}  // namespace
}  // namespace shorvex::textio
