// RF port routing and the level checks of the ZSCPI manager against an
// emulated tester, without a multiplexer.
#include "ZscpiTestSupport.h"

#include "platform/WinFormat.h"

#include <cstdlib>

namespace zscpi_ports {

using tester_test::FailureOf;
using zscpi_test::General;
using zscpi_test::Log;

class ZscpiPorts : public zscpi_test::ZscpiFixture {
protected:
    void TearDown() override
    {
        GetGlobalRepository()->RemoveValue("OverrideAuxOutPort");
        zscpi_test::ZscpiFixture::TearDown();
    }
};

TEST_F(ZscpiPorts, InputPortClosesTheSenseRouteAndIsRecorded)
{
    struct Case {
        int code;
        const char* name;
    };
    for (const Case& c : {Case{53, "3"}, Case{51, "1"}, Case{56, "6"}, Case{7, "NONE"}, Case{57, "NONE"},
                          Case{0, "NONE"}, Case{2, "NONE"}}) {
        SCOPED_TRACE(c.code);
        manager_->SetRFInPort(c.code);
        EXPECT_EQ(Sent(), (Log{"ZNTV:SENSe:ROUTe:PORT:CLOSe (@" + std::string(c.name) + ")", "*OPC?"}));
        EXPECT_EQ(tester_->StateValue("sense_route"), "(@" + std::string(c.name) + ")");
        EXPECT_EQ(manager_->GetRFInPort(), c.code);
    }
    manager_->SetLossTablePorts(52, 54);
    EXPECT_EQ(Sent(), Log{});
    EXPECT_EQ(manager_->GetRFInPort(), 2);
}

TEST_F(ZscpiPorts, OutputPortFormsByVersion)
{
    struct Case {
        const char* version;
        int selection;
        const char* overrideAux;  // nullptr: no key
        Log sent;
    };
    const Case cases[] = {
        {"1.7", 1, nullptr, {"ZNTV:SOURce:OUTPut:PORT 2"}},
        {"1.7", 1, "0", {"ZNTV:SOURce:OUTPut:PORT 2"}},
        {"1.7", 1, "-3", {"ZNTV:SOURce:OUTPut:PORT 2"}},
        {"1.7", 1, "3", {"ZNTV:SOURce:OUTPut:PORT 3"}},
        {"1.52", 0, "3", {"ZNTV:SOURce:OUTPut:PORT 1"}},
        {"1.4", 0, nullptr, {}},
        {"1.8", 0, nullptr, {"ZNTV:SOURce:ROUTe:PORT:CLOSe (@1)", "ZNTV:SENSe:ROUTe:PORT:CLOSe (@1)"}},
        {"2.1", 1, "4", {"ZNTV:SOURce:ROUTe:PORT:CLOSe (@4)", "ZNTV:SENSe:ROUTe:PORT:CLOSe (@1)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.version) + " selection " + std::to_string(c.selection));
        zscpi_test::Registry::Get().Reset();
        manager_ = CZentrovaSCPICommonManager::GetInstance(nullptr);
        GetGlobalRepository()->RemoveValue("OverrideAuxOutPort");
        if (c.overrideAux)
            GetGlobalRepository()->SetInt("OverrideAuxOutPort", std::atoi(c.overrideAux), 3);
        Version(c.version);
        manager_->SetRFOutPort(c.selection);
        EXPECT_EQ(Sent(), c.sent);
        EXPECT_EQ(manager_->GetRFOutPortSelection(), c.selection);
    }
    EXPECT_EQ(tester_->StateValue("source_route"), "(@4)");
    EXPECT_EQ(tester_->StateValue("output_port"), "1");
}

TEST_F(ZscpiPorts, FailingOutputSelectionKeepsThePreviousOne)
{
    Version("1.4");
    manager_->SetRFOutPort(0);
    EXPECT_EQ(FailureOf([&] { manager_->SetRFOutPort(1); }),
              General("Error: ZVX SCPI v1.52 or above is required from the Test Equipment to use RF Output Port "
                      "1CZentrovaSCPICommonManager::SetRFOutPort"));
    EXPECT_EQ(manager_->GetRFOutPortSelection(), 0);
    for (int selection : {2, -1, 51}) {
        EXPECT_EQ(FailureOf([&] { manager_->SetRFOutPort(selection); }),
                  General("RF_PORT_ENUM enum value of \"" + std::to_string(selection) +
                          "\" not yet supported. CZentrovaSCPICommonManager::SetRFOutPort"));
        EXPECT_EQ(manager_->GetRFOutPortSelection(), 0);
    }
    EXPECT_EQ(Sent(), Log{});
}

TEST_F(ZscpiPorts, DownlinkLevelAgainstTheQueriedPortRange)
{
    Version("1.6");
    tester_->SetStateValue("dl_max", "10");
    tester_->SetStateValue("dl_min", "-120");
    struct Case {
        double power;
        bool valid;
    };
    std::string message = "untouched";
    for (const Case& c : {Case{-20, true}, Case{-19.9, false}, Case{-150, true}, Case{-150.1, false}}) {
        SCOPED_TRACE(c.power);
        std::string text = "untouched";
        EXPECT_EQ(manager_->IsValidDLLevel(c.power, 30, text), c.valid);
        if (c.valid)
            EXPECT_EQ(text, "untouched");
        else
            EXPECT_EQ(text, "Output Power of " + platform::WinFormat("%g", c.power) +
                                " dBm falls outside port[\"1\"] capability range of -20 to -150 dBm while using 30 "
                                "dBm path loss.");
    }
    EXPECT_EQ(Sent(), (Log{"ZNTV:SOURce:POWer:LEVel:MAXimum? 2700,1,1", "ZNTV:SOURce:POWer:LEVel:MINimum? 2700,1,1"}));

    // The path-loss bounds are inclusive.
    EXPECT_TRUE(manager_->IsValidDLLevel(-100, 90.0, message));
    EXPECT_TRUE(manager_->IsValidDLLevel(0, -50.0, message));
    for (double loss : {90.01, -50.5}) {
        EXPECT_EQ(FailureOf([&] { manager_->IsValidDLLevel(-100, loss, message); }),
                  General("Given path loss of \"" + platform::WinFormat("%g", loss) +
                          "\" dB is not allowed. Use values between-50 and 90 dB inclusive. "
                          "CZentrovaSCPICommonManager::IsValidDLLevel"));
    }
    EXPECT_EQ(message, "untouched");
}

TEST_F(ZscpiPorts, DownlinkLimitQuerySeparatorByVersion)
{
    for (const char* version : {"1.49", "1.5"}) {
        SCOPED_TRACE(version);
        zscpi_test::Registry::Get().Reset();
        manager_ = CZentrovaSCPICommonManager::GetInstance(nullptr);
        Version(version);
        std::string message;
        manager_->IsValidDLLevel(-60, 0, message);
        const std::string separator = std::string(version) == "1.5" ? "," : " ";
        EXPECT_EQ(Sent(), (Log{"ZNTV:SOURce:POWer:LEVel:MAXimum? 2700" + separator + "1" + separator + "1",
                               "ZNTV:SOURce:POWer:LEVel:MINimum? 2700" + separator + "1" + separator + "1"}));
    }
}

TEST_F(ZscpiPorts, DownlinkLevelUnknownWhileTheTesterGivesNoLimits)
{
    Version("1.6");
    tester_->SetStateValue("dl_max", "-999");
    std::string message;
    EXPECT_FALSE(manager_->IsValidDLLevel(-60.5, 2, message));
    EXPECT_EQ(message, "Unable to determine if -60.5 dBm is an acceptable DL level.");
    // Asked again on the next check.
    tester_->SetStateValue("dl_max", "0");
    EXPECT_TRUE(manager_->IsValidDLLevel(-60.5, 2, message));
    EXPECT_EQ(Sent().size(), 4u);
}

TEST_F(ZscpiPorts, UplinkLevelRangeFromTheReferenceMaximum)
{
    // Below 1.9 the reference maximum is 30 dBm and nothing is asked.
    Version("1.8");
    std::string message = "untouched";
    struct Case {
        double power;
        bool valid;
    };
    for (const Case& c : {Case{-40, true}, Case{50, true}, Case{50.01, false}, Case{-40.5, false}}) {
        SCOPED_TRACE(c.power);
        message = "untouched";
        EXPECT_EQ(manager_->IsValidULLevel(c.power, 20, message), c.valid);
        EXPECT_EQ(message, c.valid ? "untouched"
                                   : "Analyzer Expected Input Power of " + platform::WinFormat("%g", c.power) +
                                         " dBm falls outside \"RFx COM\" port capability range of -40 to 50 dBm while "
                                         "using 20 dBm path loss.");
    }
    EXPECT_EQ(Sent(), Log{});

    zscpi_test::Registry::Get().Reset();
    manager_ = CZentrovaSCPICommonManager::GetInstance(nullptr);
    Version("1.9");
    tester_->SetStateValue("ul_ref_max", "33.5");
    double upper = 0;
    double lower = 0;
    manager_->GetULLevelRange(1.5, upper, lower);
    EXPECT_EQ(upper, 35.0);
    EXPECT_EQ(lower, -58.5);
    manager_->GetULLevelRange(0, upper, lower);
    EXPECT_EQ(upper, 33.5);
    EXPECT_EQ(Sent(), Log{"ZNTV:SENSe:POWer:REFerence:MAXimum?"});
    // Preset forgets the reference maximum.
    manager_->PresetBox();
    Sent();
    manager_->GetULLevelRange(0, upper, lower);
    EXPECT_EQ(Sent(), Log{"ZNTV:SENSe:POWer:REFerence:MAXimum?"});
}

} // namespace zscpi_ports
