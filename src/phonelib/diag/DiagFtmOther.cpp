// Other diag commands: identification, key presses, operating mode and mode
// control, the FTM boot mode, FTM delayed responses and remote procedure
// calls, extended debug messages and event names.
#include <algorithm>
#include <cstring>
#include <memory>

#include "phonelib/diag/DiagEventNames.h"
#include "phonelib/diag/DiagPacketQueue.h"
#include "phonelib/diag/DiagWireHelpers.h"
#include "phonelib/diag/Diag_FTM.h"
#include "platform/Clock.h"

using namespace diagwire;

namespace {

constexpr unsigned kMaxText = 256;  // room of the caller's text buffers
constexpr uint16_t kRpcMode = 0x8003;
constexpr uint16_t kFtmModeNvItem = 453;

// Copies a zero-terminated text that starts at pos and ends inside the
// response into out (kMaxText bytes); false when it does not.
bool CopyResponseText(const std::vector<uint8_t>& r, size_t pos, char* out, size_t& next)
{
    if (pos >= r.size())
        return false;
    const auto end = std::find(r.begin() + static_cast<long>(pos), r.end(), 0);
    if (end == r.end())
        return false;
    const size_t n = static_cast<size_t>(end - (r.begin() + static_cast<long>(pos)));
    if (n >= kMaxText)
        return false;
    if (out != nullptr) {
        std::memcpy(out, r.data() + pos, n);
        out[n] = 0;
    }
    next = pos + n + 1;
    return true;
}

} // namespace

bool Diag_FTM::DIAG_EXT_BUILD_ID_F(int32_t* hwVersion, int32_t* mobModel, char* swRev, char* modelStr)
{
    m_log.TextOut(LOG_FN, "DLIX_DIAG_EXT_BUILD_ID_F()");
    std::vector<uint8_t> request{::DIAG_EXT_BUILD_ID_F}, response;
    if (!Exchange(request, response, DefaultTimeout()) || response.size() < 12)
        return false;
    // The texts are bounded by the response and by the callers' 256-byte buffers.
    char sw[kMaxText] = {}, model[kMaxText] = {};
    size_t next = 0;
    if (!CopyResponseText(response, 12, sw, next) || !CopyResponseText(response, next, model, next)) {
        m_log.TextOut(LOG_ERR, "DLIX_DIAG_EXT_BUILD_ID_F() -- malformed or over-long texts in the response");
        return false;
    }
    const int32_t hw = LeI32(response.data() + 4), mob = LeI32(response.data() + 8);
    if (hwVersion != nullptr)
        *hwVersion = hw;
    if (mobModel != nullptr)
        *mobModel = mob;
    if (swRev != nullptr)
        std::memcpy(swRev, sw, std::strlen(sw) + 1);
    if (modelStr != nullptr)
        std::memcpy(modelStr, model, std::strlen(model) + 1);
    m_log.TextOut(LOG_RET, "DLIX_DIAG_EXT_BUILD_ID_F( iBSX_HW_Version = %d, iMobModel = %d, sMobSwRev = %s, sModelStr  = %s)", hw,
                  mob, sw, model);
    return true;
}

bool Diag_FTM::DIAG_TOOLSDIAG_EXT_MOBILE_ID(int32_t* version, int32_t* chipFamily, int32_t* chipInfoId)
{
    m_log.TextOut(LOG_FN, "DLIX_DIAG_TOOLSDIAG_EXT_MOBILE_ID");
    std::vector<uint8_t> request{DIAG_SUBSYS_CMD_F, 50, 6, 0}, response;
    if (!Exchange(request, response, DefaultTimeout()) || response.size() < 16)
        return false;
    const uint8_t* end = response.data() + response.size();
    const int32_t info = LeI32(end - 4), family = LeI32(end - 8), ver = LeI32(end - 12);
    if (version != nullptr)
        *version = ver;
    if (chipFamily != nullptr)
        *chipFamily = family;
    if (chipInfoId != nullptr)
        *chipInfoId = info;
    m_log.TextOut(LOG_RET, "DLIX_DIAG_TOOLSDIAG_EXT_MOBILE_ID ( version = %d, chip_family = %d, chip_info_id = %d )", ver, family,
                  info);
    return true;
}

