// The server's command line: the input cut into tokens at zero bytes, parsed
// by the standard switches and by the server's own options.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "server/CCustomCommandLineInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<std::string> tokens(1);
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0)
            tokens.emplace_back();
        else
            tokens.back() += static_cast<char>(data[i]);
    }
    StandardCommandLineInfo standard;
    standard.Parse(tokens);
    CCustomCommandLineInfo custom;
    custom.Parse(tokens);
    custom.InitialPositionIndex();
    return 0;
}
