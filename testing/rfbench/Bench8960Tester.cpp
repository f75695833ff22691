#include "rfbench/Bench8960Tester.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <sstream>

#include "instrument_emulator/InstrumentEmulator.h"

namespace rfbench {
namespace b8960 {

std::string Upper(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

bool Starts(const std::string& text, const std::string& head) { return text.compare(0, head.size(), head) == 0; }

// The numbers of a list; a "MHZ" suffix or a value below 1e5 is MHz,
// anything else hertz (returned in MHz when `frequencies`).
std::vector<double> ListValues(const std::string& text, bool frequencies)
{
    std::vector<double> out;
    std::stringstream items(text);
    std::string item;
    while (std::getline(items, item, ',')) {
        char* end = nullptr;
        const double v = std::strtod(item.c_str(), &end);
        if (end == item.c_str())
            continue;
        const bool mhz = Upper(end).find("MHZ") != std::string::npos || v < 1e5;
        out.push_back(frequencies && !mhz ? v / 1e6 : v);
    }
    return out;
}

std::string Text(double value)
{
    std::ostringstream o;
    o.precision(10);
    o << value;
    return o.str();
}

double Linear(const std::vector<double>& x, const std::vector<double>& y, double at)
{
    const size_t n = std::min(x.size(), y.size());
    if (n == 0)
        return 0.0;
    std::map<double, double> table;
    for (size_t i = 0; i < n; ++i)
        table[x[i]] = y[i];
    return Interpolate(table, at);
}

} // namespace b8960

void Bench8960Tester::Attach(instrument_emulator::InstrumentEmulator& emulator)
{
    emulator.SetBenchHook(
        [this](const std::string& command, std::optional<std::string>& reply) { return Handle(command, reply); });
}

void Bench8960Tester::SetRangeWindow(double overDb, double underDb)
{
    std::lock_guard<std::mutex> g(lock_);
    overDb_ = overDb;
    underDb_ = underDb;
}

void Bench8960Tester::SetDonePolls(int polls, std::string busy)
{
    std::lock_guard<std::mutex> g(lock_);
    donePolls_ = polls;
    doneBusy_ = std::move(busy);
}

void Bench8960Tester::ForceStatus(int status)
{
    std::lock_guard<std::mutex> g(lock_);
    forced_ = status;
}

void Bench8960Tester::SetStepReadingOffset(double db)
{
    std::lock_guard<std::mutex> g(lock_);
    stepOffsetDb_ = db;
}

double Bench8960Tester::LastExpectedDbm()
{
    std::lock_guard<std::mutex> g(lock_);
    return expected_;
}

std::vector<double> Bench8960Tester::ExpectedHistory()
{
    std::lock_guard<std::mutex> g(lock_);
    return expectedHistory_;
}

double Bench8960Tester::Gain(double mhz) const
{
    return correctionOn_ ? b8960::Linear(correctionMHz_, correctionGain_, mhz) : 0.0;
}

void Bench8960Tester::TimedStepResults()
{
    // A sweep the phone ran with its segment durations after the start: the
    // step-power sweep triggered on its Tx and read each step in its middle.
    if (!bench_.SweepTimed() || stepMs_ <= 0.0)
        return;
    stepResults_.clear();
    for (int i = 0; i < stepCount_; ++i)
        stepResults_.push_back(Reading(bench_.SweepStateAt(stepMs_ * (i + 0.5)), analyzerMHz_) + stepOffsetDb_);
}

void Bench8960Tester::TimedTuneResults()
{
    // A sweep the phone ran with its segment durations after the start: the
    // fast device tune triggered on its Tx and stepped through its
    // frequencies, each for its power steps, one step length per step, and
    // read each step in its middle.
    if (!bench_.SweepTimed() || fdtStepMs_ <= 0.0)
        return;
    fdtResults_.clear();
    int k = 0;
    for (double mhz : fdtTxMHz_)
        for (int s = 0; s < fdtPowerSteps_; ++s, ++k)
            fdtResults_.push_back(Reading(bench_.SweepStateAt(fdtStepMs_ * (k + 0.5)), mhz) + stepOffsetDb_);
}

double Bench8960Tester::Reading(const TxState& state, double mhz)
{
    // The correction's gain is the negated loss: the reading adds the loss back.
    return bench_.TesterInputDbm(state, mhz) - Gain(mhz);
}

void Bench8960Tester::ReportGenerator() { bench_.ReportDownlink(genMHz_, genDbm_ - Gain(genMHz_), genOn_); }

bool Bench8960Tester::Handle(const std::string& command, std::optional<std::string>& reply)
{
    std::lock_guard<std::mutex> g(lock_);
    const std::string c = b8960::Upper(command);
    const auto value = [&c]() { return std::strtod(c.c_str() + c.find(' ') + 1, nullptr); };
    const auto rest = [&c, &command]() { return command.substr(c.find(' ') + 1); };
    // Observed settings (the dialect records them as well).
    for (const char* head : {"RFANALYZER:MANUAL:POWER:SELECTED ", "RFANALYZER:CW:EXPECTED:POWER "}) {
        if (b8960::Starts(c, head)) {
            expected_ = value();
            return false;
        }
    }
    if (b8960::Starts(c, "RFANALYZER:MANUAL:MEASUREMENT:MFREQUENCY ")) {
        analyzerMHz_ = value();
        return false;
    }
    if (b8960::Starts(c, "SYSTEM:CORRECTION:SFREQUENCY ")) {
        correctionMHz_ = b8960::ListValues(rest(), true);
        return false;
    }
    if (b8960::Starts(c, "SYSTEM:CORRECTION:GAIN ")) {
        correctionGain_ = b8960::ListValues(rest(), false);
        return false;
    }
    if (b8960::Starts(c, "SYSTEM:CORRECTION:STATE ")) {
        correctionOn_ = c.find(" ON") != std::string::npos;
        ReportGenerator();
        return false;
    }
    // The table as the test set reports it: frequencies in hertz.
    if (c == "SYSTEM:CORRECTION:SFREQUENCY?" || c == "SYSTEM:CORRECTION:GAIN?") {
        const bool frequencies = c == "SYSTEM:CORRECTION:SFREQUENCY?";
        std::string out;
        for (double v : frequencies ? correctionMHz_ : correctionGain_)
            out += (out.empty() ? "" : ",") + b8960::Text(frequencies ? v * 1e6 : v);
        reply = out;
        return true;
    }
    if (c == "SYSTEM:CORRECTION:SFREQUENCY" || c == "SYSTEM:CORRECTION:GAIN") {
        correctionMHz_.clear();
        correctionGain_.clear();
        return false;
    }
    if (b8960::Starts(c, "CALL:CELL:RFGENERATOR:FREQUENCY ")) {
        genMHz_ = value();
        ReportGenerator();
        return false;
    }
    if (b8960::Starts(c, "CALL:CELL:POWER:AMPLITUDE ")) {
        genDbm_ = value();
        ReportGenerator();
        return false;
    }
    if (b8960::Starts(c, "CALL:CELL:POWER:STATE ")) {
        genOn_ = c.find(" ON") != std::string::npos;
        ReportGenerator();
        return false;
    }
    if (b8960::Starts(c, "SET:WTDP:STEP:COUN ") || b8960::Starts(c, "SET:CTDP:STEP:COUN ")) {
        stepCount_ = std::atoi(c.c_str() + 19);
        return false;
    }
    // The step time ("MS20", "MS40", "MS80").
    for (const char* head : {"SETUP:WTDP:STEP:TIME MS", "SETUP:CTDP:STEP:TIME MS", "SET:WTDP:STEP:TIME MS",
                             "SET:CTDP:STEP:TIME MS"}) {
        if (b8960::Starts(c, head)) {
            stepMs_ = std::atof(c.c_str() + std::string(head).size());
            return false;
        }
    }
    // The calibration form counts the steps after the first.
    if (b8960::Starts(c, "SETUP:WTDP:STEP:COUN ") || b8960::Starts(c, "SETUP:CTDP:STEP:COUN ")) {
        stepCount_ = std::atoi(c.c_str() + 21) + 1;
        return false;
    }
    if (b8960::Starts(c, "SETUP:CFDTUNE:MS:TX:FREQUENCY:STEP ") && c.find(":STAR") == std::string::npos) {
        fdtTxMHz_ = b8960::ListValues(rest(), true);
        return false;
    }
    // The step length ("MS20" or "MS10").
    if (b8960::Starts(c, "SETUP:CFDTUNE:POWER:STEP:LENGTH MS")) {
        fdtStepMs_ = std::atof(c.c_str() + 34);
        return false;
    }
    if (b8960::Starts(c, "SETUP:CFDTUNE:POWER:STEP:COUNT ")) {
        fdtPowerSteps_ = std::atoi(c.c_str() + 31);
        return false;
    }
    if (c == "SETUP:CFDTUNE:POWER:STEP:COUNT?") {
        reply = std::to_string(fdtPowerSteps_);
        return true;
    }
    // Measurements.
    if (c == "INITIATE:DONE?") {
        if (doneLeft_ != 0) {
            if (doneLeft_ > 0)
                --doneLeft_;
            reply = doneBusy_;
        } else {
            reply = "NONE";
        }
        return true;
    }
    if (b8960::Starts(c, "INITIATE:") || b8960::Starts(c, "INIT:")) {
        const std::string name = c.substr(c.find(':') + 1);
        if (name.find(":OFF") != std::string::npos || name.find('?') != std::string::npos)
            return false;
        doneLeft_ = donePolls_;
        const TxState current = bench_.PhoneState();
        if (name == "CPOWER" || name == "WCPOWER" || name == "TCPOWER" || name == "ATXPOWER") {
            expectedHistory_.push_back(expected_);
            const double r = Reading(current, analyzerMHz_);
            int status = r > expected_ + overDb_ ? 5 : (r < expected_ - underDb_ ? 6 : 0);
            if (forced_ >= 0)
                status = forced_;
            power_ = {status, status == 0 ? r : 9.91e37};
        } else if (name == "WTDP" || name == "CTDP") {
            const std::vector<TxState> states = bench_.SweepStates();
            stepResults_.clear();
            for (int i = 0; i < stepCount_; ++i) {
                const size_t k = static_cast<size_t>(i);
                stepResults_.push_back(Reading(k < states.size() ? states[k] : current, analyzerMHz_) +
                                       stepOffsetDb_);
            }
        } else if (name == "CFDTUNE") {
            const std::vector<TxState> states = bench_.SweepStates();
            fdtResults_.clear();
            size_t k = 0;
            for (double mhz : fdtTxMHz_)
                for (int s = 0; s < fdtPowerSteps_; ++s, ++k)
                    fdtResults_.push_back(Reading(k < states.size() ? states[k] : current, mhz) + stepOffsetDb_);
        }
        return false;
    }
    if (c == "FETCH:CPOWER?" || c == "FETCH:WCPOWER?" || c == "FETCH:TCPOWER?" || c == "FETCH:ATXPOWER?") {
        reply = std::to_string(power_.first) + "," + b8960::Text(power_.second);
        return true;
    }
    if (c == "FETCH:WTDP:COUNT:STEP?" || c == "FETCH:CTDP:COUNT:STEP?") {
        TimedStepResults();
        reply = std::to_string(stepResults_.size());
        return true;
    }
    if (c == "FETC:WTDP?" || c == "FETC:CTDP?") {
        TimedStepResults();
        std::string out = "+0";
        for (double v : stepResults_)
            out += "," + b8960::Text(v);
        reply = out;
        return true;
    }
    if (c == "INITIATE:CFDTUNE:ARM?") {
        reply = "1";
        return true;
    }
    if (c == "FETCH:CFDTUNE?") {
        TimedTuneResults();
        std::string out = "0," + std::to_string(fdtTxMHz_.size()) + "," + std::to_string(fdtPowerSteps_) + "," +
                          std::to_string(fdtResults_.size());
        for (double v : fdtResults_)
            out += "," + b8960::Text(v);
        reply = out;
        return true;
    }
    return false;
}

} // namespace rfbench
