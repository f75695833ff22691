// The result-handler chain and its manager: linking, forwarding, feeding
// order of segments and records, the NV id list and the shared services.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/CApplicationException.h"
#include "base/ServiceHooks.h"
#include "phonelib/ftm/CalSeqSegment.h"
#include "phonelib/ftm/ESCSweepRecord.h"
#include "phonelib/ftm/RfCalResults.h"
#include "repository/IGlobalRepository.h"
#include "rzc/RZCDataHandleMgr.h"
#include "rzc/RZCDatahandler.h"

namespace {

// A handler that records what reaches it and reacts to one build activity.
class ProbeHandler : public RZCDatahandler {
public:
    ProbeHandler(std::string name, std::vector<std::string>& log, uint16_t buildCode = 0)
        : name_(std::move(name)), log_(log), buildCode_(buildCode)
    {
    }
    ~ProbeHandler() override { log_.push_back("~" + name_); }

    bool HandleSeqExecute(const RZCExecuteView* view) override
    {
        uint16_t code;
        std::memcpy(&code, view->executeSection + 4, 2);
        log_.push_back(name_ + ":exec" + std::to_string(code) + (view->third == &marker ? "+info" : ""));
        return RZCDatahandler::HandleSeqExecute(view);
    }
    bool ForwardSlot3(const RZCExecuteView* view) override
    {
        uint16_t code;
        std::memcpy(&code, view->executeSection + 4, 2);
        log_.push_back(name_ + ":recexec" + std::to_string(code));
        return RZCDatahandler::ForwardSlot3(view);
    }
    bool ForwardSlot4(const RZCBuildView* view) override
    {
        uint16_t code;
        std::memcpy(&code, view->buildSection + 4, 2);
        std::string entry = name_ + ":build" + std::to_string(code);
        if (LastRadioSetup() != nullptr)
            entry += "/radio" + std::to_string(LastRadioSetup()[2]);
        log_.push_back(entry);
        const bool mine = buildCode_ != 0 && code == buildCode_;
        return RZCDatahandler::ForwardSlot4(view) || mine;
    }
    bool ForwardSlot5(const RZCBuildView* view) override
    {
        uint16_t code;
        std::memcpy(&code, view->buildSection + 4, 2);
        log_.push_back(name_ + ":recbuild" + std::to_string(code) + "/radio" + std::to_string(LastRadioSetup()[2]));
        return RZCDatahandler::ForwardSlot5(view);
    }
    bool ForwardSlot6(RfCalResults* const* result) override
    {
        log_.push_back(name_ + ":response" + (*result != nullptr ? "+result" : ""));
        return RZCDatahandler::ForwardSlot6(result) || *result != nullptr;
    }
    bool ForwardSlot7(RfCalResults* const* result) override
    {
        log_.push_back(name_ + ":result");
        return RZCDatahandler::ForwardSlot7(result) || *result != nullptr;
    }
    bool ForwardSlot8(const uint8_t* commonCal) override
    {
        log_.push_back(name_ + ":common" + std::to_string(commonCal[0]));
        return RZCDatahandler::ForwardSlot8(commonCal);
    }
    void ForwardSlot1(int32_t technology, int32_t band, uint8_t subBand) override
    {
        log_.push_back(name_ + ":band" + std::to_string(technology) + "/" + std::to_string(band) + "/" +
                       std::to_string(subBand));
        RZCDatahandler::ForwardSlot1(technology, band, subBand);
    }

