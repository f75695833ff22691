#pragma once
// Per-handle FTM command object: builds every FTM request in its one
// request/response buffer (header forms by FTM mode id and command family),
// sends it through the handle's diag client and reads the answer back.
#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "phonelib/diag/DiagPacketBuffer.h"
#include "phonelib/diag/DlixTypes.h"

class Diag_FTM;
class DataLogFileHandler;
struct ESCSweepRecord;
struct CalSeqSegment;
struct LegacySweepRecord;
struct FtmTxRxFreqCalSweep;
struct FtmEnhInternalDeviceCalRequest;
struct FtmEnhInternalDeviceCalResult;
struct FtmPropertyList;
struct UnifiedRffeDeviceInfo;
struct UnifiedTxRxCalPathInfo;
struct RfPathInformation;
struct UnifiedCalDeviceAttributes;
struct TxOverrideParams;
struct UnifiedCalInputParams;
struct SubArrayInfo;
struct HwConnectionInfo;
struct FtmBlobList;
struct CodebookItemList;

// FTM mode ids and command ids used by several command families.
enum : uint16_t {
    FTM_MODE_RF_COMMON = 20,
    FTM_MODE_RF_TEST = 105,
    FTM_MODE_UNIFIED_QUERY = 122,
    FTM_MODE_RF_DEBUG = 123,
    FTM_MODE_VORNA = 124,
    FTM_CALIBRATION_SWEEP = 608,
    FTM_CALIBRATION_SWEEP_COMPRESSED = 635,
    FTM_GET_ESC_SWEEP_RESULTS_CMD = 609,
    FTM_GET_ESC_SWEEP_RESULTS_COMPRESSED_CMD = 970,
};

class DiagFtmCellular {
public:
    static constexpr uint16_t kMaxTransferSize = 3800;

    explicit DiagFtmCellular(Diag_FTM* diag);
    DiagFtmCellular(const DiagFtmCellular&) = delete;
    DiagFtmCellular& operator=(const DiagFtmCellular&) = delete;

    Diag_FTM* GetDiagFtm() const { return m_diag; }
    DataLogFileHandler& Log() const;
    DiagPacketBuffer& Packet() { return m_packet; }
    int32_t RfMode() const { return m_rfMode; }
    int32_t FtmModeId() const { return m_ftmModeId; }
    uint16_t MaxTransferSize() const { return m_maxTransferSize; }
    uint16_t ChunkDelay() const { return m_chunkDelay; }

    // Stores the current FTM mode id and formats a header with it; sends nothing.
    void SetFtmModeId(uint16_t modeId);

    // Header forms; each clears the packet buffer first.
    void FormatExplicitHeader(uint16_t modeId);
    void FormatFTMHeader();
    void FormatDiversityFTMHeader();
    static uint16_t DiversityModeId(int32_t modeId, bool& known);
    void FormatRfCommonHeader(uint16_t command, uint16_t requestLength, uint16_t responseLength, bool delayedResponse = false);
    void FormatRfTestHeader(uint16_t command, uint16_t requestLength, uint16_t responseLength);
    void FormatRfTestHeaderExt(uint16_t command, uint16_t requestLength, uint16_t responseLength, uint32_t a, uint32_t b,
                               uint32_t c);
    void FormatRfDebugHeader(uint16_t command, uint16_t requestLength, uint16_t responseLength, DiagPacketBuffer* into = nullptr);
    void FormatRfDebugHeaderShort(uint16_t command, uint16_t requestLength, DiagPacketBuffer* into = nullptr);
    void FormatVornaHeader(uint16_t testId, uint16_t requestLength, uint16_t responseLength);
    void FormatUnifiedQueryHeader(uint16_t command, uint16_t requestLength);

    // The three sends of the packet buffer.
    bool SendChecked();
    bool SendQueued(int32_t* responseId);
    bool SendRaw();

