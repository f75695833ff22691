// Builds the process-wide repository and message streams once, in an
// installation root of their own, with the debug stream switched on so that
// the tests can see the start-up messages.
#include "logging/streams/CUIManagerV1_0.h"
#include "base/CApplicationException.h"
#include "repository/IGlobalRepository.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class StreamsEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        root_ = fs::temp_directory_path() / ("rfcal_pathloss_env_" + std::to_string(getpid()));
        // A station configuration where the default one looks for it, with
        // the streams' output switched on; loading it builds the streams.
        const fs::path databases = root_ / "drive_c" / "Zentrova" / "KIVRA" / "Databases";
        fs::create_directories(databases);
        std::ofstream(databases / "StationConfig.xml")
            << "<?xml version=\"1.0\"?>\n"
               "<!DOCTYPE StationConfiguration [ <!ATTLIST ItemGroup id ID #REQUIRED> ]>\n"
               "<StationConfiguration><ItemGroup id=\"BoolItems\">"
               "<ConfigItem name=\"enableServerDebugLogsOutput\" value=\"1\"/>"
               "</ItemGroup></StationConfiguration>\n";
        setenv("RFCAL_ROOT", root_.c_str(), 1);
        GetGlobalRepository();
        GetUIManager();
    }
    void TearDown() override
    {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

private:
    fs::path root_;
};

[[maybe_unused]] ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new StreamsEnvironment);

} // namespace
