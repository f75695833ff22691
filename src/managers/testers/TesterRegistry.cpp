#include "managers/testers/TesterRegistry.h"

#include "base/CApplicationException.h"
#include "equipment/CIEEE488_EVFactory.h"
#include "repository/IGlobalRepository.h"
#include "repository/TextHelpers.h"

#include <algorithm>

namespace tester_registry {

void ScanStation(const std::vector<std::string>& acceptedNames, const std::function<void(CIEEE488_EV*)>& add)
{
    ScanStation(
        [&acceptedNames](const EquipmentConfigItem& item) {
            const std::string name = StripWhitespaceToUpper(item.name);
            return std::find(acceptedNames.begin(), acceptedNames.end(), name) != acceptedNames.end();
        },
        add);
}

void ScanStation(const std::function<bool(const EquipmentConfigItem&)>& accepts,
                 const std::function<void(CIEEE488_EV*)>& add)
{
    try {
        std::vector<EquipmentConfigItem> items;
        GetGlobalRepository()->GetEquipmentList(items);
        for (const EquipmentConfigItem& item : items) {
            if (accepts(item))
                add(CIEEE488_EVFactory::getEquipment(item.identifier));
        }
    } catch (...) {
        // A tester that cannot be opened ends the scan; those found stay.
    }
}

int FindCallProcessor(const std::vector<CIEEE488_EV*>& sessions)
{
    if (sessions.empty())
        return -1;
    for (size_t i = 0; i < sessions.size(); ++i)
        if (getEquipmentDefinition(sessions[i]).identifier.find("CALL_PROCESSOR") != std::string::npos)
            return static_cast<int>(i);
    return 0;
}

void ThrowNoEquipPresent(const char* sourceFile, int line)
{
    throw CApplicationException("GENERAL_EXCEPTION", " - no equip present.", sourceFile, line, "");
}

} // namespace tester_registry
