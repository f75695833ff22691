#include "sweep/CMatrixModeSequence.h"

#include <algorithm>
#include <utility>

#include "phonelib/ftm/RadioSetupPayload.h"
#include "sweep/BuilderMessage.h"

namespace detail_CMatrixModeSequence {

constexpr size_t kFlagPair = 16;  // build byte, then execution byte
constexpr uint16_t kRadioActivity = 1;
constexpr uint16_t kFbrxActivity = 9;
constexpr uint8_t kRetune = 3;

uint16_t Duration(const CalSeqSegment& s)
{
    return s.Get<uint16_t>(SweepSlot::kSegDuration);
}

// A segment that only waits one step: no opcode, no results, no activity
// payloads.
void MakeNoOperation(CalSeqSegment& s, uint16_t step)
{
    s.bytes[SweepSlot::kSegFiller] = 1;
    s.Set<uint16_t>(SweepSlot::kSegDuration, step);
    s.bytes[kFlagPair] = 0;
    s.bytes[kFlagPair + 1] = 0;
    s.bytes[SweepSlot::kSegContent] = 0;
    s.radioSetup.reset();
    s.rxFbrxGain.reset();
    s.apt.reset();
    s.fbrxGain.reset();
    s.gsmTx.reset();
    s.xptDelay.reset();
    s.rxTrigger.reset();
    s.xoCal.reset();
    s.rxGainBuild.reset();
    s.xptBuild.reset();
    s.charBuild.reset();
}

} // namespace detail_CMatrixModeSequence

int32_t CMatrixModeSequence::Reset()
{
    framePeriod = -1;
    step = 0;
    startPosition = 0;
    return 0;
}

bool CMatrixModeSequence::IsFBRxMeasureSegment(const CalSeqSegment& s)
{
    using namespace detail_CMatrixModeSequence;
    return s.bytes[kFlagPair + 1] != 0 && s.Get<uint16_t>(SweepSlot::kSegExecCode) == kFbrxActivity && s.fbrxExec &&
           s.fbrxExec->variant == 1 && s.fbrxExec->value16 == 0;
}

bool CMatrixModeSequence::IsRadioNonRetuneSegment(const CalSeqSegment& s)
{
    using namespace detail_CMatrixModeSequence;
    // Every set-up and tear-down block is a radio payload, whatever its
    // entry format (byte 0); only its set-up kind matters.
    return s.Get<uint16_t>(SweepSlot::kSegBuildCode) == kRadioActivity && s.radioSetup &&
           s.radioSetup->bytes[RadioSetup::kSetupKind] != kRetune;
}

uint32_t CMatrixModeSequence::SumDurations(const sweep& sw, int32_t from, int32_t to)
{
    uint32_t sum = 0;
    for (int32_t k = std::max(from, 0); k < to && size_t(k) < sw.segments.size(); ++k)
        sum += detail_CMatrixModeSequence::Duration(sw.segments[size_t(k)]);
    return sum;
}

bool CMatrixModeSequence::FindPeriod(const sweep& sw)
{
    step = 0;
    framePeriod = -1;
    bool first = false;
    for (size_t k = 0; k < sw.segments.size(); ++k) {
        if (!IsFBRxMeasureSegment(sw.segments[k]))
            continue;
        if (!first) {
            first = true;
            startPosition = int32_t(k);
            step = detail_CMatrixModeSequence::Duration(sw.segments[k]);
            continue;
        }
        framePeriod = int32_t(SumDurations(sw, startPosition, int32_t(k)));
        return true;
    }
    return false;
}

int32_t CMatrixModeSequence::FindNextMeasurement(const sweep& sw, int32_t from)
{
    bool radioSeen = false;
    for (size_t k = size_t(std::max(from, 0)); k < sw.segments.size(); ++k) {
        if (!radioSeen)
            radioSeen = IsRadioNonRetuneSegment(sw.segments[k]);
        else if (IsFBRxMeasureSegment(sw.segments[k]))
            return int32_t(k);
    }
    return -1;
}

uint32_t CMatrixModeSequence::ComputeFillSteps(const sweep& sw, int32_t from, int32_t to)
{
    const uint32_t sum = SumDurations(sw, from, to);
    const uint32_t period = uint32_t(framePeriod);
    return (period - sum % period) / step;
}

