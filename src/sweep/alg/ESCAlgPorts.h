#pragma once
// What the ESC calibration algorithm reaches outside itself, behind narrow
// interfaces so that a station can run it on its managers and a test on
// recording stand-ins: the measurement handler's steps, the station (phone
// calibration state, idle sweep, shared RF path, Rx path, phone handle) and
// the phone library's NV generation entry points.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "phonelib/diag/DlixTypes.h"

class CESCParams;
struct ESCSweepRecord;
struct ESCSweepInfo;
struct sweep;
struct ProtoCalTables;
struct RxNvContainer;
struct RxNVGenParameter;

// The steps of the ESC measurement handler the run calls, in the order of a
// sweep; each may raise CApplicationException.
class IESCSweepHandler {
public:
    virtual ~IESCSweepHandler() = default;
    virtual void Init_Sweep(int32_t rfMode, int32_t value) = 0;
    virtual bool IsRfModeUnsupported(int32_t rfMode) = 0;
    virtual void Build_Sweep(CESCParams& params) = 0;
    virtual void PreSweepCompute(CESCParams& params, uint16_t index) = 0;
    virtual void Cfg_And_Execute_Measurements(CESCParams& params, uint16_t index) = 0;
    virtual void Wait_For_Sweep_To_Complete(CESCParams& params, uint16_t index) = 0;
    virtual void TE_Fetch_Sweep_Results(CESCParams& params, uint16_t index) = 0;
    virtual void Wait_For_UE_Sweep_To_Complete(CESCParams& params, uint16_t index) = 0;
    virtual void UUT_Fetch_Sweep_Results(CESCParams& params, uint16_t index) = 0;
    virtual void PostSweepCompute(CESCParams& params, uint16_t index) = 0;
    // The handler's one-byte sweep flag, passed on to the loggers.
    virtual uint8_t GetSweepFlag() = 0;
    virtual void Log_Rx_Offset_Char_Data(sweep& entry, ESCSweepInfo& info) = 0;
};

// The process-wide light handler behind the interface.
IESCSweepHandler& ESCDefaultSweepHandler();

// The station around the phone: its managers and the phone handle.
class IESCStation {
public:
    virtual ~IESCStation() = default;
    virtual void SetCalibrationState(uint8_t state, int32_t attempts, int32_t waitMs) = 0;
    // Sends a prepared record list to the phone and runs it (idle sweep).
    virtual void ExecuteEscSweep(std::vector<ESCSweepRecord>& records, uint8_t optionA, uint8_t optionB) = 0;
    // Switches the station's shared RF path; true when it switched.
    virtual bool SwitchPath(int32_t technology, const std::vector<std::pair<bool, int>>& ports, int32_t nvMode) = 0;
    virtual void SetPathSwitched(bool switched) = 0;
    virtual void SetRxPath(int32_t path, int32_t testerPort, bool setPhonePath) = 0;
    virtual DLIX_HANDLE PhoneHandle() = 0;
    virtual void SaveFBRxDebugCaptures(const std::string& prefix) = 0;
};

// The phone library's ESC NV generation entry points (arguments as the
// library takes them after its handle). Each returns the library's result;
// a failure the library raises leaves as CApplicationException naming the
// entry point with the library's text.
class IESCNvLibrary {
public:
    virtual ~IESCNvLibrary() = default;
    virtual bool GenerateTxNV(DLIX_HANDLE handle, uint16_t nvMode, uint16_t container, uint16_t count,
                              int32_t refChannel, int32_t upperChannel, const uint8_t* hdetParams,
                              uint8_t* hdetResult, uint8_t* limResult, const ESCSweepRecord* records,
                              uint8_t* result, bool write) = 0;
    virtual bool GenerateTxNV_V2(DLIX_HANDLE handle, uint16_t nvMode, uint16_t container, uint16_t count,
                                 int32_t refChannel, int32_t upperChannel, const uint8_t* hdetParams,
                                 uint8_t* hdetResult, uint8_t* limResult, const ESCSweepRecord* records,
                                 uint8_t* result, bool write) = 0;
    virtual bool GenerateTxAndProtoCalNV(DLIX_HANDLE handle, uint16_t nvMode, uint16_t container, uint16_t count,
                                         int32_t refChannel, int32_t upperChannel, const uint8_t* hdetParams,
                                         uint8_t* hdetResult, uint8_t* limResult, const ESCSweepRecord* records,
                                         const ProtoCalTables* protoCal, uint8_t* result, bool write) = 0;
    virtual bool GenerateRxNV(DLIX_HANDLE handle, uint16_t nvMode, uint16_t device, int32_t count,
                              uint16_t refDownlinkChannel, const ESCSweepRecord* records, uint8_t* data,
                              uint16_t* channels, bool write) = 0;
    virtual bool GenerateRxNVWithChainMap(DLIX_HANDLE handle, uint16_t nvMode, uint16_t device, uint16_t chain,
                                          int32_t count, uint16_t refDownlinkChannel, const ESCSweepRecord* records,
                                          uint8_t* data, uint16_t* channels, bool write) = 0;
    virtual bool EnhGenerateRxNV(DLIX_HANDLE handle, uint16_t nvMode, uint16_t device, int32_t count,
                                 uint16_t refDownlinkChannel, const ESCSweepRecord* records, uint8_t* data,
                                 uint8_t* extra, uint16_t* channels, bool write) = 0;
    virtual bool GenerateUnifiedRxNV(DLIX_HANDLE handle, uint16_t nvMode, uint8_t deviceMask, int32_t groups,
                                     const uint16_t* countsPerGroup, const uint16_t* kinds,
                                     uint16_t refDownlinkChannel, const ESCSweepRecord* records,
                                     uint16_t* channels, bool write) = 0;
    virtual bool GenerateFBRxGainFreqNV(DLIX_HANDLE handle, uint16_t nvMode, uint16_t container, int32_t count,
                                        int32_t channelCount, const uint32_t* channels, const uint8_t* entries,
                                        uint8_t* result, bool write) = 0;
    virtual bool GenerateConsolidatedRxNV(DLIX_HANDLE handle, uint16_t nvMode, const ESCSweepRecord* records,
                                          int32_t count, RxNvContainer* output, const RxNVGenParameter* containers,
                                          bool write) = 0;
};

// The station's managers and the phone library behind the interfaces.
IESCStation& ESCDefaultStation();
IESCNvLibrary& ESCDefaultNvLibrary();
