#include "logging/Json.h"

#include <gtest/gtest.h>

using namespace JSON;

namespace {
std::string RoundTrip(const std::string& text)
{
    JSON_DATA doc(text);
    std::string out;
    doc.Write(out);
    return out;
}
} // namespace

TEST(Json, ReadsTheDocumentedExample)
{
    JSON_DATA doc(R"({"a": 1, "b": {"c": "x"}, "d": [true, 2]})");
    ASSERT_EQ(doc.nodes.size(), 3u);
    const JSON_NODE_TYPE& a = doc.nodes[0];
    EXPECT_EQ(a.name, "a");
    EXPECT_EQ(a.type, JSON_UNSIGNED);
    EXPECT_EQ(a.number, 1);
    EXPECT_EQ(a.parentId, 0);
    const JSON_NODE_TYPE& b = doc.nodes[1];
    EXPECT_EQ(b.type, JSON_OBJECT);
    ASSERT_EQ(b.children.size(), 1u);
    EXPECT_EQ(b.children[0].name, "c");
    EXPECT_EQ(b.children[0].type, JSON_STRING);
    EXPECT_EQ(b.children[0].text, "x");
    EXPECT_EQ(b.children[0].parentId, b.id);
    const JSON_NODE_TYPE& d = doc.nodes[2];
    EXPECT_EQ(d.type, JSON_ARRAY);
    ASSERT_EQ(d.children.size(), 2u);
    EXPECT_EQ(d.children[0].name, "");
    EXPECT_EQ(d.children[0].type, JSON_BOOLEAN);
    EXPECT_EQ(d.children[0].number, 1);
    EXPECT_EQ(d.children[1].type, JSON_UNSIGNED);
    EXPECT_EQ(d.children[1].number, 2);

    // Ids in creation order; found depth first.
    ASSERT_NE(FindNodeById(doc.nodes, b.children[0].id), nullptr);
    EXPECT_EQ(FindNodeById(doc.nodes, b.children[0].id)->name, "c");
    EXPECT_EQ(FindNodeById(doc.nodes, 0), nullptr);
    EXPECT_EQ(FindNodeById(doc.nodes, 999), nullptr);

    JSON_VALUE v;
    JSON_Data_Search search;
    EXPECT_TRUE(search.Find(doc.nodes, "c", v));
    EXPECT_EQ(v.text, "x");
    EXPECT_EQ(v.type, JSON_STRING);
    EXPECT_FALSE(search.Find(doc.nodes, "a", v));  // a number

    std::string out;
    doc.Write(out);
    EXPECT_EQ(out, R"({"a":1, "b":{"c":"x"}, "d":[true, 2]})");
}

TEST(Json, EdgeCases)
{
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"", "{}"},
        {"{}", "{{}}"},
        {R"({"n": -5})", R"({"n":-5})"},
        {R"({"a":true,"b":1})", R"({"a":true, "b":1})"},
        {R"({"z": null, "f": false})", R"({"z":null, "f":false})"},
        {R"({"s": "a\"b"})", R"({"s":"a\"})"},   // escapes are not read: the string ends at the quote
        {R"({"n": 12})", R"({"n":12})"},
        {R"({"n": 12)", R"({"n":{}})"},          // the text ends right after the digits: the number is dropped
        {"12", "{}"},                             // digits at the very end: dropped
        {R"({"u": "open)", R"({"u":{}})"},        // no closing quote: the read ends
        {R"({"t": trux, "k": 3})", R"({"t":{"k":3}})"},  // not a literal: nothing stored, the key stays open
    };
    for (const Case& c : cases)
        EXPECT_EQ(RoundTrip(c.in), c.out) << c.in;

    JSON_DATA neg(R"({"n": -5})");
    ASSERT_EQ(neg.nodes.size(), 1u);
    EXPECT_EQ(neg.nodes[0].type, JSON_SIGNED);
    EXPECT_EQ(neg.nodes[0].number, -5);

    // Parse appends to what is there.
    JSON_DATA twice(R"({"a":"1"})");
    twice.Parse(R"({"b":"2"})");
    EXPECT_EQ(twice.nodes.size(), 2u);
}

TEST(Json, NodeOperations)
{
    JSON_NODE_TYPE parent;
    parent.id = 7;
    JSON_NODE_TYPE child;
    child.name = "c";
    parent.AddChild(child);
    EXPECT_EQ(parent.children[0].parentId, 7);
    parent.type = JSON_OBJECT;
    parent.number = 3;
    parent.name = "keep";
    parent.Reset();
    EXPECT_EQ(parent.id, 0);
    EXPECT_EQ(parent.type, JSON_NONE);
    EXPECT_EQ(parent.number, 0);
    EXPECT_EQ(parent.name, "keep");
    EXPECT_EQ(parent.children.size(), 1u);
    JSON_Writer w;
    EXPECT_EQ(w.WriteNode(parent), "\"keep\":");  // type none: nothing after the name
}

TEST(Json, NestingDeeperThanTheLimitEndsTheRead)
{
    // Deeply nested texts from a peer give a tree cut at the nesting limit
    // (the read ends there) instead of exhausting the stack.
    std::string arrays(100000, '[');
    std::string objects;
    for (int i = 0; i < 100000; ++i)
        objects += "{\"a\":";
    for (const std::string& text : {arrays, objects}) {
        JSON_DATA doc(text + "1]}");
        ASSERT_EQ(doc.nodes.size(), 1u);
        size_t depth = 1;
        const JSON_NODE_TYPE* node = &doc.nodes[0];
        while (!node->children.empty()) {
            ASSERT_EQ(node->children.size(), 1u);
            node = &node->children[0];
            ++depth;
        }
        EXPECT_EQ(depth, JSON_Reader::kMaxDepth) << text.substr(0, 10);
        EXPECT_EQ(node->type, JSON_OBJECT);  // nothing after the cut was read
        std::string out;
        doc.Write(out);
        EXPECT_FALSE(out.empty());
    }
    // Nesting up to the limit is read whole.
    std::string deepest(JSON_Reader::kMaxDepth - 1, '[');  // the outer array adds a top-level node
    JSON_DATA doc(deepest + "7" + std::string(JSON_Reader::kMaxDepth - 1, ']') + " ");
    const JSON_NODE_TYPE* node = &doc.nodes[0];
    while (!node->children.empty())
        node = &node->children[0];
    EXPECT_EQ(node->type, JSON_UNSIGNED);
    EXPECT_EQ(node->number, 7);
}

TEST(Json, LongRunsOfOtherCharactersAreSkippedOnce)
{
    // Characters that start no token are skipped one at a time; each one
    // looks at most at the few characters a literal could take, and strings
    // without a current node do not scan the rest of the text again.
    std::string strings;
    for (int i = 0; i < (1 << 16); ++i)
        strings += "\"s\"";
    const std::string runs[] = {std::string(1 << 18, 'x'), std::string(1 << 18, ':'), "tru" + std::string(1 << 18, 'e'), strings};
    for (const std::string& run : runs) {
        JSON_DATA doc(run + R"({"k": "v", "t": true, "f":false, "z":null})");
        std::string out;
        doc.Write(out);
        EXPECT_EQ(out, R"({"k":"v", "t":true, "f":false, "z":null})") << run.substr(0, 4);
    }
}
