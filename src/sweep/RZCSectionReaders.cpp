#include "sweep/RZCSectionReaders.h"

#include <cstdlib>

#include "logging/streams/CUIManagerV1_0.h"
#include "phonelib/band/CBandHelper.h"
#include "repository/TextHelpers.h"
#include "sweep/DEVudStringUtil.h"

void ReadRZCTxLinCharSection(const XmlElement& e, RZCTxLinCharParams& r)
{
    if (!e)
        return;
    ReadXmlUIntListParam(e, "Channel_List", r.Channel_List);
    ReadXmlUIntListParam(e, "Frequency_List", r.Frequency_List);
    ReadXmlUShortListParam(e, "Gain_State_List", r.Gain_State_List);
    ReadXmlShortListParam(e, "Tx_Power_dBm_List", r.Tx_Power_dBm_List);
    ReadXmlUShortListParam(e, "Offset_Pwr_Limit_List", r.Offset_Pwr_Limit_List);
    ReadXmlUShortListParam(e, "PA_State_List", r.PA_State_List);
    ReadXmlUShortListParam(e, "RGI_List", r.RGI_List);
    ReadXmlUShortListParam(e, "Bias_List", r.Bias_List);
    ReadXmlUShortListParam(e, "Icq_List", r.Icq_List);
    ReadXmlUShortListParam(e, "IQGain_List", r.IQGain_List);
    ReadXmlIntParam(e, "Max_LSE", r.Max_LSE);
    ReadXmlIntAsDouble(e, "Meas_Tx_pwr_margin", r.Meas_Tx_pwr_margin);
    ReadXmlU8Param(e, "Number_Of_Captures", r.Number_Of_Captures);
    ReadXmlIntParam(e, "Therm_ADC_Limit", r.Therm_ADC_Limit);
    ReadXmlBoolParam(e, "Use_FBRx_Char_Results", r.Use_Tx_Char_Data);
    ReadXmlBoolParam(e, "Use_Tx_Char_Data", r.Use_Tx_Char_Data);
    ReadXmlU8Param(e, "Power_Class", r.Power_Class);
    ReadXmlBoolParam(e, "Enable_Common_Cal", r.Enable_Common_Cal);
    // Rewritten on every read: without the element the code is -1.
    r.Common_Cal_Tech = CBandHelper::TechnologyFromString(GetXmlChildText(e, "Common_Cal_Tech"));
    ReadXmlIntParam(e, "Common_Cal_Band", r.Common_Cal_Band);
    ReadXmlU8Param(e, "Common_Cal_SubBand", r.Common_Cal_SubBand);
    ReadXmlBoolParam(e, "Common_Cal_Interpolate_Results", r.Common_Cal_Interpolate_Results);

    // ";"-separated groups (empty ones dropped), each a list expression; the
    // values are appended to the inherited lists of the same position.
    std::vector<std::string> groups;
    for (const std::string& g : SplitString(GetXmlChildText(e, "RGI_List_SSS"), ';'))
        if (g.find_first_not_of(" \t\r\n\f\v") != std::string::npos)
            groups.push_back(g);
    r.RGI_List_SSS.resize(groups.size());
    for (size_t k = 0; k < groups.size(); ++k) {
        std::vector<int16_t> values;
        DEVudStringUtil::ListStringToShortVector(groups[k], values);
        for (int16_t v : values)
            r.RGI_List_SSS[k].push_back(uint16_t(v));
    }
    ReadXmlShortListParam(e, "Exp_Start_Power_List_dBm", r.Exp_Start_Power_List_dBm);
}

