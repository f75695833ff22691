#include "phonelib/caldata/CalRecordBytes.h"
#include "phonelib/caldata/EscTxHdetNv.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <sstream>
#include <string>

#include "phonelib/caldata/EscRecordView.h"
#include "phonelib/caldata/EscTxNvRecords.h"
#include "phonelib/caldata/TRUX_2DVECTOR.h"
#include "phonelib/caldata/TRUX_CalDataManager.h"
#include "phonelib/diag/DataLogFileHandler.h"
#include "phonelib/ftm/TRUX_CalDataManager_Exception.h"

namespace detail_EscTxHdetNv {

using cal_record_bytes::Read;
using cal_record_bytes::Write;

namespace hp = esc_tx_nv::hdet_params;
namespace hr = esc_tx_nv::hdet_result;

std::string Number(double v)
{
    std::ostringstream s;
    s << v;
    return s.str();
}

struct Types {
    int hdet = -1, offset = -1, span = -1, lim = -1, index = 0;
};

Types TypesOf(uint16_t chain, bool sixteen)
{
    Types t;
    t.index = chain == 1 ? 1 : 0;
    switch (chain) {
    case 0:
    case 3:
        t.hdet = sixteen ? 15 : 7;
        t.offset = sixteen ? 16 : 13;
        t.span = sixteen ? 17 : 14;
        t.lim = 18;
        break;
    case 1:
        t.hdet = 245;
        t.lim = 246;
        break;
    case 2:
        t.hdet = 93;
        t.offset = 94;
        t.span = 95;
        t.lim = 96;
        break;
    default:
        break;
    }
    return t;
}

} // namespace detail_EscTxHdetNv

