#include "PhoneTestSupport.h"

#include <cstdlib>
#include <filesystem>

#include "base/CApplicationException.h"
#include "core/nodebase/ActivePhones.h"
#include "logging/streams/CUIManagerV1_0.h"
#include "phone/SUITE_PhoneHandleManager.h"
#include "phonelib/diag/CSerialPort.h"
#include "phonelib/handles/CTRUX_HandleManager.h"
#include "repository/IGlobalRepository.h"
#include "support/StreamsStationConfig.h"

namespace phone_test {

namespace {

class PhoneEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        char pattern[] = "/tmp/rfcal-phone-XXXXXX";
        const char* dir = mkdtemp(pattern);
        ASSERT_NE(dir, nullptr);
        root_ = dir;
        test_support::WriteStreamsStationConfig(root_);
        setenv("RFCAL_ROOT", root_.c_str(), 1);
        GetGlobalRepository();
        GetUIManager();
    }
    void TearDown() override
    {
        std::error_code ec;
        if (!root_.empty())
            std::filesystem::remove_all(root_, ec);
    }

private:
    std::string root_;
};

[[maybe_unused]] ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new PhoneEnvironment());

const char* const kLayerKeys[] = {
    "TRUXLibraryMode", "TRUXSIVODebugLogLevel", "TRUXUserDefinedTransportDLLPath", "TRUXUserDefinedResourceID",
    "Multi_DUT_Index", "TRUX_COM_PORT", "UseGetOperationModeTodetectPhone", "UUTID", "Serial Comm Present",
    "Common_DisallowResetMobile", "SingleNodeTestStartTimeTick", "IsEfsSyncSupported", "VoltageSet",
    "PHONE_HANDLE_AT_START", "CrashDumpStart_Timeout", "CrashDumpDone_Timeout", "PostCrashDump_Wait",
    "PostCrashDump_Command", "ActiveTestID", "ActiveTestID_TreeNodeName", "CommonTestEnvironmentManagerVersion",
    "PhoneResetMethod", "COMPortWait_ms", "SingleNodeTestTotalTime_ms", "EstablishSerialCommRetriesCount",
    "KeyPress Required", "KeyPress ID", "KeyPress Delay", "Phone Change Boot Mode", "KeyPress Delay After",
    "Num of Times to Send the Keypress", "PowerSupplyToggleDelay", "PowerSupplyPowerUpDelay",
    "PowerSupplyOffMethod", "PowerSupplyUseDifferentPowerUpVoltage", "PowerSupplyPowerUpVoltage",
    "MultiPhoneCheckAllExpectedActivePhones", "MultiPhoneModeOfOtherPhones", "MultiPhoneEnableAutoDetection",
    "MultiPhoneRequireAllPhonesActive", "PhoneResetCountMaxLimitGeneral", "PhoneResetCountMaxLimitLostDiag",
    "PhoneResetCountMaxLimitRefreshNV", "PhoneResetCountMaxLimitForceRegistration",
    "PhoneResetCountMaxLimitCallFailure", "PhoneResetCountMaxLimitMeasurementFailure",
    "PhoneResetCountMaxLimitRegistrationFailure", "PhoneResetCountMaxLimitUnknown",
};

} // namespace

void EmulatedPhone::Attach(uint16_t comPort)
{
    port = comPort;
    device = emulator.OpenPty();
    CSerialPort::SetDevicePath(comPort, device);
}

std::string FailureOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const CApplicationException& e) {
        return e.GetName() + ":" + e.GetMessageText();
    }
    return "no exception";
}

uint16_t NextPort()
{
    static std::atomic<uint16_t> next{5200};
    return next++;
}

void ResetPhoneLayer()
{
    DLIX_CloseAllConnections();
    if (CTRUX_HandleManager* manager = CTRUX_HandleManager::Instance())
        manager->defaultPort = 0xFFFF;  // no "last port" carried into the next test
    CSerialPort::ClearDevicePaths();
    IGlobalRepository* repository = GetGlobalRepository();
    for (const char* key : kLayerKeys)
        repository->RemoveValue(key);
    // Serial connections; the library settings are applied again.
    repository->SetInt("TRUXLibraryMode", 0, 3);
    SUITE_PhoneHandleManager::ResetLibrarySettings();
    SUITE_PhoneHandleManager::ClearActivePhones();
    SUITE_PhoneHandleManager::SetMultiPhoneAccessMethod(0);
}

void ScriptedClock::SleepMs(int64_t ms)
{
    now_ += ms;
    if (ms == sleepLength) {
        ++countedSleeps;
        if (onSleep)
            onSleep(countedSleeps);
    }
}

} // namespace phone_test
