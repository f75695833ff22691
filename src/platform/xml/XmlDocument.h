#pragma once
// The XML document layer: a small DOM over libxml2 that keeps libxml2 out of
// every header.
//
// Texts cross this layer as UTF-8. Parsing never touches the network and
// never loads external entities or external DTDs; IDs declared in a
// document's internal DTD subset work (GetElementById, XPath id()).
//
// Document and Element are handles: copying a Document shares the same tree
// (like a reference-counted DOM document), and an Element keeps its document
// alive. A default-constructed Element is "none" (false in a bool context);
// operations on none return empty results and change nothing.
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::xml {

// Every failure of the layer: malformed input, unreadable or unwritable files,
// bad XPath expressions, texts that are not valid UTF-8 or not allowed in XML.
class XmlError : public std::runtime_error {
public:
    explicit XmlError(const std::string& message, int line = 0)
        : std::runtime_error(message), m_line(line) {}
    // Line of the input where parsing failed; 0 when not a parse error.
    int Line() const { return m_line; }

private:
    int m_line;
};

struct SaveOptions {
    // Declared and used encoding of the output ("UTF-8", "windows-1252",
    // "ISO-8859-1", ...). Characters the encoding cannot hold are written as
    // character references.
    std::string encoding = "UTF-8";
    bool indent = false;
    bool xmlDeclaration = true;
};

struct DocState;
class Document;

class Element {
public:
    Element() = default;

    explicit operator bool() const { return m_node != nullptr; }
    bool operator==(const Element& other) const { return m_node == other.m_node; }

    std::string Name() const;
    // Text content of the element and all its descendants.
    std::string Text() const;
    // Replaces all children by one text node (an empty text leaves it empty).
    void SetText(std::string_view text);
    // Appends a text node after the existing children.
    void AppendText(std::string_view text);
    // Appends a comment node after the existing children; a text holding
    // "--" or ending in "-" cannot be a comment and raises XmlError.
    void AppendComment(std::string_view text);

    bool HasAttribute(std::string_view name) const;
    // The attribute's value; empty when absent.
    std::string Attribute(std::string_view name) const;
    void SetAttribute(std::string_view name, std::string_view value);
    void RemoveAttribute(std::string_view name);
    // All attributes in document order.
    std::vector<std::pair<std::string, std::string>> Attributes() const;
    size_t AttributeCount() const;

    // Appends a new child element and returns it.
    Element AppendChild(std::string_view name);
    // Appends a new child element holding one text node (none when empty).
    Element AppendTextChild(std::string_view name, std::string_view text);

    // Direct child elements, optionally only those with the given name.
    Element FirstChild(std::string_view name = {}) const;
    std::vector<Element> Children(std::string_view name = {}) const;
    Element NextSibling(std::string_view name = {}) const;
    Element Parent() const;

    // Descendant elements at any depth in document order (the DOM's search by
    // tag name); an empty name or "*" matches every element.
    Element FirstDescendant(std::string_view name) const;
    std::vector<Element> Descendants(std::string_view name) const;

    // Child nodes of every kind (elements, texts, comments ...).
    size_t ChildNodeCount() const;
    // Removes the first child node of any kind; false when there is none.
    bool RemoveFirstChildNode();

    // XPath 1.0 relative to this element; elements of the result only.
    std::vector<Element> Select(std::string_view xpath) const;
    Element SelectFirst(std::string_view xpath) const;

    // Detaches the element from its tree; this and other handles to it stay
    // valid but belong to no parent. Its memory is kept until the document
    // goes away.
    void Remove();

    // The element and its subtree as XML text (UTF-8, no declaration).
    std::string ToString(bool indent = false) const;

    Document OwnerDocument() const;

private:
    friend class Document;
    friend struct DocAccess;
    Element(std::shared_ptr<DocState> doc, void* node) : m_doc(std::move(doc)), m_node(node) {}

    std::shared_ptr<DocState> m_doc;
    void* m_node = nullptr;  // xmlNode*
};

class Document {
public:
    // A new, empty document (no root element).
    Document();

    // Parse from memory or from a file (a file-system path: map Windows
    // path texts with platform::MapPath first); raise XmlError with the
    // parser's message and line when the input is not well-formed.
    static Document Parse(std::string_view text, const std::string& baseUrl = {});
    static Document Load(const std::string& path);

    Element Root() const;
    // Makes a new element the document element, replacing an existing one.
    Element CreateRoot(std::string_view name);

    // Inserts a processing instruction before the document element (at the
    // end of the prolog when there is no document element yet).
    void AddProcessingInstruction(std::string_view target, std::string_view data);
    // Processing instructions at document level as (target, data), in order.
    std::vector<std::pair<std::string, std::string>> ProcessingInstructions() const;

    // The element whose ID-type attribute (xml:id or declared ID in the DTD)
    // has the value; none when there is none.
    Element GetElementById(std::string_view id) const;

    // XPath 1.0 from the document node.
    std::vector<Element> Select(std::string_view xpath) const;
    Element SelectFirst(std::string_view xpath) const;
    // The XPath expression's string value ("string(...)", "count(...)" ...).
    std::string EvaluateString(std::string_view xpath) const;

    // Serialisation with a declared encoding; Save writes the same bytes as
    // ToString to a file (created or truncated) and raises XmlError when the
    // file cannot be written.
    std::string ToString(const SaveOptions& options = {}) const;
    void Save(const std::string& path, const SaveOptions& options = {}) const;

    // A deep, independent copy.
    Document Clone() const;

    // The same tree (handles share documents).
    bool operator==(const Document& other) const { return m_state == other.m_state; }

private:
    friend class Element;
    friend struct DocAccess;
    explicit Document(std::shared_ptr<DocState> state) : m_state(std::move(state)) {}

    std::shared_ptr<DocState> m_state;
};

// True when the text is well-formed UTF-8 made only of characters allowed in
// XML 1.0 (the check that every text setter of this layer applies).
bool IsValidXmlText(std::string_view text);

} // namespace platform::xml
