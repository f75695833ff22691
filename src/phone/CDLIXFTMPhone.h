#pragma once
// The object-shaped way of driving the phone in factory test mode: one
// process-wide object holding the phone handle, each method wrapping one or
// a few phone-library calls, timed with the time profiler (category 0x10)
// and turned into a plain result. Methods never throw.
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "phonelib/diag/DlixTypes.h"
#include "phonelib/ftm/FreqCalSweep.h"

struct ExtendedVersionInfo {
    int32_t reserved = 0;  // left untouched
    int32_t bsxHardwareVersion = 0;
    int32_t mobileModel = 0;
    std::string softwareRevision;
    std::string modelText;
};

// Adaptive-receiver (Strovik) calibration record.
struct StrovikCalRecord {
    uint16_t first = 0;
    uint16_t second = 0;
    uint16_t third = 0;
};

// IM2 calibration record.
struct IM2CalRecord {
    uint8_t i = 0;
    uint8_t q = 0;
    uint8_t transconductance = 0;
};

// One step of a GSM polar Tx sweep (24 bytes; only the DAC value and its
// duration are sent).
struct PolarTxSweepRecord {
    int32_t dacValue = 0;
    int32_t duration = 0;
    int32_t reserved[4] = {0, 0, 0, 0};
};

// Alpha/beta or I/Q DC pair of the GSM Tx sweeps (low 16 bits sent).
using TxSweepPair = std::pair<int32_t, int32_t>;

// Size of the result buffer of the crystal-oscillator calibrations.
inline constexpr size_t kXoCalResultSize = 136;

class CDLIXFTMPhone {
public:
    // The one object; every call fetches the handle afresh.
    static CDLIXFTMPhone& Instance();
    virtual ~CDLIXFTMPhone() = default;

    bool Connect();
    void GetCOMPort(std::string& port);
    bool OfflineDigital();
    bool ReadNVWithStatus(int rfNvId, uint8_t* data, uint16_t& size, uint16_t& status);
    // NV item `id` read from the phone through the NV tool, definitions from
    // the definition file; `size` in: room, out: bytes written.
    bool ReadNVFromMobileByID(uint16_t id, uint8_t* value, uint32_t& size, const std::string& definitionFile);
    // Empty on success, else why the phone did not drop off and come back.
    std::string ResetMobile(uint32_t timeoutMs);
    // CDMA band class of an RF mode (255 for a mode without one).
    static uint8_t RFModeIDToCDMABandClass(int rfMode);

