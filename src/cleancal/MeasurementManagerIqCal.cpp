// Rx IQ mismatch calibration and the Rx ICI data read of the measurement
// manager.
#include <sstream>

#include "base/CApplicationException.h"
#include "cleancal/IRFCalCleanMeasurementManager.h"
#include "cleancal/MeasurementManagerMessages.h"
#include "managers/testers/ManagerProfile.h"
#include "phonelib/diag/DlixApi.h"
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
