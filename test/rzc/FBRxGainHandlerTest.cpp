// The FBRx gain and FBRx RGI characterization result handlers fed through
// the handler manager with decoded segments and sweep records; measured
// powers and FBRx gains come from the simulated RF bench.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FbrxGainTestSupport.h"
#include "base/CApplicationException.h"
#include "base/CDataSetCollection.h"
#include "base/IDataSet.h"
#include "phonelib/band/CBandHelper.h"
#include "phonelib/ftm/CalSeqSegment.h"
#include "phonelib/ftm/ESCSweepRecord.h"
#include "phonelib/ftm/RadioSetupPayload.h"
#include "phonelib/ftm/RfCalResults.h"
#include "phonelib/ftm/SequenceBuildBodies.h"
#include "phonelib/ftm/SequencePayloads.h"
#include "repository/IGlobalRepository.h"
#include "repository/pathloss/CCalibrationManagerFactory.h"
#include "repository/pathloss/ICalibrationManager.h"
#include "keys/RfPathRecordKeys.h"
#include "keys/rfpath/HierarchicalRFConfigRepository.h"
#include "base/CGenericData.h"
#include "rfbench/RfBench.h"
#include "rzc/FBRxRGISweepResultsRepository.h"
#include "rzc/FbrxGainResultsRepository.h"
#include "rzc/RZCDataHandleMgr.h"
#include "rzc/RZCFBRxGainDatahandler.h"
#include "sweep/FbrxGainResults.h"
#include "sweep/Sweep.h"
#include "sweep/SweepParams.h"

