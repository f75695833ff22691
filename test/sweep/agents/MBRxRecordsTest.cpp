// The multi-band Rx characterized record lists: reference channel only per
// band (or every listed channel without characterization), the
// carrier-aggregation type's Tx-off and hold records with the SCELL channel
// ten above, the CA block only where the band has a PCELL, and the
// per-band prediction settings that the phone fetch applies.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AgentTestSupport.h"
#include "AptFreqCompTestSupport.h"
#include "sweep/agents/CESCSweepAgentMBRxFreqComp.h"

namespace {
namespace detail_MBRxRecordsTest {

class MultiBandParser : public aptfc_test::PreparedParser {
public:
    void ValidateAndParseMultiBandRxCharCalParams(ESCParamBlock&, ESCMBRxCharCalParams& out, uint16_t,
                                                  ErrorList&) override
    {
        out = multiBand;
    }
    ESCMBRxCharCalParams multiBand;
};

struct MBRow {
    uint16_t band;
    uint32_t channel;
    uint8_t instance, hold, carriers;
    double dl;
    uint8_t execute;
};

class MBRxRecords : public ::testing::Test {
protected:
    void SetUp() override
    {
        agent_test::InstallRoot();
        previous = SetESCTestParser(parser);
        SetESCFreqCompParser(parser.get());
        parser->groups = aptfc_test::LteGroups(false);
        parser->groups.Devices.RxDeviceMask = 0x3;
        parser->groups.Devices.ScellMasterDevice = 2;
        parser->groups.Devices.ScellSlaveDevice = 3;
        ESCMBRxCharCalParams& m = parser->multiBand;
        m.BandList = {3, 7};
        m.RfModeList = {CBandHelper::BandNumberToRFMode(3, 10), CBandHelper::BandNumberToRFMode(7, 10)};
        m.InstanceList = {0, 1};
        m.RefChannelList = {19575, 21100};
        m.PCellBandList = {1, 1};
        m.PCellRfModeList = {-1, -1};
        m.PCellChannelList = {18300, 18300};
        m.ChannelLists = {{19250, 19575}, {21100}};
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
    }
    void TearDown() override
    {
        SetESCFreqCompParser(nullptr);
        SetESCTestParser(previous);
    }
    const sweep& Build(uint16_t type)
    {
        params = CESCParams();
        ESCSweepParams e;
        e.sweepType = type;
        params.paramBlock.sweeps = {e};
        sweep entry;
        ESCSweepInfo info;
        ESCSweepInfo_Init(info);
        errors.clear();
        agent->CreateSweepRecordList(params, entry, info, 0, errors);
        EXPECT_EQ(params.sweeps.size(), 1u);
        return params.sweeps.back();
    }
    void Expect(const sweep& s, const std::vector<MBRow>& rows)
    {
        ASSERT_EQ(s.records.size(), rows.size());
        ASSERT_EQ(s.testerSteps.size(), rows.size());
        for (size_t k = 0; k < rows.size(); ++k) {
            SCOPED_TRACE("record " + std::to_string(k));
            const ESCSweepRecord& r = s.records[k];
            const MBRow& e = rows[k];
            EXPECT_EQ(r.U16(31), e.band);
            EXPECT_EQ(r.U32(34), e.channel);
            EXPECT_EQ(r.U8(2), e.instance);
            EXPECT_EQ(r.U8(4), e.hold);
            EXPECT_EQ(r.U8(33), e.carriers);
            EXPECT_EQ(s.testerSteps[k].downlinkDbm, e.dl);
            EXPECT_EQ(s.testerSteps[k].execute, e.execute);
        }
    }

    std::shared_ptr<MultiBandParser> parser = std::make_shared<MultiBandParser>();
    std::shared_ptr<IESCTestParser> previous;
    std::shared_ptr<CESCSweepAgentMBRxFreqComp> agent = std::make_shared<CESCSweepAgentMBRxFreqComp>();
    CESCParams params;
    std::vector<std::string> errors;
};

} // namespace detail_MBRxRecordsTest
} // namespace

