#include "sweep/ESCRecordSetters.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/CApplicationException.h"
#include "logging/streams/CUIManagerV1_0.h"
#include "sweep/CESCParams.h"
#include "sweep/ESCParamBlock.h"
#include "sweep/Sweep.h"
#include "sweep/SweepParams.h"

namespace detail_ESCRecordSetters {

void Overflow(const char* field, size_t count, size_t capacity)
{
    using namespace EscField;
    using namespace detail_ESCRecordSetters;
    if (IUIManager* ui = GetUIManager())
        ui->WriteError(std::string("ESC record field ") + field + ": " + std::to_string(count) +
                           " values given, only " + std::to_string(capacity) + " stored",
                       true);
}

bool Selected(uint8_t mask, unsigned entry) { return (mask >> entry) & 1u; }

int16_t TruncScaled(double value, double scale) { return int16_t(int32_t(std::trunc(value * scale))); }

bool InList(uint16_t type, std::initializer_list<uint16_t> list)
{
    using namespace EscField;
    using namespace detail_ESCRecordSetters;
    return std::find(list.begin(), list.end(), type) != list.end();
}

} // namespace detail_ESCRecordSetters


void ESC_SetMeasuredTxPower(ESCSweepRecord& record, double value) { record.Set<double>(EscField::kMeasuredTxPower, value); }

double ESC_GetMeasuredTxPowerRaw(const ESCSweepRecord& record) { return record.Get<double>(EscField::kMeasuredTxPower); }

int16_t ESC_GetMeasuredTxPowerDb10(const ESCSweepRecord& record)
{
    using namespace EscField;
    using namespace detail_ESCRecordSetters;
    const double v = ESC_GetMeasuredTxPowerRaw(record);
    if (!std::isfinite(v) || v >= 9.2e18 || v <= -9.2e18)
        return 0;
    return int16_t(uint16_t(uint64_t(int64_t(v))));
}

uint8_t ESC_MapRecordTech(uint32_t tech)
{
    using namespace EscField;
    using namespace detail_ESCRecordSetters;
    if (tech == 10)
        return 3;
    if (tech == 11)
        return 4;
    return uint8_t(tech);
}

void ESC_SetSweepRecordRadioConfig(ESCSweepRecord& r, uint32_t configRadio, uint32_t noOp, uint32_t tech, uint16_t band,
                                   uint8_t device0, uint8_t device1, uint8_t device2, uint8_t device3,
                                   uint8_t waveformType, uint32_t txBandwidth, uint32_t rxBandwidth, uint8_t numRBs,
                                   uint8_t startRB, uint16_t eulWaveformType, uint32_t channelCount, uint32_t channel,
                                   uint16_t segmentLength, uint8_t option1, uint8_t option2)
{
    using namespace EscField;
    using namespace detail_ESCRecordSetters;
    if (segmentLength > 0)
        r.Set<uint16_t>(kSegmentLength, segmentLength);
    const uint8_t config = uint8_t(configRadio), noop = uint8_t(noOp);
    r.bytes[kConfigRadio] = config;
    r.bytes[kNoOpSegment] = noop;
    r.bytes[kExpectsUEResult] = 0;
    r.bytes[kExpectsTEMeasurement] = (config == 0 && noop == 0) ? 1 : 0;
    r.bytes[kTech] = ESC_MapRecordTech(tech);
    r.Set<uint16_t>(kBand, band);
    r.bytes[kChannelCount] = uint8_t(channelCount);
    size_t n = uint8_t(channelCount);
    if (n > kMaxChannels) {
        Overflow("ChannelList", n, kMaxChannels);
        n = kMaxChannels;
    }
    for (unsigned k = 0; k < n; ++k) {
        r.Set<uint32_t>(Channel(k), channel);
        r.Set<uint32_t>(RxBandwidth(k), rxBandwidth);
        r.Set<uint32_t>(TxBandwidth(k), txBandwidth);
    }
    r.bytes[RadioDevice(0)] = device0;
    r.bytes[RadioDevice(1)] = device1;
    r.bytes[RadioDevice(2)] = device2;
    r.bytes[RadioDevice(3)] = device3;
    r.bytes[kWaveformType] = waveformType;
    r.bytes[kNumRBs] = numRBs;
    r.bytes[kStartRB] = startRB;
    r.Set<uint16_t>(kEulWaveformType, eulWaveformType);
    r.bytes[kRadioOption1] = option1;
    r.bytes[kRadioOption2] = option2;
}

