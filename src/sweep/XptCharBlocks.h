#pragma once
// The XPT characterization payload blocks: the build block (RGI-bias, Pin
// or Volterra part; 1485 bytes) and the execute block (24 bytes), and the
// activity steps the three characterization builders share.
#include <cstdint>
#include <string>

#include "sweep/Sweep.h"
#include "sweep/SweepContext.h"
#include "sweep/SweepParams.h"

namespace XptCharBlock {
constexpr size_t kBuildSize = 1485, kExecSize = 24;
constexpr size_t kRgiBiasFlag = 0, kRgiBias = 1, kPinFlag = 395, kPin = 396, kVolterraFlag = 844, kVolterra = 845;
constexpr size_t kRecBuild = 50306, kRecExec = 58072;
constexpr uint16_t kActivityCode = 8;
constexpr int32_t kFirstSegmentNumber = 30;
} // namespace XptCharBlock

// Fill one part of a zeroed build block (the flag byte included); empty
// text, else what does not fit the part (nothing written then).
std::string FillXptRgiBiasCharParams(uint8_t* block, const XptRgiBiasCharParams& p);
std::string FillXptPinCharParams(uint8_t* block, const XptPinCharParams& p);
std::string FillXptVolterraCharParams(uint8_t* block, const XptVolterraCharParams& p);

// Execute parts: RGI-bias (code, RGI index, bias index), Pin (frequency or
// channel), Volterra (code, entry index, RGI index).
void FillXptRgiBiasExec(uint8_t* block, uint16_t code, uint16_t rgiIndex, uint16_t biasIndex);
void FillXptPinExec(uint8_t* block, int32_t value);
void FillXptVolterraExec(uint8_t* block, uint16_t code, uint16_t entry, uint16_t rgiIndex);

// The blank tester step of the characterization builders.
void AppendXptCharBlankStep(sweep& sw);
// Record-mode activities: a reset record with the build (block copied in)
// or the execute fields (code 8); sweepId written when asked.
ESCSweepRecord& AppendXptCharBuildRecord(sweep& sw, uint16_t durationUs, int32_t id, const uint8_t* block);
ESCSweepRecord& AppendXptCharExecRecord(sweep& sw, uint16_t durationUs, int32_t id, const uint8_t* block, bool sweepId);
// Segment-mode activities.
CalSeqSegment& AppendXptCharBuildSegment(sweep& sw, uint16_t durationUs, int32_t id);
CalSeqSegment& AppendXptCharExecSegment(sweep& sw, uint16_t durationUs, int32_t id);
void AppendXptCharPolling(sweep& sw, uint16_t intervalUs, uint32_t timeoutUs, uint32_t condition, int32_t id);
