#include "phonelib/ftm/SequenceBuildBodies.h"

#include <algorithm>
#include <cstring>
#include <functional>

#include "phonelib/ftm/EscSegmentPacker.h"

namespace detail_SequenceBuildBodies {

uint16_t U16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

} // namespace detail_SequenceBuildBodies

void PackXoCalBody(const ftm_cal_seq_bld_xo_cal_params& xo, SweepByteWriter& w)
{
    const bool dutyCycle = xo.dutyCycleCal != 0;
    w.U8(dutyCycle ? 2 : 1);
    w.U8(0);
    w.U16(20);
    w.Bytes(reinterpret_cast<const uint8_t*>(&xo), 20);
    if (dutyCycle) {
        w.U8(1);
        w.U16(1);
        w.U8(xo.dutyCycleCal);
    }
}

void PackRxTriggerBody(const ftm_seq_cal_bld_rxtrigger_parameters& t, SweepByteWriter& w)
{
    const uint8_t elements = static_cast<uint8_t>(1 + (t.samplesGiven != 0 ? 1 : 0) + (t.thresholdGiven != 0 ? 1 : 0));
    w.U8(elements);
    w.U16(t.version == 1 ? 3 : 0);
    w.U16(19);
    w.Bytes(reinterpret_cast<const uint8_t*>(&t) + 1, 19);  // the path fields up to the poll interval
    if (t.samplesGiven != 0) {
        w.U16(2);
        w.U16(4);
        w.U32(t.samples);
    }
    if (t.thresholdGiven != 0) {
        w.U16(1);
        w.U16(2);
        w.U16(static_cast<uint16_t>(t.thresholdDb10));
    }
}

void PackGsmTxCalBody(const uint8_t* b, SweepByteWriter& w)
{
    using namespace GsmTx;
    using detail_SequenceBuildBodies::U16;
    const uint8_t variant = b[kMode];
    w.U8(b[kVersion]);
    w.U8(variant);
    if (variant == 0) {
        w.U16(U16(b + kStepDuration));
        const size_t n = std::min<size_t>(b[kStateCount], kMaxStates);
        w.U8(static_cast<uint32_t>(n));
        for (size_t i = 0; i < n; ++i) {
            const uint8_t* e = b + kStates + kState * i;
            w.U8(e[State::kPaState]);
            w.U8(e[State::kModulation]);
            const size_t m = std::min<size_t>(e[State::kRgiCount], State::kMaxRgis);
            w.U8(static_cast<uint32_t>(m));
            w.Bytes(e + State::kRgis, 2 * m);
            const uint8_t option = e[State::kPowerOption];
            w.U8(option);
            if (option == 1)
                w.Bytes(e + State::kPowers, 2 * m);
            else if (option == 2)
                w.U16(U16(e + State::kPaGain));
            else if (option == 3)
                w.U16(U16(e + State::kPowers));
            const uint8_t limits = e[State::kLimitsGiven];
            w.U8(limits);
            if (limits == 1)
                w.Bytes(e + State::kLimits, 6);
        }
        const uint8_t dpd = b[kDpdIncluded];
        w.U8(dpd);
        if (dpd == 1) {
            w.U8(b[kDpdPaState]);
            w.U16(U16(b + kDpdPower));
        }
    } else if (variant == 1) {
        w.U8(b[kDpdChannels]);
        const uint8_t rgiGiven = b[kDpdRgiGiven];
        w.U8(rgiGiven);
        if (rgiGiven == 1) {
            w.U8(b[kDpdPaState]);
            w.U16(U16(b + kDpdRgi));
        }
    }
}

const char* GetGsmSeqTypeName(const uint8_t* block)
{
    const uint8_t variant = block[GsmTx::kMode];
    return variant == 0 ? "GSM_DA" : variant == 1 ? "GSM_DPD" : "-";
}

