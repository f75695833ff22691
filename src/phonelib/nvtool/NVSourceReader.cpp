// Loading NV source files into the NV tool's values.
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "phonelib/nv/CNVTree_XML_Reader.h"
#include "phonelib/nv/NvXmlText.h"
#include "phonelib/nvtool/NVTool_Manager.h"
#include "phonelib/nvtool/NvEfsItem.h"
#include "platform/PathMap.h"

namespace detail_NVSourceReader {

constexpr const char* kWhere = "NVTool_Manager::LoadNVsFromSource";
constexpr int32_t kLargestValue = 786432;
constexpr int32_t kStatusSet = 14;
constexpr int32_t kStatusNotSet = 16;

enum class Kind { NvItem, NvEfsItem, NvItemData, NvTreeFile };

// The working record of one item element.
struct Attributes {
    Kind kind = Kind::NvItem;
    int32_t id = -1;
    uint8_t subscription = 0;
    int32_t sourceType = 0;  // 0 data, 1 file, 2 unknown
    int32_t mapping = 2;     // 0 direct, 1 byteStream, 2 unset or unknown
    int32_t encoding = 2;    // 0 dec, 1 hex, 2 unset or unknown
    int32_t index = 0;
    bool provisioning = false;
    std::string path;
    std::string text;
    std::string localFile;
    bool valid = true;
};

// Leading decimal digits (after blanks and a sign) as a signed 32-bit
// number; no digits give 0.
int32_t LeadingInt32(const std::string& text)
{
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    if (end == text.c_str())
        return 0;
    return static_cast<int32_t>(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
}

int64_t LeadingInt64(const std::string& text)
{
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    return end == text.c_str() ? 0 : value;
}

uint64_t LeadingUint64(const std::string& text)
{
    errno = 0;
    char* end = nullptr;
    const unsigned long long value = std::strtoull(text.c_str(), &end, 10);
    return end == text.c_str() ? 0 : value;
}

int32_t Keyword(const std::string& text, const char* first, const char* second)
{
    if (text == first)
        return 0;
    if (text == second)
        return 1;
    return 2;
}

// PRL bytes: hexadecimal tokens with an optional "0x"; the low 8 bits of
// each. A token that is not hexadecimal ends the list.
std::vector<uint8_t> PrlBytes(const std::string& text)
{
    std::vector<uint8_t> bytes;
    bytes.reserve(text.empty() ? 0 : (text.size() - 1) / 2 + 1);
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find_first_of(" ,\t\n", start);
        const std::string token = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        start = end == std::string::npos ? text.size() : end + 1;
        if (token.empty())
            continue;
        char* stop = nullptr;
        const unsigned long long value = std::strtoull(token.c_str(), &stop, 16);
        if (stop == token.c_str() || *stop != '\0')
            break;
        bytes.push_back(static_cast<uint8_t>(value));
    }
    return bytes;
}

// Child nodes that count for progress: every node but white space between
// elements.
size_t ChildTotal(const platform::xml::Element& source)
{
    const std::vector<platform::xml::Element> elements = source.Children();
    try {
        const std::string count = source.OwnerDocument().EvaluateString(
            "count((//NvSource)[1]/node()[not(self::text()) or normalize-space(.) != ''])");
        const size_t n = static_cast<size_t>(std::strtoull(count.c_str(), nullptr, 10));
        return std::max(n, elements.size());
    } catch (const platform::xml::XmlError&) {
        return elements.size();
    }
}

platform::xml::Element FirstNvSource(const platform::xml::Document& document)
{
    const platform::xml::Element root = document.Root();
    if (!root)
        return {};
    if (root.Name() == "NvSource")
        return root;
    return root.FirstDescendant("NvSource");
}

} // namespace detail_NVSourceReader

bool NVTool_Manager::IsPrimitiveMember(const platform::xml::Element& member)
{
    const NVTypeCode code = NVTypeCodeOfName(member.Attribute("type"));
    return code != nvtypecode::kStructure && code != nvtypecode::kVariantMarker;
}

