#pragma once
// Section setters of an ESC sweep record, the sweep-type predicates the agents
// branch on, two numeric conversions and the record and parameter finders.
// Each setter writes only the fields of its own section; the record's byte
// positions are the phone library's (EscRec), named here by role.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "phonelib/ftm/ESCSweepRecord.h"

struct ESCSweepInfo;
struct ESCParamBlock;
class CESCParams;

namespace EscField {
// Header and radio section.
constexpr size_t kConfigRadio = EscRec::kConfigSegment;  // uint8
constexpr size_t kNoOpSegment = EscRec::kNoOpSegment;    // uint8
constexpr size_t kSegmentLength = EscRec::kInterval;     // uint16, microseconds
constexpr size_t RadioDevice(unsigned k) { return EscRec::kMasterDevice + k; }  // uint8, k < 4
constexpr size_t kTech = EscRec::kTechnology;            // uint8
constexpr size_t kBand = EscRec::kBand;                  // uint16
constexpr size_t kChannelCount = EscRec::kChannelCount;  // uint8
constexpr size_t kMaxChannels = 16;
constexpr size_t Channel(unsigned k) { return EscRec::kChannels + EscRec::kChannelEntry * k; }  // uint32
constexpr size_t RxBandwidth(unsigned k) { return Channel(k) + 4; }                             // uint32
constexpr size_t TxBandwidth(unsigned k) { return Channel(k) + 8; }                             // uint32
// The upper-bound channel list of a linearizer record: the entries after
// the 16 of ChannelList, laid out alike, and its count in the radio
// section's last byte.
constexpr size_t UpperChannel(unsigned k) { return Channel(kMaxChannels + k); }      // uint32
constexpr size_t UpperRxBandwidth(unsigned k) { return UpperChannel(k) + 4; }       // uint32
constexpr size_t UpperTxBandwidth(unsigned k) { return UpperChannel(k) + 8; }       // uint32
constexpr size_t kUpperChannelCount = EscRec::kRadioCfg + EscRec::kRadioCfgSize - 1;  // uint8
constexpr size_t kWaveformType = EscRec::kTxWaveform;        // uint8
constexpr size_t kNumRBs = EscRec::kRbCount;                 // uint8
constexpr size_t kStartRB = EscRec::kStartRb;                // uint8
constexpr size_t kEulWaveformType = EscRec::kWaveform4Value; // uint16
constexpr size_t kRadioSetupActionMask = EscRec::kRadioFlags;      // uint32
constexpr size_t kRadioSetupAction1 = EscRec::kRadioFlag0Value;    // two uint8
constexpr size_t kRadioSetupAction2 = EscRec::kRadioFlag1Value;    // two uint8
constexpr size_t kRadioOption1 = EscRec::kRadioFlag1Value + 2;     // uint8
constexpr size_t kRadioOption2 = EscRec::kRadioFlag1Value + 3;     // uint8

// Tx section.
constexpr size_t kTxConfigOption = EscRec::kTxOverrideWord;  // uint16
constexpr size_t kTxDeviceMask = EscRec::kTxOverrideMask;    // uint8
namespace Tx {
using namespace EscRec::TxOv;
constexpr size_t kOverrideType = kType, kParamMask = kFlags, kBias = kPaBias, kIqGainAction = kIqGainType,
                 kEnvScaleAction = kEnvScaleType, kPaQuiescentCurrent = kPaCurrent, kParam7Action = kDelayType,
                 kParam7Value = kDelay, kPowerDb100 = kExpectedPower, kPowerOption = kPowerParam, kAction2Value = kTail;
} // namespace Tx
constexpr size_t TxEntry(unsigned d) { return EscRec::TxOverrideEntry(d); }
constexpr size_t kFBRxMeasMode = EscRec::kTxMeasWord;     // uint16
constexpr size_t kTxMeasDeviceMask = EscRec::kTxMeasMask; // uint8
namespace TxMeas {
constexpr size_t kFlags = 0, kHdetAverages = 2, kLpmHdetAverages = 3, kFBRxXptMode = 4, kFBRxGainComp = 5,
                 kFBRxGainState = 7, kFBRxUBias = 8, kFBRxRxScale = 9, kFBRxThermRead = 11, kMeasPairA = 12,
                 kMeasPairB = 13, kFBRxPowerGainState = 14, kFBRxPowerDb10 = 15, kFBRxPowerOption1 = 17,
                 kFBRxPowerOption2 = 18;
}
constexpr size_t TxMeasEntry(unsigned d) { return EscRec::TxMeasEntry(d); }
// The measured Tx power of the segment (a double).
constexpr size_t kMeasuredTxPower = EscRec::kTxPower;

// Rx section.
constexpr size_t kRxDeviceBit = EscRec::kRxAction;          // uint16, 0xFFFF = no device
constexpr size_t kRxOption = EscRec::kRxPowerMode;          // uint8
constexpr size_t kRxLevel = EscRec::kExpectedRxAgc;         // uint16
constexpr size_t kRxDeviceMaskCopy = EscRec::kRxFlag;       // uint8
constexpr size_t kRxGainStates = EscRec::kRxFlag + 1;       // 8 x uint8
constexpr size_t kMaxRxGainStates = 8;
constexpr size_t kRxMeasOption = kRxGainStates + 8;         // uint16

// Measurement-action section.
constexpr size_t kMeasDevice = EscRec::kTypedCfgA;        // uint8
constexpr size_t kMeasOption = EscRec::kTypedCfgB;        // uint8
constexpr size_t kMeasActionType = EscRec::kTypedCfgType; // uint16
constexpr size_t MeasParam(unsigned n)                    // n = 1..6: uint8
{
    return EscRec::kTypedCfgFields + (n - 1);
}
constexpr size_t kFBRxMeasType = MeasParam(6) + 1;  // uint8
constexpr size_t kMeasParam7 = kFBRxMeasType + 1;   // uint8
constexpr size_t kMeasParam8 = kMeasParam7 + 1;     // uint8
constexpr size_t kMeasParam9 = kMeasParam8 + 1;     // uint16
constexpr size_t kMeasParam10 = kMeasParam9 + 2;    // uint8
constexpr size_t kMeasSectionMarker = EscRec::kDataRequestMarker;  // uint32, -1 after a reset

// XPT section.
constexpr size_t kXptActionMask = EscRec::kMaskedCfgMask;  // uint32
constexpr size_t kXptBlock1 = EscRec::kMaskedCfgBlockA;    // 3 x uint8
constexpr size_t kXptBlock2 = EscRec::kMaskedCfgBlockB;    // uint8 x3, uint16, uint8 x3
constexpr size_t kAuxActionType = EscRec::kSelectCfgSelector;  // uint16, 0xFFFF = none
constexpr size_t kAuxActionDevice = EscRec::kSelectCfgValue;   // uint8

// Rx entries.
constexpr size_t kRxDeviceMask = EscRec::kRxMeasMask;  // uint8
namespace RxEntry {
constexpr size_t kAction = 0, kDevice = 2, kOption = 3, kValue = 4;
}
constexpr size_t RxEntryAt(unsigned d) { return EscRec::RxMeasEntry(d); }

// Secondary-radio (reference-cal) section.
namespace RefCal {
constexpr size_t kBase = EscRec::kIdcRequest;
constexpr size_t kEnable = kBase + 0, kDevice = kBase + 1, kOption = kBase + 2, kValue = kBase + 3, kTech = kBase + 5,
                 kBand = kBase + 6, kChannel = kBase + 8, kFlags = kBase + 12, kListCount = kBase + 16,
                 kList = kBase + 17, kListValue = kBase + 31, kList2Count = kBase + 33, kList2 = kBase + 34,
                 kList2Value = kBase + 38, kFBRxMode = kBase + 40, kFBRxOption = kBase + 41, kFBRxRef = kBase + 42,
                 kFBRxCount = kBase + 46, kFBRxStates = kBase + 47, kFBRxGainComp = kBase + 55,
                 kFBRxValue = kBase + 56, kFBRxByte = kBase + 60, kFBRxWord = kBase + 61, kFBRxTail = kBase + 63,
                 kEnd = kBase + 67;
constexpr size_t kMaxList = 14, kMaxList2 = 4, kMaxFBRxStates = 8;
} // namespace RefCal

// Sequence and tail fields.
constexpr size_t kSeqBuildType = EscRec::kSeqBldType;         // uint16
constexpr size_t kSeqBuildIndex = EscRec::kSeqBldActivityId;  // int32
constexpr size_t kSeqExecType = EscRec::kSeqExecType;         // uint16
constexpr size_t kSeqExecIndex = EscRec::kSeqExecActivityId;  // int32
constexpr size_t kTxPurpose = EscRec::kTxLevelKey;            // uint16, 0xFFFF = unset
constexpr size_t kExpectsTEMeasurement = EscRec::kResultsValid;  // uint8
constexpr size_t kExpectsUEResult = EscRec::kExpectResults;      // uint8
constexpr size_t kSweepType = EscRec::kSweepNumber;              // uint16
constexpr size_t kSubMode = EscRec::kSegmentKind;                // uint16
constexpr size_t kGroupKey = EscRec::kGroupKey;                  // uint8 used

static_assert(kMeasuredTxPower == 944);
static_assert(kTxPurpose == 58142 && kExpectsTEMeasurement == 58144 && kExpectsUEResult == 58145 &&
              kSweepType == 58146 && kSubMode == 58148);
static_assert(Channel(kMaxChannels - 1) + EscRec::kChannelEntry <= kWaveformType);
static_assert(kRadioOption2 < EscRec::kRadioCfg + EscRec::kRadioCfgSize);
static_assert(UpperChannel(kMaxChannels - 1) + EscRec::kChannelEntry <= kWaveformType);
static_assert(kUpperChannelCount > kRadioOption2);
static_assert(kRxMeasOption + 2 <= EscRec::kRxOffset);
static_assert(kMeasParam10 < EscRec::kDataArea);
static_assert(RefCal::kEnd <= EscRec::EnhIdc::kBase);
} // namespace EscField

