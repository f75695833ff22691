// Conversions between RF modes, band types, technologies, band numbers, NV
// mode ids and bandwidth indices, and the names of bands and technologies.

#include <algorithm>
#include <cstdlib>
#include <iterator>

#include "phonelib/band/BandError.h"
#include "phonelib/band/BandTableData.h"
#include "phonelib/band/CBandHelper.h"

using band_detail::Quoted;
using band_detail::ThrowBandError;
using band_detail::WithNumber;

namespace {

constexpr int kNoRFMode = 255;

// NR band types that have a band of their own (n1 ... n95, n257 ... n261).
bool IsNamedNRBandType(int b)
{
    switch (b) {
    case 1500: case 1501: case 1502: case 1504: case 1506: case 1507: case 1511: case 1512: case 1513:
    case 1517: case 1519: case 1524: case 1525: case 1527: case 1528: case 1529: case 1533: case 1537:
    case 1538: case 1539: case 1540: case 1547: case 1549: case 1550: case 1552: case 1564: case 1565:
    case 1569: case 1570: case 1585: case 1756: case 1757: case 1759: case 1760:
        return true;
    default:
        return (b >= 1573 && b <= 1583) || (b >= 1588 && b <= 1594);
    }
}

bool IsNamedLTEBandType(int b)
{
    return (b >= 20000 && b <= 20042) || (b >= 20044 && b <= 20048) || b == 20052 || (b >= 20065 && b <= 20067) ||
           (b >= 20070 && b <= 20073) || b == 20084 || b == 20085 || (b >= 20124 && b <= 20126) || b == 20249 ||
           b == 20251 || b == 20254 || b == 20510;
}

// Leading decimal number of a text as the C run-time's atoi reads it: white
// space skipped, optional sign, digits up to the first other character; 0
// when there are none. Out-of-range values saturate instead of overflowing.
long long LeadingNumber(const std::string& text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        if (value < 100000000000LL) {
            value = value * 10 + (text[i] - '0');
        }
    }
    return negative ? -value : value;
}

} // namespace

// ---------------------------------------------------------------- enumerations

int CBandHelper::RFModeToNVMode(int rfMode)
{
    const auto& rows = band_data::kRFModeToBandTypes;
    auto it = std::lower_bound(rows.begin(), rows.end(), rfMode,
                               [](const band_data::ValueRow& r, int key) { return r.key < key; });
    return (it != rows.end() && it->key == rfMode) ? it->value : -1;
}

int CBandHelper::NVModeToRFMode(int bandType)
{
    // The inverse of RFModeToNVMode, where two RF modes share a band type the
    // one the phone calibrates with.
    switch (bandType) {
    case 101:
        return 16;
    case 104:
    case 105:
        return 22;
    case 20038:
        return 74;
    case 401:
    case 402:
    case 403:
        return 30;
    default:
        break;
    }
    for (const band_data::ValueRow& r : band_data::kRFModeToBandTypes) {
        if (r.value == bandType) {
            return r.key;
        }
    }
    return kNoRFMode;
}

int CBandHelper::NVModeToTechnology(int b)
{
    if (b >= 0 && b <= 4) return 2;
    if (b == 6) return 6;
    if (b >= 100 && b <= 118) return 1;
    if (b >= 200 && b <= 215) return 0;
    if (b == 300) return 3;
    if (b >= 400 && b <= 403) return 4;
    if (b >= 600 && b <= 611) return 5;
    if (b == 700) return 7;
    if (b >= 800 && b <= 801) return 8;
    if (b >= 1000 && b <= 1010) return 11;
    if (b >= 1100 && b <= 1101) return 12;
    if (b == 1200) return 13;
    if (b >= 1300 && b <= 1303) return 15;
    if (b >= 1500 && b <= 1594) return 18;
    if (b >= 1756 && b <= 1760) return 17;
    if (b >= 20000 && b <= 20510) return 10;
    return -1;
}

int CBandHelper::RFModeToTechnology(int rfMode)
{
    return NVModeToTechnology(RFModeToNVMode(rfMode));
}

