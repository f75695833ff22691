#include "platform/xml/XmlDocument.h"

#include "platform/xml/XmlInternal.h"

#include <libxml/dict.h>
#include <libxml/valid.h>
#include <libxml/xmlsave.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <fstream>
#include <sstream>

namespace platform::xml {
namespace {

const xmlChar* X(const std::string& s) { return reinterpret_cast<const xmlChar*>(s.c_str()); }

std::string FromXml(const xmlChar* s) { return s ? std::string(reinterpret_cast<const char*>(s)) : std::string(); }

// Takes ownership of a libxml2-allocated string.
std::string TakeXml(xmlChar* s)
{
    std::string r = FromXml(s);
    if (s)
        xmlFree(s);
    return r;
}

xmlNodePtr N(void* p) { return static_cast<xmlNodePtr>(p); }

std::string QualifiedName(const xmlNode* n)
{
    std::string name = FromXml(n->name);
    if (n->ns && n->ns->prefix)
        return FromXml(n->ns->prefix) + ":" + name;
    return name;
}

bool NameMatches(const xmlNode* n, std::string_view want)
{
    if (want.empty() || want == "*")
        return true;
    if (n->ns && n->ns->prefix)
        return QualifiedName(n) == want;
    return want == reinterpret_cast<const char*>(n->name);
}

std::string CheckedText(std::string_view text, const char* what)
{
    if (!IsValidXmlText(text))
        throw XmlError(std::string(what) + " is not valid UTF-8 XML text");
    return std::string(text);
}

std::string CheckedName(std::string_view name)
{
    std::string n(name);
    if (n.empty() || xmlValidateQName(X(n), 0) != 0)
        throw XmlError("'" + n + "' is not a valid XML name");
    return n;
}

// Appends a child as the last child without merging adjacent text nodes (so
// that separate text nodes stay separate, as in a DOM).
void LinkLast(xmlNodePtr parent, xmlNodePtr child)
{
    child->parent = parent;
    child->doc = parent->doc;
    child->next = nullptr;
    child->prev = parent->last;
    if (parent->last)
        parent->last->next = child;
    else
        parent->children = child;
    parent->last = child;
}

void Detach(DocState& state, xmlNodePtr node)
{
    xmlUnlinkNode(node);
    if (node->type == XML_ELEMENT_NODE)
        state.detached.push_back(node);  // handles may still refer to it
    else
        xmlFreeNode(node);
}

void CollectDescendants(xmlNodePtr from, std::string_view name, std::vector<xmlNodePtr>& out, bool firstOnly)
{
    // Iterative pre-order walk below `from`.
    xmlNodePtr n = from->children;
    while (n) {
        if (n->type == XML_ELEMENT_NODE && NameMatches(n, name)) {
            out.push_back(n);
            if (firstOnly)
                return;
        }
        if (n->type == XML_ELEMENT_NODE && n->children) {
            n = n->children;
            continue;
        }
        while (n && !n->next) {
            n = n->parent;
            if (n == from)
                return;
        }
        if (n)
            n = n->next;
    }
}

void IgnoreXPathError(void*, xmlErrorPtr) {}

// Evaluates an XPath expression; the caller frees the result.
xmlXPathObjectPtr EvalXPath(xmlDocPtr doc, xmlNodePtr context, std::string_view expr)
{
    if (!doc)
        return nullptr;
    std::string e(expr);
    xmlXPathContextPtr ctx = xmlXPathNewContext(doc);
    if (!ctx)
        throw XmlError("out of memory creating an XPath context");
    ctx->node = context ? context : reinterpret_cast<xmlNodePtr>(doc);
    ctx->error = IgnoreXPathError;
    xmlXPathObjectPtr res = xmlXPathEvalExpression(X(e), ctx);
    xmlXPathFreeContext(ctx);
    if (!res)
        throw XmlError("invalid XPath expression: " + e);
    return res;
}

} // namespace

namespace detail_XmlDocument {
// Output sink of the serialiser: appends to a std::string, which grows
// geometrically (an xmlBuffer grows by exact amounts and copies the whole
// text again on most appends). -1 tells libxml2 the write failed.
int AppendToString(void* context, const char* bytes, int length)
{
    try {
        static_cast<std::string*>(context)->append(bytes, static_cast<size_t>(length));
    } catch (...) {
        return -1;
    }
    return length;
}
int CloseNothing(void*) { return 0; }

// A text node whose content is interned in the document's dictionary, as
// the parser does for its texts: one allocation less per text node, and the
// texts a large log repeats (units, limits, verdicts) are stored once.
// libxml2 leaves dictionary-owned content alone when it frees or changes the
// node.
xmlNodePtr NewTextNode(xmlDocPtr doc, const std::string& text)
{
    xmlNodePtr node = nullptr;
    const xmlChar* interned =
        doc && doc->dict ? xmlDictLookup(doc->dict, X(text), static_cast<int>(text.size())) : nullptr;
    if (interned) {
        node = xmlNewDocText(doc, nullptr);
        if (node)
            node->content = const_cast<xmlChar*>(interned);
    } else {
        node = xmlNewDocTextLen(doc, X(text), static_cast<int>(text.size()));
    }
    if (!node)
        throw XmlError("out of memory creating a text node");
    return node;
}
} // namespace detail_XmlDocument

DocState::~DocState()
{
    for (xmlNodePtr n : detached)
        xmlFreeNode(n);
    if (doc)
        xmlFreeDoc(doc);
}

xmlDocPtr ParseRaw(std::string_view text, const std::string& baseUrl, int extraOptions)
{
    InitLibraries();
    if (text.size() > static_cast<size_t>(INT_MAX))
        throw XmlError("XML text too large");
    xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
    if (!ctxt)
        throw XmlError("out of memory creating an XML parser");
    // No XML_PARSE_NOENT and no XML_PARSE_DTDLOAD: external entities and
    // external DTDs are never fetched; the internal subset is still read, so
    // its ID declarations and internal entities work.
    int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | extraOptions;
    xmlDocPtr doc = xmlCtxtReadMemory(ctxt, text.data(), static_cast<int>(text.size()),
                                      baseUrl.empty() ? nullptr : baseUrl.c_str(), nullptr, options);
    if (!doc || !ctxt->wellFormed) {
        std::string message = "malformed XML";
        int line = 0;
        xmlErrorPtr err = xmlCtxtGetLastError(ctxt);
        if (err && err->message) {
            std::string m = err->message;
            while (!m.empty() && (m.back() == '\n' || m.back() == '\r'))
                m.pop_back();
            line = err->line;
            message += (baseUrl.empty() ? std::string() : " in " + baseUrl) +
                       (line > 0 ? " at line " + std::to_string(line) : std::string()) + ": " + m;
        } else if (!baseUrl.empty()) {
            message += " in " + baseUrl;
        }
        if (doc)
            xmlFreeDoc(doc);
        xmlFreeParserCtxt(ctxt);
        throw XmlError(message, line);
    }
    xmlFreeParserCtxt(ctxt);
    return doc;
}

std::string ReadWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw XmlError("cannot open file '" + path + "': " + std::strerror(errno));
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad())
        throw XmlError("cannot read file '" + path + "'");
    return ss.str();
}

