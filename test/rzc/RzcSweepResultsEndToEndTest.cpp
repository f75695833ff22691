// Self-calibration sweeps from the emulated phone to the result handlers'
// logs: the phone library configures and runs an RZC sweep on the emulated
// phone, whose DATA segments answer with Rx trigger (from the RF bench's Rx
// model), FD Rx RSB, XO and IP2 results; the fetched segments (and the sweep
// records that carry their results objects) go through RZCDataHandleMgr, and
// DispatchSweepResults logs them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../phonelib/diag/FamilyFixture.h"
#include "base/CDataSetCollection.h"
#include "base/IDataSet.h"
#include "base/ServiceHooks.h"
#include "phone_emulator/RzcResultSections.h"
#include "phone_emulator/SweepEngine.h"
#include "phonelib/ftm/CalSeqSegment.h"
#include "phonelib/ftm/DlixFtmApi.h"
#include "phonelib/ftm/ESCSweepRecord.h"
#include "phonelib/ftm/RfCalResults.h"
#include "phonelib/ftm/RzcSegmentPacker.h"
#include "phonelib/ftm/SequenceBuildBodies.h"
#include "repository/IGlobalRepository.h"
#include "rfbench/RfBench.h"
#include "rfbench/RxTriggerBench.h"
#include "rzc/RZCDataHandleMgr.h"
#include "sweep/SweepParams.h"

namespace rzc_end_to_end {

std::vector<std::string>* g_e2eErrors = nullptr;
void CaptureE2eError(const std::string& text)
{
    if (g_e2eErrors != nullptr)
        g_e2eErrors->push_back(text);
}

std::vector<std::string> CollectionNames(const CDataSetCollectionList& list)
{
    std::vector<std::string> names;
    for (const auto& c : list.Collections())
        names.push_back(c->GetName());
    return names;
}

RefPtr<IDataSet> First(const CDataSetCollectionList& list, const std::string& name, size_t index = 0)
{
    for (const auto& c : list.Collections())
        if (c->GetName() == name)
            return (*c)[static_cast<int>(index)];
    ADD_FAILURE() << "no collection " << name;
    return RefPtr<IDataSet>();
}

class RzcSweepEndToEnd : public family::PhoneFixture {
protected:
    void SetUp() override
    {
        family::PhoneFixture::SetUp();
        g_e2eErrors = &errors;
        core_services::InstallErrorLineWriter(&CaptureE2eError);
        GetGlobalRepository()->RemoveValuesUpToLifetime(2);
        rfbench::RxModel rx;
        rx.referenceDbm = -60.0;
        rx.agcAtReference = 0;
        rx.agcPerDb = 10.0;
        rx.agcMin = -512;
        rx.agcMax = 511;
        bench.SetRxModel(0, 0, rx);
        bench.SetDownlinkLoss({{1800.0, 1.0}, {2000.0, 1.0}});
    }
    void TearDown() override
    {
        g_e2eErrors = nullptr;
        family::PhoneFixture::TearDown();
    }

