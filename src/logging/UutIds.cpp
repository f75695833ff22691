#include "logging/UutIds.h"

#include "platform/Clock.h"

#include <cstring>
#include <sys/syscall.h>
#include <unistd.h>

bool GenerateUUTIds(const char* const*, char** outputIds, int count, const char*, const char*, size_t bufferSize)
{
    if (count <= 0 || outputIds == nullptr || bufferSize == 0)
        return true;
    const unsigned long processId = static_cast<unsigned long>(getpid());
    const unsigned long threadId = static_cast<unsigned long>(syscall(SYS_gettid));
    const long long ms = static_cast<long long>(platform::NowMs());
    const std::string suffix = "_" + std::to_string(processId) + "_" + std::to_string(threadId) + "_" + std::to_string(ms);
    for (int i = 0; i < count; ++i) {
        if (outputIds[i] == nullptr)
            continue;
        std::string id = "UUTID" + std::to_string(i + 1) + suffix;
        size_t length = std::min(id.size(), bufferSize - 1);
        std::memcpy(outputIds[i], id.data(), length);
        outputIds[i][length] = '\0';
    }
    return true;
}

std::ostream& WriteNameValuePair(std::ostream& stream, const std::pair<std::string, std::string>& pair)
{
    return stream << pair.first << ':' << pair.second;
}
