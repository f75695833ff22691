#pragma once
// Narrow access to the IDC cal path records of a band. Unless a test
// installs a source of its own, the queries go to the self-calibration view
// of the band's RF paths (CRZCRFCRepository), which raises "no RF path
// records" or "no IDC path records" when the band has none.
#include <cstdint>

class IIDCCalPathSource {
public:
    virtual ~IIDCCalPathSource() = default;
    // Number of IDC cal path records of the type; throws CApplicationException
    // when the band holds no IDC path records at all.
    virtual int32_t CountIDCCalPaths(int32_t technology, int32_t band, uint8_t subBand, int32_t type) = 0;
};

// Installs a source (null: the RF path view again); returns the previous
// one (null when none was installed).
IIDCCalPathSource* SetIDCCalPathSource(IIDCCalPathSource* source);
int32_t QueryIDCCalPathsFromRFCRepository(int32_t technology, int32_t band, uint8_t subBand, int32_t type);
