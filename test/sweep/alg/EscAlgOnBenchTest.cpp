// A two-sweep ESC run through the light measurement handler against the
// emulated phone and the emulated ZSCPI tester on one RF bench: an APT
// linearizer and an APT frequency-compensation sweep. The run's tables come
// from the real sweep loggers, and the records the Tx NV step hands to the
// phone library hold the bench's powers. The same run with both sweeps'
// record lists made by the classic agents from parsed groups gives the same
// NV.
#include <gtest/gtest.h>

#include "../agents/AptFreqCompTestSupport.h"
#include "../handler/HandlerBench.h"
#include "AlgTestSupport.h"
#include "phone/SUITE_PhoneHandleManager.h"
#include "phonelib/caldata/CalDataManagerResource.h"
#include "phonelib/caldata/EscTxNvRecords.h"
#include "phonelib/caldata/RxOffsetRecords.h"
#include "phonelib/caldata/TRUX_CalDataManager.h"
#include "phonelib/ftm/DlixFtmApi.h"
#include "repository/IGlobalRepository.h"
#include "rfbench/SweepBench.h"
#include "sweep/agents/CESCSweepAgentAPTFreqComp.h"
#include "sweep/agents/CESCSweepAgentLinearizer.h"

namespace {

using handler_test::HandlerOnBench;
using handler_test::Step;
using handler_test::TxStep;

// The algorithm on the bench: the RFIC measurement log (not in this build)
// logs nothing; everything else is the algorithm's own.
class BenchAlg : public CESCAlg {
public:
    using CESCAlg::CESCAlg;
    void Log_Rfic_Data(int*, int*, CDataSetCollectionList&, sweep&, ESCSweepInfo&, bool*) override {}
};

// The same with the NV logs (not in this build) keeping what they were
// handed.
class NvKeepingAlg : public BenchAlg {
public:
    using BenchAlg::BenchAlg;
    std::vector<ESCRxNVResult> rx;
    bool txLogged = false;
    void Log_ESC_Tx_NV(CESCParams&, int*, int*, CDataSetCollectionList&, ESCTxNVResult*, CHDETNvParams*,
                       CLimVsFreqNv*) override
    {
        txLogged = true;
    }
    void Log_ESC_Rx_NV(CESCParams&, int*, int*, CDataSetCollectionList&, std::vector<ESCRxNVResult>* r) override
    {
        rx = *r;
    }
};

// The bench's station: path switching and the idle sweep are recorded, the
// phone handle is the station's real one on the emulated phone.
class PhoneStation : public alg_test::RecordingStation {
public:
    DLIX_HANDLE PhoneHandle() override { return SUITE_PhoneHandleManager::GetPhoneHandle(0xFFFF, 30000, -1); }
};

template <typename T>
T At(const uint8_t* p, size_t offset)
{
    T v;
    std::memcpy(&v, p + offset, sizeof(T));
    return v;
}

class EscAlgOnBench : public HandlerOnBench {
protected:
    struct PaRgi {
        uint8_t pa, rgi;
    };
    static constexpr double kDownlinkDbm = -55.0;
    rfbench::RxModel rxModel{-60.0, 0, 10.0, -512, 511};
    uint16_t DownlinkChannel()
    {
        const int nvMode = CBandHelper::RFModeToNVMode(handler_test::Band3RfMode());
        return static_cast<uint16_t>(CBandHelper::CalculateDLChan(nvMode, static_cast<int>(handler_test::kChannel)));
    }
    double DownlinkMHz()
    {
        const int nvMode = CBandHelper::RFModeToNVMode(handler_test::Band3RfMode());
        return CBandHelper::CalculateDLFrequency(nvMode, static_cast<int>(handler_test::kChannel), true);
    }
    // The Rx AGC the bench's phone reads at the downlink level.
    int32_t BenchAgc() { return static_cast<int32_t>(rxModel.agcPerDb * (kDownlinkDbm - rxModel.referenceDbm)); }

    // The linearizer's points. The emulated list tester is levelled for
    // rising powers (a gap segment keeps the last level), so the RGIs rise.
    const std::vector<PaRgi> points = {{2, 20}, {2, 30}, {2, 40}, {3, 40}, {3, 50}, {3, 60}};

