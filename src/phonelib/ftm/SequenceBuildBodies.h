#pragma once
// Build bodies of the XO calibration (sequence type 14) and the Rx trigger
// (type 13), from their parameter blocks.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "phonelib/ftm/PayloadBlockPool.h"

struct SweepByteWriter;

#pragma pack(push, 1)
// XO calibration parameters (21 bytes): action, downlink CW offset (Hz),
// temperature span, minimum and maximum FT samples, substage time,
// time-out, update NV, crystal, LNA gain state, duty-cycle calibration.
struct ftm_cal_seq_bld_xo_cal_params {
    uint8_t action;
    uint32_t cwOffsetHz;
    uint32_t temperatureSpan;
    uint16_t minFtSamples;
    uint16_t maxFtSamples;
    uint16_t substageTime;
    uint16_t timeoutTime;
    uint8_t updateNv;
    uint8_t xtal;
    uint8_t lnaGainState;
    uint8_t dutyCycleCal;

    // Taken from and returned to the pool of this block type.
    static void* operator new(std::size_t n) { return PayloadBlockPool<ftm_cal_seq_bld_xo_cal_params>::Allocate(n); }
    static void operator delete(void* p, std::size_t n) { PayloadBlockPool<ftm_cal_seq_bld_xo_cal_params>::Deallocate(p, n); }
};
static_assert(sizeof(ftm_cal_seq_bld_xo_cal_params) == 21);

// Rx trigger parameters (28 bytes).
struct ftm_seq_cal_bld_rxtrigger_parameters {
    uint8_t version;
    uint16_t rfmDevice;
    uint16_t signalPath;
    uint16_t antennaPath;
    uint16_t pathKeyField5;
    uint16_t pllId;
    uint16_t lnaGainState;
    int16_t expectedRxAgc;
    uint8_t dlWaveform;
    uint32_t pollIntervalUs;
    uint8_t samplesGiven;
    uint32_t samples;
    uint8_t thresholdGiven;
    int16_t thresholdDb10;

    // Taken from and returned to the pool of this block type.
    static void* operator new(std::size_t n) { return PayloadBlockPool<ftm_seq_cal_bld_rxtrigger_parameters>::Allocate(n); }
    static void operator delete(void* p, std::size_t n) { PayloadBlockPool<ftm_seq_cal_bld_rxtrigger_parameters>::Deallocate(p, n); }
};
static_assert(sizeof(ftm_seq_cal_bld_rxtrigger_parameters) == 28);
#pragma pack(pop)

// GSM Tx calibration parameters (1627 bytes): reserved byte, mode (0 DA,
// 1 DPD), PA state count, uint16 RGI step duration, 6 PA state entries of
// 269 bytes, then the DPD fields.
namespace GsmTx {
constexpr size_t kSize = 1627;
constexpr size_t kVersion = 0, kMode = 1, kStateCount = 2, kStepDuration = 3, kStates = 5, kState = 269, kMaxStates = 6,
                 kDpdChannels = 1619, kDpdIncluded = 1620, kDpdPaState = 1621, kDpdRgiGiven = 1622, kDpdRgi = 1623,
                 kDpdPower = 1625;
namespace State {
constexpr size_t kPaState = 0, kModulation = 1, kRgiCount = 2, kRgis = 3, kMaxRgis = 64, kPowerOption = 131, kPowers = 132,
                 kPaGain = 260, kLimitsGiven = 262, kLimits = 263;
}
static_assert(kStates + kMaxStates * kState == kDpdChannels && kDpdPower + 2 == kSize && State::kLimits + 6 == kState);
} // namespace GsmTx

struct ftm_cal_seq_bld_gsm_tx_cal_params {
    uint8_t bytes[GsmTx::kSize];

    // Taken from and returned to the pool of this block type.
    static void* operator new(std::size_t n) { return PayloadBlockPool<ftm_cal_seq_bld_gsm_tx_cal_params>::Allocate(n); }
    static void operator delete(void* p, std::size_t n) { PayloadBlockPool<ftm_cal_seq_bld_gsm_tx_cal_params>::Deallocate(p, n); }
};

