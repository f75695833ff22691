// The test-tree file (.xtt) as the tree loader reads it: load, then every
// test and every parameter through the reader's getters.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzScratch.h"
#include "server/TestTreeFile.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz_support::ScratchFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = fuzz_support::WriteInputFile(data, size, "tree.xtt");
    TestTreeFile tree;
    if (!tree.LoadTestTree(path))
        return 0;
    for (int32_t t = 0; t < tree.GetTestCount(); ++t) {
        std::string name, className;
        int32_t count = 0;
        tree.GetTest(t, name, className, count);
        for (int32_t p = 0; p < count; ++p) {
            TestTreeParameter parameter;
            tree.GetTestParameter(t, p, parameter);
        }
    }
    return 0;
}
