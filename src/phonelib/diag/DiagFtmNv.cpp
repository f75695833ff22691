// NV items over diag: single reads and writes, extended (context) forms,
// batched writes, the service programming code and the PRL block write.
#include <algorithm>
#include <cstring>

#include "phonelib/diag/DiagWireHelpers.h"
#include "phonelib/diag/Diag_FTM.h"

using namespace diagwire;

namespace {

constexpr int kNvItemSize = 128;
constexpr uint32_t kBatchPayloadLimit = 1319;
constexpr uint8_t kNvSubsystem = 48;

} // namespace

// Requests up to the largest sequencer command buffer (13312 bytes) go out whole.
constexpr size_t kMaxNvRequest = 13312;

bool Diag_FTM::Exchange(const std::vector<uint8_t>& request, std::vector<uint8_t>& response, uint32_t timeoutMs)
{
    if (request.empty() || request.size() > kMaxNvRequest)
        return false;
    response.assign(DiagPacketBuffer::kSize, 0);
    uint16_t size = DiagPacketBuffer::kSize;
    const bool ok = SendSync(static_cast<uint16_t>(request.size()), request.data(), &size, response.data(), request[0], timeoutMs);
    response.resize(ok ? std::min<size_t>(size, DiagPacketBuffer::kSize) : 0);
    return ok;
}

bool Diag_FTM::ExchangeNoQueue(const std::vector<uint8_t>& request, std::vector<uint8_t>& response, uint32_t timeoutMs)
{
    if (request.empty() || request.size() > kMaxNvRequest)
        return false;
    response.assign(DiagPacketBuffer::kSize, 0);
    uint16_t size = DiagPacketBuffer::kSize;
    const bool ok =
        SendSyncNoQueue(static_cast<uint16_t>(request.size()), request.data(), &size, response.data(), request[0], timeoutMs);
    response.resize(ok ? std::min<size_t>(size, DiagPacketBuffer::kSize) : 0);
    return ok;
}

bool Diag_FTM::DIAG_NV_READ_F(uint16_t itemId, uint8_t* buffer, int length, uint16_t* status)
{
    if (length < 0 || length > kNvItemSize || (length > 0 && buffer == nullptr) || status == nullptr) {
        m_log.TextOut(LOG_ERR, "DLIX_DIAG_NV_READ_F() -- invalid length %d (item size is %d bytes)", length, kNvItemSize);
        return false;
    }
    std::vector<uint8_t> request, response;
    Put8(request, ::DIAG_NV_READ_F);
    Put16(request, itemId);
    PutBytes(request, buffer, static_cast<size_t>(length));
    Put16(request, *status);
    if (!Exchange(request, response, DefaultTimeout()) || response.size() < request.size())
        return false;
    *status = Le16(response.data() + response.size() - 2);
    if (*status == 0 && length > 0)
        std::memcpy(buffer, response.data() + 3, static_cast<size_t>(length));
    return true;
}

bool Diag_FTM::DIAG_NV_READ_EXT_F(uint16_t itemId, uint8_t* buffer, uint16_t contextId, int length, uint16_t* status)
{
    if (length < 0 || length > kNvItemSize || (length > 0 && buffer == nullptr) || status == nullptr) {
        m_log.TextOut(LOG_ERR, "DLIX_DIAG_NV_READ_EXT_F() -- invalid length %d (item size is %d bytes)", length, kNvItemSize);
        return false;
    }
    std::vector<uint8_t> request, response;
    Put8(request, DIAG_SUBSYS_CMD_F);
    Put8(request, kNvSubsystem);
    Put16(request, 1);
    Put16(request, itemId);
    Put16(request, contextId);
    PutBytes(request, buffer, static_cast<size_t>(length));
    Put16(request, *status);
    if (!Exchange(request, response, DefaultTimeout()) || response.size() < request.size())
        return false;
    *status = Le16(response.data() + response.size() - 2);
    if (*status == 0 && length > 0)
        std::memcpy(buffer, response.data() + 8, static_cast<size_t>(length));
    return true;
}

bool Diag_FTM::DIAG_NV_WRITE_F(uint16_t itemId, const uint8_t* data, int length, uint16_t* status)
{
    m_log.TextOut(LOG_FN, "DLIX_DIAG_NV_WRITE_F (iItemID = %d , pItemData[0] = %d, iLength = %d)", itemId,
                  (data != nullptr && length > 0) ? data[0] : 0, length);
    if (length < 0 || length > kNvItemSize || (length > 0 && data == nullptr) || status == nullptr) {
        m_log.TextOut(LOG_ERR, "DLIX_DIAG_NV_WRITE_F() -- invalid length %d (item size is %d bytes)", length, kNvItemSize);
        return false;
    }
    if (m_nvBatchMode) {
        *status = 0;
        return DIAG_NV_Add_WRITE_QueueItem(itemId, data, length);
    }
    std::vector<uint8_t> request, response;
    Put8(request, ::DIAG_NV_WRITE_F);
    Put16(request, itemId);
    PutBytes(request, data, static_cast<size_t>(length));
    request.resize(3 + kNvItemSize, 0);
    if (!Exchange(request, response, DefaultTimeout()) || response.size() < 2)
        return false;
    *status = Le16(response.data() + response.size() - 2);
    return true;
}

