#pragma once
// The frequency-compensation generator: Rx gain offsets per NV channel and
// LNA state, one 294-byte block (data type 118) per NV container and Rx
// calibration type.
#include <array>
#include <map>
#include <utility>
#include <vector>

#include "phonelib/rxnv/IRxNVGenerator.h"

class CRxFCompNVGenerator : public IRxNVGenerator {
public:
    static constexpr uint16_t kDataType = 118;
    static constexpr uint16_t kBlockSize = 294;
    using Block = std::array<uint8_t, kBlockSize>;
    using Key = std::pair<uint16_t, uint16_t>;  // NV container, Rx calibration type

    struct Item {
        uint16_t device = 0, nvChannel = 0, nvContainer = 0, rxCalType = 0, resultIndex = 0, lnaState = 0;
        int32_t value = 0;
    };
    struct GeneratedRecord {
        std::vector<uint16_t> channels;   // at most 16
        std::vector<uint16_t> lnaStates;  // at most 8
        Block block{};
    };

    CRxFCompNVGenerator(int rfMode, const ESCSweepRecord* records, uint16_t count, const RxNVGenParameter* parameter);

    void Generate() override;
    bool IsDataTypeSupported(uint16_t dataTypeId) override { return dataTypeId == kDataType; }
    uint16_t GetDataTypeSize(uint16_t dataTypeId) override;
    void LoadExistingBlock(const uint8_t* bytes, uint32_t size) override;
    void Serialize(uint8_t* buffer, uint32_t& length, uint32_t capacity = kRxNvOutputBufferSize) override;
    uint16_t GetBlockCount() override { return blockCount_; }

    void ExtractItems(const ESCSweepRecord& record, std::vector<Item>& items);
    void InsertItem(const Item& item);

    const std::map<Key, GeneratedRecord>& Generated() const { return generated_; }

private:
    int rfMode_;
    const RxNVGenParameter* parameter_;
    std::map<Key, GeneratedRecord> generated_;
    std::map<Key, Block> output_;
};
