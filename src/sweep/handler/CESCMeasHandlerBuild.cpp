// Sweep building: every record's phone opcode, the configuration, wait, gap
// and closing segments between changes of radio set-up, channel and level,
// the tester's segment limit and the split of frequency-compensation sweeps
// the tester cannot measure in one sweep. Records and tester segments are
// always edited together, by position.
#include <algorithm>
#include <cstdint>
#include <string>

#include "logging/CTimeProfiler.h"
#include "phonelib/band/CBandHelper.h"
#include "phonelib/ftm/DlixFtmApi.h"
#include "sweep/ESCRecordSetters.h"
#include "sweep/agents/CESCSweepAgentInterface.h"
#include "sweep/agents/EscWaitRecords.h"
#include "sweep/handler/CESCMeasHandler.h"
#include "sweep/handler/HandlerShared.h"

using esc_handler::kProfileCategory;

namespace detail_CESCMeasHandlerBuild {

constexpr uint32_t kFirstPieceUs = 60000;
constexpr size_t kStepFlag = 5;  // uint8

unsigned Master(const ESCSweepRecord& r) { return r.U8(EscRec::kMasterDevice); }
uint8_t PaStateOf(const ESCSweepRecord& r, unsigned d)
{
    return d < 8 ? r.U8(EscRec::TxOverrideEntry(d) + EscRec::TxOv::kPaState) : uint8_t(255);
}
uint16_t Kind(const ESCSweepRecord& r) { return r.U16(EscRec::kSegmentKind); }
uint16_t RecordType(const ESCSweepRecord& r) { return r.U16(EscRec::kSweepNumber); }
uint32_t ChannelOf(const ESCSweepRecord& r) { return r.U32(EscRec::kChannels); }
uint32_t RxBandwidthOf(const ESCSweepRecord& r) { return r.U32(EscRec::kChannels + 4); }
// The value of a kind-8 measurement action (0 for other actions).
uint8_t Kind8Action(const ESCSweepRecord& r)
{
    return r.U16(EscRec::kTypedCfgType) == 8 ? r.U8(EscRec::kTypedCfg + 15) : uint8_t(0);
}

bool GenerateOpcode(ESCSweepRecord& record)
{
    CTimeProfiler::CTimestamp point("DLIX_FTM_GENERATE_ESC_OPCODE", 1);
    return DLIX_FTM_GENERATE_ESC_OPCODE(nullptr, &record) != 0;
}

} // namespace detail_CESCMeasHandlerBuild

bool RadioState::WaveformChanged(const ESCSweepRecord& r) const
{
    const uint8_t type = r.U8(EscRec::kTxWaveform);
    if (type == 0)
        return false;
    return type != waveformType || r.U8(EscRec::kRbCount) != numRBs || r.U8(EscRec::kStartRb) != startRB ||
           r.U16(EscRec::kWaveform4Value) != eulWaveformType;
}

bool RadioState::PAStateChanged(const ESCSweepRecord& r, uint8_t txDevice) const
{
    const uint8_t pa = detail_CESCMeasHandlerBuild::PaStateOf(r, txDevice);
    if (pa == 255)
        return false;
    return (paState != 255 && pa != paState) || (lastPaState != 255 && pa != lastPaState);
}

void RadioState::Update(const ESCSweepRecord& r, const ESCSegmentTiming& segment, uint8_t txDevice)
{
    namespace db = detail_CESCMeasHandlerBuild;
    technology = r.U8(EscRec::kTechnology);
    band = r.U16(EscRec::kBand);
    channel = db::ChannelOf(r);
    level = segment.expectedUplinkDbm;
    paState = db::PaStateOf(r, txDevice);
    if (paState != 255)
        lastPaState = paState;
    masterDevice = uint8_t(db::Master(r));
    carrierCount = r.U8(EscRec::kChannelCount);
    rxBandwidth = db::RxBandwidthOf(r);
    waveformType = r.U8(EscRec::kTxWaveform);
    numRBs = r.U8(EscRec::kRbCount);
    startRB = r.U8(EscRec::kStartRb);
    eulWaveformType = r.U16(EscRec::kWaveform4Value);
}

