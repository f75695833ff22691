#include "phonelib/caldata/CalibrationElement.h"

#include <algorithm>
#include <cstring>

TRUX_CalSpecElement::TRUX_CalSpecElement(int32_t nvId, std::string name, int32_t valueCount, int32_t measurementType,
                                         int32_t nvModeId, int32_t state, int32_t dataType)
    : m_nvId(nvId), m_name(std::move(name)), m_values(static_cast<size_t>(std::max(valueCount, 0)), 0),
      m_measurementType(measurementType), m_nvModeId(nvModeId), m_state(state), m_dataType(dataType)
{
}

int TRUX_CalSpecElement::WidthOf(int32_t dataType)
{
    switch (dataType) {
    case 0:
    case 2:
        return 1;
    case 1:
    case 3:
        return 2;
    case 4:
    case 5:
        return 4;
    default:
        return 0;
    }
}

int TRUX_CalSpecElement::GetBinarySize() const
{
    return WidthOf(m_dataType) * ValueCount() + (m_firstValue16 ? 1 : 0);
}

bool TRUX_CalSpecElement::IsStoredDataElement() const
{
    const int size = GetBinarySize();
    return size < 1 || size > static_cast<int>(kBinarySize);
}

void TRUX_CalSpecElement::SetValues(const std::vector<long long>& values)
{
    for (size_t i = 0; i < m_values.size(); ++i)
        m_values[i] = i < values.size() ? static_cast<int32_t>(values[i]) : 0;
    MaskValues();
    m_holdsData = true;
}

void TRUX_CalSpecElement::MaskValues()
{
    const int width = WidthOf(m_dataType);
    for (int32_t& v : m_values) {
        if (width == 1)
            v &= 0xFF;
        else if (width == 2)
            v &= 0xFFFF;
    }
}

void TRUX_CalSpecElement::RaiseValuesBelowOne()
{
    for (int32_t& v : m_values)
        if (v < 1)
            v = 1;
}

int TRUX_CalSpecElement::Encode()
{
    const int width = WidthOf(m_dataType);
    size_t pos = 0;
    size_t first = 0;
    if (m_firstValue16 && !m_values.empty()) {
        m_binary[0] = static_cast<uint8_t>(m_values[0] & 0xFF);
        m_binary[1] = static_cast<uint8_t>((m_values[0] >> 8) & 0xFF);
        pos = 2;
        first = 1;
    }
    if (width == 0)
        return static_cast<int>(pos);
    for (size_t i = first; i < m_values.size() && pos + static_cast<size_t>(width) <= kBinarySize; ++i) {
        const uint32_t v = static_cast<uint32_t>(m_values[i]);
        for (int b = 0; b < width; ++b)
            m_binary[pos++] = static_cast<uint8_t>((v >> (8 * b)) & 0xFF);
    }
    return static_cast<int>(pos);
}

int TRUX_CalSpecElement::DecodeBinaryData()
{
    const int width = WidthOf(m_dataType);
    size_t pos = 0;
    size_t first = 0;
    if (m_firstValue16 && !m_values.empty()) {
        m_values[0] = m_binary[0];
        pos = 2;
        first = 1;
    }
    if (width == 0)
        return static_cast<int>(pos);
    for (size_t i = first; i < m_values.size() && pos + static_cast<size_t>(width) <= kBinarySize; ++i) {
        uint32_t v = 0;
        for (int b = 0; b < width; ++b)
            v |= static_cast<uint32_t>(m_binary[pos++]) << (8 * b);
        m_values[i] = static_cast<int32_t>(v);
    }
    return static_cast<int>(pos);
}

void TRUX_CalSpecElement::SetBlob(const uint8_t* data, size_t length)
{
    if (IsStoredDataElement()) {
        m_stored.assign(data, data + length);
        m_hasStored = true;
        return;
    }
    // Items that fit the binary form keep their bytes there.
    std::memset(m_binary, 0, kBinarySize);
    std::memcpy(m_binary, data, std::min(length, kBinarySize));
    DecodeBinaryData();
    MaskValues();
}

bool TRUX_CalSpecElement::GetBlob(uint8_t* destination, uint32_t* lengthInOut) const
{
    if (m_hasStored || IsStoredDataElement()) {
        if (m_stored.size() > *lengthInOut)
            return false;
        if (!m_stored.empty())
            std::memcpy(destination, m_stored.data(), m_stored.size());
        *lengthInOut = static_cast<uint32_t>(m_stored.size());
        return true;
    }
    const uint32_t size = static_cast<uint32_t>(GetBinarySize());
    if (size > *lengthInOut)
        return false;
    std::memcpy(destination, m_binary, size);
    *lengthInOut = size;
    return true;
}

TRUX_CalSpec_CDMATxLin::TRUX_CalSpec_CDMATxLin(int32_t nvId, std::string name, int32_t valueCount,
                                               int32_t measurementType, int32_t nvModeId, int32_t state,
                                               int32_t dataType)
    : TRUX_CalSpecElement(nvId, std::move(name), valueCount + 1, measurementType, nvModeId, state, dataType)
{
    SetFirstValue16(true);
}
