// NV generation of an ESC run: the entry that picks the Tx, Rx (per device
// or consolidated) and FBRx gain steps, and the three steps on the phone
// library's entry points.
#include <algorithm>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "base/CApplicationException.h"
#include "managers/testers/ManagerProfile.h"
#include "phonelib/band/CBandHelper.h"
#include "phonelib/caldata/EscTxProtoCalNv.h"
#include "repository/IGlobalRepository.h"
#include "sweep/CESCParams.h"
#include "sweep/CFBRxadditionalGainRecordsGeneration.h"
#include "sweep/ESCRecordSetters.h"
#include "sweep/EscBandEntrySelect.h"
#include "sweep/alg/CESCAlg.h"
#include "sweep/alg/ConsolidatedRxNVMangement.h"

namespace {
namespace detail_CESCAlgNV {

constexpr uint32_t kProfileKind = 4;
// ET prototype-cal linearizer entries: 32-bit entry kind (2 = ET) and the
// 16-bit value handed on with the tables.
constexpr size_t kProtoKind = 9;
constexpr size_t kProtoValue = 24;
// FBRx gain-cal records: the gain state the phone returned and the path
// gain the measurement handler computed.
constexpr size_t kFbrxGainState = 4261;
constexpr size_t kFbrxPathGain = 4291;

bool In(uint16_t t, std::initializer_list<uint16_t> types)
{
    return std::find(types.begin(), types.end(), t) != types.end();
}

template <typename T>
void Put(uint8_t* base, size_t offset, T value)
{
    std::memcpy(base + offset, &value, sizeof(T));
}

// A false answer of an entry point: the run's NV was not generated.
void Require(bool result, const char* entryPoint)
{
    if (!result)
        throw CApplicationException("GENERAL_EXCEPTION",
                                    std::string(entryPoint) + " failed: the phone library generated no NV", "", -1,
                                    "");
}

// Refuses more channels than the library's 16-entry tables hold.
void RequireAtMost16(size_t count, const char* what)
{
    if (count > 16) {
        std::ostringstream s;
        s << what << " holds " << count << " channels; the NV tables hold at most 16.";
        throw CApplicationException("GENERAL_EXCEPTION", s.str(), "", -1, "");
    }
}

// The run's band loop: a copy of the parameters narrowed, for every band
// entry of sweep `first`, to that entry in every sweep from `first` on,
// each time from the run's own records.
template <typename Make>
void ForEachBand(CESCParams& params, size_t first, Make make)
{
    CESCParams copy = params;
    const size_t bands = copy.sweepInfos.at(first).run.BandEntries.size();
    for (size_t j = first; j < copy.sweeps.size(); ++j) {
        const size_t have = copy.sweepInfos.at(j).run.BandEntries.size();
        if (have < bands) {
            std::ostringstream s;
            s << "Sweep " << j << " has " << have << " band entries, fewer than the " << bands << " of sweep "
              << first << ". Check Params File!";
            throw CApplicationException("GENERAL_EXCEPTION", s.str(), "", -1, "");
        }
    }
    for (size_t k = 0; k < bands; ++k) {
        for (size_t j = first; j < copy.sweeps.size(); ++j)
            ESC_SelectBandEntry(copy, copy.sweepInfos[j].run.BandEntries[k], params.sweeps[j].records,
                                static_cast<uint16_t>(j));
        make(copy);
    }
}

uint16_t ChainOf(const CESCParams& params, const char* /*step*/)
{
    const uint8_t device = params.paramBlock.run.Device;
    const auto& map = params.sweepInfos.at(0).run.DeviceToChainMap;
    const auto it = map.find(device);
    if (it == map.end()) {
        std::ostringstream s;
        s << "Device " << static_cast<unsigned>(device) << " not found in device to chain map. Check Params File!";
        throw CApplicationException("GENERAL_EXCEPTION", s.str(), "", -1, "");
    }
    return it->second;
}

} // namespace detail_CESCAlgNV
} // namespace

