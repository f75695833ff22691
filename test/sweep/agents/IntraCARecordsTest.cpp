// The intra-band carrier-aggregation record lists: the PCELL records per Tx
// channel (Tx held, then Tx off; list testers keep them on the first channel
// only), the SCELL Rx measurement ten channels above per Rx action with the
// lists equalised, the SCELL channel check, and the multi-band form with
// one block and one prediction record per band. The factory makes both.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AgentTestSupport.h"
#include "AptFreqCompTestSupport.h"
#include "sweep/agents/CESCSweepAgentIntraFreqComp.h"
#include "sweep/agents/CreateESCSweepAgent.h"

namespace {
namespace detail_IntraCARecordsTest {

using aptfc_test::ChannelOf;

// The ESC test's parse of a multi-band sweep as the test prepares it.
class MultiBandIntraParser : public aptfc_test::PreparedParser {
public:
    void ValidateAndParseMultiBandRxCharCalParams(ESCParamBlock&, ESCMBRxCharCalParams& out, uint16_t,
                                                  ErrorList&) override
    {
        out = multiBand;
    }
    void CopyMultiBandCommonParams(ESCParamBlock& block, ESCMultiBandCommon& out, uint16_t i,
                                   ErrorList& errors) override
    {
        if (!copyCommon)
            return IESCTestParser::CopyMultiBandCommonParams(block, out, i, errors);
        out = common;
    }
    ESCMBRxCharCalParams multiBand;
    ESCMultiBandCommon common;
    bool copyCommon = true;
};

struct Row {
    uint16_t band;
    uint8_t master, slave, path1, path2;
    uint32_t channel;     // of the record
    uint8_t paState;      // of the master device's Tx entry (255: none)
    uint16_t levelKey;    // byte 58142
    uint8_t measured;     // byte 58144
    uint32_t stepChannel;
    double ul, dl, ms;
};

void ExpectRows(const sweep& s, const std::vector<Row>& rows)
{
    ASSERT_EQ(s.records.size(), rows.size());
    ASSERT_EQ(s.testerSteps.size(), rows.size());
    for (size_t k = 0; k < rows.size(); ++k) {
        SCOPED_TRACE("record " + std::to_string(k));
        const ESCSweepRecord& r = s.records[k];
        const ESCSegmentTiming& t = s.testerSteps[k];
        const Row& e = rows[k];
        EXPECT_EQ(r.U16(31), e.band);
        EXPECT_EQ(r.U8(22), e.master);
        EXPECT_EQ(r.U8(23), e.slave);
        EXPECT_EQ(r.U8(24), e.path1);
        EXPECT_EQ(r.U8(25), e.path2);
        EXPECT_EQ(ChannelOf(r), e.channel);
        EXPECT_EQ(r.U8(EscField::TxEntry(0) + EscField::Tx::kPaState), e.paState);
        EXPECT_EQ(r.U16(EscField::kTxPurpose), e.levelKey);
        EXPECT_EQ(r.U8(EscField::kExpectsTEMeasurement), e.measured);
        EXPECT_EQ(t.channel, int32_t(e.stepChannel));
        EXPECT_EQ(t.expectedUplinkDbm, e.ul);
        EXPECT_EQ(t.downlinkDbm, e.dl);
        EXPECT_EQ(t.durationMs, e.ms);
        EXPECT_EQ(t.execute, 1);
    }
}

// An agent of class A on a station whose tester could not be had.
template <class A>
class WithoutTester : public A {
public:
    WithoutTester() { this->m_measurementManager = nullptr; }
};

class IntraCARecords : public ::testing::Test {
protected:
    void SetUp() override
    {
        agent_test::SetCallProcessor(nullptr, nullptr);
        ESCSweepParamGroups& g = parser->groups;
        g = aptfc_test::LteGroups(false);
        g.TxFComp.TxChannelList = {19250, 19900};
        g.Devices.RxDeviceMask = 0x03;
        g.Devices.ScellMasterDevice = 2;
        g.Devices.ScellSlaveDevice = 3;
        g.Devices.PcellMasterDevice = 4;
        g.Devices.PcellSlaveDevice = 5;
        // Three PA states and five Rx actions.
        ESCRxFCompParams& rx = g.RxFComp;
        rx.RxActionsList = {0, 1, 2, 3, 4};
        rx.RxPMList = {0, 0, 0, 0, 0};
        rx.DLLevelList = {-50.0, -60.0, -70.0, -80.0, -90.0};
        rx.ExpectedAgcList = {100, 200, 300, 400, 500};
        g.TxFComp.SegmentLengthList = {2000, 3000, 4000};
    }
    void TearDown() override
    {
        SetESCFreqCompParser(nullptr);
        SetESCTestParser(previous);
    }

