// Writing the NV tool's values as an NV source file, in the text style
// (schema 0) or the document style (schemas 1 and 2).
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "phonelib/nv/NvXmlDocument.h"
#include "phonelib/nvtool/CNVTree.h"
#include "phonelib/nvtool/NVTool_Manager.h"
#include "phonelib/nvtool/NvEfsItem.h"
#include "platform/PathMap.h"

namespace detail_NVSourceWriter {

constexpr const char* kWhere = "NVTool_Manager::WriteNVsToSource";
// Structures nest no deeper than this in a written member.
constexpr int kMaxDepth = 32;

std::string Escape(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c; break;
        }
    }
    return out;
}

std::string Hex(uint32_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%x", value);
    return text;
}

std::string PrlText(const std::vector<uint8_t>& bytes)
{
    std::string text;
    for (size_t i = 0; i < bytes.size(); ++i)
        text += (i > 0 ? "," : "") + Hex(bytes[i]);
    return text;
}

std::string ItemName(const NVItem& item)
{
    char name[256] = {};
    item.GetName(name, sizeof name - 1);
    return name;
}

std::string EfsPath(const NVItem& item)
{
    const auto* efs = dynamic_cast<const NvEfsItem*>(&item);
    return efs != nullptr ? efs->GetFilePath() : std::string();
}

// "name[3]" -> "name" and "3"; false for a name that is no array element.
bool SplitArrayName(const std::string& name, std::string& base, std::string& index)
{
    if (name.empty() || name.back() != ']')
        return false;
    const size_t open = name.rfind('[');
    if (open == std::string::npos)
        return false;
    base = name.substr(0, open);
    index = name.substr(open + 1, name.size() - open - 2);
    return true;
}

std::vector<std::string> SplitCommas(const std::string& text)
{
    std::vector<std::string> parts;
    if (text.empty())
        return parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, ','))
        parts.push_back(part);
    return parts;
}

// A temporary file beside the target, renamed over it once written.
std::filesystem::path TemporaryBeside(const std::filesystem::path& target)
{
    std::filesystem::path temporary = target;
    temporary += ".writing-" + std::to_string(getpid());
    return temporary;
}

} // namespace detail_NVSourceWriter

void NVTool_Manager::WriteNVsToSource(const std::string& path, int32_t& result, bool flag)
{
    using namespace detail_NVSourceWriter;
    const std::filesystem::path target = platform::MapPath(path);
    if (sourceSchema_ > 2) {
        // No style: the old file goes and nothing is written.
        std::error_code error;
        std::filesystem::remove(target, error);
        return;
    }
    std::vector<NVItem*> items;
    NVItemCollectionItem& collection = GetCollection(0);
    for (uint32_t id = 0; id < NVItemCollectionItem::kIdCount; ++id) {
        if (!collection.HasItem(static_cast<uint16_t>(id)))
            continue;
        NVItem* item = collection.GetItem(static_cast<uint16_t>(id));
        if (item != nullptr && item->HasValue(0))
            items.push_back(item);
    }
    for (const std::string& efsPath : collection.GetEfsFilePaths())
        if (NVItem* item = collection.GetEfsItem(efsPath))
            items.push_back(item);

    const std::filesystem::path temporary = TemporaryBeside(target);
    const bool written = sourceSchema_ == 0 ? WriteTextStyle(temporary.string(), items, flag, result)
                                            : WriteDocumentStyle(temporary.string(), items, flag, result);
    std::error_code error;
    if (!written) {
        std::filesystem::remove(temporary, error);
        return;
    }
    // The rename replaces the old file, a read-only one too.
    std::filesystem::rename(temporary, target, error);
    if (error) {
        LogText(kWhere, "Failed to delete file");
        std::filesystem::remove(temporary, error);
        result = 14;
        return;
    }
    result = 0;
}

