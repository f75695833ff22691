// The phone reset manager against emulated phones and a recording power
// supply: power cycle and soft reset with the broadcasts around them, the
// voltage and count steps after a failure, the disallowed and Lost Diag
// rules, the queued "after reset" event and the check loop's progress.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "PhoneTestSupport.h"
#include "base/CApplicationException.h"
#include "core/nodebase/CCallBackManager.h"
#include "phone/CPhoneResetManager.h"
#include "phone/SUITE_PhoneHandleManager.h"
#include "phone/TestEnvironmentAccess.h"
#include "platform/PathMap.h"
#include "platform/WinFormat.h"
#include "repository/IGlobalRepository.h"

using namespace phone_test;

namespace {

// The bench supply and the reset callbacks write into one journal.
struct Journal {
    std::vector<std::string> lines;
};

class RecordingSupply : public IPhonePowerSupplyControl {
public:
    explicit RecordingSupply(Journal& j) : journal(j) { SetPhonePowerSupplyControl(this); }
    ~RecordingSupply() override { SetPhonePowerSupplyControl(nullptr); }
    void SetPowerSupplyOutput(bool on) override { journal.lines.push_back(on ? "supply on" : "supply off"); }
    void SetPowerSupplyVoltage(double volts) override
    {
        journal.lines.push_back(platform::WinFormat("supply %.2f V", volts));
    }
    Journal& journal;
};

class ResetEvents : public ICallBackListener {
public:
    explicit ResetEvents(Journal& j) : ICallBackListener("reset events", 0, 0), journal(j)
    {
        Subscribe(6, 0);
        Subscribe(7, 0);
        GetCallBackManager()->ConfigureCallBacks(this);
    }
    ~ResetEvents() override { GetCallBackManager()->RemoveListener(this); }
    void Notify(int32_t event, int32_t) override { journal.lines.push_back("event " + std::to_string(event)); }
    Journal& journal;
};

std::vector<int> ModeCommands(emu::PhoneEmulator& phone)
{
    std::vector<int> modes;
    for (const emu::Bytes& r : phone.Requests())
        if (r.size() == 3 && r[0] == 41)
            modes.push_back(r[1]);
    return modes;
}

class PhoneResetManagerTest : public PhoneLayerTest {
protected:
    void SetUp() override
    {
        PhoneLayerTest::SetUp();
        repository->SetString("CommonTestEnvironmentManagerVersion", "1.0", 3);
        repository->SetString("UUTID", "UUT-" + std::to_string(NextPort()), 3);
    }
    int Count(uint32_t purpose)
    {
        return manager.CountsOf(repository->GetString("UUTID")).totalCounts.Count(purpose);
    }

