// Attenuators through the facade and the cal path numbers of instrument ports.
#include "TestEnvTestSupport.h"

#include <dlfcn.h>

#include <fstream>

#include "core/VOVIRE_CTest.h"
#include "equipment/CMultiplexManager.h"
#include "managers/testenv/CCalPathManagerV1_0.h"
#include "managers/testenv/TestEnvSource.h"

namespace {

using testenv_test::AddInstrument;
using testenv_test::CommandCursor;
using testenv_test::Failure;
using testenv_test::FailureOf;
using testenv_test::MakeEmulator;
using Log = std::vector<std::string>;

class Attenuators : public ::testing::Test {
protected:
    void SetUp() override
    {
        testenv_test::FreshStation();
        for (int i = 0; i < 2; ++i) {
            att_[i] = MakeEmulator("programmable_attenuator.dialect");
            AddInstrument("Programmable_Attenuator" + std::to_string(i + 1), "AERO8310", "Atten",
                          att_[i]->StartTcp(0));
        }
        m_ = GetCommonTestEnvironmentManager();
    }
    void TearDown() override { testenv_test::FreshStation(); }

    std::unique_ptr<instrument_emulator::InstrumentEmulator> att_[2];
    ICommonTestEnvironmentManager* m_ = nullptr;
};

TEST_F(Attenuators, UnitSelectsTheAttenuator)
{
    CommandCursor one(*att_[0]);
    CommandCursor two(*att_[1]);
    m_->SetAttenuator(10.5, 2);
    m_->SetAttenuator(20, 1);
    m_->ResetAttenuator(2);
    EXPECT_EQ(one.Next(1), Log{"ATTN 20"});
    EXPECT_EQ(two.Next(2), (Log{"ATTN 10.5", "*RST"}));
    EXPECT_TRUE(m_->IsAttenuatorPresent(2));
    EXPECT_FALSE(m_->IsAttenuatorPresent(3));
}

TEST_F(Attenuators, BadUnitIsRefusedBeforePresence)
{
    const struct {
        int unit;
        const char* operation;
        std::function<void(ICommonTestEnvironmentManager*)> call;
    } cases[] = {
        {0, "SetAttenuator", [](ICommonTestEnvironmentManager* m) { m->SetAttenuator(3, 0); }},
        {4, "SetAttenuator", [](ICommonTestEnvironmentManager* m) { m->SetAttenuator(3, 4); }},
        {-1, "ResetAttenuator", [](ICommonTestEnvironmentManager* m) { m->ResetAttenuator(-1); }},
    };
    for (const auto& c : cases) {
        Failure f = FailureOf([&] { c.call(m_); });
        EXPECT_EQ(f.name, "GENERAL_EXCEPTION");
        EXPECT_EQ(f.message, std::string("CCommonTestEnvironmentManager_V_1_0::") + c.operation +
                                 " - Invalid Attenuator unit number supplied: " + std::to_string(c.unit));
    }
    for (const char* op : {"SetAttenuator", "ResetAttenuator"}) {
        Failure f = FailureOf([&] {
            if (std::string(op) == "SetAttenuator")
                m_->SetAttenuator(3, 3);
            else
                m_->ResetAttenuator(3);
        });
        EXPECT_EQ(f.name, "GENERAL_NO_EQUIP_PRESENT");
        EXPECT_EQ(f.message,
                  std::string("CCommonTestEnvironmentManager_V_1_0::") + op + " - Programmable Attenuator 3 not available.");
        EXPECT_EQ(f.file, kTestEnvSourceFile);
        EXPECT_GT(f.line, 0);
    }
    EXPECT_TRUE(att_[0]->CommandLog().empty());
    EXPECT_TRUE(att_[1]->CommandLog().empty());
}

class CalPaths : public ::testing::Test {
protected:
    void SetUp() override
    {
        testenv_test::FreshStation();
        cp_ = MakeEmulator("generic_scpi.dialect");
        AddInstrument("Call_Processor1", "HP8960", "CP", cp_->StartTcp(0));
        session_ = CIEEE488_EVFactory::getEquipmentByIndex("Call_Processor", 1);
    }
    void TearDown() override { testenv_test::FreshStation(); }