bool Diag_FTM::DIAG_NV_WRITE_EXT_F(uint16_t itemId, const uint8_t* data, uint16_t contextId, int length, uint16_t* status)
{
    m_log.TextOut(LOG_FN, "DLIX_DIAG_NV_WRITE_EXT_F (iItemID = %d , pItemData[0] = %d, iContextID = %d)", itemId,
                  (data != nullptr && length > 0) ? data[0] : 0, contextId);
    if (length < 0 || length > kNvItemSize || (length > 0 && data == nullptr) || status == nullptr) {
        m_log.TextOut(LOG_ERR, "DLIX_DIAG_NV_WRITE_EXT_F() -- invalid length %d (item size is %d bytes)", length, kNvItemSize);
        return false;
    }
    std::vector<uint8_t> request, response;
    Put8(request, DIAG_SUBSYS_CMD_F);
    Put8(request, kNvSubsystem);
    Put16(request, 2);
    Put16(request, itemId);
    Put16(request, contextId);
    PutBytes(request, data, static_cast<size_t>(length));
    request.resize(8 + kNvItemSize, 0);
    Put16(request, *status);
    if (!Exchange(request, response, DefaultTimeout()) || response.size() < 2)
        return false;
    *status = Le16(response.data() + response.size() - 2);
    return true;
}

bool Diag_FTM::DIAG_NV_WRITE_SetBatchMode(bool startBatchMode)
{
    m_log.TextOut(LOG_FN, "DLIX_DIAG_NV_WRITE_SetBatchMode( bStartBatchMode = %d)", startBatchMode ? 1 : 0);
    DIAG_NV_ClearWriteQueue();
    m_nvBatchMode = startBatchMode;
    return true;
}

bool Diag_FTM::DIAG_NV_Add_WRITE_QueueItem(uint16_t itemId, const uint8_t* data, int length)
{
    m_log.TextOut(LOG_FN, "DIAG_NV_Add_WRITE_QueueItem(iItemID = %d, iLength = %d)", itemId, length);
    // An item longer than the NV item size does not fit the queue record.
    if (length < 0 || length > kNvItemSize || (length > 0 && data == nullptr)) {
        m_log.TextOut(LOG_ERR, "DIAG_NV_Add_WRITE_QueueItem() -- invalid length %d (item size is %d bytes)", length, kNvItemSize);
        return false;
    }
    NvWriteQueueItem item;
    item.itemId = itemId;
    item.length = static_cast<uint8_t>(length);
    if (length > 0)
        std::memcpy(item.data, data, static_cast<size_t>(length));
    m_nvWriteQueue.push_back(item);
    m_log.TextOut(LOG_RET, "DIAG_NV_Add_WRITE_QueueItem() -- Queue Size = %d", static_cast<int>(m_nvWriteQueue.size()));
    return true;
}

void Diag_FTM::DIAG_NV_ClearWriteQueue()
{
    if (m_nvWriteQueue.empty())
        return;
    m_log.TextOut(LOG_FN, "DLIX_DIAG_NV_ClearWriteQueue()");
    m_nvWriteQueue.clear();
}

