// The SCell frequency-compensation record lists: the SCELL Rx device mask,
// the PCELL block per technology (plain and list mode), the SCELL channel
// loop with its hold records, the dual-carrier block with its channel
// check, the characterized-offset and parse-error exits, and the tester
// side (downlink off instead of a fetch).
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "AgentTestSupport.h"
#include "AptFreqCompTestSupport.h"
#include "sweep/agents/CESCSweepAgentSCell.h"
#include "sweep/agents/CreateESCSweepAgent.h"

using namespace aptfc_test;

namespace {
namespace detail_SCellRecordsTest {

// Record bytes the lists are checked by.
constexpr size_t kScHold = 4, kScMaster = 22, kScSlave = 23, kScPath1 = 24, kScPath2 = 25, kScBand = 31, kScCarriers = 33;

struct SCellRow {
    uint8_t hold;
    uint16_t band;
    uint8_t master, slave, path1, path2;
    uint32_t channel;
    uint16_t kind;
    uint8_t measured;
    double ul, dl;
    uint8_t execute;
};

void ExpectSCellRows(const sweep& s, const std::vector<SCellRow>& rows)
{
    ASSERT_EQ(s.records.size(), rows.size());
    ASSERT_EQ(s.testerSteps.size(), rows.size());
    for (size_t k = 0; k < rows.size(); ++k) {
        SCOPED_TRACE("record " + std::to_string(k));
        const ESCSweepRecord& r = s.records[k];
        const ESCSegmentTiming& t = s.testerSteps[k];
        const SCellRow& e = rows[k];
        EXPECT_EQ(r.U8(kScHold), e.hold);
        EXPECT_EQ(r.U16(kScBand), e.band);
        EXPECT_EQ(r.U8(kScMaster), e.master);
        EXPECT_EQ(r.U8(kScSlave), e.slave);
        EXPECT_EQ(r.U8(kScPath1), e.path1);
        EXPECT_EQ(r.U8(kScPath2), e.path2);
        EXPECT_EQ(ChannelOf(r), e.channel);
        EXPECT_EQ(r.U16(EscField::kSubMode), e.kind);
        EXPECT_EQ(r.U8(EscField::kExpectsTEMeasurement), e.measured);
        EXPECT_EQ(r.U16(EscField::kSweepType), 113);
        EXPECT_EQ(t.channel, int32_t(e.channel));
        EXPECT_EQ(t.expectedUplinkDbm, e.ul);
        EXPECT_EQ(t.downlinkDbm, e.dl);
        EXPECT_EQ(t.execute, e.execute);
    }
}

// LTE band 3 with the PCELL on band 1 channel 18300: master/slave 0/1,
// SCELL devices 2/3, PCELL devices 4/5; two Tx channels, two Rx actions.
ESCSweepParamGroups SCellGroups()
{
    ESCSweepParamGroups g = LteGroups(false);
    g.TxFComp.TxChannelList = {19250, 19900};
    g.Devices.RxDeviceMask = 0x03;
    g.Devices.ScellMasterDevice = 2;
    g.Devices.ScellSlaveDevice = 3;
    g.Devices.PcellMasterDevice = 4;
    g.Devices.PcellSlaveDevice = 5;
    g.Common.SegmentLength = {3000};
    ESCRxFCompParams& rx = g.RxFComp;
    rx.CAPCellBand = 1;
    rx.CAPCellChannel = 18300;
    rx.CAPCellRFMode = CBandHelper::BandNumberToRFMode(1, 10);
    rx.CAPCellPAState = 255;
    rx.CAPCellRGI = 45;
    rx.RefChannel = 19575;
    return g;
}

class SCellRecords : public ::testing::Test {
protected:
    void SetUp() override
    {
        agent_test::SetCallProcessor(nullptr, nullptr);
        parser.groups = SCellGroups();
    }

