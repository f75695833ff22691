#include "phonelib/ftm/AptSequencePayload.h"

#include <algorithm>
#include <cstring>

#include "phonelib/ftm/EscSegmentPacker.h"
#include "phonelib/ftm/TaggedMessageWriter.h"

namespace detail_AptSequencePayload {

template <typename T>
T Get(const uint8_t* p, size_t at)
{
    T v;
    std::memcpy(&v, p + at, sizeof v);
    return v;
}

template <typename T>
void Put(uint8_t* p, size_t at, T v)
{
    std::memcpy(p + at, &v, sizeof v);
}

template <typename T>
std::vector<T> Array(const uint8_t* p, size_t at, size_t n)
{
    std::vector<T> v(n);
    if (n != 0)
        std::memcpy(v.data(), p + at, n * sizeof(T));
    return v;
}

// n values of width T at p + at, in order.
template <typename T>
void List(const uint8_t* p, size_t at, size_t n, SweepByteWriter& w)
{
    for (size_t i = 0; i < n; ++i) {
        const T v = Get<T>(p, at + sizeof(T) * i);
        if constexpr (sizeof(T) == 1)
            w.U8(v);
        else
            w.U16(static_cast<uint16_t>(v));
    }
}

void PackFullBias(const uint8_t* b, SweepByteWriter& w)
{
    using namespace AptBlock;
    w.U32(Get<uint32_t>(b, b[kFullSelector] != 0 ? kFullFrequency : kFullChannel));
    if (b[kSecond] == 1)
        w.U16(Get<uint16_t>(b, kFullDuration));
    const size_t n = std::min<size_t>(b[kFullStateCount], 8);
    w.U8(static_cast<uint32_t>(n));
    for (size_t k = 0; k < n; ++k) {
        const uint8_t* s = b + kFullStates + kFullState * k;
        w.U8(s[Full::kPaState]);
        w.U16(Get<uint16_t>(s, Full::kBias));
        w.U16(Get<uint16_t>(s, Full::kIcq));
        const size_t m = std::min<size_t>(s[Full::kRgiCount], 64);
        w.U8(static_cast<uint32_t>(m));
        List<uint16_t>(s, Full::kRgis, m, w);
        const uint8_t option = s[Full::kPowerOption];
        w.U8(option);
        if (option == 1)
            List<int16_t>(s, Full::kPowers, m, w);
        else if (option == 2)
            w.U16(Get<uint16_t>(s, Full::kPaGain));
        else if (option == 3)
            w.U16(Get<uint16_t>(s, Full::kPowers));
        const uint8_t limits = s[Full::kLimitsFlag];
        w.U8(limits);
        if (limits == 1)
            List<uint16_t>(s, Full::kLimits, 3, w);
    }
}

void PackLinearizer(const uint8_t* b, SweepByteWriter& w)
{
    using namespace AptBlock;
    if (b[kSecond] == 1)
        w.U16(Get<uint16_t>(b, kLinDuration));
    const size_t n = std::min<size_t>(b[kLinStateCount], 8);
    w.U8(static_cast<uint32_t>(n));
    List<uint8_t>(b, kLinStates, n, w);
    List<uint8_t>(b, kLinPointCounts, n, w);
    size_t points = 0;
    for (size_t k = 0; k < n; ++k)
        points += b[kLinPointCounts + k];
    points = std::min(points, kMaxPoints);
    List<int16_t>(b, kLinPower, points, w);
    List<uint16_t>(b, kLinBias, points, w);
    List<uint16_t>(b, kLinIcq, points, w);
    const uint8_t flag = b[kLinGainDeltaFlag];
    w.U8(flag);
    if (flag == 1)
        List<int16_t>(b, kLinGainDelta, points, w);
}

void PackFrequencyCompensation(const uint8_t* b, SweepByteWriter& w)
{
    using namespace AptBlock;
    w.U8(b[kFcChannels]);
    const size_t n = std::min<size_t>(b[kFcCount], kFcMaxStates);
    w.U8(static_cast<uint32_t>(n));
    List<uint8_t>(b, kFcStates, n, w);
    List<int16_t>(b, kFcPower, n, w);
    List<uint8_t>(b, kFcSelection, n, w);
    List<int16_t>(b, kFcOffset, n, w);
    List<uint16_t>(b, kFcRgi, n, w);
    List<uint16_t>(b, kFcThreshold, n, w);
    const uint8_t flag = b[kFcLimitsFlag];
    w.U8(flag);
    if (flag == 1) {
        List<int16_t>(b, kFcMax, n, w);
        List<int16_t>(b, kFcMin, n, w);
    }
}

void PackConnected(const uint8_t* b, std::vector<uint8_t>& out)
{
    using namespace AptBlock;
    SweepByteWriter w{out};
    w.U8(0);
    const size_t countAt = out.size();
    w.U8(0);
    unsigned items = 0;
    auto counted = [&](uint16_t id, size_t at, bool wide) {
        w.U16(id);
        const uint8_t n = b[at];
        w.U8(n);
        if (wide)
            List<uint16_t>(b, at + 1, n, w);
        else
            List<uint8_t>(b, at + 1, n, w);
        ++items;
    };
    counted(1, kConStates, false);
    counted(2, kConBias, true);
    counted(3, kConIcq, true);
    counted(0, kConRgi, true);
    if (b[kConPower] != 0)
        counted(6, kConPower, true);
    else
        counted(10, kConPaGain, true);
    w.U16(7);
    w.U8(b[kConPowerOption]);
    ++items;
    const uint32_t channel = Get<uint32_t>(b, kConChannel);
    if (channel != 0xFFFFFFFFu) {
        w.U16(8);
        w.U32(channel);
        ++items;
    }
    counted(9, kConDuration, true);
    out[countAt] = static_cast<uint8_t>(items);
}

} // namespace detail_AptSequencePayload