bool NVTool_Manager::WriteTextStyle(const std::string& path, const std::vector<NVItem*>& items, bool flag, int32_t& result)
{
    using namespace detail_NVSourceWriter;
    std::ostringstream out;
    const char* const eol = "\r\n";
    out << "<NvSource>" << eol;
    for (const auto& entry : prlTable_)
        if (!entry.second.bytes.empty())
            out << "<PRLItem nam=\"" << Hex(entry.first) << "\">" << PrlText(entry.second.bytes) << "</PRLItem>" << eol;
    int32_t count = 0;
    const auto total = static_cast<int32_t>(items.size());
    for (NVItem* item : items) {
        const std::string id = std::to_string(item->GetID());
        const std::string name = Escape(ItemName(*item));
        const std::string subscription = std::to_string(item->GetSubscriptionID());
        const std::string efsPath = Escape(EfsPath(*item));
        for (int index = 0; index < NVItem::kValueCount; ++index) {
            if (!item->HasValue(index))
                continue;
            std::string message;
            std::string value;
            std::string line;
            const std::string indexText = std::to_string(index);
            const auto numbered = [&](const char* mapping, const char* encoding) {
                return "<NvItem id=\"" + id + "\" subscriptionid=\"" + subscription + "\" name=\"" + name + "\" mapping=\"" +
                       mapping + "\" encoding=\"" + encoding + "\" index=\"" + indexText + "\">" + Escape(value) + "</NvItem>";
            };
            const auto efs = [&](const char* mapping, const char* encoding, bool provisioning) {
                return "<NvEfsItem fullpathname=\"" + efsPath + "\" name=\"" + name + "\" mapping=\"" + mapping +
                       "\" encoding=\"" + encoding + "\" index=\"" + indexText + "\"" +
                       (provisioning ? " useProvisioningStore =\"true\"" : "") + ">" + Escape(value) + "</NvEfsItem>";
            };
            if (!item->IsVariantType() && item->GetValueText(0, 0, value, index, flag)) {
                if (item->GetKind() == NVItemKind_Efs) {
                    message = "Writing EFS item file with path" + EfsPath(*item);
                    line = efs("direct", "dec", item->GetUseProvisioningStore());
                } else {
                    message = "Writing NV or RFNV with ID " + id;
                    line = item->GetKind() == NVItemKind_Tree ? numbered("byteStream", "hex") : numbered("direct", "dec");
                }
            } else if (item->IsVariantType() && item->GetValueText(1, 1, value, index, flag)) {
                if (item->GetKind() == NVItemKind_Numbered) {
                    message = "Writing NV or RFNV with ID " + id;
                    line = numbered("byteStream", "hex");
                } else {
                    message = "Writing EFS item file with path" + EfsPath(*item);
                    line = efs("byteStream", "hex", false);
                }
            } else {
                continue;
            }
            out << line << eol;
            if (index == 0) {
                ++count;
                ReportNVEvent(item->GetID(), 3, 12, static_cast<uint16_t>(count * 100 / total));
            }
            LogText(kWhere, message);
        }
    }
    out << "</NvSource>";
    return WriteWholeFile(path, out.str(), result);
}

bool NVTool_Manager::FillMembers(const std::vector<std::string>& types, const std::vector<std::string>& names, NVItem& item,
                                 int index, platform::xml::Element& parent, bool& firstRead, bool flag, int depth) const
{
    if (depth > detail_NVSourceWriter::kMaxDepth)
        return false;
    platform::xml::Element current;
    bool zeroSeen = false;
    for (size_t i = 0; i < types.size(); ++i) {
        std::string name = i < names.size() ? names[i] : std::string("UNKNOWN");
        std::string base;
        std::string arrayIndex;
        const bool element = detail_NVSourceWriter::SplitArrayName(name, base, arrayIndex);
        if (element)
            name = base;
        const bool startsWithZero = element && !arrayIndex.empty() && arrayIndex[0] == '0';
        const bool continues = element && !startsWithZero && zeroSeen && current;
        if (startsWithZero)
            zeroSeen = true;
        if (!continues)
            current = parent.AppendChild("Member");
        if (!FormatMemberElement(types[i], name, item, index, current, firstRead, flag))
            return false;
    }
    return true;
}

bool NVTool_Manager::FormatMemberElement(const std::string& typeName, const std::string& memberName, NVItem& item,
                                         int index, platform::xml::Element& member, bool& firstRead, bool flag) const
{
    if (!member.HasAttribute("sizeOf")) {
        member.SetAttribute("type", typeName);
        member.SetAttribute("name", memberName);
        member.SetAttribute("sizeOf", "1");
    } else {
        if (member.Attribute("type") != typeName || member.Attribute("name") != memberName)
            return false;
        member.SetAttribute("sizeOf", std::to_string(std::stoll(member.Attribute("sizeOf")) + 1));
    }
    const NVTypeCode code = NVTypeCodeOfName(typeName);
    if (code != nvtypecode::kStructure && code != nvtypecode::kVariantMarker) {
        uint8_t bytes[8] = {};
        NVTypeCode read = code;
        const bool ok = item.GetNextMemberValue(bytes, sizeof bytes, read, index, firstRead ? 0 : -1, flag);
        firstRead = false;
        if (!ok)
            return true;
        uint64_t raw = 0;
        const int width = nvtypecode::IsBitField(read) ? 1 : nvtypecode::LayoutBytes(read);
        for (int b = 0; b < width; ++b)
            raw |= static_cast<uint64_t>(bytes[b]) << (8 * b);
        std::string text;
        switch (read) {
        case nvtypecode::kInt8: text = std::to_string(static_cast<int8_t>(raw)); break;
        case nvtypecode::kInt16: text = std::to_string(static_cast<int16_t>(raw)); break;
        case nvtypecode::kInt32: text = std::to_string(static_cast<int32_t>(raw)); break;
        case nvtypecode::kInt64: text = std::to_string(static_cast<int64_t>(raw)); break;
        default: text = std::to_string(raw); break;
        }
        const std::string existing = member.Text();
        member.SetText(existing.empty() ? text : existing + " " + text);
        return true;
    }
    if (code == nvtypecode::kVariantMarker)
        return true;
    const auto found = dataTypes_.find(typeName);
    if (found == dataTypes_.end())
        return false;
    const NVDataTypeDefinition& definition = found->second;
    const std::vector<std::string> names = detail_NVSourceWriter::SplitCommas(definition.GetMemberNamesText());
    std::vector<std::string> types;
    for (int32_t i = 0; i < definition.GetElementCount(); ++i)
        types.push_back(definition.GetElementType(i));
    if (names.size() != types.size())
        return false;
    platform::xml::Element structure = member.AppendChild("Struct");
    int depth = 0;
    for (platform::xml::Element up = member.Parent(); up; up = up.Parent())
        ++depth;
    return FillMembers(types, names, item, index, structure, firstRead, flag, depth / 2);
}

