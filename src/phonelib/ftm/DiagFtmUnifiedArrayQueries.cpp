// Unified property-list queries of the mmW sub-array geometry and the
// hardware connection table.
#include <algorithm>
#include <cstddef>
#include <cstring>

#include "phonelib/diag/DataLogFileHandler.h"
#include "phonelib/diag/Diag_FTM.h"
#include "phonelib/ftm/DiagFtmCellular.h"
#include "phonelib/ftm/FtmPropertyList.h"
#include "phonelib/ftm/UnifiedQueryRecords.h"

namespace detail_DiagFtmUnifiedArrayQueries {

uint32_t Dword(const std::vector<uint8_t>& r, size_t at)
{
    uint32_t v = 0;
    if (at + 4 <= r.size())
        std::memcpy(&v, r.data() + at, 4);
    return v;
}

template <typename T>
void Put(uint8_t* at, T v)
{
    std::memcpy(at, &v, sizeof v);
}

// Sub-array walk: the current indices, -1 while none.
struct SubArrayWalk {
    int j = -1, i = -1, e = -1, k = -1, l = -1;
    unsigned g = 0;
    SubArrayRecord* Sub(SubArrayInfo& o) const { return j >= 0 && j < static_cast<int>(SubArrayInfo::kSubArrays) ? &o.subArrays[j] : nullptr; }
    SubArrayDevice* Device(SubArrayInfo& o) const
    {
        SubArrayRecord* s = Sub(o);
        return s != nullptr && i >= 0 && i < 8 ? &s->devices[i] : nullptr;
    }
    SubArrayFeedPoint* Feed(SubArrayInfo& o) const
    {
        SubArrayDevice* d = Device(o);
        return d != nullptr && e >= 0 && e < 8 ? &d->feeds[e] : nullptr;
    }
    SubArrayBand* Band(SubArrayInfo& o) const
    {
        SubArrayRecord* s = Sub(o);
        return s != nullptr && k >= 0 && k < 4 ? &s->bands[k] : nullptr;
    }
    // The 16-bit beam value of beam l (packed: written through memcpy).
    uint8_t* Beam(SubArrayInfo& o, bool second) const
    {
        SubArrayBand* b = Band(o);
        if (b == nullptr || l < 0 || l >= 256)
            return nullptr;
        const size_t base = second ? offsetof(SubArrayBand, secondBeamValues) : offsetof(SubArrayBand, beamIds);
        return reinterpret_cast<uint8_t*>(b) + base + 2 * static_cast<size_t>(l);
    }
};

void Apply(SubArrayInfo& o, SubArrayWalk& w, uint32_t type, uint64_t value)
{
    const auto v8 = static_cast<uint8_t>(value);
    const auto v16 = static_cast<uint16_t>(value);
    const auto v32 = static_cast<uint32_t>(value);
    switch (type) {
    case 1:
        ++w.j;
        w.i = w.e = w.k = w.l = -1;
        if (SubArrayRecord* s = w.Sub(o)) {
            std::memset(static_cast<void*>(s), 0, sizeof *s);
            s->id = v8;
        }
        break;
    case 2:
        ++w.i;
        w.e = -1;  // a device's feeds are counted from its first
        if (SubArrayDevice* d = w.Device(o))
            d->deviceId = v8;
        break;
    case 3:
        w.g = v8;
        if (SubArrayDevice* d = w.Device(o))
            d->antennaGroupId = v8;
        break;
    case 4:
        ++w.e;
        if (SubArrayFeedPoint* f = w.Feed(o)) {
            f->pin = v8;
            w.Sub(o)->deviceCount = static_cast<uint8_t>(w.i + 1);
            w.Device(o)->feedCount = static_cast<uint8_t>(w.e + 1);
        }
        break;
    case 14:
    case 15:
    case 16:
        if (SubArrayFeedPoint* f = w.Feed(o))
            (type == 14 ? f->x : type == 15 ? f->y : f->z) = v8;
        break;
    case 5:
    case 6:
    case 7:
    case 8:
    case 9:
    case 10:
        if (SubArrayRecord* s = w.Sub(o)) {
            switch (type) {
            case 5: s->polarization = v32; break;
            case 6: s->bandMask = v32; break;
            case 7: s->phiStart = v16; break;
            case 8: s->phiStop = v16; break;
            case 9: s->thetaStart = v16; break;
            default: s->thetaStop = v16; break;
            }
        }
        break;
    case 12:
        ++w.k;
        w.l = -1;
        if (SubArrayBand* b = w.Band(o)) {
            b->band = v16;
            w.Sub(o)->bandCount = static_cast<uint8_t>(w.k + 1);
        }
        break;
    case 11:
        ++w.l;
        if (uint8_t* beam = w.Beam(o, false)) {
            Put(beam, v16);
            w.Band(o)->beamCount = static_cast<uint16_t>(w.l + 1);
        }
        break;
    case 17:
        if (uint8_t* beam = w.Beam(o, true))
            Put(beam, v16);
        break;
    case 18:
        if (w.Band(o) != nullptr && w.g < 2)
            Put(reinterpret_cast<uint8_t*>(w.Sub(o)) + offsetof(SubArrayRecord, groupValues) + 4 * static_cast<size_t>(w.k) + 2 * w.g, v16);
        break;
    default:
        break;  // 13 and unknown types
    }
}

void Dump(DataLogFileHandler& log, const SubArrayInfo& o)
{
    log.TextOut(LOG_INF_DEV, "SUB_ARRAY_INFO -> VERSION  = %d", static_cast<int>(o.version));
    log.TextOut(LOG_INF_DEV, "SUB_ARRAY_INFO -> SUBARRCNT= %d", static_cast<int>(o.count));
    for (unsigned j = 0; j < std::min<unsigned>(o.count, SubArrayInfo::kSubArrays); ++j) {
        const SubArrayRecord& s = o.subArrays[j];
        log.TextOut(LOG_INF_DEV, "SUB_ARRAY_INFO -> ID       = %d", s.id);
        log.TextOut(LOG_INF_DEV, "SUB_ARRAY_INFO -> DEV CNT  = %d", s.deviceCount);
        log.TextOut(LOG_INF_DEV, "SUB_ARRAY_INFO -> PHI STRT = %d", static_cast<int>(s.phiStart));
        log.TextOut(LOG_INF_DEV, "SUB_ARRAY_INFO -> PHI STP  = %d", static_cast<int>(s.phiStop));
        log.TextOut(LOG_INF_DEV, "SUB_ARRAY_INFO -> THE STRT = %d", static_cast<int>(s.thetaStart));
        log.TextOut(LOG_INF_DEV, "SUB_ARRAY_INFO -> THE STP  = %d", static_cast<int>(s.thetaStop));
        log.TextOut(LOG_INF_DEV, "SUB_ARRAY_INFO -> POL      = %d", static_cast<int>(s.polarization));
        log.TextOut(LOG_INF_DEV, "SUB_ARRAY_INFO -> BND MASK = %d", static_cast<int>(s.bandMask));
        for (unsigned i = 0; i < std::min<unsigned>(s.deviceCount, 8); ++i) {
            const SubArrayDevice& d = s.devices[i];
            log.TextOut(LOG_INF_DEV, "SUB_ARRAY_INFO -> DEV ID   = %d", d.deviceId);
            log.TextOut(LOG_INF_DEV, "SUB_ARRAY_INFO -> ANT GID  = %d", d.antennaGroupId);
            log.TextOut(LOG_INF_DEV, "SUB_ARRAY_INFO -> ANT PN CT= %d", d.feedCount);
            for (unsigned e = 0; e < std::min<unsigned>(d.feedCount, 8); ++e) {
                log.TextOut(LOG_INF_DEV, "SUB_ARRAY_INFO -> ANT FD PN= %d", d.feeds[e].pin);
                log.TextOut(LOG_INF_DEV, "SUB_ARRAY_INFO -> ANT FD X = %d", d.feeds[e].x);
                log.TextOut(LOG_INF_DEV, "SUB_ARRAY_INFO -> ANT FD Y = %d", d.feeds[e].y);
                log.TextOut(LOG_INF_DEV, "SUB_ARRAY_INFO -> ANT FD Z = %d", d.feeds[e].z);
            }
        }
        log.TextOut(LOG_INF_DEV, "SUB_ARRAY_INFO -> NUM BANDS= %d", s.bandCount);
        for (unsigned k = 0; k < std::min<unsigned>(s.bandCount, 4); ++k) {
            const SubArrayBand& b = s.bands[k];
            log.TextOut(LOG_INF_DEV, "SUB_ARRAY_INFO -> BAND     = %d", static_cast<int>(b.band));
            log.TextOut(LOG_INF_DEV, "SUB_ARRAY_INFO -> NUM BEAMS= %d", static_cast<int>(b.beamCount));
            for (unsigned l = 0; l < std::min<unsigned>(b.beamCount, 256); ++l) {
                uint16_t id = 0;
                std::memcpy(&id, reinterpret_cast<const uint8_t*>(&b) + offsetof(SubArrayBand, beamIds) + 2 * l, 2);
                log.TextOut(LOG_INF_DEV, "SUB_ARRAY_INFO -> BEAM ID  = %d", static_cast<int>(id));
            }
        }
    }
}

// Version-1 hardware connection properties {uint32 type, uint64 length,
// data}; types 1 and 2 carry nested properties. Nothing is written outside
// the record; a property running past its container ends the walk.
class HwConnectionWalk {
public:
    explicit HwConnectionWalk(HwConnectionInfo& o) : m_o(o) {}
    void Walk(const uint8_t* data, size_t size, uint32_t count, bool top)
    {
        // Entries hold sub-elements; nothing nests deeper than that.
        if (m_depth > 2)
            return;
        ++m_depth;
        WalkLevel(data, size, count, top);
        --m_depth;
    }

private:
    void WalkLevel(const uint8_t* data, size_t size, uint32_t count, bool top)
    {
        size_t at = 0;
        for (uint32_t p = 0; (!top || p < count) && at + 12 <= size; ++p) {
            uint32_t type = 0;
            uint64_t length = 0;
            std::memcpy(&type, data + at, 4);
            std::memcpy(&length, data + at + 4, 8);
            at += 12;
            if (length > size - at)
                return;
            Property(type, data + at, static_cast<size_t>(length));
            at += static_cast<size_t>(length);
        }
    }

