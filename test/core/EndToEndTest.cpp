// A test-only node class registered under a name runs through the test
// database by name, by id and all in order: its parameters are bound from
// texts, its results are judged against limits in data sets, and the result
// log text reaches the log store.
#include <gtest/gtest.h>

#include "base/CDataSetCollection.h"
#include "base/CTestID.h"
#include "core/CTestLoggerFactory.h"
#include "base/IDataSet.h"
#include "core/ITestLogger.h"
#include "core/StiInterface.h"
#include "core/VOVIRE_CTest.h"
#include "logging/CXMLDataLoggerAdapter.h"
#include "logging/streams/MessageCallback.h"
#include "repository/IGlobalRepository.h"

namespace {

class PowerNode : public VOVIRE_CTest {
public:
    bool Init() override {
        id_ = CTestID("PowerCheck", "Power Check", 3097);
        CTestLoggerFactory::CreateLogger(id_.name, 0);
        logger_ = CTestLoggerFactory::GetLogger(id_.name, 0);
        input_ = RefPtr<IDataSet>::MakeNew();
        input_->SetParameter(ParamKey("Channel"), channel);
        input_->SetParameter(ParamKey("Hidden", 1000), 1);
        collection_ = RefPtr<CDataSetCollection>::MakeNew();
        collection_->SetName("Measurements");
        collection_->Add(input_);
        return true;
    }
    bool Run() override {
        ParamKey power("TxPower", "Tx Power", "dBm");
        input_->SetResultWithBothLimits(power, measured, minPower, maxPower, 624);
        verdict_ = collection_->EvaluateAllResults();
        logger_->BeginTest(id_, VOVIRE_TreeFacade().GetCurrentTestName(0));
        logger_->BeginCollection(collection_);
        for (RefPtr<IDataSet> ds = collection_->First(); !collection_->IsAtEnd(); ds = collection_->Next())
            if (ds) logger_->LogDataSet(ds);
        logger_->LogTextPairs(collection_);
        return verdict_;
    }
    bool Exit() override {
        logger_->EndTest(verdict_);
        CTestLoggerFactory::DestroyLogger(id_.name, 0);
        return verdict_;
    }

    int32_t channel = 0;
    double measured = 0, minPower = 0, maxPower = 0;

private:
    CTestID id_;
    ITestLogger* logger_ = nullptr;
    RefPtr<IDataSet> input_;
    RefPtr<CDataSetCollection> collection_;
    bool verdict_ = false;
};

VOVIRE_CTest* CreatePowerNode() { return new PowerNode(); }
void DeclarePowerNode(VOVIRE_CTestClassInfo& c) {
    c.DeclareIntegerParameter("Channel", 0, 4, &PowerNode::channel, 1, 1, "", "", 0, "");
    c.DeclareDoubleParameterWithLimits("Measured", 3, 8, &PowerNode::measured, 0.0, 3, "dBm", &PowerNode::maxPower,
                                       24.0, &PowerNode::minPower, 20.0, "", 0, "");
}
VOVIRE_CTestClassInfo g_powerNodeClass(&CreatePowerNode, &DeclarePowerNode, "DEVud_TestOnlyPowerCheck", "1");

class EndToEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        // What the data-logging start node of a run does: open the result log.
        GetXMLDataLoggerAdapter().SelectLogger(0);
        GetXMLDataLoggerAdapter().CurrentLogger()->BeginTestCollection("Run");
    }
    StiInterfaceImpl sti;
    TestDatabase& db = sti.GetTestDatabase();
    TestLogStore& logs = sti.GetLogStore();
};

