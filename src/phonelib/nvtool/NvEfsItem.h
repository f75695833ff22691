#pragma once
// An NV item kept as a file of the phone's embedded file system, addressed
// by its path (NV id 0xFFFF).
#include <string>

#include "phonelib/nvtool/NVItem.h"

// 1 to 1024 characters, starting with '/'.
bool IsValidEfsFilePath(const std::string& path);
// The decimal number after the first "_Subscription" of the path, else 0.
uint8_t ParseSubscriptionFromPath(const std::string& path);

class NvEfsItem : public NVItem {
public:
    // Throws std::invalid_argument for a path IsValidEfsFilePath refuses.
    explicit NvEfsItem(const std::string& path);

    // name:path:type layout.
    void GetCodeLayoutText(std::string* buffer) const override;

    bool SetFilePath(const std::string& path);
    std::string GetFilePath() const { return path_; }

private:
    std::string path_;
};
