#include "phonelib/diag/TruxDiagSenders.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "phonelib/diag/DiagPacketBuffer.h"
#include "phonelib/diag/DlixApi.h"

namespace {

constexpr uint16_t kResponseRoom = 4096;

} // namespace

bool TRUX_SendSBIWrite(DLIX_HANDLE handle, uint8_t slaveId, uint8_t dataMask, uint8_t address, uint8_t data)
{
    const uint8_t request[14] = {0x4B, 0x0A, 0x06, 0x00, 0x01, 0x00, 0x0E, 0x00, 0x00, 0x00, slaveId, dataMask, address, data};
    auto response = std::make_unique<uint8_t[]>(kResponseRoom);
    uint16_t size = kResponseRoom;
    return DLIX_SendSync(handle, sizeof request, request, &size, response.get(), 1000) == 1;
}

bool TRUX_SetDipSwitchMask(DLIX_HANDLE handle, uint16_t mask)
{
    const uint8_t request[3] = {0x30, static_cast<uint8_t>(mask), static_cast<uint8_t>(mask >> 8)};
    auto response = std::make_unique<uint8_t[]>(kResponseRoom);
    uint16_t size = kResponseRoom;
    return DLIX_SendSync(handle, sizeof request, request, &size, response.get(), 1000) == 1;
}

bool TRUX_SendDVTCommandString(DLIX_HANDLE handle, char* text)
{
    if (text == nullptr)
        return false;
    const size_t n = std::strlen(text);
    if (n + 11 > DiagPacketBuffer::kSize - 1)
        return false;
    auto packet = std::make_unique<DiagPacketBuffer>();
    packet->PushByte(0x4B);
    packet->PushByte(0x0A);
    packet->PushWord(3);
    packet->PushWord(0);
    packet->PushWord(static_cast<uint32_t>(n + 11));
    packet->PushWord(0);
    packet->PushBytes(text, static_cast<uint32_t>(n));
    packet->PushByte(0);
    uint16_t size = kResponseRoom;
    if (DLIX_SendSync(handle, packet->requestLength, packet->request, &size, packet->response, 4000) != 1)
        return false;
    // The reply takes the text's place; only bytes the phone sent are copied.
    std::memset(text, 0, n);
    const size_t available = size > 10 ? size - 10u : 0u;
    std::memcpy(text, packet->response + 10, std::min(n, available));
    return true;
}

bool TRUX_SendFtmCommand915(DLIX_HANDLE handle, uint8_t a, uint8_t b, uint8_t c)
{
    auto packet = std::make_unique<DiagPacketBuffer>();
    packet->PushByte(0x4B);
    packet->PushByte(0x0B);
    packet->PushWord(20);
    packet->PushWord(915);
    packet->PushWord(0);
    packet->PushWord(0);
    packet->PushByte(a);
    packet->PushByte(b);
    packet->PushByte(c);
    uint16_t size = kResponseRoom;
    return DLIX_SendSync(handle, packet->requestLength, packet->request, &size, packet->response, 1000) == 1;
}
