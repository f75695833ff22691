// RFNV items: single read and write, chunks of the chunked transfers, the
// phone's largest transfer, and the chunked read and write that move items
// larger than one request.
#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "phonelib/diag/DataLogFileHandler.h"
#include "phonelib/diag/Diag_FTM.h"
#include "phonelib/ftm/DiagFtmCellular.h"

namespace detail_DiagFtmRfnv {

constexpr uint16_t kRfnvMode = 36;

uint16_t Word(const DiagPacketBuffer& p, uint32_t at)
{
    return at + 2 <= p.responseLength ? static_cast<uint16_t>(p.response[at] | (p.response[at + 1] << 8)) : 0;
}

uint32_t Dword(const DiagPacketBuffer& p, uint32_t at)
{
    return at + 4 <= p.responseLength ? static_cast<uint32_t>(Word(p, at)) | (static_cast<uint32_t>(Word(p, at + 2)) << 16) : 0;
}

} // namespace detail_DiagFtmRfnv

void DiagFtmCellular::FormatRfnvHeader(uint16_t command, uint16_t responseLength)
{
    FormatExplicitHeader(detail_DiagFtmRfnv::kRfnvMode);
    m_packet.PushWord(command);
    m_packet.PushWord(0);
    m_packet.PushWord(responseLength);
}

bool DiagFtmCellular::SendQueuedWithStatus(uint16_t* status)
{
    uint16_t local = 0;
    uint16_t* target = status != nullptr ? status : &local;
    m_diag->ClearSequenceResponsesNow();
    int32_t id = 0;
    if (!SendQueued(&id))
        return false;
    // A request queued in batch mode answers when the queue runs, long after
    // the caller's status has gone: its status is not collected then.
    if (m_diag->GetBatchMode())
        return true;
    m_diag->AddSequenceResponseEntry(id, 10, target, 2);
    m_diag->ApplySequenceResponsesNow();
    return true;
}

bool DiagFtmCellular::GetMaxTransferSize(uint16_t* size, uint16_t* status)
{
    FormatRfnvHeader(633, 0);
    if (!SendChecked())
        return false;
    if (m_packet.responseLength != 14) {
        Log().TextOut(LOG_ERR, "FTM_GET_MAX_TRANSFER_SIZE response packet size too small, expected 14 bytes");
        return false;
    }
    const uint16_t st = detail_DiagFtmRfnv::Word(m_packet, 10);
    if (status != nullptr)
        *status = st;
    if (st != 0) {
        Log().TextOut(LOG_ERR, "FTM_GET_MAX_TRANSFER_SIZE command failed. Error Code = %d", st);
        return false;
    }
    const uint16_t n = detail_DiagFtmRfnv::Word(m_packet, 12);
    if (size != nullptr)
        *size = n;
    Log().TextOut(LOG_RET, "Max diag transfer size= %d", n);
    return true;
}

bool DiagFtmCellular::RfnvRead(uint16_t rfnvId, uint8_t* buffer, uint32_t* size, uint16_t* status)
{
    using namespace detail_DiagFtmRfnv;
    if (size == nullptr || (buffer == nullptr && *size != 0))
        return false;
    FormatRfnvHeader(604, 144);
    m_packet.PushWord(rfnvId);
    if (!SendChecked())
        return false;
    if (status != nullptr)
        *status = Word(m_packet, 10);
    const uint16_t n = Word(m_packet, 14);
    // The data never reaches past what arrived.
    const uint32_t available = m_packet.responseLength > 16 ? m_packet.responseLength - 16u : 0u;
    if (n > available) {
        Log().TextOut(LOG_ERR, "RFNV data of %d bytes announced, %d bytes received", n, static_cast<int>(available));
        return false;
    }
    if (*size < n) {
        Log().TextOut(LOG_ERR, "User provided buffer (%d bytes)is too small for RFNV data of %d bytes", static_cast<int>(*size), n);
        return false;
    }
    *size = n;
    if (n != 0)
        std::memcpy(buffer, m_packet.response + 16, n);
    return true;
}

