// Segment lists of the connected V2 self-calibration agent over the RF path
// tables of an LTE band, with the emulated phone answering the FTM mode
// query; the tester model limits and the multi-DUT bookkeeping.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "phone_emulator/PhoneEmulator.h"
#include "phone_emulator/PhoneModel.h"
#include "phone/SUITE_PhoneHandleManager.h"
#include "phonelib/band/CBandHelper.h"
#include "phonelib/diag/CSerialPort.h"
#include "phonelib/handles/CTRUX_HandleManager.h"
#include "phonelib/ftm/RadioSetupPayload.h"
#include "repository/IGlobalRepository.h"
#include "support/RfPathTablesFixture.h"
#include "cleancal/StubMeasurementManagers.h"
#include "rzc/RZCDataHandleMgr.h"
#include "sweep/CMatrixModeSequence.h"
#include "sweep/agents/CESCSweepAgentSeqCalConnected_V2_MatrixMode.h"

namespace {
namespace detail_ConnectedV2SegmentListTest {

uint16_t NextPort()
{
    static std::atomic<uint16_t> next{2840};
    return next++;
}

// One letter per segment: R radio set-up, T tear-down, F FBRx gain, X Rx
// gain, D data exchange, ? anything else.
std::string Letters(const sweep& sw)
{
    std::string s;
    for (const CalSeqSegment& seg : sw.segments) {
        const uint16_t build = seg.Get<uint16_t>(SweepSlot::kSegBuildCode);
        const uint16_t exec = seg.Get<uint16_t>(SweepSlot::kSegExecCode);
        if (seg.dataRequest)
            s += 'D';
        else if ((build == 1 || exec == 1) && seg.radioSetup && seg.radioSetup->bytes[RadioSetup::kTearDown] == 1)
            s += 'T';
        else if (build == 1 || exec == 1)
            s += 'R';
        else if (build == 9 || exec == 9)
            s += 'F';
        else if (build == 2 || exec == 2)
            s += 'X';
        else
            s += '?';
    }
    return s;
}

// A tester with a matrix-mode sweep does not exist among the emulated ones:
// this one records the configuration and answers scripted frame values.
class MatrixTester : public StubMeasurementManager {
public:
    MatrixTester() : StubMeasurementManager(kTexts) {}
    void TE_Config_Cal_Sweep_Matrix_Mode(TE_Frame_Map& frameMap, int32_t a, int32_t b, int32_t c, bool d,
                                         bool e) override
    {
        configured = frameMap;
        arguments = {a, b, c, d ? 1 : 0, e ? 1 : 0};
    }
    void TE_Get_Cal_Sweep_Results_Matrix_Mode(std::vector<std::vector<double>>& results, int32_t) override
    {
        results = frames;
    }
    static constexpr StubManagerTexts kTexts = {"MatrixTester", "", "", "", "", ""};
    TE_Frame_Map configured;
    std::vector<int32_t> arguments;
    std::vector<std::vector<double>> frames;
};

class MatrixAgent : public CESCSweepAgentSeqCalConnected_V2_MatrixMode {
public:
    explicit MatrixAgent(IRFCalCleanMeasurementManager* tester) { m_measurementManager = tester; }
};

// Result handlers that say when they are made and what sweeps they hear of.
std::vector<std::string>& Events()
{
    static std::vector<std::string> events;
    return events;
}

class RecordingHandler : public RZCDatahandler {
public:
    explicit RecordingHandler(int32_t kind) : m_kind(kind) {}
    void ForwardSlot1(int32_t technology, int32_t band, uint8_t subBand) override
    {
        Events().push_back(std::to_string(m_kind) + " hears " + std::to_string(technology) + "/" +
                           std::to_string(band) + "/" + std::to_string(subBand));
        RZCDatahandler::ForwardSlot1(technology, band, subBand);
    }

private:
    int32_t m_kind;
};

template <int32_t Kind>
std::shared_ptr<RZCDatahandler> MakeRecording()
{
    Events().push_back("add " + std::to_string(Kind));
    return std::make_shared<RecordingHandler>(Kind);
}

class ConnectedV2 : public ::testing::Test {
protected:
    void SetUp() override
    {
        rfpath_fixture::StoreTwoTxFourRxBand(10, 3, 0);
        model.Install();
        model.SetPhoneMode(1);  // FTM
        GetGlobalRepository()->SetInt("TRUXLibraryMode", 0, 3);
        SUITE_PhoneHandleManager::ResetLibrarySettings();
        const uint16_t port = NextPort();
        CSerialPort::SetDevicePath(port, phone.OpenPty());
        GetGlobalRepository()->SetInt("TRUX_COM_PORT", port, 3);
        CESCSweepAgentSeqCalConnected_V2::RegisteredSweepIndices().clear();
        CESCSweepAgentSeqCalConnected_V2::CalibratedPathKeysByBand().clear();
    }
    void TearDown() override
    {
        GetGlobalRepository()->RemoveValue("TRUX_COM_PORT");
        GetGlobalRepository()->RemoveValue("Call_Processor1Name");
        DLIX_CloseAllConnections();
        CSerialPort::ClearDevicePaths();
        phone.Stop();
    }

