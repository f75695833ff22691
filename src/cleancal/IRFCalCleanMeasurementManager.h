#pragma once
// The measurement side of the station's radio tester: the state shared by
// the tester classes and the phone wrappers (tester session, phone handle,
// technology, band, capabilities, segment durations, path-loss flag), the
// base bodies of the tester operations, and the small shared operations.
// One object per process, of the class the factory chooses.
//
// Tester operations whose records belong to the sweep and measurement
// families built with the tester classes take no arguments here; their
// argument lists come with those families.
#include <array>
#include <cstdint>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "cleancal/GsmFtmSeqRxCalParams.h"
#include "cleancal/GsmTxSweepParams.h"
#include "cleancal/RfmPathTriple.h"
#include "cleancal/RxTxVsFreqParams.h"
#include "cleancal/TE_Segment.h"
#include "cleancal/TxCalDataParams.h"
#include "phonelib/ftm/XoCalParams.h"
#include "phonelib/ftm/FreqCalSweep.h"

class CIEEE488_EV;
class ICalibrationManager;
class ICalPathProvider;
struct LegacySweepRecord;
struct ESCSweepRecord;
struct CalSweepResult;
struct TesterStepRecord;

// The tester-capabilities record, filled by a tester's TE_Get_Capabilities.
struct TE_Capabilities {
    uint8_t featureFlags1to4[4] = {0, 0, 0, 0};
    int32_t value1 = 0;
    int32_t value2 = 0;
    double level = 0.0;
    int32_t value3 = 0;
    uint8_t featureFlags5to10[6] = {0, 0, 0, 0, 0, 0};
    uint8_t listModeSupport = 0;
    uint8_t featureFlag11 = 0;
    uint8_t gsmFrameSweepSupport = 0;
    uint8_t gsmFrameSweepFlag = 0;
    uint16_t frameValues[3] = {0, 0, 0};
    uint16_t maxCallBoxFrames = 0;
    int32_t testerInternalValue = 0;  // not copied by Get_TE_Capabilities
    uint8_t featureFlag12 = 0;
    uint8_t rxTriggerCalSupport = 0;
    std::vector<uint8_t> byteTable;
    // Carrier-aggregation sweeps align one channel group only (no tester
    // sets it yet).
    uint8_t singleGroupAlign = 0;
};

// Named readings of the record for the sweep agents: the most segments the
// tester takes in one sweep (value 1), and whether a longer sweep stays one
// list once a record is repeated at each PA-state (level) change (feature
// flag 3, which the measurement handler reads as the level change in a
// sweep) rather than being split.
inline uint32_t TE_MaxSweepSegments(const TE_Capabilities& c) { return c.value1 > 0 ? uint32_t(c.value1) : 0u; }
inline bool TE_KeepsLongSweeps(const TE_Capabilities& c) { return c.featureFlags1to4[2] != 0; }
// The most steps of the tester's calibration list (400 on the 8960 family).
inline uint32_t TE_MaxListSteps(const TE_Capabilities& c) { return c.value2 > 0 ? uint32_t(c.value2) : 0u; }

// One adaptive-receiver calibration reading per Rx power mode.
struct Strovik_Cal_Reading {
    uint16_t lead = 0;  // the same in every reading of one reply
    uint16_t close = 0;
    uint16_t far = 0;
    bool operator==(const Strovik_Cal_Reading&) const = default;
};

// RGI limits of one Tx power mode.
struct RGI_Range {
    int32_t Min = 0;
    int32_t Max = 0;
    bool operator==(const RGI_Range&) const = default;
};

class IRFCalCleanMeasurementManager {
public:
    IRFCalCleanMeasurementManager();
    virtual ~IRFCalCleanMeasurementManager();
    IRFCalCleanMeasurementManager(const IRFCalCleanMeasurementManager&) = delete;
    IRFCalCleanMeasurementManager& operator=(const IRFCalCleanMeasurementManager&) = delete;

    // The name a tester class gives itself in its texts.
    virtual std::string ClassName() const = 0;

