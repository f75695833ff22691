// Sweep building without a tester: configuration and wait records, the
// tester segment limit, the hand-over of frequency-compensation sweeps to
// the splitter, the closing record, and agent-built sweeps.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../agents/AgentTestSupport.h"
#include "sweep/ESCRecordSetters.h"
#include "sweep/agents/CESCSweepAgent.h"
#include "sweep/handler/CESCMeasHandler.h"

namespace {
namespace detail_HandlerBuildTest {

ESCSweepRecord TxRecord(uint16_t type, uint8_t paState, uint8_t rgi, uint32_t channel, uint16_t lengthUs)
{
    ESCSweepRecord r;
    ESC_ResetSweepRecord(&r);
    ESC_SetSweepRecordRadioConfig(r, 0, 0, 10, 3, 0, 1, 0, 0, 0, 3, 3, 0, 0, 0, 1, channel, lengthUs, 0, 0);
    ESC_SetSweepRecordTxConfig(r, paState, rgi, 800, 0, 0, 60, 0, 0, 0.0, 0, 0, 0, 0b1, 0xFFFF, 0, 63, 1, 1, 0, 0,
                               0, 0, 0, 0, 0);
    r.Set<uint16_t>(EscRec::kSweepNumber, type);
    r.Set<uint8_t>(EscRec::kResultsValid, 1);
    return r;
}

ESCSegmentTiming Segment(uint32_t channel, double level, uint16_t lengthUs, bool measured)
{
    ESCSegmentTiming t;
    ESC_InitSegmentTiming(t, int32_t(channel), level, lengthUs, -115.0, 0, 3, 3, measured ? 1 : 0, 0, -1);
    return t;
}

// A handler whose capabilities the test sets and whose splitter records
// the sweep it was handed.
class BuildHandler : public CESCMeasHandlerLite {
public:
    BuildHandler(uint8_t txRx, uint8_t levelChange, uint32_t maxSegments) : CESCMeasHandlerLite(nullptr, nullptr)
    {
        TE_Capabilities c;
        c.featureFlags1to4[0] = txRx;
        c.featureFlags1to4[1] = 1;
        c.featureFlags1to4[2] = levelChange;
        c.value1 = int32_t(maxSegments);
        SetTesterCapabilities(c);
    }
    void SplitFreqCompSwpIntoSepTxRxSwps(std::vector<sweep>& sweeps, std::vector<ESCSweepInfo>&, SweepPos& sp,
                                         InfoPos&, uint8_t txDevice) override
    {
        splitIndex = int(sp - sweeps.begin());
        splitDevice = txDevice;
    }
    int splitIndex = -1;
    int splitDevice = -1;
};

void AddSweep(CESCParams& params, uint16_t type, size_t records, uint16_t lengthUs, ESCSweepInfo info = {},
              double level = 10.0)
{
    sweep s;
    s.sweepNumber = type;
    for (size_t k = 0; k < records; ++k) {
        s.records.push_back(TxRecord(type, 3, uint8_t(40 + k), 19575, lengthUs));
        s.testerSteps.push_back(Segment(19575, level, lengthUs, true));
    }
    params.sweeps.push_back(s);
    params.sweepInfos.push_back(info);
}

class AgentBuilding : public CESCSweepAgent {
public:
    // Builds its sweep into two records of channel 18900 and moves on.
    void Build_Sweep(CESCParams& params, uint16_t& i) override
    {
        sweep& s = params.sweeps[i];
        s.records = {TxRecord(2001, 2, 30, 18900, 1000), TxRecord(2001, 2, 31, 18900, 1000)};
        s.testerSteps = {Segment(18900, 5.0, 1000, false), Segment(18900, 5.0, 1000, false)};
        ++built;
    }
    int built = 0;
};

} // namespace detail_HandlerBuildTest
} // namespace

using detail_HandlerBuildTest::AddSweep;
using detail_HandlerBuildTest::BuildHandler;

