#pragma once
// What the classic Tx sweep agents (linearizer, XPT sweeps 1 to 3) share:
// the record building blocks, the opcode walk of Build_Sweep with its
// transitions, repeats and splits, and the tester's configuration, start
// and result fetch.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "sweep/CESCParams.h"
#include "sweep/CalSeqDataExchangeSetup.h"
#include "sweep/ESCParamGroups.h"

class CESCSweepAgent;
class IRFCalCleanMeasurementManager;
struct ESCRadioSetupContext;

namespace esc_classic {

// One reusable record buffer and tester segment: every record of a list
// is reset, filled and then appended with its segment.
class RecordListBuilder {
public:
    RecordListBuilder(sweep& out, const ESCSweepParamGroups& groups, uint16_t sweepType);

    // Resets the buffer with the sweep type and sub-mode (-1 is 0xFFFF).
    ESCSweepRecord& Begin(int32_t subMode = 0);
    // Radio configuration (config flag, no-op flag, channel, length in
    // microseconds); a waveform type of -1 keeps the waveform group's.
    void RadioConfig(uint32_t configRadio, uint32_t noOp, uint32_t channel, uint32_t lengthUs,
                     int32_t waveformType = -1);
    // Tx override of the master device (override type 1).
    void TxOverride(uint8_t paState, uint8_t rgi, uint32_t bias, uint32_t icq, uint32_t paramMask, uint16_t purpose,
                    uint8_t xptMode = 0, uint32_t iqGain = 0, uint32_t envScale = 0, uint8_t iqGainAction = 2,
                    uint8_t envScaleAction = 2);
    // HDET read of PA-state index q of the linearizer group.
    void HdetRead(size_t q, uint32_t paramMask);
    // Tx power override of the master device (override type 2), power in dBm.
    void TxPower(uint8_t paState, uint32_t icq, uint8_t xptMode, double powerDbm, uint32_t powerOption,
                 uint8_t configOption, uint16_t purpose);
    void ClosingTx();
    void SetExpectsTEMeasurement(uint8_t value);
    // Appends the buffer with its tester segment (channel, expected power in
    // dBm, length in microseconds, tester action).
    void Append(uint32_t channel, double powerDbm, uint32_t lengthUs, uint8_t action);

    // Per PA state and RGI the measured record on `channel` (with the
    // radio-setup actions when `setup` is given) and, for a PA state with
    // HDET averaging, its HDET record; after each PA state's RGIs a wait
    // record of `waitUs` on `waitChannel` at the first expected power (or
    // the PA state's own).
    void LinearizerSteps(const std::vector<std::vector<uint8_t>>& rgis, uint32_t channel, uint32_t paramMask,
                         const ESCRadioSetupContext* setup, uint32_t waitChannel, bool waitAtFirstPower,
                         uint32_t waitUs);
    // The two lead-in records of an LTE XPT sweep on the channel.
    void LeadIns(uint32_t channel, double powerDbm, uint32_t lengthUs);
    // A radio configuration to the waveform type, then the wait records
    // that fill `changeUs` (the length when 0) in segments of `lengthUs`.
    void WaveformChange(uint32_t channel, double powerDbm, uint32_t lengthUs, uint8_t waveformType,
                        uint32_t changeUs);
    // `count` wait records (no-op radio configurations) of the length.
    void Waits(uint32_t count, uint32_t channel, double powerDbm, uint32_t lengthUs, int32_t waveformType = -1);
    // A data-exchange record: radio configuration, the set-up's enabled
    // blocks, not measured.
    void DataExchange(CalSeqDataExchangeSetup& setup, uint32_t channel, double powerDbm, uint32_t lengthUs,
                      int32_t subMode = 0);

    ESCSweepRecord& Record() { return m_record; }
    uint8_t MasterMask() const;

private:
    sweep& m_out;
    const ESCSweepParamGroups& m_groups;
    uint16_t m_sweepType;
    ESCSweepRecord m_record;
};

// The walk's forms: which transitions it inserts and what repeats or
// splits the sweep.
enum class WalkForm { Linearizer, Xpt1, Xpt3 };

// Generates the opcode of every record of sweep i and makes the form's
// insertions; a split continues in the new sweep and leaves i on the last
// sweep walked. Repeats (tester KeepsLongSweeps) insert a copy that is not
// measured before the record, at most once per change.
void WalkBuildSweep(CESCSweepAgent& agent, CESCParams& params, uint16_t& i, WalkForm form);

// The tester steps of the shared tester configuration and fetch. A
// segment duration of 0 gives 0 steps (one part) and a debug line.
uint16_t TesterStepCount(uint32_t tuningUs, double durationMs, const char* where);

// The shared tester configuration, start and fetch; failures throw
// CApplicationException with the agent's texts.
void ConfigureTester(IRFCalCleanMeasurementManager& tester, CESCParams& params, uint16_t i);
void StartTester(IRFCalCleanMeasurementManager& tester);
void FetchTesterResults(IRFCalCleanMeasurementManager& tester, CESCParams& params, uint16_t i);

// ceil(total / length); 0 for a length of 0.
uint32_t Pieces(uint32_t totalUs, uint32_t lengthUs);

// A measured power in dBm as the record keeps it: tenths of a dB truncated
// toward zero, as the low 16 bits of that number.
double MeasuredPowerPattern(double dbm);

// Splits a comma-separated channel text; a token that is no integer in
// range adds the standard conversion text to the error list.
bool ParseChannelTexts(const std::string& text, std::vector<int32_t>& out, std::vector<std::string>& errors);

} // namespace esc_classic

class IESCTestParser;

namespace esc_classic {

// The process's ESC test parser; without one (or with a sweep index past
// the parameter list) the error list gets the reason and no parser is
// answered.
std::shared_ptr<IESCTestParser> ParserFor(const CESCParams& params, uint16_t i, std::vector<std::string>& errors);

// The end of the parameter gathering: the groups (with the sweep's own
// channel text) into the information record, the sweep's type, empty lists.
void FinishGathering(const CESCParams& params, sweep& out, ESCSweepInfo& info, uint16_t i,
                     const ESCSweepParamGroups& groups);

// The per-PA-state and per-RGI lists of the linearizer group against the
// "PA State List" and the RGI lists in use; a short list adds a parameter
// error instead of being read past.
bool CheckLinearizerLists(const ESCLinSweepParams& lin, const std::vector<std::vector<uint8_t>>& rgis,
                          std::vector<std::string>& errors);

} // namespace esc_classic