    virtual void TE_Set_Technology(int32_t technology);
    virtual void TE_Set_Personality(int32_t personality) { m_personality = personality; }
    virtual void TE_Set_Band(int32_t band, int32_t algorithmType, bool skipTester);
    virtual void TE_GSM_Set_Format() = 0;
    // format 2 GSM, 3 EGPRS; training sequence 0..7; MCS.
    virtual void TE_GSM_Set_Format(int32_t& format, int32_t& tsc, int32_t& mcs) {
        (void)format, (void)tsc, (void)mcs;
    }
    virtual void TE_Set_Channel_Frequency() {}
    virtual void TE_Set_Channel_Frequency(double mhz) { (void)mhz; }
    virtual void TE_Set_UL_Expected_Level(double level) = 0;
    virtual void TE_Config_Tx_Power_Meas() = 0;
    virtual double TE_Measure_Tx_Power(int32_t portIndex);
    virtual double TE_Measure_Tx_Power() = 0;
    virtual void TE_Measure_ACLR() = 0;
    virtual void TE_Measure_Power_ACLR() = 0;
    virtual void TE_Measure_InterModulation() = 0;
    virtual double TE_Get_Expected_Level(double level) = 0;
    virtual double TE_Get_Level_Limit() = 0;
    virtual void TE_Config_Tx_Sweep() = 0;
    virtual void TE_Start_Tx_Sweep() = 0;
    virtual void TE_Config_GSM_Self_Cal_Sweep() = 0;
    virtual void TE_Get_GSM_Self_Cal_Sweep_Results() = 0;
    virtual void TE_Wait_For_Tx_Sweep_To_Complete() = 0;
    // The same with a time-out; the base waits as the form without one.
    virtual void TE_Wait_For_Tx_Sweep_To_Complete(int32_t timeoutMs);
    virtual void TE_Get_Tx_Sweep_Results(std::vector<double>& results) = 0;
    virtual bool TE_RxTx_Needs_Extra_DL_Tuning_Segment() { return false; }
    virtual bool TE_Is_RxTx_Supported() { return true; }
    virtual void TE_Get_RxTx_Vs_Freq_Results() = 0;
    virtual void TE_Close_RxTx_Measurement() {}
    virtual void TE_Start_GSM_V4_Sweep() = 0;
    virtual void TE_End_GSM_V4_Sweep() = 0;
    virtual void TE_Store_CB_State() = 0;
    virtual void TE_Load_Stored_CB_State() = 0;
    virtual void TE_Check_Short_Seg_Length_Feat_Supp() = 0;
    virtual void TE_Set_LTE_Power_Meas_Bandwidth() {}
    virtual void TE_Set_LTE_Power_Meas_Bandwidth(uint32_t code) { (void)code; }
    virtual void TE_Config_Filter_Type_Width() {}
    virtual void TE_Config_Filter_Type_Width(uint32_t type, uint32_t width) { (void)type, (void)width; }
    virtual void TE_Set_Path_Loss_Tables() {}
    // Input and output port selectors; the base loads nothing.
    virtual void TE_Set_Path_Loss_Tables(int32_t input, int32_t output) { (void)input, (void)output; }
    virtual void TE_Set_Path_Loss_Tables(int32_t unused) { (void)unused; }
    // The tables for the channels of a sweep's tester timings; the base
    // loads nothing.
    virtual void TE_Set_Path_Loss_Tables(const std::vector<TesterStepRecord>& timings) { (void)timings; }
    virtual void TE_Config_Cal_TxRx_Sweep_Retrigger() = 0;
    virtual void TE_Config_GSM_RxFtmSeqCal() = 0;
    virtual void TE_Close_GSM_RxFtmSeqCal_Measure() = 0;
    virtual void TE_Start_GSM_RxFtmSeqCal() = 0;
    virtual void TE_Get_Capabilities() = 0;
    virtual void TE_Set_DL_Off() = 0;
    virtual void LoadLossTable() = 0;
    virtual void TE_Set_Apply_Path_Loss(int32_t flag) { m_applyPathLoss = flag != 0; }
    // The stored flag after a version-3 initialisation, otherwise true.
    virtual void TE_Get_Apply_Path_Loss(bool& flag);
    virtual void Set_Init_Version(int32_t version) { m_initVersion = version; }
    virtual void Set_Phone_Handle(void* handle) { m_phoneHandle = handle; }
    // The power-versus-time family: "Function not implemented!" by default.
    virtual void TE_Config_PAvT_Segments();
    virtual void TE_Config_PAvT();
    virtual void TE_Start_PAvT();
    virtual void TE_Get_PAvT_Results();
    virtual void Is_Equip_Present();
    // -1 returns the antenna number held from the last other call (0 at start).
    virtual int32_t TE_Resolve_Antenna_Number(int32_t antenna);

