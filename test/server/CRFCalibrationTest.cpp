// The server object in-process: the configuration methods reach the
// repository and the calibration manager, and missing required arguments
// make a method do nothing.
#include <gtest/gtest.h>

#include <vector>

#include "repository/IGlobalRepository.h"
#include "repository/pathloss/CCalibrationManagerFactory.h"
#include "server/CRFCalibration.h"
#include "ServerTestSupport.h"

namespace {

class ServerObject : public ::testing::Test {
protected:
    void SetUp() override { object.ClearEquipConfig(); }
    void TearDown() override { object.ClearEquipConfig(); }

    std::vector<EquipmentConfigItem> Equipment() {
        std::vector<EquipmentConfigItem> list;
        GetGlobalRepository()->GetEquipmentList(list);
        return list;
    }

    std::vector<std::pair<int32_t, std::string>> events;
    CRFCalibration object{[this](int32_t kind, const std::string& text) { events.emplace_back(kind, text); }};
};

TEST_F(ServerObject, EquipmentItemsNeedTheirRequiredTexts) {
    const OptText none;
    object.AddGpibEquipConfigItem("Tester1", "CMW500", "Tester", "20", none, none);
    object.AddGpibEquipConfigItem("Tester2", "CMW500", "Tester", none, "3", "");  // no pad: nothing
    object.AddVisaEquipConfigItem("Supply1", "N6705", "PowerSupply", "TCPIP0::10.0.0.2::INSTR", "cmdDelay,5");
    object.AddVisaEquipConfigItem("Supply2", none, "PowerSupply", "x", "");
    object.AddIpEquipConfigItem("Sa1", "FSW", "SpectrumAnalyzer", none, "10.0.0.3", "");
    object.AddIpEquipConfigItem("Sa2", "FSW", "SpectrumAnalyzer", "1", none, "");
    object.AddRs232EquipConfigItem("Switch1", "SW", "Switch", "4", "");
    object.AddRs232EquipConfigItem(none, "SW", "Switch", "4", "");

    const auto list = Equipment();
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0].identifier, "TESTER1");
    EXPECT_EQ(list[0].pad, 20);
    EXPECT_EQ(list[0].sad, -1);  // absent sad is the empty text: not given
    EXPECT_EQ(list[0].linktype, EQUIP_COMM_TL_GPIB);
    EXPECT_EQ(list[1].visa, "TCPIP0::10.0.0.2::INSTR");
    EXPECT_EQ(list[1].cmdDelay, 5);
    EXPECT_EQ(list[2].ip, "10.0.0.3");
    EXPECT_EQ(list[2].linktype, EQUIP_COMM_TL_TCPIP);
    EXPECT_EQ(list[3].comport, 4);

    object.ClearEquipConfig();
    EXPECT_TRUE(Equipment().empty());
}

TEST_F(ServerObject, StationItemsAndTheirGroup) {
    object.AddStationConfigItem(0, "ServerTestText", "Bench 3");
    object.AddStationConfigItem(2, "ServerTestLong", "42");
    object.AddStationConfigItem(0, "ServerTestAbsent", std::nullopt);
    IGlobalRepository* repository = GetGlobalRepository();
    EXPECT_EQ(repository->GetString("ServerTestText"), "Bench 3");
    EXPECT_EQ(repository->GetInt("ServerTestLong"), 42);
    EXPECT_FALSE(repository->HasKey("ServerTestAbsent"));
    object.ClearStationConfig();
    EXPECT_FALSE(repository->HasKey("ServerTestText"));
    EXPECT_FALSE(repository->HasKey("ServerTestLong"));
}

TEST_F(ServerObject, NetLossesGoToTheCalibrationManager) {
    object.ClearRfNetLoss();
    object.LoadSingleRfNetLoss(900.0, 1.5);
    object.LoadMultipleRfNetLoss(2, 1800.0, 2.25);
    object.LoadMultipleConfigRfNetLoss("BENCH_A", 3, 2100.0, 3.75);
    object.LoadMultipleConfigRfNetLoss(std::nullopt, 4, 2100.0, 9.0);  // no configuration: nothing
    ICalibrationManager* manager = GetCalibrationManager();
    manager->SetConfiguration("VIRTUAL_CONFIG");
    EXPECT_DOUBLE_EQ(manager->GetLoss(-1, 900.0), 1.5);
    EXPECT_DOUBLE_EQ(manager->GetLoss(2, 1800.0), 2.25);
    ASSERT_TRUE(manager->HasConfiguration("BENCH_A"));
    manager->SetConfiguration("BENCH_A");
    EXPECT_DOUBLE_EQ(manager->GetLoss(3, 2100.0), 3.75);
    object.ClearRfNetLoss();
    EXPECT_FALSE(manager->HasConfiguration("BENCH_A"));
}

TEST_F(ServerObject, EnvironmentTreeNameAndTestList) {
    object.SetEnvironmentVar("ServerTestVar", "v1");
    std::string value = "stale";
    object.GetEnvironmentVar("ServerTestVar", value);
    EXPECT_EQ(value, "v1");
    object.GetEnvironmentVar("ServerTestNoSuchVar", value);
    EXPECT_EQ(value, "");
    object.SetLogFilename("tree.xtt");
    object.GetEnvironmentVar("TreeFileName", value);
    EXPECT_EQ(value, "tree.xtt");

    int32_t id = -1;
    object.AddTest("A", std::nullopt, id);
    EXPECT_EQ(id, 0);
    object.AddParameter(0, "p", "1", std::nullopt, "0", "m");
    std::vector<std::string> list{"stale"};
    object.GetTestList(1, list);
    EXPECT_EQ(list, (std::vector<std::string>{"A / \n    [p,1,m,,0]\n"}));
    int16_t passFail = 7;
    object.Execute("X", "NoClass", std::vector<std::string>{"a"}, std::nullopt, passFail);
    EXPECT_EQ(passFail, 0);
}

}  // namespace