namespace detail_FBRxGainHandlerTest {

using namespace fbrx_test;

struct SetupPath {
    uint16_t band = 3;
    uint8_t subBand = 0;
    uint32_t channel = 18300;
    uint32_t signalPath = 5;
    uint16_t device = 1;
    uint16_t antenna = 0;
    uint16_t pll = 0xFFFF;
    bool channelAt6 = true;  // version 1: byte 4 set, the channel at 6 (else at 39)
    bool taken = false;      // the entry's "in use" byte is set
};

// A radio-setup payload of version 1 (202-byte entries) or before it
// (163-byte entries).
std::vector<uint8_t> RadioSetup(uint8_t version, uint16_t technology, const std::vector<SetupPath>& paths)
{
    std::vector<uint8_t> p(kRZCRadioSetupSize);
    p[0] = version;
    Put<uint16_t>(p.data() + 2, technology);
    p[5] = uint8_t(paths.size());
    const size_t size = version == 1 ? 202 : 163;
    for (size_t i = 0; i < paths.size(); ++i) {
        uint8_t* e = p.data() + 6 + size * i;
        const SetupPath& s = paths[i];
        Put(e + 0, s.band);
        e[2] = s.subBand;
        if (version == 1) {
            e[4] = s.channelAt6 ? 1 : 0;
            Put(e + (s.channelAt6 ? 6 : 39), s.channel);
            Put(e + 71, s.device);
            Put(e + 73, uint16_t(s.signalPath));
            Put(e + 75, s.antenna);
            Put(e + 79, s.pll);
            e[81] = s.taken ? 1 : 0;
        } else {
            Put(e + 5, s.channel);
            Put(e + 37, s.device);
            Put(e + 39, s.signalPath);
            Put(e + 43, s.antenna);
            e[48] = s.taken ? 1 : 0;
        }
    }
    return p;
}

struct BuildSpec {
    uint8_t logInRgiMode = 0;
    uint8_t skip = 0;
    std::vector<uint8_t> gainStates{0, 1, 2};
    uint8_t rgiMode = 0;
    uint8_t paState = 0;
    uint16_t rgi = 0;
};

std::vector<uint8_t> BuildPayload(const BuildSpec& b)
{
    std::vector<uint8_t> p(FbrxGain::kSize);
    p[0] = b.logInRgiMode;
    p[1] = b.skip;
    Put<uint16_t>(p.data() + 2, uint16_t(b.gainStates.size()));
    for (size_t n = 0; n < b.gainStates.size(); ++n)
        p[4 + 3 * n] = b.gainStates[n];
    p[306] = b.paState;
    Put<uint16_t>(p.data() + 307, b.rgi);
    p[2704] = b.rgiMode;
    return p;
}

CalSeqSegment RadioSetupSegment(const std::vector<uint8_t>& payload)
{
    CalSeqSegment s;
    s.Set<uint16_t>(34, 1);
    s.radioSetup.reset(new ftm_cal_seq_bld_radio_setup_params());
    std::copy(payload.begin(), payload.end(), s.radioSetup->bytes.begin());
    return s;
}

CalSeqSegment BuildSegment(const BuildSpec& b)
{
    CalSeqSegment s;
    s.Set<uint16_t>(34, 9);
    s.fbrxGain.reset(new ftm_seq_cal_bld_fbrxgain_parameters());
    const std::vector<uint8_t> p = BuildPayload(b);
    std::copy(p.begin(), p.end(), s.fbrxGain->bytes);
    return s;
}

CalSeqSegment ExecSegment(uint16_t overrideIndex, uint8_t variant = 1)
{
    CalSeqSegment s;
    s.Set<uint16_t>(93, 9);
    s.fbrxExec.reset(new ftm_seq_cal_exec_fbrxgain_parameters());
    s.fbrxExec->variant = variant;
    s.fbrxExec->value16 = overrideIndex;
    return s;
}

// The execution information of an execute segment: its tester step, with
// the tester's power.
std::vector<uint8_t> ExecInfo(double power)
{
    ESCSegmentTiming step;
    step.testerResult = power;
    std::vector<uint8_t> info(sizeof step);
    std::memcpy(info.data(), &step, sizeof step);
    return info;
}

CalSeqSegment DataSegment(const std::vector<uint8_t>& section, uint32_t flags = 4)
{
    CalSeqSegment s;
    s.dataResponse.reset(new ftm_seq_cal_data_opcode_res());
    s.rfCalResults = std::make_shared<RfCalResults>();
    s.rfCalResults->fbrxGain.resultFlags = flags;
    s.rfCalResults->fbrxGain.bytes = section;
    return s;
}

std::unique_ptr<ESCSweepRecord> Record()
{
    auto r = std::make_unique<ESCSweepRecord>();
    ESC_ResetSweepRecord(r.get());
    r->Set<uint16_t>(58058, 0);
    r->Set<uint16_t>(20439, 0);
    return r;
}

std::unique_ptr<ESCSweepRecord> RadioSetupRecord(const std::vector<uint8_t>& payload)
{
    auto r = Record();
    r->Set<uint16_t>(20439, 1);
    std::copy(payload.begin(), payload.end(), r->bytes.begin() + 20445);
    return r;
}

std::unique_ptr<ESCSweepRecord> BuildRecord(const BuildSpec& b)
{
    auto r = Record();
    r->Set<uint16_t>(20439, 9);
    const std::vector<uint8_t> p = BuildPayload(b);
    std::copy(p.begin(), p.end(), r->bytes.begin() + 20435 + 12821);
    return r;
}

std::unique_ptr<ESCSweepRecord> ExecRecord(uint16_t activity, uint16_t overrideIndex, double power)
{
    auto r = Record();
    r->Set<uint16_t>(58058, activity);
    r->Set<uint16_t>(58054 + 14, overrideIndex);
    r->Set<double>(944, power);
    return r;
}

std::unique_ptr<ESCSweepRecord> ResultRecord(const std::vector<uint8_t>& section, uint32_t flags = 4)
{
    auto r = Record();
    r->rfCalResults = std::make_shared<RfCalResults>();
    r->rfCalResults->fbrxGain.resultFlags = flags;
    r->rfCalResults->fbrxGain.bytes = section;
    return r;
}

// Counts the calls that reach the end of the chain.
class Probe : public RZCDatahandler {
public:
    bool HandleSeqExecute(const RZCExecuteView* view) override
    {
        ++executes;
        return RZCDatahandler::HandleSeqExecute(view);
    }
    bool ForwardSlot3(const RZCExecuteView* view) override
    {
        ++recordExecutes;
        return RZCDatahandler::ForwardSlot3(view);
    }
    int executes = 0;
    int recordExecutes = 0;
};

std::string Thrown(const std::function<void()>& f, std::string* source = nullptr, int32_t* line = nullptr)
{
    try {
        f();
    } catch (const CApplicationException& e) {
        std::string file;
        int32_t l = 0;
        e.GetSourceLocation(file, l);
        if (source != nullptr)
            *source = file;
        if (line != nullptr)
            *line = l;
        return e.GetMessageText();
    }
    return "<no exception>";
}

class FBRxGainHandlerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        repo().Reset();
        FbrxGainResultsRepository::ResetThermistorTracking();
        GetGlobalRepository()->SetString("UUTID", "handler-unit", 2);
        mgr.AddDataHandler(1);
        handler = std::dynamic_pointer_cast<RZCFBRxGainDatahandler>(mgr.Head());
        probe = std::make_shared<Probe>();
        mgr.AddHandler(probe);
    }
    void TearDown() override
    {
        mgr.ReleaseChain();
        repo().Reset();
        GetGlobalRepository()->RemoveValue("UUTID");
    }
    static FbrxGainResultsRepository& repo() { return FbrxGainResultsRepository::GetInstance(); }

    bool Feed(const CalSeqSegment& s, const std::vector<uint8_t>* info = nullptr)
    {
        return mgr.HandleSweepSegment(s, info == nullptr ? nullptr : info->data());
    }

    StreamCapture streams;
    RZCDataHandleMgr mgr;
    std::shared_ptr<RZCFBRxGainDatahandler> handler;
    std::shared_ptr<Probe> probe;
};

