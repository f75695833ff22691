#pragma once
// Shared fixtures of the node tests: every test process works below its own
// installation root with the message streams switched on, and a capture of
// the log, debug and error streams.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "core/TestDatabase.h"
#include "support/StreamCapture.h"

namespace nodes_test {

// The installation root of the test process.
const std::filesystem::path& Root();
// The file-system path of a Windows path text.
std::filesystem::path Mapped(const std::string& windowsPath);
std::string ReadFile(const std::filesystem::path& path);
void WriteFile(const std::filesystem::path& path, const std::string& text);

using StreamCapture = test_support::StreamCapture;

// Runs one test of a registered class with the given parameters; the verdict.
bool RunNode(const std::string& className, const std::map<std::string, std::string>& parameters = {},
             const std::string& testName = "");

}  // namespace nodes_test
