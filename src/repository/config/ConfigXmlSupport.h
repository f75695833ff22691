#pragma once
// Helpers shared by the configuration readers: loading a configuration
// document from text or from a Windows-style file path, and the parse-error
// details the readers report.
#include <string>

#include "platform/xml/XmlDocument.h"

class IConfigurationOwner;

namespace ConfigXmlSupport {

struct ParseFailure {
    std::string reason;      // the parser's reason text
    int line = 0;            // line of the error (0 when unknown)
    std::string sourceText;  // text of that line
};

// True when a file or folder exists at the (Windows-style) path.
bool PathExists(const std::string& path);

// Parses the text; on failure fills `failure` and returns false.
bool ParseText(const std::string& text, platform::xml::Document& doc, ParseFailure& failure);

// Loads the file at the (Windows-style) path; on failure fills `failure` and
// returns false.
bool LoadFile(const std::string& path, platform::xml::Document& doc, ParseFailure& failure);

// Loads a configuration file for a reader: a missing file is reported to the
// owner as "<prefix> - WARNING: File NOT Found [<path>]", a parse error as
// "<prefix> - ERROR: XML Parsing Error. File: <path>. <details>"; false then.
bool LoadFileReporting(IConfigurationOwner* owner, const char* prefix, const std::string& path,
                       platform::xml::Document& doc);

// "<reason> <line> Text: <source text>"
std::string Describe(const ParseFailure& failure);

// An attribute value in the system's internal byte form (Windows-1252).
std::string AttributeText(const platform::xml::Element& element, const char* name);

} // namespace ConfigXmlSupport
