#pragma once
// The per-phone calibration data manager: the NV element store extended by
// the calibration computations, the NV mode vocabulary they share and the
// Tx AGC scale of the non-CDMA technologies.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "phonelib/caldata/GsmRxConsolidatedNv.h"
#include "phonelib/caldata/GsmTxDaRecords.h"
#include "phonelib/caldata/TRUX_CalDataTableLog.h"
#include "phonelib/caldata/TRUX_CalNVManager.h"
#include "phonelib/caldata/TRUX_NamedVector.h"

struct ESCSweepRecord;
struct RxNvContainer;
struct RxNVGenParameter;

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

    // The table writer of the generated data, on the manager's text log.
    TRUX_CalDataTableLog& GetDataTable();

    // Evaluates the piecewise-linear line through the source points at every
    // destination key (linear extrapolation outside), then clamps to
    // [minimum, maximum]; the integer form rounds half away from zero first.
    static void buildLineDataReal(const std::map<double, int32_t>& source, std::map<double, int32_t>& destination,
                                  int32_t minimum, int32_t maximum);
    static void buildLineDataReal(const std::map<int32_t, double>& source, std::map<int32_t, double>& destination,
                                  int32_t minimum, int32_t maximum);

    // Tx linearizer and Tx limit versus frequency NV (record layouts with
    // the entry points in DlixTxVsFreqApi.h); path 2 selects chain 2.
    void CDMA_Tx_LinVsFreq_Results(int nvModeId, uint8_t* measurement, const uint8_t* channelRecord,
                                   uint16_t* nvChannels, int32_t countsPerDb, int32_t flavour, uint8_t* results,
                                   bool storeChannelList, bool valid, int path);
    void CDMA_Tx_LimVsFreq_Results(int nvModeId, double maxPower, const uint8_t* measurement,
                                   const uint8_t* channelRecord, const uint16_t* nvChannels, uint8_t* results,
                                   bool valid, int path);

    // The version-1 Tx multi-linearizer structure of a complete Tx/Rx
    // calibration (Tx records of 98 bytes, measurement records of 422),
    // built in the buffer and staged; the record follows at 99880.
    bool CompleteV2V3TxRxCal(int nvModeId, const uint8_t* txRecords, const uint8_t* measurements, uint8_t* buffer,
                             int count, const int32_t* paValues, const int32_t* channels, int paCount);
    // The version-1 structure from the sweep records matched against the
    // calibration configuration (uint16 words: reference channels, channel
    // list, expected keys, entry keys, upper-bound channels, channel lists),
    // with frequency compensation; status: the number of tables.
    bool CompleteTxRxCal(int nvModeId, const uint8_t* txRecords, const uint8_t* measurements, uint8_t* buffer, int count,
                         const uint16_t* config, int16_t* status, uint16_t nvState, bool write);
    // The version-2 structure (linearizer tables per PA index and channel,
    // their extension entries); staged as measurement type 223, the record
    // following at 166440.
    bool CompleteTxRxCalRev2(int nvModeId, const uint8_t* txRecords, const uint8_t* measurements, uint8_t* buffer, int count,
                             const uint16_t* config, int16_t* status, int16_t* secondStatus, uint16_t nvState, bool write);

    // AM-PM points of an interleaved GSM polar phase sweep (512 points of
    // 24 bytes and a count; the output in the same layout).
    void GSM_Tx_Polar_Cal_ProcessTxSweep(const uint8_t* input, uint8_t* output);

    // Tx linearizer calibration: measurement intake (records in
    // txlin_record layouts) and the NV computations behind the entries.
    bool CDMA_Tx_LinCal_Results(int nvModeId, const uint8_t* measurement, uint8_t* results, bool write);
    void CDMA_TxLinCal_BetaScaling_Results(int nvModeId, const uint8_t* measurement, uint8_t* results, bool write,
                                           int chain);
    void WCDMA_TxLinCal_Other_ChanRange(int nvModeId, int channelRange, const uint8_t* measurement,
                                        uint8_t* results, bool write);
    void LoadTxLinMeasurementData(const uint8_t* record);
    void LoadTxLinBetaMeasurementData(const uint8_t* record, bool hdetOff);
    bool GenerateTxLinNV(int nvModeId, const uint8_t* measurement, uint8_t* results, bool write);
    void GenerateTxLinChanRangeNV(int nvModeId, int channelRange, const uint8_t* measurement, uint8_t* results,
                                  bool write);
    void GenerateTxLinBetaScalingNV(int nvModeId, const uint8_t* measurement, uint8_t* results, bool write);
    void GenerateCDMATxLinBetaScalingNV(int nvModeId, const uint8_t* measurement, uint8_t* results, bool write,
                                        int chain);

    // Rx ICI calibration (record in rx_ici_record layout): the filter
    // estimate, and its register words staged as NV (result slots of 3985
    // bytes: 0-16 per register, 17 and 18 in the array form).
    void Rx_ICI_Calibration_Algorithm(uint8_t* record);
    void Rx_ICI_Calibration_Results(uint16_t nvModeId, const uint8_t* record, uint8_t* slots, bool write);
    void Rx_ICI_Calibration_ComputeAndStoreNV(uint16_t nvModeId, const uint8_t* record, uint8_t* slots, bool write);

    // Rx offsets (records in the layouts of RxOffsetRecords.h; the record
    // and channel-list arrays are indexed by path).
    void CollectRxDVGALNAOffsets(int nvModeId, int recordCount, int path, int16_t callerValue,
                                 const uint8_t* results, uint8_t* offsetRecords, uint8_t* channelLists,
                                 uint8_t* secondRecords, bool* severalPowerModes, bool* found);
    void BuildRxOffsetTable(int nvModeId, const uint8_t* offsetRecord, const uint8_t* channelList);
    void Rx_Strovik_Cal_Results(int nvModeId, const uint8_t* input, uint8_t* record, bool pending, int extended);
    // The consolidated Rx NV of the band (measurement type 241) from the
    // run's ESC sweep records, through the Rx NV generation manager; the
    // parameter record says which NV container each device uses and whether
    // the phone's copy is merged.
    bool Generate_ESC_Consolidated_Rx_NV(int nvModeId, const ESCSweepRecord* records, int count,
                                         RxNvContainer* container, const RxNVGenParameter* parameters,
                                         bool pending);
    void CDMA_RxCal_Results(int nvModeId, bool midRange, double dvgaScale, const uint8_t* offsetRecord,
                            uint8_t* channelList, uint16_t* nvChannels, uint8_t* results, bool storeChannelList,
                            bool pending);
    void WCDMA_MultiCarrier_RxCal_Results(int nvModeId, int band, bool midRange, double dvgaScale,
                                          const uint8_t* offsetRecord, uint8_t* channelList, uint16_t* nvChannels,
                                          uint8_t* results, bool storeChannelList, bool pending, int nvChain = -1);
    // Rx NV of one receive path from ESC sweep results (records from byte
    // 22); nothing when the path has no offsets. The chain-map form hands
    // its value on as the NV chain; the enhanced form (LTE only) also
    // fills the path's part of the intra-band delta item (384 bytes, then
    // the Cal NV item record) and stages it with path 3.
    void Generate_ESC_Rx_NV(int nvModeId, int path, int count, const uint8_t* results, uint8_t* rxResults,
                            uint16_t* nvChannels, bool storeChannelList, bool pending, int chainMap = -1);
    void DEVUD_Generate_ESC_Rx_NV(int nvModeId, int path, int count, const uint8_t* results, uint8_t* rxResults,
                                  uint16_t* nvChannels, uint8_t* data, bool storeChannelList, bool pending);
    void GenerateRxDVGALNAOffsetVsFreqNV(int band, int nvModeId, int path, int nvChain, const uint8_t* channelList,
                                         bool midRange, double dvgaScale, const uint16_t* nvChannels,
                                         const uint8_t* offsetRecord, uint8_t* results, bool storeChannelList,
                                         bool pending);

    // The band's unified Rx calibration data item from ESC Rx records in
    // groups: per path and channel the offsets relative to the reference
    // channel, per path the reference channel's own.
    bool GenerateUnifiedEscRxNV(int nvModeId, uint16_t pathMask, int groups, const uint16_t* recordsPerGroup,
                                const uint16_t* singleChannel, uint16_t referenceChannel, const uint8_t* records,
                                const uint16_t* nvChannels, bool valid);
    const std::vector<uint16_t>& RxCalChannels() const { return m_rxCalChannels; }

    // Values computed by the test, staged as they are.
    void StoreCalChannelListNV(int nvModeId, int kind, const uint16_t* channels, int count, uint8_t* record,
                               bool pending);
    void VbattAdcCal(uint16_t minimum, uint16_t nominal, uint16_t maximum, uint8_t* record1, uint8_t* record2,
                     uint8_t* record3, bool pending);
    void ProcessCommonCalEscTxNV(int nvModeId, int path, int multiLinLength, bool pending, uint8_t* txResults,
                                 const uint8_t* hdetFlags, uint8_t* hdetRecord, uint8_t* txLimitRecord);
    void ProcessCommonCalEscRxNV(int nvModeId, int path, bool pending, uint8_t* rxResults, const uint16_t* channels);

    // GSM Tx DA calibration (layouts in GsmTxDaRecords.h): the classic
    // per-item NV, the per-chain Tx calibration payload, the PCL records and
    // the linear envelope DC value.
    void GSM_Tx_DA_Cal_Results(int nvModeId, const uint8_t* input, uint8_t* result, bool write, bool stage);
    void GSM_Tx_DA_Cal_Results_ExtendedRGI(int nvModeId, const uint8_t* input, uint8_t* result, bool write,
                                           bool stage);
    void GSM_Tx_DA_NV(int nvModeId, const uint8_t* input, const uint8_t* daResults, uint8_t* buffer, bool write);
    void GSM_Tx_DA_NV_ExtendedRGI(int nvModeId, const uint8_t* input, const uint8_t* daResults, uint8_t* buffer,
                                  bool write);
    void GSM_Tx_DA_PCL_NV(int nvModeId, const uint8_t* pclRecord, uint8_t* buffer, int staticSize, bool write);
    // The per-chain payload with the predistortion results (layout in
    // GsmTxDaRecords.h) of n channels and the second predistortion value;
    // W and the first n index-list entries go to the buffer.
    void GSM_Tx_DA_Predist_NV(int nvModeId, const uint8_t* input, const uint8_t* daResults, const uint8_t* predist,
                              int n, int secondValue, uint8_t* buffer, bool write);
    void GSM_Tx_DA_Predist_NV_ExtendedRGI(int nvModeId, const uint8_t* input, const uint8_t* daResults,
                                          const uint8_t* predist, int n, int secondValue, uint8_t* buffer,
                                          bool write);
    // The second consolidated layout: one flat record list keyed by chain
    // and keyC, replacing the staged item.
    void GSM_Tx_DA_Predist_Consolidated_NV_V2(int nvModeId, int keyC, const uint8_t* input, int n, int secondValue,
                                              uint8_t* buffer, bool write, const uint8_t* daResults,
                                              const uint8_t* predist);
    // Fills the caller's tree-NV structure (gsm_tx_da::kTreeSize bytes);
    // stages nothing.
    static void GSM_Tx_DA_Predist_Tree_NV(const uint8_t* input, int n, int secondValue, uint8_t* tree,
                                          const uint8_t* daResults, const uint8_t* predist);
    // The band's consolidated GSM Tx calibration item: the staged blocks of
    // other keys, then a new block for (input byte 1, keyC, keyB) with the
    // DA lists and, with n > 0, the predistortion tables (layout of the
    // predistortion results in GsmTxDaRecords.h).
    void GSM_Tx_Consolidated_NV(int nvModeId, int keyB, int keyC, const uint8_t* input, int n, int secondValue,
                                uint8_t* buffer, bool write, const uint8_t* daResults, const uint8_t* predist);
    // Copies the staged consolidated payload into buffer without the block
    // of the key; returns the new payload size (at least 4).
    size_t CopyConsolidatedNVWithoutBlock(int nvModeId, const uint8_t key[3], uint8_t* buffer, size_t capacity);
    void GSM_Tx_Linear_Env_DC_Cal_Results(int nvModeId, int value, uint8_t* record, bool write);

    // FBRx calibration results packed into their RFNV items (payload form of
    // the Cal NV item record).
    void Generate_FBRX_DROOP_NV_V2(int nvModeId, const uint8_t* input, uint8_t* output, bool write);
    void Generate_FBRX_DROOP_NV(int nvModeId, const uint8_t* input, uint8_t* output, int state);
    void Generate_FBRX_DC_NV(int nvModeId, int state, int count, int mode, const uint8_t* input, uint8_t* output);
    void Generate_FBRX_GAIN_FREQ_NV(int nvModeId, int state, int count, int channelCount, const uint16_t* channels,
                                    const uint8_t* input, uint8_t* output, bool write);
    void Generate_GSM_FBRX_CAL_NV(int measurementType, int band, int channelCount, const int32_t* channels,
                                  int count, const uint8_t* entries);
    void Process_CommonCAL_ESC_Consolidated_Rx_NV(int nvModeId, int size, bool write, uint8_t* buffer);
    // Helpers of the ESC Tx NV generators.
    void StageFBRxChannelMapNV(int nvModeId, int state,
                               const std::map<int, std::map<int, std::pair<int32_t, int32_t>>>& map,
                               uint8_t* buffer);
    static void BuildFBRxGainRecord(bool extended, uint8_t* output, const uint8_t* source, const uint8_t* second);

    // GSM single-step and thermistor calibration results (record layouts
    // with the entry points in DlixGsmSingleApi.h).
    void GSM_Tx_RSB_Cal_Results(int nvModeId, uint8_t a, uint8_t b, uint8_t* record, bool write);
    void GSM_Tx_4xFMod_Cal_Results(int nvModeId, int value, uint8_t* record, bool write);
    void GSM_Tx_Delay_Cal_Results(int nvModeId, int delay, uint8_t* record, bool write);
    void GSM_Tx_Delay_Cal_Results_v2(int nvModeId, int delay, int selector, uint8_t* record, bool write);
    void GSM_Tx_Pout_Cal_Results(int nvModeId, uint8_t d, uint8_t* record, bool write);
    void GSM_CAL_ARFCN(int nvModeId, const uint16_t* list, uint8_t count, uint8_t* record, bool write);
    void GSM_CARRIER_SUPRRESSION(int nvModeId, int16_t a, int16_t b, uint8_t* record, bool write);
    void GSM_Rx_Gain_Range_Results(int nvModeId, const uint8_t* input, uint8_t* output, bool write);
    int GSM_RX_CALIBRATION_GENERATE_NV(int nvModeId, const uint8_t* input, uint8_t* output, bool write);
    int GSM_RX_CALIBRATION_GENERATE_NV_HI_LIN(int nvModeId, const uint8_t* input, uint8_t* output, bool write);
    void GSM_RX_DC_CALIBRATION_GENERATE_NV(int nvModeId, const uint8_t* input, uint8_t* output, bool write);
    void Internal_Thermistor_Calibration_Results(const uint8_t* input, uint8_t* slots, bool write);

    // GSM SMPS PDM and PA DAC DC offset tables fitted per PCL (records of
    // 1216 and 884 bytes; result area of 4049 bytes with the record at 64).
    bool GSM_Tx_DC_DC_PDM_Cal_Results(int nvModeId, uint8_t* data, uint8_t* result, bool valid);
    bool GSM_Tx_PA_DAC_Cal_Results(int nvModeId, uint8_t* data, uint8_t* result, bool valid);

    const TRUX_NamedDoubleVector& TxLinPowerColumn(size_t slot) const { return m_txLinPowerColumns.at(slot); }
    const TRUX_NamedIntVector& TxLinPdmColumn(size_t slot) const { return m_txLinPdmColumns.at(slot); }
    const TRUX_NamedDoubleVector& HdetPowerColumn() const { return m_hdetPowerColumn; }
    const TRUX_NamedIntVector& HdetColumn() const { return m_hdetColumn; }
    const TRUX_NamedIntVector& LpmHdetColumn() const { return m_lpmHdetColumn; }
    const TRUX_NamedIntVector& TxLinGainStates() const { return m_txLinGainStates; }

    // Tx linearizer working stores 1 to 4 (emptied with the Tx linearizer
    // columns).
    TRUX_NamedDoubleVector& TxLinStore(int number) { return m_escTxStores.at(static_cast<size_t>(number - 1)); }
    // Files the temperature-compensation adjustment loaded last.
    std::string m_lastZbkFile;
    std::string m_lastNvSourceFile;
    std::string m_lastNvDefinitionFile;
    // AM-AM / AM-PM segments of GSM polar calibration (the PA DAC results
    // have their lists in m_paDacLists).
    std::vector<double> m_gsmPolarStore1;
    std::vector<double> m_gsmPolarStore2;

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
        return m_txGroupsC.at(static_cast<size_t>(family - 1)).at(slot);
    }
    TRUX_NamedDoubleVector& TxLinVsFreqStore(int number) { return m_txSingles.at(static_cast<size_t>(number - 1)); }
    // Uplink frequency of a channel of the NV mode's band; the channel
    // number itself where the band has no frequency arithmetic here.
    static double UplinkFrequencyOf(int nvModeId, uint16_t channel);

