#pragma once
// Records of the ESC Tx NV generation: the HDET parameters the caller hands
// in and the caller-owned, zeroed result records the generation fills.
// Everything is byte-packed and little-endian; the offsets below are the
// only way the code touches them.
#include <cstddef>
#include <cstdint>

#include "phonelib/caldata/CalNvItemRecord.h"

namespace esc_tx_nv {

// HdetNvParams.
namespace hdet_params {
constexpr size_t kHdetEnabled = 0;        // uint8
constexpr size_t kHdetPaState = 1;        // uint8
constexpr size_t kLpmEnabled = 2;         // uint8
constexpr size_t kHdetSpanPower = 3;      // double, dBm
constexpr size_t kHdetOffsetPower = 11;   // double
constexpr size_t kLpmStartPower = 19;     // double
constexpr size_t kLpmReferencePower = 27; // double
constexpr size_t kLpmSpanPower = 35;      // double
constexpr size_t kLpmOffsetPower = 43;    // double
constexpr size_t kSixteenEntryHdet = 51;  // uint8
constexpr size_t kLpmExtended = 52;       // uint8
constexpr size_t kHdetLimit = 53;         // int32
constexpr size_t kSize = 57;
} // namespace hdet_params

// ESCTxNvResult.
constexpr size_t kMultiLinArea = 435466;       // uint16 0, uint16 count, variants
constexpr size_t kMultiLinVariantRoom = kMultiLinArea - 4;
constexpr size_t kMultiLinBlock = kMultiLinArea;
constexpr size_t kLteDelay = kMultiLinBlock + cal_nv_item_record::kSize;
constexpr size_t kLteDelaySize = 225;
constexpr size_t kLteDelayBlock = kLteDelay + kLteDelaySize;
constexpr size_t kWcdmaDelay = kLteDelayBlock + cal_nv_item_record::kSize;
constexpr size_t kDelayVsFreqSize = 97;
constexpr size_t kWcdmaDelayBlock = kWcdmaDelay + kDelayVsFreqSize;
constexpr size_t kTdscdmaDelay = kWcdmaDelayBlock + cal_nv_item_record::kSize;
constexpr size_t kTdscdmaDelayBlock = kTdscdmaDelay + kDelayVsFreqSize;
constexpr size_t kPinFlags = kTdscdmaDelayBlock + cal_nv_item_record::kSize;  // int32
constexpr size_t kPinChannelCount = kPinFlags + 4;                             // int32
constexpr size_t kPinChannels = kPinChannelCount + 4;                          // uint16 x 16
constexpr size_t kPinComp = kPinChannels + 32;                                 // int16 8 x 16
constexpr size_t kPinCompSize = 256;
constexpr size_t kPinCompBlock = kPinComp + kPinCompSize;
constexpr size_t kFbrxGain = kPinCompBlock + cal_nv_item_record::kSize;
constexpr size_t kFbrxGainSize = 4133;
constexpr size_t kFbrxGainBlock = kFbrxGain + kFbrxGainSize;
constexpr size_t kFbrxDc = kFbrxGainBlock + cal_nv_item_record::kSize;
constexpr size_t kFbrxDcSize = 129;
constexpr size_t kFbrxDcBlock = kFbrxDc + kFbrxDcSize;
constexpr size_t kPeakComp = kFbrxDcBlock + cal_nv_item_record::kSize;
constexpr size_t kPeakCompSize = 70;
constexpr size_t kPeakCompBlock = kPeakComp + kPeakCompSize;
constexpr size_t kResultSize = kPeakCompBlock + cal_nv_item_record::kSize;
static_assert(kResultSize == 472393);

// Measurement types of the staged items.
constexpr int kMultiLinMeasurementType = 230;

// Multi-linearizer variant ids and sizes.
constexpr uint16_t kChanListId = 100;
constexpr size_t kChanListSize = 66;
constexpr uint16_t kFreqCompId = 101;
constexpr size_t kFreqCompSize = 22;
constexpr uint16_t kLinearizerId = 102;
constexpr size_t kLinearizerSize = 1042;
constexpr uint16_t kLinearizerV4Id = 119;
constexpr size_t kLinearizerV4Size = 1554;
constexpr uint16_t kEptDpdId = 104;
constexpr size_t kEptDpdSize = 132;
constexpr uint16_t kEtDpdId = 105;
constexpr size_t kEtDpdSize = 196;
constexpr uint16_t kThermId = 111;
constexpr size_t kThermSize = 4;
constexpr uint16_t kDeltaGainId = 204;
constexpr size_t kDeltaGainSize = 28;

// Linearizer table layout (offsets from the variant start).
namespace lin {
constexpr size_t kPaState = 2, kWaveform = 3, kChannel = 4, kUpperChannel = 8, kRgi = 12, kPower = 140, kBias = 268,
                 kFourth = 524, kFifth = 652, kDpdType = 780, kDpdCount = 781, kDpdIndex = 783, kLinFlag = 911,
                 kCountValue = 912, kLast = 914, kV4First = 1042, kV4Second = 1298;
constexpr size_t kRows = 64;
static_assert(kLast + 2 * kRows == kLinearizerSize && kV4Second + 4 * kRows == kLinearizerV4Size);
} // namespace lin

} // namespace esc_tx_nv

namespace esc_tx_nv {

// HdetNvResult.
namespace hdet_result {
constexpr size_t kBlock = cal_nv_item_record::kSize;
constexpr size_t kHdetValues = 0;                      // int16 x 16
constexpr size_t kHdetPowers = 32;                     // double x 16
constexpr size_t kHdetBlock = 160;
constexpr size_t kLpmValues = kHdetBlock + kBlock;     // 4145
constexpr size_t kLpmPowers = kLpmValues + 32;
constexpr size_t kLpmBlock = kLpmPowers + 128;
constexpr size_t kExt = kLpmBlock + kBlock;            // 8290: uint8 1
constexpr size_t kExtOffset = kExt + 1;                // int16
constexpr size_t kExtSpan = kExt + 3;                  // int16
constexpr size_t kExtReference = kExt + 5;             // int16
constexpr size_t kExtValues = kExt + 7;                // int16 x 16
constexpr size_t kExtPowers = kExtValues + 32;         // double x 16
constexpr size_t kExtBlock = kExtPowers + 128;
constexpr size_t kOffset = kExtBlock + kBlock;         // int16
constexpr size_t kOffsetBlock = kOffset + 2;
constexpr size_t kSpan = kOffsetBlock + kBlock;        // int16
constexpr size_t kSpanBlock = kSpan + 2;
constexpr size_t kLteOffset = kSpanBlock + kBlock + 2 * (2 + kBlock);  // int16, LTE NV modes only
constexpr size_t kLteSpan = kLteOffset + 2;
constexpr size_t kSize = kLteSpan + 2;
static_assert(kExt == 8290 && kOffset == 12442 && kLteOffset == 28390);
} // namespace hdet_result

// LimVsFreqNvResult: int8 x 16, then the NV result block.
namespace lim_result {
constexpr size_t kValues = 0;
constexpr size_t kBlock = 16;
constexpr size_t kSize = kBlock + cal_nv_item_record::kSize;
} // namespace lim_result

} // namespace esc_tx_nv
