#include "repository/pathloss/RfNetLoss.h"

#include "keys/config/StationConfigKeys.h"
#include "repository/pathloss/CCalibrationManagerFactory.h"
#include "repository/pathloss/ICalibrationManager.h"

namespace {

ICalibrationManager& Manager(ICalibrationManager* manager)
{
    return manager ? *manager : *GetCalibrationManager();
}

} // namespace

namespace RfNetLoss {

void LoadSingleRfNetLoss(double freqMhz, double lossDb, ICalibrationManager* manager)
{
    Manager(manager).SetLoss(freqMhz, lossDb, -1, StationConfigKeys::VIRTUAL_CONFIG);
}

void LoadMultipleRfNetLoss(int32_t path, double freqMhz, double lossDb, ICalibrationManager* manager)
{
    Manager(manager).SetLoss(freqMhz, lossDb, path, StationConfigKeys::VIRTUAL_CONFIG);
}

void ClearRfNetLoss(ICalibrationManager* manager) { Manager(manager).Clear(true); }

void LoadMultipleConfigRfNetLoss(const std::string* configName, int32_t path, double freqMhz, double lossDb,
                                 ICalibrationManager* manager)
{
    if (configName == nullptr)
        return;
    Manager(manager).SetLoss(freqMhz, lossDb, path, *configName);
}

} // namespace RfNetLoss
