#include "core/nodebase/CCommonAlgorithmManager.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <ctime>
#include <fstream>
#include <functional>
#include <new>
#include <set>

#include "base/CApplicationException.h"
#include "core/CTestLoggerFactory.h"
#include "core/ITestLogger.h"
#include "core/nodebase/CCommonAlgorithmManagerProxy.h"
#include "keys/BenchConditionKeys.h"
#include "keys/CallbackKeys.h"
#include "keys/PositionerLossMapKeys.h"
#include "keys/RunIdentityKeys.h"
#include "logging/CTimeProfiler.h"
#include "logging/streams/CUIManagerV1_0.h"
#include "phonelib/async/CTRUX_Async_Dispatcher.h"
#include "phonelib/async/CTRUX_Async_Filter.h"
#include "phonelib/common/CTRUX_Exception.h"
#include "phonelib/ftm/TRUX_CalDataManager_Exception.h"
#include "platform/Clock.h"
#include "platform/PathMap.h"
#include "repository/IGlobalRepository.h"
#include "repository/TextHelpers.h"

namespace {

int32_t g_runCount = 0;
OperatorWarningDialog g_warningDialog = nullptr;

const char* MethodName(int phase) {
    static const char* const kNames[] = {"CCommonAlgorithmManager::Init", "CCommonAlgorithmManager::Run",
                                         "CCommonAlgorithmManager::Exit", "CCommonAlgorithmManager::Run_DSC",
                                         "CCommonAlgorithmManager::Run_DSCL"};
    return kNames[phase];
}

// Page-file usage of the process and its peak, in bytes (virtual memory
// size and its peak as the kernel reports them).
void ProcessMemoryCounters(uint64_t& usage, uint64_t& peak) {
    usage = peak = 0;
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmSize:", 0) == 0) usage = std::strtoull(line.c_str() + 7, nullptr, 10) * 1024;
        if (line.rfind("VmPeak:", 0) == 0) peak = std::strtoull(line.c_str() + 7, nullptr, 10) * 1024;
    }
}

// Keys the node base writes; their one home is the shared key dictionary.
const ParamKey kTextMarkerKey("Text_Marker");
const ParamKey& kComportKey = RunIdentityKeys::kComport;
const ParamKey& kTemperatureKey = BenchConditionKeys::kTemperatureDesired;
const ParamKey& kVoltageKey = BenchConditionKeys::kVoltageSet;
const ParamKey& kAngle1Key = PositionerLossMapKeys::kAngleDesiredAxis1;
const ParamKey& kAngle2Key = PositionerLossMapKeys::kAngleDesiredAxis2;
const ParamKey& kAngle3Key = PositionerLossMapKeys::kAngleDesiredAxis3;
const ParamKey& kUtilityIdKey = RunIdentityKeys::kUtilityID;
ParamKey& g_utilityStatusKey = RunIdentityKeys::kUtilityStatus;
const ParamKey& kUtilityStatusDescKey = RunIdentityKeys::kUtilityStatusDesc;

const CTestID& UtilityTestId() {
    static const CTestID id("Utility", "Utility", -100);
    return id;
}

bool IsRelativeWinPath(const std::string& path) {
    if (path.empty()) return true;
    if (path[0] == '\\' || path[0] == '/') return false;
    if (path.size() >= 2 && path[1] == ':') return false;
    return true;
}

// A folder is no readable file (opening one for reading succeeds here but
// yields nothing).
bool CanOpenForReading(const std::string& path) {
    const std::filesystem::path mapped = platform::MapPath(path);
    std::error_code ec;
    if (std::filesystem::is_directory(mapped, ec)) return false;
    std::ifstream f(mapped, std::ios::binary);
    return f.is_open();
}

// The port number of a COM-port text: the text from its fourth character on
// read as a decimal number (no digits, or no such text, give 0).
uint16_t PortNumberOf(const std::string& comPort) {
    if (comPort.size() <= 3) return 0;
    return static_cast<uint16_t>(std::atoi(comPort.c_str() + 3));
}

}  // namespace

ISUITEDataExchange::~ISUITEDataExchange() = default;

// ---- construction ----

namespace {
void PublishActiveTest(IGlobalRepository* repository, const std::string& name) {
    repository->SetString("ActiveTestID", name, 3);
    repository->SetString("ActiveTestID_TreeNodeName", "Unknown", 3);
}
}  // namespace

CCommonAlgorithmManager::CCommonAlgorithmManager(const CTestID& testId, IAlgorithm* algorithm) : m_testId(testId) {
    if (algorithm) m_algorithm = CCommonAlgorithmManagerProxy::Make(algorithm);
    m_globalRepository = GetGlobalRepository();
    PublishActiveTest(m_globalRepository, m_testId.name);
}

CCommonAlgorithmManager::CCommonAlgorithmManager(const CTestID& testId, std::shared_ptr<IAlgorithm> algorithm)
    : m_algorithm(std::move(algorithm)), m_testId(testId) {
    m_globalRepository = GetGlobalRepository();
    PublishActiveTest(m_globalRepository, m_testId.name);
}

CCommonAlgorithmManager::CCommonAlgorithmManager() {
    m_testId.testId = -1;
    m_globalRepository = GetGlobalRepository();
    PublishActiveTest(m_globalRepository, "Unknown");
}

