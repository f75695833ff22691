#include "sweep/CSequenceBuilderIP2.h"

#include <cmath>
#include <cstring>

#include "sweep/BuilderMessage.h"

namespace detail_CSequenceBuilderIP2 {

// The sweep's last record when its duration is still 0, else a fresh one.
ESCSweepRecord& TakeLastRecord(sweep& sw)
{
    if (sw.records.empty() || sw.records.back().U16(SweepSlot::kRecDuration) != 0)
        return sw.AppendResetRecord();
    return sw.records.back();
}

void SetBuild(ESCSweepRecord& r, uint16_t duration, uint16_t code, int32_t id)
{
    using namespace SweepSlot;
    r.Set<uint16_t>(kRecDuration, duration);
    r.Set<uint32_t>(kRecBuildHeader, kHeader);
    r.Set<uint16_t>(kRecBuildCode, code);
    r.Set<int32_t>(kRecBuildId, id);
    r.bytes[kRecBuildParallel] = 0;
}

} // namespace detail_CSequenceBuilderIP2

void CSequenceBuilderIP2::AppendSquenceActivities(SweepContext& context, ESCSweepParams& params, sweep& sw,
                                                  ESCSweepInfo& /*info*/, std::vector<std::string>& errors)
{
    using namespace detail_CSequenceBuilderIP2;
    using namespace SweepSlot;
    namespace I = InlineSettings;
    if (context.segmentKind != 1)
        return;
    static const RZCTxSweepParams none;
    const RZCTxSweepParams& tx = params.currentTx != nullptr ? *params.currentTx : none;
    const RZCIp2Params& ip2 = tx.ip2;
    if (ip2.devices.size() > I::kIp2MaxDevices) {
        errors.push_back(BuilderMessage("Too many IP2 devices: ", ip2.devices.size(), " (at most ", I::kIp2MaxDevices, ").",
                                        "CSequenceBuilderIP2::AppendSquenceActivities"));
        return;
    }
    ESCSweepRecord& r = TakeLastRecord(sw);
    const int32_t id = context.AdvanceSegmentNumber();
    SetBuild(r, tx.common.Meas_Seg_Duration_us, I::kIp2ActivityCode, id);
    r.bytes[I::kIp2Area] = uint8_t(ip2.rxChainMask & 0xFF);
    r.bytes[I::kIp2Area + 1] = uint8_t(ip2.devices.size());
    for (size_t i = 0; i < ip2.devices.size(); ++i)
        r.bytes[I::kIp2Area + 2 + i] = uint8_t(ip2.devices[i] & 0xFF);
    r.Set<int16_t>(I::kIp2Limit, ip2.OIP2_Delta_Min_Limit_dB10);
    r.Set<uint32_t>(I::kIp2Limit + 2, 0);
    r.bytes[kRecInUse] = 1;
    r.Set<uint16_t>(kRecSweepNumber, sw.sweepNumber);

    ESCSweepRecord& p = sw.AppendResetRecord();
    p.Set<uint16_t>(kRecDuration, ip2.Poll_Interval);
    p.Set<uint32_t>(kRecPolling, kHeader);
    p.Set<uint32_t>(kRecPolling + 4, ip2.Poll_Timeout);
    p.Set<uint32_t>(kRecPolling + 8, 8);
    p.Set<uint32_t>(kRecPolling + 12, 0);
    p.Set<uint32_t>(kRecPolling + 16, I::kIp2ActivityCode);
    p.Set<int32_t>(kRecPolling + 20, id);
    p.bytes[kRecBuildParallel] = 0;
    p.Set<uint16_t>(kRecSweepNumber, sw.sweepNumber);
    context.segmentNumber += 1;
    SaveSweepContext(context);
}

void CSequenceBuilderFDRxRSB::AppendSquenceActivities(SweepContext& context, ESCSweepParams& params, sweep& sw,
                                                      ESCSweepInfo& /*info*/, std::vector<std::string>& errors)
{
    using namespace detail_CSequenceBuilderIP2;
    using namespace SweepSlot;
    namespace I = InlineSettings;
    if (context.segmentKind != 1)
        return;
    if (context.bandIndex < 0 || size_t(context.bandIndex) >= params.bands.size()) {
        errors.push_back(BuilderMessage("Invalid Band Index: ", context.bandIndex, " passed.",
                                        "CSequenceBuilderFDRxRSB::AppendSquenceActivities"));
        return;
    }
    const RZCCommonParams common = params.bands[size_t(context.bandIndex)].common;
    const RZCRxRsbParams rsb = params.bands[size_t(context.bandIndex)].rxRsb;
    ESCSweepRecord& r = TakeLastRecord(sw);
    const int32_t id = context.AdvanceSegmentNumber();
    SetBuild(r, common.Meas_Seg_Duration_us, I::kFdRxRsbActivityCode, id);
    uint8_t* a = r.bytes.data() + I::kFdRxRsbArea;
    auto put16 = [](uint8_t* at, int32_t v) {
        const uint16_t u = uint16_t(v);
        std::memcpy(at, &u, 2);
    };
    a[0] = 0;
    put16(a + 1, rsb.Action_Mask);
    a[3] = uint8_t(rsb.LNA_Gain_State & 0xFF);
    put16(a + 4, rsb.AGC_Settling_Time_us);
    put16(a + 6, rsb.Accumulation_Time_us);
    put16(a + 9, int32_t(std::trunc(rsb.Pre_Cal_RSB_Max_Lim_dB * 10.0)));
    put16(a + 11, int32_t(std::trunc(rsb.Post_Cal_RSB_Max_Lim_dB * 10.0)));
    r.bytes[kRecBuildParallel] = 0;
    r.bytes[kRecInUse] = 1;
    r.Set<uint16_t>(kRecSweepNumber, sw.sweepNumber);
    const RZCRxCommonOptions& o = params.rxOptions;
    if (o.Enable_PRx_RSB)
        a[8] = o.Enable_DRx_RSB ? 0 : 1;
    else if (o.Enable_DRx_RSB)
        a[8] = 2;
    else
        return;
    context.segmentNumber += 1;
    SaveSweepContext(context);
}
