// Log codes, event masks, message filters and FTM logs.
#include <algorithm>
#include <cstring>

#include "phonelib/diag/CDlixEventListener.h"
#include "phonelib/diag/DiagPacketQueue.h"
#include "phonelib/diag/DiagWireHelpers.h"
#include "phonelib/diag/Diag_FTM.h"
#include "platform/Clock.h"

using namespace diagwire;

namespace {

constexpr uint32_t kMaskBytes = 512;          // 4096 log codes or event ids
constexpr uint32_t kMaxLastItem = kMaskBytes * 8 - 1;
constexpr uint16_t kFtmLogDiagCode = 0x117C;
constexpr uint16_t kAnyFtmLogCode = 0x1366;
constexpr uint16_t kFtmLogMode = 9;

// Bytes a mask whose last item is lastItem needs (items 0..lastItem).
uint32_t MaskSize(uint32_t lastItem)
{
    return (lastItem + 8) / 8;
}

} // namespace

bool Diag_FTM::DIAG_SetExtendedLogMask(int operation, uint8_t* data, uint16_t* dataSize)
{
    const uint16_t size = dataSize != nullptr ? *dataSize : 0;
    m_log.TextOut(LOG_FN, "DLIX_DIAG_SetExtendedLogMask( iOperation = 0x%X, piOperationData[0] = 0x%X, iOperationDataSize=%d)",
                  operation, (data != nullptr && size > 0) ? data[0] : 0, size);
    std::vector<uint8_t> request, response;
    Put8(request, DIAG_EXT_LOGMASK_F);
    Put8(request, 0);
    Put8(request, 0);
    Put8(request, 0);
    Put32(request, static_cast<uint32_t>(operation));
    if (operation == 3) {
        if (data == nullptr && size > 0)
            return false;
        PutBytes(request, data, size);
    } else if (operation == 4) {
        if (data == nullptr || size < 4)
            return false;
        PutBytes(request, data, 4);
    }
    if (!Exchange(request, response, DefaultTimeout()) || response.size() < 12)
        return false;
    const size_t answer = response.size() - 12;
    // The answer replaces the caller's data; it must fit the room given.
    if (data == nullptr || dataSize == nullptr || answer > size) {
        if (answer > 0) {
            m_log.TextOut(LOG_ERR, "DLIX_DIAG_SetExtendedLogMask() -- answer of %d bytes does not fit %d bytes",
                          static_cast<int>(answer), size);
            return false;
        }
    }
    if (answer > 0)
        std::memcpy(data, response.data() + 12, answer);
    if (dataSize != nullptr)
        *dataSize = static_cast<uint16_t>(answer);
    return true;
}

bool Diag_FTM::LogMaskRange(uint32_t ranges[16])
{
    uint8_t data[64] = {};
    uint16_t size = sizeof data;
    if (!DIAG_SetExtendedLogMask(1, data, &size) || size < 64)
        return false;
    for (int i = 0; i < 16; ++i)
        ranges[i] = Le32(data + 4 * i);
    return true;
}

bool Diag_FTM::SendLogMask(uint8_t equipmentId, uint32_t lastItem, const uint8_t* mask, uint32_t maskBytes)
{
    std::vector<uint8_t> data;
    Put32(data, equipmentId);
    Put32(data, lastItem);
    PutBytes(data, mask, maskBytes);
    uint16_t size = static_cast<uint16_t>(data.size());
    return DIAG_SetExtendedLogMask(3, data.data(), &size);
}

bool Diag_FTM::DIAG_AddExtendedLogCodes(uint8_t equipmentId, const uint16_t* codes, uint16_t count)
{
    m_log.TextOut(LOG_FN, "DLIX_DIAG_AddExtendedLogCodes( iEquipmentID = %d,iLogCodeListSize = %d)", equipmentId, count);
    return DIAG_ModifyExtendedLogCodes(equipmentId, codes, count, true);
}

bool Diag_FTM::DIAG_AddExtendedLogCode(uint8_t equipmentId, uint16_t code)
{
    m_log.TextOut(LOG_FN, "DLIX_DIAG_AddExtendedLogCodes( iEquipmentID = %d,iLogCodeListSize = %d)", equipmentId, 1);
    return DIAG_ModifyExtendedLogCodes(equipmentId, &code, 1, true);
}