    // Tester command text written to the session; no reply is read.
    void TE_Send_Command(const std::string& command);
    std::string TE_Query_Command(const std::string& command);
    void Check_Phone_Handle();
    void Get_TE_Capabilities(TE_Capabilities& out) const;
    void Clear_Step_Width_Lists();
    bool Is_TxRx_Segment_Duration_Supported(int32_t durationMs) const;
    bool Round_Up_TxRx_Segment_Duration(int32_t& durationMs, bool& adjusted) const;
    bool Round_Up_Lin_Segment_Duration(int32_t& durationMs, bool& adjusted) const;

    // Tx gain on the phone, expected level on the tester, then the measured
    // power; tester classes may measure differently.
    virtual void UUT_Set_Tx_Gain_And_TE_Level(int32_t gain, double expectedLevel, double& measuredPower);
    // Steps the Tx gain until the measured power lies in
    // [target + minTolerance, target + maxTolerance]; the limits may come in
    // either order.
    void Search_For_Power(int32_t startPdm, double targetPower, double slope, double minTolerance, double maxTolerance,
                          int32_t& outPdm, double& outPower, int32_t limitA, int32_t limitB);

    // Phone wrappers of the Tx sweep calibration, HDET, ADC and thermistor.
    void UUT_Config_Tx_Sweep_Cal(double intervalMs, int32_t averages);
    void UUT_Config_Execute_LTE_Tx_Sweep_Cal(double intervalMs, int32_t stepSize, int32_t averages);
    void UUT_Config_Tx_Sweep_PDMs_Per_Step(int32_t count);
    void UUT_Do_Tx_Sweep_Cal(bool start);
    void UUT_Enable_LPM_HDET(int32_t enable);
    void UUT_Get_Tx_Sweep_HDET(int32_t count, std::vector<int32_t>& readings, bool useV2, bool lowPower);
    void UUT_Get_ADC_Val(int32_t index, uint32_t& average, uint32_t samples, uint32_t delayMs);
    void UUT_Get_Therm_Val(int32_t& value, bool enhanced);
    void UUT_Get_Therm_Val(int32_t& value, int32_t device, int32_t rfMode);
    void UUT_Get_Therm_Val(int32_t& raw, int32_t& degreesC, int32_t rfMode, int32_t subBand, int32_t signalPath,
                           int32_t rfmDevice);
    void UUT_Get_Therm_Values(int32_t& raw, int32_t& degreesC, int32_t rfMode, int32_t subBand, int32_t signalPath,
                              int32_t rfmDevice, int32_t antennaPath, int32_t pllId, int32_t beamId);

    // Phone and duration operations of the calibration sweeps.
    static std::string Cal_Sweep_Status_Text(uint32_t errorCode);
    uint32_t Get_Supported_Segment_Duration(int32_t sweepType, uint32_t requestMs);
    void UUT_Cfg_and_Exec_Cal_Sweep(std::vector<LegacySweepRecord>& segments, uint8_t optionA, uint8_t optionB);
    void UUT_Get_Cal_Sweep_Results(std::vector<LegacySweepRecord>& segments, std::vector<CalSweepResult>& results);
    void UUT_Cfg_and_Exec_Esc_Sweep(std::vector<ESCSweepRecord>& records, uint8_t optionA, uint8_t optionB);
    void UUT_Get_Esc_Sweep_Results(std::vector<ESCSweepRecord>& records);
    int32_t Get_Tuning_Change_Count() const { return m_tuningChanges; }

