#include "phone_emulator/RfnvAccessSettings.h"

namespace emu {

inline namespace rfnv_access_detail {

uint16_t RfnvWord(const Bytes& b, size_t at)
{
    return at + 2 <= b.size() ? static_cast<uint16_t>(b[at] | (b[at + 1] << 8)) : 0;
}

uint32_t RfnvDword(const Bytes& b, size_t at)
{
    return static_cast<uint32_t>(RfnvWord(b, at)) | (static_cast<uint32_t>(RfnvWord(b, at + 2)) << 16);
}

constexpr uint16_t kRfnvMode = 36;
constexpr uint8_t kBadCommand = 19;

} // namespace rfnv_access_detail

RfnvAccessSettings::RfnvAccessSettings(PhoneModel& model, Mode mode) : m_mode(mode)
{
    model.AddFtmHook([this](const Bytes& r, std::vector<Reply>& replies) { return Handle(r, replies); });
}

void RfnvAccessSettings::SetMode(Mode mode)
{
    std::lock_guard<std::mutex> l(m_mx);
    m_mode = mode;
}

RfnvAccessSettings::Mode RfnvAccessSettings::GetMode()
{
    std::lock_guard<std::mutex> l(m_mx);
    return m_mode;
}

void RfnvAccessSettings::SetItemStatus(uint16_t id, uint16_t status)
{
    std::lock_guard<std::mutex> l(m_mx);
    m_itemStatus[id] = status;
}

bool RfnvAccessSettings::Handle(const Bytes& r, std::vector<Reply>& replies)
{
    if (r.size() < 10 || r[0] != 75 || r[1] != 11 || RfnvWord(r, 2) != kRfnvMode)
        return false;
    const uint16_t command = RfnvWord(r, 4);
    const bool version1 = command == 604 || command == 605;
    const bool version2 = command == 631 || command == 632 || command == 633;
    if (!version1 && !version2)
        return false;
    std::lock_guard<std::mutex> l(m_mx);
    if (m_mode == Mode::NoRfnv || (m_mode == Mode::Version1Only && version2)) {
        replies = {Reply{PhoneEmulator::ErrorReply(kBadCommand, r)}};
        return true;
    }
    if (command == 633 || r.size() < 12)
        return false;
    const auto status = m_itemStatus.find(RfnvWord(r, 10));
    if (status == m_itemStatus.end())
        return false;
    // The status alone, with no data: {head, status, 0, size 0 (, remaining 0)}.
    Bytes out(r.begin(), r.begin() + 10);
    for (uint16_t w : {status->second, uint16_t(0), uint16_t(0)}) {
        out.push_back(static_cast<uint8_t>(w));
        out.push_back(static_cast<uint8_t>(w >> 8));
    }
    if (command == 631)
        out.insert(out.end(), 4, 0);
    if (command == 605 || command == 632)
        out.resize(12);
    replies = {Reply{out}};
    return true;
}

std::vector<NvRequest> DecodeNvRequests(const std::vector<Bytes>& requests)
{
    std::vector<NvRequest> log;
    for (const Bytes& r : requests) {
        if (r.empty())
            continue;
        NvRequest q;
        if ((r[0] == 38 || r[0] == 39) && r.size() >= 5) {
            q.family = r[0] == 38 ? "NV_READ" : "NV_WRITE";
            q.id = RfnvWord(r, 1);
            // A read carries the data area and a status, a write the data alone.
            q.length = static_cast<uint32_t>(r.size() - (r[0] == 38 ? 5 : 3));
            if (r[0] == 39)
                q.data.assign(r.begin() + 3, r.end());
        } else if (r[0] == 72 && r.size() >= 6) {
            q.family = "PRL_WRITE";
            q.sequence = r[1];
            q.more = r[2];
            q.nam = r[3];
            q.bits = RfnvWord(r, 4);
            q.length = static_cast<uint32_t>(r.size() - 6);
            q.data.assign(r.begin() + 6, r.end());
        } else if (r.size() >= 10 && r[0] == 75 && r[1] == 11 && RfnvWord(r, 2) == kRfnvMode) {
            const uint16_t command = RfnvWord(r, 4);
            q.id = RfnvWord(r, 10);
            if (command == 604) {
                q.family = "RFNV_READ";
            } else if (command == 605) {
                q.family = "RFNV_WRITE";
                q.length = RfnvWord(r, 12);
                if (r.size() >= 14)
                    q.data.assign(r.begin() + 14, r.end());
            } else if (command == 631) {
                q.family = "RFNV_READ_V2";
                q.offset = RfnvDword(r, 12);
            } else if (command == 632) {
                q.family = "RFNV_WRITE_V2";
                q.length = RfnvWord(r, 12);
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