    // Mode, path and single-value set commands.
    bool SetMode(uint16_t rfMode);
    bool SetPdm(uint16_t type, uint16_t value);
    bool SetBlockMask(uint8_t index, uint32_t mask);
    bool SetTxOn();
    bool SetTxOff();
    bool SetTxGainIndex(uint16_t gainIndex);
    bool LteSetTxBandwidth(uint8_t bandwidth);
    bool LteSetRxBandwidth(uint8_t bandwidth);
    bool LteSetTxWaveform(uint8_t waveform, uint8_t puschRbs, uint8_t pucchRbs, uint8_t puschStartRb);
    bool LteStopTxWaveform();
    bool LteSetTxCarrierIndex(uint8_t* errorCode);
    bool GsmSetDeviceAndSigPath(uint8_t prxDevice, uint8_t drxDevice, uint8_t txDevice, uint8_t prxPath, uint8_t drxPath,
                                uint8_t txPath);
    bool GsmSetAsdivPath(uint8_t path);
    // entries: count packed 16-byte (V2: 25-byte) records.
    bool GsmSetRfmPath(uint8_t count, const uint8_t* entries);
    bool GsmSetRfmPathV2(uint8_t count, const uint8_t* entries);
    bool SetMultiChanMultiTune(const uint32_t* channels, uint8_t count, uint8_t device, uint32_t value);
    bool GetMultiTuneLnaOffset(uint8_t device, uint8_t carrier, uint16_t* offset);
    bool SelectRxAntenna(uint8_t antenna);
    bool UseFixedVector(uint8_t flag);
    bool HdrDiagDipSwitch(uint8_t action, uint8_t bit, uint32_t* mask);
    bool SetPathSelOverrideIndex(uint8_t a, uint8_t b, uint8_t c, uint8_t d, uint8_t e);
    bool SetMultiCarrierTx(uint16_t a, uint32_t b);
    bool SetDcocVal(uint32_t value);
    bool WriteDcocVal(uint32_t value);
    bool SetTunableCap(uint16_t technology, uint8_t offset);
    bool SetTrmAntPortState(uint8_t state, uint8_t* second, uint8_t* first);
    bool GsmSetSmpsPdm(uint16_t pdm);
    bool SetGsmLinearPaRange(uint16_t slot, uint16_t paRange);
    bool GsmSetLinearRgi(uint16_t slot, uint16_t rgiIndex, uint8_t modulationType);
    bool GsmV4DisablePredist(uint8_t chain);
    // The FTM mode id SET_MODE keeps or puts in place for an RF mode; false
    // for an RF mode in no group.
    static bool ModeIdForRfMode(uint16_t rfMode, int32_t current, int32_t& modeId);

    // Calibration commands with lists and result checks.
    bool DoDcCal();
    bool DoSelfCal(uint8_t calibrationType);
    bool CdmaApi2CommitRfToNv(uint8_t bandClass);
    bool CdmaApi2CalibrateDvga(uint8_t path, int16_t inputPower, uint8_t* count, int16_t* values);
    bool CdmaApi2CalibrateLna(uint8_t path, int16_t inputPower, uint8_t lnaStep, uint8_t* count, int16_t* values);
    bool CdmaApi2CalibrateIm2(uint8_t path, uint16_t* status, uint8_t* count, uint8_t* values);
    bool CdmaApi2CalibrateStrovik(uint8_t path, int16_t inputPower, uint8_t* blobSize, uint8_t* blob);
    bool DoGsmAutocalGetResults(uint16_t* count, uint16_t* dac, float* amam, float* ampm, uint16_t capacity);
    bool GsmPolarTxSweepCal(uint16_t steps, const uint32_t* dac, const uint32_t* duration);
    bool TxRsbDcSweep(uint8_t steps, const uint16_t* alpha, const uint16_t* beta, const uint8_t* iDc, const uint8_t* qDc,
                      const uint16_t* segmentLength, uint16_t* status);
    bool TxCsSweep(uint8_t steps, const uint16_t* iDc, const uint16_t* qDc, const uint16_t* segmentLength, uint16_t* status);
    bool GsmDoTxDetectorCal(uint8_t detector, uint8_t tolerance, uint8_t store, uint8_t* vga, uint8_t* detectorOut, uint16_t* status);
    bool GsmTx4xFmodSweep(uint16_t segmentLength, uint16_t dacLevel);
    bool GsmTxEnvdcCsSweep(uint16_t steps, const uint16_t* first, const uint16_t* second);
    bool TxCfg2AmamSweep(uint16_t preDc, uint16_t edge, uint16_t rgi, const uint16_t* waveform, uint16_t* value);
    // buffer: 40802 bytes; its first uint16 is the payload count.
    bool GsmV4CalGetResults(uint8_t* buffer, bool flag);
    bool GsmV4CalCleanup();
    bool GsmV4CalExecuteSweep();
    bool GsmDoIp2Cal(const uint16_t p[12], uint16_t* a, uint16_t* b, uint32_t* c, uint8_t* d);
    bool RfMeasFbrxNoise(uint16_t modeId, const uint8_t first[4], const uint16_t middle[4], const uint8_t last[4], uint16_t* status,
                         uint8_t result[48]);
    bool RfGetTxlutInfoForRedCal(uint32_t a, uint8_t b, uint8_t c, uint8_t n, const uint32_t* input, uint32_t* output, uint16_t* x,
                                 uint16_t* y, uint16_t* z);

