#include "sweep/CSequenceBuilderXPTCalibration.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "phonelib/ftm/SequenceBuildBlocks.h"
#include "phonelib/ftm/SequencePayloads.h"
#include "repository/TextHelpers.h"
#include "sweep/AptBlockWriter.h"
#include "sweep/BuilderMessage.h"
#include "sweep/BuilderShared.h"
#include "sweep/CRZCSegmentHandler.h"
#include "sweep/CSequenceBuilderDataExchange.h"
#include "sweep/XmlParamReaders.h"
#include "sweep/XptSequenceRecords.h"

namespace detail_CSequenceBuilderXPTCalibration {

constexpr const char* kValidate = "CSequenceBuilderXPTCalibration::CSeqXPTCalibrationImpl::ValidateParameters";
constexpr const char* kSequence = "CSequenceBuilderXPTCalibration::CSeqXPTCalibrationImpl::AddXPTCalibrationSequence";
constexpr const char* kFill = "CSequenceBuilderXPTCalibration::FillXptBuildParams";

// Array sizes of the XPT build block.
constexpr size_t kMaxPoints = 100, kMaxPreSweepBiases = 12, kMaxPowers = 6, kMaxTables = 8, kTableSize = 128;

template <typename T>
void Put(uint8_t* b, size_t off, T v)
{
    std::memcpy(b + off, &v, sizeof(T));
}
template <typename T>
T Get(const uint8_t* b, size_t off)
{
    T v;
    std::memcpy(&v, b + off, sizeof(T));
    return v;
}

bool IsAction(uint8_t action, std::initializer_list<int> codes)
{
    return std::find(codes.begin(), codes.end(), int(action)) != codes.end();
}

// The row of the state's bandwidth list matching the context, or the list length.
size_t BandwidthRow(const XptStateParams& s, const SweepContext& c)
{
    size_t row = 0;
    for (; row < s.bandwidthKeys.size(); ++row)
        if (s.bandwidthKeys[row].first == int32_t(c.bandwidthType) && s.bandwidthKeys[row].second == c.secondaryBandwidthKey)
            break;
    return row;
}

} // namespace detail_CSequenceBuilderXPTCalibration

class CSequenceBuilderXPTCalibration::CSeqXPTCalibrationImpl {
public:
    std::vector<int32_t> upperBoundChannels;
    std::vector<int32_t> upperBoundFrequencies;

    bool ValidateParameters(SweepContext c, const RZCXptCalParams& x, const ESCSweepParams& params,
                            std::vector<std::string>& errors);
    bool AddXPTCalibrationSequence(SweepContext& c, ESCSweepParams& params, sweep& sw, ESCSweepInfo& info,
                                   std::vector<std::string>& errors, bool segmentMode);
    bool AddXptBuildActivity(const SweepContext& c, const RZCXptCalParams& x, const XptStateParams& s, uint16_t mode,
                             int32_t upperBound, sweep& sw, std::vector<std::string>& errors, bool segmentMode);
    void AddXptExecuteActivity(const SweepContext& c, const RZCXptCalParams& x, sweep& sw, bool segmentMode);
    void AddXptPollingActivity(const SweepContext& c, const RZCXptCalParams& x, sweep& sw, uint32_t mask,
                               bool segmentMode);
    static void AddXptBoxMeasSteps(const SweepContext& c, const uint8_t* block, sweep& sw);
};

CSequenceBuilderXPTCalibration::CSequenceBuilderXPTCalibration() : m_impl(std::make_unique<CSeqXPTCalibrationImpl>()) {}
CSequenceBuilderXPTCalibration::~CSequenceBuilderXPTCalibration() = default;

