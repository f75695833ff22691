#pragma once
// One self-calibration or ESC sweep as the sequence builders fill it: the
// records and tester steps (list mode, or per record-group key in matrix
// mode) and the segments with their payload blocks; plus the tester step
// record, the sweep information and the slot helpers the builders share.
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "phonelib/ftm/CalSeqSegment.h"
#include "phonelib/ftm/ESCSweepRecord.h"
#include "sweep/ESCFBRxReductionParams.h"
#include "sweep/ESCParamGroups.h"
#include "sweep/EscIntCalParams.h"
#include "sweep/EscLogSettings.h"

// One tester step, the segment timing kept beside each record or segment of
// a sweep (durations in milliseconds). The fields up to stepKind keep the
// places of the segment's execution record (offsetof checks below); new
// fields go after them.
struct TesterStepRecord {
    int32_t stepId = -1;
    int32_t channel = 0;
    double expectedUplinkDbm = 0.0;
    double downlinkDbm = 0.0;
    double reserved = 0.0;
    double durationMs = 0.0;
    int32_t bandwidthTypeA = 0;
    double reservedValues[2] = {0.0, 0.0};
    int32_t rfMode = 255;  // 255: never filled
    int32_t bandwidthTypeB = 0;
    uint8_t execute = 1;   // 1: the tester measures this step
    uint8_t fbrx = 0;
    int32_t value1 = 1;
    int32_t cwOffsetKHz = 0;
    int32_t insertedRecord = 0;  // 1 on the idle and Tx set-up timings the record utilities insert
    int32_t recordGroupKey = 0;
    int32_t groupPosition = 0;
    int32_t segmentIndex = 0;  // index of the step's segment in the sweep's segment list
    double testerResult = 0.0;  // what the tester measured in the step (dBm for Tx)
    uint8_t firstStep = 0;
    int32_t stepKind = 0;
    uint32_t triggerWait = 0;  // tester trigger wait of a staggered sweep; 0 = unset
};
using ESCSegmentTiming = TesterStepRecord;
static_assert(offsetof(TesterStepRecord, rfMode) == 64);
static_assert(offsetof(TesterStepRecord, execute) == 72);
static_assert(offsetof(TesterStepRecord, value1) == 76);
static_assert(offsetof(TesterStepRecord, segmentIndex) == 96);
static_assert(offsetof(TesterStepRecord, testerResult) == 104);
static_assert(offsetof(TesterStepRecord, stepKind) == 116);

// A blank step: the initialised form with the execute and FBRx flags 0.
TesterStepRecord BlankTesterStep();

// Fills the timing fields of a tester step (duration given in microseconds,
// stored in milliseconds); the others, the segment index included, stay.
TesterStepRecord& ESC_InitSegmentTiming(TesterStepRecord& step, int32_t channel, double expectedUplinkDbm,
                                        double durationUs, double downlinkDbm, int32_t rfMode, int32_t bandwidthTypeA,
                                        int32_t bandwidthTypeB, uint8_t execute, int32_t cwOffsetKHz, int32_t stepId);

// The record-list block of the sweep information (also built alone by the
// agents while they fill record lists): 23 lists and a count of 15.
struct ESCSweepRecordListBlock {
    uint32_t word = 0;
    uint16_t value16 = 0;
    uint8_t flag = 0;
    uint16_t value16b = 0;
    uint8_t bytes[2] = {0, 0};
    std::vector<double> list;
    std::array<std::vector<double>, 22> lists;
    uint8_t flagB = 0;
    uint32_t wordB = 0;
    uint32_t count = 15;
    uint8_t flagC = 0;
};

// The limit block: its limit starts at 999.0.
struct ESCSweepLimitBlock {
    std::vector<double> listA, listB;
    std::map<int32_t, double> table;
    double limit = 999.0;
    std::vector<double> listC, listD;
};

// The Rx block: a leading value of 255, a nested record-list block.
struct ESCSweepRxBlock {
    int32_t first = 255;
    std::array<std::vector<double>, 16> lists;
    ESCSweepRecordListBlock records;
    std::array<std::vector<double>, 11> more;
};

// An Rx parameter block (channels, power modes, LNA states, downlink levels
// in dBm, expected Rx AGC values) with the reference channel, RF mode, band
// and instance its Rx characterization offsets are applied for.
struct ESCRxParamBlock {
    std::vector<int32_t> Channels;
    std::vector<int32_t> PowerModes;
    std::vector<int32_t> LnaStates;
    std::vector<double> DownlinkLevels;
    std::vector<int32_t> ExpectedAgc;
};
struct ESCRxCharSettings {
    uint8_t Apply = 0;
    ESCRxParamBlock Block;
    int32_t RefChannel = 0;
    int32_t RfMode = 0;
    uint16_t Band = 0;
    uint8_t Instance = 0;
};

