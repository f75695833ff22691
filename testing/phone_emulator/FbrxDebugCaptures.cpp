#include "phone_emulator/FbrxDebugCaptures.h"

#include <algorithm>

namespace emu {

FbrxDebugCaptures::FbrxDebugCaptures(PhoneModel& model)
{
    model.AddFtmHook([state = m_state](const Bytes& r, std::vector<Reply>& replies) {
        if (r.size() < 10 || r[1] != 11 || (r[2] | (r[3] << 8)) != 20 || (r[4] | (r[5] << 8)) != 654)
            return false;
        std::lock_guard<std::mutex> l(state->mx);
        if (!state->scripted)
            return false;
        ++state->requests;
        const size_t entries = state->buffer.empty() ? 0 : state->buffer.size() - 1;
        const size_t from = std::min(state->next, entries);
        const size_t n = std::min(state->chunk, entries - from);
        const bool last = from + n >= entries;
        Bytes out(r.begin(), r.begin() + 10);
        out.push_back(static_cast<uint8_t>(n));
        out.push_back(static_cast<uint8_t>(n >> 8));
        out.insert(out.end(), {0, 0, 0, static_cast<uint8_t>(last ? 1 : 0), 0, 0, 0, 0});
        out.push_back(state->buffer.empty() ? 0 : state->buffer[0]);
        out.insert(out.end(), state->buffer.begin() + 1 + static_cast<long>(from),
                   state->buffer.begin() + 1 + static_cast<long>(from + n));
        state->next = last ? 0 : from + n;
        replies = {Reply{out}};
        return true;
    });
}

void FbrxDebugCaptures::SetCaptures(Bytes buffer, size_t chunkBytes)
{
    std::lock_guard<std::mutex> l(m_state->mx);
    m_state->scripted = true;
    m_state->buffer = std::move(buffer);
    m_state->chunk = std::max<size_t>(1, chunkBytes);
    m_state->next = 0;
}

int FbrxDebugCaptures::Requests() const
{
    std::lock_guard<std::mutex> l(m_state->mx);
    return m_state->requests;
}

} // namespace emu
