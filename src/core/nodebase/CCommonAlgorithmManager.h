#pragma once
// The base of every registered test node: one algorithm, the node's identity,
// the parameters every node has, the lists of data-set collections that
// carry the algorithm's inputs, results and exceptions, and the three phases
// Init, Run and Exit (plus the collection-based runs Run_DSC and Run_DSCL).
// Included by every test node: keep it light.

#include <cstdint>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "base/CDataSetCollection.h"
#include "base/CTestID.h"
#include "base/IDataSet.h"
#include "base/RefPtr.h"
#include "core/VOVIRE_CTest.h"
#include "core/nodebase/ConnectedPhoneInfoList.h"
#include "core/nodebase/IAlgorithm.h"
#include "core/nodebase/PhoneSeams.h"
#include "phonelib/async/CTRUX_Async_Collectors.h"

class CTimeProfiler;

class CApplicationException;
class IGlobalRepository;
class ITestLogger;

// The node's data-exchange interface: its collection lists and the builder
// of its algorithm's input data sets.
class ISUITEDataExchange {
public:
    virtual ~ISUITEDataExchange();
    // Builds the algorithm's input data sets into m_dataSetCollections.
    virtual void BuildDataSets() = 0;
    virtual void Reserved() {}

protected:
    CDataSetCollectionList m_dataSetCollections;
    CDataSetCollectionList m_perPhoneCollections;
};

class CCommonAlgorithmManager : public VOVIRE_CTest, public ISUITEDataExchange {
public:
    // The class's process-wide algorithm, reached through a proxy of this node.
    CCommonAlgorithmManager(const CTestID& testId, IAlgorithm* algorithm);
    // An algorithm made for this node.
    CCommonAlgorithmManager(const CTestID& testId, std::shared_ptr<IAlgorithm> algorithm);
    // No algorithm (the node class sets one up itself); identity {"", "", -1, 0}.
    CCommonAlgorithmManager();
    ~CCommonAlgorithmManager() override;
    CCommonAlgorithmManager(const CCommonAlgorithmManager&) = delete;
    CCommonAlgorithmManager& operator=(const CCommonAlgorithmManager&) = delete;

    bool Init() override;
    bool Run() override;
    bool Exit() override;
    virtual void AddEnvironmentSettingsToDataSet(RefPtr<IDataSet> dataSet);
    virtual void PrepareRun() {}
    virtual void AddCallBackSettingsToDataSet(RefPtr<IDataSet> dataSet);
    virtual void BuildPerPhoneDataSets();

    void BuildDataSets() override {}

    // Collection-based runs: the algorithm's run per collection / once with
    // the whole list.
    bool Run_DSC();
    bool Run_DSCL();

    void AddTextMarkerToDataSet(RefPtr<IDataSet> dataSet);
    static void AddExceptionCollection(CDataSetCollectionList& list, const CApplicationException& e);

    // ---- linked files, shared data-set references, DLF logging ----
    bool ValidateLinkedFilePath(std::string& path, bool report);
    void ResolveLinkedFilePath(std::string& path);
    bool CheckInputFile(const std::string& path);
    void LoadGlobalDataSetReferences(RefPtr<IDataSet> dataSet);
    void UseRepositoryDataSetCollection(const std::string& utilityId, bool status, const std::string& description);
    void StartDlfLogging();
    void StopDlfLogging();
    // The folder of the test-tree file (the tool folder when no tree is named).
    static std::string LinkedFileFolder();
    // "C:\Zentrova\KIVRA\Temp\DLFLog__<marker>_<HH>h<MM>m<SS>s.dlf" for a local time.
    static std::string ComposeDlfLogPath(const std::string& marker, int hour, int minute, int second);

    // Number of Run calls that passed their first check, over the process's life.
    static int32_t GetRunCount();

    const CTestID& GetTestId() const { return m_testId; }
    bool GetLastResult() const { return m_lastResult; }
    int32_t GetTestDuration() const { return m_testDuration; }

