#pragma once
// Byte layouts of the Rx offset calibration records (packed, little-endian).
#include <cstddef>

// Per-path table of measured DVGA and LNA offsets.
namespace rx_offset_record {
constexpr size_t kSize = 920;
constexpr size_t kChannels = 16;
constexpr size_t kLnaIndexes = 6;
constexpr size_t kPowerModes = 4;
constexpr size_t Lna(size_t c, size_t l, size_t m)
{
    return 2 * ((c * kLnaIndexes + l) * kPowerModes + m);
}
constexpr size_t Dvga(size_t c, size_t m)
{
    return 768 + 2 * (c * kPowerModes + m);
}
constexpr size_t kStates = 896; // int16[6]
constexpr size_t kLnaCount = 908;
constexpr size_t kPowerModeCount = 912;
constexpr size_t kPath = 916;
constexpr size_t kSpare = 918;
} // namespace rx_offset_record

// Per-path list of measured channels.
namespace rx_channel_list {
constexpr size_t kSize = 38;
constexpr size_t kChannels = 0; // u16[16]
constexpr size_t kCount = 32;
constexpr size_t kReference = 36;
} // namespace rx_channel_list

// ESC Rx sweep results: records of 58158 bytes from byte 22.
namespace esc_rx_results {
constexpr size_t kFirst = 22;
constexpr size_t kRecord = 58158;
constexpr size_t kPath1 = 0;
constexpr size_t kPath2 = 1;
constexpr size_t kTechnology = 8;
constexpr size_t kBand = 9;
constexpr size_t kChannel = 12;
constexpr size_t kNoOffsets = 1658;
constexpr size_t Offset(size_t path, size_t bit)
{
    return 1677 + 2 * (path * 32 + bit);
}
constexpr size_t kPathMask = 16162;
constexpr size_t PathEntry(size_t path)
{
    return 16163 + 10 * path;
}
constexpr size_t kValid = 58122;
} // namespace esc_rx_results

// Result record of the Rx offset-versus-frequency NV.
namespace rx_offset_nv {
constexpr size_t kSize = 65170;
constexpr size_t kDvgaOffset = 0;
constexpr size_t kDvgaOffsetRecord = 2;
constexpr size_t kDvgaBytes = 3987;
constexpr size_t kDvgaTable = 4035;
constexpr size_t kDvgaVsFreqRecord = 4163;
constexpr size_t kLnaOffsets = 8148; // 6 x {int16, record}
constexpr size_t kLnaOffsetStride = 3987;
constexpr size_t kLnaBlocks = 32070;
constexpr size_t kLnaBlock = 4097;
constexpr size_t kLnaBlockTable = 48;
constexpr size_t kLnaBlockRecord = 112;
constexpr size_t kLnaOffsetList = 56652;
constexpr size_t kLteOffsetRecord = 56684;
constexpr size_t kAllLnaValues = 60669; // int16[256]
constexpr size_t kAllLnaRecord = 61181;
} // namespace rx_offset_nv
