// Rx results of a device-split XPT frequency-compensation sweep that
// measured its second device pair only on the reference channel: the
// device block is copied for every channel of the sweep, and the copies'
// Rx results come from the first unsplit frequency-compensation sweep of
// the run, corrected by the differences measured on the reference channel.
//
// The delta table is keyed device x 32 + step (8 devices, 32 steps); steps
// that were not computed read as 0.
#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "logging/CTimeProfiler.h"
#include "sweep/handler/CESCMeasHandler.h"
#include "sweep/handler/HandlerShared.h"

namespace detail_CESCMeasHandlerRxFromRefFComp {

constexpr int32_t kSteps = 32;
constexpr int32_t kComputedSteps = 8;

uint32_t ChannelOf(const ESCSweepRecord& r) { return r.U32(EscRec::kChannels); }

bool IsResult(const ESCSweepRecord& r)
{
    return r.U8(EscRec::kResultsValid) != 0 && r.U8(EscRec::kExpectResults) != 0;
}

uint16_t RxResult(const ESCSweepRecord& r, unsigned device) { return r.U16(EscRec::RxOffset(device, 0)); }

int32_t DeltaAt(const std::map<int32_t, int32_t>& deltas, unsigned device, int32_t step)
{
    if (step >= kSteps)
        return 0;
    const auto it = deltas.find(int32_t(device) * kSteps + step);
    return it != deltas.end() ? it->second : 0;
}

} // namespace detail_CESCMeasHandlerRxFromRefFComp

void CESCMeasHandler::Rx_Offsets_From_Reference_FComp_Sweep(CESCParams& params, uint16_t index)
{
    CTimeProfiler::CTimestamp ts("CESCMeasHandler::Rx_Offsets_From_Reference_FComp_Sweep",
                                 esc_handler::kProfileCategory);
    esc_handler::CheckIndex(params, index);
    size_t refIndex = 0;
    while (refIndex < params.sweeps.size() &&
           !((params.sweeps[refIndex].sweepNumber == 8 || params.sweeps[refIndex].sweepNumber == 11) &&
             refIndex < params.sweepInfos.size() && params.sweepInfos[refIndex].DeviceSplitFlag == 0))
        ++refIndex;
    if (refIndex >= params.sweeps.size())
        Fail("No unsplit XPT frequency-compensation sweep precedes sweep " + std::to_string(index) +
             " to take its Rx results from. CESCMeasHandler::Rx_Offsets_From_Reference_FComp_Sweep");

    const auto& records = params.sweeps[index].records;
    uint16_t start = 0;
    for (size_t k = 0; k + 1 < records.size() && k <= 0xFFFFu; ++k)
        if (records[k].U8(EscRec::kMasterDevice) == 2) {
            start = uint16_t(k);
            break;
        }
    std::map<int32_t, int32_t> deltas;
    Replicate_Records_For_Channels(params, index, start);
    Rx_Offset_Deltas_Compute(params, index, uint16_t(refIndex), deltas);
    Rx_Offset_Deltas_Apply(params, index, uint16_t(refIndex), start, deltas);
}

void CESCMeasHandler::Replicate_Records_For_Channels(CESCParams& params, uint16_t index, uint16_t start)
{
    esc_handler::CheckIndex(params, index);
    sweep& s = params.sweeps[index];
    const ESCSweepInfo& info = params.sweepInfos[index];
    auto& records = s.records;
    auto& segments = s.testerSteps;
    if (records.empty())
        return;
    if (segments.size() != records.size())
        Fail("Sweep " + std::to_string(index) + " has " + std::to_string(records.size()) + " records but " +
             std::to_string(segments.size()) + " tester segments. CESCMeasHandler::Replicate_Records_For_Channels");
    const size_t last = records.size() - 1;
    const size_t first = std::min<size_t>(start, last);
    const size_t count = last - first;
    const std::vector<ESCSweepRecord> block(records.begin() + std::ptrdiff_t(first),
                                            records.begin() + std::ptrdiff_t(last));
    const std::vector<ESCSegmentTiming> blockSegments(segments.begin() + std::ptrdiff_t(first),
                                                      segments.begin() + std::ptrdiff_t(last));
    const std::vector<uint32_t>& channels = info.groups.TxFComp.TxChannelList;
    const uint32_t reference = info.groups.RxFComp.RefChannel;

    // Channels keep all 32 bits (uplink channels above 65535 exist).
    auto setChannel = [&](size_t from, uint32_t channel) {
        for (size_t k = from; k < from + count; ++k) {
            records[k].Set<uint32_t>(EscRec::kChannels, channel);
            segments[k].channel = int32_t(channel);
        }
    };
    size_t before = first;  // where the copies for channels before the reference go
    bool afterReference = false;
    for (uint32_t channel : channels) {
        if (channel == reference && !afterReference) {
            afterReference = true;
            continue;
        }
        if (!afterReference) {
            records.insert(records.begin() + std::ptrdiff_t(before), block.begin(), block.end());
            segments.insert(segments.begin() + std::ptrdiff_t(before), blockSegments.begin(), blockSegments.end());
            setChannel(before, channel);
            before += count;
        } else {
            // A copy of the block just before the last record, behind it.
            const size_t end = records.size() - 1;
            const std::vector<ESCSweepRecord> previous(records.begin() + std::ptrdiff_t(end - count),
                                                       records.begin() + std::ptrdiff_t(end));
            const std::vector<ESCSegmentTiming> previousSegments(segments.begin() + std::ptrdiff_t(end - count),
                                                                 segments.begin() + std::ptrdiff_t(end));
            records.insert(records.begin() + std::ptrdiff_t(end), previous.begin(), previous.end());
            segments.insert(segments.begin() + std::ptrdiff_t(end), previousSegments.begin(), previousSegments.end());
            setChannel(end, channel);
        }
    }
    if (!channels.empty()) {
        records.back().Set<uint32_t>(EscRec::kChannels, channels.back());
        segments.back().channel = int32_t(channels.back());
    }
}

