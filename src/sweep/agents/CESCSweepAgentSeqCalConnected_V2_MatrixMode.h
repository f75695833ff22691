#pragma once
// The connected V2 agent for a tester that measures in matrix mode (frames
// of fixed length with the same number of tester segments each): the built
// segment list is stretched so that the FBRx measurements fall on whole
// frame periods and its timings are cut into frames; the tester is
// configured from those frames and its results are read back frame by
// frame.
#include "sweep/agents/CESCSweepAgentSeqCalConnected_V2.h"

class CESCSweepAgentSeqCalConnected_V2_MatrixMode : public CESCSweepAgentSeqCalConnected_V2 {
public:
    ~CESCSweepAgentSeqCalConnected_V2_MatrixMode() override;

    // Selects the tester port and, when the sweep has frames, configures
    // the tester's matrix-mode sweep from them.
    void TE_Configure_Sweep(CESCParams& params, uint16_t i) override;
    // In sweep mode: the values of each tester frame go to the timings from
    // the first tester-measured one on, one timing skipped after each frame.
    void TE_Fetch_Sweep_Results(CESCParams& params, uint16_t i) override;
    void TransformSegmentList(sweep& entry, ErrorList& errors) override;
};
