#pragma once
// The generators of the consolidated Rx NV of a self-calibration (ESC) run:
// each turns the ESC sweep records into NV data blocks of one kind, merges
// them with the blocks already stored on the phone and serializes them as
// little-endian blocks. Failures throw TRUX_CalDataManager_Exception by
// pointer; the catcher deletes it.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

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
    // The block size of a generator's one data type; another id throws.
    static uint16_t CheckedDataTypeSize(uint16_t dataTypeId, uint16_t supportedId, uint16_t size);
    // Adds the value to a block's channel list (at most 16) / state list (at
    // most 8) when absent; a list that is full throws. Returns its position.
    template <typename T>
    static size_t AddChannel(std::vector<T>& channels, T channel)
    {
        return AddBounded(channels, channel, 16, kChannelLimitText);
    }
    template <typename T>
    static size_t AddState(std::vector<T>& states, T state)
    {
        return AddBounded(states, state, 8, kStateLimitText);
    }
    static void PutLe16(uint8_t* at, uint16_t value)
    {
        at[0] = static_cast<uint8_t>(value);
        at[1] = static_cast<uint8_t>(value >> 8);
    }
    static uint16_t GetLe16(const uint8_t* at) { return static_cast<uint16_t>(at[0] | (at[1] << 8)); }
    // A block read back from the stored NV: false for another length (the
    // block is ignored); a foreign data-type id throws.
    template <size_t N>
    static bool CopyStoredBlock(const uint8_t* bytes, uint32_t size, uint16_t dataTypeId, std::array<uint8_t, N>& block)
    {
        if (size != N)
            return false;
        if (GetLe16(bytes) != dataTypeId)
            ThrowLimit("Unsupported datatype header received.");
        std::memcpy(block.data(), bytes, N);
        return true;
    }

protected:
    static const char* const kChannelLimitText;
    static const char* const kStateLimitText;
    [[noreturn]] static void ThrowLimit(const char* text);
    template <typename T>
    static size_t AddBounded(std::vector<T>& list, T value, size_t limit, const char* text)
    {
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i] == value)
                return i;
        if (list.size() == limit)
            ThrowLimit(text);
        list.push_back(value);
        return list.size() - 1;
    }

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
