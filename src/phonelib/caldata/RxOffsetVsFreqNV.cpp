// Rx DVGA and LNA offset-versus-frequency NV: the offsets at the reference
// channel (or the middle of their range) and 16-entry tables relative to
// them, interpolated at the downlink frequencies of the NV channel list.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "phonelib/band/CBandHelper.h"
#include "phonelib/caldata/RxOffsetRecords.h"
#include "phonelib/caldata/TRUX_2DVECTOR.h"
#include "phonelib/caldata/TRUX_CalDataManager.h"
#include "phonelib/caldata/TxLinRecords.h"
#include "phonelib/diag/DataLogFileHandler.h"
#include "phonelib/ftm/TRUX_CalDataManager_Exception.h"

namespace detail_RxOffsetVsFreqNV {

struct ChainTypes {
    int dvgaOffset, dvgaVsFreq, lnaOffset, lnaVsFreq, lteRxGain;
    const char* dvgaName;
    const char* dvgaVsFreqName;
};

ChainTypes TypesOf(int chain)
{
    switch (chain) {
    case 1:
        return {38, 39, 27, 28, 228, "DVGA_Sec", "DVGA_Sec_Vs_Freq"};
    case 2:
        return {103, 104, 98, 99, 227, "DVGA_Chain2", "DVGA_Chain2_Vs_Freq"};
    case 3:
        return {109, 110, 111, 112, 227, "DVGA_Chain2_Sec", "DVGA_Chain2_Sec_Vs_Freq"};
    default:
        return {35, 36, 25, 26, 227, "DVGA_Pri", "DVGA_Pri_Vs_Freq"};
    }
}

long long Round(double v)
{
    return static_cast<long long>(std::round(v));
}

} // namespace detail_RxOffsetVsFreqNV

