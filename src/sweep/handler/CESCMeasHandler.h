#pragma once
// The ESC measurement handler: runs the prepared ESC sweeps of a CESCParams
// one at a time. It builds the phone opcodes of all sweeps once, then per
// sweep computes what the sweep needs from earlier sweeps, configures and
// starts the radio tester and the phone, waits, collects both sides' results
// into the sweep's records and derives what later sweeps need. The light
// handler (the one in use, one per process) hands a sweep's tester and phone
// steps to the sweep's own agent where the sweep information asks for it.
//
// Every operation takes the run's CESCParams and a 16-bit sweep index into
// its two parallel lists (sweeps, sweepInfos); the handler keeps no sweep of
// its own. Failures are CApplicationException "GENERAL_EXCEPTION".
#include <cstdint>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "cleancal/IRFCalCleanMeasurementManager.h"
#include "phonelib/caldata/TRUX_Curve_Fit.h"
#include "sweep/CESCParams.h"
#include "sweep/EscFBGainByChannel.h"
#include "sweep/MeasReductionData.h"
#include "sweep/RefCalData.h"

class IRFLinkManager;
class IUIManager;

// The radio set-up the build carries from record to record and from sweep to
// sweep: it decides where configuration, wait and gap segments go.
struct RadioState {
    double level = 40.0;  // last expected uplink level, dBm
    uint32_t channel = 0;
    uint16_t band = 255;
    uint8_t technology = 255;
    uint8_t paState = 255;
    uint8_t lastPaState = 255;  // last valid PA state
    uint8_t masterDevice = 255;
    uint8_t carrierCount = 0;
    uint8_t caSweepFlag = 0;
    uint32_t rxBandwidth = 0;
    // Tx waveform: type byte, resource-block count and start, EUL type.
    uint8_t waveformType = 0;
    uint32_t numRBs = 0;
    uint32_t startRB = 0;
    uint8_t eulWaveformType = 0;
    uint8_t anyTesterMeasured = 0;  // some segment of the current sweep is tester-measured

    // True when the record's waveform byte is not 0 and the waveform differs.
    bool WaveformChanged(const ESCSweepRecord& record) const;
    // True when the record's PA state of txDevice is set and differs from a
    // set PA state or from a set last valid PA state.
    bool PAStateChanged(const ESCSweepRecord& record, uint8_t txDevice) const;
    // Takes the state from a record and its tester segment.
    void Update(const ESCSweepRecord& record, const ESCSegmentTiming& segment, uint8_t txDevice);
};

// Tables the frequency-compensation RGI computation builds per PA state.
using ESCPowerToValueTable = std::map<double, uint32_t>;  // power (dBm) -> RGI, bias or quiescent current
using ESCRgiToPowerTable = std::map<uint32_t, double>;    // RGI -> power (dBm)
using ESCPerPaPowerTables = std::map<uint32_t, ESCPowerToValueTable>;
using ESCPerPaRgiTables = std::map<uint32_t, ESCRgiToPowerTable>;

class CESCMeasHandler {
public:
    using RecordList = std::vector<ESCSweepRecord>;
    using RecordPos = RecordList::iterator;
    using SegmentList = std::vector<ESCSegmentTiming>;
    using SegmentPos = SegmentList::iterator;
    using SweepPos = std::vector<sweep>::iterator;
    using InfoPos = std::vector<ESCSweepInfo>::iterator;

    // Takes the UI manager, the link manager and the measurement manager
    // from their factories and copies the tester's capabilities; a failing
    // factory is reported and leaves the handler with what it got.
    CESCMeasHandler();
    // For stations and tests that hand the managers in (either may be null);
    // the capabilities are copied from the measurement manager when given.
    CESCMeasHandler(IRFLinkManager* link, IRFCalCleanMeasurementManager* tester);
    CESCMeasHandler(const CESCMeasHandler&) = delete;
    CESCMeasHandler& operator=(const CESCMeasHandler&) = delete;

