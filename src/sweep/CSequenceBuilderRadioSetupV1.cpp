#include "sweep/CSequenceBuilderRadioSetupV1.h"

#include <algorithm>
#include <sstream>

#include <cstring>

#include "base/CApplicationException.h"
#include "phonelib/band/CBandHelper.h"
#include "sweep/BuilderMessage.h"
#include "sweep/BuilderShared.h"
#include "sweep/CRZCSegmentHandler.h"
#include "sweep/SegmentLengthDiscovery.h"

namespace detail_RadioSetupV1 {

constexpr const char* kWhere = "CSequenceBuilderRadioSetupV1::AppendSegments";
constexpr int32_t kLte = 10;
constexpr int32_t kGsm = 2;
constexpr int32_t kNr5gSub6 = 18;

template <typename T>
void Put(uint8_t* b, size_t off, T v)
{
    std::memcpy(b + off, &v, sizeof(v));
}

// Which common record and timer flag the sweep type selects; false when the
// sweep's Tx parameters are needed but absent.
bool ChooseCommon(const SweepContext& context, const ESCSweepParams& params, RZCCommonParams& common, bool& timer)
{
    switch (params.sweepType) {
    case 2000:
    case 1004:
    case 2004:
    case 2005:
        common = params.bands[size_t(context.bandIndex)].common;
        timer = params.rxOptions.Enable_Timer != 0;
        return true;
    case 1005:
    case 2002:
    case 2001:
        if (params.currentTx == nullptr)
            return false;
        common = params.currentTx->common;
        timer = params.currentTx->txOptions.Enable_Timer != 0;
        return true;
    default:
        common = RZCCommonParams{};
        timer = true;
        return true;
    }
}

bool UsesBandBlock(uint16_t sweepType)
{
    return sweepType == 2000 || sweepType == 1004 || sweepType == 2004 || sweepType == 2005;
}

uint32_t CeilDiv(uint32_t a, uint32_t b)
{
    return a / b + (a % b != 0 ? 1 : 0);
}

} // namespace detail_RadioSetupV1

void CSequenceBuilderRadioSetupV1::AppendSquenceActivities(SweepContext& context, ESCSweepParams& params, sweep& sw,
                                                           ESCSweepInfo& /*info*/, std::vector<std::string>& errors)
{
    AppendSegments(context, params, sw, errors);
}

void CSequenceBuilderRadioSetupV1::DetermineRadioSetupType(const SweepContext& c, const SweepContext& s, int32_t& t)
{
    if (c.technology != s.technology)
        t = kRadioSetupTechnology;
    else if (c.band != s.band || c.subBand != s.subBand)
        t = kRadioSetupBand;
    else if (c.rfPathIndex != s.rfPathIndex)
        t = kRadioSetupPath;
    else if (c.bandwidthIndex != s.bandwidthIndex || c.bandwidthType != s.bandwidthType)
        t = kRadioSetupBandwidth;
    else if ((c.frequencyMode != 0 && c.frequencyKHz != s.frequencyKHz) || (c.frequencyMode == 0 && c.channel != s.channel))
        t = kRadioSetupChannel;
    else
        t = kRadioSetupUnchanged;
    if (c.technology == detail_RadioSetupV1::kLte) {
        const bool moreBandwidths = c.bandwidthList.size() > s.bandwidthList.size();
        if (t == kRadioSetupBandwidth && moreBandwidths)
            t = kRadioSetupBand;
        else if (t == kRadioSetupPath && c.bandwidthType != s.bandwidthType && moreBandwidths)
            t = kRadioSetupBand;
    }
}

uint32_t CSequenceBuilderRadioSetupV1::RoundDiscoveredLength(uint32_t discoveredUs, uint32_t roundedUs, uint32_t q)
{
    uint32_t b = (roundedUs / q + 1) * q;
    if (uint32_t(b - discoveredUs) < 2000)
        b += q;
    return b;
}