void TRUX_CalDataManager::GenerateRxDVGALNAOffsetVsFreqNV(int band, int nvModeId, int path, int nvChain,
                                                          const uint8_t* channelList, bool midRange, double dvgaScale,
                                                          const uint16_t* nvChannels, const uint8_t* offsetRecord,
                                                          uint8_t* results, bool storeChannelList, bool pending)
{
    namespace o = rx_offset_record;
    namespace r = rx_offset_nv;
    using detail_RxOffsetVsFreqNV::Round;
    using txlin_record::Get;
    using txlin_record::Put;
    if (channelList == nullptr || nvChannels == nullptr || offsetRecord == nullptr || results == nullptr)
        throw new TRUX_CalDataManager_Exception("TRUX_CalDataManager::GenerateRxDVGALNAOffsetVsFreqNV: record is missing");
    const int32_t count = Get<int32_t>(channelList, rx_channel_list::kCount);
    const int32_t lnaCount = Get<int32_t>(offsetRecord, o::kLnaCount);
    const int32_t modes = Get<int32_t>(offsetRecord, o::kPowerModeCount);
    // Every LNA-versus-frequency value must fit the 256-entry area of the
    // result record.
    if (path < 0 || path > 3 || count < 0 || count > 16 || lnaCount < 0 || lnaCount > 6 || modes < 0 || modes > 4 ||
        lnaCount * modes * 16 > 256)
        throw new TRUX_CalDataManager_Exception(
            "TRUX_CalDataManager::GenerateRxDVGALNAOffsetVsFreqNV: path %d, %d channels, %d LNA states and %d power "
            "modes do not fit the NV tables",
            path, count, lnaCount, modes);
    if (dvgaScale == 0.0 || !std::isfinite(dvgaScale))
        throw new TRUX_CalDataManager_Exception("TRUX_CalDataManager::GenerateRxDVGALNAOffsetVsFreqNV: DVGA scale %g",
                                            dvgaScale);
    const auto p = static_cast<size_t>(path);
    const auto C = static_cast<size_t>(count);
    const auto L = static_cast<size_t>(lnaCount);
    const auto M = static_cast<size_t>(modes);
    const bool lte = IsLTEMode(nvModeId);
    const bool tdscdma = IsTDSCDMAMode(nvModeId);
    const bool altWcdma = IsWCDMAAltMode(nvModeId);
    const detail_RxOffsetVsFreqNV::ChainTypes types = detail_RxOffsetVsFreqNV::TypesOf(nvChain);
    TRUX_CalDataTableLog& table = GetDataTable();

    std::memset(results, 0, r::kSize);
    std::vector<double> f(C);
    for (size_t c = 0; c < C; ++c)
        f[c] = CBandHelper::CalculateDLFrequency(band, nvChannels[c], true);

    std::vector<std::vector<long long>> d(M, std::vector<long long>(C));
    for (size_t m = 0; m < M; ++m) {
        const TRUX_2DVECTOR<double, long long> curve(&m_dlFrequencyColumn, &m_dvgaColumns[4 * p + m]);
        for (size_t c = 0; c < C; ++c)
            d[m][c] = curve.InterpolateInt(f[c]);
    }
    table.LogText("DVGA Interpolation complete", LOG_IO);
    std::vector<std::vector<std::vector<long long>>> a(L, std::vector<std::vector<long long>>(M, std::vector<long long>(C)));
    for (size_t l = 0; l < L; ++l)
        for (size_t m = 0; m < M; ++m) {
            const TRUX_2DVECTOR<double, long long> curve(&m_dlFrequencyColumn, &m_lnaColumns[24 * p + 4 * l + m]);
            for (size_t c = 0; c < C; ++c)
                a[l][m][c] = curve.InterpolateInt(f[c]);
        }
    table.LogText("LNA Interpolation complete", LOG_IO);

    const int reference = Get<int16_t>(channelList, rx_channel_list::kReference);
    size_t ref = 0;
    for (size_t c = 0; c < C; ++c)
        if (nvChannels[c] == reference)
            ref = c;
    table.LogText("RefChan Index is: " + std::to_string(ref), LOG_IO);

    const bool useMiddle = midRange && path != 1 && path != 3;
    auto middle = [&](auto&& values) {
        bool any = false;
        long long lo = 0;
        long long hi = 0;
        for (const auto& row : values)
            for (long long v : row) {
                lo = any ? std::min(lo, v) : v;
                hi = any ? std::max(hi, v) : v;
                any = true;
            }
        return Round(static_cast<double>(lo + hi) * 0.5);
    };
    // The offsets at the reference channel of power mode 0; 0 when nothing
    // was measured in that mode.
    long long d0 = 0;
    if (useMiddle)
        d0 = middle(d);
    else if (M > 0 && C > 0)
        d0 = d[0][ref];
    TRUX_NamedIntVector dvgaVsFreq;
    dvgaVsFreq.name = types.dvgaVsFreqName;
    for (size_t m = 0; m < M; ++m)
        for (size_t c = 0; c < 16; ++c)
            dvgaVsFreq.values.push_back(c < C ? Round(static_cast<double>(d[m][c] - d0) / dvgaScale) : 0);
    table.LogText("DVGA offset computation complete", LOG_IO);

    std::vector<long long> a0(L, 0);
    std::vector<TRUX_NamedIntVector> lnaVsFreq(L);
    for (size_t l = 0; l < L; ++l) {
        if (useMiddle)
            a0[l] = middle(a[l]);
        else if (M > 0 && C > 0)
            a0[l] = a[l][0][ref];
        const bool absolute = !useMiddle && tdscdma;
        for (size_t m = 0; m < M; ++m)
            for (size_t c = 0; c < 16; ++c)
                lnaVsFreq[l].values.push_back(c < C ? a[l][m][c] - (absolute ? 0 : a0[l]) : 0);
    }
    table.LogText("LNA offset computation complete", LOG_IO);

    TRUX_NamedIntVector single;
    single.name = "IntVector";
    Put<int16_t>(results, r::kDvgaOffset, static_cast<int16_t>(d0));
    if (!lte && !tdscdma) {
        single.values = {d0};
        SetElementIntVector(single, nvModeId, types.dvgaOffset, 0, true, pending, results + r::kDvgaOffsetRecord);
    }
    if (!altWcdma) {
        if (!lte && !tdscdma) {
            TRUX_NamedIntVector staged = dvgaVsFreq;
            staged.name = "IntVector";
            SetElementIntVector(staged, nvModeId, types.dvgaVsFreq, 0, true, pending,
                                results + r::kDvgaVsFreqRecord);
        }
        for (size_t i = 0; i < dvgaVsFreq.values.size(); ++i) {
            if (i < 48)
                results[r::kDvgaBytes + i] = static_cast<uint8_t>(dvgaVsFreq.values[i] & 0xFF);
            Put<int16_t>(results, r::kDvgaTable + 2 * ((i % 16) * 4 + i / 16),
                         static_cast<int16_t>(dvgaVsFreq.values[i]));
        }
    }
    table.LogText("Stored DVGA offset vs freq to NV Manager", LOG_IO);

    TRUX_NamedIntVector allLna;
    allLna.name = "IntVector";
    for (size_t l = 0; l < L; ++l) {
        const int state = Get<int16_t>(offsetRecord, o::kStates + 2 * l);
        if (!lte && !tdscdma) {
            single.values = {a0[l]};
            SetElementIntVector(single, nvModeId, types.lnaOffset, state, true, pending,
                                results + r::kLnaOffsets + r::kLnaOffsetStride * l + 2);
        }
        Put<int16_t>(results, r::kLnaOffsets + r::kLnaOffsetStride * l, static_cast<int16_t>(a0[l]));
        Put<int16_t>(results, r::kLnaOffsetList + 2 * l, static_cast<int16_t>(a0[l]));
        uint8_t* block = results + r::kLnaBlocks + r::kLnaBlock * l;
        if (!altWcdma) {
            if (!lte && !tdscdma) {
                TRUX_NamedIntVector staged{"IntVector", lnaVsFreq[l].values};
                SetElementIntVector(staged, nvModeId, types.lnaVsFreq, state, true, pending,
                                    block + r::kLnaBlockRecord);
            }
            for (size_t i = 0; i < lnaVsFreq[l].values.size(); ++i) {
                const long long v = lnaVsFreq[l].values[i];
                if (i < 48)
                    block[i] = static_cast<uint8_t>(v & 0xFF);
                Put<int16_t>(results, r::kAllLnaValues + 2 * allLna.values.size(), static_cast<int16_t>(v));
                allLna.values.push_back(v);
                block[r::kLnaBlockTable + (i % 16) * 4 + i / 16] = static_cast<uint8_t>(v & 0xFF);
            }
        }
        lnaVsFreq[l].name = "LNA_" + std::to_string(state) + "_vs_freq";
    }
    table.LogText("Stored LNA offset vs freq to NV Manager", LOG_IO);

    if (lte) {
        TRUX_NamedIntVector offsets{"IntVector", a0};
        SetElementIntVector(offsets, nvModeId, types.lnaOffset, 0, true, pending, results + r::kLteOffsetRecord);
        if ((path == 0 || path == 1) && HasElementSpec(nvModeId, types.lteRxGain, 0))
            SetElementIntVector(offsets, nvModeId, types.lteRxGain, 0, true, pending, results + r::kLteOffsetRecord);
    }
    if (lte || tdscdma)
        SetElementIntVector(allLna, nvModeId, types.lnaVsFreq, 0, true, pending, results + r::kAllLnaRecord);

    TRUX_NamedIntVector dvgaColumn{types.dvgaName, {d0}};
    std::vector<TRUX_NamedIntVector> lnaColumns(L);
    table.Clear();
    table.AddColumn(&dvgaColumn);
    for (size_t l = 0; l < L; ++l) {
        lnaColumns[l] = {"LNA_" + std::to_string(Get<int16_t>(offsetRecord, o::kStates + 2 * l)), {a0[l]}};
        table.AddColumn(&lnaColumns[l]);
    }
    table.LogTable("DVGA_LNA_offset");
    TRUX_NamedIntVector channelColumn{"Channel", {}};
    for (size_t m = 0; m < M; ++m)
        for (size_t c = 0; c < 16; ++c)
            channelColumn.values.push_back(c < C ? nvChannels[c] : 0);
    table.Clear();
    table.AddColumn(&channelColumn);
    table.AddColumn(&dvgaVsFreq);
    for (size_t l = 0; l < L; ++l)
        table.AddColumn(&lnaVsFreq[l]);
    table.LogTable("DVGA, LNA Offset vs Freq Results");
    table.Clear();

    if (storeChannelList) {
        const int kind = nvChain == 1 ? 2 : nvChain == 2 ? 4 : nvChain == 3 ? 5 : 1;
        std::vector<uint8_t> scratch(3985, 0);
        StoreCalChannelListNV(nvModeId, kind, nvChannels, 16, scratch.data(), pending);
    }
}