bool CSequenceBuilderXPTCalibration::CSeqXPTCalibrationImpl::ValidateParameters(SweepContext c, const RZCXptCalParams& x,
                                                                                const ESCSweepParams& params,
                                                                                std::vector<std::string>& errors)
{
    using detail_CSequenceBuilderXPTCalibration::kValidate;
    const RZCTxSweepParams& tx = *params.currentTx;
    ParseCommaListToIntVector(tx.txLin.Upper_Bound_Channel, upperBoundChannels, true);
    if (upperBoundChannels.size() != tx.common.Channel_List.size()) {
        errors.push_back("Parameter Error: Number of channels in Upper Bound Channel List should be equal to number of "
                         "channels in Channel List.");
        return false;
    }
    if (upperBoundChannels.empty()) {
        const bool twoCarriers = c.bandwidthList.size() == 2;
        std::vector<int32_t> reference;
        if (x.frequencyListXptPresent == 0) {
            const std::vector<std::string> groups = SplitString(tx.txLin.Upper_Bound_Frequency, ';');
            if (groups.empty()) {
                errors.push_back("[DEVud Parameter Validation Failure]: Upper Bound Frequency not present for 10M in RF "
                                 "Cal parameter file.");
                return false;
            }
            ParseCommaListToIntVector(groups[0], upperBoundFrequencies, true);
            if (twoCarriers && !tx.common.Frequency_List2.empty()) {
                if (groups.size() != 2) {
                    errors.push_back("[DEVud Parameter Validation Failure]: Upper Bound Frequency not present for 40M "
                                     "in RF Cal parameter file.");
                    return false;
                }
                ParseCommaListToIntVector(groups[1], upperBoundFrequencies, true);
            }
            reference = twoCarriers && !tx.common.Frequency_List2.empty() ? tx.common.Frequency_List2
                                                                         : tx.common.Frequency_List;
        } else {
            const size_t g = c.bandwidthList.size() == 1 ? 0 : 1;
            upperBoundFrequencies = g < x.Upper_Bound_Frequency_XPT.size() ? x.Upper_Bound_Frequency_XPT[g]
                                                                           : std::vector<int32_t>{};
            reference = g < x.Frequency_List_XPT.size() ? x.Frequency_List_XPT[g] : std::vector<int32_t>{};
        }
        if (upperBoundFrequencies.size() != reference.size()) {
            errors.push_back("Parameter Error: Number of frequencies in Upper Bound Frequency List should be equal to "
                             "number of frequncies in frequency List.");
            return false;
        }
    }
    if (x.XPT_Mode_List.size() >= 3) {
        errors.push_back(BuilderMessage("Too many XPT states: ", x.XPT_Mode_List.size(), " in ", kValidate));
        return false;
    }
    for (uint16_t mode : x.XPT_Mode_List) {
        for (const XptStateParams& s : mode == 1 ? x.EPT_Params : x.ET_Params) {
            if (s.XPT_Pre_Sweep == 0) {
                if (s.RgiList.empty()) {
                    errors.push_back(BuilderMessage("RGI List cannot be empty: ", kValidate));
                    return false;
                }
                if (!s.BiasList.empty() && s.BiasList.size() != s.Exp_Pwrs.size()) {
                    errors.push_back(BuilderMessage("Expected Power List must be equal to Bias List: ", kValidate));
                    return false;
                }
            }
            if (s.detroughTables.size() != s.etVminUnity.size() || s.detroughTables.size() != s.etVmaxUnity.size()) {
                errors.push_back(BuilderMessage("All BW info not found in PA Params: ", kValidate));
                return false;
            }
            for (size_t b = 0; b < s.detroughTables.size(); ++b) {
                if (s.detroughTables[b].size() != s.etVminUnity[b].size() ||
                    s.detroughTables[b].size() != s.etVmaxUnity[b].size()) {
                    errors.push_back(BuilderMessage(
                        "BW info regarding detrough and et_Vmax_unity/et_Vmin_unity/ incorrect in PA Params: ", kValidate));
                    return false;
                }
            }
        }
    }
    return true;
}

