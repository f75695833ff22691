#pragma once
// The multi-linearizer image of the ESC Tx NV generation, built from the
// sweep records of one calibration run. The records are read in place.
#include <cstddef>
#include <cstdint>

namespace esc_tx_nv {

enum class Member { Esc, EscV2, ProtoCal };

struct MultiLinInput {
    Member member = Member::Esc;
    uint16_t nvMode = 0;
    const uint8_t* records = nullptr;  // count records of 58,158 bytes, back to back
    uint32_t count = 0;
    int32_t referenceChannel = 0;
    int32_t defaultUpperChannel = 0;
};

// Fills the multi-linearizer payload area (kMultiLinArea bytes at area) and
// returns the item length (4 plus the variants; 4 alone when none were
// written). Throws TRUX_CalDataManager_Exception* on the generation's
// errors and when the variants would not fit the area.
size_t BuildMultiLinearizer(const MultiLinInput& in, uint8_t* area);

} // namespace esc_tx_nv