void CESCAlg::Process_ESC_NV(CESCParams& params, ESCTxNVResult* txResult, ESCFBRxNVResult* fbrxResult,
                             CHDETNvParams* hdet, CLimVsFreqNv* limVsFreq, std::vector<ESCRxNVResult>* rxResults)
{
    using namespace detail_CESCAlgNV;
    if (params.sweeps.empty() || params.sweepInfos.empty()) Fail("ESC Params are empty. Cannot proceed to NV processing.");
    const uint16_t t0 = params.sweeps[0].sweepNumber;
    const ESCSweepInfo& i0 = params.sweepInfos[0];
    const bool consolidated = params.paramBlock.run.Use_Consolidated_Rx_NV != 0;

    if (ESCParams_NeedsTxNV(params) && !(In(t0, {100, 111, 115}) && i0.groups.FBGainCal.Mode == 0))
        Process_ESC_Tx_NV(params, txResult, hdet, limVsFreq);

    if (ESCParams_HasRxRsbSweep(params) && consolidated) {
        ConsolidatedRxNVMangement::GetInstance().ProcessRxNV(params, 1, *m_station, *m_library);
    } else if (ESCSweepInfo_FreqCompFlagSet(params) != 0) {
        if (consolidated) {
            if (t0 == 110 || t0 == 114)
                ForEachBand(params, 0, [&](CESCParams& copy) {
                    ConsolidatedRxNVMangement::GetInstance().ProcessRxNV(copy, 1, *m_station, *m_library);
                });
            else
                ConsolidatedRxNVMangement::GetInstance().ProcessRxNV(params, 1, *m_station, *m_library);
        } else if (!ESC_IsInternalCalSweepType(t0) && !In(t0, {105, 110, 114}) && i0.TxRefCalMode != 1) {
            Process_ESC_Rx_NV(params, rxResults);
        } else {
            const auto b = std::find_if(params.sweeps.begin(), params.sweeps.end(),
                                        [](const sweep& s) { return In(s.sweepNumber, {105, 110, 114}); });
            if (b != params.sweeps.end())
                ForEachBand(params, static_cast<size_t>(b - params.sweeps.begin()),
                            [&](CESCParams& copy) { Process_ESC_Rx_NV(copy, rxResults); });
        }
    }

    if (t0 == 111 || i0.TxRefCalMode == 1) Process_ESC_FBRx_Gain_NV(params, fbrxResult);
}