void ESC_SetSweepRecordRadioConfigMulti(ESCSweepRecord& r, uint32_t configRadio, uint32_t noOp, uint32_t tech,
                                        uint16_t band, uint8_t device0, uint8_t device1, uint8_t device2,
                                        uint8_t device3, uint8_t waveformType, uint32_t txBandwidth,
                                        uint32_t rxBandwidth, uint8_t numRBs, uint8_t startRB,
                                        uint16_t eulWaveformType, uint32_t channelCount,
                                        const std::vector<uint32_t>& channels, uint16_t segmentLength, uint8_t option1,
                                        uint8_t option2)
{
    using namespace EscField;
    using namespace detail_ESCRecordSetters;
    ESC_SetSweepRecordRadioConfig(r, configRadio, noOp, tech, band, device0, device1, device2, device3, waveformType,
                                  txBandwidth, rxBandwidth, numRBs, startRB, eulWaveformType, 1,
                                  channels.empty() ? 0u : channels.front(), segmentLength, 0, 0);
    size_t n = uint8_t(channelCount);
    if (n > channels.size())
        n = channels.size();  // entries beyond the given list would read past it
    if (n > kMaxChannels) {
        Overflow("ChannelList", n, kMaxChannels);
        n = kMaxChannels;
    }
    for (unsigned k = 1; k < n; ++k) {
        r.Set<uint32_t>(Channel(k), channels[k]);
        r.Set<uint32_t>(RxBandwidth(k), rxBandwidth);
        r.Set<uint32_t>(TxBandwidth(k), txBandwidth);
    }
    r.bytes[kChannelCount] = uint8_t(channelCount);
    r.bytes[kRadioOption1] = option1;
    r.bytes[kRadioOption2] = option2;
}

void ESC_SetSweepRecordTxConfig(ESCSweepRecord& r, uint8_t paState, uint8_t rgi, uint32_t bias, uint16_t iqGain,
                                uint16_t envScale, uint32_t paQuiescentCurrent, uint8_t xptMode, uint16_t action2Value,
                                double power, uint32_t powerOption, uint8_t hdetAverages, uint8_t lpmHdetAverages,
                                uint8_t deviceMask, uint16_t purpose, uint8_t extraFlag, uint32_t paramMask,
                                uint32_t actionMask, uint8_t overrideType, uint32_t configOption, uint8_t param7Action,
                                uint32_t param7Value, uint8_t iqGainAction, uint8_t envScaleAction, uint8_t pairA,
                                uint8_t pairB)
{
    using namespace EscField;
    using namespace detail_ESCRecordSetters;
    r.Set<uint16_t>(kTxPurpose, purpose);
    r.Set<uint16_t>(kTxConfigOption, uint8_t(configOption));
    r.bytes[kTxDeviceMask] = deviceMask;
    r.bytes[kTxMeasDeviceMask] = deviceMask;
    for (unsigned d = 0; d < 8; ++d) {
        if (!Selected(deviceMask, d))
            continue;
        const size_t e = TxEntry(d);
        r.bytes[e + Tx::kXptMode] = xptMode;
        r.Set<uint32_t>(e + Tx::kActionMask, actionMask);
        if (actionMask & 1u) {
            r.bytes[e + Tx::kOverrideType] = overrideType;
            r.Set<uint32_t>(e + Tx::kParamMask, paramMask);
            if (overrideType == 1) {
                r.bytes[e + Tx::kPaState] = paState;
                r.bytes[e + Tx::kRgi] = rgi;
                r.Set<uint32_t>(e + Tx::kBias, bias);
                r.bytes[e + Tx::kIqGainAction] = iqGainAction;
                r.Set<uint32_t>(e + Tx::kIqGain, iqGain);
                r.bytes[e + Tx::kEnvScaleAction] = envScaleAction;
                r.Set<uint32_t>(e + Tx::kEnvScale, envScale);
                r.Set<uint32_t>(e + Tx::kPaQuiescentCurrent, paQuiescentCurrent);
                r.bytes[e + Tx::kParam7Action] = param7Action;
                r.Set<uint32_t>(e + Tx::kParam7Value, param7Value);
            } else {
                r.Set<int16_t>(e + Tx::kPowerDb100, detail_ESCRecordSetters::TruncScaled(power, 100.0));
                r.Set<uint32_t>(e + Tx::kPowerOption, powerOption);
                r.Set<uint32_t>(e + Tx::kPaQuiescentCurrent, paQuiescentCurrent);
            }
        } else if (actionMask & 2u) {
            r.Set<uint16_t>(e + Tx::kAction2Value, action2Value);
        }
        const size_t m = TxMeasEntry(d);
        uint16_t flags = 0;
        if (hdetAverages > 0) {
            r.bytes[m + TxMeas::kHdetAverages] = hdetAverages;
            flags |= 0x01;
        }
        if (lpmHdetAverages > 0) {
            r.bytes[m + TxMeas::kLpmHdetAverages] = lpmHdetAverages;
            flags |= 0x02;
        }
        if (extraFlag != 0)
            flags |= 0x04;
        if (pairB > 0) {
            r.bytes[m + TxMeas::kMeasPairA] = pairA;
            r.bytes[m + TxMeas::kMeasPairB] = pairB;
            flags |= 0x10;
        }
        if (flags != 0)
            r.bytes[kExpectsUEResult] = 1;
        r.Set<uint16_t>(m + TxMeas::kFlags, flags);
    }
}

