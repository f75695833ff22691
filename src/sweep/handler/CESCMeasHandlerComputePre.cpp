// Pre-sweep computations: the per-type checks and fixes of a sweep before it
// runs, the dispatch of its pre-sweep compute list, and the frequency-
// compensation RGI, bias and quiescent-current steps taken from an earlier
// linearizer sweep's measured powers.
#include <algorithm>
#include <sstream>

#include "logging/CTimeProfiler.h"
#include "phonelib/band/CBandHelper.h"
#include "sweep/ESCRecordSetters.h"
#include "sweep/EscComputeLookups.h"
#include "sweep/agents/EscRecordRoles.h"
#include "sweep/handler/CESCMeasHandler.h"
#include "sweep/handler/HandlerShared.h"

namespace detail_ComputePre {

constexpr const char* kSource = "SweepAgent\\ESCMeasHandler";

bool IsOneOf(uint16_t value, std::initializer_list<uint16_t> set)
{
    return std::find(set.begin(), set.end(), value) != set.end();
}

template <typename T>
bool Contains(const std::vector<T>& list, T value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

template <typename T>
T At(const std::vector<T>& list, size_t i)
{
    return i < list.size() ? list[i] : T{};
}

template <typename T>
void Put(std::vector<T>& list, size_t i, T value)
{
    if (list.size() <= i)
        list.resize(i + 1);
    list[i] = value;
}

// The text of a pre-sweep compute code; empty for an unknown code.
const char* PreComputeText(uint16_t code)
{
    switch (code) {
    case 0: return "No Computation for current sweep.";
    case 1: return "Performing RGI Deltas Computation for current sweep.";
    case 2: return "Performing APT Bias Computation for current sweep.";
    case 3: return "Performing FreqComp RGI Computation for current sweep.";
    case 4: return "Performing XPT Swp2 from Swp1 Data Computation for current sweep.";
    case 5: return "Performing Limiting FreqComp RGI Computation for current sweep.";
    case 6:
    case 9:
    case 10: return "Performing FB Gain parameter computation for current sweep.";
    case 7: return "Performing PA setting Computation for Tx RSB Calibration sweep.\n";
    case 8: return "Performing measurement reduction pre-sweep compute.\n";
    case 11: return "Performing RxRSB trigger parameter computation for current sweep.";
    default: return "";
    }
}

// The per-PA tables of the frequency-compensation steps, from the measured
// records of every sweep whose parameter index is `from` (first key stays).
struct FcompTables {
    ESCPerPaPowerTables powerToRgi, powerToBias, powerToIcq;
    ESCPerPaRgiTables rgiToPower;
};

FcompTables BuildTables(const CESCParams& params, uint16_t from, unsigned d, std::initializer_list<uint16_t> excluded)
{
    using namespace EscRole;
    FcompTables t;
    for (size_t j = 0; j < params.sweeps.size() && j < params.sweepInfos.size(); ++j) {
        if (params.sweepInfos[j].groups.Compute.ParamIndex != from)
            continue;
        for (const ESCSweepRecord& r : params.sweeps[j].records) {
            const uint8_t pa = r.U8(PaState(d));
            if (r.U8(kTesterMeasured) != 1 || pa == 255 || IsOneOf(r.U16(EscRec::kSegmentKind), excluded))
                continue;
            const double power = ESC_GetMeasuredTxPowerDb10(r) / 10.0;
            const uint32_t rgi = r.U8(Rgi(d));
            t.powerToRgi[pa].insert({power, rgi});
            t.powerToBias[pa].insert({power, r.U32(PaBias(d))});
            t.powerToIcq[pa].insert({power, r.U32(PaCurrent(d))});
            t.rgiToPower[pa].insert({rgi, power});
        }
    }
    return t;
}

const ESCPowerToValueTable& TableOf(const ESCPerPaPowerTables& tables, uint32_t pa)
{
    static const ESCPowerToValueTable empty;
    const auto it = tables.find(pa);
    return it == tables.end() ? empty : it->second;
}

const ESCRgiToPowerTable& TableOf(const ESCPerPaRgiTables& tables, uint32_t pa)
{
    static const ESCRgiToPowerTable empty;
    const auto it = tables.find(pa);
    return it == tables.end() ? empty : it->second;
}

std::string Location(const char* method, int line)
{
    std::ostringstream text;
    text << kSource << "::" << method << "::" << line;
    return text.str();
}

std::string StepsError(size_t steps, size_t listSize, const char* method, int line)
{
    std::ostringstream text;
    text << "Number of Measurement Steps per Channel in Fcomp Sweep cannot be greater than size of calculated RGI "
            "List"
         << "\n"
         << "They are " << steps << " and " << listSize << " respectively."
         << "\n"
         << Location(method, line);
    return text.str();
}

std::string OutOfRange(uint32_t pa, const char* what, double power, double highest, double lowest)
{
    std::ostringstream text;
    text << "FreqComp PA" << pa << " => " << what << power
         << " dBm falls outside the linearizer swept power range of " << highest << " and " << lowest << " dBm."
         << "\n"
         << " Either adjust the FreqComp level for this PA"
         << " or adjust linearizer measurement range to include this level.";
    return text.str();
}

void WriteStep(ESCSweepRecord& r, unsigned d, uint32_t rgi, uint32_t bias, uint32_t icq)
{
    using namespace EscRole;
    r.Set<uint8_t>(Rgi(d), uint8_t(rgi));
    r.Set<uint32_t>(PaBias(d), bias);
    r.Set<uint32_t>(PaCurrent(d), uint32_t(uint16_t(icq)));
}

bool IsConfigRecord(const ESCSweepRecord& r)
{
    return (r.U64(EscRole::kOpcodeMask) & 0xFFFFu) == 0x100;
}

} // namespace detail_ComputePre

void CESCMeasHandler::PreSweepCompute(CESCParams& params, uint16_t index)
{
    using namespace detail_ComputePre;
    CTimeProfiler::CTimestamp profile("CESCMeasHandler::PreSweepCompute", esc_handler::kProfileCategory);
    esc_handler::CheckIndex(params, index);
    const uint16_t type = params.sweeps[index].sweepNumber;
    {
        const ESCSweepInfo& info = params.sweepInfos[index];
        if (type == 0) {
            const auto& lin = info.groups.LinSweep;
            for (size_t i = 0; i < lin.CharMeasRgiList.size(); ++i) {
                // A PA state without characterized RGIs has nothing to check.
                if (lin.CharMeasRgiList[i].empty())
                    continue;
                const uint32_t rgi = lin.CharMeasRgiList[i].front();
                if (i < lin.RgiList.size() && Contains(lin.RgiList[i], uint8_t(rgi)))
                    continue;
                std::ostringstream text;
                text << "Char Meas RGI " << rgi << " for PA state " << unsigned(At(lin.PaStateList, i))
                     << " not in range! Please double check Param File";
                Fail(text.str());
            }
        } else if (type == 1 || type == 7) {
            const auto& hdet = info.groups.LinSweep.HdetAvgsList;
            if (std::any_of(hdet.begin(), hdet.end(), [](int32_t v) { return v > 0; }))
                Merge_Tx_And_HDET_Segments(params.sweeps[index].records);
        }
    }

    for (uint16_t i = 0; i < params.sweepInfos[index].groups.Compute.PreSweepComputeList.size(); ++i) {
        const ESCSweepInfo& info = params.sweepInfos[index];
        const uint16_t code = info.groups.Compute.PreSweepComputeList[i];
        if (code > 11)
            Fail("Pre Sweep Compute Type Incorrect.");
        const bool usesFrom = code != 0 && code != 8;
        if (usesFrom && i >= info.groups.Compute.ComputeFromSweepList.size()) {
            std::ostringstream text;
            text << "\"Compute From Sweep\" has no entry for \"Pre Sweep Compute\" position " << i << " of sweep "
                 << index << ".";
            Fail(text.str());
        }
        const uint16_t from = usesFrom ? info.groups.Compute.ComputeFromSweepList[i] : 0;
        m_message.str(std::string());
        m_message.clear();
        m_message << PreComputeText(code);
        WriteDebug(m_message.str());
        switch (code) {
        case 0: break;
        case 1: RGI_Deltas_Compute(params, index, from); break;
        case 2: APT_Bias_Compute(params, index, from); break;
        case 3: Fcomp_RGI_Compute(params, index, from); break;
        case 4: XPT_Swp2_From_Swp1_Compute(params, index, from); break;
        case 5: Lim_Fcomp_RGI_Compute(params, index, from); break;
        case 6: FB_Gain_Param_Compute(params, index, from); break;
        case 7: Tx_RSB_Pre_Sweep_Compute(params, index, from); break;
        case 8:
            Meas_Reduction_Pre_Sweep_Compute(params, index);
            Rfic_Meas_Reduction_Pre_Sweep_Compute(params, index);
            break;
        case 9: FB_Gain_Param_Meas_Pwr_Compute(params, index, from, 0); break;
        case 10: FB_Gain_Param_Meas_Pwr_Compute(params, index, from, 1); break;
        case 11: Rx_RSB_Pre_Sweep_Compute(params, index, from); break;
        default: break;
        }
    }
}

void CESCMeasHandler::Fcomp_PA_RGI_Compute(CESCParams& params, uint16_t index, uint16_t step,
                                           std::vector<uint32_t>& rgis, std::vector<uint32_t>& biases,
                                           std::vector<uint32_t>& icqs, const ESCPerPaPowerTables& powerToRgi,
                                           const ESCPerPaPowerTables& powerToBias,
                                           const ESCPerPaPowerTables& powerToIcq, const ESCPerPaRgiTables& rgiToPower)
{
    using namespace detail_ComputePre;
    esc_handler::CheckIndex(params, index);
    const uint16_t type = params.sweeps[index].sweepNumber;
    auto& steps = params.sweepInfos[index].groups.TxFComp;
    const size_t k = step;
    const uint32_t pa = At(steps.PaStateList, k);
    uint32_t bias = At(steps.BiasList, k);
    uint32_t icq = At(steps.PaQuiescentCurrentList, k);
    const double aptOffset = At(steps.AptFreqcompOffsetList, k);

    if (At(steps.UseRgiPwrList, k) == 1) {
        rgis.push_back(At(steps.RgiList, k));
        if (IsOneOf(type, {4, 8, 10, 11, 104, 109}) && At(steps.UseBiasList, k) != 1) {
            const ESCRgiToPowerTable& table = TableOf(rgiToPower, pa);
            double power = ESC_LookupPowerForRgi(table, At(steps.RgiList, k)) + aptOffset;
            if (!table.empty()) {
                const double a = table.begin()->second, b = table.rbegin()->second;
                power = std::clamp(power, std::min(a, b), std::max(a, b));
            }
            ESC_FindNearestPowerEntry(TableOf(powerToBias, pa), power, bias);
            ESC_FindNearestPowerEntry(TableOf(powerToIcq, pa), power, icq);
            Put(steps.BiasList, k, bias);
            Put(steps.PaQuiescentCurrentList, k, icq);
        }
        biases.push_back(bias);
        icqs.push_back(icq);
        return;
    }

    const double target = At(steps.PowerList, k);
    const ESCPowerToValueTable& table = TableOf(powerToRgi, pa);
    if (table.empty()) {
        // No linearizer power for this PA state: the step would get no RGI.
        std::ostringstream text;
        text << "FreqComp PA" << pa << " => no linearizer measured powers for this PA state in the sweeps of "
             << "parameter index referenced by sweep " << index << ", step " << k << ".";
        Fail(text.str());
    }
    const double lowest = table.begin()->first, highest = table.rbegin()->first;
    if (target < lowest || target > highest)
        Fail(OutOfRange(pa, " FreqComp Tx power of ", target, highest, lowest));
    uint32_t rgi = 0;
    ESC_FindNearestPowerEntry(table, target, rgi);
    rgis.push_back(rgi);
    Put(steps.RgiList, k, rgi);
    if (!IsOneOf(type, {3, 4, 8, 10, 11, 12, 100, 104, 109})) {
        biases.push_back(bias);
        icqs.push_back(icq);
        return;
    }
    const double withOffset = target + aptOffset;
    if (withOffset < lowest || withOffset > highest)
        Fail(OutOfRange(pa, " FreqComp Tx power + APT Freq Offset of ", withOffset, highest, lowest));
    ESC_FindNearestPowerEntry(TableOf(powerToBias, pa), withOffset, bias);
    ESC_FindNearestPowerEntry(TableOf(powerToIcq, pa), withOffset, icq);
    biases.push_back(bias);
    icqs.push_back(icq);
    Put(steps.BiasList, k, bias);
    Put(steps.PaQuiescentCurrentList, k, icq);
}

void CESCMeasHandler::Fcomp_RGI_Compute(CESCParams& params, uint16_t index, uint16_t computeFrom)
{
    using namespace detail_ComputePre;
    using namespace EscRole;
    CTimeProfiler::CTimestamp profile("CESCMeasHandler::Fcomp_RGI_Compute", esc_handler::kProfileCategory);
    esc_handler::CheckIndex(params, index);
    const unsigned d = params.sweepInfos[index].groups.Devices.MasterDevice & 7u;
    const FcompTables tables = BuildTables(params, computeFrom, d, {1, 2, 4, 5, 11, 12, 13, 14});
    const uint16_t type = params.sweeps[index].sweepNumber;

    const ESCSweepInfo& info = params.sweepInfos[index];
    const auto& purposes = info.groups.TxFComp.PurposeList;
    const bool limiting = Contains(info.groups.Compute.PreSweepComputeList, uint16_t(5)) &&
                          Contains(info.groups.Compute.ComputeFromSweepList, uint16_t(0)) &&
                          Contains(purposes, uint32_t(5));
    size_t limitingStep = 0;
    for (size_t k = 0; k < purposes.size(); ++k)
        if (purposes[k] == 5)
            limitingStep = k;
    std::vector<uint32_t> logPas;
    for (size_t k = 0; k < info.groups.TxFComp.PaStateList.size(); ++k)
        if (At(purposes, k) != 5)
            logPas.push_back(info.groups.TxFComp.PaStateList[k]);

    std::vector<uint32_t> rgis, biases, icqs;
    const size_t stepCount = info.groups.TxFComp.PaStateList.size();
    for (size_t k = 0; k < stepCount; ++k) {
        if (limiting && k == limitingStep)
            continue;
        Fcomp_PA_RGI_Compute(params, index, uint16_t(k), rgis, biases, icqs, tables.powerToRgi, tables.powerToBias,
                             tables.powerToIcq, tables.rgiToPower);
    }

    const bool withBias = IsOneOf(type, {4, 8, 10, 11, 104, 109});
    WriteDebug("FreqComp Sweep RGIs");
    for (size_t i = 0; i < rgis.size(); ++i) {
        std::ostringstream line;
        line << "Fcomp PA State : " << At(logPas, i) << ", RGI : " << rgis[i];
        if (withBias)
            line << ", Vcc : " << biases[i] << ", Icq : " << icqs[i];
        WriteDebug(line.str());
    }

    // Tail steps are set aside while the lists are extended.
    ESCSweepInfo& current = params.sweepInfos[index];
    std::vector<uint32_t> sideRgi, sideBias, sideIcq;
    if (current.FcompTailStepFlags[0] == 1 && current.FcompTailStepFlags[1] == 1) {
        for (size_t k = stepCount; k-- > 0;) {
            if (At(current.FcompStepFlags, k) != 1 || At(purposes, k) != 255)
                continue;
            sideRgi.insert(sideRgi.begin(), At(current.groups.TxFComp.RgiList, k));
            sideBias.insert(sideBias.begin(), At(current.groups.TxFComp.BiasList, k));
            sideIcq.insert(sideIcq.begin(), At(current.groups.TxFComp.PaQuiescentCurrentList, k));
            if (!rgis.empty()) {
                rgis.pop_back();
                biases.pop_back();
                icqs.pop_back();
            }
        }
    }
    const size_t m = current.MeasStepsPerChannel.size();
    const bool timeDivision = CBandHelper::IsTimeDivisionBand(CBandHelper::RFModeToNVMode(params.rfMode));
    if (timeDivision || type == 10 || type == 11 || current.AppendFcompSteps != 0) {
        const uint32_t lastBias = biases.empty() ? 0 : biases.back();
        const uint32_t lastIcq = icqs.empty() ? 0 : icqs.back();
        for (size_t k = 0; k < m; ++k) {
            rgis.push_back(0);
            biases.push_back(lastBias);
            icqs.push_back(lastIcq);
        }
    } else if (!rgis.empty()) {
        while (rgis.size() < m) {
            rgis.push_back(rgis.back());
            biases.push_back(biases.back());
            icqs.push_back(icqs.back());
        }
    }
    rgis.insert(rgis.end(), sideRgi.begin(), sideRgi.end());
    biases.insert(biases.end(), sideBias.begin(), sideBias.end());
    icqs.insert(icqs.end(), sideIcq.begin(), sideIcq.end());

    auto& records = params.sweeps[index].records;
    const size_t n = rgis.size();
    auto stepsError = [&](size_t steps, int line) {
        std::ostringstream text;
        text << StepsError(steps, n, "CESCMeasHandler::Fcomp_RGI_Compute", line) << "\n"
             << "Failing on sweep: " << index << "\n";
        for (uint32_t rgi : rgis)
            text << rgi << ",";
        Fail(text.str());
    };
    if (records.empty())
        return;

    if (type == 100) {
        size_t counter = 0;
        for (ESCSweepRecord& r : records) {
            if ((r.U64(kOpcodeMask) & 0x8200u) == 0x8200u) {
                if (counter >= n)
                    stepsError(counter + 1, __LINE__);
                WriteStep(r, d, rgis[counter], biases[counter], icqs[counter]);
                ++counter;
            } else {
                counter = 0;
            }
        }
        return;
    }

    const bool intCalFcomp = ESC_IsFreqCompSweepType(type) && ESC_IsInternalCalSweepType(type);
    const bool listTester = TesterCapabilities().value2 == 400 && esc_handler::TesterAction(current) != 0;
    size_t position = 0;
    const uint16_t firstBand = records.front().U16(EscRec::kBand);
    uint8_t master = records.front().U8(kMasterDev);
    uint8_t previousCarriers = records.front().U8(EscRec::kChannelCount);
    uint32_t previousChannel = records.front().U32(EscRec::kChannels);
    bool armed = false;
    size_t sinceArmed = 0;
    for (size_t idx = 0; idx < records.size(); ++idx) {
        ESCSweepRecord* r = &records[idx];
        const uint16_t kind = r->U16(EscRec::kSegmentKind);
        const bool measured = r->U8(kTesterMeasured) == 1;
        // The steps are counted per channel: a record on another channel
        // starts them again.
        if (r->U32(EscRec::kChannels) != previousChannel)
            position = 0;
        if (r->U8(EscRec::kChannelCount) != previousCarriers) {
            position = 0;
        } else if (!measured || kind == 4 || position >= n) {
            if (measured && kind != 4 && kind != 5 && position >= n)
                stepsError(position + 1, __LINE__);
            if (r->U8(EscRec::kMasterDevice + 2) == 4 || r->U16(EscRec::kBand) != firstBand ||
                r->U8(kMasterDev) != master) {
                position = 0;
                master = r->U8(kMasterDev);
            }
        } else {
            if (intCalFcomp && r->U8(HdetAvg(d)) != 0) {
                if (position == 0)
                    Fail("Internal Cal Fcomp Measurements Missing! " +
                         Location("CESCMeasHandler::Fcomp_RGI_Compute", __LINE__));
                --position;
            }
            if (limiting && armed) {
                if (sinceArmed == limitingStep) {
                    idx += ESC_IsInternalCalSweepType(type) ? 2 : 1;
                    if (idx >= records.size()) {
                        m_message.str(std::string());
                        m_message.clear();
                        m_message << "Internal Error!";
                        throw CApplicationException("GENERAL_EXCEPTION", m_message.str(),
                                                    "CESCMeasHandler::Fcomp_RGI_Compute", -1, "");
                    }
                    r = &records[idx];
                    armed = false;
                    sinceArmed = 0;
                } else {
                    ++sinceArmed;
                }
            }
            const bool excepted = r->U8(kNoOp) == 1 || (listTester && (r->U64(kOpcodeMask) & 0x4020u) != 0);
            if (!excepted) {
                WriteStep(*r, d, rgis[position], biases[position], icqs[position]);
                ++position;
            }
        }
        previousCarriers = r->U8(EscRec::kChannelCount);
        previousChannel = r->U32(EscRec::kChannels);
        if (IsConfigRecord(*r))
            armed = true;
    }
}

void CESCMeasHandler::Lim_Fcomp_RGI_Compute(CESCParams& params, uint16_t index, uint16_t computeFrom)
{
    using namespace detail_ComputePre;
    using namespace EscRole;
    CTimeProfiler::CTimestamp profile("CESCMeasHandler::Lim_Fcomp_RGI_Compute", esc_handler::kProfileCategory);
    esc_handler::CheckIndex(params, index);
    const unsigned d = params.sweepInfos[index].groups.Devices.MasterDevice & 7u;
    const FcompTables tables = BuildTables(params, computeFrom, d, {1, 2, 4, 5});
    const uint16_t type = params.sweeps[index].sweepNumber;
    const auto& purposes = params.sweepInfos[index].groups.TxFComp.PurposeList;
    const auto first = std::find(purposes.begin(), purposes.end(), uint32_t(5));
    const size_t limitingStep = first == purposes.end() ? 0 : size_t(first - purposes.begin());

    std::vector<uint32_t> rgis, biases, icqs;
    Fcomp_PA_RGI_Compute(params, index, uint16_t(limitingStep), rgis, biases, icqs, tables.powerToRgi,
                         tables.powerToBias, tables.powerToIcq, tables.rgiToPower);
    WriteDebug("FreqComp Sweep RGIs");
    if (!rgis.empty()) {
        std::ostringstream line;
        line << "Fcomp PA State : " << At(params.sweepInfos[index].groups.TxFComp.PaStateList, limitingStep)
             << ", RGI : " << rgis.front();
        if (IsOneOf(type, {4, 8, 10, 11, 12, 104, 109}))
            line << ", Vcc : " << biases.front() << ", Icq : " << icqs.front();
        WriteDebug(line.str());
    }

    auto& records = params.sweeps[index].records;
    bool armed = false;
    for (size_t idx = 0; idx < records.size(); ++idx) {
        const ESCSweepRecord& r = records[idx];
        const bool measured = r.U8(kTesterMeasured) == 1 && r.U16(EscRec::kSegmentKind) != 4;
        if (measured && rgis.empty())
            Fail(StepsError(1, 0, "CESCMeasHandler::Lim_Fcomp_RGI_Compute", __LINE__));
        if (armed && measured) {
            armed = false;
            const size_t target = idx + limitingStep;
            if (target >= records.size()) {
                // The group ends before the limiting step's record.
                WriteDebug("Limiting FreqComp step " + std::to_string(limitingStep) +
                           " lies past the last record of sweep " + std::to_string(index) + "; not written.");
                break;
            }
            WriteStep(records[target], d, rgis.front(), biases.front(), icqs.front());
            idx = target;
            continue;
        }
        if (IsConfigRecord(r))
            armed = true;
    }
}
