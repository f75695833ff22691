#pragma once
// Records of the Tx limit-versus-frequency computation (V2): byte-packed,
// little-endian; the offsets are the only way the code touches them.
#include <cstddef>
#include <cstdint>

#include "phonelib/caldata/CalNvItemRecord.h"

namespace tx_lim_vs_freq {

// TxLimVsFreqMeasurement: 16 channels x 20 points, then a reference sweep of
// up to 512 steps.
constexpr size_t kChannels = 16, kPoints = 20, kRefPoints = 512;
constexpr size_t kPdm = 0;              // int16 [16][20]
constexpr size_t kPower = 640;          // double [16][20]
constexpr size_t kHdet = 3200;          // uint32 [16][20]
constexpr size_t kPointCount = 4480;    // int32 [16]
constexpr size_t kRefHdet = 4544;       // int32 [512]
constexpr size_t kRefPower = 6592;      // double [512]
constexpr size_t kRefOther = 10688;     // double [512]
constexpr size_t kRefPointCount = 14784;  // int32
constexpr size_t kMeasurementSize = 14788;

// TxLimVsFreqChannels.
constexpr size_t kChannelList = 0;      // uint16 [16]
constexpr size_t kChannelCount = 32;    // uint32
constexpr size_t kReferenceChannel = 36;  // uint16

// TxLimVsFreqV2Result.
constexpr size_t kResultLim = 0;        // int8 [16]
constexpr size_t kResultPower = 16;     // double [16]
constexpr size_t kResultPdm = 144;      // int16 [16]
constexpr size_t kResultHdet = 176;     // int16 [16]
constexpr size_t kResultBlock = 208;
constexpr size_t kResultSize = kResultBlock + cal_nv_item_record::kSize;
static_assert(kResultSize == 4193 && kRefPointCount + 4 == kMeasurementSize);

constexpr int kMeasurementType = 88;

} // namespace tx_lim_vs_freq

#include "phonelib/diag/DlixTypes.h"

// Logs its name and runs the V2 computation on the handle's data manager;
// false without one. Errors leave as TRUX_CalDataManager_Exception*.
extern "C" unsigned char DLIX_DEVUD_CDMA_Tx_LimVsFreq_Results_V2(DLIX_HANDLE handle, uint16_t iNvModeId,
                                                                 double dMaxPower, const uint8_t* pMeasurement,
                                                                 const uint8_t* pReference,
                                                                 const uint8_t* pChannels,
                                                                 const uint16_t* pNvChannels, uint8_t* pResult,
                                                                 unsigned char bCache);