// The node's message collectors leave the dispatcher as they are destroyed.
CCommonAlgorithmManager::~CCommonAlgorithmManager() = default;

int32_t CCommonAlgorithmManager::GetRunCount() { return g_runCount; }

// ---- declarations ----

void DeclareCommonTestParameters(VOVIRE_CTestClassInfo& c, bool bookkeeping) {
    using M = CCommonAlgorithmManager;
    c.DeclareStringParameter("List of Log Packets for DLF Logging", 4, 4, &M::m_dlfLogPackets, "0x5082,0x5260", 1,
                             "NONE", "", 1024, "Enable DLF Logging");
    c.DeclareStringParameter("File Name Marker", 4, 4, &M::m_dlfFileNameMarker, "TEST", 1, "NONE",
                             "File Name will be DLFLog_<filenamemarker>_TimeStamp.dlf. File will be stored in "
                             "C:\\Zentrova\\Kivra\\Temp",
                             1024, "Enable DLF Logging");
    c.DeclareIntegerParameter("Enable DLF Logging", 2, 4, &M::m_enableDlfLogging, 0, 1, "", "", 4098, "");
    c.DeclareIntegerParameter("Use Config Lookup For Marker Args", 2, 4, &M::m_useConfigLookupForMarkerArgs, 0, 1,
                              "NONE", "", 1282, "Text Marker");
    c.DeclareStringParameter(
        "Marker Args", 4, 4, &M::m_markerArgs, "", 1, "",
        "Supports entries in printf( format, args ) style, where its entries correspond to the \"args\" part of "
        "printf. A delimited list of keywords. Must have the same number of elements as the number of "
        "place-holders in \"Command\" param. Example entry: TESTTREEID. In this example \"TESTTREEID\" key will "
        "replace the \"%s\" found in \"Command\" param with the actual TESTTREEID of the tree used.",
        1024, "Text Marker");
    c.DeclareStringParameter(
        "Text Marker", 4, 4, &M::m_textMarker, "", 1, "",
        "Any Text to Log - Supports entries in printf( format, args ) style, where its entries correspond to the "
        "\"format\" part of printf. Supported printf place-holders are: %d,%f,%s; for int, double, and string. "
        "There can be many place-holders. Example entry: Marker :: c:\\zbk_backup\\%s. In this example \"%s\" "
        "will be replaced with the corresponding or equivalent key value in \"Args\" parameter and it will result "
        "in the corresponding marker in the log.",
        0, "");
    c.DeclareIntegerParameter("Watch for Messages ?", 2, 4, &M::m_watchForMessages, 0, 1, "", "", 4098, "");
    c.DeclareIntegerParameter("Bookkeeping", 2, 4, &M::m_bookkeeping, bookkeeping ? 1 : 0, 5, "", "", 2, "");
}

void DeclareCallBackParameters(VOVIRE_CTestClassInfo& c) {
    using M = CCommonAlgorithmManager;
    std::string priorities = "Call Back";
    for (int p = 1; p <= 32; ++p) priorities += ";" + std::to_string(p);
    std::string events = "Call Back;-1:ForgetAllCallbacks";
    for (int e = 0; e <= 8; ++e) events += ";" + std::to_string(e) + ":" + GetCallBackEventName(e);
    c.DeclareIntegerParameter(
        "Keep Previous Instances?", 2, 4, &M::m_keepPreviousInstances, 0, 1, "",
        "If false, only the last registered instance of the unique combination of (Test Type, Callback Event, "
        "Callback Priority) will be re-run automatically when the registered event occurs.\nIf true, all "
        "registered instances of each callback event will be re-run automatically, in the order of priority and "
        "the order of original registration.\nNOTE: this flag only takes effect when this instance has the same "
        "aforementioned combination with any previous instances that had \"Register Callback\" enabled.\nWARNING: "
        "this flag won't remove previous instances with a different priority.Use -1:ForgetAllCallbacks or "
        "\"RemoveHistoryForCallBacks\" node to clear all unwanted histories.",
        5122, "Call Back");
    c.DeclareIntegerParameter(
        "Callback Priority", 0, 4, &M::m_callbackPriority, 16, 1, "",
        "The priority of this test node, with higher priority (lower value) gets the notification earlier on the "
        "registered event.\nNOTE:1. if two tests have the same priority, the order with be "
        "first-register-first-callback.\n2: \"Callback Priority\" also indicates an \"InstanceID\".\n3: You can "
        "distingush the instances of the same test node in a tree by assigning a different priority.\nWARNING: the "
        "param \"Keep Previous Instances?\" won't remove any previous instances with a different priority.",
        1280, priorities);
    c.DeclareIntegerParameter(
        "Callback Event", 0, 4, &M::m_callbackEvent, -1, 1, "",
        "The event that triggers the callback. -1 = forget all callbacks for this test, including ALL priorites "
        "and ALL events that were previously registered. . \nNOTE:1: other test types are not affected with "
        "-1.\n2: you can use the test node \"RemoveHistoryForCallBacks\" to clear a particular instance.",
        1280, events);
    c.DeclareIntegerParameter(
        "Register Callback", 2, 4, &M::m_registerCallback, 0, 1, "",
        "If yes, this instance of this test type will be automatically re-run upon completion of the event "
        "specified in \"Callback Event\"\nNOTE: if another instance of this test type with same priority has "
        "enabled the callback and disabled the param \"Keep Previous Instances?\", this instance will be removed "
        "by the latter from history dataset to callback.\nTo disable the further callbacks for this test type, "
        "including all previous instances, enable this flag, set \"Callback Event\" to -1 and re-run it. \nOR use "
        "the test node \"RemoveHistoryForCallBacks\" to clear a particual instance.",
        5122, "Call Back");
    c.DeclareStringParameter("Call Back", 4, 4, &M::m_callBack, "", 1, "",
                             "Click to see the call back options for this test.", 0, "");
}

