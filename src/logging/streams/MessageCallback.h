#pragma once
// Bindable message slots through which the message streams, the stream data
// logger and the test-execution notifications reach the automation server
// without depending on it. The server binds a slot to a function of its own
// (with a context pointer); writers invoke the slot with the message text.
// Binding and invoking may happen on different threads.
#include "logging/streams/StreamLineWriters.h"
#include <mutex>
#include <string>

class MessageCallback {
public:
    using Function = void (*)(void* context, const std::string& message);

    constexpr MessageCallback() = default;
    MessageCallback(const MessageCallback&) = delete;
    MessageCallback& operator=(const MessageCallback&) = delete;

    // Stores both, replacing the previous binding; a null function unbinds.
    void Bind(void* context, Function function);
    // Calls the bound function with the stored context and the message;
    // does nothing when no function is bound.
    void Invoke(const std::string& message) const;
    bool IsBound() const;

private:
    mutable std::mutex mutex_;
    void* context_ = nullptr;
    Function function_ = nullptr;
};

// The process-wide slots.
extern MessageCallback LogStreamHook;       // log stream      -> event ReceiveMessageLog   (kind 2)
extern MessageCallback DebugStreamHook;     // debug stream    -> event ReceiveMessageDebug (kind 1)
extern MessageCallback ErrorStreamHook;     // error stream    -> event ReceiveMessageError (kind 3)
extern MessageCallback TplStreamHook;       // TPL stream      -> event ReceiveMessageTPL3  (kind 4)
extern MessageCallback HtmlStreamHook;      // HTML file ready -> event ReceiveMessageHTML  (kind 5)
extern MessageCallback TestLogHook;         // log text of a test node that ended
extern MessageCallback CompleteLogHook;     // the complete log text
extern MessageCallback ShutdownHook;        // "SHUTDOWN" when the server stops

// Kind of data logger the data-logger factory builds: 0 the XML data logger
// (the start value), 1 the stream data logger.
int GetDataLoggerVersion();
void SetDataLoggerVersion(int version);
