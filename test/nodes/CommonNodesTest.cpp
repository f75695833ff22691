// The station-item and sleep nodes, run through the test database as a
// test tree runs them.
#include <gtest/gtest.h>

#include "NodesTestSupport.h"
#include "base/CApplicationException.h"
#include "platform/Clock.h"
#include "repository/IGlobalRepository.h"

using nodes_test::RunNode;
using nodes_test::StreamCapture;

namespace {

bool SetItem(const std::string& id, int type, const std::string& value,
             std::map<std::string, std::string> more = {}) {
    more["Config Item ID"] = id;
    more["Config Item Type"] = std::to_string(type);
    more["Config Item Value"] = value;
    return RunNode("DEVud_SetConfigItem", more);
}

}  // namespace

TEST(SetConfigItem, StoresTextsAndNumbersWithCRuntimeConversions) {
    platform::ManualClock clock;
    platform::ScopedClock scoped(clock);
    IGlobalRepository& r = *GetGlobalRepository();
    EXPECT_TRUE(SetItem("ItemText", 0, "Bench 1"));
    EXPECT_EQ(r.GetString("ItemText"), "Bench 1");
    EXPECT_TRUE(SetItem("ItemInt", 1, "12abc"));
    EXPECT_EQ(r.GetInt("ItemInt"), 12);
    EXPECT_TRUE(SetItem("ItemIntNone", 1, "abc"));
    EXPECT_EQ(r.GetInt("ItemIntNone"), 0);
    EXPECT_TRUE(SetItem("ItemDouble", 2, "2.5e1x"));
    EXPECT_DOUBLE_EQ(r.GetDouble("ItemDouble"), 25.0);
    EXPECT_TRUE(SetItem("ItemBool", 3, "7 yes"));
    EXPECT_TRUE(r.GetBool("ItemBool"));
    EXPECT_TRUE(SetItem("ItemBoolOff", 3, "yes"));
    EXPECT_FALSE(r.GetBool("ItemBoolOff"));
    EXPECT_TRUE(SetItem("ItemShared", 1, "41", {{"Use IPC Map?", "1"}}));
    EXPECT_EQ(r.GetInt("ItemShared"), 41);
}

TEST(SetConfigItem, ByReferenceCopiesADoubleWithSixSignificantDigits) {
    platform::ManualClock clock;
    platform::ScopedClock scoped(clock);
    IGlobalRepository& r = *GetGlobalRepository();
    r.SetDouble("SourcePi", 3.14159265, 3);
    EXPECT_TRUE(SetItem("CopiedPi", 2, "SourcePi", {{"By reference?", "1"}}));
    EXPECT_DOUBLE_EQ(r.GetDouble("CopiedPi"), 3.14159);
}

TEST(SetConfigItem, TakesAtLeastFiftyMilliseconds) {
    platform::ManualClock clock;
    platform::ScopedClock scoped(clock);
    StreamCapture capture;
    EXPECT_TRUE(SetItem("ItemTimed", 0, "x"));
    EXPECT_NE(capture.Debug().find("Sleep 50ms\n"), std::string::npos) << capture.Debug();
    EXPECT_EQ(clock.TotalSlept(), 50);
}

TEST(SetConfigItem, AnItemThatWasNotStoredFailsTheNodeWithItsReason) {
    platform::ManualClock clock;
    platform::ScopedClock scoped(clock);
    IGlobalRepository& r = *GetGlobalRepository();
    struct Case {
        int type;
        std::map<std::string, std::string> more;
        std::string error;
    };
    const Case cases[] = {
        {7, {}, "Invalid Type"},
        {3, {{"Use IPC Map?", "1"}}, "Invalid type for IPC map"},
        {0, {{"By reference?", "1"}}, "NoSuchSourceKey"},
        {0, {{"Get user input?", "1"}}, "operator input is not available in this build yet"},
    };
    for (const Case& c : cases) {
        StreamCapture capture;
        EXPECT_FALSE(SetItem("NotStored", c.type, "NoSuchSourceKey", c.more)) << c.error;
        EXPECT_NE(capture.Error().find(c.error), std::string::npos) << capture.Error();
        EXPECT_FALSE(r.HasKey("NotStored"));
    }
}

TEST(Sleep, SleepsTheDurationAndWritesItsBanners) {
    platform::ManualClock clock;
    platform::ScopedClock scoped(clock);
    StreamCapture capture;
    EXPECT_TRUE(RunNode("DEVud_Sleep", {{"Sleep Duration", "120"}}));
    EXPECT_EQ(clock.TotalSlept(), 120);
    EXPECT_NE(capture.Debug().find("Sleeping 120 ms\n"), std::string::npos);
    EXPECT_NE(capture.Log().find("Sleep start\n"), std::string::npos) << capture.Log();
    EXPECT_NE(capture.Log().find("Sleep complete\n"), std::string::npos) << capture.Log();
    EXPECT_TRUE(RunNode("DEVud_Sleep", {{"Sleep Duration", "0"}}));
    EXPECT_EQ(clock.TotalSlept(), 120);
}

TEST(Sleep, ANegativeDurationFailsTheNodeWithoutSleeping) {
    platform::ManualClock clock;
    platform::ScopedClock scoped(clock);
    StreamCapture capture;
    EXPECT_FALSE(RunNode("DEVud_Sleep", {{"Sleep Duration", "-5"}}));
    EXPECT_EQ(clock.TotalSlept(), 0);
    EXPECT_NE(capture.Error().find("GENERAL_PARAMETER_OUT_OF_BOUNDS"), std::string::npos) << capture.Error();
}
