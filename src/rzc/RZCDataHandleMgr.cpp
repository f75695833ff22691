#include "rzc/RZCDataHandleMgr.h"

#include <array>
#include <vector>

#include "base/CDataSetCollection.h"
#include "base/IDataSet.h"
#include "base/ParamKey.h"
#include "base/ServiceHooks.h"
#include "phonelib/ftm/CalSeqSegment.h"
#include "phonelib/ftm/ESCSweepRecord.h"
#include "platform/WinFormat.h"
#include "repository/IGlobalRepository.h"
#include "rzc/CRZCSegmentDiscoveryDatahandler.h"
#include "rzc/RZCFBRxGainDatahandler.h"
#include "rzc/RZCFdRxRsbDataHandler.h"
#include "rzc/RZCIP2DataHandler.h"
#include "rzc/RZCRxGainDataHandler.h"
#include "rzc/RZCRxTriggerDatahandler.h"
#include "rzc/RZCTxDataHandler.h"
#include "rzc/RZCXOCalDataHandler.h"
#include "sweep/SweepParams.h"

namespace detail_RZCDataHandleMgr {

constexpr int32_t kKinds = 17;

std::array<RZCDataHandleMgr::HandlerFactory, kKinds>& Factories()
{
    // The handler classes of this build; the other kinds stay empty.
    static std::array<RZCDataHandleMgr::HandlerFactory, kKinds> factories = [] {
        std::array<RZCDataHandleMgr::HandlerFactory, kKinds> table{};
        table[0] = []() -> std::shared_ptr<RZCDatahandler> { return std::make_shared<RZCRxGainDataHandler>(); };
        table[2] = []() -> std::shared_ptr<RZCDatahandler> { return std::make_shared<RZCTxDataHandler>(); };
        table[1] = []() -> std::shared_ptr<RZCDatahandler> { return std::make_shared<RZCFBRxGainDatahandler>(); };
        table[16] = []() -> std::shared_ptr<RZCDatahandler> { return std::make_shared<RZCFBRxRGICharDatahandler>(); };
        table[4] = []() -> std::shared_ptr<RZCDatahandler> { return std::make_shared<RZCFdRxRsbDataHandler>(); };
        table[9] = []() -> std::shared_ptr<RZCDatahandler> { return std::make_shared<RZCIP2DataHandler>(); };
        table[10] = []() -> std::shared_ptr<RZCDatahandler> { return std::make_shared<RZCRxTriggerDatahandler>(); };
        table[12] = []() -> std::shared_ptr<RZCDatahandler> {
            return std::make_shared<CRZCSegmentDiscoveryDatahandler>();
        };
        table[11] = []() -> std::shared_ptr<RZCDatahandler> { return std::make_shared<RZCXOCalDataHandler>(); };
        return table;
    }();
    return factories;
}

// Segment and record offsets read by the dispatch.
constexpr size_t kSegExecSection = 89, kSegExecCode = 93, kSegExecExtension = 123;
constexpr size_t kSegBuildSection = 30, kSegBuildCode = 34, kSegBuildExtension = 111;
constexpr size_t kSegCommonCal = 135;
constexpr size_t kRecExecSection = 58054, kRecExecCode = 58058, kRecExecExtension = 58098, kRecMeasConfig = 944;
constexpr size_t kRecBuildSection = 20435, kRecBuildCode = 20439, kRecBuildExtension = 58042, kRecRadioSetup = 20445;
constexpr size_t kRecResultKind = 16026, kRecNvId = 16027;

} // namespace detail_RZCDataHandleMgr

RZCDataHandleMgr::~RZCDataHandleMgr()
{
    ReleaseChain();
}

RZCDataHandleMgr::HandlerFactory RZCDataHandleMgr::RegisterHandlerKind(int32_t kind, HandlerFactory factory)
{
    if (kind < 0 || kind >= detail_RZCDataHandleMgr::kKinds || kind == 3)
        return nullptr;
    HandlerFactory& slot = detail_RZCDataHandleMgr::Factories()[static_cast<size_t>(kind)];
    HandlerFactory previous = slot;
    slot = std::move(factory);
    return previous;
}

void RZCDataHandleMgr::AddDataHandler(int32_t kind)
{
    if (kind < 0 || kind >= detail_RZCDataHandleMgr::kKinds || kind == 3)
        return;
    HandlerFactory factory = detail_RZCDataHandleMgr::Factories()[static_cast<size_t>(kind)];
    if (factory == nullptr) {
        core_services::WriteErrorLine(
            platform::WinFormat("RZCDataHandleMgr::AddDataHandler: result handler kind %d is not available in this build", kind));
        return;
    }
    AddHandler(factory());
}

void RZCDataHandleMgr::AddHandler(std::shared_ptr<RZCDatahandler> handler)
{
    if (!handler)
        return;
    if (!head)
        head = std::move(handler);
    else if (head != handler)
        head->AppendHandler(std::move(handler));
}

