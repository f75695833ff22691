#pragma once
// Shared pieces of the message-stream tests: a repository of their own, a
// recorder bound to the process-wide message hooks and a temporary
// installation root.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "logging/streams/MessageCallback.h"
#include "repository/IGlobalRepository.h"
#include "support/TempInstallRoot.h"

// A repository of the test's own (typed access of the real implementation,
// no configuration loading).
class TestRepository : public IGlobalRepository {
public:
    void LoadDefaultConfiguration(const std::string&) override {}
    void AddEquipmentConfigItem(const EquipmentConfigTypes::CommonEquipment&) override {}
    void AddStationConfigItem(const GenericConfigItem&) override {}
    void ClearGroup(int32_t) override {}
    void LoadLocalStationConfiguration() override {}
};

// Records every message of the five stream hooks while alive.
class HookRecorder {
public:
    struct Message {
        int kind;  // 1 debug, 2 log, 3 error, 4 TPL, 5 HTML
        std::string text;
    };

    HookRecorder() {
        Bind(LogStreamHook, 2);
        Bind(DebugStreamHook, 1);
        Bind(ErrorStreamHook, 3);
        Bind(TplStreamHook, 4);
        Bind(HtmlStreamHook, 5);
    }
    ~HookRecorder() {
        for (MessageCallback* h : {&LogStreamHook, &DebugStreamHook, &ErrorStreamHook, &TplStreamHook, &HtmlStreamHook})
            h->Bind(nullptr, nullptr);
    }

    std::vector<Message> All() {
        std::lock_guard<std::mutex> lock(mutex_);
        return messages_;
    }
    // Concatenated texts of one kind.
    std::string Text(int kind) {
        std::lock_guard<std::mutex> lock(mutex_);
        std::string s;
        for (const auto& m : messages_)
            if (m.kind == kind) s += m.text;
        return s;
    }
    size_t Count(int kind) {
        std::lock_guard<std::mutex> lock(mutex_);
        size_t n = 0;
        for (const auto& m : messages_) n += m.kind == kind;
        return n;
    }
    void Clear() {
        std::lock_guard<std::mutex> lock(mutex_);
        messages_.clear();
    }
    // Called with every message after it is recorded (on the writer's thread).
    void (*onMessage)(HookRecorder&, int kind, const std::string& text) = nullptr;

private:
    struct Slot {
        HookRecorder* self;
        int kind;
    };
    void Bind(MessageCallback& hook, int kind) {
        slots_.push_back(new Slot{this, kind});
        hook.Bind(slots_.back(), &HookRecorder::Receive);
    }
    static void Receive(void* context, const std::string& text) {
        Slot* slot = static_cast<Slot*>(context);
        {
            std::lock_guard<std::mutex> lock(slot->self->mutex_);
            slot->self->messages_.push_back({slot->kind, text});
        }
        if (slot->self->onMessage) slot->self->onMessage(*slot->self, slot->kind, text);
    }

    std::mutex mutex_;
    std::vector<Message> messages_;
    struct SlotList : std::vector<Slot*> {
        ~SlotList() {
            for (Slot* s : *this) delete s;
        }
    } slots_;
};

// A temporary installation root for the test's lifetime (RFCAL_ROOT).
struct TempInstallRoot : test_support::TempInstallRoot {
    TempInstallRoot() : test_support::TempInstallRoot("rfcal_streams") {}
};

inline std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}
