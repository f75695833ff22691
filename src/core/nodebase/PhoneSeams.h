#pragma once
// STAND-INS for phone-library and phone-access services that the node base
// calls but that are not built yet: the asynchronous diagnostic-message
// dispatch (dispatcher, message filter and collector), the calibration-data
// exception, closing all phone connections, the phone handle manager and its
// active-phone state. Everything sits behind IPhoneServices so that the real
// layers replace the default implementation in one place; the default opens
// no phone (GetPhoneHandle raises) and sends the log codes, logging state,
// event report and event mask, message masks, DLF start/stop and the target
// type to the phone library.

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace phone_seam {

using PhoneHandle = void*;

// One kept diagnostic debug message: its text first, then the packet id and
// tag the dispatcher stored in the listener.
struct CTRUX_Async_Message {
    std::string text;
    int32_t packetId = -1;
    uint32_t packetTag = 0xFFFF;
};

// The set of texts a collector accepts: a message passes when its text
// contains one of them.
class CTRUX_Async_MessageFilter {
public:
    void AddId(const std::string& text) { ids_.push_back(text); }
    bool Accepts(const std::string& messageText) const;
    const std::vector<std::string>& Ids() const { return ids_; }

private:
    std::vector<std::string> ids_;
};

// Keeps copies of the messages its filter passes, in arrival order, under
// its own lock.
class CTRUX_Async_MessageCollector {
public:
    CTRUX_Async_MessageCollector() = default;
    CTRUX_Async_MessageCollector(const CTRUX_Async_MessageCollector& other);
    CTRUX_Async_MessageCollector& operator=(const CTRUX_Async_MessageCollector&) = delete;

    void SetFilter(const CTRUX_Async_MessageFilter& filter);
    int32_t GetCount() const;
    // Copies the kept messages out; they stay kept.
    void CopyMessages(std::vector<CTRUX_Async_Message>& out) const;
    // A debug message from the dispatcher.
    void OnMessage(const CTRUX_Async_Message& message);

private:
    mutable std::mutex mutex_;
    CTRUX_Async_MessageFilter filter_;
    std::vector<CTRUX_Async_Message> messages_;
};

// The process-wide dispatcher of phones' asynchronous messages.
class CTRUX_Async_Dispatcher {
public:
    static CTRUX_Async_Dispatcher& Instance();
    void Register(PhoneHandle handle, CTRUX_Async_MessageCollector* listener);
    // Removes the pair when registered; otherwise nothing.
    void Unregister(PhoneHandle handle, CTRUX_Async_MessageCollector* listener);
    bool IsRegistered(PhoneHandle handle, CTRUX_Async_MessageCollector* listener) const;
    // Hands a phone's debug message to every listener registered for it.
    void DispatchDebugMessage(PhoneHandle handle, const std::string& text);

private:
    mutable std::mutex mutex_;
    std::vector<std::pair<PhoneHandle, CTRUX_Async_MessageCollector*>> listeners_;
};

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
    virtual bool SetExtendedMessageMask(PhoneHandle handle, uint16_t mask, uint16_t subsystemId);
    virtual void SetLibraryTargetType(uint8_t type);
    virtual void CloseAllConnections();
    // Restarts the text log of every open phone handle that keeps one.
    virtual void RestartAllTextLogs();
};

// The services in use: the default ones unless others were installed.
IPhoneServices& GetPhoneServices();
// Installs services (not owned); nullptr restores the default ones.
void SetPhoneServices(IPhoneServices* services);

}  // namespace phone_seam
