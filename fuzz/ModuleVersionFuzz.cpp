// The version-resource reader: the input as an executable file whose
// numeric versions, description and product version are read.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzScratch.h"
#include "core/CModuleVersion.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz_support::ScratchFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = fuzz_support::WriteInputFile(data, size, "module.exe");
    CModuleVersion version;
    version.ReadVersionInfo(path);
    CModuleVersion_V2 extended;
    extended.ReadProductVersion(path);
    return 0;
}