void CESCAlg::Process_ESC_Tx_NV(CESCParams& params, ESCTxNVResult* result, CHDETNvParams* hdet,
                                CLimVsFreqNv* limVsFreq)
{
    using namespace detail_CESCAlgNV;
    namespace hp = esc_tx_nv::hdet_params;
    ManagerProfile profile("Process_ESC_Tx_NV", kProfileKind);
    m_message.str("");
    WriteDebug("Process Tx NV");
    result->bytes.fill(0);
    if (params.sweeps.empty() || params.sweepInfos.size() < params.sweeps.size())
        Fail("ESC Params are empty. Cannot proceed to NV processing.");

    // The records of every sweep but the Rx-only ones; reference-cal sweeps
    // with a reduction method contribute the generated FBRx gain records.
    std::vector<ESCSweepRecord> records;
    size_t room = 0;
    for (const sweep& s : params.sweeps)
        if (s.sweepNumber != 14 && s.sweepNumber != 113) room += s.records.size();
    records.reserve(room);
    for (size_t i = 0; i < params.sweeps.size(); ++i) {
        sweep& s = params.sweeps[i];
        if (s.sweepNumber == 14 || s.sweepNumber == 113) continue;
        if (s.sweepNumber == 100) {
            std::vector<ESCSweepRecord> own = s.records;
            if (own.empty()) continue;
            CFBRxadditionalGainRecordsGeneration generation(params.sweepInfos[i].fbrxReduction, own);
            if (generation.MethodSelected()) {
                generation.GenerateAdditionalRecords();
                records.insert(records.end(), generation.output.begin(),
                               generation.output.begin() + std::min<size_t>(generation.outputCount, generation.output.size()));
            } else {
                records.insert(records.end(), own.begin(), own.end());
            }
            continue;
        }
        records.insert(records.end(), s.records.begin(), s.records.end());
    }

    const ESCSweepInfo& first = params.sweepInfos[0];
    const int32_t refChannel = static_cast<int32_t>(ESC_IsFreqCompSweepType(params.sweeps[0].sweepNumber)
                                                        ? first.groups.RxFComp.RefChannel
                                                        : first.groups.LinSweep.RefChannel);
    const int32_t upperChannel = static_cast<int32_t>(first.groups.LinSweep.UpperBoundChannel);

    // HDET settings: the last sweep with a positive HDET average decides.
    const ESCRunSettings& run = params.paramBlock.run;
    uint8_t* h = hdet->settings.data();
    h[hp::kHdetEnabled] = 0;
    h[hp::kLpmEnabled] = 0;
    h[hp::kLpmExtended] = run.Use_Extended_HDET_NV;
    for (size_t i = 0; i < params.sweeps.size(); ++i) {
        const ESCLinSweepParams& lin = params.sweepInfos[i].groups.LinSweep;
        if (lin.PaStateList.empty()) continue;
        size_t pos = 0;
        while (pos < lin.PaStateList.size() && !(pos < lin.HdetAvgsList.size() && lin.HdetAvgsList[pos] > 0)) ++pos;
        if (pos == lin.PaStateList.size()) continue;
        const uint8_t pa = lin.PaStateList[pos];
        h[hp::kHdetEnabled] = 1;
        h[hp::kHdetPaState] = pa;
        m_message.str("");
        m_message << "HDET PA State is " << static_cast<unsigned>(pa);
        WriteDebug(m_message.str());
        const bool lpm = std::any_of(lin.LpmHdetAvgsList.begin(), lin.LpmHdetAvgsList.end(), [](uint8_t v) { return v > 0; });
        if (lpm) {
            h[hp::kLpmEnabled] = 1;
            m_message.str("");
            m_message << "LPM HDET PA State is " << static_cast<unsigned>(pa);
            WriteDebug(m_message.str());
        }
        Put<int32_t>(h, hp::kHdetLimit, run.Max_HDET_Value);
        Put<double>(h, hp::kHdetSpanPower, run.Max_HDET_Pwr);
        Put<double>(h, hp::kHdetOffsetPower, run.Min_HDET_Pwr);
        if (h[hp::kLpmEnabled] != 0) {
            Put<double>(h, hp::kLpmStartPower, run.LPM_HDET_Start_Pwr);
            Put<double>(h, hp::kLpmReferencePower, 17.5);
            Put<double>(h, hp::kLpmSpanPower, run.Max_LPM_HDET_Pwr);
            Put<double>(h, hp::kLpmOffsetPower, run.Min_LPM_HDET_Pwr);
        }
        const int32_t technology = params.sweepInfos[i].groups.Common.Technology;
        h[hp::kSixteenEntryHdet] = technology == 0 || technology == 1 ? 1 : 0;
        if (technology == 0) h[hp::kLpmExtended] = 1;
    }

    uint16_t container = ChainOf(params, "Process_ESC_Tx_NV");
    m_message.str("");
    m_message << "Device found is " << static_cast<unsigned>(run.Device) << " and NV Container is " << container;
    WriteDebug(m_message.str());
    if (run.En_NBIoT_Cal != 0) container = 3;

    const DLIX_HANDLE handle = m_station->PhoneHandle();
    const auto count = static_cast<uint16_t>(records.size());
    const ESCSweepRecord* data = records.empty() ? nullptr : records.data();
    IGlobalRepository* repository = GetGlobalRepository();
    if (repository != nullptr && repository->HasKey("ET_PROTO_CAL_NV_TABLE")) {
        std::vector<uint8_t> proto, freqComp, rgiDelta;
        repository->GetItem("ET_PROTO_CAL_NV_TABLE", proto);
        if (repository->HasKey("ET_PROTO_CAL_FREQ_COMP_NV_TABLE"))
            repository->GetItem("ET_PROTO_CAL_FREQ_COMP_NV_TABLE", freqComp);
        if (repository->HasKey("ET_PROTO_CAL_RGI_DELTA_TABLE"))
            repository->GetItem("ET_PROTO_CAL_RGI_DELTA_TABLE", rgiDelta);
        ProtoCalTables tables;
        tables.protoCount = static_cast<uint16_t>(proto.size() / esc_tx_nv::kProtoRecordSize);
        tables.freqCompCount = static_cast<uint16_t>(freqComp.size() / esc_tx_nv::kFreqCompEntrySize);
        tables.rgiDeltaCount = static_cast<uint16_t>(rgiDelta.size() / esc_tx_nv::kRgiDeltaEntrySize);
        for (uint16_t k = 0; k < tables.protoCount; ++k) {
            const uint8_t* entry = proto.data() + k * esc_tx_nv::kProtoRecordSize;
            int32_t kind = 0;
            std::memcpy(&kind, entry + kProtoKind, sizeof kind);
            if (kind == 2) {
                std::memcpy(&tables.etPaState, entry + kProtoValue, sizeof tables.etPaState);
                break;
            }
        }
        tables.proto = proto.data();
        tables.freqComp = freqComp.data();
        tables.rgiDelta = rgiDelta.data();
        Require(m_library->GenerateTxAndProtoCalNV(handle, run.NV_Mode, container, count, refChannel, upperChannel,
                                                   hdet->settings.data(), hdet->hdetVsAgc.data(),
                                                   limVsFreq->bytes.data(), data, &tables, result->bytes.data(),
                                                   run.NV_Write_Action_Flag != 0),
                "DLIX_DEVUD_Generate_ESC_and_ProtoCal_Tx_NV");
    } else if (run.En_NBIoT_Cal != 0 || run.IsIoTFE != 0) {
        Require(m_library->GenerateTxNV_V2(handle, run.NV_Mode, container, count, refChannel, upperChannel,
                                           hdet->settings.data(), hdet->hdetVsAgc.data(), limVsFreq->bytes.data(), data,
                                           result->bytes.data(), run.NV_Write_Action_Flag != 0),
                "DLIX_DEVUD_Generate_ESC_Tx_NV_V2");
    } else {
        Require(m_library->GenerateTxNV(handle, run.NV_Mode, container, count, refChannel, upperChannel,
                                        hdet->settings.data(), hdet->hdetVsAgc.data(), limVsFreq->bytes.data(), data,
                                        result->bytes.data(), run.NV_Write_Action_Flag != 0),
                "DLIX_DEVUD_Generate_ESC_Tx_NV");
    }
}

