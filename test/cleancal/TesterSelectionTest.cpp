// Tester selection: both factories choose the same tester family from the
// call processor's name and language, and refuse with their own texts.
#include <gtest/gtest.h>

#include "CleanCalTestSupport.h"
#include "cleancal/CRFCalCleanMeasurementManagerFactory.h"
#include "cleancal/CRFLinkManagerFactory.h"
#include "cleancal/CRFLinkManager_8820.h"
#include "cleancal/CRFLinkManager_8960.h"
#include "cleancal/CRFLinkManager_CMU.h"
#include "cleancal/CRFLinkManager_CMW.h"
#include "cleancal/CRFLinkManager_E6601.h"
#include "cleancal/CRFLinkManager_ZentrovaSCPI.h"
#include "cleancal/SignalGeneratorLinkManagers.h"
#include "cleancal/StubMeasurementManagers.h"

namespace {

using cleancal_test::SetCallProcessor;
using cleancal_test::ThrownText;

const std::string kNotAvailable = " is not available in this build yet.";

// The class the measurement-manager factory chose, or "throws: " + text.
std::string MeasurementChoice() {
    try {
        return CRFCalCleanMeasurementManagerFactory::getObject()->ClassName();
    } catch (const CApplicationException& e) {
        const std::string m = e.GetMessageText();
        if (m.size() > kNotAvailable.size() && m.ends_with(kNotAvailable)) return m.substr(0, m.size() - kNotAvailable.size());
        // The ZSCPI manager is made, but this station has no tester for it.
        std::string file;
        int32_t line = 0;
        e.GetSourceLocation(file, line);
        if (m == " - no equip present." && file.find("ZentrovaSCPICommonManager") != std::string::npos)
            return "CRFCalCleanMeasurementManager_ZentrovaSCPI";
        return "throws: " + m;
    }
}

// A link manager whose tester common manager is not built names itself in
// brackets after the missing manager.
std::string LinkClassIn(const std::string& missing) {
    const size_t open = missing.find(" (for ");
    return open == std::string::npos || !missing.ends_with(")") ? missing
                                                                 : missing.substr(open + 6, missing.size() - open - 7);
}

std::string LinkChoice() {
    try {
        IRFLinkManager* p = CRFLinkManagerFactory::getObject();
        if (p == CRFLinkManager_NoCP::GetInstance()) return "CRFLinkManager_NoCP";
        if (p == CRFLinkManager_2830::GetInstance()) return "CRFLinkManager_2830";
        if (p == CRFLinkManager_EXG::GetInstance()) return "CRFLinkManager_EXG";
        if (p == CRFLinkManager_CMW::GetInstance()) return "CRFLinkManager_CMW";
        if (dynamic_cast<CRFLinkManager_ZentrovaSCPI*>(p)) return "CRFLinkManager_ZentrovaSCPI";
        if (dynamic_cast<CRFLinkManager_8960*>(p)) return "CRFLinkManager_8960";
        if (dynamic_cast<CRFLinkManager_8820*>(p)) return "CRFLinkManager_8820";
        if (dynamic_cast<CRFLinkManager_CMU*>(p)) return "CRFLinkManager_CMU";
        if (dynamic_cast<CRFLinkManager_E6601*>(p)) return "CRFLinkManager_E6601";
        return "unexpected";
    } catch (const CApplicationException& e) {
        const std::string m = e.GetMessageText();
        if (m.size() > kNotAvailable.size() && m.ends_with(kNotAvailable))
            return LinkClassIn(m.substr(0, m.size() - kNotAvailable.size()));
        return "throws: " + m;
    }
}

struct SelectionCase {
    const char* name;      // nullptr: no name field
    const char* language;  // nullptr: no language field
    std::optional<TesterFamily> family;
    const char* modelInMessage;
};

// Readable, stable case names (the default prints the record's bytes,
// pointers included).
void PrintTo(const SelectionCase& c, std::ostream* os) {
    *os << (c.name ? c.name : "(no name)") << " / " << (c.language ? c.language : "(no language)");
}

class TesterSelection : public ::testing::TestWithParam<SelectionCase> {};

TEST_P(TesterSelection, BothFactoriesChooseTheSameFamily) {
    const SelectionCase& c = GetParam();
    SetCallProcessor(c.name, c.language);
    const TesterSelectionInput input = ReadTesterSelectionInput();
    EXPECT_EQ(SelectTesterFamily(input), c.family);
    if (c.family) {
        EXPECT_EQ(MeasurementChoice(), CRFCalCleanMeasurementManagerFactory::ClassNameOf(*c.family));
        EXPECT_EQ(LinkChoice(), CRFLinkManagerFactory::ClassNameOf(*c.family));
    } else {
        const std::string tail = std::string(". Check equipment database input file Call_Processor1 Name entry.");
        EXPECT_EQ(MeasurementChoice(),
                  "throws: Unknown or unsupported DEVud Measurement Manager version requested, version: " +
                      std::string(c.modelInMessage) + tail + "CRFCalCleanMeasurementManagerFactory::getObject");
        EXPECT_EQ(LinkChoice(), "throws: Unknown or unsupported RF Link Manager version requested, version: " +
                                    std::string(c.modelInMessage) + tail + "CRFLinkManagerFactory::getObject");
    }
    SetCallProcessor(nullptr, nullptr);
}

const SelectionCase kCases[] = {
    {nullptr, nullptr, TesterFamily::NoCP, ""},
    {nullptr, "wan_devud_native", TesterFamily::NoCP, ""},
    {"CMW500", nullptr, TesterFamily::CMW, ""},
    {"cmw500 ", nullptr, TesterFamily::NoCP, ""},
    {"Anritsu MT8870A", nullptr, TesterFamily::ZentrovaSCPI, ""},
    {"WELZEK T6290E", "wan_devud_native", TesterFamily::ZentrovaSCPI, ""},
    {"cmu", "WAN_DEVUD_ZNTV_SCPI", TesterFamily::ZentrovaSCPI, ""},
    {"cmu", "wan_devud_native,wan_devud_zntv_scpi", TesterFamily::CMU, ""},
    {"cmu", "wan_devud_zntv_scpi,wan_devud_native", TesterFamily::ZentrovaSCPI, ""},
    {"cmu", "wan_devud_native, wan_devud_zntv_scpi", TesterFamily::CMU, ""},
    {"cmu", ",,wan_devud_native", TesterFamily::CMU, ""},
    {"CMU", " wan_devud_native", std::nullopt, "cmu"},
    {"hp 8960", "wan_verify_native", std::nullopt, "hp 8960"},
    {"E6601", "", std::nullopt, "e6601"},
    {nullptr, "other", std::nullopt, "UNKNOWN"},
    {"e6601", nullptr, TesterFamily::E6601, ""},
    {"E5515", nullptr, TesterFamily::HP8960, ""},
    {"MT8820", nullptr, TesterFamily::MT8820, ""},
    {"Anritsu MS2830", nullptr, TesterFamily::MS2830, ""},
    {"exg", nullptr, TesterFamily::EXG, ""},
    {"Agilent EXG", "wan_devud_native", TesterFamily::EXG, ""},
    {"cmw100", nullptr, TesterFamily::CMW, ""},
    {"Keysight E7760", nullptr, TesterFamily::E7760, ""},
    {"LitePoint IQgig", nullptr, TesterFamily::IQGIG, ""},
    {"Anritsu MT8000", nullptr, TesterFamily::MT8000, ""},
    {"RS CMP200", nullptr, TesterFamily::CMP200, ""},
    {"Keysight UXM", nullptr, TesterFamily::UXM, ""},
    {"keysight uxm5g", nullptr, TesterFamily::NoCP, ""},
};

INSTANTIATE_TEST_SUITE_P(Cases, TesterSelection, ::testing::ValuesIn(kCases));

TEST(TesterSelectionRules, LanguageListKeepsPiecesAsWritten) {
    EXPECT_EQ(SplitLanguageList("a, b,,c"), (std::vector<std::string>{"a", " b", "", "c"}));
    EXPECT_EQ(SplitLanguageList(""), (std::vector<std::string>{""}));
    EXPECT_EQ(LowerAscii("MT8870A \xC3\x84"), "mt8870a \xC3\x84");
}

TEST(TesterSelectionRules, EachClassIsOneObjectPerProcess) {
    SetCallProcessor("ms2830", nullptr);
    IRFCalCleanMeasurementManager* first = CRFCalCleanMeasurementManagerFactory::getObject();
    EXPECT_EQ(CRFCalCleanMeasurementManagerFactory::getObject(), first);
    EXPECT_EQ(first, CRFCalCleanMeasurementManager_2830::GetInstance());
    SetCallProcessor(nullptr, nullptr);
    IRFCalCleanMeasurementManager* none = CRFCalCleanMeasurementManagerFactory::getObject();
    EXPECT_NE(none, first);
    EXPECT_EQ(none, CRFCalCleanMeasurementManager_NoCP::GetInstance());
    EXPECT_EQ(CRFLinkManagerFactory::getObject(), CRFLinkManagerFactory::getObject());
}

}  // namespace
