#pragma once
// The store's picture of one calibrated NV item: identity, element key (NV
// mode id, measurement type, state), values as 32-bit integers, the 128-byte
// binary form and, for items that do not fit it, a block of stored data.
// Four kinds derive from it for items whose binary form is not a plain
// array. An element writes itself to the phone by one of three access
// methods: 0 classic NV items, 1 RFNV requests, any other value RFNV
// requests version 2 in pieces of the phone's maximum transfer size.
#include <cstdint>
#include <string>
#include <vector>

class Diag_FTM;
class DiagFtmCellular;
class DataLogFileHandler;

class TRUX_CalSpecElement {
public:
    static constexpr size_t kBinarySize = 128;
    // NV status that means "done": classic NV writes and RFNV writes.
    static constexpr uint16_t kClassicDone = 0;
    static constexpr uint16_t kRfnvDone = 2;

    TRUX_CalSpecElement(int32_t nvId, std::string name, int32_t valueCount, int32_t measurementType, int32_t nvModeId,
                        int32_t state, int32_t dataType);
    virtual ~TRUX_CalSpecElement() = default;
    TRUX_CalSpecElement(const TRUX_CalSpecElement&) = delete;
    TRUX_CalSpecElement& operator=(const TRUX_CalSpecElement&) = delete;

    int32_t NvId() const { return m_nvId; }
    const std::string& Name() const { return m_name; }
    int32_t ValueCount() const { return static_cast<int32_t>(m_values.size()); }
    int32_t MeasurementType() const { return m_measurementType; }
    int32_t NvModeId() const { return m_nvModeId; }
    int32_t State() const { return m_state; }
    int32_t DataType() const { return m_dataType; }
    const std::vector<int32_t>& Values() const { return m_values; }
    std::vector<int32_t>& Values() { return m_values; }
    const uint8_t* BinaryData() const { return m_binary; }
    uint8_t* BinaryData() { return m_binary; }
    bool HoldsData() const { return m_holdsData; }
    void SetHoldsData(bool holds) { m_holdsData = holds; }
    bool FirstValueIs16Bit() const { return m_firstValue16; }
    const std::vector<uint8_t>& StoredData() const { return m_stored; }
    uint32_t StoredLength() const { return static_cast<uint32_t>(m_stored.size()); }

    void SetPhoneInterface(Diag_FTM* diag, DiagFtmCellular* ftm)
    {
        m_diag = diag;
        m_ftm = ftm;
    }
    void SetLogHandler(DataLogFileHandler* log) { m_log = log; }

    // Byte width of one value of the element's data type (0 for unknown types).
    static int WidthOf(int32_t dataType);
    // Width × value count, plus 1 when the first value takes two bytes.
    int GetBinarySize() const;
    // Below 1 or above 128 bytes: the bytes live in the stored data.
    bool IsStoredDataElement() const;

    // Value i from the vector (0 past its end), masked to the data type;
    // the element then holds data.
    void SetValues(const std::vector<long long>& values);
    // 1- and 2-byte types keep their low 8 or 16 bits (held unsigned).
    void MaskValues(int32_t* values = nullptr);
    // Every value below 1 becomes 1 (zeros and negative 32-bit values).
    void RaiseValuesBelowOne();

    // Write mode 0 writes, 1 writes and reads back, 2 only reads back and
    // compares. The status receives the phone's NV status; true when the
    // phone reported the write done (and the read-back matched).
    virtual bool WriteToPhone(uint16_t* status, int mode, int access, uint16_t maxTransfer);
    // Values to binary data (null: the element's own); the bytes written.
    virtual int Encode(const int32_t* values = nullptr, int32_t ignored = 0);
    // Zeroes 128 bytes of the destination and copies the binary data.
    virtual void GetBinaryData(uint8_t* destination) const;
    virtual void SetBlob(const uint8_t* data, int32_t length);
    // Copies the stored data when *lengthInOut can take it; false and
    // nothing changed otherwise.
    virtual bool GetBlob(uint8_t* destination, uint32_t* lengthInOut) const;
    // As GetBlob; compressed tables give their data inflated.
    virtual bool GetBlobData(uint8_t* destination, uint32_t* lengthInOut) const;

    // Binary data to values (nulls: the element's own); the bytes read.
    int Decode(int32_t* values = nullptr, const uint8_t* binary = nullptr);
    int DecodeBinaryData() { return Decode(); }
    // Reads the item back by RFNV and compares it with the stored data.
    bool VerifyBlob(int access, uint16_t maxTransfer);
    // "  name(Enum:id)" and the first value-count bytes of the binary data.
    void Dump() const;

protected:
    void SetFirstValue16(bool on) { m_firstValue16 = on; }
    std::vector<uint8_t>& Stored() { return m_stored; }
    // The stored data by RFNV (version 1 for access 1, else version 2).
    bool WriteStoredData(uint16_t* status, int access, uint16_t maxTransfer);
    bool ReadRfnv(int access, uint8_t* buffer, uint32_t* length, uint16_t* status, uint16_t maxTransfer);
    void LogMismatch() const;
    Diag_FTM* Diag() const { return m_diag; }
    DataLogFileHandler* Log() const { return m_log; }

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
    Diag_FTM* m_diag = nullptr;
    DiagFtmCellular* m_ftm = nullptr;
    DataLogFileHandler* m_log = nullptr;
};

// CDMA transmit linearizer master tables: one value more than registered,
// the first one always two bytes wide.
class TRUX_CalSpec_CDMATxLin : public TRUX_CalSpecElement {
public:
    TRUX_CalSpec_CDMATxLin(int32_t nvId, std::string name, int32_t valueCount, int32_t measurementType,
                           int32_t nvModeId, int32_t state, int32_t dataType);
};

// The 13-byte IM2 layout: values 0 to 2 as 16-bit numbers, values 3 to 9 as
// single bytes; the rest of the binary data keeps what it held.
int EncodeIm2Layout(const std::vector<int32_t>& values, uint8_t* binary);

// GSM IM2 records: ten values whatever the registration says.
class TRUX_CalSpec_GSMIM2 : public TRUX_CalSpecElement {
public:
    TRUX_CalSpec_GSMIM2(int32_t nvId, std::string name, int32_t valueCount, int32_t measurementType,
                        int32_t nvModeId, int32_t state, int32_t dataType);
    int Encode(const int32_t* values = nullptr, int32_t ignored = 0) override;
};

// Compressed tables: no values; the stored data is kept deflated and goes to
// the phone by RFNV only.
class TRUX_CalSpec_CompressedTable : public TRUX_CalSpecElement {
public:
    TRUX_CalSpec_CompressedTable(int32_t nvId, std::string name, int32_t valueCount, int32_t measurementType,
                                 int32_t nvModeId, int32_t state, int32_t dataType);
    bool WriteToPhone(uint16_t* status, int mode, int access, uint16_t maxTransfer) override;
    int Encode(const int32_t* values = nullptr, int32_t ignored = 0) override;
    void SetBlob(const uint8_t* data, int32_t length) override;
    bool GetBlobData(uint8_t* destination, uint32_t* lengthInOut) const override;
};

// GSM compressed temperature compensation: no values; the stored data goes
// to the phone by RFNV, optionally read back.
class TRUX_CalSpec_GSM_CompressedTempComp : public TRUX_CalSpecElement {
public:
    TRUX_CalSpec_GSM_CompressedTempComp(int32_t nvId, std::string name, int32_t valueCount, int32_t measurementType,
                                        int32_t nvModeId, int32_t state, int32_t dataType);
    bool WriteToPhone(uint16_t* status, int mode, int access, uint16_t maxTransfer) override;
};