int32_t CMatrixModeSequence::InsertFill(sweep& sw, int32_t q, int32_t pad)
{
    m_inserted = false;
    if (pad <= 0 || q < 1 || size_t(q) > sw.segments.size())
        return 0;
    const size_t prevPos = size_t(q - 1);
    const uint32_t added = uint32_t(step) * uint32_t(pad);
    const uint16_t prevDuration = detail_CMatrixModeSequence::Duration(sw.segments[prevPos]);

    // The insertion point among the tester steps: the step that starts
    // where the segment before q starts.
    const uint32_t prevStart = SumDurations(sw, 0, q - 1);
    size_t k = sw.testerSteps.size();
    int64_t running = 0;
    for (size_t t = 0; t < sw.testerSteps.size(); ++t) {
        if (running == int64_t(prevStart)) {
            k = t;
            break;
        }
        running += int64_t(sw.testerSteps[t].durationMs * 1000.0);
    }
    const bool addSteps = k < sw.testerSteps.size() && k != 0;
    if (addSteps && prevPos >= sw.testerSteps.size()) {
        m_failed = true;  // no template step for the fill
        return 0;
    }

    if (uint32_t(prevDuration) + added < 65535) {
        sw.segments[prevPos].Set<uint16_t>(SweepSlot::kSegDuration, uint16_t(prevDuration + added));
    } else {
        detail_CMatrixModeSequence::MakeNoOperation(sw.segments[prevPos], step);
        std::vector<CalSeqSegment> copies(size_t(pad), sw.segments[prevPos]);
        sw.segments.insert(sw.segments.begin() + std::ptrdiff_t(prevPos), std::make_move_iterator(copies.begin()),
                           std::make_move_iterator(copies.end()));
        m_inserted = true;
    }

    if (!addSteps)
        return 0;
    TesterStepRecord fill = sw.testerSteps[prevPos];
    fill.durationMs = double(step / 1000);
    fill.execute = 0;
    sw.testerSteps.insert(sw.testerSteps.begin() + std::ptrdiff_t(k), size_t(pad), fill);
    if (m_inserted)
        for (size_t t = k; t < sw.testerSteps.size(); ++t)
            if (sw.testerSteps[t].execute != 0)
                sw.testerSteps[t].segmentIndex += pad;
    return 0;
}

void CMatrixModeSequence::BuildFrameTimingMap(sweep& sw)
{
    sw.keyedTesterSteps.clear();
    if (step == 0 || framePeriod <= 0 || sw.testerSteps.empty())
        return;
    const uint32_t perFrame = uint32_t(framePeriod) / step;
    if (perFrame == 0)
        return;
    size_t start = sw.testerSteps.size() - 1;
    for (size_t t = 0; t < sw.testerSteps.size(); ++t)
        if (sw.testerSteps[t].execute != 0) {
            start = t == 0 ? 0 : t - 1;
            break;
        }
    std::vector<TesterStepRecord> frame;
    uint32_t n = 0;
    for (size_t t = start; t < sw.testerSteps.size(); ++t, ++n) {
        if (n > 0 && n % perFrame == 0) {
            const int32_t key = int32_t(sw.keyedTesterSteps.size());
            sw.keyedTesterSteps[key] = std::move(frame);
            frame.clear();
        }
        frame.push_back(sw.testerSteps[t]);
    }
    // The steps still collected when the list ends form no frame.
}

void CMatrixModeSequence::Transform(sweep& sw)
{
    if (!FindPeriod(sw))
        return;
    if (step == 0) {
        BuilderDebug("Matrix mode: the first FBRx measurement segment has no duration; the sweep is left as built.");
        return;
    }
    if (!sw.testerSteps.empty() && sw.testerSteps.front().execute != 0) {
        BuilderDebug("Matrix mode: the first segment timing is tester-measured; the sweep is left as built.");
        return;
    }
    // Fills are applied to a copy so that a sweep that cannot be placed on
    // frames stays exactly as built.
    std::vector<CalSeqSegment> segments = sw.segments;
    std::vector<TesterStepRecord> steps = sw.testerSteps;
    m_failed = false;
    int32_t pos = startPosition;
    for (;;) {
        const int32_t next = FindNextMeasurement(sw, pos + 1);
        if (next < 0)
            break;
        const int32_t pad = int32_t(ComputeFillSteps(sw, pos, next));
        InsertFill(sw, next, pad);
        if (m_failed) {
            sw.segments = std::move(segments);
            sw.testerSteps = std::move(steps);
            BuilderDebug("Matrix mode: the segment timings are too short for the frame fill; the sweep is left as built.");
            return;
        }
        // The measurement moved behind the inserted segments, or stayed
        // where it was when the segment before it was lengthened.
        pos = m_inserted ? next + pad : next;
    }
    BuildFrameTimingMap(sw);
}