    // Pre-sweep computations.
    virtual void RGI_Deltas_Compute(CESCParams& params, uint16_t index, uint16_t computeFrom);
    virtual void APT_Bias_Compute(CESCParams& params, uint16_t index, uint16_t computeFrom);
    virtual void Fcomp_RGI_Compute(CESCParams& params, uint16_t index, uint16_t computeFrom);
    virtual void Lim_Fcomp_RGI_Compute(CESCParams& params, uint16_t index, uint16_t computeFrom);
    virtual void Fcomp_PA_RGI_Compute(CESCParams& params, uint16_t index, uint16_t step, std::vector<uint32_t>& rgis,
                                      std::vector<uint32_t>& biases, std::vector<uint32_t>& icqs,
                                      const ESCPerPaPowerTables& powerToRgi, const ESCPerPaPowerTables& powerToBias,
                                      const ESCPerPaPowerTables& powerToIcq, const ESCPerPaRgiTables& rgiToPower);
    // Post-sweep and XPT computations.
    virtual void XPT_Populate_SegInfo_For_Pwr_Swp(CESCParams& params, uint16_t index, uint16_t computeFor);
    virtual void Char_Meas_Rgi_Pwr_Compute(CESCParams& params, uint16_t index);
    // Measurement reduction: a linearizer sweep runs with the measured RGIs
    // of its characterization data only; afterwards its full record list is
    // restored and the unmeasured records are predicted (tester powers in
    // tenths of a dB through the record's measured-power accessors).
    struct ReducedMeasPoint {
        double power = 0.0;  // dBm
        uint32_t bias = 0;
        uint16_t hdet = 0;
    };
    using ReducedMeasPoints = std::map<uint8_t, ReducedMeasPoint>;  // by RGI
    // A predictor: (kind, measured points of the record's PA state and IQ
    // gain, RGI, record, band key, channel, PA state).
    using BandKeyedPredictor = void (CESCMeasHandler::*)(MeasReductionKind, const ReducedMeasPoints&, uint8_t,
                                                         ESCSweepRecord&, const ReducedRgiBandKey&, uint32_t,
                                                         uint8_t);
    // HDET of a reduced sweep: measured readings by PA state, IQ gain and
    // RGI; one fit of HDET against amplitude per PA state and IQ gain.
    using HdetReadings = std::map<uint8_t, std::map<uint32_t, std::map<uint8_t, uint16_t>>>;
    using HdetFits = std::map<uint8_t, std::map<uint32_t, TRUX_Curve_Fit>>;

