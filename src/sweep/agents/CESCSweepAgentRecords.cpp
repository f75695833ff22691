// The record utilities of the base agent: inserted records, sweep splits
// and attaches, flagged-record splits and the fetched-result corrections.
#include <algorithm>
#include <cmath>

#include "base/CApplicationException.h"
#include "logging/CTimeProfiler.h"
#include "phone/SUITE_PhoneHandleManager.h"
#include "phonelib/caldata/EscRxDeltaLoss.h"
#include "phonelib/ftm/DlixFtmApi.h"
#include "sweep/agents/CESCSweepAgent.h"
#include "sweep/agents/EscWaitRecords.h"
#include "sweep/agents/CreateESCSweepAgent.h"
#include "sweep/agents/EscRecordRoles.h"

namespace detail_CESCSweepAgentRecords {

void GenerateOpcode(DLIX_HANDLE handle, ESCSweepRecord& record)
{
    CTimeProfiler::CTimestamp point("DLIX_FTM_GENERATE_ESC_OPCODE", 1);
    GetTimeProfiler().LogPoint(point);
    DLIX_FTM_GENERATE_ESC_OPCODE(handle, &record);
}

unsigned MasterDevice(const ESCSweepRecord& r)
{
    return r.U8(EscRole::kMasterDev) & 7u;
}

// The Tx part of a Tx set-up record: a Tx override of the master device
// only, without any Tx measurement.
void SetTxSetup(ESCSweepRecord& r, int32_t paBias)
{
    using namespace EscRole;
    const unsigned d = MasterDevice(r);
    r.Set<uint8_t>(kTxFlag, uint8_t(1u << d));
    r.Set<uint8_t>(TxOverrideKind(d), 1);
    r.Set<uint32_t>(TxOverrideCode(d), 39);
    r.Set<uint8_t>(TxOption(d), 3);
    r.Set<uint8_t>(PaState(d), 0);
    r.Set<uint8_t>(Rgi(d), 0);
    r.Set<int32_t>(PaBias(d), paBias);
    r.Set<uint32_t>(IqGain(d), 0);
    r.Set<uint32_t>(EnvScale(d), 0);
    r.Set<uint32_t>(PaCurrent(d), 0);
    r.Set<uint32_t>(Delay(d), 0);
    for (unsigned k = 0; k < 8; ++k) {
        r.Set<uint16_t>(TxMeasFlags(k), 0);
        r.Set<uint8_t>(HdetAvg(k), 0);
        r.Set<uint8_t>(LpmHdetAvg(k), 0);
    }
    r.Set<uint8_t>(EscRec::kTxMeasMask, 0);
}

// No Rx device, no Rx action, no result.
void SetNoRx(ESCSweepRecord& r)
{
    using namespace EscRole;
    r.Set<uint8_t>(kRxDeviceMask, 0);
    r.Set<uint16_t>(kRxCalAction, 0xFFFF);
    for (unsigned d = 0; d < 8; ++d)
        r.Set<uint16_t>(RxDevice(d), 0xFFFF);
}

} // namespace detail_CESCSweepAgentRecords

void CESCSweepAgent::InsertRepeatedRecords(RecordList& records, RecordPos& recordPos, TimingList& timings,
                                           TimingPos& timingPos, uint16_t intervalUs, uint16_t count)
{
    if (recordPos == records.end() || timingPos == timings.end())
        return;  // nothing to repeat
    ESCSweepRecord record = *recordPos;
    ESCSegmentTiming timing = *timingPos;
    record.Set<uint16_t>(EscRole::kInterval, intervalUs);
    record.Set<uint8_t>(EscRole::kNoOp, 1);
    record.Set<uint8_t>(EscRole::kRadioSetup, 0);
    record.Set<uint16_t>(EscRole::kTxOption, 0);
    // Opcodes are generated without phone traffic: no phone handle.
    detail_CESCSweepAgentRecords::GenerateOpcode(nullptr, record);
    timing.expectedUplinkDbm = 28.0;
    timing.downlinkDbm = -115.0;
    size_t r = size_t(recordPos - records.begin());
    size_t t = size_t(timingPos - timings.begin());
    for (uint16_t k = 0; k < count; ++k) {
        records.insert(records.begin() + std::ptrdiff_t(++r), record);
        timings.insert(timings.begin() + std::ptrdiff_t(++t), timing);
    }
    recordPos = records.begin() + std::ptrdiff_t(r);
    timingPos = timings.begin() + std::ptrdiff_t(t);
}

