// Self-calibration sweeps from the emulated phone to the result handlers'
// logs: the phone library configures and runs an RZC sweep on the emulated
// phone, whose DATA segments answer with Rx trigger (from the RF bench's Rx
// model), FD Rx RSB, XO and IP2 results; the fetched segments (and the sweep
// records that carry their results objects) go through RZCDataHandleMgr, and
// DispatchSweepResults logs them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "../phonelib/diag/FamilyFixture.h"
#include "../phonelib/ftm/SweepRecords.h"
#include "base/CDataSetCollection.h"
#include "base/CGenericData.h"
#include "base/CApplicationException.h"
#include "base/IDataSet.h"
#include "base/ServiceHooks.h"
#include "keys/RfPathRecordKeys.h"
#include "keys/rfpath/HierarchicalRFConfigRepository.h"
#include "phone_emulator/RzcResultSections.h"
#include "phone_emulator/SweepEngine.h"
#include "phonelib/ftm/CalSeqSegment.h"
#include "phonelib/ftm/DlixFtmApi.h"
#include "phonelib/ftm/ESCSweepRecord.h"
#include "phonelib/ftm/RfCalResults.h"
#include "phonelib/ftm/RzcSegmentPacker.h"
#include "phonelib/ftm/SequenceBuildBodies.h"
#include "platform/PathMap.h"
#include "repository/IGlobalRepository.h"
#include "rfbench/RfBench.h"
#include "rfbench/RxGainBench.h"
#include "rfbench/TxLinearizerBench.h"
#include "rfbench/RxTriggerBench.h"
#include "rzc/RZCDataHandleMgr.h"
#include "rzc/CRZCSegmentDiscoveryDatahandler.h"
#include "rzc/FBRxRGISweepResultsRepository.h"
#include "rzc/RZCRxGainDataHandler.h"
#include "sweep/FbrxBuildBlock.h"
#include "sweep/SegmentLengthDiscovery.h"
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

std::unique_ptr<ESCSweepRecord> BlankRecord()
{
    auto r = std::make_unique<ESCSweepRecord>();
    ESC_ResetSweepRecord(r.get());
    r->Set<uint16_t>(58058, 0);
    r->Set<uint16_t>(20439, 0);
    return r;
}

// The request side of a sweep, as the agent's records carry it: the radio
// setup (technology, band) and the V2 Rx gain build with per-path limits
// {max, min} for each set bit of the LNA-state mask.
void FeedRadioSetup(RZCDataHandleMgr& mgr, uint16_t technology, uint16_t band)
{
    auto r = BlankRecord();
    r->Set<uint16_t>(20439, 1);
    r->Set<uint16_t>(20445 + 2, technology);
    r->Set<uint16_t>(20445 + 6, band);
    mgr.HandleSweepRecord(*r);
}
struct RxGainLimitPath {
    uint32_t signalPath;
    uint16_t device;
    uint16_t antenna;
    std::vector<std::pair<int16_t, int16_t>> limits;
};
void FeedRxGainBuild(RZCDataHandleMgr& mgr, uint16_t mask, const std::vector<RxGainLimitPath>& paths, int32_t dlPower)
{
    auto r = BlankRecord();
    r->Set<uint16_t>(20439, 2);
    r->bytes[33010] = 1;
    r->Set<uint16_t>(33016, mask);
    r->Set<uint16_t>(33018, static_cast<uint16_t>(paths.size()));
    for (size_t c = 0; c < paths.size(); ++c) {
        const size_t at = 33020 + 42 * c;
        r->Set<uint32_t>(at, paths[c].signalPath);
        r->Set<uint16_t>(at + 4, paths[c].device);
        r->Set<uint16_t>(at + 6, paths[c].antenna);
        for (size_t i = 0; i < paths[c].limits.size(); ++i) {
            r->Set<int16_t>(at + 10 + 4 * i, paths[c].limits[i].first);
            r->Set<int16_t>(at + 12 + 4 * i, paths[c].limits[i].second);
        }
    }
    r->Set<int32_t>(33252, dlPower);
    mgr.HandleSweepRecord(*r);
}