void CESCMeasHandler::Insert_Config_And_Wait_Segments(RecordList& records, RecordPos& position,
                                                      SegmentList& segments, SegmentPos& segmentPosition,
                                                      uint8_t configRadio, uint8_t triggerFlag, uint8_t waitKind,
                                                      uint8_t measureKind, uint16_t txMode, uint32_t wait, bool first)
{
    size_t r = size_t(position - records.begin());
    size_t g = size_t(segmentPosition - segments.begin());
    if (r < records.size() && records[r].U16(EscRec::kInterval) == 0) {
        // A template without a segment length cannot carry wait records.
        const bool needsWaits = first ? wait > detail_CESCMeasHandlerBuild::kFirstPieceUs : false;
        if (needsWaits) {
            WriteDebug("Insert_Config_And_Wait_Segments: segment length 0, no wait records for a wait of " +
                       std::to_string(wait) + " us.");
            wait = detail_CESCMeasHandlerBuild::kFirstPieceUs;
        }
    }
    ::Generate_ESC_Opcodes(records, r, segments, g, configRadio, triggerFlag, waitKind, measureKind, txMode, wait,
                           first);
    position = records.begin() + std::ptrdiff_t(r);
    segmentPosition = segments.begin() + std::ptrdiff_t(g);
}

void CESCMeasHandler::Insert_Gap_Segment(RecordList& records, RecordPos& position, SegmentList& segments,
                                         SegmentPos& segmentPosition, const ESCSweepInfo&)
{
    ESC_InsertIdleRecord(records, position, segments, segmentPosition);
}

void CESCMeasHandler::AppendClosingRecord(RecordList& records, RecordPos& position, SegmentList& segments,
                                          SegmentPos& segmentPosition, const ESCSweepInfo& info)
{
    ESC_InsertTxSetupRecord(records, position, segments, segmentPosition, info.txSetupPaBias);
}