// Input of ESC_SetSweepRecordXptConfig: the action mask, then values 1 to 8.
struct ESCXptConfigSpec {
    uint32_t mask = 0;
    uint32_t values[8] = {};
};

// Input of ESC_SetSweepRecordFBRxPowerMeas.
struct ESCFBRxPowerMeasSpec {
    uint8_t DeviceMask = 0;
    uint32_t GainState = 0;
    double Power = 0.0;
    uint8_t Option1 = 0;
    uint8_t Option2 = 0;
    uint8_t ExtraFlag = 0;
};

// Output of ESC_SplitPowerDeltaIn6dBSteps.
struct ESCPowerStepSplit {
    int16_t Index = 0;
    uint32_t Value = 0;
};

// Output of ESC_UnpackWordPair.
struct ESCWordPair {
    uint16_t HighRaw = 0;
    uint16_t LowRaw = 0;
    int16_t PeakMagnitude = 0;
    int16_t High = 0;
    int16_t Low = 0;
};

// The measured Tx power of a record: stored as a double; read back as its
// integer part, low 16 bits, signed (tenths of a dB).
void ESC_SetMeasuredTxPower(ESCSweepRecord& record, double value);
double ESC_GetMeasuredTxPowerRaw(const ESCSweepRecord& record);
int16_t ESC_GetMeasuredTxPowerDb10(const ESCSweepRecord& record);

