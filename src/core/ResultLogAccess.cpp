#include "core/ResultLogAccess.h"

#include "base/CTestID.h"
#include "base/ParamKey.h"
#include "logging/CXMLDataLoggerAdapter.h"

namespace result_log {

namespace {
// The data logger of the current result log; null when there is none.
IDataLogger* Current() { return GetXMLDataLoggerAdapter().CurrentLogger(); }
}  // namespace

void SelectLogger(int32_t index) { GetXMLDataLoggerAdapter().SelectLogger(index); }

void AddTest(const CTestID& id) {
    if (IDataLogger* l = Current()) {
        if (id.HasId())
            l->BeginTest(id.name, id.testId);
        else
            l->BeginTest(id.name);
    }
}

void SetTestLabel(const std::string& label) {
    if (IDataLogger* l = Current()) l->SetTestExtendedName(label);
}

void SetTestName(const std::string& name) {
    if (IDataLogger* l = Current()) l->SetTestNodeName(name);
}

void SetTestResult(bool verdict, const std::string& errorText, const std::string& errorCode) {
    if (IDataLogger* l = Current()) l->EndTest(verdict ? 1 : 0, errorText, errorCode);
}

void RemoveLastTest() {
    if (IDataLogger* l = Current()) l->RemoveLastTest();
}

void AddCollection(const std::string& name) {
    if (IDataLogger* l = Current()) {
        if (name.empty())
            l->BeginDataSetCollection();
        else
            l->BeginDataSetCollection(name);
    }
}

void AddCollection(const std::string& name, const std::string& value) {
    if (IDataLogger* l = Current()) l->BeginDataSetCollection(name, value);
}

void AddDataSet(int32_t logId) {
    if (IDataLogger* l = Current()) l->BeginDataSet(logId);
}

void SetDataSetDuration(uint32_t ms) {
    if (IDataLogger* l = Current()) l->SetDataSetDuration(ms);
}

void AddInput(const ParamKey& key, const std::string& value) { GetXMLDataLoggerAdapter().LogInputText(key, value); }

void AddReference(int32_t logId) {
    if (IDataLogger* l = Current()) l->AddDataSetReference(logId);
}

void AddResult(const ParamKey& key, const std::string& value, bool status) {
    GetXMLDataLoggerAdapter().LogResultText(key, value, status);
}

void SetLowerLimitText(const std::string& text) {
    if (IDataLogger* l = Current()) l->SetLimitMin(text);
}

void SetUpperLimitText(const std::string& text) {
    if (IDataLogger* l = Current()) l->SetLimitMax(text);
}

void SetResultVerdict(bool verdict) {
    if (IDataLogger* l = Current()) l->SetLimitVerdict(verdict);
}

void AddLink(const std::string& label, const std::string& text) {
    if (IDataLogger* l = Current()) l->AddLink(label, text);
}

void AddException(const CApplicationException& e) {
    if (IDataLogger* l = Current()) l->AddException(e);
}

}  // namespace result_log
