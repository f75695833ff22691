#include "sweep/agents/EscWaitRecords.h"

#include <string>

#include "base/CApplicationException.h"
#include "logging/CTimeProfiler.h"
#include "phonelib/ftm/DlixFtmApi.h"
#include "sweep/ESCRecordSetters.h"
#include "sweep/agents/EscRecordRoles.h"

namespace detail_EscWaitRecords {

constexpr uint32_t kFirstPieceUs = 60000;

void GenerateOpcode(ESCSweepRecord& record)
{
    CTimeProfiler::CTimestamp point("DLIX_FTM_GENERATE_ESC_OPCODE", 1);
    DLIX_FTM_GENERATE_ESC_OPCODE(nullptr, &record);
}

// The radio configuration of the template with the caller's values, every
// measurement, data and reference-cal action off.
ESCSweepRecord Prepare(const ESCSweepRecord& t, uint8_t configRadio, uint8_t radioSetupValue, uint8_t device2,
                       uint8_t device3, uint16_t txMeasMode, uint16_t firstLength)
{
    using namespace EscField;
    ESCSweepRecord r = t;
    const unsigned count = t.U8(kChannelCount);
    if (count < 2) {
        ESC_SetSweepRecordRadioConfig(r, configRadio, 0, t.U8(kTech), t.U16(kBand), t.U8(RadioDevice(0)),
                                      t.U8(RadioDevice(1)), device2, device3, t.U8(kWaveformType),
                                      t.U32(TxBandwidth(0)), t.U32(RxBandwidth(0)), t.U8(kNumRBs), t.U8(kStartRB),
                                      t.U16(kEulWaveformType), 1, t.U32(Channel(0)), firstLength, 0, 0);
    } else {
        std::vector<uint32_t> channels;
        for (unsigned k = 0; k < count && k < kMaxChannels; ++k)
            channels.push_back(t.U32(Channel(k)));
        ESC_SetSweepRecordRadioConfigMulti(r, configRadio, 0, t.U8(kTech), t.U16(kBand), t.U8(RadioDevice(0)),
                                           t.U8(RadioDevice(1)), device2, device3, t.U8(kWaveformType),
                                           t.U32(TxBandwidth(0)), t.U32(RxBandwidth(0)), t.U8(kNumRBs),
                                           t.U8(kStartRB), t.U16(kEulWaveformType), count, channels, firstLength, 0,
                                           0);
    }
    r.Set<uint16_t>(kSegmentLength, firstLength);
    r.Set<uint8_t>(EscWaitField::kRadioSetupValue, radioSetupValue);
    r.Set<uint16_t>(EscWaitField::kTxMeasMode, txMeasMode);
    const unsigned device0 = t.U8(RadioDevice(0));
    if (device0 < 8)
        r.Set<uint8_t>(TxEntry(device0) + Tx::kPaState, 255);
    r.Set<uint16_t>(kRxDeviceBit, 0xFFFF);
    r.Set<uint16_t>(kMeasActionType, 0);
    r.Set<uint8_t>(MeasParam(1), 0);
    r.Set<uint8_t>(MeasParam(6), 0);
    for (size_t enable : EscRole::kActionEnableFive)
        r.Set<uint8_t>(enable, 0);
    r.Set<uint8_t>(EscRec::kDataAreaEnd, 0);
    r.Set<uint16_t>(kAuxActionType, 0xFFFF);
    r.Set<uint8_t>(RefCal::kEnable, 0);
    r.Set<uint8_t>(kExpectsTEMeasurement, 0);
    return r;
}

} // namespace detail_EscWaitRecords

void Generate_ESC_Opcodes(std::vector<ESCSweepRecord>& records, size_t& recordPos,
                          std::vector<TesterStepRecord>& steps, size_t& stepPos, uint8_t configRadio,
                          uint8_t radioSetupValue, uint8_t radioDevice2, uint8_t radioDevice3, uint16_t txMeasMode,
                          uint32_t durationUs, bool firstPieceMode)
{
    using namespace detail_EscWaitRecords;
    if (recordPos >= records.size() || stepPos >= steps.size())
        throw CApplicationException("GENERAL_EXCEPTION",
                                    "Generate_ESC_Opcodes: the template record " + std::to_string(recordPos) +
                                        " or tester segment " + std::to_string(stepPos) +
                                        " is outside the sweep being built");
    const uint32_t length = records[recordPos].U16(EscField::kSegmentLength);
    uint32_t first = length;
    uint32_t waits = 0;
    if (firstPieceMode) {
        first = durationUs <= kFirstPieceUs ? durationUs : kFirstPieceUs;
        if (durationUs > kFirstPieceUs)
            waits = length == 0 ? 1 : (durationUs - kFirstPieceUs + length - 1) / length;
    } else if (length != 0) {
        const uint32_t pieces = (durationUs + length - 1) / length;
        waits = pieces > 1 ? pieces - 1 : 0;
    }
    if (waits > 0 && length == 0)
        throw CApplicationException("GENERAL_EXCEPTION",
                                    "Generate_ESC_Opcodes: the template record has segment length 0; a wait of " +
                                        std::to_string(durationUs) + " us cannot be split into segments");

    TesterStepRecord step = steps[stepPos];
    step.execute = 0;
    step.insertedRecord = 1;
    ESCSweepRecord record = Prepare(records[recordPos], configRadio, radioSetupValue, radioDevice2, radioDevice3,
                                    txMeasMode, static_cast<uint16_t>(first));
    GenerateOpcode(record);
    records.insert(records.begin() + static_cast<long>(recordPos), record);
    steps.insert(steps.begin() + static_cast<long>(stepPos), step);
    if (waits > 0) {
        record.Set<uint16_t>(EscField::kSegmentLength, static_cast<uint16_t>(length));
        record.Set<uint8_t>(EscField::kNoOpSegment, 1);
        GenerateOpcode(record);
        records.insert(records.begin() + static_cast<long>(recordPos + 1), waits, record);
        steps.insert(steps.begin() + static_cast<long>(stepPos + 1), waits, step);
    }
    recordPos += waits;
    stepPos += waits;
}