void CESCAlg::Process_ESC_Rx_NV(CESCParams& params, std::vector<ESCRxNVResult>* results)
{
    using namespace detail_CESCAlgNV;
    ManagerProfile profile("Process_ESC_Rx_NV", kProfileKind);
    WriteDebug("Process Rx NV");
    if (params.sweeps.empty() || params.sweepInfos.size() < params.sweeps.size())
        Fail("ESC Params are empty. Cannot proceed to NV processing.");
    const ESCRunSettings& run = params.paramBlock.run;
    const int band = CBandHelper::RFModeToNVMode(params.sweepInfos[0].groups.Common.RfMode);

    const auto isRxSweep = [&](size_t i) {
        const uint16_t t = params.sweeps[i].sweepNumber;
        return ((ESC_IsFreqCompSweepType(t) && !ESC_IsInternalCalSweepType(t)) || t == 13) &&
               params.sweepInfos[i].MeasRx == 1;
    };
    std::vector<ESCSweepRecord> plain, dual, action8;
    size_t room = 0;
    for (size_t i = 0; i < params.sweeps.size(); ++i)
        if (isRxSweep(i)) room += params.sweeps[i].records.size();
    plain.reserve(room);

    bool rsb = false, unified = false, interCA = false, intraCA = false;
    uint8_t deviceMask = 0;
    uint16_t refDownlink = 0;
    const ESCSweepInfo* lastRx = nullptr;
    std::vector<uint32_t> channels;
    for (size_t i = 0; i < params.sweeps.size(); ++i) {
        const uint16_t t = params.sweeps[i].sweepNumber;
        if (t == 112) {
            rsb = true;
            continue;
        }
        if (!isRxSweep(i)) continue;
        const ESCSweepInfo& info = params.sweepInfos[i];
        const ESCRxFCompParams& rx = info.groups.RxFComp;
        if (run.NV_Unified_Rx_Flag == 1) unified = true;
        lastRx = &info;
        deviceMask |= info.groups.Devices.RxDeviceMask;
        refDownlink = static_cast<uint16_t>(CBandHelper::CalculateDLChan(band, static_cast<int>(rx.RefChannel)));
        const bool hasPm1 = std::find(rx.RxPMList.begin(), rx.RxPMList.end(), 1u) != rx.RxPMList.end();
        if (In(t, {4, 8, 10, 11}) && rx.MeasureCA == 1) interCA = true;
        if (t == 14) {
            intraCA = true;
            if (!interCA)
                WriteDebug("WARNING: Intra-Band CA calibration is being performed without Inter-Band CA calibration. "
                           "Since Intra-Band CA calibration NVs depend on Inter-Band cal data and, populating SCELL "
                           "data which is not available, with zeros.");
        }
        const uint8_t mask = info.groups.Devices.RxDeviceMask;
        if (mask != 0) {
            int device = 0;
            while (((mask >> device) & 1) == 0) ++device;
            for (const ESCSweepRecord& record : params.sweeps[i].records) {
                if (record.Get<uint8_t>(EscRec::kResultsValid) == 0 || record.Get<uint16_t>(EscRec::kRxAction) == 255)
                    continue;
                const uint16_t action = record.Get<uint16_t>(EscRec::RxMeasEntry(static_cast<unsigned>(device)));
                if (action == 2) {
                    dual.push_back(record);
                } else if (action == 8) {
                    action8.push_back(record);
                } else {
                    plain.push_back(record);
                    if (params.technology == 0 && !hasPm1) {
                        ESCSweepRecord copy = record;
                        copy.Set<uint8_t>(EscRec::kRxPowerMode, 1);
                        for (unsigned n = 0; n < 8; ++n) copy.Set<uint8_t>(EscRec::RxMeasEntry(n) + 3, 1);
                        plain.push_back(copy);
                    }
                }
            }
        }
        for (uint32_t c : rx.RxChannelList)
            if (std::find(channels.begin(), channels.end(), c) == channels.end()) channels.push_back(c);
    }
    if (plain.empty() && dual.empty() && action8.empty()) {
        if (rsb) return;
        Fail("Rx NV processing was requested but no frequency compensation sweep was found.");
    }
    RequireAtMost16(channels.size(), "The Rx channel list");

    ESCRxNVResult work;
    std::vector<uint8_t> extra(ESCRxNVResult::kExtraSize, 0);
    for (size_t k = 0; k < channels.size(); ++k)
        work.channels[k] = static_cast<uint16_t>(CBandHelper::CalculateDLChan(band, static_cast<int>(channels[k])));
    const DLIX_HANDLE handle = m_station->PhoneHandle();
    const bool write = run.NV_Write_Action_Flag != 0;
    const auto chainOf = [&](unsigned n, uint16_t& chain) {
        if (lastRx == nullptr) return false;
        const auto it = lastRx->run.DeviceToChainMap.find(static_cast<uint8_t>(n));
        if (it == lastRx->run.DeviceToChainMap.end() || it->second == n) return false;
        chain = it->second;
        return true;
    };
    const auto perDevice = [&](unsigned n, uint16_t mode, std::vector<ESCSweepRecord>& list) {
        const ESCSweepRecord* data = list.empty() ? nullptr : list.data();
        const auto count = static_cast<int32_t>(list.size());
        uint16_t chain = 0;
        if (chainOf(n, chain))
            Require(m_library->GenerateRxNVWithChainMap(handle, mode, static_cast<uint16_t>(n), chain, count, refDownlink,
                                                        data, work.data.data(), work.channels.data(), write),
                    "DLIX_DEVUD_Generate_ESC_Rx_NV_WithChainMap");
        else
            Require(m_library->GenerateRxNV(handle, mode, static_cast<uint16_t>(n), count, refDownlink, data,
                                            work.data.data(), work.channels.data(), write),
                    "DLIX_DEVUD_Generate_ESC_Rx_NV");
    };

    if (params.technology == 1 && unified) {
        std::vector<uint16_t> counts, kinds;
        std::vector<ESCSweepRecord> all;
        const std::vector<ESCSweepRecord>* groups[3] = {&plain, &dual, &action8};
        for (uint16_t kind = 0; kind < 3; ++kind) {
            if (groups[kind]->empty()) continue;
            counts.push_back(static_cast<uint16_t>(groups[kind]->size()));
            kinds.push_back(kind);
            all.insert(all.end(), groups[kind]->begin(), groups[kind]->end());
        }
        Require(m_library->GenerateUnifiedRxNV(handle, run.NV_Mode, deviceMask, static_cast<int32_t>(counts.size()),
                                               counts.data(), kinds.data(), refDownlink, all.data(),
                                               work.channels.data(), write),
                "DLIX_DEVUD_Generate_Unified_ESC_Rx_NV");
        return;
    }
    for (unsigned n = 0; n < 8; ++n) {
        if (((deviceMask >> n) & 1) == 0) continue;
        if (intraCA)
            Require(m_library->EnhGenerateRxNV(handle, run.NV_Mode, static_cast<uint16_t>(n),
                                               static_cast<int32_t>(plain.size()), refDownlink,
                                               plain.empty() ? nullptr : plain.data(), work.data.data(), extra.data(),
                                               work.channels.data(), write),
                    "DLIX_DEVUD_Enh_Generate_ESC_Rx_NV");
        else
            perDevice(n, run.NV_Mode, plain);
        work.device = static_cast<uint16_t>(n);
        results->push_back(work);
    }
    if (!dual.empty()) {
        work.data.fill(0);
        work.channels.fill(0);
        work.channels[0] = refDownlink;
        for (unsigned n = 0; n < 8; ++n)
            if ((deviceMask >> n) & 1) perDevice(n, run.Dual_Carr_NV_Mode, dual);
    }
    if (!action8.empty()) {
        work.channels.fill(0);
        work.channels[0] = refDownlink;
        const uint16_t counts[1] = {static_cast<uint16_t>(action8.size())};
        const uint16_t kinds[1] = {2};
        Require(m_library->GenerateUnifiedRxNV(handle, run.NV_Mode, deviceMask, 1, counts, kinds, refDownlink,
                                               action8.data(), work.channels.data(), write),
                "DLIX_DEVUD_Generate_Unified_ESC_Rx_NV");
    }
}

