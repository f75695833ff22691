// Intake of the Tx linearizer measurement records into the data manager's
// working columns, with their logging, and the operations behind the Tx
// linearizer entries that sequence intake and NV generation.
#include <string>

#include "phonelib/caldata/TRUX_CalDataManager.h"
#include "phonelib/caldata/TxLinRecords.h"
#include "phonelib/diag/DataLogFileHandler.h"
#include "phonelib/ftm/TRUX_CalDataManager_Exception.h"

namespace detail_TxLinMeasurementData {

using txlin_record::Get;

// Refuses counts that would read past the record's arrays.
void CheckCounts(const uint8_t* record, size_t slotCountAt, size_t countsAt, size_t hdetSlotAt, bool checkHdetSlot)
{
    if (record == nullptr)
        throw new TRUX_CalDataManager_Exception("TRUX_CalDataManager: Tx linearizer measurement record is missing");
    const uint32_t slots = Get<uint32_t>(record, slotCountAt);
    if (slots > txlin_record::kSlots)
        throw new TRUX_CalDataManager_Exception("TRUX_CalDataManager: Tx linearizer slot count %u is above 4", slots);
    for (size_t i = 0; i < slots; ++i) {
        const uint16_t n = Get<uint16_t>(record, countsAt + 2 * i);
        if (n > txlin_record::kPoints)
            throw new TRUX_CalDataManager_Exception(
                "TRUX_CalDataManager: Tx linearizer slot %u has %u measurements, above 512", static_cast<unsigned>(i),
                static_cast<unsigned>(n));
    }
    if (checkHdetSlot) {
        const uint16_t hdetSlot = Get<uint16_t>(record, hdetSlotAt);
        if (hdetSlot >= slots)
            throw new TRUX_CalDataManager_Exception(
                "TRUX_CalDataManager: HDET slot %u is not below the slot count %u", static_cast<unsigned>(hdetSlot),
                slots);
    }
}

double Power(const uint8_t* record, size_t slot, size_t j)
{
    return Get<double>(record, txlin_record::kPower + 8 * (slot * txlin_record::kPoints + j));
}

uint16_t Pdm(const uint8_t* record, size_t slot, size_t j)
{
    return Get<uint16_t>(record, txlin_record::kPdm + 2 * (slot * txlin_record::kPoints + j));
}

} // namespace detail_TxLinMeasurementData

void TRUX_CalDataManager::LoadTxLinSlots(const uint8_t* record, size_t countsAt, size_t gainStatesAt, uint32_t slots,
                                         const char* powerName, const char* titleEnd)
{
    using txlin_record::Get;
    TRUX_CalDataTableLog& table = GetDataTable();
    for (size_t i = 0; i < slots; ++i) {
        TRUX_NamedDoubleVector& power = m_txLinPowerColumns[i];
        TRUX_NamedIntVector& pdm = m_txLinPdmColumns[i];
        power.name = powerName;
        pdm.name = "PDM";
        const uint16_t n = Get<uint16_t>(record, countsAt + 2 * i);
        for (size_t j = 0; j < n; ++j) {
            power.values.push_back(detail_TxLinMeasurementData::Power(record, i, j));
            pdm.values.push_back(detail_TxLinMeasurementData::Pdm(record, i, j));
        }
        table.Clear();
        table.AddColumn(&pdm);
        table.AddColumn(&power);
        table.LogTable("Tx_Gain_State_" + std::to_string(Get<uint16_t>(record, gainStatesAt + 2 * i)) + titleEnd);
    }
}

void TRUX_CalDataManager::LoadTxLinMeasurementData(const uint8_t* record)
{
    namespace f = txlin_record::lin;
    using txlin_record::Get;
    detail_TxLinMeasurementData::CheckCounts(record, f::kSlotCount, f::kCounts, f::kHdetSlot, true);
    const uint32_t slots = Get<uint32_t>(record, f::kSlotCount);
    LoadTxLinSlots(record, f::kCounts, f::kGainStates, slots, "Power", "_Measurement_Data::PDM_vs_Power(dBm)");
    TRUX_CalDataTableLog& table = GetDataTable();
    const uint16_t hdetSlot = Get<uint16_t>(record, f::kHdetSlot);
    const uint16_t hdetCount = Get<uint16_t>(record, f::kCounts + 2u * hdetSlot);
    m_hdetPowerColumn.name = "Power";
    m_hdetColumn.name = "HDET";
    for (size_t j = 0; j < hdetCount; ++j) {
        m_hdetPowerColumn.values.push_back(detail_TxLinMeasurementData::Power(record, hdetSlot, j));
        m_hdetColumn.values.push_back(Get<uint16_t>(record, f::kHdet + 2 * j));
    }
    if (Get<uint8_t>(record, f::kHdetFlag) != 0) {
        table.Clear();
        table.AddColumn(&m_hdetPowerColumn);
        table.AddColumn(&m_hdetColumn);
        table.LogTable("HDET_vs_AGC_Measurement_Data::Power(dBm)_vs_HDET");
        for (size_t i = 0; i < slots; ++i)
            m_txLinGainStates.values.push_back(Get<uint16_t>(record, f::kGainStates + 2 * i));
    }
    table.Clear();
}

