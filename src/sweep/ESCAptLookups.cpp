#include "sweep/ESCAptLookups.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string>

#include "base/CApplicationException.h"

namespace detail_ESCAptLookups {

constexpr const char* kSource = "SweepAgent/ESCHelperFunctions";

[[noreturn]] void Throw(const std::string& text, int32_t line)
{
    throw CApplicationException("GENERAL_EXCEPTION", text, kSource, line);
}

void CopyV3(CAptTableInfo::Map& out, const AptV3ResultTable& table)
{
    for (const auto& [k, powers] : table)
        for (const auto& [power, pair] : powers)
            ESC_InsertAptCharPoint(out, CAptTableInfo::Key{k[2], k[0], k[1]}, float(power), pair.first,
                                   pair.second);
}

// The standard decimal conversion, failing through the system's exception.
int32_t ToInt(const std::string& text)
{
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(begin, &end, 10);
    if (end == begin)
        Throw("invalid stoi argument", -1);
    if (errno == ERANGE || v < INT32_MIN || v > INT32_MAX)
        Throw("stoi argument out of range", -1);
    return int32_t(v);
}

std::string NoDataText(int32_t rfMode, int32_t device)
{
    return "No APT Char Data is available for the following configuration. RF Mode:" + std::to_string(rfMode) +
           ", Device:" + std::to_string(device);
}

} // namespace detail_ESCAptLookups

const char* ESC_AptTechName(int32_t technology)
{
    switch (technology) {
    case 0: return "CDMA";
    case 1: return "WCDMA";
    case 10: return "LTE";
    case 11: return "TDSCDMA";
    case 18: return "NR5GSUB6";
    default: return "";
    }
}

void ESC_InsertAptCharPoint(CAptTableInfo::Map& out, const CAptTableInfo::Key& key, float power, int32_t bias,
                            int32_t icq)
{
    std::vector<AptCharPoint>& points = out[key];
    auto at = std::lower_bound(points.begin(), points.end(), power,
                               [](const AptCharPoint& p, float v) { return p.targetPowerDbm < v; });
    if (at != points.end() && at->targetPowerDbm == power)
        return;
    AptCharPoint p;
    p.targetPowerDbm = power;
    p.bias = uint32_t(bias);
    p.icq = uint32_t(icq);
    points.insert(at, p);
}

void ESC_LookupAptCharData(CAptTableInfo::Map& out, int32_t rfMode, int32_t sigPath, int32_t device,
                           uint16_t manufId, uint16_t productId, uint16_t revId)
{
    constexpr int32_t any = APTCharTableGeneratorV3::kAny;
    const APTCharTableGeneratorV3 generator;
    struct Attempt {
        int32_t path, device;
        bool ids;
    };
    const Attempt attempts[] = {
        {sigPath, device, true}, {sigPath, any, true},   {0xFFFF, any, true}, {any, any, true},
        {sigPath, device, false}, {sigPath, any, false}, {any, device, false}, {any, any, false},
    };
    for (const Attempt& a : attempts) {
        AptV3Key key;
        key.rfMode = rfMode;
        key.txPath = a.path;
        key.device = a.device;
        key.instance = any;
        key.manufId = a.ids ? manufId : -1;
        key.productId = a.ids ? productId : -1;
        key.productRev = a.ids ? revId : -1;
        AptV3ResultTable table;
        bool found = false;
        generator.Scan(key, table, found);
        if (found) {
            detail_ESCAptLookups::CopyV3(out, table);
            return;
        }
    }
    detail_ESCAptLookups::Throw(detail_ESCAptLookups::NoDataText(rfMode, device), 412);
}

