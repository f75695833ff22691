#pragma once
// Reading named items of the phone's RF path records and the path records
// of a band from the process-wide RF configuration repository.
#include <cstdint>
#include <string>

struct BandPathRecord;

// Writes the named item of the record into the caller's variable; a record
// without the item raises CApplicationException naming it (file
// "SUITE/Utilities/RFConfigQuickAccess/RFConfigQuickAccess", line 107).
void RFConfigQuickAccess_GetIndexedItem(const BandPathRecord& record, const std::string& item, int64_t* out);

template <typename T>
void RFConfigQuickAccess_GetIndexedItem(const BandPathRecord& record, const std::string& item, T* out)
{
    int64_t v = 0;
    RFConfigQuickAccess_GetIndexedItem(record, item, &v);
    *out = static_cast<T>(v);
}

// The path record at an index of the band's path table (null when none).
const BandPathRecord* RFConfigPathRecord(int32_t technology, int32_t band, uint8_t subBand, int32_t index);