void TRUX_CalDataManager::LoadTxLinBetaMeasurementData(const uint8_t* record, bool hdetOff)
{
    namespace f = txlin_record::beta;
    using txlin_record::Get;
    detail_TxLinMeasurementData::CheckCounts(record, f::kSlotCount, f::kCounts, f::kHdetSlot, !hdetOff);
    const uint32_t slots = Get<uint32_t>(record, f::kSlotCount);
    LoadTxLinSlots(record, f::kCounts, f::kGainStates, slots, "Measured Power(dBm)",
                   " Measurement_Data::PDM_vs_Power(dBm)");
    TRUX_CalDataTableLog& table = GetDataTable();
    if (!hdetOff) {
        const uint16_t hdetSlot = Get<uint16_t>(record, f::kHdetSlot);
        const size_t n = Get<uint16_t>(record, f::kCounts + 2u * hdetSlot);
        const bool lpm = Get<uint8_t>(record, f::kLpmHdetPresent) != 0;
        m_hdetPowerColumn.name = "Measured Power (dBm)";
        m_hdetColumn.name = "HDET";
        m_lpmHdetColumn.name = "HDET LPM";
        // Saturation cut: climbing from the lowest power, the detector must
        // keep rising once the power reaches 24 dBm.
        size_t first = 0;
        uint16_t previous = 0;
        for (size_t j = n; j-- > 0;) {
            const uint16_t h = Get<uint16_t>(record, f::kHdet + 2 * j);
            if (detail_TxLinMeasurementData::Power(record, hdetSlot, j) >= 24.0 && h <= previous) {
                first = j + 1;
                break;
            }
            previous = h;
        }
        for (size_t j = first; j < n; ++j) {
            m_hdetPowerColumn.values.push_back(detail_TxLinMeasurementData::Power(record, hdetSlot, j));
            m_hdetColumn.values.push_back(Get<uint16_t>(record, f::kHdet + 2 * j));
            if (lpm)
                m_lpmHdetColumn.values.push_back(Get<uint16_t>(record, f::kLpmHdet + 2 * j));
        }
        table.Clear();
        table.AddColumn(&m_hdetPowerColumn);
        table.AddColumn(&m_hdetColumn);
        if (lpm)
            table.AddColumn(&m_lpmHdetColumn);
        table.LogTable("Measurement Data::Power vs HDET");
    }
    for (size_t i = 0; i < slots; ++i)
        m_txLinGainStates.values.push_back(Get<uint16_t>(record, f::kGainStates + 2 * i));
    table.Clear();
}

bool TRUX_CalDataManager::CDMA_Tx_LinCal_Results(int nvModeId, const uint8_t* measurement, uint8_t* results,
                                                 bool write)
{
    SetTableNVMode(nvModeId);
    ClearTxLinColumns();
    LoadTxLinMeasurementData(measurement);
    return GenerateTxLinNV(nvModeId, measurement, results, write);
}

void TRUX_CalDataManager::CDMA_TxLinCal_BetaScaling_Results(int nvModeId, const uint8_t* measurement,
                                                            uint8_t* results, bool write, int chain)
{
    SetTableNVMode(nvModeId);
    ClearTxLinColumns();
    LoadTxLinBetaMeasurementData(measurement, false);
    if (IsCDMAMode(nvModeId))
        GenerateCDMATxLinBetaScalingNV(nvModeId, measurement, results, write, chain);
    else if (IsWCDMAMode(nvModeId) || IsLTEMode(nvModeId) || IsTDSCDMAMode(nvModeId))
        GenerateTxLinBetaScalingNV(nvModeId, measurement, results, write);
}

void TRUX_CalDataManager::WCDMA_TxLinCal_Other_ChanRange(int nvModeId, int channelRange, const uint8_t* measurement,
                                                         uint8_t* results, bool write)
{
    SetTableNVMode(nvModeId);
    ClearTxLinColumns();
    LoadTxLinBetaMeasurementData(measurement, true);
    GenerateTxLinChanRangeNV(nvModeId, channelRange, measurement, results, write);
}
