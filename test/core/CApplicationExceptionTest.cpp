#include "base/CApplicationException.h"

#include <gtest/gtest.h>

namespace {

struct KindCase {
    const char* name;
    int kind;
    const char* kindName;
};

class ExceptionKindTest : public ::testing::TestWithParam<KindCase> {};

TEST_P(ExceptionKindTest, NameSelectsKind) {
    const KindCase& c = GetParam();
    CApplicationException e(c.name, "m");
    EXPECT_EQ(e.GetKind(), c.kind);
    EXPECT_EQ(e.GetKindName(), c.kindName);
}

INSTANTIATE_TEST_SUITE_P(
    Names, ExceptionKindTest,
    ::testing::Values(KindCase{"LTE_CALL_FAILURE", 1, "CALL_EXCEPTION"},
                      KindCase{"AGPS_LOST_TRACK", 1, "CALL_EXCEPTION"},
                      KindCase{"NR5G_CALL_FAILURE", 1, "CALL_EXCEPTION"},
                      KindCase{"CGPS_LOST_TRACK", 0, "GENERAL_EXCEPTION"},
                      KindCase{"CDMA2000_MeasurementTimeout", 2, "MEASUREMENT_EXCEPTION"},
                      KindCase{"CDMA2000_MEASUREMENTTIMEOUT", 0, "GENERAL_EXCEPTION"},
                      KindCase{"DEVUD_MEASUREMENT_TIME_OUT", 0, "GENERAL_EXCEPTION"},
                      KindCase{"GPS_EMULATOR_FAILED_RUN", 3, "TESTENVIRONMENT_EXCEPTION"},
                      KindCase{"CDMA2000_MakeSureCallUpNodeNotRun", 3, "TESTENVIRONMENT_EXCEPTION"},
                      KindCase{"GENERAL_NV_READ_ERROR", 4, "PHONE_EXCEPTION"},
                      KindCase{"CGPS_PHONE_RESET_DETECTED", 4, "PHONE_EXCEPTION"},
                      KindCase{"CALL_EXCEPTION", 0, "GENERAL_EXCEPTION"},
                      KindCase{"", 0, "GENERAL_EXCEPTION"},
                      KindCase{"LTE_CALL_FAILURE ", 0, "GENERAL_EXCEPTION"}));

TEST(ApplicationExceptionTest, ReportTextWithoutLocationIsOneLine) {
    CApplicationException e("GENERAL_EXCEPTION", "boom", "file.cpp", -1, "ctx");
    EXPECT_EQ(e.FormatReportText(), "GENERAL_EXCEPTION:  boom");
}

TEST(ApplicationExceptionTest, ReportTextWithLineZeroAndNoFile) {
    CApplicationException e("X", "msg", "", 0);
    EXPECT_EQ(e.FormatReportText(), "X:  msg\n   Function info:   Line: 0");
}

TEST(ApplicationExceptionTest, ReportTextWithLocation) {
    CApplicationException e("X", "msg", "a.cpp", 42);
    EXPECT_EQ(e.FormatReportText(), "X:  msg\n   Function info: a.cpp  Line: 42");
}

TEST(ApplicationExceptionTest, AccessorsSettersAndCopy) {
    CApplicationException e("N", "M", "F", 7, "C");
    std::string file;
    int32_t line = 0;
    e.GetSourceLocation(file, line);
    EXPECT_EQ(file, "F");
    EXPECT_EQ(line, 7);
    EXPECT_EQ(e.GetContext(), "C");
    e.SetName("LTE_CALL_FAILURE");
    e.SetMessageText("M2");
    e.SetContext("C2");
    CApplicationException copy(e);
    EXPECT_EQ(copy.GetName(), "LTE_CALL_FAILURE");
    EXPECT_EQ(copy.GetMessageText(), "M2");
    EXPECT_EQ(copy.GetContext(), "C2");
    EXPECT_EQ(copy.GetKind(), 1);
    EXPECT_EQ(copy.FormatReportText(), e.FormatReportText());
}

TEST(ApplicationExceptionTest, ThrownByValueCaughtByReference) {
    try {
        throw CApplicationException("GENERAL_EXCEPTION", "text");
    } catch (const CApplicationException& e) {
        EXPECT_EQ(e.GetMessageText(), "text");
        std::string file = "x";
        int32_t line = 0;
        e.GetSourceLocation(file, line);
        EXPECT_EQ(file, "");
        EXPECT_EQ(line, -1);
    }
}

}  // namespace
