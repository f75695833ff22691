#pragma once
// Synthetic GSM predistortion captures for the tests: the built-in linear
// envelope passed through a known PA (gain compression and AM-PM above
// 76 dB), with a phase ramp and a known delay.
#include <cmath>
#include <cstddef>
#include <cstring>
#include <memory>

#include "phonelib/caldata/GsmCapturePredist.h"
#include "phonelib/caldata/GsmPredistReference.h"

namespace gsm_capture_synth {

// Packed fields are read by value.
template <typename T>
inline T CapturedValue(T v)
{
    return v;
}

// Envelope of table entry a as the capture sees it (default scaling with
// gains 128 and 4096): (a - 1300) x 13683 / 12383, in dB.
inline double LinearReferenceDb(float a)
{
    const double t = (a - 1300.0) * 13683.0 / (13683.0 - 1300.0);
    return 20.0 * std::log10(t <= 0.0 ? 0.1 : t);
}

inline double DpdReferenceDb(float a)
{
    const double t = (a * 4.0 * 0.734375 * 1.1962890625 - 5200.0) * 1.121259;
    return 20.0 * std::log10(t <= 0.0 ? 0.1 : t);
}

// The PA: output level and phase for an input level x (dB).
// Linear up to 76 dB, compressing above.
inline double PaLevel(double x)
{
    return x >= 76.0 ? x - 50.0 - 0.05 * (x - 76.0) * (x - 76.0) : x - 50.0;
}

inline double PaPhase(double x)
{
    return x >= 76.0 ? 0.8 * (x - 76.0) : 0.0;
}

inline void SetSample(GsmPredistCapture& c, size_t array, uint32_t capture, size_t n, float v)
{
    std::memcpy(reinterpret_cast<uint8_t*>(&c) + array + (capture * GsmPredistCapture::kSamples + n) * sizeof(float),
                &v, sizeof v);
}

inline int16_t Point(const GsmEnhLinTxChannelBlock& block, size_t half, size_t k)
{
    int16_t v;
    std::memcpy(&v, reinterpret_cast<const uint8_t*>(&block) + half + 2 * k, 2);
    return v;
}

struct CaptureShape {
    int32_t burstOffset = 1000;
    int32_t burstLength = 5000;
    int32_t correlation = 4096;
    int32_t delay = 150;            // reference sample 0 sits this far into the alignment segment
    double firstSlope = 0.01;       // degrees per sample before rampChange
    double secondSlope = 0.01;      // and from it on
    size_t rampChange = 0;
    bool swapped = false;
};

// Fills capture i: the envelope (table A) passed through the PA from the
// aligned start on, a low constant before; the phase is the PA's AM-PM plus
// the ramp.
inline void FillCapture(GsmPredistCapture& c, uint32_t i, const CaptureShape& s)
{
    const long long burstStart = s.swapped ? s.burstOffset : s.burstOffset + s.burstLength;
    const long long aligned = burstStart - 400 + s.delay;
    double ramp = 0.0;
    for (size_t n = 0; n < GsmPredistCapture::kSamples; ++n) {
        const long long j = static_cast<long long>(n) - aligned;
        double x = 40.0;
        if (j >= 0 && j < static_cast<long long>(gsm_predist_reference::kTableASize))
            x = LinearReferenceDb(gsm_predist_reference::kTableA[j]);
        SetSample(c, offsetof(GsmPredistCapture, level), i, n, static_cast<float>(PaLevel(x)));
        SetSample(c, offsetof(GsmPredistCapture, phase), i, n, static_cast<float>(PaPhase(x) + ramp));
        ramp += n < s.rampChange ? s.firstSlope : s.secondSlope;
    }
}

inline std::unique_ptr<GsmPredistCapture> NewCapture(const CaptureShape& s, uint32_t captures)
{
    auto c = std::make_unique<GsmPredistCapture>();
    std::memset(c.get(), 0, sizeof(GsmPredistCapture));
    c->captureCount = captures;
    for (uint32_t i = 0; i < captures; ++i) {
        c->nvMapping[i] = 1;
        FillCapture(*c, i, s);
    }
    c->derotationEnd = 63000;
    c->linearTxGain = 77;
    c->sampleRate = 4 * 270833;
    c->burstLength = s.burstLength;
    c->correlationLength = s.correlation;
    c->burstOffset = s.burstOffset;
    c->gain1 = 128;
    c->gain2 = 4096;
    c->explicitScaling = 1;
    c->gain1Denominator = 128.0f;
    c->gain2Denominator = 4096.0f;
    c->deadZone = 1300.0f;
    c->scale = 1.0f;
    return c;
}

} // namespace gsm_capture_synth