// The technology code the phone expects: 10 -> 3, 11 -> 4, others unchanged.
uint8_t ESC_MapRecordTech(uint32_t tech);

void ESC_SetSweepRecordRadioConfig(ESCSweepRecord& r, uint32_t configRadio, uint32_t noOp, uint32_t tech, uint16_t band,
                                   uint8_t device0, uint8_t device1, uint8_t device2, uint8_t device3,
                                   uint8_t waveformType, uint32_t txBandwidth, uint32_t rxBandwidth, uint8_t numRBs,
                                   uint8_t startRB, uint16_t eulWaveformType, uint32_t channelCount, uint32_t channel,
                                   uint16_t segmentLength, uint8_t option1, uint8_t option2);
void ESC_SetSweepRecordRadioConfigMulti(ESCSweepRecord& r, uint32_t configRadio, uint32_t noOp, uint32_t tech,
                                        uint16_t band, uint8_t device0, uint8_t device1, uint8_t device2,
                                        uint8_t device3, uint8_t waveformType, uint32_t txBandwidth,
                                        uint32_t rxBandwidth, uint8_t numRBs, uint8_t startRB,
                                        uint16_t eulWaveformType, uint32_t channelCount,
                                        const std::vector<uint32_t>& channels, uint16_t segmentLength, uint8_t option1,
                                        uint8_t option2);
void ESC_SetSweepRecordTxConfig(ESCSweepRecord& r, uint8_t paState, uint8_t rgi, uint32_t bias, uint16_t iqGain,
                                uint16_t envScale, uint32_t paQuiescentCurrent, uint8_t xptMode, uint16_t action2Value,
                                double power, uint32_t powerOption, uint8_t hdetAverages, uint8_t lpmHdetAverages,
                                uint8_t deviceMask, uint16_t purpose, uint8_t extraFlag, uint32_t paramMask,
                                uint32_t actionMask, uint8_t overrideType, uint32_t configOption, uint8_t param7Action,
                                uint32_t param7Value, uint8_t iqGainAction, uint8_t envScaleAction, uint8_t pairA,
                                uint8_t pairB);
void ESC_SetSweepRecordMeasAction(ESCSweepRecord& r, uint16_t type, uint8_t device, uint8_t option, uint8_t value1,
                                  uint8_t value2, uint32_t packed, uint8_t value3);
