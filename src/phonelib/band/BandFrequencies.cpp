// Per-band frequency constants and the conversions between channels and
// frequencies in both directions.

#include <algorithm>
#include <cmath>
#include <limits>

#include "phonelib/band/BandError.h"
#include "phonelib/band/BandTableData.h"
#include "phonelib/band/CBandHelper.h"
#include "phonelib/band/CBandHelperTables.h"
#include "platform/WinFormat.h"

using band_detail::ChannelSum;
using band_detail::Quoted;
using band_detail::ThrowBandError;
using band_detail::WithNumber;

namespace {

constexpr double kNoFrequency = -999.0;

// Row of a table sorted by key, or null.
template <typename Row>
const Row* FindRow(band_data::Table<Row> rows, std::int32_t key)
{
    auto it = std::lower_bound(rows.begin(), rows.end(), key,
                               [](const Row& r, std::int32_t k) { return r.key < k; });
    return (it != rows.end() && it->key == key) ? &*it : nullptr;
}

const band_data::LTEParameterRow* FindLTEParameters(int bandType)
{
    const auto& rows = band_data::kLTEBandParameters;
    auto it = std::lower_bound(rows.begin(), rows.end(), bandType,
                               [](const band_data::LTEParameterRow& r, int k) { return r.bandType < k; });
    return (it != rows.end() && it->bandType == bandType) ? &*it : nullptr;
}

// A computed channel number as a 32-bit int; a value that is not finite or
// does not fit (a frequency far outside any band) gives -1, which is no
// channel of any band.
std::int32_t ToChannel(double value)
{
    if (!(value >= static_cast<double>(std::numeric_limits<std::int32_t>::min()) &&
          value <= static_cast<double>(std::numeric_limits<std::int32_t>::max()))) {
        return -1;
    }
    return static_cast<std::int32_t>(value);
}

bool InUnsignedRange(int channel, std::int32_t lo, std::int32_t hi)
{
    const auto c = static_cast<std::uint32_t>(channel);
    return static_cast<std::uint32_t>(lo) <= c && c <= static_cast<std::uint32_t>(hi);
}

bool IsNR5GSub6BandType(int b)
{
    switch (b) {
    case 1500: case 1501: case 1502: case 1504: case 1506: case 1507: case 1511: case 1512: case 1513:
    case 1517: case 1519: case 1524: case 1525: case 1527: case 1528: case 1529: case 1533: case 1537:
    case 1538: case 1539: case 1540: case 1547: case 1549: case 1550: case 1552: case 1564: case 1565:
    case 1569: case 1570: case 1585:
        return true;
    default:
        return (b >= 1573 && b <= 1583) || (b >= 1588 && b <= 1594);
    }
}

// NR bands on the 15 kHz global raster from 3000 MHz (n48, n77, n78, n79).
bool IsNR5GHighRasterBandType(int b)
{
    return b == 1547 || (b >= 1576 && b <= 1578);
}

bool IsNR5GMMWBandType(int b)
{
    return b == 1756 || b == 1757 || b == 1759 || b == 1760;
}

bool IsLTEFrequencyBandType(int b)
{
    return (b >= 20000 && b <= 20042) || (b >= 20044 && b <= 20048) || b == 20052 || (b >= 20065 && b <= 20067) ||
           (b >= 20070 && b <= 20073) || b == 20084 || b == 20085 || (b >= 20124 && b <= 20126) || b == 20249 ||
           (b >= 20251 && b <= 20254) || b == 20510 || b == 21037;
}

} // namespace

// ---------------------------------------------------------------- per-band constants

CBandHelper::LTEBandParameters CBandHelper::GetLTEBandParameters(int bandType)
{
    LTEBandParameters p;
    if (const band_data::LTEParameterRow* r = FindLTEParameters(bandType)) {
        p.NOffsDL = r->nOffsDL;
        p.NOffsUL = r->nOffsUL;
        p.FDLLow = r->fDLLow;
        p.FULLow = r->fULLow;
    }
    return p;
}

