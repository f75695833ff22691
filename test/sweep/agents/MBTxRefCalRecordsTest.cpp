// The multi-band Tx reference-calibration record list: every sweep of the
// parameter set is one band whose reference-calibration records follow the
// previous band's in one sweep, with the band's own band and RF mode; a band
// with parameter errors stops the building but still gets its band record;
// low-power RGIs on list testers stay on the reference channel only; the LTE
// preamble comes only with the XPT sweep-1 entry.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AgentTestSupport.h"
#include "AptFreqCompTestSupport.h"
#include "sweep/agents/CESCSweepAgentRefCal.h"
#include "sweep/agents/CreateESCSweepAgent.h"

namespace {
namespace detail_MBTxRefCalRecordsTest {

// Per sweep n the band values of bands[n]; the reference-calibration group
// of sweep `failing` is reported as wrong.
class BandParser : public aptfc_test::PreparedParser {
public:
    void ValidateAndParseRefCalParams(ESCParamBlock&, ESCRefCalParams& out, uint16_t i, ErrorList& errors) override
    {
        out = groups.RefCal;
        if (int(i) == failing)
            errors.push_back("\"Ref_Channel\" of sweep " + std::to_string(i) + " is not a channel of the band.");
    }
    void ValidateAndParseEnhIntCalParams(ESCParamBlock&, ESCEnhIntCalParams& out, uint16_t, ErrorList&) override
    {
        out = groups.EnhIntCal;
    }
    void CopyMultiBandCommonParams(ESCParamBlock&, ESCMultiBandCommon& out, uint16_t i, ErrorList&) override
    {
        out = bands.at(i);
    }
    std::vector<ESCMultiBandCommon> bands;
    int failing = -1;
};

ESCMultiBandCommon Band(uint16_t band, int32_t rfMode, uint8_t instance)
{
    ESCMultiBandCommon b;
    b.Band = band;
    b.RfMode = rfMode;
    b.Instance = instance;
    b.Technology = 1;
    return b;
}

uint8_t PaOf(const ESCSweepRecord& r) { return r.U8(EscField::TxEntry(0) + EscField::Tx::kPaState); }
uint8_t RgiOf(const ESCSweepRecord& r) { return r.U8(EscField::TxEntry(0) + EscField::Tx::kRgi); }

class MBTxRefCalRecords : public ::testing::Test {
protected:
    void SetUp() override
    {
        agent_test::SetCallProcessor(nullptr, nullptr);
        ESCSweepParamGroups& g = parser->groups;
        g.Common.RfMode = 9;
        g.Common.Technology = 1;
        g.Common.Band = 1;
        g.Devices.MasterDevice = 0;
        g.Devices.SlaveDevice = 1;
        g.Devices.FeedbackDevice = 2;
        g.Waveform.TxBW = 3;
        g.Waveform.RxBW = 3;
        ESCRefCalParams& rc = g.RefCal;
        rc.FBRxCalMode = 0;
        rc.RefChannel = 9750;
        rc.TxChannelList = {9612, 9750};
        rc.PaStateList = {2, 1};
        rc.RgiList = {{40}, {30}};
        rc.BiasList = {{900}, {700}};
        rc.SegmentLengthList = {{10000}, {10000}};
        rc.FBStateList = {3, 2};
        rc.IcqList = {30, 20};
        rc.MaxExpectedPowerList = {20.0, 5.0};
        g.FBGainCal.Mode = 1;
        g.FBGainCal.XptModeList = {0, 0};
        g.FBGainCal.GainStateList = {1, 2};
        g.FBGainCal.UBiasList = {0, 0};
        g.FBGainCal.RxScaleList = {100, 200};
        g.FBGainCal.AgcEnable = 1;  // not used by the multi-band form
        parser->bands = {Band(1, 9, 0), Band(2, 10, 1)};
    }
    void TearDown() override
    {
        SetESCFreqCompParser(nullptr);
        SetESCTestParser(previous);
    }

