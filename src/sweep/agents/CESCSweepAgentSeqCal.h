#pragma once
// Base of the self-calibration (SeqCal) agents: owns the agent's result
// handler chain and calibration-time handler chain, the queries over a
// sweep's segment timings, the result-payload blocks of a sweep's records
// around the phone fetch, and a cached phone handle known to be in FTM mode.
#include <cstdint>
#include <vector>

#include "phonelib/diag/DlixTypes.h"
#include "rzc/RZCCalTimeDetailsHandlerMgr.h"
#include "rzc/RZCDataHandleMgr.h"
#include "sweep/agents/CESCSweepAgent.h"

class CAptTableInfo;

class CESCSweepAgentSeqCal : public CESCSweepAgent {
public:
    CESCSweepAgentSeqCal();
    ~CESCSweepAgentSeqCal() override;

    void Pre_Sweep_Compute(CESCParams& params, uint16_t i) override;
    // Reserves the records' response payloads, runs the base fetch, and
    // frees them again when the fetch throws CApplicationException.
    void UUT_Fetch_Sweep_Results(CESCParams& params, uint16_t i) override;
    // Hands the sweep's segments (with their tester-measured timings) or its
    // records to the result chain and the calibration-time chain, then its
    // common-cal segments to the result chain.
    void Handle_Sweep_Results(CESCParams& params, uint16_t i) override;
    void Log_Sweep_Results(CESCParams& params, uint16_t i) override;
    void Clean_Up(CESCParams& params, uint16_t i) override;

    // Index of the first tester-measured timing (0 when there is none);
    // throws "No \"TE Action\" specified." when it is the last timing.
    virtual size_t GetFirstTesterMeasuredIndex(const std::vector<ESCSegmentTiming>& timings);
    // Number of unmeasured timings at the end of the list.
    virtual size_t CountTrailingUnmeasured(const std::vector<ESCSegmentTiming>& timings);
    // From `start`: skips the measured timings, then counts the unmeasured
    // ones up to the next measured timing (0 when none follows).
    virtual size_t CountUnmeasuredAfterFirstRun(const std::vector<ESCSegmentTiming>& timings, size_t start);
    // Releases the result chain and adds the handler kinds the sweep's
    // SeqCal flags call for.
    virtual void RegisterResultHandlers(const ESCSweepParams& sweepParams);
    virtual void Alloc_Mem_For_Data_Res(CESCParams& params, uint16_t i);
    virtual void Dealloc_Mem_For_Data_Res(CESCParams& params, uint16_t i);
    virtual void Dealloc_Mem_For_Data_Req(CESCParams& params, uint16_t i);
    // Selects the tester's RF port: 1 main, 2 the auxiliary downlink port.
    virtual void Set_Rx_Path(int32_t path, int32_t portKind, int32_t phoneFlag);
    // Appends the path sweep's records and timings to the sweep when one of
    // its records has a build or execute type above 1.
    virtual bool MergePathSweep(const sweep& pathSweep, sweep& target);
    // Moves the sub-sweep's segments (and copies its timings) to the end of
    // the target when one of them has a build or execute type above 1.
    virtual bool Append_Sweep_Segments(sweep& source, sweep& target);
    // Generates the opcode payload of every segment (no phone needed) and
    // sums the segments' lengths in microseconds.
    static void Generate_RZC_Opcodes(sweep& s, uint32_t& totalLengthUs);
    // Reads the PA's RFFE identification for the path and fills the APT
    // table information from the APT characterization data.
    virtual void QueryRffeAndAptTable(int32_t rfMode, int32_t technology, int32_t band, int32_t subBand,
                                      const uint32_t fbrxKey[4], const uint32_t rxKey[4], CAptTableInfo& aptInfo,
                                      DLIX_HANDLE phone);
    // The cached phone handle; the first call gets it and waits up to
    // 120000 ms for FTM mode.
    virtual DLIX_HANDLE GetFtmPhoneHandle();

