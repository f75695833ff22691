// DATA opcode payloads of ESC records (every action block the record's data
// area places, their order and result sizes), the multi-Rx build bodies of
// both forms, the ESC execute bodies of types 7 and 9, and the emulated
// phone walking data action runs that the next segment's header could
// continue.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../diag/FamilyFixture.h"
#include "phone_emulator/SweepEngine.h"
#include "phonelib/ftm/CalSeqSegment.h"
#include "phonelib/ftm/DataOpcodePayload.h"
#include "phonelib/ftm/DlixFtmApi.h"
#include "phonelib/ftm/ESCSweepRecord.h"
#include "phonelib/ftm/EscDataExchangeSection.h"
#include "phonelib/ftm/EscSegmentPacker.h"
#include "phonelib/ftm/RzcSegmentPacker.h"
#include "phonelib/ftm/SequenceBuildBodies.h"

namespace data_opcode_payload_test {

using Bytes = std::vector<uint8_t>;
namespace dx = EscRec::DataEx;

// A data record whose head is version 0, commit mode 0x0102, technology 3,
// channel 0x11223344, index byte 9.
ESCSweepRecord DataRecord()
{
    ESCSweepRecord r;
    ESC_ResetSweepRecord(&r);
    r.Set<uint16_t>(EscRec::kInterval, 0x0200);
    r.Set<uint16_t>(EscRec::kDataArea + 2, 0x0102);
    r.bytes[dx::kTech] = 3;
    r.Set<uint32_t>(dx::kChannel, 0x11223344);
    r.bytes[dx::kDevice] = 9;
    r.bytes[dx::kEnable] = 1;
    return r;
}

const Bytes kHead{0, 1, 0x02, 0x01, 3, 0x44, 0x33, 0x22, 0x11, 9};

Bytes Id(uint32_t id)
{
    return Bytes{static_cast<uint8_t>(id), static_cast<uint8_t>(id >> 8), static_cast<uint8_t>(id >> 16),
                 static_cast<uint8_t>(id >> 24)};
}

Bytes Cat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

TEST(EscDataOpcode, EveryActionBlockFromItsPlaceInTheRecord)
{
    struct Case {
        const char* name;
        std::function<void(ESCSweepRecord&)> fill;
        Bytes body;  // after the head
        uint32_t expected;
        uint32_t last;
        uint8_t version = 0;
    };
    const Case cases[] = {
        {"switch points",
         [](ESCSweepRecord& r) {
             r.bytes[dx::kSwitch1] = 1;
             r.bytes[dx::kSwitch1Count] = 2;
             r.bytes[dx::kSwitch1Values] = 5;
             r.bytes[dx::kSwitch1Values + 1] = 6;
             r.Set<int16_t>(dx::kSwitch1Powers, -34);
             r.Set<int16_t>(dx::kSwitch1Powers + 2, 129);
         },
         Cat({Id(1), {2, 5, 0xDE, 0xFF, 6, 129, 0}}), 4, 1},
        {"dual switch points",
         [](ESCSweepRecord& r) {
             r.bytes[dx::kSwitch2] = 1;
             r.bytes[dx::kSwitch2Count] = 1;
             r.bytes[dx::kSwitch2Extra1] = 8;
             r.bytes[dx::kSwitch2Extra2] = 9;
             r.bytes[dx::kSwitch2Values] = 4;
             r.Set<int16_t>(dx::kSwitch2Powers, 300);
         },
         Cat({Id(512), {1, 8, 9, 4, 0x2C, 0x01}}), 4, 512},
        {"reference entries (sub-type 1)",
         [](ESCSweepRecord& r) {
             r.bytes[dx::kEntryList] = 1;
             r.Set<uint32_t>(dx::kEntryListValue, 1);
             r.bytes[dx::kEntryListCount] = 1;
             for (unsigned k = 0; k < 13; ++k)
                 r.bytes[dx::kEntryListEntries + k] = static_cast<uint8_t>(0xA0 + k);
         },
         Cat({Id(2048), {1, 1, 0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7, 0xA8, 0xA9, 0xAA, 0xAB, 0xAC}}), 4, 2048},
        {"FBRx results without their list",
         [](ESCSweepRecord& r) {
             r.bytes[dx::kEntryList] = 1;
             r.Set<uint32_t>(dx::kEntryListValue, 3);
         },
         Cat({Id(2048), {3, 0, 0}}), 0, 2048},
        {"table",
         [](ESCSweepRecord& r) {
             r.bytes[dx::kTable] = 1;
             r.bytes[dx::kTableKind] = 7;
             r.bytes[dx::kTableCount1] = 1;
             r.Set<uint16_t>(dx::kTableList1, 0x0A0B);
             r.bytes[dx::kTableCount3] = 2;
             r.Set<uint16_t>(dx::kTableList3, 1);
             r.Set<uint16_t>(dx::kTableList3 + 2, 2);
         },
         Cat({Id(2), {7, 1, 0x0B, 0x0A, 0, 2, 1, 0, 2, 0}}), 4, 2},
        {"M-line calculation",
         [](ESCSweepRecord& r) {
             r.bytes[dx::kMLine] = 1;
             r.Set<uint16_t>(dx::kMLineLinearRegion, 80);
             r.bytes[dx::kMLineCurveFit] = 2;
             r.Set<uint32_t>(dx::kMLineEtVdMax, 3400);
             r.bytes[dx::kMLineBiasOption] = 5;
             r.bytes[dx::kMLineEntryCount] = 1;
             r.bytes[dx::kMLineCounts + 2] = 1;  // ET measured
             r.bytes[dx::kMLinePaStates] = 3;
             r.bytes[dx::kMLineRgis] = 40;
             r.Set<uint32_t>(dx::kMLineBiases, 900);
             r.Set<uint16_t>(dx::kMLinePowers, 155);
             r.Set<int16_t>(dx::kMLineLists + 2 * 2 * dx::kPowerListCapacity, -123);
         },
         Cat({Id(4),
              {80, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0x48, 0x0D, 0, 0,  // three uint16, three bytes, two uint32
               5, 1, 0, 0, 1, 0,                                            // c0..c5
               3, 40, 0x84, 0x03, 0, 0, 155, 0,                              // the entry
               0x85, 0xFF}}),
         4, 4},
        {"DPD lists",
         [](ESCSweepRecord& r) {
             r.bytes[dx::kMLineCalc] = 1;
             r.bytes[dx::kMLineCalcMode] = 2;
             r.bytes[dx::kMLineCalcMeasCount] = 1;
             r.bytes[dx::kMLineCalcCalcCount] = 1;
             r.Set<int16_t>(dx::kMLineCalcMeas, 100);
             r.Set<int16_t>(dx::kMLineCalcCalc, 200);
         },
         Cat({Id(16), {2, 1, 1, 100, 0, 200, 0}}), 6 + 74 * 2, 16},
        {"XPT powers, mode 0",
         [](ESCSweepRecord& r) {
             r.bytes[dx::kXpt] = 1;
             r.bytes[dx::kXptMode] = 1;
             r.Set<int16_t>(dx::kXptValues, 350);
             r.bytes[dx::kXptMeasCount] = 1;
             r.Set<int16_t>(dx::kXptMeas, -5);
         },
         Cat({Id(32), {0, 1, 0x5E, 0x01, 0, 0, 0, 0, 1, 0, 0xFB, 0xFF}}), 5 + 2 + 258, 32},
        {"XPT powers, mode 1 has no captures",
         [](ESCSweepRecord& r) {
             r.bytes[dx::kXpt] = 1;
             r.bytes[dx::kXptAction] = 1;
         },
         Cat({Id(32), {1, 0, 0, 0, 0, 0, 0, 0, 0, 0}}), 5, 32},
        {"M-line results, every flag with a body",
         [](ESCSweepRecord& r) {
             r.bytes[dx::kMLineResult] = 1;
             r.Set<uint16_t>(dx::kMLineResultFlags1, 2 | 4 | 8 | 16);
             r.Set<uint16_t>(dx::kMLineResultFlags2, 1 | 2 | 4 | 16);
             r.bytes[dx::kMLineResultCountA] = 1;
             r.Set<int16_t>(dx::kMLineResultListA, 7);
             r.bytes[dx::kMLineResultCountC] = 1;
             r.bytes[dx::kMLineResultCKeys] = 4;
             r.Set<int32_t>(dx::kMLineResultCValues, 1000);
             r.bytes[dx::kMLineResultOptionF] = 2;
             r.bytes[dx::kMLineResultCountD] = 1;
             r.Set<int16_t>(dx::kMLineResultListD, 9);
             r.bytes[dx::kMLineResultOption] = 1;
         },
         Cat({Id(64), {30, 0, 23, 0, 1, 0, 7, 0, 1, 4, 0xE8, 0x03, 0, 0, 2, 1, 9, 0, 0, 1}}),
         8 + (2 + 8) + (1 + 1) + 24 + (1 + 8) + 577 + (1 + 8) + 1 + (1 + 4), 64},
        {"delay processing channel",
         [](ESCSweepRecord& r) {
             r.bytes[dx::kChannelOffset] = 1;
             r.Set<uint32_t>(dx::kChannelOffsetChannel, 20000);
         },
         Cat({Id(8), {0x20, 0x4E, 0, 0}}), 16, 8},
        {"Pin calibration",
         [](ESCSweepRecord& r) {
             r.bytes[dx::kPinCal] = 1;
             r.bytes[dx::kPinCalValue] = 5;
             r.Set<uint32_t>(dx::kPinCalChannel, 18900);
             r.bytes[dx::kPinCalPaState] = 2;
         },
         Cat({Id(256), {5, 0xD4, 0x49, 0, 0, 2}}), 14, 256},
        {"Pin calibration with options is action 1024",
         [](ESCSweepRecord& r) {
             r.bytes[dx::kPinCal] = 1;
             r.bytes[dx::kPinCalOption] = 3;
         },
         Cat({Id(1024), {0, 0, 0, 0, 0, 0, 3}}), 10 + 5 + 4, 1024},
        {"characterization",
         [](ESCSweepRecord& r) {
             r.bytes[dx::kChar] = 1;
             r.Set<uint32_t>(dx::kCharValue1, 3);
             r.Set<uint32_t>(dx::kCharValue2, 2);
         },
         Cat({Id(128), {3, 0, 0, 0, 2, 0, 0, 0}}), 12 + (19 + 2 + 64) * 2, 128},
        {"calibration flags in version 0",
         [](ESCSweepRecord& r) {
             r.bytes[dx::kCalFlags] = 1;
             r.Set<uint32_t>(dx::kCalFlagsValue, 0x21);
             r.Set<uint32_t>(dx::kNvWriteMask, 0x01);
             r.Set<uint16_t>(dx::kCalBand, 41);
             r.bytes[dx::kCalSubBand] = 2;
         },
         Cat({Id(4096), {0x21, 0x01, 41, 0, 2}}), 4000, 4096},
        {"a flag of 256 or more turns the head into version 1",
         [](ESCSweepRecord& r) {
             r.bytes[dx::kCalFlags] = 1;
             r.Set<uint32_t>(dx::kCalFlagsValue, 0x100);
             r.Set<uint16_t>(dx::kCalBand, 3);
         },
         Cat({Id(4096), {0, 1, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0}}), 4000, 4096, 1},
        {"quad list",
         [](ESCSweepRecord& r) {
             r.bytes[dx::kQuad] = 1;
             r.bytes[dx::kQuadCount] = 1;
             r.bytes[dx::kQuadA] = 1;
             r.bytes[dx::kQuadB] = 2;
             r.Set<uint16_t>(dx::kQuadC, 500);
             r.Set<uint16_t>(dx::kQuadD, 0xFFFF);
         },
         Cat({Id(8192), {1, 1, 2, 0xF4, 0x01, 0xFF, 0xFF}}), 4, 8192},
        {"alignment steps",
         [](ESCSweepRecord& r) {
             r.bytes[dx::kAlignment] = 1;
             r.bytes[dx::kAlignmentCount] = 1;
             for (unsigned k = 0; k < 5; ++k)
                 r.bytes[dx::kAlignmentEntries + k] = static_cast<uint8_t>(k + 1);
         },
         Cat({Id(16384), {1, 1, 2, 3, 4, 5}}), 4, 16384},
        {"flag block", [](ESCSweepRecord& r) { r.bytes[dx::kFlag] = 1; }, Id(32768), 110, 32768},
        {"several blocks go in their fixed order",
         [](ESCSweepRecord& r) {
             r.bytes[dx::kFlag] = 1;
             r.bytes[dx::kCalFlags] = 1;
             r.bytes[dx::kSwitch1] = 1;
         },
         Cat({Id(1), {0}, Id(4096), {0, 0, 0, 0, 0}, Id(32768)}), 4 + 4000 + 110, 32768},
        {"no block: the head alone", [](ESCSweepRecord&) {}, {}, 0, 0xFFFFFFFFu},
    };
    for (const Case& c : cases) {
        ESCSweepRecord r = DataRecord();
        c.fill(r);
        Bytes out;
        uint32_t expected = 1, last = 0;
        std::string error;
        ASSERT_TRUE(PackEscDataOpcode(r, out, expected, last, error)) << c.name << ": " << error;
        Bytes head = kHead;
        head[0] = c.version;
        EXPECT_EQ(out, Cat({head, c.body})) << c.name;
        EXPECT_EQ(expected, c.expected) << c.name;
        EXPECT_EQ(last, c.last) << c.name;
    }
}

TEST(EscDataOpcode, TypedItemsEndThePayloadAndListsAreCutToTheirBlocks)
{
    ESCSweepRecord r = DataRecord();
    r.bytes[dx::kTypedItems] = 1;
    r.bytes[dx::kTypedItemsByte] = 4;
    DataOpcodeItem item{};
    item.bytes[0] = 3;  // type 3: one byte
    item.bytes[2] = 7;
    r.dataItems = {item};
    r.bytes[dx::kSwitch1] = 1;
    r.bytes[dx::kSwitch1Count] = 200;  // more than the block holds: 64 sent
    Bytes out;
    uint32_t expected = 0, last = 0;
    std::string error;
    ASSERT_TRUE(PackEscDataOpcode(r, out, expected, last, error)) << error;
    EXPECT_EQ(out.size(), 10u + (4 + 1 + 64 * 3) + (4 + 2 + 2 + 2 + 2 + 1));
    EXPECT_EQ(out[14], 64);
    EXPECT_EQ(Bytes(out.end() - 13, out.end()), Cat({Id(131072), {4, 0, 1, 0, 3, 0, 1, 0, 7}}));
    EXPECT_EQ(expected, 4u + 5u);
    EXPECT_EQ(last, 131072u);

    // The Rx characterization list block has no layout here: refused, nothing written.
    ESCSweepRecord x = DataRecord();
    x.bytes[dx::kRxCharAttached] = 1;
    Bytes none{0xEE};
    EXPECT_FALSE(PackEscDataOpcode(x, none, expected, last, error));
    EXPECT_EQ(none, Bytes{0xEE});
    EXPECT_NE(error.find("65536"), std::string::npos);
}

TEST(EscDataOpcode, SegmentCountsTheDataResultHeaderOnce)
{
    ESCSweepRecord r = DataRecord();
    r.bytes[dx::kCalFlags] = 1;
    r.bytes[EscRec::kTxMeasMask] = 1;
    r.bytes[EscRec::kTxOverrideMask] = 1;
    r.Set<uint16_t>(EscRec::TxMeasEntry(0) + EscRec::TxMeas::kAction, 1);
    GenerateEscOpcode(&r);
    ASSERT_EQ(static_cast<uint32_t>(r.U64(EscRec::kOpcode)) & (ESC_OP_DATA | ESC_OP_TX_MEAS), ESC_OP_DATA | ESC_OP_TX_MEAS);
    Bytes out;
    uint32_t e = 0;
    std::string error;
    ASSERT_TRUE(PackEscSegment(r, out, e, error)) << error;
    // DATA (4000 + 3), then TX_MEAS without a second header (3 + 2 + 2).
    EXPECT_EQ(e, 4003u + 7u);
}

TEST(MultiRxBody, RequestFormSendsCountedElements)
{
    ftm_seq_cal_bld_rxgain_parameters b{};
    b.bytes[0] = 2;
    b.bytes[1] = 2;  // two gain-state entries
    b.bytes[2] = 0;
    b.bytes[3] = 0x10;
    b.bytes[4] = 0xFE;
    b.bytes[5] = 1;
    b.bytes[6] = 0x20;
    b.bytes[7] = 0xFE;
    b.bytes[26] = 1;  // one device
    for (unsigned k = 0; k < 18; ++k)
        b.bytes[27 + k] = static_cast<uint8_t>(k + 1);
    b.bytes[195] = 0;      // no waveform element
    b.bytes[197] = 0x64;   // settling 100
    b.bytes[199] = 0;      // no accumulation element
    CalSeqSegment s;
    CalSeqSegment_Init(&s);
    s.Set<uint32_t>(CalSeq::kBuild, 256);
    s.Set<uint16_t>(CalSeq::kBuildType, 2);
    s.rxGainBuild = std::make_unique<ftm_seq_cal_bld_rxgain_parameters>(b);
    GenerateRzcOpcode(&s);
    Bytes out;
    uint32_t e = 0;
    std::string error;
    ASSERT_TRUE(PackRzcSegment(s, out, e, error)) << error;
    const Bytes body{2, 4,                                   // version, elements
                     0, 0, 3, 0, 0, 0x10, 0xFE,              // entry 0
                     0, 0, 3, 0, 1, 0x20, 0xFE,              // entry 1
                     2, 0, 18, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18,
                     3, 0, 2, 0, 0x64, 0};
    EXPECT_EQ(Bytes(out.end() - static_cast<long>(body.size()), out.end()), body);
    EXPECT_EQ(e, 13u);
    // Another version: the version byte alone; no block: refused.
    s.rxGainBuild->bytes[0] = 1;
    out.clear();
    ASSERT_TRUE(PackRzcSegment(s, out, e, error));
    EXPECT_EQ(out.back(), 1);
    s.rxGainBuild.reset();
    EXPECT_FALSE(PackRzcSegment(s, out, e, error));
}

TEST(MultiRxBody, RecordFormSendsTheMaskedEntries)
{
    ESCSweepRecord r;
    ESC_ResetSweepRecord(&r);
    namespace M = EscRec::MultiRx;
    uint8_t* m = r.bytes.data() + M::kBase;
    m[0] = 0;
    m[M::kBand] = 3;
    m[M::kSubBand] = 1;
    m[M::kFlags] = 0x80;
    m[M::kPurpose] = 2;
    m[M::kGainMask] = 0x05;  // gain states 0 and 2
    m[M::kDeviceCount] = 1;
    for (unsigned k = 0; k < 10; ++k)
        m[M::kDevices + k] = static_cast<uint8_t>(0x30 + k);
    m[M::kPowerModes] = 1;
    m[M::kPowerModes + 1] = 2;
    m[M::kAgc] = 0x11;
    m[M::kAgc + 2] = 0x22;
    m[M::kTail] = 1;
    m[M::kTail + 1] = 1;
    m[M::kSingleLimits] = 0x0A;
    m[M::kSingleLimits + 4] = 0x0B;
    r.Set<uint32_t>(EscRec::kSeqBld, 256);
    r.Set<uint16_t>(EscRec::kSeqBldType, 2);
    GenerateEscOpcode(&r);
    Bytes out;
    uint32_t e = 0;
    std::string error;
    ASSERT_TRUE(PackEscSegment(r, out, e, error)) << error;
    const Bytes body{0, 3, 0, 1, 1, 0, 0x30, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39,
                     0x80, 2, 5, 0, 1, 2, 0x11, 0, 0x22, 0, 1, 1, 0x0A, 0, 0, 0, 0x0B, 0, 0, 0};
    EXPECT_EQ(Bytes(out.end() - static_cast<long>(body.size()), out.end()), body);
    // A layout other than 0 sends its byte alone.
    m[0] = 1;
    out.clear();
    ASSERT_TRUE(PackEscSegment(r, out, e, error));
    EXPECT_EQ(out.size(), 8u + 2u + 10u + 1u);
    // More than 8 gain states cannot be placed: refused.
    m[0] = 0;
    r.Set<uint16_t>(M::kBase + M::kGainMask, 0x1FF);
    EXPECT_FALSE(PackEscSegment(r, out, e, error));
    EXPECT_NE(error.find("more than 8"), std::string::npos);
}

TEST(EscExecBodies, XptFrequencyCompensationAndFbrxGain)
{
    struct Case {
        uint16_t type;
        std::function<void(ESCSweepRecord&)> fill;
        Bytes body;
    };
    const Case cases[] = {
        {7, [](ESCSweepRecord&) {}, {0}},
        {7, [](ESCSweepRecord& r) { r.bytes[EscRec::kXptFcompExecFlag] = 1; r.bytes[EscRec::kXptFcompExecValue] = 6; }, {1, 6}},
        {9, [](ESCSweepRecord& r) { r.Set<uint16_t>(EscRec::kFbrxExecBlock + 1, 0x0203); }, {0, 3, 2}},
        {9,
         [](ESCSweepRecord& r) {
             r.bytes[EscRec::kFbrxExecBlock] = 1;
             r.Set<uint16_t>(EscRec::kFbrxExecBlock + 1, 300);
             r.bytes[EscRec::kFbrxExecBlock + 3] = 4;
             r.bytes[EscRec::kFbrxExecBlock + 4] = 5;
         },
         {1, 3, 1, 0, 2, 0, 0x2C, 0x01, 2, 0, 1, 0, 4, 3, 0, 1, 0, 5}},
        {9, [](ESCSweepRecord& r) { r.bytes[EscRec::kFbrxExecBlock] = 2; }, {2}},
    };
    for (const Case& c : cases) {
        ESCSweepRecord r;
        ESC_ResetSweepRecord(&r);
        r.Set<uint32_t>(EscRec::kSeqExec, 256);
        r.Set<uint16_t>(EscRec::kSeqExecType, c.type);
        c.fill(r);
        GenerateEscOpcode(&r);
        Bytes out;
        uint32_t e = 0;
        std::string error;
        ASSERT_TRUE(PackEscSegment(r, out, e, error)) << error;
        EXPECT_EQ(Bytes(out.begin() + 20, out.end()), c.body) << c.type;
        EXPECT_EQ(e, 13u);
    }
}

class DataRunOnPhone : public family::PhoneFixture {
protected:
    emu::SweepEngine engine{model};
};

// A data run whose last block could go on into the next segment's 64-bit
// opcode header (its first words read as action 16384): the phone reads the
// run that makes the whole packet decode.
TEST_F(DataRunOnPhone, RunsAreReadToWhereTheNextSegmentFits)
{
    std::vector<ESCSweepRecord> records;
    ESCSweepRecord d = DataRecord();
    d.bytes[dx::kSwitch2] = 1;
    d.bytes[dx::kSwitch2Count] = 1;
    d.bytes[dx::kCalFlags] = 1;
    d.Set<uint32_t>(dx::kCalFlagsValue, 0x100);
    d.bytes[dx::kTable] = 1;
    d.bytes[dx::kTableCount2] = 1;
    d.bytes[EscRec::kExpectResults] = 1;
    GenerateEscOpcode(&d);
    records.push_back(d);
    ESCSweepRecord x;
    ESC_ResetSweepRecord(&x);
    x.Set<uint16_t>(EscRec::kInterval, 700);
    x.Set<uint32_t>(EscRec::kSeqExec, 256);
    x.Set<uint16_t>(EscRec::kSeqExecType, 6);
    GenerateEscOpcode(&x);
    records.push_back(x);
    records.push_back(d);
    ASSERT_EQ(DLIX_FTM_CFG_AND_EXEC_ESC_SWEEP(handle, records.data(), 3, 0, 1), 1) << LogText();
    const auto packets = engine.Packets();
    ASSERT_EQ(packets.size(), 1u);
    EXPECT_TRUE(packets[0].decodeOk);
    const auto segments = engine.Segments();
    ASSERT_EQ(segments.size(), 3u);
    EXPECT_EQ(segments[0].dataActions, (std::vector<uint32_t>{512, 2, 4096}));
    EXPECT_EQ(segments[1].seqExecType, 6);
    EXPECT_EQ(segments[1].interval, 700);
    EXPECT_EQ(segments[2].dataActions, (std::vector<uint32_t>{512, 2, 4096}));
}

} // namespace data_opcode_payload_test
