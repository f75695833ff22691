#include "sweep/MeasReductionData.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "base/CApplicationException.h"
#include "phonelib/ftm/DlixFtmCalApi.h"

namespace {
namespace detail_MeasReductionData {

int32_t K(MeasReductionKind kind) { return int32_t(kind); }

template <class C>
bool CopyIfFilled(const C& from, C& to)
{
    if (from.empty())
        return false;
    to = from;
    return true;
}

} // namespace detail_MeasReductionData
} // namespace

ReducedRgiData& ReducedRgiData::GetInstance()
{
    static ReducedRgiData instance;
    return instance;
}

const ReducedRgiPaRecord* ReducedRgiData::Find(MeasReductionKind kind, const ReducedRgiBandKey& key,
                                               uint32_t channel, uint8_t paState) const
{
    const auto band = m_data.find(key);
    if (band == m_data.end())
        return nullptr;
    const auto ch = band->second.find(channel);
    if (ch == band->second.end())
        return nullptr;
    const auto pa = ch->second.pa.find({paState, detail_MeasReductionData::K(kind)});
    return pa == ch->second.pa.end() ? nullptr : &pa->second;
}

ReducedRgiPaRecord& ReducedRgiData::Make(MeasReductionKind kind, const ReducedRgiBandKey& key, uint32_t channel,
                                         uint8_t paState)
{
    return m_data[key][channel].pa[{paState, detail_MeasReductionData::K(kind)}];
}

const StoredSweep* ReducedRgiData::FindStored(MeasReductionKind kind, const ReducedRgiBandKey& key,
                                              uint32_t channel) const
{
    const auto band = m_data.find(key);
    if (band == m_data.end())
        return nullptr;
    const auto ch = band->second.find(channel);
    if (ch == band->second.end())
        return nullptr;
    const auto it = ch->second.stored.find(detail_MeasReductionData::K(kind));
    return it == ch->second.stored.end() ? nullptr : &it->second;
}

void ReducedRgiData::LoadPaRecord(MeasReductionKind kind, const ReducedRgiBandKey& key, uint32_t channel,
                                  uint8_t paState, const ReducedRgiPaRecord& record)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const int32_t k = detail_MeasReductionData::K(kind);
    const int32_t other = k < 2 ? k + 2 : k - 2;
    const auto band = m_data.find(key);
    if (band != m_data.end()) {
        const auto ch = band->second.find(channel);
        if (ch != band->second.end())
            for (const auto& [paKind, unused] : ch->second.pa)
                if (paKind.second == other)
                    throw CApplicationException(
                        "GENERAL_EXCEPTION",
                        std::string("Measurement reduction data exists for multiple ") +
                            (k % 2 == 0 ? "HDET/full bias" : "APT bias") + " algorithms on technology " +
                            std::to_string(key.technology) + " band " + std::to_string(key.band) + " device " +
                            std::to_string(key.device) + " instance " + std::to_string(key.instance) +
                            " channel " + std::to_string(channel),
                        "", -1, "");
    }
    Make(kind, key, channel, paState) = record;
}

void ReducedRgiData::Clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_data.clear();
}

bool ReducedRgiData::HasKindData(MeasReductionKind kind, const ReducedRgiBandKey& key, uint32_t channel) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto band = m_data.find(key);
    if (band == m_data.end())
        return false;
    const auto ch = band->second.find(channel);
    if (ch == band->second.end())
        return false;
    for (const auto& [paKind, record] : ch->second.pa)
        if (paKind.second == detail_MeasReductionData::K(kind) && !record.MeasRGIList.empty())
            return true;
    return false;
}

bool ReducedRgiData::GetCharPwrTable(MeasReductionKind kind, const ReducedRgiBandKey& key, uint32_t channel,
                                     uint8_t paState, RgiPowerMap& out) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const ReducedRgiPaRecord* r = Find(kind, key, channel, paState);
    return r != nullptr && detail_MeasReductionData::CopyIfFilled(r->CharPwrTable, out);
}

bool ReducedRgiData::GetAptCharPwrTable(MeasReductionKind kind, const ReducedRgiBandKey& key, uint32_t channel,
                                        uint8_t paState, std::map<double, double>& out) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const ReducedRgiPaRecord* r = Find(kind, key, channel, paState);
    return r != nullptr && detail_MeasReductionData::CopyIfFilled(r->AptCharPwrTable, out);
}

