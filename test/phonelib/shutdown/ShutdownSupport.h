#pragma once
// Shared helpers of the shut-down tests: process resources read from /proc,
// an operator prompt that records what it is asked, and waiting.
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/OperatorPrompt.h"
#include "support/WaitUntil.h"

namespace shutdown_support {

inline size_t CountEntries(const char* folder)
{
    size_t n = 0;
    if (DIR* d = opendir(folder)) {
        while (dirent* e = readdir(d))
            n += e->d_name[0] != '.' ? 1 : 0;
        closedir(d);
    }
    return n;
}

inline size_t Threads()
{
    return CountEntries("/proc/self/task");
}

inline size_t OpenFiles()
{
    return CountEntries("/proc/self/fd");
}

inline std::string ReadFile(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline bool IsLoaded(const std::string& libraryPath)
{
    return ReadFile("/proc/self/maps").find(libraryPath) != std::string::npos;
}

using test_support::WaitUntil;

inline std::string TempPath(const std::string& stem)
{
    static int counter = 0;
    return std::string(RFCAL_BINARY_DIR) + "/" + stem + "_" + std::to_string(getpid()) + "_" + std::to_string(counter++);
}

class RecordingPrompt : public platform::IOperatorPrompt {
public:
    RecordingPrompt() { platform::SetOperatorPrompt(this); }
    ~RecordingPrompt() override { platform::SetOperatorPrompt(nullptr); }
    platform::PromptAnswer Ask(const platform::OperatorPromptRequest& request) override
    {
        asked.push_back(request.caption + "|" + request.text);
        return request.defaultAnswer;
    }
    std::vector<std::string> asked;
};

} // namespace shutdown_support
