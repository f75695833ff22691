#pragma once
// The system's DOM document wrapper and element helpers, over the XML
// document layer (platform/xml). Every result-log element, data logger and
// configuration reader builds and reads its trees through these operations.
//
// Texts cross this wrapper in the system's 8-bit code page (Windows-1252)
// and are converted to and from the document's Unicode text; a control
// character that XML cannot hold is written as '?'. Element handles are
// "none" (false) when absent, and every operation given none, or called on a
// wrapper without a document, returns its empty result.
#include "platform/xml/XmlDocument.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class NamedTextList;

// An element (or the document node's element children) of a wrapped document.
using MsXmlElement = platform::xml::Element;
using MsXmlNode = platform::xml::Element;

// A failing DOM operation, with a COM-style error code.
class MsXmlException : public platform::xml::XmlError {
public:
    static constexpr int32_t kPointer = static_cast<int32_t>(0x80004003u);  // E_POINTER
    static constexpr int32_t kFail = static_cast<int32_t>(0x80004005u);     // E_FAIL
    MsXmlException(const std::string& message, int32_t code) : XmlError(message), m_code(code) {}
    int32_t Code() const { return m_code; }

private:
    int32_t m_code;
};

class MsXmlDocument {
public:
    // Version selector 2 (the newer document version).
    MsXmlDocument();
    // 0 selects the older document version, any other value the newer one.
    // Both read internal DTDs; neither fetches external entities.
    explicit MsXmlDocument(int32_t versionSelector);

    // Holds the given document (shared), or a new empty one when none.
    void Create(const std::optional<platform::xml::Document>& document = std::nullopt);

    int32_t GetVersionSelector() const { return m_versionSelector; }
    bool HasDocument() const { return m_document.has_value(); }
    // The held document; raises MsXmlException (E_POINTER) when there is none.
    platform::xml::Document& GetDocument();
    const platform::xml::Document& GetDocument() const;

    // An indented copy of the held document without XML declaration, made
    // with an identity stylesheet; none when the stylesheet fails.
    std::optional<platform::xml::Document> GetIndentedXml() const;

    // Makes a new element the document element and returns it.
    MsXmlElement CreateDocumentElement(const std::string& tagName);
    MsXmlElement GetDocumentElement() const;

    MsXmlElement MsXml_AppendChildElement(const MsXmlNode& parent, const std::string& tagName);
    MsXmlElement MsXml_AppendTextElement(const MsXmlNode& parent, const std::string& tagName,
                                         const std::string& text);
    // Removes the first child node only, then appends the text.
    MsXmlElement MsXml_ReplaceElementText(const MsXmlElement& element, const std::string& text);
    bool MsXml_SetAttribute(const MsXmlElement& element, const std::string& name, const std::string& value);
    std::string MsXml_GetAttribute(const MsXmlElement& element, const std::string& name) const;
    std::string MsXml_GetNodeName(const MsXmlNode& node) const;
    MsXmlElement MsXml_GetFirstElementByTagName(const MsXmlElement& element, const std::string& tagName) const;
    std::string MsXml_GetChildElementText(const MsXmlElement& element, const std::string& tagName) const;
    std::vector<MsXmlElement> MsXml_SelectElements(const MsXmlElement& element, const std::string& tagName) const;
    MsXmlElement MsXml_FindElementByAttributes(const MsXmlElement& element, const NamedTextList& list) const;
    MsXmlElement MsXml_FindOrAppendElement(const MsXmlElement& parent, const NamedTextList& list);
    // As MsXml_FindOrAppendElement, among the parent's direct children only.
    MsXmlElement MsXml_FindOrAppendChildElement(const MsXmlElement& parent, const NamedTextList& list);
    // Removes the node's child nodes (of every kind) one by one.
    void MsXml_RemoveAllChildren(const MsXmlNode& node);

    // The element's text content in the system code page.
    std::string GetText(const MsXmlNode& node) const;

    // Conversions between the system code page and the document's UTF-8.
    static std::string ToXmlText(const std::string& text);
    static std::string FromXmlText(const std::string& text);

private:
    int32_t m_versionSelector;
    std::optional<platform::xml::Document> m_document;
};

// Walks the parent's direct children (elements) and stores the first whose
// name equals `name` exactly; false when none or when the parent is none.
bool MsXml_FindChildByName(const MsXmlNode& parent, const std::string& name, MsXmlNode& out);

// Copies the attribute's text into buffer when it is shorter than size
// (clearing the whole buffer first); false, buffer untouched, when absent or
// too long. Raises MsXmlException (E_POINTER) for a null node.
bool MsXml_GetAttributeText(const MsXmlNode& node, const std::string& name, char* buffer, size_t size);

// Whether a document version is available: 0 the older, 1 the newer one
// (both are provided by the XML document layer); any other value is false.
bool IsMsxmlVersionInstalled(int32_t whichVersion);
