#pragma once
// Records of the Tx-versus-frequency compensation NV (MTD form):
// byte-packed, little-endian.
#include <cstddef>
#include <cstdint>

#include "phonelib/caldata/CalNvItemRecord.h"
#include "phonelib/diag/DlixTypes.h"

namespace tx_lin_vs_freq {

// Tx-versus-frequency measurement record.
constexpr size_t kSlots = 4, kChannels = 16;
constexpr size_t kPower = 0;            // double [4][16], relative to the reference channel
constexpr size_t kPaStates = 512;       // uint16 [4]
constexpr size_t kSlotCount = 520;      // uint16
constexpr size_t kSecondFlag = 522;     // uint16
constexpr size_t kSlotFlags = 524;      // uint16 [4]
constexpr size_t kSecondPdm = 532;      // uint16 [4], not read here
constexpr size_t kSecondTable1 = 540;   // double [4][16]
constexpr size_t kSecondTable2 = 1052;  // double [4][16]
constexpr size_t kExtendedFlag = 1564;  // set to 1 by the other forms
constexpr size_t kMeasurementSize = 1568;

// Frequency-compensation channel record.
constexpr size_t kChannelList = 0;       // uint16 [16]
constexpr size_t kChannelCount = 32;     // uint32
constexpr size_t kReferenceChannel = 36; // uint16

// Output record: 4 primary slots, 4 second-measurement slots, 128 bytes,
// the LTE item, the channel-list item's block.
constexpr size_t kSlotSize = 4005;      // int8 [16], int32 valid, NV result block
constexpr size_t kSlotValid = 16;
constexpr size_t kSlotBlock = 20;
constexpr size_t kSecondSlots = 4 * kSlotSize;
constexpr size_t kLteValid = 32168;
constexpr size_t kLteBlock = 32172;
constexpr size_t kChannelListBlock = 36157;
constexpr size_t kOutputSize = kChannelListBlock + cal_nv_item_record::kSize;
static_assert(kOutputSize == 40142 && kSecondSlots + 4 * kSlotSize + 128 == kLteValid);

} // namespace tx_lin_vs_freq

// Logs its name and runs the MTD Tx-versus-frequency sequence on the
// handle's data manager; false without one. Errors leave as
// TRUX_CalDataManager_Exception*.
extern "C" unsigned char DLIX_DEVUD_CDMA_Tx_LinVsFreq_Results_MTD(DLIX_HANDLE handle, uint16_t iNvModeId,
                                                                  uint8_t* pMeasurement, const uint8_t* pChannels,
                                                                  uint16_t* pChannelList, int32_t iScale,
                                                                  int32_t iLayout, uint8_t* pOutput,
                                                                  unsigned char bChannelList, unsigned char bCache);
