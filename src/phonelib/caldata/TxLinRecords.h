#pragma once
// Byte layouts of the Tx linearizer measurement and result records handed
// in by the calibration tests (little-endian, packed, fields at odd offsets).
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace txlin_record {

constexpr size_t kSlots = 4;
constexpr size_t kPoints = 512;

// Packed field access (the records carry no alignment).
template <typename T>
T Get(const uint8_t* record, size_t offset)
{
    T value;
    std::memcpy(&value, record + offset, sizeof(T));
    return value;
}
template <typename T>
void Put(uint8_t* record, size_t offset, T value)
{
    std::memcpy(record + offset, &value, sizeof(T));
}

// Fields shared by both measurement records.
constexpr size_t kPower = 0;   // double[4][512]
constexpr size_t kPdm = 16384; // u16[4][512]

// Plain linearizer measurement record.
namespace lin {
constexpr size_t kSize = 22567;
constexpr size_t kHdet = 20480;
constexpr size_t kHdetFlag = 21504;
constexpr size_t kSlotCount = 22529;
constexpr size_t kCounts = 22533;
constexpr size_t kGainStates = 22541;
constexpr size_t kHdetSlot = 22549;
constexpr size_t kHdetSpanPower = 22551;
constexpr size_t kHdetOffsetPower = 22559;
} // namespace lin

// Beta-scaling (and channel-range) measurement record.
namespace beta {
constexpr size_t kSize = 22725;
constexpr size_t kMaxExtrapLevel = 20480;
constexpr size_t kMinExtrapLevel = 20512;
constexpr size_t kMaxExtrapOn = 20544;
constexpr size_t kMinExtrapOn = 20548;
constexpr size_t kHdet = 20552;
constexpr size_t kLpmHdetPresent = 21576;
constexpr size_t kLpmHdet = 21577;
constexpr size_t kSlotCount = 22601;
constexpr size_t kCounts = 22605;
constexpr size_t kGainStates = 22613;
constexpr size_t kCdmaNvEntries = 22621;
constexpr size_t kHdetSlot = 22623;
constexpr size_t kHdetSpanPower = 22625;
constexpr size_t kHdetOffsetPower = 22633;
constexpr size_t kLpmHdetStartPower = 22641;
constexpr size_t kLpmHdetSecondLevel = 22649;
constexpr size_t kLpmHdetSpanPower = 22657;
constexpr size_t kLpmHdetOffsetPower = 22665;
constexpr size_t kPdmLowStep = 22673;
constexpr size_t kPdmSpan = 22681;
constexpr size_t kPdmStep = 22689;
constexpr size_t kHighestPdm = 22697;
constexpr size_t kLowestNvPdm = 22699;
constexpr size_t kCountsPerDb = 22701;
constexpr size_t kEnhanced = 22705;
constexpr size_t kMonotonic = 22706;
constexpr size_t kLowPdmPad = 22707;
constexpr size_t kHdetV2 = 22708;
constexpr size_t kLpmHdetPacked = 22709;
constexpr size_t kMaxValidHdet = 22710;
constexpr size_t kCdmaOrderKey = 22714;
constexpr size_t kCdmaDirection = 22718;
constexpr size_t kNoLinearizerNv = 22724;
} // namespace beta

// Plain linearizer result record.
namespace lin_nv {
constexpr size_t kSize = 55277;
constexpr size_t kCdmaBlock = 4397;
constexpr size_t kCdmaFirstPdm = 0;
constexpr size_t kCdmaDiffs = 2;
constexpr size_t kCdmaPowers = 38;
constexpr size_t kCdmaPdms = 334;
constexpr size_t kCdmaRecord = 408;
constexpr size_t kCdmaFilled = 4393;
constexpr size_t kHdetValues = 17588;
constexpr size_t kHdetPowers = 17620;
constexpr size_t kHdetRecord = 17748;
constexpr size_t kHdetOffset = 25878;
constexpr size_t kHdetOffsetRecord = 25880;
constexpr size_t kHdetSpan = 29865;
constexpr size_t kHdetSpanRecord = 29867;
constexpr size_t kLteHdetOffset = 33852;
constexpr size_t kLteHdetSpan = 33854;
constexpr size_t kOtherBlocks = 37841;
constexpr size_t kOtherBlock = 4359;
constexpr size_t kOtherPdms = 0;
constexpr size_t kOtherPowers = 74;
constexpr size_t kOtherRecord = 370;
constexpr size_t kOtherFilled = 4355;
static_assert(kOtherBlocks + 4 * kOtherBlock == kSize);
} // namespace lin_nv

// Beta-scaling result record.
namespace beta_nv {
constexpr size_t kSize = 131301;
constexpr size_t kBlock = 8230;
constexpr size_t kCdmaBlocks = 0;
constexpr size_t kOtherBlocks = 32920;
constexpr size_t kPdms = 0;
constexpr size_t kPdmRecord = 128;
constexpr size_t kPowers = 4113;
constexpr size_t kPowerRecord = 4241;
constexpr size_t kFilled = 8226;
} // namespace beta_nv

} // namespace txlin_record
