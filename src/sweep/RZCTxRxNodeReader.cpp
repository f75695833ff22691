#include "sweep/RZCTxRxNodeReader.h"

#include "sweep/RZCCommonSection.h"
#include "sweep/RZCParamStore.h"
#include "sweep/RZCSectionReaders.h"

void ReadRZCCalTypeFlags(const XmlElement& e, RZCCalTypeFlags& f)
{
    if (!e)
        return;
    ReadXmlBoolParam(e, "Enable_Full_Bias_Linearizers", f.Enable_Full_Bias_Linearizers);
    ReadXmlBoolParam(e, "Enable_APT_Linearizers", f.Enable_APT_Linearizers);
    ReadXmlBoolParam(e, "Enable_APT_FComp", f.Enable_APT_FComp);
    ReadXmlBoolParam(e, "Enable_PRx_Gain", f.Enable_PRx_Gain);
    ReadXmlBoolParam(e, "Enable_DRx_Gain", f.Enable_DRx_Gain);
    ReadXmlBoolParam(e, "Enable_FBRx_Gain", f.Enable_FBRx_Gain);
    ReadXmlBoolParam(e, "Enable_PRx_RSB", f.Enable_PRx_RSB);
    ReadXmlBoolParam(e, "Enable_DRx_RSB", f.Enable_DRx_RSB);
    ReadXmlBoolParam(e, "Enable_XO_Cal", f.Enable_XO_Cal);
    ReadXmlBoolParam(e, "Enable_Push_FBRxGain_Data", f.Enable_Push_FBRxGain_Data);
    ReadXmlBoolParam(e, "Enable_NV_Write", f.Enable_NV_Write);
    ReadXmlBoolParam(e, "Enable_Rx_OffsetNV_Write", f.Enable_Rx_OffsetNV_Write);
    ReadXmlBoolParam(e, "Enable_Sweep_Mode", f.Enable_Sweep_Mode);
    ReadXmlBoolParam(e, "Enable_Parallel_Bld_Exe", f.Enable_Parallel_Bld_Exe);
    ReadXmlBoolParam(e, "Enable_Downlink_Aux_Port", f.Enable_Downlink_Aux_Port);
    ReadXmlBoolParam(e, "Enable_Push_RxChar_Data", f.Enable_Push_RxChar_Data);
    ReadXmlBoolParam(e, "Enable_Rx_Trigger_Cal", f.Enable_Rx_Trigger_Cal);
    ReadXmlBoolParam(e, "Enable_Rx_Gain", f.Enable_Rx_Gain);
    ReadXmlBoolParam(e, "Enable_Timer", f.Enable_Timer);
    ReadXmlBoolParam(e, "Enable_Delayed_Response", f.Enable_Delayed_Response);
    ReadXmlBoolParam(e, "Enable_Rx_FullPath_Cal", f.Enable_Rx_FullPath_Cal);
    ReadXmlBoolParam(e, "Enable_Rx_CharPath_Cal", f.Enable_Rx_CharPath_Cal);
    ReadXmlBoolParam(e, "Enable_FBRx_CharPath_Cal", f.Enable_FBRx_CharPath_Cal);
    ReadXmlBoolParam(e, "Allow_Fast_Rx_Serial_Cal", f.Allow_Fast_Rx_Serial_Cal);
    ReadXmlBoolParam(e, "Enable_Discovery_Sweep", f.Enable_Discovery_Sweep);
    // Fast serial Rx calibration outside sweep mode runs on delayed responses
    // without the timer, whatever the file says of those two.
    if (f.Enable_Sweep_Mode == 0 && f.Allow_Fast_Rx_Serial_Cal != 0) {
        f.Enable_Timer = 0;
        f.Enable_Delayed_Response = 1;
    }
    ReadXmlBoolParam(e, "Skip_Radio_Setup", f.Skip_Radio_Setup);
    ReadXmlBoolParam(e, "Skip_Radio_TearDown", f.Skip_Radio_TearDown);
    ReadXmlBoolParam(e, "Skip_DeInit", f.Skip_DeInit);
    ReadXmlBoolParam(e, "Enable_Multiple_Rx_Path_Cal", f.Enable_Multiple_Rx_Path_Cal);
    ReadXmlBoolParam(e, "Enable_Multiple_FBRx_Path_Cal", f.Enable_Multiple_FBRx_Path_Cal);
    ReadXmlBoolParam(e, "Enable_Offset_Calibration", f.Enable_Offset_Calibration);
    ReadXmlIntParam(e, "Radio_Setup_Version", f.Radio_Setup_Version);
    ReadXmlBoolParam(e, "Enable_Tx_Lin_Char", f.Enable_Tx_Lin_Char);
    ReadXmlBoolParam(e, "Enable_4_Rx_Path_Cal", f.Enable_4_Rx_Path_Cal);
    ReadXmlBoolParam(e, "Enable_Cal_Time_Logging", f.Enable_Cal_Time_Logging);
    ReadXmlBoolParam(e, "Enable_Cal_Time_Details_Logging", f.Enable_Cal_Time_Details_Logging);
}

