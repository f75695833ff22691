#include "logging/streams/CUIManagerV1_0.h"
#include "NodeTestSupport.h"

#include "support/StreamsStationConfig.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "base/CApplicationException.h"
#include "logging/CTimeProfiler.h"
#include "logging/streams/MessageCallback.h"
#include "repository/IGlobalRepository.h"

namespace nodebase_test {

namespace {

std::mutex g_contextsMutex;
std::vector<std::string> g_contexts;

// Every test process works below its own installation root, and the time
// profiler shows its algorithm contexts in the sequence window, which the
// tests read back.
class NodeBaseEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        char pattern[] = "/tmp/rfcal-nodebase-XXXXXX";
        const char* dir = mkdtemp(pattern);
        ASSERT_NE(dir, nullptr);
        root_ = dir;
        // A station configuration where the default one looks for it, with
        // the streams' output switched on and the time profiler's algorithm
        // contexts shown in the sequence window; loading it builds the streams.
        test_support::WriteStreamsStationConfig(root_);
        setenv("RFCAL_ROOT", root_.c_str(), 1);
        IGlobalRepository* repository = GetGlobalRepository();
        GetUIManager();
        repository->SetInt("SequenceWindowBitMask", 4, 3);
        GetTimeProfiler().SetSequenceWindowSink(
            [](const SYSTEMTIME&, const std::string& context, const std::string&) {
                std::lock_guard<std::mutex> lock(g_contextsMutex);
                g_contexts.push_back(context);
            });
    }
    void TearDown() override {
        std::error_code ec;
        if (!root_.empty()) std::filesystem::remove_all(root_, ec);
    }

private:
    std::string root_;
};

[[maybe_unused]] ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new NodeBaseEnvironment());

}  // namespace

std::vector<std::string> TakeProfilerContexts() {
    std::lock_guard<std::mutex> lock(g_contextsMutex);
    std::vector<std::string> out;
    out.swap(g_contexts);
    return out;
}

// ---- phone services ----

RecordingPhoneServices::RecordingPhoneServices() { phone_seam::SetPhoneServices(this); }
RecordingPhoneServices::~RecordingPhoneServices() { phone_seam::SetPhoneServices(nullptr); }

phone_seam::PhoneHandle RecordingPhoneServices::HandleOf(uint16_t port) {
    return reinterpret_cast<phone_seam::PhoneHandle>(static_cast<uintptr_t>(port) + 0x1000);
}

phone_seam::PhoneHandle RecordingPhoneServices::GetPhoneHandle(uint16_t port, int32_t timeoutMs, int32_t extra) {
    calls.push_back("GetPhoneHandle " + std::to_string(port) + " " + std::to_string(timeoutMs) + " " +
                    std::to_string(extra));
    if (failHandles)
        throw CApplicationException("GENERAL_EXCEPTION", "no phone on port " + std::to_string(port), "", -1, "");
    openedPorts.push_back(port);
    return HandleOf(port);
}

bool RecordingPhoneServices::AddExtendedLogCode(phone_seam::PhoneHandle, uint8_t equipmentId, uint16_t logCode) {
    char text[64];
    snprintf(text, sizeof text, "AddExtendedLogCode %u 0x%04X", equipmentId, logCode);
    calls.push_back(text);
    return true;
}

void RecordingPhoneServices::ClearAllLogCodes(phone_seam::PhoneHandle, uint8_t equipmentId) {
    calls.push_back("ClearAllLogCodes " + std::to_string(equipmentId));
}

void RecordingPhoneServices::SetPhoneLoggingState(phone_seam::PhoneHandle, bool on) {
    calls.push_back(std::string("SetPhoneLoggingState ") + (on ? "on" : "off"));
}

void RecordingPhoneServices::EventReportControl(phone_seam::PhoneHandle, bool on) {
    calls.push_back(std::string("EventReportControl ") + (on ? "on" : "off"));
}

void RecordingPhoneServices::SetEntireEventMaskState(phone_seam::PhoneHandle, bool on) {
    calls.push_back(std::string("SetEntireEventMaskState ") + (on ? "on" : "off"));
}

bool RecordingPhoneServices::StartDLF_Logging(phone_seam::PhoneHandle, const std::string& path, bool alwaysUsePcTime) {
    calls.push_back("StartDLF_Logging " + path + (alwaysUsePcTime ? " pc" : " phone"));
    return dlfFileCreated;
}

void RecordingPhoneServices::StopDLF_Logging(phone_seam::PhoneHandle) { calls.push_back("StopDLF_Logging"); }

void RecordingPhoneServices::SetLibraryTargetType(uint8_t type) { targetTypes.push_back(type); }

}  // namespace nodebase_test
