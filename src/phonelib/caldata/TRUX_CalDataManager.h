#pragma once
// The per-phone calibration data manager: the NV element store extended by
// the calibration computations, the NV mode vocabulary they share and the
// Tx AGC scale of the non-CDMA technologies.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "phonelib/caldata/GsmRxConsolidatedNv.h"
#include "phonelib/caldata/TRUX_CalNVManager.h"
#include "phonelib/caldata/TRUX_NamedVector.h"

class TRUX_CalDataManager : public TRUX_CalNVManager {
public:
    TRUX_CalDataManager();

    // Tx AGC scale of WCDMA, LTE and TD-SCDMA.
    void SetTxDynamicRange(double range, double topPower);
    double TxDynamicRange() const { return m_txDynamicRange; }
    double TxMaxPower() const { return m_txMaxPower; }
    double CdmaMinRxPower() const { return m_cdmaMinRxPower; }
    double CdmaDynamicRange() const { return m_cdmaDynamicRange; }

    // NV mode vocabulary.
    static const char* NVModeName(int nvModeId);
    static bool IsCDMAMode(int nvModeId);
    static bool IsWCDMAMode(int nvModeId);
    static bool IsWCDMAAltMode(int nvModeId);
    static bool IsLTEMode(int nvModeId);
    static bool IsGSMMode(int nvModeId);
    static bool IsTDSCDMAMode(int nvModeId);
    static int GetRFNVBand(int nvModeId);
    static double GetCDMATurnaroundConstant(int nvModeId);
    static int GetMaxCDMAChannel(int nvModeId);

    // Logs "NV Mode ID: " and the mode's name when the log's level 2 is on.
    void SetTableNVMode(int nvModeId);
    // One line to the handle's text log under the category.
    void LogCalText(uint32_t category, const std::string& text) const { LogLine(category, text); }

    // Column groups.
    void ClearRxOffsetColumns(int path);
    void ClearTxLinColumns();
    void ClearTxLinVsFreqColumns();
    void ClearTxLimVsFreqColumns();
    TRUX_NamedIntVector& DvgaColumn(int path, int powerMode);
    TRUX_NamedIntVector& LnaColumn(int path, int lnaIndex, int powerMode);
    TRUX_NamedIntVector& ChannelColumn() { return m_channelColumn; }
    TRUX_NamedDoubleVector& DlFrequencyColumn() { return m_dlFrequencyColumn; }

    // NV-manager operations of the entry points.
    bool NV_Manager_AddNVItem(const uint8_t* item);
    bool NV_Manager_WriteToPhoneMethod(int method) { return SetWriteToPhoneMethod(method); }
    bool NV_Manager_WriteToPhone(void* results) { return WriteToPhone(results); }
    bool NV_Manager_Enable_Early_Exit_WriteToPhone(bool enable, int count, const uint16_t* nvIds)
    {
        return SetEarlyExit(enable, count, nvIds);
    }
    bool NV_Manager_Create_ZBK(const char* path) { return CreateZBK(path, 6); }
    bool NV_Manager_Create_ZBK_By_NV_List(const char* path, const void* nvList)
    {
        return CreateZBKByNVList(path, 6, nvList);
    }
    bool NV_Manager_Clear_Data() { return ClearData(); }
    bool NV_Manager_BackupNVItems(const uint16_t* nvIds, uint16_t* statuses, uint16_t count)
    {
        BackupNVItems(nvIds, statuses, count);
        return true;
    }
    bool NV_Manager_Copy_RFNV_Items_From_NV_Tool(NVTool_Manager* tool, uint16_t* count)
    {
        CopyRfnvItemsFromNvTool(tool, count);
        return true;
    }
    bool NV_Manager_Remove_RFNV_Items(NVTool_Manager* tool, uint16_t* count, uint16_t* nvIds)
    {
        RemoveRfnvItems(tool, count, nvIds);
        return true;
    }
    bool GetNVIdByMeasurementType(int nvModeId, int measurementType, int state, uint16_t* nvId);
    // Stages a 166440-byte DPD payload; the record follows the payload.
    bool Override_DPD_NV(int nvModeId, uint8_t* payload, int state);

