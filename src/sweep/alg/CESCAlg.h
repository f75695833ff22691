#pragma once
// The ESC calibration algorithm: one process-wide object behind every ESC
// calibration node. A run takes the prepared ESC parameter item from the
// node's data set, runs its sweeps one after another through the
// measurement handler, logs every sweep by its type as measurement tables,
// and, when nothing failed and the parameters ask for it, has the phone
// library generate Tx, Rx and FBRx NV from the sweep records.
//
// Everything runs on the node's thread; ESC nodes of a process run one at a
// time. Failures are CApplicationException "GENERAL_EXCEPTION".
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "base/RefPtr.h"
#include "cleancal/CRFCalCleanCommonAlg.h"
#include "sweep/alg/ESCAlgPorts.h"
#include "sweep/alg/ESCNvResults.h"

class CDataSetCollectionList;
class CESCParams;
class IDataSet;
struct ESCBandEntry;
struct ESCSweepInfo;
struct ESCSweepRecord;
struct sweep;

class CESCAlg : public CRFCalCleanCommonAlg {
public:
    // The one process-wide algorithm, made on first use.
    static CESCAlg& GetInstance();

    // The station's managers, the process-wide handler and the phone library.
    CESCAlg();
    // Runs on the given handler, station and library (not owned; each must
    // outlive the algorithm).
    CESCAlg(IESCSweepHandler& handler, IESCStation& station, IESCNvLibrary& library);
    ~CESCAlg() override;
    CESCAlg(const CESCAlg&) = delete;
    CESCAlg& operator=(const CESCAlg&) = delete;

    using IAlgorithm::exit;
    using IAlgorithm::init;
    using IAlgorithm::run;
    // Start banner "<node name> ESC".
    void init(RefPtr<IDataSet> input) override;
    // The whole run on the node's list: its first data set is the input; on
    // return the list holds the run's tables.
    void run(CDataSetCollectionList& list) override;
    // Not used by the node: the run needs the collection list.
    void run(RefPtr<IDataSet> input) override;
    // Complete banner "<node name> ESC complete".
    void exit(RefPtr<IDataSet> input) override;

    // Sweep loop helpers.
    virtual void Send_Idle_Sweep(CESCParams& params, uint16_t index);

    // NV generation.
    virtual void Process_ESC_NV(CESCParams& params, ESCTxNVResult* txResult, ESCFBRxNVResult* fbrxResult,
                                CHDETNvParams* hdet, CLimVsFreqNv* limVsFreq, std::vector<ESCRxNVResult>* rxResults);
    virtual void Process_ESC_Tx_NV(CESCParams& params, ESCTxNVResult* result, CHDETNvParams* hdet,
                                   CLimVsFreqNv* limVsFreq);
    virtual void Process_ESC_Rx_NV(CESCParams& params, std::vector<ESCRxNVResult>* results);
    virtual void Process_ESC_FBRx_Gain_NV(CESCParams& params, ESCFBRxNVResult* result);

    // Run-level tables and the per-sweep summary line.
    virtual void Log_Sweep_Summary(CESCParams& params, uint16_t index, std::vector<uint32_t>& segmentLengths,
                                   std::vector<uint32_t>& durations);
    virtual void Log_Run_Info(CDataSetCollectionList& list, RefPtr<IDataSet> input, CESCParams& params,
                              int* runInfoId);
    virtual void Log_Sweep_Info(CDataSetCollectionList& list, CESCParams& params);
    // Logs the texts and raises "ESC parameter validation failure".
    [[noreturn]] virtual void Log_Input_Exceptions(CDataSetCollectionList& list, RefPtr<IDataSet> input,
                                                   std::vector<std::string>& errors);
    virtual void Log_Segment_Lengths(int* runInfoId, int* segmentLengthsId, CDataSetCollectionList& list,
                                     CESCParams& params);
    virtual void Log_Sweep_Durations(int* runInfoId, CDataSetCollectionList& list, std::vector<uint32_t>& durations,
                                     std::vector<uint32_t>& segmentLengths);
    // Calls the loggers of the sweep's type.
    virtual void Log_Sweep_Data(int* runInfoId, int* segmentLengthsId, CDataSetCollectionList& list,
                                CESCParams& params, uint16_t index, uint8_t handlerFlag, bool* failed);

