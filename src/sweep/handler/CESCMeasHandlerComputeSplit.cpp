// Reshaping sweeps: a sweep cut at the current record, a frequency-
// compensation sweep replaced by serial Tx, Rx and PCell sweeps, the
// carrier-aggregation path records appended to a sweep, and copies of the
// FBRx gain records moved by the gain offset delta of each bandwidth.
#include <algorithm>
#include <sstream>

#include "logging/CTimeProfiler.h"
#include "phonelib/ftm/DlixFtmApi.h"
#include "sweep/ESCRecordSetters.h"
#include "sweep/EscComputeLookups.h"
#include "sweep/EscRecordGenerators.h"
#include "sweep/agents/EscRecordRoles.h"
#include "sweep/handler/CESCMeasHandler.h"
#include "sweep/handler/HandlerShared.h"

namespace detail_ComputeSplit {

namespace Field {
constexpr size_t kDataRecord = EscRec::kDataAreaEnd;     // uint8, 1: a data record
constexpr size_t kLnaGainStateMask = EscRec::kRxAction;  // uint16
constexpr size_t kFbrxGainState = 1464, kFbrxRecordKind = 1465, kFbrxExpectedGain = 1467,
                 kFbrxBandwidthIndex = 1469, kFbrxGainValue = 1471;
} // namespace Field

void RegenerateOpcode(ESCSweepRecord& record)
{
    CTimeProfiler::CTimestamp point("DLIX_FTM_GENERATE_ESC_OPCODE", 1);
    DLIX_FTM_GENERATE_ESC_OPCODE(nullptr, &record);
}

bool RxFlag(const ESCSweepRecord& r)
{
    const uint8_t mask = r.U8(EscRec::kRxMeasMask);
    for (unsigned d = 0; d < 8; ++d)
        if ((mask >> d & 1u) != 0 && r.U16(EscRole::RxDevice(d)) != 0xFFFF)
            return true;
    return false;
}

// One kind of serial sweep being collected: its sweeps in order, each with
// its information.
struct Collected {
    std::vector<sweep> sweeps;
    std::vector<ESCSweepInfo> infos;

    void Start(uint16_t type, ESCSweepInfo info)
    {
        sweep s;
        s.sweepNumber = type;
        sweeps.push_back(std::move(s));
        infos.push_back(std::move(info));
    }
    void Add(const ESCSweepRecord& record, const ESCSegmentTiming& segment, uint16_t type)
    {
        if (sweeps.empty())
            return;  // no sweep of this kind started yet
        ESCSweepRecord copy = record;
        copy.Set<uint16_t>(EscRec::kSweepNumber, type);
        RegenerateOpcode(copy);
        sweeps.back().records.push_back(std::move(copy));
        sweeps.back().testerSteps.push_back(segment);
    }
};

} // namespace detail_ComputeSplit

void CESCMeasHandler::SplitSweep(RecordPos& position, SegmentPos& segmentPosition, SweepPos& sweepPosition,
                                 InfoPos& infoPosition, CESCParams& params)
{
    WriteDebug("Splitting Sweep");
    const size_t sweepIndex = size_t(sweepPosition - params.sweeps.begin());
    const size_t infoIndex = size_t(infoPosition - params.sweepInfos.begin());
    {
        sweep& current = params.sweeps.at(sweepIndex);
        AppendClosingRecord(current.records, position, current.testerSteps, segmentPosition,
                            params.sweepInfos.at(infoIndex));
    }
    sweep& current = params.sweeps[sweepIndex];
    sweep tail;
    tail.sweepNumber = current.sweepNumber;
    tail.agent = current.agent;
    tail.records.assign(position, current.records.end());
    tail.testerSteps.assign(segmentPosition, current.testerSteps.end());
    current.records.erase(position, current.records.end());
    current.testerSteps.erase(segmentPosition, current.testerSteps.end());

    const ESCSweepInfo info = params.sweepInfos[infoIndex];
    params.sweeps.insert(params.sweeps.begin() + std::ptrdiff_t(sweepIndex + 1), std::move(tail));
    params.sweepInfos.insert(params.sweepInfos.begin() + std::ptrdiff_t(infoIndex + 1), info);
    sweepPosition = params.sweeps.begin() + std::ptrdiff_t(sweepIndex);
    infoPosition = params.sweepInfos.begin() + std::ptrdiff_t(infoIndex);
    sweep& shortened = *sweepPosition;
    position = shortened.records.empty() ? shortened.records.end() : shortened.records.end() - 1;
    segmentPosition = shortened.testerSteps.empty() ? shortened.testerSteps.end() : shortened.testerSteps.end() - 1;
}

