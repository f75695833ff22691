#pragma once
// The emulated ZSCPI tester measuring from the RF bench: installed as the
// instrument emulator's bench hook, it answers the power measurements (a
// single reading, the analyzer power list, the APVT segments) with the
// power at its input after the uplink correction it was loaded with
// ("UplinkLosses"), status 2 or 3 when the reference level is too far from
// that power, and reports the generator's level and state to the bench.
// The analyzer power list reads a timed sweep (one the phone emulator's
// sweep engine reported) at each list segment's measurement window after
// the trigger, an untimed one state per list segment. Like the tester, it
// gives one reading per measured segment: a segment whose operation flag
// ("ZNTV:SENSe:LIST:SEGMent:OPERation") is 0 gives none, unless
// `SetMeasuredSegmentsOnly(false)` asks for a reading of every segment.
// Its generator list (frequency, level, state and duration per step) goes
// to the bench when the list starts, which runs it from the same trigger.
// Setting commands stay with the dialect table, which records them.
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

class ZscpiBenchTester {
public:
    explicit ZscpiBenchTester(RfBench& bench) : bench_(bench) {}

    // Installs the tester as the emulator's bench hook.
    void Attach(instrument_emulator::InstrumentEmulator& emulator);
    // One command; true when the tester answered it (reply or none).
    bool Handle(const std::string& command, std::optional<std::string>& reply);

    // A reading above reference + overDb is over range (status 2), one
    // below reference - underDb under range (status 3).
    void SetRangeWindow(double overDb, double underDb);
    // How many list-status polls answer "0" after a list starts (1 default).
    void SetListBusyPolls(int polls);
    // Readings only for the list segments whose operation flag is set (the
    // default); false gives a reading for every segment.
    void SetMeasuredSegmentsOnly(bool only);

private:
    // A reading at the tester's input with its correction, and its status
    // against the reference level.
    std::pair<int, double> Measure(const TxState& state, double hz, double reference);
    // Takes the readings of a started power list.
    void CompleteList();
    // Reports the generator list as configured to the bench.
    void StartSourceList();

    RfBench& bench_;
    std::mutex lock_;
    double overDb_ = 3.0;
    double underDb_ = 20.0;
    int busyPolls_ = 1;
    int busyLeft_ = 0;
    double centerHz_ = 0.0;
    double reference_ = 0.0;
    LossTable correction_;  // MHz to dB, the "UplinkLosses" table as loaded
    std::pair<int, double> single_{0, -200.0};
    std::vector<double> listHz_;
    std::vector<double> listReference_;
    std::vector<double> listOperation_;  // per segment: 0 = not measured
    bool measuredOnly_ = true;
    int listCount_ = 0;
    bool listRunning_ = false;
    double listSegmentMs_ = 0.0;
    double listOffsetMs_ = -1.0;  // -1: not set
    double listWindowMs_ = -1.0;
    std::vector<std::pair<int, double>> listResults_;
    std::vector<std::pair<int, double>> apvt_;
    double dlHz_ = 0.0;
    double dlDbm_ = -200.0;
    bool dlOn_ = false;
    // The generator list: per step frequency (Hz), level, state, duration
    // (ms; a shorter list repeats its last entry).
    int sourceCount_ = 0;
    std::vector<double> sourceHz_;
    std::vector<double> sourceDbm_;
    std::vector<bool> sourceOn_;
    std::vector<double> sourceMs_;
};

} // namespace rfbench