bool IsValidXmlText(std::string_view text)
{
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        unsigned c = p[i];
        uint32_t cp;
        size_t len;
        if (c < 0x80) {
            cp = c;
            len = 1;
        } else if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1F;
            len = 2;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0F;
            len = 3;
        } else if ((c & 0xF8) == 0xF0) {
            cp = c & 0x07;
            len = 4;
        } else {
            return false;
        }
        if (i + len > n)
            return false;
        for (size_t k = 1; k < len; ++k) {
            unsigned cc = p[i + k];
            if ((cc & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Overlong forms and surrogates are not UTF-8.
        if ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000))
            return false;
        bool allowed = cp == 0x9 || cp == 0xA || cp == 0xD || (cp >= 0x20 && cp <= 0xD7FF) ||
                       (cp >= 0xE000 && cp <= 0xFFFD) || (cp >= 0x10000 && cp <= 0x10FFFF);
        if (!allowed)
            return false;
        i += len;
    }
    return true;
}

// ---------------------------------------------------------------- Element

std::string Element::Name() const { return m_node ? QualifiedName(N(m_node)) : std::string(); }

std::string Element::Text() const { return m_node ? TakeXml(xmlNodeGetContent(N(m_node))) : std::string(); }

void Element::SetText(std::string_view text)
{
    if (!m_node)
        return;
    std::string t = CheckedText(text, "element text");
    xmlNodePtr node = N(m_node);
    while (node->children)
        Detach(*m_doc, node->children);
    if (!t.empty())
        LinkLast(node, detail_XmlDocument::NewTextNode(node->doc, t));
}

