// GSM SMPS PDM and PA DAC DC offset tables: a quadratic fit of the measured
// points evaluated at the power of each PCL.
#include <cmath>
#include <cstring>

#include "phonelib/caldata/CalNvItemRecord.h"
#include "phonelib/caldata/TRUX_CalDataManager.h"
#include "phonelib/caldata/TRUX_Curve_Fit.h"
#include "phonelib/caldata/TxLinRecords.h"
#include "phonelib/diag/DataLogFileHandler.h"
#include "phonelib/ftm/TRUX_CalDataManager_Exception.h"

namespace detail_GsmPdmPaDacNV {

constexpr size_t kResultSize = 4049;
constexpr size_t kResultRecord = 64;

void CheckCounts(int32_t pcls, int32_t points, const char* operation)
{
    if (pcls < 1 || pcls > 16 || points < 0 || points > 16)
        throw new TRUX_CalDataManager_Exception("TRUX_CalDataManager::%s: %d PCL entries or %d points are outside the "
                                            "record",
                                            operation, pcls, points);
}

void CheckPclCount(size_t listed, int32_t pcls)
{
    if (listed != static_cast<size_t>(pcls))
        throw new TRUX_CalDataManager_Exception("TRUX_CalDatamanager: Size of PCL Power list does not match NV Count. ");
}

} // namespace detail_GsmPdmPaDacNV

bool TRUX_CalDataManager::GSM_Tx_DC_DC_PDM_Cal_Results(int nvModeId, uint8_t* data, uint8_t* result, bool valid)
{
    namespace d = detail_GsmPdmPaDacNV;
    using txlin_record::Get;
    using txlin_record::Put;
    SetTableNVMode(nvModeId);
    for (auto& list : m_smpsLists)
        list.values.clear();
    if (data == nullptr || result == nullptr)
        throw new TRUX_CalDataManager_Exception("TRUX_CalDataManager::GSM_Tx_DC_DC_PDM_Cal_Results: record is missing");
    const int32_t pcls = Get<int32_t>(data, 0);
    const int32_t points = Get<int32_t>(data, 8);
    d::CheckCounts(pcls, points, "GSM_Tx_DC_DC_PDM_Cal_Results");
    // Lists: 0 PDM, 1 power, 2 in-window PDM, 3 in-window power, 4 in-window
    // linear power, 5 PCL power, 6 PCL linear power, 7 fit, 8 NV values.
    auto& L = m_smpsLists;
    const double low = Get<double>(data, 48);
    const double high = Get<double>(data, 56);
    for (size_t i = 0; i < static_cast<size_t>(points); ++i) {
        const double pdm = Get<double>(data, 192 + 8 * i);
        const double power = Get<double>(data, 64 + 8 * i);
        L[0].values.push_back(pdm);
        L[1].values.push_back(power);
        if (low <= power && power <= high) {
            const size_t k = L[2].values.size();
            L[2].values.push_back(pdm);
            L[3].values.push_back(power);
            L[4].values.push_back(std::pow(10.0, power / 10.0));
            Put<double>(data, 320 + 8 * k, power);
            Put<double>(data, 448 + 8 * k, pdm);
        }
    }
    Put<int32_t>(data, 12, static_cast<int32_t>(L[2].values.size()));
    for (size_t j = 0; j < static_cast<size_t>(pcls); ++j) {
        const double power = Get<double>(data, 960 + 8 * j);
        L[5].values.push_back(power);
        L[6].values.push_back(std::pow(10.0, power / 10.0));
    }

    std::memset(result, 0, d::kResultSize);
    TRUX_Curve_Fit fit;
    for (size_t k = 0; k < L[2].values.size(); ++k)
        fit.AddPoint(L[4].values[k], L[2].values[k]);
    fit.UpdateCoefficients();
    d::CheckPclCount(L[6].values.size(), pcls);
    L[7].values = fit.GetSecondOrderYs(L[6].values);
    double c0 = 0, c1 = 0, c2 = 0;
    fit.GetSecondOrderCoefficients(c0, c1, c2);
    Put<double>(data, 16, c2);
    Put<double>(data, 24, c1);
    Put<double>(data, 32, c0);
    const double lowest = Get<double>(data, 40);
    TRUX_NamedIntVector nv{"IntVector", {}};
    for (size_t j = 0; j < static_cast<size_t>(pcls); ++j) {
        Put<double>(data, 832 + 8 * j, L[7].values[j]);
        double v = 0.0;
        if (Get<double>(data, 704 + 8 * j) != 0.0) {
            v = std::round(Get<double>(data, 576 + 8 * j) + L[7].values[j]);
            if (v < lowest)
                v = lowest;
        }
        L[8].values.push_back(v);
        Put<double>(data, 1088 + 8 * j, v);
        nv.values.push_back(static_cast<long long>(v));
    }
    SetElementIntVector(nv, nvModeId, 166, 0, true, valid, result + d::kResultRecord);
    return true;
}