bool Diag_FTM::DIAG_HS_KEY_F(int key, bool hold)
{
    m_log.TextOut(LOG_FN, "DLIX_DIAG_HS_KEY_F(iKey=%d, iHold=%d)", key, hold ? 1 : 0);
    std::vector<uint8_t> request{::DIAG_HS_KEY_F, static_cast<uint8_t>(hold ? 1 : 0), static_cast<uint8_t>(key)}, response;
    if (!Exchange(request, response, DefaultTimeout()))
        m_log.TextOut(LOG_ERR, "Disable DLIX_DIAG_HS_KEY_F function since it is not supported");
    return true;
}

bool Diag_FTM::GetPhoneOperatingMode(uint32_t* mode)
{
    m_log.TextOut(LOG_FN, "GetPhoneOperatingMode()");
    if (m_targetType == 1) {
        m_log.TextOut(LOG_IO, "GetPhoneOperatingMode() is not supported in KPX target. Use 0x4B, 0x32, 0x3, 0x0 to check diag service");
        const uint32_t value = IsDiagServiceAlive() ? 12 : 13;
        if (mode != nullptr)
            *mode = value;
        return true;
    }
    if (m_targetType != 0)
        return false;
    if (m_ftmCommandCode == 59) {
        m_log.TextOut(LOG_ERR, "GetPhoneOperatingMode() - Invalid Command Mode");
        return false;
    }
    std::vector<uint8_t> request{DIAG_SUBSYS_CMD_F, 15, 0, 0}, response;
    if (!Exchange(request, response, DefaultTimeout()) || response.size() < 9)
        return false;
    if (mode != nullptr)
        *mode = response[8];
    m_log.TextOut(LOG_RET, "GetPhoneOperatingMode( iPhoneMode = %d )", response[8]);
    return true;
}

bool Diag_FTM::DIAG_CONTROL_F(uint32_t eMode)
{
    const uint32_t mode = eMode & 15;
    m_log.TextOut(LOG_FN, "DLIX_DIAG_CONTROL_F(eMode=%d)", static_cast<int>(mode));
    std::vector<uint8_t> request{::DIAG_CONTROL_F}, response;
    Put16(request, mode);
    const bool sent = Exchange(request, response, DefaultTimeout());

    auto postDelay = [this](int id, const char* name) {
        const int32_t delay = m_timeouts[id];
        if (delay != 0) {
            m_log.TextOut(LOG_RET, "DLIX_DIAG_CONTROL_F() -- post-%s-mode-switch delay is %dms.", name, delay);
            platform::SleepMs(delay);
        } else {
            m_log.TextOut(LOG_RET, "DLIX_DIAG_CONTROL_F() -- post-%s-mode-switch delay is zero.", name);
        }
    };
    switch (mode) {
    case 0:
    case 1: postDelay(TRUX_Timeout_Offline_Mode_Delay, "OFFLINE"); break;
    case 3: postDelay(TRUX_Timeout_FTM_Mode_Delay, "FTM"); break;
    case 4: postDelay(TRUX_Timeout_Online_Mode_Delay, "ONLINE"); break;
    case 5:
        m_log.TextOut(LOG_RET, "DLIX_DIAG_CONTROL_F() -- enabling phone mode read back flag for LPM, please make sure "
                               "TRUX_Timeout_Runtime_Mode_Switching is configured long enough.");
        break;
    default:
        m_log.TextOut(LOG_RET, "DIAG_CONTROL_F -- no mode read back for eMode = %d", static_cast<int>(mode));
        return sent;
    }
    const int32_t total = GetTimeOut(TRUX_Timeout_Runtime_Mode_Switching);
    m_log.TextOut(LOG_RET, "DIAG_CONTROL_F -- post-runtime-mode-switch timeout is %d ms.", total);
    if (m_ftmCommandCode == 59) {
        platform::SleepMs(total);
        m_log.TextOut(LOG_RET,
                      "DIAG_CONTROL_F -- mode switching status polling skipped with FTM_COMMAND_59; did an extra sleep with %d ms",
                      total);
        return sent;
    }
    const int64_t start = platform::NowMs();
    for (;;) {
        uint32_t phoneMode = 0;
        bool confirmed = false;
        if (GetPhoneOperatingMode(&phoneMode)) {
            switch (mode) {
            case 3: confirmed = phoneMode == 1; break;
            case 4: confirmed = phoneMode == 5; break;
            case 5: confirmed = phoneMode == 6; break;
            default: confirmed = phoneMode >= 2 && phoneMode <= 4; break;
            }
        }
        const int used = static_cast<int>(platform::NowMs() - start);
        if (confirmed) {
            m_log.TextOut(LOG_RET, "DIAG_CONTROL_F -- mode switching status polling has succeeded (time used = %d, total timeout = %d) ms.",
                          used, total);
            return true;
        }
        if (used >= total) {
            m_log.TextOut(LOG_RET, "DIAG_CONTROL_F -- mode switching status polling has timeout (time used = %d, total timeout = %d) ms.",
                          used, total);
            return false;
        }
        platform::SleepMs(100);
    }
}

