#pragma once
// One ESC calibration sweep segment: a packed little-endian record of 58158
// bytes that the sweep agents fill, the sweep packer reads and the result
// parser writes. The bytes keep every field at its fixed position so the
// callers and the library lay the record out alike; the 4-byte pointer
// slots of the layout stay zero here and the nested objects they would name
// are owned as typed members beside the bytes.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <type_traits>
#include <vector>

#include "phonelib/ftm/AptSequencePayload.h"
#include "phonelib/ftm/SequencePayloads.h"

namespace EscRec {

constexpr size_t kSize = 58158;

// Segment head.
constexpr size_t kConfigSegment = 3;  // uint8, radio-configuration flag
constexpr size_t kNoOpSegment = 4;    // uint8, no-op (hold) segment
constexpr size_t kOpcodeSize = 6;     // uint16 opcode size word
constexpr size_t kOpcode = 8;         // uint64 opcode bit mask
constexpr size_t kInterval = 16;      // uint16 segment duration (us)

// RADIO_CFG block (420 bytes).
constexpr size_t kRadioCfg = 18;
constexpr size_t kRadioVersion = kRadioCfg + 0;
constexpr size_t kRadioReserved = kRadioCfg + 2;      // uint16
constexpr size_t kMasterDevice = kRadioCfg + 4;       // uint8
constexpr size_t kSlaveDevice = kRadioCfg + 5;
constexpr size_t kMasterDeviceState = kRadioCfg + 6;
constexpr size_t kSlaveDeviceState = kRadioCfg + 7;
constexpr size_t kTechnology = 30;                    // uint8
constexpr size_t kBand = 31;                          // uint16
constexpr size_t kChannelCount = 33;                  // uint8, up to 32
constexpr size_t kChannels = 34;                      // 32 x {uint32 channel, uint32 Rx BW, uint32 Tx BW}
constexpr size_t kChannelEntry = 12;
constexpr size_t kMaxChannels = 32;
constexpr size_t kTxWaveform = kChannels + kMaxChannels * kChannelEntry;  // uint8
constexpr size_t kWaveform2Value = kTxWaveform + 1;   // uint32
constexpr size_t kRbCount = kWaveform2Value + 4;      // uint8
constexpr size_t kStartRb = kRbCount + 1;             // uint8
constexpr size_t kWaveform4Value = kStartRb + 1;      // uint16
constexpr size_t kRadioFlags = kWaveform4Value + 2;   // uint32 (version 1)
constexpr size_t kRadioFlag0Value = kRadioFlags + 4;  // uint16
constexpr size_t kRadioFlag1Value = kRadioFlag0Value + 2;
constexpr size_t kRadioCfgSize = 420;

// TX_OVERRIDE block: head, device mask, 8 entries of 43 bytes.
constexpr size_t kTxOverride = kRadioCfg + kRadioCfgSize;
constexpr size_t kTxOverrideWord = kTxOverride + 2;   // uint16
constexpr size_t kTxOverrideMask = kTxOverride + 4;   // uint8
constexpr size_t kTxOverrideEntries = kTxOverride + 5;
constexpr size_t kTxOverrideEntry = 43;
namespace TxOv {
constexpr size_t kXptMode = 0, kActionMask = 1, kType = 5, kFlags = 6, kPaState = 10, kRgi = 11, kPaBias = 12, kIqGainType = 16,
                 kIqGain = 17, kEnvScaleType = 21, kEnvScale = 22, kPaCurrent = 26, kDelayType = 30, kDelay = 31,
                 kExpectedPower = 35, kPowerParam = 37, kTail = 41;
}
constexpr size_t TxOverrideEntry(unsigned k) { return kTxOverrideEntries + kTxOverrideEntry * k; }

// TX_MEAS block: head, device mask, 8 entries of 19 bytes.
constexpr size_t kTxMeas = kTxOverrideEntries + 8 * kTxOverrideEntry;
constexpr size_t kTxMeasWord = kTxMeas + 2;
constexpr size_t kTxMeasMask = kTxMeas + 4;
constexpr size_t kTxMeasEntries = kTxMeas + 5;
constexpr size_t kTxMeasEntry = 19;
namespace TxMeas {
constexpr size_t kAction = 0, kHdetAvg = 2, kLpmHdetAvg = 3, kBit3 = 4, kFbrxGainState = 7, kBit4 = 12, kBit5 = 14,
                 kFbrxAgcExtendedResult = 18;
}
constexpr size_t TxMeasEntry(unsigned k) { return kTxMeasEntries + kTxMeasEntry * k; }

// Results of the Tx side and the segment's Tx power.
constexpr size_t kTxPower = kTxMeasEntries + 8 * kTxMeasEntry;  // double
constexpr size_t kTxMeasRes = kTxPower + 8;                      // 8 x 64-byte device blocks
constexpr size_t kTxMeasResDevice = 64;
constexpr size_t TxMeasRes(unsigned d) { return kTxMeasRes + kTxMeasResDevice * d; }  // hdet, lpmHdet, therm (uint16 each)
constexpr size_t kFbGainMeasRes = kTxMeasRes + 8 * kTxMeasResDevice;  // 85 bytes
constexpr size_t kFbGainMeasResSize = 85;
constexpr size_t kFbrxMode = kFbGainMeasRes + 1;
constexpr size_t kFbrxMeasuredGain = kFbGainMeasRes + 3;
constexpr size_t kFbPowerRead = kFbGainMeasRes + kFbGainMeasResSize;  // uint16
constexpr size_t kFbGainAgcMeasRes = kFbPowerRead + 2;                 // 129 bytes
constexpr size_t kFbGainAgcMeasResSize = 129;

// Rx configuration and Rx results.
constexpr size_t kRxAction = kFbGainAgcMeasRes + kFbGainAgcMeasResSize;  // uint16, 0xFFFF = no Rx measurement
constexpr size_t kRxPowerMode = kRxAction + 2;                           // uint8
constexpr size_t kExpectedRxAgc = kRxAction + 3;                          // int16 (not sent)
constexpr size_t kRxFlag = kRxAction + 5;                                 // uint8
constexpr size_t kRxAction16Res = kRxAction + 6;                          // uint16, uint8
constexpr size_t kRxOffset = 1699;                                        // int16 [8][32]
constexpr size_t RxOffset(unsigned d, unsigned b) { return kRxOffset + 64 * d + 2 * b; }
constexpr size_t kRxDcOffsetI = kRxOffset + 8 * 32 * 2;  // int32 [8][32]
constexpr size_t kRxDcOffsetQ = kRxDcOffsetI + 8 * 32 * 4;
constexpr size_t RxDcOffsetI(unsigned d, unsigned b) { return kRxDcOffsetI + 128 * d + 4 * b; }
constexpr size_t RxDcOffsetQ(unsigned d, unsigned b) { return kRxDcOffsetQ + 128 * d + 4 * b; }

// TYPED_CFG block: head, two bytes, uint16 type, up to four type fields.
// Three bytes lie between the Rx DC offsets and the block (the FBRx reading
// and gain state of an FBRx calibration result), so the measurement devices
// sit at 4266/4267 and the measurement action word at 4268.
constexpr size_t kTypedCfg = 4262;
static_assert(kTypedCfg >= kRxDcOffsetQ + 8 * 32 * 4, "typed configuration overlaps the Rx DC offsets");
constexpr size_t kTypedCfgA = kTypedCfg + 4;
constexpr size_t kTypedCfgB = kTypedCfg + 5;
constexpr size_t kTypedCfgType = kTypedCfg + 6;    // uint16, 0 = none
constexpr size_t kTypedCfgFields = kTypedCfg + 8;  // uint8, uint8, uint16

// Data area (the data opcode request), with the request type that tells
// the result walk whether the phone generates FBRx NV.
constexpr size_t kDataArea = 4293;
constexpr size_t kDataRequestMarker = 4303;  // uint32, all ones after a reset
constexpr size_t kDataOpcodeReqType = 5418;  // int32
constexpr size_t kDataAreaEnd = 7702;        // uint8, nonzero: the record is a data request

// Data results (segment result type 11), by data result action.
constexpr size_t kDpdTables = 7703;  // action 4: 2 x 10 entries of 74 bytes
constexpr size_t kDpdEntry = 74;
constexpr size_t kAction5Tables = kDpdTables + 20 * kDpdEntry;  // action 5: 2 x 10 entries of 258 bytes
constexpr size_t kAction5Entry = 258;
constexpr size_t kDelayBlock = kAction5Tables + 20 * kAction5Entry;  // action 3: three uint32
constexpr size_t kPinCompBlock = kDelayBlock + 12;  // action 8: uint32, uint32, uint8, uint8
constexpr size_t kPinCalBlock = kPinCompBlock + 10;  // action 10: 15 bytes
namespace PinCal {
constexpr size_t kValue = 0, kProcessMask = 4, kStatusMask = 5, kPinComp = 6, kPinCompByte = 10, kAmpmScaling = 11, kSize = 15;
}
constexpr size_t kXptSweepEpt = 14384;  // action 6: EPT and ET blocks of 819 bytes
constexpr size_t kXptSweepEt = kXptSweepEpt + 819;
namespace XptSweep {
constexpr size_t kMask = 0;            // uint16 content mask
constexpr size_t kMlineCount = 2;      // bit 0: uint8, 64 x {uint8, uint32, uint32}
constexpr size_t kMline = 3;
constexpr size_t kMlineEntry = 9;
constexpr size_t kSelectionA = kMline + 64 * kMlineEntry;  // bit 1: 10 x {uint8, uint8, uint16, uint32}
constexpr size_t kSelectionB = kSelectionA + 80;           // (EPT calculated entries)
constexpr size_t kSelectionEntry = 8;
constexpr size_t kCompressionCount = kSelectionB + 80;     // bit 2: uint8, 10 bytes
constexpr size_t kCompression = kCompressionCount + 1;
constexpr size_t kSlope = kCompression + 10;               // bit 3: six uint32
constexpr size_t kRmsCount = kSlope + 24;                  // bit 4: uint8, 10 x uint32
constexpr size_t kRms = kRmsCount + 1;
constexpr size_t kTrailing = kRms + 40;                    // uint32
constexpr size_t kSize = 819;
static_assert(kTrailing + 4 == kSize);
} // namespace XptSweep
constexpr size_t kXptCapSlot = kXptSweepEt + 819;  // pointer slot of the XPT capture object (action 7)
constexpr size_t kFbrxNvStatus = 16026;             // action 11: uint8 status, uint16 NV id, uint32 time (us)
constexpr size_t kFbrxNvId = kFbrxNvStatus + 1;
constexpr size_t kFbrxNvTime = kFbrxNvStatus + 3;
constexpr size_t kDataResRfCalSlot = 16033;          // pointer slot (action 12)
constexpr size_t kDeviceInfoSlot = 16037;            // pointer slot (action 18)
constexpr size_t kDeltaGain = 16041;                 // action 15: uint8 count, 4 tables of 26 bytes
constexpr size_t kDeltaGainTable = 26;               // uint8 points, uint8, 8 points of 3 bytes
constexpr size_t kPushRxStatus = kDeltaGain + 1 + 4 * kDeltaGainTable;  // action 16: uint32
constexpr size_t kDataResCharSlot = kPushRxStatus + 4;                  // pointer slot (action 17)

// MASKED_CFG and SELECT_CFG blocks (each with a 4-byte head).
constexpr size_t kMaskedCfg = kDataResCharSlot + 4;
constexpr size_t kMaskedCfgMask = kMaskedCfg + 4;    // uint32
constexpr size_t kMaskedCfgBlockA = kMaskedCfg + 8;  // 3 bytes
constexpr size_t kMaskedCfgBlockB = kMaskedCfg + 11; // 3 bytes, uint16, 3 bytes
constexpr size_t kSelectCfg = kMaskedCfg + 19;
constexpr size_t kSelectCfgSelector = kSelectCfg + 4;  // uint16, 0xFFFF = none
constexpr size_t kSelectCfgValue = kSelectCfgSelector + 2;

// RX_MEAS block: head, device mask, 8 entries of 10 bytes.
constexpr size_t kRxMeas = 16180;
constexpr size_t kRxMeasMask = kRxMeas + 4;
constexpr size_t kRxMeasEntries = kRxMeas + 5;
constexpr size_t kRxMeasEntry = 10;
namespace RxMeas {
constexpr size_t kAction = 0, kValue32 = 2, kValue16 = 6, kExpectedLnaState = 8, kExpectedRxPowerMode = 9;
}
constexpr size_t RxMeasEntry(unsigned d) { return kRxMeasEntries + kRxMeasEntry * d; }

// Internal device calibration request fields follow the Rx measurement
// block (16265 to 16343; read by the Rx RSB and FBRx DC consumers).
constexpr size_t kIdcRequest = kRxMeasEntries + 8 * kRxMeasEntry;

// Enhanced internal device calibration results (segment result type 17).
// Action 3 fills the FBRx DC block (value = FBRx mode, the gain-state bytes,
// the DC pairs, then the count); action 5 the RSB results.
namespace EnhIdc {
constexpr size_t kBase = 16344;
constexpr size_t kValue = kBase + 0;            // uint32 (action 3)
constexpr size_t kBytes = kBase + 4;            // uint8 [4]
constexpr size_t kPairs = kBase + 8;            // uint32 [4][2]
constexpr size_t kCount = kBase + 40;           // uint8 (action 3)
constexpr size_t kErrorCode = kBase + 41;       // uint32 (actions 4 and 5)
constexpr size_t kRsbType = kBase + 45;         // uint16
constexpr size_t kRsbBytes = kBase + 47;        // two uint8
constexpr size_t kGains = kBase + 49;           // uint8 [8]
constexpr size_t kItems = kBase + 57;           // [8 groups][8] items of 15 bytes
constexpr size_t kItemCount = kItems + 8 * 8 * 15;  // uint32
constexpr size_t kTriples = kItemCount + 4;     // 3-byte items
constexpr size_t kMaxTriples = 64;
constexpr size_t kEnd = kTriples + 3 * kMaxTriples;
} // namespace EnhIdc

// Results of segment result types 18 and 19, and whether the record carries
// an XPT opcode block.
constexpr size_t kSegResult18 = EnhIdc::kEnd;        // three uint32
constexpr size_t kSegResult19 = kSegResult18 + 12;   // three uint32
constexpr size_t kXptPresent = kSegResult19 + 12;    // uint8

// SEQ_BLD block: 10-byte head, inline parameter blocks.
constexpr size_t kSeqBld = 20435;
constexpr size_t kSeqBldType = kSeqBld + 4;        // uint16, 0 = none
constexpr size_t kSeqBldActivityId = kSeqBld + 6;  // uint32, all ones = free
constexpr size_t kRadioSetup = kSeqBld + 10;       // 4854-byte radio set-up block
constexpr size_t kRadioSetupSize = 4854;
constexpr size_t kXptArea = 25299;
constexpr size_t kAptBlock = 35961;  // 12270-byte APT build block
constexpr size_t kSeqBldParallel = 58023;

// SEQ_EXEC block.
constexpr size_t kSeqExec = 58054;
constexpr size_t kSeqExecType = kSeqExec + 4;        // uint16, 0 = none
constexpr size_t kSeqExecActivityId = kSeqExec + 6;  // uint32, all ones = free
constexpr size_t kSeqExecType1Value = kSeqExec + 10;
constexpr size_t kSeqExecType6Value = kSeqExec + 11;
constexpr size_t kSeqExecParallel = kSeqExec + 12;

// POLLING block (a 32-byte polling record).
constexpr size_t kPolling = 58110;
constexpr size_t kPollingValue = kPolling + 4;       // uint32
constexpr size_t kPollingEventMask = kPolling + 8;   // uint64
constexpr size_t kPollingConditionA = kPolling + 16; // two uint32
constexpr size_t kPollingConditionB = kPolling + 24; // two uint32
constexpr size_t kPollingSize = 32;

// Record tail.
constexpr size_t kTxLevelKey = 58142;     // uint16, 0xFFFF after a reset
constexpr size_t kResultsValid = 58144;   // uint8, the record carries results
constexpr size_t kExpectResults = 58145;  // uint8, 1 = a result block follows in the stream
constexpr size_t kSweepNumber = 58146;    // uint16
constexpr size_t kSegmentKind = 58148;    // uint16
constexpr size_t kGroupKey = 58150;       // uint32
constexpr size_t kGroupPosition = 58154;  // uint32

// Positions other parts of the system rely on.
static_assert(kMasterDevice == 22 && kTechnology == 30 && kBand == 31 && kChannelCount == 33 && kChannels == 34);
static_assert(kTxOverride == 438 && kTxOverrideMask == 442 && TxOverrideEntry(0) + TxOv::kPaState == 453);
static_assert(TxOverrideEntry(1) + TxOv::kPaState == 453 + 43);
static_assert(kTxMeasMask == 791 && TxMeasEntry(0) == 792 && TxMeasEntry(0) + TxMeas::kFbrxGainState == 799);
static_assert(TxMeasEntry(2) + TxMeas::kFbrxGainState == 799 + 2 * 19);
static_assert(kTxPower == 944 && kFbGainMeasRes == 1464 && kFbrxMode == 1465 && kFbrxMeasuredGain == 1467);
static_assert(kRxAction == 1680 && kRxPowerMode == 1682 && kRxFlag == 1685);
static_assert(RxOffset(1, 3) == 1699 + 64 + 6 && kRxDcOffsetQ + 8 * 32 * 4 <= kDataArea);
static_assert(kTypedCfgFields + 4 <= kDataArea);
static_assert(kDpdTables == kDataAreaEnd + 1 && kDelayBlock + 8 == 14351 && kPinCalBlock == 14365);
static_assert(kXptSweepEpt + XptSweep::kTrailing == 15199 && kXptSweepEt + XptSweep::kTrailing == 16018);
static_assert(kXptCapSlot + 4 == kFbrxNvStatus && kFbrxNvStatus + 7 == kDataResRfCalSlot);
static_assert(kPushRxStatus == 16146 && kSelectCfgValue + 1 == kRxMeas);
static_assert(kRxMeasMask == 16184 && RxMeasEntry(0) == 16185 && RxMeasEntry(3) == 16185 + 30);
static_assert(kIdcRequest == 16265 && EnhIdc::kCount == 16384 && EnhIdc::kErrorCode == 16385 && EnhIdc::kItems == 16401);
static_assert(kXptPresent < kSeqBld);
static_assert(kSeqBldType == 20439 && kSeqBldActivityId == 20441 && kRadioSetup == 20445);
static_assert(kRadioSetup + kRadioSetupSize == kXptArea);
static_assert(kAptBlock + AptBlock::kSize == 48231);
static_assert(kSeqExecType == 58058 && kSeqExecActivityId == 58060 && kSeqExecParallel == 58066);
static_assert(kPolling + kPollingSize == kTxLevelKey && kPollingEventMask == 58118);
static_assert(kResultsValid == 58144 && kExpectResults == 58145 && kSweepNumber == 58146 && kSegmentKind == 58148);
static_assert(kGroupPosition + 4 == kSize);

} // namespace EscRec

