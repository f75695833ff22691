// RF-test and RF-debug measurements whose answers carry binary blobs, the
// codebook override and the advanced Tx measurement.
#include <algorithm>
#include <cstring>
#include <string>

#include "phonelib/diag/DataLogFileHandler.h"
#include "phonelib/diag/Diag_FTM.h"
#include "phonelib/ftm/DiagFtmCellular.h"
#include "phonelib/ftm/FtmBlobList.h"
#include "phonelib/ftm/FtmPropertyList.h"

namespace detail_DiagFtmRfMeasureCommands {

const FtmPropertyList kNoProperties{};

uint32_t Dword(const uint8_t* data, size_t length, size_t at)
{
    uint32_t v = 0;
    if (data != nullptr && at + 4 <= length)
        std::memcpy(&v, data + at, 4);
    return v;
}

// Header of the measurements sent with command code 128: bytes 128 and the
// subsystem id, words mode, command, request length and 0, dwords 0 and 0.
void Push128Header(DiagPacketBuffer& p, uint8_t subsystem, uint16_t mode, uint16_t command, uint16_t length)
{
    p.Clear();
    p.PushByte(128);
    p.PushByte(subsystem);
    p.PushWord(mode);
    p.PushWord(command);
    p.PushWord(length);
    p.PushWord(0);
    p.PushDword(0);
    p.PushDword(0);
}

// A delayed-response exchange; the answer is owned by the caller's vector.
bool Exchange(Diag_FTM& diag, DiagPacketBuffer& packet, uint32_t timeoutMs, std::vector<uint8_t>& answer)
{
    uint8_t* data = nullptr;
    int32_t size = 0;
    uint32_t status = 0;
    const bool ok = diag.FTM_RF_SendAndWait(packet, &data, &size, &status, timeoutMs);
    if (ok && data != nullptr)
        answer.assign(data, data + std::max(size, 0));
    delete[] data;
    return ok;
}

} // namespace detail_DiagFtmRfMeasureCommands

void DiagFtmCellular::BuildRfDebugPropertyRequest(uint16_t command, uint32_t value, const FtmPropertyList& request)
{
    const uint32_t n = std::min(request.count, FtmPropertyList::kCapacity);
    FormatRfDebugHeaderShort(command, static_cast<uint16_t>(26 + 12 * n));
    m_packet.PushDword(0);
    m_packet.PushDword(0);
    m_packet.PushDword(value);
    PushProperties(request);
}

bool DiagFtmCellular::RfTestRxMeasureBlob(uint32_t first, uint32_t second, const FtmPropertyList* request, uint32_t* errorCode,
                                          uint32_t* secondCode, FtmPropertyList* response, FtmBlobList* blobs)
{
    using namespace detail_DiagFtmRfMeasureCommands;
    const FtmPropertyList& in = request != nullptr ? *request : kNoProperties;
    const uint32_t n = std::min(in.count, FtmPropertyList::kCapacity);
    const std::string stars(77, '*');
    Log().TextOut(LOG_FN_DEV, "%s", stars.c_str());
    Log().TextOut(LOG_FN_DEV, "FTM_RF_TEST_CMD_RX_MEASURE_BLOB()");
    Log().TextOut(LOG_FN_DEV, "Request Property Size = %d", static_cast<int>(12 * n));
    Log().TextOut(LOG_FN_DEV, "Request Data Length = %d", static_cast<int>(30 + 12 * n));
    if (response != nullptr)
        response->count = 0;
    Push128Header(m_packet, m_diag->GetFtmSubsystemId(), FTM_MODE_RF_TEST, 2, static_cast<uint16_t>(30 + 12 * n));
    m_packet.PushDword(first);
    m_packet.PushDword(second);
    PushProperties(in);
    Log().TextOut(LOG_FN_DEV, "FTM_RF_SendAndWait - CALL");
    std::vector<uint8_t> a;
    bool ok = Exchange(*m_diag, m_packet, 8000, a);
    uint32_t code = 0, code2 = 0;
    if (ok) {
        Log().TextOut(LOG_FN_DEV, "FTM_RF_SendAndWait - PASSED");
        if (a.size() < 30) {
            Log().TextOut(LOG_FN_DEV, "RESPONSE LENGTH TOO SMALL (RESPLEN=%u , EXPECTEDLEN=%u)", static_cast<unsigned>(a.size()), 30u);
            Log().TextOut(LOG_FN_DEV, "%s", stars.c_str());
            return false;
        }
        code = a[14];
        code2 = a[22];
        if (errorCode != nullptr)
            *errorCode = code;
        if (secondCode != nullptr)
            *secondCode = code2;
        const uint32_t count = Dword(a.data(), a.size(), 26);
        Log().TextOut(LOG_FN_DEV, "Number of Properties = %d", static_cast<int>(count));
        Log().TextOut(LOG_FN_DEV, "BLOB Parse Start");
        if (response != nullptr && blobs != nullptr) {
            response->count = count;
            ok = ParseRxMeasureBlobs(a.data() + 30, a.size() - 30, *response, *blobs);
        }
        Log().TextOut(LOG_FN_DEV, "BLOB Parse Complete");
    }
    Log().TextOut(LOG_RET, "FTM_RF_TEST_CMD_RX_MEASURE_BLOB(), iFTM_Error_Code=%d ; specific_err_code=%d", static_cast<int>(code),
                  static_cast<int>(code2));
    Log().TextOut(LOG_FN_DEV, "%s", stars.c_str());
    return ok;
}