bool Diag_FTM::DIAG_ModifyExtendedLogCodes(uint8_t equipmentId, const uint16_t* codes, uint16_t count, bool activate)
{
    m_log.TextOut(LOG_FN, "DIAG_ModifyExtendedLogCodes( iEquipmentID = %d,iLogCodeListSize = %d, bActivateLogs = %d)",
                  equipmentId, count, activate ? 1 : 0);
    if (equipmentId > 15 || (codes == nullptr && count > 0))
        return false;
    if (!activate && count == 1) {
        auto it = m_enabledLogCodes.find(codes[0]);
        if (it != m_enabledLogCodes.end() && !it->second) {
            m_log.TextOut(LOG_RET, "The log mask wasn't enabled by the test, so modify Logging Mask operation will not be executed");
            return true;
        }
    }
    m_log.TextOut(LOG_RET, "No invalid log codes found...");
    uint32_t ranges[16];
    if (!LogMaskRange(ranges)) {
        m_log.TextOut(LOG_RET, "DIAG_ModifyExtendedLogCodes() -- failed to get log range");
        return false;
    }
    const uint32_t lastItem = ranges[equipmentId];
    if (lastItem > kMaxLastItem) {
        m_log.TextOut(LOG_ERR, "DIAG_ModifyExtendedLogCodes() -- log range %u of equipment %d exceeds the %u-byte mask", lastItem,
                      equipmentId, kMaskBytes);
        return false;
    }
    const uint32_t exactBytes = MaskSize(lastItem);
    const uint32_t maskBytes = m_exactLogMaskSize == 1 ? exactBytes : kMaskBytes;

    uint8_t current[kMaskBytes] = {};
    {
        std::vector<uint8_t> data(exactBytes + 8, 0);
        data[0] = equipmentId;
        uint16_t size = static_cast<uint16_t>(data.size());
        // Without the current mask a set would switch off every other code.
        if (!DIAG_SetExtendedLogMask(4, data.data(), &size) || size < 8) {
            m_log.TextOut(LOG_RET, "DIAG_ModifyExtendedLogCodes() -- failed to get the current log mask");
            return false;
        }
        if (Le32(data.data()) != equipmentId) {
            m_log.TextOut(LOG_RET, "DIAG_ModifyExtendedLogCodes: Error fetching current log mask");
        } else {
            std::memcpy(current, data.data() + 8, std::min<uint32_t>(size - 8u, kMaskBytes));
        }
    }
    uint8_t change[kMaskBytes] = {};
    for (uint16_t i = 0; i < count; ++i) {
        m_log.TextOut(LOG_RET, "DIAG_ModifyExtendedLogCodes() -- modifying log code 0x%X, bActivateLogs = %d", codes[i],
                      activate ? 1 : 0);
        const int32_t bit = static_cast<int32_t>(codes[i]) - equipmentId * 4096;
        if (bit < 0 || static_cast<uint32_t>(bit) >= maskBytes * 8)
            continue;  // not in this equipment's mask
        change[bit / 8] |= static_cast<uint8_t>(1u << (bit % 8));
    }
    bool changed = false;
    uint8_t updated[kMaskBytes] = {};
    for (uint32_t i = 0; i < maskBytes; ++i) {
        if (activate) {
            updated[i] = current[i] | change[i];
            changed = changed || (change[i] & ~current[i]) != 0;
        } else {
            updated[i] = current[i] & static_cast<uint8_t>(~change[i]);
            changed = changed || (change[i] & current[i]) != 0;
        }
    }
    if (count == 1) {
        if (changed)
            m_enabledLogCodes[codes[0]] = activate;
        else if (!activate)
            m_enabledLogCodes[codes[0]] = false;
        else if (m_enabledLogCodes.find(codes[0]) == m_enabledLogCodes.end())
            m_enabledLogCodes[codes[0]] = false;
    }
    if (!changed) {
        m_log.TextOut(LOG_RET, "The log mask hasn't changed, so no Set Logging Mask operation will be executed");
        if (activate)
            SetPhoneLoggingState(true);
        return true;
    }
    const bool ok = m_exactLogMaskSize == 1 ? SendLogMask(equipmentId, lastItem, updated, exactBytes)
                                            : SendLogMask(equipmentId, kMaxLastItem, updated, kMaskBytes);
    if (activate)
        SetPhoneLoggingState(true);
    else if (ok && count > 0)
        m_enabledLogCodes.erase(codes[0]);
    return ok;
}

