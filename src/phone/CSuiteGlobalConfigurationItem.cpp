#include "phone/CSuiteGlobalConfigurationItem.h"

#include "base/CApplicationException.h"
#include "repository/IGlobalRepository.h"

const char* const CSuiteGlobalConfigurationItem::kResetCountLimitKeys[8] = {
    "PhoneResetCountMaxLimitGeneral",           "PhoneResetCountMaxLimitLostDiag",
    "PhoneResetCountMaxLimitRefreshNV",         "PhoneResetCountMaxLimitForceRegistration",
    "PhoneResetCountMaxLimitCallFailure",       "PhoneResetCountMaxLimitMeasurementFailure",
    "PhoneResetCountMaxLimitRegistrationFailure", "PhoneResetCountMaxLimitUnknown",
};

CSuiteGlobalConfigurationItem::CSuiteGlobalConfigurationItem() : repository_(*GetGlobalRepository())
{
    SetDefaults();
}

void CSuiteGlobalConfigurationItem::SetDefaults()
{
    phoneResetMethod = 0;
    comPortWaitMs = 60000;
    singleNodeTestTotalTimeMs = 1800000000;
    establishSerialCommRetries = 0;
    changeBootMode = 0;
    keyPressRequired = 0;
    keyPressId = 81;
    keyPressDelay = 0;
    keyPressDelayAfter = 0;
    keyPressCount = 1;
    multiPhoneCheckAllExpected = 1;
    multiPhoneModeOfOtherPhones = 0;
    multiPhoneAutoDetection = 1;
    multiPhoneRequireAllActive = 0;
    powerUpDelay = 1000;
    toggleDelay = 500;
    powerOffMethod = 0;
    useDifferentPowerUpVoltage = 0;
    powerUpVoltage = 3.7;
    for (int& limit : resetCountMaxLimit)
        limit = 999;
}

namespace detail_CSuiteGlobalConfigurationItem {

struct IntField {
    const char* key;
    int* field;
};

// Reads the group in order; the first key the repository does not hold ends it.
void ReadGroup(IGlobalRepository& repository, std::initializer_list<IntField> fields)
{
    try {
        for (const IntField& f : fields)
            *f.field = static_cast<int>(repository.GetInt(f.key));
    } catch (const CApplicationException&) {
    }
}

}  // namespace detail_CSuiteGlobalConfigurationItem

void CSuiteGlobalConfigurationItem::LoadFromRepository()
{
    using detail_CSuiteGlobalConfigurationItem::ReadGroup;
    SetDefaults();
    ReadGroup(repository_, {{"PhoneResetMethod", &phoneResetMethod},
                            {"COMPortWait_ms", &comPortWaitMs},
                            {"SingleNodeTestTotalTime_ms", &singleNodeTestTotalTimeMs},
                            {"EstablishSerialCommRetriesCount", &establishSerialCommRetries},
                            {"KeyPress Required", &keyPressRequired},
                            {"KeyPress ID", &keyPressId},
                            {"KeyPress Delay", &keyPressDelay},
                            {"Phone Change Boot Mode", &changeBootMode},
                            {"KeyPress Delay After", &keyPressDelayAfter},
                            {"Num of Times to Send the Keypress", &keyPressCount}});
    ReadGroup(repository_, {{"PowerSupplyToggleDelay", &toggleDelay}, {"PowerSupplyPowerUpDelay", &powerUpDelay}});
    try {
        powerOffMethod = static_cast<int>(repository_.GetInt("PowerSupplyOffMethod"));
        useDifferentPowerUpVoltage = static_cast<int>(repository_.GetInt("PowerSupplyUseDifferentPowerUpVoltage"));
        powerUpVoltage = repository_.GetDouble("PowerSupplyPowerUpVoltage");
    } catch (const CApplicationException&) {
    }
    ReadGroup(repository_, {{"MultiPhoneCheckAllExpectedActivePhones", &multiPhoneCheckAllExpected},
                            {"MultiPhoneModeOfOtherPhones", &multiPhoneModeOfOtherPhones},
                            {"MultiPhoneEnableAutoDetection", &multiPhoneAutoDetection},
                            {"MultiPhoneRequireAllPhonesActive", &multiPhoneRequireAllActive}});
    ReadGroup(repository_, {{kResetCountLimitKeys[0], &resetCountMaxLimit[0]},
                            {kResetCountLimitKeys[1], &resetCountMaxLimit[1]},
                            {kResetCountLimitKeys[2], &resetCountMaxLimit[2]},
                            {kResetCountLimitKeys[3], &resetCountMaxLimit[3]},
                            {kResetCountLimitKeys[4], &resetCountMaxLimit[4]},
                            {kResetCountLimitKeys[5], &resetCountMaxLimit[5]},
                            {kResetCountLimitKeys[6], &resetCountMaxLimit[6]},
                            {kResetCountLimitKeys[7], &resetCountMaxLimit[7]}});
}

int CSuiteGlobalConfigurationItem::HasRun() const
{
    return repository_.HasKey("SUITE Global Configuration Has Run")
               ? static_cast<int>(repository_.GetInt("SUITE Global Configuration Has Run"))
               : 0;
}

void CSuiteGlobalConfigurationItem::SetHasRun(int value)
{
    repository_.SetSharedInt("SUITE Global Configuration Has Run", value);
}
