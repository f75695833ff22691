// FBRx gain computations after a sweep: the feedback-path gain of an FBRx
// calibration sweep (the phone's FBRx reading against the tester's power of
// the same channel and gain state), and the absolute Tx powers of an
// internal-calibration sweep derived from the FBRx readings scaled against
// the reference-calibration data.
#include <cmath>
#include <map>
#include <sstream>

#include "logging/CTimeProfiler.h"
#include "sweep/ESCRecordSetters.h"
#include "sweep/EscRecordLookups.h"
#include "sweep/RefCalData.h"
#include "sweep/agents/EscRecordRoles.h"
#include "sweep/handler/CESCMeasHandler.h"
#include "sweep/handler/HandlerShared.h"

namespace detail_ComputeFbrxGain {

constexpr size_t kCalReading = 4259;     // int16, FBRx reading of a calibration result record
constexpr size_t kCalResultState = 4261; // uint8, its FBRx gain state
constexpr size_t kCalTesterState = 4271; // uint8, FBRx gain state of a calibration tester record
constexpr size_t kRefTablePa = 4274;     // uint8, PA state of the reference RGI-versus-power table
constexpr size_t kReadingCopy = 4289;    // uint16
constexpr size_t kPathGain = 4291;       // uint16
constexpr size_t kLevelWord = 1481;      // uint32, two signed 16-bit halves

// The 16-bit signed value of trunc(x) as the record's measured power keeps it.
double Db10(double x)
{
    return double(int16_t(uint16_t(uint64_t(int64_t(std::trunc(x))))));
}

} // namespace detail_ComputeFbrxGain

void CESCMeasHandler::FBRx_Cal_Fb_Path_Gain_Compute(CESCParams& params, uint16_t index)
{
    using namespace detail_ComputeFbrxGain;
    CTimeProfiler::CTimestamp profile("CESCMeasHandler::FBRx_Cal_Fb_Path_Gain_Compute",
                                      esc_handler::kProfileCategory);
    esc_handler::CheckIndex(params, index);
    // Channel -> FBRx gain state -> tester power in hundredths of a dB; the
    // channel's last tester record replaces what an earlier one left.
    std::map<int32_t, std::map<uint8_t, double>> tester;
    for (ESCSweepRecord& r : params.sweeps[index].records) {
        const int32_t channel = r.Get<int32_t>(EscRec::kChannels);
        if (r.U8(EscRole::kTesterMeasured) == 1)
            tester[channel] = {{r.U8(kCalTesterState), 10.0 * ESC_GetMeasuredTxPowerDb10(r)}};
        if (r.U8(EscRole::kResultExpected) == 1) {
            const int16_t v = int16_t(r.U16(kCalReading));
            double p = 0.0;
            const auto byChannel = tester.find(channel);
            if (byChannel != tester.end()) {
                const auto byState = byChannel->second.find(r.U8(kCalResultState));
                if (byState != byChannel->second.end())
                    p = byState->second;
            }
            r.Set<int16_t>(kReadingCopy, v);
            r.Set<uint16_t>(kPathGain, uint16_t(int64_t(std::trunc(double(v) - p))));
        }
    }
}

