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
    } while (st == 2 && sent < size);
    m_diag->LogCommandResult(true, "FTM_CALL_RFNV_WRITE_V2", "iRFNV_ID=%d, iDataSz=%d, iFTM_Error_Code=%d", rfnvId, size, st);
    return true;
}
