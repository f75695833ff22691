#include "sweep/RZCCommonSection.h"

#include <algorithm>

#include "base/CApplicationException.h"
#include "logging/streams/CUIManagerV1_0.h"
#include "repository/TextHelpers.h"

void ReadRZCCommonParams(const XmlElement& section, RZCCommonParams& c)
{
    if (!section)
        return;
    ReadXmlIntParam(section, "Ref_Channel", c.Ref_Channel);
    ReadXmlIntParam(section, "Ref_Frequency", c.Ref_Frequency);
    ReadXmlU8Param(section, "Expected_Power_Option", c.Expected_Power_Option);
    ReadXmlU8Param(section, "Get_Rgi_List_From_DUT", c.Get_Rgi_List_From_DUT);
    ReadXmlBoolParam(section, "En_Compress_Esc_Req", c.En_Compress_Esc_Req);
    ReadXmlBoolParam(section, "En_Compress_Esc_Res", c.En_Compress_Esc_Res);
    ReadXmlBoolParam(section, "En_Box_Meas", c.En_Box_Meas);
    ReadXmlBoolParam(section, "En_Parallel_Retune_Build", c.En_Parallel_Retune_Build);
    ReadXmlBoolParam(section, "En_Early_Rx_Build_Segments", c.En_Early_Rx_Build_Segments);
    ReadXmlDoubleParam(section, "Tx_Pwr_Delta_Limit", c.Tx_Pwr_Delta_Limit);
    ReadXmlIntListParam(section, "Channel_List", c.Channel_List);

    // "first;second": the first part replaces the first list, every later
    // non-empty part the second list (the last one wins).
    const std::string frequencies = GetXmlChildText(section, "Frequency_List");
    if (!frequencies.empty()) {
        const std::vector<std::string> parts = SplitString(frequencies, ';');
        for (size_t k = 0; k < parts.size(); ++k) {
            if (parts[k].find_first_not_of(" \t\r\n\f\v") == std::string::npos)
                continue;
            std::vector<int32_t> list;
            ParseCommaListToIntVector(parts[k], list, true);
            (k == 0 ? c.Frequency_List : c.Frequency_List2) = std::move(list);
        }
    }

    XmlElement timing;
    FindDirectChildElement(timing, section, "Timing_Params");
    ReadXmlIntParam(timing, "Config_Seg_Duration_us", c.Config_Seg_Duration_us);
    ReadXmlIntParam(timing, "Tuning_Seg_Duration_us", c.Tuning_Seg_Duration_us);
    ReadXmlIntParam(timing, "Tuning_BW_Seg_Duration_us", c.Tuning_BW_Seg_Duration_us);
    ReadXmlIntParam(timing, "Tuning_Path_Seg_Duration_us", c.Tuning_Path_Seg_Duration_us);
    ReadXmlU16Param(timing, "Meas_Seg_Duration_us", c.Meas_Seg_Duration_us);
    uint16_t bld = uint16_t(c.Bld_Seg_Duration_us);
    ReadXmlU16Param(timing, "Bld_Seg_Duration_us", bld);
    c.Bld_Seg_Duration_us = int16_t(bld);
    uint16_t txOverride = uint16_t(c.Tx_Override_Seg_Duration_us);
    ReadXmlU16Param(timing, "Tx_Override_Seg_Duration_us", txOverride);
    c.Tx_Override_Seg_Duration_us = int16_t(txOverride);
    ReadXmlIntParam(timing, "Data_Seg_Duration_us", c.Data_Seg_Duration_us);
    ReadXmlIntParam(timing, "Data_Max_Response_size", c.Data_Max_Response_size);
    ReadXmlIntParam(timing, "Radio_Setup_Polling_Timeout_us", c.Radio_Setup_Polling_Timeout_us);
    ReadXmlU16Param(timing, "Radio_Setup_Polling_Interval_us", c.Radio_Setup_Polling_Interval_us);

    if (c.Radio_Setup_Polling_Timeout_us != 0 && c.Radio_Setup_Polling_Interval_us != 0) {
        if (int64_t(c.Radio_Setup_Polling_Interval_us) > int64_t(c.Radio_Setup_Polling_Timeout_us)) {
            const std::string text =
                "Invalid param: Radio_Setup_Polling_Interval_us must be less than Radio_Setup_Polling_Timeout_us";
            GetUIManager()->WriteError(text, true);
            throw CApplicationException("GENERAL_EXCEPTION", text, kRZCParamsSource);
        }
        c.radioSetupPolling = 1;
    }

    XmlElement waveform;
    FindDirectChildElement(waveform, section, "Waveform_Params");
    ReadXmlU8Param(waveform, "Tx_Waveform_Type", c.Tx_Waveform_Type);
    const std::string bw = GetXmlChildText(waveform, "Tx_Rx_BW_Type");
    if (!bw.empty()) {
        c.Tx_Rx_BW_Type.clear();
        std::vector<std::string> seen;
        for (const std::string& part : SplitString(bw, ';')) {
            if (std::find(seen.begin(), seen.end(), part) != seen.end())
                continue;  // a repeated part adds nothing
            seen.push_back(part);
            std::vector<int32_t> list;
            ParseCommaListToIntVector(part, list, true);
            c.Tx_Rx_BW_Type.push_back(std::move(list));
        }
    }
    ReadXmlIntParam(waveform, "DL_CW_Offset_KHz", c.DL_CW_Offset_KHz);
    ReadXmlDoubleParam(waveform, "DL_Power_Offset", c.DL_Power_Offset);
    ReadXmlU8Param(waveform, "DL_WaveformType", c.DL_WaveformType);
    ReadXmlU8Param(waveform, "LTE_Num_RBs", c.LTE_Num_RBs);
    ReadXmlU8Param(waveform, "LTE_Start_RB", c.LTE_Start_RB);
    ReadXmlIntParam(waveform, "SCS", c.SCS);

    XmlElement overrides;
    FindDirectChildElement(overrides, section, "Override_Params");
    ReadXmlIntListParam(overrides, "RFM_Path_index_Override", c.RFM_Path_index_Override);
    ReadXmlIntListParam(overrides, "Antenna_Number_Inclusion_List", c.Antenna_Number_Inclusion_List);
    ReadXmlUShortListParam(overrides, "NDR_States_List", c.NDR_States_List);
}

