// The Tx linearizer sweep log: one row per measured segment with the power
// step between neighbouring RGIs, the internal-calibration reference and
// FB-gain columns, thermistor rows, the RGI-versus-power export of max-bias
// and XPT sweep-1 sweeps, and the per-PA-state summary (power window and
// HDET spread).
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <iomanip>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "base/CDataSetCollection.h"
#include "base/IDataSet.h"
#include "logging/streams/CUIManagerV1_0.h"
#include "platform/PathMap.h"
#include "repository/IGlobalRepository.h"
#include "sweep/AptCharTables.h"
#include "sweep/Cstaticinfo.h"
#include "sweep/ESCHelperFunctions.h"
#include "sweep/ESCRecordSetters.h"
#include "sweep/Sweep.h"
#include "sweep/alg/CESCAlg.h"
#include "sweep/alg/EscSweepLogs.h"

namespace detail_CESCAlgLogLinearizer {

// One row-producing record as the per-PA summary sees it.
struct LinSweepPaEntry {
    uint8_t rgi = 0;
    int16_t power10 = 0;
    bool hdetValid = false;
    uint16_t hdet = 0;
    bool lpmHdetValid = false;
    uint16_t lpmHdet = 0;
};

// Maximum expected power, minimum start power, lowest end power (dBm).
struct LinSweepExpectedPowers {
    double maxExpected = 0.0;
    double minStart = 0.0;
    double lowestEnd = 0.0;
};

constexpr size_t kTxDevice = 22;
constexpr size_t kChannel = 34;
constexpr size_t PaState(unsigned r) { return 453 + 43 * r; }
constexpr size_t Rgi(unsigned r) { return 454 + 43 * r; }
constexpr size_t Bias(unsigned r) { return 455 + 43 * r; }
constexpr size_t Icq(unsigned r) { return 469 + 43 * r; }
constexpr size_t HdetValid(unsigned r) { return 794 + 19 * r; }
constexpr size_t LpmHdetValid(unsigned r) { return 795 + 19 * r; }
constexpr size_t StdUBias(unsigned r) { return 800 + 19 * r; }
constexpr size_t StdRxScale(unsigned r) { return 801 + 19 * r; }
constexpr size_t Hdet(unsigned r) { return 952 + 64 * r; }
constexpr size_t LpmHdet(unsigned r) { return 954 + 64 * r; }
constexpr size_t Therm(unsigned r) { return 956 + 64 * r; }
constexpr size_t kStdFbGainState = 1464, kStdFbGain = 1467, kStdCapture = 1481;
constexpr size_t kAltFbGainState = 1553, kAltFbGain = 1556, kAltUBias = 1558, kAltRxScale = 1559, kAltCapture = 1609;
constexpr size_t kRecordKind = 4276, kFbAgc = 4282, kReference = 4284, kRowGate = 7702;
constexpr size_t kTesterRef = 58142, kSegmentValid = 58144, kStepCode = 58148;
constexpr uint16_t kNoTesterMeasurement = 65535;
constexpr double kNoPrevious = -999.9;
constexpr double kNoLimit = 999.0;

bool IsAptNaming(uint16_t t) { return t == 1 || t == 102 || t == 7 || t == 108; }
bool IsIntCal(uint16_t t) { return t == 101 || t == 102 || t == 106 || t == 108; }
bool IsMaxBiasError(uint16_t t) { return t == 101 || t == 106; }
bool SkipsThermistor(uint16_t t) { return t == 7 || t == 108; }

// The Tx device index of a record, refused when the record names a device
// the per-device fields do not hold.
unsigned TxDevice(const ESCSweepRecord& rec)
{
    const unsigned r = rec.U8(kTxDevice);
    if (r > 7)
        throw CApplicationException("GENERAL_EXCEPTION",
                                    "ESC linearizer record names Tx device " + std::to_string(r) +
                                        "; devices 0 to 7 exist",
                                    "", -1, "");
    return r;
}

enum class RecordKind { Linearizer, FbGain, Thermistor, Skip };

RecordKind Classify(const ESCSweepRecord& rec, uint16_t sweepType)
{
    const uint16_t step = rec.U16(kStepCode);
    const bool excludedStep = step == 1 || step == 2 || step == 4 || step == 5 || (step >= 11 && step <= 14);
    if (rec.U8(kSegmentValid) == 1 && rec.U8(kRowGate) == 0 && !excludedStep)
        return rec.U8(kRecordKind) == 2 ? RecordKind::FbGain : RecordKind::Linearizer;
    if (step == 5 && !SkipsThermistor(sweepType))
        return RecordKind::Thermistor;
    return RecordKind::Skip;
}

RefPtr<IDataSet> LinkedRow(const int* runInfoId, const int* segLenId)
{
    RefPtr<IDataSet> row = RefPtr<IDataSet>::MakeNew();
    row->AddReferencedLogId(*runInfoId);
    row->AddReferencedLogId(*segLenId);
    return row;
}

std::string Fixed1(double v)
{
    std::ostringstream s;
    s << std::fixed << std::setprecision(1) << v;
    return s.str();
}

// Row keys in their plain or APT names.
struct LinKeys {
    ParamKey bias, icq, power, maxPower, minPower, hdet, lpmHdet, deltaPower, refError;
    explicit LinKeys(bool apt)
        : bias(apt ? "AptVcc" : "Vcc"), icq(apt ? "AptIcq" : "Icq"), power(apt ? "AptPower" : "Power"),
          maxPower(apt ? "APT Tx Lin Swp Max Power" : "Tx Lin Swp Max Power"),
          minPower(apt ? "APT Tx Lin Swp Min Power" : "Tx Lin Swp Min Power"), hdet(apt ? "AptHDET" : "HDET"),
          lpmHdet(apt ? "LPM AptHDET" : "LPM HDET"), deltaPower(apt ? "AptDeltaPwr" : "DeltaPwr"),
          refError(apt ? "APT Tx Lin Sweep Error" : "Tx Lin Sweep Error")
    {
    }
};

const ParamKey kChannelKey("Channel");
const ParamKey kPaStateKey("PA State");
const ParamKey kTxAgcKey("TxAGC");
const ParamKey kFbAgcKey("FB AGC");
const ParamKey kReferencePowerKey("Reference Power");
const ParamKey kWarningsKey("Warnings");

} // namespace detail_CESCAlgLogLinearizer