    IGlobalRepository* repository = GetGlobalRepository();
    CPhoneResetManager& manager = CPhoneResetManager::Instance();
    Journal journal;
    RecordingSupply supply{journal};
    ResetEvents events{journal};
    platform::ManualClock clock;
    platform::ScopedClock scopedClock{clock};
};

TEST_F(PhoneResetManagerTest, PowerCycleSwitchesTheSupplyBetweenTheBroadcasts)
{
    EmulatedPhone phone;
    phone.Attach(NextPort());
    repository->SetInt("PowerSupplyToggleDelay", 700, 3);
    ASSERT_TRUE(manager.ResetMobile(kResetPurposeGeneral, 0, true, 0, -1));
    EXPECT_EQ(journal.lines,
              (std::vector<std::string>{"event 7", "supply off", "event 6", "supply on", "event 0"}));
    EXPECT_TRUE(ModeCommands(phone.emulator).empty());
    const std::string debug = streams.Debug();
    EXPECT_NE(debug.find("Toggling power supply\nSleeping 700 ms (toggle delay)\n"), std::string::npos);
    EXPECT_NE(debug.find("Sleeping 1000 ms (power up delay)\n"), std::string::npos);
    EXPECT_NE(debug.find("Phone Reset Count (General) = 1\n"), std::string::npos);
    EXPECT_EQ(Count(kResetPurposeGeneral), 1);
    // The first EFS sync decides for the rest of the run.
    EXPECT_TRUE(repository->GetBool("IsEfsSyncSupported"));
    EXPECT_NE(debug.find("EFS Sync Succeeded. Auto sync will be issued before all future phone reset."),
              std::string::npos);
    EXPECT_NE(streams.Error().find("Warning: The phone wasn't found on the COM port"), std::string::npos);
}

TEST_F(PhoneResetManagerTest, SoftResetSendsTheModeCommandsAndWaitsForThePhoneToComeBack)
{
    // Real time: the phone drops off the link for 300 ms after the reset,
    // and the library's response time-outs run on the process clock.
    platform::SetClock(nullptr);
    EmulatedPhone phone;
    phone.Attach(NextPort());
    phone.model.SetResetOutage(300);
    repository->SetInt("PowerSupplyToggleDelay", 0, 3);
    repository->SetInt("PowerSupplyPowerUpDelay", 0, 3);
    // The first group of the configuration is read up to its first missing key.
    for (const char* key : {"PhoneResetMethod", "COMPortWait_ms", "SingleNodeTestTotalTime_ms",
                            "EstablishSerialCommRetriesCount"})
        repository->SetInt(key, key[0] == 'P' ? 0 : 60000, 3);
    repository->SetInt("KeyPress Required", 1, 3);
    repository->SetInt("KeyPress ID", 80, 3);
    ASSERT_TRUE(manager.ResetMobile(kResetPurposeRefreshNV, 0, true, 1, -1));
    EXPECT_EQ(ModeCommands(phone.emulator), (std::vector<int>{1, 2}));
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"event 7", "event 0"}));
    const std::string debug = streams.Debug();
    EXPECT_NE(debug.find("Performing Soft Reset\n"), std::string::npos);
    EXPECT_NE(debug.find("Sending the Key Press Attempt # 1 of 1\nSleeping 0 ms before sending key press\n"
                         "Sending the key press: 80\n"),
              std::string::npos);
    EXPECT_EQ(debug.find("after sending Key Press"), std::string::npos);
    const auto requests = phone.emulator.Requests();
    const bool keyPressed = std::any_of(requests.begin(), requests.end(), [](const emu::Bytes& r) {
        return r.size() == 3 && r[0] == 32 && r[1] == 0 && r[2] == 80;  // no hold, key 80
    });
    EXPECT_TRUE(keyPressed);
    EXPECT_EQ(Count(kResetPurposeRefreshNV), 1);

    // The configured method: "PhoneResetMethod" 0 power cycles.
    journal.lines.clear();
    ASSERT_TRUE(manager.ResetMobile(kResetPurposeGeneral, 0, true, 2, -1));
    EXPECT_EQ(ModeCommands(phone.emulator), (std::vector<int>{1, 2}));
    EXPECT_EQ(journal.lines,
              (std::vector<std::string>{"event 7", "supply off", "event 6", "supply on", "event 0"}));
}

TEST_F(PhoneResetManagerTest, AFailedResetStillRestoresTheVoltageAndCounts)
{
    repository->SetInt("PowerSupplyOffMethod", 0, 3);
    repository->SetInt("PowerSupplyUseDifferentPowerUpVoltage", 1, 3);
    repository->SetDouble("PowerSupplyPowerUpVoltage", 4.126, 3);
    repository->SetDouble("VoltageSet", 3.8, 3);
    EXPECT_EQ(FailureOf([&] { manager.ResetMobile(kResetPurposeCallFailure, 0, false, 1, -1); }),
              "GENERAL_EXCEPTION:Diag phone communication was disabled, but reset mobile requested a soft reset");
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"event 7", "supply 4.13 V", "supply 3.80 V"}));
    EXPECT_EQ(Count(kResetPurposeCallFailure), 1);
    EXPECT_NE(streams.Debug().find("use a different power up voltage of 4.126 V.\nSetting Power Supply to 4.13 V "
                                   "(Power Up Voltage)\n"),
              std::string::npos);
}

TEST_F(PhoneResetManagerTest, DisallowedResetsAndTheLostDiagPurpose)
{
    repository->SetBool("Common_DisallowResetMobile", true, 3);
    EXPECT_EQ(FailureOf([&] { manager.ResetMobile(kResetPurposeGeneral, 0, false, 0, -1); }),
              "GENERAL_TEST_CASE_CANNOT_CONTINUE: - Reset Mobile has been disabled. ");
    EXPECT_TRUE(journal.lines.empty());
    EXPECT_EQ(Count(kResetPurposeGeneral), 0);

    EXPECT_TRUE(manager.ResetMobile(kResetPurposeRefreshNV | kResetPurposeForceRegistration, 0, false, 0, -1));
    const std::string debug = streams.Debug();
    EXPECT_NE(debug.find("Allow reset mobile because Phone Reset Purse is Refresh NV"), std::string::npos);
    EXPECT_EQ(debug.find("Purse is Force Registration"), std::string::npos);
    EXPECT_EQ(Count(kResetPurposeRefreshNV), 1);
    EXPECT_EQ(Count(kResetPurposeForceRegistration), 1);

    // A soft reset for a lost diag link power cycles instead.
    repository->RemoveValue("Common_DisallowResetMobile");
    EmulatedPhone phone;
    phone.Attach(NextPort());
    journal.lines.clear();
    ASSERT_TRUE(manager.ResetMobile(kResetPurposeGeneral | kResetPurposeLostDiag, 0, true, 1, -1));
    EXPECT_NE(streams.Error().find("because the reset purpose indicated Lost Diag. Force to use Power On/Off now."),
              std::string::npos);
    EXPECT_TRUE(ModeCommands(phone.emulator).empty());
    EXPECT_EQ(journal.lines,
              (std::vector<std::string>{"event 7", "supply off", "event 6", "supply on", "event 0"}));
}