    friend void DeclareCommonTestParameters(VOVIRE_CTestClassInfo& classInfo, bool bookkeeping);
    friend void DeclareCallBackParameters(VOVIRE_CTestClassInfo& classInfo);

protected:
    enum class Phase { Init, Run, Exit, RunDSC, RunDSCL };
    // Called from a catch-all block: composes, reports and records the
    // exception being handled as the phase's handler table says.
    void HandlePhaseException(Phase phase, bool* stopFlag);
    void RunOneDataSet(RefPtr<CDataSetCollection> collection, RefPtr<IDataSet> dataSet, bool& stopFlag);
    void SetUpMessageWatch();
    // Raises when the node has no algorithm to run.
    void RequireAlgorithm(const char* method) const;
    // Shared opening and verdict of Run, Run_DSC and Run_DSCL.
    CTimeProfiler& BeginRunPhase(Phase phase);
    bool FinishRunPhase(bool stopFlag);
    void PostRunAndLogCollection(const RefPtr<CDataSetCollection>& collection);
    static void TimedAlgorithmCall(CTimeProfiler& profiler, const char* context, const std::function<void()>& call);
    std::string CurrentTestName() const;
    std::string ComposeMessage(std::initializer_list<std::string> parts);

    bool m_lastResult = true;
    bool m_initOk = true;
    int32_t m_watchForMessages = 0;
    int32_t m_bookkeeping = 0;
    std::string m_textMarker;
    std::string m_formattedTextMarker;
    int32_t m_useConfigLookupForMarkerArgs = 0;
    std::string m_markerArgs;
    bool m_parallelPhoneTest = false;
    int32_t m_enableDlfLogging = 0;
    std::string m_dlfLogPackets = "0x5082,0x5260";
    std::string m_dlfFileNameMarker = "TEST";
    std::vector<ITestLogger*> m_testLoggers;
    ITestLogger* m_testLogger = nullptr;
    std::shared_ptr<IAlgorithm> m_algorithm;
    ConnectedPhoneInfoList m_connectedPhones;
    CTestID m_testId;
    std::vector<std::unique_ptr<CTRUX_Async_MessageCollector>> m_messageCollectors;
    CTRUX_Async_MessageFilter m_messageFilter;
    bool m_messageWatchArmed = false;
    std::vector<phone_seam::PhoneHandle> m_watchHandles;
    IGlobalRepository* m_globalRepository = nullptr;
    std::ostringstream m_messageStream;
    std::string m_callBack;
    int32_t m_registerCallback = 0;
    int32_t m_callbackEvent = -1;
    int32_t m_callbackPriority = 16;
    int32_t m_keepPreviousInstances = 0;
    int32_t m_testDuration = 0;
};

// Declares the parameters every node has; bookkeeping is the default of
// "Bookkeeping".
void DeclareCommonTestParameters(VOVIRE_CTestClassInfo& classInfo, bool bookkeeping);
// Declares the callback parameters of the nodes whose algorithm can be re-run
// on a station event.
void DeclareCallBackParameters(VOVIRE_CTestClassInfo& classInfo);

// Adds the node name to the repository's "globalDSRefs".
void AddGlobalDataSetReference(const std::string& name);
// Appends the items of a ";"- (else ",")-separated list, one word each.
void ParseNumberList(const std::string& text, std::vector<std::string>& items, bool clearFirst);
// A boolean result whose lower limit is the expected value (the result is
// added when absent; a present result keeps its value).
void SetResultAndLimits_bool(IDataSet& dataSet, ParamKey& key, bool value, bool expected, int32_t resultCode);

// The test executive's exception (raised by pointer; nothing in the system
// raises it, the phases still handle it).
class VOVIRE_Exception {
public:
    explicit VOVIRE_Exception(const std::string& text) : text_(text) {}
    virtual ~VOVIRE_Exception() = default;
    // Copies the error text into the buffer (at most capacity - 1 characters
    // and the terminating zero).
    virtual bool GetErrorMessage(char* buffer, uint32_t capacity) const;

private:
    std::string text_;
};

// The operator's warning box; without one bound, the title and text go to
// the error stream (a server never blocks on a dialog).
using OperatorWarningDialog = void (*)(const std::string& title, const std::string& text);
void SetOperatorWarningDialog(OperatorWarningDialog dialog);
void ShowOperatorWarning(const std::string& title, const std::string& text);
