#pragma once
// XML documents of the NV file code: loading, saving (declared standalone,
// indented, CR LF line ends), element records (an in-memory element tree
// used to collect elements and build whole documents) and element access.
#include <string>
#include <utility>
#include <vector>

#include "platform/xml/XmlDocument.h"

struct NvXmlElementRecord {
    std::string tag;
    platform::xml::Element node;  // the element it was read from, when read
    std::vector<std::pair<std::string, std::string>> attributes;
    std::vector<NvXmlElementRecord> children;
};

// Loads the file; a missing or malformed file, or fresh set, gives a new
// empty document. True when the file was loaded.
bool NvXml_LoadDocument(platform::xml::Document& document, const std::string& path, bool fresh);
// The document as text: the declaration with the encoding and standalone,
// indented, every line ending in one CR LF.
std::string NvXml_DocumentText(const platform::xml::Document& document, const std::string& encoding);
// Writes the document in Windows-1252; false when the file cannot be written.
bool NvXml_SaveDocument(const platform::xml::Document& document, const std::string& path);
// Builds the record (and its children) as the element below parent; a record
// without a tag becomes "EmptyTagName" and keeps that tag.
platform::xml::Element NvXml_BuildElement(platform::xml::Element& parent, NvXmlElementRecord& record);
// A new document with the record as its root, saved to the file. True
// whatever the save gives.
bool NvXml_BuildAndSave(const std::string& path, platform::xml::Document& holder, NvXmlElementRecord& record);

// The node's child elements of the name (all for an empty name) as records
// without children; false when the node is missing.
bool NvXml_GetChildElements(const platform::xml::Element& node, const std::string& name,
                            std::vector<NvXmlElementRecord>& records);
bool NvXml_TagEquals(const NvXmlElementRecord& record, const std::string& text);
bool NvXml_AttributeEquals(const NvXmlElementRecord& record, const std::string& name, const std::string& text);
std::string NvXml_FindAttribute(const NvXmlElementRecord& record, const std::string& name);
bool NvXml_GetNodeName(const platform::xml::Element& node, std::string& text);
bool NvXml_GetNodeText(const platform::xml::Element& node, std::string& text);
platform::xml::Element NvXml_GetNextSibling(const platform::xml::Element& node);

bool NvXml_SetAttribute(platform::xml::Element& node, const std::string& name, const std::string& value);
bool NvXml_SetText(platform::xml::Element& node, const std::string& text);
// Appends an element of the name (nothing for an empty name or no parent)
// holding the text.
bool NvXml_AppendElement(platform::xml::Element& out, platform::xml::Element& parent, const std::string& name,
                         const std::string& text);
bool NvXml_AppendEmptyElement(platform::xml::Element& out, platform::xml::Element& parent, const std::string& name);
// Appends a comment holding the text to the parent; nothing for an empty
// text. True, also then; false only when there is no parent or the text
// cannot be a comment.
bool NvXml_AppendComment(platform::xml::Element& parent, const std::string& text);
// The element with its text and up to three attributes (pairs with an empty
// name are skipped).
bool NvXml_AppendElementWithAttributes(platform::xml::Element& out, platform::xml::Element& parent, const std::string& name,
                                       const std::string& text,
                                       const std::vector<std::pair<std::string, std::string>>& attributes);

// Each UTF-16 unit as one character: its low 8 bits.
std::string NvText_Narrow(const std::u16string& text);