    static inline int marker = 0;

private:
    std::string name_;
    std::vector<std::string>& log_;
    uint16_t buildCode_;
};

std::vector<std::string>* g_errors = nullptr;
void CaptureError(const std::string& text)
{
    if (g_errors != nullptr)
        g_errors->push_back(text);
}

CalSeqSegment MakeSegment()
{
    CalSeqSegment segment;
    CalSeqSegment_Init(&segment);
    return segment;
}

std::unique_ptr<ESCSweepRecord> MakeRecord()
{
    auto record = std::make_unique<ESCSweepRecord>();
    ESC_ResetSweepRecord(record.get());
    record->Set<uint16_t>(20439, 0);  // no build activity
    record->Set<uint16_t>(58058, 0);  // no execute activity
    record->Set<uint8_t>(16026, 0);
    return record;
}

std::vector<uint16_t> NvIdList()
{
    std::vector<uint16_t> ids;
    if (GetGlobalRepository()->HasKey("rzcNvIDList"))
        GetGlobalRepository()->GetItem("rzcNvIDList", ids);
    return ids;
}

} // namespace

TEST(HandlerChain, LinksInOrderSkipsRepeatsAndReleasesFromTheEnd)
{
    std::vector<std::string> log;
    auto a = std::make_shared<ProbeHandler>("a", log);
    auto b = std::make_shared<ProbeHandler>("b", log);
    auto c = std::make_shared<ProbeHandler>("c", log);
    {
        RZCDataHandleMgr mgr;
        mgr.AddHandler(a);
        mgr.AddHandler(a);  // the head itself: nothing
        mgr.AddHandler(b);
        mgr.AddHandler(b);  // already the next one of a: nothing
        mgr.AddHandler(c);
        EXPECT_EQ(mgr.Head(), a);
        EXPECT_EQ(a->Next(), b);
        EXPECT_EQ(b->Next(), c);
        EXPECT_EQ(c->Next(), nullptr);
        mgr.ForwardSlot1(10, 3, 255);
        EXPECT_EQ(log, (std::vector<std::string>{"a:band10/3/255", "b:band10/3/255", "c:band10/3/255"}));
        log.clear();
        a.reset();
        b.reset();
        c.reset();
    }
    // The manager's destructor released the chain: the last handler first.
    EXPECT_EQ(log, (std::vector<std::string>{"~c", "~b", "~a"}));
}

TEST(HandlerChain, EmptyChainAnswersFalseAndStoresNothing)
{
    RZCDataHandleMgr mgr;
    CalSeqSegment segment = MakeSegment();
    segment.Set<uint16_t>(34, 1);
    segment.radioSetup = std::make_unique<ftm_cal_seq_bld_radio_setup_params>();
    segment.radioSetup->bytes[2] = 77;
    const uint8_t* before = LastRadioSetup();
    EXPECT_FALSE(mgr.HandleSweepSegment(segment, nullptr));
    EXPECT_EQ(LastRadioSetup(), before);
    auto record = MakeRecord();
    record->Set<uint8_t>(16026, 2);
    record->Set<uint16_t>(16027, 4242);
    GetGlobalRepository()->RemoveValue("rzcNvIDList");
    EXPECT_FALSE(mgr.HandleSweepRecord(*record));
    EXPECT_TRUE(NvIdList().empty());
    EXPECT_FALSE(mgr.HandleCommonCalSegment(segment));
    mgr.ReleaseChain();
    EXPECT_EQ(mgr.Head(), nullptr);
}

TEST(HandlerChain, HandlerKindsWithoutClassCreateNothing)
{
    std::vector<std::string> errors;
    g_errors = &errors;
    core_services::InstallErrorLineWriter(&CaptureError);
    RZCDataHandleMgr mgr;
    mgr.AddDataHandler(3);
    mgr.AddDataHandler(17);
    mgr.AddDataHandler(-1);
    EXPECT_TRUE(errors.empty());
    mgr.AddDataHandler(7);  // the GSM Tx handler is not part of this build
    EXPECT_EQ(mgr.Head(), nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("kind 7"), std::string::npos) << errors[0];
    g_errors = nullptr;
}

