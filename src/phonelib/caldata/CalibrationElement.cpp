#include "phonelib/caldata/CalibrationElement.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>

#include "phonelib/diag/DataLogFileHandler.h"
#include "phonelib/diag/DiagPacketBuffer.h"
#include "phonelib/diag/Diag_FTM.h"
#include "phonelib/ftm/DiagFtmCellular.h"
#include "phonelib/ftm/TRUX_CalDataManager_Exception.h"

namespace detail_CalibrationElement {

constexpr uint32_t kVerifyBufferSize = 8192;

// A write is done when the phone says so. While the FTM sequencer collects
// requests in batch mode an RFNV write is only queued: its status arrives
// with the queue's execution, so the queueing itself is the outcome.
bool WriteDone(bool sent, uint16_t status, uint16_t doneStatus, const Diag_FTM* diag)
{
    if (!sent)
        return false;
    if (status == doneStatus)
        return true;
    return doneStatus == TRUX_CalSpecElement::kRfnvDone && diag != nullptr && diag->GetBatchMode();
}

} // namespace detail_CalibrationElement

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

void TRUX_CalSpecElement::MaskValues(int32_t* values)
{
    int32_t* v = values != nullptr ? values : m_values.data();
    const int width = WidthOf(m_dataType);
    for (size_t i = 0; i < m_values.size(); ++i) {
        if (width == 1)
            v[i] &= 0xFF;
        else if (width == 2)
            v[i] &= 0xFFFF;
    }
}

void TRUX_CalSpecElement::RaiseValuesBelowOne()
{
    for (int32_t& v : m_values)
        if (v < 1)
            v = 1;
}

int TRUX_CalSpecElement::Encode(const int32_t* values, int32_t)
{
    const int32_t* v = values != nullptr ? values : m_values.data();
    const size_t count = m_values.size();
    const int width = WidthOf(m_dataType);
    size_t pos = 0;
    size_t first = 0;
    if (m_firstValue16 && count > 0) {
        m_binary[0] = static_cast<uint8_t>(v[0] & 0xFF);
        m_binary[1] = static_cast<uint8_t>((v[0] >> 8) & 0xFF);
        pos = 2;
        first = 1;
    }
    if (width == 0)
        return static_cast<int>(pos);
    for (size_t i = first; i < count && pos + static_cast<size_t>(width) <= kBinarySize; ++i) {
        const uint32_t u = static_cast<uint32_t>(v[i]);
        for (int b = 0; b < width; ++b)
            m_binary[pos++] = static_cast<uint8_t>((u >> (8 * b)) & 0xFF);
    }
    return static_cast<int>(pos);
}

int TRUX_CalSpecElement::Decode(int32_t* values, const uint8_t* binary)
{
    int32_t* v = values != nullptr ? values : m_values.data();
    const uint8_t* bin = binary != nullptr ? binary : m_binary;
    const size_t count = m_values.size();
    const int width = WidthOf(m_dataType);
    size_t pos = 0;
    size_t first = 0;
    if (m_firstValue16 && count > 0) {
        v[0] = bin[0];
        pos = 2;
        first = 1;
    }
    if (width == 0)
        return static_cast<int>(pos);
    for (size_t i = first; i < count && pos + static_cast<size_t>(width) <= kBinarySize; ++i) {
        uint32_t u = 0;
        for (int b = 0; b < width; ++b)
            u |= static_cast<uint32_t>(bin[pos++]) << (8 * b);
        v[i] = static_cast<int32_t>(u);
    }
    return static_cast<int>(pos);
}

void TRUX_CalSpecElement::GetBinaryData(uint8_t* destination) const
{
    std::memcpy(destination, m_binary, kBinarySize);
}

void TRUX_CalSpecElement::SetBlob(const uint8_t* data, int32_t length)
{
    m_stored.clear();
    if (length != 0 && data != nullptr && length > 0) {
        m_stored.assign(data, data + length);
        m_holdsData = true;
    }
}

