// ESC segment bytes and generated opcodes.
#include <gtest/gtest.h>

#include "SweepRecords.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Pack(const ESCSweepRecord& r, uint32_t& e)
{
    Bytes out;
    std::string error;
    EXPECT_TRUE(PackEscSegment(r, out, e, error)) << error;
    return out;
}

TEST(EscPacker, NoOpSegmentIsFourBytes)
{
    uint32_t e = 9;
    EXPECT_EQ(Pack(sweeptest::NoOp(0x1234), e), (Bytes{0, 0, 0x34, 0x12}));
    EXPECT_EQ(e, 0u);
}

TEST(EscPacker, TxMeasOnlyIsSixtyFourBitOpcodeMostSignificantWordFirst)
{
    ESCSweepRecord r = sweeptest::TxMeas(0, 0x01);
    EXPECT_EQ(r.U16(EscRec::kOpcodeSize), 10);
    uint32_t e = 0;
    const Bytes b = Pack(r, e);
    const Bytes head{0x00, 0x40, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0xDC, 0x05};
    ASSERT_GE(b.size(), head.size());
    EXPECT_EQ(Bytes(b.begin(), b.begin() + 10), head);
    // head 0, 1, word, mask 1, action 1, HDET average 4
    EXPECT_EQ(Bytes(b.begin() + 10, b.end()), (Bytes{0, 1, 0, 0, 1, 1, 0, 4}));
    EXPECT_EQ(e, 3u + 3u + 2u + 2u);
}

TEST(EscPacker, RadioConfigurationSixteenBitOpcode)
{
    ESCSweepRecord r = sweeptest::Radio(0x0102, 0x0A0B0C0D);
    r.Set<uint32_t>(EscRec::kChannels + 4, 7);
    r.Set<uint32_t>(EscRec::kChannels + 8, 8);
    r.bytes[EscRec::kTxWaveform] = 3;
    r.bytes[EscRec::kRbCount] = 50;
    r.bytes[EscRec::kStartRb] = 2;
    uint32_t e = 0;
    const Bytes b = Pack(r, e);
    const Bytes expected{0x00, 0x01, 0xD0, 0x07,                      // opcode, interval 2000
                         0, 1, 0, 0, 0, 0, 0, 0, 1, 0x02, 0x01, 1,   // version, 1, word, devices, tech, band, count
                         0x0D, 0x0C, 0x0B, 0x0A, 7, 0, 0, 0, 8, 0, 0, 0, 3, 50, 2};
    EXPECT_EQ(b, expected);
}

TEST(EscPacker, TxOverrideActionBlocksFollowFirstDeviceOnly)
{
    ESCSweepRecord r;
    ESC_ResetSweepRecord(&r);
    r.bytes[EscRec::kTxOverrideMask] = 0x03;
    for (unsigned d = 0; d < 2; ++d) {
        const size_t e = EscRec::TxOverrideEntry(d);
        r.bytes[e + EscRec::TxOv::kXptMode] = static_cast<uint8_t>(d + 1);
        r.Set<uint32_t>(e + EscRec::TxOv::kActionMask, 0x3);
        r.bytes[e + EscRec::TxOv::kType] = 1;
        r.Set<uint32_t>(e + EscRec::TxOv::kFlags, 0x3);
        r.bytes[e + EscRec::TxOv::kPaState] = 2;
        r.bytes[e + EscRec::TxOv::kRgi] = 40;
        r.Set<uint16_t>(e + EscRec::TxOv::kExpectedPower, 230);
    }
    GenerateEscOpcode(&r);
    EXPECT_EQ(r.U16(EscRec::kOpcodeSize), 2);
    EXPECT_EQ(r.U64(EscRec::kOpcode), 0x200u);
    uint32_t e = 0;
    const Bytes b = Pack(r, e);
    const Bytes expected{0x00, 0x02, 0, 0,   // opcode, interval 0
                         0, 1, 0, 0, 0x03,  // head and mask
                         1, 3, 0, 0, 0,     // device 0
                         1, 3, 0, 0, 0, 2, 40, 230, 0,  // override type 1, flags, PA state, RGI; expected power
                         2, 3, 0, 0, 0};    // device 1: entry only
    EXPECT_EQ(b, expected);
}

