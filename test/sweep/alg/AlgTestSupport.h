#pragma once
// In-process ESC runs: a recording measurement handler (with a manual
// clock that each sweep advances), a recording station and a recording
// phone library, an algorithm whose per-sweep loggers and NV logs record
// their calls, and builders of parameter items and input data sets.
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/CApplicationException.h"
#include "base/CDataSetCollection.h"
#include "base/IDataSet.h"
#include "cleancal/CleanCalKeys.h"
#include "logging/streams/CUIManagerV1_0.h"
#include "phonelib/band/CBandHelper.h"
#include "phonelib/caldata/CRxNVGenManager.h"
#include "phonelib/caldata/EscTxProtoCalNv.h"
#include "phonelib/rxnv/IRxNVGenerator.h"
#include "platform/Clock.h"
#include "support/StreamCapture.h"
#include "support/StreamsStationConfig.h"
#include "support/TempInstallRoot.h"
#include "sweep/CESCParams.h"
#include "sweep/alg/CESCAlg.h"
#include "sweep/alg/ESCAlgKeys.h"
#include "sweep/Cstaticinfo.h"

namespace alg_test {

inline test_support::TempInstallRoot& InstallRoot()
{
    static test_support::TempInstallRoot root("rfcal_sweep_alg");
    static const bool configured = [] {
        test_support::WriteStreamsStationConfig(root.Path());
        GetUIManager();
        return true;
    }();
    (void)configured;
    return root;
}

using Calls = std::vector<std::string>;

// Which handler step of which sweep throws, and what.
struct Throw {
    int sweep = -1;
    std::string step;
    std::string name = "GENERAL_EXCEPTION";  // "" throws std::runtime_error
};

class RecordingHandler : public IESCSweepHandler {
public:
    Calls calls;
    Throw raise;
    std::vector<int64_t> sweepMs;  // clock advance per sweep (default 0)
    bool unsupported = false;
    uint8_t flag = 7;
    platform::ManualClock clock{1000};

    RecordingHandler() { platform::SetClock(&clock); }
    ~RecordingHandler() override { platform::SetClock(nullptr); }

