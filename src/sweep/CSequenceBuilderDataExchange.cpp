#include "sweep/CSequenceBuilderDataExchange.h"

#include "sweep/BuilderMessage.h"
#include "sweep/CRZCSegmentHandler.h"
#include "sweep/FbrxGainResults.h"

namespace detail_DataExchange {

constexpr const char* kWhereSegments = "CSequenceBuilderDataExchange::AppendSegments";

const RZCTxSweepParams& TxParams(const ESCSweepParams& params)
{
    static const RZCTxSweepParams none;
    return params.currentTx != nullptr ? *params.currentTx : none;
}

bool IdcCase(const SweepContext& context, const ESCSweepParams& params)
{
    return context.bandIndex >= 0 && size_t(context.bandIndex) < params.idcBands.size() &&
           IDCAnyKindEnabled(params.idcBands[size_t(context.bandIndex)]);
}

} // namespace detail_DataExchange

bool CSequenceBuilderDataExchange::ComputeDataStepTiming(int32_t d, uint16_t m, bool shortStep, DataStepTiming& out)
{
    if (m == 0)
        return false;
    int64_t dp = d;
    if (dp > 60000)
        dp = 60000;
    else if (shortStep)
        dp = 36000;
    if (dp < 0)
        dp = 0;
    const int64_t steps = (dp + m - 1) / m;
    out.durationUs = uint16_t(steps * m);  // at most 60000 + M - 1, beyond 16 bits only for M above 5535
    out.testerSteps = uint16_t(out.durationUs / m);
    return steps * m <= 0xFFFF;
}

void CSequenceBuilderDataExchange::SegmentFlagsAndMask(SweepContext& c, const ESCSweepParams& params, uint32_t& flags,
                                                       uint32_t& mask)
{
    flags = 0;
    mask = 0;
    const bool freq = c.frequencyMode != 0;
    if (params.rzc) {
        const RZCRxCommonOptions& o = params.rxOptions;
        const bool tx = o.Enable_Full_Bias_Linearizers || o.Enable_APT_Linearizers || o.Enable_APT_FComp;
        const bool rx = o.Enable_PRx_Gain || o.Enable_DRx_Gain || o.Enable_Rx_Gain;
        if (tx)
            flags |= freq ? 0x2000 : 0x1;
        if (rx)
            flags |= freq ? 0x4000 : 0x2;
        if (o.Enable_FBRx_Gain)
            flags |= 0x4;
        if (o.XptCharEnabled)
            flags |= 0x20;
        if (o.Enable_Rx_Trigger_Cal)
            flags |= 0x200;
        if (o.Enable_XO_Cal)
            flags |= 0x400;
        const bool nvWrite = (c.nvWriteStep & o.Enable_NV_Write) != 0;
        if (tx && nvWrite)
            mask |= 0x1;
        if (rx) {
            if (c.nvWriteStep == 0) {
                mask = 0;
                c.pendingResultSize = 0;
            } else if (nvWrite) {
                mask |= 0x2;
            }
        }
        if (o.Enable_FBRx_Gain)
            mask |= 0x4;
        return;
    }
    if (detail_DataExchange::IdcCase(c, params)) {
        flags = 0x1000;
        mask = 0x1000;
        return;
    }
    const RZCTxSweepParams& txp = detail_DataExchange::TxParams(params);
    const RZCTxCommonOptions& t = txp.txOptions;
    if (t.Enable_Full_Bias_Linearizers || t.Enable_APT_Linearizers || t.Enable_APT_FComp || t.Enable_Tx_XPT_Calibration ||
        t.Enable_AAPT_Linearizers)
        flags |= freq ? 0x2000 : 0x1;
    if (t.XptCharEnabled)
        flags |= 0x20;
    const bool lastGsmChannel = !txp.gsmChannels.empty() && c.channelIndex == int32_t(txp.gsmChannels.size()) - 1;
    if ((t.Enable_GSM_DACal && lastGsmChannel) || t.Enable_GSM_DPDCal)
        flags |= 0x40;
    if (t.Enable_Tx_Delay)
        flags |= 0x80;
    if (t.Enable_Tx_XPT_Calibration)
        flags |= 0x800;
}

