#include "base/IDataSet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/Clock.h"

namespace {

void Hex(const void* v, std::string& out) { out = "h" + std::to_string(*static_cast<const int*>(v)); }

std::string ThrownName(const std::function<void()>& f, std::string* message = nullptr) {
    try {
        f();
    } catch (const CApplicationException& e) {
        if (message) *message = e.GetMessageText();
        return e.GetName();
    }
    return "";
}

class DataSetTest : public ::testing::Test {
protected:
    RefPtr<IDataSet> ds = RefPtr<IDataSet>::MakeNew();
};

TEST_F(DataSetTest, IdsGrowWithEveryConstructionCopyAndClone) {
    RefPtr<IDataSet> b = RefPtr<IDataSet>::MakeNew();
    EXPECT_GT(b->GetId(), ds->GetId());
    RefPtr<IDataSet> c(ds->Clone());
    EXPECT_GT(c->GetId(), b->GetId());
}

TEST_F(DataSetTest, StoredKeyKeepsFirstLabelAndPositionValueIsReplaced) {
    ds->SetParameter(ParamKey("B", "first"), 1);
    ds->SetParameter(ParamKey("A"), 2);
    ds->SetParameter(ParamKey("B", "second"), 3);
    std::vector<ParameterText> texts;
    ds->GetParameterTexts(texts);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].key.label, "first");
    EXPECT_EQ(texts[0].text, "3");
    EXPECT_EQ(texts[1].key.key, "A");
}

TEST_F(DataSetTest, FormatterComesFromTheKeyOfEachStore) {
    ds->SetParameter(ParamKey("P", &Hex), 5);
    EXPECT_EQ(ds->GetParameterText(ParamKey("P")), "h5");
    ds->SetParameter(ParamKey("P"), 6);
    EXPECT_EQ(ds->GetParameterText(ParamKey("P")), "6");
}

TEST_F(DataSetTest, ResultStatusRules) {
    ParamKey k("R", &Hex);
    ds->SetFailedResult(ParamKey("R"), 1);
    EXPECT_FALSE(ds->GetResultStatus(k));
    EXPECT_EQ(ds->GetResultText(k), "1");
    ds->SetResult(k, 2);
    EXPECT_TRUE(ds->GetResultStatus(k));
    EXPECT_EQ(ds->GetResultText(k), "h2");
    ds->SetFailedResult(ParamKey("R"), 3);
    EXPECT_FALSE(ds->GetResultStatus(k));
    EXPECT_EQ(ds->GetResultText(k), "h3");  // formatter kept
    ds->AddResult(ParamKey("R"), 9);
    EXPECT_EQ(ds->GetResultText(k), "h3");  // AddResult never overwrites
}

TEST_F(DataSetTest, LimitSettersNeverOverwriteTheValue) {
    ParamKey k("Power");
    ds->SetResult(k, 5.0);
    ds->SetResultWithBothLimits(k, 7.0, 1.0, 9.0, 624);
    double v = 0;
    ds->GetResult(k, v);
    EXPECT_EQ(v, 5.0);
    EXPECT_EQ(ds->GetResultLowerLimitText(k), "1");
    EXPECT_EQ(ds->GetResultUpperLimitText(k), "9");
    ds->SetResultWithUpperLimit(k, 0.0, 4.0, 624);
    EXPECT_EQ(ds->GetResultLowerLimitText(k), "1");  // other member kept
    EXPECT_EQ(ds->GetResultUpperLimitText(k), "4");
}

TEST_F(DataSetTest, ResultCodeArgumentGoesIntoTheCallersKey) {
    ParamKey k("X");
    ds->SetResultWithLowerLimit(k, 1, 5, 624);
    EXPECT_EQ(k.resultCode, 1);
    ds->SetResultWithLowerLimit(k, 1, 5, 37);
    EXPECT_EQ(k.resultCode, 37);
    // The evaluation stores the code of the key it is given.
    EXPECT_FALSE(ds->EvaluateResult(k));
    EXPECT_EQ(ds->GetResultCode(k), 37);
    // The stored copy still carries the code of the first store.
    EXPECT_FALSE(ds->EvaluateAllResults());
    EXPECT_EQ(ds->GetResultCode(k), 1);
}

struct EvalCase {
    double value;
    bool hasLower;
    double lower;
    bool hasUpper;
    double upper;
    bool pass;
};