void PackTxSettings(const uint8_t* t, SweepByteWriter& w)
{
    // Byte, mask, then bit 0: uint8 at 2, bit 1: uint16 at 3, bit 2: uint16
    // at 5, bit 3: uint8 + uint32 at 7, bit 4: uint8 + uint32 at 12, bit 5:
    // uint16 at 17, bit 6: uint8 + uint32 at 19.
    static constexpr size_t kAt[7] = {2, 3, 5, 7, 12, 17, 19};
    static constexpr size_t kWidth[7] = {1, 2, 2, 5, 5, 2, 5};
    const uint8_t mask = t[1];
    w.U8(t[0]);
    w.U8(mask);
    for (unsigned bit = 0; bit < 7; ++bit)
        if (mask & (1u << bit))
            w.Bytes(t + kAt[bit], kWidth[bit]);
}

void PackXptDelayBody(const uint8_t* b, SweepByteWriter& w)
{
    w.Bytes(b + XptDelay::kValues, 6 + 2 * 128);
    PackTxSettings(b + XptDelay::kSettings, w);
}

void PackFbrxGainBody(const uint8_t* b, std::vector<uint8_t>& out)
{
    using namespace FbrxGain;
    using detail_SequenceBuildBodies::U16;
    SweepByteWriter w{out};
    const uint8_t version = b[kVersion];
    const size_t n = std::min<size_t>(U16(b + kCount), kMaxEntries);
    auto entry = [&](size_t k) {
        w.Bytes(b + kEntries + kEntry * k, kEntry);
        PackTxSettings(b + kSettings + kSetting * k, w);
    };
    w.U8(version);
    if (version == 0) {
        w.U8(b[kMode]);
        w.U16(static_cast<uint32_t>(n));
        for (size_t k = 0; k < n; ++k)
            entry(k);
    } else if (version == 1) {
        const size_t countAt = out.size();
        w.U8(0);
        unsigned elements = 0;
        if (b[kMode] == 1) {
            w.U16(4);
            w.U16(0);
            ++elements;
        }
        for (size_t k = 0; k < n; ++k) {
            w.U16(0);
            const size_t lengthAt = out.size();
            w.U16(0);
            entry(k);
            const size_t length = out.size() - lengthAt - 2;
            out[lengthAt] = static_cast<uint8_t>(length);
            out[lengthAt + 1] = static_cast<uint8_t>(length >> 8);
            ++elements;
        }
        out[countAt] = static_cast<uint8_t>(elements);
    }
}

void PackFdRxRsbBody(const uint8_t* b, SweepByteWriter& w)
{
    using detail_SequenceBuildBodies::U16;
    w.U8(b[0]);
    if (b[0] != 0)
        return;
    const uint16_t flags = U16(b + 1);
    w.Bytes(b + 1, 8);  // flags, uint8, uint16, uint16, uint8
    if (flags & 1)
        w.Bytes(b + 9, 2);
    if (flags & 2)
        w.Bytes(b + 11, 2);
}

void PackIp2Body(const uint8_t* b, SweepByteWriter& w)
{
    const size_t n = std::min<size_t>(b[1], EscRec::kIp2MaxDevices);
    w.U8(1);
    w.U8(0);
    w.U16(static_cast<uint32_t>(n + 8));
    w.U8(b[0]);
    w.U8(static_cast<uint32_t>(n));
    w.Bytes(b + 2, n);
    w.Bytes(b + 2 + EscRec::kIp2MaxDevices, 6);  // uint16 limit, uint32
}

void PackCharExecBody(const uint8_t* b, SweepByteWriter& w)
{
    struct Part {
        uint8_t id;
        size_t at;
        uint16_t length;
    };
    static constexpr Part kParts[3] = {{0, 0, 6}, {2, 10, 4}, {3, 16, 6}};
    for (const Part& p : kParts) {
        if (b[p.at] == 0)
            continue;
        const uint8_t present = b[p.at + 1];
        w.U8(p.id);
        w.U8(present);
        if (present != 0) {
            w.U8(0);
            w.U16(p.length);
            w.Bytes(b + p.at + 2, p.length);
        }
        return;  // one part per segment
    }
}

