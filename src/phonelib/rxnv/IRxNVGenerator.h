#pragma once
// The generators of the consolidated Rx NV of a self-calibration (ESC) run:
// each turns the ESC sweep records into NV data blocks of one kind, merges
// them with the blocks already stored on the phone and serializes them as
// little-endian blocks. Failures throw TRUX_CalDataManager_Exception.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>

#include "phonelib/ftm/ESCSweepRecord.h"

// The Rx NV generation parameter: entry 0 the NV layout version, entries
// 1 + 8 x device + column the NV container numbers (255: not populated),
// then the manager's read-back flag.
struct RxNVGenParameter {
    uint16_t table[65] = {};
    uint8_t readBack = 0;
};

// The buffer the manager hands to each generator's Serialize.
inline constexpr uint32_t kRxNvOutputBufferSize = 786432;

// Reads little-endian fields of one ESC record at fixed offsets; an offset
// outside the record throws instead of reading past it.
class EscRecordView {
public:
    explicit EscRecordView(const ESCSweepRecord& record) : bytes_(record.bytes.data()) {}
    uint8_t U8(size_t offset) const { return Read<uint8_t>(offset); }
    uint16_t U16(size_t offset) const { return Read<uint16_t>(offset); }
    int16_t S16(size_t offset) const { return Read<int16_t>(offset); }
    uint32_t U32(size_t offset) const { return Read<uint32_t>(offset); }
    int32_t S32(size_t offset) const { return Read<int32_t>(offset); }

private:
    template <typename T>
    T Read(size_t offset) const
    {
        Check(offset, sizeof(T));
        T v;
        std::memcpy(&v, bytes_ + offset, sizeof(T));
        return v;
    }
    static void Check(size_t offset, size_t size);
    const uint8_t* bytes_;
};

class IRxNVGenerator {
public:
    IRxNVGenerator(const ESCSweepRecord* records, uint16_t count) : records_(records), recordCount_(count) {}
    virtual ~IRxNVGenerator() = default;
    virtual void Generate() = 0;
    virtual bool IsDataTypeSupported(uint16_t dataTypeId) = 0;
    virtual uint16_t GetDataTypeSize(uint16_t dataTypeId) = 0;
    virtual void LoadExistingBlock(const uint8_t* bytes, uint32_t size) = 0;
    // Appends the blocks at buffer + length, never past capacity.
    virtual void Serialize(uint8_t* buffer, uint32_t& length, uint32_t capacity = kRxNvOutputBufferSize) = 0;
    virtual uint16_t GetBlockCount() = 0;

    // The NV container of a device for a column (parameter entry).
    static uint16_t GetNVContainer(const RxNVGenParameter& parameter, uint32_t device, uint32_t column);
    // The lowest set bit, 0xFFFF when none.
    static uint16_t GetFirstSetBit(uint16_t value);
    // The NV channel of a record channel for the RF mode.
    static uint16_t NvChannel(int rfMode, uint32_t channel);
    static bool IsSingleBit(uint16_t value) { return value != 0 && (value & (value - 1)) == 0 && value <= 0x80; }

protected:
    // The two passes of the frequency-compensation and DC generators: every
    // used record other than an RSB record (kind 112) is processed; then,
    // when records of Rx calibration type 15002 exist, each 15001 record is
    // processed again as a derived 15002 record whose Rx gain result [d][0]
    // is a - c + b (c: the 15001 records on the first 15002 record's channel).
    void GenerateWithDerivedRecords(const std::function<bool(const ESCSweepRecord&)>& use,
                                    const std::function<void(const ESCSweepRecord&)>& process);

    const ESCSweepRecord* records_;
    uint16_t recordCount_;
    uint16_t blockCount_ = 0;
};
