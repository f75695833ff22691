// The carrier-aggregation adjustments of a built APT frequency-compensation
// segment list: the first channel group stretched over the tuning time, the
// PCell reference segment, groups aligned to the size of the last one and
// repeated Tx measurements trimmed.
#include <algorithm>
#include <cmath>

#include "phonelib/band/CBandHelper.h"
#include "sweep/ESCRecordSetters.h"
#include "sweep/agents/CESCSweepAgentAPTFreqComp.h"
#include "sweep/agents/EscWaitRecords.h"

namespace detail_CESCSweepAgentAPTFreqCompCA {

constexpr uint64_t kConfigOpcode = 0x100;
constexpr uint64_t kTxMeasOpcode = 0x200;

uint64_t OpcodeBits(const ESCSweepRecord& r)
{
    return r.U64(EscRec::kOpcode) & 0xFFFF;
}

uint32_t FirstChannel(const ESCSweepRecord& r)
{
    return r.U32(EscField::Channel(0));
}

} // namespace detail_CESCSweepAgentAPTFreqCompCA

uint32_t CESCSweepAgentAPTFreqComp::RecordsInLastGroup(const sweep& entry)
{
    using namespace detail_CESCSweepAgentAPTFreqCompCA;
    const RecordList& records = entry.records;
    if (records.empty())
        return 0;
    const uint32_t channel = FirstChannel(records.back());
    size_t k = records.size() - 1;
    while (k > 0 && FirstChannel(records[k]) == channel)
        --k;
    uint32_t count = k == 0 ? uint32_t(records.size()) : uint32_t(records.size() - k - 1);
    if (OpcodeBits(records.back()) == kTxMeasOpcode && count > 0)
        --count;
    return count;
}

uint32_t CESCSweepAgentAPTFreqComp::CountRecordsInLastGroup(const sweep& entry)
{
    return RecordsInLastGroup(entry);
}

CESCSweepAgentAPTFreqComp::ChannelGroupTrim CESCSweepAgentAPTFreqComp::TrimChannelGroup(sweep& entry,
                                                                                       size_t position,
                                                                                       size_t stepPosition,
                                                                                       uint32_t groupSize)
{
    using namespace detail_CESCSweepAgentAPTFreqCompCA;
    RecordList& records = entry.records;
    TimingList& steps = entry.testerSteps;
    ChannelGroupTrim trim;
    if (position >= records.size() || stepPosition >= steps.size() ||
        OpcodeBits(records[position]) != kConfigOpcode)
        return trim;
    trim.atConfig = true;
    size_t d = 1;
    while (position + d < records.size() && stepPosition + d < steps.size() &&
           OpcodeBits(records[position + d]) != kConfigOpcode)
        ++d;
    if (position + d >= records.size() || stepPosition + d >= steps.size())
        return trim;
    trim.nextFound = true;
    trim.length = d;
    if (d > groupSize) {
        records.erase(records.begin() + std::ptrdiff_t(position + groupSize),
                      records.begin() + std::ptrdiff_t(position + d));
        steps.erase(steps.begin() + std::ptrdiff_t(stepPosition + groupSize),
                    steps.begin() + std::ptrdiff_t(stepPosition + d));
    }
    return trim;
}

void CESCSweepAgentAPTFreqComp::CopyGroupLevels(uint32_t technology, sweep& entry, uint32_t groupSize, size_t start)
{
    using namespace EscField;
    RecordList& records = entry.records;
    TimingList& steps = entry.testerSteps;
    const size_t m = groupSize;
    const size_t total = records.size();
    const size_t offset = total > 3 * m ? 2 * m : total >= 2 * m ? m : 0;
    for (size_t k = start; k < start + m && k + offset < steps.size() && k < records.size(); ++k) {
        steps[k].expectedUplinkDbm = steps[k + offset].expectedUplinkDbm;
        steps[k].downlinkDbm = steps[k + offset].downlinkDbm;
        if (technology == 10)
            steps[k].rfMode = CBandHelper::NVModeToRFMode(
                CBandHelper::LTEULChannelToBand(records[k].U32(Channel(0))));
    }
}

void CESCSweepAgentAPTFreqComp::AlignChannelGroup(sweep& entry, RecordPos& recordPos, TimingPos& timingPos)
{
    RecordList& records = entry.records;
    TimingList& steps = entry.testerSteps;
    const uint32_t m = CountRecordsInLastGroup(entry);
    const size_t r0 = size_t(recordPos - records.begin());
    const size_t t0 = size_t(timingPos - steps.begin());
    const ChannelGroupTrim trim = TrimChannelGroup(entry, r0, t0, m);
    if (!trim.atConfig) {
        WriteDebug("First segment in sweep not config segment.");
        return;
    }
    if (!trim.nextFound)
        return;
    if (trim.length < m) {
        recordPos = records.begin() + std::ptrdiff_t(r0);
        timingPos = steps.begin() + std::ptrdiff_t(t0);
        InsertRepeatedRecords(records, recordPos, steps, timingPos, recordPos->U16(EscField::kSegmentLength),
                              uint16_t(m - trim.length));
    }
    recordPos = records.begin();
    timingPos = steps.begin();
}

