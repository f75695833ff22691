#include "phone_emulator/RfTestEngine.h"

namespace emu {

namespace detail_RfTestEngine {

uint32_t RfGet32(const Bytes& b, size_t at)
{
    if (at + 4 > b.size())
        return 0;
    return static_cast<uint32_t>(b[at] | (b[at + 1] << 8) | (b[at + 2] << 16)) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

void RfAdd32(Bytes& b, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// count at `at`, then {u32 id, u64 value} entries; stops at the request's end.
RfTestEngine::Properties RfReadProperties(const Bytes& r, size_t at)
{
    RfTestEngine::Properties out;
    const uint32_t count = RfGet32(r, at);
    size_t p = at + 4;
    for (uint32_t i = 0; i < count && p + 12 <= r.size(); ++i, p += 12)
        out.emplace_back(RfGet32(r, p), static_cast<uint64_t>(RfGet32(r, p + 4)) | (static_cast<uint64_t>(RfGet32(r, p + 8)) << 32));
    return out;
}

// The response of a property command: head echoed (with the response's
// own length), status 0, error code at
// 18, second status at 26, count at 30, properties from 34.
Bytes RfResponse(const Bytes& r, uint32_t code, uint32_t code2, const RfTestEngine::Properties& props)
{
    Bytes out(r.begin(), r.begin() + 10);
    out.push_back(0);
    out.push_back(0);
    out.resize(18, 0);
    RfAdd32(out, code);
    RfAdd32(out, 0);
    RfAdd32(out, code2);
    RfAdd32(out, static_cast<uint32_t>(props.size()));
    for (const auto& [id, value] : props) {
        RfAdd32(out, id);
        RfAdd32(out, static_cast<uint32_t>(value));
        RfAdd32(out, static_cast<uint32_t>(value >> 32));
    }
    // The response length field carries the length of this response.
    out[8] = static_cast<uint8_t>(out.size());
    out[9] = static_cast<uint8_t>(out.size() >> 8);
    return out;
}

} // namespace detail_RfTestEngine

RfTestEngine::RfTestEngine(PhoneModel& model)
{
    model.AddFtmHook([this](const Bytes& r, std::vector<Reply>& replies) { return Handle(r, replies); });
}

void RfTestEngine::SetAllocationError(uint32_t code) { std::lock_guard<std::mutex> l(m_mx); m_allocationError = code; }
void RfTestEngine::SetReportsPllIds(bool reported) { std::lock_guard<std::mutex> l(m_mx); m_pll = reported; }
void RfTestEngine::SetExtraQueryAnswer(int32_t value) { std::lock_guard<std::mutex> l(m_mx); m_extra = value; }
void RfTestEngine::SetDroppedPaths(int count) { std::lock_guard<std::mutex> l(m_mx); m_dropped = count; }

void RfTestEngine::SetCapability(uint64_t a, uint64_t b, uint64_t c, uint64_t d, uint32_t code, uint32_t status)
{
    std::lock_guard<std::mutex> l(m_mx);
    m_words[0] = a;
    m_words[1] = b;
    m_words[2] = c;
    m_words[3] = d;
    m_capError = code;
    m_capStatus = status;
}

void RfTestEngine::SetConfigureAnswer(Properties properties, uint32_t code)
{
    std::lock_guard<std::mutex> l(m_mx);
    m_configureAnswer = std::move(properties);
    m_configureError = code;
}
void RfTestEngine::SetTxControlError(uint32_t code) { std::lock_guard<std::mutex> l(m_mx); m_txError = code; }
RfTestEngine::Properties RfTestEngine::LastConfigureRequest() { std::lock_guard<std::mutex> l(m_mx); return m_configureRequest; }
std::pair<uint32_t, uint32_t> RfTestEngine::LastConfigureWords() { std::lock_guard<std::mutex> l(m_mx); return m_configureWords; }
RfTestEngine::Properties RfTestEngine::LastTxControlRequest() { std::lock_guard<std::mutex> l(m_mx); return m_txRequest; }
std::pair<uint32_t, uint32_t> RfTestEngine::LastTxControlWords() { std::lock_guard<std::mutex> l(m_mx); return m_txWords; }

RfTestEngine::Properties RfTestEngine::LastAllocationRequest() { std::lock_guard<std::mutex> l(m_mx); return m_allocationRequest; }
RfTestEngine::Properties RfTestEngine::LastCapabilityRequest() { std::lock_guard<std::mutex> l(m_mx); return m_capabilityRequest; }
std::pair<uint32_t, uint32_t> RfTestEngine::LastCapabilityWords() { std::lock_guard<std::mutex> l(m_mx); return m_capabilityWords; }
int RfTestEngine::AllocationQueries() { std::lock_guard<std::mutex> l(m_mx); return m_allocationQueries; }

bool RfTestEngine::Handle(const Bytes& r, std::vector<Reply>& replies)
{
    using namespace detail_RfTestEngine;
    if (r.size() < 18 || r[1] != 11 || (r[2] | (r[3] << 8)) != 105)
        return false;
    const uint16_t command = static_cast<uint16_t>(r[4] | (r[5] << 8));
    std::lock_guard<std::mutex> l(m_mx);
    if (command == 4) {
        ++m_allocationQueries;
        m_allocationRequest = RfReadProperties(r, 18);
        Properties answer;
        int paths = 0;
        bool extra = false;
        for (const auto& [id, value] : m_allocationRequest) {
            (void)value;
            paths += id == 6 ? 1 : 0;
            extra = extra || id == 17;
        }
        paths = paths > m_dropped ? paths - m_dropped : 0;
        if (m_allocationError == 0) {
            for (int n = 0; n < paths; ++n) {
                answer.emplace_back(12, 10 + n);
                answer.emplace_back(13, 20 + n);
                answer.emplace_back(14, 30 + n);
                answer.emplace_back(15, n);
                if (m_pll)
                    answer.emplace_back(16, 40 + n);
            }
            if (extra)
                answer.emplace_back(17, static_cast<uint64_t>(static_cast<int64_t>(m_extra)));
        }
        replies = {Reply{RfResponse(r, m_allocationError, 0, answer)}};
        return true;
    }
    if (command == 1) {  // head, 0, third word, first word, second word, properties
        m_configureWords = {RfGet32(r, 18), RfGet32(r, 22)};
        m_configureRequest = RfReadProperties(r, 26);
        replies = {Reply{RfResponse(r, m_configureError, 0, m_configureAnswer)}};
        return true;
    }
    if (command == 3) {
        m_txWords = {RfGet32(r, 18), RfGet32(r, 22)};
        m_txRequest = RfReadProperties(r, 26);
        replies = {Reply{RfResponse(r, m_txError, 0, {})}};
        return true;
    }
    if (command == 12) {
        m_capabilityWords = {RfGet32(r, 18), RfGet32(r, 22)};
        m_capabilityRequest = RfReadProperties(r, 26);
        Properties answer;
        for (uint32_t i = 0; i < 4; ++i)
            answer.emplace_back(3 + i, m_words[i]);
        replies = {Reply{RfResponse(r, m_capError, m_capStatus, answer)}};
        return true;
    }
    return false;
}

} // namespace emu
