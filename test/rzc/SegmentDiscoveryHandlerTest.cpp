// The segment-length discovery result handler fed with decoded segments and
// sweep records of a discovery sweep: its log, the lengths it publishes in
// the global repository and their reading by the radio set-up builders.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/CDataSetCollection.h"
#include "base/IDataSet.h"
#include "phonelib/band/CBandHelper.h"
#include "phonelib/ftm/CalSeqSegment.h"
#include "phonelib/ftm/ESCSweepRecord.h"
#include "repository/IGlobalRepository.h"
#include "rzc/CRZCSegmentDiscoveryDatahandler.h"
#include "rzc/RZCDataHandleMgr.h"
#include "support/RfPathTablesFixture.h"
#include "sweep/SegmentLengthDiscovery.h"
#include "sweep/SweepParams.h"

namespace {

template <class T>
void Put(uint8_t* p, T v)
{
    std::memcpy(p, &v, sizeof v);
}

// A version-1 set-up block as a segment carries it.
struct SetupV1 {
    uint8_t type = 1;
    uint16_t technology = 10;
    uint8_t tearDown = 0;
    uint8_t qualifier = 0;
    uint16_t band = 3;
    uint8_t subBand = 0;
    uint8_t bandwidth = 3;
    uint32_t frequency = 1842500;
    uint16_t device = 3;
    uint16_t signalPath = 0x20;
    uint16_t antennaPath = 0;
};

CalSeqSegment BuildSegment(uint32_t id, uint64_t elapsed, const SetupV1& s)
{
    CalSeqSegment seg;
    CalSeqSegment_Init(&seg);
    seg.Set<uint16_t>(34, 1);
    seg.Set<uint32_t>(36, id);
    seg.Set<uint64_t>(111, elapsed);
    seg.radioSetup = std::make_unique<ftm_cal_seq_bld_radio_setup_params>();
    uint8_t* p = seg.radioSetup->bytes.data();
    p[0] = 1;
    p[1] = s.type;
    Put(p + 2, s.technology);
    p[4] = s.tearDown;
    p[5] = s.qualifier;
    Put(p + 6, s.band);
    p[8] = s.subBand;
    p[9] = s.bandwidth;
    Put(p + 12, s.frequency);
    Put(p + 77, s.device);
    Put(p + 79, s.signalPath);
    Put(p + 81, s.antennaPath);
    return seg;
}

CalSeqSegment ExecuteSegment(uint32_t id, uint64_t elapsed)
{
    CalSeqSegment seg;
    CalSeqSegment_Init(&seg);
    seg.Set<uint16_t>(93, 1);
    seg.Set<uint32_t>(95, id);
    seg.Set<uint64_t>(123, elapsed);
    return seg;
}

// A sweep record with a version-0 set-up build and its measurement.
std::unique_ptr<ESCSweepRecord> SetupRecord(uint32_t id, uint8_t type, uint16_t technology, uint64_t build,
                                            uint64_t execute)
{
    auto r = std::make_unique<ESCSweepRecord>();
    ESC_ResetSweepRecord(r.get());
    r->Set<uint16_t>(20439, 1);
    r->Set<uint32_t>(20441, id);
    uint8_t* p = r->bytes.data() + 20445;
    p[0] = 0;
    p[1] = type;
    Put(p + 2, technology);
    Put<uint16_t>(p + 6, 1);
    p[9] = 5;
    Put<uint32_t>(p + 11, 612);
    Put<uint16_t>(p + 43, 2);
    Put<uint32_t>(p + 45, 0x10002);
    Put<uint16_t>(p + 49, 1);
    r->Set<uint64_t>(58042, build);
    r->Set<uint16_t>(58058, 1);
    r->Set<uint32_t>(58060, id);
    r->Set<uint64_t>(58098, execute);
    return r;
}

ESCLookupMap<RZCTxSweepParams> Lookup(std::vector<uint16_t> buildLimits, std::vector<uint16_t> execLimits)
{
    ESCLookupMap<RZCTxSweepParams> map;
    RZCTxSweepParams p;
    p.segmentDiscovery.Build_Segment_Limit_List = std::move(buildLimits);
    p.segmentDiscovery.Exec_Segment_Limit_List = std::move(execLimits);
    ESCLookupKey key;
    key.field[0] = 0;
    map.Set(key, p);
    map.FindMatching(key);
    return map;
}

ESCSweepParams Sweep(uint16_t type)
{
    ESCSweepParams s;
    s.sweepType = type;
    return s;
}

template <class T>
T Param(const RefPtr<IDataSet>& ds, const char* key)
{
    T v{};
    ds->GetParameter(ParamKey(key), v);
    return v;
}

uint64_t Result(const RefPtr<IDataSet>& ds, const char* key)
{
    uint64_t v = 0;
    ds->GetResult(ParamKey(key), v);
    return v;
}

std::string Upper(const RefPtr<IDataSet>& ds, const char* key)
{
    const CResult& r = ds->GetResultMap().at(key).result;
    if (!r.limits || !r.limits->upper)
        return "none";
    std::string s;
    r.limits->upper->ToString(s);
    return s;
}

class SegmentDiscovery : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The real handler class behind kind 12 (another test replaces it).
        RZCDataHandleMgr::RegisterHandlerKind(12, []() -> std::shared_ptr<RZCDatahandler> {
            return std::make_shared<CRZCSegmentDiscoveryDatahandler>();
        });
        CRZCSegmentDiscoveryDatahandler::ClearSingleGroupSwitch();
        IGlobalRepository* repo = GetGlobalRepository();
        repo->RemoveValue(kRadioSetupSegmentLengthEntry);
        repo->RemoveValue(kTearDownSegmentLengthEntry);
        mgr.AddDataHandler(12);
        ASSERT_NE(std::dynamic_pointer_cast<CRZCSegmentDiscoveryDatahandler>(mgr.Head()), nullptr);
    }
    void TearDown() override { CRZCSegmentDiscoveryDatahandler::ClearSingleGroupSwitch(); }

    void Feed(const std::vector<CalSeqSegment>& segments)
    {
        for (const CalSeqSegment& s : segments)
            mgr.HandleSweepSegment(s, nullptr);
    }

    RadioSetupSegmentLengthMap StoredSetups()
    {
        RadioSetupSegmentLengthMap m;
        GetGlobalRepository()->GetItem(kRadioSetupSegmentLengthEntry, m);
        return m;
    }

    RZCDataHandleMgr mgr;
    CDataSetCollectionList log;
};