    void Step(const std::string& step, uint16_t i)
    {
        calls.push_back(step + " " + std::to_string(i));
        if (raise.sweep == i && raise.step == step) {
            if (raise.name.empty()) throw std::runtime_error("boom");
            throw CApplicationException(raise.name, "step failed", "", -1, "ctx");
        }
    }
    void Init_Sweep(int32_t rfMode, int32_t value) override
    {
        calls.push_back("Init_Sweep " + std::to_string(rfMode) + " " + std::to_string(value));
    }
    bool IsRfModeUnsupported(int32_t) override { return unsupported; }
    void Build_Sweep(CESCParams&) override { calls.push_back("Build_Sweep"); }
    void PreSweepCompute(CESCParams&, uint16_t i) override { Step("PreSweepCompute", i); }
    void Cfg_And_Execute_Measurements(CESCParams&, uint16_t i) override
    {
        Step("Cfg_And_Execute_Measurements", i);
        if (i < sweepMs.size()) clock.Advance(sweepMs[i]);
    }
    void Wait_For_Sweep_To_Complete(CESCParams&, uint16_t i) override { Step("Wait_For_Sweep_To_Complete", i); }
    void TE_Fetch_Sweep_Results(CESCParams&, uint16_t i) override { Step("TE_Fetch_Sweep_Results", i); }
    void Wait_For_UE_Sweep_To_Complete(CESCParams&, uint16_t i) override { Step("Wait_For_UE_Sweep_To_Complete", i); }
    void UUT_Fetch_Sweep_Results(CESCParams&, uint16_t i) override { Step("UUT_Fetch_Sweep_Results", i); }
    void PostSweepCompute(CESCParams&, uint16_t i) override { Step("PostSweepCompute", i); }
    uint8_t GetSweepFlag() override { return flag; }
    void Log_Rx_Offset_Char_Data(sweep& entry, ESCSweepInfo&) override
    {
        calls.push_back("Log_Rx_Offset_Char_Data " + std::to_string(entry.sweepNumber));
    }
};

class RecordingStation : public IESCStation {
public:
    Calls calls;
    std::vector<std::vector<ESCSweepRecord>> sweepsSent;
    bool switches = true;
    void SetCalibrationState(uint8_t state, int32_t attempts, int32_t waitMs) override
    {
        calls.push_back("SetCalibrationState " + std::to_string(state) + " " + std::to_string(attempts) + " " +
                        std::to_string(waitMs));
    }
    void ExecuteEscSweep(std::vector<ESCSweepRecord>& records, uint8_t a, uint8_t b) override
    {
        calls.push_back("ExecuteEscSweep " + std::to_string(records.size()) + " " + std::to_string(a) + " " +
                        std::to_string(b));
        sweepsSent.push_back(records);
    }
    bool SwitchPath(int32_t technology, const std::vector<std::pair<bool, int>>& ports, int32_t nvMode) override
    {
        std::ostringstream s;
        s << "SwitchPath " << technology;
        for (const auto& [rx, antenna] : ports) s << (rx ? " Rx" : " Tx") << antenna;
        s << " nv" << nvMode;
        calls.push_back(s.str());
        return switches;
    }
    void SetPathSwitched(bool on) override { calls.push_back(std::string("SetPathSwitched ") + (on ? "1" : "0")); }
    void SetRxPath(int32_t path, int32_t port, bool phone) override
    {
        calls.push_back("SetRxPath " + std::to_string(path) + " " + std::to_string(port) + " " + (phone ? "1" : "0"));
    }
    DLIX_HANDLE PhoneHandle() override { return reinterpret_cast<DLIX_HANDLE>(0x51); }
    void SaveFBRxDebugCaptures(const std::string& prefix) override { calls.push_back("SaveFBRxDebugCaptures " + prefix); }
};

// One entry-point call with the arguments that tests compare.
struct NvCall {
    std::string entry;
    DLIX_HANDLE handle = nullptr;
    int nvMode = 0;
    int device = -1;     // Rx device, or -1
    int container = -1;  // Tx/FBRx container, Rx chain, or -1
    int count = 0;
    long ref = 0;        // reference (downlink) channel
    long upper = 0;
    bool write = false;
    std::vector<uint32_t> recordChannels;  // channel of every record passed
    std::vector<uint16_t> channels;        // the channel table (16 entries)
    std::vector<uint16_t> groupCounts, groupKinds;
    std::vector<uint8_t> hdet;    // HDET settings passed
    std::vector<uint8_t> entries; // FBRx entries
    ProtoCalTables proto;
    std::vector<uint16_t> table;  // consolidated container table
    int mask = -1;
};

inline NvCall MakeCall(const std::string& entry, DLIX_HANDLE h, int mode, int device, int container, int count,
                       long ref, long upper, bool write, std::vector<uint32_t> recordChannels)
{
    NvCall c;
    c.entry = entry;
    c.handle = h;
    c.nvMode = mode;
    c.device = device;
    c.container = container;
    c.count = count;
    c.ref = ref;
    c.upper = upper;
    c.write = write;
    c.recordChannels = std::move(recordChannels);
    return c;
}

inline uint32_t ChannelOf(const ESCSweepRecord& r) { return r.Get<uint32_t>(EscRec::kChannels); }

class RecordingLibrary : public IESCNvLibrary {
public:
    std::vector<NvCall> calls;
    bool answer = true;
    std::vector<std::string> names() const
    {
        std::vector<std::string> n;
        for (const NvCall& c : calls) n.push_back(c.entry);
        return n;
    }
    static std::vector<uint32_t> Channels(const ESCSweepRecord* records, int count)
    {
        std::vector<uint32_t> out;
        for (int k = 0; k < count; ++k) out.push_back(ChannelOf(records[k]));
        return out;
    }
    bool Tx(const char* entry, DLIX_HANDLE h, uint16_t mode, uint16_t container, uint16_t count, int32_t ref,
            int32_t upper, const uint8_t* hdet, const ESCSweepRecord* records, uint8_t* result, bool write)
    {
        NvCall c = MakeCall(entry, h, mode, -1, container, count, ref, upper, write, Channels(records, count));
        c.hdet.assign(hdet, hdet + esc_tx_nv::hdet_params::kSize);
        calls.push_back(c);
        result[0] = 0x5A;  // marks the result as generated
        return answer;
    }
    bool GenerateTxNV(DLIX_HANDLE h, uint16_t mode, uint16_t container, uint16_t count, int32_t ref, int32_t upper,
                      const uint8_t* hdet, uint8_t*, uint8_t*, const ESCSweepRecord* records, uint8_t* result,
                      bool write) override
    {
        return Tx("DLIX_DEVUD_Generate_ESC_Tx_NV", h, mode, container, count, ref, upper, hdet, records, result, write);
    }
    bool GenerateTxNV_V2(DLIX_HANDLE h, uint16_t mode, uint16_t container, uint16_t count, int32_t ref,
                         int32_t upper, const uint8_t* hdet, uint8_t*, uint8_t*, const ESCSweepRecord* records,
                         uint8_t* result, bool write) override
    {
        return Tx("DLIX_DEVUD_Generate_ESC_Tx_NV_V2", h, mode, container, count, ref, upper, hdet, records, result,
                  write);
    }
    bool GenerateTxAndProtoCalNV(DLIX_HANDLE h, uint16_t mode, uint16_t container, uint16_t count, int32_t ref,
                                 int32_t upper, const uint8_t* hdet, uint8_t*, uint8_t*, const ESCSweepRecord* records,
                                 const ProtoCalTables* proto, uint8_t* result, bool write) override
    {
        const bool a = Tx("DLIX_DEVUD_Generate_ESC_and_ProtoCal_Tx_NV", h, mode, container, count, ref, upper, hdet,
                          records, result, write);
        calls.back().proto = *proto;
        return a;
    }
    bool Rx(const char* entry, DLIX_HANDLE h, uint16_t mode, int device, int chain, int32_t count, uint16_t ref,
            const ESCSweepRecord* records, uint8_t* data, uint16_t* channels, bool write)
    {
        NvCall c = MakeCall(entry, h, mode, device, chain, count, ref, 0, write, Channels(records, count));
        c.channels.assign(channels, channels + 16);
        calls.push_back(c);
        if (data != nullptr) data[0] = static_cast<uint8_t>(0x10 + device);
        return answer;
    }
    bool GenerateRxNV(DLIX_HANDLE h, uint16_t mode, uint16_t device, int32_t count, uint16_t ref,
                      const ESCSweepRecord* records, uint8_t* data, uint16_t* channels, bool write) override
    {
        return Rx("DLIX_DEVUD_Generate_ESC_Rx_NV", h, mode, device, -1, count, ref, records, data, channels, write);
    }
    bool GenerateRxNVWithChainMap(DLIX_HANDLE h, uint16_t mode, uint16_t device, uint16_t chain, int32_t count,
                                  uint16_t ref, const ESCSweepRecord* records, uint8_t* data, uint16_t* channels,
                                  bool write) override
    {
        return Rx("DLIX_DEVUD_Generate_ESC_Rx_NV_WithChainMap", h, mode, device, chain, count, ref, records, data,
                  channels, write);
    }
    bool EnhGenerateRxNV(DLIX_HANDLE h, uint16_t mode, uint16_t device, int32_t count, uint16_t ref,
                         const ESCSweepRecord* records, uint8_t* data, uint8_t*, uint16_t* channels,
                         bool write) override
    {
        return Rx("DLIX_DEVUD_Enh_Generate_ESC_Rx_NV", h, mode, device, -1, count, ref, records, data, channels, write);
    }
    bool GenerateUnifiedRxNV(DLIX_HANDLE h, uint16_t mode, uint8_t mask, int32_t groups, const uint16_t* counts,
                             const uint16_t* kinds, uint16_t ref, const ESCSweepRecord* records, uint16_t* channels,
                             bool write) override
    {
        int total = 0;
        for (int g = 0; g < groups; ++g) total += counts[g];
        NvCall c = MakeCall("DLIX_DEVUD_Generate_Unified_ESC_Rx_NV", h, mode, -1, -1, groups, ref, 0, write,
                 Channels(records, total));
        c.mask = mask;
        c.groupCounts.assign(counts, counts + groups);
        c.groupKinds.assign(kinds, kinds + groups);
        c.channels.assign(channels, channels + 16);
        calls.push_back(c);
        return answer;
    }
    bool GenerateFBRxGainFreqNV(DLIX_HANDLE h, uint16_t mode, uint16_t container, int32_t count, int32_t channelCount,
                                const uint32_t* channels, const uint8_t* entries, uint8_t* result, bool write) override
    {
        NvCall c = MakeCall("DLIX_DEVUD_Generate_FBRX_GAIN_FREQ_NV", h, mode, -1, container, count, channelCount, 0, write, std::vector<uint32_t>{});
        for (int k = 0; k < 16; ++k) c.channels.push_back(static_cast<uint16_t>(channels[k]));
        if (entries != nullptr) c.entries.assign(entries, entries + 4 * count);
        calls.push_back(c);
        result[0] = 0x5A;
        return answer;
    }
    bool GenerateConsolidatedRxNV(DLIX_HANDLE h, uint16_t mode, const ESCSweepRecord* records, int32_t count,
                                  RxNvContainer*, const RxNVGenParameter* containers, bool write) override
    {
        NvCall c = MakeCall("DLIX_DEVUD_Generate_ESC_Consolidated_Rx_NV", h, mode, -1, -1, count, 0, 0, write,
                 Channels(records, count));
        c.table.assign(containers->table, containers->table + 65);
        c.mask = containers->readBack;
        calls.push_back(c);
        return answer;
    }
};

// The algorithm with recording stand-ins for the loggers other work owns.
class TestAlg : public CESCAlg {
public:
    Calls logs;
    std::string failIn;  // logger that fails its limits ("<name> <type>")
    TestAlg(RecordingHandler& h, RecordingStation& s, RecordingLibrary& l) : CESCAlg(h, s, l) {}