    template <class A>
    const sweep& Build(uint8_t levelChangeInSweep = 0, uint8_t attached = 0)
    {
        TE_Capabilities caps;
        caps.featureFlags1to4[2] = levelChangeInSweep;
        tester.SetCapabilities(caps);
        agent = std::make_shared<On<A>>(tester);
        params = CESCParams();
        ESCSweepParams entry;
        entry.sweepType = 113;
        params.paramBlock.sweeps = {entry};
        params.sweepInfos.resize(1);
        ESCSweepInfo_Init(params.sweepInfos[0]);
        params.sweepInfos[0].attached = attached;
        params.sweeps.resize(1);
        errors.clear();
        thrown = agent_test::Thrown(
            [&] { agent->CreateSweepRecordList(params, params.sweeps[0], params.sweepInfos[0], 0, errors); });
        return params.sweeps[0];
    }

    bool root = (agent_test::InstallRoot(), true);
    test_support::StreamCapture streams;
    ScriptedTester tester;
    FreqCompParserScope scope;
    PreparedParser& parser = *scope.parser;
    std::shared_ptr<CESCSweepAgent> agent;
    CESCParams params;
    std::vector<std::string> errors;
    std::string thrown;
};

} // namespace detail_SCellRecordsTest
} // namespace

using namespace detail_SCellRecordsTest;

TEST(SCellRxDeviceMask, SCellBitsReplaceTheMasterAndSlaveBits)
{
    struct Case {
        uint8_t mask, master, slave, scellMaster, scellSlave;
        int expected;  // -1: out of range
    };
    const Case cases[] = {
        {0x30, 0, 1, 2, 3, 0x30},  // neither master nor slave: unchanged
        {0x31, 0, 1, 2, 3, 0x04},  // master only: the SCELL master bit alone
        {0x02, 0, 1, 2, 3, 0x08},  // slave only
        {0x03, 0, 1, 2, 3, 0x0C},  // both
        {0x03, 0, 1, 8, 3, 0x08},  // an SCELL device above 7 adds no bit
        {0x03, 8, 1, 2, 3, -1},    // a master above 7 leaves the 8-bit mask
        {0x03, 0, 9, 2, 3, -1},
    };
    for (const Case& c : cases) {
        ESCDeviceParams d;
        d.RxDeviceMask = c.mask;
        d.MasterDevice = c.master;
        d.SlaveDevice = c.slave;
        d.ScellMasterDevice = c.scellMaster;
        d.ScellSlaveDevice = c.scellSlave;
        SCOPED_TRACE(int(c.mask));
        if (c.expected < 0)
            EXPECT_THROW(ESC_GetSCellRxDeviceMask(d), std::out_of_range);
        else
            EXPECT_EQ(ESC_GetSCellRxDeviceMask(d), c.expected);
    }
}

