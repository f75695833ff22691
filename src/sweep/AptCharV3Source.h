#pragma once
// The builders' narrow view of the version-3 APT characterization table:
// one query by (technology, bandwidth, "frequency", band, sub-band, RF
// device, PA identifiers, frequency) that answers the rows per PA state and
// whether saturated-power data exist. The table's owner installs its source;
// without one, every query answers "not available in this build yet".
#include <cstdint>
#include <string>
#include <vector>

#include "phonelib/ftm/AptSequencePayload.h"

struct AptCharV3QueryKey {
    std::string technology;
    std::string bandwidth;
    std::string unit = "frequency";
    int32_t band = 0;
    int32_t subBand = 0;
    int32_t rfDevice = 0;
    uint16_t manufactureId = 0;
    uint16_t productId = 0;
    uint16_t revisionId = 0;
    int32_t value = 0;  // frequency in kHz
};

// The answer: one group per PA state (rows of power x10, bias, ICQ, psat x10).
struct AptCharV3QueryAnswer {
    AptV8GroupList groups;
    bool psatAvailable = false;
};

class IAptCharV3Source {
public:
    virtual ~IAptCharV3Source() = default;
    // Lookup failures go to the error list.
    virtual AptCharV3QueryAnswer Query(const AptCharV3QueryKey& key, std::vector<std::string>& errors) = 0;
};

// The installed source (not owned; null uninstalls it).
void InstallAptCharV3Source(IAptCharV3Source* source);
// Queries the installed source, or appends the "not available" entry.
AptCharV3QueryAnswer QueryAptCharV3(const AptCharV3QueryKey& key, std::vector<std::string>& errors);
