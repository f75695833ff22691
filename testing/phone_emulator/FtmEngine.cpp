#include "phone_emulator/FtmEngine.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace emu {

inline namespace ftm_engine_detail {

uint16_t Get16(const Bytes& b, size_t at)
{
    return at + 2 <= b.size() ? static_cast<uint16_t>(b[at] | (b[at + 1] << 8)) : 0;
}
uint32_t Get32(const Bytes& b, size_t at)
{
    return static_cast<uint32_t>(Get16(b, at)) | (static_cast<uint32_t>(Get16(b, at + 2)) << 16);
}
void Add16(Bytes& b, uint32_t v)
{
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
void Add32(Bytes& b, uint32_t v)
{
    Add16(b, v);
    Add16(b, v >> 16);
}

} // namespace ftm_engine_detail


FtmEngine::FtmEngine(PhoneModel& model) : m_model(model)
{
    model.AddFtmHook([this](const Bytes& r, std::vector<Reply>& replies) { return Handle(r, replies); });
}

bool FtmEngine::Handle(const Bytes& r, std::vector<Reply>& replies)
{
    if (r.size() < 6 || r[1] != 11)
        return false;
    const uint16_t mode = Get16(r, 2);
    const uint16_t command = Get16(r, 4);
    std::lock_guard<std::mutex> l(m_mx);
    if (r[0] == 128) {
        auto d = m_delayed.find({mode, command});
        if (d != m_delayed.end()) {
            Bytes out(r.begin(), r.begin() + 4);
            Add32(out, 0);
            Add16(out, 0);
            Add16(out, 0);
            out.insert(out.end(), d->second.begin(), d->second.end());
            replies = {Reply{out}};
            return true;
        }
    }
    if (mode == 20 && command == 130 && r.size() >= 16) {
        Bytes out(r.begin(), r.begin() + 10);
        Add16(out, m_freqSweepStatus);
        replies = {Reply{out}};
        const uint8_t f = r[12];
        const uint8_t s = r[13];
        const size_t need = 16 + 2u * f + 4u * s + 4u * s;
        if (m_freqSweepStatus == 0 && r.size() >= need && m_model.IsFtmLogEnabled(11)) {
            const uint8_t* p = r.data() + 16;
            const uint8_t* channels = p;
            const uint8_t* pdm = channels + 2 * f;
            const uint8_t* agc = pdm + 2 * s;
            const uint8_t* bytes = agc + 2 * s;  // PA range, read HDET, Rx action, Rx power mode
            Bytes body;
            Add16(body, 11);
            body.insert(body.end(), r.begin() + 10, r.begin() + 14);  // chain, F, S
            body.insert(body.end(), channels, channels + 2 * f);
            body.insert(body.end(), pdm, pdm + 2 * s);
            body.insert(body.end(), agc, agc + 2 * s);
            for (unsigned i = 0; i < f; ++i)
                for (unsigned k = 0; k < s; ++k)
                    Add16(body, static_cast<uint32_t>(Get16(r, 16 + 2 * i) + k));
            body.insert(body.end(), bytes, bytes + 2 * s);
            for (unsigned i = 0; i < f; ++i)
                for (unsigned k = 0; k < s; ++k)
                    Add16(body, 1000 + 20 * i + k);
            body.insert(body.end(), bytes + 2 * s, bytes + 4 * s);
            Reply log{PhoneEmulator::LogPacket(0x117C, body)};
            log.delayMs = 3;
            replies.push_back(log);
        }
        return true;
    }
    if (mode == 20 && command == 655 && m_rfPathNext < m_rfPath.size() && r.size() >= 8) {
        const Bytes& packet = m_rfPath[m_rfPathNext++];
        Bytes out(r.begin(), r.begin() + 8);
        Add16(out, static_cast<uint32_t>(static_cast<int>(10 + packet.size()) + m_rfPathSkew));
        out.insert(out.end(), packet.begin(), packet.end());
        replies = {Reply{out}};
        return true;
    }
    auto it = m_answers.find({mode, command});
    if (it != m_answers.end()) {
        const Answer& a = it->second;
        if (a.errorCode != 0) {
            replies = {Reply{PhoneEmulator::ErrorReply(a.errorCode, r)}};
            return true;
        }
        Bytes out(r.begin(), r.begin() + static_cast<long>(std::min<size_t>(a.withLengths ? 10 : 6, r.size())));
        if (a.withLengths)
            Add16(out, a.status);
        out.insert(out.end(), a.data.begin(), a.data.end());
        replies = {Reply{out}};
        return true;
    }
    if (mode == 20 && (command == 863 || command == 1000)) {
        // The request echoed, then the result.
        Bytes out = r;
        Bytes result(38, 0);
        const size_t n = command == 1000 ? 6 : 3;
        for (size_t k = 0; k < n && 6 + k < r.size(); ++k)
            result[k] = r[6 + k];
        for (size_t k = 0; k < 3; ++k) {
            result[8 + 10 * k] = static_cast<uint8_t>(m_rffeIds[k] & 0xFF);
            result[9 + 10 * k] = static_cast<uint8_t>(m_rffeIds[k] >> 8);
        }
        out.insert(out.end(), result.begin(), result.end());
        replies = {Reply{out}};
        return true;
    }
    if (command == 606 || command == 145) {
        Bytes out = r;
        Add16(out, m_iciError);
        replies = {Reply{out}};
        if (m_iciError == 0 && m_model.IsFtmLogEnabled(32)) {
            for (int i = 0; i < m_iciPackets; ++i) {
                const int index = i == m_iciRepeatAt && i > 0 ? i - 1 : i;
                Bytes body;
                Add16(body, 32);
                body.push_back(static_cast<uint8_t>(index));
                body.push_back(0);
                for (int k = 0; k < 1600; ++k)
                    body.push_back(static_cast<uint8_t>(index * 7 + k));
                Reply log{PhoneEmulator::LogPacket(0x117C, body)};
                log.delayMs = 2 + i;
                replies.push_back(log);
            }
        }
        return true;
    }
    if ((mode == 52 || mode == 53) && r.size() >= 10) {
        replies = {Reply{Ap(r, command)}};
        return true;
    }
    if (mode == 36 && r.size() >= 10 && (command == 604 || command == 605 || command == 631 || command == 632 || command == 633)) {
        // A phone without RFNV access answers none of them; one with the
        // first version only has neither the size query nor the chunked forms.
        const bool unanswered = m_access == 0 || (m_access == 1 && command != 604 && command != 605);
        replies = {Reply{unanswered ? PhoneEmulator::ErrorReply(20, r) : Rfnv(r, command)}};
        return true;
    }
    return false;
}

Bytes FtmEngine::Rfnv(const Bytes& r, uint16_t command)
{
    Bytes out(r.begin(), r.begin() + 10);
    const uint16_t id = Get16(r, 10);
    if (command != 633 && r.size() >= 12 && AnswersItemStatus(id)) {
        // The status alone: {status, 0, size 0 (, remaining 0)} for reads.
        const uint16_t status = m_statusById.at(id).status;
        if (command == 605 || command == 632) {
            const size_t at = command == 605 ? 14 : 15;
            if (r.size() >= at)
                m_rfnvWrites.push_back({id, command, Bytes(r.begin() + static_cast<long>(at), r.end())});
            Add16(out, status);
            return out;
        }
        Add16(out, status);
        Add16(out, 0);
        Add16(out, 0);
        if (command == 631)
            Add32(out, 0);
        return out;
    }
    switch (command) {
    case 633:  // largest transfer
        Add16(out, 0);
        Add16(out, 4096);
        return out;
    case 604: {  // read
        if (id == 0 && m_access == 2 && m_rfnv.count(0) == 0)
            m_rfnv[0] = Bytes{};
        auto it = m_rfnv.find(id);
        const Bytes data = it != m_rfnv.end() ? it->second : Bytes{};
        const bool fits = data.size() <= 3800;
        Add16(out, it == m_rfnv.end() ? 1 : fits ? 0 : 2);
        Add16(out, 0);
        Add16(out, fits ? static_cast<uint32_t>(data.size()) : 0);
        if (fits)
            out.insert(out.end(), data.begin(), data.end());
        return out;
    }
    case 605: {  // write
        const uint16_t n = Get16(r, 12);
        if (r.size() < 14u + n) {
            Add16(out, 3);
            return out;
        }
        const Bytes data(r.begin() + 14, r.begin() + 14 + n);
        m_rfnvWrites.push_back({id, 605, data});
        const uint16_t done = m_singleWriteStatus >= 0 ? static_cast<uint16_t>(m_singleWriteStatus) : m_access > 0 ? 2 : 0;
        const uint16_t status = WriteStatusFor(id, done);
        if (status == 0 || status == 2)
            m_rfnv[id] = data;
        Add16(out, status);
        return out;
    }
    case 631: {  // read chunk
        const uint32_t offset = Get32(r, 12);
        if (id == 0 && m_access == 2 && m_rfnv.count(0) == 0)
            m_rfnv[0] = Bytes{};
        auto it = m_rfnv.find(id);
        if (it == m_rfnv.end() || m_readError != 0) {
            Add16(out, m_readError != 0 ? m_readError : 1);
            Add16(out, 0);
            Add16(out, 0);
            Add32(out, 0);
            return out;
        }
        const Bytes& data = it->second;
        const size_t start = std::min<size_t>(offset, data.size());
        const size_t n = std::min<size_t>(m_chunk, data.size() - start);
        const uint32_t remaining = static_cast<uint32_t>(data.size() - start - n);
        Add16(out, 0);
        Add16(out, 0);
        Add16(out, static_cast<uint32_t>(n + (static_cast<int64_t>(offset) == m_oversizeAt ? 100 : 0)));
        Add32(out, remaining);
        out.insert(out.end(), data.begin() + static_cast<long>(start), data.begin() + static_cast<long>(start + n));
        return out;
    }
    default: {  // 632 write chunk
        const uint16_t n = Get16(r, 12);
        const uint8_t append = r.size() > 14 ? r[14] : 0;
        if (r.size() < 15u + n) {
            Add16(out, 3);
            return out;
        }
        const Bytes data(r.begin() + 15, r.begin() + 15 + n);
        m_rfnvWrites.push_back({id, 632, data});
        const uint16_t status = WriteStatusFor(id, m_writeStatus);
        if (status == m_writeStatus) {
            Bytes& item = m_rfnv[id];
            if (append == 0)
                item.clear();
            item.insert(item.end(), data.begin(), data.end());
        }
        m_writeChunks.emplace_back(n, append);
        Add16(out, status);
        return out;
    }
    }
}

// Application-side files and the boot mode. Called with m_mx held; the
// model's file store has its own lock.
Bytes FtmEngine::Ap(const Bytes& r, uint16_t command)
{
    Bytes out(r.begin(), r.begin() + 10);
    const uint16_t mode = Get16(r, 2);
    if (mode == 53) {
        if (command == 0 && r.size() >= 12) {
            m_boot[0] = r[10];
            m_boot[1] = r[11];
            Add16(out, 0);
        } else if (command == 1) {
            Add16(out, 0);
            out.insert(out.end(), m_boot, m_boot + 4);
        } else {
            Add16(out, 1);
        }
        return out;
    }
    if (command == 11) {
        Add16(out, 0);
        return out;
    }
    if (command == 5 && r.size() > 16) {  // read block
        const uint32_t offset = Get32(r, 10);
        const uint16_t block = Get16(r, 14);
        const std::string name(reinterpret_cast<const char*>(r.data() + 16), strnlen(reinterpret_cast<const char*>(r.data() + 16), r.size() - 16));
        Bytes file;
        const bool exists = m_model.GetFile(name, file);
        const bool failing = static_cast<int64_t>(offset) == m_apFailAt;
        Add16(out, !exists ? 2 : failing ? m_apFailStatus : 0);
        Add32(out, static_cast<uint32_t>(file.size()));
        Add32(out, offset);
        const size_t start = std::min<size_t>(offset, file.size());
        const size_t n = exists && !failing ? std::min<size_t>(block, file.size() - start) : 0;
        Add16(out, static_cast<uint32_t>(n));
        out.insert(out.end(), file.begin() + static_cast<long>(start), file.begin() + static_cast<long>(start + n));
        return out;
    }
    if (command == 6 && r.size() > 10) {  // write block
        const size_t nameLength = strnlen(reinterpret_cast<const char*>(r.data() + 10), r.size() - 10);
        const std::string name(reinterpret_cast<const char*>(r.data() + 10), nameLength);
        const size_t at = 10 + nameLength + 1;
        const uint8_t append = at < r.size() ? r[at] : 0;
        const uint16_t n = Get16(r, at + 1);
        const int index = m_apWrites++;
        if (at + 3 + n > r.size()) {
            Add16(out, 3);
            return out;
        }
        if (index == m_apWriteFailBlock) {
            Add16(out, m_apWriteFailStatus);
            return out;
        }
        Bytes file;
        if (append != 0)
            m_model.GetFile(name, file);
        file.insert(file.end(), r.begin() + static_cast<long>(at + 3), r.begin() + static_cast<long>(at + 3 + n));
        m_model.SetFile(name, file);
        Add16(out, 0);
        return out;
    }
    Add16(out, 1);
    return out;
}

void FtmEngine::SetIciCapture(int packets, uint16_t errorCode, int repeatIndexAt)
{
    std::lock_guard<std::mutex> l(m_mx);
    m_iciPackets = packets;
    m_iciError = errorCode;
    m_iciRepeatAt = repeatIndexAt;
}

void FtmEngine::SetApReadFailureAt(uint32_t offset, uint16_t status)
{
    std::lock_guard<std::mutex> l(m_mx);
    m_apFailAt = offset;
    m_apFailStatus = status;
}
void FtmEngine::SetApWriteStatusAtBlock(int block, uint16_t status)
{
    std::lock_guard<std::mutex> l(m_mx);
    m_apWriteFailBlock = block;
    m_apWriteFailStatus = status;
}
int FtmEngine::ApWriteBlocks()
{
    std::lock_guard<std::mutex> l(m_mx);
    return m_apWrites;
}
uint8_t FtmEngine::BootMode()
{
    std::lock_guard<std::mutex> l(m_mx);
    return m_boot[0];
}

void FtmEngine::SetAnswer(uint16_t mode, uint16_t command, Answer answer)
{
    std::lock_guard<std::mutex> l(m_mx);
    m_answers[{mode, command}] = std::move(answer);
}
void FtmEngine::SetDelayedAnswer(uint16_t mode, uint16_t command, Bytes data)
{
    std::lock_guard<std::mutex> l(m_mx);
    m_delayed[{mode, command}] = std::move(data);
}

void FtmEngine::SetRfnvItem(uint16_t id, const Bytes& data)
{
    std::lock_guard<std::mutex> l(m_mx);
    m_rfnv[id] = data;
}
bool FtmEngine::GetRfnvItem(uint16_t id, Bytes& data)
{
    std::lock_guard<std::mutex> l(m_mx);
    auto it = m_rfnv.find(id);
    if (it == m_rfnv.end())
        return false;
    data = it->second;
    return true;
}
void FtmEngine::SetRfnvChunkSize(uint16_t bytes)
{
    std::lock_guard<std::mutex> l(m_mx);
    m_chunk = bytes;
}
uint16_t FtmEngine::WriteStatusFor(uint16_t id, uint16_t unscripted) const
{
    auto it = m_statusById.find(id);
    return it != m_statusById.end() ? it->second.status : unscripted;
}
bool FtmEngine::AnswersItemStatus(uint16_t id) const
{
    auto it = m_statusById.find(id);
    return it != m_statusById.end() && it->second.readsToo;
}
void FtmEngine::SetRfnvAccess(int level)
{
    std::lock_guard<std::mutex> l(m_mx);
    m_access = level;
}
void FtmEngine::SetRfnvWriteStatusFor(uint16_t id, uint16_t status)
{
    std::lock_guard<std::mutex> l(m_mx);
    m_statusById[id] = ItemStatus{status, false};
}
void FtmEngine::SetRfnvItemStatus(uint16_t id, uint16_t status)
{
    std::lock_guard<std::mutex> l(m_mx);
    m_statusById[id] = ItemStatus{status, true};
}
void FtmEngine::SetRfnvSingleWriteStatus(uint16_t status)
{
    std::lock_guard<std::mutex> l(m_mx);
    m_singleWriteStatus = status;
}
std::vector<NvWriteRecord> FtmEngine::RfnvWrites()
{
    std::lock_guard<std::mutex> l(m_mx);
    return m_rfnvWrites;
}
void FtmEngine::SetRfnvWriteStatus(uint16_t status)
{
    std::lock_guard<std::mutex> l(m_mx);
    m_writeStatus = status;
}
void FtmEngine::SetRfnvReadChunkError(uint16_t code)
{
    std::lock_guard<std::mutex> l(m_mx);
    m_readError = code;
}
void FtmEngine::SetOversizeChunkAt(uint32_t offset)
{
    std::lock_guard<std::mutex> l(m_mx);
    m_oversizeAt = offset;
}
std::vector<std::pair<uint16_t, uint8_t>> FtmEngine::RfnvWriteChunks()
{
    std::lock_guard<std::mutex> l(m_mx);
    return m_writeChunks;
}

} // namespace emu

namespace emu {

void FtmEngine::SetFreqSweepStatus(uint16_t status)
{
    std::lock_guard<std::mutex> l(m_mx);
    m_freqSweepStatus = status;
}

void FtmEngine::SetRfPathPackets(std::vector<Bytes> packets, int lengthSkew)
{
    std::lock_guard<std::mutex> l(m_mx);
    m_rfPath = std::move(packets);
    m_rfPathNext = 0;
    m_rfPathSkew = lengthSkew;
}

void FtmEngine::SetRffeDeviceIds(uint16_t mfgId, uint16_t productId, uint16_t revisionId)
{
    std::lock_guard<std::mutex> l(m_mx);
    m_rffeIds[0] = mfgId;
    m_rffeIds[1] = productId;
    m_rffeIds[2] = revisionId;
}

} // namespace emu
