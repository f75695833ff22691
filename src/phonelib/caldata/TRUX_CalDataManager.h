#pragma once
// The per-phone calibration data manager: the NV element store extended by
// the calibration computations, the NV mode vocabulary they share and the
// Tx AGC scale of the non-CDMA technologies.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "phonelib/caldata/TRUX_CalNVManager.h"
#include "phonelib/caldata/TRUX_CalDataTableLog.h"
#include "phonelib/caldata/TRUX_NamedVector.h"

struct ESCSweepRecord;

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

    // First 16 bytes of the phone's value of the (mode, 4, state) item;
    // zeros when the phone is absent or the read fails.
    void ReadElementNVFromPhone(int nvModeId, int state, uint8_t* out);

    // Tx linearizer working stores 1 to 4 (emptied with the Tx linearizer
    // columns).
    TRUX_NamedDoubleVector& TxLinStore(int number) { return m_txSingles.at(static_cast<size_t>(number - 1)); }
    // Files the temperature-compensation adjustment loaded last.
    std::string m_lastZbkFile;
    std::string m_lastNvSourceFile;
    std::string m_lastNvDefinitionFile;
    // AM-AM / AM-PM segments of GSM polar calibration and the GSM DC-DC PDM
    // and PA DAC result stores.
    std::vector<double> m_gsmPolarStore1;
    std::vector<double> m_gsmPolarStore2;
    std::array<std::vector<double>, 12> m_gsmPaStores;
    // The table writer of the generated data, on the manager's text log.
    TRUX_CalDataTableLog& GetDataTable();

    // ESC Tx calibration NV from the sweep records of one run. hdetParams,
    // hdetResult and limVsFreqResult are the caller's HDET records; result
    // is the zeroed 472,393-byte result record. Errors raise
    // TRUX_CalDataManager_Exception*.
    void Generate_ESC_Tx_NV(uint16_t nvModeId, uint16_t chain, uint16_t count, int32_t referenceChannel,
                            int32_t defaultUpperChannel, const uint8_t* hdetParams, uint8_t* hdetResult,
                            uint8_t* limVsFreqResult, const ESCSweepRecord* records, uint8_t* result, bool cache);
    // As Generate_ESC_Tx_NV without the extra max-bias linearizer copies.
    void Generate_ESC_Tx_NV_V2(uint16_t nvModeId, uint16_t chain, uint16_t count, int32_t referenceChannel,
                               int32_t defaultUpperChannel, const uint8_t* hdetParams, uint8_t* hdetResult,
                               uint8_t* limVsFreqResult, const ESCSweepRecord* records, uint8_t* result, bool cache);
    // The member that merges the ET prototype-calibration tables (counts and
    // pointers of the caller's table set).
    void Generate_ESC_and_ProtoCal_Tx_NV(uint16_t nvModeId, uint16_t chain, uint16_t count, int32_t referenceChannel,
                                         int32_t defaultUpperChannel, const uint8_t* hdetParams, uint8_t* hdetResult,
                                         uint8_t* limVsFreqResult, const ESCSweepRecord* records,
                                         uint16_t protoCount, uint16_t freqCompCount, uint16_t rgiDeltaCount,
                                         uint16_t etPaState, const uint8_t* proto, const uint8_t* freqComp,
                                         const uint8_t* rgiDelta, uint8_t* result, bool cache);

    // Tx limit versus frequency (V2): the measured channels' HDET at the
    // desired maximum power, against the reference channel's sweep, in Tx
    // AGC counts over the NV channels' uplink frequencies (records of
    // TxLimVsFreqV2.h).
    void DEVUD_CDMA_Tx_LimVsFreq_Results_V2(uint16_t nvModeId, double maxPower, const uint8_t* measurement,
                                            const uint8_t* reference, const uint8_t* channels,
                                            const uint16_t* nvChannels, uint8_t* result, bool cache);
    void Generate_Tx_LimVsFreq_NV_V2(uint16_t nvModeId, double maxPower, const uint8_t* measurement,
                                     const uint8_t* reference, const uint8_t* channels, const uint16_t* nvChannels,
                                     uint8_t* result, bool cache);
    // Files the per-channel limit-versus-frequency points (labels
    // "<channel>_PDM", "_Power", "_HDET") and the channels with their uplink
    // frequencies, after emptying those stores.
    void FileTxLimVsFreqMeasurements(uint16_t nvModeId, const uint8_t* measurement, const uint8_t* channels);
    // Per-channel tables: 1 powers, 2 HDET readings, 3 PDMs.
    TRUX_NamedDoubleVector& TxLimVsFreqTable(int family, size_t channel)
    {
        return m_txGroups16.at(static_cast<size_t>(family - 1)).at(channel);
    }
    const TRUX_NamedDoubleVector& TxLimVsFreqStore(int number) const
    {
        return number == 1 ? m_txLimVsFreqStore1 : m_txLimVsFreqStore2;
    }

    // Tx-versus-frequency compensation NV of the MTD form (records of
    // TxLinVsFreqMtd.h): log, empty the stores, clear the channel list past
    // the channel count, file the measurements, generate. Returns 0.
    int DEVUD_CDMA_Tx_LinVsFreq_Results_MTD(uint16_t nvModeId, const uint8_t* measurement, const uint8_t* channels,
                                            uint16_t* channelList, int32_t scale, int32_t layout, uint8_t* output,
                                            bool channelListItem, bool cache);
    void Generate_Tx_LinVsFreq_NV_MTD(uint16_t nvModeId, const uint8_t* measurement, const uint8_t* channels,
                                      const uint16_t* channelList, int32_t scale, int32_t layout, uint8_t* output,
                                      bool channelListItem, bool cache);
    // Curves of the measured channels over their uplink frequencies: tables
    // 1 (main), 2 and 3 (second measurement) per PA-state slot.
    void FileTxLinVsFreqMeasurements(uint16_t nvModeId, const uint8_t* measurement, const uint8_t* channels);
    TRUX_NamedDoubleVector& TxLinVsFreqTable(int family, size_t slot)
    {
        return m_txGroups4.at(static_cast<size_t>(family + 1)).at(slot);
    }
    TRUX_NamedDoubleVector& TxLinVsFreqStore(int number) { return m_txSingles.at(static_cast<size_t>(number + 3)); }
    // Uplink frequency of a channel of the NV mode's band; the channel
    // number itself where the band has no frequency arithmetic here.
    static double UplinkFrequencyOf(int nvModeId, uint16_t channel);

private:
    void GenerateEscTxNv(int member, uint16_t nvModeId, uint16_t chain, uint16_t count, int32_t referenceChannel,
                         int32_t defaultUpperChannel, const uint8_t* hdetParams, uint8_t* hdetResult,
                         uint8_t* limVsFreqResult, const ESCSweepRecord* records, uint8_t* result, bool cache);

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
    TRUX_CalDataTableLog m_dataTable;
    // Limit-versus-frequency channels and their uplink frequencies.
    TRUX_NamedDoubleVector m_txLimVsFreqStore1;
    TRUX_NamedDoubleVector m_txLimVsFreqStore2;
};
