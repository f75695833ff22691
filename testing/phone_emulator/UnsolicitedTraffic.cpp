#include "phone_emulator/UnsolicitedTraffic.h"

#include <algorithm>

namespace emu {

namespace detail_UnsolicitedTraffic {

void Le16(Bytes& out, uint32_t v)
{
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void Le32(Bytes& out, uint32_t v)
{
    Le16(out, v);
    Le16(out, v >> 16);
}

void Le64(Bytes& out, uint64_t v)
{
    Le32(out, static_cast<uint32_t>(v));
    Le32(out, static_cast<uint32_t>(v >> 32));
}

void AppendEvent(Bytes& stream, const TimedEvent& e)
{
    const unsigned form = e.payload.empty() ? 0 : e.payload.size() == 1 ? 1 : e.payload.size() == 2 ? 2 : 3;
    Le16(stream, (e.id & 0x0FFFu) | (form << 13) | (e.shortTimeStamp ? 0x8000u : 0u));
    if (e.shortTimeStamp)
        Le16(stream, static_cast<uint32_t>(e.timeStamp));
    else
        Le64(stream, e.timeStamp);
    if (form == 3)
        stream.push_back(static_cast<uint8_t>(e.payload.size()));
    stream.insert(stream.end(), e.payload.begin(), e.payload.end());
}

} // namespace detail_UnsolicitedTraffic

Bytes MessagePacket(const DebugMessage& m)
{
    using namespace detail_UnsolicitedTraffic;
    Bytes out{m.extended ? uint8_t{0x92} : uint8_t{0x79}, 0, static_cast<uint8_t>(m.args.size()), 0};
    Le64(out, m.timeStamp);
    Le16(out, m.line);
    Le16(out, m.subsystem);
    Le32(out, m.level);
    if (m.extended)
        Le32(out, m.extraWord);
    for (uint32_t a : m.args)
        Le32(out, a);
    out.insert(out.end(), m.format.begin(), m.format.end());
    out.push_back(0);
    out.insert(out.end(), m.file.begin(), m.file.end());
    out.push_back(0);
    return out;
}

Bytes TimedEventReport(const std::vector<TimedEvent>& events)
{
    using namespace detail_UnsolicitedTraffic;
    Bytes stream;
    for (const TimedEvent& e : events)
        AppendEvent(stream, e);
    Bytes out{0x60};
    Le16(out, static_cast<uint32_t>(stream.size()));
    out.insert(out.end(), stream.begin(), stream.end());
    return out;
}

Bytes TruncatedEventReport(const TimedEvent& whole, uint16_t cutId)
{
    using namespace detail_UnsolicitedTraffic;
    Bytes stream;
    AppendEvent(stream, whole);
    // The cut event says 200 bytes of payload but carries 3.
    Le16(stream, (cutId & 0x0FFFu) | (3u << 13));
    Le64(stream, 0x0102030405060708ull);
    stream.push_back(200);
    stream.insert(stream.end(), {1, 2, 3});
    Bytes out{0x60};
    Le16(out, static_cast<uint32_t>(stream.size()));
    out.insert(out.end(), stream.begin(), stream.end());
    return out;
}

Bytes Wrapped(const Bytes& item, uint16_t word, uint32_t id)
{
    using namespace detail_UnsolicitedTraffic;
    Bytes out{0x98, 0};
    Le16(out, word);
    Le32(out, id);
    out.insert(out.end(), item.begin(), item.end());
    return out;
}

void UnsolicitedTraffic::Play()
{
    for (const Bytes& packet : m_script)
        m_phone.SendUnsolicited(packet);
}

std::vector<Bytes> UnsolicitedTraffic::RequestsWith(const Bytes& prefix)
{
    std::vector<Bytes> out;
    for (const Bytes& r : m_phone.Requests())
        if (r.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), r.begin()))
            out.push_back(r);
    return out;
}

std::vector<Bytes> UnsolicitedTraffic::LogMaskRequests()
{
    return RequestsWith({0x73, 0, 0, 0, 3, 0, 0, 0});
}

std::vector<Bytes> UnsolicitedTraffic::EventMaskRequests()
{
    return RequestsWith({0x82});
}

std::vector<Bytes> UnsolicitedTraffic::MessageFilterRequests()
{
    std::vector<Bytes> out;
    for (const Bytes& r : RequestsWith({0x7D}))
        if (r.size() > 1 && (r[1] == 4 || r[1] == 5))
            out.push_back(r);
    return out;
}

std::vector<Bytes> UnsolicitedTraffic::EventReportingRequests()
{
    return RequestsWith({0x60});
}

} // namespace emu