    // A type-2000 entry for LTE band 3: FBRx gain and Rx gain on two channels.
    static ESCSweepParams Entry()
    {
        ESCSweepParams p;
        p.sweepType = 2000;
        p.rzc = true;
        RZCRxCommonOptions& o = p.rxOptions;
        o.Enable_FBRx_Gain = 1;
        o.Enable_Rx_Gain = 1;
        o.Enable_Sweep_Mode = 1;
        o.Enable_Rx_FullPath_Cal = 1;
        o.Radio_Setup_Version = 0;
        p.bands.resize(1);
        RZCSweepParamBlock& b = p.bands[0];
        b.band = 3;
        b.common.Meas_Seg_Duration_us = 1000;
        b.common.bandwidthType = 3;
        b.common.Channel_List = {19575, 19300};
        b.common.Frequency_List = {1747500, 1720000};  // uplink kHz, walked by the radio set-up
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
        r.Channel_List = b.common.Channel_List;
        r.Gain_States = {0, 1};
        r.DL_Powers = {-60, -50};
        r.Gain_Limit_Max = {10, 11};
        r.Gain_Limit_Min = {-10, -11};
        r.Num_Gain_States_Per_Segment = 2;
        b.rxGain = r;
        return p;
    }

    CESCParams Params(const ESCSweepParams& entry)
    {
        CESCParams params;
        params.paramBlock.rfMode = 10;
        params.paramBlock.sweeps = {entry};
        return params;
    }

    emu::PhoneEmulator phone;
    emu::PhoneModel model{phone};
};

} // namespace detail_ConnectedV2SegmentListTest
} // namespace

using detail_ConnectedV2SegmentListTest::ConnectedV2;
using detail_ConnectedV2SegmentListTest::Letters;

TEST_F(ConnectedV2, SegmentOrderFollowsTheOptions)
{
    struct Case {
        const char* what;
        std::function<void(ESCSweepParams&)> set;
        std::string letters;
    };
    const std::vector<Case> cases = {
        {"FBRx and Rx gain, first group only", [](ESCSweepParams&) {}, "R?FFXXXXRRFFXXXXDT"},
        {"Rx gain only: the Rx-only FBRx step once",
         [](ESCSweepParams& p) { p.rxOptions.Enable_FBRx_Gain = 0; }, "R?FFXXXXRRXXXXDT"},
        {"every path group", [](ESCSweepParams& p) {
             p.rxOptions.Enable_Multiple_Rx_Path_Cal = 1;
             p.rxOptions.Enable_Multiple_FBRx_Path_Cal = 1;
         }, "R?FFXXXXRRFFXXXXRXXXXXXXXDT"},
        {"no set-up, no tear-down", [](ESCSweepParams& p) {
             p.rxOptions.Skip_Radio_Setup = 1;
             p.rxOptions.Skip_Radio_TearDown = 1;
             p.rxOptions.Radio_Setup_Version = 2;  // not looked at
         }, "FFXXXXFFXXXXD"},
    };
    for (const Case& c : cases) {
        auto agent = std::make_shared<CESCSweepAgentSeqCalConnected_V2>();
        ESCSweepParams entry = Entry();
        c.set(entry);
        CESCParams params = Params(entry);
        sweep sw;
        std::vector<std::string> errors;
        agent->CreateSweepSegmentList(params, sw, 0, errors);
        EXPECT_TRUE(errors.empty()) << c.what << ": " << (errors.empty() ? "" : errors.front());
        EXPECT_EQ(Letters(sw), c.letters) << c.what;
        ASSERT_EQ(params.sweeps.size(), 1u) << c.what;
        EXPECT_EQ(params.sweeps[0].sweepNumber, 2000);
        EXPECT_EQ(params.sweeps[0].agent.get(), agent.get());
        for (const CalSeqSegment& s : params.sweeps[0].segments)
            EXPECT_NE(s.Get<uint16_t>(CalSeq::kOpcodeSize), 0) << c.what;
    }
}

