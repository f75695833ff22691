#pragma once
// Asynchronous dispatch of what phones send on their own (debug messages,
// log packets, diag events) and of library text-log lines to listeners of
// the test code. One process-wide dispatcher; each phone connection hands
// it every received packet through TRUX_AsyncPacketCallback and every text
// line through TRUX_AsyncTextLogCallback. Listeners register for one phone
// handle or for every phone (TRUX_AllPhones()).
//
// Lock order: the dispatcher's lock before a listener's. Dispatching runs
// the listeners' filters and collectors on the caller's thread under the
// dispatcher's lock.
#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <utility>

#include "phonelib/diag/DlixTypes.h"

class CTRUX_Async_Listener;

// The handle that stands for every phone (0xFFFFFFFF).
DLIX_HANDLE TRUX_AllPhones();

class CTRUX_Async_Dispatcher {
public:
    enum Kind : uint8_t { kPacketListener = 0, kTextLogListener = 1 };

    CTRUX_Async_Dispatcher();
    virtual ~CTRUX_Async_Dispatcher();
    CTRUX_Async_Dispatcher(const CTRUX_Async_Dispatcher&) = delete;
    CTRUX_Async_Dispatcher& operator=(const CTRUX_Async_Dispatcher&) = delete;

    // The process-wide dispatcher, made on the first call.
    static CTRUX_Async_Dispatcher* Instance();

    virtual void RemoveListener(DLIX_HANDLE handle, CTRUX_Async_Listener* listener);
    virtual void AddListener(DLIX_HANDLE handle, CTRUX_Async_Listener* listener);
    virtual void DispatchPacket(uint32_t size, const uint8_t* packet, DLIX_HANDLE handle);
    virtual void DispatchTextLog(uint32_t size, const uint8_t* record, DLIX_HANDLE handle);
    virtual void AddTextLogListener(DLIX_HANDLE handle, CTRUX_Async_Listener* listener);
    // From now on every operation above returns at once.
    virtual void Close();

    bool IsClosing() const { return m_closing.load() != 0; }
    // The kind of a registration, or -1 when there is none.
    int RegistrationKind(DLIX_HANDLE handle, CTRUX_Async_Listener* listener);
    size_t RegistrationCount();

private:
    using Key = std::pair<uintptr_t, CTRUX_Async_Listener*>;
    void Register(DLIX_HANDLE handle, CTRUX_Async_Listener* listener, uint8_t kind);
    void Dispatch(uint32_t size, const uint8_t* item, DLIX_HANDLE handle, uint8_t kind);

    std::map<Key, uint8_t> m_registrations;
    std::recursive_mutex m_lock;
    std::atomic<uint8_t> m_closing{0};
};

// Library callbacks (the user value is the phone handle): hand the item to
// the process-wide dispatcher once it exists, else drop it.
void TRUX_AsyncPacketCallback(uint32_t size, const uint8_t* packet, void* handle);
void TRUX_AsyncTextLogCallback(uint32_t size, const uint8_t* record, void* handle);

// Sets the closing flag of every live listener and dispatcher (library
// shut-down): no item reaches test code afterwards.
void TRUX_CloseAllAsyncObjects();