bool CSequenceBuilderXPTCalibration::FillXptBuildParams(uint8_t* b, const XptStateParams& s, size_t row, uint16_t mode,
                                                        uint8_t frequencyMode, int32_t upperBound,
                                                        std::vector<std::string>& errors)
{
    namespace d = detail_CSequenceBuilderXPTCalibration;
    using d::Put;
    const bool et = uint8_t(mode) != 1;
    const bool preSweep = s.XPT_Pre_Sweep == 1;
    // Refuse what the block cannot hold instead of writing past its arrays.
    auto fail = [&errors](const std::string& what) {
        errors.push_back(BuilderMessage(what, " Nothing built for PA state. ", d::kFill));
        return false;
    };
    if (row >= s.bandwidthKeys.size() || row >= s.icq.size() || row >= s.compressionPoint.size() || row >= s.mlineFitType.size() ||
        row >= s.maxPaSupply.size() || (!et && row >= s.vmin.size()) || (et && row >= s.detroughTables.size()))
        return fail(BuilderMessage("XPT state of PA state ", int(s.PA_State), " has no PA parameters for bandwidth row ",
                                   row, "."));
    if (!s.Rgi_Delta_SSS.empty() && s.Rgi_Delta_SSS.size() < 3)
        return fail(BuilderMessage("Rgi_Delta_SSS needs start, stop and step; ", s.Rgi_Delta_SSS.size(), " given."));
    if (!preSweep && (s.RgiList.size() > d::kMaxPoints || s.BiasList.size() > d::kMaxPoints ||
                      s.IqOffsetList.size() > d::kMaxPoints))
        return fail(BuilderMessage("RgiList, BiasList or IqOffsetList longer than ", d::kMaxPoints, "."));
    if (preSweep && s.BiasList.size() > d::kMaxPreSweepBiases)
        return fail(BuilderMessage("Pre-sweep BiasList longer than ", d::kMaxPreSweepBiases, "."));
    if (s.Meas_Pwr_List.size() > d::kMaxPowers || s.Calc_Pwr_List.size() > d::kMaxPowers)
        return fail(BuilderMessage("Meas_Pwr_List or Calc_Pwr_List longer than ", d::kMaxPowers, "."));
    if (et) {
        const auto& tables = s.detroughTables[row];
        if (tables.size() > d::kMaxTables)
            return fail(BuilderMessage("More than ", d::kMaxTables, " detrough tables: ", tables.size(), "."));
        for (const auto& t : tables)
            if (t.size() < d::kTableSize)
                return fail(BuilderMessage("Detrough table of ", t.size(), " entries; ", d::kTableSize, " needed."));
    }

    std::memset(b, 0, XptSequence::kBuildBlockSize);
    b[0] = 1;
    b[1] = 1;
    b[2] = s.XPT_Seq_Action;
    b[3] = s.Get_Addn_XPT_Dbg_Info == 1 ? 1 : 0;
    if (b[3] == 1)
        Put<int32_t>(b, 4, s.XPT_Dbg_Parameter);
    b[8] = 1;
    b[9] = uint8_t(mode);
    b[10] = s.PA_State;
    Put<uint16_t>(b, 11, s.icq[row]);
    b[13] = s.Enable_XPT_Box_Meas == 1 ? 1 : 0;
    b[14] = 1;
    b[15] = frequencyMode;
    b[16] = 1;
    Put<int32_t>(b, 17, upperBound);
    b[21] = s.Rgi_Delta_SSS.empty() ? 0 : 1;
    if (b[21] == 1) {
        b[22] = uint8_t(s.Rgi_Delta_SSS[0]);
        b[23] = uint8_t(s.Rgi_Delta_SSS[1]);
        b[24] = uint8_t(s.Rgi_Delta_SSS[2]);
    }
    b[25] = (b[21] == 1 || preSweep) ? 1 : 0;
    if (b[25] == 1) {
        b[26] = s.PA_State;
        Put<uint16_t>(b, 27, s.BiasList.empty() ? uint16_t(0) : *std::max_element(s.BiasList.begin(), s.BiasList.end()));
        Put<uint16_t>(b, 29, s.icq[row]);
    }
    b[31] = preSweep ? 0 : 1;
    if (!preSweep) {
        const size_t nRgi = s.RgiList.size(), nBias = s.BiasList.size(), nIq = s.IqOffsetList.size();
        Put<uint16_t>(b, 32, uint16_t((nRgi * nBias * std::max<size_t>(nIq, 1)) % 256));
        b[34] = 0;
        Put<uint16_t>(b, 35, uint16_t(nRgi));
        for (size_t i = 0; i < nRgi; ++i)
            Put<uint16_t>(b, 37 + 2 * i, s.RgiList[i]);
        Put<uint16_t>(b, 237, uint16_t(nBias));
        for (size_t i = 0; i < nBias; ++i) {
            Put<uint16_t>(b, 239 + 2 * i, s.BiasList[i]);
            // Without expected powers every bias expects 0.0 dBm.
            const double p = i < s.Exp_Pwrs.size() ? s.Exp_Pwrs[i] : 0.0;
            Put<int16_t>(b, 439 + 2 * i, AptScaled(p, 10.0));
        }
        Put<uint16_t>(b, 639, uint16_t(nIq));
        for (size_t i = 0; i < nIq; ++i)
            Put<uint16_t>(b, 641 + 2 * i, s.IqOffsetList[i]);
    }
    b[841] = (b[31] == 1 || preSweep) ? 1 : 0;
    if (b[841] == 1) {
        b[842] = s.PA_State;
        Put<uint16_t>(b, 843, s.icq[row]);
    }
    b[2047] = 1;
    Put<uint16_t>(b, 2048, 0);
    Put<uint16_t>(b, 2050, s.compressionPoint[row]);
    b[2052] = s.mlineFitType[row];
    Put<uint16_t>(b, 2053, s.maxPaSupply[row]);
    if (et) {
        const auto& vmins = s.etVminUnity[row];
        Put<uint16_t>(b, 2055, vmins.empty() ? uint16_t(0) : *std::max_element(vmins.begin(), vmins.end()));
    } else {
        Put<uint16_t>(b, 2055, s.vmin[row]);
    }
    b[2057] = uint8_t(s.Meas_Pwr_List.size());
    for (size_t j = 0; j < s.Meas_Pwr_List.size(); ++j)
        Put<int16_t>(b, 2058 + 2 * j, AptScaled(s.Meas_Pwr_List[j], 100.0));
    b[2070] = uint8_t(s.Calc_Pwr_List.size());
    for (size_t j = 0; j < s.Calc_Pwr_List.size(); ++j)
        Put<int16_t>(b, 2071 + 2 * j, AptScaled(s.Calc_Pwr_List[j], 100.0));
    if (et) {
        Put<uint16_t>(b, 2083, 1);
        const auto& tables = s.detroughTables[row];
        b[2085] = uint8_t(tables.size());
        for (size_t k = 0; k < tables.size(); ++k) {
            Put<uint16_t>(b, 2086 + 2 * k, s.etVminUnity[row][k]);
            Put<uint16_t>(b, 2102 + 2 * k, s.etVmaxUnity[row][k]);
            for (size_t e = 0; e < d::kTableSize; ++e)
                Put<uint16_t>(b, 2118 + 256 * k + 2 * e, tables[k][e]);
        }
    }
    if (s.optionalValue != -1 && d::IsAction(s.XPT_Seq_Action, {0, 7, 8})) {
        b[4166] = 1;
        Put<int32_t>(b, 4167, s.optionalValue);
    }
    b[4171] = b[4172] = s.Enable_Memory_Kernel_Cal;
    b[4173] = b[4174] = s.Disable_64QAM;
    b[4175] = b[4176] = s.Disable_Full_RB;
    if (s.Autopin_FBRx_GS != -1) {
        b[4177] = 1;
        b[4178] = uint8_t(s.Autopin_FBRx_GS);
    }
    b[4179] = preSweep ? 1 : 0;
    if (preSweep) {
        Put<uint16_t>(b, 4180, uint16_t(s.BiasList.size()));
        for (size_t i = 0; i < s.BiasList.size(); ++i)
            Put<uint16_t>(b, 4182 + 2 * i, s.BiasList[i]);
    }
    return true;
}