TEST(HandlerBuild, FirstRecordGetsTheSetUpWaitAsConfigurationAndWaitRecords)
{
    struct Case {
        uint32_t setupUs;
        uint16_t lengthUs;
        uint16_t configLengthUs;
        size_t waitRecords;
    };
    const Case cases[] = {
        {150000, 10000, 60000, 9},  // 60000 us, then ceil(90000 / 10000)
        {60000, 10000, 60000, 0},
        {45000, 10000, 45000, 0},
        {60001, 7000, 60000, 1},
    };
    for (const Case& c : cases) {
        CESCParams params;
        ESCSweepInfo info;
        info.SetupWaitTime = c.setupUs;
        AddSweep(params, 1, 2, c.lengthUs, info);
        BuildHandler handler(1, 1, 2000);
        handler.Build_Sweep(params);
        const sweep& s = params.sweeps[0];
        // configuration + waits + 2 records + closing record
        ASSERT_EQ(s.records.size(), 1 + c.waitRecords + 2 + 1) << c.setupUs;
        ASSERT_EQ(s.testerSteps.size(), s.records.size());
        EXPECT_EQ(s.records[0].U8(EscRec::kConfigSegment), 1);
        EXPECT_EQ(s.records[0].U16(EscRec::kInterval), c.configLengthUs) << c.setupUs;
        for (size_t k = 1; k <= c.waitRecords; ++k) {
            EXPECT_EQ(s.records[k].U8(EscRec::kNoOpSegment), 1) << k;
            EXPECT_EQ(s.records[k].U16(EscRec::kInterval), c.lengthUs) << k;
        }
        for (size_t k = 0; k <= c.waitRecords; ++k) {
            EXPECT_EQ(s.testerSteps[k].execute, 0) << k;
            EXPECT_EQ(s.testerSteps[k].insertedRecord, 1) << k;
        }
    }
}

TEST(HandlerBuild, ZeroLengthTemplateGetsNoWaitRecords)
{
    CESCParams params;
    ESCSweepInfo info;
    info.SetupWaitTime = 150000;
    AddSweep(params, 1, 2, 0, info);
    BuildHandler handler(1, 1, 2000);
    EXPECT_EQ(agent_test::Thrown([&] { handler.Build_Sweep(params); }), "no exception");
    const sweep& s = params.sweeps[0];
    ASSERT_EQ(s.records.size(), 1u + 2 + 1);
    EXPECT_EQ(s.records[0].U16(EscRec::kInterval), 60000);
}

TEST(HandlerBuild, SegmentLimitCountsTheRecordsAfterTheFirstMeasuredOne)
{
    // 5 records of PA state 3: the build adds a configuration record before
    // them and a closing record after them; from the first measured record
    // 5 records follow (4 measured and the closing one).
    for (uint32_t limit : {5u, 4u}) {
        CESCParams params;
        AddSweep(params, 1, 5, 1000);
        BuildHandler handler(1, 1, limit);
        const std::string text = agent_test::Thrown([&] { handler.Build_Sweep(params); });
        if (limit == 5)
            EXPECT_EQ(text, "no exception");
        else
            EXPECT_EQ(text, "Sweep for PA3 contains more elements than can be supported by this box. Fix RGI range. "
                            "Current Number of segments (including hdet segments) in sweep: 5 but max supported: 4");
    }
}