TEST_F(FBRxGainHandlerTest, ConnectedSweepFillsTheRepositoryAndLogsTheBenchValues)
{
    ASSERT_NE(handler, nullptr);
    // The bench: the phone's Tx power per RGI; the FBRx receiver sees it with
    // a -12 dB coupling relative to the nominal power the phone expects.
    rfbench::RfBench bench;
    rfbench::TxModel model;
    model.dbmAtGainZero = -20.0;
    model.dbPerGainIndex = 0.5;
    bench.SetTxModel(10, 0, model);
    const double couplingDb = -12.0;
    const std::vector<int32_t> rgis{80, 60, 40};
    const std::vector<int32_t> nominal{200, 100, 0};  // tenths of a dBm

    Feed(RadioSetupSegment(RadioSetup(1, 10, {SetupPath{3, 0, 18300, 5, 1, 0, 2}})));
    Feed(BuildSegment(BuildSpec{}));
    std::vector<double> tester;
    std::vector<GainStateSpec> states;
    for (uint16_t n = 0; n < 3; ++n) {
        rfbench::TxState s;
        s.rfMode = 10;
        s.channel = 18300;
        s.gainIndex = rgis[n];
        s.txOn = true;
        const double p = bench.PhoneTxDbm(s);
        tester.push_back(p);
        const std::vector<uint8_t> info = ExecInfo(p);
        EXPECT_TRUE(Feed(ExecSegment(n), &info));
        GainStateSpec g;
        g.gainState = uint8_t(n);
        g.expectedPathGain = -120;
        g.nominalTxPower = nominal[n];
        g.measuredFbrxGain =
            uint16_t(std::lround(32768.0 * std::pow(10.0, (couplingDb + p - nominal[n] / 10.0) / 20.0)));
        states.push_back(g);
    }
    EXPECT_EQ(probe->executes, 3);
    PathSpec path;
    path.signalPath = 5;
    path.device = 1;
    path.thermistor = 1100;
    path.modes.push_back(ModeSpec{3, {ChannelSpec{18300, states}}});
    EXPECT_FALSE(Feed(DataSegment(Section({path}))));
    EXPECT_EQ(handler->Band(), 3);

    const std::vector<FbrxPathResults>& paths = repo().GetPathList(10, 3, 0);
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_EQ(paths[0].key.field[4], 2);  // the PLL id of the radio setup
    ASSERT_EQ(paths[0].modes.size(), 1u);
    ASSERT_EQ(paths[0].modes[0].channels.size(), 1u);
    const std::vector<FbrxGainStateResult>& gs = paths[0].modes[0].channels[0].gainStates;
    ASSERT_EQ(gs.size(), 3u);
    for (size_t n = 0; n < 3; ++n) {
        EXPECT_DOUBLE_EQ(gs[n].measuredTxPower, tester[n]);
        EXPECT_EQ(gs[n].nominalTxPower, nominal[n]);
    }

    ESCSweepParams sweep;
    sweep.sweepType = 2000;
    sweep.rxOptions.Enable_FBRx_Gain = 1;
    RZCSweepParamBlock band;
    band.band = 3;
    RZCTxLinCharParams p;
    p.Gain_State_List = {0, 1, 2};
    p.Tx_Power_dBm_List = {20, 10, 0};
    p.Meas_Tx_pwr_margin = 1.0;
    band.txLinChar.Set(ESCLookupKey::Wildcard(), p);
    sweep.bands.push_back(band);
    CDataSetCollectionList list;
    mgr.DispatchSweepResults(list, 10, sweep, ESCLookupMap<RZCTxSweepParams>());
    ASSERT_EQ(list.Collections().size(), 3u);
    RefPtr<CDataSetCollection> meas = list.Collections().back();
    ASSERT_EQ(meas->Size(), 3);
    for (int n = 0; n < 3; ++n) {
        double g = 0.0;
        (*meas)[n]->GetResultValue(ParamKey("FBRx Path Gain"))->GetValueAs(g);
        EXPECT_NEAR(g, couplingDb, 0.01) << n;
        EXPECT_TRUE((*meas)[n]->EvaluateAllResults()) << n;
    }
    EXPECT_TRUE(StreamCapture::Errors().empty());
}