TEST(HandlerChain, RegisteredKindIsCreatedPerCall)
{
    static std::vector<std::string> log;
    log.clear();
    // Kind 12 is the segment-length discovery handler: put it back afterwards.
    const RZCDataHandleMgr::HandlerFactory original = RZCDataHandleMgr::RegisterHandlerKind(
        12, []() -> std::shared_ptr<RZCDatahandler> { return std::make_shared<ProbeHandler>("k", log); });
    {
        RZCDataHandleMgr mgr;
        mgr.AddDataHandler(12);
        mgr.AddDataHandler(12);  // a second handler of the same kind
        ASSERT_NE(mgr.Head(), nullptr);
        ASSERT_NE(mgr.Head()->Next(), nullptr);
        EXPECT_EQ(mgr.Head()->Next()->Next(), nullptr);
    }
    RZCDataHandleMgr::RegisterHandlerKind(12, original);
    EXPECT_EQ(log, (std::vector<std::string>{"~k", "~k"}));
    EXPECT_NE(original, nullptr);
}

TEST(HandlerChain, SegmentFeedingOrderAndRadioSetupFirst)
{
    std::vector<std::string> log;
    RZCDataHandleMgr mgr;
    mgr.AddHandler(std::make_shared<ProbeHandler>("a", log, 9));
    mgr.AddHandler(std::make_shared<ProbeHandler>("b", log, 9));

    // A radio setup: stored before any handler sees the build.
    CalSeqSegment setup = MakeSegment();
    setup.Set<uint16_t>(34, 1);
    setup.radioSetup = std::make_unique<ftm_cal_seq_bld_radio_setup_params>();
    setup.radioSetup->bytes[2] = 18;
    EXPECT_TRUE(mgr.HandleSweepSegment(setup, nullptr));  // the stored copy counts
    EXPECT_EQ(log, (std::vector<std::string>{"a:build1/radio18", "b:build1/radio18"}));
    setup.radioSetup->bytes[2] = 99;  // the stored copy is independent
    EXPECT_EQ(LastRadioSetup()[2], 18);

    // Execute, data response and build activity 9 in one segment: both
    // handlers see every part, in that order; build 9 is taken.
    log.clear();
    CalSeqSegment segment = MakeSegment();
    segment.Set<uint16_t>(93, 4);
    segment.dataResponse = std::make_unique<ftm_seq_cal_data_opcode_res>();
    segment.Set<uint16_t>(34, 9);
    EXPECT_TRUE(mgr.HandleSweepSegment(segment, &ProbeHandler::marker));
    EXPECT_EQ(log, (std::vector<std::string>{"a:exec4+info", "b:exec4+info", "a:response", "b:response",
                                             "a:build9/radio18", "b:build9/radio18"}));

    // Nobody takes execute 4 nor a response without results.
    log.clear();
    segment.Set<uint16_t>(34, 0);
    EXPECT_FALSE(mgr.HandleSweepSegment(segment, nullptr));
    EXPECT_EQ(log.size(), 4u);

    // The common-cal section goes to slot 8.
    log.clear();
    segment.bytes[135] = 6;
    EXPECT_FALSE(mgr.HandleCommonCalSegment(segment));
    EXPECT_EQ(log, (std::vector<std::string>{"a:common6", "b:common6"}));
}

