#pragma once
// The phone's request list read as a log of its NV requests: classic reads
// and writes, PRL chunks and the RF NV family (FTM mode 36).
#include <cstdint>
#include <string>
#include <vector>

#include "phone_emulator/PhoneEmulator.h"

namespace emu {

struct NvRequest {
    // "NV_READ", "NV_WRITE", "PRL_WRITE", "RFNV_READ", "RFNV_WRITE",
    // "RFNV_READ_V2", "RFNV_WRITE_V2", "MAX_TRANSFER_SIZE".
    std::string family;
    uint16_t id = 0;
    uint32_t length = 0;   // data bytes carried (write requests)
    uint32_t offset = 0;   // RFNV_READ_V2
    uint8_t append = 0;    // RFNV_WRITE_V2: 0 first chunk, 1 later ones
    uint8_t sequence = 0;  // PRL_WRITE
    uint8_t more = 0;      // PRL_WRITE
    uint8_t nam = 0;       // PRL_WRITE
    uint16_t bits = 0;     // PRL_WRITE
    Bytes data;            // write requests: the data bytes
};

std::vector<NvRequest> DecodeNvRequests(const std::vector<Bytes>& requests);

} // namespace emu