    // Rx IQ mismatch calibration and the Rx ICI capture (16 packets of 1600
    // bytes; the buffer is grown to hold them).
    virtual void UUT_Do_IQMismatch_Cal(bool& success, int32_t lnaRange, int32_t& coefficientA, int32_t& coefficientB);
    virtual bool UUT_Get_ICI_Cal_Data(bool& success, int32_t form, int32_t formArgument, int32_t lnaRange,
                                      std::vector<uint8_t>& iciData);

    // Tx linearizer and frequency-compensation data loaded into the phone;
    // each load answers an 8-byte result.
    virtual void UUT_Load_Tx_Lin_Cal_Data(const Tx_Lin_Cal_Data& data, std::array<uint8_t, 8>& result);
    virtual void UUT_Load_Tx_FreqComp_Cal_Data(const Tx_Freq_Comp_Cal_Data& data, std::array<uint8_t, 8>& result);

    // GSM FTM mode of an RF chain (2: GSM, 17: extended) and the GSM Tx
    // segment sweeps run in the extended mode.
    void UUT_FTM_SET_MODE_ID_GSM(uint16_t chain, int32_t modeId);
    void UUT_Do_GSM_Tx_ENV_DC_Sweep(const std::vector<int16_t>& values, uint16_t segmentLength, int32_t chain);
    void UUT_Do_GSM_Tx_DA_Sweep(GSM_Tx_DA_Sweep_Params params);
    void UUT_Do_GSM_EnhLinTx_Sweep(GSM_EnhLinTx_Sweep_Params params);

    // GSM V4 frame sweep: the payload goes to the phone unchanged; the
    // result block the library fills is kGsmV4ResultBufferSize bytes.
    static constexpr size_t kGsmV4ResultBufferSize = 40802;
    void UUT_Do_GSM_V4_Cleanup();
    void UUT_Get_GSM_V4_Sweep_Results(std::vector<uint8_t>& results, bool flag);
    void UUT_Do_GSM_V4_Sweep(const std::vector<uint8_t>& payload, uint32_t size, const std::vector<int32_t>& chainIds,
                             bool compressed);

    // GSM receiver gain-range calibrations (at most 8 ranges, each 0-7;
    // results in the order of the request) and the GSM path selections.
    void UUT_GSM_Rx_Gain_Range_Cal(const std::vector<int32_t>& ranges, int32_t averages, bool toggleRx,
                                   std::vector<int32_t>& rssi, bool highLinearity);
    void UUT_GSM_Rx_Gain_Range_Cal_V2(const std::vector<int32_t>& ranges, int32_t averages, bool toggleRx,
                                      std::vector<int32_t>& rssi, bool highLinearity, std::vector<int32_t>& dcI,
                                      std::vector<int32_t>& dcQ, bool dcCal);
    void UUT_GSM_Rx_Gain_Range_Cal_PRx_DRx(const std::vector<int32_t>& ranges, int32_t averages, bool toggleRx,
                                           std::vector<int32_t>& prx, std::vector<int32_t>& drx, bool highLinearity);
    void UUT_GSM_Rx_Gain_Range_Cal_Std_Lin(const std::vector<int32_t>& ranges, int32_t averages, bool toggleRx,
                                           std::vector<int32_t>& rssi);
    void UUT_GSM_Rx_Gain_Range_Cal_V2_Std_Lin(const std::vector<int32_t>& ranges, int32_t averages, bool toggleRx,
                                              std::vector<int32_t>& rssi, std::vector<int32_t>& dcI,
                                              std::vector<int32_t>& dcQ, bool dcCal);
    void UUT_GSM_Rx_Gain_Range_Cal_PRx_DRx_Std_Lin(const std::vector<int32_t>& ranges, int32_t averages,
                                                   bool toggleRx, std::vector<int32_t>& prx,
                                                   std::vector<int32_t>& drx);
    void UUT_GSM_Get_NV_Container(int32_t band, uint8_t primaryPath, int32_t selector, std::vector<uint8_t>& container);
    void UUT_GSM_Rx_Set_Alternate_Path(int32_t band, uint8_t primaryPath, int32_t enable, uint8_t alternatePath);
    void UUT_GSM_Set_Device_And_SigPath(int32_t band, const RfmPathTriple& paths);
    void UUT_GSM_Set_Antenna_Path(uint16_t antennaPath);
    void UUT_GSM_Set_RFM_Path(const std::vector<int32_t>& rfModes, const std::vector<RfmPathTriple>& paths);
    void UUT_GSM_Set_RFM_Path_V2(const std::vector<int32_t>& rfModes, const std::vector<RfmPathTriple>& paths);
    void UUT_GSM_Rx_Set_Linearity(int32_t rfMode, uint16_t channel, uint8_t linearity);

