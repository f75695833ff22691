#include "phonelib/nvtool/CNVTree_XML_Writer.h"

#include <cstring>
#include <zlib.h>

#include "phonelib/nv/NvXmlText.h"
#include "phonelib/nvtool/NVDefinitionRegistry.h"

namespace detail_CNVTree_XML_Writer {

// Structures nest no deeper than this in the rendering.
constexpr int kMaxDepth = 32;

platform::xml::Element Append(platform::xml::Element& parent, const char* name, const char* type, const std::string& text)
{
    platform::xml::Element element = parent.AppendChild(name);
    if (type != nullptr)
        element.SetAttribute("type", type);
    if (!text.empty())
        element.SetText(text);
    return element;
}

} // namespace detail_CNVTree_XML_Writer

std::string GetNVTreeItemName(int32_t id)
{
    const std::string tree = RfnvTreeName(id);
    if (tree != "UNKNOWN")
        return tree;
    return NVDefinitionRegistry::Instance().GetNVItemName(id);
}

void CNVTree_XML_Writer::SetSource(const platform::xml::Element& parent, uint16_t id, const std::vector<uint8_t>& value)
{
    parent_ = parent;
    raw_ = value;
    id_ = id;
}

void CNVTree_XML_Writer::InitNodeTypeNames()
{
    nodeTypeNames_ = {{0, "ROOT"},         {1, "INDEX"},        {2, "DATA"},          {3, "DATA_TYPE_ID"},
                      {4, "DATA_INSTANCE_ID"}, {20, "TECH"},    {21, "BAND"},         {22, "SUB_BAND"},
                      {23, "DEVICE"},      {24, "SIGNAL_PATH"}, {25, "ANTENNA"},      {26, "BEAM"},
                      {27, "PLL"},         {28, "RF_TRX"},      {50, "RX"},           {51, "TX"},
                      {100, "ATUNER_TBL_TYPE"}, {101, "ATUNER_TBL_ID"}, {200, "TX"},  {201, "RX"},
                      {202, "FBRX"},       {203, "RSB"},        {204, "IP2"}};
}

bool CNVTree_XML_Writer::Read16(uint16_t& value)
{
    if (inflated_.size() - cursor_ < 2)
        return false;
    value = static_cast<uint16_t>(inflated_[cursor_] | (inflated_[cursor_ + 1] << 8));
    cursor_ += 2;
    return true;
}

bool CNVTree_XML_Writer::Read32(uint32_t& value)
{
    if (inflated_.size() - cursor_ < 4)
        return false;
    value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | inflated_[cursor_ + static_cast<size_t>(i)];
    cursor_ += 4;
    return true;
}

platform::xml::Element CNVTree_XML_Writer::Write()
{
    InitNodeTypeNames();
    if (!parent_)
        return {};
    platform::xml::Element root = parent_.AppendChild("NvTreeFile");
    root.SetAttribute("id", std::to_string(id_));
    root.SetAttribute("name", GetNVTreeItemName(id_));
    platform::xml::Element nodes = WriteHeader(root);
    bool ok = static_cast<bool>(nodes) && Inflate();
    for (uint32_t n = 0; ok && n < nodeCount_; ++n)
        ok = WriteNode(nodes);
    if (!ok) {
        root.Remove();
        return {};
    }
    return root;
}

platform::xml::Element CNVTree_XML_Writer::WriteHeader(platform::xml::Element& root)
{
    using detail_CNVTree_XML_Writer::Append;
    if (raw_.size() < 8 || std::memcmp(raw_.data(), "VTNV", 4) != 0 || (raw_[4] | (raw_[5] << 8)) != 1)
        return {};
    platform::xml::Element magic = Append(root, "MagicNumber", "uint8", "");
    magic.SetAttribute("sizeOf", "4");
    magic.SetText("VTNV");
    Append(root, "Version", "uint16", "1");
    nodeCount_ = static_cast<uint16_t>(raw_[6] | (raw_[7] << 8));
    Append(root, "NodeCount", "uint16", std::to_string(nodeCount_));
    return root.AppendChild("Nodes");
}

bool CNVTree_XML_Writer::Inflate()
{
    const uint8_t* source = raw_.data() + 8;
    const uLong sourceLength = static_cast<uLong>(raw_.size() - 8);
    for (size_t capacity = kInflateStep; capacity <= kInflateLimit; capacity += kInflateStep) {
        inflated_.assign(capacity, 0);
        uLongf length = capacity;
        if (uncompress(inflated_.data(), &length, source, sourceLength) == Z_OK) {
            inflated_.resize(length);
            cursor_ = 0;
            return true;
        }
    }
    inflated_.clear();
    return false;
}

