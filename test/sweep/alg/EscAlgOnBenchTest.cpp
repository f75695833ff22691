// A two-sweep ESC run through the light measurement handler against the
// emulated phone and the emulated ZSCPI tester on one RF bench: an APT
// linearizer and an APT frequency-compensation sweep. The run's tables come
// from the real sweep loggers, and the records the Tx NV step hands to the
// phone library hold the bench's powers.
#include <gtest/gtest.h>

#include "../handler/HandlerBench.h"
#include "AlgTestSupport.h"
#include "repository/IGlobalRepository.h"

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

class EscAlgOnBench : public HandlerOnBench {};

TEST_F(EscAlgOnBench, LinearizerAndFrequencyCompensationRun)
{
    alg_test::InstallRoot();
    GetGlobalRepository()->SetString("UUTID", "UUT1", 3);
    const auto bench = [&](int pa, int rgi) { return BenchDbm(pa, rgi); };
    CESCParams params;
    params.name = "ESC_Bench";
    params.technology = 10;
    params.rfMode = static_cast<uint8_t>(handler_test::Band3RfMode());
    params.paramBlock.band = 3;
    params.paramBlock.run.NV_Mode = static_cast<uint8_t>(CBandHelper::RFModeToNVMode(handler_test::Band3RfMode()));
    params.paramBlock.run.NV_Write_Action_Flag = 1;

    // Sweep 0: APT linearizer. The emulated list tester is levelled for
    // rising powers (a gap segment keeps the last level), so the RGIs rise.
    struct PaRgi {
        uint8_t pa, rgi;
    };
    const std::vector<PaRgi> points = {{2, 20}, {2, 30}, {2, 40}, {3, 40}, {3, 50}, {3, 60}};
    std::vector<Step> lin;
    for (const PaRgi& p : points)
        lin.push_back(TxStep(p.pa, p.rgi, true, handler_test::kChannel, handler_test::kLengthUs, bench(p.pa, p.rgi)));
    ESCSweepInfo linInfo = handler_test::TxInfo();
    linInfo.groups.Common.RfMode = handler_test::Band3RfMode();
    linInfo.groups.Common.Technology = 10;
    linInfo.groups.Common.Band = 3;
    linInfo.groups.LinSweep.RefChannel = handler_test::kChannel;
    linInfo.groups.LinSweep.PaStateList = {2, 3};
    linInfo.groups.LinSweep.SegmentLengthList = {{handler_test::kLengthUs}, {handler_test::kLengthUs}};
    linInfo.groups.LinSweep.MaxExpectedPowerList = {bench(2, 40), bench(3, 60)};
    linInfo.Logs.DeltaPwrLimitPerRgiStep = 1.0;
    linInfo.Logs.DeltaPwrLowerLimit = -100.0;  // rising powers give negative steps
    linInfo.run.DeviceToChainMap = {{0, 0}};
    handler_test::Append(params, 1, lin, linInfo);

    // Sweep 1: APT frequency compensation on the same channel.
    std::vector<Step> fcomp;
    for (const PaRgi& p : std::vector<PaRgi>{{2, 40}, {3, 50}}) {
        fcomp.push_back(TxStep(p.pa, p.rgi, true, handler_test::kChannel, handler_test::kLengthUs, bench(p.pa, p.rgi)));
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

} // namespace
