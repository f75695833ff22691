#include "phonelib/nvtool/NVDefinitionRegistry.h"

#include <filesystem>

#include "platform/PathMap.h"

CNVDefFile::~CNVDefFile() = default;

void CNVDefFile::AddFile(const std::string& path)
{
    std::error_code error;
    const std::filesystem::path mapped = platform::MapPath(path);
    std::filesystem::path normal = std::filesystem::weakly_canonical(mapped, error);
    if (error)
        normal = mapped.lexically_normal();
    const std::string key = normal.string();
    std::lock_guard<std::mutex> lock(mutex_);
    for (const auto& entry : documents_)
        if (entry.second == key)
            return;
    try {
        documents_.emplace_back(platform::xml::Document::Load(key), key);
    } catch (const platform::xml::XmlError&) {
        // A file that does not parse is not kept; the definition loader has
        // already refused it.
    }
}

size_t CNVDefFile::GetFileCount() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return documents_.size();
}

NVDefinitionRegistry& NVDefinitionRegistry::Instance()
{
    static NVDefinitionRegistry registry;
    return registry;
}
