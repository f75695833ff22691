#pragma once
// Steps the sequence builders share.
#include <cstdint>
#include <string>
#include <vector>

#include "sweep/Sweep.h"
#include "sweep/SweepContext.h"
#include "sweep/SweepParams.h"

// The step's frequency (kHz) as an uplink channel of its band; false when
// the band has no such channel.
bool StepFrequencyToChannel(const SweepContext& context, int& channel);

// A duration for a 16-bit field: beyond it, reported and bounded to the
// largest whole number of steps that fits (never its low 16 bits).
uint32_t BoundSegmentDuration(uint32_t durationUs, uint32_t stepUs, const char* what, const char* where,
                              std::vector<std::string>& errors);

// Appends one filler segment per duration after the first.
void AppendFillerSegments(sweep& sw, const std::vector<uint32_t>& durations);

// The set-up duration by radio-setup type: with the RSB rule the
// configuration, bandwidth or path tuning time (0 falls back to the
// configuration time), otherwise the tuning time for a channel change and
// the configuration time for the others.
uint32_t RadioSetupDuration(const RZCCommonParams& c, int32_t type, bool rsbRule);

// Matrix mode: spreads a duration over groups of steps-per-group steps,
// each group under the next record-group key; the record goes to the first
// group, fillers of it to the others.
void AppendSplitIntoGroups(sweep& sw, int32_t& groupKey, ESCSweepRecord& record, uint32_t durationUs, uint32_t stepUs,
                           uint32_t stepsPerGroup, const TesterStepRecord& step);

// Appends a record and copies of a tester step to the lists of a group.
void AppendToGroup(sweep& sw, int32_t groupKey, const ESCSweepRecord& record, size_t steps, const TesterStepRecord& step);

// Appends a segment initialised with its header defaults and returns it (the
// reference lasts until the next append).
CalSeqSegment& AppendInitialisedSegment(sweep& sw);

// A fresh segment (header defaults) whose build slot runs activity `code`
// under `id` for `durationUs`: content flag on, slot header, not parallel.
// The caller allocates and fills the activity's block.
CalSeqSegment NewBuildSegment(uint16_t durationUs, uint16_t code, int32_t id);

// The same for the execute slot.
CalSeqSegment NewExecSegment(uint16_t durationUs, uint16_t code, int32_t id);

// A fresh polling segment checking every `intervalUs`, for at most
// `timeoutUs`, for `condition` of activity `code` under `id`: condition 8
// (built) names the activity in the first pair, any other in the second.
CalSeqSegment NewPollingSegment(uint16_t intervalUs, uint32_t timeoutUs, uint32_t condition, uint16_t code, int32_t id);

// Marks a sweep record in use and enables its build slot for activity
// `code` under `id` for `durationUs` (slot header, not parallel). The
// activity's block and any other fields stay the caller's.
void SetRecordBuildSlot(ESCSweepRecord& r, uint16_t durationUs, uint16_t code, int32_t id);

// The same for the execute slot.
void SetRecordExecSlot(ESCSweepRecord& r, uint16_t durationUs, uint16_t code, int32_t id);

// A tester step measuring a Tx linearizer RGI on the step's channel,
// bandwidth and RF mode: expected uplink 5 dB above `powerDbm` but never
// below -20 dBm, downlink -115 dBm.
TesterStepRecord TxLinTesterStep(const SweepContext& c, double powerDbm, double durationMs, uint8_t firstStep,
                                 int32_t stepKind);

// The error entry of a builder whose activities this build does not have yet
// ("<where>" is "Class::Method").
std::string BuilderNotAvailableText(const std::string& where);