bool DiagFtmCellular::RfnvWrite(uint16_t rfnvId, const uint8_t* data, uint16_t size, uint16_t* status)
{
    if (data == nullptr && size != 0)
        return false;
    // A request cut short by the buffer would announce bytes it lacks.
    if (size > DiagPacketBuffer::kSize - 16) {
        Log().TextOut(LOG_ERR, "RFNV data of %d bytes does not fit one request", size);
        return false;
    }
    FormatRfnvHeader(605, 14);
    m_packet.PushWord(rfnvId);
    m_packet.PushWord(size);
    m_packet.PushBytes(data, size);
    uint16_t st = 0;
    if (!SendQueuedWithStatus(&st)) {
        m_diag->LogCommandResult(false, "DLIX_FTM_RFNV_WRITE", "iRFNV_ID=%d, iDataSz=%d", rfnvId, size);
        return false;
    }
    if (status != nullptr)
        *status = st;
    m_diag->LogCommandResult(true, "DLIX_FTM_RFNV_WRITE", "iRFNV_ID=%d, iDataSz=%d,iFTM_Error_Code=%d", rfnvId, size, st);
    return true;
}

bool DiagFtmCellular::RfnvReadChunk(uint16_t rfnvId, uint8_t* buffer, uint16_t* size, uint32_t* remaining, uint32_t offset,
                                    uint16_t* status)
{
    using namespace detail_DiagFtmRfnv;
    if (size == nullptr || (buffer == nullptr && *size != 0))
        return false;
    FormatRfnvHeader(631, 144);
    m_packet.PushWord(rfnvId);
    m_packet.PushDword(offset);
    if (!SendChecked())
        return false;
    if (status != nullptr)
        *status = Word(m_packet, 10);
    if (remaining != nullptr)
        *remaining = Dword(m_packet, 16);
    const uint16_t n = Word(m_packet, 14);
    const uint32_t available = m_packet.responseLength > 20 ? m_packet.responseLength - 20u : 0u;
    if (n > available) {
        Log().TextOut(LOG_ERR, "RFNV data of %d bytes announced, %d bytes received", n, static_cast<int>(available));
        return false;
    }
    if (*size < n) {
        Log().TextOut(LOG_ERR, "User provided buffer (%d bytes)is too small for RFNV data of %d bytes", *size, n);
        return false;
    }
    *size = n;
    if (n != 0)
        std::memcpy(buffer, m_packet.response + 20, n);
    return true;
}

bool DiagFtmCellular::RfnvWriteChunk(uint16_t rfnvId, const uint8_t* chunk, uint16_t size, uint8_t appendFlag, uint16_t* status)
{
    FormatRfnvHeader(632, 14);
    m_packet.PushWord(rfnvId);
    m_packet.PushWord(size);
    m_packet.PushByte(appendFlag);
    m_packet.PushBytes(chunk, size);
    uint16_t st = 0;
    if (!SendQueuedWithStatus(&st)) {
        m_diag->LogCommandResult(false, "FTM_RFNV_WRITE_V2", "iRFNV_ID=%d, iDataSz=%d", rfnvId, size);
        return false;
    }
    if (status != nullptr)
        *status = st;
    m_diag->LogCommandResult(true, "FTM_RFNV_WRITE_V2", "iRFNV_ID=%d, iDataSz=%d, iFTM_Error_Code=%d", rfnvId, size, st);
    return true;
}