    std::unique_ptr<instrument_emulator::InstrumentEmulator> cp_;
    CIEEE488_EV* session_ = nullptr;
};

TEST_F(CalPaths, KeysAreBuiltFromTheEquipmentNameAndPort)
{
    IGlobalRepository* repo = GetGlobalRepository();
    repo->SetInt("Call_Processor1_Input_2_CalPathNumber", 12, 3);
    repo->SetInt("Call_Processor1_Output_0_CalPathNumber", 30, 3);
    repo->SetInt("Call_Processor1_AuxOutput_CalPathNumber", 7, 3);
    repo->SetInt("Call_Processor1_Correction_CalPathNumber", 8, 3);
    ICalPathManager* paths = GetCalPathManager();
    EXPECT_EQ(paths, GetCalPathManager());
    EXPECT_EQ(paths->GetInputCalPathNumber(session_, 2u), 12);
    EXPECT_EQ(paths->GetOutputCalPathNumber(session_, 0u), 30);
    EXPECT_EQ(paths->GetAuxOutputCalPathNumber(session_), 7);
    EXPECT_EQ(paths->GetCorrectionCalPathNumber(session_), 8);
    std::list<int> ignored = {1, 2, 3};
    EXPECT_EQ(paths->GetOutputCalPathNumbers(session_, ignored), std::list<int>{30});
    EXPECT_EQ(paths->GetOutputCalPathNumber(session_), 30);

    // A missing key fails as the repository's read fails.
    Failure f = FailureOf([&] { paths->GetInputCalPathNumber(session_, 7u); });
    EXPECT_EQ(f.name, "GENERAL_CONFIG_NO_GET") << f.message;
    f = FailureOf([&] { paths->GetInputCalPathNumber(nullptr, 0u); });
    EXPECT_EQ(f.message, "IEEE488 factory does not recognize supplied equip pointer");
}

// With the multiplexer: type bit 0 takes the first number of its lists,
// otherwise the port last switched.
TEST_F(CalPaths, MultiplexerDecidesWhenEnabled)
{
    const std::string config = (testenv_test::InstallRoot().Path() / "mux.cfg").string();
    std::ofstream(config) << "paths\n";
    IGlobalRepository* repo = GetGlobalRepository();
    repo->SetString("MULTIPLEX_MANAGER_INTERFACE_DLL_PATH", FAKE_MULTIPLEXER_PATH, 3);
    repo->SetString("MULTIPLEX_MANAGER_CONFIG_FILE", config, 3);
    VOVIRE_CTest::SetSuiteEnvironmentVar("DUT_INDEX", "1");
    void* handle = dlopen(FAKE_MULTIPLEXER_PATH, RTLD_NOW);
    ASSERT_NE(handle, nullptr);
    auto setVar = reinterpret_cast<void (*)(const char*, const char*)>(dlsym(handle, "SetGlobalVariable"));
    setVar("MCI_TX_CAL_PATH_NUMBERS", "5:9");
    setVar("MCI_RX_CAL_PATH_NUMBERS", "4,6");
    {
        CMultiplexManager mux;
        ASSERT_TRUE(mux.IsEnabled());
        CCalPathManagerV1_0 paths(repo, &mux);
        repo->SetInt("Call_Processor1_Input_0_CalPathNumber", 40, 3);
        repo->SetInt("Call_Processor1_Output_0_CalPathNumber", 41, 3);
        std::list<int> ignored;
        EXPECT_EQ(paths.GetInputCalPathNumbers(session_, ignored), (std::list<int>{5, 9}));
        EXPECT_EQ(paths.GetOutputCalPathNumbers(session_, ignored), (std::list<int>{4, 6}));

        setVar("MultiplexerType", "3");
        EXPECT_EQ(paths.GetInputCalPathNumber(session_), 5);
        EXPECT_EQ(paths.GetOutputCalPathNumber(session_), 4);

        setVar("MultiplexerType", "2");  // current ports: none switched yet, 0
        EXPECT_EQ(paths.GetInputCalPathNumber(session_), 40);
        EXPECT_EQ(paths.GetOutputCalPathNumber(session_), 41);
    }
    for (const char* key : {"MULTIPLEX_MANAGER_INTERFACE_DLL_PATH", "MULTIPLEX_MANAGER_CONFIG_FILE",
                            "Call_Processor1_Input_0_CalPathNumber"})
        repo->RemoveValue(key);
    setVar("MultiplexerType", "");
    dlclose(handle);
}

} // namespace