void CESCMeasHandler::SplitFreqCompSwpIntoSepTxRxSwps(std::vector<sweep>& sweeps, std::vector<ESCSweepInfo>& infos,
                                                      SweepPos& sweepPosition, InfoPos& infoPosition,
                                                      uint8_t txDevice)
{
    using namespace detail_ComputeSplit;
    using namespace EscRole;
    CTimeProfiler::CTimestamp profile("CESCMeasHandler::SplitFreqCompSwpIntoSepTxRxSwps",
                                      esc_handler::kProfileCategory);
    const size_t at = size_t(sweepPosition - sweeps.begin());
    const size_t infoAt = size_t(infoPosition - infos.begin());
    const sweep source = sweeps.at(at);
    const ESCSweepInfo info = infos.at(infoAt);
    const unsigned v = txDevice & 7u;
    const auto& records = source.records;
    const auto& segments = source.testerSteps;

    sweep rxOnly = source;
    rxOnly.sweepNumber = 17;
    rxOnly.agent.reset();
    ESCSweepInfo rxOnlyInfo = info;
    rxOnlyInfo.ueActionByAgent = 0;

    const bool ue = esc_handler::UEAction(info) != 0;
    const bool rx = info.MeasRx != 0;
    const bool ca = info.groups.RxFComp.MeasureCA != 0;
    Collected tx, rxs, rx10, pcell;
    const uint16_t referenceBand = records.empty() ? 0 : records.front().U16(EscRec::kBand);
    const size_t n = std::min(records.size(), segments.size());
    for (size_t k = 0; k < n; ++k) {
        const ESCSweepRecord& r = records[k];
        const ESCSegmentTiming& segment = segments[k];
        const uint32_t channel = r.U32(EscRec::kChannels);
        const uint8_t carriers = r.U8(EscRec::kChannelCount);
        const uint16_t kind = r.U16(EscRec::kSegmentKind);
        const bool sameBand = r.U16(EscRec::kBand) == referenceBand;
        const bool newRun = k == 0 || channel != records[k - 1].U32(EscRec::kChannels) ||
                            carriers != records[k - 1].U8(EscRec::kChannelCount);
        const bool txSweepApplies = carriers < 2 && ue && kind != 10;
        if (newRun) {
            if (sameBand) {
                if (txSweepApplies) {
                    ESCSweepInfo txInfo = info;
                    txInfo.groups.TxFComp.TxChannelList = {channel};
                    txInfo.testerActionByAgent = 0;
                    tx.Start(12, std::move(txInfo));
                }
                if (rx) {
                    ESCSweepInfo rxInfo = info;
                    rxInfo.groups.RxFComp.RxChannelList = {channel};
                    rxInfo.groups.Compute.PreSweepComputeList.clear();
                    rxInfo.groups.Compute.PostSweepComputeList.clear();
                    rxInfo.testerActionByAgent = 0;
                    if (kind == 10) {
                        rxInfo.groups.Devices.RxDeviceMask = uint8_t((info.groups.Devices.RxDeviceMask & 3u) * 4u);
                        rxInfo.PrimaryRxDevice = 2;
                        rx10.Start(13, std::move(rxInfo));
                    } else {
                        rxInfo.ueActionByAgent = 0;
                        rxs.Start(13, std::move(rxInfo));
                    }
                }
            } else if (ca) {
                ESCSweepInfo pInfo = info;
                pInfo.groups.TxFComp.TxChannelList = {channel};
                pInfo.groups.Common.Band = r.U16(EscRec::kBand);
                pInfo.testerActionByAgent = 0;
                pInfo.ueActionByAgent = 0;
                pcell.Start(16, std::move(pInfo));
            }
        }

        if (r.U8(kRadioSetup) != 0) {
            if (sameBand) {
                if (txSweepApplies)
                    tx.Add(r, segment, 12);
                if (rx)
                    (kind == 10 ? rx10 : rxs).Add(r, segment, 13);
            } else if (ca) {
                pcell.Add(r, segment, 16);
            }
            continue;
        }
        if (sameBand) {
            const bool txFlag = r.U8(PaState(v)) != 255 || r.U8(Field::kDataRecord) == 1 || kind != 0;
            if (txFlag && ue && kind != 10) {
                ESCSweepRecord copy = r;
                copy.Set<uint8_t>(kResultExpected, (r.U8(EscRec::TxMeasEntry(v)) & 0x17u) != 0 ? 1 : 0);
                copy.Set<uint16_t>(Field::kLnaGainStateMask, 255);
                copy.Set<uint8_t>(EscRec::kRxMeasMask, 0);
                tx.Add(copy, segment, 12);
            }
            if (RxFlag(r) && rx) {
                ESCSweepRecord copy = r;
                copy.Set<uint8_t>(PaState(v), 255);
                copy.Set<uint16_t>(EscRec::kTxLevelKey, 0xFFFF);
                (kind == 10 ? rx10 : rxs).Add(copy, segment, 13);
            }
        } else if (ca) {
            ESCSweepRecord copy = r;
            copy.Set<uint8_t>(kResultExpected, 0);
            copy.Set<uint16_t>(Field::kLnaGainStateMask, 255);
            copy.Set<uint8_t>(EscRec::kRxMeasMask, 0);
            pcell.Add(copy, segment, 16);
        }
        const bool runEnds = k + 1 < n && (records[k + 1].U32(EscRec::kChannels) != channel ||
                                           records[k + 1].U8(EscRec::kChannelCount) != carriers);
        if (runEnds && ue && !tx.sweeps.empty()) {
            sweep& last = tx.sweeps.back();
            RecordPos end = last.records.end();
            SegmentPos segmentEnd = last.testerSteps.end();
            AppendClosingRecord(last.records, end, last.testerSteps, segmentEnd, tx.infos.back());
        }
    }

    std::vector<sweep> made;
    std::vector<ESCSweepInfo> madeInfos;
    auto take = [&](Collected& c) {
        for (auto& s : c.sweeps)
            made.push_back(std::move(s));
        for (auto& i : c.infos)
            madeInfos.push_back(std::move(i));
    };
    if (ue)
        take(tx);
    if (source.sweepNumber == 3) {
        if (rx)
            take(rxs);
        if (ca) {
            take(pcell);
            take(rx10);
        }
    } else if (rx) {
        made.push_back(std::move(rxOnly));
        madeInfos.push_back(std::move(rxOnlyInfo));
    }

    sweeps.erase(sweeps.begin() + std::ptrdiff_t(at));
    infos.erase(infos.begin() + std::ptrdiff_t(infoAt));
    sweeps.insert(sweeps.begin() + std::ptrdiff_t(at), std::make_move_iterator(made.begin()),
                  std::make_move_iterator(made.end()));
    infos.insert(infos.begin() + std::ptrdiff_t(infoAt), std::make_move_iterator(madeInfos.begin()),
                 std::make_move_iterator(madeInfos.end()));
    sweepPosition = sweeps.begin() + std::ptrdiff_t(at);
    infoPosition = infos.begin() + std::ptrdiff_t(infoAt);
}