template <class T>
void PutPathItem(BandPathRecord& r, const ParamKey& key, T value)
{
    r.items[key] = CParameter(new CGenericData<T>(value));
}
void AddRxPath(int32_t technology, uint16_t band, uint32_t signalPath, uint16_t device, uint16_t antenna, uint32_t pathType)
{
    using namespace RfPathRecordKeys;
    BandPathRecord r;
    PutPathItem(r, kSignalPath, signalPath);
    PutPathItem(r, kRFMDevice, device);
    PutPathItem(r, kAntennaPath, antenna);
    PutPathItem(r, kPLLId, uint16_t(0xFFFF));
    PutPathItem(r, kPathType, pathType);
    PutPathItem(r, kAntennaNumber, uint32_t(0));
    PutPathItem(r, kTxRxCalibrationAction, uint32_t(1));
    GetHierarchicalRFConfigRepository()->GetBandPathInfo(technology, band, 0)->AddPath(r, 0);
}

std::vector<uint16_t> NvIdList()
{
    std::vector<uint16_t> ids;
    if (GetGlobalRepository()->HasKey("rzcNvIDList"))
        GetGlobalRepository()->GetItem("rzcNvIDList", ids);
    return ids;
}

// The linearizer settings of a Tx path: PA states 0 and 1, their expected
// start powers and the power limits of the linearizer checks.
RZCTxSweepParams LinearizerSettings()
{
    RZCTxSweepParams p;
    p.txOptions.Enable_Full_Bias_Linearizers = 1;
    p.txOptions.Enable_APT_Linearizers = 1;
    p.common.Channel_List = {9612, 9750};
    p.txLin.PA_State_List = "0,1";
    p.txLin.Exp_Start_Power_List = "20,10";
    p.txLin.Min_Delta_Power_List = "2,2";
    p.txLin.Max_Lin_Power_List = "27,17";
    p.txLin.Min_Lin_power_List = "0,-10";
    p.txLin.Enable_Max_Limit_Check = 1;
    p.txLin.Enable_Min_Limit_Check = 1;
    return p;
}

RefPtr<CDataSetCollection> NamedCollection(const CDataSetCollectionList& list, const std::string& name)
{
    for (const auto& c : list.Collections())
        if (c->GetName() == name)
            return c;
    return RefPtr<CDataSetCollection>();
}

// The build payload of one step of an FBRx RGI sweep: one Tx override.
ftm_seq_cal_bld_fbrxgain_parameters FbrxStep(uint16_t gainState, uint16_t paState, uint16_t rgi, uint16_t bias, uint16_t icq,
                                             int16_t expectedDbm)
{
    RZCFBRxGainParams p;
    p.Gain_State_List = {gainState};
    p.PA_State_List = {paState};
    p.RGI_List = {rgi};
    p.Bias_List = {bias};
    p.Icq_List = {icq};
    p.Tx_Power_dBm_List = {expectedDbm};
    ftm_seq_cal_bld_fbrxgain_parameters b{};
    FillFbrxBuildBlock(b.bytes, 0, 1, p, {0}, 1);
    return b;
}