    // Per-sweep loggers.
    virtual void Log_Lin_Sweep_Data(int* runInfoId, int* segmentLengthsId, CDataSetCollectionList& list,
                                    sweep& entry, ESCSweepInfo& info, uint8_t limitCheck, bool* failed);
    virtual void Log_Overlap_Data(int* runInfoId, int* segmentLengthsId, CDataSetCollectionList& list, sweep& entry,
                                  ESCSweepInfo& info);
    virtual void Log_Tx_Fcomp_Sweep_Data(int* runInfoId, int* segmentLengthsId, CDataSetCollectionList& list,
                                         sweep& entry, ESCSweepInfo& info, bool* failed);
    virtual void Log_Rx_Fcomp_Sweep_Data(int* runInfoId, int* segmentLengthsId, CDataSetCollectionList& list,
                                         sweep& entry, ESCSweepInfo& info, bool* failed);
    virtual void Log_Rx_Offset_Difference(int* runInfoId, int* segmentLengthsId, CDataSetCollectionList& list,
                                          RxOffsetTable& table, ESCSweepInfo& info);
    virtual void Log_Xpt_Swp1_Data(int* runInfoId, int* segmentLengthsId, CDataSetCollectionList& list,
                                   sweep& entry, ESCSweepInfo& info, bool* failed);
    virtual void Log_Xpt_Swp2_Data(int* runInfoId, int* segmentLengthsId, CDataSetCollectionList& list,
                                   sweep& entry, ESCSweepInfo& info, bool* failed);
    virtual void Log_Xpt_Swp3_Data(int* runInfoId, int* segmentLengthsId, CDataSetCollectionList& list,
                                   sweep& entry, ESCSweepInfo& info, bool* failed);
    virtual void Log_Xpt_Fcomp_Data(int* runInfoId, int* segmentLengthsId, CDataSetCollectionList& list,
                                    sweep& entry, ESCSweepInfo& info, bool* failed);
    virtual void Log_Xpt_Delay_Swp_Data(int* runInfoId, int* segmentLengthsId, CDataSetCollectionList& list,
                                        sweep& entry, ESCSweepInfo& info, bool* failed);
    virtual void LogXptPinCalSwpData(int* runInfoId, int* segmentLengthsId, CDataSetCollectionList& list,
                                     sweep& entry, ESCSweepInfo& info, bool* failed);
    virtual void Log_Ref_Cal_Data(int* runInfoId, int* segmentLengthsId, CDataSetCollectionList& list,
                                  sweep& entry, ESCSweepInfo& info, bool* failed);
    virtual void Log_Tx_MB_Ref_Cal_Data(int* runInfoId, int* segmentLengthsId, CDataSetCollectionList& list,
                                        sweep& entry, ESCSweepInfo& info, bool* failed);
    virtual void Log_Tx_Rsb_Cal_Data(int* runInfoId, int* segmentLengthsId, CDataSetCollectionList& list,
                                     sweep& entry, ESCSweepInfo& info, bool* failed);
    // Appends "DLIX_FTM_ENH_INTERNAL_DEVICE_CAL Failed with Error <name>\n".
    virtual void Format_Enh_Internal_Device_Cal_Error(const int32_t* code, std::vector<std::string>& texts);

    // NV logs.
    virtual void Log_ESC_Tx_NV(CESCParams& params, int* runInfoId, int* segmentLengthsId,
                               CDataSetCollectionList& list, ESCTxNVResult* result, CHDETNvParams* hdet,
                               CLimVsFreqNv* limVsFreq);
    virtual void Log_Tx_Multi_Lin_NV(CESCParams& params, int* runInfoId, int* segmentLengthsId,
                                     CDataSetCollectionList& list, ESCTxNVResult* result);
    virtual void Log_XPT_Delay_NV(CESCParams& params, int* runInfoId, int* segmentLengthsId,
                                  CDataSetCollectionList& list, ESCTxNVResult* result);
    virtual void Log_XPT_PIN_CAL_NV(CESCParams& params, int* runInfoId, int* segmentLengthsId,
                                    CDataSetCollectionList& list, ESCTxNVResult* result);
    virtual void Log_FBRX_Gain_DC_CAL_NVs(CESCParams& params, int* runInfoId, int* segmentLengthsId,
                                          CDataSetCollectionList& list, ESCTxNVResult* result);
    virtual void Log_Tx_HDET_Vs_AGC_NV(CESCParams& params, int* runInfoId, int* segmentLengthsId,
                                       CDataSetCollectionList& list, CHDETNvParams* hdet);
    virtual void Log_Tx_LimVsFreq_NV(CESCParams& params, int* runInfoId, int* segmentLengthsId,
                                     CDataSetCollectionList& list, CLimVsFreqNv* limVsFreq);
    virtual void Log_ESC_Rx_NV(CESCParams& params, int* runInfoId, int* segmentLengthsId,
                               CDataSetCollectionList& list, std::vector<ESCRxNVResult>* results);
    virtual void Log_FBRx_Cal_Data(int* runInfoId, int* segmentLengthsId, CDataSetCollectionList& list,
                                   sweep& entry, ESCSweepInfo& info, bool* failed);
    virtual void Log_FBRx_Cal_NV(CESCParams& params, int* runInfoId, int* segmentLengthsId,
                                 CDataSetCollectionList& list, ESCFBRxNVResult* result);
    // Switches the station's shared RF path to the sweep's Tx and Rx devices.
    virtual void SwitchPath(CESCParams& params, uint16_t index);
    virtual void Log_Rfic_Data(int* runInfoId, int* segmentLengthsId, CDataSetCollectionList& list, sweep& entry,
                               ESCSweepInfo& info, bool* failed);
    virtual void Log_FBRx_Gain_Cal_Data(int* runInfoId, int* segmentLengthsId, CDataSetCollectionList& list,
                                        sweep& entry, ESCSweepInfo& info, bool* failed);

    void Log_Multiband_Ref_Cal_Data(int* runInfoId, int* segmentLengthsId, CDataSetCollectionList& list,
                                    sweep& entry, ESCSweepInfo& info, uint8_t rfMode, bool* failed);

    // The process-wide NV result records handed to the NV steps and logs.
    static ESCTxNVResult& TxNVResult();
    static ESCFBRxNVResult& FBRxNVResult();

protected:
    // Texts to the UI manager's streams, each with a line end.
    void WriteLog(const std::string& text);
    void WriteError(const std::string& text);
    void WriteDebug(const std::string& text);
    // Raises CApplicationException "GENERAL_EXCEPTION" with the text.
    [[noreturn]] void Fail(const std::string& text);
    // Raises "<logger>: not available in this build yet".
    [[noreturn]] void NotAvailable(const char* logger);

    IESCSweepHandler* m_handler = nullptr;  // set at the start of every run
    IESCSweepHandler* m_givenHandler = nullptr;
    IESCStation* m_station = nullptr;
    IESCNvLibrary* m_library = nullptr;
};

// The text of an FBRx capture status.
std::string FBRxCaptureErrorText(int32_t status);
// True when the value lies between the two bounds (either order, ends included).
bool IsWithinRange(const double* value, double boundA, double boundB);