void CSequenceBuilderXPTCalibration::CSeqXPTCalibrationImpl::AddXptBoxMeasSteps(const SweepContext& c, const uint8_t* b,
                                                                                 sweep& sw)
{
    namespace d = detail_CSequenceBuilderXPTCalibration;
    using d::Get;
    const double seg = XptSequence::SegmentLengthMs(c.technology);
    const uint8_t action = b[2];
    const size_t nRgi = Get<uint16_t>(b, 35), nBias = Get<uint16_t>(b, 237), nIq = Get<uint16_t>(b, 639);
    const size_t nIq1 = std::max<size_t>(nIq, 1);
    const size_t nMeas = b[2057];
    // RGI-delta steps, when the block carries an RGI start-stop-step (the
    // caller refused a step of 0).
    if (d::IsAction(action, {0, 1, 2, 3, 4, 5, 6, 7, 11, 13, 14, 15}) && b[21] == 1 && int8_t(b[24]) != 0) {
        const int count = std::abs((int(b[23]) - int(b[22])) / int(int8_t(b[24]))) + 1;
        const double last = nBias > 0 ? Get<int16_t>(b, 439 + 2 * (nBias - 1)) / 10.0 : 0.0;
        for (int i = 0; i < count; ++i)
            sw.testerSteps.push_back(XptSequence::MeasurementStep(c, last - count + i, 5, i == 0, seg));
    }
    if (d::IsAction(action, {0, 7, 9, 10, 11, 13, 14, 15})) {
        size_t total = 0, perPower = 1;
        if (b[34] == 0) {
            total = nRgi * nBias * nIq1;
            perPower = nRgi * nIq1;
        } else if (b[34] == 1) {
            total = nRgi;
        }
        const size_t g = std::min<size_t>(total, 32);
        for (size_t i = 0; i < total; ++i) {
            const size_t entry = perPower == 0 ? 0 : i / perPower;
            const double p = entry < 100 ? Get<int16_t>(b, 439 + 2 * entry) / 10.0 : 0.0;
            TesterStepRecord t = XptSequence::MeasurementStep(c, p, 4, i % 32 == 0, seg);
            sw.testerSteps.push_back(t);
            if (i >= 1 && (i + 1) % g == 0) {
                t.execute = 0;
                t.firstStep = 1;
                t.durationMs = double(g) * seg;
                sw.testerSteps.push_back(t);
            }
        }
    }
    if (d::IsAction(action, {0, 6, 7, 8, 12, 13, 14, 15})) {
        TesterStepRecord t = XptSequence::MeasurementStep(c, Get<int16_t>(b, 2058) / 100.0, 6, true, double(nMeas) * seg);
        t.execute = 0;
        sw.testerSteps.push_back(t);
    }
    if (d::IsAction(action, {7, 8, 12, 13, 15}))
        for (size_t k = 0; k < nMeas; ++k)
            sw.testerSteps.push_back(XptSequence::MeasurementStep(c, Get<int16_t>(b, 2058 + 2 * k) / 100.0, 7, k == 0, seg));
}