    // The PRx, DRx and Tx RFM paths of an RF mode from the RF configuration:
    // from the RZC path groups by antenna path and chain id (query type 0 Tx,
    // 1 Rx), or from the GSM paths by antenna path and NV container.
    void Query_RFM_Paths_From_RFC(int32_t rfMode, RfmPathTriple& paths, uint16_t antennaPath, uint16_t chainId,
                                  int32_t queryType, bool includeAction0);
    void Query_GSM_RFM_Paths_From_RFC(int32_t rfMode, RfmPathTriple& paths, uint16_t antennaPath,
                                      uint16_t nvContainer, bool prxFirst);

    // GSM transmitter calibrations.
    void UUT_GSM_Set_Tx_Burst(int32_t slot, int32_t dataSource, int32_t tsc, uint32_t bursts, int32_t duration);
    void UUT_Do_GSM_Polar_Tx_Sweep(const std::vector<int32_t>& dacs, int32_t duration);
    void UUT_Send_PreDistortion_Sweep(int32_t preDcDuration, int32_t edgeDuration, int32_t calRgi, bool useV2,
                                      int32_t waveformType, int32_t& result, int32_t chain);
    void UUT_GSM_Tx_RSB_DC_Sweep(const std::vector<std::pair<int32_t, int32_t>>& alphaBeta, uint16_t segmentLength);
    void UUT_GSM_Tx_4xFMod_Sweep(int32_t dacLevel, int32_t segmentLength, int32_t offsetKhz);
    void UUT_GSM_Tx_CS_Sweep(const std::vector<std::pair<int32_t, int32_t>>& iqDc, int32_t segmentLength);
    void UUT_GSM_Tx_Dectector_Cal(int32_t detectorInput, int32_t tolerance, bool writeNv, int32_t& vga,
                                  int32_t& detector);
    void UUT_Do_Kvco_Cal(uint16_t lowChannel, uint16_t highChannel, uint16_t& kvLow, uint16_t& kvHigh, int32_t chain);
    // Up to 4 bands; channels holds a low and a high channel per band and
    // receives the phone's two results per band.
    void UUT_Do_Kvco_Cal_V2(uint16_t bands, uint16_t txCycles, uint16_t measurements, const uint16_t* bandList,
                            uint16_t* channels);
    void UUT_GSM_Set_Path_Delay(int32_t pathDelay, int32_t& delay);

