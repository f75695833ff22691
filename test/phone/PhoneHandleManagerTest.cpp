// The phone handle manager against emulated phones: connecting by port, by
// the active phone and its technology, and by detection on the fake clock;
// the one-time library settings and the active-phone table rules.
#include <gtest/gtest.h>

#include "PhoneTestSupport.h"
#include "base/CApplicationException.h"
#include "base/SuiteEnvironment.h"
#include "core/nodebase/ActivePhones.h"
#include "phone/SUITE_PhoneHandleManager.h"
#include "phonelib/diag/DlixApi.h"
#include "repository/IGlobalRepository.h"

using namespace phone_test;
namespace phm = SUITE_PhoneHandleManager;

namespace {

uint16_t PortOf(DLIX_HANDLE handle)
{
    uint16_t port = 0;
    EXPECT_TRUE(DLIX_GetComPortNumber(handle, &port));
    return port;
}

ActivePhoneRecord Record(uint16_t port, uint32_t hwid, std::set<int> technologies)
{
    ActivePhoneRecord record;
    record.comPort = port;
    record.hwIds = {hwid};
    record.technologies = std::move(technologies);
    return record;
}

class PhoneHandleManagerTest : public PhoneLayerTest {};

TEST_F(PhoneHandleManagerTest, ConnectsByPortAndTheConfiguredPortOverridesEveryRequest)
{
    EmulatedPhone a, b;
    a.Attach(NextPort());
    b.Attach(NextPort());
    DLIX_HANDLE h = phm::GetPhoneHandle(a.port, 2000, -1);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(PortOf(h), a.port);
    EXPECT_NE(streams.Debug().find("COM Port = Auto Detect\n"), std::string::npos);

    // Read on every request, whatever port or active phone is asked for.
    GetGlobalRepository()->SetInt("TRUX_COM_PORT", b.port, 3);
    h = phm::GetPhoneHandle(a.port, 2000, -1);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(PortOf(h), b.port);
    phm::AddActivePhone(0, Record(a.port, 0x11, {10}));
    h = phm::GetPhoneHandle(0xFFFF, 2000, 10);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(PortOf(h), b.port);
}

TEST_F(PhoneHandleManagerTest, ActivePhoneByTechnologyOrByIndex)
{
    EmulatedPhone lte, wcdma;
    lte.Attach(NextPort());
    wcdma.Attach(NextPort());
    phm::AddActivePhone(0, Record(lte.port, 0x11, {10}));
    phm::AddActivePhone(1, Record(wcdma.port, 0x22, {1}));
    phm::SetActivePhoneIndex(0);
    phm::SetMultiPhoneAccessMethod(1);

    struct Case {
        int technology;
        uint16_t port;
    };
    const Case cases[] = {{1, wcdma.port}, {10, lte.port}, {-1, lte.port}, {2, lte.port}};
    for (const Case& c : cases) {
        DLIX_HANDLE h = phm::GetPhoneHandle(0xFFFF, 2000, c.technology);
        ASSERT_NE(h, nullptr) << c.technology;
        EXPECT_EQ(PortOf(h), c.port) << c.technology;
    }
    // By index, the technology does not matter.
    phm::SetMultiPhoneAccessMethod(0);
    phm::SetActivePhoneIndex(1);
    EXPECT_EQ(phm::ResolveComPort(0xFFFF, 10), wcdma.port);
    EXPECT_EQ(phm::ResolveComPort(77, 10), 77);

    std::vector<DLIX_HANDLE> all;
    phm::GetAllPhoneHandles(all);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(PortOf(all[0]), lte.port);
    EXPECT_EQ(PortOf(all[1]), wcdma.port);
}

TEST_F(PhoneHandleManagerTest, DetectionScheduleFollowsTheTimeOut)
{
    struct Case {
        uint32_t timeoutMs;
        int sleeps;  // one per empty port list
    };
    const Case cases[] = {{30000, 29}, {500, 1}, {1000, 1}, {2999, 1}, {3000, 2}};
    for (const Case& c : cases) {
        ScriptedClock clock;
        platform::ScopedClock scoped(clock);
        EXPECT_EQ(phm::GetPhoneHandle(0xFFFF, c.timeoutMs, -1), nullptr);
        EXPECT_EQ(clock.countedSleeps, c.sleeps) << c.timeoutMs;
    }
}

TEST_F(PhoneHandleManagerTest, DetectionFindsAPhoneThatAppearsLate)
{
    EmulatedPhone late;
    const uint16_t port = NextPort();
    ScriptedClock clock;
    clock.onSleep = [&](int n) {
        if (n == 3)
            late.Attach(port);
    };
    platform::ScopedClock scoped(clock);
    DLIX_HANDLE h = phm::GetPhoneHandle(0xFFFF, 30000, -1);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(PortOf(h), port);
    EXPECT_EQ(clock.countedSleeps, 3);
}

TEST_F(PhoneHandleManagerTest, MultiDutStartPortAndTheSlowTransportTimeOut)
{
    EmulatedPhone phone;
    phone.Attach(NextPort());
    IGlobalRepository* repository = GetGlobalRepository();
    suite_environment::Set("COMPORT_AT_START", std::to_string(phone.port));
    // Without a DUT index the start port is ignored.
    phm::ApplyLibrarySettings();
    EXPECT_FALSE(repository->HasKey("TRUX_COM_PORT"));

    phm::ResetLibrarySettings();
    repository->SetInt("Multi_DUT_Index", 2, 3);
    repository->SetString("TRUXUserDefinedTransportDLLPath", "c:\\zentrova\\wendrock\\bin\\WendrockUserDefinedTransport.dll", 3);
    DLIX_HANDLE h = phm::GetPhoneHandle(0xFFFF, 2000, -1);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(repository->GetInt("TRUX_COM_PORT"), phone.port);
    EXPECT_NE(streams.Debug().find("COM Port = " + std::to_string(phone.port) + "\n"), std::string::npos);
    EXPECT_NE(DLIX_GetTimeOut(h, 0), 15000);  // another letter case is another file

    repository->SetString("TRUXUserDefinedTransportDLLPath", phm::kSlowUserTransportPath, 3);
    h = phm::GetPhoneHandle(0xFFFF, 2000, -1);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(DLIX_GetTimeOut(h, 0), 15000);
    suite_environment::Set("COMPORT_AT_START", "");
}

TEST_F(PhoneHandleManagerTest, ActivePhoneTableRules)
{
    auto message = [](std::function<void()> f) { return FailureOf(f); };
    ActivePhoneRecord autoPort = Record(0xFFFF, 1, {});
    autoPort.hwIds = {1, 2};  // the port is checked first
    EXPECT_EQ(message([&] { phm::AddActivePhone(0, autoPort); }),
              "GENERAL_EXCEPTION: multiphone struct cannot have comport DLIX_COM_AUTO_DETECT");
    ActivePhoneRecord twoIds = Record(4, 1, {});
    twoIds.hwIds = {1, 2};
    EXPECT_EQ(message([&] { phm::AddActivePhone(0, twoIds); }), "GENERAL_EXCEPTION: multiphone struct must have 1 HWID");
    EXPECT_TRUE(GetActivePhoneMap().empty());
    EXPECT_EQ(message([&] { phm::GetActivePhoneRecord(); }), "GENERAL_EXCEPTION: - phone index does not exist.");
    EXPECT_EQ(message([&] { phm::SetActivePhoneIndex(3); }), "GENERAL_EXCEPTION: - phone index does not exist.");

    phm::AddActivePhone(3, Record(4, 9, {10, 1, 2}));
    EXPECT_EQ(phm::GetActivePhoneIndex(), 3);
    EXPECT_EQ(phm::GetActivePhoneRecord().TechnologiesToString(), "WCDMA/GSM/LTE");
    EXPECT_EQ(message([&] { phm::SetMultiPhoneAccessMethod(2); }),
              "GENERAL_EXCEPTION: multi phone future access method 2 is not supported.");
    phm::SetMultiPhoneAccessMethod(1);
    EXPECT_EQ(phm::GetMultiPhoneAccessMethod(), 1);
    phm::ClearActivePhones();
    EXPECT_EQ(phm::GetActivePhoneIndex(), 0);
    EXPECT_EQ(phm::GetMultiPhoneAccessMethod(), 1);
    EXPECT_EQ(Record(1, 1, {}).TechnologiesToString(), "");
}

} // namespace
