#pragma once
// Enhanced internal device calibration by instruction mask: the caller's
// request record and the result record the response is copied into.
#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
struct FtmEnhInternalDeviceCalRequest {
    uint16_t requestLength;   // the header's request-length field
    uint16_t responseLength;  // the header's response-length field
    uint8_t a;
    uint8_t b;
    uint16_t action;
    uint32_t device;
    uint32_t instruction;     // n: the request carries the mask 1 << n
    uint8_t c;
    uint8_t d;
    uint16_t e;
    uint32_t f;
    uint16_t g;
    // The instruction's fields in request order: instruction 0 uses 55
    // bytes, 3 uses 7 and 4 uses 27.
    uint8_t fields[55];
};
static_assert(sizeof(FtmEnhInternalDeviceCalRequest) == 26 + 55);

struct FtmEnhInternalDeviceCalResult {
    static constexpr size_t kDataSize = 3108;
    static constexpr size_t kMaxEntries = (kDataSize - 32) / 3;
    uint8_t data[kDataSize];
    uint16_t entryCount;
    uint8_t entries[kMaxEntries][3];
};
#pragma pack(pop)
