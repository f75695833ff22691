#include "repository/config/ConfigXmlSupport.h"
#include "repository/config/IConfigurationOwner.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/Codepage.h"
#include "platform/PathMap.h"

namespace ConfigXmlSupport {
namespace {

std::string LineOf(const std::string& text, int line) {
    if (line <= 0) return std::string();
    size_t start = 0;
    for (int n = 1; n < line; ++n) {
        size_t lf = text.find('\n', start);
        if (lf == std::string::npos) return std::string();
        start = lf + 1;
    }
    size_t end = text.find('\n', start);
    std::string s = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!s.empty() && s.back() == '\r') s.pop_back();
    return s;
}

std::string Trimmed(std::string s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ')) s.pop_back();
    return s;
}

} // namespace

bool PathExists(const std::string& path) {
    if (path.empty()) return false;
    std::error_code ec;
    return std::filesystem::exists(platform::MapPath(path), ec);
}

bool ParseText(const std::string& text, platform::xml::Document& doc, ParseFailure& failure) {
    try {
        doc = platform::xml::Document::Parse(text);
        return true;
    } catch (const platform::xml::XmlError& e) {
        failure.reason = Trimmed(e.what());
        failure.line = e.Line();
        failure.sourceText = LineOf(text, e.Line());
        return false;
    }
}

bool LoadFile(const std::string& path, platform::xml::Document& doc, ParseFailure& failure) {
    const std::string mapped = platform::MapPath(path).string();
    try {
        doc = platform::xml::Document::Load(mapped);
        return true;
    } catch (const platform::xml::XmlError& e) {
        failure.reason = Trimmed(e.what());
        failure.line = e.Line();
        std::ifstream in(mapped, std::ios::binary);
        std::ostringstream content;
        content << in.rdbuf();
        failure.sourceText = LineOf(content.str(), e.Line());
        return false;
    }
}

std::string Describe(const ParseFailure& failure) {
    return failure.reason + " " + std::to_string(failure.line) + " Text: " + failure.sourceText;
}

std::string AttributeText(const platform::xml::Element& element, const char* name) {
    return platform::Utf8ToCp1252(element.Attribute(name));
}

bool LoadFileReporting(IConfigurationOwner* owner, const char* prefix, const std::string& path,
                       platform::xml::Document& doc) {
    if (!PathExists(path)) {
        if (owner) owner->ReportError(std::string(prefix) + " - WARNING: File NOT Found [" + path + "]");
        return false;
    }
    ParseFailure failure;
    if (!LoadFile(path, doc, failure)) {
        if (owner) {
            owner->ReportError(std::string(prefix) + " - ERROR: XML Parsing Error. File: " + path + ". " +
                               Describe(failure));
        }
        return false;
    }
    return true;
}

} // namespace ConfigXmlSupport
