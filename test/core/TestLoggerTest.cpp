#include "core/CGenericTestLogger.h"

#include <gtest/gtest.h>

#include "base/CDataSetCollection.h"
#include "base/CTestID.h"
#include "core/CTestLoggerFactory.h"
#include "base/IDataSet.h"
#include "core/StiInterface.h"
#include "core/VOVIRE_CTest.h"
#include "logging/CXMLDataLoggerAdapter.h"
#include "repository/IGlobalRepository.h"

namespace {

struct ErrorListener : SuiteSystemEventCallbackBase {
    std::string errors;
    void OnSuiteMessage(int32_t& kind, const std::string& text) override {
        if (kind == 3) errors += text;
    }
};

class TestLoggerTest : public ::testing::Test {
protected:
    void SetUp() override {
        sti.GetEventSlot().Set(&listener);
        GetXMLDataLoggerAdapter().SelectLogger(5);
        GetXMLDataLoggerAdapter().CurrentLogger()->DiscardTestCollection();
        GetXMLDataLoggerAdapter().CurrentLogger()->BeginTestCollection("Run");
    }
    std::string Xml() {
        std::string text;
        GetXMLDataLoggerAdapter().GetLogger(5)->GetXmlText(text);
        return text;
    }
    static std::vector<int32_t> LogIds(const std::string& test) {
        std::vector<int32_t> ids;
        GetGlobalRepository()->GetItem(test + "dsLogID", ids);
        return ids;
    }

