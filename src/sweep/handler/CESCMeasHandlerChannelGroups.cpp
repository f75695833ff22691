// Channel-group steps of the carrier-aggregation sweeps the handler builds
// itself: the first group stretched over the retune wait, the PCell Tx
// measurement record, every group cut to the size of the last one and the
// first group's levels taken from a later group. The group arithmetic is the
// APT frequency-compensation agents' own.
#include <algorithm>
#include <cmath>
#include <string>

#include "phonelib/band/CBandHelper.h"
#include "sweep/ESCRecordSetters.h"
#include "sweep/agents/CESCSweepAgentAPTFreqComp.h"
#include "sweep/handler/CESCMeasHandler.h"
#include "sweep/handler/HandlerShared.h"
#include "logging/CTimeProfiler.h"

namespace detail_CESCMeasHandlerChannelGroups {

using esc_handler::kProfileCategory;

uint16_t ActionBits(const ESCSweepRecord& r) { return uint16_t(r.U64(EscRec::kOpcode) & 0xFFFFu); }
bool IsConfigRecord(const ESCSweepRecord& r) { return ActionBits(r) == 0x100; }
uint32_t ChannelOf(const ESCSweepRecord& r) { return r.U32(EscRec::kChannels); }

// The RF mode of an LTE uplink channel's band.
int32_t LteRfMode(uint32_t channel)
{
    return int32_t(CBandHelper::NVModeToRFMode(CBandHelper::LTEULChannelToBand(channel)));
}

} // namespace detail_CESCMeasHandlerChannelGroups

void CESCMeasHandler::Arrange_Channel_Group_Sweep(int32_t technology, sweep& entry, ESCSweepInfo& info,
                                                  CESCParams& params, uint16_t index)
{
    namespace dg = detail_CESCMeasHandlerChannelGroups;
    CTimeProfiler::CTimestamp ts("CESCMeasHandler::Arrange_Channel_Group_Sweep", dg::kProfileCategory);
    RecordList& records = entry.records;
    SegmentList& segments = entry.testerSteps;
    if (records.empty() || segments.empty()) {
        WriteDebug("Arrange_Channel_Group_Sweep: sweep " + std::to_string(index) + " has no records.");
        return;
    }
    const uint16_t first = uint16_t(uint32_t(segments.front().durationMs * 1000.0));
    records.front().Set<uint16_t>(EscRec::kInterval, first);
    uint16_t pad = 0;
    if (first == 0) {
        WriteDebug("Arrange_Channel_Group_Sweep: segment length 0, no wait records for sweep " +
                   std::to_string(index) + ".");
    } else {
        const uint64_t quotient = (uint64_t(info.RetuneWaitTime) + first - 1) / first;
        pad = quotient < 2 ? 0 : uint16_t(std::min<uint64_t>(quotient - 1, 0xFFFF));
    }
    if (pad > 0) {
        RecordPos p = records.begin();
        SegmentPos g = segments.begin();
        Insert_NoOp_Records_With_TE_Segments(records, p, segments, g, pad);
    }

    // The group's first record (moved on by a group taken in front of it)
    // and its wait records: the PCell measurement record goes after them.
    size_t groupStart = 0;
    const uint16_t type = entry.sweepNumber;
    if (type == 8 || type == 11) {
        Compact_NoOp_Runs(entry, info.SetupWaitTime);
        const size_t before = records.size();
        if (index == 0 || size_t(index) > params.sweeps.size())
            WriteDebug("Take_Last_Group_From_Previous_Sweep: sweep " + std::to_string(index) +
                       " has no previous sweep; nothing taken.");
        else
            Take_Last_Group_From_Previous_Sweep(technology, entry, params.sweeps[index - 1u]);
        groupStart = records.size() - before;
    }
    size_t at = std::min(groupStart + 1, records.size());
    while (at < records.size() && at < segments.size() && records[at].U8(EscRec::kNoOpSegment) == 1 &&
           at - groupStart <= pad)
        ++at;
    at = std::min(at, segments.size());
    {
        RecordPos p = records.begin() + std::ptrdiff_t(at);
        SegmentPos g = segments.begin() + std::ptrdiff_t(at);
        AppendClosingRecord(records, p, segments, g, info);
        Set_Tx_Meas_Record(*(p - 1), *(g - 1), info);
    }

    size_t position = 0;
    size_t segmentPosition = 0;
    Trim_First_Channel_Group(entry, position, segmentPosition);
    const uint32_t k = CESCSweepAgentAPTFreqComp::RecordsInLastGroup(entry);
    if (k >= records.size())
        Fail("The number of segments for 1 Channel cannot be bigger than the sweep size");
    if (DeviceSwitchInSweep() == 0) {
        position = k;
        segmentPosition = std::min<size_t>(k, segments.size());
        Trim_First_Channel_Group(entry, position, segmentPosition);
    }
    records.front().Set<uint16_t>(EscRec::kInterval, uint16_t(std::min<uint32_t>(info.SetupWaitTime, 60000)));
    CESCSweepAgentAPTFreqComp::CopyGroupLevels(uint32_t(technology), entry, k, segmentPosition);
    info.ueActionByAgent = 0;
    std::fill(info.RxDeviceList.begin(), info.RxDeviceList.end(), uint16_t(255));
}