void ESC_SetSweepRecordMeasAction(ESCSweepRecord& r, uint16_t type, uint8_t device, uint8_t option, uint8_t value1,
                                  uint8_t value2, uint32_t packed, uint8_t value3)
{
    using namespace EscField;
    using namespace detail_ESCRecordSetters;
    r.Set<uint16_t>(kMeasActionType, type);
    r.bytes[kMeasDevice] = device;
    r.bytes[kMeasOption] = option;
    switch (type) {
    case 1:
        r.bytes[MeasParam(1)] = value1;
        r.bytes[MeasParam(2)] = value2;
        break;
    case 2:
        r.bytes[MeasParam(3)] = value1;
        break;
    case 4:
        r.bytes[MeasParam(4)] = value1;
        break;
    case 8:
        r.bytes[kMeasParam7] = value1;
        r.bytes[kMeasParam8] = uint8_t(packed);
        r.Set<uint16_t>(kMeasParam9, uint16_t(packed >> 16));
        r.bytes[kMeasParam10] = value3;
        break;
    default:
        break;
    }
}

void ESC_SetSweepRecordMeasParams(ESCSweepRecord& r, uint16_t type, uint8_t device, uint8_t option, uint8_t p4,
                                  uint8_t p5, uint8_t p6, uint8_t p7)
{
    using namespace EscField;
    using namespace detail_ESCRecordSetters;
    r.Set<uint16_t>(kMeasActionType, type);
    r.bytes[kMeasDevice] = device;
    r.bytes[kMeasOption] = option;
    if (p5 != 255) {
        r.bytes[MeasParam(5)] = p5;
        r.bytes[MeasParam(6)] = p4;
        r.bytes[MeasParam(2)] = p6;
    }
    r.bytes[MeasParam(1)] = p7;
    r.bytes[MeasParam(3)] = p7;
    r.bytes[MeasParam(4)] = p7;
}

void ESC_SetSweepRecordRxSetup(ESCSweepRecord& r, uint16_t deviceBit, uint8_t deviceMask, uint8_t option)
{
    using namespace EscField;
    using namespace detail_ESCRecordSetters;
    r.Set<uint16_t>(kRxDeviceBit, deviceBit);
    r.bytes[kRxDeviceMaskCopy] = deviceMask;
    r.bytes[kRxOption] = option;
}

