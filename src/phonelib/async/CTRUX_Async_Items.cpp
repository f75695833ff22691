#include "phonelib/async/CTRUX_Async_Items.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "phonelib/diag/DiagWireHelpers.h"
#include "phonelib/diag/Diag_FTM.h"

namespace detail_CTRUX_Async_Items {

using diagwire::Le16;
using diagwire::Le32;

uint64_t Le64(const uint8_t* p)
{
    return static_cast<uint64_t>(Le32(p)) | (static_cast<uint64_t>(Le32(p + 4)) << 32);
}

// A zero-ended text that starts at pos and ends inside the packet; false
// when the zero byte is missing.
bool ReadText(const uint8_t* p, uint32_t size, uint32_t& pos, std::string& out)
{
    if (pos > size)
        return false;
    const void* zero = std::memchr(p + pos, 0, size - pos);
    if (zero == nullptr)
        return false;
    const uint32_t end = static_cast<uint32_t>(static_cast<const uint8_t*>(zero) - p);
    out.assign(reinterpret_cast<const char*>(p + pos), end - pos);
    pos = end + 1;
    return true;
}

const char* const kSubsystemNames[40] = {
    "Legacy", "Audio Format", "Audio Vocoder", "Boot", "Bluetooth", "Call Manager", "Trenvalia",
    "Diagnostic Services", "Data Service Memory Buffers", "File Services", "Handset Services", "Modem DSP",
    "Zentrova DSP Service Task", "Real-time Executive", "Radio Frequency", "CDMA System Determination",
    "Serial Input Output", "Voice Recognition", "Wireless Messaging Services", "Global Positioning System",
    "Multi Mode Controller", "User Interface Module", "Task Main Controller", "Factory Test Mode", "AAGPS", "Sleep",
    "System Arbitration Module", "Shared Resource Manager", "SanDisk FAT Filesystem", "Joystick", "Ostrevane",
    "Digital TV", "TCXO Manager", "EFS", "IRDA", "FM Radio", "Access Attachment Manager", "Battery Manager",
    "Position Engine", "ZJP Call",
};
const char* const kUmtsNames[13] = {
    "UMTS", "WCDMA L1", "WCDMA L2", "WCDMA MAC", "WCDMA RLC", "WCDMA RRC", "NAS CNM",
    "NAS MM", "NAS MN", "NAS RABM", "NAS REG", "NAS SM", "NAS TC",
};
const char* const kGsmSubsystemNames[11] = {
    "GSM", "GSM L1", "GSM L2", "GSM RR", "GSM GPRS GCOMMON", "GSM GPRS GLLC",
    "GSM GPRS GMAC", "GSM GPRS GPL1", "GSM GPRS GRLC", "GSM GPRS GRR", "GSM GPRS GSNDCP",
};

} // namespace detail_CTRUX_Async_Items

bool CTRUX_Async_LogPacket::Read(const uint8_t* packet, uint32_t size, uint32_t wrapperId, uint32_t wrapperWord)
{
    using namespace detail_CTRUX_Async_Items;
    m_item.clear();
    m_wrapperId = wrapperId;
    m_wrapperWord = wrapperWord;
    if (packet == nullptr || size < 16 || packet[0] != TRUX_ASYNC_LOG)
        return false;
    const uint16_t length = Le16(packet + 4);
    // An item shorter than its header, or longer than the packet, is not read.
    if (length < 12 || 4u + length > size)
        return false;
    m_item.assign(packet + 4, packet + 4 + length);
    return true;
}

uint16_t CTRUX_Async_LogPacket::GetLength() const
{
    return m_item.empty() ? 0 : detail_CTRUX_Async_Items::Le16(m_item.data());
}

uint16_t CTRUX_Async_LogPacket::GetLogCode() const
{
    return m_item.size() < 4 ? 0 : detail_CTRUX_Async_Items::Le16(m_item.data() + 2);
}

uint64_t CTRUX_Async_LogPacket::GetTimeStamp() const
{
    return m_item.size() < 12 ? 0 : detail_CTRUX_Async_Items::Le64(m_item.data() + 4);
}

const uint8_t* CTRUX_Async_LogPacket::GetPayload() const
{
    return m_item.size() < 12 ? nullptr : m_item.data() + 12;
}

uint8_t CTRUX_Async_LogPacket::GetPayloadByte(uint32_t i) const
{
    const uint32_t payloadLength = GetLength() >= 12 ? GetLength() - 12u : 0u;
    return i < payloadLength ? m_item[12 + i] : 0;
}

