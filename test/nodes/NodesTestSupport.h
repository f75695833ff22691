#pragma once
// Shared fixtures of the node tests: every test process works below its own
// installation root with the message streams switched on, and a capture of
// the log, debug and error streams.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <mutex>
#include <string>

#include "core/TestDatabase.h"

namespace nodes_test {

// The installation root of the test process.
const std::filesystem::path& Root();
// The file-system path of a Windows path text.
std::filesystem::path Mapped(const std::string& windowsPath);
std::string ReadFile(const std::filesystem::path& path);
void WriteFile(const std::filesystem::path& path, const std::string& text);

class StreamCapture {
public:
    StreamCapture();
    ~StreamCapture();
    std::string Log() const;
    std::string Debug() const;
    std::string Error() const;

private:
    static void OnLog(void* context, const std::string& text);
    static void OnDebug(void* context, const std::string& text);
    static void OnError(void* context, const std::string& text);
    mutable std::mutex mutex_;
    std::string log_, debug_, error_;
};

// Runs one test of a registered class with the given parameters; the verdict.
bool RunNode(const std::string& className, const std::map<std::string, std::string>& parameters = {},
             const std::string& testName = "");

}  // namespace nodes_test