TEST_F(FBRxGainHandlerTest, SkipFlagEndsTheSegmentCallAndMarksRecordsHandled)
{
    Feed(RadioSetupSegment(RadioSetup(1, 10, {SetupPath{}})));
    BuildSpec b;
    b.skip = 1;
    Feed(BuildSegment(b));
    const std::vector<uint8_t> info = ExecInfo(5.0);
    EXPECT_TRUE(Feed(ExecSegment(0), &info));
    EXPECT_EQ(probe->executes, 0);
    EXPECT_TRUE(repo().GetPathList(10, 3, 0).empty());

    // A record with any execute activity is handled and passed on.
    mgr.HandleSweepRecord(*BuildRecord(b));
    EXPECT_TRUE(mgr.HandleSweepRecord(*ExecRecord(4, 0, 1.0)));
    EXPECT_EQ(probe->recordExecutes, 1);
}

TEST_F(FBRxGainHandlerTest, OverrideIndexAtTheCountThrowsForSegmentsAndIsSkippedForRecords)
{
    Feed(RadioSetupSegment(RadioSetup(1, 10, {SetupPath{}})));
    Feed(BuildSegment(BuildSpec{}));
    const std::vector<uint8_t> info = ExecInfo(5.0);
    std::string source;
    int32_t line = 0;
    EXPECT_EQ(Thrown([&] { Feed(ExecSegment(3), &info); }, &source, &line),
              "Invalid Override Index : 3.Maximum Allowed Index : 3\n");
    EXPECT_EQ(source, "RZCFBRxGainDatahandler::HandleSeqExecute");
    EXPECT_EQ(line, 325);
    EXPECT_EQ(probe->executes, 0);

    mgr.HandleSweepRecord(*RadioSetupRecord(RadioSetup(0, 10, {SetupPath{}})));
    mgr.HandleSweepRecord(*BuildRecord(BuildSpec{}));
    EXPECT_FALSE(mgr.HandleSweepRecord(*ExecRecord(9, 3, 1.0)));
    EXPECT_TRUE(repo().GetPathList(10, 3, 0).empty());
    EXPECT_TRUE(mgr.HandleSweepRecord(*ExecRecord(9, 2, 7.5)));
    const std::vector<FbrxPathResults>& paths = repo().GetPathList(10, 3, 0);
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_EQ(paths[0].key.field[4], 0xFFFF);
    EXPECT_EQ(paths[0].modes[0].channels[0].gainStates[0].gainState, 2);
    EXPECT_DOUBLE_EQ(paths[0].modes[0].channels[0].gainStates[0].measuredTxPower, 7.5);
}

TEST_F(FBRxGainHandlerTest, VersionOneEntriesTakeTheChannelFromTheirOffsetAndSkipTakenEntries)
{
    struct Case {
        bool at6;
        uint32_t channel;
    };
    for (const Case& c : {Case{true, 18300}, Case{false, 19100}}) {
        repo().Reset();
        SetupPath taken;
        taken.taken = true;
        taken.signalPath = 99;
        SetupPath free;
        free.channel = c.channel;
        free.channelAt6 = c.at6;
        free.band = 7;
        Feed(RadioSetupSegment(RadioSetup(1, 10, {taken, free})));
        Feed(BuildSegment(BuildSpec{}));
        const std::vector<uint8_t> info = ExecInfo(1.0);
        Feed(ExecSegment(0), &info);
        const std::vector<FbrxPathResults>& paths = repo().GetPathList(10, 7, 0);
        ASSERT_EQ(paths.size(), 1u);
        EXPECT_EQ(paths[0].key.SignalPath(), 5u);
        EXPECT_EQ(paths[0].modes[0].channels[0].channel, c.channel);
    }
}