// XPT capture results of data result action 7 (9108 bytes): uint32 flags,
// uint32 count, 100 slots of 91 bytes (19 fixed bytes, then uint16 at 19,
// 2 x 16 uint16 at 21, uint16 at 85, uint32 at 87 by the flags).
struct XptCaptureResults {
    static constexpr size_t kSize = 9108, kSlots = 100, kSlot = 91;
    std::array<uint8_t, kSize> bytes{};
};

struct RfCalResults;
struct CharacterizationResults;
struct DeviceInfoNode;
struct EscDataResponseBuffers;

struct ESCSweepRecord {
    std::array<uint8_t, EscRec::kSize> bytes{};
    // FBRx gain results pushed with a data record (its slot at 6671); copies
    // of the record share them.
    std::shared_ptr<const cal_sweep_fbrx_gain_paths_results> fbrxResults;
    // Result object the sweep agent allocates for data result action 7
    // (absent: the values are dropped); copies of the record share it.
    std::shared_ptr<XptCaptureResults> xptCapRes;
    // RF calibration results object of data result action 12 (absent: the
    // values are parsed and dropped).
    std::shared_ptr<RfCalResults> rfCalResults;
    // Characterization results object of data result action 17 (absent:
    // the entries are passed over).
    std::shared_ptr<CharacterizationResults> charResults;
    // Device-information result tree of data result action 18 (set by the
    // result walk).
    std::shared_ptr<DeviceInfoNode> deviceInfo;
    // The group list of the APT block's version-8 record.
    AptV8GroupList aptV8Groups;
    // Rx characterization records pushed with a data record (7284 bytes
    // each; its slot at 7689); copies of the record share them.
    std::shared_ptr<const std::vector<uint8_t>> rxCharRecords;
    // Typed items of the data request (action 131072).
    std::vector<DataOpcodeItem> dataItems;
    // Response buffers of a bulk data record (its slot at 16033).
    std::shared_ptr<EscDataResponseBuffers> dataResponseBuffers;

    template <typename T>
    T Get(size_t offset) const
    {
        static_assert(std::is_trivially_copyable_v<T>);
        T v;
        std::memcpy(&v, bytes.data() + offset, sizeof(T));
        return v;
    }
    template <typename T>
    void Set(size_t offset, T value)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        std::memcpy(bytes.data() + offset, &value, sizeof(T));
    }
    uint8_t U8(size_t offset) const { return bytes[offset]; }
    uint16_t U16(size_t offset) const { return Get<uint16_t>(offset); }
    uint32_t U32(size_t offset) const { return Get<uint32_t>(offset); }
    uint64_t U64(size_t offset) const { return Get<uint64_t>(offset); }
};

// Zero-fills a record and sets its unset markers: no Rx measurement
// (0xFFFF), no PA state and RGI (255) per Tx override entry, no Rx action per
// Rx device (0xFFFF), free build and execute activities (all ones), no data
// request marker (all ones), no selector (0xFFFF), no segment kind and no
// Tx level key (0xFFFF); no APT group list and no
// result objects.
void ESC_ResetSweepRecord(ESCSweepRecord* record);
