#pragma once
// Captures what the log, debug and error streams send to the client while
// the object lives (the streams' client slots are bound to it).
#include <mutex>
#include <string>

#include "logging/streams/MessageCallback.h"

namespace test_support {

class StreamCapture {
public:
    StreamCapture()
    {
        LogStreamHook.Bind(&log_, &StreamCapture::Append);
        DebugStreamHook.Bind(&debug_, &StreamCapture::Append);
        ErrorStreamHook.Bind(&error_, &StreamCapture::Append);
    }
    ~StreamCapture()
    {
        LogStreamHook.Bind(nullptr, nullptr);
        DebugStreamHook.Bind(nullptr, nullptr);
        ErrorStreamHook.Bind(nullptr, nullptr);
    }
    StreamCapture(const StreamCapture&) = delete;
    StreamCapture& operator=(const StreamCapture&) = delete;

    std::string Log() const { return log_.Text(); }
    std::string Debug() const { return debug_.Text(); }
    std::string Error() const { return error_.Text(); }
    void Clear()
    {
        log_.Clear();
        debug_.Clear();
        error_.Clear();
    }

private:
    struct Buffer {
        mutable std::mutex mutex;
        std::string text;
        std::string Text() const
        {
            std::lock_guard<std::mutex> lock(mutex);
            return text;
        }
        void Clear()
        {
            std::lock_guard<std::mutex> lock(mutex);
            text.clear();
        }
    };
    static void Append(void* context, const std::string& message)
    {
        auto* buffer = static_cast<Buffer*>(context);
        std::lock_guard<std::mutex> lock(buffer->mutex);
        buffer->text += message;
    }
    Buffer log_, debug_, error_;
};

} // namespace test_support