bool TRUX_CalSpecElement::GetBlob(uint8_t* destination, uint32_t* lengthInOut) const
{
    if (destination == nullptr || lengthInOut == nullptr || *lengthInOut < m_stored.size())
        return false;
    std::memset(destination, 0, *lengthInOut);
    if (!m_stored.empty())
        std::memcpy(destination, m_stored.data(), m_stored.size());
    *lengthInOut = static_cast<uint32_t>(m_stored.size());
    return true;
}

bool TRUX_CalSpecElement::GetBlobData(uint8_t* destination, uint32_t* lengthInOut) const
{
    return GetBlob(destination, lengthInOut);
}

bool TRUX_CalSpecElement::ReadRfnv(int access, uint8_t* buffer, uint32_t* length, uint16_t* status,
                                   uint16_t maxTransfer)
{
    if (m_ftm == nullptr)
        return false;
    const auto id = static_cast<uint16_t>(m_nvId);
    if (access == 1)
        return m_ftm->RfnvRead(id, buffer, length, status);
    return m_ftm->RfnvReadV2(id, buffer, length, maxTransfer, status, true);
}

bool TRUX_CalSpecElement::WriteStoredData(uint16_t* status, int access, uint16_t maxTransfer)
{
    if (m_ftm == nullptr)
        return false;
    // The request carries a 16-bit size: a larger item cannot be sent whole.
    if (m_stored.size() > std::numeric_limits<uint16_t>::max()) {
        if (m_log != nullptr)
            m_log->TextOut(LOG_ERR, "Enum:%d stored data of %u bytes is too large for one NV write", m_nvId,
                           static_cast<unsigned>(m_stored.size()));
        return false;
    }
    const auto id = static_cast<uint16_t>(m_nvId);
    const auto size = static_cast<uint16_t>(m_stored.size());
    if (access == 1)
        return m_ftm->RfnvWrite(id, m_stored.data(), size, status);
    return m_ftm->RfnvWriteV2(id, m_stored.data(), size, maxTransfer, status);
}

void TRUX_CalSpecElement::LogMismatch() const
{
    if (m_log != nullptr)
        m_log->TextOut(LOG_IO, "Enum:%d Data mismatch beween NV read and write", m_nvId);
}

bool TRUX_CalSpecElement::WriteToPhone(uint16_t* status, int mode, int access, uint16_t maxTransfer)
{
    using detail_CalibrationElement::WriteDone;
    uint16_t localStatus = 0;
    uint16_t& st = status != nullptr ? *status : localStatus;
    const int payload = GetBinarySize();
    if (payload > static_cast<int>(kBinarySize)) {
        if (mode == 0 || mode == 1) {
            const bool sent = WriteStoredData(&st, access, maxTransfer);
            return WriteDone(sent, st, kRfnvDone, m_diag);
        }
        if (mode == 2)
            return VerifyBlob(access, maxTransfer);
        return false;
    }
    MaskValues();
    Encode();
    st = 4;
    bool result = true;
    if (mode == 0 || mode == 1) {
        const auto id = static_cast<uint16_t>(m_nvId);
        const auto size = static_cast<uint16_t>(std::max(payload, 0));
        if (access == 0) {
            const bool sent = m_diag != nullptr && m_diag->DIAG_NV_WRITE_F(id, m_binary, size, &st);
            result = WriteDone(sent, st, kClassicDone, m_diag);
        } else {
            bool sent = false;
            if (m_ftm != nullptr)
                sent = access == 1 ? m_ftm->RfnvWrite(id, m_binary, size, &st)
                                   : m_ftm->RfnvWriteV2(id, m_binary, size, maxTransfer, &st);
            result = WriteDone(sent, st, kRfnvDone, m_diag);
        }
    }
    if (mode == 1 || mode == 2) {
        uint8_t back[kBinarySize] = {};
        uint16_t readStatus = 0;
        bool read = false;
        if (access == 0) {
            read = m_diag != nullptr &&
                   m_diag->DIAG_NV_READ_F(static_cast<uint16_t>(m_nvId), back, kBinarySize, &readStatus) &&
                   readStatus == kClassicDone;
        } else {
            uint32_t length = kBinarySize;
            read = ReadRfnv(access, back, &length, &readStatus, maxTransfer);
        }
        result = result && read;
        if (result) {
            std::vector<int32_t> scratch(m_values.size(), 0);
            Decode(scratch.data(), back);
            MaskValues(scratch.data());
            for (size_t i = 0; i < scratch.size(); ++i) {
                if (scratch[i] != m_values[i]) {
                    LogMismatch();
                    result = false;
                }
            }
        }
    }
    return result;
}

