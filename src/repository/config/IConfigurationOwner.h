#pragma once
// What the configuration readers need of the repository that owns them: typed
// stores under a configuration group, the equipment list and the error report.
// The repository implementation provides it; the readers keep no items.
#include <cstdint>
#include <string>

#include "repository/config/EquipmentConfigItem.h"

class IConfigurationOwner {
public:
    virtual ~IConfigurationOwner() = default;

    // Stores a configuration item under `group` (key as given; the owner brings
    // it into key normal form and ignores the groups it never stores).
    virtual void SetGroupString(int32_t group, const std::string& key, const std::string& value) = 0;
    virtual void SetGroupDouble(int32_t group, const std::string& key, double value) = 0;
    // An int-typed field (equipment addresses, ports, delays).
    virtual void SetGroupInt(int32_t group, const std::string& key, int32_t value) = 0;
    // A long-typed item (LongItems, the equipment filter index): 32 bits.
    virtual void SetGroupLong(int32_t group, const std::string& key, int32_t value) = 0;
    virtual void SetGroupBool(int32_t group, const std::string& key, bool value) = 0;
    virtual void SetGroupLinkType(int32_t group, const std::string& key, EquipCommTL_Type value) = 0;

    // Appends a copy of the entry to the equipment list.
    virtual void AppendEquipment(const EquipmentConfigItem& item) = 0;

    // An error message (queued while the owner loads its configuration).
    virtual void ReportError(const std::string& text) = 0;
};
