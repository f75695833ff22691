#pragma once
// The measurement manager of every radio tester that speaks the ZSCPI
// dialect ("ZNTV:" commands): tester set-up (technology, band with the
// reload of the tester's loss tables, channel frequency, expected level),
// the Tx power measurement with its re-levelling, the list-mode
// calibration sweeps (generator list, analyzer power list, both) and the
// tester's path-loss correction tables. Command spellings follow the
// tester's dialect version, which the shared common manager reads once.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "base/RefPtr.h"
#include "cleancal/IRFCalCleanMeasurementManager.h"

class CZentrovaSCPICommonManager;
class IRFLinkManager;

class CRFCalCleanMeasurementManager_ZentrovaSCPI : public IRFCalCleanMeasurementManager {
public:
    // The process-wide object, made on first use; a failed construction
    // (no ZSCPI tester registered) is tried again on the next call.
    static CRFCalCleanMeasurementManager_ZentrovaSCPI* GetInstance();
    // Drops the process-wide object (tests and shutdown).
    static void ReleaseInstance();

    CRFCalCleanMeasurementManager_ZentrovaSCPI();
    ~CRFCalCleanMeasurementManager_ZentrovaSCPI() override;

    std::string ClassName() const override { return "CRFCalCleanMeasurementManager_ZentrovaSCPI"; }

    // Set-up.
    void TE_Set_Technology(int32_t technology) override;
    void TE_Set_Band(int32_t band, int32_t calType, bool skipPresenceCheck) override;
    void TE_GSM_Set_Format() override {}
    void TE_GSM_Set_Format(int32_t& format, int32_t& tsc, int32_t& mcs) override;
    using IRFCalCleanMeasurementManager::TE_Set_Channel_Frequency;
    void TE_Set_Channel_Frequency(double mhz) override;
    void TE_Set_UL_Expected_Level(double level) override;
    double TE_Get_Expected_Level(double level) override;
    double TE_Get_Level_Limit() override;
    void TE_Get_Apply_Path_Loss(bool& flag) override;
    void TE_Check_Short_Seg_Length_Feat_Supp() override;
    void TE_Get_Capabilities() override;
    void TE_Set_DL_Off() override {}
    double TE_Get_PAvT_Freq_Error() { return 0.0; }
    void UpdateULOffsets();
    void UpdateDLOffsets();
    // Polls "ZNTV:SENSe:<measurement>:LIST:STATus?" until a reply without
    // "0"; a negative time-out is 1000 ms.
    void Wait_For_Meas_To_Complete(int32_t timeoutMs, const std::string& measurement);

    // Tx power.
    void TE_Config_Tx_Power_Meas() override;
    using IRFCalCleanMeasurementManager::TE_Config_Filter_Type_Width;
    void TE_Config_Filter_Type_Width(uint32_t type, uint32_t width) override;
    using IRFCalCleanMeasurementManager::TE_Set_LTE_Power_Meas_Bandwidth;
    void TE_Set_LTE_Power_Meas_Bandwidth(uint32_t code) override;
    double TE_Measure_Tx_Power(int32_t portIndex) override;
    double TE_Measure_Tx_Power() override;
    void Set_Filter_Type(int32_t technology, uint32_t code);
    void Start_Power_List_Free_Run();
    int32_t TE_Perform_Measurements(std::vector<std::string>& results, double referenceLevel, uint32_t segments);

    // List-mode calibration sweeps.
    void TE_Config_Cal_Rx_Sweep_Impl(std::vector<TE_Segment>& segments, int32_t& startIndex, double& startTime,
                                     int32_t reserved, int32_t options) override;
    void TE_Config_Cal_Lin_Sweep(std::vector<TE_Segment>& segments, int32_t& startIndex, double& startTime) override;
    void TE_Config_Cal_TxRx_Sweep(std::vector<TE_Segment>& segments, int32_t& startIndex, double& startTime,
                                  int32_t reserved, int32_t modulated, int32_t alternateWaveform) override;
    void TE_Config_Cal_TxRx_Sweep_Retrigger() override;
    void TE_Config_Cal_TxRx_Sweep_Retrigger(std::vector<TE_Segment>&, int32_t&, double&, int32_t, int32_t,
                                            int32_t) override;
    void TE_Start_Cal_Rx_Sweep() override;
    void TE_Start_Cal_Lin_Sweep() override;
    void TE_Start_Cal_TxRx_Sweep() override;
    void TE_Get_Cal_Lin_Sweep_Results(std::vector<double>& results) override;
    void TE_Start_Tx_Sweep() override;
    void TE_Get_Tx_Sweep_Results(std::vector<double>& results) override;
    void TE_Get_Tx_Sweep_Results(std::vector<double>& results, int32_t reserved);
    void TE_Start_List_Mode_Sweep();
    void TE_Config_DL_Waveform(int32_t technology, bool alternateWaveform, bool modulated, bool cw);
    void Set_Trigger_Level(const double& level);
    void Set_List_Segment_Timing(double segmentDuration, double measurementOffset, double measurementDuration);

    // Path-loss tables.
    void LoadLossTable() override;
    using IRFCalCleanMeasurementManager::TE_Set_Path_Loss_Tables;
    void TE_Set_Path_Loss_Tables(int32_t input, int32_t output) override;
    void TE_Set_Path_Loss_Tables(int32_t unused) override;