namespace esc_tx_nv {

EscTxHdetNv::EscTxHdetNv(TRUX_CalDataManager& manager, const HdetInput& in) : m_manager(manager), m_in(in) {}

void EscTxHdetNv::Collect()
{
    namespace d = detail_EscTxHdetNv;
    TRUX_NamedDoubleVector& power = m_manager.TxLinStore(3);
    TRUX_NamedDoubleVector& hdet = m_manager.TxLinStore(1);
    TRUX_NamedDoubleVector& lpm = m_manager.TxLinStore(2);
    power.values.clear();
    hdet.values.clear();
    lpm.values.clear();
    power.name = "Measured Power (dBm)";
    hdet.name = "HDET";
    lpm.name = "HDET LPM";
    const uint8_t paState = m_in.params == nullptr ? 0xFF : m_in.params[d::hp::kHdetPaState];
    for (uint32_t i = 0; i < m_in.count; ++i) {
        const RecordView r = RecordAt(m_in.records, i);
        if (!r.HasResults() || r.PaState() != paState)
            continue;
        const uint16_t sweep = r.SweepType();
        bool takes = false;
        if (m_in.member == 2) {
            takes = sweep == 0 || sweep == 101;
        } else {
            const bool measured = (r.ActionFlags() & 0x3) != 0;
            const bool linearizer = sweep == 0 || sweep == 1 || sweep == 101 || sweep == 102;
            const bool xpt = (sweep == 2 || sweep == 7 || sweep == 106 || sweep == 108) && r.SegmentKind() == 0;
            takes = measured && (linearizer || xpt);
        }
        if (!takes)
            continue;
        power.values.push_back(static_cast<int16_t>(std::trunc(r.Power())) / 10.0);
        hdet.values.push_back(r.Hdet());
        lpm.values.push_back(r.LpmHdet());
    }
    const TRUX_NamedIntVector hdetColumn{hdet.name, std::vector<long long>(hdet.values.begin(), hdet.values.end())};
    m_manager.GetDataTable().Clear();
    m_manager.GetDataTable().AddColumn(&power);
    m_manager.GetDataTable().AddColumn(&hdetColumn, TRUX_CalDataTableLog::kInt);
    m_manager.GetDataTable().LogTable("Measurement Data::Power vs HDET");
    m_manager.GetDataTable().Clear();
}

EscTxHdetNv::Curve EscTxHdetNv::Filter(bool lpm) const
{
    const std::vector<double>& power = m_manager.TxLinStore(3).values;
    const std::vector<double>& reading = m_manager.TxLinStore(lpm ? 2 : 1).values;
    Curve kept;
    const size_t n = std::min(power.size(), reading.size());
    if (n == 0)
        return kept;
    size_t first = 0;
    if (m_in.member != 2) {
        first = n - 1;
        for (size_t i = 0; i + 1 < n; ++i)
            if (power[i + 1] < power[i] && reading[i + 1] < reading[i]) {
                first = i;
                break;
            }
    }
    kept.power.push_back(power[first]);
    kept.reading.push_back(reading[first]);
    for (size_t j = first + 1; j < n; ++j)
        if (power[j] < kept.power.back() && reading[j] < kept.reading.back()) {
            kept.power.push_back(power[j]);
            kept.reading.push_back(reading[j]);
        }
    return kept;
}

int32_t EscTxHdetNv::Value(const Curve& curve, double power) const
{
    namespace d = detail_EscTxHdetNv;
    TRUX_NamedDoubleVector x{"Power", curve.power};
    TRUX_NamedDoubleVector y{"HDET", curve.reading};
    const int32_t raw = cal_record_bytes::InterpolateInt(x, y, power);
    const int32_t limit = d::Read<int32_t>(m_in.params, d::hp::kHdetLimit);
    return std::min(std::max(raw, std::min(limit, 0)), std::max(limit, 0));
}

void EscTxHdetNv::Warn(const char* text) const
{
    // The prototype-calibration member warns only when nothing was measured.
    if (m_in.member != 2 || m_manager.TxLinStore(3).values.empty())
        m_manager.GetDataTable().LogText(text, LOG_IO);
}

void EscTxHdetNv::Generate(const std::vector<int32_t>& uplink)
{
    namespace d = detail_EscTxHdetNv;
    if (m_in.params == nullptr || m_in.hdetResult == nullptr)
        throw new TRUX_CalDataManager_Exception("ESC Tx NV: no HDET parameter or result record.");
    const uint8_t* p = m_in.params;
    uint8_t* out = m_in.hdetResult;
    const bool hdetEnabled = p[d::hp::kHdetEnabled] != 0;
    const bool lpmEnabled = p[d::hp::kLpmEnabled] != 0;
    const bool lpmExtended = p[d::hp::kLpmExtended] != 0;
    const bool lte = TRUX_CalDataManager::IsLTEMode(m_in.nvMode);
    const bool cdma = TRUX_CalDataManager::IsCDMAMode(m_in.nvMode);
    const size_t measured = m_manager.TxLinStore(3).values.size();

    // Power grids.
    double range = m_manager.TxDynamicRange();
    double top = m_manager.TxMaxPower();
    if (cdma) {
        range = m_manager.CdmaDynamicRange();
        const double c = TRUX_CalDataManager::GetCDMATurnaroundConstant(m_in.nvMode) == 76 ? 76.0 : 73.0;
        const double m0 = -m_manager.CdmaMinRxPower() - c + range * 0.0625;
        top = m0 - 2 * range * 0.03125;
    }
    const double step = range * 0.25 * 0.0625;
    std::vector<double> hdetGrid, lpmGrid;
    for (int k = 16; k >= 1; --k)
        hdetGrid.push_back(top - k * step);
    for (int k = 0; k < 16; ++k)
        lpmGrid.push_back(cdma ? d::Read<double>(p, d::hp::kLpmStartPower) + k * step : 22.5 - (16 - k) * step);

    TRUX_NamedDoubleVector gridColumn{"Power(dBm)", {}};
    TRUX_NamedIntVector valueColumn{"HDET", {}};
    auto logCurve = [&](const char* title, const std::vector<double>& x, const std::vector<long long>& y,
                        const char* yName) {
        gridColumn.values = x;
        valueColumn.name = yName;
        valueColumn.values = y;
        m_manager.GetDataTable().Clear();
        m_manager.GetDataTable().AddColumn(&gridColumn);
        m_manager.GetDataTable().AddColumn(&valueColumn, TRUX_CalDataTableLog::kInt);
        m_manager.GetDataTable().LogTable(title);
        m_manager.GetDataTable().Clear();
    };
    auto keptValues = [](const Curve& c) { return std::vector<long long>(c.reading.begin(), c.reading.end()); };

    Curve hdet, lpm;
    bool hdetBuilt = false, lpmBuilt = false;
    TRUX_NamedIntVector hdetValues{"IntVector", {}};
    TRUX_NamedIntVector lpmValues{"IntVector", {}};
    if (hdetEnabled && measured > 0) {
        hdet = Filter(false);
        logCurve("HDET_vs_AGC_Monotonicity_Check_Result::Power(dBm)_vs_HDET", hdet.power, keptValues(hdet), "HDET");
        for (size_t k = 0; k < 16; ++k) {
            const int32_t v = Value(hdet, hdetGrid[k]);
            hdetValues.values.push_back(v);
            d::Write<int16_t>(out, hdet_result::kHdetValues + 2 * k, static_cast<int16_t>(v));
            d::Write<double>(out, hdet_result::kHdetPowers + 8 * k, hdetGrid[k]);
        }
        logCurve("HDET_vs_AGC_Interpolation_Result::Power(dBm)_vs_HDET", hdetGrid, hdetValues.values, "HDET");
        hdetBuilt = true;
    } else {
        Warn("WARNING :: Skipped HDET vs. AGC NV Generation");
    }
    if (lpmEnabled && measured > 0) {
        lpm = Filter(true);
        logCurve("LPM_HDET_vs_AGC_Monotonicity_Check_Result::Power(dBm)_vs_LPMHDET", lpm.power, keptValues(lpm),
                 "LPM_HDET");
        for (size_t k = 0; k < 16; ++k)
            lpmValues.values.push_back(Value(lpm, lpmGrid[k]));
        logCurve("LPM_HDET_vs_AGC_Interpolation_Result::Power(dBm)_vs_LPM_HDET", lpmGrid, lpmValues.values,
                 "LPM_HDET");
        const size_t values = lpmExtended ? hdet_result::kExtValues : hdet_result::kLpmValues;
        const size_t powers = lpmExtended ? hdet_result::kExtPowers : hdet_result::kLpmPowers;
        if (lpmExtended) {
            out[hdet_result::kExt] = 1;
            d::Write<int16_t>(out, hdet_result::kExtReference,
                              static_cast<int16_t>(std::trunc(d::Read<double>(p, d::hp::kLpmReferencePower))));
        }
        for (size_t k = 0; k < 16; ++k) {
            d::Write<int16_t>(out, values + 2 * k, static_cast<int16_t>(lpmValues.values[k]));
            d::Write<double>(out, powers + 8 * k, lpmGrid[k]);
        }
        lpmBuilt = true;
    } else {
        Warn("WARNING :: Skipped LPM HDET vs. AGC NV Generation");
    }

    // Offsets and spans.
    int32_t offset = 0, span = 0, lpmOffset = 0, lpmSpan = 0;
    if (hdetBuilt) {
        const double at = d::Read<double>(p, d::hp::kHdetOffsetPower);
        offset = Value(hdet, at);
        d::Write<int16_t>(out, hdet_result::kOffset, static_cast<int16_t>(offset));
        if (lte)
            d::Write<int16_t>(out, hdet_result::kLteOffset, static_cast<int16_t>(offset));
        m_manager.GetDataTable().LogText(
            "HDET_offset_power " + d::Number(at) + " HDET_offset_value: " + std::to_string(offset), LOG_IO);
    } else {
        Warn("WARNING :: Skipped HDET Offset NV Generation");
    }
    if (lpmBuilt) {
        const double at = d::Read<double>(p, d::hp::kLpmOffsetPower);
        lpmOffset = Value(lpm, at);
        if (lpmExtended)
            d::Write<int16_t>(out, hdet_result::kExtOffset, static_cast<int16_t>(lpmOffset));
        m_manager.GetDataTable().LogText(
            "LPM_HDET_offset_power " + d::Number(at) + " LPM_HDET_offset_value: " + std::to_string(lpmOffset),
            LOG_IO);
    } else {
        Warn("WARNING :: Skipped LPM HDET Offset NV Generation");
    }
    if (hdetBuilt) {
        span = Value(hdet, d::Read<double>(p, d::hp::kHdetSpanPower)) - offset;
        d::Write<int16_t>(out, hdet_result::kSpan, static_cast<int16_t>(span));
        if (lte)
            d::Write<int16_t>(out, hdet_result::kLteSpan, static_cast<int16_t>(span));
        m_manager.GetDataTable().LogText("HDET_span " + std::to_string(span), LOG_IO);
    } else {
        Warn("WARNING :: Skipped HDET Span NV Generation");
    }
    if (lpmBuilt) {
        lpmSpan = Value(lpm, d::Read<double>(p, d::hp::kLpmSpanPower)) - lpmOffset;
        if (lpmExtended)
            d::Write<int16_t>(out, hdet_result::kExtSpan, static_cast<int16_t>(lpmSpan));
        m_manager.GetDataTable().LogText("LPM_HDET_span " + std::to_string(lpmSpan), LOG_IO);
    } else {
        Warn("WARNING :: Skipped LPM HDET Span NV Generation");
    }

    // Items.
    const d::Types types = d::TypesOf(m_in.chain, p[d::hp::kSixteenEntryHdet] != 0);
    auto needType = [&](int type, const char* item) {
        if (type < 0)
            throw new TRUX_CalDataManager_Exception("The %s item has no measurement type for chain %d.", item,
                                                    static_cast<int>(m_in.chain));
        return type;
    };
    if (hdetEnabled)
        m_manager.SetElementValues(hdetValues, m_in.nvMode, needType(types.hdet, "HDET versus AGC"), types.index,
                                   false, m_in.cache, out + hdet_result::kHdetBlock);
    if (lpmEnabled) {
        if (lpmExtended) {
            TRUX_NamedIntVector ext{"IntVector", {}};
            ext.values.push_back(out[hdet_result::kExt]);
            auto push16 = [&ext](int32_t v) {
                ext.values.push_back(v & 0xFF);
                ext.values.push_back((v >> 8) & 0xFF);
            };
            push16(lpmOffset);
            push16(lpmSpan);
            push16(static_cast<int32_t>(d::Read<double>(p, d::hp::kLpmReferencePower) * 10));
            push16(static_cast<int32_t>(d::Read<double>(p, d::hp::kLpmStartPower) * 10));
            for (size_t k = 0; k < 16; ++k)
                push16(static_cast<int32_t>(k < lpmValues.values.size() ? lpmValues.values[k] : 0));
            m_manager.SetElementValues(ext, m_in.nvMode, 12, types.index, false, m_in.cache, out + hdet_result::kExtBlock);
        } else {
            m_manager.SetElementValues(lpmValues, m_in.nvMode, 8, types.index, false, m_in.cache,
                                       out + hdet_result::kLpmBlock);
        }
    }
    if (hdetEnabled && cdma) {
        TRUX_NamedIntVector one{"IntVector", {offset}};
        m_manager.SetElementValues(one, m_in.nvMode, needType(types.offset, "HDET offset"), types.index, false,
                                   m_in.cache, out + hdet_result::kOffsetBlock);
        one.values = {span};
        m_manager.SetElementValues(one, m_in.nvMode, needType(types.span, "HDET span"), types.index, false,
                                   m_in.cache, out + hdet_result::kSpanBlock);
    }
    bool limMeasured = false;
    for (uint32_t i = 0; i < m_in.count && !limMeasured; ++i) {
        const RecordView r = RecordAt(m_in.records, i);
        limMeasured = r.HasResults() && r.TxConfig() == 5;
    }
    if (limMeasured && hdetEnabled)
        LimitVsFrequency(hdet, uplink);
}

void EscTxHdetNv::LimitVsFrequency(const Curve& hdet, const std::vector<int32_t>& uplink)
{
    namespace d = detail_EscTxHdetNv;
    if (m_in.limResult == nullptr)
        throw new TRUX_CalDataManager_Exception("ESC Tx NV: no limit-versus-frequency result record.");
    const size_t n = std::min<size_t>(uplink.size(), 16);
    std::vector<double> error(n, 0.0);
    TRUX_NamedDoubleVector x{"HDET", hdet.reading};
    TRUX_NamedDoubleVector y{"Power", hdet.power};
    for (size_t i = 0; i < n; ++i) {
        bool found = false;
        double power = 0.0, reading = 0.0;
        for (uint32_t k = 0; k < m_in.count; ++k) {
            const RecordView r = RecordAt(m_in.records, k);
            if (r.HasResults() && r.TxConfig() == 5 && r.Channel() == uplink[i]) {
                power = static_cast<int16_t>(std::trunc(r.Power())) / 10.0;
                reading = r.Hdet();
                found = true;
            }
        }
        if (!found)
            throw new TRUX_CalDataManager_Exception("No limit-versus-frequency measurement at channel %d.",
                                                    static_cast<int>(uplink[i]));
        const double p = cal_record_bytes::Interpolate(x, y, reading);
        error[i] = (p - power) * 10.0;
    }
    const auto at = std::find(uplink.begin(), uplink.end(), m_in.referenceChannel);
    const size_t ref = at == uplink.end() ? 0 : static_cast<size_t>(at - uplink.begin());
    TRUX_NamedIntVector values{"NV_Lim_Vs_Freq", {}};
    for (size_t i = 0; i < n; ++i) {
        const long long v = static_cast<long long>(std::round(error[i] - (ref < n ? error[ref] : 0.0)));
        values.values.push_back(v);
        m_in.limResult[lim_result::kValues + i] = static_cast<uint8_t>(static_cast<int8_t>(v));
    }
    const d::Types types = d::TypesOf(m_in.chain, false);
    if (types.lim < 0)
        throw new TRUX_CalDataManager_Exception("The limit-versus-frequency item has no measurement type for chain %d.",
                                                static_cast<int>(m_in.chain));
    m_manager.SetElementValues(values, m_in.nvMode, types.lim, types.index, false, m_in.cache,
                               m_in.limResult + lim_result::kBlock);
}

} // namespace esc_tx_nv
