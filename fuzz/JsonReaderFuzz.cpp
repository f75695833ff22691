// The lenient JSON reader of the result logs and peers: read, write back, read
// the written text again, and search a member by name.
#include <cstddef>
#include <cstdint>
#include <string>

#include "logging/Json.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    JSON::JSON_DATA document(text);
    std::string written;
    document.Write(written);
    JSON::JSON_DATA again(written);
    JSON::JSON_Data_Search search;
    JSON::JSON_VALUE value;
    search.Find(document.nodes, "name", value);
    JSON::FindNodeById(document.nodes, 3);
    return 0;
}
