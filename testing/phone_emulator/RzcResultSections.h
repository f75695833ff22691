#pragma once
// Result sections of the emulated phone's RF calibration data result
// (data result action 12): each writer appends one data-opcode result
// {uint8 result type, uint16 size, uint16 item count, items of {uint16 data
// type, uint16 size, data}} to the list a data segment returns. A sweep
// scripts its list as a table of writers (SweepEngine::SetResultSections);
// a writer that has nothing for a segment returns no bytes. Written from
// the result formats, apart from the library's parser.
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "phone_emulator/PhoneEmulator.h"
#include "phone_emulator/SweepEngine.h"

namespace emu {

// One writer of the table: the bytes of its result for segment `index`.
using ResultSectionWriter = SweepEngine::SectionWriter;

// The path fields that several results start their path information with.
struct RzcPath {
    uint8_t technology = 0;
    uint16_t band = 0;
    uint8_t subBand = 0;
    uint16_t rfmDevice = 0;
    uint32_t signalPath = 0;
    uint16_t antennaPath = 0;
};

// Rx trigger result (type 9): one entry per trigger.
struct RxTriggerEntry {
    uint8_t status = 1;
    int32_t initialAgc = 0;
    int32_t finalAgc = 0;
    uint32_t pollingSegments = 0;
};

// IP2 calibration band result (type 8).
struct Ip2Bandwidth {
    uint8_t bandwidthType = 0;
    uint16_t errorCode = 0;
    uint16_t codeI = 0;
    uint16_t codeQ = 0;
    int16_t oip2DeltaDb10 = 0;
};
struct Ip2Path {
    uint16_t rfmDevice = 0;
    uint32_t signalPath = 0;
    uint16_t antennaPath = 0;
    uint8_t status = 0;  // nonzero marks the band as failed
    uint64_t errorMask = 0;
    std::vector<Ip2Bandwidth> bandwidths;
};
struct Ip2Band {
    uint16_t band = 0;
    uint8_t subBand = 0;
    uint16_t nvId = 0;
    uint32_t nvWriteTimeUs = 0;
    std::vector<Ip2Path> paths;
};

// FD Rx RSB result (type 4): one item per Rx path.
struct FdRsbOffset {
    int32_t loOffsetHz = 0;
    int32_t bbr = 0;
    int32_t bbi = 0;
    int16_t rsbBeforeDb10 = 0;
    int16_t rsbAfterDb10 = 0;
};
struct FdRsbBandwidth {
    uint8_t bandwidthType = 0;
    uint16_t value = 0;
    std::vector<FdRsbOffset> offsets;
};
struct FdRsbPath : RzcPath {
    uint32_t value = 0;
    std::vector<FdRsbBandwidth> bandwidths;
};

// XO calibration result (type 10).
struct XoResult : RzcPath {
    uint16_t pllId = 0;
    int32_t channel = 0;
    uint16_t state = 0;  // low byte DC cal state, high byte duty-cycle cal state
    int32_t c3 = 0, c2 = 0, c1 = 0, c0 = 0;
    int32_t thermistor = 0;
    uint8_t ftQuality = 0;
    uint8_t postDcTrim = 0;
    uint8_t dutyCycleAdjust = 0;
    int32_t tempStart = 0;  // 1/1024 degC
    int32_t tempEnd = 0;
    uint8_t status = 0;
};

// Rx gain results (gain-table result type 1): per Rx path a long item
// header {technology, band, sub-band, NV container, RFM device, signal
// path, antenna path, PLL id, NV flags, two words} and a gain table of the
// path's channels with one AGC offset per calibrated LNA state; then the
// Rx NV write outcome as the shared scalar entry {NV item id, write time}.
struct RxGainPath : RzcPath {
    uint8_t nvContainer = 0;
    uint16_t pllId = 0xFFFF;
    std::vector<uint32_t> channels;
    // AGC offsets by LNA state (0 to 11), one per channel.
    std::map<int, std::vector<int16_t>> offsets;
};
struct RxGainResult {
    std::vector<RxGainPath> paths;
    bool nvWritten = false;  // the phone reports an Rx NV write outcome
    uint16_t nvItemId = 0;
    uint32_t nvWriteTimeUs = 0;
};

// Tx linearizer results (Tx calibration result type 13): per Tx path an item
// header {id, device, antenna path, PLL id, kind, signal path, NDR state},
// its status, thermistor reading, linearizer tables per PA state, group
// (the table's waveform) and channel, and frequency-compensation rows; then
// the NV outcome as the shared scalar entry {NV ID, second flag word}.
struct TxLinRow {
    uint16_t rgi = 0;
    int16_t power10 = 0;  // 0.1 dBm
    uint16_t bias = 0;
    uint16_t icq = 0;
    uint16_t dpdIndex = 0;
    uint8_t iqOffset = 0;
    uint16_t fcompIndex = 0;
};
struct TxLinTable {
    uint32_t channel = 0;
    uint8_t paState = 0;
    uint8_t group = 0;  // 0 to 28
    std::vector<TxLinRow> rows;
};
struct TxFcompRow {
    uint16_t index = 0;           // 0 to 7
    std::vector<int8_t> offsets;  // 0.1 dB, one per channel of the path
};
struct TxPathResult {
    uint16_t rfmDevice = 0;
    uint16_t antennaPath = 0;
    uint16_t pllId = 0;
    uint8_t kind = 0;  // 2: the PLL id is valid
    uint32_t signalPath = 0;
    uint32_t ndrState = 0;
    uint8_t status = 0;
    uint16_t thermistor = 0;  // 0: none
    std::vector<TxLinTable> tables;
    std::map<uint8_t, std::vector<TxFcompRow>> fcomp;  // by PA state
};
struct TxLinearizerResult {
    std::vector<TxPathResult> paths;
    bool nvRequested = false;
    uint16_t nvId = 0;  // as the phone reports it (0: none written)
};
// XPT results (XPT debug result type 3): one slot (1 or 2) of a DPD index
// with its stage-1 powers, stage-1 DPD entries {kind, data} and ET delay.
struct XptSlotResult {
    uint8_t dpdIndex = 0;
    uint8_t slot = 1;
    std::vector<int16_t> stg1Powers10;
    std::vector<std::pair<uint8_t, Bytes>> stage1Dpd;
    int32_t etDelay = 0;
};
// FBRx gain results (result type 2): per Tx path an item header {technology,
// band, sub-band, NV container, RFM device, signal path, antenna path, PLL
// id, thermistor ADC, flags, two words}, the results table of its FBRx
// modes, channels and gain states, and, with DC values, a second table of
// {gain state, DC I, DC Q} in the same nesting.
struct FbrxGainStateEntry {
    uint8_t gainState = 0;
    uint32_t lse = 0;
    int32_t expectedPathGain10 = 0;  // 0.1 dB
    int32_t nominalTxPower10 = 0;    // 0.1 dBm
    uint16_t ilpcgd = 0;
    uint16_t ilpcg = 0;
    uint16_t measuredGain = 0;  // full scale 32768
    int16_t referenceTxPower10 = 0;
    uint8_t digitalScale = 0;
    uint8_t corrIndex = 0;
    int16_t dcI = 0;
    int16_t dcQ = 0;
};
struct FbrxGainChannel {
    uint32_t channel = 0;  // channel number or frequency in kHz
    std::vector<FbrxGainStateEntry> states;
};
struct FbrxGainMode {
    uint8_t mode = 3;
    std::vector<FbrxGainChannel> channels;
};
struct FbrxGainPath : RzcPath {
    uint8_t nvContainer = 0;
    uint16_t pllId = 0xFFFF;
    uint16_t thermistor = 0;
    bool dcPresent = false;  // the DC table follows
    std::vector<FbrxGainMode> modes;
};

// The bytes of one result of each kind.
Bytes RxTriggerResult(const std::vector<RxTriggerEntry>& entries);
Bytes Ip2BandResult(const Ip2Band& band);
Bytes FdRsbResult(const std::vector<FdRsbPath>& paths);
Bytes XoCalResult(const XoResult& xo);
Bytes RxGainResultBytes(const RxGainResult& rx);
Bytes TxLinearizerResultBytes(const TxLinearizerResult& tx);
Bytes XptResultBytes(const std::vector<XptSlotResult>& slots);
Bytes FbrxGainResultBytes(const std::vector<FbrxGainPath>& paths);

// Writers for the table: the value source is asked when the sweep runs; a
// segment filter (null: every data segment) picks the segments that carry
// the result.
using SegmentFilter = std::function<bool(const SweepEngine::Segment& segment, unsigned index)>;
ResultSectionWriter RxTriggerSection(std::function<std::vector<RxTriggerEntry>()> source, SegmentFilter only = nullptr);
ResultSectionWriter Ip2Section(std::function<Ip2Band()> source, SegmentFilter only = nullptr);
ResultSectionWriter FdRsbSection(std::function<std::vector<FdRsbPath>()> source, SegmentFilter only = nullptr);
ResultSectionWriter XoSection(std::function<XoResult()> source, SegmentFilter only = nullptr);
ResultSectionWriter RxGainSection(std::function<RxGainResult()> source, SegmentFilter only = nullptr);
ResultSectionWriter TxLinearizerSection(std::function<TxLinearizerResult()> source, SegmentFilter only = nullptr);
ResultSectionWriter XptSection(std::function<std::vector<XptSlotResult>()> source, SegmentFilter only = nullptr);
ResultSectionWriter FbrxGainSection(std::function<std::vector<FbrxGainPath>()> source, SegmentFilter only = nullptr);

} // namespace emu
