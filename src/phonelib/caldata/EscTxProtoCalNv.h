#pragma once
// The ESC Tx NV member that merges the ET prototype-calibration tables:
// frequency compensation and linearizers from the sweep records, further
// linearizers from the RGI-delta table, EPT/ET linearizers with their DPDs
// from the prototype-calibration records and frequency-compensation rows
// from their table.
#include <cstddef>
#include <cstdint>

// The caller's table set (byte-packed tables, little-endian).
struct ProtoCalTables {
    uint16_t protoCount = 0;      // prototype-calibration records of 1,692 bytes
    uint16_t freqCompCount = 0;   // frequency-compensation entries of 14 bytes
    uint16_t rgiDeltaCount = 0;   // RGI-delta entries of 27 bytes
    uint16_t etPaState = 0xFFFF;  // PA state of the first ET prototype record
    const uint8_t* proto = nullptr;
    const uint8_t* freqComp = nullptr;
    const uint8_t* rgiDelta = nullptr;
};

namespace esc_tx_nv {

constexpr size_t kProtoRecordSize = 1692;
constexpr size_t kFreqCompEntrySize = 14;
constexpr size_t kRgiDeltaEntrySize = 27;

} // namespace esc_tx_nv