void CESCMeasHandler::Compact_NoOp_Runs(sweep& entry, uint32_t wait)
{
    namespace dg = detail_CESCMeasHandlerChannelGroups;
    RecordList& records = entry.records;
    SegmentList& segments = entry.testerSteps;
    auto erase = [&](size_t from, size_t to) {
        records.erase(records.begin() + std::ptrdiff_t(from), records.begin() + std::ptrdiff_t(to));
        const size_t gFrom = std::min(from, segments.size());
        const size_t gTo = std::min(to, segments.size());
        segments.erase(segments.begin() + std::ptrdiff_t(gFrom), segments.begin() + std::ptrdiff_t(gTo));
    };
    size_t shortest = 60000;
    size_t k = 0;
    while (k < records.size()) {
        if (dg::ActionBits(records[k]) != 0) {
            ++k;
            continue;
        }
        size_t end = k;
        while (end < records.size() && dg::ActionBits(records[end]) == 0)
            ++end;
        if (end == records.size())
            break;  // a run up to the end stays and is not counted
        const uint16_t next = dg::ActionBits(records[end]);
        if (next == 0x100 || next == 0x200) {
            erase(k, end);
            ++k;  // past the record that ended the run
        } else {
            shortest = std::min(shortest, end - k);
            k = end + 1;
        }
    }
    if (wait <= 60000 || shortest <= 2)
        return;
    for (size_t j = 1; j < records.size(); ++j) {
        const uint16_t bits = dg::ActionBits(records[j]);
        if ((bits == 0x4220 || bits == 0x4020) && j > shortest) {
            if (j > shortest + 1)
                erase(shortest + 1, j);
            return;
        }
    }
}

void CESCMeasHandler::Trim_First_Channel_Group(sweep& entry, size_t& position, size_t& segmentPosition)
{
    const uint32_t k = CESCSweepAgentAPTFreqComp::RecordsInLastGroup(entry);
    const CESCSweepAgentAPTFreqComp::ChannelGroupTrim trim =
        CESCSweepAgentAPTFreqComp::TrimChannelGroup(entry, position, segmentPosition, k);
    if (!trim.atConfig) {
        WriteDebug("First segment in sweep not config segment.");
        return;
    }
    if (trim.nextFound) {
        position = 0;
        segmentPosition = 0;
    }
}