int CBandHelper::FTMRFTechToTechFamily(int code)
{
    switch (code) {
    case 3: return 10;
    case 4: return 11;
    case 5: return 9;
    case 6: return 17;
    case 7: return 18;
    case 8: return 10;
    default: return code;
    }
}

int CBandHelper::NormalizeGSMBandNumber(int bandNumber, int technologyFamily)
{
    if (technologyFamily != 2) {
        return bandNumber;
    }
    switch (bandNumber) {
    case 0: return 4;
    case 1: return 0;
    default: return bandNumber;  // 2 DCS and 3 PCS keep their numbers
    }
}

int CBandHelper::TechnologyFromString(const std::string& name)
{
    static const struct { const char* text; int family; } kNames[] = {
        {"CDMA", 0}, {"WCDMA", 1}, {"GSM", 2}, {"BT", 3}, {"VKCS", 4}, {"DVBH", 5}, {"ANALOG", 6},
        {"GPS", 7}, {"ISDBT", 8}, {"1xEVDO", 9}, {"HDR", 9}, {"LTE", 10}, {"TD-SCDMA", 11},
        {"TDSCDMA", 11}, {"WLAN", 12}, {"NFC", 13}, {"MULTIMEDIA", 14}, {"FM RADIO", 15},
        {"NR5G MMW", 17}, {"NR5G_MMW", 17}, {"NR5GMMW", 17}, {"NR5G SUB6", 18}, {"NR5G_SUB6", 18},
        {"NR5GSUB6", 18},
    };
    for (const auto& n : kNames) {
        if (name == n.text) {
            return n.family;
        }
    }
    return -1;
}

int CBandHelper::NR5GBandwidthFromString(const std::string& text)
{
    static const char* const kTexts[] = {"5",   "10",  "15",  "20",  "25",   "30",   "40",
                                         "50",  "60",  "80",  "100", "200",  "400",  "600",
                                         "800", "1200", "1400", "90", "70"};
    for (std::size_t i = 0; i < std::size(kTexts); ++i) {
        if (text == kTexts[i]) {
            return static_cast<int>(i);
        }
    }
    return 19;
}

std::string CBandHelper::BandNameFromNVMode(int b)
{
    switch (b) {
    case 0: return "EGSM";
    case 1: return "PGSM";
    case 2: return "DCS";
    case 3: return "PCS";
    case 4: return "GSM850";
    case 6: return "FM";
    case 200: return "CDMA 800";
    case 201: return "CDMA 1900";
    case 202: return "TACS";
    case 203: return "JCDMA";
    case 204: return "KPCS";
    case 205: return "CDMA 450";
    case 206: return "CDMA 2000";
    case 207: return "CDMA 700";
    case 208: return "CDMA 1800";
    case 209: return "CDMA 900";
    case 210: return "SEC CDMA 800";
    case 211: return "CDMA 450_EXT";
    case 214: return "EXT CDMA 1900";
    case 215: return "CDMA AWS";
    case 300: return "ISM";
    case 400: return "JW US";
    case 401: return "JW VHF";
    case 402: return "JW UHF";
    case 403: return "JW L-BAND";
    case 700: return "GPS";
    case 800: return "ISDB-T BW6 (JAPAN)";
    case 801: return "ISDB-T BW6 (BRAZIL)";
    case 1100: return "2.4GHz";
    case 1101: return "5GHz";
    case 1200: return "13.56MHz";
    case 1300: return "US-EU";
    case 1301: return "JAPAN";
    case 1302: return "JAPAN-WIDE";
    case 1303: return "USER-DEFINED";
    case 1400: return "60GHz";
    case 21037: return "38";
    default: break;
    }
    if ((b >= 100 && b <= 110) || b == 118) {
        return std::to_string(b - 99);
    }
    if (b >= 600 && b <= 611) {
        static const int kWidth[] = {8, 7, 6, 5};
        return WithNumber("DVBH UHF_BW", kWidth[(b - 600) / 3]) + WithNumber("_N=", (b - 600) % 3);
    }
    if (b >= 1000 && b <= 1010) {
        return WithNumber("B", b - 967);
    }
    if (IsNamedNRBandType(b)) {
        return WithNumber("n", b - 1499);
    }
    if (IsNamedLTEBandType(b)) {
        return std::to_string(b - 19999);
    }
    return "UNKNOWN";
}