void CESCSweepAgentAPTFreqComp::SetCAPCellTxOverride(RecordPos recordPos, TimingPos timingPos,
                                                     const ESCSweepInfo& info)
{
    using namespace EscField;
    ESCSweepRecord& r = *recordPos;
    const uint8_t device = r.U8(RadioDevice(0));
    if (device < 8) {
        const size_t e = TxEntry(device);
        const ESCTxFCompParams& tx = info.groups.TxFComp;
        r.Set<uint8_t>(e + Tx::kPaState, info.groups.RxFComp.CAPCellPAState);
        r.Set<uint8_t>(e + Tx::kRgi, uint8_t(tx.RgiThresholdList.empty() ? 0 : tx.RgiThresholdList[0]));
        r.Set<uint32_t>(e + Tx::kBias, tx.BiasList.empty() ? 0 : tx.BiasList[0]);
        r.Set<uint32_t>(e + Tx::kPaQuiescentCurrent,
                        tx.PaQuiescentCurrentList.empty() ? 0 : tx.PaQuiescentCurrentList[0]);
        r.Set<uint32_t>(e + Tx::kParamMask, 63);
        r.Set<uint8_t>(e + Tx::kIqGainAction, 2);
        r.Set<uint8_t>(e + Tx::kEnvScaleAction, 2);
        r.Set<uint8_t>(e + Tx::kParam7Action, 3);
    }
    timingPos->execute = 1;
}

void CESCSweepAgentAPTFreqComp::TrimRepeatedTxMeasSegments(sweep& entry, RecordPos& recordPos, TimingPos& timingPos,
                                                           ESCSweepInfo& info)
{
    using namespace EscField;
    RecordList& records = entry.records;
    TimingList& steps = entry.testerSteps;
    const bool staggered = timingPos != steps.end() && CBandHelper::IsTimeDivisionRFMode(timingPos->rfMode);
    if (!staggered && info.groups.Execution.ForceRxTxStagger != 1) {
        for (RecordPos r = recordPos; r != records.end(); ++r)
            r->Set<uint16_t>(kTxPurpose, 0xFFFF);
        recordPos = records.end();
        timingPos = steps.end();
        return;
    }
    size_t r = size_t(recordPos - records.begin());
    size_t t = size_t(timingPos - steps.begin());
    bool inRun = false;
    bool kept = false;
    uint32_t runChannel = 0;
    uint8_t runCount = 0;
    while (r < records.size() && t < steps.size()) {
        ESCSweepRecord& record = records[r];
        const uint32_t channel = record.U32(Channel(0));
        const uint8_t count = record.U8(kChannelCount);
        if (!inRun || channel != runChannel || count != runCount) {
            inRun = true;
            kept = false;
            runChannel = channel;
            runCount = count;
        }
        const bool plainTx = steps[t].execute != 0 && record.U8(kConfigRadio) == 0 && record.U8(kNoOpSegment) == 0 &&
                             record.U8(EscWaitField::kRadioSetupValue) == 0 && record.U16(kRxDeviceBit) == 0xFFFF;
        if (plainTx && kept) {
            records.erase(records.begin() + std::ptrdiff_t(r));
            steps.erase(steps.begin() + std::ptrdiff_t(t));
            continue;
        }
        kept = kept || plainTx;
        record.Set<uint16_t>(kTxPurpose, 0xFFFF);
        ++r;
        ++t;
    }
    recordPos = records.end();
    timingPos = steps.end();
}

void CESCSweepAgentAPTFreqComp::PrepareCASweep(uint32_t technology, sweep& entry, ESCSweepInfo& info)
{
    using namespace EscField;
    RecordList& records = entry.records;
    TimingList& steps = entry.testerSteps;
    if (records.empty() || steps.empty())
        return;
    const uint16_t first = uint16_t(uint32_t(steps.front().durationMs * 1000.0));
    records.front().Set<uint16_t>(kSegmentLength, first);

    RecordPos recordPos = records.begin();
    TimingPos timingPos = steps.begin();
    const uint16_t n = StepsCovering(info.groups.Common.TuningSegmentLength, first / 1000.0, "PrepareCASweep");
    if (n >= 2)
        InsertRepeatedRecords(records, recordPos, steps, timingPos, first, uint16_t(n - 1));
    ++recordPos;
    ++timingPos;
    std::vector<ESCSweepInfo> closingInfo{info};
    InsertTxSetupRecord(records, recordPos, steps, timingPos, closingInfo.begin());
    SetCAPCellTxOverride(recordPos - 1, timingPos - 1, info);

    recordPos = records.begin();
    timingPos = steps.begin();
    AlignChannelGroup(entry, recordPos, timingPos);
    const uint32_t m = CountRecordsInLastGroup(entry);
    if (m >= records.size())
        Fail("The number of segments for 1 Channel cannot be bigger than the sweep size" + GetAgentName() +
             "::PrepareCASweep");
    if (m_capabilities.singleGroupAlign == 0) {
        recordPos = records.begin() + m;
        timingPos = steps.begin() + std::min<std::ptrdiff_t>(m, std::ptrdiff_t(steps.size()));
        AlignChannelGroup(entry, recordPos, timingPos);
    }
    records.front().Set<uint16_t>(kSegmentLength, uint16_t(std::min<uint32_t>(info.groups.Common.ConfigSegmentLength, 60000)));

    CopyGroupLevels(technology, entry, m, 0);
    info.groups.TxFComp.MeasTx = 0;
    std::fill(info.groups.TxFComp.PurposeList.begin(), info.groups.TxFComp.PurposeList.end(), 255u);
}
