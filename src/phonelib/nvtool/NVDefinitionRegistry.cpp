#include "phonelib/nvtool/NVDefinitionRegistry.h"

#include <algorithm>
#include <cstdlib>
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

platform::xml::Element CNVDefFile::SelectFirst(const std::string& xpath) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    for (const auto& entry : documents_) {
        try {
            const platform::xml::Element found = entry.first.SelectFirst(xpath);
            if (found)
                return found;
        } catch (const platform::xml::XmlError&) {
        }
    }
    return {};
}

std::string RfnvTreeName(int32_t id)
{
    static const char* const names[] = {"RFNV_TREE_TX_CAL",   "RFNV_TREE_TX_STATIC",   "RFNV_TREE_RX_CAL",
                                        "RFNV_TREE_RX_STATIC", "RFNV_TREE_FBRX_CAL",   "RFNV_TREE_FBRX_STATIC",
                                        "RFNV_TREE_CMN_STATIC"};
    if (id >= 29618 && id <= 29624)
        return names[id - 29618];
    return "UNKNOWN";
}

namespace detail_NVDefinitionRegistry {

// Structures nest no deeper than this in a layout.
constexpr int kMaxDepth = 32;

uint32_t ElementCode(const std::string& type)
{
    static const char* const names[] = {"uint8", "uint16", "uint32", "uint64", "int8", "int16", "int32", "int64"};
    for (uint32_t code = 0; code < 8; ++code)
        if (type == names[code])
            return code;
    return type == "Variant_Marker" ? 8 : 9;
}

uint32_t Count(const std::string& text)
{
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    return value < 0 ? 0 : static_cast<uint32_t>(std::min<long long>(value, 0xFFFFFFFFLL));
}

void Members(const CNVDefFile& defs, const platform::xml::Element& dataType, std::vector<NVDataTypeLayoutMember>& out,
             int depth)
{
    for (const platform::xml::Element& member : dataType.Children("Member")) {
        NVDataTypeLayoutMember m;
        m.typeName = member.Attribute("type");
        m.code = ElementCode(m.typeName);
        m.count = Count(member.Attribute("sizeOf"));
        m.name = member.Attribute("name");
        if (m.name.empty())
            m.name = "UNKNOWN";
        if (m.code == 9 && depth < kMaxDepth && m.typeName.find('\'') == std::string::npos) {
            const platform::xml::Element inner = defs.SelectFirst("NvDefinition/DataType[@name='" + m.typeName + "']");
            if (inner)
                Members(defs, inner, m.members, depth + 1);
        }
        out.push_back(std::move(m));
    }
}

} // namespace detail_NVDefinitionRegistry

std::string NVDefinitionRegistry::GetNVItemName(int32_t id)
{
    {
        std::lock_guard<std::mutex> lock(cacheMutex_);
        const auto cached = itemNames_.find(id);
        if (cached != itemNames_.end())
            return cached->second;
    }
    const std::string key = std::to_string(id);
    platform::xml::Element found = defFile_.SelectFirst("NvDefinition/NvItem[@id='" + key + "']");
    if (!found)
        found = defFile_.SelectFirst("NvDefinition/NvTreeFile[@id='" + key + "']");
    if (!found)
        return RfnvTreeName(id);
    // Only names found are kept: a definition file loaded later may name the id.
    const std::string name = found.Attribute("name");
    std::lock_guard<std::mutex> lock(cacheMutex_);
    itemNames_[id] = name;
    return name;
}

std::string NVDefinitionRegistry::GetDataTypeName(int32_t typeId)
{
    {
        std::lock_guard<std::mutex> lock(cacheMutex_);
        const auto cached = dataTypeNames_.find(typeId);
        if (cached != dataTypeNames_.end())
            return cached->second;
    }
    const platform::xml::Element found =
        defFile_.SelectFirst("NvDefinition/DataType[@typeid='" + std::to_string(typeId) + "']");
    std::string name = found ? found.Attribute("name") : std::string();
    if (name.empty())
        name = "UNKNOWN";
    if (typeId != 0 && found) {
        std::lock_guard<std::mutex> lock(cacheMutex_);
        dataTypeNames_[typeId] = name;
    }
    return name;
}

bool NVDefinitionRegistry::GetDataTypeLayout(uint16_t typeId, NVDataTypeLayout& layout)
{
    const platform::xml::Element found =
        defFile_.SelectFirst("NvDefinition/DataType[@typeid='" + std::to_string(typeId) + "']");
    if (!found)
        return false;
    layout.name = found.Attribute("name");
    layout.members.clear();
    detail_NVDefinitionRegistry::Members(defFile_, found, layout.members, 0);
    return true;
}
