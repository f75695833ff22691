#pragma once
// The measurement manager of the MT8820 radio communication analyzer: the
// measurement wait, the measurement-software version and what depends on
// it (capabilities, short segments, extra downlink tuning), set-up (GSM
// burst format, expected uplink level, LTE power bandwidth), the level
// rules, the station's path losses loaded into the tester's loss table,
// and the calibration linearizer, TxRx and matrix-mode sweeps on the
// tester's Tx/Rx frequency-sweep measurement.
#include <cstdint>
#include <string>
#include <vector>

#include "base/RefPtr.h"
#include "cleancal/IRFCalCleanMeasurementManager.h"

class C8820CommonManager;
class IRFLinkManager;

class CRFCalCleanMeasurementManager_8820 : public IRFCalCleanMeasurementManager {
public:
    // The process-wide object, made on first use.
    static CRFCalCleanMeasurementManager_8820* GetInstance();
    // Drops the process-wide object (tests and shutdown).
    static void ReleaseInstance();

    CRFCalCleanMeasurementManager_8820();
    ~CRFCalCleanMeasurementManager_8820() override;

    std::string ClassName() const override { return "CRFCalCleanMeasurementManager_8820"; }

    // Set-up, level rules, version-dependent features.
    void TE_GSM_Set_Format() override {}
    void TE_GSM_Set_Format(int32_t& format, int32_t& tsc, int32_t& mcs) override;
    void TE_Set_UL_Expected_Level(double level) override;
    double TE_Get_Expected_Level(double level) override;
    double TE_Get_Level_Limit() override;
    bool TE_RxTx_Needs_Extra_DL_Tuning_Segment() override;
    void TE_Check_Short_Seg_Length_Feat_Supp() override;
    void TE_Get_Capabilities() override;
    void TE_Set_LTE_Power_Meas_Bandwidth(uint32_t code) override;
    void TE_Set_DL_Off() override;
    void LoadLossTable() override;

    // Polls "SWP?" until 0, at most allowance + 5000 ms; returns the
    // elapsed milliseconds.
    int32_t Wait_For_Meas_To_Complete(int32_t allowanceMs);
    // Model 0 (neither B nor C), 1 (MT8820B) or 2 (MT8820C) and the version
    // of the measurement software of the personality in use.
    void GetMeasSoftwareVersion(int32_t technology, int32_t& model, int32_t& major, int32_t& minor, int32_t& patch);
    void UpdatePreDistCmdStyle();
    // The version numbers of a "MCSV?" reply ("S22.50#03" reads 22, 50, 3);
    // a number that cannot be read leaves its value.
    static void ReadSoftwareVersion(std::string reply, int32_t& major, int32_t& minor, int32_t& patch);
    // The values of a frequency-sweep reply, channel by channel: `real`
    // values per channel with `padding` values skipped between channels.
    // False (results untouched) when the reply holds fewer than that;
    // `available` is the number of values in the reply.
    static bool TakeChannelResults(const std::string& reply, int64_t channels, int64_t real, int64_t padding,
                                   std::vector<std::vector<double>>& results, size_t& available);
    // Downlink loss rules over a channel list of the current band.
    double GetMaxLossDLFrequency(const std::vector<int32_t>& channels);
    double GetDLLossSpread(const std::vector<int32_t>& channels);
    bool FitsLevelControlRange(const std::vector<double>& levels, const std::vector<int32_t>& channels);
    void UpdateULOffsets();
    void UpdateDLOffsets();

    // Calibration sweeps.
    void TE_Config_Cal_Lin_Sweep(std::vector<TE_Segment>& segments, int32_t& startIndex, double& timeOffset) override;
    virtual void TE_Config_Cal_Lin_Sweep_8820B(std::vector<TE_Segment>& segments, int32_t& startIndex,
                                               double& timeOffset);
    void TE_Start_Cal_Lin_Sweep() override;
    void TE_Get_Cal_Lin_Sweep_Results(std::vector<double>& results) override;
    void TE_Config_Cal_TxRx_Sweep(std::vector<TE_Segment>& segments, int32_t& startIndex, double& timeOffset,
                                  int32_t extraSegments, int32_t modulationOn, int32_t cpichOnly) override;
    void TE_Config_Cal_TxRx_Sweep_Retrigger() override;
    void TE_Config_Cal_TxRx_Sweep_Retrigger(std::vector<TE_Segment>&, int32_t&, double&, int32_t, int32_t,
                                            int32_t) override;
    virtual void TE_Config_Cal_Modulation_On(int32_t unused, bool modulationOn, bool cpichOnly);
    void TE_Start_Cal_TxRx_Sweep() override;
    void TE_Get_Cal_RxTx_Vs_Freq_Results(int32_t channels, std::vector<std::vector<double>>& results,
                                         int32_t extraSegments) override;
    void TE_Config_Cal_Sweep_Matrix_Mode(TE_Frame_Map& frames, int32_t a, int32_t b, int32_t c, bool modulationOn,
                                         bool cpichOnly) override;
    // The sweep wait: the measurement wait with the expected duration.
    void TE_Wait_For_Tx_Sweep_To_Complete(int32_t durationMs) override;