void ESC_InsertIdleRecord(std::vector<ESCSweepRecord>& records, std::vector<ESCSweepRecord>::iterator& recordPos,
                          std::vector<ESCSegmentTiming>& timings, std::vector<ESCSegmentTiming>::iterator& timingPos)
{
    if (recordPos == records.end() || timingPos == timings.end())
        return;  // no current record to copy
    using namespace EscRole;
    ESCSweepRecord record = *recordPos;
    ESCSegmentTiming timing = *timingPos;
    record.Set<uint8_t>(kNoOp, 1);
    record.Set<uint8_t>(kRadioSetup, 0);
    record.Set<uint8_t>(kTesterMeasured, 0);
    record.Set<uint8_t>(kResultExpected, 0);
    for (size_t at : kActionEnableFive)
        record.Set<uint8_t>(at, 0);
    record.Set<uint8_t>(kDataOpcode, 0);
    record.Set<uint16_t>(kAuxResult, 0);
    record.Set<uint8_t>(PaState(detail_CESCSweepAgentRecords::MasterDevice(record)), 255);
    record.Set<uint16_t>(kRxCalAction, 0xFFFF);
    detail_CESCSweepAgentRecords::GenerateOpcode(nullptr, record);
    timing.execute = 0;
    timing.insertedRecord = 1;
    recordPos = records.insert(recordPos, record);
    timingPos = timings.insert(timingPos, timing);
}

void ESC_InsertTxSetupRecord(std::vector<ESCSweepRecord>& records, std::vector<ESCSweepRecord>::iterator& recordPos,
                             std::vector<ESCSegmentTiming>& timings, std::vector<ESCSegmentTiming>::iterator& timingPos,
                             int32_t paBias)
{
    if (records.empty() || timings.empty())
        return;  // nothing to copy from
    using namespace EscRole;
    // The record and timing in front of the position (the first ones when
    // the position is the start of the list).
    ESCSweepRecord record = recordPos == records.begin() ? *recordPos : *(recordPos - 1);
    ESCSegmentTiming timing = timingPos == timings.begin() ? *timingPos : *(timingPos - 1);
    record.Set<uint8_t>(kRadioSetup, 0);
    record.Set<uint8_t>(kNoOp, 0);
    record.Set<uint8_t>(kTesterMeasured, 0);
    record.Set<uint8_t>(kResultExpected, 0);
    record.Set<uint16_t>(kAuxResult, 0);
    for (size_t at : kActionEnableFive)
        record.Set<uint8_t>(at, 0);
    for (size_t at : kActionEnableTwo)
        record.Set<uint8_t>(at, 0);
    record.Set<uint8_t>(kDataOpcode, 0);
    record.Set<uint8_t>(kRxConfigOnly, 0);
    detail_CESCSweepAgentRecords::SetTxSetup(record, paBias);
    detail_CESCSweepAgentRecords::SetNoRx(record);
    timing.execute = 0;
    timing.insertedRecord = 1;
    detail_CESCSweepAgentRecords::GenerateOpcode(nullptr, record);
    recordPos = records.insert(recordPos, record) + 1;
    timingPos = timings.insert(timingPos, timing) + 1;
}

void CESCSweepAgent::InsertIdleRecord(RecordList& records, RecordPos& recordPos, TimingList& timings,
                                      TimingPos& timingPos)
{
    ESC_InsertIdleRecord(records, recordPos, timings, timingPos);
}

void CESCSweepAgent::InsertTxSetupRecord(RecordList& records, RecordPos& recordPos, TimingList& timings,
                                         TimingPos& timingPos, InfoPos infoPos)
{
    ESC_InsertTxSetupRecord(records, recordPos, timings, timingPos, infoPos->txSetupPaBias);
}

