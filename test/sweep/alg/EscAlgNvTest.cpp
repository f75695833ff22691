// NV generation of an ESC run on the recording phone library: which steps
// run, and the arguments of every entry point (Tx; Rx plain, chain-mapped,
// enhanced, unified, dual-carrier; consolidated Rx; FBRx gain).
#include <gtest/gtest.h>

#include "AlgTestSupport.h"
#include "repository/IGlobalRepository.h"
#include "sweep/alg/ConsolidatedRxNVMangement.h"

namespace {

using namespace alg_test;

struct Nv : ::testing::Test {
    bool root = (InstallRoot(), true);
    RecordingHandler handler;
    RecordingStation station;
    RecordingLibrary library;
    TestAlg alg{handler, station, library};
    test_support::StreamCapture streams;
    ESCTxNVResult tx;
    ESCFBRxNVResult fbrx;
    CHDETNvParams hdet;
    CLimVsFreqNv lim;
    std::vector<ESCRxNVResult> rx;

    std::string Process(CESCParams& p)
    {
        return Raised([&] { alg.Process_ESC_NV(p, &tx, &fbrx, &hdet, &lim, &rx); });
    }
};

// An Rx frequency-compensation sweep measuring Rx device mask `mask`.
void RxSweep(CESCParams& p, uint16_t type, uint8_t mask, std::vector<uint32_t> channels)
{
    AddSweep(p, type, 0);
    ESCSweepInfo& i = p.sweepInfos.back();
    i.MeasRx = 1;
    i.groups.Devices.RxDeviceMask = mask;
    i.groups.RxFComp.RxChannelList = channels;
    i.groups.RxFComp.RefChannel = channels[channels.size() / 2];
    for (uint32_t c : channels) p.sweeps.back().records.push_back(Record(c));
}

TEST_F(Nv, StepsChosenBySweepTypes)
{
    struct Case {
        const char* what;
        std::function<CESCParams()> make;
        std::vector<std::string> entries;
    };
    const Case cases[] = {
        {"linearizer and Rx sweep",
         [] {
             CESCParams p = Params({1});
             RxSweep(p, 4, 1, {9612});
             return p;
         },
         {"DLIX_DEVUD_Generate_ESC_Tx_NV", "DLIX_DEVUD_Generate_ESC_Rx_NV_WithChainMap"}},
        {"reference cal without FB gain cal", [] { return Params({100}); }, {}},
        {"reference cal with FB gain cal",
         [] {
             CESCParams p = Params({100});
             p.sweepInfos[0].groups.FBGainCal.Mode = 1;
             return p;
         },
         {"DLIX_DEVUD_Generate_ESC_Tx_NV"}},
        {"internal cal first, no multi-band sweep",
         [] {
             CESCParams p = Params({102});
             RxSweep(p, 4, 1, {9612});
             return p;
         },
         {"DLIX_DEVUD_Generate_ESC_Tx_NV"}},
        {"FBRx gain cal first",
         [] {
             CESCParams p = Params({111});
             p.sweepInfos[0].run.FBRxCalChannelList = {9612};
             return p;
         },
         {"DLIX_DEVUD_Generate_FBRX_GAIN_FREQ_NV"}},
        {"Rx RSB with consolidated Rx NV",
         [] {
             CESCParams p = Params({112});
             RxSweep(p, 4, 1, {9612});
             p.paramBlock.run.Use_Consolidated_Rx_NV = 1;
             for (ESCSweepInfo& i : p.sweepInfos) i.run.DevicePathToNVContainer = {{0, {{0, 7}}}};
             return p;
         },
         {"DLIX_DEVUD_Generate_ESC_Consolidated_Rx_NV"}},
    };
    for (const Case& c : cases) {
        library.calls.clear();
        rx.clear();
        CESCParams p = c.make();
        EXPECT_EQ(Process(p), "") << c.what;
        EXPECT_EQ(library.names(), c.entries) << c.what;
    }
    CESCParams empty = Params({});
    EXPECT_EQ(Process(empty), "ESC Params are empty. Cannot proceed to NV processing.");
}

TEST_F(Nv, MultiBandRxNvPerBandFromTheRunsRecords)
{
    CESCParams p = Params({});
    ESCBandEntry bands[3];
    for (uint16_t k = 0; k < 3; ++k) {
        bands[k].Technology = 1;
        bands[k].Band = static_cast<uint16_t>(k + 1);
        bands[k].SweepType = 4;
        bands[k].RfMode = kRfMode;
        bands[k].NvMode = 100 + k;
    }
    for (int s = 0; s < 2; ++s) {
        RxSweep(p, 110, 1, {9612});
        p.sweeps.back().records.clear();
        for (uint16_t k = 0; k < 3; ++k) {
            ESCSweepRecord r = Record(1000 * (s + 1) + k);
            r.Set<uint8_t>(EscRec::kTechnology, 1);
            r.Set<uint16_t>(EscRec::kBand, static_cast<uint16_t>(k + 1));
            p.sweeps.back().records.push_back(r);
        }
        p.sweepInfos.back().run.BandEntries = {bands[0], bands[1], bands[2]};
    }
    EXPECT_EQ(Process(p), "");
    ASSERT_EQ(library.calls.size(), 3u);
    for (size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(library.calls[k].nvMode, 100 + static_cast<int>(k));
        EXPECT_EQ(library.calls[k].recordChannels, (std::vector<uint32_t>{static_cast<uint32_t>(1000 + k), static_cast<uint32_t>(2000 + k)})) << k;
    }
    EXPECT_EQ(rx.size(), 3u);
    // A later sweep with fewer band entries is refused before any NV.
    library.calls.clear();
    p.sweepInfos[1].run.BandEntries.pop_back();
    EXPECT_EQ(Process(p), "Sweep 1 has 2 band entries, fewer than the 3 of sweep 0. Check Params File!");
    EXPECT_TRUE(library.calls.empty());
}

TEST_F(Nv, TxNvArgumentsRecordsAndHdet)
{
    CESCParams p = Params({1, 14, 100, 4, 113});
    p.sweepInfos[0].groups.LinSweep.RefChannel = 9650;
    p.sweepInfos[0].groups.LinSweep.UpperBoundChannel = 9700;
    // Sweep 0: HDET on PA 2; sweep 3 (a later one) on PA 3 with LPM HDET.
    p.sweepInfos[0].groups.LinSweep.PaStateList = {1, 2};
    p.sweepInfos[0].groups.LinSweep.HdetAvgsList = {0, 4};
    p.sweepInfos[3].groups.LinSweep.PaStateList = {3};
    p.sweepInfos[3].groups.LinSweep.HdetAvgsList = {2};
    p.sweepInfos[3].groups.LinSweep.LpmHdetAvgsList = {1};
    p.sweepInfos[3].groups.Common.Technology = 0;
    p.sweepInfos[2].fbrxReduction.reductionMethod = 0xFFFF;  // records used as measured
    p.sweeps[2].records = {Record(1), Record(2), Record(3)};
    p.paramBlock.run.Max_HDET_Pwr = 25;
    tx.bytes.fill(0xEE);
    EXPECT_EQ(Process(p), "");
    ASSERT_EQ(library.calls.size(), 1u);
    const NvCall& c = library.calls[0];
    EXPECT_EQ(c.entry, "DLIX_DEVUD_Generate_ESC_Tx_NV");
    EXPECT_EQ(c.handle, station.PhoneHandle());
    EXPECT_EQ(c.nvMode, 100);
    EXPECT_EQ(c.container, 5);  // device 1 in the first sweep's chain map
    EXPECT_EQ(c.ref, 9650);
    EXPECT_EQ(c.upper, 9700);
    EXPECT_TRUE(c.write);
    EXPECT_EQ(c.recordChannels, (std::vector<uint32_t>{9612, 9637, 1, 2, 3, 9612, 9637}));
    namespace hp = esc_tx_nv::hdet_params;
    double span = 0, lpmRef = 0;
    std::memcpy(&span, c.hdet.data() + hp::kHdetSpanPower, 8);
    std::memcpy(&lpmRef, c.hdet.data() + hp::kLpmReferencePower, 8);
    EXPECT_EQ(c.hdet[hp::kHdetEnabled], 1);
    EXPECT_EQ(c.hdet[hp::kHdetPaState], 3);
    EXPECT_EQ(c.hdet[hp::kLpmEnabled], 1);
    EXPECT_EQ(c.hdet[hp::kSixteenEntryHdet], 1);
    EXPECT_EQ(c.hdet[hp::kLpmExtended], 1);
    EXPECT_EQ(span, 25.0);
    EXPECT_EQ(lpmRef, 17.5);
    EXPECT_EQ(tx.bytes[0], 0x5A);
    EXPECT_EQ(tx.bytes[1], 0);  // zeroed before the library filled it
    EXPECT_NE(streams.Debug().find("HDET PA State is 2\nHDET PA State is 3\nLPM HDET PA State is 3\n"),
              std::string::npos)
        << streams.Debug();
    EXPECT_NE(streams.Debug().find("Device found is 1 and NV Container is 5"), std::string::npos);
}

TEST_F(Nv, TxNvEntryPointsAndRefusals)
{
    struct Case {
        const char* what;
        std::function<void(CESCParams&)> set;
        bool answer;
        std::string entry;
        int container;
        std::string raised;
    };
    const Case cases[] = {
        {"NB-IoT", [](CESCParams& p) { p.paramBlock.run.En_NBIoT_Cal = 1; }, true, "DLIX_DEVUD_Generate_ESC_Tx_NV_V2", 3, ""},
        {"IoT front end", [](CESCParams& p) { p.paramBlock.run.IsIoTFE = 1; }, true, "DLIX_DEVUD_Generate_ESC_Tx_NV_V2", 5, ""},
        {"device not in the chain map", [](CESCParams& p) { p.paramBlock.run.Device = 6; }, true, "", 0,
         "Device 6 not found in device to chain map. Check Params File!"},
        {"library generated nothing", [](CESCParams&) {}, false, "DLIX_DEVUD_Generate_ESC_Tx_NV", 5,
         "DLIX_DEVUD_Generate_ESC_Tx_NV failed: the phone library generated no NV"},
    };
    for (const Case& c : cases) {
        library.calls.clear();
        library.answer = c.answer;
        CESCParams p = Params({1});
        c.set(p);
        EXPECT_EQ(Raised([&] { alg.Process_ESC_Tx_NV(p, &tx, &hdet, &lim); }), c.raised) << c.what;
        if (c.entry.empty()) {
            EXPECT_TRUE(library.calls.empty()) << c.what;
            continue;
        }
        ASSERT_EQ(library.calls.size(), 1u) << c.what;
        EXPECT_EQ(library.calls[0].entry, c.entry) << c.what;
        EXPECT_EQ(library.calls[0].container, c.container) << c.what;
    }
}

TEST_F(Nv, TxNvTakesTheEtPrototypeTablesOnce)
{
    IGlobalRepository* repo = GetGlobalRepository();
    ASSERT_NE(repo, nullptr);
    struct Case {
        int etAt;  // entry with kind 2, -1 none
        uint16_t expected;
    };
    for (const Case& c : {Case{1, 0x0202}, Case{-1, 0xFFFF}}) {
        std::vector<uint8_t> proto(3 * esc_tx_nv::kProtoRecordSize, 0);
        for (int k = 0; k < 3; ++k) {
            uint8_t* e = proto.data() + k * esc_tx_nv::kProtoRecordSize;
            const int32_t kind = k == c.etAt || (c.etAt >= 0 && k == 2) ? 2 : 1;
            std::memcpy(e + 9, &kind, 4);
            const uint16_t value = static_cast<uint16_t>(0x0201 + k);
            std::memcpy(e + 24, &value, 2);
        }
        repo->SetContainerItem("ET_PROTO_CAL_NV_TABLE", proto, 0);
        repo->SetContainerItem("ET_PROTO_CAL_RGI_DELTA_TABLE", std::vector<uint8_t>(54, 1), 0);
        library.calls.clear();
        CESCParams p = Params({1});
        p.paramBlock.run.En_NBIoT_Cal = 1;
        alg.Process_ESC_Tx_NV(p, &tx, &hdet, &lim);
        ASSERT_EQ(library.calls.size(), 1u);
        const NvCall& call = library.calls[0];
        EXPECT_EQ(call.entry, "DLIX_DEVUD_Generate_ESC_and_ProtoCal_Tx_NV");
        EXPECT_EQ(call.container, 3);
        EXPECT_EQ(call.proto.protoCount, 3);
        EXPECT_EQ(call.proto.freqCompCount, 0);
        EXPECT_EQ(call.proto.rgiDeltaCount, 2);
        EXPECT_EQ(call.proto.etPaState, c.expected);
        // Read-once tables are gone: the next run takes the plain entry.
        EXPECT_FALSE(repo->HasKey("ET_PROTO_CAL_NV_TABLE"));
        EXPECT_FALSE(repo->HasKey("ET_PROTO_CAL_RGI_DELTA_TABLE"));
    }
}

TEST_F(Nv, RxNvPerDeviceChainMapEnhancedUnifiedAndDualCarrier)
{
    const int band = CBandHelper::RFModeToNVMode(kRfMode);
    const auto dl = [&](uint32_t ul) { return static_cast<uint16_t>(CBandHelper::CalculateDLChan(band, static_cast<int>(ul))); };
    struct Case {
        const char* what;
        std::function<CESCParams()> make;
        std::vector<std::string> entries;
        std::vector<int> devices;  // per call (-1 for unified)
        size_t results;
    };
    const Case cases[] = {
        {"two sweeps, devices 0 and 2 (0 chain-mapped)",
         [] {
             CESCParams p = Params({});
             RxSweep(p, 4, 0x1, {9612, 9637});
             RxSweep(p, 17, 0x4, {9662});
             return p;
         },
         {"DLIX_DEVUD_Generate_ESC_Rx_NV_WithChainMap", "DLIX_DEVUD_Generate_ESC_Rx_NV"},
         {0, 2},
         2},
        {"intra-band CA before inter-band",
         [] {
             CESCParams p = Params({});
             RxSweep(p, 14, 0x1, {9612});
             RxSweep(p, 4, 0x1, {9637});
             p.sweepInfos[1].groups.RxFComp.MeasureCA = 1;
             return p;
         },
         {"DLIX_DEVUD_Enh_Generate_ESC_Rx_NV"},
         {0},
         1},
        {"WCDMA unified",
         [] {
             CESCParams p = Params({});
             RxSweep(p, 4, 0x3, {9612});
             p.paramBlock.run.NV_Unified_Rx_Flag = 1;
             return p;
         },
         {"DLIX_DEVUD_Generate_Unified_ESC_Rx_NV"},
         {-1},
         0},
        {"dual-carrier records only",
         [] {
             CESCParams p = Params({});
             RxSweep(p, 4, 0x2, {9612});
             for (ESCSweepRecord& r : p.sweeps[0].records) r.Set<uint16_t>(EscRec::RxMeasEntry(1), 2);
             p.paramBlock.run.Dual_Carr_NV_Mode = 101;
             return p;
         },
         {"DLIX_DEVUD_Generate_ESC_Rx_NV_WithChainMap", "DLIX_DEVUD_Generate_ESC_Rx_NV_WithChainMap"},
         {1, 1},
         1},
    };
    for (const Case& c : cases) {
        library.calls.clear();
        rx.clear();
        streams.Clear();
        CESCParams p = c.make();
        EXPECT_EQ(Raised([&] { alg.Process_ESC_Rx_NV(p, &rx); }), "") << c.what;
        EXPECT_EQ(library.names(), c.entries) << c.what;
        for (size_t k = 0; k < library.calls.size() && k < c.devices.size(); ++k)
            EXPECT_EQ(library.calls[k].device, c.devices[k]) << c.what << k;
        EXPECT_EQ(rx.size(), c.results) << c.what;
    }
    // Details of the first case: one plain list for both devices, the
    // downlink channel table, the chain and the copied results.
    library.calls.clear();
    rx.clear();
    CESCParams p = cases[0].make();
    alg.Process_ESC_Rx_NV(p, &rx);
    const std::vector<uint16_t> table = {dl(9612), dl(9637), dl(9662), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    for (const NvCall& call : library.calls) {
        EXPECT_EQ(call.recordChannels, (std::vector<uint32_t>{9612, 9637, 9662}));
        EXPECT_EQ(call.channels, table);
        EXPECT_EQ(call.ref, dl(9662));  // the last Rx sweep's reference channel
        EXPECT_EQ(call.nvMode, 100);
    }
    EXPECT_EQ(library.calls[0].container, 4);
    EXPECT_EQ(rx[0].device, 0);
    EXPECT_EQ(rx[0].data[0], 0x10);
    EXPECT_EQ(rx[1].device, 2);
    EXPECT_EQ(rx[1].data[0], 0x12);
    EXPECT_EQ(std::vector<uint16_t>(rx[1].channels.begin(), rx[1].channels.end()), table);
    // Intra-band CA warning, dual-carrier mode and table.
    library.calls.clear();
    streams.Clear();
    CESCParams intra = cases[1].make();
    alg.Process_ESC_Rx_NV(intra, &rx);
    EXPECT_NE(streams.Debug().find("WARNING: Intra-Band CA calibration is being performed without Inter-Band CA"),
              std::string::npos);
    library.calls.clear();
    CESCParams dual = cases[3].make();
    alg.Process_ESC_Rx_NV(dual, &rx);
    EXPECT_EQ(library.calls[0].count, 0);
    EXPECT_EQ(library.calls[1].nvMode, 101);
    EXPECT_EQ(library.calls[1].count, 1);
    EXPECT_EQ(library.calls[1].channels[0], dl(9612));
    EXPECT_EQ(library.calls[1].channels[1], 0);
}

TEST_F(Nv, RxNvCdmaPowerModeCopiesAndRefusals)
{
    CESCParams cdma = Params({});
    cdma.technology = 0;
    RxSweep(cdma, 4, 0x1, {100, 200});
    cdma.sweepInfos[0].groups.RxFComp.RxPMList = {0, 2};
    cdma.sweepInfos[0].run.DeviceToChainMap.clear();
    alg.Process_ESC_Rx_NV(cdma, &rx);
    ASSERT_EQ(library.calls.size(), 1u);
    EXPECT_EQ(library.calls[0].count, 4);  // each record, then its power-mode-1 copy
    EXPECT_EQ(library.calls[0].recordChannels, (std::vector<uint32_t>{100, 100, 200, 200}));

    struct Case {
        const char* what;
        std::function<CESCParams()> make;
        std::string raised;
    };
    const Case cases[] = {
        {"no Rx records", [] { return Params({1}); },
         "Rx NV processing was requested but no frequency compensation sweep was found."},
        {"RSB only", [] { return Params({112}); }, ""},
        {"17 channels",
         [] {
             CESCParams p = Params({});
             std::vector<uint32_t> channels;
             for (uint32_t k = 0; k < 17; ++k) channels.push_back(9600 + k);
             RxSweep(p, 4, 1, channels);
             return p;
         },
         "The Rx channel list holds 17 channels; the NV tables hold at most 16."},
    };
    for (const Case& c : cases) {
        library.calls.clear();
        CESCParams p = c.make();
        EXPECT_EQ(Raised([&] { alg.Process_ESC_Rx_NV(p, &rx); }), c.raised) << c.what;
        EXPECT_TRUE(library.calls.empty()) << c.what;
    }
}

TEST_F(Nv, FBRxGainEntriesAndChannelTable)
{
    CESCParams p = Params({111, 100});
    p.sweepInfos[0].run.FBRxCalChannelList = {300, 400};
    p.sweepInfos[0].TxRefCalMode = 1;
    p.sweepInfos[1].TxRefCalMode = 1;
    p.sweepInfos[1].run.FBRxCalChannelList = {500, 600, 700};
    const auto gainRecord = [](uint32_t channel, uint8_t state, int16_t gain, uint8_t expect, uint16_t action) {
        ESCSweepRecord r = Record(channel);
        r.Set<uint8_t>(EscRec::kExpectResults, expect);
        r.Set<uint16_t>(EscRec::RxMeasEntry(1), action);
        r.Set<uint8_t>(4261, state);
        r.Set<int16_t>(4291, gain);
        return r;
    };
    p.sweeps[0].records = {gainRecord(400, 2, -300, 1, 16), gainRecord(999, 1, 5, 1, 16), gainRecord(300, 1, 7, 0, 16),
                           gainRecord(300, 1, 7, 1, 8)};
    p.sweeps[1].records = {gainRecord(700, 3, 258, 1, 16)};
    fbrx.bytes.fill(0xEE);
    alg.Process_ESC_FBRx_Gain_NV(p, &fbrx);
    ASSERT_EQ(library.calls.size(), 1u);
    const NvCall& c = library.calls[0];
    EXPECT_EQ(c.container, 5);
    EXPECT_EQ(c.count, 3);
    EXPECT_EQ(c.ref, 2);  // channel count of the first sweep's list
    EXPECT_EQ(std::vector<uint16_t>(c.channels.begin(), c.channels.begin() + 4),
              (std::vector<uint16_t>{500, 600, 700, 0}));
    EXPECT_EQ(c.entries, (std::vector<uint8_t>{1, 2, 0xD4, 0xFE, 0, 1, 5, 0, 2, 3, 2, 1}));
    EXPECT_EQ(fbrx.bytes[0], 0x5A);
    EXPECT_EQ(fbrx.bytes[1], 0);

    CESCParams wide = Params({111});
    for (uint32_t k = 0; k < 17; ++k) wide.sweepInfos[0].run.FBRxCalChannelList.push_back(k);
    library.calls.clear();
    EXPECT_EQ(Raised([&] { alg.Process_ESC_FBRx_Gain_NV(wide, &fbrx); }),
              "The FBRx cal channel list holds 17 channels; the NV tables hold at most 16.");
    EXPECT_TRUE(library.calls.empty());
}

TEST_F(Nv, ConsolidatedRxGathersRecordsContainersAndRsbExpansion)
{
    CESCParams p = Params({});
    AddSweep(p, 112, 0);
    const auto rsb = [](uint32_t channel, uint8_t key, bool eligible) {
        ESCSweepRecord r = Record(channel);
        r.Set<uint8_t>(16265, eligible ? 1 : 0);
        r.Set<uint32_t>(16278, 256);
        r.Set<uint8_t>(16393, key);
        return r;
    };
    p.sweeps[0].records = {rsb(1, 9, true), rsb(2, 9, false), rsb(3, 4, true)};
    p.sweepInfos[0].run.DevicePathToNVContainer = {{0, {{0, 10}, {1, 11}}}};
    p.sweepInfos[0].run.RsbExpand = 1;
    p.sweepInfos[0].run.RsbAlternateMap = {{9, {3, 5}}};
    RxSweep(p, 4, 1, {9612});
    p.sweepInfos[1].run.DevicePathToNVContainer = {{0, {{1, 21}}}, {2, {{7, 27}}}};
    p.paramBlock.run.Read_Consolidated_Rx_NV_From_DUT = 1;
    ConsolidatedRxNVMangement& m = ConsolidatedRxNVMangement::GetInstance();
    EXPECT_TRUE(m.ProcessRxNV(p, 1, station, library));
    ASSERT_EQ(library.calls.size(), 1u);
    const NvCall& c = library.calls[0];
    EXPECT_EQ(c.recordChannels, (std::vector<uint32_t>{1, 3, 9612, 1, 1}));
    EXPECT_EQ(m.State().records[3].Get<uint8_t>(16313), 3);
    EXPECT_EQ(m.State().records[4].Get<uint8_t>(16393), 5);
    EXPECT_EQ(c.table[0], 1);
    EXPECT_EQ(c.table[1 + 0], 10);
    EXPECT_EQ(c.table[1 + 1], 21);
    EXPECT_EQ(c.table[1 + 2 * 8 + 7], 27);
    EXPECT_EQ(c.table[1 + 3], 255);
    EXPECT_EQ(c.mask, 1);
    EXPECT_TRUE(c.write);

    library.calls.clear();
    EXPECT_FALSE(m.ProcessRxNV(Params({1}), 1, station, library));
    EXPECT_TRUE(library.calls.empty());
    CESCParams noMap = Params({});
    RxSweep(noMap, 4, 1, {9612});
    EXPECT_EQ(Raised([&] { m.ProcessRxNV(noMap, 1, station, library); }),
              "No Device To Alternate Path to NV Container information is available. Make sure that "
              "'DevicePathPair_To_NVcontainer' parameter is present in Params File .");
}

} // namespace