    // Sweep 0: APT linearizer; sweep 1: APT frequency compensation on the
    // same channel.
    CESCParams TwoSweeps()
    {
        const auto bench = [&](int pa, int rgi) { return BenchDbm(pa, rgi); };
        CESCParams params;
        params.name = "ESC_Bench";
        params.technology = 10;
        params.rfMode = static_cast<uint8_t>(handler_test::Band3RfMode());
        params.paramBlock.band = 3;
        params.paramBlock.run.NV_Mode =
            static_cast<uint8_t>(CBandHelper::RFModeToNVMode(handler_test::Band3RfMode()));
        params.paramBlock.run.NV_Write_Action_Flag = 1;

        std::vector<Step> lin;
        for (const PaRgi& p : points)
        {
            lin.push_back(
                TxStep(p.pa, p.rgi, true, handler_test::kChannel, handler_test::kLengthUs, bench(p.pa, p.rgi)));
            lin.back().record.Set<uint16_t>(EscRec::kTxLevelKey, 0);  // APT purpose
        }
        ESCSweepInfo linInfo = handler_test::TxInfo();
        linInfo.groups.Common.RfMode = handler_test::Band3RfMode();
        linInfo.groups.Common.Technology = 10;
        linInfo.groups.Common.Band = 3;
        linInfo.groups.LinSweep.RefChannel = handler_test::kChannel;
        linInfo.groups.LinSweep.PaStateList = {2, 3};
        linInfo.groups.LinSweep.PurposeList = {0, 0};
        linInfo.groups.LinSweep.SegmentLengthList = {{handler_test::kLengthUs}, {handler_test::kLengthUs}};
        linInfo.groups.LinSweep.MaxExpectedPowerList = {bench(2, 40), bench(3, 60)};
        linInfo.Logs.DeltaPwrLimitPerRgiStep = 1.0;
        linInfo.Logs.DeltaPwrLowerLimit = -100.0;  // rising powers give negative steps
        linInfo.run.DeviceToChainMap = {{0, 0}};
        handler_test::Append(params, 1, lin, linInfo);

        std::vector<Step> fcomp;
        for (const PaRgi& p : std::vector<PaRgi>{{2, 40}, {3, 50}}) {
            fcomp.push_back(
                TxStep(p.pa, p.rgi, true, handler_test::kChannel, handler_test::kLengthUs, bench(p.pa, p.rgi)));
            fcomp.back().record.Set<uint16_t>(EscRec::kTxLevelKey, 4);
        }
        ESCSweepInfo fcompInfo = handler_test::TxInfo();
        fcompInfo.groups.Common = linInfo.groups.Common;
        ESCTxFCompParams& tx = fcompInfo.groups.TxFComp;
        tx.TxChannelList = {handler_test::kChannel};
        tx.MeasTx = 1;
        tx.PurposeList = {4, 4};
        tx.PaStateList = {2, 3};
        tx.RgiList = {40, 50};
        tx.BiasList = {800, 800};
        tx.PaQuiescentCurrentList = {60, 60};
        tx.SegmentLengthList = {handler_test::kLengthUs, handler_test::kLengthUs};
        tx.MinFreqCompPwrList = {bench(2, 40) - 1.0, bench(3, 50) - 1.0};
        tx.MaxFreqCompPwrList = {bench(2, 40) + 1.0, bench(3, 50) + 1.0};
        handler_test::Append(params, 4, fcomp, fcompInfo);
        return params;
    }
};

TEST_F(EscAlgOnBench, LinearizerAndFrequencyCompensationRun)
{
    alg_test::InstallRoot();
    GetGlobalRepository()->SetString("UUTID", "UUT1", 3);
    const auto bench = [&](int pa, int rgi) { return BenchDbm(pa, rgi); };
    const CESCParams params = TwoSweeps();

    std::unique_ptr<IESCSweepHandler> port = ESCSweepHandlerOn(*handler);
    alg_test::RecordingStation station;
    station.switches = false;
    alg_test::RecordingLibrary library;
    BenchAlg alg(*port, station, library);
    CDataSetCollectionList list = alg_test::Input(params);
    test_support::StreamCapture streams;
    ASSERT_EQ(agent_test::Thrown([&] { alg.run(list); }), "no exception") << streams.Error();

    const std::vector<std::string> titles = alg_test::Titles(list);
    ASSERT_GE(titles.size(), 5u) << streams.Error();
    EXPECT_EQ(titles[0], "Run Info");
    EXPECT_EQ(titles[1], "Segment Lengths");
    EXPECT_NE(std::find(titles.begin(), titles.end(), "MEASUREMENTS: APT Tx Linearizer Sweep"), titles.end())
        << ::testing::PrintToString(titles);
    EXPECT_NE(std::find(titles.begin(), titles.end(), "MEASUREMENTS: Tx Linearizer Primary Freq Comp"), titles.end())
        << ::testing::PrintToString(titles);
    // The frequency-compensation rows hold the bench's powers.
    RefPtr<CDataSetCollection> fcompRows = list.FindByName("MEASUREMENTS: Tx Linearizer Primary Freq Comp");
    ASSERT_TRUE(fcompRows);
    ASSERT_EQ(fcompRows->Size(), 2);
    for (int32_t k = 0; k < 2; ++k) {
        RefPtr<IDataSet> row = (*fcompRows)[k];
        double power = 0;
        row->GetResult(ParamKey("TxLinFCompPower"), power);
        EXPECT_NEAR(power, bench(alg_test::Param<int32_t>(row, "PA State"), alg_test::Param<int32_t>(row, "TxAGC")),
                    0.1);
    }
    EXPECT_EQ(titles[titles.size() - 2], "Sweep Info");
    EXPECT_EQ(titles.back(), "Durations");
    EXPECT_EQ(list.FindByName("Durations")->Size(), 2);

    // The Tx NV step hands the library the records of both sweeps; the
    // measured ones hold the bench's powers within 0.1 dB.
    ASSERT_EQ(library.names(), std::vector<std::string>{"DLIX_DEVUD_Generate_ESC_Tx_NV"}) << streams.Error();
    const alg_test::NvCall& call = library.calls[0];
    EXPECT_EQ(call.ref, static_cast<long>(handler_test::kChannel));
    size_t measured = 0;
    for (const ESCSweepRecord& r : call.records) {
        if (r.Get<uint8_t>(EscRec::kResultsValid) != 1) continue;
        const uint8_t pa = r.Get<uint8_t>(453), rgi = r.Get<uint8_t>(454);
        EXPECT_NEAR(ESC_GetMeasuredTxPowerDb10(r) / 10.0, bench(pa, rgi), 0.1) << int(pa) << "/" << int(rgi);
        ++measured;
    }
    EXPECT_EQ(measured, points.size() + 2);
}

// The two sweeps with the frequency-compensation sweep also measuring LNA
// state 0 of device 0 at every segment, with the tester's downlink at one
// level on the bench, and the phone library on the emulated phone's handle
// with the mode's Tx multi-linearizer item and (when asked) its Rx items.
class EscAlgPhoneLibrary : public EscAlgOnBench {
protected:
    CESCParams RxTwoSweeps()
    {
        alg_test::InstallRoot();
        GetGlobalRepository()->SetString("UUTID", "UUT1", 3);
        CESCParams params = TwoSweeps();
        params.paramBlock.run.NV_Logging_En_Flag = 1;
        ESCSweepInfo& fcompInfo = params.sweepInfos[1];
        fcompInfo.MeasRx = 1;
        fcompInfo.groups.Devices.RxDeviceMask = 0b1;
        ESCRxFCompParams& rx = fcompInfo.groups.RxFComp;
        rx.MeasRx = 1;
        rx.RefChannel = handler_test::kChannel;
        rx.RxChannelList = {handler_test::kChannel};
        rx.RxActionsList = {1};
        rx.RxPMList = {0};
        rx.DLLevelList = {kDownlinkDbm};
        rx.ExpectedAgcList = {0};
        fcompInfo.Logs.RxOffsetLowerLimits[0] = {-512};
        fcompInfo.Logs.RxOffsetUpperLimits[0] = {511};
        for (ESCSweepRecord& r : params.sweeps[1].records) {
            r.Set<uint16_t>(EscRec::kRxAction, 1);
            r.Set<uint8_t>(EscRec::kRxPowerMode, 0);
            r.Set<uint8_t>(EscRec::kRxFlag, 0b1);
            r.Set<uint8_t>(EscRec::kRxMeasMask, 0b1);
            r.Set<uint8_t>(EscRec::kExpectResults, 1);
            for (unsigned d = 0; d < 8; ++d)
                r.Set<uint16_t>(EscRec::RxMeasEntry(d) + EscRec::RxMeas::kAction, d == 0 ? 1 : 0xFFFF);
            DLIX_FTM_GENERATE_ESC_OPCODE(nullptr, &r);  // as the agent does after its settings
        }
        // The emulated list tester's generator list does not reach the
        // bench: the bench's downlink holds the one level of the list.
        bench->SetRxModel(handler_test::Band3RfMode(), 0, rxModel);
        bench->ReportDownlink(DownlinkMHz(), kDownlinkDbm, true);
        phone->engine.SetRxResultSource(rfbench::RxAgcFromBench(*bench));
        return params;
    }