std::int32_t CBandHelper::LTEDLULChannelOffset(int b)
{
    if ((b >= 20000 && b <= 20013) || (b >= 20016 && b <= 20027)) return -18000;
    if (b == 20029 || b == 20030) return -17890;
    if (b == 20065) return -65536;
    if (b == 20067) return -65136;
    if (b >= 20070 && b <= 20073) return -64536;
    if (b == 20084 || b == 20085) return -63636;
    if (b == 20510) return -165;
    return 0;
}

std::int32_t CBandHelper::NR5GDLULChannelOffset(int bandType)
{
    const band_data::ValueRow* r = FindRow(band_data::kNR5GDLULChannelOffsets, bandType);
    return r != nullptr ? r->value : 0;
}

std::int32_t CBandHelper::DLULChannelOffset(int b)
{
    switch (b) {
    case 100: return 950;
    case 101: return 400;
    case 108: return 475;
    case 118: return 400;
    default: break;
    }
    if ((b >= 102 && b <= 107) || b == 109 || b == 110) return 225;
    if (b >= 111 && b <= 117) return 0;
    if (b >= 200 && b <= 215) return 0;
    if (b >= 1000 && b <= 1010) return 0;
    if (b >= 1500 && b <= 1594) return NR5GDLULChannelOffset(b);
    if (b >= 1756 && b <= 1760) return 0;
    // The second band 38 variant is a time-division band like band 38.
    if ((b >= 20000 && b <= 20510) || b == 21037) return LTEDLULChannelOffset(b);
    return 99999;
}

double CBandHelper::LTEDuplexMHz(int bandType)
{
    const band_data::DoubleRow* r = FindRow(band_data::kLTEDuplexMHz, bandType);
    return r != nullptr ? r->value : 0.0;
}

std::int32_t CBandHelper::LTEDuplexHz(int bandType)
{
    return static_cast<std::int32_t>(std::llround(LTEDuplexMHz(bandType) * 1000000.0));
}

std::int32_t CBandHelper::NR5GDuplexMHz(int bandType)
{
    const band_data::ValueRow* r = FindRow(band_data::kNR5GDuplexMHz, bandType);
    return r != nullptr ? r->value : 0;
}

double CBandHelper::WCDMADuplexMHz(int b)
{
    switch (b) {
    case 100: return 190;
    case 101: return 80;
    case 102: return 95;
    case 103: return 400;
    case 104: return 45;
    case 105: return 45;
    case 106: return 120;
    case 107: return 45;
    case 108: return 95;
    case 109: return 400;
    case 110: return 48;
    case 118: return 45;
    default: return 0;
    }
}

std::int64_t CBandHelper::WCDMADuplexHz(int bandType)
{
    return std::llround(WCDMADuplexMHz(bandType) * 1000000.0);
}

bool CBandHelper::IsTimeDivisionBand(int b)
{
    if (b >= 0 && b <= 4) return true;
    if (b >= 1000 && b <= 1010) return true;
    if ((b >= 20000 && b <= 20510) || b == 21037) return LTEDLULChannelOffset(b) == 0;
    if (b >= 1500 && b <= 1760) return DLULChannelOffset(b) == 0;
    return false;
}

bool CBandHelper::IsTimeDivisionRFMode(int rfMode)
{
    const int bandType = RFModeToNVMode(rfMode);
    return bandType != -1 && IsTimeDivisionBand(bandType);
}

// ---------------------------------------------------------------- frequency to channel helpers