bool CSequenceBuilderXPTCalibration::CSeqXPTCalibrationImpl::AddXptBuildActivity(
    const SweepContext& c, const RZCXptCalParams& x, const XptStateParams& s, uint16_t mode, int32_t upperBound,
    sweep& sw, std::vector<std::string>& errors, bool segmentMode)
{
    using namespace SweepSlot;
    std::vector<uint8_t> block(XptSequence::kBuildBlockSize);
    const size_t row = detail_CSequenceBuilderXPTCalibration::BandwidthRow(s, c);
    if (!FillXptBuildParams(block.data(), s, row, mode, c.frequencyMode, upperBound, errors))
        return false;
    const bool box = s.Enable_XPT_Box_Meas == 1;
    if (box && block[21] == 1 && block[24] == 0 &&
        detail_CSequenceBuilderXPTCalibration::IsAction(block[2], {0, 1, 2, 3, 4, 5, 6, 7, 11, 13, 14, 15})) {
        errors.push_back(BuilderMessage("Rgi_Delta_SSS step of 0 gives no RGI-delta step count. Nothing built for PA state ",
                                        int(s.PA_State), ". ", detail_CSequenceBuilderXPTCalibration::kFill));
        return false;
    }
    if (segmentMode) {
        CalSeqSegment seg = NewBuildSegment(x.Seq_Bld_Seg_Dur, XptSequence::kActivityCode, c.segmentNumber);
        CRZCSegmentHandler::AllocMemoryXPTBldSeq(seg);
        std::memcpy(seg.xptBuild->bytes, block.data(), block.size());
        sw.AppendSegment(seg);
    } else {
        ESCSweepRecord& r = XptSequence::AppendBuildRecord(sw, x.Seq_Bld_Seg_Dur, c.segmentNumber);
        std::memcpy(r.bytes.data() + XptSequence::kRecordBuildBlock, block.data(), block.size());
    }
    if (box)
        AddXptBoxMeasSteps(c, block.data(), sw);
    else
        sw.testerSteps.push_back(BlankTesterStep());
    return true;
}