TEST_F(FBRxGainHandlerTest, RadioSetupProblemsThrowTheirTexts)
{
    Feed(BuildSegment(BuildSpec{}));
    const std::vector<uint8_t> info = ExecInfo(1.0);
    struct Case {
        std::vector<uint8_t> setup;
        std::string text;
        std::string source;
        int32_t line;
    };
    SetupPath taken;
    taken.taken = true;
    const std::vector<Case> cases{
        {RadioSetup(1, 10, {taken}), "No Radio Setup information available.", "RZCFBRxGainDatahandler::HandleSeqExecute",
         338},
        {RadioSetup(0, 10, {SetupPath{}}), "Radio Setup version not supported (" + std::string(1, '\0') + ")",
         "RZCFBRxGainDatahandler::GetFBRxPathSetupParametersV1", 159},
    };
    for (const Case& c : cases) {
        // The version-0 payload read as version 1 has a free entry (byte 81 is 0).
        Feed(RadioSetupSegment(c.setup));
        std::string source;
        int32_t line = 0;
        EXPECT_EQ(Thrown([&] { Feed(ExecSegment(0), &info); }, &source, &line), c.text);
        EXPECT_EQ(source, c.source);
        EXPECT_EQ(line, c.line);
    }
}

TEST_F(FBRxGainHandlerTest, ResultsNeedBitTwoAndRgiModeKeepsOnlySegmentResults)
{
    PathSpec path;
    path.signalPath = 5;
    path.device = 1;
    path.modes.push_back(ModeSpec{3, {ChannelSpec{18300, {GainStateSpec{}}}}});
    const std::vector<uint8_t> section = Section({path});
    Feed(RadioSetupSegment(RadioSetup(1, 10, {SetupPath{}})));
    mgr.HandleSweepRecord(*RadioSetupRecord(RadioSetup(0, 10, {SetupPath{}})));

    mgr.HandleSweepRecord(*ResultRecord(section, 0x1));  // no bit 2
    Feed(DataSegment(section, 0x3));
    EXPECT_TRUE(repo().PathKeys().empty());

    BuildSpec rgi;
    rgi.rgiMode = 1;
    rgi.gainStates = {2};
    rgi.paState = 1;
    rgi.rgi = 55;
    mgr.HandleSweepRecord(*BuildRecord(rgi));
    EXPECT_EQ(handler->RgiPathKey().signalPath, 5u);
    EXPECT_EQ(handler->RgiPathKey().rfmDevice, 1);
    mgr.HandleSweepRecord(*ResultRecord(section));
    EXPECT_TRUE(repo().PathKeys().empty());
    Feed(DataSegment(section));
    EXPECT_EQ(repo().PathKeys().size(), 1u);

    // The measured power of an RGI sweep goes to the RGI repository.
    FBRxRGISweepResultsRepository& rgiRepo = FBRxRGISweepResultsRepository::GetInstance();
    rgiRepo.ClearResults(10, FBRxRGISweepBandKey{3, 0}, handler->RgiPathKey());
    EXPECT_FALSE(mgr.HandleSweepRecord(*ExecRecord(9, 0, 12.25)));
    FBRxRGISelection found;
    ASSERT_TRUE(rgiRepo.FindRGIForTargetPower(10, FBRxRGISweepBandKey{3, 0}, handler->RgiPathKey(), 2, 1, 12.0, found));
    EXPECT_EQ(found.rgi, 55);
    EXPECT_DOUBLE_EQ(found.txPower, 12.25);
    EXPECT_EQ(repo().GetPathList(10, 3, 0).size(), 1u);

    // The log step of an RGI sweep logs the RGI path unless byte 0 asks for
    // the gain log.
    RZCTxLinCharParams params;
    params.Gain_State_List = {0};
    ESCLookupMap<RZCTxLinCharParams> map;
    map.Set(ESCLookupKey::Wildcard(), params);
    RZCCommonParams timing;
    CDataSetCollectionList rgiLog;
    handler->LogSweepResults(rgiLog, {10, 3, 0}, map, timing);
    EXPECT_FALSE(rgiLog.Collections().empty());
    for (const auto& c : rgiLog.Collections())
        EXPECT_NE(c->GetName(), " PARAMETERS: FBRx Gain");
    rgi.logInRgiMode = 1;
    mgr.HandleSweepRecord(*BuildRecord(rgi));
    CDataSetCollectionList gainLog;
    handler->LogSweepResults(gainLog, {10, 3, 0}, map, timing);
    ASSERT_FALSE(gainLog.Collections().empty());
    EXPECT_EQ(gainLog.Collections().front()->GetName(), " PARAMETERS: FBRx Gain");
    rgiRepo.ClearResults(10, FBRxRGISweepBandKey{3, 0}, handler->RgiPathKey());
}