TEST_F(ConnectedV2, BuildErrorsStopQueueing)
{
    // Band 8: paths whose calibration action no kind list asks for.
    rfpath_fixture::StorePaths(10, 8, 0, {{300, 1, 1, 0, 0, 0, 0, 1, 3}, {400, 2, 2, 0, 0, 0, 0, 0, 3}});
    rfpath_fixture::StoreTuneOrder(10, 8, 0, {{300, 400, 0}});
    const std::string where = "CESCSweepAgentSeqCalConnected_V2::CreateSweepSegmentList_Impl";
    struct Case {
        const char* what;
        std::function<void(ESCSweepParams&)> set;
        std::string error;
        std::string letters;
    };
    const std::vector<Case> cases = {
        {"unknown set-up version", [](ESCSweepParams& p) { p.rxOptions.Radio_Setup_Version = 2; },
         "Error instantiating Radio Setup Builder Object. " + where, ""},
        {"unknown tear-down version",
         [](ESCSweepParams& p) {
             p.rxOptions.Radio_Setup_Version = 2;
             p.rxOptions.Skip_Radio_Setup = 1;
         },
         "Error instantiating Radio Teardown Builder Object. " + where, ""},
        {"no path group", [](ESCSweepParams& p) { p.bands[0].band = 8; },
         "No Opcode generated since there was no RFM paths to be calibrated.\n"
         "Please check RFPathInformation node was executed and its results for this band.",
         "D"},  // the tear-down has no radio to take down
    };
    for (const Case& c : cases) {
        auto agent = std::make_shared<CESCSweepAgentSeqCalConnected_V2>();
        ESCSweepParams entry = Entry();
        c.set(entry);
        CESCParams params = Params(entry);
        sweep sw;
        std::vector<std::string> errors;
        agent->CreateSweepSegmentList(params, sw, 0, errors);
        ASSERT_FALSE(errors.empty()) << c.what;
        EXPECT_EQ(errors.front(), c.error) << c.what;
        EXPECT_EQ(Letters(sw), c.letters) << c.what;
        EXPECT_TRUE(params.sweeps.empty()) << c.what;  // nothing queued
    }
}

