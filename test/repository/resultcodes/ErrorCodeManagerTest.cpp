#include "repository/resultcodes/ErrorCodeManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "base/CApplicationException.h"

namespace {

// The indexes are process-wide and only grow; every test starts from a loaded
// table and uses contexts of its own.
class ErrorCodeTest : public ::testing::Test {
protected:
    void SetUp() override { ErrorCodeManager loader; }
};

std::string MessageOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const CApplicationException& e) {
        EXPECT_EQ(e.GetName(), "GENERAL_EXCEPTION");
        return e.GetMessageText();
    }
    ADD_FAILURE() << "no exception";
    return "";
}

TEST_F(ErrorCodeTest, IndexesHoldTheWholeTableWithFirstDescriptionWinning) {
    auto& byNumber = GetErrorCodeNumberIndex();
    auto& byDescription = GetErrorCodeDescriptionIndex();
    for (int n = 0; n < 624; ++n) ASSERT_EQ(byNumber.count(n), 1u) << n;
    ASSERT_EQ(byNumber.begin()->first, 0);
    // Derived codes may have been added by other tests; the table part is fixed.
    size_t derived = 0;
    for (const auto& e : byDescription) derived += e.second.context.empty() ? 0 : 1;
    EXPECT_EQ(byDescription.size() - derived, 580u);

    struct {
        const char* text;
        int number;
    } shadowed[] = {{"Power", 319}, {"State", 468}, {"LTE_CALL_FAILURE", 280}, {"DeltaPower", 292},
                    {"Status", 383}, {"RSSI", 459}, {"CalCoeft0p", 488}, {"AMAM Max Pwr", 547}};
    for (const auto& s : shadowed) EXPECT_EQ(byDescription.at(s.text).number, s.number) << s.text;
}

TEST_F(ErrorCodeTest, ByNumber) {
    ErrorCode none(0);
    EXPECT_EQ(none.GetDefaultText(), "SYSTEM__COMMON__NO_ERROR");
    EXPECT_EQ(none.GetDescription(), "SYSTEM__COMMON__NO_ERROR");
    EXPECT_EQ(none.GetCode(), "0000");
    EXPECT_EQ(none.GetFlag(), 1);
    EXPECT_EQ(none.GetContext(), "");
    ErrorCode last(623);
    EXPECT_EQ(last.GetDefaultText(), "SUB6__CALL__EXCEPTION__CALL_NOT_UP");
    EXPECT_EQ(last.GetCode(), "9Z00");
    EXPECT_EQ(MessageOf([] { ErrorCode bad(-1); }), "Invalid Error Code Generation. [-1]");
    if (GetErrorCodeNumberIndex().size() == 624u) {  // no code derived yet in this process
        EXPECT_EQ(MessageOf([] { ErrorCode bad(624); }), "Invalid Error Code Generation. [624]");
    }
    EXPECT_EQ(MessageOf([] { ErrorCode bad(100000); }), "Invalid Error Code Generation. [100000]");
}

TEST_F(ErrorCodeTest, ByDescriptionIsExactAndCaseSensitive) {
    ErrorCode general("GENERAL_EXCEPTION");
    EXPECT_EQ(general.GetDefaultText(), "SYSTEM__EXCEPTION__GENERAL_EXCEPTION");
    EXPECT_EQ(general.GetCode(), "0Z00");
    EXPECT_EQ(general.GetFlag(), 3);

    ErrorCode lte("LTE_CALL_FAILURE");
    EXPECT_EQ(lte.GetDefaultText(), "LTE__CALL__EXCEPTION__CALL_NOT_UP");
    EXPECT_EQ(lte.GetCode(), "5Z00");

    // A name that is also its description works; an exception row's name does not.
    EXPECT_EQ(ErrorCode("LTE__TX__EVM__MAX").GetCode(), "5701");
    EXPECT_EQ(MessageOf([] { ErrorCode bad("SYSTEM__EXCEPTION__GENERAL_EXCEPTION"); }),
              "Invalid Error Code Generation. [SYSTEM__EXCEPTION__GENERAL_EXCEPTION]");
    EXPECT_EQ(MessageOf([] { ErrorCode bad("general_exception"); }),
              "Invalid Error Code Generation. [general_exception]");
    EXPECT_EQ(MessageOf([] { ErrorCode bad("GENERAL_EXCEPTION "); }),
              "Invalid Error Code Generation. [GENERAL_EXCEPTION ]");
}

