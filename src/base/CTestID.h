#pragma once
// Identity of a test node and of its logged test.

#include <cstdint>
#include <string>

struct CTestID {
    // testId value meaning "no id".
    static constexpr int32_t kNoId = static_cast<int32_t>(0xFEFEFEFEu);

    std::string name;
    std::string label;
    int32_t testId = -1;  // a node made without an identity holds -1
    int32_t extra = 0;

    CTestID() = default;
    explicit CTestID(const std::string& testName) : name(testName), label(testName), testId(kNoId) {}
    CTestID(const std::string& testName, const std::string& testLabel, int32_t id)
        : name(testName), label(testLabel), testId(id) {}

    bool HasId() const { return testId != kNoId; }
};
