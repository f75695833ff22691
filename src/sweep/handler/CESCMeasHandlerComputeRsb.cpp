// RSB pre-computations: the PA state, RGI, bias and quiescent current of the
// Tx RSB records of an XPT sweep 3 (from the XPT sweep 1 measurements) and
// of the trigger segments of an Rx RSB sweep (from a reference-cal sweep).
#include <map>
#include <sstream>
#include <utility>

#include "logging/CTimeProfiler.h"
#include "sweep/ESCRecordSetters.h"
#include "sweep/EscComputeLookups.h"
#include "sweep/agents/EscRecordRoles.h"
#include "sweep/handler/CESCMeasHandler.h"
#include "sweep/handler/HandlerShared.h"

namespace detail_ComputeRsb {

constexpr size_t XptModeOf(unsigned d) { return EscRec::TxOverrideEntry(d) + EscRec::TxOv::kXptMode; }
constexpr size_t SettingsSelector(unsigned d) { return EscRec::TxOverrideEntry(d) + EscRec::TxOv::kType; }
constexpr size_t ItemMask(unsigned d) { return EscRec::TxMeasEntry(d); }

bool IsXptMode(uint8_t mode) { return mode == 1 || mode == 2; }

void WriteSettings(ESCSweepRecord& r, unsigned d, uint32_t rgi, uint32_t bias, uint32_t icq)
{
    using namespace EscRole;
    r.Set<uint8_t>(Rgi(d), uint8_t(rgi));
    r.Set<uint32_t>(PaBias(d), bias);
    r.Set<uint32_t>(PaCurrent(d), icq);
}

} // namespace detail_ComputeRsb

void CESCMeasHandler::Tx_RSB_Pre_Sweep_Compute(CESCParams& params, uint16_t index, uint16_t computeFrom)
{
    using namespace detail_ComputeRsb;
    using namespace EscRole;
    CTimeProfiler::CTimestamp profile("CESCMeasHandler::Tx_RSB_Pre_Sweep_Compute", esc_handler::kProfileCategory);
    esc_handler::CheckIndex(params, index);
    const ESCSweepInfo& info = params.sweepInfos[index];
    if (info.TxRsbEnable == 0)
        return;
    if (params.sweeps[index].sweepNumber != 7)
        Fail(" Tx RSB Precompute only supported for swpType 7\n");
    const unsigned d = info.groups.Devices.MasterDevice & 7u;

    std::map<uint32_t, double> target;
    for (size_t i = 0; i < info.TxRsbPaStateList.size() && i < info.TxRsbExpectedPowerList.size(); ++i)
        target.insert({info.TxRsbPaStateList[i], info.TxRsbExpectedPowerList[i]});

    struct PaTables {
        ESCPowerToValueTable rgi, bias, icq;
        uint8_t xptMode = 0;
        uint32_t highestRgi = 0;
        uint32_t highestIcq = 0;
        bool hasHighest = false;
    };
    std::map<uint8_t, PaTables> tables;
    uint32_t aptBias = 1500;  // kept when the reference has only XPT records
    uint32_t highest = 0;
    bool failed = false;
    m_message.str(std::string());
    m_message.clear();
    for (size_t j = 0; j < params.sweeps.size() && j < params.sweepInfos.size(); ++j) {
        if (params.sweepInfos[j].groups.Compute.ParamIndex != computeFrom)
            continue;
        for (const ESCSweepRecord& r : params.sweeps[j].records) {
            const uint16_t purpose = r.U16(EscRec::kSegmentKind);
            if (r.U8(kTesterMeasured) != 1 || purpose == 2 || purpose == 4 || purpose == 5)
                continue;
            if (r.U16(EscRec::kSweepNumber) != 2) {
                m_message.str(std::string());
                m_message << " Tx RSB Precompute needs to calculate from swpType " << 2 << "\n";
                failed = true;
            }
            const uint8_t mode = r.U8(XptModeOf(d));
            const uint8_t pa = r.U8(PaState(d));
            const uint32_t rgi = r.U8(Rgi(d));
            if (!IsXptMode(mode)) {
                aptBias = r.U32(PaBias(d));
            } else if (rgi > highest) {
                highest = rgi;
                PaTables& t = tables[pa];
                t.highestRgi = rgi;
                t.highestIcq = r.U32(PaCurrent(d));
                t.hasHighest = true;
            }
            if (pa != 255) {
                const double power = ESC_GetMeasuredTxPowerDb10(r) / 10.0;
                PaTables& t = tables[pa];
                t.rgi.insert({power, rgi});
                t.bias.insert({power, r.U32(PaBias(d))});
                t.icq.insert({power, r.U32(PaCurrent(d))});
                t.xptMode = mode;
            }
        }
    }
    if (failed)
        Fail(m_message.str());
    WriteDebug(" Tx RSB Calibration will use XPT_SWP1 power LUT to select PA settings for APT PAs and the highest "
               "RGI settings for ET/EPT PAs\n");

    for (ESCSweepRecord& r : params.sweeps[index].records) {
        const uint16_t type = r.U16(EscRec::kSweepNumber);
        if (r.U8(kTesterMeasured) == 0 || type < 11 || type > 14)
            continue;
        const uint8_t p = r.U8(PaState(d));
        const auto t = tables.find(p);
        if (t != tables.end() && IsXptMode(t->second.xptMode)) {
            WriteSettings(r, d, t->second.highestRgi, aptBias, t->second.highestIcq);
            continue;
        }
        // An APT PA state takes the settings measured nearest its target.
        uint32_t rgi = 0, bias = 0, icq = 0;
        const auto power = target.find(p);
        if (t == tables.end() || power == target.end() ||
            !ESC_FindNearestPowerEntry(t->second.rgi, power->second, rgi) ||
            !ESC_FindNearestPowerEntry(t->second.bias, power->second, bias) ||
            !ESC_FindNearestPowerEntry(t->second.icq, power->second, icq)) {
            std::ostringstream text;
            text << " Tx RSB Precompute found no XPT_SWP1 measurement of PA " << unsigned(p)
                 << (power == target.end() ? " and the PA state has no expected power" : " near its expected power")
                 << "\n";
            Fail(text.str());
        }
        WriteSettings(r, d, rgi, bias, icq);
    }
}