bool Diag_FTM::ChangeFTM_BootMode(bool ftmMode, bool reset)
{
    m_log.TextOut(LOG_FN, "DLIX_ChangeFTM_BootMode(bFTMMode=%d)", ftmMode ? 1 : 0);
    if (!DIAG_CONTROL_F(1))
        return false;
    uint8_t data[128] = {};
    data[0] = ftmMode ? 1 : 0;
    uint16_t status = 0;
    if (!DIAG_NV_WRITE_F(kFtmModeNvItem, data, sizeof data, &status))
        return false;
    if (status != 0) {
        m_log.TextOut(LOG_ERR, "DLIX_ChangeFTM_BootMode() - Failed to write NV FTM mode");
        return false;
    }
    // A resetting phone may not answer properly; the result stands on the
    // offline switch and the NV write.
    if (reset)
        DIAG_CONTROL_F(2);
    return true;
}

bool Diag_FTM::FTM_RF_SendAndWait(DiagPacketBuffer packet, uint8_t** payload, int32_t* payloadSize, uint32_t* status,
                                  uint32_t timeoutMs)
{
    const bool keepWaiting = packet.requestLength > 2 && packet.request[2] == 0x7F;
    if (payloadSize != nullptr)
        *payloadSize = 0;
    if (payload != nullptr)
        *payload = nullptr;
    m_responseQueue->Clear();
    m_log.TextOut(LOG_FN_DEV, "FTM_RF_SendAndWait - START");
    uint16_t size = DiagPacketBuffer::kSize;
    if (packet.requestLength < 4 ||
        !SendSync(packet.requestLength, packet.request, &size, packet.response, packet.request[0], DefaultTimeout()) || size < 12) {
        m_log.TextOut(LOG_ERR, "FTM_RF_SendAndWait() -- Failed to send packet");
        return false;
    }
    m_log.TextOut(LOG_FN_DEV, "FTM_RF_SendAndWait - SEND SUCCESSFUL");
    const uint8_t* r = packet.response;
    uint32_t st = Le32(r + 4);
    const uint16_t delayedId = Le16(r + 8);
    std::vector<uint8_t> collected(r + 12, r + size);
    auto handOver = [&]() {
        if (status != nullptr)
            *status = st;
        if (payloadSize != nullptr)
            *payloadSize = static_cast<int32_t>(collected.size());
        if (payload != nullptr) {
            *payload = new uint8_t[std::max<size_t>(collected.size(), 1)];
            std::memcpy(*payload, collected.data(), collected.size());
        }
        return true;
    };
    if (delayedId == 0)
        return handOver();
    if (st != 0 && !keepWaiting)
        return false;
    m_log.TextOut(LOG_FN_DEV, "Delayed Response ID = %u", delayedId);
    const int64_t deadline = platform::NowMs() + timeoutMs;
    auto record = std::make_unique<DiagPacketRecord>();
    while (platform::NowMs() < deadline) {
        if (!m_responseQueue->Pop(*record)) {
            platform::SleepMs(2);
            continue;
        }
        // Queued packets carry the 2 frame-check bytes at their end.
        const uint32_t n = record->length >= 2 ? record->length - 2u : 0u;
        const uint8_t* p = record->data;
        if (n > 12 && p[0] == packet.request[0] && p[1] == packet.request[1] && p[2] == packet.request[2] &&
            p[3] == packet.request[3] && Le16(p + 8) == delayedId) {
            st = Le32(p + 4);
            collected.insert(collected.end(), p + 12, p + n);
            if ((Le16(p + 10) & 0x8000) == 0) {
                m_log.TextOut(LOG_FN_DEV, "FTM_RF_SendAndWait() Last Response. 0x%2x 0x%2x 0x%2x", p[0], p[1], Le16(p + 2));
                return handOver();
            }
        } else {
            platform::SleepMs(1);
        }
    }
    m_log.TextOut(LOG_ERR, "FTM_RF_SendAndWait() -- Timeout waiting for the last delayed response message");
    return false;
}