void PackMultiRxRzcBody(const uint8_t* b, std::vector<uint8_t>& out)
{
    using detail_SequenceBuildBodies::U16;
    // Rx gain block: version, entry count, entries {uint8 gain state, int16
    // expected AGC} from 2, device count at 26, 42-byte devices from 27
    // (10 head bytes, 8 limit pairs), waveform at 195, settling at 197,
    // accumulation at 199.
    constexpr size_t kEntries = 2, kDeviceCount = 26, kDevices = 27, kDevice = 42, kWaveform = 195, kSettling = 197,
                     kAccumulation = 199;
    SweepByteWriter w{out};
    const uint8_t version = b[0];
    w.U8(version);
    if (version != 2)
        return;
    const size_t countAt = out.size();
    w.U8(0);
    unsigned elements = 0;
    auto element = [&](uint16_t id, const uint8_t* body, size_t length) {
        w.U16(id);
        w.U16(static_cast<uint32_t>(length));
        w.Bytes(body, length);
        ++elements;
    };
    const size_t entries = std::min<size_t>(b[1], 8);
    for (size_t k = 0; k < entries; ++k)
        element(0, b + kEntries + 3 * k, 3);
    if (b[kWaveform] != 0)
        element(1, b + kWaveform, 1);
    const size_t devices = std::min<size_t>(b[kDeviceCount], 4);
    for (size_t m = 0; m < devices; ++m) {
        const uint8_t* d = b + kDevices + kDevice * m;
        w.U16(2);
        w.U16(static_cast<uint32_t>(10 + 4 * entries));
        w.Bytes(d, 10 + 4 * entries);
        ++elements;
    }
    if (U16(b + kSettling) != 0)
        element(3, b + kSettling, 2);
    if (U16(b + kAccumulation) != 0)
        element(4, b + kAccumulation, 2);
    out[countAt] = static_cast<uint8_t>(elements);
}

bool PackMultiRxEscBody(const uint8_t* s, SweepByteWriter& w, std::string& error)
{
    using namespace EscRec::MultiRx;
    using detail_SequenceBuildBodies::U16;
    const uint16_t mask = U16(s + kGainMask);
    std::vector<unsigned> bits;
    for (unsigned bit = 0; bit < 16; ++bit)
        if (mask & (1u << bit))
            bits.push_back(bit);
    if (s[0] == 0 && bits.size() > kMaxEntries) {
        error = "multi-Rx gain-state mask " + std::to_string(mask) + " selects more than 8 entries";
        return false;
    }
    w.U8(s[0]);
    if (s[0] != 0)
        return true;
    w.Bytes(s + kBand, 3);  // uint16 band, sub-band
    const size_t devices = std::min<size_t>(U16(s + kDeviceCount), kMaxDevices);
    w.U16(static_cast<uint32_t>(devices));
    for (size_t d = 0; d < devices; ++d)
        w.Bytes(s + kDevices + kDevice * d, kDeviceHead);  // uint32, three uint16
    w.U8(s[kFlags]);
    w.U8(s[kPurpose]);
    w.U16(mask);
    for (size_t k = 0; k < bits.size(); ++k)
        w.U8(s[kPowerModes + k]);
    for (size_t k = 0; k < bits.size(); ++k)
        w.Bytes(s + kAgc + 2 * k, 2);
    w.U8(s[kTail]);
    const uint8_t limits = s[kTail + 1];
    w.U8(limits);
    if (limits != 0)
        for (size_t k = 0; k < bits.size(); ++k)
            w.Bytes(s + kSingleLimits + 4 * k, 4);
    return true;
}

void PackFbrxExecBody(const uint8_t* f, SweepByteWriter& w)
{
    const uint8_t variant = f[0];
    w.U8(variant);
    if (variant == 0) {
        w.Bytes(f + 1, 2);
    } else if (variant == 1) {
        w.U8(3);
        w.U16(1);
        w.U16(2);
        w.Bytes(f + 1, 2);
        w.U16(2);
        w.U16(1);
        w.U8(f[3]);
        w.U16(3);
        w.U16(1);
        w.U8(f[4]);
    }
}

