// Completion of a max-bias linearizer sweep that measured only its
// characterized RGIs: every RGI of its RGI lists gets a record, the measured
// ones their tester records, the others a power derived from the nearest
// measured RGI through the APT characterization (RGI versus power).
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "base/CApplicationException.h"
#include "repository/IGlobalRepository.h"
#include "sweep/AptCharTables.h"
#include "sweep/ESCAptLookups.h"
#include "sweep/ESCRecordSetters.h"
#include "sweep/agents/EscRecordRoles.h"
#include "sweep/handler/CESCMeasHandler.h"
#include "sweep/handler/HandlerShared.h"

namespace detail_ComputeCharMeas {

template <typename T>
T At(const std::vector<T>& list, size_t i)
{
    return i < list.size() ? list[i] : T{};
}

template <typename T>
const std::vector<T>& ListAt(const std::vector<std::vector<T>>& lists, size_t i)
{
    static const std::vector<T> empty;
    return i < lists.size() ? lists[i] : empty;
}

// The radio settings the rebuilt records take from the sweep's first record.
struct RadioTemplate {
    uint8_t technology = 0;
    uint16_t band = 0;
    uint8_t secondDevice = 0;
    uint8_t waveformType = 0;
    uint32_t txBandwidth = 0;
    uint32_t rxBandwidth = 0;
    uint8_t numRBs = 0;
    uint8_t startRB = 0;
    uint16_t eulWaveformType = 0;
    uint32_t channel = 0;
};

RadioTemplate FromRecord(const ESCSweepRecord& r)
{
    using namespace EscField;
    RadioTemplate t;
    t.technology = r.U8(kTech);
    t.band = r.U16(kBand);
    t.secondDevice = r.U8(RadioDevice(1));
    t.waveformType = r.U8(kWaveformType);
    t.txBandwidth = r.U32(TxBandwidth(0));
    t.rxBandwidth = r.U32(RxBandwidth(0));
    t.numRBs = r.U8(kNumRBs);
    t.startRB = r.U8(kStartRB);
    t.eulWaveformType = r.U16(kEulWaveformType);
    t.channel = r.U32(Channel(0));
    return t;
}

ESCSweepRecord MakeRecord(const RadioTemplate& t, uint16_t type, unsigned d, uint8_t pa, uint8_t rgi, uint32_t bias,
                          uint32_t icq, uint16_t segmentLength, uint8_t hdet, uint8_t lpmHdet, uint16_t purpose)
{
    ESCSweepRecord r;
    ESC_ResetSweepRecord(&r);
    r.Set<uint16_t>(EscField::kSweepType, type);
    r.Set<uint16_t>(EscField::kSubMode, 0);
    ESC_SetSweepRecordRadioConfig(r, 0, 0, t.technology, t.band, uint8_t(d), t.secondDevice, 0, 0, t.waveformType,
                                  t.txBandwidth, t.rxBandwidth, t.numRBs, t.startRB, t.eulWaveformType, 1, t.channel,
                                  segmentLength, 0, 0);
    ESC_SetSweepRecordTxConfig(r, pa, rgi, bias, 0, 0, icq, 0, 0, 0.0, t.channel, hdet, lpmHdet, uint8_t(1u << d),
                               purpose, 0, 63, 1, 1, 0, 3, 0, 2, 2, 0, 0);
    return r;
}

} // namespace detail_ComputeCharMeas

