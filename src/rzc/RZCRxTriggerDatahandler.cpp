#include "rzc/RZCRxTriggerDatahandler.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "base/CDataSetCollection.h"
#include "base/IDataSet.h"
#include "base/ParamKey.h"
#include "phonelib/ftm/CalSeqSegment.h"
#include "phonelib/ftm/RfCalResults.h"
#include "sweep/RZCRxTriggerParams.h"

namespace detail_RZCRxTriggerDatahandler {

// The record build section holds its build payload from byte 10 on.
constexpr size_t kRecordBuildPayload = 10;

} // namespace detail_RZCRxTriggerDatahandler

bool RZCRxTriggerDatahandler::ForwardSlot4(const RZCBuildView* view)
{
    bool mine = false;
    if (view != nullptr && view->buildSection != nullptr &&
        RZCReadField<uint16_t>(view->buildSection + 4) == kBuildActivity &&
        view->segment != nullptr && view->segment->rxTrigger) {
        static_assert(sizeof(ftm_seq_cal_bld_rxtrigger_parameters) >= kParamsSize);
        std::memcpy(triggerParams.data(), view->segment->rxTrigger.get(), kParamsSize);
        mine = true;
    }
    return RZCDatahandler::ForwardSlot4(view) || mine;
}

bool RZCRxTriggerDatahandler::ForwardSlot5(const RZCBuildView* view)
{
    if (view != nullptr && view->buildSection != nullptr &&
        RZCReadField<uint16_t>(view->buildSection + 4) == kBuildActivity)
        std::memcpy(triggerParams.data(), view->buildSection + detail_RZCRxTriggerDatahandler::kRecordBuildPayload,
                    kParamsSize);
    return RZCDatahandler::ForwardSlot5(view);
}

void RZCRxTriggerDatahandler::KeepResults(const RfCalResults* result)
{
    if (result == nullptr || result->rxTrigger.empty())
        return;
    triggerResults.fill(0);
    std::memcpy(triggerResults.data(), result->rxTrigger.data(), std::min(result->rxTrigger.size(), kResultsSize));
}

bool RZCRxTriggerDatahandler::ForwardSlot6(RfCalResults* const* result)
{
    if (result != nullptr)
        KeepResults(*result);
    return RZCDatahandler::ForwardSlot6(result);
}

bool RZCRxTriggerDatahandler::ForwardSlot7(RfCalResults* const* result)
{
    if (result != nullptr)
        KeepResults(*result);
    return RZCDatahandler::ForwardSlot7(result);
}

void RZCRxTriggerDatahandler::LogRxTriggerInfo(CDataSetCollectionList& resultLog, int32_t, int32_t, uint8_t,
                                               const RZCRxTriggerParams& bandBlock)
{

    RefPtr<CDataSetCollection> collection = RefPtr<CDataSetCollection>::MakeNew();
    collection->SetName(" PARAMETERS: Rx Trigger Information");
    RefPtr<IDataSet> dataSet = RefPtr<IDataSet>::MakeNew();

    const uint8_t* p = triggerParams.data();
    if (p[0] == 1) {
        dataSet->SetParameter<int>(ParamKey("SignalPath"), RZCReadField<uint16_t>(p + 3));
        dataSet->SetParameter<int>(ParamKey("RFMDevice"), RZCReadField<uint16_t>(p + 1));
        dataSet->SetParameter<int>(ParamKey("AntennaPath"), RZCReadField<uint16_t>(p + 5));
        dataSet->SetParameter<int>(ParamKey("pllID"), RZCReadField<uint16_t>(p + 9));
    } else {
        dataSet->SetParameter<int>(ParamKey("SignalPath"), static_cast<int>(RZCReadField<uint32_t>(p + 3)));
        dataSet->SetParameter<int>(ParamKey("RFMDevice"), RZCReadField<uint16_t>(p + 1));
        dataSet->SetParameter<int>(ParamKey("AntennaPath"), RZCReadField<uint16_t>(p + 7));
    }
    dataSet->SetParameter<int>(ParamKey("LNAState"), RZCReadField<uint16_t>(p + 11));
    dataSet->SetParameter<double>(ParamKey("DLTriggerLevel", "DLTriggerLevel", "dBm"), bandBlock.Trigger_DL_Level_dBm);
    dataSet->SetParameter<unsigned long>(ParamKey("PollingInterval", "PollingInterval", "us"), RZCReadField<uint32_t>(p + 16));

    // At most 255 entries fit the block; a larger count reads those.
    const size_t count = std::min<size_t>(RZCReadField<uint16_t>(triggerResults.data()), kMaxEntries);
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* e = triggerResults.data() + 2 + i * kEntrySize;
        if (RZCReadField<uint32_t>(e) != 0)
            continue;
        const int32_t initial = RZCReadField<int32_t>(e + 5);
        const int32_t final = RZCReadField<int32_t>(e + 9);
        dataSet->SetResult<long>(ParamKey("InitialAGCOffset"), initial);
        dataSet->SetResult<long>(ParamKey("FinalAGCOffset"), final);
        dataSet->SetResult<unsigned long>(ParamKey("NumberofPollingSegments"), RZCReadField<uint32_t>(e + 13));
        dataSet->SetResultWithLowerLimit<int>(ParamKey("TriggerStatus"), static_cast<int>(e[4]), 1,
                                              IDataSet::kKeepResultCode);
        const double difference = std::fabs(static_cast<double>(final) - static_cast<double>(initial)) / 10.0;
        dataSet->SetResultWithLowerLimit<double>(ParamKey("leveldifferencedB"), difference, 25.0,
                                                 IDataSet::kKeepResultCode);
    }
    collection->Add(dataSet);
    resultLog.Add(collection);
}
