#include "sweep/CSequenceBuilderTxXptDelayCal.h"

#include <cstring>

#include "base/CApplicationException.h"
#include "phonelib/ftm/SequenceBuildBodies.h"
#include "repository/IGlobalRepository.h"
#include "sweep/BuilderMessage.h"
#include "sweep/BuilderShared.h"
#include "sweep/CRZCSegmentHandler.h"

namespace detail_CSequenceBuilderTxXptDelayCal {

const RZCTxSweepParams& Tx(const ESCSweepParams& params)
{
    static const RZCTxSweepParams none;
    return params.currentTx != nullptr ? *params.currentTx : none;
}

IGlobalRepository& Repository(const std::string& after)
{
    IGlobalRepository* repo = GetGlobalRepository();
    if (repo == nullptr)
        throw CApplicationException("GENERAL_EXCEPTION", " Not able to get GlobalRespostory Pointer\n" + after);
    return *repo;
}

template <typename T>
void Put(uint8_t* b, size_t off, T v)
{
    std::memcpy(b + off, &v, sizeof(T));
}

void AppendBlankStep(sweep& sw)
{
    TesterStepRecord t;
    t.execute = 0;
    sw.testerSteps.push_back(t);
}

bool ChannelIndexValid(const SweepContext& c, const ESCSweepParams& params)
{
    return c.channelIndex >= 0 && size_t(c.channelIndex) < Tx(params).common.Channel_List.size();
}

} // namespace detail_CSequenceBuilderTxXptDelayCal

bool HasXptDelaySequenceHandle()
{
    return detail_CSequenceBuilderTxXptDelayCal::Repository("").HasKey(XptDelaySlot::kHandleKey);
}

int32_t GetXptDelaySequenceHandle()
{
    IGlobalRepository& repo = detail_CSequenceBuilderTxXptDelayCal::Repository("");
    if (!repo.HasKey(XptDelaySlot::kHandleKey))
        throw CApplicationException("GENERAL_EXCEPTION",
                                    " Item not present in the GlobalRespostory. Please make sure a Common Cal source node "
                                    "has been defined and run previously.\n");
    return int32_t(repo.GetInt(XptDelaySlot::kHandleKey));
}

void CSequenceBuilderTxXptDelayCal::CSeqXptDelayCalImpl::SaveSequenceHandler(const SweepContext& context)
{
    IGlobalRepository& repo = detail_CSequenceBuilderTxXptDelayCal::Repository(
        "CSequenceBuilderTxXptDelayCal::CSeqXptDelayCalImpl::SaveSequenceHandler");
    if (repo.HasKey(XptDelaySlot::kHandleKey))
        repo.RemoveValue(XptDelaySlot::kHandleKey);
    repo.SetInt(XptDelaySlot::kHandleKey, context.segmentNumber, 3);
}

void CSequenceBuilderTxXptDelayCal::CSeqXptDelayCalImpl::FillDelayCalParams(uint8_t* b, const RZCXptDelayParams& p)
{
    using detail_CSequenceBuilderTxXptDelayCal::Put;
    std::memset(b, 0, XptDelay::kSize);
    Put<uint16_t>(b, 128, p.extraDelay);
    Put<uint16_t>(b, 130, p.Min_Delay_us);
    Put<uint16_t>(b, 132, uint16_t(p.extraDelay2 * 10));
    Put<uint16_t>(b, 390, 9984);
    b[392] = uint8_t(p.PA_State);
    Put<uint16_t>(b, 393, p.Rgi);
    Put<uint16_t>(b, 395, p.Bias);
    b[397] = 2;
    b[402] = 2;
    Put<uint16_t>(b, 407, p.Icq);
    b[409] = 2;
}

void CSequenceBuilderTxXptDelayCal::CSeqXptDelayCalImpl::AddBuildRecord(const RZCXptDelayParams& p, SweepContext& context,
                                                                         sweep& sw, bool segmentMode)
{
    using namespace SweepSlot;
    auto fill = [&p](uint8_t* b) {
        FillDelayCalParams(b, p);
        // The first 128 entries of the delay table; missing entries stay 0.
        for (size_t i = 0; i < 128 && i < p.delayTable.size(); ++i)
            detail_CSequenceBuilderTxXptDelayCal::Put<int16_t>(b, XptDelay::kTable + 2 * i, p.delayTable[i]);
    };
    if (segmentMode) {
        CalSeqSegment s = NewBuildSegment(p.Seq_Bld_Seg_Dur, XptDelaySlot::kActivityCode, context.segmentNumber);
        CRZCSegmentHandler::AllocMemoryXPTDelayBldSeq(s);
        fill(s.xptDelay->bytes);
        sw.AppendSegment(s);
        return;
    }
    ESCSweepRecord& r = sw.AppendResetRecord();
    r.Set<uint16_t>(kRecSweepNumber, sw.sweepNumber);
    SetRecordBuildSlot(r, p.Seq_Bld_Seg_Dur, XptDelaySlot::kActivityCode, context.segmentNumber);
    fill(r.bytes.data() + EscRec::kXptDelayBlock);
}

void CSequenceBuilderTxXptDelayCal::CSeqXptDelayCalImpl::AddExecStep(const RZCXptDelayParams& p, SweepContext& context,
                                                                      sweep& sw, bool segmentMode)
{
    using namespace SweepSlot;
    if (segmentMode) {
        CalSeqSegment s = NewExecSegment(p.Seq_Exec_Seg_Dur, XptDelaySlot::kActivityCode, context.segmentNumber);
        sw.AppendSegment(s);
    } else {
        ESCSweepRecord& r = sw.AppendResetRecord();
        SetRecordExecSlot(r, p.Seq_Exec_Seg_Dur, XptDelaySlot::kActivityCode, context.segmentNumber);
        r.Set<uint16_t>(kRecSweepNumber, sw.sweepNumber);
        r.bytes[58144] = 1;
    }
    detail_CSequenceBuilderTxXptDelayCal::AppendBlankStep(sw);
}

