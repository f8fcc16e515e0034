/*
 * Tests LHJUST, UPCASE and LOCASE, which change their string argument in place. Small wrappers
 * take a copy, apply the helper and return the changed string, so each expectation compares plain
 * values.
 */
#include <gtest/gtest.h>

#include <string>

#include "config/text_helpers.hpp"

namespace shorvex {
namespace {

std::string lhjust(std::string s) {
    LHJUST(s);
    return s;
}
std::string upcase(std::string s) {
    UPCASE(s);
    return s;
}
std::string locase(std::string s) {
    LOCASE(s);
    return s;
}

TEST(TextHelpers, LeftJustify) {
    // Left justifying keeps the length: the three leading spaces move behind the text.
    EXPECT_EQ(lhjust("   abc  "), "abc     ");
    EXPECT_EQ(lhjust("\t abc"), "\t abc");  // a tab ends the leading blanks
    EXPECT_EQ(lhjust("      "), "      ");
    EXPECT_EQ(lhjust("abc   "), "abc   ");
    EXPECT_EQ(lhjust(" "), " ");
    EXPECT_EQ(lhjust("  x"), "x  ");
    std::string long_value = std::string(10, ' ') + "value" + std::string(240, ' ');
    ASSERT_EQ(long_value.size(), 255u);
    // The string is 10 + 5 + 240 = 255 characters; justifying moves the 10 leading spaces behind,
    // giving 5 letters and 250 spaces.
    EXPECT_EQ(lhjust(long_value), "value" + std::string(250, ' '));
}

TEST(TextHelpers, CaseChangesOnlyPlainLetters) {
    EXPECT_EQ(upcase("iDclosend 9"), "IDCLOSEND 9");
    EXPECT_EQ(locase("(FT)"), "(ft)");
    const std::string umlaut(1, static_cast<char>(228));
    // A single byte above the ASCII range must come back unchanged from both helpers.
    EXPECT_EQ(upcase(umlaut), umlaut);
    EXPECT_EQ(locase(umlaut), umlaut);
    // The characters next to the ASCII letter ranges stay as they are, so only A to Z and a to z
    // change case.
    EXPECT_EQ(upcase("a-z{}`@[]"), "A-Z{}`@[]");
    EXPECT_EQ(locase("A-Z{}`@[]"), "a-z{}`@[]");
}

}  // namespace
}  // namespace shorvex
