#include "sweep/RZCFBRxGainRecordBuilder.h"

#include <cstring>

#include "base/CApplicationException.h"
#include "phonelib/ftm/SequenceBuildBodies.h"
#include "sweep/FbrxBuildBlock.h"

namespace detail_RZCFBRxGainRecordBuilder {

constexpr uint16_t kActivityCode = 9;

TesterStepRecord& StepFor(TesterStepRecord& t, const SweepContext& c, const RZCCommonParams& timing, double uplink,
                          double durationUs, uint8_t execute)
{
    return ESC_InitSegmentTiming(t, c.channel, uplink, durationUs, -115.0, c.rfMode, timing.bandwidthType,
                                 timing.bandwidthType, execute, 0, -1);
}

} // namespace detail_RZCFBRxGainRecordBuilder

TesterStepRecord& RZCFBRxBuilderListModeImpl::AddTERecord(sweep& sw)
{
    sw.testerSteps.emplace_back();
    return sw.testerSteps.back();
}

ESCSweepRecord& RZCFBRxBuilderListModeImpl::AddESCRecord(sweep& sw)
{
    return sw.AppendResetRecord();
}

ESCSweepRecord* RZCFBRxBuilderListModeImpl::LastESCRecord(sweep& sw)
{
    return sw.records.empty() ? nullptr : &sw.records.back();
}

TesterStepRecord* RZCFBRxBuilderListModeImpl::LastTERecord(sweep& sw)
{
    return sw.testerSteps.empty() ? nullptr : &sw.testerSteps.back();
}

bool RZCFBRxBuilderListModeImpl::IsLastESCRecordFree(sweep& sw)
{
    return !sw.records.empty() && IsRecordBuildSlotFree(sw.records.back());
}

TesterStepRecord& RZCFBRxBuilderMatrixModeImpl::AddTERecord(sweep& sw)
{
    const int32_t key = m_context.recordGroupKey;
    std::vector<TesterStepRecord>& steps = sw.keyedTesterSteps[key];
    const std::vector<ESCSweepRecord>& records = sw.keyedRecords[key];
    TesterStepRecord t;
    t.recordGroupKey = key;
    t.groupPosition = int32_t(steps.size());
    t.segmentIndex = records.empty() ? 0 : int32_t(records.size() - 1);
    steps.push_back(t);
    ++m_count;
    return steps.back();
}

ESCSweepRecord& RZCFBRxBuilderMatrixModeImpl::AddESCRecord(sweep& sw)
{
    const int32_t key = m_context.recordGroupKey;
    std::vector<ESCSweepRecord>& records = sw.keyedRecords[key];
    records.emplace_back();
    ESCSweepRecord& r = records.back();
    ESC_ResetSweepRecord(&r);
    r.Set<int32_t>(58150, key);
    r.Set<int32_t>(58154, int32_t(records.size() - 1));
    return r;
}

ESCSweepRecord* RZCFBRxBuilderMatrixModeImpl::LastESCRecord(sweep& sw)
{
    auto it = sw.keyedRecords.find(m_context.recordGroupKey);
    return it == sw.keyedRecords.end() || it->second.empty() ? nullptr : &it->second.back();
}

TesterStepRecord* RZCFBRxBuilderMatrixModeImpl::LastTERecord(sweep& sw)
{
    auto it = sw.keyedTesterSteps.find(m_context.recordGroupKey);
    return it == sw.keyedTesterSteps.end() || it->second.empty() ? nullptr : &it->second.back();
}

bool RZCFBRxBuilderMatrixModeImpl::IsLastESCRecordFree(sweep& sw)
{
    const ESCSweepRecord* r = LastESCRecord(sw);
    return r != nullptr && IsRecordBuildSlotFree(*r);
}

void SetFbrxBuildFields(ESCSweepRecord& r, uint16_t meas, int32_t id, const uint8_t* block)
{
    using namespace SweepSlot;
    r.Set<uint16_t>(kRecDuration, meas);
    r.bytes[kRecInUse] = 1;
    r.Set<uint32_t>(kRecBuildHeader, kHeader);
    r.Set<uint16_t>(kRecBuildCode, detail_RZCFBRxGainRecordBuilder::kActivityCode);
    r.Set<int32_t>(kRecBuildId, id);
    r.bytes[kRecBuildParallel] = 1;
    std::memcpy(r.bytes.data() + EscRec::kFbrxGainBlock, block, FbrxBuild::kSize);
}

void SetFbrxExecFields(ESCSweepRecord& r, uint16_t meas, int32_t id, uint16_t index)
{
    using namespace SweepSlot;
    r.Set<uint16_t>(kRecDuration, meas);
    r.bytes[kRecInUse] = 1;
    r.Set<uint32_t>(kRecExecHeader, kHeader);
    r.Set<uint16_t>(kRecExecCode, detail_RZCFBRxGainRecordBuilder::kActivityCode);
    r.Set<int32_t>(kRecExecId, id);
    r.Set<uint16_t>(kRecExecParallel, 1);
    r.Set<uint16_t>(58068, index);
    r.bytes[58144] = 1;
}

