// Legacy calibration sweep: segment bytes, opcode generation and packets.
#include <gtest/gtest.h>

#include "../diag/FamilyFixture.h"
#include "phonelib/ftm/DlixFtmApi.h"
#include "phonelib/ftm/LegacySweepRecord.h"

namespace {

using Bytes = std::vector<uint8_t>;

LegacySweepRecord Blank()
{
    LegacySweepRecord r{};
    r.paState = 255;
    r.txWaveform = 0xFF;
    return r;
}

TEST(LegacySweep, SegmentBytes)
{
    LegacySweepRecord r = Blank();
    r.opcode = 0x80;
    r.interval = 5;
    Bytes out;
    EXPECT_EQ(PackLegacySegment(r, 3, out), 0u);
    EXPECT_EQ(out, (Bytes{0, 0, 5, 0}));
    r.opcode = 0x88;
    r.subOpcode = 6;
    r.rxFlag = 0x04;
    out.clear();
    const uint32_t e = PackLegacySegment(r, 3, out);
    ASSERT_EQ(out.size(), 4u + 8u + 1u + 4u + 11u + 7u);
    EXPECT_EQ(out[12], 3);  // the option value
    EXPECT_EQ(Bytes(out.begin() + 17, out.begin() + 21), (Bytes{0, 0, 0, 2}));
    EXPECT_EQ(Bytes(out.begin() + 28, out.begin() + 32), (Bytes{0, 0, 0, 2}));
    EXPECT_EQ(e, 15u + 36u + 1u);
}

TEST(LegacySweep, SubBlocksFollowTheOpcodeBits)
{
    struct Case {
        uint16_t opcode;
        uint16_t headerOpcode;
        size_t size;
    };
    // 0x88 without a sub-opcode: header reduced to bit 3, Tx only. 0x68: Tx,
    // Rx and Rx with expected AGC (no HDET without bit 4). 0x10: bit 4 alone
    // adds nothing. 0x18: Tx then HDET.
    for (const Case& c : {Case{0x88, 0x08, 4 + 8}, Case{0x68, 0x68, 4 + 8 + 4 + 6}, Case{0x10, 0x10, 4},
                          Case{0x18, 0x18, 4 + 8 + 3}}) {
        LegacySweepRecord r = Blank();
        r.opcode = c.opcode;
        r.rgi = 0x5A;
        r.rxCalAction = 0x1234;
        r.expectedRxAgc = -2;
        Bytes out;
        PackLegacySegment(r, 3, out);
        ASSERT_EQ(out.size(), c.size) << c.opcode;
        EXPECT_EQ(out[0] | out[1] << 8, c.headerOpcode);
        if (c.opcode & 0x08)
            EXPECT_EQ(out[4 + 2], 0x5A);
        if (c.opcode == 0x68)
            EXPECT_EQ(Bytes(out.begin() + 16, out.end()), (Bytes{0x34, 0x12, 0, 0xFE, 0xFF, 0}));
    }
}

TEST(LegacySweep, OpcodeGeneration)
{
    LegacySweepRecord r = Blank();
    ASSERT_TRUE(GenerateLegacyOpcode(&r, true, false, false, false, -1));
    EXPECT_EQ(r.opcode, 1);
    r = Blank();
    r.paState = 3;
    r.hdetAverages = 2;
    ASSERT_TRUE(GenerateLegacyOpcode(&r, false, false, true, false, 17));
    EXPECT_EQ(r.opcode, 24 | 0x20 | 0x80);
    EXPECT_EQ(r.subOpcode, 24);
    r = Blank();
    ASSERT_TRUE(GenerateLegacyOpcode(&r, false, false, false, false, -1));
    EXPECT_EQ(r.opcode, 0);
}

class LegacySweepPackets : public family::PhoneFixture {};

TEST_F(LegacySweepPackets, CutAfterAFullPacketAndFlagsKept)
{
    // 1-segment records of 4 + 14 bytes: a packet closes once 3800 bytes are gathered.
    LegacySweepRecord r = Blank();
    r.opcode = 1;
    std::vector<LegacySweepRecord> records(213, r);
    ASSERT_EQ(DLIX_FTM_CFG_AND_EXEC_CAL_SWEEP(handle, records.data(), 213, 1, 1), 1);
    std::vector<Bytes> packets;
    for (const Bytes& q : phone.Requests())
        if (q.size() > 6 && q[4] == 0x60 && q[5] == 0x02)
            packets.push_back(q);
    ASSERT_EQ(packets.size(), 2u);
    // 211 x 18 = 3798 bytes is below 3800, so one more record goes in: 3816 bytes.
    EXPECT_EQ(packets[0][13] | (packets[0][14] << 8), 212);
    EXPECT_EQ(packets[0][12], 1);
    EXPECT_EQ(packets[1][10], 1);
    EXPECT_EQ(packets[1][12], 1);  // the option value, unchanged
}

} // namespace