void CESCMeasHandler::Rx_Offset_Deltas_Compute(CESCParams& params, uint16_t index, uint16_t refIndex,
                                               std::map<int32_t, int32_t>& deltas)
{
    using namespace detail_CESCMeasHandlerRxFromRefFComp;
    esc_handler::CheckIndex(params, index);
    esc_handler::CheckIndex(params, refIndex);
    const auto& mine = params.sweeps[index].records;
    const auto& ref = params.sweeps[refIndex].records;
    const uint32_t reference = params.sweepInfos[index].groups.RxFComp.RefChannel;
    auto onReference = [&](const ESCSweepRecord& r) { return ChannelOf(r) == reference && IsResult(r); };

    size_t q = 0;
    size_t p = 0;
    while (q < ref.size() && p < mine.size()) {
        const bool atQ = onReference(ref[q]);
        const bool atP = onReference(mine[p]);
        if (atQ && atP)
            break;
        if (!atQ)
            ++q;
        if (!atP)
            ++p;
    }
    for (int32_t step = 0; step < kComputedSteps && q < ref.size() && p < mine.size(); ++step, ++q, ++p) {
        const ESCSweepRecord& r = ref[q];
        const ESCSweepRecord& m = mine[p];
        if (r.U8(EscRec::kExpectResults) == 0 || m.U8(EscRec::kExpectResults) == 0)
            break;
        const unsigned d = m.U8(EscRec::kMasterDevice);
        const unsigned e = m.U8(EscRec::kSlaveDevice);
        if (d > 7 || e > 7)
            Fail("Record " + std::to_string(p) + " of sweep " + std::to_string(index) + " names device " +
                 std::to_string(std::max(d, e)) + "; Rx devices are 0 to 7. CESCMeasHandler::Rx_Offset_Deltas_Compute");
        deltas[int32_t(d) * kSteps + step] = int32_t(RxResult(r, 0)) - int32_t(RxResult(m, d));
        deltas[int32_t(e) * kSteps + step] = int32_t(RxResult(r, 1)) - int32_t(RxResult(m, e));
    }
}

uint16_t CESCMeasHandler::Rx_Offset_Deltas_Apply(CESCParams& params, uint16_t index, uint16_t refIndex,
                                                 uint16_t start, const std::map<int32_t, int32_t>& deltas)
{
    using namespace detail_CESCMeasHandlerRxFromRefFComp;
    esc_handler::CheckIndex(params, index);
    esc_handler::CheckIndex(params, refIndex);
    auto& mine = params.sweeps[index].records;
    const std::vector<ESCSweepRecord> ref = params.sweeps[refIndex].records;  // may be this sweep's own list
    size_t p = start;
    size_t q = 0;
    int32_t c = 0;
    while (p < mine.size() && q < ref.size()) {
        const uint32_t channelP = ChannelOf(mine[p]);
        const uint32_t channelQ = ChannelOf(ref[q]);
        if (channelP != channelQ) {
            if (channelQ < channelP)
                ++q;
            else
                ++p;
            c = 0;
        } else if (!IsResult(ref[q])) {
            ++q;
            if (!IsResult(mine[p]))
                ++p;
            c = 0;
        } else if (IsResult(mine[p])) {
            ESCSweepRecord& m = mine[p];
            const unsigned d = m.U8(EscRec::kMasterDevice);
            const unsigned e = m.U8(EscRec::kSlaveDevice);
            if (d > 7 || e > 7)
                Fail("Record " + std::to_string(p) + " of sweep " + std::to_string(index) + " names device " +
                     std::to_string(std::max(d, e)) +
                     "; Rx devices are 0 to 7. CESCMeasHandler::Rx_Offset_Deltas_Apply");
            m.Set<uint16_t>(EscRec::RxOffset(d, 0), uint16_t(RxResult(ref[q], 0) - DeltaAt(deltas, d, c)));
            m.Set<uint16_t>(EscRec::RxOffset(e, 0), uint16_t(RxResult(ref[q], 1) - DeltaAt(deltas, e, c)));
            ++p;
            ++q;
            ++c;
        } else {
            ++p;
            c = 0;
        }
    }
    return uint16_t(std::min<size_t>(p, 0xFFFFu));
}