    void Note(const std::string& name, const sweep& entry, bool* failed)
    {
        const std::string call = name + " " + std::to_string(entry.sweepNumber) + " r" + std::to_string(entry.records.size());
        logs.push_back(call);
        if (failed != nullptr && call.rfind(failIn, 0) == 0 && !failIn.empty()) *failed = true;
    }
#define ALG_TEST_LOGGER(Name)                                                                                  \
    void Name(int*, int*, CDataSetCollectionList&, sweep& e, ESCSweepInfo&, bool* f) override { Note(#Name, e, f); }
    ALG_TEST_LOGGER(Log_Tx_Fcomp_Sweep_Data)
    ALG_TEST_LOGGER(Log_Rx_Fcomp_Sweep_Data)
    ALG_TEST_LOGGER(Log_Xpt_Swp1_Data)
    ALG_TEST_LOGGER(Log_Xpt_Swp2_Data)
    ALG_TEST_LOGGER(Log_Xpt_Swp3_Data)
    ALG_TEST_LOGGER(Log_Xpt_Fcomp_Data)
    ALG_TEST_LOGGER(Log_Xpt_Delay_Swp_Data)
    ALG_TEST_LOGGER(LogXptPinCalSwpData)
    ALG_TEST_LOGGER(Log_Ref_Cal_Data)
    ALG_TEST_LOGGER(Log_Tx_MB_Ref_Cal_Data)
    ALG_TEST_LOGGER(Log_Tx_Rsb_Cal_Data)
    ALG_TEST_LOGGER(Log_FBRx_Cal_Data)
    ALG_TEST_LOGGER(Log_Rfic_Data)
#undef ALG_TEST_LOGGER
    void Log_Lin_Sweep_Data(int*, int*, CDataSetCollectionList&, sweep& e, ESCSweepInfo&, uint8_t flag,
                            bool* f) override
    {
        Note("Log_Lin_Sweep_Data", e, f);
        logs.back() += " flag" + std::to_string(flag);
    }
    void Log_Overlap_Data(int*, int*, CDataSetCollectionList&, sweep& e, ESCSweepInfo&) override
    {
        Note("Log_Overlap_Data", e, nullptr);
    }
    void Log_Multiband_Ref_Cal_Data(int*, int*, CDataSetCollectionList&, sweep& e, ESCSweepInfo&, uint8_t rf,
                                    bool* f)
    {
        Note("Log_Multiband_Ref_Cal_Data", e, f);
        logs.back() += " rf" + std::to_string(rf);
    }
    void Log_ESC_Tx_NV(CESCParams&, int*, int*, CDataSetCollectionList&, ESCTxNVResult* r, CHDETNvParams*,
                       CLimVsFreqNv*) override
    {
        logs.push_back("Log_ESC_Tx_NV " + std::to_string(r->bytes[0]));
    }
    void Log_ESC_Rx_NV(CESCParams&, int*, int*, CDataSetCollectionList&, std::vector<ESCRxNVResult>* r) override
    {
        logs.push_back("Log_ESC_Rx_NV " + std::to_string(r->size()));
    }
    void Log_FBRx_Cal_NV(CESCParams&, int*, int*, CDataSetCollectionList&, ESCFBRxNVResult* r) override
    {
        logs.push_back("Log_FBRx_Cal_NV " + std::to_string(r->bytes[0]));
    }
};

// A record of the given channel with results.
inline ESCSweepRecord Record(uint32_t channel)
{
    ESCSweepRecord r{};
    r.Set<uint32_t>(EscRec::kChannels, channel);
    r.Set<uint8_t>(EscRec::kResultsValid, 1);
    return r;
}

inline constexpr int32_t kRfMode = 9;  // a WCDMA RF mode

// A sweep of the type with its information record.
inline void AddSweep(CESCParams& p, uint16_t type, size_t records = 2)
{
    sweep s;
    s.sweepNumber = type;
    for (size_t k = 0; k < records; ++k) s.records.push_back(Record(9612 + 25 * static_cast<uint32_t>(k)));
    p.sweeps.push_back(s);
    ESCSweepInfo info;
    info.groups.Common.RfMode = kRfMode;
    info.groups.Common.Technology = 1;
    info.groups.Common.Instance = 2;
    info.groups.Devices.MasterDevice = 1;
    info.groups.LinSweep.SegmentLengthList = {{1999, 5000}};
    info.groups.TxFComp.SegmentLengthList = {20000};
    info.groups.RefCal.SegmentLengthList = {{3000}};
    info.groups.Common.ConfigSegmentLength = 6999;
    info.groups.Common.TuningSegmentLength = 20000;
    info.run.DeviceToChainMap = {{0, 4}, {1, 5}};
    p.sweepInfos.push_back(info);
    ESCSweepParams sp;
    sp.sweepType = type;
    p.paramBlock.sweeps.push_back(sp);
}

inline CESCParams Params(std::initializer_list<uint16_t> types)
{
    CESCParams p;
    p.name = "ESC_Node";
    p.technology = 1;
    p.rfMode = kRfMode;
    p.paramBlock.band = 1;
    p.paramBlock.run.NV_Mode = 100;
    p.paramBlock.run.Device = 1;
    p.paramBlock.run.NV_Write_Action_Flag = 1;
    p.paramBlock.run.NV_Logging_En_Flag = 1;
    for (uint16_t t : types) AddSweep(p, t);
    return p;
}

// The node's list: one collection holding the input data set.
inline CDataSetCollectionList Input(const CESCParams& p, const std::vector<std::string>& errors = {})
{
    RefPtr<IDataSet> ds = RefPtr<IDataSet>::MakeNew();
    ds->SetParameter(CleanCalKeys::kESCParams, p);
    ds->SetParameter(ESCAlgKeys::kESCParamsErrors, errors);
    ds->SetParameter(ESCAlgKeys::kSwitchpointData, Cstaticinfo{});
    ds->SetParameter(ParamKey("Node Input"), std::string("kept"));
    CDataSetCollectionList list;
    RefPtr<CDataSetCollection> c = RefPtr<CDataSetCollection>::MakeNew();
    c->Add(ds);
    list.Add(c);
    return list;
}

inline std::vector<std::string> Titles(CDataSetCollectionList& list)
{
    std::vector<std::string> t;
    for (const RefPtr<CDataSetCollection>& c : list.Collections()) t.push_back(c->GetName());
    return t;
}

inline RefPtr<CDataSetCollection> Table(CDataSetCollectionList& list, const std::string& title)
{
    return list.FindByName(title);
}

template <typename T>
T Param(RefPtr<IDataSet> row, const std::string& key)
{
    T v{};
    row->GetParameter(ParamKey(key), v);
    return v;
}

inline std::vector<int32_t> Links(RefPtr<IDataSet> row)
{
    std::vector<int32_t> ids;
    row->GetReferencedLogIds(ids);
    return ids;
}

// Runs and returns the exception text ("" when none).
template <typename F>
std::string Raised(F f, std::string* context = nullptr)
{
    try {
        f();
    } catch (CApplicationException& e) {
        if (context != nullptr) *context = e.GetContext();
        return e.GetMessageText();
    }
    return "";
}

} // namespace alg_test
