// GSM Tx DA calibration NV: RGI and power lists per gain state and
// calibration frequency (with the saturation hold of gain state 0), the
// per-chain Tx calibration payload of typed records, the PCL records and the
// linear envelope DC value.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "phonelib/caldata/GsmTxDaRecords.h"
#include "phonelib/caldata/TRUX_CalDataManager.h"
#include "phonelib/caldata/TxLinRecords.h"
#include "phonelib/ftm/TRUX_CalDataManager_Exception.h"

namespace detail_GsmTxDaNV {

using txlin_record::Get;
using txlin_record::Put;

struct FrequencyTypes {
    int gsmRgi, gsmPower, edgeRgi, edgePower, channel;
};

constexpr FrequencyTypes kFrequencies[3] = {
    {157, 154, 163, 160, 132}, {158, 155, 164, 161, 135}, {159, 156, 165, 162, 138}};

struct Counts {
    size_t channels, entries, points;
};

// The counts of a measurement record, refused when past its arrays.
Counts CountsOf(const GsmTxDaLayout& layout, const uint8_t* input)
{
    if (input == nullptr)
        throw new TRUX_CalDataManager_Exception("TRUX_CalDataManager: GSM Tx DA record is missing");
    const int32_t c = Get<int32_t>(input, layout.channelCount);
    const int32_t e = Get<int32_t>(input, layout.entryCount);
    const uint16_t k = Get<uint16_t>(input, layout.pointCount);
    if (c < 0 || c > 3 || e < 0 || e > 8 || k > layout.points)
        throw new TRUX_CalDataManager_Exception(
            "TRUX_CalDataManager: GSM Tx DA record with %d channels, %d gain states and %u points is outside its "
            "arrays",
            c, e, static_cast<unsigned>(k));
    return {static_cast<size_t>(c), static_cast<size_t>(e), k};
}

// Chain byte to the per-chain item's measurement type; 0 for none.
int ChainType(uint8_t chain)
{
    return chain == 0 ? 193 : chain == 2 ? 194 : chain == 4 ? 195 : 0;
}

} // namespace detail_GsmTxDaNV

