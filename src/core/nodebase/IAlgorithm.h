#pragma once
// The base of every algorithm: three phases (init, run, exit) in a map form,
// a collection-list form and a data-set form, two hooks around each data
// set's run, a stop-aware sleep, and callback re-runs: an algorithm told so by
// its input data set keeps that data set and runs it again whenever the
// subscribed station event is broadcast.

#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <utility>

#include "base/CDataSetCollection.h"
#include "base/CTestID.h"
#include "base/IDataSet.h"
#include "base/RefPtr.h"
#include "core/nodebase/CCallBackManager.h"

// Orders test identities for the map forms: id, then name, label, extra.
struct CTestIDLess {
    bool operator()(const CTestID& a, const CTestID& b) const;
};

using TestCollectionListMap = std::map<CTestID, CDataSetCollectionList, CTestIDLess>;

class IAlgorithm : public ICallBackListener {
public:
    IAlgorithm();
    // Leaves the callback manager, so that no later broadcast reaches a
    // destroyed algorithm.
    ~IAlgorithm() override;

    void Notify(int32_t event, int32_t priority) override;

    virtual void init(TestCollectionListMap& dsclMap);
    virtual void init(CDataSetCollectionList& dscl);
    virtual void init(RefPtr<IDataSet> dataSet) = 0;
    virtual void run(TestCollectionListMap& dsclMap);
    virtual void run(CDataSetCollectionList& dscl);
    virtual void run(RefPtr<CDataSetCollection> collection);
    virtual void run(RefPtr<IDataSet> dataSet) = 0;
    virtual void exit(CDataSetCollectionList& dscl);
    virtual void exit(RefPtr<IDataSet> dataSet) = 0;
    virtual void exit(TestCollectionListMap& dsclMap);
    virtual void PreRun(CDataSetCollectionList& dscl);
    virtual void PreRun(RefPtr<IDataSet> dataSet);
    virtual void PostRun(RefPtr<IDataSet> dataSet);
    virtual void SubscribeAndRegister(int32_t event, int32_t priority);
    virtual void RemoveCallBackInstance(int32_t event, int32_t priority);
    virtual void ConfigureCallBackFromDataSet(RefPtr<IDataSet> dataSet, const std::string& name);
    virtual void TrackedSleep(uint32_t milliseconds);

    // Number of stored data sets for (event, priority); 0 when none.
    size_t GetCallBackInstanceCount(int32_t event, int32_t priority) const;

protected:
    std::map<std::pair<int32_t, int32_t>, std::list<RefPtr<IDataSet>>> m_callBackInstances;
};

// Stand-in for the data-logging finalize node's list of data sets written
// into the run's logs: callback re-runs append their copies here. Replace by
// the logging area's list once it exists.
namespace final_log_seam {
struct Entry {
    ParamKey key;
    RefPtr<IDataSet> dataSet;
};
void AppendDataSetForFinalLog(const ParamKey& key, RefPtr<IDataSet> dataSet);
std::list<Entry>& FinalLogDataSets();
}  // namespace final_log_seam
