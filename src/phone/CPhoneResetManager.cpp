#include "phone/CPhoneResetManager.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "base/CApplicationException.h"
#include "base/CDataSetCollection.h"
#include "base/IDataSet.h"
#include "base/ParamKey.h"
#include "core/nodebase/ActivePhones.h"
#include "core/nodebase/CCallBackManager.h"
#include "logging/streams/CUIManagerV1_0.h"
#include "phone/SUITE_PhoneHandleManager.h"
#include "phone/TestEnvironmentAccess.h"
#include "phonelib/band/CBandHelper.h"
#include "phonelib/diag/DlixApi.h"
#include "platform/Clock.h"
#include "platform/PathMap.h"
#include "platform/Process.h"
#include "repository/IGlobalRepository.h"

namespace detail_CPhoneResetManager {

constexpr char kSource[] = "CommonComponents\\Managers\\PhoneResetManager";
constexpr uint16_t kAuto = SUITE_PhoneHandleManager::kAutoDetectPort;
// How long the post-crash-dump command may run before it is ended.
constexpr int kPostCrashDumpCommandTimeoutMs = 600000;

IPhoneSupportServerEvents g_noServer;
IPhoneSupportServerEvents* g_server = nullptr;

IPhoneSupportServerEvents& Server()
{
    return g_server ? *g_server : g_noServer;
}

void Debug(const std::string& text, bool lineEnd = true)
{
    GetUIManager()->WriteDebug(text, lineEnd);
}

void Error(const std::string& text)
{
    GetUIManager()->WriteError(text, true);
}

void Broadcast(int event)
{
    GetCallBackManager()->BroadcastNotify(event);
}

std::string Fixed2(double value)
{
    std::ostringstream s;
    s.setf(std::ios::fixed);
    s.precision(2);
    s << value;
    return s.str();
}

std::string DefaultFormat(double value)
{
    std::ostringstream s;
    s << value;
    return s.str();
}

std::string PhoneText(int technology)
{
    return CBandHelper::TechnologyToString(technology);
}

}  // namespace detail_CPhoneResetManager

bool IPhoneSupportServerEvents::DetectKalaheMode(DLIX_HANDLE)
{
    return false;
}

bool IPhoneSupportServerEvents::GetLastServerEvent(DLIX_HANDLE, int& event)
{
    event = 0;
    return false;
}

bool IPhoneSupportServerEvents::DefineEventTrigger(DLIX_HANDLE, int)
{
    return false;
}

bool IPhoneSupportServerEvents::WaitForEventTrigger(DLIX_HANDLE, int, int& status)
{
    status = 0;
    return false;
}

void SetPhoneSupportServerEvents(IPhoneSupportServerEvents* events)
{
    detail_CPhoneResetManager::g_server = events;
}

CPhoneResetManager& CPhoneResetManager::Instance()
{
    static CPhoneResetManager manager;
    return manager;
}

void CPhoneResetManager::RefreshSettings()
{
    IGlobalRepository& repository = *GetGlobalRepository();
    config_.LoadFromRepository();
    uutId_ = repository.GetString("UUTID", "UUTID_UNKNOWN");
    serialCommPresent_ = repository.GetBool("Serial Comm Present", true);
    resetDisallowed_ = repository.GetBool("Common_DisallowResetMobile", false);
}

void CPhoneResetManager::CheckTotalTime()
{
    IGlobalRepository& repository = *GetGlobalRepository();
    if (!repository.HasKey("SingleNodeTestStartTimeTick"))
        return;
    const uint32_t start = static_cast<uint32_t>(repository.GetInt("SingleNodeTestStartTimeTick"));
    const uint32_t elapsed = platform::GetTickCount() - start;
    if (static_cast<int64_t>(elapsed) > static_cast<int64_t>(config_.singleNodeTestTotalTimeMs)) {
        GetUIManager()->WriteAll(
            "Total time runs out. Need increase this setting value at CheckPhoneCommAndPhoneMode node.", true);
        throw CApplicationException("GENERAL_TEST_CASE_TIMEOUT", "Total time runs out",
                                    detail_CPhoneResetManager::kSource, 1265, "");
    }
}

