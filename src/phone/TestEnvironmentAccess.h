#pragma once
// What the phone access layer needs of the common test environment manager:
// the bench power supply. The manager lives in a higher layer and installs
// itself here; until then the accessor answers that it is not available.
#include <string>

class IPhonePowerSupplyControl {
public:
    virtual ~IPhonePowerSupplyControl() = default;
    virtual void SetPowerSupplyOutput(bool on) = 0;
    virtual void SetPowerSupplyVoltage(double volts) = 0;
};

// Installs the test environment manager's power supply control (not owned);
// nullptr removes it.
void SetPhonePowerSupplyControl(IPhonePowerSupplyControl* control);

// The power supply of the test environment manager of the configured
// version (named apart from the manager's own accessor): reads
// "CommonTestEnvironmentManagerVersion" on every call (a missing key raises
// the repository's exception); before a manager was handed out the version
// must be "1.0" ("Unknown Common Test Environment version requested,
// version: ..."). Raises "GENERAL_EXCEPTION" when no manager is installed.
IPhonePowerSupplyControl& GetPhonePowerSupplyControl();