std::string TRUX_SubsystemName(uint16_t id)
{
    using namespace detail_CTRUX_Async_Items;
    if (id < 40)
        return kSubsystemNames[id];
    if (id >= 3000 && id <= 3012)
        return kUmtsNames[id - 3000];
    if (id >= 4000 && id <= 4010)
        return kGsmSubsystemNames[id - 4000];
    return "SSID:" + std::to_string(id);
}

std::string TRUX_LevelName(uint32_t level)
{
    switch (level) {
    case 1: return "/Low";
    case 2: return "/Medium";
    case 4: return "/High";
    case 8: return "/Error";
    case 16: return "/Fatal";
    default: return "/" + std::to_string(level);
    }
}

std::string CTRUX_Async_Message::GetSubsystemLevelText() const
{
    return TRUX_SubsystemName(subsystemId) + TRUX_LevelName(levelMask);
}

bool TRUX_ReadAsyncMessage(const uint8_t* p, uint32_t size, bool extraWordForm, bool formatText, CTRUX_Async_Message& out)
{
    using namespace detail_CTRUX_Async_Items;
    const uint32_t argsAt = extraWordForm ? 24 : 20;
    if (p == nullptr || size < argsAt)
        return false;
    CTRUX_Async_Message m;
    m.timeStamp = Le64(p + 4);
    m.line = Le16(p + 12);
    m.subsystemId = Le16(p + 14);
    m.levelMask = Le32(p + 16);
    if (extraWordForm)
        m.extraWord = Le32(p + 20);
    const uint32_t count = p[2];
    if (argsAt + 4u * count > size)
        return false;
    m.arguments.reserve(count);
    for (uint32_t i = 0; i < count; ++i)
        m.arguments.push_back(Le32(p + argsAt + 4 * i));
    if (extraWordForm) {
        m.raw = 1;
        out = std::move(m);
        return true;
    }
    uint32_t pos = argsAt + 4 * count;
    std::string format;
    if (!ReadText(p, size, pos, format) || !ReadText(p, size, pos, m.fileName))
        return false;
    if (formatText)
        m.text = FormatDiagMessageText(format.c_str(), m.arguments.data(), static_cast<unsigned>(m.arguments.size()));
    else
        m.fileName.clear();
    out = std::move(m);
    return true;
}

std::vector<CTRUX_Async_Event> TRUX_SplitEventReport(const uint8_t* p, uint32_t size, uint32_t wrapperId, uint32_t wrapperWord)
{
    using namespace detail_CTRUX_Async_Items;
    std::vector<CTRUX_Async_Event> events;
    if (p == nullptr || size <= 7)
        return events;
    // The stream never reaches past the packet.
    const uint32_t end = std::min<uint32_t>(3u + Le16(p + 1), size);
    uint32_t pos = 3;
    while (pos < end) {
        CTRUX_Async_Event ev;
        ev.wrapperId = wrapperId;
        ev.wrapperWord = wrapperWord;
        bool fits = pos + 2 <= end;
        uint32_t at = pos + 2;
        uint32_t payloadLength = 0;
        if (fits) {
            const uint16_t header = Le16(p + pos);
            ev.eventId = header & 0x0FFF;
            const uint32_t stampLength = (header & 0x8000) ? 2 : 8;
            const unsigned form = (header >> 13) & 0x3;
            fits = at + stampLength <= end;
            if (fits) {
                if (stampLength == 2) {
                    ev.timeStampLow = Le16(p + at);
                } else {
                    ev.timeStampLow = Le32(p + at);
                    ev.timeStampHigh = Le32(p + at + 4);
                }
                at += stampLength;
                if (form == 1 || form == 2) {
                    payloadLength = form;
                } else if (form == 3) {
                    fits = at + 1 <= end;
                    if (fits)
                        payloadLength = p[at++];
                }
                fits = fits && at + payloadLength <= end;
            }
        }
        if (!fits) {
            ev.eventId = TRUX_EVENT_UNMATCH_PAYLOAD_LENGTH;
            ev.wrapperId = 0xFFFFFFFF;
            ev.wrapperWord = 0xFFFFFFFF;
            events.push_back(std::move(ev));
            break;
        }
        try {
            ev.payload.assign(p + at, p + at + payloadLength);
            ev.payloadLength = payloadLength;
        } catch (const std::bad_alloc&) {
            ev.eventId = TRUX_EVENT_EXCEPTION;
            ev.payload.clear();
            ev.payloadLength = 0;
            ev.wrapperId = 0xFFFFFFFF;
            ev.wrapperWord = 0xFFFFFFFF;
        }
        events.push_back(std::move(ev));
        pos = at + payloadLength;
    }
    return events;
}