    // RF front-end identity and phone information queries; the phone is the
    // station's current one unless a handle is given.
    void UUT_Get_RFFE_Device_Info(uint8_t rfMode, uint8_t device, uint8_t deviceType, uint16_t& mfgId,
                                  uint16_t& productId, uint16_t& revisionId, uint16_t commandVersion);
    void UUT_Get_RFFE_Device_Info_V2(uint8_t rfMode, uint8_t txSignalPath, uint8_t txRfmDevice, uint8_t rxSignalPath,
                                     uint8_t rxRfmDevice, uint8_t deviceType, uint16_t& mfgId, uint16_t& productId,
                                     uint16_t& revisionId, void* phoneHandle = nullptr);
    void UUT_Get_RFFE_Device_Info_V3(uint16_t rfMode, const std::array<uint16_t, 8>& pathValues, uint16_t deviceType,
                                     uint16_t& mfgId, uint16_t& productId, uint16_t& revisionId);
    // Twelve inputs become the query's 14 properties; ten outputs in the
    // order of the reply's properties.
    void UUT_Get_Tx_Override_Params_Query_V1(int32_t in1, uint8_t in2, uint8_t in3, uint32_t in4, int32_t in5,
                                             uint8_t in6, uint8_t in7, uint8_t in8, int32_t in9, uint32_t in10,
                                             uint32_t in11, uint32_t in12, uint32_t& iqGain, uint32_t& envScale,
                                             uint32_t& txfeGain, uint8_t& modulation, uint16_t& numRbs,
                                             uint16_t& startRb, uint8_t& sprAction, uint8_t& scsKhz,
                                             uint16_t& mpr0Par, uint16_t& minDigBo);
    // RGI minimum and maximum of the phone's first four power modes.
    void UUT_Get_RGI_List_Info(uint8_t a, uint8_t b, uint8_t c, std::array<RGI_Range, 4>& ranges);
    void UUT_Get_Static_Info(const uint8_t* request, uint8_t* response, uint16_t query);
    bool UUT_GenerateOpcode(LegacySweepRecord& segment, int32_t cfgRadio, int32_t retune, int32_t cfgRx,
                            int32_t measRx);

    // GSM receiver calibration queued as one FTM command sequence; the
    // results land in `results` (64 entries per band) when the queue runs.
    bool UUT_GSM_FTMSeqRx_Cal(const GsmFtmSeqRxCalParams& params, std::vector<GsmRxGainRangeReading>& results,
                              uint16_t& sequencerError);
    virtual void GSM_ComputeFreqFromARFCN(std::map<int32_t, std::map<int32_t, double>>& uplink,
                                          std::map<int32_t, std::map<int32_t, double>>& downlink,
                                          const std::vector<std::vector<int32_t>>& arfcns,
                                          const std::vector<int32_t>& rfModes, bool addDownlinkOffset, bool inHz);

    // Crystal-oscillator calibrations: the block goes to the phone, its
    // result block comes back to the caller.
    void UUT_Do_XO_DC_Cal(const XO_Cal_Params& params, XO_Cal_Result& result);
    void UUT_Do_XO_FT_Curve_Cal(const XO_Cal_Params& params, XO_Cal_Result& result);
    void UUT_Do_ENH_XO_DC_Cal(const ENH_XO_Cal_Params& params, XO_Cal_Result& result);
    void UUT_Do_ENH_XO_FT_Collect_Sample(const ENH_XO_Cal_Params& params, XO_Cal_Result& result);
    void UUT_Do_ENH_XO_FT_Curve_Cal(const ENH_XO_Cal_Params& params, XO_Cal_Result& result);
    void UUT_Do_ENH_XO_DC_Cal_V2(const ENH_XO_Cal_Params& params, XO_Cal_Result_V2& result);
    void UUT_Do_ENH_XO_FT_Collect_Sample_V2(const ENH_XO_Cal_Params& params, XO_Cal_Result_V2& result);
    void UUT_Do_ENH_XO_FT_Curve_Cal_V2(const ENH_XO_Cal_Params& params, XO_Cal_Result_V2& result);
    void UUT_Do_XO_Calibration(int32_t technology, int32_t type, const XO_Generic_Block& block,
                               XO_Cal_Result_V2& result);