    // An Rx trigger build segment, then `data` DATA segments with their
    // response and results objects.
    static std::vector<CalSeqSegment> Sweep(size_t data)
    {
        std::vector<CalSeqSegment> segments(1 + data);
        CalSeqSegment& build = segments[0];
        CalSeqSegment_Init(&build);
        build.Set<uint16_t>(CalSeq::kInterval, 1000);
        build.Set<uint32_t>(CalSeq::kBuild, 256);
        build.Set<uint16_t>(CalSeq::kBuildType, 13);
        build.rxTrigger = std::make_unique<ftm_seq_cal_bld_rxtrigger_parameters>();
        *build.rxTrigger = {};
        build.rxTrigger->version = 1;
        build.rxTrigger->rfmDevice = 2;
        build.rxTrigger->signalPath = 41;
        build.rxTrigger->antennaPath = 1;
        build.rxTrigger->pllId = 0;
        build.rxTrigger->lnaGainState = 3;
        build.rxTrigger->pollIntervalUs = 200;
        build.bytes[CalSeq::kResultsFlag] = 1;
        GenerateRzcOpcode(&build);
        for (size_t i = 1; i <= data; ++i) {
            CalSeqSegment& s = segments[i];
            CalSeqSegment_Init(&s);
            s.Set<uint16_t>(CalSeq::kInterval, 5000);
            s.dataRequest = std::make_unique<ftm_seq_cal_data_opcode_req>();
            s.dataRequest->isDataRequest = 1;
            s.dataRequest->action4096 = 1;
            s.dataResponse = std::make_unique<ftm_seq_cal_data_opcode_res>();
            s.rfCalResults = std::make_shared<RfCalResults>();
            s.bytes[CalSeq::kResultsFlag] = 1;
            GenerateRzcOpcode(&s);
        }
        return segments;
    }
    // Configures, runs and fetches the sweep through the phone library.
    void Run(std::vector<CalSeqSegment>& segments)
    {
        const auto n = static_cast<uint32_t>(segments.size());
        ASSERT_EQ(DLIX_FTM_CFG_AND_EXEC_RZC_SWEEP_V2(handle, segments.data(), n, 0, 1, 1), 1) << LogText();
        ASSERT_EQ(DLIX_FTM_GET_RZC_SWEEP_RESULTS_V2(handle, segments.data(), n, nullptr, nullptr, 1, 1000, 10), 1) << LogText();
    }
    // Feeds the segments and, for the handlers that take their results from
    // sweep records (FD Rx RSB, IP2), sweep records carrying the results
    // objects of the DATA segments.
    static void Feed(RZCDataHandleMgr& mgr, const std::vector<CalSeqSegment>& segments, bool records)
    {
        for (const CalSeqSegment& s : segments)
            mgr.HandleSweepSegment(s, nullptr);
        for (const CalSeqSegment& s : segments) {
            if (!records)
                break;
            if (!s.rfCalResults)
                continue;
            auto record = std::make_unique<ESCSweepRecord>();
            ESC_ResetSweepRecord(record.get());
            record->rfCalResults = s.rfCalResults;
            mgr.HandleSweepRecord(*record);
        }
    }
    static emu::SegmentFilter Only(unsigned index)
    {
        return [index](const emu::SweepEngine::Segment&, unsigned i) { return i == index; };
    }

    emu::SweepEngine engine{model};
    rfbench::RfBench bench;
    std::vector<std::string> errors;
    const ESCLookupMap<RZCTxSweepParams> noMap;
};

} // namespace rzc_end_to_end

using rzc_end_to_end::First;
using rzc_end_to_end::CollectionNames;
using rzc_end_to_end::RzcSweepEndToEnd;

