// The reference-calibration record lists: the FBRx gain records per
// bandwidth, channel, PA state and RGI with the settling records, the
// reduced-channel and gain-ratio methods with their debug lines, the LTE
// preamble, the FB-state form, the low-power rules, the XPT sweep-1 entry,
// the reference channel swept first with AGC, and the list-length checks
// that leave the sweep untouched.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AgentTestSupport.h"
#include "AptFreqCompTestSupport.h"
#include "sweep/agents/CESCSweepAgentRefCal.h"

using namespace aptfc_test;

namespace {
namespace detail_RefCalRecordsTest {

class RefCalParser : public PreparedParser {
public:
    void ValidateAndParseRefCalParams(ESCParamBlock&, ESCRefCalParams& out, uint16_t, ErrorList&) override
    {
        out = groups.RefCal;
    }
    void ValidateAndParseEnhIntCalParams(ESCParamBlock&, ESCEnhIntCalParams& out, uint16_t, ErrorList&) override
    {
        out = groups.EnhIntCal;
    }
};

struct RefCalParserScope {
    RefCalParserScope() : parser(std::make_shared<RefCalParser>()), previous(SetESCTestParser(parser))
    {
        SetESCFreqCompParser(parser.get());
    }
    ~RefCalParserScope()
    {
        SetESCFreqCompParser(nullptr);
        SetESCTestParser(previous);
    }
    std::shared_ptr<RefCalParser> parser;
    std::shared_ptr<IESCTestParser> previous;
};

// WCDMA band 1: channels 9612 and 9750 (reference 9750); PA state 2 with
// RGIs 40 and 50, PA state 1 with RGI 30; 10000 us segments.
ESCSweepParamGroups WcdmaRefCal()
{
    ESCSweepParamGroups g;
    g.Common.RfMode = 9;
    g.Common.Technology = 1;
    g.Common.Band = 1;
    g.Devices.MasterDevice = 0;
    g.Devices.SlaveDevice = 1;
    g.Devices.FeedbackDevice = 2;
    g.Devices.RxDeviceMask = 0x01;
    g.Waveform.TxBW = 3;
    g.Waveform.RxBW = 3;
    g.Waveform.NumRBs = 50;
    ESCRefCalParams& rc = g.RefCal;
    rc.FBRxCalMode = 0;
    rc.RefChannel = 9750;
    rc.TxChannelList = {9612, 9750};
    rc.PaStateList = {2, 1};
    rc.RgiList = {{40, 50}, {30}};
    rc.BiasList = {{900, 910}, {700}};
    rc.SegmentLengthList = {{10000, 10000}, {10000}};
    rc.FBStateList = {3, 2};
    rc.IcqList = {30, 20};
    rc.MaxExpectedPowerList = {20.0, 5.0};
    g.FBGainCal.Mode = 1;
    g.FBGainCal.XptModeList = {0, 0};
    g.FBGainCal.GainStateList = {1, 2};
    g.FBGainCal.UBiasList = {0, 0};
    g.FBGainCal.RxScaleList = {100, 200};
    return g;
}

uint8_t PaOf(const ESCSweepRecord& r) { return r.U8(EscField::TxEntry(0) + EscField::Tx::kPaState); }
uint8_t RgiOf(const ESCSweepRecord& r) { return r.U8(EscField::TxEntry(0) + EscField::Tx::kRgi); }


} // namespace detail_RefCalRecordsTest
} // namespace

using namespace detail_RefCalRecordsTest;

namespace {

class RefCalRecords : public ::testing::Test {
protected:
    void SetUp() override
    {
        agent_test::SetCallProcessor(nullptr, nullptr);
        parser.groups = WcdmaRefCal();
    }

