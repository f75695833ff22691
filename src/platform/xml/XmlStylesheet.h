#pragma once
// XSLT 1.0 stylesheets over libxslt (with the EXSLT extensions).
//
// Every transformation runs under libxslt security preferences that forbid
// writing files, creating folders and any network access; reading local
// files (xsl:include, xsl:import, document()) stays allowed.
#include "platform/xml/XmlDocument.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace platform::xml {

class Stylesheet {
public:
    // Compile a stylesheet; raise XmlError when the file cannot be read, is
    // not well-formed or is not a valid stylesheet.
    static Stylesheet Load(const std::string& path);
    static Stylesheet Parse(std::string_view text, const std::string& baseUrl = {});

    // Transforms a document; the result is serialised as the stylesheet's
    // xsl:output asks (method, encoding, indent, declaration) - the same bytes
    // xsltproc writes. Parameters are passed as XPath expressions
    // (quote literal strings). Raises XmlError when the transformation fails.
    std::string TransformToString(const Document& input,
                                  const std::map<std::string, std::string>& params = {}) const;
    // The encoding named by the stylesheet's xsl:output; empty when none.
    std::string OutputEncoding() const;

    // The result tree as a document.
    Document TransformToDocument(const Document& input,
                                 const std::map<std::string, std::string>& params = {}) const;

private:
    struct State;
    explicit Stylesheet(std::shared_ptr<State> state) : m_state(std::move(state)) {}
    std::shared_ptr<State> m_state;
};

} // namespace platform::xml