void RZCDataHandleMgr::ReleaseChain()
{
    if (!head)
        return;
    head->ReleaseChain();
    head.reset();
}

void RZCDataHandleMgr::ForwardSlot1(int32_t technology, int32_t band, uint8_t subBand)
{
    if (head)
        head->ForwardSlot1(technology, band, subBand);
}

bool RZCDataHandleMgr::HandleSweepSegment(const CalSeqSegment& segment, const void* execInfo)
{
    using namespace detail_RZCDataHandleMgr;
    if (!head)
        return false;
    const uint8_t* bytes = segment.bytes.data();
    bool handled = false;
    if (segment.U16(kSegExecCode) != 0) {
        const RZCExecuteView view{bytes + kSegExecSection, bytes + kSegExecExtension, execInfo, &segment};
        handled = head->HandleSeqExecute(&view) || handled;
    }
    if (segment.dataResponse) {
        RfCalResults* const result = segment.rfCalResults.get();
        handled = head->ForwardSlot6(&result) || handled;
    }
    const uint16_t build = segment.U16(kSegBuildCode);
    if (build != 0) {
        if (build == 1)
            handled = StoreLastRadioSetup(segment.radioSetup ? segment.radioSetup->bytes.data() : nullptr) || handled;
        const RZCBuildView view{bytes + kSegBuildSection, bytes + kSegBuildExtension, &segment};
        handled = head->ForwardSlot4(&view) || handled;
    }
    return handled;
}

bool RZCDataHandleMgr::HandleSweepRecord(const ESCSweepRecord& record)
{
    using namespace detail_RZCDataHandleMgr;
    if (!head)
        return false;
    const uint8_t* bytes = record.bytes.data();
    bool handled = false;
    if (record.U16(kRecExecCode) != 0) {
        const RZCExecuteView view{bytes + kRecExecSection, bytes + kRecExecExtension, bytes + kRecMeasConfig};
        handled = head->ForwardSlot3(&view) || handled;
    }
    if (record.rfCalResults) {
        RfCalResults* const result = record.rfCalResults.get();
        handled = head->ForwardSlot7(&result) || handled;
    } else {
        const uint8_t kind = record.U8(kRecResultKind);
        if (kind == 2 || kind == 3)
            AppendRzcNvId(record.U16(kRecNvId));
    }
    const uint16_t build = record.U16(kRecBuildCode);
    if (build != 0) {
        if (build == 1)
            handled = StoreLastRadioSetup(bytes + kRecRadioSetup) || handled;
        const RZCBuildView view{bytes + kRecBuildSection, bytes + kRecBuildExtension};
        handled = head->ForwardSlot5(&view) || handled;
    }
    return handled;
}

bool RZCDataHandleMgr::HandleCommonCalSegment(const CalSeqSegment& segment)
{
    if (!head)
        return false;
    return head->ForwardSlot8(segment.bytes.data() + detail_RZCDataHandleMgr::kSegCommonCal);
}

void RZCDataHandleMgr::DispatchSweepResults(CDataSetCollectionList& resultLog, int32_t technology,
                                            const ESCSweepParams& sweepParams,
                                            const ESCLookupMap<RZCTxSweepParams>& lookupMap)
{
    switch (sweepParams.sweepType) {
    case 1000:
    case 1004:
    case 2000:
    case 2004:
    case 2005:
        ProcessConnectedSweep(resultLog, technology, sweepParams);
        break;
    case 1001:
    case 1002:
    case 1003:
    case 1005:
    case 2001:
    case 2002:
        ProcessUnconnectedSweep(resultLog, technology, sweepParams, lookupMap);
        break;
    default:  // 1006, 3000, IDC (2003, no IDC handler in this build) and unknown types
        break;
    }
}

