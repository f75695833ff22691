#include "sweep/EscTxIntCalMeasurement.h"

#include <sstream>
#include <string>

#include "base/CApplicationException.h"
#include "sweep/ESCRecordSetters.h"
#include "sweep/EscResultDistribution.h"
#include "sweep/ESCParamGroups.h"

namespace detail_EscTxIntCalMeasurement {

template <typename T>
T At(const std::vector<T>& list, size_t i)
{
    return i < list.size() ? list[i] : T{};
}

template <typename T>
void Put(std::vector<T>& list, size_t i, T value)
{
    if (list.size() <= i)
        list.resize(i + 1);
    list[i] = value;
}

void MeasurementActionWithoutGain(ESCSweepRecord& record, const ESCDeviceParams& devices, uint32_t paState,
                                  uint32_t m1, uint32_t m2, uint8_t& toggle, uint32_t& lastValue)
{
    if (toggle != 0 && lastValue == m2) {
        ESC_SetSweepRecordMeasParams(record, 0, devices.MasterDevice, devices.FeedbackDevice, uint8_t(m1),
                                     uint8_t(paState), 0, toggle);
    } else {
        ESC_SetSweepRecordMeasParams(record, 1, devices.MasterDevice, devices.FeedbackDevice, uint8_t(m1),
                                     uint8_t(paState), uint8_t(m2), toggle == 0 ? 1 : 0);
        toggle = 1;
        lastValue = m2;
    }
    ESC_SetSweepRecordRxConfig(record, devices.RxDeviceMask, 0, 0, 0, 4, nullptr, 0, 0);
}

void MeasurementPair(ESCSweepRecord& record, const ESCDeviceParams& devices, uint32_t paState, uint32_t m1,
                     uint32_t m2)
{
    using namespace EscField;
    const uint8_t mask = devices.MasterDevice < 8 ? uint8_t(1u << devices.MasterDevice) : 0;
    record.bytes[kTxMeasDeviceMask] = mask;
    for (unsigned d = 0; d < 8; ++d) {
        if ((mask >> d & 1u) == 0)
            continue;
        const size_t m = TxMeasEntry(d);
        record.bytes[m + TxMeas::kMeasPairA] = uint8_t(m2);
        record.bytes[m + TxMeas::kMeasPairB] = 1;
        record.Set<uint16_t>(m + TxMeas::kFlags, 0x10);
        record.bytes[kExpectsUEResult] = 1;
    }
    record.bytes[MeasParam(6)] = uint8_t(m1);
    record.bytes[MeasParam(5)] = uint8_t(paState);
    record.bytes[MeasParam(2)] = uint8_t(m2);
}

} // namespace detail_EscTxIntCalMeasurement

void ESC_SetTxIntCalMeasurement(ESCSweepRecord& record, ESCFBGainCalParams& fbGain,
                                const ESCTxInternalCalParams& intCal, const ESCDeviceParams& devices,
                                AptRgiPowerTable& rgiPower, RefCalV2Map& refCal, uint32_t channel, uint32_t paState,
                                uint32_t rgi, uint32_t m1, uint32_t m2, uint8_t& toggle, uint32_t& lastValue,
                                int gainStateScale)
{
    using namespace detail_EscTxIntCalMeasurement;
    const uint8_t mode = intCal.FbRxGainCalMode;
    if (mode == 0 || mode == 1) {
        MeasurementActionWithoutGain(record, devices, paState, m1, m2, toggle, lastValue);
        return;
    }
    if (mode == 3) {
        MeasurementPair(record, devices, paState, m1, m2);
        return;
    }

    if (rgiPower.empty())
        throw CApplicationException("GENERAL_EXCEPTION", " RGI vs Pwr Char XML file not present/ format incorrect ");
    uint16_t index = 0;
    uint32_t gainState = At(fbGain.GainStateList, 0);
    double power = 0.0;
    if (rgi != 0) {
        const auto pa = rgiPower.find(int32_t(int16_t(paState)));
        const bool found = pa != rgiPower.end() && pa->second.count(int32_t(rgi)) != 0;
        if (!found) {
            std::ostringstream text;
            text << "Char RGI vs PWR XML does not contain entry for PA State " << paState << " and RGI " << rgi;
            throw CApplicationException("GENERAL_EXCEPTION", text.str());
        }
        power = pa->second.at(int32_t(rgi));
        ESC_SelectFBRxGainStateForPower(fbGain, power, index, gainState, gainStateScale);
    }

    // A channel without reference-cal data takes the reference channel's.
    auto entry = refCal.find({int32_t(channel), int32_t(gainState)});
    const RefCalV2Record reference =
        entry != refCal.end() ? entry->second : refCal[{intCal.RefChannel, int32_t(gainState)}];

    const uint8_t mask = devices.MasterDevice < 8 ? uint8_t(1u << devices.MasterDevice) : 0;
    if (fbGain.AgcEnable != 0) {
        ESCFBRxPowerMeasSpec spec;
        spec.DeviceMask = mask;
        spec.GainState = gainState;
        spec.Power = power;
        spec.Option1 = 2;
        spec.Option2 = 0;
        spec.ExtraFlag = 0;
        ESC_SetSweepRecordFBRxPowerMeas(spec, record);
    } else {
        ESCPowerStepSplit split;
        ESC_SplitPowerDeltaIn6dBSteps(int16_t(reference.UBias), reference.RxScale, reference.Power, power, split);
        Put(fbGain.UBiasList, index, uint32_t(uint16_t(split.Index)));
        Put(fbGain.RxScaleList, index, split.Value);
        ESC_SetSweepRecordFBRxMeas(record, mask, uint8_t(At(fbGain.XptModeList, index)), fbGain.GainComp,
                                   uint8_t(gainState), uint8_t(fbGain.UBiasList[index]),
                                   uint16_t(fbGain.RxScaleList[index]), fbGain.DebugMode, 0);
    }
    ESC_SetSweepRecordMeasParams(record, 0, devices.FeedbackDevice, devices.FeedbackDevice, uint8_t(m1),
                                 uint8_t(paState), 0, 0);
}

void ESC_FillRgiPowerTableFromXptParams(const ESCXptSwp1Params& xpt, uint8_t dualMode, AptRgiPowerTable& table)
{
    using namespace detail_EscTxIntCalMeasurement;
    if (dualMode == 0) {
        for (size_t i = 0; i < xpt.RgiList.size() && i < 255; ++i)
            table[xpt.PaState][int32_t(xpt.RgiList[i])] = At(xpt.RgiPowerList, i);
        return;
    }
    for (size_t i = 0; i < xpt.RgiListEt.size() && i < 255; ++i) {
        table[xpt.PaStateEt][int32_t(xpt.RgiListEt[i])] = At(xpt.RgiPowerListEt, i);
        if (i < xpt.RgiListEpt.size())
            table[xpt.PaStateEpt][int32_t(xpt.RgiListEpt[i])] = At(xpt.RgiPowerListEpt, i);
    }
}