bool ReducedRgiData::FindRgiRange(MeasReductionKind kind, const ReducedRgiBandKey& key, uint32_t channel,
                                  uint8_t paState, uint8_t rgi, RgiRange& out) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const ReducedRgiPaRecord* r = Find(kind, key, channel, paState);
    if (r == nullptr)
        return false;
    for (const RgiRange& range : r->RgiRanges)
        if (range.lowest <= rgi && rgi <= range.highest) {
            out = range;
            return true;
        }
    return false;
}

bool ReducedRgiData::GetMeasRgiList(MeasReductionKind kind, const ReducedRgiBandKey& key, uint32_t channel,
                                    uint8_t paState, std::vector<uint8_t>& out) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const ReducedRgiPaRecord* r = Find(kind, key, channel, paState);
    return r != nullptr && detail_MeasReductionData::CopyIfFilled(r->MeasRGIList, out);
}

bool ReducedRgiData::GetFullRgiList(MeasReductionKind kind, const ReducedRgiBandKey& key, uint32_t channel,
                                    uint8_t paState, std::vector<uint8_t>& out) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const ReducedRgiPaRecord* r = Find(kind, key, channel, paState);
    return r != nullptr && detail_MeasReductionData::CopyIfFilled(r->FullRgiList, out);
}

bool ReducedRgiData::GetMeasuredPowers(MeasReductionKind kind, const ReducedRgiBandKey& key, uint32_t channel,
                                       uint8_t paState, RgiPowerMap& out) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const ReducedRgiPaRecord* r = Find(kind, key, channel, paState);
    return r != nullptr && detail_MeasReductionData::CopyIfFilled(r->MeasuredPowers, out);
}

bool ReducedRgiData::GetReductionLimit(MeasReductionKind kind, const ReducedRgiBandKey& key, uint32_t channel,
                                       uint8_t paState, int32_t limitKey, double& out) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const ReducedRgiPaRecord* r = Find(kind, key, channel, paState);
    if (r == nullptr)
        return false;
    const auto it = r->ReductionLimits.find(limitKey);
    if (it == r->ReductionLimits.end())
        return false;
    out = it->second;
    return true;
}

bool ReducedRgiData::GetStoredTeSegments(MeasReductionKind kind, const ReducedRgiBandKey& key, uint32_t channel,
                                         std::vector<ESCSegmentTiming>& out) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const StoredSweep* s = FindStored(kind, key, channel);
    return s != nullptr && detail_MeasReductionData::CopyIfFilled(s->segments, out);
}

bool ReducedRgiData::GetStoredRecords(MeasReductionKind kind, const ReducedRgiBandKey& key, uint32_t channel,
                                      std::vector<ESCSweepRecord>& out) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const StoredSweep* s = FindStored(kind, key, channel);
    return s != nullptr && detail_MeasReductionData::CopyIfFilled(s->records, out);
}

void ReducedRgiData::SetFullRgiList(MeasReductionKind kind, const ReducedRgiBandKey& key, uint32_t channel,
                                    uint8_t paState, const std::vector<uint8_t>& rgis)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    Make(kind, key, channel, paState).FullRgiList = rgis;
}

void ReducedRgiData::SetStoredRecords(MeasReductionKind kind, const ReducedRgiBandKey& key, uint32_t channel,
                                      const std::vector<ESCSweepRecord>& records)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_data[key][channel].stored[detail_MeasReductionData::K(kind)].records = records;
}

void ReducedRgiData::SetStoredTeSegments(MeasReductionKind kind, const ReducedRgiBandKey& key, uint32_t channel,
                                         const std::vector<ESCSegmentTiming>& segments)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_data[key][channel].stored[detail_MeasReductionData::K(kind)].segments = segments;
}

void ReducedRgiData::SetMeasuredPower(MeasReductionKind kind, const ReducedRgiBandKey& key, uint32_t channel,
                                      uint8_t paState, uint8_t rgi, double dbm)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    Make(kind, key, channel, paState).MeasuredPowers[rgi] = dbm;
}

