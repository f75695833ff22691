#include "phonelib/caldata/CalRecordBytes.h"
#include "phonelib/caldata/TxLimVsFreqV2.h"

#include <cmath>
#include <cstring>
#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

#include "phonelib/band/CBandHelper.h"
#include "phonelib/caldata/DlixCalApi.h"
#include "phonelib/caldata/TRUX_2DVECTOR.h"
#include "phonelib/caldata/TRUX_CalDataManager.h"
#include "phonelib/diag/DataLogFileHandler.h"
#include "phonelib/ftm/TRUX_CalDataManager_Exception.h"

namespace detail_TxLimVsFreqV2 {

using cal_record_bytes::Read;
using cal_record_bytes::Write;

namespace t = tx_lim_vs_freq;

uint32_t ChannelCount(const uint8_t* channels)
{
    const uint32_t n = Read<uint32_t>(channels, t::kChannelCount);
    if (n > t::kChannels)
        throw new TRUX_CalDataManager_Exception(
            "Tx limit versus frequency: %u channels do not fit the 16 channels of the records.", n);
    return n;
}

int32_t PointCount(const uint8_t* measurement, uint32_t j)
{
    const int32_t n = Read<int32_t>(measurement, t::kPointCount + 4 * j);
    if (n > static_cast<int32_t>(t::kPoints))
        throw new TRUX_CalDataManager_Exception(
            "Tx limit versus frequency: channel %u has %d points; a channel holds 20.", j, static_cast<int>(n));
    return n;
}

double Power(const uint8_t* m, uint32_t j, int32_t k) { return Read<double>(m, t::kPower + 8 * (t::kPoints * j + k)); }
int16_t Pdm(const uint8_t* m, uint32_t j, int32_t k) { return Read<int16_t>(m, t::kPdm + 2 * (t::kPoints * j + k)); }
uint32_t Hdet(const uint8_t* m, uint32_t j, int32_t k) { return Read<uint32_t>(m, t::kHdet + 4 * (t::kPoints * j + k)); }

double UplinkFrequency(uint16_t nvModeId, uint16_t channel)
{
    return TRUX_CalDataManager::UplinkFrequencyOf(nvModeId, channel);
}

using cal_record_bytes::Interpolate;

} // namespace detail_TxLimVsFreqV2

double TRUX_CalDataManager::UplinkFrequencyOf(int nvModeId, uint16_t channel)
{
    const int band = GetRFNVBand(nvModeId);
    return band < 0 ? static_cast<double>(channel) : CBandHelper::CalculateULFrequency(band, channel, true);
}

void TRUX_CalDataManager::FileTxLimVsFreqMeasurements(uint16_t nvModeId, const uint8_t* m, const uint8_t* channels)
{
    namespace d = detail_TxLimVsFreqV2;
    namespace t = tx_lim_vs_freq;
    if (m == nullptr || channels == nullptr)
        throw new TRUX_CalDataManager_Exception("Tx limit versus frequency: a record is missing.");
    ClearTxLimVsFreqColumns();
    m_txLimVsFreqStore1.values.clear();
    m_txLimVsFreqStore2.values.clear();
    const uint32_t n = d::ChannelCount(channels);
    GetDataTable().Clear();
    // The log shows the PDMs as integers.
    std::vector<TRUX_NamedIntVector> pdmLog(n);
    for (uint32_t j = 0; j < n; ++j) {
        const uint16_t channel = d::Read<uint16_t>(channels, t::kChannelList + 2 * j);
        TRUX_NamedDoubleVector& power = TxLimVsFreqTable(1, j);
        TRUX_NamedDoubleVector& hdet = TxLimVsFreqTable(2, j);
        TRUX_NamedDoubleVector& pdm = TxLimVsFreqTable(3, j);
        pdm.name = std::to_string(channel) + "_PDM";
        power.name = std::to_string(channel) + "_Power";
        hdet.name = std::to_string(channel) + "_HDET";
        const int32_t points = d::PointCount(m, j);
        pdmLog[j].name = pdm.name;
        for (int32_t k = 0; k < points; ++k) {
            pdm.values.push_back(d::Pdm(m, j, k));
            pdmLog[j].values.push_back(d::Pdm(m, j, k));
            power.values.push_back(d::Power(m, j, k));
            hdet.values.push_back(d::Hdet(m, j, k));
        }
        GetDataTable().AddColumn(&pdmLog[j]);
        GetDataTable().AddColumn(&power);
        GetDataTable().AddColumn(&hdet);
        m_txLimVsFreqStore1.values.push_back(channel);
        m_txLimVsFreqStore2.values.push_back(d::UplinkFrequency(nvModeId, channel));
    }
    GetDataTable().LogTable("Tx_LIM_vs_FREQ_Measurement_Data");
    GetDataTable().Clear();
}