void Element::AppendText(std::string_view text)
{
    if (!m_node)
        return;
    std::string t = CheckedText(text, "element text");
    xmlNodePtr node = N(m_node);
    LinkLast(node, detail_XmlDocument::NewTextNode(node->doc, t));
}

void Element::AppendComment(std::string_view text)
{
    if (!m_node)
        return;
    std::string t = CheckedText(text, "comment");
    if (t.find("--") != std::string::npos || (!t.empty() && t.back() == '-'))
        throw XmlError("a comment cannot hold \"--\" or end in \"-\": " + t);
    xmlNodePtr node = N(m_node);
    xmlNodePtr comment = xmlNewDocComment(node->doc, X(t));
    if (!comment)
        throw XmlError("cannot make a comment node");
    LinkLast(node, comment);
}

namespace {
xmlAttrPtr FindAttr(xmlNodePtr node, std::string_view name)
{
    for (xmlAttrPtr a = node->properties; a; a = a->next) {
        if (NameMatches(reinterpret_cast<xmlNodePtr>(a), name) && !(name.empty()))
            return a;
    }
    return nullptr;
}
} // namespace

bool Element::HasAttribute(std::string_view name) const { return m_node && FindAttr(N(m_node), name); }

std::string Element::Attribute(std::string_view name) const
{
    if (!m_node)
        return {};
    xmlAttrPtr a = FindAttr(N(m_node), name);
    return a ? TakeXml(xmlNodeGetContent(reinterpret_cast<xmlNodePtr>(a))) : std::string();
}

void Element::SetAttribute(std::string_view name, std::string_view value)
{
    if (!m_node)
        return;
    std::string n = CheckedName(name);
    std::string v = CheckedText(value, "attribute value");
    if (!xmlSetProp(N(m_node), X(n), X(v)))
        throw XmlError("cannot set attribute '" + n + "'");
}

void Element::RemoveAttribute(std::string_view name)
{
    if (!m_node)
        return;
    if (xmlAttrPtr a = FindAttr(N(m_node), name))
        xmlRemoveProp(a);
}

std::vector<std::pair<std::string, std::string>> Element::Attributes() const
{
    std::vector<std::pair<std::string, std::string>> out;
    if (!m_node)
        return out;
    for (xmlAttrPtr a = N(m_node)->properties; a; a = a->next) {
        auto* an = reinterpret_cast<xmlNodePtr>(a);
        out.emplace_back(QualifiedName(an), TakeXml(xmlNodeGetContent(an)));
    }
    return out;
}

size_t Element::AttributeCount() const
{
    size_t count = 0;
    if (m_node)
        for (xmlAttrPtr a = N(m_node)->properties; a; a = a->next)
            ++count;
    return count;
}

Element Element::AppendChild(std::string_view name)
{
    if (!m_node)
        return {};
    std::string n = CheckedName(name);
    xmlNodePtr parent = N(m_node);
    xmlNodePtr child = xmlNewDocNode(parent->doc, nullptr, X(n), nullptr);
    if (!child)
        throw XmlError("cannot create element '" + n + "'");
    LinkLast(parent, child);
    // A prefixed name takes the namespace declared in scope, if any.
    if (auto colon = n.find(':'); colon != std::string::npos) {
        std::string prefix = n.substr(0, colon);
        if (xmlNsPtr ns = xmlSearchNs(parent->doc, parent, X(prefix))) {
            std::string local = n.substr(colon + 1);
            xmlNodeSetName(child, X(local));
            xmlSetNs(child, ns);
        }
    }
    return Element(m_doc, child);
}

Element Element::AppendTextChild(std::string_view name, std::string_view text)
{
    std::string t = CheckedText(text, "element text");
    Element e = AppendChild(name);
    if (e && !t.empty())
        LinkLast(N(e.m_node), detail_XmlDocument::NewTextNode(N(e.m_node)->doc, t));
    return e;
}

Element Element::FirstChild(std::string_view name) const
{
    if (!m_node)
        return {};
    for (xmlNodePtr c = N(m_node)->children; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE && NameMatches(c, name))
            return Element(m_doc, c);
    return {};
}

