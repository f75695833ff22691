#include "phonelib/diag/DiagPacketBuffer.h"

#include <cstring>
#include <sstream>
#include <zlib.h>

void DiagPacketBuffer::Clear()
{
    std::memset(request, 0xAA, sizeof request);
    std::memset(response, 0xBB, sizeof response);
    requestLength = 0;
    responseLength = kSize;
    readCursor = 0;
}

uint16_t DiagPacketBuffer::PushByte(uint32_t value)
{
    const uint16_t before = requestLength;
    if (requestLength < kSize - 1)
        request[requestLength++] = static_cast<uint8_t>(value);
    return before;
}

uint16_t DiagPacketBuffer::PushWord(uint32_t value)
{
    const uint16_t before = requestLength;
    if (requestLength < kSize - 2) {
        request[requestLength++] = static_cast<uint8_t>(value);
        request[requestLength++] = static_cast<uint8_t>(value >> 8);
    }
    return before;
}

void DiagPacketBuffer::PushDword(uint32_t value)
{
    if (requestLength < kSize - 4)
        for (int i = 0; i < 4; ++i)
            request[requestLength++] = static_cast<uint8_t>(value >> (8 * i));
}

void DiagPacketBuffer::PushQword(uint32_t low, uint32_t high)
{
    if (requestLength <= kSize - 9) {
        for (int i = 0; i < 4; ++i)
            request[requestLength++] = static_cast<uint8_t>(low >> (8 * i));
        for (int i = 0; i < 4; ++i)
            request[requestLength++] = static_cast<uint8_t>(high >> (8 * i));
    }
}

void DiagPacketBuffer::PushBytes(const void* source, uint32_t n)
{
    if (source == nullptr && n != 0)
        return;
    if (n < kSize && requestLength < kSize - n) {
        if (n != 0)
            std::memcpy(request + requestLength, source, n);
        requestLength = static_cast<uint16_t>(requestLength + n);
    }
}

void DiagPacketBuffer::PushBlock(const DiagPacketBlock& block)
{
    PushBytes(block.data, block.length);
}

bool DiagPacketBuffer::Take(uint32_t k, const uint8_t*& where)
{
    if (readCursor == 0)
        readCursor = responseLength > kSize ? kSize : responseLength;
    if (readCursor < k)
        return false;
    readCursor = static_cast<uint16_t>(readCursor - k);
    where = response + readCursor;
    return true;
}

bool DiagPacketBuffer::PopByte(uint8_t& out)
{
    const uint8_t* p;
    if (!Take(1, p))
        return false;
    out = p[0];
    return true;
}

bool DiagPacketBuffer::PopWord(uint16_t& out)
{
    const uint8_t* p;
    if (!Take(2, p))
        return false;
    out = static_cast<uint16_t>(p[0] | (p[1] << 8));
    return true;
}

bool DiagPacketBuffer::PopDword(uint32_t& out)
{
    const uint8_t* p;
    if (!Take(4, p))
        return false;
    out = static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
          (static_cast<uint32_t>(p[3]) << 24);
    return true;
}

bool DiagPacketBuffer::PopBytes(void* out, uint32_t n)
{
    const uint8_t* p;
    if (!Take(n, p))
        return false;
    if (n != 0)
        std::memcpy(out, p, n);
    return true;
}

int TRUX_Compress(uint8_t* destination, unsigned long* destinationLength, const uint8_t* source, unsigned long sourceLength)
{
    uLongf len = *destinationLength;
    const int rc = compress(destination, &len, source, sourceLength);
    *destinationLength = len;
    return rc;
}

int TRUX_Uncompress(uint8_t* destination, unsigned long* destinationLength, const uint8_t* source, unsigned long sourceLength)
{
    uLongf len = *destinationLength;
    const int rc = uncompress(destination, &len, source, sourceLength);
    *destinationLength = len;
    return rc;
}

std::string StringPlusNumber(const std::string& text, long long number)
{
    std::ostringstream os;
    os << text << number;
    return os.str();
}

std::string StringPlusDouble(const std::string& text, double value)
{
    std::ostringstream os;
    os << text << value;
    return os.str();
}
