#pragma once
// The residual side-band (RSB) generator: one 68-byte block (data type 124)
// per NV container and inner key, one 7-byte entry per state.
#include <array>
#include <map>
#include <utility>
#include <vector>

#include "phonelib/rxnv/IRxNVGenerator.h"

class CRxRsbNVGenerator : public IRxNVGenerator {
public:
    static constexpr uint16_t kDataType = 124;
    static constexpr uint16_t kBlockSize = 68;
    using Block = std::array<uint8_t, kBlockSize>;
    using Key = std::pair<uint16_t, uint8_t>;  // NV container, inner key

    struct Item {
        uint16_t device = 0, nvChannel = 0;
        uint32_t recordValue = 0;
        uint16_t nvContainer = 0, innerKey = 0;
        uint8_t recordByte = 0, firstValue = 0, stateIndex = 0;
        uint16_t values[3] = {0, 0, 0};
    };
    struct GeneratedRecord {
        std::vector<uint16_t> channels;
        std::vector<uint8_t> states;
        Block block{};
    };

    CRxRsbNVGenerator(int rfMode, const ESCSweepRecord* records, uint16_t count, const RxNVGenParameter* parameter);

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
