// The calibration-time chain: classification of segments, radio set-up
// levels and context, the data and polling rules, the per-band work sizes
// after a sweep, and a connected sweep built by the sequence builders fed
// through the result chain and then the calibration-time chain.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <typeinfo>
#include <string>
#include <vector>

#include "logging/CalTimeDetailsCollector.h"
#include "phonelib/band/CBandHelper.h"
#include "phonelib/ftm/CalSeqSegment.h"
#include "repository/IGlobalRepository.h"
#include "rzc/RZCCalTimeDetailsHandlerMgr.h"
#include "rzc/RZCDataHandleMgr.h"
#include "rzc/RZCRxGainDataHandler.h"
#include "rzc/RZCTxDataHandler.h"
#include "rzc/XptCalTimeDetails.h"
#include "sweep/CSequenceBuilderDataExchange.h"
#include "sweep/CSequenceBuilderFBRxGain_v1.h"
#include "sweep/CSequenceBuilderRadioSetupV1.h"
#include "sweep/CSequenceBuilderRxGain.h"
#include "sweep/CSequenceBuilderTearDownV1.h"
#include "sweep/FbrxGainResults.h"
#include "sweep/Sweep.h"
#include "sweep/SweepParams.h"

namespace detail_CalTimeDetailsTest {

constexpr int32_t kRxGain = 0, kFbrxGain = 1, kRadioSetup = 2, kData = 3, kPolling = 4, kApt = 5, kXpt = 6;

// A segment with build and execute activities and its three lengths.
CalSeqSegment Segment(uint16_t build, uint16_t exec, uint16_t length, uint64_t buildLength = 0, uint64_t execLength = 0)
{
    CalSeqSegment s;
    CalSeqSegment_Init(&s);
    s.Set<uint16_t>(CalSeq::kBuildType, build);
    s.Set<uint16_t>(CalSeq::kExecType, exec);
    s.Set<uint16_t>(CalSeq::kInterval, length);
    s.Set<uint64_t>(111, buildLength);
    s.Set<uint64_t>(123, execLength);
    return s;
}

// A radio set-up build (and optionally execute) with its payload.
CalSeqSegment SetUpSegment(uint16_t technology, uint16_t band, uint8_t subBand, uint8_t level, uint8_t tearDown,
                         uint16_t length, uint64_t buildLength, uint16_t exec = 0, uint64_t execLength = 0)
{
    CalSeqSegment s = Segment(1, exec, length, buildLength, execLength);
    s.radioSetup.reset(new ftm_cal_seq_bld_radio_setup_params());
    uint8_t* p = s.radioSetup->bytes.data();
    p[1] = level;
    std::memcpy(p + 2, &technology, 2);
    p[4] = tearDown;
    std::memcpy(p + 6, &band, 2);
    p[8] = subBand;
    return s;
}

CalSeqSegment DataSegment(uint8_t requestFlag, uint16_t length, uint64_t buildLength)
{
    CalSeqSegment s = Segment(0, 0, length, buildLength);
    s.dataRequest.reset(new ftm_seq_cal_data_opcode_req());
    s.dataRequest->isDataRequest = requestFlag;
    s.dataResponse.reset(new ftm_seq_cal_data_opcode_res());
    return s;
}

CalSeqSegment PollingSegment(uint64_t eventMask, uint16_t length)
{
    CalSeqSegment s = Segment(0, 0, length, 777);
    s.polling.reset(new cal_sweep_polling());
    s.polling->eventMask = eventMask;
    return s;
}

const CalTimeDetailsRecord& Record(int32_t technology, int32_t band, uint8_t subBand, int32_t calType, int32_t type)
{
    static const CalTimeDetailsRecord none{};
    const CalTimeDetailsRecord* r = GetCalTimeDetailsCollector().Find(technology, {band, subBand}, calType, type);
    return r != nullptr ? *r : none;
}

bool Has(int32_t technology, int32_t band, uint8_t subBand, int32_t calType, int32_t type)
{
    return GetCalTimeDetailsCollector().Find(technology, {band, subBand}, calType, type) != nullptr;
}

// FBRx gain results of a band as the results repository answers them.
class FbrxResults : public IFbrxGainResultsSource {
public:
    std::vector<FbrxGainPathResult> GetResults(int32_t technology, int32_t band, uint8_t subBand) override
    {
        return technology == 10 && band == 3 && subBand == 0 ? paths : std::vector<FbrxGainPathResult>{};
    }
    std::vector<FbrxGainPathResult> paths;
};

// A path with modes of the given channel counts, each channel with the
// given number of gain-state entries.
FbrxGainPathResult FbrxPath(int32_t signalPath, uint16_t device, const std::vector<size_t>& channelsPerMode,
                            size_t gainStates)
{
    FbrxGainPathResult p;
    p.signalPath = signalPath;
    p.rfmDevice = device;
    for (size_t n : channelsPerMode) {
        FbrxGainGroup g;
        g.channels.resize(n);
        for (FbrxGainChannelEntry& c : g.channels)
            c.measurements.resize(gainStates);
        p.groups.push_back(g);
    }
    return p;
}

// An Rx gain path result with its channel count and LNA state mask.
void AddRxPath(int technology, int band, uint8_t subBand, uint16_t device, uint8_t channels, uint16_t mask)
{
    RZCRxGainDataHandler::RxGainPathRecord r;
    r.entry[30] = channels;
    std::memcpy(r.entry.data() + 16, &mask, 2);
    ESCLookupKey key = ESCLookupKey::ForPathKey(1, device, 0, 0, 0xFFFF);
    RZCRxGainDataHandler::GetRxGainPathResults({technology, band, subBand})[key] = r;
}

class CalTimeDetails : public ::testing::Test {
protected:
    void SetUp() override { Clean(); }
    void TearDown() override
    {
        SetFbrxGainResultsSource(previousSource_);
        Clean();
    }
    void Clean()
    {
        GetCalTimeDetailsCollector().Reset();
        RZCRxGainDataHandler::State() = RZCRxGainDataHandler::Stores{};
        for (const char* key : {"AptCalTimeDetailsMap", kXptCalTimeDetailsKey})
            if (GetGlobalRepository()->HasKey(key))
                GetGlobalRepository()->RemoveValue(key);
    }
    void InstallFbrx() { previousSource_ = SetFbrxGainResultsSource(&fbrx_); }