using detail_MBRxRecordsTest::MBRow;
using detail_MBRxRecordsTest::MBRxRecords;

TEST_F(MBRxRecords, EachBandIsMeasuredOnItsReferenceChannelOnly)
{
    const sweep& s = Build(110);
    EXPECT_TRUE(errors.empty());
    Expect(s, {
                  {3, 19575, 0, 0, 1, -60.0, 1},  // Tx
                  {3, 19575, 0, 0, 1, -60.0, 1},  // Rx action 0
                  {3, 19575, 0, 0, 1, -80.0, 1},  // Rx action 1
                  {7, 21100, 1, 0, 1, -60.0, 1},
                  {7, 21100, 1, 0, 1, -60.0, 1},
                  {7, 21100, 1, 0, 1, -80.0, 1},
              });
    const ESCSweepInfo& info = params.sweepInfos.back();
    ASSERT_EQ(info.BandRxChars.size(), 2u);
    EXPECT_EQ(info.BandRxChars[1].RefChannel, 21100);
    EXPECT_EQ(info.BandRxChars[1].Band, 7);
    EXPECT_EQ(info.BandRxChars[1].Instance, 1);
    EXPECT_EQ(info.BandRxChars[0].Block.Channels, (std::vector<int32_t>{19250, 19900}));
}

TEST_F(MBRxRecords, WithoutCharacterizationEveryListedChannelIsMeasuredAndNothingIsPredicted)
{
    parser->multiBand.EnableMultiChannelNoChar = 1;
    parser->multiBand.BandList = {3};
    const sweep& s = Build(110);
    Expect(s, {
                  {3, 19250, 0, 0, 1, -60.0, 1},
                  {3, 19250, 0, 0, 1, -60.0, 1},
                  {3, 19250, 0, 0, 1, -80.0, 1},
                  {3, 19575, 0, 0, 1, -60.0, 1},
                  {3, 19575, 0, 0, 1, -60.0, 1},
                  {3, 19575, 0, 0, 1, -80.0, 1},
              });
    EXPECT_TRUE(params.sweepInfos.back().BandRxChars.empty());
}

TEST_F(MBRxRecords, CarrierAggregationTypeAddsTxOffAndHoldsAndMeasuresTenAbove)
{
    parser->multiBand.BandList = {3};
    const sweep& s = Build(114);
    Expect(s, {
                  {3, 19575, 0, 0, 1, -60.0, 1},   // Tx
                  {3, 19575, 0, 0, 1, -115.0, 1},  // Tx off
                  {3, 19575, 0, 1, 1, -115.0, 1},  // holds, one per Rx action
                  {3, 19575, 0, 1, 1, -115.0, 1},
                  {3, 19585, 0, 0, 1, -60.0, 1},   // SCELL Rx ten above
                  {3, 19585, 0, 0, 1, -80.0, 1},
              });
}

TEST_F(MBRxRecords, TheCarrierAggregationBlockNeedsAPCellAndTheMeasureFlag)
{
    parser->multiBand.Rx.MeasureCA = 1;
    parser->multiBand.PCellRfModeList = {CBandHelper::BandNumberToRFMode(1, 10), -1};
    const sweep& s = Build(110);
    // Band 3: 3 own records + PCELL Tx, Tx off, 2 holds, 1 SCELL hold, 2
    // SCELL Rx; band 7 (PCELL -1): its 3 own records only.
    ASSERT_EQ(s.records.size(), 3u + 7u + 3u);
    EXPECT_EQ(s.records[3].U16(31), 1);
    EXPECT_EQ(s.records[3].U32(34), 18300u);
    EXPECT_EQ(s.records[7].U8(4), 1);          // SCELL hold
    EXPECT_EQ(s.records[7].U16(58148), 10);    // SCELL kind
    EXPECT_EQ(s.records[10].U16(31), 7);
}

TEST_F(MBRxRecords, ParameterErrorsLeaveAnEmptySweepAppended)
{
    SetESCFreqCompParser(nullptr);
    const sweep& s = Build(110);
    EXPECT_FALSE(errors.empty());
    EXPECT_TRUE(s.records.empty());
}
