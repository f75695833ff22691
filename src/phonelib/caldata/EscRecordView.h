#pragma once
// Read access to one ESC sweep record in place, at the fixed offsets the
// NV generators use (little-endian, unaligned). The device is the lowest set
// bit of the Tx device mask.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "phonelib/ftm/ESCSweepRecord.h"

namespace esc_tx_nv {

static_assert(std::endian::native == std::endian::little, "records are read as little-endian in place");

class RecordView {
public:
    explicit RecordView(const uint8_t* p) : m_p(p)
    {
        const uint8_t mask = m_p[EscRec::kTxOverrideMask];
        m_device = mask == 0 ? 0u : static_cast<unsigned>(std::countr_zero(mask));
    }
    template <typename T>
    T At(size_t offset) const
    {
        T v;
        std::memcpy(&v, m_p + offset, sizeof(T));
        return v;
    }
    uint8_t U8(size_t o) const { return m_p[o]; }
    unsigned Device() const { return m_device; }

    bool HasResults() const { return U8(58144) == 1; }
    uint16_t TxConfig() const { return At<uint16_t>(58142); }
    uint16_t SweepType() const { return At<uint16_t>(58146); }
    uint16_t SegmentKind() const { return At<uint16_t>(58148); }
    int32_t Channel() const { return At<int32_t>(34); }
    uint8_t ChannelCount() const { return U8(33); }
    int32_t ChannelAt(unsigned i) const { return At<int32_t>(34 + 12 * i); }
    int32_t UpperChannel() const { return At<int32_t>(227); }
    uint8_t XptMode() const { return U8(443 + 43 * m_device); }
    uint8_t EntryKind() const { return U8(448 + 43 * m_device); }
    uint8_t PaState() const { return U8(453 + 43 * m_device); }
    uint8_t Rgi() const { return U8(454 + 43 * m_device); }
    int32_t Bias() const { return At<int32_t>(455 + 43 * m_device); }
    int16_t Fourth() const { return At<int16_t>(469 + 43 * m_device); }
    uint16_t RowKey() const { return At<uint16_t>(478 + 43 * m_device); }
    double Power() const { return At<double>(944); }
    int16_t Therm() const { return At<int16_t>(956 + 64 * m_device); }
    int32_t V4Value() const { return At<int32_t>(1473); }
    uint8_t Swp1ListFlag() const { return U8(4501); }
    bool HasMeasuredDpd() const { return U8(7710) != 0; }
    uint16_t AmAm(unsigned k) const { return At<uint16_t>(7713 + 2 * k); }
    uint16_t AmPm(unsigned k) const { return At<uint16_t>(7745 + 2 * k); }
    uint16_t EtThird(unsigned k) const { return At<uint16_t>(9199 + 16 * k); }
    uint16_t ActionFlags() const { return At<uint16_t>(792 + 19 * m_device); }
    uint16_t Hdet() const { return At<uint16_t>(952 + 64 * m_device); }
    uint16_t LpmHdet() const { return At<uint16_t>(954 + 64 * m_device); }
    uint8_t RadioConfigType() const { return U8(30); }

private:
    const uint8_t* m_p;
    unsigned m_device = 0;
};

// Sweep records come as an array of ESCSweepRecord, each element starting
// with its byte image; the elements also hold the record's result objects,
// so they follow each other at the element size.
inline constexpr size_t kRecordStride = sizeof(ESCSweepRecord);

inline RecordView RecordAt(const uint8_t* records, uint32_t index)
{
    return RecordView(records + static_cast<size_t>(index) * kRecordStride);
}

} // namespace esc_tx_nv