    // Compensation value for a thermistor reading from a table of count
    // values spread over [minAdc, maxAdc]; false with the error code set
    // (9 above, 10 below the range, 11 table too small, 12 range too narrow).
    bool CalcTempCompAdjustForMeasuredThermalValue(const int16_t* table, uint16_t count, uint16_t currentAdc,
                                                   uint16_t minAdc, uint16_t maxAdc, uint16_t* value,
                                                   int32_t* errorCode);

    // Re-references the temperature-compensation items of the NV mode to
    // the measured thermistor ADC: each table is interpolated at the reading
    // and that value subtracted from it; the items are staged and the
    // subtracted values reported. Error codes 1-7 on failure.
    bool TempCompAdjustForMeasuredThermalValue(NVTool_Manager* tool, const char* zbkPath, const char* nvSourcePath,
                                               const char* nvDefinitionPath, int32_t nvMode,
                                               int32_t* measurementType, uint16_t currentAdc,
                                               const int32_t* indexList, uint32_t indexCount, int32_t* adjustments,
                                               int32_t* errorCode);
    // The CDMA form: interpolation between n thermistor bins (ascending ADC
    // values); false with error code 10 below or 9 above the bins.
    bool CalcTempCompAdjustForMeasuredThermalValue(const int8_t* table, uint16_t count, uint16_t currentAdc,
                                                   const uint16_t* bins, int8_t* adjustment, int32_t* errorCode);

    // The consolidated GSM Rx calibration NV item of the mode (measurement
    // type 241, index 0): the phone's copy (when the first record asks),
    // then the staged copy, then the new measurements, each replacing
    // entries of equal keys; stored and copied into the output block.
    bool GSM_Rx_Calibration_Generate_and_Store_NV_Consolidated(uint16_t nvMode, const GsmRxCalRecord* records,
                                                               GsmRxConsolidatedOutput* output, bool cacheFlag,
                                                               uint32_t recordCount, uint32_t version);
    // Status 7: no readable copy on the phone.
    void Read_GSM_Rx_Consolidated_NV_From_Phone(uint16_t nvMode, GsmRxConsolidatedMap& map, uint16_t& status);
    void Read_GSM_Rx_Consolidated_NV_From_Cache(uint16_t nvMode, GsmRxConsolidatedMap& map);

    // First 16 bytes of the phone's value of the (mode, 4, state) item;
    // zeros when the phone is absent or the read fails.
    void ReadElementNVFromPhone(int nvModeId, int state, uint8_t* out);

private:
    // Reference files of the last successful temperature-compensation load.
    std::string m_lastZbkFile;
    std::string m_lastNvSourceFile;
    std::string m_lastNvDefinitionFile;

    double m_txDynamicRange = 85.3;
    double m_txMaxPower = 28.3;
    double m_cdmaMinRxPower = -115.0;
    double m_cdmaDynamicRange = 102.4;

    std::array<TRUX_NamedIntVector, 16> m_dvgaColumns;
    std::array<TRUX_NamedIntVector, 96> m_lnaColumns;
    TRUX_NamedIntVector m_channelColumn;
    TRUX_NamedDoubleVector m_dlFrequencyColumn;

    // Tx linearizer working columns: groups of four (A, B, C1, C2, C3),
    // groups of sixteen (D1, D2, D3) and eight single columns.
    std::array<std::array<TRUX_NamedDoubleVector, 4>, 5> m_txGroups4;
    std::array<std::array<TRUX_NamedDoubleVector, 16>, 3> m_txGroups16;
    std::array<TRUX_NamedDoubleVector, 8> m_txSingles;
};
