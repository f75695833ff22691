#include "rzc/RZCCalTimeDetailsHandlerMgr.h"

#include "logging/CalTimeDetailsCollector.h"
#include "phonelib/ftm/CalSeqSegment.h"
#include "rzc/RZCDataHandleMgr.h"
#include "sweep/SweepParams.h"

RZCCalTimeDetailsHandlerMgr::~RZCCalTimeDetailsHandlerMgr()
{
    if (!head)
        return;
    head->ReleaseChain();
    head.reset();
}

void RZCCalTimeDetailsHandlerMgr::AddCalTimeHandler(int32_t kind, int32_t calType)
{
    GetCalTimeDetailsCollector().SetCalType(calType);
    std::shared_ptr<RZCCalTimeDetailsHandler> handler;
    switch (kind) {
    case 0: handler = std::make_shared<RZCCalTimeDetailsRxGainHandler>(); break;
    case 1: handler = std::make_shared<RZCCalTimeDetailsFBRxGainHandler>(); break;
    case 2: handler = std::make_shared<RZCCalTimeDetailsRadioSetupHandler>(); break;
    case 3: handler = std::make_shared<RZCCalTimeDetailsDataHandler>(); break;
    case 4: handler = std::make_shared<RZCCalTimeDetailsPollingHandler>(); break;
    case 5: handler = std::make_shared<RZCCalTimeDetailsAPTHandler>(); break;
    case 6: handler = std::make_shared<RZCCalTimeDetailsXPTHandler>(); break;
    default: return;
    }
    if (!head)
        head = std::move(handler);
    else if (head != handler)
        head->AppendHandler(std::move(handler));
}

bool RZCCalTimeDetailsHandlerMgr::HandleSegment(const CalSeqSegment& segment)
{
    if (!head)
        return false;
    bool handled = false;
    if (segment.U16(CalSeq::kBuildType) != 0)
        handled = head->HandleBuildSegment(&segment) || handled;
    if (segment.U16(CalSeq::kExecType) != 0)
        handled = head->HandleExecuteSegment(&segment) || handled;
    if (segment.dataResponse)
        handled = head->HandleDataSegment(&segment) || handled;
    if (segment.polling)
        handled = head->HandlePollingSegment(&segment) || handled;
    return handled;
}

void RZCCalTimeDetailsHandlerMgr::CollectSweepDetails(int32_t technology, const ESCSweepParams& sweepParams,
                                                      const ESCLookupMap<RZCTxSweepParams>& lookupMap)
{
    // The per-band functions look parameters up in (and may add wildcard
    // entries to) the maps: they work on a copy.
    ESCSweepParams params = sweepParams;
    switch (params.sweepType) {
    case 2000:
    case 2005: {
        const RZCCalTypeFlags& flags = params.rxOptions;
        const bool rxGain = flags.Enable_Rx_Gain || flags.Enable_PRx_Gain || flags.Enable_DRx_Gain;
        const bool fbrxHead = dynamic_cast<RZCCalTimeDetailsFBRxGainHandler*>(head.get()) != nullptr;
        for (RZCSweepParamBlock& band : params.bands) {
            const CalTimeSweepContext context{technology, band.band, band.subBand};
            if (flags.Enable_FBRx_Gain && fbrxHead)
                AddFBRxGainCalTimeDetails(&context, band.fbrxGainByPath, band.common.Meas_Seg_Duration_us);
            if (rxGain && flags.Enable_Cal_Time_Logging)
                AddRxGainCalTimeDetails(&context, band.common.Meas_Seg_Duration_us, band.rxGain.Num_Gain_States_Per_Segment);
        }
        break;
    }
    case 2001: {
        const CalTimeSweepContext context{technology, lookupMap.band, lookupMap.subBand};
        if (RZCDataHandleMgr::SweepHasTxLinearizerCal(lookupMap))
            AddAptCalTimeDetails(&context);
        if (RZCDataHandleMgr::SweepHasXPTCalibration(params, lookupMap))
            AddXptCalTimeDetails(&context);
        break;
    }
    default:  // 1000, 2004 and every other type book nothing
        break;
    }
}
