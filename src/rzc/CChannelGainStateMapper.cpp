#include "rzc/CChannelGainStateMapper.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <set>
#include <string>

#include "base/CApplicationException.h"
#include "base/CDataSetCollection.h"
#include "base/IDataSet.h"
#include "base/ParamKey.h"
#include "keys/BandChannelKeys.h"
#include "phonelib/band/CBandHelper.h"

namespace detail_CChannelGainStateMapper {

[[noreturn]] void Raise(const char* message, const char* source, int32_t line)
{
    throw CApplicationException("GENERAL_EXCEPTION", message, source, line, std::string());
}

RefPtr<IDataSet> NewDataSet(int32_t firstId, const int32_t* secondId)
{
    RefPtr<IDataSet> ds = RefPtr<IDataSet>::MakeNew();
    ds->AddReferencedLogId(firstId);
    if (secondId != nullptr)
        ds->AddReferencedLogId(*secondId);
    return ds;
}

RefPtr<CDataSetCollection> NewCollection(const std::string& name)
{
    RefPtr<CDataSetCollection> c = RefPtr<CDataSetCollection>::MakeNew();
    c->SetName(name);
    return c;
}

} // namespace detail_CChannelGainStateMapper

uint16_t FBRxModePowerMapper::GetFBRxMode(size_t index) const
{
    if (index >= m_gains.size())
        detail_CChannelGainStateMapper::Raise("Invalid FBRx Mode Index passed ", "FBRxModePowerMapper::GetFBRxMode",
                                              1405);
    return std::next(m_gains.begin(), static_cast<std::ptrdiff_t>(index))->first;
}

double FBRxModePowerMapper::Gain(uint16_t mode) const
{
    auto it = m_gains.find(mode);
    return it == m_gains.end() ? 0.0 : it->second;
}

uint16_t GainStateFBRxModeMapper::GetGainState(size_t index) const
{
    if (index >= m_states.size())
        detail_CChannelGainStateMapper::Raise("Invalid Gain state Index being passed to obtain gain state ",
                                              "GainStateFBRxModeMapper::GetGainState", 1470);
    return std::next(m_states.begin(), static_cast<std::ptrdiff_t>(index))->first;
}

const FBRxModePowerMapper& GainStateFBRxModeMapper::operator[](uint16_t gainState) const
{
    auto it = m_states.find(gainState);
    if (it == m_states.end())
        detail_CChannelGainStateMapper::Raise("Invalid Gain state being passed as an argument ",
                                              "GainStateFBRxModeMapper::operator []", 1456);
    return it->second;
}

void CChannelGainStateMapper::SetOffset(uint32_t channel, uint16_t gainState, uint16_t mode, double gain)
{
    auto at = std::lower_bound(m_channels.begin(), m_channels.end(), channel);
    if (at == m_channels.end() || *at != channel)
        m_channels.insert(at, channel);
    m_table[channel].GetOrAdd(gainState).SetGain(mode, gain);
}

uint32_t CChannelGainStateMapper::GetChannel(size_t index) const
{
    if (index >= m_channels.size())
        detail_CChannelGainStateMapper::Raise("Invalid Channel index being passed. The Channel List might be empty",
                                              "CChannelGainStateMapper::GetChannel", 1512);
    return m_channels[index];
}

uint32_t CChannelGainStateMapper::GetReferenceChannel() const
{
    if (m_channels.empty())
        detail_CChannelGainStateMapper::Raise("Channel List is empty. Reference Channel can not be obtained",
                                              "CChannelGainStateMapper::GetReferenceChannel", 1498);
    return m_channels[m_channels.size() / 2];
}

const GainStateFBRxModeMapper& CChannelGainStateMapper::operator[](uint32_t channel) const
{
    auto it = m_table.find(channel);
    if (it == m_table.end())
        detail_CChannelGainStateMapper::Raise("Invalid Channel passed as an argument",
                                              "CChannelGainStateMapper::operator []", 1524);
    return it->second;
}

double CChannelGainStateMapper::GainAt(uint32_t channel, uint16_t gainState, uint16_t mode) const
{
    return (*this)[channel][gainState].Gain(mode);
}

