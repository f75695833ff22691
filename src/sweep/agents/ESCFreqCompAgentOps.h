#pragma once
// What the frequency-compensation, carrier-aggregation and reference-
// calibration agents share: the opcode walk of Build_Sweep with each class's
// rule for the radio set-up, wait and closing records, the tester's
// configuration, start and result fetch (power lists per channel group),
// and the downlink switch-off of the Rx-only agents.
#include <cstdint>
#include <string>

#include "sweep/CESCParams.h"

class CESCSweepAgent;
class IRFCalCleanMeasurementManager;
class IRFLinkManager;

namespace esc_fcomp {

// Which set-up each change of band, device or channel inserts.
enum class BuildRule : uint8_t { Xpt, SCell, IntraCA, MBIntraCA, MBRx, RefCal, MBTxRefCal };

// How the tester is configured.
enum class ConfigureForm : uint8_t {
    Standard,          // trigger wait on every step of a staggered sweep
    FirstStepStagger,  // trigger wait on the first step only (multi-band Rx)
    RefCal,            // Tx-measurement option gated; type-112 entries always staggered
    MBTxRefCal,        // Tx-measurement option gated
};

// The sweep's tester-action byte (the tester measures the sweep).
inline uint8_t TesterAction(const ESCSweepInfo& info) { return uint8_t(info.testerActionByAgent & 0xFFu); }
// The sweep type the information record was filled for.
inline uint32_t InfoSweepType(const ESCSweepInfo& info) { return info.TriggerMode; }
// Diversity paths are calibrated too: Rx device bits 0x2a, or 0x16 on sweep
// type 10.
bool IsTxCase(const ESCSweepInfo& info);
// The list tester (at most 400 steps in its list) measures this sweep.
bool OnListTester(const ESCSweepInfo& info, const CESCSweepAgent& agent);

// Fills the information record from the parsed groups: the groups, the
// tester and phone actions, the sweep type with its stagger-off flag, the
// Tx-measurement option and the three waits (retune: the tuning segment
// length; set-up: the configuration segment length; first channel: the
// first tuning segment length).
void FillInfo(ESCSweepInfo& info, const ESCSweepParamGroups& groups, uint32_t sweepType);

// Generates every record's opcode and inserts the set-up, wait, default and
// closing records the rule asks for; the records and tester steps stay
// pairwise together. The XPT rule ends with the list tester's split.
void BuildSweep(CESCSweepAgent& agent, CESCParams& params, uint16_t i, BuildRule rule);

// Configures the tester's list sweep for the sweep's steps. Throws
// "No \"TE Action\" specified for Sweep Index <i>." when the first step the
// tester measures is the last step.
void ConfigureSweep(IRFCalCleanMeasurementManager& tester, CESCParams& params, uint16_t i, ConfigureForm form);

// The tester's power lists into the records of an XPT frequency-
// compensation sweep, as 16-bit patterns of the tenths of a dB.
void FetchXptResults(IRFCalCleanMeasurementManager& tester, const CESCSweepAgent& agent, CESCParams& params,
                     uint16_t i);
// The tester's samples per channel into a reference-calibration sweep's
// records as ten times the power; with `multiBand` a record on a new band
// skips the band set-up's samples first. Returns the debug line written
// for a sweep without a measured step to size the samples by (empty
// otherwise).
std::string FetchRefCalResults(IRFCalCleanMeasurementManager& tester, CESCParams& params, uint16_t i,
                               bool multiBand);

// Rx-only agents read nothing from the tester: the downlink goes off.
void SwitchDownlinkOff(IRFLinkManager& link);

// Appends a record and its tester step (channel, expected uplink and
// downlink levels, the waveform's bandwidths; `carriers` in the step's
// configuration key).
void AppendRecordAndStep(sweep& out, const ESCSweepRecord& record, const ESCSweepParamGroups& g, uint32_t channel,
                         double ulDbm, uint32_t lengthUs, double dlDbm, int32_t rfMode, uint8_t execute,
                         int32_t carriers);

} // namespace esc_fcomp
