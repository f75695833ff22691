#include "phonelib/nv/CNVTree_XML_Reader.h"

#include <cerrno>
#include <cstdlib>
#include <zlib.h>

#include "phonelib/nv/NvXmlText.h"

namespace detail_CNVTree_XML_Reader {

// Structures nest no deeper than this; deeper ones contribute nothing.
constexpr int kMaxDepth = 64;

void Append(std::vector<uint8_t>& out, uint64_t value, uint32_t width)
{
    for (uint32_t i = 0; i < width; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// Optional sign and digits, stopping at the first other character; no
// digits give 0.
int64_t LeadingDecimal(const std::string& token)
{
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(token.c_str(), &end, 10);
    return end == token.c_str() ? 0 : value;
}

uint64_t UnsignedDecimal(const std::string& token)
{
    errno = 0;
    char* end = nullptr;
    const unsigned long long value = std::strtoull(token.c_str(), &end, 10);
    return end == token.c_str() ? 0 : value;
}

} // namespace detail_CNVTree_XML_Reader

bool CNVTree_Reader::Read(const platform::xml::Element& source)
{
    if (!(source == source_))
        source_ = source;
    return Parse();
}

CNVTree_XML_Reader::~CNVTree_XML_Reader()
{
    value_.clear();
    body_.clear();
    nodeCount_ = 0;
}

void CNVTree_XML_Reader::GetData(std::vector<uint8_t>& data) const
{
    data.insert(data.end(), value_.begin(), value_.end());
}

std::string CNVTree_XML_Reader::GetText() const
{
    return NvText_BytesToHex(value_.data(), value_.size());
}

bool CNVTree_XML_Reader::Parse()
{
    value_.clear();
    body_.clear();
    nodeCount_ = 0;
    const platform::xml::Element& element = Source();
    bool ok = ReadHeader(element);
    if (ok) {
        const std::vector<platform::xml::Element> nodes = NvXml_SelectNodes(element, "Nodes/Node");
        for (const platform::xml::Element& node : nodes)
            ReadNode(node);
        ok = CompressBody();
    }
    // A value that stops after the header is no tree item: nothing is
    // handed on from a failed read.
    if (!ok)
        value_.clear();
    return ok;
}

bool CNVTree_XML_Reader::ReadHeader(const platform::xml::Element& element)
{
    std::string magic;
    NvXml_GetChildText(element, "MagicNumber", magic);
    value_.insert(value_.end(), magic.begin(), magic.end());
    uint16_t version = 0;
    NvXml_GetChildUInt16(element, "Version", version);
    detail_CNVTree_XML_Reader::Append(value_, version, 2);
    if (magic != "VTNV" || version != 1)
        return false;
    NvXml_GetChildUInt16(element, "NodeCount", nodeCount_);
    detail_CNVTree_XML_Reader::Append(value_, nodeCount_, 2);
    return static_cast<bool>(NvXml_SelectSingleNode(element, "Nodes"));
}

bool CNVTree_XML_Reader::ReadNode(const platform::xml::Element& node)
{
    using detail_CNVTree_XML_Reader::Append;
    uint16_t typeId = 0;
    uint32_t value = 0;
    uint16_t id = 0;
    uint16_t parentId = 0;
    uint16_t itemCount = 0;
    NvXml_GetChildUInt16(node, "TypeId", typeId);
    Append(body_, typeId, 2);
    NvXml_GetChildUInt32(node, "Value", value);
    Append(body_, value, 4);
    NvXml_GetChildUInt16(node, "Id", id);
    Append(body_, id, 2);
    NvXml_GetChildUInt16(node, "ParentId", parentId);
    Append(body_, parentId, 2);
    NvXml_GetChildUInt16(node, "ItemCount", itemCount);
    Append(body_, itemCount, 2);
    if (itemCount != 0)
        ReadItems(node);
    return true;
}

void CNVTree_XML_Reader::ReadItems(const platform::xml::Element& node)
{
    for (const platform::xml::Element& item : NvXml_SelectNodes(node, "Items/Item")) {
        uint16_t typeId = 0;
        uint32_t size = 0;
        NvXml_GetChildUInt16(item, "TypeId", typeId);
        detail_CNVTree_XML_Reader::Append(body_, typeId, 2);
        NvXml_GetChildUInt32(item, "Size", size);
        detail_CNVTree_XML_Reader::Append(body_, size, 4);
        ReadMembers(item, 0);
    }
}

void CNVTree_XML_Reader::ReadMembers(const platform::xml::Element& parent, int depth)
{
    if (depth > detail_CNVTree_XML_Reader::kMaxDepth)
        return;
    for (const platform::xml::Element& member : parent.Children("Member")) {
        std::string type;
        NvXml_GetAttributeText(member, "type", type);
        if (NVTree_IsBasicTypeName(type)) {
            std::string text;
            NvXml_GetChildText(member, "", text);
            AppendValues(text, NVTree_DataTypeFromName(type));
        }
        ReadStructs(member, depth);
    }
}

void CNVTree_XML_Reader::ReadStructs(const platform::xml::Element& member, int depth)
{
    for (const platform::xml::Element& structure : member.Children("Struct"))
        ReadMembers(structure, depth + 1);
}

void CNVTree_XML_Reader::AppendValues(const std::string& text, uint16_t code)
{
    using namespace detail_CNVTree_XML_Reader;
    const uint32_t width = NVTree_DataTypeSize(code);
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find_first_of(" ,\n", start);
        const std::string token = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        start = end == std::string::npos ? text.size() : end + 1;
        if (token.empty())
            continue;
        uint64_t value = 0;
        if (code == 3)
            value = UnsignedDecimal(token);
        else if (code == 7 || code == 2)
            value = static_cast<uint64_t>(LeadingDecimal(token));
        else
            value = static_cast<uint64_t>(static_cast<int64_t>(static_cast<int32_t>(LeadingDecimal(token))));
        Append(body_, value, width);
    }
}

bool CNVTree_XML_Reader::CompressBody()
{
    if (body_.empty())
        return true;
    // Room for what zlib may need on data that does not compress.
    std::vector<uint8_t> out(compressBound(static_cast<uLong>(body_.size())));
    uLongf length = out.size();
    if (compress(out.data(), &length, body_.data(), static_cast<uLong>(body_.size())) != Z_OK)
        return false;
    value_.insert(value_.end(), out.begin(), out.begin() + static_cast<long>(length));
    return true;
}
