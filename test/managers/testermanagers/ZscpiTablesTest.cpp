// Correction tables of the ZSCPI manager: the station cal offsets of a
// calibration database fixture, single losses and whole tables, checked
// against the tables the emulated tester keeps.
#include "ZscpiTestSupport.h"

#include "repository/pathloss/CCalibrationManagerFactory.h"

namespace zscpi_tables {

using tester_test::FailureOf;
using zscpi_test::General;
using zscpi_test::Log;
using Table = std::map<double, double>;

const char kNoOffsets[] =
    "Failed to obtain station cal offsets for call box path.  Please ensure the set cal config test node was run.";

class ZscpiTables : public zscpi_test::ZscpiFixture {
protected:
    void SetUp() override
    {
        zscpi_test::ZscpiFixture::SetUp();
        GetCalibrationManager()->Open(std::string(RFCAL_SOURCE_DIR) + "/testing/fixtures/pathloss/caldb_zscpi.xml");
    }
    void TearDown() override
    {
        GetGlobalRepository()->RemoveValue("OverrideAuxOutPort");
        zscpi_test::ZscpiFixture::TearDown();
    }
    static void Configuration(const std::string& name) { GetCalibrationManager()->SetConfiguration(name); }
    std::vector<std::string> Assignments(const std::string& table) const
    {
        auto found = tester_->Table(table);
        return found ? found->assignments : std::vector<std::string>{};
    }
};

TEST_F(ZscpiTables, StationOffsetsOfTheFirstPortFillBothTables)
{
    Configuration("BOTH_PORTS");
    Version("2.0");
    manager_->SetRFInPort(51);
    manager_->SetRFOutPort(1);
    tester_->SetStateValue("version", "1.0");  // fixed texts whatever the version
    Sent();
    manager_->Load_Loss_Table();
    // The second port (none) takes the first port's offsets: its downlink
    // entries are sent again, its uplink commands are skipped.
    const std::string downlink = "ZNTV:MMEMory:ADD:CORRection 'DownlinkLosses', 8.697e+008, 0.875, 2.14e+009, 1.125";
    EXPECT_EQ(Sent(), (Log{"ZNTV:MMEMory:DELete:CORRection 'UplinkLosses'",
                           "ZNTV:MMEMory:DELete:CORRection 'DownlinkLosses'", downlink, "*OPC?", downlink, "*OPC?",
                           "ZNTV:SENSe:ROUTe:PORT:CLOSe (@1)", "*OPC?", "ZNTV:MMEM:STOR:CORR 'UplinkLosses'",
                           "ZNTV:SENS:CORR 'UplinkLosses', 1, 1", "*OPC?",
                           "ZNTV:MMEMory:ADD:CORRection 'UplinkLosses', 8.247e+008, 0.25, 1.95e+009, 0.5", "*OPC?"}));
    EXPECT_EQ(Entries("UplinkLosses"), (Table{{824.7e6, 0.25}, {1950e6, 0.5}}));
    EXPECT_EQ(Entries("DownlinkLosses"), (Table{{869.7e6, 0.875}, {2140e6, 1.125}}));
    EXPECT_EQ(Assignments("UplinkLosses"), std::vector<std::string>{"sense 1 1"});
    EXPECT_EQ(manager_->GetLoadedConfigName(), "BOTH_PORTS");
}

TEST_F(ZscpiTables, PortWithoutOffsetsTakesTheOtherPorts)
{
    Configuration("PORT_B_ONLY");
    manager_->SetLossTablePorts(51, 52);
    manager_->Load_Loss_Table();
    // Port 1's paths are empty: both ports load RF port 2's offsets.
    EXPECT_EQ(Entries("UplinkLosses"), (Table{{900e6, 3.0}}));
    EXPECT_EQ(Entries("DownlinkLosses"), (Table{{945e6, 3.5}}));
    EXPECT_EQ(Assignments("UplinkLosses"), std::vector<std::string>{"sense 1 2"});
    const Log sent = Sent();
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "ZNTV:SENS:CORR 'UplinkLosses', 1, 1"), 1);
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "ZNTV:SENS:CORR 'UplinkLosses', 1, 2"), 1);
}

TEST_F(ZscpiTables, MainOutputPortLoadsNoDownlinkEntries)
{
    Configuration("BOTH_PORTS");
    Version("1.4");
    manager_->SetRFOutPort(0);
    manager_->SetLossTablePorts(53, 0);
    tester_->Handle("ZNTV:MMEM:ADD:CORRection 'DownlinkLosses', 1e+09, 1", *std::make_unique<int>(0));
    manager_->Load_Loss_Table();
    EXPECT_FALSE(tester_->Table("DownlinkLosses"));
    EXPECT_EQ(Entries("UplinkLosses"), (Table{{700e6, 2.25}}));
    EXPECT_EQ(Assignments("UplinkLosses"), std::vector<std::string>{"sense 1 3"});
}