void CESCAlg::Process_ESC_FBRx_Gain_NV(CESCParams& params, ESCFBRxNVResult* result)
{
    using namespace detail_CESCAlgNV;
    ManagerProfile profile("Process_ESC_FBRx_Gain_NV", kProfileKind);
    m_message.str("");
    WriteDebug("Process FBRX Gain Cal NV");
    result->bytes.fill(0);
    if (params.sweeps.empty() || params.sweepInfos.size() < params.sweeps.size())
        Fail("ESC Params are empty. Cannot proceed to NV processing.");
    uint32_t table[16] = {};
    std::vector<uint8_t> entries;
    for (size_t i = 0; i < params.sweeps.size(); ++i) {
        const sweep& s = params.sweeps[i];
        const ESCSweepInfo& info = params.sweepInfos[i];
        if (!(s.sweepNumber == 100 || s.sweepNumber == 111) || info.TxRefCalMode == 0) continue;
        const std::vector<uint32_t>& list = info.run.FBRxCalChannelList;
        RequireAtMost16(list.size(), "The FBRx cal channel list");
        std::fill(std::begin(table), std::end(table), 0u);
        std::copy(list.begin(), list.end(), table);
        for (const ESCSweepRecord& record : s.records) {
            if (record.Get<uint8_t>(EscRec::kExpectResults) != 1 || record.Get<uint16_t>(EscRec::RxMeasEntry(1)) != 16)
                continue;
            const uint32_t channel = record.Get<uint32_t>(EscRec::kChannels);
            const auto at = std::find(list.begin(), list.end(), channel);
            const uint8_t index = at == list.end() ? 0 : static_cast<uint8_t>(at - list.begin());
            const int16_t gain = record.Get<int16_t>(kFbrxPathGain);
            entries.push_back(index);
            entries.push_back(record.Get<uint8_t>(kFbrxGainState));
            entries.push_back(static_cast<uint8_t>(static_cast<uint16_t>(gain) & 0xFF));
            entries.push_back(static_cast<uint8_t>(static_cast<uint16_t>(gain) >> 8));
        }
    }
    const uint16_t container = ChainOf(params, "Process_ESC_FBRx_Gain_NV");
    m_message.str("");
    m_message << "Device found is " << static_cast<unsigned>(params.paramBlock.run.Device) << " and NV Container is "
              << container;
    WriteDebug(m_message.str());
    RequireAtMost16(params.sweepInfos[0].run.FBRxCalChannelList.size(), "The FBRx cal channel list");
    const auto channelCount = static_cast<int32_t>(params.sweepInfos[0].run.FBRxCalChannelList.size());
    Require(m_library->GenerateFBRxGainFreqNV(m_station->PhoneHandle(), params.paramBlock.run.NV_Mode, container,
                                              static_cast<int32_t>(entries.size() / 4), channelCount, table,
                                              entries.empty() ? nullptr : entries.data(), result->bytes.data(),
                                              params.paramBlock.run.NV_Write_Action_Flag != 0),
            "DLIX_DEVUD_Generate_FBRX_GAIN_FREQ_NV");
}