void CESCMeasHandler::Rx_RSB_Pre_Sweep_Compute(CESCParams& params, uint16_t index, uint16_t computeFrom)
{
    using namespace detail_ComputeRsb;
    using namespace EscRole;
    CTimeProfiler::CTimestamp profile("CESCMeasHandler::Rx_RSB_Pre_Sweep_Compute", esc_handler::kProfileCategory);
    esc_handler::CheckIndex(params, index);
    const unsigned d = params.sweepInfos[index].groups.Devices.MasterDevice & 7u;
    uint8_t pa = 255;
    uint32_t rgi = 0, bias = 0, icq = 0;
    bool failed = false;
    m_message.str(std::string());
    m_message.clear();
    for (size_t j = 0; j < params.sweeps.size() && j < params.sweepInfos.size(); ++j) {
        if (params.sweepInfos[j].groups.Compute.ParamIndex != computeFrom)
            continue;
        if (params.sweeps[j].sweepNumber != 100) {
            m_message.str(std::string());
            m_message << " Rx RSB Precompute needs to calculate trigger settings from swpType " << 100 << "\n";
            failed = true;
            continue;
        }
        for (const ESCSweepRecord& r : params.sweeps[j].records) {
            if (r.U8(kTesterMeasured) == 1 && r.U8(PaState(d)) != 255 && (r.U16(ItemMask(d)) & 0x18u) != 0) {
                pa = r.U8(PaState(d));
                rgi = r.U8(Rgi(d));
                bias = r.U32(PaBias(d));
                icq = r.U32(PaCurrent(d));
                break;
            }
        }
        if (pa == 255) {
            m_message.str(std::string());
            m_message << "Cannot find the proper PA setting from pre-compute sweep" << 100 << "\n";
            failed = true;
        } else {
            WriteDebug(" Rx RSB Calibration will use REF_CAL power LUT to select PA settings for trigger segment\n");
        }
    }
    if (failed)
        Fail(m_message.str());
    for (ESCSweepRecord& r : params.sweeps[index].records) {
        if (r.U8(kTesterMeasured) == 0 || (r.U8(PaState(d)) == 255 && r.U8(SettingsSelector(d)) != 2))
            continue;
        r.Set<uint8_t>(PaState(d), pa);
        WriteSettings(r, d, rgi, bias, icq);
    }
}
