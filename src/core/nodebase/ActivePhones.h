#pragma once
// Accessors of the phone access layer's active-phone state and the
// process-wide choice of the phone library's target type.

#include <cstdint>
#include <vector>

#include "core/nodebase/PhoneSeams.h"

// The process-wide active-phone map itself (callers read and change it).
phone_seam::ActivePhoneMap& GetActivePhoneMap();
// The phone indexes of the active-phone map in ascending order.
std::vector<uint32_t> GetActivePhoneIndexes();
// The smallest key of the record's HWID map / second map; 0 when empty.
uint32_t GetFirstActivePhoneValue(const phone_seam::ActivePhoneRecord& record);
uint32_t GetFirstSecondaryValue(const phone_seam::ActivePhoneRecord& record);

// Hands the type to the phone library, then stores it.
void SetPhoneLibraryTargetType(uint8_t type);
// Hands the stored type to the phone library; the stored 3 (start-up value)
// becomes 1 when the repository's "TRUXTargetTypeKPX" is true, else 0.
void ApplyPhoneLibraryTargetType();
uint8_t GetStoredPhoneLibraryTargetType();
// Closes every phone connection of the phone library.
void CloseAllPhoneConnections();