    uint8_t* Entry() { return m_entry >= 0 ? m_o.entries + m_entry * HwConnectionInfo::kV1EntrySize : nullptr; }
    uint8_t* Slot(unsigned base, unsigned size)
    {
        uint8_t* e = Entry();
        if (e == nullptr || m_slot < 0 || m_slot >= static_cast<int>(HwConnectionEntry::kSlotsPerEntry))
            return nullptr;
        return e + base + size * static_cast<unsigned>(m_slot);
    }
    static void Copy(uint8_t* to, const uint8_t* data, size_t length, size_t room)
    {
        if (to != nullptr && length != 0)
            std::memcpy(to, data, std::min(length, room));
    }
    void Property(uint32_t type, const uint8_t* data, size_t length)
    {
        namespace H = HwConnectionEntry;
        switch (type) {
        case 1:
            if (m_full || m_entry + 1 >= static_cast<int>(HwConnectionInfo::kV1Entries)) {
                m_entry = -1;  // no room: this and later entries are passed over
                m_full = true;
                return;
            }
            ++m_entry;
            m_slot = -1;
            m_sub = -1;
            std::memset(Entry(), 0, HwConnectionInfo::kV1EntrySize);
            Put(Entry() + H::kLength, static_cast<uint16_t>(length));
            Entry()[H::kSubElementCount] = 0;
            Entry()[H::kSlots9Present] = 0;
            m_o.value = 2;
            m_o.v1Count = static_cast<uint8_t>(m_entry + 1);
            Walk(data, length, 0, false);
            return;
        case 2:
            if (Entry() == nullptr)
                return;
            ++m_sub;
            if (m_sub < static_cast<int>(H::kSubElementsPerEntry))
                Put(Entry() + H::kSubElements + 10 * m_sub, static_cast<uint16_t>(length));
            Walk(data, length, 0, false);
            return;
        case 4:
            if (Entry() == nullptr)
                return;
            ++m_slot;
            Copy(Slot(H::kSlots4, 34), data, length, 34);
            return;
        case 5:
            Copy(Slot(H::kSlots5, 17), data, length, 17);
            return;
        case 6:
            if (uint8_t* s = Slot(H::kSlots6, 24)) {
                Copy(s, data, length, 24);
                Entry()[H::kSlotCount] = static_cast<uint8_t>(m_slot + 1);
                Put(Entry() + H::kSlotValues + 2 * m_slot, uint16_t{0x00FF});
            }
            return;
        case 7:
            if (Entry() != nullptr && m_sub >= 0 && m_sub < static_cast<int>(H::kSubElementsPerEntry)) {
                Copy(Entry() + H::kSubElements + 10 * m_sub + 2, data, length, 8);
                Entry()[H::kSubElementCount] = static_cast<uint8_t>(m_sub + 1);
            }
            return;
        case 8:
            Copy(Slot(H::kSlotValues, 2), data, length, 2);
            return;
        case 9:
            if (uint8_t* s = Slot(H::kSlots9, 18)) {
                Entry()[H::kSlots9Present] = 1;
                Copy(s, data, length, 18);
            }
            return;
        case 10:
            Copy(reinterpret_cast<uint8_t*>(&m_o) + offsetof(HwConnectionInfo, value), data, length, 2);
            return;
        default:
            return;
        }
    }

