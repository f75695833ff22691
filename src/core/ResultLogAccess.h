#pragma once
// The result-log operations of the process-wide XML data-logger adapter that
// the test logger uses; each works on the result log selected last.

#include <cstdint>
#include <string>

class CApplicationException;
struct CTestID;
struct ParamKey;

namespace result_log {

void SelectLogger(int32_t index);
void AddTest(const CTestID& id);  // with "I" when the id has a number
void SetTestLabel(const std::string& label);
void SetTestName(const std::string& name);
void SetTestResult(bool verdict, const std::string& errorText, const std::string& errorCode);
void RemoveLastTest();
void AddCollection(const std::string& name);  // unnamed when empty
void AddCollection(const std::string& name, const std::string& value);
void AddDataSet(int32_t logId);
void SetDataSetDuration(uint32_t ms);
void AddInput(const ParamKey& key, const std::string& value);
void AddReference(int32_t logId);
void AddResult(const ParamKey& key, const std::string& value, bool status);
void SetLowerLimitText(const std::string& text);
void SetUpperLimitText(const std::string& text);
void SetResultVerdict(bool verdict);
void AddLink(const std::string& label, const std::string& text);
void AddException(const CApplicationException& e);

}  // namespace result_log
