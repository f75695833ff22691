// NLIC characterization commands: enter the mode, override the parameters
// of one measurement type, fetch its measurement results.
#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "phonelib/diag/DataLogFileHandler.h"
#include "phonelib/diag/Diag_FTM.h"
#include "phonelib/ftm/DiagFtmCellular.h"
#include "platform/Clock.h"

namespace detail_DiagFtmNlicCommands {

using Ranges = std::vector<std::pair<size_t, size_t>>;  // {offset, byte count} in record order

uint16_t TypeMask(uint16_t type)
{
    return static_cast<uint16_t>(1u << (type % 32));
}

void Header(DiagPacketBuffer& p, uint16_t command, uint8_t version, uint16_t mask)
{
    p.Clear();
    p.PushByte(75);
    p.PushByte(11);
    p.PushWord(29);
    p.PushWord(command);
    p.PushByte(version);
    p.PushWord(mask);
}

// The record fields an override sends for the type and version, and the
// length word; false when the combination has no layout.
bool Layout(uint16_t type, uint8_t version, Ranges& ranges, uint16_t& length)
{
    if (type == 0 || type == 1 || type == 4) {
        if (version == 0) {
            ranges = {{0, 39}};
            length = 39;
        } else if (version == 1) {
            ranges = {{0, 60}};
            length = 60;
        } else if (version <= 3) {
            ranges = {{0, 43}, {45, 14}};
            length = version == 3 ? 57 : 60;
        } else {
            return false;
        }
        return true;
    }
    if (type == 2 || type == 3 || type == 5) {
        if (version <= 2) {
            ranges = {{0, 41}, {42, 22}};
            length = 64;
        } else if (version == 3) {
            ranges = {{0, 45}, {47, 1}, {49, 14}};
            length = 63;
        } else {
            ranges = {{0, 41}, {42, 3}, {49, 14}};
            length = 0;
        }
        return true;
    }
    return false;
}

} // namespace detail_DiagFtmNlicCommands

bool DiagFtmCellular::NlicCharModeEnter(uint16_t* value)
{
    Log().TextOut(LOG_FN, "FTM_NLIC_CHAR_MODE_ENTER");
    detail_DiagFtmNlicCommands::Header(m_packet, 662, 0, 0);
    uint16_t v = 0;
    if (!SendChecked() || !m_packet.PopWord(v))
        return false;
    if (value != nullptr)
        *value = v;
    return true;
}

bool DiagFtmCellular::NlicParamsOverride(const uint8_t* record, uint16_t type, uint32_t value, uint8_t version, uint16_t* errorCode)
{
    detail_DiagFtmNlicCommands::Ranges ranges;
    uint16_t length = 0;
    if (record == nullptr || !detail_DiagFtmNlicCommands::Layout(type, version, ranges, length))
        return false;
    Log().TextOut(LOG_FN, "FTM_NLIC_CHAR_PARAMS_OVERRIDE()");
    const bool v1 = (type == 0 || type == 1 || type == 4) && version == 0;
    detail_DiagFtmNlicCommands::Header(m_packet, 658, v1 ? 0 : version, detail_DiagFtmNlicCommands::TypeMask(type));
    m_packet.PushDword(value);
    m_packet.PushWord(length);
    for (const auto& r : ranges)
        m_packet.PushBytes(record + r.first, static_cast<uint32_t>(r.second));
    if (!SendChecked())
        return false;
    if (m_packet.responseLength != 11) {
        Log().TextOut(LOG_ERR, "DLIX_FTM_NLIC_CHAR_PARAMS_OVERRIDE for %d failed. Response Packet did not meet expected length", type);
        return false;
    }
    const uint16_t code = static_cast<uint16_t>(m_packet.response[9] | (m_packet.response[10] << 8));
    if (errorCode != nullptr)
        *errorCode = code;
    if (code != 0) {
        Log().TextOut(LOG_ERR, "DLIX_FTM_NLIC_CHAR_PARAMS_OVERRIDE for %d failed. Error Code = %d", type, code);
        return false;
    }
    Log().TextOut(LOG_RET, "DLIX_FTM_NLIC_CHAR_PARAMS_OVERRIDE for %d succeed", type);
    return true;
}

bool DiagFtmCellular::NlicGetMeasResults(int32_t* results, uint16_t type, uint16_t* count, uint16_t* errorCode)
{
    platform::SleepMs(10);
    Log().TextOut(LOG_FN, "FTM_NLIC_CHAR_GET_MEAS_RESULTS");
    const uint16_t mask = detail_DiagFtmNlicCommands::TypeMask(type);
    detail_DiagFtmNlicCommands::Header(m_packet, 659, 0, mask);
    if (!SendChecked()) {
        Log().TextOut(LOG_ERR, "DLIX_FTM_NLIC_CHAR_GET_MEAS_RESULTS: Execution failed");
        return false;
    }
    const std::vector<uint8_t> r(m_packet.response, m_packet.response + m_packet.responseLength);
    auto word = [&r](size_t at) { return at + 2 <= r.size() ? static_cast<uint16_t>(r[at] | (r[at + 1] << 8)) : uint16_t(0); };
    if (word(7) != mask)
        Log().TextOut(LOG_ERR, "DLIX_FTM_NLIC_CHAR_GET_MEAS_RESULTS failed. Measurement type returned incorrespondent to input measurement "
                               "type.");
    const uint16_t code = word(9);
    if (errorCode != nullptr)
        *errorCode = code;
    if (code != 0) {
        Log().TextOut(LOG_ERR, "DLIX_FTM_NLIC_CHAR_GET_MEAS_RESULTS failed. Error code: %u", code);
        return false;
    }
    Log().TextOut(LOG_RET, "DLIX_FTM_NLIC_CHAR_GET_MEAS_RESULTS SUCCEED");
    const uint16_t bytes = word(11);
    // Results never reach past the response or the 84-byte result area.
    const size_t carried = r.size() > 13 ? std::min<size_t>(bytes, r.size() - 13) : 0;
    const uint8_t* data = r.data() + 13;
    if (count != nullptr)
        *count = bytes;
    if (results == nullptr)
        return true;
    if (type == 0 || type == 2) {
        const size_t n = std::min<size_t>(carried / 4, 21);
        std::memcpy(results, data, 4 * n);
        if (count != nullptr)
            *count = static_cast<uint16_t>(bytes / 4);
    } else if (type == 1 || type == 3) {
        const size_t n = std::min<size_t>(carried / 16, 4);
        std::memcpy(results + 4, data, 4 * n);
        std::memcpy(results + 8, data + 4 * n, 12 * n);
        if (count != nullptr)
            *count = static_cast<uint16_t>(bytes / 16);
    } else if ((type == 4 || type == 5) && carried >= 1) {
        reinterpret_cast<uint8_t*>(results)[80] = data[0];
    }
    return true;
}
