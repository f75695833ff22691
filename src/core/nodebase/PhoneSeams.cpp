// STAND-IN implementations; see PhoneSeams.h.
#include "core/nodebase/PhoneSeams.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "core/CApplicationException.h"
#include "phonelib/diag/DlixApi.h"
#include "platform/PathMap.h"

namespace phone_seam {

bool CTRUX_Async_MessageFilter::Accepts(const std::string& messageText) const {
    for (const std::string& id : ids_)
        if (messageText.find(id) != std::string::npos) return true;
    return false;
}

CTRUX_Async_MessageCollector::CTRUX_Async_MessageCollector(const CTRUX_Async_MessageCollector& other) {
    std::lock_guard<std::mutex> lock(other.mutex_);
    filter_ = other.filter_;
    messages_ = other.messages_;
}

void CTRUX_Async_MessageCollector::SetFilter(const CTRUX_Async_MessageFilter& filter) {
    std::lock_guard<std::mutex> lock(mutex_);
    filter_ = filter;
}

int32_t CTRUX_Async_MessageCollector::GetCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<int32_t>(messages_.size());
}

void CTRUX_Async_MessageCollector::CopyMessages(std::vector<CTRUX_Async_Message>& out) const {
    std::lock_guard<std::mutex> lock(mutex_);
    out = messages_;
}

void CTRUX_Async_MessageCollector::OnMessage(const CTRUX_Async_Message& message) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (filter_.Accepts(message.text)) messages_.push_back(message);
}

CTRUX_Async_Dispatcher& CTRUX_Async_Dispatcher::Instance() {
    static CTRUX_Async_Dispatcher dispatcher;
    return dispatcher;
}

void CTRUX_Async_Dispatcher::Register(PhoneHandle handle, CTRUX_Async_MessageCollector* listener) {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto pair = std::make_pair(handle, listener);
    if (std::find(listeners_.begin(), listeners_.end(), pair) == listeners_.end()) listeners_.push_back(pair);
}

void CTRUX_Async_Dispatcher::Unregister(PhoneHandle handle, CTRUX_Async_MessageCollector* listener) {
    std::lock_guard<std::mutex> lock(mutex_);
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), std::make_pair(handle, listener)),
                     listeners_.end());
}

bool CTRUX_Async_Dispatcher::IsRegistered(PhoneHandle handle, CTRUX_Async_MessageCollector* listener) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return std::find(listeners_.begin(), listeners_.end(), std::make_pair(handle, listener)) != listeners_.end();
}

void CTRUX_Async_Dispatcher::DispatchDebugMessage(PhoneHandle handle, const std::string& text) {
    std::lock_guard<std::mutex> lock(mutex_);
    CTRUX_Async_Message message;
    message.text = text;
    for (const auto& pair : listeners_)
        if (pair.first == handle) pair.second->OnMessage(message);
}

namespace {
uint32_t g_activePhoneIndex = 0;
int32_t g_multiPhoneAccessMethod = 0;
}  // namespace

uint32_t SUITE_PhoneHandleManager::GetActivePhoneIndex() { return g_activePhoneIndex; }
int32_t SUITE_PhoneHandleManager::GetMultiPhoneAccessMethod() { return g_multiPhoneAccessMethod; }
void SUITE_PhoneHandleManager::SetActivePhoneIndex(uint32_t index) { g_activePhoneIndex = index; }
void SUITE_PhoneHandleManager::SetMultiPhoneAccessMethod(int32_t method) { g_multiPhoneAccessMethod = method; }
ActivePhoneMap& SUITE_PhoneHandleManager::ActivePhones() {
    static ActivePhoneMap phones;
    return phones;
}

// ---- default services ----

PhoneHandle IPhoneServices::GetPhoneHandle(uint16_t port, int32_t, int32_t) {
    throw CApplicationException("GENERAL_EXCEPTION",
                                "No phone access layer: cannot open the phone on port " + std::to_string(port), "",
                                -1, "");
}

bool IPhoneServices::AddExtendedLogCode(PhoneHandle handle, uint8_t equipmentId, uint16_t logCode) {
    return DLIX_DIAG_AddExtendedLogCode(handle, equipmentId, logCode) != 0;
}
void IPhoneServices::ClearAllLogCodes(PhoneHandle handle, uint8_t equipmentId) {
    DLIX_DIAG_ClearAllLogCodes(handle, equipmentId);
}
void IPhoneServices::SetPhoneLoggingState(PhoneHandle handle, bool on) {
    DLIX_DIAG_SetPhoneLoggingState(handle, on ? 1 : 0);
}
void IPhoneServices::EventReportControl(PhoneHandle handle, bool on) {
    DLIX_DIAG_EventReportControl(handle, on ? 1 : 0);
}
void IPhoneServices::SetEntireEventMaskState(PhoneHandle handle, bool on) {
    DLIX_DIAG_SetEntireEventMaskState(handle, on ? 1 : 0);
}

bool IPhoneServices::StartDLF_Logging(PhoneHandle handle, const std::string& path, bool alwaysUsePcTime) {
    // The node composes a Windows-style path; the file lives below its mapped folder.
    const std::filesystem::path file = platform::MapPath(path);
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    return DLIX_StartDLF_Logging(handle, file.string().c_str(), alwaysUsePcTime ? 1 : 0) != 0;
}

void IPhoneServices::StopDLF_Logging(PhoneHandle handle) { DLIX_StopDLF_Logging(handle); }
// Sets the runtime extended message mask (command 125, sub-command 4) of one
// subsystem id, given as first and last id of the range; the phone has one
// second to answer.
bool IPhoneServices::SetExtendedMessageMask(PhoneHandle handle, uint16_t mask, uint16_t subsystemId) {
    const uint8_t lo = static_cast<uint8_t>(subsystemId & 0xFF), hi = static_cast<uint8_t>(subsystemId >> 8);
    const uint8_t request[] = {125, 4, lo, hi, lo, hi, 0, 0,
                               static_cast<uint8_t>(mask & 0xFF), static_cast<uint8_t>(mask >> 8), 0, 0};
    uint8_t response[64];
    uint16_t responseSize = sizeof response;
    return DLIX_SendSync(handle, sizeof request, request, &responseSize, response, 1000) != 0;
}
void IPhoneServices::SetLibraryTargetType(uint8_t type) { DLIX_SetTargetType(type); }
void IPhoneServices::CloseAllConnections() {}
void IPhoneServices::RestartAllTextLogs() {}

namespace {
IPhoneServices g_defaultServices;
IPhoneServices* g_services = nullptr;
}  // namespace

IPhoneServices& GetPhoneServices() { return g_services ? *g_services : g_defaultServices; }
void SetPhoneServices(IPhoneServices* services) { g_services = services; }

}  // namespace phone_seam
