#include "rfbench/Mt8820BenchTester.h"

#include <cstdlib>
#include <sstream>

#include "instrument_emulator/InstrumentEmulator.h"
#include "rfbench/CommandText.h"

namespace rfbench {

void Mt8820BenchTester::Attach(instrument_emulator::InstrumentEmulator& emulator)
{
    emulator.SetBenchHook(
        [this](const std::string& command, std::optional<std::string>& reply) { return Handle(command, reply); });
}

std::string Mt8820BenchTester::Results()
{
    std::vector<std::pair<double, double>> pairs;
    for (const auto& g : groups_)
        pairs.insert(pairs.end(), g.begin(), g.end());
    std::ostringstream out;
    out.precision(10);
    bool first = true;
    const double middle = (windowStart_ + windowLength_ / 2.0) / 100.0;
    for (int c = 0; c < channels_; ++c) {
        const double ulMhz = static_cast<size_t>(c) < pairs.size() ? pairs[size_t(c)].second : 0.0;
        for (int k = 1; k < steps_; ++k) {
            const double at = (double(c) * steps_ + k + middle) * segmentMs_;
            const TxState state = bench_.SweepStateAt(at);
            const double reading = bench_.TesterInputDbm(state, ulMhz) + Interpolate(uplinkLoss_, ulMhz);
            out << (first ? "" : ",") << reading;
            first = false;
        }
    }
    return out.str();
}

bool Mt8820BenchTester::Handle(const std::string& command, std::optional<std::string>& reply)
{
    std::lock_guard<std::mutex> g(lock_);
    const std::string& c = command;
    if (StartsWith(c, "REGTX_RX_FREQ")) {
        const size_t space = c.find(' ');
        if (space == std::string::npos)
            return false;
        const int group = space == 13 ? 0 : std::atoi(c.c_str() + 13) - 1;
        if (group < 0 || group >= int(groups_.size()))
            return false;
        if (group == 0)
            for (auto& list : groups_)
                list.clear();
        const std::vector<double> v = Numbers(c.substr(space + 1));
        for (size_t i = 0; i + 1 < v.size(); i += 2)
            groups_[size_t(group)].emplace_back(v[i], v[i + 1]);
        return false;
    }
    if (StartsWith(c, "TX_RX_SEG_DURATION ")) {
        segmentMs_ = std::strtod(c.c_str() + 19, nullptr);
        return false;
    }
    if (StartsWith(c, "TX_RX_MW ")) {
        const std::vector<double> v = Numbers(c.substr(9));
        if (v.size() == 2) {
            windowStart_ = v[0];
            windowLength_ = v[1];
        }
        return false;
    }
    if (c == "DELLOSSTBL") {
        uplinkLoss_.clear();
        return false;
    }
    if (StartsWith(c, "LOSSTBLVAL ")) {
        const std::vector<double> v = Numbers(c.substr(11));
        if (v.size() == 4)
            uplinkLoss_[v[0]] = v[2];
        return false;
    }
    if (StartsWith(c, "SNGLSTX_RX_FREQ ")) {
        const std::vector<double> v = Numbers(c.substr(16));
        steps_ = v.size() > 0 ? int(v[0]) : 0;
        channels_ = v.size() > 1 ? int(v[1]) : 0;
        return false;
    }
    if (c == "TX_RX_FREQ_READY?") {
        reply = "1";
        return true;
    }
    if (c == "SWP?") {
        reply = "0";
        return true;
    }
    if (c == "TX_RX_FREQ?") {
        reply = Results();
        return true;
    }
    return false;
}

} // namespace rfbench