void CESCMeasHandler::Take_Last_Group_From_Previous_Sweep(int32_t technology, sweep& entry, sweep& previous)
{
    namespace dg = detail_CESCMeasHandlerChannelGroups;
    RecordList& records = entry.records;
    SegmentList& segments = entry.testerSteps;
    const size_t k = CESCSweepAgentAPTFreqComp::RecordsInLastGroup(entry);
    const size_t prevCount = std::min(previous.records.size(), previous.testerSteps.size());
    if (k == 0 || prevCount < k || records.size() < k || segments.size() < k) {
        WriteDebug("Take_Last_Group_From_Previous_Sweep: the previous sweep (" + std::to_string(prevCount) +
                   " records) or this sweep (" + std::to_string(records.size()) +
                   " records) is shorter than the group of " + std::to_string(k) + "; nothing taken.");
        return;
    }
    for (size_t j = prevCount - 1; j > 0; --j) {
        ESCSweepRecord& r = previous.records[j];
        r.Set<uint8_t>(EscRec::kTxMeasMask, 0);
        if (technology == 10)
            previous.testerSteps[j].rfMode = dg::LteRfMode(dg::ChannelOf(r));
        if (!dg::IsConfigRecord(r))
            continue;
        const size_t end = std::min(j + k, prevCount);
        records.insert(records.begin(), previous.records.begin() + std::ptrdiff_t(j),
                       previous.records.begin() + std::ptrdiff_t(end));
        segments.insert(segments.begin(), previous.testerSteps.begin() + std::ptrdiff_t(j),
                        previous.testerSteps.begin() + std::ptrdiff_t(end));
        previous.records.erase(previous.records.begin() + std::ptrdiff_t(j), previous.records.end());
        previous.testerSteps.erase(previous.testerSteps.begin() + std::ptrdiff_t(j), previous.testerSteps.end());
        break;
    }
    if (DeviceSwitchInSweep() != 0)
        return;
    // The group again in front, tuned to this sweep's last channel; the
    // group after it to the channel of an earlier step of the sweep.
    const RecordList head(records.begin(), records.begin() + std::ptrdiff_t(k));
    const SegmentList headSegments(segments.begin(), segments.begin() + std::ptrdiff_t(k));
    records.insert(records.begin(), head.begin(), head.end());
    segments.insert(segments.begin(), headSegments.begin(), headSegments.end());
    const ESCSweepRecord& lastRecord = records.back();
    const ESCSegmentTiming lastSegment = segments.back();
    for (size_t j = 0; j < k; ++j) {
        records[j].Set<uint16_t>(EscRec::kBand, lastRecord.U16(EscRec::kBand));
        records[j].Set<uint32_t>(EscRec::kChannels, dg::ChannelOf(lastRecord));
        segments[j].channel = lastSegment.channel;
        segments[j].rfMode = lastSegment.rfMode;
    }
    if (segments.size() >= k + 2) {
        const ESCSegmentTiming source = segments[segments.size() - (k + 2)];
        for (size_t j = k; j < 2 * k && j < segments.size(); ++j) {
            segments[j].channel = source.channel;
            segments[j].rfMode = source.rfMode;
        }
    }
}

void CESCMeasHandler::Prepend_Last_Group_Config(sweep& entry)
{
    RecordList& records = entry.records;
    SegmentList& segments = entry.testerSteps;
    const size_t k = CESCSweepAgentAPTFreqComp::RecordsInLastGroup(entry);
    if (k == 0 || records.size() < k + 1 || segments.size() != records.size()) {
        WriteDebug("Prepend_Last_Group_Config: no record before the last group of " + std::to_string(k) +
                   "; nothing prepended.");
        return;
    }
    const size_t source = records.size() - k - 1;
    const ESCSweepRecord config = records[source];
    const ESCSegmentTiming segment = segments[source];
    records.insert(records.begin(), config);
    segments.insert(segments.begin(), segment);
    if (k > 1) {
        RecordPos p = records.begin();
        SegmentPos g = segments.begin();
        Insert_NoOp_Records_With_TE_Segments(records, p, segments, g, uint16_t(std::min<size_t>(k - 1, 0xFFFF)));
    }
    for (size_t j = 0; j < k; ++j) {
        records[j].Set<uint8_t>(EscRec::kMasterDevice, 0);
        records[j].Set<uint8_t>(EscRec::kSlaveDevice, 1);
        records[j].Set<uint8_t>(EscRec::kMasterDeviceState, 3);
        records[j].Set<uint8_t>(EscRec::kSlaveDeviceState, 2);
    }
}