bool Diag_FTM::AddRpcResponseRecord(uint8_t* buffer, uint32_t capacity, uint32_t* used, uint16_t status, const uint8_t* data,
                                    uint16_t length, bool last)
{
    if (buffer == nullptr || used == nullptr || capacity < 8)
        return false;
    const uint64_t needed = static_cast<uint64_t>(*used) + length + 8u;
    if (needed > capacity) {
        *used = static_cast<uint32_t>(needed);
        const uint32_t one = 1;
        std::memcpy(buffer + 4, &one, 4);
        return false;
    }
    uint32_t count = Le32(buffer) + 1;
    std::memcpy(buffer, &count, 4);
    uint8_t* rec = buffer + *used;
    const uint16_t lastFlag = last ? 1 : 0;
    const uint32_t len32 = length;
    std::memcpy(rec, &status, 2);
    std::memcpy(rec + 2, &lastFlag, 2);
    std::memcpy(rec + 4, &len32, 4);
    if (length > 0)
        std::memcpy(rec + 8, data, length);
    *used = static_cast<uint32_t>(needed);
    return true;
}

bool Diag_FTM::FTM_RPC_Execute(uint32_t callId, const uint8_t* args, uint32_t argLength, uint32_t timeoutMs,
                               DlixRpcResponseHandler handler, std::string* errorText, uint8_t* responseBuffer,
                               uint32_t* responseSize, int mode)
{
    auto fail = [&](const char* text, bool log) {
        if (errorText != nullptr)
            *errorText = text;
        if (log)
            m_log.TextOut(LOG_ERR, "%s", text);
        return false;
    };
    std::vector<uint8_t> request, response;
    Put8(request, DIAG_SUBSYS_CMD_VER_2_F);
    Put8(request, 11);
    Put16(request, kRpcMode);
    Put32(request, callId);
    if (argLength > 0) {
        if (args == nullptr || argLength > DiagPacketBuffer::kSize - 8u)
            return fail("ERROR: FTM_RPC_Execute(): invalid argument block", true);
        PutBytes(request, args, argLength);
    }
    m_responseQueue->Clear();
    const int64_t start = platform::NowMs();
    if (!Exchange(request, response, DefaultTimeout()))
        return fail("ERROR: Send() call failed -- check phone comm", false);
    const uint16_t delayedId = response.size() >= 10 ? Le16(response.data() + 8) : 0;
    m_log.TextOut(LOG_FN, "FTM_RPC: delayedRespId=0x%x", delayedId);
    if (delayedId == 0)
        return fail("ERROR: FTM_RPC_Execute(): Expected a nonzero delayed response id, but got '0'", true);
    uint32_t capacity = 0, used = 0;
    const bool records = mode == 1 && responseBuffer != nullptr && responseSize != nullptr && *responseSize > 2;
    if (records) {
        capacity = *responseSize;
        if (capacity < 8)
            return fail("ERROR: FTM_RPC_Execute(): response buffer too small", true);
        std::memset(responseBuffer, 0, 8);
        used = 8;
        *responseSize = used;
    }
    auto record = std::make_unique<DiagPacketRecord>();
    while (platform::NowMs() - start < static_cast<int64_t>(timeoutMs)) {
        platform::SleepMs(50);
        while (m_responseQueue->Pop(*record)) {
            const uint32_t n = record->length >= 2 ? record->length - 2u : 0u;  // frame-check bytes dropped
            const uint8_t* p = record->data;
            if (n <= 15 || p[0] != DIAG_SUBSYS_CMD_VER_2_F || p[1] != 11 || Le16(p + 2) != kRpcMode)
                continue;
            const uint16_t id = Le16(p + 8);
            if (id != delayedId) {
                m_log.TextOut(LOG_FN, "WARNING: Recv'd delayedRespId of 0x%x, but waiting for 0x%x", id, delayedId);
                continue;
            }
            const uint32_t st = Le32(p + 4);
            const uint16_t count = Le16(p + 10);
            const bool last = count < 0x8000;
            const uint32_t dataLength = n - 16;
            m_log.TextOut(LOG_FN, "FTM_RPC: Calling Response Handler 0x%x { status=0x%x respId=0x%x respCnt=0x%x dataLen=%d }",
                          callId, st, id, count, static_cast<int>(dataLength));
            if (handler != nullptr) {
                m_log.TextOut(LOG_FN, "FTM_RPC: Calling Response Handler ...");
                handler(st, p + 16, dataLength, last);
                m_log.TextOut(LOG_FN, "FTM_RPC: ... Response Handler returned");
            } else if (records) {
                m_log.TextOut(LOG_FN, "FTM_RPC: Process response...");
                AddRpcResponseRecord(responseBuffer, capacity, &used, static_cast<uint16_t>(st), p + 16,
                                     static_cast<uint16_t>(dataLength), last);
                *responseSize = used;
            } else if (responseSize != nullptr && *responseSize >= dataLength) {
                if (responseBuffer != nullptr)
                    std::memcpy(responseBuffer, p + 16, dataLength);
                *responseSize = responseBuffer != nullptr ? dataLength : 0;
            }
            if (last)
                return true;
        }
    }
    return fail("ERROR: FTM_RPC_Execute(): Timeout waiting for the last delayed response message", true);
}

