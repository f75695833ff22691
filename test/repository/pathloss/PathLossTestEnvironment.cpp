// Builds the process-wide repository and message streams once, in an
// installation root of their own, with the debug stream switched on so that
// the tests can see the start-up messages.
#include "core/CApplicationException.h"
#include "repository/IGlobalRepository.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class StreamsEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        root_ = fs::temp_directory_path() / ("rfcal_pathloss_env_" + std::to_string(getpid()));
        fs::create_directories(root_);
        setenv("RFCAL_ROOT", root_.c_str(), 1);
        GetGlobalRepository()->SetBool("enableServerDebugLogsOutput", true, 3);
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