void CESCMeasHandler::FB_Gain_uKernel_Power_Compute(CESCParams& params, uint16_t index)
{
    using namespace detail_ComputeFbrxGain;
    CTimeProfiler::CTimestamp profile("CESCMeasHandler::FB_Gain_uKernel_Power_Compute",
                                      esc_handler::kProfileCategory);
    esc_handler::CheckIndex(params, index);
    const ESCSweepInfo& info = params.sweepInfos[index];
    const unsigned d = params.txDevice & 7u;
    RefCalV2Map reference;
    RefCalRgiPowerMap rgiTable;
    RefCalData::GetInstanceV2().GetV2RecordMap(params.rfMode, params.txDevice, 3, reference);
    RefCalData::GetInstanceV2().GetV2RgiVsPwrMap(params.rfMode, params.txDevice, rgiTable);

    const ESCFBGainStateTable& states = info.TxIntCal.FBGainStates;
    const bool powerMode = states.PowerMode != 0;
    const bool compensate = info.TxIntCal.GainStateSwitchComp != 0;
    const int32_t firstState = states.GainStates.empty() ? 0 : int32_t(states.GainStates.front());
    std::map<int32_t, double> stateOffset;
    for (uint32_t s : states.GainStates)
        stateOffset.insert({int32_t(s), 0.0});
    double accumulated = 0.0;
    int32_t lastCompensated = firstState;
    int32_t previousRgi = 255, previousState = firstState;
    double previousRaw = 0.0;
    int16_t previousLevel = 0;
    bool anchored = false;
    double anchor = 0.0;
    std::map<uint16_t, uint16_t> lastOfType;
    for (size_t j = 0; j < params.sweeps.size(); ++j)
        lastOfType[params.sweeps[j].sweepNumber] = uint16_t(j);

    if (info.groups.FBGainCal.Mode == 1) {
        FBGainByChannel.clear();
        ESC_ComputeFBGainByChannel(params.sweeps[index], uint32_t(info.Channel), info.groups.Common.RfMode, reference,
                                   FBGainByChannel, info.groups.FBGainCal.AgcEnable);
    }

    ESCIntCalFreqDeltas deltas;
    if (ESC_IsFreqCompSweepType(params.sweeps[index].sweepNumber))
        ESC_IntCalFrequencyDeltas(params.sweeps[index].records, info.Channel, d, reference, deltas, powerMode);

    auto& records = params.sweeps[index].records;
    for (size_t k = 0; k < records.size(); ++k) {
        ESCSweepRecord& r = records[k];
        if (r.U8(EscRole::kTesterMeasured) != 1 || (r.U64(EscRole::kOpcodeMask) & 0xFFFFu) != 0x8200u)
            continue;
        const int32_t c = r.Get<int32_t>(EscRec::kChannels);
        const int32_t rgi = r.U8(EscRole::Rgi(d));
        const int32_t pa = r.U8(kRefTablePa);
        const bool applyDpd = r.U16(EscRec::kSegmentKind) == 4;
        const ESCFBRxReading reading = ESC_GetFBRxReading(r, d, powerMode);
        const int32_t s = reading.GainState;
        const uint16_t recordType = r.U16(EscRec::kSweepNumber);

        if (ESC_IsFreqCompSweepType(recordType)) {
            uint16_t linearizer = 0;
            bool found = false;
            ESC_IntCalRefSweepIndex(lastOfType, recordType, applyDpd, linearizer, found);
            if (!found)
                linearizer = 0;
            double measured = 0.0;
            uint8_t hit = 0;
            const uint8_t xptMode = r.U8(EscRec::TxOverrideEntry(d) + EscRec::TxOv::kXptMode);
            if (linearizer < params.sweeps.size())
                ESC_FindMeasuredTxPower(params.sweeps[linearizer], uint8_t(d), uint8_t(pa), uint32_t(rgi), xptMode,
                                        applyDpd ? 1 : 0, measured, hit);
            if (hit == 0) {
                std::ostringstream text;
                text << "Swept Powers for RGI " << rgi << " and PA State " << pa << " not present in Sweep "
                     << linearizer << " results.";
                Fail(text.str());
            }
            const auto delta = deltas.find({applyDpd ? 1 : 0, s, c});
            ESC_SetMeasuredTxPower(r, Db10(10.0 * ((delta == deltas.end() ? 0.0 : delta->second) + measured)));
            continue;
        }

        const auto ref = reference.find({c, s});
        if (ref == reference.end()) {
            std::ostringstream text;
            text << "Data for Channel " << c << " not present in Ref Cal XML file. Please check Ref Cal results";
            Fail(text.str());
        }
        double w = 0.0;
        if (!ESC_FBRxRawPower(reading, ref->second, w)) {
            std::ostringstream text;
            text << "FBRx reading " << reading.Reading << " of record " << k << " (Channel " << c
                 << ", FBRx gain state " << s << ") gives no power: reference gain " << ref->second.Gain
                 << ", rxScale " << reading.RxScale << ".";
            Fail(text.str());
        }
        ESCWordPair level;
        ESC_UnpackWordPair(r.U32(kLevelWord), level);
        const int16_t l = level.PeakMagnitude;
        if (compensate && rgi == previousRgi && s != previousState) {
            const int32_t corrected = l >= previousLevel ? previousState : s;
            const auto offset = stateOffset.find(corrected);
            if (corrected != firstState && corrected != lastCompensated && offset != stateOffset.end() &&
                offset->second == 0.0) {
                accumulated = l < previousLevel ? accumulated + (previousRaw - w) : accumulated - previousRaw + w;
                offset->second = accumulated;
                lastCompensated = corrected;
            }
        }
        double o = 0.0;
        if (compensate) {
            const auto offset = stateOffset.find(s);
            o = offset == stateOffset.end() ? 0.0 : offset->second;
        }
        const auto table = rgiTable.find({c, pa});
        const auto entry = table == rgiTable.end() ? std::map<int32_t, double>::const_iterator{}
                                                   : table->second.find(rgi);
        if (table == rgiTable.end() || entry == table->second.end()) {
            ESC_SetMeasuredTxPower(r, Db10(10.0 * (w + o)));
        } else {
            if (!anchored) {
                anchor = w + o - entry->second;
                anchored = true;
            }
            ESC_SetMeasuredTxPower(r, Db10(10.0 * (entry->second + anchor)));
        }
        previousRgi = rgi;
        previousState = s;
        previousRaw = w;
        previousLevel = l;
    }
}
