// The path-loss files: the input read as a calibration database file (either
// format, as the calibration manager loads it, into empty and into existing
// configurations) and as a path-list loss file. The XML layer's own errors
// come as platform::xml::XmlError, by design.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzScratch.h"
#include "platform/xml/XmlDocument.h"
#include "repository/pathloss/CalibrationDatabaseFile.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz_support::ScratchFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = fuzz_support::WriteInputFile(data, size, "CalDB.xml");
    CalibrationDatabaseFile file;
    CalConfigurations configurations;
    try {
        file.Read(path, configurations, false);
        file.Read(path, configurations, true);
    } catch (const platform::xml::XmlError&) {
    }
    CalConfigurations pathList;
    try {
        file.ReadPathListFile(path, pathList);
    } catch (const platform::xml::XmlError&) {
    }
    return 0;
}
