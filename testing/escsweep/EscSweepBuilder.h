#pragma once
// Builds ESC sweep records as a calibration run leaves them after the
// results have been read back: every field the Tx and Rx NV generators read,
// at its fixed offset, little-endian. Tests describe the run as a list of
// segments; the builder lays the records out back to back.
#include <cstdint>
#include <array>
#include <cstring>
#include <utility>
#include <vector>

#include "phonelib/ftm/ESCSweepRecord.h"

namespace escsweep {

struct TxSegment {
    uint16_t sweepType = 1;    // 0 max-bias, 1 APT, 2 XPT sweep 1, 7 XPT sweep 3, ...
    uint16_t segmentKind = 0;  // segment kind within the sweep
    uint16_t txConfig = 0;     // waveform code (0-6, 204, 205)
    uint8_t results = 1;       // 1: the record carries results
    std::vector<int32_t> channels{18300};
    int32_t upperChannel = 0;  // APT upper-bound channel (0: not given)
    uint8_t device = 0;        // Tx device (lowest bit of the mask)
    uint8_t xptMode = 0;
    uint8_t entryKind = 0;
    uint8_t paState = 0xFF;
    uint8_t rgi = 0;
    int32_t bias = 0;
    int16_t fourth = 0;
    uint16_t rowKey = 0;
    double power = 0.0;        // dB10
    uint16_t hdet = 0;
    uint16_t lpmHdet = 0;
    int16_t therm = 0;
    int32_t v4Value = 0;
    uint8_t swp1ListFlag = 0;
    bool measuredDpd = false;
    uint16_t amam[16] = {};
    uint16_t ampm[16] = {};
    uint16_t etThird[16] = {};
    // Delta-gain groups: group value and (a, b, c) triples.
    std::vector<std::pair<uint8_t, std::vector<std::array<uint8_t, 3>>>> deltaGain;

    uint8_t radioConfigType = 0;  // read from the run's first record
    uint16_t actionFlags = 0x3;   // bits 0-1 power/HDET, 2 thermistor, 3 FBRx, 5 FBRx gain state
    int32_t bandwidthCode = 0;    // third word of channel entry 0 (XPT delay)

