#include "core/TestDatabase.h"

#include <exception>

#include "base/CApplicationException.h"
#include "core/CTestLoggerFactory.h"
#include "core/CoreServices.h"
#include "core/VOVIRE_CTest.h"
#include "platform/Codepage.h"

int32_t TestDatabase::AddTest(const std::string& testName, const std::string& className) {
    const int32_t id = static_cast<int32_t>(records_.size());
    records_.push_back(TestRecord{testName, className, {}});
    return id;
}

void TestDatabase::AddParameter(int32_t testId, const std::string& name, const std::string& value,
                                const std::string& upperLimit, const std::string& lowerLimit,
                                const std::string& mode) {
    if (static_cast<uint32_t>(testId) >= records_.size()) return;
    records_[static_cast<size_t>(testId)].parameters.emplace(
        name, TestParameter{name, value, upperLimit, lowerLimit, mode});
}

bool TestDatabase::ExecuteRecord(const TestRecord& record, int32_t id) {
    VOVIRE_CTestClassInfo* info = FindTestClassInfo(record.className);
    if (!info) {
        // The test fails without touching the indexes; say why, so a misspelt
        // or not yet available class in a test tree is not a silent failure.
        core_services::WriteErrorLine("TestDatabase::ExecuteRecord - Test [" + record.testName +
                                      "] names an unknown test class [" + record.className + "]");
        return false;
    }
    VOVIRE_TreeFacade::SetCurrentTestName(record.testName);
    currentIndex_ = id;
    const bool pass = RunTest(record, *info);
    lastIndex_ = id;
    currentIndex_ = -1;
    return pass;
}

bool TestDatabase::ExecuteById(int32_t id) {
    if (static_cast<uint32_t>(id) >= records_.size()) return false;
    // A copy: the record must stay valid even if the node changes the database.
    const TestRecord record = records_[static_cast<size_t>(id)];
    return ExecuteRecord(record, id);
}

bool TestDatabase::FindAndRunTestByName(const std::string& testName) {
    const int32_t id = FindTestIndexByName(testName);
    return id >= 0 && ExecuteById(id);
}

bool TestDatabase::ExecuteAll() {
    bool result = true;
    for (int32_t id = 0; static_cast<size_t>(id) < records_.size(); ++id) {
        if (!ExecuteById(id)) result = false;
    }
    return result;
}

bool TestDatabase::ExecuteWithArrays(const std::string& testName, const std::string& className,
                                     const std::vector<std::string>& names,
                                     const std::vector<std::string>& values) {
    if (names.size() != values.size()) return false;
    TestRecord record{testName, className, {}};
    for (size_t i = 0; i < names.size(); ++i)
        record.parameters[names[i]] = TestParameter{names[i], values[i], "", "", ""};
    return ExecuteRecord(record, -1);
}

int32_t TestDatabase::FindTestIndexByName(const std::string& testName) const {
    for (size_t i = 0; i < records_.size(); ++i)
        if (records_[i].testName == testName) return static_cast<int32_t>(i);
    return -1;
}

std::vector<std::string> TestDatabase::FormatTestList(int32_t verbose) const {
    std::vector<std::string> list;
    for (const TestRecord& r : records_) {
        if (verbose == 0) {
            list.push_back(r.testName + "\n");
            continue;
        }
        std::string text = r.testName + " / " + r.className + "\n";
        for (const auto& [name, p] : r.parameters)
            text += "    [" + p.name + "," + p.value + "," + p.mode + "," + p.upperLimit + "," + p.lowerLimit + "]\n";
        list.push_back(text);
    }
    return list;
}

bool TestDatabase::ApplyParameters(const TestRecord& record, VOVIRE_CTestClassInfo& classInfo, VOVIRE_CTest* node) {
    if (record.className != classInfo.GetClassName()) return false;
    for (const auto& [key, d] : classInfo.GetDescriptors()) {
        const size_t at = key.rfind('@');
        const std::string name = at == std::string::npos ? key : key.substr(0, at);
        if (d.typeCode > 4 || d.typeCode < 0) return false;
        auto it = record.parameters.find(name);
        const bool present = it != record.parameters.end();
        const std::string& value = present ? it->second.value : d.defaultText;
        const std::string& upper = present ? it->second.upperLimit : d.upperDefault;
        const std::string& lower = present ? it->second.lowerLimit : d.lowerDefault;
        bool ok = d.member.Bind(node, d.typeCode, value);
        if (ok && !d.upperMember.IsNull()) ok = d.upperMember.Bind(node, d.typeCode, upper);
        if (ok && !d.lowerMember.IsNull()) ok = d.lowerMember.Bind(node, d.typeCode, lower);
        if (!ok) {
            core_services::WriteErrorLine("Parameter " + name + " of " + classInfo.GetClassName() +
                                          ": its member does not take type code " + std::to_string(d.typeCode));
            return false;
        }
    }
    return true;
}

namespace {

std::string DescribeException(std::exception_ptr e) {
    try {
        std::rethrow_exception(e);
    } catch (const CApplicationException& a) {
        return a.FormatReportText();
    } catch (const std::exception& s) {
        return s.what();
    } catch (...) {
        return "unknown exception";
    }
}

}  // namespace

bool TestDatabase::RunTest(const TestRecord& record, VOVIRE_CTestClassInfo& classInfo) {
    // Loggers that the node leaves behind (a failed or skipped Exit) are
    // destroyed with the node, so that they cannot leak into the next test.
    CTestLoggerFactory::RunScope loggerScope;
    VOVIRE_CTest* node = nullptr;
    bool pass = false;
    try {
        node = classInfo.CreateObject();
        if (node && ApplyParameters(record, classInfo, node)) {
            bool init = node->Init();
            bool run = node->Run();
            bool exit = node->Exit();
            pass = init && run && exit;
        }
    } catch (...) {
        pass = false;
        core_services::WriteErrorLine("Test " + record.testName + " (" + record.className +
                                      ") ended by an exception: " + DescribeException(std::current_exception()));
    }
    classInfo.DestroyObject(node);
    return pass;
}

// ---- TestLogStore ----

void TestLogStore::OnTestLog(const std::string& text) {
    const int32_t current = database_.GetCurrentIndex();
    if (current == -1) return;
    testLogs_[current] = text;
}

std::string TestLogStore::GetTestLog(int32_t mode, int32_t testId) const {
    auto it = testLogs_.find(testId);
    return FormatLog(mode, it == testLogs_.end() ? std::string() : it->second);
}

std::string TestLogStore::GetCompleteLog(int32_t mode) const { return FormatLog(mode, completeLog_); }

std::string TestLogStore::FormatLog(int32_t mode, const std::string& source) {
    // The data logger hands over UTF-8 texts; the front ends expect the
    // system's Windows-1252 texts and convert at their own boundary.
    if (mode == 0) return platform::Utf8ToCp1252(source);
    if (mode != 1 && mode != 2) return std::string();
    // No stored log (an id that never ran, no complete log yet) is the empty
    // text in every form; there is nothing to transform.
    if (source.empty()) return std::string();
    const std::string styleSheet =
        core_services::ConfigDatabaseFilePath(mode == 1 ? "DataLogStyleCSV" : "DataLogStyleHTML");
    if (styleSheet.empty()) return std::string();
    return core_services::TransformLog(source, styleSheet);
}

void SetTreeFileName(const std::string& name) {
    VOVIRE_TreeFacade::SetTreeName(name);
    VOVIRE_CTest::SetSuiteEnvironmentVar("TreeFileName", name);
}
