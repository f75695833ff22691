#include "rfbench/RfBench.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iomanip>
#include <sstream>
#include <unistd.h>

namespace rfbench {

double Interpolate(const LossTable& table, double mhz)
{
    if (table.empty())
        return 0.0;
    auto above = table.lower_bound(mhz);
    if (above == table.begin())
        return above->second;
    if (above == table.end())
        return std::prev(above)->second;
    auto below = std::prev(above);
    const double t = (mhz - below->first) / (above->first - below->first);
    return below->second + t * (above->second - below->second);
}

RfBench::RfBench(std::string stateFile) : file_(std::move(stateFile)) {}

void RfBench::SetTxModel(int32_t rfMode, int32_t path, const TxModel& model)
{
    std::lock_guard<std::recursive_mutex> g(lock_);
    Refresh();
    tx_[{rfMode, path}] = model;
    Changed();
}

uint16_t HdetModel::Reading(double dbm) const
{
    const double x = std::pow(10.0, dbm / 20.0);
    double y = 0.0;
    if (x <= kneeAmplitude) {
        y = c0 + c1 * x + c2 * x * x;
    } else {
        const double atKnee = c0 + c1 * kneeAmplitude + c2 * kneeAmplitude * kneeAmplitude;
        y = atKnee + (c1 + 2.0 * c2 * kneeAmplitude) * (x - kneeAmplitude);
    }
    y = std::clamp(y, floorReading, std::max(floorReading, saturatedReading));
    return static_cast<uint16_t>(std::clamp(std::floor(y), 0.0, 65535.0));
}

void RfBench::SetHdetModel(int32_t rfMode, int32_t path, const HdetModel& model)
{
    std::lock_guard<std::recursive_mutex> g(lock_);
    Refresh();
    hdet_[{rfMode, path}] = model;
    Changed();
}

uint16_t RfBench::PhoneHdet(const TxState& state)
{
    std::lock_guard<std::recursive_mutex> g(lock_);
    Refresh();
    if (!state.txOn)
        return 0;
    auto found = hdet_.find({state.rfMode, state.path});
    if (found == hdet_.end())
        return 0;
    return found->second.Reading(PhoneTxDbm(state));
}

void RfBench::SetRxModel(int32_t rfMode, int32_t path, const RxModel& model)
{
    std::lock_guard<std::recursive_mutex> g(lock_);
    Refresh();
    rx_[{rfMode, path}] = model;
    Changed();
}

void RfBench::SetUplinkLoss(const LossTable& table)
{
    std::lock_guard<std::recursive_mutex> g(lock_);
    Refresh();
    uplink_ = table;
    Changed();
}

void RfBench::SetDownlinkLoss(const LossTable& table)
{
    std::lock_guard<std::recursive_mutex> g(lock_);
    Refresh();
    downlink_ = table;
    Changed();
}

void RfBench::SetNoise(double sigmaDb, uint32_t seed)
{
    std::lock_guard<std::recursive_mutex> g(lock_);
    Refresh();
    noiseDb_ = sigmaDb;
    seed_ = seed;
    random_.seed(seed);
    Changed();
}

void RfBench::SetThermistorAdc(uint16_t adc, int32_t driftPerReading)
{
    std::lock_guard<std::recursive_mutex> g(lock_);
    Refresh();
    thermistorAdc_ = adc;
    thermistorDrift_ = driftPerReading;
    Changed();
}

#define RFBENCH_REPORT(body)                                                                                           \
    std::lock_guard<std::recursive_mutex> g(lock_);                                                                   \
    Refresh();                                                                                                         \
    body;                                                                                                              \
    Changed()

void RfBench::ReportRfMode(int32_t rfMode) { RFBENCH_REPORT(phone_.rfMode = rfMode); }
void RfBench::ReportPath(int32_t path) { RFBENCH_REPORT(phone_.path = path); }
void RfBench::ReportChannel(uint32_t channel) { RFBENCH_REPORT(phone_.channel = channel); }
void RfBench::ReportTx(bool on) { RFBENCH_REPORT(phone_.txOn = on); }
void RfBench::ReportGainIndex(int32_t gainIndex) { RFBENCH_REPORT(phone_.gainIndex = gainIndex); }
void RfBench::ReportPaState(int32_t paState) { RFBENCH_REPORT(phone_.paState = paState); }
void RfBench::ReportBias(int32_t bias) { RFBENCH_REPORT(phone_.bias = bias); }
void RfBench::ReportSweep(const std::vector<TxState>& states) { RFBENCH_REPORT(sweep_ = states; sweepUs_.clear()); }
void RfBench::ReportSweep(const std::vector<TxState>& states, const std::vector<uint32_t>& durationsUs)
{
    RFBENCH_REPORT(sweep_ = states; sweepUs_ = durationsUs; sweepUs_.resize(sweep_.size(), 0));
}

void RfBench::ReportDownlink(double mhz, double dbm, bool on)
{
    RFBENCH_REPORT(dlMHz_ = mhz; dlDbm_ = dbm; dlOn_ = on);
}

void RfBench::ReportDownlinkList(const std::vector<DownlinkStep>& steps) { RFBENCH_REPORT(dlList_ = steps); }

#undef RFBENCH_REPORT

TxState RfBench::PhoneState()
{
    std::lock_guard<std::recursive_mutex> g(lock_);
    Refresh();
    return phone_;
}

std::vector<TxState> RfBench::SweepStates()
{
    std::lock_guard<std::recursive_mutex> g(lock_);
    Refresh();
    return sweep_;
}

bool RfBench::SweepTimed()
{
    std::lock_guard<std::recursive_mutex> g(lock_);
    Refresh();
    return !sweepUs_.empty();
}

TxState RfBench::SweepStateAt(double ms)
{
    std::lock_guard<std::recursive_mutex> g(lock_);
    Refresh();
    TxState off = sweep_.empty() ? phone_ : sweep_.front();
    off.txOn = false;
    if (sweepUs_.empty() || ms < 0.0)
        return off;
    size_t k = 0;
    while (k < sweep_.size() && !sweep_[k].txOn)
        ++k;
    double start = 0.0;  // microseconds after the trigger
    for (; k < sweep_.size(); ++k) {
        const double end = start + sweepUs_[k];
        if (ms * 1000.0 < end)
            return sweep_[k];
        start = end;
    }
    return off;
}

double RfBench::PhoneTxDbm(const TxState& state)
{
    std::lock_guard<std::recursive_mutex> g(lock_);
    Refresh();
    if (!state.txOn)
        return -200.0;
    auto found = tx_.find({state.rfMode, state.path});
    const TxModel model = found != tx_.end() ? found->second : TxModel{};
    const auto characterized = model.characterizedDbm.find(state.paState);
    if (characterized != model.characterizedDbm.end() && !characterized->second.empty()) {
        const std::map<int32_t, double>& table = characterized->second;
        double value = 0.0;
        auto above = table.lower_bound(state.gainIndex);
        if (above == table.end()) {
            value = std::prev(above)->second;
        } else if (above->first == state.gainIndex || above == table.begin()) {
            value = above->second;
        } else {
            const auto below = std::prev(above);
            value = below->second + (above->second - below->second) * (state.gainIndex - below->first) /
                                        double(above->first - below->first);
        }
        return std::min(value + model.phoneOffsetDb +
                            model.slopeDepartureDbPerRgi * (state.gainIndex - model.slopeReferenceRgi) +
                            model.dbPerBiasUnit * (state.bias - model.biasReference),
                        model.maxDbm);
    }
    auto pa = model.paStateOffsetDb.find(state.paState);
    const double power = model.dbmAtGainZero + model.dbPerGainIndex * state.gainIndex +
                         (pa != model.paStateOffsetDb.end() ? pa->second : 0.0) +
                         model.dbPerBiasUnit * (state.bias - model.biasReference);
    return std::min(power, model.maxDbm);
}

double RfBench::FbrxCouplingDb(const TxState& state)
{
    std::lock_guard<std::recursive_mutex> g(lock_);
    Refresh();
    auto found = tx_.find({state.rfMode, state.path});
    if (found == tx_.end())
        return 0.0;
    const auto channel = found->second.fbrxCouplingByChannelDb.find(state.channel);
    return found->second.fbrxCouplingDb +
           (channel != found->second.fbrxCouplingByChannelDb.end() ? channel->second : 0.0);
}

uint16_t RfBench::ThermistorAdc()
{
    std::lock_guard<std::recursive_mutex> g(lock_);
    Refresh();
    const uint16_t reading = thermistorAdc_;
    if (thermistorDrift_ != 0) {
        thermistorAdc_ = static_cast<uint16_t>(std::clamp<int32_t>(reading + thermistorDrift_, 0, 0xFFFF));
        Changed();
    }
    return reading;
}

double RfBench::UplinkLossDb(double mhz)
{
    std::lock_guard<std::recursive_mutex> g(lock_);
    Refresh();
    return Interpolate(uplink_, mhz);
}

double RfBench::DownlinkLossDb(double mhz)
{
    std::lock_guard<std::recursive_mutex> g(lock_);
    Refresh();
    return Interpolate(downlink_, mhz);
}

double RfBench::TesterInputDbm(const TxState& state, double mhz)
{
    std::lock_guard<std::recursive_mutex> g(lock_);
    const double power = PhoneTxDbm(state);
    if (power <= -200.0)
        return power;
    double noise = 0.0;
    if (noiseDb_ > 0.0)
        noise = std::normal_distribution<double>(0.0, noiseDb_)(random_);
    return power - Interpolate(uplink_, mhz) + noise;
}

int32_t RfBench::RxAgc()
{
    std::lock_guard<std::recursive_mutex> g(lock_);
    Refresh();
    return RxAgcFor(dlMHz_, dlDbm_, dlOn_);
}

int32_t RfBench::RxAgcAt(double ms)
{
    std::lock_guard<std::recursive_mutex> g(lock_);
    Refresh();
    double start = 0.0;
    for (const DownlinkStep& step : dlList_) {
        if (ms >= start && ms < start + step.ms)
            return RxAgcFor(step.mhz, step.dbm, step.on);
        start += step.ms;
    }
    return RxAgcFor(dlMHz_, dlDbm_, dlOn_);
}

std::optional<double> RfBench::SweepStateStartMs(size_t index)
{
    std::lock_guard<std::recursive_mutex> g(lock_);
    Refresh();
    if (sweepUs_.empty() || index >= sweep_.size())
        return std::nullopt;
    size_t trigger = 0;
    while (trigger < sweep_.size() && !sweep_[trigger].txOn)
        ++trigger;
    if (trigger == sweep_.size())
        return std::nullopt;
    double us = 0.0;
    for (size_t k = std::min(index, trigger); k < std::max(index, trigger); ++k)
        us += sweepUs_[k];
    return (index < trigger ? -us : us) / 1000.0;
}

int32_t RfBench::RxAgcFor(double mhz, double dbm, bool on)
{
    auto found = rx_.find({phone_.rfMode, phone_.path});
    const RxModel model = found != rx_.end() ? found->second : RxModel{};
    const double input = on ? dbm - Interpolate(downlink_, mhz) : -200.0;
    const double agc = model.agcAtReference + model.agcPerDb * (input - model.referenceDbm);
    return static_cast<int32_t>(std::clamp<double>(agc, model.agcMin, model.agcMax));
}

// One item per line: "tx <mode> <path> <dbm0> <db/index> <db/bias> <biasref> <max> <fbrx> <pa:offset>...",
// "rx <mode> <path> <ref> <agc> <agc/db> <min> <max>", "ul <mhz> <db>", "dl <mhz> <db>",
// "therm <adc> <drift>", "noise <sigma> <seed>", "phone <state>", "sweep <state>", "downlink <mhz> <dbm> <on>".
std::string RfBench::SerializeLocked() const
{
    std::ostringstream o;
    o << std::setprecision(17);
    const auto state = [&o](const char* key, const TxState& s) {
        o << key << ' ' << s.rfMode << ' ' << s.path << ' ' << s.channel << ' ' << s.gainIndex << ' ' << s.paState
          << ' ' << s.bias << ' ' << (s.txOn ? 1 : 0) << '\n';
    };
    for (const auto& [key, m] : tx_) {
        o << "tx " << key.first << ' ' << key.second << ' ' << m.dbmAtGainZero << ' ' << m.dbPerGainIndex << ' '
          << m.dbPerBiasUnit << ' ' << m.biasReference << ' ' << m.maxDbm << ' ' << m.fbrxCouplingDb;
        for (const auto& [pa, offset] : m.paStateOffsetDb)
            o << ' ' << pa << ':' << offset;
        o << '\n';
        if (!m.characterizedDbm.empty() || m.phoneOffsetDb != 0.0 || m.slopeDepartureDbPerRgi != 0.0) {
            o << "txchar " << key.first << ' ' << key.second << ' ' << m.phoneOffsetDb << ' '
              << m.slopeDepartureDbPerRgi << ' ' << m.slopeReferenceRgi;
            for (const auto& [pa, table] : m.characterizedDbm)
                for (const auto& [rgi, dbm] : table)
                    o << ' ' << pa << ':' << rgi << ':' << dbm;
            o << '\n';
        }
    }
    for (const auto& [key, m] : hdet_)
        o << "hdet " << key.first << ' ' << key.second << ' ' << m.c0 << ' ' << m.c1 << ' ' << m.c2 << ' '
          << m.kneeAmplitude << ' ' << m.floorReading << ' ' << m.saturatedReading << '\n';
    for (const auto& [key, m] : rx_)
        o << "rx " << key.first << ' ' << key.second << ' ' << m.referenceDbm << ' ' << m.agcAtReference << ' '
          << m.agcPerDb << ' ' << m.agcMin << ' ' << m.agcMax << '\n';
    for (const auto& [f, l] : uplink_)
        o << "ul " << f << ' ' << l << '\n';
    for (const auto& [f, l] : downlink_)
        o << "dl " << f << ' ' << l << '\n';
    o << "therm " << thermistorAdc_ << ' ' << thermistorDrift_ << '\n';
    o << "noise " << noiseDb_ << ' ' << seed_ << '\n';
    state("phone", phone_);
    for (const TxState& s : sweep_)
        state("sweep", s);
    o << "downlink " << dlMHz_ << ' ' << dlDbm_ << ' ' << (dlOn_ ? 1 : 0) << '\n';
    for (const DownlinkStep& step : dlList_)
        o << "dlstep " << step.mhz << ' ' << step.dbm << ' ' << (step.on ? 1 : 0) << ' ' << step.ms << '\n';
    // A timed sweep: "sweeptime <us>...", one duration per sweep state.
    if (!sweepUs_.empty()) {
        o << "sweeptime";
        for (uint32_t us : sweepUs_)
            o << ' ' << us;
        o << '\n';
    }
    return o.str();
}

std::string RfBench::Serialize()
{
    std::lock_guard<std::recursive_mutex> g(lock_);
    Refresh();
    return SerializeLocked();
}

void RfBench::Deserialize(const std::string& text)
{
    std::lock_guard<std::recursive_mutex> g(lock_);
    tx_.clear();
    rx_.clear();
    hdet_.clear();
    uplink_.clear();
    downlink_.clear();
    sweep_.clear();
    sweepUs_.clear();
    dlList_.clear();
    std::istringstream in(text);
    std::string line;
    const auto readState = [](std::istringstream& s) {
        TxState t;
        int on = 0;
        s >> t.rfMode >> t.path >> t.channel >> t.gainIndex >> t.paState >> t.bias >> on;
        t.txOn = on != 0;
        return t;
    };
    while (std::getline(in, line)) {
        std::istringstream s(line);
        std::string key;
        s >> key;
        if (key == "tx") {
            int32_t mode = 0, path = 0;
            TxModel m;
            s >> mode >> path >> m.dbmAtGainZero >> m.dbPerGainIndex >> m.dbPerBiasUnit >> m.biasReference >> m.maxDbm >> m.fbrxCouplingDb;
            std::string pair;
            while (s >> pair) {
                const size_t colon = pair.find(':');
                if (colon != std::string::npos)
                    m.paStateOffsetDb[std::stoi(pair.substr(0, colon))] = std::stod(pair.substr(colon + 1));
            }
            tx_[{mode, path}] = m;
        } else if (key == "txchar") {
            int32_t mode = 0, path = 0;
            s >> mode >> path;
            TxModel& model = tx_[{mode, path}];
            s >> model.phoneOffsetDb >> model.slopeDepartureDbPerRgi >> model.slopeReferenceRgi;
            std::string item;
            while (s >> item) {
                const size_t a = item.find(':');
                const size_t b = item.find(':', a == std::string::npos ? a : a + 1);
                if (a != std::string::npos && b != std::string::npos)
                    model.characterizedDbm[std::stoi(item.substr(0, a))][std::stoi(item.substr(a + 1, b - a - 1))] =
                        std::stod(item.substr(b + 1));
            }
        } else if (key == "hdet") {
            int32_t mode = 0, path = 0;
            HdetModel m;
            s >> mode >> path >> m.c0 >> m.c1 >> m.c2 >> m.kneeAmplitude >> m.floorReading >> m.saturatedReading;
            hdet_[{mode, path}] = m;
        } else if (key == "rx") {
            int32_t mode = 0, path = 0;
            RxModel m;
            s >> mode >> path >> m.referenceDbm >> m.agcAtReference >> m.agcPerDb >> m.agcMin >> m.agcMax;
            rx_[{mode, path}] = m;
        } else if (key == "ul" || key == "dl") {
            double f = 0.0, l = 0.0;
            s >> f >> l;
            (key == "ul" ? uplink_ : downlink_)[f] = l;
        } else if (key == "therm") {
            s >> thermistorAdc_ >> thermistorDrift_;
        } else if (key == "noise") {
            uint32_t seed = 0;
            s >> noiseDb_ >> seed;
            if (seed != seed_) {
                seed_ = seed;
                random_.seed(seed);
            }
        } else if (key == "phone") {
            phone_ = readState(s);
        } else if (key == "sweep") {
            sweep_.push_back(readState(s));
        } else if (key == "downlink") {
            int on = 0;
            s >> dlMHz_ >> dlDbm_ >> on;
            dlOn_ = on != 0;
        } else if (key == "dlstep") {
            DownlinkStep step;
            int on = 0;
            s >> step.mhz >> step.dbm >> on >> step.ms;
            step.on = on != 0;
            dlList_.push_back(step);
        } else if (key == "sweeptime") {
            uint32_t us = 0;
            while (s >> us)
                sweepUs_.push_back(us);
        }
    }
    if (sweepUs_.size() != sweep_.size())
        sweepUs_.clear();
}

void RfBench::Changed()
{
    if (file_.empty())
        return;
    const std::string temp = file_ + "." + std::to_string(::getpid()) + ".tmp";
    {
        std::ofstream out(temp, std::ios::trunc);
        out << SerializeLocked();
    }
    std::rename(temp.c_str(), file_.c_str());
}

void RfBench::Refresh()
{
    if (file_.empty())
        return;
    std::ifstream in(file_);
    if (!in)
        return;
    std::stringstream text;
    text << in.rdbuf();
    Deserialize(text.str());
}

} // namespace rfbench
