#pragma once
// STAND-INS for phone-access services that the node base calls but that are
// not built yet: the calibration-data exception, the phone handle manager
// and its active-phone state. Everything sits behind IPhoneServices so that
// the real layers replace the default implementation in one place; the
// default opens no phone (GetPhoneHandle raises) and sends the log codes,
// logging state, event report and event mask, DLF start/stop and the target
// type to the phone library. Message watching uses the phone library's
// asynchronous dispatch directly.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace phone_seam {

using PhoneHandle = void*;

// The calibration data manager's exception (raised by pointer).
class TRUX_CalDataManager_Exception {
public:
    explicit TRUX_CalDataManager_Exception(const std::string& text) : text_(text.substr(0, 256)) {}
    virtual ~TRUX_CalDataManager_Exception() = default;
    virtual const char* GetErrorText() const { return text_.c_str(); }

private:
    std::string text_;
};

// A phone record of the active-phone map: its HWIDs and a second map of
// unsigned keys.
struct ActivePhoneRecord {
    std::map<uint32_t, std::string> hwids;
    std::map<uint32_t, std::string> secondary;
};
using ActivePhoneMap = std::map<uint32_t, ActivePhoneRecord>;

// The phone access layer's process-wide active-phone state.
class SUITE_PhoneHandleManager {
public:
    static uint32_t GetActivePhoneIndex();
    static int32_t GetMultiPhoneAccessMethod();
    static void SetActivePhoneIndex(uint32_t index);
    static void SetMultiPhoneAccessMethod(int32_t method);
    static ActivePhoneMap& ActivePhones();
};

// The services of the phone library and the phone access layer that the
// node base uses.
class IPhoneServices {
public:
    virtual ~IPhoneServices() = default;
    // The phone on the port (0xFFFF: the station's configured or detected one).
    virtual PhoneHandle GetPhoneHandle(uint16_t port, int32_t timeoutMs, int32_t extra);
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