    // GSM and Rx gain-range calibration commands.
    bool SetPaProfile(const uint16_t table1[64], const uint16_t table2[64], uint8_t rampSize, uint8_t lookupSize);
    bool SetTransmitCont(uint8_t slot, uint16_t dataSource, uint8_t tscIndex, uint32_t bursts, uint8_t infinite);
    bool SetTransmitBurst(uint8_t slot, uint16_t dataSource, uint8_t tscIndex, uint32_t bursts, uint8_t infinite);
    bool SetRxBurst(uint8_t slot, uint16_t rxFunction);
    bool SetRxContinuous(uint8_t slot, uint16_t rxFunction);
    bool SetTxPowerLevel(uint8_t powerLevelId);
    bool GetRssi(uint32_t* rssi);
    bool SetPaDacInput(uint16_t dacInput);
    bool SetAmamTableDc(uint8_t dcOffset);
    bool SetTxFrameMatrix(uint8_t slot, uint8_t turnSlotOn, uint16_t powerLevel, uint8_t modScheme);
    bool RxGainRangeCal(uint8_t rangeMask, uint8_t averages, uint8_t toggleRx, int32_t rssi[8]);
    bool RxGainRangeCalV2(uint8_t rangeMask, uint8_t averages, uint8_t toggleRx, bool dcCal, int32_t rssi[8], int32_t dcI[8],
                          int32_t dcQ[8]);
    bool RxGainRangeCalPrxDrx(uint8_t rangeMask, uint8_t averages, uint8_t toggleRx, int32_t prx[8], int32_t drx[8]);
    bool RxSetLinearity(uint8_t linearity, uint16_t channel);
    bool DoGsmAutocal(uint16_t power, uint16_t paDac, uint32_t maxPower, uint32_t minPower, uint8_t writeNv, const uint16_t rsb[4]);
    bool SetPathDelay(int16_t* delay);
    bool EnablePolarRefCal(uint8_t enable);
    bool SetTwoToneFreqOffset(uint16_t offset);
    bool DoCalpathRsb(uint8_t subCommand, uint8_t doneRsg, uint16_t* a, uint16_t* b);
    bool SetOpllBw(uint8_t bandwidth);
    bool BasebandBwCal(uint8_t bandwidth);
    bool GsmDoTxKvCal(uint16_t loChan, uint16_t hiChan, uint16_t* kvLo, uint16_t* kvHi);
    bool GsmDoTxKvCalV2(uint16_t bands, uint16_t txCycles, uint16_t measurements, const uint16_t* channels, uint16_t* pairs);
    bool DaCal(uint16_t count, const uint16_t* segLength, const uint8_t* rgi, const uint8_t* gsmMode, const uint8_t* paRange);
    bool GsmV4Cal(const uint8_t* payload, uint16_t size);
    bool GsmV4CalCompressed(const uint8_t* payload, uint16_t size);
    bool GsmSetPaBiasNv(const uint8_t* data, uint16_t size, uint32_t* status);
    bool GsmGetNvContainer(uint8_t* destination, uint16_t capacity, uint8_t band, uint8_t value, uint8_t chain, uint16_t* output);
    bool GsmSetAltPath(uint8_t chain, uint8_t enable, uint8_t value);
    bool GsmFbrxCal(uint8_t chain, uint8_t second, uint8_t third, uint16_t fourth, uint8_t fifth, uint8_t sixth, uint8_t* out1,
                    uint8_t* out2, uint8_t* out3, uint16_t* out4, uint8_t* out5, uint32_t* out6);

