#include "phonelib/caldata/GsmTxDaCal.h"

#include <cstring>
#include <string>

#include "phonelib/caldata/TRUX_CalDataManager.h"
#include "phonelib/caldata/TRUX_NamedVector.h"
#include "phonelib/common/CTRUX_Exception.h"
#include "phonelib/diag/DataLogFileHandler.h"

namespace detail_GsmTxDaCal {

struct MeasurementTypes {
    int gsmRgi, gsmPower, edgeRgi, edgePower, channelList;
};

constexpr MeasurementTypes kTypesByMapping[3] = {
    {157, 154, 163, 160, 132},
    {158, 155, 164, 161, 135},
    {159, 156, 165, 162, 138},
};

const char* GsmModeName(uint16_t mode)
{
    switch (mode) {
    case 10:
        return "NV_MODE_GSM_EGSM";
    case 11:
        return "NV_MODE_GSM_DCS";
    case 12:
        return "NV_MODE_GSM_1900";
    case 18:
        return "NV_MODE_GSM_850";
    default:
        return "Unknown NV Mode ID";
    }
}

// Takes the tables of one channel from points[at..count): at most 8, each
// of consecutive points with the same channel and PA range, at most 32.
uint16_t TakeTables(TRUX_CalDataManager& owner, uint16_t nvMode, const GsmTxDaPoint* points, uint32_t count,
                    uint32_t& at, uint16_t channel, GsmTxDaTable* tables, int rgiType, int powerType,
                    const char* rgiLabel, const char* powerLabel, bool cacheFlag, bool storeNV)
{
    uint16_t tableCount = 0;
    while (tableCount < 8 && at < count && points[at].channel == channel) {
        GsmTxDaTable& table = tables[tableCount];
        const uint16_t paRange = points[at].paRange;
        TRUX_NamedIntVector rgis{"IntVector", {}};
        TRUX_NamedIntVector powers{"IntVector", {}};
        size_t n = 0;
        while (n < 32 && at < count && points[at].channel == channel && points[at].paRange == paRange) {
            const auto rgi = static_cast<uint8_t>(points[at].rgi);
            const auto power = static_cast<int16_t>(static_cast<int32_t>(points[at].power * 100.0));
            table.rgi[n] = rgi;
            table.power[n] = power;
            rgis.values.push_back(rgi);
            powers.values.push_back(power);
            ++n;
            ++at;
        }
        for (; n < 32; ++n) {
            table.rgi[n] = 255;
            table.power[n] = 0;
            rgis.values.push_back(255);
            powers.values.push_back(0);
        }
        table.paRange = paRange;
        if (storeNV) {
            rgis.name = rgiLabel;
            powers.name = powerLabel;
            owner.SetElementValues(rgis, nvMode, rgiType, paRange, cacheFlag, cacheFlag, table.rgiNvResult);
            owner.SetElementValues(powers, nvMode, powerType, paRange, cacheFlag, cacheFlag, table.powerNvResult);
        }
        ++tableCount;
    }
    return tableCount;
}

} // namespace detail_GsmTxDaCal

GsmTxDaResults* TRUX_GsmTxNvGenerator::DEVUD_GSM_Tx_DA_Cal_Results_v2(uint16_t nvMode, uint32_t gsmCount,
                                                                     const GsmTxDaPoint* gsmPoints,
                                                                     uint32_t edgeCount,
                                                                     const GsmTxDaPoint* edgePoints,
                                                                     GsmTxDaResults* results, bool cacheFlag,
                                                                     bool storeNV)
{
    using namespace detail_GsmTxDaCal;
    m_owner.LogCalText(LOG_FN, std::string("NV Mode ID: ") + GsmModeName(nvMode));
    if (results == nullptr)
        return nullptr;
    std::memset(results->channels, 0, sizeof(results->channels));
    if (gsmPoints == nullptr)
        gsmCount = 0;
    if (edgePoints == nullptr)
        edgeCount = 0;
    const MeasurementTypes* types = nullptr;
    TRUX_NamedIntVector channels{"IntVector", {}};
    uint32_t gsmAt = 0;
    uint32_t edgeAt = 0;
    uint16_t blocks = 0;
    while (gsmAt < gsmCount && edgeAt < edgeCount && blocks < 3) {
        GsmTxDaChannelBlock& block = results->channels[blocks];
        const uint16_t channel = gsmPoints[gsmAt].channel;
        const int32_t mapping = gsmPoints[gsmAt].nvMapping;
        if (mapping >= 1 && mapping <= 3)
            types = &kTypesByMapping[mapping - 1];
        // Without a known mapping yet nothing can be stored for the channel.
        const bool store = storeNV && types != nullptr;
        const MeasurementTypes none{0, 0, 0, 0, 0};
        const MeasurementTypes& t = types != nullptr ? *types : none;
        block.gsmTableCount = TakeTables(m_owner, nvMode, gsmPoints, gsmCount, gsmAt, channel, block.gsmTables,
                                         t.gsmRgi, t.gsmPower, "GSM RGI", "GSM PMeas", cacheFlag, store);
        block.edgeTableCount = TakeTables(m_owner, nvMode, edgePoints, edgeCount, edgeAt, channel, block.edgeTables,
                                          t.edgeRgi, t.edgePower, "EDGE RGI", "EDGE PMeas", cacheFlag, store);
        block.channel = channel;
        channels.values.push_back(channel);
        if (store) {
            channels.name = "Channel";
            m_owner.SetElementValues(channels, nvMode, t.channelList, 0, false, cacheFlag, block.channelNvResult);
        }
        ++blocks;
    }
    results->channelCount = blocks;
    results->done = 1;
    return results;
}

bool GSM_AMAM_Monotonicity_Check(const uint8_t* channelBlock, int32_t band, uint32_t channelIndex,
                                 bool throwOnFailure)
{
    uint16_t points[128];
    std::memcpy(points, channelBlock, 128);
    std::memcpy(points + 64, channelBlock + kGsmAmAmSecondHalfOffset, 128);
    for (int i = 1; i < 128; ++i) {
        if (points[i] >= points[i - 1])
            continue;
        if (throwOnFailure)
            throw CTRUX_Exception(
                "",
                "TRUX_CalDataManager::GSM_AMAM_Monotonicity_Check() - AMAM curve not monotonically increasing for -\n"
                "band: " + std::to_string(band) + "\nchannel index: " + std::to_string(channelIndex) +
                    "\nData Excerpt:\nDacIdx: " + std::to_string(i - 1) + "   AMAM: " + std::to_string(points[i - 1]) +
                    "\nDacIdx: " + std::to_string(i) + "   AMAM: " + std::to_string(points[i]) +
                    "\nTypically, this indicates that the predistortion waveform is lacking in dynamic range.\n",
                "", -1);
        return false;
    }
    return true;
}