TEST_F(ConnectedV2, ChannelListsOfAPathGroup)
{
    CESCSweepAgentSeqCalConnected_V2 agent;
    RZCCalPathGroup group;
    RZCCalPathEntry fbrx;
    fbrx.selected = 1;
    fbrx.rfmPath = ESCLookupKey::ForPathKey(0x12345, 1, 0, 0, 0xFFFF);
    RZCCalPathEntry rx;
    rx.selected = 1;
    rx.receive = 1;
    rx.rfmPath = ESCLookupKey::ForPathKey(0x20, 3, 0, 0, 0xFFFF);
    const int32_t rfMode = CBandHelper::BandNumberToRFMode(3, 10);

    // FBRx side: the path's own 20 values, sorted, the 16 smallest kept.
    RZCSweepParamBlock band = Entry().bands[0];
    RZCFBRxGainParams own;
    for (int32_t f = 20; f > 0; --f)
        own.Frequency_List.push_back(1710000 + f * 1000);
    own.Frequency_List.push_back(1711000);  // a repeat
    band.fbrxGainByPath.Insert(fbrx.rfmPath, own);
    group[0] = {fbrx};
    group[1] = {rx};
    uint8_t flag = 9;
    std::vector<int32_t> F, R;
    agent.BuildPathGroupChannelLists(group, band, rfMode, flag, F, R);
    EXPECT_EQ(flag, 1);
    ASSERT_EQ(F.size(), 16u);
    EXPECT_EQ(F.front(), 1711000);
    EXPECT_EQ(F.back(), 1726000);
    EXPECT_EQ(R, (std::vector<int32_t>{19575, 19300}));

    // Rx side only: channels of one uplink frequency count once (band 3 has
    // no repeats, so the same list twice), ascending by frequency.
    band.common.Frequency_List.clear();
    band.rxGainResolved.Channel_List = {19575, 19300, 19575, 19950, 19200};
    group.erase(0);
    agent.BuildPathGroupChannelLists(group, band, rfMode, flag, F, R);
    EXPECT_EQ(flag, 0);
    EXPECT_TRUE(F.empty());
    EXPECT_EQ(R, (std::vector<int32_t>{19200, 19300, 19575, 19950}));
    std::vector<int32_t> many;
    for (int32_t c = 19200; c < 19200 + 20 * 10; c += 10)
        many.push_back(c);
    band.rxGainResolved.Channel_List = many;
    agent.BuildPathGroupChannelLists(group, band, rfMode, flag, F, R);
    ASSERT_EQ(R.size(), 16u);
    EXPECT_EQ(R.back(), 19350);
}

TEST_F(ConnectedV2, TesterLimitsByModel)
{
    CESCSweepAgentSeqCalConnected_V2 agent;
    struct Case {
        const char* model;
        uint32_t technology, count, ms;
        bool within;
        uint32_t limit;  // 0: not written
    } cases[] = {
        {"CMW500", 10, 4000, 1, true, 0},
        {"cmw500", 10, 4001, 1, false, 0},
        {"Anritsu MT8821", 18, 1000, 9, false, 1500},
        {"Anritsu MT8821", 18, 1000, 8, true, 0},
        {"Anritsu MT8821", 10, 1700, 1, false, 0},
        {"Anritsu MT8821", 10, 1650, 1, true, 0},
        {"MT8870A", 18, 10001, 0, false, 6000},
        {"Anritsu MT8870A", 18, 1000, 7, false, 6000},
        {"Anritsu MT8870A", 10, 20000, 7, true, 0},
        {"E6601", 18, 100000, 100, true, 0},
    };
    for (const Case& c : cases) {
        GetGlobalRepository()->SetString("Call_Processor1Name", c.model, 3);
        uint32_t limit = 0;
        EXPECT_EQ(agent.IsSweepWithinTesterLimits(c.technology, 3, c.count, c.ms, limit), c.within)
            << c.model << " " << c.count;
        EXPECT_EQ(limit, c.limit) << c.model << " " << c.count;
    }
}

