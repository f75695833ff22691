#include "sweep/CSequenceBuilderAAPT.h"

#include <cstring>

#include "base/CApplicationException.h"
#include "phonelib/band/CBandHelper.h"
#include "repository/IGlobalRepository.h"
#include "repository/TextHelpers.h"
#include "sweep/AptBlockWriter.h"
#include "sweep/BuilderMessage.h"
#include "sweep/BuilderShared.h"
#include "sweep/CAptTableInfo.h"
#include "sweep/CRZCSegmentHandler.h"
#include "sweep/DEVudStringUtil.h"
#include "sweep/XmlParamReaders.h"

namespace detail_CSequenceBuilderAAPT {

constexpr const char* kFail = "[DEVud Paramter Validation Failure] ";
constexpr size_t kMaxPaStates = 8;
constexpr size_t kMaxRgis = 64;

template <typename T>
void Put(uint8_t* b, size_t off, T v)
{
    std::memcpy(b + off, &v, sizeof(T));
}

std::vector<int16_t> ShortList(const std::string& text)
{
    std::vector<int16_t> out;
    ParseCommaListToShortVector(text, out, true);
    return out;
}

std::vector<double> DoubleList(const std::string& text)
{
    std::vector<double> out;
    DEVudStringUtil::StringToDoubleVector(text, out, true);
    return out;
}

// The list's value k, or the default past its end.
template <typename T>
T At(const std::vector<T>& list, size_t k, T fallback)
{
    return k < list.size() ? list[k] : fallback;
}

} // namespace detail_CSequenceBuilderAAPT

AptCharV3QueryKey CSequenceBuilderAAPT::QueryKey(const SweepContext& c)
{
    AptCharV3QueryKey key;
    const bool sub6 = c.technology == 18;
    key.technology = sub6 ? "NR5GSUB6" : CBandHelper::TechnologyToString(c.technology);
    if (c.bandwidthType == 7)
        key.bandwidth = "40";
    else
        key.bandwidth = sub6 ? CBandHelper::SUB6BandwidthToString(c.bandwidthType)
                             : CBandHelper::LTEBandwidthToString(c.bandwidthType);
    key.unit = "frequency";
    key.band = c.band;
    key.subBand = c.subBand;
    key.rfDevice = c.paths[0].deviceId;
    const CAptTableInfo& info = CAptTableInfo::GetInstance();
    key.manufactureId = info.manufactureId;
    key.productId = info.productId;
    key.revisionId = info.revisionId;
    key.value = c.frequencyKHz;
    return key;
}

void CSequenceBuilderAAPT::ValidateCommonParams(const SweepContext& c, const RZCTxSweepParams& tx,
                                                std::vector<std::string>& errors)
{
    using detail_CSequenceBuilderAAPT::kFail;
    if (tx.common.En_Box_Meas != 0)
        errors.push_back(BuilderMessage(kFail, "Box measurements are enabled, but not supported by AAPT cal."));
    else if (c.bandwidthList.size() > 2)
        errors.push_back(
            BuilderMessage(kFail, "Only up to 2 carriers supported, but ", c.bandwidthList.size(), " provided"));
}

void CSequenceBuilderAAPT::ValidateUpperBoundFrequency(const RZCTxSweepParams& tx, std::vector<std::string>& errors)
{
    if (SplitString(tx.txLin.Upper_Bound_Frequency, ';').empty())
        errors.push_back(BuilderMessage(detail_CSequenceBuilderAAPT::kFail,
                                        "Upper bound frequency list not specified in cal parameter file."));
}

void CSequenceBuilderAAPT::ValidateAaptParams(const RZCTxSweepParams& tx, std::vector<std::string>& errors)
{
    namespace d = detail_CSequenceBuilderAAPT;
    const std::vector<int16_t> states = d::ShortList(tx.aapt.PA_State_List);
    if (states.empty())
        errors.push_back(BuilderMessage(d::kFail, "No pa states provided in cal parameter file for AAPT cal."));
    if (states.size() > d::kMaxPaStates)
        errors.push_back(BuilderMessage(d::kFail, "Number of PA states provided for AAPT cal (", states.size(),
                                        ") exceeds the maximum allowed (", d::kMaxPaStates, ")."));
    if (tx.aapt.Ptarget_margin_db > tx.aapt.Fixed_RGI_IQ_backoff_db)
        errors.push_back(
            BuilderMessage(d::kFail, "Power target margin must be less than IQ backoff for fixed RGI sweep"));
}