    virtual void Meas_Reduction_Post_Sweep_Compute(CESCParams& params, uint16_t index);
    virtual void RGI_Reduction_Full_Bias_Post_Compute(CESCParams& params, uint16_t index);
    virtual void RGI_Reduction_Restore_And_Predict(CESCParams& params, uint16_t index, BandKeyedPredictor predictor,
                                                   MeasReductionKind kind);
    virtual void Full_Bias_Predicted_Power_Compute(MeasReductionKind kind, const ReducedMeasPoints& points,
                                                   uint8_t rgi, ESCSweepRecord& record, const ReducedRgiBandKey& key,
                                                   uint32_t channel, uint8_t paState);
    virtual void APT_Predicted_Power_Compute(MeasReductionKind kind, const ReducedMeasPoints& points, uint8_t rgi,
                                             ESCSweepRecord& record, const ReducedRgiBandKey& key, uint32_t channel,
                                             uint8_t paState);
    virtual void Rfic_Predicted_Power_Compute(MeasReductionKind kind, const ReducedMeasPoints& points, uint8_t rgi,
                                              ESCSweepRecord& record, const ReducedRgiBandKey& key, uint32_t channel,
                                              uint8_t paState);
    virtual double Char_APT_Power_From_Full_Bias_Power(const std::map<double, double>& aptChar,
                                                       double fullBiasPower);
    virtual void RGI_Reduction_Collect_HDET_Points(CESCParams& params, uint16_t index, HdetReadings& measured,
                                                   HdetFits& firstOrder, HdetFits& secondOrder);
    virtual void RGI_Reduction_HDET_Compute(CESCParams& params, uint16_t index, HdetReadings& measured,
                                            HdetFits& firstOrder, HdetFits& secondOrder);
    virtual void Rerun_Sweep_With_Full_RGI_Set(CESCParams& params, uint16_t index, RecordList& fullRecords,
                                               SegmentList& fullSegments);
    // Measurement reduction from RFIC characterization (keyed by the
    // transceiver chip and the Tx LUT index of each PA state).
    struct RficMeasPoint {
        double power = 0.0;  // dBm
        uint32_t bias = 0;
        uint16_t hdet = 0;
        uint16_t lpmHdet = 0;
        uint16_t intCalValue = 0;
        double fbrxPower = -999.0;  // dBm
    };
    using RficMeasPoints = std::map<uint8_t, RficMeasPoint>;  // by RGI
    // Measured powers (dBm) with the readings at them.
    struct RficReadingTable {
        std::vector<double> powers;
        std::vector<int32_t> readings;
    };
    // (kind, measured points, RGI, record, chip, LUT index, Tx device, HDET
    // flag, low-power HDET flag, HDET table, low-power HDET table).
    using RficPredictor = void (CESCMeasHandler::*)(MeasReductionKind, const RficMeasPoints&, uint8_t,
                                                    ESCSweepRecord&, const RficChipKey&, uint16_t, uint8_t, bool,
                                                    bool, const RficReadingTable&, const RficReadingTable&);
    virtual void Rfic_Meas_Reduction_Post_Sweep_Compute(CESCParams& params, uint16_t index);
    virtual void Rfic_RGI_Reduction_Full_Bias_Post_Compute(CESCParams& params, uint16_t index);
    virtual void Rfic_RGI_Reduction_Restore_And_Predict(CESCParams& params, uint16_t index, RficPredictor predictor,
                                                        MeasReductionKind kind);
    virtual void Rfic_Id_Predicted_Power_Compute(MeasReductionKind kind, const RficMeasPoints& points, uint8_t rgi,
                                                 ESCSweepRecord& record, const RficChipKey& chip, uint16_t lut,
                                                 uint8_t txDevice, bool hdetFlag, bool lpmHdetFlag,
                                                 const RficReadingTable& hdet, const RficReadingTable& lpmHdet);
    virtual void Rx_Offsets_From_Reference_FComp_Sweep(CESCParams& params, uint16_t index);
    // Each record asking for an HDET or low-power HDET reading of its master
    // device takes that device's Tx settings from the record before it.
    virtual void Merge_Tx_And_HDET_Segments(RecordList& records);
    virtual void Merge_Delay_Cap_And_Delay_Proc_Segments(RecordList& records);
    virtual void Tx_Int_Cal_Lin_Offset_Absolute_Power_Compute(CESCParams& params, uint16_t index);
    virtual void Tx_Int_Cal_Absolute_Power_Compute(CESCParams& params, uint16_t index);
    virtual void XPT_Populate_MLine_RGI_For_Delay_Swp(CESCParams& params, uint16_t index, uint16_t computeFor);
    virtual void XPT_Populate_MLine_Bias_Rgi_For_PinCal_Swp(CESCParams& params, uint16_t index,
                                                            uint16_t computeFor);
    virtual void FBRx_Cal_Fb_Path_Gain_Compute(CESCParams& params, uint16_t index);
    virtual void FB_Gain_uKernel_Power_Compute(CESCParams& params, uint16_t index);
    virtual void FB_Gain_Param_Compute(CESCParams& params, uint16_t index, uint16_t computeFrom);
    virtual void Tx_RSB_Pre_Sweep_Compute(CESCParams& params, uint16_t index, uint16_t computeFrom);
    virtual void Rx_RSB_Pre_Sweep_Compute(CESCParams& params, uint16_t index, uint16_t computeFrom);
    virtual void Meas_Reduction_Pre_Sweep_Compute(CESCParams& params, uint16_t index);
    virtual void RGI_Reduction_Pre_Compute(CESCParams& params, uint16_t index, MeasReductionKind kind);
    virtual void Rfic_Meas_Reduction_Pre_Sweep_Compute(CESCParams& params, uint16_t index);
    virtual void Rfic_RGI_Reduction_Pre_Compute(CESCParams& params, uint16_t index, MeasReductionKind kind);
    virtual void FB_Gain_Param_Meas_Pwr_Compute(CESCParams& params, uint16_t index, uint16_t fromSweep,
                                                uint8_t xptMode);
    virtual void PreSweepCompute(CESCParams& params, uint16_t index);