// ---------------------------------------------------------------- NV mode ids

std::string CBandHelper::GetBandNamefromNVMode(int nvModeId)
{
    static const struct { int id; const char* name; } kNames[] = {
        {34, "1"},   {35, "7"},   {36, "13"},  {37, "17"},  {38, "38"},   {39, "40"},   {44, "4"},
        {45, "11"},  {46, "2"},   {47, "3"},   {48, "5"},   {49, "6"},    {50, "8"},    {51, "9"},
        {52, "10"},  {53, "12"},  {54, "14"},  {55, "15"},  {56, "16"},   {57, "18"},   {58, "19"},
        {59, "20"},  {60, "21"},  {61, "22"},  {62, "23"},  {63, "24"},   {64, "25"},   {65, "26"},
        {66, "27"},  {67, "28"},  {68, "29"},  {69, "30"},  {70, "31"},   {71, "32"},   {72, "33"},
        {73, "34"},  {74, "35"},  {75, "36"},  {76, "37"},  {77, "39"},   {80, "41"},   {81, "42"},
        {82, "43"},  {83, "44"},  {163, "40B"}, {164, "41B"}, {165, "41C"}, {166, "28B"}, {168, "45"},
        {172, "66"}, {174, "71"}, {176, "72"}, {177, "73"}, {178, "85"},  {179, "86"},
    };
    for (const auto& n : kNames) {
        if (n.id == nvModeId) {
            return n.name;
        }
    }
    ThrowBandError("CBandHelper::GetBandNamefromNVMode, NVMode to Band Name conversion is not defined");
}

std::vector<int> CBandHelper::RFModeToNVModeIds(int rfMode)
{
    switch (rfMode) {
    case 1: case 2: case 3: case 4: case 13: case 30: case 100: case 101: case 110:
        return {255};
    case 5: return {100};
    case 6: return {101};
    case 8: return {104};
    case 14: return {103};
    case 17: return {105};
    case 19: return {106};
    case 26: return {114};
    case 27: return {107};
    case 32: return {115};
    case 33: return {110};
    case 10: case 12: case 15: case 18: case 34: case 35: case 36: case 37: case 38: case 90: case 91:
        return {rfMode};
    case 22: case 75: return {22};
    case 31: return {25};
    case 9: return {9, 43};
    case 11: return {11, 13};
    case 16: return {16, 78};
    case 25: return {25, 161};
    case 28: return {28, 162};
    case 29: return {29, 79};
    case 39: return {39, 163};
    case 40: return {40, 160};
    case 92: return {92, 93};
    case 64: return {67, 166};
    case 76: return {80, 164, 165};
    case 41: return {45};
    case 42: return {44};
    case 43: return {46};
    case 77: return {81};
    case 78: return {167};
    case 79: return {168};
    case 80: return {169};
    case 82: return {171};
    case 83: return {172};
    case 88: return {82};
    case 94: return {173};
    case 97: return {174};
    case 123: return {176};
    case 124: return {177};
    case 125: return {178};
    case 156: return {179};
    case 165: return {180};
    case 166: return {181};
    default:
        break;
    }
    if ((rfMode >= 44 && rfMode <= 63) || (rfMode >= 65 && rfMode <= 74)) {
        return {rfMode + 3};
    }
    return {};
}

bool CBandHelper::IsNVModeIdOfRFMode(int rfMode, int nvModeId)
{
    const std::vector<int> ids = RFModeToNVModeIds(rfMode);
    return std::find(ids.begin(), ids.end(), nvModeId) != ids.end();
}

// ---------------------------------------------------------------- technologies and bandwidths

int CBandHelper::TechFamilyToFTMRFTech(int technologyFamily)
{
    switch (technologyFamily) {
    case 0: return 0;
    case 1: return 1;
    case 2: return 2;
    case 10: return 3;
    case 11: return 4;
    case 17: return 6;
    case 18: return 7;
    case 21: return 8;
    default:
        ThrowBandError(WithNumber("No FTM RF tech for this technology family : ", technologyFamily));
    }
}

