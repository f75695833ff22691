// The FD Rx RSB result handler: blocks collected per sweep record, the
// per-path parameter and measurement logs, limit verdicts and error lines.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/CApplicationException.h"
#include "base/CDataSetCollection.h"
#include "base/IDataSet.h"
#include "base/ServiceHooks.h"
#include "phonelib/ftm/ESCSweepRecord.h"
#include "phonelib/ftm/RfCalResults.h"
#include "rzc/RZCDataHandleMgr.h"
#include "rzc/RZCFdRxRsbDataHandler.h"
#include "sweep/SweepParams.h"

namespace {

struct Offset {
    int32_t loHz;
    int16_t pre, post;  // 0.1 dB
};

// One block of `paths` identical paths (band 3, one LTE 10 MHz entry).
std::vector<uint8_t> Block(size_t paths, const std::vector<Offset>& offsets, uint8_t entryCount = 1)
{
    std::vector<uint8_t> b(RZCFdRxRsbDataHandler::kBlockSize, 0);
    b[0] = static_cast<uint8_t>(paths);
    for (size_t p = 0; p < std::min<size_t>(paths, 20); ++p) {
        uint8_t* q = b.data() + 1 + p * 1049;
        const uint16_t rfm = 2, band = 3;
        const uint32_t sig = 40 + static_cast<uint32_t>(p);
        std::memcpy(q, &rfm, 2);
        std::memcpy(q + 2, &sig, 4);
        q[20] = 10;
        std::memcpy(q + 22, &band, 2);
        q[28] = entryCount;
        uint8_t* e = q + 29;
        e[0] = 3;
        e[3] = static_cast<uint8_t>(offsets.size());
        for (size_t i = 0; i < std::min<size_t>(offsets.size(), 6); ++i) {
            std::memcpy(e + 4 + 4 * i, &offsets[i].loHz, 4);
            std::memcpy(e + 78 + 2 * i, &offsets[i].pre, 2);
            std::memcpy(e + 90 + 2 * i, &offsets[i].post, 2);
        }
    }
    return b;
}

std::vector<std::string>* g_lines = nullptr;
void Capture(const std::string& text)
{
    if (g_lines != nullptr)
        g_lines->push_back(text);
}

struct RsbChain {
    RZCDataHandleMgr mgr;
    std::shared_ptr<RZCFdRxRsbDataHandler> handler;
    std::vector<RZCSweepParamBlock> bands{1};
    RsbChain()
    {
        mgr.AddDataHandler(4);
        handler = std::dynamic_pointer_cast<RZCFdRxRsbDataHandler>(mgr.Head());
        bands[0].common.Channel_List = {2300, 2400};
        bands[0].rxRsb.Pre_Cal_RSB_Max_Lim_dB = -25.0;
        bands[0].rxRsb.Post_Cal_RSB_Max_Lim_dB = -45.0;
    }
    void Feed(std::vector<uint8_t> block)
    {
        auto record = std::make_unique<ESCSweepRecord>();
        ESC_ResetSweepRecord(record.get());
        record->Set<uint16_t>(58058, 0);
        record->Set<uint16_t>(20439, 0);
        record->rfCalResults = std::make_shared<RfCalResults>();
        record->rfCalResults->fdRxRsbBlock = std::move(block);
        mgr.HandleSweepRecord(*record);
    }
};

} // namespace

TEST(FdRxRsbHandler, LogsPathsWithVerdictsAndTruncatedOffsets)
{
    std::vector<std::string> errors;
    g_lines = &errors;
    core_services::InstallErrorLineWriter(&Capture);
    RsbChain chain;
    ASSERT_NE(chain.handler, nullptr);
    // Pre -30.0 dB passes -25; -20.0 fails. Post -50.0 passes -45; -45.0 (equal) passes.
    chain.Feed(Block(1, {{-1500000, -300, -500}, {2500000, -200, -450}}));
    CDataSetCollectionList list;
    chain.handler->LogFdRxRsbResults(list, 10, chain.bands);
    std::vector<RefPtr<CDataSetCollection>> cs(list.Collections().begin(), list.Collections().end());
    ASSERT_EQ(cs.size(), 3u);
    EXPECT_EQ(cs[0]->GetName(), "FD RxRSB Calibration: Run Info");
    EXPECT_EQ(cs[1]->GetName(), "PARAMETERS: FD RxRSB Calibration ");
    EXPECT_EQ(cs[2]->GetName(), "MEASUREMENTS: FD RxRSB Calibration ");
    RefPtr<IDataSet> path = (*cs[1])[0];
    EXPECT_EQ(path->GetParameterText(ParamKey("Signal Path")), "40");
    std::vector<int32_t> links;
    path->GetReferencedLogIds(links);
    EXPECT_EQ(links, (std::vector<int32_t>{0, (*cs[0])[0]->GetId()}));

    ASSERT_EQ(cs[2]->Size(), 2);
    RefPtr<IDataSet> first = (*cs[2])[0], second = (*cs[2])[1];
    EXPECT_EQ(first->GetParameterText(ParamKey("Channel")), "2300");
    float lo = 0;
    first->GetResult(ParamKey("loFreqOffset"), lo);
    EXPECT_FLOAT_EQ(lo, -1.5f);
    EXPECT_TRUE(first->EvaluateResult(ParamKey("preCalRSB")));
    EXPECT_TRUE(first->EvaluateResult(ParamKey("postCalRSB")));
    EXPECT_FALSE(second->EvaluateResult(ParamKey("preCalRSB")));
    EXPECT_TRUE(second->EvaluateResult(ParamKey("postCalRSB")));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind("PreCalRSB: -20.00dB cannot be greater than: -25.00dB", 0), 0u) << errors[0];
    // Logged blocks are dropped.
    EXPECT_TRUE(chain.handler->ResultBlocks().empty());
    g_lines = nullptr;
}