TEST(HandlerBuild, FrequencyCompensationSweepsGoToTheSplitterByTheRules)
{
    struct Case {
        uint8_t txRx;
        uint16_t type;
        uint8_t testerAction;
        uint8_t ueAction;
        uint8_t internalCalTE;
        int splitIndex;
    };
    const Case cases[] = {
        {0, 3, 1, 1, 0, 1},    // no Tx/Rx sweeps on this tester
        {1, 3, 1, 1, 0, -1},
        {0, 103, 1, 1, 0, -1},  // internal-cal freq comp without the tester
        {0, 103, 1, 1, 1, 1},
        {1, 4, 0, 1, 0, 1},     // the phone alone
        {1, 3, 0, 0, 0, 1},     // max-bias freq comp without the tester
        {1, 4, 0, 0, 0, -1},
    };
    for (const Case& c : cases) {
        CESCParams params;
        params.txDevice = 1;
        AddSweep(params, 1, 2, 1000);
        ESCSweepInfo info;
        info.testerActionByAgent = c.testerAction;
        info.ueActionByAgent = c.ueAction;
        info.InternalCalTE = c.internalCalTE;
        AddSweep(params, c.type, 2, 1000, info);
        BuildHandler handler(c.txRx, 1, 2000);
        handler.Build_Sweep(params);
        EXPECT_EQ(handler.splitIndex, c.splitIndex) << c.type << " " << int(c.txRx);
        if (c.splitIndex >= 0)
            EXPECT_EQ(handler.splitDevice, 1);
    }
}

TEST(HandlerBuild, LastRecordOfSegmentKindTenGetsNoClosingRecord)
{
    for (uint16_t kind : {uint16_t(0), uint16_t(10)}) {
        CESCParams params;
        AddSweep(params, 1, 2, 1000);
        params.sweeps[0].records.back().Set<uint16_t>(EscRec::kSegmentKind, kind);
        BuildHandler handler(1, 1, 2000);
        handler.Build_Sweep(params);
        EXPECT_EQ(params.sweeps[0].records.size(), kind == 10 ? 3u : 4u) << kind;
    }
}

TEST(HandlerBuild, AgentBuildsItsSweepAndTheNextSweepStartsFromItsLastRecord)
{
    CESCParams params;
    AddSweep(params, 1, 2, 1000);
    AddSweep(params, 2001, 1, 1000);
    AddSweep(params, 1, 2, 1000);
    auto agent = std::make_shared<detail_HandlerBuildTest::AgentBuilding>();
    params.sweeps[1].agent = agent;
    BuildHandler handler(1, 1, 2000);
    handler.Build_Sweep(params);
    EXPECT_EQ(agent->built, 1);
    EXPECT_EQ(params.sweeps[1].records.size(), 2u);  // only the agent's records
    // The third sweep follows the agent's channel 18900: a retune to 19575
    // inserts a configuration record before its first record.
    const sweep& third = params.sweeps[2];
    ASSERT_GE(third.records.size(), 3u);
    EXPECT_EQ(third.records[0].U8(EscRec::kConfigSegment), 1);
    EXPECT_EQ(third.records[0].U32(EscRec::kChannels), 19575u);
}

TEST(HandlerBuild, LevelChangeSplitsTheSweepWhenTheTesterCannotFollowIt)
{
    // Three measured records on three levels: with LevelChangeInSweep 1 the
    // build inserts gap segments, with 0 it splits the sweep at each change.
    for (uint8_t levelChange : {uint8_t(1), uint8_t(0)}) {
        CESCParams params;
        AddSweep(params, 1, 3, 1000);
        for (size_t k = 0; k < 3; ++k)
            params.sweeps[0].testerSteps[k].expectedUplinkDbm = 5.0 * double(k);
        BuildHandler handler(1, levelChange, 2000);
        ASSERT_EQ(agent_test::Thrown([&] { handler.Build_Sweep(params); }), "no exception");
        if (levelChange == 1) {
            ASSERT_EQ(params.sweeps.size(), 1u);
            // configuration, record, gap, record, gap, record, closing
            EXPECT_EQ(params.sweeps[0].records.size(), 7u);
            EXPECT_EQ(params.sweeps[0].records[2].U8(EscRec::kNoOpSegment), 1);
        } else {
            ASSERT_EQ(params.sweeps.size(), 3u);
            ASSERT_EQ(params.sweepInfos.size(), 3u);
            for (const sweep& s : params.sweeps) {
                EXPECT_EQ(s.records.size(), s.testerSteps.size());
                // Each part ends with its closing record.
                EXPECT_EQ(s.testerSteps.back().execute, 0);
            }
        }
    }
}
