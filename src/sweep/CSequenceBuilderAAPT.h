#pragma once
// AAPT linearizer calibration in segment form: after validating the AAPT
// parameters, up to three build segments with their execute segments, all
// carrying the APT block: an RGI-delta sweep (kind 7), a fixed-RGI sweep
// (kind 8) and a Pout-converge step (kind 9). Every segment carries the
// activity id 65; no tester steps.
#include "sweep/AptCharV3Source.h"
#include "sweep/CSequenceBuilder.h"

class CSequenceBuilderAAPT : public CSequenceBuilder {
public:
    void AppendSegments(SweepContext& context, ESCSweepParams& params, sweep& sw,
                        std::vector<std::string>& errors) override;

    virtual void ValidateAll(const SweepContext& c, const RZCTxSweepParams& tx, std::vector<std::string>& errors);
    virtual void ValidateCommonParams(const SweepContext& c, const RZCTxSweepParams& tx, std::vector<std::string>& errors);
    virtual void ValidateUpperBoundFrequency(const RZCTxSweepParams& tx, std::vector<std::string>& errors);
    virtual void ValidateAaptParams(const RZCTxSweepParams& tx, std::vector<std::string>& errors);
    virtual void BuildAll(const SweepContext& c, const RZCTxSweepParams& tx, sweep& sw, std::vector<std::string>& errors);
    virtual void AddRgiDeltaSweep(const SweepContext& c, const RZCTxSweepParams& tx, sweep& sw,
                                  std::vector<std::string>& errors);
    virtual void AddFixedRgiSweep(const SweepContext& c, const RZCTxSweepParams& tx, sweep& sw,
                                  std::vector<std::string>& errors);
    virtual void AddPoutConverge(const SweepContext& c, const RZCTxSweepParams& tx, sweep& sw,
                                 std::vector<std::string>& errors);

    // The characterization query key of the step.
    static AptCharV3QueryKey QueryKey(const SweepContext& c);

    const int32_t m_segmentNumber = 65;

private:
    CalSeqSegment BuildSegment(const RZCTxSweepParams& tx) const;
    void AppendExecute(const RZCTxSweepParams& tx, uint8_t kind, sweep& sw) const;
};