// The trigger level decides the AGC step the bench reports: -50 dBm (less 1
// dB of downlink loss) lifts the AGC from its floor -512 to 90, 60.2 dB;
// -90 dBm only to -310, 20.2 dB, short of the 25 dB the log asks for.
TEST_F(RzcSweepEndToEnd, ConnectedSweepLogsRxTriggerAndFdRxRsb)
{
    const struct {
        double dlDbm;
        long finalAgc;
        bool levelPasses;
    } cases[] = {{-50.0, 90, true}, {-90.0, -310, false}};
    for (const auto& c : cases) {
        errors.clear();
        engine.SetResultSections({
            emu::RxTriggerSection([&] { return std::vector<emu::RxTriggerEntry>{rfbench::RxTriggerFromBench(bench, 1842.5, c.dlDbm, 9)}; },
                                  Only(1)),
            emu::FdRsbSection(
                [] {
                    emu::FdRsbPath p;
                    p.technology = 10;
                    p.band = 3;
                    p.rfmDevice = 2;
                    p.signalPath = 41;
                    p.bandwidths = {{3, 0, {{-1500000, 11, -12, -300, -500}, {2500000, 21, 22, -200, -450}}}};
                    return std::vector<emu::FdRsbPath>{p};
                },
                Only(2)),
        });
        std::vector<CalSeqSegment> segments = Sweep(2);
        Run(segments);

        RZCDataHandleMgr mgr;
        mgr.AddDataHandler(4);   // FD Rx RSB at the head
        mgr.AddDataHandler(10);  // the Rx trigger handler is found along the chain
        Feed(mgr, segments, true);
        ESCSweepParams sweep;
        sweep.sweepType = 1000;
        sweep.rxOptions.Enable_Rx_Trigger_Cal = 1;
        sweep.rxOptions.Enable_PRx_RSB = 1;
        sweep.bands.resize(1);
        sweep.bands[0].band = 3;
        sweep.bands[0].rxTrigger.Trigger_DL_Level_dBm = c.dlDbm;
        sweep.bands[0].common.Channel_List = {1575};
        sweep.bands[0].rxRsb.Action_Mask = 3;
        sweep.bands[0].rxRsb.Pre_Cal_RSB_Max_Lim_dB = -25.0;
        sweep.bands[0].rxRsb.Post_Cal_RSB_Max_Lim_dB = -45.0;
        CDataSetCollectionList log;
        mgr.DispatchSweepResults(log, 10, sweep, noMap);

        EXPECT_EQ(CollectionNames(log), (std::vector<std::string>{" PARAMETERS: Rx Trigger Information", "FD RxRSB Calibration: Run Info",
                                                        "PARAMETERS: FD RxRSB Calibration ",
                                                        "MEASUREMENTS: FD RxRSB Calibration "}));
        RefPtr<IDataSet> trigger = First(log, " PARAMETERS: Rx Trigger Information");
        EXPECT_EQ(trigger->GetParameterText(ParamKey("SignalPath")), "41");
        EXPECT_EQ(trigger->GetParameterText(ParamKey("LNAState")), "3");
        long initial = 0, final = 0;
        trigger->GetResult(ParamKey("InitialAGCOffset"), initial);
        trigger->GetResult(ParamKey("FinalAGCOffset"), final);
        EXPECT_EQ(initial, -512);
        EXPECT_EQ(final, c.finalAgc);
        EXPECT_TRUE(trigger->EvaluateResult(ParamKey("TriggerStatus")));
        EXPECT_EQ(trigger->EvaluateResult(ParamKey("leveldifferencedB")), c.levelPasses) << c.dlDbm;

        RefPtr<IDataSet> path = First(log, "PARAMETERS: FD RxRSB Calibration ");
        EXPECT_EQ(path->GetParameterText(ParamKey("Signal Path")), "41");
        EXPECT_EQ(path->GetParameterText(ParamKey("Band")), "3");
        RefPtr<IDataSet> good = First(log, "MEASUREMENTS: FD RxRSB Calibration ", 0);
        RefPtr<IDataSet> bad = First(log, "MEASUREMENTS: FD RxRSB Calibration ", 1);
        EXPECT_TRUE(good->EvaluateResult(ParamKey("preCalRSB")));
        EXPECT_FALSE(bad->EvaluateResult(ParamKey("preCalRSB")));
        EXPECT_TRUE(bad->EvaluateResult(ParamKey("postCalRSB")));
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].rfind("PreCalRSB: -20.00dB cannot be greater than: -25.00dB", 0), 0u) << errors[0];
    }
}