DLIX_HANDLE CPhoneResetManager::CheckPhoneCommunication(uint16_t comPort, uint32_t waitMs, bool verbose, int technology)
{
    using namespace detail_CPhoneResetManager;
    RefreshSettings();
    if (verbose)
        Debug("Checking Communication with Phone ....");
    if (waitMs == 0)
        waitMs = static_cast<uint32_t>(config_.comPortWaitMs);
    const uint32_t start = platform::GetTickCount();
    bool timedOut = false;
    int attempts = 0;
    bool ok = false;
    DLIX_HANDLE handle = nullptr;

    // After every attempt: progress dots, the time guards; true to stop.
    auto progress = [&]() {
        if (verbose) {
            Debug(".", false);
            if (++attempts % 20 == 0)
                Debug("");
        }
        const uint32_t elapsed = platform::GetTickCount() - start;
        CheckTotalTime();
        if (elapsed > waitMs)
            timedOut = true;
        else if (elapsed > 6000 && !ok)
            GetUIManager()->ThrowIfStopped();
        return ok || timedOut;
    };

    const ActivePhoneMap& phones = GetActivePhoneMap();
    if (comPort == kAuto && !phones.empty() && config_.multiPhoneCheckAllExpected != 0) {
        if (verbose)
            Debug("MultiPhone detected, checking multiple phones communication.");
        const bool requireAll = config_.multiPhoneRequireAllActive != 0;
        do {
            if (requireAll) {
                bool all = true;
                const ActivePhoneMap snapshot = phones;
                for (const auto& entry : snapshot)
                    all = SUITE_PhoneHandleManager::GetPhoneHandle(entry.second.comPort, 1000, -1) != nullptr && all;
                handle = SUITE_PhoneHandleManager::GetPhoneHandle(kAuto, 1000, technology);
                ok = all;
            } else {
                handle = SUITE_PhoneHandleManager::GetPhoneHandle(kAuto, 1000, technology);
                ok = handle != nullptr;
            }
        } while (!progress());
        if (timedOut && !ok) {
            const bool byIndex = SUITE_PhoneHandleManager::GetMultiPhoneAccessMethod() != 1 || technology == -1;
            const std::string index = std::to_string(SUITE_PhoneHandleManager::GetActivePhoneIndex());
            if (handle != nullptr) {
                Debug("Not all active phones are active. ");
                Debug(byIndex ? "Current phone index " + index + " is active."
                              : "Requested phone for technology " + PhoneText(technology) + " is active");
                if (requireAll) {
                    handle = nullptr;
                    Debug("Blocking access to the requested phone because not all phones are active. \n"
                          "If you wish to ignore other phones' state, please change "
                          "\"Require Other Phones Active\" to false in Check Phone Communication or "
                          "SUITEGlobalConfiguration nodes.");
                }
            } else {
                Debug(byIndex ? "Current phone index " + index + " is not active."
                              : "Requested phone for technology " + PhoneText(technology) + " is not active.");
            }
        }
    } else {
        if (verbose)
            Debug("Checking single phone communication.");
        do {
            handle = SUITE_PhoneHandleManager::GetPhoneHandle(comPort, 1000, -1);
            ok = handle != nullptr;
        } while (!progress());
    }

    if (handle != nullptr && queuedResetTick_ != 0) {
        const uint32_t age = (platform::GetTickCount() - queuedResetTick_) / 1000;
        Debug("Detected a queued Reset Mobile event(occurred " + std::to_string(age) +
              " seconds ago), broadcasting now....");
        queuedResetTick_ = 0;
        Broadcast(0);
        Debug("Cleared queued Reset Mobile event(complete delayed broadcasting)");
    }
    if (verbose)
        Debug("");
    return handle;
}

