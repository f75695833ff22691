// The XPT frequency-compensation record lists: Tx records with the Rx
// measurements riding on them or as Rx-only records on time-division
// bands, the padding of the shorter list, the EPT block, the DC-calibration
// block with its closing records and channel check, the list-mode class
// attaching the Rx entries one by one, and a parse error leaving the sweep
// empty.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AgentTestSupport.h"
#include "AptFreqCompTestSupport.h"
#include "sweep/agents/CESCSweepAgentXPTFreqComp.h"

using namespace aptfc_test;

namespace {
namespace detail_XptFreqCompRecordsTest {

// Hands out the prepared groups including the XPT frequency-compensation
// group.
class XptParser : public PreparedParser {
public:
    void ValidateAndParseXPTFcompParams(ESCParamBlock&, ESCXptFCompParams& out, uint16_t, ErrorList&) override
    {
        out = groups.XptFComp;
    }
};

struct XptParserScope {
    XptParserScope() : parser(std::make_shared<XptParser>()), previous(SetESCTestParser(parser))
    {
        SetESCFreqCompParser(parser.get());
        parser->pa.Reals.assign(28, 0.0);
        parser->pa.Reals[0] = 1.5;
    }
    ~XptParserScope()
    {
        SetESCFreqCompParser(nullptr);
        SetESCTestParser(previous);
    }
    std::shared_ptr<XptParser> parser;
    std::shared_ptr<IESCTestParser> previous;
};

// Four PA-state entries at RGIs 60..30 and powers 20..-10 dBm.
void FourPaStates(ESCTxFCompParams& tx)
{
    tx.PaStateList = {3, 2, 1, 0};
    tx.RgiList = {60, 50, 40, 30};
    tx.RgiThresholdList = {61, 51, 41, 31};
    tx.BiasList = {900, 800, 700, 600};
    tx.PaQuiescentCurrentList = {30, 20, 10, 5};
    tx.HdetAvgsList = {0, 0, 0, 0};
    tx.LpmHdetAvgsList = {0, 0, 0, 0};
    tx.MaxFreqCompPwrList = {20.0, 10.0, 0.0, -10.0};
    tx.SegmentLengthList = {2000, 2000, 2000, 2000};
    tx.PurposeList = {1, 1, 1, 1};
}

void RxEntries(ESCRxFCompParams& rx, size_t n)
{
    rx.RxActionsList.clear();
    rx.RxPMList.clear();
    rx.DLLevelList.clear();
    rx.ExpectedAgcList.clear();
    for (size_t k = 0; k < n; ++k) {
        rx.RxActionsList.push_back(uint32_t(k));
        rx.RxPMList.push_back(uint32_t(k % 2));
        rx.DLLevelList.push_back(-60.0 - 5.0 * double(k));
        rx.ExpectedAgcList.push_back(uint32_t(500 - 10 * k));
    }
}

uint8_t LnaOf(const ESCSweepRecord& r) { return r.U8(EscField::kRxOption); }
uint16_t ExpectedOf(const ESCSweepRecord& r) { return r.U16(EscField::kRxLevel); }

} // namespace detail_XptFreqCompRecordsTest
} // namespace

using namespace detail_XptFreqCompRecordsTest;

namespace {

class XptFreqCompRecords : public ::testing::Test {
protected:
    void SetUp() override
    {
        agent_test::SetCallProcessor(nullptr, nullptr);
        parser.groups = LteGroups(false);
        parser.groups.TxFComp.TxChannelList = {19250};
        FourPaStates(parser.groups.TxFComp);
        RxEntries(parser.groups.RxFComp, 2);
    }

    // The record list of sweep 0 (type 8) built by an agent of class A.
    template <class A>
    const sweep& Build(uint8_t levelChangeInSweep = 1)
    {
        TE_Capabilities caps;
        caps.featureFlags1to4[2] = levelChangeInSweep;
        tester.SetCapabilities(caps);
        agent = std::make_shared<On<A>>(tester);
        params = CESCParams();
        ESCSweepParams entry;
        entry.sweepType = 8;
        params.paramBlock.sweeps = {entry};
        params.sweepInfos.resize(1);
        ESCSweepInfo_Init(params.sweepInfos[0]);
        params.sweeps.resize(1);
        errors.clear();
        thrown = agent_test::Thrown(
            [&] { agent->CreateSweepRecordList(params, params.sweeps[0], params.sweepInfos[0], 0, errors); });
        return params.sweeps[0];
    }

    bool root = (agent_test::InstallRoot(), true);
    test_support::StreamCapture streams;
    ScriptedTester tester;
    XptParserScope scope;
    XptParser& parser = *scope.parser;
    std::shared_ptr<CESCSweepAgent> agent;
    CESCParams params;
    std::vector<std::string> errors;
    std::string thrown;
};

} // namespace