bool DiagFtmCellular::RfnvReadV2(uint16_t rfnvId, uint8_t* destination, uint32_t* size, uint16_t chunkBufferSize,
                                 uint16_t* errorCode, bool strict)
{
    if (size == nullptr || (destination == nullptr && *size != 0))
        return false;
    const uint32_t capacity = *size;
    std::vector<uint8_t> chunk;
    try {
        chunk.resize(std::max<uint16_t>(chunkBufferSize, 1));
    } catch (const std::bad_alloc&) {
        Log().TextOut(LOG_ERR, "FTM_CALL_RFNV_READ_V2 failed memory allocation");
        return false;
    }
    uint32_t offset = 0;
    uint32_t total = 0;
    bool result = true;
    for (;;) {
        uint16_t n = chunkBufferSize;
        uint32_t remaining = 0;
        uint16_t code = 0;
        // A chunk larger than the chunk buffer fails the read: nothing stale
        // is appended in its place.
        if (!RfnvReadChunk(rfnvId, chunk.data(), &n, &remaining, offset, &code)) {
            result = false;
            break;
        }
        if (errorCode != nullptr)
            *errorCode = code;
        if (code != 0) {
            result = result && !strict;
            break;
        }
        if (n == 0 && remaining != 0) {
            Log().TextOut(LOG_ERR, "FTM_CALL_RFNV_READ_V2: empty chunk at offset %d with more data announced", static_cast<int>(offset));
            result = false;
            break;
        }
        offset += n;
        if (total + n <= capacity) {
            std::memcpy(destination + total, chunk.data(), n);
        } else {
            Log().TextOut(LOG_ERR, "User provided buffer (%d bytes)is too small for RFNV data of %d bytes", static_cast<int>(capacity),
                          n);
            result = false;
        }
        total += n;
        if (remaining == 0)
            break;
    }
    *size = total;
    return result;
}

bool DiagFtmCellular::RfnvWriteV2(uint16_t rfnvId, const uint8_t* data, uint16_t size, uint16_t chunkSize, uint16_t* status)
{
    if (data == nullptr && size != 0)
        return false;
    const uint16_t limit = static_cast<uint16_t>(std::max<int>(1, std::min<int>(chunkSize, m_maxTransferSize - 15)));
    uint16_t st = 0;
    uint32_t sent = 0;
    bool first = true;
    do {
        const uint16_t n = static_cast<uint16_t>(std::min<uint32_t>(size - sent, limit));
        if (!RfnvWriteChunk(rfnvId, data + sent, n, first ? 0 : 1, &st)) {
            m_diag->LogCommandResult(false, "FTM_CALL_RFNV_WRITE_V2", "iRFNV_ID=%d, iDataSz=%d", rfnvId, size);
            return false;
        }
        if (status != nullptr)
            *status = st;
        sent += n;
        first = false;
        // Queued in batch mode, a piece has no status yet: every piece is
        // queued, or the item would reach the phone cut short.
    } while ((st == 2 || m_diag->GetBatchMode()) && sent < size);
    m_diag->LogCommandResult(true, "FTM_CALL_RFNV_WRITE_V2", "iRFNV_ID=%d, iDataSz=%d, iFTM_Error_Code=%d", rfnvId, size, st);
    return true;
}

bool DiagFtmCellular::GsmReadEnvGainNv(uint8_t* buffer, uint16_t* size, uint16_t* status, uint8_t type)
{
    if (status != nullptr)
        *status = 1;
    if (size == nullptr || (buffer == nullptr && *size != 0))
        return false;
    FormatFTMHeader();
    m_packet.PushWord(860);
    m_packet.PushWord(0);
    m_packet.PushWord(0);
    if (!SendChecked())
        return false;
    bool result = true;
    if (m_packet.responseLength < 30) {
        Log().TextOut(LOG_ERR, "FTM_GSM_GET_ENV_GAIN_NV_DATA only returned %d bytes. Expected %d bytes", m_packet.responseLength, 30);
        result = false;
    }
    const uint32_t start = type == 2 ? 12 : type == 3 ? 14 : 10;
    const uint32_t n = m_packet.responseLength > start ? m_packet.responseLength - start : 0;
    if (*size < n) {
        Log().TextOut(LOG_ERR, "User provided buffer (%d bytes)is too small for RFNV data of %d bytes", *size, static_cast<int>(n));
        return false;
    }
    *size = static_cast<uint16_t>(n);
    if (n != 0)
        std::memcpy(buffer, m_packet.response + start, n);
    if (status != nullptr)
        *status = 0;
    return result;
}