bool DiagFtmCellular::RfDebugRxMeasure(uint32_t value, const FtmPropertyList* request, uint32_t* errorCode, uint32_t* secondCode,
                                       FtmPropertyList* response, FtmBlobList* blobs)
{
    using namespace detail_DiagFtmRfMeasureCommands;
    const FtmPropertyList& in = request != nullptr ? *request : kNoProperties;
    const uint32_t n = std::min(in.count, FtmPropertyList::kCapacity);
    Log().TextOut(LOG_FN, "FTM_RF_DEBUG_CMD_RX_MEASURE()");
    if (response != nullptr)
        response->count = 0;
    Push128Header(m_packet, m_diag->GetFtmSubsystemId(), FTM_MODE_RF_DEBUG, 11, static_cast<uint16_t>(30 + 12 * n));
    m_packet.PushDword(value);
    PushProperties(in);
    bool ok = false;
    uint32_t code = 0, code2 = 0;
    {
        ScopedFtmTimeout timeout(m_diag, 0, 20000);
        std::vector<uint8_t> a;
        ok = Exchange(*m_diag, m_packet, static_cast<uint32_t>(m_diag->GetTimeOut(0)), a) && a.size() >= 30;
        if (ok) {
            code = a[14];
            code2 = a[22];
            if (errorCode != nullptr)
                *errorCode = code;
            if (secondCode != nullptr)
                *secondCode = code2;
            if (response != nullptr && blobs != nullptr) {
                response->count = a[26];
                ok = ParseBlobsWithDebugDump({11, 12, 14}, a.data() + 30, a.size() - 30, *response, *blobs);
            }
        }
    }
    Log().TextOut(LOG_RET, "FTM_RF_DEBUG_CMD_RX_MEASURE(), iFTM_Error_Code=%d ; specific_err_code=%d", static_cast<int>(code),
                  static_cast<int>(code2));
    return ok;
}

bool DiagFtmCellular::RfDebugCodebookOverride(uint32_t value, const CodebookItemList* items, uint8_t* result, uint32_t* errorCode,
                                              uint32_t* secondCode)
{
    if (items == nullptr || result == nullptr || items->count > CodebookItemList::kCapacity)
        return false;
    std::memset(result, 0xFF, kCodebookResultSize);
    std::vector<uint8_t> packed;
    for (uint32_t i = 0; i < items->count; ++i) {
        const CodebookItem& item = items->items[i];
        const uint32_t length = std::min<uint32_t>(item.length, sizeof item.value);  // the item holds eight value bytes
        const uint8_t* head = reinterpret_cast<const uint8_t*>(&item);
        packed.insert(packed.end(), head, head + 8);
        packed.insert(packed.end(), item.value, item.value + length);
    }
    FormatRfDebugHeader(12, static_cast<uint16_t>(packed.size() + 30), 0);
    m_packet.PushDword(value);
    m_packet.PushDword(items->count);
    m_packet.PushBytes(packed.data(), static_cast<uint32_t>(packed.size()));
    m_diag->ClearSequenceResponsesNow();
    if (!SendChecked())
        return false;
    const uint8_t* r = m_packet.response;
    const size_t length = m_packet.responseLength;
    if (length < 30) {
        Log().TextOut(LOG_ERR, "FTM_RF_DEBUG_CMD_CODEBOOK_OVERRIDE() returned only %d bytes. At least expected %d bytes",
                      static_cast<int>(length), 30);
        return false;
    }
    const uint32_t code = r[18];
    if (errorCode != nullptr)
        *errorCode = code;
    if (secondCode != nullptr)
        *secondCode = r[26];
    const uint32_t count = detail_DiagFtmRfMeasureCommands::Dword(r, length, 30);
    // Indices from the phone: values addressing outside the result are ignored.
    unsigned a = 0, b = 0, g = 0;
    size_t at = 34;
    for (uint32_t i = 0; i < count && at + 8 <= length; ++i) {
        const uint32_t type = detail_DiagFtmRfMeasureCommands::Dword(r, length, at);
        const uint32_t dataLength = detail_DiagFtmRfMeasureCommands::Dword(r, length, at + 4);
        at += 8;
        if (dataLength > length - at)
            break;
        const uint8_t* d = r + at;
        at += dataLength;
        const bool inside = a < 8 && b < 2 && g < 8;
        switch (type) {
        case 4:
            if (dataLength >= 1)
                a = d[0];
            break;
        case 5:
            if (dataLength >= 1)
                b = d[0];
            break;
        case 10:
            if (dataLength >= 1)
                g = d[0];
            break;
        case 8:
            if (inside && dataLength >= 1) {
                const uint16_t v = static_cast<uint16_t>(dataLength >= 2 ? d[0] | d[1] << 8 : d[0]);
                std::memcpy(result + 48 * a + 24 * b + 2 * g, &v, 2);
            }
            break;
        case 11:
            if (inside && dataLength >= 1)
                result[48 * a + 24 * b + 16 + g] = d[0];
            break;
        default:
            break;  // 6, 7, 9 and others are read over
        }
    }
    m_diag->LogCommandResult(true, "FTM_RF_DEBUG_CMD_CODEBOOK_OVERRIDE", "error_code=%d", static_cast<int>(code));
    return true;
}

