#include "server/TestTreeFile.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/Codepage.h"
#include "platform/PathMap.h"
#include "platform/xml/XmlDocument.h"

namespace {

const char kRoot[] = "TestTree";
const char kTest[] = "Test";
const char kParameter[] = "Parameter";

struct TreeError {
    std::string message;
};

std::string Where(const platform::xml::Element& e, const std::string& what) {
    return what + " (element <" + e.Name() + ">)";
}

// The text of the only child element of that name; nullopt when absent.
std::optional<std::string> ChildText(const platform::xml::Element& parent, const char* name) {
    const auto children = parent.Children(name);
    if (children.empty()) return std::nullopt;
    if (children.size() > 1) throw TreeError{Where(parent, std::string("more than one <") + name + ">")};
    for (const auto& grandChild : children.front().Children())
        throw TreeError{std::string("<") + name + "> holds an element <" + grandChild.Name() + ">; only text is allowed"};
    return platform::Utf8ToCp1252(children.front().Text());
}

std::vector<TestTreeTest> ReadTree(const platform::xml::Document& doc) {
    const platform::xml::Element root = doc.Root();
    if (!root || root.Name() != kRoot)
        throw TreeError{std::string("the document element is not <") + kRoot + ">"};
    std::vector<TestTreeTest> tests;
    for (const platform::xml::Element& t : root.Children()) {
        if (t.Name() != kTest) throw TreeError{"unexpected element <" + t.Name() + "> in <TestTree>"};
        if (!t.HasAttribute("name") || !t.HasAttribute("class"))
            throw TreeError{"test " + std::to_string(tests.size()) + " lacks its \"name\" or \"class\" attribute"};
        TestTreeTest test;
        test.name = platform::Utf8ToCp1252(t.Attribute("name"));
        test.className = platform::Utf8ToCp1252(t.Attribute("class"));
        for (const platform::xml::Element& p : t.Children()) {
            if (p.Name() != kParameter)
                throw TreeError{"unexpected element <" + p.Name() + "> in test \"" + test.name + "\""};
            if (!p.HasAttribute("name"))
                throw TreeError{"a parameter of test \"" + test.name + "\" lacks its \"name\" attribute"};
            for (const platform::xml::Element& c : p.Children()) {
                const std::string n = c.Name();
                if (n != "Value" && n != "UpperLimit" && n != "LowerLimit" && n != "Mode")
                    throw TreeError{"unexpected element <" + n + "> in a parameter of test \"" + test.name + "\""};
            }
            TestTreeParameter parameter;
            parameter.name = platform::Utf8ToCp1252(p.Attribute("name"));
            parameter.value = ChildText(p, "Value").value_or(std::string());
            parameter.upperLimit = ChildText(p, "UpperLimit");
            parameter.lowerLimit = ChildText(p, "LowerLimit");
            parameter.mode = ChildText(p, "Mode").value_or(std::string());
            test.parameters.push_back(std::move(parameter));
        }
        tests.push_back(std::move(test));
    }
    return tests;
}

} // namespace

bool TestTreeFile::LoadTestTreeFromText(const std::string& text) {
    try {
        const platform::xml::Document doc = platform::xml::Document::Parse(text);
        tests_ = ReadTree(doc);
        lastError_.clear();
        return true;
    } catch (const platform::xml::XmlError& e) {
        lastError_ = std::string("not well-formed XML: ") + e.what();
        if (e.Line() > 0) lastError_ += " (line " + std::to_string(e.Line()) + ")";
    } catch (const TreeError& e) {
        lastError_ = "not a test tree: " + e.message;
    }
    return false;
}

bool TestTreeFile::LoadTestTree(const std::string& path) {
    const std::filesystem::path file = platform::MapPath(path);
    std::error_code ec;
    if (path.empty() || !std::filesystem::is_regular_file(file, ec)) {
        lastError_ = "no such file: " + path;
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    if (!(text << in.rdbuf())) {
        // An empty file leaves the stream failed too: not well-formed.
        if (!in) {
            lastError_ = "cannot read " + path;
            return false;
        }
    }
    return LoadTestTreeFromText(text.str());
}

bool TestTreeFile::GetTest(int32_t index, std::string& name, std::string& className, int32_t& parameterCount) const {
    if (index < 0 || static_cast<size_t>(index) >= tests_.size()) return false;
    const TestTreeTest& t = tests_[static_cast<size_t>(index)];
    name = t.name;
    className = t.className;
    parameterCount = static_cast<int32_t>(t.parameters.size());
    return true;
}

bool TestTreeFile::GetTestParameter(int32_t testIndex, int32_t parameterIndex, TestTreeParameter& parameter) const {
    if (testIndex < 0 || static_cast<size_t>(testIndex) >= tests_.size()) return false;
    const auto& params = tests_[static_cast<size_t>(testIndex)].parameters;
    if (parameterIndex < 0 || static_cast<size_t>(parameterIndex) >= params.size()) return false;
    parameter = params[static_cast<size_t>(parameterIndex)];
    return true;
}
