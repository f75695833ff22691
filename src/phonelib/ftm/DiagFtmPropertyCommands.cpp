// Property-list commands: RF-test radio configure, Tx control, capability
// query and recommended radio allocation, RF-debug commands by name and the
// VORNA chip-link tests.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>

#include "phonelib/diag/DataLogFileHandler.h"
#include "phonelib/diag/Diag_FTM.h"
#include "phonelib/ftm/DiagFtmCellular.h"
#include "phonelib/ftm/FtmBlobList.h"
#include "phonelib/ftm/FtmPropertyList.h"

namespace detail_DiagFtmPropertyCommands {

uint32_t Dword(const uint8_t* data, uint32_t length, uint32_t at, uint32_t fallback = 0)
{
    uint32_t v = fallback;
    if (at + 4 <= length)
        std::memcpy(&v, data + at, 4);
    return v;
}

const FtmPropertyList kEmpty{};

} // namespace detail_DiagFtmPropertyCommands

DiagFtmCellular::ResponseField DiagFtmCellular::BatchCountField(FtmPropertyList* list)
{
    return {30, 4, list != nullptr ? reinterpret_cast<uint8_t*>(list) + offsetof(FtmPropertyList, count) : nullptr};
}

DiagFtmCellular::ResponseField DiagFtmCellular::BatchPropertyField(FtmPropertyList* list, uint32_t bytes)
{
    const uint32_t room = 12 * FtmPropertyList::kCapacity;
    return {34, static_cast<int32_t>(std::min(bytes, room)),
            list != nullptr && bytes != 0 ? reinterpret_cast<uint8_t*>(list) + offsetof(FtmPropertyList, entries) : nullptr};
}

void DiagFtmCellular::PushProperties(const FtmPropertyList& list)
{
    const uint32_t n = std::min(list.count, FtmPropertyList::kCapacity);
    m_packet.PushDword(n);
    for (uint32_t i = 0; i < n; ++i) {
        m_packet.PushDword(list.entries[i].type);
        m_packet.PushDword(static_cast<uint32_t>(list.entries[i].value));
        m_packet.PushDword(static_cast<uint32_t>(list.entries[i].value >> 32));
    }
}

void DiagFtmCellular::TakeProperties(uint32_t count, uint32_t offset, FtmPropertyList& list)
{
    const uint32_t available = m_packet.responseLength > offset ? (m_packet.responseLength - offset) / 12u : 0u;
    const uint32_t n = std::min({count, available, FtmPropertyList::kCapacity});
    if (n != count)
        Log().TextOut(LOG_ERR, "Property list of %u entries announced, %u taken", count, n);
    std::memcpy(list.entries, m_packet.response + offset, 12u * n);
    list.count = n;
}

bool DiagFtmCellular::RfTestRadioConfigureExt(uint32_t first, uint32_t second, uint32_t third, const FtmPropertyList* request,
                                              FtmPropertyList* response, uint32_t* errorCode, uint32_t* secondCode)
{
    const FtmPropertyList& in = request != nullptr ? *request : detail_DiagFtmPropertyCommands::kEmpty;
    if (response != nullptr)
        response->count = 0;
    const uint32_t n = std::min(in.count, FtmPropertyList::kCapacity);
    FormatRfTestHeaderExt(1, static_cast<uint16_t>(12 * n + 30), 0, third, first, second);
    PushProperties(in);
    uint32_t code = 0, code2 = 0, count = 0;
    // Inside a PC-side sequence the answer arrives when the sequence runs:
    // the caller's records receive the codes, the count and the property
    // bytes a radio-configure answer to this list carries.
    const bool ok = m_diag->GetBatchMode()
                        ? SendQueuedFields({{18, 4, errorCode}, {26, 4, secondCode}, BatchCountField(response),
                                            BatchPropertyField(response, RfTestRadioConfigResponseSize(in, first))})
                        : SendQueuedFields({{18, 4, &code, true}, {26, 4, &code2, true}, {30, 4, &count, true}});
    if (ok && !m_diag->GetBatchMode()) {
        if (errorCode != nullptr)
            *errorCode = code;
        if (secondCode != nullptr)
            *secondCode = code2;
        if (response != nullptr)
            TakeProperties(count, 34, *response);
    }
    m_diag->LogCommandResult(ok, "DLIX_FTM_RF_TEST_CMD_RADIO_CONFIGURE", "iFTM_Error_Code=%d", static_cast<int>(code));
    return ok;
}