std::string FormatDiagMessageText(const char* format, const uint32_t* args, unsigned count)
{
    std::string out;
    if (format == nullptr)
        return out;
    const std::string f(format);
    if (count == 0)
        return f;
    size_t i = 0;
    unsigned used = 0;
    while (i < f.size()) {
        const size_t pct = f.find('%', i);
        if (pct == std::string::npos || used >= count)
            break;
        if (pct > 0 && f[pct - 1] == '\\') {
            out.append(f, i, pct + 1 - i);
            i = pct + 1;
            continue;
        }
        out.append(f, i, pct - i);
        const uint32_t a = args[used++];
        char text[16];
        const char* rest = f.c_str() + pct + 1;
        size_t skip = 0;
        if (std::strncmp(rest, "lx", 2) == 0) {
            std::snprintf(text, sizeof text, "%x", a);
            skip = 2;
        } else if (std::strncmp(rest, "ld", 2) == 0) {
            std::snprintf(text, sizeof text, "%d", static_cast<int32_t>(a));
            skip = 2;
        } else if (*rest == 'x') {
            std::snprintf(text, sizeof text, "%x", a);
            skip = 1;
        } else if (*rest == 'u') {
            std::snprintf(text, sizeof text, "%u", a);
            skip = 1;
        } else if (*rest == 'd') {
            std::snprintf(text, sizeof text, "%d", static_cast<int32_t>(a));
            skip = 1;
        } else if (*rest == 'c') {
            text[0] = static_cast<char>(a & 0xFF);
            text[1] = 0;
            skip = 1;
        } else {
            text[0] = 0;  // unknown conversion: the percent sign is dropped
        }
        out += text;
        i = pct + 1 + skip;
    }
    if (i < f.size())
        out.append(f, i, std::string::npos);
    return out;
}