namespace detail_SequenceBuildBodies {

// Elements of uint8 id and uint16 length after a part's kind and patched
// element count.
struct CharElements {
    std::vector<uint8_t>& out;
    size_t countAt = 0;
    unsigned count = 0;
    size_t lengthAt = 0;
    CharElements(std::vector<uint8_t>& o, uint8_t kind) : out(o)
    {
        out.push_back(kind);
        countAt = out.size();
        out.push_back(0);
    }
    void Begin(uint8_t id)
    {
        out.push_back(id);
        lengthAt = out.size();
        out.push_back(0);
        out.push_back(0);
        ++count;
    }
    void End()
    {
        const size_t length = out.size() - lengthAt - 2;
        out[lengthAt] = static_cast<uint8_t>(length);
        out[lengthAt + 1] = static_cast<uint8_t>(length >> 8);
        out[countAt] = static_cast<uint8_t>(count);
    }
};

// The RGI-bias part (kind 0): the RGI and bias lists with their settings,
// the override values, then the two single-byte options.
void PackCharRgiBias(const uint8_t* p, std::vector<uint8_t>& out)
{
    SweepByteWriter w{out};
    CharElements e(out, 0);
    const size_t n = std::min<size_t>(U16(p + 7), 30);
    const size_t m = std::min<size_t>(U16(p + 69), 120);
    e.Begin(0);
    w.Bytes(p + 1, 6);  // uint32, uint16
    w.U16(static_cast<uint32_t>(n));
    w.Bytes(p + 9, 2 * n);
    w.U16(static_cast<uint32_t>(m));
    w.Bytes(p + 71, 2 * m);
    w.Bytes(p + 311, 4);      // two uint16
    w.Bytes(p + 315, 2 * 30); // the expected powers
    e.End();
    if (p[375] != 0) {
        e.Begin(1);
        w.Bytes(p + 376, 12);
        e.End();
    }
    if (p[388] != 0) {
        e.Begin(2);
        w.U8(p[389]);
        e.End();
    }
    if (p[390] != 0) {
        e.Begin(3);
        w.U8(p[391]);
        e.End();
    }
}

// The Pin part (kind 2): the frequency list and the per-state rows, the
// override values, the limits and the extension list.
void PackCharPin(const uint8_t* p, std::vector<uint8_t>& out)
{
    SweepByteWriter w{out};
    CharElements e(out, 2);
    const size_t s = std::min<size_t>(U16(p + 5), 16);
    const size_t r = std::min<size_t>(U16(p + 71), 6);
    e.Begin(0);
    w.Bytes(p + 1, 4);
    w.U16(static_cast<uint32_t>(s));
    w.Bytes(p + 7, 4 * s);
    w.U16(static_cast<uint32_t>(r));
    static constexpr size_t kRowColumns[6] = {73, 85, 97, 109, 121, 133};
    for (size_t i = 0; i < r; ++i)
        for (size_t column : kRowColumns)
            w.Bytes(p + column + 2 * i, 2);
    w.U8(p[145]);
    e.End();
    if (p[146] != 0) {
        e.Begin(1);
        w.Bytes(p + 147, 12);
        e.End();
    }
    if (p[159] != 0) {
        const size_t n = std::min<size_t>(U16(p + 161), 6);
        e.Begin(2);
        w.U8(p[160]);
        w.U16(static_cast<uint32_t>(n));
        for (size_t i = 0; i < n; ++i) {
            w.Bytes(p + 163 + 2 * i, 2);
            w.Bytes(p + 175 + 2 * i, 2);
        }
        e.End();
    }
    if (p[187] != 0) {
        const size_t n = std::min<size_t>(U16(p + 188), 128);
        e.Begin(3);
        w.U16(static_cast<uint32_t>(n));
        w.Bytes(p + 190, 2 * n);
        w.Bytes(p + 446, 2);
        e.End();
    }
}

// The Volterra part (kind 3): the entries with their RGI and bias lists,
// the ET list, the override values and the delay.
void PackCharVolterra(const uint8_t* p, std::vector<uint8_t>& out)
{
    SweepByteWriter w{out};
    CharElements e(out, 3);
    const size_t c = std::min<size_t>(p[1], 8);
    e.Begin(0);
    w.U8(static_cast<uint32_t>(c));
    w.Bytes(p + 2, c);
    w.Bytes(p + 10, c);
    size_t lengths[8];
    for (size_t k = 0; k < c; ++k) {
        lengths[k] = std::min<size_t>(p[18 + k], 10);
        w.U8(static_cast<uint32_t>(lengths[k]));
    }
    for (size_t k = 0; k < c; ++k)
        w.Bytes(p + 26 + 20 * k, 2 * lengths[k]);
    for (size_t k = 0; k < c; ++k)
        w.Bytes(p + 186 + 20 * k, 2 * lengths[k]);
    w.Bytes(p + 346, 5);  // two uint16, uint8
    e.End();
    if (p[351] != 0) {
        const size_t n = std::min<size_t>(U16(p + 352), 128);
        e.Begin(1);
        w.U16(static_cast<uint32_t>(n));
        w.Bytes(p + 354, 2 * n);
        w.Bytes(p + 610, 2);
        e.End();
    }
    if (p[612] != 0) {
        e.Begin(2);
        w.Bytes(p + 613, 24);
        e.End();
    }
    if (p[637] != 0) {
        e.Begin(3);
        w.Bytes(p + 638, 2);
        e.End();
    }
}

} // namespace detail_SequenceBuildBodies