std::vector<Element> Element::Children(std::string_view name) const
{
    std::vector<Element> out;
    if (!m_node)
        return out;
    for (xmlNodePtr c = N(m_node)->children; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE && NameMatches(c, name))
            out.push_back(Element(m_doc, c));
    return out;
}

Element Element::NextSibling(std::string_view name) const
{
    if (!m_node)
        return {};
    for (xmlNodePtr c = N(m_node)->next; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE && NameMatches(c, name))
            return Element(m_doc, c);
    return {};
}

Element Element::Parent() const
{
    if (!m_node)
        return {};
    xmlNodePtr p = N(m_node)->parent;
    if (p && p->type == XML_ELEMENT_NODE)
        return Element(m_doc, p);
    return {};
}

Element Element::FirstDescendant(std::string_view name) const
{
    if (!m_node)
        return {};
    std::vector<xmlNodePtr> found;
    CollectDescendants(N(m_node), name, found, true);
    return found.empty() ? Element() : Element(m_doc, found.front());
}

std::vector<Element> Element::Descendants(std::string_view name) const
{
    std::vector<Element> out;
    if (!m_node)
        return out;
    std::vector<xmlNodePtr> found;
    CollectDescendants(N(m_node), name, found, false);
    out.reserve(found.size());
    for (xmlNodePtr n : found)
        out.push_back(Element(m_doc, n));
    return out;
}

size_t Element::ChildNodeCount() const
{
    size_t count = 0;
    if (m_node)
        for (xmlNodePtr c = N(m_node)->children; c; c = c->next)
            ++count;
    return count;
}

bool Element::RemoveFirstChildNode()
{
    if (!m_node || !N(m_node)->children)
        return false;
    Detach(*m_doc, N(m_node)->children);
    return true;
}

std::vector<Element> Element::Select(std::string_view xpath) const
{
    std::vector<Element> out;
    if (!m_node)
        return out;
    xmlXPathObjectPtr res = EvalXPath(m_doc->doc, N(m_node), xpath);
    if (res->type == XPATH_NODESET && res->nodesetval) {
        for (int i = 0; i < res->nodesetval->nodeNr; ++i) {
            xmlNodePtr n = res->nodesetval->nodeTab[i];
            if (n && n->type == XML_ELEMENT_NODE)
                out.push_back(Element(m_doc, n));
        }
    }
    xmlXPathFreeObject(res);
    return out;
}

Element Element::SelectFirst(std::string_view xpath) const
{
    auto all = Select(xpath);
    return all.empty() ? Element() : all.front();
}

void Element::Remove()
{
    if (!m_node)
        return;
    xmlNodePtr n = N(m_node);
    if (!n->parent)
        return;  // already detached
    if (n->parent == reinterpret_cast<xmlNodePtr>(n->doc)) {
        xmlUnlinkNode(n);  // the document element
        m_doc->detached.push_back(n);
        return;
    }
    Detach(*m_doc, n);
}

std::string Element::ToString(bool indent) const
{
    if (!m_node)
        return {};
    xmlBufferPtr buf = xmlBufferCreate();
    if (!buf)
        throw XmlError("out of memory");
    xmlNodeDump(buf, N(m_node)->doc, N(m_node), 0, indent ? 1 : 0);
    std::string out(reinterpret_cast<const char*>(xmlBufferContent(buf)), static_cast<size_t>(xmlBufferLength(buf)));
    xmlBufferFree(buf);
    return out;
}

Document Element::OwnerDocument() const
{
    if (!m_doc)
        return Document();
    return Document(m_doc);
}

// --------------------------------------------------------------- Document

Document::Document()
{
    InitLibraries();
    xmlDocPtr d = xmlNewDoc(BAD_CAST "1.0");
    if (!d)
        throw XmlError("out of memory creating an XML document");
    // Element and attribute names are interned, as in parsed documents.
    d->dict = xmlDictCreate();
    m_state = std::make_shared<DocState>(d);
}

Document Document::Parse(std::string_view text, const std::string& baseUrl)
{
    return Document(std::make_shared<DocState>(ParseRaw(text, baseUrl, 0)));
}

Document Document::Load(const std::string& path) { return Parse(ReadWholeFile(path), path); }

Element Document::Root() const
{
    xmlNodePtr r = xmlDocGetRootElement(m_state->doc);
    return r ? Element(m_state, r) : Element();
}