    // The items of the run's NV mode.
    void RegisterItems(const CESCParams& params, bool rxItems)
    {
        const int nvMode = params.paramBlock.run.NV_Mode;
        TRUX_CalDataManager* m = Dlix_ResourceManager::GetCalDataManager(station.PhoneHandle());
        ASSERT_NE(m, nullptr);
        m->RegisterElement(24230, "TEST_B3_TX_MULTI_LIN", 32, 1, 1, esc_tx_nv::kMultiLinMeasurementType, nvMode, 0);
        if (!rxItems)
            return;
        // LNA offsets, their combined item, offsets versus frequency and the
        // channel list.
        const struct {
            int type, count;
        } items[] = {{25, 2}, {227, 2}, {26, 32}, {46, 16}};
        for (const auto& i : items)
            m->RegisterElement(63000 + i.type, "TEST_B3_RX_" + std::to_string(i.type), i.count, 1, 1, i.type, nvMode,
                               0);
    }

    // The linearizer variants of the Tx result (one per PA state and
    // waveform, rows in RGI order, powers in tenths of a dB) hold the
    // bench's powers, and the Rx NV of device 0 on the downlink channel the
    // LNA state 0 offset the bench's phone read, both within 0.1 dB.
    void ExpectBenchNV(const NvKeepingAlg& alg, test_support::StreamCapture& streams)
    {
        const uint8_t* area = CESCAlg::TxNVResult().bytes.data();
        namespace L = esc_tx_nv::lin;
        const std::map<uint16_t, size_t> sizes = {{esc_tx_nv::kChanListId, esc_tx_nv::kChanListSize},
                                                  {esc_tx_nv::kFreqCompId, esc_tx_nv::kFreqCompSize},
                                                  {esc_tx_nv::kLinearizerId, esc_tx_nv::kLinearizerSize},
                                                  {esc_tx_nv::kLinearizerV4Id, esc_tx_nv::kLinearizerV4Size},
                                                  {esc_tx_nv::kEptDpdId, esc_tx_nv::kEptDpdSize},
                                                  {esc_tx_nv::kEtDpdId, esc_tx_nv::kEtDpdSize},
                                                  {esc_tx_nv::kThermId, esc_tx_nv::kThermSize},
                                                  {esc_tx_nv::kDeltaGainId, esc_tx_nv::kDeltaGainSize}};
        std::map<int, std::map<int, double>> powers;  // PA state -> RGI -> dBm
        const uint16_t count = At<uint16_t>(area, 2);
        size_t at = 4;
        for (uint16_t v = 0; v < count; ++v) {
            const uint16_t id = At<uint16_t>(area, at);
            if (id == esc_tx_nv::kLinearizerId) {
                const int pa = At<uint8_t>(area, at + L::kPaState);
                EXPECT_EQ(At<int32_t>(area, at + L::kChannel), static_cast<int32_t>(handler_test::kChannel));
                for (size_t row = 0; row < L::kRows; ++row) {
                    const int16_t rgi = At<int16_t>(area, at + L::kRgi + 2 * row);
                    if (rgi < 0)
                        break;
                    powers[pa][rgi] = At<int16_t>(area, at + L::kPower + 2 * row) / 10.0;
                }
            }
            const auto size = sizes.find(id);
            ASSERT_NE(size, sizes.end()) << "variant " << id;
            at += size->second;
        }
        size_t rows = 0;
        for (const auto& [pa, byRgi] : powers)
            rows += byRgi.size();
        EXPECT_EQ(rows, points.size());
        for (const PaRgi& p : points) {
            ASSERT_EQ(powers[p.pa].count(p.rgi), 1u) << int(p.pa) << "/" << int(p.rgi);
            EXPECT_NEAR(powers[p.pa][p.rgi], BenchDbm(p.pa, p.rgi), 0.1) << int(p.pa) << "/" << int(p.rgi);
        }

        // The LNA state 0 offset at the reference channel, both places.
        ASSERT_EQ(alg.rx.size(), 1u) << streams.Error();
        EXPECT_EQ(alg.rx[0].device, 0);
        EXPECT_EQ(alg.rx[0].channels[0], DownlinkChannel());
        const double benchDb = kDownlinkDbm - rxModel.referenceDbm;
        for (size_t offset : {rx_offset_nv::kLnaOffsets, rx_offset_nv::kLnaOffsetList})
            EXPECT_NEAR(At<int16_t>(alg.rx[0].data.data(), offset) / rxModel.agcPerDb, benchDb, 0.1) << offset;
    }