bool Diag_FTM::DIAG_ClearAllLogCodes(uint8_t equipmentId)
{
    m_log.TextOut(LOG_FN, "DLIX_DIAG_ClearAllLogCodes( iEquipmentID = %d )", equipmentId);
    if (equipmentId > 15)
        return false;
    uint32_t ranges[16] = {};
    uint32_t lastItem = kMaxLastItem;
    if (!LogMaskRange(ranges))
        m_log.TextOut(LOG_RET, "DLIX_DIAG_AddExtendedLogCodes() -- failed to get log range");
    else if (ranges[equipmentId] <= kMaxLastItem)
        lastItem = ranges[equipmentId];
    // Without a usable range the whole 4096-code mask is cleared.
    const uint8_t zeros[kMaskBytes] = {};
    if (m_exactLogMaskSize == 1)
        return SendLogMask(equipmentId, lastItem, zeros, MaskSize(lastItem));
    return SendLogMask(equipmentId, lastItem, zeros, kMaskBytes);
}

bool Diag_FTM::DIAG_EventReportControl(bool on)
{
    m_log.TextOut(LOG_FN, "DLIX_DIAG_EventReportControl( bOperationSwitch = %d)", on ? 1 : 0);
    std::vector<uint8_t> request{DIAG_EVENT_REPORT_F, static_cast<uint8_t>(on ? 1 : 0)}, response;
    return Exchange(request, response, DefaultTimeout());
}

bool Diag_FTM::DIAG_EVENT_MASK_GET_F(uint8_t* mask, uint16_t* numBits)
{
    m_log.TextOut(LOG_FN, "DIAG_EVENT_MASK_GET_F()");
    std::vector<uint8_t> request{::DIAG_EVENT_MASK_GET_F, 0, 0, 0}, response;
    if (!Exchange(request, response, DefaultTimeout()) || response.size() < 6)
        return false;
    if (response[1] != 0) {
        m_log.TextOut(LOG_RET, "DIAG_EVENT_MASK_GET_F() -- Error code %d fails", response[1]);
        return false;
    }
    const uint16_t bits = Le16(response.data() + 4);
    const uint32_t bytes = bits / 8u + 1u;
    m_log.TextOut(LOG_RET, "DIAG_EVENT_MASK_GET_F() -- NUM_BITS = %d, Mask Size (bytes)= %d", bits, static_cast<int>(bytes));
    // The mask must fit the 4096-bit buffer and the response.
    if (bytes > kMaskBytes || (bits + 7u) / 8u + 6u > response.size()) {
        m_log.TextOut(LOG_ERR, "DIAG_EVENT_MASK_GET_F() -- mask of %d bits refused", bits);
        return false;
    }
    std::memset(mask, 0, kMaskBytes);
    std::memcpy(mask, response.data() + 6, std::min<size_t>(bytes, response.size() - 6));
    *numBits = bits;
    return true;
}

bool Diag_FTM::DIAG_EVENT_MASK_SET_F(const uint8_t* mask, uint16_t numBits)
{
    m_log.TextOut(LOG_FN, "DIAG_EVENT_MASK_SET_F( iNumBits = %d)", numBits);
    std::vector<uint8_t> request{::DIAG_EVENT_MASK_SET_F, 0, 0, 0}, response;
    Put16(request, numBits);
    PutBytes(request, mask, (numBits + 7u) / 8u);
    if (!Exchange(request, response, DefaultTimeout()) || response.size() < 2)
        return false;
    if (response[1] != 0) {
        m_log.TextOut(LOG_RET, "DIAG_EVENT_MASK_SET_F() -- Error code %d fails", response[1]);
        return false;
    }
    return true;
}

