#pragma once
// Reader of the XML test-tree file (".xtt"): an ordered list of tests, each
// with a name, a registered test class and an ordered list of parameters
// (name, value, optional upper and lower limits, mode). The format is
// documented in docs/test-tree.md with its schema in docs/schemas.
//
// The reader offers the four operations the tree loader uses: load a file,
// the test count, a test's name, class and parameter count, and a
// parameter's texts. Texts are returned in the system code page
// (Windows-1252); the file itself is UTF-8 (or whatever it declares).
// Test and parameter order, repeated names, absent versus empty limits and
// the exact bytes of every value are kept.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct TestTreeParameter {
    std::string name;
    std::string value;
    std::optional<std::string> upperLimit;  // nullopt: the element is absent
    std::optional<std::string> lowerLimit;
    std::string mode;
};

struct TestTreeTest {
    std::string name;
    std::string className;
    std::vector<TestTreeParameter> parameters;
};

class TestTreeFile {
public:
    // Reads the file (a Windows-style path is mapped to the file system).
    // False, with LastError() telling why, when the file is missing, not
    // well-formed or not a test tree; the tree then holds what it held.
    bool LoadTestTree(const std::string& path);
    // The same from a text in memory (tests, tools).
    bool LoadTestTreeFromText(const std::string& text);

    int32_t GetTestCount() const { return static_cast<int32_t>(tests_.size()); }
    // False when the index is out of range (outputs untouched).
    bool GetTest(int32_t index, std::string& name, std::string& className, int32_t& parameterCount) const;
    bool GetTestParameter(int32_t testIndex, int32_t parameterIndex, TestTreeParameter& parameter) const;

    const std::vector<TestTreeTest>& Tests() const { return tests_; }
    const std::string& LastError() const { return lastError_; }

private:
    std::vector<TestTreeTest> tests_;
    std::string lastError_;
};
