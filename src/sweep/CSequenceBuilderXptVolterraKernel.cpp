#include "sweep/CSequenceBuilderXptVolterraKernel.h"

#include <cstring>

#include "sweep/BuilderMessage.h"
#include "sweep/XptCharBlocks.h"

namespace detail_CSequenceBuilderXptVolterraKernel {

const RZCTxSweepParams& Tx(const ESCSweepParams& params)
{
    static const RZCTxSweepParams none;
    return params.currentTx != nullptr ? *params.currentTx : none;
}

size_t RgiCount(const XptVolterraCharParams& p, size_t entry)
{
    return entry < p.rgis.size() ? p.rgis[entry].size() : 0;
}

} // namespace detail_CSequenceBuilderXptVolterraKernel

bool CSequenceBuilderXptVolterraKernel::CheckXptVolterraLists(const XptVolterraCharParams& p, std::vector<std::string>& errors)
{
    bool ok = true;
    for (size_t k = 0; k < p.entries.size(); ++k) {
        const size_t rgis = k < p.rgis.size() ? p.rgis[k].size() : 0;
        const size_t biases = k < p.biases.size() ? p.biases[k].size() : 0;
        if (rgis != biases) {
            errors.push_back(BuilderMessage("RGI & Bias List must have same size for PA ", int(p.entries[k] & 0xFF), "\n"));
            ok = false;
        }
    }
    return ok;
}

void CSequenceBuilderXptVolterraKernel::AppendSquenceActivities(SweepContext& context, ESCSweepParams& params, sweep& sw,
                                                                ESCSweepInfo& info, std::vector<std::string>& errors)
{
    using namespace detail_CSequenceBuilderXptVolterraKernel;
    if (context.segmentKind != 1)
        return;
    info.header[6] = 0;
    info.header[7] = 1;  // 256
    const XptVolterraCharParams& p = Tx(params).xptVolterra;
    if (!CheckXptVolterraLists(p, errors))
        return;
    uint8_t block[XptCharBlock::kBuildSize] = {};
    const std::string error = FillXptVolterraCharParams(block, p);
    if (!error.empty()) {
        errors.push_back(BuilderMessage(error, "CSequenceBuilderXptVolterraKernel::AppendSquenceActivities"));
        return;
    }
    const int32_t id = context.AdvanceSegmentNumber();
    AppendXptCharBlankStep(sw);
    AppendXptCharBuildRecord(sw, p.buildDurationUs, id, block);
    for (size_t i = 0; i < p.entries.size(); ++i) {
        for (size_t j = 0; j < RgiCount(p, i); ++j) {
            AppendXptCharBlankStep(sw);
            uint8_t exec[XptCharBlock::kExecSize] = {};
            FillXptVolterraExec(exec, 1001, uint16_t(i), uint16_t(j));
            AppendXptCharExecRecord(sw, p.executeDurationUs, id, exec, false);
        }
    }
}

void CSequenceBuilderXptVolterraKernel::AppendSegments(SweepContext& context, ESCSweepParams& params, sweep& sw,
                                                       std::vector<std::string>& errors)
{
    using namespace detail_CSequenceBuilderXptVolterraKernel;
    const RZCTxSweepParams& tx = Tx(params);
    if (tx.enableVolterraChar != 1 || context.paths[0].deviceId == -1)
        return;
    ESCSweepInfo scratch;
    ESCSweepInfo_Init(scratch);
    scratch.header[7] = 1;
    const XptVolterraCharParams& p = tx.xptVolterra;
    if (!CheckXptVolterraLists(p, errors))
        return;
    uint8_t block[XptCharBlock::kBuildSize] = {};
    const std::string error = FillXptVolterraCharParams(block, p);
    if (!error.empty()) {
        errors.push_back(BuilderMessage(error, "CSequenceBuilderXptVolterraKernel::AppendSegments"));
        return;
    }
    context.segmentNumber = XptCharBlock::kFirstSegmentNumber;
    const int32_t id = context.segmentNumber;
    AppendXptCharBlankStep(sw);
    std::memcpy(AppendXptCharBuildSegment(sw, p.buildDurationUs, id).charBuild->bytes, block, sizeof(block));
    AppendXptCharBlankStep(sw);
    AppendXptCharPolling(sw, p.pollIntervalUs, p.pollTimeoutUs, 8, id);
    for (size_t i = 0; i < p.entries.size(); ++i) {
        for (size_t j = 0; j < RgiCount(p, i); ++j) {
            AppendXptCharBlankStep(sw);
            FillXptVolterraExec(AppendXptCharExecSegment(sw, p.executeDurationUs, id).charExec->bytes, 2001, uint16_t(i),
                                uint16_t(j));
        }
    }
    AppendXptCharBlankStep(sw);
    AppendXptCharPolling(sw, p.pollIntervalUs, p.pollTimeoutUs, 16, id);
}