// A radio set-up segment of a discovery sweep: the version-1 set-up build
// (type, technology 10, band 3) and its execute under one segment id.
CalSeqSegment SetupSegment(uint32_t id, uint8_t type, bool tearDown)
{
    CalSeqSegment seg;
    CalSeqSegment_Init(&seg);
    seg.Set<uint16_t>(CalSeq::kInterval, 3000);
    seg.Set<uint16_t>(CalSeq::kBuildType, 1);
    seg.Set<uint32_t>(CalSeq::kBuildActivityId, id);
    seg.Set<uint16_t>(CalSeq::kExecType, 1);
    seg.Set<uint32_t>(CalSeq::kExecActivityId, id);
    seg.radioSetup = std::make_unique<ftm_cal_seq_bld_radio_setup_params>();
    uint8_t* p = seg.radioSetup->bytes.data();
    p[0] = 1;
    p[1] = type;
    const uint16_t technology = 10, band = 3, device = 3, signalPath = 0x20;
    const uint32_t frequencyKhz = 1842500;
    std::memcpy(p + 2, &technology, 2);
    p[4] = tearDown ? 1 : 0;
    std::memcpy(p + 6, &band, 2);
    p[9] = 3;
    std::memcpy(p + 12, &frequencyKhz, 4);
    std::memcpy(p + 77, &device, 2);
    std::memcpy(p + 79, &signalPath, 2);
    seg.bytes[CalSeq::kResultsFlag] = 1;
    GenerateRzcOpcode(&seg);
    return seg;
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

// An unconnected Tx linearizer sweep measured on the bench: PA 0 saturates at
// the bench's 15 dBm, below the 17 dBm its maximum-power check asks for; PA 1
// reaches 10 dBm within [7, 17]. The phone reports NV item 24567, the
// thermistor and one frequency-compensation row. Both unconnected sweep
// types with one bandwidth table log the same.
TEST_F(RzcSweepEndToEnd, UnconnectedTxLinearizerSweepFromTheBench)
{
    rfbench::TxModel model;
    model.dbmAtGainZero = -20.0;
    model.dbPerGainIndex = 0.5;
    model.paStateOffsetDb = {{0, 0.0}, {1, -10.0}};
    model.maxDbm = 15.0;
    bench.SetTxModel(1, 1, model);
    engine.SetResultSections({emu::TxLinearizerSection(
        [&] {
            emu::TxPathResult path;
            path.signalPath = 1;
            path.thermistor = 2345;
            path.tables = {{9612, 0, 3, rfbench::TxLinRowsFromBench(bench, 1, 1, 9612, 0, {80, 70, 60}, 3000, 20)},
                           {9612, 1, 3, rfbench::TxLinRowsFromBench(bench, 1, 1, 9612, 1, {80, 70}, 3000, 20)},
                           {9750, 0, 1, rfbench::TxLinRowsFromBench(bench, 1, 1, 9750, 0, {60, 50}, 3000, 20)}};
            path.fcomp[1] = {{7, {5, -12}}};
            emu::TxLinearizerResult tx;
            tx.paths = {path};
            tx.nvRequested = true;
            tx.nvId = 24567;
            return tx;
        },
        Only(1))});

    // The multi-bandwidth type reports no NV ID.
    const struct {
        uint16_t sweepType;
        bool nvReport;
    } cases[] = {{1001, true}, {2001, false}};
    for (const auto& c : cases) {
        const uint16_t sweepType = c.sweepType;
        errors.clear();
        GetGlobalRepository()->RemoveValue("rzcNvIDList");
        std::vector<CalSeqSegment> segments = Sweep(1);
        segments[1].rfCalResults->txItems[0].offsetCount = 2;  // the path's channel count
        Run(segments);
        ASSERT_EQ(segments[1].rfCalResults->txResultRecord.size(), 18110093u + 9 * 3170u);

        RZCDataHandleMgr mgr;
        mgr.AddDataHandler(2);
        Feed(mgr, segments, true);
        ESCLookupMap<RZCTxSweepParams> map;
        map.Set(ESCLookupKey::ForPath(1, 0, 0), rzc_end_to_end::LinearizerSettings());
        ESCSweepParams sweep;
        sweep.sweepType = sweepType;
        CDataSetCollectionList log;
        mgr.DispatchSweepResults(log, 1, sweep, map);

        std::vector<std::string> names = CollectionNames(log);
        ASSERT_GT(names.size(), 2u);
        EXPECT_EQ(names[1] == "Tx NV ID", c.nvReport) << sweepType;
        if (names[1] == "Tx NV ID")
            names.erase(names.begin() + 1);
        EXPECT_EQ(names,
                  (std::vector<std::string>{"Tx Linearizer: Run Info", "Measurements: Tx Linearizer Thermistor ADC Read",
                                            "Path Info", "APT SubBand Info", "Path Info",
                                            "MEASUREMENTS: FULL Bias Tx Linearizer Sweep for Channel 9612",
                                            "MEASUREMENTS: FULL Bias Tx Linearizer Sweep Min for Channel 9612",
                                            "MEASUREMENTS: FULL Bias Tx Linearizer Sweep Max for Channel 9612",
                                            "MEASUREMENTS: APT Tx Linearizer Sweep for Channel 9750",
                                            "MEASUREMENTS: APT Tx Linearizer Sweep Min for Channel 9750",
                                            "MEASUREMENTS: APT Tx Linearizer Sweep Max for Channel 9750",
                                            "MEASUREMENTS: Tx Frequency Compensation"}))
            << sweepType;
        if (c.nvReport) {
            EXPECT_EQ(First(log, "Tx NV ID")->GetResultText(ParamKey("NV Item ID")), "24567");
            EXPECT_EQ(rzc_end_to_end::NvIdList(), std::vector<uint16_t>{24567});
        } else {
            EXPECT_TRUE(rzc_end_to_end::NvIdList().empty());
        }
        EXPECT_EQ(First(log, "Measurements: Tx Linearizer Thermistor ADC Read")->GetResultText(ParamKey("Therm Read")), "2345");

        // Descending PA states; the bench's powers.
        RefPtr<CDataSetCollection> fb = rzc_end_to_end::NamedCollection(log, "MEASUREMENTS: FULL Bias Tx Linearizer Sweep for Channel 9612");
        ASSERT_TRUE(fb);
        ASSERT_EQ(fb->Size(), 5);
        const struct {
            int index;
            const char* pa;
            const char* power;
        } steps[] = {{0, "1", "10"}, {1, "1", "5"}, {2, "0", "15"}, {3, "0", "15"}, {4, "0", "10"}};
        for (const auto& st : steps) {
            EXPECT_EQ((*fb)[st.index]->GetParameterText(ParamKey("PA State")), st.pa) << st.index;
            EXPECT_EQ((*fb)[st.index]->GetResultText(ParamKey("Power (Full Bias)")), st.power) << st.index;
        }
        RefPtr<CDataSetCollection> maxima = rzc_end_to_end::NamedCollection(log, "MEASUREMENTS: FULL Bias Tx Linearizer Sweep Max for Channel 9612");
        ASSERT_TRUE(maxima);
        EXPECT_TRUE((*maxima)[0]->EvaluateResult(ParamKey("Tx Lin Swp Max Power")));
        EXPECT_FALSE((*maxima)[1]->EvaluateResult(ParamKey("Tx Lin Swp Max Power")));
        bool limitLine = false;
        for (const std::string& e : errors)
            limitLine = limitLine || e.find("Tx Linearizer Sweep. Max Power Limit Failure:\nMin Limit for Max Power: 17dBm. "
                                            "Measured Power: 15dBm.") != std::string::npos;
        EXPECT_TRUE(limitLine);
        std::vector<CApplicationException> exceptions;
        First(log, "Tx Linearizer: Run Info")->GetExceptions(exceptions);
        ASSERT_FALSE(exceptions.empty());
        EXPECT_EQ(exceptions[0].GetMessageText(), "Tx Linearizer Sweep. Max Power Limit Failure.");

        RefPtr<CDataSetCollection> fcomp = rzc_end_to_end::NamedCollection(log, "MEASUREMENTS: Tx Frequency Compensation");
        ASSERT_TRUE(fcomp);
        ASSERT_EQ(fcomp->Size(), 2);
        EXPECT_EQ((*fcomp)[0]->GetResultText(ParamKey("FComp Offset")), "0.5");
        EXPECT_EQ((*fcomp)[1]->GetParameterText(ParamKey("Channel")), "9750");
        EXPECT_EQ((*fcomp)[1]->GetResultText(ParamKey("FComp Offset")), "-1.2");
    }
}

// An FBRx RGI sweep: one Tx measurement record per RGI step, whose FB power
// (0.1 dBm) the emulated phone reads from the bench's Tx model. The steps'
// measured powers go into the FBRx RGI sweep results repository (the FBRx
// RGI handler's part, which this build does not have yet, is done here), and
// the repository picks the RGI whose bench power is nearest each target.
TEST_F(RzcSweepEndToEnd, FbrxRgiSweepFindsTheRgiWhoseBenchPowerIsNearest)
{
    rfbench::TxModel model;
    model.dbmAtGainZero = -25.0;
    model.dbPerGainIndex = 0.8;
    model.paStateOffsetDb = {{1, -6.0}};
    bench.SetTxModel(30, 0, model);
    const uint32_t channel = 19950;
    const uint16_t pa = 1;
    std::vector<uint16_t> rgis;
    for (uint16_t rgi = 20; rgi <= 60; rgi += 3)
        rgis.push_back(rgi);
    std::vector<ESCSweepRecord> records = {sweeptest::Radio(3, channel)};
    for (size_t k = 0; k < rgis.size(); ++k)
        records.push_back(sweeptest::TxMeas(0, 0x10));
    engine.SetFbPowerSource([&](const emu::SweepEngine::Segment&, unsigned index) {
        const double dbm = rfbench::TxPowerFromBench(bench, 30, 0, channel, pa, rgis[index - 1]);
        return static_cast<uint16_t>(static_cast<int16_t>(std::lround(dbm * 10.0)));
    });
    const auto n = static_cast<uint32_t>(records.size());
    ASSERT_EQ(DLIX_FTM_CFG_AND_EXEC_ESC_SWEEP(handle, records.data(), n, 0, 0), 1) << LogText();
    uint64_t code = 0;
    uint16_t errorSegment = 0;
    ASSERT_EQ(DLIX_FTM_GET_ESC_SWEEP_RESULTS(handle, records.data(), n, &code, &errorSegment), 1) << LogText();
    engine.SetFbPowerSource(nullptr);

    FBRxRGISweepResultsRepository repository;
    const FBRxRGISweepPathKey path{2, 0x21, 0, 0};
    for (size_t k = 0; k < rgis.size(); ++k) {
        const double measured = static_cast<int16_t>(records[k + 1].U16(EscRec::kFbPowerRead)) / 10.0;
        repository.AddResult(10, 3, 0, path, rzc_end_to_end::FbrxStep(1, pa, rgis[k], 500, 20, 0), channel, measured);
    }
    for (const double target : {-10.0, 0.0, 3.3, 12.0, 40.0}) {
        uint16_t nearest = 0;
        double distance = 1e9;
        for (uint16_t rgi : rgis) {
            const double d = std::abs(rfbench::TxPowerFromBench(bench, 30, 0, channel, pa, rgi) - target);
            if (d < distance) {
                distance = d;
                nearest = rgi;
            }
        }
        FBRxRGISelection found;
        ASSERT_TRUE(repository.FindRGIForTargetPower(10, {3, 0}, path, 1, pa, target, found)) << target;
        EXPECT_EQ(found.rgi, nearest) << target;
        EXPECT_EQ(found.channel, channel);
        EXPECT_NEAR(found.txPower, rfbench::TxPowerFromBench(bench, 30, 0, channel, pa, nearest), 1e-9);
    }
    // The selection log picks the RGI nearest the step's expected power (0 dBm).
    CDataSetCollectionList log;
    repository.LogResultsAndSelectRGI(log, 10, 3, 0, path);
    FBRxRGISelection selected;
    ASSERT_TRUE(repository.GetRGISelectionResult(10, {3, 0}, path, 1, pa, selected));
    FBRxRGISelection atZero;
    ASSERT_TRUE(repository.FindRGIForTargetPower(10, {3, 0}, path, 1, pa, 0.0, atZero));
    EXPECT_EQ(selected.rgi, atZero.rgi);
    EXPECT_NE(rzc_end_to_end::NamedCollection(log, "SELECTION RESULTS: FBRx RGI Sweep"), nullptr);
}

// A segment-length discovery sweep: the emulated phone reports each
// segment's build and execute times in its segment results 18 and 19; the
// discovery handler logs them and publishes the lengths per set-up type and
// the tear-down length.
TEST_F(RzcSweepEndToEnd, DiscoverySweepPublishesTheSegmentLengthsThePhoneReports)
{
    RZCDataHandleMgr::RegisterHandlerKind(12, []() -> std::shared_ptr<RZCDatahandler> {
        return std::make_shared<CRZCSegmentDiscoveryDatahandler>();
    });
    GetGlobalRepository()->RemoveValue(kRadioSetupSegmentLengthEntry);
    GetGlobalRepository()->RemoveValue(kTearDownSegmentLengthEntry);
    // Build 1000 + 100 x index us, execute 2000 + 10 x index us.
    engine.SetElapsedSource([](const emu::SweepEngine::Segment&, unsigned index, bool execute) -> uint64_t {
        return execute ? 2000 + 10 * index : 1000 + 100 * index;
    });
    std::vector<CalSeqSegment> segments;
    segments.push_back(rzc_end_to_end::SetupSegment(7, 1, false));
    segments.push_back(rzc_end_to_end::SetupSegment(8, 3, false));
    segments.push_back(rzc_end_to_end::SetupSegment(9, 0, true));
    Run(segments);
    engine.SetElapsedSource(nullptr);
    EXPECT_EQ(segments[1].Get<uint64_t>(CalSeq::kBuildResult), 1100u);
    EXPECT_EQ(segments[1].Get<uint64_t>(CalSeq::kExecResult), 2010u);

    RZCDataHandleMgr mgr;
    mgr.AddDataHandler(12);
    Feed(mgr, segments, false);
    ESCSweepParams sweep;
    sweep.sweepType = 1005;
    CDataSetCollectionList log;
    mgr.DispatchSweepResults(log, 10, sweep, noMap);

    RefPtr<CDataSetCollection> c = log.FindByName(" RESULTS: Build Segment Length Discovery");
    ASSERT_TRUE(c);
    ASSERT_EQ(c->Size(), 3);
    EXPECT_EQ((*c)[1]->GetResultText(ParamKey("Elapsed Build Time")), "1100");
    EXPECT_EQ((*c)[1]->GetResultText(ParamKey("Elapsed Execute Time")), "2010");
    RadioSetupSegmentLengthMap setups;
    ASSERT_TRUE(GetGlobalRepository()->HasKey(kRadioSetupSegmentLengthEntry));
    GetGlobalRepository()->GetItem(kRadioSetupSegmentLengthEntry, setups);
    ASSERT_EQ(setups.count(10), 1u);
    EXPECT_EQ(setups[10][1].buildLength, 1000u);
    EXPECT_EQ(setups[10][1].executeLength, 2000u);
    EXPECT_EQ(setups[10][3].buildLength, 1100u);
    EXPECT_EQ(setups[10][3].executeLength, 2010u);
    TearDownSegmentLengthMap tearDowns;
    ASSERT_TRUE(GetGlobalRepository()->HasKey(kTearDownSegmentLengthEntry));
    GetGlobalRepository()->GetItem(kTearDownSegmentLengthEntry, tearDowns);
    EXPECT_EQ(tearDowns[10], 1200u);
}

// XPT results of the same sweep: an ET slot whose stage-1 powers, DPD data
// and ET delay come from the phone; the DPD entry's bytes end up in the
// stage-1 DPD file under the mapped temporary folder.
TEST_F(RzcSweepEndToEnd, UnconnectedXptSweepWritesTheStage1DpdFile)
{
    const std::filesystem::path drive = std::filesystem::temp_directory_path() / ("e2e_dpd_drive_" + std::to_string(getpid()));
    const std::filesystem::path temp = drive / "Zentrova" / "KIVRA" / "Temp";
    std::filesystem::create_directories(temp);
    platform::SetDriveFolder('C', drive);
    const emu::Bytes dpd = {1, 2, 3, 250, 0, 77};
    engine.SetResultSections({
        emu::TxLinearizerSection(
            [] {
                emu::TxPathResult path;
                path.signalPath = 4;
                path.tables = {{9612, 0, 3, {{60, 200, 3300, 10}, {50, 150, 3300, 10}}}, {9612, 0, 1, {{40, 180, 2000, 10}}}};
                emu::TxLinearizerResult tx;
                tx.paths = {path};
                return tx;
            },
            Only(1)),
        emu::XptSection(
            [&] {
                emu::XptSlotResult slot;
                slot.stg1Powers10 = {231, 205};
                slot.stage1Dpd = {{3, dpd}};
                slot.etDelay = -125;
                return std::vector<emu::XptSlotResult>{slot};
            },
            Only(1)),
    });
    std::vector<CalSeqSegment> segments = Sweep(1);
    std::vector<uint8_t> buffer(64);  // the agent's room for the DPD data
    segments[1].rfCalResults->xptDebug[0][1].buffers[0].buffer = buffer.data();
    segments[1].rfCalResults->xptDebug[0][1].buffers[0].capacity = static_cast<uint16_t>(buffer.size());
    Run(segments);
    ASSERT_EQ(segments[1].rfCalResults->txDpdData.size(), 1u);

    RZCDataHandleMgr mgr;
    mgr.AddDataHandler(2);
    Feed(mgr, segments, true);
    RZCTxSweepParams settings;
    settings.txOptions.Enable_APT_FComp = 1;  // a linearizer flag runs the Tx logs
    settings.txOptions.Enable_Tx_XPT = 1;
    settings.common.Channel_List = {9612};
    settings.common.Tx_Rx_BW_Type = {{3}};
    settings.xptCal.XPT_Mode_List = {2};
    XptStateParams row;
    row.PA_State = 0;
    row.RgiList = {30, 31};
    row.BiasList = {3000, 3100};
    row.Exp_Pwrs = {23.0, 20.5};
    settings.xptCal.ET_Params = {row};
    ESCLookupMap<RZCTxSweepParams> map;
    map.Set(ESCLookupKey::ForPath(4, 0, 0), settings);
    ESCSweepParams sweep;
    sweep.sweepType = 1001;
    CDataSetCollectionList log;
    mgr.DispatchSweepResults(log, 1, sweep, map);
    platform::SetDriveFolder('C', {});

    std::ifstream file(temp / "CalxptProc_ET_VOLTERRA_BW10_0.bin", std::ios::binary);
    ASSERT_TRUE(file.good());
    const std::vector<char> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    EXPECT_EQ(bytes, (std::vector<char>{1, 2, 3, char(250), 0, 77}));
    file.close();
    std::filesystem::remove_all(drive);

    EXPECT_EQ(CollectionNames(log).front(), "Tx Linearizer: Run Info");
    RefPtr<CDataSetCollection> stg1 = rzc_end_to_end::NamedCollection(log, "MEASUREMENTS: STG1PWR for ET, BW 10MHz, PA 0");
    ASSERT_TRUE(stg1);
    ASSERT_EQ(stg1->Size(), 2);
    EXPECT_EQ((*stg1)[0]->GetResultText(ParamKey("Power")), "23.1");
    EXPECT_EQ((*stg1)[1]->GetResultText(ParamKey("Power")), "20.5");
    RefPtr<CDataSetCollection> et = rzc_end_to_end::NamedCollection(log, "MEASUREMENTS: ET Delay for BW 10MHz PA 0");
    ASSERT_TRUE(et);
    EXPECT_EQ((*et)[0]->GetResultText(ParamKey("ET Delay")), "-125");
    // No NV write requested: the NV ID is taken as 1, nothing is listed.
    EXPECT_FALSE(rzc_end_to_end::NamedCollection(log, "Tx NV ID"));
}

// Rx gain from the bench: two Rx paths of band 25 measured at the scripted
// downlink levels (-60 dBm for LNA state 0, -40 dBm for LNA state 2, 1 dB of
// downlink loss). The first path's model reads -10 and 190, inside its
// limits; the second path's reads 30 more, 220 at LNA state 2 against a
// maximum of 200. The phone reports the Rx NV item it wrote.
TEST_F(RzcSweepEndToEnd, ConnectedSweepLogsRxGainFromTheBenchAndTheRxNv)
{
    RZCRxGainDataHandler::State() = RZCRxGainDataHandler::Stores{};
    GetGlobalRepository()->RemoveValue("rzcNvIDList");
    rzc_end_to_end::AddRxPath(10, 25, 21, 1, 0, 0);
    rzc_end_to_end::AddRxPath(10, 25, 7, 2, 1, 1);
    rfbench::RxModel second;
    second.agcAtReference = 30;
    bench.SetRxModel(0, 1, second);
    const std::vector<rfbench::RxGainChannel> channels = {{26140, 1962.0}, {26340, 1982.0}};
    const std::vector<rfbench::RxGainLevel> levels = {{0, -60.0}, {2, -40.0}};
    engine.SetResultSections({emu::RxGainSection(
        [&] {
            emu::RxGainResult r;
            emu::RxGainPath a;
            a.technology = 10;
            a.band = 25;
            a.nvContainer = 4;
            a.rfmDevice = 1;
            a.signalPath = 21;
            emu::RxGainPath b = a;
            b.nvContainer = 5;
            b.rfmDevice = 2;
            b.signalPath = 7;
            b.antennaPath = 1;
            r.paths = {rfbench::RxGainPathFromBench(bench, 0, 0, a, channels, levels),
                       rfbench::RxGainPathFromBench(bench, 0, 1, b, channels, levels)};
            r.nvWritten = true;
            r.nvItemId = 28810;
            r.nvWriteTimeUs = 2400;
            return r;
        },
        Only(1))});
    std::vector<CalSeqSegment> segments = Sweep(1);
    Run(segments);
    const RxGainResultSection& section = segments[1].rfCalResults->rxGain;
    ASSERT_EQ(section.entries.size(), 2u);
    EXPECT_EQ(section.nvItemId, 28810);

    RZCDataHandleMgr mgr;
    mgr.AddDataHandler(0);
    rzc_end_to_end::FeedRadioSetup(mgr, 10, 25);
    rzc_end_to_end::FeedRxGainBuild(mgr, 0b101, {{21, 1, 0, {{50, -50}, {200, 100}}}, {7, 2, 1, {{50, -50}, {200, 100}}}},
                                    -60);
    Feed(mgr, segments, true);
    ESCSweepParams sweep;
    sweep.sweepType = 1000;
    sweep.rxOptions.Enable_Rx_Gain = 1;
    sweep.rxOptions.Enable_NV_Write = 1;
    sweep.bands.resize(1);
    sweep.bands[0].band = 25;
    CDataSetCollectionList log;
    mgr.DispatchSweepResults(log, 10, sweep, noMap);

    ASSERT_EQ(CollectionNames(log), (std::vector<std::string>{" PARAMETERS: Multi-Rx Calibration ",
                                                              "Multi-Rx Result Tech: 10, Band: 25, Sub-Band: 0", "Rx NV"}));
    const struct {
        std::string signalPath, pathType, channel, lna, offset;
        bool pass;
    } rows[] = {{"7", "DRX", "26140", "0", "20", true},   {"7", "DRX", "26140", "2", "220", false},
                {"7", "DRX", "26340", "0", "20", true},   {"7", "DRX", "26340", "2", "220", false},
                {"21", "PRX", "26140", "0", "-10", true}, {"21", "PRX", "26140", "2", "190", true},
                {"21", "PRX", "26340", "0", "-10", true}, {"21", "PRX", "26340", "2", "190", true}};
    for (size_t i = 0; i < std::size(rows); ++i) {
        RefPtr<IDataSet> d = First(log, "Multi-Rx Result Tech: 10, Band: 25, Sub-Band: 0", i);
        EXPECT_EQ(d->GetParameterText(ParamKey("Signal Path")), rows[i].signalPath) << i;
        EXPECT_EQ(d->GetParameterText(ParamKey("Path Type")), rows[i].pathType) << i;
        EXPECT_EQ(d->GetParameterText(ParamKey("Channel")), rows[i].channel) << i;
        EXPECT_EQ(d->GetParameterText(ParamKey("LNA State")), rows[i].lna) << i;
        EXPECT_EQ(d->GetResultText(ParamKey("AGC Offset")), rows[i].offset) << i;
        EXPECT_EQ(d->EvaluateResult(ParamKey("AGC Offset")), rows[i].pass) << i;
    }
    // Paths in key order (signal path 7 first), channels outer, LNA states inner.
    RefPtr<IDataSet> failing = First(log, "Multi-Rx Result Tech: 10, Band: 25, Sub-Band: 0", 1);
    EXPECT_EQ(failing->GetResultLowerLimitText(ParamKey("AGC Offset")), "100");
    EXPECT_EQ(failing->GetResultUpperLimitText(ParamKey("AGC Offset")), "200");
    EXPECT_EQ(failing->GetParameterText(ParamKey("NV Container")), "5");
    EXPECT_EQ(errors, (std::vector<std::string>{
                          "Rx Cal failure (Device ID:2): Channel: 26140  LNA State: 2  AGC Offset: 220  (Max: 200, Min: 100)",
                          "Rx Cal failure (Device ID:2): Channel: 26340  LNA State: 2  AGC Offset: 220  (Max: 200, Min: 100)"}));

    RefPtr<IDataSet> nv = First(log, "Rx NV");
    EXPECT_EQ(nv->GetResultText(ParamKey("NVID")), "28810");
    EXPECT_TRUE(nv->EvaluateResult(ParamKey("Status")));
    EXPECT_EQ(rzc_end_to_end::NvIdList(), std::vector<uint16_t>{28810});
}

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