void ReadRZCRxGainSection(const XmlElement& e, RZCRxGainParams& r)
{
    if (!e)
        return;
    ReadXmlIntListParam(e, "Channel_List", r.Channel_List);
    ReadXmlIntListParam(e, "Frequency_List", r.Frequency_List);
    ReadXmlIntListParam(e, "Gain_States", r.Gain_States);
    ReadXmlIntListParam(e, "Gain_Limit_Max", r.Gain_Limit_Max);
    ReadXmlIntListParam(e, "Gain_Limit_Min", r.Gain_Limit_Min);
    ReadXmlIntListParam(e, "Power_Mode", r.Power_Mode);
    ReadXmlIntListParam(e, "DL_Powers", r.DL_Powers);
    ReadXmlU16Param(e, "Num_Gain_States_Per_Segment", r.Num_Gain_States_Per_Segment);
    ReadXmlU16Param(e, "AGC_Settling_Time", r.AGC_Settling_Time);
    ReadXmlU16Param(e, "Accumulation_Time", r.Accumulation_Time);
    ReadXmlU16Param(e, "Measurement_Purpose", r.Measurement_Purpose);
    ReadXmlIntParam(e, "Preferred_Device", r.Preferred_Device);
}

void ReadRZCRxRsbSection(const XmlElement& e, RZCRxRsbParams& r)
{
    if (!e)
        return;
    ReadXmlIntParam(e, "LNA_Gain_State", r.LNA_Gain_State);
    ReadXmlIntAsDouble(e, "DL_Level_dBm", r.DL_Level_dBm);
    ReadXmlIntParam(e, "Accumulation_Time_us", r.Accumulation_Time_us);
    ReadXmlIntParam(e, "AGC_Settling_Time_us", r.AGC_Settling_Time_us);
    ReadXmlU16Param(e, "Action_Mask", r.Action_Mask);
    ReadXmlIntAsDouble(e, "Pre_Cal_RSB_Max_Lim_dB", r.Pre_Cal_RSB_Max_Lim_dB);
    ReadXmlIntAsDouble(e, "Post_Cal_RSB_Max_Lim_dB", r.Post_Cal_RSB_Max_Lim_dB);
}

void ReadRZCRxTriggerSection(const XmlElement& e, RZCRxTriggerParams& r)
{
    if (!e)
        return;
    ReadXmlUShortListParam(e, "Gain_State", r.Gain_State);
    ReadXmlIntListParam(e, "Trigger_Threshold_dB", r.Trigger_Threshold_dB);
    ReadXmlUIntListParam(e, "Number_Of_Samples", r.Number_Of_Samples);
    ReadXmlUIntListParam(e, "Poll_Interval_us", r.Poll_Interval_us);
    ReadXmlIntAsDouble(e, "Trigger_DL_Level_dBm", r.Trigger_DL_Level_dBm);
}

void ReadRZCXoCalSection(const XmlElement& e, RZCXOCalParams& r)
{
    if (!e)
        return;
    // The flags of this section are numbers: "1" sets, "TRUE" reads as 0.
    ReadXmlU8Param(e, "Enable_XO_Duty_Cycle_Cal", r.Enable_XO_Duty_Cycle_Cal);
    ReadXmlU8Param(e, "XO_Action", r.XO_Action);
    ReadXmlIntAsDouble(e, "DL_Level_dBm", r.DL_Level_dBm);
    ReadXmlIntParam(e, "Temperature_span", r.Temperature_span);
    ReadXmlU16Param(e, "Min_Ft_Samples", r.Min_Ft_Samples);
    ReadXmlU16Param(e, "Max_Ft_Samples", r.Max_Ft_Samples);
    ReadXmlU16Param(e, "Substage_Time", r.Substage_Time);
    int32_t timeout = r.Timeout_Time;
    ReadXmlIntParam(e, "Timeout_Time", timeout);
    if (timeout > 0xFFFF) {
        GetUIManager()->WriteError("Timeout_Time " + std::to_string(timeout) + " does not fit 16 bits; 65535 is used",
                                   true);
        timeout = 0xFFFF;
    }
    r.Timeout_Time = uint16_t(timeout);
    ReadXmlU8Param(e, "Update_NV", r.Update_NV);
    ReadXmlU8Param(e, "Xtal", r.Xtal);
    ReadXmlU8Param(e, "LNA_Gain_State", r.LNA_Gain_State);
    ReadXmlU8Param(e, "Enable_All_Tech_XOCal", r.Enable_All_Tech_XOCal);
    ReadXmlIntListParam(e, "Poll_Interval_us", r.Poll_Interval_us);
}
