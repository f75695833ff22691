// The multiplex manager driving the fake multiplexer component.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <fstream>

#include "EquipmentTestSupport.h"
#include "base/CApplicationException.h"
#include "core/VOVIRE_CTest.h"
#include "equipment/CMultiplexManager.h"

namespace {

std::string MessageOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const CApplicationException& e) {
        return e.GetMessageText();
    }
    return "no exception";
}

// The fake component's record of calls and its result switch.
struct FakeComponent {
    FakeComponent() : handle(dlopen(FAKE_MULTIPLEXER_PATH, RTLD_NOW))
    {
        calls = reinterpret_cast<const char* (*)()>(dlsym(handle, "fake_multiplexer_calls"));
        reset = reinterpret_cast<void (*)()>(dlsym(handle, "fake_multiplexer_reset"));
        setResult = reinterpret_cast<void (*)(int)>(dlsym(handle, "fake_multiplexer_set_result"));
        setVar = reinterpret_cast<void (*)(const char*, const char*)>(dlsym(handle, "SetGlobalVariable"));
        reset();
    }
    ~FakeComponent() { dlclose(handle); }
    void* handle;
    const char* (*calls)();
    void (*reset)();
    void (*setResult)(int);
    void (*setVar)(const char*, const char*);
};

class MultiplexManager : public ::testing::Test {
protected:
    void SetUp() override
    {
        equipment_test::InstallRoot();
        config_ = (equipment_test::InstallRoot().Path() / "mux.cfg").string();
        std::ofstream(config_) << "paths\n";
        for (const char* v : {"MULTIPLEX_MANAGER_CONFIG_FILE", "DUT_INDEX", "XTT_TIMEOUT"})
            VOVIRE_CTest::SetSuiteEnvironmentVar(v, "");
    }
    void TearDown() override
    {
        IGlobalRepository* repo = GetGlobalRepository();
        repo->RemoveValue("MULTIPLEX_MANAGER_INTERFACE_DLL_PATH");
        repo->RemoveValue("MULTIPLEX_MANAGER_CONFIG_FILE");
        for (const char* v : {"MULTIPLEX_MANAGER_CONFIG_FILE", "DUT_INDEX", "XTT_TIMEOUT"})
            VOVIRE_CTest::SetSuiteEnvironmentVar(v, "");
    }
    void Configure(bool library)
    {
        if (library)
            GetGlobalRepository()->SetString("MULTIPLEX_MANAGER_INTERFACE_DLL_PATH", FAKE_MULTIPLEXER_PATH, 3);
        GetGlobalRepository()->SetString("MULTIPLEX_MANAGER_CONFIG_FILE", config_, 3);
    }

    std::string config_;
};

TEST_F(MultiplexManager, SilentWithoutConfiguration)
{
    CMultiplexManager mm;
    EXPECT_FALSE(mm.IsEnabled());
    EXPECT_FALSE(mm.SwitchPath(1, {{false, 1}}, 101));
    EXPECT_EQ(mm.GetDutIndex(), 0);
    EXPECT_EQ(mm.GetMultiplexerType(), 0);
    EXPECT_EQ(mm.GetMciRxCalPathNumbers(), std::vector<int>{4});
    EXPECT_EQ(mm.GetMciTxCalPathNumbers(), std::vector<int>{5});
    EXPECT_NO_THROW(mm.Lock());
    EXPECT_EQ(mm.GetTxPathNumberForAntenna(0), 5);
}

TEST_F(MultiplexManager, ConfigurationWithoutLibraryFailsEveryOperation)
{
    Configure(false);
    CMultiplexManager mm;
    const std::string text = "CMultiplexManager::IsEnabled MultiplexManagerInterface.dll was not found.";
    EXPECT_EQ(MessageOf([&] { mm.IsEnabled(); }), text);
    VOVIRE_CTest::SetSuiteEnvironmentVar("MULTIPLEX_MANAGER_CONFIG_FILE", config_);
    EXPECT_EQ(MessageOf([&] { mm.SwitchPath(1, {{false, 1}}, 101); }), text);
    EXPECT_EQ(MessageOf([&] { mm.Lock(); }), text);
}