// FDD, 4 PA-state entries, 2 Rx entries: four Tx records; the first two
// carry Rx entries 1 and 2, the last two no Rx action with the last entry's
// LNA state, expected value and downlink level.
TEST_F(XptFreqCompRecords, FddRxEntriesRideOnTheTxRecordsAndArePadded)
{
    const sweep& s = Build<CESCSweepAgentXPTFreqComp>();
    ASSERT_EQ(thrown, "no exception");
    ASSERT_TRUE(errors.empty());
    ASSERT_EQ(s.records.size(), 4u);
    const uint16_t rxBits[] = {1, 2, 0xFFFF, 0xFFFF};
    const double dl[] = {-60.0, -65.0, -65.0, -65.0};
    for (size_t k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(PaState(s.records[k]), parser.groups.TxFComp.PaStateList[k]);
        EXPECT_EQ(RxBit(s.records[k]), rxBits[k]);
        EXPECT_EQ(s.testerSteps[k].downlinkDbm, dl[k]);
        EXPECT_EQ(s.testerSteps[k].expectedUplinkDbm, parser.groups.TxFComp.MaxFreqCompPwrList[k]);
        EXPECT_EQ(s.testerSteps[k].execute, 1);
        EXPECT_EQ(s.records[k].U8(EscField::kExpectsTEMeasurement), 1);
    }
    EXPECT_EQ(LnaOf(s.records[3]), 1);
    EXPECT_EQ(ExpectedOf(s.records[3]), 490);
    EXPECT_EQ(s.sweepNumber, 8);
    // The information record the build and tester steps read.
    const ESCSweepInfo& info = params.sweepInfos[0];
    EXPECT_EQ(info.TriggerMode, 8u);
    EXPECT_EQ(info.RetuneWaitTime, 4000u);
    EXPECT_EQ(info.SetupWaitTime, 2000u);
    EXPECT_EQ(info.testerActionByAgent & 0xFF, 1u);
    EXPECT_EQ(info.groups.TxFComp.PaStateList.size(), 4u);
}

// Time-division band: four Tx records without Rx action at -115 dBm (the
// first downlink level when the tester cannot change levels within a
// sweep), then the two Rx-only records.
TEST_F(XptFreqCompRecords, TimeDivisionBandGetsRxOnlyRecords)
{
    for (const uint8_t levelChange : {uint8_t(1), uint8_t(0)}) {
        SCOPED_TRACE(int(levelChange));
        const ESCTxFCompParams tx = parser.groups.TxFComp;
        parser.groups = LteGroups(true);
        parser.groups.TxFComp = tx;
        parser.groups.TxFComp.TxChannelList = {39700};
        RxEntries(parser.groups.RxFComp, 2);
        const sweep& s = Build<CESCSweepAgentXPTFreqComp>(levelChange);
        ASSERT_EQ(thrown, "no exception");
        ASSERT_EQ(s.records.size(), 6u);
        for (size_t k = 0; k < 4; ++k) {
            EXPECT_EQ(RxBit(s.records[k]), 0xFFFF) << k;
            EXPECT_EQ(s.testerSteps[k].downlinkDbm, levelChange == 1 ? -115.0 : -60.0) << k;
            EXPECT_NE(PaState(s.records[k]), 255) << k;
        }
        for (size_t k = 4; k < 6; ++k) {
            EXPECT_EQ(PaState(s.records[k]), 255) << k;
            EXPECT_EQ(RxBit(s.records[k]), uint16_t(1u << (k - 4))) << k;
            EXPECT_EQ(s.testerSteps[k].downlinkDbm, k == 4 ? -60.0 : -65.0);
        }
    }
}

// 2 PA-state entries and 4 Rx entries on FDD: four records, the last two
// without Tx (PA state 255) and with purpose 0.
TEST_F(XptFreqCompRecords, ShorterTxListIsPaddedWithoutTx)
{
    ESCTxFCompParams& tx = parser.groups.TxFComp;
    for (auto* list : {&tx.PaStateList, &tx.RgiList, &tx.BiasList, &tx.PaQuiescentCurrentList, &tx.HdetAvgsList,
                       &tx.LpmHdetAvgsList, &tx.SegmentLengthList, &tx.PurposeList, &tx.RgiThresholdList})
        list->resize(2);
    tx.MaxFreqCompPwrList.resize(2);
    RxEntries(parser.groups.RxFComp, 4);
    const sweep& s = Build<CESCSweepAgentXPTFreqComp>();
    ASSERT_EQ(thrown, "no exception");
    ASSERT_EQ(s.records.size(), 4u);
    for (size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(PaState(s.records[k]), k < 2 ? tx.PaStateList[k] : 255u) << k;
        EXPECT_EQ(RxBit(s.records[k]), uint16_t(1u << k)) << k;
    }
    EXPECT_EQ(Purpose(s.records[3]), 0);
}

