// RF front-end identity and phone information read through the phone
// library, from the station's current phone.
#include <cstring>
#include <memory>
#include <sstream>

#include "base/CApplicationException.h"
#include "cleancal/CleanCalServices.h"
#include "cleancal/IRFCalCleanMeasurementManager.h"
#include "managers/testers/ManagerProfile.h"
#include "phonelib/ftm/DlixFtmApi.h"
#include "phonelib/ftm/FtmPropertyList.h"
#include "phonelib/ftm/UnifiedQueryRecords.h"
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
    void* handle = cleancal_services::CurrentPhoneHandleOrNull();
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

// The unified queries' entry points. Their header also brings the phone
// library's cal path layout, whose name clashes with the path-loss store's
// in one compile unit, so they are declared here as that header does.
unsigned char DLIX_FTM_UNIFIED_RFFE_DEVICE_INFO(DLIX_HANDLE handle, const FtmPropertyList* pRequest,
                                                UnifiedRffeDeviceInfo* pInfo);
unsigned char DLIX_FTM_TX_OVERRIDE_PARAMS_QUERY(DLIX_HANDLE handle, const FtmPropertyList* pRequest,
                                                TxOverrideParams* pParams);
unsigned char DLIX_FTM_UNIFIED_CAL_INPUT_PARAMS_INFORMATION(DLIX_HANDLE handle, const FtmPropertyList* pRequest,
                                                          UnifiedCalInputParams* pParams);

namespace {
namespace detail_MeasurementManagerPhoneInfo {
// A property list with ids 0, 1, 2 ... for the values, in order.
std::unique_ptr<FtmPropertyList> Properties(std::initializer_list<uint64_t> values) {
    auto list = std::make_unique<FtmPropertyList>();
    for (uint64_t v : values) {
        list->entries[list->count].type = list->count;
        list->entries[list->count].value = v;
        ++list->count;
    }
    return list;
}
uint64_t Signed(int32_t v) { return static_cast<uint64_t>(static_cast<int64_t>(v)); }
}  // namespace detail_MeasurementManagerPhoneInfo
}  // namespace

void IRFCalCleanMeasurementManager::UUT_Get_RFFE_Device_Info_V3(uint16_t rfMode,
                                                                const std::array<uint16_t, 8>& pathValues,
                                                                uint16_t deviceType, uint16_t& mfgId,
                                                                uint16_t& productId, uint16_t& revisionId) {
    namespace d = detail_MeasurementManagerPhoneInfo;
    const char* name = "UUT_Get_RFFE_Device_Info_V3";
    ManagerProfile profile(name, d::kMeasMgr);
    void* handle = d::CurrentPhone(name);
    const auto p = pathValues;
    auto request = d::Properties({rfMode, p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], deviceType});
    UnifiedRffeDeviceInfo info{};
    if (!DLIX_FTM_UNIFIED_RFFE_DEVICE_INFO(handle, request.get(), &info) || info.status == 1)
        d::Throw(std::string("DLIX_FTM_UNIFIED_RFFE_DEVICE_INFO_V3 API failed.") + d::kClass + name);
    mfgId = info.manufacturerIds[0];
    productId = info.productIds[0];
    revisionId = info.revisionIds[0];
}

void IRFCalCleanMeasurementManager::UUT_Get_Tx_Override_Params_Query_V1(
    int32_t in1, uint8_t in2, uint8_t in3, uint32_t in4, int32_t in5, uint8_t in6, uint8_t in7, uint8_t in8,
    int32_t in9, uint32_t in10, uint32_t in11, uint32_t in12, uint32_t& iqGain, uint32_t& envScale, uint32_t& txfeGain,
    uint8_t& modulation, uint16_t& numRbs, uint16_t& startRb, uint8_t& sprAction, uint8_t& scsKhz, uint16_t& mpr0Par,
    uint16_t& minDigBo) {
    namespace d = detail_MeasurementManagerPhoneInfo;
    const char* name = "UUT_Get_Tx_Override_Params_Query_V1";
    ManagerProfile profile(name, d::kMeasMgr);
    void* handle = d::CurrentPhone(name);
    auto request = d::Properties({d::Signed(in1), in2, in3, in4, d::Signed(in5), in6, in7, in8, d::Signed(in9),
                                  in10 >> 16, in10 & 0xFFFF, in11 & 0xFFFF, in12 & 0xFFFF, in11 >> 16});
    TxOverrideParams reply{};
    const bool ok = DLIX_FTM_TX_OVERRIDE_PARAMS_QUERY(handle, request.get(), &reply) != 0;
    // The record is packed: its fields are read by value.
    const uint8_t status = reply.status;
    if (!ok || status != 0) {
        std::ostringstream m;
        m << "DLIX_FTM_TX_OVERRIDE_PARAMS_QUERY API failed." << d::kClass << name << "FTM command status: " << ok
          << "DLIX_FTM_TX_OVERRIDE_PARAMS_QUERY command status: " << static_cast<int>(status);
        d::Throw(m.str());
    }
    iqGain = reply.iqGain;
    envScale = reply.envelopeScale;
    txfeGain = reply.txFeGain;
    modulation = reply.modulation;
    numRbs = reply.numRbs;
    startRb = reply.startRb;
    sprAction = reply.sprAction;
    scsKhz = reply.scsKhz;
    mpr0Par = reply.mpr0Par;
    minDigBo = reply.minDigitalBackoff;
}

void IRFCalCleanMeasurementManager::UUT_Get_RGI_List_Info(uint8_t a, uint8_t b, uint8_t c,
                                                          std::array<RGI_Range, 4>& ranges) {
    namespace d = detail_MeasurementManagerPhoneInfo;
    const char* name = "UUT_Get_RGI_List_Info";
    ManagerProfile profile(name, d::kMeasMgr);
    void* handle = cleancal_services::CurrentPhoneHandleOrNull();
    if (!handle)
        d::Throw(std::string("Invalid Phone Handle Received.") + " Function: " + d::kClass + name + " Line: " +
                 std::to_string(5255));
    auto request = d::Properties({1, a, b, c});
    auto reply = std::make_unique<UnifiedCalInputParams>();
    if (!DLIX_FTM_UNIFIED_CAL_INPUT_PARAMS_INFORMATION(handle, request.get(), reply.get()))
        d::Throw(std::string("DLIX_FTM_UNIFIED_CAL_INPUT_PARAMS_INFORMATION api failed.") + d::kClass + name +
                 " Line " + std::to_string(5263));
    for (size_t k = 0; k < ranges.size(); ++k)
        ranges[k] = RGI_Range{static_cast<int32_t>(reply->powerModes[k].rgiMin),
                              static_cast<int32_t>(reply->powerModes[k].rgiMax)};
}
