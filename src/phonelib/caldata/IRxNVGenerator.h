#pragma once
// An Rx NV generator: turns Rx calibration measurement records into typed
// NV entries of its data type (each entry starts with its 16-bit data-type
// id), keeps the entries it is given from an older NV by key and lays its
// own over them. The concrete generators (frequency compensation 118,
// residual sideband 124, DC compensation 459) are supplied by the phone
// access layer through SetRxNvGeneratorFactory.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class IRxNVGenerator {
public:
    virtual ~IRxNVGenerator() = default;
    virtual void ProcessMeasurements() = 0;
    virtual bool IsDataTypeSupported(uint16_t dataTypeId) const = 0;
    // Whole entry size, id included; unsupported ids throw.
    virtual uint16_t GetDataTypeSize(uint16_t dataTypeId) const = 0;
    // One whole entry; a vector of another length is dropped.
    virtual void SetOldNVData(std::vector<uint8_t> entry) = 0;
    // Writes every entry from the buffer's start (786,432 bytes) and sets the
    // byte length (32-bit: merged data may pass 65,535 bytes).
    virtual void GetNVData(uint8_t* buffer, uint32_t& length) = 0;
    virtual uint16_t GetNumOfDataTypes() const = 0;
};

// Makes the frequency-compensation, residual-sideband and DC-compensation
// generators, in that order, from (band, measurement records, record count,
// Cal NV generation parameters).
using RxNvGeneratorFactory = std::function<std::array<std::unique_ptr<IRxNVGenerator>, 3>(
    int32_t band, const void* records, uint16_t recordCount, const void* parameters)>;
// An empty factory: generation answers "not available in this build yet".
void SetRxNvGeneratorFactory(RxNvGeneratorFactory factory);