    // Resolves each path entry of sweep i to its Tx and Rx paths grouped by
    // antenna and appends the prepared record(s) to `prepared`: one, or one
    // per antenna pairing when the parameters ask for the split. The filter
    // is the calibration-action list of the path queries.
    void PrepareSweepParams(CESCParams& params, uint16_t i, std::vector<uint8_t> filter,
                            std::vector<ESCSweepParams>& prepared) override;
    // The antenna-driven form: the antennas come from the RZC view of each
    // entry's band (with the entry's FBRx and Rx gain path settings added);
    // records are made only when the sweep is split per antenna, filtered
    // by the first entry's antenna inclusion list.
    void PrepareSweepParamsV2(CESCParams& params, uint16_t i, std::vector<uint8_t> filter,
                              std::vector<ESCSweepParams>& prepared) override;
    // Copies the sweep type, technology, calibration flags, antenna lists and
    // path entries; returns the number of path entries.
    static size_t CopySweepPathParams(const ESCSweepParams& source, ESCSweepParams& target);

    // RF path selection from the band's path table (technology, band,
    // sub-band). The filter is the list of calibration actions a path must
    // have (empty: any). With Tx wanted each Tx path goes to the Tx list and
    // its associated Rx path to the Rx list at the same position. Requested
    // RFM path indices (explicit mode) pick among the candidates; an index
    // below the band's base index throws.
    virtual void QueryCalibratedRfPathFromRfc(int32_t technology, int32_t band, uint8_t subBand, bool txWanted,
                                              bool prxWanted, bool drxWanted, int32_t unused,
                                              std::vector<int32_t>& rxPaths, std::vector<int32_t>& txPaths,
                                              const std::vector<int32_t>& rfmPathIndices, std::vector<uint8_t> filter,
                                              bool strict);
    // Rx paths for the receive-sideband sweeps; a DRx path that is the
    // associated path of a chosen Rx path is always dropped when DRx alone
    // is asked for.
    virtual void QueryCalibratedRsbRfPathFromRfc(int32_t technology, int32_t band, uint8_t subBand, bool prxWanted,
                                                 bool drxWanted, std::vector<int32_t>& rxPaths,
                                                 std::vector<uint8_t> filter, bool strict);
    // Rx paths for IP2 calibration with the IP2 bits of each path and its
    // mode (3 when the path's associated Rx path has an IP2 group, else 1).
    virtual void QueryIP2RfPathFromRfc(int32_t technology, int32_t band, uint8_t subBand, bool prxWanted,
                                       bool drxWanted, std::vector<uint8_t> filter, std::vector<int32_t>& rxPaths,
                                       std::vector<std::vector<int32_t>>& details, std::vector<uint8_t>& modes);
    // Reads the path's RFFE identity from the phone and fills the target's
    // characterization data; the success flag says whether it was filled
    // (missing tables and failed look-ups leave it 0, never throw).
    virtual void Populate_APT_Char_Data(int32_t device, int32_t technology, int32_t band, uint8_t subBand,
                                        uint32_t signalPath, uint32_t rfmDevice, uint32_t assocRxSignalPath,
                                        uint32_t assocRxRfmDevice, CAptTableInfo& target, DLIX_HANDLE phone);
    // The same for the first path of the list, its items read from the RF
    // configuration; an empty list changes nothing.
    virtual void Populate_APT_Char_Data_From_RFC(int32_t technology, int32_t band, uint8_t subBand, int32_t device,
                                                 const std::vector<int32_t>& paths, CAptTableInfo& target,
                                                 DLIX_HANDLE phone);

    RZCDataHandleMgr& DataHandleMgr() { return m_dataHandleMgr; }
    RZCCalTimeDetailsHandlerMgr& CalTimeDetailsHandlerMgr() { return m_calTimeDetailsHandlerMgr; }

protected:
    // Throws "Invalid Sweep Index: <i>passed. Maximum allowed Index is: <n-1>"
    // with the operation name when i is beyond the sweep list.
    void CheckSweepIndex(const CESCParams& params, uint16_t i, const char* operation);

    RZCDataHandleMgr m_dataHandleMgr;
    RZCCalTimeDetailsHandlerMgr m_calTimeDetailsHandlerMgr;
    DLIX_HANDLE m_phoneHandle = nullptr;
};
