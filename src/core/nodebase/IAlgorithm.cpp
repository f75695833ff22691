#include "core/nodebase/IAlgorithm.h"

#include <tuple>

#include "base/CApplicationException.h"
#include "keys/CallbackKeys.h"
#include "logging/CTimeProfiler.h"
#include "logging/streams/CUIManagerV1_0.h"
#include "platform/Clock.h"

bool CTestIDLess::operator()(const CTestID& a, const CTestID& b) const {
    return std::tie(a.testId, a.name, a.label, a.extra) < std::tie(b.testId, b.name, b.label, b.extra);
}

namespace final_log_seam {
std::list<Entry>& FinalLogDataSets() {
    static std::list<Entry> list;
    return list;
}
void AppendDataSetForFinalLog(const ParamKey& key, RefPtr<IDataSet> dataSet) {
    if (dataSet.IsNull()) return;
    FinalLogDataSets().push_back(Entry{key, RefPtr<IDataSet>(dataSet->Clone())});
}
}  // namespace final_log_seam

namespace {

[[noreturn]] void RaiseNotImplemented(const char* message, int line) {
    throw CApplicationException("GENERAL_EXCEPTION", message, __FILE__, line, "");
}

// The first data set of the list's first collection; null when there is none.
RefPtr<IDataSet> FirstDataSet(CDataSetCollectionList& dscl) {
    if (dscl.IsEmpty()) return RefPtr<IDataSet>();
    RefPtr<CDataSetCollection> first = dscl.First();
    if (first.IsNull() || first->IsEmpty()) return RefPtr<IDataSet>();
    return first->First();
}

std::string CallbackText(const std::string& name, int32_t event, int32_t priority) {
    return "(Listener = " + name + ", Event = " + GetCallBackEventName(event) +
           ", Priority = " + std::to_string(priority) + ")";
}

}  // namespace

IAlgorithm::IAlgorithm() = default;

IAlgorithm::~IAlgorithm() {
    if (CCallBackManager* manager = PeekCallBackManager()) manager->RemoveListener(this);
}

void IAlgorithm::init(TestCollectionListMap&) {
    RaiseNotImplemented("init( map<CTestID, CDataSetCollectionList>& dscl_map ) FUNCION NOT IMPLEMENTED", __LINE__);
}

void IAlgorithm::init(CDataSetCollectionList& dscl) {
    RefPtr<IDataSet> ds = FirstDataSet(dscl);
    if (ds) init(ds);
}

void IAlgorithm::run(TestCollectionListMap&) {
    RaiseNotImplemented("run( map<CTestID, CDataSetCollectionList>& dscl_map ) FUNCION NOT IMPLEMENTED", __LINE__);
}

void IAlgorithm::run(CDataSetCollectionList& dscl) {
    RefPtr<IDataSet> ds = FirstDataSet(dscl);
    if (ds) run(ds);
}

void IAlgorithm::run(RefPtr<CDataSetCollection>) {
    throw CApplicationException("GENERAL_METHOD_NOT_IMPLEMENTED", "method not imlemented", "", -1, "");
}

void IAlgorithm::exit(CDataSetCollectionList& dscl) {
    RefPtr<IDataSet> ds = FirstDataSet(dscl);
    if (ds) exit(ds);
}

void IAlgorithm::exit(TestCollectionListMap&) {
    RaiseNotImplemented("exit( map<CTestID, CDataSetCollectionList>& dscl_map ) FUNCION NOT IMPLEMENTED", __LINE__);
}

void IAlgorithm::PreRun(CDataSetCollectionList& dscl) {
    RefPtr<IDataSet> ds = FirstDataSet(dscl);
    if (ds) PreRun(ds);
}

void IAlgorithm::PreRun(RefPtr<IDataSet>) {}
void IAlgorithm::PostRun(RefPtr<IDataSet>) {}

void IAlgorithm::SubscribeAndRegister(int32_t event, int32_t priority) {
    Subscribe(event, priority);
    Register();
}

