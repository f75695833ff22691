#pragma once
// The simulated RF bench between the emulated phone and the emulated radio
// tester: per RF mode and path the phone's Tx power as a function of its
// gain index, PA state and bias, its Rx AGC reading as a function of the
// input level, the station's path losses between the two, and optional
// seeded noise on what the tester measures. The phone emulator reports its
// FTM radio state into it (and, for a sweep, the states it steps through);
// the instrument emulator measures from it. Both share one object in a test
// process, or a state file named on both command lines: every report
// writes the file and every reading takes it in again.
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace rfbench {

// What the phone transmits with: RF mode, path, channel and the Tx gain.
struct TxState {
    int32_t rfMode = 0;
    int32_t path = 0;
    uint32_t channel = 0;
    int32_t gainIndex = 0;
    int32_t paState = 0;
    int32_t bias = 0;
    bool txOn = false;
    bool operator==(const TxState&) const = default;
};

// Tx power in dBm: dbmAtGainZero + dbPerGainIndex x gain index + the PA
// state's offset + dbPerBiasUnit x (bias - biasReference), at most maxDbm.
// The phone's feedback receiver sees that power fbrxCouplingDb lower (a
// negative coupling) or higher.
struct TxModel {
    double dbmAtGainZero = -40.0;
    double dbPerGainIndex = 0.5;
    std::map<int32_t, double> paStateOffsetDb;
    double dbPerBiasUnit = 0.0;
    int32_t biasReference = 0;
    double maxDbm = 28.0;
    double fbrxCouplingDb = 0.0;
    // Per channel: how much more the FBRx coupling is there (dB; channels
    // not listed 0).
    std::map<uint32_t, double> fbrxCouplingByChannelDb;
    // A PA characterized per RGI: for a PA state in this table the power is
    // the table's value at the gain index (linear between its RGIs, the end
    // value outside them) + phoneOffsetDb + slopeDepartureDbPerRgi x (gain
    // index - slopeReferenceRgi) + the bias term above, at most maxDbm.
    std::map<int32_t, std::map<int32_t, double>> characterizedDbm;
    double phoneOffsetDb = 0.0;
    double slopeDepartureDbPerRgi = 0.0;
    int32_t slopeReferenceRgi = 0;
};

// The phone's power detector (HDET) reading at its output amplitude
// x = 10^(P / 20), P the Tx power in dBm: c0 + c1 x + c2 x^2 up to
// kneeAmplitude, on that curve's tangent above it, held within
// [floorReading, saturatedReading] (floor, second-order, first-order and
// saturated regions). The default model reads 0.
struct HdetModel {
    double c0 = 0.0;
    double c1 = 0.0;
    double c2 = 0.0;
    double kneeAmplitude = 0.0;
    double floorReading = 0.0;
    double saturatedReading = 0.0;
    // The reading of a power, rounded down to a count.
    uint16_t Reading(double dbm) const;
};

// Rx AGC: agcAtReference + agcPerDb x (input - referenceDbm), held inside
// [agcMin, agcMax].
struct RxModel {
    double referenceDbm = -60.0;
    int32_t agcAtReference = 0;
    double agcPerDb = 10.0;
    int32_t agcMin = -512;
    int32_t agcMax = 511;
};

// One step of the generator's list: frequency, level and state for ms
// milliseconds.
struct DownlinkStep {
    double mhz = 0.0;
    double dbm = -200.0;
    bool on = false;
    double ms = 0.0;
};

// A loss table: frequency in MHz to loss in dB.
using LossTable = std::map<double, double>;

// The loss at a frequency: linear between the table's points, the nearest
// end point outside them, 0 for an empty table.
double Interpolate(const LossTable& table, double mhz);

class RfBench {
public:
    RfBench() = default;
    // Shares its state through the file (created on the first report).
    explicit RfBench(std::string stateFile);

    // The model.
    void SetTxModel(int32_t rfMode, int32_t path, const TxModel& model);
    void SetRxModel(int32_t rfMode, int32_t path, const RxModel& model);
    void SetHdetModel(int32_t rfMode, int32_t path, const HdetModel& model);
    void SetUplinkLoss(const LossTable& table);
    void SetDownlinkLoss(const LossTable& table);
    // Gaussian noise of that deviation on tester readings; 0 switches it off.
    void SetNoise(double sigmaDb, uint32_t seed);
    // The phone's thermistor reading (ADC counts), drifting by that many
    // counts after each reading.
    void SetThermistorAdc(uint16_t adc, int32_t driftPerReading = 0);

    // What the phone reports.
    void ReportRfMode(int32_t rfMode);
    void ReportPath(int32_t path);
    void ReportChannel(uint32_t channel);
    void ReportTx(bool on);
    void ReportGainIndex(int32_t gainIndex);
    void ReportPaState(int32_t paState);
    void ReportBias(int32_t bias);
    // The states a sweep steps through, one per segment.
    void ReportSweep(const std::vector<TxState>& states);
    // The same with each state's duration in microseconds: a tester that
    // triggers on the phone's Tx reads the state at a time after the start
    // of the first state with Tx on (SweepStateAt).
    void ReportSweep(const std::vector<TxState>& states, const std::vector<uint32_t>& durationsUs);
    TxState PhoneState();
    std::vector<TxState> SweepStates();
    // Whether the last sweep came with durations.
    bool SweepTimed();
    // The sweep state at ms milliseconds after the trigger; Tx off before
    // the trigger, after the sweep's end and without a timed sweep.
    TxState SweepStateAt(double ms);
    // When sweep state index starts, in ms after the trigger (negative
    // before it); nothing without a timed sweep, a trigger or that state.
    std::optional<double> SweepStateStartMs(size_t index);

    // What the generator sends to the phone.
    void ReportDownlink(double mhz, double dbm, bool on);
    // The generator's list as it starts: it steps through these from the
    // trigger (the sweep's first state with Tx on, as the tester's power
    // list); before and after the list the generator holds ReportDownlink's
    // level. An empty list: no list.
    void ReportDownlinkList(const std::vector<DownlinkStep>& steps);

    // Readings.
    double PhoneTxDbm(const TxState& state);
    // The HDET reading of the state's power (0 with Tx off or no model).
    uint16_t PhoneHdet(const TxState& state);
    // The Tx model's FBRx coupling of the state's RF mode, path and channel.
    double FbrxCouplingDb(const TxState& state);
    uint16_t ThermistorAdc();  // takes one reading
    double UplinkLossDb(double mhz);
    double DownlinkLossDb(double mhz);
    // The power at the tester's input at that frequency (phone power less
    // the uplink loss, plus noise); -200 dBm while the phone's Tx is off.
    double TesterInputDbm(const TxState& state, double mhz);
    // The phone's Rx AGC reading for the generator level at its antenna.
    int32_t RxAgc();
    // The same with the level the generator's list sends ms after the
    // trigger.
    int32_t RxAgcAt(double ms);

    // The whole state as text lines, and back.
    std::string Serialize();
    void Deserialize(const std::string& text);

private:
    void Changed();  // writes the state file
    void Refresh();  // reads the state file
    std::string SerializeLocked() const;
    int32_t RxAgcFor(double mhz, double dbm, bool on);

    std::recursive_mutex lock_;
    std::string file_;
    std::map<std::pair<int32_t, int32_t>, TxModel> tx_;
    std::map<std::pair<int32_t, int32_t>, RxModel> rx_;
    std::map<std::pair<int32_t, int32_t>, HdetModel> hdet_;
    LossTable uplink_;
    LossTable downlink_;
    uint16_t thermistorAdc_ = 2000;
    int32_t thermistorDrift_ = 0;
    double noiseDb_ = 0.0;
    uint32_t seed_ = 0;
    std::mt19937 random_;
    TxState phone_;
    std::vector<TxState> sweep_;
    std::vector<uint32_t> sweepUs_;  // empty, or one duration per sweep state
    double dlMHz_ = 0.0;
    double dlDbm_ = -200.0;
    bool dlOn_ = false;
    std::vector<DownlinkStep> dlList_;
};

} // namespace rfbench