bool CPhoneResetManager::IsSerialCommPresent(bool checkNow, int technology)
{
    RefreshSettings();
    if (serialCommPresent_ && checkNow && CheckPhoneCommunication(detail_CPhoneResetManager::kAuto, 5000, false, technology) == nullptr)
        throw CApplicationException("GENERAL_NO_PHONE_CONNECTED",
                                    "CPhoneResetManager::IsSerialCommPresent -  Lost communication with phone.",
                                    detail_CPhoneResetManager::kSource, 875, "");
    return serialCommPresent_;
}

DLIX_HANDLE CPhoneResetManager::GetActivePhonehandle(int technology)
{
    using namespace detail_CPhoneResetManager;
    if (!IsSerialCommPresent(true, technology))
        throw CApplicationException("GENERAL_NO_PHONE_CONNECTED",
                                    "CPhoneResetManager::GetActivePhonehandle -  Serial communication is disabled, "
                                    "cannot continue.",
                                    kSource, 976, "");
    DLIX_HANDLE handle = CheckPhoneCommunication(kAuto, 1000, false, technology);
    if (handle == nullptr)
        throw CApplicationException("GENERAL_NO_PHONE_CONNECTED",
                                    "CPhoneResetManager::GetActivePhonehandle -  Lost serial communication with phone, "
                                    "cannot continue.",
                                    kSource, 984, "");
    return handle;
}

bool CPhoneResetManager::ResetMobile(uint32_t purposeMask, uint32_t waitMs, bool checkCommunication, int method,
                                     int technology)
{
    using namespace detail_CPhoneResetManager;
    RefreshSettings();
    GetUIManager()->ThrowIfStopped();
    if (resetDisallowed_) {
        if ((purposeMask & kResetPurposeRefreshNV) != 0)
            Debug("Allow reset mobile because Phone Reset Purse is Refresh NV");
        else if ((purposeMask & kResetPurposeForceRegistration) != 0)
            Debug("Allow reset mobile because Phone Reset Purse is Force Registration");
        else
            throw CApplicationException("GENERAL_TEST_CASE_CANNOT_CONTINUE", " - Reset Mobile has been disabled. ", "",
                                        -1, "");
    }
    const bool soft = (method == 2 && config_.phoneResetMethod != 0) || method == 1;
    if (checkCommunication && queuedResetTick_ != 0) {
        queuedResetTick_ = 0;
        Debug("Cleared queued Reset Mobile event(a new reset is being performed)");
    }

    bool result = true;
    bool failed = false;
    CApplicationException caught("", "", "", -1, "");
    try {
        Broadcast(7);
        WaitForCrashDumps();
        ApplyPowerUpVoltage();
        SyncEfsAllPhones();
        if (soft && !checkCommunication)
            throw CApplicationException("GENERAL_EXCEPTION",
                                        "Diag phone communication was disabled, but reset mobile requested a soft reset",
                                        kSource, 397, "");
        if (soft && (purposeMask & kResetPurposeLostDiag) != 0) {
            Error("CPhoneResetManager::ResetMobile - Did not use Soft Reset method because the reset purpose "
                  "indicated Lost Diag. Force to use Power On/Off now.");
            TogglePowerSupply();
        } else if (soft) {
            if (!SoftReset(technology)) {
                Error("CPhoneResetManager::ResetMobile - Cannot use Soft Reset method because a serial communication "
                      "with phone cannot be estabilished.  Force to use Power On/Off now.");
                TogglePowerSupply();
            }
        } else {
            TogglePowerSupply();
        }
        if (checkCommunication) {
            if (CheckPhoneCommunication(kAuto, waitMs, true, technology) != nullptr) {
                SendKeyPress(technology);
                Broadcast(0);
            } else {
                queuedResetTick_ = platform::GetTickCount();
                if (queuedResetTick_ == 0)
                    queuedResetTick_ = 1;  // 0 means "none queued"
                Debug("Queued the Reset Mobile event(failure on comport connection)");
                result = false;
            }
        }
    } catch (const CApplicationException& e) {
        caught = e;
        failed = true;
    }
    RestoreVoltage();
    UpdateResetCountMap(purposeMask);
    if (failed)
        throw CApplicationException(caught);
    return result;
}