void ESC_SetSweepRecordRxAction(ESCSweepRecord& r, uint16_t value, uint8_t mask)
{
    using namespace EscField;
    using namespace detail_ESCRecordSetters;
    r.bytes[kRxDeviceMask] = mask;
    r.bytes[kExpectsUEResult] = 1;
    for (unsigned d = 0; d < 8; ++d)
        if (Selected(mask, d))
            r.Set<uint16_t>(RxEntryAt(d) + RxEntry::kAction, value);
}

void ESC_SetSweepRecordRxConfig(ESCSweepRecord& r, uint8_t deviceMask, uint16_t rxDevice, uint8_t option,
                                uint16_t level, uint16_t measOption, const uint16_t* gainStates, uint32_t count,
                                uint8_t special)
{
    using namespace EscField;
    using namespace detail_ESCRecordSetters;
    if (rxDevice == 0xFFFF) {
        r.bytes[kRxDeviceMask] = 0;
        r.Set<uint16_t>(kRxDeviceBit, 0xFFFF);
    } else {
        r.bytes[kRxDeviceMask] = deviceMask;
        r.bytes[kExpectsUEResult] = 1;
        r.Set<uint16_t>(kRxDeviceBit, rxDevice < 16 ? uint16_t(1u << rxDevice) : uint16_t(0));
    }
    r.Set<uint16_t>(kRxLevel, level);
    r.bytes[kRxOption] = option;
    r.bytes[kRxDeviceMaskCopy] = deviceMask;
    if (count > kMaxRxGainStates)
        throw CApplicationException("GENERAL_EXCEPTION",
                                    "Invalid array Size: Number of Devices cannot be greater than " +
                                        std::to_string(kMaxRxGainStates) + "SweepAgent/ESCHelperFunctions");
    for (unsigned i = 0; i < count && gainStates != nullptr; ++i)
        r.bytes[kRxGainStates + i] = uint8_t(gainStates[i]);
    r.Set<uint16_t>(kRxMeasOption, measOption);
    const uint8_t channels = r.bytes[kChannelCount];
    const uint16_t action = channels == 2 ? 2 : channels == 3 ? 8 : 1;
    for (unsigned d = 0; d < 8; ++d) {
        if (!Selected(deviceMask, d))
            continue;
        const size_t e = RxEntryAt(d);
        if (special != 0) {
            r.Set<uint16_t>(e + RxEntry::kAction, 4);
        } else {
            r.Set<uint16_t>(e + RxEntry::kAction, action);
            r.Set<uint16_t>(e + RxEntry::kValue, level);
        }
        r.bytes[e + RxEntry::kDevice] = uint8_t(rxDevice);
        r.bytes[e + RxEntry::kOption] = option;
    }
}

void ESC_SetSweepRecordXptConfig(ESCSweepRecord& r, const ESCXptConfigSpec& spec, uint16_t segmentLength)
{
    using namespace EscField;
    using namespace detail_ESCRecordSetters;
    r.bytes[kExpectsUEResult] = 1;
    r.Set<uint16_t>(kSegmentLength, segmentLength);
    r.Set<uint32_t>(kXptActionMask, spec.mask);
    const uint32_t* v = spec.values;
    if (spec.mask & 1u) {
        r.bytes[kXptBlock1 + 0] = uint8_t(v[0]);
        r.bytes[kXptBlock1 + 1] = uint8_t(v[1]);
        r.bytes[kXptBlock1 + 2] = uint8_t(v[2]);
    }
    if (spec.mask & 2u) {
        r.bytes[kXptBlock2 + 0] = uint8_t(v[0]);
        r.bytes[kXptBlock2 + 1] = uint8_t(v[1]);
        r.bytes[kXptBlock2 + 2] = uint8_t(v[3]);
        r.Set<uint16_t>(kXptBlock2 + 3, uint16_t(v[4]));
        r.bytes[kXptBlock2 + 5] = uint8_t(v[5]);
        r.bytes[kXptBlock2 + 6] = uint8_t(v[6]);
        r.bytes[kXptBlock2 + 7] = uint8_t(v[7]);
    }
}

