// Tagged message encoding: varints, tags, zig-zag values, arrays, nesting
// and the message head.
#include <gtest/gtest.h>

#include "phonelib/ftm/TaggedMessageWriter.h"

namespace {

using Bytes = std::vector<uint8_t>;

TEST(TaggedMessageWriter, VarintsContinueFrom127)
{
    struct Case {
        uint64_t value;
        Bytes bytes;
    };
    for (const Case& c : {Case{0, {0}}, Case{126, {126}}, Case{127, {0xFF, 0x00}}, Case{128, {0x80, 0x01}},
                          Case{300, {0xAC, 0x02}}, Case{16383, {0xFF, 0xFF, 0x00}}}) {
        Bytes out;
        TaggedMessageWriter::AppendVarint(out, c.value);
        EXPECT_EQ(out, c.bytes) << c.value;
    }
}

TEST(TaggedMessageWriter, ScalarsZigZagAndFieldLimit)
{
    TaggedMessageWriter w;
    EXPECT_EQ(w.WriteUint8(1, 5), 0);
    EXPECT_EQ(w.WriteSint16(2, -1), 0);
    EXPECT_EQ(w.WriteSint16(3, 1), 0);
    EXPECT_EQ(w.WriteSint16(4, -32768), 0);
    EXPECT_EQ(w.Bytes(), (Bytes{0x08, 5, 0x10, 1, 0x18, 2, 0x20, 0xFF, 0xFF, 0x03}));
    EXPECT_EQ(w.WriteUint32(0x20000000, 1), TaggedMessageWriter::kFieldNumberTooLarge);
}

TEST(TaggedMessageWriter, ArraysNestingAndMessageHead)
{
    TaggedMessageWriter w;
    const uint16_t values[] = {1, 200};
    const int16_t signedValues[] = {-2};
    const int r = w.WriteMessage(
        65,
        [&](TaggedMessageWriter& m, const void*) {
            m.WriteUint16Array(1, values, 2);
            m.WriteSint16Array(2, signedValues, 1);
            m.WriteNested(3, [](TaggedMessageWriter& n, const void*) { return n.WriteUint8(1, 7); }, nullptr);
            return m.WriteRecordArray(4, 2, [](TaggedMessageWriter& n, size_t i) { return n.WriteUint8(1, static_cast<uint8_t>(i)); });
        },
        nullptr);
    ASSERT_EQ(r, 0);
    const Bytes body{0x0C, 4, 16, 1, 0xC8, 0x01,   // uint16 array: length 4, count 2 x 8, 1, 200
                     0x14, 2, 8, 3,                // sint16 array: -2 -> 3
                     0x1B, 2, 0x08, 7,             // nested message
                     0x24, 7, 19, 2, 0x08, 0, 2, 0x08, 1};  // record array: count 2 x 8 + 3, two records
    Bytes expected{90, 1, 65, static_cast<uint8_t>(body.size())};
    expected.insert(expected.end(), body.begin(), body.end());
    EXPECT_EQ(w.Bytes(), expected);
}

TEST(TaggedMessageWriter, FixedBufferFull)
{
    TaggedMessageWriter w(3);
    EXPECT_EQ(w.WriteUint8(1, 1), 0);
    EXPECT_EQ(w.WriteUint8(1, 1), TaggedMessageWriter::kFixedBufferFull);
    EXPECT_EQ(w.Length(), 2u);
}

TEST(TaggedMessageWriter, ShortFormsAndLimits)
{
    TaggedMessageWriter w;
    const uint8_t two[] = {1, 2};
    EXPECT_EQ(w.WriteBytes(0, two, 2), 0);
    EXPECT_EQ(w.WriteBytes(1, nullptr, 5), 0); // no elements: an empty array
    EXPECT_EQ(w.Bytes(), (Bytes{0x04, 3, 0x10, 1, 2, 0x0C, 1, 0}));
    // A count whose shifted header would not fit in 32 bits writes nothing.
    EXPECT_EQ(w.WriteRecordArray(2, 0x20000000, [](TaggedMessageWriter&, size_t) { return 0; }),
              TaggedMessageWriter::kFieldNumberTooLarge);
    EXPECT_EQ(w.Length(), 8u);

    TaggedMessageWriter frame;
    EXPECT_EQ(frame.WriteMessage(65, [](TaggedMessageWriter&, const void*) { return 0; }, nullptr), 0);
    EXPECT_EQ(frame.Bytes(), (Bytes{0x5A, 0x01, 0x41, 0x00}));
}

// A plain little-endian base-128 reader walks what the writer produced:
// the writer's 127 threshold is still read correctly.
TEST(TaggedMessageWriter, StandardBase128ReaderWalksTheFields)
{
    TaggedMessageWriter w;
    const uint16_t values[] = {127, 16383, 65535};
    ASSERT_EQ(w.WriteUint32(5, 0xFFFFFFFFu), 0);
    ASSERT_EQ(w.WriteUint16Array(9, values, 3), 0);
    ASSERT_EQ(w.WriteNested(1000, [](TaggedMessageWriter& n, const void*) { return n.WriteUint16(2, 127); }, nullptr), 0);
    const Bytes& b = w.Bytes();
    size_t at = 0;
    const auto read = [&]() {
        uint64_t v = 0;
        for (int shift = 0; at < b.size(); shift += 7) {
            const uint8_t byte = b[at++];
            v |= static_cast<uint64_t>(byte & 0x7F) << shift;
            if ((byte & 0x80) == 0)
                break;
        }
        return v;
    };
    EXPECT_EQ(read(), 5u * 8);
    EXPECT_EQ(read(), 0xFFFFFFFFu);
    EXPECT_EQ(read(), 9u * 8 + 4);
    const uint64_t arrayLength = read();
    const size_t arrayEnd = at + arrayLength;
    EXPECT_EQ(read(), 3u * 8);
    EXPECT_EQ(read(), 127u);
    EXPECT_EQ(read(), 16383u);
    EXPECT_EQ(read(), 65535u);
    EXPECT_EQ(at, arrayEnd);
    EXPECT_EQ(read(), 1000u * 8 + 3);
    EXPECT_EQ(read(), 3u);
    EXPECT_EQ(read(), 2u * 8);
    EXPECT_EQ(read(), 127u);
    EXPECT_EQ(at, b.size());
}

} // namespace