void PackXptCharBuildBody(const uint8_t* b, std::vector<uint8_t>& out)
{
    using namespace detail_SequenceBuildBodies;
    // Parts: RGI-bias (enable 0, part at 1), Pin (395, 396), Volterra (844, 845).
    if (b[0] != 0)
        PackCharRgiBias(b + 1, out);
    else if (b[395] != 0)
        PackCharPin(b + 396, out);
    else if (b[844] != 0)
        PackCharVolterra(b + 845, out);
}

void PackXptV1Body(const uint8_t* b, std::vector<uint8_t>& out)
{
    using detail_SequenceBuildBodies::U16;
    SweepByteWriter w{out};
    const size_t countAt = out.size();
    w.U8(0);
    unsigned elements = 0;
    size_t lengthAt = 0;
    // An element when its enable byte is 1: uint16 id, uint16 length, body.
    auto begin = [&](size_t enable, uint16_t id) {
        if (b[enable] != 1)
            return false;
        w.U16(id);
        lengthAt = out.size();
        w.U16(0);
        ++elements;
        return true;
    };
    auto end = [&] {
        const size_t length = out.size() - lengthAt - 2;
        out[lengthAt] = static_cast<uint8_t>(length);
        out[lengthAt + 1] = static_cast<uint8_t>(length >> 8);
    };
    auto counted = [&](size_t countAt16, size_t listAt, size_t capacity) {
        const size_t n = std::min<size_t>(U16(b + countAt16), capacity);
        w.U16(static_cast<uint32_t>(n));
        w.Bytes(b + listAt, 2 * n);
        return n;
    };
    // Fixed-size elements: enable byte, id, the bytes after the enable byte.
    struct Fixed {
        size_t enable;
        uint16_t id;
        size_t length;
    };
    static constexpr Fixed kHead[] = {{1, 50, 1}, {3, 51, 4}, {8, 52, 5}, {14, 53, 1}, {16, 54, 4}, {21, 55, 3}, {25, 56, 5}};
    for (const Fixed& f : kHead)
        if (begin(f.enable, f.id)) {
            w.Bytes(b + f.enable + 1, f.length);
            end();
        }
    // Calibration points: the combination count, the RGI, bias (with the
    // expected power per bias) and IQ offset lists.
    if (begin(31, 57)) {
        w.Bytes(b + 32, 3);
        counted(35, 37, 100);
        const size_t biases = counted(237, 239, 100);
        w.Bytes(b + 439, 2 * biases);
        counted(639, 641, 100);
        end();
    }
    if (begin(841, 58)) {
        w.Bytes(b + 842, 3);
        end();
    }
    // Rows of six uint16.
    if (begin(845, 59)) {
        const size_t n = std::min<size_t>(b[846], 100);
        w.U8(static_cast<uint32_t>(n));
        w.Bytes(b + 847, 12 * n);
        end();
    }
    // M-line settings and the measured and calculated power lists.
    if (begin(2047, 60)) {
        w.Bytes(b + 2048, 9);
        const size_t meas = std::min<size_t>(b[2057], 6);
        w.U8(static_cast<uint32_t>(meas));
        w.Bytes(b + 2058, 2 * meas);
        const size_t calc = std::min<size_t>(b[2070], 6);
        w.U8(static_cast<uint32_t>(calc));
        w.Bytes(b + 2071, 2 * calc);
        end();
    }
    // ET detrough tables: per table its unity pair, then the tables.
    if (begin(2083, 61)) {
        const size_t n = std::min<size_t>(b[2085], 8);
        w.U8(b[2084]);
        w.U8(static_cast<uint32_t>(n));
        for (size_t k = 0; k < n; ++k) {
            w.Bytes(b + 2086 + 2 * k, 2);
            w.Bytes(b + 2102 + 2 * k, 2);
        }
        w.Bytes(b + 2118, 256 * n);
        end();
    }
    static constexpr Fixed kTail[] = {{4166, 62, 4}, {4171, 63, 1}, {4173, 64, 1}, {4175, 65, 1}, {4177, 66, 1}};
    for (const Fixed& f : kTail)
        if (begin(f.enable, f.id)) {
            w.Bytes(b + f.enable + 1, f.length);
            end();
        }
    if (begin(4179, 67)) {
        counted(4180, 4182, 12);
        end();
    }
    out[countAt] = static_cast<uint8_t>(elements);
}

