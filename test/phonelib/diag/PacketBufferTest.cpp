// Diag packet buffer: fill patterns, push limits, reading from the end, and
// the small shared helpers.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "phonelib/diag/DiagPacketBuffer.h"

TEST(DiagPacketBuffer, ClearFillsBothAreas)
{
    auto b = std::make_unique<DiagPacketBuffer>();
    b->PushDword(0x12345678);
    b->Clear();
    for (uint8_t v : b->request)
        ASSERT_EQ(v, 0xAA);
    for (uint8_t v : b->response)
        ASSERT_EQ(v, 0xBB);
    EXPECT_EQ(b->requestLength, 0);
    EXPECT_EQ(b->responseLength, 8192);
    EXPECT_EQ(b->readCursor, 0);
}

TEST(DiagPacketBuffer, PushesStopAtTheLimitAndNeverExceed8191Bytes)
{
    auto b = std::make_unique<DiagPacketBuffer>();
    for (int i = 0; i < 8191; ++i)
        b->PushByte(i);
    EXPECT_EQ(b->PushByte(1), 8191);
    EXPECT_EQ(b->requestLength, 8191);

    struct Case {
        uint16_t startLength;
        int kind;  // 2 word, 4 dword, 8 qword, 0 bytes(5)
        uint16_t expected;
    };
    const Case cases[] = {
        {8189, 2, 8191}, {8190, 2, 8190}, {8187, 4, 8191}, {8188, 4, 8188},
        {8183, 8, 8191}, {8184, 8, 8184}, {8186, 0, 8191}, {8187, 0, 8187},
    };
    for (const Case& c : cases) {
        b->Clear();
        b->requestLength = c.startLength;
        const uint8_t five[5] = {1, 2, 3, 4, 5};
        switch (c.kind) {
        case 2: b->PushWord(0xBEEF); break;
        case 4: b->PushDword(0xDEADBEEF); break;
        case 8: b->PushQword(1, 2); break;
        default: b->PushBytes(five, 5); break;
        }
        EXPECT_EQ(b->requestLength, c.expected) << c.startLength << " kind " << c.kind;
    }
}

TEST(DiagPacketBuffer, PushesAreLittleEndian)
{
    auto b = std::make_unique<DiagPacketBuffer>();
    b->PushByte(0x1FF);
    b->PushWord(0x0102);
    b->PushDword(0x03040506);
    b->PushQword(0x0708090A, 0x0B0C0D0E);
    const std::vector<uint8_t> expected{0xFF, 0x02, 0x01, 0x06, 0x05, 0x04, 0x03, 0x0A, 0x09, 0x08, 0x07, 0x0E, 0x0D, 0x0C, 0x0B};
    EXPECT_EQ(std::vector<uint8_t>(b->request, b->request + b->requestLength), expected);
}

TEST(DiagPacketBuffer, PopsReadFromTheEndAndRestartAfterReachingTheStart)
{
    auto b = std::make_unique<DiagPacketBuffer>();
    const uint8_t resp[5] = {1, 2, 3, 4, 5};
    std::copy(resp, resp + 5, b->response);
    b->responseLength = 5;
    uint32_t d = 0;
    uint8_t x = 0;
    ASSERT_TRUE(b->PopDword(d));
    EXPECT_EQ(d, 0x05040302u);
    ASSERT_TRUE(b->PopByte(x));
    EXPECT_EQ(x, 1);
    // cursor back at 0: reading starts at the end again
    ASSERT_TRUE(b->PopByte(x));
    EXPECT_EQ(x, 5);

    b->Clear();
    b->response[0] = 0x42;
    b->responseLength = 1;
    uint16_t w = 0;
    EXPECT_FALSE(b->PopWord(w));
    ASSERT_TRUE(b->PopByte(x));
    EXPECT_EQ(x, 0x42);

    b->Clear();
    b->responseLength = 0;
    uint8_t bytes[2];
    EXPECT_FALSE(b->PopByte(x));
    EXPECT_FALSE(b->PopWord(w));
    EXPECT_FALSE(b->PopDword(d));
    EXPECT_FALSE(b->PopBytes(bytes, 2));
}

TEST(DiagPacketBuffer, HelpersFormatAndCompressionRoundTrips)
{
    EXPECT_EQ(StringPlusNumber("Item ", 7), "Item 7");
    EXPECT_EQ(StringPlusNumber("Item ", -12), "Item -12");
    EXPECT_EQ(StringPlusDouble("v=", 1.0 / 3.0), "v=0.333333");

    std::vector<uint8_t> source(4000);
    for (size_t i = 0; i < source.size(); ++i)
        source[i] = static_cast<uint8_t>(i % 17);
    std::vector<uint8_t> packed(5000);
    unsigned long packedLength = packed.size();
    ASSERT_EQ(TRUX_Compress(packed.data(), &packedLength, source.data(), source.size()), 0);
    EXPECT_LT(packedLength, source.size());
    std::vector<uint8_t> unpacked(4000);
    unsigned long unpackedLength = unpacked.size();
    ASSERT_EQ(TRUX_Uncompress(unpacked.data(), &unpackedLength, packed.data(), packedLength), 0);
    EXPECT_EQ(unpacked, source);
    // too small a destination gives zlib's buffer error
    unsigned long tiny = 10;
    EXPECT_NE(TRUX_Uncompress(unpacked.data(), &tiny, packed.data(), packedLength), 0);
}