    // Run set-up: the band (NV mode of rfMode) on both tester interfaces,
    // with "SkipCPInit"; the second argument is not used.
    virtual void Init_Sweep(int32_t rfMode, int32_t value);

    // Sweep building, once before the first sweep.
    virtual void Build_Sweep(CESCParams& params);
    // Inserts before the record at the position a radio configuration record
    // and the wait records `wait` (us) needs, each with a copy of the tester
    // segment that the tester does not measure; the positions end on the
    // last inserted record and segment.
    virtual void Insert_Config_And_Wait_Segments(RecordList& records, RecordPos& position, SegmentList& segments,
                                                 SegmentPos& segmentPosition, uint8_t configRadio,
                                                 uint8_t triggerFlag, uint8_t waitKind, uint8_t measureKind,
                                                 uint16_t txMode, uint32_t wait, bool first);
    // Inserts before the position a no-operation copy of the record without
    // Tx or Rx action, with an unmeasured copy of its segment.
    virtual void Insert_Gap_Segment(RecordList& records, RecordPos& position, SegmentList& segments,
                                    SegmentPos& segmentPosition, const ESCSweepInfo& info);
    // Inserts at the position (the end) the closing Tx record of the master
    // device with an unmeasured segment; the positions move past it.
    virtual void AppendClosingRecord(RecordList& records, RecordPos& position, SegmentList& segments,
                                     SegmentPos& segmentPosition, const ESCSweepInfo& info);
    virtual void SplitSweep(RecordPos& position, SegmentPos& segmentPosition, SweepPos& sweepPosition,
                            InfoPos& infoPosition, CESCParams& params);
    virtual void Arrange_Channel_Group_Sweep(int32_t technology, sweep& entry, ESCSweepInfo& info,
                                             CESCParams& params, uint16_t index);
    virtual void Compact_NoOp_Runs(sweep& entry, uint32_t wait);
    virtual void Trim_First_Channel_Group(sweep& entry, size_t& position, size_t& segmentPosition);
    virtual void Remove_Repeated_TE_Segments(sweep& entry, size_t position, size_t segmentPosition,
                                             const ESCSweepInfo& info);
    virtual void Take_Last_Group_From_Previous_Sweep(int32_t technology, sweep& entry, sweep& previous);
    virtual void Prepend_Last_Group_Config(sweep& entry);
    virtual void Set_Tx_Meas_Record(ESCSweepRecord& record, ESCSegmentTiming& segment, const ESCSweepInfo& info);