std::string CBandHelper::TechnologyToString(int technologyFamily)
{
    static const char* const kNames[] = {"CDMA", "WCDMA", "GSM",  "BT",  "VKCS",     "DVBH",     "ANALOG",
                                         "GPS",  "ISDBT", "1xEVDO", "LTE", "TD-SCDMA", "WLAN",   "NFC",
                                         "MULTIMEDIA", "FM RADIO", "WIGIG", "NR5G MMW", "NR5G SUB6", nullptr,
                                         "LTE_NB", "LTE_CV2X"};
    if (technologyFamily >= 0 && technologyFamily < static_cast<int>(std::size(kNames)) &&
        kNames[technologyFamily] != nullptr) {
        return kNames[technologyFamily];
    }
    return WithNumber("UNK", technologyFamily);
}

namespace {

struct LTEBandwidthEntry
{
    int index;
    const char* text;
    int kHz;  // 0: no width
};

const LTEBandwidthEntry kLTEBandwidthEntries[] = {
    {0, "1.4", 1400},   {1, "3", 3000},      {2, "5", 5000},    {3, "10", 10000},  {4, "15", 15000},
    {5, "20", 20000},   {6, "40", 40000},    {7, "20+20", 40000}, {8, "15+20", 35000}, {9, "60", 60000},
    {10, "80", 80000},  {11, "100", 0},      {12, "0.2", 0},    {128, "20+20", 0},
};

const LTEBandwidthEntry* FindLTEBandwidth(int index)
{
    for (const auto& e : kLTEBandwidthEntries) {
        if (e.index == index) {
            return &e;
        }
    }
    return nullptr;
}

const int kSUB6BandwidthKHz[] = {5000,   10000,  15000,  20000,  25000,  30000,   40000,
                                 50000,  60000,  80000,  100000, 200000, 400000,  600000,
                                 800000, 1200000, 1400000, 90000, 70000};

} // namespace

std::string CBandHelper::LTEBandwidthToString(int index)
{
    const LTEBandwidthEntry* e = FindLTEBandwidth(index);
    return e != nullptr ? std::string(e->text) : WithNumber("UNK", index);
}

std::string CBandHelper::LTEBandwidthIndexToString(int index)
{
    return LTEBandwidthToString(index == 129 ? 4 : index);
}

int CBandHelper::LTEBandwidthToKHz(int index)
{
    const LTEBandwidthEntry* e = FindLTEBandwidth(index);
    if (e == nullptr || e->kHz == 0) {
        ThrowBandError(WithNumber("Invalid RF Bandwidth for LTE = ", index));
    }
    return e->kHz;
}

int CBandHelper::SUB6BandwidthToKHz(int index)
{
    if (index < 0 || index >= static_cast<int>(std::size(kSUB6BandwidthKHz))) {
        ThrowBandError(WithNumber("Invalid RF Bandwidth for SUB6 = ", index));
    }
    return kSUB6BandwidthKHz[index];
}

int CBandHelper::BandwidthToKHz(int technologyFamily, int index)
{
    return technologyFamily == 18 ? SUB6BandwidthToKHz(index) : LTEBandwidthToKHz(index);
}

std::string CBandHelper::SUB6BandwidthToString(int index)
{
    return std::to_string(SUB6BandwidthToKHz(index) / 1000);
}

std::string CBandHelper::XPTModeToString(int xptMode)
{
    switch (xptMode) {
    case 0: return "APT";
    case 1: return "EPT";
    case 2: return "ET";
    default: return WithNumber("UNK", xptMode);
    }
}

// ---------------------------------------------------------------- band numbers

int CBandHelper::LTEULChannelToBand(std::uint32_t ulChannel)
{
    for (const band_data::LTEULRangeRow& r : band_data::kLTEULChannelRanges) {
        if (r.lo <= ulChannel && ulChannel <= r.hi) {
            return r.bandType;
        }
    }
    // The channel is printed as the caller's signed number.
    ThrowBandError("LTE Channel to band lookup failed for channel " +
                   std::to_string(static_cast<std::int32_t>(ulChannel)) +
                   ". Ensure UL Channel has been specified correctly.");
}