void CESCMeasHandler::Generate_ESC_Opcodes(CESCParams& params, uint16_t index, RadioState& rs)
{
    namespace db = detail_CESCMeasHandlerBuild;
    CTimeProfiler::CTimestamp ts("CESCMeasHandler::Generate_ESC_Opcodes", kProfileCategory);
    esc_handler::CheckIndex(params, index);
    const uint8_t txDev = params.txDevice;
    const uint16_t type = params.sweeps[index].sweepNumber;
    const bool fc = ESC_IsFreqCompSweepType(type);
    const bool ic = ESC_IsInternalCalSweepType(type);
    {
        sweep& s = params.sweeps[index];
        if (s.records.size() != s.testerSteps.size())
            Fail("Sweep " + std::to_string(index) + " has " + std::to_string(s.records.size()) + " records but " +
                 std::to_string(s.testerSteps.size()) + " tester segments.");
    }
    rs.anyTesterMeasured = 0;
    {
        ESCSweepInfo& info = params.sweepInfos[index];
        if ((type == 8 || type == 11) && info.groups.RxFComp.MeasureCA != 0 && DeviceSwitchInSweep() == 0)
            info.DeviceSplitFlag = 1;
    }
    const bool exceeds = !fc && (!ic || params.sweepInfos[index].InternalCalTE == 1) &&
                         params.sweeps[index].records.size() > MaxSweepSegments();
    const bool rebuild = LevelChangeInSweep() == 1;

    RecordList newRecords;
    SegmentList newSegments;
    if (rebuild) {
        newRecords.reserve(params.sweeps[index].records.size() + 192);
        newSegments.reserve(params.sweeps[index].records.size() + 192);
    }
    bool firstMeasurePlaced = false;
    size_t k = 0;     // position of the record being handled in the sweep's own lists
    size_t nth = 0;   // how many of the sweep's records were handled
    ESCSweepRecord previousRecord;
    bool havePrevious = false;
    while (k < params.sweeps[index].records.size()) {
        sweep& s = params.sweeps[index];
        ESCSweepInfo& info = params.sweepInfos[index];
        // A record whose opcode cannot be generated is named on the error
        // stream; the build goes on.
        if (!db::GenerateOpcode(s.records[k]))
            WriteError("Opcode generation failed for record " + std::to_string(k) + " of sweep " +
                       std::to_string(index) + ".");
        const ESCSweepRecord rec = s.records[k];
        const ESCSegmentTiming seg = s.testerSteps[k];
        const bool first = nth == 0;
        const bool last = k + 1 == s.records.size();
        const uint16_t recType = db::RecordType(rec);
        const uint16_t kind = db::Kind(rec);
        const uint16_t txMode = ESC_GetTxMeasMode(rec, info);

        // Where the insert operations work: before the copy just appended
        // (rebuild) or before the record in the sweep's own lists.
        RecordList* records = &s.records;
        SegmentList* segments = &s.testerSteps;
        size_t at = k;
        if (rebuild) {
            newRecords.push_back(rec);
            newSegments.push_back(seg);
            records = &newRecords;
            segments = &newSegments;
            at = newRecords.size() - 1;
        }
        size_t inserted = 0;
        auto insertConfig = [&](uint8_t trigger, uint8_t waitKind, uint8_t measureKind, uint32_t wait,
                                bool firstFlag) {
            const size_t before = records->size();
            RecordPos p = records->begin() + std::ptrdiff_t(at);
            SegmentPos g = segments->begin() + std::ptrdiff_t(at);
            Insert_Config_And_Wait_Segments(*records, p, *segments, g, 1, trigger, waitKind, measureKind, txMode,
                                            wait, firstFlag);
            inserted += records->size() - before;
            if (measureKind == 2)
                firstMeasurePlaced = true;
        };

        // Rx RSB split at the split band (in place only).
        if (!rebuild && recType == 112 && (info.RxRsbSplitFlags & 0xCu) != 0 && havePrevious &&
            rec.U16(EscRec::kBand) != previousRecord.U16(EscRec::kBand) &&
            rec.U16(EscRec::kBand) == info.RxRsbSplitBand) {
            RecordPos p = s.records.begin() + std::ptrdiff_t(k);
            SegmentPos g = s.testerSteps.begin() + std::ptrdiff_t(k);
            SweepPos sp = params.sweeps.begin() + index;
            InfoPos ip = params.sweepInfos.begin() + index;
            SplitSweep(p, g, sp, ip, params);
            params.sweepInfos[index].DeviceSplitFlag = 1;
            break;
        }
        if ((type == 8 || type == 11) && info.groups.RxFComp.MeasureCA != 0 && info.DeviceSplitFlag != 0 &&
            esc_handler::TesterAction(info) == 1 && !rebuild && havePrevious &&
            db::Master(rec) != db::Master(previousRecord)) {
            RecordPos p = s.records.begin() + std::ptrdiff_t(k);
            SegmentPos g = s.testerSteps.begin() + std::ptrdiff_t(k);
            SweepPos sp = params.sweeps.begin() + index;
            InfoPos ip = params.sweepInfos.begin() + index;
            SplitSweep(p, g, sp, ip, params);
            params.sweepInfos[index].DeviceSplitFlag = 0;
            break;
        }

        const uint8_t master = uint8_t(db::Master(rec));
        const uint8_t tech = rec.U8(EscRec::kTechnology);
        const uint16_t band = rec.U16(EscRec::kBand);
        const bool radioChange = master != rs.masterDevice || tech != rs.technology || band != rs.band;
        const bool sameChannel = db::ChannelOf(rec) == rs.channel && rec.U8(EscRec::kChannelCount) == rs.carrierCount;
        bool split = false;
        if (radioChange) {
            const bool retune = !first && ((rs.masterDevice != 255 && master != rs.masterDevice) ||
                                           (rs.band != 255 && band != rs.band) || kind == 10);
            const uint32_t wait = retune ? info.RetuneWaitTime : info.SetupWaitTime;
            const uint8_t masterState = rec.U8(EscRec::kMasterDeviceState);
            uint8_t waitKind = 3;
            if (((masterState == 2 || masterState == 4) && (kind == 10 || recType == 14 || recType == 114)) ||
                db::Kind8Action(rec) == 1)
                waitKind = 2;
            if (!first && type == 110 && info.MultiBandRxFlag != 0)
                waitKind = 4;
            uint8_t measureKind = 0;
            if (((info.MeasureKindBits & 0xAAu) != 0 &&
                 ((ESC_IsFreqCompSweepType(recType) && recType != 15 && !ESC_IsInternalCalSweepType(recType)) ||
                  recType == 13)) ||
                recType == 14 || recType == 114)
                measureKind = 2;
            insertConfig(0, waitKind, measureKind, wait, first);
        } else if ((db::RxBandwidthOf(rec) != rs.rxBandwidth || (kind == 17 && rs.WaveformChanged(rec))) &&
                   info.TriggerMode == 10) {
            insertConfig(1, 3, 2, info.RetuneWaitTime, first);
        } else if (sameChannel && !(ESC_IsFreqCompSweepType(recType) && first)) {
            const bool levelChange = seg.expectedUplinkDbm != rs.level;
            if ((levelChange || (exceeds && rs.PAStateChanged(rec, txDev))) && rs.anyTesterMeasured == 1 && !fc &&
                !(ic && info.InternalCalTE == 0) && recType != 9 && recType != 15) {
                if (rebuild) {
                    RecordPos p = records->begin() + std::ptrdiff_t(at);
                    SegmentPos g = segments->begin() + std::ptrdiff_t(at);
                    const size_t before = records->size();
                    Insert_Gap_Segment(*records, p, *segments, g, info);
                    inserted += records->size() - before;
                } else {
                    split = true;
                }
            }
        } else {
            const uint32_t wait = first ? info.FirstChannelWaitTime : info.RetuneWaitTime;
            uint8_t measureKind = 0;
            if ((info.MeasureKindBits & 0xAAu) != 0)
                measureKind = firstMeasurePlaced ? 4 : 2;
            if (kind != 6 && kind != 9)
                insertConfig(0, 4, measureKind, wait, first && !ESC_IsFreqCompSweepType(recType));
        }
        if (split) {
            RecordPos p = s.records.begin() + std::ptrdiff_t(k);
            SegmentPos g = s.testerSteps.begin() + std::ptrdiff_t(k);
            SweepPos sp = params.sweeps.begin() + index;
            InfoPos ip = params.sweepInfos.begin() + index;
            SplitSweep(p, g, sp, ip, params);
            rs.Update(rec, seg, txDev);
            rs.anyTesterMeasured = uint8_t(rs.anyTesterMeasured | seg.execute);
            break;
        }

        // The closing record after the last record.
        if (last && kind != 10 && !(recType == 112 && db::Kind8Action(rec) != 0)) {
            sweep& cur = params.sweeps[index];
            RecordList& lr = rebuild ? newRecords : cur.records;
            SegmentList& lg = rebuild ? newSegments : cur.testerSteps;
            RecordPos p = lr.end();
            SegmentPos g = lg.end();
            AppendClosingRecord(lr, p, lg, g, params.sweepInfos[index]);
            if (!rebuild)
                ++inserted;
        }

        rs.Update(rec, seg, txDev);
        rs.anyTesterMeasured = uint8_t(rs.anyTesterMeasured | seg.execute);
        previousRecord = rec;
        havePrevious = true;
        ++nth;
        k += rebuild ? 1 : inserted + 1;
    }

    sweep& s = params.sweeps[index];
    ESCSweepInfo& info = params.sweepInfos[index];
    if (rebuild) {
        s.records.swap(newRecords);
        s.testerSteps.swap(newSegments);
    }
    if (!rebuild && type == 112 && (info.RxRsbSplitFlags & 0xCu) != 0 && index > 0 && !s.records.empty() &&
        info.RxRsbSplitBand == s.records.front().U16(EscRec::kBand)) {
        const sweep& prev = params.sweeps[index - 1];
        size_t end = 1;
        while (end < prev.records.size() && (prev.records[end].Get<uint64_t>(EscRec::kOpcode) & 0x20u) == 0)
            ++end;
        end = std::min({end, prev.records.size(), prev.testerSteps.size()});
        s.records.insert(s.records.begin(), prev.records.begin(), prev.records.begin() + std::ptrdiff_t(end));
        s.testerSteps.insert(s.testerSteps.begin(), prev.testerSteps.begin(),
                             prev.testerSteps.begin() + std::ptrdiff_t(end));
    }
    if (type == 17 || (info.groups.RxFComp.MeasureCA != 0 && esc_handler::TesterAction(info) == 1 &&
                       (((type == 8 || type == 11) && info.DeviceSplitFlag != 0) ||
                        (type == 3 && info.MaxBiasRxFlag != 0))))
        Arrange_Channel_Group_Sweep(params.technology, params.sweeps[index], params.sweepInfos[index], params,
                                    index);
    if (type == 3 && esc_handler::UEAction(params.sweepInfos[index]) == 0 &&
        esc_handler::TesterAction(params.sweepInfos[index]) == 1)
        Remove_Repeated_TE_Segments(params.sweeps[index], 0, 0, params.sweepInfos[index]);
    if (ic) {
        sweep& cur = params.sweeps[index];
        if (!cur.records.empty())
            params.sweepInfos[index].TxIntCal.InternalCalDuration =
                int32_t(uint32_t(cur.records.front().U16(EscRec::kInterval)) +
                        uint32_t(cur.records.size()) * uint32_t(cur.records.back().U16(EscRec::kInterval)));
    }
}

