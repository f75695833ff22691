#include "core/StiInterface.h"

#include "logging/streams/MessageCallback.h"

namespace {

// The instance whose log store and event slot the process-wide callbacks
// currently serve.
StiInterfaceImpl* g_callbackOwner = nullptr;

template <int32_t Kind>
void ForwardToSlot(void* context, const std::string& text) {
    static_cast<SuiteEventSlot*>(context)->Dispatch(Kind, text);
}

void ForwardTestLog(void* context, const std::string& text) { static_cast<TestLogStore*>(context)->OnTestLog(text); }
void ForwardCompleteLog(void* context, const std::string& text) {
    static_cast<TestLogStore*>(context)->OnCompleteLog(text);
}

}  // namespace

void SuiteEventSlot::Dispatch(int32_t kind, const std::string& text) {
    if (callback_) callback_->OnSuiteMessage(kind, text);
}

void BindSuiteMessageCallbacks(SuiteEventSlot& slot) {
    DebugStreamHook.Bind(&slot, &ForwardToSlot<1>);
    LogStreamHook.Bind(&slot, &ForwardToSlot<2>);
    ErrorStreamHook.Bind(&slot, &ForwardToSlot<3>);
    TplStreamHook.Bind(&slot, &ForwardToSlot<4>);
    HtmlStreamHook.Bind(&slot, &ForwardToSlot<5>);
}

StiInterfaceImpl::StiInterfaceImpl() {
    database_ = std::make_unique<TestDatabase>();
    eventSlot_ = std::make_unique<SuiteEventSlot>();
    BindSuiteMessageCallbacks(*eventSlot_);
    logStore_ = std::make_unique<TestLogStore>(*database_);
    TestLogHook.Bind(logStore_.get(), &ForwardTestLog);
    CompleteLogHook.Bind(logStore_.get(), &ForwardCompleteLog);
    SetDataLoggerVersion(1);
    placeholder_ = std::make_unique<Placeholder>();
    textList_ = std::make_unique<std::list<std::string>>();
    g_callbackOwner = this;
}

StiInterfaceImpl::~StiInterfaceImpl() {
    textList_.reset();
    placeholder_.reset();
    if (g_callbackOwner == this) {
        // Nothing may reach the freed store or slot afterwards.
        TestLogHook.Bind(nullptr, nullptr);
        CompleteLogHook.Bind(nullptr, nullptr);
        DebugStreamHook.Bind(nullptr, nullptr);
        LogStreamHook.Bind(nullptr, nullptr);
        ErrorStreamHook.Bind(nullptr, nullptr);
        TplStreamHook.Bind(nullptr, nullptr);
        HtmlStreamHook.Bind(nullptr, nullptr);
        g_callbackOwner = nullptr;
    }
    logStore_.reset();
    ShutdownHook.Invoke("SHUTDOWN");
    eventSlot_.reset();
    database_.reset();
}
