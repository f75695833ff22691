// Rx IQ mismatch calibration and the Rx ICI data read of the measurement
// manager.
#include <algorithm>
#include <sstream>

#include "base/CApplicationException.h"
#include "cleancal/IRFCalCleanMeasurementManager.h"
#include "cleancal/MeasurementManagerMessages.h"
#include "managers/testers/ManagerProfile.h"
#include "phonelib/diag/DlixApi.h"
#include "phonelib/ftm/DlixFtmCommonApi.h"
#include "phonelib/ftm/DlixFtmControlApi.h"

namespace {
namespace detail_MeasurementManagerIqCal {
constexpr uint32_t kPhone = 64;
constexpr const char* kClass = "IRFCalCleanMeasurementManager::";
constexpr const char* kSupport = " MAKE SURE THIS UUT SUPPORTS SUCH API.";
constexpr size_t kIciBytes = 16 * 1600;
constexpr int kIciTimeoutId = 16;
constexpr int kIciTimeoutMs = 15000;

[[noreturn]] void Fail(const char* api, const char* method) {
    throw CApplicationException("GENERAL_EXCEPTION",
                                std::string(api) + " API failed." + kSupport + " Parameters: NONE. " + kClass + method,
                                "", -1, "");
}
}  // namespace detail_MeasurementManagerIqCal
}  // namespace

void IRFCalCleanMeasurementManager::UUT_Do_IQMismatch_Cal(bool& success, int32_t lnaRange, int32_t& coefficientA,
                                                          int32_t& coefficientB) {
    namespace d = detail_MeasurementManagerIqCal;
    const char* name = "UUT_Do_IQMismatch_Cal";
    ManagerProfile profile(name, d::kPhone);
    Check_Phone_Handle();
    success = DLIX_FTM_SET_LNA_RANGE(m_phoneHandle, static_cast<uint8_t>(lnaRange)) != 0;
    if (!success) d::Fail("DLIX_FTM_SET_LNA_RANGE", name);
    uint16_t code = 0, a = 0, b = 0;
    success = DLIX_FTM_DO_IQMISMATCH_CAL(m_phoneHandle, &code, &a, &b) != 0;
    if (!success) d::Fail("DLIX_FTM_DO_IQ_MISMATCH_CAL", name);
    coefficientA = a;
    coefficientB = b;
    MeasurementManager_WriteDebug("IQ Mismatch Coefficients A: " + std::to_string(a) + " B: " + std::to_string(b));
}

bool IRFCalCleanMeasurementManager::UUT_Get_ICI_Cal_Data(bool& success, int32_t form, int32_t formArgument,
                                                         int32_t lnaRange, std::vector<uint8_t>& iciData) {
    namespace d = detail_MeasurementManagerIqCal;
    const char* name = "UUT_Get_ICI_Cal_Data";
    Check_Phone_Handle();
    success = DLIX_FTM_SET_LNA_RANGE(m_phoneHandle, static_cast<uint8_t>(lnaRange)) != 0;
    if (!success) d::Fail("DLIX_FTM_SET_LNA_RANGE", name);
    DLIX_ConfigureTimeOut(m_phoneHandle, d::kIciTimeoutId, d::kIciTimeoutMs);
    if (iciData.size() < d::kIciBytes) iciData.resize(d::kIciBytes);
    uint16_t code = 0;
    if (!DLIX_FTM_GET_ICI_CAL_DATA(m_phoneHandle, form != 0 ? 1 : 0, static_cast<uint8_t>(formArgument), &code,
                                   iciData.data()))
        d::Fail("DLIX_FTM_GET_ICI_CAL", name);
    return true;
}

namespace {
namespace detail_MeasurementManagerIqCal {
const char* const kOrdinal[4] = {"1st", "2st", "3st", "4st"};

// The first `count` 16-bit little-endian values of a block, joined by ",".
std::string Values(const uint8_t* block, size_t blockBytes, size_t count, bool isSigned) {
    std::ostringstream os;
    count = std::min(count, blockBytes / 2);
    for (size_t i = 0; i < count; ++i) {
        const auto v = static_cast<uint16_t>(block[2 * i] | (block[2 * i + 1] << 8));
        if (i) os << ",";
        if (isSigned)
            os << static_cast<int16_t>(v);
        else
            os << v;
    }
    return os.str();
}
}  // namespace detail_MeasurementManagerIqCal
}  // namespace

