#pragma once
// How the emulated phone takes RF NV requests (FTM mode 36): not at all
// ("no RF NV": every RF NV request and the transfer-size query get the
// bad-command error response), version 1 only (single reads and writes;
// the transfer-size query and the chunked requests get the error), or
// version 1 and 2 (everything reaches the RFNV store of FtmEngine). Items
// can be given a status that their RF NV reads and writes answer instead.
// Construct it before the FtmEngine so that it sees the requests first.
//
// DecodeNvRequests turns the phone's request list into a log of its NV
// requests: classic reads and writes, PRL chunks and the RF NV family.
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "phone_emulator/PhoneModel.h"

namespace emu {

class RfnvAccessSettings {
public:
    enum class Mode { NoRfnv, Version1Only, Version1And2 };

    explicit RfnvAccessSettings(PhoneModel& model, Mode mode = Mode::Version1And2);
    void SetMode(Mode mode);
    Mode GetMode();
    // RF NV reads and writes of the id answer this FTM status and change nothing.
    void SetItemStatus(uint16_t id, uint16_t status);

private:
    bool Handle(const Bytes& r, std::vector<Reply>& replies);

    std::mutex m_mx;
    Mode m_mode;
    std::map<uint16_t, uint16_t> m_itemStatus;
};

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