TEST_F(FBRxGainHandlerTest, CommonCalSegmentsFillTheTargetBand)
{
    PathSpec path;
    path.signalPath = 5;
    path.device = 1;
    path.modes.push_back(ModeSpec{3, {ChannelSpec{1930000, {GainStateSpec{}}}, ChannelSpec{1990000, {GainStateSpec{}}}}});
    const std::vector<uint8_t> section = Section({path});
    repo().AddFBRxGainResults(10, 2, 0, section.data(), section.size());
    CommonCalSpec c;
    c.targetTech = 10;
    c.targetBand = 25;
    c.sourceTech = 10;
    c.sourceBand = 2;
    c.signalPath = 5;
    c.device = 1;
    c.interpolate = 1;
    c.frequency = 1962500;
    CalSeqSegment s;
    const std::vector<uint8_t> cc = CommonCal(c);
    std::copy(cc.begin(), cc.end(), s.bytes.begin() + 135);
    EXPECT_FALSE(mgr.HandleCommonCalSegment(s));
    const std::vector<FbrxPathResults>& target = repo().GetPathList(10, 25, 0);
    ASSERT_EQ(target.size(), 1u);
    EXPECT_EQ(target[0].modes[0].channels[0].channel, 1962500u);
}

TEST_F(FBRxGainHandlerTest, CommonCalBandsMatchTheBenchBetweenCalibratedChannels)
{
    // The uplink loss rises linearly with frequency, so the tester's reading
    // at a frequency between two calibrated ones is their interpolation.
    rfbench::RfBench bench;
    bench.SetUplinkLoss({{1900.0, 1.0}, {2000.0, 3.0}});
    const std::vector<int32_t> rgis{70, 50};
    auto testerAt = [&](size_t g, uint32_t khz) {
        rfbench::TxState s;
        s.rfMode = 10;
        s.gainIndex = rgis[g];
        s.txOn = true;
        return bench.TesterInputDbm(s, khz / 1000.0);
    };
    const std::vector<uint32_t> calibrated{1930000, 1990000};
    PathSpec path;
    path.signalPath = 5;
    path.device = 1;
    ModeSpec mode;
    for (uint32_t f : calibrated) {
        ChannelSpec ch{f, {}};
        for (size_t g = 0; g < rgis.size(); ++g) {
            GainStateSpec gs;
            gs.gainState = uint8_t(g);
            rfbench::TxState s;
            s.rfMode = 10;
            s.gainIndex = rgis[g];
            s.txOn = true;
            gs.nominalTxPower = int32_t(std::lround(bench.PhoneTxDbm(s) * 10.0));
            gs.referenceTxPower = int16_t(f / 10000);  // differs per channel: 193 and 199
            ch.states.push_back(gs);
        }
        mode.channels.push_back(ch);
    }
    path.modes.push_back(mode);
    const std::vector<uint8_t> section = Section({path});
    repo().AddFBRxGainResults(10, 2, 0, section.data(), section.size());
    for (uint32_t f : calibrated)
        for (size_t g = 0; g < rgis.size(); ++g)
            repo().SetMeasuredTxPower(10, 2, 0, Key(5, 1, 0), f, uint16_t(g), testerAt(g, f));

    auto feed = [&](uint16_t targetBand, uint8_t interpolate, uint32_t target) {
        CommonCalSpec c;
        c.targetTech = 10;
        c.targetBand = targetBand;
        c.sourceTech = 10;
        c.sourceBand = 2;
        c.signalPath = 5;
        c.device = 1;
        c.interpolate = interpolate;
        c.frequency = target;
        CalSeqSegment seg;
        const std::vector<uint8_t> cc = CommonCal(c);
        std::copy(cc.begin(), cc.end(), seg.bytes.begin() + 135);
        mgr.HandleCommonCalSegment(seg);
        return repo().GetPathList(10, targetBand, 0);
    };
    for (uint32_t target : {1940000u, 1960000u, 1987500u}) {
        SCOPED_TRACE(target);
        const std::vector<FbrxPathResults> paths = feed(25, 1, target);
        ASSERT_EQ(paths.size(), 1u);
        const FbrxChannelResults* ch = nullptr;
        for (const FbrxChannelResults& c : paths[0].modes[0].channels)
            if (c.channel == target)
                ch = &c;
        ASSERT_NE(ch, nullptr);
        ASSERT_EQ(ch->gainStates.size(), 2u);
        for (size_t g = 0; g < 2; ++g) {
            EXPECT_NEAR(ch->gainStates[g].measuredTxPower, testerAt(g, target), 1e-9);
            // The bench's Tx power does not depend on the channel.
            EXPECT_EQ(ch->gainStates[g].nominalTxPower,
                      repo().GetPathList(10, 2, 0)[0].modes[0].channels[0].gainStates[g].nominalTxPower);
            EXPECT_EQ(ch->gainStates[g].referenceTxPower, int16_t(193 + (6 * int64_t(target - 1930000)) / 60000));
        }
    }
    // Copied results keep the calibrated channels and the bench's readings.
    const std::vector<FbrxPathResults> copied = feed(41, 0, 0);
    ASSERT_EQ(copied.size(), 1u);
    ASSERT_EQ(copied[0].modes[0].channels.size(), 2u);
    EXPECT_EQ(copied[0].interpolated, 0);
    EXPECT_DOUBLE_EQ(copied[0].modes[0].channels[1].gainStates[1].measuredTxPower, testerAt(1, 1990000));
}

