#include "sweep/CSequenceBuilderRxGain.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "sweep/BuilderMessage.h"
#include "sweep/BuilderShared.h"
#include "sweep/CRZCSegmentHandler.h"

namespace detail_CSequenceBuilderRxGain {

constexpr const char* kWhere = "CSequenceBuilderRxGain::AppendSegments";

template <typename T>
void Put(ftm_seq_cal_bld_rxgain_parameters& b, size_t offset, T value)
{
    std::memcpy(b.bytes + offset, &value, sizeof(T));
}

void SetBuildSlot(CalSeqSegment& s, int32_t id, uint8_t parallel)
{
    using namespace SweepSlot;
    s.Set<uint32_t>(kSegBuildHeader, kHeader);
    s.Set<uint16_t>(kSegBuildCode, 2);
    s.Set<int32_t>(kSegBuildId, id);
    s.bytes[kSegBuildParallel] = parallel;
}

void SetExecSlot(CalSeqSegment& s, int32_t id, uint8_t parallel)
{
    using namespace SweepSlot;
    s.Set<uint32_t>(kSegExecHeader, kHeader);
    s.Set<uint16_t>(kSegExecCode, 2);
    s.Set<int32_t>(kSegExecId, id);
    s.bytes[kSegExecParallel] = parallel;
}

// A measuring step whose duration field holds the microsecond count itself.
void MakeMeasuringStep(TesterStepRecord& t, const SweepContext& c, int32_t cwOffset, uint16_t measUs, double dl)
{
    t.execute = 1;
    t.rfMode = c.rfMode;
    t.channel = c.channel;
    t.cwOffsetKHz = cwOffset;
    t.durationMs = double(measUs);
    t.downlinkDbm = dl;
    t.expectedUplinkDbm = 10.0;
}

struct SelectedPath {
    const RadioPathEntryV1* entry;
    const RZCRxGainParams* limits;  // the path's own section or the band's default
};

} // namespace detail_CSequenceBuilderRxGain

int16_t RxAGCFromDLPower(int32_t technology, double dbm)
{
    double v;
    if (technology == 0)
        v = (dbm + 115.0) * 10.0 - 512.0;
    else if (technology == 10 || technology == 18)
        v = dbm * 10.0;
    else
        v = (dbm + 106.0) * 10.0 - 512.0;
    return int16_t(int32_t(std::trunc(v)));
}

double DLPowerFromRxAGC(int32_t technology, int32_t agc)
{
    if (technology == 0)
        return -115.0 + (512.0 + agc) * 102.3 / 1023.0;
    if (technology == 10 || technology == 18)
        return agc * 102.3 / 1023.0;
    return -106.0 + (512.0 + agc) * 102.3 / 1023.0;
}

const RZCRxGainParams* FindRxGainOverride(const std::map<RZCPathKey, RZCRxGainParams>& overrides, int32_t signalPath,
                                          uint16_t rfmDevice, uint16_t antennaPath, uint16_t pllId)
{
    for (const auto& [k, v] : overrides) {
        if (k.signalPath == signalPath && k.rfmDevice == rfmDevice && k.antennaPath == antennaPath &&
            (k.pllId == pllId || k.pllId == 0xFFFF || pllId == 0xFFFF))
            return &v;
    }
    return nullptr;
}

bool CSequenceBuilderRxGain::ValidateRxGainParams(const RZCRxGainParams& p, std::vector<std::string>& errors)
{
    bool ok = true;
    const size_t n = p.Gain_States.size();
    if (p.DL_Powers.size() != n || p.Gain_Limit_Max.size() != n || p.Gain_Limit_Min.size() != n) {
        errors.push_back(BuilderMessage("Size Mismatch. Please ensure parameters should have the same length: ", "\n",
                                        "Gain_States Current length: ", p.Gain_States.size(), "\n",
                                        "DL_Powers Current length: ", p.DL_Powers.size(), "\n",
                                        "Gain_Limit_Max Current length: ", p.Gain_Limit_Max.size(), "\n",
                                        "Gain_Limit_Min Current length: ", p.Gain_Limit_Min.size(), "\n"));
        ok = false;
    }
    if (p.Num_Gain_States_Per_Segment == 0) {
        errors.push_back(BuilderMessage("Number of Gain States to measure cannot be Zero: ", "\n"));
        ok = false;
    }
    return ok;
}

std::vector<std::vector<size_t>> CSequenceBuilderRxGain::GroupGainStates(const std::vector<int32_t>& dl, size_t perGroup)
{
    std::vector<std::vector<size_t>> groups;
    if (dl.empty())
        return groups;
    std::vector<size_t> current{0};
    for (size_t j = 1; j < dl.size(); ++j) {
        if (current.size() < perGroup && dl[j] == dl[j - 1]) {
            current.push_back(j);
        } else {
            groups.push_back(current);
            current = {j};
        }
    }
    groups.push_back(current);
    return groups;
}

