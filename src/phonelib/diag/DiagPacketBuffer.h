#pragma once
// Request/response buffer in which diag commands are built and taken apart.
// Fixed size, no heap use. Responses are read from their end towards the start.
#include <cstdint>
#include <string>

struct DiagPacketBlock {
    uint8_t data[16384];
    uint16_t length;
};

class DiagPacketBuffer {
public:
    static constexpr uint16_t kSize = 8192;

    DiagPacketBuffer() { Clear(); }
    void Clear();

    uint16_t PushByte(uint32_t value);
    uint16_t PushWord(uint32_t value);
    void PushDword(uint32_t value);
    void PushQword(uint32_t low, uint32_t high);
    void PushBytes(const void* source, uint32_t n);
    void PushBlock(const DiagPacketBlock& block);

    bool PopByte(uint8_t& out);
    bool PopWord(uint16_t& out);
    bool PopDword(uint32_t& out);
    bool PopBytes(void* out, uint32_t n);

    uint8_t request[kSize];
    uint8_t response[kSize];
    uint16_t requestLength;
    uint16_t responseLength;
    uint16_t readCursor;

private:
    bool Take(uint32_t k, const uint8_t*& where);
};

// zlib compress/uncompress; return zlib's result code (0 on success).
int TRUX_Compress(uint8_t* destination, unsigned long* destinationLength, const uint8_t* source, unsigned long sourceLength);
int TRUX_Uncompress(uint8_t* destination, unsigned long* destinationLength, const uint8_t* source, unsigned long sourceLength);

std::string StringPlusNumber(const std::string& text, long long number);
std::string StringPlusDouble(const std::string& text, double value);