void CSequenceBuilderAAPT::ValidateAll(const SweepContext& c, const RZCTxSweepParams& tx,
                                       std::vector<std::string>& errors)
{
    if (c.paths[0].deviceId == -1) {
        errors.push_back("Error while validating AAPT Cal params - TX path is invalid");
        return;
    }
    ValidateCommonParams(c, tx, errors);
    if (errors.empty())
        ValidateUpperBoundFrequency(tx, errors);
    if (errors.empty())
        ValidateAaptParams(tx, errors);
    if (errors.empty()) {
        IGlobalRepository* repo = GetGlobalRepository();
        if (repo == nullptr || !repo->GetBool("AptCharTblV3Present", false))
            errors.push_back("APT Char table was not loaded. Run DEVudInput node to load the char table before "
                             "executing AAPT cal.");
    }
}

CalSeqSegment CSequenceBuilderAAPT::BuildSegment(const RZCTxSweepParams& tx) const
{
    CalSeqSegment s = NewBuildSegment(uint16_t(tx.common.Bld_Seg_Duration_us), 6, m_segmentNumber);
    CRZCSegmentHandler::AllocMemoryAPTBldSeq(s);
    return s;
}

void CSequenceBuilderAAPT::AppendExecute(const RZCTxSweepParams& tx, uint8_t kind, sweep& sw) const
{
    CalSeqSegment s = NewExecSegment(tx.common.Meas_Seg_Duration_us, 6, m_segmentNumber);
    s.bytes[105] = kind;
    sw.AppendSegment(s);
}

