// The configuration documents as files: the input is read as a general or
// station configuration (typed item groups) and as an equipment
// configuration, into a repository as their owner. A ConfigItem without its
// name or value ends the read with the system's exception, by design.
#include <cstddef>
#include <cstdint>

#include "FuzzScratch.h"
#include "base/CApplicationException.h"
#include "repository/CGlobalRepositoryV1_0.h"
#include "repository/config/EquipmentConfiguration.h"
#include "repository/config/GenericConfiguration.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz_support::ScratchFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = fuzz_support::WriteInputFile(data, size, "Config.xml");
    CGlobalRepositoryV1_0 repository;
    try {
        GenericConfigTypes::GenericConfiguration generic(&repository);
        generic.AddConfigurationFromXmlFile(7, path);
    } catch (const CApplicationException&) {
    }
    try {
        EquipmentConfigTypes::EquipmentConfiguration equipment(&repository);
        equipment.AddConfigurationFromXmlFile(path);
    } catch (const CApplicationException&) {
    }
    return 0;
}
