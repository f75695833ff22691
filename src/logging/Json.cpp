#include "logging/Json.h"

#include <algorithm>

namespace JSON {

void JSON_NODE_TYPE::Reset()
{
    id = 0;
    parentId = 0;
    type = JSON_NONE;
    number = 0;
}

void JSON_NODE_TYPE::AddChild(const JSON_NODE_TYPE& node)
{
    children.push_back(node);
    children.back().parentId = id;
}

// ------------------------------------------------------------------ reader

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// End of a literal token: the first blank, ',', ']' or '}' (or the end).
// Only "true", "false" and "null" are looked for, so the scan stops after six
// characters: a longer token matches none of them either way, and a long run
// of other characters is not scanned again from each of its positions.
size_t TokenEnd(const std::string& text, size_t pos)
{
    const size_t limit = std::min(text.size(), pos + 6);
    size_t end = pos;
    while (end < limit && !IsBlank(text[end]) && text[end] != ',' && text[end] != ']' && text[end] != '}')
        ++end;
    return end;
}

} // namespace

JSON_NODE_TYPE* JSON_Reader::Current(std::vector<JSON_NODE_TYPE>& top)
{
    if (m_path.empty())
        return nullptr;
    JSON_NODE_TYPE* node = &top[m_path[0]];
    for (size_t i = 1; i < m_path.size(); ++i)
        node = &node->children[m_path[i]];
    return node;
}

// Creates an object node for '{', ',' or '[' and makes it current.
JSON_NODE_TYPE* JSON_Reader::NewNode(std::vector<JSON_NODE_TYPE>& top, char opener)
{
    JSON_NODE_TYPE node;
    node.type = JSON_OBJECT;
    JSON_NODE_TYPE* current = Current(top);
    if (m_afterKey) {
        if (!current)
            return nullptr;
        if (m_path.size() >= kMaxDepth) {
            m_tooDeep = true;
            return nullptr;
        }
        node.id = ++m_idCounter;
        current->AddChild(node);
        m_path.push_back(current->children.size() - 1);
    } else if (current && current->parentId != 0) {
        if (opener == ',') {
            node.id = ++m_idCounter;
            m_path.pop_back();
            JSON_NODE_TYPE* parent = Current(top);
            parent->AddChild(node);
            m_path.push_back(parent->children.size() - 1);
        } else {
            if (m_path.size() >= kMaxDepth) {
                m_tooDeep = true;
                return nullptr;
            }
            node.id = ++m_idCounter;
            current->AddChild(node);
            m_path.push_back(current->children.size() - 1);
        }
    } else {
        node.id = ++m_idCounter;
        top.push_back(node);
        m_path.assign(1, top.size() - 1);
    }
    return Current(top);
}

bool JSON_Reader::Read(const std::string& text, std::vector<JSON_NODE_TYPE>& top)
{
    size_t pos = 0;
    const size_t n = text.size();
    m_tooDeep = false;
    // The first ',', '}' or ':' at or after the last search start; the cursor
    // only moves forward, so it stays the answer until the cursor passes it.
    size_t delimiter = 0;
    bool delimiterKnown = false;
    while (pos < n) {
        while (pos < n && IsBlank(text[pos]))
            ++pos;
        if (pos >= n)
            break;
        const char c = text[pos];
        if (c == '"') {
            size_t close = text.find('"', pos + 1);
            if (close == std::string::npos)
                break;  // a string without its closing quote ends the read
            std::string value = text.substr(pos + 1, close - pos - 1);
            if (!delimiterKnown || (delimiter != std::string::npos && delimiter <= close)) {
                delimiter = text.find_first_of(",}:", close + 1);
                delimiterKnown = true;
            }
            size_t scan = delimiter;
            bool isKey = scan != std::string::npos && text[scan] == ':';
            if (JSON_NODE_TYPE* current = Current(top)) {
                if (isKey) {
                    current->name = value;
                    m_afterKey = true;
                } else {
                    current->text = value;
                    current->type = JSON_STRING;
                    m_afterKey = false;
                }
            }
            pos = close;
        } else if (c == '{' || c == ',') {
            NewNode(top, c);
        } else if (c == '[') {
            if (!Current(top))
                NewNode(top, '{');
            JSON_NODE_TYPE* current = Current(top);
            if (current && m_path.size() >= kMaxDepth) {
                m_tooDeep = true;
            } else if (current) {
                current->type = JSON_ARRAY;
                m_afterKey = false;
                JSON_NODE_TYPE element;
                element.type = JSON_OBJECT;
                element.id = ++m_idCounter;
                current->AddChild(element);
                m_path.push_back(current->children.size() - 1);
            }
        } else if (c == ']' || c == '}') {
            if (!m_path.empty())
                m_path.pop_back();
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            bool negative = c == '-';
            size_t p = negative ? pos + 1 : pos;
            uint64_t value = 0;
            while (p < n && text[p] >= '0' && text[p] <= '9') {
                value = value * 10 + static_cast<uint64_t>(text[p] - '0');
                ++p;
            }
            if (p >= n)
                break;  // the text ends right after the digits: dropped
            if (JSON_NODE_TYPE* current = Current(top)) {
                current->number = static_cast<int64_t>(negative ? 0 - value : value);  // modulo 2^64
                current->type = negative ? JSON_SIGNED : JSON_UNSIGNED;
                m_afterKey = false;
            }
            pos = p - 1;
        } else {
            size_t end = TokenEnd(text, pos);
            std::string token = text.substr(pos, end - pos);
            JSON_NODE_TYPE* current = Current(top);
            if ((c == 't' || c == 'f') && (token == "true" || token == "false")) {
                if (current) {
                    current->number = token == "true" ? 1 : 0;
                    current->type = JSON_BOOLEAN;
                    m_afterKey = false;
                }
                pos = end - 1;
            } else if (c != 't' && c != 'f' && token == "null") {
                if (current) {
                    current->number = 1;
                    current->type = JSON_NULL;
                    m_afterKey = false;
                }
                pos = end - 1;
            }
            // Anything else: the cursor stays and moves on by one character.
        }
        // A deeper nesting than any peer sends ends the read, as malformed
        // input does, rather than exhausting the stack of the tree's users.
        if (m_tooDeep)
            break;
        ++pos;
    }
    return true;
}