private:
    void GsmTxDaResults(const GsmTxDaLayout& layout, int nvModeId, const uint8_t* input, uint8_t* result, bool write,
                        bool stage);
    // predist == nullptr: the DA-only form (no predistortion header values,
    // no W); otherwise the predistortion form with n channels of tables.
    void GsmTxDaPayload(const GsmTxDaLayout& layout, int nvModeId, const uint8_t* input, const uint8_t* daResults,
                        uint8_t* buffer, bool write, const uint8_t* predist = nullptr, int n = 0,
                        int secondValue = 0);

    // The AGC and PDM lists of a linearizer on a PDM grid (slot of the
    // beta-scaling record, n keys), logged; the accepted pairs also go to
    // the block, which is marked filled.
    void BuildPdmGridLinearizer(int nvModeId, const uint8_t* measurement, size_t slot, int n, uint8_t* block,
                                TRUX_NamedIntVector& powerList, TRUX_NamedIntVector& pdmList);
    // The HDET and LPM HDET items of the beta-scaling calibration; chain -1
    // for the WCDMA, LTE and TD-SCDMA modes.
    void GenerateBetaScalingHdetNV(int nvModeId, const uint8_t* measurement, uint8_t* results, bool write, int chain);

    int GsmRxCalibrationNV(int nvModeId, const uint8_t* input, uint8_t* output, bool write, const int* types);

    // Per-slot power and PDM columns of a Tx linearizer record, logged.
    void LoadTxLinSlots(const uint8_t* record, size_t countsAt, size_t gainStatesAt, uint32_t slots,
                        const char* powerName, const char* titleEnd);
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

    // Tx linearizer working columns: the per-slot powers (A) and PDM values
    // (B) with the HDET columns and the gain-state list, the groups of four
    // C1, C2, C3, the groups of sixteen D1, D2, D3 and four single columns.
    std::array<TRUX_NamedDoubleVector, 4> m_txLinPowerColumns;
    std::array<TRUX_NamedIntVector, 4> m_txLinPdmColumns;
    TRUX_NamedDoubleVector m_hdetPowerColumn;
    TRUX_NamedIntVector m_hdetColumn;
    TRUX_NamedIntVector m_lpmHdetColumn;
    TRUX_NamedIntVector m_txLinGainStates;
    std::array<std::array<TRUX_NamedDoubleVector, 4>, 3> m_txGroupsC;
    std::array<std::array<TRUX_NamedDoubleVector, 16>, 3> m_txGroups16;
    std::array<TRUX_NamedDoubleVector, 4> m_txSingles;

    TRUX_CalDataTableLog m_dataTable;

    std::vector<uint16_t> m_rxCalChannels;

    // Working lists of the GSM SMPS PDM and PA DAC calibrations.
    std::vector<TRUX_NamedDoubleVector> m_smpsLists = std::vector<TRUX_NamedDoubleVector>(9);
    std::vector<TRUX_NamedDoubleVector> m_paDacLists = std::vector<TRUX_NamedDoubleVector>(5);
    // Tx linearizer working stores 1 to 4 of the ESC Tx generation.
    std::array<TRUX_NamedDoubleVector, 4> m_escTxStores;
    // Limit-versus-frequency channels and their uplink frequencies.
    TRUX_NamedDoubleVector m_txLimVsFreqStore1;
    TRUX_NamedDoubleVector m_txLimVsFreqStore2;
};
