#pragma once
// The RF path records of one band, kept in arrival order and indexed by
// packed path key, path type, calibration action, RSB action and IP2 group,
// with each record linked to its associated Rx (and Tx) path record.
#include "keys/rfpath/BandPathInfo.h"

#include <cstdint>
#include <map>
#include <vector>

class BandPathInfoIndexed : public BandPathInfo {
public:
    void BuildIndex(uint16_t version) override;
    bool SelectByCalAction(const std::vector<uint8_t>& pathTypes, const std::vector<uint8_t>& calActions,
                           std::vector<int32_t>& out) override;
    bool SelectByRsbAction(const std::vector<uint8_t>& pathTypes, const std::vector<uint8_t>& rsbActions,
                           std::vector<int32_t>& out) override;
    bool SelectByIp2Group(const std::vector<uint8_t>& pathTypes, const std::vector<uint8_t>& ip2Groups,
                          std::vector<int32_t>& out, std::vector<std::vector<int32_t>>& bits) override;
    void AddPath(BandPathRecord& record, uint16_t version) override;
    BandPathRecord* FindPath(int32_t signalPath, uint16_t rfmDevice, uint16_t antennaPath) override;
    BandPathRecord* GetPath(int32_t index) override;
    void Clear() override;
    std::vector<BandPathRecord>& GetPaths() override;
    int32_t GetPathIndex(uint32_t pathKey) override;
    void DecodeIp2Mask(const uint16_t* mask, uint8_t& group, std::vector<int32_t>& bits) override;
    bool HasAssociatedRxIp2Group(const int32_t* index) override;
    void SetValue(int32_t key, uint16_t value) override;
    int32_t GetValue(int32_t key) override;

    // The packed key of (device, signal path, action, antenna path) and, for
    // record version 1, the antenna configuration type.
    static uint32_t PathKey(uint16_t version, uint32_t device, uint32_t signalPath, uint32_t action,
                            uint32_t configType, uint32_t antennaPath);

private:
    void Select(const std::vector<uint8_t>& pathTypes, const std::map<uint8_t, std::vector<int32_t>>& second,
                const std::vector<uint8_t>& values, std::vector<int32_t>& out) const;

    std::vector<BandPathRecord> paths;
    std::map<uint32_t, int32_t> keyIndex;
    std::map<uint8_t, std::vector<int32_t>> byPathType;
    std::map<uint8_t, std::vector<int32_t>> byCalAction;
    std::map<uint8_t, std::vector<int32_t>> byRsbAction;
    std::map<uint8_t, std::vector<int32_t>> byIp2Group;
    std::map<int32_t, std::vector<int32_t>> ip2Bits;
    std::map<int32_t, int32_t> values;
};