namespace {

// Band type of a band number, or false when the technology has no band
// numbering. allLTE accepts every LTE band number 1..511.
bool ComputeBandType(int bandNumber, int tech, bool allLTE, int& bandType, bool& valid)
{
    const long long n = bandNumber;
    long long b = 0;
    switch (tech) {
    case 0: b = 200 + n; valid = b >= 200 && b <= 215; break;
    case 1: b = 99 + n; valid = b >= 100 && b <= 118; break;
    case 2: b = n; valid = b >= 0 && b <= 4; break;
    case 11: b = 967 + n; valid = b >= 1000 && b <= 1010; break;
    case 17: b = 1499 + n; valid = b >= 1756 && b <= 1760; break;
    case 18: b = 1499 + n; valid = b >= 1500 && b <= 1594; break;
    case 10:
        b = 19999 + n;
        if (allLTE) {
            valid = b >= 20000 && b <= 20510;
        } else {
            valid = (b >= 20000 && b <= 20048) || b == 20052 || (b >= 20065 && b <= 20067) ||
                    (b >= 20070 && b <= 20073) || (b >= 20124 && b <= 20126) || (b >= 20251 && b <= 20510) ||
                    n == 85 || n == 86 || n == 250 || n == 1038;
        }
        break;
    default:
        return false;
    }
    bandType = static_cast<int>(b);
    return true;
}

std::string InvalidBandNumberText(int bandNumber, int tech)
{
    return WithNumber("BandNumber: ", bandNumber) + " for technology:" +
           Quoted(CBandHelper::TechnologyToString(tech)) +
           ", is invalid. Please check the correctness of the BandNumber.";
}

} // namespace

int CBandHelper::BandNumberToBandType(int bandNumber, int technologyFamily)
{
    int bandType = 0;
    bool valid = false;
    if (!ComputeBandType(bandNumber, technologyFamily, false, bandType, valid)) {
        ThrowBandError("BandNumber to BandType conversion is not defined since RFMode doesn't signify anything "
                       "for this technology. Technology:" +
                       Quoted(TechnologyToString(technologyFamily)) + ".");
    }
    if (!valid) {
        ThrowBandError(InvalidBandNumberText(bandNumber, technologyFamily));
    }
    return bandType;
}

int CBandHelper::BandNumberToRFMode(int bandNumber, int technologyFamily)
{
    int bandType = 0;
    bool valid = false;
    if (!ComputeBandType(bandNumber, technologyFamily, true, bandType, valid)) {
        ThrowBandError("CBandHelper::BandNumberToRFMode, BandNumber to RFMode conversion is not defined since "
                       "RFMode doesn't signify anything for this technology. Technology:" +
                       Quoted(TechnologyToString(technologyFamily)) + ".");
    }
    if (!valid) {
        ThrowBandError(InvalidBandNumberText(bandNumber, technologyFamily));
    }
    const int rfMode = NVModeToRFMode(bandType);
    if (rfMode == kNoRFMode) {
        ThrowBandError("CBandHelper::BandNumberToRFMode, Invalid Band Number:" + Quoted(bandNumber) +
                       ", for technology:" + Quoted(TechnologyToString(technologyFamily)) +
                       ". RF Mode Computed is:" + Quoted(kNoRFMode) + " which is not a valid one.");
    }
    return rfMode;
}