void CESCMeasHandler::Char_Meas_Rgi_Pwr_Compute(CESCParams& params, uint16_t index)
{
    using namespace detail_ComputeCharMeas;
    using namespace EscRole;
    esc_handler::CheckIndex(params, index);
    sweep& s = params.sweeps[index];
    const ESCSweepInfo& info = params.sweepInfos[index];
    const auto& lin = info.groups.LinSweep;
    if (lin.CharMeasRgiList.empty()) {
        WriteDebug("Empty Char Meas RGI List. No Post Sweep Computation Necessary");
        return;
    }
    const unsigned d = info.groups.Devices.MasterDevice & 7u;
    const int32_t rfMode = params.rfMode;

    // Rebuild the full record list behind the measured records.
    const RadioTemplate radio = s.records.empty() ? RadioTemplate{} : FromRecord(s.records.front());
    for (size_t p = 0; p < lin.PaStateList.size(); ++p) {
        const uint8_t pa = uint8_t(lin.PaStateList[p]);
        const int32_t hdet = At(lin.HdetAvgsList, p), lpmHdet = At(lin.LpmHdetAvgsList, p);
        const auto& rgis = ListAt(lin.RgiList, p);
        for (size_t k = 0; k < rgis.size(); ++k) {
            const uint32_t length = At(ListAt(lin.SegmentLengthList, p), k);
            ESCSweepRecord tx = MakeRecord(radio, s.sweepNumber, d, pa, uint8_t(rgis[k]),
                                           At(ListAt(lin.BiasList, p), k), At(ListAt(lin.IcqList, p), k),
                                           uint16_t(length), 0, 0, uint16_t(At(lin.PurposeList, p)));
            tx.Set<uint8_t>(kTesterMeasured, hdet <= 0 && lpmHdet <= 0 ? 1 : 0);
            ESCSegmentTiming segment = BlankTesterStep();
            ESC_InitSegmentTiming(segment, int32_t(radio.channel), At(lin.MaxExpectedPowerList, p), double(length),
                                  -115.0, rfMode, int32_t(radio.txBandwidth), int32_t(radio.rxBandwidth), 1, 0, -1);
            s.records.push_back(tx);
            s.testerSteps.push_back(segment);
            if (hdet > 0 || lpmHdet > 0) {
                ESCSweepRecord h = MakeRecord(radio, s.sweepNumber, d, 255, 0, 0, 0, uint16_t(length),
                                              uint8_t(hdet), uint8_t(lpmHdet), uint16_t(At(lin.PurposeList, p)));
                h.Set<uint8_t>(kTesterMeasured, 1);
                s.records.push_back(h);
                s.testerSteps.push_back(segment);
            }
        }
    }

    IGlobalRepository* repository = GetGlobalRepository();
    if (repository == nullptr || !repository->HasKey("AptCharTblV5_RgiVsPwr_Present")) {
        std::ostringstream text;
        text << "No APT Char Data is available for the following configuration. "
             << "RF Mode:" << rfMode << ", Device:" << d;
        throw CApplicationException("GENERAL_EXCEPTION", text.str(), "SweepAgent\\ESCMeasHandler", 4776, "");
    }
    AptRgiPowerTable table;
    ESC_LoadRgiVsPwrCharTable(table, rfMode, int32_t(d));
    if (table.empty()) {
        std::ostringstream text;
        text << "No APT Char Data is available for the following configuration. "
             << "RF Mode: " << rfMode << ", Band: " << params.name;
        throw CApplicationException("GENERAL_EXCEPTION", text.str(), "SweepAgent\\ESCMeasHandler", 4767, "");
    }

    std::vector<std::vector<size_t>> seen(lin.PaStateList.size());
    auto& records = s.records;
    for (size_t idx = 0; idx < records.size(); ++idx) {
        ESCSweepRecord& record = records[idx];
        if (record.U8(kTesterMeasured) != 1)
            continue;
        const uint32_t pa = record.U8(PaState(d));
        const uint32_t rgi = record.U8(Rgi(d));
        size_t p = lin.PaStateList.size();
        for (size_t q = 0; q < lin.PaStateList.size(); ++q) {
            const auto& rgis = ListAt(lin.RgiList, q);
            if (lin.PaStateList[q] == pa && std::find(rgis.begin(), rgis.end(), uint8_t(rgi)) != rgis.end()) {
                p = q;
                break;
            }
        }
        if (p == lin.PaStateList.size()) {
            // HDET records (PA state 255) and records of no listed RGI.
            WriteDebug("Char Meas RGI computation: record " + std::to_string(idx) + " (PA state " +
                       std::to_string(pa) + ", RGI " + std::to_string(rgi) + ") matches no PA state; unchanged.");
            continue;
        }
        const auto& chars = ListAt(lin.CharMeasRgiList, p);
        const auto own = std::find(chars.begin(), chars.end(), uint8_t(rgi));
        if (own != chars.end()) {
            const size_t c = size_t(own - chars.begin());
            if (seen[p].size() == chars.size())
                record = ESCSweepRecord(records[seen[p][c]]);
            else
                seen[p].push_back(idx);
            continue;
        }
        size_t nearest = chars.size();
        uint32_t best = 100;
        for (size_t c = 0; c < chars.size(); ++c) {
            const uint32_t distance = uint32_t(std::abs(int64_t(rgi) - int64_t(chars[c])));
            if (distance < best) {
                best = distance;
                nearest = c;
            }
        }
        const uint32_t reference = nearest < chars.size() ? chars[nearest] : 0;
        const size_t slot = nearest < chars.size() ? nearest : 0;
        if (slot >= seen[p].size()) {
            WriteDebug("Char Meas RGI computation: record " + std::to_string(idx) + " (PA state " +
                       std::to_string(pa) + ", RGI " + std::to_string(rgi) +
                       ") has no measured reference RGI yet; unchanged.");
            continue;
        }
        const ESCSweepRecord& measured = records[seen[p][slot]];
        const auto byPa = table.find(int32_t(pa));
        auto charPower = [&](uint32_t key) {
            if (byPa == table.end())
                return 0.0;
            const auto it = byPa->second.find(int32_t(key));
            return it == byPa->second.end() ? 0.0 : it->second;
        };
        const double v = (charPower(rgi) - charPower(reference)) * 10.0 + ESC_GetMeasuredTxPowerRaw(measured);
        ESC_SetMeasuredTxPower(record, double(uint16_t(uint32_t(int32_t(std::trunc(v))))));
    }

    size_t erased = 0;
    for (const auto& positions : seen)
        for (size_t pos : positions) {
            if (pos < erased || pos - erased >= records.size())
                continue;  // out of PA-state order: nothing sound to erase
            records.erase(records.begin() + std::ptrdiff_t(pos - erased));
            ++erased;
        }
}