namespace detail_RZCCommonSection {

// The next multiple of m at or above v (v itself when already one).
int64_t RoundUp(int64_t v, int64_t m) { return v % m == 0 ? v : m * (v / m + 1); }

} // namespace detail_RZCCommonSection

void AlignRZCSegmentDurations(RZCCommonParams& c)
{
    using detail_RZCCommonSection::RoundUp;
    const int64_t m = c.Meas_Seg_Duration_us;
    if (m == 0) {
        GetUIManager()->WriteError(
            "Meas_Seg_Duration_us is 0: segment durations are not aligned to the measurement segment duration", true);
    } else {
        for (int32_t* field : {&c.Config_Seg_Duration_us, &c.Tuning_Seg_Duration_us}) {
            const int64_t rounded = RoundUp(*field, m);
            if (rounded > 0 && rounded <= INT32_MAX)
                *field = int32_t(rounded);
        }
    }
    int64_t data = c.Data_Seg_Duration_us;
    if (m != 0) {
        const int64_t rounded = RoundUp(data, m);
        if (rounded > 0)
            data = rounded;
    }
    if (data > 0xFFFF) {
        const int64_t limit = m != 0 && m <= 0xFFFF ? (0xFFFF / m) * m : 0xFFFF;
        GetUIManager()->WriteError("Data_Seg_Duration_us " + std::to_string(c.Data_Seg_Duration_us) +
                                       " does not fit 16 bits; " + std::to_string(limit) + " is used",
                                   true);
        data = limit;
    } else if (data < 0) {
        data = data & 0xFFFF;  // the 16-bit field the segments carry
    }
    c.Data_Seg_Duration_us = int32_t(data);
}