    // Runs the agent over `sweeps` sweeps of type 115; the agent appends
    // the one sweep itself.
    const sweep& Build(size_t sweeps, uint8_t listMode = 0)
    {
        TE_Capabilities caps;
        caps.listModeSupport = listMode;
        tester.SetCapabilities(caps);
        agent = std::make_shared<aptfc_test::On<CESCSweepAgentMBTxRefCal>>(tester);
        params = CESCParams();
        params.paramBlock.rfMode = 9;
        ESCSweepParams entry;
        entry.sweepType = 115;
        params.paramBlock.sweeps.assign(sweeps, entry);
        sweep out;
        ESCSweepInfo info;
        ESCSweepInfo_Init(info);
        errors.clear();
        thrown = agent_test::Thrown([&] { agent->CreateSweepRecordList(params, out, info, 0, errors); });
        EXPECT_EQ(params.sweeps.size(), 1u);
        EXPECT_EQ(params.sweepInfos.size(), 1u);
        static const sweep none;
        return params.sweeps.empty() ? none : params.sweeps.back();
    }

    // "<band>/<channel>/<PA state>/<RGI>" per record the tester measures.
    static std::vector<std::string> Measured(const sweep& s)
    {
        std::vector<std::string> out;
        for (size_t k = 0; k < s.records.size(); ++k)
            if (s.testerSteps[k].execute == 1)
                out.push_back(std::to_string(s.records[k].U16(31)) + "/" +
                              std::to_string(aptfc_test::ChannelOf(s.records[k])) + "/" +
                              std::to_string(PaOf(s.records[k])) + "/" + std::to_string(RgiOf(s.records[k])));
        return out;
    }

    bool root = (agent_test::InstallRoot(), true);
    aptfc_test::ScriptedTester tester;
    std::shared_ptr<BandParser> parser = std::make_shared<BandParser>();
    std::shared_ptr<IESCTestParser> previous = SetESCTestParser(parser);
    bool installed = (SetESCFreqCompParser(parser.get()), true);
    std::shared_ptr<CESCSweepAgent> agent;
    CESCParams params;
    std::vector<std::string> errors;
    std::string thrown;
};

} // namespace detail_MBTxRefCalRecordsTest
} // namespace

using detail_MBTxRefCalRecordsTest::MBTxRefCalRecords;

TEST_F(MBTxRefCalRecords, BandsFollowEachOtherInOneSweepWithTheirOwnBandAndRfMode)
{
    const sweep& s = Build(2);
    ASSERT_EQ(thrown, "no exception");
    ASSERT_TRUE(errors.empty()) << errors.front();
    // The reference channel is not put first and every record keeps kind 0
    // although the gain states run out (no AGC, no marking in this form).
    EXPECT_EQ(Measured(s), (std::vector<std::string>{"1/9612/2/40", "1/9612/1/30", "1/9750/2/40", "1/9750/1/30",
                                                     "2/9612/2/40", "2/9612/1/30", "2/9750/2/40", "2/9750/1/30"}));
    for (size_t k = 0; k < s.records.size(); ++k) {
        EXPECT_EQ(s.testerSteps[k].rfMode, k < 4 ? 9 : 10) << k;
        EXPECT_EQ(s.records[k].U16(EscField::kSubMode), 0) << k;
    }
    const size_t m = EscField::TxMeasEntry(0);
    EXPECT_EQ(s.records[0].U8(m + EscField::TxMeas::kFBRxGainState), 1);
    EXPECT_EQ(s.records[1].U8(m + EscField::TxMeas::kFBRxGainState), 2);
    EXPECT_EQ(s.sweepNumber, 115);
    EXPECT_EQ(s.agent.get(), agent.get());
    const ESCSweepInfo& info = params.sweepInfos.back();
    ASSERT_EQ(info.MultiBandRefCals.size(), 2u);
    EXPECT_EQ(info.MultiBandRefCals[1].Band.Band, 2);
    EXPECT_EQ(info.MultiBandRefCals[1].Band.RfMode, 10);
    EXPECT_EQ(info.MultiBandRefCals[1].RefCal.RefChannel, 9750u);
    EXPECT_EQ(agent->GetAgentName(), "CESCSweepAgentMBTxRefCal");
}