void ESC_LookupAptCharDataByTech(CAptTableInfo::Map& out, int32_t technology, int32_t band, int32_t subBand,
                                 int32_t sigPath, uint16_t manufId, uint16_t productId, uint16_t revId)
{
    const std::string name = ESC_AptTechName(technology);
    if (name.empty())
        detail_ESCAptLookups::Throw("Invalid tech : " + std::to_string(technology), 484);
    const APTCharTableGeneratorV3 generator;
    struct Attempt {
        int32_t path;
        bool ids;
    };
    for (const Attempt& a : {Attempt{sigPath, true}, Attempt{0xFFFF, true}, Attempt{sigPath, false},
                             Attempt{0, true}, Attempt{0, false}}) {
        AptV31Key key;
        key.technology = name;
        key.band = band;
        key.subBand = subBand;
        key.sigPath = a.path;
        key.instance = -1;
        key.manufId = a.ids ? manufId : -1;
        key.productId = a.ids ? productId : -1;
        key.productRev = a.ids ? revId : -1;
        AptV31ResultTable table;
        bool found = false;
        generator.FindByTech(key, table, found);
        if (found) {
            for (const auto& [k, powers] : table) {
                const int32_t first = detail_ESCAptLookups::ToInt(std::get<0>(k));
                for (const auto& [power, pair] : powers)
                    ESC_InsertAptCharPoint(out, CAptTableInfo::Key{std::get<2>(k), first, std::get<1>(k)},
                                           float(power), pair.first, pair.second);
            }
            return;
        }
    }
    detail_ESCAptLookups::Throw("No APT Char Data is available for the following configuration. manufid:" +
                                    std::to_string(manufId) + ", productid:" + std::to_string(productId) +
                                    " ,revid:" + std::to_string(revId) + ", Tech:" + std::to_string(technology) +
                                    ", Band:" + std::to_string(band) + ", Subband:" + std::to_string(subBand) +
                                    ", Sig Path:" + std::to_string(sigPath),
                                559);
}

void ESC_LookupAptCharDataForDevice(CAptTableInfo::Map& out, int32_t rfMode, int32_t device, uint16_t manufId,
                                    uint16_t productId, uint16_t revId)
{
    const APTCharTableGeneratorV3 generator;
    AptV3Key key;
    key.rfMode = rfMode;
    key.txPath = device;
    key.device = device;
    key.instance = -1;
    key.manufId = manufId;
    key.productId = productId;
    key.productRev = revId;
    key.pllId = 0;
    AptV3ResultTable table;
    bool found = false;
    generator.Find(key, table, found);
    if (!found) {
        AptV3Key scan = key;
        scan.device = APTCharTableGeneratorV3::kAny;
        generator.Scan(scan, table, found);
    }
    if (!found) {
        AptV3Key wide = key;
        wide.manufId = wide.productId = wide.productRev = -1;
        generator.Find(wide, table, found);
    }
    if (!found)
        detail_ESCAptLookups::Throw(detail_ESCAptLookups::NoDataText(rfMode, device), 266);
    detail_ESCAptLookups::CopyV3(out, table);
}

void ESC_LoadAptCharTable(AptRgiPowerTable& out, int32_t rfMode, int32_t device, int32_t instance)
{
    const APTCharTableGeneratorV6& data = APTCharTableGeneratorV6::GetInstance();
    if (data.uuts.empty())
        return;
    AptV6ChannelTables tables;
    data.Query(data.uuts.begin()->first, device, rfMode, instance, 22.0, tables);
    for (const auto& [key, records] : tables) {
        if (key.isRefChan == 0)
            continue;
        for (const AptV6Record& r : records)
            out[key.paState].insert({r.rgi, r.pwr});
    }
}

void ESC_LoadRgiVsPwrCharTable(AptRgiPowerTable& out, int32_t rfMode, int32_t device)
{
    AptRgiPowerTable table;
    APTCharTableGeneratorV5_RgiVsPwr().Query(rfMode, device, table);
    for (const auto& [pa, rgis] : table)
        for (const auto& [rgi, power] : rgis)
            out[pa].insert({rgi, power});
}
