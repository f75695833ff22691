#pragma once
// Shared fixtures of the node-base tests: a private installation root, the
// captured message streams, the sequence-window lines of the time profiler
// and test-only phone services.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "core/nodebase/PhoneSeams.h"
#include "support/StreamCapture.h"

namespace nodebase_test {

// Texts written to the message streams while the capture lives.
using StreamCapture = test_support::StreamCapture;

// Context names the time profiler opened (category "algorithm" only), in order.
std::vector<std::string> TakeProfilerContexts();

// Phone services that open pretend phones and record what the node asks.
class RecordingPhoneServices : public phone_seam::IPhoneServices {
public:
    RecordingPhoneServices();
    ~RecordingPhoneServices() override;

    phone_seam::PhoneHandle GetPhoneHandle(uint16_t port, int32_t timeoutMs, int32_t extra) override;
    bool AddExtendedLogCode(phone_seam::PhoneHandle handle, uint8_t equipmentId, uint16_t logCode) override;
    void ClearAllLogCodes(phone_seam::PhoneHandle handle, uint8_t equipmentId) override;
    void SetPhoneLoggingState(phone_seam::PhoneHandle handle, bool on) override;
    void EventReportControl(phone_seam::PhoneHandle handle, bool on) override;
    void SetEntireEventMaskState(phone_seam::PhoneHandle handle, bool on) override;
    bool StartDLF_Logging(phone_seam::PhoneHandle handle, const std::string& path, bool alwaysUsePcTime) override;
    void StopDLF_Logging(phone_seam::PhoneHandle handle) override;
    void SetLibraryTargetType(uint8_t type) override;

    static phone_seam::PhoneHandle HandleOf(uint16_t port);

    std::vector<std::string> calls;
    std::vector<uint16_t> openedPorts;
    std::vector<int> targetTypes;
    bool dlfFileCreated = true;
    bool failHandles = false;
};

}  // namespace nodebase_test