TEST_F(ConnectedV2, SweepOverTheLimitsBecomesSerial)
{
    GetGlobalRepository()->SetString("Call_Processor1Name", "CMW500", 3);
    for (bool fbrx : {true, false}) {
        auto agent = std::make_shared<CESCSweepAgentSeqCalConnected_V2>();
        ESCSweepParams entry = Entry();
        entry.rxOptions.Enable_FBRx_Gain = fbrx ? 1 : 0;
        entry.rxOptions.Allow_Fast_Rx_Serial_Cal = 1;
        entry.rxOptions.Enable_Timer = 1;
        entry.rxOptions.Enable_Rx_CharPath_Cal = 1;
        entry.rxOptions.Enable_Rx_FullPath_Cal = 1;
        CESCParams params = Params(entry);
        sweep sw;
        std::vector<std::string> errors;
        agent->CreateSweepSegmentList(params, sw, 0, errors);
        ASSERT_TRUE(errors.empty());
        ASSERT_FALSE(sw.testerSteps.empty());
        // Pretend the sweep had more timings than the tester takes.
        sw.testerSteps.resize(4001, sw.testerSteps.front());
        agent->ApplyTesterSweepLimits(params, sw, 0, errors);
        ASSERT_TRUE(errors.empty());
        const std::vector<ESCSweepParams>& list = params.paramBlock.sweeps;
        if (fbrx) {
            ASSERT_EQ(list.size(), 2u);
            EXPECT_EQ(list[0].rxOptions.Enable_Sweep_Mode, 1);
            EXPECT_EQ(list[0].rxOptions.Enable_FBRx_Gain, 1);
            EXPECT_EQ(list[0].rxOptions.Enable_Rx_Gain, 0);
            EXPECT_EQ(list[0].rxOptions.Enable_Rx_CharPath_Cal, 0);
            const RZCRxCommonOptions& copy = list[1].rxOptions;
            EXPECT_EQ(copy.Enable_FBRx_Gain, 0);
            EXPECT_EQ(copy.Enable_Sweep_Mode, 0);
            EXPECT_EQ(copy.Enable_Rx_Gain, 1);
            EXPECT_EQ(copy.Enable_Rx_CharPath_Cal, 1);
            EXPECT_EQ(copy.Enable_Timer, 0);
            EXPECT_EQ(copy.Enable_Delayed_Response, 1);
            // The rebuilt sweep 0 calibrates FBRx only.
            EXPECT_EQ(Letters(params.sweeps[0]), "R?FFRRFFDT");
        } else {
            ASSERT_EQ(list.size(), 1u);
            EXPECT_EQ(list[0].rxOptions.Enable_Sweep_Mode, 0);
            EXPECT_EQ(list[0].rxOptions.Enable_Timer, 0);
            EXPECT_EQ(list[0].rxOptions.Enable_Delayed_Response, 1);
            EXPECT_EQ(Letters(params.sweeps[0]), "R?XXXXRRXXXXDT");
        }
        for (const CalSeqSegment& s : params.sweeps[0].segments)
            EXPECT_NE(s.Get<uint16_t>(CalSeq::kOpcodeSize), 0);
    }
}

TEST_F(ConnectedV2, MultiDutBookkeeping)
{
    CESCSweepAgentSeqCalConnected_V2 agent;
    auto entry = [](uint16_t device, uint8_t selected) {
        RZCCalPathEntry e;
        e.selected = selected;
        e.rfmPath = ESCLookupKey::ForPathKey(0x20, device, 0, 0, 0xFFFF);
        return e;
    };
    RZCCalPathGroup g;
    g[0] = {entry(1, 1)};
    g[1] = {entry(3, 1), entry(4, 0)};
    bool onlyRxNew = false, noNewFbrx = false, noNewRx = false;
    agent.MarkPathEntriesAcrossSweeps(0, {g}, onlyRxNew, noNewFbrx, noNewRx);
    EXPECT_FALSE(onlyRxNew);
    EXPECT_FALSE(noNewFbrx);
    EXPECT_FALSE(noNewRx);
    g[1].push_back(entry(5, 1));  // a later sweep brings one new Rx path
    agent.MarkPathEntriesAcrossSweeps(0, {g}, onlyRxNew, noNewFbrx, noNewRx);
    EXPECT_TRUE(onlyRxNew);
    EXPECT_TRUE(noNewFbrx);
    EXPECT_FALSE(noNewRx);
    agent.MarkPathEntriesAcrossSweeps(0, {g}, onlyRxNew, noNewFbrx, noNewRx);
    EXPECT_FALSE(onlyRxNew);
    EXPECT_TRUE(noNewFbrx && noNewRx);
    agent.MarkPathEntriesAcrossSweeps(1, {g}, onlyRxNew, noNewFbrx, noNewRx);  // another band entry
    EXPECT_FALSE(noNewFbrx || noNewRx);

    // New Rx keys are counted once; repeats are switched off in the context.
    SweepContext context;
    std::set<ESCLookupKey> keys;
    int32_t counter = 0;
    EXPECT_FALSE(agent.RegisterNewRxPathEntries(context, keys, counter));
    RadioPathEntryV1 a;
    a.selected = 1;
    a.signalPath = 0x20;
    a.rfmDevice = 3;
    RadioPathEntryV1 b = a;
    b.rfmDevice = 4;
    context.pathMap[1] = {a, b};
    EXPECT_TRUE(agent.RegisterNewRxPathEntries(context, keys, counter));
    EXPECT_EQ(counter, 2);
    context.pathMap[1] = {a, b};
    EXPECT_FALSE(agent.RegisterNewRxPathEntries(context, keys, counter));
    EXPECT_EQ(counter, 2);
    EXPECT_EQ(context.pathMap[1][0].selected, 0);

    // A multi-DUT sweep whose band brings nothing new is registered.
    for (uint16_t i : {0, 1}) {
        auto v2 = std::make_shared<CESCSweepAgentSeqCalConnected_V2>();
        CESCParams params = Params(Entry());
        params.paramBlock.sweeps.push_back(Entry());
        params.multiDut = 1;
        sweep sw;
        std::vector<std::string> errors;
        if (i == 1) {  // sweep 0 first, then the same paths again
            v2->CreateSweepSegmentList(params, sw, 0, errors);
            EXPECT_FALSE(sw.segments.empty());
        }
        sweep again;
        v2->CreateSweepSegmentList(params, again, i, errors);
        EXPECT_TRUE(errors.empty());
        bool registered = false;
        v2->IsSweepRegistered(i, registered);
        EXPECT_EQ(registered, i == 1);
        if (i == 1) {
            EXPECT_TRUE(again.segments.empty());
            v2->IsSweepRegistered(i, registered);  // the largest index empties the set
            EXPECT_FALSE(registered);
        }
    }
}