void RZCDataHandleMgr::ProcessConnectedSweep(CDataSetCollectionList& resultLog, int32_t technology,
                                             const ESCSweepParams& sweepParams)
{
    const RZCCalTypeFlags& flags = sweepParams.rxOptions;
    const bool rxGain = flags.Enable_Rx_Gain || flags.Enable_PRx_Gain || flags.Enable_DRx_Gain;
    // The FBRx log steps keep the band's parameter map: its look-ups may add
    // the all-wildcard entry.
    std::vector<RZCSweepParamBlock> bands = sweepParams.bands;
    auto* fbrxGain = dynamic_cast<RZCFBRxGainDatahandler*>(head.get());
    auto* fbrxRgiChar = dynamic_cast<RZCFBRxRGICharDatahandler*>(head.get());
    for (RZCSweepParamBlock& band : bands) {
        const FBRxGainLogBand logBand{technology, band.band, band.subBand};
        if (fbrxGain != nullptr && (flags.Enable_FBRx_Gain || band.rxOptions.Enable_FBRx_Gain))
            fbrxGain->LogSweepResults(resultLog, logBand, band.txLinChar, band.common);
        if (fbrxRgiChar != nullptr && (flags.Enable_Tx_Lin_Char || band.rxOptions.Enable_Tx_Lin_Char))
            fbrxRgiChar->LogSweepResults(resultLog, logBand);
        if (flags.Enable_Rx_Trigger_Cal) {
            for (RZCDatahandler* h = head.get(); h != nullptr; h = h->Next().get())
                if (auto* trigger = dynamic_cast<RZCRxTriggerDatahandler*>(h)) {
                    trigger->LogRxTriggerInfo(resultLog, technology, band.band, band.subBand, band.rxTrigger);
                    break;
                }
        }
        // The Rx gain log reads the process-wide Rx gain stores, not the chain.
        if (rxGain)
            RZCRxGainDataHandler::LogPathResults({technology, band.band, band.subBand}, resultLog, band.common);
    }
    if (flags.Enable_PRx_RSB || flags.Enable_DRx_RSB)
        if (auto rsb = std::dynamic_pointer_cast<RZCFdRxRsbDataHandler>(head))
            rsb->LogFdRxRsbResults(resultLog, technology, sweepParams.bands);
    if (flags.Enable_XO_Cal)
        if (auto xo = std::dynamic_pointer_cast<RZCXOCalDataHandler>(head))
            xo->LogXOCalResults(resultLog, technology, sweepParams.bands);
    // The phone's Rx NV outcomes; sweeps of type 2000 write no Rx NV here.
    if (!sweepParams.bands.empty() && sweepParams.sweepType != 2000 && rxGain && flags.Enable_NV_Write)
        RZCRxGainDataHandler::GenerateRxNV(resultLog);
    if (rxGain)
        RZCRxGainDataHandler::EndSweep();
}

bool RZCDataHandleMgr::SweepHasTxLinearizerCal(const ESCLookupMap<RZCTxSweepParams>& lookupMap)
{
    for (const auto& entry : lookupMap.Entries()) {
        const RZCTxCommonOptions& o = entry.second.txOptions;
        if (o.Enable_Full_Bias_Linearizers || o.Enable_APT_Linearizers || o.Enable_AAPT_Linearizers || o.Enable_APT_FComp)
            return true;
    }
    return false;
}

bool RZCDataHandleMgr::SweepHasXPTCalibration(const ESCSweepParams& sweepParams,
                                              const ESCLookupMap<RZCTxSweepParams>& lookupMap)
{
    const ESCLookupMap<RZCTxSweepParams>* searched = &lookupMap;
    if (!sweepParams.subBandBandwidthMaps.empty() && !sweepParams.subBandBandwidthMaps.begin()->second.empty())
        searched = &sweepParams.subBandBandwidthMaps.begin()->second.begin()->second;
    for (const auto& entry : searched->Entries())
        if (entry.second.txOptions.Enable_Tx_XPT_Calibration)
            return true;
    return false;
}

void RZCDataHandleMgr::ProcessUnconnectedSweep(CDataSetCollectionList& resultLog, int32_t technology,
                                               const ESCSweepParams& sweepParams,
                                               const ESCLookupMap<RZCTxSweepParams>& lookupMap)
{
    // The run information goes out for every unconnected sweep.
    RefPtr<CDataSetCollection> run = RefPtr<CDataSetCollection>::MakeNew();
    run->SetName("Tx Linearizer: Run Info");
    RefPtr<IDataSet> runInfo = RefPtr<IDataSet>::MakeNew();
    runInfo->SetParameter<int>(ParamKey("Technology"), technology);
    runInfo->SetParameter<int>(ParamKey("Band"), lookupMap.band);
    run->Add(runInfo);
    resultLog.Add(run);

    if (SweepHasTxLinearizerCal(lookupMap))
        for (RZCDatahandler* h = head.get(); h != nullptr; h = h->Next().get())
            if (auto* tx = dynamic_cast<RZCTxDataHandler*>(h)) {
                ESCLookupMap<RZCTxSweepParams> lookupCopy = lookupMap;
                tx->ProcessSweepResults(resultLog, runInfo->GetId(), technology, lookupCopy, sweepParams);
                break;
            }

    if (sweepParams.sweepType == 1001) {
        bool ip2 = false;
        for (const auto& entry : lookupMap.Entries())
            ip2 = ip2 || entry.second.txOptions.Enable_PRx_IP2Cal || entry.second.txOptions.Enable_DRx_IP2Cal;
        if (ip2)
            if (auto handler = std::dynamic_pointer_cast<RZCIP2DataHandler>(head))
                handler->LogIP2Results(resultLog, lookupMap);
    }
    if (sweepParams.sweepType == 1005 || sweepParams.sweepType == 2002)
        if (auto discovery = std::dynamic_pointer_cast<CRZCSegmentDiscoveryDatahandler>(head))
            discovery->LogDiscoveryResults(resultLog, lookupMap);
}