void CSequenceBuilderTxXptDelayCal::CSeqXptDelayCalImpl::AddPolling(const RZCXptDelayParams& p, SweepContext& context,
                                                                     sweep& sw, uint32_t condition)
{
    CalSeqSegment s =
        NewPollingSegment(p.Poll_Interval, p.Poll_Timeout, condition, XptDelaySlot::kActivityCode, context.segmentNumber);
    sw.AppendSegment(s);
    detail_CSequenceBuilderTxXptDelayCal::AppendBlankStep(sw);
}

void CSequenceBuilderTxXptDelayCal::CSeqXptDelayCalImpl::AddXPTDelaySequence(SweepContext& context, ESCSweepParams& params,
                                                                              sweep& sw, ESCSweepInfo& info,
                                                                              std::vector<std::string>& /*errors*/,
                                                                              bool segmentMode)
{
    const RZCXptDelayParams& p = detail_CSequenceBuilderTxXptDelayCal::Tx(params).xptDelay;
    const bool stored = HasXptDelaySequenceHandle();
    if (segmentMode) {
        if (stored && context.frequencyIndex != 0) {
            context.segmentNumber = GetXptDelaySequenceHandle();
            AddExecStep(p, context, sw, true);
            return;
        }
        context.segmentNumber = XptDelaySlot::kFirstSegmentNumber;
        AddBuildRecord(p, context, sw, true);
        AddPolling(p, context, sw, 8);
        AddExecStep(p, context, sw, true);
        AddPolling(p, context, sw, 16);
        SaveSequenceHandler(context);
        return;
    }
    if (stored && context.channelIndex != 0) {
        info.header[6] = 0;
        info.header[7] = 0;
        context.segmentNumber = GetXptDelaySequenceHandle();
        AddExecStep(p, context, sw, false);
        return;
    }
    context.AdvanceSegmentNumber();
    info.header[6] = 0;
    info.header[7] = 0;
    AddBuildRecord(p, context, sw, false);
    AddExecStep(p, context, sw, false);
    SaveSequenceHandler(context);
}

void CSequenceBuilderTxXptDelayCal::AppendSquenceActivities(SweepContext& context, ESCSweepParams& params, sweep& sw,
                                                            ESCSweepInfo& info, std::vector<std::string>& errors)
{
    if ((context.segmentKind != 1 && context.segmentKind != 7) || context.paths[0].deviceId == -1)
        return;
    if (!detail_CSequenceBuilderTxXptDelayCal::ChannelIndexValid(context, params)) {
        errors.push_back(BuilderMessage("Invalid Channel Index: ", context.channelIndex, " passed.",
                                        "CSequenceBuilderTxXptDelayCal::AppendSquenceActivities", "532"));
        return;
    }
    m_impl->AddXPTDelaySequence(context, params, sw, info, errors, false);
}

void CSequenceBuilderTxXptDelayCal::AppendSegments(SweepContext& context, ESCSweepParams& params, sweep& sw,
                                                   std::vector<std::string>& errors)
{
    if (context.paths[0].deviceId == -1)
        return;
    if (context.bandIndex < 0 || size_t(context.bandIndex) >= params.bands.size()) {
        errors.push_back(BuilderMessage("Invalid Band Index: ", context.bandIndex, " passed.",
                                        "CSequenceBuilderTxXptDelayCal::AppendSegments", "549"));
        return;
    }
    if (!m_impl) {
        errors.push_back(BuilderMessage("Tx XPT Delay builder failed to initialize.",
                                        "CSequenceBuilderTxXptDelayCal::AppendSegments", "558"));
        return;
    }
    ESCSweepInfo info;
    ESCSweepInfo_Init(info);
    m_impl->AddXPTDelaySequence(context, params, sw, info, errors, true);
    SaveSweepContext(context);
}

void CSequenceBuilderXPTDelayFcomp::AppendSquenceActivities(SweepContext& context, ESCSweepParams& params, sweep& sw,
                                                            ESCSweepInfo& info, std::vector<std::string>& errors)
{
    using namespace SweepSlot;
    if (context.segmentKind != 1 || context.paths[0].deviceId == -1)
        return;
    if (!detail_CSequenceBuilderTxXptDelayCal::ChannelIndexValid(context, params)) {
        errors.push_back(BuilderMessage("Invalid Channel Index: ", context.channelIndex, " passed.",
                                        "CSequenceBuilderXPTDelayFcomp::AppendSquenceActivities", "40"));
        return;
    }
    const int32_t handle = GetXptDelaySequenceHandle();
    const RZCXptDelayParams& p = detail_CSequenceBuilderTxXptDelayCal::Tx(params).xptDelay;
    ESCSweepRecord& r = sw.AppendResetRecord();
    r.Set<uint16_t>(kRecSweepNumber, sw.sweepNumber);
    SetRecordExecSlot(r, p.Fcomp_Exec_Seg_Dur, XptDelaySlot::kActivityCode, handle);
    r.bytes[58144] = 1;
    info.header[6] = 0;
    TesterStepRecord t;
    t.execute = 0;
    sw.testerSteps.push_back(t);
}