    struct Delay {
        uint16_t channel = 0;
        int32_t base = 0;
        int16_t offsets[3] = {};
    } delay;
    struct Pin {
        uint8_t paState = 0;
        uint8_t mask = 0;
        int32_t channel = 0;
        uint16_t value = 0;
        int32_t peak = 0;
        int32_t referenceChannel = 0;
    } pin;
    struct Fbrx {
        // Plain FBRx measurement.
        uint8_t gainState = 0, mode = 0, valueA = 0;
        uint16_t gain = 0;
        int16_t valueB = 0;
        uint16_t samples[32] = {};
        // Gain-state measurement (action bit 5).
        uint8_t gsFlag = 0, gsMode = 0, gsGainState = 0, gsValueA = 0, gsSelected = 0;
        uint16_t gsGain = 0;
        int16_t gsValueB = 0;
    } fbrx;
    struct Dc {
        bool present = false;
        int32_t mode = 0;
        std::vector<uint8_t> gainStates;
        std::vector<std::pair<int32_t, int32_t>> pairs;
    } dc;
};

inline void Fill(ESCSweepRecord& r, const TxSegment& s)
{
    ESC_ResetSweepRecord(&r);
    r.bytes[33] = static_cast<uint8_t>(s.channels.size());
    for (size_t i = 0; i < s.channels.size() && i < EscRec::kMaxChannels; ++i)
        r.Set<int32_t>(34 + 12 * i, s.channels[i]);
    r.Set<int32_t>(227, s.upperChannel);
    r.bytes[442] = static_cast<uint8_t>(1u << s.device);
    const size_t ov = 443 + 43u * s.device;
    r.bytes[ov] = s.xptMode;
    r.bytes[ov + 5] = s.entryKind;
    r.bytes[ov + 10] = s.paState;
    r.bytes[ov + 11] = s.rgi;
    r.Set<int32_t>(ov + 12, s.bias);
    r.Set<int16_t>(ov + 26, s.fourth);
    r.Set<uint16_t>(ov + 35, s.rowKey);
    r.Set<double>(944, s.power);
    const size_t res = 952 + 64u * s.device;
    r.Set<uint16_t>(res, s.hdet);
    r.Set<uint16_t>(res + 2, s.lpmHdet);
    r.Set<int16_t>(res + 4, s.therm);
    r.Set<int32_t>(1473, s.v4Value);
    r.bytes[4501] = s.swp1ListFlag;
    r.bytes[7710] = s.measuredDpd ? 1 : 0;
    for (size_t k = 0; k < 16; ++k) {
        r.Set<uint16_t>(7713 + 2 * k, s.amam[k]);
        r.Set<uint16_t>(7745 + 2 * k, s.ampm[k]);
        r.Set<uint16_t>(9199 + 16 * k, s.etThird[k]);
    }
    r.bytes[16041] = static_cast<uint8_t>(s.deltaGain.size());
    for (size_t g = 0; g < s.deltaGain.size(); ++g) {
        const size_t base = 16042 + 26 * g;
        r.bytes[base] = static_cast<uint8_t>(s.deltaGain[g].second.size());
        r.bytes[base + 1] = s.deltaGain[g].first;
        for (size_t e = 0; e < s.deltaGain[g].second.size(); ++e)
            for (size_t b = 0; b < 3; ++b)
                r.bytes[base + 2 + 3 * e + b] = s.deltaGain[g].second[e][b];
    }
    r.bytes[30] = s.radioConfigType;
    r.Set<int32_t>(42, s.bandwidthCode);
    const size_t act = 792 + 19u * s.device;
    r.Set<uint16_t>(act, s.actionFlags);
    r.bytes[act + 8] = s.fbrx.valueA;
    r.Set<int16_t>(act + 9, s.fbrx.valueB);
    r.bytes[act + 17] = s.fbrx.gsFlag;
    r.bytes[1464] = s.fbrx.gainState;
    r.bytes[1465] = s.fbrx.mode;
    r.Set<uint16_t>(1467, s.fbrx.gain);
    for (size_t k = 0; k < 32; ++k)
        r.Set<uint16_t>(1485 + 2 * k, s.fbrx.samples[k]);
    r.bytes[1552] = s.fbrx.gsMode;
    r.bytes[1553] = s.fbrx.gsGainState;
    r.Set<uint16_t>(1556, s.fbrx.gsGain);
    r.bytes[1558] = s.fbrx.gsValueA;
    r.Set<int16_t>(1559, s.fbrx.gsValueB);
    r.bytes[1615] = s.fbrx.gsSelected;
    r.Set<uint16_t>(5399, s.delay.channel);
    r.Set<int32_t>(14351, s.delay.base);
    for (size_t k = 0; k < 3; ++k)
        r.Set<int16_t>(5403 + 2 * k, s.delay.offsets[k]);
    r.bytes[5415] = s.pin.paState;
    r.bytes[5416] = s.pin.mask;
    r.Set<int32_t>(4298, s.pin.referenceChannel);
    r.Set<int32_t>(s.pin.mask == 0 ? 14355 : 14365, s.pin.channel);
    r.Set<uint16_t>(s.pin.mask == 0 ? 14359 : 14371, s.pin.value);
    r.Set<int32_t>(14376, s.pin.peak);
    if (s.dc.present) {
        r.bytes[16265] = 1;
        r.Set<int32_t>(16278, 8);
        r.Set<int32_t>(16344, s.dc.mode);
        for (size_t k = 0; k < s.dc.gainStates.size() && k < 4; ++k)
            r.bytes[16348 + k] = s.dc.gainStates[k];
        for (size_t k = 0; k < s.dc.pairs.size() && k < 4; ++k) {
            r.Set<int32_t>(16352 + 8 * k, s.dc.pairs[k].first);
            r.Set<int32_t>(16356 + 8 * k, s.dc.pairs[k].second);
        }
        r.bytes[16384] = static_cast<uint8_t>(s.dc.pairs.size());
    }
    r.Set<uint16_t>(58142, s.txConfig);
    r.bytes[58144] = s.results;
    r.Set<uint16_t>(58146, s.sweepType);
    r.Set<uint16_t>(58148, s.segmentKind);
}

inline std::vector<ESCSweepRecord> Build(const std::vector<TxSegment>& segments)
{
    std::vector<ESCSweepRecord> records(segments.size());
    for (size_t i = 0; i < segments.size(); ++i)
        Fill(records[i], segments[i]);
    return records;
}

} // namespace escsweep