void CSequenceBuilderXPTCalibration::CSeqXPTCalibrationImpl::AddXptExecuteActivity(const SweepContext& c,
                                                                                    const RZCXptCalParams& x, sweep& sw,
                                                                                    bool segmentMode)
{
    using namespace SweepSlot;
    if (segmentMode) {
        // The build duration, as the phone expects.
        CalSeqSegment seg = NewExecSegment(x.Seq_Bld_Seg_Dur, XptSequence::kActivityCode, c.segmentNumber);
        sw.AppendSegment(seg);
    } else {
        XptSequence::AppendExecRecord(sw, x.Seq_Exec_Seg_Dur, c.segmentNumber);
    }
    sw.testerSteps.push_back(BlankTesterStep());
}

void CSequenceBuilderXPTCalibration::CSeqXPTCalibrationImpl::AddXptPollingActivity(const SweepContext& c,
                                                                                    const RZCXptCalParams& x, sweep& sw,
                                                                                    uint32_t mask, bool segmentMode)
{
    if (segmentMode) {
        CalSeqSegment seg =
            NewPollingSegment(x.Poll_Interval, x.Poll_Timeout, mask, XptSequence::kActivityCode, c.segmentNumber);
        seg.bytes[SweepSlot::kSegContent] = 1;
        sw.AppendSegment(seg);
    } else {
        XptSequence::AppendPollingRecord(sw, x.Poll_Interval, x.Poll_Timeout, mask, c.segmentNumber, true);
    }
    sw.testerSteps.push_back(BlankTesterStep());
}

