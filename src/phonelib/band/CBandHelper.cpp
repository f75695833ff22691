#include "phonelib/band/CBandHelper.h"

#include <algorithm>

#include "phonelib/band/BandError.h"
#include "phonelib/band/BandTableData.h"
#include "phonelib/band/CBandHelperTables.h"

using band_detail::ChannelSum;
using band_detail::Quoted;
using band_detail::ThrowBandError;
using band_detail::WithNumber;

// ---------------------------------------------------------------- CChannelDefinition

CChannelDefinition::~CChannelDefinition() = default;

void CChannelDefinition::AddRange(std::int32_t lo, std::int32_t hi)
{
    ChannelRanges.emplace_back(lo, hi);
}

void CChannelDefinition::Clear()
{
    ChannelRanges.clear();
    ChannelList.clear();
}

bool CChannelDefinition::Contains(std::int32_t channel) const
{
    for (const Range& r : ChannelRanges) {
        if (r.first <= channel && channel <= r.second) {
            return true;
        }
    }
    return std::find(ChannelList.begin(), ChannelList.end(), channel) != ChannelList.end();
}

// ---------------------------------------------------------------- tables

CBandHelper::CBandHelper() : m_tables(new CBandHelperTables)
{
}

CBandHelper::~CBandHelper()
{
    delete m_tables;
}

CBandHelper& CBandHelper::Instance()
{
    // Never destroyed: band arithmetic stays usable from other objects'
    // destructors at process exit.
    static CBandHelper* instance = new CBandHelper;
    return *instance;
}

const CBandHelperTables& CBandHelper::Tables()
{
    return *Instance().m_tables;
}

void CBandHelper::BuildChannelTables()
{
    CBandHelper& self = Instance();
    std::call_once(self.m_tables->channelOnce, [&self] { self.BuildChannels(); });
}

void CBandHelper::BuildNR5GRasterTable()
{
    CBandHelper& self = Instance();
    std::call_once(self.m_tables->rasterOnce, [&self] { self.BuildRaster(); });
}

void CBandHelper::BuildLTEBandwidthTable()
{
    CBandHelper& self = Instance();
    std::call_once(self.m_tables->bandwidthOnce, [&self] { self.BuildBandwidths(); });
}

void CBandHelper::BuildChannels()
{
    CBandHelperTables& t = *m_tables;
    if (t.ChannelTablesBuilt) {
        return;
    }
    for (const band_data::RangeRow& r : band_data::kBandChannelRanges) {
        t.BandChannelRanges[r.key].emplace_back(r.lo, r.hi);
    }
    for (const band_data::RangeRow& r : band_data::kULChannelRanges) {
        t.ULChannelDefinitions[r.key].AddRange(r.lo, r.hi);
    }
    for (const band_data::ChannelRow& r : band_data::kULChannelLists) {
        t.ULChannelDefinitions[r.key].ChannelList.push_back(r.channel);
    }
    for (const band_data::RangeRow& r : band_data::kDLChannelRanges) {
        t.DLChannelDefinitions[r.key].AddRange(r.lo, r.hi);
    }
    for (const band_data::ChannelRow& r : band_data::kDLChannelLists) {
        t.DLChannelDefinitions[r.key].ChannelList.push_back(r.channel);
    }
    t.ChannelTablesBuilt = true;
}

void CBandHelper::BuildRaster()
{
    CBandHelperTables& t = *m_tables;
    if (t.RasterTableBuilt) {
        return;
    }
    for (const band_data::ValueRow& r : band_data::kNR5GRasterSteps) {
        t.NR5GRasterSteps[r.key].push_back(static_cast<std::uint16_t>(r.value));
    }
    t.RasterTableBuilt = true;
}

void CBandHelper::BuildBandwidths()
{
    CBandHelperTables& t = *m_tables;
    if (t.BandwidthTableBuilt) {
        return;
    }
    for (const band_data::ValueRow& r : band_data::kLTEBandwidths) {
        t.LTEBandwidths[r.key].push_back(r.value);
    }
    t.BandwidthTableBuilt = true;
}

// ---------------------------------------------------------------- channel validity

namespace {

const CBandHelperTables& ChannelTables()
{
    CBandHelper::BuildChannelTables();
    return CBandHelper::Tables();
}

} // namespace

