#pragma once
// The interface through which the ESC test, the ESC measurement handler and
// the characterization tools drive a sweep agent: thirty operations in a
// fixed order. Agents are held as shared_ptr<CESCSweepAgentInterface> by the
// sweeps they serve. `params` is the run's CESCParams and `i` a sweep index.
#include <cstdint>
#include <string>
#include <vector>

#include "sweep/CESCParams.h"

class CESC;  // the ESC test node an agent was made for (not owned)

class CESCSweepAgentInterface {
public:
    using RecordList = std::vector<ESCSweepRecord>;
    using RecordPos = RecordList::iterator;
    using TimingList = std::vector<ESCSegmentTiming>;
    using TimingPos = TimingList::iterator;
    using SweepPos = std::vector<sweep>::iterator;
    using InfoPos = std::vector<ESCSweepInfo>::iterator;
    using ErrorList = std::vector<std::string>;

    CESCSweepAgentInterface() = default;
    CESCSweepAgentInterface(const CESCSweepAgentInterface&) = delete;
    CESCSweepAgentInterface& operator=(const CESCSweepAgentInterface&) = delete;

    virtual std::string GetAgentName() = 0;
    // Prepares sweep parameter records from entry i for the given path-kind
    // codes into `prepared`.
    virtual void PrepareSweepParams(CESCParams& params, uint16_t i, std::vector<uint8_t> codes,
                                    std::vector<ESCSweepParams>& prepared) = 0;
    virtual void PrepareSweepParamsV2(CESCParams& params, uint16_t i, std::vector<uint8_t> codes,
                                      std::vector<ESCSweepParams>& prepared) = 0;
    virtual void Build_Sweep(CESCParams& params, uint16_t& i) = 0;
    virtual void Pre_Sweep_Compute(CESCParams& params, uint16_t i) = 0;
    virtual void CreateSweepRecordList(CESCParams& params, sweep& entry, ESCSweepInfo& info, uint16_t i,
                                       ErrorList& errors) = 0;
    virtual void CreateSweepSegmentList(CESCParams& params, sweep& entry, uint16_t i, ErrorList& errors) = 0;
    virtual void TE_Configure_Sweep(CESCParams& params, uint16_t i) = 0;
    virtual void TE_Execute_Sweep(CESCParams& params, uint16_t i) = 0;
    virtual void TE_Fetch_Sweep_Results(CESCParams& params, uint16_t i) = 0;
    virtual void UUT_Cfg_And_Execute_Sweep(CESCParams& params, uint16_t i) = 0;
    virtual void Wait_For_Sweep_To_Complete(CESCParams& params, uint16_t i) = 0;
    virtual void Wait_For_UE_Sweep_To_Complete(CESCParams& params, uint16_t i) = 0;
    virtual void UUT_Fetch_Sweep_Results(CESCParams& params, uint16_t i) = 0;
    virtual void Cfg_And_Execute_Measurements(CESCParams& params, uint16_t i) = 0;
    virtual void Handle_Sweep_Results(CESCParams& params, uint16_t i) = 0;
    virtual void Log_Sweep_Results(CESCParams& params, uint16_t i) = 0;
    virtual void Post_SweepExecution(CESCParams& params, uint16_t i) = 0;
    virtual void Clean_Up(CESCParams& params, uint16_t i) = 0;
    virtual void IsSweepRegistered(uint16_t i, bool& registered) = 0;
    virtual ~CESCSweepAgentInterface() = default;
    virtual void MoveSweepsToParams(CESCParams& params) = 0;
    // Generates the opcode payloads of records [first, last) of the list.
    virtual void Generate_ESC_Opcodes(RecordList& records, size_t first, size_t last) = 0;
    virtual void InsertRepeatedRecords(RecordList& records, RecordPos& recordPos, TimingList& timings,
                                       TimingPos& timingPos, uint16_t intervalUs, uint16_t count) = 0;
    virtual void InsertIdleRecord(RecordList& records, RecordPos& recordPos, TimingList& timings,
                                  TimingPos& timingPos) = 0;
    virtual void InsertTxSetupRecord(RecordList& records, RecordPos& recordPos, TimingList& timings,
                                     TimingPos& timingPos, InfoPos infoPos) = 0;
    virtual void SplitSweep(RecordList& records, RecordPos& recordPos, TimingList& timings, TimingPos& timingPos,
                            SweepPos& sweepPos, InfoPos& infoPos, CESCParams& params) = 0;
    virtual bool IsFashionOneForBoth(CESCSweepAgentInterface& other) = 0;
    virtual void AttachSweepAgent(uint16_t sweepType, sweep& current, ESCSweepInfo& info, CESCParams& params,
                                  uint16_t i, ErrorList& errors) = 0;
    virtual void SplitFlaggedRecords(CESCParams& params, uint16_t& i) = 0;

    // The sweep-fashion value (0 unless a list-mode agent set 1).
    virtual int32_t SweepFashionValue() const = 0;

    CESC* m_pESC = nullptr;  // set by the factory; null without a test node
};