// Plain agent, LTE FDD: PCELL record, blank-Tx record, one hold per Rx
// action; per Tx channel two SCELL holds and one record per Rx action.
TEST_F(SCellRecords, PlainLteListHoldsThePCellAndMeasuresEachSCellChannel)
{
    const sweep& s = Build<CESCSweepAgentSCell>();
    ASSERT_EQ(thrown, "no exception");
    ASSERT_TRUE(errors.empty());
    std::vector<SCellRow> rows = {
        {0, 1, 4, 5, 3, 2, 18300, 0, 1, 20.0, -60.0, 1},
        {0, 1, 4, 5, 3, 2, 18300, 0, 0, 20.0, -60.0, 1},
        {1, 1, 4, 5, 3, 2, 18300, 0, 0, 20.0, -60.0, 1},
        {1, 1, 4, 5, 3, 2, 18300, 0, 0, 20.0, -70.0, 1},
    };
    for (uint32_t ch : {19250u, 19900u}) {
        rows.push_back({1, 3, 2, 3, 2, 2, ch, 10, 0, 28.0, -115.0, 0});
        rows.push_back({1, 3, 2, 3, 2, 2, ch, 10, 0, 28.0, -115.0, 0});
        rows.push_back({0, 3, 2, 3, 2, 2, ch, 10, 1, 20.0, -60.0, 1});
        rows.push_back({0, 3, 2, 3, 2, 2, ch, 10, 1, 20.0, -70.0, 1});
    }
    ExpectSCellRows(s, rows);
    // The PCELL record holds the PCELL Tx (PA state from the Tx list when
    // unset, the PCELL RGI) on the PCELL master and measures no Rx.
    const ESCSweepRecord& pcell = s.records[0];
    EXPECT_EQ(pcell.U8(EscField::TxEntry(4) + EscField::Tx::kPaState), 3);
    EXPECT_EQ(pcell.U8(EscField::TxEntry(4) + EscField::Tx::kRgi), 45);
    EXPECT_EQ(pcell.U16(EscRec::kRxAction), 0xFFFF);
    EXPECT_EQ(pcell.U16(EscField::kTxPurpose), 0);
    EXPECT_EQ(s.testerSteps[0].rfMode, parser.groups.RxFComp.CAPCellRFMode);
    EXPECT_EQ(s.testerSteps[4].rfMode, parser.groups.Common.RfMode);
    // SCELL measurements go to the SCELL devices only; the sweep's device
    // mask gains them.
    EXPECT_EQ(s.records[6].U8(EscField::kRxDeviceMask), 0x0C);
    EXPECT_EQ(RxBit(s.records[6]), 1);  // Rx action 0
    EXPECT_EQ(RxBit(s.records[7]), 2);
    EXPECT_EQ(s.testerSteps[4].durationMs, 3.0);
    EXPECT_EQ(params.sweepInfos[0].groups.Devices.RxDeviceMask, 0x0F);
    EXPECT_EQ(params.sweeps[0].sweepNumber, 113);
    EXPECT_EQ(params.sweeps[0].agent.get(), agent.get());
}

// List mode: the PCELL record takes the RF mode of the PCELL channel's
// band, one hold record follows, no SCELL holds; attached to another sweep
// it builds no PCELL record and leaves that sweep's information alone.
TEST_F(SCellRecords, ListModeListIsShorterAndAttachedSweepKeepsItsInformation)
{
    parser.groups.RxFComp.CAPCellRFMode = 0;
    const int pcellMode = CBandHelper::NVModeToRFMode(CBandHelper::LTEULChannelToBand(18300));
    ASSERT_NE(pcellMode, 0);
    const sweep& s = Build<CESCSweepAgentSCellListMode>();
    ASSERT_EQ(thrown, "no exception");
    std::vector<SCellRow> rows = {
        {0, 1, 4, 5, 3, 2, 18300, 0, 1, 20.0, -60.0, 1},
        {1, 1, 4, 5, 3, 2, 18300, 0, 0, 20.0, -60.0, 1},
    };
    for (uint32_t ch : {19250u, 19900u}) {
        rows.push_back({0, 3, 2, 3, 2, 2, ch, 10, 1, 20.0, -60.0, 1});
        rows.push_back({0, 3, 2, 3, 2, 2, ch, 10, 1, 20.0, -70.0, 1});
    }
    ExpectSCellRows(s, rows);
    EXPECT_EQ(s.testerSteps[0].rfMode, pcellMode);
    EXPECT_EQ(s.records[1].U16(EscRec::kExpectedRxAgc), 128);
    EXPECT_EQ(s.records[1].U8(EscRec::kRxFlag), 3);
    EXPECT_EQ(params.sweepInfos[0].groups.Devices.RxDeviceMask, 0x0F);

    const sweep& joined = Build<CESCSweepAgentSCellListMode>(0, 1);
    ASSERT_EQ(joined.records.size(), 5u);
    EXPECT_EQ(joined.records[0].U8(kScHold), 1);
    EXPECT_EQ(params.sweepInfos[0].groups.Devices.RxDeviceMask, 0);
}