bool NVTool_Manager::WriteDocumentStyle(const std::string& path, const std::vector<NVItem*>& items, bool flag,
                                        int32_t& result)
{
    using namespace detail_NVSourceWriter;
    std::string text;
    try {
        platform::xml::Document document;
        platform::xml::Element source = document.CreateRoot("NvSource");
        for (const auto& entry : prlTable_) {
            if (entry.second.bytes.empty())
                continue;
            platform::xml::Element prl = source.AppendChild("PRLItem");
            prl.SetAttribute("nam", Hex(entry.first));
            prl.SetText(PrlText(entry.second.bytes));
        }
        int32_t count = 0;
        const auto total = static_cast<int32_t>(items.size());
        for (NVItem* item : items) {
            for (int index = 0; index < NVItem::kValueCount; ++index) {
                if (!item->HasValue(index))
                    continue;
                std::string message;
                if (item->GetKind() == NVItemKind_Numbered) {
                    message = "Writing NV or RFNV with ID " + std::to_string(item->GetID());
                    platform::xml::Element data = source.AppendChild("NvItemData");
                    data.SetAttribute("id", std::to_string(item->GetID()));
                    data.SetAttribute("name", ItemName(*item));
                    data.SetAttribute("compressed", item->IsCompressed() ? "true" : "false");
                    data.SetAttribute("variableSize", item->IsVariableSize() ? "true" : "false");
                    data.SetAttribute("index", std::to_string(index));
                    data.SetAttribute("subscriptionid", std::to_string(item->GetSubscriptionID()));
                    std::vector<std::string> types = item->TypeNames();
                    std::vector<std::string> names = item->MemberNames();
                    types.insert(types.end(), item->VariantTypeNames().begin(), item->VariantTypeNames().end());
                    names.insert(names.end(), item->VariantMemberNames().begin(), item->VariantMemberNames().end());
                    bool firstRead = true;
                    if (!FillMembers(types, names, *item, index, data, firstRead, flag, 0)) {
                        LogText(kWhere, "Failed to write the members of NV " + std::to_string(item->GetID()));
                        result = 12;
                        return false;
                    }
                } else if (item->GetKind() == NVItemKind_Tree) {
                    message = "Writing NV or RFNV with ID " + std::to_string(item->GetID());
                    auto* tree = dynamic_cast<CNVTree*>(item);
                    if (tree == nullptr || !tree->WriteXml(source)) {
                        result = 12;
                        return false;
                    }
                } else {
                    const std::string efsPath = EfsPath(*item);
                    message = "Writing EFS item file with path" + efsPath;
                    const bool variant = item->IsVariantType();
                    std::string value;
                    if (!item->GetValueText(variant ? 1 : 0, variant ? 1 : 0, value, index, flag)) {
                        LogText(kWhere, "Failed to write the value of EFS item " + efsPath);
                        result = 12;
                        return false;
                    }
                    platform::xml::Element efs = source.AppendChild("NvEfsItem");
                    efs.SetAttribute("fullpathname", efsPath);
                    efs.SetAttribute("name", ItemName(*item));
                    efs.SetAttribute("mapping", variant ? "byteStream" : "direct");
                    efs.SetAttribute("encoding", variant ? "hex" : "dec");
                    efs.SetAttribute("index", std::to_string(index));
                    if (item->GetUseProvisioningStore())
                        efs.SetAttribute("useProvisioningStore", "true");
                    efs.SetText(value);
                }
                if (index == 0) {
                    ++count;
                    ReportNVEvent(item->GetID(), 3, 12, static_cast<uint16_t>(count * 100 / total));
                }
                LogText(kWhere, message);
            }
        }
        text = NvXml_DocumentText(document, "UTF-8");
    } catch (const platform::xml::XmlError& error) {
        LogText(kWhere, std::string("Failed to build the document: ") + error.what());
        result = 12;
        return false;
    }
    return WriteWholeFile(path, text, result);
}

bool NVTool_Manager::WriteWholeFile(const std::string& path, const std::string& bytes, int32_t& result) const
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out)
        out << bytes;
    out.close();
    if (!out) {
        LogText(detail_NVSourceWriter::kWhere, "Failed to open the file to write");
        result = 14;
        return false;
    }
    return true;
}
