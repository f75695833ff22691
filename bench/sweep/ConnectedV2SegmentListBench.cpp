// The connected V2 agent building the segment list of one LTE band with 8
// path groups (a transmit path tuning two receive paths each) and 16
// channels, FBRx gain and Rx gain on every group, builders and opcode
// generation included. The emulated phone answers the agent's FTM mode
// query.
#include <benchmark/benchmark.h>

#include <memory>

#include "phone/SUITE_PhoneHandleManager.h"
#include "phone_emulator/PhoneEmulator.h"
#include "phone_emulator/PhoneModel.h"
#include "phonelib/diag/CSerialPort.h"
#include "phonelib/handles/CTRUX_HandleManager.h"
#include "repository/IGlobalRepository.h"
#include "support/RfPathTablesFixture.h"
#include "sweep/agents/CESCSweepAgentSeqCalConnected_V2.h"

namespace {

void StoreEightGroupBand()
{
    rfpath_fixture::StorePaths(10, 3, 0,
                               {{100, 0x100, 1, 0, 0, 0, 0, 1, 1}, {101, 0x101, 2, 0, 0, 1, 0, 1, 1},
                                {102, 0x102, 3, 0, 0, 2, 0, 1, 1}, {103, 0x103, 4, 0, 0, 3, 0, 1, 1},
                                {104, 0x104, 5, 0, 0, 4, 0, 1, 1}, {105, 0x105, 6, 0, 0, 5, 0, 1, 1},
                                {106, 0x106, 7, 0, 0, 6, 0, 1, 1}, {107, 0x107, 8, 0, 0, 7, 0, 1, 1},
                                {200, 0x200, 20, 0, 0, 0, 0, 0, 1}, {201, 0x201, 21, 0, 0, 0, 0, 0, 1},
                                {202, 0x202, 22, 0, 0, 1, 0, 0, 1}, {203, 0x203, 23, 0, 0, 1, 0, 0, 1},
                                {204, 0x204, 24, 0, 0, 2, 0, 0, 1}, {205, 0x205, 25, 0, 0, 2, 0, 0, 1},
                                {206, 0x206, 26, 0, 0, 3, 0, 0, 1}, {207, 0x207, 27, 0, 0, 3, 0, 0, 1},
                                {208, 0x208, 28, 0, 0, 4, 0, 0, 1}, {209, 0x209, 29, 0, 0, 4, 0, 0, 1},
                                {210, 0x210, 30, 0, 0, 5, 0, 0, 1}, {211, 0x211, 31, 0, 0, 5, 0, 0, 1},
                                {212, 0x212, 32, 0, 0, 6, 0, 0, 1}, {213, 0x213, 33, 0, 0, 6, 0, 0, 1},
                                {214, 0x214, 34, 0, 0, 7, 0, 0, 1}, {215, 0x215, 35, 0, 0, 7, 0, 0, 1}});
    rfpath_fixture::StoreTuneOrder(10, 3, 0,
                                   {{100, 200, 0}, {100, 201, 0}, {101, 202, 0}, {101, 203, 0}, {102, 204, 0},
                                    {102, 205, 0}, {103, 206, 0}, {103, 207, 0}, {104, 208, 0}, {104, 209, 0},
                                    {105, 210, 0}, {105, 211, 0}, {106, 212, 0}, {106, 213, 0}, {107, 214, 0},
                                    {107, 215, 0}});
}

CESCParams EightGroupParams()
{
    ESCSweepParams p;
    p.sweepType = 2000;
    p.rzc = true;
    RZCRxCommonOptions& o = p.rxOptions;
    o.Enable_FBRx_Gain = 1;
    o.Enable_Rx_Gain = 1;
    o.Enable_Sweep_Mode = 1;
    o.Enable_Rx_FullPath_Cal = 1;
    o.Enable_Multiple_Rx_Path_Cal = 1;
    o.Enable_Multiple_FBRx_Path_Cal = 1;
    p.bands.resize(1);
    RZCSweepParamBlock& b = p.bands[0];
    b.band = 3;
    b.keepFbrxOnLaterGroups = 1;
    b.common.Meas_Seg_Duration_us = 1000;
    b.common.bandwidthType = 3;
    for (int32_t k = 0; k < 16; ++k) {
        b.common.Frequency_List.push_back(1712000 + 4000 * k);
        b.common.Channel_List.push_back(19220 + 40 * k);
    }
    RZCFBRxGainParams f;
    f.Gain_State_List = {1, 2};
    f.Tx_Power_dBm_List = {10, 0};
    f.PA_State_List = {3, 2};
    f.RGI_List = {50, 40};
    f.Bias_List = {800, 700};
    f.Icq_List = {11, 12};
    f.Number_Of_Captures = 1;
    b.fbrxGainByPath.Insert(ESCLookupKey::Wildcard(), f);
    RZCRxGainParams& r = b.rxGainResolved;
    r.Gain_States = {0, 1, 2, 3};
    r.DL_Powers = {-60, -55, -50, -45};
    r.Gain_Limit_Max = {10, 11, 12, 13};
    r.Gain_Limit_Min = {-10, -11, -12, -13};
    r.Num_Gain_States_Per_Segment = 4;
    b.rxGain = r;
    CESCParams params;
    params.paramBlock.rfMode = 10;
    params.paramBlock.sweeps = {p};
    return params;
}

void BM_ConnectedV2SegmentListEightGroups(benchmark::State& state)
{
    StoreEightGroupBand();
    emu::PhoneEmulator phone;
    emu::PhoneModel model{phone};
    model.Install();
    model.SetPhoneMode(1);
    GetGlobalRepository()->SetInt("TRUXLibraryMode", 0, 3);
    SUITE_PhoneHandleManager::ResetLibrarySettings();
    constexpr uint16_t kPort = 2890;
    CSerialPort::SetDevicePath(kPort, phone.OpenPty());
    GetGlobalRepository()->SetInt("TRUX_COM_PORT", kPort, 3);
    const CESCParams params = EightGroupParams();
    size_t segments = 0;
    for (auto _ : state) {
        auto agent = std::make_shared<CESCSweepAgentSeqCalConnected_V2>();
        CESCParams run = params;
        sweep sw;
        std::vector<std::string> errors;
        agent->CreateSweepSegmentList(run, sw, 0, errors);
        if (!errors.empty()) {
            state.SkipWithError(errors.front().c_str());
            break;
        }
        segments = sw.segments.size();
        benchmark::DoNotOptimize(run.sweeps);
    }
    state.counters["segments"] = double(segments);
    GetGlobalRepository()->RemoveValue("TRUX_COM_PORT");
    DLIX_CloseAllConnections();
    CSerialPort::ClearDevicePaths();
    phone.Stop();
}
BENCHMARK(BM_ConnectedV2SegmentListEightGroups)->Unit(benchmark::kMillisecond);

} // namespace