TEST_F(ConnectedV2, MatrixModeSweepPutsFbrxMeasurementsOnWholeFrames)
{
    using detail_ConnectedV2SegmentListTest::MatrixAgent;
    using detail_ConnectedV2SegmentListTest::MatrixTester;
    MatrixTester tester;
    auto agent = std::make_shared<MatrixAgent>(&tester);
    EXPECT_EQ(agent->GetAgentName(), "CESCSweepAgentSeqCalConnected_V2");
    // Two band entries: the second one's first FBRx measurement follows a
    // full radio set-up (a channel retune alone makes no fill target).
    ESCSweepParams entry = Entry();
    entry.bands.push_back(entry.bands[0]);
    CESCParams params = Params(entry);
    sweep sw;
    std::vector<std::string> errors;
    agent->CreateSweepSegmentList(params, sw, 0, errors);
    ASSERT_TRUE(errors.empty());
    ASSERT_EQ(params.sweeps.size(), 1u);
    sweep& built = params.sweeps[0];

    CMatrixModeSequence probe;
    ASSERT_TRUE(probe.FindPeriod(built));
    const uint32_t period = uint32_t(probe.framePeriod);
    ASSERT_GT(period, 0u);
    // Every fill target now starts a whole number of periods after the
    // previous measurement.
    int32_t pos = probe.startPosition, targets = 0;
    for (int32_t next; (next = probe.FindNextMeasurement(built, pos + 1)) >= 0; pos = next, ++targets)
        EXPECT_EQ(probe.SumDurations(built, pos, next) % period, 0u) << next;
    EXPECT_GT(targets, 0);
    ASSERT_FALSE(built.keyedTesterSteps.empty());
    const size_t perFrame = period / probe.step;
    for (const auto& [frame, timings] : built.keyedTesterSteps)
        EXPECT_EQ(timings.size(), perFrame);
    // No-operation segments carry no-operation opcodes: the opcodes were
    // generated after the transformation.
    for (const CalSeqSegment& s : built.segments)
        EXPECT_NE(s.Get<uint16_t>(CalSeq::kOpcodeSize), 0);

    agent->TE_Configure_Sweep(params, 0);
    ASSERT_EQ(tester.configured.size(), built.keyedTesterSteps.size());
    for (const auto& [frame, segments] : tester.configured)
        EXPECT_EQ(segments.size(), perFrame) << frame;
    EXPECT_EQ(tester.arguments, (std::vector<int32_t>{0, 0, 1, 0, 0}));
}

