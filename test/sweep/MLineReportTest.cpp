// The M-line status word turned into numbered report lines.
#include <gtest/gtest.h>

#include <string>

#include "sweep/EscMLineReport.h"

namespace {

const std::string kMeasGreater =
    ") Cannot find M Line measured power greater than requested power. Please refer to the M Line table in debug logs.\n";
const std::string kMeasLess =
    ") Cannot find M Line measured power less than requested power. Please refer to the M Line table in debug logs.\n";
const std::string kCalcGreater =
    ") Cannot find M Line calculated power greater than requested power. Please refer to the M Line table in debug "
    "logs.\n";

TEST(MLineReport, BitsGiveNumberedLinesInBitOrder)
{
    const struct {
        uint32_t word;
        std::string report;
        uint8_t hasErrors;
    } cases[] = {
        {0x006, "1" + kMeasGreater + "2" + kMeasLess, 1},
        {0x024, "1" + kMeasLess + "2" + kCalcGreater, 1},
        {0x040, "1" + kMeasLess, 1},  // calculated-less bit reuses the measured-less text
        {0x088, "", 0},               // bias above Vmax with interpolation below: nothing
        {0x200, ") Unspported for now\n", 1},
        {0x201, ") Unspported for now\n", 1},  // bit 0 is ignored
        {0x000, "", 0},
        {0x302, "1" + kMeasGreater +
                    "2) M Line Bias for expected power > Vmax  and interpolated Bias is also > Vmax .\n"
                    "\t-Max target Pout is set too high\n"
                    "\t-Investigate Max achieveable power considering PA specs, front-end loss and "
                    "temperature/frequency margin\n"
                    "\t-Consider Max power Vs. ACLR tradeoff using ENV Scaling\n"
                    ") Unspported for now\n",
         1},
        {0x010, "1) M Line Bias for expected power > Vmax and interpolated Bias is also > Vmax .\n"
                "\t-Max target Pout is set too high\n"
                "\t-Investigate Max achieveable power considering PA specs, front-end loss and temperature/frequency "
                "margin.\n"
                "\t-Consider Max power Vs. ACLR tradeoff using ENV Scaling.\n",
         1},
    };
    for (const auto& c : cases) {
        uint8_t hasErrors = 7;
        EXPECT_EQ(ESC_BuildMLineErrorReport(c.word, hasErrors), c.report) << std::hex << c.word;
        EXPECT_EQ(hasErrors, c.hasErrors) << std::hex << c.word;
    }
}

TEST(MLineReport, EveryBitNumbersOnUpToSix)
{
    uint8_t hasErrors = 0;
    const std::string report = ESC_BuildMLineErrorReport(0xFFFF, hasErrors);
    EXPECT_EQ(hasErrors, 1);
    for (const char* start : {"1) Cannot find M Line measured power greater", "\n2) Cannot find M Line measured power less",
                              "\n3) M Line Bias", "\n4) Cannot find M Line calculated", "\n5) Cannot find M Line measured power less",
                              "\n6) M Line Bias", "\n) Unspported"})
        EXPECT_NE(report.find(start), std::string::npos) << start;
}

} // namespace