bool ReducedRgiData::ExceedsDistanceLimit(MeasReductionKind kind, const ReducedRgiBandKey& key, uint32_t channel,
                                          std::string* errorText) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto band = m_data.find(key);
    if (band == m_data.end())
        return false;
    const auto ch = band->second.find(channel);
    if (ch == band->second.end())
        return false;
    for (const auto& entry : ch->second.pa) {
        const std::pair<uint8_t, int32_t>& paKind = entry.first;
        const ReducedRgiPaRecord& record = entry.second;
        if (paKind.second != detail_MeasReductionData::K(kind))
            continue;
        const auto limit = record.ReductionLimits.find(ReductionLimit::DistanceLimit);
        if (limit == record.ReductionLimits.end())
            continue;
        auto charAt = [&](uint8_t rgi) {
            const auto it = record.CharPwrTable.find(rgi);
            if (it == record.CharPwrTable.end()) {
                const std::string text = "Char power for PA State: " + std::to_string(paKind.first) +
                                         " RGI: " + std::to_string(rgi) + " not found.";
                if (errorText != nullptr)
                    *errorText = text;
                throw CApplicationException("GENERAL_EXCEPTION", text, "", -1, "");
            }
            return it->second;
        };
        double sum = 0.0;
        const RgiPowerMap& meas = record.MeasuredPowers;
        for (auto it = meas.begin(); it != meas.end() && std::next(it) != meas.end(); ++it) {
            const auto next = std::next(it);
            const double c = charAt(next->first) - charAt(it->first);
            const double m = next->second - it->second;
            const double d = (c - m) / double(next->first - it->first);
            sum += d * d;
        }
        if (std::sqrt(sum) > limit->second)
            return true;
    }
    return false;
}

RficMeasReductionData& RficMeasReductionData::GetInstance()
{
    static RficMeasReductionData instance;
    return instance;
}

const RficLutRecord* RficMeasReductionData::Find(MeasReductionKind kind, const RficChipKey& chip,
                                                 uint16_t lut) const
{
    const auto it = m_data.find(Key(chip, lut, detail_MeasReductionData::K(kind)));
    return it == m_data.end() ? nullptr : &it->second;
}

void RficMeasReductionData::LoadLutRecord(MeasReductionKind kind, const RficChipKey& chip, uint16_t lut,
                                          const RficLutRecord& record)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_data[Key(chip, lut, detail_MeasReductionData::K(kind))] = record;
}

bool RficMeasReductionData::Lookup(MeasReductionKind kind, DLIX_HANDLE phone, uint8_t txDevice, int32_t rfMode,
                                   uint8_t zeroFlag, const std::vector<uint8_t>& paStates, RficChipKey& chip,
                                   std::vector<uint16_t>& luts, std::string& debugText) const
{
    const uint8_t n = uint8_t(std::min<size_t>(paStates.size(), 255));
    std::vector<uint32_t> input(paStates.begin(), paStates.begin() + n);
    std::vector<uint32_t> output(n, 0);
    uint16_t mfg = 0, product = 0, revision = 0;
    if (DLIX_FTM_RF_GET_TXLUT_INFO_FOR_RED_CAL(phone, uint32_t(rfMode), txDevice, zeroFlag, n, input.data(),
                                               output.data(), &mfg, &product, &revision) == 0)
        throw CApplicationException(
            "GENERAL_EXCEPTION",
            "DLIX_FTM_RF_GET_TXLUT_INFO_FOR_RED_CAL API failed. Failed to get the mfg_id, product_id, revision_id "
            "and lut index  for rfMode = " +
                std::to_string(rfMode) + ". Check correct <Tx_Device_ID> is configured in the parameter XML.",
            "", -1, "");
    chip.mfgId = mfg;
    chip.productId = product;
    chip.revisionId = revision;
    luts.assign(output.begin(), output.end());
    debugText = "TXLUT INFO for  mfg_id: " + std::to_string(mfg) + "  product_id: " + std::to_string(product) +
                " revision_id: " + std::to_string(revision);
    for (size_t i = 0; i < luts.size(); ++i)
        debugText += "\n pa_state:  " + std::to_string(paStates[i]) + " lut index:  " + std::to_string(luts[i]);
    bool all = true;
    for (uint16_t lut : luts)
        all = all && HasMeasRgiList(kind, chip, lut);
    return all;
}

