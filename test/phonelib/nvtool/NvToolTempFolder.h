#pragma once
// A fresh folder per test under the system's temporary folder, removed after
// the test.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

class NvToolTempFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder_ = std::filesystem::temp_directory_path() /
                  ("nvtool_" + std::string(info->test_suite_name()) + "_" + info->name() + "_" +
                   std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
        std::filesystem::create_directories(folder_ / "sub");
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::filesystem::path folder_;
};
