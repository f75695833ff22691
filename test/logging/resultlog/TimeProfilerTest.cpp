#include "base/CTestID.h"
#include "logging/CTimeProfiler.h"
#include "logging/TestCollectionLog.h"
#include "logging/streams/IUIManager.h"
#include "logging/streams/MessageCallback.h"
#include "platform/Clock.h"
#include "platform/PathMap.h"
#include "platform/Process.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <thread>

namespace fs = std::filesystem;

namespace {

struct Line {
    std::string context;
    std::string category;
};

class TimeProfilerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // As inside the automation server: the loggers, the profiler's one
        // included, are stream loggers.
        SetDataLoggerVersion(1);
        std::string tmpl = (fs::temp_directory_path() / "prof-XXXXXX").string();
        m_dir = mkdtemp(tmpl.data());
    }
    void TearDown() override
    {
        TestLogHook.Bind(nullptr, nullptr);
        SetDataLoggerVersion(0);
        platform::SetDriveFolder('C', {});
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }

    std::unique_ptr<CTimeProfiler> Make(bool enabled, uint32_t mask = kDefaultProfilerMask,
                                        uint32_t window = kDefaultSequenceWindowMask)
    {
        CTimeProfiler::Settings s;
        s.enabled = enabled;
        s.profileMask = mask;
        s.sequenceWindowMask = window;
        auto p = std::make_unique<CTimeProfiler>(s);
        p->SetSequenceWindowSink([this](const SYSTEMTIME&, const std::string& context, const std::string& category) {
            m_lines.push_back({context, category});
        });
        return p;
    }

    // The profile log of logger -1 as saved to a file.
    platform::xml::Document Save(CTimeProfiler& p, const std::string& name = "profile.log")
    {
        p.WriteProfileLog((m_dir / name).string());
        return platform::xml::Document::Load((m_dir / ResultLogXmlFileName(name)).string());
    }

    platform::ManualClock m_clock{1000};
    platform::ScopedClock m_use{m_clock};
    std::vector<Line> m_lines;
    fs::path m_dir;
};

} // namespace

TEST(ProfileClass, NamesByLowestBit)
{
    struct Case {
        uint32_t mask;
        const char* name;
    };
    const Case cases[] = {{0, "OTHER"},
                          {PROFILE_OTHER, "OTHER"},
                          {PROFILE_ALG, "ALG"},
                          {PROFILE_ALG | PROFILE_MEAS_MGR, "ALG"},
                          {PROFILE_IEEE488_WR, "IEEE488_WR"},
                          {1u << 13, "PLACEHOLDER"},
                          {PROFILE_TRUX_LOG_C_HIGH_LEVEL_START, "TRUX_LOG_C_HIGH_LEVEL_START"},
                          {PROFILE_LOG_LEVEL_TRANSLATE_ERROR, "LOG_LEVEL_TRANSLATE_ERROR"}};
    for (const Case& c : cases) {
        std::string out = "x";
        CTimeProfiler::profileClassToString(c.mask, out);
        EXPECT_EQ(out, c.name) << c.mask;
    }
}

TEST_F(TimeProfilerTest, OffRecordsNothingButTimesTestsAndFeedsTheSequenceWindow)
{
    auto p = Make(false);
    p->BeginProfileLog();
    p->BeginTest("id", "ext");
    {
        CTimeProfiler::CTimestamp alg("CAlg::run", PROFILE_ALG);
        p->Start(alg);
        EXPECT_FALSE(alg.IsAttached());
        CTimeProfiler::CTimestamp rd("*IDN?", PROFILE_IEEE488_RD);
        p->Start(rd);
        CTimeProfiler::CTimestamp hl("DLIX_FTM_SET_MODE", PROFILE_TRUX_LOG_C_HIGH_LEVEL_START);
        p->LogPoint(hl);
    }
    m_clock.Advance(1234);
    EXPECT_EQ(p->EndTest(), 1234u);
    ASSERT_EQ(m_lines.size(), 2u);
    EXPECT_EQ(m_lines[0].context, "*IDN?");
    EXPECT_EQ(m_lines[0].category, "IEEE488_RD");
    EXPECT_EQ(m_lines[1].category, "TRUX_LOG_C_HIGH_LEVEL_START");
    p->WriteProfileLog((m_dir / "off.log").string());
    EXPECT_FALSE(fs::exists(m_dir / "off.xml"));
}