    // NLIC characterization commands. record: the caller's packed parameter
    // record of the layout the type and version select; results: 84 bytes.
    bool NlicCharModeEnter(uint16_t* value);
    bool NlicParamsOverride(const uint8_t* record, uint16_t type, uint32_t value, uint8_t version, uint16_t* errorCode);
    bool NlicGetMeasResults(int32_t* results, uint16_t type, uint16_t* count, uint16_t* errorCode);

    // Per-mode control and query commands.
    bool SetSmpsPaBiasOverride(uint8_t onOff);
    bool SetSmpsPaBiasVal(uint16_t value);
    bool SetLnaRange(uint16_t range);
    bool SetChan(uint32_t channel);
    bool SetMultiChan(uint16_t channel0, uint16_t channel1);
    bool SetMultiChanEnh(const uint32_t* channels, uint8_t count);
    bool GetAdcVal(uint16_t type, uint16_t* value);
    bool GetRxAgc(uint16_t* rxAgc);
    bool CdmaCwWaveform(uint8_t onOff);
    bool SetLnaOffset(uint16_t index, uint16_t offset);
    bool SetPaRange(uint16_t range);
    bool GetCdmaIm2(uint8_t* a, uint8_t* b, uint8_t* c);
    bool SetDvgaOffset(uint16_t offset);
    bool TxSweepCal(uint8_t onOff);
    bool GetDvgaOffset(uint16_t expectedRxAgc, uint16_t* offset);
    bool GetLnaOffset(uint16_t index, uint16_t expectedRxAgc, uint16_t* offset);
    bool GetHdetFromTxSweepCal(uint16_t index, uint16_t* hdet);
    bool GetLpmHdetFromTxSweepCal(uint16_t index, uint16_t* hdet);
    // command 127 (32 or 64 bytes), 144 or 163 (64 bytes): the buffer goes out
    // as it is and comes back from the response's end.
    bool GetAllHdet(uint16_t command, uint8_t* buffer, uint16_t size);
    bool EnableLpmHdet(uint8_t enable);
    bool SwitchTxAnt(uint8_t antenna);
    bool SetRfPowerMode(uint8_t mode);
    bool ConfigureTxSweepCal(uint16_t interval, uint16_t readingsPerStep);
    bool LteConfigureTxSweepCal(uint16_t first, uint16_t interval, uint8_t stepSize, uint8_t readingsPerStep);
    bool SetTxSweepStepSize(uint8_t stepSize);
    bool SetTxPowerDbm(uint8_t enable, int16_t powerLevel, uint16_t* errorCode);
    bool SetPaState(uint8_t paState, uint16_t* errorCode);
    bool GetRxLevelDbm(int16_t* rxAgc, int16_t* rxPowerDbm10, uint16_t* errorCode);
    bool LteSetLnaStateDbm(int16_t expectedRxPowerDbm, uint32_t* lnaState, uint16_t* errorCode);
    bool DoIqMismatchCal(uint16_t* errorCode, uint16_t* a, uint16_t* b);
    bool SetFreqSenseGain(uint8_t modulationIndex);
    bool GetFmIq(uint32_t* value);
    bool SetSecondaryChain(uint16_t mode);
    bool SecondChainTestCall(uint8_t mode);
    bool SetTxWaveform(uint8_t type, uint8_t attribute);
    bool LteNsStartDp(uint16_t crnti, uint8_t networkSig, uint8_t bsMaxPower, uint8_t dlLcid, uint8_t ulLcid, int32_t* status);
    bool IqCaptureGetConfig(uint16_t rxPath, uint16_t* errorCode, uint16_t* maxSampleSize, uint16_t* sampleFormat,
                            uint32_t* samplingFrequency, uint32_t* maxDiagSampleSize);
    bool IqCaptureAnalyzeSamples(uint16_t rxChain, uint32_t analysisId, uint8_t averages, uint32_t size, uint32_t last,
                                 uint16_t* errorCode, uint32_t* r1, uint32_t* r2, uint32_t* r3);
    bool RfMeasTxParams(uint16_t averages, uint32_t captureOffset, uint32_t config, uint16_t* errorCode, uint16_t* payloadSize,
                        uint8_t* buffer, uint16_t bufferSize);
    bool RfSetSelftestMode(uint8_t enable);
    bool FbrxSingleTriggerV2(const uint8_t params[7], uint8_t result[72]);
    // capture: byte 0 the mode byte, the samples after it (871896 bytes).
    bool FbrxDebugGetSampleCaptures(uint8_t* capture, uint32_t capacity);
    bool DoFbrxRsbCal(const uint8_t params[4], uint8_t* status);
    bool SetDevicePath(uint8_t a, uint8_t b, uint8_t c, uint8_t d, uint8_t* status);
    bool TdscdmaSwitchTxWaveform(uint8_t waveform);
    // Rx ICI capture: 16 packets of 1600 bytes through FTM log 32.
    bool GetIciCalData(bool flag, uint8_t value, uint16_t* errorCode, uint8_t* iqBuffer);

