#pragma once
// The store's picture of one calibrated NV item: identity, element key (NV
// mode id, measurement type, state), values as 32-bit integers, the 128-byte
// binary form and, for items that do not fit it, a block of stored data.
#include <cstdint>
#include <string>
#include <vector>

class TRUX_CalSpecElement {
public:
    static constexpr size_t kBinarySize = 128;

    TRUX_CalSpecElement(int32_t nvId, std::string name, int32_t valueCount, int32_t measurementType, int32_t nvModeId,
                        int32_t state, int32_t dataType);
    virtual ~TRUX_CalSpecElement() = default;

    int32_t NvId() const { return m_nvId; }
    const std::string& Name() const { return m_name; }
    int32_t ValueCount() const { return static_cast<int32_t>(m_values.size()); }
    int32_t MeasurementType() const { return m_measurementType; }
    int32_t NvModeId() const { return m_nvModeId; }
    int32_t State() const { return m_state; }
    int32_t DataType() const { return m_dataType; }
    const std::vector<int32_t>& Values() const { return m_values; }
    const uint8_t* BinaryData() const { return m_binary; }
    uint8_t* BinaryData() { return m_binary; }
    bool HoldsData() const { return m_holdsData; }
    void SetHoldsData(bool holds) { m_holdsData = holds; }
    bool FirstValueIs16Bit() const { return m_firstValue16; }

    // Byte width of one value of the element's data type (0 for unknown types).
    static int WidthOf(int32_t dataType);
    // Width × value count, plus 1 when the first value takes two bytes.
    int GetBinarySize() const;
    // Below 1 or above 128 bytes: the bytes live in the stored data.
    bool IsStoredDataElement() const;

    // Value i from the vector (0 past its end), masked to the data type.
    void SetValues(const std::vector<long long>& values);
    void MaskValues();
    // Every value below 1 becomes 1 (zeros and negative 32-bit values).
    void RaiseValuesBelowOne();
    // Values to binary data; returns the bytes written.
    virtual int Encode();
    // Binary data back to values; returns the bytes read.
    int DecodeBinaryData();

    virtual void SetBlob(const uint8_t* data, size_t length);
    // Copies the item bytes (stored data, else the binary form) into the
    // destination; false when they do not fit the capacity in lengthInOut.
    virtual bool GetBlob(uint8_t* destination, uint32_t* lengthInOut) const;

protected:
    void SetFirstValue16(bool on) { m_firstValue16 = on; }

private:
    int32_t m_nvId;
    std::string m_name;
    std::vector<int32_t> m_values;
    int32_t m_measurementType;
    int32_t m_nvModeId;
    int32_t m_state;
    uint8_t m_binary[kBinarySize] = {};
    int32_t m_dataType;
    bool m_holdsData = false;
    bool m_firstValue16 = false;
    std::vector<uint8_t> m_stored;
    bool m_hasStored = false;
};

// CDMA transmit linearizer master tables: one value more than registered,
// the first one always two bytes wide.
class TRUX_CalSpec_CDMATxLin : public TRUX_CalSpecElement {
public:
    TRUX_CalSpec_CDMATxLin(int32_t nvId, std::string name, int32_t valueCount, int32_t measurementType,
                           int32_t nvModeId, int32_t state, int32_t dataType);
};
