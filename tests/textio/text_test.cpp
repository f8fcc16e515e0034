#include <gtest/gtest.h>

#include "textio/text.hpp"

namespace shorvex::textio {
namespace {

TEST(FixedText, AssignmentCutsOrPads) {
    FixedText<6> t("(ft)");
    EXPECT_EQ(t.view(), "(ft)  ");
    t = "abcdefgh";
    EXPECT_EQ(t.view(), "abcdef");
    EXPECT_EQ(FixedText<3>().view(), "   ");
}

TEST(FixedText, ComparisonIsPadded) {
    FixedText<15> key("SHORVEX");
    EXPECT_TRUE(key == "SHORVEX");
    EXPECT_TRUE(key == "SHORVEX   ");
    EXPECT_FALSE(key == " SHORVEX");
    EXPECT_TRUE(key == FixedText<7>("SHORVEX"));
    // Only code 32 is a blank: a tab is a character like any other.
    EXPECT_FALSE(key == "SHORVEX\t");
}

TEST(FixedText, TrimAndSubstring) {
    FixedText<10> t("a b\t ");
    EXPECT_EQ(t.trimmed(), "a b\t");
    EXPECT_EQ(t.sub(1, 3), "a b");
    EXPECT_EQ(t.sub(3, 3), "b");
    EXPECT_EQ(t.sub(4, 3), "");
    EXPECT_EQ(substring("abc", 2, 5), "bc  ");  // beyond the end reads as blanks
    EXPECT_TRUE(FixedText<4>("    ").blank());
}

}  // namespace
}  // namespace shorvex::textio
