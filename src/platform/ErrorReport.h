#pragma once
// Errors that lower layers cannot hand back to a caller (a station setting
// that is refused at start-up, a COM port whose device cannot be opened):
// one line each, to standard error unless a front end or a test installs a
// sink of its own.
#include <functional>
#include <string>

namespace platform {

using ErrorSink = std::function<void(const std::string& text)>;

// Replaces the sink (an empty one restores standard error); returns the
// previous one.
ErrorSink SetErrorSink(ErrorSink sink);

// Hands one message (without line end) to the sink.
void ReportError(const std::string& text);

} // namespace platform