TEST_F(MultiplexManager, DrivesTheComponentWithItsTexts)
{
    FakeComponent fake;
    Configure(true);
    CMultiplexManager mm;
    ASSERT_TRUE(mm.IsEnabled());
    EXPECT_EQ(std::string(fake.calls()), "SetGlobalVariable(MULTIPLEX_MANAGER_CONFIG_FILE," + config_ +
                                             ")\nSetGlobalVariable(DUT_INDEX,1)\nSetGlobalVariable(XTT_TIMEOUT,1000000)\n");
    fake.reset();

    EXPECT_TRUE(mm.SwitchPath(1, {{false, 1}, {true, 2}}, 101));
    EXPECT_EQ(mm.GetLastTxPort(), 1);
    EXPECT_EQ(mm.GetLastRxPort(), 2);
    EXPECT_TRUE(mm.SwitchPath(10, {{true, 3}}, 21037));
    EXPECT_TRUE(mm.SwitchPath(2, {{false, 1}}, 4));
    VOVIRE_CTest::SetSuiteEnvironmentVar("DUT_INDEX", "2");  // read afresh at every call
    EXPECT_TRUE(mm.SwitchPathByAntennaNumbers(10, {0, 1}, {2}));
    EXPECT_EQ(mm.LastTxAntennas(), (std::vector<int>{0, 1}));
    VOVIRE_CTest::SetSuiteEnvironmentVar("XTT_TIMEOUT", "300");
    mm.Lock();
    mm.Unlock();
    mm.SetPortsPaths();
    EXPECT_EQ(std::string(fake.calls()),
              "SwitchPathB(1," + config_ + ",1,WCDMA_TX1,WCDMA_RX2,WCDMA_B2)\n"
              "SwitchPathB(1," + config_ + ",1,LTE_RX3,LTE_B38)\n"
              "SwitchPathB(1," + config_ + ",1,GSM_TX1,GSM850)\n"
              "SwitchPathByAntennaNumbers(1," + config_ + ",2,WWAN_ANT0,WWAN_ANT1,WWAN_ANT2,)\n"
              "LockResource(1," + config_ + ",2,300)\nUnlockResource(1," + config_ + ",2)\n"
              "SetPortsPathsGlobalVariable(1," + config_ + ",2)\n");

    EXPECT_EQ(MessageOf([&] { mm.SwitchPath(1, {}, 101); }), "CMultiplexManager::SwitchPath -- Switch Path Size is 0 ");
    EXPECT_EQ(MessageOf([&] { mm.SwitchPath(5, {{true, 1}}, 0); }),
              "CMultiplexManager::SwitchPath -- Technology 5 not yet supported.");
    fake.setResult(0);
    EXPECT_EQ(MessageOf([&] { mm.SwitchPath(0, {{true, 1}}, 201); }),
              "SwitchPath(CDMA_RX1, CDMA_B1) from MultiplexManagerInterface fails.");
    EXPECT_EQ(MessageOf([&] { mm.Lock(); }), "CMultiplexManager::Lock Failed to lock resources.");
    EXPECT_EQ(MessageOf([&] { mm.Unlock(); }), "CMultiplexManager::Unlock Failed to release resources.");
}

TEST_F(MultiplexManager, SharedVariablesAndPathNumbers)
{
    FakeComponent fake;
    Configure(true);
    CMultiplexManager mm;
    fake.setVar("MultiplexerType", "6");
    fake.setVar("MCI_TX_CAL_PATH_NUMBERS", "3:7");
    fake.setVar("MCI_RX_CAL_PATH_NUMBERS", "3,7");
    fake.setVar("MM_Paths_For_AntNumbers", "5,0,9:4,6");
    EXPECT_EQ(mm.GetDutIndex(), 6);
    EXPECT_EQ(mm.GetMciTxCalPathNumbers(), (std::vector<int>{3, 7}));
    EXPECT_EQ(mm.GetMciRxCalPathNumbers(), (std::vector<int>{3, 7}));
    EXPECT_EQ(mm.GetTxPathNumberForAntenna(1), 5);
    EXPECT_EQ(mm.GetTxPathNumberForAntenna(2), 9);  // bounded by the Tx list, not the Rx list
    EXPECT_EQ(mm.GetRxPathNumberForAntenna(1), 6);
    EXPECT_EQ(MessageOf([&] { mm.GetRxPathNumberForAntenna(2); }), "Can't get Path Numbers by AntNum");
    EXPECT_EQ(MessageOf([&] { mm.GetTxPathNumberForAntenna(-1); }), "Can't get Path Numbers by AntNum");
}

} // namespace
