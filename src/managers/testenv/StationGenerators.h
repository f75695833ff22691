#pragma once
// What the test environment manager needs of the signal-generator and GNSS
// drivers. Those drivers install these services when they are linked in;
// until then the station has no generator and no GNSS simulator (every list
// stays empty, so the ARB role is absent).
#include <functional>
#include <vector>

class ISigGen;
class IGnssSim;
struct GnssSimRecord;

struct StationGeneratorServices {
    // Appends the station's generators (a failing entry is reported and skipped).
    std::function<void(std::vector<ISigGen*>&)> createStationDSGs;
    // Fills the list with the station's GNSS simulators.
    std::function<void(std::vector<IGnssSim*>&)> createStationGnssSimulators;
    // True when the generator accepts a default generic-ARB configuration.
    std::function<bool(ISigGen*)> supportsGenericArb;
    // Fills the record from the simulator's capabilities.
    std::function<void(IGnssSim*, GnssSimRecord&)> determineSimulatorCapabilities;
    // The generator's RF output port.
    std::function<void(ISigGen*, int)> setRFOutPort;
};

// Installs the services (empty members keep their "none" answer).
void InstallStationGeneratorServices(const StationGeneratorServices& services);
const StationGeneratorServices& GetStationGeneratorServices();

void CreateStationDSGs(std::vector<ISigGen*>& list);
void CreateStationGnssSimulators(std::vector<IGnssSim*>& list);
