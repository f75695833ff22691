#include "logging/CPacketTranslator.h"

#include <gtest/gtest.h>

#include <vector>

using Bytes = std::vector<unsigned char>;
using Pairs = std::vector<std::pair<std::string, std::string>>;

namespace {
Bytes Build(CPacketTranslator& t, const char* text, int* size)
{
    unsigned char* p = t.BuildPacket(text, size);
    return p ? Bytes(p, p + *size) : Bytes();
}
} // namespace

TEST(CPacketTranslator, BuildPacket)
{
    struct Case {
        const char* text;
        Bytes bytes;  // empty: length 0 and null
    };
    const Case cases[] = {
        {"BYTE:75,BYTE:11,WORD:0,WORD:128,BYTE:0", {0x4B, 0x0B, 0x00, 0x00, 0x80, 0x00, 0x00}},
        {"byte : 1 , Word:300", {0x01, 0x2C, 0x01}},
        {"WORD:-1", {0xFF, 0xFF}},
        {"BYTE:256", {0x00}},
        {"BYTE:300", {0x2C}},
        {"QWORD:1", {1, 0, 0, 0, 0, 0, 0, 0}},
        {"LONGINT:-2", {0xFE, 0xFF, 0xFF, 0xFF}},
        {"DWORD:99999999999999999999999", {0xFF, 0xFF, 0xFF, 0xFF}},  // beyond 64 bits: all ones
        {"BOOLEAN:x,SHORTINT:7", {0x00, 0x07, 0x00}},                  // not a number: 0
        {"BYTE:1,", {}},
        {"BYTE:1,WORD", {}},
        {"", {}},
        {"NIBBLE:1", {}},
    };
    for (const Case& c : cases) {
        CPacketTranslator t;
        int size = -1;
        unsigned char* p = t.BuildPacket(c.text, &size);
        EXPECT_EQ(size, static_cast<int>(c.bytes.size())) << c.text;
        if (c.bytes.empty()) {
            EXPECT_EQ(p, nullptr) << c.text;
        } else {
            ASSERT_NE(p, nullptr) << c.text;
            EXPECT_EQ(Bytes(p, p + size), c.bytes) << c.text;
        }
    }
}

TEST(CPacketTranslator, KeepsTheLastTextAndReplacesThePacket)
{
    CPacketTranslator t;
    int size = 0;
    EXPECT_EQ(Build(t, "BYTE:1,WORD:2", &size), (Bytes{1, 2, 0}));
    EXPECT_EQ(t.lastText, "BYTE:1,WORD:2");
    EXPECT_EQ(t.types, (std::vector<std::string>{"BYTE", "WORD"}));
    EXPECT_EQ(t.values, (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(t.BuildPacket("BAD:1", &size), nullptr);
    EXPECT_EQ(size, 0);
    EXPECT_EQ(t.types.size(), 1u);
    CPacketTranslator hash('#', ':');
    EXPECT_EQ(Build(hash, "BYTE:75#BYTE:11#WORD:0#WORD:128#BYTE:0", &size), (Bytes{0x4B, 0x0B, 0, 0, 0x80, 0, 0}));
}

TEST(CPacketTranslator, ParsePacket)
{
    struct Case {
        const char* format;
        Bytes data;
        Pairs pairs;
    };
    const Case cases[] = {
        {"WORD:a,BYTE:b", {0x34, 0x12, 0xFF}, {{"a", "4660"}, {"b", "255"}}},
        {"WORD:a,junk,BYTE:b", {0x34, 0x12, 0xFF}, {{"a", "4660"}, {"b", "255"}}},
        {"word:a,BYTE:b", {0x34, 0x12}, {{"b", "52"}}},  // unknown type: skipped, offset unchanged
        {"WORD:", {0x01, 0x00}, {{"", "1"}}},
        {"WORD:a:b,BYTE:c", {0x05}, {{"c", "5"}}},  // three parts: skipped
        {"SHORTINT:s,LONGINT:l", {0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}, {{"s", "-2"}, {"l", "2147483647"}}},
        {"QWORD:q", {0, 0, 0, 0, 1, 0, 0, 0}, {{"q", "4294967296"}}},
        {"DWORD:a,BYTE:b", {1, 2, 3}, {}},           // the field does not fit: nothing read past the data
        {"BYTE:a,DWORD:b,BYTE:c", {9, 1, 2}, {{"a", "9"}}},
        {"", {1}, {}},
        {"BYTE:x,", {7}, {{"x", "7"}}},  // trailing separator: an empty last item, skipped
    };
    for (const Case& c : cases) {
        CPacketTranslator t;
        Pairs out = {{"old", "1"}};
        t.ParsePacket(c.format, c.data.data(), static_cast<int>(c.data.size()), out);
        EXPECT_EQ(out, c.pairs) << c.format;
    }
    CPacketTranslator hash('#', ':');
    Pairs a, b;
    const unsigned char data[] = {0x10, 0x00, 0x20};
    hash.ParsePacket("WORD:x#BYTE:y", data, 3, a);
    CPacketTranslator().ParsePacket("WORD:x,BYTE:y", data, 3, b);
    EXPECT_EQ(a, b);
    // No data at all: nothing decoded, nothing read.
    Pairs none;
    CPacketTranslator().ParsePacket("BYTE:a", nullptr, 4, none);
    EXPECT_TRUE(none.empty());
}
