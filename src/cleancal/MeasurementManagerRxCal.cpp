// The measurement manager's receiver calibration wrappers: DVGA and LNA
// offsets, the multi-tune LNA offset, the Rx DC calibration and the adaptive
// receiver calibration. Each checks that the phone gave one result per
// requested Rx power mode.
#include <algorithm>
#include <cstring>
#include <sstream>

#include "base/CApplicationException.h"
#include "cleancal/CRFLinkManagerFactory.h"
#include "cleancal/IRFCalCleanMeasurementManager.h"
#include "cleancal/MeasurementManagerMessages.h"
#include "managers/testers/ManagerProfile.h"
#include "phonelib/ftm/DlixFtmCalApi.h"
#include "phonelib/ftm/DlixFtmControlApi.h"
#include "phonelib/ftm/DlixFtmModeApi.h"

namespace {
namespace detail_MeasurementManagerRxCal {
constexpr uint32_t kPhone = 64;
constexpr const char* kClass = "IRFCalCleanMeasurementManager::";
constexpr const char* kSupport = " MAKE SURE THIS UUT SUPPORTS SUCH API.";
constexpr uint8_t kApi2ListSize = 20;
constexpr size_t kStrovikReplySize = 128;
constexpr size_t kStrovikMaxModes = (kStrovikReplySize / 2 - 1) / 2;  // 31

[[noreturn]] void Throw(std::ostringstream& m) {
    throw CApplicationException("GENERAL_EXCEPTION", m.str(), "", -1, "");
}


}  // namespace detail_MeasurementManagerRxCal
}  // namespace

namespace {
namespace detail_MeasurementManagerRxCal {
void CheckModes(std::ostringstream& m, size_t modes, const char* method) {
    if (modes != 0) return;
    m.str("");
    m << "Total Rx Power Modes cannot be less than one. " << kClass << method;
    Throw(m);
}

void CheckCount(std::ostringstream& m, size_t results, size_t modes, const char* method) {
    if (results == modes) return;
    m.str("");
    m << "The number of available measurements and Rx Power Modes must be equal." << " There are " << results
      << " and " << modes << " respectively. " << kClass << method;
    Throw(m);
}
}  // namespace detail_MeasurementManagerRxCal
}  // namespace

void IRFCalCleanMeasurementManager::UUT_Calibrate_DVGA(bool strovik, const std::vector<int32_t>& powerModes,
                                                       int32_t rxPath, int32_t rxAgc, std::vector<int32_t>& offsets) {
    namespace d = detail_MeasurementManagerRxCal;
    ManagerProfile profile("UUT_Calibrate_DVGA", d::kPhone);
    Check_Phone_Handle();
    MeasurementManager_WriteDebug("Performing DVGA Cal.");
    MeasurementManager_WriteDebug("DVGA Cal RxAGC: " + std::to_string(rxAgc));
    IRFLinkManager* link = CRFLinkManagerFactory::getObject();
    link->UUT_Set_FTM_Mode_ID(m_technology, link->GetRxPath());
    d::CheckModes(m_message, powerModes.size(), "UUT_Calibrate_DVGA");
    if (strovik) {
        uint8_t count = d::kApi2ListSize;
        int16_t values[d::kApi2ListSize] = {};
        const bool ok = DLIX_FTM_CDMA_API2_CALIBRATE_DVGA(m_phoneHandle, static_cast<uint8_t>(rxPath),
                                                          static_cast<int16_t>(rxAgc), &count, values) != 0;
        offsets.clear();
        for (uint8_t i = 0; ok && i < count && i < d::kApi2ListSize; ++i) offsets.push_back(values[i]);
        if (!ok) {
            m_message.str("");
            m_message << "DLIX_FTM_CDMA_API2_CALIBRATE_DVGA API failed." << d::kSupport << " Parameters: RxPath: "
                      << rxPath << " RxAGC :" << rxAgc << ". " << d::kClass << "UUT_Calibrate_DVGA";
            d::Throw(m_message);
        }
    } else {
        uint16_t offset = 0;
        const bool ok = DLIX_FTM_GET_DVGA_OFFSET(m_phoneHandle, static_cast<uint16_t>(rxAgc), &offset) != 0;
        offsets.clear();
        offsets.push_back(static_cast<int16_t>(offset));
        if (!ok) {
            m_message.str("");
            m_message << "DLIX_FTM_GET_DVGA_OFFSET API failed." << d::kSupport << " Parameters: RxAGC:" << rxAgc
                      << ". " << d::kClass << "UUT_Calibrate_DVGA";
            d::Throw(m_message);
        }
    }
    d::CheckCount(m_message, offsets.size(), powerModes.size(), "UUT_Calibrate_DVGA");
    std::ostringstream line;
    line << "DVGA => ";
    for (size_t i = 0; i < offsets.size(); ++i) line << "LPM" << i << ": " << offsets[i] << " ";
    MeasurementManager_WriteDebug(line.str());
}