    // RF common-mode commands: thermistor, NV loading, XO calibration and
    // the calibration-data loads.
    bool GetTherm(uint8_t* value);
    bool GetEnhTherm(uint32_t* value);
    bool GetUnifiedEnhTherm(uint8_t device, uint8_t rfMode, uint32_t* value);
    bool GetUnifiedEnhThermV2(uint8_t techFamily, uint8_t band, uint8_t subBand, uint8_t sigPath, uint8_t rfmDevice, uint16_t* value,
                              int16_t* degreesC);
    bool GetUnifiedEnhThermV3(uint8_t techFamily, uint8_t band, uint8_t subBand, uint16_t sigPath, uint16_t rfmDevice,
                              uint16_t antennaPath, uint16_t pllId, uint16_t beamId, uint16_t* value, int16_t* degreesC);
    // record: byte at 0, words at 1, 3, 5; result: 14 bytes.
    bool CommonCmdThermRead(const uint8_t record[7], uint8_t result[14]);
    bool LoadRfNv(uint16_t* errorCode);
    bool DoInternalDeviceCal(uint16_t* errorCode);
    bool LoadRfNvV2(uint32_t value, bool delayedResponse, uint32_t* elapsedMs, uint16_t* errorCode);
    // XO calibration family: block sent as it is, result from the response's end.
    bool XoCommand(uint16_t command, const uint8_t* block, uint16_t blockSize, uint8_t* result, uint16_t resultSize,
                   int32_t timeoutMs, const char* name);
    bool XoCalibration(uint16_t first, uint8_t second, const uint8_t block[27], uint8_t result[156]);
    bool SetCalibrationState(uint8_t state);
    bool SetTxEnhCalAction(uint8_t action);
    bool LoadTxCalData(uint16_t command, const uint8_t* block, uint16_t blockSize, uint8_t result[8], const char* name);
    bool RfModeExit(uint16_t* errorCode);
    bool AntDivSwitch(uint16_t* errorCode);

    // XPT, EPT and DPD commands: enumerated arguments are checked before
    // anything is sent; the phone's status byte 1 means success.
    bool LoadDpdTbls(int32_t device, int32_t xptType, int32_t actionType, uint16_t n1, const uint16_t* table1, uint16_t n2,
                     const uint16_t* table2, uint16_t n3, const uint16_t* table3);
    bool TriggerEptIqCap(int32_t device, int32_t deviceFb, int32_t xptType, uint16_t word, const uint8_t bytes[5], uint8_t length1,
                         uint8_t length2, const char* text1, const char* text2);
    bool GetEtPathDelay(int32_t device, int32_t deviceFb, uint16_t word, const uint8_t bytes[3], uint8_t length1, uint8_t length2,
                        const char* text1, const char* text2, int32_t* delay);
    bool SetXptCalConfig(int32_t device, int32_t deviceFb, int32_t xptType);
    bool XptTxAgcOverride(int32_t device, int32_t xptType, uint8_t iqType, uint32_t iqGain, uint8_t envType, uint32_t envScale,
                          uint16_t rgi, uint16_t paBias, uint8_t paState, uint16_t paCurrent, uint8_t delayType, uint32_t delayUs);
    // configs: count packed 54-byte override records.
    bool XptTxAgcOverrideV2(uint8_t version, uint8_t count, const uint8_t* configs);
    bool DoRsbTxloCal(const uint8_t params[5], uint8_t* output);
    bool XptMlineCompute(int32_t xptType, int32_t linRegionPctX100, uint32_t next, int32_t curveFitType, uint8_t n1,
                         const uint8_t* records9, uint8_t n2, const uint8_t* records5, uint8_t fileNameLength, const char* fileName,
                         uint16_t* resultLength, uint8_t* result, uint16_t resultCapacity);