TEST_F(FBRxGainHandlerTest, RgiCharacterizationHandlerStoresEachMeasuredStep)
{
    RZCDataHandleMgr charMgr;
    charMgr.AddDataHandler(16);
    ASSERT_NE(std::dynamic_pointer_cast<RZCFBRxRGICharDatahandler>(charMgr.Head()), nullptr);
    FBRxRGISweepResultsRepository& rgiRepo = FBRxRGISweepResultsRepository::GetInstance();
    const FBRxRGISweepPathKey key{1, 5, 0, 0};
    rgiRepo.ClearResults(10, FBRxRGISweepBandKey{3, 0}, key);

    charMgr.HandleSweepSegment(RadioSetupSegment(RadioSetup(1, 10, {SetupPath{}})), nullptr);
    rfbench::RfBench bench;
    for (uint16_t rgi : {40, 50, 60}) {
        BuildSpec b;
        b.gainStates = {1};
        b.paState = 0;
        b.rgi = rgi;
        charMgr.HandleSweepSegment(BuildSegment(b), nullptr);
        rfbench::TxState s;
        s.gainIndex = rgi;
        s.txOn = true;
        const std::vector<uint8_t> info = ExecInfo(bench.PhoneTxDbm(s));
        EXPECT_TRUE(charMgr.HandleSweepSegment(ExecSegment(0), info.data()));
    }
    FBRxRGISelection found;
    rfbench::TxState s;
    s.gainIndex = 50;
    s.txOn = true;
    ASSERT_TRUE(rgiRepo.FindRGIForTargetPower(10, FBRxRGISweepBandKey{3, 0}, key, 1, 0, bench.PhoneTxDbm(s), found));
    EXPECT_EQ(found.rgi, 50);
    EXPECT_EQ(found.channel, 18300u);

    std::string source;
    int32_t line = 0;
    const std::vector<uint8_t> info = ExecInfo(0.0);
    EXPECT_EQ(Thrown([&] { charMgr.HandleSweepSegment(ExecSegment(1), info.data()); }, &source, &line),
              "Invalid Override Index : 1.Maximum Allowed Index : 1\n");
    EXPECT_EQ(source, "RZCFBRxRGICharDatahandler::HandleSeqExecute");
    EXPECT_EQ(line, 80);
    rgiRepo.ClearResults(10, FBRxRGISweepBandKey{3, 0}, key);
}