void ESC_SetSweepRecordMeasParams(ESCSweepRecord& r, uint16_t type, uint8_t device, uint8_t option, uint8_t p4,
                                  uint8_t p5, uint8_t p6, uint8_t p7);
void ESC_SetSweepRecordRxSetup(ESCSweepRecord& r, uint16_t deviceBit, uint8_t deviceMask, uint8_t option);
void ESC_SetSweepRecordRxAction(ESCSweepRecord& r, uint16_t value, uint8_t mask);
// Throws CApplicationException when the count is above 8 (after writing the
// device and level fields).
void ESC_SetSweepRecordRxConfig(ESCSweepRecord& r, uint8_t deviceMask, uint16_t rxDevice, uint8_t option,
                                uint16_t level, uint16_t measOption, const uint16_t* gainStates, uint32_t count,
                                uint8_t special);
void ESC_SetSweepRecordXptConfig(ESCSweepRecord& r, const ESCXptConfigSpec& spec, uint16_t segmentLength);
void ESC_SetSweepRecordFBRxMeas(ESCSweepRecord& r, uint8_t mask, uint8_t xptMode, uint32_t gainComp, uint8_t gainState,
                                uint8_t uBias, uint16_t rxScale, uint8_t thermRead, uint8_t extraFlag);
void ESC_SetSweepRecordFBRxPowerMeas(const ESCFBRxPowerMeasSpec& spec, ESCSweepRecord& r);
// Lists longer than the record holds (14 and 4 values) are stored up to the
// capacity with an error-stream line naming the field.
void ESC_SetSweepRecordRefCal(ESCSweepRecord& r, uint8_t enable, uint8_t device, uint8_t option, uint16_t value,
                              uint32_t tech, uint16_t band, uint32_t channel, uint32_t flags,
                              const std::vector<uint32_t>& list, uint16_t listValue, const std::vector<uint32_t>& list2,
                              uint32_t list2Count, uint16_t list2Value);
void ESC_SetSweepRecordTxRefCal(ESCSweepRecord& r, uint8_t enable, uint8_t device, uint16_t value, uint32_t tech,
                                uint16_t band, uint32_t channel, uint8_t fbrxState, uint16_t listValue,
                                uint16_t packedOption, uint16_t fbrxMode, uint32_t fbrxRef, uint32_t fbrxCount,
                                std::vector<uint32_t> fbrxStates, std::vector<uint32_t> second, uint16_t byteWord,
                                uint32_t fbrxValue, uint16_t fbrxWord, uint32_t fbrxTail);

// Sweep-type predicates (types compared as 16-bit values).
bool ESC_IsFreqCompSweepType(uint16_t type);
bool ESC_IsInternalCalSweepType(uint16_t type);
bool ESC_IsInternalCalLinearizerSweepType(uint16_t type);
bool ESC_IsLinearizerSweepType(uint16_t type);
bool ESC_IsRefCalSweepType(uint16_t type);
bool ESC_IsTxNVSweepType(uint16_t type);
bool ESC_IsValueZeroOrOne(uint8_t value);
// Segment-length discovery sweeps (1005, 2002) and IDC sweeps (2003).
bool ESC_IsSegmentLengthDiscoverySweepType(uint16_t type);
bool ESC_IsIDCSweepType(uint16_t type);
bool ESC_IsValueThree(uint8_t value);

uint16_t ESC_GetTxMeasMode(const ESCSweepRecord& record, const ESCSweepInfo& info);
uint8_t ESC_GetRxMeasKind(const ESCSweepRecord& record, unsigned entryIndex);
bool ESCParams_NeedsTxNV(const CESCParams& params);
uint8_t ESCSweepInfo_FreqCompFlagSet(const CESCParams& params);
bool ESCParams_HasRxRsbSweep(const CESCParams& params);
bool ESCParams_NeedsMultiBandTxRefNV(const CESCParams& params);

using ESCRecordIter = std::vector<ESCSweepRecord>::iterator;
ESCRecordIter ESC_FindRecordByRadio(ESCRecordIter first, ESCRecordIter last, uint32_t techAndBand, uint8_t key);
ESCRecordIter ESC_FindRecordRadioChange(ESCRecordIter first, ESCRecordIter last, uint32_t techAndBand, uint8_t key);
uint16_t ESC_FindSweepParamsByType(uint16_t type, const ESCParamBlock& block);

void ESC_SplitPowerDeltaIn6dBSteps(int16_t startIndex, uint32_t base, double target, double reference,
                                   ESCPowerStepSplit& out);
void ESC_UnpackWordPair(uint32_t word, ESCWordPair& out);
