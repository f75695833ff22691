#include "sweep/CSequenceBuilder.h"

#include "base/CApplicationException.h"
#include "phonelib/band/CBandHelper.h"
#include "sweep/BuilderMessage.h"
#include "sweep/BuilderShared.h"

void CSequenceBuilder::CompareRadioConfig(const SweepContext& a, const SweepContext& b, int32_t& out) const
{
    if (a.technology != b.technology)
        out = kRadioSetupTechnology;
    else if (a.band != b.band || a.subBand != b.subBand)
        out = kRadioSetupBand;
    else if (a.rfPathIndex != b.rfPathIndex)
        out = kRadioSetupPath;
    else if (a.bandwidthIndex != b.bandwidthIndex)
        out = kRadioSetupBandwidth;
    else if (a.channel != b.channel)
        out = kRadioSetupChannel;
    else
        out = kRadioSetupUnchanged;
}

int32_t CSequenceBuilder::getChannelBasedOnRFMPath(int32_t ulChannel, int32_t rfMode, int32_t rfmPathType)
{
    if (ulChannel == -1)
        return -1;
    if (rfmPathType == 0)
        return ulChannel;
    if (rfmPathType == 1 || rfmPathType == 2)
        return CBandHelper::CalculateDLChan(CBandHelper::RFModeToNVMode(rfMode), ulChannel);
    throw CApplicationException("", BuilderMessage("Channel conversion requested for unsupported Radio Config Type. UL Channel: ",
                                                   ulChannel, ", RFM Path Type: ", rfmPathType, "getChannelBasedOnRFMPath"));
}

uint64_t CSequenceBuilder::getFrequencyBasedOnRFMPath(uint64_t ulFrequencyHz, int32_t rfMode, int32_t rfmPathType)
{
    const int nvMode = CBandHelper::RFModeToNVMode(rfMode);
    if (rfmPathType == 0)
        return ulFrequencyHz;
    if (rfmPathType == 1 || rfmPathType == 2)
        return CBandHelper::ULFrequencyToDLFrequency(nvMode, ulFrequencyHz);
    throw CApplicationException("", BuilderMessage("Frequency conversion requested for unsupported Radio Config Type. UL Frequency (Hz): ",
                                                   ulFrequencyHz, ", RFM Path Type: ", rfmPathType, "\n",
                                                   "function name: ", "getFrequencyBasedOnRFMPath"));
}

void CSequenceBuilderNotAvailable::AppendSquenceActivities(SweepContext& context, ESCSweepParams& /*params*/,
                                                           sweep& /*sw*/, ESCSweepInfo& /*info*/,
                                                           std::vector<std::string>& errors)
{
    SaveSweepContext(context);
    errors.push_back(BuilderNotAvailableText(std::string(m_className) + "::AppendSquenceActivities"));
}

void CSequenceBuilderNotAvailable::AppendSegments(SweepContext& context, ESCSweepParams& /*params*/, sweep& /*sw*/,
                                                  std::vector<std::string>& errors)
{
    SaveSweepContext(context);
    errors.push_back(BuilderNotAvailableText(std::string(m_className) + "::AppendSegments"));
}