TEST_F(FBRxGainHandlerTest, SupplementalLossOfTheAntennaPortIsAddedBeforeTheRecordPowerIsStored)
{
    // The path's antenna number 0 is cal path (port) 1 of the supplemental
    // losses: 0.5 dB at 800 MHz rising to 1.5 dB at 900 MHz.
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("fbrx_supplemental_" + std::to_string(::getpid()) + ".xml");
    std::ofstream(file) << "<?xml version=\"1.0\"?><CalibrationData><CalConfig name=\"SUPPLEMENTAL\">"
                           "<CalPath number=\"1\" name=\"Ant1\"><CalPoint freq=\"800\" loss=\"0.5\"/>"
                           "<CalPoint freq=\"900\" loss=\"1.5\"/></CalPath></CalConfig></CalibrationData>";
    using namespace RfPathRecordKeys;
    BandPathRecord record;
    record.items[kSignalPath] = CParameter(new CGenericData<uint32_t>(5));
    record.items[kRFMDevice] = CParameter(new CGenericData<uint16_t>(1));
    record.items[kAntennaPath] = CParameter(new CGenericData<uint16_t>(0));
    record.items[kAntennaNumber] = CParameter(new CGenericData<uint32_t>(0));
    record.items[kPLLId] = CParameter(new CGenericData<uint16_t>(0xFFFF));
    record.items[kPathType] = CParameter(new CGenericData<uint32_t>(1));
    record.items[kTxRxCalibrationAction] = CParameter(new CGenericData<uint32_t>(1));
    GetHierarchicalRFConfigRepository()->GetBandPathInfo(10, 5, 0)->AddPath(record, 0);

    ICalibrationManager* cal = GetCalibrationManager();
    cal->SetSupplementalPath(file.string());
    cal->OpenSupplemental();
    SetupPath path;
    path.band = 5;
    path.channel = 20525;
    mgr.HandleSweepRecord(*RadioSetupRecord(RadioSetup(0, 10, {path})));
    mgr.HandleSweepRecord(*BuildRecord(BuildSpec{}));
    EXPECT_TRUE(mgr.HandleSweepRecord(*ExecRecord(9, 1, 10.0)));
    // A path the RF configuration does not know gets no loss.
    SetupPath unknown = path;
    unknown.antenna = 3;
    mgr.HandleSweepRecord(*RadioSetupRecord(RadioSetup(0, 10, {unknown})));
    EXPECT_TRUE(mgr.HandleSweepRecord(*ExecRecord(9, 1, 10.0)));
    ShutdownCalibrationManager();  // the next user starts without supplemental losses
    std::filesystem::remove(file);

    const double mhz =
        CBandHelper::CalculateULFrequency(CBandHelper::BandNumberToBandType(5, 10), 20525, true);
    ASSERT_GT(mhz, 824.0);
    ASSERT_LT(mhz, 849.0);
    const std::vector<FbrxPathResults>& paths = repo().GetPathList(10, 5, 0);
    ASSERT_EQ(paths.size(), 2u);
    const FbrxGainStateResult& s = paths[0].modes[0].channels[0].gainStates[0];
    EXPECT_EQ(s.gainState, 1);
    EXPECT_NEAR(s.measuredTxPower, 10.0 + 0.5 + (mhz - 800.0) / 100.0, 1e-9);
    EXPECT_EQ(paths[1].key.field[3], 3);
    EXPECT_DOUBLE_EQ(paths[1].modes[0].channels[0].gainStates[0].measuredTxPower, 10.0);
}

TEST_F(FBRxGainHandlerTest, SequenceBuildersReadAndClearTheProcessWideResults)
{
    PathSpec path;
    path.signalPath = 5;
    path.device = 1;
    path.antenna = 2;
    path.nvContainer = 9;
    path.dcPresent = 1;
    GainStateSpec g;
    g.gainState = 3;
    g.lse = 44;
    g.measuredFbrxGain = 12345;
    g.dcI = -7;
    path.modes.push_back(ModeSpec{2, {ChannelSpec{18300, {g}}}});
    const std::vector<uint8_t> section = Section({path});
    repo().AddFBRxGainResults(10, 3, 0, section.data(), section.size());
    repo().SetMeasuredTxPower(10, 3, 0, Key(5, 1, 2), 18300, 3, 21.5);

    const std::vector<FbrxGainPathResult> pushed = QueryFbrxGainResults(10, 3, 0);
    ASSERT_EQ(pushed.size(), 1u);
    EXPECT_EQ(pushed[0].signalPath, 5);
    EXPECT_EQ(pushed[0].antennaPath, 2);
    EXPECT_EQ(pushed[0].nvContainer, 9);
    EXPECT_TRUE(pushed[0].extraPair);
    ASSERT_EQ(pushed[0].groups.size(), 2u);  // mode 2 from the phone, mode 3 with the tester's power
    EXPECT_EQ(pushed[0].groups[0].key, 2);
    const FbrxGainMeasurement& m = pushed[0].groups[0].channels[0].measurements[0];
    EXPECT_EQ(m.value2, 3);
    EXPECT_EQ(m.value16, 44u);
    EXPECT_EQ(m.value32, 12345);
    EXPECT_EQ(int16_t(m.value44), -7);
    EXPECT_DOUBLE_EQ(pushed[0].groups[1].channels[0].measurements[0].gainDb, 21.5);

    RemoveFbrxGainResults(10, 3, 0, 5, 1, 2, 0xFFFF);
    EXPECT_TRUE(QueryFbrxGainResults(10, 3, 0).empty());
    EXPECT_TRUE(repo().PathKeys().empty());
}

TEST(FBRxGainHandlerPredicates, IsValue3Or4)
{
    for (int v = 0; v < 256; ++v)
        EXPECT_EQ(IsValue3Or4(uint8_t(v)), v == 3 || v == 4) << v;
}

} // namespace detail_FBRxGainHandlerTest