namespace detail_CESCMeasHandlerBuild {

// The tester's segment limit: from each tester-measured segment of a sweep
// that is neither frequency-compensation nor internal-cal without the
// tester, the records after it must fit.
template <typename Fail>
void CheckSegmentLimit(const CESCParams& params, uint32_t maxSegments, uint8_t txDev, Fail&& fail)
{
    for (size_t i = 0; i < params.sweeps.size() && i < params.sweepInfos.size(); ++i) {
        const sweep& s = params.sweeps[i];
        const ESCSweepInfo& info = params.sweepInfos[i];
        const uint16_t type = s.sweepNumber;
        if (type == 9 || type == 15 || ESC_IsFreqCompSweepType(type))
            continue;
        if (ESC_IsInternalCalSweepType(type) && info.InternalCalTE != 1)
            continue;
        const size_t pairs = std::min(s.records.size(), s.testerSteps.size());
        for (size_t k = 0; k < pairs; ++k) {
            if (s.testerSteps[k].execute == 0)
                continue;
            const size_t remaining = s.records.size() - k - 1;
            if (remaining > maxSegments)
                fail("Sweep for PA" + std::to_string(PaStateOf(s.records[k], txDev)) +
                     " contains more elements than can be supported by this box. Fix RGI range. Current Number of "
                     "segments (including hdet segments) in sweep: " +
                     std::to_string(remaining) + " but max supported: " + std::to_string(maxSegments));
        }
    }
}

} // namespace detail_CESCMeasHandlerBuild