void ReadRZCSectionSet(const XmlElement& scope, RZCSweepParamBlock& b)
{
    const RZCCalTypeFlags& f = b.rxOptions;
    const bool rsb = f.Enable_PRx_RSB != 0 || f.Enable_DRx_RSB != 0;
    XmlElement section;
    if (FindDirectChildElement(section, scope, "Common")) {
        ReadRZCCommonParams(section, b.common);
        if (!rsb)
            AlignRZCSegmentDurations(b.common);
    }
    if ((f.Enable_PRx_Gain != 0 || f.Enable_DRx_Gain != 0 || f.Enable_Rx_Gain != 0) &&
        FindDirectChildElement(section, scope, "Rx_Gain"))
        ReadRZCRxGainSection(section, b.rxGain);
    if (FindDirectChildElement(section, scope, "Tx_Lin_Char") || FindDirectChildElement(section, scope, "FBRx_Gain"))
        ReadRZCTxLinCharSection(section, b.txLinChar[ESCLookupKey::Wildcard()]);
    if (rsb && FindDirectChildElement(section, scope, "Rx_RSB"))
        ReadRZCRxRsbSection(section, b.rxRsb);
    if (f.Enable_Rx_Trigger_Cal != 0 && FindDirectChildElement(section, scope, "Rx_Trigger"))
        ReadRZCRxTriggerSection(section, b.rxTrigger);
    if (f.Enable_XO_Cal != 0 && FindDirectChildElement(section, scope, "XO_Cal"))
        ReadRZCXoCalSection(section, b.xoCal);
}

ESCLookupKey RZCPathLookupKey(const XmlElement& path)
{
    ESCLookupKey key;
    key.SetSignalPath(uint32_t(GetXmlAttrUShort(path, "sig_path", 0xFFFF)));
    key.field[2] = uint16_t(GetXmlAttrUShort(path, "device", 0xFFFF));
    key.field[3] = uint16_t(GetXmlAttrUShort(path, "ant_path", 0xFFFF));
    key.field[4] = uint16_t(GetXmlAttrUShort(path, "pll_id", 0xFFFF));
    key.field[5] = 0xFFFF;
    key.field[6] = 0xFFFF;
    return key;
}