void IRFCalCleanMeasurementManager::UUT_Load_Tx_Lin_Cal_Data(const Tx_Lin_Cal_Data& data,
                                                             std::array<uint8_t, 8>& result) {
    namespace d = detail_MeasurementManagerIqCal;
    const char* name = "UUT_Load_Tx_Lin_Cal_Data";
    ManagerProfile profile(name, d::kPhone);
    Check_Phone_Handle();
    const Tx_Lin_Cal_Data copy = data;
    if (DLIX_FTM_LOAD_TX_LINEARIZER_CAL_DATA(m_phoneHandle, copy.bytes.data(), result.data())) return;
    m_message.str("");
    m_message << "DLIX_FTM_LOAD_TX_LINEARIZER_CAL_DATA API failed." << d::kSupport << "\n\tParameters: "
              << "\n\tChannel: " << data.Channel();
    for (int k = 0; k < 4; ++k)
        m_message << "\n\tNum of measurements for " << d::kOrdinal[k] << " sweep: " << static_cast<int>(data.Count(k));
    for (int k = 0; k < 4; ++k)
        m_message << "\n\tPA Range for " << d::kOrdinal[k] << " sweep: " << static_cast<int>(data.PaRange(k));
    // Each sweep's measurements as signed 16-bit values, as many as it counts.
    for (int k = 0; k < 4; ++k)
        m_message << "\n\tTx Power Measurements for " << d::kOrdinal[k] << " sweep: "
                  << d::Values(data.bytes.data() + Tx_Lin_Cal_Data::kPowers + k * Tx_Lin_Cal_Data::kPowerBlock,
                               Tx_Lin_Cal_Data::kPowerBlock, data.Count(k), true);
    m_message << ". " << d::kClass << name;
    throw CApplicationException("GENERAL_EXCEPTION", m_message.str(), "", -1, "");
}

void IRFCalCleanMeasurementManager::UUT_Load_Tx_FreqComp_Cal_Data(const Tx_Freq_Comp_Cal_Data& data,
                                                                  std::array<uint8_t, 8>& result) {
    namespace d = detail_MeasurementManagerIqCal;
    const char* name = "UUT_Load_Tx_FreqComp_Cal_Data";
    ManagerProfile profile(name, d::kPhone);
    Check_Phone_Handle();
    const Tx_Freq_Comp_Cal_Data copy = data;
    if (DLIX_FTM_LOAD_TX_FREQCOMP_CAL_DATA(m_phoneHandle, copy.bytes.data(), result.data())) return;
    const size_t channels = data.ChannelCount();
    m_message.str("");
    m_message << "DLIX_FTM_LOAD_TX_FREQCOMP_CAL_DATA API failed." << d::kSupport << "\n\tParameters: "
              << "\n\tFreqComp Channel List: "
              << d::Values(data.bytes.data() + Tx_Freq_Comp_Cal_Data::kChannels, 36, channels, false)
              << "\n\tNum of channels: " << channels;
    for (int k = 0; k < 4; ++k)
        m_message << "\n\tPA Range for " << d::kOrdinal[k] << " freqcomp: " << static_cast<int>(data.PaRange(k));
    for (int k = 0; k < 4; ++k)
        m_message << "\n\tTx Power Measurements for " << d::kOrdinal[k] << " Pa Range: "
                  << d::Values(data.bytes.data() + Tx_Freq_Comp_Cal_Data::kPowers +
                                   k * Tx_Freq_Comp_Cal_Data::kPowerBlock,
                               Tx_Freq_Comp_Cal_Data::kPowerBlock, channels, true);
    m_message << ". " << d::kClass << name;
    throw CApplicationException("GENERAL_EXCEPTION", m_message.str(), "", -1, "");
}
