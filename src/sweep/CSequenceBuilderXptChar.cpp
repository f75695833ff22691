#include "sweep/CSequenceBuilderXptChar.h"

#include "sweep/BuilderMessage.h"

void CSequenceBuilderXptChar::CSeqXptCharImpl::AddXPTCharSequence(SweepContext& context, ESCSweepParams& params, sweep& sw,
                                                                  ESCSweepInfo& info, std::vector<std::string>& errors)
{
    static const RZCTxSweepParams none;
    const RZCTxSweepParams& tx = params.currentTx != nullptr ? *params.currentTx : none;
    const uint16_t type = params.sweepType;
    if ((type == 1000 && !params.rxOptions.XptCharEnabled) ||
        ((type == 1001 || type == 2001) && !tx.txOptions.XptCharEnabled))
        return;
    if (type == 1000) {
        if (context.bandIndex < 0 || size_t(context.bandIndex) >= params.bands.size()) {
            errors.push_back(BuilderMessage("Invalid Band Index: ", context.bandIndex, " passed.",
                                            "CSequenceBuilderXptChar::CSeqXptCharImpl::AddXPTCharSequence", "48"));
            return;
        }
        if (params.bands[size_t(context.bandIndex)].xptRgiBias.enabled == 1)
            CSequenceBuilderXptRgiBiasDeter::AppendSquenceActivities(context, params, sw, info, errors);
        return;
    }
    if (type == 1001) {
        if (tx.enableRgiBiasChar == 1)
            CSequenceBuilderXptRgiBiasDeter::AppendSquenceActivities(context, params, sw, info, errors);
        if (tx.enablePinChar == 1)
            pin.AppendSquenceActivities(context, params, sw, info, errors);
        if (tx.enableVolterraChar == 1)
            volterra.AppendSquenceActivities(context, params, sw, info, errors);
        return;
    }
    if (type == 2001) {
        if (tx.enablePinChar == 1)
            pin.AppendSegments(context, params, sw, errors);
        if (tx.enableVolterraChar == 1)
            volterra.AppendSegments(context, params, sw, errors);
    }
}

void CSequenceBuilderXptChar::AppendSquenceActivities(SweepContext& context, ESCSweepParams& params, sweep& sw,
                                                      ESCSweepInfo& info, std::vector<std::string>& errors)
{
    if (context.segmentKind == 7 || context.segmentKind == 1)
        m_impl->AddXPTCharSequence(context, params, sw, info, errors);
}

void CSequenceBuilderXptChar::AppendSegments(SweepContext& context, ESCSweepParams& params, sweep& sw,
                                             std::vector<std::string>& errors)
{
    if (context.paths[0].deviceId == -1)
        return;
    if (context.bandIndex < 0 || size_t(context.bandIndex) >= params.bands.size()) {
        errors.push_back(BuilderMessage("Invalid Band Index: ", context.bandIndex, " passed.",
                                        "CSequenceBuilderXptChar::AppendSegments", "116"));
        return;
    }
    if (!m_impl) {
        errors.push_back(BuilderMessage("Tx XPT Char builder failed to initialize.", "CSequenceBuilderXptChar::AppendSegments",
                                        "125"));
        return;
    }
    ESCSweepInfo scratch;
    ESCSweepInfo_Init(scratch);
    m_impl->AddXPTCharSequence(context, params, sw, scratch, errors);
}
