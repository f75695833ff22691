#pragma once
// A small, lenient JSON reader and writer over a forest of member nodes, and
// a search for the string value of a member by name. Reads the JSON that the
// system's peers produce (objects, arrays, strings without escapes, integers,
// true, false, null); it is not a validating parser and never fails:
// malformed input gives a partial tree, and so
// does nesting deeper than JSON_Reader::kMaxDepth (the read ends there).
#include <cstdint>
#include <string>
#include <vector>

namespace JSON {

enum : int32_t {
    JSON_STRING = 0,
    JSON_UNSIGNED = 1,
    JSON_SIGNED = 2,
    JSON_BOOLEAN = 3,
    JSON_NULL = 4,
    JSON_OBJECT = 5,
    JSON_ARRAY = 6,
    JSON_NONE = 255,
};

// One member (key and value) or one array element.
class JSON_NODE_TYPE {
public:
    std::string name;
    std::string text;
    int64_t number = 0;
    int32_t type = JSON_NONE;
    std::vector<JSON_NODE_TYPE> children;
    int32_t id = 0;
    int32_t parentId = 0;

    JSON_NODE_TYPE() = default;
    JSON_NODE_TYPE(const JSON_NODE_TYPE&) = default;
    JSON_NODE_TYPE(JSON_NODE_TYPE&&) = default;
    JSON_NODE_TYPE& operator=(const JSON_NODE_TYPE&) = default;
    JSON_NODE_TYPE& operator=(JSON_NODE_TYPE&&) = default;
    virtual ~JSON_NODE_TYPE() = default;
    // id 0, parent id 0, type none, number 0 (name, text and children stay).
    virtual void Reset();
    // Appends a copy of the node as a child, with this node as its parent.
    virtual void AddChild(const JSON_NODE_TYPE& node);
};

// What the search returns: a node without its children.
struct JSON_VALUE {
    std::string name;
    std::string text;
    int64_t number = 0;
    int32_t type = JSON_NONE;
};

class JSON_Reader {
public:
    // Appends the nodes read from text to topLevelNodes; always true.
    virtual bool Read(const std::string& text, std::vector<JSON_NODE_TYPE>& topLevelNodes);

private:
    JSON_NODE_TYPE* Current(std::vector<JSON_NODE_TYPE>& top);
    JSON_NODE_TYPE* NewNode(std::vector<JSON_NODE_TYPE>& top, char opener);

    // Position of the current node: indexes from the top level down.
    std::vector<size_t> m_path;
    int32_t m_idCounter = 0;
    bool m_afterKey = false;
    // Set when a value would nest deeper than kMaxDepth; ends the read.
    bool m_tooDeep = false;

public:
    // Deepest nesting the reader builds (top-level members are depth 1).
    static constexpr size_t kMaxDepth = 512;
};

class JSON_Writer {
public:
    // "{" + each top-level node's text, separated by ", ", + "}".
    virtual void WriteDocument(const std::vector<JSON_NODE_TYPE>& topLevelNodes, std::string& out);
    virtual std::string WriteNode(const JSON_NODE_TYPE& node);
};

class JSON_Data_Search {
public:
    // The first node, depth first, named `name` whose value is a string.
    virtual bool Find(const std::vector<JSON_NODE_TYPE>& topLevelNodes, const std::string& name, JSON_VALUE& valueOut);
};

class JSON_DATA {
public:
    JSON_DATA() = default;
    explicit JSON_DATA(const std::string& text);
    virtual bool Parse(const std::string& text);
    virtual bool Write(std::string& out);

    std::vector<JSON_NODE_TYPE> nodes;
};

// Depth-first search by creation number; null when none.
JSON_NODE_TYPE* FindNodeById(std::vector<JSON_NODE_TYPE>& topLevelNodes, int32_t id);

} // namespace JSON
