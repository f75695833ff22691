#pragma once
// The test logger: writes a node's test, collections and data sets into the
// result log of its index, publishes the log ids of the written data sets and
// the test's most important error code.

#include <cstdint>
#include <string>

#include "core/ITestLogger.h"
#include "repository/resultcodes/ErrorCodeManager.h"

class CGenericTestLogger : public ITestLogger {
public:
    explicit CGenericTestLogger(int32_t logIndex);

    void BeginTest(const CTestID& id, const std::string& testName) override;
    void BeginCollection(RefPtr<CDataSetCollection> collection) override;
    void LogDataSet(RefPtr<IDataSet> dataSet) override;
    void LogTextPairs(RefPtr<CDataSetCollection> collection) override;
    void EndTest(bool verdict) override;
    void RemoveLastTest() override;
    int32_t GetCount() override { return count_; }

    void StoreErrorCode(int32_t number);
    void StoreErrorCode(const std::string& name);
    void StoreErrorCode(const std::string& name, const std::string& prefix);
    void StoreDataSetErrorCodes(RefPtr<IDataSet> dataSet);
    // Publishes the current error code in "SUBERRORCODE", "SUBERRORSTRING"
    // and "SUBERRORCONTEXT" and returns it.
    ErrorCode PublishSubErrorCode();

    int32_t GetLogIndex() const { return logIndex_; }

private:
    void ReportInvalidCode(const std::string& what);

    std::string testName_;
    int32_t logIndex_;
    int32_t count_ = 0;
    ErrorCodeManager errorCodes_;
};