TEST_F(PhoneResetManagerTest, AResetWithoutAnswerIsBroadcastWhenThePhoneIsBack)
{
    EXPECT_FALSE(manager.ResetMobile(kResetPurposeGeneral, 3000, true, 0, -1));
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"event 7", "supply off", "event 6", "supply on"}));
    EXPECT_NE(streams.Debug().find("Queued the Reset Mobile event(failure on comport connection)"), std::string::npos);
    EXPECT_NE(manager.QueuedResetTick(), 0u);

    clock.Advance(12500);
    EmulatedPhone phone;
    phone.Attach(NextPort());
    ASSERT_NE(manager.CheckPhoneCommunication(0xFFFF, 1000, false, -1), nullptr);
    EXPECT_EQ(journal.lines.back(), "event 0");
    EXPECT_EQ(manager.QueuedResetTick(), 0u);
    const std::string debug = streams.Debug();
    const size_t at = debug.find("Detected a queued Reset Mobile event(occurred ");
    ASSERT_NE(at, std::string::npos);
    // The reset's own check took a few seconds of the fake clock before it was queued.
    EXPECT_NE(debug.find(" seconds ago), broadcasting now....\n", at), std::string::npos);
    EXPECT_NE(debug.find("Cleared queued Reset Mobile event(complete delayed broadcasting)\n", at), std::string::npos);
    EXPECT_NE(debug.find("(occurred 12 seconds ago)", at), std::string::npos) << debug.substr(at);
}

TEST_F(PhoneResetManagerTest, VerboseCheckWritesADotPerAttempt)
{
    EmulatedPhone phone;
    const uint16_t port = NextPort();
    ScriptedClock scripted;
    scripted.onSleep = [&](int n) {
        if (n == 39)
            phone.Attach(port);  // one empty port list per attempt: found on attempt 40
    };
    platform::ScopedClock scoped(scripted);
    ASSERT_NE(manager.CheckPhoneCommunication(0xFFFF, 0, true, -1), nullptr);
    const std::string dots(20, '.');
    const std::string debug = streams.Debug();
    const size_t at = debug.find("Checking Communication with Phone ....\nChecking single phone communication.\n");
    ASSERT_NE(at, std::string::npos);
    // The first attempt applies the library settings, which say so.
    EXPECT_EQ(debug.substr(debug.find("COM Port = Auto Detect\n", at) + 23), dots + "\n" + dots + "\n\n");
}

TEST_F(PhoneResetManagerTest, TheCheckEndsWhenTheNodeRunsOutOfTime)
{
    repository->SetInt("SingleNodeTestStartTimeTick", static_cast<long>(platform::GetTickCount()), 3);
    repository->SetInt("PhoneResetMethod", 0, 3);
    repository->SetInt("COMPortWait_ms", 60000, 3);
    repository->SetInt("SingleNodeTestTotalTime_ms", 2500, 3);
    EXPECT_EQ(FailureOf([&] { manager.CheckPhoneCommunication(0xFFFF, 60000, false, -1); }),
              "GENERAL_TEST_CASE_TIMEOUT:Total time runs out");
    EXPECT_NE(streams.Error().find("Total time runs out. Need increase this setting value"), std::string::npos);
}

TEST_F(PhoneResetManagerTest, ActivePhoneHandleRules)
{
    repository->SetBool("Serial Comm Present", false, 3);
    EXPECT_EQ(FailureOf([&] { manager.GetActivePhonehandle(-1); }),
              "GENERAL_NO_PHONE_CONNECTED:CPhoneResetManager::GetActivePhonehandle -  Serial communication is "
              "disabled, cannot continue.");
    repository->RemoveValue("Serial Comm Present");
    EXPECT_EQ(FailureOf([&] { manager.GetActivePhonehandle(-1); }),
              "GENERAL_NO_PHONE_CONNECTED:CPhoneResetManager::IsSerialCommPresent -  Lost communication with phone.");
    EmulatedPhone phone;
    phone.Attach(NextPort());
    EXPECT_NE(manager.GetActivePhonehandle(-1), nullptr);
}

} // namespace

