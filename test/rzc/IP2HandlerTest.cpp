// The IP2 result handler: band records collected from sweep records and the
// run, band, path and summary collections with their limits and texts.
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
#include "rzc/RZCIP2DataHandler.h"
#include "sweep/SweepParams.h"

namespace {

struct Bw {
    uint16_t error;
    uint8_t type;
    int16_t delta;
};
struct Path {
    uint16_t rfm;
    uint32_t sig;
    uint8_t status;
    std::vector<Bw> bws;
};

std::vector<uint8_t> BandRecord(uint16_t band, uint8_t status, uint16_t nvId, const std::vector<Path>& paths)
{
    std::vector<uint8_t> r(RZCIP2DataHandler::kBandRecordSize, 0);
    std::memcpy(r.data(), &band, 2);
    r[3] = status;
    std::memcpy(r.data() + 4, &nvId, 2);
    const uint32_t time = 1234;
    std::memcpy(r.data() + 6, &time, 4);
    r[10] = static_cast<uint8_t>(paths.size());
    for (size_t i = 0; i < paths.size(); ++i) {
        uint8_t* q = r.data() + 11 + i * 150;
        std::memcpy(q, &paths[i].rfm, 2);
        std::memcpy(q + 2, &paths[i].sig, 4);
        q[18] = paths[i].status;
        q[19] = static_cast<uint8_t>(paths[i].bws.size());
        for (size_t j = 0; j < paths[i].bws.size(); ++j) {
            uint8_t* w = q + 20 + j * 13;
            std::memcpy(w, &paths[i].bws[j].error, 2);
            w[2] = paths[i].bws[j].type;
            std::memcpy(w + 7, &paths[i].bws[j].delta, 2);
        }
    }
    return r;
}

void Feed(RZCDataHandleMgr& mgr, std::vector<uint8_t> bandRecord)
{
    auto record = std::make_unique<ESCSweepRecord>();
    ESC_ResetSweepRecord(record.get());
    record->Set<uint16_t>(58058, 0);
    record->Set<uint16_t>(20439, 0);
    record->rfCalResults = std::make_shared<RfCalResults>();
    record->rfCalResults->ip2Band = std::move(bandRecord);
    EXPECT_FALSE(mgr.HandleSweepRecord(*record));
}

ESCLookupMap<RZCTxSweepParams> Settings()
{
    ESCLookupMap<RZCTxSweepParams> map;
    ESCLookupKey key;
    key.field.fill(0xFFFF);
    key.field[0] = 0;
    key.field[1] = 0;
    RZCTxSweepParams p;
    p.common.Meas_Seg_Duration_us = 500;
    p.common.Channel_List = {18300, 18500};
    p.ip2.OIP2_Delta_Min_Limit_dB10 = 40;
    map.Set(key, p);
    map.FindMatching(key);
    return map;
}

std::vector<std::string>* g_debug = nullptr;
void CaptureDebug(const std::string& text)
{
    if (g_debug != nullptr)
        g_debug->push_back(text);
}

std::vector<RefPtr<CDataSetCollection>> Collections(const CDataSetCollectionList& list)
{
    return {list.Collections().begin(), list.Collections().end()};
}

} // namespace

