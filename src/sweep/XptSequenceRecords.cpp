#include "sweep/XptSequenceRecords.h"

#include <stdexcept>

#include "base/CApplicationException.h"
#include "repository/IGlobalRepository.h"
#include "sweep/BuilderMessage.h"
#include "sweep/BuilderShared.h"
#include "sweep/RZCFBRxGainRecordBuilder.h"
#include "sweep/XmlParamReaders.h"

namespace XptSequence {

double SegmentLengthMs(int32_t technology)
{
    switch (technology) {
    case 0:
        return 417 * 0.001;
    case 1:
        return 464 * 0.001;
    case 10:
        return 500 * 0.001;
    case 11:
        return 675 * 0.001;
    default:
        return 0.0;
    }
}

TesterStepRecord MeasurementStep(const SweepContext& context, double expectedDbm, int32_t kind, bool newGroup,
                                 double durationMs)
{
    TesterStepRecord t;
    t.stepId = -1;
    t.channel = context.channel;
    t.expectedUplinkDbm = expectedDbm;
    t.downlinkDbm = -115.0;
    t.reserved = 0.0;
    t.durationMs = durationMs;
    t.bandwidthTypeA = 3;
    t.rfMode = context.rfMode;
    t.bandwidthTypeB = 3;
    t.execute = 1;
    t.fbrx = 0;
    t.value1 = 1;
    t.firstStep = newGroup ? 1 : 0;
    t.stepKind = kind;
    return t;
}

ESCSweepRecord& AppendBuildRecord(sweep& sw, uint16_t durationUs, int32_t id)
{
    ESCSweepRecord& r = sw.AppendResetRecord();
    SetRecordBuildSlot(r, durationUs, kActivityCode, id);
    r.Set<uint16_t>(SweepSlot::kRecSweepNumber, sw.sweepNumber);
    return r;
}

ESCSweepRecord& AppendExecRecord(sweep& sw, uint16_t durationUs, int32_t id)
{
    ESCSweepRecord& r = sw.AppendResetRecord();
    SetRecordExecSlot(r, durationUs, kActivityCode, id);
    r.Set<uint16_t>(SweepSlot::kRecSweepNumber, sw.sweepNumber);
    return r;
}

ESCSweepRecord& AppendPollingRecord(sweep& sw, uint16_t intervalUs, uint32_t timeoutUs, uint32_t mask, int32_t id,
                                    bool inUse)
{
    using namespace SweepSlot;
    ESCSweepRecord& r = sw.AppendResetRecord();
    r.Set<uint16_t>(kRecDuration, intervalUs);
    r.Set<uint32_t>(kRecPolling, kHeader);
    r.Set<uint32_t>(kRecPolling + 4, timeoutUs);
    r.Set<uint32_t>(kRecPolling + 8, mask);
    r.Set<uint32_t>(kRecPolling + 12, 0);
    const size_t pair = mask == 8 ? kRecPolling + 16 : kRecPolling + 24;
    r.Set<uint32_t>(pair, kActivityCode);
    r.Set<int32_t>(pair + 4, id);
    if (inUse)
        r.bytes[kRecInUse] = 1;
    r.Set<uint16_t>(kRecSweepNumber, sw.sweepNumber);
    return r;
}

std::string HandleKey(size_t modeIndex)
{
    return "XPT_handles" + std::to_string(modeIndex);
}

void PublishHandle(size_t modeIndex, int32_t handle)
{
    IGlobalRepository* repo = GetGlobalRepository();
    if (repo == nullptr)
        throw CApplicationException("GENERAL_EXCEPTION", " Not able to get GlobalRespostory Pointer\n");
    repo->SetInt(HandleKey(modeIndex), handle, 3);
}

bool CheckModeCount(const RZCXptCalParams& x, const char* where, std::vector<std::string>& errors)
{
    if (x.XPT_Mode_List.size() <= 2)
        return true;
    errors.push_back(BuilderMessage("Too many XPT state :", x.XPT_Mode_List.size(), "in ", where));
    return false;
}

const std::vector<XptStateParams>& StatesOf(const RZCXptCalParams& x, uint16_t mode)
{
    return mode == 1 ? x.EPT_Params : x.ET_Params;
}

const RZCTxSweepParams* TxParamsOrError(const ESCSweepParams& params, const char* where,
                                        std::vector<std::string>& errors)
{
    if (params.currentTx == nullptr)
        errors.push_back(BuilderMessage("The sweep has no current lookup entry (no Tx parameters).", where));
    return params.currentTx;
}

const XptStateParams& StateAt(const RZCXptCalParams& x, uint16_t v, int32_t index, const char* where)
{
    const std::vector<XptStateParams>& states = StatesOf(x, v);
    if (index < 0 || size_t(index) >= states.size())
        throw std::out_of_range(BuilderMessage("XPT state index ", index, " outside the ", states.size(),
                                               " states of XPT mode ", v, ". ", where));
    return states[size_t(index)];
}

void LoadUpperBoundChannels(const RZCTxSweepParams& tx, std::vector<int32_t>& out, std::vector<std::string>& errors)
{
    out.clear();
    ParseCommaListToIntVector(tx.txLin.Upper_Bound_Channel, out, true);
    if (out.size() != tx.common.Channel_List.size())
        errors.push_back("Parameter Error. Expected upper bound channel list to be equal to number of channels list in "
                         "RF Cal parameter file.");
}

size_t RecordRow(const SweepContext& context)
{
    return context.bandwidthList.size() > 1 ? 1 : 0;
}

uint16_t OverrideDuration(int16_t us)
{
    return us == 0 ? uint16_t(0xFFFF) : uint16_t(us);
}

void AppendFbrxGainActivity(SweepContext& context, const RZCCommonParams& timing, uint8_t paState, uint16_t rgi,
                            uint16_t bias, uint16_t icq, int16_t powerDbm, sweep& sw)
{
    ++context.builderIndex;
    context.AdvanceSegmentNumber();
    RZCFBRxGainParams p;
    p.Gain_State_List = {5};
    p.PA_State_List = {paState};
    p.RGI_List = {rgi};
    p.Bias_List = {bias};
    p.Icq_List = {icq};
    p.IQGain_List = {0};
    p.Tx_Power_dBm_List = {powerDbm};
    RZCFBRxGainRecordBuilder builder(1, context, timing, p, context.segmentNumber);
    builder.SetMode(1);
    builder.ClearAddTESteps();
    builder.Build(sw);
}

} // namespace XptSequence