void RficMeasReductionData::Clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_data.clear();
}

bool RficMeasReductionData::HasMeasRgiList(MeasReductionKind kind, const RficChipKey& chip, uint16_t lut) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const RficLutRecord* r = Find(kind, chip, lut);
    return r != nullptr && !r->MeasRGIList.empty();
}

bool RficMeasReductionData::GetCharPwrTable(MeasReductionKind kind, const RficChipKey& chip, uint16_t lut,
                                            RgiPowerMap& out) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const RficLutRecord* r = Find(kind, chip, lut);
    return r != nullptr && detail_MeasReductionData::CopyIfFilled(r->CharPwrTable, out);
}

bool RficMeasReductionData::GetMeasRgiList(MeasReductionKind kind, const RficChipKey& chip, uint16_t lut,
                                           std::vector<uint8_t>& out) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const RficLutRecord* r = Find(kind, chip, lut);
    return r != nullptr && detail_MeasReductionData::CopyIfFilled(r->MeasRGIList, out);
}

bool RficMeasReductionData::GetFullRgiList(MeasReductionKind kind, const RficChipKey& chip, uint16_t lut,
                                           std::vector<uint8_t>& out) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const RficLutRecord* r = Find(kind, chip, lut);
    return r != nullptr && detail_MeasReductionData::CopyIfFilled(r->FullRgiList, out);
}

bool RficMeasReductionData::GetMeasuredPowers(MeasReductionKind kind, const RficChipKey& chip, uint16_t lut,
                                              RgiPowerMap& out) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const RficLutRecord* r = Find(kind, chip, lut);
    return r != nullptr && detail_MeasReductionData::CopyIfFilled(r->MeasuredPowers, out);
}

bool RficMeasReductionData::GetStoredRecords(MeasReductionKind kind, const RficChipKey& chip, uint16_t lut,
                                             std::vector<ESCSweepRecord>& out) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const RficLutRecord* r = Find(kind, chip, lut);
    return r != nullptr && detail_MeasReductionData::CopyIfFilled(r->Stored.records, out);
}

bool RficMeasReductionData::GetStoredTeSegments(MeasReductionKind kind, const RficChipKey& chip, uint16_t lut,
                                                std::vector<ESCSegmentTiming>& out) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const RficLutRecord* r = Find(kind, chip, lut);
    return r != nullptr && detail_MeasReductionData::CopyIfFilled(r->Stored.segments, out);
}

bool RficMeasReductionData::FindRgiRange(MeasReductionKind kind, const RficChipKey& chip, uint16_t lut,
                                         uint8_t rgi, RgiRange& out) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const RficLutRecord* r = Find(kind, chip, lut);
    if (r == nullptr)
        return false;
    for (const RgiRange& range : r->RgiRanges)
        if (range.lowest <= rgi && rgi <= range.highest) {
            out = range;
            return true;
        }
    return false;
}

void RficMeasReductionData::SetFullRgiList(MeasReductionKind kind, const RficChipKey& chip, uint16_t lut,
                                           const std::vector<uint8_t>& rgis)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_data[Key(chip, lut, detail_MeasReductionData::K(kind))].FullRgiList = rgis;
}

void RficMeasReductionData::SetStoredRecords(MeasReductionKind kind, const RficChipKey& chip, uint16_t lut,
                                             const std::vector<ESCSweepRecord>& records)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_data[Key(chip, lut, detail_MeasReductionData::K(kind))].Stored.records = records;
}

void RficMeasReductionData::SetStoredTeSegments(MeasReductionKind kind, const RficChipKey& chip, uint16_t lut,
                                                const std::vector<ESCSegmentTiming>& segments)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_data[Key(chip, lut, detail_MeasReductionData::K(kind))].Stored.segments = segments;
}

void RficMeasReductionData::SetMeasuredPower(MeasReductionKind kind, const RficChipKey& chip, uint16_t lut,
                                             uint8_t rgi, double dbm)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_data[Key(chip, lut, detail_MeasReductionData::K(kind))].MeasuredPowers[rgi] = dbm;
}