TEST_F(ZscpiTables, MissingUplinkOffsetsFailBeforeAnythingIsSent)
{
    for (const char* configuration : {"DOWNLINK_ONLY", "NO_SUCH_CONFIGURATION"}) {
        SCOPED_TRACE(configuration);
        Configuration(configuration);
        manager_->SetLossTablePorts(51, 52);
        EXPECT_EQ(FailureOf([&] { manager_->Load_Loss_Table(); }), General(kNoOffsets));
        EXPECT_EQ(Sent(), Log{});
        EXPECT_EQ(manager_->GetLoadedConfigName(), "");
    }
}

TEST_F(ZscpiTables, SinglePathLossRoundsHalvesAwayFromZero)
{
    Version("1.9");
    manager_->Set_Path_Loss(1.125, 0, 1950);
    EXPECT_EQ(Sent(), (Log{"ZNTV:MMEMory:DIR:CORRection? 'UplinkLosses'",
                           "ZNTV:MMEMory:STORe:CORRection 'UplinkLosses'", "ZNTV:SENSe:CORRection 'UplinkLosses', 1,1",
                           "ZNTV:MMEMory:ADD:CORRection 'UplinkLosses', 1.95e+009, 1.13",
                           "ZNTV:MMEMory:DIR:CORRection? 'DownlinkLosses'",
                           "ZNTV:MMEM:STORe:CORRection 'DownlinkLosses'", "ZNTV:SOURce:CORRection 'DownlinkLosses', 1, 1",
                           "ZNTV:MMEMory:ADD:CORRection 'DownlinkLosses', 1.95e+009, 1.13", "ZNTV:SYSTem:OPC?"}));
    // Existing tables only get the entry.
    manager_->Set_Path_Loss(-0.125, 2, 2140);
    EXPECT_EQ(Sent(), (Log{"ZNTV:MMEMory:DIR:CORRection? 'DownlinkLosses'",
                           "ZNTV:MMEMory:ADD:CORRection 'DownlinkLosses', 2.14e+009, -0.13", "ZNTV:SYSTem:OPC?"}));
    manager_->Set_Path_Loss(0.5, 1, 1950);
    EXPECT_EQ(Entries("UplinkLosses"), (Table{{1950e6, 0.5}}));
    EXPECT_EQ(Entries("DownlinkLosses"), (Table{{1950e6, 1.13}, {2140e6, -0.13}}));
    EXPECT_EQ(Assignments("DownlinkLosses"), std::vector<std::string>{"source 1 1"});
    Sent();
    // Any other type sends nothing but still waits.
    manager_->Set_Path_Loss(3.0, 3, 1950);
    EXPECT_EQ(Sent(), Log{"ZNTV:SYSTem:OPC?"});
}

TEST_F(ZscpiTables, SinglePathLossOnTheAuxiliaryOutput)
{
    GetGlobalRepository()->SetInt("OverrideAuxOutPort", 3, 3);
    Version("1.6");
    manager_->SetRFOutPort(1);
    Sent();
    manager_->Set_Path_Loss(2.004, 2, 836.52);
    EXPECT_EQ(Sent(), (Log{"ZNTV:MMEM:DIR:CORRection? 'AuxDownlinkLosses'",
                           "ZNTV:MMEM:STORe:CORRection 'AuxDownlinkLosses'",
                           "ZNTV:SOURce:CORRection 'AuxDownlinkLosses', 1, 3",
                           "ZNTV:MMEM:ADD:CORRection 'AuxDownlinkLosses', 8.3652e+008, 2", "ZNTV:SYSTem:OPC?"}));
    EXPECT_EQ(Entries("AuxDownlinkLosses"), (Table{{836.52e6, 2.0}}));
}

TEST_F(ZscpiTables, WholeTableSkipsFrequenciesOutOfRange)
{
    Version("1.9");
    tester_->SetStateValue("freq_max", "3e9");
    manager_->Set_Path_Loss_Table(0, {{0.3, 1.0}, {1000, 2.345}, {3000.5, 1.0}, {3000, -1.125}});
    EXPECT_EQ(Sent(), (Log{"ZNTV:MMEMory:STORe:CORRection 'UplinkLosses'",
                           "ZNTV:SENSe:CORRection 'UplinkLosses', 1, 1", "ZNTV:SYSTem:OPC?",
                           "ZNTV:SOURce:FREQuency:MAXimum?",
                           "ZNTV:MMEMory:ADD:CORRection 'UplinkLosses', 1e+009, 2.35, 3e+009, -1.13",
                           "ZNTV:SYSTem:OPC?"}));
    const std::string tail = " MHz is not allowed and will be ignored. Use values between 0.4 and 3000 MHz inclusive. "
                             "CZentrovaSCPICommonManager::Set_Path_Loss_Table\n";
    EXPECT_EQ(warnings_, (Log{"Warning: Given frequency of \"0.3\"" + tail, "Warning: Given frequency of \"3000.5\"" + tail}));
    EXPECT_EQ(Entries("UplinkLosses"), (Table{{1e9, 2.35}, {3e9, -1.13}}));

    // Every entry out of range: the table is made anew and left empty.
    manager_->Set_Path_Loss_Table(0, {{0.1, 1.0}});
    EXPECT_EQ(Sent().at(3), "ZNTV:MMEMory:ADD:CORRection 'UplinkLosses'");
    ASSERT_TRUE(tester_->Table("UplinkLosses"));
    EXPECT_EQ(Entries("UplinkLosses"), Table{});
}

