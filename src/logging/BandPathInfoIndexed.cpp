#include "logging/BandPathInfoIndexed.h"

#include "base/CApplicationException.h"
#include "keys/RfPathRecordKeys.h"
#include "keys/rfpath/HierarchicalRFConfigRepository.h"
#include "base/ExceptionNames.h"

#include <algorithm>
#include <iterator>
#include <set>

using namespace RfPathRecordKeys;

namespace {

// A record item as a 64-bit value; an item the record lacks raises the
// application error that names the key.
uint64_t Item(const BandPathRecord& record, const ParamKey& key)
{
    auto it = record.items.find(key);
    IntegralValue v;
    if (it == record.items.end() || !it->second.value || !it->second.value->GetIntegral(v))
        throw CApplicationException(ExceptionNames::GENERAL_PARAMETER_NOT_FOUND, key.key);
    return v.isSigned ? static_cast<uint64_t>(v.s) : v.u;
}

uint8_t Item8(const BandPathRecord& r, const ParamKey& k) { return static_cast<uint8_t>(Item(r, k)); }
uint16_t Item16(const BandPathRecord& r, const ParamKey& k) { return static_cast<uint16_t>(Item(r, k)); }
uint32_t Item32(const BandPathRecord& r, const ParamKey& k) { return static_cast<uint32_t>(Item(r, k)); }

std::vector<int32_t> Union(const std::map<uint8_t, std::vector<int32_t>>& index, const std::vector<uint8_t>& keys)
{
    std::set<int32_t> all;
    for (uint8_t k : keys) {
        auto it = index.find(k);
        if (it != index.end())
            all.insert(it->second.begin(), it->second.end());
    }
    return {all.begin(), all.end()};
}

} // namespace

uint32_t BandPathInfoIndexed::PathKey(uint16_t version, uint32_t device, uint32_t signalPath, uint32_t action,
                                      uint32_t configType, uint32_t antennaPath)
{
    uint32_t key = device + signalPath * (1u << 8) + action * (1u << 16) + antennaPath * (1u << 24);
    if (version == 1)
        key += (configType % 16) * (1u << 20);
    return key;
}

void BandPathInfoIndexed::AddPath(BandPathRecord& record, uint16_t version)
{
    uint32_t signalPath = Item32(record, kSignalPath);
    uint16_t device = Item16(record, kRFMDevice);
    uint16_t antenna = Item16(record, kAntennaPath);
    uint8_t action = Item8(record, kTxRxCalibrationAction);
    uint32_t configType = version == 1 ? Item32(record, kAntennaConfigType) : 0;
    record.pathKey = PathKey(version, device, signalPath, action, configType, antenna);
    paths.push_back(record);
}

void BandPathInfoIndexed::DecodeIp2Mask(const uint16_t* mask, uint8_t& group, std::vector<int32_t>& bits)
{
    bits.clear();
    uint16_t m = mask ? *mask : 0;
    group = static_cast<uint8_t>(m >> 13);
    for (int32_t i = 0; i <= 12; ++i)
        if (m & (1u << i))
            bits.push_back(i);
}

void BandPathInfoIndexed::BuildIndex(uint16_t version)
{
    keyIndex.clear();
    byPathType.clear();
    byCalAction.clear();
    byRsbAction.clear();
    byIp2Group.clear();
    if (paths.empty())
        return;
    for (size_t n = 0; n < paths.size(); ++n) {
        auto i = static_cast<int32_t>(n);
        const BandPathRecord& r = paths[n];
        keyIndex[r.pathKey] = i;
        byPathType[Item8(r, kPathType)].push_back(i);
        byCalAction[Item8(r, kTxRxCalibrationAction)].push_back(i);
        if (version == 1) {
            byRsbAction[Item8(r, kRxRSBCalAction)].push_back(i);
            uint16_t mask = Item16(r, kRxIP2CalConfigBitMask);
            uint8_t group = 0;
            std::vector<int32_t> bits;
            DecodeIp2Mask(&mask, group, bits);
            byIp2Group[group].push_back(i);
            ip2Bits[i] = bits;
        }
    }
    for (BandPathRecord& r : paths) {
        if (r.associatedRxIndex < 0) {
            uint8_t pathType = Item8(r, kPathType);
            uint32_t s = Item32(r, kAssociatedRxSignalPath);
            uint16_t d = Item16(r, kAssociatedRxRFMDevice);
            uint16_t n = Item16(r, kAssociatedRxAntennaPath);
            uint32_t c = version == 1 ? Item32(r, kAntennaConfigType) : 0;
            for (uint32_t a = 0; a <= 2 && r.associatedRxIndex < 0; ++a) {
                if (version == 1) {
                    auto it = keyIndex.find(PathKey(1, d, s, a, c, n));
                    if (it != keyIndex.end()) {
                        r.associatedRxIndex = it->second;
                        break;
                    }
                }
                auto it = keyIndex.find(PathKey(0, d, s, a, 0, n));
                if (it != keyIndex.end())
                    r.associatedRxIndex = it->second;
            }
            if (r.associatedRxIndex < 0 && pathType == 2) {
                auto prx = byPathType.find(0);
                if (prx != byPathType.end() && !prx->second.empty())
                    r.associatedRxIndex = prx->second.front();
            }
        }
        if (version == 1 && r.associatedTxIndex < 0) {
            uint32_t s = Item32(r, kAssociatedTxSignalPath);
            uint16_t d = Item16(r, kAssociatedTxRFMDevice);
            uint16_t n = Item16(r, kAssociatedTxAntennaPath);
            r.associatedTxIndex = -1;
            for (uint32_t a = 0; a <= 2; ++a) {
                auto it = keyIndex.find(PathKey(0, d, s, a, 0, n));
                if (it != keyIndex.end()) {
                    r.associatedTxIndex = it->second;
                    break;
                }
            }
        }
    }
}