bool DiagFtmCellular::RfTestTxControl(uint16_t command, uint32_t first, uint32_t second, const FtmPropertyList* request,
                                      FtmPropertyList* response, uint32_t* errorCode, uint32_t* secondCode)
{
    const FtmPropertyList& in = request != nullptr ? *request : detail_DiagFtmPropertyCommands::kEmpty;
    if (response != nullptr)
        response->count = 0;
    const uint32_t n = std::min(in.count, FtmPropertyList::kCapacity);
    FormatRfTestHeader(command, static_cast<uint16_t>(12 * n + 30), 34);
    m_packet.PushDword(first);
    m_packet.PushDword(second);
    PushProperties(in);
    uint16_t length = 34;
    uint32_t code = 0, code2 = 0, count = 0;
    const bool ok = m_diag->GetBatchMode()
                        ? SendQueuedFields({{18, 4, errorCode}, {26, 4, secondCode}, BatchCountField(response),
                                            BatchPropertyField(response, RfTestPropertyResponseSize(in))})
                        : SendQueuedFields({{8, 2, &length, true}, {18, 4, &code, true}, {26, 4, &code2, true}, {30, 4, &count, true}});
    if (ok && !m_diag->GetBatchMode()) {
        if (errorCode != nullptr)
            *errorCode = code;
        if (secondCode != nullptr)
            *secondCode = code2;
        if (response != nullptr && length >= 34)
            TakeProperties(std::min<uint32_t>(count, (length - 34u) / 12u), 34, *response);
    }
    m_diag->LogCommandResult(ok, command == 3 ? "DLIX_FTM_RF_TEST_CMD_TX_CONTROL" : "DLIX_FTM_RF_TEST_CMD_COMMAND_CAPABILITY_QUERY",
                             "iFTM_Error_Code=%d", static_cast<int>(code));
    return ok;
}

bool DiagFtmCellular::RfTestRecommendedRadioAllocation(const FtmPropertyList* request, FtmPropertyList* response,
                                                       uint32_t* errorCode, uint32_t* secondCode)
{
    using detail_DiagFtmPropertyCommands::Dword;
    const FtmPropertyList& in = request != nullptr ? *request : detail_DiagFtmPropertyCommands::kEmpty;
    if (response != nullptr)
        response->count = 0;
    const uint32_t n = std::min(in.count, FtmPropertyList::kCapacity);
    FormatRfTestHeader(4, static_cast<uint16_t>(12 * n + 22), static_cast<uint16_t>(12 * n + 34));
    PushProperties(in);
    if (!SendChecked())
        return false;
    if (errorCode != nullptr)
        *errorCode = Dword(m_packet.response, m_packet.responseLength, 18);
    if (secondCode != nullptr)
        *secondCode = Dword(m_packet.response, m_packet.responseLength, 26);
    if (response != nullptr)
        TakeProperties(Dword(m_packet.response, m_packet.responseLength, 30), 34, *response);
    return true;
}

uint16_t DiagFtmCellular::RfDebugCommandId(const char* name)
{
    static const struct {
        const char* name;
        uint16_t id;
    } kIds[] = {{"RADIO_CONFIG", 1},   {"TX_OVERRIDE", 2},      {"RX_OVERRIDE", 3},         {"DISCOVERY", 4},
                {"TX_MEASURE", 6},     {"LOAD_UNITY_DPD", 7},   {"VDPD_CAL", 8},            {"VDPD_CONVERSION", 9},
                {"LOAD_VDPD", 10},     {"SET_DPD_DEBUG_MODE", 14}, {"IDC_CAL", 15},         {"TECH_ENTRY", 17},
                {"INTERNAL_DEVICE_CAL", 19}};
    if (name == nullptr)
        return 0xFFFF;
    for (const auto& e : kIds)
        if (std::strcmp(e.name, name) == 0)
            return e.id;
    return 0xFFFF;
}

bool DiagFtmCellular::RfDebugCommand(uint32_t first, const char* name, const FtmPropertyList* request, FtmPropertyList* response,
                                     uint32_t* errorCode, uint32_t* secondCode)
{
    using detail_DiagFtmPropertyCommands::Dword;
    const FtmPropertyList& in = request != nullptr ? *request : detail_DiagFtmPropertyCommands::kEmpty;
    if (response != nullptr)
        response->count = 0;
    const uint32_t n = std::min(in.count, FtmPropertyList::kCapacity);
    FormatRfDebugHeader(RfDebugCommandId(name), static_cast<uint16_t>(12 * n + 30), static_cast<uint16_t>(12 * n + 34));
    m_packet.PushDword(first);
    PushProperties(in);
    m_diag->ClearSequenceResponsesNow();
    const bool ok = SendChecked();
    uint32_t code = 0xFFFFFFFF;
    if (ok) {
        const uint32_t length = m_packet.responseLength;
        code = length >= 22 ? Dword(m_packet.response, length, 18) : 0xFFFFFFFF;
        if (errorCode != nullptr)
            *errorCode = code;
        if (secondCode != nullptr)
            *secondCode = length >= 30 ? Dword(m_packet.response, length, 26) : 0;
        if (response != nullptr) {
            const uint32_t count = length >= 34 ? m_packet.response[30] : 0;
            if (name != nullptr && std::strcmp(name, "RADIO_CONFIG") == 0)
                response->count = count;
            else
                TakeProperties(count, 34, *response);
        }
    }
    std::string logName = std::string("DLIX_FTM_RF_DEBUG_CMD_") + (name != nullptr ? name : "");
    if (logName.size() > 255)
        logName.resize(255);
    m_diag->LogCommandResult(ok, logName.c_str(), "iFTM_Error_Code=%d", static_cast<int>(code));
    return ok;
}

