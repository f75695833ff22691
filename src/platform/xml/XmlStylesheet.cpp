#include "platform/xml/XmlStylesheet.h"

#include "platform/xml/XmlInternal.h"

#include <libexslt/exslt.h>
#include <libxslt/documents.h>
#include <libxslt/security.h>
#include <libxslt/transform.h>
#include <libxslt/xslt.h>
#include <libxslt/xsltInternals.h>
#include <libxslt/xsltutils.h>

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

namespace platform::xml {
namespace {

// libxslt reports through one global callback; the messages are kept per
// thread so that each failing call can quote its own.
thread_local std::string t_messages;

void CollectMessage(void*, const char* format, ...)
{
    char buf[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buf, sizeof buf, format, args);
    va_end(args);
    if (t_messages.size() < 8192)
        t_messages += buf;
}

std::string TakeMessages()
{
    std::string m;
    m.swap(t_messages);
    while (!m.empty() && (m.back() == '\n' || m.back() == '\r'))
        m.pop_back();
    return m;
}

// Routes libxml2's own messages (XPath compile errors inside stylesheets) of
// this thread to the collected messages while a stylesheet is compiled or run.
class CaptureLibxmlMessages {
public:
    CaptureLibxmlMessages() : m_func(xmlGenericError), m_context(xmlGenericErrorContext)
    {
        xmlSetGenericErrorFunc(nullptr, CollectMessage);
    }
    ~CaptureLibxmlMessages() { xmlSetGenericErrorFunc(m_context, m_func); }
    CaptureLibxmlMessages(const CaptureLibxmlMessages&) = delete;
    CaptureLibxmlMessages& operator=(const CaptureLibxmlMessages&) = delete;

private:
    xmlGenericErrorFunc m_func;
    void* m_context;
};

xsltDocLoaderFunc g_defaultLoader = nullptr;
xsltSecurityPrefsPtr g_prefs = nullptr;

// Documents and stylesheet modules that libxslt loads itself (xsl:include,
// xsl:import, document()) never come from the network.
xmlDocPtr SafeLoader(const xmlChar* uri, xmlDictPtr dict, int options, void* ctxt, xsltLoadType type)
{
    options |= XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
    options &= ~XML_PARSE_DTDLOAD;
    return g_defaultLoader(uri, dict, options, ctxt, type);
}

} // namespace

void InitLibraries()
{
    static std::once_flag once;
    std::call_once(once, [] {
        xmlInitParser();
        exsltRegisterAll();
        xsltSetGenericErrorFunc(nullptr, CollectMessage);
        g_defaultLoader = xsltDocDefaultLoader;
        xsltSetLoaderFunc(SafeLoader);
        g_prefs = xsltNewSecurityPrefs();
        xsltSetSecurityPrefs(g_prefs, XSLT_SECPREF_WRITE_FILE, xsltSecurityForbid);
        xsltSetSecurityPrefs(g_prefs, XSLT_SECPREF_CREATE_DIRECTORY, xsltSecurityForbid);
        xsltSetSecurityPrefs(g_prefs, XSLT_SECPREF_READ_NETWORK, xsltSecurityForbid);
        xsltSetSecurityPrefs(g_prefs, XSLT_SECPREF_WRITE_NETWORK, xsltSecurityForbid);
    });
}

struct Stylesheet::State {
    xsltStylesheetPtr style = nullptr;
    ~State()
    {
        if (style)
            xsltFreeStylesheet(style);
    }
};

Stylesheet Stylesheet::Parse(std::string_view text, const std::string& baseUrl)
{
    InitLibraries();
    xmlDocPtr doc = ParseRaw(text, baseUrl, XML_PARSE_NOCDATA);
    CaptureLibxmlMessages capture;
    TakeMessages();
    xsltStylesheetPtr style = xsltParseStylesheetDoc(doc);
    if (!style || style->errors > 0) {
        std::string messages = TakeMessages();
        if (style)
            xsltFreeStylesheet(style);  // owns the document
        else
            xmlFreeDoc(doc);
        throw XmlError("invalid stylesheet" + (baseUrl.empty() ? std::string() : " '" + baseUrl + "'") +
                       (messages.empty() ? std::string() : ": " + messages));
    }
    TakeMessages();
    auto state = std::make_shared<State>();
    state->style = style;
    return Stylesheet(state);
}

Stylesheet Stylesheet::Load(const std::string& path) { return Parse(ReadWholeFile(path), path); }

namespace {

xmlDocPtr Apply(xsltStylesheetPtr style, const Document& input, const std::map<std::string, std::string>& params)
{
    // Stripping white space changes the source tree; keep the caller's intact.
    Document source = (style->stripSpaces || style->stripAll) ? input.Clone() : input;
    std::vector<const char*> list;
    for (const auto& [name, value] : params) {
        list.push_back(name.c_str());
        list.push_back(value.c_str());
    }
    list.push_back(nullptr);

    CaptureLibxmlMessages capture;
    TakeMessages();
    xmlDocPtr raw = DocAccess::Raw(source);
    xsltTransformContextPtr ctxt = xsltNewTransformContext(style, raw);
    if (!ctxt)
        throw XmlError("cannot create a transformation context");
    xsltSetCtxtSecurityPrefs(g_prefs, ctxt);
    xmlDocPtr result = xsltApplyStylesheetUser(style, raw, list.data(), nullptr, nullptr, ctxt);
    bool failed = !result || ctxt->state == XSLT_STATE_ERROR || ctxt->state == XSLT_STATE_STOPPED;
    xsltFreeTransformContext(ctxt);
    if (failed) {
        if (result)
            xmlFreeDoc(result);
        std::string messages = TakeMessages();
        throw XmlError("stylesheet transformation failed" + (messages.empty() ? std::string() : ": " + messages));
    }
    TakeMessages();
    return result;
}

} // namespace

std::string Stylesheet::TransformToString(const Document& input, const std::map<std::string, std::string>& params) const
{
    xmlDocPtr result = Apply(m_state->style, input, params);
    xmlChar* bytes = nullptr;
    int length = 0;
    int rc = xsltSaveResultToString(&bytes, &length, result, m_state->style);
    xmlFreeDoc(result);
    if (rc < 0) {
        if (bytes)
            xmlFree(bytes);
        throw XmlError("cannot serialise the transformation result");
    }
    std::string out;
    if (bytes) {
        out.assign(reinterpret_cast<const char*>(bytes), static_cast<size_t>(length));
        xmlFree(bytes);
    }
    return out;
}

std::string Stylesheet::OutputEncoding() const
{
    const xmlChar* enc = m_state->style->encoding;
    return enc ? std::string(reinterpret_cast<const char*>(enc)) : std::string();
}

Document Stylesheet::TransformToDocument(const Document& input, const std::map<std::string, std::string>& params) const
{
    return DocAccess::Wrap(Apply(m_state->style, input, params));
}

} // namespace platform::xml
