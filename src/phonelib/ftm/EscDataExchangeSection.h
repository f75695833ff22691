#pragma once
// Byte positions of the data-exchange section of an ESC sweep record (inside
// the record's data area, ESCSweepRecord.h): the blocks a host-side
// data-exchange set-up is copied into, each led by its enable byte, which is
// also the presence byte of the data action block the packer sends for it
// (the action id is named at each block). Blocks hold at most the
// capacities named here.
#include <cstddef>

#include "phonelib/ftm/ESCSweepRecord.h"

namespace EscRec::DataEx {

constexpr size_t kTech = 4297;     // uint8
constexpr size_t kChannel = 4298;  // uint32
constexpr size_t kDevice = 4302;   // uint8

// Switch-point blocks (actions 1 and 512): values as bytes, powers in dB x 10 (int16).
constexpr size_t kSwitchCapacity = 64;
constexpr size_t kSwitch1 = 4307;  // enable, count, values, powers
constexpr size_t kSwitch1Count = kSwitch1 + 1;
constexpr size_t kSwitch1Values = kSwitch1 + 2;
constexpr size_t kSwitch1Powers = kSwitch1Values + kSwitchCapacity;
constexpr size_t kSwitch2 = kSwitch1Powers + 2 * kSwitchCapacity;  // enable, count, extra 1, extra 2, values, powers
constexpr size_t kSwitch2Count = kSwitch2 + 1;
constexpr size_t kSwitch2Extra1 = kSwitch2 + 2;
constexpr size_t kSwitch2Extra2 = kSwitch2 + 3;
constexpr size_t kSwitch2Values = kSwitch2 + 4;
constexpr size_t kSwitch2Powers = kSwitch2Values + kSwitchCapacity;

// Table block (action 2): three 16-bit lists of 64, 64 and 128 entries, each after its count byte.
constexpr size_t kTable = kSwitch2Powers + 2 * kSwitchCapacity;
constexpr size_t kTableKind = kTable + 1;
constexpr size_t kTableCount1 = kTable + 2;
constexpr size_t kTableList1 = kTable + 3;
constexpr size_t kTableCapacity1 = 64;
constexpr size_t kTableCount2 = kTableList1 + 2 * kTableCapacity1;
constexpr size_t kTableList2 = kTableCount2 + 1;
constexpr size_t kTableCapacity2 = 64;
constexpr size_t kTableCount3 = kTableList2 + 2 * kTableCapacity2;
constexpr size_t kTableList3 = kTableCount3 + 1;
constexpr size_t kTableCapacity3 = 128;

// M-line calculation block (action 4): scalars, six count bytes (the bias
// option, the entry count, then the counts of the four power lists: EPT
// measured, EPT calculated, ET measured, ET calculated), the entries as
// parallel lists (PA state, RGI, uint32 bias, uint16 power), then the four
// power lists in dB x 100 (int16).
constexpr size_t kPowerListCapacity = 10;
constexpr size_t kMLine = kTableList3 + 2 * kTableCapacity3;
constexpr size_t kMLineLinearRegion = kMLine + 1;       // uint16
constexpr size_t kMLineEptCompression = kMLine + 3;     // uint16
constexpr size_t kMLineEtCompression = kMLine + 5;      // uint16
constexpr size_t kMLineEptPaState = kMLine + 7;
constexpr size_t kMLineEtPaState = kMLine + 8;
constexpr size_t kMLineCurveFit = kMLine + 9;
constexpr size_t kMLineEptVdMax = kMLine + 10;          // uint32
constexpr size_t kMLineEtVdMax = kMLine + 14;           // uint32
constexpr size_t kMLineBiasOption = kMLine + 18;
constexpr size_t kMLineEntryCount = kMLine + 19;
constexpr size_t kMLineCounts = kMLine + 20;            // four uint8
constexpr size_t kMLineEntryCapacity = 10;
constexpr size_t kMLinePaStates = kMLine + 24;
constexpr size_t kMLineRgis = kMLinePaStates + kMLineEntryCapacity;
constexpr size_t kMLineBiases = kMLineRgis + kMLineEntryCapacity;       // uint32
constexpr size_t kMLinePowers = kMLineBiases + 4 * kMLineEntryCapacity;  // uint16
constexpr size_t kMLineLists = kMLinePowers + 2 * kMLineEntryCapacity;  // four int16 [10]

// Channel offset (delay processing, action 8) and pin-calibration (action
// 256, or 1024 when the option byte is not 0) blocks.
constexpr size_t kChannelOffset = 5398;
constexpr size_t kChannelOffsetChannel = kChannelOffset + 1;  // uint32
constexpr size_t kChannelOffsetValues = kChannelOffset + 5;   // three uint16
constexpr size_t kPinCal = kChannelOffset + 11;
constexpr size_t kPinCalValue = kPinCal + 1;
constexpr size_t kPinCalChannel = kPinCal + 2;  // uint32
constexpr size_t kPinCalPaState = kPinCal + 6;
constexpr size_t kPinCalOption = kPinCal + 7;

// Entry list (action 2048): 32-bit value (the request type: sub-types 0 and
// 1 send the entries, 2 and 3 the attached FBRx gain results), entry count,
// up to 96 entries of 13 bytes.
constexpr size_t kEntryList = kPinCal + 8;
constexpr size_t kEntryListValue = kEntryList + 1;  // uint32
constexpr size_t kEntryListCount = kEntryList + 5;
constexpr size_t kEntryListEntries = kEntryList + 6;
constexpr size_t kEntrySize = 13;
constexpr size_t kEntryCapacity = 96;
constexpr size_t kFbrxResultsSlot = kEntryListEntries + kEntrySize * kEntryCapacity;  // pointer slot

// DPD block (action 16): mode, two counts, two int16 [10] lists (dB x 100).
constexpr size_t kMLineCalc = kFbrxResultsSlot + 4;
constexpr size_t kMLineCalcMode = kMLineCalc + 1;
constexpr size_t kMLineCalcMeasCount = kMLineCalc + 2;
constexpr size_t kMLineCalcCalcCount = kMLineCalc + 3;
constexpr size_t kMLineCalcMeas = kMLineCalc + 4;
constexpr size_t kMLineCalcCalc = kMLineCalcMeas + 2 * kPowerListCapacity;

// XPT block (action 32): action, mode, three int16 values, two counts, two int16 [10] lists.
constexpr size_t kXpt = kMLineCalcCalc + 2 * kPowerListCapacity;
constexpr size_t kXptAction = kXpt + 1;
constexpr size_t kXptMode = kXpt + 2;
constexpr size_t kXptValues = kXpt + 3;  // three int16
constexpr size_t kXptMeasCount = kXpt + 9;
constexpr size_t kXptCalcCount = kXpt + 10;
constexpr size_t kXptMeas = kXpt + 11;
constexpr size_t kXptCalc = kXptMeas + 2 * kPowerListCapacity;

// M-line result block (action 64): flags, the five counts (A, B, D, C, E),
// option, then lists A and B (int16, dB x 100), C keys (bytes) and values
// (int32), D (int16), E keys and values. The phone answers into the gap
// after the flags (the PA states of its M-line tables).
constexpr size_t kMLineResult = kXpt + 11 + 4 * kPowerListCapacity;
constexpr size_t kMLineResultFlags1 = kMLineResult + 1;  // uint16
constexpr size_t kMLineResultFlags2 = kMLineResult + 3;  // uint16
constexpr size_t kMLineResultOption = kMLineResult + 7;   // the byte of flags-2 bit 4
constexpr size_t kMLineResultOptionF = kMLineResult + 8;  // the byte of flags-1 bit 4
constexpr size_t kMLineResultCountA = kMLineResult + 9;
constexpr size_t kMLineResultCountB = kMLineResult + 10;
constexpr size_t kMLineResultCountD = kMLineResult + 11;
constexpr size_t kMLineResultCountC = kMLineResult + 12;
constexpr size_t kMLineResultCountE = kMLineResult + 13;
constexpr size_t kMLineResultListA = kMLineResult + 14;
constexpr size_t kMLineResultListB = kMLineResultListA + 2 * kPowerListCapacity;
constexpr size_t kMLineResultCKeys = kMLineResultListB + 2 * kPowerListCapacity;
constexpr size_t kMLineResultCValues = kMLineResultCKeys + kPowerListCapacity;
constexpr size_t kMLineResultListD = kMLineResultCValues + 4 * kPowerListCapacity;
constexpr size_t kMLineResultEKeys = kMLineResultListD + 2 * kPowerListCapacity;
constexpr size_t kMLineResultEValues = kMLineResultEKeys + kPowerListCapacity;

// Char block (action 128): two 32-bit values (flags, count).
constexpr size_t kChar = kMLineResultEValues + 4 * kPowerListCapacity;
constexpr size_t kCharValue1 = kChar + 1;
constexpr size_t kCharValue2 = kChar + 5;

// Calibration flags of a data step (action 4096): presence, flags, NV write
// mask, band, sub-band; then the step's bandwidth list.
constexpr size_t kCalFlags = kChar + 9;
constexpr size_t kCalFlagsValue = kCalFlags + 1;  // uint32
constexpr size_t kNvWriteMask = kCalFlags + 5;    // uint32
constexpr size_t kCalBand = kCalFlags + 9;        // uint16
constexpr size_t kCalSubBand = kCalFlags + 11;
constexpr size_t kBandwidthCount = kCalFlags + 12;
constexpr size_t kBandwidths = kBandwidthCount + 1;  // uint16 each
constexpr size_t kBandwidthCapacity = 64;

// Quad list (action 8192): count, two byte lists and two 16-bit lists of 64 entries.
constexpr size_t kQuadCapacity = 64;
constexpr size_t kQuad = kBandwidths + 2 * kBandwidthCapacity;
constexpr size_t kQuadCount = kQuad + 1;
constexpr size_t kQuadA = kQuad + 2;
constexpr size_t kQuadB = kQuadA + kQuadCapacity;
constexpr size_t kQuadC = kQuadB + kQuadCapacity;
constexpr size_t kQuadD = kQuadC + 2 * kQuadCapacity;

// Alignment block (action 16384): count and up to four 5-byte steps; then
// the flag block (action 32768, no body).
constexpr size_t kAlignment = kQuadD + 2 * kQuadCapacity;
constexpr size_t kAlignmentCount = kAlignment + 1;
constexpr size_t kAlignmentEntries = kAlignment + 2;
constexpr size_t kAlignmentEntrySize = 5;
constexpr size_t kAlignmentCapacity = 4;
constexpr size_t kFlag = kAlignmentEntries + kAlignmentEntrySize * kAlignmentCapacity;

// Rx characterization records attached to a push (action 65536): presence,
// count, pointer slot (the records are owned by the sweep record).
constexpr size_t kRxCharAttached = 7687;
constexpr size_t kRxCharCount = 7688;
constexpr size_t kRxCharSlot = 7689;

// Typed items (action 131072): presence, a byte, the flag (0: the item
// block follows; the items are owned by the sweep record).
constexpr size_t kTypedItems = kRxCharSlot + 4;
constexpr size_t kTypedItemsByte = kTypedItems + 1;
constexpr size_t kTypedItemsFlag = kTypedItems + 2;

// 1: the segment carries a data action.
constexpr size_t kEnable = kDataAreaEnd;

// Positions the phone side and the result readers share.
static_assert(kSwitch1 == kDataRequestMarker + 4);
static_assert(kTable == 4697 && kTableCount2 == 4828 && kTableCount3 == 4957 && kTableList3 == 4958);
static_assert(kMLine == 5214 && kMLineEntryCount == 5233 && kMLinePaStates == 5238 && kMLineRgis == 5248 &&
              kMLineBiases == 5258 && kMLinePowers == 5298 && kMLineLists + 8 * kPowerListCapacity == kChannelOffset);
static_assert(kPinCal == 5409 && kEntryList == 5417 && kEntryListValue == kDataOpcodeReqType);
static_assert(kFbrxResultsSlot == 6671 && kMLineCalc == 6675 && kXpt == 6719 && kXptMeasCount == 6728);
static_assert(kMLineResult == 6770 && kMLineResultCountA == 6779 && kMLineResultCountD == 6781);
static_assert(kMLineResultListA == 6784 && kMLineResultCKeys == 6824 && kMLineResultCValues == 6834);
static_assert(kMLineResultListD == 6874 && kMLineResultEKeys == 6894 && kMLineResultEValues == 6904);
static_assert(kChar == 6944 && kCalFlags == 6953 && kCalFlagsValue == 6954 && kNvWriteMask == 6958 && kCalBand == 6962 &&
              kCalSubBand == 6964 && kBandwidthCount == 6965 && kBandwidths == 6966);
static_assert(kFlag < kRxCharAttached && kTypedItemsFlag < kEnable);

} // namespace EscRec::DataEx
