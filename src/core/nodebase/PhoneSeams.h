#pragma once
// The phone services that the node base calls, behind IPhoneServices so that
// tests replace them in one place: the phone handle comes from the phone
// access layer (which installs its handle provider; without it the default
// raises), the log codes, logging state, event report and event mask, DLF
// start/stop and the target type go to the phone library. Message watching
// uses the phone library's asynchronous dispatch directly.

#include <cstdint>
#include <string>
#include <vector>

namespace phone_seam {

using PhoneHandle = void*;

// Where the default services get a phone handle from (the phone access
// layer installs its handle manager); null restores "no phone access layer".
using PhoneHandleProvider = PhoneHandle (*)(uint16_t port, uint32_t timeoutMs, int32_t technology);
void SetPhoneHandleProvider(PhoneHandleProvider provider);

// The services of the phone library and the phone access layer that the
// node base uses.
class IPhoneServices {
public:
    virtual ~IPhoneServices() = default;
    // The phone on the port (0xFFFF: the station's configured or detected one).
    virtual PhoneHandle GetPhoneHandle(uint16_t port, int32_t timeoutMs, int32_t technology);
    virtual bool AddExtendedLogCode(PhoneHandle handle, uint8_t equipmentId, uint16_t logCode);
    virtual void ClearAllLogCodes(PhoneHandle handle, uint8_t equipmentId);
    virtual void SetPhoneLoggingState(PhoneHandle handle, bool on);
    virtual void EventReportControl(PhoneHandle handle, bool on);
    virtual void SetEntireEventMaskState(PhoneHandle handle, bool on);
    virtual bool StartDLF_Logging(PhoneHandle handle, const std::string& path, bool alwaysUsePcTime);
    virtual void StopDLF_Logging(PhoneHandle handle);
    virtual void SetLibraryTargetType(uint8_t type);
    // Closes every phone connection of the library (DLIX_CloseAllConnections).
    virtual void CloseAllConnections();
    // Restarts the text log of every open phone handle that keeps one.
    virtual void RestartAllTextLogs();
};

// The services in use: the default ones unless others were installed.
IPhoneServices& GetPhoneServices();
// Installs services (not owned); nullptr restores the default ones.
void SetPhoneServices(IPhoneServices* services);

}  // namespace phone_seam
