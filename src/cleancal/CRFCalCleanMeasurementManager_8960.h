#pragma once
// The measurement manager of the 8960 test set: set-up (GSM burst format,
// expected uplink level, level rules), the wait for a measurement, the Tx
// power measurement with its re-levelling, ACLR and ORFS, the Tx step and
// fast-device-tune sweeps, the calibration linearizer and TxRx sweeps, the
// GSM step sweeps on the PCAL measurement, the integrity check and the
// operations the test set does not offer.
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "base/RefPtr.h"
#include "cleancal/IRFCalCleanMeasurementManager.h"
#include "cleancal/TesterMeasurementRecords.h"

class C8960CommonManager;
class IRFLinkManager;

class CRFCalCleanMeasurementManager_8960 : public IRFCalCleanMeasurementManager {
public:
    // The process-wide object, made on first use.
    static CRFCalCleanMeasurementManager_8960* GetInstance();
    // Drops the process-wide object (tests and shutdown).
    static void ReleaseInstance();

    CRFCalCleanMeasurementManager_8960();
    ~CRFCalCleanMeasurementManager_8960() override;

    std::string ClassName() const override { return "CRFCalCleanMeasurementManager_8960"; }

    // Set-up, level rules, capabilities.
    void TE_GSM_Set_Format() override {}
    void TE_GSM_Set_Format(int32_t& format, int32_t& tsc, int32_t& mcs) override;
    void TE_Set_UL_Expected_Level(double level) override;
    double TE_Get_Expected_Level(double level) override;
    double TE_Get_Level_Limit() override;
    bool TE_Is_RxTx_Supported() override;
    void TE_Check_Short_Seg_Length_Feat_Supp() override;
    void TE_Get_Capabilities() override;
    // Returns for 0 and the accepted codes; otherwise switches the PCAL
    // measurement off and throws the code's text and error name.
    virtual void TE_Check_Integrity(uint32_t& code, std::vector<int32_t>& accepted);
    // Polls "INITiate:DONE?" until a reply holding "NONE", at most the
    // time-out + 5000 ms.
    void Wait_For_Meas_To_Complete(int32_t timeoutMs, std::string measurement);

    // Tx power, ACLR, ORFS.
    void TE_Config_Tx_Power_Meas() override;
    using IRFCalCleanMeasurementManager::TE_Measure_Tx_Power;
    double TE_Measure_Tx_Power() override;
    void TE_Measure_ACLR() override;
    virtual void TE_Measure_ACLR(int32_t averages, TE_ACLR_Results& results);
    void TE_Measure_Power_ACLR() override;
    virtual double TE_Measure_Power_ACLR(TE_Power_ACLR_Params& params, TE_ACLR_Results& results);
    virtual void TE_Config_ORFS(TE_ORFS_Config& config);
    virtual void TE_Measure_ORFS();
    virtual void TE_Get_ORFS(int32_t& expected, std::vector<double>& results);

    // Tx step sweep and RxTx versus frequency.
    void TE_Config_Tx_Sweep() override;
    virtual void TE_Config_Tx_Sweep(TE_Tx_Sweep_Cfg& config);
    void TE_Start_Tx_Sweep() override;
    void TE_Wait_For_Tx_Sweep_To_Complete() override;
    void TE_Wait_For_Tx_Sweep_To_Complete(int32_t timeoutMs) override;
    void TE_Get_Tx_Sweep_Results(std::vector<double>& results) override;
    void TE_Config_RxTx_Vs_Freq(CTE_RxTx_Vs_Freq_Cfg_Params& config) override;
    void TE_Start_RxTx_Vs_Freq() override;
    void TE_Get_RxTx_Vs_Freq_Results() override;
    virtual void TE_Get_RxTx_Vs_Freq_Results(int32_t& expected, std::vector<std::vector<double>>& results);
    void TE_Close_RxTx_Measurement() override;
    void TE_Get_Cal_RxTx_Vs_Freq_Results(int32_t expected, std::vector<std::vector<double>>& results,
                                         int32_t extraSegments) override;

    // Calibration sweeps.
    void TE_Config_Cal_Lin_Sweep(std::vector<TE_Segment>& segments, int32_t& startIndex, double& timeOffset) override;
    void TE_Start_Cal_Lin_Sweep() override;
    void TE_Get_Cal_Lin_Sweep_Results(std::vector<double>& results) override;
    void TE_Config_Cal_TxRx_Sweep(std::vector<TE_Segment>& segments, int32_t& startIndex, double& timeOffset,
                                  int32_t extraSteps, int32_t unused, int32_t pilotOnly) override;
    void TE_Config_Cal_TxRx_Sweep_Retrigger() override;
    void TE_Config_Cal_TxRx_Sweep_Retrigger(std::vector<TE_Segment>&, int32_t&, double&, int32_t, int32_t,
                                            int32_t) override;
    void TE_Start_Cal_TxRx_Sweep() override;