TEST(IP2Handler, LogsBandsPathsAndBandwidthVerdicts)
{
    std::vector<std::string> debug;
    g_debug = &debug;
    core_services::InstallDebugLineWriter(&CaptureDebug);

    RZCDataHandleMgr mgr;
    mgr.AddDataHandler(9);
    auto handler = std::dynamic_pointer_cast<RZCIP2DataHandler>(mgr.Head());
    ASSERT_NE(handler, nullptr);
    Feed(mgr, BandRecord(3, 0, 25000, {{5, 1, 0, {{0, 3, 45}, {7, 5, 35}}}, {6, 2, 0, {}}}));
    Feed(mgr, BandRecord(7, 2, 25001, {{5, 1, 1, {}}}));

    CDataSetCollectionList list;
    handler->LogIP2Results(list, Settings());
    const auto cs = Collections(list);
    std::vector<std::string> names;
    for (const auto& c : cs)
        names.push_back(c->GetName());
    EXPECT_EQ(names, (std::vector<std::string>{"IP2 Calibration: Run Info", "IP2 Calibration: Band Info",
                                               "IP2 Calibration: Path Info ", "IP2 Calibration: Path Summary",
                                               "IP2 Calibration: Path Info ", "IP2 Calibration: Band Info",
                                               "IP2 Calibration: Path Info "}));
    const int32_t runId = (*cs[0])[0]->GetId();

    RefPtr<IDataSet> band1 = (*cs[1])[0];
    EXPECT_EQ(band1->GetParameterText(ParamKey("Segment Duration")), "500");
    EXPECT_EQ(band1->GetParameterText(ParamKey("Channel")), "18300");  // the current entry's first channel
    EXPECT_TRUE(band1->EvaluateResult(ParamKey("Band Cal Status")));
    EXPECT_EQ(band1->GetResultText(ParamKey("NV ID")), "25000");
    std::vector<int32_t> links;
    band1->GetReferencedLogIds(links);
    EXPECT_EQ(links, (std::vector<int32_t>{0, runId}));

    RefPtr<IDataSet> ok = (*cs[3])[0];
    RefPtr<IDataSet> low = (*cs[3])[1];
    EXPECT_TRUE(ok->EvaluateResult(ParamKey("OIP2 Delta dB10")));
    EXPECT_TRUE(ok->EvaluateResult(ParamKey("ErrorCode")));
    EXPECT_FALSE(low->EvaluateResult(ParamKey("OIP2 Delta dB10")));
    EXPECT_FALSE(low->EvaluateResult(ParamKey("ErrorCode")));
    EXPECT_TRUE(ok->HasParameter(ParamKey("Bandwidth")));

    // The second band links to the last path data set of the first band;
    // its failing status stores no NV outcome.
    RefPtr<IDataSet> lastPath = (*cs[4])[0];
    RefPtr<IDataSet> band2 = (*cs[5])[0];
    band2->GetReferencedLogIds(links);
    EXPECT_EQ(links, (std::vector<int32_t>{lastPath->GetId(), runId}));
    EXPECT_FALSE(band2->EvaluateResult(ParamKey("Band Cal Status")));
    EXPECT_FALSE(band2->HasResult(ParamKey("NV ID")));

    // Text blocks: framed title, label/value lines; no NV lines for band 2.
    ASSERT_FALSE(debug.empty());
    EXPECT_EQ(debug[0].rfind("\t-------------------------------------------------\n\tIP2 Calibration: Band Info \n", 0), 0u)
        << debug[0];
    EXPECT_NE(debug[0].find("\tNV ID:          25000           "), std::string::npos) << debug[0];
    bool band2Text = false;
    for (const auto& t : debug)
        if (t.find("Band:           7") != std::string::npos) {
            band2Text = true;
            EXPECT_EQ(t.find("NV ID"), std::string::npos);
        }
    EXPECT_TRUE(band2Text);
    g_debug = nullptr;

    // Logging leaves the records; a reset empties them.
    EXPECT_EQ(handler->BandResults().size(), 2u);
    handler->ResetResults(10, 3, 0);
    EXPECT_TRUE(handler->BandResults().empty());
    CDataSetCollectionList empty;
    handler->LogIP2Results(empty, Settings());
    EXPECT_EQ(empty.Collections().size(), 1u);
}

TEST(IP2Handler, UnknownBandwidthTypeStopsTheLogKeepingWhatWasAdded)
{
    RZCDataHandleMgr mgr;
    mgr.AddDataHandler(9);
    auto handler = std::dynamic_pointer_cast<RZCIP2DataHandler>(mgr.Head());
    Feed(mgr, BandRecord(3, 0, 1, {{5, 1, 0, {{0, 7, 45}}}}));
    CDataSetCollectionList list;
    EXPECT_THROW(handler->LogIP2Results(list, Settings()), CApplicationException);
    EXPECT_EQ(list.Collections().size(), 3u);  // run, band and path info
}
