#pragma once
// The emulated MT8820 measuring from the RF bench: installed as the
// instrument emulator's bench hook, it keeps the Tx/Rx frequency-sweep
// lists ("REGTX_RX_FREQ", "REGTX_RX_FREQ2".. pairs of downlink and uplink
// MHz), the segment length ("TX_RX_SEG_DURATION"), the measurement window
// ("TX_RX_MW start,length" in percent of a segment) and the external loss
// table ("LOSSTBLVAL <MHz>MHZ,<dl>,<ul>,<aux>"). "SNGLSTX_RX_FREQ n,c" arms
// a sweep of n steps on each of c channels, "TX_RX_FREQ_READY?" answers 1,
// "SWP?" 0. The sweep triggers on the phone's Tx switching on: channel c's
// step k lies (c x n + k) segments after the trigger, and "TX_RX_FREQ?"
// answers, channel by channel, the powers of steps 1 to n-1 (step 0 of a
// channel is its retuning step) read in the middle of each step's window
// at the channel's uplink frequency, corrected by the loaded uplink loss.
// Setting commands stay with the dialect table, which records them.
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

class Mt8820BenchTester {
public:
    explicit Mt8820BenchTester(RfBench& bench) : bench_(bench) {}

    // Installs the tester as the emulator's bench hook.
    void Attach(instrument_emulator::InstrumentEmulator& emulator);
    // One command; true when the tester answered it (reply or none).
    bool Handle(const std::string& command, std::optional<std::string>& reply);

private:
    std::string Results();

    RfBench& bench_;
    std::mutex lock_;
    std::vector<std::vector<std::pair<double, double>>> groups_ = std::vector<std::vector<std::pair<double, double>>>(10);
    double segmentMs_ = 0.0;
    double windowStart_ = 10.0;
    double windowLength_ = 75.0;
    int steps_ = 0;
    int channels_ = 0;
    LossTable uplinkLoss_;  // MHz to dB, as loaded
};

} // namespace rfbench
