// The overlap log of internal-calibration linearizer sweeps (segments the
// phone measured twice around a feedback gain-state switch point) and the
// Rx offset difference between the primary- and secondary-cell paths.
#include <cstdint>
#include <cstddef>
#include <iterator>
#include <map>
#include <string>

#include "base/CDataSetCollection.h"
#include "base/IDataSet.h"
#include "sweep/ESCRecordSetters.h"
#include "sweep/Sweep.h"
#include "sweep/alg/CESCAlg.h"
#include "sweep/alg/EscSweepLogs.h"

namespace detail_CESCAlgLogOverlap {

constexpr size_t kTxEntry = 22, kChannel = 34;
constexpr size_t PaState(unsigned n) { return 453 + 43 * n; }
constexpr size_t Rgi(unsigned n) { return 454 + 43 * n; }
constexpr size_t StdUBias(unsigned n) { return 800 + 19 * n; }
constexpr size_t StdRxScale(unsigned n) { return 801 + 19 * n; }
constexpr size_t kStdFbState = 1464, kStdFbGain = 1467, kStdLse = 1481;
constexpr size_t kAltFbState = 1553, kAltFbGain = 1556, kAltUBias = 1558, kAltRxScale = 1559, kAltLse = 1609;
constexpr size_t kReference = 4284, kStepCode = 58148;
constexpr uint16_t kOverlapStep = 15;

} // namespace detail_CESCAlgLogOverlap

void CESCAlg::Log_Overlap_Data(int* runInfoId, int* segLenId, CDataSetCollectionList& outList, sweep& swp,
                               ESCSweepInfo& info)
{
    using namespace detail_CESCAlgLogOverlap;
    esc_log::Profile profile("Log_Overlap_Data");
    const uint16_t type = swp.sweepNumber;
    const bool apt = type == 1 || type == 7 || type == 102 || type == 108;
    RefPtr<CDataSetCollection> table = RefPtr<CDataSetCollection>::MakeNew();
    table->SetName(apt ? "MEASUREMENTS: APT Tx Linearizer Overlap Sweep" : "MEASUREMENTS: Tx Linearizer Overlap Sweep");
    const bool alt = info.FBGainAltResults != 0;
    const ParamKey errKey((type == 101 || type == 106) ? "Max Bias Lin Swp Error" : "APT Lin Swp Error");

    for (const ESCSweepRecord& rec : swp.records) {
        if (rec.U16(kStepCode) != kOverlapStep)
            continue;
        const unsigned n = rec.U8(kTxEntry);
        if (n > 7)
            throw CApplicationException("GENERAL_EXCEPTION",
                                        "ESC overlap record names Tx entry " + std::to_string(n) +
                                            "; entries 0 to 7 exist",
                                        "", -1, "");
        RefPtr<IDataSet> row = RefPtr<IDataSet>::MakeNew();
        row->AddReferencedLogId(*runInfoId);
        row->AddReferencedLogId(*segLenId);
        row->SetParameter(ParamKey("Channel"), static_cast<int32_t>(rec.U32(kChannel)));
        row->SetParameter(ParamKey("PA State"), int32_t(rec.U8(PaState(n))));
        row->SetParameter(ParamKey("TxAGC"), int32_t(rec.U8(Rgi(n))));
        row->SetParameter(ParamKey("FB State"), int32_t(rec.U8(alt ? kAltFbState : kStdFbState)));
        row->SetParameter(ParamKey("Rx Scale"), int32_t(rec.U16(alt ? kAltRxScale : StdRxScale(n))));
        row->SetParameter(ParamKey("uBias"), int32_t(rec.U8(alt ? kAltUBias : StdUBias(n))));
        row->SetResult(ParamKey("FBGain"), rec.Get<int16_t>(alt ? kAltFbGain : kStdFbGain));
        const double power = ESC_GetMeasuredTxPowerRaw(rec) / 10.0;
        const double reference = rec.Get<int16_t>(kReference) / 10.0;
        row->SetResult(ParamKey("Power"), power);
        row->SetResult(ParamKey("Reference Power"), reference);
        row->SetResult(errKey, power - reference);
        ESCWordPair lse;
        ESC_UnpackWordPair(rec.U32(alt ? kAltLse : kStdLse), lse);
        const int32_t hi = lse.High < 0 ? -int32_t(lse.High) : lse.High;
        const int32_t lo = lse.Low < 0 ? -int32_t(lse.Low) : lse.Low;
        row->SetResult(ParamKey("Max Mag LSE "), static_cast<uint16_t>(hi > lo ? hi : lo));
        table->Add(row);
    }
    if (table->Size() >= 1)
        outList.Add(table);
}

void CESCAlg::Log_Rx_Offset_Difference(int* runInfoId, int* segLenId, CDataSetCollectionList& outList,
                                       RxOffsetTable& offsets, ESCSweepInfo& info)
{
    const ESCDeviceParams& dev = info.groups.Devices;
    RefPtr<CDataSetCollection> table = RefPtr<CDataSetCollection>::MakeNew();
    m_message.str("");
    m_message << "MEASUREMENTS: Rx Offset Difference between PCELL and SCELL paths";
    table->SetName(m_message.str());

    const std::map<uint16_t, std::map<uint8_t, int16_t>>* reference = nullptr;
    if (!offsets.empty())
        reference = &std::next(offsets.begin(), static_cast<std::ptrdiff_t>(offsets.size() / 2))->second;
    auto refValue = [reference](uint16_t lna, uint8_t device) -> int32_t {
        if (!reference)
            return 0;
        auto l = reference->find(lna);
        if (l == reference->end())
            return 0;
        auto d = l->second.find(device);
        return d == l->second.end() ? 0 : d->second;
    };
    auto difference = [&](const std::map<uint8_t, int16_t>& D, uint16_t lna, uint8_t pcell, uint8_t scell) {
        return (int32_t(D.at(pcell)) - int32_t(D.at(scell))) - (refValue(lna, pcell) - refValue(lna, scell));
    };

    for (const auto& [channel, byLna] : offsets) {
        for (const auto& [lna, D] : byLna) {
            RefPtr<IDataSet> row = RefPtr<IDataSet>::MakeNew();
            row->AddReferencedLogId(*runInfoId);
            row->AddReferencedLogId(*segLenId);
            row->SetParameter(ParamKey("Channel"), channel);
            row->SetParameter(ParamKey("LNARange"), lna);
            if (D.count(dev.PcellMasterDevice) && D.count(dev.ScellMasterDevice))
                row->SetParameter(ParamKey("PRx Offset Difference"),
                                  difference(D, lna, dev.PcellMasterDevice, dev.ScellMasterDevice));
            if (D.count(dev.PcellSlaveDevice) && D.count(dev.ScellSlaveDevice))
                row->SetParameter(ParamKey("DRx Offset Difference"),
                                  difference(D, lna, dev.PcellSlaveDevice, dev.ScellSlaveDevice));
            table->Add(row);
        }
    }
    outList.Add(table);
}
