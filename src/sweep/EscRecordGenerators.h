#pragma once
// Record generators of the single-item calibrations that the measurement
// handler runs after a sweep: the records of the multi-band, multi-channel
// Rx characterized sweeps and the records of the carrier-aggregation Rx
// paths. Only their interfaces live here; an implementation is installed
// as a factory. Without one, making a generator throws "not available yet".
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "phonelib/ftm/ESCSweepRecord.h"

struct ESCSweepInfo;

class MultiBandMultiChannelRecordsGenerator {
public:
    virtual ~MultiBandMultiChannelRecordsGenerator() = default;
    // Builds the records of every band entry of the sweep information.
    virtual void Generate() = 0;
    // The generated records, in the generator's order.
    virtual const std::vector<ESCSweepRecord>& Records() const = 0;

    using Factory = std::function<std::unique_ptr<MultiBandMultiChannelRecordsGenerator>(
        const std::vector<ESCSweepRecord>& records, const ESCSweepInfo& info)>;
    // Installs the implementation (an empty factory removes it).
    static void Install(Factory factory);
    static std::unique_ptr<MultiBandMultiChannelRecordsGenerator> Make(const std::vector<ESCSweepRecord>& records,
                                                                       const ESCSweepInfo& info);
};

class CAPathRecordGenerator {
public:
    virtual ~CAPathRecordGenerator() = default;
    // The sweep's technology, band, NV mode and instance.
    virtual void SetRadio(int32_t technology, uint16_t band, int32_t nvMode, uint8_t instance) = 0;
    // The carrier-aggregation device and its primary Rx device.
    virtual void SetDevice(uint8_t primaryRxDevice, uint8_t device) = 0;
    // Generates the path records from a sweep's records into its own list.
    virtual void Generate(const std::vector<ESCSweepRecord>& records) = 0;
    virtual const std::vector<ESCSweepRecord>& Records() const = 0;

    using Factory = std::function<std::unique_ptr<CAPathRecordGenerator>()>;
    static void Install(Factory factory);
    static std::unique_ptr<CAPathRecordGenerator> Make();
};