void CSequenceBuilderRadioSetupV1::ComputeRadioSetupSegmentLengths(int32_t technology, RZCCommonParams common,
                                                                   int32_t type, RadioSetupLengths& out,
                                                                   const ESCSweepParams& params, size_t bandwidthCount)
{
    const uint32_t m = common.Meas_Seg_Duration_us;  // the caller has refused 0
    bool discovered = false;
    uint32_t build = 0;
    uint32_t execute = 0;
    RadioSetupDiscoveryData data;
    ISegmentLengthDiscoverySource* source = GetSegmentLengthDiscoverySource();
    if (params.sweepType != 2002 && source != nullptr && source->GetRadioSetupData(data)) {
        auto tech = data.find(technology);
        if (tech != data.end() && tech->second.count(type) != 0) {
            const DiscoveredSetupLength& d = tech->second.at(type);
            const auto type1 = tech->second.find(1);
            const bool raise = technology == detail_RadioSetupV1::kNr5gSub6 && type == 0 && type1 != tech->second.end();
            const uint32_t q = params.sweepType == 2001 ? 3000 : m;

            uint32_t b0 = d.buildUs;
            if (raise)
                b0 = std::max(b0, type1->second.buildUs);
            uint32_t b = RoundDiscoveredLength(b0, (b0 + 500) / 1000 * 1000, q);

            uint32_t x0 = d.executeUs;
            uint32_t xr = (x0 + 500) / 1000 * 1000;
            if (raise)
                xr = std::max(xr, type1->second.executeUs);
            uint32_t x = RoundDiscoveredLength(x0, xr, q);

            BuilderDebug(BuilderMessage("Radio setup type (", type, ") discovery sweep build segment length = ", b,
                                        "us\n", "Radio setup type (", type,
                                        ") discovery sweep execute segment length = ", x, "us\n"));
            if (params.rxOptions.Enable_Discovery_Sweep != 0) {
                discovered = true;
                build = b;
                execute = x;
            }
        }
    }
    if (!discovered) {
        const uint32_t config = uint32_t(common.Config_Seg_Duration_us);
        const uint32_t tuning = uint32_t(common.Tuning_Seg_Duration_us);
        switch (type) {
        case 0:
            build = execute = config;
            break;
        case 1:
            build = config;
            execute = tuning;
            break;
        case 2:
            build = tuning;
            execute = config;
            break;
        default:
            build = execute = tuning;
            break;
        }
    }
    if (params.sweepType == 2001 && bandwidthCount > 1)
        build += 5000;
    out.buildUs = build;
    out.executeUs = execute;
    out.stepUs = m;
    out.buildSteps = uint16_t(detail_RadioSetupV1::CeilDiv(build, m));
    out.executeSteps = uint16_t(detail_RadioSetupV1::CeilDiv(execute, m));
    BuilderDebug(BuilderMessage("uutBldSegmentDuration = ", out.buildUs, "us\n", "uutExecSegmentDuration = ",
                                out.executeUs, "us\n", "teSegmentDuration = ", out.stepUs, "us\n",
                                "numTeSegmentsDuringBld = ", out.buildSteps, "\n", "numTeSegmentsDuringExec = ",
                                out.executeSteps, "\n"));
}

void CSequenceBuilderRadioSetupV1::SplitSegmentDurations(uint16_t m, std::vector<uint32_t>& build,
                                                         std::vector<uint32_t>& execute)
{
    if (m == 0)
        return;  // refused by the caller
    const uint32_t chunk = uint32_t(m) * (65000u / m);
    for (std::vector<uint32_t>* list : {&build, &execute}) {
        uint32_t v = list->empty() ? 0 : list->front();
        list->clear();
        if (v == 0) {
            list->push_back(0);
            continue;
        }
        while (v > chunk) {
            list->push_back(chunk);
            v -= chunk;
        }
        list->push_back(v);
    }
}