TEST(EscPacker, UnsupportedPayloadsAndWideOpcodesAreRefused)
{
    ESCSweepRecord r = sweeptest::NoOp();
    r.Set<uint16_t>(EscRec::kOpcodeSize, 16);
    Bytes out{1, 2};
    uint32_t e = 0;
    std::string error;
    EXPECT_FALSE(PackEscSegment(r, out, e, error));
    EXPECT_EQ(out, (Bytes{1, 2}));
    ESCSweepRecord x;
    ESC_ResetSweepRecord(&x);
    x.Set<uint16_t>(EscRec::kOpcodeSize, 10);
    x.Set<uint64_t>(EscRec::kOpcode, ESC_OP_XPT | kEscOpcodeBit62);
    EXPECT_FALSE(PackEscSegment(x, out, e, error));
    EXPECT_NE(error.find("XPT"), std::string::npos);
}

TEST(EscPacker, GeneratorMarksRxMeasurementsAndSequenceSteps)
{
    ESCSweepRecord r = sweeptest::RxMeas(1, 3);
    EXPECT_EQ(r.U16(EscRec::kOpcodeSize), 10);
    EXPECT_EQ(r.U64(EscRec::kOpcode), ESC_OP_RX_CFG | ESC_OP_RX_MEAS | kEscOpcodeBit62);
    ESCSweepRecord s;
    ESC_ResetSweepRecord(&s);
    s.Set<uint16_t>(EscRec::kRxAction, 4096);
    GenerateEscOpcode(&s);
    EXPECT_EQ(s.U16(EscRec::kOpcodeSize), 2);
    EXPECT_EQ(s.U64(EscRec::kOpcode), ESC_OP_RX_CFG);
    ESCSweepRecord t;
    ESC_ResetSweepRecord(&t);
    t.Set<uint16_t>(EscRec::kSeqExecType, 6);
    GenerateEscOpcode(&t);
    EXPECT_EQ(t.U64(EscRec::kOpcode), ESC_OP_SEQ_EXEC | kEscOpcodeBit62);
    uint32_t e = 0;
    const Bytes b = Pack(t, e);
    EXPECT_EQ(b.size(), 10u + 10u + 2u);
    EXPECT_EQ(e, 13u);
}

TEST(EscPacker, ResetSetsUnsetMarkers)
{
    ESCSweepRecord r;
    r.bytes.fill(0x5A);
    ESC_ResetSweepRecord(&r);
    EXPECT_EQ(r.U16(EscRec::kRxAction), 0xFFFF);
    EXPECT_EQ(r.U8(EscRec::TxOverrideEntry(7) + EscRec::TxOv::kPaState), 255);
    EXPECT_EQ(r.U32(EscRec::kSeqBldActivityId), 0xFFFFFFFFu);
    EXPECT_EQ(r.U8(EscRec::kExpectResults), 0);
    uint16_t sw = 0;
    uint64_t op = 1;
    GetEscOpcodeMask(r, sw, op);  // a reset record asks for nothing
    EXPECT_EQ(sw, 2);
    EXPECT_EQ(op, 0u);
    EXPECT_EQ(r.U32(EscRec::kDataRequestMarker), 0xFFFFFFFFu);
    EXPECT_EQ(r.U16(EscRec::kTxLevelKey), 0xFFFF);
    // The data-area-present byte makes the record a data request.
    r.bytes[EscRec::kDataAreaEnd] = 1;
    GetEscOpcodeMask(r, sw, op);
    EXPECT_EQ(op, ESC_OP_DATA);
}

} // namespace
