#include "repository/TextHelpers.h"
#include "repository/TextTrim.h"

#include <gtest/gtest.h>

namespace {

using Strings = std::vector<std::string>;

TEST(KeyNormalForm, RemovesExactlySixWhitespaceBytesAndUppercasesAsciiLetters)
{
    struct Case { std::string in, out; };
    const Case cases[] = {
        {" call_processor1\tname ", "CALL_PROCESSOR1NAME"},
        {"GNB Test Box", "GNBTESTBOX"},
        {"a\rb\nc\fd\ve", "ABCDE"},
        {"   ", ""},
        {"", ""},
        {"x0123456789_-.", "X0123456789_-."},
        {std::string("\xC4\xD6\xE4\xF6", 4), std::string("\xC4\xD6\xE4\xF6", 4)},  // bytes >= 128 untouched
        {std::string("a\0b", 3), std::string("A\0B", 3)},                          // NUL is not whitespace
        {"\x1f\x7fz", "\x1f\x7fZ"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StripWhitespaceToUpper(c.in), c.out) << c.in;
}

TEST(TextHelpers, StripControlCharsKeepsTabLineFeedNulAndHighBytes)
{
    const std::string in("a\tb\nc\rd\x01\x1f" "e\0f\xC4", 13);
    EXPECT_EQ(StripControlChars(in), std::string("a\tb\ncde\0f\xC4", 10));
}

TEST(TextHelpers, GetFirstLineStopsAtLineFeedOnly)
{
    EXPECT_EQ(GetFirstLine("abc\r\ndef"), "abc\r");
    EXPECT_EQ(GetFirstLine("abc"), "abc");
    EXPECT_EQ(GetFirstLine("\nx"), "");
}

TEST(TextHelpers, SplitStringKeepsEmptyTokens)
{
    struct Case { std::string in; Strings out; };
    const Case cases[] = {
        {"a,b", {"a", "b"}},
        {"a,,b", {"a", "", "b"}},
        {",a", {"", "a"}},
        {"a,", {"a", ""}},
        {"abc", {"abc"}},
        {",", {"", ""}},
        {"", {}},
        {" a , b ", {" a ", " b "}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitString(c.in, ','), c.out) << c.in;
    EXPECT_EQ(SplitString(";", ';'), (Strings{"", ""}));
}

TEST(TextHelpers, SplitStringAtAnyEndsTokensAtAnyDelimiter)
{
    EXPECT_EQ(SplitStringAtAny("/a\\b", "\\/"), (Strings{"", "a", "b"}));
    EXPECT_EQ(SplitStringAtAny("a/b\\", "\\/"), (Strings{"a", "b", ""}));
    EXPECT_EQ(SplitStringAtAny("", "\\/"), Strings{});
}

TEST(TextHelpers, ParseIntListSkipsBadTokensButReadsTheRest)
{
    std::vector<int> v{99};
    EXPECT_FALSE(ParseIntList("1, 2,x,3", ',', v));
    EXPECT_EQ(v, (std::vector<int>{1, 2, 3}));

    EXPECT_TRUE(ParseIntList("", ',', v));
    EXPECT_TRUE(v.empty());

    EXPECT_TRUE(ParseIntList("12abc;-7;+4", ';', v));
    EXPECT_EQ(v, (std::vector<int>{12, -7, 4}));

    // Out of the 32-bit range, and an empty token: skipped.
    EXPECT_FALSE(ParseIntList("2147483647,2147483648,-2147483649,,-2147483648", ',', v));
    EXPECT_EQ(v, (std::vector<int>{2147483647, -2147483647 - 1}));
}

TEST(TextHelpers, ModuleFolderIsTheFolderOfTheRunningExecutable)
{
    const std::string folder = GetModuleFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_NE(folder.back(), '/');
    EXPECT_EQ(folder.front(), '/');
}

TEST(TextTrim, RemoveAllOccurrencesRepeatsUntilNoneIsLeft)
{
    struct Case { std::string text, pattern, out; };
    const Case cases[] = {
        {"a, b, c", ", ", "abc"},
        {"aabb", "ab", ""},
        {"aaabbb", "ab", ""},
        {"xabyabz", "ab", "xyz"},
        {"abc", "", "abc"},
        {"abc", "abcd", "abc"},
        {"\r\n\r\n", "\r\n", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RemoveAllOccurrences(c.text, c.pattern), c.out) << c.text << " / " << c.pattern;
}

TEST(TextTrim, TrimAfterLastQuoteAndLineFeed)
{
    EXPECT_EQ(TrimAfterLastQuote("\"abc\""), "\"abc\"");
    EXPECT_EQ(TrimAfterLastQuote("ab\"cd"), "ab\"");
    EXPECT_EQ(TrimAfterLastQuote("abc"), "");
    EXPECT_EQ(TrimAfterLastLineFeed("a\nb\nc"), "a\nb\n");
    EXPECT_EQ(TrimAfterLastLineFeed("abc"), "");
    EXPECT_EQ(TrimAfterLastLineFeed("abc\n"), "abc\n");
}

} // namespace
