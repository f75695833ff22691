#include "platform/Codepage.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::Cp1252ToUtf8;
using platform::Utf8ToCp1252;

TEST(Codepage, HighBytesFollowTheWindows1252Table)
{
    struct {
        unsigned char byte;
        const char* utf8;
    } cases[] = {
        {0x80, "\u20ac"}, {0x82, "\u201a"}, {0x83, "\u0192"}, {0x84, "\u201e"}, {0x85, "\u2026"},
        {0x86, "\u2020"}, {0x87, "\u2021"}, {0x88, "\u02c6"}, {0x89, "\u2030"}, {0x8A, "\u0160"},
        {0x8B, "\u2039"}, {0x8C, "\u0152"}, {0x8E, "\u017d"}, {0x91, "\u2018"}, {0x92, "\u2019"},
        {0x93, "\u201c"}, {0x94, "\u201d"}, {0x95, "\u2022"}, {0x96, "\u2013"}, {0x97, "\u2014"},
        {0x98, "\u02dc"}, {0x99, "\u2122"}, {0x9A, "\u0161"}, {0x9B, "\u203a"}, {0x9C, "\u0153"},
        {0x9E, "\u017e"}, {0x9F, "\u0178"},
        // Undefined in Windows-1252: the same-numbered C1 code points.
        {0x81, "\xc2\x81"}, {0x8D, "\xc2\x8d"}, {0x8F, "\xc2\x8f"}, {0x90, "\xc2\x90"}, {0x9D, "\xc2\x9d"},
        // Latin-1 range.
        {0xA0, "\u00a0"}, {0xB0, "\u00b0"}, {0xB5, "\u00b5"}, {0xE9, "\u00e9"}, {0xFF, "\u00ff"},
        {'A', "A"},
    };
    for (const auto& c : cases) {
        std::string one(1, static_cast<char>(c.byte));
        EXPECT_EQ(Cp1252ToUtf8(one), c.utf8) << std::hex << int(c.byte);
        EXPECT_EQ(Utf8ToCp1252(c.utf8), one) << std::hex << int(c.byte);
    }
}

TEST(Codepage, EveryByteRoundTrips)
{
    std::string all;
    for (int b = 0; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    std::string utf8 = Cp1252ToUtf8(all);
    EXPECT_TRUE(platform::IsValidUtf8(utf8));
    EXPECT_EQ(Utf8ToCp1252(utf8), all);
    EXPECT_EQ(Cp1252ToUtf8("Temp \x80 5\xb0" "C \x93ok\x94"), "Temp \u20ac 5\u00b0C \u201cok\u201d");
}

TEST(Codepage, UnmappableAndInvalidBecomeQuestionMarks)
{
    struct {
        const char* utf8;
        const char* cp1252;
    } cases[] = {
        {"\u4e2d\u6587", "??"},               // no Windows-1252 byte
        {"\U0001F600!", "?!"},                // 4-byte sequence
        {"\xc2\x80", "?"},                    // U+0080 is not byte 0x80 (that is the euro sign)
        {"a\xff" "b", "a?b"},                 // never valid in UTF-8
        {"\x80" "x", "?x"},                   // stray continuation byte
        {"\xc0\xaf", "??"},                   // overlong '/'
        {"\xe0\x80\xaf", "???"},              // overlong, 3 bytes
        {"\xed\xa0\x80", "???"},              // surrogate
        {"\xf4\x90\x80\x80", "????"},         // above U+10FFFF
        {"\xe2\x82", "?"},                    // truncated euro sign at the end
        {"\xe2\x82" "A", "?A"},               // truncated, then a letter
        {"caf\xc3\xa9", "caf\xe9"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Utf8ToCp1252(c.utf8), c.cp1252) << c.utf8;
    EXPECT_FALSE(platform::IsValidUtf8("\xc0\xaf"));
    EXPECT_TRUE(platform::IsValidUtf8("\u20ac\U0001F600"));
}

} // namespace