// FBRx gain parameters (2705 bytes): version, mode, uint16 gain-state count
// (at most 100), per entry k the gain state and expected power at 4 + 3k
// and the Tx settings (24 bytes) at 304 + 24k, the RGI-sweep marker last.
namespace FbrxGain {
constexpr size_t kSize = 2705;
constexpr size_t kVersion = 0, kMode = 1, kCount = 2, kEntries = 4, kEntry = 3, kSettings = 304, kSetting = 24, kMaxEntries = 100;
static_assert(kSettings + kMaxEntries * kSetting + 1 == kSize);
} // namespace FbrxGain
struct ftm_seq_cal_bld_fbrxgain_parameters {
    uint8_t bytes[FbrxGain::kSize];

    // Taken from and returned to the pool of this block type.
    static void* operator new(std::size_t n) { return PayloadBlockPool<ftm_seq_cal_bld_fbrxgain_parameters>::Allocate(n); }
    static void operator delete(void* p, std::size_t n) { PayloadBlockPool<ftm_seq_cal_bld_fbrxgain_parameters>::Deallocate(p, n); }
};

// XPT delay parameters (414 bytes): 128 reserved bytes, three uint16, a
// 128-entry delay table, then a byte, the Tx settings mask and the settings.
namespace XptDelay {
constexpr size_t kSize = 414;
constexpr size_t kValues = 128, kTable = 134, kSettings = 390;
static_assert(kSettings + 24 == kSize);
} // namespace XptDelay
struct ftm_seq_cal_bld_xpt_delay_parameters {
    uint8_t bytes[XptDelay::kSize];

    // Taken from and returned to the pool of this block type.
    static void* operator new(std::size_t n) { return PayloadBlockPool<ftm_seq_cal_bld_xpt_delay_parameters>::Allocate(n); }
    static void operator delete(void* p, std::size_t n) { PayloadBlockPool<ftm_seq_cal_bld_xpt_delay_parameters>::Deallocate(p, n); }
};

// Characterization execute parameters (24 bytes): three parts, each led by
// an enable byte and a present byte: RGI-bias at 0 (three uint16 at 2),
// Pin at 10 (uint32 at 12), Volterra at 16 (three uint16 at 18).
struct ftm_seq_char_exec_parameters {
    uint8_t bytes[24];

    // Taken from and returned to the pool of this block type.
    static void* operator new(std::size_t n) { return PayloadBlockPool<ftm_seq_char_exec_parameters>::Allocate(n); }
    static void operator delete(void* p, std::size_t n) { PayloadBlockPool<ftm_seq_char_exec_parameters>::Deallocate(p, n); }
};

// Positions of the parameter blocks inside an ESC sweep record.
namespace EscRec {
constexpr size_t kXoCalBlock = 48244;
constexpr size_t kRxTriggerBlock = 51791;
constexpr size_t kGsmTxBlock = 48265;
constexpr size_t kXptDelayBlock = 49892;
constexpr size_t kFbrxGainBlock = 33256;
// FD Rx RSB settings (13 bytes): disabled flag, uint16 flags, uint8,
// uint16, uint16, uint8, the uint16 of flags bit 0, the uint16 of bit 1.
constexpr size_t kFdRxRsbBlock = 48231;
// IP2 settings: receive-chain mask, device count, 10 device bytes, uint16
// limit, uint32.
constexpr size_t kIp2Block = 58024;
constexpr size_t kIp2MaxDevices = 10;
constexpr size_t kCharExecBlock = 58072;
// Multi-Rx gain settings (sequence build type 2, 246 bytes): layout flag,
// uint16 band, sub-band, path and waveform flags, purpose, uint16 gain-state
// mask, uint16 device count, 4 device entries of 42 bytes (uint32 signal
// path, uint16 RFM device, uint16 antenna path, uint16, then 8 limit pairs),
// per entry k the power mode (8 bytes) and the expected AGC (8 x uint16), a
// uint16 whose bytes are the last two header bytes, 8 single-path limit
// pairs, AGC settling, accumulation, uint16, the downlink level (int32).
namespace MultiRx {
constexpr size_t kBase = 33010;
constexpr size_t kBand = 1, kSubBand = 3, kFlags = 4, kPurpose = 5, kGainMask = 6, kDeviceCount = 8, kDevices = 10,
                 kDevice = 42, kDeviceHead = 10, kMaxDevices = 4, kPowerModes = 178, kAgc = 186, kTail = 202,
                 kSingleLimits = 204, kMaxEntries = 8, kSize = 246;
static_assert(kSingleLimits + 4 * kMaxEntries + 10 == kSize && kDevices + kMaxDevices * kDevice == kPowerModes);
} // namespace MultiRx
static_assert(MultiRx::kBase + MultiRx::kSize == kFbrxGainBlock);
// Execute fields of types 7 (execute flag, value) and 9 (the 5-byte FBRx
// gain execute record: variant, uint16, two bytes).
constexpr size_t kXptFcompExecFlag = 58097;
constexpr size_t kXptFcompExecValue = 58098;
constexpr size_t kFbrxExecBlock = 58067;
static_assert(kFbrxExecBlock + 5 == kCharExecBlock);
static_assert(kXoCalBlock + sizeof(ftm_cal_seq_bld_xo_cal_params) == kGsmTxBlock && kGsmTxBlock + GsmTx::kSize == kXptDelayBlock);
static_assert(kFbrxGainBlock + FbrxGain::kSize == 35961);  // the APT block follows
static_assert(kFdRxRsbBlock + 13 == kXoCalBlock && kIp2Block + 2 + kIp2MaxDevices + 6 == 58042);
} // namespace EscRec