bool DiagFtmCellular::VornaTest(uint16_t testId, const char* logName, const FtmPropertyList* request, FtmPropertyList* response,
                                uint32_t* errorCode, uint32_t* secondCode)
{
    const FtmPropertyList& in = request != nullptr ? *request : detail_DiagFtmPropertyCommands::kEmpty;
    if (response != nullptr)
        response->count = 0;
    const uint32_t n = std::min(in.count, FtmPropertyList::kCapacity);
    FormatVornaHeader(testId, static_cast<uint16_t>(12 * n + 30), static_cast<uint16_t>(12 * n + 30));
    PushProperties(in);
    m_diag->ClearSequenceResponsesNow();
    const bool ok = SendChecked();
    uint32_t code = 0;
    if (ok) {
        const uint32_t length = m_packet.responseLength;
        code = length > 22 ? m_packet.response[22] : 0;
        if (errorCode != nullptr)
            *errorCode = code;
        if (secondCode != nullptr)
            *secondCode = length > 18 ? m_packet.response[18] : 0;
        if (response != nullptr)
            TakeProperties(length > 26 ? m_packet.response[26] : 0, 30, *response);
    }
    m_diag->LogCommandResult(ok, logName, "iFTM_Error_Code=%d", static_cast<int>(code));
    return ok;
}

bool DiagFtmCellular::VornaEnumCycle(const FtmPropertyList* request, FtmPropertyList* response, uint32_t* errorCode,
                                     uint32_t* secondCode)
{
    using detail_DiagFtmPropertyCommands::Dword;
    const FtmPropertyList& in = request != nullptr ? *request : detail_DiagFtmPropertyCommands::kEmpty;
    if (response != nullptr)
        response->count = 0;
    const uint32_t n = std::min(in.count, FtmPropertyList::kCapacity);
    const std::string stars(77, '*');
    Log().TextOut(LOG_FN_DEV, "%s", stars.c_str());
    Log().TextOut(LOG_FN_DEV, "FTM_VORNA_ENUM_CYCLE_TEST_SUBSYS128()");
    Log().TextOut(LOG_FN_DEV, "Request Property Size = %d", static_cast<int>(12 * n));
    Log().TextOut(LOG_FN_DEV, "Request Data Length = %d", static_cast<int>(12 * n + 22));
    m_packet.Clear();
    m_packet.PushByte(128);
    m_packet.PushByte(m_diag->GetFtmSubsystemId());
    m_packet.PushWord(FTM_MODE_VORNA);
    m_packet.PushWord(6);
    m_packet.PushWord(static_cast<uint16_t>(12 * n + 22));
    m_packet.PushWord(0);
    m_packet.PushDword(0);
    m_packet.PushDword(0);
    PushProperties(in);
    Log().TextOut(LOG_FN_DEV, "FTM_RF_SendAndWait - CALL");
    uint8_t* data = nullptr;
    int32_t size = 0;
    uint32_t status = 0;
    const bool ok = m_diag->FTM_RF_SendAndWait(m_packet, &data, &size, &status, 8000);
    uint32_t code = 0, code2 = 0;
    if (ok) {
        Log().TextOut(LOG_FN_DEV, "FTM_RF_SendAndWait - PASSED");
        const uint32_t length = static_cast<uint32_t>(std::max(size, 0));
        if (length < 26 || data == nullptr) {
            delete[] data;
            Log().TextOut(LOG_FN_DEV, "RESPONSE LENGTH TOO SMALL (RESPLEN=%u , EXPECTEDLEN=%u)", length, 26u);
            Log().TextOut(LOG_FN_DEV, "%s", stars.c_str());
            return false;
        }
        code2 = data[14];
        code = data[18];
        const uint32_t count = Dword(data, length, 22);
        Log().TextOut(LOG_FN_DEV, "Number of Properties = %d", static_cast<int>(count));
        if (errorCode != nullptr)
            *errorCode = code;
        if (secondCode != nullptr)
            *secondCode = code2;
        if (response != nullptr) {
            const uint32_t taken = std::min({count, (length - 26) / 12u, FtmPropertyList::kCapacity});
            std::memcpy(response->entries, data + 26, 12u * taken);
            response->count = taken;
        }
    }
    delete[] data;
    Log().TextOut(LOG_RET, "FTM_VORNA_ENUM_CYCLE_TEST_SUBSYS128(), iFTM_Error_Code=%d ; specific_err_code=%d", static_cast<int>(code),
                  static_cast<int>(code2));
    Log().TextOut(LOG_FN_DEV, "%s", stars.c_str());
    return ok;
}
