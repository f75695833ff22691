// RF front-end identity and phone information read through the phone
// library, from the station's current phone.
#include <cstring>
#include <sstream>

#include "base/CApplicationException.h"
#include "cleancal/CleanCalServices.h"
#include "cleancal/IRFCalCleanMeasurementManager.h"
#include "managers/testers/ManagerProfile.h"
#include "phonelib/ftm/DlixFtmApi.h"
#include "phonelib/ftm/LegacySweepRecord.h"
#include "platform/Clock.h"

namespace {
namespace detail_MeasurementManagerPhoneInfo {
constexpr uint32_t kMeasMgr = 8;
constexpr const char* kClass = "IRFCalCleanMeasurementManager::";
constexpr int kRffeAttempts = 5;
constexpr int kRffeRetryPauseMs = 1000;

[[noreturn]] void Throw(const std::string& text) {
    throw CApplicationException("GENERAL_EXCEPTION", text, "", -1, "");
}

void* CurrentPhone(const char* method) {
    void* handle = nullptr;
    try {
        handle = cleancal_services::GetCurrentPhoneHandle();
    } catch (...) {
        handle = nullptr;
    }
    if (!handle)
        throw CApplicationException("DEVUD_GENERAL_NO_PHONE_CONNECTED",
                                    std::string(" Please double check the setup!\n") + kClass + method, "", -1, "");
    return handle;
}

uint16_t Word(const uint8_t* p, size_t at) { return static_cast<uint16_t>(p[at] | (p[at + 1] << 8)); }
}  // namespace detail_MeasurementManagerPhoneInfo
}  // namespace

void IRFCalCleanMeasurementManager::UUT_Get_RFFE_Device_Info(uint8_t rfMode, uint8_t device, uint8_t deviceType,
                                                             uint16_t& mfgId, uint16_t& productId,
                                                             uint16_t& revisionId, uint16_t commandVersion) {
    namespace d = detail_MeasurementManagerPhoneInfo;
    const char* name = "UUT_Get_RFFE_Device_Info";
    ManagerProfile profile(name, d::kMeasMgr);
    void* handle = d::CurrentPhone(name);
    const uint8_t request[4] = {rfMode, device, deviceType, 0};
    if (commandVersion == 1) {
        // Error code, instance count, then (manufacturer, product, revision)
        // per instance.
        uint16_t ids[2 + 3 * 16] = {};
        if (!DLIX_FTM_GET_RFFE_DEVICE_IDS(handle, request, ids, 16) || ids[0] != 0)
            d::Throw(std::string("DLIX_FTM_GET_RFFE_DEVICE_IDS API failed.") + d::kClass + name);
        mfgId = ids[2];
        productId = ids[3];
        revisionId = ids[4];
        return;
    }
    uint8_t info[38] = {};
    if (!DLIX_FTM_GET_RFFE_DEVICE_INFO(handle, request, info) || d::Word(info, 6) == 1)
        d::Throw(std::string("DLIX_FTM_GET_RFFE_DEVICE_INFO API failed.") + d::kClass + name);
    mfgId = d::Word(info, 8);
    productId = d::Word(info, 18);
    revisionId = d::Word(info, 28);
}

void IRFCalCleanMeasurementManager::UUT_Get_RFFE_Device_Info_V2(uint8_t rfMode, uint8_t txSignalPath,
                                                                uint8_t txRfmDevice, uint8_t rxSignalPath,
                                                                uint8_t rxRfmDevice, uint8_t deviceType,
                                                                uint16_t& mfgId, uint16_t& productId,
                                                                uint16_t& revisionId, void* phoneHandle) {
    namespace d = detail_MeasurementManagerPhoneInfo;
    const char* name = "UUT_Get_RFFE_Device_Info_V2";
    ManagerProfile profile(name, d::kMeasMgr);
    void* handle = phoneHandle ? phoneHandle : d::CurrentPhone(name);
    const uint8_t request[6] = {rfMode, txSignalPath, txRfmDevice, rxSignalPath, rxRfmDevice, deviceType};
    uint8_t info[38] = {};
    bool ok = false;
    for (int attempt = 0; attempt < d::kRffeAttempts && !ok; ++attempt) {
        ok = DLIX_FTM_GET_RFFE_DEVICE_INFO_V2(handle, request, info) != 0;
        if (!ok) platform::SleepMs(d::kRffeRetryPauseMs);
    }
    if (!ok || d::Word(info, 6) == 1)
        d::Throw(std::string("DLIX_FTM_GET_RFFE_DEVICE_INFO_V2 API failed.") + d::kClass + name);
    mfgId = d::Word(info, 8);
    productId = d::Word(info, 18);
    revisionId = d::Word(info, 28);
}

void IRFCalCleanMeasurementManager::UUT_Get_Static_Info(const uint8_t* request, uint8_t* response, uint16_t query) {
    namespace d = detail_MeasurementManagerPhoneInfo;
    const char* name = "UUT_Get_Static_Info";
    ManagerProfile profile(name, d::kMeasMgr);
    if (query == 0) return;
    void* handle = d::CurrentPhone(name);
    if (!DLIX_FTM_GET_STATIC_INFO(handle, response, request))
        d::Throw(std::string("DLIX_FTM_GET_STATIC_INFO API failed.") + d::kClass + name);
}

bool IRFCalCleanMeasurementManager::UUT_GenerateOpcode(LegacySweepRecord& segment, int32_t cfgRadio, int32_t retune,
                                                       int32_t cfgRx, int32_t measRx) {
    const bool ok = DLIX_FTM_GENERATE_OPCODE(m_phoneHandle, &segment, static_cast<uint8_t>(cfgRadio),
                                             static_cast<uint8_t>(retune), static_cast<uint8_t>(cfgRx),
                                             static_cast<uint8_t>(measRx), 0) != 0;
    if (!ok) {
        m_message.str("");
        m_message << "DLIX_FTM_GENERATE_OPCODE API failed." << detail_MeasurementManagerPhoneInfo::kClass
                  << "UUT_GenerateOpcode";
        detail_MeasurementManagerPhoneInfo::Throw(m_message.str());
    }
    return ok;
}
