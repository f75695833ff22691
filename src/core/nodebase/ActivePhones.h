#pragma once
// The process-wide active-phone state of a multi-phone station (the phone
// handle manager keeps it, the node base and the nodes read it) and the
// process-wide choice of the phone library's target type.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/nodebase/PhoneSeams.h"

// One phone of a multi-phone station. A value type.
struct ActivePhoneRecord {
    std::string name = "Unknown";
    std::string configuredName;               // names the phone's log file
    phone_seam::PhoneHandle phoneHandle = nullptr;
    uint16_t comPort = 0xFFFF;                // 0xFFFF: no port yet (auto detect)
    std::set<uint32_t> hwIds;                 // the phone's one HWID once found
    std::set<uint32_t> chipFamilies;
    std::set<uint32_t> chipInfoIds;
    std::set<int> technologies;               // technology numbers of CBandHelper

    // The technology names in set order joined by "/" ("" for none).
    std::string TechnologiesToString() const;
};
using ActivePhoneMap = std::map<uint32_t, ActivePhoneRecord>;

// The process-wide active-phone map itself (callers read and change it).
ActivePhoneMap& GetActivePhoneMap();
// The active phone index (0 at start) and the multi-phone access method
// (0 by the active index, 1 by technology; 0 at start), stored as given.
uint32_t GetStoredActivePhoneIndex();
void StoreActivePhoneIndex(uint32_t index);
int32_t GetStoredMultiPhoneAccessMethod();
void StoreMultiPhoneAccessMethod(int32_t method);
// The phone indexes of the active-phone map in ascending order.
std::vector<uint32_t> GetActivePhoneIndexes();
// The smallest HWID / chip family of the record; 0 when it has none.
uint32_t GetFirstActivePhoneValue(const ActivePhoneRecord& record);
uint32_t GetFirstSecondaryValue(const ActivePhoneRecord& record);

// Hands the type to the phone library, then stores it.
void SetPhoneLibraryTargetType(uint8_t type);
// Hands the stored type to the phone library; the stored 3 (start-up value)
// becomes 1 when the repository's "TRUXTargetTypeKPX" is true, else 0.
void ApplyPhoneLibraryTargetType();
uint8_t GetStoredPhoneLibraryTargetType();
// Closes every phone connection of the phone library.
void CloseAllPhoneConnections();