    // RxTx-versus-frequency sweep: both configurations are composed into one
    // step matrix, the tester gets its part, the phone sweeps the rest.
    virtual void Config_RxTx_Vs_Freq(int32_t& closingTxPdm, const CTE_RxTx_Vs_Freq_Cfg_Params& tester,
                                     const CUUT_RxTx_Vs_Freq_Cfg_Params& phone, bool stagger);
    virtual void Do_RxTx_Vs_Freq(int32_t settleMs);
    virtual void Compose_RxTx_Vs_Freq_Matrix(CTE_RxTx_Vs_Freq_Cfg_Params& tester,
                                             CUUT_RxTx_Vs_Freq_Cfg_Params& phone, bool stagger);
    virtual void TE_Config_RxTx_Vs_Freq(CTE_RxTx_Vs_Freq_Cfg_Params& tester);
    virtual void TE_Start_RxTx_Vs_Freq();
    virtual void UUT_Config_RxTx_Vs_Freq(const CUUT_RxTx_Vs_Freq_Cfg_Params& phone);
    virtual void Sleep_With_Log(int32_t ms);
    void UUT_Do_RxTx_Vs_Freq_Sweep(int32_t& closingTxPdm, const CUUT_RxTx_Vs_Freq_Cfg_Params& phone);
    // Readings of the last phone sweep, per channel; channels without Rx
    // (or HDET) readings give no list.
    void UUT_Get_RxTx_Vs_Freq_Sweep(int32_t unused, std::vector<std::vector<RxTx_Rx_Result>>& rx,
                                    std::vector<std::vector<int32_t>>& hdet);
    const FtmTxRxFreqCalSweep& Get_RxTx_Sweep_Request() const { return m_rxTxSweepRequest; }
    const CUUT_RxTx_Vs_Freq_Cfg_Params& Get_RxTx_UUT_Config() const { return m_rxTxUutConfig; }
    const CTE_RxTx_Vs_Freq_Cfg_Params& Get_RxTx_TE_Config_Composed() const { return m_rxTxTeComposed; }

    // Receiver calibration wrappers; the offset lists get one value per Rx
    // power mode.
    void UUT_Calibrate_DVGA(bool strovik, const std::vector<int32_t>& powerModes, int32_t rxPath, int32_t rxAgc,
                            std::vector<int32_t>& offsets);
    void UUT_Calibrate_LNA(bool strovik, const std::vector<int32_t>& powerModes, int32_t rxPath, int32_t rxAgc,
                           int32_t step, std::vector<int32_t>& offsets);
    void UUT_Calibrate_Mutli_Tune_AGC(int32_t device, int32_t carrier, std::vector<int32_t>& offsets);
    void UUT_Do_DC_Cal(bool& success);
    void UUT_Do_Strovik_Cal(bool strovik, const std::vector<int32_t>& powerModes, int32_t rxPath, int32_t inputPower,
                            std::vector<Strovik_Cal_Reading>& readings);

    // Tester side of the calibration sweeps: the dispatchers count tuning
    // changes in the segment list and hand the sweep to the tester's linear
    // (one frequency) or TxRx form.
    virtual void TE_Config_Cal_Sweep(std::vector<TE_Segment>& segments, int32_t count, int32_t a, bool forceTxRx,
                                     int32_t c, int32_t d, bool retrigger);
    virtual void TE_Config_Cal_Sweep(std::vector<TE_Segment>& segments, int32_t count, int32_t a, int32_t b, int32_t c,
                                     bool forceTxRx, int32_t e, int32_t f);
    virtual void TE_Config_Cal_Rx_Sweep(std::vector<TE_Segment>& segments, int32_t count, int32_t a, int32_t b);
    // A matrix-mode sweep: frame number to the frame's segments. A tester
    // with a matrix-mode sweep overrides this; the base refuses.
    using TE_Frame_Map = std::map<int32_t, std::vector<TE_Segment>>;
    virtual void TE_Config_Cal_Sweep_Matrix_Mode(TE_Frame_Map& frames, int32_t a, int32_t b, int32_t c,
                                                 bool modulationOn, bool cpichOnly);