void TRUX_CalDataManager::GsmTxDaResults(const GsmTxDaLayout& L, int nvModeId, const uint8_t* input, uint8_t* result,
                                         bool write, bool stage)
{
    using txlin_record::Get;
    using txlin_record::Put;
    const detail_GsmTxDaNV::Counts n = detail_GsmTxDaNV::CountsOf(L, input);
    if (result == nullptr)
        throw new TRUX_CalDataManager_Exception("TRUX_CalDataManager::GSM_Tx_DA_Cal_Results: result record is missing");
    SetTableNVMode(nvModeId);
    std::memset(result, 0, L.resultSize);
    TRUX_NamedIntVector gsmRgi{"GSM RGI", {}};
    TRUX_NamedIntVector gsmPower{"GSM PMeas", {}};
    TRUX_NamedIntVector edgeRgi{"EDGE RGI", {}};
    TRUX_NamedIntVector edgePower{"EDGE PMeas", {}};
    TRUX_NamedIntVector channel{"Channel", {}};
    detail_GsmTxDaNV::FrequencyTypes types = detail_GsmTxDaNV::kFrequencies[0];
    const double margin = Get<double>(input, L.margin);
    for (size_t c = 0; c < n.channels; ++c) {
        const int32_t frequency = Get<int32_t>(input, gsm_tx_da::kFrequency + 4 * c);
        if (frequency >= 1 && frequency <= 3)
            types = detail_GsmTxDaNV::kFrequencies[frequency - 1];
        channel.values.clear();
        uint8_t* block = result + c * L.channelBlock;
        for (size_t e = 0; e < n.entries; ++e) {
            gsmRgi.values.clear();
            gsmPower.values.clear();
            edgeRgi.values.clear();
            edgePower.values.clear();
            const int gainState = Get<uint16_t>(input, L.gainStates + 2 * e);
            const size_t base = (c * 8 + e) * L.points;
            // Gain state 0: from the first point within the margin below the
            // highest power on, every point holds that point's power.
            auto limits = [&](size_t powers) {
                if (gainState != 0 || n.points == 0)
                    return std::pair<long long, long long>{999999, 999999};
                double highest = -999999.0;
                for (size_t k = 0; k < n.points; ++k)
                    highest = std::max(highest, Get<double>(input, powers + 8 * (base + k)));
                return std::pair<long long, long long>{static_cast<long long>(highest * 100.0),
                                                       static_cast<long long>((highest - margin) * 100.0)};
            };
            const auto [gsmTop, gsmFloor] = limits(L.gsmPower);
            const auto [edgeTop, edgeFloor] = limits(L.edgePower);
            bool gsmHeld = false;
            bool edgeHeld = false;
            long long gsmHold = 0;
            long long edgeHold = 0;
            uint8_t* edgeBlock = block + L.edgeBase + e * L.entryBlock;
            uint8_t* gsmBlock = block + L.gsmBase + e * L.entryBlock;
            auto take = [](long long p, long long top, long long floor, bool& held, long long& hold) {
                if (!held && floor < p && p < top) {
                    held = true;
                    hold = p;
                }
                return held ? hold : p;
            };
            for (size_t k = 0; k < n.points; ++k) {
                const long long gp = take(static_cast<long long>(Get<double>(input, L.gsmPower + 8 * (base + k)) * 100.0),
                                          gsmTop, gsmFloor, gsmHeld, gsmHold);
                const long long ep = take(static_cast<long long>(Get<double>(input, L.edgePower + 8 * (base + k)) * 100.0),
                                          edgeTop, edgeFloor, edgeHeld, edgeHold);
                const uint16_t gr = Get<uint16_t>(input, L.gsmRgi + 2 * (base + k));
                const uint16_t er = Get<uint16_t>(input, L.edgeRgi + 2 * (base + k));
                gsmRgi.values.push_back(gr);
                gsmPower.values.push_back(gp);
                edgeRgi.values.push_back(er);
                edgePower.values.push_back(ep);
                gsmBlock[k] = static_cast<uint8_t>(gr);
                edgeBlock[k] = static_cast<uint8_t>(er);
                Put<int16_t>(gsmBlock, L.power + 2 * k, static_cast<int16_t>(gp));
                Put<int16_t>(edgeBlock, L.power + 2 * k, static_cast<int16_t>(ep));
            }
            for (size_t k = n.points; k < L.points; ++k) {
                gsmRgi.values.push_back(255);
                gsmPower.values.push_back(0);
                edgeRgi.values.push_back(255);
                edgePower.values.push_back(0);
                edgeBlock[k] = 255;
            }
            if (stage) {
                SetElementIntVector(gsmRgi, nvModeId, types.gsmRgi, gainState, true, write, gsmBlock + L.rgiRecord);
                SetElementIntVector(gsmPower, nvModeId, types.gsmPower, gainState, true, write,
                                    gsmBlock + L.powerRecord);
                SetElementIntVector(edgeRgi, nvModeId, types.edgeRgi, gainState, true, write,
                                    edgeBlock + L.rgiRecord);
                SetElementIntVector(edgePower, nvModeId, types.edgePower, gainState, true, write,
                                    edgeBlock + L.powerRecord);
            }
        }
        const uint16_t arfcn = Get<uint16_t>(input, gsm_tx_da::kArfcn + 2 * c);
        channel.values.push_back(arfcn);
        Put<uint16_t>(block, L.arfcn, arfcn);
        if (stage)
            SetElementIntVector(channel, nvModeId, types.channel, 0, true, write, block + L.channelRecord);
    }
    Put<int32_t>(result, L.done, 1);
}