void CESCMeasHandler::GenerateRecordsforCApaths(RecordList& records, const ESCSweepInfo& info)
{
    if (records.empty()) {
        std::ostringstream text;
        text << "No input Sweep Records found. Cannot proceed with CA cal sweep record generation. "
             << "CESCMeasHandler::GenerateRecordsforCApaths" << 7560;
        Fail(text.str());
    }
    std::unique_ptr<CAPathRecordGenerator> generator = CAPathRecordGenerator::Make();
    generator->SetRadio(info.groups.Common.Technology, info.groups.Common.Band, info.groups.Common.NvMode, info.Instance);
    for (size_t k = 0; k < info.CADevices.size(); ++k) {
        const uint8_t device = info.CADevices[k];
        if (device >= 8 || (info.groups.Devices.RxDeviceMask >> device & 1u) == 0)
            continue;
        generator->SetDevice(info.CAPrimaryRxDevices[k], device);
        generator->Generate(records);
        const std::vector<ESCSweepRecord> generated = generator->Records();
        records.insert(records.end(), generated.begin(), generated.end());
    }
}

void CESCMeasHandler::ApplyFBRxGainOffsetDeltas(CESCParams& params, uint16_t index)
{
    using namespace detail_ComputeSplit;
    esc_handler::CheckIndex(params, index);
    const ESCSweepInfo& info = params.sweepInfos[index];
    if (info.fbrxGainOffsetEnable != 1 || info.fbrxGainOffsetMode != 2)
        return;
    RecordList& records = params.sweeps[index].records;
    std::vector<size_t> selected;
    for (size_t k = 0; k < records.size(); ++k) {
        const ESCSweepRecord& r = records[k];
        const unsigned d = r.U8(EscRec::kMasterDevice) & 7u;
        if (r.U8(EscRole::kTesterMeasured) == 1 && (r.U8(EscRec::TxMeasEntry(d)) & 0x08u) != 0 &&
            r.U8(Field::kFbrxRecordKind) == 3)
            selected.push_back(k);
    }
    if (selected.empty())
        return;
    SegmentList& segments = params.sweeps[index].testerSteps;
    RecordList copies;
    SegmentList segmentCopies;
    for (const auto& [bandwidth, byState] : info.fbrxGainOffsetDeltas) {
        uint8_t bandwidthIndex = 0;
        if (bandwidth == 5)
            bandwidthIndex = 1;
        else if (bandwidth == 7)
            bandwidthIndex = 2;
        else {
            std::ostringstream text;
            text << "FBRx Gain Offset Delta Bandwidth = " << bandwidth << " Not Supported "
                 << "CESCMeasHandler::ApplyFBRxGainOffsetDeltas" << 7612;
            Fail(text.str());
        }
        for (size_t k : selected) {
            ESCSweepRecord copy = records[k];
            const auto delta = byState.find(copy.U8(Field::kFbrxGainState));
            const double db = delta == byState.end() ? 0.0 : delta->second;
            copy.Set<uint16_t>(Field::kFbrxGainValue, ESC_ScaleFBRxGainByDelta(copy.U16(Field::kFbrxExpectedGain), db));
            copy.Set<uint8_t>(Field::kFbrxBandwidthIndex, bandwidthIndex);
            copies.push_back(std::move(copy));
            if (k < segments.size())
                segmentCopies.push_back(segments[k]);
        }
    }
    // The copies' tester segments go in at the same place, so records and
    // segments stay in step.
    if (selected.back() < segments.size())
        segments.insert(segments.begin() + std::ptrdiff_t(selected.back() + 1), segmentCopies.begin(),
                        segmentCopies.end());
    records.insert(records.begin() + std::ptrdiff_t(selected.back() + 1), copies.begin(), copies.end());
}
