// The ZSCPI measurement manager's loss tables on a multiplexed station:
// which downlink tables the RF port configuration asks for, and the tables
// per downlink port, with the fake multiplexer component as the station's
// multiplexer.
#include "../ZscpiManagerTestSupport.h"

#include <dlfcn.h>

#include <fstream>

#include "core/VOVIRE_CTest.h"
#include "equipment/CMultiplexManager.h"

namespace {

using namespace zscpi_manager_test;

class ZscpiManagerMultiplexer : public ZscpiManagerFixture {
protected:
    void SetUp() override {
        cleancal_test::InstallRoot();
        const std::string config = (cleancal_test::InstallRoot().Path() / "mux.cfg").string();
        std::ofstream(config) << "paths\n";
        GetGlobalRepository()->SetString("MULTIPLEX_MANAGER_INTERFACE_DLL_PATH", FAKE_MULTIPLEXER_PATH, 3);
        GetGlobalRepository()->SetString("MULTIPLEX_MANAGER_CONFIG_FILE", config, 3);
        VOVIRE_CTest::SetSuiteEnvironmentVar("DUT_INDEX", "1");
        handle = dlopen(FAKE_MULTIPLEXER_PATH, RTLD_NOW);
        ASSERT_NE(handle, nullptr);
        setVar = reinterpret_cast<void (*)(const char*, const char*)>(dlsym(handle, "SetGlobalVariable"));
        ASSERT_NE(setVar, nullptr);
        ASSERT_TRUE(CMultiplexManager::GetInstance().IsEnabled());
        Start("1.9");
    }
    void TearDown() override {
        ZscpiManagerFixture::TearDown();
        if (handle) dlclose(handle);
    }
    // Which of the three tables the tester holds after a load.
    std::vector<bool> Loaded(const char* type, const char* config) {
        setVar("MultiplexerType", type);
        setVar("MCI_ZVX_SCPI_EQUIPMENT_DEVICE_RF_PORT_CONFIG", config);
        Manager().LoadLossTable();
        Sent();
        return {emulator->Table("UplinkLosses").has_value(), emulator->Table("DownlinkLosses").has_value(),
                emulator->Table("AuxDownlinkLosses").has_value()};
    }

    void* handle = nullptr;
    void (*setVar)(const char*, const char*) = nullptr;
};

TEST_F(ZscpiManagerMultiplexer, DownlinkTablesByTheRfPortConfiguration) {
    EXPECT_EQ(Loaded("0", "X:RF1:RF1,RF2"), (std::vector<bool>{true, true, false}));
    EXPECT_EQ(Loaded("2", "X:RF1:RF2"), (std::vector<bool>{true, false, true}));
    EXPECT_EQ(Loaded("1", "X:RF1:RF2"), (std::vector<bool>{true, true, false}));
    EXPECT_EQ(Loaded("0", "X:RF1:RF11"), (std::vector<bool>{true, false, true}));  // not the same port

    struct Failure {
        const char* type;
        const char* config;
        std::string message;
    };
    const Failure failures[] = {
        {"0", "", "Multiplex Manager RF Port configuration is not valid."},
        {"0", "X:RF1", "Multiplex Manager RF Port configuration is not valid."},
        {"0", "X:RF1:", std::string("Multiplex Manager RF Port configuration names no downlink port. ") + kClass +
                            "LoadLossTable"},
    };
    for (const Failure& f : failures) {
        SCOPED_TRACE(f.config);
        Manager().TE_Set_Technology(1);
        setVar("MultiplexerType", f.type);
        setVar("MCI_ZVX_SCPI_EQUIPMENT_DEVICE_RF_PORT_CONFIG", f.config);
        EXPECT_EQ(ThrownText([&] { Manager().LoadLossTable(); }), f.message);
        bool reload = false;
        Manager().TE_Get_Apply_Path_Loss(reload);
        EXPECT_TRUE(reload);
        // The tester's tables were cleared first.
        Sent();
        EXPECT_FALSE(emulator->Table("UplinkLosses").has_value());
    }
}

TEST_F(ZscpiManagerMultiplexer, OneTablePerDownlinkPort) {
    setVar("MCI_ZVX_SCPI_EQUIPMENT_DEVICE_RF_PORT_CONFIG", "X:1:2,3");
    paths.outputs = {12, 13};
    Manager().TE_Set_Path_Loss_Tables(0);
    EXPECT_EQ(SentStarting({"ZNTV:SENSe:CORR", "ZNTV:SOURce:CORR", "ZNTV:MMEMory:ADD"}),
              (Lines{"ZNTV:SENSe:CORRection 'UplinkLosses', 1, 1",
                     "ZNTV:MMEMory:ADD:CORRection 'UplinkLosses', 1.92e+009, 0.5, 1.98e+009, 0.9",
                     "ZNTV:SOURce:CORRection 'DownlinkLosses2', 1, 2",
                     "ZNTV:MMEMory:ADD:CORRection 'DownlinkLosses2', 2.11e+009, 1.24, 2.17e+009, 1.6",
                     "ZNTV:SOURce:CORRection 'DownlinkLosses3', 1, 3",
                     "ZNTV:MMEMory:ADD:CORRection 'DownlinkLosses3', 2.11e+009, 2"}));
    // Fewer output cal paths than downlink ports: refused before anything is sent.
    paths.outputs = {12};
    EXPECT_EQ(ThrownText([&] { Manager().TE_Set_Path_Loss_Tables(0); }),
              std::string("The station has 1 tester input and 1 output cal path numbers for 2 downlink ports. ") +
                  kClass + "TE_Set_Path_Loss_Tables");
    EXPECT_TRUE(Sent().empty());
}

}  // namespace
