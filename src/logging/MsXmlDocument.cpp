#include "logging/MsXmlDocument.h"

#include "base/CDataSetCollection.h"
#include "platform/Codepage.h"
#include "platform/xml/XmlStylesheet.h"

#include <cstring>

namespace {

// Identity stylesheet that indents and leaves out the XML declaration.
const char kIndentSheet[] =
    "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
    "<xsl:output method=\"xml\" omit-xml-declaration=\"yes\" indent=\"yes\"/>"
    "<xsl:template match=\"@* | node()\"><xsl:copy><xsl:apply-templates select=\"@* | node()\"/></xsl:copy></xsl:template>"
    "</xsl:stylesheet>";

} // namespace

namespace detail_MsXmlDocument {

// The element has exactly the description's attributes with its texts.
bool Matches(const MsXmlElement& candidate, const NamedTextList& list)
{
    if (candidate.AttributeCount() != list.Size())
        return false;
    for (size_t i = 0; i < list.Size(); ++i) {
        std::string key = MsXmlDocument::ToXmlText(list.GetKey(i));
        if (!candidate.HasAttribute(key) ||
            candidate.Attribute(key) != MsXmlDocument::ToXmlText(list.GetValue(list.GetKey(i))))
            return false;
    }
    return true;
}

} // namespace detail_MsXmlDocument

std::string MsXmlDocument::ToXmlText(const std::string& text)
{
    // Control characters other than tab, line feed and carriage return have
    // no place in XML 1.0 text; they become '?', as unmappable characters do.
    bool clean = true;
    for (unsigned char c : text)
        if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') {
            clean = false;
            break;
        }
    if (clean)
        return platform::Cp1252ToUtf8(text);
    std::string copy = text;
    for (char& c : copy) {
        auto u = static_cast<unsigned char>(c);
        if (u < 0x20 && u != '\t' && u != '\n' && u != '\r')
            c = '?';
    }
    return platform::Cp1252ToUtf8(copy);
}

std::string MsXmlDocument::FromXmlText(const std::string& text) { return platform::Utf8ToCp1252(text); }

MsXmlDocument::MsXmlDocument() : MsXmlDocument(2) {}

MsXmlDocument::MsXmlDocument(int32_t versionSelector) : m_versionSelector(versionSelector) { Create(); }

void MsXmlDocument::Create(const std::optional<platform::xml::Document>& document)
{
    m_document.reset();
    if (document)
        m_document = *document;
    else
        m_document.emplace();
}

platform::xml::Document& MsXmlDocument::GetDocument()
{
    if (!m_document)
        throw MsXmlException("no XML document", MsXmlException::kPointer);
    return *m_document;
}

const platform::xml::Document& MsXmlDocument::GetDocument() const
{
    if (!m_document)
        throw MsXmlException("no XML document", MsXmlException::kPointer);
    return *m_document;
}

std::optional<platform::xml::Document> MsXmlDocument::GetIndentedXml() const
{
    const platform::xml::Document& doc = GetDocument();
    try {
        static const platform::xml::Stylesheet sheet = platform::xml::Stylesheet::Parse(kIndentSheet);
        // The indentation lives in the serialised result; parsing it back
        // keeps it as white-space text, so saving the copy writes it.
        return platform::xml::Document::Parse(sheet.TransformToString(doc));
    } catch (const platform::xml::XmlError&) {
        return std::nullopt;
    }
}

MsXmlElement MsXmlDocument::CreateDocumentElement(const std::string& tagName)
{
    if (!m_document)
        return {};
    return m_document->CreateRoot(ToXmlText(tagName));
}

MsXmlElement MsXmlDocument::GetDocumentElement() const { return m_document ? m_document->Root() : MsXmlElement(); }

MsXmlElement MsXmlDocument::MsXml_AppendChildElement(const MsXmlNode& parent, const std::string& tagName)
{
    if (!m_document || !parent)
        return {};
    MsXmlNode p = parent;
    return p.AppendChild(ToXmlText(tagName));
}

MsXmlElement MsXmlDocument::MsXml_AppendTextElement(const MsXmlNode& parent, const std::string& tagName,
                                                    const std::string& text)
{
    if (!m_document || !parent)
        return {};
    MsXmlNode p = parent;
    return p.AppendTextChild(ToXmlText(tagName), ToXmlText(text));
}

MsXmlElement MsXmlDocument::MsXml_ReplaceElementText(const MsXmlElement& element, const std::string& text)
{
    if (!m_document || !element)
        return {};
    MsXmlElement e = element;
    std::string t = ToXmlText(text);
    e.RemoveFirstChildNode();
    e.AppendText(t);
    return e;
}