// ---- data-set fillers ----

void CCommonAlgorithmManager::AddEnvironmentSettingsToDataSet(RefPtr<IDataSet> dataSet) {
    IGlobalRepository& r = *m_globalRepository;
    const double temperature = r.HasKey("TemperatureDesired") ? r.GetDouble("TemperatureDesired") : 22.0;
    dataSet->SetParameter(kTemperatureKey, temperature);
    for (const ParamKey* key : {&kVoltageKey, &kAngle1Key, &kAngle2Key, &kAngle3Key})
        if (r.HasKey(key->key)) dataSet->SetParameter(*key, r.GetDouble(key->key));
}

void CCommonAlgorithmManager::AddCallBackSettingsToDataSet(RefPtr<IDataSet> dataSet) {
    dataSet->SetParameter(CallbackKeys::kRegisterCallback, m_registerCallback != 0);
    dataSet->SetParameter(CallbackKeys::kCallbackEvent, static_cast<CallStateManagerNotification>(m_callbackEvent));
    dataSet->SetParameter(CallbackKeys::kCallbackPriority, m_callbackPriority);
    dataSet->SetParameter(CallbackKeys::kCallbackKeepPreviousInstances, m_keepPreviousInstances != 0);
}

void CCommonAlgorithmManager::BuildPerPhoneDataSets() {
    RefPtr<CDataSetCollection> all = RefPtr<CDataSetCollection>::MakeNew();
    for (const ConnectedPhoneInfo& phone : m_connectedPhones.Entries()) {
        RefPtr<IDataSet> ds = RefPtr<IDataSet>::MakeNew();
        ds->SetResult(kComportKey, phone.comPort);
        AddEnvironmentSettingsToDataSet(ds);
        all->Add(ds);
        RefPtr<CDataSetCollection> own = RefPtr<CDataSetCollection>::MakeNew();
        own->Add(ds);
        m_perPhoneCollections.Add(own);
    }
    m_dataSetCollections.Add(all);
}

void CCommonAlgorithmManager::AddTextMarkerToDataSet(RefPtr<IDataSet> dataSet) {
    const std::vector<std::string> keys = SplitString(m_markerArgs, ',');
    FormatWithRepositoryValues(*m_globalRepository, m_formattedTextMarker, m_textMarker, keys,
                               m_useConfigLookupForMarkerArgs != 0);
    if (!m_formattedTextMarker.empty()) dataSet->SetParameter(kTextMarkerKey, m_formattedTextMarker);
}

void CCommonAlgorithmManager::AddExceptionCollection(CDataSetCollectionList& list, const CApplicationException& e) {
    RefPtr<CDataSetCollection> collection = RefPtr<CDataSetCollection>::MakeNew();
    collection->SetName("Exception");
    RefPtr<IDataSet> ds = RefPtr<IDataSet>::MakeNew();
    ds->AddException(e);
    collection->Add(ds);
    list.Add(collection);
}

// ---- helpers of the phases ----

std::string CCommonAlgorithmManager::CurrentTestName() const {
    VOVIRE_TreeFacade facade;
    facade.SelectNode(facade.GetCurrentNode());
    return facade.GetCurrentTestName(facade.GetCurrentNode());
}

std::string CCommonAlgorithmManager::ComposeMessage(std::initializer_list<std::string> parts) {
    m_messageStream.str(std::string());
    m_messageStream.clear();
    for (const std::string& p : parts) m_messageStream << p;
    return m_messageStream.str();
}

void CCommonAlgorithmManager::RequireAlgorithm(const char* method) const {
    if (!m_algorithm)
        throw CApplicationException("GENERAL_EXCEPTION",
                                    std::string(method) + " - the test " + m_testId.name + " has no algorithm to run",
                                    "", -1, "");
}

