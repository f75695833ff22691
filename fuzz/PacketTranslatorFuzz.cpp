// The packet translator: a field description ("WORD:a,BYTE:b") decoding packet
// bytes (ParsePacket), and a build description making a packet (BuildPacket),
// with the separators of the input.
//
// Input: item and pair separator bytes, u16 length of the description, the
// description, then the packet bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "FuzzInput.h"
#include "logging/CPacketTranslator.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInput in(data, size);
    const char item = static_cast<char>(in.Byte());
    const char pair = static_cast<char>(in.Byte());
    const std::vector<uint8_t> description = in.Block();
    const std::string text(description.begin(), description.end());
    // The packet in a buffer of its own size, so that a read past it is seen.
    const std::vector<uint8_t> packet = in.Rest();

    CPacketTranslator translator(item == 0 ? ',' : item, pair == 0 ? ':' : pair);
    std::vector<std::pair<std::string, std::string>> fields;
    translator.ParsePacket(text.c_str(), packet.data(), static_cast<int>(packet.size()), fields);
    int built = 0;
    translator.BuildPacket(text.c_str(), &built);
    return 0;
}