bool DiagFtmCellular::GetStaticInfo(uint8_t* result, const uint8_t* request)
{
    if (result == nullptr || request == nullptr) {
        Log().TextOut(LOG_ERR, "DLIX_FTM_GET_STATIC_INFO(): Response/Request pointers are NULL");
        return false;
    }
    const uint16_t band = static_cast<uint16_t>(request[2] | (request[3] << 8));
    Log().TextOut(LOG_FN, "DLIX_FTM_GET_STATIC_INFO(), Tech = %u, Action = %u, Band =%u,  Device = %u", request[0], request[1], band,
                  request[4]);
    FormatRfCommonHeader(653, 0, 0);
    m_packet.PushByte(request[0]);
    m_packet.PushByte(request[1]);
    m_packet.PushWord(band);
    m_packet.PushByte(request[4]);
    const bool ok = SendRaw();
    Log().TextOut(LOG_RET, "bOk = %d", ok ? 1 : 0);
    if (!ok) {
        Log().TextOut(LOG_ERR, "DLIX_FTM_GET_STATIC_INFO(): Execution Failed");
        return false;
    }
    // Bytes past the response's end read as zero.
    uint8_t r[50] = {};
    std::memcpy(r, m_packet.response, std::min<size_t>(sizeof r, m_packet.responseLength));
    result[0] = r[10];
    if (r[10] == 0) {
        Log().TextOut(LOG_ERR, "DLIX_FTM_GET_STATIC_INFO() returned a status code of %u", 0u);
        return true;
    }
    result[1] = r[11];
    result[2] = r[12];
    result[3] = r[14];
    result[4] = r[15];
    result[5] = r[13];
    if (r[12] != 0) {
        Log().TextOut(LOG_ERR, "DLIX_FTM_GET_STATIC_INFO() returned an invalid action of %u", request[1]);
        return true;
    }
    std::memcpy(result + 6, r + 16, 34);
    return true;
}

bool DiagFtmCellular::GetRffeDeviceInfo(const uint8_t* request, bool v2, uint8_t* result)
{
    if (request == nullptr || result == nullptr)
        return false;
    if (v2)
        Log().TextOut(LOG_FN,
                      "DLIX_FTM_GET_RFFE_DEVICE_INFO_V2, RFMode = %d, Tx_Signal_Path = %d, Tx_Rfm_Device = %d, Rx_Signal_Path = %d, "
                      "Rx_Rfm_Device = %d, DeviceType = %d",
                      request[0], request[1], request[2], request[3], request[4], request[5]);
    else
        Log().TextOut(LOG_FN, "DLIX_FTM_GET_RFFE_DEVICE_INFO, RFMode= %d, Device= %d, DeviceType= %d", request[0], request[1], request[2]);
    FormatExplicitHeader(FTM_MODE_RF_COMMON);
    m_packet.PushWord(v2 ? 1000 : 863);
    m_packet.PushBytes(request, v2 ? 6 : 3);
    if (!SendChecked() || m_packet.responseLength < 38)
        return false;
    std::memcpy(result, m_packet.response + m_packet.responseLength - 38, 38);
    auto word = [result](size_t at) { return result[at] | (result[at + 1] << 8); };
    Log().TextOut(LOG_RET,
                  v2 ? "FTM_GET_RFFE_DEVICE_INFO_Response, ManufID = %d, ProductID = %d, ProductRev = %d"
                     : "FTM_GET_RFFE_DEVICE_INFO_Response, ManufID= %d, ProductID= %d, ProductRev= %d",
                  word(8), word(18), word(28));
    return true;
}