    const sweep& Build(uint8_t listMode = 1)
    {
        TE_Capabilities caps;
        caps.listModeSupport = listMode;
        tester.SetCapabilities(caps);
        agent = std::make_shared<On<CESCSweepAgentRefCal>>(tester);
        params = CESCParams();
        ESCSweepParams entry;
        entry.sweepType = 100;
        params.paramBlock.sweeps = {entry};
        params.sweepInfos.resize(1);
        ESCSweepInfo_Init(params.sweepInfos[0]);
        params.sweeps.resize(1);
        errors.clear();
        streams.Clear();
        thrown = agent_test::Thrown(
            [&] { agent->CreateSweepRecordList(params, params.sweeps[0], params.sweepInfos[0], 0, errors); });
        return params.sweeps[0];
    }

    // "<channel>/<PA state>/<RGI>" per record that the tester measures.
    std::vector<std::string> Measured(const sweep& s) const
    {
        std::vector<std::string> out;
        for (size_t k = 0; k < s.records.size(); ++k)
            if (s.testerSteps[k].execute == 1)
                out.push_back(std::to_string(aptfc_test::ChannelOf(s.records[k])) + "/" + std::to_string(PaOf(s.records[k])) +
                              "/" + std::to_string(RgiOf(s.records[k])));
        return out;
    }

    bool root = (agent_test::InstallRoot(), true);
    test_support::StreamCapture streams;
    ScriptedTester tester;
    RefCalParserScope scope;
    RefCalParser& parser = *scope.parser;
    std::shared_ptr<CESCSweepAgent> agent;
    CESCParams params;
    std::vector<std::string> errors;
    std::string thrown;
};

} // namespace

// One bandwidth pass (the waveform's) over both channels, PA states and
// RGIs; each record carries its FB gain state while the counter runs, and
// the records are measured by the tester at the PA state's expected power.
TEST_F(RefCalRecords, FBRxGainRecordsPerChannelPaStateAndRgi)
{
    const sweep& s = Build();
    ASSERT_EQ(thrown, "no exception");
    ASSERT_TRUE(errors.empty()) << errors.front();
    EXPECT_EQ(s.sweepNumber, 100);
    EXPECT_EQ(Measured(s), (std::vector<std::string>{"9612/2/40", "9612/2/50", "9612/1/30", "9750/2/40",
                                                     "9750/2/50", "9750/1/30"}));
    ASSERT_EQ(s.records.size(), 6u);
    EXPECT_EQ(s.testerSteps[2].expectedUplinkDbm, 5.0);
    EXPECT_EQ(s.testerSteps[2].downlinkDbm, -115.0);
    EXPECT_EQ(s.records[0].U32(EscField::TxBandwidth(0)), 3u);
    // FB gain settings on the first two records of a channel (as many as
    // gain-state entries), by PA state; the records from the one that used
    // the last entry on are marked at bandwidth 3.
    const size_t m = EscField::TxMeasEntry(0);
    EXPECT_EQ(s.records[0].U8(m + EscField::TxMeas::kFBRxGainState), 1);
    EXPECT_EQ(s.records[1].U8(m + EscField::TxMeas::kFBRxGainState), 1);
    EXPECT_EQ(s.records[2].U8(m + EscField::TxMeas::kFBRxGainState), 0);
    EXPECT_EQ(s.records[0].U16(EscField::kSubMode), 0);
    EXPECT_EQ(s.records[1].U16(EscField::kSubMode), 16);
    EXPECT_EQ(s.records[3].U8(m + EscField::TxMeas::kFBRxGainState), 1);
    EXPECT_EQ(agent->GetAgentName(), "CESCSweepAgentRefCal");
    EXPECT_EQ(params.sweepInfos[0].groups.RefCal.TxChannelList, (std::vector<uint32_t>{9612, 9750}));
}