    // Operations this tester does not offer.
    void TE_Measure_ACLR() override;
    void TE_Measure_Power_ACLR() override;
    void TE_Measure_InterModulation() override;
    void TE_Config_GSM_Self_Cal_Sweep() override;
    void TE_Get_GSM_Self_Cal_Sweep_Results() override;
    void TE_Store_CB_State() override;
    void TE_Load_Stored_CB_State() override;
    void TE_Config_GSM_RxFtmSeqCal() override;
    void TE_Close_GSM_RxFtmSeqCal_Measure() override;
    void TE_Start_GSM_RxFtmSeqCal() override;
    void TE_Config_GSM_Tx_Sweep_Polar();
    void TE_Start_GSM_Tx_Sweep_Polar();
    void TE_Get_GSM_Tx_Sweep_Results_Polar();
    void TE_Config_ORFS();
    void TE_Measure_ORFS();
    void TE_Get_ORFS();
    void TE_Get_PAvT_Results_By_Type();

    // Operations of the later tester families; not available in this build.
    void TE_Config_Tx_Sweep() override;
    void TE_Wait_For_Tx_Sweep_To_Complete() override;
    void TE_Get_RxTx_Vs_Freq_Results() override;

    // The timed wait for the analyzer power list: up to twice the caller's
    // allowance (ms).
    void TE_Wait_For_Tx_Sweep_To_Complete(int32_t allowanceMs) override;
    // The checked powers of the analyzer power list, one inner list per
    // channel run of the configured list (one list when the runs do not
    // match the readings); the tester's path-loss tables are cleared after.
    void TE_Get_RxTx_Vs_Freq_Results(int32_t& count, std::vector<std::vector<double>>& results);
    void TE_Get_Cal_RxTx_Vs_Freq_Results(int32_t count, std::vector<std::vector<double>>& results,
                                         int32_t reserved) override;
    void TE_Start_GSM_V4_Sweep() override;
    void TE_End_GSM_V4_Sweep() override;

    // State read by tests and by the link between the operations.
    double GetChannelFrequencyMHz() const { return m_ChannelFrequencyMHz; }
    int32_t GetBandCalType() const { return m_BandCalType; }
    const std::string& GetLoadedLossTableName() const { return m_LoadedLossTableName; }
    bool IsLossTableReloadNeeded() const { return m_applyPathLoss; }
    const std::vector<int32_t>& GetChannelSegmentCounts() const { return m_resultBoundaries; }
    double GetExpectedLevel() const { return m_ulExpectedLevel; }
    // The range in dB over which the measurements re-level (20 at start).
    void SetLevelCorrectionRange(double db) { m_timeBudget = db; }
    // The link manager the sweeps use; nullptr (the default) is the
    // station's, from the link-manager factory.
    void SetLinkManager(IRFLinkManager* link) { m_link = link; }

private:
    CZentrovaSCPICommonManager* Common();
    IRFLinkManager* Link();
    double Version();
    void Wait();
    // The attempt count of the re-levelling: ceil(range / 5).
    int32_t LevelAttempts() const;
    void UpdateOffsets(const char* name);
    [[noreturn]] void Fail(const std::string& text) const;
    [[noreturn]] void FailAt(const std::string& text, int32_t line) const;
    [[noreturn]] void Refuse(const char* text, const char* method) const;
    [[noreturn]] void TechnologyNotSupported(const char* method);
    // Refuses the current technology unless it is one of `allowed`.
    void RequireTechnology(std::span<const int32_t> allowed, const char* method);
    // CDMA, WCDMA, GSM, LTE, TD-SCDMA and NR5G SUB6; the power lists without GSM.
    static constexpr int32_t kListTechnologies[] = {0, 1, 2, 10, 11, 18};
    static constexpr int32_t kPowerListTechnologies[] = {0, 1, 10, 11, 18};
    // The list sweeps' checks of one segment: its frequency in
    // [0.4, highest] MHz (the message names `namedHighest`), then its level
    // against the worst loss so far.
    void CheckSegmentFrequency(double mhz, double highest, const char* direction, double namedHighest,
                               const std::string& method);
    void CheckSegmentLevel(bool uplink, double level, double worstLoss, double worstMHz, const std::string& method);
    void ReadPortConfiguration(std::string& uplinkPort, std::vector<std::string>& downlinkPorts, bool& present);
    void WritePathLossTables(const std::vector<int32_t>& inputSelectors, const std::vector<int32_t>& outputSelectors);
    void WriteLossTable(const std::string& table, const char* assign, const std::string& port,
                        const std::vector<std::pair<double, double>>& entries);
    std::vector<std::pair<double, double>> LossPairs(int32_t calPath);
    // The number at the start of a reply field (after blanks); false when
    // the field holds none.
    static bool ReadInt(const std::string& field, int32_t& value);
    static bool ReadDouble(const std::string& field, double& value);
    // A reply as a message shows it: without its line end.
    static std::string Shown(std::string reply);
    // Reading k of an analyzer power list reply (status code, power): fails
    // naming the index and the field when either holds no number.
    void ReadPowerListPair(const std::vector<std::string>& fields, size_t k, const std::string& method,
                           int32_t& code, double& power);

    // m_ExpectedLevel is the base's m_ulExpectedLevel, m_LevelCorrectionRange
    // its m_timeBudget, m_LossTableReloadNeeded its m_applyPathLoss,
    // m_ChannelChangeCount its m_tuningChanges and m_ChannelSegmentCounts
    // its m_resultBoundaries.
    double m_ChannelFrequencyMHz = 0.0;
    // Per channel run of the analyzer list, the segments the tester measures
    // (operation flag set): the tester returns one reading for each.
    std::vector<int32_t> m_MeasuredSegmentCounts;
    double m_GSMSweepTimeout = 0.0;
    double m_LevelHeadroom = 25.0;
    std::string m_LoadedLossTableName;
    int32_t m_LoadedLossTableBand = 0;
    int32_t m_BandCalType = 0;
    RefPtr<CZentrovaSCPICommonManager> m_CommonManager;
    IRFLinkManager* m_link = nullptr;
};