TEST_F(EndToEndTest, ByNameByIdAndAll) {
    const int32_t pass = db.AddTest("Pass", "DEVud_TestOnlyPowerCheck");
    db.AddParameter(pass, "Channel", "32", "", "", "");
    db.AddParameter(pass, "Measured", "22.5", "24", "20", "");
    const int32_t fail = db.AddTest("Fail", "DEVud_TestOnlyPowerCheck");
    db.AddParameter(fail, "Measured", "19.75", "24", "20", "");

    EXPECT_TRUE(db.FindAndRunTestByName("Pass"));
    const std::string passLog = logs.GetTestLog(0, pass);
    EXPECT_NE(passLog.find("Power Check"), std::string::npos) << passLog;
    EXPECT_NE(passLog.find("Measurements"), std::string::npos) << passLog;
    EXPECT_NE(passLog.find("Tx Power"), std::string::npos) << passLog;
    EXPECT_NE(passLog.find("22.5"), std::string::npos) << passLog;
    EXPECT_NE(passLog.find("3097"), std::string::npos) << passLog;
    EXPECT_NE(passLog.find("<V>32</V>"), std::string::npos) << passLog;
    EXPECT_EQ(passLog.find("Hidden"), std::string::npos) << passLog;

    EXPECT_FALSE(db.ExecuteById(fail));
    const std::string failLog = logs.GetTestLog(0, fail);
    EXPECT_NE(failLog.find("19.75"), std::string::npos) << failLog;
    EXPECT_EQ(logs.GetTestLog(0, pass), passLog);

    EXPECT_FALSE(db.ExecuteAll());
    EXPECT_EQ(db.GetLastIndex(), fail);
    EXPECT_FALSE(CTestLoggerFactory::HasLogger("PowerCheck", 0));

    const std::string lastLog = logs.GetTestLog(0, fail);
    EXPECT_NE(lastLog, failLog);  // the new run replaced it
    db.Clear();
    EXPECT_EQ(logs.GetTestLog(0, fail), lastLog);
    EXPECT_EQ(logs.GetTestLog(3, fail), "");
}

TEST_F(EndToEndTest, ArrayRunsStoreNoTestLog) {
    // Array parameters carry empty limit texts, which bind 0: 0 <= 0 <= 0 passes.
    EXPECT_TRUE(db.ExecuteWithArrays("Adhoc", "DEVud_TestOnlyPowerCheck", {"Measured"}, {"0"}));
    EXPECT_FALSE(db.ExecuteWithArrays("Adhoc", "DEVud_TestOnlyPowerCheck", {"Measured"}, {"22"}));
    EXPECT_EQ(db.GetLastIndex(), -1);
    EXPECT_EQ(logs.GetTestLog(0, -1), "");
    EXPECT_EQ(logs.GetTestLog(0, 0), "");
}

TEST_F(EndToEndTest, LogsTransformedWithTheConfiguredStyleSheet) {
    const int32_t id = db.AddTest("Pass", "DEVud_TestOnlyPowerCheck");
    db.AddParameter(id, "Measured", "21", "24", "20", "");
    EXPECT_TRUE(db.ExecuteAll());
    std::string complete;
    GetXMLDataLoggerAdapter().CurrentLogger()->GetXmlText(complete);
    CompleteLogHook.Invoke(complete);

    IGlobalRepository* repository = GetGlobalRepository();
    repository->SetString("ConfigDatabasePath", std::string(RFCAL_SOURCE_DIR) + "/testing/fixtures/stylesheets", 3);
    repository->SetString("DataLogStyleCSV", "result-log-csv.xsl", 3);
    // An id without a stored log is the empty text, also when transformed,
    // and no transformation error reaches the error stream.
    struct Errors : SuiteSystemEventCallbackBase {
        std::string text;
        void OnSuiteMessage(int32_t& kind, const std::string& t) override {
            if (kind == 3) text += t;
        }
    } errors;
    sti.GetEventSlot().Set(&errors);
    EXPECT_EQ(logs.GetTestLog(1, 42), "");
    EXPECT_EQ(logs.GetTestLog(1, -1), "");
    sti.GetEventSlot().Set(nullptr);
    EXPECT_EQ(errors.text, "");

    const std::string csv = logs.GetCompleteLog(1);
    EXPECT_NE(csv.find("Test,DataSet,Name,Value,Units,Min,Max,Status"), std::string::npos) << csv;
    EXPECT_NE(csv.find("Tx Power,21,dBm,20,24,PASS"), std::string::npos) << csv;
    EXPECT_EQ(logs.GetCompleteLog(2), "");  // no HTML style sheet configured
    repository->RemoveValue("ConfigDatabasePath");
    repository->RemoveValue("DataLogStyleCSV");
    EXPECT_EQ(logs.GetCompleteLog(1), "");
}

}  // namespace