void CSequenceBuilderRxGain::AppendSquenceActivities(SweepContext& context, ESCSweepParams& params, sweep& sw,
                                                     ESCSweepInfo& /*info*/, std::vector<std::string>& errors)
{
    AppendSegments(context, params, sw, errors);
}

void CSequenceBuilderRxGain::AppendSegments(SweepContext& context, ESCSweepParams& params, sweep& sw,
                                            std::vector<std::string>& errors)
{
    using namespace detail_CSequenceBuilderRxGain;
    using namespace SweepSlot;
    namespace B = RxGainBlock;
    if (context.bandIndex < 0 || size_t(context.bandIndex) >= params.bands.size()) {
        errors.push_back(BuilderMessage("Invalid Band Index: ", context.bandIndex, " passed.", kWhere));
        return;
    }
    const RZCSweepParamBlock& band = params.bands[size_t(context.bandIndex)];
    const RZCRxCommonOptions& o = params.rxOptions;
    const RZCCommonParams& c = band.common;
    const bool parallel = o.Enable_Sweep_Mode && band.rxOptions.Enable_Parallel_Bld_Exe;
    const bool split = o.Enable_Sweep_Mode && !o.Enable_Parallel_Bld_Exe && c.Bld_Seg_Duration_us != 0 &&
                       c.Bld_Seg_Duration_us < int32_t(c.Meas_Seg_Duration_us);
    const RZCRxGainParams& d = band.rxGain;
    if (!ValidateRxGainParams(d, errors))
        return;

    auto rx = context.pathMap.find(1);
    if (rx == context.pathMap.end())
        return;
    std::vector<SelectedPath> paths;
    for (const RadioPathEntryV1& e : rx->second)
        if (e.selected == 1)
            paths.push_back(SelectedPath{&e, FindRxGainOverride(band.rxGainByPath, e.signalPath, e.rfmDevice, e.antennaPath, e.pllId)});
    if (paths.empty())
        return;
    if (!band.rxGainByPath.empty() && paths.front().limits != nullptr) {
        const RZCRxGainParams& own = *paths.front().limits;
        const std::vector<int32_t>& list = context.frequencyMode != 0 ? own.Frequency_List : own.Channel_List;
        const int32_t value = context.frequencyMode != 0 ? context.frequencyKHz : context.channel;
        if (std::find(list.begin(), list.end(), value) == list.end())
            return;
    }
    const std::vector<std::vector<size_t>> groups = GroupGainStates(d.DL_Powers, d.Num_Gain_States_Per_Segment);
    // The block holds 8 gain states per group and 4 devices.
    if (paths.size() > B::kMaxDevices) {
        errors.push_back(BuilderMessage("Too many selected receive paths: ", paths.size(), " (at most ", B::kMaxDevices,
                                        ").", kWhere));
        return;
    }
    for (const std::vector<size_t>& g : groups) {
        if (g.size() > B::kMaxGainStates) {
            errors.push_back(BuilderMessage("Too many gain states in one segment: ", g.size(), " (at most ",
                                            B::kMaxGainStates, ").", kWhere));
            return;
        }
    }
    for (SelectedPath& p : paths) {
        if (p.limits == nullptr)
            p.limits = &d;
        if (p.limits->Gain_Limit_Max.size() < d.Gain_States.size() || p.limits->Gain_Limit_Min.size() < d.Gain_States.size()) {
            errors.push_back(BuilderMessage("Gain limits of signal path ", p.entry->signalPath,
                                            " are shorter than Gain_States.", kWhere));
            return;
        }
    }

    context.AdvanceSegmentNumber();
    const int32_t cwOffset = c.DL_WaveformType != 0 ? 0 : c.DL_CW_Offset_KHz;
    const uint16_t meas = c.Meas_Seg_Duration_us;
    const uint16_t bld = uint16_t(c.Bld_Seg_Duration_us);

    auto fill = [&](ftm_seq_cal_bld_rxgain_parameters& b, const std::vector<size_t>& g) {
        std::memset(b.bytes, 0, sizeof(b.bytes));
        b.bytes[B::kVersion] = 2;
        b.bytes[B::kWaveform] = c.DL_WaveformType;
        Put<uint16_t>(b, B::kAgcSettling, d.AGC_Settling_Time);
        Put<uint16_t>(b, B::kAccumulation, d.Accumulation_Time);
        b.bytes[B::kGainStateCount] = uint8_t(g.size());
        for (size_t k = 0; k < g.size(); ++k) {
            b.bytes[B::kGainStates + 3 * k] = uint8_t(d.Gain_States[g[k]]);
            Put<int16_t>(b, B::kGainStateEntry + 3 * k, RxAGCFromDLPower(context.technology, d.DL_Powers[g[k]]));
        }
        b.bytes[B::kDeviceCount] = uint8_t(paths.size());
        for (size_t m = 0; m < paths.size(); ++m) {
            const size_t at = B::kDevices + B::kDevice * m;
            const RadioPathEntryV1& e = *paths[m].entry;
            Put<uint16_t>(b, at + B::Device::kRfmDevice, e.rfmDevice);
            Put<uint16_t>(b, at + B::Device::kSignalPath, uint16_t(uint32_t(e.signalPath) & 0xFFFF));
            Put<uint16_t>(b, at + B::Device::kAntennaPath, e.antennaPath);
            Put<uint16_t>(b, at + B::Device::kPllId, e.pllId);
            for (size_t k = 0; k < g.size(); ++k) {
                Put<int16_t>(b, at + B::Device::kLimits + 4 * k, int16_t(paths[m].limits->Gain_Limit_Max[g[k]]));
                Put<int16_t>(b, at + B::Device::kLimits + 4 * k + 2, int16_t(paths[m].limits->Gain_Limit_Min[g[k]]));
            }
        }
    };

    for (const std::vector<size_t>& g : groups) {
        const double dl = d.DL_Powers[g.front()];
        if (!parallel) {
            CalSeqSegment& build = AppendInitialisedSegment(sw);
            sw.testerSteps.emplace_back();
            sw.testerSteps.back().segmentIndex = int32_t(sw.segments.size() - 1);
            CRZCSegmentHandler::AllocMemoryRxGainCalBldSeq(build);
            ESC_InitSegmentTiming(sw.testerSteps.back(), context.channel, 10.0, meas, dl, context.rfMode, c.bandwidthType,
                                  c.bandwidthType, 0, cwOffset, -1);
            build.bytes[kSegContent] = 1;
            build.Set<uint16_t>(kSegDuration, split ? bld : meas);
            build.Set<uint16_t>(16, 1);
            SetBuildSlot(build, context.segmentNumber, 0);
            fill(*build.rxGainBuild, g);

            CalSeqSegment& exec = AppendInitialisedSegment(sw);
            if (!split)
                sw.testerSteps.emplace_back();
            sw.testerSteps.back().segmentIndex = int32_t(sw.segments.size() - 1);
            ESC_InitSegmentTiming(sw.testerSteps.back(), context.channel, 10.0, meas, dl, context.rfMode, c.bandwidthType,
                                  c.bandwidthType, 1, cwOffset, -1);
            exec.bytes[kSegContent] = 1;
            exec.Set<uint16_t>(kSegDuration, split ? uint16_t(meas - bld) : meas);
            exec.Set<uint16_t>(16, 256);
            SetExecSlot(exec, context.segmentNumber, 0);
            context.segmentNumber += 1;
            continue;
        }
        // Parallel layout: the build rides on the segment at the end of the sweep.
        if (sw.segments.empty())
            AppendInitialisedSegment(sw);
        if (sw.testerSteps.empty())
            sw.testerSteps.emplace_back();
        const double uplink = sw.testerSteps.back().expectedUplinkDbm;
        sw.testerSteps.back().segmentIndex = int32_t(sw.segments.size() - 1);
        if (!IsBuildSlotFree(sw.segments.back())) {
            AppendInitialisedSegment(sw);
            TesterStepRecord t;
            t.execute = 0;
            t.expectedUplinkDbm = uplink;
            if (o.Enable_Rx_Trigger_Cal)
                MakeMeasuringStep(t, context, cwOffset, meas, dl);
            sw.testerSteps.push_back(t);
        }
        CalSeqSegment& last = sw.segments.back();
        CRZCSegmentHandler::AllocMemoryRxGainCalBldSeq(last);
        if (sw.testerSteps.back().rfMode == 255)
            ESC_InitSegmentTiming(sw.testerSteps.back(), context.channel, 10.0, meas, dl, context.rfMode, c.bandwidthType,
                                  c.bandwidthType, 0, cwOffset, -1);
        last.bytes[kSegContent] = 1;
        last.Set<uint16_t>(kSegDuration, meas);
        last.Set<uint16_t>(16, 1);
        SetBuildSlot(last, context.segmentNumber, 0);
        fill(*last.rxGainBuild, g);
        if (!IsExecSlotFree(sw.segments.back())) {
            AppendInitialisedSegment(sw);
            sw.testerSteps.emplace_back();
        }
        CalSeqSegment& ex = sw.segments.back();
        ex.bytes[kSegContent] = 1;
        ex.Set<uint16_t>(kSegDuration, meas);
        ex.Set<uint16_t>(16, 256);
        SetExecSlot(ex, context.segmentNumber, 1);
        TesterStepRecord& t = sw.testerSteps.back();
        MakeMeasuringStep(t, context, cwOffset, meas, dl);
        t.segmentIndex = int32_t(sw.segments.size() - 1);
        context.segmentNumber += 1;
    }
}