std::string NVTool_Manager::ValuesTextToByteText(const std::string& type, int32_t sizeOf, const std::string& values)
{
    using namespace detail_NVSourceReader;
    const NVTypeCode code = NVTypeCodeOfName(type);
    const int width = nvtypecode::IsBitField(code) ? 1 : nvtypecode::LayoutBytes(code);
    std::string text;
    int32_t used = 0;
    size_t start = 0;
    while (start < values.size() && used < sizeOf) {
        const size_t end = values.find_first_of(" ,", start);
        const std::string token = values.substr(start, end == std::string::npos ? std::string::npos : end - start);
        start = end == std::string::npos ? values.size() : end + 1;
        if (token.empty())
            continue;
        uint64_t value = 0;
        if (code == nvtypecode::kUint64)
            value = LeadingUint64(token);
        else if (code == nvtypecode::kInt64 || code == nvtypecode::kUint32 || code == nvtypecode::kInt32)
            value = static_cast<uint64_t>(LeadingInt64(token));
        else
            value = static_cast<uint64_t>(static_cast<int64_t>(LeadingInt32(token)));
        for (int i = 0; i < width; ++i) {
            const uint8_t byte = static_cast<uint8_t>(value >> (8 * i));
            text += NvText_BytesToHex(&byte, 1);
        }
        ++used;
    }
    return text;
}

std::string NVTool_Manager::PrimitiveMemberToByteText(const platform::xml::Element& member, bool& valid)
{
    // A member needs both its type and its element count.
    if (member.AttributeCount() == 0 || !member.HasAttribute("type") || !member.HasAttribute("sizeOf")) {
        valid = false;
        return {};
    }
    return ValuesTextToByteText(member.Attribute("type"), detail_NVSourceReader::LeadingInt32(member.Attribute("sizeOf")),
                                member.Text());
}

std::string NVTool_Manager::StructMemberToByteText(const platform::xml::Element& member, bool& valid)
{
    if (!member.HasAttribute("type") || !member.HasAttribute("sizeOf")) {
        valid = false;
        return {};
    }
    const std::vector<platform::xml::Element> structs = member.Children("Struct");
    if (static_cast<int64_t>(structs.size()) != detail_NVSourceReader::LeadingInt32(member.Attribute("sizeOf"))) {
        valid = false;
        return {};
    }
    std::string text;
    for (const platform::xml::Element& structure : structs)
        for (const platform::xml::Element& inner : structure.Children("Member"))
            text += IsPrimitiveMember(inner) ? PrimitiveMemberToByteText(inner, valid) : StructMemberToByteText(inner, valid);
    return text;
}

void NVTool_Manager::LoadNVsFromSource(const std::string& path, int32_t& loaded, int32_t& result)
{
    std::vector<std::string> chain;
    LoadSourceFile(path, loaded, result, chain);
}