// One band of a multi-band sweep: the settings a sweep takes when it is
// narrowed to that band. Records belong to the band whose technology and
// band number their radio configuration carries.
struct ESCBandEntry {
    int32_t RfMode = 0;
    int32_t NvMode = 0;
    uint16_t Band = 0;
    int32_t Technology = 0;
    uint16_t SweepType = 0;
    uint8_t Instance = 0;
    std::vector<std::vector<uint32_t>> SegmentLengths;  // microseconds
};

// What the ESC calibration algorithm and its loggers read of a sweep beyond
// the parsed groups (segment lengths in microseconds).
struct ESCSweepRunSettings {
    uint8_t TxDeviceFlag = 0;  // bit n: Tx device n
    uint8_t RxDeviceFlag = 0;  // bit n: Rx device n
    uint8_t Enable_Box_Measurements = 0;  // internal cal: the tester also measures
    uint8_t RxPathSelector = 0;           // non-zero: the tester's second Rx port
    uint8_t SaveFBRxCaptures = 0;         // keep the FBRx captures of a failed reference cal
    uint8_t TxRsbCal = 0;                 // Tx RSB calibration results follow XPT sweep 3
    uint8_t EnableWriteTxCharData = 0;    // "Enable_Write_Tx_Char_Data"
    std::string RxCharOutputFile;         // "Rx_Char_Output_File"
    std::map<uint8_t, uint16_t> DeviceToChainMap;  // "NV_Device_To_Chain_Map": device -> NV container
    std::vector<uint32_t> FBRxCalChannelList;      // channels of an FBRx gain calibration
    uint16_t XptDelaySegmentLength = 0;
    uint16_t XptPinCalSegmentLength = 0;
    std::vector<uint32_t> SerialRxSegmentLengths;
    std::vector<std::vector<uint32_t>> RsbSegmentLengths;
    double Tx_Int_Cal_Error_Tolerance = 999.0;  // dB; 999.0: no check
    std::vector<ESCBandEntry> BandEntries;  // multi-band sweeps
    // Consolidated Rx NV: "DevicePathPair_To_NVcontainer" (device ->
    // alternate path -> NV container); Rx RSB sweeps: expand the records by
    // the alternate map (flag 1), keyed by the record's RSB path byte.
    std::map<uint16_t, std::map<uint16_t, uint16_t>> DevicePathToNVContainer;
    uint8_t RsbExpand = 0;
    std::map<uint8_t, std::vector<uint16_t>> RsbAlternateMap;
};

// The per-sweep information record kept next to every sweep. The members
// later code tests start at their defaults: the tester side is handed to the
// sweep's agent, the phone side is not.
struct ESCSweepInfo {
    std::array<uint8_t, 8> header{};  // 16-bit value at byte 6 cleared or set by some builders
    uint32_t testerActionByAgent = 1;  // readers test the low byte
    uint8_t ueActionByAgent = 0;
    ESCSweepRecordListBlock recordList;
    ESCSweepLimitBlock limits;
    ESCSweepRxBlock rx;
    uint16_t marker = 0xFFFF;
    ESCFBRxReductionParams fbrxReduction;
    uint8_t finalFlag = 0;

