// Loading NV definition files into the NV tool.
#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "phonelib/diag/DataLogFileHandler.h"
#include "phonelib/nvtool/CNVTree.h"
#include "phonelib/nvtool/NVDefinitionRegistry.h"
#include "phonelib/nvtool/NVTool_Manager.h"
#include "phonelib/nvtool/NVVariantNumber.h"
#include "phonelib/nvtool/NvEfsItem.h"
#include "platform/PathMap.h"

namespace detail_NVDefinitionFile {

constexpr const char* kWhere = "NVTool_Manager::LoadNVDefinitionFile";

std::string Required(const platform::xml::Element& element, const char* name)
{
    if (!element.HasAttribute(name))
        throw NVComError(NVComError::kPointer, std::string(name) + " missing on " + element.Name());
    return element.Attribute(name);
}

}  // namespace detail_NVDefinitionFile

void NVTool_Manager::LogText(const std::string& where, const std::string& text) const
{
    // Component entry 3 of the text log switches the NV tool's lines.
    if (textLog_ != nullptr && textLog_->IsComponentLogEnabled(3))
        textLog_->TextOut(LOG_IO, "%s:%s", where.c_str(), text.c_str());
}

void NVTool_Manager::LogPlainText(const std::string& text) const
{
    if (textLog_ != nullptr && textLog_->IsComponentLogEnabled(3))
        textLog_->TextOut(LOG_IO, "%s", text.c_str());
}

std::string NVTool_Manager::StripIncludeFragment(const std::string& href)
{
    const size_t hash = href.rfind('#');
    return hash == std::string::npos ? href : href.substr(0, hash);
}

std::string NVTool_Manager::ResolveIncludePath(const std::string& includingFile, const std::string& href)
{
    const bool absolute = (href.size() >= 2 && href[1] == ':') || href.compare(0, 2, "\\\\") == 0 ||
                          (!href.empty() && href[0] == '/');
    if (absolute)
        return href;
    // Either separator ends the including file's folder.
    const size_t slash = includingFile.find_last_of("\\/");
    return slash == std::string::npos ? href : includingFile.substr(0, slash + 1) + href;
}

void NVTool_Manager::LoadNVDefinitionFile(const std::string& path, int32_t& count, int32_t& result)
{
    std::vector<std::string> chain;
    LoadDefinitionFile(path, count, result, chain);
}

void NVTool_Manager::LoadDefinitionFile(const std::string& path, int32_t& count, int32_t& result,
                                        std::vector<std::string>& chain)
{
    count = 0;
    result = 0;
    const std::string mapped = platform::MapPath(path).string();
    platform::xml::Document document;
    try {
        document = platform::xml::Document::Load(mapped);
    } catch (const platform::xml::XmlError&) {
        std::printf("LoadNVDefinitionFile:%s failed to load\n", path.c_str());
        DebugPrintf("LoadNVDefinitionFile:%s failed to load\n", path.c_str());
        result = 4;
        return;
    }
    NVDefinitionRegistry::Instance().DefFile().AddFile(path);
    chain.push_back(mapped);
    try {
        for (const platform::xml::Element& definition : ElementsNamed(document, "NvDefinition")) {
            for (const platform::xml::Element& child : definition.Children()) {
                const std::string name = child.Name();
                if (name == "NvItem" || name == "NvEfsItem" || name == "NvTreeFile") {
                    LoadDefinitionItem(child, count, result);
                } else if (name == "xi:include") {
                    const std::string target = ResolveIncludePath(
                        path, StripIncludeFragment(detail_NVDefinitionFile::Required(child, "href")));
                    // A file already being loaded on this chain would include itself without end.
                    if (std::find(chain.begin(), chain.end(), platform::MapPath(target).string()) != chain.end()) {
                        LogText(detail_NVDefinitionFile::kWhere, "Include cycle skipped: " + target);
                        continue;
                    }
                    int32_t nestedCount = 0;
                    int32_t nestedResult = 0;
                    LoadDefinitionFile(target, nestedCount, nestedResult, chain);
                    if (nestedResult == 0)
                        count += nestedCount;
                } else if (name == "PRLItem") {
                    const int32_t maxNam = VariantToInt32(detail_NVDefinitionFile::Required(child, "maxNamIndex"));
                    for (int32_t nam = 0; nam <= maxNam && nam <= 255; ++nam)
                        prlTable_[static_cast<uint8_t>(nam)] = PrlRecord{nam, {}};
                }
            }
        }
    } catch (const NVComError& error) {
        // A malformed element stops the load; what was loaded before stays.
        LogText(detail_NVDefinitionFile::kWhere, std::string("Definition file error: ") + error.what());
        result = 4;
    }
    chain.pop_back();
    LogText(detail_NVDefinitionFile::kWhere,
            "iNumNVDefLoaded= " + std::to_string(count) + " iResultCode=" + std::to_string(result));
}