    HwConnectionInfo& m_o;
    int m_entry = -1;
    int m_slot = -1;
    int m_sub = -1;
    bool m_full = false;
    int m_depth = 0;
};

} // namespace detail_DiagFtmUnifiedArrayQueries

bool DiagFtmCellular::UnifiedSubArrayInfoQuery(uint32_t value, const FtmPropertyList* request, uint32_t* errorCode,
                                               uint32_t* secondCode, SubArrayInfo* out)
{
    using namespace detail_DiagFtmUnifiedArrayQueries;
    if (request == nullptr || out == nullptr)
        return false;
    std::vector<uint8_t> r;
    if (!UnifiedQuery(6, {value}, *request, r) || r.size() < 30)
        return false;
    const uint32_t code = Dword(r, 14);
    if (errorCode != nullptr)
        *errorCode = code;
    if (secondCode != nullptr)
        *secondCode = Dword(r, 22);
    out->version = Dword(r, 18);
    const uint32_t count = Dword(r, 26);
    SubArrayWalk w;
    for (size_t p = 0, at = 30; p < count && at + 12 <= r.size(); ++p, at += 12) {
        uint32_t type = 0;
        uint64_t v = 0;
        std::memcpy(&type, r.data() + at, 4);
        std::memcpy(&v, r.data() + at + 4, 8);
        Apply(*out, w, type, v);
    }
    out->count = static_cast<uint16_t>(std::min<int>(w.j + 1, SubArrayInfo::kSubArrays));
    m_diag->LogCommandResult(true, "FTM_UNIFIED_SUB_ARRAY_INFO_QUERY", "iFTM_Error_Code=%d", static_cast<int>(code));
    Dump(Log(), *out);
    return true;
}