// XO calibration: uint8 parts, part 0 {uint8 0, uint16 20, the first 20
// bytes}, and with duty-cycle calibration part 1 {uint8 1, uint16 1, uint8}.
void PackXoCalBody(const ftm_cal_seq_bld_xo_cal_params& xo, SweepByteWriter& w);
// Rx trigger: uint8 element count, then elements {uint16 id, uint16 length,
// body}: the path element (id 0, or 3 for block version 1), the sample
// count (id 2) and the threshold (id 1) when given.
void PackRxTriggerBody(const ftm_seq_cal_bld_rxtrigger_parameters& trigger, SweepByteWriter& w);
// GSM Tx calibration: uint8 version, uint8 variant (0 DA, 1 DPD), then the
// variant's fields.
void PackGsmTxCalBody(const uint8_t* block, SweepByteWriter& w);
// "GSM_DA" or "GSM_DPD" by the block's variant ("-" otherwise).
const char* GetGsmSeqTypeName(const uint8_t* block);
// Tx settings of 24 bytes (a byte, the field mask, then the fields at fixed
// places): the mask and the fields its bits 0 to 6 select.
void PackTxSettings(const uint8_t* settings, SweepByteWriter& w);
// XPT delay: three uint16, the delay table, then the Tx settings.
void PackXptDelayBody(const uint8_t* block, SweepByteWriter& w);
// FBRx gain, version 0 (plain entries) or 1 (entries as elements).
void PackFbrxGainBody(const uint8_t* block, std::vector<uint8_t>& out);
// ESC-only bodies: FD Rx RSB (type 3) and IP2 (type 12) from the record.
void PackFdRxRsbBody(const uint8_t* block, SweepByteWriter& w);
void PackIp2Body(const uint8_t* block, SweepByteWriter& w);
// Multi-Rx (type 2), RZC form from the 201-byte Rx gain block: version 2
// sends its counted elements (gain-state entries, waveform, devices with
// their limits, settling and accumulation times); other versions the
// version byte alone.
void PackMultiRxRzcBody(const uint8_t* block, std::vector<uint8_t>& out);
// Multi-Rx (type 2), ESC form from the record's multi-Rx settings. False
// (nothing appended) when the gain-state mask selects more entries than the
// settings hold.
bool PackMultiRxEscBody(const uint8_t* settings, SweepByteWriter& w, std::string& error);
// FBRx gain execute (type 9): variant 0 sends the uint16, variant 1 three
// counted items.
void PackFbrxExecBody(const uint8_t* block, SweepByteWriter& w);
// Characterization execute: the enabled part (RGI-bias 0, Pin 2, Volterra
// 3) with its present flag and, when present, its fields; nothing when no
// part is enabled.
void PackCharExecBody(const uint8_t* block, SweepByteWriter& w);
