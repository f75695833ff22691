#pragma once
// The suite interface behind every front end: it owns the test database, the
// event slot through which the message streams reach the current listener,
// and the store of result-log texts.

#include <cstdint>
#include <list>
#include <memory>
#include <string>

#include "core/TestDatabase.h"

// Listener of the five message streams: 1 debug, 2 log, 3 error, 4 TPL, 5 HTML.
class SuiteSystemEventCallbackBase {
public:
    virtual void OnSuiteMessage(int32_t& kind, const std::string& text) = 0;
    virtual ~SuiteSystemEventCallbackBase() = default;
};

// One cell holding the current listener (not owned) or nothing.
class SuiteEventSlot {
public:
    void Set(SuiteSystemEventCallbackBase* callback) { callback_ = callback; }
    SuiteSystemEventCallbackBase* Get() const { return callback_; }
    // Hands the message to the listener when there is one.
    void Dispatch(int32_t kind, const std::string& text);

private:
    SuiteSystemEventCallbackBase* callback_ = nullptr;
};

// Binds the five process-wide stream callbacks to forwarders into the slot.
void BindSuiteMessageCallbacks(SuiteEventSlot& slot);

class StiInterface {
public:
    virtual ~StiInterface() = default;
    virtual std::list<std::string>& GetTextList() = 0;
    virtual TestLogStore& GetLogStore() = 0;
    virtual void* GetPlaceholder() = 0;
    virtual SuiteEventSlot& GetEventSlot() = 0;
    virtual TestDatabase& GetTestDatabase() = 0;
};

class StiInterfaceImpl : public StiInterface {
public:
    // Binds the stream and log callbacks to this instance and switches the
    // process to the stream data logger (version 1).
    StiInterfaceImpl();
    // Unbinds the callbacks that are still this instance's and announces the
    // suite shutdown ("SHUTDOWN").
    ~StiInterfaceImpl() override;
    StiInterfaceImpl(const StiInterfaceImpl&) = delete;
    StiInterfaceImpl& operator=(const StiInterfaceImpl&) = delete;

    std::list<std::string>& GetTextList() override { return *textList_; }
    TestLogStore& GetLogStore() override { return *logStore_; }
    void* GetPlaceholder() override { return placeholder_.get(); }
    SuiteEventSlot& GetEventSlot() override { return *eventSlot_; }
    TestDatabase& GetTestDatabase() override { return *database_; }

private:
    struct Placeholder {};

    std::unique_ptr<TestDatabase> database_;
    std::unique_ptr<SuiteEventSlot> eventSlot_;
    std::unique_ptr<TestLogStore> logStore_;
    std::unique_ptr<Placeholder> placeholder_;
    std::unique_ptr<std::list<std::string>> textList_;
};