void TRUX_CalDataManager::GsmTxDaPayload(const GsmTxDaLayout& L, int nvModeId, const uint8_t* input,
                                         const uint8_t* daResults, uint8_t* buffer, bool write,
                                         const uint8_t* predist, int n, int secondValue)
{
    using txlin_record::Get;
    using txlin_record::Put;
    const detail_GsmTxDaNV::Counts counts = detail_GsmTxDaNV::CountsOf(L, input);
    if (daResults == nullptr || buffer == nullptr)
        throw new TRUX_CalDataManager_Exception("TRUX_CalDataManager::GSM_Tx_DA_NV: buffer is missing");
    if (n < 0 || n > 3)
        throw new TRUX_CalDataManager_Exception("TRUX_CalDataManager::GSM_Tx_DA_Predist_NV: %d predistortion channels",
                                                n);
    const bool tables = predist != nullptr && n > 0;
    std::vector<uint8_t> payload;
    auto u8 = [&](uint32_t v) { payload.push_back(static_cast<uint8_t>(v)); };
    auto u16 = [&](uint32_t v) {
        u8(v & 0xFF);
        u8((v >> 8) & 0xFF);
    };
    u8(static_cast<uint32_t>(counts.channels));
    for (size_t c = 0; c < 3; ++c)
        u16(Get<uint16_t>(input, gsm_tx_da::kArfcn + 2 * c));
    u16(predist != nullptr ? Get<uint16_t>(predist, gsm_tx_da::kPredistV) : 0x7FFF);
    u8(predist != nullptr ? static_cast<uint32_t>(secondValue) : 255);
    u16(0);
    const size_t p = tables ? 2 : 0;
    u16(static_cast<uint32_t>((2 * counts.entries + (2 * counts.entries + p) * counts.channels) % 256));
    const size_t entries = std::min<size_t>(counts.entries, 8);
    for (size_t e = 0; e < entries; ++e)
        for (int modulation = 0; modulation < 2; ++modulation) {
            // GSM lists sit in the entry blocks after the eight EDGE ones.
            const uint8_t* block = daResults + (modulation == 0 ? L.gsmBase : L.edgeBase) + e * L.entryBlock;
            u16(static_cast<uint32_t>(L.rgiType));
            u8(static_cast<uint32_t>(modulation));
            u8(Get<uint16_t>(input, L.gainStates + 2 * e));
            u8(static_cast<uint32_t>(counts.points));
            for (size_t k = 0; k < L.points; ++k)
                u8(k < counts.points ? block[k] : 0);
        }
    for (size_t c = 0; c < counts.channels; ++c)
        for (size_t e = 0; e < counts.entries; ++e)
            for (int modulation = 0; modulation < 2; ++modulation) {
                const uint8_t* block =
                    daResults + c * L.channelBlock + (modulation == 0 ? L.gsmBase : L.edgeBase) + e * L.entryBlock;
                u16(static_cast<uint32_t>(L.powerType));
                u8(static_cast<uint32_t>(modulation));
                u8(static_cast<uint32_t>(c));
                u8(Get<uint16_t>(input, L.gainStates + 2 * e));
                for (size_t k = 0; k < L.points; ++k)
                    u16(k < counts.points ? Get<uint16_t>(block, L.power + 2 * k) : 0);
            }
    if (tables)
        for (size_t c = 0; c < counts.channels; ++c)
            for (int table = 0; table < 2; ++table) {
                // AM-AM: segments 1 and 2 of the channel; AM-PM: 3 and 4.
                u16(table == 0 ? 108 : 109);
                u8(static_cast<uint32_t>(table));
                u8(static_cast<uint32_t>(c));
                for (size_t segment = 0; segment < 2; ++segment) {
                    const uint8_t* values =
                        predist + c * gsm_tx_da::kPredistChannel + (2 * table + segment) * gsm_tx_da::kPredistBlock;
                    for (size_t k = 0; k < 64; ++k)
                        u16(Get<uint16_t>(values, 2 * k));
                }
            }
    std::memcpy(buffer, payload.data(), payload.size());
    if (predist != nullptr) {
        std::memcpy(buffer + L.bufferWord, predist + gsm_tx_da::kPredistWord, 4);
        for (size_t list = 0; list < 3; ++list)
            std::memcpy(buffer + L.indexArrays + 12 * list, predist + gsm_tx_da::kPredistIndexLists + 12 * list,
                        4 * static_cast<size_t>(n));
    }
    const int type = detail_GsmTxDaNV::ChainType(input[gsm_tx_da::kChainByte]);
    if (type != 0)
        SetElementPayload(buffer, payload.size(), nvModeId, type, 0, true, write, buffer + L.bufferRecord);
}

void TRUX_CalDataManager::GSM_Tx_DA_Cal_Results(int nvModeId, const uint8_t* input, uint8_t* result, bool write,
                                                bool stage)
{
    GsmTxDaResults(gsm_tx_da::kPlain, nvModeId, input, result, write, stage);
}

void TRUX_CalDataManager::GSM_Tx_DA_Cal_Results_ExtendedRGI(int nvModeId, const uint8_t* input, uint8_t* result,
                                                            bool write, bool stage)
{
    GsmTxDaResults(gsm_tx_da::kExtended, nvModeId, input, result, write, stage);
}

void TRUX_CalDataManager::GSM_Tx_DA_NV(int nvModeId, const uint8_t* input, const uint8_t* daResults,
                                       uint8_t* buffer, bool write)
{
    GsmTxDaPayload(gsm_tx_da::kPlain, nvModeId, input, daResults, buffer, write);
}