    PhoneStation station;
};

// The run's tables, and NV the phone library generated from the bench: the
// linearizer powers and the Rx offset within 0.1 dB.
TEST_F(EscAlgPhoneLibrary, TxAndRxNVReproduceTheBench)
{
    CESCParams params = RxTwoSweeps();
    RegisterItems(params, true);
    station.switches = false;
    std::unique_ptr<IESCSweepHandler> port = ESCSweepHandlerOn(*handler);
    NvKeepingAlg alg(*port, station, ESCDefaultNvLibrary());
    CDataSetCollectionList list = alg_test::Input(params);
    test_support::StreamCapture streams;
    ASSERT_EQ(agent_test::Thrown([&] { alg.run(list); }), "no exception") << streams.Error();
    EXPECT_TRUE(alg.txLogged);
    EXPECT_EQ(alg_test::Titles(list),
              (std::vector<std::string>{"Run Info", "Segment Lengths", "MEASUREMENTS: APT Tx Linearizer Sweep",
                                        "MEASUREMENTS: APT Tx Linearizer Sweep Max",
                                        "MEASUREMENTS: APT Tx Linearizer Sweep Min",
                                        "WARNINGS: APT Tx Linearizer Sweep",
                                        "MEASUREMENTS: Tx Linearizer Primary Freq Comp",
                                        "MEASUREMENTS: LNA Offset Freq Comp Device: 0", "Sweep Info", "Durations"}));

    ExpectBenchNV(alg, streams);
}

// A mode without the Rx items: the library's failure ends the run as the
// algorithm's exception naming the entry point, after the sweeps' tables.
TEST_F(EscAlgPhoneLibrary, MissingRxItemsFailTheRunNamingTheEntryPoint)
{
    CESCParams params = RxTwoSweeps();
    RegisterItems(params, false);
    station.switches = false;
    std::unique_ptr<IESCSweepHandler> port = ESCSweepHandlerOn(*handler);
    NvKeepingAlg alg(*port, station, ESCDefaultNvLibrary());
    CDataSetCollectionList list = alg_test::Input(params);
    test_support::StreamCapture streams;
    const std::string text = agent_test::Thrown([&] { alg.run(list); });
    EXPECT_EQ(text.rfind("DLIX_DEVUD_Generate_ESC_Rx_NV failed: ", 0), 0u) << text;
    EXPECT_TRUE(alg.rx.empty());
    EXPECT_FALSE(alg.txLogged);
}

// The same two sweeps, their record lists made by the classic agents from
// parsed groups (the linearizer's, then the frequency compensation's with
// LNA state 0 of device 0) and built by the handler through the agents.
template <class A>
class StationAgent : public A {
public:
    StationAgent(IRFCalCleanMeasurementManager& tester, IRFLinkManager& link)
    {
        this->m_measurementManager = &tester;
        this->m_linkManager = &link;
        tester.Get_TE_Capabilities(this->m_capabilities);
    }
};

class EscAlgClassicAgents : public EscAlgPhoneLibrary {
protected:
    ESCSweepParamGroups Band3()
    {
        ESCSweepParamGroups g;
        g.Common.RfMode = handler_test::Band3RfMode();
        g.Common.NvMode = CBandHelper::BandNumberToBandType(3, 10);
        g.Common.Technology = 10;
        g.Common.Band = 3;
        g.Common.SegmentLength = {handler_test::kLengthUs};
        g.Common.TuningSegmentLength = handler_test::kLengthUs;
        g.Common.ConfigSegmentLength = handler_test::kLengthUs;
        g.Common.FirstTuningSegmentLength = handler_test::kLengthUs;
        g.Devices.MasterDevice = 0;
        g.Devices.SlaveDevice = 1;
        g.Devices.FeedbackDevice = 2;
        g.Devices.RxDeviceMask = 1;
        g.Waveform.TxBW = 3;
        g.Waveform.RxBW = 3;
        g.Execution.EnableSweepMode = 1;
        return g;
    }

