// Display formatters of the shared keys and the three named conversions.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "base/CApplicationException.h"
#include "base/ParamKey.h"
#include "keys/KeyDisplayFormatters.h"

namespace {

std::string FormatByte(KeyFormatter f, unsigned char value) {
    std::string out = "unchanged";
    f(&value, out);
    return out;
}

std::string FormatInt(KeyFormatter f, int32_t value) {
    std::string out = "unchanged";
    f(&value, out);
    return out;
}

TEST(KeyDisplayFormattersTest, BooleanFormattersReadOneByte) {
    struct Case {
        KeyFormatter f;
        const char* yes;
        const char* no;
    };
    for (const Case& c : {Case{&FormatYesNo, "Yes", "No"}, Case{&FormatOnOff, "On", "Off"},
                          Case{&FormatTriggerSlope, "P", "N"}, Case{&FormatPrintOrCheck, "Print Out", "Check"}}) {
        EXPECT_EQ(FormatByte(c.f, 1), c.yes);
        EXPECT_EQ(FormatByte(c.f, 2), c.yes);
        EXPECT_EQ(FormatByte(c.f, 0), c.no);
    }
    bool b = true;
    std::string out;
    FormatYesNo(&b, out);
    EXPECT_EQ(out, "Yes");
}

TEST(KeyDisplayFormattersTest, EnumerationTablesAndFallbacks) {
    struct Case {
        KeyFormatter f;
        int32_t value;
        const char* text;
    };
    const Case cases[] = {
        {&FormatTriggerSource, 0, "FREE"},         {&FormatTriggerSource, 2, "GATE"},
        {&FormatTriggerSource, 3, "UNK"},          {&FormatPhoneResetMethod, 0, "Power On/Off"},
        {&FormatPhoneResetMethod, 1, "Soft Reset"}, {&FormatPhoneResetMethod, -1, "Unknown"},
        {&FormatPhoneMode, 0, "OFFLINE"},          {&FormatPhoneMode, 1, "OFFLINE"},
        {&FormatPhoneMode, 3, "FTM"},              {&FormatPhoneMode, 7, "DO_NOT_SET"},
        {&FormatPhoneMode, 8, "UNKNOWN"},          {&FormatFreqDetermination, 1, "Use Uplink Freq"},
        {&FormatFreqDetermination, 5, "UNKNOWN"},  {&FormatCallBackEvent, -1, "ForgetAllCallbacks"},
        {&FormatCallBackEvent, 6, "PowerDown"},    {&FormatCallBackEvent, 8, "UnknownEvent"},
        {&FormatRxChain, 5, "ENH_SEC"},            {&FormatRxChain, 2, "DIVERSITY"},
        {&FormatRxChainV2, 2, "DUAL"},             {&FormatRxChainV2, 5, "ENH_SEC"},
        {&FormatRxChainV2, 6, "SHDR"},             {&FormatRFPort, 0, "RF In/Out"},
        {&FormatRFPort, 1, "RF Out"},              {&FormatRxSelectedChain, -1, "No Action"},
        {&FormatRxSelectedChain, 4, "PRx+DRx "},   {&FormatRxSelectedChain, 5, "Rx0+Rx1+Rx2+Rx3"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatInt(c.f, c.value), c.text) << c.value;
    EXPECT_EQ(FormatInt(&FormatBand, 0), CBandHelper::BandNameFromNVMode(0));
    EXPECT_EQ(FormatInt(&FormatTechnology, 1), CBandHelper::TechnologyToString(1));
}

TEST(KeyDisplayFormattersTest, NamedConversionsRejectValuesOutsideTheirTables) {
    auto message = [](const std::function<void()>& f) {
        try {
            f();
        } catch (const CApplicationException& e) {
            EXPECT_EQ(e.GetName(), "GENERAL_EXCEPTION");
            return e.GetMessageText();
        }
        return std::string("<no exception>");
    };
    EXPECT_EQ(message([] { FormatInt(&FormatRxChain, 6); }), "RxChainTypeToName - RX_CHAIN_TYPE \"6\" Not supported.");
    EXPECT_EQ(message([] { RxChainTypeToName(7, true); }), "RxChainTypeToName - RX_CHAIN_TYPE \"7\" Not supported.");
    EXPECT_EQ(message([] { RFPortTypeToName(2); }), "RFPortTypeToName - RF_PORT_ENUM value of 2 not yet supported.");
    EXPECT_EQ(message([] { ToString_Rx_Selected_Rx_Chain(6); }),
              "ToString_Rx_Selected_Rx_Chain Rx Selected Chain 6 not yet supported.");
    EXPECT_EQ(message([] { ToString_Rx_Selected_Rx_Chain(-2); }),
              "ToString_Rx_Selected_Rx_Chain Rx Selected Chain -2 not yet supported.");
}

}  // namespace