    // GSM step sweeps on the PCAL measurement.
    virtual void TE_Config_GSM_Tx_Sweep_Polar(GSM_Tx_Sweep_Cfg& config);
    virtual void TE_Start_GSM_Tx_Sweep_Polar();
    virtual void TE_Get_GSM_Tx_Sweep_Results_Polar(int32_t* expected,
                                                   std::vector<std::pair<double, double>>& results);
    virtual void TE_Config_GSM_Tx_Sweep(GSM_Tx_Sweep_Cfg& config);
    virtual void TE_Start_GSM_Tx_Sweep();
    virtual void TE_Get_GSM_Tx_Sweep_Results(int32_t* expected, std::vector<double>& results, int32_t unused);
    virtual void TE_Config_GSM_PAvT(GSM_Tx_Sweep_Cfg& config, bool* narrowFilter);
    virtual void TE_Start_GSM_PAvT();
    virtual void TE_Get_GSM_PAvT(int32_t* expected, std::vector<std::pair<double, double>>& results);

    // Pre-distortion capture on the PCAL measurement: 10 MHz sample rate,
    // trunc(length x 0.25 x 10^7 / 270833) + 1000 samples. The data are
    // read as IEEE 488.2 definite-length blocks of big-endian floats; the
    // tester's sample count is bounded by both blocks and the buffers.
    virtual void TE_Config_PreDist_Capture(uint32_t captureLength, uint32_t* sampleCount, uint32_t* sampleRateHz);
    virtual void TE_Start_PreDist_Capture();
    virtual void TE_Get_PreDist_Capture_Data(uint32_t* sampleCount, std::vector<float>& phases,
                                             std::vector<float>& amplitudes);

    // GSM V4 frame sweeps. Set-ups whose band, channel or frame counts
    // reach past their lists are refused before anything is sent; a fetch
    // holding fewer values than frames read is refused.
    using FrequencyMap = std::map<int32_t, std::map<int32_t, double>>;
    virtual void TE_Config_GSM_V4_TxRx_Sweep(double* expectedPower, GSM_V4_Sweep_Cfg& config, int32_t unused);
    virtual void TE_Config_GSM_V4_Tx_Sweep(double* expectedPower, FrequencyMap& uplink, GSM_V4_Sweep_Cfg& config);
    virtual void TE_Get_GSM_V4_Tx_Sweep_Results(uint16_t* slotCount, const uint8_t* slotMap,
                                                std::vector<double>& destination, uint16_t valuesPerGroup,
                                                uint16_t skipSlots);
    void TE_Start_GSM_V4_Sweep() override;
    void TE_End_GSM_V4_Sweep() override;
    void TE_Meas_Delay_GSM_V4_Sweep() {}

    // Operations the 8960 does not offer.
    void TE_Measure_InterModulation() override;
    void TE_Config_GSM_Self_Cal_Sweep() override;
    void TE_Get_GSM_Self_Cal_Sweep_Results() override;
    void TE_Get_GSM_V4_FBRx_Sweep_Results();
    void TE_Config_GSM_V4_FBRx_Sweep();
    void TE_Start_GSM_V4_FBRx_Sweep();
    void TE_Store_CB_State() override;
    void TE_Load_Stored_CB_State() override;
    void TE_Config_GSM_RxFtmSeqCal() override;
    void TE_Close_GSM_RxFtmSeqCal_Measure() override;
    void TE_Start_GSM_RxFtmSeqCal() override;
    virtual void TE_Config_GSM_V4_Rx_Sweep();
    void TE_Set_DL_Off() override {}
    void LoadLossTable() override {}

    // State read by tests.
    double GetExpectedLevel() const { return m_ulExpectedLevel; }
    double GetMeasTimeoutMs() const { return m_measTimeoutMs; }
    const std::vector<int32_t>& GetTxRxSegDurations() const { return m_txRxDurations; }
    const std::vector<int32_t>& GetLinSegDurations() const { return m_linDurations; }
    // The link manager the level rules use; nullptr (the default) is the
    // station's, from the link-manager factory.
    void SetLinkManager(IRFLinkManager* link) { m_link = link; }

private:
    RefPtr<C8960CommonManager> Common();
    IRFLinkManager* Link();
    [[noreturn]] void Fail(const std::string& text) const;
    [[noreturn]] void FailMessage();
    [[noreturn]] void Refuse(const char* text, const char* method) const;
    [[noreturn]] void TechnologyNotSupported(int32_t technology, const char* method);
    // "CTDP" for CDMA, "WTDP" for WCDMA and LTE (by personality).
    std::string StepPowerName(const char* method);
    void CheckGsm(const char* method);
    // Writes the query and reads its definite-length block into the
    // buffer; returns the data length (0 with `ok` false when the block
    // cannot be read).
    size_t ReadBlock(const std::string& query, std::vector<char>& buffer, size_t& dataOffset, bool& ok);
    // Refuses a GSM V4 set-up whose counts reach past its lists or whose
    // frame groups reach past its frame count.
    void CheckGsmV4Counts(const GSM_V4_Sweep_Cfg& config, const char* method);
    // A reply split at ",", empty pieces kept, without its line end.
    static std::vector<std::string> SplitReply(std::string reply);
    // A number of a composed list: general notation, six digits.
    static std::string ListNumber(double value);
    // The losses of a path at a frequency, negated and rounded to 0.001 dB.
    double NegatedLoss(int32_t calPath, double mhz);

    double m_measTimeoutMs = 0.0;
    double m_wcdmaTxPowerOffsetDb = 0.26;
    IRFLinkManager* m_link = nullptr;
};