void CPhoneResetManager::TogglePowerSupply()
{
    using namespace detail_CPhoneResetManager;
    RefreshSettings();
    IPhonePowerSupplyControl& supply = GetPhonePowerSupplyControl();
    Debug("Toggling power supply");
    supply.SetPowerSupplyOutput(false);
    Debug("Sleeping " + std::to_string(config_.toggleDelay) + " ms (toggle delay)");
    platform::SleepMs(config_.toggleDelay);
    Broadcast(6);
    supply.SetPowerSupplyOutput(true);
    Debug("Sleeping " + std::to_string(config_.powerUpDelay) + " ms (power up delay)");
    platform::SleepMs(config_.powerUpDelay);
}

bool CPhoneResetManager::SoftReset(int technology)
{
    using namespace detail_CPhoneResetManager;
    RefreshSettings();
    DLIX_HANDLE handle = CheckPhoneCommunication(kAuto, 30000, true, technology);
    if (handle == nullptr) {
        Debug("Skipping to perform soft reset because a phone connection cannot be established within 30000 ms");
        return false;
    }
    Debug("Performing Soft Reset");
    DLIX_DIAG_CONTROL_F(handle, 1);  // MODE_OFFLINE_D_F
    DLIX_DIAG_CONTROL_F(handle, 2);  // MODE_RESET_F
    for (int check = 1; DLIX_IsPhoneConnected(handle) && check < 300; ++check)
        platform::SleepMs(100);
    return true;
}

void CPhoneResetManager::SendKeyPress(int technology)
{
    using namespace detail_CPhoneResetManager;
    RefreshSettings();
    if (config_.keyPressRequired == 0 || !serialCommPresent_)
        return;
    DLIX_HANDLE handle = CheckPhoneCommunication(kAuto, 5000, false, technology);
    if (handle == nullptr) {
        Debug("Skipping to send key press since no phone is connected.");
        return;
    }
    const int count = config_.keyPressCount;
    for (int n = 1; n <= count; ++n) {
        Debug("Sending the Key Press Attempt # " + std::to_string(n) + " of " + std::to_string(count) +
              "\nSleeping " + std::to_string(config_.keyPressDelay) + " ms before sending key press");
        platform::SleepMs(config_.keyPressDelay);
        Debug("Sending the key press: " + std::to_string(config_.keyPressId));
        DLIX_DIAG_HS_KEY_F(handle, config_.keyPressId, 0);
        if (config_.keyPressDelayAfter > 0) {
            Debug("Sleeping " + std::to_string(config_.keyPressDelayAfter) + " ms after sending Key Press ");
            platform::SleepMs(config_.keyPressDelayAfter);
        }
    }
}

void CPhoneResetManager::SyncEfsAllPhones()
{
    RefreshSettings();
    const ActivePhoneMap phones = GetActivePhoneMap();
    if (phones.empty()) {
        SyncEfs(SUITE_PhoneHandleManager::GetPhoneHandle(detail_CPhoneResetManager::kAuto, 1000, -1));
        return;
    }
    for (const auto& entry : phones)
        SyncEfs(SUITE_PhoneHandleManager::GetPhoneHandle(entry.second.comPort, 1000, -1));
}