namespace detail_SequenceBuildBodies {

// Elements of uint8 id and uint16 length (the bytes after the length).
struct IdcWriter {
    std::vector<uint8_t>& out;
    SweepByteWriter w{out};
    size_t Begin(uint8_t id)
    {
        w.U8(id);
        const size_t at = out.size();
        w.U16(0);
        return at;
    }
    void End(size_t lengthAt)
    {
        const size_t length = out.size() - lengthAt - 2;
        out[lengthAt] = static_cast<uint8_t>(length);
        out[lengthAt + 1] = static_cast<uint8_t>(length >> 8);
    }
    // uint8 present flag, uint8 count, count values of `width` bytes.
    void List(const uint8_t* s, size_t present, size_t count, size_t values, size_t capacity, size_t width)
    {
        const size_t n = std::min<size_t>(s[count], capacity);
        w.U8(s[present]);
        w.U8(static_cast<uint32_t>(n));
        w.Bytes(s + values, width * n);
    }
};

// Section offsets within the 345 section bytes, and the mask bit of each type.
constexpr size_t kJrf = 0, kRxRsb = 5, kIp2 = 93, kTxRsb = 175, kCaRxRsb = 257;

// The per-type sub-elements of a group or an entry: JRF (id 2) in both
// layouts; short layout: IP2 3, Rx RSB 4, Tx RSB 5, CA Rx RSB 8 (bandwidth
// mask and action); long layout: 10, 11, 12, 13 with their lists. Returns the
// number written.
unsigned IdcSections(IdcWriter& x, const uint8_t* s, uint16_t mask, bool longLayout)
{
    unsigned n = 0;
    auto element = [&](unsigned bit, size_t section, uint8_t id, const std::function<void()>& body) {
        if (!(mask & (1u << bit)) || s[section] == 0)
            return;
        const size_t at = x.Begin(id);
        body();
        x.End(at);
        ++n;
    };
    element(2, kJrf, 2, [&] { x.w.Bytes(s + kJrf + 1, 4); });
    if (!longLayout) {
        element(3, kIp2, 3, [&] { x.w.Bytes(s + kIp2 + 1, 3); });
        element(1, kRxRsb, 4, [&] { x.w.Bytes(s + kRxRsb + 1, 4); });
        element(0, kTxRsb, 5, [&] { x.w.Bytes(s + kTxRsb + 1, 3); });
        element(4, kCaRxRsb, 8, [&] { x.w.Bytes(s + kCaRxRsb + 1, 4); });
        return n;
    }
    element(3, kIp2, 10, [&] {
        const uint8_t* p = s + kIp2;
        x.List(p, 4, 6, 7, 5, 4);
        x.List(p, 5, 27, 28, 12, 4);
        x.w.U8(p[76]);
        x.w.U8(p[77]);
        x.w.U8(p[3]);
        x.w.Bytes(p + 78, 4);
    });
    auto rxRsb = [&](const uint8_t* p) {
        x.List(p, 5, 8, 9, 5, 4);
        x.List(p, 7, 29, 30, 3, 1);
        x.List(p, 6, 33, 34, 12, 4);
        x.w.U8(p[82]);
        x.w.U8(p[83]);
        x.w.U8(p[4]);
        x.w.Bytes(p + 84, 4);
    };
    element(1, kRxRsb, 11, [&] { rxRsb(s + kRxRsb); });
    element(0, kTxRsb, 12, [&] {
        const uint8_t* p = s + kTxRsb;
        x.List(p, 4, 8, 9, 5, 4);
        x.List(p, 5, 29, 30, 12, 4);
        x.w.U8(p[6]);
        x.w.U8(p[7]);
        x.w.U8(p[3]);
        x.w.Bytes(p + 78, 4);
    });
    element(4, kCaRxRsb, 13, [&] { rxRsb(s + kCaRxRsb); });
    return n;
}

} // namespace detail_SequenceBuildBodies