    template <class A>
    const sweep& Build(uint16_t type, uint8_t listMode = 0, uint8_t levelChange = 0, bool withTester = true)
    {
        TE_Capabilities caps;
        caps.listModeSupport = listMode;
        caps.featureFlags1to4[2] = levelChange;
        tester.SetCapabilities(caps);
        if (withTester)
            agent = std::make_shared<aptfc_test::On<A>>(tester);
        else
            agent = std::make_shared<WithoutTester<A>>();
        params = CESCParams();
        ESCSweepParams entry;
        entry.sweepType = type;
        params.paramBlock.sweeps = {entry};
        params.sweeps.resize(1);
        params.sweepInfos.resize(1);
        ESCSweepInfo_Init(params.sweepInfos[0]);
        errors.clear();
        thrown = agent_test::Thrown(
            [&] { agent->CreateSweepRecordList(params, params.sweeps[0], params.sweepInfos[0], 0, errors); });
        return params.sweeps[0];
    }

    bool root = (agent_test::InstallRoot(), true);
    aptfc_test::ScriptedTester tester;
    std::shared_ptr<MultiBandIntraParser> parser = std::make_shared<MultiBandIntraParser>();
    std::shared_ptr<IESCTestParser> previous = SetESCTestParser(parser);
    bool installed = (SetESCFreqCompParser(parser.get()), true);
    std::shared_ptr<CESCSweepAgent> agent;
    CESCParams params;
    std::vector<std::string> errors;
    std::string thrown;
};

// The rows of one PCELL channel: the held and Tx-off PCELL records (or the
// held one without Tx settings), then the SCELL record per Rx action.
std::vector<Row> ChannelRows(uint32_t c, bool txRecords, double pcellDl)
{
    std::vector<Row> rows;
    rows.push_back({3, 0, 1, 3, 2, c, uint8_t(txRecords ? 3 : 255), uint16_t(txRecords ? 0 : 0xFFFF), 0, c, 20.0,
                    pcellDl, 2.0});
    if (txRecords)
        rows.push_back({3, 0, 1, 3, 2, c, 0, 0, 1, c, 20.0, pcellDl, 2.0});
    // The Tx lists grew to five entries by repeating their last ones.
    const double ul[] = {20.0, 10.0, 0.0, 0.0, 0.0};
    const double ms[] = {2.0, 3.0, 4.0, 4.0, 4.0};
    for (size_t k = 0; k < 5; ++k)
        rows.push_back({3, 2, 3, 2, 2, c + 10, 255, 0, 1, c, ul[k], -50.0 - 10.0 * double(k), ms[k]});
    return rows;
}

} // namespace detail_IntraCARecordsTest
} // namespace

using detail_IntraCARecordsTest::IntraCARecords;

