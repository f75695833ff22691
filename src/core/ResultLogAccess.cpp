// SEAM: the XML data-logger adapter is not in the tree yet. Until it is,
// these operations write nothing; the test logger's other work (error codes,
// published log ids, sub-error variables) is complete without them.
#include "core/ResultLogAccess.h"

namespace result_log {

void SelectLogger(int32_t) {}
void AddTest(const CTestID&) {}
void SetTestLabel(const std::string&) {}
void SetTestName(const std::string&) {}
void SetTestResult(bool, const std::string&, const std::string&) {}
void RemoveLastTest() {}
void AddCollection(const std::string&) {}
void AddCollection(const std::string&, const std::string&) {}
void AddDataSet(int32_t) {}
void SetDataSetDuration(uint32_t) {}
void AddInput(const ParamKey&, const std::string&) {}
void AddReference(int32_t) {}
void AddResult(const ParamKey&, const std::string&, bool) {}
void SetLowerLimitText(const std::string&) {}
void SetUpperLimitText(const std::string&) {}
void SetResultVerdict(bool) {}
void AddLink(const std::string&, const std::string&) {}
void AddException(const CApplicationException&) {}

}  // namespace result_log