// Three EPT powers and no ET powers: per channel the Tx records, one data
// exchange, one settling record and three EPT records; the steps' expected
// power is the EPT power plus the offset. With two-channel DC calibration
// the block of four DC records is padded with five closing records to the
// channel block's nine.
TEST_F(XptFreqCompRecords, EptBlockAndDcCalibrationPadding)
{
    parser.groups.XptFComp.RefChannelList = {19575};
    parser.groups.XptFComp.EptMeasPowerList = {15.0, 12.0, 9.0};
    parser.groups.XptFComp.PowerOffset = 0.5;
    parser.groups.XptFComp.DCCalExpectedPower = -20.0;
    parser.groups.RxFComp.MeasureDC = 1;
    parser.groups.RxFComp.RefChannel = 19575;
    const sweep& s = Build<CESCSweepAgentXPTFreqComp>();
    ASSERT_EQ(thrown, "no exception");
    ASSERT_TRUE(errors.empty()) << errors.front();
    ASSERT_EQ(s.records.size(), 9u + 4u + 5u);
    EXPECT_EQ(s.records[4].U8(EscField::kExpectsTEMeasurement), 0);  // data exchange
    EXPECT_EQ(s.records[5].U16(EscField::kSubMode), 0xFFFF);         // settling
    EXPECT_EQ(s.testerSteps[5].expectedUplinkDbm, 15.5);
    for (size_t k = 6; k < 9; ++k) {
        EXPECT_EQ(s.records[k].U16(EscField::kSubMode), 4) << k;
        EXPECT_EQ(s.records[k].U16(EscField::kTxPurpose), 4) << k;
        EXPECT_EQ(s.testerSteps[k].expectedUplinkDbm, parser.groups.XptFComp.EptMeasPowerList[k - 6] + 0.5) << k;
    }
    for (size_t k = 9; k < 13; ++k) {
        EXPECT_EQ(s.records[k].U8(EscField::kChannelCount), 2) << k;
        EXPECT_EQ(s.records[k].U32(EscField::Channel(1)), 19600u) << k;
        EXPECT_EQ(s.testerSteps[k].expectedUplinkDbm, -20.0) << k;
        EXPECT_EQ(s.testerSteps[k].execute, 1) << k;
    }
    for (size_t k = 13; k < 18; ++k) {
        EXPECT_EQ(s.records[k].U8(EscField::kNoOpSegment), 1) << k;
        EXPECT_EQ(s.testerSteps[k].execute, 0) << k;
    }
}

// A reference channel whose second carrier leaves the band fails with the
// text naming both channels; the parse error of any group leaves the sweep
// without records.
TEST_F(XptFreqCompRecords, DcChannelCheckAndParseErrors)
{
    parser.groups.RxFComp.MeasureDC = 1;
    parser.groups.RxFComp.RefChannel = 19940;
    Build<CESCSweepAgentXPTFreqComp>();
    EXPECT_EQ(thrown,
              "With reference Channel :19940, Channel for Second carrier: 19965 goes out of the valid channel range of "
              "the band. Please choose different reference channel for DC calibration.\n");

    parser.groups.RxFComp.MeasureDC = 0;
    parser.failIn = "waveform";
    const sweep& s = Build<CESCSweepAgentXPTFreqComp>();
    EXPECT_EQ(thrown, "no exception");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(s.records.empty());
    EXPECT_TRUE(s.testerSteps.empty());
}

// The list-mode agent on FDD with 4 Tx entries, 3 EPT powers and 8 Rx
// entries: the Rx entries ride on the four Tx and three EPT records; the
// eighth becomes an Rx-only record after them with the last step's power
// and duration.
TEST_F(XptFreqCompRecords, ListModeAttachesRxEntriesOneByOne)
{
    parser.groups.XptFComp.RefChannelList = {19575};
    parser.groups.XptFComp.EptMeasPowerList = {15.0, 12.0, 9.0};
    RxEntries(parser.groups.RxFComp, 8);
    const sweep& s = Build<CESCSweepAgentXPTFreqCompListMode>();
    ASSERT_EQ(thrown, "no exception");
    EXPECT_EQ(agent->GetAgentName(), "CESCSweepAgentXPTFreqCompListMode");
    EXPECT_EQ(agent->SweepFashionValue(), 1);
    ASSERT_EQ(s.records.size(), 4u + 5u + 1u);
    const size_t riding[] = {0, 1, 2, 3, 6, 7, 8};
    for (size_t n = 0; n < 7; ++n) {
        EXPECT_EQ(RxBit(s.records[riding[n]]), uint16_t(1u << n)) << riding[n];
        EXPECT_EQ(s.testerSteps[riding[n]].downlinkDbm, -60.0 - 5.0 * double(n)) << riding[n];
    }
    EXPECT_EQ(RxBit(s.records[5]), 0xFFFF);  // the settling record takes none
    EXPECT_EQ(RxBit(s.records[9]), uint16_t(1u << 7));
    EXPECT_EQ(PaState(s.records[9]), 255);
    EXPECT_EQ(s.testerSteps[9].expectedUplinkDbm, 9.0);
    EXPECT_EQ(s.testerSteps[9].downlinkDbm, -95.0);
}