    // Unified property-list queries (delayed responses).
    bool UnifiedRffeDeviceInfo(const FtmPropertyList* request, ::UnifiedRffeDeviceInfo* out);
    bool UnifiedCalDeviceAttributes(const FtmPropertyList* request, ::UnifiedCalDeviceAttributes* out);
    bool TxOverrideParamsQuery(const FtmPropertyList* request, TxOverrideParams* out);
    bool UnifiedCalInputParams(const FtmPropertyList* request, ::UnifiedCalInputParams* out);
    bool UnifiedSubArrayInfoQuery(uint32_t value, const FtmPropertyList* request, uint32_t* errorCode, uint32_t* secondCode,
                                  SubArrayInfo* out);
    bool UnifiedHwConnectionQuery(uint32_t value, const FtmPropertyList* request, uint32_t* errorCode, uint32_t* secondCode,
                                  HwConnectionInfo* out);
    // Calibration path and RF path information.
    bool GetUnifiedTxRxCalPathInfo(const FtmPropertyList* request, UnifiedTxRxCalPathInfo* out);
    bool GetRfPathInformation(const uint8_t* request5, RfPathInformation* out);

    // Property-list commands: RF test, RF debug and VORNA link tests. The
    // request list goes out as it is; the response list receives what the
    // phone returned (never more than the response carries or the list holds).
    bool RfTestRadioConfigureExt(uint32_t first, uint32_t second, uint32_t third, const FtmPropertyList* request,
                                 FtmPropertyList* response, uint32_t* errorCode, uint32_t* secondCode);
    bool RfTestTxControl(uint16_t command, uint32_t first, uint32_t second, const FtmPropertyList* request,
                         FtmPropertyList* response, uint32_t* errorCode, uint32_t* secondCode);
    bool RfTestRecommendedRadioAllocation(const FtmPropertyList* request, FtmPropertyList* response, uint32_t* errorCode,
                                          uint32_t* secondCode);
    static uint16_t RfDebugCommandId(const char* name);
    bool RfDebugCommand(uint32_t first, const char* name, const FtmPropertyList* request, FtmPropertyList* response,
                        uint32_t* errorCode, uint32_t* secondCode);
    bool VornaTest(uint16_t testId, const char* logName, const FtmPropertyList* request, FtmPropertyList* response,
                   uint32_t* errorCode, uint32_t* secondCode);
    // RF-test and RF-debug measurements with binary blobs, the codebook
    // override and the advanced Tx measurement.
    bool RfTestRxMeasureBlob(uint32_t first, uint32_t second, const FtmPropertyList* request, uint32_t* errorCode,
                             uint32_t* secondCode, FtmPropertyList* response, FtmBlobList* blobs);
    bool RfDebugRxMeasure(uint32_t value, const FtmPropertyList* request, uint32_t* errorCode, uint32_t* secondCode,
                          FtmPropertyList* response, FtmBlobList* blobs);
    bool RfDebugCodebookOverride(uint32_t value, const CodebookItemList* items, uint8_t* result, uint32_t* errorCode,
                                 uint32_t* secondCode);
    bool RfDebugTxMeasureAdv(uint32_t value, const FtmPropertyList* request, FtmPropertyList* response, uint32_t* errorCode,
                             uint32_t* secondCode);
    bool RfDebugMpeTest(uint32_t value, const FtmPropertyList* request, uint32_t* errorCode, uint32_t* secondCode,
                        FtmPropertyList* response, FtmBlobList* blobs);
    // Short RF-debug header, then dword 0, dword 0, the value, the count and the properties.
    void BuildRfDebugPropertyRequest(uint16_t command, uint32_t value, const FtmPropertyList& request);
    bool VornaEnumCycle(const FtmPropertyList* request, FtmPropertyList* response, uint32_t* errorCode, uint32_t* secondCode);