void ESC_SetSweepRecordFBRxMeas(ESCSweepRecord& r, uint8_t mask, uint8_t xptMode, uint32_t gainComp, uint8_t gainState,
                                uint8_t uBias, uint16_t rxScale, uint8_t thermRead, uint8_t extraFlag)
{
    using namespace EscField;
    using namespace detail_ESCRecordSetters;
    switch (r.U16(kSubMode)) {
    case 11: r.Set<uint16_t>(kFBRxMeasMode, 1); break;
    case 12: r.Set<uint16_t>(kFBRxMeasMode, 3); break;
    case 13: r.Set<uint16_t>(kFBRxMeasMode, 4); break;
    case 14: r.Set<uint16_t>(kFBRxMeasMode, 5); break;
    default: break;
    }
    r.bytes[kTxMeasDeviceMask] = mask;
    r.bytes[kExpectsUEResult] = 1;
    r.bytes[kFBRxMeasType] = 2;
    for (unsigned d = 0; d < 8; ++d) {
        if (!Selected(mask, d))
            continue;
        const size_t m = TxMeasEntry(d);
        r.bytes[m + TxMeas::kFBRxXptMode] = xptMode;
        r.Set<uint16_t>(m + TxMeas::kFBRxGainComp, uint16_t(uint8_t(gainComp)));
        r.bytes[m + TxMeas::kFBRxGainState] = gainState;
        r.bytes[m + TxMeas::kFBRxUBias] = uBias;
        r.Set<uint16_t>(m + TxMeas::kFBRxRxScale, rxScale);
        r.bytes[m + TxMeas::kFBRxThermRead] = thermRead;
        r.Set<uint16_t>(m + TxMeas::kFlags, uint16_t(r.U16(m + TxMeas::kFlags) | 0x08 | (extraFlag != 0 ? 0x04 : 0)));
    }
}

void ESC_SetSweepRecordFBRxPowerMeas(const ESCFBRxPowerMeasSpec& spec, ESCSweepRecord& r)
{
    using namespace EscField;
    using namespace detail_ESCRecordSetters;
    r.bytes[kTxMeasDeviceMask] = spec.DeviceMask;
    r.bytes[kExpectsUEResult] = 1;
    r.bytes[kFBRxMeasType] = 2;
    for (unsigned d = 0; d < 8; ++d) {
        if (!Selected(spec.DeviceMask, d))
            continue;
        const size_t m = TxMeasEntry(d);
        r.bytes[m + TxMeas::kFBRxPowerGainState] = uint8_t(spec.GainState);
        r.Set<int16_t>(m + TxMeas::kFBRxPowerDb10, detail_ESCRecordSetters::TruncScaled(spec.Power, 10.0));
        r.bytes[m + TxMeas::kFBRxPowerOption1] = spec.Option1;
        r.bytes[m + TxMeas::kFBRxPowerOption2] = spec.Option2;
        r.Set<uint16_t>(m + TxMeas::kFlags,
                        uint16_t(r.U16(m + TxMeas::kFlags) | 0x20 | (spec.ExtraFlag != 0 ? 0x04 : 0)));
    }
}

