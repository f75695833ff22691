#include "phonelib/nvtool/NvEfsItem.h"

#include <stdexcept>

bool IsValidEfsFilePath(const std::string& path)
{
    return !path.empty() && path.size() <= 1024 && path[0] == '/';
}

uint8_t ParseSubscriptionFromPath(const std::string& path)
{
    static const std::string marker = "_Subscription";
    const size_t at = path.find(marker);
    if (at == std::string::npos)
        return 0;
    uint32_t number = 0;
    for (size_t i = at + marker.size(); i < path.size() && path[i] >= '0' && path[i] <= '9'; ++i)
        number = (number * 10 + static_cast<uint32_t>(path[i] - '0')) & 0xFFFFU;
    return static_cast<uint8_t>(number);
}

NvEfsItem::NvEfsItem(const std::string& path) : NVItem(0xFFFF)
{
    SetKind(NVItemKind_Efs);
    if (!SetFilePath(path))
        throw std::invalid_argument("Inavlid argument: efsFilename");
    SetSubscriptionUnclamped(ParseSubscriptionFromPath(path));
}

bool NvEfsItem::SetFilePath(const std::string& path)
{
    if (!IsValidEfsFilePath(path))
        return false;
    path_ = path;
    return true;
}
