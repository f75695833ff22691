#pragma once
// Resets the phone under test (power cycle through the bench supply or a
// soft reset over diag), framed by the reset callbacks, a crash-dump wait,
// an EFS sync and the power-up voltage, checks that the phone answers
// afterwards, presses a key, and counts the resets per purpose and UUT.
// Process-wide; settings are read again at the start of every operation.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "phone/CPhoneResetCountStruct.h"
#include "phone/CSuiteGlobalConfigurationItem.h"
#include "phonelib/diag/DlixTypes.h"

class CDataSetCollectionList;

// What the reset manager needs of the phone support server: the boot
// download mode and the server's events around a crash dump. Installed by
// the layer that offers it; the default has no server (no phone in boot
// mode, no events).
class IPhoneSupportServerEvents {
public:
    virtual ~IPhoneSupportServerEvents() = default;
    virtual bool DetectKalaheMode(DLIX_HANDLE handle);
    virtual bool GetLastServerEvent(DLIX_HANDLE handle, int& event);
    virtual bool DefineEventTrigger(DLIX_HANDLE handle, int event);
    virtual bool WaitForEventTrigger(DLIX_HANDLE handle, int timeoutMs, int& status);
};
void SetPhoneSupportServerEvents(IPhoneSupportServerEvents* events);

class CPhoneResetManager {
public:
    static CPhoneResetManager& Instance();
    virtual ~CPhoneResetManager() = default;

    // method 0 power cycle, 1 soft reset, 2 the configured method, other
    // power cycle; waitMs 0: "COMPortWait_ms"; technology -1: none. True
    // when the phone answered afterwards (always without the check).
    bool ResetMobile(uint32_t purposeMask, uint32_t waitMs, bool checkCommunication, int method, int technology);
    DLIX_HANDLE CheckPhoneCommunication(uint16_t comPort, uint32_t waitMs, bool verbose, int technology);
    bool IsSerialCommPresent(bool checkNow, int technology);
    DLIX_HANDLE GetActivePhonehandle(int technology);

    void TogglePowerSupply();
    bool SoftReset(int technology);
    void SendKeyPress(int technology);
    void SyncEfsAllPhones();
    void ApplyPowerUpVoltage();
    void RestoreVoltage();
    void WaitForCrashDumps();

    void RefreshSettings();
    void CheckTotalTime();
    void SyncEfs(DLIX_HANDLE handle);
    void WaitForServerEvent(DLIX_HANDLE handle, int event, int timeoutMs);

    void UpdateResetCountMap(uint32_t purposeMask);
    // Statistics ("NEW COUNT", "TOTAL COUNT") and the details of the resets
    // since the last report; empty uutId: the current UUT.
    void ReportResetCountStatistics(CDataSetCollectionList& list, const std::string& uutId);
    // The end-of-run name of the same report.
    void AppendResetStatistics(CDataSetCollectionList& list, const std::string& uutId)
    {
        ReportResetCountStatistics(list, uutId);
    }

    const std::string& GetUutId() const { return uutId_; }
    PhoneResetCounts& CountsOf(const std::string& uutId) { return resetCounts_[uutId]; }
    uint32_t QueuedResetTick() const { return queuedResetTick_; }

private:
    CPhoneResetManager() = default;
    void RunPostCrashDumpCommand(const std::string& command);

    std::string uutId_ = "UUTID_UNKNOWN";
    std::map<std::string, PhoneResetCounts> resetCounts_;
    CSuiteGlobalConfigurationItem config_;
    bool serialCommPresent_ = true;
    bool resetDisallowed_ = false;
    uint32_t queuedResetTick_ = 0;
};
