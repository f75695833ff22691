#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/CApplicationException.h"
#include "sweep/DEVudStringUtil.h"
#include "sweep/Sweep.h"

namespace {

std::vector<int16_t> Parse(const std::string& text)
{
    std::vector<int16_t> out;
    DEVudStringUtil::ListStringToShortVector(text, out);
    return out;
}

std::string ErrorOf(const std::string& text)
{
    try {
        Parse(text);
    } catch (const CApplicationException& e) {
        EXPECT_EQ(e.GetName(), "GENERAL_EXCEPTION");
        return e.GetMessageText();
    }
    return "<no error>";
}

} // namespace

TEST(ListExpression, ValuesOfTheForms)
{
    struct Case {
        const char* text;
        std::vector<int16_t> values;
    } cases[] = {
        {"5,SSS(10,20,5),MC(3,2)", {5, 10, 15, 20, 3, 3}},
        {"SSS(0,6,3)", {0, 3, 6}},
        {"SSS(6,0,-4)", {6, 2}},
        {"SSS(5,5,1)", {5}},
        {"SSS(5,5,-1)", {5}},
        {"MC(7,3)", {7, 7, 7}},
        {"SR(1,3,1,2,2)", {1, 1, 2, 2, 3, 3, 1, 1, 2, 2, 3, 3}},
        {"SR(0,4,2,1,1)", {0, 2, 4}},
        {"1,2,", {1, 2}},
        {"", {}},
        {" 4 , -7 ", {4, -7}},
        {"SSS( 1 ; 3 ; 1 )", {1, 2, 3}},
        // text before a marker goes with the marker
        {"9SSS(1,2,1)", {1, 2}},
        // runs that reach the end of the 16-bit range stop there
        {"SSS(32760,32767,5)", {32760, 32765}},
        {"SSS(-32764,-32768,-3)", {-32764, -32767}},
        {"SSS(32767,32767,1)", {32767}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Parse(c.text), c.values) << c.text;
}

TEST(ListExpression, MessagesOfTheOriginalChecks)
{
    struct Case {
        const char* text;
        std::string message;
    } cases[] = {
        {"SSS(1,10,0)", "DEVudStringUtil::StartStopStepStringToVector - Step of zero is not allowed."},
        {"SSS(10,1,1)",
         "DEVudStringUtil::StartStopStepStringToVector - Given combination for (Start,Stop,Step) values of :(10,1,1) is not "
         "valid because it will cause an infinite loop. Consider changing the step value to -1 or change the magnitudes of "
         "start and stop."},
        {"MC(4,0)", "DEVudStringUtil::MultiCountStringToVector - Count of zero is not allowed.\n"},
        {"MC(4,-2)", "DEVudStringUtil::MultiCountStringToVector - Count < zero is not allowed.\n"},
        {"SR(0,4,0,1,1)", "DEVudStringUtil::SequenceRepeatStringToVector - Step of zero is not allowed."},
        {"SR(0,4,2,0,1)", "DEVudStringUtil::SequenceRepeatStringToVector - Sequence repeat < 1 not allowed."},
        {"SR(0,4,2,1,0)", "DEVudStringUtil::SequenceRepeatStringToVector - Value repeat < 1 not allowed."},
        {"SR(4,0,2,1,1)",
         "DEVudStringUtil::SequenceRepeatStringToVector - Given combination for (Start,Stop,Step) values of :(4,0,2) is not "
         "valid because it will cause an infinite loop. Consider changing the step value to -2 or change the magnitudes of "
         "start and stop."},
        {"SSS(1,3,1", "Could not find \")\" token at the end of SSS"},
        {"MC(1,3", "Could not find \")\" token at the end of MC"},
        {"1,SR(1,3", "Could not find \")\" token at the end of SR"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ErrorOf(c.text), c.message) << c.text;
}

TEST(ListExpression, BadTokensAndOversizedListsAreRejectedByName)
{
    // Each failure names the offending token or expression.
    struct Case {
        const char* text;
        const char* named;
    } cases[] = {
        {"1,x2,3", "\"x2\""},
        {"1,70000", "\"70000\""},
        {"SSS(1,abc,1)", "\"abc\""},
        {"SSS(1,2)", "Missing operand 3"},
        {"SSS(1,40000,1)", "\"40000\""},
        {"MC(1,5000000000)", "\"5000000000\""},
        {"MC(1,2000000000)", "\"1,2000000000\""},
        {"SR(1,2,1,4000000000,4000000000)", "\"1,2,1,4000000000,4000000000\""},
        {"SR(1,2,1,-1,1)", "\"-1\""},
    };
    for (const Case& c : cases) {
        std::string m = ErrorOf(c.text);
        EXPECT_NE(m.find(c.named), std::string::npos) << c.text << " -> " << m;
    }
    // Values appended before the failure stay.
    std::vector<int16_t> out;
    EXPECT_THROW(DEVudStringUtil::ListStringToShortVector("1,2,MC(1,0)", out), CApplicationException);
    EXPECT_EQ(out, (std::vector<int16_t>{1, 2}));
    // The limit holds over the whole list, not per expression.
    out.assign(DEVudStringUtil::kMaxListValues - 1, 0);
    EXPECT_THROW(DEVudStringUtil::MultiCountStringToVector("1,2", out), CApplicationException);
    DEVudStringUtil::MultiCountStringToVector("1,1", out);
    EXPECT_EQ(out.size(), DEVudStringUtil::kMaxListValues);
}

TEST(ListExpression, DoubleAndCommaLists)
{
    std::vector<double> d{9.0};
    DEVudStringUtil::StringToDoubleVector("1.5,-2,3e1", d, false);
    EXPECT_EQ(d, (std::vector<double>{9.0, 1.5, -2.0, 30.0}));
    DEVudStringUtil::StringToDoubleVector("", d, true);
    EXPECT_TRUE(d.empty());
    EXPECT_THROW(DEVudStringUtil::StringToDoubleVector("1,,2", d, true), CApplicationException);
    EXPECT_THROW(DEVudStringUtil::StringToDoubleVector("1,2,", d, true), CApplicationException);
    EXPECT_THROW(DEVudStringUtil::StringToDoubleVector("1,two", d, true), CApplicationException);

    std::vector<int16_t> s{7};
    ParseCommaListToShortVector("1,-32768,32767", s, true);
    EXPECT_EQ(s, (std::vector<int16_t>{1, -32768, 32767}));
    std::vector<uint16_t> u{7};
    ParseCommaListToUShortVector("65535,0", u, false);
    EXPECT_EQ(u, (std::vector<uint16_t>{7, 65535, 0}));
    EXPECT_THROW(ParseCommaListToUShortVector("-1", u, false), CApplicationException);
}