std::int32_t CBandHelper::GSMFrequencyToChannel(double frequencyMHz, int bandType, bool isUplink)
{
    double baseHz = 0.0;
    int first = 0;
    double duplex = 0.0;
    switch (bandType) {
    case 0: baseHz = 890000000.0; first = 0; duplex = 45.0; break;
    case 2: baseHz = 1710200000.0; first = 512; duplex = 95.0; break;
    case 3: baseHz = 1850200000.0; first = 512; duplex = 80.0; break;
    case 4: baseHz = 824200000.0; first = 128; duplex = 45.0; break;
    default: return -1;
    }
    const double uplinkMHz = isUplink ? frequencyMHz : frequencyMHz - duplex;
    // Nearest 200 kHz channel: a frequency computed in floating point lies a
    // hair above or below the exact channel centre.
    const double steps = std::round((uplinkMHz * 1000000.0 - baseHz) / 200000.0);
    if (!(std::fabs(steps) < 1.0e9)) {
        return -1;
    }
    std::int32_t n = first + static_cast<std::int32_t>(steps);
    if (bandType == 0 && (n < 0 || n > 128)) {
        n += 1024;
    }
    return n;
}

std::int32_t CBandHelper::LTEFrequencyToChannel(double frequencyMHz, int bandType, bool isUplink)
{
    double fLow = 0.0;
    double nOffs = 0.0;
    if (bandType == 20043) {
        fLow = 703.0;
        nOffs = 45590.0;
    } else if (bandType == 20011) {
        fLow = isUplink ? 699.0 : 729.0;
        nOffs = isUplink ? 23010.0 : 5010.0;
    } else if (const band_data::LTEParameterRow* r = FindLTEParameters(bandType)) {
        fLow = isUplink ? r->fULLow : r->fDLLow;
        nOffs = isUplink ? r->nOffsUL : r->nOffsDL;
    } else {
        return 0;
    }
    return ToChannel(std::floor(10.0 * (frequencyMHz - fLow) + nOffs + 0.5));
}

std::int32_t CBandHelper::NR5GFrequencyToChannel(double frequencyMHz, int bandType)
{
    if (IsNR5GHighRasterBandType(bandType)) {
        return ToChannel(std::floor((frequencyMHz - 3000.0) * 1000.0 / 15.0 + 600000.0 + 0.5));
    }
    if (IsNR5GMMWBandType(bandType)) {
        return ToChannel(std::floor((frequencyMHz - 24250.08) * 1000.0 / 60.0 + 2016667.0 + 0.5));
    }
    if (IsNR5GSub6BandType(bandType)) {
        return ToChannel(std::floor(frequencyMHz * 1000.0 / 5.0 + 0.5));
    }
    return 0;
}

double CBandHelper::WCDMAULFrequency(int bandType, int uarfcn)
{
    double offset = 0.0;
    switch (bandType) {
    case 101: offset = uarfcn <= 4000 ? 1850.1 : 0.0; break;
    case 102: offset = 1525.0; break;
    case 103: offset = uarfcn <= 1599 ? 1450.0 : 1380.1; break;
    case 104:
    case 105: offset = uarfcn <= 4000 ? 670.1 : 0.0; break;
    case 106: offset = uarfcn <= 2359 ? 2100.0 : 2030.1; break;
    case 107: offset = 340.0; break;
    case 109: offset = uarfcn <= 3163 ? 1135.0 : 1075.1; break;
    case 110: offset = 733.0; break;
    case 118: offset = uarfcn <= 363 ? 770.0 : 755.1; break;
    default: offset = 0.0; break;
    }
    return offset + 0.2 * uarfcn;
}

std::int32_t CBandHelper::WLANChannelToFrequency(int c)
{
    if (c >= 1 && c <= 13) return 2407 + 5 * c;
    if (c == 14) return 2484;
    const bool even = c % 2 == 0;
    if ((c >= 36 && c <= 64 && even) || (c >= 100 && c <= 140 && even) || (c >= 149 && c <= 165 && !even) ||
        (c >= 172 && c <= 184 && even)) {
        return 5000 + 5 * c;
    }
    return -1;
}

int CBandHelper::LTEULChannelOffsetForRFMode(int rfMode, int channel)
{
    return rfMode == 83 ? ChannelSum(channel, -131972) : channel;
}

int CBandHelper::LTEULChannelOffsetForNVModeId(int nvModeId, int channel)
{
    if (nvModeId == 172) return ChannelSum(channel, -131972);
    if (nvModeId == 174) return ChannelSum(channel, -133122);
    return channel;
}

