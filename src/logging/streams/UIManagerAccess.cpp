#include <atomic>
#include <memory>
#include <mutex>

#include "base/CApplicationException.h"
#include "base/ServiceHooks.h"
#include "logging/streams/CUIManagerV1_0.h"
#include "logging/streams/StreamLineWriters.h"
#include "platform/OperatorPrompt.h"
#include "repository/IGlobalRepository.h"

namespace {

// The lower layers' error and debug lines reach the message streams.
void WriteErrorLineToStreams(const std::string& text) { GetUIManager()->WriteError(text, true); }
void WriteDebugLineToStreams(const std::string& text) { GetUIManager()->WriteDebug(text, true); }

}  // namespace

bool InstallStreamLineWriters() {
    core_services::InstallErrorLineWriter(&WriteErrorLineToStreams);
    core_services::InstallDebugLineWriter(&WriteDebugLineToStreams);
    return true;
}

std::string& UIManagerVersionSetting() {
    static std::string version = "1.0";
    return version;
}

CUIManagerV1_0* GetUIManager() {
    static std::atomic<CUIManagerV1_0*> instance{nullptr};
    static std::unique_ptr<CUIManagerV1_0> owner;
    static std::mutex mutex;
    if (CUIManagerV1_0* manager = instance.load(std::memory_order_acquire)) return manager;
    // The manager reads its settings from the repository, and the
    // repository's first load hands its queued messages to this function.
    // Load the repository before taking the lock, so that nested call makes
    // the one manager and the messages stay in it.
    GetGlobalRepository();
    std::lock_guard<std::mutex> lock(mutex);
    if (CUIManagerV1_0* manager = instance.load(std::memory_order_acquire)) return manager;
    const std::string& version = UIManagerVersionSetting();
    if (version != "1.0")
        throw CApplicationException("GENERAL_EXCEPTION", "Unknown UI Manager version requested, version: " + version,
                                    "", -1, "");
    owner = std::make_unique<CUIManagerV1_0>();
    instance.store(owner.get(), std::memory_order_release);
    // Operator prompts that nobody answers go to the error stream.
    platform::SetOperatorNoticeSink([](const std::string& text) { GetUIManager()->WriteError(text, true); });
    return owner.get();
}