    template <class A>
    void Add(CESCParams& params, uint16_t type, const ESCSweepParamGroups& groups)
    {
        scope.parser->groups = groups;
        auto agent = std::make_shared<StationAgent<A>>(Manager(), *link);
        ESCSweepParams entry;
        entry.sweepType = type;
        params.paramBlock.sweeps.push_back(entry);
        params.sweeps.emplace_back();
        params.sweepInfos.emplace_back();
        ESCSweepInfo_Init(params.sweepInfos.back());
        std::vector<std::string> errors;
        agent->CreateSweepRecordList(params, params.sweeps.back(), params.sweepInfos.back(),
                                     uint16_t(params.sweeps.size() - 1), errors);
        ASSERT_TRUE(errors.empty()) << errors.front();
        ASSERT_FALSE(params.sweeps.back().records.empty());
    }

    template <class FreqCompAgent>
    CESCParams AgentSweeps()
    {
        alg_test::InstallRoot();
        GetGlobalRepository()->SetString("UUTID", "UUT1", 3);
        CESCParams params;
        params.name = "ESC_Bench";
        params.technology = 10;
        params.rfMode = static_cast<uint8_t>(handler_test::Band3RfMode());
        params.paramBlock.band = 3;
        params.paramBlock.run.NV_Mode = static_cast<uint8_t>(CBandHelper::RFModeToNVMode(handler_test::Band3RfMode()));
        params.paramBlock.run.NV_Write_Action_Flag = 1;
        params.paramBlock.run.NV_Logging_En_Flag = 1;

        ESCSweepParamGroups lin = Band3();
        ESCLinSweepParams& l = lin.LinSweep;
        l.RefChannel = handler_test::kChannel;
        l.UpperBoundChannel = handler_test::kChannel;
        l.PaStateList = {2, 3};
        l.HdetAvgsList = {0, 0};
        l.LpmHdetAvgsList = {0, 0};
        l.MaxExpectedPowerList = {BenchDbm(2, 40), BenchDbm(3, 60)};
        l.PurposeList = {0, 0};
        l.TxLinCompPowerList = {0.0, 0.0};
        l.RgiList = {{20, 30, 40}, {40, 50, 60}};
        l.BiasList = {{800, 800, 800}, {800, 800, 800}};
        l.IcqList = {{60, 60, 60}, {60, 60, 60}};
        l.IqGainList = {{0, 0, 0}, {0, 0, 0}};
        l.EnvScaleList = {{0, 0, 0}, {0, 0, 0}};
        l.SegmentLengthList = {{handler_test::kLengthUs, handler_test::kLengthUs, handler_test::kLengthUs},
                               {handler_test::kLengthUs, handler_test::kLengthUs, handler_test::kLengthUs}};
        Add<CESCSweepAgentLinearizer>(params, 1, lin);
        ESCSweepInfo& linInfo = params.sweepInfos.back();
        linInfo.Logs.DeltaPwrLimitPerRgiStep = 1.0;
        linInfo.Logs.DeltaPwrLowerLimit = -100.0;
        linInfo.run.DeviceToChainMap = {{0, 0}};

        ESCSweepParamGroups fc = Band3();
        ESCTxFCompParams& tx = fc.TxFComp;
        tx.MeasTx = 1;
        tx.TxChannelList = {handler_test::kChannel};
        tx.PaStateList = {2, 3};
        tx.RgiList = {40, 50};
        tx.RgiThresholdList = {41, 51};
        tx.BiasList = {800, 800};
        tx.PaQuiescentCurrentList = {60, 60};
        tx.HdetAvgsList = {0, 0};
        tx.LpmHdetAvgsList = {0, 0};
        tx.PurposeList = {4, 4};
        tx.SegmentLengthList = {handler_test::kLengthUs, handler_test::kLengthUs};
        tx.MinFreqCompPwrList = {BenchDbm(2, 40) - 1.0, BenchDbm(3, 50) - 1.0};
        tx.MaxFreqCompPwrList = {BenchDbm(2, 40) + 1.0, BenchDbm(3, 50) + 1.0};
        ESCRxFCompParams& rx = fc.RxFComp;
        rx.MeasRx = 1;
        rx.RefChannel = handler_test::kChannel;
        rx.RxChannelList = {handler_test::kChannel};
        rx.RxActionsList = {0, 0};
        rx.RxPMList = {0, 0};
        rx.DLLevelList = {kDownlinkDbm, kDownlinkDbm};
        rx.ExpectedAgcList = {0, 0};
        Add<FreqCompAgent>(params, 4, fc);
        ESCSweepInfo& fcInfo = params.sweepInfos.back();
        fcInfo.Logs.RxOffsetLowerLimits[0] = {-512, -512};
        fcInfo.Logs.RxOffsetUpperLimits[0] = {511, 511};

        bench->SetRxModel(handler_test::Band3RfMode(), 0, rxModel);
        bench->ReportDownlink(DownlinkMHz(), kDownlinkDbm, true);
        phone->engine.SetRxResultSource(rfbench::RxAgcFromBench(*bench));
        return params;
    }

