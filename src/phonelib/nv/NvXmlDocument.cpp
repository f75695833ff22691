#include "phonelib/nv/NvXmlDocument.h"

#include <fstream>

#include "phonelib/nv/NvXmlText.h"
#include "platform/PathMap.h"

bool NvXml_LoadDocument(platform::xml::Document& document, const std::string& path, bool fresh)
{
    bool loaded = false;
    try {
        document = platform::xml::Document::Load(platform::MapPath(path).string());
        loaded = true;
    } catch (const platform::xml::XmlError&) {
        loaded = false;
    }
    if (!loaded || fresh)
        document = platform::xml::Document();
    return loaded && !fresh;
}

std::string NvXml_DocumentText(const platform::xml::Document& document, const std::string& encoding)
{
    platform::xml::SaveOptions options;
    options.encoding = encoding;
    options.indent = true;
    options.xmlDeclaration = true;
    std::string text = document.ToString(options);
    const size_t declarationEnd = text.find("?>");
    if (text.compare(0, 5, "<?xml") == 0 && declarationEnd != std::string::npos &&
        text.substr(0, declarationEnd).find("standalone") == std::string::npos)
        text.insert(declarationEnd, " standalone=\"yes\"");
    std::string lines;
    lines.reserve(text.size() + text.size() / 16);
    for (char c : text) {
        if (c == '\r')
            continue;
        if (c == '\n')
            lines += '\r';
        lines += c;
    }
    return lines;
}

bool NvXml_SaveDocument(const platform::xml::Document& document, const std::string& path)
{
    std::string text;
    try {
        text = NvXml_DocumentText(document, "Windows-1252");
    } catch (const platform::xml::XmlError&) {
        return false;
    }
    std::ofstream out(platform::MapPath(path), std::ios::binary | std::ios::trunc);
    if (out)
        out << text;
    out.close();
    return static_cast<bool>(out);
}

namespace detail_NvXmlDocument {

// The record's attributes and children on an element made for it.
void Fill(platform::xml::Element& element, NvXmlElementRecord& record)
{
    for (const auto& attribute : record.attributes)
        element.SetAttribute(attribute.first, attribute.second);
    for (NvXmlElementRecord& child : record.children)
        NvXml_BuildElement(element, child);
}

const std::string& Tag(NvXmlElementRecord& record)
{
    if (record.tag.empty())
        record.tag = "EmptyTagName";
    return record.tag;
}

} // namespace detail_NvXmlDocument

platform::xml::Element NvXml_BuildElement(platform::xml::Element& parent, NvXmlElementRecord& record)
{
    platform::xml::Element element = parent.AppendChild(detail_NvXmlDocument::Tag(record));
    detail_NvXmlDocument::Fill(element, record);
    return element;
}

bool NvXml_BuildAndSave(const std::string& path, platform::xml::Document& holder, NvXmlElementRecord& record)
{
    holder = platform::xml::Document();
    platform::xml::Element root = holder.CreateRoot(detail_NvXmlDocument::Tag(record));
    detail_NvXmlDocument::Fill(root, record);
    NvXml_SaveDocument(holder, path);
    return true;
}

bool NvXml_GetChildElements(const platform::xml::Element& node, const std::string& name,
                            std::vector<NvXmlElementRecord>& records)
{
    records.clear();
    if (!node)
        return false;
    for (const platform::xml::Element& child : name.empty() ? node.Children() : NvXml_SelectNodes(node, name)) {
        NvXmlElementRecord record;
        record.tag = child.Name();
        record.node = child;
        record.attributes = child.Attributes();
        records.push_back(std::move(record));
    }
    return true;
}

bool NvXml_TagEquals(const NvXmlElementRecord& record, const std::string& text)
{
    return record.tag == text;
}

bool NvXml_AttributeEquals(const NvXmlElementRecord& record, const std::string& name, const std::string& text)
{
    for (const auto& attribute : record.attributes)
        if (attribute.first == name)
            return attribute.second == text;
    return false;
}

std::string NvXml_FindAttribute(const NvXmlElementRecord& record, const std::string& name)
{
    for (const auto& attribute : record.attributes)
        if (attribute.first == name)
            return attribute.second;
    return {};
}

bool NvXml_GetNodeName(const platform::xml::Element& node, std::string& text)
{
    if (!node)
        return false;
    text = node.Name();
    return true;
}

bool NvXml_GetNodeText(const platform::xml::Element& node, std::string& text)
{
    if (!node)
        return false;
    text = node.Text();
    return true;
}

platform::xml::Element NvXml_GetNextSibling(const platform::xml::Element& node)
{
    return node ? node.NextSibling() : platform::xml::Element();
}

bool NvXml_SetAttribute(platform::xml::Element& node, const std::string& name, const std::string& value)
{
    if (!node)
        return false;
    node.SetAttribute(name, value);
    return true;
}

bool NvXml_SetText(platform::xml::Element& node, const std::string& text)
{
    if (!node)
        return false;
    node.SetText(text);
    return true;
}

bool NvXml_AppendElement(platform::xml::Element& out, platform::xml::Element& parent, const std::string& name,
                         const std::string& text)
{
    out = platform::xml::Element();
    if (name.empty() || !parent)
        return false;
    out = parent.AppendChild(name);
    out.SetText(text);
    return true;
}

bool NvXml_AppendEmptyElement(platform::xml::Element& out, platform::xml::Element& parent, const std::string& name)
{
    return NvXml_AppendElement(out, parent, name, std::string());
}

bool NvXml_AppendComment(platform::xml::Element& parent, const std::string& text)
{
    if (!parent)
        return false;
    if (text.empty())
        return true;
    try {
        parent.AppendComment(text);
    } catch (const platform::xml::XmlError&) {
        return false;
    }
    return true;
}

bool NvXml_AppendElementWithAttributes(platform::xml::Element& out, platform::xml::Element& parent, const std::string& name,
                                       const std::string& text,
                                       const std::vector<std::pair<std::string, std::string>>& attributes)
{
    if (!NvXml_AppendElement(out, parent, name, text))
        return false;
    for (size_t i = 0; i < attributes.size() && i < 3; ++i)
        if (!attributes[i].first.empty())
            out.SetAttribute(attributes[i].first, attributes[i].second);
    return true;
}

std::string NvText_Narrow(const std::u16string& text)
{
    std::string narrow;
    narrow.reserve(text.size());
    for (char16_t unit : text)
        narrow += static_cast<char>(static_cast<uint8_t>(unit));
    return narrow;
}