void ReadRZCCommonCCParams(const XmlElement& section, RZCCommonCCParams& c)
{
    if (!section)
        return;
    ReadXmlIntParam(section, "Ref_Channel", c.Ref_Channel);
    ReadXmlIntParam(section, "Ref_Frequency", c.Ref_Frequency);
    ReadXmlBoolParam(section, "En_Compress_Esc_Req", c.En_Compress_Esc_Req);
    ReadXmlBoolParam(section, "En_Compress_Esc_Res", c.En_Compress_Esc_Res);
    ReadXmlBoolParam(section, "En_Debug_Mode", c.En_Debug_Mode);
    ReadXmlIntParam(section, "En_Log_Mask", c.En_Log_Mask);
    ReadXmlBoolParam(section, "Skip_Radio_TearDown", c.Skip_Radio_TearDown);
    ReadXmlBoolParam(section, "Skip_DeInit", c.Skip_DeInit);
    ReadXmlIntListParam(section, "Channel_List", c.Channel_List);
    ReadXmlIntListParam(section, "Frequency_List", c.Frequency_List);
    ReadXmlIntListParam(section, "Channel_Per_CC_List", c.Channel_Per_CC_List);
    ReadXmlIntListParam(section, "RB_Count_Per_CC_List", c.RB_Count_Per_CC_List);
    ReadXmlIntListParam(section, "RB_Start_Per_CC_List", c.RB_Start_Per_CC_List);
    ReadXmlUIntListParam(section, "BW_Per_CC_kHz_List", c.BW_Per_CC_kHz_List);
    ReadXmlUIntListParam(section, "SCS_Per_CC_List", c.SCS_Per_CC_List);
    ReadXmlUIntListParam(section, "Frequency_Per_CC_List", c.Frequency_Per_CC_List);
    ReadXmlIntParam(section, "RF_TRx_Device_Override_Mask", c.RF_TRx_Device_Override_Mask);
    ReadXmlU16Param(section, "Max_Num_RFTRx_Devices_Per_Segment", c.Max_Num_RFTRx_Devices_Per_Segment);
    ReadXmlUIntListParam(section, "MIMO_Chain_Override_List", c.MIMO_Chain_Override_List);
    XmlElement timing;
    FindDirectChildElement(timing, section, "Timing_Params");
    ReadXmlU16Param(timing, "Config_Seg_Duration_us", c.Config_Seg_Duration_us);
    ReadXmlU16Param(timing, "Tuning_Seg_Duration_us", c.Tuning_Seg_Duration_us);
    ReadXmlU16Param(timing, "Tuning_BW_Seg_Druation_us", c.Tuning_BW_Seg_Druation_us);
    ReadXmlU16Param(timing, "Tuning_Path_Seg_Druation_us", c.Tuning_Path_Seg_Druation_us);
    ReadXmlU16Param(timing, "Meas_Seg_Duration_us", c.Meas_Seg_Duration_us);
    ReadXmlU16Param(timing, "Tx_Override_Seg_Duration_us", c.Tx_Override_Seg_Duration_us);
    ReadXmlIntParam(timing, "Data_Seg_Duration_us", c.Data_Seg_Duration_us);
    ReadXmlIntParam(timing, "Data_Max_Response_size", c.Data_Max_Response_size);
}

namespace detail_RZCCommonSection {

[[noreturn]] void CommonCCFailure(const std::string& text)
{
    GetUIManager()->WriteError(text, true);
    throw CApplicationException("GENERAL_EXCEPTION", text, kRZCParamsSource);
}

void CheckCount(const char* name, size_t count, size_t rbCount)
{
    if (count != rbCount)
        CommonCCFailure(std::string("Number of entires in ") + name + ", " + std::to_string(count) +
                        ", is not equal to the number of entries in RB_Count_Per_CC_List" + std::to_string(rbCount) +
                        ": ");
}

} // namespace detail_RZCCommonSection

void ValidateRZCCommonCCParams(const RZCCommonCCParams& c)
{
    using namespace detail_RZCCommonSection;
    constexpr size_t kMaxChannels = 16;
    if (c.Channel_List.size() > kMaxChannels)
        CommonCCFailure("Number of Channels requested, " + std::to_string(c.Channel_List.size()) + ", exceeds " +
                        std::to_string(kMaxChannels) + ": ");
    const size_t rb = c.RB_Count_Per_CC_List.size();
    if (!c.Channel_Per_CC_List.empty())
        CheckCount("Channel_Per_CC_List", c.Channel_Per_CC_List.size(), rb);
    CheckCount("RB_Start_Per_CC_List", c.RB_Start_Per_CC_List.size(), rb);
    CheckCount("BW_Per_CC_kHz_List", c.BW_Per_CC_kHz_List.size(), rb);
}
