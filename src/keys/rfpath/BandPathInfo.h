#pragma once
// The RF paths of one band (technology, band, sub-band): the records in
// arrival order with indexes over them. Implemented by BandPathInfoIndexed.

#include <cstdint>
#include <vector>

#include "keys/rfpath/BandPathRecord.h"

class BandPathInfo {
public:
    virtual void BuildIndex(uint16_t version) = 0;
    virtual bool SelectByCalAction(const std::vector<uint8_t>& pathTypes, const std::vector<uint8_t>& calActions,
                                   std::vector<int32_t>& out) = 0;
    virtual bool SelectByRsbAction(const std::vector<uint8_t>& pathTypes, const std::vector<uint8_t>& rsbActions,
                                   std::vector<int32_t>& out) = 0;
    virtual bool SelectByIp2Group(const std::vector<uint8_t>& pathTypes, const std::vector<uint8_t>& ip2Groups,
                                  std::vector<int32_t>& out, std::vector<std::vector<int32_t>>& bits) = 0;
    virtual void AddPath(BandPathRecord& record, uint16_t version) = 0;
    virtual BandPathRecord* FindPath(int32_t signalPath, uint16_t rfmDevice, uint16_t antennaPath) = 0;
    virtual BandPathRecord* GetPath(int32_t index) = 0;
    virtual void Clear() = 0;
    virtual std::vector<BandPathRecord>& GetPaths() = 0;
    virtual int32_t GetPathIndex(uint32_t pathKey) = 0;
    virtual void DecodeIp2Mask(const uint16_t* mask, uint8_t& group, std::vector<int32_t>& bits) = 0;
    virtual bool HasAssociatedRxIp2Group(const int32_t* index) = 0;
    virtual void SetValue(int32_t key, uint16_t value) = 0;
    virtual int32_t GetValue(int32_t key) = 0;
    virtual ~BandPathInfo() = default;
};
