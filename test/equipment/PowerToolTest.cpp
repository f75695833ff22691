// The power-measurement tool client against the fake tool program.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "EquipmentTestSupport.h"
#include "base/CApplicationException.h"
#include "equipment/CHORVMeasurementControl.h"
#include "equipment/CHORVWrapper.h"
#include "platform/Clock.h"

namespace {

class PowerTool : public ::testing::Test {
protected:
    void SetUp() override
    {
        equipment_test::InstallRoot();
        log_ = (equipment_test::InstallRoot().Path() / "power_tool.log").string();
        std::filesystem::remove(log_);
        setenv("FAKE_POWER_TOOL_LOG", log_.c_str(), 1);
        Register(FAKE_POWER_TOOL_PATH);
    }
    void TearDown() override
    {
        std::filesystem::remove(AutomationRegistrationFile("HORV"));
        unsetenv("FAKE_POWER_TOOL_LOG");
        unsetenv("FAKE_POWER_TOOL_OPTIONS");
    }
    static void Register(const std::string& exe)
    {
        const auto file = AutomationRegistrationFile("HORV");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << "{\"ServerExecutable\": \"" << exe << "\"}\n";
    }
    std::string Calls() const
    {
        std::ifstream in(log_);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    static std::string MessageOf(const std::function<void()>& f)
    {
        try {
            f();
        } catch (const CApplicationException& e) {
            return e.GetMessageText();
        }
        return "no exception";
    }

    platform::ManualClock clock_;
    platform::ScopedClock scoped_{clock_};
    std::string log_;
};

TEST_F(PowerTool, MeasurementSequenceWithReadBacks)
{
    CHORVWrapper wrapper;
    ASSERT_TRUE(wrapper.Init());
    EXPECT_EQ(clock_.TotalSlept(), 5000);
    CHORVMeasurementControl control;
    control.SetWrapper(&wrapper);
    control.SetTarget("ZOLT-1");
    control.SetAggregate(4);
    EXPECT_TRUE(control.DisableAllChannels());
    control.SetTrigger("T1");
    control.SetTriggerElement("T1", "VBATT", true);
    control.EnableChannel("VBATT");
    control.StopLogging();
    control.ClearLogging();
    control.StartLogging();
    double range = 0, mn = 0, mx = 0, avg = 0;
    int count = 0;
    control.GetChannelStatistics("VBATT", range, count, mn, mx, avg);
    EXPECT_EQ(range, 10.0);
    EXPECT_EQ(count, 5000);
    EXPECT_EQ(mn, 1.5);
    EXPECT_EQ(mx, 3.0);
    EXPECT_EQ(avg, 2.25);
    EXPECT_EQ(Calls(),
              "1 string:\"ZOLT-1\"\n"
              "2 string:\"1234567890123456789012345678901234567890\"\n"
              "3 int32:4\n4 int32:0\n"
              "5 string:\"\" byte:0\n"
              "13 string:\"T1\" byte:1 int32:0 byte:0 byte:1\n"
              "14 string:\"T1\" byte:0 int32:0 int32:0 byte:0 byte:0\n"
              "15 string:\"T1\" string:\"VBATT\" byte:1 double:0.0 byte:1\n"
              "16 string:\"T1\" string:\"VBATT\" byte:0 double:0.0 byte:0\n"
              "5 string:\"VBATT\" byte:1\n6 string:\"VBATT\" byte:0\n"
              "10\n11\n9\n"
              "12 string:\"VBATT\" double:0.0 int32:0 double:0.0 double:0.0 double:0.0\n");
}

TEST_F(PowerTool, RefusalsAndMismatchesThrowTheirMessages)
{
    setenv("FAKE_POWER_TOOL_OPTIONS", "lowercase-target,disable-channels,refuse=9", 1);
    CHORVWrapper wrapper;
    ASSERT_TRUE(wrapper.Init());
    CHORVMeasurementControl control;
    control.SetWrapper(&wrapper);
    EXPECT_EQ(MessageOf([&] { control.SetTarget(""); }), "Failed to set the target - Is the target () valid?");
    EXPECT_EQ(MessageOf([&] { control.SetTarget("ZOLT"); }), "Failed to set the target - Is the target (ZOLT) valid?");
    EXPECT_NO_THROW(control.SetTarget("zolt"));
    EXPECT_EQ(MessageOf([&] { control.EnableChannel("VBUS"); }),
              "Failed to set the channel state - Is the channel (VBUS) valid? - Is the ZOLT module connected?");
    EXPECT_EQ(MessageOf([&] { control.StartLogging(); }), "Failed to start logging");
    EXPECT_EQ(MessageOf([&] { control.SetTrigger(""); }),
              "Failed to setup the trigger - Is the trigger name () valid?");
    double r = 0, a = 0, b = 0, c = 0;
    int n = 0;
    EXPECT_EQ(MessageOf([&] { control.GetChannelStatistics("", r, n, a, b, c); }),
              "Failed to get the statistics for channel ");
}

TEST_F(PowerTool, ToolNotRegisteredFailsEveryOperation)
{
    std::filesystem::remove(AutomationRegistrationFile("HORV"));
    CHORVWrapper wrapper;
    EXPECT_FALSE(wrapper.Init());
    EXPECT_FALSE(wrapper.IsConnected());
    EXPECT_FALSE(wrapper.Start());
    CHORVMeasurementControl control;
    control.SetWrapper(&wrapper);
    EXPECT_EQ(MessageOf([&] { control.SetAggregate(2); }), "Failed to set the aggregate - Is the aggregate (2) valid?");
    Register("/nonexistent/horv");
    EXPECT_FALSE(wrapper.Init());
}

} // namespace