namespace {

// The phone support server's view of a phone that crashed into its boot
// download mode.
class CrashedPhoneServer : public IPhoneSupportServerEvents {
public:
    CrashedPhoneServer() { SetPhoneSupportServerEvents(this); }
    ~CrashedPhoneServer() override { SetPhoneSupportServerEvents(nullptr); }
    bool DetectKalaheMode(DLIX_HANDLE handle) override { return handle == crashed && bootMode; }
    bool GetLastServerEvent(DLIX_HANDLE handle, int& event) override
    {
        event = handle == crashed ? lastEvent : 0;
        return true;
    }
    bool DefineEventTrigger(DLIX_HANDLE, int event) override
    {
        triggers.push_back(event);
        return true;
    }
    bool WaitForEventTrigger(DLIX_HANDLE, int timeoutMs, int& status) override
    {
        timeouts.push_back(timeoutMs);
        status = 1;
        return true;
    }
    DLIX_HANDLE crashed = reinterpret_cast<DLIX_HANDLE>(0x1234);
    bool bootMode = true;
    int lastEvent = 5;
    std::vector<int> triggers, timeouts;
};

TEST_F(PhoneResetManagerTest, CrashDumpsAreAwaitedAndThePostCommandRunsWithoutAShell)
{
    CrashedPhoneServer server;
    // Every phone of the start is still here: nothing is read, nothing waits.
    repository->SetContainerItem("PHONE_HANDLE_AT_START", std::vector<DLIX_HANDLE>{}, 3);
    repository->SetString("PostCrashDump_Command", "/nonexistent", 3);
    manager.WaitForCrashDumps();
    EXPECT_TRUE(server.triggers.empty());

    // A file name with a blank and a quote: run as it is, never interpreted.
    const std::filesystem::path folder = platform::MapPath("C:\\Zentrova\\KIVRA\\Temp\\post dump");
    std::filesystem::create_directories(folder);
    const std::filesystem::path marker = folder / "ran";
    const std::filesystem::path script = folder / "after crash 'dump'.sh";
    std::ofstream(script) << "#!/bin/sh\necho done > \"" << marker.string() << "\"\nexit 3\n";
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    repository->SetContainerItem("PHONE_HANDLE_AT_START", std::vector<DLIX_HANDLE>{server.crashed}, 3);
    repository->SetString("PostCrashDump_Command", script.string(), 3);
    repository->SetInt("PostCrashDump_Wait", 250, 3);
    repository->SetInt("CrashDumpDone_Timeout", 9000, 3);
    const int64_t slept = clock.TotalSlept();
    manager.WaitForCrashDumps();
    EXPECT_EQ(server.triggers, (std::vector<int>{19, 21}));
    EXPECT_EQ(server.timeouts, (std::vector<int>{120000, 9000}));
    EXPECT_GE(clock.TotalSlept() - slept, 250);
    EXPECT_TRUE(std::filesystem::exists(marker));
    const std::string debug = streams.Debug();
    EXPECT_NE(debug.find("Waiting for crash dumps to start...\nEvent Trigger Time: "), std::string::npos);
    EXPECT_NE(debug.find("ms Wait Status= 1\nWaiting for crash dumps to finish...\n"), std::string::npos);
    EXPECT_NE(debug.find("PostCrashDump_Command exit status: 3"), std::string::npos);

    // A dump already started: only the end is awaited; a missing command file runs nothing.
    server.triggers.clear();
    server.lastEvent = 20;
    std::filesystem::remove(marker);
    repository->SetString("PostCrashDump_Command", (folder / "missing.sh").string(), 3);
    manager.WaitForCrashDumps();
    EXPECT_EQ(server.triggers, (std::vector<int>{21}));
    EXPECT_FALSE(std::filesystem::exists(marker));

    // Not in boot mode but past the dump events: waited for the same way.
    server.triggers.clear();
    server.bootMode = false;
    server.lastEvent = 22;
    manager.WaitForCrashDumps();
    EXPECT_EQ(server.triggers, (std::vector<int>{19, 21}));
    std::filesystem::remove_all(folder);
}

} // namespace
