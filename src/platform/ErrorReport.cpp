#include "platform/ErrorReport.h"

#include <cstdio>
#include <mutex>
#include <utility>

namespace platform {
namespace detail_ErrorReport {

struct SinkHolder {
    std::mutex lock;
    ErrorSink sink;
};

SinkHolder& Holder()
{
    static SinkHolder* holder = new SinkHolder;  // never destroyed (used during exit)
    return *holder;
}

} // namespace detail_ErrorReport

ErrorSink SetErrorSink(ErrorSink sink)
{
    auto& holder = detail_ErrorReport::Holder();
    std::lock_guard<std::mutex> lock(holder.lock);
    return std::exchange(holder.sink, std::move(sink));
}

void ReportError(const std::string& text)
{
    auto& holder = detail_ErrorReport::Holder();
    ErrorSink sink;
    {
        std::lock_guard<std::mutex> lock(holder.lock);
        sink = holder.sink;
    }
    if (sink) {
        sink(text);
        return;
    }
    std::fprintf(stderr, "%s\n", text.c_str());
    std::fflush(stderr);
}

} // namespace platform
