#pragma once
// Narrow access to the IDC cal path records of the RZC view of the RF
// paths. That view comes later; until a source is installed every query
// raises the repository's "no IDC path records" exception.
#include <cstdint>

class IIDCCalPathSource {
public:
    virtual ~IIDCCalPathSource() = default;
    // Number of IDC cal path records of the type; throws CApplicationException
    // when the band holds no IDC path records at all.
    virtual int32_t CountIDCCalPaths(int32_t technology, int32_t band, uint8_t subBand, int32_t type) = 0;
};

IIDCCalPathSource* SetIDCCalPathSource(IIDCCalPathSource* source);
int32_t QueryIDCCalPathsFromRFCRepository(int32_t technology, int32_t band, uint8_t subBand, int32_t type);