    // Tester side of a sweep.
    virtual void TE_Configure_Sweep(CESCParams& params, uint16_t index);
    virtual void TE_Execute_Sweep(CESCParams& params, uint16_t index);
    virtual void TE_Fetch_Sweep_Results(CESCParams& params, uint16_t index);
    // Phone side: the sweep's whole record list to the phone, started.
    virtual void UUT_Cfg_And_Execute_Sweep(CESCParams& params, uint16_t index);
    virtual void Wait_For_Sweep_To_Complete(CESCParams& params, uint16_t index);
    virtual void Wait_For_UE_Sweep_To_Complete(CESCParams& params, uint16_t index);
    virtual void UUT_Fetch_Sweep_Results(CESCParams& params, uint16_t index);
    // Phone-only execution of records first..last of one sweep; false when a
    // phone call failed.
    virtual bool Cfg_And_Execute_Measurements_And_Fetch_Sweep_Result(CESCParams& params, uint16_t index,
                                                                     void* phoneHandle, uint16_t first,
                                                                     uint16_t last, uint32_t requestWord);
    virtual void Cfg_And_Execute_Measurements(CESCParams& params, uint16_t index);
    virtual void Serial_Rx_Measurements(CESCParams& params, uint16_t index);
    virtual void Serial_ESC_Rx_Measurements(CESCParams& params, uint16_t index);
    virtual void PostSweepCompute(CESCParams& params, uint16_t index);
    // The number (0 to 15) of the lowest set bit of the mask; 0 for 0.
    virtual void BitMaskToIndex(uint16_t mask, uint16_t& index);
    virtual void Insert_NoOp_Records(RecordList& records, RecordPos& current, uint16_t count);
    virtual void Insert_NoOp_Records_With_TE_Segments(RecordList& records, RecordPos& current,
                                                      SegmentList& segments, SegmentPos& currentSegment,
                                                      uint16_t count);
    virtual void SplitFreqCompSwpIntoSepTxRxSwps(std::vector<sweep>& sweeps, std::vector<ESCSweepInfo>& infos,
                                                 SweepPos& sweepPosition, InfoPos& infoPosition, uint8_t txDevice);
    virtual void RemoveDuplicateRxParams(std::vector<int>& powerModes, std::vector<int>& lnaStates,
                                         std::vector<double>& downlinkLevels, std::vector<int>& rxAgcs);
    virtual void Log_Rx_Offset_Char_Data(sweep& entry, ESCSweepInfo& info);
    virtual void Apply_Rx_Char_Data(sweep& entry, ESCSweepInfo& info, ESCRxParamBlock& block,
                                    int32_t refChannel, int32_t rfMode, uint16_t band, uint8_t instance);
    virtual void Replicate_Records_For_Channels(CESCParams& params, uint16_t index, uint16_t start);
    virtual void Rx_Offset_Deltas_Compute(CESCParams& params, uint16_t index, uint16_t refIndex,
                                          std::map<int32_t, int32_t>& deltas);
    virtual uint16_t Rx_Offset_Deltas_Apply(CESCParams& params, uint16_t index, uint16_t refIndex, uint16_t start,
                                            const std::map<int32_t, int32_t>& deltas);
    virtual void Apply_Enable_Delta_Loss(sweep& entry, ESCSweepInfo& info);
    virtual void GenerateRecordsforCApaths(RecordList& records, const ESCSweepInfo& info);
    virtual void ApplyFBRxGainOffsetDeltas(CESCParams& params, uint16_t index);
    virtual ~CESCMeasHandler();
    // One sweep's opcodes and inserted segments; radioState read and updated.
    virtual void Generate_ESC_Opcodes(CESCParams& params, uint16_t index, RadioState& radioState);

    // True when the tester cannot calibrate the RF mode.
    bool IsRFModeUnsupported(int32_t rfMode) const;
    // The handler's one-byte sweep flag, which the calibration algorithm
    // passes on to the sweep loggers.
    uint8_t GetSweepFlag() const { return SweepFlag; }
    uint8_t SweepFlag = 0;
    // XPT sweep 2 from sweep 1 (compute code 4); not virtual.
    void XPT_Swp2_From_Swp1_Compute(CESCParams& params, uint16_t index, uint16_t computeFrom);

    // The tester capabilities the handler reads, by name, from its copy.
    uint8_t TxRxSweepSupported() const;
    uint8_t LevelChangeInSweep() const;
    uint32_t MaxSweepSegments() const;
    uint8_t DeviceSwitchInSweep() const;
    const TE_Capabilities& TesterCapabilities() const { return m_capabilities; }
    void SetTesterCapabilities(const TE_Capabilities& capabilities) { m_capabilities = capabilities; }