void CPhoneResetManager::SyncEfs(DLIX_HANDLE handle)
{
    using namespace detail_CPhoneResetManager;
    RefreshSettings();
    if (handle == nullptr) {
        Debug("Did not perform EFS sync since no phone is connected.");
        return;
    }
    IGlobalRepository& repository = *GetGlobalRepository();
    auto sync = [&]() {
        uint8_t status = 0;
        return DLIX_EFS2_SyncWithWait(handle, "/", 10000, &status) != 0;
    };
    if (repository.HasKey("IsEfsSyncSupported")) {
        if (!repository.GetBool("IsEfsSyncSupported"))
            return;
        if (sync()) {
            Debug("EFS Sync Succeeded(Auto sync)");
        } else {
            Debug("EFS Sync Failed(Auto sync)");
            Error("EFS Sync Failed(target might support EFS sync but failed in this attempt)");
        }
        return;
    }
    const bool supported = sync();
    repository.SetBool("IsEfsSyncSupported", supported, 2);
    Debug(supported ? "EFS Sync Succeeded. Auto sync will be issued before all future phone reset."
                    : "EFS Sync Failed. Target might not support it. Ignore efs sync in future mobile reset.");
}

void CPhoneResetManager::ApplyPowerUpVoltage()
{
    using namespace detail_CPhoneResetManager;
    RefreshSettings();
    if (config_.useDifferentPowerUpVoltage == 0 || !GetGlobalRepository()->HasKey("VoltageSet"))
        return;
    Debug("SUITE Global Configuration indicates to use a different power up voltage of " +
          DefaultFormat(config_.powerUpVoltage) + " V.");
    Debug("Setting Power Supply to " + Fixed2(config_.powerUpVoltage) + " V (Power Up Voltage)");
    GetPhonePowerSupplyControl().SetPowerSupplyVoltage(config_.powerUpVoltage);
}

void CPhoneResetManager::RestoreVoltage()
{
    using namespace detail_CPhoneResetManager;
    RefreshSettings();
    IGlobalRepository& repository = *GetGlobalRepository();
    if (config_.useDifferentPowerUpVoltage == 0 || !repository.HasKey("VoltageSet"))
        return;
    const double volts = repository.GetDouble("VoltageSet");
    Debug("Setting Power Supply to " + Fixed2(volts) + " V");
    GetPhonePowerSupplyControl().SetPowerSupplyVoltage(volts);
}

void CPhoneResetManager::WaitForServerEvent(DLIX_HANDLE handle, int event, int timeoutMs)
{
    using namespace detail_CPhoneResetManager;
    const int64_t start = platform::NowMs();
    int status = 0;
    Server().DefineEventTrigger(handle, event);
    Server().WaitForEventTrigger(handle, timeoutMs, status);
    Debug("Event Trigger Time: " + std::to_string(platform::NowMs() - start) + "ms Wait Status= " +
          std::to_string(status));
}

void CPhoneResetManager::RunPostCrashDumpCommand(const std::string& command)
{
    using namespace detail_CPhoneResetManager;
    if (command.empty())
        return;
    // The named file runs as a program of its own, never through a shell.
    const platform::ProcessResult r = platform::RunProcess({platform::MapPath(command).string()},
                                                           kPostCrashDumpCommandTimeoutMs);
    if (!r.started)
        Error("PostCrashDump_Command could not be started: " + r.error);
    else if (r.timedOut)
        Error("PostCrashDump_Command did not end within " + std::to_string(kPostCrashDumpCommandTimeoutMs) +
              " ms and was ended");
    else
        Debug("PostCrashDump_Command exit status: " + std::to_string(r.exitCode));
}

