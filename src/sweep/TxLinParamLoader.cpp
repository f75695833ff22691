#include "sweep/TxLinParamLoader.h"

#include "base/CApplicationException.h"
#include "phonelib/band/CBandHelper.h"
#include "repository/IGlobalRepository.h"
#include "repository/TextHelpers.h"
#include "sweep/BuilderMessage.h"
#include "sweep/CommaListParse.h"
#include "sweep/DEVudStringUtil.h"
#include "sweep/Sweep.h"

namespace TxLinParamLoader {

const RZCTxSweepParams& TxParamsOf(const ESCSweepParams& params)
{
    static const RZCTxSweepParams none;
    return params.currentTx != nullptr ? *params.currentTx : none;
}

bool MeasurementAssist(const RZCTxSweepParams& tx)
{
    return tx.common.En_Box_Meas == 1 || tx.txOptions.Enable_TxCal_RGIMeasLen == 1;
}

bool RepositoryHas(const char* key)
{
    IGlobalRepository* repo = GetGlobalRepository();
    return repo != nullptr && repo->HasKey(key);
}

void LoadDurations(const RZCTxSweepParams& tx, uint16_t sectionBuild, uint16_t sectionExec, uint16_t buildDefault,
                   int32_t technology, bool withOverride, uint16_t& build, uint16_t& exec, uint16_t& overrideUs)
{
    build = sectionBuild != 0 ? sectionBuild : buildDefault;
    exec = sectionExec != 0 ? sectionExec : tx.common.Meas_Seg_Duration_us;
    if (withOverride)
        overrideUs = tx.common.Tx_Override_Seg_Duration_us != 0 ? uint16_t(tx.common.Tx_Override_Seg_Duration_us)
                                                                 : DefaultOverrideDuration(technology, overrideUs);
}

uint16_t DefaultOverrideDuration(int32_t technology, uint16_t current)
{
    switch (technology) {
    case 0:
        return 417;
    case 1:
        return 464;
    case 10:
        return 500;
    case 11:
        return 675;
    default:
        return current;
    }
}

void ParseUShorts(const std::string& text, std::vector<uint16_t>& out)
{
    ParseCommaListToUShortVector(text, out, true);
}

void ParseUnsigned(const std::string& text, std::vector<uint32_t>& out)
{
    CommaListParse::Append<uint32_t>(text, out, true, "32-bit unsigned", "TxLinParamLoader::ParseUnsigned");
}

void ParseDoubles(const std::string& text, std::vector<double>& out)
{
    DEVudStringUtil::StringToDoubleVector(text, out, true);
}

std::vector<std::vector<uint16_t>> ParseRgiGroups(const std::string& text, size_t paStates)
{
    std::vector<std::vector<uint16_t>> lists(paStates);
    const std::vector<std::string> groups = SplitString(text, ';');
    for (size_t g = 0; g < groups.size() && g < paStates; ++g) {
        std::vector<int16_t> values;
        DEVudStringUtil::ListStringToShortVector(groups[g], values);
        lists[g].assign(values.begin(), values.end());
    }
    return lists;
}

void LoadFrequencyPlan(const RZCTxLinParams& lin, const RZCCommonParams& common, const SweepContext& context,
                       std::vector<uint32_t>& upperBounds, std::vector<uint32_t>& frequencies,
                       std::vector<std::string>& errors)
{
    const size_t bandwidths = context.bandwidthList.size();
    upperBounds.clear();
    if (lin.Frequency_List_APT_Present != 0) {
        const auto& g = lin.Upper_Bound_Frequency_APT[bandwidths == 1 ? 0 : 1];
        upperBounds.assign(g.begin(), g.end());
    } else {
        const std::vector<std::string> groups = SplitString(lin.Upper_Bound_Frequency, ';');
        if (groups.empty()) {
            errors.emplace_back("[DEVud Parameter Validation Failure]: Upper Bound Frequency not present for 10M in RF "
                                "Cal parameter file.");
        } else {
            ParseUnsigned(groups[0], upperBounds);
            if (bandwidths == 2 && !common.Frequency_List2.empty()) {
                if (groups.size() == 2)
                    ParseUnsigned(groups[1], upperBounds);
                else
                    errors.emplace_back("[DEVud Parameter Validation Failure]: Upper Bound Frequency not present for "
                                        "40M in RF Cal parameter file.");
            }
        }
    }
    const std::vector<int32_t>* f = &common.Frequency_List;
    if (lin.Frequency_List_APT_Present != 0)
        f = &lin.Frequency_List_APT[bandwidths == 1 ? 0 : 1];
    else if (bandwidths == 2 && !common.Frequency_List2.empty())
        f = &common.Frequency_List2;
    frequencies.assign(f->begin(), f->end());
}

void LoadExpectedPowerLists(uint8_t option, const RZCTxLinParams& lin, std::vector<double>& start,
                            std::vector<double>& delta, std::vector<double>& paGain)
{
    start.clear();
    delta.clear();
    paGain.clear();
    auto fail = [](const char* text) { throw CApplicationException("", text, "", -1); };
    if (option == 1) {
        if (lin.Exp_Start_Power_List.empty() || lin.Exp_Delta_Power_List.empty())
            fail("[DEVud Parameter Validation Failure]: Expected power option is set to (defaults to) 1 in RF Cal "
                 "parameter file, but Exp_Start_Power_List or Exp_Delta_Power_List (or both) parameter(s) is not "
                 "present.");
        ParseDoubles(lin.Exp_Start_Power_List, start);
        ParseDoubles(lin.Exp_Delta_Power_List, delta);
    } else if (option == 2) {
        if (lin.PA_Gain_List.empty())
            fail("[DEVud Parameter Validation Failure]: Expected power option is set to 2 in RF Cal parameter file, but "
                 "PA_Gain_List parameter is not present.");
        ParseDoubles(lin.PA_Gain_List, paGain);
    } else if (option == 3) {
        if (lin.Exp_Start_Power_List.empty())
            fail("[DEVud Parameter Validation Failure]: Expected power option is set to 3 in RF Cal parameter file, but "
                 "Exp_Start_Power_List parameter is not present.");
        ParseDoubles(lin.Exp_Start_Power_List, start);
    }
}

namespace {
namespace detail_TxLinParamLoader {

void CheckAscending(const std::vector<double>& v, const char* name, std::vector<std::string>& errors)
{
    for (size_t i = 1; i < v.size(); ++i) {
        if (v[i] < v[i - 1]) {
            errors.push_back(BuilderMessage("Parameter Error. <", name, "> is not in ascending sorted order."));
            return;
        }
    }
}

} // namespace detail_TxLinParamLoader
} // namespace

void CheckPlanAgainstBounds(const std::vector<double>& values, const std::vector<double>& upper, const char* plan,
                            const char* bounds, std::vector<std::string>& errors)
{
    detail_TxLinParamLoader::CheckAscending(values, plan, errors);
    detail_TxLinParamLoader::CheckAscending(upper, bounds, errors);
    const size_t n = upper.size();
    for (size_t i = 0; i < n && i < values.size(); ++i) {
        if (upper[i] < values[i])
            errors.push_back(BuilderMessage("Parameter Error. <", bounds, ">[", i, "] must be greater than <", plan,
                                            ">[", i, "]."));
        if (i > 0 && i + 1 < n && i + 1 < values.size() && values[i + 1] < upper[i])
            errors.push_back(
                BuilderMessage("Parameter Error. <", bounds, ">[", i, "] is greater than <", plan, ">[", i + 1, "]"));
    }
}

double UplinkMHz(const SweepContext& context, int32_t channel)
{
    const int bandType = CBandHelper::BandNumberToBandType(context.band, context.technology);
    if (!CBandHelper::IsValidChannel(bandType, channel))
        return 0.0;
    return CBandHelper::CalculateULFrequency(bandType, channel, true);
}

void CheckChannelPlan(const SweepContext& context, const std::vector<int32_t>& channels,
                      const std::vector<uint32_t>& upperBounds, std::vector<std::string>& errors)
{
    std::vector<double> cl, ub;
    for (size_t i = 0; i < channels.size() && i < upperBounds.size(); ++i) {
        cl.push_back(UplinkMHz(context, channels[i]));
        ub.push_back(UplinkMHz(context, int32_t(upperBounds[i])));
    }
    CheckPlanAgainstBounds(cl, ub, "Channel_List", "Upper_Bound_Channel", errors);
}

} // namespace TxLinParamLoader
