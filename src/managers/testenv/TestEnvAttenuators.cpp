// Programmable step attenuators of the test environment manager.
#include "managers/testenv/CCommonTestEnvironmentManager_V_1_0.h"

#include "base/CApplicationException.h"
#include "equipment/CIEEE488_EV.h"
#include "logging/CTimeProfiler.h"
#include "managers/testenv/TestEnvSource.h"

namespace detail_TestEnvAttenuators {

// Attenuator command ids of the equipment command table.
constexpr int kReset = 8;
constexpr int kSetAttenuation = 14;
// Profiler category of the test environment manager's operations.
constexpr uint32_t kProfileCategory = 256;

} // namespace detail_TestEnvAttenuators

CIEEE488_EV* CCommonTestEnvironmentManager_V_1_0::AttenuatorFor(const char* operation, int unit)
{
    const std::string prefix = std::string("CCommonTestEnvironmentManager_V_1_0::") + operation;
    // The unit number is checked before any presence.
    if (unit < 1 || unit > 3)
        throw CApplicationException("GENERAL_EXCEPTION",
                                    prefix + " - Invalid Attenuator unit number supplied: " + std::to_string(unit));
    if (!attenuatorPresence_[unit - 1].present)
        throw CApplicationException("GENERAL_NO_EQUIP_PRESENT",
                                    prefix + " - Programmable Attenuator " + std::to_string(unit) + " not available.",
                                    kTestEnvSourceFile, __LINE__, "");
    return attenuators_[unit - 1];
}

void CCommonTestEnvironmentManager_V_1_0::ResetAttenuator(int unit)
{
    CTimeProfiler::CTimestamp timestamp("ResetAttenuator", detail_TestEnvAttenuators::kProfileCategory);
    GetTimeProfiler().Start(timestamp);  // stopped when the timestamp ends
    AttenuatorFor("ResetAttenuator", unit)->SendCmd(detail_TestEnvAttenuators::kReset);
}

void CCommonTestEnvironmentManager_V_1_0::SetAttenuator(double attenuation, int unit)
{
    CTimeProfiler::CTimestamp timestamp("SetAttenuator", detail_TestEnvAttenuators::kProfileCategory);
    GetTimeProfiler().Start(timestamp);
    AttenuatorFor("SetAttenuator", unit)->SendCmdDouble(detail_TestEnvAttenuators::kSetAttenuation, attenuation);
}