// ---------------------------------------------------------------- channel to frequency

double CBandHelper::LTE_CalculateFrequency(int bandType, int earfcn, bool uplink)
{
    const LTEBandParameters p = GetLTEBandParameters(bandType);
    if (bandType == 20124 || bandType == 20126) {
        // 5 GHz bands on a 20 MHz grid of five channels each: the grid step
        // is the floor of d / 5, the offset inside it the truncating
        // remainder, so a channel below the first one steps a whole grid down.
        const long long d = static_cast<long long>(earfcn) - static_cast<long long>(p.NOffsDL);
        return p.FDLLow + 20.0 * std::floor(static_cast<double>(d) / 5.0) + 0.1 * static_cast<double>(d % 5);
    }
    if (!uplink) {
        return p.FDLLow + 0.1 * (earfcn - p.NOffsDL);
    }
    const double f = p.FULLow + 0.1 * (earfcn - p.NOffsUL);
    if (bandType == 20065 && !IsValidChannel(20065, earfcn)) {
        if (IsValidDLChannel(20065, earfcn)) {
            return 1780.0;  // a downlink-only channel: the top of the uplink band
        }
        ThrowBandError(WithNumber("CBandHelper::LTE_CalculateFrequency \"", bandType) + ": Channel" +
                       Quoted(earfcn) + " not yet supported.");
    }
    return f;
}

double CBandHelper::CalculateULFrequency(int b, int n, bool skipCheck)
{
    if (!skipCheck && !IsChannelInBandRanges(b, n)) {
        return kNoFrequency;
    }
    auto invalid = [b, n]() {
        ThrowBandError("CBandHelper::CalculateULFrequency Invalid frequency band " + Quoted(BandNameFromNVMode(b)) +
                       " or channel " + Quoted(n));
    };
    switch (b) {
    case 0:
        if (n >= 0 && n <= 124) return 890.0 + 0.2 * n;
        if (n >= 975 && n <= 1023) return 890.0 + 0.2 * (n - 1024);
        invalid();
        break;
    case 1: return 890.0 + 0.2 * n;
    case 2: return 1710.2 + 0.2 * (static_cast<double>(n) - 512);
    case 3: return 1850.2 + 0.2 * (static_cast<double>(n) - 512);
    case 4: return 824.2 + 0.2 * (static_cast<double>(n) - 128);
    case 300: return 2402.0 + n;
    case 700: return 1575.42;
    case 1400: return 58.32 + 2.16 * (static_cast<double>(n) - 1);
    default: break;
    }
    if ((b >= 100 && b <= 110) || b == 118) {
        return WCDMAULFrequency(b, n);
    }
    if (b >= 200 && b <= 215) {
        bool known = false;
        for (const band_data::CDMAFormulaRow& r : band_data::kCDMAULFormulas) {
            if (r.bandType != b) {
                continue;
            }
            known = true;
            if (r.anyChannel || InUnsignedRange(n, r.lo, r.hi)) {
                return r.base + r.step * (static_cast<double>(n) - r.ref);
            }
        }
        if (known) {
            invalid();
        }
        return kNoFrequency;
    }
    if ((b >= 400 && b <= 403) || (b >= 600 && b <= 611) || b == 800 || b == 801) {
        return 0.0;  // receive-only broadcast bands have no uplink
    }
    if (b >= 1000 && b <= 1010) return n / 5.0;
    if (b == 1100 || b == 1101) {
        const std::int32_t f = WLANChannelToFrequency(n);
        if (f == -1) {
            invalid();
        }
        return f;
    }
    if (b >= 1300 && b <= 1303) return n;
    if (IsNR5GHighRasterBandType(b)) return (3000000.0 + 15.0 * (static_cast<double>(n) - 600000.0)) / 1000.0;
    if (IsNR5GSub6BandType(b)) return 5.0 * n / 1000.0;
    if (IsNR5GMMWBandType(b)) return (24250080.0 + 60.0 * (static_cast<double>(n) - 2016667.0)) / 1000.0;
    if (IsLTEFrequencyBandType(b)) return LTE_CalculateFrequency(b, n, true);
    return kNoFrequency;
}