    FbrxResults fbrx_;
    IFbrxGainResultsSource* previousSource_ = QueryFbrxSourceUnchanged();

private:
    static IFbrxGainResultsSource* QueryFbrxSourceUnchanged()
    {
        IFbrxGainResultsSource* current = SetFbrxGainResultsSource(nullptr);
        SetFbrxGainResultsSource(current);
        return current;
    }
};

} // namespace detail_CalTimeDetailsTest

using namespace detail_CalTimeDetailsTest;

TEST_F(CalTimeDetails, EmptyChainAndUnknownKindsBookNothing)
{
    RZCCalTimeDetailsHandlerMgr mgr;
    EXPECT_FALSE(mgr.HandleSegment(SetUpSegment(10, 3, 0, 0, 0, 100, 200, 1)));
    EXPECT_FALSE(mgr.HandleSegment(Segment(9, 9, 100)));
    EXPECT_TRUE(GetCalTimeDetailsCollector().Records().empty());
    // An unknown kind creates nothing but still sets the cal type.
    mgr.AddCalTimeHandler(7, 4);
    EXPECT_EQ(mgr.Head(), nullptr);
    EXPECT_EQ(GetCalTimeDetailsCollector().GetCalType(), 4);
    mgr.AddCalTimeHandler(-1, 1);
    EXPECT_EQ(mgr.Head(), nullptr);
    EXPECT_FALSE(mgr.HandleSegment(Segment(2, 2, 100)));
    EXPECT_TRUE(GetCalTimeDetailsCollector().Records().empty());
}

TEST_F(CalTimeDetails, ChainOrderAndRelease)
{
    auto mgr = std::make_unique<RZCCalTimeDetailsHandlerMgr>();
    for (int kind : {1, 0, 2, 4, 3})
        mgr->AddCalTimeHandler(kind, 1);
    std::vector<std::string> classes;
    for (RZCCalTimeDetailsHandler* h = mgr->Head().get(); h != nullptr; h = h->Next().get())
        classes.push_back(typeid(*h).name());
    const std::vector<std::string> expected = {
        typeid(RZCCalTimeDetailsFBRxGainHandler).name(), typeid(RZCCalTimeDetailsRxGainHandler).name(),
        typeid(RZCCalTimeDetailsRadioSetupHandler).name(), typeid(RZCCalTimeDetailsPollingHandler).name(),
        typeid(RZCCalTimeDetailsDataHandler).name()};
    EXPECT_EQ(classes, expected);
    std::weak_ptr<RZCCalTimeDetailsHandler> tail = mgr->Head()->Next()->Next()->Next()->Next();
    mgr.reset();
    EXPECT_TRUE(tail.expired());
}