void CSequenceBuilderDataExchange::AppendSegments(SweepContext& context, ESCSweepParams& params, sweep& sw,
                                                  std::vector<std::string>& errors)
{
    using namespace detail_DataExchange;

    // Timing first: a zero step duration is refused before anything is made.
    DataStepTiming timing;
    const bool idc = !params.rzc && IdcCase(context, params);
    if (params.rzc) {
        if (context.bandIndex < 0 || size_t(context.bandIndex) >= params.bands.size()) {
            errors.push_back(BuilderMessage("Invalid Band Index: ", context.bandIndex, " passed.", kWhereSegments));
            return;
        }
        const RZCCommonParams& c = params.bands[size_t(context.bandIndex)].common;
        if (!ComputeDataStepTiming(c.Data_Seg_Duration_us, c.Meas_Seg_Duration_us, context.rfPathIndex > 40, timing)) {
            errors.push_back(BuilderMessage("Invalid Meas_Seg_Duration_us: ", c.Meas_Seg_Duration_us, " passed.", kWhereSegments));
            return;
        }
    } else if (idc) {
        timing.durationUs = 60000;
        timing.testerSteps = 1;
    } else {
        const RZCCommonParams& c = TxParams(params).common;
        if (!ComputeDataStepTiming(c.Data_Seg_Duration_us, c.Meas_Seg_Duration_us, false, timing)) {
            errors.push_back(BuilderMessage("Invalid Meas_Seg_Duration_us: ", c.Meas_Seg_Duration_us, " passed.", kWhereSegments));
            return;
        }
    }

    CalSeqSegment s;
    CalSeqSegment_Init(&s);
    CalSeqSegmentHeader_Init(s);
    CRZCSegmentHandler::AllocMemoryDataReqSeq(s);
    CRZCSegmentHandler::AllocMemoryDataResSeq(s);

    TesterStepRecord step = sw.testerSteps.empty() ? BlankTesterStep() : sw.testerSteps.back();
    step.execute = 0;
    s.Set<uint16_t>(SweepSlot::kSegDuration, timing.durationUs);

    ftm_seq_cal_data_opcode_req& rq = *s.dataRequest;
    rq.isDataRequest = 1;
    rq.nvCommitMode = params.rxOptions.Enable_Rx_OffsetNV_Write ? 1 : 0;
    rq.action4096 = 1;
    rq.requestMarker = DataRequest::kDataRequestMarker;
    rq.action2048 = 0;
    rq.version = 2;
    rq.technology = uint8_t(context.technology);
    rq.indexByte = params.indexTable[0];
    rq.channel = context.channel;

    uint32_t flags = 0;
    uint32_t mask = 0;
    SegmentFlagsAndMask(context, params, flags, mask);
    if (flags != 0) {
        rq.value4096[1] = mask;
        rq.value4096[0] = flags;
        rq.word4096 = uint16_t(context.band);
        rq.byte4096 = context.subBand;
        s.bytes[SweepSlot::kSegContent] = 1;
    }

    if (context.fbrxPushSelector == 0) {
        rq.action4096 = 0;
        const int32_t bandKey = context.technology == 2 ? context.rfMode : context.band;
        const std::vector<FbrxGainPathResult> results = QueryFbrxGainResults(context.technology, bandKey, context.subBand);
        if (results.empty()) {
            errors.push_back(BuilderMessage("No FBRx Gain Cal Data. Exiting Calibration: ", kWhereSegments));
            sw.AppendSegment(s);
            SaveSweepContext(context);
            return;
        }
        s.bytes[SweepSlot::kSegContent] = 1;
        rq.action2048 = 1;
        rq.subType2048 = context.frequencyMode != 0 ? 6 : 4;
        if (!s.fbrxGainPaths)
            s.fbrxGainPaths.reset(new cal_sweep_fbrx_gain_paths_results());
        bool extra = false;
        std::string what;
        const FbrxFillResult r = FillFbrxGainPathsResults(*s.fbrxGainPaths, results, true,
                                                          FbrxResultsBand(context.technology, context.rfMode, context.band),
                                                          context.subBand, extra, &what);
        if (r != FbrxFillResult::Ok) {
            s.fbrxGainPaths.reset();
            if (r == FbrxFillResult::TooLarge)
                errors.push_back(BuilderMessage("FBRx Gain results do not fit the data request: ", what, ". ", kWhereSegments));
            else
                errors.push_back(BuilderMessage("FBRx Gain Calibration has failed. Exiting Calibration: ", kWhereSegments));
            sw.AppendSegment(s);
            SaveSweepContext(context);
            return;
        }
        const uint32_t kind = context.frequencyMode != 0 ? (extra ? 7 : 6) : (extra ? 5 : 4);
        rq.subType2048 = kind;  // the request type: the phone generates FBRx NV
    }

    sw.testerSteps.insert(sw.testerSteps.end(), timing.testerSteps, step);
    sw.AppendSegment(s);
    context.segmentNumber += 1;
    SaveSweepContext(context);
}

void CSequenceBuilderDataExchange::EnableNVWriteOnLastDataRecord(sweep& sw, bool enable)
{
    if (!enable)
        return;
    for (auto it = sw.records.rbegin(); it != sw.records.rend(); ++it) {
        if (it->bytes[7702] != 0 && it->Get<uint32_t>(4303) == DataRequest::kDataRequestMarker) {
            it->Set<uint32_t>(6958, it->Get<uint32_t>(6954) & ~uint32_t(0x8));
            return;
        }
    }
}