Element Document::CreateRoot(std::string_view name)
{
    std::string n = CheckedName(name);
    xmlNodePtr root = xmlNewDocNode(m_state->doc, nullptr, X(n), nullptr);
    if (!root)
        throw XmlError("cannot create element '" + n + "'");
    if (xmlNodePtr old = xmlDocSetRootElement(m_state->doc, root))
        m_state->detached.push_back(old);
    return Element(m_state, root);
}

void Document::AddProcessingInstruction(std::string_view target, std::string_view data)
{
    std::string t = CheckedName(target);
    std::string d = CheckedText(data, "processing-instruction data");
    if (d.find("?>") != std::string::npos)
        throw XmlError("processing-instruction data must not contain '?>'");
    xmlNodePtr pi = xmlNewDocPI(m_state->doc, X(t), X(d));
    if (!pi)
        throw XmlError("cannot create processing instruction '" + t + "'");
    if (xmlNodePtr root = xmlDocGetRootElement(m_state->doc))
        xmlAddPrevSibling(root, pi);
    else
        xmlAddChild(reinterpret_cast<xmlNodePtr>(m_state->doc), pi);
}

std::vector<std::pair<std::string, std::string>> Document::ProcessingInstructions() const
{
    std::vector<std::pair<std::string, std::string>> out;
    for (xmlNodePtr n = m_state->doc->children; n; n = n->next)
        if (n->type == XML_PI_NODE)
            out.emplace_back(FromXml(n->name), FromXml(n->content));
    return out;
}

Element Document::GetElementById(std::string_view id) const
{
    std::string i(id);
    xmlAttrPtr a = xmlGetID(m_state->doc, X(i));
    if (!a || !a->parent || a->parent->type != XML_ELEMENT_NODE)
        return {};
    return Element(m_state, a->parent);
}

std::vector<Element> Document::Select(std::string_view xpath) const
{
    std::vector<Element> out;
    xmlXPathObjectPtr res = EvalXPath(m_state->doc, nullptr, xpath);
    if (res->type == XPATH_NODESET && res->nodesetval) {
        for (int i = 0; i < res->nodesetval->nodeNr; ++i) {
            xmlNodePtr n = res->nodesetval->nodeTab[i];
            if (n && n->type == XML_ELEMENT_NODE)
                out.push_back(Element(m_state, n));
        }
    }
    xmlXPathFreeObject(res);
    return out;
}

Element Document::SelectFirst(std::string_view xpath) const
{
    auto all = Select(xpath);
    return all.empty() ? Element() : all.front();
}

std::string Document::EvaluateString(std::string_view xpath) const
{
    xmlXPathObjectPtr res = EvalXPath(m_state->doc, nullptr, xpath);
    std::string out = TakeXml(xmlXPathCastToString(res));
    xmlXPathFreeObject(res);
    return out;
}

std::string Document::ToString(const SaveOptions& options) const
{
    int flags = 0;
    if (options.indent)
        flags |= XML_SAVE_FORMAT;
    if (!options.xmlDeclaration)
        flags |= XML_SAVE_NO_DECL;
    const char* enc = options.encoding.empty() ? "UTF-8" : options.encoding.c_str();
    std::string out;
    xmlSaveCtxtPtr save = xmlSaveToIO(detail_XmlDocument::AppendToString, detail_XmlDocument::CloseNothing, &out, enc, flags);
    if (!save)
        throw XmlError("unsupported output encoding '" + options.encoding + "'");
    // The declaration names the encoding the bytes are written in.
    long rc = xmlSaveDoc(save, m_state->doc);
    int closeRc = xmlSaveClose(save);
    if (rc < 0 || closeRc < 0)
        throw XmlError("cannot serialise the document as " + std::string(enc));
    return out;
}

void Document::Save(const std::string& path, const SaveOptions& options) const
{
    std::string bytes = ToString(options);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out)
        throw XmlError("cannot create file '" + path + "': " + std::strerror(errno));
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out)
        throw XmlError("cannot write file '" + path + "'");
}

Document Document::Clone() const
{
    xmlDocPtr copy = xmlCopyDoc(m_state->doc, 1);
    if (!copy)
        throw XmlError("cannot copy the document");
    return Document(std::make_shared<DocState>(copy));
}

} // namespace platform::xml
