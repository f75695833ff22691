#pragma once
// The variant area of the multi-linearizer item: variants are appended
// after the 4-byte header and counted; nothing is written past the area.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "phonelib/caldata/EscTxNvRecords.h"
#include "phonelib/ftm/TRUX_CalDataManager_Exception.h"

namespace esc_tx_nv {

class VariantArea {
public:
    explicit VariantArea(uint8_t* area) : m_area(area) {}
    uint8_t* Reserve(size_t size)
    {
        if (m_used + size > kMultiLinVariantRoom)
            throw new TRUX_CalDataManager_Exception("Multi-linearizer item does not fit its %d-byte variant area.",
                                                    static_cast<int>(kMultiLinVariantRoom));
        uint8_t* p = m_area + 4 + m_used;
        m_used += size;
        ++m_count;
        return p;
    }
    void Put(const std::vector<uint8_t>& bytes) { std::memcpy(Reserve(bytes.size()), bytes.data(), bytes.size()); }
    size_t Used() const { return m_used; }
    uint16_t Count() const { return m_count; }
    // Writes the variant count into the header; the item length.
    size_t Close() const
    {
        std::memcpy(m_area + 2, &m_count, 2);
        return 4 + m_used;
    }

private:
    uint8_t* m_area;
    size_t m_used = 0;
    uint16_t m_count = 0;
};

} // namespace esc_tx_nv