void PackIdcBody(const uint8_t* b, const std::vector<const uint8_t*>& entries, std::vector<uint8_t>& out)
{
    using namespace detail_SequenceBuildBodies;
    IdcWriter x{out};
    const size_t countAt = out.size();
    x.w.U8(0);
    unsigned elements = 0;
    const bool longLayout = b[16] == 1;
    const uint16_t mask = U16(b + 13);
    // Head: technology, band, sub-band, the two frequencies, mask and the
    // use-cal-params byte (short layout); the long layout without the
    // frequencies and with the any-section byte.
    size_t at = x.Begin(longLayout ? 9 : 0);
    if (longLayout) {
        x.w.Bytes(b, 5);
        x.w.U8(b[17]);
        x.w.U16(mask);
        x.w.U8(b[15]);
    } else {
        x.w.Bytes(b, 16);
    }
    x.End(at);
    ++elements;
    if (mask != 0 && b[17] != 0) {
        at = x.Begin(1);
        const size_t subCountAt = out.size();
        x.w.U8(0);
        out[subCountAt] = static_cast<uint8_t>(IdcSections(x, b + 18, mask, longLayout));
        x.End(at);
        ++elements;
    }
    if (b[363] != 0) {
        const size_t n = std::min<size_t>(U16(b + 364), entries.size());
        for (size_t k = 0; k < n; ++k) {
            const uint8_t* e = entries[k];
            at = x.Begin(6);
            const size_t subCountAt = out.size();
            x.w.U8(0);
            const size_t keyAt = x.Begin(7);
            x.w.Bytes(e, 12);
            x.End(keyAt);
            const unsigned subs = 1 + (e[12] != 0 ? IdcSections(x, e + 13, U16(e + 10), longLayout) : 0);
            out[subCountAt] = static_cast<uint8_t>(subs);
            x.End(at);
            ++elements;
        }
    }
    out[countAt] = static_cast<uint8_t>(elements);
}
