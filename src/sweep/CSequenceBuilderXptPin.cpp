#include "sweep/CSequenceBuilderXptPin.h"

#include <atomic>
#include <cstring>

#include "sweep/BuilderMessage.h"
#include "sweep/XptCharBlocks.h"

namespace detail_CSequenceBuilderXptPin {

std::atomic<int32_t> g_sharedSegmentNumber{0};

const RZCTxSweepParams& Tx(const ESCSweepParams& params)
{
    static const RZCTxSweepParams none;
    return params.currentTx != nullptr ? *params.currentTx : none;
}

} // namespace detail_CSequenceBuilderXptPin

int32_t CSequenceBuilderXptPin::SharedSegmentNumber()
{
    return detail_CSequenceBuilderXptPin::g_sharedSegmentNumber.load();
}

void CSequenceBuilderXptPin::AppendSquenceActivities(SweepContext& context, ESCSweepParams& params, sweep& sw,
                                                     ESCSweepInfo& info, std::vector<std::string>& errors)
{
    using namespace detail_CSequenceBuilderXptPin;
    const RZCTxSweepParams& tx = Tx(params);
    if ((context.segmentKind != 1 && context.segmentKind != 7) || tx.enablePinChar != 1 || context.paths[0].deviceId == -1)
        return;
    info.header[6] = 0;
    info.header[7] = 0;
    const XptPinCharParams& p = tx.xptPin;
    if (context.channelIndex == 0) {
        uint8_t block[XptCharBlock::kBuildSize] = {};
        const std::string error = FillXptPinCharParams(block, p);
        if (!error.empty()) {
            errors.push_back(BuilderMessage(error, "CSequenceBuilderXptPin::AppendSquenceActivities"));
            return;
        }
        g_sharedSegmentNumber = context.AdvanceSegmentNumber();
        AppendXptCharBuildRecord(sw, p.buildDurationUs, g_sharedSegmentNumber, block);
        AppendXptCharBlankStep(sw);
    }
    uint8_t exec[XptCharBlock::kExecSize] = {};
    FillXptPinExec(exec, context.channel);
    AppendXptCharExecRecord(sw, p.executeDurationUs, g_sharedSegmentNumber, exec, true);
    AppendXptCharBlankStep(sw);
}

void CSequenceBuilderXptPin::AppendSegments(SweepContext& context, ESCSweepParams& params, sweep& sw,
                                            std::vector<std::string>& errors)
{
    using namespace detail_CSequenceBuilderXptPin;
    const RZCTxSweepParams& tx = Tx(params);
    if (context.paths[0].deviceId == -1 || tx.enablePinChar != 1)
        return;
    ESCSweepInfo scratch;
    ESCSweepInfo_Init(scratch);
    const XptPinCharParams& p = tx.xptPin;
    if (context.frequencyIndex == 0) {
        uint8_t block[XptCharBlock::kBuildSize] = {};
        const std::string error = FillXptPinCharParams(block, p);
        if (!error.empty()) {
            errors.push_back(BuilderMessage(error, "CSequenceBuilderXptPin::AppendSegments"));
            return;
        }
        context.segmentNumber = XptCharBlock::kFirstSegmentNumber;
        g_sharedSegmentNumber = XptCharBlock::kFirstSegmentNumber;
        std::memcpy(AppendXptCharBuildSegment(sw, p.buildDurationUs, context.segmentNumber).charBuild->bytes, block,
                    sizeof(block));
        AppendXptCharBlankStep(sw);
        AppendXptCharPolling(sw, p.pollIntervalUs, p.pollTimeoutUs, 8, context.segmentNumber);
        AppendXptCharBlankStep(sw);
        FillXptPinExec(AppendXptCharExecSegment(sw, p.executeDurationUs, context.segmentNumber).charExec->bytes,
                       context.frequencyKHz);
        AppendXptCharBlankStep(sw);
        AppendXptCharPolling(sw, p.pollIntervalUs, p.pollTimeoutUs, 16, context.segmentNumber);
        AppendXptCharBlankStep(sw);
    } else {
        FillXptPinExec(AppendXptCharExecSegment(sw, p.executeDurationUs, context.segmentNumber).charExec->bytes,
                       context.frequencyKHz);
        AppendXptCharBlankStep(sw);
    }
    SaveSweepContext(context);
}