void IAlgorithm::ConfigureCallBackFromDataSet(RefPtr<IDataSet> dataSet, const std::string& name) {
    if (dataSet.IsNull())
        throw CApplicationException("GENERAL_EXCEPTION", "INVALID INPUT DATASET FOR ALGORITHM CALLBACK", "", -1, "");
    bool registerCallback = false;
    dataSet->GetParameter(CallbackKeys::kRegisterCallback, registerCallback);
    if (!registerCallback) return;
    int32_t event = 0;
    int32_t priority = 0;
    bool keepPrevious = false;
    dataSet->GetParameter(CallbackKeys::kCallbackEvent, event);
    dataSet->GetParameter(CallbackKeys::kCallbackPriority, priority);
    dataSet->GetParameter(CallbackKeys::kCallbackKeepPreviousInstances, keepPrevious);
    if (event == kCallbackAllEvents) {
        RemoveCallBackInstance(kCallbackAllEvents, kCallbackAllPriorities);
        return;
    }
    ThrowOnInvalidCSMNotificationEnum(event);
    ThrowOnInvalidPriority(priority);
    SetName(name);
    SubscribeAndRegister(event, priority);
    CUIManagerV1_0* ui = GetUIManager();
    ui->WriteDebug("===Enabling Callback Instance: " + CallbackText(name, event, priority), true);
    std::list<RefPtr<IDataSet>>& instances = m_callBackInstances[{event, priority}];
    if (!keepPrevious && !instances.empty()) {
        const size_t n = instances.size();
        instances.clear();
        ui->WriteDebug("======Num = " + std::to_string(n) + " previous callback instances cleared.", true);
    }
    instances.push_back(dataSet);
}

void IAlgorithm::Notify(int32_t event, int32_t priority) {
    ThrowOnInvalidCSMNotificationEnum(event);
    ThrowOnInvalidPriority(priority);
    auto found = m_callBackInstances.find({event, priority});
    if (found == m_callBackInstances.end()) return;
    CUIManagerV1_0* ui = GetUIManager();
    const std::string name = GetName();
    ui->WriteDebug("===Callback Event Received: " + CallbackText(name, event, priority), true);
    // The list may change while the stored data sets run (a re-run that
    // configures its callback again): run a copy of it.
    const std::list<RefPtr<IDataSet>> stored = found->second;
    const size_t n = stored.size();
    size_t i = 0;
    for (const RefPtr<IDataSet>& original : stored) {
        ++i;
        ui->WriteDebug("======Runing history " + std::to_string(i) + " of " + std::to_string(n), true);
        RefPtr<IDataSet> copy(original->Clone());
        copy->ClearRunTimer();
        copy->MarkStartTime();
        copy->SetParameter(CallbackKeys::kIsInCallBack, true);
        run(copy);
        copy->MarkEndTime();
        final_log_seam::AppendDataSetForFinalLog(ParamKey("CallBack:" + name), copy);
    }
    ui->WriteDebug("===Callback Event Handled===", true);
}

void IAlgorithm::RemoveCallBackInstance(int32_t event, int32_t priority) {
    if (GetSubscriptionCount() == 0) return;
    Unsubscribe(event, priority);
    for (const auto& pair : ExpandRequest(event, priority)) {
        auto found = m_callBackInstances.find(pair);
        if (found == m_callBackInstances.end()) continue;
        m_callBackInstances.erase(found);
        GetUIManager()->WriteDebug(
            "===Removing Callback Instance: " + CallbackText(GetName(), pair.first, pair.second), true);
    }
    if (GetSubscriptionCount() == 0) Unregister();
}

void IAlgorithm::TrackedSleep(uint32_t milliseconds) {
    CTimeProfiler::CTimestamp stamp("TrackedSleep", PROFILE_ALG);
    CTimeProfiler& profiler = GetTimeProfiler();
    profiler.Start(stamp);
    if (milliseconds != 0) {
        platform::SleepMs(milliseconds);
        GetUIManager()->ThrowIfStopped();
    }
    profiler.Stop(stamp);
}

size_t IAlgorithm::GetCallBackInstanceCount(int32_t event, int32_t priority) const {
    auto found = m_callBackInstances.find({event, priority});
    return found == m_callBackInstances.end() ? 0 : found->second.size();
}
