#include "core/CGenericTestLogger.h"

#include <vector>

#include "base/CApplicationException.h"
#include "base/CDataSetCollection.h"
#include "base/CTestID.h"
#include "core/CoreServices.h"
#include "base/IDataSet.h"
#include "core/ResultLogAccess.h"
#include "core/VOVIRE_CTest.h"
#include "repository/IGlobalRepository.h"

namespace {

constexpr int32_t kNotLoggedLevel = 1000;

std::string LogIdKey(const std::string& testName) { return testName + "dsLogID"; }

}  // namespace

CGenericTestLogger::CGenericTestLogger(int32_t logIndex) : logIndex_(logIndex) {}

void CGenericTestLogger::BeginTest(const CTestID& id, const std::string& testName) {
    result_log::SelectLogger(logIndex_);
    result_log::AddTest(id);
    result_log::SetTestLabel(id.label);
    result_log::SetTestName(testName);
    testName_ = id.name;
    ++count_;
    GetGlobalRepository()->SetContainerItem(LogIdKey(testName_), std::vector<int32_t>(), 3);
}

void CGenericTestLogger::BeginCollection(RefPtr<CDataSetCollection> collection) {
    result_log::SelectLogger(logIndex_);
    result_log::AddCollection(collection ? collection->GetName() : std::string());
}

void CGenericTestLogger::LogDataSet(RefPtr<IDataSet> dataSet) {
    if (!dataSet) return;
    result_log::SelectLogger(logIndex_);
    const int32_t logId = dataSet->GetId();
    result_log::AddDataSet(logId);

    IGlobalRepository* repository = GetGlobalRepository();
    std::vector<int32_t> ids;
    if (repository->HasKey(LogIdKey(testName_))) repository->GetItem(LogIdKey(testName_), ids);
    ids.push_back(logId);
    repository->SetContainerItem(LogIdKey(testName_), ids, 3);

    std::vector<ParameterText> inputs;
    dataSet->GetParameterTexts(inputs);
    for (const ParameterText& p : inputs)
        if (p.key.lp < kNotLoggedLevel) result_log::AddInput(p.key, p.text);

    std::vector<int32_t> references;
    dataSet->GetReferencedLogIds(references);
    for (int32_t id : references) result_log::AddReference(id);

    std::vector<ResultText> results;
    dataSet->GetResultTexts(results);
    for (const ResultText& r : results) {
        if (r.key.lp >= kNotLoggedLevel) continue;
        result_log::AddResult(r.key, r.text, r.status);
        const bool lower = dataSet->HasResultLowerLimit(r.key);
        const bool upper = dataSet->HasResultUpperLimit(r.key);
        if (lower) result_log::SetLowerLimitText(dataSet->GetResultLowerLimitText(r.key));
        if (upper) result_log::SetUpperLimitText(dataSet->GetResultUpperLimitText(r.key));
        if (lower || upper) result_log::SetResultVerdict(dataSet->EvaluateResult(r.key));
    }

    std::vector<ResultText> links;
    dataSet->GetTextResultTexts(links);
    for (const ResultText& l : links)
        if (l.key.lp < kNotLoggedLevel) result_log::AddLink(l.key.label, l.text);

    for (const CApplicationException& e : dataSet->Exceptions()) result_log::AddException(e);

    if (dataSet->HasRunTime()) result_log::SetDataSetDuration(dataSet->GetRunTimeMs());

    StoreDataSetErrorCodes(dataSet);
}

void CGenericTestLogger::LogTextPairs(RefPtr<CDataSetCollection> collection) {
    if (!collection) return;
    result_log::SelectLogger(logIndex_);
    for (const auto& [first, second] : collection->GetTextPairs()) result_log::AddCollection(first, second);
}

void CGenericTestLogger::EndTest(bool verdict) {
    const ErrorCode code = PublishSubErrorCode();
    result_log::SelectLogger(logIndex_);
    result_log::SetTestResult(verdict, code.GetDefaultText(), code.GetCode());
}

void CGenericTestLogger::RemoveLastTest() { result_log::RemoveLastTest(); }

void CGenericTestLogger::ReportInvalidCode(const std::string& what) {
    core_services::WriteErrorLine("CGenericTestLogger" + std::string("CGenericTestLogger::StoreErrorCode") +
                                  " - Invalid Error Code [" + what + "]");
}

void CGenericTestLogger::StoreErrorCode(int32_t number) {
    try {
        errorCodes_.AddErrorCode(ErrorCode(number));
    } catch (const CApplicationException&) {
        ReportInvalidCode(std::to_string(number));
    }
}

void CGenericTestLogger::StoreErrorCode(const std::string& name) {
    try {
        errorCodes_.AddErrorCode(ErrorCode(name));
    } catch (const CApplicationException&) {
        ReportInvalidCode(name);
    }
}

void CGenericTestLogger::StoreErrorCode(const std::string& name, const std::string& prefix) {
    try {
        const std::string composite = errorCodes_.CreateErrorCode(name, prefix);
        errorCodes_.AddErrorCode(ErrorCode(composite));
    } catch (const CApplicationException&) {
        ReportInvalidCode(prefix + "_" + name);
    }
}

void CGenericTestLogger::StoreDataSetErrorCodes(RefPtr<IDataSet> dataSet) {
    dataSet->EvaluateAllResults();
    for (const ParamKey& key : dataSet->GetResultKeysByText()) {
        int32_t code = dataSet->GetResultCode(key);
        if (code == 0) continue;
        if (code == 1) {
            // A result named like a result code reports that code.
            ErrorCodeManager::LoadErrorCodeTable();
            const auto& byDescription = GetErrorCodeDescriptionIndex();
            auto it = byDescription.find(key.key);
            if (it != byDescription.end()) {
                code = it->second.number;
                dataSet->SetResultCode(key, code);
            }
        }
        StoreErrorCode(code);
    }
    for (const CApplicationException& e : dataSet->Exceptions()) {
        if (e.GetContext().empty())
            StoreErrorCode(e.GetName());
        else
            StoreErrorCode(e.GetName(), e.GetContext());
    }
}

ErrorCode CGenericTestLogger::PublishSubErrorCode() {
    ErrorCode code = errorCodes_.GetErrorCode();
    VOVIRE_CTest::SetSuiteEnvironmentVar("SUBERRORCODE", code.GetCode());
    VOVIRE_CTest::SetSuiteEnvironmentVar("SUBERRORSTRING",
                                         code.GetContext().empty() ? code.GetDefaultText() : code.GetDescription());
    VOVIRE_CTest::SetSuiteEnvironmentVar("SUBERRORCONTEXT", code.GetContext());
    return code;
}