void NVTool_Manager::LoadSourceFile(const std::string& path, int32_t& loaded, int32_t& result,
                                    std::vector<std::string>& chain)
{
    using namespace detail_NVSourceReader;
    loaded = 0;
    result = 0;
    const std::string mapped = platform::MapPath(path).string();
    platform::xml::Document document;
    try {
        document = platform::xml::Document::Load(mapped);
    } catch (const platform::xml::XmlError&) {
        LogText(kWhere, "Loading failed for NV Source file: " + path);
        result = 2;
        return;
    }
    chain.push_back(mapped);
    const platform::xml::Element source = FirstNvSource(document);
    if (source) {
        const size_t total = ChildTotal(source);
        int32_t processed = 0;
        uint16_t progress = 0;
        for (const platform::xml::Element& child : source.Children()) {
            const std::string name = child.Name();
            if (name == "PRLItem") {
                if (child.HasAttribute("nam"))
                    SetPrlRecord(static_cast<uint8_t>(LeadingInt32(child.Attribute("nam"))), PrlBytes(child.Text()));
                continue;
            }
            if (name == "xi:include") {
                if (!child.HasAttribute("href")) {
                    LogText(kWhere, "Set Value:FAIL(ATTRIBUTE):NV -1");
                    result = 11;
                    continue;
                }
                const std::string target = ResolveIncludePath(path, StripIncludeFragment(child.Attribute("href")));
                // A file already open on this chain would include itself without end.
                if (std::find(chain.begin(), chain.end(), platform::MapPath(target).string()) != chain.end()) {
                    LogText(kWhere, "Include cycle skipped: " + target);
                    result = 2;
                    continue;
                }
                int32_t nestedLoaded = 0;
                int32_t nestedResult = 0;
                LoadSourceFile(target, nestedLoaded, nestedResult, chain);
                if (nestedResult != 0)
                    result = nestedResult;
                else
                    loaded += nestedLoaded;
                continue;
            }
            Attributes a;
            if (name == "NvItem")
                a.kind = Kind::NvItem;
            else if (name == "NvEfsItem")
                a.kind = Kind::NvEfsItem;
            else if (name == "NvItemData")
                a.kind = Kind::NvItemData;
            else if (name == "NvTreeFile")
                a.kind = Kind::NvTreeFile;
            else
                continue;
            const bool judged = a.kind == Kind::NvItem || a.kind == Kind::NvEfsItem;
            if (child.HasAttribute("id"))
                a.id = LeadingInt32(child.Attribute("id"));
            else if (a.kind == Kind::NvItem)
                a.valid = false;
            if (a.kind == Kind::NvEfsItem) {
                if (child.HasAttribute("fullpathname")) {
                    a.path = child.Attribute("fullpathname");
                    a.subscription = ParseSubscriptionFromPath(a.path);
                    SetCurrentSubscription(a.subscription);
                } else {
                    a.valid = false;
                }
                a.id = -1;
            } else {
                if (child.HasAttribute("subscriptionid"))
                    a.subscription = static_cast<uint8_t>(LeadingInt32(child.Attribute("subscriptionid")));
                SetCurrentSubscription(a.subscription);
            }
            if (child.HasAttribute("sourcetype"))
                a.sourceType = Keyword(child.Attribute("sourcetype"), "data", "file");
            if (a.sourceType == 2 && judged)
                a.valid = false;
            if (a.sourceType == 0) {
                if (judged) {
                    a.mapping = Keyword(child.Attribute("mapping"), "direct", "byteStream");
                    a.encoding = Keyword(child.Attribute("encoding"), "dec", "hex");
                    if (a.mapping == 2 || a.encoding == 2)
                        a.valid = false;
                }
                if (child.HasAttribute("index"))
                    a.index = LeadingInt32(child.Attribute("index"));
                a.provisioning = child.Attribute("useProvisioningStore") == "true";
                if (judged)
                    a.text = child.Text();
            } else if (a.sourceType == 1) {
                a.localFile = child.Text();
            }
            int32_t size = NVItem::CountTokens(a.text);
            if (a.kind == Kind::NvTreeFile) {
                CNVTree_XML_Reader reader;
                if (reader.Read(child)) {
                    a.text = reader.GetText();
                    size = NVItem::CountTokens(a.text);
                    CreateGenericNVDefinition(static_cast<uint16_t>(a.id), static_cast<int32_t>(reader.GetDataSize()));
                } else {
                    // Never hand on a value that is not a whole tree item.
                    a.valid = false;
                }
                a.mapping = 1;
                a.encoding = 1;
            } else if (a.kind == Kind::NvItemData) {
                for (const platform::xml::Element& member : child.Children("Member"))
                    a.text += IsPrimitiveMember(member) ? PrimitiveMemberToByteText(member, a.valid)
                                                        : StructMemberToByteText(member, a.valid);
                size = NVItem::CountTokens(a.text);
                a.mapping = 1;
                a.encoding = 1;
            }
            if (a.index == 0) {
                ++processed;
                progress = static_cast<uint16_t>(total == 0 ? 0 : processed * 100 / static_cast<int32_t>(total));
            }
            const uint16_t id16 = static_cast<uint16_t>(a.id);
            const std::string idText = std::to_string(a.id);
            if (!a.valid) {
                LogText(kWhere, "Set Value:FAIL(ATTRIBUTE):NV " + idText);
                result = 11;
                ReportNVItemEvent(a.subscription, a.id, 0, kStatusNotSet, progress);
                continue;
            }
            if (a.kind == Kind::NvEfsItem) {
                NVItemCollectionItem& collection = GetCollection(a.subscription);
                NVItem* item = collection.GetEfsItem(a.path);
                if (item == nullptr) {
                    if (a.sourceType == 0) {
                        if (size > kLargestValue) {
                            LogText(kWhere, "Failed to create generic EFS item definition for path : " + a.path + " with size " +
                                                std::to_string(size) + " Size too large");
                        } else {
                            LogText(kWhere, "Created generic EFS item definition for path :" + a.path + " with size " +
                                                std::to_string(size));
                            collection.EnsureEfsItem(a.path, size);
                        }
                    } else if (a.path.size() >= 100) {
                        LogText(kWhere, "Failed to create generic EFS item definition for path : " + a.path +
                                            ", file path size: " + std::to_string(a.path.size()) +
                                            "; file path should be less than 100 characters");
                    } else {
                        collection.AddEfsItem(a.path);
                    }
                    item = collection.GetEfsItem(a.path);
                }
                bool ok = false;
                if (item != nullptr) {
                    if (a.sourceType == 0) {
                        ok = item->SetValueFromText(a.mapping, a.encoding, a.text, a.index, false);
                        if (ok)
                            item->SetUseProvisioningStore(a.provisioning);
                    } else {
                        const std::string local = platform::MapPath(ResolveIncludePath(path, a.localFile)).string();
                        std::FILE* file = std::fopen(local.c_str(), "rb");
                        if (file != nullptr) {
                            ok = item->LoadRawValueFromFile(file);
                            std::fclose(file);
                        }
                    }
                }
                if (ok) {
                    LogText(kWhere, "Set Value:SUCCESS:NV EFS " + a.path);
                    ++loaded;
                    ReportNVItemEvent(a.subscription, item->GetID(), 0, kStatusSet, progress);
                } else {
                    LogText(kWhere, "Set Value:FAIL:NV EFS " + a.path);
                    result = 11;
                    ReportNVItemEvent(a.subscription, 65535, 0, kStatusNotSet, progress);
                }
                continue;
            }
            const bool withIndex = a.kind == Kind::NvItem;
            NVItemCollectionItem& collection = GetCollection(a.subscription);
            if (collection.HasItem(id16)) {
                if (collection.SetItemValueFromText(id16, a.mapping, a.encoding, a.text, a.index, *this)) {
                    collection.GetItem(id16)->SetUseProvisioningStore(a.provisioning);
                    LogText(kWhere, "Set Value:SUCCESS:NV " + idText + (withIndex ? "Item Index:" + std::to_string(a.index) : ""));
                    ++loaded;
                    ReportNVItemEvent(a.subscription, a.id, 0, kStatusSet, progress);
                } else {
                    LogText(kWhere, "Set Value:FAIL:NV " + idText +
                                        (withIndex ? "Item Index:" + std::to_string(a.index) +
                                                         " FAIL: Possible reason: Index out of bound: " +
                                                         std::to_string(NVItem::kValueCount)
                                                   : std::string()));
                    result = 11;
                    ReportNVItemEvent(a.subscription, a.id, 0, kStatusNotSet, progress);
                }
                continue;
            }
            if (size == 0 || size > kLargestValue) {
                LogText(kWhere, "Set Value:FAIL(NV NOT DEFINED):NV " + idText);
                result = 9;
                ReportNVItemEvent(a.subscription, a.id, 0, kStatusNotSet, progress);
                continue;
            }
            collection.EnsureItem(id16, size);
            LogText(kWhere, "NV ID: " + idText + " definition not found: Created generic definition of byte array with size " +
                                std::to_string(size));
            NVItem* item = GetNVItem(id16);
            if (item != nullptr && collection.SetItemValueFromText(id16, a.mapping, a.encoding, a.text, a.index, *this)) {
                item->SetUseProvisioningStore(a.provisioning);
                LogText(kWhere, "Set Value:SUCCESS:NV " + idText);
                ++loaded;
                ReportNVItemEvent(a.subscription, a.id, 0, kStatusSet, progress);
            }
        }
    }
    chain.pop_back();
    LogText(kWhere, "iNumOfNVItemValuesLoaded=" + std::to_string(loaded) + " iResultCode=" + std::to_string(result));
}
