#include "sweep/AptBlockWriter.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "sweep/BuilderMessage.h"

namespace detail_AptBlockWriter {

template <typename T>
void PutLE(uint8_t* p, size_t offset, T value)
{
    std::memcpy(p + offset, &value, sizeof value);  // the station is little-endian like the block
}

} // namespace detail_AptBlockWriter

int16_t AptX10(double value)
{
    return AptScaled(value, 10.0);
}

int16_t AptScaled(double value, double factor)
{
    const double t = std::trunc(value * factor);
    if (std::isnan(t))
        return 0;
    if (t > std::numeric_limits<int16_t>::max())
        return std::numeric_limits<int16_t>::max();
    if (t < std::numeric_limits<int16_t>::min())
        return std::numeric_limits<int16_t>::min();
    return static_cast<int16_t>(t);
}

void AptBlockWriter::SetKind(uint8_t kind)
{
    if (kind == 2)
        detail_AptBlockWriter::PutLE<uint16_t>(m_block, AptBlock::kVersion, 2);
    else
        m_block[AptBlock::kVersion] = kind;
}

void AptBlockWriter::SetMeasurementAssist(bool on)
{
    m_block[AptBlock::kSecond] = on ? 1 : 0;
}

void AptBlockWriter::SetLinearizerDuration(int16_t us)
{
    detail_AptBlockWriter::PutLE<int16_t>(m_block, AptBlock::kLinDuration, us);
}

bool AptBlockWriter::AddLinearizerState(uint8_t paState, const std::vector<AptCharPoint>& points,
                                        const double* gainDeltaDb, const char* where, std::vector<std::string>& errors)
{
    using namespace AptBlock;
    using detail_AptBlockWriter::PutLE;
    const uint8_t states = m_block[kLinStateCount];
    if (states >= 8) {
        errors.push_back(BuilderMessage("More than 8 PA states for the APT linearizer block.", where));
        return false;
    }
    if (points.size() > 255) {
        errors.push_back(BuilderMessage("APT points of PA state ", int(paState), " (", points.size(),
                                        ") do not fit the 8-bit point count.", where));
        return false;
    }
    size_t used = 0;
    for (uint8_t k = 0; k < states; ++k)
        used += m_block[kLinPointCounts + k];
    if (points.size() > kMaxPoints - used) {
        errors.push_back(BuilderMessage("APT points of PA state ", int(paState), " (", points.size(), ") exceed the ",
                                        kMaxPoints, " point slots of the block (", used, " used).", where));
        return false;
    }
    for (size_t i = 0; i < points.size(); ++i) {
        const size_t slot = used + i;
        PutLE<int16_t>(m_block, kLinPower + 2 * slot, AptX10(points[i].targetPowerDbm));
        PutLE<uint16_t>(m_block, kLinBias + 2 * slot, uint16_t(points[i].bias));
        PutLE<uint16_t>(m_block, kLinIcq + 2 * slot, uint16_t(points[i].icq));
        if (gainDeltaDb != nullptr)
            PutLE<int16_t>(m_block, kLinGainDelta + 2 * slot, AptX10(*gainDeltaDb));
    }
    if (gainDeltaDb != nullptr)
        m_block[kLinGainDeltaFlag] = 1;
    m_block[kLinStates + states] = paState;
    m_block[kLinPointCounts + states] = uint8_t(points.size());
    m_block[kLinStateCount] = uint8_t(states + 1);
    return true;
}

bool AptBlockWriter::AddFullBiasState(const AptFullBiasState& s, const char* where, std::vector<std::string>& errors)
{
    const uint8_t count = m_block[AptBlock::kFullStateCount];
    if (!SetFullBiasState(count, s, where, errors))
        return false;
    m_block[AptBlock::kFullStateCount] = uint8_t(count + 1);
    return true;
}

bool AptBlockWriter::SetFullBiasState(size_t index, const AptFullBiasState& s, const char* where,
                                      std::vector<std::string>& errors)
{
    using namespace AptBlock;
    using detail_AptBlockWriter::PutLE;
    if (index >= 8) {
        errors.push_back(BuilderMessage("More than 8 PA states for the full-bias linearizer block.", where));
        return false;
    }
    if (s.rgis.size() > 64) {
        errors.push_back(BuilderMessage("RGI list of PA state ", int(s.paState), " has ", s.rgis.size(),
                                        " entries; the block holds 64.", where));
        return false;
    }
    uint8_t* r = m_block + kFullStates + kFullState * index;
    r[Full::kPaState] = s.paState;
    PutLE<uint16_t>(r, Full::kBias, s.bias);
    PutLE<uint16_t>(r, Full::kIcq, s.icq);
    r[Full::kRgiCount] = uint8_t(s.rgis.size());
    for (size_t i = 0; i < s.rgis.size(); ++i)
        PutLE<uint16_t>(r, Full::kRgis + 2 * i, s.rgis[i]);
    r[Full::kPowerOption] = s.powerOption;
    if (s.powerOption == 1) {
        for (size_t i = 0; i < s.rgis.size(); ++i)
            PutLE<int16_t>(r, Full::kPowers + 2 * i, AptX10(s.startPowerDbm - double(i) * s.stepDb));
    } else if (s.powerOption == 3) {
        PutLE<int16_t>(r, Full::kPowers, AptX10(s.startPowerDbm));
    } else if (s.powerOption == 2) {
        PutLE<int16_t>(r, Full::kPaGain, AptX10(s.paGainDb));
    }
    if (s.limits) {
        r[Full::kLimitsFlag] = 1;
        PutLE<int16_t>(r, Full::kLimits, AptX10(s.maxPowerDbm));
        PutLE<int16_t>(r, Full::kLimits + 2, AptX10(s.minPowerDbm));
        PutLE<int16_t>(r, Full::kLimits + 4, AptX10(s.minDeltaDb));
    }
    return true;
}

void AptBlockWriter::InitAaptRegion(uint8_t kind, AptV8GroupList& groups)
{
    using namespace AptBlock;
    if (kind == 7)
        SetAptV7Defaults(m_block + kV7);
    else if (kind == 8)
        SetAptV8Defaults(m_block + kV8, groups);
    else if (kind == 9)
        SetAptV9Defaults(m_block + kV9);
}
