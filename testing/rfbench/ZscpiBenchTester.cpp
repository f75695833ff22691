#include "rfbench/ZscpiBenchTester.h"

#include <cstdlib>
#include <sstream>

#include "instrument_emulator/InstrumentEmulator.h"
#include "rfbench/CommandText.h"

namespace rfbench {
namespace {

// The ON/OFF words of a comma-separated state list.
std::vector<bool> States(const std::string& text)
{
    std::vector<bool> out;
    std::istringstream in(text);
    std::string word;
    while (std::getline(in, word, ',')) {
        const size_t first = word.find_first_not_of(" '");
        const size_t last = word.find_last_not_of(" '");
        word = first == std::string::npos ? std::string() : word.substr(first, last - first + 1);
        out.push_back(word == "ON" || word == "1");
    }
    return out;
}

// The entry of a per-step list, its last entry past its end.
template <class T>
T At(const std::vector<T>& list, size_t k, T none)
{
    return list.empty() ? none : k < list.size() ? list[k] : list.back();
}

std::string Text(double value)
{
    std::ostringstream o;
    o.precision(10);
    o << value;
    return o.str();
}

std::string Pairs(const std::vector<std::pair<int, double>>& results)
{
    std::string out;
    for (const auto& [status, value] : results)
        out += (out.empty() ? "" : ",") + std::to_string(status) + "," + Text(value);
    return out;
}

} // namespace

void ZscpiBenchTester::Attach(instrument_emulator::InstrumentEmulator& emulator)
{
    emulator.SetBenchHook(
        [this](const std::string& command, std::optional<std::string>& reply) { return Handle(command, reply); });
}

void ZscpiBenchTester::SetRangeWindow(double overDb, double underDb)
{
    std::lock_guard<std::mutex> g(lock_);
    overDb_ = overDb;
    underDb_ = underDb;
}

void ZscpiBenchTester::SetMeasuredSegmentsOnly(bool only)
{
    std::lock_guard<std::mutex> g(lock_);
    measuredOnly_ = only;
}

void ZscpiBenchTester::SetListBusyPolls(int polls)
{
    std::lock_guard<std::mutex> g(lock_);
    busyPolls_ = polls;
}

std::pair<int, double> ZscpiBenchTester::Measure(const TxState& state, double hz, double reference)
{
    const double mhz = hz / 1e6;
    const double reading = bench_.TesterInputDbm(state, mhz) + Interpolate(correction_, mhz);
    if (reading > reference + overDb_)
        return {2, reference + overDb_};
    if (reading < reference - underDb_)
        return {3, reading};
    return {0, reading};
}

void ZscpiBenchTester::CompleteList()
{
    if (!listRunning_)
        return;
    listRunning_ = false;
    const std::vector<TxState> states = bench_.SweepStates();
    const TxState current = bench_.PhoneState();
    // A timed sweep is read where each list segment's measurement window
    // falls after the trigger (the phone's Tx switching on); an untimed one
    // state per list segment.
    const bool timed = bench_.SweepTimed() && listSegmentMs_ > 0.0;
    const double offset = listOffsetMs_ >= 0.0 ? listOffsetMs_ : 0.1 * listSegmentMs_;
    const double window = listWindowMs_ >= 0.0 ? listWindowMs_ : 0.8 * listSegmentMs_;
    listResults_.clear();
    for (int i = 0; i < listCount_; ++i) {
        const size_t k = static_cast<size_t>(i);
        const double hz = k < listHz_.size() ? listHz_[k] : (listHz_.empty() ? centerHz_ : listHz_.back());
        const double reference =
            k < listReference_.size() ? listReference_[k] : (listReference_.empty() ? reference_ : listReference_.back());
        // A segment with operation 0 is not measured and gives no reading.
        if (measuredOnly_ && k < listOperation_.size() && listOperation_[k] == 0.0)
            continue;
        const TxState state = timed ? bench_.SweepStateAt(i * listSegmentMs_ + offset + window / 2.0)
                              : k < states.size() ? states[k]
                                                  : current;
        listResults_.push_back(Measure(state, hz, reference));
    }
}

void ZscpiBenchTester::StartSourceList()
{
    const size_t count = sourceCount_ > 0 ? size_t(sourceCount_) : sourceHz_.size();
    std::vector<DownlinkStep> steps;
    for (size_t k = 0; k < count; ++k)
        steps.push_back({At(sourceHz_, k, dlHz_) / 1e6, At(sourceDbm_, k, dlDbm_), At(sourceOn_, k, false),
                         At(sourceMs_, k, 0.0)});
    bench_.ReportDownlinkList(steps);
}

bool ZscpiBenchTester::Handle(const std::string& command, std::optional<std::string>& reply)
{
    std::lock_guard<std::mutex> g(lock_);
    const std::string& c = command;
    // Observed settings: the dialect records them as well.
    if (StartsWith(c, "ZNTV:SENSe:FREQ:CENTer ")) {
        centerHz_ = std::strtod(c.c_str() + 23, nullptr);
        return false;
    }
    for (const char* head : {"ZNTV:SENSe:POWer:REFerence ", "ZNTV:SENSe:RLEVl "}) {
        if (StartsWith(c, head)) {
            reference_ = std::strtod(c.c_str() + std::string(head).size(), nullptr);
            return false;
        }
    }
    if (StartsWith(c, "ZNTV:SENSe:LIST:SEGMent:FREQuency:CENTer ")) {
        listHz_ = Numbers(c.substr(41));
        listOperation_.clear();  // a new list: every segment measured until said otherwise
        return false;
    }
    if (StartsWith(c, "ZNTV:SENSe:LIST:SEGMent:OPERation ")) {
        listOperation_ = Numbers(c.substr(c.find(' ') + 1));
        return false;
    }
    if (StartsWith(c, "ZNTV:SENSe:LIST:SEGMent:RLEVel ") || StartsWith(c, "ZNTV:SENSe:LIST:SEGMent:RLEVl ")) {
        listReference_ = Numbers(c.substr(c.find(' ') + 1));
        return false;
    }
    // The list's timing: segment length, measurement offset and duration (ms).
    for (auto [head, value] : {std::pair<const char*, double*>{"ZNTV:SENSe:LIST:SEGMent:DURation ", &listSegmentMs_},
                               {"ZNTV:SENSe:LIST:MOFFset ", &listOffsetMs_},
                               {"ZNTV:SENSe:LIST:MOFFSet ", &listOffsetMs_},
                               {"ZNTV:SENSe:LIST:MDURation ", &listWindowMs_}}) {
        if (StartsWith(c, head)) {
            *value = std::strtod(c.c_str() + std::string(head).size(), nullptr);
            return false;
        }
    }
    if (StartsWith(c, "ZNTV:SENSe:LIST:SEGMent:COUNt ") || StartsWith(c, "ZNTV:SENSe:LIST:SEGMent:COUNT ")) {
        listCount_ = std::atoi(c.c_str() + 30);
        return false;
    }
    // The uplink correction table as the tester was loaded with it.
    const size_t quote = c.find('\'');
    if (quote != std::string::npos && c.find("'UplinkLosses'") == quote) {
        if (c.find(":ADD:CORRection") != std::string::npos) {
            const std::vector<double> v = Numbers(c.substr(quote + 14));
            for (size_t i = 0; i + 1 < v.size(); i += 2)
                correction_[v[i] / 1e6] = v[i + 1];
        } else if (c.find(":STORe:CORRection") != std::string::npos || c.find(":DELete:CORRection") != std::string::npos) {
            correction_.clear();
        }
        return false;
    }
    // The generator towards the phone.
    if (StartsWith(c, "ZNTV:SOURce:POWer ") || StartsWith(c, "ZNTV:SOURce:FREQ:CENTer ") ||
        StartsWith(c, "ZNTV:SOURce:STATE ")) {
        const double value = std::strtod(c.c_str() + c.find(' ') + 1, nullptr);
        if (StartsWith(c, "ZNTV:SOURce:POWer "))
            dlDbm_ = value;
        else if (StartsWith(c, "ZNTV:SOURce:FREQ"))
            dlHz_ = value;
        else
            dlOn_ = c.find(" ON") != std::string::npos;
        bench_.ReportDownlink(dlHz_ / 1e6, dlDbm_, dlOn_);
        return false;
    }
    // The generator list, reported to the bench as it starts.
    if (StartsWith(c, "ZNTV:SOURce:LIST:SEGMent:")) {
        const std::string values = c.substr(c.find(' ') == std::string::npos ? c.size() : c.find(' ') + 1);
        if (StartsWith(c, "ZNTV:SOURce:LIST:SEGMent:COUNt "))
            sourceCount_ = std::atoi(values.c_str());
        else if (StartsWith(c, "ZNTV:SOURce:LIST:SEGMent:FREQuency "))
            sourceHz_ = Numbers(values);
        else if (StartsWith(c, "ZNTV:SOURce:LIST:SEGMent:POWer "))
            sourceDbm_ = Numbers(values);
        else if (StartsWith(c, "ZNTV:SOURce:LIST:SEGMent:STATe "))
            sourceOn_ = States(values);
        else if (StartsWith(c, "ZNTV:SOURce:LIST:SEGMent:DURation "))
            sourceMs_ = Numbers(values);
        return false;
    }
    if (c == "ZNTV:SOURce:LIST:INITiate" || c == "ZNTV:INIT:SOURce:LIST") {
        StartSourceList();
        return false;
    }
    // Measurements.
    if (c == "ZNTV:SENSe:POWer:INITiate" || c == "ZNTV:INIT:SENSe:POWer") {
        single_ = Measure(bench_.PhoneState(), centerHz_, reference_);
        return true;
    }
    if (c == "ZNTV:FETCh:SENSe:POWer?") {
        reply = Pairs({single_});
        return true;
    }
    // The list runs from its start until it is seen complete (a status poll
    // answering "1" or the fetch): the phone's sweep usually starts after
    // the tester's list, so the readings are taken then.
    if (c == "ZNTV:POWer:LIST:INITiate" || c == "ZNTV:INIT:POWer:LIST") {
        listRunning_ = true;
        listResults_.clear();
        busyLeft_ = busyPolls_;
        return true;
    }
    if (StartsWith(c, "ZNTV:SENSe:") && c.size() > 13 && c.compare(c.size() - 13, 13, ":LIST:STATus?") == 0) {
        reply = busyLeft_ > 0 ? "0" : "1";
        if (busyLeft_ > 0)
            --busyLeft_;
        else
            CompleteList();
        return true;
    }
    if (c == "ZNTV:FETCh:SENSe:POWer:LIST?" || c == "ZNTV:FETCH:SENSe:POWer:LIST?") {
        CompleteList();
        reply = Pairs(listResults_);
        return true;
    }
    if (c == "ZNTV:APVT:MEAS:INIT") {
        const std::pair<int, double> r = Measure(bench_.PhoneState(), centerHz_, reference_);
        apvt_.assign(3, r);
        return true;
    }
    if (c == "ZNTV:APVT:MEAS:STAT?" || c == "ZNTV:APVT:SNGL:MEAS:AMP?") {
        std::string out;
        for (const auto& [status, value] : apvt_)
            out += (out.empty() ? "" : ",") + (c == "ZNTV:APVT:MEAS:STAT?" ? std::to_string(status) : Text(value));
        reply = out;
        return true;
    }
    return false;
}

} // namespace rfbench