TEST_F(ConnectedV2, MatrixModeResultsFillTheTimingsFrameByFrame)
{
    using detail_ConnectedV2SegmentListTest::MatrixAgent;
    using detail_ConnectedV2SegmentListTest::MatrixTester;
    MatrixTester tester;
    MatrixAgent agent(&tester);
    CESCParams params = Params(Entry());
    params.sweeps.resize(1);
    std::vector<ESCSegmentTiming>& t = params.sweeps[0].testerSteps;
    t.assign(12, BlankTesterStep());
    t[1].execute = 1;
    for (ESCSegmentTiming& x : t)
        x.testerResult = -1.0;
    tester.frames = {{1, 2, 3}, {5, 6, 7}, {9, 10, 11, 12, 13}};  // the last values fall beyond the list

    params.paramBlock.sweeps[0].rxOptions.Enable_Sweep_Mode = 0;
    agent.TE_Fetch_Sweep_Results(params, 0);
    for (const ESCSegmentTiming& x : t)
        EXPECT_EQ(x.testerResult, -1.0);

    params.paramBlock.sweeps[0].rxOptions.Enable_Sweep_Mode = 1;
    agent.TE_Fetch_Sweep_Results(params, 0);
    const std::vector<double> expected = {-1, 1, 2, 3, -1, 5, 6, 7, -1, 9, 10, 11};
    for (size_t k = 0; k < t.size(); ++k)
        EXPECT_EQ(t[k].testerResult, expected[k]) << k;

    // Without frames the tester is not configured.
    agent.TE_Configure_Sweep(params, 0);
    EXPECT_TRUE(tester.arguments.empty());
}

TEST_F(ConnectedV2, ResultHandlersByOptionsHearEveryBandEntry)
{
    using detail_ConnectedV2SegmentListTest::Events;
    using detail_ConnectedV2SegmentListTest::MakeRecording;
    const std::vector<std::pair<int32_t, RZCDataHandleMgr::HandlerFactory>> recording = {
        {0, &MakeRecording<0>}, {1, &MakeRecording<1>}, {11, &MakeRecording<11>}, {12, &MakeRecording<12>}};
    std::vector<std::pair<int32_t, RZCDataHandleMgr::HandlerFactory>> previous;
    for (const auto& [kind, factory] : recording)
        previous.emplace_back(kind, RZCDataHandleMgr::RegisterHandlerKind(kind, factory));

    struct Case {
        const char* what;
        uint16_t type;
        std::function<void(RZCRxCommonOptions&)> set;
        std::vector<std::string> added;
    };
    const std::vector<Case> cases = {
        {"segment discovery first, then FBRx, Rx, XO", 2002,
         [](RZCRxCommonOptions& o) { o.Enable_XO_Cal = 1; }, {"add 12", "add 1", "add 0", "add 11"}},
        {"PRx gain alone asks for the Rx handler", 2000,
         [](RZCRxCommonOptions& o) {
             o.Enable_FBRx_Gain = 0;
             o.Enable_Rx_Gain = 0;
             o.Enable_PRx_Gain = 1;
         },
         {"add 0"}},
        {"type 1005 without gains", 1005,
         [](RZCRxCommonOptions& o) {
             o.Enable_FBRx_Gain = 0;
             o.Enable_Rx_Gain = 0;
         },
         {"add 12"}},
    };
    for (const Case& c : cases) {
        Events().clear();
        CESCSweepAgentSeqCalConnected_V2 agent;
        ESCSweepParams p = Entry();
        p.sweepType = c.type;
        c.set(p.rxOptions);
        agent.RegisterResultHandlers(p);
        EXPECT_EQ(Events(), c.added) << c.what;
    }

    // Each band entry is announced to the whole chain before it is built.
    Events().clear();
    auto agent = std::make_shared<CESCSweepAgentSeqCalConnected_V2>();
    ESCSweepParams entry = Entry();
    entry.bands.push_back(entry.bands[0]);
    entry.bands[1].subBand = 1;
    rfpath_fixture::StoreTwoTxFourRxBand(10, 3, 1);
    CESCParams params = Params(entry);
    sweep sw;
    std::vector<std::string> errors;
    agent->CreateSweepSegmentList(params, sw, 0, errors);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(Events(),
              (std::vector<std::string>{"add 1", "add 0", "1 hears 10/3/0", "0 hears 10/3/0", "1 hears 10/3/1",
                                        "0 hears 10/3/1"}));
    for (const auto& [kind, factory] : previous)
        RZCDataHandleMgr::RegisterHandlerKind(kind, factory);
}