bool DiagFtmCellular::RfDebugTxMeasureAdv(uint32_t value, const FtmPropertyList* request, FtmPropertyList* response,
                                          uint32_t* errorCode, uint32_t* secondCode)
{
    using namespace detail_DiagFtmRfMeasureCommands;
    const FtmPropertyList& in = request != nullptr ? *request : kNoProperties;
    const uint32_t n = std::min(in.count, FtmPropertyList::kCapacity);
    if (response != nullptr)
        response->count = 0;
    FormatRfDebugHeader(13, static_cast<uint16_t>(30 + 12 * n), static_cast<uint16_t>(34 + 12 * n));
    m_packet.PushDword(value);
    PushProperties(in);
    m_diag->ClearSequenceResponsesNow();
    const bool ok = SendChecked();
    uint32_t code = 0;
    if (ok) {
        const size_t length = m_packet.responseLength;
        code = Dword(m_packet.response, length, 18);
        if (errorCode != nullptr)
            *errorCode = code;
        if (secondCode != nullptr)
            *secondCode = Dword(m_packet.response, length, 26);
        if (response != nullptr && length > 30)
            TakeProperties(m_packet.response[30], 34, *response);
    }
    m_diag->LogCommandResult(ok, "DLIX_FTM_RF_DEBUG_CMD_TX_MEASURE_ADV", "iFTM_Error_Code=%d", static_cast<int>(code));
    return ok;
}

bool DiagFtmCellular::RfDebugMpeTest(uint32_t value, const FtmPropertyList* request, uint32_t* errorCode, uint32_t* secondCode,
                                     FtmPropertyList* response, FtmBlobList* blobs)
{
    using namespace detail_DiagFtmRfMeasureCommands;
    Log().TextOut(LOG_FN, "FTM_RF_DEBUG_CMD_MPE_TEST()");
    if (response != nullptr)
        response->count = 0;
    BuildRfDebugPropertyRequest(16, value, request != nullptr ? *request : kNoProperties);
    std::vector<uint8_t> a;
    bool ok = Exchange(*m_diag, m_packet, 8000, a);
    uint32_t code = 0, code2 = 0;
    if (ok && a.size() < 30) {
        Log().TextOut(LOG_ERR, "FTM_RF_DEBUG_CMD_MPE_TEST() returned only %d bytes. Expected at least 30 bytes.", static_cast<int>(a.size()));
        ok = false;
    } else if (ok) {
        code = a[14];
        code2 = a[22];
        if (errorCode != nullptr)
            *errorCode = code;
        if (secondCode != nullptr)
            *secondCode = code2;
        if (response != nullptr && blobs != nullptr) {
            response->count = a[26];
            ok = ParseBlobsOfType(15, a.data() + 30, a.size() - 30, *response, *blobs);
        }
    }
    Log().TextOut(LOG_RET, "FTM_RF_DEBUG_CMD_MPE_TEST(), err_code=%d ; specific_err_code=%d", static_cast<int>(code),
                  static_cast<int>(code2));
    return ok;
}