void TRUX_CalDataManager::GSM_Tx_DA_NV_ExtendedRGI(int nvModeId, const uint8_t* input, const uint8_t* daResults,
                                                   uint8_t* buffer, bool write)
{
    GsmTxDaPayload(gsm_tx_da::kExtended, nvModeId, input, daResults, buffer, write);
}

void TRUX_CalDataManager::GSM_Tx_DA_Predist_NV(int nvModeId, const uint8_t* input, const uint8_t* daResults,
                                               const uint8_t* predist, int n, int secondValue, uint8_t* buffer,
                                               bool write)
{
    if (predist == nullptr)
        throw new TRUX_CalDataManager_Exception("TRUX_CalDataManager::GSM_Tx_DA_Predist_NV: results are missing");
    GsmTxDaPayload(gsm_tx_da::kPlain, nvModeId, input, daResults, buffer, write, predist, n, secondValue);
}

void TRUX_CalDataManager::GSM_Tx_DA_Predist_NV_ExtendedRGI(int nvModeId, const uint8_t* input,
                                                           const uint8_t* daResults, const uint8_t* predist, int n,
                                                           int secondValue, uint8_t* buffer, bool write)
{
    if (predist == nullptr)
        throw new TRUX_CalDataManager_Exception("TRUX_CalDataManager::GSM_Tx_DA_Predist_NV: results are missing");
    GsmTxDaPayload(gsm_tx_da::kExtended, nvModeId, input, daResults, buffer, write, predist, n, secondValue);
}

void TRUX_CalDataManager::GSM_Tx_DA_PCL_NV(int nvModeId, const uint8_t* pclRecord, uint8_t* buffer, int staticSize,
                                           bool write)
{
    using txlin_record::Get;
    using txlin_record::Put;
    if (pclRecord == nullptr || buffer == nullptr)
        throw new TRUX_CalDataManager_Exception("TRUX_CalDataManager::GSM_Tx_DA_PCL_NV: record is missing");
    const int32_t channels = Get<int32_t>(pclRecord, 1);
    const int32_t pcls = Get<int32_t>(pclRecord, 971);
    // The records must stay ahead of the Cal NV item record at 22770.
    if (channels < 0 || channels > 3 || pcls < 0 || pcls > 16 || staticSize < 0 ||
        static_cast<size_t>(staticSize) + 14 + 72u * static_cast<size_t>(channels) > gsm_tx_da::kPlain.bufferRecord)
        throw new TRUX_CalDataManager_Exception(
            "TRUX_CalDataManager::GSM_Tx_DA_PCL_NV: %d channels, %d PCLs or static size %d are outside the record",
            channels, pcls, staticSize);
    Put<uint16_t>(buffer, 12, static_cast<uint16_t>(Get<uint16_t>(buffer, 12) + 2 * channels));
    Put<uint16_t>(buffer, 7, 0x7FFF);
    buffer[9] = 255;
    if (staticSize == 0)
        throw new TRUX_CalDataManager_Exception("TRUX_CalDataManager::GSM_V4_Cal_Tx_Generate_NV: The size of the static "
                                            "NV, iOrgPayloadSize, cannot be 0 bytes. ");
    size_t at = static_cast<size_t>(staticSize) + 14;
    for (size_t c = 0; c < static_cast<size_t>(channels); ++c)
        for (int modulation = 0; modulation < 2; ++modulation) {
            const size_t powers = (modulation == 0 ? 11 : 395) + 8 * 16 * c;
            Put<uint16_t>(buffer, at, 110);
            buffer[at + 2] = static_cast<uint8_t>(modulation);
            buffer[at + 3] = static_cast<uint8_t>(c);
            for (size_t k = 0; k < 16; ++k)
                Put<int16_t>(buffer, at + 4 + 2 * k,
                             k < static_cast<size_t>(pcls)
                                 ? static_cast<int16_t>(Get<double>(pclRecord, powers + 8 * k) * 100.0)
                                 : int16_t{0});
            at += 36;
        }
    const int type = detail_GsmTxDaNV::ChainType(pclRecord[0]);
    if (type != 0)
        SetElementPayload(buffer, at, nvModeId, type, 0, true, write, buffer + gsm_tx_da::kPlain.bufferRecord);
}

void TRUX_CalDataManager::GSM_Tx_Linear_Env_DC_Cal_Results(int nvModeId, int value, uint8_t* record, bool write)
{
    SetTableNVMode(nvModeId);
    SetElementIntVector(TRUX_NamedIntVector{"IntVector", {value}}, nvModeId, 201, 0, true, write, record);
}
