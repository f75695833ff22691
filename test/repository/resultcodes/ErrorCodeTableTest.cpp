#include "repository/resultcodes/ErrorCodeTable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>

#include "base/ExceptionNames.h"

namespace {

const ErrorCodeTableRow& Row(int n) { return ErrorCodeTable[n]; }

struct RowCase {
    int number;
    const char* name;
    int severity;
    const char* description;
    const char* code;
};

// A sample from every family, the rows that leave the count, and the rows
// whose description is an exception name or a data-set label.
const RowCase kRows[] = {
    {0, "SYSTEM__COMMON__NO_ERROR", 1, "SYSTEM__COMMON__NO_ERROR", "0000"},
    {1, "SYSTEM__COMMON__UNDEFINED_ERROR", 2, "SYSTEM__COMMON__UNDEFINED_ERROR", "0001"},
    {2, "SYSTEM__EXCEPTION__GENERAL_EXCEPTION", 3, "GENERAL_EXCEPTION", "0Z00"},
    {3, "SYSTEM__EXCEPTION__GPIB_ERROR", 3, "GENERAL_GPIB_ERROR", "0Z01"},
    {4, "CDMA__CALL__INITIALIZE_BASESTATION", 3, "CDMA__CALL__INITIALIZE_BASESTATION", "1100"},
    {28, "CDMA__TX__MODULATION_ANALYSIS__FREQUENCY_ERROR_AVG", 3,
     "CDMA__TX__MODULATION_ANALYSIS__FREQUENCY_ERROR_AVG", "150L"},
    {50, "CDMA__RX__ESTIMATED_SENSITIVITY", 3, "CDMA__RX__ESTIMATED_SENSITIVITY", "1E00"},
    {107, "WCDMA__TXRX__RF_CAL_VERIFY__RX_ERROR_C2", 3, "WCDMA__TXRX__RF_CAL_VERIFY__RX_ERROR_C2", "2F04"},
    {108, "WCDMA__TXRX__RF_CAL_VERIFY__RX_ERROR_C3", 3, "WCDMA__TXRX__RF_CAL_VERIFY__RX_ERROR_C3", "2F05"},
    {109, "WCDMA__TXRX__RF_CAL_VERIFY__RX_AGC_IMBALANCE", 3,
     "WCDMA__TXRX__RF_CAL_VERIFY__RX_AGC_IMBALANCE", "2F02"},
    {110, "WCDMA__TXRX__RF_CAL_VERIFY__TX_ERROR", 3, "WCDMA__TXRX__RF_CAL_VERIFY__TX_ERROR", "2F03"},
    {115, "GSM__CALL__INITIALIZE_BASESTATION__MODE_EDGE", 3, "GSM__CALL__INITIALIZE_BASESTATION__MODE_EDGE",
     "3102"},
    {180, "GSM__RX__POWER__AVG", 3, "GSM__RX__POWER__AVG", "3J00"},
    {182, "GSM__CALL__EXCEPTION__CALL_NOT_UP", 3, "GSM_CALL_NOT_UP", "3Z00"},
    {183, "GSM__CALL__EXCEPTION__ORIGINATE_CALL_FAILURE", 3, "GSM_ORIGINATE_CALL_FAILURE", "3Z01"},
    {222, "TDSCDMA__TX__SPECTRUM_EMISSION_MASK__AVG", 3, "TDSCDMA__TX__SPECTRUM_EMISSION_MASK__AVG", "4903"},
    {223, "TDSCDMA__TX__PeakCDP__AVG", 3, "TDSCDMA__TX__PeakCDP__AVG", "4A00"},
    {244, "LTE__TX__FREQUENCY_ERROR__AVG_Hz", 3, "LTE__TX__FREQUENCY_ERROR__AVG_Hz", "5602"},
    {269, "LTE__TX__SEM_PWR_Template", 3, "LTE__TX__SEM_PWR_Template", "5C00"},
    {275, "LTE__RX__SENSITIVITY__SCC2", 3, "LTE__RX__SENSITIVITY__SCC2", "5F01"},
    {280, "LTE__CALL__EXCEPTION__CALL_NOT_UP", 3, "LTE_CALL_FAILURE", "5Z00"},
    {281, "DEVUD__COMMON__RX_FCOMP_DVGA_OFFSET", 3, "RxFCompDVGAOffset", "6000"},
    {317, "DEVUD__V3__WIDEBAND__PA_STATE", 3, "PA State", "6100"},
    {336, "DEVUD__V3__WIDEBAND__NV_TX_LIN_MASTER", 3, "NV_TX_LIN_MASTER", "610K"},
    {350, "DEVUD__V3__WIDEBAND__NV_LNA_OFFSET", 3, "NV_LNA_OFFSET", "610Z"},  // "0Z" is followed by "10"
    {351, "DEVUD__V3__WIDEBAND__TX_LIM_FCOMP_POWER_NV_IN", 3, "TxLimFCompPowerNvIn", "6110"},
    {396, "DEVUD__V3__WIDEBAND__TX_LIN_TX_TEMP_COMP__PA_3", 3, "Tx Lin Tx Tempcomp Adjust: PA State 3", "612B"},
    {397, "DEVUD__V4__WIDEBAND__A", 3, "a", "6200"},
    {423, "DEVUD__V4__WIDEBAND__NV_VGA_GAIN_OFFSET_VS_FREQ", 3, "NV_VGA_GAIN_OFFSET_VS_FREQ", "620S"},
    {424, "DEVUD__V4__WIDEBAND__PIN_CAL_PEAK_COMPRESSION", 3, "PinCal Peak Compression", "620U"},
    {430, "DEVUD__V4__WIDEBAND__VCC", 3, "Vcc", "6210"},
    {456, "DEVUD__V4__WIDEBAND__ERROR", 3, "Error", "621S"},
    {466, "DEVUD__INTERNAL_DEVICE_CAL__INETRNAL_DEVICE_CAL_ERROR_CODE", 3, "Int_Dev_Cal_Error_Code", "6400"},
    {468, "DEVUD__XO_CAL__STATE", 3, "State", "6500"},
    {516, "DEVUD__V3__XO_CAL__CAL_COEFT_0P", 3, "CalCoeft0p", "660M"},
    {556, "DEVUD__GSM_LINEAR_TX_CAL__GSM_TX_TEMPCOMP_ADJUST_ACTUAL_ADJUSTED_THERM_ADC_WITH_HIGH_LOW_THERM_ADC_"
          "LIMIT_CONSIDERED",
     3, "Gsm Tx Tempcomp Adjust:  Actual AdjustedThermADC with High/Low ThermADCLimit Considered", "6715"},
    {571, "DEVUD__V4__GSM_V4_CAL__RX_GAIN_NV", 3, "RX GAIN NV", "680C"},
    {572, "SYSTEM_COMMON_TESTS__FTM_DO_SELF_CAL", 3, "status", "7000"},
    {573, "DEVUD_WIDEBAND__EXCEPTION__DEVUD_GENERAL_NO_PHONE_CONNECTED", 4, "DEVUD_GENERAL_NO_PHONE_CONNECTED",
     "8000"},
    {580, "DEVUD_WIDEBAND__EXCEPTION__DEVUD_MEASUREMENT_SYNC_ERROR", 4, "DEVUD_MEASUREMENT_SYNC_ERROR", "8007"},
    {581, "DEVUD_WIDEBAND__EXCEPTION__DEVUD_GENERAL_EXCEPTION", 5, "DEVUD_GENERAL_EXCEPTION", "80FF"},
    {582, "SUB6__CALL__INITIALIZE_BASESTATION", 3, "SUB6__CALL__INITIALIZE_BASESTATION", "9100"},
    {611, "SUB6__TX__ACLR__AVG", 3, "SUB6__TX__ACLR__AVG", "9B04"},
    {612, "SUB6__TX__SEM_PWR_Template", 3, "SUB6__TX__SEM_PWR_Template", "9C00"},
    {618, "SUB6__RX__SENSITIVITY__SCC2", 3, "SUB6__RX__SENSITIVITY__SCC2", "9F01"},
    {623, "SUB6__CALL__EXCEPTION__CALL_NOT_UP", 3, "LTE_CALL_FAILURE", "9Z00"},
};

TEST(ErrorCodeTable, SampleRowsAcrossAllGroups) {
    for (const auto& c : kRows) {
        SCOPED_TRACE(c.number);
        const auto& r = Row(c.number);
        EXPECT_EQ(r.number, c.number);
        EXPECT_STREQ(r.name, c.name);
        EXPECT_EQ(r.severity, c.severity);
        EXPECT_STREQ(r.description, c.description);
        EXPECT_STREQ(r.code, c.code);
        EXPECT_STREQ(r.context, "");
    }
}

TEST(ErrorCodeTable, TerminatorFollowsTheLastRow) {
    const auto& end = Row(kErrorCodeTableRows);
    EXPECT_EQ(end.number, 0);
    EXPECT_EQ(end.severity, 0);
    EXPECT_STREQ(end.name, "");
    EXPECT_STREQ(end.description, "");
    EXPECT_STREQ(end.code, "");
    EXPECT_STREQ(end.context, "");
}

TEST(ErrorCodeTable, NumbersAreRowPositionsAndNamesAreUnique) {
    std::set<std::string> names;
    for (int i = 0; i < kErrorCodeTableRows; ++i) {
        EXPECT_EQ(Row(i).number, i);
        names.insert(Row(i).name);
    }
    EXPECT_EQ(names.size(), 624u);
}

TEST(ErrorCodeTable, DistinctDescriptionsAndCodes) {
    std::set<std::string> descriptions;
    std::map<std::string, int> codes;
    for (int i = 0; i < kErrorCodeTableRows; ++i) {
        descriptions.insert(Row(i).description);
        ++codes[Row(i).code];
    }
    EXPECT_EQ(descriptions.size(), 580u);
    EXPECT_EQ(codes.size(), 621u);
    for (const char* shared : {"4903", "5F01", "9F01"}) EXPECT_EQ(codes[shared], 2) << shared;
}

TEST(ErrorCodeTable, CodesUseTheAlphabetAndNameTheFamily) {
    const std::string alphabet = "0123456789ABCDEFGHJKLMNPQRSTUVWXYZ";
    ASSERT_EQ(alphabet.size(), 34u);
    const std::map<std::string, char> families = {
        {"SYSTEM", '0'}, {"CDMA", '1'}, {"WCDMA", '2'}, {"GSM", '3'}, {"TDSCDMA", '4'},
        {"LTE", '5'}, {"DEVUD", '6'}, {"SYSTEM_COMMON_TESTS", '7'}, {"DEVUD_WIDEBAND", '8'}, {"SUB6", '9'}};
    for (int i = 0; i < kErrorCodeTableRows; ++i) {
        const std::string code = Row(i).code;
        const std::string name = Row(i).name;
        ASSERT_EQ(code.size(), 4u) << i;
        for (char ch : code) EXPECT_NE(alphabet.find(ch), std::string::npos) << i;
        EXPECT_EQ(families.at(name.substr(0, name.find("__"))), code[0]) << name;
    }
}

TEST(ErrorCodeTable, SeverityRules) {
    for (int i = 0; i < kErrorCodeTableRows; ++i) {
        int expected = 3;
        if (i == 0) expected = 1;
        if (i == 1) expected = 2;
        if (i >= 573 && i <= 580) expected = 4;
        if (i == 581) expected = 5;
        EXPECT_EQ(Row(i).severity, expected) << i;
    }
}

TEST(ErrorCodeTable, ExceptionRowsUseTheErrorNameConstants) {
    // The rows of the exception groups share their description text with the
    // error names that exceptions carry.
    EXPECT_EQ(Row(2).description, ExceptionNames::GENERAL_EXCEPTION);
    EXPECT_EQ(Row(3).description, ExceptionNames::GENERAL_GPIB_ERROR);
    EXPECT_EQ(Row(182).description, ExceptionNames::GSM_CALL_NOT_UP);
    EXPECT_EQ(Row(280).description, ExceptionNames::LTE_CALL_FAILURE);
    EXPECT_EQ(Row(581).description, ExceptionNames::DEVUD_GENERAL_EXCEPTION);
}

}  // namespace