// ------------------------------------------------------------------ writer

void JSON_Writer::WriteDocument(const std::vector<JSON_NODE_TYPE>& top, std::string& out)
{
    std::string text(1, '{');
    for (size_t i = 0; i < top.size(); ++i) {
        if (i)
            text.append(", ");
        text.append(WriteNode(top[i]));
    }
    text.push_back('}');
    out.swap(text);
}

std::string JSON_Writer::WriteNode(const JSON_NODE_TYPE& node)
{
    std::string out;
    if (!node.name.empty())
        out += "\"" + node.name + "\":";
    auto list = [this, &node](char open, char close) {
        std::string s(1, open);
        for (size_t i = 0; i < node.children.size(); ++i) {
            if (i)
                s += ", ";
            s += WriteNode(node.children[i]);
        }
        s += close;
        return s;
    };
    switch (node.type) {
    case JSON_STRING:
        out += "\"" + node.text + "\"";
        break;
    case JSON_UNSIGNED:
        out += std::to_string(static_cast<uint64_t>(node.number));
        break;
    case JSON_SIGNED:
        out += std::to_string(node.number);
        break;
    case JSON_BOOLEAN:
        out += (node.number & 0xFF) == 1 ? "true" : "false";
        break;
    case JSON_NULL:
        out += "null";
        break;
    case JSON_OBJECT:
        out += list('{', '}');
        break;
    case JSON_ARRAY:
        out += list('[', ']');
        break;
    default:
        break;
    }
    return out;
}

// ------------------------------------------------------------------ search

namespace {

const JSON_NODE_TYPE* FindString(const std::vector<JSON_NODE_TYPE>& nodes, const std::string& name)
{
    for (const JSON_NODE_TYPE& node : nodes) {
        if (node.type == JSON_STRING && node.name == name)
            return &node;
        if (const JSON_NODE_TYPE* found = FindString(node.children, name))
            return found;
    }
    return nullptr;
}

} // namespace

bool JSON_Data_Search::Find(const std::vector<JSON_NODE_TYPE>& top, const std::string& name, JSON_VALUE& valueOut)
{
    const JSON_NODE_TYPE* node = FindString(top, name);
    if (!node)
        return false;
    valueOut.name = node->name;
    valueOut.text = node->text;
    valueOut.number = node->number;
    valueOut.type = node->type;
    return true;
}

JSON_NODE_TYPE* FindNodeById(std::vector<JSON_NODE_TYPE>& top, int32_t id)
{
    if (id <= 0)
        return nullptr;
    for (JSON_NODE_TYPE& node : top) {
        if (node.id == id)
            return &node;
        if (JSON_NODE_TYPE* found = FindNodeById(node.children, id))
            return found;
    }
    return nullptr;
}

// ---------------------------------------------------------------- document

JSON_DATA::JSON_DATA(const std::string& text) { Parse(text); }

bool JSON_DATA::Parse(const std::string& text)
{
    JSON_Reader reader;
    return reader.Read(text, nodes);
}

bool JSON_DATA::Write(std::string& out)
{
    JSON_Writer writer;
    writer.WriteDocument(nodes, out);
    return true;
}

} // namespace JSON