void CCommonAlgorithmManager::HandlePhaseException(Phase phase, bool* stopFlag) {
    const int p = static_cast<int>(phase);
    const std::string& name = m_testId.name;
    auto record = [&](const CApplicationException& e) { AddExceptionCollection(m_dataSetCollections, e); };
    if (stopFlag) *stopFlag = true;
    try {
        throw;
    } catch (CApplicationException& e) {
        e.Report();
        if (phase == Phase::Exit) m_lastResult = false;
        record(e);
    } catch (CTRUX_Exception& e) {
        CApplicationException converted(
            e.GetName(),
            ComposeMessage({"TRUX Exception during ", name, " test.", " Description: ", e.GetMessageText()}), "", -1,
            "");
        converted.Report();
        if (phase == Phase::Exit) m_lastResult = false;
        record(converted);
    } catch (TRUX_CalDataManager_Exception* e) {
        std::string text = e ? e->what() : "";
        delete e;
        if (phase == Phase::RunDSCL) {
            CApplicationException converted("TRUX CalDatamanager Exception",
                                            ComposeMessage({m_testId.label, ": ", text}), "", -1, "");
            converted.Report();
            record(converted);
        } else {
            CApplicationException converted(
                "GENERAL_EXCEPTION", ComposeMessage({"Unknown exception caught in ", MethodName(p), " during ", name,
                                                     " test."}),
                "", -1, "");
            GetUIManager()->WriteError(converted.GetMessageText(), true);
            if (phase == Phase::Exit) m_lastResult = false;
            record(converted);
        }
    } catch (VOVIRE_Exception* e) {
        char buffer[500];
        std::memset(buffer, 0, sizeof buffer);
        if (e) e->GetErrorMessage(buffer, sizeof buffer);
        delete e;
        CApplicationException converted(
            "GENERAL_EXCEPTION",
            ComposeMessage({"TestExecutive-Reported Exception during ", name, " test.", " ErrorString: ", buffer}),
            "", -1, "");
        converted.Report();
        if (phase == Phase::Exit) m_lastResult = false;
        record(converted);
    } catch (std::bad_alloc&) {
        uint64_t usage = 0, peak = 0;
        ProcessMemoryCounters(usage, peak);
        std::string text = ComposeMessage({"CMemoryException is caught ", MethodName(p), " during ", name, " test.\n",
                                           "The hosting application of this DLL is running out of memory.  Please "
                                           "restart application.\n"});
        if (phase == Phase::Run)
            text += "The number of times CommonAgorithmManager::Run() has been called over the lifecyle of the DLL, "
                    "m_RunCount:" +
                    std::to_string(g_runCount) + "\n";
        text += "PROCESS_MEMORY_COUNTERS.PagefileUsage: " + std::to_string(usage) + "bytes\n" +
                "PROCESS_MEMORY_COUNTERS.PeakPagefileUsage: " + std::to_string(peak) + "bytes\n";
        GetUIManager()->WriteError(text, true);
        record(CApplicationException("GENERAL_EXCEPTION", text, "", -1, ""));
    } catch (...) {
        const std::string text =
            ComposeMessage({"Unknown exception caught in ", MethodName(p), " during ", name, " test."});
        GetUIManager()->WriteError(text, true);
        if (phase == Phase::Exit) m_lastResult = false;
        record(CApplicationException("GENERAL_EXCEPTION", text, "", -1, ""));
    }
}

bool VOVIRE_Exception::GetErrorMessage(char* buffer, uint32_t capacity) const {
    if (!buffer || capacity == 0) return false;
    const size_t n = std::min<size_t>(text_.size(), capacity - 1);
    std::memcpy(buffer, text_.data(), n);
    buffer[n] = '\0';
    return true;
}

void SetOperatorWarningDialog(OperatorWarningDialog dialog) { g_warningDialog = dialog; }

void ShowOperatorWarning(const std::string& title, const std::string& text) {
    if (g_warningDialog) {
        g_warningDialog(title, text);
        return;
    }
    GetUIManager()->WriteError(title + ": " + text, true);
}

namespace {
void ShowStopWarning() {
    ShowOperatorWarning("Test Tree Stopped", "Please run the Test Exit Utility if you wish to save the test data.");
}
}  // namespace

// ---- Init ----

bool CCommonAlgorithmManager::Init() {
    m_initOk = false;
    try {
        IGlobalRepository& r = *m_globalRepository;
        r.SetInt("enable_dlf_logging", m_enableDlfLogging, 3);
        r.SetString("ActiveTestID_TreeNodeName", CurrentTestName(), 3);
        r.SetSharedInt("SingleNodeTestStartTimeTick", static_cast<long>(platform::GetTickCount()));
        std::string dataSetVersion = "0.0", loggerVersion = "0.0";
        if (r.HasKey("DataSetVersion")) dataSetVersion = r.GetString("DataSetVersion");
        if (r.HasKey("LoggerVersion")) loggerVersion = r.GetString("LoggerVersion");
        r.SetString(m_testId.name + "DataSetVersion", dataSetVersion, 3);
        r.SetString(m_testId.name + "LoggerVersion", loggerVersion, 3);
        m_parallelPhoneTest = false;
        if (r.HasKey("boolParallelPhoneTest")) m_parallelPhoneTest = r.GetInt("boolParallelPhoneTest") != 0;
        m_connectedPhones.LoadFromRepository();
        if (!m_parallelPhoneTest) {
            const int32_t index =
                r.HasKey("currentDomIndexValue") ? static_cast<int32_t>(r.GetInt("currentDomIndexValue")) : 0;
            CTestLoggerFactory::CreateLogger(m_testId.name, index);
            m_testLogger = CTestLoggerFactory::GetLogger(m_testId.name, index);
            m_testLoggers.push_back(m_testLogger);
        } else {
            if (m_connectedPhones.IsEmpty())
                throw CApplicationException("GENERAL_EXCEPTION",
                                            "Could not retrieve UUT information from the Global Repository. Run "
                                            "Get_UUT_ID prior to running this test.",
                                            "baseclassesandalgorithms\\commonalgorithmmanager", 204, "");
            for (size_t i = 0; i < m_connectedPhones.Size(); ++i) {
                CTestLoggerFactory::CreateLogger(m_testId.name, static_cast<int32_t>(i));
                m_testLoggers.push_back(CTestLoggerFactory::GetLogger(m_testId.name, static_cast<int32_t>(i)));
            }
            m_testLogger = m_testLoggers.front();
        }
        BuildDataSets();
        m_initOk = true;
    } catch (...) {
        HandlePhaseException(Phase::Init, nullptr);
    }
    if (m_watchForMessages != 0) SetUpMessageWatch();
    StartDlfLogging();
    m_lastResult = m_initOk;
    return m_initOk;
}