void CSequenceBuilderRadioSetupV1::BuildRadioPathListV1(const SweepContext& context, std::vector<RadioPathEntryV1>& out)
{
    out.clear();
    auto rx = context.pathMap.find(1);
    auto tx = context.pathMap.find(0);
    for (int32_t bw : context.bandwidthList) {
        if (rx != context.pathMap.end())
            for (RadioPathEntryV1 e : rx->second) {
                e.direction = 1;
                e.bandwidth = uint8_t(bw);
                out.push_back(e);
            }
        if (tx != context.pathMap.end())
            for (RadioPathEntryV1 e : tx->second) {
                e.direction = 0;
                e.bandwidth = uint8_t(bw);
                out.push_back(e);
            }
    }
}

void CSequenceBuilderRadioSetupV1::FillRadioConfigEntryV1(uint8_t* e, const SweepContext& c, const RadioPathEntryV1& p,
                                                          const RZCCommonParams& w)
{
    using detail_RadioSetupV1::Put;
    const int32_t d = p.direction != 0 ? 1 : 0;
    Put<uint16_t>(e, 0, uint16_t(c.band));
    Put<uint8_t>(e, 2, c.subBand);
    Put<uint8_t>(e, 3, p.bandwidth);
    if (c.frequencyMode != 0) {
        Put<uint8_t>(e, 4, 1);
        Put<uint8_t>(e, 5, 1);
        Put<uint8_t>(e, 38, 0);
        Put<uint32_t>(e, 39, 0);
        const uint64_t hz = uint64_t(int64_t(c.frequencyKHz)) * 1000u;
        Put<uint32_t>(e, 6, uint32_t(getFrequencyBasedOnRFMPath(hz, c.rfMode, d) / 1000u));
    } else {
        Put<uint8_t>(e, 4, 0);
        Put<uint8_t>(e, 5, 0);
        Put<uint32_t>(e, 6, 0);
        Put<uint8_t>(e, 38, 1);
        Put<int32_t>(e, 39, getChannelBasedOnRFMPath(c.channel, c.rfMode, d));
    }
    Put<uint16_t>(e, 71, p.rfmDevice);
    Put<uint16_t>(e, 73, uint16_t(p.signalPath));
    Put<uint16_t>(e, 75, p.antennaPath);
    Put<uint16_t>(e, 77, p.keyExtra);
    Put<uint16_t>(e, 79, p.pllId);
    Put<uint8_t>(e, 81, uint8_t(d));
    Put<uint8_t>(e, 82, w.Tx_Waveform_Type);
    Put<uint32_t>(e, 83, 0);
    Put<uint8_t>(e, 87, w.LTE_Num_RBs);
    Put<uint8_t>(e, 88, w.LTE_Start_RB);
    Put<int32_t>(e, 89, w.SCS);
}

void CSequenceBuilderRadioSetupV1::AppendRadioSetupPollingSegment(const SweepContext& context, sweep& sw,
                                                                  uint32_t timeoutUs, uint16_t intervalUs, bool build)
{
    if (timeoutUs == 0 || intervalUs == 0 || intervalUs > timeoutUs) {
        BuilderErrorStream(BuilderMessage("Invalid parameter: Polling Timeout (", timeoutUs, ") and/or Polling Interval (",
                                          intervalUs,
                                          ") cannot be zero and Polling Interval must be <= Polling Timeout. ",
                                          "Radio Setup polling will not be enabled."));
        return;
    }
    CalSeqSegment s = NewPollingSegment(intervalUs, timeoutUs, build ? 8 : 16, kActivityCode, context.segmentNumber);
    BuilderDebug(build ? "Add Radio setup build polling segment" : "Add Radio setup execute polling segment");
    sw.AppendSegment(s);
    TesterStepRecord step;
    ESC_InitSegmentTiming(step, context.channel, 25.0, 1000.0, -115.0, context.rfMode, context.bandwidthType,
                          context.bandwidthType, 0, 0, -1);
    sw.testerSteps.push_back(step);
}

