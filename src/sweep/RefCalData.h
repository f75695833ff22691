#pragma once
// The process-wide reference-calibration data the internal-calibration
// computations read: the V1 data (reference power and offset per channel, PA
// state and RGI), the V2 records (reference power, gain, uBias index and Rx
// scale per pair of keys) and the V2 RGI-versus-power table. The file reader
// is not part of this build: until data are stored here, every query throws
// "not available yet".
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <utility>

// V1: (channel, PA state) -> RGI -> (reference power dBm, reference offset).
struct RefCalV1Record {
    double Power = 0.0;
    int16_t Offset = 0;
};
using RefCalV1Map = std::map<std::pair<int32_t, int32_t>, std::map<int32_t, RefCalV1Record>>;

// V2: (key 1, key 2) -> record; (channel, FBRx gain state) for the FBRx
// records, (reference-cal key, PA state) for the kind-3 records.
struct RefCalV2Record {
    double Power = 0.0;  // "pwr"
    int16_t Gain = 0;    // "gain"
    uint16_t UBias = 0;  // "uBias"
    uint16_t RxScale = 0;  // "rxScale"
};
using RefCalV2Map = std::map<std::pair<int32_t, int32_t>, RefCalV2Record>;

// V2 RGI versus power: (channel, PA state) -> RGI -> power (dBm).
using RefCalRgiPowerMap = std::map<std::pair<int32_t, int32_t>, std::map<int32_t, double>>;

class RefCalData {
public:
    // The data of the RefCal_Data (V1) and RefCal_Data_V2 files.
    static RefCalData& GetInstanceV1();
    static RefCalData& GetInstanceV2();

    // Copies the data of (RF mode, device) into the output, replacing its
    // content (an empty map when none was stored for that pair).
    void GetV1RecordMap(int32_t rfMode, int32_t device, RefCalV1Map& out) const;
    // Copies the records of (RF mode, device, kind) into the output.
    void GetV2RecordMap(int32_t rfMode, int32_t device, int32_t kind, RefCalV2Map& out) const;
    void GetV2RgiVsPwrMap(int32_t rfMode, int32_t device, RefCalRgiPowerMap& out) const;

    // What a reader (or a test) stores; storing marks the data available.
    void StoreV1(int32_t rfMode, int32_t device, RefCalV1Map data);
    void StoreV2(int32_t rfMode, int32_t device, int32_t kind, RefCalV2Map data);
    void StoreV2RgiVsPwr(int32_t rfMode, int32_t device, RefCalRgiPowerMap data);
    bool Available() const { return available_; }
    // Forgets every stored table; queries throw again.
    void Clear();

private:
    explicit RefCalData(std::string name) : name_(std::move(name)) {}
    void RequireAvailable(const char* operation) const;

    std::string name_;
    bool available_ = false;
    std::map<std::pair<int32_t, int32_t>, RefCalV1Map> v1_;
    std::map<std::tuple<int32_t, int32_t, int32_t>, RefCalV2Map> v2_;
    std::map<std::pair<int32_t, int32_t>, RefCalRgiPowerMap> rgiVsPwr_;
};