TEST_F(DataSetTest, EvaluationIsInclusive) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const EvalCase cases[] = {
        {5, true, 5, true, 5, true},   {4.9, true, 5, true, 6, false}, {6.1, true, 5, true, 6, false},
        {6, false, 0, true, 6, true},  {4, true, 5, false, 0, false},  {4, true, 5, true, 3, false},
        {nan, true, 0, true, 9, false}, {nan, false, 0, false, 0, true},
    };
    for (const auto& c : cases) {
        RefPtr<IDataSet> d = RefPtr<IDataSet>::MakeNew();
        ParamKey k("K");
        d->SetResult(k, c.value);
        if (c.hasLower && c.hasUpper)
            d->SetResultWithBothLimits(k, 0.0, c.lower, c.upper, 624);
        else if (c.hasLower)
            d->SetResultWithLowerLimit(k, 0.0, c.lower, 624);
        else if (c.hasUpper)
            d->SetResultWithUpperLimit(k, 0.0, c.upper, 624);
        EXPECT_EQ(d->EvaluateResult(k), c.pass) << c.value << " " << c.lower << " " << c.upper;
        EXPECT_EQ(d->GetResultCode(k), c.pass ? 0 : 1);
    }
}

TEST_F(DataSetTest, IntValueWithLongLimits) {
    ParamKey k("I");
    ds->SetResultWithBothLimits<int, long>(k, 3, 1L, 3L, 624);
    EXPECT_TRUE(ds->EvaluateResult(k));
    ds->SetResultWithBothLimits<int, long>(k, 0, 4L, 5L, 624);
    EXPECT_FALSE(ds->EvaluateResult(k));
}

TEST_F(DataSetTest, MissingResultFailsWithoutChange) {
    EXPECT_FALSE(ds->EvaluateResult(ParamKey("none")));
    EXPECT_TRUE(ds->EvaluateAllResults());
}

TEST_F(DataSetTest, AllResultsStopsAtFirstFailureResultKeysListsEvery) {
    ParamKey a("A"), b("B"), c("C");
    ds->SetResultWithLowerLimit(b, 0, 1, 624);
    ds->SetResultWithLowerLimit(a, 0, 1, 624);
    ds->SetResult(c, 0);
    EXPECT_FALSE(ds->EvaluateAllResults());
    EXPECT_EQ(ds->GetResultCode(a), 1);
    EXPECT_EQ(ds->GetResultCode(b), 0);  // not evaluated
    std::vector<ParamKey> failing;
    ds->GetResultKeys(failing);
    ASSERT_EQ(failing.size(), 2u);
    EXPECT_EQ(failing[0].key, "A");
    EXPECT_EQ(failing[1].key, "B");
    std::vector<ResultText> texts;
    ds->GetResultTexts(texts);
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0].key.key, "B");  // insertion order
}

TEST_F(DataSetTest, ParameterLimitChecks) {
    ParamKey p("P");
    ds->SetParameter(p, 5);
    ds->CheckParameterLimits(p);  // no limits
    ds->SetParameterLimits(p, 5, 5);
    ds->CheckParameterLimits(p);
    ds->SetParameterLimits(p, 6, 9);
    EXPECT_EQ(ThrownName([&] { ds->CheckAllParameterLimits(); }), "GENERAL_PARAMETER_OUT_OF_BOUNDS");
    EXPECT_EQ(ThrownName([&] { ds->CheckParameterLimits(ParamKey("none")); }), "GENERAL_PARAMETER_NOT_FOUND");
}

TEST_F(DataSetTest, GetterErrorsNameTheKey) {
    std::string message;
    int v = 0;
    EXPECT_EQ(ThrownName([&] { ds->GetParameter(ParamKey("Missing"), v); }, &message),
              "GENERAL_PARAMETER_NOT_FOUND");
    EXPECT_EQ(message, "Missing");
    EXPECT_EQ(ThrownName([&] { ds->GetResult(ParamKey("M"), v); }), "GENERAL_RESULT_NOT_FOUND");
    EXPECT_EQ(ThrownName([&] { ds->GetTextResult(ParamKey("M")); }), "GENERAL_RESULT_NOT_FOUND");
    EXPECT_EQ(ThrownName([&] { ds->HasResultLimits(ParamKey("M")); }), "GENERAL_RESULT_NOT_FOUND");
    ds->SetResult(ParamKey("R"), 1);
    EXPECT_FALSE(ds->HasResultLimits(ParamKey("R")));
    EXPECT_EQ(ThrownName([&] { ds->GetResultLowerLimit(ParamKey("R")); }), "GENERAL_RESULT_HAS_NO_MIN_LIMIT");
    EXPECT_EQ(ThrownName([&] { ds->GetResultUpperLimitText(ParamKey("R")); }),
              "GENERAL_RESULT_HAS_NO_MINMAX_LIMITS");
    ds->SetParameter(ParamKey("P"), 1);
    ds->SetParameterLimits(ParamKey("P"), 0, 2);
    EXPECT_TRUE(ds->HasParameterLowerLimit(ParamKey("P")));
}