void CESCSweepAgent::SplitSweep(RecordList&, RecordPos& recordPos, TimingList&, TimingPos& timingPos,
                                SweepPos& sweepPos, InfoPos& infoPos, CESCParams& params)
{
    WriteDebug("Splitting Sweep");
    const size_t sweepIndex = size_t(sweepPos - params.sweeps.begin());
    const size_t infoIndex = size_t(infoPos - params.sweepInfos.begin());
    sweep& current = params.sweeps.at(sweepIndex);
    InsertTxSetupRecord(current.records, recordPos, current.testerSteps, timingPos, infoPos);

    sweep tail;
    tail.agent = shared_from_this();
    tail.sweepNumber = current.sweepNumber;
    tail.records.assign(recordPos, current.records.end());
    tail.testerSteps.assign(timingPos, current.testerSteps.end());
    current.records.erase(recordPos, current.records.end());
    current.testerSteps.erase(timingPos, current.testerSteps.end());

    const ESCSweepInfo info = params.sweepInfos.at(infoIndex);
    params.sweeps.insert(params.sweeps.begin() + std::ptrdiff_t(sweepIndex + 1), std::move(tail));
    params.sweepInfos.insert(params.sweepInfos.begin() + std::ptrdiff_t(infoIndex + 1), info);

    sweepPos = params.sweeps.begin() + std::ptrdiff_t(sweepIndex);
    infoPos = params.sweepInfos.begin() + std::ptrdiff_t(infoIndex);
    sweep& shortened = *sweepPos;
    recordPos = shortened.records.empty() ? shortened.records.end() : shortened.records.end() - 1;
    timingPos = shortened.testerSteps.empty() ? shortened.testerSteps.end() : shortened.testerSteps.end() - 1;
}

bool CESCSweepAgent::IsFashionOneForBoth(CESCSweepAgentInterface& other)
{
    return m_sweepFashion.value == 1 && other.SweepFashionValue() == 1;
}

void CESCSweepAgent::AttachSweepAgent(uint16_t sweepType, sweep& current, ESCSweepInfo& info, CESCParams& params,
                                      uint16_t i, ErrorList& errors)
{
    std::shared_ptr<CESCSweepAgentInterface> other;
    CreateESCSweepAgent(other, sweepType, m_pESC, &params);
    if (!other) {
        m_logStream.str(std::string());
        m_logStream << "No sweep agent for sweep to be attached.";
        errors.push_back(m_logStream.str());
        return;
    }
    m_ownSweeps.clear();
    m_ownSweepInfos.clear();
    sweep added;
    if (IsFashionOneForBoth(*other) && !current.records.empty()) {
        info.attached = 1;
        other->CreateSweepRecordList(params, added, info, i, errors);
        current.records.insert(current.records.end(), added.records.begin(), added.records.end());
        current.testerSteps.insert(current.testerSteps.end(), added.testerSteps.begin(), added.testerSteps.end());
        return;
    }
    ESCSweepInfo addedInfo;
    ESCSweepInfo_Init(addedInfo);
    addedInfo.testerActionByAgent = info.testerActionByAgent;
    addedInfo.attached = 0;
    other->CreateSweepRecordList(params, added, addedInfo, i, errors);
    added.agent = other;
    added.sweepNumber = sweepType;
    m_ownSweeps.push_back(std::move(added));
    m_ownSweepInfos.push_back(std::move(addedInfo));
}

void CESCSweepAgent::SplitFlaggedRecords(CESCParams& params, uint16_t& i)
{
    using namespace EscRole;
    constexpr uint64_t kRxBits = 0x20 | 0x4000;
    sweep& s = params.sweeps.at(i);
    RecordList rebuilt;
    rebuilt.reserve(s.records.size());
    for (const ESCSweepRecord& record : s.records) {
        rebuilt.push_back(record);
        const uint64_t mask = record.U64(kOpcodeMask);
        if ((mask & kRxBits) == 0)
            continue;
        rebuilt.push_back(record);
        ESCSweepRecord& rx = rebuilt.back();
        ESCSweepRecord& tx = rebuilt[rebuilt.size() - 2];
        const uint16_t interval = record.U16(kInterval);
        const uint16_t half = uint16_t(((interval / 1000) / 2) * 1000);

        // Tx part.
        const uint64_t txMask = mask & ~kRxBits;
        tx.Set<uint16_t>(kInterval, uint16_t(interval - half));
        tx.Set<uint64_t>(kOpcodeMask, txMask);
        if ((txMask & 0x0FFFFFFFu) <= 0x2000)
            tx.Set<uint16_t>(kOpcodeLength, 2);
        if (txMask == 0) {
            tx.Set<uint8_t>(kNoOp, 1);
            tx.Set<uint8_t>(kTesterMeasured, 0);
            tx.Set<uint8_t>(kResultExpected, 0);
        }
        if ((txMask & 0x8000) == 0)
            tx.Set<uint8_t>(kResultExpected, 0);
        tx.Set<uint8_t>(kRxFlag, 0);
        tx.Set<uint8_t>(kRxDeviceMask, 0);
        tx.Set<uint16_t>(kRxCalAction, 0xFFFF);

        // Rx part.
        rx.Set<uint16_t>(kInterval, half);
        rx.Set<uint64_t>(kOpcodeMask, (mask & 0xFFFFFFFF00000000ull) | 0x4020);
        rx.Set<uint16_t>(kAuxTx, 255);
        rx.Set<uint8_t>(kTesterMeasured, 1);
        for (unsigned d = 0; d < 8; ++d) {
            rx.Set<uint8_t>(PaState(d), 255);
            rx.Set<uint8_t>(TxOverrideKind(d), 0);
            rx.Set<uint16_t>(TxMeasFlags(d), 0);
            rx.Set<uint8_t>(HdetAvg(d), 0);
            rx.Set<uint8_t>(LpmHdetAvg(d), 0);
        }
    }
    s.records = std::move(rebuilt);
}

