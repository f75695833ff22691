// RZC sweep parameter files: the input is read as the general parameter file
// into the emptied store, then as a board file over what that left, and the
// stored sets are looked up as the calibration nodes do. Badly formatted
// nodes end the read with the system's exception, by design.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzScratch.h"
#include "base/CApplicationException.h"
#include "sweep/RZCParamStore.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz_support::ScratchFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = fuzz_support::WriteInputFile(data, size, "RZC_Params.xml");
    for (const bool isBoardFile : {false, true}) {
        try {
            RZCParseParamsFile(path, isBoardFile);
        } catch (const CApplicationException&) {
        }
    }
    std::vector<std::string> errors;
    for (const int32_t tech : {1, 10, 18}) {
        for (const int32_t sweepType : {1000, 2000, 2001}) {
            ESCParamBlock block;
            ESCParamBlock_InitFresh(block);
            RZCGetSweepParams(tech, sweepType, 3, 0, 0, block, errors);
        }
    }
    return 0;
}