TEST_F(TimeProfilerTest, NestedContextsPointsAndTotals)
{
    auto p = Make(true);
    p->BeginProfileLog();
    p->SetUUTInfo("U1", "sw", "phone", "bb");
    p->BeginTest(CTestID("Node1", "Node1 (ext)", 4));
    {
        CTimeProfiler::CTimestamp a("A", PROFILE_ALG);
        p->Start(a);
        m_clock.Advance(5);
        {
            CTimeProfiler::CTimestamp b("B", PROFILE_MEAS_MGR);
            p->Start(b);
            std::string stack;
            p->GetContextStackText(stack);
            EXPECT_EQ(stack, "A B");
            CTimeProfiler::CTimestamp point("P", PROFILE_OTHER);
            p->LogPoint(point);
            EXPECT_FALSE(point.IsAttached());
            CTimeProfiler::CTimestamp masked("read", PROFILE_IEEE488_RD);  // not in the default mask
            p->Start(masked);
            EXPECT_FALSE(masked.IsAttached());
            m_clock.Advance(20);
        }  // B stops here
        CTimeProfiler::CTimestamp b2("B", PROFILE_ALG);  // same name, other category
        p->Start(b2);
        m_clock.Advance(3);
        p->Stop(b2);
        p->Stop(b2);  // second stop: nothing
        EXPECT_FALSE(b2.IsAttached());
        m_clock.Advance(2);
    }  // A stops: 30 ms
    CTimeProfiler::CTimestamp open("Open", PROFILE_PHONE);
    p->Start(open);
    m_clock.Advance(100);
    EXPECT_EQ(p->EndTest(), 130u);
    p->Stop(open);  // after EndTest: nothing
    std::string stack;
    p->GetContextStackText(stack);
    EXPECT_EQ(stack, "Open");  // emptied by the next BeginTest

    // A second node adds to the totals.
    p->BeginTest("Node2", "");
    {
        CTimeProfiler::CTimestamp a("A", PROFILE_ALG);
        p->Start(a);
        m_clock.Advance(10);
    }
    p->EndTest();

    auto doc = Save(*p);
    // The profiler's own test: header data set, then one data set per context.
    auto tests = doc.Select("/source/TestCollection/Test");
    ASSERT_EQ(tests.size(), 3u);
    EXPECT_EQ(doc.EvaluateString("string(/source/TestCollection/Name)"), "Time Profiler");
    EXPECT_EQ(doc.EvaluateString("string(/source/TestCollection/UUT/SWBuildID)"), "sw");
    EXPECT_EQ(tests[0].FirstChild("Name").Text(), "Profiler");
    EXPECT_EQ(tests[0].FirstChild("ExtendedName").Text(), "Node1 (ext)");
    auto collections = tests[0].Children("DataSetCollection");
    ASSERT_EQ(collections.size(), 2u);
    auto header = collections[0].FirstChild("DataSet");
    EXPECT_EQ(header.Attribute("id"), "0");
    EXPECT_EQ(header.SelectFirst("Inputs/DI[N='TestID']/V").Text(), "Node1");
    EXPECT_EQ(header.SelectFirst("Outputs/Result/DI[N='TestDuration']/V").Text(), "130");
    EXPECT_EQ(tests[0].SelectFirst("PassFail/DI/V").Text(), "PASS");

    struct Row {
        const char *cls, *stack, *context, *duration;
    };
    const Row rows[] = {{"ALG", "---", "A", "30"},
                        {"MEAS_MGR", "A", "B", "20"},
                        {"OTHER", "A B", "P", "0"},
                        {"ALG", "A", "B", "3"},
                        {"PHONE", "---", "Open", "0"}};
    auto sets = collections[1].Children("DataSet");
    ASSERT_EQ(sets.size(), std::size(rows));
    for (size_t i = 0; i < sets.size(); ++i) {
        EXPECT_EQ(sets[i].Attribute("id"), std::to_string(i + 1));
        EXPECT_EQ(sets[i].SelectFirst("Inputs/DI[N='ProfileClass']/V").Text(), rows[i].cls) << i;
        EXPECT_EQ(sets[i].SelectFirst("Inputs/DI[N='ContextStack']/V").Text(), rows[i].stack) << i;
        EXPECT_EQ(sets[i].SelectFirst("Inputs/DI[N='Context']/V").Text(), rows[i].context) << i;
        EXPECT_EQ(sets[i].SelectFirst("Outputs/Result/DI[N='Duration']/V").Text(), rows[i].duration) << i;
        std::string ts = sets[i].SelectFirst("Outputs/Result/DI[N='TimeStamp']/V").Text();
        EXPECT_TRUE(std::regex_match(ts, std::regex("[0-2][0-9]:[0-5][0-9]:[0-5][0-9]:[0-9]{3}"))) << ts;
        EXPECT_EQ(sets[i].FirstChild("DSRef").Attribute("id"), "0");
        EXPECT_FALSE(sets[i].Attribute("ts").empty());
    }
    // Totals: by category mask, then by name; open contexts never count.
    auto counter = tests[2];
    EXPECT_EQ(counter.FirstChild("Name").Text(), "ContextCounter");
    EXPECT_FALSE(counter.FirstChild("PassFail"));
    const Row totals[] = {{"ALG", "", "A", "2"}, {"ALG", "", "B", "1"}, {"MEAS_MGR", "", "B", "1"}};
    const char* totalMs[] = {"40", "3", "20"};
    auto totalSets = counter.SelectFirst("DataSetCollection").Children("DataSet");
    ASSERT_EQ(totalSets.size(), std::size(totals));
    for (size_t i = 0; i < totalSets.size(); ++i) {
        EXPECT_EQ(totalSets[i].SelectFirst("Inputs/DI[N='ProfileClass']/V").Text(), totals[i].cls) << i;
        EXPECT_EQ(totalSets[i].SelectFirst("Inputs/DI[N='Context']/V").Text(), totals[i].context) << i;
        EXPECT_EQ(totalSets[i].SelectFirst("Inputs/DI[N='ContextCount']/V").Text(), totals[i].duration) << i;
        EXPECT_EQ(totalSets[i].SelectFirst("Inputs/DI[N='TotalDuration']/V").Text(), totalMs[i]) << i;
    }
    // The log is discarded after it is written.
    EXPECT_FALSE(GetXMLDataLoggerAdapter().GetLogger(-1)->HasTestCollection());
}

