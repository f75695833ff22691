#pragma once
// Consolidated Rx NV of an ESC run: gathers the records of the run's Rx RSB
// and Rx frequency-compensation sweeps, fills the NV container table from
// the sweeps' device and alternate-path settings and has the phone library
// generate and write one consolidated Rx NV. One instance per process; it
// keeps the last run's records and output for the logs of the same run.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "phonelib/caldata/CRxNVGenManager.h"
#include "phonelib/rxnv/IRxNVGenerator.h"
#include "sweep/CESCParams.h"
#include "sweep/alg/ESCAlgPorts.h"

class ConsolidatedRxNVMangement {
public:
    static ConsolidatedRxNVMangement& GetInstance();

    // The library's answer, false when no record was gathered.
    bool ProcessRxNV(const CESCParams& params, uint16_t callerValue);
    // As above on the given station and library.
    bool ProcessRxNV(const CESCParams& params, uint16_t callerValue, IESCStation& station, IESCNvLibrary& library);
    // The number of sweep infos; raises when sweeps and infos differ in number.
    size_t FillSweepRecords();
    void ExpandRsbRecords();
    void ExpandRsbRecord(ESCSweepRecord& record, const ESCSweepInfo& info);
    // Copies the last output (150,532 data bytes and the NV item).
    void CopyNVData(RxNvContainer& out) const;

    struct SImpl {
        uint16_t nvMode = 0;
        RxNVGenParameter containers;  // caller value, 8 x 8 containers, read-from-phone flag
        std::vector<ESCSweepRecord> records;
        std::unique_ptr<RxNvContainer> output = std::make_unique<RxNvContainer>();
        CESCParams params;

        void Init(const CESCParams& p, uint16_t callerValue);
        void PopulateNVcontainerTable(size_t sweepIndex);
    };
    const SImpl& State() const { return *m_impl; }

private:
    ConsolidatedRxNVMangement();
    std::unique_ptr<SImpl> m_impl;
};