    IRFLinkManager* LinkManager() const { return m_linkManager; }
    IRFCalCleanMeasurementManager* MeasurementManager() const { return m_measurementManager; }

    // Kept between sweeps of a calibration (and between runs): the
    // internal-calibration reference tables, keyed as the internal-cal
    // power computations define them.
    RefCalV1Map RefCalV1Table;
    std::map<std::pair<int32_t, int32_t>, std::map<int32_t, int32_t>> RefRgiByRgi;
    std::map<std::pair<int32_t, int32_t>, std::map<int32_t, int32_t>> XptRefRgiByRgi;
    std::map<std::pair<int32_t, int32_t>, std::map<double, int16_t>> RefOffsetByFreq;
    std::map<std::pair<int32_t, int32_t>, std::map<double, double>> RefPowerByFreq;
    int32_t XptRefPaState = 0;
    // The RFIC reduction results of the last restore: per measured Tx
    // record {PA state, RGI, power dBm, HDET or -999, low-power HDET or
    // -999} and, for internal-cal linearizer sweeps, {internal-cal value,
    // FBRx power dBm}.
    std::vector<std::vector<double>> RficReductionResults;
    // The FBRx gains per channel (relative to the reference channel) of the
    // last FBRx gain-calibration sweep whose Tx powers were computed.
    ESCFBGainByChannel FBGainByChannel;
    std::vector<std::vector<double>> GetRficReductionResults() const { return RficReductionResults; }
    int32_t SavedLowPowerThresholdRgi = 0;
    bool SavedLowPowerThresholdRgiSet = false;

protected:
    IRFCalCleanMeasurementManager& RequireMeasurementManager(const char* operation);
    IRFLinkManager& RequireLinkManager(const char* operation);
    // Empties the message stream, writes the text and throws it.
    [[noreturn]] void Fail(const std::string& text);
    // Takes the phone out of its RF mode; throws when the phone refuses.
    void TearDownPhoneRfMode();
    // Both tester interfaces on the NV band of the RF mode.
    void SetTesterBand(int32_t rfMode, bool skip);
    // Throws "<operation>: not available yet" for operations this build lacks.
    [[noreturn]] void NotAvailable(const char* operation);
    // Texts to the UI manager's debug and error streams (virtual so that a
    // derived handler can also keep them).
    virtual void WriteDebug(const std::string& text);
    virtual void WriteError(const std::string& text);

    IRFLinkManager* m_linkManager = nullptr;
    IRFCalCleanMeasurementManager* m_measurementManager = nullptr;
    IUIManager* m_uiManager = nullptr;
    TE_Capabilities m_capabilities;
    std::ostringstream m_message;  // scratch buffer of log and error texts
};

// The handler in use: hands a sweep's tester and phone steps to the sweep's
// agent when the sweep information asks for it.
class CESCMeasHandlerLite : public CESCMeasHandler {
public:
    CESCMeasHandlerLite();
    CESCMeasHandlerLite(IRFLinkManager* link, IRFCalCleanMeasurementManager* tester);
    ~CESCMeasHandlerLite() override;

    // The process-wide handler, made on first use.
    static CESCMeasHandlerLite& GetInstance();

    void Build_Sweep(CESCParams& params) override;
    void TE_Fetch_Sweep_Results(CESCParams& params, uint16_t index) override;
    void Wait_For_Sweep_To_Complete(CESCParams& params, uint16_t index) override;
    void Wait_For_UE_Sweep_To_Complete(CESCParams& params, uint16_t index) override;
    void UUT_Fetch_Sweep_Results(CESCParams& params, uint16_t index) override;
    void Cfg_And_Execute_Measurements(CESCParams& params, uint16_t index) override;
};