int WriteAptV7Entry(TaggedMessageWriter& w, const uint8_t* e)
{
    using namespace AptBlock::V7;
    using detail_AptSequencePayload::Array;
    using detail_AptSequencePayload::Get;
    const size_t n = std::min<size_t>(e[kListCount], kMaxList);
    const uint8_t mode = e[kListMode];
    const std::vector<uint16_t> list = Array<uint16_t>(e, kList, n);
    const std::vector<int16_t> values = Array<int16_t>(e, kValues, mode == 1 ? n : 1);
    int r = w.WriteUint8(0, e[kA]);
    if (r == 0) r = w.WriteUint16(1, Get<uint16_t>(e, kB));
    if (r == 0) r = w.WriteUint32(2, Get<uint32_t>(e, kC));
    if (r == 0) r = w.WriteUint16Array(3, list.data(), list.size());
    if (r == 0) r = w.WriteUint8(4, mode);
    if (r == 0) r = w.WriteSint16Array(5, values.data(), values.size());
    if (r == 0) r = w.WriteSint16(6, Get<int16_t>(e, kD));
    if (r == 0) r = w.WriteUint8(7, e[kE]);
    if (r == 0) r = w.WriteSint16(8, Get<int16_t>(e, kF));
    if (r == 0) r = w.WriteSint16(9, Get<int16_t>(e, kG));
    if (r == 0) r = w.WriteSint16(10, Get<int16_t>(e, kH));
    return r;
}

int WriteAptV7Record(TaggedMessageWriter& w, const uint8_t* record)
{
    using detail_AptSequencePayload::Get;
    const size_t n = std::min<size_t>(record[6], AptBlock::kV7MaxEntries);
    int r = w.WriteUint32(0, Get<uint32_t>(record, 0));
    if (r == 0) r = w.WriteUint16(1, Get<uint16_t>(record, 4));
    if (r == 0)
        r = w.WriteRecordArray(2, n, [record](TaggedMessageWriter& e, size_t i) {
            return WriteAptV7Entry(e, record + 7 + AptBlock::kV7Entry * i);
        });
    return r;
}

int WriteAptV8Item(TaggedMessageWriter& w, const AptV8Item& item)
{
    int r = w.WriteSint16(0, item.i0);
    if (r == 0) r = w.WriteUint16(1, item.i1);
    if (r == 0) r = w.WriteUint32(2, item.i2);
    if (r == 0) r = w.WriteSint16(3, item.i3);
    return r;
}

int WriteAptV8Group(TaggedMessageWriter& w, const AptV8Group& group)
{
    int r = w.WriteUint8(0, group.groupId);
    if (r == 0)
        r = w.WriteRecordArray(1, group.items.size(),
                               [&group](TaggedMessageWriter& e, size_t i) { return WriteAptV8Item(e, group.items[i]); });
    return r;
}

int WriteAptV8GroupList(TaggedMessageWriter& w, const AptV8GroupList* groups)
{
    const size_t n = groups != nullptr ? groups->size() : 0;  // no list: empty
    return w.WriteRecordArray(0, n, [groups](TaggedMessageWriter& e, size_t i) { return WriteAptV8Group(e, (*groups)[i]); });
}