TEST_F(DataSetTest, ReadWithAnotherTypeThrowsInsteadOfReinterpreting) {
    ds->SetParameter(ParamKey("D"), 2.5);
    ds->SetResult(ParamKey("S"), std::string("abc"));
    std::string s;
    std::string message;
    EXPECT_EQ(ThrownName([&] { ds->GetParameter(ParamKey("D"), s); }, &message), "GENERAL_EXCEPTION");
    EXPECT_EQ(message.rfind("D: ", 0), 0u);
    double d = 0;
    EXPECT_EQ(ThrownName([&] { ds->GetResult(ParamKey("S"), d); }), "GENERAL_EXCEPTION");
    ds->GetParameter(ParamKey("D"), d);
    EXPECT_EQ(d, 2.5);
}

TEST_F(DataSetTest, StoringAnotherTypeReplacesTheHolder) {
    ds->SetParameter(ParamKey("V"), 1);
    ds->SetParameter(ParamKey("V"), std::string("text"));
    std::string s;
    ds->GetParameter(ParamKey("V"), s);
    EXPECT_EQ(s, "text");
}

TEST_F(DataSetTest, CloneIsDeepAndDropsTextResults) {
    ds->SetParameter(ParamKey("P"), 1);
    ds->SetResultWithBothLimits(ParamKey("R"), 2, 0, 5, 624);
    ds->SetTextResult(ParamKey("T"), "link");
    ds->AddException(CApplicationException("GENERAL_EXCEPTION", "e"));
    ds->AddReferencedLogId(17);
    RefPtr<IDataSet> c(ds->Clone());
    EXPECT_GT(c->GetId(), ds->GetId());
    EXPECT_FALSE(c->HasTextResult(ParamKey("T")));
    EXPECT_TRUE(ds->HasTextResult(ParamKey("T")));
    c->SetParameter(ParamKey("P"), 99);
    c->GetResultValue(ParamKey("R"))->SetValueAs(4);
    EXPECT_EQ(ds->GetParameterText(ParamKey("P")), "1");
    EXPECT_EQ(ds->GetResultText(ParamKey("R")), "2");
    EXPECT_EQ(c->GetResultUpperLimitText(ParamKey("R")), "5");
    std::vector<CApplicationException> ex;
    c->GetExceptions(ex);
    ASSERT_EQ(ex.size(), 1u);
    std::vector<int32_t> ids;
    c->GetReferencedLogIds(ids);
    EXPECT_EQ(ids, std::vector<int32_t>{17});
}

TEST_F(DataSetTest, RemoveResultAndKeyAttribute) {
    ds->SetResult(ParamKey("A"), 1);
    ds->SetResult(ParamKey("B"), 2);
    ds->RemoveResult(ParamKey("A"));
    ds->RemoveResult(ParamKey("none"));
    std::vector<ResultText> texts;
    ds->GetResultTexts(texts);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].key.key, "B");

    ds->SetParameter(ParamKey("X", "label"), 1);
    ds->SetParameter(ParamKey("Y"), 2);
    RefPtr<IGenericData> holder = ds->GetParameterValue(ParamKey("X"));
    ds->SetParameterKeyAttribute(ParamKey("X"), 1000);
    EXPECT_TRUE(ds->GetParameterValue(ParamKey("X")) == holder);
    std::vector<ParameterText> params;
    ds->GetParameterTexts(params);
    ASSERT_EQ(params.size(), 2u);
    EXPECT_EQ(params[0].key.key, "X");
    EXPECT_EQ(params[0].key.lp, 1000);
    EXPECT_EQ(params[0].key.label, "label");
    EXPECT_EQ(params[0].text, "1");
}

TEST_F(DataSetTest, RunTimerKeepsTheFirstStartAndStop) {
    platform::ManualClock clock(1000);
    platform::ScopedClock use(clock);
    EXPECT_FALSE(ds->HasRunTime());
    EXPECT_EQ(ds->GetRunTimeMs(), 0u);
    ds->MarkStartTime();
    clock.Advance(30);
    ds->StartRunTimer();  // keeps the first start
    EXPECT_FALSE(ds->HasRunTime());
    EXPECT_EQ(ds->GetRunTimeMs(), 30u);  // running: up to now
    clock.Advance(20);
    EXPECT_NE(ds->StopRunTimer(), 0u);
    clock.Advance(100);
    EXPECT_EQ(ds->StopRunTimer(), 0u);  // already stopped
    EXPECT_TRUE(ds->HasRunTime());
    EXPECT_EQ(ds->GetRunTimeMs(), 50u);
    RefPtr<IDataSet> copy(ds->Clone());
    EXPECT_EQ(copy->GetRunTimeMs(), 50u);
    ds->ClearRunTimer();
    EXPECT_FALSE(ds->HasRunTime());
}

}  // namespace