bool Diag_FTM::DIAG_SetEventMaskBits(const uint16_t* ids, uint8_t count, bool state, bool setAllOn, bool setAllOff)
{
    m_log.TextOut(LOG_FN,
                  "DLIX_DIAG_EventReportControl( iMaskID_ListSize = %d, bMaskState = %d, bSetAllBitsOn = %d, bSetAllBitsOff = %d)",
                  count, state ? 1 : 0, setAllOn ? 1 : 0, setAllOff ? 1 : 0);
    uint8_t mask[kMaskBytes] = {};
    uint16_t bits = 0;
    if (!DIAG_EVENT_MASK_GET_F(mask, &bits)) {
        m_log.TextOut(LOG_RET, "DIAG_SetEventMaskBits() -- failed to get event mask");
        return false;
    }
    if (setAllOn || setAllOff) {
        std::memset(mask, setAllOn ? 0xFF : 0x00, (bits + 7u) / 8u);
    } else {
        for (uint8_t i = 0; i < count && ids != nullptr; ++i) {
            m_log.TextOut(LOG_RET, "DLIX_DIAG_SetEventMaskBits() -- adding event code %d", ids[i]);
            if (ids[i] >= bits)
                continue;  // not in the phone's mask
            if (state)
                mask[ids[i] / 8] |= static_cast<uint8_t>(1u << (ids[i] % 8));
            else
                mask[ids[i] / 8] &= static_cast<uint8_t>(~(1u << (ids[i] % 8)));
        }
    }
    const bool ok = DIAG_EVENT_MASK_SET_F(mask, bits);
    SetPhoneLoggingState(true);
    return ok;
}

bool Diag_FTM::DIAG_SetEventMask(uint16_t id, bool state)
{
    m_log.TextOut(LOG_FN, "DLIX_DIAG_SetEventMask( iMaskID = %d, bMaskState = %d )", id, state ? 1 : 0);
    return DIAG_SetEventMaskBits(&id, 1, state, false, false);
}

bool Diag_FTM::DIAG_SetEntireEventMaskState(bool state)
{
    m_log.TextOut(LOG_FN, "DLIX_DIAG_SetEntireEventMaskState( bMaskState = %d )", state ? 1 : 0);
    return DIAG_SetEventMaskBits(nullptr, 0, state, state, !state);
}

bool Diag_FTM::DIAG_SetMessageFilter(uint16_t ssid, uint32_t runtimeMask)
{
    m_log.TextOut(LOG_FN, "DLIX_DIAG_SetMessageFilter(iSSID=%d, iRT_MASK=%d)", ssid, static_cast<int>(runtimeMask));
    std::vector<uint8_t> request{DIAG_EXT_MSG_CONFIG_F, 4}, response;
    Put16(request, ssid);
    Put16(request, ssid);
    Put16(request, 0);
    Put32(request, runtimeMask);
    return Exchange(request, response, DefaultTimeout());
}

bool Diag_FTM::DIAG_SetAllMessageFilter(uint32_t runtimeMask)
{
    m_log.TextOut(LOG_FN, "DLIX_DIAG_SetAllMessageFilter(iRT_MASK=%d)", static_cast<int>(runtimeMask));
    std::vector<uint8_t> request{DIAG_EXT_MSG_CONFIG_F, 5}, response;
    Put16(request, 0);
    Put32(request, runtimeMask);
    return Exchange(request, response, DefaultTimeout());
}

bool Diag_FTM::FTM_LOG_ENABLE(uint16_t ftmLogCode, int interval, int numBuffers)
{
    m_log.TextOut(LOG_FN, "DLIX_FTM_LOG_ENABLE( iLogCode = 0x%X, iInterval = %d, iNumBuffers = %d )", ftmLogCode, interval,
                  numBuffers);
    DiagPacketBuffer& p = m_packet;
    BuildFtmHeader(p, kFtmLogMode);
    p.PushWord(0);
    p.PushWord(0);
    p.PushWord(0);
    p.PushWord(ftmLogCode);
    p.PushDword(static_cast<uint32_t>(interval));
    p.PushDword(static_cast<uint32_t>(numBuffers));
    return SendFtmPacket(p);
}

bool Diag_FTM::FTM_LOG_DISABLE(uint16_t ftmLogCode)
{
    m_log.TextOut(LOG_FN, "DLIX_FTM_LOG_DISABLE( iLogCode = 0x%X )", ftmLogCode);
    DiagPacketBuffer& p = m_packet;
    BuildFtmHeader(p, kFtmLogMode);
    p.PushWord(1);
    p.PushWord(0);
    p.PushWord(0);
    p.PushWord(ftmLogCode);
    return SendFtmPacket(p);
}

