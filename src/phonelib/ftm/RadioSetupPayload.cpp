#include "phonelib/ftm/RadioSetupPayload.h"

#include <algorithm>
#include <cstring>

#include "phonelib/ftm/EscSegmentPacker.h"

namespace detail_RadioSetupPayload {

struct Block {
    const uint8_t* p;
    uint8_t U8(size_t at) const { return p[at]; }
    uint16_t U16(size_t at) const
    {
        uint16_t v;
        std::memcpy(&v, p + at, 2);
        return v;
    }
    uint32_t U32(size_t at) const
    {
        uint32_t v;
        std::memcpy(&v, p + at, 4);
        return v;
    }
};

// A counted list of at most eight uint32 values; returns the values sent.
size_t PackList(const Block& b, size_t countAt, size_t listAt, SweepByteWriter& w)
{
    const size_t n = std::min<size_t>(b.U8(countAt), RadioSetup::kMaxListValues);
    w.U8(static_cast<uint32_t>(n));
    for (size_t i = 0; i < n; ++i)
        w.U32(b.U32(listAt + 4 * i));
    return n;
}

// The extra path fields of set-up kind 17 after the antenna fields: the
// flag, for antenna modes 1 and 2 with the flag the antenna kind (and its
// uint32), the item count and the items.
void PackKind17Extras(const Block& e, uint8_t mode, size_t flagAt, size_t countAt, size_t itemsAt, size_t kindAt,
                      size_t valueAt, SweepByteWriter& w)
{
    using namespace RadioSetup;
    const uint8_t flag = e.U8(flagAt);
    w.U8(flag);
    if ((mode == 1 || mode == 2) && flag != 0) {
        const uint8_t kind = e.U8(kindAt);
        w.U8(kind);
        if (kind == 1)
            w.U32(e.U32(valueAt));
    }
    const size_t k = std::min<size_t>(e.U8(countAt), kMaxKind17Items);
    w.U8(static_cast<uint32_t>(k));
    for (size_t i = 0; i < k; ++i)
        w.Bytes(e.p + itemsAt + kKind17Item * i, 9);
}

void PackVersion0(const Block& b, SweepByteWriter& w)
{
    using namespace RadioSetup;
    // Head in block order: kind, technology, operation; the path count only
    // for a set-up.
    w.U8(b.U8(kSetupKind));
    w.U16(b.U16(kTechnology));
    w.U8(b.U8(kTearDown));
    if (b.U8(kTearDown) != 0)
        return;
    const size_t n = std::min<size_t>(b.U8(kPathCount), V0::kMaxPaths);
    w.U8(static_cast<uint32_t>(n));
    for (size_t i = 0; i < n; ++i) {
        const Block e{b.p + kPaths + V0::kEntry * i};
        w.U16(e.U16(V0::kBand));
        w.U8(e.U8(V0::kSubBand));
        w.U16(e.U16(V0::kDevice));
        w.U32(e.U32(V0::kSignalPath));
        w.U16(e.U16(V0::kAntennaPath));
        w.U16(e.U16(V0::kReserved));
        w.U8(e.U8(V0::kNvContainer));
        w.U8(e.U8(V0::kRole));
        PackList(e, V0::kChannelCount, V0::kChannels, w);
        w.U8(e.U8(V0::kBandwidth));
        // The Tx waveform of a primary path.
        const uint8_t role = e.U8(V0::kRole);
        if (role == 0 || role == 3) {
            const uint8_t waveform = e.U8(V0::kWaveform);
            w.U8(waveform);
            if (waveform == 1)
                w.U32(e.U32(V0::kWaveformValue));
            else if (waveform == 3) {
                w.U8(e.U8(V0::kRbCount));
                w.U8(e.U8(V0::kStartRb));
            }
        }
        if (b.U8(kSetupKind) == 17)
            PackKind17Extras(e, role, V0::kKind17Flag, V0::kKind17Count, V0::kKind17Items, V0::kWaveform, V0::kWaveformValue, w);
    }
}

void PackVersion1(const Block& b, std::vector<uint8_t>& out)
{
    using namespace RadioSetup;
    SweepByteWriter w{out};
    const size_t countAt = out.size();
    w.U8(0);  // element count, patched below
    unsigned elements = 1;
    w.U8(0);
    w.U8(7);
    w.Bytes(b.p + kSetupKind, 5);  // kind, technology, operation, path count
    if (b.U8(kTearDown) == 0) {
        const size_t n = std::min<size_t>(b.U8(kPathCount), V1::kMaxPaths);
        for (size_t i = 0; i < n; ++i) {
            const Block e{b.p + kPaths + V1::kEntry * i};
            w.U8(1);
            const size_t lengthAt = out.size();
            w.U8(0);
            w.U8(static_cast<uint32_t>(i));
            w.U16(e.U16(V1::kBand));
            w.U8(e.U8(V1::kSubBand));
            w.U16(e.U16(V1::kDevice));
            w.U16(e.U16(V1::kSignalPath));
            w.U16(e.U16(V1::kAntennaPath));
            w.U16(e.U16(V1::kPathValue));
            w.U8(e.U8(V1::kDirection));
            w.U8(e.U8(V1::kBandwidth));
            const uint8_t selector = e.U8(V1::kListSelector);
            w.U8(selector);
            const size_t sent = selector != 0 ? PackList(e, V1::kFirstCount, V1::kFirstList, w)
                                              : PackList(e, V1::kSecondCount, V1::kSecondList, w);
            out[lengthAt] = static_cast<uint8_t>(18 + 4 * sent);
            ++elements;
            const uint8_t mode = e.U8(V1::kDirection);
            if (b.U8(kSetupKind) == 17) {
                // The antenna fields and the kind-17 extras, not framed, then
                // the IBW element when the path's IBW byte is 0.
                if (mode == 0 || mode == 3) {
                    const uint8_t kind = e.U8(V1::kWaveform);
                    w.U8(kind);
                    if (kind == 1)
                        w.U32(e.U32(V1::kWaveformValue));
                    else if (kind == 3) {
                        w.U8(e.U8(V1::kRbCount));
                        w.U8(e.U8(V1::kStartRb));
                    }
                }
                PackKind17Extras(e, mode, V1::kKind17Flag, V1::kKind17Count, V1::kKind17Items, V1::kWaveform,
                                 V1::kWaveformValue, w);
                if (e.U8(V1::kIbw) == 0) {
                    w.U8(5);
                    w.U8(3);
                    w.U8(0);
                    ++elements;
                }
                continue;
            }
            // The Tx waveform of a transmit path.
            if (mode == 0) {
                w.U8(2);
                w.U8(9);
                w.U8(e.U8(V1::kWaveform));
                w.U32(e.U32(V1::kWaveformValue));
                w.U8(e.U8(V1::kRbCount));
                w.U8(e.U8(V1::kStartRb));
                ++elements;
            }
            if (b.U8(kSetupKind) == 18 && e.U32(V1::kBandValue) != 0) {
                w.U8(3);
                w.U8(6);
                w.U32(e.U32(V1::kBandValue));
                ++elements;
            }
            if (e.U16(V1::kChannelOverride) != 0xFFFF) {
                w.U8(4);
                w.U8(4);
                w.U16(e.U16(V1::kChannelOverride));
                ++elements;
            }
        }
    }
    out[countAt] = static_cast<uint8_t>(elements);
}

} // namespace detail_RadioSetupPayload

