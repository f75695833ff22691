// ZSCPI port routing and correction-table ports dictated by the
// multiplexer's RF port configuration, with the fake multiplexer component
// as the station's multiplexer.
#include "../ZscpiTestSupport.h"

#include <dlfcn.h>

#include <fstream>

#include "core/VOVIRE_CTest.h"

namespace zscpi_multiplexer {

using tester_test::FailureOf;
using zscpi_test::General;
using zscpi_test::Log;

class ZscpiMultiplexer : public zscpi_test::ZscpiFixture {
protected:
    void SetUp() override
    {
        zscpi_test::ZscpiFixture::SetUp();
        const std::string config = (tester_test::InstallRoot().Path() / "mux.cfg").string();
        std::ofstream(config) << "paths\n";
        GetGlobalRepository()->SetString("MULTIPLEX_MANAGER_INTERFACE_DLL_PATH", FAKE_MULTIPLEXER_PATH, 3);
        GetGlobalRepository()->SetString("MULTIPLEX_MANAGER_CONFIG_FILE", config, 3);
        VOVIRE_CTest::SetSuiteEnvironmentVar("DUT_INDEX", "2");
        handle_ = dlopen(FAKE_MULTIPLEXER_PATH, RTLD_NOW);
        ASSERT_NE(handle_, nullptr);
        setVar_ = reinterpret_cast<void (*)(const char*, const char*)>(dlsym(handle_, "SetGlobalVariable"));
        for (const char* name : {"MM_DISABLE_RF_PORT_SELECTION_IN_NON_MM_NODE", "MCI_EQUIPMENT_DEVICE_RF_PORT_CONFIG",
                                 "MCI_EQUIPMENT_DEVICE_RF_PORT_CONFIG_DUT2",
                                 "MCI_ZVX_SCPI_EQUIPMENT_DEVICE_RF_PORT_CONFIG"})
            setVar_(name, "");
    }
    void TearDown() override
    {
        zscpi_test::ZscpiFixture::TearDown();
        if (handle_)
            dlclose(handle_);
    }