    StiInterfaceImpl sti;
    ErrorListener listener;
    CGenericTestLogger logger{5};
};

TEST_F(TestLoggerTest, TestElementWithAndWithoutNumber) {
    logger.BeginTest(CTestID("CrashDumps_Found"), "node");
    EXPECT_EQ(Xml().find(" I=\""), std::string::npos);
    logger.BeginTest(CTestID("T", "Label", 7), "node");
    EXPECT_NE(Xml().find("<Test I=\"7\"><Name>T</Name><ExtendedName>Label</ExtendedName><NodeName>node</NodeName>"),
              std::string::npos)
        << Xml();
    EXPECT_EQ(logger.GetCount(), 2);
}

TEST_F(TestLoggerTest, LogIdsArePublishedPerTest) {
    logger.BeginTest(CTestID("A"), "A");
    RefPtr<IDataSet> d1 = RefPtr<IDataSet>::MakeNew(), d2 = RefPtr<IDataSet>::MakeNew();
    logger.LogDataSet(d1);
    logger.LogDataSet(d2);
    EXPECT_EQ(LogIds("A"), (std::vector<int32_t>{d1->GetId(), d2->GetId()}));
    logger.BeginTest(CTestID("A"), "A");
    EXPECT_TRUE(LogIds("A").empty());
}

TEST_F(TestLoggerTest, DataSetItemsInOrderAndHighLogLevelsLeftOut) {
    logger.BeginTest(CTestID("T"), "T");
    RefPtr<CDataSetCollection> c = RefPtr<CDataSetCollection>::MakeNew();
    logger.BeginCollection(c);  // unnamed
    RefPtr<IDataSet> ds = RefPtr<IDataSet>::MakeNew();
    ds->SetParameter(ParamKey("In"), 1);
    ds->SetParameter(ParamKey("Secret", 1000), 2);
    ds->AddReferencedLogId(77);
    ParamKey limited("Lim");
    ds->SetResultWithUpperLimit(limited, 3, 2, 624);
    ds->SetResult(ParamKey("Plain"), 4);
    ds->SetResult(ParamKey("Quiet", 1000), 5);
    ds->SetTextResult(ParamKey("Link"), "file.csv");
    ds->AddException(CApplicationException("GENERAL_EXCEPTION", "boom"));
    logger.LogDataSet(ds);
    const std::string xml = Xml();
    EXPECT_EQ(xml.find("Secret"), std::string::npos);
    EXPECT_EQ(xml.find("Quiet"), std::string::npos);
    const size_t in = xml.find("<N>In</N>"), ref = xml.find("<DSRef id=\"77\"/>"), lim = xml.find("<N>Lim</N>"),
                 max = xml.find("<Max>2</Max>"), plain = xml.find("<N>Plain</N>"), link = xml.find("file.csv"),
                 ex = xml.find("boom");
    ASSERT_NE(in, std::string::npos) << xml;
    ASSERT_NE(ref, std::string::npos) << xml;
    ASSERT_NE(max, std::string::npos) << xml;
    ASSERT_NE(link, std::string::npos) << xml;
    ASSERT_NE(ex, std::string::npos) << xml;
    EXPECT_LT(in, ref);
    EXPECT_LT(lim, max);
    EXPECT_LT(max, plain);
    EXPECT_LT(plain, link);
    EXPECT_LT(link, ex);
    // The result without limits has no limit texts of its own.
    EXPECT_EQ(xml.find("<Limits>", plain), std::string::npos) << xml;
}

TEST_F(TestLoggerTest, TextPairsBecomeCollectionElements) {
    logger.BeginTest(CTestID("T"), "T");
    RefPtr<CDataSetCollection> c = RefPtr<CDataSetCollection>::MakeNew();
    c->SetName("Main");
    logger.BeginCollection(c);
    auto collections = [&] {
        size_t n = 0;
        const std::string xml = Xml();
        for (size_t at = xml.find("<DataSetCollection>"); at != std::string::npos;
             at = xml.find("<DataSetCollection>", at + 1))
            ++n;
        return n;
    };
    logger.LogTextPairs(c);
    EXPECT_EQ(collections(), 1u);
    c->AddTextPair("TEST FAILURE", "Test stopped by user");
    logger.LogTextPairs(c);
    EXPECT_EQ(collections(), 2u);
    EXPECT_NE(Xml().find("TEST FAILURE"), std::string::npos) << Xml();
    EXPECT_NE(Xml().find("Test stopped by user"), std::string::npos);
}

TEST_F(TestLoggerTest, NoCodeStoredPublishesNoError) {
    logger.BeginTest(CTestID("T"), "T");
    logger.EndTest(true);
    const ErrorCode none(0);
    EXPECT_EQ(std::string(VOVIRE_CTest::GetSuiteEnvironmentVar("SUBERRORCODE")), none.GetCode());
    EXPECT_EQ(std::string(VOVIRE_CTest::GetSuiteEnvironmentVar("SUBERRORSTRING")), none.GetDefaultText());
    EXPECT_STREQ(VOVIRE_CTest::GetSuiteEnvironmentVar("SUBERRORCONTEXT"), "");
}

TEST_F(TestLoggerTest, LatestOfTheHighestSeverityIsPublished) {
    // Two codes of one severity from the table.
    std::map<uint8_t, std::vector<int32_t>> bySeverity;
    for (const auto& [number, record] : GetErrorCodeNumberIndex())
        if (number != 0 && record.context.empty()) bySeverity[record.severity].push_back(number);
    auto it = bySeverity.rbegin();
    while (it != bySeverity.rend() && it->second.size() < 2) ++it;
    ASSERT_NE(it, bySeverity.rend());
    ASSERT_NE(it->first, bySeverity.begin()->first);
    const auto& top = it->second;
    logger.StoreErrorCode(top[1]);
    logger.StoreErrorCode(top[0]);
    EXPECT_EQ(logger.PublishSubErrorCode().GetCode(), ErrorCode(top[0]).GetCode());
    const auto& low = bySeverity.begin()->second;
    logger.StoreErrorCode(low[0]);
    EXPECT_EQ(logger.PublishSubErrorCode().GetCode(), ErrorCode(top[0]).GetCode());
}

TEST_F(TestLoggerTest, UnknownCodesAreReportedAndSkipped) {
    logger.StoreErrorCode(99999);
    EXPECT_EQ(listener.errors, "CGenericTestLoggerCGenericTestLogger::StoreErrorCode - Invalid Error Code [99999]\n");
    listener.errors.clear();
    logger.StoreErrorCode("NO_SUCH_CODE_NAME");
    EXPECT_EQ(listener.errors,
              "CGenericTestLoggerCGenericTestLogger::StoreErrorCode - Invalid Error Code [NO_SUCH_CODE_NAME]\n");
    EXPECT_EQ(logger.PublishSubErrorCode().GetCode(), ErrorCode(0).GetCode());
}

TEST_F(TestLoggerTest, ExceptionWithContextStoresACompositeCode) {
    logger.BeginTest(CTestID("T"), "T");
    RefPtr<IDataSet> ds = RefPtr<IDataSet>::MakeNew();
    ds->AddException(CApplicationException("GENERAL_EXCEPTION", "m", "", -1, "TXCAL"));
    logger.LogDataSet(ds);
    logger.EndTest(false);
    EXPECT_STREQ(VOVIRE_CTest::GetSuiteEnvironmentVar("SUBERRORCONTEXT"), "TXCAL");
    EXPECT_NE(std::string(VOVIRE_CTest::GetSuiteEnvironmentVar("SUBERRORSTRING")).find("GENERAL_EXCEPTION"),
              std::string::npos);
    EXPECT_NE(Xml().find("<V>FAIL</V>"), std::string::npos) << Xml();
}

TEST_F(TestLoggerTest, FailedResultStoresItsKeysCode) {
    logger.BeginTest(CTestID("T"), "T");
    RefPtr<IDataSet> ds = RefPtr<IDataSet>::MakeNew();
    std::map<uint8_t, int32_t> anyCode;
    for (const auto& [number, record] : GetErrorCodeNumberIndex())
        if (number > 1 && record.context.empty()) anyCode[record.severity] = number;
    const int32_t code = anyCode.rbegin()->second;
    // The stored key copy carries the code the key had at its first store.
    ParamKey key("SomeResult");
    key.resultCode = code;
    ds->SetResultWithLowerLimit(key, 0, 1, 624);
    logger.LogDataSet(ds);
    EXPECT_EQ(ds->GetResultCode(key), code);
    EXPECT_EQ(logger.PublishSubErrorCode().GetCode(), ErrorCode(code).GetCode());
}

TEST(TestLoggerFactoryTest, CreateGetDestroy) {
    EXPECT_THROW(CTestLoggerFactory::GetLogger("FactoryT", 0), CApplicationException);
    try {
        CTestLoggerFactory::GetLogger("FactoryT", 0);
    } catch (const CApplicationException& e) {
        EXPECT_EQ(e.GetMessageText(), "CTestLoggerFactory:  could not get FactoryT");
    }
    CTestLoggerFactory::CreateLogger("FactoryT", 2);
    ITestLogger* first = CTestLoggerFactory::GetLogger("FactoryT", 2);
    CTestLoggerFactory::CreateLogger("FactoryT", 2);
    EXPECT_EQ(CTestLoggerFactory::GetLogger("FactoryT", 2), first);
    EXPECT_THROW(CTestLoggerFactory::GetLogger("FactoryT", 0), CApplicationException);
    CTestLoggerFactory::DestroyLogger("FactoryT", 2);
    try {
        CTestLoggerFactory::DestroyLogger("FactoryT", 2);
        ADD_FAILURE();
    } catch (const CApplicationException& e) {
        EXPECT_EQ(e.GetMessageText(), "CTestLoggerFactory:  destroy( FactoryT) called without prior call to create.");
    }
}

TEST(TestLoggerFactoryTest, OnlyVersionZeroZero) {
    GetGlobalRepository()->SetString("TestLoggerVersion", "1.0", 3);
    try {
        CTestLoggerFactory::CreateLogger("Test", 0);
        ADD_FAILURE();
    } catch (const CApplicationException& e) {
        EXPECT_EQ(e.GetName(), "GENERAL_EXCEPTION");
        EXPECT_EQ(e.GetMessageText(), "Invalid logger ver: Test1.0");
    }
    EXPECT_FALSE(CTestLoggerFactory::HasLogger("Test", 0));
    GetGlobalRepository()->SetString("TestLoggerVersion", "0.0", 3);
    CTestLoggerFactory::CreateLogger("Test", 0);
    CTestLoggerFactory::DestroyLogger("Test", 0);
    GetGlobalRepository()->RemoveValue("TestLoggerVersion");
}

TEST(TestLoggerFactoryTest, RunScopeDestroysLeftovers) {
    CTestLoggerFactory::CreateLogger("Outer", 0);
    {
        CTestLoggerFactory::RunScope scope;
        CTestLoggerFactory::CreateLogger("Inner", 1);
        CTestLoggerFactory::CreateLogger("Outer", 0);  // existed before: not the scope's
    }
    EXPECT_FALSE(CTestLoggerFactory::HasLogger("Inner", 1));
    EXPECT_TRUE(CTestLoggerFactory::HasLogger("Outer", 0));
    CTestLoggerFactory::DestroyLogger("Outer", 0);
}

}  // namespace