bool CSequenceBuilderXPTCalibration::CSeqXPTCalibrationImpl::AddXPTCalibrationSequence(SweepContext& c,
                                                                                      ESCSweepParams& params, sweep& sw,
                                                                                      ESCSweepInfo& info,
                                                                                      std::vector<std::string>& errors,
                                                                                      bool segmentMode)
{
    using detail_CSequenceBuilderXPTCalibration::kSequence;
    if (params.currentTx == nullptr) {
        errors.push_back(BuilderMessage("The sweep has no current lookup entry (no Tx parameters).", kSequence));
        return false;
    }
    const RZCTxSweepParams& tx = *params.currentTx;
    const RZCXptCalParams& x = tx.xptCal;
    if (!ValidateParameters(c, x, params, errors)) {
        errors.push_back(BuilderMessage("XPT Parameters validation failed.", kSequence, "224"));
        return false;
    }
    if (segmentMode)
        c.segmentNumber = 30;
    else
        c.AdvanceSegmentNumber();
    CSequenceBuilderDataExchange dataExchange;
    for (uint16_t mode : x.XPT_Mode_List) {
        if (mode == 1 && c.secondaryBandwidthKey != 0xFFFF)
            continue;
        const std::vector<XptStateParams>& states = mode == 1 ? x.EPT_Params : x.ET_Params;
        for (size_t i = 0; i < states.size(); ++i) {
            const XptStateParams& s = states[i];
            int32_t upperBound = 0;
            if (c.frequencyMode == 0) {
                if (c.channelIndex < 0 || size_t(c.channelIndex) >= upperBoundChannels.size()) {
                    errors.push_back(BuilderMessage("Invalid Channel Index: ", c.channelIndex, " passed.", kSequence));
                    return false;
                }
                upperBound = upperBoundChannels[size_t(c.channelIndex)];
            } else {
                int64_t index = c.frequencyIndex;
                if (x.frequencyListXptPresent != 0) {
                    const size_t g = c.bandwidthList.size() == 1 ? 0 : 1;
                    const std::vector<int32_t> none;
                    const std::vector<int32_t>& list = g < x.Frequency_List_XPT.size() ? x.Frequency_List_XPT[g] : none;
                    auto it = std::find(list.begin(), list.end(), c.frequencyKHz);
                    if (it == list.end()) {
                        errors.push_back("[DEVud Parameter Validation Failure]: Expected frequency is not present in the "
                                         "frequency list in RF Cal parameter file.");
                        return false;
                    }
                    index = it - list.begin();
                }
                if (index < 0 || size_t(index) >= upperBoundFrequencies.size()) {
                    errors.push_back(BuilderMessage("Invalid Frequency Index: ", index, " passed.", kSequence));
                    return false;
                }
                upperBound = upperBoundFrequencies[size_t(index)];
            }
            if (!AddXptBuildActivity(c, x, s, mode, upperBound, sw, errors, segmentMode))
                continue;
            if (tx.txOptions.Enable_Timer != 0)
                AddXptPollingActivity(c, x, sw, 8, segmentMode);
            AddXptExecuteActivity(c, x, sw, segmentMode);
            if (tx.txOptions.Enable_Timer != 0)
                AddXptPollingActivity(c, x, sw, 16, segmentMode);
            if (i + 1 < states.size()) {
                c.segmentKind = 8;
                if (!segmentMode)
                    dataExchange.AppendSquenceActivities(c, params, sw, info, errors);
                c.segmentKind = 7;
            }
            ++c.segmentNumber;
        }
    }
    return true;
}

void CSequenceBuilderXPTCalibration::AppendSquenceActivities(SweepContext& context, ESCSweepParams& params, sweep& sw,
                                                             ESCSweepInfo& info, std::vector<std::string>& errors)
{
    if ((context.segmentKind != 1 && context.segmentKind != 7) || context.paths[0].deviceId == -1)
        return;
    m_impl->AddXPTCalibrationSequence(context, params, sw, info, errors, false);
    SaveSweepContext(context);
}

void CSequenceBuilderXPTCalibration::AppendSegments(SweepContext& context, ESCSweepParams& params, sweep& sw,
                                                    std::vector<std::string>& errors)
{
    if (context.paths[0].deviceId == -1)
        return;
    ESCSweepInfo info;
    ESCSweepInfo_Init(info);
    m_impl->AddXPTCalibrationSequence(context, params, sw, info, errors, true);
    SaveSweepContext(context);
}
