#pragma once
// Internals shared by the XML layer's sources; never included outside
// src/platform/xml.
#include "platform/xml/XmlDocument.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform::xml {

struct DocState {
    xmlDocPtr doc = nullptr;
    // Elements detached from the tree while handles may still point at them;
    // freed together with the document.
    std::vector<xmlNodePtr> detached;

    explicit DocState(xmlDocPtr d) : doc(d) {}
    ~DocState();
    DocState(const DocState&) = delete;
    DocState& operator=(const DocState&) = delete;
};

struct DocAccess {
    static xmlDocPtr Raw(const Document& d) { return d.m_state->doc; }
    static Document Wrap(xmlDocPtr d) { return Document(std::make_shared<DocState>(d)); }
};

// One-time initialisation of libxml2, libxslt and EXSLT.
void InitLibraries();

// Parses text with the layer's safe options (no network, no external
// entities, no external DTD); `extraOptions` are added. Raises XmlError.
xmlDocPtr ParseRaw(std::string_view text, const std::string& baseUrl, int extraOptions);

// Reads a whole file; raises XmlError when it cannot be read.
std::string ReadWholeFile(const std::string& path);

} // namespace platform::xml