// The PCELL block per technology and band kind.
TEST_F(SCellRecords, PCellBlockPerTechnology)
{
    // Time-division LTE with level changes in the sweep: -115 dBm on the
    // PCELL segments but the hold records keep their actions' levels.
    parser.groups = SCellGroups();
    const ESCSweepParamGroups tdd = LteGroups(true);
    parser.groups.Common = tdd.Common;
    parser.groups.Common.SegmentLength = {3000};
    const sweep& t = Build<CESCSweepAgentSCell>(1);
    ASSERT_EQ(thrown, "no exception");
    ASSERT_GE(t.testerSteps.size(), 4u);
    EXPECT_EQ(t.testerSteps[0].downlinkDbm, -115.0);
    EXPECT_EQ(t.testerSteps[1].downlinkDbm, -115.0);
    EXPECT_EQ(t.testerSteps[2].downlinkDbm, -60.0);
    // The list-mode agent has no time-division rule.
    const sweep& tl = Build<CESCSweepAgentSCellListMode>(1);
    EXPECT_EQ(tl.testerSteps[0].downlinkDbm, -60.0);

    // WCDMA: the PCELL channel is the middle Rx channel, or the next one
    // when the middle one is the reference channel; one SCELL hold.
    parser.groups = SCellGroups();
    parser.groups.Common.Technology = 1;
    parser.groups.Common.Band = 1;
    parser.groups.Common.RfMode = CBandHelper::BandNumberToRFMode(1, 1);
    parser.groups.TxFComp.TxChannelList = {9700};
    parser.groups.RxFComp.RxChannelList = {10562, 10700, 10838};
    parser.groups.RxFComp.RefChannel = 10700;
    const sweep& w = Build<CESCSweepAgentSCell>();
    ASSERT_EQ(thrown, "no exception");
    ExpectSCellRows(w, {
                      {0, 1, 0, 1, 4, 4, 10838, 0, 1, 20.0, -60.0, 1},
                      {1, 1, 0, 1, 3, 2, 10838, 0, 0, 20.0, -60.0, 1},
                      {1, 1, 0, 1, 3, 2, 10838, 0, 0, 20.0, -70.0, 1},
                      {1, 1, 2, 3, 2, 2, 9700, 10, 0, 28.0, -115.0, 0},
                      {0, 1, 2, 3, 2, 2, 9700, 10, 1, 20.0, -60.0, 1},
                      {0, 1, 2, 3, 2, 2, 9700, 10, 1, 20.0, -70.0, 1},
                  });
    EXPECT_EQ(w.records[0].U8(EscField::TxEntry(0) + EscField::Tx::kPaState), 3);
    EXPECT_EQ(w.records[1].U16(EscRec::kExpectedRxAgc), 128);
    parser.groups.RxFComp.RefChannel = 10562;
    EXPECT_EQ(ChannelOf(Build<CESCSweepAgentSCell>().records[0]), 10700u);

    // Another technology: no PCELL block.
    parser.groups = SCellGroups();
    parser.groups.Common.Technology = 0;
    const sweep& o = Build<CESCSweepAgentSCell>();
    ASSERT_EQ(o.records.size(), 4u);
    for (const ESCSweepRecord& r : o.records)
        EXPECT_EQ(r.U16(EscField::kSubMode), 10);
}