void CSequenceBuilderRadioSetupV1::AppendSegments(SweepContext& context, ESCSweepParams& params, sweep& sw,
                                                  std::vector<std::string>& errors)
{
    using namespace SweepSlot;
    using detail_RadioSetupV1::kWhere;
    namespace Blk = RadioSetupBlock;

    if (context.fashion != 1)
        throw CApplicationException("GENERAL_EXCEPTION", BuilderMessage(" Invalid Sweep Fashion : ", context.fashion,
                                                                        " encountered by the builder.", kWhere, 42));
    std::vector<uint32_t> buildList{0};
    std::vector<uint32_t> execList{0};
    int32_t antenna = -1;
    const int32_t position = context.frequencyMode != 0 ? context.frequencyIndex : context.channelIndex;

    std::vector<RadioPathEntryV1> paths;
    BuildRadioPathListV1(context, paths);
    const auto receivePaths = std::count_if(paths.begin(), paths.end(), [](const RadioPathEntryV1& e) { return e.direction == 1; });
    if (paths.size() < 2 || receivePaths < 2)
        throw CApplicationException("GENERAL_EXCEPTION",
                                    BuilderMessage(" Invalid RX_path : please check rfc . ", " Function: ", kWhere, " Line: ", 83));

    int32_t type = kRadioSetupUnchanged;
    DetermineRadioSetupType(context, m_context, type);
    if (type != kRadioSetupUnchanged) {
        if (detail_RadioSetupV1::UsesBandBlock(params.sweepType) &&
            (context.bandIndex < 0 || size_t(context.bandIndex) >= params.bands.size())) {
            errors.push_back(BuilderMessage("Invalid Band Index: ", context.bandIndex, " passed.", kWhere));
            return;
        }
        RZCCommonParams common;
        bool timer = true;
        if (!detail_RadioSetupV1::ChooseCommon(context, params, common, timer)) {
            errors.push_back(BuilderMessage("No Tx sweep parameters for sweep type ", params.sweepType, ".", kWhere));
            return;
        }
        if (common.Meas_Seg_Duration_us == 0) {
            errors.push_back(BuilderMessage("Invalid Meas_Seg_Duration_us: 0 passed.", kWhere));
            return;
        }
        if (paths.size() > Blk::kMaxEntriesV1) {
            errors.push_back(BuilderMessage("Too many radio configuration entries: ", paths.size(), " (at most ",
                                            Blk::kMaxEntriesV1, ").", kWhere));
            return;
        }
        RadioSetupLengths len;
        ComputeRadioSetupSegmentLengths(context.technology, common, type, len, params, context.bandwidthList.size());
        buildList[0] = len.buildUs;
        execList[0] = len.executeUs;
        uint16_t nb = len.buildSteps;
        uint16_t nx = len.executeSteps;

        const int32_t segmentNumber = context.AdvanceSegmentNumber();

        CalSeqSegment build;
        CalSeqSegment_Init(&build);
        CalSeqSegmentHeader_Init(build);
        CRZCSegmentHandler::AllocMemoryRadioSetupBldSeq(build);

        SplitSegmentDurations(common.Meas_Seg_Duration_us, buildList, execList);
        const bool polling = common.radioSetupPolling == 1 && context.pollingAllowed == 1 && type == 0 && timer;
        if (polling) {
            buildList.resize(1);
            execList.resize(1);
            nb = uint16_t(buildList[0] / common.Meas_Seg_Duration_us);
            nx = uint16_t(execList[0] / common.Meas_Seg_Duration_us);
        }

        build.bytes[kSegContent] = 1;
        build.Set<uint16_t>(kSegDuration, uint16_t(buildList[0]));
        build.Set<uint32_t>(kSegBuildHeader, kHeader);
        build.Set<uint16_t>(kSegBuildCode, kActivityCode);
        build.Set<int32_t>(kSegBuildId, segmentNumber);
        build.bytes[kSegBuildParallel] = 0;
        ftm_cal_seq_bld_radio_setup_params& block = *build.radioSetup;
        block.bytes[Blk::kFormat] = 1;
        block.bytes[Blk::kType] = uint8_t(type);
        const uint16_t technology = uint16_t(context.technology);
        std::memcpy(block.bytes.data() + Blk::kTechnology, &technology, sizeof(technology));
        block.bytes[Blk::kOperation] = 0;
        block.bytes[Blk::kEntryCount] = uint8_t(paths.size());

        std::ostringstream log;
        log << std::string(50, '=') << "\n"
            << "Radio Setup parameters : " << "\n"
            << "Technology: " << context.technology << " RS Type: " << type << "\n"
            << " Number of Paths: " << paths.size() << "\n";
        const bool limitRb = params.sweepType == 2001 && params.currentTx != nullptr && params.currentTx->limitRbFields == 1 &&
                             context.technology == detail_RadioSetupV1::kLte && common.Tx_Rx_BW_Type.size() > 1;
        for (size_t i = 0; i < paths.size(); ++i) {
            uint8_t* e = block.bytes.data() + Blk::kEntries + i * Blk::kEntrySizeV1;
            FillRadioConfigEntryV1(e, context, paths[i], common);
            if (limitRb && i >= 3) {
                e[87] = 0;
                e[88] = 0;
            }
            if (paths[i].direction == 0)
                antenna = paths[i].antennaNumber;
            detail_RadioSetupV1::Put<uint16_t>(e, 200, paths[i].auxValue);
            log << " Signal Path: " << paths[i].signalPath << "\n"
                << " RFM Dev: " << paths[i].rfmDevice << "\n"
                << " Antenna Path: " << paths[i].antennaPath << "\n"
                << " PLL Id: " << paths[i].pllId << "\n";
            if (context.frequencyMode != 0) {
                uint32_t frequency = 0;
                std::memcpy(&frequency, e + 6, sizeof(frequency));
                log << " Frequency: " << frequency << "\n";
            } else {
                log << " Channel: " << context.channel << "\n";
            }
        }
        if (paths.size() == 9) {
            uint8_t& rb = block.bytes[Blk::kEntries + 8 * Blk::kEntrySizeV1 + 87];
            if (rb == 100)
                rb = 99;
        }
        log << std::string(50, '=') << "\n";
        BuilderDebug(log.str());

        if (context.frequencyMode != 0) {
            int channel = 0;
            if (!StepFrequencyToChannel(context, channel)) {
                errors.push_back(BuilderMessage("Invalid frequency ", context.frequencyKHz, ". ", kWhere, 207));
                return;
            }
            context.channel = channel;
        }

        const bool coverSteps = !(position != 0 && context.technology == detail_RadioSetupV1::kGsm);
        TesterStepRecord step;
        ESC_InitSegmentTiming(step, context.channel, 25.0, double(len.stepUs), -115.0, context.rfMode,
                              context.bandwidthType, context.bandwidthType, 0, 0, antenna);
        sw.AppendSegment(build);
        if (coverSteps)
            sw.testerSteps.insert(sw.testerSteps.end(), nb, step);
        if (polling)
            AppendRadioSetupPollingSegment(context, sw, uint32_t(common.Radio_Setup_Polling_Timeout_us),
                                           common.Radio_Setup_Polling_Interval_us, true);
        else
            AppendFillerSegments(sw, buildList);

        CalSeqSegment exec;
        CalSeqSegment_Init(&exec);
        CalSeqSegmentHeader_Init(exec);
        CRZCSegmentHandler::AllocMemoryRadioSetupBldSeq(exec);
        exec.bytes[kSegContent] = 1;
        exec.Set<uint16_t>(kSegDuration, uint16_t(execList[0]));
        exec.Set<uint32_t>(kSegExecHeader, kHeader);
        exec.Set<uint16_t>(kSegExecCode, kActivityCode);
        exec.Set<int32_t>(kSegExecId, segmentNumber);
        exec.Set<uint16_t>(kSegExecParallel, 256);
        sw.AppendSegment(exec);

        step.stepId = -1;
        if (coverSteps)
            sw.testerSteps.insert(sw.testerSteps.end(), nx, step);
        if (polling)
            AppendRadioSetupPollingSegment(context, sw, uint32_t(common.Radio_Setup_Polling_Timeout_us),
                                           common.Radio_Setup_Polling_Interval_us, false);
        else
            AppendFillerSegments(sw, execList);

        context.segmentNumber += 1;
    }
    SaveSweepContext(context);
}
