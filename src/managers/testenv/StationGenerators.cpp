#include "managers/testenv/StationGenerators.h"

namespace detail_StationGenerators {

StationGeneratorServices& Services()
{
    static StationGeneratorServices services;
    return services;
}

} // namespace detail_StationGenerators

void InstallStationGeneratorServices(const StationGeneratorServices& services)
{
    detail_StationGenerators::Services() = services;
}

const StationGeneratorServices& GetStationGeneratorServices() { return detail_StationGenerators::Services(); }

void CreateStationDSGs(std::vector<ISigGen*>& list)
{
    if (const auto& create = detail_StationGenerators::Services().createStationDSGs)
        create(list);
}

void CreateStationGnssSimulators(std::vector<IGnssSim*>& list)
{
    if (const auto& create = detail_StationGenerators::Services().createStationGnssSimulators)
        create(list);
}
