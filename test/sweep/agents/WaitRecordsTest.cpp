// Radio-configuration and wait stretches inserted in front of a template
// record while a classic sweep is built, and what the phone decodes of them.
#include <gtest/gtest.h>

#include <vector>

#include "AgentTestSupport.h"
#include "sweep/ESCRecordSetters.h"
#include "sweep/agents/CESCSweepAgent.h"
#include "sweep/agents/EscWaitRecords.h"

namespace {

using namespace EscField;

// A Tx measurement record on device 1 of `channels` channels, segment length L.
ESCSweepRecord Template(uint16_t length, unsigned channels = 1)
{
    ESCSweepRecord r;
    ESC_ResetSweepRecord(&r);
    std::vector<uint32_t> list;
    for (unsigned k = 0; k < channels; ++k)
        list.push_back(18300 + 100 * k);
    ESC_SetSweepRecordRadioConfigMulti(r, 0, 0, 1, 3, 1, 2, 6, 7, 4, 5, 10, 12, 0, 9, channels, list, length, 0, 0);
    r.Set<uint32_t>(RxBandwidth(0), 10);
    r.Set<uint8_t>(TxEntry(1) + Tx::kPaState, 2);
    r.Set<uint16_t>(kRxDeviceBit, 1);
    r.Set<uint16_t>(kMeasActionType, 4);
    r.Set<uint8_t>(MeasParam(1), 3);
    r.Set<uint8_t>(EscRec::kDataAreaEnd, 1);
    r.Set<uint16_t>(kAuxActionType, 2);
    r.Set<uint8_t>(RefCal::kEnable, 1);
    r.Set<uint8_t>(EscRec::kTypedCfg, 1);
    r.Set<uint8_t>(kExpectsTEMeasurement, 1);
    return r;
}

TesterStepRecord MeasuredStep()
{
    TesterStepRecord s;
    s.channel = 18300;
    s.execute = 1;
    s.durationMs = 1.0;
    return s;
}

struct Built {
    std::vector<ESCSweepRecord> records;
    std::vector<TesterStepRecord> steps;
    size_t recordPos = 0, stepPos = 0;
};

// A leading record, then the template as the last one appended.
Built Insert(uint16_t length, uint32_t durationUs, bool firstPiece, unsigned channels = 1)
{
    Built b;
    ESCSweepRecord lead;
    ESC_ResetSweepRecord(&lead);
    b.records = {lead, Template(length, channels)};
    b.steps = {BlankTesterStep(), MeasuredStep()};
    b.records.shrink_to_fit();  // every insertion reallocates
    b.recordPos = 1;
    b.stepPos = 1;
    Generate_ESC_Opcodes(b.records, b.recordPos, b.steps, b.stepPos, 1, 5, 3, 4, 2, durationUs, firstPiece);
    return b;
}

TEST(WaitRecords, DurationSplitIntoFirstPieceAndWaits)
{
    const struct {
        bool firstPiece;
        uint32_t duration;
        uint16_t length;
        uint16_t firstLength;
        size_t waits;
    } cases[] = {
        {true, 60000, 1000, 60000, 0},  {true, 60001, 1000, 60000, 1}, {true, 200000, 30000, 60000, 5},
        {true, 700, 1000, 700, 0},      {false, 5000, 2000, 2000, 2},  {false, 0, 2000, 2000, 0},
        {false, 4000, 2000, 2000, 1},   {false, 1, 2000, 2000, 0},
    };
    for (const auto& c : cases) {
        const Built b = Insert(c.length, c.duration, c.firstPiece);
        const std::string at = std::to_string(c.duration) + (c.firstPiece ? " first" : "");
        ASSERT_EQ(b.records.size(), 3 + c.waits) << at;
        ASSERT_EQ(b.steps.size(), b.records.size()) << at;
        EXPECT_EQ(b.recordPos, 1 + c.waits) << at;
        EXPECT_EQ(b.stepPos, 1 + c.waits) << at;
        EXPECT_EQ(b.records[1].U16(kSegmentLength), c.firstLength) << at;
        EXPECT_EQ(b.records[1].U8(kNoOpSegment), 0) << at;
        for (size_t k = 2; k < 2 + c.waits; ++k) {
            EXPECT_EQ(b.records[k].U16(kSegmentLength), c.length) << at;
            EXPECT_EQ(b.records[k].U8(kNoOpSegment), 1) << at;
        }
        // the template keeps its place at the end of the stretch, unchanged
        EXPECT_EQ(b.records.back().bytes, Template(c.length).bytes) << at;
        EXPECT_EQ(b.steps.back().execute, 1) << at;
    }
}

TEST(WaitRecords, InsertedRecordsAreRadioSetUpsWithoutActions)
{
    const Built b = Insert(1000, 62500, true, 3);
    ASSERT_EQ(b.records.size(), 6u);
    for (size_t k = 1; k <= 4; ++k) {
        const ESCSweepRecord& r = b.records[k];
        EXPECT_EQ(r.U8(kConfigRadio), 1) << k;
        EXPECT_EQ(r.U8(EscWaitField::kRadioSetupValue), 5) << k;
        EXPECT_EQ(r.U16(EscWaitField::kTxMeasMode), 2) << k;
        EXPECT_EQ(r.U8(RadioDevice(0)), 1) << k;  // the template's
        EXPECT_EQ(r.U8(RadioDevice(1)), 2) << k;
        EXPECT_EQ(r.U8(RadioDevice(2)), 3) << k;  // the caller's
        EXPECT_EQ(r.U8(RadioDevice(3)), 4) << k;
        EXPECT_EQ(r.U8(kTech), 1) << k;
        EXPECT_EQ(r.U16(kBand), 3) << k;
        EXPECT_EQ(r.U8(kChannelCount), 3) << k;
        EXPECT_EQ(r.U32(Channel(2)), 18500u) << k;
        EXPECT_EQ(r.U8(kWaveformType), 4) << k;
        EXPECT_EQ(r.U16(kEulWaveformType), 9) << k;
        EXPECT_EQ(r.U8(TxEntry(1) + Tx::kPaState), 255) << k;
        EXPECT_EQ(r.U16(kRxDeviceBit), 0xFFFF) << k;
        EXPECT_EQ(r.U16(kMeasActionType), 0) << k;
        EXPECT_EQ(r.U8(MeasParam(1)), 0) << k;
        EXPECT_EQ(r.U8(EscRec::kTypedCfg), 0) << k;
        EXPECT_EQ(r.U8(EscRec::kDataAreaEnd), 0) << k;
        EXPECT_EQ(r.U16(kAuxActionType), 0xFFFF) << k;
        EXPECT_EQ(r.U8(RefCal::kEnable), 0) << k;
        EXPECT_EQ(r.U8(kExpectsTEMeasurement), 0) << k;
        EXPECT_EQ(r.U16(EscRec::kOpcodeSize), 2) << k;  // generated: the size word of a plain opcode
        EXPECT_EQ(b.steps[k].execute, 0) << k;
        EXPECT_EQ(b.steps[k].insertedRecord, 1) << k;
        EXPECT_EQ(b.steps[k].channel, 18300) << k;
    }
    // the wait records share one opcode payload, the first record has its own
    EXPECT_EQ(b.records[2].bytes, b.records[4].bytes);

    const Built single = Insert(1000, 100, true, 0);
    EXPECT_EQ(single.records[1].U8(kChannelCount), 1);
}

TEST(WaitRecords, BadPositionsAndZeroLengthAreRefused)
{
    Built b;
    b.records = {Template(0)};
    b.steps = {MeasuredStep()};
    size_t r = 1, s = 0;
    EXPECT_THROW(Generate_ESC_Opcodes(b.records, r, b.steps, s, 1, 0, 0, 0, 0, 1000, false), CApplicationException);
    r = 0;
    EXPECT_THROW(Generate_ESC_Opcodes(b.records, r, b.steps, s, 1, 0, 0, 0, 0, 61000, true), CApplicationException);
    EXPECT_EQ(b.records.size(), 1u);
    // No waits needed: a zero-length template is fine.
    Generate_ESC_Opcodes(b.records, r, b.steps, s, 1, 0, 0, 0, 0, 500, true);
    EXPECT_EQ(b.records.size(), 2u);
}

TEST(WaitRecords, PhoneDecodesTheStretch)
{
    agent_test::CurrentPhone phone;
    Built b = Insert(1500, 64000, true);
    b.records.front() = sweeptest::Radio(3, 18300);
    b.records.back().Set<uint8_t>(EscRec::kDataAreaEnd, 0);  // no data payload for this phone
    GenerateEscOpcode(&b.records.back());
    CESCParams params = agent_test::ParamsWith({b.records});
    params.sweeps[0].testerSteps = b.steps;
    auto agent = std::make_shared<CESCSweepAgent>();
    ASSERT_EQ(agent_test::Thrown([&] { agent->UUT_Cfg_And_Execute_Sweep(params, 0); }), "no exception");
    const auto segments = phone.engine.Segments();
    ASSERT_EQ(segments.size(), b.records.size());
    EXPECT_EQ(segments[1].interval, 60000);
    for (size_t k = 2; k < 5; ++k)
        EXPECT_EQ(segments[k].interval, 1500) << k;
    EXPECT_EQ(segments[1].txOverrideMask, 0);
    EXPECT_EQ(segments[5].interval, 1500);
    EXPECT_EQ(segments[1].band, 3);
}

} // namespace
