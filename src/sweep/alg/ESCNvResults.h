#pragma once
// The NV result records the ESC calibration exchanges with the phone-control
// library: byte images at the library's offsets, little-endian. The Tx and
// FBRx records are process-wide (one instance each, zeroed at the start of
// every run); the HDET, limit and Rx records belong to one run.
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "phonelib/caldata/EscTxNvRecords.h"

// The Tx NV items of a run (472,393 bytes).
struct ESCTxNVResult {
    std::array<uint8_t, esc_tx_nv::kResultSize> bytes{};
};

// The HDET settings the Tx NV generation reads, followed by the
// HDET-versus-AGC area it fills.
struct CHDETNvParams {
    std::array<uint8_t, esc_tx_nv::hdet_params::kSize> settings{};
    std::array<uint8_t, esc_tx_nv::hdet_result::kSize> hdetVsAgc{};
};

// The limit-versus-frequency area of the Tx NV generation: 16 signed 8-bit
// limits, then the NV item.
struct CLimVsFreqNv {
    std::array<uint8_t, esc_tx_nv::lim_result::kSize> bytes{};
};

// One device's Rx NV: the library's 65,170-byte Rx NV data, the 16 downlink
// channels it was generated for and the Rx device.
struct ESCRxNVResult {
    static constexpr size_t kDataSize = 65170;
    static constexpr size_t kExtraSize = 4369;  // extra output of the enhanced generation
    std::array<uint8_t, kDataSize> data{};
    std::array<uint16_t, 16> channels{};
    uint16_t device = 0;
};

// The FBRx gain-versus-frequency NV of a run (4,214 bytes): NV item id at 0,
// name at 2, 16 channels at 3,986, element count at 4,020, elements from
// 4,022.
struct ESCFBRxNVResult {
    static constexpr size_t kSize = 4214;
    std::array<uint8_t, kSize> bytes{};
};

// Rx offsets of a frequency-compensation sweep: channel -> LNA range -> Rx
// device -> LNA offset.
using RxOffsetTable = std::map<uint32_t, std::map<uint16_t, std::map<uint8_t, int16_t>>>;
