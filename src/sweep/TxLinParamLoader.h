#pragma once
// Parameter loading the Tx linearizer builders share: segment durations,
// the per-PA-state lists of the Tx linearizer section, the frequency plan
// and the checks of the channel plan against its upper bounds.
#include <cstdint>
#include <string>
#include <vector>

#include "sweep/SweepContext.h"
#include "sweep/SweepParams.h"

namespace TxLinParamLoader {

// The Tx parameters of the sweep's current lookup entry (empty ones when
// there is none).
const RZCTxSweepParams& TxParamsOf(const ESCSweepParams& params);
// "En_Box_Meas" or the RGI measurement-length option is set.
bool MeasurementAssist(const RZCTxSweepParams& tx);
// The global repository has the key.
bool RepositoryHas(const char* key);

// Build and execute segment durations: the section's, else `buildDefault`
// and "Meas_Seg_Duration_us"; with `withOverride` also the Tx override
// duration ("Tx_Override_Seg_Duration_us", else by technology).
void LoadDurations(const RZCTxSweepParams& tx, uint16_t sectionBuild, uint16_t sectionExec, uint16_t buildDefault,
                   int32_t technology, bool withOverride, uint16_t& build, uint16_t& exec, uint16_t& overrideUs);

// The Tx override duration when the parameters give none: by technology
// code 0, 1, 10, 11 (417, 464, 500, 675 us); other codes keep `current`.
uint16_t DefaultOverrideDuration(int32_t technology, uint16_t current);

// Comma lists of the section's texts (each output cleared first).
void ParseUShorts(const std::string& text, std::vector<uint16_t>& out);
void ParseUnsigned(const std::string& text, std::vector<uint32_t>& out);
void ParseDoubles(const std::string& text, std::vector<double>& out);

// One RGI list per PA state from the ';' groups of the text, in the list
// syntax with the compact forms; groups beyond the PA states are ignored,
// PA states beyond the groups keep an empty list.
std::vector<std::vector<uint16_t>> ParseRgiGroups(const std::string& text, size_t paStates);

// Frequency mode: the upper-bound frequency list and the frequency list
// that the context's bandwidths select; the missing-group errors go to the
// error list.
void LoadFrequencyPlan(const RZCTxLinParams& lin, const RZCCommonParams& common, const SweepContext& context,
                       std::vector<uint32_t>& upperBounds, std::vector<uint32_t>& frequencies,
                       std::vector<std::string>& errors);

// The expected-power lists of an option (1 start and delta, 2 PA gain,
// 3 start); a missing list throws CApplicationException with the
// option's text. Other options read nothing.
void LoadExpectedPowerLists(uint8_t option, const RZCTxLinParams& lin, std::vector<double>& start,
                            std::vector<double>& delta, std::vector<double>& paGain);

// Order checks of a list (each message at most once) and the pair checks
// of upper bounds against the plan; `plan` and `bounds` name the lists in
// the messages ("Frequency_List"/"Upper_Bound_Frequency" or
// "Channel_List"/"Upper_Bound_Channel").
void CheckPlanAgainstBounds(const std::vector<double>& values, const std::vector<double>& upper, const char* plan,
                            const char* bounds, std::vector<std::string>& errors);

// Channel mode: converts both lists to uplink MHz (0 for a channel the band
// does not have) and runs the order and pair checks.
void CheckChannelPlan(const SweepContext& context, const std::vector<int32_t>& channels,
                      const std::vector<uint32_t>& upperBounds, std::vector<std::string>& errors);

// The uplink frequency of a channel in MHz, 0 when the band has no such channel.
double UplinkMHz(const SweepContext& context, int32_t channel);

} // namespace TxLinParamLoader