    // RFNV items: single requests, chunks, and the chunked transfers.
    bool GetMaxTransferSize(uint16_t* size, uint16_t* status);
    bool RfnvRead(uint16_t rfnvId, uint8_t* buffer, uint32_t* size, uint16_t* status);
    bool RfnvWrite(uint16_t rfnvId, const uint8_t* data, uint16_t size, uint16_t* status);
    bool RfnvReadChunk(uint16_t rfnvId, uint8_t* buffer, uint16_t* size, uint32_t* remaining, uint32_t offset, uint16_t* status);
    bool RfnvWriteChunk(uint16_t rfnvId, const uint8_t* chunk, uint16_t size, uint8_t appendFlag, uint16_t* status);
    bool GsmReadEnvGainNv(uint8_t* buffer, uint16_t* size, uint16_t* status, uint8_t type);
    // result: {status, technology, action, uint16 band, byte 13, 34 bytes}; request: {technology, action, uint16 band, device}.
    bool GetStaticInfo(uint8_t* result, const uint8_t* request);
    // request: 3 bytes (V2: 6); result: the last 38 response bytes.
    bool GetRffeDeviceInfo(const uint8_t* request, bool v2, uint8_t* result);
    // request: 4 bytes; result: error code, count n, n triples (uint16), capacity in triples.
    bool GetRffeDeviceIds(const uint8_t* request, uint16_t* result, uint16_t capacity);
    bool GetFemDirectoryInfo(const uint8_t* request, uint8_t result[259]);
    bool FemCommonDispatch(uint8_t result[1706]);
    bool GetHwIndexInfo(uint8_t result[3]);
    bool RfnvReadV2(uint16_t rfnvId, uint8_t* destination, uint32_t* size, uint16_t chunkBufferSize, uint16_t* errorCode,
                    bool strict);
    bool RfnvWriteV2(uint16_t rfnvId, const uint8_t* data, uint16_t size, uint16_t chunkSize, uint16_t* status);

    // Calibration sweeps: request packets and result fetch.
    bool FTM_CFG_AND_EXEC_ESC_SWEEP(ESCSweepRecord* records, uint32_t count, uint8_t sweepListFlag, uint8_t option,
                                    bool compressed);
    bool FTM_GET_ESC_SWEEP_RESULTS(ESCSweepRecord* records, uint32_t count, uint64_t* errorCode, uint16_t* errorSegment,
                                   bool compressed);
    // RZC version 1 (over ESC records) and versions 2 and 3 (over sequence
    // segments); version 3 may ask for a delayed response with the results.
    bool FTM_CFG_AND_EXEC_RZC_SWEEP(ESCSweepRecord* records, uint32_t count, uint8_t sweepListFlag, uint8_t option,
                                    bool compressed);
    bool FTM_CFG_AND_EXEC_RZC_V2_SWEEP(CalSeqSegment* segments, int version, uint32_t timeoutMs, uint32_t count,
                                       uint8_t sweepListFlag, uint8_t option, bool delayedResponse, bool compressed);
    // Legacy calibration sweep of 98-byte records.
    bool FTM_CFG_AND_EXEC_CAL_SWEEP(const LegacySweepRecord* records, uint32_t count, uint8_t sweepListFlag, uint8_t option);
    // CDMA Tx/Rx frequency calibration sweep; the results arrive as FTM log 11.
    bool FTM_TX_RX_FREQ_CAL_SWEEP(FtmTxRxFreqCalSweep* record);
    // Enhanced internal device calibration by instruction mask.
    bool FTM_ENH_INTERNAL_DEVICE_CAL_MASK(const FtmEnhInternalDeviceCalRequest* request, FtmEnhInternalDeviceCalResult* result);
    bool FTM_GET_RZC_SWEEP_RESULTS(CalSeqSegment* segments, uint32_t count, uint64_t* errorCode, uint16_t* errorSegment,
                                   bool compressed, uint32_t maxTimeMs, uint32_t pollMs);
    bool CheckRzcImmediateResponse(CalSeqSegment* segments, uint32_t count, const std::vector<uint8_t>& response);

