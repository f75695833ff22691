// The Rx trigger result handler: what it keeps from builds and results and
// the collection it logs with its limit verdicts.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "base/CDataSetCollection.h"
#include "base/IDataSet.h"
#include "phonelib/ftm/CalSeqSegment.h"
#include "phonelib/ftm/ESCSweepRecord.h"
#include "phonelib/ftm/RfCalResults.h"
#include "rzc/RZCDataHandleMgr.h"
#include "rzc/RZCRxTriggerDatahandler.h"
#include "sweep/RZCRxTriggerParams.h"

namespace {

struct TriggerEntry {
    uint32_t type;
    uint8_t status;
    int32_t initial, final;
    uint32_t polls;
};

std::vector<uint8_t> ResultBlock(const std::vector<TriggerEntry>& entries)
{
    std::vector<uint8_t> block(2 + entries.size() * 17);
    const uint16_t count = static_cast<uint16_t>(entries.size());
    std::memcpy(block.data(), &count, 2);
    for (size_t i = 0; i < entries.size(); ++i) {
        uint8_t* e = block.data() + 2 + i * 17;
        std::memcpy(e, &entries[i].type, 4);
        e[4] = entries[i].status;
        std::memcpy(e + 5, &entries[i].initial, 4);
        std::memcpy(e + 9, &entries[i].final, 4);
        std::memcpy(e + 13, &entries[i].polls, 4);
    }
    return block;
}

// A chain of one Rx trigger handler fed a build segment (selector 1: RFM
// device 3, signal path 7, antenna path 1, PLL 2, LNA state 4, polling every
// 250 us) and a data response with the given results.
struct TriggerChain {
    RZCDataHandleMgr mgr;
    std::shared_ptr<RZCRxTriggerDatahandler> handler;

    TriggerChain()
    {
        mgr.AddDataHandler(10);
        handler = std::dynamic_pointer_cast<RZCRxTriggerDatahandler>(mgr.Head());
    }

    void FeedBuild()
    {
        CalSeqSegment build;
        CalSeqSegment_Init(&build);
        build.Set<uint16_t>(34, 13);
        build.rxTrigger = std::make_unique<ftm_seq_cal_bld_rxtrigger_parameters>();
        uint8_t raw[28] = {};
        raw[0] = 1;
        const uint16_t rfm = 3, sig = 7, ant = 1, pll = 2, lna = 4;
        const uint32_t poll = 250;
        std::memcpy(raw + 1, &rfm, 2);
        std::memcpy(raw + 3, &sig, 2);
        std::memcpy(raw + 5, &ant, 2);
        std::memcpy(raw + 9, &pll, 2);
        std::memcpy(raw + 11, &lna, 2);
        std::memcpy(raw + 16, &poll, 4);
        std::memcpy(build.rxTrigger.get(), raw, 28);
        EXPECT_TRUE(mgr.HandleSweepSegment(build, nullptr));
    }

    void FeedResults(const std::vector<TriggerEntry>& entries)
    {
        CalSeqSegment response;
        CalSeqSegment_Init(&response);
        response.dataResponse = std::make_unique<ftm_seq_cal_data_opcode_res>();
        response.rfCalResults = std::make_shared<RfCalResults>();
        response.rfCalResults->rxTrigger = ResultBlock(entries);
        EXPECT_FALSE(mgr.HandleSweepSegment(response, nullptr));  // results are only collected
    }

    RefPtr<IDataSet> Log(CDataSetCollectionList& list)
    {
        RZCRxTriggerParams band;
        band.Trigger_DL_Level_dBm = -62.5;
        handler->LogRxTriggerInfo(list, 10, 3, 0, band);
        EXPECT_EQ(list.Collections().size(), 1u);
        RefPtr<CDataSetCollection> collection = list.Last();
        EXPECT_EQ(collection->GetName(), " PARAMETERS: Rx Trigger Information");
        EXPECT_EQ(collection->Size(), 1);
        return (*collection)[0];
    }
};

} // namespace

TEST(RxTriggerHandler, LogsParametersAndLevelDifferenceVerdicts)
{
    struct Case {
        int32_t initial, final;
        uint8_t status;
        double difference;
        bool differencePasses, statusPasses;
    };
    const Case cases[] = {
        {-120, 150, 1, 27.0, true, true},
        {-100, 100, 1, 20.0, false, true},
        {300, 50, 0, 25.0, true, false},
    };
    for (const Case& c : cases) {
        TriggerChain chain;
        ASSERT_NE(chain.handler, nullptr);
        chain.FeedBuild();
        // A type-1 entry is skipped; the type-0 entry is logged.
        chain.FeedResults({{0, c.status, c.initial, c.final, 12}, {1, 0, 0, 0, 99}});
        CDataSetCollectionList list;
        RefPtr<IDataSet> ds = chain.Log(list);
        EXPECT_EQ(ds->GetParameterText(ParamKey("SignalPath")), "7");
        EXPECT_EQ(ds->GetParameterText(ParamKey("RFMDevice")), "3");
        EXPECT_EQ(ds->GetParameterText(ParamKey("AntennaPath")), "1");
        EXPECT_EQ(ds->GetParameterText(ParamKey("pllID")), "2");
        EXPECT_EQ(ds->GetParameterText(ParamKey("LNAState")), "4");
        EXPECT_EQ(ds->GetParameterText(ParamKey("PollingInterval")), "250");
        EXPECT_TRUE(ds->HasParameter(ParamKey("DLTriggerLevel")));
        EXPECT_EQ(ds->GetResultText(ParamKey("InitialAGCOffset")), std::to_string(c.initial));
        EXPECT_EQ(ds->GetResultText(ParamKey("NumberofPollingSegments")), "12");
        EXPECT_TRUE(ds->HasResultLowerLimit(ParamKey("leveldifferencedB")));
        EXPECT_EQ(ds->EvaluateResult(ParamKey("leveldifferencedB")), c.differencePasses) << c.initial << " " << c.final;
        EXPECT_EQ(ds->EvaluateResult(ParamKey("TriggerStatus")), c.statusPasses);
    }
}

TEST(RxTriggerHandler, NoResultsLogsOnlyParametersAndOtherBuildsLeaveParamsAlone)
{
    TriggerChain chain;
    chain.FeedBuild();
    chain.FeedResults({});
    // A record build of another activity keeps the segment's parameters.
    auto record = std::make_unique<ESCSweepRecord>();
    ESC_ResetSweepRecord(record.get());
    record->Set<uint16_t>(58058, 0);
    record->Set<uint16_t>(20439, 14);
    record->bytes[20445 + 1] = 55;
    chain.mgr.HandleSweepRecord(*record);
    CDataSetCollectionList list;
    RefPtr<IDataSet> ds = chain.Log(list);
    EXPECT_EQ(ds->GetParameterText(ParamKey("RFMDevice")), "3");
    EXPECT_FALSE(ds->HasResult(ParamKey("InitialAGCOffset")));
    EXPECT_FALSE(ds->HasResult(ParamKey("leveldifferencedB")));
}