TEST(HandlerChain, RecordFeedingAndNvIdList)
{
    std::vector<std::string> log;
    RZCDataHandleMgr mgr;
    mgr.AddHandler(std::make_shared<ProbeHandler>("a", log));
    GetGlobalRepository()->RemoveValue("rzcNvIDList");

    // Kinds 2 and 3 without a result add their NV ids, in order, duplicates
    // kept; no handler sees a result.
    const std::vector<std::pair<uint8_t, uint16_t>> cases = {{2, 5}, {3, 9}, {1, 11}, {2, 5}, {0, 7}};
    for (const auto& [kind, id] : cases) {
        auto record = MakeRecord();
        record->Set<uint8_t>(16026, kind);
        record->Set<uint16_t>(16027, id);
        EXPECT_FALSE(mgr.HandleSweepRecord(*record));
    }
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(NvIdList(), (std::vector<uint16_t>{5, 9, 5}));
    // Stored with lifetime 3: a unit change keeps it.
    GetGlobalRepository()->RemoveValuesUpToLifetime(2);
    EXPECT_EQ(NvIdList(), (std::vector<uint16_t>{5, 9, 5}));

    // A record with a result goes to slot 7 and adds no id; its execute and
    // radio-setup build go to slots 3 and 5, the setup stored first.
    auto record = MakeRecord();
    record->Set<uint8_t>(16026, 2);
    record->Set<uint16_t>(16027, 33);
    record->rfCalResults = std::make_shared<RfCalResults>();
    record->Set<uint16_t>(58058, 2);
    record->Set<uint16_t>(20439, 1);
    record->bytes[20445 + 2] = 10;
    EXPECT_TRUE(mgr.HandleSweepRecord(*record));
    EXPECT_EQ(log, (std::vector<std::string>{"a:recexec2", "a:result", "a:recbuild1/radio10"}));
    EXPECT_EQ(NvIdList(), (std::vector<uint16_t>{5, 9, 5}));
    GetGlobalRepository()->RemoveValuesUpToLifetime(3);
    EXPECT_TRUE(NvIdList().empty());
}

TEST(HandlerServices, BandwidthTables)
{
    struct Case {
        int32_t technology, code;
        double mhz;
    };
    const Case ok[] = {{0, 0, 10.0}, {0, 200, 10.0}, {10, 0, 1.4}, {10, 6, 40.0}, {10, 9, 60.0}, {10, 10, 80.0},
                       {1, 0, 3.0},  {1, 3, 15.0},   {18, 0, 5.0}, {18, 16, 1400.0}, {18, 17, 90.0}};
    for (const Case& c : ok)
        EXPECT_DOUBLE_EQ(GetBandwidthMHz(c.technology, c.code), c.mhz) << c.technology << "/" << c.code;

    struct Bad {
        int32_t technology, code;
        std::string text;
        int32_t line;
    };
    const Bad bad[] = {{10, 7, "Unsupported BandWidth Type", 310},  {10, 8, "Unsupported BandWidth Type", 310},
                       {10, 11, "Unsupported BandWidth Type", 310}, {10, -1, "Unsupported BandWidth Type", 310},
                       {1, 4, "Unsupported BandWidth Type", 339},   {18, 18, "Unsupported BandWidth Type", 410},
                       {2, 0, "Unsupported Technology : 2", 266}};
    for (const Bad& c : bad) {
        try {
            GetBandwidthMHz(c.technology, c.code);
            ADD_FAILURE() << "no throw for " << c.technology << "/" << c.code;
        } catch (const CApplicationException& e) {
            EXPECT_EQ(e.GetName(), "GENERAL_EXCEPTION");
            EXPECT_EQ(e.GetMessageText(), c.text);
            std::string file;
            int32_t line = 0;
            e.GetSourceLocation(file, line);
            EXPECT_EQ(file, "RZC\\RZCDataHandler\\RZCDatahandler");
            EXPECT_EQ(line, c.line);
        }
    }
}

TEST(HandlerServices, KeyedRecordLists)
{
    std::vector<uint8_t> list(3 * kRZCKeyedRecordSize, 0);
    list[0] = 4;
    list[kRZCKeyedRecordSize] = 7;
    list[2 * kRZCKeyedRecordSize] = 7;
    EXPECT_TRUE(RecordListHasKey(list.data(), 3, 4));
    EXPECT_EQ(RecordListIndexOfKey(list.data(), 3, 4), 0u);
    EXPECT_EQ(RecordListIndexOfKey(list.data(), 3, 7), 1u);
    EXPECT_FALSE(RecordListHasKey(list.data(), 3, 9));
    EXPECT_EQ(RecordListIndexOfKey(list.data(), 3, 9), 0u);
    EXPECT_FALSE(RecordListHasKey(list.data(), 2, 7 + 1));
    EXPECT_FALSE(RecordListHasKey(nullptr, 3, 4));
}
