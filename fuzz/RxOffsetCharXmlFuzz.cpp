// Rx offset characterization files: the input read into a table, then a
// small table merged into it as the writer does with an existing file.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzScratch.h"
#include "sweep/RxOffsetCharTableGenerator.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz_support::ScratchFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = fuzz_support::WriteInputFile(data, size, "RxOffsetChar.xml");
    RxOffsetCharTableGenerator table;
    table.LoadFile(path);
    RxCharOffsetMap offsets;
    table.GetRxOffsets(44, 0, 0, offsets);
    offsets[{0, 1, 19300, 0}] = -12;
    RxOffsetCharData merged;
    merged[{44, 0, 0}] = offsets;
    if (table.WriteRxOffsetCharDataXml(merged, path))
        table.LoadFile(path);
    return 0;
}