TEST_F(MBTxRefCalRecords, ParameterErrorsStopTheBuildButEveryBandKeepsItsRecord)
{
    struct Case {
        int failing;
        size_t records;
    };
    const Case cases[] = {
        {1, 4},  // the first band's records stay
        {0, 0},  // an error in the first band keeps the second from building
    };
    for (const Case& c : cases) {
        parser->failing = c.failing;
        const sweep& s = Build(2);
        EXPECT_EQ(thrown, "no exception");
        EXPECT_EQ(errors, (std::vector<std::string>{"\"Ref_Channel\" of sweep " + std::to_string(c.failing) +
                                                    " is not a channel of the band."}));
        EXPECT_EQ(s.records.size(), c.records) << c.failing;
        EXPECT_EQ(params.sweepInfos.back().MultiBandRefCals.size(), 2u) << c.failing;
    }
}

TEST_F(MBTxRefCalRecords, LowPowerRgisBelowTheThresholdStayOnTheReferenceChannelOfListTesters)
{
    ESCRefCalParams& rc = parser->groups.RefCal;
    rc.RgiList = {{40, 10}, {30}};
    rc.BiasList = {{900, 910}, {700}};
    rc.SegmentLengthList = {{10000, 10000}, {10000}};
    rc.LowPowerThresholdPa = 2;
    rc.LowPowerThresholdRgi = 20;
    // The threshold RGI is added to the low-power PA state (its power is not
    // the smallest) and is not below the threshold.
    EXPECT_EQ(Measured(Build(1, 0)),
              (std::vector<std::string>{"1/9612/2/40", "1/9612/2/10", "1/9612/2/20", "1/9612/1/30", "1/9750/2/40",
                                        "1/9750/2/10", "1/9750/2/20", "1/9750/1/30"}));
    EXPECT_EQ(Measured(Build(1, 1)), (std::vector<std::string>{"1/9612/2/40", "1/9612/2/20", "1/9612/1/30",
                                                               "1/9750/2/40", "1/9750/2/10", "1/9750/2/20",
                                                               "1/9750/1/30"}));
}

TEST_F(MBTxRefCalRecords, LtePreambleComesOnlyWithTheXptEntry)
{
    parser->groups.Common.Technology = 10;
    parser->groups.Common.RfMode = 34;
    parser->bands = {detail_MBTxRefCalRecordsTest::Band(3, 34, 0)};
    parser->pa.XptSwp1TxValue = 1234;
    struct Case {
        uint8_t xptPaState;
        size_t records;
        uint16_t firstKind;
    };
    const Case cases[] = {
        {255, 4, 0},
        {5, 2 + 6, 0xFFFF},  // the preamble pair, then three PA states per channel
    };
    for (const Case& c : cases) {
        parser->groups.RefCal.XptSwp1PaState = c.xptPaState;
        const sweep& s = Build(1);
        ASSERT_EQ(thrown, "no exception");
        ASSERT_TRUE(errors.empty()) << errors.front();
        ASSERT_EQ(s.records.size(), c.records) << int(c.xptPaState);
        EXPECT_EQ(s.records[0].U16(EscField::kSubMode), c.firstKind) << int(c.xptPaState);
    }
}

TEST_F(MBTxRefCalRecords, FactoryMakesTheAgent)
{
    std::shared_ptr<CESCSweepAgentInterface> made;
    CreateESCSweepAgent(made, 115, nullptr, nullptr);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->GetAgentName(), "CESCSweepAgentMBTxRefCal");
}