bool PackRadioSetupBody(const uint8_t* block, SweepByteWriter& w, std::string& error)
{
    using namespace detail_RadioSetupPayload;
    const Block b{block};
    const uint8_t version = b.U8(RadioSetup::kVersion);
    (void)error;
    w.U8(version);
    if (version == 0)
        PackVersion0(b, w);
    else if (version == 1)
        PackVersion1(b, w.out);
    return true;
}

const char* GetRadioSetupTypeName(const uint8_t* block)
{
    using namespace RadioSetup;
    const uint8_t version = block[kVersion];
    const uint8_t tearDown = block[kTearDown];
    const uint8_t kind = block[kSetupKind];
    if (version == 0) {
        if (tearDown != 0)
            return "RS_TEARDOWN";
        return kind == 3 ? "RS_TUNE" : kind == 5 ? "RS_ANT_SWT" : "RS_COMPLETE";
    }
    if (version == 1) {
        if (tearDown == version)
            return "RS_V1_TEARDOWN";
        switch (kind) {
        case 0: return "RS_V1_TECH";
        case 1: return "RS_V1_BAND";
        case 2: return "RS_V1_PATH";
        case 3: return "RS_V1_CHANNEL";
        case 4: return "RS_V1_BANDWITDH";
        case 5: return "RS_V1_ANT_SWT";
        case 6: return "RS_V1_DYNAMIC_IBW";
        default: return "RS_V1_UNKNOWN";
        }
    }
    return "RS_VERSION_UNKNOWN";
}
