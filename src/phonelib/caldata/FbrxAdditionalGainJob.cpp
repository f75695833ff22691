#include "phonelib/caldata/FbrxAdditionalGainJob.h"

#include <cmath>
#include <iterator>
#include <utility>
#include <cstring>

#include "phonelib/caldata/TxLinRecords.h"
#include "phonelib/ftm/TRUX_CalDataManager_Exception.h"

namespace detail_FbrxAdditionalGainJob {

constexpr size_t kRecordSize = 58158;
constexpr size_t kActiveTx = 22;
constexpr size_t kChannel = 34;
constexpr size_t kActions = 792;
constexpr size_t kGainStates = 799;
constexpr size_t kTxPower = 944;
constexpr size_t kMode = 1465;
constexpr size_t kGain = 1467;
constexpr size_t kValid = 58144;

uint16_t Mode(const EscRecordBytes& r)
{
    return r[kMode];
}
uint16_t Channel(const EscRecordBytes& r)
{
    return txlin_record::Get<uint16_t>(r.data(), kChannel);
}
uint16_t GainState(const EscRecordBytes& r)
{
    return r[kGainStates + 19u * r[kActiveTx]];
}
double Power(const EscRecordBytes& r)
{
    return txlin_record::Get<double>(r.data(), kTxPower);
}
uint16_t Gain(const EscRecordBytes& r)
{
    return txlin_record::Get<uint16_t>(r.data(), kGain);
}

} // namespace detail_FbrxAdditionalGainJob

void FBRxGainRecordGenerator::Run(std::vector<EscRecordBytes>& output, const std::vector<EscRecordBytes>& group)
{
    GroupRecords(group);
    if (!CanGenerate()) {
        output = group;
        return;
    }
    GenerateRecords(output);
}

void FBRxGainRecordGenerator::GroupRecords(const std::vector<EscRecordBytes>& group)
{
    namespace d = detail_FbrxAdditionalGainJob;
    if (group.empty())
        throw new TRUX_CalDataManager_Exception("Input records are empty. Make sure we have valid records to process");
    for (const EscRecordBytes& r : group)
        m_records[d::Mode(r)][d::Channel(r)][d::GainState(r)] = r;
}

bool FBRxGainRecordGenerator::CanGenerate() const
{
    const bool hasReference = m_records.count(m_params.referenceMode) != 0;
    if (m_params.technique == 0)
        return hasReference && m_records.count(m_params.generateMode) != 0;
    if (m_params.technique == 1)
        return hasReference;
    throw new TRUX_CalDataManager_Exception("Invalid Technique used to generate FBRx Gain Records");
}

const EscRecordBytes& FBRxGainRecordGenerator::Find(uint16_t mode, uint16_t channel, uint16_t gainState) const
{
    const auto m = m_records.find(mode);
    if (m == m_records.end())
        throw new TRUX_CalDataManager_Exception("No channel Information is present.");
    const auto c = m->second.find(channel);
    if (c == m->second.end() || c->second.find(gainState) == c->second.end())
        throw new TRUX_CalDataManager_Exception("Requesting Data for GainState that is not available");
    return c->second.at(gainState);
}

double FBRxGainRecordGenerator::PowerDelta(uint16_t channel, uint16_t gainState) const
{
    namespace d = detail_FbrxAdditionalGainJob;
    const double reference = d::Power(Find(m_params.referenceMode, channel, gainState));
    return reference - d::Power(Find(m_params.generateMode, channel, gainState));
}

double FBRxGainRecordGenerator::GainRatio(uint16_t channel, uint16_t gainState) const
{
    namespace d = detail_FbrxAdditionalGainJob;
    const uint16_t reference = d::Gain(Find(m_params.referenceMode, channel, gainState));
    const uint16_t generated = d::Gain(Find(m_params.generateMode, channel, gainState));
    if (reference == 0)
        throw new TRUX_CalDataManager_Exception(
            "Denominator(gain value) for gain ratio computation is 0. Check Calibration procedure");
    return static_cast<double>(generated) / static_cast<double>(reference);
}

void FBRxGainRecordGenerator::GenerateRecords(std::vector<EscRecordBytes>& output) const
{
    namespace d = detail_FbrxAdditionalGainJob;
    using txlin_record::Put;
    uint16_t cref = 0;
    if (m_params.technique == 0) {
        const auto& channels = m_records.at(m_params.generateMode);
        auto it = channels.begin();
        std::advance(it, static_cast<long>(channels.size() / 2));
        cref = it->first;
    }
    for (const auto& [channel, states] : m_records.at(m_params.referenceMode))
        for (const auto& [state, reference] : states) {
            EscRecordBytes r = reference;
            r[d::kMode] = static_cast<uint8_t>(m_params.generateMode & 0xFF);
            double gain = d::Gain(reference);
            if (m_params.technique == 0) {
                Put<double>(r.data(), d::kTxPower, d::Power(reference) - PowerDelta(cref, state));
                gain *= GainRatio(cref, state);
            } else {
                gain *= std::pow(10.0, m_params.gainOffset / 20.0);
            }
            // Truncated toward zero, kept modulo 65536.
            const auto value = static_cast<long long>(std::trunc(gain));
            Put<uint16_t>(r.data(), d::kGain, static_cast<uint16_t>(static_cast<unsigned long long>(value) & 0xFFFF));
            output.push_back(reference);
            output.push_back(std::move(r));
        }
}

FbrxAdditionalGainJob::FbrxAdditionalGainJob(EscRecordArray* destination, const EscRecordArray* source,
                                             const FBRxGainRecordParams& params)
    : m_destination(destination), m_capacity(destination->count), m_source(source), m_params(params)
{
}

void FbrxAdditionalGainJob::Run()
{
    SplitSourceRecords();
    Generate();
    AppendToDestination();
}

void FbrxAdditionalGainJob::SplitSourceRecords()
{
    namespace d = detail_FbrxAdditionalGainJob;
    if (m_source->records == nullptr)
        throw new TRUX_CalDataManager_Exception(
            "NULL pointer received. Please check if the pointer to source Records is pointing to valid memory.");
    for (size_t i = 0; i < m_source->count; ++i) {
        const uint8_t* r = reinterpret_cast<const uint8_t*>(m_source->records) + i * d::kRecordSize;
        EscRecordBytes copy(r, r + d::kRecordSize);
        if (copy[d::kValid] == 1 && (copy[d::kActions] & 8) != 0)
            m_gainGroup.push_back(std::move(copy));
        else
            m_passThrough.push_back(std::move(copy));
    }
}

void FbrxAdditionalGainJob::Generate()
{
    FBRxGainRecordGenerator generator(m_params);
    generator.Run(m_output, m_gainGroup);
}

void FbrxAdditionalGainJob::AppendToDestination()
{
    namespace d = detail_FbrxAdditionalGainJob;
    m_destination->count = 0;
    for (const std::vector<EscRecordBytes>* list : {&m_output, &m_passThrough})
        for (const EscRecordBytes& r : *list) {
            if (m_destination->count >= m_capacity || m_destination->records == nullptr)
                throw new TRUX_CalDataManager_Exception("Destination Records buffer full.Please increase the size of "
                                                    "destination records to be twice as source/input records");
            std::memcpy(reinterpret_cast<uint8_t*>(m_destination->records) + m_destination->count * d::kRecordSize,
                        r.data(), d::kRecordSize);
            ++m_destination->count;
        }
}