int WriteAptV8Record(TaggedMessageWriter& w, const uint8_t* record, const AptV8GroupList* groups)
{
    using namespace AptBlock::V8;
    using detail_AptSequencePayload::Get;
    const size_t length = std::min<size_t>(record[kNameLength], AptBlock::kMaxName);
    int r = w.WriteBytes(0, record + kName, length);
    if (r == 0) r = w.WriteSint16(1, Get<int16_t>(record, kP));
    if (r == 0) r = w.WriteSint16(2, Get<int16_t>(record, kQ));
    if (r == 0)
        r = w.WriteNested(3, [groups](TaggedMessageWriter& n, const void*) { return WriteAptV8GroupList(n, groups); }, nullptr);
    if (r == 0) r = w.WriteSint16(4, Get<int16_t>(record, kR));
    if (r == 0) r = w.WriteUint8(5, record[kS]);
    return r;
}

int WriteAptV9Record(TaggedMessageWriter& w, const uint8_t* record)
{
    using namespace AptBlock::V9;
    const size_t length = std::min<size_t>(record[kNameLength], AptBlock::kMaxName);
    int r = w.WriteUint8(0, record[kT]);
    if (r == 0) r = w.WriteBytes(1, record + kName, length);
    return r;
}

void SetAptV7Defaults(uint8_t* record)
{
    using namespace AptBlock;
    using detail_AptSequencePayload::Put;
    std::memset(record, 0, kV8 - kV7);
    Put<uint16_t>(record, 4, 4000);
    for (size_t k = 0; k < kV7MaxEntries; ++k) {
        uint8_t* e = record + 7 + kV7Entry * k;
        Put<uint16_t>(e, V7::kB, 3400);
        Put<uint32_t>(e, V7::kC, 32639);
        for (uint16_t i = 0; i < V7::kMaxList; ++i) {
            Put<uint16_t>(e, V7::kList + 2 * i, static_cast<uint16_t>(i + 1));
            Put<int16_t>(e, V7::kValues + 2 * i, 10);
        }
        e[V7::kListMode] = 3;
        Put<int16_t>(e, V7::kF, 200);
        Put<int16_t>(e, V7::kH, 5);
    }
}

void SetAptV8Defaults(uint8_t* record, AptV8GroupList& groups)
{
    using namespace AptBlock::V8;
    using detail_AptSequencePayload::Put;
    std::memset(record, 0, kSize);
    Put<int16_t>(record, kP, 90);
    Put<int16_t>(record, kQ, 15);
    AptV8Groups_Clear(groups);
}

void SetAptV9Defaults(uint8_t* record)
{
    std::memset(record, 0, AptBlock::V9::kSize);
}

void AptV8Groups_Clear(AptV8GroupList& groups)
{
    groups.clear();
}

void AptV8Groups_Copy(const AptV8GroupList& from, AptV8GroupList& to)
{
    if (&from != &to)
        to = from;  // vectors copy their elements: no storage is shared
}

void AptV8Groups_Release(AptV8GroupList& groups)
{
    for (AptV8Group& g : groups)
        g.items.clear();
    groups.clear();
    groups.shrink_to_fit();
}

bool PackAptBody(const uint8_t* block, const AptV8GroupList* groups, SweepByteWriter& w, std::string& error)
{
    using namespace AptBlock;
    using namespace detail_AptSequencePayload;
    const uint8_t version = block[kVersion];
    std::vector<uint8_t> body;
    SweepByteWriter b{body};
    b.U8(version);
    b.U8(block[kSecond]);
    int r = 0;
    TaggedMessageWriter message;
    switch (version) {
    case 0: PackFullBias(block, b); break;
    case 1: PackLinearizer(block, b); break;
    case 2: PackFrequencyCompensation(block, b); break;
    case 4:
    case 5: PackConnected(block, body); break;
    case 7:
        r = message.WriteMessage(65, [block](TaggedMessageWriter& m, const void*) { return WriteAptV7Record(m, block + kV7); }, nullptr);
        break;
    case 8:
        r = message.WriteMessage(66, [block, groups](TaggedMessageWriter& m, const void*) { return WriteAptV8Record(m, block + kV8, groups); },
                                 nullptr);
        break;
    case 9:
        r = message.WriteMessage(67, [block](TaggedMessageWriter& m, const void*) { return WriteAptV9Record(m, block + kV9); }, nullptr);
        break;
    default: break;
    }
    if (r != 0) {
        error = "APT tagged message " + std::to_string(65 + version - 7) + " failed with code " + std::to_string(r);
        return false;
    }
    b.Bytes(message.Bytes().data(), message.Length());
    w.Bytes(body.data(), body.size());
    return true;
}