bool DiagFtmCellular::GetRffeDeviceIds(const uint8_t* request, uint16_t* result, uint16_t capacity)
{
    if (request == nullptr || result == nullptr) {
        Log().TextOut(LOG_ERR, "FTM_GET_RFFE_DEVICE_IDS(): Request/Response packet is a NULL ptr");
        return false;
    }
    Log().TextOut(LOG_FN, "FTM_GET_RFFE_DEVICE_IDS, RFMode= %d, Device= %d, DeviceType= %d", request[0], request[1], request[2]);
    FormatExplicitHeader(FTM_MODE_RF_COMMON);
    m_packet.PushWord(949);
    m_packet.PushBytes(request, 4);
    if (!SendChecked()) {
        Log().TextOut(LOG_ERR, "FTM_GET_RFFE_DEVICE_IDS(): Execution Failed");
        return false;
    }
    const uint32_t length = std::min<uint32_t>(m_packet.responseLength, 4095);
    auto word = [this, length](uint32_t at) {
        return at + 2 <= length ? static_cast<uint16_t>(m_packet.response[at] | (m_packet.response[at + 1] << 8)) : uint16_t(0);
    };
    result[0] = word(6);
    if (result[0] != 0) {
        Log().TextOut(LOG_ERR, "FTM_GET_RFFE_DEVICE_IDS() returned an error code of %d", result[0]);
        return true;
    }
    // The triples never reach past the response or the caller's array.
    const uint32_t n = std::min<uint32_t>({word(8), length > 10 ? (length - 10) / 6 : 0u, capacity});
    result[1] = static_cast<uint16_t>(n);
    const uint16_t count = word(8);
    for (uint32_t k = 0; k < n; ++k) {
        result[2 + 3 * k] = word(10 + 2 * k);
        result[3 + 3 * k] = word(10 + 2 * count + 2 * k);
        result[4 + 3 * k] = word(10 + 4 * count + 2 * k);
    }
    return true;
}

bool DiagFtmCellular::GetFemDirectoryInfo(const uint8_t* request, uint8_t result[259])
{
    if (request == nullptr || result == nullptr)
        return false;
    std::memset(result, 0, 259);
    FormatLengthHeader(39, 21, 0, 0);
    m_packet.PushByte(request[0]);
    if (!SendChecked()) {
        Log().TextOut(LOG_ERR, " FTM_GET_FEM_DIRECTORY_INFO() command execution unsuccessful ");
        return false;
    }
    const uint16_t n = m_packet.responseLength;
    if (n < 10) {
        Log().TextOut(LOG_ERR, "FTM_GET_FEM_DIRECTORY_INFO() returned only %d bytes. At least expected %d bytes", n, 10);
        return false;
    }
    if (n < 14) {
        Log().TextOut(LOG_ERR, "FTM_GET_FEM_DIRECTORY_INFO(): Not enough response bytes to process");
        return false;
    }
    const uint8_t count = m_packet.response[11];
    const uint32_t taken = std::min<uint32_t>(count + 1u, n - 12u);
    result[0] = m_packet.response[10];
    result[1] = count;
    std::memcpy(result + 2, m_packet.response + 12, std::min<uint32_t>(taken, 257));
    return true;
}

bool DiagFtmCellular::FemCommonDispatch(uint8_t result[1706])
{
    if (result == nullptr)
        return false;
    m_packet.Clear();
    for (uint32_t v : {75u, 11u})
        m_packet.PushByte(v);
    for (uint32_t w : {20u, 1005u, 12u, 0u})
        m_packet.PushWord(w);
    m_packet.PushByte(0);
    m_packet.PushByte(0);
    if (!SendChecked())
        return false;
    std::memset(result, 0, 1706);
    if (m_packet.responseLength > 11)
        std::memcpy(result, m_packet.response + 11, std::min<uint32_t>(1706, m_packet.responseLength - 11u));
    return true;
}

bool DiagFtmCellular::GetHwIndexInfo(uint8_t result[3])
{
    if (result == nullptr)
        return false;
    std::memset(result, 0, 3);
    FormatExplicitHeader(FTM_MODE_RF_COMMON);
    m_packet.PushWord(1006);
    if (!SendChecked()) {
        Log().TextOut(LOG_ERR, " FTM_GET_HW_INDEX_INFO() command execution unsuccessful ");
        return false;
    }
    const uint16_t n = m_packet.responseLength;
    if (n < 10) {
        Log().TextOut(LOG_ERR, "FTM_GET_HW_INDEX_INFO() returned only %d bytes. At least expected %d bytes", n, 10);
        return false;
    }
    if (n < 13) {
        Log().TextOut(LOG_ERR, "FTM_GET_HW_INDEX_INFO(): Not enough response bytes to process");
        return false;
    }
    std::memcpy(result, m_packet.response + 10, 3);
    return true;
}
