#include "sweep/RefCalData.h"

#include "base/CApplicationException.h"

RefCalData& RefCalData::GetInstanceV1()
{
    static RefCalData instance("RefCal_Data");
    return instance;
}

RefCalData& RefCalData::GetInstanceV2()
{
    static RefCalData instance("RefCal_Data_V2");
    return instance;
}

void RefCalData::RequireAvailable(const char* operation) const
{
    if (!available_)
        throw CApplicationException("GENERAL_EXCEPTION", "Reference calibration data (" + name_ +
                                                             ") is not available in this build yet: RefCalData::" +
                                                             operation);
}

void RefCalData::GetV1RecordMap(int32_t rfMode, int32_t device, RefCalV1Map& out) const
{
    RequireAvailable("GetV1RecordMap");
    const auto it = v1_.find({rfMode, device});
    out = it == v1_.end() ? RefCalV1Map() : it->second;
}

void RefCalData::GetV2RecordMap(int32_t rfMode, int32_t device, int32_t kind, RefCalV2Map& out) const
{
    RequireAvailable("GetV2RecordMap");
    const auto it = v2_.find({rfMode, device, kind});
    out = it == v2_.end() ? RefCalV2Map() : it->second;
}

void RefCalData::GetV2RgiVsPwrMap(int32_t rfMode, int32_t device, RefCalRgiPowerMap& out) const
{
    RequireAvailable("GetV2RgiVsPwrMap");
    const auto it = rgiVsPwr_.find({rfMode, device});
    out = it == rgiVsPwr_.end() ? RefCalRgiPowerMap() : it->second;
}

void RefCalData::StoreV1(int32_t rfMode, int32_t device, RefCalV1Map data)
{
    v1_[{rfMode, device}] = std::move(data);
    available_ = true;
}

void RefCalData::StoreV2(int32_t rfMode, int32_t device, int32_t kind, RefCalV2Map data)
{
    v2_[{rfMode, device, kind}] = std::move(data);
    available_ = true;
}

void RefCalData::StoreV2RgiVsPwr(int32_t rfMode, int32_t device, RefCalRgiPowerMap data)
{
    rgiVsPwr_[{rfMode, device}] = std::move(data);
    available_ = true;
}

void RefCalData::Clear()
{
    v1_.clear();
    v2_.clear();
    rgiVsPwr_.clear();
    available_ = false;
}