// Each segment kind lands in its segment type's record of the context set by
// the radio set-up before it; build and execute counts, and the lengths the
// APT and XPT kinds sum (always their 64-bit lengths).
TEST_F(CalTimeDetails, SegmentsAreClassifiedByBuildAndExecuteActivity)
{
    struct Case {
        const char* name;
        uint16_t build, exec;
        int32_t type;
        uint64_t builds, executes, lengthTotal;
        bool handled;
    };
    const Case cases[] = {
        {"Rx gain build", 2, 0, kRxGain, 1, 0, 0, true},
        {"Rx gain execute", 0, 2, kRxGain, 0, 1, 0, true},
        {"FBRx gain build and execute", 9, 9, kFbrxGain, 1, 1, 0, true},
        {"FBRx build, Rx execute (FBRx)", 9, 2, kFbrxGain, 1, 0, 0, true},
        {"FBRx build, Rx execute (Rx)", 9, 2, kRxGain, 0, 1, 0, true},
        {"APT build", 6, 0, kApt, 1, 0, 50000, true},
        {"APT execute", 0, 6, kApt, 0, 1, 70000, true},
        {"XPT build and execute", 7, 7, kXpt, 1, 1, 120000, true},
        {"unknown activity", 12, 13, kXpt, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GetCalTimeDetailsCollector().Reset();
        RZCCalTimeDetailsHandlerMgr mgr;
        for (int kind : {1, 0, 2, 4, 3, 5, 6})
            mgr.AddCalTimeHandler(kind, 1);
        EXPECT_FALSE(mgr.HandleSegment(SetUpSegment(1, 5, 2, 1, 0, 300, 4000)));
        EXPECT_EQ(mgr.HandleSegment(Segment(c.build, c.exec, 1000, 50000, 70000)), c.handled);
        if (c.builds + c.executes == 0) {
            EXPECT_FALSE(Has(1, 5, 2, 1, c.type));
            continue;
        }
        const CalTimeDetailsRecord& r = Record(1, 5, 2, 1, c.type);
        EXPECT_EQ(r.buildSegments, c.builds);
        EXPECT_EQ(r.executeSegments, c.executes);
        EXPECT_EQ(r.segmentLengthTotal, c.lengthTotal);
    }
}

TEST_F(CalTimeDetails, RadioSetupLevelsContextAndTearDown)
{
    for (int32_t calType : {1, 0}) {
        SCOPED_TRACE(calType);
        GetCalTimeDetailsCollector().Reset();
        RZCCalTimeDetailsHandlerMgr mgr;
        mgr.AddCalTimeHandler(2, calType);
        auto* setup = dynamic_cast<RZCCalTimeDetailsRadioSetupHandler*>(mgr.Head().get());
        ASSERT_NE(setup, nullptr);
        // An execute before any build: counted under no level, but reported.
        EXPECT_TRUE(mgr.HandleSegment(Segment(0, 1, 10, 0, 20)));
        EXPECT_EQ(Record(-1, -1, 255, calType, kRadioSetup).radioSetupSegments,
                  CalTimeDetailsRecord{}.radioSetupSegments);

        const uint64_t fullBuild = calType == 1 ? 600 : 61000;
        EXPECT_FALSE(mgr.HandleSegment(SetUpSegment(10, 3, 1, 0, 0, 600, 61000)));
        EXPECT_TRUE(mgr.HandleSegment(Segment(0, 1, 650, 0, 65000)));
        EXPECT_FALSE(mgr.HandleSegment(SetUpSegment(10, 3, 1, 3, 0, 200, 21000)));
        EXPECT_TRUE(mgr.HandleSegment(Segment(0, 1, 250, 0, 25000)));
        EXPECT_EQ(setup->SetupLevel(), 3u);
        const CalTimeDetailsRecord& r = Record(10, 3, 1, calType, kRadioSetup);
        EXPECT_EQ(r.radioSetupSegments[0][0], 1u);
        EXPECT_EQ(r.radioSetupSegments[0][1], 1u);
        EXPECT_EQ(r.radioSetupSegments[3][0], 1u);
        EXPECT_EQ(r.radioSetupSegments[3][1], 1u);
        EXPECT_EQ(r.radioSetupLengths[0][0], fullBuild);
        EXPECT_EQ(r.radioSetupLengths[0][1], calType == 1 ? 650u : 65000u);
        EXPECT_EQ(r.radioSetupLengths[3][0], calType == 1 ? 200u : 21000u);
        EXPECT_EQ(r.radioSetupLengths[3][1], calType == 1 ? 250u : 25000u);
        EXPECT_EQ(r.lastFullBuildLength, fullBuild);
        EXPECT_EQ(r.pathAggregations, 1u);  // level 0 counts, level 3 not

        // A tear-down is counted under the previous context; the level stays.
        EXPECT_FALSE(mgr.HandleSegment(SetUpSegment(18, 77, 9, 5, 1, 100, 100)));
        EXPECT_EQ(Record(10, 3, 1, calType, kRadioSetup).teardownSegments, 1u);
        EXPECT_FALSE(Has(18, 77, 9, calType, kRadioSetup));
        EXPECT_EQ(setup->SetupLevel(), 3u);

        // Band and path levels aggregate paths; a level above 5 sets the
        // context and counts nothing.
        mgr.HandleSegment(SetUpSegment(10, 3, 1, 1, 0, 1, 1));
        mgr.HandleSegment(SetUpSegment(10, 3, 1, 2, 0, 1, 1));
        mgr.HandleSegment(SetUpSegment(10, 3, 1, 4, 0, 1, 1));
        EXPECT_EQ(Record(10, 3, 1, calType, kRadioSetup).pathAggregations, 3u);
        mgr.HandleSegment(SetUpSegment(10, 41, 0, 6, 0, 1, 1, 1, 1));
        EXPECT_EQ(GetCalTimeDetailsCollector().GetBand(), (CalTimeBandKey{41, 0}));
        EXPECT_EQ(setup->SetupLevel(), 6u);
        EXPECT_FALSE(Has(10, 41, 0, calType, kRadioSetup));
    }
}

// Builds run before executes: the FBRx gain execute of a segment that also
// sets the radio up is counted under that segment's own band.
TEST_F(CalTimeDetails, ExecuteOfASetUpSegmentLandsUnderItsOwnSetUp)
{
    RZCCalTimeDetailsHandlerMgr mgr;
    for (int kind : {1, 2})
        mgr.AddCalTimeHandler(kind, 1);
    mgr.HandleSegment(SetUpSegment(10, 3, 0, 0, 0, 100, 100));
    EXPECT_TRUE(mgr.HandleSegment(SetUpSegment(10, 7, 0, 1, 0, 100, 100, 9)));
    EXPECT_EQ(Record(10, 7, 0, 1, kFbrxGain).executeSegments, 1u);
    EXPECT_FALSE(Has(10, 3, 0, 1, kFbrxGain));
}

TEST_F(CalTimeDetails, DataAndPollingSegments)
{
    for (int32_t calType : {1, 2}) {
        SCOPED_TRACE(calType);
        GetCalTimeDetailsCollector().Reset();
        RZCCalTimeDetailsHandlerMgr mgr;
        for (int kind : {2, 4, 3})
            mgr.AddCalTimeHandler(kind, calType);
        mgr.HandleSegment(SetUpSegment(18, 78, 0, 0, 0, 100, 100));
        // A data response whose request flag byte is 0 is not counted.
        EXPECT_FALSE(mgr.HandleSegment(DataSegment(0, 900, 9000)));
        EXPECT_FALSE(Has(18, 78, 0, calType, kData));
        EXPECT_TRUE(mgr.HandleSegment(DataSegment(1, 1000, 10000)));
        EXPECT_TRUE(mgr.HandleSegment(DataSegment(1, 1200, 12000)));
        const CalTimeDetailsRecord& data = Record(18, 78, 0, calType, kData);
        EXPECT_EQ(data.buildSegments, 2u);
        EXPECT_EQ(data.segmentLengthTotal, calType == 1 ? 1200u : 12000u);  // set, not added

        EXPECT_FALSE(mgr.HandleSegment(PollingSegment(0, 500)));
        EXPECT_TRUE(mgr.HandleSegment(PollingSegment(8, 400)));
        EXPECT_TRUE(mgr.HandleSegment(PollingSegment(uint64_t(1) << 40, 300)));
        const CalTimeDetailsRecord& polling = Record(18, 78, 0, calType, kPolling);
        EXPECT_EQ(polling.buildSegments, 2u);
        EXPECT_EQ(polling.segmentLengthTotal, 300u);  // always the 16-bit length
    }
}

TEST_F(CalTimeDetails, FbrxGainWorkOfABand)
{
    InstallFbrx();
    RZCCalTimeDetailsHandlerMgr mgr;
    mgr.AddCalTimeHandler(1, 1);
    ESCSweepParams params;
    params.sweepType = 2000;
    params.rxOptions.Enable_FBRx_Gain = 1;
    params.bands.resize(2);
    params.bands[0].band = 3;
    params.bands[0].common.Meas_Seg_Duration_us = 3000;
    params.bands[1].band = 7;
    params.bands[1].common.Meas_Seg_Duration_us = 2000;
    // Three paths; the third is skipped by its parameters but still counted
    // as a path.
    fbrx_.paths = {FbrxPath(20, 1, {4, 2}, 8), FbrxPath(21, 1, {4}, 8), FbrxPath(22, 2, {16}, 8)};
    RZCFBRxGainParams skip;
    skip.Skip_Path = 1;
    params.bands[0].fbrxGainByPath.Insert(ESCLookupKey::ForPathKey(22, 2, 0, 0, 0xFFFF), skip);
    mgr.CollectSweepDetails(10, params, {});

    const CalTimeDetailsRecord& r = Record(10, 3, 0, 1, kFbrxGain);
    EXPECT_EQ(r.entryCount, 1u);
    EXPECT_DOUBLE_EQ(r.paths, 3.0);
    EXPECT_EQ(r.segmentLengthTotal, 3000u);
    EXPECT_DOUBLE_EQ(r.channels, 10.0 / 3.0);
    EXPECT_DOUBLE_EQ(r.gainStates, 80.0 / (3.0 * (10.0 / 3.0)));
    EXPECT_DOUBLE_EQ(r.gainStatesPerSegment, 1.0);
    EXPECT_DOUBLE_EQ(r.bandwidths, 1.0);

    // A band without results: one entry, no channels and gain states.
    const CalTimeDetailsRecord& empty = Record(10, 7, 0, 1, kFbrxGain);
    EXPECT_EQ(empty.entryCount, 1u);
    EXPECT_EQ(empty.segmentLengthTotal, 2000u);
    EXPECT_DOUBLE_EQ(empty.paths, 0.0);
    EXPECT_DOUBLE_EQ(empty.channels, 0.0);
    EXPECT_DOUBLE_EQ(empty.gainStates, 0.0);
    EXPECT_DOUBLE_EQ(empty.gainStatesPerSegment, 1.0);
    EXPECT_DOUBLE_EQ(empty.bandwidths, 1.0);

    // Without the FBRx gain kind at the head the work is not booked.
    GetCalTimeDetailsCollector().Reset();
    RZCCalTimeDetailsHandlerMgr rxFirst;
    rxFirst.AddCalTimeHandler(0, 1);
    rxFirst.AddCalTimeHandler(1, 1);
    rxFirst.CollectSweepDetails(10, params, {});
    EXPECT_TRUE(GetCalTimeDetailsCollector().Records().empty());
}

TEST_F(CalTimeDetails, RxGainWorkOfABandUsesIntegerAverages)
{
    RZCCalTimeDetailsHandlerMgr mgr;
    mgr.AddCalTimeHandler(0, 1);
    AddRxPath(1, 5, 0, 1, 4, 0x000F);
    AddRxPath(1, 5, 0, 2, 4, 0x0007);
    AddRxPath(1, 5, 0, 3, 5, 0xF003);  // bits above 11 are no gain states
    ESCSweepParams params;
    params.sweepType = 2005;
    params.rxOptions.Enable_DRx_Gain = 1;
    params.bands.resize(1);
    params.bands[0].band = 5;
    params.bands[0].common.Meas_Seg_Duration_us = 1500;
    params.bands[0].rxGain.Num_Gain_States_Per_Segment = 3;

    // Without the calibration-time flag nothing is booked.
    mgr.CollectSweepDetails(1, params, {});
    EXPECT_TRUE(GetCalTimeDetailsCollector().Records().empty());

    params.rxOptions.Enable_Cal_Time_Logging = 1;
    mgr.CollectSweepDetails(1, params, {});
    const CalTimeDetailsRecord& r = Record(1, 5, 0, 1, kRxGain);
    EXPECT_EQ(r.entryCount, 1u);
    EXPECT_DOUBLE_EQ(r.channels, 4.0);    // 13 / 3
    EXPECT_DOUBLE_EQ(r.gainStates, 3.0);  // (4 + 3 + 2) / 3
    EXPECT_DOUBLE_EQ(r.paths, 3.0);
    EXPECT_DOUBLE_EQ(r.gainStatesPerSegment, 3.0);
    EXPECT_DOUBLE_EQ(r.bandwidths, 1.0);
    EXPECT_EQ(r.segmentLengthTotal, 1500u);

    // A band without Rx results adds an entry with no paths.
    params.bands[0].band = 6;
    mgr.CollectSweepDetails(1, params, {});
    const CalTimeDetailsRecord& none = Record(1, 6, 0, 1, kRxGain);
    EXPECT_EQ(none.entryCount, 1u);
    EXPECT_DOUBLE_EQ(none.paths, 0.0);
    EXPECT_DOUBLE_EQ(none.channels, 0.0);
}

TEST_F(CalTimeDetails, SweepTypesWithoutAccounting)
{
    InstallFbrx();
    fbrx_.paths = {FbrxPath(20, 1, {4}, 8)};
    AddRxPath(10, 3, 0, 1, 4, 0x000F);
    RZCCalTimeDetailsHandlerMgr mgr;
    for (int kind : {1, 0, 2, 4, 3})
        mgr.AddCalTimeHandler(kind, 1);
    ESCSweepParams params;
    params.rxOptions.Enable_FBRx_Gain = 1;
    params.rxOptions.Enable_Rx_Gain = 1;
    params.rxOptions.Enable_Cal_Time_Logging = 1;
    params.bands.resize(1);
    params.bands[0].band = 3;
    ESCLookupMap<RZCTxSweepParams> tx;
    RZCTxSweepParams entry;
    entry.txOptions.Enable_APT_Linearizers = 1;
    entry.txOptions.Enable_Tx_XPT_Calibration = 1;
    tx.Insert(ESCLookupKey::Wildcard(), entry);
    for (uint16_t type : {1000, 1001, 1004, 2002, 2003, 2004, 3000}) {
        params.sweepType = type;
        mgr.CollectSweepDetails(10, params, tx);
        EXPECT_TRUE(GetCalTimeDetailsCollector().Records().empty()) << type;
    }
}

TEST_F(CalTimeDetails, UnconnectedSweepAptAndXptWork)
{
    RZCCalTimeDetailsHandlerMgr mgr;  // the unconnected accounting needs no chain
    ESCSweepParams params;
    params.sweepType = 2001;
    ESCLookupMap<RZCTxSweepParams> tx;
    tx.band = 41;
    tx.subBand = 2;
    RZCTxSweepParams entry;
    tx.Insert(ESCLookupKey::Wildcard(), entry);

    // No Tx linearizer and no XPT calibration entries: nothing.
    mgr.CollectSweepDetails(18, params, tx);
    EXPECT_TRUE(GetCalTimeDetailsCollector().Records().empty());

    // APT linearizers without details: the zeroed record of the context only.
    entry.txOptions.Enable_AAPT_Linearizers = 1;
    tx.Insert(ESCLookupKey::Wildcard(), entry);
    mgr.CollectSweepDetails(18, params, tx);
    ASSERT_TRUE(Has(18, 41, 2, 10, kApt));
    EXPECT_EQ(Record(18, 41, 2, 10, kApt).entryCount, 0u);

    // With details of the sub-band (key 2): taken out of the repository.
    std::map<int32_t, txCalTimeDetailsType> apt;
    apt[2].values[0] = 2;
    apt[2].values[1] = 3;
    apt[2].values[2] = 8;
    apt[2].values[3] = 99;
    apt[2].values[4] = 16;
    apt[5].values[0] = 1;
    GetGlobalRepository()->SetContainerItem("AptCalTimeDetailsMap", apt, 3);
    mgr.CollectSweepDetails(18, params, tx);
    const CalTimeDetailsRecord& a = Record(18, 41, 2, 10, kApt);
    EXPECT_EQ(a.entryCount, 1u);
    EXPECT_DOUBLE_EQ(a.paths, 2.0);
    EXPECT_DOUBLE_EQ(a.bandwidths, 3.0);
    EXPECT_DOUBLE_EQ(a.gainStates, 8.0);
    EXPECT_DOUBLE_EQ(a.channels, 16.0);
    EXPECT_DOUBLE_EQ(a.gainStatesPerSegment, 1.0);
    EXPECT_FALSE(Has(18, 41, 2, 10, kXpt));

    // XPT calibration searched in the first per-band map when there is one.
    entry.txOptions = RZCTxCommonOptions{};
    tx.Insert(ESCLookupKey::Wildcard(), entry);
    RZCTxSweepParams xptEntry;
    xptEntry.txOptions.Enable_Tx_XPT_Calibration = 1;
    params.subBandBandwidthMaps[2][0].Insert(ESCLookupKey::Wildcard(), xptEntry);
    mgr.CollectSweepDetails(18, params, tx);  // no details stored: zeros
    const CalTimeDetailsRecord& x = Record(18, 41, 2, 10, kXpt);
    EXPECT_EQ(x.entryCount, 1u);
    EXPECT_DOUBLE_EQ(x.gainStatesPerSegment, 1.0);
    EXPECT_DOUBLE_EQ(x.channels, 0.0);

    XptCalTimeDetailsMap details;
    details[18][{41, 2}] = {4, 6, 0.5, 2, 3};
    GetGlobalRepository()->SetContainerItem(kXptCalTimeDetailsKey, details, 3);
    mgr.CollectSweepDetails(18, params, tx);
    EXPECT_EQ(x.entryCount, 2u);
    EXPECT_DOUBLE_EQ(x.channels, 4.0);
    EXPECT_DOUBLE_EQ(x.gainStates, 6.0);
    EXPECT_DOUBLE_EQ(x.xptDetail, 0.5);
    EXPECT_DOUBLE_EQ(x.bandwidths, 2.0);
    EXPECT_DOUBLE_EQ(x.paths, 3.0);
    EXPECT_DOUBLE_EQ(x.gainStatesPerSegment, 2.0);

    // Details stored, but not for this band: the look-up's error leaves.
    tx.band = 40;
    EXPECT_THROW(mgr.CollectSweepDetails(18, params, tx), std::out_of_range);
}

// A connected LTE sweep built by the sequence builders (full radio set-up,
// FBRx gain, Rx gain, data step, tear-down), each segment handed to the
// result chain and then to the calibration-time chain as the sweep agent
// does, then the sweep's work added per band.
TEST_F(CalTimeDetails, ConnectedSweepFromTheSequenceBuilders)
{
    ESCSweepParams params;
    params.sweepType = 2000;
    params.rzc = true;
    params.bands.resize(1);
    RZCSweepParamBlock& b = params.bands[0];
    b.band = 3;
    b.common.Config_Seg_Duration_us = 60000;
    b.common.Tuning_Seg_Duration_us = 36000;
    b.common.Meas_Seg_Duration_us = 3000;
    b.common.Data_Seg_Duration_us = 12000;
    b.common.bandwidthType = 3;
    b.common.Channel_List = {19575};
    RZCFBRxGainParams f;
    f.Gain_State_List = {5, 3, 1};
    f.Tx_Power_dBm_List = {10, 0, -10};
    f.PA_State_List = {3, 2, 1};
    f.RGI_List = {50, 40, 30};
    f.Bias_List = {800, 700, 600};
    f.Icq_List = {11, 12, 13};
    f.IQGain_List = {2000};
    f.Number_Of_Captures = 1;
    f.Channel_List = {19575};
    b.fbrxGainByPath.Insert(ESCLookupKey::Wildcard(), f);
    b.rxGain.Gain_States = {0, 1, 2, 3};
    b.rxGain.DL_Powers = {-60, -60, -50, -50};
    b.rxGain.Gain_Limit_Max = {10, 11, 12, 13};
    b.rxGain.Gain_Limit_Min = {-10, -11, -12, -13};
    b.rxGain.Num_Gain_States_Per_Segment = 4;
    params.rxOptions.Enable_FBRx_Gain = 1;
    params.rxOptions.Enable_PRx_Gain = 1;
    params.rxOptions.Enable_Cal_Time_Logging = 1;

    SweepContext ctx;
    ctx.technology = 10;
    ctx.band = 3;
    ctx.rfMode = CBandHelper::BandNumberToRFMode(3, 10);
    ctx.bandwidthList = {3};
    ctx.bandwidthType = 3;
    ctx.bandwidthIndex = 0;
    ctx.channel = 19575;
    ctx.channelIndex = 0;
    ctx.channelCount = 1;
    ctx.bandIndex = 0;
    ctx.rfPathIndex = 0;
    ctx.nvWriteStep = 1;
    auto path = [](int32_t signal, uint16_t device, uint8_t direction) {
        RadioPathEntryV1 e;
        e.selected = 1;
        e.signalPath = signal;
        e.rfmDevice = device;
        e.antennaPath = 0;
        e.pllId = 0;
        e.direction = direction;
        return e;
    };
    ctx.pathMap[0] = {path(20, 1, 0)};
    ctx.pathMap[1] = {path(10, 2, 1), path(11, 3, 1)};

    sweep sw;
    sw.sweepNumber = 2000;
    std::vector<std::string> errors;
    CSequenceBuilderRadioSetupV1 setup;
    CSequenceBuilderFBRxGain_v1 fbrx(0, 0);
    CSequenceBuilderRxGain rx;
    CSequenceBuilderDataExchange data;
    CSequenceBuilderTearDownV1 tearDown;
    ctx.segmentKind = 1;
    ctx.builderIndex = 0;
    setup.AppendSegments(ctx, params, sw, errors);
    ctx.builderIndex = 1;
    fbrx.AppendSegments(ctx, params, sw, errors);
    ctx.builderIndex = 2;
    rx.AppendSegments(ctx, params, sw, errors);
    ctx.segmentKind = 8;
    ctx.builderIndex = 3;
    data.AppendSegments(ctx, params, sw, errors);
    ctx.builderIndex = 4;
    tearDown.AppendSegments(ctx, params, sw, errors);
    ASSERT_TRUE(errors.empty());
    // set-up build and execute, FBRx build and execute, two Rx gain
    // build/execute pairs (two downlink levels), data, tear-down
    ASSERT_EQ(sw.segments.size(), 10u);

    // The agent's handler set-up: result kinds 1 (not in this build) and 0,
    // calibration-time kinds 1 and 0, then 2, 4 and 3, all with cal type 1.
    RZCDataHandleMgr results;
    results.AddDataHandler(0);
    RZCCalTimeDetailsHandlerMgr calTime;
    for (int kind : {1, 0, 2, 4, 3})
        calTime.AddCalTimeHandler(kind, 1);
    for (const CalSeqSegment& s : sw.segments) {
        results.HandleSweepSegment(s, nullptr);
        calTime.HandleSegment(s);
    }

    // The results of the band as the FBRx gain and Rx gain handlers stored them.
    InstallFbrx();
    fbrx_.paths = {FbrxPath(20, 1, {1, 1}, 3)};
    AddRxPath(10, 3, 0, 2, 1, 0x000F);
    AddRxPath(10, 3, 0, 3, 1, 0x000F);
    calTime.CollectSweepDetails(10, params, {});

    const CalTimeDetailsCollector::Table& table = GetCalTimeDetailsCollector().Records();
    ASSERT_EQ(table.size(), 1u);
    ASSERT_EQ(table.at(10).size(), 1u);
    const CalTimeDetailsCollector::SegmentTypeMap& types = table.at(10).at({3, 0}).at(1);
    ASSERT_EQ(types.size(), 4u);

    const CalTimeDetailsRecord& radio = types.at(kRadioSetup);
    EXPECT_EQ(radio.radioSetupSegments[0][0], 1u);
    EXPECT_EQ(radio.radioSetupSegments[0][1], 1u);
    EXPECT_EQ(radio.radioSetupLengths[0][0], 60000u);
    EXPECT_EQ(radio.radioSetupLengths[0][1], 60000u);
    EXPECT_EQ(radio.lastFullBuildLength, 60000u);
    EXPECT_EQ(radio.pathAggregations, 1u);
    EXPECT_EQ(radio.teardownSegments, 1u);

    const CalTimeDetailsRecord& fb = types.at(kFbrxGain);
    EXPECT_EQ(fb.buildSegments, 1u);
    EXPECT_EQ(fb.executeSegments, 1u);
    EXPECT_EQ(fb.entryCount, 1u);
    EXPECT_EQ(fb.segmentLengthTotal, 3000u);
    EXPECT_DOUBLE_EQ(fb.paths, 1.0);
    EXPECT_DOUBLE_EQ(fb.channels, 2.0);
    EXPECT_DOUBLE_EQ(fb.gainStates, 3.0);

    const CalTimeDetailsRecord& rxr = types.at(kRxGain);
    EXPECT_EQ(rxr.buildSegments, 2u);
    EXPECT_EQ(rxr.executeSegments, 2u);
    EXPECT_EQ(rxr.entryCount, 1u);
    EXPECT_EQ(rxr.segmentLengthTotal, 3000u);
    EXPECT_DOUBLE_EQ(rxr.paths, 2.0);
    EXPECT_DOUBLE_EQ(rxr.channels, 1.0);
    EXPECT_DOUBLE_EQ(rxr.gainStates, 4.0);
    EXPECT_DOUBLE_EQ(rxr.gainStatesPerSegment, 4.0);

    const CalTimeDetailsRecord& dataRecord = types.at(kData);
    EXPECT_EQ(dataRecord.buildSegments, 1u);
    EXPECT_EQ(dataRecord.segmentLengthTotal, sw.segments[8].U16(CalSeq::kInterval));
}