bool Diag_FTM::DIAG_NV_WRITE_FlushBatchQueue(uint16_t* lastErrorNvId, uint16_t* lastTotalStatus, uint8_t* lastItemStatus)
{
    uint16_t errorId = 0xFFFF, totalStatus = 0;
    uint8_t itemStatus = 0;
    m_log.TextOut(LOG_FN, "DLIX_DIAG_NV_WRITE_FlushBatchQueue( ) -- Queue size = %d", static_cast<int>(m_nvWriteQueue.size()));
    std::vector<NvWriteQueueItem> batch;
    uint32_t payload = 0;
    int written = 0;
    bool ok = true;
    for (;;) {
        const uint32_t next = m_nvWriteQueue.empty() ? 0 : m_nvWriteQueue.front().length + 4u;
        if (payload + next > kBatchPayloadLimit || m_nvWriteQueue.empty()) {
            m_log.TextOut(LOG_RET, "     _iCurrentNumActiveItems = %d(0x%X), _iCurrentPayloadSize = %d(0x%X)",
                          static_cast<int>(batch.size()), static_cast<unsigned>(batch.size()), static_cast<int>(payload),
                          payload);
            std::vector<uint8_t> request, response;
            Put8(request, DIAG_SUBSYS_CMD_F);
            Put8(request, kNvSubsystem);
            Put16(request, 0);
            Put16(request, static_cast<uint32_t>(batch.size()));
            Put16(request, payload);
            Put16(request, 0);
            for (const NvWriteQueueItem& item : batch) {
                m_log.TextOut(LOG_RET, "     iItemID = %d (0x%X), iLength  = %d(0x%X)", item.itemId, item.itemId, item.length,
                              item.length);
                Put8(request, item.length);
                Put16(request, item.itemId);
                Put8(request, 0);
                PutBytes(request, item.data, item.length);
                ++written;
            }
            batch.clear();
            payload = 0;
            if (!Exchange(request, response, DefaultTimeout())) {
                m_log.TextOut(LOG_ERR, "DLIX_DIAG_NV_WRITE_FlushBatchQueue( ) -- Error occurred during send sync operation.");
                ok = false;
                break;
            }
            if (response.size() < 10) {
                m_log.TextOut(LOG_ERR, "DLIX_DIAG_NV_WRITE_FlushBatchQueue( ) -- response too short (%d bytes)",
                              static_cast<int>(response.size()));
                ok = false;
                break;
            }
            totalStatus = Le16(response.data() + 8);
            const uint16_t count = Le16(response.data() + 4);
            size_t pos = 10;
            for (uint16_t i = 0; i < count && ok; ++i) {
                if (pos + 4 > response.size()) {
                    m_log.TextOut(LOG_ERR, "DLIX_DIAG_NV_WRITE_FlushBatchQueue( ) -- response item %d runs past the response",
                                  static_cast<int>(i));
                    ok = false;
                    break;
                }
                const uint8_t n = response[pos];
                errorId = Le16(response.data() + pos + 1);
                itemStatus = response[pos + 3];
                if (itemStatus != 0) {
                    m_log.TextOut(LOG_RET, "     Error Detected: iLastErrorNvId = %d, iLastItemStatus = %d )", errorId, itemStatus);
                    ok = false;
                }
                pos += 4u + n;
            }
            if (!ok || m_nvWriteQueue.empty())
                break;
        }
        const NvWriteQueueItem item = m_nvWriteQueue.front();
        m_nvWriteQueue.pop_front();
        payload += item.length + 4u;
        batch.push_back(item);
    }
    m_log.TextOut(LOG_FN, "DLIX_DIAG_NV_WRITE_SetBatchMode( bStartBatchMode = %d)", 0);
    m_nvWriteQueue.clear();
    m_nvBatchMode = false;
    m_log.TextOut(LOG_RET, "DLIX_DIAG_NV_WRITE_FlushBatchQueue( ) -- Number Items Written = %d", written);
    if (lastErrorNvId != nullptr)
        *lastErrorNvId = errorId;
    if (lastTotalStatus != nullptr)
        *lastTotalStatus = totalStatus;
    if (lastItemStatus != nullptr)
        *lastItemStatus = itemStatus;
    return ok;
}

bool Diag_FTM::SPC(const uint8_t code[6], uint8_t* status)
{
    // The code itself never reaches a log line.
    m_log.TextOut(LOG_FN, "DLIX_SPC( ****** )");
    if (code == nullptr || status == nullptr)
        return false;
    std::vector<uint8_t> request, response;
    Put8(request, DIAG_SPC_F);
    PutBytes(request, code, 6);
    if (!Exchange(request, response, DefaultTimeout()) || response.empty())
        return false;
    *status = response.back();
    return true;
}

bool Diag_FTM::DIAG_PRL_SINGLE_WRITE(uint8_t seqNum, uint8_t more, uint8_t nam, uint16_t numBits, const uint8_t prl[120],
                                     uint8_t* prlStatus, uint16_t* nvStatus)
{
    if (prl == nullptr || prlStatus == nullptr || nvStatus == nullptr)
        return false;
    std::vector<uint8_t> request, response;
    Put8(request, ::DIAG_PRL_SINGLE_WRITE);
    Put8(request, seqNum);
    Put8(request, more);
    Put8(request, nam);
    Put16(request, numBits);
    PutBytes(request, prl, 120);
    if (!Exchange(request, response, DefaultTimeout()))
        return false;
    if (response.size() < 4)
        return false;
    *nvStatus = Le16(response.data() + response.size() - 2);
    *prlStatus = response[response.size() - 3];
    m_log.TextOut(LOG_RET, "DIAG_PRL_SINGLE_WRITE(iSeq_Num=%d, iMore=%d, iNAM=%d, iNum_Bits=%d, iPRL_Status=%d, iNV_Status=%d)",
                  seqNum, more, nam, numBits, *prlStatus, *nvStatus);
    return true;
}
