// NV source files as the NV tool loads them from disk: the input is read as a
// source file into a tool that knows the item definitions of the test
// fixtures (so that values meet their definitions), then once more into one
// that knows none (every item is new to it). Bad files end in a result code
// and log lines, never in an exception.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzScratch.h"
#include "phonelib/nvtool/NVTool_Manager.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz_support::ScratchFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = fuzz_support::WriteInputFile(data, size, "NvSource.xml");
    int32_t loaded = 0;
    int32_t result = 0;
    {
        NVTool_Manager defined;
        int32_t count = 0;
        defined.LoadNVDefinitionFile(RFCAL_NV_FIXTURES "/nv_definitions.xml", count, result);
        defined.LoadNVsFromSource(path, loaded, result);
    }
    NVTool_Manager bare;
    bare.LoadNVsFromSource(path, loaded, result);
    return 0;
}
