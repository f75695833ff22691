#include "phone_emulator/SweepEngine.h"

#include <zlib.h>

#include <functional>
#include <iterator>
#include <set>
#include <tuple>
#include <stdexcept>

namespace emu {

inline namespace sweep_engine_detail {

struct Reader {
    const Bytes& b;
    size_t p = 0;
    void Need(size_t n)
    {
        if (n > b.size() - p)
            throw std::out_of_range("short segment");
    }
    uint8_t U8()
    {
        Need(1);
        return b[p++];
    }
    uint16_t U16()
    {
        Need(2);
        const uint16_t v = static_cast<uint16_t>(b[p] | (b[p + 1] << 8));
        p += 2;
        return v;
    }
    uint32_t U32()
    {
        const uint32_t lo = U16();
        return lo | (static_cast<uint32_t>(U16()) << 16);
    }
    void Skip(size_t n)
    {
        Need(n);
        p += n;
    }
};

void Put16(Bytes& b, uint32_t v)
{
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(Bytes& b, uint32_t v)
{
    Put16(b, v);
    Put16(b, v >> 16);
}
void Put64(Bytes& b, uint64_t v)
{
    Put32(b, static_cast<uint32_t>(v));
    Put32(b, static_cast<uint32_t>(v >> 32));
}

constexpr uint32_t kRxCfg = 0x20, kRadioCfg = 0x100, kTxOverride = 0x200, kPolling = 0x400, kData = 0x800, kSelect = 0x1000,
                   kMasked = 0x2000, kRxMeas = 0x4000, kTxMeas = 0x8000, kTyped = 0x10000, kXpt = 0x20000, kSeqBld = 0x40000,
                   kSeqExec = 0x80000;

// The extra path fields of set-up kind 17: flag, (antenna modes 1 and 2
// with the flag: antenna kind, kind 1: uint32), item count, 9-byte items.
void SkipKind17Extras(Reader& rd, uint8_t mode)
{
    const uint8_t flag = rd.U8();
    if ((mode == 1 || mode == 2) && flag != 0)
        rd.Skip(rd.U8() == 1 ? 4 : 0);
    rd.Skip(9u * rd.U8());
}

// A radio set-up body: version 0 fields in a row, version 1 as elements of
// uint8 id and uint8 length (counting id and length).
bool DecodeRadioSetup(Reader& rd, SweepEngine::Segment& s)
{
    s.radioSetupVersion = rd.U8();
    if (s.radioSetupVersion == 0) {
        s.radioSetupKind = rd.U8();
        s.radioSetupTechnology = rd.U16();
        s.radioSetupTearDown = rd.U8();
        if (s.radioSetupTearDown != 0)
            return true;
        const uint8_t n = rd.U8();
        for (unsigned i = 0; i < n; ++i) {
            SweepEngine::Segment::RadioPath path;
            path.band = rd.U16();
            rd.U8();
            path.device = rd.U16();
            path.signalPath = rd.U32();
            path.antennaPath = rd.U16();
            rd.Skip(2 + 1);
            const uint8_t role = rd.U8();
            const uint8_t c = rd.U8();
            for (unsigned k = 0; k < c; ++k)
                path.values.push_back(rd.U32());
            rd.U8();
            if (role == 0 || role == 3) {
                path.waveform = rd.U8();
                rd.Skip(path.waveform == 1 ? 4 : path.waveform == 3 ? 2 : 0);
            }
            if (s.radioSetupKind == 17)
                SkipKind17Extras(rd, role);
            s.radioPaths.push_back(path);
        }
        return true;
    }
    if (s.radioSetupVersion != 1)
        return true;
    const uint8_t elements = rd.U8();
    for (unsigned e = 0; e < elements; ++e) {
        const uint8_t id = rd.U8();
        const uint8_t length = rd.U8();
        if (length < 2)
            return false;
        const size_t end = rd.p + length - 2;
        switch (id) {
        case 0:
            s.radioSetupKind = rd.U8();
            s.radioSetupTechnology = rd.U16();
            s.radioSetupTearDown = rd.U8();
            rd.U8();
            break;
        case 1: {
            SweepEngine::Segment::RadioPath path;
            if (rd.U8() != s.radioPaths.size())
                return false;
            path.band = rd.U16();
            rd.U8();
            path.device = rd.U16();
            path.signalPath = rd.U16();
            path.antennaPath = rd.U16();
            rd.Skip(2);
            path.direction = rd.U8();
            const uint8_t mode = path.direction;
            rd.Skip(1 + 1);
            const uint8_t c = rd.U8();
            for (unsigned k = 0; k < c; ++k)
                path.values.push_back(rd.U32());
            s.radioPaths.push_back(path);
            if (rd.p != end)
                return false;
            if (s.radioSetupKind == 17) {
                // Kind 17: the antenna fields and extras follow, not framed.
                if (mode == 0 || mode == 3) {
                    s.radioPaths.back().waveform = rd.U8();
                    rd.Skip(s.radioPaths.back().waveform == 1 ? 4 : s.radioPaths.back().waveform == 3 ? 2 : 0);
                }
                SkipKind17Extras(rd, mode);
                continue;
            }
            break;
        }
        case 3:
            if (s.radioPaths.empty())
                return false;
            rd.U32();
            break;
        case 5:
            if (s.radioPaths.empty())
                return false;
            rd.U8();
            break;
        case 2:
            if (s.radioPaths.empty())
                return false;
            s.radioPaths.back().waveform = rd.U8();
            rd.Skip(6);
            break;
        case 4:
            if (s.radioPaths.empty())
                return false;
            s.radioPaths.back().channelOverride = rd.U16();
            break;
        default:
            return false;
        }
        if (rd.p != end)
            return false;
    }
    return true;
}

uint64_t Varint(Reader& rd)
{
    uint64_t v = 0;
    for (unsigned shift = 0; shift < 64; shift += 7) {
        const uint8_t b = rd.U8();
        v |= static_cast<uint64_t>(b & 0x7F) << shift;
        if (!(b & 0x80))
            return v;
    }
    throw std::out_of_range("long varint");
}

// An APT body: version, a second byte, then the version's fields.
bool DecodeApt(Reader& rd, SweepEngine::Segment& s)
{
    s.aptVersion = rd.U8();
    const uint8_t second = rd.U8();
    switch (s.aptVersion) {
    case 0: {
        rd.U32();
        if (second == 1)
            rd.U16();
        s.aptCount = rd.U8();
        for (unsigned k = 0; k < s.aptCount; ++k) {
            rd.Skip(5);
            const uint8_t m = rd.U8();
            rd.Skip(2u * m);
            const uint8_t option = rd.U8();
            rd.Skip(option == 1 ? 2u * m : option == 2 || option == 3 ? 2 : 0);
            if (rd.U8() == 1)
                rd.Skip(6);
        }
        return true;
    }
    case 1: {
        if (second == 1)
            rd.U16();
        s.aptCount = rd.U8();
        rd.Skip(s.aptCount);
        size_t points = 0;
        for (unsigned k = 0; k < s.aptCount; ++k)
            points += rd.U8();
        rd.Skip(6 * points);
        if (rd.U8() == 1)
            rd.Skip(2 * points);
        return true;
    }
    case 2: {
        rd.U8();
        s.aptCount = rd.U8();
        rd.Skip(s.aptCount * (1 + 2 + 1 + 2 + 2 + 2));
        if (rd.U8() == 1)
            rd.Skip(4u * s.aptCount);
        return true;
    }
    case 4:
    case 5: {
        if (rd.U8() != 0)
            return false;
        s.aptCount = rd.U8();
        for (unsigned k = 0; k < s.aptCount; ++k) {
            const uint16_t id = rd.U16();
            if (id == 1)
                rd.Skip(rd.U8());
            else if (id == 7)
                rd.U8();
            else if (id == 8)
                rd.U32();
            else if (id == 0 || id == 2 || id == 3 || id == 6 || id == 9 || id == 10)
                rd.Skip(2u * rd.U8());
            else
                return false;
        }
        return true;
    }
    case 7:
    case 8:
    case 9: {
        if (rd.U8() != 90 || rd.U8() != 1)
            return false;
        s.aptMessageId = static_cast<uint32_t>(Varint(rd));
        const uint64_t length = Varint(rd);
        rd.Need(length);
        s.aptMessage.assign(rd.b.begin() + static_cast<long>(rd.p), rd.b.begin() + static_cast<long>(rd.p + length));
        rd.p += length;
        return s.aptMessageId == static_cast<uint32_t>(58 + s.aptVersion);
    }
    default:
        return true;
    }
}

// Tx settings: a byte, the field mask, the fields its bits select (PA
// state, RGI and bias first); returns the mask.
uint8_t ReadTxSettings(Reader& rd, SweepEngine::Segment::TxSetting* out = nullptr)
{
    rd.U8();
    const uint8_t mask = rd.U8();
    SweepEngine::Segment::TxSetting t;
    if (mask & 1)
        t.paState = rd.U8();
    if (mask & 2)
        t.rgi = rd.U16();
    if (mask & 4)
        t.bias = rd.U16();
    const unsigned widths[7] = {1, 2, 2, 5, 5, 2, 5};
    for (unsigned bit = 3; bit < 7; ++bit)
        if (mask & (1u << bit))
            rd.Skip(widths[bit]);
    if (out)
        *out = t;
    return mask;
}

// A multi-Rx build body: the record form (layout byte 0: band, devices, the
// gain-state mask and its per-entry values) or the request form (version 2:
// counted elements of uint16 id and length); any other first byte stands
// alone. Recorded as (0x200 + element id, length) for the request form,
// (0x2FF, gain-state mask) for the record form, and (0x2FE, the byte) for a
// lone byte; the paths, LNA states and expected AGC values of both forms
// are kept too, the band of the record form (the request form has none: 0).
bool DecodeMultiRx(Reader& rd, SweepEngine::Segment& s)
{
    const uint8_t first = rd.U8();
    if (first == 0) {
        const uint16_t band = rd.U16();
        const uint8_t subBand = rd.U8();
        const uint16_t devices = rd.U16();
        std::vector<SweepEngine::Segment::RxGainPath> paths;
        for (unsigned d = 0; d < devices; ++d) {
            SweepEngine::Segment::RxGainPath p;
            p.signalPath = rd.U32();
            p.device = rd.U16();
            p.antennaPath = rd.U16();
            rd.Skip(2);
            paths.push_back(p);
        }
        rd.Skip(2);
        const uint16_t mask = rd.U16();
        std::vector<uint8_t> states;
        for (unsigned bit = 0; bit < 16; ++bit)
            if ((mask >> bit) & 1)
                states.push_back(static_cast<uint8_t>(bit));
        rd.Skip(states.size());  // power modes
        std::vector<uint16_t> agc;
        for (size_t k = 0; k < states.size(); ++k)
            agc.push_back(rd.U16());
        rd.Skip(1);
        if (rd.U8() != 0)
            rd.Skip(4u * states.size());
        s.buildElements.emplace_back(0x2FF, mask);
        s.rxGainBand = band;
        s.rxGainSubBand = subBand;
        s.rxGainPaths = std::move(paths);
        s.lnaStates = std::move(states);
        s.expectedAgc = std::move(agc);
        return true;
    }
    if (first != 2) {
        // The layout byte sent alone: the phone works from its own plan.
        s.buildElements.emplace_back(0x2FE, first);
        return true;
    }
    // The request form: entries {uint8 LNA state, int16 expected AGC} and
    // per device {uint16 RFM device, uint16 signal path, uint16 antenna path,
    // 4 more head bytes, limits}; no band.
    const uint8_t n = rd.U8();
    std::vector<SweepEngine::Segment::RxGainPath> paths;
    std::vector<uint8_t> states;
    std::vector<uint16_t> agc;
    for (unsigned k = 0; k < n; ++k) {
        const uint16_t id = rd.U16();
        const uint16_t length = rd.U16();
        if (id > 4)
            return false;
        if (id == 0 && length >= 3) {
            states.push_back(rd.U8());
            agc.push_back(rd.U16());
            rd.Skip(length - 3u);
        } else if (id == 2 && length >= 6) {
            SweepEngine::Segment::RxGainPath p;
            p.device = rd.U16();
            p.signalPath = rd.U16();
            p.antennaPath = rd.U16();
            rd.Skip(length - 6u);
            paths.push_back(p);
        } else {
            rd.Skip(length);
        }
        s.buildElements.emplace_back(0x200 + id, length);
    }
    if (!states.empty()) {
        s.rxGainBand = 0;
        s.rxGainPaths = std::move(paths);
        s.lnaStates = std::move(states);
        s.expectedAgc = std::move(agc);
    }
    return true;
}

// How a DATA payload is read when its bytes allow more than one reading: at
// most `limit` action blocks, and whether a lone typed-item block counts the
// result size of a record (5) rather than of a data request (4000).
struct DataChoice {
    unsigned limit = ~0u;
    bool typedItemsAsRecord = false;
    bool headOnlyBuild = false;  // build types 3, 12 and 18 without the record's body
    // Action 16384 whose bytes also read as a 64-bit segment header ends the
    // run there (the likelier reading, tried first).
    bool stopAtHeader = true;
};
struct DataOutcome {
    unsigned taken = 0;
    bool loneTypedItems = false;
    bool recordOnlyBody = false;  // a build type whose body only records carry
    bool stoppedAtHeader = false;
};

uint32_t Peek32(const Reader& rd)
{
    const Bytes& b = rd.b;
    const size_t p = rd.p;
    return static_cast<uint32_t>(b[p] | (b[p + 1] << 8) | (b[p + 2] << 16)) | (static_cast<uint32_t>(b[p + 3]) << 24);
}

// The FBRx gain results list of action 2048: header, paths (13 head bytes in
// the record form, 11 in the request form), groups, channels and their
// measurements (17 bytes with the extra pair, else 13); recorded as (paths,
// measurements). Two zero bytes stand for a missing list.
void DecodeFbrxResultsList(Reader& rd, SweepEngine::Segment& s, size_t pathHead, bool extraPair)
{
    rd.Need(2);
    if (rd.b[rd.p] == 0 && rd.b[rd.p + 1] == 0) {
        rd.Skip(2);
        return;
    }
    rd.Skip(4);
    const uint8_t paths = rd.U8();
    unsigned measurements = 0;
    for (unsigned p = 0; p < paths; ++p) {
        rd.Skip(pathHead);
        const uint8_t groups = rd.U8();
        for (unsigned g = 0; g < groups; ++g) {
            rd.U8();
            const uint8_t channels = rd.U8();
            for (unsigned c = 0; c < channels; ++c) {
                rd.Skip(4);
                const uint8_t meas = rd.U8();
                rd.Skip(meas * (extraPair ? 17u : 13u));
                measurements += meas;
            }
        }
    }
    s.buildElements.emplace_back(paths, measurements);
}

// True when the 8 bytes at the reader read as a 64-bit opcode header
// (most significant word 0x4000, the next 0, known opcode bits below).
bool LooksLikeWideHeader(const Reader& rd)
{
    if (rd.b.size() - rd.p < 8)
        return false;
    auto word = [&](size_t k) { return static_cast<uint32_t>(rd.b[rd.p + 2 * k] | (rd.b[rd.p + 2 * k + 1] << 8)); };
    const uint32_t low = (word(2) << 16) | word(3);
    return word(0) == 0x4000 && word(1) == 0 && low != 0 && (low & ~0xFFF20u) == 0;
}

// A DATA payload: the 10-byte head, then action blocks in their fixed order
// (a data request sends at most one). Returns the payload's result count
// without the segment result header.
uint32_t DecodeData(Reader& rd, SweepEngine::Segment& s, const DataChoice& choice, DataOutcome& outcome)
{
    static constexpr uint32_t kOrder[] = {1,    512,  2048, 2,      4,    16,    32,    64,    8,
                                          256,  1024, 128,  4096,   262144, 8192, 16384, 32768, 65536, 131072};
    const size_t head = rd.p;
    rd.Skip(10);
    s.dataAction = 0;
    s.dataActions.clear();
    outcome = DataOutcome{};
    uint32_t e = 0;
    size_t next = 0;  // the first position of kOrder still allowed
    while (outcome.taken < choice.limit && rd.p + 4 <= rd.b.size()) {
        const uint32_t id = Peek32(rd);
        size_t at = next;
        while (at < std::size(kOrder) && kOrder[at] != id)
            ++at;
        if (at == std::size(kOrder))
            break;
        if (id == 16384 && choice.stopAtHeader && LooksLikeWideHeader(rd)) {
            outcome.stoppedAtHeader = true;
            break;
        }
        next = (id == 256 || id == 1024) ? at + (id == 256 ? 2 : 1) : at + 1;
        rd.Skip(4);
        ++outcome.taken;  // counted before its body, so that a body running past the payload is a reading to drop
        s.dataAction = id;
        s.dataActions.push_back(id);
        switch (id) {
        case 1:
            rd.Skip(3u * rd.U8());
            e += 4;
            break;
        case 512: {
            const uint8_t n = rd.U8();
            rd.Skip(2 + 3u * n);
            e += 4;
            break;
        }
        case 2048: {
            const uint8_t sub = rd.U8();
            if (sub <= 1) {
                rd.Skip(13u * rd.U8());
                e += 4;
            } else if (sub == 2 || sub == 3) {
                DecodeFbrxResultsList(rd, s, 13, sub == 3);
            } else if (sub <= 7) {
                DecodeFbrxResultsList(rd, s, 11, sub == 5 || sub == 7);
            }
            break;
        }
        case 2:
            rd.U8();
            for (int k = 0; k < 3; ++k)
                rd.Skip(2u * rd.U8());
            e += 4;
            break;
        case 4: {
            rd.Skip(17);
            uint8_t c[6];
            for (uint8_t& v : c)
                v = rd.U8();
            rd.Skip(8u * c[1] + 2u * (c[2] + c[3] + c[4] + c[5]));
            e += 4;
            break;
        }
        case 16: {
            rd.U8();
            const uint8_t n1 = rd.U8();
            const uint8_t n2 = rd.U8();
            rd.Skip(2u * (n1 + n2));
            e += 6 + 74u * (n1 + n2);
            break;
        }
        case 32: {
            const uint8_t mode = rd.U8();
            rd.Skip(7);
            const uint8_t n1 = rd.U8();
            const uint8_t n2 = rd.U8();
            rd.Skip(2u * (n1 + n2));
            e += 5 + (mode == 0 ? 2 + 258u * (n1 + n2) : 0);
            break;
        }
        case 64: {
            const uint16_t f = rd.U16();
            const uint16_t g = rd.U16();
            uint32_t c = (f & 1) ? 585 : 8;
            if (f & 2) {
                const uint8_t n1 = rd.U8();
                const uint8_t n2 = rd.U8();
                rd.Skip(2u * (n1 + n2));
                c += 2 + 8u * (n1 + n2);
            }
            if (f & 4) {
                const uint8_t n = rd.U8();
                rd.Skip(5u * n);
                c += 1 + n;
            }
            if (f & 8)
                c += 24;
            if (f & 16)
                c += 1 + 4u * rd.U8();
            if (g & 1)
                c += 577;
            if (g & 2) {
                const uint8_t n = rd.U8();
                rd.Skip(2u * n);
                c += 1 + 8u * n;
            }
            if (g & 4) {
                const uint8_t n = rd.U8();
                rd.Skip(5u * n);
                c += 1 + n;
            }
            if (g & 8)
                c += 24;
            if (g & 16)
                c += 1 + 4u * rd.U8();
            e += c;
            break;
        }
        case 8:
            rd.Skip(4);
            e += 16;
            break;
        case 256:
            rd.Skip(6);
            e += 14;
            break;
        case 1024: {
            rd.Skip(6);
            const uint8_t flags = rd.U8();
            e += 10 + ((flags & 1) ? 5 : 0) + ((flags & 2) ? 4 : 0);
            break;
        }
        case 128: {
            const uint32_t f = rd.U32();
            const uint32_t n = rd.U32();
            const uint32_t per = 19 + ((f & 1) ? 2 : 0) + ((f & 2) ? 64 : 0) + ((f & 4) ? 2 : 0) + ((f & 8) ? 4 : 0);
            e += 12 + per * n;
            break;
        }
        case 4096: {
            const uint8_t version = rd.b[head];  // the head's version byte
            rd.Skip(version == 1 || version == 2 ? 8 + 3 + 1 : 2 + 3);
            e += 4000;
            break;
        }
        case 262144: {
            rd.Skip(3);
            rd.Skip(3u * rd.U16());
            break;
        }
        case 8192:
            rd.Skip(6u * rd.U8());
            e += 4;
            break;
        case 16384:
            rd.Skip(5u * rd.U8());
            e += 4;
            break;
        case 32768:
            e += 110;
            break;
        case 65536: {
            // Sub-elements of uint8 id and uint16 length.
            const uint8_t n = rd.U8();
            for (unsigned k = 0; k < n; ++k) {
                rd.U8();
                rd.Skip(rd.U16());
            }
            e += 5;
            break;
        }
        case 131072: {
            rd.U8();
            if (rd.U8() == 0) {
                // Typed items, recorded as (type, body length).
                const uint16_t n = rd.U16();
                for (unsigned k = 0; k < n; ++k) {
                    const uint16_t type = rd.U16();
                    const uint16_t length = rd.U16();
                    rd.Skip(length);
                    s.buildElements.emplace_back(type, length);
                }
            }
            outcome.loneTypedItems = outcome.taken == 1;
            e += outcome.loneTypedItems && !choice.typedItemsAsRecord ? 4000 : 5;
            break;
        }
        default:
            break;
        }
        if (id == 131072)
            break;  // the typed items end the payload
    }
    return e;
}

} // namespace sweep_engine_detail


SweepEngine::SweepEngine(PhoneModel& model)
{
    model.AddFtmHook([this](const Bytes& r, std::vector<Reply>& replies) { return Handle(r, replies); });
}

bool SweepEngine::Handle(const Bytes& r, std::vector<Reply>& replies)
{
    if (r.size() < 6 || r[1] != 11 || (r[2] | (r[3] << 8)) != 20)
        return false;
    const uint16_t command = static_cast<uint16_t>(r[4] | (r[5] << 8));
    if (command == 608 || command == 635)
        replies = OnRequestPacket(r);
    else if (command == 609 || command == 970)
        replies = OnResultRequest(r, command == 970);
    else
        return false;
    return true;
}

SweepEngine::BandResults SweepEngine::ResultsOf(uint16_t band)
{
    auto it = m_bands.find(band);
    return it != m_bands.end() ? it->second : BandResults{};
}

// Decodes one segment at the reader's position.
bool SweepEngine::DecodeSegment(Reader& rd, const Bytes& raw, Segment& s, const DataChoice& choice, DataOutcome& outcome)
{
    {
        const uint16_t first = rd.U16();
        if (first & 0x4000) {  // 64-bit opcode, most significant word first
            s.sizeWord = 10;
            s.opcode = static_cast<uint64_t>(first) << 48;
            s.opcode |= static_cast<uint64_t>(rd.U16()) << 32;
            s.opcode |= static_cast<uint64_t>(rd.U16()) << 16;
            s.opcode |= rd.U16();
        } else {
            s.sizeWord = 2;
            s.opcode = first;
        }
        s.interval = rd.U16();
        const uint32_t op = static_cast<uint32_t>(s.opcode);
        bool header = false;
        auto count = [&](uint32_t c) {
            s.expected += c + (header ? 0 : 3);
            header = true;
        };
        if (op & kRadioCfg) {
            const uint8_t version = rd.U8();
            rd.Skip(7);
            rd.U8();  // technology
            m_band = rd.U16();
            const uint8_t channels = rd.U8();
            for (unsigned c = 0; c < channels; ++c) {
                const uint32_t channel = rd.U32();
                if (c == 0)
                    s.channel = channel;
                rd.Skip(8);
            }
            const uint8_t waveform = rd.U8();
            if (waveform == 2)
                rd.Skip(4);
            else if (waveform == 3 || waveform == 4)
                rd.Skip(2);
            if (version == 1) {
                const uint32_t flags = rd.U32();
                rd.Skip(((flags & 1) ? 2u : 0u) + ((flags & 2) ? 2u : 0u));
            }
        } else {
            if (op & kData) {
                s.expected += 3 + DecodeData(rd, s, choice, outcome);
                header = true;
            }
            if (op & kRxCfg) {
                s.rxCfgAction = rd.U16();
                rd.Skip(2);
            }
            if (op & kTxOverride) {
                rd.Skip(4);
                s.txOverrideMask = rd.U8();
                bool firstDevice = true;
                for (unsigned d = 0; d < 8; ++d) {
                    if (!(s.txOverrideMask & (1u << d)))
                        continue;
                    rd.U8();
                    const uint32_t action = rd.U32();
                    if (!firstDevice)
                        continue;
                    firstDevice = false;
                    if (action & 1) {
                        if (rd.U8() == 1) {
                            const uint32_t f = rd.U32();
                            if (f & 1)
                                s.paState = rd.U8();
                            if (f & 2)
                                s.rgi = rd.U8();
                            if (f & 4)
                                s.bias = rd.U32();
                            rd.Skip(((f & 8) ? 5u : 0u) + ((f & 16) ? 5u : 0u) + ((f & 32) ? 4u : 0u) + ((f & 64) ? 5u : 0u));
                        } else {
                            rd.Skip(6);
                        }
                    }
                    if (action & 2)
                        rd.Skip(2);
                }
            }
            if (op & kSelect) {
                rd.Skip(4);
                if (rd.U16() == 0)
                    rd.Skip(1);
            }
            if (op & kMasked) {
                rd.Skip(4);
                const uint32_t mask = rd.U32();
                for (unsigned bit = 0; bit < 8; ++bit)
                    if (mask & (1u << bit))
                        rd.Skip(((mask & 1) ? 3u : 0u) + ((mask & 2) ? 8u : 0u));
                count(14);
            }
            if (op & kPolling) {
                rd.Skip(8);
                const uint64_t events = rd.U32() | (static_cast<uint64_t>(rd.U32()) << 32);
                for (unsigned bit = 0; bit < 64; ++bit)
                    if ((events >> bit) & 1)
                        rd.Skip(bit == 3 || bit == 4 || bit == 5 ? 8 : 0);
            }
        }
        if (op & kRxMeas) {
            rd.Skip(4);
            s.rxDeviceMask = rd.U8();
            uint32_t c = 3;
            for (unsigned d = 0; d < 8; ++d) {
                if (!(s.rxDeviceMask & (1u << d)))
                    continue;
                const uint16_t a = rd.U16();
                s.rxActions[d] = a;
                c += 2;
                if (a & 3) {
                    rd.Skip(4);
                    c += 4;
                } else if (a & 4) {
                    rd.Skip(2);
                    c += 10;
                } else if (a & 16) {
                    c += 3;
                } else if (a & 8) {
                    rd.Skip(3);
                    c += 3;
                }
            }
            count(c);
        }
        if (op & kTxMeas) {
            rd.Skip(4);
            s.txDeviceMask = rd.U8();
            uint32_t c = 3;
            for (unsigned d = 0; d < 8; ++d) {
                if (!(s.txDeviceMask & (1u << d)))
                    continue;
                const uint16_t a = rd.U16();
                s.txActions[d] = a;
                c += 2;
                const unsigned sizes[6] = {1, 1, 0, 8, 2, 5};
                const unsigned results[6] = {2, 2, 2, 85, 2, 129};
                for (unsigned bit = 0; bit < 6; ++bit) {
                    if (!(a & (1u << bit)))
                        continue;
                    if (bit == 5) {
                        rd.Skip(4);
                        if (rd.U8() != 0)
                            s.txActions[d] |= 0x8000;  // engine mark: long FB gain AGC result
                    } else if (bit == 3) {
                        Segment::FbGainRequest& f = s.fbGain[d];
                        f.xptMode = rd.U8();
                        f.gainComp = rd.U16();
                        f.gainState = rd.U8();
                        f.uBias = rd.U8();
                        f.rxScale = rd.U16();
                        f.thermRead = rd.U8();
                    } else {
                        rd.Skip(sizes[bit]);
                    }
                    c += results[bit];
                }
            }
            count(c);
        }
        if (op & kTyped) {
            rd.Skip(6);
            const uint16_t type = rd.U16();
            rd.Skip(type == 1 || type == 22 ? 2 : type == 2 || type == 4 ? 1 : type == 8 ? 4 : 0);
        }
        if (op & kXpt) {
            // Two bytes, type, mode, uint16, uint32, flags, the counted
            // lists and the capture configuration the flags ask for.
            rd.Skip(3);
            const uint16_t type = rd.U16();
            const uint8_t mode = rd.U8();
            rd.Skip(6);
            const uint32_t flags = rd.U32();
            rd.Skip(rd.U8() + 2u);
            uint32_t c = 3;
            if (flags & (1u << 3)) {
                rd.Skip(rd.U8() + 2u);
                c += 164;
            }
            if (flags & (1u << 4)) {
                rd.Skip(27);
                c += 4;
            }
            if (flags & (1u << 8)) {
                rd.Skip(27);
                c += (type != 3 ? 976 : 0) + (type == 2 || type == 3 ? (mode == 3 ? 3000 : 512) : 0);
            }
            s.buildElements.emplace_back(0x2000 + type, static_cast<uint16_t>(flags));
            count(c);
        }
        if (op & kSeqBld) {
            rd.Skip(4);
            s.seqBuildType = rd.U16();
            rd.Skip(4);
            if (choice.headOnlyBuild && (s.seqBuildType == 3 || s.seqBuildType == 12 || s.seqBuildType == 18)) {
                // Read as a sequence segment's: the head alone.
            } else if (s.seqBuildType == 1) {
                if (!DecodeRadioSetup(rd, s))
                    return false;
                if (!s.radioPaths.empty() && !s.radioPaths.front().values.empty())
                    s.channel = s.radioPaths.front().values.front();
            } else if (s.seqBuildType == 6) {
                if (!DecodeApt(rd, s))
                    return false;
            } else if (s.seqBuildType == 3) {
                outcome.recordOnlyBody = true;
                if (rd.U8() == 0) {
                    const uint16_t flags = rd.U16();
                    rd.Skip(6 + ((flags & 1) ? 2 : 0) + ((flags & 2) ? 2 : 0));
                    s.buildElements.emplace_back(3, flags);
                }
            } else if (s.seqBuildType == 12) {
                outcome.recordOnlyBody = true;
                if (rd.U8() != 1 || rd.U8() != 0)
                    return false;
                const uint16_t length = rd.U16();
                rd.U8();
                const uint8_t n = rd.U8();
                if (length != n + 8u)
                    return false;
                rd.Skip(n + 6u);
                s.buildElements.emplace_back(12, n);
            } else if (s.seqBuildType == 11) {
                rd.Skip(6 + 256);
                s.buildElements.emplace_back(11, ReadTxSettings(rd));
            } else if (s.seqBuildType == 9) {
                // FBRx gain: entries recorded as (gain state, settings mask).
                const uint8_t version = rd.U8();
                if (version == 0) {
                    rd.U8();
                    const uint16_t n = rd.U16();
                    for (unsigned k = 0; k < n; ++k) {
                        const uint8_t gain = rd.U8();
                        rd.Skip(2);
                        s.fbrxSettings.emplace_back();
                        s.buildElements.emplace_back(gain, ReadTxSettings(rd, &s.fbrxSettings.back()));
                        s.fbrxSettings.back().gainState = gain;
                    }
                } else if (version == 1) {
                    const uint8_t n = rd.U8();
                    for (unsigned k = 0; k < n; ++k) {
                        const uint16_t id = rd.U16();
                        const uint16_t length = rd.U16();
                        const size_t end = rd.p + length;
                        if (id == 0) {
                            const uint8_t gain = rd.U8();
                            rd.Skip(2);
                            s.fbrxSettings.emplace_back();
                            s.buildElements.emplace_back(gain, ReadTxSettings(rd, &s.fbrxSettings.back()));
                            s.fbrxSettings.back().gainState = gain;
                        } else {
                            s.buildElements.emplace_back(0x100 + id, length);
                        }
                        if (rd.p != end)
                            return false;
                    }
                }
            } else if (s.seqBuildType == 10) {
                // GSM Tx calibration: version, variant; DA lists its PA
                // states (recorded as PA state and RGI count).
                rd.U8();
                const uint8_t variant = rd.U8();
                if (variant == 0) {
                    rd.U16();
                    const uint8_t n = rd.U8();
                    for (unsigned k = 0; k < n; ++k) {
                        const uint8_t pa = rd.U8();
                        rd.U8();
                        const uint8_t m = rd.U8();
                        rd.Skip(2u * m);
                        const uint8_t option = rd.U8();
                        rd.Skip(option == 1 ? 2u * m : option == 2 || option == 3 ? 2u : 0u);
                        if (rd.U8() == 1)
                            rd.Skip(6);
                        s.buildElements.emplace_back(pa, m);
                    }
                    if (rd.U8() == 1)
                        rd.Skip(3);
                } else if (variant == 1) {
                    rd.U8();
                    if (rd.U8() == 1)
                        rd.Skip(3);
                }
            } else if (s.seqBuildType == 13 || s.seqBuildType == 14) {
                const uint8_t n = rd.U8();
                for (unsigned k = 0; k < n; ++k) {
                    const uint16_t id = s.seqBuildType == 13 ? rd.U16() : rd.U8();
                    const uint16_t length = rd.U16();
                    rd.Skip(length);
                    s.buildElements.emplace_back(id, length);
                }
            } else if (s.seqBuildType == 2) {
                if (!DecodeMultiRx(rd, s))
                    return false;
            } else if (s.seqBuildType == 18) {
                // A record carries 21 bytes of settings, a sequence segment none.
                outcome.recordOnlyBody = true;
                rd.Skip(21);
            } else if (s.seqBuildType == 15 || s.seqBuildType == 16 || s.seqBuildType == 20 || s.seqBuildType == 21) {
                // mmW bodies go only in records, which this build does not send: a sequence segment's head alone.
            } else if (s.seqBuildType == 7) {
                // XPT, element list version 1: (id, length) per element.
                const uint8_t n = rd.U8();
                for (unsigned k = 0; k < n; ++k) {
                    const uint16_t id = rd.U16();
                    const uint16_t length = rd.U16();
                    if (id < 50 || id > 67)
                        return false;
                    rd.Skip(length);
                    s.buildElements.emplace_back(id, length);
                }
            } else if (s.seqBuildType == 8) {
                // XPT characterization: one part (kind 0, 2 or 3 with its
                // elements, recorded as (0x8000 + 256 x kind + id, length);
                // kind 1 alone).
                const uint8_t kind = rd.U8();
                if (kind > 3)
                    return false;
                if (kind != 1) {
                    const uint8_t n = rd.U8();
                    for (unsigned k = 0; k < n; ++k) {
                        const uint8_t id = rd.U8();
                        const uint16_t length = rd.U16();
                        rd.Skip(length);
                        s.buildElements.emplace_back(0x8000 + 256 * kind + id, length);
                    }
                }
            } else if (s.seqBuildType == 17) {
                // Internal device calibration: a sequence segment sends its
                // element list (a head element 0 of 16 bytes or 9 of 9
                // bytes first); a record sends the head alone.
                rd.Need(0);
                const size_t left = rd.b.size() - rd.p;
                const bool list = left >= 4 && rd.b[rd.p] >= 1 &&
                                  ((rd.b[rd.p + 1] == 0 && rd.b[rd.p + 2] == 16 && rd.b[rd.p + 3] == 0) ||
                                   (rd.b[rd.p + 1] == 9 && rd.b[rd.p + 2] == 9 && rd.b[rd.p + 3] == 0));
                if (list) {
                    const uint8_t n = rd.U8();
                    for (unsigned k = 0; k < n; ++k) {
                        const uint8_t id = rd.U8();
                        const uint16_t length = rd.U16();
                        rd.Skip(length);
                        s.buildElements.emplace_back(0x1700 + id, length);
                    }
                }
            } else if (s.seqBuildType >= 1 && s.seqBuildType <= 21 && s.seqBuildType != 4 && s.seqBuildType != 5 && s.seqBuildType != 19)
                return false;
            s.expected += 13;
        }
        if (op & kSeqExec) {
            rd.Skip(4);
            s.seqExecType = rd.U16();
            rd.Skip(4);
            if (s.seqExecType == 9) {
                // The entry to run: a 16-bit value, or element 1 of a list.
                const uint8_t variant = rd.U8();
                if (variant == 0) {
                    s.fbrxEntry = rd.U16();
                } else if (variant == 1) {
                    const uint8_t n = rd.U8();
                    for (unsigned k = 0; k < n; ++k) {
                        const uint16_t id = rd.U16();
                        const uint16_t length = rd.U16();
                        if (id == 1 && length == 2)
                            s.fbrxEntry = rd.U16();
                        else
                            rd.Skip(length);
                    }
                }
            } else if (s.seqExecType == 8) {
                // Characterization execute: one part (RGI-bias, Pin or Volterra).
                const uint8_t part = rd.U8();
                if (part != 0 && part != 2 && part != 3)
                    return false;
                const uint8_t present = rd.U8();
                if (present != 0) {
                    rd.U8();
                    rd.Skip(rd.U16());
                }
                s.buildElements.emplace_back(0x800 + part, present);
            } else if (s.seqExecType == 7) {
                if (rd.U8() == 1)
                    rd.Skip(1);
            } else {
                rd.Skip(s.seqExecType == 1 || s.seqExecType == 11 ? 1 : s.seqExecType == 6 ? 2 : 0);
            }
            s.expected += 13;
        }
        s.band = m_band;
    }
    (void)raw;
    return true;
}

// Decodes the segments of one packet's raw payload into m_pending. A DATA
// payload's end is not marked in the stream: where its greedy reading does
// not lead to a packet that decodes whole, with the expected-result size
// the header announces, shorter readings are tried (a bounded search).
bool SweepEngine::DecodeSegments(const Bytes& raw, uint32_t& expectedTotal)
{
    const Packet& packet = m_packets.back();
    const unsigned count = packet.segmentCount;
    int budget = 20000;
    std::vector<Segment> found;
    // States (position, segment, band) from which no reading ends where the
    // packet ends with its segment count, and states that do but not with
    // the expected-result size reached so far.
    std::set<std::tuple<size_t, unsigned, uint16_t>> noEnd;
    std::set<std::tuple<size_t, unsigned, uint16_t, uint32_t>> dead;
    std::function<bool(size_t, unsigned, uint32_t, bool&)> walk = [&](size_t pos, unsigned n, uint32_t expected,
                                                                       bool& reachedEnd) -> bool {
        if (noEnd.count(std::make_tuple(pos, n, m_band)) != 0)
            return false;
        if (dead.count(std::make_tuple(pos, n, m_band, expected)) != 0) {
            reachedEnd = true;
            return false;
        }
        if (n == count) {
            const bool end = packet.command == 635 || pos == raw.size();
            reachedEnd = reachedEnd || end;
            if (end && expected == packet.expectedResultSize) {
                expectedTotal = expected;
                return true;
            }
            return false;
        }
        const uint16_t bandBefore = m_band;
        bool below = false;
        std::vector<DataChoice> choices{DataChoice{}};
        for (size_t c = 0; c < choices.size(); ++c) {
            if (--budget < 0)
                return false;
            Reader rd{raw, pos};
            Segment s;
            DataOutcome outcome;
            bool ok = false;
            try {
                ok = DecodeSegment(rd, raw, s, choices[c], outcome);
            } catch (const std::out_of_range&) {
                ok = false;
            }
            if (c == 0) {
                // The other readings of this segment.
                if (outcome.stoppedAtHeader)
                    choices.push_back(DataChoice{~0u, false, false, false});
                if (outcome.loneTypedItems)
                    choices.push_back(DataChoice{~0u, true, false});
                if (outcome.recordOnlyBody)
                    choices.push_back(DataChoice{~0u, false, true});
                for (unsigned limit = outcome.taken; limit-- > 0;)
                    choices.push_back(DataChoice{limit, false, false});
            }
            if (ok) {
                found.push_back(s);
                if (walk(rd.p, n + 1, expected + s.expected, below))
                    return true;
                found.pop_back();
            }
            m_band = bandBefore;
        }
        if (budget >= 0) {
            if (below)
                dead.insert(std::make_tuple(pos, n, bandBefore, expected));
            else
                noEnd.insert(std::make_tuple(pos, n, bandBefore));
        }
        reachedEnd = reachedEnd || below;
        return false;
    };
    const uint16_t bandBefore = m_band;
    bool reachedEnd = false;
    if (walk(0, 0, 0, reachedEnd)) {
        m_pending.insert(m_pending.end(), found.begin(), found.end());
        return true;
    }
    // No reading fits: keep what the greedy reading gives, as far as it goes.
    m_band = bandBefore;
    Reader rd{raw};
    expectedTotal = 0;
    for (unsigned n = 0; n < count; ++n) {
        Segment s;
        DataOutcome outcome;
        if (!DecodeSegment(rd, raw, s, DataChoice{}, outcome))
            return false;
        expectedTotal += s.expected;
        m_pending.push_back(s);
    }
    return packet.command == 635 || rd.p == raw.size();
}

std::vector<Reply> SweepEngine::OnRequestPacket(const Bytes& r)
{
    std::lock_guard<std::mutex> l(m_mx);
    Packet p;
    p.command = static_cast<uint16_t>(r[4] | (r[5] << 8));
    int8_t status = -7;
    if (r.size() >= 21) {
        p.last = r[10];
        p.sweepListFlag = r[11];
        p.flags = r[12];
        p.segmentCount = static_cast<uint16_t>(r[13] | (r[14] << 8));
        p.payloadLength = static_cast<uint16_t>(r[15] | (r[16] << 8));
        p.expectedResultSize = static_cast<uint16_t>(r[17] | (r[18] << 8));
        const size_t n = p.payloadLength;
        p.footerOk = r.size() == 21 + n && r[19 + n] == 0xAD && r[20 + n] == 0xDA;
        if (p.footerOk) {
            Bytes payload(r.begin() + 19, r.begin() + 19 + static_cast<long>(n));
            if (p.command == 635) {
                Bytes out(200000);
                uLongf length = out.size();
                if (uncompress(out.data(), &length, payload.data(), payload.size()) == Z_OK) {
                    out.resize(length);
                    p.raw = out;
                } else {
                    status = -6;
                    p.footerOk = false;
                }
            } else {
                p.raw = payload;
            }
        } else {
            status = -3;
        }
    }
    m_packets.push_back(p);
    if (m_packets.back().footerOk) {
        uint32_t expected = 0;
        bool ok = false;
        try {
            ok = DecodeSegments(m_packets.back().raw, expected);
        } catch (const std::out_of_range&) {
            ok = false;
        }
        m_packets.back().decodeOk = ok && expected == p.expectedResultSize;
        m_packets.back().decodedExpected = expected;
        status = m_packets.back().decodeOk ? 0 : -7;
    }
    if (status == 0 && !m_statuses.empty()) {
        status = m_statuses.front();
        m_statuses.pop_front();
    }
    if (p.last != 0) {
        m_segments = m_pending;
        m_pending.clear();
        // The listener first: result sources may read what it reports.
        if (m_sweepListener)
            m_sweepListener(m_segments);
        RunSweep();
    }
    if (r[0] == 128 && p.last != 0)
        return DelayedResults(r, status);
    Bytes reply(r.begin(), r.begin() + static_cast<long>(std::min<size_t>(10, r.size())));
    reply.push_back(static_cast<uint8_t>(status));
    return {Reply{reply}};
}

// The immediate answer and the one delayed response that carries the
// sweep's results: six bytes, status, two bytes, uint32 length, calibration
// status, compressed flag, then error code, first error segment and stream.
std::vector<Reply> SweepEngine::DelayedResults(const Bytes& r, int8_t status)
{
    const uint16_t id = m_nextDelayedId++;
    Bytes immediate(r.begin(), r.begin() + 4);
    Put32(immediate, 0);
    Put16(immediate, id);
    Put16(immediate, 0);
    Bytes result;
    uint64_t code = 0;
    uint16_t segment = 0;
    ErrorReport(code, segment);
    Put64(result, code);
    Put16(result, segment);
    result.insert(result.end(), m_stream.begin(), m_stream.end());
    Bytes data(6, 0);
    data.push_back(static_cast<uint8_t>(status));
    data.push_back(0);
    data.push_back(0);
    Put32(data, static_cast<uint32_t>(result.size()));
    data.push_back(static_cast<uint8_t>(m_delayedCalStatus));
    data.push_back(m_delayedCompressed ? 1 : 0);
    if (m_delayedCompressed) {
        uLongf length = compressBound(static_cast<uLong>(result.size()));
        Bytes packed(length);
        compress(packed.data(), &length, result.data(), result.size());
        packed.resize(length);
        data.insert(data.end(), packed.begin(), packed.end());
    } else {
        data.insert(data.end(), result.begin(), result.end());
    }
    Bytes delayed(r.begin(), r.begin() + 4);
    Put32(delayed, 0);
    Put16(delayed, id);
    Put16(delayed, 1);
    delayed.insert(delayed.end(), data.begin(), data.end());
    Reply later{delayed};
    later.delayMs = 5;
    return {Reply{immediate}, later};
}

void SweepEngine::SetDataResultAction(uint8_t action)
{
    std::lock_guard<std::mutex> l(m_mx);
    m_dataResultAction = action;
}

void SweepEngine::SetDataResultBody(Bytes body)
{
    std::lock_guard<std::mutex> l(m_mx);
    m_dataResultBody = std::move(body);
}

void SweepEngine::SetResultSections(std::vector<SectionWriter> writers)
{
    std::lock_guard<std::mutex> l(m_mx);
    m_sections = std::move(writers);
}

void SweepEngine::SetSweepResultSections(std::vector<SweepSectionWriter> writers)
{
    std::lock_guard<std::mutex> l(m_mx);
    m_sweepSections = std::move(writers);
}

void SweepEngine::SetHdetSource(HdetSource source)
{
    std::lock_guard<std::mutex> l(m_mx);
    m_hdet = std::move(source);
}

void SweepEngine::SetFbPowerSource(FbPowerSource source)
{
    std::lock_guard<std::mutex> l(m_mx);
    m_fbPower = std::move(source);
}

void SweepEngine::SetFbGainSource(FbGainSource source)
{
    std::lock_guard<std::mutex> l(m_mx);
    m_fbGain = std::move(source);
}

void SweepEngine::SetRxResultSource(RxResultSource source)
{
    std::lock_guard<std::mutex> l(m_mx);
    m_rxResult = std::move(source);
}

void SweepEngine::SetElapsedSource(ElapsedSource source)
{
    std::lock_guard<std::mutex> l(m_mx);
    m_elapsed = std::move(source);
}

void SweepEngine::SetDelayedResults(int8_t calStatus, bool compressed)
{
    std::lock_guard<std::mutex> l(m_mx);
    m_delayedCalStatus = calStatus;
    m_delayedCompressed = compressed;
}

void SweepEngine::RunSweep()
{
    m_stream.clear();
    for (size_t i = 0; i < m_segments.size(); ++i) {
        const Segment& s = m_segments[i];
        const uint32_t op = static_cast<uint32_t>(s.opcode);
        if (!(op & (kRxMeas | kTxMeas | kSeqBld | kSeqExec | kData | kMasked)))
            continue;
        const BandResults band = ResultsOf(s.band);
        Put16(m_stream, static_cast<uint32_t>(i));
        m_stream.push_back(static_cast<uint8_t>(((op & kRxMeas) ? 1 : 0) + ((op & kTxMeas) ? 1 : 0) + ((op & kSeqBld) ? 1 : 0) +
                                                ((op & kSeqExec) ? 1 : 0) + ((op & kData) ? 1 : 0) +
                                                ((op & kMasked) ? 1 : 0)));
        if (op & kMasked) {
            // The XPT configuration's result entry (type 13): 13 bytes, here
            // the segment number and zeros.
            m_stream.push_back(13);
            Put16(m_stream, static_cast<uint32_t>(i));
            m_stream.insert(m_stream.end(), 11, 0);
        }
        if (op & kSeqBld) {
            m_stream.push_back(18);
            if (m_elapsed) {
                const uint64_t us = m_elapsed(s, static_cast<unsigned>(i), false);
                Put32(m_stream, static_cast<uint32_t>(us));
                Put32(m_stream, static_cast<uint32_t>(us >> 32));
                Put32(m_stream, 0);
            } else {
                Put32(m_stream, static_cast<uint32_t>(i));
                Put32(m_stream, s.seqBuildType);
                Put32(m_stream, 18);
            }
        }
        if (op & kSeqExec) {
            m_stream.push_back(19);
            if (m_elapsed) {
                const uint64_t us = m_elapsed(s, static_cast<unsigned>(i), true);
                Put32(m_stream, static_cast<uint32_t>(us));
                Put32(m_stream, static_cast<uint32_t>(us >> 32));
                Put32(m_stream, 0);
            } else {
                Put32(m_stream, static_cast<uint32_t>(i));
                Put32(m_stream, s.seqExecType);
                Put32(m_stream, 19);
            }
        }
        if (op & kData) {
            m_stream.push_back(11);
            m_stream.push_back(1);
            m_stream.push_back(0);
            if (!m_sections.empty() || !m_sweepSections.empty()) {
                m_stream.push_back(12);
                Put32(m_stream, 0);
                Put32(m_stream, 0);
                std::vector<Bytes> results;
                for (const SectionWriter& write : m_sections) {
                    Bytes r = write(s, static_cast<unsigned>(i));
                    if (!r.empty())
                        results.push_back(std::move(r));
                }
                for (const SweepSectionWriter& write : m_sweepSections) {
                    Bytes r = write(m_segments, static_cast<unsigned>(i));
                    if (!r.empty())
                        results.push_back(std::move(r));
                }
                m_stream.push_back(static_cast<uint8_t>(results.size()));
                for (const Bytes& r : results)
                    m_stream.insert(m_stream.end(), r.begin(), r.end());
            } else {
                m_stream.push_back(m_dataResultAction);
                m_stream.insert(m_stream.end(), m_dataResultBody.begin(), m_dataResultBody.end());
            }
        }
        if (op & kRxMeas) {
            m_stream.push_back(14);
            m_stream.push_back(0);
            m_stream.push_back(s.rxDeviceMask);
            for (unsigned d = 0; d < 8; ++d) {
                if (!(s.rxDeviceMask & (1u << d)))
                    continue;
                const uint16_t a = s.rxActions[d];
                Put16(m_stream, a);
                for (unsigned b = 0; b < 8; ++b) {
                    if (!(a & (1u << b)))
                        continue;
                    const int16_t value = m_rxResult ? m_rxResult(s, static_cast<unsigned>(i), d, b)
                                                     : static_cast<int16_t>(band.rxOffsetBase + 16 * d + b + i);
                    if (a == 16) {
                        m_stream.push_back(1);
                        Put16(m_stream, static_cast<uint16_t>(value));
                    } else if (a == 4) {
                        m_stream.push_back(static_cast<uint8_t>(b));
                        m_stream.push_back(0);
                        Put32(m_stream, static_cast<uint32_t>(value));
                        Put32(m_stream, static_cast<uint32_t>(-value));
                    } else {
                        m_stream.push_back(static_cast<uint8_t>(b));
                        if (a != 8)
                            m_stream.push_back(0);
                        Put16(m_stream, static_cast<uint16_t>(value));
                    }
                }
            }
        }
        if (op & kTxMeas) {
            m_stream.push_back(15);
            m_stream.push_back(0);
            m_stream.push_back(s.txDeviceMask);
            for (unsigned d = 0; d < 8; ++d) {
                if (!(s.txDeviceMask & (1u << d)))
                    continue;
                const uint16_t a = static_cast<uint16_t>(s.txActions[d] & 0x7FFF);
                Put16(m_stream, a);
                if (a & 1)
                    Put16(m_stream, m_hdet ? m_hdet(s, static_cast<unsigned>(i), d)
                                           : static_cast<uint16_t>(band.hdetBase + i));
                if (a & 2)
                    Put16(m_stream, static_cast<uint16_t>(band.lpmHdetBase + i));
                if (a & 4)
                    Put16(m_stream, band.therm);
                if ((a & 8) && m_fbGain) {
                    const FbGainResult f = m_fbGain(s, static_cast<unsigned>(i), d);
                    const size_t at = m_stream.size();
                    m_stream.resize(at + 85, 0);
                    m_stream[at] = f.gainState;
                    m_stream[at + 1] = f.mode;
                    m_stream[at + 2] = f.errorType;
                    m_stream[at + 3] = static_cast<uint8_t>(static_cast<uint16_t>(f.reading) & 0xFF);
                    m_stream[at + 4] = static_cast<uint8_t>(static_cast<uint16_t>(f.reading) >> 8);
                    m_stream[at + 5] = f.bandwidthIndex;
                    m_stream[at + 7] = static_cast<uint8_t>(static_cast<uint16_t>(f.gain) & 0xFF);
                    m_stream[at + 8] = static_cast<uint8_t>(static_cast<uint16_t>(f.gain) >> 8);
                    const uint32_t level = (uint32_t(static_cast<uint16_t>(f.levelI)) << 16) | static_cast<uint16_t>(f.levelQ);
                    for (unsigned k = 0; k < 4; ++k)
                        m_stream[at + 17 + k] = static_cast<uint8_t>(level >> (8 * k));
                } else if (a & 8) {
                    for (unsigned k = 0; k < 85; ++k)
                        m_stream.push_back(static_cast<uint8_t>(k + i));
                }
                if (a & 16)
                    Put16(m_stream, m_fbPower ? m_fbPower(s, static_cast<unsigned>(i)) : band.fbPower);
                if (a & 32) {
                    const unsigned n = (s.txActions[d] & 0x8000) ? 129 : 25;
                    for (unsigned k = 0; k < n; ++k)
                        m_stream.push_back(static_cast<uint8_t>(200 - k));
                }
            }
        }
    }
    if (m_packetCount > 1) {
        const size_t want = static_cast<size_t>(m_packetCount - 1) * 3996 + 1;
        if (m_stream.size() < want)
            m_stream.resize(want, 0);
    }
    m_serving.clear();
    m_servedAt = 0;
    m_firstServed = true;
    m_done = false;
}

std::vector<Reply> SweepEngine::OnResultRequest(const Bytes& r, bool compressed)
{
    std::lock_guard<std::mutex> l(m_mx);
    ++m_resultRequests;
    Bytes reply(r.begin(), r.begin() + static_cast<long>(std::min<size_t>(10, r.size())));
    reply.resize(10, 0);
    auto fail = [&](int8_t status) {
        reply.push_back(static_cast<uint8_t>(status));
        Put64(reply, 0);
        Put16(reply, 0);
        reply.push_back(1);
        Put16(reply, 0);
        return std::vector<Reply>{Reply{reply}};
    };
    if (m_busy > 0) {
        --m_busy;
        return fail(-2);
    }
    if (m_resultStatus != 0)
        return fail(m_resultStatus);
    if (m_firstServed) {
        m_servingCompressed = compressed && m_compressionStatus == 0;
        if (m_servingCompressed) {
            uLongf length = compressBound(static_cast<uLong>(m_stream.size()));
            m_serving.assign(length, 0);
            compress(m_serving.data(), &length, m_stream.data(), m_stream.size());
            m_serving.resize(length);
        } else {
            m_serving = m_stream;
        }
        m_servedAt = 0;
    } else if (m_done) {
        return fail(-3);
    }
    const size_t n = std::min<size_t>(3996, m_serving.size() - m_servedAt);
    const bool last = m_servedAt + n >= m_serving.size();
    reply.push_back(0);
    uint64_t code = 0;
    uint16_t segment = 0;
    ErrorReport(code, segment);
    Put64(reply, compressed && m_firstServed ? m_compressionStatus : code);
    Put16(reply, segment);
    reply.push_back(last ? 1 : 0);
    Put16(reply, static_cast<uint32_t>(m_corruptNext ? n + 10 : n));
    reply.insert(reply.end(), m_serving.begin() + static_cast<long>(m_servedAt),
                 m_serving.begin() + static_cast<long>(m_servedAt + n));
    m_servedAt += n;
    m_firstServed = false;
    m_corruptNext = false;
    if (m_shortNext) {
        m_shortNext = false;
        reply.resize(8);
    }
    m_done = last;
    return {Reply{reply}};
}

void SweepEngine::SetImmediateStatuses(std::vector<int8_t> statuses)
{
    std::lock_guard<std::mutex> l(m_mx);
    m_statuses.assign(statuses.begin(), statuses.end());
}
void SweepEngine::SetBandResults(uint16_t band, BandResults results)
{
    std::lock_guard<std::mutex> l(m_mx);
    m_bands[band] = results;
}
void SweepEngine::SetBusyAnswers(int count)
{
    std::lock_guard<std::mutex> l(m_mx);
    m_busy = count;
}
void SweepEngine::SetResultStatus(int8_t status)
{
    std::lock_guard<std::mutex> l(m_mx);
    m_resultStatus = status;
}
void SweepEngine::SetCompressionStatus(uint64_t status)
{
    std::lock_guard<std::mutex> l(m_mx);
    m_compressionStatus = status;
}
void SweepEngine::SetErrorReport(uint64_t code, uint16_t segment)
{
    std::lock_guard<std::mutex> l(m_mx);
    m_errorCode = code;
    m_errorSegment = segment;
}
void SweepEngine::SetSegmentErrors(std::map<uint16_t, uint64_t> words)
{
    std::lock_guard<std::mutex> l(m_mx);
    m_segmentErrors = std::move(words);
}
void SweepEngine::SetSweepListener(SweepListener listener)
{
    std::lock_guard<std::mutex> l(m_mx);
    m_sweepListener = std::move(listener);
}
// The error word and segment number the last sweep's results carry.
void SweepEngine::ErrorReport(uint64_t& code, uint16_t& segment) const
{
    for (const auto& [index, word] : m_segmentErrors) {
        if (index < m_segments.size() && word != 0) {
            code = word;
            segment = index;
            return;
        }
    }
    code = m_errorCode;
    segment = m_errorSegment;
}
void SweepEngine::CorruptNextResultPacket()
{
    std::lock_guard<std::mutex> l(m_mx);
    m_corruptNext = true;
}
void SweepEngine::ShortNextResultPacket()
{
    std::lock_guard<std::mutex> l(m_mx);
    m_shortNext = true;
}
void SweepEngine::SetPacketCount(int count)
{
    std::lock_guard<std::mutex> l(m_mx);
    m_packetCount = count;
}
std::vector<SweepEngine::Packet> SweepEngine::Packets()
{
    std::lock_guard<std::mutex> l(m_mx);
    return m_packets;
}
std::vector<SweepEngine::Segment> SweepEngine::Segments()
{
    std::lock_guard<std::mutex> l(m_mx);
    return m_segments;
}
Bytes SweepEngine::ResultStream()
{
    std::lock_guard<std::mutex> l(m_mx);
    return m_stream;
}
int SweepEngine::ResultRequests()
{
    std::lock_guard<std::mutex> l(m_mx);
    return m_resultRequests;
}
int16_t SweepEngine::RxOffset(uint16_t band, unsigned segment, unsigned device, unsigned bit)
{
    std::lock_guard<std::mutex> l(m_mx);
    return static_cast<int16_t>(ResultsOf(band).rxOffsetBase + 16 * device + bit + segment);
}
uint16_t SweepEngine::Hdet(uint16_t band, unsigned segment)
{
    std::lock_guard<std::mutex> l(m_mx);
    return static_cast<uint16_t>(ResultsOf(band).hdetBase + segment);
}

} // namespace emu
