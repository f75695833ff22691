// Default phone services; see PhoneSeams.h.
#include "core/nodebase/PhoneSeams.h"

#include <atomic>
#include <filesystem>
#include <system_error>

#include "base/CApplicationException.h"
#include "phonelib/diag/DlixApi.h"
#include "phonelib/handles/CTRUX_HandleManager.h"
#include "platform/PathMap.h"

namespace phone_seam {

namespace detail_PhoneSeams {
std::atomic<PhoneHandleProvider> g_handleProvider{nullptr};
}  // namespace detail_PhoneSeams

void SetPhoneHandleProvider(PhoneHandleProvider provider) { detail_PhoneSeams::g_handleProvider = provider; }

// ---- default services ----

PhoneHandle IPhoneServices::GetPhoneHandle(uint16_t port, int32_t timeoutMs, int32_t technology) {
    if (PhoneHandleProvider provider = detail_PhoneSeams::g_handleProvider.load())
        return provider(port, static_cast<uint32_t>(timeoutMs), technology);
    throw CApplicationException("GENERAL_EXCEPTION",
                                "No phone access layer: cannot open the phone on port " + std::to_string(port), "",
                                -1, "");
}

bool IPhoneServices::AddExtendedLogCode(PhoneHandle handle, uint8_t equipmentId, uint16_t logCode) {
    return DLIX_DIAG_AddExtendedLogCode(handle, equipmentId, logCode) != 0;
}
void IPhoneServices::ClearAllLogCodes(PhoneHandle handle, uint8_t equipmentId) {
    DLIX_DIAG_ClearAllLogCodes(handle, equipmentId);
}
void IPhoneServices::SetPhoneLoggingState(PhoneHandle handle, bool on) {
    DLIX_DIAG_SetPhoneLoggingState(handle, on ? 1 : 0);
}
void IPhoneServices::EventReportControl(PhoneHandle handle, bool on) {
    DLIX_DIAG_EventReportControl(handle, on ? 1 : 0);
}
void IPhoneServices::SetEntireEventMaskState(PhoneHandle handle, bool on) {
    DLIX_DIAG_SetEntireEventMaskState(handle, on ? 1 : 0);
}

bool IPhoneServices::StartDLF_Logging(PhoneHandle handle, const std::string& path, bool alwaysUsePcTime) {
    // The node composes a Windows-style path; the file lives below its mapped folder.
    const std::filesystem::path file = platform::MapPath(path);
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    return DLIX_StartDLF_Logging(handle, file.string().c_str(), alwaysUsePcTime ? 1 : 0) != 0;
}

void IPhoneServices::StopDLF_Logging(PhoneHandle handle) { DLIX_StopDLF_Logging(handle); }
void IPhoneServices::SetLibraryTargetType(uint8_t type) { DLIX_SetTargetType(type); }
void IPhoneServices::CloseAllConnections() { DLIX_CloseAllConnections(); }
void IPhoneServices::RestartAllTextLogs() { TRUX_RestartAllLogs(); }

namespace {
IPhoneServices g_defaultServices;
IPhoneServices* g_services = nullptr;
}  // namespace

IPhoneServices& GetPhoneServices() { return g_services ? *g_services : g_defaultServices; }
void SetPhoneServices(IPhoneServices* services) { g_services = services; }

}  // namespace phone_seam
