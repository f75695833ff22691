#include "sweep/EscMLineReport.h"

#include <sstream>

std::string ESC_BuildMLineErrorReport(uint32_t statusWord, uint8_t& hasErrors)
{
    static constexpr const char* kMeasuredLess =
        ") Cannot find M Line measured power less than requested power. Please refer to the M Line table in debug logs.";
    std::ostringstream out;
    int n = 1;
    auto numbered = [&](const char* text) { out << n++ << text << "\n"; };
    if (statusWord & 0x002)
        numbered(") Cannot find M Line measured power greater than requested power. Please refer to the M Line table in "
                 "debug logs.");
    if (statusWord & 0x004)
        numbered(kMeasuredLess);
    if (statusWord & 0x010) {
        numbered(") M Line Bias for expected power > Vmax and interpolated Bias is also > Vmax .");
        out << "\t-Max target Pout is set too high\n"
            << "\t-Investigate Max achieveable power considering PA specs, front-end loss and temperature/frequency "
               "margin.\n"
            << "\t-Consider Max power Vs. ACLR tradeoff using ENV Scaling.\n";
    }
    if (statusWord & 0x020)
        numbered(") Cannot find M Line calculated power greater than requested power. Please refer to the M Line table "
                 "in debug logs.");
    if (statusWord & 0x040)
        numbered(kMeasuredLess);
    if (statusWord & 0x100) {
        numbered(") M Line Bias for expected power > Vmax  and interpolated Bias is also > Vmax .");
        out << "\t-Max target Pout is set too high\n"
            << "\t-Investigate Max achieveable power considering PA specs, front-end loss and temperature/frequency "
               "margin\n"
            << "\t-Consider Max power Vs. ACLR tradeoff using ENV Scaling\n";
    }
    if (statusWord & 0x200)
        out << ") Unspported for now\n";
    hasErrors = (statusWord & 0x376) != 0 ? 1 : 0;
    return out.str();
}