bool MsXmlDocument::MsXml_SetAttribute(const MsXmlElement& element, const std::string& name, const std::string& value)
{
    if (!m_document || !element)
        return false;
    MsXmlElement e = element;
    e.SetAttribute(ToXmlText(name), ToXmlText(value));
    return true;
}

std::string MsXmlDocument::MsXml_GetAttribute(const MsXmlElement& element, const std::string& name) const
{
    if (!m_document || !element)
        return {};
    return FromXmlText(element.Attribute(ToXmlText(name)));
}

std::string MsXmlDocument::MsXml_GetNodeName(const MsXmlNode& node) const
{
    if (!m_document || !node)
        return {};
    return FromXmlText(node.Name());
}

MsXmlElement MsXmlDocument::MsXml_GetFirstElementByTagName(const MsXmlElement& element, const std::string& tagName) const
{
    if (!m_document || !element)
        return {};
    return element.FirstDescendant(ToXmlText(tagName));
}

std::string MsXmlDocument::MsXml_GetChildElementText(const MsXmlElement& element, const std::string& tagName) const
{
    MsXmlElement found = MsXml_GetFirstElementByTagName(element, tagName);
    return found ? FromXmlText(found.Text()) : std::string();
}

std::vector<MsXmlElement> MsXmlDocument::MsXml_SelectElements(const MsXmlElement& element, const std::string& tagName) const
{
    if (!m_document || !element)
        return {};
    return element.Descendants(ToXmlText(tagName));
}

MsXmlElement MsXmlDocument::MsXml_FindElementByAttributes(const MsXmlElement& element, const NamedTextList& list) const
{
    if (!m_document || !element || list.GetName().empty())
        return {};
    for (const MsXmlElement& candidate : MsXml_SelectElements(element, list.GetName())) {
        if (detail_MsXmlDocument::Matches(candidate, list))
            return candidate;
    }
    return {};
}

MsXmlElement MsXmlDocument::MsXml_FindOrAppendElement(const MsXmlElement& parent, const NamedTextList& list)
{
    if (!m_document || !parent)
        return {};
    if (MsXmlElement found = MsXml_FindElementByAttributes(parent, list))
        return found;
    MsXmlElement added = MsXml_AppendChildElement(parent, list.GetName());
    for (size_t i = 0; i < list.Size(); ++i)
        MsXml_SetAttribute(added, list.GetKey(i), list.GetValue(list.GetKey(i)));
    return added;
}

MsXmlElement MsXmlDocument::MsXml_FindOrAppendChildElement(const MsXmlElement& parent, const NamedTextList& list)
{
    if (!m_document || !parent || list.GetName().empty())
        return {};
    for (const MsXmlElement& candidate : parent.Children(ToXmlText(list.GetName()))) {
        if (detail_MsXmlDocument::Matches(candidate, list))
            return candidate;
    }
    MsXmlElement added = MsXml_AppendChildElement(parent, list.GetName());
    for (size_t i = 0; i < list.Size(); ++i)
        MsXml_SetAttribute(added, list.GetKey(i), list.GetValue(list.GetKey(i)));
    return added;
}

void MsXmlDocument::MsXml_RemoveAllChildren(const MsXmlNode& node)
{
    if (!m_document || !node)
        return;
    MsXmlNode n = node;
    while (n.RemoveFirstChildNode()) {
    }
}

std::string MsXmlDocument::GetText(const MsXmlNode& node) const
{
    if (!m_document || !node)
        return {};
    return FromXmlText(node.Text());
}

bool MsXml_FindChildByName(const MsXmlNode& parent, const std::string& name, MsXmlNode& out)
{
    out = MsXmlNode();
    if (!parent)
        return false;
    std::string wanted = MsXmlDocument::ToXmlText(name);
    for (const MsXmlNode& child : parent.Children()) {
        if (child.Name() == wanted) {
            out = child;
            return true;
        }
    }
    return false;
}

bool MsXml_GetAttributeText(const MsXmlNode& node, const std::string& name, char* buffer, size_t size)
{
    if (!node)
        throw MsXmlException("null XML node", MsXmlException::kPointer);
    std::string key = MsXmlDocument::ToXmlText(name);
    if (!node.HasAttribute(key))
        return false;
    std::string value = MsXmlDocument::FromXmlText(node.Attribute(key));
    if (buffer == nullptr || value.size() >= size)
        return false;
    std::memset(buffer, 0, size);
    std::memcpy(buffer, value.data(), value.size());
    return true;
}

bool IsMsxmlVersionInstalled(int32_t whichVersion) { return whichVersion == 0 || whichVersion == 1; }