namespace {
void CountTestLog(void* context, const std::string&) { ++*static_cast<int*>(context); }
} // namespace

TEST_F(TimeProfilerTest, ProfileTestsAreNotHandedOverAsTheRunningNodesTestLog)
{
    int handedOver = 0;
    TestLogHook.Bind(&handedOver, CountTestLog);
    auto p = Make(true);
    p->BeginProfileLog();
    ASSERT_NE(dynamic_cast<StreamDataLogger*>(GetXMLDataLoggerAdapter().GetLogger(-1)), nullptr);
    p->BeginTest("N", "E");
    {
        CTimeProfiler::CTimestamp a("A", PROFILE_ALG);
        p->Start(a);
        m_clock.Advance(2);
    }
    p->EndTest();
    EXPECT_EQ(handedOver, 0);
    // The profile itself is complete.
    auto doc = Save(*p);
    EXPECT_EQ(doc.EvaluateString("string(//Test[Name='Profiler']/PassFail/DI/V)"), "PASS");
    EXPECT_EQ(doc.EvaluateString("string(//Test[Name='Profiler']//Result/DI[N='Duration']/V)"), "2");
}

TEST_F(TimeProfilerTest, ProfileLogIsAValidResultLogAtTheMappedPath)
{
    platform::SetDriveFolder('C', m_dir / "c");
    fs::create_directories(m_dir / "c" / "Logs" / "Profiler");
    auto p = Make(true);
    p->BeginProfileLog();
    p->BeginTest("N", "E");
    {
        CTimeProfiler::CTimestamp a("A<&>", PROFILE_ALG);
        p->Start(a);
        m_clock.Advance(1);
    }
    p->EndTest();
    p->WriteProfileLog("C:\\Logs\\Profiler\\run1.log");
    fs::path xml = m_dir / "c" / "Logs" / "Profiler" / "run1.xml";
    ASSERT_TRUE(fs::exists(xml));
    platform::ProcessOptions options;
    options.captureOutput = true;
    auto rng = platform::RunProcess({"xmllint", "--noout", "--relaxng", std::string(RFCAL_SOURCE_DIR) + "/docs/schemas/result-log.rng",
                                     xml.string()},
                                    60000, options);
    EXPECT_EQ(rng.exitCode, 0) << rng.output;
}

TEST_F(TimeProfilerTest, ContextsBeforeBeginTestAreNotRecorded)
{
    auto p = Make(true);
    p->BeginProfileLog();
    CTimeProfiler::CTimestamp early("early", PROFILE_ALG);
    p->Start(early);
    EXPECT_TRUE(early.IsAttached());  // attached, but not recorded
    p->BeginTest("N", "");
    p->Stop(early);
    EXPECT_TRUE(early.IsAttached());
    p->EndTest();
    auto doc = Save(*p);
    EXPECT_EQ(doc.Select("//Test[Name='Profiler']/DataSetCollection[2]/DataSet").size(), 0u);
    EXPECT_EQ(doc.Select("//Test[Name='ContextCounter']//DataSet").size(), 0u);
}

TEST_F(TimeProfilerTest, ConcurrentTimestampsAreCountedOnce)
{
    auto p = Make(true, 0xFFFFFFFF, 0);
    p->BeginProfileLog();
    p->BeginTest("N", "");
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&p] {
            for (int i = 0; i < 500; ++i) {
                CTimeProfiler::CTimestamp ts("work", PROFILE_PHONE);
                p->Start(ts);
            }
        });
    for (auto& t : threads)
        t.join();
    p->EndTest();
    auto doc = Save(*p);
    EXPECT_EQ(doc.EvaluateString("string(//Test[Name='ContextCounter']//DI[N='ContextCount']/V)"), "2000");
    EXPECT_EQ(doc.Select("//Test[Name='Profiler']/DataSetCollection[2]/DataSet").size(), 2000u);
}