    // How result packets are polled: a fixed number of busy tries per
    // packet with 50 ms between them (ESC), or a request budget of
    // maxTime / poll + 5 with pacing only until the first data (RZC).
    struct SweepFetchPolicy {
        const char* prefix;
        bool budgeted;
        uint32_t maxTimeMs;
        uint32_t pollMs;
    };
    bool FetchSweepStream(const SweepFetchPolicy& policy, bool compressed, uint64_t& errorCode, uint16_t& errorSegment,
                          std::vector<uint8_t>& stream);
    // Fetches the stream and walks it; a stream that ends early raises
    // CTRUX_Exception ("Insufficient response data to parse", code -1).
    using SweepWalkFn = std::function<bool(const std::vector<uint8_t>& stream, uint16_t* errorSegment)>;
    bool FetchAndWalkSweep(const SweepFetchPolicy& policy, const char* location, bool compressed, uint64_t* errorCode,
                           uint16_t* errorSegment, const SweepWalkFn& walk);

private:
    // Sends a unified query and returns the delayed response's data.
    bool UnifiedQuery(uint16_t command, std::initializer_list<uint32_t> leading, const FtmPropertyList& request,
                      std::vector<uint8_t>& response);
    // A text field of length byte L: L - 1 characters (never read past the
    // string's end, padded with zeros) and a 0 byte; nothing for L 0 or an
    // empty string.
    void PushTextField(uint8_t length, const char* text);
    void PushProperties(const FtmPropertyList& list);
    // Copies count properties from the response at offset into the list,
    // bounded by the response and the list; the count stored is what was copied.
    void TakeProperties(uint32_t count, uint32_t offset, FtmPropertyList& list);
    // Sends the packet queued and copies the registered response fields
    // {offset, width, destination} once the response is known. While a
    // PC-side sequence is active the copies happen when the sequence runs,
    // after the command returned: fields marked local (the command's own
    // working variables) then go to scratch space the object keeps.
    struct ResponseField {
        uint16_t offset;
        int32_t width;
        void* destination;
        bool local = false;
    };
    bool SendQueuedFields(std::initializer_list<ResponseField> fields);
    // Fields of a PC-side sequence answer that land in the caller's list:
    // its count (offset 30) and up to bytes property bytes (offset 34).
    static ResponseField BatchCountField(FtmPropertyList* list);
    static ResponseField BatchPropertyField(FtmPropertyList* list, uint32_t bytes);
    // Header with an explicit mode id, the command id and both data lengths.
    void FormatLengthHeader(uint16_t modeId, uint16_t command, uint16_t requestLength, uint16_t responseLength);
    void FormatRfnvHeader(uint16_t command, uint16_t responseLength);
    // Queued send whose 16-bit status at response offset 10 goes to status.
    bool SendQueuedWithStatus(uint16_t* status);

    using SweepPackFn = std::function<bool(uint32_t index, std::vector<uint8_t>& out, uint32_t& expected, std::string& error)>;
    using SweepRowFn = std::function<void(uint32_t index)>;
    // Packs the segments into request packets, sends them and judges the
    // immediate statuses; the last packet may ask for a delayed response.
    bool SendCalSweep(const char* name, const SweepPackFn& pack, const SweepRowFn& row, uint32_t count, uint8_t sweepListFlag,
                      uint8_t option, bool compressed, bool delayedResponse, uint32_t timeoutMs,
                      std::vector<uint8_t>* responseBytes, bool legacy = false);

    void PushCommandCodeAndSubsystem(bool forceDelayed);

    Diag_FTM* m_diag;
    DiagPacketBuffer m_packet;
    std::deque<std::vector<uint8_t>> m_batchScratch;  // local response fields of queued commands
    int32_t m_rfMode = 9;
    int32_t m_ftmModeId = 1;
    uint16_t m_maxTransferSize = kMaxTransferSize;
    uint16_t m_chunkDelay = 0;
};

// Raises one time-out of the diag client for the lifetime of the guard and
// puts the earlier value back on every path out of the command.
class ScopedFtmTimeout {
public:
    ScopedFtmTimeout(Diag_FTM* diag, int timeOutId, int32_t valueMs);
    ~ScopedFtmTimeout();
    ScopedFtmTimeout(const ScopedFtmTimeout&) = delete;
    ScopedFtmTimeout& operator=(const ScopedFtmTimeout&) = delete;

private:
    Diag_FTM* m_diag;
    int m_id;
    int32_t m_previous;
};

// Per-status verdict of a calibration sweep packet (true for 0, 1 and 2),
// with its log text.
bool CheckCalSweepStatus(int8_t status, DataLogFileHandler& log);

namespace Dlix_ResourceManager {
// The handle's FTM command object, created on first use; null when the
// handle matches no context or has no diag client.
DiagFtmCellular* GetDiagFtmCellular(DLIX_HANDLE handle);
} // namespace Dlix_ResourceManager