    template <class FreqCompAgent>
    void RunAndExpectBenchNV()
    {
        CESCParams params = AgentSweeps<FreqCompAgent>();
        ASSERT_FALSE(HasFailure());
        RegisterItems(params, true);
        station.switches = false;
        std::unique_ptr<IESCSweepHandler> port = ESCSweepHandlerOn(*handler);
        NvKeepingAlg alg(*port, station, ESCDefaultNvLibrary());
        CDataSetCollectionList list = alg_test::Input(params);
        test_support::StreamCapture streams;
        ASSERT_EQ(agent_test::Thrown([&] { alg.run(list); }), "no exception") << streams.Error();
        EXPECT_TRUE(alg.txLogged);
        const std::vector<std::string> titles = alg_test::Titles(list);
        EXPECT_NE(std::find(titles.begin(), titles.end(), "MEASUREMENTS: LNA Offset Freq Comp Device: 0"), titles.end())
            << ::testing::PrintToString(titles);
        ExpectBenchNV(alg, streams);
    }

    aptfc_test::FreqCompParserScope scope;
};

TEST_F(EscAlgClassicAgents, TxAndRxNVReproduceTheBench)
{
    RunAndExpectBenchNV<CESCSweepAgentAPTFreqComp>();
}

TEST_F(EscAlgClassicAgents, ListModeFrequencyCompensationGivesTheSameNV)
{
    RunAndExpectBenchNV<CESCSweepAgentAPTFreqCompListMode>();
}

} // namespace