    // What the sweep agents read and write.
    uint8_t requestOption = 0;       // passed with the configure-and-execute request
    uint8_t compressedRequest = 0;   // the phone request is sent compressed
    uint8_t compressedResults = 0;   // the phone results are fetched compressed
    uint32_t finalFetchDelayUs = 0;  // added, in ms, before fetching the last sweep
    int32_t txSetupPaBias = 0;       // PA bias of the inserted Tx set-up records
    uint8_t freqCompFlag = 0;
    std::vector<double> rxOffsetsDb;  // Rx path-loss offsets per Rx device, in first-use order
    uint8_t fbrxGainOffsetEnable = 0;
    uint32_t fbrxGainOffsetMode = 0;  // 2: apply the FBRx gain offset deltas after the fetch
    // Bandwidth code -> FBRx gain state -> delta in dB.
    std::map<int32_t, std::map<int32_t, double>> fbrxGainOffsetDeltas;
    uint8_t attached = 0;  // another sweep type's records were appended in list mode
    uint8_t UsePilotOnlyWaveform = 0;  // "Use_PilotOnlyWaveform"
    uint8_t MeasRx = 0;                // "Meas_Rx"
    uint32_t TxRefCalMode = 0;         // 1: multi-band Tx reference-cal NV is due
    uint8_t FBGainAltResults = 0;      // 1: the FBRx gain results are read from the gain AGC result
    // Frequency-compensation and reference-calibration agents: a band change
    // of a multi-band Rx sweep after the first re-tunes only (no full set-up);
    // the tester's Tx-measurement option is not passed on reference-cal
    // sweeps while the gate is set; the multi-band Tx reference calibration
    // keeps the radio set-up across bands (retune wait instead of set-up).
    // The sweep type the record was filled for is TriggerMode and the
    // stagger-off flag TriggerFlag (below).
    uint8_t QuickBandSetup = 0;
    uint8_t TxRefCalGate = 0;
    uint8_t MBTxReuseSetup = 0;
    ESCSweepParamGroups groups;        // the parsed parameter groups of a classic sweep

    // What the ESC measurement handler's run, build, tester and phone steps
    // read and write besides the parsed groups (the tester and phone actions
    // are the two members above: testerActionByAgent's low byte and
    // ueActionByAgent; the channel list, segment lengths, channel offsets and
    // carrier-aggregation flag are in groups.TxFComp and groups.RxFComp, the
    // linearizer's per-PA-state offsets in groups.LinSweep). Waits and
    // lengths in microseconds.
    uint32_t RetuneWaitTime = 0;        // wait after a retune
    uint32_t FirstChannelWaitTime = 0;  // wait before the first channel
    uint32_t SetupWaitTime = 0;         // wait before the first radio set-up
    uint8_t SingleRefChannel = 0;
    uint8_t InternalCalTE = 0;           // the tester takes part in an internal-cal sweep
    uint8_t RefCalFirstMeasured = 0;
    uint8_t SignalSourceSTG = 0;
    uint8_t RxCharFlag = 0;     // Rx characterization in a Tx/Rx sweep
    uint32_t TriggerMode = 0;   // 10 and 11 read TriggerFlag
    uint8_t TriggerFlag = 0;
    uint16_t XptSwp2SegmentLength = 0;
    uint8_t DeviceSplitFlag = 0;
    uint8_t MaxBiasRxFlag = 0;
    uint8_t MultiBandRxFlag = 0;
    uint32_t MeasureKindBits = 0;
    uint8_t RxRsbSplitFlags = 0;  // bits 0xC: split at the split band
    uint16_t RxRsbSplitBand = 0;
    uint8_t RepeatedSegmentFlag = 0;
    uint32_t GroupPaState = 0;
    std::vector<uint32_t> RgiList;
    std::vector<uint32_t> BiasList;
    std::vector<uint32_t> IcqList;
    std::vector<uint16_t> RxDeviceList;
    ESCRxCharSettings RxChar;                    // applied after the phone fetch when apply is 1
    std::vector<ESCRxCharSettings> BandRxChars;  // one per band of a multi-band sweep

    // What the pre- and post-sweep computations read and write.
    ESCTxInternalCalParams TxIntCal;
    // Frequency-compensation steps: a flag per step (1 with purpose 255: a
    // tail step kept after the padding), the measurement steps of one
    // channel (their count is used), whether the computed steps are extended
    // by appending steps rather than by repeating the last one, and the two
    // flags that together ask for the tail steps.
    std::vector<uint32_t> FcompStepFlags;
    std::vector<double> MeasStepsPerChannel;
    uint8_t AppendFcompSteps = 0;
    std::array<uint8_t, 2> FcompTailStepFlags{};
    // Pin calibration: the XPT action (1 EPT, 2 ET) of each PA state.
    std::vector<uint32_t> PinCalPaStateList;
    std::vector<uint32_t> PinCalXptActionList;
    // Carrier aggregation: records of the CA Rx paths are generated after the
    // sweep; the two CA devices (255: none) with their primary Rx devices.
    uint8_t CAPathFlag = 0;
    std::array<uint8_t, 2> CADevices{255, 255};
    std::array<uint8_t, 2> CAPrimaryRxDevices{};
    uint8_t PrimaryRxDevice = 0;
    // The sweep's channel and instance.
    int32_t Channel = 0;
    uint8_t Instance = 0;
    ESCSweepRunSettings run;  // read by the calibration algorithm
    // What only the sweep's data logs read.
    ESCSweepLogSettings Logs;
};