void CSequenceBuilderAAPT::AddRgiDeltaSweep(const SweepContext& c, const RZCTxSweepParams& tx, sweep& sw,
                                            std::vector<std::string>& errors)
{
    namespace d = detail_CSequenceBuilderAAPT;
    using d::Put;
    using namespace AptBlock;
    CalSeqSegment s = BuildSegment(tx);
    uint8_t* b = s.apt->bytes.data();
    b[kVersion] = 7;
    b[kSecond] = (tx.common.En_Box_Meas != 0 || tx.txOptions.Enable_TxCal_RGIMeasLen != 0) ? 1 : 0;
    AptBlockWriter(b).InitAaptRegion(7, s.apt->groups);

    const std::vector<std::string> groups = SplitString(tx.txLin.Upper_Bound_Frequency, ';');
    if (groups.empty()) {
        errors.push_back(BuilderMessage(d::kFail, "No Upper Bound frequency provided in the cal parameter file."));
        return;
    }
    std::vector<int32_t> upper;
    ParseCommaListToIntVector(groups[0], upper, true);
    if (c.frequencyIndex < 0 || size_t(c.frequencyIndex) >= upper.size()) {
        errors.push_back(BuilderMessage(d::kFail, "Upper bound frequency list is too short. Length doesn't match the "
                                                  "frequency list in cal parameter file."));
        return;
    }
    Put<int32_t>(b, kV7, upper[size_t(c.frequencyIndex)]);
    Put<int16_t>(b, kV7 + 4, tx.common.Tx_Override_Seg_Duration_us);

    const std::vector<int16_t> states = d::ShortList(tx.txLin.PA_State_List);
    if (states.empty()) {
        errors.push_back(BuilderMessage(d::kFail, "No pa states provided in cal parameter file."));
        return;
    }
    if (states.size() > d::kMaxPaStates) {
        errors.push_back(BuilderMessage(d::kFail, "Number of PA states provided (", states.size(),
                                        ") exceeds the maximum allowed (", d::kMaxPaStates, ")."));
        return;
    }
    b[kV7 + 6] = uint8_t(states.size());
    std::vector<int32_t> bias, icq;
    ParseCommaListToIntVector(tx.txLin.Bias_List, bias, true);
    ParseCommaListToIntVector(tx.txLin.Icq_List, icq, true);
    const std::vector<double> start = d::DoubleList(tx.txLin.Exp_Start_Power_List);
    const std::vector<double> delta = d::DoubleList(tx.txLin.Exp_Delta_Power_List);
    const std::vector<double> gain = d::DoubleList(tx.txLin.PA_Gain_List);
    const std::vector<double> minDelta = d::DoubleList(tx.txLin.Min_Delta_Power_List);
    const std::vector<double> maxLin = d::DoubleList(tx.txLin.Max_Lin_Power_List);
    const std::vector<double> minLin = d::DoubleList(tx.txLin.Min_Lin_power_List);
    const bool limits = !minDelta.empty() && !maxLin.empty() && !minLin.empty();
    const std::vector<std::string> rgiGroups = SplitString(tx.txLin.RGI_List, ';');

    // Characterization defaults: the row with the largest bias over all groups.
    const AptCharV3QueryAnswer answer = QueryAptCharV3(QueryKey(c), errors);
    if (!answer.psatAvailable && tx.aapt.Disable_Psat == 0)
        throw CApplicationException("GENERAL_EXCEPTION",
                                    "PSat data was not found in APTBiasChar input file. AAPT cal requires Saturated "
                                    "Power data unless explicitly disabled by debug param Disable_Psat \n");
    uint16_t charBias = 0;
    uint32_t charIcq = 0;
    bool found = false;
    for (const AptV8Group& g : answer.groups)
        for (const AptV8Item& row : g.items)
            if (!found || row.i1 > charBias) {
                found = true;
                charBias = row.i1;
                charIcq = row.i2;
            }

    for (size_t k = 0; k < states.size(); ++k) {
        std::vector<int16_t> rgis;
        if (k < rgiGroups.size())
            DEVudStringUtil::ListStringToShortVector(rgiGroups[k], rgis);
        if (rgis.empty()) {
            errors.push_back(BuilderMessage(d::kFail, "No RGI list specified for pa state ", states[k],
                                            " in cal parameter file."));
            return;
        }
        if (rgis.size() > d::kMaxRgis) {
            errors.push_back(BuilderMessage(d::kFail, "Number of RGIs provided (", rgis.size(),
                                            ") exceeds the maximum allowed (", d::kMaxRgis, ") for pa state ",
                                            states[k]));
            return;
        }
        uint8_t* r = b + kV7Entries + kV7Entry * k;
        r[V7::kA] = uint8_t(states[k]);
        Put<uint16_t>(r, V7::kB, bias.empty() ? charBias : uint16_t(d::At(bias, k, 0)));
        Put<uint32_t>(r, V7::kC, icq.empty() ? charIcq : uint32_t(d::At(icq, k, 0)));
        r[V7::kListCount] = uint8_t(rgis.size());
        for (size_t i = 0; i < rgis.size(); ++i)
            Put<int16_t>(r, V7::kList + 2 * i, rgis[i]);
        r[V7::kListMode] = tx.common.Expected_Power_Option;
        const uint16_t step = uint16_t(AptX10(d::At(delta, k, 1.0)));
        uint16_t power = uint16_t(AptX10(d::At(start, k, 10.0)));
        for (size_t i = 0; i < rgis.size(); ++i) {
            if (i > 0)
                power = uint16_t(power - step);
            Put<uint16_t>(r, V7::kValues + 2 * i, power);
        }
        Put<int16_t>(r, V7::kD, AptX10(d::At(gain, k, 0.0)));
        r[V7::kE] = limits ? 1 : 0;
        if (limits) {
            Put<int16_t>(r, V7::kF, AptX10(d::At(maxLin, k, 0.0)));
            Put<int16_t>(r, V7::kG, AptX10(d::At(minLin, k, 30.0)));
            Put<int16_t>(r, V7::kH, AptX10(d::At(minDelta, k, 0.0)));
        }
    }
    sw.AppendSegment(s);
    AppendExecute(tx, 7, sw);
}