void CChannelGainStateMapper::LogFBRxGainVsFreq(int32_t firstId, int32_t secondId, CDataSetCollectionList& sink)
{
    namespace D = detail_CChannelGainStateMapper;
    if (m_channels.empty())
        return;
    const uint32_t ref = GetReferenceChannel();
    RefPtr<CDataSetCollection> collection =
        D::NewCollection("MEASUREMENTS: FBRx Gain Versus Freq relative to Reference Channel: " + std::to_string(ref));
    std::map<uint16_t, std::vector<double>> fcomp;
    size_t lastModeCount = 0;
    for (uint32_t c : m_channels) {
        for (const auto& [g, modes] : (*this)[c].States()) {
            RefPtr<IDataSet> ds = D::NewDataSet(firstId, &secondId);
            ds->SetParameter<uint32_t>(BandChannelKeys::kChannel, c);
            ds->SetParameter<uint16_t>(ParamKey("FBRx Gain State"), g);
            const FBRxModePowerMapper& reference = (*this)[ref][g];
            double acc = 0.0;
            for (const auto& [m, gain] : modes.Gains()) {
                const double d = gain - reference.Gain(m);
                ds->SetResult<double>(ParamKey("FBRxMode:" + std::to_string(m)), d);
                acc = d - acc;
            }
            ds->SetResult<double>(ParamKey("FBRx_Fcomp_between_Modes"), acc);
            fcomp[g].push_back(acc);
            lastModeCount = modes.Count();
            collection->Add(ds);
        }
    }
    sink.Add(collection);
    if (m_optimalChannelLogging == 1 && m_channels.size() > 7)
        LogFBRxOptimalChannels(firstId, secondId, sink);
    if (lastModeCount == 2) {
        LogFBRxGainRatioBetweenModes(firstId, sink);
        LogFBRxFcompRange(firstId, secondId, fcomp, sink);
    }
}

void CChannelGainStateMapper::LogFBRxGainRatioBetweenModes(int32_t firstId, CDataSetCollectionList& sink) const
{
    namespace D = detail_CChannelGainStateMapper;
    RefPtr<CDataSetCollection> collection =
        D::NewCollection("Measurements: FBRx Gain Ratio between Modes at reference channel");
    for (const auto& [g, modes] : (*this)[GetReferenceChannel()].States()) {
        double acc = 0.0;
        for (const auto& entry : modes.Gains())
            acc = entry.second - acc;
        RefPtr<IDataSet> ds = D::NewDataSet(firstId, nullptr);
        ds->SetParameter<uint16_t>(ParamKey("FBRx Gain State"), g);
        ds->SetResult<double>(ParamKey("FBRxGainRatio"), acc);
        collection->Add(ds);
    }
    sink.Add(collection);
}

void CChannelGainStateMapper::LogFBRxFcompRange(int32_t firstId, int32_t secondId,
                                                std::map<uint16_t, std::vector<double>>& lists,
                                                CDataSetCollectionList& sink) const
{
    namespace D = detail_CChannelGainStateMapper;
    RefPtr<CDataSetCollection> collection = D::NewCollection("Measurements: FBRx Fcomp Range for each Gain State");
    for (auto& [g, values] : lists) {
        std::sort(values.begin(), values.end());
        RefPtr<IDataSet> ds = D::NewDataSet(firstId, &secondId);
        ds->SetParameter<uint16_t>(ParamKey("FBRx Gain State"), g);
        double range = 0.0;
        if (!values.empty()) {
            ds->SetResult<double>(ParamKey("FBRxFcompMax"), values.back());
            ds->SetResult<double>(ParamKey("FBRxFcompMin"), values.front());
            range = values.back() - values.front();
        }
        ds->SetResult<double>(ParamKey("FBRxFcompRange"), range);
        collection->Add(ds);
    }
    lists.clear();
    sink.Add(collection);
}

void CChannelGainStateMapper::SelectPosition(size_t position, uint16_t gainState, uint16_t mode)
{
    const uint32_t channel = m_channels[position];
    auto at = std::lower_bound(m_selectedChannels.begin(), m_selectedChannels.end(), channel);
    if (at != m_selectedChannels.end() && *at == channel)
        return;
    m_fitPoints.insert(m_fitPoints.begin() + (at - m_selectedChannels.begin()),
                       {channel, GainAt(channel, gainState, mode)});
    m_selectedChannels.insert(at, channel);
}