void ReadRZCBandPaths(const XmlElement& band, RZCSweepParamBlock& b)
{
    XmlElement pathInfo;
    if (!FindDirectChildElement(pathInfo, band, "Path_Info"))
        return;
    for (const XmlElement& path : pathInfo.Children("Path")) {
        const ESCLookupKey key = RZCPathLookupKey(path);
        if (path.FirstChild("FBRx_Gain")) {
            const RZCTxLinCharParams bandValues = b.txLinChar[ESCLookupKey::Wildcard()];
            RZCTxLinCharParams& entry = b.txLinChar[key];
            entry = bandValues;
            ReadRZCTxLinCharSection(path, entry);
            ReadXmlBoolParam(path, "Skip_Path", entry.Skip_Path);
        }
        if (path.FirstChild("Rx_Gain")) {
            RZCPathKey pk;
            pk.signalPath = int32_t(key.SignalPath());
            pk.rfmDevice = key.field[2];
            pk.antennaPath = key.field[3];
            pk.pllId = key.field[4];
            RZCRxGainParams& entry = b.rxGainByPath[pk];
            entry = b.rxGainResolved;
            ReadXmlIntListParam(path, "Channel_List", entry.Channel_List);
            ReadXmlIntListParam(path, "Frequency_List", entry.Frequency_List);
            ReadXmlIntListParam(path, "Gain_Limit_Max", entry.Gain_Limit_Max);
            ReadXmlIntListParam(path, "Gain_Limit_Min", entry.Gain_Limit_Min);
            ReadXmlBoolParam(path, "Skip_Path", entry.Skip_Path);
        }
        if (path.FirstChild("Rx_RSB"))
            b.rxRsb.paths.push_back(key);
    }
}

namespace detail_RZCTxRxNodeReader {

// The band's sections, the resolved Rx gain record and the per-path entries.
void ReadBandEntry(const XmlElement& band, RZCSweepParamBlock& entry)
{
    ReadRZCSectionSet(band, entry);
    entry.rxGainResolved = entry.rxGain;
    if (entry.rxGainResolved.Channel_List.empty())
        entry.rxGainResolved.Channel_List = entry.common.Channel_List;
    if (entry.rxGainResolved.Frequency_List.empty())
        entry.rxGainResolved.Frequency_List = entry.common.Frequency_List;
    ReadRZCBandPaths(band, entry);
}

} // namespace detail_RZCTxRxNodeReader

void ReadRZCBandInfo(const XmlElement& bandInfo, const RZCSweepParamBlock& defaults, ESCSweepParams& params,
                     bool isBoardFile)
{
    if (!bandInfo)
        return;
    const bool overriding = isBoardFile && RZCParamStore_HasCurrentKey();
    for (const XmlElement& band : bandInfo.Children("Band")) {
        const int32_t bandValue = GetXmlAttrUShort(band, "band", 255);
        const uint8_t subBand = uint8_t(GetXmlAttrUShort(band, "sub_band", 255));
        if (!overriding) {
            RZCSweepParamBlock entry = defaults;
            entry.band = bandValue;
            entry.subBand = subBand;
            detail_RZCTxRxNodeReader::ReadBandEntry(band, entry);
            params.bands.push_back(std::move(entry));
            continue;
        }
        // A board file changes only the stored entries it names.
        for (RZCSweepParamBlock& stored : params.bands)
            if (stored.band == bandValue && stored.subBand == subBand) {
                RZCSweepParamBlock entry = stored;
                detail_RZCTxRxNodeReader::ReadBandEntry(band, entry);
                stored = std::move(entry);
            }
    }
}

void ReadRZCTxRxNode(const XmlElement& node, ESCSweepParams& params, int32_t /*rfMode*/, bool isBoardFile)
{
    params.rzc = true;
    XmlElement calType;
    if (FindDirectChildElement(calType, node, "CalType"))
        ReadRZCCalTypeFlags(calType, params.rxOptions);
    params.rzc = true;
    XmlElement scope;
    if (!FindDirectChildElement(scope, node, "Default"))
        scope = node;
    RZCSweepParamBlock defaults;
    RZCSweepParamBlock_Init(defaults);
    if (!isBoardFile || !RZCParamStore_HasCurrentKey()) {
        defaults.rxOptions = params.rxOptions;
        ReadRZCSectionSet(scope, defaults);
    }
    XmlElement bandInfo;
    if (FindDirectChildElement(bandInfo, node, "BandInfo"))
        ReadRZCBandInfo(bandInfo, defaults, params, isBoardFile);
}