void NVTool_Manager::LoadDefinitionItem(const platform::xml::Element& element, int32_t& count, int32_t& result)
{
    const std::string kind = element.Name();
    std::unique_ptr<NVItem> item;
    if (kind == "NvTreeFile") {
        if (!element.HasAttribute("id"))
            return;
        item = std::make_unique<CNVTree>(static_cast<uint16_t>(VariantToInt32(element.Attribute("id"))));
    } else if (kind == "NvItem") {
        item = std::make_unique<NVItem>(
            static_cast<uint16_t>(VariantToInt32(detail_NVDefinitionFile::Required(element, "id"))));
    } else {
        const std::string path = detail_NVDefinitionFile::Required(element, "fullpathname");
        if (!IsValidEfsFilePath(path))
            throw NVComError(NVComError::kTypeMismatch, "invalid EFS path " + path);
        item = std::make_unique<NvEfsItem>(path);
    }
    if (loadNames_) {
        if (element.HasAttribute("name"))
            item->SetName(element.Attribute("name"));
        if (element.HasAttribute("description"))
            item->SetDescription(element.Attribute("description"));
    }
    item->SetMaxIndex(element.HasAttribute("maxIndex") ? VariantToInt32(element.Attribute("maxIndex")) : 0);
    item->SetCompressed(element.Attribute("compressed") == "true");
    item->SetVariableSize(item->IsVariableSize() || element.Attribute("variableSize") == "true");
    item->SetVariantType(element.Attribute("variantType") == "true");
    count += 1;
    LoadNVItemMembers(element, item.get());

    const uint16_t id = item->GetID();
    if (item->GetKind() == NVItemKind_Efs) {
        const std::string path = static_cast<const NvEfsItem&>(*item).GetFilePath();
        const uint8_t subscription = item->GetSubscriptionID();
        FileDefinition(std::move(item), subscription, result);
        LogText(detail_NVDefinitionFile::kWhere, "Added EFS NV " + path);
        return;
    }
    const bool numbered = item->GetKind() == NVItemKind_Numbered;
    std::unique_ptr<NVItem> copies[2];
    if (numbered && id < 20000)
        for (int s = 0; s < 2; ++s) {
            copies[s] = item->CloneDefinition();
            copies[s]->SetSubscriptionID(static_cast<uint8_t>(s + 1));
        }
    FileDefinition(std::move(item), 0, result);
    for (int s = 0; s < 2; ++s)
        if (copies[s]) {
            FileDefinition(std::move(copies[s]), static_cast<uint8_t>(s + 1), result);
            LogText(detail_NVDefinitionFile::kWhere, "Added NV ID " + std::to_string(id));
        }
}

void NVTool_Manager::FileDefinition(std::unique_ptr<NVItem> item, uint8_t subscription, int32_t& result)
{
    const uint16_t id = item->GetID();
    if (!GetCollection(subscription).AddItem(std::move(item))) {
        result = 13;
        LogText(detail_NVDefinitionFile::kWhere, "Duplicate NV Defintion:NV ID " + std::to_string(id) + " Redefined");
    }
}