bool CBandHelper::IsChannelInBandRanges(int bandType, int channel)
{
    const CBandHelperTables& t = ChannelTables();
    auto it = t.BandChannelRanges.find(bandType);
    if (it == t.BandChannelRanges.end()) {
        return false;
    }
    for (const auto& r : it->second) {
        if (r.first <= channel && channel <= r.second) {
            return true;
        }
    }
    return false;
}

bool CBandHelper::IsValidChannel(int bandType, int channel)
{
    const CBandHelperTables& t = ChannelTables();
    auto it = t.ULChannelDefinitions.find(bandType);
    if (it == t.ULChannelDefinitions.end() || !it->second.Contains(channel)) {
        return false;
    }
    if (bandType < 1500 || bandType > 1594) {
        return true;
    }
    // NR5G SUB6: the channel must also sit on the band's channel raster,
    // counted from the first uplink channel with the band's smallest step.
    BuildNR5GRasterTable();
    auto steps = Tables().NR5GRasterSteps.find(NVModeToRFMode(bandType));
    if (steps == Tables().NR5GRasterSteps.end() || steps->second.empty()) {
        return true;
    }
    const std::uint32_t step = *std::min_element(steps->second.begin(), steps->second.end());
    int lo = 0;
    int hi = 0;
    if (step == 0 || !GetFirstULRange(bandType, lo, hi)) {
        return true;
    }
    const std::uint32_t distance = static_cast<std::uint32_t>(channel) - static_cast<std::uint32_t>(lo);
    return distance % step == 0;
}

bool CBandHelper::IsValidDLChannel(int bandType, int channel)
{
    const CBandHelperTables& t = ChannelTables();
    auto it = t.DLChannelDefinitions.find(bandType);
    return it != t.DLChannelDefinitions.end() && it->second.Contains(channel);
}

bool CBandHelper::GetBandChannelRange(int bandType, int element, int& lo, int& hi)
{
    lo = 0;
    hi = 0;
    if (element != 0 && element != 1) {
        return false;
    }
    const CBandHelperTables& t = ChannelTables();
    auto it = t.BandChannelRanges.find(bandType);
    if (it == t.BandChannelRanges.end() || it->second.size() <= static_cast<std::size_t>(element)) {
        return false;
    }
    lo = it->second[static_cast<std::size_t>(element)].first;
    hi = it->second[static_cast<std::size_t>(element)].second;
    return true;
}

bool CBandHelper::GetMidChannel(int bandType, int element, int& mid)
{
    int lo = 0;
    int hi = 0;
    const bool found = GetBandChannelRange(bandType, element, lo, hi);
    // 64-bit sum: the GPS row reaches the top of the 32-bit range.
    mid = found ? static_cast<int>((static_cast<std::int64_t>(lo) + hi + 1) / 2) : 0;
    return found;
}

bool CBandHelper::GetFirstULRange(int bandType, int& lo, int& hi)
{
    const CBandHelperTables& t = ChannelTables();
    auto it = t.ULChannelDefinitions.find(bandType);
    if (it == t.ULChannelDefinitions.end() || it->second.ChannelRanges.empty()) {
        return false;
    }
    lo = it->second.ChannelRanges.front().first;
    hi = it->second.ChannelRanges.front().second;
    return true;
}

int CBandHelper::WCDMAULChannelToBandType(int channel)
{
    const CBandHelperTables& t = ChannelTables();
    for (int bandType = 100; bandType <= 118; ++bandType) {
        auto it = t.BandChannelRanges.find(bandType);
        if (it == t.BandChannelRanges.end() || it->second.size() < 2) {
            continue;
        }
        if (it->second[1].first <= channel && channel <= it->second[1].second) {
            return bandType;
        }
    }
    return 119;
}

bool CBandHelper::IsLTEBandwidthSupported(int rfMode, int bandwidthIndex)
{
    BuildLTEBandwidthTable();
    const CBandHelperTables& t = Tables();
    auto it = t.LTEBandwidths.find(rfMode);
    if (it == t.LTEBandwidths.end()) {
        return false;
    }
    return std::find(it->second.begin(), it->second.end(), bandwidthIndex) != it->second.end();
}