TEST_F(SegmentDiscovery, SegmentSetupsAreLoggedWithLimitsAndPublished)
{
    SetupV1 lte;                     // type 1, 5 MHz
    SetupV1 wide = lte;              // type 1 with qualifier 7: logged as type 4
    wide.qualifier = 7;
    SetupV1 three = lte;
    three.type = 3;
    SetupV1 teardown = lte;
    teardown.tearDown = 1;
    teardown.type = 0;
    std::vector<CalSeqSegment> segs;
    segs.push_back(BuildSegment(1, 2100, lte));
    segs.push_back(ExecuteSegment(1, 900));
    segs.push_back(BuildSegment(2, 2500, wide));
    segs.push_back(ExecuteSegment(2, 1100));
    segs.push_back(BuildSegment(3, 700, three));
    // Segment 3 has no execute block; of two execute blocks of segment 4
    // the last one counts.
    segs.push_back(BuildSegment(4, 1200, teardown));
    segs.push_back(ExecuteSegment(4, 10));
    segs.push_back(ExecuteSegment(4, 20));
    segs.push_back(BuildSegment(5, 650, three));
    segs.push_back(ExecuteSegment(5, 300));
    Feed(segs);

    mgr.DispatchSweepResults(log, 10, Sweep(2002), Lookup({300, 400}, {100}));
    RefPtr<CDataSetCollection> c = log.FindByName(" RESULTS: Build Segment Length Discovery");
    ASSERT_TRUE(c);
    ASSERT_EQ(c->Size(), 5);
    const struct {
        int type;
        int tearDown;
        uint64_t build, execute;
        const char* buildLimit;
        const char* execLimit;
    } rows[] = {
        {1, 0, 2100, 900, "300", "100"},
        {4, 0, 2500, 1100, "400", "none"},
        {3, 0, 700, 0, "400", "none"},
        {0, 1, 1200, 20, "400", "none"},
        {3, 0, 650, 300, "400", "none"},
    };
    for (int i = 0; i < 5; ++i) {
        const RefPtr<IDataSet>& ds = (*c)[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(Param<int>(ds, "RadioSetupType"), rows[i].type);
        EXPECT_EQ(Param<int>(ds, "Is Teardown"), rows[i].tearDown);
        EXPECT_EQ(Param<int>(ds, "Technology"), 10);
        EXPECT_EQ(Param<int>(ds, "Band"), 3);
        EXPECT_EQ(Param<int>(ds, "Frequency Khz"), 1842500);
        EXPECT_EQ(Param<int>(ds, "PRx Signal Path"), 0x20);
        EXPECT_EQ(Param<int>(ds, "PRx RFM Device"), 3);
        EXPECT_EQ(Result(ds, "Elapsed Build Time"), rows[i].build);
        EXPECT_EQ(Result(ds, "Elapsed Execute Time"), rows[i].execute);
        EXPECT_EQ(Upper(ds, "Elapsed Build Time"), rows[i].buildLimit);
        EXPECT_EQ(Upper(ds, "Elapsed Execute Time"), rows[i].execLimit);
    }
    EXPECT_EQ(Param<std::string>((*c)[0], "Bandwidth MHz"), CBandHelper::LTEBandwidthIndexToString(3));
    EXPECT_EQ(Param<int>((*c)[3], "Bandwidth MHz"), 3);

    const RadioSetupSegmentLengthMap setups = StoredSetups();
    ASSERT_EQ(setups.count(10), 1u);
    EXPECT_EQ(setups.at(10).at(1).buildLength, 2100u);
    EXPECT_EQ(setups.at(10).at(4).executeLength, 1100u);
    EXPECT_EQ(setups.at(10).at(3).buildLength, 650u);  // the later type-3 set-up wins
    EXPECT_EQ(setups.at(10).count(0), 0u);              // a tear-down is not a set-up type
    TearDownSegmentLengthMap tearDowns;
    GetGlobalRepository()->GetItem(kTearDownSegmentLengthEntry, tearDowns);
    EXPECT_EQ(tearDowns.at(10), 1200u);

    // The builders read what was published.
    RadioSetupDiscoveryData read;
    ASSERT_TRUE(GetSegmentLengthDiscoverySource()->GetRadioSetupData(read));
    EXPECT_EQ(read.at(10).at(4).buildUs, 2500u);
    TearDownDiscoveryData readTearDown;
    ASSERT_TRUE(GetSegmentLengthDiscoverySource()->GetTearDownData(readTearDown));
    EXPECT_EQ(readTearDown.at(10), 1200u);
}

TEST_F(SegmentDiscovery, RecordSetupsAndTheNextSweepLogOnlyTheirOwnBlocks)
{
    mgr.HandleSweepRecord(*SetupRecord(7, 2, 18, 3000, 1500));
    mgr.HandleSweepRecord(*SetupRecord(8, 0, 18, 800, 0));
    mgr.DispatchSweepResults(log, 18, Sweep(1005), Lookup({}, {}));
    RefPtr<CDataSetCollection> c = log.FindByName(" RESULTS: Build Segment Length Discovery");
    ASSERT_TRUE(c);
    ASSERT_EQ(c->Size(), 2);
    EXPECT_EQ(Param<int>((*c)[0], "RadioSetupType"), 2);
    EXPECT_EQ(Param<int>((*c)[0], "Channel"), 612);
    EXPECT_EQ(Param<int>((*c)[0], "PRx Signal Path"), 0x10002);
    EXPECT_EQ(Param<int>((*c)[0], "PRx Antenna Path"), 1);
    EXPECT_EQ(Param<int>((*c)[0], "Bandwidth MHz"), 5);
    EXPECT_EQ(Result((*c)[0], "Elapsed Execute Time"), 1500u);
    EXPECT_EQ(Upper((*c)[0], "Elapsed Build Time"), "none");
    EXPECT_EQ(StoredSetups().at(18).at(2).buildLength, 3000u);

    // A second discovery sweep of another technology: its own blocks only,
    // and the first technology's lengths stay published.
    CDataSetCollectionList second;
    SetupV1 qualifier6;
    qualifier6.qualifier = 6;
    Feed({BuildSegment(1, 1000, SetupV1{}), BuildSegment(2, 1300, qualifier6)});
    mgr.DispatchSweepResults(second, 10, Sweep(2002), Lookup({}, {}));
    RefPtr<CDataSetCollection> c2 = second.FindByName(" RESULTS: Build Segment Length Discovery");
    ASSERT_TRUE(c2);
    ASSERT_EQ(c2->Size(), 2);
    // Qualifier 6 makes a type-4 set-up whose bandwidth text is index 7's.
    EXPECT_EQ(Param<int>((*c2)[1], "RadioSetupType"), 4);
    EXPECT_EQ(Param<std::string>((*c2)[1], "Bandwidth MHz"), CBandHelper::LTEBandwidthIndexToString(7));
    EXPECT_EQ(StoredSetups().at(18).at(2).buildLength, 3000u);
    EXPECT_EQ(StoredSetups().at(10).at(1).executeLength, 0u);

    // Other sweep types do not log discovery results.
    CDataSetCollectionList other;
    mgr.DispatchSweepResults(other, 10, Sweep(1001), Lookup({}, {}));
    EXPECT_FALSE(other.FindByName(" RESULTS: Build Segment Length Discovery"));
}

TEST_F(SegmentDiscovery, SingleGroupBandMakesTypeTwoFollowTypeOne)
{
    // Band 5: one transmit path tuning two receive paths: one group.
    rfpath_fixture::StorePaths(10, 5, 0, {{10, 1, 1, 0, 0, 0, 0, 1, 1}, {20, 2, 2, 0, 0, 0, 0, 0, 1},
                                          {21, 3, 2, 1, 0, 1, 0, 0, 1}});
    rfpath_fixture::StoreTuneOrder(10, 5, 0, {{10, 20, 0}, {10, 21, 0}});
    SetupV1 two;
    two.type = 2;
    two.band = 5;
    SetupV1 one = two;
    one.type = 1;
    Feed({BuildSegment(1, 900, two), BuildSegment(2, 500, one)});
    mgr.DispatchSweepResults(log, 10, Sweep(2002), Lookup({}, {}));
    EXPECT_TRUE(CRZCSegmentDiscoveryDatahandler::SingleGroupSwitch());
    EXPECT_EQ(StoredSetups().at(10).at(2).buildLength, 500u);

    // Band 3 of the fixture has two groups: the switch stays as it was.
    CRZCSegmentDiscoveryDatahandler::ClearSingleGroupSwitch();
    rfpath_fixture::StoreTwoTxFourRxBand(10, 3, 0);
    two.band = 3;
    one.band = 3;
    Feed({BuildSegment(1, 900, two), BuildSegment(2, 500, one)});
    mgr.DispatchSweepResults(log, 10, Sweep(2002), Lookup({}, {}));
    EXPECT_FALSE(CRZCSegmentDiscoveryDatahandler::SingleGroupSwitch());
    EXPECT_EQ(StoredSetups().at(10).at(2).buildLength, 900u);
}

} // namespace