TEST_F(IntraCARecords, EachPCellChannelGetsItsSCellMeasurementsTenChannelsAbove)
{
    using detail_IntraCARecordsTest::ChannelRows;
    struct Case {
        const char* name;
        uint8_t listMode, levelChange;
        bool secondChannelTx;
        double pcellDl;
    };
    const Case cases[] = {
        {"plain tester", 0, 0, true, -50.0},
        {"list tester: Tx records on the first channel only", 1, 0, false, -50.0},
        {"tester following level changes: PCELL without downlink", 0, 1, true, -115.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const sweep& s = Build<CESCSweepAgentIntraFreqComp>(14, c.listMode, c.levelChange);
        ASSERT_EQ(thrown, "no exception");
        ASSERT_TRUE(errors.empty());
        std::vector<detail_IntraCARecordsTest::Row> rows = ChannelRows(19250, true, c.pcellDl);
        for (const auto& row : ChannelRows(19900, c.secondChannelTx, c.pcellDl))
            rows.push_back(row);
        detail_IntraCARecordsTest::ExpectRows(s, rows);
        // The SCELL records carry the carrier devices, measure the Rx
        // devices with the intra-CA calibration type and their own action.
        const ESCSweepRecord& scell = s.records[3];
        EXPECT_EQ(scell.U8(26), 4);
        EXPECT_EQ(scell.U8(27), 5);
        EXPECT_EQ(scell.U8(28), 2);
        EXPECT_EQ(scell.U8(29), 3);
        EXPECT_EQ(scell.U8(EscField::kRxDeviceMask), 0x03);
        EXPECT_EQ(aptfc_test::RxBit(scell), 2);  // Rx action 1
        EXPECT_EQ(scell.U16(EscRec::kRxAction + 14), 5011);
        EXPECT_EQ(s.records[0].U8(EscField::TxEntry(0) + EscField::Tx::kRgi), 60);
        EXPECT_EQ(params.sweeps[0].sweepNumber, 14);
        // The information record keeps the equalised lists.
        EXPECT_EQ(params.sweepInfos[0].groups.TxFComp.PurposeList, (std::vector<uint32_t>{1, 1, 1, 0, 0}));
    }
}

TEST_F(IntraCARecords, FewerRxActionsThanPaStatesRepeatTheLastAction)
{
    parser->groups.RxFComp.RxActionsList = {0};
    parser->groups.RxFComp.RxPMList = {0};
    parser->groups.RxFComp.DLLevelList = {-50.0};
    parser->groups.RxFComp.ExpectedAgcList = {100};
    parser->groups.TxFComp.TxChannelList = {19250};
    const sweep& s = Build<CESCSweepAgentIntraFreqComp>(14);
    ASSERT_EQ(thrown, "no exception");
    // Two PCELL records and one SCELL record per PA state, all at -50 dBm.
    ASSERT_EQ(s.records.size(), 5u);
    for (size_t k = 2; k < 5; ++k) {
        EXPECT_EQ(s.testerSteps[k].downlinkDbm, -50.0) << k;
        EXPECT_EQ(aptfc_test::RxBit(s.records[k]), 1) << k;
    }
    EXPECT_EQ(params.sweepInfos[0].groups.RxFComp.RxActionsList, (std::vector<uint32_t>{0, 0, 0}));
}

TEST_F(IntraCARecords, ChannelsAndTestersThatCannotServeTheSweep)
{
    // An SCELL channel above the band (band 3 uplink ends at 19949): the
    // exact text, the earlier channel's records stay.
    parser->groups.TxFComp.TxChannelList = {19250, 19945};
    const sweep& s = Build<CESCSweepAgentIntraFreqComp>(14);
    EXPECT_EQ(thrown,
              "\nMESSAGE:\nSCELL Cal Channel:19955 corresponding to PCELL channel: 19945 is out of the valid channel "
              "range of the band.\n\nEXPLANATION:\nIn Intra-CA FreqComp Calibration, PCELL channel is picked from "
              "Tx_Channel_list in RF Cal parameter file and for every PCELL Channel corresponding SCELL channel used "
              "is PCELL Channel+10. The SCELL channel has fallen out of the valid range of channels for this band."
              "\n\n\nFIX:\nReduce PCELL channel in Tx_Channel_list param by at least 10 and Retry.\n");
    EXPECT_EQ(s.records.size(), 7u + 2u);  // channel 19250 and the PCELL records of 19945

    // No Tx channel: no records, no error.
    parser->groups.TxFComp.TxChannelList.clear();
    const sweep& none = Build<CESCSweepAgentIntraFreqComp>(14);
    EXPECT_EQ(thrown, "no exception");
    EXPECT_TRUE(errors.empty());
    EXPECT_TRUE(none.records.empty());

    // No tester on the station: the error list says so.
    parser->groups.TxFComp.TxChannelList = {19250};
    const sweep& noTester = Build<CESCSweepAgentIntraFreqComp>(14, 0, 0, false);
    EXPECT_EQ(thrown, "no exception");
    EXPECT_EQ(errors, (std::vector<std::string>{
                          "Failed to get Measurement Manager. CESCSweepAgentIntraFreqComp::CreateSweepRecordList"}));
    EXPECT_TRUE(noTester.records.empty());
}

TEST_F(IntraCARecords, MultiBandFormBuildsOneBlockAndOnePredictionRecordPerBand)
{
    ESCMBRxCharCalParams& m = parser->multiBand;
    m.BandList = {3, 7};
    m.RfModeList = {CBandHelper::BandNumberToRFMode(3, 10), CBandHelper::BandNumberToRFMode(7, 10)};
    m.InstanceList = {1, 2};
    m.RefChannelList = {19575, 21100};
    m.ChannelLists = {{19250, 19575}, {}};  // band 7 without channels
    m.PaStateList = {2};
    m.RgiList = {{40}};
    m.BiasList = {{800}};
    m.IcqList = {10};
    m.SegmentLengthList = {{2000, 3000}};
    m.MaxExpectedPowerList = {5.0};
    m.Rx.RxActionsList = {1, 2};
    m.Rx.RxPMList = {0, 0};
    m.Rx.DLLevelList = {-60.0, -80.0};
    m.Rx.ExpectedAgcList = {100, 200};
    m.Rx.RxChannelList = {19250, 19900};
    const sweep& s = Build<CESCSweepAgentMBIntraFreqComp>(114);
    ASSERT_EQ(thrown, "no exception");
    ASSERT_TRUE(errors.empty());
    std::vector<detail_IntraCARecordsTest::Row> rows;
    for (uint32_t ch : {19250u, 19575u}) {
        rows.push_back({3, 0, 1, 3, 2, ch, 2, 255, 1, ch, 5.0, -60.0, 2.0});
        rows.push_back({3, 2, 3, 2, 2, ch + 10, 255, 0xFFFF, 1, ch, 5.0, -60.0, 3.0});
        rows.push_back({3, 2, 3, 2, 2, ch + 10, 255, 0xFFFF, 1, ch, 5.0, -80.0, 3.0});
    }
    detail_IntraCARecordsTest::ExpectRows(s, rows);
    for (const ESCSweepRecord& r : s.records)
        EXPECT_EQ(r.U8(2), 1);  // the band's instance
    EXPECT_EQ(s.testerSteps[0].rfMode, m.RfModeList[0]);
    EXPECT_EQ(s.records[1].U16(EscRec::kRxAction + 14), 5011);
    const ESCSweepInfo& info = params.sweepInfos[0];
    ASSERT_EQ(info.BandRxChars.size(), 2u);
    EXPECT_EQ(info.BandRxChars[1].Band, 7);
    EXPECT_EQ(info.BandRxChars[1].RefChannel, 21100);
    EXPECT_EQ(info.BandRxChars[1].Instance, 2);
    EXPECT_EQ(info.BandRxChars[0].Block.Channels, (std::vector<int32_t>{19250, 19900}));
    EXPECT_EQ(info.groups.RxFComp.RxActionsList, m.Rx.RxActionsList);

    // A test without the multi-band common values: a parameter error and
    // no records.
    parser->copyCommon = false;
    const sweep& failed = Build<CESCSweepAgentMBIntraFreqComp>(114);
    EXPECT_EQ(errors, (std::vector<std::string>{
                          "The multi-band common parameters of sweep 0 cannot be copied by this parser."}));
    EXPECT_TRUE(failed.records.empty());
}

TEST_F(IntraCARecords, FactoryMakesBothAgentsUnderTheirNames)
{
    const std::pair<uint32_t, const char*> cases[] = {{14, "CESCSweepAgentIntraFreqComp"},
                                                      {114, "CESCSweepAgentMultibandsIntraFreqComp"}};
    for (const auto& [type, name] : cases) {
        std::shared_ptr<CESCSweepAgentInterface> made;
        CreateESCSweepAgent(made, type, nullptr, nullptr);
        ASSERT_TRUE(made) << type;
        EXPECT_EQ(made->GetAgentName(), name);
    }
}
