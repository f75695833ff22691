#pragma once
// The algorithm a node holds when its class shares one process-wide
// algorithm object: every phase and hook is forwarded to the shared object,
// which the proxy never owns or destroys.

#include <memory>

#include "core/nodebase/IAlgorithm.h"

class CCommonAlgorithmManagerProxy : public IAlgorithm {
public:
    explicit CCommonAlgorithmManagerProxy(IAlgorithm* algorithm) : m_algorithm(algorithm) {}

    void Notify(int32_t event, int32_t priority) override { m_algorithm->Notify(event, priority); }
    void init(TestCollectionListMap& dsclMap) override { m_algorithm->init(dsclMap); }
    void init(CDataSetCollectionList& dscl) override { m_algorithm->init(dscl); }
    void init(RefPtr<IDataSet> dataSet) override { m_algorithm->init(dataSet); }
    void run(TestCollectionListMap& dsclMap) override { m_algorithm->run(dsclMap); }
    void run(CDataSetCollectionList& dscl) override { m_algorithm->run(dscl); }
    void run(RefPtr<CDataSetCollection> collection) override { m_algorithm->run(collection); }
    void run(RefPtr<IDataSet> dataSet) override { m_algorithm->run(dataSet); }
    void exit(CDataSetCollectionList& dscl) override { m_algorithm->exit(dscl); }
    void exit(RefPtr<IDataSet> dataSet) override { m_algorithm->exit(dataSet); }
    void exit(TestCollectionListMap& dsclMap) override { m_algorithm->exit(dsclMap); }
    void PreRun(CDataSetCollectionList& dscl) override { m_algorithm->PreRun(dscl); }
    void PreRun(RefPtr<IDataSet> dataSet) override { m_algorithm->PreRun(dataSet); }
    void PostRun(RefPtr<IDataSet> dataSet) override { m_algorithm->PostRun(dataSet); }
    void SubscribeAndRegister(int32_t event, int32_t priority) override {
        m_algorithm->SubscribeAndRegister(event, priority);
    }
    void RemoveCallBackInstance(int32_t event, int32_t priority) override {
        m_algorithm->RemoveCallBackInstance(event, priority);
    }

    IAlgorithm* GetWrappedAlgorithm() const { return m_algorithm; }

    // The proxy and its counts in one allocation.
    static std::shared_ptr<IAlgorithm> Make(IAlgorithm* algorithm) {
        return std::make_shared<CCommonAlgorithmManagerProxy>(algorithm);
    }

private:
    IAlgorithm* m_algorithm;
};

// The process-wide algorithm object of a class, made on first use and shared
// by every node of the class. A construction that throws leaves nothing
// behind, so the next use tries again.
template <class Algorithm>
Algorithm* GetSharedAlgorithm() {
    static Algorithm* instance = nullptr;
    if (!instance) instance = new Algorithm();
    return instance;
}