std::string& ESC_CurrentUutId()
{
    static std::string id;
    return id;
}

std::string& ESC_XptSwp1FilePath()
{
    static std::string path;
    return path;
}

std::string ESC_XptSwp1FilePathFor(const std::string& uutId)
{
    for (unsigned char c : uutId) {
        if (c < 0x20 || c == 0x7F || c == '\\' || c == '/')
            throw CApplicationException("GENERAL_EXCEPTION",
                                        "UUT id \"" + uutId +
                                            "\" cannot name the XPT sweep-1 file: it holds a path separator or a "
                                            "control character",
                                        "", -1, "");
    }
    if (uutId.find("..") != std::string::npos)
        throw CApplicationException("GENERAL_EXCEPTION",
                                    "UUT id \"" + uutId + "\" cannot name the XPT sweep-1 file: it holds \"..\"", "",
                                    -1, "");
    return platform::JoinWinPath("C:\\Zentrova\\KIVRA\\Temp", "XPTSwp1_" + uutId + ".xml");
}

void CESCAlg::Log_Lin_Sweep_Data(int* runInfoId, int* segLenId, CDataSetCollectionList& outList, sweep& swp,
                                 ESCSweepInfo& info, uint8_t limitCheck, bool* failed)
{
    using namespace detail_CESCAlgLogLinearizer;
    esc_log::Profile profile("Log_Lin_Sweep_Data");
    const uint16_t type = swp.sweepNumber;
    const ESCSweepLogSettings& cfg = info.Logs;

    // The UUT id names the characterization file later XPT steps read; it
    // is checked before it becomes part of a path.
    {
        IGlobalRepository* repo = GetGlobalRepository();
        std::string uut = repo ? repo->GetString("UUTID") : std::string();
        const std::string path = ESC_XptSwp1FilePathFor(uut);
        ESC_CurrentUutId() = uut;
        ESC_XptSwp1FilePath() = path;
    }

    auto makeTable = [](const std::string& title) {
        RefPtr<CDataSetCollection> t = RefPtr<CDataSetCollection>::MakeNew();
        t->SetName(title);
        return t;
    };
    RefPtr<CDataSetCollection> rows = makeTable("MEASUREMENTS: Tx Linearizer Sweep");
    RefPtr<CDataSetCollection> maxTable = makeTable("MEASUREMENTS: Tx Linearizer Sweep Max");
    RefPtr<CDataSetCollection> minTable = makeTable("MEASUREMENTS: Tx Linearizer Sweep Min");
    RefPtr<CDataSetCollection> warnTable = makeTable("WARNINGS: Tx Linearizer Sweep");
    RefPtr<CDataSetCollection> hdetTable = makeTable("MEASUREMENTS: HDET Tx Linearlizer Sweep");
    RefPtr<CDataSetCollection> thermTable = makeTable("MEASUREMENTS: Therm ADC Meas");

    RefPtr<IDataSet> runInfo;
    Get_First_DS_And_Log_IDs(outList, runInfo);
    Cstaticinfo staticInfo;
    runInfo->GetParameter(ParamKey("Switchpoint Data"), staticInfo);

    const bool apt = IsAptNaming(type);
    LinKeys keys(apt);
    if (apt) {
        rows->SetName("MEASUREMENTS: APT Tx Linearizer Sweep");
        maxTable->SetName("MEASUREMENTS: APT Tx Linearizer Sweep Max");
        minTable->SetName("MEASUREMENTS: APT Tx Linearizer Sweep Min");
        warnTable->SetName("WARNINGS: APT Tx Linearizer Sweep");
        hdetTable->SetName("MEASUREMENTS: HDET APT Tx Linearlizer Sweep");
    }

    const bool fbGainMode = cfg.FBGainMode == 2;
    const bool intCal = IsIntCal(type);
    const bool refPresent = cfg.RefMeasPresent == 1;
    const std::string typeName = ESC_SweepTypeName(type);
    if (fbGainMode) {
        WriteDebug("Logging Internal Cal FB Gain Linearizer Measurements");
        WriteDebug("Fb Gain Linearizer Results:");
    } else {
        WriteDebug("Logging Tx Linearizer Measurements");
        WriteDebug("Tx Linearizer Results:");
    }
    {
        std::ostringstream h;
        h << std::left << "Sweep Type: " << typeName << "\n";
        auto col = [&h](const char* title, int width) { h << std::setw(width) << title; };
        if (!fbGainMode) {
            col("PA State", 10), col("RGI", 5), col("Vcc", 6), col("Icq", 5);
            if (intCal)
                col("FB AGC", 8);
            col("Power(dBm)", 12), col("HDET", 7), col("LPM HDET", 10);
            if (intCal && refPresent)
                col("Ref Power(dBm)", 17), col("Error", 12);
        } else {
            col("PA State", 10), col("Channel", 11), col("RGI", 5), col("FB Gain State", 16), col("RxScale", 10);
            col("uBias", 8), col("FB Gain", 11), col("Power(dBm)", 12), col("Max Mag LSE", 15);
            if (refPresent)
                col("Box Power(dBm)", 15), col("Error (dB)", 12), col("Tx Int Cal Delta Power", 25),
                    col("Box Delta Power", 15);
        }
        WriteDebug(h.str());
    }

    // Per-call state.
    uint8_t prevPa = 255;
    uint8_t prevRgi = 0;
    int16_t prevPower10 = 0;
    bool segmentStart = true;
    size_t segmentCounter = 0;
    double prevInternal = kNoPrevious, prevBox = kNoPrevious;
    size_t limitCursor = 0;
    double currentLimit = cfg.ErrorLimits.empty() ? cfg.DefaultErrorLimit : cfg.ErrorLimits.front();
    std::map<uint8_t, std::vector<LinSweepPaEntry>> paEntries;
    AptCharData charData;
    const bool exportChar = type == 0 || (type == 2 && cfg.XptSwp1Export != 0);
    const std::vector<double>& maxExpectedList = info.groups.LinSweep.MaxExpectedPowerList;
    bool firstRecord = true;

    for (const ESCSweepRecord& rec : swp.records) {
        const RecordKind kind = Classify(rec, type);
        if (kind == RecordKind::Skip)
            continue;
        const unsigned r = TxDevice(rec);
        const int32_t channel = static_cast<int32_t>(rec.U32(kChannel));

        if (kind == RecordKind::Thermistor) {
            RefPtr<IDataSet> row = LinkedRow(runInfoId, segLenId);
            row->SetParameter(kChannelKey, channel);
            row->SetResult(ParamKey("Therm Read"), rec.U16(Therm(r)));
            thermTable->Add(row);
            continue;
        }

        const uint8_t pa = rec.U8(PaState(r));
        const uint8_t rgi = rec.U8(Rgi(r));
        const uint32_t bias = rec.U32(Bias(r));
        const uint32_t icq = rec.U32(Icq(r));
        const int16_t power10 = ESC_GetMeasuredTxPowerDb10(rec);
        const double power = power10 / 10.0;
        const double exactPower = ESC_GetMeasuredTxPowerRaw(rec) / 10.0;
        const int16_t ref10 = rec.Get<int16_t>(kReference);
        const bool testerMeasured = rec.U16(kTesterRef) != kNoTesterMeasurement;

        if (kind == RecordKind::FbGain) {
            const double box = ref10 / 10.0;
            const double err = power - box;
            paEntries[pa].push_back(LinSweepPaEntry{rgi, power10, false, 0, false, 0});
            if (pa != prevPa)
                prevInternal = prevBox = kNoPrevious;

            const auto& T = cfg.ErrorLimitThresholds;
            const auto& L = cfg.ErrorLimits;
            if (!T.empty()) {
                auto lim = [&L](size_t i) { return esc_log::At(L, i, "error limits"); };
                if (power > T.front()) {
                    currentLimit = lim(0);
                } else if (power <= T.back()) {
                    currentLimit = lim(T.size() - 1);
                } else if (limitCursor + 1 >= T.size()) {
                    currentLimit = lim(T.size() - 1);
                } else if (power > T[limitCursor]) {
                    currentLimit = lim(limitCursor + 1);
                    ++limitCursor;
                } else if (power <= T[limitCursor + 1]) {
                    currentLimit = lim(limitCursor + 1);
                    ++limitCursor;
                } else {
                    currentLimit = lim(limitCursor);
                }
            }

            const bool alt = info.FBGainAltResults != 0;
            const uint8_t fbState = rec.U8(alt ? kAltFbGainState : kStdFbGainState);
            const uint16_t rxScale = rec.U16(alt ? kAltRxScale : StdRxScale(r));
            const uint8_t uBias = rec.U8(alt ? kAltUBias : StdUBias(r));
            const int16_t fbGain = rec.Get<int16_t>(alt ? kAltFbGain : kStdFbGain);
            ESCWordPair lse;
            ESC_UnpackWordPair(rec.U32(alt ? kAltCapture : kStdCapture), lse);
            const uint16_t maxMagLse =
                static_cast<uint16_t>(std::max(std::abs(int32_t(lse.High)), std::abs(int32_t(lse.Low))));
            const bool havePrevious = prevInternal != kNoPrevious && prevBox != kNoPrevious;

            std::ostringstream t;
            t << std::left << std::setw(12) << int(pa) << std::setw(10) << channel << std::setw(6) << int(rgi)
              << std::setw(6) << bias << std::setw(15) << int(fbState) << std::setw(11) << rxScale << std::setw(7)
              << int(uBias) << std::setw(12) << fbGain << std::setw(12) << power << std::setw(15) << maxMagLse;
            if (refPresent) {
                t << std::setw(15) << box << std::setw(15) << err;
                if (havePrevious)
                    t << std::setw(22) << power - prevInternal << std::setw(21) << box - prevBox;
                else
                    t << std::setw(22) << 0 << std::setw(21) << 0;
            }
            WriteDebug(t.str());

            RefPtr<IDataSet> row = LinkedRow(runInfoId, segLenId);
            row->SetParameter(kChannelKey, channel);
            row->SetParameter(kPaStateKey, int32_t(pa));
            row->SetParameter(kTxAgcKey, int32_t(rgi));
            row->SetParameter(keys.bias, static_cast<int32_t>(bias));
            row->SetParameter(ParamKey("FB State"), int32_t(fbState));
            row->SetParameter(ParamKey("Rx Scale"), int32_t(rxScale));
            row->SetParameter(ParamKey("uBias"), int32_t(uBias));
            row->SetResult(ParamKey("FBGain"), fbGain);
            row->SetResult(keys.power, exactPower);
            row->SetResult(kReferencePowerKey, box);
            row->SetResult(ParamKey("Max Mag LSE "), maxMagLse);
            if (refPresent) {
                ParamKey errKey(IsMaxBiasError(type) ? "Max Bias Lin Swp Error" : "APT Lin Swp Error");
                if (currentLimit != kNoLimit) {
                    row->SetResultWithBothLimits(errKey, err, -currentLimit, currentLimit, IDataSet::kKeepResultCode);
                    if (std::fabs(err) > currentLimit) {
                        m_message.str("");
                        m_message << "ESC" << ": " << typeName
                                  << (IsMaxBiasError(type) ? " : Tx Linearizer" : " : APT Linearizer") << "\n"
                                  << "Failed Delta Power Limit: " << "\n"
                                  << " Error of: " << err << " is greater than limit: " << currentLimit << " for "
                                  << "Channel: " << channel << ", PA State: " << int(pa) << ", TxAGC: " << int(rgi)
                                  << "\n";
                        WriteError(m_message.str());
                        *failed = true;
                    }
                } else {
                    row->SetResult(errKey, err);
                }
                row->SetResult(ParamKey("Tx Int Cal Calculated Power Delta"),
                               havePrevious ? static_cast<int32_t>(power - prevInternal) : 0);
                row->SetResult(ParamKey("Box Measured Power Delta"),
                               havePrevious ? static_cast<int32_t>(box - prevBox) : 0);
                prevInternal = power;
                prevBox = box;
            }
            rows->Add(row);
            prevPa = pa;
            firstRecord = false;
            continue;
        }

        // Linearizer record.
        const bool hdetValid = rec.U8(HdetValid(r)) != 0;
        const bool lpmValid = rec.U8(LpmHdetValid(r)) != 0;
        const uint16_t hdet = rec.U16(Hdet(r));
        const uint16_t lpmHdet = rec.U16(LpmHdet(r));

        if (exportChar) {
            AptCharRfModeKey modeKey;
            modeKey.rfMode = info.groups.Common.RfMode;
            modeKey.device = static_cast<int32_t>(r);
            modeKey.instance = info.Instance;
            AptCharTemperatureKey tempKey;
            tempKey.temperature = 22.0;
            tempKey.roomTemperature = 1;
            AptCharChannelKey chanKey;
            chanKey.channel = channel;
            chanKey.paState = pa;
            chanKey.isRefChan = 1;
            chanKey.xptMode = -1;
            charData[ESC_CurrentUutId()][modeKey][tempKey][chanKey].push_back(
                AptCharDataRow{rgi, static_cast<int32_t>(bias), static_cast<double>(icq), power, -999.0});
        }
        paEntries[pa].push_back(LinSweepPaEntry{rgi, power10, hdetValid, hdet, lpmValid, lpmHdet});

        if (!firstRecord && (pa != prevPa || rgi > prevRgi))
            segmentStart = true;
        prevPa = pa;
        firstRecord = false;

        const uint16_t fbAgc = rec.U16(kFbAgc);
        {
            std::ostringstream t;
            t << std::left << std::setw(10) << int(pa) << std::setw(5) << int(rgi) << std::setw(6) << bias
              << std::setw(5) << icq;
            if (intCal)
                t << std::setw(8) << static_cast<int16_t>(fbAgc);
            t << std::setw(12) << power;
            if (hdetValid)
                t << std::setw(7) << hdet;
            else
                t << std::setw(7) << "-";
            if (lpmValid)
                t << std::setw(10) << lpmHdet;
            else
                t << std::setw(10) << "-";
            if (intCal && refPresent) {
                if (!testerMeasured)
                    t << std::setw(17) << "-" << std::setw(12) << "-";
                else
                    t << std::setw(17) << ref10 / 10.0 << std::setw(12) << (power10 - ref10) / 10.0;
            }
            WriteDebug(t.str());
        }

        RefPtr<IDataSet> row = LinkedRow(runInfoId, segLenId);
        row->SetParameter(kChannelKey, channel);
        row->SetParameter(kPaStateKey, int32_t(pa));
        row->SetParameter(kTxAgcKey, int32_t(rgi));
        row->SetParameter(keys.bias, static_cast<int32_t>(bias));
        row->SetParameter(keys.icq, static_cast<int32_t>(icq));
        if (intCal) {
            if (fbAgc == 255)
                row->SetResult(kFbAgcKey, std::string("-"));
            else
                row->SetResult(kFbAgcKey, static_cast<int16_t>(fbAgc));
            if (refPresent) {
                if (ref10 <= -998)
                    row->SetResult(kReferencePowerKey, std::string("-"));
                else
                    row->SetResult(kReferencePowerKey, ref10 / 10.0);
            }
        }
        row->SetResult(keys.power, power);
        if (hdetValid)
            row->SetResult(keys.hdet, hdet);
        else
            row->SetResult(keys.hdet, std::string("-"));
        if (lpmValid)
            row->SetResult(keys.lpmHdet, lpmHdet);
        else
            row->SetResult(keys.lpmHdet, std::string("-"));

        const bool rowStartsSegment = segmentStart;
        double step = 0.0;
        if (!testerMeasured) {
            row->SetResultWithBothLimits(keys.deltaPower, std::string("-"), std::string("-"), std::string("-"),
                                         IDataSet::kKeepResultCode);
        } else if (segmentStart) {
            row->SetResultWithBothLimits(keys.deltaPower, 0.0, 0.0, 0.0, IDataSet::kKeepResultCode);
            if (segmentCounter < maxExpectedList.size()) {
                const double maxExpected = maxExpectedList[segmentCounter];
                if (maxExpected - exactPower > 10.0) {
                    const std::string text = "Check <Max_Expected_Pwr> setting. At the segment (PA State: " +
                                             std::to_string(pa) + ", RGI: " + std::to_string(rgi) + "), " +
                                             "Max Expected Power: " + Fixed1(maxExpected) + " dBm. " +
                                             "Measured power " + Fixed1(exactPower) + " dBm. " +
                                             "The difference is more than " + Fixed1(10.0) + " dB." + "\n";
                    RefPtr<IDataSet> warning = RefPtr<IDataSet>::MakeNew();
                    warning->SetParameter(kPaStateKey, int32_t(pa));
                    warning->SetParameter(kTxAgcKey, int32_t(rgi));
                    warning->SetResult(kWarningsKey, text);
                    warnTable->Add(warning);
                    WriteError("Warning: In Sweep_Type " + std::to_string(type) + ", " + text + "\n");
                }
            }
            ++segmentCounter;
        } else {
            step = prevPower10 / 10.0 - power;
            const uint8_t rgiStep = static_cast<uint8_t>(prevRgi - rgi);
            row->SetResultWithBothLimits(keys.deltaPower, step, cfg.DeltaPwrLowerLimit,
                                         rgiStep * cfg.DeltaPwrLimitPerRgiStep, IDataSet::kKeepResultCode);
        }

        if (!rowStartsSegment && testerMeasured && !row->EvaluateResult(keys.deltaPower)) {
            m_message.str("");
            m_message << "ESC" << ": " << typeName << "\n"
                      << "Failed Delta Power Limit: " << step
                      << " | Min: " << row->GetResultLowerLimitText(keys.deltaPower)
                      << " | Max: " << row->GetResultUpperLimitText(keys.deltaPower) << ", Channel: " << channel
                      << ", PA State: " << int(pa) << ", TxAGC: " << int(rgi) << ", VCC: " << bias
                      << ", Icq: " << icq;
            WriteError(m_message.str());
            *failed = true;
        }

        if (intCal && refPresent) {
            if (!testerMeasured) {
                row->SetResult(kReferencePowerKey, std::string("-"));
                row->SetResult(keys.refError, std::string("-"));
            } else {
                row->SetResult(kReferencePowerKey, ref10 / 10.0);
                row->SetResult(keys.refError, (power10 - ref10) / 10.0);
            }
        }

        prevPower10 = power10;
        segmentStart = false;
        prevRgi = rgi;
        rows->Add(row);
    }

    if (!charData.empty()) {
        APTCharTableGeneratorV6& generator = APTCharTableGeneratorV6::GetInstance();
        generator.setFileName(ESC_XptSwp1FilePath());
        generator.AddCharData(charData, 0, 0);
    }

    // Per-PA-state summary.
    const bool limitsActive = (cfg.LimitsEnabled != 0 && limitCheck != 0) || cfg.UseStaticSwitchPoints == 1;
    std::map<uint8_t, LinSweepExpectedPowers> expected;
    if (limitsActive) {
        const auto& paList = info.groups.LinSweep.PaStateList;
        const bool useStatic = cfg.UseStaticSwitchPoints != 0;
        for (size_t o = 0; o < paList.size(); ++o) {
            const uint8_t p = paList[o];
            const double maxE = esc_log::At(maxExpectedList, o, "Max_Expected_Pwr");
            double minS, lowE;
            if (useStatic) {
                const Cstaticinfo::SwitchPoints sp = staticInfo.Get(p);
                minS = sp.StartPowerBound / 10.0;
                lowE = sp.EndPowerBound / 10.0;
            } else {
                minS = esc_log::At(cfg.MinStartPwrList, o, "Min_Start_Pwr");
                lowE = esc_log::At(cfg.LowestEndPwrList, o, "Lowest_End_Pwr");
            }
            auto it = expected.find(p);
            if (it == expected.end()) {
                expected.emplace(p, LinSweepExpectedPowers{maxE, minS, lowE});
            } else {
                it->second.maxExpected = std::max(it->second.maxExpected, maxE);
                it->second.minStart = std::max(it->second.minStart, minS);
                it->second.lowestEnd = std::min(it->second.lowestEnd, lowE);
            }
        }
    }

    auto powerFailure = [&](const std::string& tableName, const std::string& check, const std::string& hint) {
        m_message.str("");
        m_message << "ESC" << ": " << typeName << "\n"
                  << "Failed " << tableName << "." << "\n"
                  << check << "\n"
                  << hint;
        WriteError(m_message.str());
        *failed = true;
    };
    auto num = [](double v) {
        std::ostringstream s;
        s << v;
        return s.str();
    };

    for (const auto& [p, entries] : paEntries) {
        const LinSweepPaEntry& first = entries.front();
        const LinSweepPaEntry& last = entries.back();
        const std::string paText = std::to_string(p);
        const std::string typeNumber = std::to_string(type);

        RefPtr<IDataSet> maxRow = LinkedRow(runInfoId, segLenId);
        maxRow->SetParameter(kPaStateKey, int32_t(p));
        RefPtr<IDataSet> minRow(maxRow->Clone());

        maxRow->SetParameter(kTxAgcKey, int32_t(first.rgi));
        const double pMax = first.power10 / 10.0;
        const double pMin = last.power10 / 10.0;
        if (limitsActive) {
            const LinSweepExpectedPowers e = expected[p];
            maxRow->SetResultWithUpperLimit(keys.maxPower, pMax, e.maxExpected, IDataSet::kKeepResultCode);
            if (e.maxExpected < pMax)
                powerFailure(maxTable->GetName(),
                             " Tx Lin Swp Max Power: " + num(pMax) + " should be less than " + num(e.maxExpected) +
                                 " for PA State: " + paText + ".",
                             "Please increase Max_Expected_Pwr or lower upper bound of TxAGC in the RGI_List in the "
                             "params for sweep " +
                                 typeNumber + " and PA State: " + paText + ".");
            maxRow->SetResultWithLowerLimit(keys.maxPower, pMax, e.minStart, IDataSet::kKeepResultCode);
            if (e.minStart > pMax)
                powerFailure(maxTable->GetName(),
                             " Tx Lin Swp Max Power: " + num(pMax) + " should be greater than " + num(e.minStart) +
                                 " for PA State: " + paText + " .",
                             "Please decrease Min_Start_Pwr or increase lower bound of TxAGC in the RGI_List in the "
                             "params for sweep " +
                                 typeNumber + " and PA State: " + paText + ".");
        } else {
            maxRow->SetResult(keys.maxPower, pMax);
        }
        maxTable->Add(maxRow);

        minRow->SetParameter(kTxAgcKey, int32_t(last.rgi));
        if (limitsActive) {
            const LinSweepExpectedPowers e = expected[p];
            minRow->SetResultWithUpperLimit(keys.minPower, pMin, e.lowestEnd, IDataSet::kKeepResultCode);
            if (e.lowestEnd < pMin)
                powerFailure(minTable->GetName(),
                             " Tx Lin Swp Min Power: " + num(pMin) + " should be less than " + num(e.lowestEnd) +
                                 " for PA State: " + paText + " .",
                             "Please increase Lowest_End_Pwr or decrease lower bound of TxAGC in the RGI_List in the "
                             "params for sweep " +
                                 typeNumber + " and PA State: " + paText + ".");
        } else {
            minRow->SetResult(keys.minPower, pMin);
        }
        minTable->Add(minRow);

        if (first.hdetValid || first.lpmHdetValid) {
            const uint16_t hMax = first.hdetValid ? first.hdet : first.lpmHdet;
            const uint16_t hMin = first.hdetValid ? last.hdet : last.lpmHdet;
            double spread = 0.0;
            bool pass = false;
            if (hMax > 0) {
                spread = (double(hMax) - double(hMin)) / double(hMax);
                pass = spread >= 0.1;
            }
            if (!pass && cfg.SkipHdetRangeCheck == 0) {
                RefPtr<IDataSet> hrow = RefPtr<IDataSet>::MakeNew();
                hrow->SetParameter(kPaStateKey, int32_t(p));
                hrow->SetResult(ParamKey("HDET Max"), double(hMax));
                hrow->SetResult(ParamKey("HDET Min"), double(hMin));
                hrow->SetResultWithLowerLimit(ParamKey("Delta Max - Min HDET (%)"), static_cast<int32_t>(spread * 100),
                                              int32_t(10), IDataSet::kKeepResultCode);
                hdetTable->Add(hrow);
                m_message.str("");
                m_message << "ESC" << ": " << typeName << "\n" << "Delta between Max and Min HDET was small. ";
                WriteError(m_message.str());
                *failed = true;
            }
        }
    }

    for (const RefPtr<CDataSetCollection>& t : {rows, maxTable, minTable, warnTable, hdetTable, thermTable})
        if (t->Size() >= 1)
            outList.Add(t);
}