// Each failure names where it was raised and carries no context.
TEST_F(ErrorCodeTest, FailuresCarryTheirSourceLocation) {
    ErrorCodeManager m;
    struct {
        std::function<void()> raise;
        const char* file;
        int line;
    } cases[] = {
        {[] { ErrorCode bad(-1); }, "ErrorCodes\\ErrorCode", 31},
        {[] { ErrorCode bad("no such description"); }, "ErrorCodes\\ErrorCode", 48},
        {[&] { m.CreateErrorCode("no such description", "CtxLocation"); }, "ErrorCodes\\ErrorCodeManager", 100},
    };
    for (const auto& c : cases) {
        try {
            c.raise();
            ADD_FAILURE() << "no exception from " << c.file;
        } catch (const CApplicationException& e) {
            std::string file;
            int32_t line = 0;
            e.GetSourceLocation(file, line);
            EXPECT_EQ(file, c.file);
            EXPECT_EQ(line, c.line);
            EXPECT_EQ(e.GetContext(), "");
        }
    }
}

TEST_F(ErrorCodeTest, CopiesAreIndependentValues) {
    ErrorCode a(2);
    ErrorCode b(581);
    ErrorCode c(a);
    c = b;
    EXPECT_EQ(a.GetCode(), "0Z00");
    EXPECT_EQ(c.GetCode(), "80FF");
    EXPECT_EQ(c.GetFlag(), 5);
}

TEST_F(ErrorCodeTest, WorstCodeIsHighestSeverityThenLastAdded) {
    ErrorCodeManager m;
    m.AddErrorCode(ErrorCode(100));  // severity 3
    m.AddErrorCode(ErrorCode(575));  // severity 4
    m.AddErrorCode(ErrorCode(101));  // severity 3, after the severity-4 code
    EXPECT_EQ(m.GetErrorCode().GetCode(), "8002");

    ErrorCodeManager same;
    same.AddErrorCode(ErrorCode(100));
    same.AddErrorCode(ErrorCode(50));
    EXPECT_EQ(same.GetErrorCode().GetDefaultText(), "CDMA__RX__ESTIMATED_SENSITIVITY");

    ErrorCodeManager low;
    low.AddErrorCode(ErrorCode(1));
    low.AddErrorCode(ErrorCode(0));
    EXPECT_EQ(low.GetErrorCode().GetCode(), "0001");
}

TEST_F(ErrorCodeTest, EmptyManagerReportsAndKeepsNoError) {
    ErrorCodeManager m;
    ErrorCode first = m.GetErrorCode();
    EXPECT_EQ(first.GetDefaultText(), "SYSTEM__COMMON__NO_ERROR");
    EXPECT_EQ(first.GetFlag(), 1);
    m.AddErrorCode(ErrorCode(1));
    EXPECT_EQ(m.GetErrorCode().GetDefaultText(), "SYSTEM__COMMON__UNDEFINED_ERROR");
    ErrorCodeManager other;
    other.AddErrorCode(ErrorCode(0));
    EXPECT_EQ(other.GetErrorCode().GetFlag(), 1);
}

TEST_F(ErrorCodeTest, DerivedCodeTakesTheNextNumberAndTheBaseAttributes) {
    auto& byNumber = GetErrorCodeNumberIndex();
    ErrorCodeManager m;
    const int32_t next = static_cast<int32_t>(byNumber.size());
    const std::string key = m.CreateErrorCode("GENERAL_EXCEPTION", "CtxDerivedA");
    EXPECT_EQ(key, "CtxDerivedA_GENERAL_EXCEPTION");
    ErrorCode byKey(key);
    ErrorCode byNumberCode(next);
    for (const ErrorCode& c : {byKey, byNumberCode}) {
        EXPECT_EQ(c.GetDefaultText(), "CtxDerivedA_GENERAL_EXCEPTION");
        EXPECT_EQ(c.GetFlag(), 3);
        EXPECT_EQ(c.GetCode(), "0Z00");
        EXPECT_EQ(c.GetDescription(), "GENERAL_EXCEPTION");
        EXPECT_EQ(c.GetContext(), "CtxDerivedA");
    }

    // The same pair again changes nothing; another context makes the next number.
    EXPECT_EQ(m.CreateErrorCode("GENERAL_EXCEPTION", "CtxDerivedA"), key);
    EXPECT_EQ(byNumber.size(), static_cast<size_t>(next + 1));
    EXPECT_EQ(m.CreateErrorCode("GENERAL_EXCEPTION", "CtxDerivedB"), "CtxDerivedB_GENERAL_EXCEPTION");
    EXPECT_EQ(ErrorCode(next + 1).GetContext(), "CtxDerivedB");

    // A derived code is shared by every manager of the process.
    ErrorCodeManager second;
    second.AddErrorCode(ErrorCode(key));
    EXPECT_EQ(second.GetErrorCode().GetContext(), "CtxDerivedA");
}

TEST_F(ErrorCodeTest, DerivedCodeOfAnUnknownDescriptionFails) {
    ErrorCodeManager m;
    const size_t before = GetErrorCodeNumberIndex().size();
    EXPECT_EQ(MessageOf([&] { m.CreateErrorCode("NOT_A_DESCRIPTION", "CtxUnknown"); }),
              "Error creating errorCode: CtxUnknown_NOT_A_DESCRIPTION");
    EXPECT_EQ(GetErrorCodeNumberIndex().size(), before);
}