void IRFCalCleanMeasurementManager::UUT_Calibrate_LNA(bool strovik, const std::vector<int32_t>& powerModes,
                                                      int32_t rxPath, int32_t rxAgc, int32_t step,
                                                      std::vector<int32_t>& offsets) {
    namespace d = detail_MeasurementManagerRxCal;
    ManagerProfile profile("UUT_Calibrate_LNA", d::kPhone);
    Check_Phone_Handle();
    d::CheckModes(m_message, powerModes.size(), "UUT_Calibrate_LNA");
    if (strovik) {
        uint8_t count = d::kApi2ListSize;
        int16_t values[d::kApi2ListSize] = {};
        const bool ok = DLIX_FTM_CDMA_API2_CALIBRATE_LNA(m_phoneHandle, static_cast<uint8_t>(rxPath),
                                                         static_cast<int16_t>(rxAgc), static_cast<uint8_t>(step),
                                                         &count, values) != 0;
        offsets.clear();
        for (uint8_t i = 0; ok && i < count && i < d::kApi2ListSize; ++i) offsets.push_back(values[i]);
        if (!ok) {
            m_message.str("");
            m_message << "DLIX_FTM_CDMA_API2_CALIBRATE_LNA API failed." << d::kSupport << " Parameters: RxPath: "
                      << rxPath << " RxAGC :" << rxAgc << " LNA :" << step << ". " << d::kClass
                      << "UUT_Calibrate_LNA";
            d::Throw(m_message);
        }
    } else {
        const bool lteMain = m_technology == 10 && rxPath == 0;
        const auto setRange = [&](int32_t range) {
            if (DLIX_FTM_SET_LNA_RANGE(m_phoneHandle, static_cast<uint8_t>(range))) return;
            m_message.str("");
            m_message << "DLIX_FTM_SET_LNA_RANGE API failed." << d::kSupport << " Parameters: NONE. " << d::kClass
                      << "UUT_Calibrate_LNA";
            d::Throw(m_message);
        };
        const auto read = [&](int32_t index, int16_t& offset) {
            uint16_t v = 0;
            const bool ok = DLIX_FTM_GET_LNA_OFFSET(m_phoneHandle, static_cast<uint16_t>(index),
                                                    static_cast<uint16_t>(rxAgc), &v) != 0;
            offset = static_cast<int16_t>(v);
            return ok;
        };
        if (lteMain) setRange(step);
        int16_t offset = 0;
        bool ok = read(step, offset);
        if (lteMain && step == 0 && (offset > 100 || offset < -100)) {
            // An implausible offset on the first range: visit range 1 and
            // read the first range again.
            DLIX_FTM_SET_LNA_RANGE(m_phoneHandle, 1);
            int16_t ignored = 0;
            read(1, ignored);
            DLIX_FTM_SET_LNA_RANGE(m_phoneHandle, static_cast<uint8_t>(step));
            ok = read(step, offset);
        }
        MeasurementManager_WriteDebug("Primary FreqComp LNA Range: " + std::to_string(step) + " Expected Rx AGC: " + std::to_string(rxAgc) +
                 " LNA Offset: " + std::to_string(offset));
        offsets.clear();
        offsets.push_back(offset);
        if (!ok) {
            m_message.str("");
            m_message << "DLIX_FTM_GET_LNA_OFFSET API failed." << d::kSupport << " Parameters: LNA:" << step
                      << " RxAGC:" << rxAgc << ". " << d::kClass << "UUT_Calibrate_LNA";
            d::Throw(m_message);
        }
    }
    d::CheckCount(m_message, offsets.size(), powerModes.size(), "UUT_Calibrate_LNA");
}