    // Virtual operations, in slot order (slots of operations this build does
    // not offer are left out).
    virtual bool SendCmd();
    virtual bool WriteNVWithStatus(uint16_t itemId, const uint8_t* data128, int& status);
    virtual bool WriteNV_SetBatchMode(bool startBatchMode);
    virtual bool WriteNV_FlushBatchQueue(uint16_t& lastErrorNvId, uint16_t& lastTotalStatus, uint8_t& lastItemStatus);
    virtual std::string GetNVStatusText(const int& status);
    virtual void SetCommandCode(int commandMode);
    virtual void SetSubSysCommandCode(int modeId);
    virtual bool SendDVTCommand(const std::string& command);
    virtual void SendSPC();
    virtual bool SetPDM(int pdmType, int pdmValue);
    virtual bool SetTxON();
    virtual bool SetTxOFF();
    virtual bool SetRFMode(int rfMode);
    virtual bool SetChannel(int channel);
    virtual bool SetCDMAWaveCW(bool selectCw);
    virtual bool SetTxWaveform(int waveformType, int waveformAttribute);
    virtual bool GetCAGC_RX_AGC(int& rxAgc, int ignored);
    virtual bool SetPARange(int paRange);
    virtual bool SetLNARange(int lnaRange, int ignored);
    virtual bool GetADC(int adcType, uint16_t& value);
    virtual bool FTMGetTherm(uint16_t& reading);
    virtual bool SetLNAOffset(int lnaIndex, int lnaOffset, int ignored);
    virtual bool SetDVGAOffset(int dvgaOffset, int ignored);
    virtual bool GetCDMAIM2(uint8_t& i, uint8_t& q, uint8_t& transconductance, int ignored);
    virtual bool GetGSMIM2Supp(uint8_t i, uint8_t q, uint8_t transconductance, float& first, float& second);
    virtual bool SetFrequencySenseGain(int modulationIndex);
    virtual bool ConfigTxSweepCal(int timeInterval, int hdetReadingsPerStep);
    virtual bool Set_Tx_SweepStepSize(int stepSize);
    virtual bool SetTxCal(bool on);
    // In: the expected Rx AGC in the low 16 bits; out: the offset.
    virtual bool GetDVGAOffset(int& expectedAgcThenOffset, int ignored);
    virtual bool GetLNAOffset(int lnaIndex, int& expectedAgcThenOffset, int ignored);
    virtual bool GetHDET(int index, uint16_t& hdet);
    virtual bool GetAllHDETFromTxSweepCal(std::vector<int>& hdet);
    virtual bool GetFMIQ(uint32_t& fmIq);
    virtual bool LTENSReconfigureBSMaxTxPowerLimit(int crnti, int networkSignalling, int bsMaxPowerLimit, int dlLcid,
                                                   int ulLcid);
    virtual bool GSM_SetPAPowerProfile(const uint16_t first[64], const uint16_t second[64], int tableSize,
                                       int rampSize);
    virtual bool GSM_TXContinuous(int dataSource, int bursts, bool infinite);
    virtual bool GSM_TXBurst(int dataSource, int tscIndex, int slot, int bursts, bool infinite);
    virtual bool GSM_RXBurst(int slot, int rxFunction);
    virtual bool GSM_SetTXPowerLevel(int powerLevelId);
    virtual bool GSM_GetRSSI(uint32_t& rssi);
    // Keys are LNA ranges 0 to 7; each gets its range's RSSI.
    virtual bool GSM_GetAllRSSI(std::map<int, int>& rssiByLnaRange, bool toggleRx);
    virtual bool GSM_SetPADacInput(int dacInput);
    virtual bool GSM_SetTxOn();
    virtual bool GSM_SetTxOff();
    virtual bool GSM_SetChannel(int channel);
    virtual bool GSM_SetLNARange(int lnaRange);
    virtual bool GSM_SetMode(int mode);
    virtual bool GSM_AutoCal(double power, int paDacValue, double maximumPower, double minimumPower, int writeNv,
                             int rsbAR0, int rsbAR1, int rsbBR0, int rsbBR1);
    virtual bool GSM_AutoCal_GetResult(uint16_t& count, uint16_t& dac, float& amam, float& ampm);
    virtual bool GSM_EnablePolarRefCal(bool enable);
    virtual bool GSM_SetPathDelay(int delay, int16_t& sentDelay);
    virtual bool GSM_SetAMAMTableGain(int tableGain);
    virtual bool GSM_SetAMAMTableDCOffset(int dcOffset);
    virtual bool GSM_SetSMPSPDM(int pdm);
    virtual bool GSM_SetTxFrameMatrix(int slot, bool slotOn, double powerLevel, int modulationScheme);
    virtual bool GSM_SetBasebandBW_Adjustment(int bandwidthNumber);
    virtual bool GSM_Set_VCTCXO_PDM(int pdmValue);
    virtual bool GSM_PolarTxSweep(const std::vector<PolarTxSweepRecord>& steps);
    virtual bool GSM_RSB_Calibration(int skip, int subcommandId, int doneRsg, uint16_t& rsbA, uint16_t& rsbB);
    // At most 255 entries per list.
    virtual bool GSM_Sweep_TxRSB_AlphaBeta(const std::vector<TxSweepPair>& alphaBeta, int segmentLength);
    virtual bool GSM_Sweep_TxDC_IDcQDc(const std::vector<TxSweepPair>& iqDc, int segmentLength);
    virtual bool GSM_Sweep_Tx_4xFMod(int segmentLength, int dacLevel, int secondToneOffset);
    virtual bool Set_OPLL_TwoToneFreqOffset(int secondToneOffset);
    virtual bool Set_OPLL_BW_Value(int bandwidthNumber);
    virtual bool GSM_Do_Tx_Detector_Cal(int detectorValue, int tolerance, int storeResults, uint8_t& vga,
                                        uint8_t& detector, uint16_t& status);
    virtual bool GetHoskVersion(uint8_t version[8]);
    virtual bool SetSecondaryChain(int mode);
    virtual bool SetWCDMASecondaryChain(int mode);
    virtual void CDMA_SecondChainTestCallMode(int mode);
    virtual void DoDCAutoCal();
    virtual void DoInternalDeviceAutoCal();
    // 0 when the commit succeeded, 1 when it failed.
    virtual int CommitDEVudDataToNV(int rfMode);
    virtual bool CalibrateDVGA(int path, int inputPower, std::vector<int>& values);
    virtual bool CalibrateLNA(int path, int lnaStep, int inputPower, std::vector<int>& values);
    virtual bool CalibrateIM2(int path, std::vector<IM2CalRecord>& records, std::vector<int>& values);
    virtual bool CalibrateStrovik(int path, int inputPower, std::vector<StrovikCalRecord>& records);
    // At most 16 channels and 20 entries per step list; the request and the
    // results stay in the object's sweep record for GET_RXTX_FREQ_CAL_SWEEP.
    virtual bool TX_RX_FREQ_CAL_SWEEP(std::string& errorText, double stepLength, const std::vector<int>& channels,
                                      const std::vector<int>& txPdm, const std::vector<int>& expectedRxAgc,
                                      const std::vector<int>& paRange, const std::vector<int>& readHdet,
                                      const std::vector<int>& rxAction, int rxChain, std::vector<int> rxPowerModes);
    // Appends the last sweep's results: Rx readings by Rx action (100, 0 to
    // 4) and the HDET readings from the first HDET step on.
    virtual bool GET_RXTX_FREQ_CAL_SWEEP(const std::vector<int>& channels, const std::vector<int>& steps,
                                         const std::vector<int>& readHdet, const std::vector<int>& rxAction,
                                         std::vector<int>& rxAction100, std::vector<int>& rxAction0,
                                         std::vector<int>& rxAction1, std::vector<int>& rxAction2,
                                         std::vector<int>& rxAction3, std::vector<int>& rxAction4,
                                         int firstHdetStep, std::vector<int>& hdet);
    virtual void FTM_DO_XO_DC_CAL(int ignored, double offset, double temperatureSpan, int minFtSamples,
                                  int maxFtSamples, double substageTime, int pdmValue, int paRange, double timeout,
                                  int writeNv, uint8_t result[kXoCalResultSize]);
    virtual void FTM_DO_XO_FT_CURVE_CAL(int ignored, double offset, double temperatureSpan, int minFtSamples,
                                        int maxFtSamples, double substageTime, int pdmValue, int paRange,
                                        double timeout, int writeNv, uint8_t result[kXoCalResultSize]);
    virtual void Set_calibration_State(int state);
    virtual bool LoadNVsFromZBK(const std::string& path, int32_t* value);
    virtual bool downloadZbkFile(const std::string& path, int32_t* value);
    virtual bool uploadZbkFile(const std::string& path, const std::string& unusedSpc, bool option1, bool option2,
                               bool option3, bool option4, bool forceNvManagerV2);
    virtual bool LoadAndWriteNVsToMobile(const std::string& sourceFile, const std::string& definitionFile);
    virtual bool LoadNVDefinition(const std::string& definitionFile, bool clearFirst);
    virtual bool ClearNVDefinition();
    virtual bool LoadNVsFromSource(const std::string& sourceFile);
    virtual bool WriteNVsToMobile();
    virtual bool uploadHexFile(const std::string& imagePath, const std::string& secondPath, bool option1,
                               bool option2, bool option3, bool option4, bool option5, bool option6,
                               const std::string& finalText);
    virtual void GetExtendedVersionInfo(ExtendedVersionInfo& info);
    virtual bool SetPhoneMode(int mode);
    virtual void KeyPress(int key);
    virtual bool IsMobileConnected(int ignored);
    virtual bool Load_RFNV();

    // The service programming code: repository text "ServiceProgrammingCode"
    // when it is six ASCII digits, else "583914". Never written to a log.
    static std::string ServiceProgrammingCode();

    DLIX_HANDLE Handle() const { return handle_; }
    uint8_t FtmModeId() const { return ftmModeId_; }
    const FtmTxRxFreqCalSweep& SweepRecord() const { return sweep_; }
    int GsmMode() const { return gsmMode_; }

private:
    CDLIXFTMPhone() = default;

    DLIX_HANDLE handle_ = nullptr;
    uint8_t connected_ = 0;
    uint8_t commandCode_ = 75;
    uint8_t ftmModeId_ = 0;
    int gsmMode_ = 0;
    // The request and results of the last Tx/Rx frequency sweep.
    FtmTxRxFreqCalSweep sweep_{};
};