void CESCMeasHandler::Build_Sweep(CESCParams& params)
{
    CTimeProfiler::CTimestamp ts("CESCMeasHandler::Build_Sweep", kProfileCategory);
    RadioState rs;
    for (uint16_t i = 0; i < params.sweeps.size(); ++i)
        Generate_ESC_Opcodes(params, i, rs);
    detail_CESCMeasHandlerBuild::CheckSegmentLimit(params, MaxSweepSegments(), params.txDevice,
                                                   [this](const std::string& text) { Fail(text); });
    for (size_t i = 0; i < params.sweeps.size() && i < params.sweepInfos.size(); ++i) {
        const ESCSweepInfo& info = params.sweepInfos[i];
        const uint16_t type = params.sweeps[i].sweepNumber;
        const bool rule1 = TxRxSweepSupported() == 0 && ESC_IsFreqCompSweepType(type) &&
                           (!ESC_IsInternalCalSweepType(type) || info.InternalCalTE != 0);
        const bool rule2 = esc_handler::UEAction(info) == 1 && esc_handler::TesterAction(info) == 0;
        if (rule1 || rule2) {
            SweepPos sp = params.sweeps.begin() + std::ptrdiff_t(i);
            InfoPos ip = params.sweepInfos.begin() + std::ptrdiff_t(i);
            SplitFreqCompSwpIntoSepTxRxSwps(params.sweeps, params.sweepInfos, sp, ip, params.txDevice);
            break;
        }
    }
}