TEST_F(ConnectedV2, DataExchangeSweepHasOnlyDataSegments)
{
    CESCSweepAgentSeqCalConnected_V2 agent;
    ESCSweepParams entry = Entry();
    entry.bands.push_back(entry.bands[0]);
    CESCParams params = Params(entry);
    sweep sw;
    sw.testerSteps.resize(3);
    std::vector<std::string> errors;
    agent.CreateDataExchangeSegmentList(params, sw, 0, errors);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(sw.sweepNumber, 2000);
    EXPECT_EQ(Letters(sw), "DD");

    params.paramBlock.rfMode = 2;  // GSM: no data exchange
    agent.CreateDataExchangeSegmentList(params, sw, 0, errors);
    EXPECT_EQ(Letters(sw), "");
}

namespace {
namespace detail_ConnectedV2SegmentListTest {

template <class T>
T Row(const std::vector<int32_t>& values, int32_t id)
{
    T r;
    for (size_t c = 0; c < values.size(); ++c)
        r.SetColumnValue(T::Columns().names[c], values[c]);
    r.SetColumnValue("UniqueID", id);
    return r;
}

// LTE band 5: `pairs` pairs of receive paths, each pair its own receive
// tune order; no transmit path.
void StoreReceivePairs(int32_t pairs)
{
    std::vector<Rfmpathrecord> paths;
    std::vector<TxRxCalibrationAction> actions;
    std::vector<ConcurrentTune> tune;
    for (int32_t k = 0; k < 2 * pairs; ++k) {
        const int32_t id = 1000 + k;
        paths.push_back(Row<Rfmpathrecord>({id, 0x400 + k, k % 60, k / 60, 0, k, 0, 0, 1}, k));
        TxRxCalibrationAction a;
        a.SetValue("Path ID", id);
        a.SetValue("Tx Rx Calibration Action", 1);
        a.SetColumnValue("UniqueID", k);
        actions.push_back(a);
        const int32_t first = 1000 + (k & ~1);
        tune.push_back(Row<ConcurrentTune>({id, first, 0}, 2 * k));
        tune.push_back(Row<ConcurrentTune>({id, first + 1, 0}, 2 * k + 1));
    }
    rfpath_fixture::Store(10, 5, 0, paths);
    rfpath_fixture::Store(10, 5, 0, actions);
    rfpath_fixture::Store(10, 5, 0, tune);
}

} // namespace detail_ConnectedV2SegmentListTest
} // namespace

TEST_F(ConnectedV2, DataExchangeAfterTheGroupThatPassesOneHundredTwentyFourNewRxPaths)
{
    detail_ConnectedV2SegmentListTest::StoreReceivePairs(64);
    auto agent = std::make_shared<CESCSweepAgentSeqCalConnected_V2>();
    ESCSweepParams entry = Entry();
    entry.rxOptions.Enable_FBRx_Gain = 0;
    entry.rxOptions.Enable_Multiple_Rx_Path_Cal = 1;
    entry.rxOptions.Enable_Sweep_Mode = 0;  // no Rx-only FBRx step
    RZCSweepParamBlock& b = entry.bands[0];
    b.band = 5;
    b.pathSelection = 1;  // whole tune orders: one group per pair
    b.common.Frequency_List.clear();
    b.rxGainResolved.Frequency_List = {826500};
    CESCParams params = Params(entry);
    sweep sw;
    std::vector<std::string> errors;
    agent->CreateSweepSegmentList(params, sw, 0, errors);
    ASSERT_TRUE(errors.empty()) << errors.front();
    const std::string letters = Letters(sw);
    // 64 groups of two new paths: the 63rd group brings the count to 126,
    // so a data exchange follows it; the band entry ends with another one.
    const size_t first = letters.find('D');
    ASSERT_NE(first, std::string::npos);
    const size_t second = letters.find('D', first + 1);
    ASSERT_NE(second, std::string::npos);
    EXPECT_GT(second, first + 1);  // the 64th group lies between them
    EXPECT_EQ(letters.substr(second), "DT");
    const size_t perGroup = (second - first - 1);
    EXPECT_EQ(first, 63 * perGroup + 1) << letters;  // + the polling segment of the first set-up
}