bool DiagFtmCellular::UnifiedHwConnectionQuery(uint32_t value, const FtmPropertyList* request, uint32_t* errorCode,
                                               uint32_t* secondCode, HwConnectionInfo* out)
{
    using namespace detail_DiagFtmUnifiedArrayQueries;
    if (request == nullptr || out == nullptr)
        return false;
    std::vector<uint8_t> r;
    if (!UnifiedQuery(5, {0, value}, *request, r) || r.size() < 30)
        return false;
    const uint32_t code = Dword(r, 14);
    if (errorCode != nullptr)
        *errorCode = code;
    if (secondCode != nullptr)
        *secondCode = Dword(r, 22);
    const uint32_t version = Dword(r, 18);
    if (version == 0) {
        const size_t length = r.size();
        constexpr size_t kFirst = 66;
        constexpr size_t kLast = kFirst + HwConnectionInfo::kV0Entries * HwConnectionInfo::kV0EntrySize;
        if (length < kFirst || length > kLast || (length - kFirst) % HwConnectionInfo::kV0EntrySize != 0)
            return false;
        if (length > kFirst)
            std::memcpy(out->entries, r.data() + kFirst, length - kFirst);
        out->v0Count = static_cast<uint8_t>((length - kFirst) / HwConnectionInfo::kV0EntrySize);
    } else if (version == 1) {
        out->v1Count = 0;
        HwConnectionWalk walk(*out);
        walk.Walk(r.data() + 30, r.size() - 30, Dword(r, 26), true);
    } else {
        Log().TextOut(LOG_ERR, "FTM_UNIFIED_HW_CONNECTION_QUERY(). Unsupported response payload version.");
    }
    out->version = version;
    m_diag->LogCommandResult(true, "FTM_UNIFIED_HW_CONNECTION_QUERY", "iFTM_Error_Code=%d", static_cast<int>(code));
    return true;
}