void CCommonAlgorithmManager::SetUpMessageWatch() {
    try {
        std::vector<std::string> texts;
        std::vector<uint16_t> masks, ssids;
        m_globalRepository->GetItem("Message String", texts);
        m_globalRepository->GetItem("Message Mask", masks);
        m_globalRepository->GetItem("Message SSID", ssids);
        if (masks.size() != ssids.size())
            throw CApplicationException("GENERAL_EXCEPTION", "Number of Masks and SSIDs must be equal", "", -1, "");
        if (texts.empty()) return;
        phone_seam::IPhoneServices& phone = phone_seam::GetPhoneServices();
        std::vector<phone_seam::PhoneHandle> handles;
        if (!m_parallelPhoneTest) {
            handles.push_back(phone.GetPhoneHandle(0xFFFF, 30000, -1));
        } else {
            for (const ConnectedPhoneInfo& entry : m_connectedPhones.Entries())
                handles.push_back(phone.GetPhoneHandle(PortNumberOf(entry.comPort), 30000, -1));
        }
        CTRUX_Async_Dispatcher* dispatcher = CTRUX_Async_Dispatcher::Instance();
        // The collectors of an earlier set-up leave the dispatcher as they go.
        m_messageCollectors.clear();
        m_watchHandles = handles;
        for (const std::string& text : texts) m_messageFilter.AddText(text);
        for (size_t i = 0; i < masks.size(); ++i)
            for (phone_seam::PhoneHandle h : m_watchHandles) TRUX_SetExtendedMessageMask(h, masks[i], ssids[i]);
        for (phone_seam::PhoneHandle h : m_watchHandles) {
            m_messageCollectors.push_back(std::make_unique<CTRUX_Async_MessageCollector>());
            m_messageCollectors.back()->SetFilter(&m_messageFilter);
            dispatcher->AddListener(h, m_messageCollectors.back().get());
        }
        m_messageWatchArmed = true;
    } catch (CApplicationException& e) {
        if (e.GetName() == "GENERAL_CONFIG_NO_GET") {
            m_messageWatchArmed = false;
            return;
        }
        throw CApplicationException(e);
    }
}

// ---- Run ----

void CCommonAlgorithmManager::RunOneDataSet(RefPtr<CDataSetCollection> collection, RefPtr<IDataSet> dataSet,
                                            bool& stopFlag) {
    CTimeProfiler& profiler = GetTimeProfiler();
    try {
        m_algorithm->PreRun(dataSet);
        AddTextMarkerToDataSet(dataSet);
        GetUIManager()->ThrowIfStopped();
        dataSet->MarkStartTime();
        TimedAlgorithmCall(profiler, "run", [&] { m_algorithm->run(dataSet); });
        dataSet->MarkEndTime();
    } catch (CApplicationException& e) {
        stopFlag = true;
        if (e.GetName() == "GENERAL_STOPPED_BY_USER") {
            collection->AddTextPair("TEST FAILURE", "Test stopped by user");
            ShowStopWarning();
        } else {
            dataSet->MarkEndTime();
            e.Report();
        }
        dataSet->AddException(e);
    }
    if (m_messageWatchArmed && m_watchForMessages != 0 && !m_messageCollectors.empty()) {
        CTRUX_Async_Dispatcher::Instance()->RemoveListener(m_watchHandles.front(), m_messageCollectors.front().get());
        std::vector<CTRUX_Async_Message> messages;
        m_messageCollectors.front()->GetAll(messages);
        for (const auto& m : messages)
            dataSet->AddException(CApplicationException("CAPTURED_MESSAGE", m.text, "", -1, ""));
    }
    StopDlfLogging();
    m_algorithm->PostRun(dataSet);
    m_testLogger->LogDataSet(dataSet);
}

// The common opening of the run phases: limits checked, the test begun in the
// logger, the profiler and the message streams, the node's preparation, and
// the algorithm's timed init over the node's collections.
CTimeProfiler& CCommonAlgorithmManager::BeginRunPhase(Phase phase) {
    m_dataSetCollections.CheckAllParameterLimits();
    const std::string testName = CurrentTestName();
    m_testLogger->BeginTest(m_testId, testName);
    CTimeProfiler& profiler = GetTimeProfiler();
    profiler.BeginTest(m_testId);
    GetUIManager()->BeginNode(testName, GetLocalSystemTime());
    PrepareRun();
    RequireAlgorithm(MethodName(static_cast<int>(phase)));
    TimedAlgorithmCall(profiler, "init", [this] { m_algorithm->init(m_dataSetCollections); });
    return profiler;
}

