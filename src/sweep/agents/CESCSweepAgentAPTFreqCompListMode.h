#pragma once
// The APT frequency-compensation agent of list-mode testers: per Tx channel
// one record per PA state, the Rx steps riding on them (combined mode) or
// following them as Rx-only records; no FB-gain records and no lengthened
// lists. Segment list, tester and adjustment operations are inherited.
#include "sweep/agents/CESCSweepAgentAPTFreqComp.h"

class CESCSweepAgentAPTFreqCompListMode : public CESCSweepAgentAPTFreqComp {
public:
    CESCSweepAgentAPTFreqCompListMode();
    ~CESCSweepAgentAPTFreqCompListMode() override;

    std::string GetAgentName() override;
    void CreateSweepRecordList(CESCParams& params, sweep& entry, ESCSweepInfo& info, uint16_t i,
                               ErrorList& errors) override;
};