// ---------------------------------------------------------------- UL/DL channel mapping

namespace {

bool IsSameChannelBand(int b)
{
    return (b >= 0 && b <= 4) || b == 6 || (b >= 200 && b <= 211) || b == 214 || b == 215 || b == 300 ||
           b == 700 || (b >= 1000 && b <= 1010) || b == 1100 || b == 1101 || (b >= 1300 && b <= 1303) ||
           b == 1400;
}

bool IsNR5GSub6ArithmeticBand(int b)
{
    switch (b) {
    case 1500: case 1501: case 1502: case 1504: case 1506: case 1507: case 1511: case 1512: case 1513:
    case 1517: case 1519: case 1524: case 1525: case 1527: case 1528: case 1529: case 1533: case 1537:
    case 1538: case 1539: case 1540: case 1547: case 1549: case 1550: case 1552: case 1564: case 1569:
    case 1570: case 1585:
        return true;
    default:
        return (b >= 1573 && b <= 1583) || (b >= 1588 && b <= 1594);
    }
}

bool IsLTEArithmeticBand(int b)
{
    return (b >= 20000 && b <= 20042) || (b >= 20044 && b <= 20048) || b == 20052 || b == 20066 ||
           b == 20067 || (b >= 20070 && b <= 20073) || b == 20084 || b == 20085 || (b >= 20124 && b <= 20126) ||
           b == 20249 || (b >= 20251 && b <= 20254) || b == 20510 || b == 21037;
}

// Band types whose DL channel is the UL channel plus DLULChannelOffset.
bool IsOffsetChannelBand(int b)
{
    return (b >= 100 && b <= 110) || b == 118 || IsNR5GSub6ArithmeticBand(b) || b == 1756 || b == 1757 ||
           b == 1759 || b == 1760 || IsLTEArithmeticBand(b);
}

} // namespace

int CBandHelper::CalculateDLChan(int bandType, int ulChannel)
{
    if (IsSameChannelBand(bandType)) {
        return ulChannel;
    }
    if (IsOffsetChannelBand(bandType)) {
        return ChannelSum(ulChannel, DLULChannelOffset(bandType));
    }
    if (bandType == 1565 || bandType == 20065) {
        // These bands have downlink-only channels: a channel above the uplink
        // ranges is taken as a downlink channel already.
        if (ulChannel <= 356000) {
            return ChannelSum(ulChannel, DLULChannelOffset(bandType));
        }
        if (IsValidDLChannel(bandType, ulChannel)) {
            return ulChannel;
        }
        ThrowBandError(WithNumber("CBandHelper::CalculateDLChan \"", bandType) + ": Channel" +
                       Quoted(ulChannel) + " not yet supported.");
    }
    ThrowBandError("CBandHelper::CalculateDLChan Band " + Quoted(bandType) + " not yet supported.");
}

int CBandHelper::CalculateULChan(int bandType, int dlChannel)
{
    if (IsSameChannelBand(bandType)) {
        return dlChannel;
    }
    if (IsOffsetChannelBand(bandType)) {
        return ChannelSum(dlChannel, -static_cast<long long>(DLULChannelOffset(bandType)));
    }
    if (bandType == 1565) {
        const int ul = ChannelSum(dlChannel, -static_cast<long long>(DLULChannelOffset(bandType)));
        return ul <= 356000 ? ul : dlChannel;
    }
    if (bandType == 20065) {
        const int ul = ChannelSum(dlChannel, -static_cast<long long>(DLULChannelOffset(bandType)));
        return IsValidChannel(20065, ul) ? ul : dlChannel;
    }
    ThrowBandError("CBandHelper::CalculateULChan Band " + Quoted(bandType) + " not yet supported.");
}

int CBandHelper::CalculateNVDLChan(int bandType, int ulChannel)
{
    const int dl = CalculateDLChan(bandType, ulChannel);
    switch (bandType) {
    case 20045: case 20065: case 20070: case 20071: case 20072: case 20084: case 20085: case 20249:
    case 20251: case 20254:
        return ChannelSum(dl, -static_cast<long long>(GetLTEBandParameters(bandType).NOffsDL));
    default:
        return dl;
    }
}