void CESCSweepAgent::ApplyRxPathLossDeltas(sweep& entry, const ESCSweepInfo& info)
{
    std::vector<uint16_t> devices;
    for (const ESCSweepRecord& r : entry.records)
        for (unsigned d = 0; d < 8; ++d)
            if (r.U16(EscRole::RxDevice(d)) != 0xFFFF &&
                std::find(devices.begin(), devices.end(), uint16_t(d)) == devices.end())
                devices.push_back(uint16_t(d));
    if (devices.empty()) {
        WriteDebug("No Rx Devices for Cal");
        return;
    }
    const std::vector<double>& offsets = info.rxOffsetsDb;
    if (devices.size() != offsets.size())
        WriteDebug("Parameter \"Delta_Rx_Path_Loss_dB_Per_Device\" has been populated with the incorrect number of "
                   "offsets.Number of offsets in parameters:" +
                   std::to_string(offsets.size()) + ". Expected :" + std::to_string(devices.size()));
    std::vector<double> paired;
    for (size_t k = 0; k < devices.size(); ++k)
        paired.push_back(offsets[k % offsets.size()]);
    EscRecordArray array;
    array.count = uint16_t(std::min<size_t>(entry.records.size(), 0xFFFF));
    array.records = entry.records.data();
    DLIX_DEVUD_Apply_ESC_Rx_Delta_Loss(uint32_t(devices.size()), &array, devices.data(), paired.data());
}

void CESCSweepAgent::ApplyFBRxGainOffsetDeltas(CESCParams& params, uint16_t i)
{
    using namespace EscRole;
    const ESCSweepInfo& info = params.sweepInfos.at(i);
    if (info.fbrxGainOffsetEnable != 1 || info.fbrxGainOffsetMode != 2)
        return;
    sweep& s = params.sweeps.at(i);
    std::vector<size_t> selected;
    for (size_t k = 0; k < s.records.size(); ++k) {
        const ESCSweepRecord& r = s.records[k];
        const unsigned d = detail_CESCSweepAgentRecords::MasterDevice(r);
        if (r.U8(kTesterMeasured) == 1 && (r.U16(TxMeasFlags(d)) & 0x08) != 0 && r.U8(FbrxBandwidth(d)) == 3)
            selected.push_back(k);
    }
    if (selected.empty())
        return;
    RecordList added;
    auto deltas = info.fbrxGainOffsetDeltas;  // the lookup adds absent gain states
    for (auto& [bandwidth, byState] : deltas) {
        for (size_t k : selected) {
            ESCSweepRecord copy = s.records[k];
            const unsigned d = detail_CESCSweepAgentRecords::MasterDevice(copy);
            if (bandwidth == 5)
                copy.Set<uint8_t>(FbrxBandwidth(d), 1);
            else if (bandwidth == 7)
                copy.Set<uint8_t>(FbrxBandwidth(d), 2);
            else
                Fail("FBRx Gain Offset Delta Bandwidth = " + std::to_string(bandwidth) + " Not Supported " +
                     "CESCSweepAgent::ApplyFBRxGainOffsetDeltas" + std::to_string(__LINE__));
            const double delta = byState[copy.U8(FbrxGainState(d))];
            // g scaled by -delta dB, truncated toward zero and kept in range.
            const double gain = copy.Get<int16_t>(FbrxLinearGain(d));
            const double scaled = std::trunc(gain * std::pow(10.0, -delta / 20.0));
            copy.Set<int16_t>(FbrxLinearGain(d), int16_t(std::clamp(scaled, -32768.0, 32767.0)));
            added.push_back(copy);
        }
    }
    s.records.insert(s.records.begin() + std::ptrdiff_t(selected.back() + 1), added.begin(), added.end());
}