void CCommonAlgorithmManager::TimedAlgorithmCall(CTimeProfiler& profiler, const char* context,
                                                 const std::function<void()>& call) {
    CTimeProfiler::CTimestamp stamp(context, PROFILE_ALG);
    profiler.Start(stamp);
    call();
    profiler.Stop(stamp);
}

// The algorithm's post-run step and the log entry for every data set of a
// collection, then the collection's text pairs.
void CCommonAlgorithmManager::PostRunAndLogCollection(const RefPtr<CDataSetCollection>& collection) {
    for (RefPtr<IDataSet> ds = collection->First(); !collection->IsAtEnd(); ds = collection->Next()) {
        if (!ds) continue;
        m_algorithm->PostRun(ds);
        m_testLogger->LogDataSet(ds);
    }
    m_testLogger->LogTextPairs(collection);
}

// The verdict of a run phase: false after a stop or failure, true for a
// bookkeeping node, else the evaluation of every collection.
bool CCommonAlgorithmManager::FinishRunPhase(bool stopFlag) {
    GetUIManager()->FlushMessageFiles();
    bool verdict;
    if (stopFlag) verdict = false;
    else if (m_bookkeeping != 0) verdict = true;
    else verdict = m_dataSetCollections.EvaluateAllResults();
    m_lastResult = verdict;
    return verdict;
}

bool CCommonAlgorithmManager::Run() {
    if (!m_initOk) return false;
    ++g_runCount;
    bool stopFlag = false;
    try {
        CTimeProfiler& profiler = BeginRunPhase(Phase::Run);
        for (RefPtr<CDataSetCollection> c = m_dataSetCollections.First(); !m_dataSetCollections.IsAtEnd() && !stopFlag;
             c = m_dataSetCollections.Next()) {
            if (!c) continue;
            m_testLogger->BeginCollection(c);
            for (RefPtr<IDataSet> ds = c->First(); !c->IsAtEnd() && !stopFlag; ds = c->Next())
                if (ds) RunOneDataSet(c, ds, stopFlag);
            m_testLogger->LogTextPairs(c);
        }
        TimedAlgorithmCall(profiler, "exit", [this] { m_algorithm->exit(m_dataSetCollections); });
    } catch (...) {
        HandlePhaseException(Phase::Run, &stopFlag);
    }
    return FinishRunPhase(stopFlag);
}

bool CCommonAlgorithmManager::Run_DSC() {
    if (!m_initOk) return false;
    bool stopFlag = false;
    try {
        CTimeProfiler& profiler = BeginRunPhase(Phase::RunDSC);
        for (RefPtr<CDataSetCollection> c = m_dataSetCollections.First(); !m_dataSetCollections.IsAtEnd() && !stopFlag;
             c = m_dataSetCollections.Next()) {
            if (!c) continue;
            m_testLogger->BeginCollection(c);
            try {
                if (!c->IsEmpty()) {
                    m_algorithm->PreRun((*c)[0]);
                    AddTextMarkerToDataSet((*c)[0]);
                }
                GetUIManager()->ThrowIfStopped();
                if (!c->IsEmpty()) (*c)[0]->MarkStartTime();
                TimedAlgorithmCall(profiler, "run", [&] { m_algorithm->run(c); });
                if (!c->IsEmpty()) (*c)[0]->MarkEndTime();
            } catch (CApplicationException& e) {
                stopFlag = true;
                if (e.GetName() == "GENERAL_STOPPED_BY_USER") {
                    c->AddTextPair("TEST FAILURE", "Test stopped by user");
                    ShowStopWarning();
                } else {
                    if (!c->IsEmpty()) (*c)[0]->MarkEndTime();
                    else c->Add(RefPtr<IDataSet>::MakeNew());
                    e.Report();
                }
                if (!c->IsEmpty()) (*c)[0]->AddException(e);
            }
            StopDlfLogging();
            PostRunAndLogCollection(c);
        }
        TimedAlgorithmCall(profiler, "exit", [this] { m_algorithm->exit(m_dataSetCollections); });
    } catch (...) {
        HandlePhaseException(Phase::RunDSC, &stopFlag);
    }
    return FinishRunPhase(stopFlag);
}