void ESCSweepInfo_Init(ESCSweepInfo& info);

class CESCSweepAgentInterface;

// One sweep with full value semantics: a copy owns fresh copies of every
// segment payload block, copies records and tester steps byte for byte and
// shares the agent; a move takes the segment, record and tester-step lists
// over (the source's are left empty) but copies the per-group maps.
struct sweep {
    uint16_t sweepNumber = 0;  // the sweep type code
    std::vector<ESCSweepRecord> records;
    std::vector<TesterStepRecord> testerSteps;
    // Matrix mode: records and tester steps per record group (frame).
    std::map<int32_t, std::vector<ESCSweepRecord>> keyedRecords;
    std::map<int32_t, std::vector<TesterStepRecord>> keyedTesterSteps;
    // The agent that built the sweep (empty when built without one).
    std::shared_ptr<CESCSweepAgentInterface> agent;
    std::vector<CalSeqSegment> segments;
    // Follow-up segments, handed to the result chain after the records.
    std::vector<CalSeqSegment> commonCalSegments;

    sweep() = default;
    sweep(const sweep& other);
    sweep(sweep&& other) noexcept;
    // Copy and swap: the target is unchanged when the copy fails.
    sweep& operator=(const sweep& other);
    sweep& operator=(sweep&& other);
    virtual ~sweep();

    // Moves the segment with its payload blocks into the segment list; the
    // local segment is left without blocks.
    void AppendSegment(CalSeqSegment& segment);
    // Appends a record reset to its unset markers and returns it.
    ESCSweepRecord& AppendResetRecord();
};

// Zero-fills the segment header and sets its defaults (enable bytes 31 and
// 90 to 1, activity ids at 36 and 95 to -1, byte 105 to 255); the payload
// blocks are left to the segment.
void CalSeqSegmentHeader_Init(CalSeqSegment& segment);

// Activity-slot tests of a segment and a record: a build slot is free when
// its activity id is -1 and the execute slot is free or runs in parallel;
// likewise the execute slot.
bool IsBuildSlotFree(const CalSeqSegment& segment);
bool IsExecSlotFree(const CalSeqSegment& segment);
bool IsRecordBuildSlotFree(const ESCSweepRecord& record);
bool IsRecordExecSlotFree(const ESCSweepRecord& record);

// Sum of the 16-bit activity durations (offset 16) of the records.
uint32_t SumRecordDurations(const std::vector<ESCSweepRecord>& records);
// Turns a record into a filler: marker byte 4 set, not active, no build or
// execute activity code; durations and the radio-setup area stay.
ESCSweepRecord& MakeFillerRecord(ESCSweepRecord& record);

// Splits the text at "," and appends each token as a signed (unsigned)
// 16-bit number; empty tokens add nothing. A token that is not a number in
// range throws CApplicationException naming the token.
void ParseCommaListToShortVector(const std::string& text, std::vector<int16_t>& out, bool clear);
void ParseCommaListToUShortVector(const std::string& text, std::vector<uint16_t>& out, bool clear);

// Activity-slot offsets shared by records and segments.
namespace SweepSlot {
constexpr uint32_t kHeader = 256;  // header word of an enabled activity slot
// Segment header.
constexpr size_t kSegContent = 0;
constexpr size_t kSegFiller = 1;
constexpr size_t kSegDuration = 14;
constexpr size_t kSegBuildHeader = 30;
constexpr size_t kSegBuildCode = 34;
constexpr size_t kSegBuildId = 36;
constexpr size_t kSegBuildParallel = 40;
constexpr size_t kSegExecHeader = 89;
constexpr size_t kSegExecCode = 93;
constexpr size_t kSegExecId = 95;
constexpr size_t kSegExecParallel = 99;
// Record.
constexpr size_t kRecDuration = 16;
constexpr size_t kRecBuildHeader = 20435;
constexpr size_t kRecBuildCode = 20439;
constexpr size_t kRecBuildId = 20441;
constexpr size_t kRecBuildParallel = 58023;
constexpr size_t kRecExecHeader = 58054;
constexpr size_t kRecExecCode = 58058;
constexpr size_t kRecExecId = 58060;
constexpr size_t kRecExecParallel = 58066;
constexpr size_t kRecPolling = 58110;
constexpr size_t kRecInUse = 58145;
constexpr size_t kRecSweepNumber = 58146;
constexpr size_t kRecXoBlock = EscRec::kXoCalBlock;
} // namespace SweepSlot