void CChannelGainStateMapper::SearchWindow(size_t s, size_t e, uint16_t gainState, uint16_t mode)
{
    SelectPosition(s, gainState, mode);
    SelectPosition(e, gainState, mode);
    if (e <= s + 1)
        return;
    const double fs = CBandHelper::CalculateULFrequency(m_band, static_cast<int>(m_channels[s]), false);
    const double fe = CBandHelper::CalculateULFrequency(m_band, static_cast<int>(m_channels[e]), false);
    const double lo = std::min(fs, fe), hi = std::max(fs, fe);
    const double gs = GainAt(m_channels[s], gainState, mode);
    const double ge = GainAt(m_channels[e], gainState, mode);
    const double span = static_cast<double>(static_cast<int64_t>(m_channels[e]) - static_cast<int64_t>(m_channels[s]));
    bool split = false;
    for (size_t i = s + 1; i < e && !split; ++i) {
        const double f = CBandHelper::CalculateULFrequency(m_band, static_cast<int>(m_channels[i]), false);
        if (f < lo || f > hi)
            continue;
        const double offset =
            static_cast<double>(static_cast<int64_t>(m_channels[i]) - static_cast<int64_t>(m_channels[s]));
        const double line = gs + (ge - gs) * offset / span;
        split = std::fabs(GainAt(m_channels[i], gainState, mode) - line) >= m_optimalChannelThreshold;
    }
    if (split) {
        const size_t middle = (s + e) / 2;
        SearchWindow(s, middle, gainState, mode);
        SearchWindow(middle, e, gainState, mode);
    }
}

void CChannelGainStateMapper::LogFBRxOptimalChannels(int32_t firstId, int32_t secondId, CDataSetCollectionList& sink)
{
    namespace D = detail_CChannelGainStateMapper;
    const size_t n = m_channels.size();
    RefPtr<CDataSetCollection> links = D::NewCollection(std::string());
    for (const auto& [g, modes] : (*this)[GetReferenceChannel()].States()) {
        for (const auto& entry : modes.Gains()) {
            const uint16_t m = entry.first;
            m_fitPoints.clear();
            m_selectedChannels.clear();
            SearchWindow(0, n / 2, g, m);
            SearchWindow(n / 2, n - 1, g, m);
            LogFBRxOptimalChannelCount(g, m, firstId, sink);
            links->Add(D::NewDataSet(firstId, &secondId));
        }
    }
    sink.Add(links);
}

void CChannelGainStateMapper::LogFBRxOptimalChannelCount(uint16_t gainState, uint16_t mode, int32_t firstId,
                                                         CDataSetCollectionList& sink)
{
    namespace D = detail_CChannelGainStateMapper;
    RefPtr<CDataSetCollection> collection = D::NewCollection("Measurements: FBRx Number of Optimal Channels");
    RefPtr<IDataSet> ds = D::NewDataSet(firstId, nullptr);
    ds->SetParameter<uint16_t>(ParamKey("FBRX mode"), mode);
    ds->SetParameter<uint16_t>(ParamKey("Gain State"), gainState);
    ds->SetResult<uint16_t>(ParamKey("Optimal Number"), static_cast<uint16_t>(m_selectedChannels.size()));
    ds->SetResult<std::vector<uint32_t>>(BandChannelKeys::kChannel, m_selectedChannels);
    ds->SetParameter<double>(ParamKey("Threshold value"), m_optimalChannelThreshold);
    collection->Add(ds);
    sink.Add(collection);
    m_fitPoints.clear();
    m_selectedChannels.clear();
}

void CChannelGainStateMapper::LogFBRxPowerToGainOffsetsDelta(int32_t firstId, int32_t secondId,
                                                             CDataSetCollectionList& sink) const
{
    namespace D = detail_CChannelGainStateMapper;
    constexpr uint16_t k10MHzMode = 3;
    if (m_channels.empty())
        return;
    std::map<uint16_t, std::map<uint16_t, std::vector<double>>> deltas;  // mode -> gain state -> values
    for (uint32_t c : m_channels)
        for (const auto& [g, modes] : (*this)[c].States()) {
            if (!modes.Has(k10MHzMode))
                continue;
            for (const auto& [m, gain] : modes.Gains())
                if (m != k10MHzMode)
                    deltas[m][g].push_back(modes.Gain(k10MHzMode) - gain);
        }
    RefPtr<CDataSetCollection> collection =
        D::NewCollection("MEASUREMENTS: FBRx Power to Gain Offsets Delta Relative to 10Mhz");
    for (const auto& [m, states] : deltas)
        for (const auto& [g, values] : states) {
            RefPtr<IDataSet> ds = D::NewDataSet(firstId, &secondId);
            ds->SetParameter<uint16_t>(ParamKey("FBRX Mode"), m);
            ds->SetParameter<uint16_t>(ParamKey("FBRX GainState"), g);
            ds->SetResult<double>(ParamKey("Gain Relative To 10MHz"),
                                  std::accumulate(values.begin(), values.end(), 0.0) /
                                      static_cast<double>(values.size()));
            collection->Add(ds);
        }
    sink.Add(collection);
}
