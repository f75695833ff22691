#include "sweep/agents/SkippedPathKeys.h"

#include "sweep/SweepParams.h"

std::vector<ESCLookupKey> SkippedFbrxPathKeys(const RZCSweepParamBlock& band)
{
    std::vector<ESCLookupKey> keys;
    for (const auto& [key, record] : band.fbrxGainByPath.Entries())
        if (record.Skip_Path != 0)
            keys.push_back(key);
    return keys;
}

std::vector<ESCLookupKey> SkippedRxPathKeys(const RZCSweepParamBlock& band)
{
    std::vector<ESCLookupKey> keys;
    for (const auto& [key, record] : band.rxGainByPath)
        if (record.Skip_Path != 0)
            keys.push_back(ESCLookupKey::ForPathKey(uint32_t(key.signalPath), key.rfmDevice, key.antennaPath,
                                                    key.pllId, key.extra1));
    return keys;
}
