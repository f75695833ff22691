#include "phonelib/async/CTRUX_Async_Filter.h"

#include <memory>

#include "phonelib/async/CTRUX_Async_Items.h"
#include "phonelib/diag/DiagPacketBuffer.h"
#include "phonelib/diag/DiagWireHelpers.h"
#include "phonelib/diag/DlixApi.h"

void CTRUX_Async_MessageFilter::Clear()
{
    m_texts.clear();
    m_masks.clear();
}

void CTRUX_Async_MessageFilter::AddText(const std::string& text)
{
    m_texts.push_back(text);
}

void CTRUX_Async_MessageFilter::AddSubsystemMask(uint16_t subsystemId, uint32_t levelMask)
{
    m_masks.push_back({subsystemId, levelMask});
}

bool CTRUX_Async_MessageFilter::Accept(uint32_t size, const uint8_t* packet)
{
    if (packet == nullptr || size == 0)
        return false;
    const bool extended = packet[0] == TRUX_ASYNC_MESSAGE_EXT;
    const bool isMessage = packet[0] == TRUX_ASYNC_MESSAGE || extended;
    if (m_texts.empty() && m_masks.empty())
        return isMessage;
    if (!isMessage)
        return false;
    CTRUX_Async_Message message;
    if (!TRUX_ReadAsyncMessage(packet, size, extended, false, message))
        return false;  // a malformed message is dropped
    if (!m_masks.empty()) {
        for (const SubsystemMask& mask : m_masks) {
            if (mask.subsystemId == message.subsystemId) {
                if ((message.levelMask & mask.levelMask) == 0)
                    return false;
                break;
            }
        }
    }
    if (m_texts.empty() || extended)
        return true;
    if (!TRUX_ReadAsyncMessage(packet, size, false, true, message))
        return false;
    for (const std::string& text : m_texts)
        if (message.text.find(text) != std::string::npos)
            return true;
    return false;
}

bool CTRUX_Async_LogFilter::Accept(uint32_t size, const uint8_t* packet)
{
    if (packet == nullptr || size < 8 || packet[0] != TRUX_ASYNC_LOG)
        return false;
    return m_codes.count(diagwire::Le16(packet + 6)) != 0;
}

bool CTRUX_Async_EventFilter::Accept(uint32_t size, const uint8_t* packet)
{
    return packet != nullptr && size > 0 && packet[0] == TRUX_ASYNC_EVENT_REPORT;
}

bool CTRUX_Async_EventFilter::AcceptEvent(const CTRUX_Async_Event& event)
{
    return event.eventId <= 0xFFFF && m_ids.count(static_cast<uint16_t>(event.eventId)) != 0;
}

bool TRUX_SetExtendedMessageMask(DLIX_HANDLE handle, uint32_t levelMask, uint16_t subsystemId)
{
    auto packet = std::make_unique<DiagPacketBuffer>();
    packet->PushByte(0x7D);
    packet->PushByte(0x04);
    packet->PushWord(subsystemId);
    packet->PushWord(subsystemId);
    packet->PushWord(0);
    packet->PushWord(levelMask & 0xFFFF);
    uint16_t size = DiagPacketBuffer::kSize;
    return DLIX_SendSync(handle, packet->requestLength, packet->request, &size, packet->response, 1000) == 1;
}