    void* handle_ = nullptr;
    void (*setVar_)(const char*, const char*) = nullptr;
};

TEST_F(ZscpiMultiplexer, OutputPortRoutesFromThePerDutConfiguration)
{
    Version("1.8");
    setVar_("MCI_EQUIPMENT_DEVICE_RF_PORT_CONFIG", "A:1:2,3");
    manager_->SetRFOutPort(1);
    EXPECT_EQ(Sent(), (Log{"ZNTV:SOURce:ROUTe:PORT:CLOSe (@2,3)", "ZNTV:SENSe:ROUTe:PORT:CLOSe (@1)"}));
    // The DUT's own configuration comes first.
    setVar_("MCI_EQUIPMENT_DEVICE_RF_PORT_CONFIG_DUT2", "B:4:5");
    manager_->SetRFOutPort(0);
    EXPECT_EQ(Sent(), (Log{"ZNTV:SOURce:ROUTe:PORT:CLOSe (@5)", "ZNTV:SENSe:ROUTe:PORT:CLOSe (@4)"}));
    EXPECT_EQ(manager_->GetRFOutPortSelection(), 0);

    // Selection disabled outside multiplexed nodes: nothing sent, selection kept.
    for (const char* disable : {"1", " +7x"}) {
        setVar_("MM_DISABLE_RF_PORT_SELECTION_IN_NON_MM_NODE", disable);
        manager_->SetRFOutPort(1);
        EXPECT_EQ(Sent(), Log{});
        EXPECT_EQ(manager_->GetRFOutPortSelection(), 1);
    }
    for (const char* enabled : {"0", "-1", "no"}) {
        setVar_("MM_DISABLE_RF_PORT_SELECTION_IN_NON_MM_NODE", enabled);
        manager_->SetRFOutPort(0);
        EXPECT_EQ(Sent().size(), 2u);
    }
}

TEST_F(ZscpiMultiplexer, OutputPortRefusesAConfigurationWithoutThreeFields)
{
    Version("2.0");
    setVar_("MCI_EQUIPMENT_DEVICE_RF_PORT_CONFIG", "A:1:1");
    manager_->SetRFOutPort(0);
    Sent();
    for (const char* config : {"A:1", "A:1:2:3", ""}) {
        SCOPED_TRACE(config);
        setVar_("MCI_EQUIPMENT_DEVICE_RF_PORT_CONFIG", config);
        EXPECT_EQ(FailureOf([&] { manager_->SetRFOutPort(1); }),
                  General("Multiplex Manager RF Port configuration " + std::string(config) + " is not valid."));
        EXPECT_EQ(manager_->GetRFOutPortSelection(), 0);
    }
    EXPECT_EQ(Sent(), Log{});
    // Below 1.8 the configuration is not consulted.
    zscpi_test::Registry::Get().Reset();
    manager_ = CZentrovaSCPICommonManager::GetInstance(nullptr);
    Version("1.6");
    manager_->SetRFOutPort(1);
    EXPECT_EQ(Sent(), Log{"ZNTV:SOURce:OUTPut:PORT 2"});
}

TEST_F(ZscpiMultiplexer, CorrectionTablesTakeTheirPortsFromTheZscpiConfiguration)
{
    Version("1.9");
    setVar_("MCI_ZVX_SCPI_EQUIPMENT_DEVICE_RF_PORT_CONFIG", "T:3:4,5");
    setVar_("MM_DISABLE_RF_PORT_SELECTION_IN_NON_MM_NODE", "1");
    manager_->SetRFOutPort(1);  // the downlink table stays the main one
    Sent();
    manager_->Set_Path_Loss(0.5, 0, 1000);
    EXPECT_EQ(Sent(), (Log{"ZNTV:MMEMory:DIR:CORRection? 'UplinkLosses'",
                           "ZNTV:MMEMory:STORe:CORRection 'UplinkLosses'", "ZNTV:SENSe:CORRection 'UplinkLosses', 1,3",
                           "ZNTV:MMEMory:ADD:CORRection 'UplinkLosses', 1e+009, 0.5",
                           "ZNTV:MMEMory:DIR:CORRection? 'DownlinkLosses'",
                           "ZNTV:MMEM:STORe:CORRection 'DownlinkLosses'", "ZNTV:SOURce:CORRection 'DownlinkLosses', 1, 4",
                           "ZNTV:SOURce:CORRection 'DownlinkLosses', 1, 5",
                           "ZNTV:MMEMory:ADD:CORRection 'DownlinkLosses', 1e+009, 0.5", "ZNTV:SYSTem:OPC?"}));
    EXPECT_EQ(tester_->Table("DownlinkLosses")->assignments, (std::vector<std::string>{"source 1 4", "source 1 5"}));

    manager_->Set_Path_Loss_Table(2, {{1000, 1.0}});
    EXPECT_EQ(tester_->Table("AuxDownlinkLosses")->assignments, (std::vector<std::string>{"source 1 4", "source 1 5"}));
    manager_->Set_Path_Loss_Table(0, {{1000, 1.0}});
    EXPECT_EQ(tester_->Table("UplinkLosses")->assignments, (std::vector<std::string>{"sense 1 3"}));
    Sent();

    setVar_("MCI_ZVX_SCPI_EQUIPMENT_DEVICE_RF_PORT_CONFIG", "T:3");
    for (auto call : {+[](CZentrovaSCPICommonManager& m) { m.Set_Path_Loss(0.5, 1, 1000); },
                      +[](CZentrovaSCPICommonManager& m) { m.Set_Path_Loss_Table(1, {{1000, 1.0}}); }}) {
        const tester_test::Failure failure = FailureOf([&] { call(*manager_); });
        EXPECT_EQ(failure.name, "GENERAL_EXCEPTION");
        const std::string tail = "Multiplex Manager RF Port configuration T:3 is not valid.";
        ASSERT_GT(failure.message.size(), tail.size());
        EXPECT_EQ(failure.message.substr(failure.message.size() - tail.size()), tail);
        EXPECT_EQ(failure.message.rfind("CZentrovaSCPICommonManagerTables.cpp", 0), 0u) << failure.message;
    }
    EXPECT_EQ(Sent(), Log{});
}

} // namespace zscpi_multiplexer
