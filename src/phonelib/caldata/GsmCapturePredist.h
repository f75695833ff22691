#pragma once
// GSM/EDGE Tx predistortion from captured transmit waveforms: per channel a
// phase and a level capture are de-rotated, aligned with the built-in
// transmitted envelope, turned into AM-AM and AM-PM point lists, fitted and
// sampled at 128 output levels. Packed little-endian records.
#include <cstdint>

#include "phonelib/caldata/GsmPredistCopyNv.h"
#include "phonelib/diag/DlixTypes.h"

class TRUX_CalDataManager;

#pragma pack(push, 1)
struct GsmPredistCapture {
    static constexpr uint32_t kSamples = 64000;
    uint8_t destinationKind; // table kind of the joined item (0, 2 or 4)
    uint32_t nvMapping[3];   // 1, 2 or 3: the AM-AM / AM-PM measurement types
    float phase[3][kSamples]; // degrees
    float level[3][kSamples]; // dB
    uint32_t captureCount;    // at most 3
    uint16_t derotationEnd;
    uint16_t linearTxGain;
    uint32_t sampleRate;      // Hz
    int32_t burstLength;
    int32_t correlationLength;
    int32_t burstOffset;
    uint16_t gain1;
    uint16_t gain2;
    float phaseWindowStart;   // percent of the burst
    uint16_t edgeLength;      // quarter symbols
    uint8_t explicitScaling;
    float gain1Denominator;
    float gain2Denominator;
    float deadZone;
    float scale;
    uint8_t fitValuesGiven;
    uint8_t fitAmam;
    float amamFitValue;
    float ampmFitValue;
};
#pragma pack(pop)
static_assert(sizeof(GsmPredistCapture) == 1536074);

// The linear predistortion: fills the channel blocks, reference power,
// linear Tx gain, per-capture slope/offset/lowest level and the monotonic
// flag, and stages the curves (types by NV mapping), the reference power
// (131) and the gain (180). Swapped mode uses 5,500 reference points and
// starts the burst at the burst offset. Captures whose windows leave the
// capture raise TRUX_CalDataManager_Exception*.
void DEVUD_GSM_Tx_Linear_Process_PreDist_Cal_Results(TRUX_CalDataManager& manager, uint16_t nvMode,
                                                    const GsmPredistCapture& capture, GsmPredistResultBlock& result,
                                                    bool cacheFlag, bool swapped);

// The self-calibration DPD: fixed sample rate and gains (written into the
// capture record), reference table B, nothing staged, no monotonic flag;
// writes the first 625 reference points to "C:\Reference_Waveform.csv".
void DEVUD_GSM_Tx_Self_Cal_Process_DPD(TRUX_CalDataManager& manager, uint16_t nvMode, GsmPredistCapture& capture,
                                       GsmPredistResultBlock& result);

// Runs the swapped linear predistortion without caching on the capture
// (when it has captures), then joins the staged DA item with its curves.
uint32_t DEVud_GSM_Tx_IQ_Predist_Cal_Generate_NV(TRUX_CalDataManager& manager, uint16_t nvMode, int32_t sourceKind,
                                                 const GsmPredistCapture& capture, GsmPredistCopyBuffer& output,
                                                 bool cacheFlag, TRUX_CalDataManager& processing);

extern "C" {

unsigned char DLIX_DEVUD_GSM_Tx_Linear_Process_PreDist_Cal_Results(DLIX_HANDLE handle, uint16_t iNvMode,
                                                                  const GsmPredistCapture* pCapture,
                                                                  GsmPredistResultBlock* pResult,
                                                                  unsigned char bCacheNV);
unsigned char DLIX_DEVUD_GSM_Tx_Linear_Process_Swapped_PreDist_Cal_Results(DLIX_HANDLE handle, uint16_t iNvMode,
                                                                          const GsmPredistCapture* pCapture,
                                                                          GsmPredistResultBlock* pResult,
                                                                          unsigned char bCacheNV);
unsigned char DLIX_DEVUD_GSM_Tx_Self_Cal_Process_DPD(DLIX_HANDLE handle, uint16_t iNvMode,
                                                    GsmPredistCapture* pCapture, GsmPredistResultBlock* pResult,
                                                    unsigned char bUnused);
unsigned char DLIX_DEVud_GSM_Tx_IQ_Predist_Cal_Generate_NV(DLIX_HANDLE handle, uint16_t iNvMode, int32_t iSourceKind,
                                                          const GsmPredistCapture* pCapture,
                                                          GsmPredistCopyBuffer* pOutput, unsigned char bCacheNV);

} // extern "C"
