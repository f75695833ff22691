#include <algorithm>
#include <cstring>

#include "phonelib/diag/DataLogFileHandler.h"
#include "phonelib/ftm/DiagFtmCellular.h"
#include "phonelib/ftm/EnhInternalDeviceCal.h"

namespace detail_DiagFtmEnhInternalDeviceCal {

// Bytes of the instruction's fields and the result size it expects.
void Instruction(const FtmEnhInternalDeviceCalRequest& q, size_t& fields, size_t& expected)
{
    switch (q.instruction) {
    case 0:
        fields = 55;
        expected = 616;
        return;
    case 3:
        fields = 7;
        expected = 70;
        return;
    case 4:
        fields = 27;
        expected = q.action == 3 ? 30 : 1000;
        return;
    default:
        fields = 0;
        expected = 30;
        return;
    }
}

} // namespace detail_DiagFtmEnhInternalDeviceCal

bool DiagFtmCellular::FTM_ENH_INTERNAL_DEVICE_CAL_MASK(const FtmEnhInternalDeviceCalRequest* q, FtmEnhInternalDeviceCalResult* result)
{
    if (q == nullptr || result == nullptr)
        return false;
    size_t fields = 0;
    size_t expected = 0;
    detail_DiagFtmEnhInternalDeviceCal::Instruction(*q, fields, expected);
    FormatRfCommonHeader(649, q->requestLength, q->responseLength);
    m_packet.PushByte(q->a);
    m_packet.PushByte(q->b);
    m_packet.PushWord(q->action);
    m_packet.PushDword(q->device);
    m_packet.PushDword(q->instruction < 32 ? 1u << q->instruction : 0u);
    m_packet.PushByte(q->c);
    m_packet.PushByte(q->d);
    m_packet.PushWord(q->e);
    m_packet.PushDword(q->f);
    m_packet.PushWord(q->g);
    m_packet.PushBytes(q->fields, static_cast<uint32_t>(fields));
    if (!SendChecked())
        return false;
    const uint8_t* r = m_packet.response;
    const size_t length = m_packet.responseLength;
    result->entryCount = 0;
    auto tail = [&](size_t n) {
        n = std::min(n, length);
        std::memcpy(result->data, r + length - n, n);
    };
    if (length > FtmEnhInternalDeviceCalResult::kDataSize) {
        Log().TextOut(LOG_ERR, "FTM_ENH_INTERNAL_DEVICE_CAL_MASK() -- response of %d bytes exceeds the result record", static_cast<int>(length));
        return false;
    }
    if (length == 24) {
        std::memcpy(result->data, r, 24);
    } else if (q->instruction == 4 && q->action == 2) {
        std::memcpy(result->data, r, length);
    } else if (q->instruction == 4 && q->action == 3) {
        if (length < 32) {
            Log().TextOut(LOG_ERR, "FTM_ENH_INTERNAL_DEVICE_CAL_MASK() -- response too short for its entries");
            return false;
        }
        std::memcpy(result->data, r, 30);
        const uint16_t count = static_cast<uint16_t>(r[30] | (r[31] << 8));
        if (count > FtmEnhInternalDeviceCalResult::kMaxEntries || 32u + 3u * count > length) {
            Log().TextOut(LOG_ERR, "FTM_ENH_INTERNAL_DEVICE_CAL_MASK() -- %d entries do not fit the response or the result", count);
            return false;
        }
        result->entryCount = count;
        std::memcpy(result->entries, r + 32, 3u * count);
    } else {
        tail(expected);
    }
    return true;
}
