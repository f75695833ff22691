// A station with testers of several families: each family finds its own
// managers, the call processor for no session, and fails with its own
// source text when it has none.
#include "TesterTestSupport.h"

#include "managers/testers/C8820CommonManager.h"
#include "managers/testers/C8960AppLoader.h"
#include "managers/testers/C8960CommonManager.h"
#include "managers/testers/CCMUCommonManager.h"
#include "managers/testers/CCMWCommonManager.h"
#include "managers/testers/CE6601CommonManager.h"
#include "managers/testers/TesterRegistry.h"

namespace {

using tester_test::AddTester;
using tester_test::Failure;
using tester_test::FailureOf;

class TesterStation : public ::testing::Test {
protected:
    void SetUp() override { Forget(); }
    void TearDown() override { Forget(); }
    static void Forget()
    {
        tester_test::FreshStation();
        TesterRegistry<C8960AppLoader>::Get().Reset();
        TesterRegistry<C8960CommonManager>::Get().Reset();
        TesterRegistry<C8820CommonManager>::Get().Reset();
        TesterRegistry<CCMUCommonManager>::Get().Reset();
        TesterRegistry<CCMWCommonManager>::Get().Reset();
        CE6601CommonManager::ResetInstance();
    }
    void Add(const std::string& id, const std::string& name, const std::string& dialect)
    {
        emulators_.push_back(tester_test::MakeEmulator(dialect));
        AddTester(id, name, emulators_.back()->StartTcp(0));
    }
    static CIEEE488_EV* Session(const std::string& id) { return CIEEE488_EVFactory::getEquipment(id); }

    std::vector<std::unique_ptr<instrument_emulator::InstrumentEmulator>> emulators_;
};

TEST_F(TesterStation, EachFamilyFindsItsTestersAndItsCallProcessor)
{
    Add("RF_Tester1", "CMU200", "rs_cmu200.dialect");
    Add("RF_Tester2", "HP8960", "agilent_8960.dialect");
    Add("Call_Processor1", "E5515", "agilent_8960.dialect");
    Add("Call_Processor2", "Anritsu MT8821", "anritsu_mt8820.dialect");
    Add("RF_Tester3", "CMU", "rs_cmu200.dialect");
    Add("RF_Tester4", "E6601", "agilent_e6601.dialect");

    EXPECT_EQ(C8960CommonManager::GetInstance(nullptr).get(),
              C8960CommonManager::GetInstance(Session("Call_Processor1")).get());
    EXPECT_NE(C8960CommonManager::GetInstance(nullptr).get(),
              C8960CommonManager::GetInstance(Session("RF_Tester2")).get());
    EXPECT_EQ(C8960AppLoader::GetInstance(nullptr).get(), C8960AppLoader::GetInstance(Session("Call_Processor1")).get());
    EXPECT_EQ(C8820CommonManager::GetInstance(nullptr).get(),
              C8820CommonManager::GetInstance(Session("Call_Processor2")).get());
    // No CMU is the call processor: the first registered one answers.
    EXPECT_EQ(CCMUCommonManager::GetInstance(nullptr).get(), CCMUCommonManager::GetInstance(Session("RF_Tester1")).get());
    EXPECT_NE(CCMUCommonManager::GetInstance(Session("RF_Tester3")).get(), nullptr);
    EXPECT_EQ(TesterRegistry<CCMUCommonManager>::Get().Managers().size(), 2u);
    EXPECT_EQ(CE6601CommonManager::GetInstance().GetSession(), Session("RF_Tester4"));

    // A session of another family never gets a manager.
    const Failure cmu{"GENERAL_EXCEPTION", " - no equip present.", "CommonComponents\\Managers\\CMUCommonManager", 105};
    EXPECT_EQ(FailureOf([&] { CCMUCommonManager::GetInstance(Session("RF_Tester2")); }), cmu);
    EXPECT_EQ(FailureOf([] { CCMWCommonManager::GetInstance(nullptr); }),
              (Failure{"GENERAL_EXCEPTION", " - no equip present.", "CommonComponents\\Managers\\CMWCommonManager", 128}));
}

TEST_F(TesterStation, FamiliesWithoutTestersNameTheirSource)
{
    const std::tuple<const char*, int, std::function<void()>> families[] = {
        {"CommonComponents\\Managers\\8960CommonManager", 99, [] { C8960CommonManager::GetInstance(nullptr); }},
        {"CommonComponents\\Managers\\8960AppLoader", 103, [] { C8960AppLoader::GetInstance(nullptr); }},
        {"CommonComponents\\Managers\\8820CommonManager", 106, [] { C8820CommonManager::GetInstance(nullptr); }},
        {"CommonComponents\\Managers\\CMUCommonManager", 105, [] { CCMUCommonManager::GetInstance(nullptr); }},
    };
    for (const auto& [file, line, lookUp] : families)
        EXPECT_EQ(FailureOf(lookUp), (Failure{"GENERAL_EXCEPTION", " - no equip present.", file, line}));
    EXPECT_EQ(CE6601CommonManager::GetInstance().GetSession(), nullptr);
}

} // namespace
