// Segment records as the phone returns them, fed to the ESC sweep-data logs:
// the input picks the sweep type and the log settings, then fills every
// record field the linearizer, frequency-compensation and overlap logs read
// (device-indexed fields for the record's own Tx device) of up to 16 records.
// Settings lists too short for the records end a log with the system's
// exception, by design.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "FuzzInput.h"
#include "FuzzScratch.h"
#include "base/CApplicationException.h"
#include "base/CDataSetCollection.h"
#include "base/IDataSet.h"
#include "repository/IGlobalRepository.h"
#include "sweep/Cstaticinfo.h"
#include "sweep/Sweep.h"
#include "sweep/alg/CESCAlg.h"

namespace {

const uint16_t kTypes[] = {0, 1, 2, 7, 101, 102, 106, 108, 3, 4, 8, 10, 11, 12, 103, 104, 109, 13, 14, 17, 113, 114};

struct Field {
    size_t offset;
    size_t width;
};
const Field kFields[] = {{26, 1},   {27, 1},    {31, 2},    {33, 1},    {34, 4},    {944, 8},   {1464, 1},
                         {1467, 2}, {1481, 4},  {1553, 1},  {1556, 2},  {1558, 1},  {1559, 2},  {1609, 4},
                         {1680, 2}, {1682, 1},  {1685, 1},  {1694, 2},  {4276, 1},  {4282, 2},  {4284, 2},
                         {7702, 1}, {16185, 2}, {58142, 2}, {58144, 1}, {58148, 2}};
const Field kTxFields[] = {{453, 1}, {454, 1}, {455, 4}, {469, 4}, {794, 1}, {795, 1},
                           {799, 1}, {800, 1}, {801, 2}, {952, 2}, {954, 2}, {956, 2}};
const Field kRxFields[] = {{1699, 2}, {1701, 2}, {1705, 2}, {2219, 4}, {3243, 4}};

void Fill(ESCSweepRecord& r, FuzzInput& in, const Field& f, size_t step = 0)
{
    const std::vector<uint8_t> b = in.Bytes(f.width);
    if (!b.empty())
        std::memcpy(r.bytes.data() + f.offset + step, b.data(), b.size());
}

template <class T>
std::vector<T> List(FuzzInput& in)
{
    std::vector<T> out(in.Byte() % 6);
    for (T& v : out)
        v = static_cast<T>(static_cast<int8_t>(in.Byte()));
    return out;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz_support::ScratchFolder();
    GetGlobalRepository()->SetString("UUTID", "FUZZ", 2);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInput in(data, size);
    static CESCAlg alg;
    sweep s;
    s.sweepNumber = kTypes[in.Byte() % (sizeof kTypes / sizeof kTypes[0])];

    ESCSweepInfo info;
    ESCSweepLogSettings& cfg = info.Logs;
    const uint8_t flags = in.Byte();
    cfg.LimitsEnabled = flags & 1;
    cfg.UseStaticSwitchPoints = (flags >> 1) & 1;
    cfg.SkipHdetRangeCheck = (flags >> 2) & 1;
    cfg.XptSwp1Export = (flags >> 3) & 1;
    cfg.RefMeasPresent = (flags >> 4) & 1;
    cfg.FBGainMode = (flags >> 5) & 1 ? 2 : 0;
    info.FBGainAltResults = (flags >> 6) & 1;
    info.groups.TxFComp.MeasTx = (flags >> 7) & 1;
    cfg.DeltaPwrLowerLimit = static_cast<int8_t>(in.Byte()) / 4.0;
    cfg.DeltaPwrLimitPerRgiStep = in.Byte() / 8.0;
    cfg.DefaultErrorLimit = in.Byte() / 4.0;
    info.groups.LinSweep.PaStateList = List<uint8_t>(in);
    info.groups.LinSweep.MaxExpectedPowerList = List<double>(in);
    cfg.MinStartPwrList = List<double>(in);
    cfg.LowestEndPwrList = List<double>(in);
    cfg.ErrorLimitThresholds = List<double>(in);
    cfg.ErrorLimits = List<double>(in);
    ESCTxFCompParams& tx = info.groups.TxFComp;
    tx.TxChannelList = List<uint32_t>(in);
    tx.PurposeList = List<uint32_t>(in);
    tx.PaStateList = List<uint32_t>(in);
    tx.RgiList = List<uint32_t>(in);
    tx.BiasList = List<uint32_t>(in);
    tx.PaQuiescentCurrentList = List<uint32_t>(in);
    tx.MinFreqCompPwrList = List<double>(in);
    tx.MaxFreqCompPwrList = List<double>(in);
    tx.SegmentLengthList = List<uint32_t>(in);
    ESCDeviceParams& dev = info.groups.Devices;
    dev.RxDeviceMask = in.Byte();
    dev.PcellMasterDevice = in.Byte() % 10;
    dev.PcellSlaveDevice = in.Byte() % 10;
    dev.ScellMasterDevice = in.Byte() % 10;
    dev.ScellSlaveDevice = in.Byte() % 10;
    for (uint8_t& f : cfg.OffsetDifferenceFlags)
        f = in.Byte() % 3;
    info.groups.RxFComp.RxPMList = List<uint32_t>(in);
    info.groups.RxFComp.DLLevelList = List<double>(in);
    for (size_t d = 0; d < 8; ++d) {
        cfg.RxOffsetLowerLimits[d] = List<int32_t>(in);
        cfg.RxOffsetUpperLimits[d] = List<int32_t>(in);
    }
    Cstaticinfo staticInfo;
    for (size_t n = in.Byte() % 4; n > 0; --n)
        staticInfo.SwitchPointsByPaState[in.Byte()] = {double(int8_t(in.Byte())), double(int8_t(in.Byte()))};

    for (size_t n = in.Byte() % 17; n > 0; --n) {
        ESCSweepRecord& r = s.records.emplace_back();
        const uint8_t device = in.Byte() % 9;  // 8: a device the record cannot hold
        r.Set<uint8_t>(22, device);
        for (const Field& f : kFields)
            Fill(r, in, f);
        if (device < 8) {
            for (const Field& f : kTxFields)
                Fill(r, in, f, f.offset < 794 ? 43 * device : f.offset < 952 ? 19 * device : 64 * device);
        }
        const uint8_t rxMask = r.U8(1685);
        for (size_t d = 0; d < 8; ++d)
            if (rxMask & (1u << d))
                for (const Field& f : kRxFields)
                    Fill(r, in, f, f.offset < 2219 ? 64 * d : 128 * d);
    }

    auto runInfoList = [&staticInfo] {
        RefPtr<IDataSet> runInfo = RefPtr<IDataSet>::MakeNew();
        runInfo->SetParameter(ParamKey("Switchpoint Data"), staticInfo);
        RefPtr<CDataSetCollection> first = RefPtr<CDataSetCollection>::MakeNew();
        first->Add(runInfo);
        CDataSetCollectionList list;
        list.Add(first);
        return list;
    };
    int runId = 1, segId = 2;
    bool failed = false;
    const auto guarded = [](auto&& log) {
        try {
            log();
        } catch (const CApplicationException&) {
        }
    };
    CDataSetCollectionList list = runInfoList();
    guarded([&] { alg.Log_Lin_Sweep_Data(&runId, &segId, list, s, info, flags & 1, &failed); });
    guarded([&] { alg.Log_Tx_Fcomp_Sweep_Data(&runId, &segId, list, s, info, &failed); });
    guarded([&] { alg.Log_Rx_Fcomp_Sweep_Data(&runId, &segId, list, s, info, &failed); });
    guarded([&] { alg.Log_Overlap_Data(&runId, &segId, list, s, info); });
    return 0;
}