    virtual void TE_Start_Cal_Rx_Sweep();
    virtual void TE_Start_Cal_Sweep(bool forceTxRx);
    virtual void TE_Get_Cal_Sweep_Results(std::vector<std::vector<double>>& results, int32_t a, bool forceTxRx);
    virtual void TE_Get_Cal_Sweep_Results(std::vector<std::vector<double>>& results, int32_t count, int32_t a,
                                          int32_t b, int32_t c, bool forceTxRx);
    virtual void TE_Get_Cal_Sweep_Results_Matrix_Mode(std::vector<std::vector<double>>& results, int32_t a);
    virtual void TE_Config_Cal_Rx_Sweep_Impl(std::vector<TE_Segment>& segments, int32_t& count, double& totalMs,
                                             int32_t a, int32_t b);
    // The tester's own sweep forms; the base refuses them.
    virtual void TE_Config_Cal_Lin_Sweep(std::vector<TE_Segment>& segments, int32_t& count, double& totalMs);
    virtual void TE_Start_Cal_Lin_Sweep();
    virtual void TE_Get_Cal_Lin_Sweep_Results(std::vector<double>& results);
    virtual void TE_Config_Cal_TxRx_Sweep(std::vector<TE_Segment>& segments, int32_t& count, double& totalMs,
                                          int32_t a, int32_t b, int32_t c);
    virtual void TE_Config_Cal_TxRx_Sweep_Retrigger(std::vector<TE_Segment>& segments, int32_t& count,
                                                    double& totalMs, int32_t a, int32_t b, int32_t c);
    virtual void TE_Start_Cal_TxRx_Sweep();
    virtual void TE_Get_Cal_RxTx_Vs_Freq_Results(int32_t count, std::vector<std::vector<double>>& results,
                                                 int32_t a);

    // State read by tests and by the tester classes.
    int32_t GetTechnology() const { return m_technology; }
    int32_t GetPersonality() const { return m_personality; }
    int32_t GetBand() const { return m_band; }
    int32_t GetAlgorithmType() const { return m_algorithmType; }
    int32_t GetInitVersion() const { return m_initVersion; }
    void* GetPhoneHandle() const { return m_phoneHandle; }
    CIEEE488_EV* GetSession() const { return m_session; }

protected:
    [[noreturn]] void Throw_ENH_XO_Cal_Error(const char* api, const ENH_XO_Cal_Params& params, const char* method);
    static bool RoundUp(const std::vector<int32_t>& list, int32_t maximum, int32_t& durationMs, bool& adjusted);
    [[noreturn]] void ThrowNotImplemented(int32_t line);
    uint8_t GSM_Gain_Range_Mask(const std::vector<int32_t>& ranges, const char* api, const char* method);
    void Check_RFM_Path_Lists(const std::vector<int32_t>& rfModes, const std::vector<RfmPathTriple>& paths,
                              const char* method);
    void Check_GSM_Sweep_Pairs(size_t count, const char* method);

    std::ostringstream m_message;
    CIEEE488_EV* m_session = nullptr;
    void* m_phoneHandle = nullptr;
    int32_t m_technology = -1;
    int32_t m_personality = -1;
    int32_t m_band = 0;
    ICalPathProvider* m_calPathManager = nullptr;
    ICalibrationManager* m_calibrationManager = nullptr;
    double m_ulExpectedLevel = 0.0;
    double m_timeBudget = 20.0;
    int32_t m_algorithmType = 0;
    bool m_needsExtraDlTuning = false;
    int32_t m_tuningChanges = 0;  // channel changes of the current calibration sweep
    // The most frames a matrix-mode sweep may hold (set by the tester's
    // capabilities; 0 without matrix mode).
    int32_t m_maxMatrixModeFrames = 0;
    // Forces the next loss-table load of a tester that keeps one.
    bool m_lossTableReloadPending = true;
    std::vector<int32_t> m_resultBoundaries;
    bool m_applyPathLoss = true;
    int32_t m_initVersion = 0;
    std::vector<int32_t> m_txRxDurations;
    std::vector<int32_t> m_linDurations;
    int32_t m_linMaximum = 0;
    int32_t m_txRxMaximum = 0;
    TE_Capabilities m_capabilities;
    CUUT_RxTx_Vs_Freq_Cfg_Params m_rxTxUutConfig;
    CUUT_RxTx_Vs_Freq_Cfg_Params m_rxTxUutComposed;
    CTE_RxTx_Vs_Freq_Cfg_Params m_rxTxTeRequested;
    CTE_RxTx_Vs_Freq_Cfg_Params m_rxTxTeComposed;
    int32_t m_rxTxClosingPdm = 0;
    bool m_rxTxStagger = false;
    FtmTxRxFreqCalSweep m_rxTxSweepRequest{};
};
