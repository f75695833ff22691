#pragma once
// Test node that establishes communication with the phone and checks or
// sets its mode; its algorithm does the work. The node declares the
// parameters, makes some of them suite-wide (or takes the suite-wide values
// in their place), builds the algorithm's input data set and publishes the
// crash-dump settings and the reset lock.
#include <cstdint>
#include <string>

#include "core/nodebase/CCommonAlgorithmManager.h"

// Phone modes as the data set carries them.
enum mode_enum_type : int32_t {
    MODE_OFFLINE = 1,
    MODE_RESET = 2,
    MODE_FTM = 3,
    MODE_ONLINE = 4,
    MODE_LOW_POWER = 5,
    MODE_POWER_OFF = 6,
    MODE_DO_NOT_SET = 7,
};

class CCheckPhoneCommAndPhoneMode : public CCommonAlgorithmManager {
public:
    CCheckPhoneCommAndPhoneMode();
    void BuildDataSets() override { BuildInputDataSet(); }
    void BuildInputDataSet();

    // Field order of the parameters.
    int32_t m_maxAttempts = 3;
    int32_t m_phoneResetMethod = 0;
    int32_t m_comPortCommWait = 60;
    int32_t m_totalTimeout = 1800000;
    int32_t m_desiredPhoneMode = 1;
    int32_t m_justWait = 0;
    int32_t m_waitForModeMs = 60000;
    int32_t m_forcePhoneMode = 0;
    int32_t m_changeBootMode = 0;
    int32_t m_keypressRequired = 1;
    int32_t m_delayBeforeKeypress = 0;
    int32_t m_delayAfterKeypress = 0;
    int32_t m_keypressCount = 1;
    int32_t m_keypressId = 81;
    int32_t m_needBuildloader = 0;
    int32_t m_delayBeforeSetMode = 0;
    int32_t m_useExtendedMode = 0;
    int32_t m_extendedMode = 4;
    int32_t m_checkAllPhones = 1;
    int32_t m_modeOfOtherPhones = 0;
    int32_t m_autoDetection = 1;
    int32_t m_overrideCode = 0;
    int32_t m_requireOtherPhones = 0;
    int32_t m_primaryTechnology = -1;
    int32_t m_disallowResetMobile = 0;
    int32_t m_resetLimitGeneral = 999;
    int32_t m_resetLimitLostDiag = 999;
    int32_t m_resetLimitRefreshNv = 999;
    int32_t m_resetLimitForceRegistration = 999;
    int32_t m_resetLimitCallFailure = 999;
    int32_t m_resetLimitMeasurementFailure = 999;
    int32_t m_resetLimitRegistrationFailure = 999;
    int32_t m_resetLimitUnknown = 999;
    int32_t m_dumpStartTimeout = 120000;
    int32_t m_dumpCollectionTimeout = 300000;
    int32_t m_postDumpWait = 0;
    std::string m_postDumpCommand;
    std::string m_multiPhoneHeading;
    std::string m_keyPressHeading;
    std::string m_resetCountHeading;
};

class DEVud_CheckPhoneCommAndPhoneMode : public CCheckPhoneCommAndPhoneMode {};
