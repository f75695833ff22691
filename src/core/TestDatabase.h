#pragma once
// The client's list of tests and their execution: each record names a test,
// its registered class and its parameters (all texts); a run creates the
// class's node, binds the parameters, calls Init, Run and Exit and destroys
// the node. Also the store of the result-log texts of executed tests.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class VOVIRE_CTest;
class VOVIRE_CTestClassInfo;

struct TestParameter {
    std::string name;
    std::string value;
    std::string upperLimit;
    std::string lowerLimit;
    std::string mode;
};

struct TestRecord {
    std::string testName;
    std::string className;
    std::map<std::string, TestParameter> parameters;
};

class TestDatabase {
public:
    TestDatabase() = default;
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    // Appends a record; its id is its 0-based position.
    int32_t AddTest(const std::string& testName, const std::string& className);
    // Adds a parameter to a record; an id out of range is ignored and the
    // first value given for a name stands.
    void AddParameter(int32_t testId, const std::string& name, const std::string& value,
                      const std::string& upperLimit, const std::string& lowerLimit, const std::string& mode);
    // Removes every record; indexes and stored logs stay.
    void Clear() { records_.clear(); }

    bool ExecuteRecord(const TestRecord& record, int32_t id);
    bool ExecuteById(int32_t id);
    bool FindAndRunTestByName(const std::string& testName);
    // Runs every record in order (a failure never stops the loop); the AND
    // of the verdicts; true for an empty database.
    bool ExecuteAll();
    // Runs a temporary record (the last value wins for a repeated name);
    // false when the lists differ in length.
    bool ExecuteWithArrays(const std::string& testName, const std::string& className,
                           const std::vector<std::string>& names, const std::vector<std::string>& values);
    int32_t FindTestIndexByName(const std::string& testName) const;
    std::vector<std::string> FormatTestList(int32_t verbose) const;

    // Binds the record's parameter texts into the node's members through the
    // class's descriptors; true when every descriptor was bound.
    static bool ApplyParameters(const TestRecord& record, VOVIRE_CTestClassInfo& classInfo, VOVIRE_CTest* node);
    // Creates, binds, runs (Init, Run, Exit) and destroys a node; the verdict.
    static bool RunTest(const TestRecord& record, VOVIRE_CTestClassInfo& classInfo);

    int32_t GetCurrentIndex() const { return currentIndex_; }
    int32_t GetLastIndex() const { return lastIndex_; }
    size_t Size() const { return records_.size(); }
    const std::vector<TestRecord>& Records() const { return records_; }

private:
    std::vector<TestRecord> records_;
    int32_t currentIndex_ = -1;
    int32_t lastIndex_ = -1;
};

// The result-log texts handed over by the stream data logger.
class TestLogStore {
public:
    explicit TestLogStore(const TestDatabase& database) : database_(database) {}

    // Per-test log: stored under the current index (dropped when none).
    void OnTestLog(const std::string& text);
    void OnCompleteLog(const std::string& text) { completeLog_ = text; }

    // mode 0 the text as stored, 1 transformed to CSV, 2 to HTML, other modes
    // the empty text.
    std::string GetTestLog(int32_t mode, int32_t testId) const;
    std::string GetCompleteLog(int32_t mode) const;
    static std::string FormatLog(int32_t mode, const std::string& source);

private:
    const TestDatabase& database_;
    std::string completeLog_;
    std::map<int32_t, std::string> testLogs_;
};

// Sets the test tree name and the suite environment variable "TreeFileName".
void SetTreeFileName(const std::string& name);