void CESCMeasHandlerLite::Build_Sweep(CESCParams& params)
{
    CTimeProfiler::CTimestamp ts("CESCMeasHandler::Build_Sweep", kProfileCategory);
    RadioState rs;
    const uint8_t txDev = params.txDevice;
    for (uint16_t i = 0; i < params.sweeps.size(); ++i) {
        std::shared_ptr<CESCSweepAgentInterface> agent = params.sweeps[i].agent;
        if (agent) {
            agent->Build_Sweep(params, i);
            continue;
        }
        if (i > 0 && i - 1 < params.sweeps.size()) {
            const sweep& prev = params.sweeps[i - 1];
            if (!prev.records.empty() && !prev.testerSteps.empty()) {
                rs.Update(prev.records.back(), prev.testerSteps.back(), txDev);
                rs.lastPaState = rs.paState;
                if (i - 1 < params.sweepInfos.size())
                    rs.caSweepFlag = params.sweepInfos[i - 1].groups.RxFComp.MeasureCA;
                rs.anyTesterMeasured = prev.testerSteps.back().execute;
            }
        }
        Generate_ESC_Opcodes(params, i, rs);
    }
    detail_CESCMeasHandlerBuild::CheckSegmentLimit(params, MaxSweepSegments(), txDev,
                                                   [this](const std::string& text) { Fail(text); });
    for (size_t i = 0; i < params.sweeps.size() && i < params.sweepInfos.size(); ++i) {
        const ESCSweepInfo& info = params.sweepInfos[i];
        const uint16_t type = params.sweeps[i].sweepNumber;
        const bool rule1 = TxRxSweepSupported() == 0 && ESC_IsFreqCompSweepType(type) &&
                           (!ESC_IsInternalCalSweepType(type) || info.InternalCalTE != 0);
        const bool rule2 = esc_handler::UEAction(info) == 1 && esc_handler::TesterAction(info) == 0;
        const bool rule3 = type == 3 && esc_handler::TesterAction(info) == 0;
        if (rule1 || rule2 || rule3) {
            SweepPos sp = params.sweeps.begin() + std::ptrdiff_t(i);
            InfoPos ip = params.sweepInfos.begin() + std::ptrdiff_t(i);
            SplitFreqCompSwpIntoSepTxRxSwps(params.sweeps, params.sweepInfos, sp, ip, txDev);
            break;
        }
    }
}

void CESCMeasHandler::Set_Tx_Meas_Record(ESCSweepRecord& record, ESCSegmentTiming& segment, const ESCSweepInfo& info)
{
    const unsigned d = detail_CESCMeasHandlerBuild::Master(record);
    if (d >= 8)
        Fail("Set_Tx_Meas_Record: record without a master device.");
    const size_t e = EscRec::TxOverrideEntry(d);
    using namespace EscRec::TxOv;
    record.Set<uint8_t>(e + kPaState, uint8_t(info.GroupPaState));
    record.Set<uint8_t>(e + kRgi, uint8_t(info.RgiList.empty() ? 0 : info.RgiList.front()));
    record.Set<uint32_t>(e + kPaBias, info.BiasList.empty() ? 0 : info.BiasList.front());
    record.Set<uint32_t>(e + kPaCurrent, info.IcqList.empty() ? 0 : info.IcqList.front());
    record.Set<uint32_t>(e + kFlags, 63);
    record.Set<uint8_t>(e + kIqGainType, 2);
    record.Set<uint8_t>(e + kEnvScaleType, 2);
    record.Set<uint8_t>(e + kDelayType, 3);
    segment.execute = 1;
}

void CESCMeasHandler::Remove_Repeated_TE_Segments(sweep& entry, size_t, size_t, const ESCSweepInfo& info)
{
    namespace db = detail_CESCMeasHandlerBuild;
    // Time-division bands keep their repeated segments unless the flag asks
    // otherwise; their level keys are cleared in every case.
    bool timeDivision = false;
    if (!entry.testerSteps.empty()) {
        const int32_t rfMode = entry.testerSteps.front().rfMode;
        timeDivision = rfMode != 255 && CBandHelper::IsTimeDivisionRFMode(rfMode);
    }
    if (timeDivision || info.RepeatedSegmentFlag == 1) {
        uint32_t channel = 0;
        uint8_t carriers = 0;
        bool inRun = false;
        for (size_t k = 0; k < entry.records.size() && k < entry.testerSteps.size();) {
            const ESCSweepRecord& r = entry.records[k];
            if (k == 0 || db::ChannelOf(r) != channel || r.U8(EscRec::kChannelCount) != carriers) {
                channel = db::ChannelOf(r);
                carriers = r.U8(EscRec::kChannelCount);
                inRun = false;
            }
            const bool plain = r.U8(EscRec::kConfigSegment) == 0 && r.U8(EscRec::kNoOpSegment) == 0 &&
                               r.U8(db::kStepFlag) == 0 && (r.U16(EscRec::kRxAction) & 0xFFu) == 0xFFu &&
                               entry.testerSteps[k].execute == 1;
            if (plain && inRun) {
                entry.records.erase(entry.records.begin() + std::ptrdiff_t(k));
                entry.testerSteps.erase(entry.testerSteps.begin() + std::ptrdiff_t(k));
                continue;
            }
            inRun = plain;
            ++k;
        }
    }
    for (ESCSweepRecord& r : entry.records)
        r.Set<uint16_t>(EscRec::kTxLevelKey, 0xFFFF);
}