// The dual-carrier block on the reference channel and 25 above; a channel
// above the band's range ends the build with the text.
TEST_F(SCellRecords, DualCarrierBlockAndItsChannelCheck)
{
    parser.groups.TxFComp.TxChannelList.clear();
    parser.groups.TxFComp.SegmentLengthList = {2000, 2000, 5000};
    parser.groups.RxFComp.EnableSCellOnlyCal = 1;
    parser.groups.RxFComp.MeasureDC = 1;
    for (bool list : {false, true}) {
        SCOPED_TRACE(list);
        const sweep& s = list ? Build<CESCSweepAgentSCellListMode>() : Build<CESCSweepAgentSCell>();
        ASSERT_EQ(thrown, "no exception");
        const size_t pcell = list ? 2 : 4;
        const double ul = list ? 28.0 : 16.0;
        std::vector<SCellRow> rows;
        if (!list)
            rows.push_back({1, 3, 2, 3, 2, 2, 19575, 10, 0, 16.0, -60.0, 0});
        rows.push_back({0, 3, 2, 3, 2, 2, 19575, 0, 1, ul, -60.0, 1});
        rows.push_back({0, 3, 2, 3, 2, 2, 19575, 0, 1, ul, -70.0, 1});
        ASSERT_EQ(s.records.size(), pcell + rows.size());
        sweep tail;
        tail.records.assign(s.records.begin() + std::ptrdiff_t(pcell), s.records.end());
        tail.testerSteps.assign(s.testerSteps.begin() + std::ptrdiff_t(pcell), s.testerSteps.end());
        ExpectSCellRows(tail, rows);
        for (size_t k = 0; k < tail.records.size(); ++k) {
            EXPECT_EQ(tail.records[k].U8(kScCarriers), 2);
            EXPECT_EQ(tail.records[k].U32(EscField::Channel(1)), 19600u);
            EXPECT_EQ(tail.testerSteps[k].value1, 2);
            EXPECT_EQ(tail.testerSteps[k].durationMs, 5.0);
        }
        // The measurements use the whole device mask and calibration type 2.
        EXPECT_EQ(tail.records.back().U8(EscField::kRxDeviceMask), 0x0F);
        EXPECT_EQ(tail.records.back().U16(EscField::kRxMeasOption), 2);
    }

    parser.groups.RxFComp.RefChannel = 19940;
    const sweep& bad = Build<CESCSweepAgentSCell>();
    EXPECT_EQ(thrown, "With reference Channel :19940, Channel for Second carrier: 19965 goes out of the valid "
                      "channel range of the band. Please choose different reference channel for DC calibration.\n");
    EXPECT_EQ(bad.records.size(), 4u);  // the PCELL block stays
}

// Characterized offsets: the information is filled, no records are built.
// A parse error: nothing at all.
TEST_F(SCellRecords, CharacterizedOffsetsAndParseErrorsBuildNoRecords)
{
    parser.groups.RxFComp.UseCACharOffsets = 1;
    const sweep& s = Build<CESCSweepAgentSCell>();
    EXPECT_EQ(thrown, "no exception");
    EXPECT_TRUE(s.records.empty());
    EXPECT_TRUE(s.testerSteps.empty());
    EXPECT_EQ(params.sweepInfos[0].groups.Devices.RxDeviceMask, 0x0F);
    EXPECT_EQ(params.sweepInfos[0].groups.TxFComp.TxChannelList.size(), 2u);

    parser.groups.RxFComp.UseCACharOffsets = 0;
    parser.failIn = "compute";
    const sweep& e = Build<CESCSweepAgentSCell>();
    EXPECT_EQ(thrown, "no exception");
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_TRUE(e.records.empty());
    EXPECT_EQ(params.sweepInfos[0].groups.Devices.RxDeviceMask, 0);
}

// A master device above 7 ends the build after the information copies.
TEST_F(SCellRecords, MasterDeviceOutsideTheMaskEndsTheBuild)
{
    parser.groups.Devices.MasterDevice = 8;
    EXPECT_THROW(Build<CESCSweepAgentSCell>(), std::out_of_range);
    EXPECT_TRUE(params.sweeps[0].records.empty());
    EXPECT_EQ(params.sweepInfos[0].groups.TxFComp.TxChannelList.size(), 2u);
}

// The factory makes the class its capability check names; the list-mode
// class joins other list-mode sweeps (sweep fashion 1), the plain one not.
TEST_F(SCellRecords, FactoryMakesTheSCellClassForType113)
{
    std::shared_ptr<CESCSweepAgentInterface> made;
    CreateESCSweepAgent(made, 113, nullptr, &params);
    ASSERT_TRUE(made);
    const std::string name = ESCSweepAgentClassFor(113, &params);
    EXPECT_EQ(made->GetAgentName(), name);
    EXPECT_EQ(made->SweepFashionValue(), name == "CESCSweepAgentSCellListMode" ? 1 : 0);
    EXPECT_EQ(CESCSweepAgentSCell().SweepFashionValue(), 0);
    EXPECT_EQ(CESCSweepAgentSCellListMode().GetAgentName(), "CESCSweepAgentSCellListMode");
    EXPECT_EQ(CESCSweepAgentSCellListMode().SweepFashionValue(), 1);
}
