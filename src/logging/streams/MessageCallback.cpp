#include "logging/streams/MessageCallback.h"

#include <atomic>

void MessageCallback::Bind(void* context, Function function) {
    std::lock_guard<std::mutex> lock(mutex_);
    context_ = context;
    function_ = function;
}

void MessageCallback::Invoke(const std::string& message) const {
    void* context;
    Function function;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        context = context_;
        function = function_;
    }
    // Called outside the lock so that the function may rebind or invoke slots.
    if (function) function(context, message);
}

bool MessageCallback::IsBound() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return function_ != nullptr;
}

constinit MessageCallback LogStreamHook;
constinit MessageCallback DebugStreamHook;
constinit MessageCallback ErrorStreamHook;
constinit MessageCallback TplStreamHook;
constinit MessageCallback HtmlStreamHook;
constinit MessageCallback TestLogHook;
constinit MessageCallback CompleteLogHook;
constinit MessageCallback ShutdownHook;

namespace {
std::atomic<int> g_dataLoggerVersion{0};
}

int GetDataLoggerVersion() { return g_dataLoggerVersion.load(); }
void SetDataLoggerVersion(int version) { g_dataLoggerVersion.store(version); }