bool Diag_FTM::FTM_LOG_StartFTM_Log(uint16_t ftmLogCode, int interval)
{
    m_log.TextOut(LOG_FN, "DLIX_FTM_LOG_StartFTM_Log( iLogCode = 0x%X )", ftmLogCode);
    bool ok = FTM_LOG_ENABLE(ftmLogCode, interval, 1);
    if (ok) {
        m_log.TextOut(LOG_FN, "DLIX_DIAG_AddExtendedLogCodes( iEquipmentID = %d,iLogCodeListSize = %d)", 1, 1);
        const uint16_t code = kFtmLogDiagCode;
        ok = DIAG_ModifyExtendedLogCodes(1, &code, 1, true);
    }
    if (ok)
        ok = SetPhoneLoggingState(true);
    if (ok)
        m_asyncQueue->Clear();
    m_log.TextOut(LOG_RET, "DLIX_FTM_LOG_StartFTM_Log() - completed");
    return ok;
}

bool Diag_FTM::FTM_LOG_StopFTM_Log(uint16_t ftmLogCode)
{
    m_log.TextOut(LOG_FN, "DLIX_FTM_LOG_StopFTM_Log( iLogCode = 0x%X )", ftmLogCode);
    const bool disabled = FTM_LOG_DISABLE(ftmLogCode);
    const bool off = SetPhoneLoggingState(false);
    m_asyncQueue->Clear();
    m_log.TextOut(LOG_RET, "DLIX_FTM_LOG_StopFTM_Log( ) - completed");
    return disabled && off;
}

bool Diag_FTM::FTM_LOG_WaitForNextLog(uint16_t ftmLogCode, uint8_t* buffer, uint16_t* size, uint32_t timeoutMs)
{
    m_log.TextOut(LOG_FN, "DLIX_FTM_LOG_WaitForNextLog( iLogCode = %d, iTimeOut_ms = %d)", ftmLogCode, static_cast<int>(timeoutMs));
    const uint32_t timer = CreateTimer();
    if (size != nullptr)
        *size = 0;
    bool found = false;
    auto record = std::make_unique<DiagPacketRecord>();
    // Waits up to the time-out, also while no packet has arrived yet; the
    // queue is looked at once even with no time-out, so a zero time-out
    // takes a packet that is already there.
    bool firstLook = true;
    while (!found && (firstLook || GetTimerElapsed(timer) < timeoutMs)) {
        firstLook = false;
        if (m_asyncQueue->IsEmpty()) {
            if (timeoutMs == 0)
                break;
            platform::SleepMs(10);
            continue;
        }
        IsPhoneConnected();
        if (!m_asyncQueue->Pop(*record))
            continue;
        const DiagPacketRecord& r = *record;
        if (r.length > DiagPacketRecord::kMaxData || r.length < 18 || r.data[0] != 0x10)
            continue;
        const uint16_t diagCode = Le16(r.data + 6);
        if (diagCode == kFtmLogDiagCode && Le16(r.data + 16) == ftmLogCode) {
            const uint16_t n = static_cast<uint16_t>(r.length - 16);
            if (n != 0 && buffer != nullptr && size != nullptr) {
                std::memcpy(buffer, r.data + 16, n);
                *size = n;
                found = true;
            }
        } else if (diagCode == kAnyFtmLogCode && buffer != nullptr && size != nullptr) {
            buffer[0] = static_cast<uint8_t>(kAnyFtmLogCode);
            buffer[1] = static_cast<uint8_t>(kAnyFtmLogCode >> 8);
            buffer[2] = 255;
            std::memcpy(buffer + 3, r.data + 16, r.length - 16u);
            *size = static_cast<uint16_t>(r.length - 13);
            found = true;
        }
        if (!found)
            platform::SleepMs(10);
    }
    LogTimerElapsed(timer, "Total time waiting for log: ");
    m_log.TextOut(LOG_RET, "DLIX_FTM_LOG_WaitForNextLog( ) -- Log code found: %s", found ? "YES" : "NO");
    return found;
}