bool TRUX_CalSpecElement::VerifyBlob(int access, uint16_t maxTransfer)
{
    if (m_stored.empty())
        return true;
    std::vector<uint8_t> back(detail_CalibrationElement::kVerifyBufferSize, 0);
    uint32_t length = detail_CalibrationElement::kVerifyBufferSize;
    uint16_t status = 0;
    const bool read = ReadRfnv(access, back.data(), &length, &status, maxTransfer);
    if (!read || length == 0)
        return read;
    bool result = true;
    const size_t n = std::min<size_t>(m_stored.size(), length);
    for (size_t i = 0; i < n; ++i) {
        if (m_stored[i] != back[i]) {
            LogMismatch();
            result = false;
        }
    }
    return result;
}

void TRUX_CalSpecElement::Dump() const
{
    if (m_log == nullptr)
        return;
    std::string line = "  " + m_name + "(Enum:" + std::to_string(m_nvId) + ")";
    if (m_values.size() <= kBinarySize) {
        char hex[8];
        for (size_t i = 0; i < m_values.size(); ++i) {
            std::snprintf(hex, sizeof hex, "%2x", m_binary[i]);
            if (i > 0)
                line += ", ";
            line += hex;
        }
    }
    m_log->LineTextOut(line.c_str(), LOG_IO);
}

TRUX_CalSpec_CDMATxLin::TRUX_CalSpec_CDMATxLin(int32_t nvId, std::string name, int32_t valueCount,
                                               int32_t measurementType, int32_t nvModeId, int32_t state,
                                               int32_t dataType)
    : TRUX_CalSpecElement(nvId, std::move(name), valueCount + 1, measurementType, nvModeId, state, dataType)
{
    SetFirstValue16(true);
}

int EncodeIm2Layout(const std::vector<int32_t>& values, uint8_t* binary)
{
    if (values.empty())
        return 0;
    for (size_t i = 0; i < 3 && i < values.size(); ++i) {
        binary[2 * i] = static_cast<uint8_t>(values[i] & 0xFF);
        binary[2 * i + 1] = static_cast<uint8_t>((values[i] >> 8) & 0xFF);
    }
    for (size_t i = 3; i < 10 && i < values.size(); ++i)
        binary[3 + i] = static_cast<uint8_t>(values[i] & 0xFF);
    return 13;
}

TRUX_CalSpec_GSMIM2::TRUX_CalSpec_GSMIM2(int32_t nvId, std::string name, int32_t, int32_t measurementType,
                                         int32_t nvModeId, int32_t state, int32_t dataType)
    : TRUX_CalSpecElement(nvId, std::move(name), 10, measurementType, nvModeId, state, dataType)
{
}

int TRUX_CalSpec_GSMIM2::Encode(const int32_t* values, int32_t)
{
    if (values == nullptr)
        return EncodeIm2Layout(Values(), BinaryData());
    return EncodeIm2Layout(std::vector<int32_t>(values, values + ValueCount()), BinaryData());
}