namespace {

double BroadcastDLFrequency(int b, int n)
{
    static const double kFraction[] = {0.0, 1.0 / 6.0, 1.0 / 3.0};
    const double x = n;
    switch (b) {
    case 400:
    case 402:
        return n < 1000000 ? 470.0 + 0.05 * x : 0.00005 * x;
    case 401:
        if (n < 8) return 149.143 + 6.0 * x;
        if (n < 13) return 147.143 + 6.0 * x;
        return 0.00005 * x;
    case 403:
        if (n <= 23) return 1451.248 + 1.712 * x;
        return n < 1000000 ? 470.0 + 0.05 * x : 0.00005 * x;
    case 800:
        if (n < 8) return 149.143 + 6.0 * x;
        if (n < 13) return 147.143 + 6.0 * x;
        return 395.143 + 6.0 * x;
    case 801:
        return n < 14 ? 135.143 + 6.0 * x : 389.143 + 6.0 * x;
    default:
        break;
    }
    const double frac = kFraction[(b - 600) % 3];
    if (b <= 602) return 474.0 + 8.0 * (x - 21.0) + frac;
    if (b <= 605) return 529.5 + 7.0 * (x - 28.0) + frac;
    if (b <= 608) return 473.0 + 6.0 * (x - 14.0) + frac;
    return 473.0 + 5.0 * (x - 14.0) + frac;
}

bool IsNR5GDuplexBandType(int b)
{
    return IsNR5GSub6BandType(b) && b != 1565;
}

} // namespace

double CBandHelper::CalculateDLFrequency(int b, int channel, bool skipCheck)
{
    if (!skipCheck && !IsChannelInBandRanges(b, channel)) {
        return kNoFrequency;
    }
    const double ul = CalculateULFrequency(b, channel, true);
    switch (b) {
    case 0: case 1: case 4: case 200: case 202: case 209: return ul + 45.0;
    case 2: case 208: return ul + 95.0;
    case 3: case 201: case 214: return ul + 80.0;
    case 203: return ul - 55.0;
    case 204: return ul + 90.0;
    case 205: case 211: return ul + 10.0;
    case 206: return ul + 190.0;
    case 215: return ul + 400.0;
    case 210: return InUnsignedRange(channel, 0, 719) ? ul + 45.0 : ul + 39.0;
    case 207: case 300: return ul;
    case 700: return 1575.42;
    case 1400: return ul;
    default: break;
    }
    if ((b >= 100 && b <= 110) || b == 118) return ul + WCDMADuplexMHz(b);
    if ((b >= 1000 && b <= 1010) || b == 1100 || b == 1101 || (b >= 1300 && b <= 1303) || IsNR5GMMWBandType(b)) {
        return ul;
    }
    if ((b >= 400 && b <= 403) || (b >= 600 && b <= 611) || b == 800 || b == 801) {
        return BroadcastDLFrequency(b, channel);
    }
    if (IsNR5GDuplexBandType(b)) return ul + NR5GDuplexMHz(b);
    if (b == 1565) {
        if (channel <= 356000) return ul + NR5GDuplexMHz(b);
        if (IsValidDLChannel(b, channel)) return ul;  // already a downlink NR-ARFCN
        ThrowBandError(WithNumber("CBandHelper::CalculateDLFrequency \"", b) + ": Channel" + Quoted(channel) +
                       " not yet supported.");
    }
    if (b == 20065) {
        if (IsValidChannel(b, channel)) return ul + LTEDuplexMHz(b);
        return LTE_CalculateFrequency(b, channel, false);
    }
    if (IsLTEFrequencyBandType(b)) return ul + LTEDuplexMHz(b);
    ThrowBandError(WithNumber("Invalid/unsupported band enumeration: ", b));
}

