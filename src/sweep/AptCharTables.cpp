#include "sweep/AptCharTables.h"

#include <cstdio>

#include "base/CApplicationException.h"

namespace detail_AptCharTables {

bool Matches(int32_t query, int32_t value) { return query == APTCharTableGeneratorV3::kAny || query == value; }

} // namespace detail_AptCharTables

std::map<AptV3Key, AptV3ResultTable>& APTCharTableGeneratorV3::Table()
{
    static std::map<AptV3Key, AptV3ResultTable> table;
    return table;
}

std::map<AptV31Key, AptV31ResultTable>& APTCharTableGeneratorV3::TechTable()
{
    static std::map<AptV31Key, AptV31ResultTable> table;
    return table;
}

void APTCharTableGeneratorV3::Find(const AptV3Key& key, AptV3ResultTable& result, bool& found) const
{
    auto it = Table().find(key);
    found = it != Table().end();
    if (found)
        result = it->second;
}

void APTCharTableGeneratorV3::Scan(const AptV3Key& key, AptV3ResultTable& result, bool& found) const
{
    using detail_AptCharTables::Matches;
    found = false;
    for (const auto& [k, table] : Table())
        if (k.rfMode == key.rfMode && Matches(key.txPath, k.txPath) && Matches(key.device, k.device) &&
            Matches(key.instance, k.instance) && Matches(key.manufId, k.manufId) &&
            Matches(key.productId, k.productId) && Matches(key.productRev, k.productRev)) {
            found = true;
            result = table;
            return;
        }
}

void APTCharTableGeneratorV3::FindByTech(const AptV31Key& key, AptV31ResultTable& result, bool& found) const
{
    auto it = TechTable().find(key);
    found = it != TechTable().end();
    if (found)
        result = it->second;
}

std::map<std::pair<int32_t, int32_t>, AptRgiPowerTable>& APTCharTableGeneratorV5_RgiVsPwr::Table()
{
    static std::map<std::pair<int32_t, int32_t>, AptRgiPowerTable> table;
    return table;
}

void APTCharTableGeneratorV5_RgiVsPwr::Query(int32_t rfMode, int32_t device, AptRgiPowerTable& out) const
{
    auto it = Table().find({rfMode, device});
    if (it != Table().end())
        out = it->second;
}

APTCharTableGeneratorV6& APTCharTableGeneratorV6::GetInstance()
{
    static APTCharTableGeneratorV6 instance;
    return instance;
}

void APTCharTableGeneratorV6::Query(const std::string& uutId, int32_t device, int32_t rfMode, int32_t instance,
                                    double temperature, AptV6ChannelTables& out) const
{
    auto uut = uuts.find(uutId);
    if (uut != uuts.end()) {
        auto it = uut->second.tables.find(RfModeKey{device, rfMode, instance, temperature});
        if (it != uut->second.tables.end()) {
            out = it->second;
            return;
        }
    }
    char temp[32];
    std::snprintf(temp, sizeof temp, "%g", temperature);
    throw CApplicationException("GENERAL_EXCEPTION", "Data Error: Could not find data for Device  = " +
                                                         std::to_string(device) + ",  RF Mode = " +
                                                         std::to_string(rfMode) + ",  Instance = " +
                                                         std::to_string(instance) + ",  Temp = " + temp +
                                                         " in XML file (" + fileName + ")");
}

void APTCharTableGeneratorV6::AddCharData(const AptCharData&, int32_t, int32_t)
{
    throw CApplicationException("GENERAL_EXCEPTION",
                                "APTCharTableGeneratorV6::AddCharData is not available in this build yet", "", -1, "");
}

void APTCharTableGeneratorV6::Clear()
{
    uuts.clear();
    fileName.clear();
}

void AptCharTables_Clear()
{
    APTCharTableGeneratorV3::Table().clear();
    APTCharTableGeneratorV3::TechTable().clear();
    APTCharTableGeneratorV5_RgiVsPwr::Table().clear();
    APTCharTableGeneratorV6::GetInstance().Clear();
}
