#include "managers/testenv/PhonePowerSupplyBridge.h"

#include "managers/testenv/ICommonTestEnvironmentManager.h"
#include "phone/TestEnvironmentAccess.h"

namespace detail_PhonePowerSupplyBridge {

// Each call goes to the manager as it is then, so a manager built after the
// bridge was installed (or rebuilt after a failed construction) is used.
class Bridge : public IPhonePowerSupplyControl {
public:
    void SetPowerSupplyOutput(bool on) override { GetCommonTestEnvironmentManager()->PS_PowerOnOff(on); }
    void SetPowerSupplyVoltage(double volts) override { GetCommonTestEnvironmentManager()->PS_SetVoltage(volts); }
};

} // namespace detail_PhonePowerSupplyBridge

void InstallPhonePowerSupplyBridge()
{
    static detail_PhonePowerSupplyBridge::Bridge bridge;
    SetPhonePowerSupplyControl(&bridge);
}