TEST_F(RzcSweepEndToEnd, XoSweepLogsTheRecordWithItsStatusAndLimits)
{
    engine.SetResultSections({emu::XoSection(
        [] {
            emu::XoResult x;
            x.technology = 1;
            x.band = 8;
            x.rfmDevice = 5;
            x.signalPath = 0x1234;
            x.channel = 10700;
            x.state = 0x0001;
            x.postDcTrim = 30;
            x.tempStart = 87757;  // just above 85.7 degC
            x.tempEnd = 40 * 1024;
            x.status = 26;
            return x;
        },
        Only(1))});
    std::vector<CalSeqSegment> segments = Sweep(1);
    Run(segments);

    RZCDataHandleMgr mgr;
    mgr.AddDataHandler(11);
    Feed(mgr, segments, false);
    ESCSweepParams sweep;
    sweep.sweepType = 1004;
    sweep.rxOptions.Enable_XO_Cal = 1;
    sweep.bands.resize(1);
    sweep.bands[0].xoCal.fixedValueA = 85.7;
    sweep.bands[0].xoCal.fixedValueB = 60.0;
    sweep.bands[0].xoCal.fixedValueC = 1;
    CDataSetCollectionList log;
    mgr.DispatchSweepResults(log, 1, sweep, noMap);

    EXPECT_EQ(CollectionNames(log), (std::vector<std::string>{"XO Calibration: Run Info", "PARAMETERS: XO Calibration ",
                                                              "MEASUREMENTS: XO Calibration "}));
    RefPtr<IDataSet> path = First(log, "PARAMETERS: XO Calibration ");
    EXPECT_EQ(path->GetParameterText(ParamKey("Signal Path")), "4660");
    EXPECT_EQ(path->GetParameterText(ParamKey("Channel")), "10700");
    RefPtr<IDataSet> m = First(log, "MEASUREMENTS: XO Calibration ");
    std::string status;
    m->GetResult(ParamKey("XOCal_Status"), status);
    EXPECT_EQ(status, "TCOXMGR_CAL_FAIL_PPS_CLIENT_ENABLE_PULSE_IN");
    EXPECT_FALSE(m->EvaluateResult(ParamKey("XOTempInit")));
    EXPECT_TRUE(m->EvaluateResult(ParamKey("XOTempFinal")));
    EXPECT_TRUE(m->EvaluateResult(ParamKey("State")));
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors[0].rfind("Initial Temperature Limit Failed. Limit: 85.7 degC. Actual Initial Temperature : 85.7002degC.", 0),
              0u)
        << errors[0];
}

TEST_F(RzcSweepEndToEnd, UnconnectedSweepLogsIp2Bands)
{
    engine.SetResultSections({emu::Ip2Section(
        [] {
            emu::Ip2Band b;
            b.band = 3;
            b.nvId = 25000;
            b.nvWriteTimeUs = 1234;
            emu::Ip2Path p;
            p.rfmDevice = 5;
            p.signalPath = 1;
            p.bandwidths = {{3, 0, 100, 200, 45}, {5, 7, 101, 201, 35}};
            b.paths = {p};
            return b;
        },
        Only(1))});
    std::vector<CalSeqSegment> segments = Sweep(1);
    Run(segments);

    RZCDataHandleMgr mgr;
    mgr.AddDataHandler(9);
    Feed(mgr, segments, true);
    ESCLookupMap<RZCTxSweepParams> map;
    map.band = 3;
    ESCLookupKey key;
    key.field.fill(0xFFFF);
    key.field[0] = 0;
    key.field[1] = 0;
    RZCTxSweepParams p;
    p.txOptions.Enable_PRx_IP2Cal = 1;
    p.common.Meas_Seg_Duration_us = 500;
    p.common.Channel_List = {18300};
    p.ip2.OIP2_Delta_Min_Limit_dB10 = 40;
    map.Set(key, p);
    map.FindMatching(key);
    ESCSweepParams sweep;
    sweep.sweepType = 1001;
    CDataSetCollectionList log;
    mgr.DispatchSweepResults(log, 10, sweep, map);

    EXPECT_EQ(CollectionNames(log), (std::vector<std::string>{"Tx Linearizer: Run Info", "IP2 Calibration: Run Info",
                                                    "IP2 Calibration: Band Info", "IP2 Calibration: Path Info ",
                                                    "IP2 Calibration: Path Summary"}));
    RefPtr<IDataSet> band = First(log, "IP2 Calibration: Band Info");
    EXPECT_TRUE(band->EvaluateResult(ParamKey("Band Cal Status")));
    EXPECT_EQ(band->GetResultText(ParamKey("NV ID")), "25000");
    RefPtr<IDataSet> ok = First(log, "IP2 Calibration: Path Summary", 0);
    RefPtr<IDataSet> low = First(log, "IP2 Calibration: Path Summary", 1);
    EXPECT_TRUE(ok->EvaluateResult(ParamKey("OIP2 Delta dB10")));
    EXPECT_TRUE(ok->EvaluateResult(ParamKey("ErrorCode")));
    EXPECT_FALSE(low->EvaluateResult(ParamKey("OIP2 Delta dB10")));  // 3.5 dB against 4.0
    EXPECT_FALSE(low->EvaluateResult(ParamKey("ErrorCode")));
}
