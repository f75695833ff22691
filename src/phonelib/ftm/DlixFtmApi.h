#pragma once
// Entry points of the phone-control library's FTM family: each logs its
// call, resolves the handle's per-handle object and forwards to it; an
// unresolved handle returns 0 and sends nothing.
#include <cstdint>
#include <string>

#include "phonelib/diag/Diag_FTM.h"
#include "phonelib/diag/DlixTypes.h"

struct ESCSweepRecord;

unsigned char DLIX_FTM_SET_MODE_ID(DLIX_HANDLE handle, uint16_t eModeId);
unsigned char DLIX_FTM_SET_COMMAND_CODE(DLIX_HANDLE handle, uint16_t eCommandMode);

unsigned char DLIX_FTM_CFG_AND_EXEC_ESC_SWEEP(DLIX_HANDLE handle, ESCSweepRecord* records, uint32_t count, uint8_t sweepListFlag,
                                              uint8_t option);
unsigned char DLIX_FTM_CFG_AND_EXEC_ESC_SWEEP_COMPRESSED(DLIX_HANDLE handle, ESCSweepRecord* records, uint32_t count,
                                                         uint8_t sweepListFlag, uint8_t option);
unsigned char DLIX_FTM_GET_ESC_SWEEP_RESULTS(DLIX_HANDLE handle, ESCSweepRecord* records, uint32_t count, uint64_t* errorCode,
                                             uint16_t* errorSegment);
unsigned char DLIX_FTM_GET_ESC_SWEEP_RESULTS_COMPRESSED(DLIX_HANDLE handle, ESCSweepRecord* records, uint32_t count,
                                                        uint64_t* errorCode, uint16_t* errorSegment);
unsigned char DLIX_FTM_GENERATE_ESC_OPCODE(DLIX_HANDLE handle, ESCSweepRecord* record);

struct CalSeqSegment;

unsigned char DLIX_FTM_CFG_AND_EXEC_RZC_SWEEP(DLIX_HANDLE handle, ESCSweepRecord* records, uint32_t count, uint8_t sweepListFlag,
                                              uint8_t option, uint8_t compressed);
unsigned char DLIX_FTM_CFG_AND_EXEC_RZC_SWEEP_V2(DLIX_HANDLE handle, CalSeqSegment* segments, uint32_t count, uint8_t sweepListFlag,
                                                 uint8_t option, uint8_t compressed);
unsigned char DLIX_FTM_CFG_AND_EXEC_RZC_SWEEP_V3(DLIX_HANDLE handle, CalSeqSegment* segments, uint32_t count, uint32_t timeoutMs,
                                                 uint8_t sweepListFlag, uint8_t option, uint8_t compressed, uint8_t delayedResponse);
unsigned char DLIX_FTM_GET_RZC_SWEEP_RESULTS(DLIX_HANDLE handle, CalSeqSegment* segments, uint32_t count, uint64_t* errorCode,
                                             uint16_t* errorSegment);
unsigned char DLIX_FTM_GET_RZC_SWEEP_RESULTS_COMPRESSED(DLIX_HANDLE handle, CalSeqSegment* segments, uint32_t count,
                                                        uint64_t* errorCode, uint16_t* errorSegment);
unsigned char DLIX_FTM_GET_RZC_SWEEP_RESULTS_V2(DLIX_HANDLE handle, CalSeqSegment* segments, uint32_t count, uint64_t* errorCode,
                                                uint16_t* errorSegment, uint8_t compressed, uint32_t maxTimeMs, uint32_t pollMs);
unsigned char DLIX_FTM_GENERATE_RZC_OPCODE(DLIX_HANDLE handle, CalSeqSegment* segment);

// Sets up (or tears down) the phone's radio with a one- or two-segment
// sweep carrying the 4854-byte radio set-up block, then fetches and drops
// its results; 1 when both the sweep and the fetch succeeded.
struct ftm_cal_seq_bld_radio_setup_params;
unsigned char DLIX_FTM_RADIO_CONFIG_V1(DLIX_HANDLE handle, const ftm_cal_seq_bld_radio_setup_params* radioSetup);
unsigned char DLIX_FTM_RADIO_TEAR_DOWN_V1(DLIX_HANDLE handle, const ftm_cal_seq_bld_radio_setup_params* radioSetup);

unsigned char DLIX_FTM_RFNV_READ(DLIX_HANDLE handle, uint16_t rfnvId, uint8_t* data, uint16_t* size, uint16_t* status);
unsigned char DLIX_FTM_RFNV_WRITE(DLIX_HANDLE handle, uint16_t rfnvId, const uint8_t* data, uint16_t size, uint16_t* status);
unsigned char DLIX_FTM_RFNV_READ_V2(DLIX_HANDLE handle, uint16_t rfnvId, uint8_t* data, uint16_t* size, uint16_t chunkBufferSize,
                                    uint16_t* errorCode);
