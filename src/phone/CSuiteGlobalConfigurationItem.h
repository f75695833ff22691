#pragma once
// The suite-wide settings of a station (phone reset, COM port waits, key
// press, power supply timing, multi-phone behaviour, reset count limits),
// published in the shared variable map by the global configuration node and
// read back by the phone access layer and the phone nodes. Built by value.
#include <string>

class IGlobalRepository;

class CSuiteGlobalConfigurationItem {
public:
    CSuiteGlobalConfigurationItem();
    virtual ~CSuiteGlobalConfigurationItem() = default;

    void SetDefaults();
    // Defaults, then the shared-map keys in five groups; a key missing from
    // the repository ends its group (values read before it stay).
    void LoadFromRepository();
    // The "SUITE Global Configuration Has Run" flag (0 when absent).
    int HasRun() const;
    void SetHasRun(int value);

    int phoneResetMethod;             // "PhoneResetMethod": 0 power cycle, else soft reset
    int comPortWaitMs;                // "COMPortWait_ms"
    int singleNodeTestTotalTimeMs;    // "SingleNodeTestTotalTime_ms"
    int establishSerialCommRetries;   // "EstablishSerialCommRetriesCount"
    int changeBootMode;               // "Phone Change Boot Mode"
    int keyPressRequired;             // "KeyPress Required"
    int keyPressId;                   // "KeyPress ID"
    int keyPressDelay;                // "KeyPress Delay"
    int keyPressDelayAfter;           // "KeyPress Delay After"
    int keyPressCount;                // "Num of Times to Send the Keypress"
    int multiPhoneCheckAllExpected;   // "MultiPhoneCheckAllExpectedActivePhones"
    int multiPhoneModeOfOtherPhones;  // "MultiPhoneModeOfOtherPhones"
    int multiPhoneAutoDetection;      // "MultiPhoneEnableAutoDetection"
    int multiPhoneRequireAllActive;   // "MultiPhoneRequireAllPhonesActive"
    int powerUpDelay;                 // "PowerSupplyPowerUpDelay"
    int toggleDelay;                  // "PowerSupplyToggleDelay"
    int powerOffMethod;               // "PowerSupplyOffMethod"
    int useDifferentPowerUpVoltage;   // "PowerSupplyUseDifferentPowerUpVoltage"
    double powerUpVoltage;            // "PowerSupplyPowerUpVoltage"
    // Maximum reset counts of the purposes General, Lost Diag, Refresh NV,
    // Force Registration, Call Failure, Measurement Failure, Registration
    // Failure and Unknown ("PhoneResetCountMaxLimit...").
    int resetCountMaxLimit[8];

    static const char* const kResetCountLimitKeys[8];

private:
    IGlobalRepository& repository_;
};
