#pragma once
// File handling on the system's DOM document wrapper: open a named XML file
// (or start one with an empty root element), find or add child elements,
// empty an element, and save the document to a file whose folder exists.
// File names are the system's (Windows-style) texts, mapped through
// platform::MapPath.
#include <string>

#include "logging/MsXmlDocument.h"

class CGenericXMLWrite : public MsXmlDocument {
public:
    CGenericXMLWrite() = default;

    // Loads the file; when it is missing or not well-formed the document
    // becomes "<root></root>". Returns the document element (a loaded file
    // keeps its own, whatever its name). An empty name raises
    // CApplicationException.
    MsXmlElement LoadXmlDocument(const std::string& path, const std::string& rootName);
    // Saves the document as it is (no indentation). The folder must exist
    // ("File location does not exist"); the text goes to a temporary file
    // in that folder that then replaces the file, so an interrupted save
    // leaves the earlier file whole.
    void SaveToXml(const std::string& path);

    // The parent's child with the description's name and attribute texts,
    // appended with them when there is none.
    MsXmlElement GetOrCreateChild(const MsXmlElement& parent, const NamedTextList& description);
    // Removes every child node of the node.
    void RemoveChildren(const MsXmlNode& node);
};