void BandPathInfoIndexed::Select(const std::vector<uint8_t>& pathTypes,
                                 const std::map<uint8_t, std::vector<int32_t>>& second,
                                 const std::vector<uint8_t>& secondValues, std::vector<int32_t>& out) const
{
    std::vector<int32_t> ra = Union(byPathType, pathTypes);
    std::vector<int32_t> rb = Union(second, secondValues);
    if (!pathTypes.empty() && !secondValues.empty())
        std::set_intersection(ra.begin(), ra.end(), rb.begin(), rb.end(), std::back_inserter(out));
    else if (!pathTypes.empty())
        out.insert(out.end(), ra.begin(), ra.end());
    else if (!secondValues.empty())
        out.insert(out.end(), rb.begin(), rb.end());
    else
        for (size_t i = 0; i < paths.size(); ++i)
            out.push_back(static_cast<int32_t>(i));
}

bool BandPathInfoIndexed::SelectByCalAction(const std::vector<uint8_t>& pathTypes,
                                            const std::vector<uint8_t>& calActions, std::vector<int32_t>& out)
{
    Select(pathTypes, byCalAction, calActions, out);
    return true;
}

bool BandPathInfoIndexed::SelectByRsbAction(const std::vector<uint8_t>& pathTypes,
                                            const std::vector<uint8_t>& rsbActions, std::vector<int32_t>& out)
{
    Select(pathTypes, byRsbAction, rsbActions, out);
    return true;
}

bool BandPathInfoIndexed::SelectByIp2Group(const std::vector<uint8_t>& pathTypes, const std::vector<uint8_t>& groups,
                                           std::vector<int32_t>& out, std::vector<std::vector<int32_t>>& bits)
{
    size_t first = out.size();
    Select(pathTypes, byIp2Group, groups, out);
    for (size_t k = first; k < out.size(); ++k) {
        auto it = ip2Bits.find(out[k]);
        bits.push_back(it == ip2Bits.end() ? std::vector<int32_t>() : it->second);
    }
    return true;
}

BandPathRecord* BandPathInfoIndexed::FindPath(int32_t signalPath, uint16_t rfmDevice, uint16_t antennaPath)
{
    for (BandPathRecord& r : paths)
        if (static_cast<int32_t>(Item32(r, kSignalPath)) == signalPath && Item16(r, kRFMDevice) == rfmDevice &&
            Item16(r, kAntennaPath) == antennaPath)
            return &r;
    return paths.empty() ? nullptr : &paths.back();
}

BandPathRecord* BandPathInfoIndexed::GetPath(int32_t index)
{
    if (index < 0 || static_cast<size_t>(index) >= paths.size())
        return nullptr;
    return &paths[static_cast<size_t>(index)];
}

void BandPathInfoIndexed::Clear()
{
    paths.clear();
    keyIndex.clear();
    byPathType.clear();
    byCalAction.clear();
    byRsbAction.clear();
    byIp2Group.clear();
    values.clear();
}

std::vector<BandPathRecord>& BandPathInfoIndexed::GetPaths() { return paths; }

int32_t BandPathInfoIndexed::GetPathIndex(uint32_t pathKey) { return keyIndex[pathKey]; }

bool BandPathInfoIndexed::HasAssociatedRxIp2Group(const int32_t* index)
{
    BandPathRecord* record = index ? GetPath(*index) : nullptr;
    BandPathRecord* rx = record ? GetPath(record->associatedRxIndex) : nullptr;
    if (!rx)
        return false;
    uint16_t mask = Item16(*rx, kRxIP2CalConfigBitMask);
    return (mask >> 13) != 0;
}

void BandPathInfoIndexed::SetValue(int32_t key, uint16_t value) { values[key] = value; }

int32_t BandPathInfoIndexed::GetValue(int32_t key) { return values[key]; }

IRFConfigRepository* GetHierarchicalRFConfigRepository()
{
    static HierarchicalRFConfigRepository repository;
    return &repository;
}
