#pragma once
// Small builders of ESC sweep records for the sweep tests and benchmarks.
#include "phonelib/ftm/ESCSweepRecord.h"
#include "phonelib/ftm/EscSegmentPacker.h"

namespace sweeptest {

inline ESCSweepRecord Radio(uint16_t band, uint32_t channel, uint8_t channels = 1)
{
    ESCSweepRecord r;
    ESC_ResetSweepRecord(&r);
    r.bytes[EscRec::kConfigSegment] = 1;
    r.Set<uint16_t>(EscRec::kInterval, 2000);
    r.Set<uint16_t>(EscRec::kBand, band);
    r.bytes[EscRec::kTechnology] = 1;
    r.bytes[EscRec::kChannelCount] = channels;
    for (unsigned i = 0; i < channels; ++i)
        r.Set<uint32_t>(EscRec::kChannels + EscRec::kChannelEntry * i, channel + i);
    GenerateEscOpcode(&r);
    return r;
}

inline ESCSweepRecord NoOp(uint16_t interval = 100)
{
    ESCSweepRecord r;
    ESC_ResetSweepRecord(&r);
    r.bytes[EscRec::kNoOpSegment] = 1;
    r.Set<uint16_t>(EscRec::kInterval, interval);
    GenerateEscOpcode(&r);
    return r;
}

inline ESCSweepRecord TxMeas(unsigned device, uint16_t action, bool extendedAgc = false)
{
    ESCSweepRecord r;
    ESC_ResetSweepRecord(&r);
    r.Set<uint16_t>(EscRec::kInterval, 1500);
    r.bytes[EscRec::kTxOverrideMask] = static_cast<uint8_t>(1u << device);
    r.bytes[EscRec::kTxMeasMask] = static_cast<uint8_t>(1u << device);
    const size_t e = EscRec::TxMeasEntry(device);
    r.Set<uint16_t>(e + EscRec::TxMeas::kAction, action);
    r.bytes[e + EscRec::TxMeas::kHdetAvg] = 4;
    r.bytes[e + EscRec::TxMeas::kFbrxAgcExtendedResult] = extendedAgc ? 1 : 0;
    r.bytes[EscRec::kExpectResults] = 1;
    GenerateEscOpcode(&r);
    return r;
}

inline ESCSweepRecord RxMeas(unsigned device, uint16_t action, uint8_t lna = 0, uint8_t pm = 0)
{
    ESCSweepRecord r;
    ESC_ResetSweepRecord(&r);
    r.Set<uint16_t>(EscRec::kInterval, 1500);
    r.Set<uint16_t>(EscRec::kRxAction, action);
    r.bytes[EscRec::kRxMeasMask] = static_cast<uint8_t>(1u << device);
    const size_t e = EscRec::RxMeasEntry(device);
    r.Set<uint16_t>(e + EscRec::RxMeas::kAction, action);
    r.bytes[e + EscRec::RxMeas::kExpectedLnaState] = lna;
    r.bytes[e + EscRec::RxMeas::kExpectedRxPowerMode] = pm;
    r.bytes[EscRec::kExpectResults] = 1;
    GenerateEscOpcode(&r);
    return r;
}

} // namespace sweeptest
