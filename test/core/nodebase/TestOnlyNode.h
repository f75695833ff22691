#pragma once
// A test-only node class and its test-only algorithm: the node builds a grid
// of collections and data sets (each with a tag and a result with limits),
// the algorithm records every call and does what the test's script asks at
// chosen data sets.

#include <functional>
#include <string>
#include <vector>

#include "core/nodebase/CCommonAlgorithmManager.h"
#include "core/nodebase/CCommonAlgorithmManagerProxy.h"

namespace nodebase_test {

extern const ParamKey kTagKey;
extern ParamKey kValueKey;

// What the shared algorithm does; reset by each test.
struct AlgorithmScript {
    std::vector<std::string> calls;
    // Called with the tag of each data set that the data-set form of run gets.
    std::function<void(const std::string& tag, RefPtr<IDataSet> ds)> onRun;
    std::function<void()> onInit;
    std::function<void()> onExit;
    std::function<void(RefPtr<CDataSetCollection>)> onRunCollection;
    std::function<void(CDataSetCollectionList&)> onRunList;
};
AlgorithmScript& Script();
void ResetScript();

class ScriptedAlgorithm : public IAlgorithm {
public:
    void init(CDataSetCollectionList& dscl) override;
    void init(RefPtr<IDataSet> ds) override;
    void run(CDataSetCollectionList& dscl) override;
    void run(RefPtr<CDataSetCollection> collection) override;
    void run(RefPtr<IDataSet> ds) override;
    void exit(CDataSetCollectionList& dscl) override;
    void exit(RefPtr<IDataSet> ds) override;
    void PreRun(RefPtr<IDataSet> ds) override;
    void PostRun(RefPtr<IDataSet> ds) override;
    using IAlgorithm::exit;
    using IAlgorithm::init;
    using IAlgorithm::PreRun;
    using IAlgorithm::run;
};

std::string TagOf(const RefPtr<IDataSet>& ds);

// The node: "Collections" collections of "Data Sets" data sets, tagged
// "c<i>d<j>", each with the result "Value" = "Measured" within 0 to 10.
class TestOnlyNode : public CCommonAlgorithmManager {
public:
    enum class RunMode { Plain, DSC, DSCL };

    TestOnlyNode();
    explicit TestOnlyNode(std::shared_ptr<IAlgorithm> own);
    struct NoAlgorithm {};
    explicit TestOnlyNode(NoAlgorithm);

    void BuildDataSets() override;
    void PrepareRun() override;
    bool Run() override;

    int32_t collections = 2;
    int32_t dataSets = 2;
    double measured = 5.0;
    int32_t withCallbackSettings = 0;
    RunMode mode = RunMode::Plain;
    std::function<void()> onBuild;
    std::function<void()> onPrepareRun;

    // Access to the base's state for the tests.
    CDataSetCollectionList& Collections() { return m_dataSetCollections; }
    CDataSetCollectionList& PerPhoneCollections() { return m_perPhoneCollections; }
    bool ParallelPhoneTest() const { return m_parallelPhoneTest; }
    size_t LoggerCount() const { return m_testLoggers.size(); }
    const std::string& FormattedTextMarker() const { return m_formattedTextMarker; }
    std::shared_ptr<IAlgorithm> Algorithm() const { return m_algorithm; }
    bool MessageWatchArmed() const { return m_messageWatchArmed; }
    const std::vector<phone_seam::PhoneHandle>& WatchHandles() const { return m_watchHandles; }
    ConnectedPhoneInfoList& Phones() { return m_connectedPhones; }
    void SetParameters(int32_t watch, int32_t bookkeeping, int32_t dlf) {
        m_watchForMessages = watch;
        m_bookkeeping = bookkeeping;
        m_enableDlfLogging = dlf;
    }
    void SetTextMarker(const std::string& marker, const std::string& args, bool lookup) {
        m_textMarker = marker;
        m_markerArgs = args;
        m_useConfigLookupForMarkerArgs = lookup ? 1 : 0;
    }
    void SetDlf(const std::string& packets, const std::string& marker) {
        m_dlfLogPackets = packets;
        m_dlfFileNameMarker = marker;
    }
    // Runs the exit phase's exception handler on what the function raises,
    // as Exit does for its main block; the verdict afterwards.
    bool HandleExitFailure(const std::function<void()>& raise) {
        try {
            raise();
        } catch (...) {
            HandlePhaseException(Phase::Exit, nullptr);
        }
        return m_lastResult;
    }
    void SetLastResult(bool verdict) { m_lastResult = verdict; }
    void SetCallback(int32_t reg, int32_t event, int32_t priority, int32_t keep) {
        m_registerCallback = reg;
        m_callbackEvent = event;
        m_callbackPriority = priority;
        m_keepPreviousInstances = keep;
    }
};

// The registered class "DEVud_TestOnlyNodeBase" (common and callback
// parameters, then "Collections", "Data Sets" and "Measured").
extern VOVIRE_CTestClassInfo g_testOnlyNodeClass;
// A class declared with the bookkeeping default true.
extern VOVIRE_CTestClassInfo g_bookkeepingNodeClass;

// The complete result log text of the current data logger.
std::string ResultLogText();
// Opens a fresh result log for the run.
void OpenResultLog();

}  // namespace nodebase_test
