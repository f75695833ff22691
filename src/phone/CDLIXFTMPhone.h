#pragma once
// The object-shaped way of driving the phone in factory test mode: one
// process-wide object holding the phone handle, each method wrapping one or
// a few phone-library calls, timed with the time profiler (category 0x10)
// and turned into a plain result. Methods never throw.
#include <cstdint>
#include <string>

#include "phonelib/diag/DlixTypes.h"

struct ExtendedVersionInfo {
    int32_t reserved = 0;  // left untouched
    int32_t bsxHardwareVersion = 0;
    int32_t mobileModel = 0;
    std::string softwareRevision;
    std::string modelText;
};

class CDLIXFTMPhone {
public:
    // The one object; every call fetches the handle afresh.
    static CDLIXFTMPhone& Instance();
    virtual ~CDLIXFTMPhone() = default;

    bool Connect();
    void GetCOMPort(std::string& port);
    bool OfflineDigital();
    bool ReadNVWithStatus(int rfNvId, uint8_t* data, uint16_t& size, uint16_t& status);
    // Empty on success, else why the phone did not drop off and come back.
    std::string ResetMobile(uint32_t timeoutMs);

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
    virtual bool GSM_SetPADacInput(int dacInput);
    virtual bool GSM_SetTxOn();
    virtual bool GSM_SetTxOff();
    virtual bool GSM_SetChannel(int channel);
    virtual bool GSM_SetLNARange(int lnaRange);
    virtual bool GSM_SetMode(int mode);
    virtual bool GSM_AutoCal(double power, int paDacValue, double maximumPower, double minimumPower, int writeNv,
                             int rsbAR0, int rsbAR1, int rsbBR0, int rsbBR1);
    virtual bool GSM_EnablePolarRefCal(bool enable);
    virtual bool GSM_SetPathDelay(int delay, int16_t& sentDelay);
    virtual bool GSM_SetAMAMTableGain(int tableGain);
    virtual bool GSM_SetAMAMTableDCOffset(int dcOffset);
    virtual bool GSM_SetTxFrameMatrix(int slot, bool slotOn, double powerLevel, int modulationScheme);
    virtual bool GSM_SetBasebandBW_Adjustment(int bandwidthNumber);
    virtual bool GSM_Set_VCTCXO_PDM(int pdmValue);
    virtual bool GetHoskVersion(uint8_t version[8]);
    virtual bool SetSecondaryChain(int mode);
    virtual bool SetWCDMASecondaryChain(int mode);
    virtual void CDMA_SecondChainTestCallMode(int mode);
    virtual void DoDCAutoCal();
    virtual void DoInternalDeviceAutoCal();
    virtual void Set_calibration_State(int state);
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
    int GsmMode() const { return gsmMode_; }

private:
    CDLIXFTMPhone() = default;

    DLIX_HANDLE handle_ = nullptr;
    uint8_t connected_ = 0;
    uint8_t commandCode_ = 75;
    uint8_t ftmModeId_ = 0;
    int gsmMode_ = 0;
};
