#include "phonelib/ftm/SequenceBuildBodies.h"

#include <algorithm>
#include <cstring>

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
