#include "phone/SUITE_PhoneHandleManager.h"

#include <cstdlib>

#include "base/CApplicationException.h"
#include "base/SuiteEnvironment.h"
#include "logging/streams/CUIManagerV1_0.h"
#include "phone/CSUITE_PhoneHandleManager_Listener.h"
#include "phone/CSUITE_TRUX_LibLogListener.h"
#include "phonelib/diag/DlixApi.h"
#include "phonelib/handles/CTRUX_HandleManager.h"
#include "platform/Clock.h"
#include "repository/IGlobalRepository.h"

namespace SUITE_PhoneHandleManager {

namespace detail_SUITE_PhoneHandleManager {

bool g_settingsPending = true;

constexpr char kSource[] = "Drivers\\Phone\\PhoneAPI\\SUITE_PhoneHandleManager";
constexpr char kDefaultTransportDll[] = "TRUX_UserDefinedTransport.DLL";

[[noreturn]] void Fail(const std::string& text, const std::string& file = "", int line = -1)
{
    throw CApplicationException("GENERAL_EXCEPTION", text, file, line, "");
}

std::string TransportDllPath(IGlobalRepository& repository)
{
    return repository.GetString("TRUXUserDefinedTransportDLLPath", kDefaultTransportDll);
}

// Detection when no port is known: the library's own first choice, then the
// listed ports (at most two, last to first), sleeping only after an empty list.
DLIX_HANDLE Detect(uint32_t timeoutMs, bool useOperatingMode)
{
    int tries = static_cast<int>(timeoutMs / 1000);
    if (tries <= 2)
        tries = 2;
    DLIX_HANDLE handle = CTRUX_HandleManager::GetHandle(kAutoDetectPort, 1000);
    while (handle == nullptr) {
        if (--tries <= 0)
            return nullptr;
        uint16_t ports[2] = {0, 0};
        uint16_t count = 2;
        DLIX_GetAvailablePhonesPortList(&count, ports, 0, nullptr);
        if (count == 0) {
            platform::SleepMs(1000);
            continue;
        }
        if (count > 2)
            count = 2;
        for (int i = count - 1; i >= 0 && handle == nullptr; --i) {
            handle = CTRUX_HandleManager::GetHandle(ports[i], 1000);
            if (handle != nullptr && useOperatingMode) {
                uint32_t mode = 0;
                if (!DLIX_GetPhoneOperatingMode(handle, &mode) || mode > 10)
                    handle = nullptr;  // not closed: the library keeps it
            }
        }
    }
    return handle;
}

}  // namespace detail_SUITE_PhoneHandleManager

void ApplyLibrarySettings()
{
    using namespace detail_SUITE_PhoneHandleManager;
    if (!g_settingsPending)
        return;
    IGlobalRepository& repository = *GetGlobalRepository();
    const long mode = repository.GetInt("TRUXLibraryMode", 1);
    CTRUX_HandleManager::SetConnectionMode(static_cast<int32_t>(mode));
    if (mode == 4)
        CTRUX_HandleManager::SetSivoDebugLogLevel(static_cast<int32_t>(repository.GetInt("TRUXSIVODebugLogLevel", 0)));
    CTRUX_HandleManager::SetUserDefinedTransportDLLPath(TransportDllPath(repository));
    const std::string resource = repository.GetString("TRUXUserDefinedResourceID", "COM1");
    if (repository.GetInt("Multi_DUT_Index", 0) != 0) {
        const std::string atStart = suite_environment::Get("COMPORT_AT_START");
        if (!atStart.empty())
            repository.SetInt("TRUX_COM_PORT", std::atoi(atStart.c_str()), 3);
    }
    uint16_t port = kAutoDetectPort;
    if (repository.HasKey("TRUX_COM_PORT")) {
        port = static_cast<uint16_t>(repository.GetInt("TRUX_COM_PORT"));
        GetUIManager()->WriteDebug("COM Port = " + std::to_string(port), true);
    } else {
        GetUIManager()->WriteDebug("COM Port = Auto Detect", true);
    }
    CTRUX_HandleManager::SetDefaultComPort(port);
    CTRUX_HandleManager::SetUserDefinedResourceID(resource);
    GetPhoneLibraryLogListener();
    ApplyPhoneLibraryTargetType();
    g_settingsPending = false;
}

void ResetLibrarySettings()
{
    detail_SUITE_PhoneHandleManager::g_settingsPending = true;
}

uint16_t ResolveComPort(uint16_t comPort, int technology)
{
    const ActivePhoneMap& phones = GetActivePhoneMap();
    if (phones.empty() || comPort != kAutoDetectPort)
        return comPort;
    if (GetStoredMultiPhoneAccessMethod() == 1 && technology != -1) {
        for (const auto& entry : phones)
            if (entry.second.technologies.count(technology) != 0)
                return entry.second.comPort;
    }
    auto active = phones.find(GetStoredActivePhoneIndex());
    if (active != phones.end())
        return active->second.comPort;
    return comPort;
}

DLIX_HANDLE GetPhoneHandle(uint16_t comPort, uint32_t timeoutMs, int technology)
{
    using namespace detail_SUITE_PhoneHandleManager;
    GetPhoneHandleManagerListener();
    ApplyLibrarySettings();
    IGlobalRepository& repository = *GetGlobalRepository();
    uint16_t port = ResolveComPort(comPort, technology);
    if (repository.HasKey("TRUX_COM_PORT"))
        port = static_cast<uint16_t>(repository.GetInt("TRUX_COM_PORT"));
    const bool useOperatingMode = repository.GetBool("UseGetOperationModeTodetectPhone", false);
    DLIX_HANDLE handle = port != kAutoDetectPort ? CTRUX_HandleManager::GetHandle(port, timeoutMs)
                                                 : Detect(timeoutMs, useOperatingMode);
    if (handle != nullptr && TransportDllPath(repository) == kSlowUserTransportPath)
        DLIX_ConfigureTimeOut(handle, 0, 15000);
    return handle;
}

void GetAllPhoneHandles(std::vector<DLIX_HANDLE>& handles)
{
    handles.clear();
    const ActivePhoneMap phones = GetActivePhoneMap();
    if (phones.empty()) {
        if (DLIX_HANDLE h = GetPhoneHandle(kAutoDetectPort, 30000, -1))
            handles.push_back(h);
        return;
    }
    for (const auto& entry : phones)
        if (DLIX_HANDLE h = GetPhoneHandle(entry.second.comPort, 30000, -1))
            handles.push_back(h);
}

void AddActivePhone(int phoneIndex, const ActivePhoneRecord& record)
{
    using namespace detail_SUITE_PhoneHandleManager;
    if (record.comPort == kAutoDetectPort)
        Fail(" multiphone struct cannot have comport DLIX_COM_AUTO_DETECT");
    if (record.hwIds.size() != 1)
        Fail(" multiphone struct must have 1 HWID");
    GetActivePhoneMap()[static_cast<uint32_t>(phoneIndex)] = record;
    SetActivePhoneIndex(phoneIndex);
}

void SetActivePhoneIndex(int phoneIndex)
{
    using namespace detail_SUITE_PhoneHandleManager;
    if (GetActivePhoneMap().count(static_cast<uint32_t>(phoneIndex)) == 0)
        Fail(" - phone index does not exist.", kSource, 383);
    StoreActivePhoneIndex(static_cast<uint32_t>(phoneIndex));
}

ActivePhoneRecord GetActivePhoneRecord()
{
    using namespace detail_SUITE_PhoneHandleManager;
    const ActivePhoneMap& phones = GetActivePhoneMap();
    auto it = phones.find(GetStoredActivePhoneIndex());
    if (it == phones.end())
        Fail(" - phone index does not exist.", kSource, 414);
    return it->second;
}

int GetActivePhoneIndex()
{
    return static_cast<int>(GetStoredActivePhoneIndex());
}

void SetMultiPhoneAccessMethod(int method)
{
    using namespace detail_SUITE_PhoneHandleManager;
    if (method != 0 && method != 1)
        Fail(" multi phone future access method " + std::to_string(method) + " is not supported.");
    StoreMultiPhoneAccessMethod(method);
}

int GetMultiPhoneAccessMethod()
{
    return GetStoredMultiPhoneAccessMethod();
}

void ClearActivePhones()
{
    GetActivePhoneMap().clear();
    StoreActivePhoneIndex(0);
}

namespace detail_SUITE_PhoneHandleManager {
phone_seam::PhoneHandle ProvideHandle(uint16_t port, uint32_t timeoutMs, int32_t technology)
{
    return GetPhoneHandle(port, timeoutMs, technology);
}
}  // namespace detail_SUITE_PhoneHandleManager

bool InstallAsPhoneHandleProvider()
{
    phone_seam::SetPhoneHandleProvider(&detail_SUITE_PhoneHandleManager::ProvideHandle);
    return true;
}

}  // namespace SUITE_PhoneHandleManager