std::uint64_t CBandHelper::ULFrequencyToDLFrequency(int b, std::uint64_t ulHz)
{
    auto add = [ulHz](std::int64_t offset) { return ulHz + static_cast<std::uint64_t>(offset); };
    if (const band_data::Value64Row* r = FindRow(band_data::kULToDLOffsetHz, b)) {
        return add(r->value);
    }
    if (b == 210) {
        const std::uint64_t m = ulHz / 1000000;
        return add(m >= 806 && m <= 823 ? 45000000 : 39000000);
    }
    if ((b >= 100 && b <= 110) || b == 118) return add(WCDMADuplexHz(b));
    switch (b) {
    case 1528: case 1533: case 1537: case 1538: case 1539: case 1540: case 1547: case 1549: case 1550:
    case 1552: case 1585: case 1588: case 1589: case 1594:
        return add(1000000LL * NR5GDuplexMHz(b));
    default:
        break;
    }
    if (b >= 1574 && b <= 1583) return add(1000000LL * NR5GDuplexMHz(b));
    if (IsLTEFrequencyBandType(b)) return add(LTEDuplexHz(b));
    ThrowBandError(WithNumber("Invalid/unsupported band enumeration: ", b));
}

int CBandHelper::AddFrequencyToULChannel(int rfMode, int ulChannel, double deltaMHz)
{
    const int bandType = RFModeToNVMode(rfMode);
    const int technology = NVModeToTechnology(bandType);
    const double f = CalculateULFrequency(bandType, ulChannel, true) + deltaMHz;
    const LTEBandParameters p = GetLTEBandParameters(bandType);
    // Nearest 100 kHz channel: the frequency comes from floating-point
    // arithmetic and may lie a hair below the channel centre.
    const std::int32_t n = ToChannel(std::round((f - p.FULLow) * 10.0 + p.NOffsUL));
    if (!IsValidChannel(bandType, n)) {
        ThrowBandError("CBandHelper::AddFrequencyToULChannel, UL Channel is not valid. Technology:" +
                       Quoted(TechnologyToString(technology)) + ".");
    }
    return n;
}

void CChannelDefinition::GetFrequencyRange(int bandType, double& minMHz, double& maxMHz, bool uplink) const
{
    bool any = false;
    double lo = 0.0;
    double hi = 0.0;
    auto visit = [&](std::int32_t c) {
        const double f = uplink ? CBandHelper::CalculateULFrequency(bandType, c, true)
                                : CBandHelper::CalculateDLFrequency(bandType, CBandHelper::CalculateULChan(bandType, c),
                                                                    true);
        if (!any || f < lo) lo = f;
        if (!any || f > hi) hi = f;
        any = true;
    };
    for (const Range& r : ChannelRanges) {
        for (std::int64_t c = r.first; c <= r.second; ++c) {
            visit(static_cast<std::int32_t>(c));
        }
    }
    for (std::int32_t c : ChannelList) {
        visit(c);
    }
    if (any) {
        minMHz = lo;
        maxMHz = hi;
    }
}

bool CBandHelper::GetBandFrequencyRange(int bandType, bool uplink, double& minMHz, double& maxMHz)
{
    BuildChannelTables();
    const CBandHelperTables& t = Tables();
    const auto& defs = uplink ? t.ULChannelDefinitions : t.DLChannelDefinitions;
    auto it = defs.find(bandType);
    if (it == defs.end()) {
        return false;
    }
    it->second.GetFrequencyRange(bandType, minMHz, maxMHz, uplink);
    return true;
}

// ---------------------------------------------------------------- frequency to channel