bool CCommonAlgorithmManager::Run_DSCL() {
    if (!m_initOk) return false;
    bool stopFlag = false;
    try {
        CTimeProfiler& profiler = BeginRunPhase(Phase::RunDSCL);
        // The first data set of the first collection, when there is one.
        auto firstDataSet = [this]() -> RefPtr<IDataSet> {
            if (m_dataSetCollections.IsEmpty()) return RefPtr<IDataSet>();
            RefPtr<CDataSetCollection> first = m_dataSetCollections.Collections().front();
            if (!first || first->IsEmpty()) return RefPtr<IDataSet>();
            return (*first)[0];
        };
        try {
            if (RefPtr<IDataSet> f = firstDataSet()) {
                m_algorithm->PreRun(f);
                AddTextMarkerToDataSet(f);
                f->MarkStartTime();
            }
            TimedAlgorithmCall(profiler, "run", [this] { m_algorithm->run(m_dataSetCollections); });
            if (RefPtr<IDataSet> f = firstDataSet()) f->MarkEndTime();
        } catch (CApplicationException& e) {
            stopFlag = true;
            if (e.GetName() != "GENERAL_EXCEPTION")
                e.SetContext(ComposeMessage({"Test:", m_testId.name, ";Node:", m_testId.label, ";", e.GetContext()}));
            if (e.GetName() == "GENERAL_STOPPED_BY_USER") {
                if (!m_dataSetCollections.IsEmpty() && m_dataSetCollections.Collections().front())
                    m_dataSetCollections.Collections().front()->AddTextPair("TEST FAILURE", "Test stopped by user");
                ShowStopWarning();
            } else {
                if (RefPtr<IDataSet> f = firstDataSet()) {
                    f->MarkEndTime();
                } else if (m_dataSetCollections.IsEmpty()) {
                    RefPtr<CDataSetCollection> holder = RefPtr<CDataSetCollection>::MakeNew();
                    holder->Add(RefPtr<IDataSet>::MakeNew());
                    m_dataSetCollections.Add(holder);
                }
                e.Report();
            }
            if (RefPtr<IDataSet> f = firstDataSet()) f->AddException(e);
        }
        StopDlfLogging();
        for (RefPtr<CDataSetCollection> c = m_dataSetCollections.First(); !m_dataSetCollections.IsAtEnd();
             c = m_dataSetCollections.Next()) {
            if (!c) continue;
            m_testLogger->BeginCollection(c);
            PostRunAndLogCollection(c);
        }
        m_testLogger->EndTest(m_dataSetCollections.EvaluateAllResults());
        TimedAlgorithmCall(profiler, "exit", [this] { m_algorithm->exit(m_dataSetCollections); });
    } catch (...) {
        HandlePhaseException(Phase::RunDSCL, &stopFlag);
    }
    return FinishRunPhase(stopFlag);
}

// ---- Exit ----

bool CCommonAlgorithmManager::Exit() {
    try {
        IGlobalRepository& r = *m_globalRepository;
        if (m_parallelPhoneTest && !m_perPhoneCollections.IsEmpty()) {
            size_t i = 0;
            for (RefPtr<CDataSetCollection> c = m_perPhoneCollections.First();
                 !m_perPhoneCollections.IsAtEnd() && i < m_connectedPhones.Size(); c = m_perPhoneCollections.Next(), ++i) {
                if (i < m_testLoggers.size() && c) m_testLoggers[i]->EndTest(c->EvaluateAllResults());
            }
        } else {
            m_perPhoneCollections = m_dataSetCollections;
            if (m_testLogger) m_testLogger->EndTest(m_lastResult);
        }
        GetUIManager()->EndNode(GetLocalSystemTime());
        m_testDuration = static_cast<int32_t>(GetTimeProfiler().EndTest());
        if (!m_parallelPhoneTest) {
            const int32_t index =
                r.HasKey("currentDomIndexValue") ? static_cast<int32_t>(r.GetInt("currentDomIndexValue")) : 0;
            CTestLoggerFactory::DestroyLogger(m_testId.name, index);
        } else {
            for (size_t i = 0; i < m_connectedPhones.Size(); ++i)
                CTestLoggerFactory::DestroyLogger(m_testId.name, static_cast<int32_t>(i));
        }
        m_testLoggers.clear();
        m_testLogger = nullptr;
    } catch (...) {
        HandlePhaseException(Phase::Exit, nullptr);
    }
    return m_lastResult;
}

// ---- linked files ----

std::string CCommonAlgorithmManager::LinkedFileFolder() {
    VOVIRE_TreeFacade facade;
    facade.SelectNode(facade.GetCurrentNode());
    std::string base = facade.GetTreeName(facade.GetRelatedNode(facade.GetCurrentNode(), 1), "Linked File Path");
    // A tree name without any folder (no tree file named yet) counts as none.
    if (base.find_last_of("\\/") == std::string::npos) base = facade.GetToolFolder();
    return base.substr(0, base.find_last_of("\\/"));
}

bool CCommonAlgorithmManager::ValidateLinkedFilePath(std::string& path, bool report) {
    if (IsRelativeWinPath(path)) path = platform::JoinWinPath(LinkedFileFolder(), path);
    std::error_code ec;
    const auto status = std::filesystem::status(platform::MapPath(path), ec);
    if (ec || !std::filesystem::exists(status)) {
        if (report) GetUIManager()->WriteError(ComposeMessage({"Invalid path: ", path}), true);
        return false;
    }
    return std::filesystem::is_directory(status);
}

void CCommonAlgorithmManager::ResolveLinkedFilePath(std::string& path) {
    const std::string folder = LinkedFileFolder();
    if (CanOpenForReading(path)) return;
    path = platform::JoinWinPath(folder, path);
    if (!CanOpenForReading(path))
        throw CApplicationException("GENERAL_EXCEPTION", "File not found at specified location: " + path, "", -1, "");
}

bool CCommonAlgorithmManager::CheckInputFile(const std::string& path) {
    if (CanOpenForReading(path)) return true;
    GetUIManager()->WriteError(ComposeMessage({"Invalid path or file name: ", path}), true);
    return false;
}

// ---- shared data-set references and the utility collection ----