void ESC_SetSweepRecordRefCal(ESCSweepRecord& r, uint8_t enable, uint8_t device, uint8_t option, uint16_t value,
                              uint32_t tech, uint16_t band, uint32_t channel, uint32_t flags,
                              const std::vector<uint32_t>& list, uint16_t listValue, const std::vector<uint32_t>& list2,
                              uint32_t list2Count, uint16_t list2Value)
{
    using namespace EscField;
    using namespace detail_ESCRecordSetters;
    r.bytes[RefCal::kEnable] = enable;
    r.bytes[RefCal::kDevice] = device;
    r.bytes[RefCal::kOption] = option;
    r.Set<uint16_t>(RefCal::kValue, value);
    r.bytes[RefCal::kTech] = ESC_MapRecordTech(tech);
    r.Set<uint16_t>(RefCal::kBand, band);
    r.Set<uint32_t>(RefCal::kChannel, channel);
    r.Set<uint32_t>(RefCal::kFlags, flags);
    r.bytes[kExpectsUEResult] = 1;
    r.bytes[RefCal::kListCount] = uint8_t(list.size());
    size_t n = list.size();
    if (n > RefCal::kMaxList) {
        Overflow("RefCalList", n, RefCal::kMaxList);
        n = RefCal::kMaxList;
    }
    for (size_t i = 0; i < n; ++i)
        r.bytes[RefCal::kList + i] = uint8_t(list[i]);
    r.Set<uint16_t>(RefCal::kListValue, listValue);
    if (flags & 8u) {
        r.Set<uint32_t>(RefCal::kFlags, 8);
        r.bytes[RefCal::kList2Count] = uint8_t(list2Count);
        size_t m = std::min<size_t>(list2Count, list2.size());
        if (m > RefCal::kMaxList2) {
            Overflow("RefCalList2", m, RefCal::kMaxList2);
            m = RefCal::kMaxList2;
        }
        for (size_t j = 0; j < m; ++j)
            r.bytes[RefCal::kList2 + j] = uint8_t(list2[j]);
        r.Set<uint16_t>(RefCal::kList2Value, list2Value);
    }
}

void ESC_SetSweepRecordTxRefCal(ESCSweepRecord& r, uint8_t enable, uint8_t device, uint16_t value, uint32_t tech,
                                uint16_t band, uint32_t channel, uint8_t fbrxState, uint16_t listValue,
                                uint16_t packedOption, uint16_t fbrxMode, uint32_t fbrxRef, uint32_t fbrxCount,
                                std::vector<uint32_t> fbrxStates, std::vector<uint32_t> second, uint16_t byteWord,
                                uint32_t fbrxValue, uint16_t fbrxWord, uint32_t fbrxTail)
{
    using namespace EscField;
    using namespace detail_ESCRecordSetters;
    r.bytes[RefCal::kEnable] = enable;
    r.bytes[RefCal::kDevice] = device;
    r.Set<uint16_t>(RefCal::kValue, value);
    r.bytes[RefCal::kTech] = ESC_MapRecordTech(tech);
    r.Set<uint16_t>(RefCal::kBand, band);
    r.Set<uint32_t>(RefCal::kChannel, channel);
    r.bytes[kExpectsUEResult] = 1;
    r.Set<uint32_t>(RefCal::kFlags, 16);
    r.bytes[RefCal::kListCount] = 1;
    r.bytes[RefCal::kList] = uint8_t(packedOption);
    r.bytes[RefCal::kOption] = uint8_t(packedOption >> 8);
    r.Set<uint16_t>(RefCal::kListValue, listValue);
    const uint8_t mode = uint8_t(fbrxMode);
    if (mode == 0 || mode == 1) {
        r.bytes[RefCal::kFBRxMode] = mode;
        r.bytes[RefCal::kFBRxOption] = uint8_t(fbrxMode >> 8);
        r.Set<uint32_t>(RefCal::kFBRxRef, fbrxRef);
        r.bytes[RefCal::kFBRxByte] = uint8_t(byteWord);
        r.bytes[RefCal::kFBRxGainComp] = uint8_t(byteWord >> 8);
        r.Set<uint32_t>(RefCal::kFBRxValue, fbrxValue);
        r.Set<uint16_t>(RefCal::kFBRxWord, fbrxWord);
        r.Set<uint32_t>(RefCal::kFBRxTail, fbrxTail);
        if (mode == 0) {
            r.bytes[RefCal::kFBRxStates] = fbrxState;
            r.bytes[RefCal::kFBRxCount] = 1;
        } else {
            size_t n = std::min<size_t>(fbrxCount, fbrxStates.size());
            if (n > RefCal::kMaxFBRxStates) {
                Overflow("RefCalFBRxStates", n, RefCal::kMaxFBRxStates);
                n = RefCal::kMaxFBRxStates;
            }
            for (size_t i = 0; i < n; ++i)
                r.bytes[RefCal::kFBRxStates + i] = uint8_t(fbrxStates[i]);
            r.bytes[RefCal::kFBRxCount] = uint8_t(fbrxCount);
        }
    }
    fbrxStates.clear();
    fbrxStates.shrink_to_fit();
    second.clear();
    second.shrink_to_fit();
}