bool CBandHelper::FrequencyToChannel(int& channel, int technology, const std::int64_t& frequencyHz, int bandType,
                                     bool uplink)
{
    const double mhz = static_cast<double>(frequencyHz) / 1000000.0;
    int n = 0;
    switch (technology) {
    case 0: n = CDMAFrequencyToChannel(mhz, bandType, uplink); break;
    case 1: n = WCDMAFrequencyToChannel(mhz, bandType, uplink); break;
    case 2: n = GSMFrequencyToChannel(mhz, bandType, uplink); break;
    case 10: n = LTEFrequencyToChannel(mhz, bandType, uplink); break;
    case 17:
    case 18: n = NR5GFrequencyToChannel(mhz, bandType); break;
    case 11: {
        // The TD-SCDMA UARFCN is five times the frequency in MHz.
        if (frequencyHz > std::numeric_limits<std::int64_t>::max() / 5 ||
            frequencyHz < std::numeric_limits<std::int64_t>::min() / 5) {
            return false;
        }
        const std::int32_t td = ToChannel(std::trunc(static_cast<double>(frequencyHz * 5) / 1000000.0));
        for (int b : {1001, 1006, 1007}) {
            if (IsChannelInBandRanges(b, td)) {
                channel = td;
                return true;
            }
        }
        return false;
    }
    default:
        return false;
    }
    channel = n;
    return IsChannelInBandRanges(bandType, n);
}

int CBandHelper::CDMAFrequencyToChannel(double mhz, int bandType, bool uplink)
{
    const std::string bandText = "CBandHelper::CDMAFrequencyToChannel Invalid band " +
                                 Quoted(BandNameFromNVMode(bandType));
    if (bandType < 200 || bandType > 215 || bandType == 205 || bandType == 212 || bandType == 213) {
        ThrowBandError(bandText);
    }
    for (const band_data::CDMAWindowRow& w : band_data::kCDMAFrequencyWindows) {
        if (w.bandType == bandType && w.uplink == uplink && w.lo <= mhz && mhz <= w.hi) {
            return static_cast<int>(std::floor((mhz - w.base) / w.step + w.add + 0.5));
        }
    }
    ThrowBandError(bandText + " or Frequency " + Quoted(platform::WinFormat("%g", mhz)));
}

int CBandHelper::WCDMAFrequencyToChannel(double mhz, int bandType, bool uplink)
{
    double offset = 0.0;
    for (const band_data::WCDMAFrequencyRow& r : band_data::kWCDMAFrequencyRows) {
        if (r.bandType != bandType) {
            continue;
        }
        offset = uplink ? r.ulOffset : r.dlOffset;
        const int count = uplink ? r.ulCentreCount : r.dlCentreCount;
        const double* centres = uplink ? r.ulCentres : r.dlCentres;
        if (std::find(centres, centres + count, mhz) != centres + count) {
            offset = uplink ? r.additionalULOffset : r.additionalDLOffset;
        }
        break;
    }
    const double x = 5.0 * (mhz - offset);
    const std::int32_t n = ToChannel(x >= 0 ? x + 0.5 : x - 0.5);
    return IsChannelInBandRanges(bandType, n) ? n : 0;
}

int CBandHelper::LTEFrequencyToChannelWithReference(int referenceChannel, double mhz, int b, bool uplink)
{
    if (!IsChannelInBandRanges(b, referenceChannel)) {
        return 0;
    }
    double fLow = 0.0;
    double nOffs = 0.0;
    if (b == 20043) {
        fLow = 703.0;
        nOffs = 45590.0;
    } else if ((b >= 20000 && b <= 20004) || (b >= 20006 && b <= 20013) || (b >= 20016 && b <= 20042) ||
               (b >= 20045 && b <= 20048) || b == 20052 || (b >= 20065 && b <= 20067) ||
               (b >= 20070 && b <= 20073) || b == 20084 || b == 20085 || b == 20510 || b == 21037) {
        const LTEBandParameters p = GetLTEBandParameters(b);
        fLow = uplink ? p.FULLow : p.FDLLow;
        nOffs = uplink ? p.NOffsUL : p.NOffsDL;
    } else {
        return 0;
    }
    const double n = (mhz - fLow) * 10.0 + nOffs;
    if (!(std::fabs(n) < 1.0e9)) {
        return 0;
    }
    // Single precision first, then truncation.
    return static_cast<int>(static_cast<float>(n));
}
