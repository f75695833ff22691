// ESC segment bytes and generated opcodes.
#include <gtest/gtest.h>

#include <cstring>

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

TEST(EscPacker, WideOpcodesAreRefused)
{
    ESCSweepRecord r = sweeptest::NoOp();
    r.Set<uint16_t>(EscRec::kOpcodeSize, 16);
    Bytes out{1, 2};
    uint32_t e = 0;
    std::string error;
    EXPECT_FALSE(PackEscSegment(r, out, e, error));
    EXPECT_EQ(out, (Bytes{1, 2}));
}

TEST(EscPacker, XptPayloadAndItsResultSizeFollowTheFlags)
{
    using namespace EscRec::XptOp;
    struct Case {
        uint16_t type;
        uint8_t mode;
        uint32_t flags;
        size_t tail;        // bytes after the fixed part and the first list
        uint32_t expected;  // the XPT count (plus the result header)
    };
    const Case cases[] = {
        {1, 0, 0, 0, 3 + 3},
        {1, 0, 1u << 3, 1 + 2 + 2, 3 + 3 + 164},
        {1, 0, 1u << 4, 27, 3 + 3 + 4},
        {1, 0, 1u << 8, 27, 3 + 3 + 976},
        {2, 3, 1u << 8, 27, 3 + 3 + 976 + 3000},
        {3, 1, 1u << 8, 27, 3 + 3 + 512},
    };
    for (const Case& c : cases) {
        ESCSweepRecord x;
        ESC_ResetSweepRecord(&x);
        x.bytes[EscRec::kXptPresent] = 1;
        uint8_t* b = x.bytes.data() + kBase;
        b[kByteA] = 0xA1;
        b[kByteB] = 0xB2;
        b[kType] = static_cast<uint8_t>(c.type);
        b[kMode] = c.mode;
        std::memcpy(b + kFlags, &c.flags, 4);
        b[kCount] = 1;
        b[kList] = 0x5C;
        b[kCount2] = 2;
        b[kCapture] = 0x77;
        GenerateEscOpcode(&x);
        ASSERT_EQ(static_cast<uint32_t>(x.U64(EscRec::kOpcode)), ESC_OP_XPT);
        Bytes out;
        uint32_t e = 0;
        std::string error;
        ASSERT_TRUE(PackEscSegment(x, out, e, error)) << error;
        const Bytes head{0, 0xA1, 0xB2, static_cast<uint8_t>(c.type), 0, c.mode, 0, 0, 0, 0, 0, 0,
                         static_cast<uint8_t>(c.flags), static_cast<uint8_t>(c.flags >> 8), 0, 0, 1, 0x5C, 0, 0};
        ASSERT_EQ(out.size(), 10 + head.size() + c.tail) << c.flags;
        EXPECT_EQ(Bytes(out.begin() + 10, out.begin() + 10 + static_cast<long>(head.size())), head);
        if (c.tail == 27)
            EXPECT_EQ(out[10 + head.size()], 0x77);
        EXPECT_EQ(e, c.expected) << c.type << " " << c.flags;
    }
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
