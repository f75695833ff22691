#pragma once
// Reshapes a built self-calibration sweep for a tester that measures in
// matrix mode (a frame of fixed length repeated, the same number of tester
// steps per frame): the FBRx measurement segments are pushed onto whole
// frame periods by lengthening the segment before them (or, where the
// 16-bit duration would overflow, by no-operation segments), matching
// tester steps are inserted, and the tester steps are cut into frames in
// the sweep's frame map (sweep::keyedTesterSteps).
#include <cstdint>

#include "sweep/Sweep.h"

// A transformation of a built sweep.
class CTransformSequence_Base {
public:
    virtual int32_t Reset() = 0;
    virtual void Transform(sweep& sw) = 0;

protected:
    ~CTransformSequence_Base() = default;
};

class CMatrixModeSequence final : public CTransformSequence_Base {
public:
    CMatrixModeSequence() { Reset(); }

    // Frame period -1, step 0, start position 0; returns 0.
    int32_t Reset() override;
    // The whole transformation. A sweep it cannot place on frames (fewer
    // than two FBRx measurements, a measurement of duration 0, tester steps
    // that start with a measured step or are too short for a fill) is left
    // as it was; the last two cases are reported on the debug stream.
    void Transform(sweep& sw) override;
    // Start position and step from the first FBRx measurement, the period up
    // to the second one. False with fewer than two.
    virtual bool FindPeriod(const sweep& sw);
    // The first FBRx measurement from `from` on that follows a radio segment
    // that is not a retune; -1 when there is none.
    virtual int32_t FindNextMeasurement(const sweep& sw, int32_t from);
    // Sum of the durations (us) of the segments [from, to).
    virtual uint32_t SumDurations(const sweep& sw, int32_t from, int32_t to);
    // Steps to add so that `to` starts a whole number of periods after
    // `from` (one full period when it already does).
    virtual uint32_t ComputeFillSteps(const sweep& sw, int32_t from, int32_t to);
    // Stretches the sweep by pad steps before the segment at q; returns 0.
    virtual int32_t InsertFill(sweep& sw, int32_t q, int32_t pad);
    virtual bool IsFBRxMeasureSegment(const CalSeqSegment& s);
    virtual bool IsRadioNonRetuneSegment(const CalSeqSegment& s);
    // Cuts the tester steps into frames of period / step steps.
    virtual void BuildFrameTimingMap(sweep& sw);

    int32_t framePeriod = -1;  // us
    uint16_t step = 0;         // us
    int32_t startPosition = 0;

private:
    bool m_failed = false;  // a fill found no template step
    bool m_inserted = false;  // the last fill inserted segments
};
