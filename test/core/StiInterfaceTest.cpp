#include "core/StiInterface.h"

#include <gtest/gtest.h>

#include "base/CApplicationException.h"
#include "base/IDataSet.h"
#include "logging/streams/CUIManagerV1_0.h"
#include "logging/streams/MessageCallback.h"
#include "repository/IGlobalRepository.h"

namespace {

struct Listener : SuiteSystemEventCallbackBase {
    std::vector<std::pair<int32_t, std::string>> messages;
    void OnSuiteMessage(int32_t& kind, const std::string& text) override { messages.emplace_back(kind, text); }
    std::string Errors() const {
        std::string all;
        for (const auto& [k, t] : messages)
            if (k == 3) all += t;
        return all;
    }
};

struct ShutdownWatch {
    static std::vector<std::string> seen;
    static void On(void*, const std::string& t) { seen.push_back(t); }
};
std::vector<std::string> ShutdownWatch::seen;

class StiInterfaceTest : public ::testing::Test {
protected:
    void SetUp() override { sti.GetEventSlot().Set(&listener); }
    void TearDown() override { GetGlobalRepository()->RemoveValue("logDatasetErrorsToErrorWindow"); }
    StiInterfaceImpl sti;
    Listener listener;
};

TEST_F(StiInterfaceTest, StreamsReachTheListenerWithTheirKind) {
    GetUIManager()->WriteError("bad", true);
    ASSERT_FALSE(listener.messages.empty());
    EXPECT_EQ(listener.messages.back().first, 3);
    EXPECT_EQ(listener.messages.back().second, "bad\n");
    HtmlStreamHook.Invoke("file.html");
    EXPECT_EQ(listener.messages.back(), (std::pair<int32_t, std::string>(5, "file.html")));
    DebugStreamHook.Invoke("d");
    EXPECT_EQ(listener.messages.back().first, 1);
    sti.GetEventSlot().Set(nullptr);
    const size_t before = listener.messages.size();
    ErrorStreamHook.Invoke("nobody listens");
    EXPECT_EQ(listener.messages.size(), before);
}

TEST_F(StiInterfaceTest, SwitchesToTheStreamDataLogger) { EXPECT_EQ(GetDataLoggerVersion(), 1); }

TEST_F(StiInterfaceTest, LogHandoversGoToTheStore) {
    TestLogHook.Invoke("<t/>");  // no test running: dropped
    EXPECT_EQ(sti.GetLogStore().GetTestLog(0, -1), "");
    CompleteLogHook.Invoke("<run/>");
    EXPECT_EQ(sti.GetLogStore().GetCompleteLog(0), "<run/>");
}

TEST_F(StiInterfaceTest, FailureLineOfALimitCheck) {
    GetGlobalRepository()->SetBool("logDatasetErrorsToErrorWindow", true, 3);
    RefPtr<IDataSet> ds = RefPtr<IDataSet>::MakeNew();
    ParamKey key("TxPower", "Tx Power");
    ds->SetResultWithBothLimits(key, 4, 5, 3, 624);
    EXPECT_FALSE(ds->EvaluateResult(key));
    EXPECT_EQ(listener.Errors(), std::string(" Failed Min Limit :: Result : Tx Power") + std::string(17, ' ') +
                                     " Value : 4" + std::string(9, ' ') + " Limit : 5" + std::string(9, ' ') + "\n");
    EXPECT_EQ(ds->GetResultCode(key), 1);

    listener.messages.clear();
    ParamKey upper("U", "A very long label that exceeds the width");
    ds->SetResultWithUpperLimit(upper, 12345678901.0, 1.5, 624);
    EXPECT_FALSE(ds->EvaluateResult(upper));
    EXPECT_EQ(listener.Errors(),
              " Failed Max Limit :: Result : A very long label that exceeds the width Value : 1.23457e+010 Limit : "
              "1.5       \n");
}

TEST_F(StiInterfaceTest, NoFailureLineWithoutTheFlagOrForAMissingResult) {
    RefPtr<IDataSet> ds = RefPtr<IDataSet>::MakeNew();
    ParamKey key("K");
    ds->SetResultWithLowerLimit(key, 1, 2, 624);
    EXPECT_FALSE(ds->EvaluateResult(key));
    GetGlobalRepository()->SetBool("logDatasetErrorsToErrorWindow", true, 3);
    EXPECT_FALSE(ds->EvaluateResult(ParamKey("missing")));
    EXPECT_EQ(listener.Errors(), "");
}

TEST_F(StiInterfaceTest, ReportWritesTheErrorStream) {
    static int dialogs = 0;
    SetOperatorErrorDialog([](const std::string&) { ++dialogs; });
    GetGlobalRepository()->SetBool("suppressModalDlg", false, 3);
    CApplicationException("LTE_CALL_FAILURE", "dropped", "node.cpp", 12).Report();
    EXPECT_EQ(listener.Errors(), "LTE_CALL_FAILURE:  dropped\n   Function info: node.cpp  Line: 12\n");
    EXPECT_EQ(dialogs, 1);
    GetGlobalRepository()->SetBool("suppressModalDlg", true, 3);
    CApplicationException("X", "y").Report();
    EXPECT_EQ(dialogs, 1);
    GetGlobalRepository()->RemoveValue("suppressModalDlg");
    SetOperatorErrorDialog(nullptr);
}

TEST(StiInterfaceLifetimeTest, DestructionAnnouncesShutdownAndUnbinds) {
    ShutdownWatch::seen.clear();
    ShutdownHook.Bind(nullptr, &ShutdownWatch::On);
    {
        StiInterfaceImpl older;
        {
            StiInterfaceImpl newer;
            Listener l;
            newer.GetEventSlot().Set(&l);
            ErrorStreamHook.Invoke("x");
            EXPECT_EQ(l.messages.size(), 1u);
            newer.GetEventSlot().Set(nullptr);
        }
        EXPECT_EQ(ShutdownWatch::seen, std::vector<std::string>{"SHUTDOWN"});
        EXPECT_FALSE(TestLogHook.IsBound());
        EXPECT_FALSE(ErrorStreamHook.IsBound());
    }
    EXPECT_EQ(ShutdownWatch::seen.size(), 2u);
    ShutdownHook.Bind(nullptr, nullptr);
}

TEST(UIManagerAccessTest, OneManagerForTheProcess) {
    CUIManagerV1_0* first = GetUIManager();
    EXPECT_EQ(GetUIManager(), first);
}

}  // namespace