void CPhoneResetManager::WaitForCrashDumps()
{
    using namespace detail_CPhoneResetManager;
    std::vector<DLIX_HANDLE> current;
    SUITE_PhoneHandleManager::GetAllPhoneHandles(current);
    std::sort(current.begin(), current.end());
    IGlobalRepository& repository = *GetGlobalRepository();
    if (!repository.HasKey("PHONE_HANDLE_AT_START")) {
        Error("Warning: The phone wasn't found on the COM port, and there's no known handle to the COM port. "
              "Proceeding with reset.");
        return;
    }
    std::vector<DLIX_HANDLE> start;
    repository.GetItem("PHONE_HANDLE_AT_START", start);
    std::sort(start.begin(), start.end());
    if (std::includes(current.begin(), current.end(), start.begin(), start.end()))
        return;

    const int startTimeout = static_cast<int>(repository.GetInt("CrashDumpStart_Timeout", 120000));
    const int doneTimeout = static_cast<int>(repository.GetInt("CrashDumpDone_Timeout", 300000));
    const int postWait = static_cast<int>(repository.GetInt("PostCrashDump_Wait", 0));
    std::string command = repository.GetString("PostCrashDump_Command", "");
    if (!command.empty() && !std::ifstream(platform::MapPath(command)).good())
        command.clear();

    auto finish = [&]() {
        if (postWait != 0)
            platform::SleepMs(postWait);
        RunPostCrashDumpCommand(command);
    };
    for (DLIX_HANDLE handle : start) {
        if (!Server().DetectKalaheMode(handle))
            continue;
        int event = 0;
        Server().GetLastServerEvent(handle, event);
        if (event != 19 && event != 20) {
            Debug("Waiting for crash dumps to start...");
            WaitForServerEvent(handle, 19, startTimeout);
        }
        Debug("Waiting for crash dumps to finish...");
        WaitForServerEvent(handle, 21, doneTimeout);
        finish();
        return;
    }
    for (DLIX_HANDLE handle : start) {
        int event = 0;
        Server().GetLastServerEvent(handle, event);
        if (event <= 21)
            continue;
        Debug("Waiting for crash dumps to start...");
        WaitForServerEvent(handle, 19, startTimeout);
        Debug("Waiting for crash dumps to finish...");
        WaitForServerEvent(handle, 21, doneTimeout);
        finish();
    }
}

// ---- reset counts ----

void CPhoneResetManager::UpdateResetCountMap(uint32_t purposeMask)
{
    RefreshSettings();
    CPhoneResetCountStruct& total = resetCounts_[uutId_].totalCounts;
    const bool matched = total.RecordReset(purposeMask);
    std::string text;
    total.DescribeCounts(purposeMask, text);
    detail_CPhoneResetManager::Debug(text);
    if (!matched) {
        std::ostringstream hex;
        hex << std::hex << purposeMask;
        GetUIManager()->WriteAll("CPhoneResetManager::UpdateResetCountMap - reset_purpose_bit_mask: 0x" + hex.str() +
                                     " is invalid. Phone has been reset with an UNKNOWN reason." +
                                     " Please notify your support team.",
                                 true);
    }
}

void CPhoneResetManager::ReportResetCountStatistics(CDataSetCollectionList& list, const std::string& uutIdIn)
{
    RefreshSettings();
    const std::string uutId = uutIdIn.empty() ? uutId_ : uutIdIn;
    RefPtr<CDataSetCollection> statistics(new CDataSetCollection());
    statistics->SetName("Phone Reset Count Statistics");
    RefPtr<CDataSetCollection> details(new CDataSetCollection());
    details->SetName("Phone Reset Count Details (TOTAL COUNT)");
    list.Add(statistics);
    list.Add(details);

    PhoneResetCounts& counts = resetCounts_[uutId];
    counts.newCounts = counts.totalCounts.Difference(counts.baselineCounts);
    auto makeSet = [&](const char* duration, const CPhoneResetCountStruct& source) {
        RefPtr<IDataSet> set(new CGenericDataSet());
        set->SetParameter(ParamKey("UUTID"), uutId);
        set->SetParameter(ParamKey("Statistics Duration"), std::string(duration));
        source.AddCountResults(*set);
        statistics->Add(set);
        return set;
    };
    makeSet("NEW COUNT", counts.newCounts);
    RefPtr<IDataSet> total = makeSet("TOTAL COUNT", counts.totalCounts);
    counts.newCounts.ZeroCounts(0xFFFFFFFFu);
    counts.baselineCounts = counts.totalCounts;
    counts.totalCounts.AddResetDetails(*details, total->GetId());
}
