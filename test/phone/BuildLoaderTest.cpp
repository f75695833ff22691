// The build loader running a fake download tool: configuration rules, the
// success marker of the last output chunk, passes with power cycles, and the
// time bound of one attempt.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "PhoneTestSupport.h"
#include "base/CApplicationException.h"
#include "phone/CBuildLoader.h"
#include "phone/TestEnvironmentAccess.h"
#include "repository/IGlobalRepository.h"

using namespace phone_test;

namespace {

class CountingSupply : public IPhonePowerSupplyControl {
public:
    CountingSupply() { SetPhonePowerSupplyControl(this); }
    ~CountingSupply() override { SetPhonePowerSupplyControl(nullptr); }
    void SetPowerSupplyOutput(bool on) override { switches += on ? "1" : "0"; }
    void SetPowerSupplyVoltage(double) override {}
    std::string switches;
};

class BuildLoaderTest : public PhoneLayerTest {
protected:
    void SetUp() override
    {
        PhoneLayerTest::SetUp();
        repository->SetString("CommonTestEnvironmentManagerVersion", "1.0", 3);
        repository->SetInt("BootLoaderCOMPort", 12, 3);
        repository->RemoveValue("BuildLoaderAttemptTimeout_ms");
        log = std::string(RFCAL_BINARY_DIR) + "/fake_tool_" + std::to_string(getpid()) + ".log";
        std::remove(log.c_str());
        setenv("FAKE_TOOL_LOG", log.c_str(), 1);
    }
    void TearDown() override
    {
        unsetenv("FAKE_TOOL_LOG");
        std::remove(log.c_str());
        loader.SetEnabled(false);
        repository->RemoveValue("BootLoaderCOMPort");
        PhoneLayerTest::TearDown();
    }
    std::vector<std::string> Runs()
    {
        std::vector<std::string> lines;
        std::ifstream in(log);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    void Configure(const std::string& build, int tries, int passes)
    {
        loader.Configure(tool, build, tries, passes);
    }

    IGlobalRepository* repository = GetGlobalRepository();
    CBuildLoader& loader = CBuildLoader::Instance();
    const std::string tool = std::string(RFCAL_SOURCE_DIR) + "/test/phone/fake_download_tool.sh";
    std::string log;
    CountingSupply supply;
    platform::ManualClock clock;
    platform::ScopedClock scopedClock{clock};
};

TEST_F(BuildLoaderTest, ConfigurationIsNeededAndTheComPortWithIt)
{
    try {
        loader.LoadBuild();
        ADD_FAILURE();
    } catch (const CApplicationException& e) {
        EXPECT_EQ(e.GetMessageText(), "Please run BuildsLoaderConfigNode to provide the location ");
    }
    repository->RemoveValue("BootLoaderCOMPort");
    try {
        Configure("good", 1, 0);
        ADD_FAILURE();
    } catch (const CApplicationException& e) {
        EXPECT_EQ(e.GetMessageText(), "Please enter build loader port number in Station Config. Example : "
                                      "<ConfigItem name=\"BootLoaderCOMPort\" value=\"xx\"/>");
    }
    EXPECT_FALSE(loader.IsConfigured());
    repository->SetInt("BootLoaderCOMPort", 12, 3);
    Configure("good", 1, 0);
    loader.SetEnabled(true);
    EXPECT_TRUE(loader.IsConfigured());
    loader.SetEnabled(false);
    EXPECT_FALSE(loader.IsConfigured());
}

TEST_F(BuildLoaderTest, AGoodLoadRunsTheToolDirectlyWithPortAndBuild)
{
    Configure("good", 3, 1);
    EXPECT_TRUE(loader.LoadBuild());
    EXPECT_EQ(Runs(), (std::vector<std::string>{"-p 12 -i good"}));
    EXPECT_TRUE(supply.switches.empty());
    EXPECT_EQ(clock.TotalSlept(), 2000);
    const std::string logText = streams.Log();
    EXPECT_NE(logText.find("Loading *.mbn using BXL start"), std::string::npos);
    EXPECT_NE(logText.find("Executing:\n  " + tool + " -p 12 -i good\n\n"), std::string::npos);
    // The collected output is shown after every chunk.
    EXPECT_NE(logText.find("Opening port 12\nSending image...\n1048576 bytes sent in 12.5 s\n"), std::string::npos);
    EXPECT_NE(logText.find("Execute VREK load build complete"), std::string::npos);
}

TEST_F(BuildLoaderTest, FailedPassesArePowerCycledAndReported)
{
    struct Case {
        const char* build;
        int tries, passes;
        size_t runs;
        const char* switches;
    };
    const Case cases[] = {{"early", 2, 1, 4, "0101"}, {"silent", 1, 0, 1, "01"}, {"good", 0, 2, 0, "010101"}};
    for (const Case& c : cases) {
        std::remove(log.c_str());
        supply.switches.clear();
        streams.Clear();
        Configure(c.build, c.tries, c.passes);
        EXPECT_FALSE(loader.LoadBuild()) << c.build;
        EXPECT_EQ(Runs().size(), c.runs) << c.build;
        EXPECT_EQ(supply.switches, c.switches) << c.build;
        EXPECT_NE(streams.Error().find("Build Load failed. Please check the COM port, build loader location and build "
                                       "location."),
                  std::string::npos);
        if (c.runs > 0)
            EXPECT_NE(streams.Log().find("Execute VREK load build failed to complete"), std::string::npos);
    }
}

TEST_F(BuildLoaderTest, AnAttemptThatDoesNotEndIsEndedOnTime)
{
    repository->SetInt("BuildLoaderAttemptTimeout_ms", 500, 3);
    Configure("hang", 1, 0);
    EXPECT_FALSE(loader.LoadBuild());
    EXPECT_NE(streams.Error().find("The download tool did not end within 500 ms and was ended"), std::string::npos);
}

} // namespace
