#pragma once
// A node's writer of the result log.

#include <cstdint>
#include <string>

#include "base/RefPtr.h"

struct CTestID;
class CDataSetCollection;
class IDataSet;

class ITestLogger {
public:
    virtual void BeginTest(const CTestID& id, const std::string& testName) = 0;
    virtual void BeginCollection(RefPtr<CDataSetCollection> collection) = 0;
    virtual void LogDataSet(RefPtr<IDataSet> dataSet) = 0;
    virtual void LogTextPairs(RefPtr<CDataSetCollection> collection) = 0;
    virtual void EndTest(bool verdict) = 0;
    virtual void RemoveLastTest() = 0;
    virtual int32_t GetCount() = 0;
    virtual ~ITestLogger() = default;
};
