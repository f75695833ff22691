#pragma once
// Pieces the XPT calibration builders share: the build, execute and
// polling records of activity code 7, the box-measurement tester step with
// its per-technology segment length, and the "XPT_handles" publication that
// the XPT frequency compensation reads back.
#include <cstdint>
#include <string>

#include <vector>

#include "sweep/Sweep.h"
#include "sweep/SweepContext.h"
#include "sweep/SweepParams.h"

namespace XptSequence {

constexpr uint16_t kActivityCode = 7;
// Offsets of the XPT area of a record and of the inline XPT build block.
constexpr size_t kRecordBuildBlock = 28804;
constexpr size_t kBuildBlockSize = 4206;

// One box-measurement segment of the technology, in milliseconds (0: 417 us,
// 1: 464 us, 10: 500 us, 11: 675 us, others none).
double SegmentLengthMs(int32_t technology);

// A measurement step: expected power in dBm, the step kind, the new-group
// flag and the duration in milliseconds.
TesterStepRecord MeasurementStep(const SweepContext& context, double expectedDbm, int32_t kind, bool newGroup,
                                 double durationMs);

// Records of the sweep's list, reset first, in use, with the sweep number.
ESCSweepRecord& AppendBuildRecord(sweep& sw, uint16_t durationUs, int32_t id);
ESCSweepRecord& AppendExecRecord(sweep& sw, uint16_t durationUs, int32_t id);
// Reset first; inUse sets byte 58145. mask 8 waits for the build (id at 58126/58130), 16 for the execute (id at
// 58134/58138).
ESCSweepRecord& AppendPollingRecord(sweep& sw, uint16_t intervalUs, uint32_t timeoutUs, uint32_t mask, int32_t id,
                                    bool inUse);

// "XPT_handles" + mode index: the build's segment number for the XPT
// frequency compensation (lifetime 3, a later build overwrites it).
std::string HandleKey(size_t modeIndex);
void PublishHandle(size_t modeIndex, int32_t handle);

// The context's extra value holding the XPT state index (set by the agent).
constexpr int kStateIndexSlot = 0;

// The record builders' mode check: more than two XPT modes give
// "Too many XPT state :" + count + "in " + where and false.
bool CheckModeCount(const RZCXptCalParams& x, const char* where, std::vector<std::string>& errors);
// The state list of an XPT mode value: 1 the EPT states, others the ET states.
const std::vector<XptStateParams>& StatesOf(const RZCXptCalParams& x, uint16_t mode);
// The sweep's Tx parameters, or null with an error entry naming where.
const RZCTxSweepParams* TxParamsOrError(const ESCSweepParams& params, const char* where,
                                        std::vector<std::string>& errors);
// The state of mode value v at the XPT state index; outside the list throws
// std::out_of_range naming where.
const XptStateParams& StateAt(const RZCXptCalParams& x, uint16_t v, int32_t index, const char* where);
// Refills the upper-bound channel list from "Upper_Bound_Channel"; a count
// other than that of "Channel_List" gives its error entry.
void LoadUpperBoundChannels(const RZCTxSweepParams& tx, std::vector<int32_t>& out, std::vector<std::string>& errors);
// The record builders' bandwidth row: 1 with more than one bandwidth, else 0.
size_t RecordRow(const SweepContext& context);
// The Tx override duration of a record, 0xFFFF for 0.
uint16_t OverrideDuration(int16_t us);
// One FBRx gain activity at a single point after an XPT build (gain state 5):
// raises the builder index, advances the segment number and builds with the
// running segment number as activity id.
void AppendFbrxGainActivity(SweepContext& context, const RZCCommonParams& timing, uint8_t paState, uint16_t rgi,
                            uint16_t bias, uint16_t icq, int16_t powerDbm, sweep& sw);

} // namespace XptSequence
