#include "sweep/alg/ConsolidatedRxNVMangement.h"

#include <cstring>
#include <string>

#include "base/CApplicationException.h"
#include "sweep/CESCParams.h"

namespace {
namespace detail_ConsolidatedRxNV {

constexpr uint16_t kRsbSweep = 112;

// An Rx RSB record that carries a calibration result.
bool Eligible(const ESCSweepRecord& r)
{
    return r.Get<uint8_t>(16265) == 1 && (r.Get<uint32_t>(16278) & 256u) != 0 && r.Get<uint16_t>(16269) != 3;
}

[[noreturn]] void Raise(const std::string& text, const char* source, int line)
{
    throw CApplicationException("GENERAL_EXCEPTION", text, source, line, "");
}

} // namespace detail_ConsolidatedRxNV
} // namespace

ConsolidatedRxNVMangement::ConsolidatedRxNVMangement() : m_impl(std::make_unique<SImpl>()) {}

ConsolidatedRxNVMangement& ConsolidatedRxNVMangement::GetInstance()
{
    static ConsolidatedRxNVMangement instance;
    return instance;
}

void ConsolidatedRxNVMangement::SImpl::Init(const CESCParams& p, uint16_t callerValue)
{
    params = p;
    nvMode = p.paramBlock.run.NV_Mode;
    containers.table[0] = callerValue;
    for (size_t k = 1; k <= 64; ++k) containers.table[k] = 255;
    containers.readBack = p.paramBlock.run.Read_Consolidated_Rx_NV_From_DUT;
    records.clear();
}

void ConsolidatedRxNVMangement::SImpl::PopulateNVcontainerTable(size_t sweepIndex)
{
    const auto& map = params.sweepInfos.at(sweepIndex).run.DevicePathToNVContainer;
    if (map.empty())
        detail_ConsolidatedRxNV::Raise(
            "No Device To Alternate Path to NV Container information is available. Make sure that "
            "'DevicePathPair_To_NVcontainer' parameter is present in Params File .",
            "ConsolidatedRxNVMangement::SImpl::PopulateNVcontainerTable", 74);
    for (const auto& [device, paths] : map)
        for (const auto& [path, container] : paths) {
            // The table holds devices and alternate paths 0 to 7.
            if (device > 7 || path > 7)
                detail_ConsolidatedRxNV::Raise("Device " + std::to_string(device) + " alternate path " +
                                                   std::to_string(path) + " is outside the NV container table (0-7).",
                                               "ConsolidatedRxNVMangement::SImpl::PopulateNVcontainerTable", 74);
            containers.table[1 + device * 8 + path] = container;
        }
}

size_t ConsolidatedRxNVMangement::FillSweepRecords()
{
    using namespace detail_ConsolidatedRxNV;
    SImpl& s = *m_impl;
    if (s.params.sweepInfos.size() != s.params.sweeps.size())
        Raise("Rx NV Processing cannot be done as escSweep and addSwpParams are of different sizes .",
              "ConsolidatedRxNVMangement::FillSweepRecords", 139);
    size_t room = 0;
    for (size_t i = 0; i < s.params.sweeps.size(); ++i)
        if (s.params.sweeps[i].sweepNumber == kRsbSweep || s.params.sweepInfos[i].MeasRx != 0)
            room += s.params.sweeps[i].records.size();
    s.records.reserve(room);
    for (size_t i = 0; i < s.params.sweeps.size(); ++i) {
        const sweep& entry = s.params.sweeps[i];
        if (entry.sweepNumber == kRsbSweep) {
            for (const ESCSweepRecord& r : entry.records)
                if (Eligible(r)) s.records.push_back(r);
            s.PopulateNVcontainerTable(i);
        } else if (s.params.sweepInfos[i].MeasRx != 0) {
            s.records.insert(s.records.end(), entry.records.begin(), entry.records.end());
            s.PopulateNVcontainerTable(i);
        }
    }
    return s.params.sweepInfos.size();
}

void ConsolidatedRxNVMangement::ExpandRsbRecord(ESCSweepRecord& record, const ESCSweepInfo& info)
{
    const auto it = info.run.RsbAlternateMap.find(record.Get<uint8_t>(16393));
    if (it == info.run.RsbAlternateMap.end()) return;
    for (uint16_t v : it->second) {
        record.Set<uint8_t>(16313, static_cast<uint8_t>(v & 0xFF));
        record.Set<uint8_t>(16393, static_cast<uint8_t>(v & 0xFF));
        m_impl->records.push_back(record);
    }
}

void ConsolidatedRxNVMangement::ExpandRsbRecords()
{
    SImpl& s = *m_impl;
    for (size_t i = 0; i < s.params.sweeps.size() && i < s.params.sweepInfos.size(); ++i) {
        sweep& entry = s.params.sweeps[i];
        const ESCSweepInfo& info = s.params.sweepInfos[i];
        if (entry.sweepNumber != detail_ConsolidatedRxNV::kRsbSweep || info.run.RsbExpand != 1) continue;
        for (ESCSweepRecord& r : entry.records)
            if (detail_ConsolidatedRxNV::Eligible(r)) ExpandRsbRecord(r, info);
    }
}

bool ConsolidatedRxNVMangement::ProcessRxNV(const CESCParams& params, uint16_t callerValue)
{
    return ProcessRxNV(params, callerValue, ESCDefaultStation(), ESCDefaultNvLibrary());
}

bool ConsolidatedRxNVMangement::ProcessRxNV(const CESCParams& params, uint16_t callerValue, IESCStation& station,
                                            IESCNvLibrary& library)
{
    SImpl& s = *m_impl;
    s.Init(params, callerValue);
    FillSweepRecords();
    ExpandRsbRecords();
    if (s.records.empty()) return false;
    std::memset(s.output.get(), 0, sizeof(RxNvContainer));
    const bool ok = library.GenerateConsolidatedRxNV(station.PhoneHandle(), s.nvMode, s.records.data(),
                                                     static_cast<int32_t>(s.records.size()), s.output.get(),
                                                     &s.containers, true);
    if (!ok)
        throw CApplicationException("GENERAL_EXCEPTION",
                                    "DLIX_DEVUD_Generate_ESC_Consolidated_Rx_NV failed: the phone library generated "
                                    "no NV",
                                    "", -1, "");
    return ok;
}

void ConsolidatedRxNVMangement::CopyNVData(RxNvContainer& out) const { std::memcpy(&out, m_impl->output.get(), sizeof out); }