void CSequenceBuilderAAPT::AddFixedRgiSweep(const SweepContext& c, const RZCTxSweepParams& tx, sweep& sw,
                                            std::vector<std::string>& errors)
{
    namespace d = detail_CSequenceBuilderAAPT;
    using d::Put;
    using namespace AptBlock;
    CalSeqSegment s = BuildSegment(tx);
    uint8_t* b = s.apt->bytes.data();
    b[kVersion] = 8;
    AptBlockWriter(b).InitAaptRegion(8, s.apt->groups);
    const std::vector<int16_t> states = d::ShortList(tx.aapt.PA_State_List);  // at most 8 (validated)
    b[kV8 + V8::kNameLength] = uint8_t(states.size());
    for (size_t k = 0; k < states.size() && k < kMaxName; ++k)
        b[kV8 + V8::kName + k] = uint8_t(states[k]);
    Put<int16_t>(b, kV8 + V8::kP, AptX10(tx.aapt.Fixed_RGI_IQ_backoff_db));
    Put<int16_t>(b, kV8 + V8::kQ, AptX10(tx.aapt.Ptarget_margin_db));
    Put<int16_t>(b, kV8 + V8::kR, AptX10(tx.aapt.Ptarget_adjust_db));
    b[kV8 + V8::kS] = tx.aapt.Disable_Psat;
    AptCharV3QueryAnswer answer = QueryAptCharV3(QueryKey(c), errors);
    // The group count; the group array travels as the block's typed list.
    Put<uint32_t>(b, kV8 + V8::kGroupCount, uint32_t(answer.groups.size()));
    s.apt->groups = std::move(answer.groups);
    sw.AppendSegment(s);
    AppendExecute(tx, 8, sw);
}

void CSequenceBuilderAAPT::AddPoutConverge(const SweepContext& /*c*/, const RZCTxSweepParams& tx, sweep& sw,
                                           std::vector<std::string>& /*errors*/)
{
    namespace d = detail_CSequenceBuilderAAPT;
    using namespace AptBlock;
    CalSeqSegment s = BuildSegment(tx);
    uint8_t* b = s.apt->bytes.data();
    b[kVersion] = 9;
    AptBlockWriter(b).InitAaptRegion(9, s.apt->groups);
    const std::vector<int16_t> states = d::ShortList(tx.aapt.PA_State_List);
    b[kV9 + V9::kNameLength] = uint8_t(states.size());
    for (size_t k = 0; k < states.size() && k < kMaxName; ++k)
        b[kV9 + V9::kName + k] = uint8_t(states[k]);
    sw.AppendSegment(s);
    AppendExecute(tx, 9, sw);
}

void CSequenceBuilderAAPT::BuildAll(const SweepContext& c, const RZCTxSweepParams& tx, sweep& sw,
                                    std::vector<std::string>& errors)
{
    if (tx.aapt.Disable_RGI_Delta == 0)
        AddRgiDeltaSweep(c, tx, sw, errors);
    if (errors.empty() && tx.aapt.Disable_Fixed_RGI == 0)
        AddFixedRgiSweep(c, tx, sw, errors);
    if (errors.empty() && tx.aapt.Disable_Pout_Converge == 0)
        AddPoutConverge(c, tx, sw, errors);
}

void CSequenceBuilderAAPT::AppendSegments(SweepContext& context, ESCSweepParams& params, sweep& sw,
                                          std::vector<std::string>& errors)
{
    if (params.currentTx == nullptr) {
        errors.push_back("The sweep has no current lookup entry (no Tx parameters).CSequenceBuilderAAPT::AppendSegments");
        return;
    }
    const RZCTxSweepParams& tx = *params.currentTx;
    ValidateAll(context, tx, errors);
    if (errors.empty())
        BuildAll(context, tx, sw, errors);
    SaveSweepContext(context);
}