    // Operations the MT8820 does not offer.
    void TE_Config_GSM_Self_Cal_Sweep() override;
    void TE_Get_GSM_Self_Cal_Sweep_Results() override;
    void TE_Store_CB_State() override;
    void TE_Load_Stored_CB_State() override;
    void TE_Config_GSM_RxFtmSeqCal() override;
    void TE_Close_GSM_RxFtmSeqCal_Measure() override;
    void TE_Start_GSM_RxFtmSeqCal() override;

    // Measurements and sweeps this build does not have for the MT8820 yet.
    void TE_Config_Tx_Power_Meas() override;
    using IRFCalCleanMeasurementManager::TE_Measure_Tx_Power;
    double TE_Measure_Tx_Power() override;
    void TE_Measure_ACLR() override;
    void TE_Measure_Power_ACLR() override;
    void TE_Measure_InterModulation() override;
    void TE_Config_Tx_Sweep() override;
    void TE_Start_Tx_Sweep() override;
    void TE_Wait_For_Tx_Sweep_To_Complete() override;
    void TE_Get_Tx_Sweep_Results(std::vector<double>& results) override;
    void TE_Get_RxTx_Vs_Freq_Results() override;
    void TE_Start_GSM_V4_Sweep() override;
    void TE_End_GSM_V4_Sweep() override;

    // State read by tests.
    double GetExpectedLevel() const { return m_ulExpectedLevel; }
    int32_t GetPreDistCmdStyle() const { return m_preDistCmdStyle; }
    bool GetShortSegSupported() const { return m_shortSegSupported; }
    int32_t GetCalSweepChannelCount() const { return m_calSweepChannelCount; }
    int32_t GetCalSweepSegmentCount() const { return m_calSweepSegmentCount; }
    int32_t GetCalSweepChannelChanges() const { return m_tuningChanges; }
    int32_t GetMaxMatrixModeFrames() const { return m_maxMatrixModeFrames; }
    const std::vector<int32_t>& GetTxRxSegDurations() const { return m_txRxDurations; }
    const std::vector<int32_t>& GetLinSegDurations() const { return m_linDurations; }
    // The link manager the operations use; nullptr (the default) is the
    // station's, from the link-manager factory.
    void SetLinkManager(IRFLinkManager* link) { m_link = link; }

private:
    RefPtr<C8820CommonManager> Common();
    IRFLinkManager* Link();
    [[noreturn]] void FailMessage();
    [[noreturn]] void Refuse(const char* text, const char* method) const;
    [[noreturn]] void TechnologyNotSupported(int32_t technology, const char* method);
    // The UL/DL frequencies of a segment on the current band, downlink
    // switched off first on a time-division band.
    void StartFrequencies(const TE_Segment& start, double& dl, double& ul);
    // Frequency steps, loss trackers and level lists shared by the TxRx and
    // matrix-mode configurations.
    struct FrequencyStep {
        int32_t channel = 0;
        int32_t rfMode = 0;
        int32_t dlOffsetKhz = 0;
    };
    struct PowerStep {
        double ul = 0.0;
        double dl = 0.0;
    };
    void SendTxRxLists(const std::vector<FrequencyStep>& frequencies, const std::vector<PowerStep>& powers,
                       const TE_Segment& start, bool modulationOn, bool matrix, const char* method);
    void SendMeasurementFilter(int32_t bandwidthCode);
    static std::string ListNumber(double value);

    double m_measTimeoutMs = 0.0;
    int32_t m_calSweepChannelCount = 0;
    int32_t m_calSweepSegmentCount = 0;
    std::string m_lossTableCalConfig;
    int32_t m_preDistCmdStyle = 2;
    bool m_shortSegSupported = false;
    IRFLinkManager* m_link = nullptr;
};
