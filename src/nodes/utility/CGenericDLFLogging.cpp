#include "nodes/utility/CGenericDLFLogging.h"

#include <cstdlib>
#include <ctime>

#include "base/CApplicationException.h"
#include "logging/streams/CUIManagerV1_0.h"
#include "nodes/utility/DelimitedLists.h"
#include "nodes/utility/UtilityNodeFactories.h"
#include "phonelib/diag/DlixApi.h"
#include "repository/IGlobalRepository.h"


namespace detail_CGenericDLFLogging {

std::string Hex(uint32_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%x", value);
    return text;
}

// Takes the codes of the first remaining code's equipment id out of the
// list, in list order.
std::vector<uint16_t> TakeFirstEquipment(std::vector<uint16_t>& codes, uint8_t& equipmentId)
{
    equipmentId = CGenericDLFLogging::LogCodeEquipmentId(codes.front());
    std::vector<uint16_t> taken, rest;
    for (uint16_t code : codes)
        (CGenericDLFLogging::LogCodeEquipmentId(code) == equipmentId ? taken : rest).push_back(code);
    codes.swap(rest);
    return taken;
}

} // namespace detail_CGenericDLFLogging

CGenericDLFLogging::CGenericDLFLogging() : m_ui(GetUIManager()) {}

uint8_t CGenericDLFLogging::LogCodeEquipmentId(uint32_t code)
{
    return static_cast<uint8_t>(((code >> 20) << 8) | ((code >> 12) & 0xF));
}

std::vector<uint16_t> CGenericDLFLogging::ParseLogCodes(const std::string& text)
{
    std::vector<std::string> items;
    ParseNumberList(text, items, true);
    std::vector<uint16_t> codes;
    for (const std::string& item : items)
        codes.push_back(static_cast<uint16_t>(std::strtol(item.c_str(), nullptr, 0)));
    return codes;
}

std::string CGenericDLFLogging::ComposeFileName(int hour, int minute, int second, const std::string& uutId)
{
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%02dh%02dm%02ds", hour, minute, second);
    return std::string("C:\\Zentrova\\KIVRA\\Temp\\") + "DLFLog_" + stamp + (uutId.empty() ? "" : "_" + uutId) + ".dlf";
}

bool CGenericDLFLogging::Run()
{
    using namespace detail_CGenericDLFLogging;
    bool result = true;
    std::string error;
    phone_seam::IPhoneServices& phone = phone_seam::GetPhoneServices();
    DLIX_HANDLE handle = phone.GetPhoneHandle(0xFFFF, 30000, -1);

    std::vector<uint16_t> codes = ParseLogCodes(m_logPackets);
    std::vector<uint16_t> events, messages;
    ParseDelimitedListToUShortVector(m_events, events, true);
    ParseDelimitedListToUShortVector(m_debugMessages, messages, true);
    const bool start = m_startOrStop == 1;

    if (!events.empty())
        DLIX_DIAG_SetEventMaskBits(handle, events.data(), static_cast<uint8_t>(events.size()), start ? 1 : 0);

    if (start) {
        for (size_t i = 0; i + 1 < messages.size(); i += 2)
            DLIX_DIAG_SetMessageFilter(handle, messages[i], messages[i + 1]);
        try {
            while (!codes.empty()) {
                uint8_t id = 0;
                const std::vector<uint16_t> group = TakeFirstEquipment(codes, id);
                std::string text = "equipID ( " + Hex(id) + " )\nlog_codes = ";
                for (size_t i = 0; i < group.size(); ++i)
                    text += (i ? "," : "") + Hex(group[i]);
                m_ui->WriteDebug(text, true);
                DLIX_DIAG_AddExtendedLogCodes(handle, id, group.data(), static_cast<uint16_t>(group.size()));
            }
            const std::time_t now = std::time(nullptr);
            std::tm local{};
            localtime_r(&now, &local);
            const std::string uutId = m_globalRepository->GetString("cpinfo_uutid0", "");
            const std::string file = ComposeFileName(local.tm_hour, local.tm_min, local.tm_sec, uutId);
            DLIX_DIAG_SetPhoneLoggingState(handle, 1);
            DLIX_DIAG_EventReportControl(handle, 1);
            if (!phone.StartDLF_Logging(handle, file, m_usePcTime != 0))
                throw CApplicationException("GENERAL_EXCEPTION", "File Could Not be Created", "", -1, "");
        } catch (CApplicationException& e) {
            error = e.GetName() + " " + e.GetMessageText();
            result = false;
        }
        try {
            UseRepositoryDataSetCollection("GenericDLFLogging - Start", result, error);
        } catch (CApplicationException&) {
        }
    } else {
        DLIX_DIAG_SetAllMessageFilter(handle, 0);
        phone.StopDLF_Logging(handle);
        DLIX_DIAG_SetPhoneLoggingState(handle, 0);
        DLIX_DIAG_EventReportControl(handle, 0);
        DLIX_DIAG_SetEntireEventMaskState(handle, 0);
        try {
            while (!codes.empty()) {
                uint8_t id = 0;
                TakeFirstEquipment(codes, id);
                DLIX_DIAG_ClearAllLogCodes(handle, id);
            }
        } catch (CApplicationException& e) {
            error = e.GetName() + " " + e.GetMessageText();
            result = false;
        }
        try {
            UseRepositoryDataSetCollection("GenericDLFLogging - Stop", result, error);
        } catch (CApplicationException&) {
        }
    }
    return result;
}

void DeclareDEVud_DLFLogging(VOVIRE_CTestClassInfo& c)
{
    using N = CGenericDLFLogging;
    DeclareCommonTestParameters(c, false);
    c.DeclareStringParameterWithLimits("List of Log Packets", 4, 4, &N::m_logPackets, "0x5082,0x5260", 1, "NONE", nullptr,
                                       "", nullptr, "", "", 0, "");
    c.DeclareStringParameterWithLimits("List of Events", 4, 4, &N::m_events, "", 1, "NONE", nullptr, "", nullptr, "", "",
                                       0, "");
    c.DeclareIntegerParameter("Start or Stop?", 0, 4, &N::m_startOrStop, 1, 1, "", "1=Start, 0=Stop", 256,
                              "1 Start;0 Stop");
    c.DeclareIntegerParameter("Use PC Time?", 0, 4, &N::m_usePcTime, 1, 1, "", "0=Phone Time, 1=PC Time", 256,
                              "0 Phone_Time;1 PC_Time");
    c.DeclareStringParameter("List of Debug Messages", 4, 4, &N::m_debugMessages, "", 1, "",
                             "In the format of <SUBSYSTEM>,<REAL_TIME_MASK>,...  for example 0,255 starts subsystem 0 "
                             "with a realtime mask of 255",
                             0, "");
}

VOVIRE_CTest* CreateDEVud_DLFLogging()
{
    return new DEVud_DLFLogging();
}