unsigned char DLIX_FTM_RFNV_WRITE_V2(DLIX_HANDLE handle, uint16_t rfnvId, const uint8_t* data, uint16_t size, uint16_t chunkSize,
                                     uint16_t* status);

unsigned char DLIX_FTM_FFBM_SET_MODE(DLIX_HANDLE handle, uint8_t bootMode, uint8_t subBootMode, uint16_t* status);
unsigned char DLIX_FTM_FFBM_GET_MODE(DLIX_HANDLE handle, uint16_t* status, uint8_t* bootMode, uint8_t* subBootMode, uint8_t* third,
                                     uint8_t* fourth);
unsigned char DLIX_FTM_AP_READ_FILE(DLIX_HANDLE handle, uint16_t* status, const char* remoteFile, const char* localFile);
unsigned char DLIX_FTM_AP_WRITE_FILE(DLIX_HANDLE handle, uint16_t* status, const char* remoteFile, const char* localFile);
unsigned char DLIX_FTM_AP_UTILITY(DLIX_HANDLE handle, uint16_t* status, uint8_t first, uint8_t second);

struct LegacySweepRecord;
struct FtmTxRxFreqCalSweep;
unsigned char DLIX_FTM_TX_RX_FREQ_CAL_SWEEP(DLIX_HANDLE handle, FtmTxRxFreqCalSweep* record);
struct FtmEnhInternalDeviceCalRequest;
struct FtmEnhInternalDeviceCalResult;
unsigned char DLIX_FTM_ENH_INTERNAL_DEVICE_CAL_MASK(DLIX_HANDLE handle, const FtmEnhInternalDeviceCalRequest* request,
                                                   FtmEnhInternalDeviceCalResult* result);
unsigned char DLIX_FTM_CFG_AND_EXEC_CAL_SWEEP(DLIX_HANDLE handle, const LegacySweepRecord* records, uint32_t count, uint8_t sweepListFlag,
                                              uint8_t option);
unsigned char DLIX_FTM_GENERATE_OPCODE(DLIX_HANDLE handle, LegacySweepRecord* record, uint8_t cfgRadio, uint8_t retune, uint8_t cfgRx,
                                       uint8_t measRx, int32_t rxMeasAction);


// FTM remote procedure calls. A null error-text pointer is replaced by a
// library-owned slot.
unsigned char DLIX_FTM_RPC_ExecuteSingleResponse(DLIX_HANDLE handle, uint32_t requestId, const uint8_t* data, uint32_t length,
                                                 uint32_t timeoutMs, void* reply, uint8_t* responseBuffer, uint16_t* size,
                                                 std::string* errorText);
unsigned char DLIX_FTM_RPC_ExecuteMultiResponse(DLIX_HANDLE handle, uint32_t requestId, const uint8_t* data, uint32_t length,
                                                uint32_t timeoutMs, DlixRpcResponseHandler handler, std::string* errorText);

// NV manager V2 members: the manager is not part of this build; each says so
// on the handle's log and returns 0 (Clear_Data, with nothing to clear, 1).
unsigned char DLIX_DEVUD_NV_Manager_V2_Load_XZBK(DLIX_HANDLE handle, const char* fileName);
unsigned char DLIX_DEVUD_NV_Manager_V2_Write_To_Phone(DLIX_HANDLE handle, int32_t argument);
unsigned char DLIX_DEVUD_NV_Manager_V2_Clear_Data(DLIX_HANDLE handle);

// Device information queries.
unsigned char DLIX_FTM_GSM_API_ReadEnvGainNV(DLIX_HANDLE handle, uint8_t* pBuffer, uint16_t* piSize, uint16_t* piStatus, uint8_t iType);
unsigned char DLIX_FTM_GET_STATIC_INFO(DLIX_HANDLE handle, uint8_t* pResult, const uint8_t* pRequest);
unsigned char DLIX_FTM_GET_RFFE_DEVICE_INFO(DLIX_HANDLE handle, const uint8_t* pRequest3, uint8_t* pResult38);
unsigned char DLIX_FTM_GET_RFFE_DEVICE_INFO_V2(DLIX_HANDLE handle, const uint8_t* pRequest6, uint8_t* pResult38);
unsigned char DLIX_FTM_GET_RFFE_DEVICE_IDS(DLIX_HANDLE handle, const uint8_t* pRequest4, uint16_t* pResult, uint16_t iCapacity);
unsigned char DLIX_FTM_GET_FEM_DIRECTORY_INFO(DLIX_HANDLE handle, const uint8_t* pRequest, uint8_t* pResult259);
unsigned char DLIX_FTM_FEM_COMMON_DISPATCH(DLIX_HANDLE handle, uint8_t* pResult1706);
unsigned char DLIX_FTM_GET_HW_INDEX_INFO(DLIX_HANDLE handle, uint8_t* pResult3);