bool CNVTree_XML_Writer::WriteNode(platform::xml::Element& nodes)
{
    using detail_CNVTree_XML_Writer::Append;
    platform::xml::Element node = nodes.AppendChild("Node");
    uint16_t typeId = 0;
    uint32_t value = 0;
    uint16_t id = 0;
    uint16_t parentId = 0;
    uint16_t itemCount = 0;
    Read16(typeId);
    platform::xml::Element type = node.AppendChild("TypeId");
    type.SetAttribute("type", "uint16");
    type.SetAttribute("name", nodeTypeNames_[typeId]);
    type.SetText(std::to_string(typeId));
    Read32(value);
    Append(node, "Value", "uint32", std::to_string(value));
    Read16(id);
    Append(node, "Id", "uint16", std::to_string(id));
    Read16(parentId);
    Append(node, "ParentId", "uint16", std::to_string(parentId));
    Read16(itemCount);
    Append(node, "ItemCount", "uint16", std::to_string(itemCount));
    platform::xml::Element items = node.AppendChild("Items");
    for (uint32_t i = 0; i < itemCount; ++i)
        if (!WriteItem(items))
            return false;
    return true;
}

bool CNVTree_XML_Writer::WriteItem(platform::xml::Element& items)
{
    using detail_CNVTree_XML_Writer::Append;
    platform::xml::Element item = items.AppendChild("Item");
    uint16_t typeId = 0xFFFF;
    Read16(typeId);
    platform::xml::Element type = item.AppendChild("TypeId");
    type.SetAttribute("type", "uint16");
    type.SetAttribute("name", NVDefinitionRegistry::Instance().GetDataTypeName(typeId));
    type.SetText(std::to_string(typeId));
    uint32_t size = 0;
    Read32(size);
    Append(item, "Size", "uint32", std::to_string(size));
    const size_t dataStart = cursor_;
    if (size == 0)
        return true;
    NVDataTypeLayout layout;
    if (!NVDefinitionRegistry::Instance().GetDataTypeLayout(typeId, layout))
        return false;
    platform::xml::Element member = item.AppendChild("Member");
    member.SetAttribute("type", layout.name);
    member.SetAttribute("name", layout.name);
    member.SetAttribute("sizeOf", "1");
    platform::xml::Element structure = member.AppendChild("Struct");
    // Member values never reach past the item's own data.
    const size_t end = std::min(inflated_.size(), dataStart + size);
    std::vector<uint8_t> whole;
    whole.swap(inflated_);
    inflated_.assign(whole.begin(), whole.begin() + static_cast<long>(end));
    for (const NVDataTypeLayoutMember& m : layout.members)
        WriteMember(structure, m, 0);
    inflated_.swap(whole);
    cursor_ = end;
    return true;
}

bool CNVTree_XML_Writer::WriteMember(platform::xml::Element& parent, const NVDataTypeLayoutMember& member, int depth)
{
    platform::xml::Element element = parent.AppendChild("Member");
    element.SetAttribute("type", member.typeName);
    element.SetAttribute("name", member.name);
    element.SetAttribute("sizeOf", std::to_string(member.count));
    if (member.code == 9) {
        if (depth >= detail_CNVTree_XML_Writer::kMaxDepth)
            return false;
        for (uint32_t i = 0; i < member.count; ++i) {
            platform::xml::Element structure = element.AppendChild("Struct");
            for (const NVDataTypeLayoutMember& inner : member.members)
                if (!WriteMember(structure, inner, depth + 1))
                    return false;
        }
        return true;
    }
    std::string text;
    if (member.code == 8) {
        text.assign(member.count > 0 ? member.count - 1 : 0, ' ');
    } else {
        const uint32_t width = NVTree_DataTypeSize(member.code);
        for (uint32_t i = 0; i < member.count; ++i) {
            if (inflated_.size() - cursor_ < width)
                break;
            uint64_t raw = 0;
            for (uint32_t b = 0; b < width; ++b)
                raw |= static_cast<uint64_t>(inflated_[cursor_ + b]) << (8 * b);
            cursor_ += width;
            if (i > 0)
                text += ' ';
            if (member.code >= 4) {
                const int shift = static_cast<int>(64 - 8 * width);
                text += std::to_string(static_cast<int64_t>(raw << shift) >> shift);
            } else {
                text += std::to_string(raw);
            }
        }
    }
    if (!text.empty())
        element.SetText(text);
    return true;
}

platform::xml::Element CNVTree_XML_Writer_V2::Write()
{
    platform::xml::Element tree = CNVTree_XML_Writer::Write();
    return tree ? tree : WriteByteStreamItem();
}

platform::xml::Element CNVTree_XML_Writer_V2::WriteByteStreamItem()
{
    if (!parent_)
        return {};
    platform::xml::Element item = parent_.AppendChild("NvItem");
    item.SetAttribute("id", std::to_string(id_));
    item.SetAttribute("subscriptionid", "0");
    item.SetAttribute("name", GetNVTreeItemName(id_));
    item.SetAttribute("mapping", "byteStream");
    item.SetAttribute("encoding", "hex");
    item.SetAttribute("index", "0");
    if (!raw_.empty())
        item.SetText(NvText_BytesToHex(raw_.data(), raw_.size()));
    return item;
}