void TRUX_CalDataManager::DEVUD_CDMA_Tx_LimVsFreq_Results_V2(uint16_t nvModeId, double maxPower,
                                                             const uint8_t* measurement, const uint8_t* reference,
                                                             const uint8_t* channels, const uint16_t* nvChannels,
                                                             uint8_t* result, bool cache)
{
    SetTableNVMode(nvModeId);
    FileTxLimVsFreqMeasurements(nvModeId, measurement, channels);
    Generate_Tx_LimVsFreq_NV_V2(nvModeId, maxPower, measurement, reference, channels, nvChannels, result, cache);
}

void TRUX_CalDataManager::Generate_Tx_LimVsFreq_NV_V2(uint16_t nvModeId, double x, const uint8_t* m,
                                                      const uint8_t* ref, const uint8_t* channels,
                                                      const uint16_t* nvChannels, uint8_t* result, bool cache)
{
    namespace d = detail_TxLimVsFreqV2;
    namespace t = tx_lim_vs_freq;
    if (m == nullptr || ref == nullptr || channels == nullptr || result == nullptr)
        throw new TRUX_CalDataManager_Exception("Tx limit versus frequency: a record is missing.");
    std::memset(result, 0, t::kResultSize);
    double scale = 0.0;
    if (IsCDMAMode(nvModeId))
        scale = 1024.0 / CdmaDynamicRange();
    else if (IsWCDMAMode(nvModeId) || IsLTEMode(nvModeId))
        scale = 1024.0 / TxDynamicRange();

    // The reference segment that brackets the desired maximum power.
    const int32_t refCount = d::Read<int32_t>(ref, t::kRefPointCount);
    if (refCount > static_cast<int32_t>(t::kRefPoints))
        throw new TRUX_CalDataManager_Exception(
            "Tx limit versus frequency: %d reference sweep steps; the record holds 512.", static_cast<int>(refCount));
    auto refPower = [&](int32_t i) { return d::Read<double>(ref, t::kRefPower + 8 * static_cast<size_t>(i)); };
    auto refHdet = [&](int32_t i) { return d::Read<int32_t>(ref, t::kRefHdet + 4 * static_cast<size_t>(i)); };
    const int32_t n = refCount - 1;
    int32_t seg = -1;
    for (int32_t i = 0; i + 1 <= n && seg < 0; ++i)
        if (refPower(i) >= x && x >= refPower(i + 1))
            seg = i;
    if (n <= 0 || seg < 0) {
        GetDataTable().LogText("Max power can't be found in ref ch measurement.  No NV values will be generated.",
                               16);
        return;
    }
    const int32_t hdetDiff = refHdet(seg) - refHdet(seg + 1);
    const double powerDiff = refPower(seg) - refPower(seg + 1);
    // A flat or vertical segment has no slope to work with.
    if (hdetDiff == 0 || powerDiff == 0.0)
        throw new TRUX_CalDataManager_Exception(
            "Tx limit versus frequency: the reference sweep steps %d and %d have equal HDET readings or powers.",
            static_cast<int>(seg), static_cast<int>(seg + 1));
    const double hdetPerDb = hdetDiff / powerDiff;
    const double dbPerHdet = powerDiff / hdetDiff;
    const double refHdetAtMax = hdetPerDb * (x - refPower(seg + 1)) + refHdet(seg + 1);

    const uint32_t count = d::ChannelCount(channels);
    TRUX_NamedDoubleVector hdetList{"HDET", {}}, powerList{"Power", {}}, pdmList{"PDM", {}},
        correction{"Correction", {}};
    for (uint32_t j = 0; j < count; ++j) {
        const int32_t points = d::PointCount(m, j);
        int32_t best = 0;
        for (int32_t k = 1; k < points; ++k)
            if (std::fabs(d::Power(m, j, k) - x) < std::fabs(d::Power(m, j, best) - x))
                best = k;
        const double hdetAtMax = d::Hdet(m, j, best) + (x - d::Power(m, j, best)) * hdetPerDb;
        hdetList.values.push_back(static_cast<double>(static_cast<long long>(hdetAtMax)));
        powerList.values.push_back(d::Power(m, j, best));
        pdmList.values.push_back(d::Pdm(m, j, best));
        correction.values.push_back((hdetAtMax - refHdetAtMax) * dbPerHdet * scale);
    }
    if (m_txLimVsFreqStore2.values.size() != count)
        throw new TRUX_CalDataManager_Exception(
            "Tx limit versus frequency: the measurements of these channels have not been filed.");

    TRUX_NamedIntVector lim{"NV_Lim_Vs_Freq", {}};
    TRUX_NamedIntVector channelColumn{"", {}}, pdmColumn{"", {}}, hdetColumn{"", {}};
    TRUX_NamedDoubleVector powerColumn{"", {}};
    for (uint32_t k = 0; k < count; ++k) {
        const uint16_t c = nvChannels == nullptr ? 0 : nvChannels[k];
        const double f = d::UplinkFrequency(nvModeId, c);
        const long long limValue = std::llround(d::Interpolate(m_txLimVsFreqStore2, correction, f));
        const long long hdet = std::llround(d::Interpolate(m_txLimVsFreqStore2, hdetList, f));
        const double power = d::Interpolate(m_txLimVsFreqStore2, powerList, f);
        const long long pdm = std::llround(d::Interpolate(m_txLimVsFreqStore2, pdmList, f));
        lim.values.push_back(limValue);
        d::Write<int16_t>(result, t::kResultHdet + 2 * k, static_cast<int16_t>(hdet));
        d::Write<double>(result, t::kResultPower + 8 * k, power);
        d::Write<int16_t>(result, t::kResultPdm + 2 * k, static_cast<int16_t>(pdm));
        channelColumn.values.push_back(c);
        powerColumn.values.push_back(power);
        pdmColumn.values.push_back(pdm);
        hdetColumn.values.push_back(hdet);
    }
    std::ostringstream line;
    line << std::setprecision(3) << "Desired Max Power (dBm) " << x << " Ref Ch HDET at max power " << refHdetAtMax;
    GetDataTable().LogText(line.str(), LOG_IO);
    GetDataTable().Clear();
    GetDataTable().AddColumn(&channelColumn, TRUX_CalDataTableLog::kInt);
    GetDataTable().AddColumn(&powerColumn);
    GetDataTable().AddColumn(&pdmColumn, TRUX_CalDataTableLog::kInt);
    GetDataTable().AddColumn(&hdetColumn, TRUX_CalDataTableLog::kInt);
    GetDataTable().LogTable("Tx_LIM_vs_FREQ_Interpolation_Result");
    GetDataTable().Clear();
    SetElementValues(lim, nvModeId, t::kMeasurementType, 0, true, cache, result + t::kResultBlock);
    for (uint32_t k = 0; k < count; ++k)
        result[t::kResultLim + k] = static_cast<uint8_t>(lim.values[k] & 0xFF);
}

extern "C" unsigned char DLIX_DEVUD_CDMA_Tx_LimVsFreq_Results_V2(DLIX_HANDLE handle, uint16_t iNvModeId,
                                                                 double dMaxPower, const uint8_t* pMeasurement,
                                                                 const uint8_t* pReference,
                                                                 const uint8_t* pChannels,
                                                                 const uint16_t* pNvChannels, uint8_t* pResult,
                                                                 unsigned char bCache)
{
    TRUX_CalDataManager* m = dlix_cal_frame::Enter(handle, "DLIX_DEVUD_CDMA_Tx_LimVsFreq_Results_V2");
    if (m == nullptr)
        return 0;
    m->DEVUD_CDMA_Tx_LimVsFreq_Results_V2(iNvModeId, dMaxPower, pMeasurement, pReference, pChannels, pNvChannels,
                                          pResult, bCache != 0);
    return 1;
}