bool Diag_FTM::ParseExtendedMessage(const uint8_t* packet, uint32_t length, ExtendedMessageRecord& record, DataLogFileHandler* log)
{
    static const char* const kFile = "src\\DlixDiagHelperFunctions";
    record = ExtendedMessageRecord();
    if (packet == nullptr || length < 20 || packet[0] != 0x79)
        return false;
    record.command = packet[0];
    record.byte1 = packet[1];
    record.numArgs = packet[2];
    record.byte3 = packet[3];
    std::memcpy(record.timeStamp, packet + 4, 8);
    record.line = Le16(packet + 12);
    record.ssid = Le16(packet + 14);
    record.mask = Le32(packet + 16);
    if (record.numArgs > 10) {
        if (log != nullptr)
            log->TextOut(LOG_ERR, "Debug Msg: Bad NUM_ARGS (%d) exceeded max num supported arguments (%d) at file - %s; line - %d",
                         record.numArgs, 10, kFile, 174);
        return false;
    }
    const uint32_t argsEnd = 20u + 4u * record.numArgs;
    if (argsEnd > length)
        return false;
    for (unsigned i = 0; i < record.numArgs; ++i)
        record.args[i] = Le32(packet + 20 + 4 * i);
    std::memcpy(record.firstArgs, record.args, sizeof record.firstArgs);
    // Texts must end inside the packet.
    const uint8_t* fmt = packet + argsEnd;
    const size_t fmtLength = strnlen(reinterpret_cast<const char*>(fmt), length - argsEnd);
    if (argsEnd + fmtLength >= length || fmtLength >= sizeof record.format) {
        if (log != nullptr)
            log->TextOut(LOG_ERR, "Debug Msg: Bad FMT_STRING (length = %d) at file - %s; line - %d", static_cast<int>(fmtLength),
                         kFile, 238);
        return false;
    }
    std::memcpy(record.format, fmt, fmtLength);
    if (std::strstr(record.format, "%s") != nullptr || std::strstr(record.format, "%f") != nullptr ||
        std::strstr(record.format, "%n") != nullptr)
        return false;
    const uint32_t fileStart = argsEnd + static_cast<uint32_t>(fmtLength) + 1;
    const size_t fileLength = strnlen(reinterpret_cast<const char*>(packet + fileStart), length - fileStart);
    if (fileStart + fileLength >= length || fileLength >= sizeof record.fileName) {
        if (log != nullptr)
            log->TextOut(LOG_ERR, "Debug Msg: Bad FILE_NAME (length = %d) at file - %s; line - %d", static_cast<int>(fileLength),
                         kFile, 277);
        return false;
    }
    std::memcpy(record.fileName, packet + fileStart, fileLength);
    if (std::strchr(record.fileName, '%') != nullptr) {
        if (log != nullptr)
            log->TextOut(LOG_ERR, "Debug Msg: Bad FILE_NAME (unexpected character ) at file - %s; line - %d", kFile, 264);
        return false;
    }
    if (record.format[0] != 0) {
        // The phone's format goes through the restricted formatter only.
        std::string text = FormatDiagMessageText(record.format, record.args, record.numArgs);
        if (text.size() > 2000)
            text.resize(2000);
        std::snprintf(record.text, sizeof record.text, "%s", text.substr(0, 199).c_str());
    }
    return true;
}

void Diag_FTM::GetEventName(uint16_t eventId, char* text)
{
    if (text != nullptr)
        ::GetEventName(eventId, text, 256);
}
