// The common-manager frame through the MT8870A manager: registration from
// the station's equipment list, look-up by session and as the call
// processor, presence, the RF switch keys and the message buffer.
#include "TesterTestSupport.h"

#include "managers/testers/C8870ACommonManager.h"
#include "managers/testers/ManagerMessage.h"
#include "managers/testers/TesterRegistry.h"

namespace {

using tester_test::AddTester;
using tester_test::AddUnreachableTester;
using tester_test::Failure;
using tester_test::FailureOf;

const Failure kNoEquip{"GENERAL_EXCEPTION", " - no equip present.", "CommonComponents\\Managers\\8870ACommonManager", 110};

class TesterFrame : public ::testing::Test {
protected:
    void SetUp() override
    {
        tester_test::FreshStation();
        TesterRegistry<C8870ACommonManager>::Get().Reset();
    }
    void TearDown() override
    {
        TesterRegistry<C8870ACommonManager>::Get().Reset();
        tester_test::FreshStation();
    }
    // An emulated MT8870A listening on raw TCP; returns its port.
    int Emulator()
    {
        emulators_.push_back(tester_test::MakeEmulator("anritsu_mt8870a.dialect"));
        return emulators_.back()->StartTcp(0);
    }
    std::vector<std::unique_ptr<instrument_emulator::InstrumentEmulator>> emulators_;
};

TEST_F(TesterFrame, NoTesterOfTheFamilyFailsWithTheClassSource)
{
    auto other = tester_test::MakeEmulator("generic_scpi.dialect");
    const int otherPort = other->StartTcp(0);
    AddTester("Signal_Generator1", "E4438C", otherPort);
    EXPECT_EQ(FailureOf([] { C8870ACommonManager::GetInstance(nullptr); }), kNoEquip);
    // A session of another kind never gets a manager.
    CIEEE488_EV* generator = CIEEE488_EVFactory::getEquipment("Signal_Generator1");
    EXPECT_EQ(FailureOf([&] { C8870ACommonManager::GetInstance(generator); }), kNoEquip);
}

TEST_F(TesterFrame, NullSessionFindsTheCallProcessorElseTheFirstRegistered)
{
    auto a = Emulator(), b = Emulator(), c = Emulator();
    AddTester("RF_Tester1", "Anritsu MT8870A", a);
    AddTester("Call_Processor1", "AnritsuMT8870A", b);
    RefPtr<C8870ACommonManager> cp = C8870ACommonManager::GetInstance(nullptr);
    CIEEE488_EV* first = CIEEE488_EVFactory::getEquipment("RF_Tester1");
    CIEEE488_EV* second = CIEEE488_EVFactory::getEquipment("Call_Processor1");
    EXPECT_EQ(cp.get(), C8870ACommonManager::GetInstance(second).get());
    EXPECT_NE(cp.get(), C8870ACommonManager::GetInstance(first).get());

    tester_test::FreshStation();
    TesterRegistry<C8870ACommonManager>::Get().Reset();
    AddTester("RF_Tester1", "Anritsu MT8870A", a);
    AddTester("RF_Tester2", "Anritsu MT8870A", c);
    RefPtr<C8870ACommonManager> fallback = C8870ACommonManager::GetInstance(nullptr);
    EXPECT_EQ(fallback.get(),
              C8870ACommonManager::GetInstance(CIEEE488_EVFactory::getEquipment("RF_Tester1")).get());
}

TEST_F(TesterFrame, NamesAreComparedAfterStrippingBlanksAndUpperCasing)
{
    struct Case {
        const char* name;
        bool accepted;
    };
    const Case cases[] = {
        {" anritsu mt 8870a ", true}, {"Anritsu\tMT8870A\r\n", true}, {"ANRITSUMT8870A", true},
        {"MT8870A", false},           {"Anritsu MT8870AX", false},    {"XAnritsu MT8870A", false},
    };
    auto emulator = Emulator();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tester_test::FreshStation();
        TesterRegistry<C8870ACommonManager>::Get().Reset();
        AddTester("RF_Tester1", c.name, emulator);
        if (c.accepted)
            EXPECT_NO_THROW(C8870ACommonManager::GetInstance(nullptr));
        else
            EXPECT_EQ(FailureOf([] { C8870ACommonManager::GetInstance(nullptr); }), kNoEquip);
    }
}