// Without FB gain calibration the records start with the settling record
// and its hold copy (20000 us on 10000 us segments); LTE adds the two
// preamble records first.
TEST_F(RefCalRecords, SettlingAndLtePreamble)
{
    parser.groups.FBGainCal.Mode = 0;
    const sweep& s = Build();
    ASSERT_EQ(thrown, "no exception");
    ASSERT_EQ(s.records.size(), 2u + 6u);
    EXPECT_EQ(s.records[0].U16(EscField::kMeasActionType), 4);
    EXPECT_EQ(s.records[1].U8(EscField::kNoOpSegment), 1);
    EXPECT_EQ(s.testerSteps[1].execute, 0);

    parser.groups.Common.Technology = 10;
    parser.groups.Common.RfMode = 34;
    const sweep& lte = Build();
    ASSERT_EQ(lte.records.size(), 2u + 2u + 6u);
    EXPECT_EQ(lte.records[0].U16(EscField::kSubMode), 0xFFFF);
    EXPECT_EQ(lte.records[1].U8(EscField::kNoOpSegment), 1);
    EXPECT_EQ(lte.records[0].U8(EscField::kExpectsTEMeasurement), 0);
}

// The reduction bandwidth: method 0 sweeps only the reference channel,
// method 1 makes no records; each says so on the debug stream; other
// methods keep all channels.
TEST_F(RefCalRecords, ReducedChannelMethodsPerBandwidth)
{
    struct Case {
        uint16_t method;
        std::vector<std::string> measured;
        const char* debug;
    };
    const Case cases[] = {
        {0,
         {"9750/2/40", "9750/2/50", "9750/1/30", "9612/2/40", "9612/2/50", "9612/1/30", "9750/2/40", "9750/2/50",
          "9750/1/30"},
         "Enabling Reduced Channel Calibration on FBRx Gain BW: 3 Calibration will be only be performed on Channel: "
         "9750"},
        {1, {"9612/2/40", "9612/2/50", "9612/1/30", "9750/2/40", "9750/2/50", "9750/1/30"},
         "Using FBRx Gain Ratio of 4.85dB to generate Records for BW : 3"},
        {65535, {}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        parser.groups.FBGainCal.BWList = {3, 5};
        parser.groups.FBGainCal.NumRBList = {50, 25};
        parser.groups.FBGainCal.StartRBList = {0, 10};
        parser.groups.FBGainCal.ReductionMethod = c.method;
        parser.groups.FBGainCal.CalReductionBW = 3;
        const sweep& s = Build();
        ASSERT_EQ(thrown, "no exception");
        if (c.debug == nullptr) {
            EXPECT_EQ(Measured(s).size(), 12u);
            continue;
        }
        EXPECT_EQ(Measured(s), c.measured);
        EXPECT_NE(streams.Debug().find(c.debug), std::string::npos) << streams.Debug();
        // The second bandwidth's records carry its own resource blocks.
        const ESCSweepRecord& last = s.records.back();
        EXPECT_EQ(last.U32(EscField::TxBandwidth(0)), 5u);
        EXPECT_EQ(last.U8(EscField::kNumRBs), 25);
        EXPECT_EQ(last.U8(EscField::kStartRB), 10);
    }
}

// The FB-state form: three records per channel and FB state.
TEST_F(RefCalRecords, FBStateFormMakesThreeRecordsPerChannelAndState)
{
    parser.groups.RefCal.FBRxCalMode = 1;
    parser.groups.RefCal.TxChannelList = {9612, 9700, 9750};
    const sweep& s = Build();
    ASSERT_EQ(thrown, "no exception");
    ASSERT_EQ(s.records.size(), 18u);
    EXPECT_EQ(s.records[0].U16(EscField::kMeasActionType), 22);
    EXPECT_EQ(s.records[1].U16(EscField::kRxDeviceBit), 0x1000);
    EXPECT_EQ(s.records[1].U16(EscField::kSweepType), 0);
    EXPECT_EQ(s.records[2].U8(EscField::kRxDeviceMask), 0x01);
    EXPECT_EQ(s.testerSteps[1].expectedUplinkDbm, 28.0);
}

// The low-power PA state: its threshold RGI is added when its expected
// power is not the smallest; RGIs below the threshold after the first are
// kept on a tester without list mode and dropped on a list tester away
// from the reference channel at bandwidth 3.
TEST_F(RefCalRecords, LowPowerRgis)
{
    ESCRefCalParams& rc = parser.groups.RefCal;
    rc.TxChannelList = {9612};
    rc.PaStateList = {2, 1};
    rc.RgiList = {{40, 10, 12}, {30}};
    rc.BiasList = {{900, 910, 920}, {700}};
    rc.SegmentLengthList = {{10000, 10000, 10000}, {10000}};
    rc.LowPowerThresholdPa = 2;
    rc.LowPowerThresholdRgi = 20;
    EXPECT_EQ(Measured(Build(0)), (std::vector<std::string>{"9612/2/40", "9612/2/10", "9612/2/12", "9612/2/20",
                                                            "9612/1/30"}));
    EXPECT_EQ(Measured(Build(1)), (std::vector<std::string>{"9612/2/40", "9612/2/20", "9612/1/30"}));
}

// AGC enabled: the reference channel is swept first (twice when listed);
// the XPT sweep-1 PA state is added with its reference RGI.
TEST_F(RefCalRecords, AgcReferenceChannelFirstAndXptEntry)
{
    parser.groups.FBGainCal.AgcEnable = 1;
    parser.groups.RefCal.XptSwp1PaState = 5;
    parser.groups.RefCal.XptSwp1RgiDeltaRefRgi = 77;
    parser.groups.RefCal.XptPaFbState = 4;
    parser.groups.FBGainCal.GainStateList = {1, 2, 3};
    parser.pa.XptSwp1TxValue = 1234;
    const sweep& s = Build();
    ASSERT_EQ(thrown, "no exception");
    ASSERT_TRUE(errors.empty()) << errors.front();
    const std::vector<std::string> measured = Measured(s);
    ASSERT_EQ(measured.size(), 12u);
    EXPECT_EQ(measured[0], "9750/2/40");
    EXPECT_EQ(measured[3], "9750/5/77");
    EXPECT_EQ(measured[4], "9612/2/40");
    EXPECT_EQ(measured[8], "9750/2/40");
    // The XPT entry's records use selector 1 with the PA parameters' value.
    EXPECT_EQ(s.records[3].U32(EscField::TxEntry(0) + EscField::Tx::kIqGain), 1234u);
}

// Lists read at another list's index must be long enough: a shorter one is
// a parameter error naming it and nothing is built.
TEST_F(RefCalRecords, ShortIndexedListsAreParameterErrors)
{
    struct Case {
        const char* name;
        void (*spoil)(ESCSweepParamGroups&);
        const char* list;
    };
    const Case cases[] = {
        {"resource blocks by bandwidth",
         [](ESCSweepParamGroups& g) {
             g.FBGainCal.BWList = {3, 5};
             g.FBGainCal.NumRBList = {50};
             g.FBGainCal.StartRBList = {0, 0};
         },
         "\"FBGain_Cal_NumRB_List\" has 1 entries; \"FBGain_Cal_BW_List\" needs 2."},
        {"gain states by PA state with AGC",
         [](ESCSweepParamGroups& g) {
             g.FBGainCal.AgcEnable = 1;
             g.FBGainCal.GainStateList = {1};
         },
         "\"FBGain_Cal_Gain_State_List\" has 1 entries; \"PA State List\" needs 2."},
        {"PA-state lists by FB state",
         [](ESCSweepParamGroups& g) {
             g.RefCal.FBRxCalMode = 1;
             g.RefCal.FBStateList = {3, 2, 1};
         },
         "\"PA State List\" has 2 entries; \"FB State List\" needs 3."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        parser.groups = WcdmaRefCal();
        c.spoil(parser.groups);
        const sweep& s = Build();
        EXPECT_EQ(thrown, "no exception");
        ASSERT_FALSE(errors.empty());
        EXPECT_EQ(errors.front(), c.list);
        EXPECT_TRUE(s.records.empty());
        EXPECT_TRUE(params.sweepInfos[0].groups.RefCal.TxChannelList.empty());
    }
}