TEST(FdRxRsbHandler, RowsFlagsAndPathCounts)
{
    std::vector<std::string> debug;
    g_lines = &debug;
    core_services::InstallDebugLineWriter(&Capture);
    RsbChain chain;
    chain.bands[0].rxRsb.Action_Mask = 0;  // no RSB columns, no verdicts
    chain.Feed(Block(1, {{-1500000, 100, 100}}));
    CDataSetCollectionList list;
    chain.handler->LogFdRxRsbResults(list, 10, chain.bands);
    ASSERT_EQ(debug.size(), 2u);
    EXPECT_EQ(debug[1].find("preCalRSB"), std::string::npos);
    // Offset -1.5 MHz shows as -1 in the row.
    EXPECT_NE(debug[1].find("\t          2300         10.00            -1             0             0"), std::string::npos)
        << debug[1];
    EXPECT_FALSE((*list.Last())[0]->HasResult(ParamKey("preCalRSB")));
    g_lines = nullptr;

    // Exactly 20 paths are logged; 21 throw after the run information.
    RsbChain full;
    full.Feed(Block(20, {{0, -300, -500}}));
    CDataSetCollectionList fullList;
    full.handler->LogFdRxRsbResults(fullList, 10, full.bands);
    EXPECT_EQ(fullList.Collections().size(), 41u);

    RsbChain over;
    over.Feed(Block(21, {{0, -300, -500}}));
    CDataSetCollectionList overList;
    try {
        over.handler->LogFdRxRsbResults(overList, 10, over.bands);
        ADD_FAILURE() << "no throw";
    } catch (const CApplicationException& e) {
        EXPECT_EQ(e.GetMessageText(), "Num of paths requiring Rx-RSB cal (21) exceeds MAX paths (20)");
    }
    EXPECT_EQ(overList.Collections().size(), 1u);
    EXPECT_EQ(over.handler->ResultBlocks().size(), 1u);

    // A record without RSB data still adds a block; it logs only the run.
    RsbChain none;
    none.Feed({});
    EXPECT_EQ(none.handler->ResultBlocks().size(), 1u);
    CDataSetCollectionList noneList;
    none.handler->LogFdRxRsbResults(noneList, 10, none.bands);
    EXPECT_EQ(noneList.Collections().size(), 1u);
}

TEST(FdRxRsbHandler, CountsBeyondTheRoomAreClamped)
{
    std::vector<std::string> errors;
    g_lines = &errors;
    core_services::InstallErrorLineWriter(&Capture);
    RsbChain chain;
    chain.bands[0].rxRsb.Action_Mask = 0;
    std::vector<uint8_t> block = Block(1, {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}}, 1);
    block[1 + 29 + 3] = 9;  // nine LO offsets claimed, six fit
    chain.Feed(block);
    CDataSetCollectionList list;
    chain.handler->LogFdRxRsbResults(list, 10, chain.bands);
    EXPECT_EQ(list.Last()->Size(), 6);
    std::vector<std::string> clampLines;
    for (const auto& line : errors)
        if (line.find("exceeds the room") != std::string::npos)
            clampLines.push_back(line);
    ASSERT_EQ(clampLines.size(), 1u);
    EXPECT_NE(clampLines[0].find("LO offset count 9 exceeds the room of 6"), std::string::npos) << clampLines[0];
    g_lines = nullptr;
}
