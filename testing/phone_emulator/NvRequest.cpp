#include "phone_emulator/NvRequest.h"

namespace emu {

inline namespace nv_request_detail {

uint16_t NvRequestWord(const Bytes& b, size_t at)
{
    return at + 2 <= b.size() ? static_cast<uint16_t>(b[at] | (b[at + 1] << 8)) : 0;
}

uint32_t NvRequestDword(const Bytes& b, size_t at)
{
    return static_cast<uint32_t>(NvRequestWord(b, at)) | (static_cast<uint32_t>(NvRequestWord(b, at + 2)) << 16);
}

constexpr uint16_t kNvRequestRfnvMode = 36;

} // namespace nv_request_detail

std::vector<NvRequest> DecodeNvRequests(const std::vector<Bytes>& requests)
{
    std::vector<NvRequest> log;
    for (const Bytes& r : requests) {
        if (r.empty())
            continue;
        NvRequest q;
        if ((r[0] == 38 || r[0] == 39) && r.size() >= 5) {
            q.family = r[0] == 38 ? "NV_READ" : "NV_WRITE";
            q.id = NvRequestWord(r, 1);
            // A read carries the data area and a status, a write the data alone.
            q.length = static_cast<uint32_t>(r.size() - (r[0] == 38 ? 5 : 3));
            if (r[0] == 39)
                q.data.assign(r.begin() + 3, r.end());
        } else if (r[0] == 72 && r.size() >= 6) {
            q.family = "PRL_WRITE";
            q.sequence = r[1];
            q.more = r[2];
            q.nam = r[3];
            q.bits = NvRequestWord(r, 4);
            q.length = static_cast<uint32_t>(r.size() - 6);
            q.data.assign(r.begin() + 6, r.end());
        } else if (r.size() >= 10 && r[0] == 75 && r[1] == 11 && NvRequestWord(r, 2) == kNvRequestRfnvMode) {
            const uint16_t command = NvRequestWord(r, 4);
            q.id = NvRequestWord(r, 10);
            if (command == 604) {
                q.family = "RFNV_READ";
            } else if (command == 605) {
                q.family = "RFNV_WRITE";
                q.length = NvRequestWord(r, 12);
                if (r.size() >= 14)
                    q.data.assign(r.begin() + 14, r.end());
            } else if (command == 631) {
                q.family = "RFNV_READ_V2";
                q.offset = NvRequestDword(r, 12);
            } else if (command == 632) {
                q.family = "RFNV_WRITE_V2";
                q.length = NvRequestWord(r, 12);
                q.append = r.size() > 14 ? r[14] : 0;
                if (r.size() >= 15)
                    q.data.assign(r.begin() + 15, r.end());
            } else if (command == 633) {
                q.family = "MAX_TRANSFER_SIZE";
                q.id = 0;
            } else {
                continue;
            }
        } else {
            continue;
        }
        log.push_back(std::move(q));
    }
    return log;
}

} // namespace emu