TEST_F(TesterFrame, OneManagerPerSessionAndRegistrationIsNeverRepeated)
{
    auto a = Emulator(), b = Emulator();
    AddTester("Call_Processor1", "Anritsu MT8870A", a);
    AddTester("call_processor1", "Anritsu MT8870A", a);
    RefPtr<C8870ACommonManager> one = C8870ACommonManager::GetInstance(nullptr);
    CIEEE488_EV* session = CIEEE488_EVFactory::getEquipment("Call_Processor1");
    EXPECT_EQ(C8870ACommonManager::GetInstance(session).get(), one.get());

    // Testers added after the first look-up are not registered.
    AddTester("RF_Tester2", "Anritsu MT8870A", b);
    CIEEE488_EV* late = CIEEE488_EVFactory::getEquipment("RF_Tester2");
    EXPECT_EQ(FailureOf([&] { C8870ACommonManager::GetInstance(late); }), kNoEquip);
}

TEST_F(TesterFrame, AFailingOpenEndsTheScanForGood)
{
    auto a = Emulator(), b = Emulator();
    AddTester("RF_Tester1", "Anritsu MT8870A", a);
    AddUnreachableTester("RF_Tester2", "Anritsu MT8870A");
    AddTester("Call_Processor1", "Anritsu MT8870A", b);
    // The tester before the failure stays registered, the one after is never reached.
    CIEEE488_EV* first = CIEEE488_EVFactory::getEquipment("RF_Tester1");
    EXPECT_EQ(C8870ACommonManager::GetInstance(nullptr).get(), C8870ACommonManager::GetInstance(first).get());
    CIEEE488_EV* after = CIEEE488_EVFactory::getEquipment("Call_Processor1");
    EXPECT_EQ(FailureOf([&] { C8870ACommonManager::GetInstance(after); }), kNoEquip);

    // With the failing tester first nothing is registered, and nothing is retried.
    tester_test::FreshStation();
    TesterRegistry<C8870ACommonManager>::Get().Reset();
    AddUnreachableTester("RF_Tester2", "Anritsu MT8870A");
    AddTester("Call_Processor1", "Anritsu MT8870A", b);
    EXPECT_EQ(FailureOf([] { C8870ACommonManager::GetInstance(nullptr); }), kNoEquip);
    tester_test::FreshStation();
    AddTester("Call_Processor1", "Anritsu MT8870A", b);
    EXPECT_EQ(FailureOf([] { C8870ACommonManager::GetInstance(nullptr); }), kNoEquip);
}

TEST_F(TesterFrame, RFSwitchPositionIsKeptOnlyWhileTheCapabilityIsOn)
{
    auto a = Emulator();
    AddTester("Call_Processor1", "Anritsu MT8870A", a);
    IGlobalRepository* repository = GetGlobalRepository();
    repository->SetBool("MT8870A_RFSWITCH_CAPABILITY", true, 3);
    repository->SetInt("MT8870A_RFSWITCH_POSITION", 7, 3);
    RefPtr<C8870ACommonManager> manager = C8870ACommonManager::GetInstance(nullptr);
    // A new manager starts without a switch.
    EXPECT_FALSE(repository->GetBool("MT8870A_RFSWITCH_CAPABILITY"));
    EXPECT_EQ(repository->GetInt("MT8870A_RFSWITCH_POSITION"), 0);

    manager->SetRFSwitchPosition(3);
    EXPECT_EQ(repository->GetInt("MT8870A_RFSWITCH_POSITION"), 0);
    manager->EnableRFSwitchCapability();
    EXPECT_TRUE(repository->GetBool(" mt8870a_rfswitch_capability "));
    manager->SetRFSwitchPosition(3);
    EXPECT_EQ(repository->GetInt("MT8870A_RFSWITCH_POSITION"), 3);
    EXPECT_EQ(emulators_[0]->CommandLog(), std::vector<std::string>{});
}

TEST_F(TesterFrame, PresenceNeedsASession)
{
    C8870ACommonManager orphan(nullptr);
    EXPECT_EQ(FailureOf([&] { orphan.IsEquipmentPresent(); }),
              (Failure{"GENERAL_EXCEPTION", "C8870ACommonManager::IsEquipmentPresent -- No equipment present.", "", -1}));
    auto a = Emulator();
    AddTester("Call_Processor1", "Anritsu MT8870A", a);
    EXPECT_NO_THROW(C8870ACommonManager::GetInstance(nullptr)->IsEquipmentPresent());
}

TEST(ManagerMessageText, EachTextStartsEmptyAndWritesNumbersInGeneralNotation)
{
    ManagerMessage message;
    message.Begin() << "old";
    message.Begin() << "f=" << 1000e6 << " L=" << -9.0 << " P=" << 10.123456789 << ' ' << 4 << ' ' << 5u;
    EXPECT_EQ(message.Text(), "f=1e+009 L=-9 P=10.1235 4 5");
    EXPECT_EQ(FailureOf([&] { message.Throw(); }), (Failure{"GENERAL_EXCEPTION", message.Text(), "", -1}));
}

} // namespace
