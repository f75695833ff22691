#pragma once
// The emulated 8960 test set measuring from the RF bench: installed as the
// instrument emulator's bench hook, it answers the channel-power
// measurements (CPOWER, WCPOWER, TCPOWER, ATXPower), the step-power sweeps
// (CTDP, WTDP: one reading per step, for the sweep states the phone
// reported, else its current state), the fast device tune (CFDTune: per
// frequency of its list, per power step; a timed phone sweep read every
// step length after the trigger) and "INITiate:DONE?", with the
// power at its input after the correction table it was loaded with
// ("SYSTem:CORRection:SFREQuency"/"GAIN", gains being negated losses).
// A channel-power reading above the expected power + 3 dB reports status
// 5 (over range), one more than 30 dB below it status 6 (under range)
// (`SetRangeWindow`). The cell generator's frequency, level (raised by the
// correction's loss) and state go to the bench. Setting commands stay with
// the dialect table as well.
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "rfbench/RfBench.h"

namespace instrument_emulator {
class InstrumentEmulator;
}

namespace rfbench {

class Bench8960Tester {
public:
    explicit Bench8960Tester(RfBench& bench) : bench_(bench) {}

    // Installs the tester as the emulator's bench hook.
    void Attach(instrument_emulator::InstrumentEmulator& emulator);
    // One command; true when the tester answered it (reply or none).
    bool Handle(const std::string& command, std::optional<std::string>& reply);

    void SetRangeWindow(double overDb, double underDb);
    // "INITiate:DONE?" answers `busy` (e.g. "WAIT" or the measurement's
    // name) this many times after each start, then "NONE"; a negative
    // count never ends.
    void SetDonePolls(int polls, std::string busy = "WAIT");
    // The status every channel-power fetch reports instead of the rule
    // (-1: the rule).
    void ForceStatus(int status);
    // Added to every step-power and fast-device-tune reading (the WCDMA
    // applications read 0.26 dB high, which the measurement manager takes
    // off).
    void SetStepReadingOffset(double db);
    // The expected power the last channel-power measurement used.
    double LastExpectedDbm();
    std::vector<double> ExpectedHistory();

private:
    double Reading(const TxState& state, double mhz);
    // Step-power readings of a phone sweep reported with its durations,
    // taken at fetch time (the phone runs after the start).
    void TimedStepResults();
    // The same for the fast device tune.
    void TimedTuneResults();
    double Gain(double mhz) const;
    void ReportGenerator();

    RfBench& bench_;
    std::mutex lock_;
    double overDb_ = 3.0;
    double underDb_ = 30.0;
    int donePolls_ = 0;
    int doneLeft_ = 0;
    std::string doneBusy_ = "WAIT";
    int forced_ = -1;
    double stepOffsetDb_ = 0.0;
    double expected_ = 0.0;
    std::vector<double> expectedHistory_;
    double analyzerMHz_ = 0.0;
    std::vector<double> correctionMHz_;
    std::vector<double> correctionGain_;
    bool correctionOn_ = false;
    std::pair<int, double> power_{0, -200.0};
    int stepCount_ = 0;
    double stepMs_ = 0.0;
    std::vector<double> stepResults_;
    std::vector<double> fdtTxMHz_;
    int fdtPowerSteps_ = 0;
    double fdtStepMs_ = 0.0;
    std::vector<double> fdtResults_;
    double genMHz_ = 0.0;
    double genDbm_ = -200.0;
    bool genOn_ = false;
};

} // namespace rfbench