namespace {

int RFModeToBandNumberImpl(int rfMode, bool gsmByMHz)
{
    constexpr int kNoBand = 65535;
    const int b = CBandHelper::RFModeToNVMode(rfMode);
    const int tech = CBandHelper::NVModeToTechnology(b);
    int n = kNoBand;
    switch (tech) {
    case 0:
        n = (b - 200 >= 0 && b - 200 <= 15) ? b - 200 : kNoBand;
        break;
    case 1:
        n = (b >= 100 && b <= 118) ? b - 99 : kNoBand;
        break;
    case 10:
        n = (b >= 20000 && b <= 20510) ? b - 19999 : kNoBand;
        break;
    case 11:
        n = (b >= 1000 && b <= 1010) ? b - 967 : kNoBand;
        break;
    case 17:
    case 18:
        if (gsmByMHz) {
            n = (b >= 1500 && b <= 1760) ? b - 1499 : kNoBand;
        } else {
            n = b - 1499;
        }
        break;
    case 2:
        switch (rfMode) {
        case 10: n = gsmByMHz ? 900 : 1; break;
        case 11: n = gsmByMHz ? 1800 : 2; break;
        case 12: n = gsmByMHz ? 1900 : 3; break;
        case 18: n = gsmByMHz ? 850 : 0; break;
        default:
            ThrowBandError("CBandHelper::RFModeToBandNumber, Invalid RF Mode passed in Technology:" +
                           Quoted(std::string("GSM")) + ".");
        }
        break;
    default:
        ThrowBandError("CBandHelper::RFModeToBandNumber, RFMode to BandNumber conversion is not defined since "
                       "band number doesn't signify anything for this technology. Technology:" +
                       Quoted(CBandHelper::TechnologyToString(tech)) + ".");
    }
    if (n == kNoBand) {
        ThrowBandError("CBandHelper::RFModeToBandNumber, Invalid RF Mode: " + Quoted(rfMode) +
                       ". Band Number Computed is: " + Quoted(kNoBand) + " which is not a valid one.");
    }
    return n;
}

} // namespace

int CBandHelper::RFModeToBandNumber(int rfMode)
{
    return RFModeToBandNumberImpl(rfMode, false);
}

int CBandHelper::RFModeToBandNumberGSMByMHz(int rfMode)
{
    return RFModeToBandNumberImpl(rfMode, true);
}

int CBandHelper::BandNameToBandType(const std::string& name, int technologyFamily)
{
    switch (technologyFamily) {
    case 0:
    case 2:
    case 17: {
        static const struct { int tech; const char* text; int bandType; } kNames[] = {
            {0, "CDMA 800", 200},   {0, "CDMA 1900", 201},  {0, "TACS", 202},         {0, "JCDMA", 203},
            {0, "KPCS", 204},       {0, "CDMA 450", 205},   {0, "CDMA 2000", 206},    {0, "CDMA 700", 207},
            {0, "CDMA 1800", 208},  {0, "CDMA 900", 209},   {0, "SEC CDMA 800", 210}, {0, "CDMA 450_EXT", 211},
            {0, "EXT CDMA 1900", 214}, {0, "CDMA AWS", 215},
            {2, "EGSM", 0},         {2, "PGSM", 1},         {2, "DCS", 2},            {2, "PCS", 3},
            {2, "GSM850", 4},
            {17, "n257", 1756},     {17, "n258", 1757},     {17, "n260", 1759},       {17, "n261", 1760},
        };
        for (const auto& n : kNames) {
            if (n.tech == technologyFamily && name == n.text) {
                return n.bandType;
            }
        }
        return -1;
    }
    case 18: {
        static const int kBands[] = {1,  2,  3,  5,  7,  8,  12, 13, 14, 18, 20, 25, 26, 28, 29, 30,
                                     34, 38, 39, 40, 41, 48, 50, 51, 53, 65, 66, 70, 71, 74, 75, 76,
                                     77, 78, 79, 80, 81, 82, 83, 84, 86, 89, 90, 91, 92, 93, 94, 95};
        for (int band : kBands) {
            if (name == WithNumber("n", band)) {
                return 1499 + band;
            }
        }
        return -1;
    }
    case 10: {
        if (name == "38_K") {
            return 21037;
        }
        const long long b = 19999 + LeadingNumber(name);
        return (b >= 20000 && b <= 20510) ? static_cast<int>(b) : -1;
    }
    case 1: {
        const long long b = 99 + LeadingNumber(name);
        return (b >= 100 && b <= 118) ? static_cast<int>(b) : -1;
    }
    default:
        return -1;
    }
}
