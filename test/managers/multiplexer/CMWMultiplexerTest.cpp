// CMW connectors dictated by the multiplexer's RF-port configuration, with
// the fake multiplexer component as the station's multiplexer.
#include "../TesterTestSupport.h"

#include <dlfcn.h>

#include <algorithm>

#include <fstream>

#include "core/VOVIRE_CTest.h"
#include "managers/testers/CCMWCommonManager.h"
#include "managers/testers/TesterRegistry.h"

namespace {

using tester_test::AddTester;
using tester_test::FailureOf;
using Log = std::vector<std::string>;

class CMWMultiplexer : public ::testing::Test {
protected:
    void SetUp() override
    {
        tester_test::FreshStation();
        TesterRegistry<CCMWCommonManager>::Get().Reset();
        const std::string config = (tester_test::InstallRoot().Path() / "mux.cfg").string();
        std::ofstream(config) << "paths\n";
        GetGlobalRepository()->SetString("MULTIPLEX_MANAGER_INTERFACE_DLL_PATH", FAKE_MULTIPLEXER_PATH, 3);
        GetGlobalRepository()->SetString("MULTIPLEX_MANAGER_CONFIG_FILE", config, 3);
        VOVIRE_CTest::SetSuiteEnvironmentVar("DUT_INDEX", "1");
        handle_ = dlopen(FAKE_MULTIPLEXER_PATH, RTLD_NOW);
        ASSERT_NE(handle_, nullptr);
        setVar_ = reinterpret_cast<void (*)(const char*, const char*)>(dlsym(handle_, "SetGlobalVariable"));
        for (const char* name : {"MultiplexerType", "MM_DISABLE_RF_PORT_SELECTION_IN_NON_MM_NODE",
                                 "MCI_EQUIPMENT_DEVICE_RF_PORT_CONFIG", "MCI_EQUIPMENT_DEVICE_RF_PORT_CONFIG_DUT1"})
            setVar_(name, "");
        cmw_ = tester_test::MakeEmulator("rs_cmw.dialect");
        AddTester("Call_Processor1", "CMW500", cmw_->StartTcp(0));
        manager_ = CCMWCommonManager::GetInstance(nullptr);
    }
    void TearDown() override
    {
        manager_ = RefPtr<CCMWCommonManager>();
        TesterRegistry<CCMWCommonManager>::Get().Reset();
        tester_test::FreshStation();
        if (handle_)
            dlclose(handle_);
    }
    // Routes the port (GPRF) and reads its connectors.
    void Connectors(int port, std::string& output, std::string& input, Log& tx)
    {
        RF_PORT_ENUM p = static_cast<RF_PORT_ENUM>(port);
        manager_->SetRFOutPort(p, 1);
        manager_->GetRFConnectors(output, input, tx);
    }

    void* handle_ = nullptr;
    void (*setVar_)(const char*, const char*) = nullptr;
    std::unique_ptr<instrument_emulator::InstrumentEmulator> cmw_;
    RefPtr<CCMWCommonManager> manager_;
};

TEST_F(CMWMultiplexer, ConfigurationChoosesTheConnectors)
{
    setVar_("MultiplexerType", "1");
    setVar_("MCI_EQUIPMENT_DEVICE_RF_PORT_CONFIG", "A:RF1C:RF1O,RF3O");
    std::string o, i;
    Log tx;
    Connectors(0, o, i, tx);
    EXPECT_EQ(i, "RF1C");
    EXPECT_EQ(o, "RF1O");
    EXPECT_EQ(tx, (Log{"RF1O", "RF3O"}));
    tx.clear();
    Connectors(1, o, i, tx);
    EXPECT_EQ(o, "RF3O");
    // The routing commands used the configured connectors.
    const Log log = cmw_->CommandLog();
    EXPECT_NE(std::find(log.begin(), log.end(), "ROUTe:GPRF:GENerator:SCENario:SALone RF3O, TX1"), log.end());

    setVar_("MCI_EQUIPMENT_DEVICE_RF_PORT_CONFIG", "A:RFAC:RF1O,RF3O");
    tx.clear();
    Connectors(0, o, i, tx);
    EXPECT_EQ(o, "RF1O,RF3O");
    EXPECT_EQ(i, "RFAC");

    // The DUT's own configuration comes first.
    setVar_("MCI_EQUIPMENT_DEVICE_RF_PORT_CONFIG_DUT1", "B:RF2C:RF1O");
    tx.clear();
    Connectors(0, o, i, tx);
    EXPECT_EQ(i, "RF2C");
    EXPECT_EQ(o, "RF1O");
}

TEST_F(CMWMultiplexer, BadConfigurationAndSwitchAreRefused)
{
    setVar_("MM_DISABLE_RF_PORT_SELECTION_IN_NON_MM_NODE", "1");
    setVar_("MCI_EQUIPMENT_DEVICE_RF_PORT_CONFIG", "A:RFAC");
    std::string o, i;
    EXPECT_EQ(FailureOf([&] { manager_->GetRFConnectors(o, i); }).message,
              "Multiplex Manager RF Port configuration is not valid.");
    setVar_("MCI_EQUIPMENT_DEVICE_RF_PORT_CONFIG", "A:B:C:D");
    EXPECT_EQ(FailureOf([&] { manager_->GetRFConnectors(o, i); }).message,
              "Multiplex Manager RF Port configuration is not valid.");
    manager_->EnableRFSwitchCapability();
    EXPECT_EQ(FailureOf([&] { manager_->GetRFConnectors(o, i); }).message,
              "CMW100 Switch Capability cannot be used with Multiplex manager");
}

TEST_F(CMWMultiplexer, NoConfigurationKeepsTheOwnConnectors)
{
    // Not applying (type 0, selection not disabled) or applying without a
    // configuration: the tester's own connectors stand.
    setVar_("MCI_EQUIPMENT_DEVICE_RF_PORT_CONFIG", "A:RF1C:RF1O");
    std::string o, i;
    Log tx;
    Connectors(0, o, i, tx);
    EXPECT_EQ(i, "RFAC");
    setVar_("MultiplexerType", "3");
    setVar_("MCI_EQUIPMENT_DEVICE_RF_PORT_CONFIG", "");
    Connectors(1, o, i, tx);
    EXPECT_EQ(o, "RFAO");
    EXPECT_EQ(tx, Log{});
}

} // namespace