bool ESC_IsFreqCompSweepType(uint16_t t)
{
    using namespace EscField;
    using namespace detail_ESCRecordSetters;
    return detail_ESCRecordSetters::InList(
        t, {3, 4, 8, 10, 11, 12, 13, 14, 16, 17, 100, 103, 104, 105, 109, 110, 111, 112, 113, 114, 115});
}

bool ESC_IsInternalCalSweepType(uint16_t t)
{
    using namespace EscField;
    using namespace detail_ESCRecordSetters;
    return detail_ESCRecordSetters::InList(t, {101, 102, 103, 104, 106, 107, 108, 109});
}

bool ESC_IsInternalCalLinearizerSweepType(uint16_t t) { return detail_ESCRecordSetters::InList(t, {101, 102, 106, 108}); }

bool ESC_IsLinearizerSweepType(uint16_t t)
{
    using namespace EscField;
    using namespace detail_ESCRecordSetters;
    return detail_ESCRecordSetters::InList(t, {0, 1, 2, 7, 101, 102, 106, 108});
}

bool ESC_IsRefCalSweepType(uint16_t t) { return detail_ESCRecordSetters::InList(t, {100, 105, 110, 111, 114, 115}); }

bool ESC_IsTxNVSweepType(uint16_t t)
{
    using namespace EscField;
    using namespace detail_ESCRecordSetters;
    return detail_ESCRecordSetters::InList(t, {0, 1, 2, 5, 6, 7, 9, 100, 101, 102, 103, 104, 106, 107, 108, 109, 115});
}

bool ESC_IsValueZeroOrOne(uint8_t value) { return value <= 1; }

bool ESC_IsSegmentLengthDiscoverySweepType(uint16_t type) { return type == 1005 || type == 2002; }

bool ESC_IsIDCSweepType(uint16_t type) { return type == 2003; }

bool ESC_IsValueThree(uint8_t value) { return value == 3; }

uint16_t ESC_GetTxMeasMode(const ESCSweepRecord& record, const ESCSweepInfo& info)
{
    using namespace EscField;
    using namespace detail_ESCRecordSetters;
    const uint16_t type = record.U16(kSweepType);
    uint16_t mode = 0;
    if (info.UsePilotOnlyWaveform == 1 || (type >= 100 && type <= 111) || type == 114 || type == 115)
        mode |= 1;
    if (type == 9)
        mode |= 2;
    return mode;
}

uint8_t ESC_GetRxMeasKind(const ESCSweepRecord& record, unsigned entryIndex)
{
    using namespace EscField;
    using namespace detail_ESCRecordSetters;
    const uint16_t type = record.U16(kSweepType);
    if (type == 14 || type == 114)
        return 4;
    if (record.U16(kSubMode) == 10)
        return 3;
    if (entryIndex >= 8)
        return 255;
    switch (record.U16(RxEntryAt(entryIndex) + RxEntry::kAction)) {
    case 1: return 0;
    case 2: return 1;
    case 8: return 2;
    default: return 255;
    }
}

bool ESCParams_NeedsTxNV(const CESCParams& params)
{
    using namespace EscField;
    using namespace detail_ESCRecordSetters;
    return std::any_of(params.sweeps.begin(), params.sweeps.end(),
                       [](const sweep& s) { return ESC_IsTxNVSweepType(s.sweepNumber); });
}

uint8_t ESCSweepInfo_FreqCompFlagSet(const CESCParams& params)
{
    using namespace EscField;
    using namespace detail_ESCRecordSetters;
    uint8_t flag = 0;
    for (size_t i = 0; i < params.sweeps.size() && i < params.sweepInfos.size(); ++i) {
        const uint16_t t = params.sweeps[i].sweepNumber;
        if (ESC_IsFreqCompSweepType(t) && !ESC_IsInternalCalSweepType(t))
            flag |= params.sweepInfos[i].MeasRx;
    }
    return flag;
}