void CCommonAlgorithmManager::LoadGlobalDataSetReferences(RefPtr<IDataSet> dataSet) {
    IGlobalRepository& r = *m_globalRepository;
    std::set<std::string> names;
    if (r.HasKey("globalDSRefs")) r.GetItem("globalDSRefs", names);
    std::set<int32_t> ids;
    for (const std::string& name : names) {
        const std::string key = name + "dsLogID";
        if (name == m_testId.name || !r.HasKey(key)) continue;
        std::vector<int32_t> logged;
        r.GetItem(key, logged);
        ids.insert(logged.begin(), logged.end());
    }
    for (int32_t id : ids) dataSet->AddReferencedLogId(id);
}

void AddGlobalDataSetReference(const std::string& name) {
    IGlobalRepository* r = GetGlobalRepository();
    std::set<std::string> names;
    if (r->HasKey("globalDSRefs")) r->GetItem("globalDSRefs", names);
    names.insert(name);
    r->SetContainerItem("globalDSRefs", names, 3);
}

void SetResultAndLimits_bool(IDataSet& dataSet, ParamKey& key, bool value, bool expected, int32_t resultCode) {
    dataSet.SetResultWithLowerLimit(key, value, expected, resultCode);
}

void CCommonAlgorithmManager::UseRepositoryDataSetCollection(const std::string& utilityId, bool status,
                                                             const std::string& description) {
    IGlobalRepository& r = *m_globalRepository;
    const std::string key = UtilityTestId().name + "DataSetCollection";
    RefPtr<IDataSet> ds = RefPtr<IDataSet>::MakeNew();
    RefPtr<CDataSetCollection> collection;
    if (r.HasKey(key)) {
        r.GetItem(key, collection);
    }
    if (!collection) {
        collection = RefPtr<CDataSetCollection>::MakeNew();
        r.SetContainerItem(key, collection, 1);
    }
    ds->SetParameter(kUtilityIdKey, utilityId);
    SetResultAndLimits_bool(*ds, g_utilityStatusKey, status, true, IDataSet::kKeepResultCode);
    ds->SetResult(kUtilityStatusDescKey, description);
    collection->Add(ds);
}

void ParseNumberList(const std::string& text, std::vector<std::string>& items, bool clearFirst) {
    if (clearFirst) items.clear();
    const char separator = text.find(';') != std::string::npos ? ';' : ',';
    std::string word;
    for (const std::string& item : SplitString(text, separator)) {
        std::istringstream in(item);
        std::string next;
        if (in >> next) word = next;
        items.push_back(word);
    }
}

// ---- DLF logging ----

std::string CCommonAlgorithmManager::ComposeDlfLogPath(const std::string& marker, int hour, int minute, int second) {
    char stamp[16];
    std::snprintf(stamp, sizeof stamp, "%02dh%02dm%02ds", hour % 100, minute % 100, second % 100);
    return std::string("C:\\Zentrova\\KIVRA\\Temp\\") + "DLFLog_" + "_" + marker + "_" + stamp + ".dlf";
}

namespace {
uint16_t LogCodeOf(const std::string& item) {
    return static_cast<uint16_t>(std::strtol(item.c_str(), nullptr, 0) & 0xFFFF);
}
}  // namespace

void CCommonAlgorithmManager::StartDlfLogging() {
    if (m_enableDlfLogging == 0) return;
    phone_seam::IPhoneServices& phone = phone_seam::GetPhoneServices();
    phone_seam::PhoneHandle handle = phone.GetPhoneHandle(0xFFFF, 30000, -1);
    try {
        std::vector<std::string> items;
        ParseNumberList(m_dlfLogPackets, items, true);
        for (const std::string& item : items) {
            const uint16_t code = LogCodeOf(item);
            phone.AddExtendedLogCode(handle, static_cast<uint8_t>(code >> 12), code);
        }
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        const std::string path = ComposeDlfLogPath(m_dlfFileNameMarker, local.tm_hour, local.tm_min, local.tm_sec);
        phone.SetPhoneLoggingState(handle, true);
        phone.EventReportControl(handle, true);
        if (!phone.StartDLF_Logging(handle, path, true))
            throw CApplicationException("GENERAL_EXCEPTION", "File Could Not be Created", "", -1, "");
    } catch (CApplicationException& e) {
        // The DLF log never fails the node, but the operator learns why it is missing.
        GetUIManager()->WriteError(e.FormatReportText(), true);
    }
}

void CCommonAlgorithmManager::StopDlfLogging() {
    if (m_enableDlfLogging == 0) return;
    phone_seam::IPhoneServices& phone = phone_seam::GetPhoneServices();
    phone_seam::PhoneHandle handle = phone.GetPhoneHandle(0xFFFF, 30000, -1);
    try {
        std::vector<std::string> items;
        ParseNumberList(m_dlfLogPackets, items, true);
        phone.StopDLF_Logging(handle);
        phone.SetPhoneLoggingState(handle, false);
        phone.EventReportControl(handle, false);
        phone.SetEntireEventMaskState(handle, false);
        for (const std::string& item : items)
            phone.ClearAllLogCodes(handle, static_cast<uint8_t>((LogCodeOf(item) >> 12) & 0xF));
    } catch (CApplicationException& e) {
        GetUIManager()->WriteError(e.FormatReportText(), true);
    }
}