TRUX_CalSpec_CompressedTable::TRUX_CalSpec_CompressedTable(int32_t nvId, std::string name, int32_t,
                                                           int32_t measurementType, int32_t nvModeId, int32_t state,
                                                           int32_t dataType)
    : TRUX_CalSpecElement(nvId, std::move(name), 0, measurementType, nvModeId, state, dataType)
{
}

int TRUX_CalSpec_CompressedTable::Encode(const int32_t*, int32_t)
{
    // No values: the IM2 layout of an empty element writes nothing.
    return EncodeIm2Layout(Values(), BinaryData());
}

bool TRUX_CalSpec_CompressedTable::WriteToPhone(uint16_t* status, int mode, int access, uint16_t maxTransfer)
{
    uint16_t localStatus = 0;
    uint16_t& st = status != nullptr ? *status : localStatus;
    if (mode != 0 || StoredLength() == 0)
        return false;
    if (access != 1 && access != 2)
        return false;
    const bool sent = WriteStoredData(&st, access, maxTransfer);
    return detail_CalibrationElement::WriteDone(sent, st, kRfnvDone, Diag());
}

void TRUX_CalSpec_CompressedTable::SetBlob(const uint8_t* data, int32_t length)
{
    if (length < 0 || (data == nullptr && length > 0))
        throw new TRUX_CalDataManager_Exception("TRUX_CalSpec_CompressedTable: invalid data for NV item %d", NvId());
    // zlib's bound: the deflated form of incompressible data is longer than
    // the input.
    unsigned long size = compressBound(static_cast<uLong>(length));
    std::vector<uint8_t> packed(size);
    const int rc = TRUX_Compress(packed.data(), &size, data, static_cast<unsigned long>(length));
    if (rc != Z_OK)
        throw new TRUX_CalDataManager_Exception("TRUX_CalSpec_CompressedTable: compressing NV item %d failed (%d)",
                                                NvId(), rc);
    packed.resize(size);
    Stored() = std::move(packed);
}

bool TRUX_CalSpec_CompressedTable::GetBlobData(uint8_t* destination, uint32_t* lengthInOut) const
{
    if (destination == nullptr || lengthInOut == nullptr || *lengthInOut < StoredLength())
        return false;
    if (StoredLength() == 0)
        return GetBlob(destination, lengthInOut);
    std::vector<uint8_t> inflated(std::max<uint32_t>(*lengthInOut, 1));
    unsigned long size = *lengthInOut;
    const int rc = TRUX_Uncompress(inflated.data(), &size, StoredData().data(), StoredLength());
    if (rc != Z_OK)
        throw new TRUX_CalDataManager_Exception("TRUX_CalSpec_CompressedTable: inflating NV item %d failed (%d)",
                                                NvId(), rc);
    std::memset(destination, 0, *lengthInOut);
    std::memcpy(destination, inflated.data(), size);
    *lengthInOut = static_cast<uint32_t>(size);
    return true;
}

TRUX_CalSpec_GSM_CompressedTempComp::TRUX_CalSpec_GSM_CompressedTempComp(int32_t nvId, std::string name, int32_t,
                                                                         int32_t measurementType, int32_t nvModeId,
                                                                         int32_t state, int32_t dataType)
    : TRUX_CalSpecElement(nvId, std::move(name), 0, measurementType, nvModeId, state, dataType)
{
}

bool TRUX_CalSpec_GSM_CompressedTempComp::WriteToPhone(uint16_t* status, int mode, int access, uint16_t maxTransfer)
{
    uint16_t localStatus = 0;
    uint16_t& st = status != nullptr ? *status : localStatus;
    if ((mode != 0 && mode != 1) || (access != 1 && access != 2))
        return false;
    const bool sent = WriteStoredData(&st, access, maxTransfer);
    const bool done = detail_CalibrationElement::WriteDone(sent, st, kRfnvDone, Diag());
    if (done && mode == 1)
        return VerifyBlob(access, maxTransfer);
    return done;
}