void IRFCalCleanMeasurementManager::UUT_Calibrate_Mutli_Tune_AGC(int32_t device, int32_t carrier,
                                                                 std::vector<int32_t>& offsets) {
    namespace d = detail_MeasurementManagerRxCal;
    ManagerProfile profile("UUT_Calibrate_Mutli_Tune_AGC", d::kPhone);
    Check_Phone_Handle();
    uint16_t v = 0;
    const bool ok = DLIX_FTM_GET_MULTI_TUNE_LNA_OFFSET(m_phoneHandle, static_cast<uint8_t>(device),
                                                       static_cast<uint8_t>(carrier), &v) != 0;
    const auto offset = static_cast<int16_t>(v);
    MeasurementManager_WriteDebug(" LNA Offset: " + std::to_string(offset));
    offsets.clear();
    offsets.push_back(offset);
    if (!ok) {
        m_message.str("");
        m_message << "DLIX_FTM_GET_MULTI_TUNE_LNA_OFFSET API failed." << d::kSupport << " Parameters: RF DEVICE:"
                  << device << " Carr:" << carrier << ". " << d::kClass << "UUT_Calibrate_Mutli_Tune_AGC";
        d::Throw(m_message);
    }
}

void IRFCalCleanMeasurementManager::UUT_Do_DC_Cal(bool& success) {
    namespace d = detail_MeasurementManagerRxCal;
    ManagerProfile profile("UUT_Do_DC_Cal", d::kPhone);
    Check_Phone_Handle();
    success = DLIX_FTM_DO_DC_CAL(m_phoneHandle) != 0;
    if (!success) {
        m_message.str("");
        m_message << "DLIX_FTM_DO_DC_CAL API failed." << d::kSupport << " Parameters: NONE. " << d::kClass
                  << "UUT_Do_DC_Cal";
        d::Throw(m_message);
    }
}

void IRFCalCleanMeasurementManager::UUT_Do_Strovik_Cal(bool strovik, const std::vector<int32_t>& powerModes,
                                                       int32_t rxPath, int32_t inputPower,
                                                       std::vector<Strovik_Cal_Reading>& readings) {
    namespace d = detail_MeasurementManagerRxCal;
    ManagerProfile profile("UUT_Do_Strovik_Cal", d::kPhone);
    Check_Phone_Handle();
    if (!strovik)
        MeasurementManager_WriteError(std::string("WARNING: This API has not been tested with non-strovik UUTs. ") + d::kClass +
                 "UUT_Do_Strovik_Cal");
    // The reply holds the leading word and one pair per mode in 128 bytes.
    if (powerModes.size() > d::kStrovikMaxModes) {
        m_message.str("");
        m_message << "Total Rx Power Modes cannot be more than " << d::kStrovikMaxModes << ". There are "
                  << powerModes.size() << ". " << d::kClass << "UUT_Do_Strovik_Cal";
        d::Throw(m_message);
    }
    uint8_t reply[d::kStrovikReplySize] = {};
    uint8_t size = static_cast<uint8_t>(d::kStrovikReplySize);
    if (!DLIX_FTM_CDMA_API2_CALIBRATE_STROVIK(m_phoneHandle, static_cast<uint8_t>(rxPath),
                                              static_cast<int16_t>(inputPower), &size, reply)) {
        m_message.str("");
        m_message << "DLIX_FTM_CDMA_API2_CALIBRATE_STROVIK API failed." << d::kSupport << " API Status: " << 0
                  << " Parameters: RxPath: " << rxPath << " AGC: " << inputPower << ". " << d::kClass
                  << "UUT_Do_Strovik_Cal";
        d::Throw(m_message);
    }
    if (!powerModes.empty()) {
        readings.clear();
        // Only the words the phone said it sent are read.
        const size_t words = std::min<size_t>(size, d::kStrovikReplySize) / 2;
        const auto word = [&](size_t i) {
            uint16_t w = 0;
            std::memcpy(&w, reply + 2 * i, 2);
            return w;
        };
        const uint16_t lead = words > 0 ? word(0) : 0;
        for (size_t i = 0; i < powerModes.size() && 2 + 2 * i < words; ++i)
            readings.push_back({lead, word(1 + 2 * i), word(2 + 2 * i)});
    }
    d::CheckCount(m_message, readings.size(), powerModes.size(), "UUT_Do_Strovik_Cal");
}