TEST_F(ZscpiTables, WholeTableTypesAndPorts)
{
    Version("1.8");
    GetGlobalRepository()->SetInt("OverrideAuxOutPort", 3, 3);
    manager_->Set_Path_Loss_Table(2, {{1000, 1.0}});
    manager_->Set_Path_Loss_Table(1, {{2000, 2.0}});
    EXPECT_EQ(Assignments("AuxDownlinkLosses"), std::vector<std::string>{"source 1 3"});
    EXPECT_EQ(Assignments("DownlinkLosses"), std::vector<std::string>{"source 1 1"});
    EXPECT_EQ(Entries("AuxDownlinkLosses"), (Table{{1e9, 1.0}}));
    EXPECT_EQ(Entries("DownlinkLosses"), (Table{{2e9, 2.0}}));
    Sent();

    EXPECT_EQ(FailureOf([&] { manager_->Set_Path_Loss_Table(3, {{1000, 1.0}}); }),
              General("Unknown ZNTV SCPI path loss table type CZentrovaSCPICommonManager::Set_Path_Loss_Table"));
    EXPECT_EQ(FailureOf([&] { manager_->Set_Path_Loss_Table(0, {}); }),
              General("There has to be at least 1 path loss entry. Given number of path losses is "
                      "0.CZentrovaSCPICommonManager::Set_Path_Loss_Table"));
    EXPECT_EQ(Sent(), Log{});

    // A loss out of bounds stops before the entries: the new table stays empty.
    EXPECT_EQ(FailureOf([&] { manager_->Set_Path_Loss_Table(1, {{1000, 1.0}, {1100, 90.5}}); }),
              General("Given DownlinkLosses path loss of \"90.5\" dB is not allowed. Use values between-50 and 90 dB "
                      "inclusive. CZentrovaSCPICommonManager::Set_Path_Loss_Table"));
    ASSERT_TRUE(tester_->Table("DownlinkLosses"));
    EXPECT_EQ(Entries("DownlinkLosses"), Table{});
    EXPECT_NO_THROW(manager_->Set_Path_Loss_Table(1, {{1000, 90.0}, {1100, -50.0}}));
    EXPECT_EQ(Entries("DownlinkLosses"), (Table{{1e9, 90.0}, {1.1e9, -50.0}}));
}

TEST_F(ZscpiTables, ClearDeletesOnlyTablesThatExist)
{
    Configuration("BOTH_PORTS");
    Version("1.9");
    manager_->Clear_Path_Loss_Table();
    EXPECT_EQ(Sent(), (Log{"ZNTV:MMEMory:DIR:CORRection? 'UplinkLosses'", "ZNTV:MMEMory:DIR:CORRection? 'DownlinkLosses'",
                           "ZNTV:MMEMory:DIR:CORRection? 'AuxDownlinkLosses'", "ZNTV:SYSTem:OPC?"}));

    manager_->SetLossTablePorts(51, 0);
    manager_->Load_Loss_Table();
    Sent();
    manager_->Clear_Path_Loss_Table();
    EXPECT_EQ(Sent(), (Log{"ZNTV:MMEMory:DIR:CORRection? 'UplinkLosses'",
                           "ZNTV:MMEMory:DELete:CORRection 'UplinkLosses'",
                           "ZNTV:MMEMory:DIR:CORRection? 'DownlinkLosses'",
                           "ZNTV:MMEMory:DELete:CORRection 'DownlinkLosses'",
                           "ZNTV:MMEMory:DIR:CORRection? 'AuxDownlinkLosses'", "ZNTV:SYSTem:OPC?"}));
    EXPECT_FALSE(tester_->Table("UplinkLosses"));
    EXPECT_FALSE(tester_->Table("DownlinkLosses"));
    // The loaded configuration stays recorded.
    EXPECT_EQ(manager_->GetLoadedConfigName(), "BOTH_PORTS");
}

} // namespace zscpi_tables