bool ESCParams_HasRxRsbSweep(const CESCParams& params)
{
    using namespace EscField;
    using namespace detail_ESCRecordSetters;
    return std::any_of(params.sweeps.begin(), params.sweeps.end(), [](const sweep& s) { return s.sweepNumber == 112; });
}

bool ESCParams_NeedsMultiBandTxRefNV(const CESCParams& params)
{
    using namespace EscField;
    using namespace detail_ESCRecordSetters;
    for (size_t i = 0; i < params.sweeps.size(); ++i)
        if (params.sweeps[i].sweepNumber == 111 ||
            (i < params.sweepInfos.size() && params.sweepInfos[i].TxRefCalMode == 1))
            return true;
    return false;
}

ESCRecordIter ESC_FindRecordByRadio(ESCRecordIter first, ESCRecordIter last, uint32_t techAndBand, uint8_t key)
{
    using namespace EscField;
    using namespace detail_ESCRecordSetters;
    const uint16_t tech = uint16_t(techAndBand), band = uint16_t(techAndBand >> 16);
    for (; first != last; ++first)
        if (first->U8(kTech) == tech && first->U16(kBand) == band && first->U8(kGroupKey) == key)
            return first;
    return last;
}

ESCRecordIter ESC_FindRecordRadioChange(ESCRecordIter first, ESCRecordIter last, uint32_t techAndBand, uint8_t key)
{
    using namespace EscField;
    using namespace detail_ESCRecordSetters;
    const uint16_t tech = uint16_t(techAndBand), band = uint16_t(techAndBand >> 16);
    for (; first != last; ++first)
        if (first->U8(kTech) == tech && (first->U16(kBand) != band || first->U8(kGroupKey) != key))
            return first;
    return last;
}

uint16_t ESC_FindSweepParamsByType(uint16_t type, const ESCParamBlock& block)
{
    using namespace EscField;
    using namespace detail_ESCRecordSetters;
    for (size_t i = 0; i < block.sweeps.size(); ++i)
        if (block.sweeps[i].sweepType == type)
            return uint16_t(i);
    return uint16_t(block.sweeps.size());
}

void ESC_SplitPowerDeltaIn6dBSteps(int16_t startIndex, uint32_t base, double target, double reference,
                                   ESCPowerStepSplit& out)
{
    using namespace EscField;
    using namespace detail_ESCRecordSetters;
    const double delta = target - reference;
    const double sixths = delta / 6.0;
    const int32_t steps = sixths > 0 ? int32_t(sixths + 0.5) : int32_t(sixths - 0.5);
    const int32_t index = startIndex + steps;
    auto scaled = [base](double db) {
        const double v = std::trunc(std::pow(10.0, db / 20.0) * double(base));
        return v >= 4294967295.0 ? 0xFFFFFFFFu : v <= 0.0 ? 0u : uint32_t(v);
    };
    if (index < 0) {
        out.Index = 0;
        out.Value = scaled(delta + 6.0 * startIndex);
    } else if (index > 5) {
        out.Index = 5;
        out.Value = scaled(delta - 6.0 * (5 - startIndex));
    } else {
        out.Index = int16_t(index);
        out.Value = scaled(delta - 6.0 * steps);
    }
    if (out.Index == 5 && out.Value >= 32767)
        out.Value = 32767;
}

void ESC_UnpackWordPair(uint32_t word, ESCWordPair& out)
{
    using namespace EscField;
    using namespace detail_ESCRecordSetters;
    out.HighRaw = uint16_t(word >> 16);
    out.LowRaw = uint16_t(word);
    out.High = int16_t(out.HighRaw);
    out.Low = int16_t(out.LowRaw);
    const int32_t h = std::abs(int32_t(out.High)), l = std::abs(int32_t(out.Low));
    out.PeakMagnitude = int16_t(h > l ? h : l);
}