bool TRUX_CalDataManager::GSM_Tx_PA_DAC_Cal_Results(int nvModeId, uint8_t* data, uint8_t* result, bool valid)
{
    namespace d = detail_GsmPdmPaDacNV;
    using txlin_record::Get;
    using txlin_record::Put;
    SetTableNVMode(nvModeId);
    auto& L = m_paDacLists;
    const char* const names[5] = {"SMPS_Meas_Tx_Power", "SMPS_Set_PDM", "SMPS_DCOffset_CurveFit", "NV_PCL_Pwr",
                                  "NV_DC_Offset"};
    for (size_t i = 0; i < 5; ++i) {
        L[i].name = names[i];
        L[i].values.clear();
    }
    if (data == nullptr || result == nullptr)
        throw new TRUX_CalDataManager_Exception("TRUX_CalDataManager::GSM_Tx_PA_DAC_Cal_Results: record is missing");
    const int32_t pcls = Get<int32_t>(data, 0);
    const int32_t points = Get<int32_t>(data, 4);
    d::CheckCounts(pcls, points, "GSM_Tx_PA_DAC_Cal_Results");
    for (size_t i = 0; i < static_cast<size_t>(points); ++i) {
        L[0].values.push_back(Get<double>(data, 244 + 8 * i));
        L[1].values.push_back(Get<double>(data, 628 + 8 * i));
    }
    for (size_t j = 0; j < static_cast<size_t>(pcls); ++j)
        L[3].values.push_back(Get<double>(data, 372 + 8 * j));

    std::memset(result, 0, d::kResultSize);
    TRUX_Curve_Fit fit;
    for (size_t i = 0; i < L[0].values.size(); ++i)
        fit.AddPoint(L[0].values[i], L[1].values[i]);
    fit.UpdateCoefficients();
    d::CheckPclCount(L[3].values.size(), pcls);
    L[2].values = fit.GetSecondOrderYs(L[3].values);
    double c0 = 0, c1 = 0, c2 = 0;
    fit.GetSecondOrderCoefficients(c0, c1, c2);
    Put<double>(data, 8, c2);
    Put<double>(data, 16, c1);
    Put<double>(data, 24, c0);
    const double maximum = Get<double>(data, 44);
    TRUX_NamedIntVector nv{"NV_DC_Offset", {}};
    for (size_t j = 0; j < static_cast<size_t>(pcls); ++j) {
        Put<double>(data, 500 + 8 * j, L[2].values[j]);
        const double v = maximum < L[3].values[j] ? 0.0 : std::round(L[2].values[j]);
        L[4].values.push_back(v);
        Put<double>(data, 756 + 8 * j, v);
        nv.values.push_back(static_cast<long long>(v));
    }
    TRUX_CalDataTableLog& table = GetDataTable();
    table.Clear();
    for (size_t i = 0; i < 4; ++i)
        table.AddColumn(&L[i]);
    table.AddColumn(&nv);
    table.LogTable("SMPS PA DAC CAL Measurement and NV data");
    table.Clear();
    nv.name = "IntVector";
    SetElementIntVector(nv, nvModeId, 167, 0, true, valid, result + d::kResultRecord);
    return true;
}
