#pragma once
// After a sweep ran: the tester's result lists spread over the sweep's
// records, the FBRx gain state chosen for a power, the internal-cal sweep an
// internal-cal sweep depends on, and a power-table interpolation.
#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "sweep/EscMeasActionBuilders.h"
#include "sweep/Sweep.h"

class CESCParams;

namespace EscResultField {
constexpr size_t kInternalCalMeasPower = 4282;  // int16, tester power x 10
constexpr size_t kCountInFirstGroup = 4288;     // uint8, 1: takes a slot of the first result group
} // namespace EscResultField

// Walks records and tester segments in step; group g (one per run of
// measured segments on one channel) value j goes to the j-th counted record
// of the run: MeasuredTxPower x 10 for reference-cal types, the internal-cal
// power x 10 for internal-cal types. A missing result writes nothing and
// puts a line on the error stream.
void ESC_DistributeTEResults(std::vector<std::vector<double>> groups, sweep& s, uint16_t sweepType);
// Overlapping records of one sweep (index i of params): of two neighbours
// with the same RGI on their first radio device, the one whose FBRx
// least-squares error word has the smaller peak magnitude keeps the tester
// measurement unless the gain states say otherwise; both are marked as
// overlap segments (segment kind 15). Reads the alternative FBRx results
// when the sweep's information asks for them.
void ESC_ResolveOverlapRecords(CESCParams& params, std::vector<ESCSweepRecord>& records, uint16_t i);
// The last switch point i with power < scale x threshold[i] + point[i] gives
// the index and its gain state; without one the outputs stay.
void ESC_SelectFBRxGainStateForPower(const ESCFBGainCalParams& params, double power, uint16_t& index,
                                     uint32_t& gainState, int scale);
// The value the internal-cal sweep of sweepType starts from; isFirst for
// the first sweeps of a chain (101, 106). A missing map entry is added as 0.
void ESC_GetIntCalDependency(std::map<uint16_t, uint16_t>& values, uint16_t sweepType, uint8_t secondSweepPresent,
                             uint16_t& value, uint8_t& isFirst);
// Linear interpolation in the table, held at both ends; 999.9 for an empty table.
double ESC_InterpolateMap(const std::map<double, double>& table, double x);