// The composed text "DEVUD_GENERAL_EXCEPTION" is the description of the
// severity-5 wide-band exception row. The derived code of a plain
// GENERAL_EXCEPTION raised in the context "DEVUD" must keep severity 3 and its
// own code instead of being reported as that row.
TEST_F(ErrorCodeTest, DerivedCodeNeverTakesOverAColliddingDescription) {
    ErrorCodeManager m;
    const std::string key = m.CreateErrorCode("GENERAL_EXCEPTION", "DEVUD");
    EXPECT_NE(key, "DEVUD_GENERAL_EXCEPTION");
    EXPECT_EQ(key.rfind("DEVUD_GENERAL_EXCEPTION#", 0), 0u) << key;
    ErrorCode derived(key);
    EXPECT_EQ(derived.GetFlag(), 3);
    EXPECT_EQ(derived.GetCode(), "0Z00");
    EXPECT_EQ(derived.GetDescription(), "GENERAL_EXCEPTION");
    EXPECT_EQ(derived.GetContext(), "DEVUD");

    // The table row itself is unchanged, and asking again gives the same code.
    ErrorCode row("DEVUD_GENERAL_EXCEPTION");
    EXPECT_EQ(row.GetFlag(), 5);
    EXPECT_EQ(row.GetCode(), "80FF");
    const size_t size = GetErrorCodeNumberIndex().size();
    EXPECT_EQ(m.CreateErrorCode("GENERAL_EXCEPTION", "DEVUD"), key);
    EXPECT_EQ(GetErrorCodeNumberIndex().size(), size);

    ErrorCodeManager logger;
    logger.AddErrorCode(ErrorCode(key));
    EXPECT_EQ(logger.GetErrorCode().GetFlag(), 3);
}

// Two pairs that compose the same text get codes of their own: ("Q_X", "P")
// and ("X", "P_Q") both compose "P_Q_X".
TEST_F(ErrorCodeTest, DerivedCodesOfDifferentPairsStayApart) {
    ErrorCodeManager m;
    const std::string inner = m.CreateErrorCode("DEVUD_MEASUREMENT_OVERDRIVEN", "CtxQ");
    ASSERT_EQ(inner, "CtxQ_DEVUD_MEASUREMENT_OVERDRIVEN");
    const std::string outer = m.CreateErrorCode(inner, "CtxP");
    EXPECT_EQ(outer, "CtxP_CtxQ_DEVUD_MEASUREMENT_OVERDRIVEN");
    const std::string other = m.CreateErrorCode("DEVUD_MEASUREMENT_OVERDRIVEN", "CtxP_CtxQ");
    EXPECT_NE(other, outer);
    EXPECT_EQ(ErrorCode(outer).GetContext(), "CtxP");
    EXPECT_EQ(ErrorCode(outer).GetDescription(), inner);
    EXPECT_EQ(ErrorCode(other).GetContext(), "CtxP_CtxQ");
    EXPECT_EQ(ErrorCode(other).GetDescription(), "DEVUD_MEASUREMENT_OVERDRIVEN");
    EXPECT_EQ(ErrorCode(other).GetFlag(), 4);
    EXPECT_EQ(m.CreateErrorCode("DEVUD_MEASUREMENT_OVERDRIVEN", "CtxP_CtxQ"), other);
}

TEST_F(ErrorCodeTest, LoadingRunsOnce) {
    const size_t numbers = GetErrorCodeNumberIndex().size();
    const size_t descriptions = GetErrorCodeDescriptionIndex().size();
    ErrorCodeManager again;
    ErrorCodeManager::LoadErrorCodeTable();
    EXPECT_EQ(GetErrorCodeNumberIndex().size(), numbers);
    EXPECT_EQ(GetErrorCodeDescriptionIndex().size(), descriptions);
}

TEST(ErrorCodeTableEnd, OnlyNumberSeverityDescriptionAndCodeCount) {
    EXPECT_TRUE(ErrorCodeManager::IsTableEnd({0, "", 0, "", "", ""}));
    EXPECT_TRUE(ErrorCodeManager::IsTableEnd({0, "name", 0, "", "", "context"}));
    EXPECT_FALSE(ErrorCodeManager::IsTableEnd({0, "", 1, "", "", ""}));
    EXPECT_FALSE(ErrorCodeManager::IsTableEnd({0, "", 0, "d", "", ""}));
    EXPECT_FALSE(ErrorCodeManager::IsTableEnd({0, "", 0, "", "0000", ""}));
    EXPECT_FALSE(ErrorCodeManager::IsTableEnd(ErrorCodeTable[0]));
    EXPECT_TRUE(ErrorCodeManager::IsTableEnd(ErrorCodeTable[624]));
}

}  // namespace