RZCFBRxGainRecordBuilder::RZCFBRxGainRecordBuilder(int32_t listMode, const SweepContext& context,
                                                   const RZCCommonParams& timing, const RZCFBRxGainParams& params, int32_t id)
    : m_context(context), m_timing(timing), m_params(params), m_id(id)
{
    if (listMode == 1)
        m_impl = std::make_unique<RZCFBRxBuilderListModeImpl>(context);
    else
        m_impl = std::make_unique<RZCFBRxBuilderMatrixModeImpl>(context);
}

bool RZCFBRxGainRecordBuilder::Build(sweep& sw)
{
    using detail_RZCFBRxGainRecordBuilder::StepFor;
    if (!m_impl)
        return false;
    const uint16_t meas = m_timing.Meas_Seg_Duration_us;
    const size_t n = m_params.Gain_State_List.size();
    const double firstPower = m_params.Tx_Power_dBm_List.empty() ? 0.0 : m_params.Tx_Power_dBm_List.front();
    if (!m_impl->IsLastESCRecordFree(sw)) {
        m_impl->AddESCRecord(sw);
        if (m_addTESteps == 1)
            StepFor(m_impl->AddTERecord(sw), m_context, m_timing, firstPower + 5.0, meas, 0);
    }
    if (m_params.Icq_List.size() < n)
        throw CApplicationException("", "m_fbrxGainParams is not properly populated", "", -1, "");
    std::vector<size_t> indexes;
    for (size_t k = 0; k < n && k < FbrxBuild::kMaxEntries; ++k)
        indexes.push_back(k);
    uint8_t block[FbrxBuild::kSize];
    FillFbrxBuildBlock(block, 0, uint8_t(m_mode), m_params, indexes, 0);
    SetFbrxBuildFields(*m_impl->LastESCRecord(sw), meas, m_id, block);
    for (size_t i = 0; i < n; ++i) {
        SetFbrxExecFields(m_impl->AddESCRecord(sw), meas, m_id, uint16_t(i));
        if (m_addTESteps == 1) {
            const double power = i < m_params.Tx_Power_dBm_List.size() ? m_params.Tx_Power_dBm_List[i] : 0.0;
            StepFor(m_impl->AddTERecord(sw), m_context, m_timing, power + 5.0, meas, 1);
        }
    }
    return true;
}

RZCFBRxRGISweepRecordBuilder::RZCFBRxRGISweepRecordBuilder(SweepContext& context, const RZCCommonParams& timing,
                                                           const RZCFBRxGainParams& params, int32_t id)
    : m_impl(context), m_context(context), m_timing(timing), m_params(params), m_working(params), m_id(id)
{
}

void RZCFBRxRGISweepRecordBuilder::Build(sweep& sw)
{
    using detail_RZCFBRxGainRecordBuilder::StepFor;
    const uint16_t meas = m_timing.Meas_Seg_Duration_us;
    const RZCFBRxGainParams& p = m_params;
    for (size_t i = 0; i < p.Gain_State_List.size(); ++i) {
        auto one = [i](auto& out, const auto& in) {
            using T = typename std::decay_t<decltype(out)>::value_type;
            out.clear();
            if (i < in.size())
                out.push_back(T(in[i]));
        };
        one(m_working.Gain_State_List, p.Gain_State_List);
        one(m_working.Tx_Power_dBm_List, p.Tx_Power_dBm_List);
        one(m_working.PA_State_List, p.PA_State_List);
        one(m_working.Bias_List, p.Bias_List);
        one(m_working.Icq_List, p.Icq_List);
        one(m_working.IQGain_List, p.IQGain_List);
        double e = i < p.Exp_Start_Power_List_dBm.size() ? p.Exp_Start_Power_List_dBm[i] : 0.0;
        static const std::vector<uint16_t> none;
        const std::vector<uint16_t>& rgis = i < p.RGI_List_SSS.size() ? p.RGI_List_SSS[i] : none;
        const bool ascending = rgis.size() >= 2 && rgis[0] < rgis[1];
        for (size_t c = 0; c < rgis.size(); ++c) {
            if (c >= 4 && (c - 4) % 5 == 0) {
                if (ascending && e < 25)
                    e += 5;
                else if (!ascending && e >= -24)
                    e -= 5;
            }
            m_working.RGI_List = {rgis[c]};
            uint8_t block[FbrxBuild::kSize];
            FillFbrxBuildBlock(block, 0, 1, m_working, {0}, 1);
            SetFbrxBuildFields(m_impl.AddESCRecord(sw), meas, m_id, block);
            SetFbrxExecFields(m_impl.AddESCRecord(sw), meas, m_id, 0);
            StepFor(m_impl.AddTERecord(sw), m_context, m_timing, e, 2.0 * meas, 1);
            ++m_id;
        }
    }
}
