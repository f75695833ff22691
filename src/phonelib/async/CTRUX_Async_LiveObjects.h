#pragma once
// Process-wide sets of the live asynchronous listeners and dispatchers,
// walked by the library shut-down.
class CTRUX_Async_Listener;
class CTRUX_Async_Dispatcher;

namespace trux_async_live {

void AddListener(CTRUX_Async_Listener* listener);
void RemoveListener(CTRUX_Async_Listener* listener);
void AddDispatcher(CTRUX_Async_Dispatcher* dispatcher);
void RemoveDispatcher(CTRUX_Async_Dispatcher* dispatcher);
// Closes every live listener and dispatcher.
void CloseAll();

} // namespace trux_async_live
